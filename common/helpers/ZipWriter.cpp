/*
 * Builds a zip archive in memory without libzip. addFile compresses each file and records it in
 * entries_, archive lays those entries out as zip bytes, and save writes the result to disk. Files
 * must be added before archive or save is called; both leave the entries in place, so more can be
 * added and the archive produced again.
 */
#include "common/helpers/ZipWriter.h"

#include <QtCore/QSaveFile>

namespace qx {

// Table-driven CRC-32 as zip uses it, one byte per step. The table is filled on the first call;
// the initialiser of a static local runs once even when several threads arrive together.
quint32 crc32Of(const QByteArray &data)
{
    static quint32 table[256];
    static const bool ready = [] {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return true;
    }();
    (void)ready;
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data)
        crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

namespace {
// Zip numbers are stored low byte first on any machine: 0x0800 becomes the bytes 00 08.
void zipPut16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void zipPut32(QByteArray &b, quint32 v)
{
    zipPut16(b, quint16(v & 0xFFFF));
    zipPut16(b, quint16(v >> 16));
}
}  // namespace

void ZipWriter::addFile(const QString &name, const QByteArray &data, const QDateTime &modified)
{
    Entry e;
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Entry names must be relative, so "\docs\a.txt" ends up as "docs/a.txt".
    while (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    e.name = n.toUtf8();
    // Checksum and size describe the original data, not the compressed form.
    e.crc = crc32Of(data);
    e.size = quint32(data.size());
    // qCompress gives a 4-byte length, the zlib header and an Adler trailer
    // around the raw deflate stream that zip wants.
    const QByteArray z = qCompress(data, 6);
    // Deflate is kept only if it saves space. A 110-byte result holds 100 bytes of stream, so data
    // of 100 bytes or less is stored as it is. Empty data is stored too.
    if (z.size() > 10 && z.size() - 10 < data.size()) {
        e.stored = z.mid(6, z.size() - 10);
        e.method = 8;
    } else {
        e.stored = data;
        e.method = 0;
    }
    const QDateTime dt = modified.isValid() ? modified : QDateTime::currentDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Seconds are kept in steps of two: 13:45:31 gives 26624 + 1440 + 15 = 28079 and reads back as
    // 13:45:30. The date counts years from 1980, so earlier years are raised to that.
    e.dosTime = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    e.dosDate = quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
    entries_.append(e);
}

QByteArray ZipWriter::archive() const
{
    QByteArray out;
    QByteArray central;
    for (const Entry &e : entries_) {
        // Taken before the header is written, since the central directory must point at the
        // header's first byte. A header has 30 bytes plus the name: after a first entry "a.txt"
        // with 10 stored bytes, the second starts at 45.
        const quint32 offset = quint32(out.size());
        zipPut32(out, 0x04034b50);
        zipPut16(out, 20);
        zipPut16(out, 0x0800);  // names in UTF-8
        zipPut16(out, e.method);
        zipPut16(out, e.dosTime);
        zipPut16(out, e.dosDate);
        zipPut32(out, e.crc);
        zipPut32(out, quint32(e.stored.size()));
        zipPut32(out, e.size);
        zipPut16(out, quint16(e.name.size()));
        zipPut16(out, 0);
        out += e.name;
        out += e.stored;

        zipPut32(central, 0x02014b50);
        zipPut16(central, 20);
        zipPut16(central, 20);
        zipPut16(central, 0x0800);
        zipPut16(central, e.method);
        zipPut16(central, e.dosTime);
        zipPut16(central, e.dosDate);
        zipPut32(central, e.crc);
        zipPut32(central, quint32(e.stored.size()));
        zipPut32(central, e.size);
        zipPut16(central, quint16(e.name.size()));
        zipPut16(central, 0);
        zipPut16(central, 0);
        zipPut16(central, 0);
        zipPut16(central, 0);
        zipPut32(central, 0);
        zipPut32(central, offset);
        central += e.name;
    }
    // Must be read before central is appended, because the end record gives the position where the
    // directory begins. With no entries the result is that record alone, 22 bytes.
    const quint32 centralOffset = quint32(out.size());
    out += central;
    zipPut32(out, 0x06054b50);
    zipPut16(out, 0);
    zipPut16(out, 0);
    zipPut16(out, quint16(entries_.size()));
    zipPut16(out, quint16(entries_.size()));
    zipPut32(out, quint32(central.size()));
    zipPut32(out, centralOffset);
    zipPut16(out, 0);
    return out;
}

// QSaveFile writes to a temporary file and replaces path in commit, so a failed save leaves an
// existing file as it was.
bool ZipWriter::save(const QString &path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray a = archive();
    if (f.write(a) != a.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace qx
