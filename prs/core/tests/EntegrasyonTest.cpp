// The payroll month posted into the employer's linked general-ledger company
// on both engines: the posting keys, the link check's messages, the voucher's
// lines by account and side, its summaries, the second run rewriting the same
// voucher, and the refusals that leave the company untouched.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Entegrasyon.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/formats/CsvTable.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/ClsVals.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDir>

#include <functional>

namespace {

using namespace MdlPersonel;

// The key is AY{month}, then an underscore with the prefix and number when there is a prefix, then
// the linked folder in upper case between braces. The month is padded to two digits, and a number
// of 0 is left out: month 3 with GD and 0 gives AY{03}_GD{ABCLTD}, with GD and 1 it gives
// AY{03}_GD1{ABCLTD}. A dot in the folder name survives the cleaning.
TEST(PrsPostingKeys, EachPostingsKeyOfTheMonthAndTheCleanedCompanyFolder)
{
    struct Case {
        const char *folder;
        int month;
        const char *prefix;
        int number;
        const char *key;
    } cases[] = {
        {"ABC Ltd", 3, "", 0, "AY{03}{ABCLTD}"},       {"ABC Ltd", 3, "GD", 1, "AY{03}_GD1{ABCLTD}"},
        {"ABC Ltd", 3, "GD", 6, "AY{03}_GD6{ABCLTD}"}, {"ABC Ltd", 3, "GL", 1, "AY{03}_GL1{ABCLTD}"},
        {"ABC Ltd", 3, "GL", 2, "AY{03}_GL2{ABCLTD}"}, {"ABC Ltd", 3, "GD", 0, "AY{03}_GD{ABCLTD}"},
        {"ABC Ltd", 3, "GL", 0, "AY{03}_GL{ABCLTD}"},  {"ABC Ltd", 12, "", 0, "AY{12}{ABCLTD}"},
        // Separators, blanks, wildcards, quotes, "$" and braces go; so two names differing only in them share keys.
        {"a/b\\c d%e*f?g'h$i{j}k.muh", 3, "", 0, "AY{03}{ABCDEFGHIJK.MUH}"},
        {"A B'C", 1, "", 0, "AY{01}{ABC}"},            {"ABC", 1, "", 0, "AY{01}{ABC}"},
    };
    for (const Case &c : cases) {
        // The firm record holds this one field and nothing else, so a key that came to depend on
        // another firm field would show up here.
        ClsVals firm;
        firm.Add(QStringLiteral("Bağlantılı Firma"), QString::fromUtf8(c.folder));
        EXPECT_EQ(prEntDftbynRowKey_str(c.month, firm, QString::fromUtf8(c.prefix), c.number), QString::fromUtf8(c.key))
            << c.folder << " " << c.prefix << c.number;
    }
}

// The employer ABC linked to the general-ledger company ABC of 2025 with a
// small chart, and employees whose account fields name it.
class PrsGlVoucher : public PrsDbTest
{
protected:
    // The order matters: the ledger file gets its firm row and chart first, then the payroll firm
    // is linked to it, and only then are the firm and month chosen. The one employee A1 comes
    // last; timesheets are left to each test.
    void SetUp() override
    {
        PrsDbTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so control comes back
        // here. Without this check the code below would go on with databases that were never
        // opened.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The test keeps its own connection to the ledger's year file, on the engine under test,
        // so it reads back what posting wrote and not what posting reports.
        glDir_ = mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("ABC"));
        gl_ = qx::DbConnection::open(glDir_ + QStringLiteral("2025muh.wdb"), GetParam());
        ASSERT_TRUE(gl_);
        // The firm row is replaced so that its date window is known. The window covers the whole
        // of 2025, which lets March through, and the activity code is filled because the link
        // check refuses a company without one.
        glRun(QStringLiteral("DELETE FROM MUH_Firma"));
        glRun(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [Faaliyet Kodu] ) VALUES ( 'ABC', ?, ?, '0111' )"),
              {QDate(2025, 1, 1), QDate(2025, 12, 31)});
        // Group accounts, marked False in the sub-account column, exist in the chart but may not
        // take postings. The refusal test points an employee at 335 to show that existing is not
        // enough.
        for (const char *group : {"335", "360", "361", "770"})
            glRun(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'GRUP', False )"),
                  {QString::fromLatin1(group)});
        // Each account named by employee() and by the two stamp-duty fields of the firm must be
        // listed here, otherwise posting stops at the account check. An account added to an
        // employee's fields needs its row in this list too.
        for (const char *code : {"770.01", "770.02", "770.03", "770.04", "770.08", "770.09", "770.10", "770.12", "770.90", "361.01",
                                 "361.02", "360.01", "360.02", "360.03", "360.90", "335.01", "335.02", "335.03"})
            glRun(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'HESAP', True )"),
                  {QString::fromLatin1(code)});
        // The link is stored as the bare folder name, not as a path. Integration type 1 gives one
        // line per employee and component; the summary test switches to 3. The first description
        // and special code end up in the voucher's header, and the code also on the stamp-duty
        // lines.
        run(QStringLiteral("UPDATE PRS_Firma SET Entegrasyon = 3, [Bağlantılı Firma] = ?, [Entegrasyon Tipi] = 1, "
                           "[Bağlantılı Firma Açıklama 1] = 'Mart bordrosu', [Bağlantılı Firma Özel Kod 1] = 'PRS', "
                           "[Bağlantılı Firma Beyan DV (B)] = '770.90', [Bağlantılı Firma Beyan DV (A)] = '360.90'"),
            {QDir(glDir_).dirName()});
        stamp(10);
        // Choosing the firm comes after the update of PRS_Firma. The tests repeat choose() and
        // puAktifAyAyarla(3) after each later change of that table, before they post, so that the
        // run works with the changed firm.
        choose(QStringLiteral("ABC"));
        puAktifAyAyarla(3);
        employee("A1", "Kaya");
    }
    void TearDown() override
    {
        // SetUp can return before the connection is opened, so the pointer may still be null. The
        // file is closed before the base class takes its environment down.
        if (gl_)
            gl_->close();
        PrsDbTest::TearDown();
    }
    void glRun(const QString &sql, const QVariantList &values = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(gl_, sql, values, &e)) << e.toStdString();
    }
    // Sets the stamp duty for one declaration. The amount lives in the parameter database, not in
    // the payroll's, and the update has no condition, so whichever parameter row the month selects
    // carries the same amount.
    void stamp(double amount)
    {
        run(mdlQuxorDB::puCn_ado(9), QStringLiteral("UPDATE PRS_ParametreDetay SET [Beyanname Damga Vergisi Tutarı] = ?"), {amount});
    }
    // Gives one employee a row in each of the four personnel tables under the same code. All
    // employees made here share first name, identity number and accounts and differ in code and
    // surname only, which is what lets the summary test join two of them on one account.
    void employee(const char *code, const char *surname)
    {
        const QString c = QString::fromLatin1(code);
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Meslek Kodu (İşkur)] ) VALUES ( ?, 'Ayşe', ?, 7411 )"),
            {c, QString::fromUtf8(surname)});
        run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [TC Kimlik No] ) VALUES ( ?, '10000000146' )"), {c});
        run(QStringLiteral("INSERT INTO PRS_Isci03 ( Kodu ) VALUES ( ? )"), {c});
        // Fields ending in (B) name debit accounts and those ending in (A) credit accounts. Only
        // the first special code is filled, so the second stays empty in the expected lines, as in
        // "OK1//A.Ücret".
        run(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu, [Özel Kod 1], [HKod Brüt Ücret (B)], [HKod SSK İşv Payı (B)], "
                           "[HKod İşsz İşv Payı (B)], [HKod Yemek Bedeli (B)], [HKod İhbar Tazminatı (B)], [HKod Aile (Eş) Yardımı (B)], "
                           "[HKod Çocuk Yardımı (B)], [HKod EkOdeme_01 (B)], [HKod Öd SSK Primi (A)], [HKod Öd İşsz Primi (A)], "
                           "[HKod Öd Glr Vergisi (A)], [HKod İhbar Tazminatı GV (A)], [HKod Öd Damga Vergisi (A)], "
                           "[HKod EkKesinti_01 (A)], [HKod EkKesinti_02 (A)], [HKod Net Ücret (A)] ) VALUES ( ?, 'OK1', '770.01', "
                           "'770.02', '770.03', '770.04', '770.08', '770.09', '770.10', '770.12', '361.01', '361.02', '360.01', "
                           "'360.02', '360.03', '335.02', '335.03', '335.01' )"),
            {c});
    }
    // A March timesheet whose debits and credits are 11.750,00 each: gross
    // 10.000 holding meals 500, notice pay 300, family 100 and child 50
    // allowances and the first extra payment 200; a negative deduction.
    void sheet(int id, const char *code, const char *wageKind = "011", int law = 0, int month = 3)
    {
        // The debits are 10.000 gross + 1.550 + 200 employer shares = 11.750. The credits are
        // 2.950 social security (1.550 + 1.400), 300 unemployment (200 + 100), 800 income tax,
        // 75,90 stamp tax, 100 second deduction and 7.524,10 net, again 11.750. The -5 of the
        // first deduction takes no part. A test that changes one amount must change another to
        // keep the balance.
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Sigorta Kolu], [İndirim Kanunu], "
                           "fld_str_turKodæ, grd_EkodeListe, [Brüt Kazanç], [Aylık Yemek Bedeli], [İhbar Tazminatı], [Aile (Eş) Yardımı], "
                           "[Çocuk Yardımı], EkOdeme_01, [SSK İşveren Payı], [İşsizlik İşveren Payı], [SSK İşçi Payı], [İşsizlik İşçi Payı], "
                           "[Gelir Vergisi], [İhbar Tazminatı GV], [Damga Vergisi], EkKesinti_01, EkKesinti_02, [Net Ücret] ) "
                           "VALUES ( ?, ?, ?, 1, 1, ?, ?, '<SSK>01</SSK><GV></GV><DV></DV><HICBIRI></HICBIRI>', 10000, 500, 300, 100, "
                           "50, 200, 1550, 200, 1400, 100, 800, 45, 75.9, -5, 100, 7524.1 )"),
            {id, QString::fromLatin1(code), month, law, QString::fromLatin1(wageKind)});
    }
    // What a run returned and said: its result, the texts of its message history in order, and how
    // often the completion box appeared.
    struct Outcome {
        bool ok = false;
        QStringList history;
        int boxes = 0;
    };
    // Runs the posting for the chosen firm and month with message boxes captured, so that nothing
    // waits for a user. The optional callback receives the rows that a failed check would display;
    // left empty, as in most tests, nothing is shown.
    Outcome post(const EntCsvShow &show = {})
    {
        qx::ScriptedMessages box;
        quxor::MessageHistoryList history;
        Outcome o;
        o.ok = puEntIslem_bln(ServiceDb::DbRef(), nullptr, nullptr, history, show);
        o.history = history.texts;
        // Only the completion text with its two-second timeout is counted, so a box with the same
        // text but another timeout leaves the count at 0. A successful run is expected to give 1,
        // a refused one 0.
        for (const qx::MessageRequest &r : box.shown())
            o.boxes += r.text == QStringLiteral("Entegrasyon işlemi tamamlandı.") && r.timeoutSeconds == 2 ? 1 : 0;
        return o;
    }
    // account|side|amount|description|codes, ordered as written.
    QStringList lines()
    {
        // RowID order is the order of writing, so comparing the whole list also checks the
        // sequence of the lines. In BA, 0 is debit and 1 is credit.
        const ServiceDb::Rows r = ServiceDb::query(
            gl_, QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], [Evrak No] "
                                "FROM MUH_YevmiyeDetay ORDER BY RowID"));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &v : r.rows) {
            // The document number is the same on each line, so it is checked here and kept out of
            // the returned text.
            EXPECT_EQ(v.at(7).toString(), QStringLiteral("3.Ay"));
            out << QStringLiteral("%1|%2|%3|%4|%5/%6/%7")
                       .arg(v.at(0).toString(), v.at(1).toString(), QString::number(v.at(2).toDouble(), 'f', 2), v.at(3).toString(),
                            v.at(4).toString(), v.at(5).toString(), v.at(6).toString());
        }
        return out;
    }
    QString header()
    {
        const ServiceDb::Rows r = ServiceDb::query(
            gl_, QStringLiteral("SELECT RowID, Tarih, [Kaynak Program], [Borç], [Alacak], [Açıklama], [Özel Kod 1] FROM MUH_YevmiyeAna"));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        // With no voucher, or more than one, the count is returned in place of the fields. The
        // refusal tests compare with "0 vouchers", and a run that added a second voucher instead
        // of rewriting the first would read "2 vouchers".
        if (r.rows.size() != 1)
            return QStringLiteral("%1 vouchers").arg(r.rows.size());
        const QVariantList &v = r.rows.front();
        // The date is stored as a day number and turned back into a calendar date here; amounts
        // are fixed to two decimals so that the comparison does not depend on how an engine prints
        // a double.
        return QStringLiteral("%1|%2|%3|%4|%5|%6").arg(qx::dateOfDayNumber(v.at(1).toDouble()).toString(QStringLiteral("dd.MM.yyyy")), v.at(2).toString(),
                                                         QString::number(v.at(3).toDouble(), 'f', 2),
                                                         QString::number(v.at(4).toDouble(), 'f', 2), v.at(5).toString(),
                                                         v.at(6).toString());
    }
    // MAX over an empty table is null, which converts to 0, so a caller has to check for a value
    // above 0 before using it as a voucher's number.
    qint64 voucherId() { return ServiceDb::value(gl_, QStringLiteral("SELECT MAX( RowID ) FROM MUH_YevmiyeAna")).toLongLong(); }

    QString glDir_;
    qx::DbConnectionPtr gl_;
};

