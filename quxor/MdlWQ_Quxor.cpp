/*
 * Takes the program from its command line to the visible main window. Main() runs the checks
 * common to both usage modes, then hands over to Main_Tek() for mode 1 or Main_Cok() for mode 0,
 * and both end in prShowMain(). The order matters, because later steps read what earlier ones set:
 * the settings root, usage mode, data root and users document. The main form and the instance
 * guard live in function-local statics until shutdown() drops them. Most steps give 0 for success,
 * but a few use the opposite sense, so check each one before adding a call.
 */
#include "quxor/MdlWQ_Quxor.h"

#include "quxor/FrmWQ_Ana.h"
#include "quxor/FrmWQ_SMTP.h"
#include "quxor/LoginDialog.h"
#include "quxor/MdlQuxorQux.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/MdlQuxorQuxUpdate.h"
#include "quxor/core/PathCheck.h"
#include "quxor/core/ProgramState.h"
#include "quxor/core/SingleInstance.h"
#include "quxor/core/mdlShellExecute.h"

#include "common/formats/mdlWebApi.h"
#include "common/data/broker/ServerSettings.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Regional.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace MdlWQ_Quxor {
namespace {

// Owns the main form, which has no parent widget. It is empty until prShowMain() fills it and
// again after shutdown().
std::unique_ptr<FrmWQ_Ana> &mainForm()
{
    static std::unique_ptr<FrmWQ_Ana> f;
    return f;
}

std::unique_ptr<SingleInstance> &guard()
{
    static std::unique_ptr<SingleInstance> g;
    return g;
}

// Reads below the current settings root, so the result is meaningful only once
// puRegAdressCheck_lng() has set that root.
QVariant machineValue(const QString &key, const QVariant &def = QVariant())
{
    return MdlReg::RegValue(MdlReg::RegRead, QString(), key, def, MdlReg::HKEY_LOCAL_MACHINE);
}

void setMachineValue(const QString &key, const QVariant &value)
{
    MdlReg::RegValue(MdlReg::RegWrite, QString(), key, value, MdlReg::HKEY_LOCAL_MACHINE);
}

// A first run with a data root on the command line makes the program key of
// a single-user installation in the program folder; an existing key is
// never changed.
void prFirstInstall(const StartOptions &o)
{
    if (o.dataRoot.isEmpty())
        return;
    const QString key = ProgramState::programKey();
    if (MdlReg::RegKeyExist(MdlReg::HKEY_LOCAL_MACHINE, key))
        return;
    // The root is switched only for these three writes and then put back; puRegAdressCheck_lng()
    // makes the new key current afterwards.
    const QString old = MdlReg::settingsRoot();
    MdlReg::setSettingsRoot(key);
    setMachineValue(QStringLiteral("InstallDir"), qx::programFolder());
    setMachineValue(QStringLiteral("UseMode"), 1);
    // Stored as an absolute path with a closing slash, because names are appended to the root
    // directly: "data" given in /home/x becomes "/home/x/data/".
    setMachineValue(QStringLiteral("DataSource"), QDir(o.dataRoot).absolutePath() + QLatin1Char('/'));
    MdlReg::setSettingsRoot(old);
}

// The theme package: the chosen one, else the first shipped beside the program.
bool prThemeLoad()
{
    if (MdlQuxorGenel::themePath().isEmpty()) {
        const QDir dir(qx::programFolder() + QStringLiteral("theme"));
        // Sorted by name, so the pick is repeatable: of theme_quxor.a.wqp and theme_quxor.b.wqp
        // the first is taken.
        const QStringList found = dir.entryList({QStringLiteral("theme_quxor.*.wqp")}, QDir::Files, QDir::Name);
        if (found.isEmpty())
            return true;  // none shipped: the program keeps the plain look
        // Theme_Load() is given no path, so the pick has to be in the settings before it is
        // called.
        MdlReg::RegValue(MdlReg::RegWrite, QStringLiteral("Araclar\\Theme"), QStringLiteral("FileName"),
                         dir.filePath(found.first()), 0);
    }
    // Theme_Load() gives true on failure, while this function gives true when the start may go on.
    return !MdlQuxorGenel::Theme_Load(true);
}

// Only a notice: a missing printer does not stop the start.
void prPrinterCheck(int seconds)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        MdlWQForm::MsgBoxEX(QStringLiteral("Sisteminizde tanımlı yazıcı yok!"), QString(), QString(), QString(), 0, 48,
                            7, std::nullopt, seconds, true);
}

