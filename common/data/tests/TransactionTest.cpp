// Nested transactions as savepoints: a table of begin/commit/rollback scripts
// with failing statements at each depth and the rows that must survive, and
// two connections writing one database.
#include "DataFixture.h"

#include "common/helpers/mdlTracing.h"

#include <cmath>
#include <vector>

using namespace datatest;
using namespace mdlDatabaseAdo;

class TransactionTest : public DataTest
{
};

struct TxScript
{
    const char *what;
    const char *script;    // B begin, U begin a unit sharing one savepoint, C commit (ok), c commit (refused),
                           // R rollback, In insert n,
                           // X failing statement, S failing statement through DBExecute, A commit all, L close,
                           // Wn insert n then commit (execThenCommit), Y a failing statement then commit (refused)
    const char *survivors;
};

TEST_P(TransactionTest, NestingScripts)
{
    const TxScript cases[] = {
        {"two levels committed", "B I1 B I2 C C", "1;2"},
        {"inner rollback keeps the outer work", "B I1 B I2 R I3 C", "1;3"},
        {"outer rollback takes the inner commit", "B I1 B I2 C R", ""},
        {"failure in the middle, both levels rolled back", "B I1 B I2 X R R", ""},
        {"failure inside: the inner commit is refused", "B I1 B I2 X c C", "1"},
        {"failure at the outer level: its commit is refused", "B I1 X I2 c", ""},
        {"third level failure stays inner", "B I1 B I2 B I3 X R C C", "1;2"},
        {"close with a failed level commits nothing", "B I1 B I2 X L", ""},
        {"close rolls open levels back", "B I1 B I2 L", ""},
        {"close after the inner commit still rolls back", "B I1 B I2 C L", ""},
        {"committed work survives a close", "B I1 C B I2 L", "1"},
        {"commit all", "B I1 B B I2 A", "1;2"},
        {"commit all after a failure", "B I1 B X I2 A", ""},
        {"swallowed errors do not spoil the level", "B I1 S I2 C", "1;2"},
        {"no transaction: each statement stands", "I1 X I2", "1;2"},
        {"unit committed inside a transaction", "B I1 U I2 C I3 C", "1;2;3"},
        {"unit failure: its commit is refused, the connection goes on", "U I1 X c I2", "2"},
        {"unit failure takes only the unit from the transaction around it", "B I1 U I2 X c I3 C", "1;3"},
        {"unit rolled back after a failure", "B I1 U I2 X R I3 C", "1;3"},
        {"swallowed errors do not spoil a unit", "U I1 S I2 C", "1;2"},
        {"a level inside a unit keeps its own statement savepoints", "U I1 B I2 X R I3 C", "1;3"},
        // On a server a unit's BEGIN waits for its first statement.
        {"a unit that runs nothing commits", "U C I1", "1"},
        {"a unit that runs nothing rolls back", "U R I1", "1"},
        {"a unit that runs nothing, all committed", "U A I1", "1"},
        {"a unit closed before its first statement", "U L", ""},
        {"a unit whose first statement fails keeps nothing", "U X c I1", "1"},
        {"a unit rolled back takes its first statement", "U I1 R I2", "2"},
        {"a level opened first inside a unit", "U B I1 C I2 C", "1;2"},
        {"a unit whose first statement is swallowed", "U S I1 C", "1"},
        {"a unit whose first statement is its last", "U W1 I2", "1;2"},
        {"the last write with the commit", "U I1 W2 I3", "1;2;3"},
        {"a failing last write leaves the unit to its rollback", "U I1 Y R I2", "2"},
        {"the last write of an ordinary transaction", "B I1 W2", "1;2"},
        {"the last write of a level inside a transaction", "B I1 B W2 C", "1;2"},
        {"the last write of a failed level commits nothing", "B I1 X W2", ""},
    };
    int n = 0;
    for (const TxScript &c : cases) {
        const QString name = QStringLiteral("tx%1.wdb").arg(++n);
        DbConnectionPtr cn = fresh(name);
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("N,LNG")));
        for (const QString &step : QString::fromUtf8(c.script).split(QLatin1Char(' '))) {
            DbStatus st;
            const QChar op = step[0];
            if (op == QLatin1Char('B'))
                EXPECT_TRUE(cn->begin(&st)) << c.what << ": " << st.message.toStdString();
            else if (op == QLatin1Char('U'))
                EXPECT_TRUE(cn->beginUnit(&st)) << c.what << ": " << st.message.toStdString();
            else if (op == QLatin1Char('C'))
                EXPECT_TRUE(cn->commit(&st)) << c.what << ": " << st.message.toStdString();
            else if (op == QLatin1Char('c')) {
                EXPECT_FALSE(cn->commit(&st)) << c.what;
                EXPECT_EQ(st.code, qx::DbTransaction) << c.what;
            } else if (op == QLatin1Char('R'))
                EXPECT_TRUE(cn->rollback(&st)) << c.what << ": " << st.message.toStdString();
            else if (op == QLatin1Char('I'))
                EXPECT_TRUE(cn->exec(QStringLiteral("INSERT INTO T (N) VALUES (%1)").arg(step.mid(1)), {}, &st))
                    << c.what << ": " << st.message.toStdString();
            else if (op == QLatin1Char('X'))
                EXPECT_FALSE(cn->exec(QStringLiteral("INSERT INTO Yok (N) VALUES (1)"), {}, &st)) << c.what;
            else if (op == QLatin1Char('S'))
                DBExecute(QStringLiteral("DROP TABLE Yok"), cn);
            else if (op == QLatin1Char('A'))
                (void)DBTransCommitAll(cn);  // the rows read after each case say what it did
            else if (op == QLatin1Char('L'))
                DBCNClose(cn);
            else if (op == QLatin1Char('W')) {
                const bool commits = !cn->levelFailed();
                EXPECT_EQ(cn->execThenCommit(QStringLiteral("INSERT INTO T (N) VALUES (%1)").arg(step.mid(1)), {}, &st), commits)
                    << c.what << ": " << st.message.toStdString();
            }
            else if (op == QLatin1Char('Y'))
                EXPECT_FALSE(cn->execThenCommit(QStringLiteral("INSERT INTO Yok (N) VALUES (1)"), {}, &st)) << c.what;
        }
        EXPECT_EQ(cn->depth(), 0) << c.what;
        DBCNClose(cn);
        DbConnectionPtr check = reopen(name);
        ASSERT_TRUE(check);
        EXPECT_EQ(rows(check, QStringLiteral("SELECT N FROM T ORDER BY N")), QString::fromUtf8(c.survivors)) << c.what;
        EXPECT_EQ(check->depth(), 0);
    }
}

