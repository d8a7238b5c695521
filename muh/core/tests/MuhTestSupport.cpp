/*
 * Builds the small ledger that the tests start from and gives them short ways to fill it or make
 * it fail. SetUp opens the year file, then writes the firm row and the chart through run() and
 * account(), which work on the shared year_ connection, so year_ must be open before any of them
 * is called. voucher() writes straight into the journal tables and computes the header totals from
 * the lines it is given. refuseInsert() and dropRefusal() form a pair around the step that should
 * fail, on whichever connection the test passes in.
 */
#include "MuhTestSupport.h"

#include "testing/fixtures/TestTables.h"

#include "common/data/DbSchema.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_Seams.h"

#include <QtCore/QDir>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

void MuhDbTest::resetModuleState()
{
    year_.reset();
    // Empty handlers replace whatever a test installed. They are module-wide, so one that captured
    // a test's local variables would otherwise outlive them.
    MdlMuhasebe::setAccountPickHandler({});
    MdlMuhasebe::setAccountCardHandler({});
    MdlMuhasebe::setAccountDetailHandler({});
    MdlMuhasebe::setChartRepairHandler({});
    MdlMuhasebe::resetLegalHesapList();
}

void MuhDbTest::SetUp()
{
    EngineTest::SetUp();
    // An ASSERT or skip in the base class returns only from the base SetUp, so its outcome is
    // checked before going on.
    if (HasFatalFailure() || IsSkipped())
        return;
    // The working mode is chosen before the first connection of the ledger is asked for.
    MdlQuxorGenel::puCalismaModuAta(1);
    year_ = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(year_);
    // Kept apart from the connection so that yearPath() still answers after year_ has been
    // released.
    yearPath_ = year_->path();
    run(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) VALUES ( 'ABC', ?, ?, 1 )"),
        {day(2024, 1, 1), day(2024, 12, 31)});
    // The third value tells a detail account from a group: 100 and 320 are groups, and 100.01,
    // 320.01 and 320.02 are the accounts below them.
    for (const auto &a : {std::make_tuple("100", "KASA", false), std::make_tuple("100.01", "TL KASASI", true),
                          std::make_tuple("120", "ALICILAR", true), std::make_tuple("153", "TİCARİ MALLAR", true),
                          std::make_tuple("320", "SATICILAR", false), std::make_tuple("320.01", "SATICI A", true),
                          std::make_tuple("320.02", "SATICI B", true), std::make_tuple("600", "YURT İÇİ SATIŞLAR", true)})
        account(QString::fromUtf8(std::get<0>(a)), QString::fromUtf8(std::get<1>(a)), std::get<2>(a));
}

void MuhDbTest::TearDown()
{
    // The fixture's own handle is dropped before the base class takes down what lies under it.
    year_.reset();
    EngineTest::TearDown();
}

void MuhDbTest::refuseInsert(const qx::DbConnectionPtr &cn, const QString &table, const QString &when)
{
    // A fatal assertion ends only this helper. A caller that depends on the trigger has to check
    // HasFatalFailure() itself.
    ASSERT_TRUE(cn);
    qx::DbStatus st;
    if (pg()) {
        // PostgreSQL triggers call a function, which has to exist first. dropRefusal() leaves it
        // in place, so OR REPLACE lets a later call define it again.
        ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE OR REPLACE FUNCTION qx_refused() RETURNS trigger LANGUAGE plpgsql AS "
                                                  "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$"),
                                   {}, &st))
            << st.message.toStdString();
        ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE TRIGGER qx_refused BEFORE INSERT ON \"%1\" FOR EACH ROW WHEN ( %2 ) "
                                                  "EXECUTE FUNCTION qx_refused()")
                                       .arg(table, when),
                                   {}, &st))
            << st.message.toStdString();
    } else {
        // SQLite takes the body inline. ABORT undoes the failing statement but keeps an open
        // transaction usable, while the PostgreSQL exception leaves its transaction failed until a
        // rollback. The fixed trigger name allows one refused table at a time in a SQLite
        // database.
        ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE TRIGGER qx_refused BEFORE INSERT ON \"%1\" WHEN %2 BEGIN "
                                                  "SELECT RAISE(ABORT, 'refused by the test'); END")
                                       .arg(table, when),
                                   {}, &st))
            << st.message.toStdString();
    }
}

void MuhDbTest::dropRefusal(const qx::DbConnectionPtr &cn, const QString &table)
{
    qx::DbStatus st;
    // PostgreSQL requires the table in DROP TRIGGER, and SQLite does not accept it there.
    ASSERT_TRUE(cn->execEngine(QStringLiteral("DROP TRIGGER qx_refused") + (pg() ? QStringLiteral(" ON \"%1\"").arg(table) : QString()),
                               {}, &st))
        << st.message.toStdString();
}

void MuhDbTest::account(const QString &code, const QString &name, bool detail, bool stock)
{
    // Flags are written as -1 for true and 0 for false.
    run(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap], [Stok Girişi] ) "
                       "VALUES ( ?, ?, ?, ? )"),
        {code, name, detail ? -1 : 0, stock ? -1 : 0});
}

void MuhDbTest::bankAccounts()
{
    account(QStringLiteral("102"), QStringLiteral("BANKALAR"), false);
    account(QStringLiteral("102.1"), QStringLiteral("BANKA 1"), false);
    account(QStringLiteral("102.1.01"), QStringLiteral("BANKA 1 TL"), true);
    account(QStringLiteral("102.10"), QStringLiteral("BANKA 10"), false);
    account(QStringLiteral("102.10.01"), QStringLiteral("BANKA 10 TL"), true);
}

void MuhDbTest::voucher(qint64 id, const QDate &date, int type, const QList<Line> &lines, bool active,
                        qint64 journalNo, int source)
{
    double b = 0, a = 0;
    // Side 0 adds to the debit total b and any other value to the credit total a. The two are not
    // compared, so a test can write an unbalanced voucher.
    for (const Line &l : lines)
        (l.ba == 0 ? b : a) += l.amount;
    // Rounding removes binary residue: 0.1+0.2 adds up to 0.30000000000000004 and is stored as
    // 0.3.
    b = mdlMainLibrary::gf_dbl_round(b, 2);
    a = mdlMainLibrary::gf_dbl_round(a, 2);
    run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Referans No], [Yevmiye No], Tarih, [Borç], [Alacak], "
                       "[Fiş Tipi], [Kaynak Program] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
        {id, active ? -1 : 0, id, journalNo, qx::dayNumber(date), b, a, type, source});
    // Static, so line ids keep rising from 900001 over all vouchers and tests of the process and
    // do not repeat. Voucher ids are the caller's to keep unique.
    static qint64 lineId = 900000;
    for (const Line &l : lines)
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
            {++lineId, id, l.code, l.ba, l.amount});
}