void prBackupFolder()
{
    // The default is built from the data root, so the root must be set first. With the root
    // "/srv/q/" it is "/srv/q/_Yedek".
    const QString def = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_Yedek");
    ProgramState::setBackupFolder(machineValue(QStringLiteral("BackupTarget"), def).toString());
}

int prShowMain(const QString &caption)
{
    mainForm() = std::make_unique<FrmWQ_Ana>();
    mainForm()->setMainCaption(caption);
    // A second copy that is started asks this one to come forward through the guard. The form is
    // the receiver, so the connection ends with it.
    if (guard())
        QObject::connect(guard().get(), &SingleInstance::raiseRequested, mainForm().get(), &FrmWQ_Ana::bringToFront);
    if (ProgramState::usageMode() == 0)
        QObject::connect(FrmWQ_SMTP::instance(), &FrmWQ_SMTP::endingRequested, mainForm().get(),
                         &FrmWQ_Ana::endRequested);
    // show() does not block: the start reports 0 while the window stays open, held by the static
    // pointer, and the caller has to run the event loop.
    mainForm()->show();
    return 0;
}

}  // namespace

// Starts at 1 because entry 0 is the program itself. Both "--data-root X" and "--data-root=X" are
// taken, and the last one given wins. A final "--data-root" without a value lands among the
// ordinary words.
StartOptions parseArguments(const QStringList &arguments)
{
    StartOptions o;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString a = arguments.at(i);
        if (a == QLatin1String("--data-root") && i + 1 < arguments.size())
            o.dataRoot = arguments.at(++i);
        else if (a.startsWith(QLatin1String("--data-root=")))
            o.dataRoot = a.mid(12);
        else
            o.words << a;
    }
    return o;
}

// Text that is not a number counts as -1. The mode is handed to ProgramState before the range
// test, so a stored 7 is recorded there and still fails with 1.
int prUsemode_lng(bool showMessage)
{
    QX_TRACE("MdlWQ_Quxor", "prUsemode_lng");
    bool ok = false;
    int mode = machineValue(QStringLiteral("UseMode"), -1).toString().trimmed().toInt(&ok);
    if (!ok)
        mode = -1;
    ProgramState::setUsageMode(mode);
    if (mode == 0 || mode == 1)
        return 0;
    if (showMessage)
        MdlWQForm::gMsgBox(QStringLiteral("Windows'unuzun kayıt defterinde tahribat var!..\r\n"
                                          "Lütfen programınızı baştan kurunuz."),
                           QString(), 0, 16);
    return 1;
}

int Main(const StartOptions &options)
{
    QX_TRACE("MdlWQ_Quxor", "Main");
    // A pending update process list goes to the updater before anything else.
    MdlQuxorQux::puUpgradeProcess02_lng(MdlQuxorQux::currentSite());
    const QString caption = ProgramState::caption();
    MdlNewWQKur::bindReader();
    MdlQuxorQux::puInstanceMarkOpen(QStringLiteral("QXRClnt"));
    // Has to come before the key check, which would otherwise refuse a first run for want of the
    // key made here.
    prFirstInstall(options);
    if (MdlQuxorQux::puRegAdressCheck_lng(true) != 0)
        return 1;
    if (MdlQuxorQux::puInstalldirChecked_lng(true) != 0)
        return 1;
    // Another copy of this installation: it comes to the front, this one ends.
    guard() = std::make_unique<SingleInstance>(SingleInstance::defaultKey());
    // Handing over to the running copy is a normal end, hence 0 and no message.
    if (!guard()->acquire()) {
        guard().reset();
        return 0;
    }
    // From here on the mode is known to be 0 or 1, which the choice between Main_Tek() and
    // Main_Cok() relies on.
    if (prUsemode_lng(true) != 0)
        return 1;
    // These two give true on failure. When the date check fails, the number check is not run.
    if (MdlQuxorGenel::Main_DateFormat(true) || MdlQuxorGenel::Main_NumberFormat(true))
        return 1;
    // Data files, or the office's PostgreSQL server when the installation names one.
    {
        const int kind = ServerSettings::engineKind();
        QString why;
        // The engine is set up before any database is opened in the start below; on failure the
        // reason in why is what the user sees.
        if (!ServerSettings::apply(kind, &why)) {
            MdlWQForm::gMsgBox(why, QString(), 0, 16);
            return 1;
        }
        // Asked only after apply() has succeeded, so that the services work with the engine now in
        // force.
        ServiceDb::setEngine(mdlDBVersion::engine());
        ProgramState::setEngineKind(kind);
    }
    ProgramState::setNumberFormat(MdlQuxorGenel::localeNumberFormat());
    if (machineValue(QStringLiteral("ieClearTempFiles"), 0).toString().toDouble() == 1)
        mdlShellExecute::prIETempClear(8);
    if (!prThemeLoad())
        return 1;
    const int r = ProgramState::usageMode() == 1 ? Main_Tek(caption, options) : Main_Cok(caption, options);
    return r == 0 ? 0 : 1;
}

