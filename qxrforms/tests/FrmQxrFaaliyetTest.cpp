/*
 * Drives FrmQxrFaaliyet, one window whose form type decides which list it shows and whether its
 * rows are picked or edited. Types 1, 2, 4, 5, 7 and 8 are opened as pick lists: a confirmed
 * choice sets Tag to -1 and is read from the getters after the window closes. Types 3, 6 and 9
 * edit rows through the year connection, where leaving or committing a row triggers the checks.
 * Type, connection and start code are set before the window is shown. Most tests replace the code
 * tables with a few rows whose orders are known; ShippedCodeListsTest keeps the shipped rows.
 */
#include "qxrforms/FrmQxrFaaliyet.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "common/data/DbConnection.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_CodeLists.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

using qxrformstest::LedgerRootTest;

namespace {

// The official code tables of the common database give way to a few rows
// each, and the serial-number table of the year file holds one.
class CodeListsWindowTest : public LedgerRootTest
{
protected:
    void SetUp() override
    {
        // The base provides the common and year connections used below, so it runs first.
        LedgerRootTest::SetUp();
        // A failure or a skip in the base does not end this function by itself; going on would run
        // the statements on connections that may not be there.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The shipped activity and tax-office lists give way to a few rows.
        exec(common, QStringLiteral("DELETE FROM [BYN_FaaliyetListesi]"));
        // Entry order, code order and name order all differ here. By name (Bakkal, Diğer,
        // Muhasebe) the codes run 471101, 999999, 692001; by code 999999 comes last. A wrong sort
        // therefore cannot pass unnoticed.
        for (auto [k, n] : {std::pair{"692001", "Muhasebe hizmetleri"}, std::pair{"471101", "Bakkal"},
                            std::pair{"999999", "Diğer"}})
            exec(common, QStringLiteral("INSERT INTO [BYN_FaaliyetListesi] ([RowId], [Adı]) VALUES (?, ?)"),
                 {QString::fromUtf8(k), QString::fromUtf8(n)});
        exec(common, QStringLiteral("DELETE FROM [tbl_vergiDairesiæ]"));
        // Again three different orders: by name Bornova, Çankaya, Kadıköy, by code 006260, 034251,
        // 035110.
        for (auto [k, n, p] : {std::tuple{"034251", "Kadıköy", "İstanbul"}, std::tuple{"006260", "Çankaya", "Ankara"},
                               std::tuple{"035110", "Bornova", "İzmir"}})
            exec(common, QStringLiteral("INSERT INTO [tbl_vergiDairesiæ] ([Kodu], [Adı], [İli]) VALUES (?, ?, ?)"),
                 {QString::fromUtf8(k), QString::fromUtf8(n), QString::fromUtf8(p)});
        exec(common, QStringLiteral("DELETE FROM [PRS_XXTesvikIller]"));
        // Code order and name order agree for these provinces, so the two cases of type 4 differ
        // only in the row the list stands on.
        for (auto [k, n] : {std::pair{"02", "Adıyaman"}, std::pair{"04", "Ağrı"}, std::pair{"21", "Diyarbakır"}})
            exec(common, QStringLiteral("INSERT INTO [PRS_XXTesvikIller] ([Kod5746], [Adı]) VALUES (?, ?)"),
                 {QString::fromUtf8(k), QString::fromUtf8(n)});
        exec(common, QStringLiteral("DELETE FROM [BYN_TicSicilMudurlugu]"));
        // Ankara comes first by name, which gives 6 before 34; sorting the codes as text would
        // give the opposite.
        for (auto [k, n] : {std::pair{"34", "İstanbul Ticaret Sicil Müdürlüğü"}, std::pair{"6", "Ankara Ticaret Sicil Müdürlüğü"}})
            exec(common, QStringLiteral("INSERT INTO [BYN_TicSicilMudurlugu] ([RowId], [Adı]) VALUES (?, ?)"),
                 {QString::fromUtf8(k), QString::fromUtf8(n)});
        exec(common, QStringLiteral("DELETE FROM [MUH_XX_DipNot]"));
        // Group 1 is entered with number 2 before number 1, and one row belongs to group 2, so
        // both the order by number and the limit to a group become visible.
        for (auto [gb, no, k, n, t] : {std::tuple{1, 2, "B2", "Teminatlar", "A"}, std::tuple{1, 1, "B1", "Kur farkları", "P"},
                                       std::tuple{2, 1, "G1", "Satışlar", "G"}})
            exec(common, QStringLiteral("INSERT INTO [MUH_XX_DipNot] ([GB], [SıraNo], [Kodu], [Adı], [BlTipi]) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                 {gb, no, QString::fromUtf8(k), QString::fromUtf8(n), QString::fromUtf8(t)});
        exec(common, QStringLiteral("DELETE FROM [PRS_XXMeslekKodu]"));
        for (auto [k, s, n] : {std::tuple{"2411.01", "S-1", "Muhasebeci"}, std::tuple{"5220.05", "S-2", "Tezgahtar"}})
            exec(common, QStringLiteral("INSERT INTO [PRS_XXMeslekKodu] ([Kodu], [ssk_kod], [Adı]) VALUES (?, ?, ?)"),
                 {QString::fromUtf8(k), QString::fromUtf8(s), QString::fromUtf8(n)});
        exec(year, QStringLiteral("DELETE FROM [Qux_Seri_No]"));
        // 700123 is the number already in use that the serial-number test later tries to enter
        // again.
        exec(year, QStringLiteral("INSERT INTO [Qux_Seri_No] ([RowId]) VALUES (?)"), {700123});
    }
    void showWindow(FrmQxrFaaliyet &w)
    {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
    QStringList column(FrmQxrFaaliyet &w, const QString &key)
    {
        QStringList out;
        // Rows count from 1, and the values come in the order shown, so comparing the list also
        // checks the sort.
        for (int r = 1; r <= w.wrapper()->rowCount(); ++r)
            out << w.wrapper()->valueRC(r, key).toString();
        return out;
    }
    QString current(FrmQxrFaaliyet &w, const QString &key) { return w.wrapper()->valueC(key).toString(); }
    // The key goes to the grid the window currently shows, whichever form type is open.
    void pressKey(FrmQxrFaaliyet &w, Qt::Key key) { QTest::keyClick(w.shownGrid()->tableView(), key); }
};

// The lists that change data, on both engines.
class CodeListsDataTest : public quxor::testing::OnEngines<CodeListsWindowTest>
{
};

TEST_F(CodeListsWindowTest, PickListsStandOnTheGivenCodeOrSortByNameAndGiveTheChosenRow)
{
    struct Case {
        int type;
        const char *first;
        const char *caption;
        bool province;
        QStringList order;     // the codes top-down
        const char *current;   // the code of the current row
    };
    // Without a start code a list is sorted by name and stands on its first row. With one it is
    // sorted by code and stands on that code: "692001" changes the order from 471101, 999999,
    // 692001 to 471101, 692001, 999999 and makes the second row current.
    const Case cases[] = {
        {1, "", "Faaliyet Kod Listesi", false, {"471101", "999999", "692001"}, "471101"},
        {1, "692001", "Faaliyet Kod Listesi", false, {"471101", "692001", "999999"}, "692001"},
        {2, "", "Vergi Daire Kod Listesi", true, {"035110", "006260", "034251"}, "035110"},
        {2, "034251", "Vergi Daire Kod Listesi", true, {"006260", "034251", "035110"}, "034251"},
        {4, "", "Teşvik Kapsamındaki İller", false, {"02", "04", "21"}, "02"},
        {4, "21", "Teşvik Kapsamındaki İller", false, {"02", "04", "21"}, "21"},
        {7, "", "Ticaret Sicil Müdürlüğü Listesi", false, {"6", "34"}, "6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.first);
        // A new window for each case, since the start code takes effect when the list is first
        // shown.
        FrmQxrFaaliyet w;
        w.setFormTip(qint16(c.type));
        w.setIlkBulunacak(QString::fromUtf8(c.first));
        showWindow(w);
        EXPECT_EQ(w.chrome()->caption(), QString::fromUtf8(c.caption));
        // The province column belongs to the tax offices; the other lists of this table keep it
        // hidden.
        EXPECT_EQ(w.wrapper()->colVisible(QStringLiteral("İli")), c.province);
        EXPECT_EQ(column(w, QStringLiteral("Kodu")), c.order);
        EXPECT_EQ(current(w, QStringLiteral("Kodu")), QString::fromUtf8(c.current));
        EXPECT_FALSE(w.wrapper()->allowEdit());
        pressKey(w, Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
        // A caller tells a choice from a cancelled window by this value, so it is checked together
        // with the code.
        EXPECT_EQ(w.Tag(), QStringLiteral("-1"));
        EXPECT_EQ(w.KodSecilen(), QString::fromUtf8(c.current));
    }
    // The tax office gives its name and province too; a double click picks.
    FrmQxrFaaliyet w;
    w.setFormTip(2);
    showWindow(w);
    // No start code was given, so the list is sorted by name and the third row is Kadıköy.
    w.wrapper()->setRow(3);
    qxrformstest::shot(&w, QStringLiteral("FrmQxrFaaliyet_VergiDaire"));
    // visualRect answers in viewport coordinates, so the clicks are sent to the viewport and not
    // to the table itself.
    const QRect cell = w.shownGrid()->tableView()->visualRect(gridtest::cellIndex(*w.shownGrid(), 3, QStringLiteral("Adı")));
    QTest::mouseClick(w.shownGrid()->tableView()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(w.shownGrid()->tableView()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w.Tag(), QStringLiteral("-1"));
    EXPECT_EQ(w.KodSecilen() + "/" + w.AdSecilen() + "/" + w.IlSecilen(), QStringLiteral("034251/Kadıköy/İstanbul"));
}

TEST_F(CodeListsWindowTest, ActivityFilterLimitsTheListAndCancelLeavesTheTag)
{
    FrmQxrFaaliyet w;
    w.setFormTip(1);
    // The text is a condition on the table's own column RowId, not on the shown column Kodu. It
    // leaves out 471101, and the two remaining rows are still sorted by name, Diğer first.
    w.setFaaliyetWhere(QStringLiteral("RowId IN ( '999999','692001') "));
    // A recognisable value set beforehand shows that cancelling leaves Tag as it was instead of
    // clearing it.
    w.setTag(QStringLiteral("önceki"));
    showWindow(w);
    EXPECT_EQ(column(w, QStringLiteral("Kodu")), (QStringList{QStringLiteral("999999"), QStringLiteral("692001")}));
    w.CmdVazgec()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Tag(), QStringLiteral("önceki"));
    EXPECT_TRUE(w.KodSecilen().isEmpty());
}

TEST_F(CodeListsWindowTest, NotesOfOneGroupInTheirOrderGiveCodeNumberAndKind)
{
    FrmQxrFaaliyet w;
    w.setFormTip(5);
    // The group limits the list: G1 of group 2 must not appear, and B1 comes before B2 although it
    // was entered after it.
    w.setGBTip(1);
    showWindow(w);
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Dip Notlar"));
    EXPECT_EQ(column(w, QStringLiteral("Kodu")), (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
    // The second row is chosen, because the first is current without any action and would not
    // prove that the selection counts.
    w.wrapper()->setRow(2);
    w.CmdTamam()->click();
    EXPECT_EQ(w.Tag(), QStringLiteral("-1"));
    EXPECT_EQ(w.GBKodu(), QStringLiteral("B2"));
    EXPECT_EQ(w.GBSiraNo(), 2);
    EXPECT_EQ(w.GBBLtip(), QStringLiteral("A"));
}

TEST_F(CodeListsWindowTest, OccupationsAnswerFromTheReturnColumn)
{
    struct Case {
        const char *column, *taken, *first, *answer;
    };
    // The return column decides both where the start code is looked for and what is answered.
    // "S-2" is found in SSK_KOD and comes back from there, while "Adı" is not accepted and falls
    // back to "Kodu".
    const Case cases[] = {
        {"SSK_KOD", "SSK_KOD", "S-2", "S-2"},  // taken unchanged in capitals
        {"kodu", "kodu", "5220.05", "5220.05"},
        {"Adı", "Kodu", "2411.01", "2411.01"},  // any other column is "Kodu"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        FrmQxrFaaliyet w;
        w.setFormTip(8);
        w.setMeslekRetClmn(QString::fromUtf8(c.column));
        // Read before the window is shown: the setter itself replaces an unaccepted column name.
        EXPECT_EQ(w.meslekRetClmn(), QString::fromUtf8(c.taken));
        w.setIlkBulunacak(QString::fromUtf8(c.first));
        showWindow(w);
        EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Meslek Kodları"));
        pressKey(w, Qt::Key_Return);
        EXPECT_EQ(w.KodSecilen(), QString::fromUtf8(c.answer));
    }
    // Without a code to stand on the list is sorted by name.
    FrmQxrFaaliyet w;
    w.setFormTip(8);
    showWindow(w);
    EXPECT_EQ(column(w, QStringLiteral("Adı")), (QStringList{QStringLiteral("Muhasebeci"), QStringLiteral("Tezgahtar")}));
}

// The shipped master data, not a fixture: the province list of the program
// holds the 81 provinces by their plate numbers, sorted by name.
class ShippedCodeListsTest : public LedgerRootTest
{
};

TEST_F(ShippedCodeListsTest, TheProvinceListShowsTheShippedProvinces)
{
    // This fixture derives straight from LedgerRootTest, so the deletions of the other set-up do
    // not happen and the shipped rows are read.
    FrmQxrFaaliyet w;
    w.setFormTip(4);
    w.setIlkBulunacak(QStringLiteral("34"));
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Teşvik Kapsamındaki İller"));
    // Asserted, because the checks on the codes below mean something only for the full list.
    ASSERT_EQ(w.wrapper()->rowCount(), 81);
    EXPECT_EQ(w.wrapper()->valueC(QStringLiteral("Kodu")).toString(), QStringLiteral("34"));
    EXPECT_EQ(w.wrapper()->valueC(QStringLiteral("Adı")).toString(), QStringLiteral("İstanbul"));
    QStringList codes;
    for (int r = 1; r <= w.wrapper()->rowCount(); ++r)
        codes << w.wrapper()->valueRC(r, QStringLiteral("Kodu")).toString();
    codes.sort();
    // The codes are sorted as text, which matches their number order as long as they have two
    // digits, hence "01" and not "1".
    EXPECT_EQ(codes.first(), QStringLiteral("01"));
    EXPECT_EQ(codes.last(), QStringLiteral("81"));
    // removeDuplicates returns how many entries it removed, so zero means that no code occurs
    // twice.
    EXPECT_EQ(codes.removeDuplicates(), 0);
}

// The general value lists through their shipped stored queries: a list with
// rows is offered (the second nationality with one empty entry first), a list
// without rows leaves its column free for typing.
TEST_F(ShippedCodeListsTest, TheBeneficialOwnerColumnsReadTheGeneralValueLists)
{
    // The entry numbered 2 is inserted first, so Türkiye in front of Kıbrıs proves that the list
    // follows the order number and not the sequence of insertion.
    for (auto [order, code, name] : {std::tuple{2, "052", "Kıbrıs"}, std::tuple{1, "229", "Türkiye"}})
        exec(common, QStringLiteral("INSERT INTO tbl_genelDegerListesiæ (fld_00_listeæ, fld_00_siraæ, fld_00_degeræ, "
                                    "fld_00_metinæ) VALUES ('bynGecUlke', ?, ?, ?)"),
             {order, QString::fromUtf8(code), QString::fromUtf8(name)});
    FrmQxrFaaliyet w;
    w.setFormTip(9);
    // The window is given the year connection although the values were put in the common database:
    // the value lists must reach it from there.
    w.setCN(year);
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    const GridControl &g = *w.shownGrid();
    // Gives the entries as value=text. A missing column or one without a list gives an empty
    // result instead of a crash, and the comparison then fails.
    const auto entries = [&g](const char *key) {
        QStringList out;
        const GridColumn *c = g.columns().item(QString::fromLatin1(key));
        for (int i = 0; c && c->hasValueList() && i < c->valueList().count(); ++i)
            out << c->valueList().item(i).value.toString() + QLatin1Char('=') + c->valueList().item(i).text;
        return out;
    };
    for (const char *country : {"ulke", "verilenUlke", "uyruk"})
        EXPECT_EQ(entries(country), (QStringList{QStringLiteral("229=Türkiye"), QStringLiteral("052=Kıbrıs")})) << country;
    // The leading "=" is an entry whose value and text are both empty, which lets the second
    // nationality be left out.
    EXPECT_EQ(entries("ikinciUyruk"),
              (QStringList{QStringLiteral("="), QStringLiteral("229=Türkiye"), QStringLiteral("052=Kıbrıs")}));
    EXPECT_FALSE(g.columns().item(QStringLiteral("kimlikTur"))->hasValueList());
}

TEST_F(CodeListsWindowTest, ServicePickersOpenTheWindowAndTakeItsChoice)
{
    // The picker functions reach the window through a handler, so it is bound before the first
    // call.
    FrmQxrFaaliyet::bind();
    qxrformstest::whenVisible<FrmQxrFaaliyet>([](FrmQxrFaaliyet *w) {
        w->wrapper()->setRow(1);
        w->CmdTamam()->click();
    });
    // The code goes in as the row to stand on and comes back as the choice; name and province are
    // empty before the call, so their values can come only from the window.
    QString code = QStringLiteral("006260"), name, province;
    EXPECT_TRUE(MdlQuxorGenel::gVrgDaireKod(code, name, province));
    // Standing on the given code, sorted by code: the first row is Çankaya.
    EXPECT_EQ(code + "/" + name + "/" + province, QStringLiteral("006260/Çankaya/Ankara"));
    // The handler is static and would stay in place for later tests, so it is replaced by an empty
    // one.
    MdlQuxorGenel::setCodeListHandler({});
}

TEST_P(CodeListsDataTest, PartnersAreSavedOnlyWithTheirNamesAddressAndATenDigitPhone)
{
    FrmQxrFaaliyet w;
    w.setFormTip(6);
    w.setCN(year);
    showWindow(w);
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Ortak Bilgileri"));
    // This list is edited in place, so there is no choice to confirm and the button is hidden.
    EXPECT_FALSE(w.CmdTamam()->isVisible());
    GridControl &g = *w.shownGrid();
    // Taken once and used until the commit: the refused row stays open at this position, so its
    // phone number can be corrected there.
    const int pos = w.wrapper()->newRowPosition();
    gridtest::typeInto(g, pos, QStringLiteral("Soyadı Ünvanı"), QStringLiteral("Yılmaz"));
    gridtest::typeInto(g, pos, QStringLiteral("Adı / Ünvanın Devamı"), QStringLiteral("Ayşe"));
    gridtest::typeInto(g, pos, QStringLiteral("İkametgah Adresi"), QStringLiteral("Moda Cad. 5"));
    // Nine digits, one too few. Everything else the row needs is filled in, so the refusal below
    // comes from the phone number alone.
    gridtest::typeInto(g, pos, QStringLiteral("İrtibat Telefon No"), QStringLiteral("555123456"));
    EXPECT_FALSE(w.shownGrid()->commitCurrentRow());
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_Ortaklar")), 0);
    // Only the phone number is typed again; the other cells must have survived the refused commit.
    gridtest::typeInto(g, pos, QStringLiteral("İrtibat Telefon No"), QStringLiteral("5551234567"));
    // The roles the corporate declaration lists: a tick with Space, the residence typed.
    gridtest::typeInto(g, pos, QStringLiteral("mukim"), QStringLiteral("2"));
    QTableView *v = g.tableView();
    const QModelIndex gm = gridtest::cellIndex(g, 1, QStringLiteral("Genel Müdür"));
    // A cell scrolled out of sight has a rectangle outside the viewport and the click would miss
    // it, so it is brought into view first.
    v->scrollTo(gm);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(gm).center());
    QTest::keyClick(v, Qt::Key_Space);
    EXPECT_TRUE(w.shownGrid()->commitCurrentRow());
    // The query also checks values nobody typed: a new partner is stored with Ortak set and Kanuni
    // Temsilci not set.
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_Ortaklar WHERE [Soyadı Ünvanı] = ? AND "
                                         "[İrtibat Telefon No] = ? AND [Genel Müdür] = True AND Ortak = True AND "
                                         "[Kanuni Temsilci] = False AND mukim = 2"),
                    {QStringLiteral("Yılmaz"), QStringLiteral("5551234567")}),
              1);
    qxrformstest::shot(&w, QStringLiteral("FrmQxrFaaliyet_Ortaklar"));

    // Delete asks first; No keeps the row.
    MdlWQForm::ScriptedMsgBox box;
    w.wrapper()->setRow(1);
    // Answer 7 declines the deletion and answer 6 agrees to it, so the count is one after the
    // first Delete and zero after the second.
    box.answer(7);
    pressKey(w, Qt::Key_Delete);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().at(0).content, QStringLiteral("Seçili satır silinecek emin misiniz?"));
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_Ortaklar")), 1);
    box.answer(6);
    pressKey(w, Qt::Key_Delete);
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_Ortaklar")), 0);
}

TEST_P(CodeListsDataTest, BeneficialOwnersNeedTheNumberOfTheirKindAndTheProvinceAtHome)
{
    FrmQxrFaaliyet w;
    w.setFormTip(9);
    w.setCN(year);
    showWindow(w);
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Faydalanıcı Bilgileri"));
    clsGridEX &gx = *w.wrapper();
    GridControl &g = *w.shownGrid();
    // The province list starts with an empty entry.
    const GridColumn *ilIlce = g.columns().item(QStringLiteral("ilIlce"));
    ASSERT_TRUE(ilIlce->hasValueList());
    // The empty entry makes it possible to have no province at all, which an owner abroad needs.
    EXPECT_EQ(ilIlce->valueList().item(0).text, QString());
    EXPECT_EQ(ilIlce->valueList().item(1).text, QStringLiteral("Adıyaman"));

    // Refusals in this list arrive as messages and are caught here, so no real message box holds
    // up the test.
    qx::ScriptedMessages messages;
    const int pos = gx.newRowPosition();
    // The kind of identity decides which number can be entered: kind 1 opens tckn and closes
    // digerKimlik, kind 2 does the reverse.
    gridtest::typeInto(g, pos, QStringLiteral("kimlikTur"), QStringLiteral("1"));
    EXPECT_TRUE(gx.colSelectable(QStringLiteral("tckn")));
    EXPECT_FALSE(gx.colSelectable(QStringLiteral("digerKimlik")));
    EXPECT_FALSE(g.commitCurrentRow());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown().at(0).text, clsGridEX::errRequiredColumn(QStringLiteral("TC Kimlik No")));
    // The notice goes away by itself after two seconds, and the grid moves to the missing cell so
    // the user can type at once.
    EXPECT_EQ(messages.shown().at(0).timeoutSeconds, 2);
    EXPECT_EQ(g.currentColumn()->key(), QStringLiteral("tckn"));
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM tbl_bynFaydalaniciæ")), 0);

    // Another kind of identity empties the identity number.
    gridtest::typeInto(g, pos, QStringLiteral("tckn"), QStringLiteral("10000000146"));
    // Changing the kind must clear the number of the former kind; otherwise the row would be
    // stored with a number in a cell the user can no longer reach.
    gridtest::typeInto(g, pos, QStringLiteral("kimlikTur"), QStringLiteral("2"));
    EXPECT_TRUE(gx.valueC(QStringLiteral("tckn")).toString().isEmpty());
    EXPECT_FALSE(gx.colSelectable(QStringLiteral("tckn")));
    gridtest::typeInto(g, pos, QStringLiteral("digerKimlik"), QStringLiteral("P1234567"));
    // At home (229) the province is required; leaving home empties it.
    gx.setValueC(QStringLiteral("ulke"), QStringLiteral("229"));
    gx.setValueC(QStringLiteral("ilIlce"), QString());
    // Cleared so that the count of one below refers to this refusal and not to the earlier one.
    messages.clear();
    EXPECT_FALSE(g.commitCurrentRow());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown().at(0).text, clsGridEX::errRequiredColumn(QStringLiteral("İl / İlçe")));
    // With 21 filled in, the change of country to 052 must empty the province. The row is then
    // accepted without it, since the province is required only for 229.
    gx.setValueC(QStringLiteral("ilIlce"), QStringLiteral("21"));
    gridtest::typeInto(g, pos, QStringLiteral("ulke"), QStringLiteral("052"));
    EXPECT_TRUE(gx.valueC(QStringLiteral("ilIlce")).toString().isEmpty());
    EXPECT_TRUE(g.commitCurrentRow());
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM tbl_bynFaydalaniciæ WHERE digerKimlik = ? AND ulke = ?"),
                    {QStringLiteral("P1234567"), QStringLiteral("052")}),
              1);
}

