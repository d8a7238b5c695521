/*
 * Checks the linked company's folder and year file, gets the general ledger's module entry and
 * lets its account picker choose a code. Control runs straight through pick: a failed check shows
 * one message and returns an empty string, so the library is loaded only after both paths were
 * found. The entry comes from ledgerEntry, where a finder set for the process takes precedence
 * over the module file.
 */
#include "ui/services/LedgerAccountPicker.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/services/ModuleEntry.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/WindowKit.h"

#include <QtCore/QDir>
#include <QtCore/QPluginLoader>

namespace LedgerAccountPicker {
namespace {

EntryFinder &finder()
{
    static EntryFinder f;
    return f;
}

quxor::ModuleEntry *ledgerEntry()
{
    // A finder that is set decides alone: when it returns null the module file is not tried, and
    // pick reports the ledger as unavailable.
    if (finder())
        return finder()();
    // The general ledger's library from the program's module folder; the
    // loader keeps it loaded for the process (as a module start does).
    QPluginLoader loader(QDir(qx::programFolder()).filePath(QStringLiteral("modules/quxor_muhasebe.so")));
    return qobject_cast<quxor::ModuleEntry *>(loader.instance());
}

}  // namespace

void setEntryFinder(EntryFinder f) { finder() = std::move(f); }

QString pick(const QString &code, const QString &folder, const QString &yearFile, CtlForm *chrome, const Texts &texts)
{
    const QString dir = PathNames::withTrailingSeparator(folder);
    if (dir.isEmpty() || !DbFiles::folderExists(dir)) {
        MdlWQForm::MsgBoxEX(texts.missingFolder, QString(), QString(), texts.title, 0, 16);
        return QString();
    }
    // The name is checked before it is joined to the folder, so a rejected name is never looked up
    // on disk and gets the same message as a missing file.
    if (!PathNames::isSafeName(yearFile) || !DbFiles::exists(dir + yearFile)) {
        MdlWQForm::MsgBoxEX(texts.missingFile, QString(), QString(), texts.title, 0, 16);
        return QString();
    }
    WindowKit::BusyCursor busy;
    quxor::ModuleEntry *entry = ledgerEntry();
    // The busy cursor covers only the loading; it ends before a message or the picker waits for
    // the user.
    busy.release();
    if (!entry || !entry->offersAccountPicker()) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Genel muhasebe modülünün hesap planı açılamadı: modül dosyası "
                                           "bulunamıyor ya da kullanılamıyor."),
                            QString(), QString(), texts.title, 0, 16);
        return QString();
    }
    if (chrome)
        chrome->setFormActivate(false);
    const QString chosen =
        entry->accountPicker(MdlReg::settingsRoot(), qint16(mdlDBVersion::engine() == qx::DbEngine::Postgres ? 1 : 0),
                             mdlQuxorDB::puDataRoot_str(), dir, yearFile, code);
    if (chrome)
        chrome->setFormActivate(true);
    return chosen;
}

}  // namespace LedgerAccountPicker
