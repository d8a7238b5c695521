/*
 * Works the declaration site in an embedded browser control by running macros looked up by name.
 * Menu entries arrive in menuClick; sending and searching first pass through Site_Login, which
 * logs in and waits until the "ISLogin" checker reports a session. The shared state is loggedIn_:
 * onChecker updates it from the page, FormLogAyar carries it over to the menu, and Site_Logout
 * clears it together with the checkers. Closing the window logs out once, guarded by closing_.
 */
#include "quxor/FrmWQ_EBynAna.h"

#include "quxor/FrmWQ_EBynPkt.h"
#include "quxor/FrmWQ_EBynTool.h"
#include "quxor/core/DeclarationPackage.h"
#include "quxor/core/EBeyanSite.h"
#include "quxor/core/ProgramState.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/DialogScript.h"
#include "ui/web/CtlWebMcrsNet.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QVBoxLayout>

FrmWQ_EBynAna::FrmWQ_EBynAna(QWidget *parent) : QDialog(parent)
{
    QX_TRACE("FrmWQ_EBynAna", "Form_Load");
    setObjectName(QStringLiteral("FrmWQ_EBynAna"));
    setWindowTitle(QStringLiteral("E-Beyanname İşlemleri"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint);
    setMinimumSize(200, 200);
    resize(1000, 700);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 0, 3, 0);
    lay->setSpacing(3);
    // buildMenu attaches its bar through layout(), so the dialog's layout must exist before this
    // call.
    buildMenu();
    web_ = new CtlWebMcrsNet(this);
    web_->setObjectName(QStringLiteral("WebMacros1"));
    lay->addWidget(web_, 1);
    auto *bar = new QStatusBar(this);
    bar->setSizeGripEnabled(true);
    status_ = new QLabel(QStringLiteral("Veri Kaynağı : '") + mdlQuxorDB::puDataRoot_str() + QLatin1Char('\''), bar);
    status_->setObjectName(QStringLiteral("StatusText"));
    bar->addWidget(status_, 1);
    progress_ = new QProgressBar(bar);
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setRange(0, 0);  // running style
    progress_->setMaximumWidth(160);
    progress_->setVisible(false);
    bar->addPermanentWidget(progress_);
    lay->addWidget(bar);

    // The macros must be loaded before the window is first shown, because showEvent runs one of
    // them.
    SetCollection();
    connect(web_, &CtlWebMcrsNet::Checker, this, &FrmWQ_EBynAna::onChecker);
    connect(web_, &CtlWebMcrsNet::DoRunBefore, this, [this] { progress_->setVisible(true); });
    connect(web_, &CtlWebMcrsNet::DoRunAfter, this, [this] { progress_->setVisible(false); });
    connect(web_, &CtlWebMcrsNet::Status, this, [](bool running) {
        QX_TRACE_ARGS("FrmWQ_EBynAna", "WebMacros1_Status", gf_str_traceParam(QStringLiteral("running"), running));
    });
    web_->ReadProperties({{QStringLiteral("speed"), 1},
                          {QStringLiteral("checkerInterval"), 9000},
                          {QStringLiteral("addressBarVisible"), false},
                          {QStringLiteral("statusTextVisible"), false}});
}

// The browser control is a child widget and is deleted only after this body, by the base class.
// Clearing the checkers here leaves none to report to a half-destroyed dialog.
FrmWQ_EBynAna::~FrmWQ_EBynAna()
{
    if (web_)
        web_->checkerClear();
}

void FrmWQ_EBynAna::buildMenu()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    auto add = [&](QMenu *m, const char *caption, const char *key, const char *shortcut) {
        QAction *a = m->addAction(QString::fromUtf8(caption));
        const QString k = QString::fromUtf8(key);
        a->setObjectName(k);
        // The shortcut is optional. An action that has one is also added to the dialog itself, so
        // the key belongs to the window and not just to the menu.
        if (shortcut && *shortcut) {
            a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
            addAction(a);
        }
        actions_.insert(k, a);
        connect(a, &QAction::triggered, this, [this, k] { menuClick(k); });
        return a;
    };
    QMenu *pack = bar->addMenu(QStringLiteral("Paketleme"));
    add(pack, "Paket Oluştur", "Paket_Oluştur", "Ctrl+P");
    QMenu *site = bar->addMenu(QStringLiteral("Site İşlemleri"));
    add(site, "Paket Gönder", "Paket_Gönder", nullptr);
    add(site, "Paket Arama", "Paket_Arama", nullptr);
    site->addSeparator();
    add(site, "Beyanname Arama", "Beyanname_Arama", nullptr);
    site->addSeparator();
    add(site, "Tahakukları Bas", "Rpr_Tahakkuk", nullptr)->setVisible(false);
    add(site, "Beyannameleri Bas", "Rpr_Beyan", nullptr)->setVisible(false);
    QMenu *session = bar->addMenu(QStringLiteral("Oturum"));
    add(session, "Oturum Aç", "Oturum_Aç", "Ctrl+A");
    // No session exists at the start, so logging out is disabled until FormLogAyar sees a login.
    add(session, "Oturum Kapa", "Oturum_Kapa", "Ctrl+K")->setEnabled(false);
}

