// The office's list window and its cards, driven as a user drives them:
// a tax type added through its card (the standard list's code filling the
// name, its twelve rows for every client written with it), a used code
// refused with the window kept open, the stamp defaults read-only until
// their flag is on, a due day outside the list refused, a group card, a tax
// office in use refused on delete, and the pick mode with its month list.
#include "OtoFixture.h"

#include "oto/FrmOtoKayit.h"
#include "oto/FrmOtoKayitMuk.h"
#include "oto/FrmOtoToolGrid.h"
#include "oto/MdlOto_Kayit.h"
#include "oto/MdlOto_Mukellef.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/core/MdlOto.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "qxrforms/core/ModelFirms.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <functional>

namespace {

// The sort rule is tried as a plain call, with no window and no database. An empty cell sorts by
// "Adı" where the list has that column and by "Kodu" where it has not. A cell with a value sorts
// by the clicked column, so "034" under "Kodu" gives "Kodu", but under "Vergi Dairesi", which is
// not among the two columns, it falls back to "Kodu".
TEST(OtoToolGridPick, APickListSortsByNameWhenEmptyAndByTheClickedColumnOnAValue)
{
    const struct {
        QStringList columns;
        const char *clicked;
        QVariant cell;
        const char *sort;
    } cases[] = {
        {{"Kodu", "Adı"}, "Kodu", QString(), "Adı"},
        {{"Kodu", "Adı"}, "Kodu", QStringLiteral("034"), "Kodu"},
        {{"Kodu", "Unvan"}, "Kodu", QString(), "Kodu"},
        {{"Kodu", "Adı"}, "Vergi Dairesi", QStringLiteral("034"), "Kodu"},
    };
    // EXPECT lets the remaining cases run after one fails, so the clicked column and the cell are
    // streamed to tell which case it was.
    for (const auto &c : cases)
        EXPECT_EQ(OtoToolGrid::siralama(c.columns, QString::fromUtf8(c.clicked), c.cell), QString::fromUtf8(c.sort))
            << c.clicked << " " << c.cell.toString().toStdString();
}

// Gives the parameterized tests one small year to start from: clients M1 and M2, both in tax
// office 034250, that office itself, and the one tax type KDV1. The expected counts below are
// worked out from these rows, so a row added here shifts them, for example the 36 obligation rows
// of a new tax type.
class OtoListsWindow : public OtoFixture
{
protected:
    void SetUp() override
    {
        OtoFixture::SetUp();
        // A fatal assertion or a skip in the base SetUp only returns from that function. Without
        // this check the inserts below would run against a year that was never opened.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The year is chosen before gMukSecim runs. Later tests lean on 2024: the [Yıl] stored
        // with a new client, the repaired dates of the date rule and the name of the year file.
        listChooses(2024);
        MdlWQForm::ScriptedMsgBox box;
        ASSERT_TRUE(OtoMukellef::gMukSecim(nullptr));
        // Both clients carry 034250, which is what makes that tax office one "in use" in the
        // delete test.
        for (const char *c : {"M1", "M2"})
            run(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Vergi Dairesi] ) VALUES ( ?, ?, '034250' )"),
                {QString::fromUtf8(c), QStringLiteral("Müşteri")});
        run(QStringLiteral("INSERT INTO Vergi_Daireleri ( Kodu, [Adı] ) VALUES ( '034250', 'ÇAPA' )"));
        // Written by SQL and not through the card, so no obligation rows come with it. The update
        // test counts on that when it expects 0 rows for KDV1, and the used-code test expects the
        // name "Eski" to be untouched.
        run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı], [Tahakkuk Son Günü], [Ödeme Son Günü] ) VALUES ( 'KDV1', 'Eski', 26, 26 )"));
    }
    // Asked for anew at each use and not kept in a member, since a test may close database 1, as
    // the client card test does near its end.
    qx::DbConnectionPtr year() const { return mdlQuxorDB::puCn_ado(1); }
    QString rows(const QString &sql, const QVariantList &p = {}) { return OtoFixture::rows(year(), sql, p); }
    void run(const QString &sql, const QVariantList &p = {}) { OtoFixture::run(year(), sql, p); }
    // A cell typed into the card as the card's editor writes it.
    static void type(FrmOtoToolGrid *card, const QString &key, const QVariant &v)
    {
        // The card shows one record as grid row 0, its fields being the grid's columns. The key is
        // turned into a view index because editCell wants the position and not the name. A failed
        // ASSERT leaves this helper only; the calling test goes on with its next step.
        const GridColumn *c = card->GridUbound->columns().item(key);
        ASSERT_TRUE(c) << key.toStdString();
        ASSERT_TRUE(card->GridUbound->editCell(0, card->GridUbound->viewIndexOf(c), v)) << key.toStdString();
    }
};

