// The services' statements are kept prepared by their connection: a text run
// again with other values, a failing one, a schema change and a new session
// give what a statement prepared afresh gives.
#include "ServicesDbSupport.h"

#include "common/data/DbConnection.h"
#include "common/data/DbStatements.h"
#include "common/services/ServiceDb.h"

#include "testing/PrintQt.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

namespace {

// Runs a text through ServiceDb, where its statement is kept, and through fresh(), then compares
// both with expectSame(). The tests repeat a text on purpose, because only the second run can show
// a stale statement.
class ServiceDbKept : public ServicesDbTest
{
protected:
    // Guards the step that needs a server process to end.
    bool pg() const { return GetParam() == qx::DbEngine::Postgres; }

    // Creates kept.wdb with table T and three rows. The connection is null when creation failed,
    // so callers assert it first. Tests reach the same database from a second connection through
    // the same name under root().
    ServiceDb::Connection filled()
    {
        ServiceDb::Connection cn = scratchDb(QStringLiteral("kept.wdb"));
        if (!cn)
            return cn;
        table(cn, "T", "N LNG, Ad TXT(20), Tutar DBL, Tarih DATE, Evet BIT, Para CUR");
        const QString ins = QStringLiteral("INSERT INTO T ( N, Ad, Tutar, Tarih, Evet, Para ) VALUES ( ?, ?, ?, ?, ?, ? )");
        // The rows cover non-ASCII text, a leap day, a negative amount and, in the third, NULL in
        // four of the six columns.
        const QList<QVariantList> rows = {
            {1, QStringLiteral("Çağrı"), 1.5, svctest::day(2024, 1, 31), true, 10.25},
            {2, QStringLiteral("İnci"), -0.1, svctest::day(2024, 2, 29), false, 0},
            {3, QVariant(), QVariant(), QVariant(), false, QVariant()},
        };
        for (const QVariantList &r : rows) {
            QString error;
            // Starts at -1 so that a count left unset cannot pass for a real one.
            int affected = -1;
            EXPECT_TRUE(ServiceDb::exec(cn, ins, r, &error, &affected)) << error.toStdString();
            EXPECT_EQ(affected, 1);
        }
        return cn;
    }

    // The rows of a statement prepared afresh through the driver, as the
    // services read them before they were kept.
    static ServiceDb::Rows fresh(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params)
    {
        ServiceDb::Rows r;
        QSqlQuery q(cn->database());
        qx::DbStatus st;
        // On failure only the message is handed back; ok is set at the very end, after the rows
        // have been read.
        if (!cn->exec(sql, params, &st, qx::ErrorPolicy::Report, &q)) {
            r.error = st.message;
            return r;
        }
        // Names come from the record, not from a row, so an empty result still has its columns to
        // compare.
        for (int i = 0; i < q.record().count(); ++i)
            r.columns << q.record().fieldName(i);
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            r.rows << row;
        }
        r.ok = true;
        return r;
    }

    // The size checks are ASSERTs because the loops index both sides. A failed one returns from
    // this helper only; the calling test goes on.
    static void expectSame(const ServiceDb::Rows &kept, const ServiceDb::Rows &was)
    {
        EXPECT_EQ(kept.ok, was.ok);
        EXPECT_EQ(kept.error, was.error);
        EXPECT_EQ(kept.columns, was.columns);
        ASSERT_EQ(kept.rows.size(), was.rows.size());
        for (qsizetype i = 0; i < kept.rows.size(); ++i) {
            ASSERT_EQ(kept.rows[i].size(), was.rows[i].size()) << "row " << i;
            for (qsizetype c = 0; c < kept.rows[i].size(); ++c) {
                const QVariant &a = kept.rows[i][c], &b = was.rows[i][c];
                // Types are compared on their own because QVariant equality converts between
                // numbers: an integer 1 equals a double 1.0.
                EXPECT_EQ(a.typeId(), b.typeId()) << "row " << i << " column " << kept.columns.value(c).toStdString();
                EXPECT_EQ(a.isNull(), b.isNull()) << "row " << i << " column " << c;
                EXPECT_EQ(a, b) << "row " << i << " column " << c;
            }
        }
    }
};

