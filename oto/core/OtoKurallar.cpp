#include "oto/core/OtoKurallar.h"

#include "common/data/DbConnection.h"
#include "oto/core/MdlOto.h"
#include "oto/core/OtoTakvim.h"

#include <QtCore/QRegularExpression>

namespace MdlOto {

bool kontrolDegeriGecerli(const QVariant &v, bool dateColumn)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (dateColumn && v.typeId() == QMetaType::QString)
        return v.toString().size() == 10;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toDouble() > 0;
    case QMetaType::QDate:
        return v.toDate().isValid();  // shown "dd.mm.yyyy": ten characters
    case QMetaType::QDateTime:
        return v.toDateTime().isValid();
    case QMetaType::QString:
        return !v.toString().isEmpty();
    case QMetaType::Bool:
        return false;
    default:
        return false;
    }
}

bool KmtEnabled_Kontrol(const QVariantList &values, const QList<bool> &dateColumns)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        if (!kontrolDegeriGecerli(values.at(i), dateColumns.value(i, false)))
            return false;
    return true;
}

QString kullanilmisMesaji(const QString &caption) { return caption + QStringLiteral(" Alanı Daha Önce Kullanılmış!."); }

qint64 ISKodVar(const ServiceDb::Connection &cn, const QString &sourceIn, const QString &field, const QVariant &value,
                QString *error)
{
    QString source = sourceIn.trimmed();
    while (source.endsWith(u';'))
        source.chop(1);
    if (!source.contains(QLatin1String("SELECT"), Qt::CaseInsensitive))
        source = QStringLiteral("SELECT * FROM ") + source;
    // Only a field name reaches the text; the value is bound.
    const QString name = unbracketed(field);
    if (name.isEmpty() || name.contains(u']')) {
        if (error)
            *error = QStringLiteral("Geçersiz alan adı: ") + field;
        return -1;
    }
    bool ok = false;
    const QVariant n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM ( ") + source + QStringLiteral(" ) AS qx_k WHERE ( [") +
                                                name + QStringLiteral("] = ? )"),
                                        {value.toString()}, 1, 0, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("'%1' alanı denetlenemedi.").arg(name);
        return -1;
    }
    return n.toLongLong();
}

bool listedenDoldur(const QStringList &columns, const QList<QVariantList> &rows, const QString &key, const QVariant &value,
                    const QStringList &cardColumns, QHash<QString, QVariant> *card)
{
    const int k = int(columns.indexOf(key));
    if (k < 0 || !value.isValid() || value.toString().isEmpty())
        return false;
    for (const QVariantList &row : rows) {
        const QVariant &cell = row.value(k);
        const bool same = (cell.typeId() == QMetaType::QString || value.typeId() == QMetaType::QString)
                              ? cell.toString() == value.toString()
                              : cell == value;
        if (!same)
            continue;
        for (int c = 0; c < columns.size(); ++c)
            if (cardColumns.contains(columns.at(c)))
                card->insert(columns.at(c), row.value(c));
        return true;
    }
    return false;
}

void gecikmeSutunlari(const MdlOtoGecikme &calc, const QString &vadeTarih, const QVariant &tarih, QHash<QString, QVariant> *card)
{
    if (vadeTarih.isEmpty())
        return;
    const struct {
        const char *principal, *target;
    } pairs[] = {{"Tutar1", "Tutar"}, {"Tutar2", "1047 - Damga Vergisi"}, {"Tutar3", "1048 - Damga Vergisi"}};
    for (const auto &p : pairs) {
        const QString from = QString::fromUtf8(p.principal), to = QString::fromUtf8(p.target);
        if (!card->contains(from))
            continue;
        double rate = 0, surcharge = 0;
        card->insert(to, calc.GecZamHesapla(vadeTarih, tarih, card->value(from).toDouble(), false, rate, surcharge));
    }
}

namespace {

// Whether the statement finds a row for `code`; -1 when it cannot be read.
int uses(const ServiceDb::Connection &cn, const QString &sql, const QString &code)
{
    bool ok = false;
    const QVariant n = cn ? ServiceDb::value(cn, sql, {code}, 1, 0, &ok) : QVariant();
    return ok ? (n.toLongLong() > 0 ? 1 : 0) : -1;
}

SilmeKarari failed(const QString &what)
{
    SilmeKarari k;
    k.tur = SilmeKarari::Hata;
    k.metin = what + QStringLiteral(" okunamadı: kayıt silinmedi.");
    return k;
}

}  // namespace

SilmeKarari silmeKarari(int kind, const QString &code, int workingYear, const ServiceDb::Connection &tax,
                        const ServiceDb::Connection &cari)
{
    SilmeKarari k;
    const QString q = u'\'' + code + u'\'';
    const QString year = u'\'' + QString::number(workingYear) + u'\'';
    const auto refuse = [&k](const QString &text, const QString &title) {
        k.tur = SilmeKarari::Reddet;
        k.metin = text;
        k.baslik = title;
        return k;
    };
    switch (kind) {
    case VergiDaireleri:
        switch (uses(tax, QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [Vergi Dairesi] = ? )"), code)) {
        case 1:
            return refuse(q + QStringLiteral(" Kodlu Vergi Dairesine Kayıtlı Mükellef Bulunuyor.İlgili Kayıt Silinemiyor."),
                          QStringLiteral("Kayıt Sil"));
        case -1:
            return failed(QStringLiteral("Mükellefler"));
        }
        return k;
    case SskMudurlukleri:
        switch (uses(tax, QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [SSK Müdürlüğü] = ? )"), code)) {
        case 1:
            return refuse(q + QStringLiteral(" Kodlu SGK Müdürlüğüne kayıtlı mükellef bulunuyor.\nİlgili kayıt silinemiyor."),
                          QStringLiteral("Kayıt Sil"));
        case -1:
            return failed(QStringLiteral("Mükellefler"));
        }
        return k;
    case Gruplar:
        switch (uses(tax, QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [Grup] = ? )"), code)) {
        case 1:
            return refuse(q + QStringLiteral(" grubuna kayıtlı mükellef bulunuyor.\nİlgili kayıt silinemiyor."), QStringLiteral("Kayıt Sil"));
        case -1:
            return failed(QStringLiteral("Mükellefler"));
        }
        return k;
    case VergiTurleri:
        switch (uses(tax,
                     QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = ? ) AND ( ( [Ödeme Cari Hareket Id] > 0 ) "
                                    "OR ( [Ödeme Cari Karşılık Id] > 0 ) OR ( [Tahsilat Cari Karşılık Id] > 0 ) "
                                    "OR ( [Tahsilat Cari Hareket Id] > 0 ) )"),
                     code)) {
        case 1:
            refuse(QStringLiteral("Cari Hareket Üretmiş bir Vergi Silinemez!.."), QStringLiteral("Vergi Türleri"));
            k.kendiKapanir = true;
            return k;
        case -1:
            return failed(QStringLiteral("Vergi hareketleri"));
        }
        k.tur = SilmeKarari::Sor;
        k.metin = q + QStringLiteral(" Koda ") + year + QStringLiteral(" Yılına ait Tüm Kayıtlar\nSilinecek emin misiniz?");
        k.baslik = QStringLiteral("Vergi Türleri");
        return k;
    case Mukellefler:
        if (OTO_IsMaliMusavir(code)) {
            k.tur = SilmeKarari::SessizKalsin;
            return k;
        }
        switch (uses(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket WHERE ( [Mükellef Kodu] = ? )"), code)) {
        case 1:
            return refuse(q + QStringLiteral(" Koda ait cari hareket(ler) var.\nİlgili kayıt silinemiyor."), QString());
        case -1:
            return failed(QStringLiteral("Cari hareketler"));
        }
        k.tur = SilmeKarari::Sor;
        k.metin = q + QStringLiteral(" koda ait ") + year + QStringLiteral(" yılına ait tüm kayıtlar\nSilinecek emin misiniz?");
        k.baslik = QStringLiteral("Mükellef Kayıtları");
        return k;
    default:
        return failed(QStringLiteral("Liste"));
    }
}

bool kaydiSil(int kind, const QString &code, const ServiceDb::Connection &cn, QString *error)
{
    QStringList statements;
    switch (kind) {
    case VergiDaireleri:
        statements << QStringLiteral("DELETE FROM Vergi_Daireleri WHERE ( Kodu = ? )");
        break;
    case SskMudurlukleri:
        statements << QStringLiteral("DELETE FROM SSK_Mudurlukleri WHERE ( Kodu = ? )");
        break;
    case Gruplar:
        statements << QStringLiteral("DELETE FROM Mukellef_Grup WHERE ( Kodu = ? )");
        break;
    case VergiTurleri:
        statements << QStringLiteral("DELETE FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = ? )")
                   << QStringLiteral("DELETE FROM Vergi_Turleri WHERE ( Kodu = ? )");
        break;
    case Mukellefler:
        if (OTO_IsMaliMusavir(code)) {
            if (error)
                *error = QStringLiteral("Ofisin kendi kaydı silinemez.");
            return false;
        }
        statements << QStringLiteral("DELETE FROM Vergi_Hareketleri WHERE ( [Mükellef Kodu] = ? )")
                   << QStringLiteral("DELETE FROM Mukellef WHERE ( [Mükellef Kodu] = ? )");
        break;
    default:
        if (error)
            *error = QStringLiteral("Bilinmeyen liste.");
        return false;
    }
    if (!cn) {
        if (error)
            *error = QStringLiteral("Ofis veri tabanı açılamadı: kayıt silinmedi.");
        return false;
    }
    qx::DbStatus st;
    if (!cn->begin(&st)) {
        if (error)
            *error = QStringLiteral("Kayıt silinemedi: ") + st.message;
        return false;
    }
    for (const QString &sql : statements)
        if (!cn->exec(sql, {code}, &st)) {
            cn->rollback();
            if (error)
                *error = QStringLiteral("'%1' silinemedi: %2").arg(code, st.message);
            return false;
        }
    if (!cn->commit(&st)) {
        if (error)
            *error = QStringLiteral("'%1' silinemedi: %2").arg(code, st.message);
        return false;
    }
    return true;
}

bool listeKaydiYaz(const ServiceDb::Connection &cn, const QString &table, const QVariantMap &record, bool exists,
                   const QString &oldCode, const std::function<void(int, int)> &progress, QString *error)
{
    bool began = false;
    const auto fail = [&](const QString &text) {
        if (began)
            cn->rollback();
        if (error)
            *error = text;
        return false;
    };
    if (!cn)
        return fail(QStringLiteral("Ofis veri tabanı açılamadı: kayıt yazılmadı."));
    const QString key = exists ? oldCode : record.value(QStringLiteral("Kodu")).toString().trimmed();
    if (key.isEmpty())
        return fail(QStringLiteral("Kodu boş bir kayıt yazılamaz."));
    QVariantMap row = record;
    row.insert(QStringLiteral("Kodu"), key);
    qx::DbStatus st;
    if (!cn->begin(&st))
        return fail(QStringLiteral("Kayıt yazılamadı: ") + st.message);
    began = true;
    if (!exists) {
        QString used;
        const qint64 n = ISKodVar(cn, table, QStringLiteral("Kodu"), key, &used);
        if (n != 0)
            return fail(n < 0 ? used : kullanilmisMesaji(QStringLiteral("Kodu")));
    }
    QStringList names, marks;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        names << u'[' + it.key() + u']';
        marks << QStringLiteral("?");
        values << it.value();
    }
    QString sql;
    if (exists) {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ") + sets.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE ( Kodu = ? )");
        values << oldCode;
    } else {
        sql = QStringLiteral("INSERT INTO [") + table + QStringLiteral("] ( ") + names.join(QStringLiteral(", ")) +
              QStringLiteral(" ) VALUES ( ") + marks.join(QStringLiteral(", ")) + QStringLiteral(" )");
    }
    if (!cn->exec(sql, values, &st))
        return fail(QStringLiteral("'%1' kaydı yazılamadı: %2").arg(key, st.message));
    if (!exists && table.compare(QLatin1String("Vergi_Turleri"), Qt::CaseInsensitive) == 0) {
        int written = 0;
        QString made;
        const auto months = ayBayraklari([&row](const QString &f) { return row.value(f); });
        if (!KayitIslem_VergiTurleri(cn, key, months, progress, &written, &made))
            return fail(made);
    }
    if (!cn->commit(&st))
        return fail(QStringLiteral("'%1' kaydı yazılamadı: %2").arg(key, st.message));
    return true;
}

}  // namespace MdlOto