TEST_P(CodeListsDataTest, CopyFromThePreviousYearIsOfferedOnlyWithThatYearAndReplacesTheRows)
{
    // One statement serves both years, so the rows of the two files have the same shape.
    const QString ins = QStringLiteral("INSERT INTO MUH_Ortaklar ([Soyadı Ünvanı], [Adı / Ünvanın Devamı], "
                                       "[İkametgah Adresi], [İrtibat Telefon No]) VALUES (?, ?, ?, ?)");
    exec(year, ins, {QStringLiteral("Bugün"), QStringLiteral("Ortak"), QStringLiteral("Adres"), QStringLiteral("5550000000")});
    // The previous year is a file of its own beside the current one, opened with the engine under
    // test.
    qx::DbConnectionPtr old = qx::DbConnection::open(dir + QStringLiteral("2023muh.wdb"), mdlDBVersion::engine());
    ASSERT_TRUE(old);
    {
        // The first year of the taxpayer has nothing before it.
        FrmQxrFaaliyet first;
        // Seen from 2023 there is no earlier year: the command stays visible but cannot be used.
        first.setFormTip(6);
        first.setCN(old);
        showWindow(first);
        EXPECT_TRUE(first.menuVisible(QStringLiteral("ortakCopy")));
        EXPECT_FALSE(first.menuEnabled(QStringLiteral("ortakCopy")));
    }
    FrmQxrFaaliyet w;
    w.setFormTip(6);
    w.setCN(year);
    showWindow(w);
    ASSERT_TRUE(w.menuEnabled(QStringLiteral("ortakCopy")));
    MdlWQForm::ScriptedMsgBox box;
    // An empty previous year: the notice, and this year's rows stay.
    w.menuClick(QStringLiteral("ortakCopy"));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().at(0).content, QStringLiteral("2023 yılında kayda rastlanmadı!."));
    EXPECT_EQ(w.wrapper()->rowCount(), 1);
    // The rows are added while the window is open, so the next click must read the previous year
    // afresh.
    exec(old, ins, {QStringLiteral("Eski"), QStringLiteral("Ortak"), QStringLiteral("Adres"), QStringLiteral("5551111111")});
    exec(old, ins, {QStringLiteral("Eski2"), QStringLiteral("Ortak"), QStringLiteral("Adres"), QStringLiteral("5552222222")});
    w.menuClick(QStringLiteral("ortakCopy"));
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.calls().at(1).content, QStringLiteral("Kopyalama işlemi tamamlandı."));
    // "Bugün" is gone: the copy replaces this year's rows and does not add to them.
    EXPECT_EQ(column(w, QStringLiteral("Soyadı Ünvanı")), (QStringList{QStringLiteral("Eski"), QStringLiteral("Eski2")}));
    // A failing copy is reported and leaves the rows as they were.
    ASSERT_TRUE(ServiceDb::execEngine(old, QStringLiteral("ALTER TABLE \"MUH_Ortaklar\" RENAME COLUMN "
                                                          "\"İkametgah Adresi\" TO \"eski_adres\"")));
    // The test's own handle is closed after the rename; the file stays behind without the address
    // column that the copy needs.
    old->close();
    w.menuClick(QStringLiteral("ortakCopy"));
    ASSERT_EQ(box.count(), 3);
    EXPECT_TRUE(box.calls().at(2).content.startsWith(QStringLiteral("Önceki yıldan kopyalanamadı")));
    EXPECT_EQ(box.calls().at(2).icons, 16);
    // Both the table and the grid keep the two rows of the earlier copy, so a failed copy must not
    // leave this year's rows deleted.
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_Ortaklar")), 2);
    EXPECT_EQ(w.wrapper()->rowCount(), 2);
}

