#pragma once
// A general-ledger data root for the taxpayer-list tests: the common files,
// the shipped model firm, and a clean module context.

#include "qxrforms/core/ModelFirms.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "testing/fixtures/EngineTest.h"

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
    quxor::testing::resetProcessState(engine);
    quxor::testing::useDataRoot(root, tmp);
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

// The one engine fixture with the data root `root` pointed at and left
// empty: a suite builds what it needs (openLedgerTaxpayerAbc, DataRootBuilder).
// The user's data folder is the test's own.
class RootFixture : public quxor::testing::EngineFixture
{
protected:
    DataRoot dataRoot() const override { return DataRoot::Empty; }
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg")).toUtf8());
        root = EngineFixture::root();
        EngineFixture::SetUp();
    }
    QString root;
};
using EngineRootTest = quxor::testing::OnEngines<RootFixture>;

// The taxpayer ABC of openLedgerTaxpayerAbc on the root, its folder `dir`,
// its 2024 year file `year` and the common database `common`.
class LedgerAbcFixture : public RootFixture
{
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        openLedgerTaxpayerAbc(root, &dir);
        if (HasFatalFailure())
            return;
        year = mdlQuxorDB::puCn_ado(1);
        common = mdlQuxorDB::puCn_ado(2);
        ASSERT_TRUE(year && common);
    }
    void TearDown() override
    {
        year.reset();
        common.reset();
        RootFixture::TearDown();
    }
    QString dir;
    qx::DbConnectionPtr year, common;
};

// The engine fixture on SQLite with the common files and no taxpayer, the
// model firms shipped.
class RootTest : public quxor::testing::EngineFixture
{
protected:
    Taxpayers taxpayers() const override { return {}; }
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg")).toUtf8());
        EngineFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        root = EngineFixture::root();
        QString err;
        ASSERT_TRUE(ModelFirms::ensureShipped(&err)) << err.toStdString();
        mod = mdlQuxorDB::puModulDir_str(3);
    }

    QString tekduzen() const { return ModelFirms::root() + QStringLiteral("tekduzen"); }

    QString root, mod;
};

}  // namespace qxrtest