TEST_P(TransactionTest, ClosingWithOpenLevelsRollsBackAndTracesIt)
{
    std::vector<mdlTracing::TraceLine> lines;
    mdlTracing::setTraceOverride(1);
    const mdlTracing::TraceSink before =
        mdlTracing::setTraceSink([&lines](const mdlTracing::TraceLine &l) { lines.push_back(l); });
    DbConnectionPtr cn = fresh(QStringLiteral("close.wdb"));
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("N,LNG")));
    ASSERT_TRUE(cn->begin());
    ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO T (N) VALUES (1)")));
    ASSERT_TRUE(cn->begin());
    ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO T (N) VALUES (2)")));
    cn->close();
    mdlTracing::setTraceSink(before);
    mdlTracing::setTraceOverride(-1);
    EXPECT_FALSE(cn->isOpen());
    EXPECT_EQ(cn->depth(), 0);
    bool traced = false;
    QStringList seen;
    for (const auto &l : lines) {
        seen << l.moduleName + QLatin1Char(' ') + l.text;
        traced = traced || (l.moduleName == QLatin1String("DbConnection") && l.text.contains(QStringLiteral("2 açık işlem")));
    }
    EXPECT_TRUE(traced) << "the rollback of a close is traced: " << seen.join(QLatin1Char('\n')).toStdString();
    DbConnectionPtr check = reopen(QStringLiteral("close.wdb"));
    ASSERT_TRUE(check);
    EXPECT_EQ(rows(check, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("0"));
}

TEST_P(TransactionTest, CallsOutOfOrderAreRefused)
{
    DbConnectionPtr cn = fresh();
    DbStatus st;
    EXPECT_FALSE(cn->commit(&st));
    EXPECT_EQ(st.code, qx::DbTransaction);
    EXPECT_FALSE(cn->rollback(&st));
    EXPECT_TRUE(cn->commitAll(&st));  // nothing open is nothing to do
}

