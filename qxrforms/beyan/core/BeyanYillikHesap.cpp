/*
 * Fills and computes the annual declaration's amounts in Byn_Yillik_20 from the definitions in
 * Byn_Yil_Tanim_20. The reading pass turns each definition into a number, either through the
 * caller's account sum or by replacing the markers of a special expression and evaluating what is
 * left. The calculation pass then loads the stored amounts into a map, runs the formula rows
 * against it in order and writes the results back in one transaction. It takes its inputs from the
 * table, so the reading pass has to come first when the ledger has changed. The row number Ref
 * links definition, amount and map key.
 */
#include "qxrforms/beyan/core/BeyanYillikHesap.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/SqlDialect.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Formula.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "qxrforms/beyan/core/BeyanAyar.h"
#include "qxrforms/beyan/core/BeyanYillik.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <cmath>

namespace BeyanYillik {

namespace {

QString yhS(const char *s) { return QString::fromUtf8(s); }
// Both marker scans below look for this pair. The middle dot also lets prYilSpecial_dbl notice a
// marker that was never closed, because it then stays in the text.
const QString kYhAc = yhS("[·"), kYhKapa = yhS("·]");

// QString::number ignores the locale: 1234.5 becomes "1234.50", with a point and no grouping, so
// the later comma replacement in prYilSpecial_dbl cannot touch it.
QString yhSayi(double v) { return QString::number(mdlMainLibrary::gf_dbl_round(v, 2), 'f', 2); }

QString yhMetin(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

void yhTanimHatasi()
{
    qx::showMessage(yhS("Yıllık beyanname tanım dosyası hatalı!.."), QString(), qx::MsgOk, qx::IconCritical);
}

}  // namespace

// The text is compared with the Kurum_Gelir column in the queries below; every variant other than
// 1 counts as income.
QString yilVaryantMetni(int varyant) { return varyant == 1 ? QStringLiteral("Kurum") : QStringLiteral("Gelir"); }

QString prYilSpecialDV_str(const QString &ifade, const QString &marker, const QString &bolum, QString *hata)
{
    if (!ifade.contains(marker))
        return ifade;
    // The annual declaration is dated by the first day after its year.
    const BeyanAyar::DamgaTutari d =
        BeyanAyar::damgaTutari(bolum, BeyanAyar::beyanTarihi(QDate(mdlQuxorDB::puYil_int(), 12, 31)));
    if (!d.ok) {
        // Only an empty message is filled, so the first failure survives when prYilSpecial_dbl
        // chains three of these calls.
        if (hata && hata->isEmpty())
            *hata = d.hata;
        return ifade;
    }
    // A number stays a number after the marker it replaces ("-" before it too).
    const QString t = QString::number(d.tutar, 'f', 2);
    return QString(ifade).replace(marker, QLatin1Char('(') + t + QLatin1Char(')'));
}

// Scans from left to right and asks the callback for each code between "[·GT!" or "[·BL!" and
// "·]". With GT code 600 worth -25, "100-[·GT!600·]" becomes "100-(-25.00)"; the parentheses keep
// the two minus signs apart.
QString prYilTabloMarker_str(const QString &ifade, int tur, const TabloDeger &deger, QString *hata)
{
    const QString bas = kYhAc + (tur == 1 ? QStringLiteral("BL!") : QStringLiteral("GT!"));
    QString out = ifade;
    for (qsizetype i = out.indexOf(bas); i >= 0; i = out.indexOf(bas, i)) {
        const qsizetype son = out.indexOf(kYhKapa, i + bas.size());
        // An unclosed marker ends the scan and stays as it is; prYilSpecial_dbl later reports it
        // as a definition error.
        if (son < 0)
            break;
        const QString kod = out.mid(i + bas.size(), son - i - bas.size()).trimmed();
        const BeyanGecici::Tutar t = deger ? deger(tur, kod) : BeyanGecici::Tutar{0, true, {}};
        if (!t.ok) {
            if (hata)
                *hata = t.error;
            return QString();
        }
        const QString sayi = QLatin1Char('(') + yhSayi(t.value) + QLatin1Char(')');
        out.replace(i, son + kYhKapa.size() - i, sayi);
        // Continue behind the inserted number, whose length differs from the marker's.
        i += sayi.size();
    }
    return out;
}

// Has to run after the known markers are replaced, since it would turn those into 0 as well.
// "5+[·X·]" becomes "5+0".
QString prYilSpecialClear_str(const QString &ifade)
{
    QString out = ifade;
    for (qsizetype i = out.indexOf(kYhAc); i >= 0; i = out.indexOf(kYhAc, i)) {
        const qsizetype son = out.indexOf(kYhKapa, i + kYhAc.size());
        if (son < 0)
            break;
        out.replace(i, son + kYhKapa.size() - i, QStringLiteral("0"));
        i += 1;
    }
    return out;
}

// Replaces stamp duties, then statement values, then clears the rest and evaluates. A failed read
// leaves ok false and stops the caller; a faulty definition returns ok with tanimHatali set and
// the value 0, so the caller can carry on.
OzelSonuc prYilSpecial_dbl(const QString &ifade, int varyant, const TabloDeger &deger)
{
    OzelSonuc r;
    QString t = ifade;
    QString hata;
    // Only the variant's own declaration marker gets its duty; the other variant's marker is left
    // for the clearing step and counts as 0.
    if (varyant == 1)
        t = prYilSpecialDV_str(t, yhS("[·DV_Beyan_KRM·]"), QStringLiteral("BEYANNAME/KURUM"), &hata);
    else
        t = prYilSpecialDV_str(t, yhS("[·DV_Beyan_GLR·]"), QStringLiteral("BEYANNAME/GELIR"), &hata);
    t = prYilSpecialDV_str(t, yhS("[·DV_Bilanco·]"), QStringLiteral("BEYANNAME/KURUM-GELIR/EK-BILANCO"), &hata);
    t = prYilSpecialDV_str(t, yhS("[·DV_GTablo·]"), QStringLiteral("BEYANNAME/KURUM-GELIR/EK-GLRTABLO"), &hata);
    if (!hata.isEmpty()) {
        r.error = hata;
        return r;
    }
    for (int tur : {1, 0}) {
        t = prYilTabloMarker_str(t, tur, deger, &hata);
        if (!hata.isEmpty()) {
            r.error = hata;
            return r;
        }
    }
    t = prYilSpecialClear_str(t);
    r.ok = true;
    // Whatever is left of marker syntax here is malformed, such as a marker without its end, and
    // must not reach the formula evaluator.
    if (t.contains(QChar(0x00B7)) || t.contains(QLatin1Char('!')) || t.contains(QLatin1Char('[')) ||
        t.contains(QLatin1Char(']'))) {
        r.tanimHatali = true;
        return r;
    }
    // The order matters: decimal commas become points first, then semicolons become argument
    // commas, so "(1,5;2)" turns into "(1.5,2)". The other way round the separators would end up
    // as points too.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.replace(QLatin1Char(';'), QLatin1Char(','));
    // An empty expression is a valid 0, not a definition error.
    if (t.trimmed().isEmpty())
        return r;
    const MdlQuxorGenel::FormulSonuc f = MdlQuxorGenel::gFormulHesapla(t);
    if (!f.ok) {
        r.tanimHatali = true;
        return r;
    }
    r.value = mdlMainLibrary::gf_dbl_round(f.value, 2);
    return r;
}

// Looks up in two steps: the account code gives the template's XMLKod, and that key selects the
// row in the year's own table. Only a failed query is an error; each missing piece on the way
// yields 0.
BeyanGecici::Tutar prYilTabloDeger_dbl(int tur, const QString &kod, int yil, int donem)
{
    BeyanGecici::Tutar out{0, true, {}};
    if (kod.trimmed().isEmpty())
        return out;
    const ServiceDb::Rows s = ServiceDb::query(
        mdlQuxorDB::puCn_ado(2),
        QStringLiteral("SELECT XMLKod FROM %1 WHERE ( MUHKod = ? )")
            .arg(tur == 1 ? QStringLiteral("MUH_Bilanco_Sablon") : QStringLiteral("MUH_GlrTablo_Sablon")),
        {kod.trimmed()});
    if (!s.ok)
        return BeyanGecici::Tutar{0, false, yhS("Mali tablo şablonu okunamadı: ") + s.error};
    if (s.rows.isEmpty())
        return out;
    const qx::DbConnectionPtr tablolar = mdlQuxorDB::puCn_ado(6);
    // Each year has its own table and each period its own column: 2024 with kind 1 and period 4
    // reads column "Dönem 4" of "2024_Bilanco".
    const QString tablo = QString::number(yil) + (tur == 1 ? QStringLiteral("_Bilanco") : QStringLiteral("_GelirTablosu"));
    // Checked beforehand so that a year without statements gives 0 instead of a failed query.
    if (!tablolar || !tablolar->isOpen() || !tablolar->tableExists(tablo))
        return out;
    // Column and table names cannot be bound as parameters, so they are quoted into the text; the
    // key itself is bound.
    const ServiceDb::Rows v = ServiceDb::query(
        tablolar,
        QStringLiteral("SELECT %1 FROM %2 WHERE ( XMLKod = ? )")
            .arg(qx::SqlDialect::quoteName(yhS("Dönem %1").arg(donem)), qx::SqlDialect::quoteName(tablo)),
        {s.rows.first().value(0)});
    if (!v.ok)
        return BeyanGecici::Tutar{0, false, yhS("Mali tablo değeri okunamadı: ") + v.error};
    if (!v.rows.isEmpty())
        out.value = mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(v.rows.first().value(0)), 2);
    return out;
}

BeyanDongu::Sonuc prYilRead(const ServiceDb::Connection &cn, int varyant, qint32 ilk, qint32 son,
                            const BeyanGecici::HesapTutar &hesap, const TabloDeger &deger)
{
    QX_TRACE("FrmQxrBeyan", "prYilRead");
    // Takes the "Oku" rows with a non-empty code. Each amount is written as soon as it is read and
    // no transaction is opened here, so rows updated before an error keep their new amounts unless
    // the caller holds one.
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        yhS("SELECT Ref, HKod, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], BA_Vergi, AfterColUpdate_Tutar FROM Byn_Yil_Tanim_20 "
            "WHERE ( Kurum_Gelir = ? ) AND ( [İşlem] = 'Oku' ) AND ( HKod <> '' ) ORDER BY Sort_Row, Ref"),
        {yilVaryantMetni(varyant)});
    if (!r.ok)
        return BeyanDongu::Sonuc::basarisiz(yhS("Yıllık beyanname tanımları okunamadı: ") + r.error);
    // Spans the whole run, so several faulty definitions raise one message box.
    bool hataGosterildi = false;
    for (const QVariantList &row : r.rows) {
        const long ref = row.at(0).toLongLong();
        const QString hKod = yhMetin(row.at(1)).trimmed();
        const int isaret = row.at(6).toInt();
        double v = 0;
        // A middle dot or an opening parenthesis marks an expression; a code with neither goes to
        // the account sum.
        if (hKod.contains(QChar(0x00B7)) || hKod.contains(QLatin1Char('('))) {
            const OzelSonuc o = prYilSpecial_dbl(hKod, varyant, deger);
            if (!o.ok)
                return BeyanDongu::Sonuc::basarisiz(yhS("Yıllık beyanname %1. satır okunamadı: ").arg(ref) + o.error);
            if (o.tanimHatali && !hataGosterildi) {
                hataGosterildi = true;
                yhTanimHatasi();
            }
            v = o.value;
        } else {
            const BeyanGecici::Tutar t = hesap ? hesap(hKod, row.at(5).toInt(), yhMetin(row.at(2)), yhMetin(row.at(3)),
                                                       yhMetin(row.at(4)), 3, ilk, son)
                                               : BeyanGecici::Tutar{0, true, {}};
            if (!t.ok)
                return BeyanDongu::Sonuc::basarisiz(yhS("Yıllık beyanname %1. satır okunamadı: ").arg(ref) + t.error);
            v = t.value;
        }
        // The rule forces the sign: -150 becomes 150 under 1, and 150 becomes -150 under -1. With
        // 0 the amount keeps its own sign.
        if (isaret != 0)
            v = std::fabs(v) * isaret;
        v = mdlMainLibrary::gf_dbl_round(v, 2);
        QString err;
        if (!ServiceDb::exec(cn, yhS("UPDATE Byn_Yillik_20 SET Tutar = ? WHERE ( Ref = ? )"), {v, qlonglong(ref)}, &err))
            return BeyanDongu::Sonuc::basarisiz(yhS("Yıllık beyanname %1. satır yazılamadı: ").arg(ref) + err);
    }
    return {};
}