TEST_P(ServiceDbKept, ATextRunAgainWithOtherValuesGivesWhatAFreshStatementGives)
{
    ServiceDb::Connection cn = filled();
    ASSERT_TRUE(cn);
    const QString sql = QStringLiteral("SELECT N, Ad, Tutar, Tarih, Evet, Para FROM T WHERE N >= ? ORDER BY N");
    // The row counts go 3, 1, 0, 2, 0, so a value left over from the run before would show. A NULL
    // parameter matches nothing, since a comparison with NULL is never true.
    struct Case {
        QVariantList params;
        int rows;
    } cases[] = {{{1}, 3}, {{3}, 1}, {{9}, 0}, {{2}, 2}, {{QVariant()}, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.params.value(0).toString().toStdString());
        const ServiceDb::Rows kept = ServiceDb::query(cn, sql, c.params);
        ASSERT_TRUE(kept.ok) << kept.error.toStdString();
        EXPECT_EQ(kept.rows.size(), c.rows);
        expectSame(kept, fresh(cn, sql, c.params));
    }
    // A write kept the same way counts its rows each time.
    const QString upd = QStringLiteral("UPDATE T SET Tutar = ? WHERE N <= ?");
    // Limit 3 changes all three rows to 7.0 and limit 0 changes none, so the sum below is 3 x 7 =
    // 21.
    for (const auto &[upTo, changed] : {std::pair{1, 1}, {3, 3}, {0, 0}}) {
        QString error;
        int affected = -1;
        ASSERT_TRUE(ServiceDb::exec(cn, upd, {7.0, upTo}, &error, &affected)) << error.toStdString();
        EXPECT_EQ(affected, changed) << upTo;
    }
    bool ok = false;
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT SUM(Tutar) FROM T"), {}, 1, 0, &ok).toDouble(), 21.0);
    // Fewer values than markers are refused, not filled with the last run's.
    const QString two = QStringLiteral("SELECT COUNT(*) FROM T WHERE N >= ? AND N <= ?");
    // This run binds both markers. Had the next one, with a single value, reused the old upper
    // limit 2, it would have succeeded instead of failing.
    EXPECT_EQ(ServiceDb::value(cn, two, {1, 2}).toInt(), 2);
    const ServiceDb::Rows one = ServiceDb::query(cn, two, {1});
    EXPECT_FALSE(one.ok);
    EXPECT_FALSE(one.error.isEmpty());
    EXPECT_EQ(ServiceDb::value(cn, two, {2, 3}).toInt(), 2);
}

// The engine's message without its context lines (the server quotes the
// text it was sent, which the driver's PREPARE wrapped).
QString gist(const QString &error)
{
    // Keeps the first line and the part from the last opening bracket on: "a\nb (c)" becomes
    // "a|(c)".
    return error.section(QLatin1Char('\n'), 0, 0) + u'|' + error.mid(error.lastIndexOf(QLatin1Char('(')));
}

TEST_P(ServiceDbKept, AFailedStatementFailsAsBeforeAndFailsItsUnit)
{
    ServiceDb::Connection cn = filled();
    ASSERT_TRUE(cn);
    // The index makes a repeated N fail; filled() has already taken 1, 2 and 3.
    run(cn, "CREATE UNIQUE INDEX [T_N] ON [T] ( [N] )");
    const QString ins = QStringLiteral("INSERT INTO T ( N, Ad, Evet ) VALUES ( ?, ?, 0 )");
    const QString missing = QStringLiteral("SELECT N FROM Yok WHERE N = ?");
    // A key that is taken, twice on the kept text, then a free one.
    const ServiceDb::Rows taken = fresh(cn, ins, {1, QStringLiteral("bir")});
    // The fresh statement has to fail too, or there is no message to compare with.
    ASSERT_FALSE(taken.ok);
    // The second turn runs the text again after its own failure, which must not change the
    // message.
    for (int i = 0; i < 2; ++i) {
        QString error;
        EXPECT_FALSE(ServiceDb::exec(cn, ins, {1, QStringLiteral("bir")}, &error));
        EXPECT_EQ(gist(error), gist(taken.error));
    }
    EXPECT_TRUE(ServiceDb::exec(cn, ins, {4, QStringLiteral("dört")}));
    // A missing table says so each time.
    const ServiceDb::Rows was = fresh(cn, missing, {1});
    ASSERT_FALSE(was.ok);
    for (int i = 0; i < 2; ++i) {
        const ServiceDb::Rows r = ServiceDb::query(cn, missing, {1});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(gist(r.error), gist(was.error));
    }
    // In a unit a failed statement fails the unit: nothing of it stays.
    {
        ServiceDb::Transaction unit(cn);
        ASSERT_TRUE(unit.isActive()) << unit.error().toStdString();
        // Row 5 goes in without error, yet is lost with the unit because the next insert repeats
        // key 2.
        EXPECT_TRUE(ServiceDb::exec(cn, ins, {5, QStringLiteral("beş")}));
        EXPECT_FALSE(ServiceDb::exec(cn, ins, {2, QStringLiteral("iki")}));
        EXPECT_FALSE(unit.commit());
    }
    {
        // A new unit on the same connection is not affected by the failed one before it.
        ServiceDb::Transaction unit(cn);
        ASSERT_TRUE(unit.isActive()) << unit.error().toStdString();
        EXPECT_TRUE(ServiceDb::exec(cn, ins, {6, QStringLiteral("altı")}));
        EXPECT_TRUE(unit.commit()) << unit.error().toStdString();
    }
    // 4 was written outside a unit, 5 went with the failed unit and 6 was committed.
    EXPECT_EQ(rows(cn, "SELECT N FROM T ORDER BY N"), QStringLiteral("1;2;3;4;6"));
    // Made afterwards, the table is found by the text that failed.
    run(cn, "CREATE TABLE [Yok] ( [N] INTEGER )");
    const ServiceDb::Rows now = ServiceDb::query(cn, missing, {1});
    EXPECT_TRUE(now.ok) << now.error.toStdString();
}