// One timesheet gives fifteen component lines and two stamp-duty lines. The header totals are the
// sheet's 11.750 plus the stamp duty of 10, which is on both sides, so 11.760 each.
TEST_P(PrsGlVoucher, EachComponentIsALineOnItsAccountAndSideAndTheStampDutyFollows)
{
    sheet(1, "A1");
    const Outcome o = post();
    ASSERT_TRUE(o.ok) << o.history.join(u'\n').toStdString();
    EXPECT_EQ(o.boxes, 1);
    EXPECT_EQ(header(), QStringLiteral("31.03.2025|400|11760.00|11760.00|Mart bordrosu|PRS"));
    // Gross less the separately posted parts; the negative deduction skipped;
    // income tax less the notice pay's; codes 1-2 of the employee, 3 the wage kind.
    const QString e = QStringLiteral("|Ayşe Kaya|OK1//A.Ücret");
    // The component lines come in account order and the stamp-duty pair after them. 770.01 holds
    // 10.000 - 500 - 300 - 100 - 50 - 200 = 8.850, and 360.01 holds 800 - 45 = 755. On 361.01 the
    // employer's and the employee's shares meet as 1.550 + 1.400 = 2.950. No line on 335.02 shows
    // that the negative deduction was passed over.
    EXPECT_EQ(lines(), QStringList({QStringLiteral("335.01|1|7524.10") + e, QStringLiteral("335.03|1|100.00") + e,
                                    QStringLiteral("360.01|1|755.00") + e, QStringLiteral("360.02|1|45.00") + e,
                                    QStringLiteral("360.03|1|75.90") + e, QStringLiteral("361.01|1|2950.00") + e,
                                    QStringLiteral("361.02|1|300.00") + e, QStringLiteral("770.01|0|8850.00") + e,
                                    QStringLiteral("770.02|0|1550.00") + e, QStringLiteral("770.03|0|200.00") + e,
                                    QStringLiteral("770.04|0|500.00") + e, QStringLiteral("770.08|0|300.00") + e,
                                    QStringLiteral("770.09|0|100.00") + e, QStringLiteral("770.10|0|50.00") + e,
                                    QStringLiteral("770.12|0|200.00") + e,
                                    QStringLiteral("360.90|1|10.00|Beyanname Damga Vergisi|PRS//"),
                                    QStringLiteral("770.90|0|10.00|Beyanname Damga Vergisi|PRS//")}));
}

