// The office's papers without windows: the petition name and placeholder
// rules, the petition and notary print runs' work databases, the notary
// writes and the book card, and the page-number settings.
#include "oto/core/OtoDilekce.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/services/ServiceDb.h"
#include "testing/PrintQt.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace {

using namespace MdlOto;

TEST(OtoPetitionsRules, TheCaretInsideAPlaceholderTakesItWholeAndNothingElse)
{
    const QString t = QStringLiteral("Sayın [MK.\"Adı\"] ile [Date] ve [açık metin");
    // Carets are positions between characters. The first field fills 6 to 15, so carets 7 to 15
    // lie inside it and 16, behind the ], lies outside. [Date] starts at 21 and is 6 long. The
    // last bracket opens at 31 and never closes, so caret 38 selects nothing.
    const struct {
        const char *name;
        int caret;
        int start, length;  // -1: nothing taken
    } cases[] = {
        {"inside a field", 10, 6, 10},
        {"right after its open mark", 7, 6, 10},
        {"before its close mark", 15, 6, 10},
        {"right after its close mark nothing", 16, -1, 0},
        {"between ] and [ nothing", 19, -1, 0},
        {"inside [Date]", 25, 21, 6},
        {"an unclosed bracket nothing", 38, -1, 0},
        {"plain text at the start nothing", 3, -1, 0},
        {"caret past the end", 999, -1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Aralik> r = yerTutucuSecimi(t, c.caret);
        if (c.start < 0) {
            EXPECT_FALSE(r.has_value());
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(t.mid(r->start, r->length), t.mid(c.start, c.length));
        EXPECT_EQ(r->start, c.start);
    }
    // Caret 5 stands right before the second [, inside the bracket opened at 2. Looking to the
    // right, a [ comes before any ], so the outer bracket is not a placeholder.
    EXPECT_FALSE(yerTutucuSecimi(QStringLiteral("a [b [c] d"), 5).has_value()) << "a second [ before the close";
}

TEST(OtoPetitionsRules, TheFieldItemsInsertTheirViewFieldsAndTheBookPagesAreWholeNumbers)
{
    const QList<DilekceAlani> &f = dilekceAlanlari();
    ASSERT_EQ(f.size(), 25);
    int first = 0;
    for (const DilekceAlani &a : f)
        first += a.group == 0;
    EXPECT_EQ(first, 9) << "Firma Bilgileri";
    // Builds the placeholder as the menu item would: DLK_ plus the field's expression goes in, the
    // bracketed field comes out. An unknown caption gives an empty string, so a renamed caption
    // fails its check. The captions differ from the fields they insert, as "SGK Müdürlüğü Kodu"
    // does, because the placeholder has to match the view's column.
    const auto byCaption = [&f](const char *caption) {
        for (const DilekceAlani &a : f)
            if (a.caption == QString::fromUtf8(caption))
                return yerTutucu(QStringLiteral("DLK_") + a.ifade());
        return QString();
    };
    EXPECT_EQ(byCaption("Vergi Dairesi Adı"), QStringLiteral("[MK.\"Vergi Daire Adı\"]"));
    EXPECT_EQ(byCaption("SGK Müdürlüğü Kodu"), QStringLiteral("[MK.\"SSK Müdürlüğü Kodu\"]"));
    EXPECT_EQ(byCaption("Telefon Kodu"), QStringLiteral("[MK.\"Telefon Kod\"]"));
    EXPECT_EQ(yerTutucu(QStringLiteral("DLK_Date")), QStringLiteral("[Date]"));
    // The quote inside a code is doubled, so O'NEIL stays one SQL literal and does not end the
    // list early.
    EXPECT_EQ(kodListesi({QStringLiteral("A1"), QStringLiteral("O'NEIL")}), QStringLiteral("'A1', 'O''NEIL'"));

    // Both the comma and the point are taken as the decimal mark, and a half goes up: 120.5 gives
    // 121, where rounding to even would give 120. Text and an empty entry give no value at all,
    // which a caller can tell from 0 pages.
    const struct {
        QVariant typed;
        std::optional<int> pages;
    } cases[] = {{QStringLiteral("120,6"), 121}, {QStringLiteral("99"), 99}, {120.4, 120}, {QStringLiteral("120.5"), 121},
                 {QStringLiteral("yüz"), std::nullopt}, {QString(), std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(sayfaAdedi(c.typed), c.pages) << c.typed.toString().toStdString();
    const DefterKarti k = defterKarti(2024);
    EXPECT_EQ(k.ilk, QDate(2024, 1, 1));
    EXPECT_EQ(k.son, QDate(2024, 12, 31));
    EXPECT_EQ(k.sayfaAdedi.toInt(), 99);
    EXPECT_EQ(k.sayfaTipi, QStringLiteral("Tek"));
}

// Adds nothing to OtoDbTest. The petition tests need a fixture name of their own so that the suite
// can be instantiated for them separately.
class OtoPetitions : public OtoDbTest
{
};

TEST_P(OtoPetitions, ANameLosesFolderExtensionAndMarksAndTheListFollowsTheFolder)
{
    const QString folder = dilekceKlasoru();
    EXPECT_TRUE(folder.startsWith(mdlQuxorDB::puDataRoot_str()));
    // A folder is dropped only when it is the petition folder or the data root; any other slash is
    // just a forbidden mark, so "a/b.rtf" becomes "ab" and not "b". The extension is matched in
    // lower case: "Büyük.RTF" loses its point but keeps the letters.
    const struct {
        QString given;
        const char *name;
    } cases[] = {
        {QStringLiteral("a/b.rtf"), "ab"},
        {folder + QStringLiteral("Vergi Dairesine.rtf"), "Vergi Dairesine"},
        {QStringLiteral("Ek.1, [taslak]: 50%?*;.rtf"), "Ek1 taslak 50"},
        {QStringLiteral("Büyük.RTF"), "BüyükRTF"},
        {mdlQuxorDB::puDataRoot_str() + QStringLiteral("x\\y"), "xy"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dilekceAdi(c.given), QString::fromUtf8(c.name)) << c.given.toStdString();

    // The folder is compared without regard to case. The data root itself does not count as the
    // petition folder.
    EXPECT_TRUE(dilekceKlasorunde(folder.toUpper() + QStringLiteral("x.rtf")));
    EXPECT_FALSE(dilekceKlasorunde(mdlQuxorDB::puDataRoot_str() + QStringLiteral("x.rtf")));

    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char *f : {"b.rtf", "A.1.rtf", "not.txt"}) {
        QFile file(folder + QString::fromUtf8(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The files were made with b first, so the result is ordered by name, and the text file is
    // left out.
    EXPECT_EQ(dilekceDosyalari(), QStringList({QStringLiteral("A.1.rtf"), QStringLiteral("b.rtf")}));
    const DilekceGirisi g = dilekceGirisi(QStringLiteral("A.1.rtf"));
    // Only the last extension goes from the caption, while the key keeps the whole file name.
    // Names with a point inside, such as A.1, therefore stay distinct.
    EXPECT_EQ(g.caption, QStringLiteral("A.1"));
    EXPECT_EQ(g.key, QStringLiteral("KulRpr_A.1.rtf"));
}

TEST_P(OtoPetitions, TheWorkDatabaseHoldsThePetitionAndOneViewRowPerTickedClientWithItsNames)
{
    run(QStringLiteral("INSERT INTO Vergi_Daireleri ( Kodu, [Adı] ) VALUES ( '034', 'Kadıköy' )"));
    run(QStringLiteral("INSERT INTO SSK_Mudurlukleri ( Kodu, [Adı] ) VALUES ( '34', 'İstanbul SGK' )"));
    client(QStringLiteral("A"), QStringLiteral("Alfa Ltd"));
    client(QStringLiteral("O'B"), QStringLiteral("Beta"));
    client(QStringLiteral("C"), QStringLiteral("Gama"));
    // Client A gets both office codes, which the view has to turn into names, and a value in a
    // password column, which must not reach the work database.
    run(QStringLiteral("UPDATE Mukellef SET [Vergi Dairesi] = '034', [SSK Müdürlüğü] = '34', "
                       "fld_00_userPasswordæ = 'gizli' WHERE [Mükellef Kodu] = 'A'"));
    // The Turkish letters are written as RTF escapes, so the text is plain ASCII. That is why
    // toLatin1() below can compare the stored petition byte for byte.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1254 Say\\'fdn [MK.\"Vergi Daire Ad\\'fd\"]\\par}";
    QString path, error;
    ASSERT_TRUE(dilekceVeritabani(rtf, {QStringLiteral("A"), QStringLiteral("O'B")}, &path, &error, year())) << error.toStdString();
    const qx::DbConnectionPtr tmp = mdlDatabaseAdo::DBCNOpen(path);
    ASSERT_TRUE(tmp);
    EXPECT_EQ(ServiceDb::value(tmp, QStringLiteral("SELECT Dosya FROM Dilekce_File")).toString().toLatin1(), rtf);
    const ServiceDb::Rows v = ServiceDb::query(tmp, QStringLiteral("SELECT * FROM RPR_Dilekce ORDER BY [Mükellef Kodu]"));
    ASSERT_TRUE(v.ok) << v.error.toStdString();
    ASSERT_EQ(v.rows.size(), 2) << "only the ticked clients, a quote in a code kept";
    EXPECT_EQ(v.columns.size(), 26);
    // Reads a cell by column name, so the checks do not depend on the order of the view's 26
    // columns.
    const auto at = [&v](int row, const char *col) { return v.rows[row].value(int(v.columns.indexOf(QString::fromUtf8(col)))).toString(); };
    EXPECT_EQ(at(0, "Soyadı (Ünvanı)"), QStringLiteral("Alfa Ltd"));
    EXPECT_EQ(at(0, "Vergi Daire Adı"), QStringLiteral("Kadıköy"));
    EXPECT_EQ(at(0, "SSK Müdürlüğü Adı"), QStringLiteral("İstanbul SGK"));
    EXPECT_EQ(at(1, "Mükellef Kodu"), QStringLiteral("O'B"));
    EXPECT_TRUE(at(1, "Vergi Daire Adı").isEmpty()) << "a client without a tax office is still listed";
    EXPECT_FALSE(mdlDatabaseAdo::DBFieldExists(tmp, QStringLiteral("Mukellef"), QStringLiteral("fld_00_userPasswordæ")))
        << "the integrator's secrets stay in the office file";
    (void)mdlDatabaseAdo::DBCNClose(tmp);
    // The test closes its own connection before this call, since a database still in use may
    // refuse to be removed.
    MdlOto::calismaVeritabaniSil(path);
    EXPECT_FALSE(qx::DbConnection::exists(path, mdlDBVersion::engine())) << "the work database goes after the run";
}

QUXOR_ENGINE_SUITE(OtoPetitions);

class OtoNotary : public OtoDbTest
{
};

TEST_P(OtoNotary, ANewNotaryTakesTheNextRowIdAnEditOfARemovedRowAddsAndThePrintHoldsTheCurrentOne)
{
    // noterKaydet matches values to fields by position, so each value list below has to keep this
    // order and length.
    const QStringList fields{QStringLiteral("Noterlik"), QStringLiteral("Noter"), QStringLiteral("Adres"), QStringLiteral("Telefon")};
    QString error;
    const qint32 first = noterKaydet(0, {QStringLiteral("Kadıköy 3. Noterliği"), QStringLiteral("Ali Veli"), QString(), QString()},
                                     fields, &error, year());
    ASSERT_GT(first, 0) << error.toStdString();
    EXPECT_EQ(rows("SELECT RowId, [Noterlik] FROM Noter_Bilgi"), QStringLiteral("%1|Kadıköy 3. Noterliği").arg(first));
    const qint32 second = noterKaydet(0, {QStringLiteral("Beşiktaş 1. Noterliği"), QString(), QString(), QString()}, fields, &error, year());
    EXPECT_GT(second, first);
    // An existing RowId is updated in place and returned unchanged; 0 asks for a new row.
    EXPECT_EQ(noterKaydet(first, {QStringLiteral("Kadıköy 4. Noterliği"), QStringLiteral("Ali Veli"), QString(), QString()}, fields,
                          &error, year()),
              first);
    EXPECT_EQ(rows("SELECT [Noterlik] FROM Noter_Bilgi WHERE RowId = ?", {first}), QStringLiteral("Kadıköy 4. Noterliği"));
    run(QStringLiteral("DELETE FROM Noter_Bilgi WHERE RowId = ?"), {second});
    const qint32 again = noterKaydet(second, {QStringLiteral("Şişli 2. Noterliği"), QString(), QString(), QString()}, fields, &error, year());
    EXPECT_GT(again, 0) << "a row removed meanwhile is added";
    // The edited first notary and the one added again. Without the fallback to an insert, the edit
    // of the deleted row would be lost and the count would be 1.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Noter_Bilgi"), QStringLiteral("2"));

    client(QStringLiteral("A"), QStringLiteral("Alfa"));
    client(QStringLiteral("B"), QStringLiteral("Beta"));
    QString path;
    ASSERT_TRUE(noterVeritabani({QStringLiteral("B")}, first, &path, &error, year())) << error.toStdString();
    const qx::DbConnectionPtr tmp = mdlDatabaseAdo::DBCNOpen(path);
    ASSERT_TRUE(tmp);
    // Noter_Bilgi holds two notaries at this point, but the print gets just the one whose RowId
    // was passed, with its edited name. The clients are narrowed to the ticked B in the same way.
    EXPECT_EQ(rows(tmp, QStringLiteral("SELECT [Noterlik] FROM RPR_Noter")), QStringLiteral("Kadıköy 4. Noterliği"));
    EXPECT_EQ(rows(tmp, QStringLiteral("SELECT [Mükellef Kodu] FROM RPR_Mukellef")), QStringLiteral("B"));
    (void)mdlDatabaseAdo::DBCNClose(tmp);
    MdlOto::calismaVeritabaniSil(path);
}

QUXOR_ENGINE_SUITE(OtoNotary);

TEST(OtoPageNumbers, MarginsAndCaptionAreProposedAgainTheRangeNotAndABackwardRangeIsRefused)
{
    // This first read expects the built-in proposals, so it has to run before anything in the
    // process stores page-number settings.
    SayfaNumarasi s = sayfaNumarasiAyari();
    EXPECT_EQ(s.sol, 10);
    EXPECT_EQ(s.aciklama, QStringLiteral("Sayfa No : "));
    EXPECT_FALSE(s.koyu);
    s.sol = 25;
    s.ust = 5;
    s.aciklama = QStringLiteral("Sıra : ");
    s.yaziBoyu = 14;
    s.koyu = true;
    s.ilk = 5;
    s.son = 5;
    // An empty string from the check means the range is accepted; otherwise the string is the
    // message for the user, as with 10 to 9 below.
    EXPECT_TRUE(sayfaNumarasiDenetimi(s).isEmpty()) << "first 5, last 5 prints one page";
    sayfaNumarasiAyariYaz(s);
    const SayfaNumarasi again = sayfaNumarasiAyari();
    EXPECT_EQ(again.sol, 25);
    EXPECT_EQ(again.ust, 5);
    EXPECT_EQ(again.aciklama, QStringLiteral("Sıra : "));
    EXPECT_EQ(again.yaziBoyu, 14);
    EXPECT_TRUE(again.koyu);
    // The range was stored as 5 to 5 but comes back as 1 to 25: each run starts from the default
    // pages, and only the layout is remembered.
    EXPECT_EQ(again.ilk, 1);
    EXPECT_EQ(again.son, 25);
    s.ilk = 10;
    s.son = 9;
    EXPECT_EQ(sayfaNumarasiDenetimi(s), QStringLiteral("Son sayfa numarası ilk sayfa numarasından küçük olamaz!"));
}

}  // namespace