TEST_P(ServiceDbKept, AKeptTextSeesASchemaChangeFromThisOrAnotherConnection)
{
    ServiceDb::Connection cn = filled();
    ASSERT_TRUE(cn);
    // SELECT * makes the column list depend on the schema, so a statement prepared before the
    // change would miss the new column.
    const QString all = QStringLiteral("SELECT * FROM T WHERE N = ?");
    ASSERT_EQ(ServiceDb::query(cn, all, {1}).columns.size(), 6);
    QString error;
    ASSERT_TRUE(ServiceDb::exec(cn, QStringLiteral("ALTER TABLE [T] ADD COLUMN [Ek] INTEGER"), {}, &error))
        << error.toStdString();
    ServiceDb::Rows r = ServiceDb::query(cn, all, {1});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.columns.size(), 7);

    // The change now comes from a second connection, so cn runs no statement that could tell it of
    // the change.
    qx::DbConnectionPtr other = qx::DbConnection::open(root() + QStringLiteral("kept.wdb"), GetParam());
    ASSERT_TRUE(other);
    run(other, "ALTER TABLE [T] ADD COLUMN [Son] INTEGER");
    run(other, "UPDATE T SET Son = 9 WHERE N = 1");
    other->close();
    r = ServiceDb::query(cn, all, {1});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    expectSame(r, fresh(cn, all, {1}));
    // Six columns from filled() plus Ek and Son make eight; Son is the last, at index 7.
    ASSERT_EQ(r.columns.size(), 8);
    EXPECT_EQ(r.rows.value(0).value(7).toInt(), 9);
    // The cores' statement helper keeps its texts the same way.
    qx::DbRows core;
    qx::DbStatus st;
    // Run once before the change so that the helper already holds the text when Yeni is added.
    ASSERT_TRUE(DbStatements::rows(cn, all, {1}, &core, &st)) << st.message.toStdString();
    other = qx::DbConnection::open(root() + QStringLiteral("kept.wdb"), GetParam());
    ASSERT_TRUE(other);
    run(other, "ALTER TABLE [T] ADD COLUMN [Yeni] INTEGER");
    other->close();
    ASSERT_TRUE(DbStatements::rows(cn, all, {1}, &core, &st)) << st.message.toStdString();
    EXPECT_EQ(core.columns.size(), 9);
    ASSERT_EQ(core.rows.size(), size_t(1));
    EXPECT_EQ(core.rows.front().size(), 9);
}

TEST_P(ServiceDbKept, AKeptTextRunsOnANewSession)
{
    ServiceDb::Connection cn = filled();
    ASSERT_TRUE(cn);
    const QString sql = QStringLiteral("SELECT Ad FROM T WHERE N = ?");
    // Gets the text prepared on the first session, before that session is lost.
    ASSERT_EQ(ServiceDb::value(cn, sql, {1}).toString(), QStringLiteral("Çağrı"));
    if (pg()) {
        // The server ends the session: outside a unit the text runs on a new one.
        bool ok = false;
        // The process number identifies the session; a different number at the end of this block
        // proves that cn moved to a new one.
        const QVariant pid = ServiceDb::value(cn, QStringLiteral("SELECT pg_backend_pid()"), {}, 1, 0, &ok);
        ASSERT_TRUE(ok);
        qx::DbConnectionPtr killer = qx::DbConnection::open(root() + QStringLiteral("kept.wdb"), GetParam());
        ASSERT_TRUE(killer);
        ASSERT_TRUE(ServiceDb::value(killer, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
        killer->close();
        const ServiceDb::Rows r = ServiceDb::query(cn, sql, {2});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.rows.value(0).value(0).toString(), QStringLiteral("İnci"));
        EXPECT_NE(ServiceDb::value(cn, QStringLiteral("SELECT pg_backend_pid()")), pid);
    }
    // Closed, the connection refuses the text; a new one runs it.
    cn->close();
    // An explicit close is not undone by a query: the text fails with a fixed message, unlike
    // after a session the server ended.
    const ServiceDb::Rows closed = ServiceDb::query(cn, sql, {1});
    EXPECT_FALSE(closed.ok);
    EXPECT_EQ(closed.error, QStringLiteral("Veritabanı bağlantısı yok."));
    ServiceDb::Connection again = qx::DbConnection::open(root() + QStringLiteral("kept.wdb"), GetParam());
    ASSERT_TRUE(again);
    EXPECT_EQ(ServiceDb::value(again, sql, {1}).toString(), QStringLiteral("Çağrı"));
}

QUXOR_ENGINE_SUITE(ServiceDbKept);

}  // namespace
