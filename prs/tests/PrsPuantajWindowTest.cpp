// The timesheet window "Puantaj İşlemleri" over March 2024 of the employer
// that posts into its ledger: the list (icons, grey rows, the running
// exit), the row commands' captions and states, the manual timesheet through
// the card seam, the single and bulk cancels, the timesheet number, the month
// lock, the settings checks and the integration question on closing.
#include "PrsFixture.h"

#include "prs/FrmPrsPuantaj.h"
#include "prs/FrmPrs_Ana.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_PuanHazirla.h"
#include "prs/core/MdlPersonel_PuanIslem.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace {

class PrsPuantajWindow : public PrsFixture
{
protected:
    // The card callback captures this fixture but is registered outside it, so it is replaced by
    // an empty one here. Left in place, it would point at a destroyed object when the next test
    // opens a card.
    void TearDown() override
    {
        (void)MdlPersonel::setPuantajKarti({});
        // The window was built over w_, so it goes before the base fixture takes its own state
        // down.
        pw_.reset();
        PrsFixture::TearDown();
    }
    // Dates go into the tables as whole day numbers held in a double, so a date compares equal to
    // a stored value without any time part.
    static double day(int y, int m, int d) { return double(qx::dayNumber(QDate(y, m, d))); }
    // A failed statement ends only this helper: the ASSERT returns from run(), marks the test
    // failed and prints the database's error text, but the calling test goes on with its next
    // line.
    void run(const QString &sql, const QVariantList &params = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, params, &e)) << e.toStdString();
    }
    // The condition is appended to the statement as it stands, so it must be complete SQL. Without
    // an argument it counts the whole table, other months included.
    int count(const QString &where = QStringLiteral("1 = 1"))
    {
        return ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj WHERE ") + where)
            .toInt();
    }
    // An exit of 0 means still employed and is stored as null, which the list shows as "Devam
    // Ediyor...". The first name is the same for everyone, so captions differ by surname only, as
    // in "(Ayşe Kaya)".
    void employee(const QString &code, const QString &surname, double entry, double exit)
    {
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Çıkış Tarihi], "
                           "[Kazanç Hesaplama Tipi], [Meslek Kodu (İşkur)] ) VALUES ( ?, 'Ayşe', ?, ?, ?, 1, 11001 )"),
            {code, surname, entry, exit > 0 ? QVariant(exit) : QVariant()});
        // The companion tables get a row with the code alone. Tests that need more, such as the
        // identity number or the account codes, fill it by UPDATE, which would change nothing if
        // the row were not there.
        for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {code});
    }
    // The caller supplies RowID and must keep it distinct: staff() uses 1 to 3, so a test adding
    // to it starts at 4. Amounts stay blank, which is enough for the icons and the cancels.
    void timesheet(int rowId, const char *code, int month, int number)
    {
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No] ) "
                           "VALUES ( ?, ?, ?, ? )"),
            {rowId, QString::fromLatin1(code), month, number});
    }
    // Four employees of March: A1 with a timesheet, A2 without, A3 joining in
    // April, A4 gone in February.
    void staff()
    {
        employee(QStringLiteral("A1"), QStringLiteral("Kaya"), day(2020, 1, 1), 0);
        employee(QStringLiteral("A2"), QStringLiteral("Demir"), day(2023, 6, 1), day(2024, 3, 20));
        employee(QStringLiteral("A3"), QStringLiteral("Çelik"), day(2024, 4, 2), 0);
        employee(QStringLiteral("A4"), QStringLiteral("Şahin"), day(2019, 1, 1), day(2024, 2, 10));
        // Runs once the employees are in. Any result but 0 ends staff() here, before a timesheet
        // is inserted.
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(mdlQuxorDB::puCn_ado(1)), 0);
        // Three rows with separate jobs: the first gives A1 its icon at number 1, the second gives
        // A2 one at number 2 only, and the February row must neither show in March nor be deleted
        // with it.
        timesheet(1, "A1", 3, 1);
        timesheet(2, "A2", 3, 2);
        timesheet(3, "A1", 2, 1);
    }
    void openWindow()
    {
        // The new window is constructed before the assignment drops an old one, so a test that
        // opens twice resets pw_ first.
        pw_ = std::make_unique<FrmPrsPuantaj>(w_.get());
        ASSERT_TRUE(pw_->load());
        pw_->show();
        // The tests send real key presses, so the window has to be on screen before they go on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pw_.get()));
    }
    GridControl *grid() const { return pw_->grid(); }
    // Reads what the user sees, not the stored value: an exit date comes back as "20.03.2024".
    // Entries follow the grid's row order, so entry 0 is grid row 1.
    QStringList column(const char *key) const
    {
        QStringList out;
        const GridColumn *c = grid()->columns().item(QString::fromUtf8(key));
        for (int pos = 1; pos <= grid()->rowCount(); ++pos)
            out << grid()->displayText(pos, c);
        return out;
    }
    // The row of an employee made current, as a click on it does.
    void choose(const QString &code)
    {
        const QStringList codes = column("Kodu");
        // Grid rows count from 1 and list entries from 0. A2 at entry 1 becomes row 2, while a
        // code that is not listed gives -1 + 1 = 0, which the next line rejects.
        const int pos = int(codes.indexOf(code)) + 1;
        ASSERT_GT(pos, 0) << code.toStdString();
        grid()->setRow(pos);
        // Lets anything queued by the row change run before a test reads the row state and the
        // captions.
        QApplication::processEvents();
    }
    QAction *act(const char *key) const { return pw_->action(QString::fromUtf8(key)); }
    // A card that confirms with 30 normal days, noting the mode it was opened in.
    void card(bool confirm)
    {
        (void)MdlPersonel::setPuantajKarti([this, confirm](const MdlPersonel::PuantajKartiIstek &ask) {
            // Noted before the answer is built, so a cancelled card counts as an opening too. The
            // list grows through the whole test, and the tests compare the full history.
            cardModes_ << ask.mode;
            MdlPersonel::PuantajKartiSonuc out;
            out.confirmed = confirm;
            // The values are returned even when the card is cancelled, so a test with card(false)
            // also shows that they are ignored without a confirmation.
            out.values = {{QStringLiteral("Normal Gün"), 30},
                          {QStringLiteral("Birim Ücret"), 30000},
                          {QStringLiteral("Ücret Tipi"), 4},
                          {QStringLiteral("Sigorta Kolu"), 1}};
            return out;
        });
    }

    std::unique_ptr<FrmPrsPuantaj> pw_;
    QList<int> cardModes_;
};

