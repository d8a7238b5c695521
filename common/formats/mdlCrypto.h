#pragma once
// File and string ciphers. A file of the file cipher starts with its header
// line "<FHD>" version(10) date(10) type(3) "</FHD>" CR LF; the rest is the
// sealed content. Both engines ("API", "IMP") use the AES-256-GCM seal; an
// empty password means the installation's common key. Results: -1 (True)
// on success, 0 on failure; a failure never leaves plain text where the
// enciphered text was expected.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QString>

#include <memory>

namespace qx::formats {
class SealStream;
class OpenStream;
}

struct CryptoFileHeader {
    QString version = QStringLiteral("00.00.0000");
    QString date = QStringLiteral("09.09.2009");
    QString type = QStringLiteral("IMP");
    // The header line as written in front of the file.
    QString line() const;
};

namespace mdlCrypto {

// Fills the header from its text (version 10, date 10, type 3 characters,
// with or without the <FHD> marks); an empty text gives the defaults.
void puFileHeaderRead(CryptoFileHeader &header, const QString &text);
// Enciphers source into target (may be the same file) with header.type.
long puFileEncrypt_lng(const QString &source, const QString &target, const QString &password,
                       const CryptoFileHeader &header);
// Deciphers source into target; the header read from the file (defaults when
// the file has none). The target is not touched on failure.
long puFileDecrypt_lng(const QString &source, const QString &target, const QString &password,
                       CryptoFileHeader &header);
// The same in memory, so that plain text never reaches the disk: the sealed
// bytes of a file (header line and content), and the plain content of such
// bytes with the header read from them. False on failure.
[[nodiscard]] bool puBytesEncrypt(const QByteArray &plain, QByteArray &out, const QString &password,
                                  const CryptoFileHeader &header);
[[nodiscard]] bool puBytesDecrypt(QByteArray data, QByteArray &plain, const QString &password, CryptoFileHeader &header);
// A file of the file cipher written as its plain text comes, a piece at a
// time, in bounded memory: the same bytes puBytesEncrypt() gives for the
// whole text. It is written under a temporary name and takes the target's
// place at commit(); a writer destroyed before that leaves the target as it
// was.
class FileSealWriter
{
public:
    FileSealWriter(const QString &target, const QString &password, const CryptoFileHeader &header);
    ~FileSealWriter();
    FileSealWriter(const FileSealWriter &) = delete;
    FileSealWriter &operator=(const FileSealWriter &) = delete;
    // False once anything failed (the file then cannot be committed).
    bool ok() const { return ok_; }
    // Why it failed: "seal" (the cipher) or "write" (the file).
    const char *failure() const { return failure_; }
    [[nodiscard]] bool write(const QByteArray &plain);
    [[nodiscard]] bool commit();

private:
    bool fail(const char *why);
    QSaveFile file_;
    std::unique_ptr<qx::formats::SealStream> seal_;
    bool ok_ = true;
    const char *failure_ = "";
};

// A file of the file cipher read as its plain text, a piece at a time, in
// bounded memory: the bytes puBytesDecrypt() gives, and at the end the
// file's tag checked. Until read() has given 0 the text is not
// authenticated: a reader keeps nothing of it unless the end is reached.
class FileOpenReader
{
public:
    FileOpenReader(const QString &path, const QString &password);
    ~FileOpenReader();
    FileOpenReader(const FileOpenReader &) = delete;
    FileOpenReader &operator=(const FileOpenReader &) = delete;
    // False when the file is not one of the file cipher (or the key is missing).
    bool ok() const { return ok_; }
    const CryptoFileHeader &header() const { return header_; }
    // Up to `max` bytes of plain text; 0 at the end once the tag holds; -1
    // on a failure (a changed byte, a short file, a read error).
    qint64 read(char *out, qint64 max);

private:
    QFile file_;
    std::unique_ptr<qx::formats::OpenStream> open_;
    CryptoFileHeader header_;
    qint64 left_ = 0;  // ciphertext bytes still to read
    QByteArray pending_;  // plain text not yet handed out, from at_
    qsizetype at_ = 0;
    bool ok_ = false, done_ = false;
};

// Text ciphers of the engines "API" and "IMP"; another engine gives 0.
long puStringEncrypt_lng(const QString &text, QString &enciphered, const QString &key, const QString &engine);
long puStringDecrypt_lng(const QString &enciphered, QString &text, const QString &key, const QString &engine);
// The older text cipher: mode 1 deciphers, anything else enciphers. Texts
// that are not of this system's cipher give the fallback.
QString puSifreleme_str(const QString &text, const QString &passPhrase, int mode, const QString &fallback = QString());

// The common key (the installation's default database password).
QString puCommonKey_str();

}  // namespace mdlCrypto