TEST_P(TransactionTest, DbExecuteInItsOwnTransaction)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("N,LNG")));
    EXPECT_EQ(DBExecute(QStringLiteral("INSERT INTO T (N) VALUES (1)"), cn, true), nullptr);
    EXPECT_EQ(DBExecute(QStringLiteral("INSERT INTO T (Yok) VALUES (2)"), cn, true), nullptr);  // swallowed
    EXPECT_FALSE(DBLastError().isEmpty());
    RecordSetPtr rs = DBExecute(QStringLiteral("SELECT N FROM T"), cn);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(cn->depth(), 0);
    // a path works as the connection argument; the connection opened for it is closed again
    DBExecute(QStringLiteral("INSERT INTO T (N) VALUES (3)"), path(QStringLiteral("test.wdb")), true);
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT N FROM T ORDER BY N")), QStringLiteral("1;3"));
}

TEST_P(TransactionTest, TwoConnectionsWriteOneDatabase)
{
    qx::DbConnection::setBusyTimeoutMs(300);
    DbConnectionPtr a = fresh();
    ASSERT_TRUE(DBCreateTable(a, QStringLiteral("T"), QStringLiteral("N,LNG|Ad,TXT,10")));
    ASSERT_TRUE(a->exec(QStringLiteral("INSERT INTO T VALUES (1, 'ilk')")));
    DbConnectionPtr b = reopen();
    ASSERT_TRUE(b);

    ASSERT_TRUE(a->begin());
    ASSERT_TRUE(a->exec(QStringLiteral("UPDATE T SET Ad = 'a' WHERE N = 1")));
    DbStatus st;
    // the second writer waits its busy time, then gets a clear refusal
    EXPECT_FALSE(b->exec(QStringLiteral("UPDATE T SET Ad = 'b' WHERE N = 1"), {}, &st));
    EXPECT_EQ(st.code, qx::DbBusy) << st.message.toStdString();
    EXPECT_TRUE(st.message.contains(QStringLiteral("kilitli"))) << st.message.toStdString();
    ASSERT_TRUE(a->commit());
    // once the first commits, the second goes through and both see the result
    EXPECT_TRUE(b->exec(QStringLiteral("UPDATE T SET Ad = Ad & 'b' WHERE N = 1"), {}, &st)) << st.message.toStdString();
    EXPECT_EQ(rows(a, QStringLiteral("SELECT Ad FROM T")), QStringLiteral("ab"));
    // committed rows are visible to the other connection at once
    ASSERT_TRUE(b->begin());
    ASSERT_TRUE(b->exec(QStringLiteral("INSERT INTO T VALUES (2, 'iki')")));
    ASSERT_TRUE(b->commit());
    EXPECT_EQ(rows(a, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("2"));
}

// Rows given in one call go a few hundred a round trip on PostgreSQL; what
// stays must be what one statement a row leaves, across those batches too.
TEST_P(TransactionTest, ManyRowsStopAtTheFirstFailingRowAndKeepTheOnesBefore)
{
    struct Case
    {
        const char *what;
        bool transaction;
        int count;
        int duplicateAt;  // the row that repeats an existing key; -1 none
        int survivors;    // rows of T after the call (the first row of T is key 0)
    };
    const Case cases[] = {
        {"a few rows outside a transaction", false, 5, -1, 6},
        {"rows of three batches", true, 450, -1, 451},
        {"failure in the second batch", true, 450, 301, 302},
        {"failure on a batch's first row", true, 450, 200, 201},
        {"failure on the very first row", true, 10, 0, 1},
        {"failure on the last row", true, 10, 9, 10},
        {"failure outside a transaction", false, 10, 3, 4},
    };
    int n = 0;
    for (const Case &c : cases) {
        DbConnectionPtr cn = fresh(QStringLiteral("many%1.wdb").arg(++n));
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("N,LNG|S,TXT,50")));
        DbStatus st;
        ASSERT_TRUE(cn->exec(QStringLiteral("CREATE UNIQUE INDEX ix_t%1 ON [T] ([N])").arg(n), {}, &st)) << c.what << st.message.toStdString();
        ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO T (N, S) VALUES (0, 'ilk')"), {}, &st));
        QList<QVariantList> batch;
        for (int i = 0; i < c.count; ++i)
            batch.append({i == c.duplicateAt ? 0 : i + 1, QStringLiteral("satır %1 ğüşİ").arg(i + 1)});
        if (c.transaction)
            ASSERT_TRUE(cn->begin(&st));
        int failed = -2;
        // Swallowed, so that the level can still commit and show what stayed.
        EXPECT_EQ(cn->execMany(QStringLiteral("INSERT INTO T (N, S) VALUES (?, ?)"), batch, &st, &failed,
                               qx::ErrorPolicy::Swallow),
                  c.duplicateAt < 0)
            << c.what;
        EXPECT_EQ(failed, c.duplicateAt) << c.what;
        if (c.duplicateAt >= 0)
            EXPECT_FALSE(st.message.isEmpty()) << c.what;
        if (c.transaction) {
            // The transaction goes on after a failing row.
            EXPECT_TRUE(cn->exec(QStringLiteral("UPDATE T SET S = 'son' WHERE N = 0"), {}, &st)) << c.what;
            EXPECT_TRUE(cn->commit(&st)) << c.what << ": " << st.message.toStdString();
        }
        EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*), MAX(N) FROM T")),
                  QStringLiteral("%1|%2").arg(c.survivors).arg(c.survivors - 1))
            << c.what;
        EXPECT_EQ(rows(cn, QStringLiteral("SELECT S FROM T WHERE N = 2")),
                  c.survivors > 2 ? QStringLiteral("satır 2 ğüşİ") : QString())
            << c.what;
    }
}

