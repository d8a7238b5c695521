#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Locks.h"
#include "ServicesDbSupport.h"

using namespace MdlQuxorGenel;

namespace {

class RecordLocks : public ServicesDbTest
{
protected:
    qint64 lockRows() { return count(mdlQuxorDB::puCn_ado(5), QStringLiteral("SELECT COUNT(*) FROM PRM_Lock")); }
    void as(const char *user) { APP_UserNameAta(QString::fromUtf8(user)); }
};

TEST_P(RecordLocks, SecondUserIsRefusedWithTheHoldersName)
{
    as("Ali");
    bool ok = false;
    EXPECT_EQ(LockCheck(42, &ok), QString());
    EXPECT_TRUE(ok);
    EXPECT_EQ(LockSave(42, &ok), QString()) << "taken";
    EXPECT_TRUE(ok);
    EXPECT_EQ(LockCheck(42), QStringLiteral("Ali")) << "the holder may be the asking user";

    as("Veli");
    EXPECT_EQ(LockCheck(42), QStringLiteral("Ali"));
    EXPECT_EQ(LockSave(42, &ok), QStringLiteral("Ali")) << "refused, with the holder";
    EXPECT_EQ(lockRows(), 1) << "never two rows for one voucher";
    LockDelete(42);
    EXPECT_EQ(LockCheck(42), QStringLiteral("Ali")) << "only the holder releases by identifier";

    // Another year file of the same taxpayer is another voucher.
    choose(3, QStringLiteral("ABC"), 2025);
    EXPECT_EQ(LockSave(42), QString());
    choose(3, QStringLiteral("ABC"), 2024);

    as("Ali");
    LockDelete(42);
    EXPECT_EQ(LockCheck(42), QString());
    EXPECT_EQ(lockRows(), 1);
}

TEST_P(RecordLocks, TheLockRowIsUniqueEvenForDirectWriters)
{
    as("Ali");
    ASSERT_EQ(LockSave(7), QString());
    QString err;
    EXPECT_FALSE(ServiceDb::exec(mdlQuxorDB::puCn_ado(5),
                                 QStringLiteral("INSERT INTO PRM_Lock ( [MukDir], [MukDos], [Table], [User], [Ref] ) "
                                                "VALUES ( ?, ?, 'MUH_YevmiyeAna', 'Veli', 7 )"),
                                 {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str()}, &err));
    EXPECT_EQ(LockCheck(7), QStringLiteral("Ali"));
}

TEST_P(RecordLocks, ReleaseByValueKind)
{
    struct Holder {
        const char *user;
        qint32 ref;
    } holders[] = {{"Ali", 1}, {"Ali", 2}, {"O'Brien", 3}, {"Veli", 4}};
    for (const Holder &h : holders) {
        as(h.user);
        ASSERT_EQ(LockSave(h.ref), QString());
    }
    EXPECT_EQ(LockCheck(3), QStringLiteral("O'Brien")) << "an apostrophe is stored unchanged";
    as("Ali");
    LockDelete(0);
    EXPECT_EQ(lockRows(), 4) << "the integer 0 removes nothing";
    LockDelete(qint64(1));
    LockDelete(1.0);
    EXPECT_EQ(lockRows(), 4) << "other kinds remove nothing";
    LockDelete(qint16(1));
    EXPECT_EQ(lockRows(), 3);
    LockDelete(QStringLiteral("O'Brien"));
    EXPECT_EQ(LockCheck(3), QString());
    EXPECT_EQ(lockRows(), 2);
    LockDelete();
    EXPECT_EQ(lockRows(), 0) << "no value clears the table";
}

TEST_P(RecordLocks, SingleUserModeNeitherTakesNorSees)
{
    as("Ali");
    ASSERT_EQ(LockSave(5), QString());
    puCalismaModuAta(1);
    as("Veli");
    EXPECT_EQ(LockCheck(5), QString()) << "rows exist, yet the test finds the voucher free";
    EXPECT_EQ(LockSave(6), QString());
    puCalismaModuAta(0);
    EXPECT_EQ(LockCheck(6), QString()) << "single-user mode wrote nothing";
    EXPECT_EQ(LockSave(0), QString());
    EXPECT_EQ(lockRows(), 1) << "a new voucher takes no lock";
}

SERVICES_ENGINES(RecordLocks);

}  // namespace
