#include "oto/core/OtoMukellefKart.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_OfficePostings.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "oto/core/MdlOto.h"
#include "oto/core/OtoCari.h"
#include "oto/core/OtoTakvim.h"

#include <QtCore/QHash>

namespace MdlOto {
namespace {

bool failed(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool asBool(const QVariant &v) { return !v.isNull() && v.toInt() != 0; }

// One INSERT or UPDATE of `row` by its field names.
bool writeRow(const ServiceDb::Connection &cn, const QVariantMap &row, const QString &oldCode, QString *error)
{
    QStringList names, marks, sets;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        names << u'[' + it.key() + u']';
        marks << QStringLiteral("?");
        sets << u'[' + it.key() + QStringLiteral("] = ?");
        values << it.value();
    }
    QString sql;
    if (oldCode.isEmpty()) {
        sql = QStringLiteral("INSERT INTO Mukellef ( ") + names.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ") +
              marks.join(QStringLiteral(", ")) + QStringLiteral(" )");
    } else {
        sql = QStringLiteral("UPDATE Mukellef SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ( [Mükellef Kodu] = ? )");
        values << oldCode;
    }
    return ServiceDb::exec(cn, sql, values, error);
}

}  // namespace

QString mukellefKodOnerisi(const ServiceDb::Connection &cn, const QDate &today, QString *error)
{
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    bool ok = false;
    const QVariant n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [Mükellef Kodu] LIKE ? )"),
                                        {day + QLatin1Char('%')}, 1, 0, &ok);
    if (!ok) {
        (void)failed(error, QStringLiteral("Mükellef kodları okunamadı."));
        return QString();
    }
    return day + QLatin1Char('-') + QStringLiteral("%1").arg(n.toLongLong() + 1, 4, 10, QLatin1Char('0'));
}

