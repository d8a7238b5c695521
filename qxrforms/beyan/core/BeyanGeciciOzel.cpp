/*
 * Supplies the values that definition formulas name with bracketed keys. gecOzelDegerler walks the
 * key table and asks Gec_GetSpecialValue for each value, and ozelDeger turns the finished hash
 * into a lookup for the evaluator. The values come from the firm's settings, the ledger callbacks
 * in GecBaglam, BeyanAyar and the earlier quarters in Byn_Gec_On_20. The XML writer also uses the
 * firm text, digit, firm age and distribution functions.
 */
#include "qxrforms/beyan/core/BeyanGeciciOzel.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "qxrforms/beyan/core/BeyanAyar.h"

namespace BeyanGecici {

namespace {

QString goS(const char *s) { return QString::fromUtf8(s); }

Tutar goOk(double v) { return Tutar{v, true, {}}; }

// A ledger without this callback counts as a successful 0; calling an empty std::function would
// throw instead.
Tutar goKaynak(const std::function<Tutar(int)> &f, int donem) { return f ? f(donem) : goOk(0); }

// Each key needs its branch in Gec_GetSpecialValue, because a key without one falls through to a
// successful 0.
const char *const kGoAnahtarlar[] = {"[·GecVergiOran·]", "[·TicariKazanc·]", "[·SMKazanc·]",
                                     "[·DamgaVergisi·]", "[·ODHGV·]",        "[·GecDnmZarari·]"};

}  // namespace

QString firmaMetni(const QString &alan)
{
    const QVariant v = MdlQuxorGenel::firmValue(alan);
    return v.isNull() || !v.isValid() ? QString() : v.toString().trimmed();
}

QString rakamlar(const QString &metin)
{
    QString out;
    // Only ASCII digits pass, so "12 34-5" gives "12345".
    for (const QChar c : metin)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

double Gec_VergiOranAl(const QVariant &firmaDegeri)
{
    if (!firmaDegeri.isValid() || firmaDegeri.isNull())
        return 0;
    QString t = firmaDegeri.toString().trimmed();
    // The decimal comma becomes a point before conversion, so "22,5" is read as 22.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(t), 2);
}

double Gec_VergiOranAl() { return Gec_VergiOranAl(MdlQuxorGenel::firmValue(goS("Geçici Vergi Oranı"))); }

Tutar Gec_ODHGV(const ServiceDb::Connection &cn, int donem, int varyant)
{
    if (donem <= 1)
        return goOk(0);
    const ServiceDb::Rows r =
        ServiceDb::query(cn, goS("SELECT MAX(Tutar) FROM Byn_Gec_On_20 WHERE ( Ref = ? ) AND ( [Dönem] < ? ) AND ( Tutar IS NOT NULL )"),
                         {varyant == 1 ? 137 : 50, donem});
    if (!r.ok)
        return Tutar{0, false, goS("Önceki dönemlerde hesaplanan geçici vergi okunamadı: ") + r.error};
    // MAX gives one row even when nothing matches, with NULL as its value, and that becomes 0.
    // With 1000 in quarter 1 and 1500 in quarter 2, quarter 3 gets -1500.
    const QVariant v = r.rows.isEmpty() ? QVariant() : r.rows.first().value(0);
    return goOk(v.isNull() ? 0.0 : -mdlMainLibrary::gf_dbl_toDouble(v));
}

Tutar Gec_GetSpecialValue(const QString &key, const GecBaglam &b)
{
    const QString k = key.trimmed();
    if (k == goS("[·GecVergiOran·]"))
        return goOk(Gec_VergiOranAl());
    if (k == goS("[·TicariKazanc·]"))
        return goKaynak(b.kaynak.ticariKazanc, b.donem);
    if (k == goS("[·SMKazanc·]"))
        return goKaynak(b.kaynak.smKazanc, b.donem);
    if (k == goS("[·DamgaVergisi·]")) {
        // The amount in force on the day after the quarter.
        const int yil = mdlQuxorDB::puYil_int();
        // Goes from the first day of the quarter's last month to that month's end: quarter 2 gives
        // 1 June, then 30 June. The bound keeps the month between 3 and 12.
        const QDate son = QDate(yil, qBound(1, b.donem, 4) * 3, 1).addMonths(1).addDays(-1);
        const BeyanAyar::DamgaTutari d = BeyanAyar::damgaTutari(QStringLiteral("BEYANNAME/GECICI"), BeyanAyar::beyanTarihi(son));
        return d.ok ? goOk(d.tutar) : Tutar{0, false, d.hata};
    }
    if (k == goS("[·ODHGV·]"))
        return Gec_ODHGV(b.cn, b.donem, b.varyant);
    if (k == goS("[·GecDnmZarari·]"))
        return b.kaynak.gecDnmZarari ? b.kaynak.gecDnmZarari() : goOk(0);
    return goOk(0);
}

BeyanDongu::Sonuc gecOzelDegerler(const GecBaglam &b, QHash<QString, double> *out)
{
    out->clear();
    for (const char *a : kGoAnahtarlar) {
        const Tutar t = Gec_GetSpecialValue(goS(a), b);
        // The first failure ends the loop and leaves the hash partly filled, so the caller must
        // check the result before using it.
        if (!t.ok)
            return BeyanDongu::Sonuc::basarisiz(t.error);
        out->insert(goS(a), t.value);
    }
    return {};
}

OzelDeger ozelDeger(const QHash<QString, double> &degerler)
{
    // The lambda holds its own copy of the hash, so it stays valid after the caller's hash is
    // gone.
    return [degerler](const QString &key) { return degerler.value(key.trimmed(), 0); };
}

QString prGecKurumEskiYeniMukellef_str(int yil, const QVariant &iseBaslama)
{
    if (!iseBaslama.isValid() || iseBaslama.isNull() || iseBaslama.toString().trimmed().isEmpty())
        return QStringLiteral("1");
    const QDate d = mdlMainLibrary::gf_dat_toDate(iseBaslama);
    if (!d.isValid())
        return QStringLiteral("1");
    // Only the years are compared: for 2024 a start in 2022 gives "2", while any day of 2021 gives
    // "1".
    return yil - d.year() < 3 ? QStringLiteral("2") : QStringLiteral("1");
}

QString prGecKurumEskiYeniMukellef_str()
{
    return prGecKurumEskiYeniMukellef_str(mdlQuxorDB::puYil_int(), MdlQuxorGenel::firmValue(goS("fld_00_iseBaslamaTarihiæ")));
}

int Gec_KazancDagilimCheck(const ServiceDb::Connection &cn, int donem)
{
    return ServiceDb::value(cn,
                            goS("SELECT COUNT(*) FROM Byn_Gec_On_20 WHERE ( [Dönem] = ? ) AND ( Ref IN ( 150, 151, 152 ) ) "
                                "AND ( [Faaliyet Kodu] IS NOT NULL ) AND ( [Faaliyet Kodu] <> '' )"),
                            {donem})
        .toInt();
}

BeyanDongu::Sonuc Gec_BeyanDV_Oku(const ServiceDb::Connection &cn, double tutar)
{
    QString err;
    // The update has no quarter condition, so all quarters' rows of the matching lines get the
    // same amount.
    if (!ServiceDb::exec(cn,
                         goS("UPDATE Byn_Gec_On_20 SET Tutar = ? WHERE Ref IN ( SELECT Ref FROM Byn_Gec_Tanim_20 WHERE "
                             "( HKod = '[·DamgaVergisi·]' ) )"),
                         {mdlMainLibrary::gf_dbl_round(tutar, 2)}, &err))
        return BeyanDongu::Sonuc::basarisiz(goS("Damga vergisi geçici vergi satırlarına yazılamadı: ") + err);
    return {};
}

}  // namespace BeyanGecici
