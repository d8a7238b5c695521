/*
 * Runs the workstation's end of the link as a state machine held in stage_. Main_ClientCon starts
 * it: SMTP_Baglan opens the socket, then each incoming record passes from onDataArrival to handle,
 * which sends the next request and moves the stage on until Ready sets the link flag.
 * Main_ClientCon polls that flag and the ending flag from a modal wait box, so the two halves meet
 * through ProgramState and not through calls. Sending and receiving share element 0 of gNetData,
 * so a handler has to copy the info out before it sends. LoadSockDLL must have succeeded before
 * connecting, and release undoes it.
 */
#include "quxor/FrmWQ_SMTP.h"

#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/PathCheck.h"
#include "quxor/core/ProgramState.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/LinkAuth.h"
#include "common/formats/MdlQuxorNetwork.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/formats/IstemciSocket.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace {

// Holder of the single link object. The function-local static is built at the first call, and both
// instance and release reach the object through it, so after a release the next instance call
// makes a fresh one at stage NotConnected.
std::unique_ptr<FrmWQ_SMTP> &link()
{
    static std::unique_ptr<FrmWQ_SMTP> l;
    return l;
}

// Works on a copy and writes it back, so the shared record and the returned text agree. For
// example code 0, "abc", code 255 becomes " abc " and then "abc". Callers must take the result
// before SMTP_BilgiGONDER, which overwrites the same Info field.
QString infoField()
{
    // Zero and code-255 characters become blanks, and the cleaned text is
    // kept in the record.
    QString info = MdlQuxorNetwork::gNetData()[0].Info;
    for (QChar &c : info)
        if (c.unicode() == 0 || c.unicode() == 255)
            c = QLatin1Char(' ');
    info = info.trimmed();
    MdlQuxorNetwork::gNetData()[0].Info = info;
    return info;
}

const QString kNotProven = QStringLiteral("Ana makina ofis anahtarıyla doğrulanamadı; bağlantı reddedildi.");

// Tries the share by really creating a file, since reading attributes would not show whether a
// write succeeds. QTemporaryFile replaces the XXXXXX with a unique ending, so workstations testing
// the same folder do not collide, and it removes the file when probe goes out of scope.
bool folderWritable(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("test.tst.XXXXXX")));
    return probe.open();
}

}  // namespace

FrmWQ_SMTP::FrmWQ_SMTP(QObject *parent) : QObject(parent)
{
    connect(&sock_, &ClsSock::DataArrival, this, [this](long) { onDataArrival(); });
    connect(&sock_, &ClsSock::Closed, this, &FrmWQ_SMTP::onClosed);
    connect(&sock_, &ClsSock::FrameDropped, this, [this](int, const QString &why) { frameDropped(why); });
    // The socket's own error handling is cancelled whenever it passes a cancel flag, because
    // onError shows the messages and decides on a retry itself. The pointer may be null, hence the
    // test.
    connect(&sock_, &ClsSock::Error, this,
            [this](int number, const QString &description, long, const QString &, const QString &, long, bool *cancel) {
                if (cancel)
                    *cancel = true;
                onError(number, description);
            });
}

FrmWQ_SMTP *FrmWQ_SMTP::instance()
{
    if (!link())
        link().reset(new FrmWQ_SMTP());
    return link().get();
}

// Takes the link down from the outside in: first the program-wide pointer, then the library's
// object, then the wrapper's reference to it, then the library. The wrapper must let go before
// unload, as the object's code lives in the library. Calling it with no link does nothing.
void FrmWQ_SMTP::release()
{
    if (!link())
        return;
    // The shared pointer is cleared only when it still points at this link's wrapper; a socket set
    // by someone else is left alone.
    if (MdlQuxorNetwork::programSock() == &link()->sock_)
        MdlQuxorNetwork::setProgramSock(nullptr);
    if (auto *s = qobject_cast<quxor::IstemciSocket *>(link()->object_.data()))
        s->Bitir();
    link()->sock_.SetDLL(nullptr);
    link()->loader_.unload();
    link().reset();
}

