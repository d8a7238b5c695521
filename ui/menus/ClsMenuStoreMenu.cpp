/*
 * Keeps a copy of a menu's item records and converts it to and from a packed binary block. Store
 * fills the copy from a list, and Restore replays it into a menu through addItem and the setters.
 * Serialise builds the whole block in memory with StoreWriter and writes it in one go; Deserialise
 * walks the same layout with StoreReader. The two record functions must stay mirror images,
 * because the block holds no field names or record sizes.
 */
#include "ui/menus/ClsMenuStoreMenu.h"

#include "common/helpers/TextCodec.h"
#include "ui/menus/cPopupMenu.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QIODevice>
#include <QtCore/QtEndian>

namespace {

// Appends packed values to out, with no padding between them. It cannot fail, so the callers check
// nothing until the bytes go to a device.
class StoreWriter
{
public:
    void i16(qint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    }
    void i32(qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    // True is stored as -1, the bytes FF FF; the reader accepts any non-zero value as true.
    void boolean(bool v) { i16(v ? -1 : 0); }
    // A 16-bit byte count followed by the encoded text: "abc" becomes 03 00 61 62 63. The count is
    // taken after encoding, since it must match the bytes that follow.
    void str16(const QString &s)
    {
        QByteArray a = ClsMenuStoreMenu::toAnsi(s);
        // A longer text would wrap to a negative 16-bit count, which str16 in the reader rejects.
        if (a.size() > 32767)
            a.truncate(32767);
        i16(qint16(a.size()));
        out.append(a);
    }
    QByteArray out;
};

// Reads packed values and remembers failure in ok. After the first short read every later call
// returns zero or an empty text without touching the device, so a caller can read a whole record
// and test ok once. A zero alone therefore does not prove that a zero was stored.
class StoreReader
{
public:
    explicit StoreReader(QIODevice &d) : dev(d) {}
    bool bytes(qint64 n, QByteArray &into)
    {
        if (!ok)
            return false;
        into = dev.read(n);
        if (into.size() != n)
            ok = false;
        return ok;
    }
    qint16 i16()
    {
        QByteArray b;
        return bytes(2, b) ? qFromLittleEndian<qint16>(b.constData()) : 0;
    }
    qint32 i32()
    {
        QByteArray b;
        return bytes(4, b) ? qFromLittleEndian<qint32>(b.constData()) : 0;
    }
    bool boolean() { return i16() != 0; }
    QString str16()
    {
        const qint16 n = i16();
        if (n < 0) {
            ok = false;
            return QString();
        }
        QByteArray b;
        return bytes(n, b) ? ClsMenuStoreMenu::fromAnsi(b) : QString();
    }
    QIODevice &dev;
    bool ok = true;
};

// The order and width of these calls are the file format. A record whose six texts are all empty
// takes 98 bytes: 12 for text lengths, 8 for the other 16-bit numbers, 34 for the 17 booleans and
// 44 for the 11 32-bit numbers. A field added or moved here needs the same change in
// storeReadItem.
void storeWriteItem(StoreWriter &w, const PopupMenuItem &it)
{
    w.str16(it.helpText);
    w.str16(it.inputCaption);
    w.str16(it.caption);
    w.str16(it.accelerator);
    w.str16(it.shortcutText);
    w.i16(it.shiftMask);
    w.i16(it.shortcutKey);
    w.i32(it.commandId);
    w.i32(it.id);
    w.i32(it.itemData);
    w.i32(it.reserved1);
    w.i32(it.parentId);
    w.i32(it.iconIndex);
    w.boolean(it.checked);
    w.boolean(it.radioCheck);
    w.boolean(it.enabled);
    w.i32(it.hMenu);
    w.i32(it.height);
    w.i32(it.width);
    w.boolean(it.created);
    w.boolean(it.commandStop);
    w.i32(it.shortcutLeft);
    w.boolean(it.removed);
    w.str16(it.key);
    w.i32(it.parentIndex);
    w.boolean(it.header);
    w.boolean(it.isDefault);
    w.boolean(it.ownerDraw);
    w.boolean(it.menuBarBreak);
    w.boolean(it.menuBreak);
    w.boolean(it.visible);
    w.boolean(it.selectableHeader);
    w.boolean(it.infrequentlyUsed);
    w.i16(it.reserved2);
    w.i16(it.reserved3);
    w.boolean(it.chevron);
    w.boolean(it.redisplayOnClick);
    w.boolean(it.showCheckAndIcon);
}

// Each field is read in a statement of its own, which fixes the order of the reads. On a short
// device the rest of the record comes back as zeros and empty texts, and the caller has to look at
// r.ok before using it.
PopupMenuItem storeReadItem(StoreReader &r)
{
    PopupMenuItem it;
    it.helpText = r.str16();
    it.inputCaption = r.str16();
    it.caption = r.str16();
    it.accelerator = r.str16();
    it.shortcutText = r.str16();
    it.shiftMask = r.i16();
    it.shortcutKey = r.i16();
    it.commandId = r.i32();
    it.id = r.i32();
    it.itemData = r.i32();
    it.reserved1 = r.i32();
    it.parentId = r.i32();
    it.iconIndex = r.i32();
    it.checked = r.boolean();
    it.radioCheck = r.boolean();
    it.enabled = r.boolean();
    it.hMenu = r.i32();
    it.height = r.i32();
    it.width = r.i32();
    it.created = r.boolean();
    it.commandStop = r.boolean();
    it.shortcutLeft = r.i32();
    it.removed = r.boolean();
    it.key = r.str16();
    it.parentIndex = r.i32();
    it.header = r.boolean();
    it.isDefault = r.boolean();
    it.ownerDraw = r.boolean();
    it.menuBarBreak = r.boolean();
    it.menuBreak = r.boolean();
    it.visible = r.boolean();
    it.selectableHeader = r.boolean();
    it.infrequentlyUsed = r.boolean();
    it.reserved2 = r.i16();
    it.reserved3 = r.i16();
    it.chevron = r.boolean();
    it.redisplayOnClick = r.boolean();
    it.showCheckAndIcon = r.boolean();
    return it;
}

}  // namespace

QByteArray ClsMenuStoreMenu::toAnsi(const QString &text)
{
    return qx::encodeWindows1254(text);
}

QString ClsMenuStoreMenu::fromAnsi(const QByteArray &bytes)
{
    return qx::decodeWindows1254(bytes);
}

void ClsMenuStoreMenu::Store(const QList<PopupMenuItem> &items, int count)
{
    items_.clear();
    if (count <= 0)
        return;
    // A count beyond the end of the list simply takes the whole list.
    items_ = items.mid(0, count);
}

// Items go in by stored order and parentIndex is passed on unchanged, so parents are found only if
// each item gets the index it had when stored. The index returned by addItem addresses the
// setters. The text handed over is inputCaption, not caption.
void ClsMenuStoreMenu::Restore(cPopupMenu &menu) const
{
    for (const PopupMenuItem &r : items_) {
        const int i = menu.addItem(r.inputCaption, r.helpText, r.itemData, r.parentIndex,
                                   r.iconIndex, r.checked, r.enabled, r.key);
        menu.setHeader(i, r.header);
        menu.setDefault(i, r.isDefault);
        menu.setOwnerDraw(i, r.ownerDraw);
        menu.setRadioCheck(i, r.radioCheck);
        menu.setVisible(i, r.visible);
        menu.setItemInfrequentlyUsed(i, r.infrequentlyUsed);
        menu.setShowCheckAndIcon(i, r.showCheckAndIcon);
        menu.setRedisplayMenuOnClick(i, r.redisplayOnClick);
    }
}

QByteArray ClsMenuStoreMenu::serialised() const
{
    StoreWriter w;
    w.out.append("cStoreMenu", 10);
    // Major and minor number of the application version, then a fixed suffix: "2.5.1" gives
    // "2:5,116". A part that is absent or not a number counts as 0.
    const QByteArray version = QByteArray::number(QCoreApplication::applicationVersion()
                                                      .section(QLatin1Char('.'), 0, 0)
                                                      .toInt())
                               + ':'
                               + QByteArray::number(QCoreApplication::applicationVersion()
                                                        .section(QLatin1Char('.'), 1, 1)
                                                        .toInt())
                               + ",116";
    w.i32(qint32(version.size()));
    w.out.append(version);
    const QByteArray key = toAnsi(key_);
    w.i32(qint32(key.size()));
    w.out.append(key);
    // Deserialise refuses a count above MaxItems, so the writer stops at the same limit.
    const int n = std::min(count(), MaxItems);
    w.i32(n);
    for (int i = 0; i < n; ++i)
        storeWriteItem(w, items_[i]);
    return w.out;
}

bool ClsMenuStoreMenu::Serialise(QIODevice &out)
{
    const QByteArray block = serialised();
    // A partial write counts as failure too, and the bytes already written stay in the device.
    if (out.write(block) != block.size()) {
        error_ = out.errorString();
        return false;
    }
    return true;
}

bool ClsMenuStoreMenu::Deserialise(QIODevice &in)
{
    StoreReader r(in);
    QByteArray tag;
    if (!r.bytes(10, tag) || tag != QByteArrayLiteral("cStoreMenu")) {
        error_ = QStringLiteral("Not a cNewMenu data stream");
        return false;
    }
    QByteArray skip;
    const qint32 vlen = r.i32();
    // The version text is read only to step over it; its content is not compared. If the length
    // itself could not be read, vlen is 0 and bytes still returns false because ok is down.
    if (vlen < 0 || !r.bytes(vlen, skip)) {
        error_ = QStringLiteral("Input past end of file");
        return false;
    }
    const qint32 klen = r.i32();
    QByteArray key;
    // A failed length read gives klen 0, which skips the bytes call, so r.ok has to be tested
    // separately.
    if (klen < 0 || (klen > 0 && !r.bytes(klen, key)) || !r.ok) {
        error_ = QStringLiteral("Input past end of file");
        return false;
    }
    const qint32 n = r.i32();
    // Tested before the count is used: a failed read also yields 0 and would pass for an empty
    // list.
    if (!r.ok) {
        error_ = QStringLiteral("Input past end of file");
        return false;
    }
    if (n > MaxItems || n < 0) {
        error_ = QStringLiteral("Invalid number of Menu items");
        return false;
    }
    key_ = fromAnsi(key);
    if (n == 0) {
        items_.clear();
        return false;
    }
    // Records are gathered in a local list and taken over only when complete, so a block that ends
    // inside a record leaves items_ as it was.
    QList<PopupMenuItem> read;
    read.reserve(n);
    for (qint32 i = 0; i < n && r.ok; ++i)
        read.append(storeReadItem(r));
    if (!r.ok) {
        error_ = QStringLiteral("Input past end of file");
        return false;
    }
    items_ = read;
    return true;
}
