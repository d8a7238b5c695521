#pragma once
// A general-ledger data root for the taxpayer-list tests: the common files,
// the shipped model firm, and a clean module context.

#include "qxrforms/core/ModelFirms.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "testing/TempDirTest.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"
#include "testing/pg/PgTestServer.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

namespace qxrtest {

inline void setKind(int kind)
{
    mdldftrbynconst::setModuleKind(kind);
    mdlQuxorDB::setModuleKind(kind);
}

// Points the process's data context at the new data root `root` (made here)
// for general-ledger work on `engine`, with `tmp` as its temporary folder.
inline void pointAtRoot(const QString &root, const QString &tmp, qx::DbEngine engine)
{
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdlDBVersion::setEngine(engine);
    setKind(3);
    QDir().mkpath(root);
    qx::DbConnection::setDataRoot(root);
    mdlQuxorDB::puDataRootSet(root);
    mdlQuxorDB::setTempRoot(tmp);
}

// On the data root `root` that pointAtRoot set up: the general-ledger taxpayer
// ABC with the years 2023 and 2024, listed and opened at 2024; its folder in
// `dir`. Fails the calling test's set-up on any error.
inline void openLedgerTaxpayerAbc(const QString &root, QString *dir)
{
    QString err;
    ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root, {{3, "ABC", 2023}, {3, "ABC", 2024}}, &err))
        << err.toStdString();
    MdlQuxorGenel::MKLProcess(3, 0, 0);
    *dir = mdlQuxorDB::puModulDir_str(3) + QStringLiteral("ABC.muh/");
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(*dir));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
}

class RootTest : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg")).toUtf8());
        root = path(QStringLiteral("root")) + QLatin1Char('/');
        pointAtRoot(root, path(QStringLiteral("tmp")), qx::DbEngine::Sqlite);
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root, {}, &err)) << err.toStdString();
        ASSERT_TRUE(ModelFirms::ensureShipped(&err)) << err.toStdString();
        mod = mdlQuxorDB::puModulDir_str(3);
    }
    void TearDown() override { mdlQuxorDB::shutdown(); }

    QString tekduzen() const { return ModelFirms::root() + QStringLiteral("tekduzen"); }

    QString root, mod;
};

}  // namespace qxrtest
