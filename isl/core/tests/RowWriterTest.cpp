// The business ledger's row writer on both engines: numbering, the values it
// stores for what callers assign, its unit of work and its deletes.

#include "IslTestSupport.h"

#include "common/data/broker/DeliveredRows.h"

#include "common/data/DbUnitOfWork.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "isl/core/ClsISL.h"
#include "isl/core/MdlIsletme.h"

namespace {

class RowWriter : public IslDbTest
{
protected:
    // A ref of 0 asks for a new number; any other value is the number to save under. Date, text
    // and amount are set again on each call, so one writer can be used for several rows.
    qint32 income(ClsISL &w, qint32 ref = 0)
    {
        w.setGL_Tarih(QDate(2024, 3, 10));
        w.setGL_Ack(QStringLiteral("satış"));
        w.setGL_Tutar2(100);
        const qint32 id = w.GL_Save(ref, false);
        // This is EXPECT because the helper returns a value: a failed save is reported, and the
        // case goes on with the number it got.
        EXPECT_GT(id, 0) << w.lastStatus().message.toStdString();
        return id;
    }
    // The expense counterpart of income(), which differs in what a ref without a row leads to:
    // income keeps that number, an expense gets a new one.
    qint32 expense(ClsISL &w, qint32 ref = 0)
    {
        w.setGD_Tarih(QDate(2024, 3, 10));
        w.setGD_Ack(QStringLiteral("kira"));
        w.setGD_Tutar1(50);
        const qint32 id = w.GD_Save(ref, false);
        EXPECT_GT(id, 0) << w.lastStatus().message.toStdString();
        return id;
    }
};

TEST_P(RowWriter, NumbersComeFromTheReservationsAndAGivenIncomeNumberIsKept)
{
    ClsISL w;
    const qint32 a = income(w);
    const qint32 b = income(w, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID IN ( ?, ? )", {a, b}).toInt(), 2);

    // An income row re-created under a number no row has keeps it, and no
    // later reservation hands that number out again.
    const qint32 given = b + 5;
    EXPECT_EQ(income(w, given), given);
    for (int i = 0; i < 8; ++i) {
        const qint32 next = MdlIsletme::puYeniRowId_lng(0);
        ASSERT_GT(next, 0);
        EXPECT_NE(next, given);
    }
    EXPECT_GT(income(w, 0), given);
    // A given number below the counter is recorded as used as well.
    run("DELETE FROM ISL_Gelir WHERE RowID = ?", {a});
    EXPECT_EQ(income(w, a), a);

    // An expense row under a number that no row has takes a fresh one.
    const qint32 e = expense(w);
    // The number e + 50 is not used at all: the row gets the next reservation, and the last check
    // of this block finds nothing under the number asked for.
    const qint32 fresh = expense(w, e + 50);
    EXPECT_NE(fresh, e + 50);
    EXPECT_GT(fresh, e);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Gider WHERE RowID = ?", {e + 50}).toInt(), 0);
    // An existing row is rewritten under its number.
    w.setGD_Ack(QStringLiteral("yeni açıklama"));
    // When the row exists, the save updates it and returns the same number.
    EXPECT_EQ(w.GD_Save(e, false), e);
    EXPECT_EQ(value("SELECT [Açıklama] FROM ISL_Gider WHERE RowID = ?", {e}).toString(), "yeni açıklama");
}

// The second argument of the save turns the source check on. The row holds source 21 and the
// writer holds 1, so the save leaves that row alone and writes a new one under another number.
TEST_P(RowWriter, TheSourceCheckRewritesOnlyRowsOfTheHeldSource)
{
    ClsISL w;
    w.setGD_Kaynak(21);
    const qint32 e = expense(w);
    w.setGD_Kaynak(1);
    w.setGD_Ack(QStringLiteral("kira değil"));
    const qint32 other = w.GD_Save(e, true);
    ASSERT_GT(other, 0) << w.lastStatus().message.toStdString();
    EXPECT_NE(other, e);
    // The helper joins columns with a bar and rows with a semicolon. The first row still has its
    // own source and text.
    EXPECT_EQ(rows("SELECT [Kaynak Modül], [Açıklama] FROM ISL_Gider WHERE RowID = ?", {e}), "21|kira");
}

struct ValueCase {
    const char *name;
    // A std::function is needed because one of the cases captures the long text by reference.
    std::function<void(ClsISL &)> assign;
    const char *column;
    // The type held here chooses the comparison below, so a rate or an amount must be written as
    // 100.0 and not as 100.
    QVariant stored;
};

TEST_P(RowWriter, AssignedValuesAreStoredByTheirRules)
{
    // The blanks show the order of the steps: trimming first and then cutting to 100 leaves 100
    // letters, while cutting first would leave 98.
    const QString longText = QStringLiteral("  ") + QString(300, QLatin1Char('x')) + QStringLiteral("  ");
    // The amount 2.675 is held in binary as slightly less than that, so rounding the bare double
    // would give 2.67; 2.68 is expected. Null does not reach the table but becomes a value of the
    // column's own, such as 14 for the kind or 100 for the source.
    const ValueCase cases[] = {
        {"rate above 100", [](ClsISL &w) { w.setGL_Oran1(150); }, "Kdv Oran1", 100.0},
        {"rate Null", [](ClsISL &w) { w.setGL_Oran2(qx::vbNull()); }, "Kdv Oran2", 0.0},
        {"group 0", [](ClsISL &w) { w.setGL_Grup(0); }, "Grup", 1},
        {"group Null", [](ClsISL &w) { w.setGL_Grup(qx::vbNull()); }, "Grup", 1},
        {"long description", [&](ClsISL &w) { w.setGL_Ack(longText); }, "Açıklama", QString(100, QLatin1Char('x'))},
        {"special code", [](ClsISL &w) { w.setGL_OKod1(QStringLiteral(" ") + QString(40, QLatin1Char('k'))); },
         "Özel Kod 1", QString(25, QLatin1Char('k'))},
        {"amount rounded", [](ClsISL &w) { w.setGL_Tutar1(2.675); }, "Diğer Gelirler", 2.68},
        {"amount Null", [](ClsISL &w) { w.setGL_KKart(qx::vbNull()); }, "Kredi Kartı", 0.0},
        {"kind Null", [](ClsISL &w) { w.setGL_ETip(qx::vbNull()); }, "Evrak Tipi", 14},
        {"control Null", [](ClsISL &w) { w.setGL_Kontrol(qx::vbNull()); }, "Kontrol", true},
        {"source Null", [](ClsISL &w) { w.setGL_Kaynak(qx::vbNull()); }, "Kaynak Modül", 100},
        {"activity code from the firm", [](ClsISL &) {}, "FaaliyetKod1", QStringLiteral("471101")},
        {"activity code given", [](ClsISL &w) { w.setGL_FKod2(QStringLiteral("999")); }, "FaaliyetKod2",
         QStringLiteral("999")},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own writer, so a value assigned in one cannot show up in the next.
        ClsISL w;
        c.assign(w);
        w.setGL_Tarih(QDate(2024, 5, 1));
        const qint32 id = w.GL_Save(0, false);
        ASSERT_GT(id, 0) << w.lastStatus().message.toStdString();
        // A column name cannot be bound as a parameter, so it is put into the text; it comes from
        // the table above.
        const QVariant v = value(QStringLiteral("SELECT [%1] FROM ISL_Gelir WHERE RowID = ?").arg(QString::fromUtf8(c.column)), {id});
        // For a Boolean only zero or not zero counts, because true can be stored as -1.
        if (c.stored.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), c.stored.toDouble());
        else if (c.stored.typeId() == QMetaType::Bool)
            EXPECT_EQ(v.toInt() != 0, c.stored.toBool());
        else if (c.stored.typeId() == QMetaType::Int)
            EXPECT_EQ(v.toInt(), c.stored.toInt());
        else
            EXPECT_EQ(v.toString(), c.stored.toString());
    }
    // The expense twins follow the same rules.
    ClsISL w;
    // Source and kind are left unassigned and are stored as 0 and 1, where an income row given
    // Null gets 100 and 14.
    w.setGD_Oran2(250);
    w.setGD_Grup(0);
    w.setGD_Ack(longText);
    w.setGD_Tarih(QDate(2024, 5, 1));
    const qint32 id = w.GD_Save(0, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(rows("SELECT [Kdv Oran2], Grup, LENGTH([Açıklama]), [Kaynak Modül], [Evrak Tipi] FROM ISL_Gider WHERE RowID = ?",
                   {id}),
              "100|1|100|0|1");
}

TEST_P(RowWriter, AnEmptyActivityCodeStaysEmptyWhenTheFirmHasNone)
{
    run("UPDATE ISL_Firma SET [Faaliyet Kodu] = NULL");
    ClsISL w;
    w.setGL_Tarih(QDate(2024, 5, 1));
    const qint32 id = w.GL_Save(0, false);
    ASSERT_GT(id, 0);
    // COALESCE makes Null and an empty text read alike, so the case accepts either as an empty
    // code.
    EXPECT_EQ(rows("SELECT COALESCE(FaaliyetKod1, ''), COALESCE(FaaliyetKod2, '') FROM ISL_Gelir WHERE RowID = ?", {id}), "|");
}

struct DateCase {
    const char *name;
    int month;  // working month, 0 none
    // An invalid variant means Null in this table and is turned into vbNull() before it is
    // assigned.
    QVariant typed;
    QDate stored;
};

TEST_P(RowWriter, DatesAreRepairedIntoTheWindow)
{
    // The window is narrower than the year on both sides, so a date inside 2024 can still fall
    // outside it: 10 January becomes 1 February and 20 December becomes 30 November.
    run("UPDATE ISL_Firma SET [İlk Tarih] = ?, [Son Tarih] = ?", {day(2024, 2, 1), day(2024, 11, 30)});
    const DateCase cases[] = {
        {"bare day in the working month", 3, QStringLiteral("15"), QDate(2024, 3, 15)},
        {"day and month", 0, QStringLiteral("15.06"), QDate(2024, 6, 15)},
        {"before the window", 0, QDate(2024, 1, 10), QDate(2024, 2, 1)},
        {"after the window", 0, QDate(2024, 12, 20), QDate(2024, 11, 30)},
        {"Null is the working month's first day", 4, QVariant(), QDate(2024, 4, 1)},
    };
    for (const DateCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The working month is state shared by the module, so each case sets it, also to 0;
        // otherwise the month of the case before would stay in force.
        MdlQuxorGenel::MinMaxDate().month = qint16(c.month);
        ClsISL w;
        w.setGL_Tarih(c.typed.isValid() ? c.typed : qx::vbNull());
        w.setGD_Tarih(c.typed.isValid() ? c.typed : qx::vbNull());
        // The repaired date can be read as soon as it is assigned, with no save.
        EXPECT_EQ(w.GL_Tarih(), c.stored);
        EXPECT_EQ(w.GD_Tarih(), c.stored);
    }
}

TEST_P(RowWriter, AnotherYearsFileClampsIntoThatYearAndLeavesTheModulesWindow)
{
    const QString other = mdlQuxorDB::puMukDir_str() + QStringLiteral("2023isl.wdb");
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(other, GetParam(), &st);
    ASSERT_TRUE(cn) << st.message.toStdString();
    // The second file gets a firm row with its own window, which is what the writer has to clamp
    // to after it is given this connection.
    ASSERT_TRUE(cn->exec("INSERT INTO ISL_Firma ( [Faaliyet Kodu], [İlk Tarih], [Son Tarih] ) VALUES ( '100', ?, ? )",
                         {day(2023, 1, 1), day(2023, 12, 31)}, &st));
    ASSERT_TRUE(MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(), true));
    // This is a copy: MinMaxDate() gives access to the shared record itself, and comparing that
    // with itself would prove nothing.
    const MdlQuxorGenel::MinMaxDateRecord before = MdlQuxorGenel::MinMaxDate();
    ClsISL w;
    // The connection is set before the date. 10 March 2024 lies after the other file's last day
    // and is read back as 31 December 2023.
    w.setCN(cn);
    w.setGD_Tarih(QDate(2024, 3, 10));
    EXPECT_EQ(w.GD_Tarih(), QDate(2023, 12, 31));
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().minDate, before.minDate);
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().maxDate, before.maxDate);
    const qint32 id = w.GD_Save(0, false);
    ASSERT_GT(id, 0) << w.lastStatus().message.toStdString();
    EXPECT_EQ(value(cn, "SELECT COUNT(*) FROM ISL_Gider WHERE RowID = ?", {id}).toInt(), 1);
    // The opening row has number 0, so the condition counts only saved rows, and the working
    // year's file must have none.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0").toInt(), 0);
    cn->close();
}

