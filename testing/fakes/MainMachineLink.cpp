/*
 * Plays the main machine's protocol without any transport: the caller feeds records to answer()
 * and sends what comes back through wire(). greeting() must come first, since it sets the
 * challenge that the workstation's proof is checked against. A good proof yields the session key,
 * and from then on records are checked and signed with it, numbered separately in each direction.
 */
#include "testing/fakes/MainMachineLink.h"

#include "common/formats/CipherKit.h"
#include "common/formats/LinkAuth.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace quxor::testing {

QByteArray testOfficeSecret()
{
    return qx::formats::sha256("QUXOR test ofisi").toHex();
}

bool writeOfficeSecret(const QString &settingsFolder, const QByteArray &secret)
{
    const QString keys = QDir(settingsFolder).filePath(QStringLiteral("keys"));
    if (!QDir().mkpath(keys))
        return false;
    QFile::setPermissions(keys, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile f(QDir(keys).filePath(QStringLiteral("OfficeSecret.key")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The count includes the line end: a secret of 64 digits must write 65 bytes.
    const bool ok = f.write(secret + '\n') == secret.size() + 1;
    f.close();
    return ok && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

MainMachineLink::Record MainMachineLink::greeting()
{
    challenge_ = LinkAuth::newChallenge();
    workstationChallenge_.clear();
    // An empty key makes wire() send unsigned records until the next proof succeeds.
    sessionKey_.clear();
    workstationProven_ = ready_ = false;
    sentSeq_ = receivedSeq_ = 0;
    return {QStringLiteral("ILK_BAGLANTI"), challenge_};
}

QList<MainMachineLink::Record> MainMachineLink::answer(const NetDataStruct &r)
{
    const QString c = r.Command.trimmed();
    if (c == LinkAuth::kCommand) {
        QString theirs, proof;
        if (!LinkAuth::splitWorkstationInfo(r.Info, &theirs, &proof)
            || !LinkAuth::proofMatches(LinkAuth::proof(secret, LinkAuth::kWorkstation, challenge_, theirs), proof)) {
            // An impostor cannot check the workstation either and answers
            // with a proof of its own making; the main machine refuses it.
            if (impostor)
                return {{LinkAuth::kCommand, LinkAuth::proof(secret.isEmpty() ? QByteArray("tahmin") : secret,
                                                             LinkAuth::kMainMachine, challenge_, theirs)}};
            return {{QStringLiteral("RED"), QStringLiteral("Doğrulanamadı")}};
        }
        workstationChallenge_ = theirs;
        workstationProven_ = true;
        sessionKey_ = LinkAuth::sessionKey(secret, challenge_, theirs);
        return {{LinkAuth::kCommand, LinkAuth::proof(secret, LinkAuth::kMainMachine, challenge_, theirs)}};
    }
    // Before the proof, other records get no answer and are not counted as refused.
    if (!workstationProven_)
        return {};
    NetDataStruct bare = r;
    // The tag covers the record with an empty Modul3, as wire() also computes it, so the field is
    // emptied before checking.
    bare.Modul3.clear();
    if (!LinkAuth::recordTagMatches(sessionKey_, LinkAuth::kWorkstation, receivedSeq_, bare.toFixedText(), r.Modul3)) {
        ++refused_;
        return {};
    }
    // Only an accepted record moves the number on. After records 0 and 1, a repeat of 1 is checked
    // against 2 and refused, and the real record 2 still passes.
    ++receivedSeq_;
    // Tests for null, not empty: an empty but non-null refuseWith still refuses.
    if (c == QLatin1String("CALISMA_ISTEMI"))
        return {refuseWith.isNull() ? Record{QStringLiteral("KABUL"), QString()} : Record{QStringLiteral("RED"), refuseWith}};
    if (c == QLatin1String("VERI_KAYNAGI"))
        return {{QStringLiteral("VERI_KAYNAGI"), dataRoot}};
    // With finish off the record falls through to the empty answer and ready_ stays false.
    if (c == QLatin1String("PROG_KULLANICI_ADI") && finish) {
        ready_ = true;
        return {{QStringLiteral("PROG_KULLANICI_ADI"), QString()}};
    }
    if (c == QLatin1String("SIFRE_DEGIS")) {
        QString plain;
        // Cleared first, so that a value that does not open leaves "" and not the previous
        // password.
        passwordChange_.clear();
        if (!LinkAuth::open(sessionKey_, QStringLiteral("W:SIFRE_DEGIS"), r.Info, &plain))
            return {};
        passwordChange_ = plain;
        if (confirmPasswordChange)
            return {{QStringLiteral("SIFRE_DEGIS"), sealForWorkstation(QStringLiteral("A:SIFRE_DEGIS"), plain)}};
    }
    return {};
}

QString MainMachineLink::sealForWorkstation(const QString &label, const QString &plain) const
{
    return LinkAuth::seal(sessionKey_, label, plain);
}

QByteArray MainMachineLink::plainWire(const Record &rec)
{
    NetDataStruct r;
    r.Version = QStringLiteral("01.00.0000");
    r.Command = rec.command;
    r.Info = rec.info;
    return NetWire::frame(NetWire::scramble(r.toFixedText()).toUtf8());
}

QByteArray MainMachineLink::wire(const Record &rec)
{
    // The proof itself travels before the key is in use on either side.
    if (sessionKey_.isEmpty() || rec.command == LinkAuth::kCommand)
        return plainWire(rec);
    NetDataStruct r;
    r.Version = QStringLiteral("01.00.0000");
    r.Command = rec.command;
    r.Info = rec.info;
    // Every call uses up a number, so signed records must be sent once each and in the order they
    // were made. The tag is computed while Modul3 is still empty; the second toFixedText() then
    // includes it.
    r.Modul3 = LinkAuth::recordTag(sessionKey_, LinkAuth::kMainMachine, sentSeq_++, r.toFixedText());
    return NetWire::frame(NetWire::scramble(r.toFixedText()).toUtf8());
}

}  // namespace quxor::testing
