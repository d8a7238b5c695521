#pragma once
// The general-ledger taxpayer ABC's year on the test's engine, for the
// declaration tests on both; a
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

// The year file of ABC 2024 (`year`) and the common database (`common`), on
// both engines.
class YearTest : public quxor::testing::OnEngines<qxrtest::LedgerAbcFixture>
{
protected:
    void TearDown() override
    {
        for (int t = 0; t <= 5; ++t)
            BeyanDongu::kaydiSil(t);
        LedgerAbcFixture::TearDown();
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
};

}  // namespace beyantest
