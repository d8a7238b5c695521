/*
 * Checks how stored password texts are told apart and that text written by gs_xxx_sifreYaz comes
 * back from gs_xxx_sifreCoz. Texts in the two old forms must read as an empty password and set the
 * legacy flag. The fixture points MdlReg at the test's temporary folder.
 */
#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "testing/TempDirTest.h"

namespace {

using MdlQuxorGenel::StoredPasswordKind;

class StoredPassword : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        MdlReg::setStoreFolder(path());
    }
    void TearDown() override { MdlReg::setStoreFolder(QString()); }
};

TEST_F(StoredPassword, KindsByTheTextAndOnlyOurCipherIsRead)
{
    // Digits and both letter cases, 32 characters in all: this length and its double count as
    // OldField, while 31, 33 or one letter outside hex fall to OldCipher.
    const QString hex32 = QStringLiteral("0123456789abcdefABCDEF0123456789");
    struct Case {
        QString stored;
        StoredPasswordKind kind;
    } cases[] = {
        {QString(), StoredPasswordKind::Empty},
        {hex32, StoredPasswordKind::OldField},
        {hex32 + hex32, StoredPasswordKind::OldField},
        {hex32.left(31), StoredPasswordKind::OldCipher},
        {hex32 + QStringLiteral("0"), StoredPasswordKind::OldCipher},
        {hex32.left(31) + QStringLiteral("g"), StoredPasswordKind::OldCipher},
        {QStringLiteral("düz metin"), StoredPasswordKind::OldCipher},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MdlQuxorGenel::storedPasswordKind(c.stored), c.kind) << qPrintable(c.stored);
        bool legacy = false;
        EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(c.stored, &legacy), QString()) << qPrintable(c.stored);
        EXPECT_EQ(legacy, c.kind == StoredPasswordKind::OldField || c.kind == StoredPasswordKind::OldCipher);
    }
    const QString stored = MdlQuxorGenel::gs_xxx_sifreYaz(QStringLiteral("Gizli-Şifre1"));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("Gizli")));
    EXPECT_EQ(MdlQuxorGenel::storedPasswordKind(stored), StoredPasswordKind::Field);
    // Starts as true, so the check below proves that the call itself wrote false.
    bool legacy = true;
    EXPECT_EQ(MdlQuxorGenel::gs_xxx_sifreCoz(stored, &legacy), QStringLiteral("Gizli-Şifre1"));
    EXPECT_FALSE(legacy);
}

}  // namespace
