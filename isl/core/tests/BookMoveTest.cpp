// Rows moved between the two books on both engines: which rows are offered,
// what an income row becomes in the expense book (and back), its log entry
// as moved, and an interruption leaving every row in exactly one book.

#include "IslTestSupport.h"

#include "common/services/MdlQuxorGenel_Periods.h"
#include "isl/core/IslDefter.h"
#include "isl/core/IslTasi.h"

namespace {

// Each test writes rows straight into the year file with SQL, moves them through IslTasi and reads
// the book and log tables back, so the checks rest on stored data as well as on what the move
// reports. kitapTasi shifts rows between the two books of one file, dosyayaTasi into the same book
// of another year's file. Both return the number of rows moved, or -1 with the reason in the
// status and nothing changed. A row that changes book takes a number of that book, so the tests
// find it again by its document number.
class BookMove : public IslDbTest
{
protected:
    void SetUp() override
    {
        IslDbTest::SetUp();
        // A fatal assertion or a skip in the base SetUp leaves just that function, so both are
        // tested here before year() is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(year()), true));
    }
    void gelir(int id, double tarih, int grup = 1, bool stok = false)
    {
        // The amount sits in the first pair, 100 at 18 percent giving 18, and the second amount is
        // 0. The document number is the same for each row made here, so a lookup by 'E-1' relies
        // on a single moved row.
        run("INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], [Diğer Gelirler], [Kdv Oran1], [Kdv Tutar1], "
            "[Mal Satışları], [Özel Kod 1], Grup, Stok, [Evrak Tipi] ) VALUES ( ?, True, ?, 'E-1', 'Danışmanlık', 100, 18, 18, 0, "
            "'Ö1', ?, ?, 14 )",
            {id, tarih, grup, stok});
    }
    void gider(int id, double tarih, int kira = 0)
    {
        // The opposite case to gelir: the first pair is 0 and the second holds 250 at 10 percent,
        // so 25. Together the two show both amount pairs crossing between the books.
        run("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], Giderler, [Kdv Oran1], [Kdv Tutar1], "
            "[Mal Alış], [Kdv Oran2], [Kdv Tutar2], Grup, Stok, [Evrak Tipi], KiraID ) VALUES ( ?, True, ?, 'A-9', 'Mal', 0, 0, 0, "
            "250, 10, 25, 1, False, 1, ? )",
            {id, tarih, kira});
    }
    QList<qint32> ids(int defter, double official)
    {
        qx::DbStatus st;
        // The statement has one placeholder, filled by the official print date. It becomes a
        // subquery so that its numbers can be sorted and compared with a fixed list; a failed
        // query records a failure and yields an empty list.
        const ServiceDb::Rows r = ServiceDb::query(
            year(), QStringLiteral("SELECT RowID FROM (") + IslTasi::tasinabilirSql(defter) + QStringLiteral(") AS T ORDER BY RowID"),
            {official});
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QList<qint32> out;
        for (const QVariantList &row : r.rows)
            out << row.value(0).toInt();
        return out;
    }
};

TEST_P(BookMove, OnlyPlainRowsAfterTheOfficialPrintAreOfferedAndEachBecomesTheOtherBooksRow)
{
    // Numbers of their own, above what the reservations hand out.
    gelir(101, day(2024, 3, 5));
    gelir(102, day(2024, 1, 20));          // on or before the official print date
    gelir(103, day(2024, 3, 6), 2);        // group 2
    gelir(104, day(2024, 3, 7), 1, true);  // with stock lines
    gider(501, day(2024, 4, 2));
    gider(502, day(2024, 4, 3), 7);        // from a rent contract
    const double official = day(2024, 1, 31);
    // Each row left out breaks one condition and meets the rest, so a lost filter shows up as that
    // row's number in the list.
    EXPECT_EQ(ids(IslDefter::Gelir, official), (QList<qint32>{101}));
    EXPECT_EQ(ids(IslDefter::Gider, official), (QList<qint32>{501}));

    qx::DbStatus st;
    ASSERT_EQ(IslTasi::kitapTasi(year(), IslDefter::Gelir, {101}, &st), 1) << st.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID = 101"), 0);
    // The 100 of Diğer Gelirler lands in Giderler with its rate and VAT, the 0 of Mal Satışları in
    // Mal Alış. Document kind 14 becomes 1, while the special code and the text are carried
    // unchanged.
    EXPECT_EQ(rows("SELECT Giderler, [Kdv Oran1], [Kdv Tutar1], [Mal Alış], [Evrak Tipi], [Özel Kod 1], [Açıklama] FROM ISL_Gider "
                   "WHERE [Evrak No] = 'E-1'"),
              QStringLiteral("100|18|18|0|1|Ö1|Danışmanlık"));
    EXPECT_GT(value("SELECT RowID FROM ISL_Gider WHERE [Evrak No] = 'E-1'").toInt(), 0) << "a number of the expense book";
    // Action 2 marks a move in the log, beside the 0 of an edit and the 1 of a delete. The entry
    // keeps the row as it stood in the income book.
    EXPECT_EQ(rows("SELECT [İşlem Tipi], [Diğer Gelirler], [Evrak No] FROM LOG_Gelir"), QStringLiteral("2|100|E-1"));

    // And back: the expense row's purchase becomes a sale, kind 14.
    ASSERT_EQ(IslTasi::kitapTasi(year(), IslDefter::Gider, {501}, &st), 1) << st.message.toStdString();
    EXPECT_EQ(rows("SELECT [Diğer Gelirler], [Mal Satışları], [Kdv Oran2], [Kdv Tutar2], [Evrak Tipi] FROM ISL_Gelir "
                   "WHERE [Evrak No] = 'A-9'"),
              QStringLiteral("0|250|10|25|14"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG_Gider WHERE [Evrak No] = 'A-9' AND [İşlem Tipi] = 2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE RowID = 501"), 0);
}

TEST_P(BookMove, AnInterruptedMoveLeavesEveryRowInExactlyOneBook)
{
    gelir(101, day(2024, 3, 5));
    gelir(102, day(2024, 3, 8));
    // Counts the calls of the step callback: the first gives 1 < 2 and lets the move go on, the
    // second gives 2 < 2, which is false and stops it with -1.
    int saved = 0;
    qx::DbStatus st;
    // The second row's save is the last step taken: nothing of the first stays moved.
    EXPECT_EQ(IslTasi::kitapTasi(year(), IslDefter::Gelir, {101, 102}, &st, [&] { return ++saved < 2; }), -1);
    EXPECT_FALSE(st.message.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID IN ( 101, 102 )"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0"), 0);
    // The log entry is undone with the rows, otherwise the log would tell of a move that did not
    // happen.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG_Gelir"), 0);
    // A number the book does not have is skipped.
    EXPECT_EQ(IslTasi::kitapTasi(year(), IslDefter::Gelir, {99, 102}, &st), 1);
}

TEST_P(BookMove, ARowMovedToAnotherYearKeepsItsDayWhereTheTargetAdmitsItAndStaysOtherwise)
{
    // The carried day: same day and month, 29 February as 1 March, 0 outside the window.
    const qint32 first = qint32(day(2023, 1, 1)), last = qint32(day(2023, 12, 31));
    // The print date itself is still closed: with 31 January 2023 as the limit, 31 January gives 0
    // and 1 February is the first day admitted. An official date of 0 closes nothing, and an
    // invalid QDate stands for the expected 0.
    const struct {
        QDate from;
        qint32 official;
        QDate to;
    } cases[] = {{QDate(2024, 3, 15), 0, QDate(2023, 3, 15)},
                 {QDate(2024, 2, 29), 0, QDate(2023, 3, 1)},
                 {QDate(2024, 1, 10), qint32(day(2023, 1, 31)), QDate()},
                 {QDate(2024, 1, 31), qint32(day(2023, 1, 31)), QDate()},
                 {QDate(2024, 2, 1), qint32(day(2023, 1, 31)), QDate(2023, 2, 1)}};
    for (const auto &c : cases)
        EXPECT_EQ(IslTasi::hedefTarih(qint32(qx::dayNumber(c.from)), 2023, first, last, c.official),
                  c.to.isValid() ? qint32(qx::dayNumber(c.to)) : 0)
            << c.from.toString(Qt::ISODate).toStdString();

    gelir(101, day(2024, 3, 15));
    gelir(102, day(2024, 1, 10));
    const QString target = yearFile(2, QStringLiteral("ABC"), 2023);
    IslTasi::DosyaSonuc r;
    qx::DbStatus st;
    // A target without its firm row: said, nothing moved.
    EXPECT_EQ(IslTasi::dosyayaTasi(year(), IslDefter::Gelir, {101, 102}, target, r, &st), -1);
    EXPECT_EQ(st.message, QStringLiteral("İşletme Kaynak dosyanızda,\nfirma bilgileri bölümünde hata var!"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID IN ( 101, 102 )"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG_Gelir"), 0);

    // With January closed in the target, row 101 fits as 15 March 2023, but row 102 would fall on
    // 10 January 2023 and has to stay.
    runOnFile(target, QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] ) "
                                     "VALUES ( 'Ahmet', ?, ?, ? )"),
              {day(2023, 1, 1), day(2023, 12, 31), day(2023, 1, 31)});
    // Clears the reason left by the refused move, so that a message printed later belongs to its
    // own call.
    st = {};
    // The current file as target does nothing.
    EXPECT_EQ(IslTasi::dosyayaTasi(year(), IslDefter::Gelir, {101}, year()->path(), r, &st), 0);
    // A number given twice moves once; one the book lacks is passed over.
    ASSERT_EQ(IslTasi::dosyayaTasi(year(), IslDefter::Gelir, {101, 99, 102, 101}, target, r, &st), 1) << st.message.toStdString();
    // Of the four numbers given, 101 is moved and 102 is counted here; neither the missing 99 nor
    // the repeated 101 adds to the count.
    EXPECT_EQ(r.atlanan, 1) << "10 January falls on the target's printed days";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID = 101"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID = 102"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG_Gelir WHERE [Evrak No] = 'E-1' AND [İşlem Tipi] = 2"), 1);
    qx::DbStatus os;
    // A second connection, opened after the move, shows what was committed in the target and
    // nothing still pending there.
    const qx::DbConnectionPtr old = qx::DbConnection::open(target, year()->engine(), &os);
    ASSERT_TRUE(old) << os.message.toStdString();
    const ServiceDb::Rows moved = ServiceDb::query(old, QStringLiteral("SELECT Tarih, [Diğer Gelirler], [Özel Kod 1] FROM ISL_Gelir"));
    ASSERT_TRUE(moved.ok) << moved.error.toStdString();
    // Calling front() on an empty list is undefined, so a wrong size must end the test here.
    ASSERT_EQ(moved.rows.size(), 1);
    EXPECT_EQ(qint32(moved.rows.front().value(0).toDouble()), qint32(day(2023, 3, 15)));
    EXPECT_DOUBLE_EQ(moved.rows.front().value(1).toDouble(), 100);
    EXPECT_EQ(moved.rows.front().value(2).toString(), QStringLiteral("Ö1"));
}