// The delete methods return -1 when a row went and 0 when none did, so deleting the same number a
// second time gives 0.
TEST_P(RowWriter, DeletesSayWhetherARowWent)
{
    ClsISL w;
    const qint32 g = income(w);
    const qint32 e = expense(w);
    EXPECT_EQ(w.GL_Delete(0), 0);
    EXPECT_EQ(w.GD_Delete(-3), 0);
    EXPECT_EQ(w.GL_Delete(g), -1);
    EXPECT_EQ(w.GL_Delete(g), 0);
    EXPECT_EQ(w.GD_Delete(e), -1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Gider WHERE RowID = 0").toInt(), 1) << "the opening row stays";
    // Called directly with 0, this function does remove the opening row. It is the last row left
    // in the table, as the saved expense is already gone.
    EXPECT_TRUE(MdlIsletme::ISL_KayitSil(QStringLiteral("ISL_Gider"), 0));
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Gider").toInt(), 0);
    QString error;
    // The table name becomes part of the statement, so a name that closes its bracket and goes on
    // as SQL is turned down with an error text.
    EXPECT_FALSE(MdlIsletme::ISL_KayitSil(QStringLiteral("ISL_Gider] WHERE 1=1 --"), 1, ServiceDb::DbRef(), &error));
    EXPECT_FALSE(error.isEmpty());
}

// A save takes its number before it inserts the row. When the insert is refused, the reservation
// has to be undone too, or the counts of the (R) tables would differ from those taken before.
TEST_P(RowWriter, AFailedSaveLeavesNeitherRowNorReservation)
{
    refuseInsert(QStringLiteral("ISL_Gider"));
    refuseInsert(QStringLiteral("ISL_Gelir"));
    const qint64 before = value("SELECT COUNT(*) FROM [(R)ISL_Gider]").toLongLong();
    const qint64 beforeGl = value("SELECT COUNT(*) FROM [(R)ISL_Gelir]").toLongLong();
    ClsISL w;
    w.setGD_Tarih(QDate(2024, 3, 1));
    EXPECT_EQ(w.GD_Save(0, false), 0);
    EXPECT_FALSE(w.lastStatus().ok());
    EXPECT_FALSE(w.lastStatus().message.isEmpty());
    // With a given number the save has a reservation of its own to record, and that must go as
    // well.
    EXPECT_EQ(w.GL_Save(77, false), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM [(R)ISL_Gider]").toLongLong(), before);
    EXPECT_EQ(value("SELECT COUNT(*) FROM [(R)ISL_Gelir]").toLongLong(), beforeGl);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Gelir").toInt(), 0);
    EXPECT_EQ(year()->depth(), 0) << "no transaction stays open";
}

TEST_P(RowWriter, ASaveInsideACallersUnitGoesWithIt)
{
    {
        // The inner block ends the first unit before the second one starts on the same connection.
        // Both helpers still report success inside it: a number returned by a save is final only
        // once the caller commits.
        qx::DbUnitOfWork unit(year());
        ASSERT_TRUE(unit.begin());
        ClsISL w;
        income(w);
        expense(w);
        ASSERT_TRUE(unit.rollback());
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Gelir").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0").toInt(), 0);
    qx::DbUnitOfWork unit(year());
    ASSERT_TRUE(unit.begin());
    ClsISL w;
    const qint32 a = income(w);
    const qint32 b = expense(w);
    ASSERT_TRUE(unit.commit());
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID = ?", {a}).toInt(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Gider WHERE RowID = ?", {b}).toInt(), 1);
}

