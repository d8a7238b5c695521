/*
 * Decides whether a received text may be acted on, and whether a path lies in a permitted folder.
 * verify() reads the key file anew for each call and checks the signature over exactly the bytes
 * given, so callers form those bytes with signedBytes() or listSignedBytes() first. A valid
 * signature says nothing about age: replayRefusal() and isRepeat() compare the sequence with the
 * stored one, and setLastSequence() is a separate step that verify() does not take. Reading the
 * key also sets the problem text that noKeyNotice() later adds to its message.
 */
#include "quxor/core/UpdateTrust.h"

#include "common/formats/FormatsSettings.h"
#include "common/helpers/MessageSeam.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <atomic>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace UpdateTrust {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct CtxFree {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO *b) const { BIO_free(b); }
};

// Takes the key in either of two forms, told apart by the PEM header. A PEM key of another
// algorithm gives null, and so does base64 that has a bad character or does not decode to exactly
// 32 bytes.
std::unique_ptr<EVP_PKEY, KeyFree> loadKey(const QString &text)
{
    const QByteArray t = text.trimmed().toLatin1();
    if (t.startsWith("-----BEGIN")) {
        std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(t.constData(), int(t.size())));
        std::unique_ptr<EVP_PKEY, KeyFree> k(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
        if (k && EVP_PKEY_id(k.get()) != EVP_PKEY_ED25519)
            return nullptr;
        return k;
    }
    const QByteArray raw = QByteArray::fromBase64(t, QByteArray::AbortOnBase64DecodingErrors);
    if (raw.size() != 32)
        return nullptr;
    return std::unique_ptr<EVP_PKEY, KeyFree>(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(raw.constData()), size_t(raw.size())));
}