TEST_P(PrsGlVoucher, AGrossMadeOnlyOfSeparatelyPostedPartsHasNoGrossLine)
{
    sheet(1, "A1");
    // The separately posted parts are 500 + 300 + 100 + 50 + 200 = 1.150, exactly the new gross,
    // so nothing is left for 770.01. With taxes and premiums at zero the net must be 1.150 as
    // well, or the run would be refused for unequal totals.
    run(QStringLiteral("UPDATE PRS_Puantaj SET [Brüt Kazanç] = 1150, [SSK İşveren Payı] = 0, [İşsizlik İşveren Payı] = 0, "
                       "[SSK İşçi Payı] = 0, [İşsizlik İşçi Payı] = 0, [Gelir Vergisi] = 0, [İhbar Tazminatı GV] = 0, "
                       "[Damga Vergisi] = 0, EkKesinti_02 = 0, [Net Ücret] = 1150"));
    stamp(0);  // no stamp-duty lines, the run still succeeds
    const Outcome o = post();
    ASSERT_TRUE(o.ok) << o.history.join(u'\n').toStdString();
    const QStringList l = lines();
    EXPECT_EQ(l.filter(QStringLiteral("770.01|")), QStringList());
    EXPECT_EQ(l.filter(QStringLiteral("Beyanname")), QStringList());
    // Five debit lines and one credit line: amounts of zero produce no line at all, rather than a
    // line of 0,00.
    EXPECT_EQ(l.size(), 6) << l.join(u'\n').toStdString();  // meals, notice, family, child, extra payment, net
}

// Type 3 sums all employees with the same account, side and wage kind into one line. Such a line
// carries the firm's description in place of a name and, of the three special codes, only the wage
// kind.
TEST_P(PrsGlVoucher, AccountSummaryJoinsEmployeesOfOneWageKindAndTheStampCountsLawAndBranchPairs)
{
    employee("A2", "Demir");
    sheet(1, "A1", "011");
    sheet(2, "A2", "011", 5);  // another law: a second declaration, stamp 2 x 10
    // The changed integration type has to reach the run, so the firm and the month are chosen
    // again after the update.
    run(QStringLiteral("UPDATE PRS_Firma SET [Entegrasyon Tipi] = 3"));
    choose(QStringLiteral("ABC"));
    puAktifAyAyarla(3);
    ASSERT_TRUE(post().ok);
    QStringList l = lines();
    // Both employees have 8.850 left on 770.01, which makes 17.700 in one line.
    EXPECT_EQ(l.filter(QStringLiteral("770.01|")), QStringList{QStringLiteral("770.01|0|17700.00|Mart bordrosu|//A.Ücret")});
    EXPECT_EQ(l.filter(QStringLiteral("770.90|")), QStringList{QStringLiteral("770.90|0|20.00|Mart bordrosu|//")});
    // Two employees give as many lines as one does, fifteen accounts and two for the stamp duty,
    // since they use the same accounts and have the same wage kind.
    EXPECT_EQ(l.size(), 17);
    // The other wage kind stays apart on the same account.
    run(QStringLiteral("UPDATE PRS_Puantaj SET fld_str_turKodæ = '012' WHERE RowID = 2"));
    // This second run replaces the first one's lines, so the list read next holds the new split
    // alone.
    ASSERT_TRUE(post().ok);
    l = lines();
    EXPECT_EQ(l.filter(QStringLiteral("770.01|")), QStringList({QStringLiteral("770.01|0|8850.00|Mart bordrosu|//A.Ücret"),
                                                               QStringLiteral("770.01|0|8850.00|Mart bordrosu|//D.Ücret")}));
    // Splitting by wage kind moves no money: 2 x 11.750 + 2 x 10 = 23.520 on each side. Reading
    // these fields at all also proves that there is still a single voucher.
    EXPECT_EQ(header().section(u'|', 2, 3), QStringLiteral("23520.00|23520.00"));
}