TEST_P(RowWriter, StockLinesFollowTheReservedRowAndThePayrollBuildHasNone)
{
    ClsISL w;
    // Reserving a number also points the stock lines at it, with BA 0 for an expense and 1 for an
    // income row.
    const qint32 ref = w.GD_Ref();
    ASSERT_GT(ref, 0);
    // This has to be fatal, because the pointer is used in the next lines and the payroll build
    // returns null here.
    ASSERT_NE(w.STK(), nullptr);
    EXPECT_EQ(w.STK()->YD_RefValue(), ref);
    EXPECT_EQ(w.STK()->BA(), 0);
    EXPECT_EQ(w.GL_Ref(), w.STK()->YD_RefValue());
    EXPECT_EQ(w.STK()->BA(), 1);

    ClsISL payroll(ClsISL::Build::Payroll);
    EXPECT_EQ(payroll.STK(), nullptr);
    // The assigned 7 is not what gets stored: the payroll build writes 400 as the source.
    payroll.setGD_Kaynak(7);
    payroll.setGD_Tarih(QDate(2024, 3, 1));
    const qint32 id = payroll.GD_Save(0, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(value("SELECT [Kaynak Modül] FROM ISL_Gider WHERE RowID = ?", {id}).toInt(), 400);
}

TEST_P(RowWriter, EveryKindReservesInItsOwnTable)
{
    for (int kind = 0; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        qx::DbStatus st;
        const qint32 a = MdlIsletme::puYeniRowId_lng(kind, ServiceDb::DbRef(), &st);
        ASSERT_GT(a, 0) << st.message.toStdString();
        // Two reservations of one kind in a row give consecutive numbers, although no row was
        // saved under the first.
        EXPECT_EQ(MdlIsletme::puYeniRowId_lng(kind), a + 1);
    }
    qx::DbStatus st;
    // Kind 7 is the first one past the valid range of 0 to 6 and gives 0 with an error status
    // instead of a number.
    EXPECT_EQ(MdlIsletme::puYeniRowId_lng(7, ServiceDb::DbRef(), &st), 0);
    EXPECT_FALSE(st.ok());
    // A path is opened for the reservation.
    EXPECT_GT(MdlIsletme::puYeniRowId_lng(1, ServiceDb::DbRef(mdlQuxorDB::puMukDir_str() + QStringLiteral("2023isl.wdb"))), 0);
}

TEST_P(RowWriter, ANewYearFileComesWithItsOpeningRowAndGroupOne)
{
    // The date is cast to a whole number so that the expected text has no decimals.
    EXPECT_EQ(rows("SELECT RowID, Tarih, [Açıklama] FROM ISL_Gider"),
              QStringLiteral("0|%1|Dönembaşı").arg(qint64(day(2024, 1, 1))));
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Grup").toInt(), 1);
    // Group 1 is what a row saved with group 0 or Null is given, so a new file must already hold
    // it, usable for income and expense.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ISL_Grup WHERE RowId = 1 AND [Grup Adı] = 'Genel' AND Gelir = True AND "
                    "Gider = True AND [Silinebilir] = False").toInt(),
              1);
}

