#pragma once
// The social-security sick-leave service client: a program of its own in the
// program folder, started for the current employer with a signed call and
// ended with the payroll module. The user name, workplace code, time and
// nonce travel on its command line; the password and the signature, which a
// command line would show to every user of the machine, on its standard
// input, one line each. The signing key is an installation setting shared
// with the client, never a constant of the program.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace mdlPrsEvizite {

// The client's file name in the program folder.
QString clientFileName();

// The operating system's processes as the launcher needs them; the tests put
// their own in place, another system its own.
struct Process {
    qint64 pid = 0;
    long session = 0;
    QString name;  // the program's file name
};
class ProcessService
{
public:
    virtual ~ProcessService() = default;
    virtual QList<Process> processes() const = 0;
    virtual long currentSession() const = 0;
    // Starts the program with its arguments and writes `input` to its
    // standard input; false when it could not be started.
    [[nodiscard]] virtual bool start(const QString &program, const QStringList &arguments, const QByteArray &input) = 0;
    virtual void terminate(qint64 pid) = 0;
};
ProcessService &processService();
// The system's own service.
std::unique_ptr<ProcessService> systemProcessService();
// Puts a service in place (the system's again with nullptr).
void setProcessService(std::unique_ptr<ProcessService> service);

// The value as the command line carries it: itself, or with a blank or a
// double quote in it, every double quote doubled, in double quotes.
QString Q(const QString &value);
// Whole seconds from 1 January 1970 00:00 to the local date and time.
qint64 puTs(const QDateTime &local);
QString puNonce_str();
QString puImzaMetni_str(const QString &user, const QString &workplace, const QString &password, qint64 ts,
                        const QString &nonce);
// HMAC-SHA256 of the text under the key, lower-case hexadecimal.
QString puImza_str(const QByteArray &key, const QString &text);
QStringList puKomutSatiri(const QString &user, const QString &workplace, qint64 ts, const QString &nonce);

// The installation's signing key (machine-wide setting); "" when not set.
QString puImzaAnahtari_str();
void puImzaAnahtariYaz(const QString &key);

struct Employer {
    QString user;       // Kullanıcı Adı
    QString workplace;  // İşyeri Kodu
    QString password;   // İşyeri Şifresi, deciphered
};
enum class Start { Started, Running, NotInstalled, NoKey, NoPassword, Failed };
// Starts the client for the employer unless one runs in this session.
[[nodiscard]] Start puViziteClientBaslat(const Employer &employer, const QString &programFolder);
// The same for the current employer's values from the program folder.
[[nodiscard]] Start puViziteClientBaslat();
// What the command tells the user about a start.
QString puBaslatMesaj_str(Start result);
// Ends the client's processes of this session; errors are ignored.
void puViziteClientKapat();

}  // namespace mdlPrsEvizite
