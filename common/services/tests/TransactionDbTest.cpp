// The services' unit of work: a BEGIN that fails is a failure the caller
// sees, with the data layer's reason, and nothing is committed under it.
#include "ServicesDbSupport.h"

#include "common/data/DbConnection.h"
#include "common/services/ServiceDb.h"

namespace {

class TransactionGuard : public ServicesDbTest
{
};

TEST_P(TransactionGuard, ABeginThatFailsIsAFailureWithTheReasonAndCommitsNothing)
{
    // A short wait for the file's lock, for connections opened from here on.
    struct Wait {
        const int was = qx::DbConnection::busyTimeoutMs();
        Wait() { qx::DbConnection::setBusyTimeoutMs(50); }
        ~Wait() { qx::DbConnection::setBusyTimeoutMs(was); }
    } wait;
    ServiceDb::Connection cn = scratchDb(QStringLiteral("unit.wdb"));
    ASSERT_TRUE(cn);
    table(cn, "T", "A LNG");
    {
        ServiceDb::Transaction unit(cn);
        ASSERT_TRUE(unit.isActive());
        EXPECT_TRUE(unit.error().isEmpty());
        run(cn, "INSERT INTO T ( A ) VALUES ( 1 )");
        EXPECT_TRUE(unit.commit());
    }
    if (GetParam() == qx::DbEngine::Sqlite) {
        // Another connection holds the file's write lock: BEGIN cannot take it.
        qx::DbConnectionPtr other = qx::DbConnection::open(root() + QStringLiteral("unit.wdb"), qx::DbEngine::Sqlite);
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->begin());
        {
            ServiceDb::Transaction unit(cn);
            EXPECT_FALSE(unit.isActive());
            EXPECT_FALSE(unit.error().isEmpty());
            EXPECT_FALSE(unit.commit());
        }
        EXPECT_TRUE(other->rollback());
        other->close();
    }
    cn->close();
    ServiceDb::Transaction closed(cn);
    EXPECT_FALSE(closed.isActive());
    EXPECT_FALSE(closed.error().isEmpty());
    EXPECT_FALSE(closed.commit());
    ServiceDb::Transaction none(nullptr);
    EXPECT_FALSE(none.isActive());
    EXPECT_FALSE(none.error().isEmpty());
}

QUXOR_ENGINE_SUITE(TransactionGuard);

}  // namespace
