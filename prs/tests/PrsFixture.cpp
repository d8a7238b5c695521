/*
 * Prepares a data root for the payroll tests and takes it down again. SetUp installs the user's
 * rights, lets the engine fixture build the files, then writes an employer record into both
 * payroll year files over connections of its own. openMain() scripts the employer list, creates
 * the main window and runs the employer switch, which gets its choice from that script. The
 * window, the list handler and the hooks are reachable through process-wide state, so the order of
 * release matters and resetModuleState() clears what one test could leave to the next. Two free
 * functions close dialogs during an action and save screenshots.
 */
#include "PrsFixture.h"

#include "prs/FrmPrs_Ana.h"
#include "prs/MdlPersonel_Mukellef.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/PrsMenu.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlNewWQKur.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "reports/data/MdlQuxorOrtakRapor_Personel.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "ui/dialogs/FrameworkSeams.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

namespace {

// The user's rights as the installation document gives them: every module
// and the payroll's sub-module bit.
class PrsFixtureRights : public MdlNewWQKur::UsersDocumentReader
{
public:
    QString user(int, const QString &, const QString &) override { return QString(); }
    qint32 userModules(const QString &, const QString &) override { return 31; }
    qint32 userSubModules(int, const QString &, const QString &) override { return 1; }
};

}  // namespace

// The list handler set by listAnswers() captures the fixture object, so it has to be dropped
// before a later test could call it; the other hooks, bindings and flags are likewise returned to
// a neutral state.
void PrsFixture::resetModuleState()
{
    quxor::setTaxpayerListHandler({});
    MdlPersonel::setMainHooks({});
    MdlPersonel::puOpenersReset();
    MdlPersonel::setYonlendirKodu(0);
    quxor::closeTaxpayerList();
    PrsMenu::unbindAll();
    MdlCtlForm::puQuitAta(false);
    MdlQuxorOrtakRapor::gSonSecileniDirektAcSet(false);
}

void PrsFixture::SetUp()
{
    // Set ahead of the base SetUp, so that the rights are already in place for whatever is started
    // there.
    MdlNewWQKur::setUsersDocumentReader(std::make_shared<PrsFixtureRights>());
    EngineFixture::SetUp();
    if (HasFatalFailure() || IsSkipped())
        return;
    FrameworkSeams::bind();
    MdlCtlForm::bindThemeReceiver();
    // Theme_Load returns false when the theme has loaded, so true is the failure here.
    EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    // The first employer gets an integration value and the name of its ledger company, the
    // employer's own name with ".muh"; the second is inserted without either.
    yearExec(linked(),
             QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Soyadı], [Parametre Kodu], [İşe Başlama Tarihi], [İş Kazaları], "
                            "Entegrasyon, [Bağlantılı Firma] ) VALUES ( 'Akdeniz Gıda', 'Ltd.', 'GENEL', ?, 2, 3, ? )"),
             {qx::dayNumber(QDate(2015, 1, 1)), linked() + QStringLiteral(".muh")});
    yearExec(other(),
             QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Soyadı], [Parametre Kodu], [İşe Başlama Tarihi], [İş Kazaları] ) "
                            "VALUES ( 'Boğaziçi', 'A.Ş.', 'GENEL', ?, 2 )"),
             {qx::dayNumber(QDate(2024, 3, 15))});
    mdlQuxorDB::puYilSet(2024);
}

void PrsFixture::TearDown()
{
    // The global main form pointer is cleared before the window is destroyed, so it never points
    // to a dead window.
    MdlQuxorGenel::puAnaFormAta(nullptr);
    w_.reset();
    MdlNewWQKur::setUsersDocumentReader(nullptr);
    EngineFixture::TearDown();
}

void PrsEmployerFixture::SetUp()
{
    PrsFixture::SetUp();
    if (HasFatalFailure() || IsSkipped())
        return;
    // After this choice puCn_ado(1) leads to the first employer's 2024 file, which cn() and exec()
    // rely on.
    choose(4, linked(), 2024);
}

void PrsEmployerFixture::TearDown()
{
    w_.reset();
    PrsFixture::TearDown();
}

// The connection is fetched anew at each call, so it follows a change of the chosen employer.
qx::DbConnectionPtr PrsEmployerFixture::cn() { return mdlQuxorDB::puCn_ado(1); }

void PrsEmployerFixture::exec(const QString &sql, const QVariantList &params)
{
    QString e;
    ASSERT_TRUE(ServiceDb::exec(cn(), sql, params, &e)) << e.toStdString();
}

QString PrsFixture::mukDir(const QString &name) const { return mdlQuxorDB::puMukDirOf_str(4, name); }