// A root from the command line wins over the stored DataSource and is used for this run without
// being written back here. Nothing is set until the path check has passed, so a refused root
// leaves the earlier state alone.
int puDatadirChecked_lng(bool showMessage, const QString &overrideRoot)
{
    QX_TRACE("MdlWQ_Quxor", "puDatadirChecked_lng");
    const QString stored = overrideRoot.isEmpty()
        ? machineValue(QStringLiteral("DataSource"), MdlReg::kRegNotFound).toString()
        : overrideRoot;
    if (stored == MdlReg::kRegNotFound) {
        if (showMessage)
            MdlWQForm::gMsgBox(QStringLiteral("Windows'unuzun kayıt defterinde tahribat var!..\r\n"
                                              "Lütfen programınızı baştan kurunuz."),
                               QString(), 0, 16);
        return 1;
    }
    QString why;
    // An empty result means refused, with the reason in why.
    const QString root = PathCheck::checkDataRoot(stored, &why, PathCheck::RootUse::NewInstallation);
    if (root.isEmpty()) {
        if (showMessage)
            MdlWQForm::gMsgBox(why, QString(), 0, 16);
        return 1;
    }
    mdlQuxorDB::puDataRootSet(root);
    // Server databases are named from their paths under the data root.
    qx::DbConnection::setDataRoot(root);
    return 0;
}

void prWQKurPathSet()
{
    MdlNewWQKur::WQKur_SetPath(qx::programFolder() + QStringLiteral("wqkur.wq"));
}

// Gives 0 when the start may go on. An unreadable document is never replaced by a new one, since
// that would lose the users it holds; only a missing one may be created, and only when create is
// true.
int prWQKurReady(bool create)
{
    QX_TRACE("MdlWQ_Quxor", "prWQKurReady");
    const QString path = MdlNewWQKur::WQKur_ResolvePath(QString());
    switch (MdlNewWQKur::WQKur_State(path)) {
    case MdlNewWQKur::DocState::Loaded:
        return 0;
    case MdlNewWQKur::DocState::Unreadable: {
        const QString key = MdlNewWQKur::WQKur_KeyProblem(path);
        const QString what = key.isEmpty()
            ? QStringLiteral("bilgi için yetkili firma ile temasa geçiniz.")
            : QStringLiteral("nedeni: %1\r\nAnahtar dosyasını yedeğinden yerine koyun ya da izinlerini düzeltin "
                             "(yalnız sahibi okuyup yazabilmeli: 0600); yeni bir anahtar bu dosyayı açamaz.")
                  .arg(key);
        MdlWQForm::MsgBoxEX(QStringLiteral("Kullanıcı dosyası '%1' okunamıyor!..\r\nDosyaya dokunulmadı; %2").arg(path, what),
                            QString(), QString(), QStringLiteral("Hata"), 0, 16);
        return 1;
    }
    case MdlNewWQKur::DocState::Missing:
        break;
    }
    if (!create)
        return 0;  // a workstation makes no document of its own
    // These values are set before the create call, which itself receives just the path.
    MDLCreateWqkur::puPathAta(mdlQuxorDB::puDataRoot_str());
    MDLCreateWqkur::puModuleMaskAta(31);
    MDLCreateWqkur::puProgramVersionAta(ProgramState::programVersionText());
    MDLCreateWqkur::puVersionAta(QStringLiteral("01.02"));
    if (MDLCreateWqkur::WQKurCreateFile(path) != 0) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Kullanıcı dosyası '%1' oluşturulamadı!..").arg(path), QString(), QString(),
                            QStringLiteral("Hata"), 0, 16);
        return 1;
    }
    return 0;
}

