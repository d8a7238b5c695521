#pragma once
// Program-wide values of the main program: caption and program key, usage
// mode, engine kind, main-window state, the ending and link-ready flags, the
// logged-in user. The password is kept in memory only, for the digest.

#include <QtCore/QString>

namespace ProgramState {

// The program's version information.
QString companyName();     // "QUXOR"
QString productTitle();    // "QUXOR"
int versionMajor();
int versionMinor();
// "<title> <major>.<minor>".
QString caption();
// Software\<company>\<title>\<major>.<minor>.
QString programKey();
// The major and minor version as "01.00".
QString programVersionText();

// 0 workstation, 1 single user (the services' run state holds it as well).
int usageMode();
void setUsageMode(int mode);
int engineKind();
void setEngineKind(int kind);
QString numberFormat();
void setNumberFormat(const QString &format);
QString backupFolder();
void setBackupFolder(const QString &folder);

// 1 launcher shown, 0 end requested, -1 e-declarations, 2..6 last module.
int mainState();
void setMainState(int state);
bool endingFlag();
void setEndingFlag(bool ending);
bool linkReady();
void setLinkReady(bool ready);

QString userName();
void setUserName(const QString &name);
void setPassword(const QString &password);
bool hasPassword();
// The password of this run (for the password change of a workstation).
QString currentPassword();
// The user identifier of the name (MdlNewWQKur::puUserID_str), formed again
// after the name changed; "" with *error "Kullanıcı adı boş bırakılamaz" for
// an empty name.
QString APP_UserId(QString *error = nullptr);

// Forgets every value (tests).
void reset();

}  // namespace ProgramState