// Opens the year file by its path and not through the chosen employer, so SetUp can fill both
// files before any employer has been chosen. The connection is closed again at the end.
void PrsFixture::yearExec(const QString &name, const QString &sql, const QVariantList &params)
{
    qx::DbConnectionPtr cn = qx::DbConnection::open(mukDir(name) + QStringLiteral("2024prs.wdb"), engine());
    ASSERT_TRUE(cn);
    QString e;
    ASSERT_TRUE(ServiceDb::exec(cn, sql, params, &e)) << e.toStdString();
    cn->close();
}

void PrsFixture::figures2024()
{
    QString e;
    // The row is found by date: the one whose range holds 15 March 2024 is updated. The ceiling is
    // 7.5 times the floor, 20002.5 x 7.5 = 150018.75.
    ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(9),
                                QStringLiteral("UPDATE PRS_ParametreDetay SET [Asgari Ücret] = 20002.5, [SSK Taban] = 20002.5, "
                                               "[SSK Tavan] = 150018.75 WHERE ? BETWEEN [İlk Tarih] AND [Son Tarih]"),
                                {qx::dayNumber(QDate(2024, 3, 15))}, &e))
        << e.toStdString();
}

void PrsFixture::listAnswers(const QString &name, int month)
{
    // The folder is worked out now and copied into the handler together with the name and month,
    // so the answer stays the same whenever the list is asked for.
    const QString dir = mukDir(name);
    quxor::setTaxpayerListHandler([this, dir, name, month](bool, const QString &) {
        ++listShown_;
        quxor::TaxpayerChoice c;
        c.tag = QStringLiteral("Mükellef Seçildi");
        c.mukDir = dir;
        c.mukDos = QStringLiteral("2024prs.wdb");
        c.aktifMuk = name;
        c.year = 2024;
        c.month = month;
        return c;
    });
}

void PrsFixture::openMain(const QString &name, int month)
{
    // The list must be scripted before the switch further down, which would otherwise have no
    // prepared answer.
    listAnswers(name, month);
    // On a second call the assignment below destroys the former window, so the global pointer is
    // cleared first.
    MdlQuxorGenel::puAnaFormAta(nullptr);
    w_ = std::make_unique<FrmPrs_Ana>();
    MdlQuxorGenel::puAnaFormAta(w_.get());
    // A QPointer turns null when the window is destroyed, so hooks that outlive the window do
    // nothing.
    QPointer<FrmPrs_Ana> w = w_.get();
    MdlPersonel::setMainHooks({[w](const QString &t) {
                                   if (w)
                                       w->setStatusCaption(t);
                               },
                               [w](bool on) {
                                   if (w)
                                       w->setGpDepEnable_bln(on);
                               }});
    bool changed = false;
    // The switch returns the caption to show, and it runs before show() so that the window appears
    // with its employer already chosen.
    w_->setStatusCaption(MdlPersonel::gsMukellef_Degistir(changed));
    w_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.get()));
    // The chrome's first activation settles the menu's states.
    w_->activateWindow();
    QApplication::setActiveWindow(w_.get());
    (void)QTest::qWaitForWindowActive(w_.get());
    QApplication::processEvents();
}

// The timer fires inside the event loop of a modal dialog that act() opens; rejecting the dialog
// ends that loop and lets act() go on. If act() runs no event loop, nothing is closed.
QStringList closingWindowsDuring(const std::function<void()> &act, QWidget *except)
{
    QStringList closed;
    QTimer t;
    int ticks = 0;
    QObject::connect(&t, &QTimer::timeout, [&]() {
        ++ticks;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<QDialog *>(top);
            if (!d || d == except || !d->isVisible() || d->objectName() == QLatin1String("FrmPrs_Ana"))
                continue;
            // Dialogs are closed only at each third tick of 20 ms, so at 60 ms, 120 ms and so on;
            // one opened after the third tick stays until the sixth.
            if (ticks % 3 != 0)
                continue;
            // The name is taken before reject(), which may start the dialog's deletion. A rejected
            // dialog is hidden, so the visibility check keeps it from being listed again.
            closed << d->objectName();
            d->reject();
        }
    });
    t.start(20);
    act();
    t.stop();
    return closed;
}

void saveScreenshot(QWidget *w, const QString &name)
{
    const QString build = qEnvironmentVariable("QUXOR_BUILD_DIR");
    // The build directory of the environment wins; without it the directory compiled in as
    // QUXOR_SCREENSHOT_DIR is used.
    const QString dir = build.isEmpty() ? QStringLiteral(QUXOR_SCREENSHOT_DIR) : build + QStringLiteral("/screenshots");
    // Saving an image does not create folders, so the path is made first; mkpath also succeeds
    // when it already exists.
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name);
}
