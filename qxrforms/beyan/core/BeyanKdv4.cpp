/*
 * Finds the rate valid for a month in an XML list and calculates the KDV4 lines of a period in
 * tbl_bynKdv4æ with it. donemAnahtari builds the month key that prKdv4oran_dbl looks up, and
 * prKdv4calc takes the rate as a plain number. The calculation works in stages on the table
 * itself: VAT, then revenue, then group sums, then the amounts payable, each stage reading what
 * the one before has stored.
 */
#include "qxrforms/beyan/core/BeyanKdv4.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "qxrforms/beyan/core/BeyanKdv1Xml.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QXmlStreamReader>

#include <optional>

namespace BeyanKdv4 {

namespace {

QString b4(const char *s) { return QString::fromUtf8(s); }

// (year, month) of "mm.yyyy"; nullopt for any other text.
std::optional<int> b4Ay(const QString &text)
{
    // The length and the point are checked before the numbers, so "3.2026" is refused for its
    // missing zero.
    const QString t = text.trimmed();
    if (t.size() != 7 || t.at(2) != QLatin1Char('.'))
        return std::nullopt;
    bool okAy = false, okYil = false;
    const int ay = t.left(2).toInt(&okAy), yil = t.mid(3).toInt(&okYil);
    if (!okAy || !okYil || ay < 1 || ay > 12)
        return std::nullopt;
    // Months on one running count, so that ranges across years compare as integers: "12.2025" is
    // 24311 and "03.2026" is 24314.
    return yil * 12 + (ay - 1);
}

}  // namespace

// The zero padding is needed by b4Ay, which accepts exactly seven characters: 3 and 2026 give
// "03.2026".
QString donemAnahtari(int donem, int yil)
{
    return QStringLiteral("%1.%2").arg(donem, 2, 10, QLatin1Char('0')).arg(yil, 4, 10, QLatin1Char('0'));
}

// Returns the rate of the first range in document order that holds the month, both ends included.
// The result is 0 when the key is unreadable or no range fits, so a caller cannot tell these from
// a rate of 0.
double prKdv4oran_dbl(const QString &oranlarXml, const QString &donemAnahtari)
{
    const std::optional<int> k = b4Ay(donemAnahtari);
    if (!k)
        return 0;
    QXmlStreamReader r(oranlarXml);
    int derinlik = 0;
    // A syntax error also ends the loop, since atEnd() turns true then; a range matched before the
    // error has already been returned.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++derinlik;
            // Only direct children of the root count as ranges. The depth is raised before this
            // test, so the end tag of a skipped element still balances it.
            if (derinlik != 2)
                continue;
            const std::optional<int> bas = b4Ay(r.attributes().value(QStringLiteral("baslangic")).toString());
            const std::optional<int> bit = b4Ay(r.attributes().value(QStringLiteral("bitis")).toString());
            // Months compare as (year, month), not as texts: "03.2026" is not inside 01.2025-12.2025.
            if (bas && bit && *bas <= *k && *k <= *bit) {
                QString o = r.attributes().value(QStringLiteral("oran")).toString().trimmed();
                o.replace(QLatin1Char(','), QLatin1Char('.'));
                return o.toDouble();
            }
        } else if (r.isEndElement()) {
            --derinlik;
        }
    }
    return 0;
}