TEST_P(RowWriter, ANewYearFileComesWithTheWithholdingRatesAndARepairAddsOnlyTheMissingOnes)
{
    const QString delivered = QStringLiteral("1|(Yok);2|2/10;3|3/10;4|4/10;5|5/10;6|7/10;7|9/10");
    EXPECT_EQ(rows("SELECT RowID, Oran FROM ISL_TevkOran ORDER BY RowID"), delivered);
    // The office removed one rate and changed another: a repair brings back
    // the two texts it lacks after the highest number and keeps the change.
    run("DELETE FROM ISL_TevkOran WHERE Oran = '4/10'");
    run("UPDATE ISL_TevkOran SET Oran = '8/10' WHERE Oran = '9/10'");
    // Rates are matched by their text and not by their number: row 7 still exists but now reads
    // 8/10, so 9/10 counts as missing and comes back as row 9.
    const QString repaired = QStringLiteral("1|(Yok);2|2/10;3|3/10;5|5/10;6|7/10;7|8/10;8|4/10;9|9/10");
    // The second pass finds all delivered texts present and must add nothing, or numbers 10 and up
    // would appear.
    for (int pass = 0; pass < 2; ++pass) {
        QString error;
        ASSERT_TRUE(DeliveredRows::fill(2, year(), mdlQuxorDB::puCn_ado(2), &error)) << error.toStdString();
        EXPECT_EQ(rows("SELECT RowID, Oran FROM ISL_TevkOran ORDER BY RowID"), repaired) << "pass " << pass;
    }
}

QUXOR_ENGINE_SUITE(RowWriter);

}  // namespace
