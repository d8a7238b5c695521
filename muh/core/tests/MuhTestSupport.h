#pragma once
// The general-ledger taxpayer ABC 2024 on the one engine fixture: its year
// file repaired to the master schema, a firm row for the whole year and a
// small chart of accounts.

#include "common/data/DbConnection.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <gtest/gtest.h>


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


// The one engine fixture with ABC 2024 chosen (single-user mode), a firm row
// for the whole year and a small chart; the ledger's handlers put back.
class MuhDbTest : public quxor::testing::EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    void resetModuleState() override;

    qx::DbConnectionPtr year() const { return year_; }
    QString yearPath() const { return yearPath_; }

    using EngineTest::rows;
    using EngineTest::run;
    using EngineTest::value;
    void run(const QString &sql, const QVariantList &params = {}) { run(year_, sql, params); }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return value(year_, sql, params); }
    qint64 count(const QString &sql, const QVariantList &params = {}) { return value(sql, params).toLongLong(); }
    // "a|b;c|d": the rows of a statement, fields by "|", rows by ";".
    QString rows(const QString &sql, const QVariantList &params = {}) { return rows(year_, sql, params); }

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
