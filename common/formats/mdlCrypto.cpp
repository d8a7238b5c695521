/*
 * Seals and opens whole files, byte arrays and short texts with keys derived from a pass phrase.
 * Keys come from one helper, which derives separate ones for file content and for texts. File
 * content is handled either in memory, through puBytesEncrypt and puBytesDecrypt, or piecewise
 * through FileSealWriter and FileOpenReader; both ways put the same readable header line in front
 * and pass it to the cipher. Files are written through QSaveFile, so a target is replaced only at
 * a successful commit. The streaming writer must be committed, and the streaming reader read until
 * it gives 0, before the result counts.
 */
#include "common/formats/mdlCrypto.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include "common/formats/CipherKit.h"
#include "common/formats/FormatsSettings.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"

#include <algorithm>
#include <cstring>

using namespace qx::formats;

namespace {

// Marks an enciphered text; puStringDecrypt_lng refuses a text without it before trying any
// Base64.
const QByteArray kMcStringPrefix = QByteArrayLiteral("QXS1:");

// Cuts or pads to exactly the width, so "1.0" at width 10 becomes "1.0" and seven spaces. The
// header is read back by position, which fails if a field has another length.
QString mcFixed(const QString &s, int width)
{
    return s.left(width).leftJustified(width, QLatin1Char(' '));
}

// Spaces and letter case do not matter here, so " api " passes.
bool mcKnownEngine(const QString &engine)
{
    const QString e = engine.trimmed().toUpper();
    return e == QLatin1String("API") || e == QLatin1String("IMP");
}

// The purpose enters the derivation, so "file" and "string" must stay as they are or existing data
// no longer opens. An empty result means there is no phrase at all, and callers must treat it as a
// failure.
QByteArray mcKey(const QString &password, const char *purpose)
{
    const QString phrase = password.isEmpty() ? mdlCrypto::puCommonKey_str() : password;
    if (phrase.isEmpty())
        return {};
    return deriveKey(phrase, QByteArray(purpose));
}

// Nothing appears under the target name until commit(); after a short write the earlier file is
// still there.
bool mcWriteAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace

// The line is 34 characters long: 5 for the opening mark, 10 + 10 + 3 for the fields and 6 for the
// closing mark.
QString CryptoFileHeader::line() const
{
    return QStringLiteral("<FHD>") + mcFixed(version, 10) + mcFixed(date, 10) + mcFixed(type, 3)
        + QStringLiteral("</FHD>");
}

namespace mdlCrypto {

QString puCommonKey_str()
{
    QX_TRACE("mdlCrypto", "puCommonKey_str");
    return installSecret(kFileCipherKey);
}

void puFileHeaderRead(CryptoFileHeader &header, const QString &text)
{
    QX_TRACE("mdlCrypto", "puFileHeaderRead");
    // Reset first, so nothing from an earlier file survives when this text is empty or short.
    header = CryptoFileHeader();
    QString t = text;
    const int b = int(t.indexOf(QLatin1String("<FHD>")));
    if (b >= 0) {
        const int e = int(t.indexOf(QLatin1String("</FHD>"), b));
        // Skips the 5 characters of the opening mark; without a closing mark the rest of the text
        // is taken.
        t = t.mid(b + 5, e < 0 ? -1 : e - b - 5);
    }
    if (t.trimmed().isEmpty())
        return;
    header.version = t.mid(0, 10).trimmed();
    header.date = t.mid(10, 10).trimmed();
    const QString type = t.mid(20, 3).trimmed();
    // A blank type keeps the default "IMP", which the engine check accepts.
    if (!type.isEmpty())
        header.type = type;
}

bool puBytesEncrypt(const QByteArray &plain, QByteArray &out, const QString &password, const CryptoFileHeader &header)
{
    out.clear();
    if (!mcKnownEngine(header.type))
        return false;
    const QByteArray key = mcKey(password, "file");
    // The header line stays readable but is bound into the tag: its version,
    // date and type cannot be changed without the file failing to open.
    const QByteArray line = header.line().toLatin1();
    // An empty result stands for failure, whether the key was missing or the sealing failed.
    const QByteArray sealed = key.isEmpty() ? QByteArray() : sealBytesBound(plain, key, line);
    if (sealed.isEmpty())
        return false;
    out = line + "\r\n" + sealed;
    return true;
}

bool puBytesDecrypt(QByteArray data, QByteArray &plain, const QString &password, CryptoFileHeader &header)
{
    header = CryptoFileHeader();
    plain.clear();
    QByteArray line;
    // Without the mark the data is taken as sealed content from its first byte, with the default
    // header and an empty bound line.
    if (data.startsWith("<FHD>")) {
        const qsizetype e = data.indexOf("</FHD>");
        if (e < 0)
            return false;
        line = data.left(e + 6);
        puFileHeaderRead(header, QString::fromLatin1(line));
        // With a full header the closing mark is at 28, the line ends at 34 and, after CR LF, the
        // content starts at 36. A lone LF or no line break is accepted too.
        qsizetype body = e + 6;
        if (data.mid(body, 2) == "\r\n")
            body += 2;
        else if (data.mid(body, 1) == "\n")
            body += 1;
        data = data.mid(body);
    }
    if (!mcKnownEngine(header.type))
        return false;
    const QByteArray key = mcKey(password, "file");
    // Files written before the header was bound still open (without that check).
    return !key.isEmpty() && openBytes(data, key, &plain, line);
}

// Each early return leaves ok_ false, so read() then gives -1.
FileOpenReader::FileOpenReader(const QString &path, const QString &password)
    : file_(path), open_(std::make_unique<OpenStream>())
{
    if (!file_.open(QIODevice::ReadOnly))
        return;
    // The header line, as puBytesDecrypt() reads it.
    const QByteArray start = file_.peek(256);
    qint64 body = 0;
    QByteArray line;
    if (start.startsWith("<FHD>")) {
        const qsizetype e = start.indexOf("</FHD>");
        if (e < 0)
            return;
        line = start.left(e + 6);
        puFileHeaderRead(header_, QString::fromLatin1(line));
        body = e + 6;
        if (start.mid(body, 2) == "\r\n")
            body += 2;
        else if (start.mid(body, 1) == "\n")
            body += 1;
    }
    if (!mcKnownEngine(header_.type))
        return;
    const QByteArray key = mcKey(password, "file");
    // What remains between the cipher's head and the closing tag is ciphertext; a negative count
    // means the file is too short to hold both.
    left_ = file_.size() - body - OpenStream::kHeadBytes - OpenStream::kTagBytes;
    if (key.isEmpty() || left_ < 0 || !file_.seek(body))
        return;
    const QByteArray head = file_.read(OpenStream::kHeadBytes);
    ok_ = head.size() == OpenStream::kHeadBytes && open_->begin(key, head, line);
}

// Defined here because the header only forward-declares OpenStream, and unique_ptr needs the
// complete type to delete it.
FileOpenReader::~FileOpenReader() = default;

qint64 FileOpenReader::read(char *out, qint64 max)
{
    // A failure is lasting: once ok_ is false, every later call gives -1.
    if (!ok_ || max <= 0)
        return ok_ ? 0 : -1;
    // Refills only when all pending text is handed out, and repeats because an update may yield no
    // text yet.
    while (at_ >= pending_.size() && left_ > 0) {
        const QByteArray cipher = file_.read(std::min<qint64>(left_, 64 * 1024));
        at_ = 0;
        // An empty read while ciphertext is still due means the file ended early or could not be
        // read.
        if (cipher.isEmpty() || !open_->update(cipher.constData(), cipher.size(), &pending_)) {
            ok_ = false;
            return -1;
        }
        left_ -= cipher.size();
    }
    if (at_ >= pending_.size()) {
        // The tag is read and checked once; further calls at the end simply give 0 again. Bytes
        // after the tag are a failure as well.
        if (!done_) {
            const QByteArray tag = file_.read(OpenStream::kTagBytes);
            done_ = true;
            if (!open_->finish(tag) || !file_.atEnd()) {
                ok_ = false;
                return -1;
            }
        }
        return 0;
    }
    // With 65536 bytes pending and max 50000, one call gives 50000 and the next 15536.
    const qint64 n = std::min<qint64>(max, pending_.size() - at_);
    std::memcpy(out, pending_.constData() + at_, size_t(n));
    at_ += n;
    return n;
}

long puFileEncrypt_lng(const QString &source, const QString &target, const QString &password,
                       const CryptoFileHeader &header)
{
    QX_TRACE("mdlCrypto", "puFileEncrypt_lng");
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return qx::vbFalse;
    const QByteArray plain = in.readAll();
    // The source is read whole and closed before the target is written, which lets both be the
    // same file.
    in.close();
    QByteArray out;
    if (!puBytesEncrypt(plain, out, password, header))
        return qx::vbFalse;
    return mcWriteAtomically(target, out) ? qx::vbTrue : qx::vbFalse;
}

FileSealWriter::FileSealWriter(const QString &target, const QString &password, const CryptoFileHeader &header)
    : file_(target), seal_(std::make_unique<SealStream>())
{
    if (!mcKnownEngine(header.type)) {
        fail("seal");
        return;
    }
    const QByteArray key = mcKey(password, "file");
    const QByteArray line = header.line().toLatin1();
    QByteArray head;
    // The cipher starts before the file is opened, so a missing key creates no temporary file.
    if (key.isEmpty() || !seal_->begin(key, line, &head)) {
        fail("seal");
        return;
    }
    const QByteArray start = line + "\r\n" + head;
    if (!file_.open(QIODevice::WriteOnly) || file_.write(start) != start.size())
        fail("write");
}

FileSealWriter::~FileSealWriter()
{
    // After a successful commit the file is closed, so this only discards unfinished output.
    if (file_.isOpen())
        file_.cancelWriting();
}

bool FileSealWriter::fail(const char *why)
{
    // Keeps the first reason; later failures do not replace it. Returning false lets callers end
    // with the call itself.
    if (ok_)
        failure_ = why;
    ok_ = false;
    return false;
}

bool FileSealWriter::write(const QByteArray &plain)
{
    if (!ok_)
        return false;
    QByteArray cipher;
    if (!seal_->update(plain.constData(), plain.size(), &cipher))
        return fail("seal");
    if (file_.write(cipher) != cipher.size())
        return fail("write");
    return true;
}

bool FileSealWriter::commit()
{
    if (!ok_)
        return false;
    QByteArray tag;
    // The tag covers everything written before it, so it comes last, and the target is replaced
    // only after it is on file.
    if (!seal_->finish(&tag))
        return fail("seal");
    if (file_.write(tag) != tag.size() || !file_.commit())
        return fail("write");
    return true;
}

long puFileDecrypt_lng(const QString &source, const QString &target, const QString &password,
                       CryptoFileHeader &header)
{
    QX_TRACE("mdlCrypto", "puFileDecrypt_lng");
    header = CryptoFileHeader();
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return qx::vbFalse;
    const QByteArray data = in.readAll();
    in.close();
    QByteArray plain;
    // The target is written only once the content has opened, so a wrong password leaves it
    // untouched.
    if (!puBytesDecrypt(data, plain, password, header))
        return qx::vbFalse;
    return mcWriteAtomically(target, plain) ? qx::vbTrue : qx::vbFalse;
}

long puStringEncrypt_lng(const QString &text, QString &enciphered, const QString &key, const QString &engine)
{
    QX_TRACE("mdlCrypto", "puStringEncrypt_lng");
    enciphered.clear();
    if (!mcKnownEngine(engine))
        return qx::vbFalse;
    const QByteArray k = mcKey(key, "string");
    const QByteArray sealed = k.isEmpty() ? QByteArray() : sealBytes(text.toUtf8(), k);
    if (sealed.isEmpty())
        return qx::vbFalse;
    // Base64 keeps the sealed bytes as plain ASCII, so the result can be stored as ordinary text.
    enciphered = QString::fromLatin1(kMcStringPrefix + sealed.toBase64());
    return qx::vbTrue;
}

long puStringDecrypt_lng(const QString &enciphered, QString &text, const QString &key, const QString &engine)
{
    QX_TRACE("mdlCrypto", "puStringDecrypt_lng");
    text.clear();
    if (!mcKnownEngine(engine))
        return qx::vbFalse;
    const QByteArray raw = enciphered.trimmed().toLatin1();
    if (!raw.startsWith(kMcStringPrefix))
        return qx::vbFalse;
    // Stray characters abort the decoding; by default Qt would skip them and hand on altered
    // bytes.
    const auto decoded = QByteArray::fromBase64Encoding(raw.mid(kMcStringPrefix.size()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return qx::vbFalse;
    const QByteArray k = mcKey(key, "string");
    QByteArray plain;
    if (k.isEmpty() || !openBytes(*decoded, k, &plain))
        return qx::vbFalse;
    text = QString::fromUtf8(plain);
    return qx::vbTrue;
}

QString puSifreleme_str(const QString &text, const QString &passPhrase, int mode, const QString &fallback)
{
    QX_TRACE("mdlCrypto", "puSifreleme_str");
    QString out;
    // The fallback is chosen by the result code, not by an empty output, so an enciphered empty
    // text still deciphers to an empty text.
    if (mode == 1)
        return puStringDecrypt_lng(text, out, passPhrase, QStringLiteral("API")) ? out : fallback;
    return puStringEncrypt_lng(text, out, passPhrase, QStringLiteral("API")) ? out : fallback;
}

}  // namespace mdlCrypto