// The link between a month and its voucher is the RowID kept in the parameters under the posting
// key. A later run looks it up to find the voucher to rewrite, and makes a new one when that
// voucher no longer exists.
TEST_P(PrsGlVoucher, TheMonthRunAgainRewritesTheSameVoucher)
{
    sheet(1, "A1");
    ASSERT_TRUE(post().ok);
    const qint64 first = voucherId();
    ASSERT_GT(first, 0);
    // The whole voucher uses the key without prefix or number. It is stored for the taxpayer and
    // year, and it is built by hand here so that the test does not lean on the key function it
    // would otherwise confirm.
    EXPECT_EQ(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("ENTEGRASYON"),
                                      QStringLiteral("AY{03}{%1}").arg(QDir(glDir_).dirName().toUpper()), MdlQuxorGenel::PrmTaxpayerYear)
                  .toLongLong(),
              first);
    // The net falls by 100 and the second deduction rises by 100, so the credits still add up to
    // 11.750 and the run is not refused.
    run(QStringLiteral("UPDATE PRS_Puantaj SET [Net Ücret] = 7424.1, EkKesinti_02 = 200"));
    const Outcome o = post();
    ASSERT_TRUE(o.ok) << o.history.join(u'\n').toStdString();
    EXPECT_EQ(voucherId(), first);
    EXPECT_EQ(header().left(10), QStringLiteral("31.03.2025"));
    const QStringList l = lines();
    // Seventeen lines again, not thirty-four: the old lines are gone before or as the new ones are
    // written.
    EXPECT_EQ(l.size(), 17);
    EXPECT_EQ(l.filter(QStringLiteral("335.03|")), QStringList{QStringLiteral("335.03|1|200.00|Ayşe Kaya|OK1//A.Ücret")});
    // A voucher deleted in the ledger: the next run makes a new one.
    glRun(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
    glRun(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
    ASSERT_TRUE(post().ok);
    // The stored key still names the deleted voucher at this point, so the run must notice that
    // the row is missing instead of trusting the number.
    EXPECT_NE(voucherId(), first);
    EXPECT_EQ(lines().size(), 17);
}

// Each refusal names what is wrong after the employer line and writes nothing
// into the company; the payroll's taxpayer folder and year file stay.
TEST_P(PrsGlVoucher, RefusalsSayWhatIsWrongAndLeaveTheCompanyUntouched)
{
    // The employer line is made of columns padded to a fixed width: "ABC LTD" has 7 characters and
    // 18 blanks fill it to 25, then a separating blank and an empty column of 25. The blanks are
    // part of the expected text.
    const QString employer = QStringLiteral("ABC LTD") + QString(18, u' ') + u' ' + QString(25, u' ');
    const QString accounts = QStringLiteral("Entegrasyon işlemi yapılamıyor!  Lütfen hesap kodlarını kontrol ediniz...");
    // Each case makes one thing wrong in a set-up that would otherwise post, and lists the
    // complete message history expected, in order. In the last case the net is 1,00 too low, so
    // the credits come to 11.759 against debits of 11.760, stamp duty included.
    struct Case {
        const char *what;
        std::function<void()> change;
        QStringList messages;
    } cases[] = {
        {"period outside the company's window",
         [&] { glRun(QStringLiteral("UPDATE MUH_Firma SET [Son Tarih] = ?"), {QDate(2025, 2, 28)}); },
         {employer, QStringLiteral("Entegrasyon firma tarih aralıkları uygun değil!..")}},
        {"no timesheet in the month", [&] { run(QStringLiteral("UPDATE PRS_Puantaj SET [Ait Olduğu Ay] = 4")); },
         {employer, QStringLiteral("Puantajlı personel bulunamadı!..")}},
        {"income tax account missing on the last employee",
         [&] {
             // A1 is complete and only A2 lacks the account. With no voucher allowed afterwards,
             // the case shows that a mistake found late leaves nothing behind from the employees
             // before it.
             employee("A2", "Demir");
             sheet(2, "A2");
             run(QStringLiteral("UPDATE PRS_Isci04 SET [HKod Öd Glr Vergisi (A)] = NULL WHERE Kodu = 'A2'"));
         },
         {employer, QStringLiteral("Ayşe Demir 'HKod Öd Glr Vergisi (A)' Hesap Kodu tanımlanmamış."), accounts}},
        {"a group account", [&] { run(QStringLiteral("UPDATE PRS_Isci04 SET [HKod Net Ücret (A)] = '335'")); },
         {employer, QStringLiteral("Ayşe Kaya 'HKod Net Ücret (A)' tanımlı Hesap Kodu '335' kontrol edin."), accounts}},
        {"wrong stamp-duty debit account",
         [&] {
             // The loop has already chosen the firm when a case's change runs, so a change to
             // PRS_Firma has to choose it again itself.
             run(QStringLiteral("UPDATE PRS_Firma SET [Bağlantılı Firma Beyan DV (B)] = '999.99'"));
             choose(QStringLiteral("ABC"));
             puAktifAyAyarla(3);
         },
         {employer, QStringLiteral("Beyanname Damga Vergisi '' tanımlı Hesap Kodu '999.99' kontrol edin."),
          QStringLiteral("Entegrasyon işlemi yapılamıyor! 'Beyanname D.V.(B)' hesap kodunu kontrol ediniz...")}},
        {"debit and credit differ",
         [&] { run(QStringLiteral("UPDATE PRS_Puantaj SET [Net Ücret] = 7523.1")); },
         {employer, QStringLiteral("Entegrasyon işlemi yapılamıyor! Borç ve alacak toplamları eşit değil (11.760,00 / 11.759,00).")}},
    };
    // These are noted before the first case because posting works in another company's folder and
    // year file; after each refusal the payroll's own must be the current ones again.
    const QString dir = mdlQuxorDB::puMukDir_str(), file = mdlQuxorDB::puMukDos_str();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // From here to the new sheet each row touched by an earlier case is put back, so the cases
        // do not depend on their order. The timesheets go entirely, since sheet(1, ...) inserts
        // RowID 1 again. A new case that changes something else needs its reset here as well.
        run(QStringLiteral("DELETE FROM PRS_Puantaj"));
        for (const char *t : {"PRS_Isci01", "PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("DELETE FROM %1 WHERE Kodu = 'A2'").arg(QString::fromLatin1(t)));
        run(QStringLiteral("UPDATE PRS_Isci04 SET [HKod Net Ücret (A)] = '335.01'"));
        run(QStringLiteral("UPDATE PRS_Firma SET [Bağlantılı Firma Beyan DV (B)] = '770.90'"));
        choose(QStringLiteral("ABC"));
        puAktifAyAyarla(3);
        glRun(QStringLiteral("UPDATE MUH_Firma SET [Son Tarih] = ?"), {QDate(2025, 12, 31)});
        sheet(1, "A1");
        c.change();
        const Outcome o = post();
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.history, c.messages);
        EXPECT_EQ(o.boxes, 0);
        // Vouchers are not cleared between cases, so one written by mistake would fail this case
        // and the ones after it.
        EXPECT_EQ(header(), QStringLiteral("0 vouchers"));
        EXPECT_EQ(mdlQuxorDB::puMukDir_str(), dir);
        EXPECT_EQ(mdlQuxorDB::puMukDos_str(), file);
    }
}

TEST_P(PrsGlVoucher, TheLinkCheckNamesTheEmployerAndWhatIsMissing)
{
    // Here a title column comes first: "Entegrasyon" has 11 characters and 9 blanks fill it to 20.
    // The employer's name and an empty column follow at 25 each, every column with one blank after
    // it.
    const QString prefix = QStringLiteral("Entegrasyon") + QString(9, u' ') + u' ' + QStringLiteral("ABC LTD") + QString(18, u' ') +
                           u' ' + QString(25, u' ') + u' ';
    const QString glFile = glDir_ + QStringLiteral("2025muh.wdb");
    // An undo is given only where the loop's own reset of the link is not enough. The activity
    // code is neither reset by the loop nor undone, so that case stands last; a case placed after
    // it would need the code restored first. An empty message means that the history must stay
    // empty.
    struct Case {
        const char *what;
        std::function<void()> change, undo;
        QString message;
    } cases[] = {
        {"no company", [&] { run(QStringLiteral("UPDATE PRS_Firma SET [Bağlantılı Firma] = ' '")); }, {}, {}},
        {"folder missing", [&] { run(QStringLiteral("UPDATE PRS_Firma SET [Bağlantılı Firma] = 'YOK.muh'")); }, {},
         QStringLiteral("Bağlantılı firma bulunamıyor!..")},
        {"year file missing",
         [&] {
             // The test's connection and any others open under the year file have to be closed
             // before the rename, because an open database file can block it.
             gl_->close();
             mdlQuxorDB::closeConnectionsUnder(glFile);
             ASSERT_TRUE(DbFiles::rename(glFile, glFile + QStringLiteral(".eski")).ok());
         },
         [&] {
             // The file gets its name back before it is opened again, as the checks after the case
             // read the voucher table through gl_.
             ASSERT_TRUE(DbFiles::rename(glFile + QStringLiteral(".eski"), glFile).ok());
             gl_ = qx::DbConnection::open(glFile, GetParam());
         },
         QStringLiteral("Bağlantılı firmanın '2025' yılı bulunamıyor!..")},
        {"no activity code", [&] { glRun(QStringLiteral("UPDATE MUH_Firma SET [Faaliyet Kodu] = NULL")); }, {},
         QStringLiteral("Bağlantılı firmanın 'Faaliyet Kodu' kontrol edilmeli!")},
    };
    sheet(1, "A1");
    const QString linked = QDir(glDir_).dirName();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The link is restored first, then broken by the case, and only afterwards is the firm
        // chosen, so the run sees the broken state.
        run(QStringLiteral("UPDATE PRS_Firma SET [Bağlantılı Firma] = ?"), {linked});
        c.change();
        choose(QStringLiteral("ABC"));
        puAktifAyAyarla(3);
        const Outcome o = post();
        // Undoing comes before the checks: header() needs the ledger open, and a failed check must
        // not leave the file renamed for the next case.
        if (c.undo)
            c.undo();
        EXPECT_FALSE(o.ok);
        // A blank company is no link: nothing said.
        EXPECT_EQ(o.history, c.message.isEmpty() ? QStringList() : QStringList{prefix + c.message});
        EXPECT_EQ(header(), QStringLiteral("0 vouchers"));
    }
}

