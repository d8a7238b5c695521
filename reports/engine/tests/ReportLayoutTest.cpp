/*
 * Builds small reports in code, or reads one from XML, has the engine lay them out, and checks the
 * resulting pages as text and as rectangles. Most layout tests go through one fixture: it fills a
 * user data set, adds a page, then bands, then memos inside the bands, and only after that is the
 * report prepared into a PageList. The expected strings therefore depend on the order of bands,
 * rows and memos as well as on their values. Two tests stand apart from that path: one drives a
 * data set by callbacks, the other checks that a template survives reading and writing.
 */
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportObjects.h"
#include "reports/engine/ReportTemplate.h"

#include "common/formats/RtfText.h"

#include <QtCore/QDate>
#include <QtGui/QTextDocument>

#include <gtest/gtest.h>

using namespace qxr;

namespace {

// A report over a user data set, built in code.
struct Built
{
    Report report;
    // Points into an object that report owns, so it is valid only as long as report lives.
    ReportPage *page = nullptr;
    std::shared_ptr<UserDataSet> ds;

    Built(const QStringList &fields, const QList<QVariantList> &rows)
    {
        auto u = std::make_unique<UserDataComponent>(QStringLiteral("DS"));
        u->dataSet->setFieldNames(fields);
        u->dataSet->setRows(rows);
        // Taken before the component is moved into the report, because u is empty after the move.
        // The component and this fixture then share one data set.
        ds = u->dataSet;
        report.add(std::move(u));
        page = report.addPage(QStringLiteral("PG01"));
    }
    // The page owns the new band, and the returned pointer is for further settings such as
    // condition or dataSetName. The height has to be final here, since memo() copies it.
    ReportBand *band(BandKind k, const QString &name, double top, double height)
    {
        auto *b = page->add(std::make_unique<ReportBand>(k, name));
        b->top = top;
        b->height = height;
        return b;
    }
    // Makes a memo as high as its band is at this moment; changing the band's height later does
    // not reach the memo. The band must not be null, as it is dereferenced at once. Left and width
    // matter only when several memos share a band or when text has to wrap.
    MemoView *memo(ReportBand *b, const QString &name, const QString &text, double left = 0, double width = 300)
    {
        auto *m = b->add(std::make_unique<MemoView>(name));
        m->text = text;
        m->left = left;
        m->width = width;
        m->height = b->height;
        return m;
    }
    // Every text of every page in order, one a line, pages split by "--".
    QString texts()
    {
        PageList pages;
        QString err;
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions need a function returning
        // void. After a failed preparation the text is still built from whatever pages there are,
        // so the comparison in the calling test fails as well.
        EXPECT_TRUE(ReportEngine::prepare(report, pages, &err)) << err.toStdString();
        QStringList out;
        for (int i = 0; i < pages.count(); ++i) {
            if (i)
                out << QStringLiteral("--");
            out << pages.pageText(i);
        }
        return out.join(QLatin1Char('\n'));
    }
};

// Two groups nested around one master band. The rows come already sorted by both keys, so each key
// value forms one run: Çankaya with two rows, Keçiören with one, Bornova with one.
TEST(ReportLayout, NestedGroupsCloseInnerFirstAndSumTheirOwnRows)
{
    Built b({QStringLiteral("Il"), QStringLiteral("Ilce"), QStringLiteral("T")},
            {{QStringLiteral("Ankara"), QStringLiteral("Çankaya"), 1.0},
             {QStringLiteral("Ankara"), QStringLiteral("Çankaya"), 2.0},
             {QStringLiteral("Ankara"), QStringLiteral("Keçiören"), 4.0},
             {QStringLiteral("İzmir"), QStringLiteral("Bornova"), 8.0}});
    b.memo(b.band(BandKind::Title, QStringLiteral("T"), 0, 20), QStringLiteral("T1"), QStringLiteral("Başlık"));
    // The two conditions are written differently on purpose of coverage: a bare DS.Il here and the
    // bracketed, quoted form for the inner group. Both must resolve to a field of the same data
    // set.
    b.band(BandKind::GroupHeader, QStringLiteral("G1"), 10, 20)->condition = QStringLiteral("DS.Il");
    b.band(BandKind::GroupHeader, QStringLiteral("G2"), 11, 20)->condition = QStringLiteral("<DS.\"Ilce\">");
    b.memo(b.page->find(QStringLiteral("G1")) ? static_cast<ReportBand *>(b.page->find(QStringLiteral("G1"))) : nullptr,
           QStringLiteral("H1"), QStringLiteral("İl [DS.Il]"));
    b.memo(static_cast<ReportBand *>(b.page->find(QStringLiteral("G2"))), QStringLiteral("H2"),
           QStringLiteral("İlçe [DS.Ilce]"));
    // The tops nest the bands: outer header 10, inner header 11, data 15, inner footer 19, outer
    // footer 20. The inner pair thus lies between the outer pair and the data.
    auto *md = b.band(BandKind::MasterData, QStringLiteral("MD"), 15, 20);
    md->dataSetName = QStringLiteral("DS");
    b.memo(md, QStringLiteral("D"), QStringLiteral("[Line#]. [DS.T]"));
    b.memo(b.band(BandKind::GroupFooter, QStringLiteral("F2"), 19, 20), QStringLiteral("S2"),
           QStringLiteral("ilçe [DS.Ilce] [SUM(<DS.T>)]"));
    b.memo(b.band(BandKind::GroupFooter, QStringLiteral("F1"), 20, 20), QStringLiteral("S1"),
           QStringLiteral("il [DS.Il] [SUM(<DS.T>)] [COUNT()]"));
    b.memo(b.band(BandKind::Summary, QStringLiteral("SM"), 30, 20), QStringLiteral("ST"),
           QStringLiteral("toplam [SUM(<DS.T>)] en az [MIN(<DS.T>)] en çok [MAX(<DS.T>)] ortalama [AVG(<DS.T>)]"));
    // At the change from Ankara to İzmir both groups close, inner footer first. Ankara sums 1 + 2
    // + 4 = 7 over 3 rows although its inner groups gave 3 and 4 on their own, so an inner close
    // must not reset the outer sum. Line# runs on from 1 to 4 across the groups. The summary
    // covers all four rows: 15 / 4 = 3.75, printed with a decimal comma.
    EXPECT_EQ(b.texts().toStdString(),
              "Başlık\n"
              "İl Ankara\nİlçe Çankaya\n1. 1\n2. 2\nilçe Çankaya 3\n"
              "İlçe Keçiören\n3. 4\nilçe Keçiören 4\nil Ankara 7 3\n"
              "İl İzmir\nİlçe Bornova\n4. 8\nilçe Bornova 8\nil İzmir 8 1\n"
              "toplam 15 en az 1 en çok 8 ortalama 3,75");
}

// One group of 30 rows is spread over several short pages, so what repeats on a new page and what
// is summed for one page can be told apart from what belongs to the whole report.
TEST(ReportLayout, PageBreaksRepeatReprintedHeadersAndPageFootersSumTheirPage)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 30; ++i)
        rows.append({QStringLiteral("A"), double(i)});
    Built b({QStringLiteral("G"), QStringLiteral("N")}, rows);
    // A sheet of 100 mm with 10 mm margins: 302 units for bands.
    b.page->paperHeight = 100;
    auto *ph = b.band(BandKind::PageHeader, QStringLiteral("PH"), 0, 20);
    b.memo(ph, QStringLiteral("P"), QStringLiteral("Sayfa [PAGE#]/[TotalPages#]"));
    auto *gh = b.band(BandKind::GroupHeader, QStringLiteral("GH"), 10, 20);
    gh->condition = QStringLiteral("DS.G");
    gh->reprintOnNewPage = true;
    b.memo(gh, QStringLiteral("GT"), QStringLiteral("Grup [DS.G]"));
    auto *md = b.band(BandKind::MasterData, QStringLiteral("MD"), 15, 20);
    md->dataSetName = QStringLiteral("DS");
    b.memo(md, QStringLiteral("D"), QStringLiteral("[DS.N]"));
    // The page header, the page footer and the reprinted group header take 20 units each, which
    // leaves 242 of the 302. That is room for 12 rows of 20, so 30 rows need at least three pages.
    auto *pf = b.band(BandKind::PageFooter, QStringLiteral("PF"), 0, 20);
    b.memo(pf, QStringLiteral("PS"), QStringLiteral("sayfa toplamı [SUM(<DS.N>)]"));
    PageList pages;
    ASSERT_TRUE(ReportEngine::prepare(b.report, pages));
    ASSERT_GE(pages.count(), 3);
    double total = 0;
    for (int i = 0; i < pages.count(); ++i) {
        const QString t = pages.pageText(i);
        // Both numbers are checked on each page. The first page already has to show the final page
        // count, which is known only once the last row is laid out.
        EXPECT_TRUE(t.startsWith(QStringLiteral("Sayfa %1/%2\nGrup A\n").arg(i + 1).arg(pages.count()))) << t.toStdString();
        const int at = t.indexOf(QStringLiteral("sayfa toplamı "));
        ASSERT_GE(at, 0);
        total += t.mid(at + 14).toDouble();
        // Nothing is drawn over the page footer.
        double footerTop = 1e9, lowestBody = 0;
        for (const PageItem &it : pages.pages[size_t(i)].items)
            if (it.objectName == QLatin1String("PS"))
                footerTop = it.rect.top();
            else
                lowestBody = qMax(lowestBody, it.rect.bottom());
        EXPECT_LE(lowestBody, footerTop + 0.01) << i;
    }
    // 1 + 2 + ... + 30 = 30 * 31 / 2 = 465. A row counted on two pages, or on none, would change
    // the total. With 12 rows a page the parts would be 78, 222 and 165.
    EXPECT_DOUBLE_EQ(total, 465);
}

