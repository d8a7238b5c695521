// The e-ledger entry windows over the demo's 2024 documents: a new income
// document typed and saved with its total, "Yeni Belge" keeping the
// counterparty but never the saved document's service id, "Kdv'siz" locking
// rate and VAT, the withholding code "013" locking its amount, a document
// the service knows keeping its lines and date, and a refused save or a
// close answered No losing nothing unasked.

#include "isl/ortak/core/DftrBynGirisKural.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "isl/ortak/frmdftbynekayitGiris.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "testing/fixtures/DemoDftrByn.h"
#include "EDemoFirmTest.h"
#include "testing/fixtures/EngineTest.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/ModuleChrome.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridTableView.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

namespace egiris_test {

QString u8(const char *s) { return QString::fromUtf8(s); }

class EGirisWindow : public quxor::testing::EDemoFirmTest
{
protected:
    void SetUp() override
    {
        EDemoFirmTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        loadTheme();
        openDemoFirm();
    }
    static void click(ModuleWindow &w, const char *key)
    {
        QAction *a = w.action(u8(key));
        ASSERT_TRUE(a) << key;
        w.chrome()->clickItem(a);
    }
    // A list cell chosen as its drop-down writes it.
    static void pick(GridControl *g, int pos, const char *key, const QVariant &value)
    {
        const GridColumn *c = g->columns().item(u8(key));
        ASSERT_TRUE(c) << key;
        g->setRow(pos);
        ASSERT_TRUE(g->editCell(g->modelRowOf(pos), g->viewIndexOf(c), value)) << key;
        QApplication::processEvents();
    }
    // A line cell typed where the keyboard is: a click, F2 when no editor opened, the text (a list's entry by its
    // first characters), Enter.
    static void keys(GridControl *g, int pos, const char *key, const char *text)
    {
        const QModelIndex ix = gridtest::cellIndex(*g, pos, u8(key));
        ASSERT_TRUE(ix.isValid()) << key;
        QTableView *v = g->tableView();
        v->scrollTo(ix);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        QApplication::processEvents();
        if (QApplication::focusWidget() == v)
            gridtest::keyAtFocus(Qt::Key_F2);
        ASSERT_NE(QApplication::focusWidget(), v) << key << ": no editor opened";
        if (auto *le = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            le && le->parentWidget() && le->parentWidget()->inherits("ctrlGridText"))
            gridtest::keyAtFocus(Qt::Key_Delete);
        gridtest::typeAtFocus(u8(text));
        gridtest::keyAtFocus(Qt::Key_Return);
    }
    static QVariant at(GridControl *g, int pos, const char *key) { return g->value(pos, g->columns().item(u8(key))); }
    QString rows(const QString &sql) const
    {
        const ServiceDb::Rows r = ServiceDb::query(year(), sql);
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList f;
            for (const QVariant &v : row)
                f << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            out << f.join(u'|');
        }
        return r.ok ? out.join(u'\n') : r.error;
    }
    // One income line typed on the new row: sale and record type chosen, amount and rate typed, committed.
    static void incomeLine(GridControl *g, const char *amount, const char *rate)
    {
        const int nr = g->newRowPosition();
        pick(g, nr, "fld_02_satisTuruKoduæ", QStringLiteral("1"));
        pick(g, nr, "fld_02_gelirKayitTuruKoduæ", QStringLiteral("1"));
        ASSERT_TRUE(gridtest::typeInto(*g, nr, u8("fld_02_kdvOraniæ"), u8(rate)));
        ASSERT_TRUE(gridtest::typeInto(*g, nr, u8("fld_02_tutaræ"), u8(amount)));
        ASSERT_TRUE(g->commitCurrentRow());
        QApplication::processEvents();
    }
};

