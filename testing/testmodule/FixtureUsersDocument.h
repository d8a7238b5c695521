#pragma once
// The users document of the test fixtures: a JSON file
// {"users": {"<UserID>": {"name": "…", "modules": n, "sub": {"2": n}}}}
// read in place of the program's installation-and-users document.

#include "common/services/MdlNewWQKur.h"

class FixtureUsersDocument : public MdlNewWQKur::UsersDocumentReader
{
public:
    QString user(int field, const QString &userId, const QString &path) override;
    qint32 userModules(const QString &userId, const QString &path) override;
    qint32 userSubModules(int moduleId, const QString &userId, const QString &path) override;
};