// The keys contain non-ASCII letters, so they are compared as QStringLiteral; a QLatin1String
// would read their UTF-8 bytes as separate characters and never match. A key without a branch does
// nothing.
void FrmWQ_EBynAna::menuClick(const QString &key)
{
    QX_TRACE("FrmWQ_EBynAna", "CtlForm1_MenuClick");
    if (key == QStringLiteral("Paket_Oluştur"))
        E_Beyanname_Paketi_Olustur();
    else if (key == QStringLiteral("Paket_Gönder"))
        E_Beyanname_Paketi_Gonder();
    else if (key == QStringLiteral("Paket_Arama"))
        E_Beyanname_Paketi_Ara();
    else if (key == QStringLiteral("Beyanname_Arama"))
        E_Beyanname_Beyanname_Ara();
    else if (key == QStringLiteral("Oturum_Aç"))
        Site_Login();
    else if (key == QStringLiteral("Oturum_Kapa"))
        Site_Logout(true);
}

QString FrmWQ_EBynAna::statusText() const
{
    return status_->text();
}

bool FrmWQ_EBynAna::progressVisible() const
{
    return progress_->isVisible();
}

// Clearing first keeps entries of an earlier load from surviving a repeated call.
void FrmWQ_EBynAna::SetCollection()
{
    macros_.clear();
    for (const auto &row : EBeyanSite::readTable(EBeyanSite::macroTableText(EBeyanSite::siteHome())))
        macros_.insert(row.first, row.second);
}

void FrmWQ_EBynAna::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window gets a show event each time it is shown again; the flag keeps the start page from
    // being loaded over the user's work.
    if (opened_)
        return;
    opened_ = true;
    // The zero timer lets the show event finish before the macro runs. With the dialog as context,
    // the call is dropped if the dialog is gone by then.
    QTimer::singleShot(0, this, [this] { web_->doRun(macro(QStringLiteral("IM_TAX_DEFAULT_CMD"))); });
}

// Returns at once when a session is open, so callers can ask for a login before each operation.
// Otherwise it blocks while the macros run and the checker gets time to answer, and returns
// whether the login was seen.
bool FrmWQ_EBynAna::Site_Login()
{
    QX_TRACE("FrmWQ_EBynAna", "Site_Login");  // the credentials are never traced
    if (loggedIn_)
        return true;
    web_->doRun(macro(QStringLiteral("IM_TAX_HOME_CMD")));
    // The list alternates placeholder and value. The password is cut to 8 characters and the code
    // to 6, so a password of 10 characters is sent without its last 2.
    web_->doRun(CtlWebMcrsNet::setVariables(macro(QStringLiteral("IM_TAX_LOGIN_CMD")),
                                            QStringList{QStringLiteral("{{Var1}}"), kulKod_, QStringLiteral("{{Var2}}"),
                                                        kulParola_.left(8), QStringLiteral("{{Var3}}"), kulSifre_.left(6)}));
    web_->checkerAdd(QStringLiteral("ISLogin"), macro(QStringLiteral("IM_TAX_ISLOGIN_CHK")));
    web_->checkerStart();
    // The wait watches loggedIn_ itself, which onChecker changes when the checker reports.
    web_->waitSeconds(5, &loggedIn_);
    if (!loggedIn_) {
        // This flag stays false, so nothing ends the extra three seconds early. The logout then
        // resets the state and returns to the start page.
        const bool never = false;
        web_->waitSeconds(3, &never);
        Site_Logout(true);
    }
    return loggedIn_;
}

void FrmWQ_EBynAna::Site_Logout(bool defaultPage)
{
    QX_TRACE("FrmWQ_EBynAna", "Site_Logout");
    // Tested before the flag is reset below: the logout macro makes sense only within a session.
    if (loggedIn_)
        web_->doRun(macro(QStringLiteral("IM_TAX_LOGOUT_CMD")), macro(QStringLiteral("IM_TAX_ISLOGIN_CHK")));
    web_->checkerClear();
    if (defaultPage)
        web_->doRun(macro(QStringLiteral("IM_TAX_DEFAULT_CMD")));
    // With the checkers gone nothing would notice the ended session: a later
    // send or search must log in again.
    loggedIn_ = false;
    // The menu is set directly and not through FormLogAyar, which calls this method whenever
    // loggedIn_ is false; the two would call each other without end.
    actions_.value(QStringLiteral("Oturum_Aç"))->setEnabled(true);
    actions_.value(QStringLiteral("Oturum_Kapa"))->setEnabled(false);
}