TEST_P(EGirisWindow, ANewIncomeDocumentIsSavedWithItsLinesAndTotalAndYeniBelgeKeepsTheCounterpartyOnly)
{
    qx::ScriptedMessages msgs;
    MdlWQForm::ScriptedMsgBox notices;
    // The demo's income combination in the rule table (the shipped table holds none): document, sale and record type 1.
    run(common(), u8("INSERT INTO tbl_om_vlistGelirIslæ ( fld_02_gelirBelgeTuruKoduæ, fld_02_satisTuruKoduæ, fld_02_gelirKayitTuruKoduæ ) "
                     "VALUES ( '1', '1', '1' )"));
    frmdftbynekayitGlr w(nullptr);
    w.setMeRef(0);
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), u8("Gelir Girişi"));
    EXPECT_FALSE(w.action(u8("Kayıt"))->isEnabled()) << "nothing to save yet";
    GridControl *mac = w.gridMac(), *dac = w.gridDac();
    EXPECT_EQ(at(mac, 1, "fld_02_gelirBelgeTuruKoduæ").toString(), u8("1"));
    EXPECT_FALSE(at(mac, 1, "fld_02_nihaiTuketiciæ").toBool());
    // A new document without lines is refused and keeps what was typed.
    ASSERT_TRUE(gridtest::typeIntoCard(*mac, u8("fld_02_belgeTarihiæ"), u8("05.03.2024")));
    ASSERT_TRUE(gridtest::typeIntoCard(*mac, u8("fld_02_belgeSeriNoæ"), u8("A")));
    ASSERT_TRUE(gridtest::typeIntoCard(*mac, u8("fld_02_belgeSiraNoæ"), u8("A-0099")));
    ASSERT_TRUE(gridtest::typeIntoCard(*mac, u8("fld_02_tcknVknæ"), u8("12345678901")));
    ASSERT_TRUE(gridtest::typeIntoCard(*mac, u8("fld_02_soyadæ"), u8("Yılmaz")));
    ASSERT_TRUE(w.action(u8("Kayıt"))->isEnabled());
    click(w, "Kayıt");
    ASSERT_GT(notices.count(), 0);
    EXPECT_EQ(notices.calls().last().content, u8("detay satırsız kayıt yapılamaz."));
    EXPECT_EQ(notices.calls().last().seconds, 2);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.headerText(u8("fld_02_soyadæ")), u8("Yılmaz"));
    EXPECT_EQ(w.headerText(u8("fld_02_belgeTarihiæ")), u8("05.03.2024")) << "a date inside the period stays";

    incomeLine(dac, "100", "18");
    EXPECT_EQ(at(dac, 1, "fld_02_kdvæ").toDouble(), 18.0);
    EXPECT_EQ(dac->columns().item(u8("fld_02_kdvOraniæ"))->defaultValue().toInt(), 18) << "a new line starts with the last rate";
    // The second line by keys alone, each list entry by its code: 50 at 18 %, "Diğer İşlemler" 504 opening the
    // partial withholding 604 (half the VAT), the withholding code 041 and its amount 1,00 typed. Ctrl+K comes
    // while the line is still open.
    const int nr = dac->newRowPosition();
    keys(dac, nr, "fld_02_satisTuruKoduæ", "1");
    keys(dac, nr, "fld_02_gelirKayitTuruKoduæ", "1");
    keys(dac, nr, "fld_02_kdvOraniæ", "18");
    keys(dac, nr, "fld_02_tutaræ", "50");
    keys(dac, nr, "fld_02_digerIslemlerKoduæ", "504");
    keys(dac, nr, "fld_02_kismiTevkifatKoduæ", "604");
    keys(dac, nr, "fld_02_stopajKoduæ", "041");
    keys(dac, nr, "fld_02_stopajTutariæ", "1");
    EXPECT_EQ(at(dac, nr, "fld_02_gelirKayitTuruKoduæ").toString(), u8("1"));
    EXPECT_EQ(at(dac, nr, "fld_02_digerIslemlerKoduæ").toString(), u8("504"));
    EXPECT_EQ(at(dac, nr, "fld_02_stopajKoduæ").toString(), u8("041")) << "the withholding code's list offers its codes";
    EXPECT_DOUBLE_EQ(at(dac, nr, "fld_00_kismiTevkifatTutariæ").toDouble(), 4.5);
    if (!pg() && QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR))) {
        EXPECT_TRUE(w.grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/frmdftbynekayitGlr.png")));
    }
    // "Yeni Belge" without "Belge sahibi boşalt": the next document keeps the counterparty, the number moves on.
    click(w, "KaydetYeni");
    w.action(u8("bosaltSicil"))->setChecked(false);
    w.action(u8("arttirEvrak"))->setChecked(true);
    gridtest::keyAtFocus(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(notices.count(), 1) << notices.calls().last().content.toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.meRef(), 0);
    EXPECT_EQ(w.lineCount(), 0);
    EXPECT_EQ(w.headerText(u8("fld_02_tcknVknæ")), u8("12345678901"));
    EXPECT_EQ(w.headerText(u8("fld_02_belgeSiraNoæ")), u8("A-0100"));
    EXPECT_TRUE(at(mac, 1, "fld_02_idæ").toString().isEmpty());
    EXPECT_FALSE(w.action(u8("Kayıt"))->isEnabled());
    EXPECT_EQ(rows(u8("SELECT fld_02_belgeSiraNoæ, fld_02_tcknVknæ, fld_02_soyadæ, fld_02_belgeTutariæ FROM tbl_isl_gelirMacæ "
                      "WHERE fld_00_refæ >= 100")),
              u8("A-0099|12345678901|Yılmaz|171.5"));
    EXPECT_EQ(rows(u8("SELECT d.fld_02_tutaræ, d.fld_02_kdvæ, d.fld_02_stopajTutariæ, d.fld_00_kismiTevkifatTutariæ, "
                      "d.fld_02_kismiTevkifatKoduæ FROM tbl_isl_gelirDacæ d INNER JOIN tbl_isl_gelirMacæ m ON "
                      "m.fld_00_refæ = d.fld_01_refæ WHERE m.fld_02_belgeSiraNoæ = 'A-0099' ORDER BY d.fld_00_refæ")),
              u8("100|18|0|0|\n50|9|1|4.5|604"));
    EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
}