// Recalculates period donem in place; its rows must already exist, since everything is written
// with UPDATE. The cumulative line also takes in the stored revenue of earlier periods, so a
// change there calls for recalculating the later ones too.
BeyanDongu::Sonuc prKdv4calc(const ServiceDb::Connection &cn, int donem, double oran)
{
    QX_TRACE("BeyanKdv4", "prKdv4calc");
    QString err;
    const auto exec = [&](const QString &sql, const QVariantList &p) { return ServiceDb::exec(cn, sql, p, &err); };
    // The column name is put into the text because SQL cannot bind a name as a parameter. ok is
    // only ever lowered, so one flag can collect several reads.
    const auto deger = [&](const char *ref, const char *kolon, bool *ok) {
        bool k = false;
        const QVariant v = ServiceDb::value(cn,
                                            QStringLiteral("SELECT %1 FROM tbl_bynKdv4æ WHERE ( fld_str_refæ = ? ) AND ( "
                                                           "fld_int_monthæ = ? )")
                                                .arg(b4(kolon)),
                                            {b4(ref), donem}, 0, 0, &k);
        *ok = *ok && k;
        return mdlMainLibrary::gf_dbl_toDouble(v);
    };
    const auto toplam = [&](const QString &sql, const QVariantList &p, bool *ok) {
        bool k = false;
        const QVariant v = ServiceDb::value(cn, sql, p, 0, 0, &k);
        *ok = *ok && k;
        // Rounding removes the binary residue that a SUM over doubles can leave.
        return mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(v), 2);
    };
    const auto sonuc = [&](const char *ref, double v) {
        return exec(b4("UPDATE tbl_bynKdv4æ SET fld_dbl_sonucæ = ? WHERE ( fld_str_refæ = ? ) AND ( fld_int_monthæ = ? )"),
                    {mdlMainLibrary::gf_dbl_round(v, 2), b4(ref), donem});
    };
    const double r = mdlMainLibrary::gf_dbl_round(oran, 2);
    // From here on each step runs only if the one before succeeded, which keeps err at the first
    // failure.
    bool ok = sonuc("kdv4oran", r);
    // The VAT of the taxed lines, then every line's revenue.
    ok = ok && exec(b4("UPDATE tbl_bynKdv4æ SET fld_dbl_kdvæ = YUVARLA( IIF( fld_dbl_matrahæ IS NULL, 0, fld_dbl_matrahæ ) * IIF( "
                       "fld_dbl_oranæ IS NULL, 0, fld_dbl_oranæ ) / 100, 2 ) WHERE ( fld_int_monthæ = ? ) AND ( fld_str_refæ IN ( "
                       "'hasilat02', 'hasilat03', 'yapilandirma02', 'yapilandirma03' ) )"),
                    {donem});
    // Must follow the VAT update because it adds fld_dbl_kdvæ: a base of 1000 at 20 gives 200 VAT
    // and 1200 revenue. The null tests matter since one NULL would make the whole sum NULL.
    ok = ok && exec(b4("UPDATE tbl_bynKdv4æ SET fld_dbl_hasilatæ = YUVARLA( IIF( fld_dbl_matrahæ IS NULL, 0, fld_dbl_matrahæ ) + IIF( "
                       "fld_dbl_kdvæ IS NULL, 0, fld_dbl_kdvæ ), 2 ) WHERE ( fld_int_monthæ = ? ) AND ( fld_str_refæ IN ( "
                       "'hasilat01', 'hasilat02', 'hasilat03', 'yapilandirma01', 'yapilandirma02', 'yapilandirma03' ) )"),
                    {donem});
    if (!ok)
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Kdv4 hesaplanamadı: ") + err);
    bool okundu = true;
    const QString grup = b4("SELECT SUM( fld_dbl_hasilatæ ) FROM tbl_bynKdv4æ WHERE ( fld_int_monthæ = ? ) AND ( fld_str_refæ IN ( "
                            "?, ?, ? ) )");
    const double h = toplam(grup, {donem, b4("hasilat01"), b4("hasilat02"), b4("hasilat03")}, &okundu);
    const double y =
        toplam(grup, {donem, b4("yapilandirma01"), b4("yapilandirma02"), b4("yapilandirma03")}, &okundu);
    // The refund is an input of this calculation, read from the result column and not written
    // here.
    const double iade = deger("hasilatIade", "fld_dbl_sonucæ", &okundu);
    // Every line with a revenue of periods 1 .. donem.
    const double k = toplam(b4("SELECT SUM( fld_dbl_hasilatæ ) FROM tbl_bynKdv4æ WHERE ( fld_int_monthæ >= 1 ) AND ( "
                               "fld_int_monthæ <= ? )"),
                            {donem}, &okundu);
    if (!okundu)
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Kdv4 satırları okunamadı."));
    // The refund is capped at the revenue, so net cannot fall below 0: revenue 100 with a refund
    // of 150 gives 0.
    const double net = mdlMainLibrary::gf_dbl_round(h - qMin(iade, h), 2);
    // Both parts are rounded before they are added, so the total equals the two printed amounts.
    // At a rate of 10, net 10000 and y 2000 give 1000 and 200, together 1200.
    const double hOde = mdlMainLibrary::gf_dbl_round(net * r / 100, 2), yOde = mdlMainLibrary::gf_dbl_round(y * r / 100, 2);
    ok = sonuc("hasilat10", h) && sonuc("yapilandirma10", y) && sonuc("hasilatNet", net) && sonuc("hasilatKmltf", k) &&
         sonuc("hasilatOde", hOde) && sonuc("yapilandirmaOde", yOde) && sonuc("toplamOde", hOde + yOde);
    if (!ok)
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Kdv4 hesaplanamadı: ") + err);
    return {};
}

clsBeyanExport::Parametreler kdv4Parametreleri(int donem, const QDate &ilk, const QDate &son, bool beyanYok, bool duzeltme)
{
    return BeyanKdv1::donemParametreleri(QStringLiteral("KDV4"), donem, ilk, son, beyanYok ? 1 : 0, duzeltme);
}

}  // namespace BeyanKdv4
