// The month's timesheet commands on January 2025: the list with its counts,
// icons and grey rows, the manual timesheet as one unit of work (saved,
// cancelled, refused by the lock), and the single and bulk cancels with
// their questions.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_PuanHazirla.h"
#include "prs/core/MdlPersonel_PuanIslem.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MessageHistory.h"

namespace {

using namespace MdlPersonel;

// Four employees bracket January 2025: P1 and P2 are employed in it, P3 joins on 3 February and P4
// left on 31 December 2024. P1 alone gets a row of defaults, so a test that prepares a timesheet
// for P2 has to add one first.
class PuanIslem : public PrsDbTest
{
protected:
    void SetUp() override
    {
        PrsDbTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so without
        // this check the inserts below would run against a database that was not set up.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Taken by reference: the month is set in the shared window itself, and a copy would leave
        // that window as it was.
        auto &w = MdlQuxorGenel::MinMaxDate();
        w.month = 1;
        w.minDate = qint32(day(2025, 1, 1));
        w.maxDate = qint32(day(2025, 1, 31));
        employee(QStringLiteral("P1"), day(2020, 1, 1), 0);
        employee(QStringLiteral("P2"), day(2024, 6, 1), 0);
        employee(QStringLiteral("P3"), day(2025, 2, 3), 0);              // joins after the month
        employee(QStringLiteral("P4"), day(2020, 1, 1), day(2024, 12, 31));  // left before it
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
        run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], [Ücret Tipi], "
                           "[Gün] ) VALUES ( 'P1', 1, 1, '1', 31000, 4, 30 )"));
    }
    // The card handler is installed through a free function and is not held by the fixture object,
    // so an empty one replaces it here before the next test can meet it.
    void TearDown() override
    {
        (void)setPuantajKarti({});
        PrsDbTest::TearDown();
    }
    // An exit of 0 is stored as NULL, not as day number 0, and stands for an employee who has not
    // left. The code doubles as the surname.
    void employee(const QString &code, double entry, double exit)
    {
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Çıkış Tarihi], "
                           "[Kazanç Hesaplama Tipi], [Meslek Kodu (İşkur)] ) VALUES ( ?, 'Ali', ?, ?, ?, 1, 11001 )"),
            {code, code, entry, exit > 0 ? QVariant(exit) : QVariant()});
        for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {code});
    }
    void timesheet(int rowId, const char *code, int month, int number)
    {
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No] ) "
                           "VALUES ( ?, ?, ?, ? )"),
            {rowId, QString::fromLatin1(code), month, number});
    }
    int count(const QString &where = QStringLiteral("1 = 1"))
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj WHERE ") + where).toInt();
    }
    // The list as "code:icon:disabled" texts.
    QStringList listed(int number, bool all)
    {
        const PuanListe l = puPuantajListe(year(), 1, number, all, day(2025, 1, 1), day(2025, 1, 31));
        EXPECT_TRUE(l.ok) << l.error.toStdString();
        QStringList out;
        const int kodu = l.columns.indexOf(QStringLiteral("Kodu"));
        // Rows, icons and disabled flags are parallel lists, so one index must serve all three.
        for (int i = 0; i < l.rows.size(); ++i)
            out << QStringLiteral("%1:%2:%3").arg(l.rows.at(i).at(kodu).toString()).arg(l.icons.at(i)).arg(int(l.disabled.at(i)));
        return out;
    }
    void lockJanuary() { ASSERT_TRUE(puPuanKilit(1, 2025, QStringLiteral("100000000000"))); }
    // A card that confirms the typed days, or cancels.
    void card(bool confirm)
    {
        (void)setPuantajKarti([confirm](const PuantajKartiIstek &) {
            // The values are filled even when the card cancels, so a cancelled run shows that the
            // confirmed flag decides, not missing days.
            PuantajKartiSonuc out;
            out.confirmed = confirm;
            out.values = {{QStringLiteral("Normal Gün"), 30}};
            return out;
        });
    }
};

