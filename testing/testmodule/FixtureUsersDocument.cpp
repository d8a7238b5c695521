/*
 * Looks up a user's name and module numbers in a JSON file that is read afresh for the lookup,
 * with nothing cached between calls.
 */
#include "testing/testmodule/FixtureUsersDocument.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace {
QJsonObject userOf(const QString &userId, const QString &path)
{
    QFile f(path);
    // An empty id, an unreadable file, malformed JSON or an unknown user gives an empty object,
    // which the callers turn into an empty string or 0.
    if (userId.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("users")).toObject().value(userId).toObject();
}
}  // namespace

QString FixtureUsersDocument::user(int field, const QString &userId, const QString &path)
{
    return field == 0 ? userOf(userId, path).value(QStringLiteral("name")).toString() : QString();
}

qint32 FixtureUsersDocument::userModules(const QString &userId, const QString &path)
{
    return userOf(userId, path).value(QStringLiteral("modules")).toInt();
}

qint32 FixtureUsersDocument::userSubModules(int moduleId, const QString &userId, const QString &path)
{
    // JSON keys are text, so module 2 is looked up as "2".
    return userOf(userId, path).value(QStringLiteral("sub")).toObject().value(QString::number(moduleId)).toInt();
}
