/*
 * Holds the checks that decide whether the program may start: the registry key, the install folder
 * and the number of running copies. The key check goes first, since it selects the settings root
 * under which the later registry values are looked up.
 */
#include "quxor/MdlQuxorQux.h"

#include "quxor/core/ProgramState.h"
#include "quxor/core/mdlProcess.h"

#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>

namespace MdlQuxorQux {

// The root is emptied before the test, so a failed check leaves no earlier root in force.
int puRegAdressCheck_lng(bool showMessage)
{
    QX_TRACE("MdlQuxorQux", "puRegAdressCheck_lng");
    MdlReg::setSettingsRoot(QString());
    const QString key = ProgramState::programKey();
    if (MdlReg::RegKeyExist(MdlReg::HKEY_LOCAL_MACHINE, key)) {
        MdlReg::setSettingsRoot(key);
        return 0;
    }
    if (showMessage)
        MdlWQForm::gMsgBox(QStringLiteral("Data kaynağı bulunamıyor!.."), QString(), 0, 16);
    return 1;
}

int puInstalldirChecked_lng(bool showMessage)
{
    QX_TRACE("MdlQuxorQux", "puInstalldirChecked_lng");
    const QString stored = MdlReg::RegValue(MdlReg::RegRead, QString(), QStringLiteral("InstallDir"),
                                            MdlReg::kRegNotFound, MdlReg::HKEY_LOCAL_MACHINE)
                               .toString()
                               .toLower();
    // Makes paths comparable: "C:/Quxor/" and "c:/quxor" both become "c:/quxor". The stored value
    // is already in lower case, which is why the not-found marker is lowered too before the
    // comparison.
    auto norm = [](const QString &p) { return QDir::cleanPath(p).toLower(); };
    if (stored != MdlReg::kRegNotFound.toLower() && norm(stored) == norm(qx::programFolder()))
        return 0;
    if (showMessage) {
        QString markup = QStringLiteral(
            "<StackPanel TextBlock.FontFamily='Verdana' TextBlock.FontSize='13'><TextBlock >Program '<Run "
            "Foreground='Red'  FontWeight='Bold'>{1}</Run> '</TextBlock><TextBlock > bölümüne kurulmuş! Oradan "
            "çalıştırılmalıdır.</TextBlock></StackPanel>");
        // The path goes into markup, so characters such as & and < must be escaped.
        markup.replace(QStringLiteral("{1}"), stored.toHtmlEscaped());
        MdlWQForm::MsgBoxEX(markup, QString(), QString(), QStringLiteral("DİKKAT"), 0, 48);
    }
    return 1;
}

int prWMIwindowCount_lng(const QString &processName)
{
    return mdlProcess::countByName(processName);
}

// Usage mode 1 counts programFile whatever mode says. Usage mode 0 counts programFile for mode 1;
// for mode 0 it looks for quxor_anamakina first and falls back to programFile when none runs.
// Other combinations give 0.
int puInstanceCount_lng(bool showMessage, const QString &programFile, int mode)
{
    QX_TRACE("MdlQuxorQux", "puInstanceCount_lng");
    const int usage = ProgramState::usageMode();
    int n = 0;
    if (usage == 1) {
        n = prWMIwindowCount_lng(programFile);
    } else if (usage == 0) {
        if (mode == 1)
            n = prWMIwindowCount_lng(programFile);
        else if (mode == 0) {
            n = prWMIwindowCount_lng(QStringLiteral("quxor_anamakina"));
            if (n == 0)
                n = prWMIwindowCount_lng(programFile);
        }
    }
    // The caller counts itself, so 1 is the normal result and the message starts at 2.
    if (n > 1 && showMessage)
        MdlWQForm::MsgBoxEX(programFile + QStringLiteral(" farklı bir oturumda çalışıyor!"), QString(), QString(),
                            QString(), 0, 16);
    return n;
}

void puInstanceMarkOpen(const QString &word)
{
    Q_UNUSED(word);
}

void puInstanceMarkClose()
{
    mdlProcess::endSessionProcesses();
}

}  // namespace MdlQuxorQux
