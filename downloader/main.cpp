// quxor_downloader: the updater program the main program starts.
#include "downloader/mdlDownLoader.h"

#include "common/helpers/mdlGetFileVersion.h"
#include "common/helpers/mdlTracing.h"
#include "quxor/core/UpdaterCommandLine.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

#include <cstdio>

QX_FILE_VERSION("01.00.0000");

int main(int argc, char **argv)
{
    // The whole command line as one text, as the main program wrote it.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString cmd = args.join(QLatin1Char(' '));
    // Unattended: asked for on the command line, or no display to show a box
    // on. Nobody would answer a box, so none waits: what it would say goes to
    // the log and a refusal to the exit code.
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    const bool unattended =
        noDisplay || UpdaterCommandLine::toBool(UpdaterCommandLine::argument(cmd, QStringLiteral("unattended")));
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quxor_downloader"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    MdlWQForm::bindMessageSeam();
    if (!unattended) {
        mdlDownLoader::Main(cmd);
        return 0;
    }
    MdlWQForm::ScriptedMsgBox told;
    mdlDownLoader::Main(cmd);
    int code = 0;
    for (const MdlWQForm::MsgBoxCall &c : told.calls()) {
        QString line = c.content;
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        mdlTracing::gs_xxx_trace(QStringLiteral("quxor"), QStringLiteral("mdlDownLoader"), line, 2);
        std::fprintf(stderr, "quxor_downloader: %s\n", line.toLocal8Bit().constData());
        if (c.icons == 16)
            code = mdlDownLoader::kExitRefused;
        else if (c.icons == 48 && code == 0)
            code = mdlDownLoader::kExitNotDone;
    }
    return code;
}
