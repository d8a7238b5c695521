#include "common/helpers/MdlReg.h"
#include "common/services/ModuleEntry.h"
#include "testing/TempDirTest.h"

#include <QtCore/QRegularExpression>

namespace {

class ModuleStartKeyTest : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        MdlReg::setStoreFolder(path());
    }
    void TearDown() override { MdlReg::setStoreFolder(QString()); }
};

TEST_F(ModuleStartKeyTest, MadeOnceRandomAndSharedOutsideTheSettingsRoot)
{
    EXPECT_EQ(quxor::moduleStartKey(), QString());
    const QString key = quxor::ensureModuleStartKey();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(key).hasMatch()) << key.toStdString();
    EXPECT_EQ(quxor::ensureModuleStartKey(), key);
    // A module reads it before it takes over the settings path of its
    // parameters, so another root must not hide it.
    MdlReg::setSettingsRoot(QStringLiteral("BASKA"));
    EXPECT_EQ(quxor::moduleStartKey(), key);
    MdlReg::setSettingsRoot(QStringLiteral("QUXOR"));

    // Another installation (another store) makes another key.
    QTemporaryDir dir;
    MdlReg::setStoreFolder(dir.path());
    EXPECT_NE(quxor::ensureModuleStartKey(), key);
}

TEST(ModuleParams, NinePositionsAllEmpty)
{
    const QVariantList p = quxor::emptyModuleParams();
    ASSERT_EQ(p.size(), 9);
    for (const QVariant &v : p)
        EXPECT_FALSE(v.isValid());
}

}  // namespace
