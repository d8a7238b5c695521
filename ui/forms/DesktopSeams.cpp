#include "ui/forms/DesktopSeams.h"

#include "common/helpers/DialogSeams.h"

#include <QtCore/QFileInfo>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QWidget>

namespace DesktopSeams {

QString qtFilterOf(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        out << (desc.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                    ? desc
                    : desc + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

namespace {
// A chooser on a platform without a screen, in a run nobody attends (the
// tests mark theirs with QUXOR_UNATTENDED), has nobody to answer it: it gives
// its cancelled answer instead of waiting for ever. A driven run without a
// screen shows it like any window.
bool noScreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsSet("QUXOR_UNATTENDED");
}
}  // namespace

void bindDesktopSeams()
{
    qx::setFolderDialogHandler([](const qx::FolderRequest &r) {
        if (noScreen())
            return QString();
        return QFileDialog::getExistingDirectory(qobject_cast<QWidget *>(r.owner), r.title, r.initialFolder);
    });
    qx::setFileDialogHandler([](qx::FileRequest &r) {
        if (noScreen())
            return false;
        QWidget *owner = qobject_cast<QWidget *>(r.owner);
        QString start = r.fileName;
        if (!r.initialFolder.isEmpty())
            start = QFileInfo(r.initialFolder + QLatin1Char('/') + r.fileName).absoluteFilePath();
        const QString chosen = r.mode == 1 ? QFileDialog::getSaveFileName(owner, QString(), start, qtFilterOf(r.filter))
                                           : QFileDialog::getOpenFileName(owner, QString(), start, qtFilterOf(r.filter));
        if (chosen.isEmpty())
            return false;
        r.fileName = chosen;
        return true;
    });
    // "showDesktop" (the desktop's own key): the program's windows step aside
    // (minimised); the others are the window system's and answer false.
    qx::setDesktopActionHandler([](const QString &action, const QVariantList &) {
        if (action != QLatin1String("showDesktop"))
            return false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
                w->showMinimized();
        }
        return true;
    });
    qx::setClipboardHandler([](const QString &text) {
        QClipboard *c = QApplication::clipboard();
        if (!c)
            return false;
        c->clear();
        c->setText(text);
        return true;
    });
}

}  // namespace DesktopSeams
