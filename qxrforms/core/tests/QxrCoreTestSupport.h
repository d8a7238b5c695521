#pragma once
// A general-ledger data root for the taxpayer-list tests: the common files,
// the shipped model firm, and a clean module context.

#include "qxrforms/core/ModelFirms.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "testing/TempDirTest.h"
#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

namespace qxrtest {

inline void setKind(int kind)
{
    mdldftrbynconst::setModuleKind(kind);
    mdlQuxorDB::setModuleKind(kind);
}

class RootTest : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg")).toUtf8());
        mdlQuxorDB::shutdown();
        mdlQuxorDB::resetContext();
        mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
        setKind(3);
        root = path(QStringLiteral("root")) + QLatin1Char('/');
        QDir().mkpath(root);
        qx::DbConnection::setDataRoot(root);
        mdlQuxorDB::puDataRootSet(root);
        mdlQuxorDB::setTempRoot(path(QStringLiteral("tmp")));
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
