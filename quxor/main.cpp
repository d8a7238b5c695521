// The main program: start checks, login, then the main window runs the
// program until it ends.
#include "quxor/MdlWQ_Quxor.h"

#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/mdlProcess.h"

#include "common/formats/FormatsSettings.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlGetFileVersion.h"
#include "ui/dialogs/FrameworkSeams.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

// With QUXOR_SCREENSHOT_DIR set, every window that opens is saved there as
// <object name>.png shortly after it shows (to look at a headless run).
class ScreenshotTaker : public QObject
{
public:
    explicit ScreenshotTaker(const QString &dir) : dir_(dir) { QDir().mkpath(dir); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        if (e->type() == QEvent::Show && w && w->isWindow()) {
            QPointer<QWidget> p(w);
            QTimer::singleShot(400, this, [this, p]() {
                if (p && p->isVisible())
                    p->grab().save(dir_ + QLatin1Char('/') +
                                   (p->objectName().isEmpty() ? QStringLiteral("window") : p->objectName()) +
                                   QStringLiteral(".png"));
            });
        }
        return false;
    }

private:
    QString dir_;
};

}  // namespace

QX_FILE_VERSION("01.00.0700");

int main(int argc, char **argv)
{
    // Web pages in module windows share the window system's GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUXOR"));
    QApplication::setOrganizationName(QStringLiteral("QUXOR"));
    // A portable or test installation keeps its settings in its own folder.
    if (const QByteArray dir = qgetenv("QUXOR_SETTINGS_DIR"); !dir.isEmpty())
        MdlReg::setStoreFolder(QString::fromLocal8Bit(dir));
    if (mdlProcess::instanceMark().isEmpty())
        mdlProcess::setInstanceMark(QString::fromLatin1(
            QCryptographicHash::hash(MdlReg::storeFolder().toUtf8(), QCryptographicHash::Sha256).toHex().left(16)));
    if (const QByteArray shots = qgetenv("QUXOR_SCREENSHOT_DIR"); !shots.isEmpty())
        app.installEventFilter(new ScreenshotTaker(QString::fromLocal8Bit(shots)));
    FrameworkSeams::bind();
    MdlWQForm::loadQtTranslations();
    MdlNewWQKur::bindReader();
    MdlCtlForm::bindThemeReceiver();

    int code = MdlWQ_Quxor::Main(MdlWQ_Quxor::parseArguments(app.arguments()));
    if (MdlWQ_Quxor::mainWindow())
        code = app.exec();
    // Every way out (a refused or cancelled login too) ends the same way.
    MdlWQ_Quxor::shutdown();
    return code;
}