// whenShown takes two steps: the first opens the card, the second drives it while it is open. The
// opening call gives its result and the code once the card has closed, so what the card shows is
// copied into locals inside the second step and checked after it.
TEST_P(OtoListsWindow, ANewTaxTypeIsTypedIntoItsCardAndWrittenWithTheRowsOfEveryClient)
{
    QString code;
    QString caption, named;
    // Each flag starts as the opposite of what is expected, so a step that never ran cannot pass
    // as a success.
    bool okAtFirst = true, stampOffAtFirst = false, stampOnLater = false, refusedDay = false;
    const bool shown = whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"),
        [&] { EXPECT_TRUE(OtoKayit::KayitIslem_Diger(code, 2)); },
        [&](FrmOtoToolGrid *card) {
            caption = card->windowTitle();
            okAtFirst = card->okEnabled();
            // Has to be read before the stamp flag is ticked further down; afterwards the same
            // column is open.
            stampOffAtFirst = !card->cGridUbound->colSelectable(QStringLiteral("1047 - Varsayılan Tutar"));
            // The standard list's code fills the name.
            type(card, QStringLiteral("Kodu"), QStringLiteral("GIB-0015"));
            // Read before the next line types over it, to catch the name that came from the
            // standard code. The user's own name must be typed after the code, and the stored "KDV
            // BEYANI" shows that it then stays.
            named = card->value(QStringLiteral("Adı")).toString();
            type(card, QStringLiteral("Adı"), QStringLiteral("KDV BEYANI"));
            // 31 is the value meant to be refused, while 26 for the payment day is accepted. The
            // message must therefore name "Tahakkuk Son Günü".
            type(card, QStringLiteral("Tahakkuk Son Günü"), 31);
            type(card, QStringLiteral("Ödeme Son Günü"), 26);
            type(card, QStringLiteral("Dönemi"), 3);
            type(card, QStringLiteral("Tipi"), 1);
            // January and July are the two tracked months. With the office and two clients that
            // makes 2 x 3 = 6 rows with ISIslem set, out of the 36 written.
            type(card, QStringLiteral("01 - Ocak"), true);
            type(card, QStringLiteral("07 - Temmuz"), true);
            type(card, QStringLiteral("1047 - Damga Vergisi"), true);
            saveScreenshot(card, QStringLiteral("FrmOtoToolGrid-vergiTuru"));
            stampOnLater = card->cGridUbound->colSelectable(QStringLiteral("1047 - Varsayılan Tutar"));
            {
                // The script must exist before OK is pressed to catch the message, and it ends
                // with this block, so the second press is not judged by messages of the first.
                qx::ScriptedMessages told;
                card->pressOK();
                // The order of the terms matters: front() is reached only when a message was
                // shown.
                refusedDay = card->isVisible() && !told.shown().isEmpty() &&
                             told.shown().front().text.contains(QStringLiteral("Tahakkuk Son Günü"));
            }
            // 100 is a value of the due day list, shown there as "Ayın Son Günü", so the same card
            // can now be accepted without reopening it.
            type(card, QStringLiteral("Tahakkuk Son Günü"), 100);
            card->pressOK();
        });
    ASSERT_TRUE(shown);
    EXPECT_EQ(caption, QStringLiteral("Vergi Türleri (Yeni Kayıt)"));
    EXPECT_FALSE(okAtFirst) << "OK waits for the code";
    EXPECT_TRUE(stampOffAtFirst) << "the stamp default is read-only while its flag is off";
    EXPECT_TRUE(stampOnLater);
    EXPECT_TRUE(refusedDay) << "a due day outside the list";
    EXPECT_EQ(named, QStringLiteral("GERÇEK USULDE KATMA DEĞER VERGİSİ"));
    EXPECT_EQ(code, QStringLiteral("GIB-0015"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Adı], [Tahakkuk Son Günü], [Ödeme Son Günü], [Dönemi] FROM Vergi_Turleri WHERE ( Kodu = ? )"),
                   {code}),
              QStringLiteral("KDV BEYANI|100|26|3"));
    // The office's own row and the two clients, twelve months each.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = ? )"), {code}), QStringLiteral("36"));
    // The months not ticked have their rows too, without the mark: 36 rows in all, 6 of them
    // tracked.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = ? ) AND ( ISIslem = True )"), {code}),
              QStringLiteral("6"));
    // The list shows it.
    FrmOtoKayit list;
    // FormTip picks which list the window shows and is set before load(). In these tests 0 is the
    // tax offices, 2 the tax types and 5 the groups; 2 is also the number given to
    // KayitIslem_Diger for a tax type.
    list.FormTip = 2;
    ASSERT_TRUE(list.load());
    list.show();
    // Finding the code also makes its row current. The due day text and the cell helper below both
    // read the current row, so this has to come first.
    EXPECT_TRUE(list.gridWrapper()->findQuick_bln(QStringLiteral("Kodu"), 0, code));
    EXPECT_EQ(list.gridWrapper()->valListText(QStringLiteral("Tahakkuk Son Günü")), QStringLiteral("Ayın Son Günü"));
    // The period and scheme shown by their names, not their numbers.
    const auto cell = [&list](const char *key) {
        // An unknown key gives an empty text, so a renamed column shows up as a failed comparison
        // and not as a crash.
        const GridColumn *c = list.grid()->columns().item(QString::fromUtf8(key));
        const QModelIndex at = list.grid()->tableView()->currentIndex();
        return c ? at.siblingAtColumn(list.grid()->viewIndexOf(c)).data().toString() : QString();
    };
    EXPECT_EQ(cell("Dönemi"), QStringLiteral("3 - 03-Aylık (Bir Önceki Ay)"));
    EXPECT_EQ(cell("Tipi"), QStringLiteral("1 - 01-Beyan - Tahakkuk - Tahsilat - Ödeme"));
    saveScreenshot(&list, QStringLiteral("FrmOtoKayit-vergiTurleri"));
}