TEST_P(CodeListsDataTest, SerialNumbersAreTypedOnlyOnTheNewRowAndAUsedOneIsPointedOut)
{
    FrmQxrFaaliyet w;
    w.setFormTip(3);
    w.setCN(year);
    showWindow(w);
    clsGridEX &gx = *w.wrapper();
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Transfer (QUX Program Seri No)"));
    EXPECT_EQ(gx.colCaption(QStringLiteral("RowId")), QStringLiteral("Qux Seri No"));
    // Row 1 holds a stored number and its cell is closed (edit type 0). On the new row the same
    // column opens (edit type 1), so the edit type has to follow the current row.
    gx.setRow(1);
    EXPECT_EQ(gx.clmnEditType(QStringLiteral("RowId")), 0);
    const int pos = gx.newRowPosition();
    gx.setRow(pos);
    EXPECT_EQ(gx.clmnEditType(QStringLiteral("RowId")), 1);
    MdlWQForm::ScriptedMsgBox box;
    // A free number is accepted silently, which is checked first so that the single message
    // further down belongs to the used one.
    gridtest::typeInto(*w.shownGrid(), pos, QStringLiteral("RowId"), QStringLiteral("700124"));
    EXPECT_TRUE(w.shownGrid()->commitCurrentRow());
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM Qux_Seri_No WHERE RowId = ?"), {700124}), 1);
    // The position is asked for again, because the number just stored has made the list one row
    // longer.
    gx.setRow(gx.newRowPosition());
    gridtest::typeInto(*w.shownGrid(), gx.newRowPosition(), QStringLiteral("RowId"), QStringLiteral("700123"));
    // The used number is refused at its cell: nothing is left to write.
    EXPECT_TRUE(w.shownGrid()->commitCurrentRow());
    ASSERT_EQ(box.count(), 1);
    // 700123 was stored by the set-up. The entry is rejected while the cell is being left, before
    // any row is written, and the commit above therefore has nothing to do and succeeds.
    EXPECT_EQ(box.calls().at(0).content, QStringLiteral("Bu Seri No daha önce kullanılmış!..."));
    EXPECT_EQ(box.calls().at(0).seconds, 2);
}