// "srv:9600" gives srv and 9600, while "srv" gives srv and kPort. The text is cut only when there
// is exactly one colon, it is not the first character and a number from 1 to 65535 follows.
// "fe80::1" has two colons and so stays whole as a host, with kPort.
void FrmWQ_SMTP::splitHost(const QString &text, QString *host, int *port)
{
    QString t = text.trimmed();
    *port = kPort;
    const int colon = int(t.lastIndexOf(QLatin1Char(':')));
    if (colon > 0 && t.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const int p = t.mid(colon + 1).toInt(&ok);
        if (ok && p > 0 && p < 65536) {
            *port = p;
            t.truncate(colon);
        }
    }
    *host = t;
}

// Each failure shows its message first and returns a nonzero number with object_ still unset by
// this call. On success the wrapper is published as the program's socket and the computer, session
// and station names are set as the link's identity, so this has to run before the first
// connection.
int FrmWQ_SMTP::LoadSockDLL()
{
    QX_TRACE("MdlWQ_Quxor", "LoadSockDLL");
    const QString file = qx::programFolder() + QStringLiteral("quxor_istemci.so");
    if (!QFileInfo::exists(file)) {
        MdlWQForm::gMsgBox(QStringLiteral("'%1' bulunamıyor!...").arg(file), QString(), 0, 16);
        return 53;
    }
    loader_.setFileName(file);
    QObject *o = loader_.instance();
    auto *s = qobject_cast<quxor::IstemciSocket *>(o);
    // Two tests: the cast proves the start and stop interface, and inherits compares the class
    // name, which also works for a class compiled into the library separately. The static_cast
    // below relies on the second one.
    if (!s || !o->inherits("SockClient")) {
        MdlWQForm::gMsgBox(QStringLiteral("'%1' yüklenemedi!...\r\n%2").arg(file, loader_.errorString()), QString(), 0, 16);
        return 429;
    }
    // Kept in a QPointer, so it turns null by itself if the library's object is destroyed;
    // repointSocket and release depend on that.
    object_ = o;
    s->Baslat();
    // The library's object is the framework's socket client, made by the
    // library's own copy of it: the wrapper drives it by that class.
    sock_.SetDLL(static_cast<SockClient *>(o));
    MdlQuxorNetwork::setProgramSock(&sock_);
    MdlQuxorNetwork::LinkIdentity id;
    id.computerName = qx::computerName();
    id.terminal = QString::number(qx::sessionId());
    id.winStation = qx::sessionStationName();
    MdlQuxorNetwork::setLinkIdentity(id);
    return 0;
}

// With no library object the wrapper keeps whatever it drives and is only published again as the
// program's socket.
void FrmWQ_SMTP::repointSocket()
{
    if (object_)
        sock_.SetDLL(static_cast<SockClient *>(object_.data()));
    MdlQuxorNetwork::setProgramSock(&sock_);
}

// Cancelling returns false and leaves the old name in place. On acceptance the trimmed text goes
// into the socket's tag exactly as typed, port included; SMTP_Baglan splits it later, and the
// whole text is what gets stored after the proof.
bool FrmWQ_SMTP::AnaMakinaSor(bool showNotFound)
{
    if (showNotFound)
        notice(QStringLiteral("Ana makina bulunamıyor!.."), 2, 16);
    QInputDialog box;
    box.setObjectName(QStringLiteral("AnaMakinaSor"));
    box.setWindowTitle(QStringLiteral("Ana Makina"));
    box.setLabelText(QStringLiteral("Ana Makina Adı veya IP"));
    box.setTextValue(sock_.Tag());
    box.setOkButtonText(QStringLiteral("Tamam"));
    box.setCancelButtonText(QStringLiteral("Vazgeç"));
    box.setFixedWidth(300);
    if (box.exec() != QDialog::Accepted)
        return false;
    sock_.setTag(box.textValue().trimmed());
    return true;
}

// Used for the first attempt and for each retry from onError. With no host name it asks for one,
// and cancelling that question sets the ending flag, which stops the method before it touches the
// socket.
void FrmWQ_SMTP::SMTP_Baglan()
{
    QX_TRACE("FrmWQ_SMTP", "SMTP_Baglan");
    if (sock_.Tag().isEmpty() && !AnaMakinaSor(true))
        ProgramState::setEndingFlag(true);
    if (ProgramState::endingFlag())
        return;
    // A retry uses the same socket object, so a connection still open or half open is closed
    // first.
    if (sock_.state() != 0)
        sock_.CloseSock();
    splitHost(sock_.Tag(), &host_, &port_);
    // Set before Connect, because handle takes the opening ILK_BAGLANTI record only in this stage.
    // It also sends a retry back to the first step of the handshake.
    stage_ = Connecting;
    sock_.Connect(host_, port_);
}

