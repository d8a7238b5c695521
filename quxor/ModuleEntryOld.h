#pragma once
// The older call form of a module's entry, for libraries whose file version
// ends in a build number below 700: the values of the parameter array come
// as separate arguments (positions 0 to 6), and a single-user start passes
// no socket object.

#include <QtCore/QObject>
#include <QtCore/QString>

namespace quxor {

class ModuleEntryOld
{
public:
    virtual ~ModuleEntryOld() = default;
    virtual int moduleEntryOld(const QString &startKey, const QString &settingsRoot, int dbEngine, QObject *socket,
                               const QString &dataRoot, int usageMode, const QString &empty,
                               const QString &userDigest) = 0;
};

}  // namespace quxor

#define QuxorModuleEntryOld_iid "org.quxor.ModuleEntryOld/1.0"
Q_DECLARE_INTERFACE(quxor::ModuleEntryOld, QuxorModuleEntryOld_iid)