TEST_F(PrsPuantajWindow, AnEmptyListLeavesTheRowCommandsWithEmptyParenthesesAndDisabled)
{
    openMain(linked(), 3);
    // staff() is not called, so the list has no row to name and the captions keep their
    // parentheses empty.
    openWindow();
    saveScreenshot(pw_.get(), QStringLiteral("FrmPrsPuantaj-bos.png"));
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(pw_->pSatirDurum_int(), 0);
    EXPECT_EQ(act("Puantaj_Manuel_Tek")->text(), QStringLiteral("Manuel Puantaj ()"));
    EXPECT_EQ(act("Puantajı_İptal_Et")->text(), QStringLiteral("Puantajı İptal Et ()"));
    EXPECT_EQ(act("Personel_Kartını_Güncelle")->text(), QStringLiteral("Personel Güncelle ()"));
    for (const char *k : {"Puantaj_Manuel_Tek", "Puantajı_İptal_Et", "Personel_Kartını_Güncelle", "Entegrasyon_İşlemi"})
        EXPECT_FALSE(act(k)->isEnabled()) << k;
    // The side panel shows the same command as the menu and keeps a state of its own, so it is
    // checked apart from the action.
    EXPECT_FALSE(pw_->panel()->itemEnabled(QStringLiteral("Puantaj_Manuel_Tek")));
    // The bulk manual run stays hidden; the caption names timesheet number 1.
    EXPECT_FALSE(pw_->panel()->itemVisible(QStringLiteral("Puantaj_Manuel_Tum")));
    EXPECT_EQ(pw_->chrome()->form()->caption(), QStringLiteral("Puantaj işlemleri ( puantaj no : 1 )"));
    // A double click on an empty list prepares nothing.
    card(true);
    MdlWQForm::ScriptedMsgBox box;
    // Called directly because a disabled action would not trigger. This way the command itself has
    // to notice that there is no row: no card opens and no message appears.
    pw_->menuClick(QStringLiteral("Puantaj_Manuel_Tek"));
    EXPECT_TRUE(cardModes_.isEmpty());
    EXPECT_EQ(box.count(), 0);
}

