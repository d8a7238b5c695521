// The grid's tool dialogs driven with real key events: the find dialog, the
// filter builder and the grid settings dialog, with their screenshots.

#include "common/helpers/MessageSeam.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/SkinSlices.h"
#include "ui/forms/tests/ChromeTestSkin.h"
#include "ui/grid/FrmWQGridBul.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// Creates the directory when it is missing; mkpath also succeeds when it is already there.
QString dialogShot(const QString &name)
{
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// Types the text one character at a time. The events carry the character but the key code 0, so
// letters such as ı or ş do not depend on a keyboard layout. sendEvent returns only after the
// event has been handled, so a character is dealt with before the next one is sent.
void dialogType(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// A list of parties: code, title (searchable), kind (a value list, searchable), balance.
class PartyList
{
public:
    // Builds the columns first, then the rows, and binds last. The rows come from memory through
    // ubRowAdd, so no database is needed. A 1 as the tag's fifth character flags a column for
    // finding; kod and bakiye lack it.
    PartyList()
    {
        addCol(grid, QStringLiteral("kod"), QStringLiteral("Kod"))->setCaption(QStringLiteral("Kodu"));
        GridColumn *ad = addCol(grid, QStringLiteral("ad"), QStringLiteral("Ad"));
        ad->setCaption(QStringLiteral("Ünvanı"));
        ad->setTag(QStringLiteral("000010000000"));
        GridColumn *tur = addCol(grid, QStringLiteral("tur"), QStringLiteral("Tur"));
        tur->setCaption(QStringLiteral("Türü"));
        tur->setTag(QStringLiteral("000010000000"));
        tur->setHasValueList(true);
        // The cells hold A or S, while the user sees and searches for Alıcı or Satıcı.
        tur->valueList().add(QStringLiteral("A"), QStringLiteral("Alıcı"));
        tur->valueList().add(QStringLiteral("S"), QStringLiteral("Satıcı"));
        GridColumn *b = addCol(grid, QStringLiteral("bakiye"), QStringLiteral("Bakiye"), 2, 2, 1, QStringLiteral("#,##0.00"));
        b->setCaption(QStringLiteral("Bakiye"));
        grid.setDataMode(99);
        grid.setAllowEdit(false);
        grid.resize(520, 240);
        gx.init(&grid);
        gx.setUbIsData(true);
        // Two names begin with "örnek", so a short text must stop at the first and a longer one
        // must reach the last row. The names also have Ö, Ç and İ, which the lower-case searches
        // must match.
        const struct { const char *kod, *ad, *tur; double b; } rows[] = {
            {"120.01", "ÖRNEK Ticaret", "A", 1500}, {"120.02", "Çınar Yapı", "S", 20},
            {"120.03", "İpek Tekstil", "A", 310}, {"320.01", "Örnekköy Kooperatifi", "S", 75},
        };
        // The values stand in the order in which the columns were added.
        for (const auto &r : rows)
            gx.ubRowAdd({QString::fromUtf8(r.kod), QString::fromUtf8(r.ad), QString::fromUtf8(r.tur), r.b});
        // An ASSERT_ returns from its function and cannot be used in a constructor, so a failed
        // bind is reported here and the test goes on.
        EXPECT_TRUE(gx.rebindEX());
    }
    // Reads the current row, which is how the tests see where a search has moved the grid.
    QString currentAd() { return gx.valueC(QStringLiteral("ad")).toString(); }
    GridControl grid;
    clsGridEX gx;
};

}  // namespace

// The theme a module run loads, so the window chrome draws its frame.
struct ChromeTheme {
    // These settings are shared by the whole program, not held by one dialog. Declare the theme
    // before the dialogs in a test, so that it is destroyed after them and they never lose their
    // skin while alive.
    ChromeTheme()
    {
        MdlCtlForm::puPictureFormAta(chrometest::drawnSkin());
        MdlCtlForm::puMeasuresAta(SkinSlices::builtInMeasures());
        MdlCtlForm::puColorsAta(chrometest::colorText()
                                + QStringLiteral("\"ComboBox\"\r\n BackColor = 16777215\r\n ForeColor = 3355443\r\n"));
    }
    // Puts the empty settings back, so that later tests do not inherit this skin.
    ~ChromeTheme()
    {
        MdlCtlForm::puPictureFormAta(nullptr);
        MdlCtlForm::puMeasuresAta(QString());
        MdlCtlForm::puColorsAta(QString());
    }
};

TEST(GridFindDialogTest, TypingMovesTheGridAndAFailingCharacterIsTakenAwayWhenAsked)
{
    ChromeTheme theme;
    PartyList list;
    list.grid.show();
    FrmWQGridBul dlg;
    dlg.setCGridSource(&list.gx);
    ASSERT_EQ(dlg.aramaYeriBox()->count(), 4);           // the columns flagged for finding, then the others shown
    // Ünvanı comes first although kod is the grid's first column, because flagged columns go ahead
    // of the rest.
    EXPECT_EQ(dlg.aramaYeriBox()->itemText(0), QStringLiteral("Ünvanı"));
    EXPECT_EQ(dlg.aramaTipiBox()->currentData(), QVariant(QStringLiteral("BASLAYAN")));
    dlg.show();
    QLineEdit *box = dlg.arananBox();
    dialogType(box, QStringLiteral("x"));                   // not ready yet: dropped
    EXPECT_TRUE(box->text().isEmpty());
    // Typing counts only once the dialog reports itself ready, so the cases below must wait for
    // this.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.isReady(); }, 3000));

    struct Case { const char *type; bool silinsin; const char *typed; const char *text; const char *row; };
    // The order of the cases matters. The last one finds nothing and expects the row that the ESIT
    // case before it left current.
    const Case cases[] = {
        {"BASLAYAN", false, "ör", "ör", "ÖRNEK Ticaret"},
        {"BASLAYAN", false, "örnekk", "örnekk", "Örnekköy Kooperatifi"},
        {"BASLAYAN", true, "çıx", "çı", "Çınar Yapı"},     // the x finds nothing and goes again
        {"ICEREN", true, "tekz", "tek", "İpek Tekstil"},
        {"ESIT", true, "çınar yapıx", "çınar yapıx", "Çınar Yapı"},  // never taken away
        {"BASLAYAN", false, "zz", "zz", "Çınar Yapı"},   // nothing found: the grid stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dlg.aramaYeriBox()->setCurrentIndex(0);
        dlg.aramaTipiBox()->setCurrentIndex(dlg.aramaTipiBox()->findData(QString::fromLatin1(c.type)));
        // The menu item toggles, so it is clicked only when the state differs from the wanted one;
        // a click each time would undo the setting in every second case.
        if (dlg.silinsin() != c.silinsin)  // the chrome menu's check item, as the user clicks it
            dlg.ctlForm()->MenuEmulateClick(QStringLiteral("Bulanamayınca_Silinsin"));
        ASSERT_EQ(dlg.silinsin(), c.silinsin);
        box->clear();
        // An exact search has no match until the whole name is in the box. The full name is typed
        // first to show that it does match; the run with the extra x then passes through the same
        // match and must keep both the row and the text.
        if (QString::fromLatin1(c.type) == QLatin1String("ESIT")) {
            dialogType(box, QStringLiteral("çınar yapı"));
            EXPECT_EQ(list.currentAd(), QStringLiteral("Çınar Yapı"));
            box->clear();
        }
        // For "çıx", ç and çı move the grid to Çınar Yapı, x finds nothing and is removed, and
        // "çı" is left. For "tekz" the search is for text anywhere in the name, so "tek" stops at
        // İpek Tekstil.
        dialogType(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(list.currentAd(), QString::fromUtf8(c.row));
    }
    // A value-list column: "içeren" in any case, "başlayan" in the list's case.
    dlg.aramaYeriBox()->setCurrentIndex(1);
    dlg.aramaTipiBox()->setCurrentIndex(dlg.aramaTipiBox()->findData(QStringLiteral("ICEREN")));
    box->clear();
    // The list text is Satıcı, and SATI is found inside it with the case ignored. The cell's value
    // is then the code S, not the text.
    dialogType(box, QStringLiteral("SATI"));
    EXPECT_EQ(list.gx.valueC(QStringLiteral("tur")), QVariant(QStringLiteral("S")));
    dlg.aramaTipiBox()->setCurrentIndex(dlg.aramaTipiBox()->findData(QStringLiteral("BASLAYAN")));
    // Moves away from the S row that was just found. The lower-case "satı" must then fail, because
    // this kind of search respects the case of the list text.
    list.gx.setRow(1);
    box->clear();
    dialogType(box, QStringLiteral("satı"));
    EXPECT_FALSE(dlg.lastFound());
    box->setText(QStringLiteral("Alıcı"));
    // The text was set without key events, so it is the change of search type that comes last
    // before the check.
    dlg.aramaTipiBox()->setCurrentIndex(dlg.aramaTipiBox()->findData(QStringLiteral("ICEREN")));
    EXPECT_EQ(list.gx.valueC(QStringLiteral("tur")), QVariant(QStringLiteral("A")));

    dlg.aramaYeriBox()->setCurrentIndex(0);
    box->setText(QStringLiteral("ör"));
    // The mask covers the form while it starts, so the picture is taken only after it has gone.
    // The wait gives up after three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&dlg] { return !dlg.ctlForm()->maskVisible(); }, 3000)) << "the start-up mask never lifted";
    QApplication::processEvents();
    EXPECT_TRUE(dlg.grab().save(dialogShot(QStringLiteral("grid-find-dialog.png"))));
}

// A grid that flags no column for the search offers the columns it shows
// (a search without places could find nothing).
TEST(GridFindDialogTest, TheToolLauncherOpensItAndAGridWithoutSearchableColumnsOffersItsShownOnes)
{
    // Registering puts the dialog into the tool table under the name that hasTool asks for.
    FrmWQGridBul::registerTool();
    EXPECT_TRUE(MdlWQForm::hasTool(QStringLiteral("Arama")));
    GridControl grid;
    addCol(grid, QStringLiteral("kod"), QStringLiteral("Kod"));
    // A hidden column must not be offered, which leaves two places out of three columns.
    addCol(grid, QStringLiteral("gizli"), QStringLiteral("Gizli"))->setVisible(false);
    addCol(grid, QStringLiteral("ad"), QStringLiteral("Adı"));
    clsGridEX gx;
    gx.init(&grid);
    FrmWQGridBul dlg;
    dlg.setCGridSource(&gx);
    ASSERT_EQ(dlg.aramaYeriBox()->count(), 2);
    // No captions were set here, so the key is shown: the last column offers "ad" and not its
    // field name "Adı".
    EXPECT_EQ(dlg.aramaYeriBox()->itemText(0), QStringLiteral("kod"));
    EXPECT_EQ(dlg.aramaYeriBox()->itemText(1), QStringLiteral("ad"));
    EXPECT_EQ(dlg.ctlForm()->caption(), QStringLiteral("Arama Motoru"));
    EXPECT_FALSE(dlg.silinsin());
    dlg.show();
    // The key goes to the text box, as it would for a user who is typing, and must still reach the
    // window.
    QTest::keyClick(dlg.arananBox(), Qt::Key_Escape);  // Esc closes the window
    EXPECT_FALSE(dlg.isVisible());
}

// ------------------------------------------------------------------ filter builder

#include "common/data/DbConnection.h"
#include "common/data/mdlDatabaseAdo.h"
#include "ui/grid/FrmWQFiltre.h"
#include "ui/grid/FrmWQGridAyar.h"
#include "ui/grid/GridDataLayer.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

class GridFilterDialogTest : public quxor::testing::TempDirTest
{
protected:
    // Creates the table, fills it, describes the columns and then binds the grid. Steps that later
    // ones depend on use ASSERT_, so a failure stops the set-up at its cause.
    void SetUp() override
    {
        TempDirTest::SetUp();
        qx::DbConnection::setDataRoot(path());
        qx::DbStatus st;
        cn = qx::DbConnection::create(path(QStringLiteral("c.wdb")), qx::DbEngine::Sqlite, &st);
        ASSERT_TRUE(cn) << st.message.toStdString();
        // Columns are parted by | and give a name, a type and, for text, a length.
        ASSERT_TRUE(mdlDatabaseAdo::DBCreateTable(cn, QStringLiteral("Cari"),
                                                  QStringLiteral("Kod,TXT,10|Adi,TXT,50|Bakiye,DBL|Aktif,BOOLEAN|Tur,TXT,1")));
        const struct { const char *kod, *adi; double b; bool aktif; const char *tur; } rows[] = {
            {"C1", "ÖRNEK Ltd", 150, true, "A"}, {"C2", "Ahmet", 50, false, "S"},
            {"C3", "O'Brien", 20, true, "S"}, {"C4", "Çiçek", 100, false, "A"},
        };
        // The values are bound as parameters, so the apostrophe in O'Brien needs no escaping. True
        // is stored as -1 and false as 0.
        for (const auto &r : rows)
            ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO Cari (Kod, Adi, Bakiye, Aktif, Tur) VALUES (?, ?, ?, ?, ?)"),
                                 {QString::fromUtf8(r.kod), QString::fromUtf8(r.adi), r.b, r.aktif ? -1 : 0,
                                  QString::fromUtf8(r.tur)}, &st));
        // Adds a column and returns it, so that a caller can go on setting it. Captions go through
        // fromUtf8 because of their Turkish letters; keys, fields and tags are plain ASCII.
        auto col = [this](const char *key, const char *field, const char *caption, const char *tag) {
            GridColumn *c = addCol(grid, QString::fromLatin1(key), QString::fromLatin1(field));
            c->setCaption(QString::fromUtf8(caption));
            c->setTag(QString::fromLatin1(tag));
            return c;
        };
        // In these tags the third character makes a column filterable and the fourth marks its row
        // from the start. Kod has neither, so the filter dialog lists four columns of the five.
        col("kod", "Kod", "Kodu", "000000000000");
        col("adi", "Adi", "Ünvanı", "101110000000");  // filtered, marked, searched
        col("bakiye", "Bakiye", "Bakiye", "001000000000")->setSortType(2);
        col("aktif", "Aktif", "Aktif", "001000000000");
        GridColumn *tur = col("tur", "Tur", "Türü", "101100000000");
        tur->setHasValueList(true);
        tur->setReplaceValues(true);
        tur->valueList().add(QStringLiteral("A"), QStringLiteral("Alıcı"));
        tur->valueList().add(QStringLiteral("S"), QStringLiteral("Satıcı"));
        grid.setDataMode(1);
        grid.setAllowEdit(false);
        // The tag carries the query that rebindEX gets below, plus a middle dot ahead of ORDER BY,
        // the place where SQL takes a WHERE clause. With the dot in it the text is not valid SQL
        // and cannot be run as it stands.
        grid.setTag(QStringLiteral("SELECT Kod, Adi, Bakiye, Aktif, Tur FROM Cari \u00B7ORDER BY Kod"));
        grid.resize(520, 220);
        gx.init(&grid);
        db = std::make_unique<DbGridConnection>(cn);
        ASSERT_TRUE(gx.rebindEX(db.get(), QStringLiteral("SELECT Kod, Adi, Bakiye, Aktif, Tur FROM Cari ORDER BY Kod")));
    }
    // Joins the codes of the rows in grid order, so one comparison checks both which rows are left
    // and how they are sorted. An empty grid gives an empty string.
    QString kods()
    {
        QStringList out;
        for (int r = 1; r <= gx.itemCount(); ++r)
            out << gx.valueRC(r, QStringLiteral("kod")).toString();
        return out.join(QLatin1Char(';'));
    }
    // The grid and gx are declared last and so are destroyed first, while the connection they were
    // bound to is still there.
    qx::DbConnectionPtr cn;
    std::unique_ptr<DbGridConnection> db;
    GridControl grid;
    clsGridEX gx;
};

