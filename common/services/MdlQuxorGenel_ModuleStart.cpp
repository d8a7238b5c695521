/*
 * Holds the state of a module run and decides whether a module may open. A start checks the key,
 * takes over the parameter array, looks for the common definitions file, reads the user's name and
 * loads the theme, and it stops at the first refusal with a code of its own. The order matters,
 * because the parameters set the data root, engine and users document that later steps rely on.
 * The run values sit in one shared record behind small getters and setters. The office-automation
 * link is read separately, from the firm table of a ledger file.
 */
#include "common/services/MdlQuxorGenel_ModuleStart.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/MdlQuxorNetwork.h"
#include "common/formats/SockClient.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlNewWQKur.h"
#include "common/services/MdlQuxorForm.h"
#include "common/services/MdlQuxorGenel_Regional.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "common/services/ModuleEntry.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QSysInfo>
#include <optional>

namespace MdlQuxorGenel {

namespace {
// The optional fields keep a value not yet read apart from one read as 0 or as an empty name, so
// the system is asked once. The QPointer turns null when the window is destroyed, so the getter
// does not hand out a dead object.
struct ModuleRunValues {
    qint16 next = 1;
    QPointer<QObject> mainForm;
    QString userId;
    std::optional<qint32> sessionId;
    std::optional<QString> winStation;
    QString numberFormat = QStringLiteral("#,##0.00");
};
ModuleRunValues &mrs()
{
    static ModuleRunValues s;
    return s;
}

void notify(const QString &text)
{
    qx::MessageRequest r;
    r.text = text;
    r.buttons = qx::MsgOk;
    r.icon = qx::IconExclamation;
    r.source = QStringLiteral("puDllStart_lng");
    qx::showMessage(r);
}

// A parameter array handed on as the only element of another array.
QVariantList normalised(const QVariant &params)
{
    // [[a, b]] becomes [a, b], however deep the wrapping; an invalid value gives an empty list,
    // which SetParams then refuses.
    QVariantList list = params.toList();
    while (list.size() == 1 && list.front().typeId() == QMetaType::QVariantList)
        list = list.front().toList();
    return list;
}
}  // namespace

qint16 puModulKod_int() { return mrs().next; }
void puModulKodAta(qint16 code) { mrs().next = code; }

QObject *puAnaForm_obj() { return mrs().mainForm.data(); }
void puAnaFormAta(QObject *form) { mrs().mainForm = form; }

QString APP_UserId() { return mrs().userId; }
void APP_UserIdAta(const QString &id) { mrs().userId = id; }

qint32 APP_SessionId()
{
    if (!mrs().sessionId)
        mrs().sessionId = qint32(mdlOlmazsaOlmaz::API_GetSessionId());
    return *mrs().sessionId;
}
void APP_SessionIdAta(qint32 id) { mrs().sessionId = id; }

QString APP_WinStationName()
{
    // Uses the session number known at the first read; a number set later does not change a name
    // already kept.
    if (!mrs().winStation)
        mrs().winStation = mdlOlmazsaOlmaz::API_GetWTSInfo(APP_SessionId(), 6).remove(QChar(0));
    return *mrs().winStation;
}
void APP_WinStationNameAta(const QString &name) { mrs().winStation = name; }

qint32 APP_UserSubModules_lng() { return MdlNewWQKur::GET_WQKur_User_Sub_Modules(2, APP_UserId()); }

QString puNumberFormat_str() { return mrs().numberFormat; }

bool gf_bln_IDE() { return qEnvironmentVariable("QUXOR_IDE") == QLatin1String("1"); }

QVariantList prParameters_var() { return quxor::emptyModuleParams(); }

qint32 SetParams(const QVariant &params)
{
    QX_TRACE("MdlQuxorGenel", "SetParams");
    using namespace quxor::ModuleParam;
    const QVariantList p = normalised(params);
    const int upper = int(p.size()) - 1;
    // Positions up to the user name are read; a shorter array is refused
    // whole rather than half taken over.
    if (upper < UserName)
        return 1;
    MdlQuxorNetwork::gNetDataReset();
    MdlQuxorForm::puRegDizinAta(p[SettingsKey].toString());
    mdlDBVersion::setEngine(p[DbEngine].toInt() == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    const QString root = p[DataRoot].toString();
    mdlQuxorDB::puDataRootSet(root);
    if (!root.isEmpty())
        qx::DbConnection::setDataRoot(mdlQuxorDB::puDataRoot_str());
    puCalismaModuAta(p[UsageMode].toInt());
    APP_UserIdAta(p[UserId].toString());
    APP_UserNameAta(p[UserName].toString());
    // An array that ends at the user name carries no path, so the users document beside the
    // program is taken.
    if (upper == UserName)
        MdlNewWQKur::WQKur_SetPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wqkur.wq")));
    else if (upper == UsersDocument)
        MdlNewWQKur::WQKur_SetPath(p[UsersDocument].toString());

    // Dropped before the mode is looked at, so a start without a socket does not go on using the
    // one of an earlier run.
    MdlQuxorForm::puSockActiveAta(false);
    MdlQuxorForm::puModulSockRelease();
    if (puCalismaModu_lng() == 0) {
        // The object comes from the main program's own copy of the socket
        // library, so it is recognised by class name, not by type identity.
        QObject *o = p[Socket].value<QObject *>();
        if (o && o->inherits("SockClient")) {
            MdlQuxorForm::puSockActiveAta(true);
            MdlQuxorForm::puModulSockAta(static_cast<SockClient *>(o));
            // Changes only the user, the window station and a missing computer name; the other
            // fields keep their values. The user id must already be taken over at this point.
            MdlQuxorNetwork::LinkIdentity id = MdlQuxorNetwork::linkIdentity();
            id.userDigest = APP_UserId();
            if (id.computerName.isEmpty())
                id.computerName = QSysInfo::machineHostName();
            id.winStation = APP_WinStationName();
            MdlQuxorNetwork::setLinkIdentity(id);
        }
    }
    return 0;
}

qint32 puDllStart_lng(const QString &startKey, const QVariant &params)
{
    QX_TRACE("MdlQuxorGenel", "puDllStart_lng");
    // Set before any check, so a refused start leaves the launcher as the next module.
    puModulKodAta(1);
    const QString key = quxor::moduleStartKey();
    // An empty module key refuses every start, even one whose startKey is empty as well.
    if (key.isEmpty() || startKey != key)
        return 1;
    // Any refusal by SetParams becomes 7, since 1 already means a wrong key here.
    if (SetParams(params) != 0) {
        notify(QStringLiteral("'Quxor' sürümü uygun değil!.."));
        return 7;
    }
    const QString common = mdlQuxorDB::puOrtakTanimFile_str();
    if (!DbFiles::exists(common)) {
        notify(QStringLiteral("'") + common + QStringLiteral("' dosyası bulunamıyor!.."));
        return 5;
    }
    // Replaces the name from the array with the one stored for the user id, which needs the users
    // document path set by SetParams.
    APP_UserNameAta(MdlNewWQKur::GET_WQKur_User(0, APP_UserId()));
    gAyarCacheReset();
    // Theme_Load answers true when the theme could not be loaded.
    if (Theme_Load(false)) {
        notify(QStringLiteral("Tema dosyası bulunamıyor!.."));
        return 6;
    }
    mrs().numberFormat = localeNumberFormat();
    QCoreApplication::instance()->setProperty(
        "helpFile", QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("QUXOR_YARDIM.HLP")));
    return 0;
}

qint32 EntInfoSub(quint8 dbKind, const QString &mukDir, const QString &mukDos, QString &otoPath, QString &otoMukKod)
{
    QX_TRACE("MdlQuxorGenel", "EntInfoSub");
    return EntInfoOf(runningModuleKind(), dbKind, mukDir, mukDos, otoPath, otoMukKod);
}

// otoPath and otoMukKod are written only once a firm row was read: with 1 or 2 they keep what the
// caller had, with 3 to 5 they hold what was found. A missing file is reported before an
// unsupported kind.
qint32 EntInfoOf(int kind, quint8 dbKind, const QString &mukDir, const QString &mukDos, QString &otoPath, QString &otoMukKod)
{
    QString table;
    if (kind == 3)
        table = QStringLiteral("MUH_Firma");
    else if (kind == 2)
        table = QStringLiteral("[ISL_firma]");
    else if (kind == 5)
        table = QStringLiteral("[SMD_firma]");
    QString folder = mukDir.trimmed();
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString file = folder + QLatin1Char('/') + mukDos;
    // The open below takes its engine from this setting, so it must come first.
    mdlDBVersion::setEngine(dbKind == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite);
    if (!DbFiles::exists(file))
        return 1;
    if (table.isEmpty())
        return 2;
    // Repaired against the master schema of this library's own kind: the
    // firm table read next is this library's.
    mdlQuxorDB::puCnMukRepair(kind, file);
    qx::DbConnectionPtr cn = qx::DbConnection::open(file, mdlDBVersion::engine());
    if (!cn)
        return 2;
    const ServiceDb::Rows rows =
        ServiceDb::query(cn, QStringLiteral("SELECT TOP 1 [OTO_Dizin], [OTO_MukKod] FROM ") + table);
    cn->close();
    if (!rows.ok || rows.rows.isEmpty())
        return 2;
    otoPath = rows.rows.front().value(0).toString();
    otoMukKod = rows.rows.front().value(1).toString();
    // Both empty is tested first; after the single tests it would be reported as 4.
    if (otoPath.isEmpty() && otoMukKod.isEmpty())
        return 3;
    if (otoMukKod.isEmpty())
        return 4;
    if (otoPath.isEmpty())
        return 5;
    return 0;
}

void resetModuleRunState()
{
    // A fresh record brings back the defaults, next module 1 and format "#,##0.00" among them, and
    // lets session number and window station be read anew. The socket is kept by MdlQuxorForm and
    // so is released separately.
    mrs() = ModuleRunValues();
    MdlQuxorForm::puSockActiveAta(false);
    MdlQuxorForm::puModulSockRelease();
    MdlQuxorForm::setLastReportedWindow(QString());
}

}  // namespace MdlQuxorGenel
