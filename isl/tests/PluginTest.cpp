// The built plugin as the main program loads it, and the taxpayer link the
// payroll library asks of a business-ledger year file.

#include "IslFixture.h"

#include "isl/MdlIsletme_Giris.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/ModuleEntry.h"

#include <QtCore/QJsonObject>
#include <QtCore/QPluginLoader>

namespace {

// The metadata checks go before instance() because Qt reads a plugin's JSON without loading the
// library, so a wrong name shows up even when loading fails.
TEST(IslPlugin, LoadsWithItsMetadataAndOffersTheTaxpayerLink)
{
    QPluginLoader loader(QStringLiteral(QUXOR_ISL_PLUGIN));
    // Qt puts the plugin's own JSON under "MetaData", beside its own keys. A missing key gives an
    // empty object, so the expectations below fail instead of crashing.
    const QJsonObject meta = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    EXPECT_EQ(meta.value(QStringLiteral("Name")).toString(), QStringLiteral("İşletme Defteri"));
    EXPECT_EQ(meta.value(QStringLiteral("ProgId")).toString(), QStringLiteral("QUXOR_Isletme.CLSQUXOR_Isletme"));
    EXPECT_EQ(meta.value(QStringLiteral("ModuleKind")).toInt(), 2);
    QObject *o = loader.instance();
    ASSERT_NE(o, nullptr) << loader.errorString().toStdString();
    auto *entry = qobject_cast<quxor::ModuleEntry *>(o);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->offersTaxpayerLink());
    EXPECT_FALSE(entry->offersAccountPicker());
}

class IslEntInfo : public IslFixture
{
};

TEST_P(IslEntInfo, TellsTheOfficeLinkOfAYearFile)
{
    const struct {
        const char *name;
        const char *dizin, *kod;
        int result;
    } cases[] = {
        {"both", "/ofis/", "M-7", 0},
        {"both empty", nullptr, nullptr, 3},
        {"code empty", "/ofis/", nullptr, 4},
        {"folder empty", nullptr, "M-7", 5},
    };
    const int kind = pg() ? 1 : 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer in the table becomes an invalid QVariant, so the "empty" cases store NULL
        // and not an empty string.
        yearExec(2024, QStringLiteral("UPDATE ISL_Firma SET [OTO_Dizin] = ?, [OTO_MukKod] = ?"),
                 {c.dizin ? QVariant(QString::fromUtf8(c.dizin)) : QVariant(), c.kod ? QVariant(QString::fromUtf8(c.kod)) : QVariant()});
        mdlQuxorDB::APP_DBClose(0);
        QString path, code;
        // The result tells which half of the link is absent: 0 for none, 3 for both, 4 for the
        // code alone, 5 for the folder alone. Path and code are checked only for 0.
        EXPECT_EQ(IslGiris::EntInfo(qint16(kind), mukDir(), yearFileName(2024), path, code), c.result);
        if (c.result == 0) {
            EXPECT_EQ(path, QStringLiteral("/ofis/"));
            EXPECT_EQ(code, QStringLiteral("M-7"));
        }
    }
    QString path, code;
    // The two failures before the link itself is looked at: 1 for a year file that is not there, 2
    // for a file whose ISL_Firma has no row.
    EXPECT_EQ(IslGiris::EntInfo(qint16(kind), mukDir(), QStringLiteral("2031isl.wdb"), path, code), 1);
    yearExec(2018, QStringLiteral("DELETE FROM ISL_Firma"));
    mdlQuxorDB::APP_DBClose(0);
    EXPECT_EQ(IslGiris::EntInfo(qint16(kind), mukDir(), yearFileName(2018), path, code), 2);
}

QUXOR_ENGINE_SUITE(IslEntInfo);

}  // namespace