TEST_F(GridFilterDialogTest, MarkedRowsFilterTheGridAndTheMarksComeBackNextTime)
{
    ChromeTheme theme;
    // Held by pointer so that the dialog can be destroyed in the middle of the test, which is when
    // it saves its marks.
    auto dlg = std::make_unique<FrmWQFiltre>();
    dlg->setCGridSource(&gx);
    ASSERT_EQ(dlg->rowCount(), 4);  // the filterable columns
    const int adi = dlg->rowOf(QStringLiteral("adi")), bakiye = dlg->rowOf(QStringLiteral("bakiye"));
    const int aktif = dlg->rowOf(QStringLiteral("aktif")), tur = dlg->rowOf(QStringLiteral("tur"));
    // The caption is preceded by the name of the column's table in capitals.
    EXPECT_EQ(dlg->table()->item(adi, 1)->text(), QStringLiteral("[CARI] Ünvanı"));
    EXPECT_TRUE(dlg->isMarked(adi));
    EXPECT_TRUE(dlg->isMarked(tur));
    EXPECT_FALSE(dlg->isMarked(bakiye));
    // A flag that has not been touched reads as Yok, and a list without a saved choice reads as
    // having all its entries ticked.
    EXPECT_EQ(dlg->condition(aktif), QStringLiteral("       Yok"));
    EXPECT_EQ(dlg->condition(tur), QStringLiteral("Alıcı , Satıcı"));
    EXPECT_TRUE(dlg->applyButton()->isEnabled());

    dlg->setCondition(bakiye, QStringLiteral(">=100"));  // unmarked: cannot be edited
    EXPECT_TRUE(dlg->condition(bakiye).isEmpty());
    dlg->setMarked(bakiye, true);
    // A comma separates alternatives: a balance of 100 or more, or one from 20 to 30. That keeps
    // C1 (150), C3 (20) and C4 (100) and drops C2 (50).
    dlg->setCondition(bakiye, QStringLiteral("=>100,20-30"));
    EXPECT_EQ(dlg->condition(bakiye), QStringLiteral(">=100 , 20 - 30"));  // read back normalised
    dlg->setCondition(adi, QStringLiteral("O'B%*"));
    EXPECT_EQ(dlg->condition(adi), QStringLiteral("OB*"));                 // ' and % are refused
    dlg->applyFilter();
    // OB* matches no name, since O'Brien has an apostrophe after the O. Marked rows are combined
    // with AND, so the balances that do match cannot save any row.
    EXPECT_EQ(kods(), QStringLiteral(""));
    // The three patterns let through ÖRNEK, Çiçek and O'Brien, whatever the case, and leave out
    // Ahmet. Those are also the rows that pass the balance condition.
    dlg->setCondition(adi, QStringLiteral("ö*,ç*,o*"));
    dlg->applyFilter();
    EXPECT_EQ(kods(), QStringLiteral("C1;C3;C4"));
    EXPECT_TRUE(dlg->cancelButton()->isEnabled());
    // The value list: clearing all leaves the first entry ticked.
    dlg->tickAll(tur, false);
    EXPECT_EQ(dlg->listTicks(tur), (QVariantList{QStringLiteral("A")}));
    // S alone fits C2 and C3; C2 already fails on its name and balance, so C3 is left.
    dlg->setListTicks(tur, {QStringLiteral("S")});
    dlg->applyFilter();
    EXPECT_EQ(kods(), QStringLiteral("C3"));
    // A flag left as it was filters on false once marked.
    dlg->setCondition(adi, QString());
    // Balance is unmarked, the name condition is empty and all list entries are ticked, so the
    // flag is the only thing left that can remove rows.
    dlg->setMarked(bakiye, false);
    dlg->tickAll(tur, true);
    dlg->setMarked(aktif, true);
    dlg->applyFilter();
    EXPECT_EQ(kods(), QStringLiteral("C2;C4"));
    // The same mark with the flag set turns the result round, from the rows stored as 0 to those
    // stored as -1.
    dlg->setFlag(aktif, true);
    dlg->applyFilter();
    EXPECT_EQ(kods(), QStringLiteral("C1;C3"));
    // Rows without a mark are hidden, not removed, so the row numbers taken at the start stay
    // valid.
    dlg->setMarkedOnly(true);
    EXPECT_TRUE(dlg->table()->isRowHidden(bakiye));
    EXPECT_FALSE(dlg->table()->isRowHidden(aktif));
    dlg->setMarkedOnly(false);
    dlg->show();
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&dlg] { return !dlg->ctlForm()->maskVisible(); }, 3000)) << "the start-up mask never lifted";
    EXPECT_TRUE(dlg->grab().save(dialogShot(QStringLiteral("grid-filter-dialog.png"))));
    dlg->cancelFilter();
    EXPECT_EQ(kods(), QStringLiteral("C1;C2;C3;C4"));
    dlg.reset();  // unloading writes the marks back
    // A new dialog on the same gx has only what the first one left behind. Aktif had no mark in
    // its tag at set-up, so finding one here proves the saving.
    FrmWQFiltre again;
    again.setCGridSource(&gx);
    EXPECT_TRUE(again.isMarked(again.rowOf(QStringLiteral("aktif"))));
    EXPECT_FALSE(again.isMarked(again.rowOf(QStringLiteral("bakiye"))));
}