TEST(ReportLayout, GrowingMemosStretchTheirRowAndBreakThePageWhole)
{
    // 10 characters and 12 times 21 more, 262 in all: far too long for one line of a memo 200
    // units wide. Rows 0, 3, 6 and 9 get this text, the other eight stay on one line.
    const QString longText = QStringLiteral("Açıklama: ") + QStringLiteral("uzun bir satır metni ").repeated(12);
    QList<QVariantList> rows;
    for (int i = 0; i < 12; ++i)
        rows.append({double(i + 1), i % 3 == 0 ? longText : QStringLiteral("kısa")});
    Built b({QStringLiteral("N"), QStringLiteral("A")}, rows);
    b.page->paperHeight = 120;
    auto *md = b.band(BandKind::MasterData, QStringLiteral("MD"), 15, 20);
    md->dataSetName = QStringLiteral("DS");
    // The narrow number cell stretches too, although its own text never needs it. It has to take
    // the height of its neighbour so that the row's frames end on one line.
    auto *n = b.memo(md, QStringLiteral("N"), QStringLiteral("[DS.N]"), 0, 40);
    n->stretch = true;
    n->frame.sides = 15;
    auto *a = b.memo(md, QStringLiteral("A"), QStringLiteral("[DS.A]"), 40, 200);
    a->stretch = true;
    a->frame.sides = 15;
    PageList pages;
    ASSERT_TRUE(ReportEngine::prepare(b.report, pages));
    ASSERT_GE(pages.count(), 2);
    // Item rectangles are measured from the top of the sheet, so the limit is the paper height
    // less the bottom margin only: 110 mm.
    const double bottomLimit = (120 - 10) * kUnitsPerMm;
    int rowsSeen = 0;
    for (const Page &pg : pages.pages) {
        double prevBottom = 0;
        // The page has nothing but the master band, so its items come in pairs, number first and
        // text second, in the order the memos were added. Comparing i + 1 with the size also keeps
        // an empty page from being read, where size() - 1 would wrap round.
        for (size_t i = 0; i + 1 < pg.items.size(); i += 2) {
            const PageItem &num = pg.items[i], &text = pg.items[i + 1];
            ++rowsSeen;
            // Both cells of a row share its height; rows follow each other.
            EXPECT_DOUBLE_EQ(num.rect.height(), text.rect.height());
            // Zero marks the first row of a page, which has no row above it to touch.
            if (prevBottom > 0) {
                EXPECT_NEAR(num.rect.top(), prevBottom, 0.01);
            }
            prevBottom = num.rect.bottom();
            EXPECT_LE(num.rect.bottom(), bottomLimit + 0.01);
            if (text.text.startsWith(QStringLiteral("Açıklama")))
                EXPECT_GT(text.rect.height(), 3 * 20);
            else
                EXPECT_DOUBLE_EQ(text.rect.height(), 20);
        }
    }
    // A row cut in two at a page break would show up as an extra pair, and a dropped one as a
    // missing pair.
    EXPECT_EQ(rowsSeen, 12);
}

