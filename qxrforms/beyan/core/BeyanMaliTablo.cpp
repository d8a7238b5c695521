/*
 * Builds the XML of the detailed balance sheet, the detailed income statement and their notes, in
 * an income-tax and a corporate form. Each statement writer first collects its rows through
 * mtBilancoSatirlari or mtGelirSatirlari and opens elements only afterwards, so a failed
 * computation or read leaves a message and no half-written group. The collectors run the
 * registered computation before they read a table, because they read back the totals it fills.
 * They also decide which of the od, cd and ed values a row carries; the writers merely follow
 * those flags. The registered functions sit in one object shared by the whole process.
 */
#include "qxrforms/beyan/core/BeyanMaliTablo.h"

#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/MdlXML.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/beyan/core/BeyanGeciciOzel.h"
#include "reports/data/MdlQuxorOrtakRapor_Tablo.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <cmath>
#include <tuple>
#include <vector>

namespace BeyanYillik {

namespace {

// A function-local static is built on first use, so a registration made during static
// initialisation already finds it. Its functions start empty, and each caller tests them before
// the call.
MaliTabloKaynak &mtKaynak()
{
    static MaliTabloKaynak k;
    return k;
}

QString mtS(const char *s) { return QString::fromUtf8(s); }

// Null becomes an empty text, and in mtSayi 0, so the row code can trim, compare and round without
// null checks.
QString mtMetin(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
double mtSayi(const QVariant &v) { return v.isNull() ? 0.0 : mdlMainLibrary::gf_dbl_toDouble(v); }

// Trimming the joined text keeps a missing half from leaving a blank: an empty first name and "B"
// give "B", not " B".
QString mtUnvan()
{
    return (BeyanGecici::firmaMetni(mtS("Adı")) + QLatin1Char(' ') + BeyanGecici::firmaMetni(mtS("Soyadı"))).trimmed();
}
QString mtVkn() { return BeyanGecici::rakamlar(BeyanGecici::firmaMetni(mtS("Vergi Sicil No"))); }

// A null or closed connection answers false as well, so callers treat an unopened database like a
// year without a table and skip it instead of reporting an error.
bool mtTabloVar(const QString &tablo)
{
    const qx::DbConnectionPtr c = mdlQuxorDB::puCn_ado(6);
    return c && c->isOpen() && c->tableExists(tablo);
}

// The registered computation, when there is one; a failure is a message.
bool mtGelirHesapla(int yil, int donem, QStringList &mesajlar)
{
    // True means only that nothing failed, not that a table exists. mtGelirSatirlari therefore
    // tests for the table itself before it reads.
    if (!mtKaynak().gelirHesapla || !mtTabloVar(MdlQuxorOrtakRapor::gelirTablosuAdi(yil)))
        return true;
    QString hata;
    if (mtKaynak().gelirHesapla(yil, donem, &hata))
        return true;
    mesajlar << mtS("%1 yılı gelir tablosu hesaplanamadı: ").arg(yil) + hata;
    return false;
}

// Makes no table test of its own: mtBilancoSatirlari has already left when the year's table is
// missing, and passes 0 for a previous year that takes no part.
bool mtBilancoHesapla(int oncekiYil, int yil, int donem, QStringList &mesajlar)
{
    if (!mtKaynak().bilancoHesapla)
        return true;
    QString hata;
    if (mtKaynak().bilancoHesapla(oncekiYil, yil, donem, &hata))
        return true;
    mesajlar << mtS("%1 yılı bilançosu hesaplanamadı: ").arg(yil) + hata;
    return false;
}

// ---------------------------------------------------------------- balance sheet

struct MtBlDeger
{
    // RowStyle "3" marks a detail row and "1" or "2" a heading. The muh codes are hierarchical by
    // prefix, which is how detayVar finds the details of a heading.
    QString muh, style;
    double kolon = 0, enf = 0;
};

// Rows stay in record order and the hash holds only indexes into them, so the vector may grow
// while it is filled. A row without an XMLKod is kept too, because detayVar still has to see it.
struct MtBilanco
{
    std::vector<MtBlDeger> satirlar;
    QHash<QString, int> xml;  // XMLKod -> row
    // A code the table lacks reads 0, the same as a stored 0, so callers need no separate test for
    // a missing row.
    double kolon(const QString &kod) const { return xml.contains(kod) ? satirlar[size_t(xml.value(kod))].kolon : 0.0; }
    double enf(const QString &kod) const { return xml.contains(kod) ? satirlar[size_t(xml.value(kod))].enf : 0.0; }
    // A detail row under the code `muh` whose column (or inflation value) is not 0.
    bool detayVar(const QString &muh, bool enflasyon) const
    {
        // The test is by prefix: heading "10" is matched by details "100" and "102". The values
        // were rounded to two decimals before, so an amount of 0.004 counts as 0 here.
        for (const MtBlDeger &s : satirlar)
            if (s.style == QLatin1String("3") && s.muh.startsWith(muh) && (enflasyon ? s.enf : s.kolon) != 0)
                return true;
        return false;
    }
};

void mtBilancoAl(const qx::RecordSetPtr &rs, const QString &kolon, MtBilanco *out)
{
    // A null record set leaves `out` empty, and every later lookup in it then gives 0.
    if (!rs)
        return;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString kod = mtMetin(rs->value(QStringLiteral("XMLKod"))).trimmed();
        MtBlDeger d;
        d.muh = mtMetin(rs->value(QStringLiteral("MUHKod"))).trimmed();
        d.style = mtMetin(rs->value(QStringLiteral("RowStyle"))).trimmed();
        d.kolon = mdlMainLibrary::gf_dbl_round(mtSayi(rs->value(kolon)), 2);
        d.enf = mdlMainLibrary::gf_dbl_round(mtSayi(rs->value(mtS("fld_00_enflasyonæ"))), 2);
        out->satirlar.push_back(d);
        // The first row with a code wins. A later row with the same code is not found by lookup
        // but still counts in detayVar.
        if (!kod.isEmpty() && !out->xml.contains(kod))
            out->xml.insert(kod, int(out->satirlar.size()) - 1);
    }
}

// One written row of a pass: the values and which of them to write.
struct MtBlSatir
{
    int tip = 1;  // 1 assets, 2 liabilities
    QString kod;
    double od = 0, cd = 0, ed = 0;
    bool yOd = false, yCd = false, yEd = false;
    bool toplam = false;
};

// Both passes of the balance sheet, each followed by its total row.
bool mtBilancoSatirlari(int yil, bool oncekiYil, int donem, bool kurum, QStringList &mesajlar,
                        std::vector<MtBlSatir> *out)
{
    // 0 stands for "no previous year" in the computation, the read and the value choices below. It
    // applies when the previous year was not asked for or has no table.
    const int onceki = oncekiYil && mtTabloVar(MdlQuxorOrtakRapor::bilancoAdi(yil - 1)) ? yil - 1 : 0;
    // A missing table is not a failure: the caller gets true with no rows, and its group is
    // dropped at the end.
    if (!mtTabloVar(MdlQuxorOrtakRapor::bilancoAdi(yil)))
        return true;
    // Has to come before the read below, which would otherwise pick up totals from before the
    // computation.
    if (!mtBilancoHesapla(onceki, yil, donem, mesajlar))
        return false;
    qx::RecordSetPtr rsOnceki, rsCari;
    qx::DbStatus st;
    if (!MdlQuxorOrtakRapor::MUH_Tablo_BilancoRS(rsOnceki, rsCari, onceki, yil, QString(), &st)) {
        mesajlar << mtS("Bilanço değerleri okunamadı: ") + st.message;
        return false;
    }
    // The amount column is named after the period, such as "Dönem 4" for period 4, and both years
    // are read from the same period's column.
    const QString kolon = mtS("Dönem %1").arg(donem);
    MtBilanco o, c;
    mtBilancoAl(rsOnceki, kolon, &o);
    mtBilancoAl(rsCari, kolon, &c);
    // Only period 4 of 2023 carries inflation values. Everywhere else `ed` stays 0 and its flag
    // false.
    const bool enfVar = yil == 2023 && donem == 4;
    // The template, not the values table, fixes which codes are written and in what order. The
    // sort by MUHKod matters beyond looks, since some rows take over the decision of the row
    // before them.
    const ServiceDb::Rows sablon = ServiceDb::query(
        mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT MUHKod, XMLKod, RowStyle, AP FROM MUH_Bilanco_Sablon ORDER BY MUHKod"));
    if (!sablon.ok) {
        mesajlar << mtS("Bilanço şablonu okunamadı: ") + sablon.error;
        return false;
    }
    // Each pass skips its total code in the loop and appends it afterwards, so the total comes
    // last wherever the template sorts it.
    for (const auto &[ap, toplamKod, tip] : {std::tuple{QStringLiteral("A"), QStringLiteral("1122"), 1},
                                            std::tuple{QStringLiteral("P"), QStringLiteral("3111"), 2}}) {
        // Kept outside the row loop so a row can inherit them, yet inside the pass so that no
        // decision of the assets reaches the liabilities.
        bool yOd = false, yCd = false, yEd = false;
        for (const QVariantList &row : sablon.rows) {
            const QString muh = mtMetin(row.value(0)).trimmed(), kod = mtMetin(row.value(1)).trimmed();
            const QString style = mtMetin(row.value(2)).trimmed();
            // Skipped rows leave here before the flags are touched, so they cannot change what the
            // next row inherits.
            if (mtMetin(row.value(3)).trimmed() != ap || kod == toplamKod || kod.isEmpty())
                continue;
            MtBlSatir s;
            s.tip = tip;
            s.kod = kod;
            s.od = onceki ? o.kolon(kod) : 0.0;
            s.cd = c.kolon(kod);
            s.ed = enfVar ? c.enf(kod) : 0.0;
            // A heading is judged by its details, not by its own sum: details of 150.00 and
            // -150.00 give a heading of 0.00 that is still written. Its sign is kept. The
            // inflation value is stricter and must itself differ from 0.
            if (style == QLatin1String("1") || style == QLatin1String("2")) {
                yOd = o.detayVar(muh, false);
                yCd = c.detayVar(muh, false);
                yEd = enfVar && c.detayVar(muh, true) && s.ed != 0;
            } else if (style == QLatin1String("3")) {
                // Details go out without their sign, -250.00 as 250.00, so the tests for above 0
                // below mean "not 0".
                s.od = std::fabs(s.od);
                s.cd = std::fabs(s.cd);
                s.ed = std::fabs(s.ed);
                yOd = s.od > 0;
                yCd = s.cd > 0;
                yEd = enfVar && s.ed > 0;
            }
            // Any other style keeps the decisions of the row before it.
            s.yOd = yOd;
            s.yCd = yCd;
            s.yEd = yEd;
            if (s.yOd || s.yCd || s.yEd)
                out->push_back(s);
        }
        MtBlSatir t;
        t.tip = tip;
        t.kod = toplamKod;
        t.toplam = true;
        // The total is taken from the table as computed, not summed from the rows collected above,
        // which have lost their signs.
        t.od = onceki ? o.kolon(toplamKod) : 0.0;
        t.cd = c.kolon(toplamKod);
        t.ed = enfVar ? c.enf(toplamKod) : 0.0;
        t.yOd = onceki && t.od != 0;
        // With 500.00 last year and 0 now, the income-tax form writes both od and cd = 0, while
        // the corporate form writes od alone.
        t.yCd = kurum ? t.cd != 0 : true;
        t.yEd = enfVar && t.ed != 0;
        // A total that is 0 in all three values adds no row, even in the income-tax form, where
        // the flag for cd is set regardless.
        if (t.od != 0 || t.cd != 0 || t.ed != 0)
            out->push_back(t);
    }
    return true;
}

// The previous, current and inflation values a row writes.
void mtDegerler(double od, bool yOd, double cd, bool yCd, double ed = 0, bool yEd = false)
{
    // A value whose flag is false leaves its element out altogether, which differs from writing 0.
    // The elements follow in the order od, cd, ed.
    if (yOd)
        MdlXML::XML_Set(QStringLiteral("od"), od);
    if (yCd)
        MdlXML::XML_Set(QStringLiteral("cd"), cd);
    if (yEd)
        MdlXML::XML_Set(QStringLiteral("ed"), ed);
}
void mtDegerler(const MtBlSatir &s) { mtDegerler(s.od, s.yOd, s.cd, s.yCd, s.ed, s.yEd); }

// The note rows of a period and statement with a value, in their order.
ServiceDb::Rows mtNotlar(int donem, int gb, const QString &ek = QString())
{
    // `ek` becomes part of the SQL text and is not bound, so it has to be fixed text from the
    // code. RowID after SıraNo keeps rows with equal order numbers in a stable order.
    return ServiceDb::query(mdlQuxorDB::puCn_ado(1),
                            mtS("SELECT Kodu, Tipi, [Values] FROM MUH_Dipnot WHERE ( [Dönem] = ? ) AND ( GB = ? ) AND "
                                "( [Values] IS NOT NULL ) AND ( [Values] <> '' )%1 ORDER BY [SıraNo], RowID")
                                .arg(ek),
                            {donem, gb});
}

// Tells whether a text can serve as an element name here: "dipnot1" passes, "1dipnot" and "dip
// not" do not. Callers trim first.
bool mtKodAdi(const QString &s)
{
    static const QRegularExpression ad(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return ad.match(s).hasMatch();
}

// A "|"-separated column of a table note, as text or as an amount.
QString mtKolon(const QStringList &k, int i) { return i < k.size() ? k.at(i).trimmed() : QString(); }
// A decimal comma is turned into a point before the conversion, so "12,50" is read as 12.5.
double mtKolonTutar(const QStringList &k, int i)
{
    return mdlMainLibrary::gf_dbl_toDouble(mtKolon(k, i).replace(QLatin1Char(','), QLatin1Char('.')));
}

// The leaves of a balance-sheet note's row after "unvani": the note's code,
// its value, or a "|"-separated column of a table note as text or amount.
constexpr int kMtNotKodu = -1, kMtNotDegeri = -2;
// `kolon` is a zero-based column, or one of the two negative constants, which cannot collide with
// an index. `tutar` matters only for real columns.
struct MtNotYaprak
{
    const char *ad;
    int kolon;
    bool tutar;
};
// The list order is the order of the written elements. For "dipnot4" the value "A|25|1000" gives
// adi "A", payOrani 25 and payTutari 1000.
const QHash<QString, QList<MtNotYaprak>> kMtNotYapraklari = {
    {QStringLiteral("dipnot1"), {{"aciklama", kMtNotKodu, false}, {"deger", kMtNotDegeri, false}}},
    {QStringLiteral("dipnot2"),
     {{"aciklama", kMtNotKodu, false}, {"dovizCinsi", 0, false}, {"miktar", 1, false}, {"tlKuru", 2, false},
      {"toplamTutar", 3, false}}},
    {QStringLiteral("dipnot3"),
     {{"turu", 0, false}, {"tertibi", 1, false}, {"adedi", 2, true}, {"usleri", 3, false}, {"toplamTutar", 4, true}}},
    {QStringLiteral("dipnot4"), {{"adi", 0, false}, {"payOrani", 1, true}, {"payTutari", 2, true}}},
    {QStringLiteral("dipnot5"), {{"adi", 0, false}, {"payOrani", 1, true}, {"toplamSermayesi", 2, true}, {"sonDonemKari", 3, true}}},
};

// ---------------------------------------------------------------- income statement

struct MtGtSatir
{
    // `muh` pairs the row with last year's value; `kod` is what the XML carries.
    QString kod, muh;
    double od = 0, cd = 0;
    bool yOd = false, yCd = false;
};

// Last year's amounts are gathered first by MUHKod, then this year's table is walked in its own
// order and each row looks up its partner. An account found only in last year's table is therefore
// not written.
bool mtGelirSatirlari(int yil, QStringList &mesajlar, std::vector<MtGtSatir> *out)
{
    const int onceki = yil - 1;
    QHash<QString, double> oncekiDeger;
    bool oncekiVar = false;
    if (mtTabloVar(MdlQuxorOrtakRapor::gelirTablosuAdi(onceki))) {
        // Last year is computed at period 4 too, since its full-year column is the one compared. A
        // failure here gives up the whole statement, not just the comparison.
        if (!mtGelirHesapla(onceki, 4, mesajlar))
            return false;
        qx::DbStatus st;
        const qx::RecordSetPtr rs = MdlQuxorOrtakRapor::MUH_Tablo_GelirRS(onceki, QString(), &st);
        if (!rs) {
            mesajlar << mtS("%1 yılı gelir tablosu okunamadı: ").arg(onceki) + st.message;
            return false;
        }
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const double v = mtSayi(rs->value(mtS("Dönem 4")));
            const QString muh = mtMetin(rs->value(QStringLiteral("MUHKod"))).trimmed();
            // The first row of a repeated MUHKod supplies the comparison value.
            if (!oncekiDeger.contains(muh))
                oncekiDeger.insert(muh, mdlMainLibrary::gf_dbl_round(v, 2));
            if (v != 0)
                oncekiVar = true;
        }
    }
    // Without this year's table there are no rows at all; last year's values are not written
    // alone.
    if (!mtTabloVar(MdlQuxorOrtakRapor::gelirTablosuAdi(yil)))
        return true;
    if (!mtGelirHesapla(yil, 4, mesajlar))
        return false;
    qx::DbStatus st;
    const qx::RecordSetPtr rs = MdlQuxorOrtakRapor::MUH_Tablo_GelirRS(yil, QString(), &st);
    if (!rs) {
        mesajlar << mtS("%1 yılı gelir tablosu okunamadı: ").arg(yil) + st.message;
        return false;
    }
    // Rows with these account codes keep their sign and share the running flags below. All other
    // rows are written as absolute amounts.
    static const QSet<QString> ara = {QStringLiteral("6299"), QStringLiteral("6399"), QStringLiteral("6699"),
                                      QStringLiteral("690"), QStringLiteral("692")};
    // Once one of these rows has a value, the later ones are written even at 0: amounts of 0,
    // 500.00 and 0 skip the first row and write the other two. Each year's column has its own
    // flag.
    bool araOd = false, araCd = false;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        MtGtSatir s;
        s.kod = mtMetin(rs->value(QStringLiteral("XMLKod"))).trimmed();
        s.muh = mtMetin(rs->value(QStringLiteral("MUHKod"))).trimmed();
        if (s.kod.isEmpty())
            continue;
        // An account that last year's table did not hold compares with 0.
        s.od = oncekiVar ? oncekiDeger.value(s.muh, 0.0) : 0.0;
        s.cd = mdlMainLibrary::gf_dbl_round(mtSayi(rs->value(mtS("Dönem 4"))), 2);
        if (ara.contains(s.muh)) {
            araOd = araOd || s.od != 0;
            araCd = araCd || s.cd != 0;
            s.yOd = araOd;
            s.yCd = araCd;
        } else {
            // An amount of -300.25 is written as 300.25; only a 0 is left out.
            s.od = std::fabs(s.od);
            s.cd = std::fabs(s.cd);
            s.yOd = s.od > 0;
            s.yCd = s.cd > 0;
        }
        if (s.yOd || s.yCd)
            out->push_back(s);
    }
    return true;
}


// One "satir"/"deger" element per line of a note text; dropped without lines.
void mtNotMetni(const char *grup, const char *satir, const QString &metin)
{
    const QStringList satirlar = maliTabloNotSatirlari(metin);
    MdlXML::XML_Begin(mtS(grup));
    for (const QString &l : satirlar) {
        MdlXML::XML_Begin(mtS(satir));
        // The line goes out untrimmed, so leading blanks that align a note's columns survive.
        MdlXML::XML_Set(QStringLiteral("deger"), l);
        MdlXML::XML_End();
    }
    MdlXML::XML_End(satirlar.isEmpty());
}

}  // namespace

// Replaces all four functions together: one left empty in `k` is cleared, not kept from an earlier
// registration.
void maliTabloKaynagiKaydet(MaliTabloKaynak k) { mtKaynak() = std::move(k); }
// Back to empty functions: the computations then report success without doing anything, and the
// note texts are empty.
void maliTabloKaynagiSil() { mtKaynak() = MaliTabloKaynak{}; }
// The reference stays valid for the life of the process, but what it shows changes with the next
// registration.
const MaliTabloKaynak &maliTabloKaynagi() { return mtKaynak(); }

bool maliTabloGelirHesapla(int yil, int donem, QStringList &mesajlar) { return mtGelirHesapla(yil, donem, mesajlar); }

bool maliTabloVar(const QString &tablo) { return mtTabloVar(tablo); }

QStringList maliTabloNotSatirlari(const QString &metin)
{
    // Only CR LF separates lines; a lone LF stays inside its line. The text "a", a line of blanks
    // and " b" yields "a" and " b", with the leading blank kept.
    QStringList out;
    for (const QString &l : metin.split(QStringLiteral("\r\n")))
        if (!l.trimmed().isEmpty())
            out << l;
    return out;
}

void Yil_XML_Gelir_Bilanco(int yil, bool oncekiYil, int donem, QStringList &mesajlar, bool vkn)
{
    QX_TRACE("FrmQxrBeyan", "Yil_XML_Gelir_Bilanco");
    std::vector<MtBlSatir> satirlar;
    // The false argument selects the income-tax rule for the total row. On failure the notes are
    // skipped along with the rows.
    if (!mtBilancoSatirlari(yil, oncekiYil, donem, false, mesajlar, &satirlar))
        return;
    const QString unvan = mtUnvan(), no = mtVkn();
    MdlXML::XML_Begin(QStringLiteral("ayrintiliBilanco"));
    for (const MtBlSatir &s : satirlar) {
        MdlXML::XML_Begin(QStringLiteral("ABsatiri"));
        MdlXML::XML_Set(QStringLiteral("unvani"), unvan);
        if (vkn)
            MdlXML::XML_Set(QStringLiteral("vkn"), no);
        MdlXML::XML_Set(QStringLiteral("tip"), QString::number(s.tip));
        MdlXML::XML_Set(QStringLiteral("kod"), s.kod);
        mtDegerler(s);
        MdlXML::XML_End();
    }
    MdlXML::XML_End(satirlar.empty());
    // The notes stand beside the group, not inside it, and follow even when no row was written.
    prXmlBilancoGelirDipNot(donem);
}

void Yil_XML_Kurum_Bilanco(int yil, bool oncekiYil, int donem, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Yil_XML_Kurum_Bilanco");
    std::vector<MtBlSatir> satirlar;
    if (!mtBilancoSatirlari(yil, oncekiYil, donem, true, mesajlar, &satirlar))
        return;
    // The collected rows hold both sides, so each round picks its own by `tip` and builds its row
    // name from the group, "tdhpAktif" giving "tdhpAktifSatiri".
    for (int tip : {1, 2}) {
        const QString grup = tip == 1 ? QStringLiteral("tdhpAktif") : QStringLiteral("tdhpPasif");
        MdlXML::XML_Begin(grup);
        int n = 0;
        for (const MtBlSatir &s : satirlar) {
            if (s.tip != tip)
                continue;
            MdlXML::XML_Begin(grup + QStringLiteral("Satiri"));
            MdlXML::XML_Set(QStringLiteral("kod"), s.kod);
            mtDegerler(s);
            MdlXML::XML_End();
            ++n;
        }
        // Counted per side, because the shared vector may hold rows of the other side only.
        MdlXML::XML_End(n == 0);
        // The asset notes have to land between the two groups, hence the call inside the loop.
        // Without a registered function the text is empty and the note group is dropped.
        if (tip == 1)
            mtNotMetni("tdhpAktifDipnot", "tdhpAktifDipnotSatiri",
                       maliTabloKaynagi().bilancoDipNot ? maliTabloKaynagi().bilancoDipNot(donem, QStringLiteral("|"), QStringLiteral("-"))
                                                        : QString());
    }
}

void prXmlBilancoGelirDipNot(int donem)
{
    QX_TRACE("FrmQxrBeyan", "prXmlBilancoGelirDipNot");
    const ServiceDb::Rows r = mtNotlar(donem, 2);
    if (!r.ok)
        return;
    // The kinds in their order, each with its rows in theirs.
    QMap<QString, QList<int>> turler;
    // The map sorts the kinds by name, "dipnot1" before "dipnot2", while the index lists keep the
    // query's order within a kind. A kind that cannot be an element name is passed over, since it
    // becomes one below.
    for (int i = 0; i < r.rows.size(); ++i) {
        const QString tipi = mtMetin(r.rows.at(i).value(1)).trimmed();
        if (mtKodAdi(tipi))
            turler[tipi] << i;
    }
    const QString unvan = mtUnvan();
    for (auto it = turler.cbegin(); it != turler.cend(); ++it) {
        const QString &tur = it.key();
        MdlXML::XML_Begin(tur);
        for (int i : it.value()) {
            const QVariantList &row = r.rows.at(i);
            const QString kodu = mtMetin(row.value(0)).trimmed(), deger = mtMetin(row.value(2)).trimmed();
            const QStringList k = deger.split(QLatin1Char('|'));
            MdlXML::XML_Begin(tur + QStringLiteral("Satiri"));
            const auto yaprak = kMtNotYapraklari.constFind(tur);
            // A kind without an entry in the table still gets its row element, but with no leaves
            // in it.
            if (yaprak != kMtNotYapraklari.cend()) {
                MdlXML::XML_Set(QStringLiteral("unvani"), unvan);
                for (const MtNotYaprak &y : *yaprak) {
                    const QString ad = QString::fromLatin1(y.ad);
                    if (y.kolon == kMtNotKodu)
                        MdlXML::XML_Set(ad, kodu);
                    else if (y.kolon == kMtNotDegeri)
                        MdlXML::XML_Set(ad, deger);
                    else if (y.tutar)
                        MdlXML::XML_Set(ad, mtKolonTutar(k, y.kolon));
                    else
                        MdlXML::XML_Set(ad, mtKolon(k, y.kolon));
                }
            }
            MdlXML::XML_End();
        }
        // No emptiness test is needed: a kind enters the map only together with its first row.
        MdlXML::XML_End();
    }
}

void Yil_XML_Gelir_GelirTablosu(int yil, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Yil_XML_Gelir_GelirTablosu");
    std::vector<MtGtSatir> satirlar;
    // Always works on period 4, which mtGelirSatirlari fixes for both years.
    if (!mtGelirSatirlari(yil, mesajlar, &satirlar))
        return;
    const QString unvan = mtUnvan();
    MdlXML::XML_Begin(QStringLiteral("ayrintiliGelirTablosu"));
    for (const MtGtSatir &s : satirlar) {
        MdlXML::XML_Begin(QStringLiteral("AGTsatiri"));
        MdlXML::XML_Set(QStringLiteral("unvani"), unvan);
        MdlXML::XML_Set(QStringLiteral("kod"), s.kod);
        mtDegerler(s.od, s.yOd, s.cd, s.yCd);
        MdlXML::XML_End();
    }
    MdlXML::XML_End(satirlar.empty());
}

void Yil_XML_Kurum_GelirTablosu(int yil, QStringList &mesajlar)
{
    QX_TRACE("FrmQxrBeyan", "Yil_XML_Kurum_GelirTablosu");
    std::vector<MtGtSatir> satirlar;
    if (!mtGelirSatirlari(yil, mesajlar, &satirlar))
        return;
    MdlXML::XML_Begin(QStringLiteral("tdhpGelirTablosu"));
    for (const MtGtSatir &s : satirlar) {
        MdlXML::XML_Begin(QStringLiteral("tdhpGelirTablosuSatiri"));
        MdlXML::XML_Set(QStringLiteral("kod"), s.kod);
        mtDegerler(s.od, s.yOd, s.cd, s.yCd);
        MdlXML::XML_End();
    }
    MdlXML::XML_End(satirlar.empty());
    // The notes follow the closed statement group and are written even when that group was
    // dropped.
    mtNotMetni("tdhpGelirTablosuDipnot", "tdhpGelirTablosuDipnotSatiri",
               maliTabloKaynagi().gelirDipNot ? maliTabloKaynagi().gelirDipNot(4, 94) : QString());
}

void Yil_XML_MUH_Gelir_Ekler_GTdipNot()
{
    QX_TRACE("FrmQxrBeyan", "Yil_XML_MUH_Gelir_Ekler_GTdipNot");
    // The null test is needed: in SQL, comparing a null Kodu with '7021' is neither true nor
    // false, so the row would otherwise be lost.
    const ServiceDb::Rows r = mtNotlar(4, 1, QStringLiteral(" AND ( Kodu IS NULL OR Kodu <> '7021' )"));
    const QString unvan = mtUnvan();
    MdlXML::XML_Begin(QStringLiteral("AGTDipnot"));
    int n = 0;
    for (const QVariantList &row : r.rows) {
        // The query drops only null and empty values; one made of blanks arrives here. Skipping it
        // before the count lets a group of such rows be dropped.
        if (mtMetin(row.value(2)).trimmed().isEmpty())
            continue;
        MdlXML::XML_Begin(QStringLiteral("AGTDipnotSatiri"));
        MdlXML::XML_Set(QStringLiteral("unvani"), unvan);
        MdlXML::XML_Set(QStringLiteral("aciklama"), mtMetin(row.value(0)).trimmed());
        MdlXML::XML_Set(QStringLiteral("deger"), mtMetin(row.value(2)).trimmed());
        MdlXML::XML_End();
        ++n;
    }
    MdlXML::XML_End(n == 0);
}

}  // namespace BeyanYillik