// A parameterised test runs only for the values its suite is instantiated with, here the engines
// that GetParam() returns. A derived fixture is a suite of its own, which is why one more such
// line follows for it below.
QUXOR_ENGINE_SUITE(PrsGlVoucher);

// The withholding declaration's two lists of the linked company after the voucher.
class PrsWithholdingLists : public PrsGlVoucher
{
protected:
    // Reads the employee list of all employers, not just this one's, sorted by employer folder and
    // then surname. Null cells turn into empty text.
    QStringList notified()
    {
        const ServiceDb::Rows r = ServiceDb::query(
            gl_, QStringLiteral("SELECT fld_00_prsPathæ, hizmetYil, hizmetAy, tcKimlikNo, adi, soyadi, meslekKod, primGun "
                                "FROM tbl_bynMuhtasarIsciBildirimæ ORDER BY fld_00_prsPathæ, soyadi"));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &v : r.rows) {
            QStringList cells;
            for (const QVariant &c : v)
                cells << c.toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // Reads the research list for all workplaces, sorted by workplace and employee code, with the
    // amount fixed to two decimals.
    QStringList research()
    {
        const ServiceDb::Rows r = ServiceDb::query(
            gl_, QStringLiteral("SELECT fld_int_periodæ, fld_str_isyeriSskNoæ, fld_02_kodæ, fld_dbl_gvTerkinTutaræ "
                                "FROM tbl_bynMuhtasarArge5746æ ORDER BY fld_str_isyeriSskNoæ, fld_02_kodæ"));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &v : r.rows)
            out << QStringLiteral("%1|%2|%3|%4").arg(v.at(0).toString(), v.at(1).toString(), v.at(2).toString(),
                                                    QString::number(v.at(3).toDouble(), 'f', 2));
        return out;
    }
};

