#include "StartFixture.h"

#include "quxor/LoginDialog.h"
#include "quxor/MdlWQ_Quxor.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/PasswordHash.h"
#include "quxor/core/ProgramState.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/FormatsSettings.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_Regional.h"
#include "testing/fakes/MainMachineLink.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace quxor::testing {
namespace {

QTemporaryDir *sharedRoot()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quxor-start-root-XXXXXX"));
    return &dir;
}

}  // namespace

void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        // Letters beyond ASCII arrive as text-only key events, as an input
        // method delivers them.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

void StartFixture::SetUpTestSuite()
{
    MdlWQForm::bindMessageSeam();
    static bool built = false;
    if (built)
        return;
    QString error;
    built = DataRootBuilder::build(sharedRoot()->path(), &error);
    ASSERT_TRUE(built) << error.toStdString();
}

QString StartFixture::dataRoot()
{
    return sharedRoot()->path() + QLatin1Char('/');
}

void StartFixture::SetUp()
{
    TempDirTest::SetUp();
    QDir().mkpath(programFolder());
    MdlReg::setStoreFolder(path(QStringLiteral("settings")));
    qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
    qx::setProgramFolder(programFolder());
    PasswordHash::setIterations(1000);
    MdlQuxorGenel::setRegionalFormatOverride(MdlQuxorGenel::turkishRegionalFormat());
    ProgramState::reset();
    MdlNewWQKur::WQKur_SetPath(QString());
}

void StartFixture::TearDown()
{
    dropPendingLoginAnswers();
    MdlWQ_Quxor::shutdown();
    mdlQuxorDB::APP_DBClose(0);
    MdlNewWQKur::WQKur_SetPath(QString());
    MdlQuxorGenel::clearRegionalFormatOverride();
    MdlReg::setSettingsRoot(QStringLiteral("QUXOR"));
    MdlReg::setStoreFolder(QString());
    qx::formats::setSettingsFolder(QString());
    qx::setProgramFolder(QString());
    ProgramState::reset();
}

void StartFixture::install(const QVariant &useMode, const QVariant &installDir, const QVariant &dataSource,
                           int dbCompact)
{
    const QString old = MdlReg::settingsRoot();
    MdlReg::setSettingsRoot(ProgramState::programKey());
    auto put = [](const char *key, QVariant v) {
        if (!v.isValid())
            return;
        MdlReg::RegValue(MdlReg::RegWrite, QString(), QLatin1String(key), v, MdlReg::HKEY_LOCAL_MACHINE);
    };
    QVariant dir = installDir;
    if (dir.toString() == QLatin1String("<prog>"))
        dir = programFolder();
    QVariant src = dataSource;
    if (src.toString() == QLatin1String("<root>"))
        src = dataRoot();
    put("UseMode", useMode);
    put("InstallDir", dir);
    put("DataSource", src);
    put("DBCompact", dbCompact);
    MdlReg::setSettingsRoot(old);
    // A workstation holds its office's secret, as the office sets it.
    if (useMode.isValid() && useMode.toInt() == 0) {
        ASSERT_TRUE(writeOfficeSecret(qx::formats::settingsFolder()));
    }
}

void StartFixture::usersDocumentWithPassword(const QString &password)
{
    mdlQuxorDB::puDataRootSet(dataRoot());
    MDLCreateWqkur::puPathAta(dataRoot());
    ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(usersDocument()), 0);
    MdlNewWQKur::SET_WQKur_Server(1, password, usersDocument());
}

void saveScreenshot(QWidget *w, const QString &name)
{
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name);
}

namespace {
QList<QPointer<QTimer>> &pendingAnswers()
{
    static QList<QPointer<QTimer>> l;
    return l;
}
}  // namespace

void dropPendingLoginAnswers()
{
    for (const QPointer<QTimer> &t : pendingAnswers())
        if (t)
            t->deleteLater();
    pendingAnswers().clear();
}

LoginAnswer typedLogin(const QString &name, const QString &password, const QString &repeat)
{
    LoginAnswer a;
    a.name = name;
    a.password = password;
    a.repeat = repeat;
    return a;
}

void answerNextLogin(LoginAnswer *a)
{
    auto *t = new QTimer();
    pendingAnswers() << t;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [a, t]() {
        auto *d = qobject_cast<LoginDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        t->stop();
        t->deleteLater();
        a->shown = true;
        a->askedRepeat = d->repeatEdit() != nullptr;
        a->proposedName = d->nameEdit()->text();
        if (a->cancel) {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        if (!a->name.isNull()) {
            d->nameEdit()->setFocus();
            QTest::keyClick(d->nameEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(d->nameEdit(), Qt::Key_Delete);
            typeText(d->nameEdit(), a->name);
        }
        d->passwordEdit()->setFocus();
        typeText(d->passwordEdit(), a->password);
        if (d->repeatEdit()) {
            QTest::keyClick(d->passwordEdit(), Qt::Key_Return);
            typeText(d->repeatEdit(), a->repeat);
        }
        if (!a->screenshot.isEmpty())
            saveScreenshot(d, a->screenshot);
        QTest::keyClick(d->repeatEdit() ? d->repeatEdit() : d->passwordEdit(), Qt::Key_Return);
    });
    t->start();
}

}  // namespace quxor::testing