// Starts the connection and then blocks in a modal box whose event loop lets the socket signals
// run. Succeeds only if the link became ready, was not cancelled, and the data folder exists and
// accepts a test file. Any other outcome shows the reason and closes the database.
bool FrmWQ_SMTP::Main_ClientCon()
{
    QX_TRACE("MdlWQ_Quxor", "Main_ClientCon");
    QString host = MdlReg::RegValue(MdlReg::RegRead, QString(), QStringLiteral("DataSource"), MdlReg::kRegNotFound,
                                    MdlReg::HKEY_LOCAL_MACHINE)
                       .toString();
    // A missing registry value comes back as the marker kRegNotFound. It is turned into an empty
    // name so that SMTP_Baglan asks for the host instead of trying to connect to the marker.
    if (host == MdlReg::kRegNotFound)
        host.clear();
    QString failure = QStringLiteral("Ana Makina ile iletişim kurulamıyor!");
    sock_.setTag(host.trimmed());
    SMTP_Baglan();
    bool ok = false;
    if (!ProgramState::endingFlag()) {
        QDialog wait;
        wait.setObjectName(QStringLiteral("FrmWQBekleme"));
        wait.setWindowTitle(ProgramState::caption());
        auto *l = new QVBoxLayout(&wait);
        l->addWidget(new QLabel(QStringLiteral("Ana makina ile bağlantı kuruluyor, lütfen bekleyiniz..."), &wait));
        auto *cancel = new QPushButton(QStringLiteral("İptal"), &wait);
        l->addWidget(cancel, 0, Qt::AlignRight);
        bool cancelled = false;
        // Tells a wait that ended by readiness or by the cancel button from one that ended
        // otherwise. If the box is rejected, by the ending flag or by closing its window, tagged
        // stays false and the general failure text is used.
        bool tagged = false;
        connect(cancel, &QPushButton::clicked, &wait, [&]() {
            cancelled = tagged = true;
            wait.accept();
        });
        QTimer tick;
        tick.setInterval(100);
        // The handshake may finish or fail at any moment while the box is open, so the result is
        // looked up every 100 ms in ProgramState rather than signalled to the box.
        connect(&tick, &QTimer::timeout, &wait, [&]() {
            if (ProgramState::linkReady()) {
                tagged = true;
                wait.accept();
            } else if (ProgramState::endingFlag()) {
                wait.reject();
            }
        });
        tick.start();
        wait.exec();
        tick.stop();
        if (tagged) {
            const QString root = mdlQuxorDB::puDataRoot_str();
            // The order matters: cancelling outranks the folder tests, and rootProblem_ comes
            // before them because a refused path is not stored, so puDataRoot_str would not name
            // the folder the main machine sent.
            if (cancelled)
                failure = QStringLiteral("İptal edildi.");
            else if (!rootProblem_.isEmpty())
                failure = rootProblem_;
            else if (!QFileInfo(root).isDir())
                failure = QLatin1Char('\'') + root + QStringLiteral("' bulunamıyor!");
            else if (!folderWritable(root))
                failure = QLatin1Char('\'') + root + QStringLiteral("' Paylaşım Problemli!");
            else
                ok = true;
        }
    }
    if (!ok) {
        MdlWQForm::MsgBoxEX(failure, QString(), QString(), QString(), 0, 16, 7, std::nullopt, 1, true);
        mdlQuxorDB::APP_DBClose(0);
    }
    return ok;
}