void puStartupCommand_enm(const QString &commandLine)
{
    QX_TRACE("MdlWQ_Quxor", "puStartupCommand_enm");
    const QString text = qx::upperTr(commandLine.trimmed());
    if (text.isEmpty())
        return;
    // Each known word is saved and confirmed with its own message; others are skipped.
    // "hakkinda=yok" upper-cases to "HAKKİNDA=YOK", becomes "HAKKINDA=YOK" below and stores 1. If
    // both settings are given, the later one stays.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Both spellings of the dotted capital: "hakkinda" upper-cases to "HAKKİNDA".
        QString w = word;
        w.replace(QChar(0x0130), QLatin1Char('I'));
        int value = -1;
        if (w == QLatin1String("HAKKINDA=VAR"))
            value = 0;
        else if (w == QLatin1String("HAKKINDA=YOK"))
            value = 1;
        if (value < 0)
            continue;
        MdlReg::RegValue(MdlReg::RegWrite, QStringLiteral("Hakkında"), QStringLiteral("BaslangictaBirDahaGosterme"),
                         value, 0);
        MdlWQForm::gMsgBox(QStringLiteral("Hakkında Bilgisi ") + (value == 0 ? QStringLiteral("Açıldı.")
                                                                              : QStringLiteral("Kapandı.")),
                           QString(), 0, 64);
    }
}

// Does nothing when DBCompact is 0 or less or when no data root is set. The lists are built when
// its lowest bit is set, as in the default 3.
void puMklListCompact()
{
    QX_TRACE("MdlWQ_Quxor", "puMklListCompact");
    const int value = machineValue(QStringLiteral("DBCompact"), 3).toString().toInt();
    if (value <= 0 || mdlQuxorDB::puDataRoot_str().isEmpty())
        return;
    // Lives on the stack, so the window goes away by itself when the function returns.
    QWidget progress;
    progress.setObjectName(QStringLiteral("MklListProgress"));
    progress.setWindowTitle(ProgramState::caption());
    progress.setWindowFlag(Qt::Tool, true);
    auto *layout = new QVBoxLayout(&progress);
    auto *label = new QLabel(&progress);
    auto *bar = new QProgressBar(&progress);
    // 5 is the number of entries in items below; the two must change together.
    bar->setMaximum((value & 1) ? 5 : 0);
    layout->addWidget(label);
    layout->addWidget(bar);
    progress.resize(420, 90);
    progress.show();
    if (value & 1) {
        struct Item { int kind; const char *name; const char *what; };
        const Item items[] = {{3, "Muhasebe", " Mükellef listesi oluşturuluyor..."},
                              {2, "İşletme", " Mükellef listesi oluşturuluyor..."},
                              {5, "SMDefter", " Mükellef listesi oluşturuluyor..."},
                              {4, "Personel", " İşveren listesi oluşturuluyor..."},
                              {6, "Otomasyon", " Ofis listesi oluşturuluyor..."}};
        for (const Item &it : items) {
            label->setText(QLatin1Char('\'') + QString::fromUtf8(it.name) + QLatin1Char('\'')
                           + QString::fromUtf8(it.what));
            // A new QProgressBar holds -1, so the steps show 0 to 4: the number of lists finished
            // before the current one.
            bar->setValue(bar->value() + 1);
            // Lets the new label be painted before the list building keeps the thread busy.
            QApplication::processEvents();
            MdlQuxorGenel::MKLProcess(it.kind, 0, 0);
        }
    }
}

// Gives 1 when the shared database opens and 0 when it does not, the reverse of the other checks;
// callers compare with 1.
int puOrtakCnDurum_lng(int kind)
{
    Q_UNUSED(kind);
    if (mdlQuxorDB::puCn_ado(2))
        return 1;
    MdlWQForm::MsgBoxEX(QStringLiteral("'%1_data/ortak.wdb' dosyası açılamıyor!..\r\nProgram sonlandırılacak.")
                            .arg(mdlQuxorDB::puDataRoot_str()),
                        QString(), QString(), QStringLiteral("Hata"), 0, 16);
    return 0;
}

// With compareLocally false, the password is only collected and Main_Cok() checks it later against
// the office's document. With it true, the users document must already be loaded, because it
// decides whether a password is chosen or checked. Cancelling gives 1 and changes nothing.
int prUserPassword_lng(bool compareLocally, bool showWrongPassword)
{
    QX_TRACE("MdlWQ_Quxor", "prUserPassword_lng");
    const QString defName = MdlReg::RegValue(MdlReg::RegRead, QString(), QStringLiteral("UserName"),
                                             qx::computerName(), 0)
                                .toString();
    const bool choose = compareLocally && !MdlNewWQKur::WQKur_ServerHasPassword();
    LoginDialog box(defName, choose);
    if (box.exec() != QDialog::Accepted)
        return 1;
    const QString name = box.userName();
    const QString password = box.password();
    int result = 0;
    if (choose) {
        // The result of storing is read back: if the document still has no password, the start
        // fails.
        MdlNewWQKur::SET_WQKur_Server(1, password);
        if (!MdlNewWQKur::WQKur_ServerHasPassword())
            result = 1;
    } else if (compareLocally && !MdlNewWQKur::WQKur_ServerPasswordCheck(password)) {
        if (showWrongPassword)
            MdlWQForm::MsgBoxEX(QStringLiteral("Yanlış parola"), QString(), QString(), QString(), 0, 48, 7,
                                std::nullopt, 2, true);
        result = 1;
    }
    // The name is remembered even after a wrong password, so the next login box offers it again.
    if (!name.isEmpty()) {
        ProgramState::setUserName(name);
        MdlReg::RegValue(MdlReg::RegWrite, QString(), QStringLiteral("UserName"), name, 0);
    }
    ProgramState::setPassword(password);
    return result;
}

