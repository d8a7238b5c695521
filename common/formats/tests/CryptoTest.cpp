/*
 * Checks the field, file and string ciphers and the digest, Base64 and GUID helpers, working on
 * real files in a temporary folder. The Crypto fixture points the settings at that folder, where
 * installation secrets come into being on first use; a null pass phrase or password makes the
 * ciphers fall back on them. Most tests pair a round trip with refusals. A refused field text
 * comes back unchanged, a refused file call returns 0 and leaves its target alone, and a refused
 * piecewise read ends in -1. The settings folder and the fixed test IV outlive a single call, so a
 * test that sets the IV has to clear it again.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <sys/stat.h>

#include "common/formats/CipherKit.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/mdlChilkat.h"
#include "common/formats/mdlChlString.h"
#include "common/formats/mdlCrypto.h"
#include "testing/TempDirTest.h"

using namespace mdlChlString;

namespace {
// Gives each test its own settings folder and with it its own secrets, so no test depends on keys
// another one made. The base SetUp runs before path() is used. TearDown drops the folder setting,
// so later tests do not keep pointing at a finished test's directory.
class Crypto : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
    }
    void TearDown() override { qx::formats::setSettingsFolder(QString()); }
};

// Changes one character and keeps it a hex digit, so a refusal cannot come from an illegal
// character. '0' becomes '1' and anything else becomes '0', which guarantees a difference: "A1F0"
// gives "A0F0" at position 1 and "A1F1" at position 3. The position must lie inside the text.
QString flipHexAt(const QString &s, int pos)
{
    QString t = s;
    t[pos] = t[pos] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    return t;
}
}  // namespace

TEST_F(Crypto, FieldCipherRoundTripsAndMarksItsText)
{
    // ğ, ş, İ and ı do not exist in Latin-1, so a conversion through it anywhere on the way would
    // break the round trip.
    const QString plain = QStringLiteral("Parola: ğüşİıÖç 123!");
    // The mode letter works in either case, as the next two calls show, and the null phrase
    // selects the installation's own.
    const QString a = puFieldCrypto_str(plain, QString(), QStringLiteral("E"));
    const QString b = puFieldCrypto_str(plain, QString(), QStringLiteral("e"));
    ASSERT_TRUE(puIsFieldCipher_bln(a));
    EXPECT_NE(a, b);  // a fresh IV every time
    EXPECT_FALSE(a.contains(QStringLiteral("Parola")));
    EXPECT_EQ(puFieldCrypto_str(a, QString(), QStringLiteral("D")), plain);
    EXPECT_EQ(puFieldCrypto_str(b, QString(), QStringLiteral("D")), plain);
    // Enciphering twice changes nothing; other modes and empty texts pass through.
    EXPECT_EQ(puFieldCrypto_str(a, QString(), QStringLiteral("E")), a);
    // An unknown mode hands the text back unenciphered, so a caller with a wrong mode letter gets
    // plain text and no error.
    EXPECT_EQ(puFieldCrypto_str(plain, QString(), QStringLiteral("X")), plain);
    EXPECT_EQ(puFieldCrypto_str(QString(), QString(), QStringLiteral("E")), QString());
    // A plain text that merely looks like hex is still enciphered.
    const QString hexLike = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    EXPECT_TRUE(puIsFieldCipher_bln(puFieldCrypto_str(hexLike, QString(), QStringLiteral("E"))));
}

TEST_F(Crypto, FieldCipherRefusesWrongPhraseAndTamperedText)
{
    const QString plain = QStringLiteral("gizli");
    const QString enc = puFieldCrypto_str(plain, QStringLiteral("ofis anahtarı"), QStringLiteral("E"));
    ASSERT_TRUE(puIsFieldCipher_bln(enc));
    EXPECT_EQ(puFieldCrypto_str(enc, QStringLiteral("ofis anahtarı"), QStringLiteral("D")), plain);
    // Wrong phrase or a changed character: the cipher text stays, never a wrong plain text.
    EXPECT_EQ(puFieldCrypto_str(enc, QStringLiteral("başka"), QStringLiteral("D")), enc);
    // The null phrase means the installation's phrase, which is not the one used above, so this is
    // another wrong phrase and not a missing one.
    EXPECT_EQ(puFieldCrypto_str(enc, QString(), QStringLiteral("D")), enc);
    // Samples the front, the middle and the very last character of the cipher text. Each changed
    // text must come back exactly as it was passed in, which is how the field cipher reports that
    // it could not decipher.
    for (int pos : {4, 10, int(enc.size()) / 2, int(enc.size()) - 1}) {
        const QString bad = flipHexAt(enc, pos);
        EXPECT_EQ(puFieldCrypto_str(bad, QStringLiteral("ofis anahtarı"), QStringLiteral("D")), bad) << pos;
    }
    // A legacy plain value deciphers to itself.
    EXPECT_EQ(puFieldCrypto_str(QStringLiteral("eski"), QString(), QStringLiteral("D")), QStringLiteral("eski"));
}

TEST_F(Crypto, InstallationSecretIsCreatedOnceWithOwnerOnlyRights)
{
    // The first call creates the secret and stores it; the second must read the same one back. A
    // secret that changed between calls would make every field enciphered before unreadable.
    const QString s1 = qx::formats::installSecret(qx::formats::kFieldPassPhrase);
    ASSERT_EQ(s1.size(), 64);
    EXPECT_EQ(qx::formats::installSecret(qx::formats::kFieldPassPhrase), s1);
    // Each secret name has a value of its own, so the field phrase does not reveal the file key.
    EXPECT_NE(qx::formats::installSecret(qx::formats::kFileCipherKey), s1);
    const QString file = path(QStringLiteral("settings/keys/FieldPassPhrase.key"));
    ASSERT_TRUE(QFileInfo::exists(file));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The file must have exactly owner read and write. For the folder only the group and other
    // bits have to be clear: 0700 passes, while 0750 fails because 0750 & 0077 leaves 0050.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("settings/keys"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    // The file holds the secret as text; trimming allows for a line end after it.
    EXPECT_EQ(readFile(file).trimmed(), s1.toLatin1());

    // Another installation has another phrase: its field texts do not open here.
    const QString enc = puFieldCrypto_str(QStringLiteral("x"), QString(), QStringLiteral("E"));
    // Switching the folder in mid-test stands in for a second installation. Its own new phrase
    // cannot open enc, so the text comes back as it went in.
    qx::formats::setSettingsFolder(path(QStringLiteral("other")));
    EXPECT_EQ(puFieldCrypto_str(enc, QString(), QStringLiteral("D")), enc);
}

TEST_F(Crypto, AKeyFileOthersCanReadIsRefusedAndKept)
{
    const QString s1 = qx::formats::installSecret(qx::formats::kFileCipherKey);
    ASSERT_EQ(s1.size(), 64);
    const QString file = path(QStringLiteral("settings/keys/FileCipherKey.key"));
    // Any right for group or others counts, not just reading: 0602 gives others write access only
    // and is refused like 0644 and 0660.
    for (mode_t loose : {mode_t(0644), mode_t(0660), mode_t(0602)}) {
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), loose), 0);
        EXPECT_EQ(qx::formats::installSecret(qx::formats::kFileCipherKey), QString()) << loose;
        // The message has to name the mode the file needs, so that the user can put it right.
        EXPECT_TRUE(qx::formats::installSecretError().contains(QStringLiteral("0600"))) << loose;
        // Nothing enciphers with it, and the file is not replaced by a new key.
        const QString src = writeFile(QStringLiteral("acik.txt"), "gizli");
        // The null password makes the file cipher ask for the refused key. It has to fail with 0
        // and not carry on with a substitute.
        EXPECT_EQ(mdlCrypto::puFileEncrypt_lng(src, path(QStringLiteral("kapali")), QString(), CryptoFileHeader()), 0);
        // Replacing the file with a fresh key would lock out everything enciphered with the old
        // one, so its content must survive the refusal.
        EXPECT_EQ(readFile(file).trimmed(), s1.toLatin1());
    }
    // With the rights restored the same key is served again and the error text is gone, so a
    // refusal is not remembered.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_EQ(qx::formats::installSecret(qx::formats::kFileCipherKey), s1);
    EXPECT_TRUE(qx::formats::installSecretError().isEmpty());
}

TEST_F(Crypto, FailedEncipherNeverReturnsThePlainText)
{
    // A settings folder that cannot be created: no default phrase exists.
    writeFile(QStringLiteral("blocker"), "file");
    // "blocker" is a regular file, so no folder can be made beneath it whatever rights the test
    // runs with.
    qx::formats::setSettingsFolder(path(QStringLiteral("blocker/settings")));
    // Enciphering fails differently from deciphering: it returns an empty text, since handing back
    // the input would let the caller store the password in the clear.
    EXPECT_EQ(puFieldCrypto_str(QStringLiteral("parola"), QString(), QStringLiteral("E")), QString());
    // The output starts with a value so that the check below proves the failing call empties it
    // and does not merely leave it alone.
    QString out = QStringLiteral("önceki");
    EXPECT_EQ(mdlCrypto::puStringEncrypt_lng(QStringLiteral("parola"), out, QString(), QStringLiteral("API")), 0);
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(Crypto, FileCipherRoundTripsWithHeaderAndDetectsTampering)
{
    CryptoFileHeader h;
    // Reading a header from a null string fills in the defaults, checked here field by field.
    mdlCrypto::puFileHeaderRead(h, QString());
    EXPECT_EQ(h.version, QStringLiteral("00.00.0000"));
    EXPECT_EQ(h.date, QStringLiteral("09.09.2009"));
    EXPECT_EQ(h.type, QStringLiteral("IMP"));
    h.type = QStringLiteral("API");
    h.version = QStringLiteral("01.02.0003");

    const QByteArray content = QByteArray("<yevmiye>ğüş</yevmiye>\r\n").repeated(100);
    // The content has line ends of its own, so the header must be taken to end at the first one
    // only.
    const QString src = writeFile(QStringLiteral("fis.xml"), content);
    // Success is -1 and failure is 0 for these calls, so a test for a positive result would miss
    // every success. Source and target are the same file here.
    ASSERT_EQ(mdlCrypto::puFileEncrypt_lng(src, src, QString(), h), -1);  // in place
    const QByteArray enc = readFile(src);
    // The header stays readable in front of the cipher text: ten characters of version, ten of
    // date and three of type, with no separators. The date is the default, as only type and
    // version were set.
    EXPECT_TRUE(enc.startsWith("<FHD>01.02.0003" "09.09.2009" "API</FHD>\r\n"));
    EXPECT_FALSE(enc.contains("yevmiye"));

    CryptoFileHeader got;
    const QString out = path(QStringLiteral("acik.xml"));
    ASSERT_EQ(mdlCrypto::puFileDecrypt_lng(src, out, QString(), got), -1);
    EXPECT_EQ(readFile(out), content);
    EXPECT_EQ(got.type, QStringLiteral("API"));
    EXPECT_EQ(got.version, QStringLiteral("01.02.0003"));

    // Wrong password, a changed byte, a cut file: failure, and the target is untouched.
    writeFile(QStringLiteral("hedef.xml"), "eski");
    // The target already holds "eski"; finding it unchanged after the failures shows that nothing
    // is written before the input has been verified.
    const QString target = path(QStringLiteral("hedef.xml"));
    EXPECT_EQ(mdlCrypto::puFileDecrypt_lng(src, target, QStringLiteral("yanlış"), got), 0);
    QByteArray bad = enc;
    // Flips a single bit near the end of the file; the length and the header stay as they were.
    bad[bad.size() - 20] = char(bad[bad.size() - 20] ^ 0x01);
    EXPECT_EQ(mdlCrypto::puFileDecrypt_lng(writeFile(QStringLiteral("bad1"), bad), target, QString(), got), 0);
    EXPECT_EQ(mdlCrypto::puFileDecrypt_lng(writeFile(QStringLiteral("bad2"), enc.left(enc.size() / 2)), target,
                                           QString(), got), 0);
    // A plain text without header or seal is refused too, and not copied through.
    EXPECT_EQ(mdlCrypto::puFileDecrypt_lng(writeFile(QStringLiteral("bad3"), content), target, QString(), got), 0);
    EXPECT_EQ(readFile(target), QByteArray("eski"));

    // The header is bound into the seal: changing its version, date or type,
    // or cutting it off, makes the file fail to open.
    const QByteArray body = enc.mid(enc.indexOf("\r\n") + 2);
    // QByteArray::replace works in place, so each variant starts from its own copy of enc. The
    // first three keep the file's length and alter one header field each; the last has no header
    // line at all.
    const QByteArray changed[] = {
        QByteArray(enc).replace("01.02.0003", "09.09.9999"),
        QByteArray(enc).replace("09.09.2009", "01.01.2030"),
        QByteArray(enc).replace("API</FHD>", "IMP</FHD>"),
        body,
    };
    for (const QByteArray &c : changed)
        EXPECT_EQ(mdlCrypto::puFileDecrypt_lng(writeFile(QStringLiteral("hdr"), c), target, QString(), got), 0)
            << c.left(40).toStdString();
    EXPECT_EQ(readFile(target), QByteArray("eski"));

    // Files written before the header was bound still open, with or without
    // their header line; without one the default type applies.
    const QByteArray oldBody =
        qx::formats::sealBytes(content, qx::formats::deriveKey(mdlCrypto::puCommonKey_str(), "file"));
    // An empty result would mean the sealing failed, and the checks below would then test nothing.
    // The older form seals with the same derived key but binds no header.
    ASSERT_FALSE(oldBody.isEmpty());
    ASSERT_EQ(mdlCrypto::puFileDecrypt_lng(writeFile(QStringLiteral("eski1"), enc.left(enc.indexOf("\r\n") + 2) + oldBody),
                                           out, QString(), got), -1);
    EXPECT_EQ(got.version, QStringLiteral("01.02.0003"));
    EXPECT_EQ(readFile(out), content);
    // Without a header line the reader cannot know the type and reports the default, though got
    // still held "API" from the call before.
    ASSERT_EQ(mdlCrypto::puFileDecrypt_lng(writeFile(QStringLiteral("nohdr"), oldBody), out, QString(), got), -1);
    EXPECT_EQ(got.type, QStringLiteral("IMP"));
    EXPECT_EQ(readFile(out), content);

    CryptoFileHeader unknown;
    // A type outside the known ones is refused when enciphering, so no file with such a header is
    // produced.
    unknown.type = QStringLiteral("XYZ");
    EXPECT_EQ(mdlCrypto::puFileEncrypt_lng(src, path(QStringLiteral("x")), QString(), unknown), 0);
}

// A text sealed a piece at a time is, byte for byte, the text sealed whole
// (same key, associated data and IV), for pieces of any size, empty ones and
// an empty text included; a file written in pieces is the whole writer's file.
TEST_F(Crypto, ASealInPiecesIsTheWholeSeal)
{
    const QByteArray key = qx::formats::deriveKey(QStringLiteral("parça"), "file");
    const QByteArray aad = QByteArrayLiteral("<FHD>head</FHD>");
    // Sealing normally draws a random IV, so two seals of one text would never match. The fixed IV
    // stays in force until it is cleared further down, and both comparisons in this test depend on
    // it.
    qx::formats::setSealIvForTests(QByteArray("0123456789ab"));
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += QByteArray::number(i * 7919) + (i % 13 ? " " : "\r\n");
    // The listed pieces need not cover the text. The odd ones add up to 4478 bytes, less than the
    // text holds, so one more update takes all the rest.
    struct Case {
        const char *name;
        QByteArray plain;
        QList<int> pieces;
    } cases[] = {
        {"one piece", text, {int(text.size())}},
        {"odd pieces with empty ones", text, {1, 0, 15, 16, 17, 4096, 0, 333}},
        {"an empty text", QByteArray(), {0}},
    };
    for (const Case &c : cases) {
        qx::formats::SealStream s;
        QByteArray out, part;
        // begin, update and finish may each yield output, and the sealed text is their parts
        // joined in that order. Leaving out the part from begin or finish would give a text that
        // differs from the whole seal.
        ASSERT_TRUE(s.begin(key, aad, &part)) << c.name;
        out += part;
        qsizetype at = 0;
        // Runs while text or listed pieces remain. The second condition makes sure a zero-length
        // piece is really passed to update: the empty text gets one turn with n = 0, not none.
        for (int i = 0; at < c.plain.size() || i < c.pieces.size(); ++i) {
            const qsizetype n = i < c.pieces.size() ? qMin<qsizetype>(c.pieces[i], c.plain.size() - at) : c.plain.size() - at;
            ASSERT_TRUE(s.update(c.plain.constData() + at, n, &part)) << c.name;
            out += part;
            at += n;
        }
        ASSERT_TRUE(s.finish(&part)) << c.name;
        out += part;
        EXPECT_EQ(out, qx::formats::sealBytesBound(c.plain, key, aad)) << c.name;
    }

    CryptoFileHeader header;
    header.type = QStringLiteral("API");
    QByteArray whole;
    ASSERT_TRUE(mdlCrypto::puBytesEncrypt(text, whole, QString(), header));
    const QString target = path(QStringLiteral("parca.WQL"));
    {
        // The inner block destroys the writer before the file is read back. The last piece may be
        // shorter than 1000 bytes, as mid stops at the end of the text.
        mdlCrypto::FileSealWriter w(target, QString(), header);
        for (qsizetype at = 0; at < text.size(); at += 1000)
            ASSERT_TRUE(w.write(text.mid(at, 1000)));
        ASSERT_TRUE(w.commit());
    }
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), whole);
    // Must come after the last comparison. The check that follows seals the same input twice and
    // expects two different results, which shows that the fixed IV no longer applies.
    qx::formats::setSealIvForTests(QByteArray());
    EXPECT_NE(qx::formats::sealBytesBound(text, key, aad), qx::formats::sealBytesBound(text, key, aad)) << "a random IV again";
}

// A file read a piece at a time gives the text of the whole read, and its
// end (0) only once the tag holds: a changed byte, a cut file or a changed
// header ends in a failure (-1), whatever was handed out before.
TEST_F(Crypto, AFileReadInPiecesIsTheWholeReadAndItsEndIsChecked)
{
    CryptoFileHeader h;
    h.type = QStringLiteral("API");
    h.version = QStringLiteral("01.02.0003");
    // At 27 bytes a line in UTF-8 this makes 243000 bytes, far more than the 1000-byte buffer used
    // for reading below.
    const QByteArray content = QByteArray("<yevmiye>ğüş</yevmiye>\r\n").repeated(9000);  // several pieces
    QByteArray enc;
    ASSERT_TRUE(mdlCrypto::puBytesEncrypt(content, enc, QString(), h));
    // Offset of the first byte after the header line, so enc.left(line) is the header with its
    // line end.
    const qsizetype line = enc.indexOf("\r\n") + 2;
    const QByteArray oldBody =
        qx::formats::sealBytes(content, qx::formats::deriveKey(mdlCrypto::puCommonKey_str(), "file"));
    QByteArray flipped = enc;
    flipped[flipped.size() - 20] = char(flipped[flipped.size() - 20] ^ 0x01);
    // opens and whole differ for damaged files: the reader accepts them at the start and can
    // detect the damage only at the end. Only the plain text is turned away at once.
    const struct {
        const char *name;
        QByteArray file;
        bool opens;  // ok() at the start
        bool whole;  // read to its end
    } cases[] = {
        {"the bound file", enc, true, true},
        {"an older file with its header line", enc.left(line) + oldBody, true, true},
        {"an older file without one", oldBody, true, true},
        {"a changed byte", flipped, true, false},
        {"a cut file", enc.left(enc.size() / 2), true, false},
        {"a changed header", QByteArray(enc).replace("01.02.0003", "09.09.9999"), true, false},
        {"a plain text", content, false, false},
    };
    for (const auto &c : cases) {
        mdlCrypto::FileOpenReader r(writeFile(QStringLiteral("parca"), c.file), QString());
        EXPECT_EQ(r.ok(), c.opens) << c.name;
        QByteArray got;
        qint64 n = 0;
        char buffer[1000];
        // Both 0 and -1 end the loop, so n has to be looked at afterwards to tell a verified end
        // from a failure. Until then, the bytes gathered in got are unverified, and a caller must
        // be ready to discard them.
        while ((n = r.read(buffer, sizeof buffer)) > 0)
            got.append(buffer, n);
        EXPECT_EQ(n, c.whole ? 0 : -1) << c.name;
        if (c.whole) {
            EXPECT_EQ(got, content) << c.name;
        }
    }
}

// A writer given up before its commit leaves the old file whole and no other.
TEST_F(Crypto, AFileWriterNotCommittedLeavesTheOldFile)
{
    const QString target = path(QStringLiteral("eski.WQL"));
    {
        // The block closes the file, so "eski" is on disk before the writer starts.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski");
    }
    CryptoFileHeader header;
    header.type = QStringLiteral("API");
    {
        // The writer goes out of scope without commit, after taking 100000 bytes. Its destruction
        // has to discard them.
        mdlCrypto::FileSealWriter w(target, QString(), header);
        ASSERT_TRUE(w.write(QByteArray(100000, 'x')));
    }
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("eski"));
    // The listing counts files only, so folders do not disturb it. A temporary file left behind by
    // the writer would show up here.
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("eski.WQL")});
    // An unknown type already shows after construction: ok() is false and failure() names the
    // stage, with no write needed.
    mdlCrypto::FileSealWriter bad(target, QString(), CryptoFileHeader{QString(), QString(), QStringLiteral("XYZ")});
    EXPECT_FALSE(bad.ok());
    EXPECT_STREQ(bad.failure(), "seal");
}

TEST_F(Crypto, StringCipherEnginesAndOlderTextCipher)
{
    for (const char *engine : {"API", "IMP"}) {
        QString enc, dec;
        ASSERT_EQ(mdlCrypto::puStringEncrypt_lng(QStringLiteral("<kurulum/>"), enc, QStringLiteral("k"),
                                                 QString::fromLatin1(engine)), -1);
        ASSERT_EQ(mdlCrypto::puStringDecrypt_lng(enc, dec, QStringLiteral("k"), QString::fromLatin1(engine)), -1);
        EXPECT_EQ(dec, QStringLiteral("<kurulum/>"));
        // dec still holds the text from the successful call, so the empty result proves that a
        // wrong phrase clears the output.
        EXPECT_EQ(mdlCrypto::puStringDecrypt_lng(enc, dec, QStringLiteral("x"), QString::fromLatin1(engine)), 0);
        EXPECT_TRUE(dec.isEmpty());
    }
    QString enc;
    EXPECT_EQ(mdlCrypto::puStringEncrypt_lng(QStringLiteral("a"), enc, QString(), QStringLiteral("DES")), 0);
    // The third argument selects the direction, 0 to encipher and 1 to decipher. The fourth is
    // what comes back when a text cannot be deciphered, as "bilinmeyen" shows.
    const QString old = mdlCrypto::puSifreleme_str(QStringLiteral("değer"), QStringLiteral("p"), 0);
    EXPECT_EQ(mdlCrypto::puSifreleme_str(old, QStringLiteral("p"), 1), QStringLiteral("değer"));
    EXPECT_EQ(mdlCrypto::puSifreleme_str(QStringLiteral("bilinmeyen"), QStringLiteral("p"), 1, QStringLiteral("yedek")),
              QStringLiteral("yedek"));
}

TEST_F(Crypto, NoKeyOrPassPhraseIsCompiledIn)
{
    const QByteArray secret = qx::formats::installSecret(qx::formats::kFieldPassPhrase).toLatin1();
    ASSERT_FALSE(secret.isEmpty());
    // Looks through the test program itself and the static library. QUXOR_BUILD_DIR has to be
    // defined by the build as a string literal, since it is joined to the path at compile time.
    const QStringList binaries = {QCoreApplication::applicationFilePath(),
                                  QStringLiteral(QUXOR_BUILD_DIR "/common/formats/libquxor_formats.a")};
    // Like `strings`: runs of printable characters; none may look like key material.
    // Hex with letters and digits (a 128-bit key or more), or padded Base64.
    static const QRegularExpression keyLike(
        QStringLiteral("^(?=.*[A-Fa-f])(?=.*[0-9])[0-9A-Fa-f]{32,}$|^[A-Za-z0-9+/]{40,}={1,2}$"));
    for (const QString &bin : binaries) {
        QFile f(bin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << bin.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains(secret));
        QByteArray run;
        QStringList suspicious;
        for (char c : bytes) {
            // Collects runs of printable bytes and judges each when it ends. The hex constants in
            // this file escape notice because QStringLiteral stores UTF-16, whose zero bytes cut
            // them into single characters. The same 32 digits in a plain char literal could make
            // this test fail.
            if (c >= 0x20 && c < 0x7f) {
                run += c;
                continue;
            }
            // The pattern must match the whole run, and its hex branch wants a letter and a digit,
            // so 32 zeros or hex digits inside a longer text are not reported.
            if (run.size() >= 32 && keyLike.match(QString::fromLatin1(run)).hasMatch())
                suspicious << QString::fromLatin1(run);
            run.clear();
        }
        EXPECT_TRUE(suspicious.isEmpty()) << bin.toStdString() << ": " << suspicious.join(QLatin1Char(' ')).toStdString();
    }
}

// Uses no fixture, as nothing here needs a settings folder. The expected digests are the
// well-known values for "abc", in upper-case hex.
TEST(Hashes, DigestsBase64AndGuids)
{
    EXPECT_EQ(mdlChilkat::puMd5Hex_str(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(mdlChilkat::puSha256Hex_str(QStringLiteral("abc")),
              QStringLiteral("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
    // With true as second argument the text is a file path; a file that cannot be read gives an
    // empty string, not the digest of nothing.
    EXPECT_EQ(mdlChilkat::puMd5Hex_str(QStringLiteral("/nonexistent/file"), true), QString());
    // Text is encoded as UTF-8 first: ğ is the bytes C4 9F, which Base64 writes as "xJ8=".
    EXPECT_EQ(mdlChilkat::puBase64_str(QStringLiteral("ğ"), QStringLiteral("e")), QStringLiteral("xJ8="));
    EXPECT_EQ(mdlChilkat::puBase64_str(QStringLiteral("xJ8="), QStringLiteral("d")), QStringLiteral("ğ"));
    EXPECT_EQ(mdlChilkat::puBase64_str(QString(), QStringLiteral("e")), QString());
    EXPECT_EQ(mdlChilkat::puBase64_str(QStringLiteral("@@@"), QStringLiteral("d")), QString());
    // 100 bytes make 136 Base64 characters, so the wrapped form breaks after 76 and leaves 60 for
    // the second line. Decoding has to skip the line end.
    const QString mime = mdlChilkat::puBase64_str(QStringLiteral("x").repeated(100), QStringLiteral("e"), true);
    EXPECT_EQ(mime.indexOf(QStringLiteral("\r\n")), 76);
    EXPECT_EQ(mdlChilkat::puBase64_str(mime, QStringLiteral("d")), QStringLiteral("x").repeated(100));

    const QRegularExpression forms[] = {
        QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")),
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")),
        QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")),
        QRegularExpression(QStringLiteral("^\\{[0-9A-F]{32}\\}$")),
    };
    // Pairs with forms by index, so the two lists must keep the same order. Flag 1 gives capitals,
    // 2 leaves out the dashes, and 7 shows both together with braces added.
    const int flags[] = {0, 1, 2, 7};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(forms[i].match(puNewGuid_str(flags[i])).hasMatch()) << flags[i];
    EXPECT_NE(puNewGuid_str(0), puNewGuid_str(0));
}