TEST_F(PrsPuantajWindow, TheListShowsIconsGreyRowsAndTheRowStates)
{
    openMain(linked(), 3);
    staff();
    openWindow();
    // Employed in March only, by default: A3 and A4 are not listed.
    EXPECT_EQ(column("Kodu"), QStringList({"A1", "A2"}));
    // A2 does have a March timesheet, but it is number 2 and the window starts on number 1, so its
    // icon is blank.
    EXPECT_EQ(column("Icon"), QStringList({"+", ""}));
    EXPECT_EQ(column("Çıkış Tarihi"), QStringList({"Devam Ediyor...", "20.03.2024"}));
    choose(QStringLiteral("A1"));
    // The row state drives the commands: 2 is a row that already has a timesheet of the chosen
    // number and can be cancelled, 1 is a row that can still get one, and 0 is a row with nothing
    // to do in this month.
    EXPECT_EQ(pw_->pSatirDurum_int(), 2);
    EXPECT_EQ(act("Puantaj_Manuel_Tek")->text(), QStringLiteral("Manuel Puantaj (Ayşe Kaya)"));
    EXPECT_TRUE(act("Puantajı_İptal_Et")->isEnabled());
    choose(QStringLiteral("A2"));
    EXPECT_EQ(pw_->pSatirDurum_int(), 1);
    EXPECT_FALSE(act("Puantajı_İptal_Et")->isEnabled());
    EXPECT_TRUE(act("Puantaj_Manuel_Tek")->isEnabled());
    // Every employee: the two outside March are grey and give state 0.
    pw_->chrome()->form()->MenuEmulateClick(QStringLiteral("Tüm_Personeli_Göster"));
    EXPECT_EQ(column("Kodu"), QStringList({"A1", "A2", "A3", "A4"}));
    saveScreenshot(pw_.get(), QStringLiteral("FrmPrsPuantaj.png"));
    for (const char *code : {"A3", "A4"}) {
        choose(QString::fromLatin1(code));
        EXPECT_EQ(pw_->pSatirDurum_int(), 0) << code;
        EXPECT_FALSE(act("Puantaj_Manuel_Tek")->isEnabled()) << code;
        EXPECT_FALSE(act("Entegrasyon_İşlemi")->isEnabled()) << code;
        // choose() has just made this row current, so the style read is that of the employee under
        // test. The ASSERT guards the dereference below, since a row without a style gives null.
        const GridFormatStyle *style = grid()->rowStyle(grid()->row());
        ASSERT_TRUE(style) << code;
        EXPECT_EQ(style->key, QStringLiteral("Disable"));
    }
    // Timesheet number 2 by its key: A2 has one there, A1 not.
    QTest::keyClick(pw_.get(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(pw_->pPuanNo_int(), 2);
    EXPECT_EQ(column("Icon"), QStringList({"", "+", "", ""}));
    // Nobody has a number 3, so each icon goes blank while the same four employees stay listed.
    QTest::keyClick(pw_.get(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(pw_->chrome()->form()->caption(), QStringLiteral("Puantaj işlemleri ( puantaj no : 3 )"));
    EXPECT_EQ(column("Icon"), QStringList({"", "", "", ""}));
}

TEST_F(PrsPuantajWindow, TheManualTimesheetOpensTheCardInTheRowsModeAndSavesOnConfirm)
{
    openMain(linked(), 3);
    staff();
    figures2024();
    openWindow();
    // No answers are scripted, as neither path is expected to ask anything. The one box covers the
    // whole test, so the count of 0 after the cancelled card includes the opening of it.
    MdlWQForm::ScriptedMsgBox box;
    // A2 has no timesheet 1: a new row (mode 0); cancelled, nothing is stored.
    choose(QStringLiteral("A2"));
    card(false);
    // Enter in the grid runs the same command as the menu entry used further down, so both ways in
    // are covered.
    QTest::keyClick(grid()->tableView(), Qt::Key_Return);
    EXPECT_EQ(cardModes_, QList<int>({0}));
    EXPECT_EQ(count(QStringLiteral("[Personel Kodu] = 'A2' AND [Puantaj No] = 1")), 0);
    EXPECT_FALSE(pw_->pEntegrasyonGerek_bln());
    EXPECT_EQ(box.count(), 0) << "a cancelled card says nothing more";
    // Confirmed: the row is calculated and stored, the list shows its icon.
    card(true);
    pw_->menuClick(QStringLiteral("Puantaj_Manuel_Tek"));
    // If nothing was stored, the first message the window showed is printed as the likely reason.
    ASSERT_EQ(count(QStringLiteral("[Personel Kodu] = 'A2' AND [Puantaj No] = 1")), 1)
        << (box.count() ? box.calls().front().content.toStdString() : std::string());
    // 30,000 a month, paid for the 20 days up to the exit on 20 March:
    // 20,000, of which the worker's 14 % share is 2,800.
    const auto stored = [](const char *field) {
        return ServiceDb::value(mdlQuxorDB::puCn_ado(1),
                                QStringLiteral("SELECT [%1] FROM PRS_Puantaj WHERE [Personel Kodu] = 'A2' AND [Puantaj No] = 1")
                                    .arg(QString::fromUtf8(field)))
            .toDouble();
    };
    // The card confirmed 30 normal days, yet the gross is 30,000 / 30 x 20 = 20,000, so the days
    // were held to A2's employment in March before the wage was calculated.
    EXPECT_DOUBLE_EQ(stored("Brüt Kazanç"), 20000);
    EXPECT_DOUBLE_EQ(stored("SSK İşçi Payı"), 2800);
    EXPECT_TRUE(pw_->pEntegrasyonGerek_bln());
    EXPECT_EQ(column("Icon"), QStringList({"+", "+"}));
    // Storing reloads the icons, and the selection must survive that. The grid row counts from 1,
    // hence the - 1 into the list.
    EXPECT_EQ(column("Kodu").at(grid()->row() - 1), QStringLiteral("A2")) << "the row stays current";
    EXPECT_EQ(pw_->pSatirDurum_int(), 2);
    // A1 has one: the card opens it for update (mode 1) and no row is added.
    choose(QStringLiteral("A1"));
    pw_->menuClick(QStringLiteral("Puantaj_Manuel_Tek"));
    // The history in order: A2 cancelled, A2 confirmed, both as new rows, then A1 opened for
    // update.
    EXPECT_EQ(cardModes_, QList<int>({0, 0, 1}));
    EXPECT_EQ(count(QStringLiteral("[Personel Kodu] = 'A1' AND [Ait Olduğu Ay] = 3")), 1);
}

TEST_F(PrsPuantajWindow, CancelsAskAndDeleteTheirRowsOnlyABulkCancelMakesTheIntegrationPending)
{
    openMain(linked(), 3);
    staff();
    // Four rows now exist, and the steps below take them away one at a time: the single cancel
    // removes A1's number 1, the bulk cancel of number 2 removes A2's second, the bulk cancel
    // without a number removes this one, and February's row is left.
    timesheet(4, "A2", 3, 1);
    openWindow();
    {
        // The single cancel of A1's timesheet 1, answered No then Yes.
        MdlWQForm::ScriptedMsgBox box;
        // Answers are used in the order they are queued: 7 is No for the first question, 6 is Yes
        // for the second.
        box.answer(7);
        box.answer(6);
        choose(QStringLiteral("A1"));
        pw_->menuClick(QStringLiteral("Puantajı_İptal_Et"));
        EXPECT_EQ(count(QStringLiteral("[Personel Kodu] = 'A1' AND [Ait Olduğu Ay] = 3")), 1);
        pw_->menuClick(QStringLiteral("Puantajı_İptal_Et"));
        // An ASSERT, because the next check reads the second call by index and needs it to exist.
        ASSERT_EQ(box.count(), 2);
        EXPECT_EQ(box.calls().at(1).content,
                  QStringLiteral("'A1' Kodlu İşçinin '3. Aya' Ait '1. Puantajı' iptal edilecek! \nDevam etmek istiyor musunuz?.."));
        EXPECT_EQ(count(QStringLiteral("[Personel Kodu] = 'A1' AND [Ait Olduğu Ay] = 3")), 0);
        EXPECT_EQ(count(QStringLiteral("[Ait Olduğu Ay] = 2")), 1) << "February stays";
        // A1 lost its icon; A2 shows one because of the number 1 row added at the top of this
        // test.
        EXPECT_EQ(column("Icon"), QStringList({"", "+"}));
        EXPECT_FALSE(pw_->pEntegrasyonGerek_bln());
    }
    {
        // "Tüm 2.puantajları iptal et": only number 2 of March goes.
        MdlWQForm::ScriptedMsgBox box;
        box.answer(6);
        pw_->menuClick(QStringLiteral("puanIptal2"));
        // One answer but two boxes: the question takes the queued Yes, and the report of how many
        // were deleted follows it.
        ASSERT_GE(box.count(), 2);
        EXPECT_EQ(box.calls().at(0).content,
                  QStringLiteral("Bu işverenin 3. ayına ait\r\ntüm 2. puantajlar İPTAL edilecek! Emin misiniz?"));
        EXPECT_EQ(box.calls().at(1).content, QStringLiteral("1 adet puantaj iptal edildi."));
        EXPECT_EQ(count(QStringLiteral("[Ait Olduğu Ay] = 3")), 1);
        EXPECT_TRUE(pw_->pEntegrasyonGerek_bln());
        // "Tüm puantajları iptal et": the blank number leaves two blanks; every number of March goes.
        box.answer(6);
        // The same box keeps recording, so this question is call 2, after the question and report
        // of the previous command.
        pw_->menuClick(QStringLiteral("puanIptal0"));
        EXPECT_TRUE(box.calls().at(2).content.contains(QStringLiteral("tüm  puantajlar"))) << box.calls().at(2).content.toStdString();
        EXPECT_EQ(count(QStringLiteral("[Ait Olduğu Ay] = 3")), 0);
        // Counted without a condition: the single row left in the whole table is February's.
        EXPECT_EQ(count(), 1);
    }
}

TEST_F(PrsPuantajWindow, ALockedMonthRefusesEveryChangingCommandAndTheNumberGroup)
{
    openMain(linked(), 3);
    staff();
    // The third of the twelve positions is set, which is the month the window opens on. The lock
    // is stored before openWindow so that the number group is already disabled when the window
    // appears.
    ASSERT_TRUE(MdlPersonel::puPuanKilit(1, 2024, QStringLiteral("001000000000")));
    openWindow();
    // This card would confirm, so a command that got past the lock would show up both in
    // cardModes_ and in the row count.
    card(true);
    const QString refusal = MdlPersonel::puPuanKilitMesaj_str();
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(act(QStringLiteral("PuanNo_%1").arg(n).toUtf8().constData())->isEnabled()) << n;
    const struct {
        // Each row is one where the command would otherwise apply: A2 has no timesheet 1 to stop a
        // new one, and A1 has one to cancel. The refusal can therefore only come from the lock.
        const char *row, *key;
    } cases[] = {{"A2", "Puantaj_Manuel_Tek"}, {"A1", "Puantajı_İptal_Et"}, {"A1", "puanIptal0"},
                 {"A1", "puanIptal1"},        {"A1", "Puantaj_Oto_Tum"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        choose(QString::fromLatin1(c.row));
        MdlWQForm::ScriptedMsgBox box;
        pw_->menuClick(QString::fromUtf8(c.key));
        // Exactly one box: the refusal comes before any "are you sure" question, and a new box per
        // case keeps the counts apart.
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().front().content, refusal);
    }
    EXPECT_TRUE(cardModes_.isEmpty());
    EXPECT_EQ(count(), 3);
    EXPECT_FALSE(pw_->pEntegrasyonGerek_bln());
}

TEST_F(PrsPuantajWindow, ClosingAsksForThePendingIntegrationOfALinkedEmployerOnly)
{
    struct Case {
        const char *name;
        bool linkedEmployer;
        bool pending;
        int answer;  // 0 no question expected
        bool closes;
    };
    const Case cases[] = {
        {"nothing pending", true, false, 0, true},
        {"pending, Cancel stays", true, true, 2, false},
        {"pending, No closes", true, true, 7, true},
        {"no linked ledger", false, true, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The main window is opened again for each case, because whether the employer has a linked
        // ledger is what the last case changes.
        openMain(c.linkedEmployer ? linked() : other(), 3);
        openWindow();
        if (c.pending) {
            // The bulk cancel is the way to make the integration pending. No timesheet exists
            // here, so the flag is raised by the confirmed command even when there is nothing to
            // delete. This box ends with the block, before the one that watches the closing.
            MdlWQForm::ScriptedMsgBox bulk;
            bulk.answer(6);
            pw_->menuClick(QStringLiteral("puanIptal0"));
        }
        ASSERT_EQ(pw_->pEntegrasyonGerek_bln(), c.pending);
        MdlWQForm::ScriptedMsgBox box;
        // An answer is queued only where a question is expected: 2 is Cancel and keeps the window
        // open, 7 is No and lets it close.
        if (c.answer)
            box.answer(c.answer);
        QTest::keyClick(pw_.get(), Qt::Key_Escape);
        QStringList asked;
        for (const auto &call : box.calls())
            asked << call.content;
        // The whole list of messages is compared, so an unexpected question fails a case just as a
        // missing one does.
        EXPECT_EQ(asked, c.answer ? QStringList{QStringLiteral("Puantaj kayıtlarının entegrasyonunun yapılmasını ister misiniz?")}
                                  : QStringList{});
        EXPECT_EQ(pw_->isVisible(), !c.closes);
        if (c.closes)
            EXPECT_EQ(MdlPersonel::YonlendirKodu(), 0);
        // Also drops the window that Cancel left open, before openMain runs for the next case.
        pw_.reset();
    }
    // "Personel Kayıtları" closes with go-to code 1.
    openMain(linked(), 3);
    openWindow();
    // Nothing is pending in this fresh window, so it closes without asking and no answer has to be
    // scripted.
    QTest::keyClick(pw_.get(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_FALSE(pw_->isVisible());
    EXPECT_EQ(MdlPersonel::YonlendirKodu(), 1);
}

TEST_F(PrsPuantajWindow, TheSettingsChecksFollowAndStoreTheirSettings)
{
    openMain(linked(), 3);
    // Both settings are stored before the window opens, and each command below flips one. The
    // checks are thus seen following the stored value first and writing it afterwards.
    ASSERT_TRUE(MdlPersonel::puNetBrutBesKaydet(QStringLiteral("haric")));
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("PERSONEL"), QStringLiteral("EntIzinliIsciBildir"),
                                  MdlQuxorGenel::PrmCommonDefinitions, 0);
    openWindow();
    EXPECT_FALSE(act("NetBrut_BES_dahil")->isChecked());
    EXPECT_TRUE(act("NetBrut_BES_haric")->isChecked());
    EXPECT_FALSE(act("EntIzinliIsciBildir")->isChecked());
    // The two entries are one choice: picking this one stores "dahil" and must also clear the
    // other check.
    pw_->chrome()->form()->MenuEmulateClick(QStringLiteral("NetBrut_BES_dahil"));
    EXPECT_EQ(MdlPersonel::puNetBrutBes_str(), QStringLiteral("dahil"));
    EXPECT_TRUE(act("NetBrut_BES_dahil")->isChecked());
    EXPECT_FALSE(act("NetBrut_BES_haric")->isChecked());
    pw_->chrome()->form()->MenuEmulateClick(QStringLiteral("EntIzinliIsciBildir"));
    // The 9 passed to the read is neither 0 nor 1, so it could not be taken for a stored setting.
    EXPECT_EQ(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("PERSONEL"), QStringLiteral("EntIzinliIsciBildir"),
                                      MdlQuxorGenel::PrmCommonDefinitions, 9)
                  .toInt(),
              1);
}

// The second opening reads the layout the first one saved: the icons, the
// grey rows and the running exit still show, and painting them is sound.
TEST_F(PrsPuantajWindow, TheWindowOpensAgainOverItsSavedLayout)
{
    openMain(linked(), 3);
    staff();
    openWindow();
    // No bulk cancel has run, so Escape closes the window without the integration question.
    QTest::keyClick(pw_.get(), Qt::Key_Escape);
    ASSERT_FALSE(pw_->isVisible());
    // The first window is destroyed before the second is made, so the two never share the saved
    // layout at the same time.
    pw_.reset();
    openWindow();
    pw_->chrome()->form()->MenuEmulateClick(QStringLiteral("Tüm_Personeli_Göster"));
    EXPECT_EQ(column("Icon"), QStringList({"+", "", "", ""}));
    EXPECT_EQ(column("Çıkış Tarihi").front(), QStringLiteral("Devam Ediyor..."));
    // Rendering to a pixmap makes the grid paint its rows, including the icon cells and the grey
    // style, over the restored columns.
    EXPECT_FALSE(pw_->grab().isNull());
    choose(QStringLiteral("A4"));
    EXPECT_EQ(pw_->pSatirDurum_int(), 0);
}

TEST_F(PrsPuantajWindow, TheMainWindowsTimesheetCommandOpensTheWindow)
{
    openMain(linked(), 3);
    MdlWQForm::ScriptedMsgBox box;
    // The helper runs the command, closes the windows that come up and returns their names, so the
    // test does not hang on a window waiting for the user.
    const QStringList opened =
        closingWindowsDuring([&] { w_->CtlForm1->MenuEmulateClick(QStringLiteral("Puantaj_İşlemleri")); }, w_.get());
    EXPECT_EQ(opened, QStringList{QStringLiteral("FrmPrsPuantaj")});
    // The box is there to catch messages: any that appears fails the test with its own text.
    for (const auto &c : box.calls())
        ADD_FAILURE() << c.content.toStdString();
    EXPECT_EQ(MdlPersonel::YonlendirKodu(), 0);
}

// The integration command posts March into the linked general ledger: one
// voucher of source 400 on the period's last day and the employee on the
// company's notification list; run again, still one of each.
TEST_F(PrsPuantajWindow, TheIntegrationCommandPostsTheMonthAsOneVoucherOfTheLinkedLedger)
{
    // The ledger is a separate database, opened here on a connection of its own to prepare it and
    // to read the result back.
    const qx::DbConnectionPtr gl = qx::DbConnection::open(mdlQuxorDB::puMukDirOf_str(3, linked()) + QStringLiteral("2024muh.wdb"), engine());
    ASSERT_TRUE(gl);
    const auto glRun = [&](const QString &sql, const QVariantList &values = {}) {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(gl, sql, values, &e)) << e.toStdString();
    };
    // The company row is replaced by one whose period spans 2024, so that March falls inside it.
    glRun(QStringLiteral("DELETE FROM MUH_Firma"));
    glRun(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [Faaliyet Kodu] ) VALUES ( 'Akdeniz Gıda', ?, ?, '0111' )"),
          {day(2024, 1, 1), day(2024, 12, 31)});
    // The same four codes are assigned to the employee below; the accounts have to exist in the
    // ledger's plan before the posting uses them.
    for (const char *code : {"770.01", "770.02", "361.01", "335.01"})
        glRun(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'HESAP', True )"),
              {QString::fromLatin1(code)});
    QString why;
    // Set to zero so that the voucher totals checked below come from the timesheet row alone.
    ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(9), QStringLiteral("UPDATE PRS_ParametreDetay SET [Beyanname Damga Vergisi Tutarı] = 0"),
                                {}, &why))
        << why.toStdString();
    yearExec(linked(), QStringLiteral("UPDATE PRS_Firma SET [Entegrasyon Tipi] = 2"));
    openMain(linked(), 3);
    employee(QStringLiteral("A1"), QStringLiteral("Kaya"), day(2020, 1, 1), 0);
    // No WHERE is needed here or in the next statement, as A1 is the only employee.
    run(QStringLiteral("UPDATE PRS_Isci02 SET [TC Kimlik No] = '10000000146'"));
    run(QStringLiteral("UPDATE PRS_Isci04 SET [HKod Brüt Ücret (B)] = '770.01', [HKod SSK İşv Payı (B)] = '770.02', "
                       "[HKod Öd SSK Primi (A)] = '361.01', [HKod Net Ücret (A)] = '335.01'"));
    // The amounts balance: debit 1,000 gross + 155 employer share = 1,155; credit 140 + 155 = 295
    // in premiums + 860 net = 1,155. That makes four lines, one for each account.
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Brüt Kazanç], "
                       "[SSK İşveren Payı], [SSK İşçi Payı], [Net Ücret] ) VALUES ( 1, 'A1', 3, 1, 1000, 155, 140, 860 )"));
    openWindow();
    // The second pass repeats the command over the posted month. It must replace the first
    // voucher, not add to it, so the expectations are the same in both passes.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        MdlWQForm::ScriptedMsgBox box;
        ASSERT_TRUE(act("Entegrasyon_İşlemi")->isEnabled());
        // A message list would be a window: none opens.
        EXPECT_EQ(closingWindowsDuring([&] { act("Entegrasyon_İşlemi")->trigger(); }, pw_.get()), QStringList());
        QStringList said;
        for (const auto &c : box.calls())
            said << c.content;
        EXPECT_EQ(said, QStringList{QStringLiteral("Entegrasyon işlemi tamamlandı.")});
        // The inner SELECT counts the detail lines of the whole table, not of one voucher. Lines
        // left behind by the first pass would raise the count to 8 in the second.
        const ServiceDb::Rows r = ServiceDb::query(
            gl, QStringLiteral("SELECT Tarih, [Kaynak Program], [Borç], [Alacak], ( SELECT COUNT(*) FROM MUH_YevmiyeDetay ) FROM MUH_YevmiyeAna"));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.rows.front().at(0).toDouble(), day(2024, 3, 31));
        EXPECT_EQ(r.rows.front().at(1).toInt(), 400);
        EXPECT_DOUBLE_EQ(r.rows.front().at(2).toDouble(), 1155);
        EXPECT_DOUBLE_EQ(r.rows.front().at(3).toDouble(), 1155);
        EXPECT_EQ(r.rows.front().at(4).toInt(), 4);
        // The month is kept as two-digit text in this table, so it is compared with '03' and not
        // with 3.
        EXPECT_EQ(ServiceDb::value(gl, QStringLiteral("SELECT COUNT(*) FROM tbl_bynMuhtasarIsciBildirimæ WHERE hizmetAy = '03'")).toInt(), 1);
    }
    EXPECT_FALSE(pw_->pEntegrasyonGerek_bln());
    gl->close();
}

}  // namespace
