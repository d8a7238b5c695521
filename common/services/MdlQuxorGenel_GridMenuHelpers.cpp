/*
 * Connects module code to the menus, panels and dialogs of the window layer without knowing their
 * widgets. The window layer first registers its handlers in one shared state; the functions here
 * check the running module kind, prepare keys, folders or texts, and then call the handler.
 * Without a handler a call does nothing or returns an empty text. Report listing and template
 * choice both build on reportFolder, whose empty result means that there is no folder to read.
 */
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDir>

namespace MdlQuxorGenel {

namespace {

struct HelperState {
    std::function<MainCommands()> commands;
    qint32 paneCounter = 0;
    bool entryBusy = false;
    RecordEntryHandler entry;
    UserReportHandler userReport;
    TemplateChoiceHandler templateChoice;
};

// One state for the whole process, created on first use. Access takes no lock, so the setters and
// the functions that use it belong on one thread.
HelperState &hlState()
{
    static HelperState s;
    return s;
}

// The kinds listed here are the ones that have report folders; an empty result makes reportFolder
// return "" as well.
QString hlLibraryReportFolder(int kind)
{
    switch (kind) {
    case 3: return QStringLiteral("_muhasebe/");
    case 2: return QStringLiteral("_isletme/");
    case 5: return QStringLiteral("_smdefter/");
    case 4: return QStringLiteral("_personel/");
    default: return QString();
    }
}

// Menu texts take commas as field separators.
QString hlNoCommas(const QVariant &v) { return qx::textOf(v).remove(QLatin1Char(',')); }

}  // namespace

void setMainCommandsProvider(std::function<MainCommands()> provider) { hlState().commands = std::move(provider); }

void gMenuItemDurum(CommandItems *menu, CommandItems *panel, const QString &key, qint8 mode, qint16 flag)
{
    // Only 1 switches on; any other value, -1 included, counts as off.
    const bool on = flag == 1;
    // A variant left invalid tells setCommandState to leave that property alone. Mode 1 thus keeps
    // the enabled state, while mode 2 with flag 0 shows the command greyed, even if it was hidden
    // before.
    QVariant visible, enabled;
    switch (mode) {
    case 1: visible = on; break;
    case 2: visible = true; enabled = on; break;
    case 3: visible = on; enabled = on; break;
    default: return;
    }
    if (menu)
        menu->setCommandState(key, visible, enabled);
    if (panel)
        panel->setCommandState(key, visible, enabled);
}

void gMenuItemsDurum(const QVariantList &triples)
{
    QX_TRACE("MdlQuxorGenel", "gMenuItemsDurum");
    if (triples.isEmpty() || triples.size() % 3 != 0 || !hlState().commands)
        return;
    const MainCommands target = hlState().commands();
    if (!target.menu)
        return;
    // The patterns are tested against the menu's keys, so a key that exists only in the panel is
    // not reached.
    const QStringList keys = target.menu->commandKeys();
    // Triples take effect in their order and a later one wins: ("*", 2, 0) followed by ("FIS_*",
    // 2, 1) disables everything and then enables the commands starting with FIS_.
    for (int i = 0; i + 2 < triples.size(); i += 3) {
        const QString pattern = qx::textOf(triples.at(i));
        const qint8 mode = qint8(triples.at(i + 1).toInt());
        const qint16 flag = qint16(triples.at(i + 2).toInt());
        for (const QString &key : keys) {
            // Command keys are program names in ASCII, so "FIS_*" is meant to
            // find "Fis_Yeni": the Turkish rule would keep I and i apart.
            if (qx::likeMatch(key.toLower(), pattern.toLower(), qx::LikeSyntax::Vb, false))
                gMenuItemDurum(target.menu, target.panel, key, mode, flag);
        }
    }
}

// Counts up before returning, so the first id after a start or a reset is 1.
qint32 puSbarPaneNextId() { return ++hlState().paneCounter; }
void resetSbarPaneIds() { hlState().paneCounter = 0; }

// Each entry is ten fields, each closed by a comma, and the entries follow one another without any
// other mark. A missing or extra comma would shift every later entry, which is why names and codes
// from the database pass through hlNoCommas.
QString puCtlformMenuTextExtra_str()
{
    QX_TRACE("MdlQuxorGenel", "puCtlformMenuTextExtra_str");
    QString text;
    if (runningModuleKind() == 3) {
        text += QStringLiteral("Ortak Bilgileri,ortakBilgi,,0,0,-1,-1,-1,0,0,");
        text += QStringLiteral("Faydalanıcı Bilgileri,faydalaniciBilgi,,0,0,-1,-1,-1,0,0,");
        text += QStringLiteral("-,,,0,0,-1,-1,-1,0,0,");
    }
    text += QStringLiteral("S.M./S.M.M.M. Bilgileri,SMX,,0,0,-1,-1,-1,0,0,");
    text += QStringLiteral("S.M./S.M.M.M. Bilgi İşlemleri,SM_Islem,,1,0,0,1,1,0,0,");
    const ServiceDb::Rows rows = ServiceDb::query(mdlQuxorDB::puCn_ado(3),
                                                  QStringLiteral("SELECT [SM Adı], [SM Soyadı], [SM Kullanıcı Kodu] ") +
                                                      QStringLiteral("FROM SMM_Bilgileri "));
    // A failed query counts as no records: the fixed entries still appear, and the separator's
    // eighth field becomes False.
    const bool any = rows.ok && !rows.rows.isEmpty();
    text += QStringLiteral("-,Sep-,,1,0,0,1,") + (any ? QStringLiteral("True") : QStringLiteral("False")) +
            QStringLiteral(",0,0,");
    if (any) {
        for (const QVariantList &r : rows.rows) {
            text += hlNoCommas(r.value(0)) + QLatin1Char(' ') + hlNoCommas(r.value(1)) + QStringLiteral(",SM") +
                    hlNoCommas(r.value(2)) + QStringLiteral(",,1,0,0,1,1,0,0,");
        }
    }
    return text;
}

void setRecordEntryHandler(RecordEntryHandler handler) { hlState().entry = std::move(handler); }

void gKayitGir(qint16 type, QObject *parent)
{
    QX_TRACE("MdlQuxorGenel", "gKayitGir");
    HelperState &s = hlState();
    if (runningModuleKind() == 5 || s.entryBusy || !s.entry)
        return;
    // The guard lasts as long as the handler call, so it holds only if the handler returns after
    // its window has closed. A call that arrives meanwhile, for instance from a nested event loop,
    // is dropped and not queued.
    s.entryBusy = true;
    s.entry(type, parent);
    s.entryBusy = false;
}

// The result ends with a slash, so callers append a file name directly.
QString reportFolder(bool userLayouts)
{
    const QString lib = hlLibraryReportFolder(runningModuleKind());
    if (lib.isEmpty() || mdlQuxorDB::puDataRoot_str().isEmpty())
        return QString();
    return mdlQuxorDB::puDataDir_str() + QStringLiteral("_rapor/") + lib +
           (userLayouts ? QStringLiteral("_kullanici/") : QStringLiteral("_normal/"));
}

void setUserReportHandler(UserReportHandler handler) { hlState().userReport = std::move(handler); }

void gKulTnmRapor_Goster(const QString &name, bool userLayout)
{
    QX_TRACE("MdlQuxorGenel", "gKulTnmRapor_Goster");
    const int kind = runningModuleKind();
    if (kind == 5 || kind == 6 || !hlState().userReport)
        return;
    UserReportRequest r;
    // A blank name opens the window empty, and userLayout then has no effect; otherwise it selects
    // both the folder and the help page.
    if (name.trimmed().isEmpty()) {
        r.mode = 0;
        r.helpContext = 1000340;
    } else {
        r.mode = 1;
        r.name = name;
        r.folder = reportFolder(userLayout);
        r.helpContext = userLayout ? 1000340 : 402100;
    }
    hlState().userReport(r);
}

QStringList gKulTnmRapor_Liste()
{
    if (runningModuleKind() == 5)
        return {};
    const QString folder = reportFolder(true);
    // QDir takes an empty path as the current directory, so without this test files of the working
    // directory would be listed.
    if (folder.isEmpty())
        return {};
    QStringList names;
    for (const QString &f : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        // Cuts at the last dot only, so "Ay.Sonu.rpr" is listed as "Ay.Sonu".
        if (f.endsWith(QLatin1String(".rpr"), Qt::CaseInsensitive))
            names << f.left(f.lastIndexOf(QLatin1Char('.')));
    }
    return names;
}

void gKulTnmRapor_Doldur(UserReportMenu *window)
{
    QX_TRACE("MdlQuxorGenel", "gKulTnmRapor_Doldur");
    if (!window || runningModuleKind() == 5)
        return;
    const QString group = QStringLiteral("group_kullanici_old");
    // The group is emptied first, so a repeated call does not add the reports twice, and it stays
    // empty when there are none. Menu and panel items share the key "KulRpr_" plus the name, which
    // lets gMenuItemDurum switch both at once.
    window->clearGroup(group);
    for (const QString &name : gKulTnmRapor_Liste()) {
        window->addMenuItem(name, group, 5, QStringLiteral("KulRpr_") + name);
        window->addPanelItem(QStringLiteral("KulRpr_") + name, name, group, QStringLiteral("Kullanıcı Tanımlı Rapor"), 1,
                             105);
    }
    // The window layer lets pending window messages run after the lists change.
}

void setTemplateChoiceHandler(TemplateChoiceHandler handler) { hlState().templateChoice = std::move(handler); }

QString gf_str_SelectRprtFile(const QString &pattern, const QString &title)
{
    QX_TRACE("MdlQuxorGenel", "gf_str_SelectRprtFile");
    if (runningModuleKind() == 6)
        return QString();
    const QString folder = reportFolder(false);
    QStringList matches;
    // An empty folder is not searched but still ends in the "not found" message, unlike kind 6,
    // which returns silently above.
    if (!folder.isEmpty()) {
        for (const QString &f : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            if (qx::likeMatch(f, pattern, qx::LikeSyntax::Vb, true))
                matches << f;
        }
    }
    if (matches.isEmpty()) {
        qx::showMessage(QStringLiteral("Dosya Bulunamadı!.."), title, qx::MsgOk, qx::IconCritical);
        return QString();
    }
    if (matches.size() == 1)
        return folder + matches.first();
    // The dialog gets the folder and pattern, not the matches found here. Its answer has no
    // extension, so folder and ".fr3" are added; an empty answer must stay empty, or a cancel
    // would look like a file path.
    const QString chosen = gf_str_SelectFile(folder, pattern, title);
    return chosen.isEmpty() ? QString() : folder + chosen + QStringLiteral(".fr3");
}

// With no handler bound the answer is the same "" as for a cancelled choice, so callers need just
// one test.
QString gf_str_SelectFile(const QString &folder, const QString &pattern, const QString &title)
{
    QX_TRACE("MdlQuxorGenel", "gf_str_SelectFile");
    return hlState().templateChoice ? hlState().templateChoice(folder, pattern, title) : QString();
}

}  // namespace MdlQuxorGenel