// The steps build on each other: the data root comes first, for the backup folder, the shared
// database and a new users document. The document must be ready before the login, which checks
// against it. The first step that fails ends the start with 1.
int Main_Tek(const QString &caption, const StartOptions &options)
{
    QX_TRACE("MdlWQ_Quxor", "Main_Tek");
    if (puDatadirChecked_lng(true, options.dataRoot) != 0)
        return 1;
    // The upgrade script and the updater itself, when the maker's service is set.
    if (!mdlWebApi::baseAddress().isEmpty())
        MdlQuxorQux::puDownloaderRefresh_lng(MdlQuxorQux::currentSite());
    prWQKurPathSet();
    if (MdlNewWQKur::Main_WQKur_Version() != 0)
        return 1;
    if (prWQKurReady(true) != 0)
        return 1;
    puStartupCommand_enm(options.words.join(QLatin1Char(' ')));
    prBackupFolder();
    prPrinterCheck(2);
    if (puOrtakCnDurum_lng(1) != 1)
        return 1;
    puMklListCompact();
    if (prUserPassword_lng(true, true) != 0)
        return 1;
    // The document's users named by their keyed identifiers, passwords only as hashes.
    MdlNewWQKur::WQKur_UpgradeUsers();
    ProgramState::setMainState(1);
    return prShowMain(caption);
}

// The login box comes before the connection to the main machine, and the typed name and password
// wait in ProgramState until the office's document can be read. The command line's data root is
// not used, since the main machine gives the folder.
int Main_Cok(const QString &caption, const StartOptions &options)
{
    QX_TRACE("MdlWQ_Quxor", "Main_Cok");
    Q_UNUSED(options);
    if (prUserPassword_lng(false, false) != 0)
        return 1;
    if (FrmWQ_SMTP::instance()->LoadSockDLL() != 0)
        return 1;
    // Gives true on success, unlike LoadSockDLL() above, where 0 is success.
    if (!FrmWQ_SMTP::instance()->Main_ClientCon())
        return 1;
    // The office's users document in the data folder the main machine gave:
    // named to the modules too, which read the rights from it.
    MdlNewWQKur::WQKur_SetPath(MdlNewWQKur::WQKur_ResolvePath(QString()));
    if (MdlNewWQKur::Main_WQKur_Version() != 0)
        return 1;
    if (prWQKurReady(false) != 0)
        return 1;
    // The typed password is checked against the office's document (which is
    // brought up to date on the way); a user the document does not know
    // gets no rights in the modules.
    if (MdlNewWQKur::WQKur_User_Login(ProgramState::userName(), ProgramState::currentPassword())
        == MdlNewWQKur::LoginCheck::Wrong) {
        // Only the result Wrong stops the start; any other result goes on to the main window.
        MdlWQForm::MsgBoxEX(QStringLiteral("Yanlış parola"), QString(), QString(), QString(), 0, 48, 7, std::nullopt, 2,
                            true);
        return 1;
    }
    if (puOrtakCnDurum_lng(1) != 1)
        return 1;
    prBackupFolder();
    prPrinterCheck(2);
    return prShowMain(caption);
}

// Null until prShowMain() has run and after shutdown(), so callers must test it.
FrmWQ_Ana *mainWindow()
{
    return mainForm().get();
}

SingleInstance *instanceGuard()
{
    return guard().get();
}

// The form goes first, while the guard and the FrmWQ_SMTP object it is connected to still exist.
// Resetting an empty pointer does nothing, so this also serves after a start that stopped early.
void shutdown()
{
    mainForm().reset();
    guard().reset();
    FrmWQ_SMTP::release();
    // The cached connections close while the application object still lives:
    // closing them later, from exit handlers, finds the SQL drivers gone.
    mdlQuxorDB::shutdown();
}

}  // namespace MdlWQ_Quxor
