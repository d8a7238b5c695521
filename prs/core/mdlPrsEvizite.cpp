#include "prs/core/mdlPrsEvizite.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QPointer>
#include <QtCore/QProcess>

#include <csignal>
#include <sys/types.h>

namespace mdlPrsEvizite {

namespace {

const QString kSection = QStringLiteral("Personel");
const QString kKey = QStringLiteral("EViziteImzaAnahtari");

// Linux: /proc, the name from the command line's program (the kernel's short
// name is cut at 15 characters) and the session from the status line.
class SystemProcesses final : public ProcessService
{
public:
    QList<Process> processes() const override
    {
        QList<Process> out;
        const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &p : pids) {
            bool isPid = false;
            const qint64 pid = p.toLongLong(&isPid);
            if (!isPid)
                continue;
            QFile stat(QStringLiteral("/proc/") + p + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const int close = line.lastIndexOf(')');
            if (close < 0)
                continue;
            // After the name: state, parent, group, session.
            const QList<QByteArray> f = line.mid(close + 2).split(' ');
            if (f.size() < 4 || f[0] == "Z")
                continue;
            QFile cmd(QStringLiteral("/proc/") + p + QStringLiteral("/cmdline"));
            if (!cmd.open(QIODevice::ReadOnly))
                continue;
            const QByteArray argv0 = cmd.readAll().split('\0').value(0);
            if (argv0.isEmpty())
                continue;
            out.append({pid, f[3].toLong(), QFileInfo(QString::fromLocal8Bit(argv0)).fileName()});
        }
        return out;
    }
    long currentSession() const override { return mdlOlmazsaOlmaz::API_GetSessionId(); }
    bool start(const QString &program, const QStringList &arguments, const QByteArray &input) override
    {
        // Owned by the application: the client lives on after the command,
        // its end is the module's (or the program's).
        auto *p = new QProcess(QCoreApplication::instance());
        p->setProgram(program);
        p->setArguments(arguments);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        p->start();
        if (!p->waitForStarted(10000)) {
            delete p;
            return false;
        }
        p->write(input);
        p->closeWriteChannel();
        return true;
    }
    void terminate(qint64 pid) override { (void)::kill(pid_t(pid), SIGTERM); }
};

std::unique_ptr<ProcessService> &service()
{
    static std::unique_ptr<ProcessService> s = std::make_unique<SystemProcesses>();
    return s;
}

}  // namespace

QString clientFileName() { return QStringLiteral("quxor_sgkViziteClient"); }

ProcessService &processService() { return *service(); }

std::unique_ptr<ProcessService> systemProcessService() { return std::make_unique<SystemProcesses>(); }

void setProcessService(std::unique_ptr<ProcessService> s)
{
    service() = s ? std::move(s) : std::make_unique<SystemProcesses>();
}

QString Q(const QString &value)
{
    if (!value.contains(u' ') && !value.contains(u'"'))
        return value;
    QString v = value;
    v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

qint64 puTs(const QDateTime &local)
{
    // The local wall-clock time counted as if it were UTC, as the client expects.
    return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

QString puNonce_str() { return mdlChlString::puNewGuid_str(1 | 4); }

QString puImzaMetni_str(const QString &user, const QString &workplace, const QString &password, qint64 ts,
                        const QString &nonce)
{
    return QStringLiteral("kullaniciAdi=") + user + QStringLiteral("&isyeriKodu=") + workplace +
           QStringLiteral("&isyeriSifresi=") + password + QStringLiteral("&ts=") + QString::number(ts) +
           QStringLiteral("&nonce=") + nonce;
}

QString puImza_str(const QByteArray &key, const QString &text)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(text.toUtf8(), key, QCryptographicHash::Sha256).toHex());
}

QStringList puKomutSatiri(const QString &user, const QString &workplace, qint64 ts, const QString &nonce)
{
    return {QStringLiteral("kullaniciAdi=") + Q(user), QStringLiteral("isyeriKodu=") + Q(workplace),
            QStringLiteral("ts=") + QString::number(ts), QStringLiteral("nonce=") + Q(nonce)};
}

QString puImzaAnahtari_str()
{
    const QString v = MdlReg::RegValue(MdlReg::RegRead, kSection, kKey, QString(), MdlReg::HKEY_LOCAL_MACHINE).toString();
    return v == MdlReg::kRegNotFound ? QString() : v;
}

void puImzaAnahtariYaz(const QString &key)
{
    if (key.isEmpty())
        (void)MdlReg::RegValue(MdlReg::RegDelete, kSection, kKey, QVariant(), MdlReg::HKEY_LOCAL_MACHINE);
    else
        (void)MdlReg::RegValue(MdlReg::RegWrite, kSection, kKey, key, MdlReg::HKEY_LOCAL_MACHINE);
}

Start puViziteClientBaslat(const Employer &employer, const QString &programFolder)
{
    const QString key = puImzaAnahtari_str();
    if (key.isEmpty())
        return Start::NoKey;
    const QString program = qx::withTrailingSlash(programFolder) + clientFileName();
    if (!QFileInfo(program).isFile())
        return Start::NotInstalled;
    ProcessService &ps = processService();
    const long session = ps.currentSession();
    for (const Process &p : ps.processes())
        if (p.session == session && p.name.contains(clientFileName()))
            return Start::Running;
    const qint64 ts = puTs(QDateTime::currentDateTime());
    const QString nonce = puNonce_str();
    const QString sig =
        puImza_str(key.toUtf8(), puImzaMetni_str(employer.user, employer.workplace, employer.password, ts, nonce));
    const QByteArray input = employer.password.toUtf8() + '\n' + sig.toLatin1() + '\n';
    return ps.start(program, puKomutSatiri(employer.user, employer.workplace, ts, nonce), input) ? Start::Started
                                                                                                : Start::Failed;
}

Start puViziteClientBaslat()
{
    Employer e;
    e.user = MdlQuxorGenel::firmValue(QStringLiteral("Kullanıcı Adı")).toString();
    e.workplace = MdlQuxorGenel::firmValue(QStringLiteral("İşyeri Kodu")).toString();
    bool ok = false;
    e.password = MdlPersonel::puFirmaSifreOku(ServiceDb::DbRef(), QStringLiteral("İşyeri Şifresi"), &ok);
    if (!ok)
        return Start::NoPassword;
    return puViziteClientBaslat(e, qx::programFolder());
}

QString puBaslatMesaj_str(Start result)
{
    switch (result) {
    case Start::Started: return QStringLiteral("E-Vizite istemcisi başlatıldı.");
    case Start::Running: return QStringLiteral("E-Vizite istemcisi zaten çalışıyor.");
    case Start::NotInstalled: return QStringLiteral("E-Vizite istemcisi bu bilgisayarda kurulu değil.");
    case Start::NoKey: return QStringLiteral("E-Vizite istemcisi için imza anahtarı tanımlı değil.");
    case Start::NoPassword: return QStringLiteral("İşverenin işyeri şifresi okunamadı; E-Vizite istemcisi başlatılmadı.");
    case Start::Failed: return QStringLiteral("E-Vizite istemcisi başlatılamadı.");
    }
    return QString();
}

void puViziteClientKapat()
{
    ProcessService &ps = processService();
    const long session = ps.currentSession();
    for (const Process &p : ps.processes())
        if (p.session == session && p.name == clientFileName())
            ps.terminate(p.pid);
}

}  // namespace mdlPrsEvizite