// The band is 400 units high while the whole sheet of 50 mm has about 189, so no new page can ever
// make it fit. The layout must then place it anyway instead of breaking again and again. Exactly
// two pages for two rows also means that no empty page comes before the first.
TEST(ReportLayout, BandTallerThanThePageStillPrintsAndEnds)
{
    Built b({QStringLiteral("N")}, {{1.0}, {2.0}});
    b.page->paperHeight = 50;
    auto *md = b.band(BandKind::MasterData, QStringLiteral("MD"), 15, 400);
    md->dataSetName = QStringLiteral("DS");
    b.memo(md, QStringLiteral("D"), QStringLiteral("[DS.N]"));
    PageList pages;
    ASSERT_TRUE(ReportEngine::prepare(b.report, pages));
    EXPECT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.pageText(1), QStringLiteral("2"));
}

TEST(ReportLayout, UserDataSetEventsDriveTheRows)
{
    // Events as a grid feeds them: the end is seen when a move finds no further row.
    int pos = 0, lastEnd = 0;
    const int count = 3;
    auto ds = std::make_shared<UserDataSet>(QStringList{QStringLiteral("ITEM_0001")});
    ds->name = QStringLiteral("GRID_PREV");
    // With no rows pos would stay 0, equal to lastEnd, and the very first end check would report
    // the end.
    ds->onFirst = [&] { pos = count ? 1 : 0; };
    ds->onNext = [&] {
        if (pos < count)
            ++pos;
    };
    // The end shows only as a move that left pos where it was. For three rows the checks see 1, 2
    // and 3 and remember each; the next move cannot pass 3, so the fourth check finds 3 again and
    // answers true. The data set must be asked once for each move: a second question without a
    // move would end the rows early. Setting lastEnd back to 0 makes the callbacks ready for
    // another run.
    ds->onCheckEof = [&] {
        if (pos == lastEnd) {
            lastEnd = 0;
            return true;
        }
        lastEnd = pos;
        return false;
    };
    ds->onGetValue = [&](const QString &field) -> QVariant {
        return field == QLatin1String("ITEM_0001") ? QVariant(QStringLiteral("satır %1").arg(pos)) : QVariant();
    };
    Report r;
    // The set is attached under the name that the band's dataSetName and the memo's text refer to.
    // Its callbacks hold references to pos and lastEnd, so preparing is possible only while these
    // locals live.
    r.attachDataSet(ds->name, ds);
    auto *p = r.addPage(QStringLiteral("PG01"));
    auto *md = p->add(std::make_unique<ReportBand>(BandKind::MasterData, QStringLiteral("MD01")));
    md->height = 18;
    md->dataSetName = QStringLiteral("GRID_PREV");
    auto *m = md->add(std::make_unique<MemoView>(QStringLiteral("DT_ITEM_0001")));
    m->text = QStringLiteral("[GRID_PREV.\"ITEM_0001\"]");
    m->width = 200;
    m->height = 18;
    PageList pages;
    ASSERT_TRUE(ReportEngine::prepare(r, pages));
    EXPECT_EQ(pages.pageText(0), QStringLiteral("satır 1\nsatır 2\nsatır 3"));
    // A second preparation starts again from the first row.
    ASSERT_TRUE(ReportEngine::prepare(r, pages));
    EXPECT_EQ(pages.pageText(0), QStringLiteral("satır 1\nsatır 2\nsatır 3"));
}

