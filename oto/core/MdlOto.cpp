#include "oto/core/MdlOto.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QDate>

namespace MdlOto {

namespace {

ServiceDb::Connection taxFile(const ServiceDb::Connection &cn)
{
    return cn ? cn : mdlQuxorDB::puCn_ado(1);
}

bool blank(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

}  // namespace

QString unbracketed(QString name)
{
    name = name.trimmed();
    if (name.startsWith(u'['))
        name.remove(0, 1);
    if (name.endsWith(u']'))
        name.chop(1);
    return name;
}

QString maliMusavirKodu()
{
    return QStringLiteral("( MALİ MÜŞAVİR )");
}

bool OTO_IsMaliMusavir(const QString &code)
{
    return code == maliMusavirKodu();
}

QVariant gVrgBilgi(const QString &taxCode, const QString &field, const ServiceDb::Connection &cn)
{
    const ServiceDb::Connection c = taxFile(cn);
    const qx::DbTableInfo *info = c ? c->tableInfo(QStringLiteral("Vergi_Turleri")) : nullptr;
    if (!info)
        return {};
    // Only a column of the table reaches the statement's text.
    const QString wanted = unbracketed(field);
    QString column;
    for (const qx::DbColumnInfo &col : info->columns)
        if (col.name.compare(wanted, Qt::CaseInsensitive) == 0)
            column = col.name;
    if (column.isEmpty())
        return {};
    const ServiceDb::Rows r = ServiceDb::query(
        c, QStringLiteral("SELECT TOP 1 [") + column + QStringLiteral("] AS Ret FROM Vergi_Turleri WHERE ( Kodu = ? )"), {taxCode});
    if (!r.ok || r.rows.isEmpty())
        return {};
    const QVariant v = r.rows.front().value(0);
    return v.isNull() ? QVariant(v.metaType()) : v;
}

static bool exists(const ServiceDb::Connection &cn, const QString &sql, const QString &code, bool *ok)
{
    bool read = false;
    const qint64 n = ServiceDb::value(taxFile(cn), sql, {code}, 1, 0, &read).toLongLong();
    if (ok)
        *ok = read;
    return read && n > 0;
}

bool ISMukExist(const QString &code, const ServiceDb::Connection &cn, bool *ok)
{
    return exists(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"), code, ok);
}

bool ISGrupExist(const QString &code, const ServiceDb::Connection &cn, bool *ok)
{
    return exists(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef_Grup WHERE ( Kodu = ? )"), code, ok);
}

QString puAdresBirlestir_str(const QVariant &a, const QVariant &b, const QVariant &c)
{
    QStringList parts;
    for (const QVariant *v : {&a, &b, &c})
        if (!blank(*v))
            parts << v->toString().trimmed();
    return parts.join(u' ').left(255);
}

QString puSonrakiBelgeNo_str(const QString &documentNo, const ServiceDb::Connection &cn, bool *ok)
{
    QVariant from = documentNo;
    if (documentNo.trimmed().isEmpty()) {
        bool read = false;
        from = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("MAKBUZ"), QStringLiteral("FATURA NO"),
                                       MdlQuxorGenel::PrmGivenDatabase, QString(),
                                       ServiceDb::DbRef(taxFile(cn)), &read);
        if (!read) {
            if (ok)
                *ok = false;
            return {};
        }
    }
    return MdlQuxorGenel::gsEvrakNoArtir(from, ok);
}

int entegrasyonTipi(const QVariant &officeIntegration)
{
    bool number = false;
    const int kind = officeIntegration.toInt(&number);
    return number && (kind == 3 || kind == 5) ? kind : 0;
}

int puEntegrasyonTip_int()
{
    return entegrasyonTipi(MdlQuxorGenel::firmValue(QStringLiteral("Entegrasyon")));
}

int puEntegratorVar_int()
{
    return blank(MdlQuxorGenel::firmValue(QStringLiteral("fld_00_entegratoræ"))) ? 0 : 1;
}

QString entegrasyonFirmaTablosu(int moduleKind)
{
    switch (moduleKind) {
    case 2:
        return QStringLiteral("ISL_Firma");
    case 3:
        return QStringLiteral("MUH_Firma");
    case 5:
        return QStringLiteral("SMD_Firma");
    default:
        return {};
    }
}

QString OTO_EntTarihKontrol(int moduleKind, const ServiceDb::Connection &linked, const QString &dateText)
{
    const QString error = QStringLiteral("Error");
    const QString table = entegrasyonFirmaTablosu(moduleKind);
    if (!linked || table.isEmpty())
        return error;
    const ServiceDb::Rows r = ServiceDb::query(
        linked, QStringLiteral("SELECT TOP 1 [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] FROM [") + table + u']');
    if (!r.ok || r.rows.isEmpty())
        return error;
    const auto day = [](const QVariant &v) { return v.isNull() || !v.isValid() ? qint64(0) : qint64(v.toDouble()); };
    const qint64 first = day(r.rows.front().value(0)), last = day(r.rows.front().value(1)),
                 printed = day(r.rows.front().value(2));
    const QDate given = QDate::fromString(dateText.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!given.isValid())
        return error;
    qint64 result = qint64(qx::dayNumber(given));
    if (result < first)
        result = first;
    else if (result > last)
        result = last;
    if (printed > 0 && printed >= result) {
        const QDate after = qx::dateOfDayNumber(double(printed + 1));
        result = after.year() == qx::dateOfDayNumber(double(printed)).year() ? printed + 1 : 0;
    }
    if (result <= 0)
        return error;
    return qx::dateOfDayNumber(double(result)).toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace MdlOto
