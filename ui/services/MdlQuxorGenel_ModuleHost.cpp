/*
 * Handles leaving the module and changing its taxpayer. A switch key enters through
 * gModulDegistir, which explains a missing right, and goes on to gMenu_MDLIslem, which sets the
 * next-module code and the quit flag. Both test the user's rights against the kSwitch table. The
 * taxpayer choice instead works through the module pointer, which has to be set with
 * setModuleWindows beforehand.
 */
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlNewWQKur.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleWindows.h"

#include <QtWidgets/QWidget>
#include <optional>

namespace MdlQuxorGenel {

namespace {
// One pointer shared by the whole process and not owned here: nothing in these functions deletes
// it, so it must be replaced or set to null before the module goes away.
quxor::ModuleWindows *&current()
{
    static quxor::ModuleWindows *m = nullptr;
    return m;
}

// The bit is tested in the user's rights mask and the code is passed on as the next module. A mask
// of 5, for example, allows the rows with bits 1 and 4, whose codes are 2 and 4.
struct SwitchRow {
    const char *key;
    int bit;
    int code;
    const char *caption;
};
const SwitchRow kSwitch[] = {{"MDL_İşletme", 1, 2, "İşletme"},
                             {"MDL_Muhasebe", 2, 3, "Genel Muhasebe"},
                             {"MDL_Personel", 4, 4, "Personel"},
                             {"MDL_SMDefter", 8, 5, "S. M. Defteri"},
                             {"MDL_Otomasyon", 16, 6, "Otomasyon"}};

// Null means that the key is not a module switch, as with "MDL_None"; moduleOffered lets such keys
// through.
const SwitchRow *switchRow(const QString &key)
{
    for (const SwitchRow &r : kSwitch)
        if (key == QString::fromUtf8(r.key))
            return &r;
    return nullptr;
}

qint32 userModules() { return MdlNewWQKur::GET_WQKur_User_Modules(APP_UserId()); }
}  // namespace

void setModuleWindows(quxor::ModuleWindows *module) { current() = module; }
quxor::ModuleWindows *moduleWindows() { return current(); }

bool gMenu_MDLIslem(const QString &key)
{
    QX_TRACE("MdlQuxorGenel", "gMenu_MDLIslem");
    // Stays empty while the run goes on. A plain number could not express that, since 0 is itself
    // a code, set once the user confirms ending the program.
    std::optional<int> code;
    if (key == QLatin1String("MDL_EBeyan")) {
        code = -1;
    } else if (key == QLatin1String("MDL_None")) {
        const int answer = MdlWQForm::MsgBoxEX(
            QStringLiteral("Program Çalışmasına Son Verilecek.\r\nEmin misiniz?"), QStringLiteral("Program Sonlandırma"),
            QString(), QString(), 4, 32, 7);
        if (answer == 6)
            code = 0;
    } else if (key == QLatin1String("MDL_Desktop")) {
        (void)qx::desktopAction(QStringLiteral("showDesktop")); // best effort: a desktop that cannot shows nothing, and the program goes on
    } else if (const SwitchRow *r = switchRow(key); r && (userModules() & r->bit)) {
        code = r->code;
    }
    if (code)
        puModulKodAta(qint16(*code));
    // Written on both outcomes: a refused key, an unconfirmed end or the desktop key sets the flag
    // to false, even if it was true before.
    MdlCtlForm::puQuitAta(code.has_value());
    return code.has_value();
}

bool moduleOffered(const QString &key)
{
    const SwitchRow *r = switchRow(key);
    return !r || (userModules() & r->bit) != 0;
}

bool gModulDegistir(const QString &key)
{
    if (!moduleOffered(key)) {
        // The row lookup in this message cannot give null, because moduleOffered refuses only keys
        // found in the table.
        MdlWQForm::MsgBoxEX(QStringLiteral("'%1' modülünü kullanma yetkiniz bulunmuyor.\r\nYetki için sistem "
                                           "yöneticinize başvurunuz.")
                                .arg(QString::fromUtf8(switchRow(key)->caption)),
                            QString(), QString(), QStringLiteral("Yetki"), 0, 48);
        return false;
    }
    return gMenu_MDLIslem(key);
}

bool gMukSecim(QWidget *window)
{
    QX_TRACE("MdlQuxorGenel", "gMukSecim");
    quxor::ModuleWindows *m = current();
    if (!m)
        return false;
    bool changed = false;
    // The two results are used separately: the returned text decides whether captions are redrawn,
    // and the changed flag alone decides what the caller is told.
    const QString caption = m->mukellefDegistir(changed, 0);
    if (!caption.isEmpty()) {
        const auto show = [&](QWidget *w) {
            if (auto *mw = qobject_cast<ModuleMainWindow *>(w))
                mw->setStatusCaption(caption);  // the heading too
            else if (CtlForm *c = m->chromeOf(w))
                c->setSBarCaption(caption);
        };
        show(window);
        auto *main = qobject_cast<QWidget *>(puAnaForm_obj());
        // The main window also gets the caption when the choice was made from another window; if
        // it is the calling window, it has been served already.
        if (main && main != window)
            show(main);
    }
    return changed;
}

qint32 QUXOR_ModulYukle() { return 0; }
void QUXOR_Secim() {}

}  // namespace MdlQuxorGenel
