/*
 * Answers user-name and module-rights queries through one bound reader, kept with a default path
 * in a static that all functions here share. Binding and path can be set in either order, since
 * both are looked up at each query.
 */
#include "common/services/MdlNewWQKur.h"

namespace MdlNewWQKur {

namespace {
struct WqState {
    std::shared_ptr<UsersDocumentReader> reader;
    QString path;
};
WqState &wq()
{
    static WqState s;
    return s;
}
// An empty path counts as not given, so the path last set by WQKur_SetPath takes its place.
QString pathOr(const QString &path) { return path.isEmpty() ? wq().path : path; }
}  // namespace

void setUsersDocumentReader(std::shared_ptr<UsersDocumentReader> reader) { wq().reader = std::move(reader); }
bool hasUsersDocumentReader() { return wq().reader != nullptr; }

void WQKur_SetPath(const QString &path) { wq().path = path; }
QString WQKur_Path() { return wq().path; }

QString GET_WQKur_User(int field, const QString &userId, const QString &path)
{
    return wq().reader ? wq().reader->user(field, userId, pathOr(path)) : QString();
}

qint32 GET_WQKur_User_Modules(const QString &userId, const QString &path)
{
    return wq().reader ? wq().reader->userModules(userId, pathOr(path)) : 0;
}

qint32 GET_WQKur_User_Sub_Modules(int moduleId, const QString &userId, const QString &path)
{
    return wq().reader ? wq().reader->userSubModules(moduleId, userId, pathOr(path)) : 0;
}

}  // namespace MdlNewWQKur
