/*
 * Starts a module from its plugin file and follows the chain of codes that modules return.
 * QUXOR_Secim loops over QUXOR_ModulYukle, which checks the user's right, the file and its
 * metadata before the library is loaded, then calls the entry with the list from prParameters_var.
 * A module that cannot be run yields 1 after its message, and 1 also ends the loop. The table
 * kModules ties a code to its file and ProgId, and the running flag is the state kept here between
 * calls.
 */
#include "quxor/ModuleLauncher.h"

#include "quxor/FrmWQ_Ana.h"
#include "quxor/FrmWQ_SMTP.h"
#include "quxor/MdlQuxorGenel_Guncelleme.h"
#include "quxor/MdlWQ_Quxor.h"
#include "quxor/ModuleEntryOld.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/MdlQuxorQuxUpdate.h"
#include "quxor/core/ProgramState.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlGetFileVersion.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/ModuleEntry.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QPluginLoader>

#ifndef QUXOR_BUILT_MODULES
#define QUXOR_BUILT_MODULES ""
#endif
#ifndef QUXOR_PLUGIN_SUBDIR
#define QUXOR_PLUGIN_SUBDIR "modules"
#endif

namespace ModuleLauncher {
namespace {

// project and progId are read as Latin-1 and have to stay plain ASCII, while panelKey and caption
// are read as UTF-8 and may hold Turkish letters.
struct ModuleRow {
    int code;
    const char *project;   // the plugin file's base name
    const char *progId;    // <project>.CLS<project>, matched without case
    const char *panelKey;
    const char *caption;
};

// Codes must be distinct, because rowOf takes the first match, and not below 2, because
// moduleAllowed shifts by the code minus 2.
const ModuleRow kModules[] = {
    {2, "quxor_isletme", "QUXOR_Isletme.CLSQUXOR_Isletme", "İşletme", "İşletme"},
    {3, "quxor_muhasebe", "QUXOR_Muhasebe.CLSQUXOR_Muhasebe", "Muhasebe", "Genel Muhasebe"},
    {4, "quxor_personel", "QUXOR_Personel.CLSQUXOR_Personel", "Personel", "Personel"},
    {5, "quxor_smdefter", "QUXOR_SMDefter.CLSQUXOR_SMDefter", "SMDefter", "S. M. Defteri"},
    {6, "quxor_oto", "QUXOR_Oto.CLSQUXOR_Oto", "Oto", "Otomasyon"},
};

// Hands out a reference to a function-local static, so the loader sets the flag by assigning to
// the call.
bool &running()
{
    static bool r = false;
    return r;
}

const ModuleRow *rowOf(int code)
{
    for (const ModuleRow &r : kModules)
        if (r.code == code)
            return &r;
    return nullptr;
}

// A module this build does not make: the user learns that it is not in this
// version, not that a file of the installation is missing.
bool notBuilt(const ModuleRow &row)
{
    return !QStringLiteral(QUXOR_BUILT_MODULES).split(QLatin1Char(',')).contains(QLatin1String(row.project));
}

void notInThisVersion(int code)
{
    // These names are separate from the captions in kModules: code 2 is "İşletme Defteri" here and
    // "İşletme" there.
    static const QHash<int, QString> names{{2, QStringLiteral("İşletme Defteri")},
                                           {3, QStringLiteral("Genel Muhasebe")},
                                           {4, QStringLiteral("Personel Takip")},
                                           {5, QStringLiteral("S.M.Defteri")},
                                           {6, QStringLiteral("Muhasebe Ofis Otomasyon")}};
    MdlWQForm::MsgBoxEX(QStringLiteral("'%1' modülü bu sürümde bulunmuyor.").arg(names.value(code)), QString(), QString(),
                        QString(), 0, 64);
}

void notFound()
{
    MdlWQForm::MsgBoxEX(QStringLiteral("modül dosyası bulunamıyor.\r\nbilgi için yetkili firma ile temasa geçiniz."),
                        QString(), QString(), QStringLiteral("Hata"), 0, 16);
}

void refuse(const QString &file, const QString &why)
{
    MdlWQForm::MsgBoxEX(QStringLiteral("'%1' modül dosyası kullanılamıyor: %2\r\nbilgi için yetkili firma ile "
                                       "temasa geçiniz.")
                            .arg(QFileInfo(file).fileName(), why),
                        QString(), QString(), QStringLiteral("Hata"), 0, 16);
}

// Reads the metadata without loading the library, so none of the plugin's code runs. The IID
// stands in the outer object, the module's own fields in the inner "MetaData"; a file that is no
// plugin gives empty values for both.
QJsonObject metaOf(const QString &file, QString *iid = nullptr)
{
    QPluginLoader probe(file);
    const QJsonObject all = probe.metaData();
    if (iid)
        *iid = all.value(QStringLiteral("IID")).toString();
    return all.value(QStringLiteral("MetaData")).toObject();
}

// Why the plugin does not fit this program; "" when it does.
QString misfit(const ModuleRow &row, const QString &iid, const QJsonObject &meta)
{
    if (iid != QLatin1String(QuxorModuleEntry_iid))
        return QStringLiteral("bir QUXOR modülü değil");
    // A missing ModuleKind reads as 0, which is no code in the table, so it is refused here as
    // well.
    if (meta.value(QStringLiteral("ModuleKind")).toInt() != row.code)
        return QStringLiteral("başka bir modülün dosyası");
    if (meta.value(QStringLiteral("ProgId")).toString().compare(QLatin1String(row.progId), Qt::CaseInsensitive) != 0)
        return QStringLiteral("tanıtıcısı '%1' değil").arg(QLatin1String(row.progId));
    const QString compat = meta.value(QStringLiteral("CompatVersion")).toString();
    // Only the first five characters count: a CompatVersion of "05.10.0712" fits a program whose
    // version text is "05.10", whatever the build number.
    if (compat.left(5) != ProgramState::programVersionText())
        return QStringLiteral("sürümü %1, program sürümü %2").arg(compat.left(5), ProgramState::programVersionText());
    return {};
}

}  // namespace

QString pluginFolder()
{
    // The subfolder is appended without a separator, so programFolder has to end in one. cleanPath
    // drops a trailing slash, which is why one is added back for pluginFile to append to.
    return QDir::cleanPath(qx::programFolder() + QStringLiteral(QUXOR_PLUGIN_SUBDIR)) + QLatin1Char('/');
}

QString pluginFile(int code)
{
    const ModuleRow *r = rowOf(code);
    if (!r)
        return {};
    return pluginFolder() + QString::fromLatin1(r->project) + QStringLiteral(".so");
}

QString pluginVersion(const QString &file)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return mdlGetFileVersion::kNoVersion;
    const QString v = metaOf(file).value(QStringLiteral("FileVersion")).toString();
    // The fixed form lets QUXOR_ModulYukle take the last four characters as the build number.
    // "05.10.0712" passes; "5.10.712" counts as no version.
    static const QRegularExpression form(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"));
    return form.match(v).hasMatch() ? v : mdlGetFileVersion::kNoVersion;
}

QVariantList prParameters_var()
{
    using namespace quxor::ModuleParam;
    // The list must already have its positions, since the assignments below go by index and do not
    // extend it.
    QVariantList p = quxor::emptyModuleParams();
    p[SettingsKey] = ProgramState::programKey();
    p[DbEngine] = ProgramState::engineKind();
    QObject *sock = ProgramState::usageMode() == 0 ? FrmWQ_SMTP::instance()->socketObject() : nullptr;
    // Without a socket object the position holds an empty string. The older call form then gets a
    // null pointer from value<QObject *>().
    p[Socket] = sock ? QVariant::fromValue(sock) : QVariant(QString());
    p[DataRoot] = mdlQuxorDB::puDataRoot_str();
    p[UsageMode] = ProgramState::usageMode();
    p[Reserved] = QString();
    p[UserId] = ProgramState::APP_UserId();
    p[UserName] = ProgramState::userName();
    p[UsersDocument] = MdlNewWQKur::WQKur_GetPath();
    return p;
}

bool moduleAllowed(int code)
{
    // The table lookup also guards the shift below: code 0 would shift by -2, which is undefined.
    // Code 2 tests bit value 1, code 6 bit value 16.
    const ModuleRow *r = rowOf(code);
    if (!r)
        return false;
    // The same rights the modules' own switch reads: the user's entry in the
    // installation's users document (single user: the installation's
    // modules); no document grants nothing.
    return (MdlNewWQKur::docUserModules(ProgramState::APP_UserId()) & (1 << (code - 2))) != 0;
}

bool moduleRunning()
{
    return running();
}

int QUXOR_ModulYukle(int code)
{
    QX_TRACE("MdlQuxorGenel", "QUXOR_ModulYukle");
    const ModuleRow *row = rowOf(code);
    // For an unknown code the path is "" and the version is kNoVersion, so the checks that need a
    // row are skipped and the call ends at notFound.
    const QString file = pluginFile(code);
    const QString version = pluginVersion(file);
    const int revision = version.right(4).toInt();
    const QVariantList params = prParameters_var();
    // The right is checked before the file, so a user without it gets the same message whether or
    // not the module is installed.
    if (row && !moduleAllowed(code)) {
        MdlWQForm::MsgBoxEX(QStringLiteral("'%1' modülünü kullanma yetkiniz bulunmuyor.\r\nYetki için sistem "
                                           "yöneticinize başvurunuz.")
                                .arg(QString::fromUtf8(row->caption)),
                            QString(), QString(), QStringLiteral("Yetki"), 0, 48);
        return 1;
    }
    if (row && !QFileInfo::exists(file) && notBuilt(*row)) {
        notInThisVersion(code);
        return 1;
    }
    // An existing file also ends here when its metadata has no FileVersion of the expected form.
    if (!row || version == mdlGetFileVersion::kNoVersion) {
        notFound();
        return 1;
    }
    QString iid;
    const QJsonObject meta = metaOf(file, &iid);
    if (const QString why = misfit(*row, iid, meta); !why.isEmpty()) {
        refuse(file, why);
        return 1;
    }
    QPluginLoader loader(file);
    // This is where the library is loaded and its code first runs, so the metadata checks have to
    // stay above it. A failed load gives null, and both casts below then give null too.
    QObject *root = loader.instance();
    auto *entry = qobject_cast<quxor::ModuleEntry *>(root);
    auto *old = qobject_cast<quxor::ModuleEntryOld *>(root);
    // The newer interface is required in either case; a build number below 700 needs the older one
    // as well. Build 0699 is called through moduleEntryOld, 0700 through moduleEntry.
    if (!entry || (revision < 700 && !old)) {
        // The message is built before unload, while errorString still tells why the load failed.
        refuse(file, root ? QStringLiteral("giriş sınıfı yok") : loader.errorString());
        loader.unload();
        return 1;
    }
    FrmWQ_Ana *main = MdlWQ_Quxor::mainWindow();
    if (main)
        main->setFormActivate(false);
    MdlReg::RegXmlSave();
    const QString key = quxor::ensureModuleStartKey();
    // Set just around the entry call, so moduleRunning is false during the checks and again once
    // the module has returned.
    running() = true;
    int next = 1;
    if (revision >= 700) {
        next = entry->moduleEntry(key, params);
    } else {
        using namespace quxor::ModuleParam;
        next = old->moduleEntryOld(key, params[SettingsKey].toString(), params[DbEngine].toInt(),
                                   params[Socket].value<QObject *>(), params[DataRoot].toString(),
                                   params[UsageMode].toInt(), QString(), params[UserId].toString());
    }
    running() = false;
    if (ProgramState::usageMode() == 0)
        FrmWQ_SMTP::instance()->repointSocket();
    // Unloading comes after the last use of the plugin: root, entry and old are dead from here on.
    // The returned code is a plain int and outlives the library.
    loader.unload();
    if (main)
        main->setFormActivate(true);
    return next;
}

void QUXOR_Secim(int code)
{
    QX_TRACE("MdlQuxorGenel", "QUXOR_Secim");
    FrmWQ_Ana *main = MdlWQ_Quxor::mainWindow();
    // Each returned code is the next module to run. If 3 returns 4 and 4 returns 1, two modules
    // run and the state becomes 1. A code outside the table, such as 9, is passed on once more,
    // gets its message in the loader and comes back as 1.
    for (;;) {
        if (main) {
            const ModuleRow *r = rowOf(code);
            main->setItemSelected(r ? QString::fromUtf8(r->panelKey) : QString(), true);
        }
        code = QUXOR_ModulYukle(code);
        // When the program is ending, the task panel is left alone.
        if (!ProgramState::endingFlag() && main)
            main->taskPanel()->clearSelection();
        if (code == 0 || code == 1 || code == -1)
            break;
    }
    ProgramState::setMainState(code);
    // Only one of these follow-ups runs, chosen by the final code and the usage mode; code 0 goes
    // to the last branch in either mode.
    if (code != 0 && ProgramState::usageMode() == 1)
        MdlQuxorQux::puUpgradeCheck(MdlQuxorQux::currentSite(), true);
    else if (code != 0 && ProgramState::usageMode() == 0 && main)
        FrmWQ_SMTP::instance()->sendModuleReport(ProgramState::productTitle(), main->mainCaption());
    else if (code == 0)
        MdlQuxorGenel::gDikkatVeGuncelleme(main ? main->popup() : nullptr, MdlQuxorQux::currentSite());
}

}  // namespace ModuleLauncher
