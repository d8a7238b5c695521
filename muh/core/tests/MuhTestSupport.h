#pragma once
// A data root on one engine (SQLite or the throwaway PostgreSQL server) with
// the common files built from the master data and the general-ledger
// taxpayer ABC 2024 chosen: its year file repaired to the master schema, a
// firm row for the whole year and a small chart of accounts.

#include "common/data/DbConnection.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "testing/TempDirTest.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <gtest/gtest.h>

#include <ostream>

#include "testing/PrintQt.h"

// A file of `bytes` zero bytes that takes neither disk nor memory (sparse).
inline bool makeSparseFile(const QString &path, qint64 bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.resize(bytes);
}

// Peak resident memory since the last reset, in bytes (0 when unknown).
inline qint64 peakResidentSinceReset(bool reset)
{
    if (reset) {
        QFile c(QStringLiteral("/proc/self/clear_refs"));
        if (c.open(QIODevice::WriteOnly))
            c.write("5");
    }
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}


class MuhDbTest : public quxor::testing::TempDirTest, public ::testing::WithParamInterface<qx::DbEngine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString root() const { return path(QStringLiteral("root")) + QLatin1Char('/'); }
    qx::DbConnectionPtr year() const { return year_; }
    QString yearPath() const { return yearPath_; }
    bool pg() const { return GetParam() == qx::DbEngine::Postgres; }

    void run(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {});
    void run(const QString &sql, const QVariantList &params = {}) { run(year_, sql, params); }
    QVariant value(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {});
    QVariant value(const QString &sql, const QVariantList &params = {}) { return value(year_, sql, params); }
    qint64 count(const QString &sql, const QVariantList &params = {}) { return value(sql, params).toLongLong(); }
    // "a|b;c|d": the rows of a statement, fields by "|", rows by ";".
    QString rows(const QString &sql, const QVariantList &params = {}) { return rows(year_, sql, params); }
    QString rows(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {});

    // Creates a table from "Name TYPE, Other TYPE(n)" (layer types).
    void table(const qx::DbConnectionPtr &cn, const QString &name, const QString &columns);
    void account(const QString &code, const QString &name, bool detail, bool stock = false);
    // Groups whose codes share a prefix by text but not by level: 102.1
    // (with 102.1.01) beside 102.10 (with 102.10.01), under 102.
    void bankAccounts();
    // A voucher written directly: header and lines (code, side, amount).
    struct Line {
        QString code;
        int ba;
        double amount;
    };
    void voucher(qint64 id, const QDate &date, int type, const QList<Line> &lines, bool active = true,
                 qint64 journalNo = 0, int source = 1);

    // A trigger that refuses every insert into `table` whose new row meets
    // `when` (engine SQL over NEW."Column", the same on both engines), as a
    // failing disk or server would; dropped by dropRefusal.
    void refuseInsert(const qx::DbConnectionPtr &cn, const QString &table, const QString &when);
    void dropRefusal(const qx::DbConnectionPtr &cn, const QString &table);

    static double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

private:
    qx::DbConnectionPtr year_;
    QString yearPath_;
};

std::string muhEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info);

#define MUH_ENGINES(suite)                                                                                       \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(qx::DbEngine::Sqlite, qx::DbEngine::Postgres), \
                             muhEngineName)
