#pragma once
// A set of equally sized images with optional text keys, the icon source of
// the popup menu. Images are addressed by a number (1-based position) or a
// key; keys are unique among images with a non-blank key and compare
// exactly.

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QImage>

class QPainter;

class ClsTAVOImageList : public QObject
{
    Q_OBJECT

public:
    enum ImageType { TypeBitmap = 0, TypeIcon = 1, TypeCursor = 2 };

    explicit ClsTAVOImageList(QObject *parent = nullptr);
    ~ClsTAVOImageList() override;

    void setOwnerHDC(QPaintDevice *device) { owner_ = device; }
    int ColourDepth() const { return colourDepth_; }
    void setColourDepth(int v) { colourDepth_ = v; }
    int iconSizeX() const { return sizeX_; }
    void setIconSizeX(int v) { sizeX_ = v; }
    int iconSizeY() const { return sizeY_; }
    void setIconSizeY(int v) { sizeY_ = v; }
    int ImageCount() const { return created_ ? int(images_.size()) : 0; }
    // 0 when there is no list.
    quintptr hIml() const { return created_ ? quintptr(this) : 0; }
    int SystemColourDepth() const;

    int ItemIndex(const QVariant &key) const;
    QString ItemKey(int position) const;
    void setItemKey(int position, const QString &key);
    bool KeyExists(const QString &key);
    // 9 after ItemKey with a position outside 1..ImageCount.
    int lastError() const { return lastError_; }
    QString lastErrorSource() const;

    QImage image(int index) const { return index >= 0 && index < images_.size() ? images_[index] : QImage(); }
    QImage ItemCopyOfIcon(const QVariant &key) const;
    QImage ItemPicture(const QVariant &key) const;
    QImage ImagePictureStrip(const QVariant &startKey, const QVariant &endKey, qint32 backColour) const;

    [[nodiscard]] bool Create();
    void clear() { (void)Create(); }  // without sizes the list stays empty, as a cleared one is
    void Destroy();
    [[nodiscard]] bool AddFromHandle(const QImage &image, int type, const QString &key = QString(),
                       qint32 backColour = -1, const QVariant &insertionKey = QVariant());
    [[nodiscard]] bool AddFromFile(const QString &fileName, int type, const QString &key = QString(),
                     bool mapSystemColours = false, qint32 backColour = -1,
                     const QVariant &insertionKey = QVariant());
    [[nodiscard]] bool AddFromPictureBox(const QImage &pictureBox, const QString &key, int left, int top,
                           qint32 backColour = -1);
    void RemoveImage(const QVariant &key);
    void SwapOrCopyImage(const QVariant &first, const QVariant &second, int flag);
    void DrawImage(const QVariant &key, QPainter &p, int x, int y, bool selected = false,
                   bool cut = false, bool disabled = false, qint32 cutColour = -1,
                   const ClsTAVOImageList *external = nullptr) const;
    static qint32 TranslateColor(qint32 colour, qint32 palette = 0);

private:
    void SetKey(int index, const QString &key);
    void pEnsureKeys();
    QImage masked(const QImage &source, qint32 backColour) const;

    QList<QImage> images_;
    QStringList keys_;
    bool created_ = false;
    int sizeX_ = 16;
    int sizeY_ = 16;
    int colourDepth_ = 0;
    QPaintDevice *owner_ = nullptr;
    mutable int lastError_ = 0;
};