// The list is shared by the employers that post into the company. A run replaces the rows under
// its own folder name, so the row planted under BASKA must come through both runs, and ABC's two
// rows must not become four.
TEST_P(PrsWithholdingLists, ASecondRunKeepsOneSetAndAnotherEmployersRowsStay)
{
    glRun(QStringLiteral("INSERT INTO tbl_bynMuhtasarIsciBildirimæ ( fld_00_prsPathæ, hizmetYil, hizmetAy, soyadi ) "
                         "VALUES ( 'BASKA', 2025, '03', 'Başka' )"));
    employee("A2", "Demir");
    sheet(1, "A1");
    sheet(2, "A2");
    run(QStringLiteral("UPDATE PRS_Puantaj SET [SSK Gün] = 30"));
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const Outcome o = post();
        ASSERT_TRUE(o.ok) << o.history.join(u'\n').toStdString();
        // ABC sorts before BASKA, and Demir before Kaya although A1 was entered first. The 30
        // premium days come from the timesheets; the planted row names no days and reads 0.
        EXPECT_EQ(notified(), QStringList({QStringLiteral("ABC|2025|03|10000000146|Ayşe|Demir|7411|30"),
                                           QStringLiteral("ABC|2025|03|10000000146|Ayşe|Kaya|7411|30"),
                                           QStringLiteral("BASKA|2025|03|||Başka||0")}));
    }
}

// A missing identity number makes the check hand its rows to the callback and the run return
// false. The list written by the earlier, successful run must not be emptied or half replaced by
// then.
TEST_P(PrsWithholdingLists, TheChecksRowsAreShownAndTheEarlierListStays)
{
    sheet(1, "A1");
    ASSERT_TRUE(post().ok);
    ASSERT_EQ(notified().size(), 1);
    run(QStringLiteral("UPDATE PRS_Isci02 SET [TC Kimlik No] = NULL"));
    // The first run wrote 0 days, as sheet() sets none. Changing them to 12 makes an unwanted
    // rewrite visible, because the row would then end in 12 and not in 0.
    run(QStringLiteral("UPDATE PRS_Puantaj SET [SSK Gün] = 12"));
    QString title;
    QStringList shown;
    // The callback copies title and rows while the run is still going on, so the test depends on
    // nothing that lives only as long as the call.
    const Outcome o = post([&](const QString &t, const qx::formats::CsvTable &rows) {
        title = t;
        for (int r = 0; r < rows.rowCount(); ++r)
            shown << rows.row(r).join(u'|');
    });
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.boxes, 0);
    EXPECT_EQ(title, QStringLiteral("Personel Entegrasyon Hatası"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("A1|Ayşe|Kaya|TC Kimlik No girilmemiş")});
    EXPECT_EQ(notified(), QStringList{QStringLiteral("ABC|2025|03|10000000146|Ayşe|Kaya|7411|0")});
}

// Research rows belong to a workplace number and not to a folder name, so the employer needs a
// number of its own before anything is posted. The other workplace's row must survive each run.
TEST_P(PrsWithholdingLists, ResearchRowsOfTheWorkplaceAreReplacedOnlyWhileLaw5746IsInForce)
{
    run(QStringLiteral("UPDATE PRS_Firma SET [( SSK SİCİL NO ) M] = '2', [( SSK SİCİL NO ) İş Kolu] = '1071', "
                       "[( SSK SİCİL NO ) Sıra No] = '1234567', [( SSK SİCİL NO ) Kontrol] = '41'"));
    choose(QStringLiteral("ABC"));
    puAktifAyAyarla(3);
    const QString workplace = puIsverenSicilno_str(MdlQuxorGenel::firmValues().get(), QString(), true, false, false);
    ASSERT_FALSE(workplace.isEmpty());
    // Moves the period of the law in the shared tables. Its ends are year and month as text, such
    // as "2025.01", and not dates.
    const auto validity = [&](const char *from, const char *to) {
        run(mdlQuxorDB::puCn_ado(2), QStringLiteral("UPDATE PRS_XXIndirimKanunTip SET startDate = ?, endDate = ? WHERE [XML Kanun No] = 5746"),
            {QString::fromLatin1(from), QString::fromLatin1(to)});
    };
    // A timesheet refers to the law by the RowId of its table entry, not by 5746 itself, so the
    // number is looked up instead of assumed.
    const qint64 law = ServiceDb::value(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT RowId FROM PRS_XXIndirimKanunTip WHERE [XML Kanun No] = 5746"))
                           .toLongLong();
    ASSERT_GT(law, 0);
    glRun(QStringLiteral("INSERT INTO tbl_bynMuhtasarArge5746æ ( fld_int_periodæ, fld_str_isyeriSskNoæ, fld_02_kodæ, fld_dbl_gvTerkinTutaræ ) "
                         "VALUES ( 3, '999', 'X1', 7 )"));
    sheet(1, "A1", "012", int(law));
    run(QStringLiteral("UPDATE PRS_Puantaj SET [GV Terkin Tutar] = 50"));
    // The cancelled income tax is posted as a debit and as a credit of the same amount, so 50 adds
    // to both sides and the voucher stays balanced. Both accounts are taken from the existing
    // chart.
    run(QStringLiteral("UPDATE PRS_Isci04 SET [HKod Terkin Edilecek GV (B)] = '770.02', [HKod Teşvik Geliri GV (A)] = '360.02'"));
    validity("2025.01", "2025.12");
    // The employer's own row comes first because its workplace number sorts before "999". Two
    // passes with the same result show that its row is replaced and not added again.
    const QStringList expected{QStringLiteral("3|%1|A1|50.00").arg(workplace), QStringLiteral("3|999|X1|7.00")};
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const Outcome o = post();
        ASSERT_TRUE(o.ok) << o.history.join(u'\n').toStdString();
        EXPECT_EQ(research(), expected);
    }
    // Outside the law's validity the rows stay as they are.
    validity("2024.01", "2025.02");
    // The validity now ends in February 2025, one month before the posted March. The amount is
    // raised from 50 to 80 so that a rewrite would show, while the run itself must still succeed.
    run(QStringLiteral("UPDATE PRS_Puantaj SET [GV Terkin Tutar] = 80"));
    ASSERT_TRUE(post().ok);
    EXPECT_EQ(research(), expected);
}

QUXOR_ENGINE_SUITE(PrsWithholdingLists);

}  // namespace

