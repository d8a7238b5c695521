#pragma once
// Shows QStrings as text in the tests' failure messages; the general-ledger
// taxpayer ABC's year on one engine, for the declaration tests on both; a
// file of the source tree, an XML text without the blanks between its
// elements, and a query's rows as one line of text.

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "qxrforms/core/tests/QxrCoreTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace beyantest {

// The bytes of `yol` below the source tree ("/data/xsd/KDV2_1.xsd").
inline QByteArray kaynak(const QString &yol)
{
    QFile f(qEnvironmentVariable("QUXOR_SOURCE_DIR") + yol);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << yol.toStdString();
    return f.readAll();
}

// An XML text compared by its elements: line ends and the blanks between tags dropped.
inline QString xmlSade(QString s)
{
    s.remove(QLatin1Char('\r'));
    return s.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><")).trimmed();
}

// Rows as "a|b;c|d", a null cell as "-".
inline QString satirMetni(const ServiceDb::Rows &r)
{
    QStringList out;
    for (const QVariantList &row : r.rows) {
        QStringList f;
        for (const QVariant &v : row)
            f << (v.isNull() ? QStringLiteral("-") : v.toString());
        out << f.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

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
        // The corporate declaration names its partners.
        exec(year, QStringLiteral("DELETE FROM MUH_Ortaklar"));
        exec(year, QString::fromUtf8("INSERT INTO MUH_Ortaklar ( [Soyadı Ünvanı], [Adı / Ünvanın Devamı], [TC Kimlik No], "
                                     "[Vergi Sicil No], [Hisse Oranı], [İkametgah Adresi], [İrtibat Telefon No], [Genel Müdür], "
                                     "Ortak, mukim ) VALUES ( 'Yıldız', 'Ayşe', '10000000146', '', 100, 'Kadıköy İstanbul', "
                                     "'2125551234', True, True, 1 )"));
    }

    ServiceDb::Connection year, common;
};

}  // namespace beyantest

#define BEYAN_ENGINES(suite)                                                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(qx::DbEngine::Sqlite, qx::DbEngine::Postgres),      \
                             beyantest::engineName)