TEST(ReportLayout, PreparingWithoutClearingAppendsPages)
{
    Built b({QStringLiteral("N")}, {{1.0}});
    auto *md = b.band(BandKind::MasterData, QStringLiteral("MD"), 15, 20);
    md->dataSetName = QStringLiteral("DS");
    b.memo(md, QStringLiteral("D"), QStringLiteral("[DS.N]"));
    // This overload fills the report's own prepared list, and its flag says whether that list is
    // cleared first: one page, then a second appended, then one again.
    ASSERT_TRUE(ReportEngine::prepare(b.report, true));
    ASSERT_TRUE(ReportEngine::prepare(b.report, false));
    EXPECT_EQ(b.report.prepared.count(), 2);
    ASSERT_TRUE(ReportEngine::prepare(b.report, true));
    EXPECT_EQ(b.report.prepared.count(), 1);
}

TEST(ReportTemplateFormat, ReadsWhatItWritesAndRefusesOtherFiles)
{
    // The sample sets values that differ from plain ones, among them escaped characters, doubled
    // spaces, a line break inside a text and a null variable, so that a property lost on the way
    // is noticed.
    const QByteArray xml = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" previewbuttons="1464">
 <variable name="Tarih" type="date" value="2024-03-15"/>
 <variable name="Oran" type="number" value="0.18"/>
 <variable name="Bos" type="null"/>
 <function declaration="function Kdv(x: Extended): Extended" description="KDV" category="WQFunctions"/>
 <database name="CN01" connection="/veri/2024muh.wdb"/>
 <query name="RS1" database="CN01">SELECT * FROM [Hesaplar] WHERE Tutar &gt; 0</query>
 <table name="TB1" database="CN01" table="Hesaplar"/>
 <userdataset name="GRID_PREV" fields="ITEM_0001|ITEM_0002"/>
 <page name="PG01" paperwidth="210" paperheight="297" orientation="1" marginleft="5" marginright="5" margintop="8" marginbottom="8">
  <band kind="summary" name="SM" top="40" height="30" newpage="true">
   <memo name="M1" left="1" top="2" width="300" height="20" halign="2" valign="1" wrap="false" html="true" hidezeros="true" formatkind="2" format="dd.mm.yyyy" align="3" fill="#e6e6e6" dataset="RS1" field="Tarih">
    <frame sides="9" color="#ff0000" style="2" width="1.5" shadow="true" shadowcolor="#808080" shadowwidth="3"/>
    <font family="DejaVu Serif" size="9" bold="true" italic="true" underline="true" color="#0000ff"/>
    <text>  iki  boşluk &amp; [Tarih]
ikinci satır</text>
   </memo>
   <checkbox name="C1" left="0" top="0" width="20" height="20" checkedstyle="1" uncheckedstyle="0" expression="Oran &gt; 0"/>
   <line name="L1" left="0" top="25" width="500" height="0"><frame sides="0" color="#000000" style="0" width="2"/></line>
  </band>
 </page>
</report>
)XML";
    Report r;
    QString err;
    ASSERT_TRUE(ReportTemplate::read(r, xml, &err)) << err.toStdString();
    EXPECT_EQ(r.previewButtons, 1464);
    // Names are looked up without regard to case: the file has Tarih and Kdv, the lookups ask for
    // tarih and kdv.
    EXPECT_EQ(r.variable(QStringLiteral("tarih")).toDate(), QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(r.variable(QStringLiteral("Oran")).toDouble(), 0.18);
    ASSERT_TRUE(r.function(QStringLiteral("kdv")));
    // The cast does not check the type, but a null result stays null, so the assertion below still
    // catches a missing object.
    auto *m = static_cast<MemoView *>(r.find(QStringLiteral("M1")));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, QStringLiteral("  iki  boşluk & [Tarih]\nikinci satır"));
    EXPECT_EQ(m->font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(m->font.italic());
    EXPECT_EQ(m->frame.sides, 9);
    EXPECT_EQ(m->frame.color, QColor(255, 0, 0));
    EXPECT_EQ(m->align, 3);
    // The file gives the paper as 210 by 297; orientation 1 swaps the sides of the sheet, not the
    // stored paper size's meaning.
    EXPECT_EQ(r.pages().front()->sheetMm(), QSizeF(297, 210));
    const QByteArray written = ReportTemplate::write(r);
    Report again;
    ASSERT_TRUE(ReportTemplate::read(again, written, &err)) << err.toStdString();
    // What was written is read into a second report and written again, and both outputs must be
    // equal byte for byte. The hand-written sample itself is not compared, as its layout of blanks
    // and attributes need not be the writer's.
    EXPECT_EQ(ReportTemplate::write(again), written);

    // Not a template of ours: refused with a reason, the report left empty.
    for (const QByteArray &bad : {QByteArray("<?xml version=\"1.0\"?><TfrxReport Version=\"6\"/>"),
                                  QByteArray("<report><page><band kind=\"yok\"/></page></report>"),
                                  QByteArray("<report><page>"), QByteArray("düz metin")}) {
        Report x;
        QString why;
        EXPECT_FALSE(ReportTemplate::read(x, bad, &why)) << bad.constData();
        EXPECT_FALSE(why.isEmpty());
        EXPECT_TRUE(x.children().empty());
    }
}