// F8 on the code's line opens the standard codes as a pick list, its fields
// as columns; the row chosen fills the code and the name.
TEST_P(OtoListsWindow, TheCodesColumnButtonOpensTheStandardListAndTheChosenRowFillsTheCard)
{
    QString code;
    QStringList headers;
    int listed = 0;
    QString picked, named;
    // The card is cancelled at the end, so the opening call is expected to return false although
    // the code and name were filled.
    ASSERT_TRUE(whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"),
        [&] { EXPECT_FALSE(OtoKayit::KayitIslem_Diger(code, 2)); },
        [&](FrmOtoToolGrid *card) {
            card->show();
            GridControl *g = card->GridUbound;
            // viewIndexOf counts from 0 and setViewCol from 1, hence the added one. The code's
            // line must be the current one, as F8 acts on the line the card stands on.
            g->setViewCol(g->viewIndexOf(g->columns().item(QStringLiteral("Kodu"))) + 1);
            // F8 opens a modal list, and keyClick does not return until that list is closed. The
            // timer therefore has to be running before the key is sent; it then fires inside the
            // list's own event loop and works the list from there.
            QTimer pick;
            QObject::connect(&pick, &QTimer::timeout, [&] {
                auto *list = qobject_cast<FrmOtoToolGrid *>(QApplication::activeModalWidget());
                // The card is itself a FrmOtoToolGrid and may still be the active modal window, so
                // it is passed over. A window without its GridAdo is not the pick list either; the
                // next tick looks again.
                if (!list || list == card || !list->GridAdo)
                    return;
                // Stopped before the list is touched, so that no further tick can enter this code
                // while the list is closing.
                pick.stop();
                // Grid columns are numbered from 1 up to and including count(), unlike the entries
                // of a value list, which start at 0.
                for (int i = 1; i <= list->GridAdo->columns().count(); ++i)
                    headers << list->GridAdo->columns().item(i)->caption();
                listed = list->cGridAdo->rowCount();
                EXPECT_TRUE(list->cGridAdo->findQuick_bln(QStringLiteral("Kodu"), 0, QStringLiteral("GIB-0015")));
                list->pressOK();
            });
            pick.start(20);
            QTest::keyClick(g->cardView(), Qt::Key_F8);
            // Covers the case where no list ever came up: a timer left running could press OK in
            // some later window.
            pick.stop();
            picked = card->value(QStringLiteral("Kodu")).toString();
            named = card->value(QStringLiteral("Adı")).toString();
            // The values are read first; this button then closes the card without writing it.
            card->Kmt0->click();
        }));
    EXPECT_TRUE(headers.contains(QStringLiteral("Kodu")) && headers.contains(QStringLiteral("Adı"))) << headers.join(u',').toStdString();
    EXPECT_GT(listed, 5);
    EXPECT_EQ(picked, QStringLiteral("GIB-0015"));
    EXPECT_EQ(named, QStringLiteral("GERÇEK USULDE KATMA DEĞER VERGİSİ"));
}

// The refusal is checked from three sides: the message, the card still being visible, and the
// table, which must hold the one seeded row under its old name.
TEST_P(OtoListsWindow, AUsedCodeKeepsTheCardOpenOnItsColumnAndACancelWritesNothing)
{
    QString code;
    QString told;
    bool open = false;
    const bool shown = whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"),
        [&] { EXPECT_FALSE(OtoKayit::KayitIslem_Diger(code, 2)); },
        [&](FrmOtoToolGrid *card) {
            type(card, QStringLiteral("Kodu"), QStringLiteral("KDV1"));
            // OK is open even with a used code, since the code is compared with the table when OK
            // is pressed and not while it is typed.
            EXPECT_TRUE(card->okEnabled()) << card->value(QStringLiteral("Kodu")).toString().toStdString();
            qx::ScriptedMessages messages;
            card->pressOK();
            told = messages.shown().isEmpty() ? QString() : messages.shown().front().text;
            open = card->isVisible();
            // After a refusal the card stays up, so it must be closed here for the opening call to
            // return, with false this time.
            card->Kmt0->click();
        });
    ASSERT_TRUE(shown);
    EXPECT_EQ(told, QStringLiteral("Kodu Alanı Daha Önce Kullanılmış!."));
    EXPECT_TRUE(open);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Turleri")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Adı] FROM Vergi_Turleri WHERE ( Kodu = 'KDV1' )")), QStringLiteral("Eski"));
}

