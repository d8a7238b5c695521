#pragma once
// The one engine fixture for every data-layer test, without a data root:
// "Sqlite" (files in a fresh folder) and "Pg" (schemas of a database of this
// test process on the throwaway PostgreSQL server).

#include "common/data/DbConnection.h"
#include "common/data/RecordSet.h"
#include "common/data/mdlDatabaseAdo.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QStringList>

#include <cmath>

namespace datatest {

using qx::DbConnectionPtr;
using qx::DbEngine;
using qx::DbStatus;
using qx::RecordSet;
using qx::RecordSetPtr;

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

class DataTest : public quxor::testing::EngineTest
{
protected:
    DataRoot dataRoot() const override { return DataRoot::None; }
    void SetUp() override
    {
        engine_ = GetParam();
        EngineTest::SetUp();
    }
    void TearDown() override
    {
        for (auto &cn : opened_)
            if (cn)
                cn->close();
        EngineTest::TearDown();
    }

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

}  // namespace datatest