// The subquery limits the rows to those defined for the variant. The map is cleared first, so
// after a failed read it is empty rather than stale.
bool Yillik_DiziDoldur(const ServiceDb::Connection &cn, int varyant, QHash<long, double> *deger, QString *hata)
{
    deger->clear();
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        yhS("SELECT BYN.Ref, BYN.Tutar FROM Byn_Yillik_20 AS BYN WHERE BYN.Ref IN ( SELECT Ref FROM Byn_Yil_Tanim_20 WHERE "
            "( Kurum_Gelir = ? ) )"),
        {yilVaryantMetni(varyant)});
    if (!r.ok) {
        if (hata)
            *hata = r.error;
        return false;
    }
    for (const QVariantList &row : r.rows)
        deger->insert(row.value(0).toLongLong(), row.value(1).isNull() ? 0.0 : mdlMainLibrary::gf_dbl_toDouble(row.value(1)));
    return true;
}

BeyanDongu::Sonuc prYearCalc(const ServiceDb::Connection &cn, int varyant, int yil, double kurumOrani,
                             QHash<long, double> *deger, bool yeniMukellef)
{
    // The rows of the domestic minimum corporate tax, from its additions to the tax computed.
    static const QSet<long> kAsgari = {5051, 5052, 5053, 5054, 5055, 5056, 5057, 5058, 5059, 5060, 5061, 5067, 5068};
    QX_TRACE("FrmQxrBeyan", "prYearCalc");
    // The caller's map is the working store itself; after an error it holds the state reached by
    // then.
    QHash<long, double> &store = *deger;
    store.clear();
    const QList<std::pair<QString, QVariant>> yer{{QStringLiteral("{kurumGelir_str}"), yilVaryantMetni(varyant)}};
    const MdlQuxorGenel::BoundStatement oku =
        MdlQuxorGenel::bindPlaceholders(MdlQuxorGenel::APP_query(QStringLiteral("byn_yillik_readValues")), yer);
    const MdlQuxorGenel::BoundStatement hesap =
        MdlQuxorGenel::bindPlaceholders(MdlQuxorGenel::APP_query(QStringLiteral("byn_yillik_calculate")), yer);
    if (oku.sql.trimmed().isEmpty() || hesap.sql.trimmed().isEmpty())
        return BeyanDongu::Sonuc::basarisiz(yhS("Yıllık beyanname hesap sorguları bulunamadı."));
    const ServiceDb::Rows degerler = ServiceDb::queryReadOnly(cn, oku.sql, oku.params);
    const ServiceDb::Rows satirlar = ServiceDb::queryReadOnly(cn, hesap.sql, hesap.params);
    if (!degerler.ok || !satirlar.ok)
        return BeyanDongu::Sonuc::basarisiz(yhS("Yıllık beyanname satırları okunamadı: ") + degerler.error + satirlar.error);
    // Computed rows start from 0 so that a formula referring to a row further down does not pick
    // up the result of an earlier run.
    for (const QVariantList &row : degerler.rows) {
        const bool hesaplanan = yhMetin(row.value(1)).trimmed() == QLatin1String("Hesapla");
        store.insert(row.value(0).toLongLong(),
                     hesaplanan || row.value(2).isNull() ? 0.0 : mdlMainLibrary::gf_dbl_toDouble(row.value(2)));
    }
    const bool asgariYok = yeniMukellef && varyant == 1;
    if (asgariYok)
        for (const long ref : kAsgari)
            store.insert(ref, 0);
    // Shared by all formulas of this run, so a missing scale is shown once however many rows ask
    // for the tax.
    bool olcekYok = false;
    const auto gelirVergi = [&](double gelir) {
        const GvSonuc g = prYilGelirVergi_dbl(gelir, yil);
        if (!g.ok && !olcekYok) {
            olcekYok = true;
            qx::showMessage(g.mesaj + QLatin1Char('\n') + g.altBilgi, QString(), qx::MsgOk, qx::IconCritical);
        }
        return g.vergi;
    };
    const auto kurumVergi = [&](double matrah) { return prYilKurumVergi_dbl(matrah, kurumOrani); };
    // Reads the live store, so each formula sees the rows computed before it; an unknown row
    // number reads as 0.
    const BeyanGecici::SatirDeger satir = [&](long ref) { return store.value(ref, 0); };
    ServiceDb::Transaction tr(cn);
    if (!tr.isActive())
        return BeyanDongu::Sonuc::basarisiz(yhS("Beyanname değerleri yazılamadı: ") + tr.error());
    for (const QVariantList &row : satirlar.rows) {
        const long ref = row.value(0).toLongLong();
        const int isaret = row.value(1).toInt();
        if (asgariYok && kAsgari.contains(ref))
            continue;  // written as 0 below
        const MdlQuxorGenel::FormulSonuc f = prYilFormul_dbl(yhMetin(row.value(2)), satir, gelirVergi, kurumVergi);
        if (!f.ok)
            return BeyanDongu::Sonuc::basarisiz(yhS("Yıllık beyanname %1. satırın formülü hesaplanamadı: ").arg(ref) + f.error);
        double v = f.value;
        // Unlike the sign rule in prYilRead, a result of the wrong sign is dropped, not flipped:
        // 120 under -1 and -30 under 1 both become 0.
        if ((isaret == -1 && v > 0) || (isaret == 1 && v < 0))
            v = 0;
        QString err;
        // A zero result is stored as NULL, typed as double, while the map keeps the number 0 for
        // later formulas.
        if (!ServiceDb::exec(cn, yhS("UPDATE Byn_Yillik_20 SET Tutar = ? WHERE ( Ref = ? )"),
                             {v == 0 ? QVariant(QMetaType::fromType<double>()) : QVariant(v), qlonglong(ref)}, &err))
            return BeyanDongu::Sonuc::basarisiz(yhS("Yıllık beyanname %1. satır yazılamadı: ").arg(ref) + err);
        store.insert(ref, v);
    }
    // These rows were skipped in the loop, so their old amounts are emptied here, inside the same
    // transaction; the map already holds 0 for them.
    if (asgariYok)
        for (const long ref : kAsgari) {
            QString err;
            if (!ServiceDb::exec(cn, yhS("UPDATE Byn_Yillik_20 SET Tutar = NULL WHERE ( Ref = ? )"), {qlonglong(ref)}, &err))
                return BeyanDongu::Sonuc::basarisiz(yhS("Yıllık beyanname %1. satır yazılamadı: ").arg(ref) + err);
        }
    if (!tr.commit())
        return BeyanDongu::Sonuc::basarisiz(yhS("Yıllık beyanname hesabı kaydedilemedi."));
    return {};
}

QString yilBaslik(const QString &aciklama, int yil)
{
    // A cheap test before the regular expression; the first character is skipped because it should
    // be the bracket.
    if (aciklama.size() < 5 || aciklama.mid(1, 4).compare(QLatin1String("Year"), Qt::CaseInsensitive) != 0)
        return aciklama;
    static const QRegularExpression re(QStringLiteral("\\[Year(\\d+)\\]"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(aciklama);
    if (!m.hasMatch())
        return aciklama;
    // Only the first match is replaced: with 2024, "[Year5]" becomes "2019" and "[Year0]" becomes
    // "2024". "[Year]" without digits does not match and stays.
    return QString(aciklama).replace(m.capturedStart(), m.capturedLength(), QString::number(yil - m.captured(1).toInt()));
}

}  // namespace BeyanYillik