void FrmWQ_EBynAna::onChecker(const QString &key, const QString &value)
{
    if (key != QLatin1String("ISLogin"))
        return;
    // The control's "not found" value means that the page shows no sign of a session; any other
    // value counts as logged in.
    loggedIn_ = value != web_->webMacrosNotFound();
    // With more than one tab open only the flag changes; the menu and the automatic logout wait
    // for a report with a single tab.
    if (web_->tabCount() == 1)
        FormLogAyar();
}

void FrmWQ_EBynAna::FormLogAyar()
{
    actions_.value(QStringLiteral("Oturum_Aç"))->setEnabled(!loggedIn_);
    actions_.value(QStringLiteral("Oturum_Kapa"))->setEnabled(loggedIn_);
    // A lost session gets the full cleanup and the start page. While the window closes this is
    // skipped, as no page should be loaded any more.
    if (!loggedIn_ && !closing_)
        Site_Logout(true);
}

// Succeeds only if the chooser left a tag and the program's main state is 1. Otherwise the result
// is false and paketAdi stays untouched.
bool FrmWQ_EBynAna::PaketDosya_Al(QString *paketAdi)
{
    QX_TRACE("FrmWQ_EBynAna", "PaketDosya_Al");
    FrmWQ_EBynTool chooser(kulKod_, statusText(), this);
    execDialog(&chooser);
    if (!chooser.tag().isEmpty() && ProgramState::mainState() == 1) {
        *paketAdi = chooser.PaketAdi();
        return true;
    }
    return false;
}

void FrmWQ_EBynAna::E_Beyanname_Paketi_Gonder()
{
    QX_TRACE("FrmWQ_EBynAna", "E_Beyanname_Paketi_Gonder");
    QString name;
    if (!PaketDosya_Al(&name))
        return;
    // The package is chosen before the login, so cancelling the choice starts no session. The name
    // is appended without a separator, so the folder has to end in one.
    const QString path = DeclarationPackage::packageFolder(mdlQuxorDB::puDataRoot_str()) + name;
    if (!Site_Login())
        return;
    web_->doRun(macro(QStringLiteral("IM_TAX_SEND_PAKET_S1_CMD")));
    // The second of the four steps is the one that receives the file path; the steps build on each
    // other and must keep this order.
    web_->doRun(CtlWebMcrsNet::setVariables(macro(QStringLiteral("IM_TAX_SEND_PAKET_S2_CMD")),
                                            QStringList{QStringLiteral("{{Var1}}"), path}));
    web_->doRun(macro(QStringLiteral("IM_TAX_SEND_PAKET_S3_CMD")));
    web_->doRun(macro(QStringLiteral("IM_TAX_SEND_PAKET_S4_CMD")));
}

void FrmWQ_EBynAna::E_Beyanname_Paketi_Ara()
{
    if (Site_Login())
        web_->doRun(macro(QStringLiteral("IM_TAX_FIND_PAKET_CMD")), macro(QStringLiteral("IM_TAX_FIND_PAKET_CHK")));
}

void FrmWQ_EBynAna::E_Beyanname_Beyanname_Ara()
{
    if (Site_Login())
        web_->doRun(macro(QStringLiteral("IM_TAX_FIND_BEYAN_CMD")), macro(QStringLiteral("IM_TAX_FIND_BEYAN_CHK")));
}

// Building a package is local work and needs no login, unlike sending and searching.
void FrmWQ_EBynAna::E_Beyanname_Paketi_Olustur()
{
    FrmWQ_EBynPkt builder(kulKod_, statusText(), this);
    execDialog(&builder);
}

void FrmWQ_EBynAna::closeEvent(QCloseEvent *e)
{
    if (!closing_) {
        // Set before the logout so that a checker report arriving meanwhile does not start another
        // one through FormLogAyar.
        closing_ = true;
        Site_Logout(false);
    }
    QDialog::closeEvent(e);
}

// Escape ends a dialog here without a close event, while QDialog's close handling can itself call
// reject. Both paths therefore share closing_, and whichever comes first does the logout.
void FrmWQ_EBynAna::reject()
{
    if (!closing_) {
        closing_ = true;
        Site_Logout(false);
    }
    QDialog::reject();
}

#include "moc_FrmWQ_EBynAna.cpp"