TEST_P(CodeListsDataTest, ClosingDropsAnUnsavedNewRow)
{
    FrmQxrFaaliyet w;
    w.setFormTip(6);
    w.setCN(year);
    showWindow(w);
    const int pos = w.wrapper()->newRowPosition();
    // Only the surname is filled in, so the row could not pass its checks. Closing must drop it
    // without holding the window open.
    gridtest::typeInto(*w.shownGrid(), pos, QStringLiteral("Soyadı Ünvanı"), QStringLiteral("Yarım"));
    w.closeList();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_Ortaklar")), 0);
}

// A list deleted while open (its parent or the program went first) settles
// the row being typed as its close would: a changed row that passes its
// checks is written; one they refuse, and a new row, are dropped and the
// user is told so once.
TEST_P(CodeListsDataTest, AListDeletedWhileOpenWritesItsChangedRowOrSaysItDroppedIt)
{
    // The same phone check decides the first two cases: ten digits are written, nine are dropped
    // with a notice. The third has ten digits and is dropped all the same, because a new row is
    // not written on this path, whatever it holds.
    struct Case {
        const char *what;
        bool newRow;
        const char *phone, *stored;
        bool told;
    } cases[] = {{"a changed row that passes", false, "5559998877", "5559998877", false},
                 {"a changed row refused", false, "555999887", "5550000000", true},
                 {"a new row", true, "5551112233", "5550000000", true}};
    for (const Case &c : cases) {
        // The table goes back to one known partner for each case, so the expected count is one
        // throughout and 5550000000 in the table means that the change was not written.
        exec(year, QStringLiteral("DELETE FROM MUH_Ortaklar"));
        exec(year, QStringLiteral("INSERT INTO MUH_Ortaklar ([Soyadı Ünvanı], [Adı / Ünvanın Devamı], [İkametgah Adresi], "
                                  "[İrtibat Telefon No]) VALUES ('Yılmaz', 'Ayşe', 'Moda Cad. 5', '5550000000')"));
        // Both recorders are created before the window and outlive it, because the notice is given
        // while the window is being destroyed. New ones per case keep an earlier notice from being
        // counted again.
        qx::ScriptedMessages messages;
        MdlWQForm::ScriptedMsgBox box;
        {
            // Created on the heap so that the test decides the moment of destruction, with the row
            // still being edited.
            auto *w = new FrmQxrFaaliyet;
            w->setFormTip(6);
            w->setCN(year);
            showWindow(*w);
            GridControl &g = *w->shownGrid();
            // A changed row is edited at position 1, the only stored partner; a new one at the
            // position the grid offers for new rows.
            const int pos = c.newRow ? w->wrapper()->newRowPosition() : 1;
            if (c.newRow)
                gridtest::typeInto(g, pos, QStringLiteral("Soyadı Ünvanı"), QStringLiteral("Kaya"));
            gridtest::typeInto(g, pos, QStringLiteral("İrtibat Telefon No"), QString::fromLatin1(c.phone));
            // Makes sure an unsaved edit is really pending. Without one the deletion would have
            // nothing to settle and the checks below would prove little.
            EXPECT_TRUE(g.dataChanged()) << c.what;
            delete w;  // never closed
        }
        // One row in every case: the new row was not added, and settling a changed row did not
        // create a second one.
        EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_Ortaklar")), 1) << c.what;
        EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_Ortaklar WHERE [İrtibat Telefon No] = ?"),
                        {QString::fromLatin1(c.stored)}),
                  1)
            << c.what;
        // The comparison is matched against the expectation in both directions, so a notice for a
        // row that was written fails the test just as a missing one does.
        EXPECT_EQ(messages.lastText() == QStringLiteral("Kaydedilemeyen satır değişiklikleri iptal edildi."), c.told) << c.what;
    }
}

// Provides the engine runs for the tests written with TEST_P; the TEST_F tests above do not depend
// on it.
QUXOR_ENGINE_SUITE(CodeListsDataTest);

}  // namespace
