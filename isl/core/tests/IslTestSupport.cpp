/*
 * Prepares the 2024 book with one firm row and, on request, makes a chosen table refuse inserts so
 * that tests can watch a posting fail halfway.
 */
#include "IslTestSupport.h"

void IslDbTest::SetUp()
{
    EngineTest::SetUp();
    // A fatal failure in the base's SetUp does not stop this one, so it is checked before the
    // insert.
    if (HasFatalFailure() || IsSkipped())
        return;
    run(QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [Soyadı], [Faaliyet Kodu], [İlk Tarih], [Son Tarih] ) "
                       "VALUES ( 'Ahmet', 'Yılmaz', '471101', ?, ? )"),
        {day(2024, 1, 1), day(2024, 12, 31)});
}

void IslDbTest::refuseInsert(const QString &table)
{
    qx::DbStatus st;
    const qx::DbConnectionPtr cn = year();
    // PostgreSQL needs a function for its trigger to call, while SQLite raises the error inside
    // the trigger body. Either way the insert itself fails.
    if (pg()) {
        ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE OR REPLACE FUNCTION qx_refused() RETURNS trigger LANGUAGE plpgsql AS "
                                                  "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$"),
                                   {}, &st))
            << st.message.toStdString();
        ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE TRIGGER \"qx_refused_%1\" BEFORE INSERT ON \"%1\" FOR EACH ROW "
                                                  "EXECUTE FUNCTION qx_refused()")
                                       .arg(table),
                                   {}, &st))
            << st.message.toStdString();
    } else {
        ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE TRIGGER \"qx_refused_%1\" BEFORE INSERT ON \"%1\" BEGIN "
                                                  "SELECT RAISE(ABORT, 'refused by the test'); END")
                                       .arg(table),
                                   {}, &st))
            << st.message.toStdString();
    }
    cn->schemaChanged();
}