// Rewrites the common fields of the shared record for each call, then sends it. Without a
// connection the program is ended; a send that fails while connected only shows a message and the
// program goes on. No result is returned, so callers cannot tell the two apart.
void FrmWQ_SMTP::SMTP_BilgiGONDER(const QString &command, const QString &info)
{
    QX_TRACE("FrmWQ_SMTP", "SMTP_BilgiGONDER");
    NetDataStruct &r = MdlQuxorNetwork::gNetData()[0];
    r.Version = QStringLiteral("01.00.0000");
    r.Command = command;
    r.Info = info;
    r.ComputerName = qx::computerName();
    // The stage test relies on the order of the enum. In Proving the user field stays empty, from
    // Greeted to Ready it is filled, and Ending must be excluded by name because it ranks above
    // Ready.
    r.Terminal = QString::number(qx::sessionId());
    // The user field only to a main machine that proved itself.
    r.UserID = stage_ >= Greeted && stage_ != Ending ? ProgramState::APP_UserId() : QString();
    r.WinStation = qx::sessionStationName();
    const bool connected = sock_.state() == SockClient::StateConnected;
    const bool sent = connected && sock_.SendData(MdlQuxorNetwork::gsNetDataStructTOStr(0));
    // What the info carried never stays for the next record.
    r.Info.clear();
    if (connected) {
        if (!sent)
            MdlWQForm::gMsgBox(QStringLiteral("Ana makinaya bilgi gönderilemedi."), QString(), 0, 16);
        return;
    }
    ProgramState::setMainState(0);
    endProgram();
}

// Unlike SMTP_BilgiGONDER, a missing connection only gives false here and does not end the
// program. Modul3 and Info are emptied because the record is shared and could still hold earlier
// text.
bool FrmWQ_SMTP::sendModuleReport(const QString &moduleText1, const QString &moduleText2)
{
    if (sock_.state() != SockClient::StateConnected)
        return false;
    NetDataStruct &r = MdlQuxorNetwork::gNetData()[0];
    r.Version = QStringLiteral("01.00.0000");
    r.Command = QStringLiteral("MODUL");
    r.UserID = ProgramState::APP_UserId();
    r.ComputerName = qx::computerName();
    r.Terminal = QString::number(qx::sessionId());
    r.WinStation = qx::sessionStationName();
    r.Modul1 = moduleText1;
    r.Modul2 = moduleText2;
    r.Modul3.clear();
    r.Info.clear();
    return sock_.SendData(MdlQuxorNetwork::gsNetDataStructTOStr(0));
}

// True means the request was handed on, not that the password changed. The new password is kept in
// pendingPassword_ and takes effect in handle, when the sealed answer repeats it.
bool FrmWQ_SMTP::requestPasswordChange(const QString &newPassword)
{
    if (stage_ != Ready || sock_.state() != SockClient::StateConnected)
        return false;
    // Only enciphered under this connection's key, never in the clear.
    const QString sealed = LinkAuth::seal(sessionKey_, QStringLiteral("W:SIFRE_DEGIS"), newPassword);
    if (sealed.isEmpty()) {
        MdlWQForm::gMsgBox(QStringLiteral("Parola ana makinaya gönderilemedi: en fazla %1 bayt olabilir.")
                               .arg(LinkAuth::kMaxSealedBytes),
                           QString(), 0, 16);
        return false;
    }
    // Stored before sending, since handle ignores an answer while this is empty. A second request
    // replaces it, and an answer to the first one then no longer matches.
    pendingPassword_ = newPassword;
    SMTP_BilgiGONDER(QStringLiteral("SIFRE_DEGIS"), sealed);
    return true;
}

// One signal may stand for several records, so it reads until GetData has no more. An unreadable
// record is skipped without ending the loop.
void FrmWQ_SMTP::onDataArrival()
{
    QX_TRACE("FrmWQ_SMTP", "SMTP_DataArrival");
    if (sock_.state() != SockClient::StateConnected)
        return;
    QString text;
    while (sock_.GetData(text)) {
        if (!MdlQuxorNetwork::gsNetDataStrTOStruct(text, 0)) {
            frameDropped(QStringLiteral("kayıt değil"));
            continue;
        }
        handle(MdlQuxorNetwork::gNetData()[0].Command.trimmed());
        // A received info is read by its handler and then forgotten.
        MdlQuxorNetwork::gNetData()[0].Info.clear();
        // A handler may have refused the peer or ended the program; records still queued behind
        // that one must not be acted on.
        if (stage_ == Ending)
            break;
    }
}

// Each dropped record is traced, but the box appears only for the first one. The flag is not reset
// on a reconnect, so it holds for the life of this object.
void FrmWQ_SMTP::frameDropped(const QString &why)
{
    mdlTracing::gs_xxx_trace(QStringLiteral("quxor"), QStringLiteral("FrmWQ_SMTP"),
                             QStringLiteral("Ana makinadan gelen bozuk kayıt atlandı: ") + why, 2);
    if (droppedNotice_)
        return;
    droppedNotice_ = true;
    notice(QStringLiteral("Ana makinadan bozuk bir kayıt geldi; kayıt atlandı, bağlantı sürüyor."), 2);
}

