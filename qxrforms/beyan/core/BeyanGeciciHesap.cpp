/*
 * Fills and calculates the amounts of one provisional period in Byn_Gec_On_20, led by the line
 * definitions in Byn_Gec_Tanim_20. prGecRead writes the read lines from the callbacks and ends by
 * calling Gec_Muh_KazancDagilim for the four activity lines. GecCalc then works from the stored
 * amounts: it loads them into the caller's map and evaluates the formulas in sort order, each
 * seeing the results before it. Each of the three opens its own ServiceDb::Transaction and stops
 * at the first failure, returning its reason.
 */
#include "qxrforms/beyan/core/BeyanGeciciHesap.h"

#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QSet>

namespace BeyanGecici {

namespace {

QString ghS(const char *s) { return QString::fromUtf8(s); }

QString ghMetin(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// Lines with one of these keys take their amount from the `ozel` callback instead of from an
// account or a number.
bool ghOzelAnahtar(const QString &hKod)
{
    static const QStringList anahtarlar = {ghS("[·DamgaVergisi·]"), ghS("[·TicariKazanc·]"), ghS("[·SMKazanc·]"),
                                           ghS("[·GecDnmZarari·]")};
    return anahtarlar.contains(hKod.trimmed());
}

// Lines 25 and 53 take the quarter alone over types 2 to 4; every other line
// the cumulative span with the opening vouchers.
void ghSpan(long ref, const GecDonem &d, int *flags, qint32 *ilk)
{
    if (ref == 25 || ref == 53) {
        *flags = 2;
        *ilk = d.ceyrekIlk;
    } else {
        *flags = 3;
        *ilk = d.ilk;
    }
}

}  // namespace

// Every variant other than 1 counts as "Gelir".
QString varyantMetni(int varyant) { return varyant == 1 ? QStringLiteral("Kurum") : QStringLiteral("Gelir"); }

BeyanDongu::Sonuc prGecRead(const ServiceDb::Connection &cn, const GecDonem &d, int varyant, const HesapTutar &hesap,
                            const OzelDeger &ozel)
{
    QX_TRACE("BeyanGecici", "prGecRead");
    // LIKE with "%" on both sides also takes a line whose variant field names both kinds of
    // taxpayer. The rows are held in memory before the transaction begins.
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        ghS("SELECT Ref, HKod, TanimType, BA_Vergi, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], AfterColUpdate_Tutar "
            "FROM Byn_Gec_Tanim_20 WHERE ( [Kurum_Gelir] LIKE ? ) AND ( [İşlem] = 'Oku' ) AND ( [Tablo_No] IN ( 1, 2, 3 ) ) "
            "AND ( HKod <> '' ) ORDER BY [fld00_sortScreenæ], Ref"),
        {QLatin1Char('%') + varyantMetni(varyant) + QLatin1Char('%')});
    if (!r.ok)
        return BeyanDongu::Sonuc::basarisiz(ghS("Geçici vergi tanımları okunamadı: ") + r.error);
    ServiceDb::Transaction tr(cn);
    if (!tr.isActive())
        return BeyanDongu::Sonuc::basarisiz(ghS("Beyanname değerleri yazılamadı: ") + tr.error());
    for (const QVariantList &row : r.rows) {
        const long ref = row.at(0).toLongLong();
        const QString hKod = ghMetin(row.at(1)).trimmed(), tip = ghMetin(row.at(2)).trimmed();
        const int isaret = row.at(7).toInt();
        double v = 0;
        // The sign rule belongs to the other branch only, so a special key's amount keeps the sign
        // `ozel` gave it.
        if (ghOzelAnahtar(hKod)) {
            v = ozel ? ozel(hKod) : 0.0;
        } else {
            // "[HK]" asks the callback for the account's amount, and "[NM]" takes HKod itself as
            // the number ("12,5" is 12.5). Any other type stays 0 and so writes nothing.
            if (tip == QLatin1String("[HK]")) {
                int flags = 3;
                qint32 ilk = d.ilk;
                ghSpan(ref, d, &flags, &ilk);
                const Tutar t = hesap ? hesap(hKod, row.at(3).toInt(), ghMetin(row.at(4)), ghMetin(row.at(5)),
                                              ghMetin(row.at(6)), flags, ilk, d.son)
                                      : Tutar{0, true, {}};
                if (!t.ok)
                    return BeyanDongu::Sonuc::basarisiz(ghS("Geçici vergi %1. satır okunamadı: ").arg(ref) + t.error);
                v = t.value;
            } else if (tip == QLatin1String("[NM]")) {
                v = mdlMainLibrary::gf_dbl_toDouble(QString(hKod).replace(QLatin1Char(','), QLatin1Char('.')));
            }
            // The sign is forced here, not tested: with -1 both 250 and -250 become -250. Values
            // other than 1 and -1 leave it as it came.
            if (isaret == -1)
                v = -qAbs(v);
            else if (isaret == 1)
                v = qAbs(v);
        }
        // Rounded before the test for 0, so 0.004 counts as 0 and leaves the stored amount alone.
        v = mdlMainLibrary::gf_dbl_round(v, 2);
        if (v == 0)
            continue;  // a read line that comes to 0 keeps its amount
        QString err;
        // An UPDATE adds no rows: the period's rows have to exist already, or the amount goes
        // nowhere.
        if (!ServiceDb::exec(cn, ghS("UPDATE Byn_Gec_On_20 SET Tutar = ? WHERE ( Ref = ? ) AND ( [Dönem] = ? )"),
                             {v, qlonglong(ref), d.donem}, &err))
            return BeyanDongu::Sonuc::basarisiz(ghS("Geçici vergi %1. satır yazılamadı: ").arg(ref) + err);
    }
    if (!tr.commit())
        return BeyanDongu::Sonuc::basarisiz(ghS("Geçici vergi okuması kaydedilemedi."));
    // Called after the commit above, since it opens a transaction of its own; its result becomes
    // the result of the whole read.
    return Gec_Muh_KazancDagilim(cn, d, hesap);
}

BeyanDongu::Sonuc Gec_Muh_KazancDagilim(const ServiceDb::Connection &cn, const GecDonem &d, const HesapTutar &hesap)
{
    const ServiceDb::Rows r = ServiceDb::query(
        cn, ghS("SELECT [Faaliyet Kodu], HKod, BA_Vergi, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM Byn_Gec_Tanim_20 "
                "WHERE ( [İşlem] = 'Oku' ) AND ( [Tablo_No] = 4 ) AND ( [Faaliyet Kodu] <> '' ) AND ( HKod <> '' ) "
                "ORDER BY [fld00_sortScreenæ], Ref"));
    if (!r.ok)
        return BeyanDongu::Sonuc::basarisiz(ghS("Kazanç dağılımı tanımları okunamadı: ") + r.error);
    ServiceDb::Transaction tr(cn);
    if (!tr.isActive())
        return BeyanDongu::Sonuc::basarisiz(ghS("Beyanname değerleri yazılamadı: ") + tr.error());
    // Four lines on the form; further definitions have no place.
    for (int i = 0; i < r.rows.size() && i < 4; ++i) {
        // The place in the sorted list decides the target line: definitions 0 to 3 go to Ref 150
        // to 153.
        const QVariantList &row = r.rows.at(i);
        // Asks with flags 2 but from d.ilk, so ghSpan's pairing of flags 2 with the quarter's
        // first day does not apply here.
        const Tutar t = hesap ? hesap(ghMetin(row.at(1)).trimmed(), row.at(2).toInt(), ghMetin(row.at(3)),
                                      ghMetin(row.at(4)), ghMetin(row.at(5)), 2, d.ilk, d.son)
                              : Tutar{0, true, {}};
        if (!t.ok)
            return BeyanDongu::Sonuc::basarisiz(ghS("Kazanç dağılımı okunamadı: ") + t.error);
        bool sayi = false;
        // Going through a number drops leading zeros ("0123" is stored as "123"). A code that is
        // no whole number is written as a null string, and its amount is still written.
        const qlonglong kod = ghMetin(row.at(0)).trimmed().toLongLong(&sayi);
        QString err;
        // Unlike the read lines, an amount of 0 is written here and replaces the earlier one.
        if (!ServiceDb::exec(cn,
                             ghS("UPDATE Byn_Gec_On_20 SET [Faaliyet Kodu] = ?, Tutar = ? WHERE ( Ref = ? ) AND ( [Dönem] = ? )"),
                             {sayi ? QString::number(kod) : QString(), mdlMainLibrary::gf_dbl_round(t.value, 2), 150 + i,
                              d.donem},
                             &err))
            return BeyanDongu::Sonuc::basarisiz(ghS("Kazanç dağılımı yazılamadı: ") + err);
    }
    if (!tr.commit())
        return BeyanDongu::Sonuc::basarisiz(ghS("Kazanç dağılımı kaydedilemedi."));
    return {};
}

// `deger` must point to a map: it is emptied first and serves as the working store. After a
// failure it may hold only part of the results, including some that were not committed.
BeyanDongu::Sonuc GecCalc(const ServiceDb::Connection &cn, int donem, int varyant, bool yeniMukellef,
                          const OzelDeger &ozel, QHash<long, double> *deger)
{
    QX_TRACE("BeyanGecici", "GecCalc");
    QHash<long, double> &store = *deger;
    store.clear();
    const QString v = varyantMetni(varyant);
    // Amounts are loaded for every line whose variant field contains the text, while the formulas
    // below are taken only from lines whose field equals it.
    const ServiceDb::Rows tutarlar = ServiceDb::query(
        cn,
        ghS("SELECT O.Ref, O.Tutar FROM Byn_Gec_On_20 O INNER JOIN Byn_Gec_Tanim_20 T ON O.Ref = T.Ref WHERE ( O.[Dönem] = ? ) "
            "AND ( T.[Kurum_Gelir] LIKE ? ) ORDER BY T.[fld00_sortScreenæ], O.Ref"),
        {donem, QLatin1Char('%') + v + QLatin1Char('%')});
    const ServiceDb::Rows okular = ServiceDb::query(cn, ghS("SELECT Ref FROM Byn_Gec_Tanim_20 WHERE ( [İşlem] = 'Oku' )"));
    const ServiceDb::Rows formuller = ServiceDb::query(
        cn,
        ghS("SELECT Ref, [İşlem], HKod, AfterColUpdate_Tutar FROM Byn_Gec_Tanim_20 WHERE ( [Kurum_Gelir] = ? ) AND ( "
            "[İşlem] LIKE '%Hesapla%' ) AND ( HKod <> '' ) ORDER BY [fld00_sortScreenæ], Ref"),
        {v});
    if (!tutarlar.ok || !okular.ok || !formuller.ok)
        return BeyanDongu::Sonuc::basarisiz(ghS("Geçici vergi satırları okunamadı: ") + tutarlar.error + okular.error +
                                            formuller.error);
    for (const QVariantList &row : tutarlar.rows)
        store.insert(row.at(0).toLongLong(), mdlMainLibrary::gf_dbl_toDouble(row.at(1)));
    // The read lines of both variants, used only to decide whether a partly computed line may keep
    // its amount.
    QSet<long> oku;
    for (const QVariantList &row : okular.rows)
        oku.insert(row.at(0).toLongLong());
    // A firm in its first three periods owes no domestic minimum tax: its lines
    // are 0 before any formula reads them, so the tax takes the regular amount.
    QSet<long> asgari;
    if (yeniMukellef) {
        const ServiceDb::Rows a = ServiceDb::query(cn, ghS("SELECT Ref FROM Byn_Gec_Tanim_20 WHERE ( fld00_yurticiAsgariæ = 1 )"));
        if (!a.ok)
            return BeyanDongu::Sonuc::basarisiz(ghS("Geçici vergi satırları okunamadı: ") + a.error);
        for (const QVariantList &row : a.rows) {
            asgari.insert(row.at(0).toLongLong());
            store.insert(row.at(0).toLongLong(), 0);
        }
    }
    // Looks into the live store, so the sort order matters: a formula that refers to a later line
    // gets the amount loaded at the start, not the new result. A line without a value counts as 0.
    const SatirDeger satir = [&](long ref) { return store.value(ref, 0); };
    const auto okuSatiri = [&](long ref) { return oku.contains(ref); };

    ServiceDb::Transaction tr(cn);
    if (!tr.isActive())
        return BeyanDongu::Sonuc::basarisiz(ghS("Beyanname değerleri yazılamadı: ") + tr.error());
    QString err;
    for (const QVariantList &row : formuller.rows) {
        const long ref = row.at(0).toLongLong();
        const QString islem = ghMetin(row.at(1)).trimmed(), formul = ghMetin(row.at(2));
        const int isaret = row.at(3).toInt();
        // Evaluating such a line would put a new amount over the 0 in the store, and later
        // formulas would then read it.
        if (asgari.contains(ref))
            continue;  // zeroed below with the typed and read lines of the rule
        const MdlQuxorGenel::FormulSonuc f = Gec_Formul_Hesapla(formul, satir, ozel);
        if (!f.ok)
            return BeyanDongu::Sonuc::basarisiz(ghS("Geçici vergi %1. satırın formülü hesaplanamadı: ").arg(ref) + f.error);
        double sonuc = f.value;
        // Example: 100 is stored and the formula gives 90. If it refers only to "Oku" lines, 100
        // stays; if one of its lines is of another sort, 90 is taken. A line whose operation is
        // exactly "Hesapla" always takes the new result.
        const double eski = store.value(ref, 0);
        // A partly computed line keeps what was read or typed while its formula uses read lines only.
        if (eski != 0 && sonuc != eski && islem != QLatin1String("Hesapla") && Gec_Formul_Hesapla_OkuKontrol(formul, okuSatiri))
            sonuc = eski;
        // Here a wrong sign means no amount: with 1, a result of -40 becomes 0, where prGecRead
        // would turn it into 40.
        if ((isaret == -1 && sonuc > 0) || (isaret == 1 && sonuc < 0))
            sonuc = 0;
        sonuc = mdlMainLibrary::gf_dbl_round(sonuc, 2);
        // Comes after the keep rule, so in period 4 these two lines are 0 even when an earlier
        // amount had been kept.
        if (donem == 4 && (ref == 107 || ref == 108))
            sonuc = 0;
        // A result of 0 is stored as NULL through a null double variant, while the map holds a
        // plain 0.
        if (!ServiceDb::exec(cn, ghS("UPDATE Byn_Gec_On_20 SET Tutar = ? WHERE ( Ref = ? ) AND ( [Dönem] = ? )"),
                             {sonuc == 0 ? QVariant(QMetaType::fromType<double>()) : QVariant(sonuc), qlonglong(ref), donem},
                             &err))
            return BeyanDongu::Sonuc::basarisiz(ghS("Geçici vergi %1. satır yazılamadı: ").arg(ref) + err);
        // Later formulas read the rounded amount, so totals agree with the written lines: two
        // results of 10.004 add up to 20.00, not 20.01.
        store.insert(ref, sonuc);
    }
    // Done in the same transaction as the formulas, so the zeroed lines and the results based on
    // them are committed together. These lines get a real 0, not NULL.
    for (const long ref : asgari)
        if (!ServiceDb::exec(cn, ghS("UPDATE Byn_Gec_On_20 SET Tutar = 0 WHERE ( Ref = ? ) AND ( [Dönem] = ? )"),
                             {qlonglong(ref), donem}, &err))
            return BeyanDongu::Sonuc::basarisiz(ghS("Geçici vergi %1. satır yazılamadı: ").arg(ref) + err);
    if (!tr.commit())
        return BeyanDongu::Sonuc::basarisiz(ghS("Geçici vergi hesabı kaydedilemedi."));
    return {};
}

}  // namespace BeyanGecici
