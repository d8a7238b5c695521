#pragma once
// The installation-and-users document "wqkur.wq": an XML document with its
// format version, the server password, the program-level module rights and
// the user accounts, enciphered whole with the installation's own key.
//
// Passwords are kept only as salted slow hashes (PasswordHash); the user
// identifier `UserID`, the key under which the modules find a user's rights,
// is a keyed digest of the name alone: no credential, and nothing to guess a
// password from.
// Every operation loads the file anew; changes write it to a temporary name
// and rename it over the old one. Names and identifiers are compared as
// values, never spliced into a path expression.

#include <QtCore/QString>

// The libraries read the document through the services' reader seam;
// the main program binds this module to it and keeps the held path
// there (WQKur_SetPath, GET_WQKur_User and the rights queries are then the
// seam's, answered by this module).
#include "common/services/MdlNewWQKur.h"

namespace MdlNewWQKur {

// Field numbers: users 0 Name, 1 UserID, 2 PassWord; server 1 PassWord;
// root 0 Version, 1 Path.
enum UserField { FieldName = 0, FieldUserID = 1, FieldPassWord = 2 };

QString WQKur_GetPath();
// Binds this module as the reader of the services' seam.
void bindReader();
// An empty path: the held path, else <data root>wqkur.wq.
QString WQKur_ResolvePath(const QString &path);

enum class DocState { Loaded, Missing, Unreadable };
// What is at the path: a readable document, nothing, or a file that cannot
// be read or deciphered (it is never replaced then).
DocState WQKur_State(const QString &path = QString());
// Why an existing document cannot be read when its key file is the cause
// (missing, unreadable or open to others: the file and the cause); "" else.
QString WQKur_KeyProblem(const QString &path = QString());
// True when the document loads; the resolved path is written back.
bool WQKur_Open(QString &path);

QString GET_WQKur_General(int field, const QString &path = QString());

// Field 1: the stored hash of the server password; "" when none was set.
QString GET_WQKur_Server(int field, const QString &path = QString());
// Field 1: stores the hash of the given password.
void SET_WQKur_Server(int field, const QString &value, const QString &path = QString());
// True when the document has a server password.
bool WQKur_ServerHasPassword(const QString &path = QString());
// True when the password is the server password. A password left in clear
// by an older document is compared once and then replaced by its hash.
bool WQKur_ServerPasswordCheck(const QString &password, const QString &path = QString());

QString docUser(int field, const QString &userID, const QString &path = QString());
// Field 2 stores the hash of the value. True when the user exists.
bool SET_WQKur_User(int field, const QString &userID, const QString &value, const QString &path = QString());
// Field 2 compares the value against each user's hash.
bool WQKur_User_Exists(int field, const QString &value, const QString &path = QString());
// True when the password is the user's.
bool WQKur_User_PasswordCheck(const QString &userID, const QString &password, const QString &path = QString());
void WQKur_User_Add(const QString &name, const QString &password, const QString &path = QString());
// 0 on success; non-zero when the document does not open or a step fails.
int WQKur_User_Delete(const QString &userID, const QString &path = QString());

// The user identifier: 32 upper-case hex digits of a keyed digest of the
// name alone (HMAC-SHA256 under the office secret, or this installation's key
// where none is set). It tells nothing of the password; "" without a key.
QString puUserID_str(const QString &name);

// The login's check against the document, which also brings its users up to
// date: identifiers of older documents (digests of name and password) become
// the keyed ones, passwords kept in clear become hashes. No user, right or
// password is lost; the document is written only when something changed.
enum class LoginCheck { Right, Wrong, NoUser, NoDocument };
LoginCheck WQKur_User_Login(const QString &name, const QString &password, const QString &path = QString());
// The same update without a login (the single-user start, whose login is the
// server password). False when the document does not open or cannot be written.
bool WQKur_UpgradeUsers(const QString &path = QString());

int docUserModules(const QString &userID, const QString &path = QString());
int docUserSubModules(int moduleID, const QString &userID, const QString &path = QString());
int GET_WQKur_Program_Modules(const QString &path = QString());
int GET_WQKur_Program_SubModules(const QString &path = QString());
void SET_WQKur_User_Module(int moduleID, const QString &userID, bool allow, const QString &path = QString());
void SET_WQKur_User_Sub_Module(int moduleID, int subModuleID, const QString &userID, bool allow,
                               const QString &path = QString());

// One format upgrade step (01.00 → 01.01 → 01.02); always 0.
int Main_WQKur_Version();

}  // namespace MdlNewWQKur

namespace MDLCreateWqkur {

void puPathAta(const QString &dataRoot);
void puVersionAta(const QString &version);
void puProgramVersionAta(const QString &version);
void puModuleMaskAta(int mask);
// Writes a new document (no server password yet). 0, or -1 when it cannot
// be enciphered or written.
int WQKurCreateFile(const QString &path);

}  // namespace MDLCreateWqkur
