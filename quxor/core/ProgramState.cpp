#include "quxor/core/ProgramState.h"

#include "quxor/core/MdlNewWQKur.h"

#include "common/services/MdlQuxorGenel_RunState.h"

#ifndef QUXOR_VERSION_MAJOR
#define QUXOR_VERSION_MAJOR 1
#endif
#ifndef QUXOR_VERSION_MINOR
#define QUXOR_VERSION_MINOR 0
#endif

namespace ProgramState {
namespace {

struct State {
    int usageMode = -1;
    int engineKind = 0;
    QString numberFormat;
    QString backupFolder;
    int mainState = 0;
    bool ending = false;
    bool linkReady = false;
    QString userName;
    QString password;
    bool hasPassword = false;
    QString userId;
    bool userIdValid = false;
};

State &st()
{
    static State s;
    return s;
}

}  // namespace

QString companyName() { return QStringLiteral("QUXOR"); }
QString productTitle() { return QStringLiteral("QUXOR"); }
int versionMajor() { return QUXOR_VERSION_MAJOR; }
int versionMinor() { return QUXOR_VERSION_MINOR; }

QString caption()
{
    return QStringLiteral("%1 %2.%3").arg(productTitle()).arg(versionMajor()).arg(versionMinor());
}

QString programKey()
{
    return QStringLiteral("Software\\%1\\%2\\%3.%4")
        .arg(companyName(), productTitle())
        .arg(versionMajor())
        .arg(versionMinor());
}

QString programVersionText()
{
    return QStringLiteral("%1.%2").arg(versionMajor(), 2, 10, QLatin1Char('0')).arg(versionMinor(), 2, 10, QLatin1Char('0'));
}

int usageMode() { return st().usageMode; }
void setUsageMode(int mode)
{
    st().usageMode = mode;
    MdlQuxorGenel::puCalismaModuAta(mode);
}
int engineKind() { return st().engineKind; }
void setEngineKind(int kind) { st().engineKind = kind; }
QString numberFormat() { return st().numberFormat; }
void setNumberFormat(const QString &format) { st().numberFormat = format; }
QString backupFolder() { return st().backupFolder; }
void setBackupFolder(const QString &folder) { st().backupFolder = folder; }

int mainState() { return st().mainState; }
void setMainState(int state) { st().mainState = state; }
bool endingFlag() { return st().ending; }
void setEndingFlag(bool ending) { st().ending = ending; }
bool linkReady() { return st().linkReady; }
void setLinkReady(bool ready) { st().linkReady = ready; }

QString userName() { return st().userName; }
void setUserName(const QString &name)
{
    if (name.isEmpty() || name == st().userName)
        return;
    st().userName = name;
    st().userIdValid = false;
    MdlQuxorGenel::APP_UserNameAta(name);
}

void setPassword(const QString &password)
{
    st().password = password;
    st().hasPassword = true;
}

bool hasPassword() { return st().hasPassword; }
QString currentPassword() { return st().password; }

QString APP_UserId(QString *error)
{
    if (st().userName.isEmpty()) {
        if (error)
            *error = QStringLiteral("Kullanıcı adı boş bırakılamaz");
        return {};
    }
    if (!st().userIdValid) {
        st().userId = MdlNewWQKur::puUserID_str(st().userName);
        st().userIdValid = true;
    }
    return st().userId;
}

void reset()
{
    st() = State();
}

}  // namespace ProgramState