TEST_P(EGirisWindow, LineRulesLockVatWithholdingAndAKnownDocumentsLines)
{
    qx::ScriptedMessages msgs;
    MdlWQForm::ScriptedMsgBox notices;
    {
        frmdftbynekayitGdr w(nullptr);
        ASSERT_TRUE(w.load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        GridControl *dac = w.gridDac();
        const int nr = dac->newRowPosition();
        ASSERT_TRUE(gridtest::typeInto(*dac, nr, u8("fld_02_kdvOraniæ"), u8("18")));
        ASSERT_TRUE(gridtest::typeInto(*dac, nr, u8("fld_02_tutaræ"), u8("1000")));
        EXPECT_EQ(at(dac, nr, "fld_02_kdvæ").toDouble(), 180.0);
        pick(dac, nr, "fld_02_kdvsizIslemæ", true);
        EXPECT_EQ(at(dac, nr, "fld_02_kdvOraniæ").toInt(), 0);
        EXPECT_EQ(at(dac, nr, "fld_02_kdvæ").toDouble(), 0.0);
        EXPECT_FALSE(dac->columns().item(u8("fld_02_kdvOraniæ"))->selectable());
        pick(dac, nr, "fld_02_stopajKoduæ", QStringLiteral("013"));
        EXPECT_FALSE(dac->columns().item(u8("fld_02_stopajTutariæ"))->selectable());
        EXPECT_EQ(at(dac, nr, "fld_02_stopajTutariæ").toDouble(), 0.0);
        EXPECT_TRUE(dac->columns().item(u8("fld_00_dvTutariæ"))->selectable()) << "the code is not empty";
        if (!pg() && QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR))) {
            EXPECT_TRUE(w.grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/frmdftbynekayitGdr.png")));
        }
        // Closing with changes and answering No keeps the tables as they were.
        const QString before = rows(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ"));
        msgs.answer(qx::ResNo);
        click(w, "Vazgeç");
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.lastText(), u8("Değişiklikleri kayıt etmek istiyor musunuz?"));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(rows(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ")), before);
    }
    // The uploaded 4 March expense (demo-gd-2): no line added or deleted, its date locked.
    frmdftbynekayitGdr w(nullptr);
    w.setMeRef(2);
    ASSERT_TRUE(w.load());
    w.show();
    EXPECT_EQ(w.lineCount(), 2);
    EXPECT_FALSE(w.gridDac()->allowAddNew());
    EXPECT_FALSE(w.gridDac()->allowDelete());
    EXPECT_FALSE(w.gridMac()->columns().item(u8("fld_02_belgeTarihiæ"))->selectable());
    EXPECT_EQ(w.headerText(u8("fld_02_belgeSiraNoæ")), u8("000214"));
    EXPECT_EQ(w.headerText(u8("fld_02_belgeTarihiæ")), u8("04.03.2024")) << "a stored date shows as the date";
    // A refused save keeps the window open: an empty required header column.
    ASSERT_TRUE(gridtest::typeIntoCard(*w.gridMac(), u8("fld_00_okod1æ"), u8("X")));
    msgs.answer(qx::ResYes);
    w.gridMac()->columns().item(u8("fld_02_giderBelgeTuruKoduæ"))->setSelectable(true);
    pick(w.gridMac(), 1, "fld_02_giderBelgeTuruKoduæ", QVariant());
    click(w, "Vazgeç");
    ASSERT_GT(notices.count(), 0);
    EXPECT_TRUE(notices.calls().last().content.endsWith(u8("' alanı boş bırakılamaz."))) << notices.calls().last().content.toStdString();
    EXPECT_EQ(notices.calls().last().seconds, 1);
    EXPECT_TRUE(w.isVisible()) << "the save was refused: the window stays with what was typed";
    EXPECT_EQ(w.headerText(u8("fld_00_okod1æ")), u8("X"));
    EXPECT_EQ(rows(u8("SELECT fld_02_giderBelgeTuruKoduæ, fld_00_okod1æ FROM tbl_isl_giderMacæ WHERE fld_00_refæ = 2")), u8("1|"));
}

QUXOR_ENGINE_SUITE(EGirisWindow);

}  // namespace egiris_test
