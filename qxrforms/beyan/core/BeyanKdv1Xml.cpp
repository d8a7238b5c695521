/*
 * Turns one period's stored VAT lines, together with the two packed pages, into the XML text of
 * the declaration. The lines are read once into memory, and a chain of block writers then picks
 * them by tag or by line number and appends to one XML writer shared by the whole program, so the
 * order of the calls is the order of the document. Faults found on the way are collected as
 * messages, and a single message is enough to make the result empty. The same page readers and
 * column list also serve the export side, which copies the pages into a temporary database and
 * builds the parameters its queries are filled with.
 */
#include "qxrforms/beyan/core/BeyanKdv1Xml.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/CsvTable.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/formats/MdlXML.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_DeclarationXml.h"
#include "common/services/MdlQuxorGenel_Formatters.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QMap>

namespace BeyanKdv1 {

namespace {

QString bkx(const char *s) { return QString::fromUtf8(s); }

// One line of Byn_Kdv as the constructor of Kdv1XmlYazici reads it. The amounts start at 0 and the
// texts empty, so a default object stands for a line the period does not have.
struct BkxSatir {
    int id = 0;
    // `level` holds the tags that say which tables a line belongs to, such as "<Tablo02/>", and
    // one line may carry several. `tevk` is the withholding fraction as text and is written
    // unchanged.
    QString kod, level, tevk;
    double matrah = 0, oran = 0, vergi = 0, yuk = 0;
};

// The period's lines in their order, and by line number.
struct BkxSatirlar {
    QList<BkxSatir> sirali;
    // Filled beside `sirali` from the same rows; should a number occur twice in the period, the
    // last row wins here while the list keeps both.
    QHash<int, BkxSatir> byId;
    // Lines whose tags include `tag`, still in the stored order. The search text includes the
    // brackets and the slash, so "Tablo1" would not match a line tagged "<Tablo11/>".
    QList<BkxSatir> etiketli(const char *tag) const
    {
        QList<BkxSatir> out;
        const QString t = QLatin1Char('<') + QLatin1String(tag) + QStringLiteral("/>");
        for (const BkxSatir &s : sirali)
            if (s.level.contains(t))
                out << s;
        return out;
    }
    // A line the period does not have reads 0, so the writers can test and write amounts without
    // first asking whether the line exists.
    double vergi(int id) const { return byId.value(id).vergi; }
};

// The tests for "above 0" use this same rounding as the written amounts: a sum of 0.004 counts as
// 0 and leaves its element out, instead of writing 0.00.
double bkxR(double x) { return mdlMainLibrary::gf_dbl_round(x, 2); }
// Fifteen significant digits without trailing zeros: 20.0 gives "20" and 0.1 + 0.2 gives "0.3".
// The decimal mark is a point whatever the user's locale.
QString bkxOran(double x) { return QString::number(x, 'g', 15); }

void bkxTutar(const char *name, double x) { MdlXML::XML_Set(QLatin1String(name), bkxR(x)); }

// Gives the date as ddMMyyyy, or "" when it cannot be read, which callers take as a missing date.
// A positive whole number is a day count from 30.12.1899: 45366 becomes 15.03.2024 and is written
// "15032024". Text with a point or a dash skips that branch and is tried against the four formats,
// the first match winning.
QString bkxTarih(const QVariant &v)
{
    QDate d;
    if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
    else if (v.canConvert<qint64>() && !v.toString().contains(QLatin1Char('.')) && !v.toString().contains(QLatin1Char('-')) &&
             v.toString().toLongLong() > 0)
        d = QDate(1899, 12, 30).addDays(v.toLongLong());
    else
        for (const char *f : {"dd.MM.yyyy", "yyyy-MM-dd", "d.M.yyyy", "dd/MM/yyyy"})
            if (!d.isValid())
                d = QDate::fromString(v.toString().trimmed(), QLatin1String(f));
    return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QString();
}

// Keeps digits only, so a tax number typed as "123 456-789" becomes "123456789"; text without
// digits gives "", which later leaves the element out.
QString bkxRakam(const QString &s)
{
    QString out;
    for (const QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// List blocks: opened, one child per row, dropped whole when none was written.
template <typename F>
int bkxListe(const char *name, const QList<BkxSatir> &rows, F &&write)
{
    MdlXML::XML_Begin(QLatin1String(name));
    int n = 0;
    // `write` must close every element it opens and return true only when it has written the row,
    // because this count alone decides whether the list stays.
    for (const BkxSatir &s : rows)
        n += write(s) ? 1 : 0;
    MdlXML::XML_End(n == 0);
    return n;
}

void bkxOzelMatrah(const QString &csv)
{
    // A blank page gives a table of no rows, and then not even the empty list element is opened.
    const qx::formats::CsvTable t = sayfaTablosu(csv);
    if (t.rowCount() == 0)
        return;
    MdlXML::XML_Begin(QStringLiteral("ozelMatrahSekliTespitEdilenler"));
    for (int r = 0; r < t.rowCount(); ++r) {
        const auto d = [&](const char *c) { return sayfaTutari(t.cell(r, bkx(c))); };
        const QString tur = t.cell(r, bkx("fld_str_islemTuruæ")).trimmed();
        MdlXML::XML_Begin(QStringLiteral("ozelMatrahSekliTespitEdilen"));
        // This kind declares no computed VAT, so only the kind and the amount outside the special
        // base are written. Any other text, an empty one included, takes the branch with all
        // amounts.
        if (tur == QLatin1String("KDV_HESAPLAMAKSIZIN")) {
            MdlXML::XML_Set(QStringLiteral("ozelMatrahSekliTespitBildirimTuru"), tur);
        } else {
            MdlXML::XML_Set(QStringLiteral("ozelMatrahSekliTespitBildirimTuru"), QStringLiteral("KDV_HESAPLAYARAK"));
            // The first five characters of the kind are a prefix that does not go into the XML; a
            // text of five characters or fewer gives "".
            MdlXML::XML_Set(QStringLiteral("ozelMatrahSekliTespitIslemTuru"), tur.mid(5));
            bkxTutar("islemBedeli", d("fld_dbl_islemBedeliæ"));
            bkxTutar("islemBedDusulecekTutar", d("fld_dbl_matrahDusulecekTutaræ"));
            bkxTutar("matrah", d("fld_dbl_matrahæ"));
            MdlXML::XML_Set(QStringLiteral("kdvOran"), bkxOran(d("fld_dbl_kdvOranæ")).remove(QLatin1Char('.')));
            bkxTutar("vergi", d("fld_dbl_vergiæ"));
        }
        bkxTutar("ozelMatrahaDahilOlmayan", d("fld_dbl_ozelMatrahaDahilOlmayanæ"));
        MdlXML::XML_End();
    }
    MdlXML::XML_End();
}

// The attachments; a partial-withholding row that fails a check stops the
// list and names the fault.
void bkxEkler(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, const XmlGirdi &g, QStringList &mesajlar)
{
    MdlXML::XML_Begin(QStringLiteral("ekler"));
    // Counts the attachment blocks that were kept; at 0 the closing call drops the whole "ekler"
    // element.
    int bloklar = 0;
    // The rows are read by position below, from value(0) for the first column to value(11) for
    // fld_str_belgeTuræ, so a change to the column list must be carried into every index.
    const ServiceDb::Rows tvk = ServiceDb::query(
        yil, bkx("SELECT [TC Kimlik No], [Vergi Kimlik No], [Ünvanı], Tarih, [Sıra No], [Cinsi (İşlem Türü)], Tutar, "
                 "[Kdv Oranı], Kdv, [Tvk Kesir], [Tvk Tutar], fld_str_belgeTuræ FROM Byn_Kdv1_KsmTvk WHERE ( [Dönem] = ? ) "
                 "ORDER BY RowID"),
        {g.donem});
    if (!tvk.rows.isEmpty()) {
        // Operation kinds are stored in the rows as the RowId of BYN_Tevkifat, while the XML needs
        // the code; this maps one to the other from the shared database.
        QHash<int, QString> kodlar;
        for (const QVariantList &r : ServiceDb::query(ortak, QStringLiteral("SELECT RowId, Kod FROM BYN_Tevkifat")).rows)
            kodlar.insert(r.value(0).toInt(), r.value(1).toString().trimmed());
        MdlXML::XML_Begin(QStringLiteral("kismiTevkifatUygulananlarEk"));
        bool hata = false;
        for (const QVariantList &r : tvk.rows) {
            // The size before this row's checks. Growth beyond it means this row failed, whatever
            // messages were in the list already, and all the checks run first so that one pass
            // reports every fault of the row.
            const int once = int(mesajlar.size());
            const int cins = r.value(5).toInt();
            const QString kod = kodlar.value(cins);
            if (cins == 0 || kod.isEmpty())
                mesajlar << bkx("Kısmi tevkifat 'işlem türü' seçilmeli!");
            QString tc = bkxRakam(r.value(0).toString()), vk = bkxRakam(r.value(1).toString());
            // The check is given copies, so the numbers written further down are the digits taken
            // from the row, whatever the check does to its arguments.
            QString tcK = tc, vkK = vk;
            if (MdlQuxorGenel::Checked_VrgNo_TCKNo(vkK, tcK) != 0)
                mesajlar << bkx("Kısmi tevkifat TC veya Vergi Kimlik Numarası Hatalı.");
            const QString unvan = r.value(2).toString().trimmed().left(30);
            if (unvan.isEmpty())
                mesajlar << bkx("Kısmi tevkifat 'ünvan' uzunluğu 1 ile 30 arasında olmalı!");
            const QString sira = r.value(4).toString().trimmed().left(30);
            if (sira.isEmpty())
                mesajlar << bkx("Kısmi tevkifat 'Sıra No' uzunluğu 1 ile 30 arasında olmalı!");
            const QString belge = r.value(11).toString().trimmed();
            const QString tarih = r.value(3).isNull() ? QString() : bkxTarih(r.value(3));
            if (tarih.isEmpty())
                mesajlar << bkx("Kısmi tevkifat Tarih mutlaka girilmeli!");
            // Stops before the row's element is opened, so no child is left open when the list is
            // closed after the loop.
            if (mesajlar.size() > once) {
                hata = true;
                break;
            }
            MdlXML::XML_Begin(QStringLiteral("kismiTevkifatUygulananEk"));
            if (!tc.isEmpty())
                MdlXML::XML_Set(QStringLiteral("tckn"), tc);
            if (!vk.isEmpty())
                MdlXML::XML_Set(QStringLiteral("vkn"), vk);
            MdlXML::XML_Set(QStringLiteral("unvan"), unvan);
            // The invoice kind is the last character of the document kind; an empty document kind
            // gives an empty element.
            MdlXML::XML_Set(QStringLiteral("faturaTuru"), belge.right(1));
            MdlXML::XML_Set(QStringLiteral("faturaBelgeTarihi"), tarih);
            MdlXML::XML_Set(QStringLiteral("seriSiraNo"), sira);
            MdlXML::XML_Set(QStringLiteral("kismiTevkifatUygulananIslemTuru"), kod);
            bkxTutar("matrah", r.value(6).toDouble());
            MdlXML::XML_Set(QStringLiteral("oran"), bkxOran(r.value(7).toDouble()));
            bkxTutar("hesaplananKDV", r.value(8).toDouble());
            MdlXML::XML_Set(QStringLiteral("tevkifatOrani"), r.value(9).toString().trimmed());
            bkxTutar("vergi", r.value(10).toDouble());
            MdlXML::XML_End();
        }
        // After a fault the list is dropped together with the good rows already written to it, and
        // it does not count as a block.
        MdlXML::XML_End(hata);
        bloklar += hata ? 0 : 1;
    }
    const qx::formats::CsvTable p109 = sayfaTablosu(g.kdv109Csv);
    if (p109.rowCount() > 0) {
        MdlXML::XML_Begin(QStringLiteral("kdv109sorumluSifatiylaOdenenBildirimler"));
        for (int r = 0; r < p109.rowCount(); ++r) {
            MdlXML::XML_Begin(QStringLiteral("kdv109sorumluSifatiylaOdenenBildirim"));
            for (const auto &[kolon, eleman] : kdv109Elemanlari()) {
                // An empty cell writes no element at all, so a row holds just the fields that were
                // filled in.
                const QString v = p109.cell(r, kolon).trimmed();
                if (v.isEmpty())
                    continue;
                // The column decides the conversion: the amount is parsed and rounded, the date is
                // brought to ddMMyyyy, and the remaining columns go out as typed.
                if (kolon == bkx("fld_dbl_tutaræ"))
                    MdlXML::XML_Set(eleman, bkxR(sayfaTutari(v)));
                else if (kolon == bkx("fld_dat_odemeMahsupDilekceTarihiæ"))
                    MdlXML::XML_Set(eleman, bkxTarih(v));
                else
                    MdlXML::XML_Set(eleman, v);
            }
            MdlXML::XML_End();
        }
        MdlXML::XML_End();
        ++bloklar;
    }
    MdlXML::XML_End(bloklar == 0);
}

}  // namespace

// Puts both pages and the withholding codes into a new temporary database and returns its name in
// the form used inside queries, or "" when the database or one of its tables could not be made.
QString kdv1GeciciDb(const QString &ozelMatrahCsv, const QString &kdv109Csv, QString *path)
{
    QString p;
    qx::DbConnectionPtr tmp = mdlDatabaseAdo::DBTempCreate(p);
    // Set before the tables are filled, so the caller learns the file's path even when a table
    // fails and the returned name is "".
    if (path)
        *path = tmp ? p : QString();
    if (!tmp)
        return QString();
    const auto tablo = [&](QString csv, const QStringList &kolonlar, const char *table) {
        // A blank page is replaced by its header line alone, so the table still exists with all
        // its columns and queries over it find no rows instead of failing.
        if (csv.trimmed().isEmpty())
            csv = kolonlar.join(QLatin1Char(';'));
        return mdlDatabaseAdo::DBTableFromCsv(csv, tmp, bkx(table));
    };
    const QStringList ozelKolonlar = {bkx("fld_str_islemTuruæ"),    bkx("fld_dbl_islemBedeliæ"), bkx("fld_dbl_matrahDusulecekTutaræ"),
                                      bkx("fld_dbl_matrahæ"),       bkx("fld_dbl_kdvOranæ"),     bkx("fld_dbl_vergiæ"),
                                      bkx("fld_dbl_ozelMatrahaDahilOlmayanæ")};
    // The column names come from the list that also drives the XML, so a column added there
    // appears in the empty table too.
    QStringList k109;
    for (const auto &e : kdv109Elemanlari())
        k109 << e.first;
    // The withholding kinds travel with the pages: the attachment names a kind by its code.
    QString turler = bkx("fld_int_turæ;fld_str_kodæ");
    // One line per kind, for example "7;601" for RowId 7 with code 601. Semicolons and quotes are
    // taken out of the code because they would split or quote the CSV field.
    for (const QVariantList &r : ServiceDb::query(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT RowId, Kod FROM BYN_Tevkifat ORDER BY RowId")).rows)
        turler += QStringLiteral("\r\n") + QString::number(r.value(0).toInt()) + QLatin1Char(';') +
                  r.value(1).toString().remove(QLatin1Char(';')).remove(QLatin1Char('"')).trimmed();
    // The tables are made in turn and the first failure skips the rest; the connection is closed
    // below in either case.
    const bool ok = tablo(ozelMatrahCsv, ozelKolonlar, "tbl_ozelMatrahæ") && tablo(kdv109Csv, k109, "tbl_kdv109æ") &&
                    tablo(turler, {}, "tbl_tevkifatæ");
    tmp->close();
    return ok ? mdlQuxorDB::puDbnameInQuery_str(p) : QString();
}

QString ayAdi(int ay)
{
    return mdlTool::gsConvert_To_ValidVarName(QLocale(QLocale::Turkish).monthName(qBound(1, ay, 12)).toLower())
        .remove(QLatin1Char(' '))
        .toUpper();
}

// Parameters for the export queries of a period. Month numbers and names follow from the two
// dates, so a quarter from January to March gives 1 and 3. The entries with a third value of true
// carry a database or table name, not a plain value.
clsBeyanExport::Parametreler donemParametreleri(const QString &surum, int donem, const QDate &ilk, const QDate &son,
                                                int beyanimYok, bool duzeltme)
{
    return {
        {QStringLiteral("{beyanimYok_int}"), beyanimYok},
        {QStringLiteral("{duzeltme_int}"), duzeltme ? 1 : 0},
        {QStringLiteral("{beyanname_str}"), MdlQuxorGenel::gsBynXmlVersion_str(surum)},
        {QStringLiteral("{date1_dat}"), ilk},
        {QStringLiteral("{date2_dat}"), son},
        {QStringLiteral("{month1_int}"), ilk.month()},
        {QStringLiteral("{month1_str}"), ayAdi(ilk.month())},
        {QStringLiteral("{month2_int}"), son.month()},
        {QStringLiteral("{month2_str}"), ayAdi(son.month())},
        {QStringLiteral("{ortakOdb_str}"), mdlQuxorDB::puDbnameOrtakROinQuery_str(), true},
        {QStringLiteral("{period_int}"), donem},
        {QStringLiteral("{tblFirma_str}"), MdlQuxorGenel::puFirmaTablo_str(), true},
        {QStringLiteral("{year_int}"), mdlQuxorDB::puYil_int()},
    };
}

clsBeyanExport::Parametreler kdv1Parametreleri(int donem, const QDate &ilk, const QDate &son, bool beyanYok, bool duzeltme,
                                               const QString &geciciDb)
{
    clsBeyanExport::Parametreler p = donemParametreleri(QStringLiteral("KDV1"), donem, ilk, son, beyanYok ? 1 : 0, duzeltme);
    // Marked true like the other database names; the value has to be in the in-query form that
    // kdv1GeciciDb returns.
    p.append({QStringLiteral("{tempDb_str}"), geciciDb, true});
    return p;
}

// The header and delimiter settings must come before loadText, as they govern how the text is
// split. Blank text is not loaded, so the table has no rows, which is what the callers test for.
qx::formats::CsvTable sayfaTablosu(const QString &csv)
{
    qx::formats::CsvTable t;
    t.setHasColumnNames(true);
    t.setDelimiter(QLatin1Char(';'));
    if (!csv.trimmed().isEmpty())
        t.loadText(csv);
    return t;
}

// Accepts a comma or a point as the decimal mark: "1250,50" and "1250.50" both give 1250.5. The
// comma is turned into a point only when the text has no point. Empty or unreadable text gives 0.
double sayfaTutari(const QString &text)
{
    QString s = text.trimmed();
    if (!s.contains(QLatin1Char('.')))
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.toDouble();
}

// Refund codes that go to the partial-withholding block. The range has gaps: 439 to 444 belong to
// digerIadeKodu, and 417 or 422 belong to neither and are written in neither block. A code that is
// not a number reads as 0 and is refused as well.
bool kismiTevkifatIadeKodu(int k)
{
    return (k >= 409 && k <= 416) || (k >= 418 && k <= 421) || k == 423 || k == 428 || (k >= 430 && k <= 438) ||
           (k >= 445 && k <= 448);
}

// Shares no code with kismiTevkifatIadeKodu, so a line of table 9 is written to one refund block
// at most. A code added to one function must not be in the other.
bool digerIadeKodu(int k) { return k == 406 || k == 408 || (k >= 439 && k <= 444) || k == 450; }

// Pairs of page column and XML element. The order is the order of the elements within a row and of
// the columns in the empty temporary table, so both change with it. Built on first use and
// returned by reference.
const QList<std::pair<QString, QString>> &kdv109Elemanlari()
{
    static const QList<std::pair<QString, QString>> e = {
        {bkx("fld_int_odemeTuræ"), QStringLiteral("odemeTur")},
        {bkx("fld_str_vergilendirmeDonemiæ"), QStringLiteral("vergilendirmeDonemi")},
        {bkx("fld_dat_odemeMahsupDilekceTarihiæ"), QStringLiteral("odemeMahsupDilekceTarihi")},
        {bkx("fld_dbl_tutaræ"), QStringLiteral("tutar")},
        {bkx("fld_str_mahsupVergiTuræ"), QStringLiteral("mahsupVergiTur")},
        {bkx("fld_str_mahsupVergiDonemæ"), QStringLiteral("mahsupVergiDonem")},
        {bkx("fld_str_belgeNoæ"), QStringLiteral("belgeNo")},
        {bkx("fld_str_iadeTalepDosyaNoæ"), QStringLiteral("iadeTalepDosyaNo")},
    };
    return e;
}

namespace {

// The block writers of the document, in its order, over the period's lines;
// each writes into the shared XML text writer.
class Kdv1XmlYazici
{
public:
    // Reads all the lines of the period in one query, and the writers work from that copy; changes
    // made to Byn_Kdv afterwards do not show. `g` is kept as a reference and must outlive the
    // object.
    Kdv1XmlYazici(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, const XmlGirdi &g)
        : yil_(yil), ortak_(ortak), g_(g)
    {
        const ServiceDb::Rows rows = ServiceDb::query(
            yil, bkx("SELECT Id, KodNo, Level, [Oran Tevk], Matrah, [Oran Kdv], Vergi, [YükVergi] FROM Byn_Kdv WHERE ( [Dönem] = ? ) "
                     "ORDER BY [Sırala], Id"),
            {g.donem});
        for (const QVariantList &r : rows.rows) {
            BkxSatir x;
            x.id = r.value(0).toInt();
            x.kod = r.value(1).toString().trimmed();
            x.level = r.value(2).toString();
            x.tevk = r.value(3).toString().trimmed();
            x.matrah = r.value(4).toDouble();
            x.oran = r.value(5).toDouble();
            x.vergi = r.value(6).toDouble();
            x.yuk = r.value(7).toDouble();
            s_.sirali << x;
            s_.byId.insert(x.id, x);
        }
    }

    // 1-2 lines without withholding.
    void Kdv_XML_tevkUygulanmayan()
    {
        double toplam = 0;
        QList<BkxSatir> tvkUyg;
        // A line needs the "TvkUyg" tag and that of table 1 or table 10. An export-registered line
        // with both tags therefore appears here and again in Kdv_XML_Tablo10_Hallet.
        for (const BkxSatir &x : s_.etiketli("TvkUyg"))
            if (x.level.contains(QStringLiteral("<Tablo01/>")) || x.level.contains(QStringLiteral("<Tablo10/>")))
                tvkUyg << x;
        bkxListe("tevkifatUygulanmayanlar", tvkUyg, [&](const BkxSatir &x) {
            // A line without a positive base is neither written nor added to the total, so the
            // total matches the rows in the list.
            if (x.matrah <= 0)
                return false;
            MdlXML::XML_Begin(QStringLiteral("tevkifatUygulanmayan"));
            // A line without its operation kind names none.
            if (!x.kod.isEmpty())
                MdlXML::XML_Set(QStringLiteral("tevkifatUygulanmayanIslemTuru"), x.kod);
            bkxTutar("matrah", x.matrah);
            MdlXML::XML_Set(QStringLiteral("oran"), bkxOran(x.oran));
            bkxTutar("vergi", x.vergi);
            MdlXML::XML_End();
            toplam += x.vergi;
            return true;
        });
        if (bkxR(toplam) > 0)
            bkxTutar("vergiToplami", toplam);
    }

    // 3-4 partial withholding.
    void Kdv_XML_Tablo02_Hallet()
    {
        double toplam = 0;
        bkxListe("kismiTevkifatUygulananlar", s_.etiketli("Tablo02"), [&](const BkxSatir &x) {
            // Same rule as for the lines without withholding: no positive base, no row and no
            // share in the total.
            if (x.matrah <= 0)
                return false;
            MdlXML::XML_Begin(QStringLiteral("kismiTevkifatUygulanan"));
            MdlXML::XML_Set(QStringLiteral("kismiTevkifatUygulananIslemTuru"), x.kod);
            bkxTutar("matrah", x.matrah);
            MdlXML::XML_Set(QStringLiteral("oran"), bkxOran(x.oran));
            if (!x.tevk.isEmpty())
                MdlXML::XML_Set(QStringLiteral("tevkifatOrani"), x.tevk);
            bkxTutar("vergi", x.vergi);
            MdlXML::XML_End();
            toplam += x.vergi;
            return true;
        });
        if (bkxR(toplam) > 0)
            bkxTutar("kismiVergiToplami", toplam);
    }

    // 5 special base.
    void Kdv_XML_ozelMatrahSekliTespitEdilenler() { bkxOzelMatrah(g_.ozelMatrahCsv); }

    // 6-8 other operations and the totals.
    void Kdv_XML_Tablo03_Hallet()
    {
        // Line number to operation code. A line of table 3 that is not listed here is passed over,
        // even when it has amounts.
        static const QHash<int, QString> islem = {{22, QStringLiteral("501")}, {24, QStringLiteral("503")},
                                                  {25, QStringLiteral("506")}, {26, QStringLiteral("550")},
                                                  {102, QStringLiteral("504")}};
        double toplam = 0;
        bkxListe("digerIslemler", s_.etiketli("Tablo03").mid(0, 5), [&](const BkxSatir &x) {
            if (!islem.contains(x.id) || (x.id == 25 ? x.vergi <= 0 : x.matrah <= 0))
                return false;
            MdlXML::XML_Begin(QStringLiteral("digerIslem"));
            MdlXML::XML_Set(QStringLiteral("islemTuru"), islem.value(x.id));
            bkxTutar("matrah", x.matrah);
            bkxTutar("vergi", x.vergi);
            MdlXML::XML_End();
            toplam += x.vergi;
            return true;
        });
        if (bkxR(toplam) > 0)
            bkxTutar("digerVergiToplami", toplam);
        bkxTutar("toplamMatrah", s_.vergi(28));
        bkxTutar("hesaplananKDV", s_.vergi(29));
        if (bkxR(s_.vergi(30)) > 0)
            bkxTutar("ilaveEdilecekKDV", s_.vergi(30));
        bkxTutar("toplamKDV", s_.vergi(31));
    }

    // 9-10 deductions.
    void Kdv_XML_Tablo04_Hallet()
    {
        if (bkxR(s_.vergi(37) - s_.vergi(32)) > 0) {
            static const QList<std::pair<int, const char *>> indirim = {{34, "103"},  {35, "104"},  {36, "107"}, {108, "108"},
                                                                        {109, "109"}, {110, "110"}, {101, "151"}};
            QList<BkxSatir> liste;
            for (const auto &[id, kod] : indirim) {
                // A missing line comes back with 0 VAT and is skipped below. The number and code
                // are set from the table here, so the code stored with the line plays no part.
                BkxSatir x = s_.byId.value(id);
                x.id = id;
                x.kod = QLatin1String(kod);
                liste << x;
            }
            bkxListe("indirimler", liste, [](const BkxSatir &x) {
                if (bkxR(x.vergi) <= 0)
                    return false;
                MdlXML::XML_Begin(QStringLiteral("indirim"));
                MdlXML::XML_Set(QStringLiteral("indirimTuru"), x.kod);
                bkxTutar("vergi", x.vergi);
                MdlXML::XML_End();
                return true;
            });
        }
        if (bkxR(s_.vergi(37)) > 0)
            bkxTutar("indirimlerToplami", s_.vergi(37));
    }

    // 11-12 deductible VAT by rate.
    void Kdv_XML_Tablo04_IndKdvListe()
    {
        double toplam = 0;
        // The total depends on whether a row was written, not on its own amount: one row with a
        // base and no VAT still gives a total of 0.
        if (bkxListe("indirilecekKDVODler", s_.etiketli("Tablo11"), [&](const BkxSatir &x) {
                if (x.matrah <= 0)
                    return false;
                MdlXML::XML_Begin(QStringLiteral("indirilecekKDVOD"));
                MdlXML::XML_Set(QStringLiteral("oran"), bkxOran(x.oran));
                bkxTutar("bedel", x.matrah);
                bkxTutar("KDVTutari", x.vergi);
                MdlXML::XML_End();
                toplam += x.vergi;
                return true;
            }) > 0)
            bkxTutar("indirilecekKDVODToplamKDV", toplam);
    }

    // 13 the carry-over as a deduction reason.
    void Kdv_XML_indirimNedenleri()
    {
        // A carry-over of 0 is still written as a reason; the block is left out for a negative
        // amount alone.
        if (s_.vergi(32) < 0)
            return;
        MdlXML::XML_Begin(QStringLiteral("indirimNedenleri"));
        MdlXML::XML_Begin(QStringLiteral("indirimNeden"));
        MdlXML::XML_Set(QStringLiteral("indirimNedenTur"), QStringLiteral("9"));
        bkxTutar("indirimMiktar", s_.vergi(32));
        MdlXML::XML_End();
        MdlXML::XML_End();
    }

    // 14-17 export-registered deliveries.
    void Kdv_XML_Tablo10_Hallet()
    {
        // Both sums cover just the lines written: `bedel` adds their bases and `yuk` the VAT borne
        // on them, which comes from a column of its own and not from the computed VAT.
        double bedel = 0, yuk = 0;
        bkxListe("ihracKaydiylaTeslimler", s_.etiketli("Tablo10").mid(0, 5), [&](const BkxSatir &x) {
            if (x.matrah <= 0)
                return false;
            MdlXML::XML_Begin(QStringLiteral("ihracKaydiylaTeslim"));
            MdlXML::XML_Set(QStringLiteral("ihracKayitliTeslimlerIslemTuru"), x.kod);
            bkxTutar("teslimBedeli", x.matrah);
            MdlXML::XML_Set(QStringLiteral("oran"), bkxOran(x.oran));
            bkxTutar("hesaplananKDV", x.vergi);
            MdlXML::XML_End();
            bedel += x.matrah;
            yuk += x.yuk;
            return true;
        });
        if (bkxR(bedel) > 0)
            bkxTutar("ihracKaydiylaTeslimBedelToplam", bedel);
        // Tested on its own, so it can appear without any delivery line.
        if (bkxR(s_.vergi(89)) > 0)
            bkxTutar("tecilEdilebilirKDV", s_.vergi(89));
        // The amounts of this group stand or fall together with the delivery total; once there is
        // one, each of them is written, zeros included.
        if (bkxR(bedel) > 0) {
            bkxTutar("ihracGerceklesmeyenTecilEdilemeyenKDV", s_.vergi(90));
            MdlXML::XML_Set(QStringLiteral("kdvsizTeminEdilenlerIcinOdenmeyenKDV"), QStringLiteral("0"));
            bkxTutar("ihracatDonemindeIadeEdilecekKDV", s_.vergi(90));
            bkxTutar("yuklenilenKDV", yuk);
            bkxTutar("ihracVergiFark", s_.vergi(91));
        }
    }

    // 18-19 partial exemptions; the sum of the bases written.
    double Kdv_XML_Tablo07_Hallet()
    {
        // Returned so that the full exemptions can add it to their own base.
        const double t = istisnalar("kismiIstisnalar", "kismiIstisna", "kod", "Tablo07");
        toplamlar(56, "toplamKismiTeslimVeHizmetTutari", "toplamKismiYuklenilenKDV");
        return t;
    }

    // 20-22 full exemptions and the exemptions' base with table 7's.
    void Kdv_XML_Tablo08_Hallet(double kismi)
    {
        // Partial and full exemptions share one closing sum: 1000 here from table 7 and 2500 from
        // table 8 give 3500.
        const double t = kismi + istisnalar("tamIstisnalar", "tamIstisna", "islemTuru", "Tablo08");
        toplamlar(68, "toplamTamTeslimVeHizmetTutari", "toplamTamYuklenilenKDV");
        if (bkxR(t) > 0)
            bkxTutar("istisnaKapsamiTeslimVeHizmet", t);
    }

    // 23 refunds of partial withholding.
    void Kdv_XML_Kismitevkifat()
    {
        // The list is kept or dropped by its VAT and not by its rows: lines with a base but 0 VAT
        // in total are removed with it. The other refunds below are kept as soon as one row is
        // written.
        double iadeToplam = 0;
        MdlXML::XML_Begin(QStringLiteral("kismiTevkifatIslemler"));
        for (const BkxSatir &x : tablo9())
            if (kismiTevkifatIadeKodu(x.kod.toInt())) {
                iade("kismiTevkifatIslem", x);
                iadeToplam += x.vergi;
            }
        MdlXML::XML_End(bkxR(iadeToplam) == 0);
    }

    // 24-25 other refunds and the refundable VAT.
    void Kdv_XML_DigerIadeHakki()
    {
        bkxListe("digerIadeler", tablo9(), [&](const BkxSatir &x) {
            if (!digerIadeKodu(x.kod.toInt()))
                return false;
            iade("digerIade", x);
            return true;
        });
        if (bkxR(s_.vergi(82)) > 0)
            bkxTutar("toplamIadeEdilebilirKDV", s_.vergi(82));
    }

    // 26 results.
    void Kdv_XML_Tablo05_Hallet()
    {
        bkxTutar("tecilEdilecekKDV", s_.vergi(38));
        bkxTutar("odenmesiGerekenKDV", s_.vergi(39));
        bkxTutar("kanun7440OdenmesiGerekenKDV", 0);
        bkxTutar("buDonemdeOdenmesiGerekenKDV", s_.vergi(39));
        bkxTutar("tahakkukEdecek7440", s_.vergi(39));
        bkxTutar("mahsupEdecek7440", 0);
        bkxTutar("iadeEdilmesiGerekenKDV", s_.vergi(40));
        bkxTutar("sonrakiDonemeDevredenKDV", s_.vergi(41));
    }

    // 27 other information.
    void Kdv_XML_Tablo06_Hallet()
    {
        if (bkxR(s_.vergi(42)) > 0)
            bkxTutar("matrahaDahilOlmayanBedel", s_.vergi(42));
        bkxTutar("teslimVeHizmetleriTeskilEdenBedelAylik", s_.vergi(43));
        if (bkxR(s_.vergi(44)) > 0)
            bkxTutar("teslimVeHizmetleriTeskilEdenBedelKumulatif", s_.vergi(44));
        bkxTutar("krediKarti", s_.vergi(45));
    }

    // 28 attachments.
    void Kdv_XML_Ekler(QStringList &mesajlar) { bkxEkler(yil_, ortak_, g_, mesajlar); }

private:
    // Writes the list for both exemption tables and returns the sum of the bases written, not
    // rounded. `kod` is the name of the element that takes the line's code, since the two lists
    // name it differently. No more than the first five tagged lines are considered.
    double istisnalar(const char *liste, const char *eleman, const char *kod, const char *tag)
    {
        double t = 0;
        bkxListe(liste, s_.etiketli(tag).mid(0, 5), [&](const BkxSatir &x) {
            if (x.matrah <= 0)
                return false;
            MdlXML::XML_Begin(QLatin1String(eleman));
            MdlXML::XML_Set(QLatin1String(kod), x.kod);
            bkxTutar("teslimVeHizmetTutari", x.matrah);
            bkxTutar("yuklenilenKDV", x.vergi);
            MdlXML::XML_End();
            t += x.matrah;
            return true;
        });
        return t;
    }
    // The base and the VAT of a total line are tested apart, so either may be written without the
    // other.
    void toplamlar(int id, const char *m, const char *v) const
    {
        const BkxSatir x = s_.byId.value(id);
        if (bkxR(x.matrah) > 0)
            bkxTutar(m, x.matrah);
        if (bkxR(x.vergi) > 0)
            bkxTutar(v, x.vergi);
    }
    // The candidates for both refund blocks: a code and a positive base are required here, and the
    // code then decides which block takes the line.
    QList<BkxSatir> tablo9() const
    {
        QList<BkxSatir> t9;
        for (const BkxSatir &x : s_.etiketli("Tablo09"))
            if (!x.kod.isEmpty() && x.matrah > 0)
                t9 << x;
        return t9;
    }
    // The row layout is the same in both refund lists; only the element's name differs.
    static void iade(const char *eleman, const BkxSatir &x)
    {
        MdlXML::XML_Begin(QLatin1String(eleman));
        MdlXML::XML_Set(QStringLiteral("islemTuru"), x.kod);
        bkxTutar("teslimVeHizmetTutari", x.matrah);
        bkxTutar("iadeyeKonuOlanKDV", x.vergi);
        MdlXML::XML_End();
    }

    ServiceDb::Connection yil_, ortak_;
    // Not a copy: the caller's object has to stay alive for as long as this writer is used.
    const XmlGirdi &g_;
    BkxSatirlar s_;
};

}  // namespace

QString prKdv1Xml_str(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak, const XmlGirdi &g,
                      const QString &kodVer, QStringList &mesajlar)
{
    QX_TRACE("BeyanKdv1", "prKdv1Xml_str");
    // The lines are loaded even when nothing is declared; the writers are then simply not called.
    Kdv1XmlYazici y(yil, ortak, g);
    MdlQuxorGenel::Byn_XML_Basla(kodVer);
    MdlQuxorGenel::Byn_XML_Genel_Hallet(g.donemTipi, g.gonderen, mesajlar, g.ay);
    if (g.beyanYok) {
        // With the third argument true the element needs no XML_End of its own; the last one below
        // closes the level opened by the calls above.
        MdlXML::XML_Begin(QStringLiteral("beyanimYok"), QString(), true);
    } else {
        MdlXML::XML_Begin(QStringLiteral("ozel"));
        y.Kdv_XML_tevkUygulanmayan();
        y.Kdv_XML_Tablo02_Hallet();
        y.Kdv_XML_ozelMatrahSekliTespitEdilenler();
        y.Kdv_XML_Tablo03_Hallet();
        y.Kdv_XML_Tablo04_Hallet();
        y.Kdv_XML_Tablo04_IndKdvListe();
        y.Kdv_XML_indirimNedenleri();
        y.Kdv_XML_Tablo10_Hallet();
        // The argument is evaluated first, so table 7 is written before table 8 and its base is
        // ready for the common sum.
        y.Kdv_XML_Tablo08_Hallet(y.Kdv_XML_Tablo07_Hallet());
        y.Kdv_XML_Kismitevkifat();
        y.Kdv_XML_DigerIadeHakki();
        y.Kdv_XML_Tablo05_Hallet();
        y.Kdv_XML_Tablo06_Hallet();
        y.Kdv_XML_Ekler(mesajlar);
        MdlXML::XML_End();
    }
    MdlXML::XML_End();
    // Any message empties the result, one already in the list before the call included, so the
    // caller has to pass an empty list to judge this document alone.
    return mesajlar.isEmpty() ? MdlXML::XML_Result() : QString();
}

}  // namespace BeyanKdv1