TEST_P(TransactionTest, ManyRowsOfARefusedStatementFailTheLevelAndWriteNothing)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("N,LNG")));
    DbStatus st;
    ASSERT_TRUE(cn->begin(&st));
    int failed = -2;
    EXPECT_FALSE(cn->execMany(QStringLiteral("INSERT INTO T (Yok) VALUES (?)"), {{1}, {2}}, &st, &failed));
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(cn->levelFailed());
    EXPECT_FALSE(cn->commit(&st));
    EXPECT_EQ(cn->depth(), 0);
    // Rows whose number of values does not fit the statement are refused whole.
    ASSERT_TRUE(cn->begin(&st));
    EXPECT_FALSE(cn->execMany(QStringLiteral("INSERT INTO T (N) VALUES (?)"), {{1}, {2, 3}}, &st, &failed));
    EXPECT_TRUE(cn->rollback(&st));
    // An update of many rows, each with its own values.
    ASSERT_TRUE(cn->execMany(QStringLiteral("INSERT INTO T (N) VALUES (?)"), {{1}, {2}, {3}}, &st)) << st.message.toStdString();
    ASSERT_TRUE(cn->begin(&st));
    EXPECT_TRUE(cn->execMany(QStringLiteral("UPDATE T SET N = ? WHERE N = ?"), {{10, 1}, {30, 3}}, &st));
    EXPECT_TRUE(cn->commit(&st));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT N FROM T ORDER BY N")), QStringLiteral("2;10;30"));
}

// In a level that stands or falls whole the rows of a batch share one
// savepoint a round trip on PostgreSQL: a failing row is still named by its
// place, whichever round trip it is in, and the level's end leaves nothing.
TEST_P(TransactionTest, ManyRowsInAWholeUnitNameTheFailingRowAndLeaveNothingOnFailure)
{
    struct Case {
        const char *what;
        int count;
        int duplicateAt;  // -1 none
    };
    const Case cases[] = {
        {"rows of three round trips", 450, -1},
        {"failure in the second round trip", 450, 301},
        {"failure on a round trip's first row", 450, 200},
        {"failure on its last row", 450, 199},
        {"failure on the very first row", 10, 0},
    };
    int n = 0;
    for (const Case &c : cases) {
        DbConnectionPtr cn = fresh(QStringLiteral("unitmany%1.wdb").arg(++n));
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("N,LNG|S,TXT,50")));
        DbStatus st;
        ASSERT_TRUE(cn->exec(QStringLiteral("CREATE UNIQUE INDEX ix_u%1 ON [T] ([N])").arg(n), {}, &st)) << st.message.toStdString();
        QList<QVariantList> seed, batch;
        for (int i = 0; i < c.count; ++i) {
            seed.append({i + 1, QStringLiteral("eski")});
            // The duplicate takes the first row's new key (the first row the
            // second row's old one).
            batch.append({i == c.duplicateAt ? (i > 0 ? -1 : 2) : -(i + 1), QStringLiteral("yeni %1 ğ").arg(i + 1), i + 1});
        }
        ASSERT_TRUE(cn->insertRows(QStringLiteral("INSERT INTO T (N, S) VALUES (?, ?)"), seed, &st)) << st.message.toStdString();
        ASSERT_TRUE(cn->beginUnit(&st));
        int failed = -2;
        EXPECT_EQ(cn->execMany(QStringLiteral("UPDATE T SET N = ?, S = ? WHERE N = ?"), batch, &st, &failed), c.duplicateAt < 0)
            << c.what;
        EXPECT_EQ(failed, c.duplicateAt) << c.what;
        EXPECT_EQ(cn->levelFailed(), c.duplicateAt >= 0) << c.what;
        EXPECT_EQ(cn->commit(&st), c.duplicateAt < 0) << c.what << ": " << st.message.toStdString();
        EXPECT_EQ(cn->depth(), 0) << c.what;
        EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM T WHERE N < 0")),
                  QString::number(c.duplicateAt < 0 ? c.count : 0))
            << c.what;
        EXPECT_EQ(rows(cn, QStringLiteral("SELECT S FROM T WHERE N = -2 OR N = 2")),
                  c.duplicateAt < 0 ? QStringLiteral("yeni 2 ğ") : QStringLiteral("eski"))
            << c.what;
    }
}

