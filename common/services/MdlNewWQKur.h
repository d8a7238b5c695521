#pragma once
// What the libraries read of the installation-and-users document: a user's
// display name and the module rights. The document and its reader belong to
// the main program's side; each deliverable binds the reader at its start
// (the main program at start-up, a module in its entry class). Without a
// reader the answers are those of a missing document: "" and 0.

#include <QtCore/QString>
#include <memory>

namespace MdlNewWQKur {

class UsersDocumentReader
{
public:
    virtual ~UsersDocumentReader() = default;
    // Field 0: the display name; "" when the document or the user is missing.
    virtual QString user(int field, const QString &userId, const QString &path) = 0;
    // Sum of the module bits (1 business ledger, 2 general ledger, 4 payroll,
    // 8 freelance ledger, 16 office automation); 0 when missing.
    virtual qint32 userModules(const QString &userId, const QString &path) = 0;
    // Sum of the allowed sub-module bits of one module; 0 when missing.
    virtual qint32 userSubModules(int moduleId, const QString &userId, const QString &path) = 0;
};

void setUsersDocumentReader(std::shared_ptr<UsersDocumentReader> reader);
[[nodiscard]] bool hasUsersDocumentReader();

// The document path the other operations read when given none.
void WQKur_SetPath(const QString &path);
QString WQKur_Path();

QString GET_WQKur_User(int field, const QString &userId, const QString &path = QString());
qint32 GET_WQKur_User_Modules(const QString &userId, const QString &path = QString());
qint32 GET_WQKur_User_Sub_Modules(int moduleId, const QString &userId, const QString &path = QString());

}  // namespace MdlNewWQKur
