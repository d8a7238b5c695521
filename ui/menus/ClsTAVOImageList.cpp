/*
 * Holds equally sized ARGB images with a parallel list of text keys and draws them for the menus.
 * Create must succeed before anything can be added. The file and picture-box variants both end in
 * AddFromHandle, which masks, cuts or scales the source and places the cells. Lookups by number or
 * key go through ItemIndex, which turns a 1-based position or a key into a 0-based index. keys_
 * may lag behind images_ in length, so code that changes both first calls pEnsureKeys.
 */
#include "ui/menus/ClsTAVOImageList.h"

#include "common/helpers/mdlTracing.h"
#include "ui/menus/MdlMenuDeclares.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

ClsTAVOImageList::ClsTAVOImageList(QObject *parent) : QObject(parent)
{
}

ClsTAVOImageList::~ClsTAVOImageList()
{
    Destroy();
}

// The name is built from the executable's file name without its last suffix, so it changes when
// the program file is renamed.
QString ClsTAVOImageList::lastErrorSource() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
           + QStringLiteral(".tavoImageList");
}

int ClsTAVOImageList::SystemColourDepth() const
{
    QScreen *s = QGuiApplication::primaryScreen();
    // Without a primary screen a depth of 24 is assumed.
    return s ? s->depth() : 24;
}

qint32 ClsTAVOImageList::TranslateColor(qint32 colour, qint32 palette)
{
    return MdlMenuDeclares::TranslateColor(colour, palette);
}

// Returns a 0-based index or -1. Anything that converts to a number is a position, even when it
// arrives as text: "2" means the second image, and "12" in a list of five gives -1 without a
// search among the keys. An image whose key is made of digits is therefore not found by that key
// here.
int ClsTAVOImageList::ItemIndex(const QVariant &key) const
{
    bool numeric = false;
    const double d = key.toDouble(&numeric);
    if (key.typeId() == QMetaType::QString)
        numeric = numeric && !key.toString().trimmed().isEmpty();
    if (numeric) {
        const int pos = int(d);
        return (pos >= 1 && pos <= ImageCount()) ? pos - 1 : -1;
    }
    const QString k = key.toString();
    // Both bounds are needed because keys_ can be shorter than images_, and ImageCount is 0 while
    // the list is not created.
    for (int i = 0; i < keys_.size() && i < ImageCount(); ++i)
        if (keys_[i] == k)
            return i;
    return -1;
}

QString ClsTAVOImageList::ItemKey(int position) const
{
    if (position < 1 || position > ImageCount()) {
        lastError_ = 9;
        return QString();
    }
    lastError_ = 0;
    // An image that has no entry in keys_ yet reads as having an empty key. That is not an error,
    // so lastError_ stays 0.
    return position - 1 < keys_.size() ? keys_[position - 1] : QString();
}

void ClsTAVOImageList::setItemKey(int position, const QString &key)
{
    if (position < 1 || position > ImageCount()) {
        lastError_ = 9;
        return;
    }
    lastError_ = 0;
    SetKey(position - 1, key);
}

bool ClsTAVOImageList::KeyExists(const QString &key)
{
    if (ImageCount() == 0)
        return false;
    pEnsureKeys();
    return keys_.contains(key);
}

// Sets the key at a 0-based index, padding keys_ with empty entries up to it. A non-blank key
// equal to another image's trimmed key is dropped without notice and the image keeps the key it
// had; blank keys may repeat.
void ClsTAVOImageList::SetKey(int index, const QString &key)
{
    if (!created_ || index < 0)
        return;
    while (keys_.size() <= index)
        keys_.append(QString());
    if (!key.trimmed().isEmpty()) {
        for (int i = 0; i < keys_.size(); ++i) {
            if (i != index && !keys_[i].trimmed().isEmpty() && keys_[i].trimmed() == key)
                return;
        }
    }
    keys_[index] = key;
}

// Brings keys_ to the length of images_, padding with empty keys or cutting the tail. Inserting or
// removing at the same index in both lists relies on this.
void ClsTAVOImageList::pEnsureKeys()
{
    const int n = int(images_.size());
    while (keys_.size() < n)
        keys_.append(QString());
    while (keys_.size() > n)
        keys_.removeLast();
}

// Starts over: existing images and keys are dropped even when the sizes turn out to be unusable
// and false is returned. The icon sizes must be set beforehand.
bool ClsTAVOImageList::Create()
{
    QX_TRACE("ClsTAVOImageList", "Create");
    Destroy();
    if (sizeX_ <= 0 || sizeY_ <= 0)
        return false;
    created_ = true;
    return true;
}

void ClsTAVOImageList::Destroy()
{
    images_.clear();
    keys_.clear();
    created_ = false;
}