TEST_P(OtoListsWindow, AnExistingCodeOpensItsCardForUpdateAndAGroupCardNeedsItsName)
{
    // The code passed in decides the kind of card: an empty one opens a new record, an existing
    // one opens that record for update, as the two window titles show.
    QString code = QStringLiteral("KDV1"), caption;
    bool codeLocked = false;
    ASSERT_TRUE(whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"),
        [&] { EXPECT_TRUE(OtoKayit::KayitIslem_Diger(code, 2)); },
        [&](FrmOtoToolGrid *card) {
            caption = card->windowTitle();
            // The code is locked on an update, so a saved change finds its row by the same code it
            // was opened with.
            codeLocked = !card->cGridUbound->colSelectable(QStringLiteral("Kodu"));
            type(card, QStringLiteral("Adı"), QStringLiteral("Yeni Ad"));
            card->pressOK();
        }));
    EXPECT_EQ(caption, QStringLiteral("Vergi Türleri (Kayıt Güncelleme)"));
    EXPECT_TRUE(codeLocked);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Adı] FROM Vergi_Turleri WHERE ( Kodu = 'KDV1' )")), QStringLiteral("Yeni Ad"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = 'KDV1' )")), QStringLiteral("0"))
        << "an update adds no obligation rows";

    // A row stored without due days (the table's 0, the calendar's 1st) takes
    // an update of its name; its days are written as the 1st they stand for.
    run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı] ) VALUES ( 'KDV0', 'Günsüz' )"));
    code = QStringLiteral("KDV0");
    QString refused;
    ASSERT_TRUE(whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"),
        [&] { EXPECT_TRUE(OtoKayit::KayitIslem_Diger(code, 2)); },
        [&](FrmOtoToolGrid *card) {
            type(card, QStringLiteral("Adı"), QStringLiteral("Günlü"));
            qx::ScriptedMessages told;
            card->pressOK();
            // Stays empty when nothing was shown. Otherwise the first message is kept, so a
            // failure prints why the save was refused.
            refused = told.shown().isEmpty() ? QString() : told.shown().front().text;
        }));
    EXPECT_EQ(refused, QString());
    EXPECT_EQ(rows(QStringLiteral("SELECT [Adı], [Tahakkuk Son Günü], [Ödeme Son Günü] FROM Vergi_Turleri WHERE ( Kodu = 'KDV0' )")),
              QStringLiteral("Günlü|1|1"));

    QString group;
    bool okWithCodeOnly = true;
    ASSERT_TRUE(whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"),
        [&] { EXPECT_TRUE(OtoKayit::prGroupRecord_bln(group)); },
        [&](FrmOtoToolGrid *card) {
            caption = card->windowTitle();
            type(card, QStringLiteral("Kodu"), QStringLiteral("A"));
            // Read between the two entries on purpose. A group needs both code and name before OK
            // opens, whereas the tax type card opens OK on the code alone.
            okWithCodeOnly = card->okEnabled();
            type(card, QStringLiteral("Grup Adı"), QStringLiteral("Ticari Müşteriler"));
            card->pressOK();
        }));
    EXPECT_EQ(caption, QStringLiteral("Grup Kayıtları (Yeni Kayıt)"));
    EXPECT_FALSE(okWithCodeOnly);
    EXPECT_EQ(rows(QStringLiteral("SELECT Kodu, [Grup Adı] FROM Mukellef_Grup WHERE ( Kodu = 'A' )")), QStringLiteral("A|Ticari Müşteriler"));
}

// The date rule of a card: a date typed outside the working period is
// repaired into it (its day and month in the working year), one inside
// stays, and without the rule nothing changes.
TEST_P(OtoListsWindow, ACardsDateRuleRepairsADateIntoTheWorkingPeriod)
{
    // The working year is 2024 from SetUp. 15.06.2023 becomes 15.06.2024 and 01.02.2025 becomes
    // 01.02.2024, so a date is moved from either side; 10.03.2024 is already inside. The last case
    // repeats the first date without the rule and must come back as typed.
    const struct {
        bool rule;
        QDate typed, kept;
    } cases[] = {
        {true, QDate(2023, 6, 15), QDate(2024, 6, 15)},
        {true, QDate(2025, 2, 1), QDate(2024, 2, 1)},
        {true, QDate(2024, 3, 10), QDate(2024, 3, 10)},
        {false, QDate(2023, 6, 15), QDate(2023, 6, 15)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toString(Qt::ISODate).toStdString() + (c.rule ? " with the rule" : " without"));
        // A fresh card for each case, made directly and shown with show(), which returns at once,
        // so whenShown is not needed. The rule is set before load() and the columns are given
        // after it.
        FrmOtoToolGrid card;
        card.ToolGridTip = 0;
        card.TarihKontrol = c.rule;
        ASSERT_TRUE(card.load());
        OtoGrid::Kolon date;
        // Field name and heading are the same text, so the column can be found again under "Tarih"
        // for typing and for reading.
        date.alan = date.baslik = QStringLiteral("Tarih");
        date.tur = OtoGrid::Tur::Tarih;
        card.kolonlar({date});
        card.show();
        type(&card, QStringLiteral("Tarih"), c.typed);
        // The card holds a date, or its day number where no rule touched it.
        const QVariant v = card.value(QStringLiteral("Tarih"));
        EXPECT_EQ(v.typeId() == QMetaType::QDate ? v.toDate() : qx::dateOfDayNumber(v.toDouble()), c.kept);
    }
}

