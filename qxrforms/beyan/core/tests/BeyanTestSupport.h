#pragma once
// Shows QStrings as text in the tests' failure messages; the general-ledger
// taxpayer ABC's year on one engine, for the declaration tests on both.

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "qxrforms/core/tests/QxrCoreTestSupport.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace beyantest {

inline std::string engineName(const ::testing::TestParamInfo<qx::DbEngine> &i)
{
    return i.param == qx::DbEngine::Postgres ? std::string("Pg") : std::string("Sqlite");
}

// The year file of ABC 2024 (`year`) and the common database (`common`).
class YearTest : public quxor::testing::TempDirTest, public ::testing::WithParamInterface<qx::DbEngine>
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg")).toUtf8());
        const QString root = path(QStringLiteral("root")) + QLatin1Char('/');
        qxrtest::pointAtRoot(root, path(QStringLiteral("tmp")), GetParam());
        if (GetParam() == qx::DbEngine::Postgres)
            QUXOR_USE_PG_DATABASE(QStringLiteral("qxbeyan"));
        QString dir;
        qxrtest::openLedgerTaxpayerAbc(root, &dir);
        if (HasFatalFailure())
            return;
        year = mdlQuxorDB::puCn_ado(1);
        common = mdlQuxorDB::puCn_ado(2);
        ASSERT_TRUE(year && common);
    }
    void TearDown() override
    {
        for (int t = 0; t <= 5; ++t)
            BeyanDongu::kaydiSil(t);
        year.reset();
        common.reset();
        mdlQuxorDB::shutdown();
        mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    }
    void exec(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params = {})
    {
        QString err;
        ASSERT_TRUE(ServiceDb::exec(cn, sql, params, &err)) << sql.toStdString() << ": " << err.toStdString();
    }
    // A firm whose declaration files pass the general block's checks, as the firm values.
    void beyanFirmasi()
    {
        exec(year, QStringLiteral("DELETE FROM MUH_Firma"));
        exec(year, QString::fromUtf8("INSERT INTO MUH_Firma ( [Adı], [Soyadı], [Vergi Sicil No], [TC Kimlik No], [Vergi Daire Kodu], "
                                     "[Telefon Kod], [Telefon No], [E-Posta], [SM Adı], [SM Soyadı], [SM TC Kimlik No], "
                                     "[SM Telefon Kod], [SM Telefon No] ) VALUES ( 'Ayşe', 'Yıldız', '1234567890', '', '34250', "
                                     "'212', '5551234', 'ayse@example.com', 'İlker', 'Öztürk', '10000000146', '216', '3334455' )"));
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
    }

    ServiceDb::Connection year, common;
};

}  // namespace beyantest

#define BEYAN_ENGINES(suite)                                                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(qx::DbEngine::Sqlite, qx::DbEngine::Postgres),      \
                             beyantest::engineName)