namespace {

// An employer of 2018 linked to the business-ledger company ABC of 2018: the
// month goes into its expense and income books.
class PrsBusinessRows : public quxor::testing::EngineTest
{
protected:
    // Both the payroll employer and the business-ledger company must exist for 2018 before SetUp,
    // which opens the files of the second and chooses the first.
    Taxpayers taxpayers() const override { return {{4, QStringLiteral("ABC"), 2018}, {2, QStringLiteral("ABC"), 2018}}; }
    void resetModuleState() override { MdlPersonel::setYonlendirKodu(0); }
    void SetUp() override
    {
        EngineTest::SetUp();
        // The same stop as in the other fixture: after a failed or skipped base SetUp there are no
        // databases to prepare, and TearDown copes with the null connection.
        if (HasFatalFailure() || IsSkipped())
            return;
        const QString dir = mdlQuxorDB::puMukDirOf_str(2, QStringLiteral("ABC"));
        isl_ = qx::DbConnection::open(dir + QStringLiteral("2018isl.wdb"), GetParam());
        ASSERT_TRUE(isl_);
        islRun(QStringLiteral("DELETE FROM ISL_Firma"));
        islRun(QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [İlk Tarih], [Son Tarih], [Faaliyet Kodu] ) VALUES ( 'ABC', ?, ?, '0111' )"),
               {QDate(2018, 1, 1), QDate(2018, 12, 31)});
        EngineFixture::choose(4, QStringLiteral("ABC"), 2018);
        // Type 2 integration sends the month to the business ledger. The two descriptions are told
        // apart later, the first on wage rows and the second on premium rows. The date is written
        // as days since 30.12.1899, so 01.01.2015 is 42005.
        run(QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Soyadı], [Parametre Kodu], [İşe Başlama Tarihi], [İş Kazaları], Entegrasyon, "
                           "[Bağlantılı Firma], [Entegrasyon Tipi], [Bağlantılı Firma Açıklama 1], [Bağlantılı Firma Açıklama 2] ) "
                           "VALUES ( 'ABC', 'LTD', 'GENEL', ?, 2, 2, ?, 2, 'Ücretler', 'SGK primleri' )"),
            {double(QDate(1899, 12, 30).daysTo(QDate(2015, 1, 1))), QDir(dir).dirName()});
        bool ok = false;
        // The firm row was inserted after the choice of the taxpayer, so the values are read again
        // and set as current before the month is chosen; otherwise the run would not know the
        // link.
        auto firm = MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(), &ok);
        ASSERT_TRUE(ok && firm);
        MdlQuxorGenel::setFirmValues(firm);
        puAktifAyAyarla(3);
        // The shipped set starts later: its first range stands for 2018 here.
        const qint64 first =
            ServiceDb::value(mdlQuxorDB::puCn_ado(9), QStringLiteral("SELECT MIN( RowID ) FROM PRS_ParametreDetay WHERE ParametreKodu = 'GENEL'"))
                .toLongLong();
        // A minimum wage of 2.029,50 is 30 days of 67,65, which the slot test relies on to tell
        // minimum-wage employees from others. The range is widened to all of 2018 in day numbers,
        // 43101 to 43465, and the declaration's stamp duty is set to zero.
        run(mdlQuxorDB::puCn_ado(9),
            QStringLiteral("UPDATE PRS_ParametreDetay SET [İlk Tarih] = ?, [Son Tarih] = ?, [Asgari Ücret] = 2029.5, "
                           "[Beyanname Damga Vergisi Tutarı] = 0 WHERE RowID = ?"),
            {double(QDate(1899, 12, 30).daysTo(QDate(2018, 1, 1))), double(QDate(1899, 12, 30).daysTo(QDate(2018, 12, 31))), first});
        // Confirms that the adjusted range is really found for the end of the month. If it were
        // not, the tests would fail later on amounts and slots, far from the cause.
        const ParamRow p = puParamRsOpen_ado(MdlQuxorGenel::MinMaxDate().maxDate, QString());
        ASSERT_EQ(p.status, ParamRow::Found) << p.error.toStdString();
    }
    void TearDown() override
    {
        if (isl_)
            isl_->close();
        EngineTest::TearDown();
    }
    void islRun(const QString &sql, const QVariantList &values = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(isl_, sql, values, &e)) << e.toStdString();
    }
    // An employee whose wage goes into column `column` (IslEntTip), paid
    // `unitWage` of wage type `unit` (2 daily, 4 monthly).
    void sheet(int id, const char *code, int column, double unitWage, int unit, int branch = 1, int law = 0)
    {
        const QString c = QString::fromLatin1(code);
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Meslek Kodu (İşkur)] ) VALUES ( ?, 'Ayşe', ?, 7411 )"),
            {c, QStringLiteral("K") + c});
        run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [TC Kimlik No] ) VALUES ( ?, '10000000146' )"), {c});
        run(QStringLiteral("INSERT INTO PRS_Isci03 ( Kodu ) VALUES ( ? )"), {c});
        run(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu, IslEntTip ) VALUES ( ?, ? )"), {c, column});
        // Each sheet has a gross of 3.000, employer premiums of 465 + 60 = 525, income tax of 200
        // and stamp tax of 22,77. The expected rows below are sums of these numbers.
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Sigorta Kolu], [İndirim Kanunu], "
                           "[Birim Ücret], [Ücret Tipi], [Brüt Kazanç], [SSK İşveren Payı], [İşsizlik İşveren Payı], [Gelir Vergisi], "
                           "[Damga Vergisi] ) VALUES ( ?, ?, 3, 1, ?, ?, ?, ?, 3000, 465, 60, 200, 22.77 )"),
            {id, c, branch, law, unitWage, unit});
    }
    // A caller that passes a list expects messages and judges the result itself. Without a list a
    // failed run is reported here at once, together with its history.
    bool post(QStringList *messages = nullptr)
    {
        qx::ScriptedMessages box;
        quxor::MessageHistoryList history;
        const bool ok = puEntIslem_bln(ServiceDb::DbRef(), nullptr, nullptr, history);
        if (messages)
            *messages = history.texts;
        EXPECT_TRUE(ok || messages) << history.texts.join(u'\n').toStdString();
        return ok;
    }
    // Expense rows: description|type|withholding|expenses|goods|income tax|stamp tax.
    QStringList expenses()
    {
        // Only rows from source module 400 are read, the ones that posting writes, in the order of
        // their slot in Stopaj. Document number, module and month-end date are the same for all
        // and are checked inside the loop.
        const ServiceDb::Rows r = ServiceDb::query(
            isl_, QStringLiteral("SELECT [Açıklama], [Evrak Tipi], Stopaj, Giderler, [Mal Alış], [Stopaj (Gelir Vergisi)], "
                                 "[Stopaj (Damga Vergisi)], [Evrak No], [Kaynak Modül], Tarih FROM ISL_Gider WHERE [Kaynak Modül] = 400 "
                                 "ORDER BY Stopaj, [Açıklama]"));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &v : r.rows) {
            EXPECT_EQ(v.at(7).toString(), QStringLiteral("3. Ay"));
            EXPECT_EQ(v.at(8).toInt(), 400);
            EXPECT_EQ(qx::dateOfDayNumber(v.at(9).toDouble()), QDate(2018, 3, 31));
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(v.at(0).toString(), v.at(1).toString(), v.at(2).toString(), QString::number(v.at(3).toDouble(), 'f', 2),
                            QString::number(v.at(4).toDouble(), 'f', 2), QString::number(v.at(5).toDouble(), 'f', 2),
                            QString::number(v.at(6).toDouble(), 'f', 2));
        }
        return out;
    }
    QStringList incomes()
    {
        // Incentive income is told apart by its document type, 19 for income tax and 20 for social
        // security, so sorting by type gives a fixed order.
        const ServiceDb::Rows r =
            ServiceDb::query(isl_, QStringLiteral("SELECT [Açıklama], [Evrak Tipi], [Diğer Gelirler] FROM ISL_Gelir WHERE [Kaynak Modül] = 400 ORDER BY [Evrak Tipi]"));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &v : r.rows)
            out << QStringLiteral("%1|%2|%3").arg(v.at(0).toString(), v.at(1).toString(), QString::number(v.at(2).toDouble(), 'f', 2));
        return out;
    }
    qx::DbConnectionPtr isl_;
};