void FrmWQ_SMTP::refusePeer(const QString &why)
{
    mdlTracing::gs_xxx_trace(QStringLiteral("quxor"), QStringLiteral("FrmWQ_SMTP"),
                             QStringLiteral("Ana makina reddedildi: ") + why, 2);
    // The stage changes before the socket is closed, so that a Closed signal caused by this very
    // close finds Ending in onClosed and returns, without a second message about the main machine.
    stage_ = Ending;
    sock_.CloseSock();
    notice(why, 2, 16);
    ProgramState::setMainState(0);
    endProgram();
}

// Each branch checks the stage and drops a command that comes out of turn, so a repeated or early
// record changes nothing. The normal path is Connecting, Proving, Greeted, Accepted, DataKnown,
// Ready, with one request sent at each step but the last.
void FrmWQ_SMTP::handle(const QString &command)
{
    if (command == QLatin1String("ILK_BAGLANTI")) {
        const QString challenge = infoField();
        if (stage_ != Connecting)
            return;
        QString why;
        secret_ = LinkAuth::officeSecret(&why);
        if (secret_.isEmpty()) {
            refusePeer(QStringLiteral("Bu bilgisayarda ofis anahtarı tanımlı değil; ana makinaya bağlanılmadı.\r\n") + why);
            return;
        }
        if (!LinkAuth::isChallenge(challenge)) {
            refusePeer(kNotProven);
            return;
        }
        // Both challenges are kept because the main machine's proof and the session key are worked
        // out from the same pair. The proof sent here uses the role kWorkstation, the one expected
        // back uses kMainMachine.
        mainChallenge_ = challenge;
        ownChallenge_ = LinkAuth::newChallenge();
        stage_ = Proving;
        SMTP_BilgiGONDER(LinkAuth::kCommand,
                         LinkAuth::workstationInfo(ownChallenge_, LinkAuth::proof(secret_, LinkAuth::kWorkstation,
                                                                                  mainChallenge_, ownChallenge_)));
    } else if (command == LinkAuth::kCommand) {
        const QString given = infoField();
        if (stage_ != Proving)
            return;
        if (!LinkAuth::proofMatches(LinkAuth::proof(secret_, LinkAuth::kMainMachine, mainChallenge_, ownChallenge_),
                                    given)) {
            refusePeer(kNotProven);
            return;
        }
        // The session must start before CALISMA_ISTEMI is sent below, since that is the first
        // record to travel signed.
        sessionKey_ = LinkAuth::sessionKey(secret_, mainChallenge_, ownChallenge_);
        // Every record after the proof, both ways, is numbered and signed.
        sock_.client()->startSession(sessionKey_);
        // The host is stored only now, after the proof, so a mistyped name or a refused machine
        // does not replace the working DataSource.
        if (!sock_.Tag().trimmed().isEmpty())
            MdlReg::RegValue(MdlReg::RegWrite, QString(), QStringLiteral("DataSource"), sock_.Tag().trimmed(),
                             MdlReg::HKEY_LOCAL_MACHINE);
        stage_ = Greeted;
        SMTP_BilgiGONDER(QStringLiteral("CALISMA_ISTEMI"), QString::number(qx::sessionId()));
    } else if (command == QLatin1String("KABUL")) {
        if (stage_ != Greeted)
            return;
        stage_ = Accepted;
        SMTP_BilgiGONDER(QStringLiteral("VERI_KAYNAGI"), QString());
        ProgramState::setMainState(1);
    } else if (command == QLatin1String("RED") || command == QLatin1String("KAPAT")) {
        const QString info = infoField();
        // Before the proof only the handshake is read: a refusal there ends
        // the attempt in our own words, never in the peer's.
        if (stage_ < Greeted) {
            // NotConnected also ranks below Greeted; the record is then ignored without a message.
            if (stage_ == Connecting || stage_ == Proving)
                refusePeer(kNotProven);
            return;
        }
        if (!info.isEmpty())
            notice(info, 2);
        ProgramState::setMainState(0);
        endProgram();
    } else if (command == QLatin1String("VERI_KAYNAGI")) {
        const QString info = infoField();
        if (stage_ != Accepted)
            return;
        QString why;
        const QString root = PathCheck::checkDataRoot(info, &why, PathCheck::RootUse::Existing);
        if (root.isEmpty()) {
            // A folder that does not exist is told in the start's words; a
            // path of another form, a system folder or a folder without the
            // data layout is never taken.
            rootProblem_ = QFileInfo(info).isAbsolute() && !info.contains(QLatin1String("..")) && !QFileInfo::exists(info)
                ? QLatin1Char('\'') + info + QStringLiteral("' bulunamıyor!")
                : why;
        } else {
            // Clears a problem left by an earlier attempt, which would otherwise make
            // Main_ClientCon fail although this folder was accepted.
            rootProblem_.clear();
            mdlQuxorDB::puDataRootSet(root);
            // Server databases are named from their paths under the data root.
            qx::DbConnection::setDataRoot(root);
        }
        // Goes on even when the folder was refused. The handshake then still reaches Ready, the
        // wait box closes, and Main_ClientCon shows rootProblem_ instead of waiting on.
        stage_ = DataKnown;
        SMTP_BilgiGONDER(QStringLiteral("PROG_KULLANICI_ADI"), QString());
    } else if (command == QLatin1String("PROG_KULLANICI_ADI")) {
        if (stage_ != DataKnown)
            return;
        stage_ = Ready;
        // This is the flag the wait box polls, so it is set last, when folder and stage are
        // already in place.
        ProgramState::setLinkReady(true);
    } else if (command == QLatin1String("SIFRE_DEGIS")) {
        const QString info = infoField();
        QString confirmed;
        // The answer counts only if a request is open, it opens under this connection's key with
        // the answer's own label, and it repeats the requested password. Clearing pendingPassword_
        // below makes a repeated answer fail this test.
        if (stage_ != Ready || pendingPassword_.isEmpty()
            || !LinkAuth::open(sessionKey_, QStringLiteral("A:SIFRE_DEGIS"), info, &confirmed)
            || confirmed != pendingPassword_)
            return;
        pendingPassword_.clear();
        ProgramState::setPassword(confirmed);
        // The office's document checks the next login with the new password.
        MdlNewWQKur::SET_WQKur_User(MdlNewWQKur::FieldPassWord, ProgramState::APP_UserId(), confirmed);
        notice(QStringLiteral("Parola başarı ile değiştirildi."), 1, 64);
    }
}

