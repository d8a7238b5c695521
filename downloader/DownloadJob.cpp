/*
 * Fetches the rows of a CSV list, checks each body against two digests and commits the accepted
 * files as one batch. `load` fills the table and `setAllowedFolders` sets the limits; both belong
 * before `run`, since `trusted_` starts false and every attempt then fails. `run` calls `attempt`
 * row by row, collects the staged files and commits them after the loop. `refusal_` links the two:
 * once `attempt` sets it, `run` discards what it has staged and leaves the table unchanged.
 */
#include "downloader/DownloadJob.h"

#include "quxor/core/UpdateTrust.h"

#include "common/formats/HttpClient.h"
#include "common/formats/clsHttpEvents.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

const QString kUrl = QStringLiteral("fld_str_downloadUrlæ");
const QString kDir = QStringLiteral("fld_str_directoryæ");
const QString kName = QStringLiteral("fld_str_fileNameæ");
const QString kMd5 = QStringLiteral("fld_str_md5æ");
const QString kSha = QStringLiteral("fld_str_sha256æ");

// Accepts a bare name only, because `QDir::filePath` returns an absolute name as it is and drops
// the folder: "a.dll" passes, "sub/a.dll" and ".." do not.
bool plainFileName(const QString &n)
{
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) && n != QLatin1String(".")
        && n != QLatin1String("..");
}

}  // namespace

bool DownloadJob::load(const QString &csvText)
{
    table_.clear();
    table_.setDelimiter(QLatin1Char(';'));
    // Cells are looked up by column name, so this must be set before the text is parsed.
    table_.setHasColumnNames(true);
    return table_.loadText(csvText) == 0;
}

QString DownloadJob::text() const
{
    return table_.toCsv();
}

void DownloadJob::setAllowedFolders(const QString &programFolder, const QString &dataFolder, bool trusted)
{
    programFolder_ = programFolder;
    dataFolder_ = dataFolder;
    trusted_ = trusted;
}