TEST(ReportLayout, AnRtfMemoFillsItsFieldsAndDatePerRowAndKeepsOtherBrackets)
{
    // One letter (a field of the first row of a set of its own), printed once
    // for each row of the master band, one page each.
    QTextDocument letter;
    // The third line holds brackets that must stay as typed: an unknown field of a known set, a
    // plain word, and a field of an unknown set.
    letter.setPlainText(QStringLiteral("Sayın [MK.\"Ünvan\"],\n[MK.\"Vergi Daire Adı\"] / [Date]\n[MK.\"Yok\"] [Başka] [XX.\"Ünvan\"]"));
    Built b({QStringLiteral("Ünvan"), QStringLiteral("Vergi Daire Adı")},
            {{QStringLiteral("Ayşe Çınar"), QStringLiteral("Kadıköy")}, {QStringLiteral("Işık Ltd"), QVariant()}});
    b.report.children().front()->name = QStringLiteral("MK");  // the letter's data set name
    auto file = std::make_unique<UserDataComponent>(QStringLiteral("Dilekce_File"));
    file->dataSet->setFieldNames({QStringLiteral("Dosya")});
    // fromLatin1 turns each byte into the character of the same value, so the RTF bytes pass
    // through the string unchanged.
    file->dataSet->setRows({{QString::fromLatin1(RtfText::write(letter))}});
    b.report.add(std::move(file));
    auto *md = b.band(BandKind::MasterData, QStringLiteral("MD"), 0, 40);
    md->dataSetName = QStringLiteral("MK");
    md->startNewPage = true;
    // Filling takes two steps: the memo's text yields the letter from its own one-row set, then
    // the fields inside the letter are filled from the current row of the master band.
    MemoView *m = b.memo(md, QStringLiteral("Dilekce"), QStringLiteral("[Dilekce_File.\"Dosya\"]"), 0, 600);
    m->rtf = true;
    m->stretch = true;
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // The second row has a null tax office, which prints as nothing and leaves the line starting
    // with " / ". The band starts a new page for each row, yet no empty page precedes the first.
    // One arg() call replaces both %1 marks.
    EXPECT_EQ(b.texts(), QStringLiteral("Sayın Ayşe Çınar,\nKadıköy / %1\n[MK.\"Yok\"] [Başka] [XX.\"Ünvan\"]\n--\n"
                                        "Sayın Işık Ltd,\n / %1\n[MK.\"Yok\"] [Başka] [XX.\"Ünvan\"]")
                             .arg(today));

    PageList pages;
    QString err;
    ASSERT_TRUE(ReportEngine::prepare(b.report, pages, &err)) << err.toStdString();
    ASSERT_EQ(pages.count(), 2);
    const PageItem &item = pages.page(0).items.front();
    EXPECT_TRUE(item.document.contains(QStringLiteral("Ayşe Çınar"))) << "drawn as a document";
    EXPECT_GT(item.rect.height(), 40) << "three lines grow the band";

    // A value that is no RTF prints as its text.
    Built plain({QStringLiteral("A")}, {{QStringLiteral("düz [Date]")}});
    MemoView *p = plain.memo(plain.band(BandKind::MasterData, QStringLiteral("MD"), 0, 20), QStringLiteral("M"),
                             QStringLiteral("[DS.A]"));
    static_cast<ReportBand *>(plain.page->find(QStringLiteral("MD")))->dataSetName = QStringLiteral("DS");
    p->rtf = true;
    // The brackets inside the value stay: the value is data, and only the content of an RTF letter
    // is searched for fields.
    EXPECT_EQ(plain.texts(), QStringLiteral("düz [Date]"));
}

}  // namespace