TEST_F(GridFilterDialogTest, ADropDownColumnFiltersOnTheRowsPickedFromItsList)
{
    ChromeTheme theme;
    GridColumn *tur = grid.columns().item(QStringLiteral("tur"));
    // The column was set up as a list of ticks. Without replaced values and with the drop-down
    // editor, the dialog offers a pop-up list for it, and its condition starts empty instead of
    // holding every entry.
    tur->setReplaceValues(false);
    tur->setEditType(GridCodes::EditDropDown);
    // Brings the list to 22 entries, enough to go past the limit on picks. No row of the table has
    // these codes.
    for (int i = 1; i <= 20; ++i)
        tur->valueList().add(QStringLiteral("X%1").arg(i), QStringLiteral("Diğer %1").arg(i));
    FrmWQFiltre dlg;
    dlg.setCGridSource(&gx);
    dlg.resize(520, 420);
    dlg.show();
    QApplication::processEvents();
    const int r = dlg.rowOf(QStringLiteral("tur"));
    EXPECT_TRUE(dlg.condition(r).isEmpty());
    dlg.setMarked(r, false);
    EXPECT_FALSE(dlg.openDropDown(r));  // only a marked row's condition
    dlg.setMarked(r, true);
    ASSERT_TRUE(dlg.openDropDown(r));
    QListWidget *dd = dlg.dropDownList();
    ASSERT_TRUE(dd->isVisible());
    ASSERT_EQ(dd->count(), 22);
    // The list must open below the cell it belongs to and not cover it.
    EXPECT_GE(dd->geometry().top(), dlg.table()->visualItemRect(dlg.table()->item(r, 2)).bottom());
    QTest::keyClick(dd, Qt::Key_S);  // to the first row beginning with it
    EXPECT_EQ(dd->currentRow(), 1);
    // The key above moved the current row only as far as checked; the click picks the entry, and
    // Return then closes the list and writes the condition.
    QTest::mouseClick(dd->viewport(), Qt::LeftButton, {}, dd->visualItemRect(dd->item(1)).center());
    QTest::keyClick(dd, Qt::Key_Return);
    EXPECT_FALSE(dd->isVisible());
    EXPECT_EQ(dlg.condition(r), QStringLiteral("Satıcı"));
    dlg.applyFilter();
    EXPECT_EQ(kods(), QStringLiteral("C2;C3"));
    // Opened again, the condition's rows are picked; a second pick adds to them.
    ASSERT_TRUE(dlg.openDropDown(r));
    EXPECT_TRUE(dd->item(1)->isSelected());
    QTest::mouseClick(dd->viewport(), Qt::LeftButton, {}, dd->visualItemRect(dd->item(0)).center());
    dlg.closeDropDown();
    // The condition keeps the order of picking, not the order of the list, in which Alıcı comes
    // first.
    EXPECT_EQ(dlg.condition(r), QStringLiteral("Satıcı , Alıcı"));
    dlg.applyFilter();
    EXPECT_EQ(kods(), QStringLiteral("C1;C2;C3;C4"));
    // A 21st pick lets the earliest go.
    ASSERT_TRUE(dlg.openDropDown(r));
    // Entries 2 to 20 are 19 further picks on top of the two already there, 21 in all. One must
    // go, and it is Satıcı, the first that was picked, which leaves Alıcı at the head.
    for (int i = 2; i < 21; ++i)
        dd->item(i)->setSelected(true);
    EXPECT_EQ(dlg.dropDownPicks(r).size(), FrmWQFiltre::kDropDownMaxPicks);
    EXPECT_FALSE(dd->item(1)->isSelected());
    EXPECT_TRUE(dd->item(0)->isSelected());
    EXPECT_EQ(dlg.dropDownPicks(r).first(), QVariant(QStringLiteral("A")));
    EXPECT_TRUE(QTest::qWaitFor([&dlg] { return !dlg.ctlForm()->maskVisible(); }, 3000)) << "the start-up mask never lifted";
    EXPECT_TRUE(dlg.grab().save(dialogShot(QStringLiteral("grid-filter-dropdown.png"))));
    dlg.closeDropDown();
    dlg.applyFilter();
    // Of the remaining picks only Alıcı occurs in the table, so its two rows are left.
    EXPECT_EQ(kods(), QStringLiteral("C1;C4"));
}

