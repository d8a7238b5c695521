#pragma once
// The update client of the main program: the download list fetched from the
// maker's web API (only rows newer than the installed files stay), the
// upgrade script and the process list built from it, and the starts of the
// updater program. Lists and scripts count only when the installation's key
// is set, their signature holds and their sequence is newer (UpdateTrust);
// without the key nothing of an update is done.

#include "quxor/core/mdlSetProcessList.h"

#include <QtCore/QString>

namespace MdlQuxorQux {

// Where the update client works (program folder, data root, usage mode).
struct UpdateSite {
    QString programFolder;            // no trailing separator
    mdlSetProcessList::Folders folders;
    int usageMode = 1;
};
UpdateSite currentSite();

// The maker's reply to a list command: its values, sequence and signature.
struct SignedValues {
    int result = 0;   // 1 when the service answered with success
    QString values;
    QString signature;
    qint64 sequence = -1;  // "sequence" of the reply; -1 when missing
};
SignedValues puFetchSigned(const QString &command, const QString &version, bool markup);

// Data rows of the download list (header not counted); 0 when missing.
int puDownloadListCount_int(const QString &listPath);
// Rows of the process list; 0 when missing.
int puProcessListCount_int(const QString &listPath);

// Outcome of a refresh, for the caller and the tests.
enum class RefreshResult { Pending, NoAnswer, NoKey, BadSignature, Refused, Repeat, Written };
// Rewrites the download list from the web API unless one is pending. Every
// row must carry the SHA-256 of its file ("fld_str_sha256æ") and a target
// inside the program or data folder, or the whole list is refused.
RefreshResult puDownloadListRefresh(const UpdateSite &site);

// Starts the updater with the arguments (waiting when asked); 0, or -1 with
// the message "'<path>' bulunamıyor!." when the updater is missing.
// With `wait` the caller waits for the updater no longer than the start
// budget: setting "Update/StartBudgetSeconds", default below.
inline constexpr int kUpdaterStartBudgetSeconds = 60;
long puDownloaderRun_lng(const UpdateSite &site, const QString &arguments, bool wait);
// Refreshes the upgrade script (with its signature). The updater program is
// replaced only by a row of a signed list, like any other file.
long puDownloaderRefresh_lng(const UpdateSite &site);
// Stage 2 at start: hands a pending process list to the updater and waits
// (after a pause of three seconds; tests shorten it). Without a pending list
// the program runs as updated: the backups of the last update go.
void setStage2PauseMs(int ms);
long puUpgradeProcess02_lng(const UpdateSite &site);
// Stage 1: writes the process list from the script (one instance only).
void puUpgradeProcess01(const UpdateSite &site);
// Offers the download when a list is pending and the updater is idle.
void puUpgradeDownload02(const UpdateSite &site, bool ask);
// The update check: the download list refreshed, then the offer.
void puUpgradeCheck(const UpdateSite &site, bool ask);
// The check the user asks for: like puUpgradeCheck with asking, and it says
// so when the server gives no answer or offers nothing new.
void puUpgradeCheckAsked(const UpdateSite &site);
// The upgrade script's path in the data folder.
QString scriptPath(const UpdateSite &site);
// The maker's host that is pinged before an offer (a setting).
QString makerHost();

}  // namespace MdlQuxorQux