// Returns an ARGB copy in which each pixel of the back colour is fully transparent. A colour that
// cannot be resolved leaves the copy unmasked.
QImage ClsTAVOImageList::masked(const QImage &source, qint32 backColour) const
{
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    const qint32 rgb = MdlMenuDeclares::TranslateColor(backColour);
    if (rgb < 0)
        return out;
    const QRgb key = qRgb(MdlMenuDeclares::redOf(rgb), MdlMenuDeclares::greenOf(rgb),
                          MdlMenuDeclares::blueOf(rgb));
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        // Only the low 24 bits are compared, so a pixel matches whatever its alpha is.
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
    }
    return out;
}

// Adds one image, or several cut from a bitmap strip, at the end or before the image named by
// insertionKey. Only the first new image receives the key, and a key that SetKey refuses does not
// make the call fail.
bool ClsTAVOImageList::AddFromHandle(const QImage &image, int type, const QString &key,
                                     qint32 backColour, const QVariant &insertionKey)
{
    QX_TRACE("ClsTAVOImageList", "AddFromHandle");
    if (!created_ || image.isNull())
        return false;
    int insertAt = -1;
    // An invalid or null key and the value 0 all mean append, and so does any key while the list
    // is empty.
    const bool hasInsert = insertionKey.isValid() && !insertionKey.isNull()
                           && !(insertionKey.toString() == QLatin1String("0")) && ImageCount() > 0;
    if (hasInsert) {
        insertAt = ItemIndex(insertionKey);
        // An unknown insertion key stops the call before the list has been changed.
        if (insertAt < 0)
            return false;
    }
    QList<QImage> fresh;
    if (type == TypeBitmap) {
        // For bitmaps -1 means the colour of the top left pixel.
        if (backColour == -1) {
            const QRgb tl = image.pixel(0, 0);
            backColour = MdlMenuDeclares::rgbValue(qRed(tl), qGreen(tl), qBlue(tl));
        }
        const QImage m = masked(image, backColour);
        // A strip wider than one image is cut into images left to right.
        const int n = std::max(1, m.width() / sizeX_);
        for (int i = 0; i < n; ++i) {
            QImage cell(sizeX_, sizeY_, QImage::Format_ARGB32);
            cell.fill(Qt::transparent);
            QPainter p(&cell);
            p.drawImage(QPoint(0, 0), m, QRect(i * sizeX_, 0, sizeX_, sizeY_));
            p.end();
            fresh.append(cell);
        }
    } else if (type == TypeIcon || type == TypeCursor) {
        // Icons and cursors are stretched to the list's size and keep their own transparency;
        // backColour is not used for them.
        fresh.append(image.convertToFormat(QImage::Format_ARGB32)
                         .scaled(sizeX_, sizeY_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        return false;
    }
    pEnsureKeys();
    const int k = int(fresh.size());
    int first = int(images_.size());
    if (insertAt >= 0 && insertAt < images_.size()) {
        // Inserting 3 images at index 2 fills 2, 3 and 4 and moves the old image 2 to 5. The empty
        // keys go in alongside, so the later images keep their own.
        for (int i = 0; i < k; ++i) {
            images_.insert(insertAt + i, fresh[i]);
            keys_.insert(insertAt + i, QString());
        }
        first = insertAt;
    } else {
        images_.append(fresh);
    }
    SetKey(first, key);
    pEnsureKeys();
    return true;
}

bool ClsTAVOImageList::AddFromFile(const QString &fileName, int type, const QString &key,
                                   bool mapSystemColours, qint32 backColour,
                                   const QVariant &insertionKey)
{
    QX_TRACE("ClsTAVOImageList", "AddFromFile");
    QImageReader reader(fileName);
    const QImage img = reader.read();
    if (img.isNull())
        return false;
    Q_UNUSED(mapSystemColours);
    return AddFromHandle(img, type, key, backColour, insertionKey);
}

// Copies at most 16 by 16 pixels from the given position into a cell prefilled with the back
// colour. AddFromHandle then masks that same colour, so the uncovered part of the cell becomes
// transparent.
bool ClsTAVOImageList::AddFromPictureBox(const QImage &pictureBox, const QString &key, int left,
                                         int top, qint32 backColour)
{
    QX_TRACE("ClsTAVOImageList", "AddFromPictureBox");
    if (!created_ || pictureBox.isNull())
        return false;
    qint32 fill = backColour;
    if (fill == -1) {
        const QRgb tl = pictureBox.pixel(0, 0);
        fill = MdlMenuDeclares::rgbValue(qRed(tl), qGreen(tl), qBlue(tl));
    }
    qint32 rgb = MdlMenuDeclares::TranslateColor(fill);
    // The fallback grey also keeps rgb from being negative, which AddFromHandle could take as a
    // request to sample a pixel.
    if (rgb < 0)
        rgb = 0xC0C0C0;
    QImage cell(sizeX_, sizeY_, QImage::Format_RGB32);
    cell.fill(MdlMenuDeclares::toQColor(rgb));
    // A picture 100 pixels wide read from left 95 yields 5 columns; a position past the edge gives
    // 0 or less and nothing is copied.
    const int w = std::min({16, sizeX_, pictureBox.width() - left});
    const int h = std::min({16, sizeY_, pictureBox.height() - top});
    if (w > 0 && h > 0) {
        QPainter p(&cell);
        p.drawImage(QPoint(0, 0), pictureBox, QRect(left, top, w, h));
    }
    return AddFromHandle(cell, TypeBitmap, key, rgb, QVariant());
}

void ClsTAVOImageList::RemoveImage(const QVariant &key)
{
    QX_TRACE("ClsTAVOImageList", "RemoveImage");
    const int i = ItemIndex(key);
    if (i < 0)
        return;
    pEnsureKeys();
    // Later images move down by one, so positions held by a caller shift as well.
    images_.removeAt(i);
    keys_.removeAt(i);
}

void ClsTAVOImageList::SwapOrCopyImage(const QVariant &first, const QVariant &second, int flag)
{
    const int a = ItemIndex(first);
    const int b = ItemIndex(second);
    if (a < 0 || b < 0)
        return;
    pEnsureKeys();
    if (flag == 1)
        std::swap(images_[a], images_[b]);
    else
        images_[a] = images_[b];
    std::swap(keys_[a], keys_[b]);
}

QImage ClsTAVOImageList::ItemCopyOfIcon(const QVariant &key) const
{
    const int i = ItemIndex(key);
    return i < 0 ? QImage() : images_[i];
}

QImage ClsTAVOImageList::ItemPicture(const QVariant &key) const
{
    return ItemCopyOfIcon(key);
}

// The strip is as wide as the whole list, and each image sits at its own place in it. With five
// 16-pixel images and the range 2 to 4, the result is 80 pixels wide with images at 16, 32 and 48.
// The range must span at least two images, otherwise a null image is returned.
QImage ClsTAVOImageList::ImagePictureStrip(const QVariant &startKey, const QVariant &endKey,
                                           qint32 backColour) const
{
    if (!created_ || images_.isEmpty())
        return QImage();
    const int start = startKey.isValid() ? ItemIndex(startKey) : 0;
    const int end = endKey.isValid() ? ItemIndex(endKey) : ImageCount() - 1;
    if (start < 0 || end < 0 || !(start < end))
        return QImage();
    QImage strip(ImageCount() * sizeX_, sizeY_, QImage::Format_RGB32);
    strip.fill(MdlMenuDeclares::toQColor(backColour));
    QPainter p(&strip);
    for (int i = start; i <= end; ++i)
        p.drawImage(QPoint(i * sizeX_, 0), images_[i]);
    return strip;
}

// The key is looked up in this list, but the picture at that index comes from external when one is
// given. Cut takes precedence over the other states, and disabled suppresses selected.
void ClsTAVOImageList::DrawImage(const QVariant &key, QPainter &p, int x, int y, bool selected,
                                 bool cut, bool disabled, qint32 cutColour,
                                 const ClsTAVOImageList *external) const
{
    const int i = ItemIndex(key);
    if (i < 0)
        return;
    const ClsTAVOImageList *list = external ? external : this;
    const QImage img = list->image(i);
    if (img.isNull())
        return;
    // Coordinates are reduced to 16 bits: 40000 becomes -25536.
    x = qint16(x);
    y = qint16(y);
    if (cut || (selected && !disabled)) {
        p.drawImage(QPoint(x, y), img);
        qint32 rgb = MdlMenuDeclares::TranslateColor(cutColour);
        // The default cutColour of -1 resolves to no colour and so ends up as the window colour.
        if (rgb < 0)
            rgb = MdlMenuDeclares::systemColourRgb(MdlMenuDeclares::COLOR_WINDOW);
        // Blended 50 % with the cut colour (or the highlight) over the
        // image's own pixels.
        const QColor c = cut ? MdlMenuDeclares::toQColor(rgb)
                             : MdlMenuDeclares::toQColor(MdlMenuDeclares::sysColour(MdlMenuDeclares::COLOR_HIGHLIGHT));
        p.save();
        p.setOpacity(0.5);
        p.drawImage(QPoint(x, y), MdlMenuDeclares::monochromeOf(img, c));
        p.restore();
        return;
    }
    if (disabled) {
        MdlMenuDeclares::DrawImageDisabled(p, image(i).isNull() ? img : image(i), x, y, false);
        return;
    }
    p.drawImage(QPoint(x, y), img);
}

#include "moc_ClsTAVOImageList.cpp"