TEST_P(OtoListsWindow, ATaxOfficeInUseIsRefusedOnDeleteAndAFreeOneGoes)
{
    // No client is entered under 006205, which makes it the one that may be deleted.
    run(QStringLiteral("INSERT INTO Vergi_Daireleri ( Kodu, [Adı] ) VALUES ( '006205', 'POLATLI' )"));
    FrmOtoKayit w;
    w.FormTip = 0;
    ASSERT_TRUE(w.load());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vergi Daireleri"));
    EXPECT_TRUE(w.action(QStringLiteral("Arama")) && w.action(QStringLiteral("Filtre")));
    // kayitSil works on the current row, so the row must be found first. If it were not, the wrong
    // office would be deleted, hence the ASSERT.
    ASSERT_TRUE(w.gridWrapper()->findQuick_bln(QStringLiteral("Kodu"), 0, QStringLiteral("034250")));
    {
        qx::ScriptedMessages messages;
        messages.answer(qx::ResYes);
        w.kayitSil();
        // The confirmation comes first and the refusal second, so the use of the office is looked
        // up after the user has said yes. The count is asserted because at(1) is read next.
        ASSERT_EQ(messages.shown().size(), 2);
        EXPECT_EQ(messages.shown().at(0).text, QStringLiteral("Seçili kayıt(lar) silinecek emin misiniz?"));
        EXPECT_EQ(messages.shown().at(1).text,
                  QStringLiteral("'034250' Kodlu Vergi Dairesine Kayıtlı Mükellef Bulunuyor.İlgili Kayıt Silinemiyor."));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Daireleri WHERE ( Kodu = '034250' )")), QStringLiteral("1"));
    ASSERT_TRUE(w.gridWrapper()->findQuick_bln(QStringLiteral("Kodu"), 0, QStringLiteral("006205")));
    {
        qx::ScriptedMessages messages;
        messages.answer(qx::ResYes);
        w.kayitSil();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Daireleri WHERE ( Kodu = '006205' )")), QStringLiteral("0"));
    // Two offices less the free one leaves 034250.
    EXPECT_EQ(w.gridWrapper()->rowCount(), 1) << "the list read again";

    FrmOtoKayit groups;
    groups.FormTip = 5;
    ASSERT_TRUE(groups.load());
    // The group list has neither search nor filter, unlike the tax office list above.
    EXPECT_FALSE(groups.action(QStringLiteral("Arama")) || groups.action(QStringLiteral("Filtre")));
}

TEST_P(OtoListsWindow, TheListsKeysOpenTheNewRecordCardAndTheCurrentRowsCard)
{
    FrmOtoKayit w;
    w.FormTip = 2;
    ASSERT_TRUE(w.load());
    w.show();
    // Key presses need a window that is really on screen and a grid that has the focus, so both
    // are settled before any shortcut is sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    w.grid()->tableView()->setFocus();
    ASSERT_TRUE(w.action(QStringLiteral("Kayıt_Ekle")) && w.action(QStringLiteral("Kayıt_Ekle"))->isEnabled());
    // No row was selected by the test: after loading, the first row is already current, which is
    // what enables the update action.
    EXPECT_EQ(w.secilenKod(), QStringLiteral("KDV1"));
    EXPECT_TRUE(w.action(QStringLiteral("Kayıt_Güncelle"))->isEnabled()) << "a data row is current";
    QStringList captions;
    // Ctrl+Y opens the new record card and Ctrl+G the card of the current row, KDV1. The order of
    // the pairs is the order of the titles expected at the end.
    for (const auto &[key, mod] : {std::pair{Qt::Key_Y, Qt::ControlModifier}, std::pair{Qt::Key_G, Qt::ControlModifier}}) {
        SCOPED_TRACE(int(key));
        // Plain copies, because a structured binding cannot be captured by a lambda in C++17.
        const Qt::Key k = key;
        const Qt::KeyboardModifier m = mod;
        // The list is the active window again once a card closed.
        QApplication::setActiveWindow(&w);
        w.grid()->tableView()->setFocus();
        EXPECT_TRUE(whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"), [&] { QTest::keyClick(w.grid()->tableView(), k, m); },
                                              [&](FrmOtoToolGrid *card) {
                                                  captions << card->windowTitle();
                                                  card->Kmt0->click();
                                              }));
    }
    EXPECT_EQ(captions, (QStringList{"Vergi Türleri (Yeni Kayıt)", "Vergi Türleri (Kayıt Güncelleme)"}));
}

TEST_P(OtoListsWindow, ThePickModeGivesTheChosenCodeAndMonthOrNothingWhenCancelled)
{
    int month = 7;
    bool emptyDisabled = false;
    int shownMonth = 0;
    // Starts as "x" so that the empty result after a cancel is known to come from the call.
    QString chosen = QStringLiteral("x");
    // The filter on the code 'YOK' matches no row, which gives the empty list: OK is disabled, and
    // the window has to be left by its cancel button.
    ASSERT_TRUE(whenShown<FrmOtoKayit>(QStringLiteral("FrmOtoKayit"),
        [&] { chosen = OtoPencere::OTO_Listeler(2, true, 5000410, QString(), month, QStringLiteral("Kodu = 'YOK'")); },
        [&](FrmOtoKayit *w) {
            emptyDisabled = !w->Kmt1->isEnabled();
            shownMonth = w->secilenAy();
            w->TamamHallet();  // does nothing on an empty list
            w->Kmt0->click();
        }));
    EXPECT_TRUE(emptyDisabled);
    EXPECT_EQ(shownMonth, 7) << "the month list starts on the working month";
    EXPECT_EQ(chosen, QString());
    EXPECT_EQ(month, 7) << "a cancelled pick keeps the month";

    ASSERT_TRUE(whenShown<FrmOtoKayit>(QStringLiteral("FrmOtoKayit"),
        [&] { chosen = OtoPencere::OTO_Listeler(2, true, 5000410, QStringLiteral("KDV1"), month); },
        [&](FrmOtoKayit *w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Vergi Türleri Listesi"));
            // While picking, the list offers no delete action.
            EXPECT_FALSE(w->action(QStringLiteral("Kayıt_Sil")));
            // The month list counts its rows from 0, so row 2 is March and the month comes back as
            // 3.
            w->ayListesi()->setCurrentRow(2);
            w->TamamHallet();
        }));
    EXPECT_EQ(chosen, QStringLiteral("KDV1"));
    EXPECT_EQ(month, 3);
}

// The client card: a new client typed and saved with its obligation rows
// (a month cleared by the row's "Check"), a code in use refused as it is
// typed, and the office's own record without the fee columns.
TEST_P(OtoListsWindow, TheClientCardWritesANewClientWithItsTrackedMonthsAndRefusesAUsedCode)
{
    // Counted and not assumed, since a new client gets twelve rows for every tax type in the
    // table; the expected number further down is 12 x this count.
    const qint64 types = rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Turleri")).toLongLong();
    ASSERT_GT(types, 0);
    QString code, caption, refused;
    bool fees = false, typedKept = true, balanceLocked = false;
    const auto kinds = [](FrmOtoKayitMuk *card) {
        QStringList out;
        // The integration kinds offered by the card, joined in list order. Client and office cards
        // are compared through this text, "0,2,3,5" against "3,5".
        const GridValueList &list = card->GridEX1->columns().item(QStringLiteral("Entegrasyon"))->valueList();
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i).value.toString();
        return out.join(u',');
    };
    QString clientKinds, officeKinds, ticked;
    // The client card keeps its fields in GridEX1 and its taxes in GridEX2, so the fixture's
    // type(), written for the other card, does not fit here.
    const auto typeCard = [](FrmOtoKayitMuk *card, const QString &key, const QVariant &v) {
        const GridColumn *c = card->GridEX1->columns().item(key);
        ASSERT_TRUE(c) << key.toStdString();
        ASSERT_TRUE(card->GridEX1->editCell(0, card->GridEX1->viewIndexOf(c), v)) << key.toStdString();
    };
    ASSERT_TRUE(whenShown<FrmOtoKayitMuk>(QStringLiteral("FrmOtoKayitMuk"),
        [&] { EXPECT_TRUE(OtoPencere::KayitIslem_Mukellef(code, QString())); },
        [&](FrmOtoKayitMuk *card) {
            caption = card->windowTitle();
            clientKinds = kinds(card);
            fees = card->gorunur(QStringLiteral("Muhasebe Ücreti 1")) && card->gorunur(QStringLiteral("Cari Hesap Kartı"));
            {
                qx::ScriptedMessages told;
                const GridColumn *c = card->GridEX1->columns().item(QStringLiteral("Mükellef Kodu"));
                // Here the used code is turned down by the edit itself, not at saving as on the
                // tax type card: editCell returns false and the field does not take M1.
                EXPECT_FALSE(card->GridEX1->editCell(0, card->GridEX1->viewIndexOf(c), QStringLiteral("M1")));
                refused = told.shown().isEmpty() ? QString() : told.shown().front().text;
                typedKept = card->value(QStringLiteral("Mükellef Kodu")).toString() == QLatin1String("M1");
            }
            typeCard(card, QStringLiteral("Mükellef Kodu"), QStringLiteral("M001"));
            typeCard(card, QStringLiteral("Soyadı (Ünvanı)"), QStringLiteral("DEMİR İNŞAAT LTD. ŞTİ."));
            // A group that does not exist is refused, one that does is taken.
            {
                const GridColumn *g = card->GridEX1->columns().item(QStringLiteral("Grup"));
                EXPECT_FALSE(card->GridEX1->editCell(0, card->GridEX1->viewIndexOf(g), QStringLiteral("ZZ")));
            }
            // The group is added while the card is already open and is accepted right after, so
            // the check looks at the table when the code is typed and not at a list read on
            // opening.
            run(QStringLiteral("INSERT INTO Mukellef_Grup ( Kodu, [Grup Adı] ) VALUES ( 'A', 'Ticari' )"));
            typeCard(card, QStringLiteral("Grup"), QStringLiteral("A"));
            // The first tax row's "Tümü" ticked, then cleared: its months follow.
            const GridColumn *all = card->GridEX2->columns().item(QStringLiteral("Check"));
            ASSERT_TRUE(card->GridEX2->editCell(0, card->GridEX2->viewIndexOf(all), true));
            // The tax of the row ticked, as the grid shows it (its order is the grid's, not the list's).
            ticked = card->GridEX2->value(card->GridEX2->row(), card->GridEX2->columns().item(QStringLiteral("Kodu"))).toString();
            const QList<MdlOto::KartVergisi> taxes = card->vergiler();
            const auto it = std::find_if(taxes.begin(), taxes.end(), [&](const MdlOto::KartVergisi &v) { return v.kodu == ticked; });
            // Must be fatal, as the iterator is used on the next line.
            ASSERT_NE(it, taxes.end()) << ticked.toStdString();
            EXPECT_TRUE(std::all_of(it->aylar.begin(), it->aylar.end(), [](bool m) { return m; })) << ticked.toStdString();
            // Clearing the box takes the twelve months off again. Saving still writes the twelve
            // rows of this tax, but with ISIslem off, which is why the total stays 12 x types
            // while the tracked count is 0.
            ASSERT_TRUE(card->GridEX2->editCell(0, card->GridEX2->viewIndexOf(all), false));
            // The opening balance, typeable once the current account is ticked.
            balanceLocked = !card->GridEX1->columns().item(QStringLiteral("Cari Hesap Bakiyesi"))->selectable();
            typeCard(card, QStringLiteral("Cari Hesap Kartı"), true);
            typeCard(card, QStringLiteral("Cari Hesap Bakiyesi"), 2500.0);
            saveScreenshot(card, QStringLiteral("FrmOtoKayitMuk"));
            EXPECT_TRUE(card->kaydet());
        }));
    EXPECT_EQ(caption, QStringLiteral("Yeni Mükellef Kaydı"));
    EXPECT_TRUE(fees);
    EXPECT_EQ(refused, QStringLiteral("Bu kodda bir mükellef kaydı var!"));
    EXPECT_FALSE(typedKept) << "a used code is refused";
    EXPECT_EQ(code, QStringLiteral("M001"));
    // The blank at the end of the expected [Entegrasyon Açıklama] belongs to the stored text;
    // trimming it would break the comparison.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Soyadı (Ünvanı)], [Yıl], [Entegrasyon Açıklama], Grup FROM Mukellef WHERE ( [Mükellef Kodu] = 'M001' )")),
              QStringLiteral("DEMİR İNŞAAT LTD. ŞTİ.|2024|DEMİR İNŞAAT LTD. ŞTİ. |A"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Mükellef Kodu] = 'M001' )")), QString::number(12 * types));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Mükellef Kodu] = 'M001' ) AND ( [Vergi Kodu] = ? ) "
                                  "AND ( ISIslem = True )"),
                   {ticked}),
              QStringLiteral("0"))
        << "the row cleared by its \"Tümü\" tracks no month";
    EXPECT_TRUE(balanceLocked) << "no balance without a current account";
    // The balance goes to database 7, so the base rows() is called with that connection and not
    // the year's. One current account row and one cash row are expected, tied by KasaRowId, with
    // the same 2500 and opposite BA values, 0 and 1.
    EXPECT_EQ(OtoFixture::rows(mdlQuxorDB::puCn_ado(7),
                               QStringLiteral("SELECT C.[Mükellef Kodu], C.Tipi, C.BA, C.Tutar, C.[Açıklama], K.Tipi, K.BA, K.Tutar "
                                              "FROM Cari_Hareket AS C INNER JOIN Kasa_Hareket AS K ON ( K.RowID = C.KasaRowId )")),
              QStringLiteral("M001|1|0|2500|Devreden Bakiye|3|1|2500"))
        << "the opening balance posted with the client";

    // An existing code, so the card opens for update; its title is the text handed to the call.
    QString office = MdlOto::maliMusavirKodu();
    bool officeFees = true, integrator = false;
    QStringList rule;
    QString shownPassword;
    ASSERT_TRUE(whenShown<FrmOtoKayitMuk>(QStringLiteral("FrmOtoKayitMuk"),
        [&] { (void)OtoPencere::KayitIslem_Mukellef(office, QStringLiteral("Ofis Kaydı Güncelle")); },
        [&](FrmOtoKayitMuk *card) {
            caption = card->windowTitle();
            officeFees = card->gorunur(QStringLiteral("Muhasebe Ücreti 1")) || card->gorunur(QStringLiteral("Cari Hesap Kartı"));
            integrator = card->gorunur(QStringLiteral("fld_00_entegratoræ"));
            officeKinds = kinds(card);
            // The integrator rule: none locks all three, "NES" opens only the
            // API key, another integrator user name and password.
            const auto open = [&] {
                // One digit per field in the order user name, password, API key, with 1 for open.
                // "001" thus means that just the API key can be typed.
                QString out;
                for (const char *k : {"fld_00_userNameæ", "fld_00_userPasswordæ", "fld_00_apikeyæ"})
                    out += card->GridEX1->columns().item(QString::fromUtf8(k))->selectable() ? u'1' : u'0';
                return out;
            };
            rule << open();
            typeCard(card, QStringLiteral("fld_00_entegratoræ"), QStringLiteral("NES"));
            rule << open();
            typeCard(card, QStringLiteral("fld_00_entegratoræ"), QStringLiteral("BAŞKA"));
            rule << open();
            // Possible only now: with the integrator "BAŞKA" the password field is open, with
            // "NES" it would be locked. Reading it back gives the mask, not the text.
            typeCard(card, QStringLiteral("fld_00_userPasswordæ"), QStringLiteral("gizli-Parola-9"));
            shownPassword = card->value(QStringLiteral("fld_00_userPasswordæ")).toString();
            saveScreenshot(card, QStringLiteral("FrmOtoKayitMuk-ofis"));
            EXPECT_TRUE(card->kaydet());
        }));
    EXPECT_EQ(rule, (QStringList{QStringLiteral("000"), QStringLiteral("001"), QStringLiteral("110")}));
    EXPECT_EQ(shownPassword, QStringLiteral("********")) << "the typed password is never shown";
    const QString stored =
        rows(QStringLiteral("SELECT fld_00_userPasswordæ FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"), {MdlOto::maliMusavirKodu()});
    EXPECT_FALSE(stored.contains(QStringLiteral("gizli"))) << stored.toStdString();
    // The stored text has to differ from the password and still lead back to it. Checking just one
    // of the two would let an unreadable or an open value through.
    EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(stored), QStringLiteral("gizli-Parola-9"));
    if (!pg()) {
        // Done only where the year is a file. The database is closed before the file is read, so
        // queries on the year belong above this point.
        mdlQuxorDB::APP_DBClose(1);
        QFile file(yearFile(6, OtoFixture::office(), 2024));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("gizli-Parola-9")) << "not in the clear in the file";
    }
    EXPECT_EQ(caption, QStringLiteral("Ofis Kaydı Güncelle"));
    EXPECT_FALSE(officeFees);
    EXPECT_TRUE(integrator);
    EXPECT_EQ(clientKinds, QStringLiteral("0,2,3,5"));
    EXPECT_EQ(officeKinds, QStringLiteral("3,5")) << "the office's own record takes only the kinds marked for it";
}

