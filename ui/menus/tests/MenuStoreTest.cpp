#include "testing/TempDirTest.h"
#include "ui/menus/ClsMenuStoreMenu.h"
#include "ui/menus/cPopupMenu.h"

#include <QtCore/QBuffer>
#include <QtCore/QtEndian>
#include <gtest/gtest.h>

// Fixture outside the anonymous namespace: the test classes derive from it.
class MenuStore : public quxor::testing::TempDirTest
{
};

namespace {

void fillSample(cPopupMenu &m)
{
    const int file = m.addItem(QStringLiteral("&Dosya"), QStringLiteral("Dosya işlemleri"), 7, 0, 3,
                               false, true, QStringLiteral("dosya"));
    m.addItem(QStringLiteral("Kaydet\tCtrl+K"), {}, 0, file, 1, true, true, QStringLiteral("kaydet"));
    const int radio = m.addItem(QStringLiteral("Şablon"), {}, 2, file, -1, false, false, QStringLiteral("sablon"));
    m.setRadioCheck(radio, true);
    m.addItem(QStringLiteral("- Başlık "));
    const int def = m.addItem(QStringLiteral("Çıkış"), {}, 0, 0, -1, false, true, QStringLiteral("cikis"));
    m.setDefault(def, true);
}

qint32 storeLe32(const QByteArray &b, int at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

}  // namespace

TEST_F(MenuStore, FileRoundTripRebuildsTheMenus)
{
    cPopupMenu m;
    fillSample(m);
    m.Store(QStringLiteral("ana"));
    m.clear();
    m.addItem(QStringLiteral("Tek"), {}, 0, 0, -1, false, true, QStringLiteral("tek"));
    m.Store(QStringLiteral("ikinci"));
    const QString path = this->path(QStringLiteral("menu.dat"));
    ASSERT_EQ(m.StoreToFile(nullptr, path), 0) << m.lastErrorDescription().toStdString();

    const QByteArray bytes = readFile(QStringLiteral("menu.dat"));
    EXPECT_EQ(bytes.left(11), QByteArrayLiteral("tavoNewMenu"));
    EXPECT_EQ(storeLe32(bytes, 11), 2);
    EXPECT_EQ(bytes.mid(15, 10), QByteArrayLiteral("cStoreMenu"));
    EXPECT_EQ(bytes.count("cStoreMenu"), 2);
    EXPECT_TRUE(bytes.contains(QByteArray("\xDE" "ablon")));  // windows-1254

    cPopupMenu back;
    ASSERT_TRUE(back.RestoreFromFile(nullptr, path)) << back.lastErrorDescription().toStdString();
    EXPECT_EQ(back.count(), 0);
    ASSERT_EQ(back.storedMenuCount(), 2);
    back.Restore(QStringLiteral("ana"));
    cPopupMenu expected;
    fillSample(expected);
    ASSERT_EQ(back.count(), expected.count());
    for (int i = 1; i <= back.count(); ++i) {
        const PopupMenuItem &a = back.item(i), &b = expected.item(i);
        EXPECT_EQ(a.caption, b.caption) << i;
        EXPECT_EQ(a.helpText, b.helpText) << i;
        EXPECT_EQ(a.key, b.key) << i;
        EXPECT_EQ(a.parentIndex, b.parentIndex) << i;
        EXPECT_EQ(a.shortcutKey, b.shortcutKey) << i;
        EXPECT_EQ(a.shiftMask, b.shiftMask) << i;
        EXPECT_EQ(a.iconIndex, b.iconIndex) << i;
        EXPECT_EQ(a.checked, b.checked) << i;
        EXPECT_EQ(a.enabled, b.enabled) << i;
        EXPECT_EQ(a.radioCheck, b.radioCheck) << i;
        EXPECT_EQ(a.header, b.header) << i;
        EXPECT_EQ(a.isDefault, b.isDefault) << i;
        EXPECT_EQ(a.itemData, b.itemData) << i;
    }
    EXPECT_EQ(back.hMenu(2), back.IDForItem(1));
    EXPECT_EQ(back.CurrentlyRestoredKey(), QStringLiteral("ana"));
}

TEST_F(MenuStore, ItemRecordHasThePackedLayout)
{
    cPopupMenu m;
    m.addItem(QStringLiteral("A"), QStringLiteral("h"), 0, 0, -1, false, true, QStringLiteral("k"));
    m.Store(QStringLiteral("x"));
    const QByteArray block = m.storedMenu(1)->serialised();
    // Strings: help "h", input "A", caption "A", accelerator "", shortcut "",
    // then 34 + 22 bytes, the key "k", then 30 bytes.
    const int header = 10 + 4 + int(block.mid(10, 4).size() ? storeLe32(block, 10) : 0) + 4 + 1 + 4;
    const int record = (2 + 1) * 3 + 2 + 2 + 34 + 22 + (2 + 1) + 30;
    EXPECT_EQ(block.size(), header + record);
}

TEST_F(MenuStore, BlockReaderRefusals)
{
    auto blockWithCount = [](qint32 n) {
        QByteArray b("cStoreMenu");
        const QByteArray v("1:0,116");
        char x[4];
        qToLittleEndian<qint32>(qint32(v.size()), x);
        b.append(x, 4);
        b.append(v);
        qToLittleEndian<qint32>(0, x);
        b.append(x, 4);
        qToLittleEndian<qint32>(n, x);
        b.append(x, 4);
        return b;
    };
    struct Case {
        const char *name;
        QByteArray bytes;
        bool ok;
        const char *error;
    } cases[] = {
        {"wrong tag", QByteArrayLiteral("cStoreMenX"), false, "Not a cNewMenu data stream"},
        {"count 32767", blockWithCount(32767), false, "Invalid number of Menu items"},
        {"negative count", blockWithCount(-1), false, "Invalid number of Menu items"},
        {"count 0", blockWithCount(0), false, ""},
        {"32766 but truncated", blockWithCount(32766), false, "Input past end of file"},
        {"cut in the header", blockWithCount(1).left(16), false, "Input past end of file"},
    };
    for (const Case &c : cases) {
        QBuffer buf;
        buf.setData(c.bytes);
        buf.open(QIODevice::ReadOnly);
        ClsMenuStoreMenu s;
        EXPECT_EQ(s.Deserialise(buf), c.ok) << c.name;
        EXPECT_EQ(s.ErrorText(), QString::fromUtf8(c.error)) << c.name;
    }
}

TEST_F(MenuStore, FileErrors)
{
    cPopupMenu m;
    EXPECT_EQ(m.StoreToFile(nullptr, QString()), 9);
    EXPECT_EQ(m.StoreToFile(nullptr, path(QStringLiteral("a.dat"))), 9);
    EXPECT_EQ(m.lastErrorDescription(), QStringLiteral("No stored menus to save"));
    EXPECT_TRUE(m.lastErrorSource().endsWith(QStringLiteral(".cPopupMenu")));

    EXPECT_FALSE(m.RestoreFromFile(nullptr, QString()));
    EXPECT_EQ(m.lastErrorDescription(), QStringLiteral("Invalid call to RestoreFromFile; specify file name or handle."));
    writeFile(QStringLiteral("bad.dat"), QByteArrayLiteral("somethingElse"));
    EXPECT_FALSE(m.RestoreFromFile(nullptr, path(QStringLiteral("bad.dat"))));
    EXPECT_EQ(m.lastErrorNumber(), 9);
    EXPECT_EQ(m.lastErrorDescription(), QStringLiteral("Not a cNewMenu file stream."));

    // An empty stored menu is written with count 0 and read back as an
    // error without a description.
    cPopupMenu empty;
    empty.Store(QStringLiteral("bos"));
    ASSERT_EQ(empty.StoreToFile(nullptr, path(QStringLiteral("bos.dat"))), 0);
    cPopupMenu reader;
    reader.addItem(QStringLiteral("Kalır mı"));
    EXPECT_FALSE(reader.RestoreFromFile(nullptr, path(QStringLiteral("bos.dat"))));
    EXPECT_EQ(reader.lastErrorNumber(), 9);
    EXPECT_EQ(reader.lastErrorDescription(), QString());

    // N = 0 reads and changes nothing.
    QByteArray zero("tavoNewMenu");
    zero.append(QByteArray(4, '\0'));
    writeFile(QStringLiteral("zero.dat"), zero);
    EXPECT_TRUE(reader.RestoreFromFile(nullptr, path(QStringLiteral("zero.dat"))));
    EXPECT_EQ(reader.count(), 0);
}

TEST_F(MenuStore, RestoreOfTheCurrentKeyDoesNothing)
{
    cPopupMenu m;
    m.addItem(QStringLiteral("Bir"));
    m.Store(QStringLiteral("k"));
    m.addItem(QStringLiteral("İki"));
    m.Restore(QStringLiteral("k"));
    EXPECT_EQ(m.count(), 2);
    m.Store(QStringLiteral("diger"));
    m.Restore(QStringLiteral("k"));
    EXPECT_EQ(m.count(), 1);
    m.Restore(QStringLiteral("yok"));
    EXPECT_EQ(m.count(), 1);
}

TEST_F(MenuStore, CallerOpenedDevice)
{
    cPopupMenu m;
    m.addItem(QStringLiteral("Bir"));
    m.Store(QStringLiteral("k"));
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    ASSERT_EQ(m.StoreToFile(&buf, QString()), 0);
    buf.seek(0);
    cPopupMenu back;
    ASSERT_TRUE(back.RestoreFromFile(&buf, QString()));
    back.Restore(QStringLiteral("k"));
    EXPECT_EQ(back.caption(1), QStringLiteral("Bir"));
}
