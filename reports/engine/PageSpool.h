#pragma once
// Pages of a report kept in a temporary file instead of in memory: the
// engine hands each finished page to the spool (a PageSink), which writes it
// out compressed and keeps only its place; a viewer reads pages back by
// number, the last few kept decoded. The memory of a preview is then that of
// a few pages whatever the report's length. Fonts and object names, which a
// report repeats on every item, are written once and referred to by number.

#include "reports/engine/PageList.h"
#include "reports/engine/ReportEngine.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <list>
#include <memory>
#include <vector>

class QTemporaryFile;

namespace qxr {

class PageSpool : public PageSink, public PageSource
{
public:
    // `folder` holds the temporary file ("" the system's temporary folder).
    explicit PageSpool(const QString &folder = QString());
    ~PageSpool() override;
    PageSpool(const PageSpool &) = delete;
    PageSpool &operator=(const PageSpool &) = delete;

    // PageSink: writes the page out; false (with error()) when it cannot.
    [[nodiscard]] bool page(Page &&page, const std::vector<QImage> &images) override;

    // PageSource: the page read back (a blank sheet, with error(), when the
    // file cannot be read); valid until a few other pages have been read.
    int count() const override { return int(offsets_.size()); }
    const Page &page(int index) const override;
    const std::vector<QImage> &pictures() const override { return images_; }

    // Drops every page and the file.
    void clear();
    QString error() const { return error_; }
    // Bytes written to the file so far.
    qint64 fileSize() const { return end_; }

    // Decoded pages kept for reading.
    static constexpr int kKeptPages = 8;

private:
    int fontIndex(const QFont &font);
    int nameIndex(const QString &name);

    QString folder_;
    std::unique_ptr<QTemporaryFile> file_;
    std::vector<qint64> offsets_;
    qint64 end_ = 0;
    std::vector<QImage> images_;
    std::vector<QFont> fonts_;
    QHash<QString, int> fontIds_;
    QFont lastFont_;
    int lastFontId_ = -1;
    std::vector<QString> names_;
    QHash<QString, int> nameIds_;
    mutable std::list<std::pair<int, Page>> kept_;  // most recently read first
    mutable Page blank_;
    mutable QString error_;
};

}  // namespace qxr
