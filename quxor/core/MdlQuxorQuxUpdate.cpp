#include "quxor/core/MdlQuxorQuxUpdate.h"

#include "quxor/core/FileReplace.h"
#include "quxor/core/ProgramState.h"
#include "quxor/core/UpdateTrust.h"
#include "quxor/core/UpdaterCommandLine.h"
#include "quxor/core/mdlPing.h"
#include "quxor/core/mdlProcess.h"
#include "quxor/core/mdlWSH.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/CsvTable.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/clsWebApi.h"
#include "common/formats/mdlWebApi.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlGetFileVersion.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <QtXml/QDomDocument>

namespace MdlQuxorQux {

namespace {

const QString kDirCol = QStringLiteral("fld_str_directoryæ");
const QString kNameCol = QStringLiteral("fld_str_fileNameæ");
const QString kVersionCol = QStringLiteral("fld_str_versionæ");
const QString kShaCol = QStringLiteral("fld_str_sha256æ");

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

int gStage2PauseMs = 3000;

void pumpFor(int ms)
{
    QDeadlineTimer t(ms);
    while (!t.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

}  // namespace

UpdateSite currentSite()
{
    UpdateSite s;
    s.folders = mdlSetProcessList::currentFolders();
    s.programFolder = s.folders.app;
    s.usageMode = ProgramState::usageMode();
    return s;
}

QString makerHost()
{
    const QString v = qx::formats::settingValue(QStringLiteral("WebApi"), QStringLiteral("PingHost")).trimmed();
    return v.isEmpty() ? mdlWebApi::baseAddress() : v;
}

QString scriptPath(const UpdateSite &site)
{
    return site.folders.dataRoot + QStringLiteral("_data/_upgrades/#processList3#.xml");
}

SignedValues puFetchSigned(const QString &command, const QString &version, bool markup)
{
    QX_TRACE("MdlQuxorQux", "puFetchSigned");
    SignedValues out;
    clsWebApi doc;
    doc.puSet_lng(QStringLiteral("header|version"), QStringLiteral("1"));
    doc.puSet_lng(QStringLiteral("header|program"), QStringLiteral("quxor"));
    doc.puSet_lng(QStringLiteral("header|command"), command);
    doc.puSet_lng(QStringLiteral("header|section"), QStringLiteral("Quxor21"));
    doc.puSet_lng(QStringLiteral("parameters|version"), version);
    const mdlWebApi::Reply r = mdlWebApi::post(doc, 30);
    if (!r.answered || r.status != 1) {
        out.result = r.status == 1 ? 0 : r.status;
        return out;
    }
    out.result = 1;
    out.values = r.document->puGetValue_var(QStringLiteral("values"), markup).toString();
    out.signature = r.document->puGetValue_var(QStringLiteral("signature")).toString().trimmed();
    bool ok = false;
    const qint64 seq = r.document->puGetValue_var(QStringLiteral("sequence")).toString().trimmed().toLongLong(&ok);
    out.sequence = ok && seq >= 0 ? seq : -1;
    return out;
}

int puDownloadListCount_int(const QString &listPath)
{
    if (!QFileInfo::exists(listPath))
        return 0;
    qx::formats::CsvTable t;
    t.setDelimiter(QLatin1Char(';'));
    t.setHasColumnNames(true);
    return t.loadFile(listPath) == 0 ? t.rowCount() : 0;
}

int puProcessListCount_int(const QString &listPath)
{
    QFile f(listPath);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            ++n;
    return n;
}

RefreshResult puDownloadListRefresh(const UpdateSite &site)
{
    QX_TRACE("MdlQuxorQux", "puDownloadListRefresh");
    const QString listPath = UpdaterCommandLine::downloadListFile(site.programFolder);
    if (puDownloadListCount_int(listPath) > 0)
        return RefreshResult::Pending;
    const SignedValues sv = puFetchSigned(QStringLiteral("download[list]"), QStringLiteral("3"), false);
    if (sv.result != 1)
        return RefreshResult::NoAnswer;
    qx::formats::CsvTable t;
    t.setDelimiter(QLatin1Char(';'));
    t.setHasColumnNames(true);
    if (!UpdateTrust::hasKey()) {
        // Offered files are never taken without the key; the user hears why.
        if (t.loadText(sv.values) == 0 && t.rowCount() > 0)
            UpdateTrust::tellNoKey();
        return RefreshResult::NoKey;
    }
    const auto tell = [](const QString &text) {
        qx::showMessage(text, QStringLiteral("Güncelleme"), qx::MsgOk, qx::IconExclamation);
    };
    if (sv.sequence < 0
        || UpdateTrust::verify(UpdateTrust::listSignedBytes(sv.sequence, sv.values), sv.signature)
               != UpdateTrust::Verdict::Valid) {
        tell(UpdateTrust::badSignatureNotice());
        return RefreshResult::BadSignature;
    }
    if (const QString old = UpdateTrust::replayRefusal(UpdateTrust::Kind::List, sv.sequence); !old.isEmpty()) {
        tell(old);
        return RefreshResult::Refused;
    }
    if (UpdateTrust::isRepeat(UpdateTrust::Kind::List, sv.sequence))
        return RefreshResult::Repeat;
    if (t.loadText(sv.values) != 0)
        return RefreshResult::NoAnswer;
    const QString dataFolder = site.folders.dataRoot + QStringLiteral("_data");
    int i = 0;
    while (i < t.rowCount()) {
        const QString dir = mdlSetProcessList::gf_str_FolderMacroReplace(t.cell(i, kDirCol), site.folders);
        t.setCell(i, kDirCol, dir);
        const QString name = t.cell(i, kNameCol);
        const QString installed = dir + QLatin1Char('/') + name;
        QString refusal;
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
            || !UpdateTrust::pathAllowed(installed, site.programFolder, dataFolder))
            refusal = QStringLiteral("'%1' hedefi program ve veri klasörlerinin dışında.").arg(installed);
        else if (!UpdateTrust::isSha256(t.cell(i, kShaCol).trimmed()))
            refusal = QStringLiteral("'%1' dosyasının SHA-256 özeti listede yok.").arg(installed);
        if (!refusal.isEmpty()) {
            tell(refusal + QStringLiteral(" Güncelleme listesi kullanılmadı."));
            return RefreshResult::Refused;
        }
        if (t.cell(i, kVersionCol) <= mdlGetFileVersion::FileVersion(installed))
            t.deleteRow(i);  // the same index is looked at again
        else
            ++i;
        QCoreApplication::processEvents();
    }
    const int vc = t.columnIndex(kVersionCol);
    if (vc >= 0)
        t.deleteColumn(vc);
    if (!t.saveFile(listPath))
        return RefreshResult::NoAnswer;
    UpdateTrust::setLastSequence(UpdateTrust::Kind::List, sv.sequence);
    return RefreshResult::Written;
}

long puDownloaderRun_lng(const UpdateSite &site, const QString &arguments, bool wait)
{
    QX_TRACE("MdlQuxorQux", "puDownloaderRun_lng");
    const QString updater = UpdaterCommandLine::updaterFile(site.programFolder);
    if (!QFileInfo::exists(updater)) {
        qx::showMessage(QLatin1Char('\'') + updater + QStringLiteral("' bulunamıyor!."), QString(), qx::MsgOk,
                        qx::IconCritical);
        return -1;
    }
    // The updater reads its whole command line as one text.
    if (!wait) {
        mdlWSH::puRun_lng(updater, {arguments}, 1, false);
        return 0;
    }
    // The start waits for it within its budget, never longer: an updater
    // that waits on someone (or hangs) leaves this program to go on.
    bool ok = false;
    const int seconds =
        qx::formats::settingValue(QStringLiteral("Update"), QStringLiteral("StartBudgetSeconds")).trimmed().toInt(&ok);
    const int budget = ok && seconds > 0 ? seconds : kUpdaterStartBudgetSeconds;
    if (mdlWSH::puRunWaitAtMost_lng(updater, {arguments}, budget * 1000) == 1)
        mdlTracing::gs_xxx_trace(QStringLiteral("quxor"), QStringLiteral("MdlQuxorQux"),
                                 QStringLiteral("Güncelleyici %1 saniyede bitmedi; program beklemeden sürüyor.").arg(budget), 2);
    return 0;
}

long puDownloaderRefresh_lng(const UpdateSite &site)
{
    QX_TRACE("MdlQuxorQux", "puDownloaderRefresh_lng");
    const QString script = scriptPath(site);
    const QString upgrades = site.folders.dataRoot + QStringLiteral("_data/_upgrades");
    const QString parked = site.folders.dataRoot + QStringLiteral("_data/_guncel_surum/quxor_downloader");
    if (!UpdateTrust::hasKey()) {
        // Nothing of the upgrade folders is touched; the user hears why once.
        if (QFileInfo::exists(script) || QFileInfo::exists(parked)
            || QFileInfo::exists(upgrades + QStringLiteral("/quxor_downloader")))
            UpdateTrust::tellNoKey();
        return 0;
    }
    bool current = false;
    {
        QFile f(script);
        QDomDocument doc;
        if (f.open(QIODevice::ReadOnly) && doc.setContent(f.readAll()))
            current = doc.documentElement().attribute(QStringLiteral("version")) == QLatin1String("3");
    }
    if (!current) {
        const SignedValues sv = puFetchSigned(QStringLiteral("download[process]"), QStringLiteral("3"), true);
        if (sv.result == 1) {
            // Kept byte for byte with its signature: the list is built only
            // from a script that still verifies.
            writeBytes(script, UpdateTrust::signedBytes(sv.values));
            writeBytes(script + QStringLiteral(".sig"), sv.signature.toLatin1());
        }
    }
    if (!QFileInfo::exists(upgrades)) {
        QDir().mkpath(upgrades);
        if (QFileInfo::exists(parked))
            QFile::rename(parked, upgrades + QStringLiteral("/quxor_downloader"));
    }
    // The updater in the upgrade folder is not copied over the installed
    // one by its version text: only a signed list's row with its digest
    // replaces the updater.
    return 0;
}

void setStage2PauseMs(int ms)
{
    gStage2PauseMs = qMax(0, ms);
}

long puUpgradeProcess02_lng(const UpdateSite &site)
{
    QX_TRACE("MdlQuxorQux", "puUpgradeProcess02_lng");
    if (puProcessListCount_int(UpdaterCommandLine::processListFile(site.programFolder)) > 0) {
        // Without the key the list waits: the updater would refuse it.
        if (!UpdateTrust::hasKey()) {
            UpdateTrust::tellNoKey();
            return 0;
        }
        // The updater writes the rows that failed back into the list and
        // starts this program again: the same list twice means they fail
        // for good, and handing it on once more would start both programs
        // over and over.
        const QString listFile = UpdaterCommandLine::processListFile(site.programFolder);
        const QString digest = UpdateTrust::sha256File(listFile);
        if (!digest.isEmpty()
            && digest == qx::formats::settingValue(QStringLiteral("Update"), QStringLiteral("HandedList"))) {
            QFile f(listFile);
            QStringList rows;
            if (f.open(QIODevice::ReadOnly))
                rows = QString::fromLocal8Bit(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            f.close();
            rows.removeAll(QStringLiteral("command"));
            QFile::remove(listFile);
            qx::formats::setSettingValue(QStringLiteral("Update"), QStringLiteral("HandedList"), QString());
            qx::showMessage(QStringLiteral("Güncellemenin şu adımları iki kez denendi ve uygulanamadı:\r\n")
                                + rows.join(QStringLiteral("\r\n")),
                            QStringLiteral("Güncelleme"), qx::MsgOk, qx::IconExclamation);
            return 0;
        }
        qx::formats::setSettingValue(QStringLiteral("Update"), QStringLiteral("HandedList"), digest);
        pumpFor(gStage2PauseMs);
        puDownloaderRun_lng(site, UpdaterCommandLine::process(site.programFolder), true);
        return 0;
    }
    // This program started with no list pending: the files of the last
    // update run, and their backups may go.
    FileReplace::clearBackups(FileReplace::manifestFile(site.programFolder));
    return 0;
}

void puUpgradeProcess01(const UpdateSite &site)
{
    QX_TRACE("MdlQuxorQux", "puUpgradeProcess01");
    if (!UpdateTrust::hasKey()) {
        if (QFileInfo::exists(scriptPath(site)))
            UpdateTrust::tellNoKey();
        return;
    }
    QDir().mkpath(site.folders.dataRoot + QStringLiteral("_data/_upgrades"));
    // A pending list (failed rows kept for the next start) stays as it is.
    if (puProcessListCount_int(UpdaterCommandLine::processListFile(site.programFolder)) > 0)
        return;
    // Another program of this installation holds the files the list would
    // replace; one of another installation (another folder) holds none.
    if (mdlProcess::countByName(QStringLiteral("quxor"), site.programFolder) > 1)
        return;
    const QString letter = site.usageMode == 1 ? QStringLiteral("t") : QStringLiteral("c");
    mdlSetProcessList::puProcessListBuild(letter, scriptPath(site), UpdaterCommandLine::processListFile(site.programFolder),
                                          site.folders);
}

void puUpgradeDownload02(const UpdateSite &site, bool ask)
{
    QX_TRACE("MdlQuxorQux", "puUpgradeDownload02");
    if (!mdlPing::Ping(makerHost(), 1000))
        return;
    if (puDownloadListCount_int(UpdaterCommandLine::downloadListFile(site.programFolder)) < 1
        || UpdaterCommandLine::updaterBusy())
        return;
    if (ask && qx::showMessage(QStringLiteral("Yeni sürüm(ler) bulundu.\r\nGüncellensin mi?"), QString(), qx::MsgYesNo,
                               qx::IconQuestion)
                   != qx::ResYes)
        return;
    if (site.usageMode == 1)
        puDownloaderRun_lng(site, UpdaterCommandLine::download(site.programFolder), false);
}

void puUpgradeCheck(const UpdateSite &site, bool ask)
{
    QX_TRACE("MdlQuxorQux", "puUpgradeCheck");
    puDownloadListRefresh(site);
    puUpgradeDownload02(site, ask);
}

void puUpgradeCheckAsked(const UpdateSite &site)
{
    QX_TRACE("MdlQuxorQux", "puUpgradeCheckAsked");
    const RefreshResult r = puDownloadListRefresh(site);
    // A refused list has said why already.
    if (r == RefreshResult::BadSignature || r == RefreshResult::Refused)
        return;
    const auto tell = [](const QString &text) { qx::showMessage(text, QString(), qx::MsgOk, qx::IconInformation); };
    if (UpdaterCommandLine::updaterBusy()) {
        tell(QStringLiteral("Güncelleme programı zaten çalışıyor."));
        return;
    }
    if (r == RefreshResult::NoAnswer || !mdlPing::Ping(makerHost(), 1000)) {
        tell(QStringLiteral("Güncelleme sunucusuna ulaşılamadı.\r\nİnternet bağlantınızı kontrol ediniz."));
        return;
    }
    if (puDownloadListCount_int(UpdaterCommandLine::downloadListFile(site.programFolder)) < 1) {
        tell(QStringLiteral("Yeni sürüm bulunamadı, programınız güncel."));
        return;
    }
    puUpgradeDownload02(site, true);
}

}  // namespace MdlQuxorQux