TEST_P(PrsBusinessRows, WagesPremiumsAndTaxesGoIntoTheirSlotsAndColumns)
{
    sheet(1, "A1", 1, 67.65, 2);   // daily 67,65 x 30 = the minimum wage: slot 1, general expense
    sheet(2, "A2", 2, 3000, 4);    // another wage: slot 2, cost of goods
    sheet(3, "A3", 0, 3000, 4);    // no column: its taxes counted, its wage and premiums not
    sheet(4, "A4", 1, 3000, 4, 0); // no insurance branch: attendance fee
    // The gross rises by the notice pay, so A2's wage without it stays at 3.000. Of the income tax
    // of 200, 75 belongs to the notice pay and 125 to the wage.
    run(QStringLiteral("UPDATE PRS_Puantaj SET [Brüt Kazanç] = 3500, [İhbar Tazminatı] = 500, [İhbar Tazminatı GV] = 75 WHERE RowID = 2"));
    ASSERT_TRUE(post());
    // Premiums: A1 and A4 give 2 x 525 = 1.050 in expenses, A2 gives 525 in goods, and A3 gives
    // none. Slot 12 has A2's wage of 3.000, but taxes of A2 and A3 together: 125 + 200 = 325 and 2
    // x 22,77 = 45,54. Notice pay has slot 15 to itself, in the column of its employee.
    EXPECT_EQ(expenses(), QStringList({QStringLiteral("SGK primleri|6|0|1050.00|525.00|0.00|0.00"),
                                       QStringLiteral("Ücretler|5|11|3000.00|0.00|200.00|22.77"),
                                       QStringLiteral("Ücretler|5|12|0.00|3000.00|325.00|45.54"),
                                       QStringLiteral("Huzur Hakkı|5|14|3000.00|0.00|200.00|22.77"),
                                       QStringLiteral("İhber Tazminatı|5|15|0.00|500.00|75.00|0.00")}));
    EXPECT_TRUE(incomes().isEmpty());
}

// Each expense or income row has its own posting key, unlike the ledger's single voucher. A row
// whose amount is still above zero is updated in place, and one that has fallen to zero is deleted
// together with its key.
TEST_P(PrsBusinessRows, ASecondRunRewritesItsRowsAndDeletesThoseFallenToZero)
{
    const qint64 law = ServiceDb::value(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT RowId FROM PRS_XXIndirimKanunTip WHERE [XML Kanun No] = 5746"))
                           .toLongLong();
    ASSERT_GT(law, 0);
    sheet(1, "A1", 1, 3000, 4, 1, int(law));
    run(QStringLiteral("UPDATE PRS_Puantaj SET [Brüt Kazanç] = 3400, [İhbar Tazminatı] = 400, [GV Terkin Tutar] = 30, [SSK Terkin Tutar] = 90"));
    ASSERT_TRUE(post());
    // The three rows are the premiums, the wage of 3.400 - 400 = 3.000 and the notice pay of 400.
    EXPECT_EQ(expenses().size(), 3);
    EXPECT_EQ(incomes(), QStringList({QStringLiteral("Teşvik Geliri GV|19|30.00"), QStringLiteral("Teşvik Geliri SSK|20|90.00")}));
    // A monthly wage of 3.000 is not the minimum wage, so the row is in slot 12. Its number is
    // kept to show later that the row was updated and not deleted and inserted again.
    const qint64 wageRow = ServiceDb::value(isl_, QStringLiteral("SELECT RowID FROM ISL_Gider WHERE Stopaj = 12")).toLongLong();
    // The notice pay and the incentives back to zero: their rows and keys go; the wage row is rewritten in place.
    run(QStringLiteral("UPDATE PRS_Puantaj SET [Brüt Kazanç] = 3100, [İhbar Tazminatı] = 0, [GV Terkin Tutar] = 0, [SSK Terkin Tutar] = 0"));
    ASSERT_TRUE(post());
    EXPECT_EQ(expenses(), QStringList({QStringLiteral("SGK primleri|6|0|525.00|0.00|0.00|0.00"),
                                       QStringLiteral("Ücretler|5|12|3100.00|0.00|200.00|22.77")}));
    EXPECT_EQ(ServiceDb::value(isl_, QStringLiteral("SELECT RowID FROM ISL_Gider WHERE Stopaj = 12")).toLongLong(), wageRow);
    EXPECT_TRUE(incomes().isEmpty());
    // "yok" is the default handed to the lookup, so getting it back means that nothing is stored
    // under the key any more. A key left behind would point to a deleted row.
    EXPECT_EQ(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("ENTEGRASYON"),
                                      prEntDftbynRowKey_str(3, *MdlQuxorGenel::firmValues(), QStringLiteral("GD"), 5),
                                      MdlQuxorGenel::PrmTaxpayerYear, QStringLiteral("yok"))
                  .toString(),
              QStringLiteral("yok"));
}

// The company's window ends on 28.02.2018, before the posted March. Unlike a refusal in the
// general ledger, the history holds this one message without an employer line before it.
TEST_P(PrsBusinessRows, APeriodOutsideTheCompanysWindowWritesNothing)
{
    sheet(1, "A1", 1, 3000, 4);
    islRun(QStringLiteral("UPDATE ISL_Firma SET [Son Tarih] = ?"), {QDate(2018, 2, 28)});
    QStringList messages;
    EXPECT_FALSE(post(&messages));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Entegrasyon firma tarih aralıkları uygun değil!..")});
    EXPECT_TRUE(expenses().isEmpty());
}

QUXOR_ENGINE_SUITE(PrsBusinessRows);

}  // namespace