// Whoever may write the key (or swap its folder's entries) chooses what
// the installation runs: only its owner, or root, may.
bool ownerOnly(const QString &path)
{
    struct stat st {};
    // stat follows links, so the target of a linked key file is what counts. A path that cannot be
    // examined is refused.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // Mode 0644 passes; 0664 fails because the group write bit is set, whoever the owner is.
    return (st.st_uid == ::getuid() || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Belongs to the latest publicKeyText() call, which clears it first; keyProblem() only hands it
// out.
QString gKeyProblem;
std::atomic<bool> gNoKeyTold{false};

QString sequenceKey(Kind kind)
{
    return kind == Kind::Script ? QStringLiteral("LastScriptSequence") : QStringLiteral("LastListSequence");
}

}  // namespace

QString keyFile()
{
    return QDir(qx::formats::settingsFolder()).filePath(QStringLiteral("UpdatePublicKey.pem"));
}

QString publicKeyText()
{
    gKeyProblem.clear();
    const QString file = keyFile();
    if (!QFileInfo::exists(file)) {
        // An earlier build kept the key among the plain settings: it moves
        // into its own file once.
        const QString old = qx::formats::settingValue(QStringLiteral("Update"), QStringLiteral("PublicKey")).trimmed();
        // The old setting is cleared only after the file was written, so a failed move leaves the
        // key in place for the next call.
        if (old.isEmpty() || !setPublicKeyText(old))
            return QString();
        qx::formats::setSettingValue(QStringLiteral("Update"), QStringLiteral("PublicKey"), QString());
    }
    // The folder is checked as well, since write access to it is enough to replace the file. A key
    // moved just above passes through the same check.
    if (!ownerOnly(file) || !ownerOnly(QFileInfo(file).absolutePath())) {
        gKeyProblem = QStringLiteral("'%1' imza anahtarı dosyası ya da klasörü başka kullanıcılarca da "
                                     "değiştirilebiliyor; anahtar kullanılmadı.")
                          .arg(file);
        return QString();
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll()).trimmed();
}

QString keyProblem()
{
    return gKeyProblem;
}

bool hasKey()
{
    return !publicKeyText().isEmpty();
}

bool setPublicKeyText(const QString &text)
{
    const QString file = keyFile();
    // Removing a key that is not there counts as success.
    if (text.trimmed().isEmpty())
        return !QFileInfo::exists(file) || QFile::remove(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves the
    // previous key whole.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Set before any content is written, so the temporary file is already limited to the owner.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = text.trimmed().toLatin1() + '\n';
    return f.write(bytes) == bytes.size() && f.commit()
        && QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The checks run in a fixed order: no key, unusable key, malformed signature, then the signature
// itself. A failure to set up the OpenSSL context is reported as BadKey too, so Valid comes only
// from a completed verification.
Verdict verifyWith(const QByteArray &data, const QString &signatureBase64, const QString &publicKey)
{
    if (publicKey.trimmed().isEmpty())
        return Verdict::NoKey;
    auto key = loadKey(publicKey);
    if (!key)
        return Verdict::BadKey;
    const QByteArray sig =
        QByteArray::fromBase64(signatureBase64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An Ed25519 signature is always 64 bytes; bad base64 decodes to nothing and ends here as
    // well.
    if (sig.size() != 64)
        return Verdict::BadSignature;
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing; OpenSSL then requires
    // the one-shot call below instead of piecewise updates.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Verdict::BadKey;
    const int rc = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(sig.constData()), size_t(sig.size()),
                                    reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
    return rc == 1 ? Verdict::Valid : Verdict::BadSignature;
}

Verdict verify(const QByteArray &data, const QString &signatureBase64)
{
    return verifyWith(data, signatureBase64, publicKeyText());
}

QByteArray signedBytes(const QString &text)
{
    QString t = text;
    // CRLF goes first: "a\r\nb\rc" becomes "a\nb\nc". Replacing the lone CR first would turn each
    // CRLF into two line ends and change the signed bytes.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.toUtf8();
}

QByteArray listSignedBytes(qint64 sequence, const QString &values)
{
    // Sequence 7 with the list "x" gives "sequence=7", a line feed and "x". Having the number
    // under the signature means it cannot be altered apart from the list.
    return "sequence=" + QByteArray::number(sequence) + '\n' + signedBytes(values);
}

qint64 lastSequence(Kind kind)
{
    // A missing or non-numeric entry reads as 0, so on a new installation any positive sequence
    // counts as newer.
    return qx::formats::settingValue(QStringLiteral("Update"), sequenceKey(kind)).trimmed().toLongLong();
}

void setLastSequence(Kind kind, qint64 sequence)
{
    qx::formats::setSettingValue(QStringLiteral("Update"), sequenceKey(kind), QString::number(sequence));
}

bool isRepeat(Kind kind, qint64 sequence)
{
    return sequence == lastSequence(kind);
}

QString replayRefusal(Kind kind, qint64 sequence)
{
    const qint64 last = lastSequence(kind);
    // With 5 stored, 6 and 5 both give "" and 4 gives the refusal. An empty result therefore does
    // not mean new; isRepeat() tells the equal case apart.
    if (sequence > last)
        return QString();
    if (sequence == last)
        return QString();
    return QStringLiteral("Gelen güncelleme listesi (sıra %1) bu kurulumda uygulanmış olandan (sıra %2) eski; "
                          "liste kullanılmadı.")
        .arg(sequence)
        .arg(last);
}

QString noKeyNotice()
{
    // Does not read the key itself, so the reason appears only if publicKeyText(), hasKey() or
    // verify() ran before.
    const QString problem = keyProblem();
    return QStringLiteral("Güncellemeler yalnızca üreticinin imza anahtarı bu kurulumda tanımlıyken yapılır; "
                          "anahtar tanımlı olmadığı için güncelleme yapılmadı.")
        + (problem.isEmpty() ? QString() : QStringLiteral("\r\n") + problem);
}

void tellNoKey()
{
    // The exchange sets the flag and returns its old value in one step, so of several threads only
    // one shows the message.
    if (gNoKeyTold.exchange(true))
        return;
    qx::showMessage(noKeyNotice(), QStringLiteral("Güncelleme"), qx::MsgOk, qx::IconExclamation);
}

void resetNoKeyNotice()
{
    gNoKeyTold = false;
}

QString badSignatureNotice()
{
    return QStringLiteral("Güncelleme listesinin imzası doğrulanamadı; liste kullanılmadı.");
}

QString sha256File(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return QString();
    return QString::fromLatin1(h.result().toHex());
}

bool isSha256(const QString &text)
{
    if (text.size() != 64)
        return false;
    // Upper-case hex passes too, while sha256File() writes lower case, so the two need the same
    // case before they are compared.
    for (const QChar c : text)
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    return true;
}

QString resolvedPath(const QString &path)
{
    const QString p = QDir::fromNativeSeparators(path.trimmed());
    if (p.isEmpty() || !QDir::isAbsolutePath(p))
        return QString();
    // Components are kept as written: ".." after a link climbs out of the
    // link's target, which only the file system knows.
    QStringList rest;
    QString existing = p;
    // Walks up until something exists, collecting the names passed. If /opt/q links to /srv/q and
    // has no "new" entry, "/opt/q/new/a.txt" collects "a.txt" and "new" and gives
    // "/srv/q/new/a.txt".
    while (!existing.isEmpty()) {
        const QFileInfo fi(existing);
        // exists() is false for a dangling link, so isSymLink() stops the walk there instead of
        // treating the link as a name yet to be created.
        if (fi.exists() || fi.isSymLink()) {
            const QString canon = fi.canonicalFilePath();
            if (canon.isEmpty())
                return QString();  // a link that leads nowhere
            for (const QString &part : std::as_const(rest))
                if (part == QLatin1String(".."))
                    return QString();
            QString out = canon;
            // The names were collected deepest first and are put back in reverse.
            for (auto it = rest.crbegin(); it != rest.crend(); ++it) {
                if (it->isEmpty() || *it == QLatin1String("."))
                    continue;
                if (!out.endsWith(QLatin1Char('/')))
                    out += QLatin1Char('/');
                out += *it;
            }
            return out;
        }
        const int slash = int(existing.lastIndexOf(QLatin1Char('/')));
        if (slash < 0)
            return QString();
        rest << existing.mid(slash + 1);
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
        if (existing == QLatin1String("/") && !QFileInfo(existing).exists())
            return QString();
    }
    return QString();
}

bool pathInside(const QString &path, const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return false;
    const QString p = resolvedPath(path), f = resolvedPath(folder);
    if (p.isEmpty() || f.isEmpty())
        return false;
    // The added slash keeps "/opt/quxor2" from counting as inside "/opt/quxor". The folder itself
    // counts as inside.
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

bool pathAllowed(const QString &path, const QString &programFolder, const QString &dataFolder)
{
    // An empty folder argument matches nothing, so an unset data folder does not widen what is
    // allowed.
    return pathInside(path, programFolder) || pathInside(path, dataFolder);
}

}  // namespace UpdateTrust