TEST_P(PuanIslem, TheListCountsTimesheetsOfTheNumberAndGreysRowsOutsideTheMonth)
{
    // With number 1, P1 has icon 2 (a timesheet) and P2 icon 1: P2's January row has number 2, and
    // its number 1 belongs to February. Asking for number 2 swaps the two icons.
    timesheet(1, "P1", 1, 1);
    timesheet(2, "P2", 1, 2);
    timesheet(3, "P2", 2, 1);  // another month
    // Employed in the month: P3 joins after it and P4 left before it.
    EXPECT_EQ(listed(1, false), QStringList({QStringLiteral("P1:2:0"), QStringLiteral("P2:1:0")}));
    EXPECT_EQ(listed(2, false), QStringList({QStringLiteral("P1:1:0"), QStringLiteral("P2:2:0")}));
    // Everyone: the two outside the month are grey.
    EXPECT_EQ(listed(1, true), QStringList({QStringLiteral("P1:2:0"), QStringLiteral("P2:1:0"), QStringLiteral("P3:1:1"),
                                            QStringLiteral("P4:1:1")}));
    const PuanListe l = puPuantajListe(year(), 1, 1, false, day(2025, 1, 1), day(2025, 1, 31));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.rows.front().at(l.columns.indexOf(QStringLiteral("D.Sigorta Kolu"))).toString(), QStringLiteral("1"));
    // Row states: none, grey, no timesheet, one.
    EXPECT_EQ(prSatirDurum_int(false, false, 2), 0);
    // Grey wins over the icon: a disabled row gives 0 although its icon is 2.
    EXPECT_EQ(prSatirDurum_int(true, true, 2), 0);
    EXPECT_EQ(prSatirDurum_int(true, false, 1), 1);
    EXPECT_EQ(prSatirDurum_int(true, false, 2), 2);
}

TEST_P(PuanIslem, AManualTimesheetIsPreparedCalculatedAndSavedInOneUnit)
{
    quxor::MessageHistoryList h;
    QString why;
    // A cancelled card leaves nothing.
    card(false);
    EXPECT_FALSE(puPuanIslem_bln(QStringLiteral("P1"), 1, 1, year(), &h, &why));
    EXPECT_EQ(count(), 0);
    // Confirmed: 31,000 a month for 30 days, calculated and stored.
    card(true);
    ASSERT_TRUE(puPuanIslem_bln(QStringLiteral("P1"), 1, 1, year(), &h, &why)) << why.toStdString();
    EXPECT_EQ(count(), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [Brüt Kazanç] FROM PRS_Puantaj")).toDouble(), 31000);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [SSK İşçi Payı] FROM PRS_Puantaj")).toDouble(), 4340);
    // The amounts fit together: 4,340 is 14% of 31,000; taking off also 310 (1%), 3,952.50 (15% of
    // the 26,350 left) and 235.29 (0.759% of the gross) gives 22,162.21.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [Net Ücret] FROM PRS_Puantaj")).toDouble(), 22162.21);
    // State 2 updates the stored row rather than adding one.
    ASSERT_TRUE(puPuanIslem_bln(QStringLiteral("P1"), 2, 1, year(), &h, &why)) << why.toStdString();
    EXPECT_EQ(count(), 1);
    // A calculation that refuses the row (an occupation code not in the list)
    // and a month no parameter range holds leave nothing.
    run(QStringLiteral("UPDATE PRS_Isci01 SET [Meslek Kodu (İşkur)] = 110 WHERE Kodu = 'P2'"));
    // P2 needs defaults of its own, or the refusal could come from their absence instead of the
    // occupation code.
    run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], [Ücret Tipi], "
                       "[Gün] ) VALUES ( 'P2', 1, 1, '1', 31000, 4, 30 )"));
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    EXPECT_FALSE(puPuanIslem_bln(QStringLiteral("P2"), 1, 1, year(), &h, &why));
    EXPECT_EQ(count(QStringLiteral("[Personel Kodu] = 'P2'")), 0);
    run(QStringLiteral("UPDATE PRS_Firma SET [Parametre Kodu] = 'BOS'"));
    EXPECT_FALSE(puPuanIslem_bln(QStringLiteral("P2"), 1, 1, year(), &h, &why));
    EXPECT_EQ(count(QStringLiteral("[Personel Kodu] = 'P2'")), 0);
}