void FrmWQ_SMTP::onClosed()
{
    QX_TRACE("FrmWQ_SMTP", "SMTP_Closed");
    if (stage_ == Ending)
        return;
    QApplication::restoreOverrideCursor();
    notice(QStringLiteral("Ana makina işleminize son veriyor!\r\nProgram kapatılıyor..."), 2);
    endProgram();
}

// Three numbers lead to a question about reconnecting and two to a new host name; any other number
// ends the program. A retry goes through SMTP_Baglan, so the handshake begins again with new
// challenges.
void FrmWQ_SMTP::onError(int number, const QString &description)
{
    QX_TRACE("FrmWQ_SMTP", "SMTP_Error");
    Q_UNUSED(description);
    sock_.CloseSock();
    QApplication::restoreOverrideCursor();
    bool retry = false;
    if (number == 10054 || number == 10060 || number == 10061) {
        retry = MdlWQForm::gMsgBox(QStringLiteral("Ana makinaya ulaşırken bir problem oluştu.\r\n"
                                                  "Ana makinanızdaki programın çalıştığına emin olun.\r\n"
                                                  "Yeniden bağlanmayı deneyelim mi?"),
                                   QString(), 4, 32)
            == 6;
    } else if (number == 11001 || number == 11004) {
        retry = AnaMakinaSor(true);
    }
    if (retry)
        SMTP_Baglan();
    else
        endProgram();
}

// The flags are set before the signal, so whoever receives it already sees the program as ending.
// The wait box in Main_ClientCon closes through the same ending flag.
void FrmWQ_SMTP::endProgram()
{
    stage_ = Ending;
    ProgramState::setLinkReady(false);
    ProgramState::setEndingFlag(true);
    emit endingRequested();
}

void FrmWQ_SMTP::notice(const QString &text, int seconds, int icon)
{
    MdlWQForm::MsgBoxEX(text, QString(), QString(), QString(), 0, icon, 7, std::nullopt, seconds, true);
}

#include "moc_FrmWQ_SMTP.cpp"
