#pragma once
// A small zip archive writer (deflate through Qt's zlib, UTF-8 names) for the
// quick backup of a folder. Reading archives and encryption belong to the
// formats layer; this keeps the lowest layer free of outside libraries.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace qx {

quint32 crc32Of(const QByteArray &data);

class ZipWriter
{
public:
    void addFile(const QString &name, const QByteArray &data, const QDateTime &modified = QDateTime());
    // The whole archive; with no entries the 22-byte end record alone.
    QByteArray archive() const;
    // Written to a temporary name and renamed over `path`.
    bool save(const QString &path) const;
    int count() const { return int(entries_.size()); }

private:
    struct Entry
    {
        QByteArray name;
        QByteArray stored;
        quint32 crc = 0;
        quint32 size = 0;
        quint16 method = 0;
        quint16 dosTime = 0;
        quint16 dosDate = 0;
    };
    QList<Entry> entries_;
};

}  // namespace qx
