#pragma once
// The one interface through which the main program enters a module plugin,
// the positions of the parameter array it hands over, and the start key the
// two share. A module is a Qt plugin whose entry class derives from QObject
// and quxor::ModuleEntry and carries the metadata the build writes
// (quxor_module in cmake/Quxor.cmake):
//
//   class CLSQUXOR_Muhasebe : public QObject, public quxor::ModuleEntry {
//       Q_OBJECT
//       Q_PLUGIN_METADATA(IID QuxorModuleEntry_iid FILE "quxor_module.json")
//       Q_INTERFACES(quxor::ModuleEntry)
//       ...
//   };
//
// Metadata members (QPluginLoader::metaData()["MetaData"]): "Name",
// "ProgId", "ModuleKind", "FileVersion" ("00.00.0000"), "CompatVersion",
// "Links".

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>

namespace quxor {

// Positions of the module entry parameter array (a QVariantList).
namespace ModuleParam {
enum : int {
    SettingsKey = 0,   // the settings base path of the program
    DbEngine = 1,      // 0 SQLite files, 1 PostgreSQL
    Socket = 2,        // workstation: the client socket object (QObject*); single user: ""
    DataRoot = 3,      // the data root folder
    UsageMode = 4,     // 0 workstation, 1 single user
    Reserved = 5,      // left empty
    UserId = 6,        // the user's UserID in the installation-and-users document
    UserName = 7,      // the user's display name
    UsersDocument = 8, // path of the installation-and-users document (optional)
    Count = 9
};
}  // namespace ModuleParam

// Next-module codes an entry returns.
namespace NextModule {
enum : int {
    EDeclarations = -1,
    End = 0,
    Launcher = 1,
    Isletme = 2,
    Muhasebe = 3,
    Personel = 4,
    SMDefter = 5,
    Otomasyon = 6
};
}  // namespace NextModule

class ModuleEntry
{
public:
    virtual ~ModuleEntry() = default;

    // The module entry: runs the start contract, the module host and the run
    // end; returns the next-module code (1 when the start was refused).
    virtual int moduleEntry(const QString &startKey, const QVariantList &params) = 0;

    // The taxpayer link of the ledger libraries (EntInfo): 0..5, the two
    // texts receive the office-automation folder and taxpayer code.
    [[nodiscard]] virtual bool offersTaxpayerLink() const { return false; }
    virtual int entInfo(qint16 dbKind, const QString &mukDir, const QString &mukDos, QString &otoPath,
                        QString &otoMukKod)
    {
        return -1;
    }

    // The general ledger's account picker (gsHesapPlani): the chosen account
    // code, or "" when the user chose nothing.
    [[nodiscard]] virtual bool offersAccountPicker() const { return false; }
    virtual QString accountPicker(const QString &regAdr, qint16 dbKind, const QString &dbDir, const QString &mukDir,
                                  const QString &mukDos, const QString &hKod = QString())
    {
        return QString();
    }
};

// The start key of this installation, shared by the main program and the
// modules through the machine-wide settings ("Kurulum", "ModulAnahtari");
// "" while none was made.
QString moduleStartKey();
// The key, made (random) and stored when the installation has none yet; the
// main program calls it at start, a new installation makes it.
QString ensureModuleStartKey();

// An empty nine-position parameter array (the libraries' prParameters_var).
QVariantList emptyModuleParams();

}  // namespace quxor

#define QuxorModuleEntry_iid "org.quxor.ModuleEntry/1.0"
Q_DECLARE_INTERFACE(quxor::ModuleEntry, QuxorModuleEntry_iid)