TEST(GridFilterDialogEmptyTest, AGridWithoutFilterableColumnsOrDataGivesAnEmptyDialog)
{
    GridControl grid;
    // The tag does make this column filterable. The dialog stays empty because no data was ever
    // bound to the grid.
    addCol(grid, QStringLiteral("kod"), QStringLiteral("Kod"))->setTag(QStringLiteral("001000000000"));
    grid.setDataMode(1);
    clsGridEX gx;
    gx.init(&grid);
    FrmWQFiltre dlg;
    dlg.setCGridSource(&gx);  // its data is not open
    EXPECT_EQ(dlg.rowCount(), 0);
    EXPECT_FALSE(dlg.applyButton()->isEnabled());
    EXPECT_FALSE(dlg.cancelButton()->isEnabled());
    EXPECT_FALSE(dlg.markedOnlyButton()->isEnabled());
}

// ------------------------------------------------------------------ settings

TEST_F(GridFilterDialogTest, TheSettingsDialogAppliesSortsGroupsAndABoldHeaderAndRestoresThePreviewTexts)
{
    ChromeTheme theme;
    // Sets the first character, which offers a column for sorting. With adi and tur that makes
    // three columns, and (Yok) is the fourth entry in the box.
    grid.columns().item(QStringLiteral("bakiye"))->setTag(QStringLiteral("101000000000"));
    // An earlier header text, so that the check after the preview can tell whether it was put
    // back.
    grid.printerProperties().headerTexts[0] = QStringLiteral("Eski başlık");
    QString seen;
    // Stands in for the preview tool and notes the header at the moment of the call. The dialog's
    // text is on the grid only during the preview, so it could not be read afterwards.
    MdlWQForm::registerTool(QStringLiteral("Ön İzleme"), [&](const MdlWQForm::ToolRequest &r) {
        seen = qobject_cast<clsGridEX *>(r.grid)->gridObject()->printerProperties().headerTexts[0];
    });
    {
        // The inner block destroys this dialog with its change still pending, so what it must not
        // do can be checked before the next one is opened.
        FrmWQGridAyar dlg;
        dlg.setCGrid(&gx);
        dlg.load();
        dlg.option(QStringLiteral("oGrid.EmptyRows"))->setChecked(!grid.emptyRows());
        EXPECT_TRUE(dlg.applyButton()->isEnabled());
    }  // closed without applying: nothing changed
    EXPECT_TRUE(grid.sortKeys().isEmpty());

    FrmWQGridAyar dlg;
    // Set before load(), after which the option for the group box is expected to be enabled.
    dlg.groupboxVisible = true;
    dlg.setCGrid(&gx);
    dlg.load();
    EXPECT_TRUE(dlg.option(QStringLiteral("oGrid.GroupByBoxVisible"))->isEnabled());
    ASSERT_EQ(dlg.sortColumn(0)->count(), 4);  // (Yok) and the sort-preview columns
    // A sort row opens only once the row above it has a column.
    EXPECT_FALSE(dlg.sortColumn(1)->isEnabled());
    dlg.sortColumn(0)->setCurrentIndex(dlg.sortColumn(0)->findText(QStringLiteral("Türü")));
    EXPECT_TRUE(dlg.sortColumn(1)->isEnabled());
    dlg.sortColumn(1)->setCurrentIndex(dlg.sortColumn(1)->findText(QStringLiteral("Bakiye")));
    // Entry 1 is descending, which the grid keeps as the order -1.
    dlg.sortType(1)->setCurrentIndex(1);
    dlg.groupColumn()->setCurrentIndex(dlg.groupColumn()->findText(QStringLiteral("Türü")));
    dlg.fontStyle()->setCurrentIndex(0);
    dlg.fontSize()->setValue(10);
    dlg.apply();
    EXPECT_FALSE(dlg.applyButton()->isEnabled());
    const int tur = grid.columns().item(QStringLiteral("tur"))->index();
    const int bakiye = grid.columns().item(QStringLiteral("bakiye"))->index();
    ASSERT_EQ(grid.sortKeys().size(), 2);
    EXPECT_EQ(grid.sortKeys().at(0).colIndex, tur);
    EXPECT_EQ(grid.sortKeys().at(1).colIndex, bakiye);
    EXPECT_EQ(grid.sortKeys().at(1).order, -1);
    ASSERT_EQ(grid.groups().size(), 1);
    EXPECT_EQ(grid.groups().first().colIndex, tur);
    // Grouped by tur, with falling balances inside: A gives C1 (150) and C4 (100), S gives C2 (50)
    // and C3 (20).
    EXPECT_EQ(kods(), QStringLiteral("C1;C4;C2;C3"));
    EXPECT_FALSE(grid.font().bold());
    EXPECT_TRUE(grid.tableView()->horizontalHeader()->font().bold());  // headers always bold
    EXPECT_DOUBLE_EQ(grid.font().pointSizeF(), 10.0);
    // "(Yok)" in row 1 clears the rows below it.
    dlg.sortColumn(0)->setCurrentIndex(0);
    // This clears only the boxes in the dialog. Without apply() the grid keeps its two sort keys,
    // which is why load() can bring Bakiye back below.
    EXPECT_EQ(dlg.sortColumn(1)->currentIndex(), 0);
    EXPECT_FALSE(dlg.sortColumn(1)->isEnabled());

    dlg.reportText(0)->setText(QStringLiteral("Cari Listesi"));
    dlg.preview();
    // The tool saw the text typed in the dialog, yet the grid has its old header again once
    // preview() returns.
    EXPECT_EQ(seen, QStringLiteral("Cari Listesi"));
    EXPECT_EQ(grid.printerProperties().headerTexts[0], QStringLiteral("Eski başlık"));
    dlg.load();  // the grid's two keys again
    EXPECT_EQ(dlg.sortColumn(1)->currentText(), QStringLiteral("Bakiye"));
    dlg.show();
    dlg.tabs()->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&dlg] { return !dlg.ctlForm()->maskVisible(); }, 3000)) << "the start-up mask never lifted";
    EXPECT_TRUE(dlg.grab().save(dialogShot(QStringLiteral("grid-settings-dialog.png"))));
}