bool yeniKartVergileri(const ServiceDb::Connection &cn, QList<KartVergisi> *out, QString *error)
{
    out->clear();
    const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT * FROM Vergi_Turleri ORDER BY Kodu"));
    if (!r.ok)
        return failed(error, QStringLiteral("Vergi türleri okunamadı: ") + r.error);
    const auto column = [&r](const QString &f) {
        for (int i = 0; i < r.columns.size(); ++i)
            if (r.columns.at(i).compare(f, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int kodu = column(QStringLiteral("Kodu")), adi = column(QStringLiteral("Adı"));
    for (const QVariantList &row : r.rows) {
        KartVergisi v;
        v.kodu = row.value(kodu).toString();
        v.adi = v.kodu + QStringLiteral(" - ") + row.value(adi).toString();
        v.aylar = ayBayraklari([&](const QString &f) { return row.value(column(f)); });
        out->append(v);
    }
    return true;
}

bool kayitliKartVergileri(const ServiceDb::Connection &cn, const QString &code, QList<KartVergisi> *out, QString *error)
{
    out->clear();
    const ServiceDb::Rows names = ServiceDb::query(cn, QStringLiteral("SELECT Kodu, [Adı] FROM Vergi_Turleri"));
    const ServiceDb::Rows r = ServiceDb::query(cn, QStringLiteral("SELECT [Vergi Kodu], ISIslem, Ay, ISTahsilat_Odeme, [Tahsilat Tutar Fark] "
                                                                  "FROM Vergi_Hareketleri WHERE ( [Mükellef Kodu] = ? ) "
                                                                  "ORDER BY [Vergi Kodu], Ay"),
                                               {code});
    if (!names.ok || !r.ok)
        return failed(error, QStringLiteral("'%1' mükellefinin vergileri okunamadı: %2").arg(code, names.ok ? r.error : names.error));
    QHash<QString, QString> name;
    for (const QVariantList &n : names.rows)
        name.insert(n.value(0).toString(), n.value(1).toString());
    for (const QVariantList &row : r.rows) {
        const QString tax = row.value(0).toString();
        if (out->isEmpty() || out->back().kodu != tax) {
            KartVergisi v;
            v.kodu = tax;
            v.adi = tax + QStringLiteral(" - ") + name.value(tax);
            out->append(v);
        }
        KartVergisi &v = out->back();
        const int month = row.value(2).toInt();
        if (month >= 1 && month <= 12)
            v.aylar[size_t(month - 1)] = asBool(row.value(1));
        if (month == 1) {
            v.tahsilatOdeme = asBool(row.value(3));
            v.tahsilatFarki = row.value(4).toDouble();
        }
    }
    return true;
}

QString entegrasyonAciklamasi(const QString &soyadiUnvani, const QString &adi) { return soyadiUnvani + QLatin1Char(' ') + adi; }

void eDefterKodlari(const QVariant &entegrasyon, QVariantMap *row)
{
    switch (entegrasyon.toInt()) {
    case 2:
        row->insert(QStringLiteral("fld_02_giderKayitTuruKoduæ"), QStringLiteral("4"));
        row->insert(QStringLiteral("fld_02_giderKayitAltTuruKoduæ"), QStringLiteral("179"));
        break;
    case 5:
        row->insert(QStringLiteral("fld_02_giderKayitTuruKoduæ"), QStringLiteral("3"));
        row->insert(QStringLiteral("fld_02_giderKayitAltTuruKoduæ"), QStringLiteral("180"));
        break;
    default:
        break;
    }
}

void yeniKayitKodlari(int officeIntegration, QVariantMap *row)
{
    row->insert(QStringLiteral("fld_02_alisTuruKoduæ"), QStringLiteral("1"));
    if (officeIntegration == 3)
        row->insert(QStringLiteral("fld_02_giderBelgeTuruKoduæ"), QStringLiteral("1"));
    else if (officeIntegration == 5)
        row->insert(QStringLiteral("fld_02_giderBelgeTuruKoduæ"), QStringLiteral("13"));
}

namespace {
void defaultDescription(QVariantMap *row)
{
    const QString key = QStringLiteral("Entegrasyon Açıklama");
    if (row->value(key).toString().isEmpty())
        row->insert(key, entegrasyonAciklamasi(row->value(QStringLiteral("Soyadı (Ünvanı)")).toString(),
                                               row->value(QStringLiteral("Adı")).toString()));
}
}  // namespace

bool mukellefEkle(const ServiceDb::Connection &cn, QVariantMap row, const QList<KartVergisi> &vergiler, int workingYear,
                  int officeIntegration, const std::function<void(int, int)> &progress, QString *error)
{
    if (!cn)
        return failed(error, QStringLiteral("Ofis veri tabanı açılamadı: mükellef kaydedilmedi."));
    const QString code = row.value(QStringLiteral("Mükellef Kodu")).toString().trimmed();
    if (code.isEmpty())
        return failed(error, QStringLiteral("Mükellef kodu boş olamaz."));
    row.insert(QStringLiteral("Mükellef Kodu"), code);
    row.insert(QStringLiteral("Yıl"), workingYear);
    yeniKayitKodlari(officeIntegration, &row);
    eDefterKodlari(row.value(QStringLiteral("Entegrasyon")), &row);
    defaultDescription(&row);
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return failed(error, QStringLiteral("Mükellef kaydedilemedi: ") + tx.error());
    bool ok = false;
    const QVariant used = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"), {code}, 1, 0, &ok);
    if (!ok)
        return failed(error, QStringLiteral("Mükellef kodu denetlenemedi."));
    if (used.toLongLong() > 0)
        return failed(error, QStringLiteral("Bu kod daha önce kullanılmış!"));
    QString e;
    if (!writeRow(cn, row, QString(), &e))
        return failed(error, QStringLiteral("'%1' mükellefi kaydedilemedi: %2").arg(code, e));
    const QString sql = QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISBeyan, ISTahakkuk, "
                                       "ISTahsilat, [ISÖdeme], ISTahsilat_Odeme, [Tahsilat Tutar Fark] ) "
                                       "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )");
    QList<QVariantList> rows;
    rows.reserve(int(vergiler.size()) * 12);
    for (const KartVergisi &v : vergiler)
        for (int m = 1; m <= 12; ++m)
            rows.append({code, v.kodu, m, v.aylar[size_t(m - 1)], false, false, false, false, v.tahsilatOdeme, v.tahsilatFarki});
    if (progress)
        progress(0, int(rows.size()));
    qx::DbStatus st;
    if (!rows.isEmpty() && !cn->insertRows(sql, rows, &st))
        return failed(error, QStringLiteral("'%1' mükellefinin vergi kayıtları yazılamadı: %2").arg(code, st.message));
    if (progress)
        progress(int(rows.size()), int(rows.size()));
    if (!tx.commit())
        return failed(error, QStringLiteral("'%1' mükellefi kaydedilemedi: %2").arg(code, tx.error()));
    return true;
}

EntegratorAlanlari entegratorKurali(const QString &integrator)
{
    const QString i = integrator.trimmed();
    EntegratorAlanlari a;
    if (i.isEmpty())
        return a;
    const bool nes = i.compare(QStringLiteral("NES"), Qt::CaseInsensitive) == 0;
    a.kullaniciParola = !nes;
    a.apiKey = nes;
    return a;
}

bool entegratorParolasi(const QString &typed, QString *stored)
{
    *stored = typed.isEmpty() ? QString() : MdlQuxorGenel::gs_xxx_sifreYaz(typed);
    return typed.isEmpty() || !stored->isEmpty();
}

bool yeniMukellefKaydet(QVariantMap row, const QList<KartVergisi> &vergiler, int workingYear, int officeIntegration,
                        const AcilisBakiyesi &bakiye, const std::function<void(int, int)> &progress, QString *error)
{
    const double tutar = mdlMainLibrary::gf_dbl_round(bakiye.tutar, 2);
    if (tutar <= 0)
        return mukellefEkle(mdlQuxorDB::puCn_ado(1), row, vergiler, workingYear, officeIntegration, progress, error);
    qx::DbStatus st;
    std::unique_ptr<qx::DbUnitOfWork> unit = mdlQuxorDB::puUnit({1, 7, 8}, &st);
    if (!unit || !unit->begin(&st))
        return failed(error, QStringLiteral("Mükellef kaydedilmedi: cari hesap dosyaları açılamadı.\n") + st.message);
    if (!mukellefEkle(unit->connection(), row, vergiler, workingYear, officeIntegration, progress, error))
        return false;  // the unit rolls back on going
    MdlQuxorGenel::OtoCariHareket m;
    m.mukKod = row.value(QStringLiteral("Mükellef Kodu")).toString().trimmed();
    m.tarih = bakiye.tarih;
    m.tipi = CariDiger;
    m.ba = bakiye.ba == 1 ? Alacak : Borc;
    m.cariTutar = tutar;
    m.kasaTutar = tutar;
    m.kasaHrktTip = KasaTahakkuk;
    m.aciklama = QStringLiteral("Devreden Bakiye");
    m.otomatik = OtoElle;
    qint32 id = 0;
    QString why;
    if (!MdlQuxorGenel::OTO_CariHareketKayit(MdlQuxorGenel::otoMoneyFiles(*unit, 1, 2, 0), id, m, &why))
        return failed(error, QStringLiteral("'%1' mükellefinin devreden bakiyesi yazılamadı; mükellef kaydedilmedi.\n").arg(m.mukKod) + why);
    if (!unit->commit(&st))
        return failed(error, QStringLiteral("'%1' mükellefi kaydedilemedi: %2").arg(m.mukKod, st.message));
    return true;
}

bool mukellefGuncelle(const ServiceDb::Connection &cn, const QString &code, QVariantMap row, const QList<KartVergisi> &vergiler,
                      QString *error)
{
    if (!cn)
        return failed(error, QStringLiteral("Ofis veri tabanı açılamadı: mükellef kaydedilmedi."));
    for (const char *kept : {"Mükellef Kodu", "Yıl", "fld_02_alisTuruKoduæ", "fld_02_giderBelgeTuruKoduæ"})
        row.remove(QString::fromUtf8(kept));
    eDefterKodlari(row.value(QStringLiteral("Entegrasyon")), &row);
    defaultDescription(&row);
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return failed(error, QStringLiteral("Mükellef kaydedilemedi: ") + tx.error());
    QString e;
    if (!row.isEmpty() && !writeRow(cn, row, code, &e))
        return failed(error, QStringLiteral("'%1' mükellefi kaydedilemedi: %2").arg(code, e));
    const QString sql = QStringLiteral("UPDATE Vergi_Hareketleri SET ISIslem = ?, ISTahsilat_Odeme = ?, [Tahsilat Tutar Fark] = ? "
                                       "WHERE ( [Mükellef Kodu] = ? ) AND ( [Vergi Kodu] = ? ) AND ( Ay = ? )");
    for (const KartVergisi &v : vergiler)
        for (int m = 1; m <= 12; ++m)
            if (!ServiceDb::exec(cn, sql, {v.aylar[size_t(m - 1)], v.tahsilatOdeme, v.tahsilatFarki, code, v.kodu, m}, &e))
                return failed(error, QStringLiteral("'%1' mükellefinin vergi kayıtları yazılamadı: %2").arg(code, e));
    if (!tx.commit())
        return failed(error, QStringLiteral("'%1' mükellefi kaydedilemedi: %2").arg(code, tx.error()));
    return true;
}

}  // namespace MdlOto