bool DownloadJob::attempt(int row, QString *why, FileReplace::Staged *staged)
{
    QX_TRACE("DownloadJob", "attempt");
    ++attempts_;
    const QString url = table_.cell(row, kUrl).trimmed();
    const QString folder = QDir::fromNativeSeparators(table_.cell(row, kDir).trimmed());
    const QString name = table_.cell(row, kName).trimmed();
    const QString expected = table_.cell(row, kMd5).trimmed();
    const QString sha = table_.cell(row, kSha).trimmed();
    const auto fail = [why](const QString &w) {
        if (why)
            *why = w;
        return false;
    };
    if (!trusted_)
        return fail(QStringLiteral("imza anahtarı tanımlı değil"));
    // Tested before the request, so a bad row costs no transfer, though `run` still counts each
    // failure as an attempt. An empty SHA-256 is not caught here; it is judged after the MD5.
    if (url.isEmpty() || folder.isEmpty() || !plainFileName(name) || expected.isEmpty())
        return fail(QStringLiteral("eksik satır"));
    const QString target = QDir(folder).filePath(name);
    if (!UpdateTrust::pathAllowed(target, programFolder_, dataFolder_))
        return fail(QStringLiteral("hedef klasör izinli değil"));

    // Declared before `http` so that it is destroyed after it. The connection, with its captured
    // `this`, ends when the attempt returns.
    clsHttpEvents events;
    QObject::connect(&events, &clsHttpEvents::PercentDone, [this](int p, bool *) {
        if (onPercent)
            onPercent(p);
    });
    qx::formats::HttpClient http;
    http.setEvents(&events);
    qx::formats::HttpRequest req;
    req.url = url;
    req.timeoutMs = 120000;
    req.allowPlainHttp = true;
    const qx::formats::HttpResult r = http.send(req);
    if (!r.ok())
        return fail(r.error);
    // The digest of the list, compared as hex in any letter case.
    const QByteArray got = QCryptographicHash::hash(r.body, QCryptographicHash::Md5).toHex();
    // The MD5 goes first: a damaged transfer ends here as an ordinary failure that can be retried.
    // With the order reversed it would set `refusal_` and stop the whole job.
    if (QString::fromLatin1(got).compare(expected, Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("özet tutmadı"));
    // Arrived whole, so a SHA-256 that differs is no accident.
    const QString gotSha = QString::fromLatin1(QCryptographicHash::hash(r.body, QCryptographicHash::Sha256).toHex());
    if (!UpdateTrust::isSha256(sha) || gotSha.compare(sha, Qt::CaseInsensitive) != 0) {
        refusal_ = (UpdateTrust::isSha256(sha) ? QStringLiteral("'%1' dosyasının SHA-256 özeti listedekiyle aynı değil.")
                                               : QStringLiteral("'%1' dosyasının SHA-256 özeti listede yok."))
                       .arg(target)
            + QStringLiteral(" Güncelleme durduruldu; hiçbir dosya değiştirilmedi.");
        return fail(refusal_);
    }
    FileReplace::Staged s;
    QString whyNot;
    if (!FileReplace::stageBytes(r.body, target, &s, &whyNot))
        return fail(whyNot);
    // Without a receiver nobody could commit or discard the staged file later, so the call leaves
    // nothing behind and serves as a check.
    if (staged)
        *staged = s;
    else
        FileReplace::discard(s);
    return true;
}

int DownloadJob::run(const std::function<void(const QString &)> &status, const std::function<bool()> &stop)
{
    int index = 0, retry = 0;
    bool newRow = true;
    QList<QPair<int, FileReplace::Staged>> arrived;
    // `attempt` sets the refusal but does not clear it; one left from an earlier run would make
    // this run discard its files.
    refusal_.clear();
    while (index < table_.rowCount()) {
        if (newRow)
            retry = 0;
        else
            ++retry;
        const QString name = table_.cell(index, kName);
        if (status)
            status(retry == 0 ? QStringLiteral("   '") + name + QLatin1Char('\'')
                              : QStringLiteral("   '") + name + QLatin1Char('(') + QString::number(retry) + QStringLiteral(")'"));
        FileReplace::Staged staged;
        if (attempt(index, nullptr, &staged)) {
            arrived.append({index, staged});
            ++index;
            newRow = true;
        } else if (!refusal_.isEmpty()) {
            break;
        } else if (retry >= kAttempts - 1) {
            // A row that keeps failing gets here with `retry` at 4, after the attempts numbered 0
            // to 4, and stays in the table.
            ++index;
            newRow = true;
        } else {
            newRow = false;
        }
        // A stop leaves the loop, not the function: the files staged so far are still committed
        // below.
        if (stop && stop())
            break;
    }
    if (!refusal_.isEmpty()) {
        for (const auto &a : std::as_const(arrived))
            FileReplace::discard(a.second);
        return table_.rowCount();
    }
    // Into place together, newest row last; their rows leave the table.
    QList<int> done;
    for (const auto &a : std::as_const(arrived)) {
        QString why;
        if (FileReplace::commit(a.second, FileReplace::manifestFile(programFolder_), &why)) {
            arrived_ << a.second.target;
            // Prepending gives descending row numbers, so a deletion does not shift the rows still
            // to be deleted: for rows 0 and 2 the list is 2, 0.
            done.prepend(a.first);
        } else {
            FileReplace::discard(a.second);
        }
    }
    for (int row : std::as_const(done))
        table_.deleteRow(row);
    return table_.rowCount();
}

namespace DownloadQueue {

int waitMinutes(int answer)
{
    // 0 means start now and 1440 is still a valid wait; 1441 and -5 both give -1.
    return answer < 0 || answer > kMaxWaitMinutes ? -1 : answer;
}

}  // namespace DownloadQueue
