/*
 * Appends each page to a temporary file as a length followed by compressed data, and reads pages
 * back by number through a list of offsets. Fonts, object names and pictures stay in memory and
 * the file holds just their numbers, so it can be read only together with the object that wrote
 * it. Reading moves the file position and reorders the decoded pages although it is const, and
 * nothing here locks, so writing and reading must not overlap on different threads.
 */
#include "reports/engine/PageSpool.h"

#include <QtCore/QBuffer>
#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QTemporaryFile>

namespace qxr {

namespace {

// The stream form of the pages; both ends are this program.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// psReadFrame reads these fields in the same order and with the same widths; a change here needs
// the same change there.
void psWriteFrame(QDataStream &s, const Frame &f)
{
    const bool drawn = f.sides != 0 || f.shadow;
    s << qint32(f.sides) << drawn;
    if (drawn)
        s << f.color << qint32(f.style) << f.width << f.shadow << f.shadowColor << f.shadowWidth;
}

void psReadFrame(QDataStream &s, Frame &f)
{
    qint32 sides = 0, style = 0;
    bool drawn = false;
    s >> sides >> drawn;
    f.sides = sides;
    if (!drawn)
        return;
    s >> f.color >> style >> f.width >> f.shadow >> f.shadowColor >> f.shadowWidth;
    f.style = style;
}

}  // namespace

PageSpool::PageSpool(const QString &folder) : folder_(folder) {}

PageSpool::~PageSpool() = default;

// Destroying the QTemporaryFile removes it from disk. The number tables and the last font go
// together, since an old number would point into an emptied table, and the decoded pages go
// because numbering starts again at 0. References returned by page(int) end here.
void PageSpool::clear()
{
    file_.reset();
    offsets_.clear();
    end_ = 0;
    images_.clear();
    fonts_.clear();
    fontIds_.clear();
    lastFont_ = QFont();
    lastFontId_ = -1;
    names_.clear();
    nameIds_.clear();
    kept_.clear();
    error_.clear();
}

// Fonts with the same toString() text share one number, and the first of them is the one stored.
// The number is the table's size before the font is added, so the first font gets 0.
int PageSpool::fontIndex(const QFont &font)
{
    // Items of a band share their font object: the comparison is cheap then.
    if (lastFontId_ >= 0 && font == lastFont_)
        return lastFontId_;
    const QString key = font.toString();
    auto it = fontIds_.constFind(key);
    if (it == fontIds_.constEnd()) {
        it = fontIds_.insert(key, int(fonts_.size()));
        fonts_.push_back(font);
    }
    lastFont_ = font;
    lastFontId_ = *it;
    return lastFontId_;
}

int PageSpool::nameIndex(const QString &name)
{
    auto it = nameIds_.constFind(name);
    if (it == nameIds_.constEnd()) {
        it = nameIds_.insert(name, int(names_.size()));
        names_.push_back(name);
    }
    return *it;
}

bool PageSpool::page(Page &&pg, const std::vector<QImage> &images)
{
    // The file is made at the first page. When it cannot be opened the pointer is reset, so the
    // next page tries again.
    if (!file_) {
        const QString dir = folder_.isEmpty() ? QDir::tempPath() : folder_;
        file_ = std::make_unique<QTemporaryFile>(QDir(dir).filePath(QStringLiteral("qxr_onizleme_XXXXXX.tmp")));
        if (!file_->open()) {
            error_ = QStringLiteral("Ön izleme için geçici dosya açılamadı: %1").arg(file_->errorString());
            file_.reset();
            return false;
        }
    }
    // Pictures are only ever added to a report's list.
    if (images.size() != images_.size())
        images_ = images;

    QByteArray raw;
    {
        QBuffer buf(&raw);
        buf.open(QIODevice::WriteOnly);
        QDataStream s(&buf);
        s.setVersion(kStreamVersion);
        // The field order and integer widths here must match the reading in page(int), which uses
        // the same stream version.
        s << pg.sizeMm << qint32(pg.orientation) << quint32(pg.items.size());
        for (const PageItem &it : pg.items) {
            s << quint8(it.kind) << it.rect << it.text << it.richText << it.document << qint32(nameIndex(it.objectName))
              << qint32(fontIndex(it.font)) << it.color << it.fill << qint8(it.hAlign) << qint8(it.vAlign)
              << it.wordWrap << it.checked << qint32(it.image);
            psWriteFrame(s, it.frame);
        }
    }
    // Level 1 is zlib's fastest setting.
    const QByteArray packed = qCompress(raw, 1);
    QByteArray record;
    {
        // The record is a 4 byte length and then the data: 1000 packed bytes make 1004, and the
        // next page starts that much further on.
        QDataStream s(&record, QIODevice::WriteOnly);
        s << quint32(packed.size());
    }
    record += packed;
    // The seek is needed because reading a page leaves the position elsewhere. On failure neither
    // `end_` nor `offsets_` changes, so the next page overwrites the partial record.
    if (!file_->seek(end_) || file_->write(record) != record.size()) {
        error_ = QStringLiteral("Ön izleme sayfası geçici dosyaya yazılamadı: %1").arg(file_->errorString());
        return false;
    }
    offsets_.push_back(end_);
    end_ += record.size();
    return true;
}

// The reference points into a list node, which stays in place until eight other pages have been
// read in or clear() runs. The blank page is one shared object.
const Page &PageSpool::page(int index) const
{
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->first == index) {
            // Splicing relinks the node without copying the page, so references to it remain
            // valid.
            if (it != kept_.begin())
                kept_.splice(kept_.begin(), kept_, it);
            return kept_.front().second;
        }
    }
    // A number out of range gives the blank page and leaves `error_` as it was.
    if (index < 0 || index >= count() || !file_) {
        blank_ = Page();
        return blank_;
    }
    QByteArray packed;
    bool ok = file_->seek(offsets_[size_t(index)]);
    if (ok) {
        QDataStream s(file_.get());
        quint32 size = 0;
        s >> size;
        packed = file_->read(size);
        // Fewer bytes than the stored length means the record is cut short.
        ok = s.status() == QDataStream::Ok && packed.size() == qsizetype(size);
    }
    const QByteArray raw = ok ? qUncompress(packed) : QByteArray();
    Page pg;
    if (!raw.isEmpty()) {
        QDataStream s(raw);
        s.setVersion(kStreamVersion);
        qint32 orientation = 0;
        quint32 n = 0;
        s >> pg.sizeMm >> orientation >> n;
        pg.orientation = orientation;
        pg.items.resize(n);
        for (PageItem &it : pg.items) {
            quint8 kind = 0;
            qint32 name = 0, font = 0, image = -1;
            qint8 h = 0, v = 0;
            s >> kind >> it.rect >> it.text >> it.richText >> it.document >> name >> font >> it.color >> it.fill >> h >> v
                >> it.wordWrap >> it.checked >> image;
            psReadFrame(s, it.frame);
            it.kind = PageItem::Kind(kind);
            // Numbers are turned back into names and fonts through the tables filled while
            // writing; one outside its table leaves an empty name or the default font.
            it.objectName = name >= 0 && name < int(names_.size()) ? names_[size_t(name)] : QString();
            if (font >= 0 && font < int(fonts_.size()))
                it.font = fonts_[size_t(font)];
            it.hAlign = h;
            it.vAlign = v;
            it.image = image;
        }
        // One check after all items is enough, as QDataStream keeps its first error status.
        ok = s.status() == QDataStream::Ok;
    }
    if (!ok) {
        error_ = QStringLiteral("Ön izleme sayfası geçici dosyadan okunamadı (sayfa %1).").arg(index + 1);
        blank_ = Page();
        return blank_;
    }
    kept_.emplace_front(index, std::move(pg));
    // The page just read is at the front, so the one dropped is the one unread for longest.
    if (int(kept_.size()) > kKeptPages)
        kept_.pop_back();
    return kept_.front().second;
}

}  // namespace qxr