TEST_P(OtoListsWindow, ANewLinkedCompanyIsMadeOnSaveAndACancelledBoxWritesNothing)
{
    QString error;
    // Comes first because the chart of accounts used below is taken from the head of the models
    // list. Its path is made relative to the models folder, the form handed to the box.
    ASSERT_TRUE(ModelFirms::ensureShipped(&error)) << error.toStdString();
    const QString chart = QDir(ModelFirms::root()).relativeFilePath(ModelFirms::list().value(0).path);
    int asked = 0;
    bool confirm = false;
    // Puts a function in place of the information box and keeps the earlier one. The function
    // refers to locals of this test, so the earlier one is set back once the card has closed.
    const auto old = FrmOtoKayitMuk::setBilgiKutusu([&](int kind, MdlOto::EntegrasyonBilgileri *b) {
        ++asked;
        EXPECT_EQ(kind, 3);
        b->hesapPlani = chart;
        // Read at the time of the call: false makes the first save a cancelled box, true lets the
        // second one through. Hence two calls are expected in all.
        return confirm;
    });
    QString code;
    QStringList offered;
    bool first = true, copyGreyed = false;
    ASSERT_TRUE(whenShown<FrmOtoKayitMuk>(QStringLiteral("FrmOtoKayitMuk"),
        [&] { EXPECT_TRUE(OtoPencere::KayitIslem_Mukellef(code, QString())); },
        [&](FrmOtoKayitMuk *card) {
            const auto type = [&](const char *key, const QVariant &v) {
                const GridColumn *c = card->GridEX1->columns().item(QString::fromUtf8(key));
                ASSERT_TRUE(c) << key;
                ASSERT_TRUE(card->GridEX1->editCell(0, card->GridEX1->viewIndexOf(c), v)) << key;
            };
            EXPECT_TRUE(card->gorunur(QStringLiteral("Entegrasyon")) && card->gorunur(QStringLiteral("MUH Data Kaynağı")))
                << "the card shows the linked module and company";
            type("Mükellef Kodu", QStringLiteral("GM-Ş1"));
            type("Soyadı (Ünvanı)", QStringLiteral("Şahin Ticaret"));
            // Set before the company list is read. The same 3 reaches the box as its kind and
            // picks the taxpayer list searched at the end.
            type("Entegrasyon", 3);
            const GridValueList &list = card->GridEX1->columns().item(QStringLiteral("MUH Data Kaynağı"))->valueList();
            for (int i = 0; i < list.count(); ++i)
                offered << list.item(i).text;
            {
                // As a person picks it: the line clicked, Space opens its list.
                GridCardView *view = card->GridEX1->cardView();
                card->GridEX1->setViewCol(card->GridEX1->viewIndexOf(card->GridEX1->columns().item(QStringLiteral("MUH Data Kaynağı"))) + 1);
                const QRect r = card->cardCellRect(QStringLiteral("MUH Data Kaynağı"));
                ASSERT_FALSE(r.isEmpty());
                // The rectangle is in the card's coordinates, while the click goes to the view
                // inside it, so the point is mapped first.
                QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->mapFrom(card, r.center()));
                QTest::keyClick(view, Qt::Key_Space);
                EXPECT_TRUE(view->isEditing()) << "the linked company's list opens";
                if (view->isEditing())
                    (void)view->finishEdit(false);
            }
            // "|Yeni|" stands for "a new company" until the save puts the real name in its place.
            type("MUH Data Kaynağı", QStringLiteral("|Yeni|"));
            copyGreyed = !card->action(QStringLiteral("Entegre_Firma_Bilgi_Kopyala"))->isEnabled();
            {
                qx::ScriptedMessages told;
                // The failed save leaves the card open with its entries, so the second kaydet()
                // repeats the same record with just the box's answer changed.
                first = card->kaydet();
            }
            confirm = true;
            EXPECT_TRUE(card->kaydet());
        }));
    FrmOtoKayitMuk::setBilgiKutusu(old);
    EXPECT_FALSE(first) << "a cancelled box saves nothing";
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(copyGreyed) << "nothing to copy from a company not made yet";
    ASSERT_GE(offered.size(), 2);
    EXPECT_EQ(offered.mid(0, 2), (QStringList{QStringLiteral("( YOK )"), QStringLiteral("( Yeni Mükellef )")}));
    // The company's name comes from the client code: GM-Ş1 becomes GM-S1.muh, with Ş written as S.
    // The query after this makes sure that no client was stored with the marker.
    EXPECT_EQ(rows(QStringLiteral("SELECT [MUH Data Kaynağı], Entegrasyon FROM Mukellef WHERE ( [Mükellef Kodu] = 'GM-Ş1' )")),
              QStringLiteral("GM-S1.muh|3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [MUH Data Kaynağı] = '|Yeni|' )")), QStringLiteral("0"));
    bool listed = false;
    for (const QVariantList &r : MdlQuxorGenel::MKLListEX(3))
        listed = listed || r.value(3).toString() == QLatin1String("GM-S1.muh");
    EXPECT_TRUE(listed) << "the general ledger's taxpayer list shows the new company";
}

// Tests written with TEST_P do not run until their suite is instantiated, and this line does that
// for the whole class. The plain TEST at the top does not depend on it.
QUXOR_ENGINE_SUITE(OtoListsWindow);

}  // namespace