// Rows written together reach the table as the values were given (texts
// with the characters COPY's text form escapes, nulls, flags, dates and
// doubles), or none of them do: a failing row takes the others along and
// fails the level, as a failing statement does.
TEST_P(TransactionTest, RowsWrittenTogetherArriveAsGivenOrNotAtAll)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("N,LNG|S,TXT,50|D,DBL|F,BOOLEAN|G,DATE")));
    DbStatus st;
    ASSERT_TRUE(cn->exec(QStringLiteral("CREATE UNIQUE INDEX ix_t_n ON [T] ([N])"), {}, &st)) << st.message.toStdString();
    const QString ekle = QStringLiteral("INSERT INTO T ( N, S, D, F, G ) VALUES ( ?, ?, ?, ?, ? )");
    const QString tum = QStringLiteral("SELECT N, S, D, F, G FROM T ORDER BY N");
    const QList<QVariantList> satirlar = {
        {1, QStringLiteral("sekme\tsatır\nbaş\rters\\eğik \\N"), 0.1, true, QDate(2024, 1, 31)},
        {2, QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<double>()), false, QVariant()},
        {3, QStringLiteral(""), std::nan(""), QVariant(QMetaType::fromType<bool>()), QDate(1900, 1, 1)},
        {4, QStringLiteral("İĞÜŞÖÇ ığüşöç 'tırnak' \"çift\""), -1e-300, true, QDate(2099, 12, 31)},
        {5, QStringLiteral("5"), 123456789.125, false, QDate(2024, 2, 29)},
    };
    const QString beklenen = QStringLiteral(
        "1|sekme\tsatır\nbaş\rters\\eğik \\N|0.1|-1|%1;2|∅|∅|0|∅;3||∅|0|%2;4|İĞÜŞÖÇ ığüşöç 'tırnak' \"çift\"|-1e-300|-1|%3;"
        "5|5|123456789.125|0|%4")
                                 .arg(qx::dayNumber(QDate(2024, 1, 31)))
                                 .arg(qx::dayNumber(QDate(1900, 1, 1)))
                                 .arg(qx::dayNumber(QDate(2099, 12, 31)))
                                 .arg(qx::dayNumber(QDate(2024, 2, 29)));

    // Outside a transaction and inside one.
    ASSERT_TRUE(cn->insertRows(ekle, satirlar.mid(0, 2), &st)) << st.message.toStdString();
    ASSERT_TRUE(cn->begin(&st));
    ASSERT_TRUE(cn->insertRows(ekle, satirlar.mid(2), &st)) << st.message.toStdString();
    ASSERT_TRUE(cn->commit(&st));
    EXPECT_EQ(rows(cn, tum), beklenen);

    // A repeated key in the last of many rows, then a row of the wrong size:
    // nothing of either is written.
    QList<QVariantList> tekrar;
    for (int i = 0; i < 300; ++i)
        tekrar.append({10 + i, QStringLiteral("yeni"), 1.0, false, QVariant()});
    tekrar.append({1, QStringLiteral("tekrar"), 1.0, false, QVariant()});
    const QList<QVariantList> kisa = {{20, QStringLiteral("yeni"), 1.0, false, QVariant()}, {21, QStringLiteral("kısa")}};
    for (const QList<QVariantList> *hatali : {static_cast<const QList<QVariantList> *>(&tekrar), &kisa}) {
        ASSERT_TRUE(cn->begin(&st));
        EXPECT_FALSE(cn->insertRows(ekle, *hatali, &st));
        EXPECT_FALSE(st.message.isEmpty());
        EXPECT_TRUE(cn->levelFailed());
        EXPECT_FALSE(cn->commit(&st));
        EXPECT_EQ(cn->depth(), 0);
    }
    EXPECT_FALSE(cn->insertRows(ekle, tekrar, &st)) << "outside a transaction too";
    EXPECT_EQ(rows(cn, tum), beklenen);
}

QUXOR_ENGINE_SUITE(TransactionTest);