TEST_P(BookMove, AMoveToAnotherFileThatFailsHalfWayLeavesEveryRowHereAndNoneThere)
{
    gelir(101, day(2024, 3, 15));
    gelir(102, day(2024, 3, 16));
    const QString target = yearFile(2, QStringLiteral("ABC"), 2023);
    // No official print date is given, so 15 and 16 March are both admitted and the move gets as
    // far as the log.
    runOnFile(target, QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [İlk Tarih], [Son Tarih] ) VALUES ( 'Ahmet', ?, ? )"),
              {day(2023, 1, 1), day(2023, 12, 31)});
    // Opens the target afresh to see its committed rows. A failed count gives -1, which cannot
    // pass for the expected 0. The checks inside are EXPECT because ASSERT needs a function
    // returning void.
    const auto there = [&] {
        qx::DbStatus os;
        const qx::DbConnectionPtr t = qx::DbConnection::open(target, year()->engine(), &os);
        EXPECT_TRUE(t) << os.message.toStdString();
        const ServiceDb::Rows r = ServiceDb::query(t, QStringLiteral("SELECT COUNT(*) FROM ISL_Gelir"));
        return r.ok && !r.rows.isEmpty() ? r.rows.front().value(0).toInt() : -1;
    };
    // The log cannot be written after the rows went into the target: both files as before.
    run("ALTER TABLE [LOG_Gelir] ADD COLUMN [Zorunlu] INTEGER DEFAULT 0 CHECK ( [Zorunlu] = 1 )");
    IslTasi::DosyaSonuc r;
    qx::DbStatus st;
    EXPECT_EQ(IslTasi::dosyayaTasi(year(), IslDefter::Gelir, {101, 102}, target, r, &st), -1);
    EXPECT_FALSE(st.message.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID IN ( 101, 102 )"), 2);
    EXPECT_EQ(there(), 0);
}

// A TEST_P body has no parameter of its own; the suite supplies the engines it runs on.
QUXOR_ENGINE_SUITE(BookMove);

}  // namespace
