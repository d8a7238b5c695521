#pragma once
// One fixture for every data-layer test, run on both engines: "Sqlite"
// (files in a fresh folder) and "Pg" (schemas of a database of this test
// process on the throwaway PostgreSQL server).

#include "common/data/DbConnection.h"
#include "common/data/RecordSet.h"
#include "common/data/mdlDatabaseAdo.h"
#include "testing/TempDirTest.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QStringList>

#include <cmath>

// Readable failure messages for texts.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace datatest {

using qx::DbConnectionPtr;
using qx::DbEngine;
using qx::DbStatus;
using qx::RecordSet;
using qx::RecordSetPtr;

inline std::string engineName(const ::testing::TestParamInfo<DbEngine> &info)
{
    return info.param == DbEngine::Sqlite ? "Sqlite" : "Pg";
}

// Values as compact text: integral numbers without a fraction, Null as "∅".
inline QString cellText(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("<empty>");
    if (v.isNull())
        return QStringLiteral("∅");
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QString) {
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

class DataTest : public quxor::testing::TempDirTest, public ::testing::WithParamInterface<DbEngine>
{
protected:
    void SetUp() override
    {
        quxor::testing::TempDirTest::SetUp();
        engine_ = GetParam();
        qx::DbConnection::setDataRoot(QString());
        qx::DbConnection::setBusyTimeoutMs(5000);
        if (engine_ == DbEngine::Postgres) {
            // Its own database: a test process drops each test's at its end.
            QUXOR_USE_PG_DATABASE(QStringLiteral("qxdata"));
            mdlDatabaseAdo::DBTurSet(1);
        } else {
            mdlDatabaseAdo::DBTurSet(0);
        }
    }
    void TearDown() override
    {
        for (auto &cn : opened_)
            if (cn)
                cn->close();
        mdlDatabaseAdo::DBTurSet(0);
    }

    bool pg() const { return engine_ == DbEngine::Postgres; }

    // A new empty database at a name inside the test folder, opened.
    DbConnectionPtr fresh(const QString &name = QStringLiteral("test.wdb"))
    {
        const QString p = path(name);
        if (mdlDatabaseAdo::DBCreate(p).isEmpty()) {
            ADD_FAILURE() << "DBCreate failed: " << mdlDatabaseAdo::DBLastError().toStdString();
            return nullptr;
        }
        DbConnectionPtr cn = mdlDatabaseAdo::DBCNOpen(p);
        if (!cn)
            ADD_FAILURE() << "DBCNOpen failed: " << mdlDatabaseAdo::DBLastError().toStdString();
        opened_.push_back(cn);
        return cn;
    }
    DbConnectionPtr reopen(const QString &name = QStringLiteral("test.wdb"))
    {
        DbConnectionPtr cn = mdlDatabaseAdo::DBCNOpen(path(name));
        opened_.push_back(cn);
        return cn;
    }

    // Rows of a query as "a|b;c|d".
    static QString rows(const DbConnectionPtr &cn, const QString &sql, DbStatus *status = nullptr)
    {
        DbStatus st;
        RecordSetPtr rs = RecordSet::open(cn, sql, RecordSet::Mode::ReadOnly, &st);
        if (status)
            *status = st;
        if (!rs)
            return QStringLiteral("<error: ") + st.message + QLatin1Char('>');
        QStringList out;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i)
                cells << cellText(rs->value(i));
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

    static void run(const DbConnectionPtr &cn, const QString &sql)
    {
        DbStatus st;
        ASSERT_TRUE(cn->exec(sql, {}, &st)) << sql.toStdString() << " -> " << st.message.toStdString();
    }

    DbEngine engine_ = DbEngine::Sqlite;
    std::vector<DbConnectionPtr> opened_;
};

#define QX_DATA_INSTANTIATE(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Sqlite, Suite, ::testing::Values(qx::DbEngine::Sqlite), datatest::engineName); \
    INSTANTIATE_TEST_SUITE_P(Pg, Suite, ::testing::Values(qx::DbEngine::Postgres), datatest::engineName)

}  // namespace datatest