TEST_P(PuanIslem, ALockedMonthRefusesEveryChangingCommand)
{
    timesheet(1, "P1", 1, 1);
    lockJanuary();
    // The card would confirm and the two queued answers would say Yes, so it is the lock that has
    // to stop the commands before they reach the table.
    card(true);
    qx::ScriptedMessages box;
    box.answer(qx::ResYes);
    box.answer(qx::ResYes);
    QString why;
    int deleted = -1;
    EXPECT_FALSE(puPuanIslem_bln(QStringLiteral("P2"), 1, 1, year(), nullptr, &why));
    EXPECT_FALSE(puPuanIptal_bln(QStringLiteral("P1"), 1, 1, year(), &why));
    EXPECT_FALSE(puPuanIptalToplu_bln(QStringLiteral("puanIptal0"), 1, year(), &deleted, &why));
    EXPECT_EQ(count(), 1);
    // One box for each command, and the loop finds the lock text in all of them, so neither cancel
    // got as far as its question.
    ASSERT_EQ(box.count(), 3);
    for (const qx::MessageRequest &m : box.shown())
        EXPECT_EQ(m.text, QStringLiteral("İşlem Yapılabilmesi için Puantaj Kilidinin Açılması Gerekiyor!."));
}

TEST_P(PuanIslem, CancelsOneEmployeeOrTheMonthByNumber)
{
    timesheet(1, "P1", 1, 1);
    timesheet(2, "P1", 1, 2);
    timesheet(3, "P2", 1, 2);
    timesheet(4, "P2", 5, 1);
    QString why;
    {
        qx::ScriptedMessages box;  // No, the default
        EXPECT_FALSE(puPuanIptal_bln(QStringLiteral("P1"), 1, 2, year(), &why));
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.lastText(), QStringLiteral("'P1' Kodlu İşçinin '1. Aya' Ait '2. Puantajı' iptal edilecek! \n"
                                                 "Devam etmek istiyor musunuz?.."));
        EXPECT_EQ(box.shown().front().defaultButton, 1);
        EXPECT_EQ(count(), 4);
    }
    {
        qx::ScriptedMessages box;
        box.answer(qx::ResYes);
        // The padded code must still find P1. Of P1's two January rows the one with number 2 goes,
        // so four rows become three and RowID 1 stays.
        ASSERT_TRUE(puPuanIptal_bln(QStringLiteral(" P1 "), 1, 2, year(), &why)) << why.toStdString();
        EXPECT_EQ(count(), 3);
        EXPECT_EQ(count(QStringLiteral("RowID = 1")), 1);
    }
    // The digit at the end of the command name is the timesheet number, and 0 stands for all of
    // them. The number part of the question is then empty, which leaves the two spaces after
    // "tüm".
    EXPECT_EQ(puPuanIptalSoru_str(QStringLiteral("puanIptal0"), 5),
              QStringLiteral("Bu işverenin 5. ayına ait\r\ntüm  puantajlar İPTAL edilecek! Emin misiniz?"));
    EXPECT_EQ(puPuanIptalSoru_str(QStringLiteral("puanIptal2"), 1),
              QStringLiteral("Bu işverenin 1. ayına ait\r\ntüm 2. puantajlar İPTAL edilecek! Emin misiniz?"));
    {
        qx::ScriptedMessages box;
        box.answer(qx::ResYes);
        int deleted = 0;
        // Rows 1, 3 and 4 are left here. Number 2 in January matches row 3 alone; the next command
        // takes row 1 and leaves row 4, which is in May.
        ASSERT_TRUE(puPuanIptalToplu_bln(QStringLiteral("puanIptal2"), 1, year(), &deleted, &why)) << why.toStdString();
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(box.lastText(), QStringLiteral("1 adet puantaj iptal edildi."));
        EXPECT_EQ(count(), 2);
        // Each question uses up one queued answer, so the second command needs its own Yes.
        box.answer(qx::ResYes);
        ASSERT_TRUE(puPuanIptalToplu_bln(QStringLiteral("puanIptal0"), 1, year(), &deleted, &why));
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(count(), 1);  // May's row stays
        EXPECT_EQ(count(QStringLiteral("[Ait Olduğu Ay] = 5")), 1);
    }
}

// TEST_P cases run only through an instantiation, so a new parameterised fixture needs a line like
// this one.
QUXOR_ENGINE_SUITE(PuanIslem);

}  // namespace
