/*
 * Keeps two kinds of declaration settings: the stamp tax amounts per declaration section in the
 * shared parameter table, and the automatic integration switch per declaration kind in the
 * registry. Reading an amount collects the section's entries and picks the one in force on a given
 * day. Writing first makes the same lookup, because the lookup also tells under which dated key
 * the amount belongs. Several amounts are written in one transaction, so either all of them are
 * stored or none.
 */
#include "qxrforms/beyan/core/BeyanAyar.h"

#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QLocale>
#include <QtCore/QMap>

namespace BeyanAyar {

// Gives the parameter sections and titles of a declaration kind. The section text is the lookup
// key in PRM_Values, so changing it would leave stored amounts unfound. Kind 3 has six sections,
// kinds 1 and 2 one each, and any other kind gives an empty list.
QList<Damga> damgaBolumleri(int tip)
{
    auto d = [](const char *b, const char *c) { return Damga{QString::fromUtf8(b), QString::fromUtf8(c)}; };
    switch (tip) {
    case 1: return {d("BEYANNAME/STOPAJ", "Stopaj/MuhSgk Vergisi Beyannamesi")};
    case 2: return {d("BEYANNAME/GECICI", "Geçici Vergi Beyannamesi")};
    case 3:
        return {d("BEYANNAME/KURUM", "Kurumlar Vergisi Beyannamesi"),
                d("BEYANNAME/GELIR", "Yıllık Gelir Vergisi Beyannamesi"),
                d("BEYANNAME/KURUM-GELIR/EK-BILANCO", "Ayrıntılı Bilanço"),
                d("BEYANNAME/KURUM-GELIR/EK-GLRTABLO", "Ayrıntılı Gelir Tablosu"),
                d("BEYANNAME/KURUM-GELIR/EK-ISLHSPOZET", "İşletme Hesabı Özeti"),
                d("BEYANNAME/KURUM-GELIR/EK-SMDHSPOZET", "Serbest Meslek Hesabı Özeti")};
    default: return {};
    }
}

// The day after the period ends: a period closing on 31 March gives 1 April.
QDate beyanTarihi(const QDate &donemSonu) { return donemSonu.addDays(1); }

namespace {

const QString kDamga = QStringLiteral("DAMGA_VERGI");

QString baslik(const QString &bolum)
{
    // Searches the lists backwards from section to title; an unknown section is shown under its
    // own name.
    for (const int tip : {1, 2, 3})
        for (const Damga &d : damgaBolumleri(tip))
            if (d.bolum == bolum)
                return d.baslik;
    return bolum;
}

// The dated amounts of the section by day, and its single amount.
bool tutarlar(const ServiceDb::Connection &cn, const QString &bolum, QMap<QDate, QString> *tarihli, QString *tek, QString *hata)
{
    const ServiceDb::Rows r =
        ServiceDb::query(cn, QStringLiteral("SELECT [Key], [Value] FROM PRM_Values WHERE ( Section = ? )"), {bolum});
    if (!r.ok) {
        *hata = QString::fromUtf8("Damga vergisi tutarları okunamadı: ") + r.error;
        return false;
    }
    for (const QVariantList &row : r.rows) {
        const QString key = row.value(0).toString().trimmed();
        const QString v = row.value(1).toString().trimmed();
        if (key.compare(kDamga, Qt::CaseInsensitive) == 0)
            *tek = v;
        else if (key.startsWith(kDamga + QLatin1Char('/'), Qt::CaseInsensitive)) {
            // The date follows the 11 characters of the name and the slash, so it starts at index
            // 12. Keys whose rest is not an ISO date are ignored.
            const QDate d = QDate::fromString(key.mid(kDamga.size() + 1), Qt::ISODate);
            if (d.isValid())
                tarihli->insert(d, v);
        }
    }
    return true;
}

QString anahtar(const QDate &d) { return kDamga + QLatin1Char('/') + d.toString(Qt::ISODate); }

// Finds the amount in force on a day together with the key to store it under. The key stays empty
// only when the entries could not be read, which is what damgaYaz checks.
DamgaTutari bul(const ServiceDb::Connection &cn, const QString &bolum, const QDate &tarih)
{
    DamgaTutari out;
    QMap<QDate, QString> tarihli;
    QString tek;
    if (!cn) {
        out.hata = QString::fromUtf8("Damga vergisi tutarları okunamadı: ortak tanımlar veritabanı açık değil.");
        return out;
    }
    if (!tutarlar(cn, bolum, &tarihli, &tek, &out.hata))
        return out;
    // A typed amount is always kept dated: the one in force, or from the
    // first day of the year.
    QString deger = tarihli.isEmpty() ? tek : QString();
    out.anahtar = anahtar(QDate(tarih.year(), 1, 1));
    // The map runs in date order, so the last match wins. With entries for 1 January and 1 July, a
    // day in August takes July's and a day in May January's. Entries of other years never count.
    for (auto it = tarihli.cbegin(); it != tarihli.cend(); ++it)
        if (it.key() <= tarih && it.key().year() == tarih.year()) {
            out.anahtar = anahtar(it.key());
            deger = it.value();
        }
    bool sayi = false;
    const double v = QLocale::c().toDouble(deger, &sayi);
    // Missing, non-numeric and negative amounts are errors, while 0 is a valid amount. The key is
    // already set here, so a first amount can still be written.
    if (!sayi || v < 0) {
        out.hata = QString::fromUtf8("%1 tarihli %2 için damga vergisi tutarı tanımlı değil. Tutarı \"Beyanname Damga "
                                     "Vergisi\" ile girin.")
                       .arg(tarih.toString(QStringLiteral("dd.MM.yyyy")), baslik(bolum));
        return out;
    }
    out.ok = true;
    out.tutar = v;
    return out;
}

}  // namespace

DamgaTutari damgaTutari(const QString &bolum, const QDate &tarih)
{
    return bul(ServiceDb::resolve(ServiceDb::DbRef::broker(3)), bolum, tarih);
}

bool damgaYaz(const QList<std::pair<QString, double>> &tutarlar, const QDate &tarih)
{
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef::broker(3));
    if (!cn)
        return false;
    qx::DbStatus st;
    if (!cn->begin(&st))
        return false;
    for (const auto &[bolum, tutar] : tutarlar) {
        // Only the key is checked, not t.ok: an amount that is not yet defined is the normal case
        // on first entry.
        const DamgaTutari t = bul(cn, bolum, tarih);
        bool ok = !t.anahtar.isEmpty();
        // Written with two decimals in the C locale, 1234.5 as "1234.50", the same locale in which
        // bul reads it back.
        if (ok)
            MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, bolum, t.anahtar, MdlQuxorGenel::PrmGivenDatabase,
                                    QLocale::c().toString(tutar, 'f', 2), ServiceDb::DbRef(cn), &ok);
        if (!ok) {
            cn->rollback();
            return false;
        }
    }
    if (!cn->commit(&st)) {
        cn->rollback();
        return false;
    }
    return true;
}

QString ayarYolu(const QString &modulAdi) { return modulAdi + QStringLiteral("\\Beyanname"); }

QString otoEntegrasyonAnahtari(int tip) { return QStringLiteral("OtoEntegrasyon_") + QString::number(tip); }

// Looks for the kind's own setting, then the common one, then falls back to on. A common value of
// 0 thus turns off each kind without its own entry. Kind 5 is off regardless of the registry.
bool otoEntegrasyonOku(int tip, const QString &modulAdi)
{
    if (tip == 5)
        return false;
    const QString yol = ayarYolu(modulAdi);
    const QVariant eski = MdlReg::RegValue(0, yol, QStringLiteral("OtoEntegrasyon"), 1);
    return MdlReg::RegValue(0, yol, otoEntegrasyonAnahtari(tip), eski).toInt() != 0;
}

// Writes only the kind's own entry; the common one stays as the fallback for the others.
void otoEntegrasyonYaz(int tip, const QString &modulAdi, bool acik)
{
    MdlReg::RegValue(1, ayarYolu(modulAdi), otoEntegrasyonAnahtari(tip), acik ? 1 : 0);
}

}  // namespace BeyanAyar
