#include "PrsTestSupport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QDir>
#include <QtSql/QSqlQuery>

std::string prsEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info)
{
    return info.param == qx::DbEngine::Postgres ? "Pg" : "Sqlite";
}

void PrsDbTest::SetUp()
{
    TempDirTest::SetUp();
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdldftrbynconst::setModuleKind(4);
    mdlQuxorDB::setModuleKind(4);
    mdlQuxorDB::puYilSet(2025);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2025);
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(0);
    MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
    MdlQuxorGenel::setFirmValues(nullptr);
    MdlQuxorGenel::setRunMode(0);
    MdlPersonel::setYonlendirKodu(0);
    mdlDBVersion::setEngine(GetParam());
    QDir().mkpath(root());
    qx::DbConnection::setDataRoot(root());
    mdlQuxorDB::puDataRootSet(root());
    mdlQuxorDB::setTempRoot(path(QStringLiteral("tmp")));
    if (pg()) {
        QUXOR_USE_PG_DATABASE(QStringLiteral("qxprs"));
    }
    QString err;
    ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{4, "ABC", 2025}, {4, "XYZ", 2025}, {3, "ABC", 2025}}, &err))
        << err.toStdString();
    for (const char *name : {"ABC", "XYZ"}) {
        ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(4, QString::fromUtf8(name))));
        ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2025prs.wdb")));
        const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
        ASSERT_TRUE(cn);
        run(cn, QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Soyadı], [Parametre Kodu], [İşe Başlama Tarihi], [İş Kazaları] ) "
                               "VALUES ( ?, 'LTD', 'GENEL', ?, 2 )"),
            {QString::fromUtf8(name), day(2020, 1, 1)});
    }
    choose(QStringLiteral("ABC"));
}

void PrsDbTest::choose(const QString &name)
{
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(4, name)));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2025prs.wdb")));
    year_ = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(year_);
    bool ok = false;
    auto firm = MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(), &ok);
    ASSERT_TRUE(ok && firm);
    MdlQuxorGenel::setFirmValues(firm);
}

void PrsDbTest::TearDown()
{
    year_.reset();
    MdlQuxorGenel::setFirmValues(nullptr);
    MdlQuxorGenel::MinMaxDate() = MdlQuxorGenel::MinMaxDateRecord();
    MdlPersonel::setYonlendirKodu(0);
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
}

void PrsDbTest::run(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params)
{
    ASSERT_TRUE(cn);
    qx::DbStatus st;
    ASSERT_TRUE(cn->exec(sql, params, &st)) << sql.toStdString() << ": " << st.message.toStdString();
}

QVariant PrsDbTest::value(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params)
{
    QSqlQuery q;
    qx::DbStatus st;
    EXPECT_TRUE(cn && cn->exec(sql, params, &st, qx::ErrorPolicy::Report, &q)) << sql.toStdString() << ": "
                                                                                 << st.message.toStdString();
    return q.next() ? q.value(0) : QVariant();
}
