#include "IslTestSupport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QDir>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

std::string islEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info)
{
    return info.param == qx::DbEngine::Postgres ? "Pg" : "Sqlite";
}

void IslDbTest::SetUp()
{
    TempDirTest::SetUp();
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdldftrbynconst::setModuleKind(2);
    mdlQuxorDB::setModuleKind(2);
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(0);
    MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
    MdlQuxorGenel::setFirmValues(nullptr);
    MdlQuxorGenel::setRunMode(0);
    mdlDBVersion::setEngine(GetParam());
    QDir().mkpath(root());
    qx::DbConnection::setDataRoot(root());
    mdlQuxorDB::puDataRootSet(root());
    mdlQuxorDB::setTempRoot(path(QStringLiteral("tmp")));
    if (pg()) {
        QUXOR_USE_PG_DATABASE(QStringLiteral("qxisl"));
    }
    QString err;
    ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{2, "ABC", 2024}, {2, "ABC", 2023}}, &err))
        << err.toStdString();
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(2, QStringLiteral("ABC"))));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2024isl.wdb")));
    year_ = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(year_);
    run(QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [Soyadı], [Faaliyet Kodu], [İlk Tarih], [Son Tarih] ) "
                       "VALUES ( 'Ahmet', 'Yılmaz', '471101', ?, ? )"),
        {day(2024, 1, 1), day(2024, 12, 31)});
}

void IslDbTest::TearDown()
{
    year_.reset();
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
}

void IslDbTest::run(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params)
{
    ASSERT_TRUE(cn);
    qx::DbStatus st;
    ASSERT_TRUE(cn->exec(sql, params, &st)) << sql.toStdString() << ": " << st.message.toStdString();
}

QVariant IslDbTest::value(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params)
{
    QSqlQuery q;
    qx::DbStatus st;
    EXPECT_TRUE(cn && cn->exec(sql, params, &st, qx::ErrorPolicy::Report, &q)) << sql.toStdString() << ": "
                                                                                 << st.message.toStdString();
    return q.next() ? q.value(0) : QVariant();
}

QString IslDbTest::rows(const QString &sql, const QVariantList &params)
{
    QSqlQuery q;
    qx::DbStatus st;
    EXPECT_TRUE(year_->exec(sql, params, &st, qx::ErrorPolicy::Report, &q)) << sql.toStdString() << ": "
                                                                             << st.message.toStdString();
    QStringList out;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            f << (v.isNull() ? QStringLiteral("null") : v.toString());
        }
        out << f.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

void IslDbTest::refuseInsert(const QString &table)
{
    qx::DbStatus st;
    if (pg()) {
        ASSERT_TRUE(year_->execEngine(QStringLiteral("CREATE OR REPLACE FUNCTION qx_refused() RETURNS trigger LANGUAGE plpgsql AS "
                                                     "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$"),
                                      {}, &st))
            << st.message.toStdString();
        ASSERT_TRUE(year_->execEngine(QStringLiteral("CREATE TRIGGER \"qx_refused_%1\" BEFORE INSERT ON \"%1\" FOR EACH ROW "
                                                     "EXECUTE FUNCTION qx_refused()")
                                          .arg(table),
                                      {}, &st))
            << st.message.toStdString();
    } else {
        ASSERT_TRUE(year_->execEngine(QStringLiteral("CREATE TRIGGER \"qx_refused_%1\" BEFORE INSERT ON \"%1\" BEGIN "
                                                     "SELECT RAISE(ABORT, 'refused by the test'); END")
                                          .arg(table),
                                      {}, &st))
            << st.message.toStdString();
    }
    year_->schemaChanged();
}
