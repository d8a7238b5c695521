#include "downloader/DownloadJob.h"

#include "quxor/core/UpdateTrust.h"

#include "common/formats/HttpClient.h"
#include "common/formats/clsHttpEvents.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

namespace {

const QString kUrl = QStringLiteral("fld_str_downloadUrlæ");
const QString kDir = QStringLiteral("fld_str_directoryæ");
const QString kName = QStringLiteral("fld_str_fileNameæ");
const QString kMd5 = QStringLiteral("fld_str_md5æ");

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

bool DownloadJob::attempt(int row, QString *why)
{
    QX_TRACE("DownloadJob", "attempt");
    ++attempts_;
    const QString url = table_.cell(row, kUrl).trimmed();
    const QString folder = QDir::fromNativeSeparators(table_.cell(row, kDir).trimmed());
    const QString name = table_.cell(row, kName).trimmed();
    const QString expected = table_.cell(row, kMd5).trimmed();
    const auto fail = [why](const QString &w) {
        if (why)
            *why = w;
        return false;
    };
    if (url.isEmpty() || folder.isEmpty() || !plainFileName(name) || expected.isEmpty())
        return fail(QStringLiteral("eksik satır"));
    const QString target = QDir(folder).filePath(name);
    if (!trusted_ && !UpdateTrust::pathAllowed(target, programFolder_, dataFolder_))
        return fail(QStringLiteral("hedef klasör izinli değil"));

    QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/wqXXXXXX"));
    if (!tmp.open())
        return fail(QStringLiteral("geçici dosya açılamadı"));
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
    if (tmp.write(r.body) != r.body.size() || !tmp.flush())
        return fail(QStringLiteral("geçici dosya yazılamadı"));
    // The digest of the signed list, compared as hex in any letter case.
    const QByteArray got = QCryptographicHash::hash(r.body, QCryptographicHash::Md5).toHex();
    if (QString::fromLatin1(got).compare(expected, Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("özet tutmadı"));
    tmp.close();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("klasör açılamadı"));
    // Into place under a temporary name beside the target, then renamed.
    const QString staged = target + QStringLiteral(".qxnew");
    QFile::remove(staged);
    if (!QFile::copy(tmp.fileName(), staged))
        return fail(QStringLiteral("dosya taşınamadı"));
    QFile::setPermissions(staged, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
    QFile::remove(target);
    if (!QFile::rename(staged, target)) {
        QFile::remove(staged);
        return fail(QStringLiteral("dosya taşınamadı"));
    }
    arrived_ << target;
    return true;
}

int DownloadJob::run(const std::function<void(const QString &)> &status, const std::function<bool()> &stop)
{
    int index = 0, retry = 0;
    bool newRow = true;
    while (index < table_.rowCount()) {
        if (newRow)
            retry = 0;
        else
            ++retry;
        const QString name = table_.cell(index, kName);
        if (status)
            status(retry == 0 ? QStringLiteral("   '") + name + QLatin1Char('\'')
                              : QStringLiteral("   '") + name + QLatin1Char('(') + QString::number(retry) + QStringLiteral(")'"));
        if (attempt(index)) {
            table_.deleteRow(index);
            newRow = true;
        } else if (retry >= kAttempts - 1) {
            ++index;
            newRow = true;
        } else {
            newRow = false;
        }
        if (stop && stop())
            break;
    }
    return table_.rowCount();
}

namespace DownloadQueue {

int waitMinutes(int answer)
{
    return answer < 0 || answer > kMaxWaitMinutes ? -1 : answer;
}

}  // namespace DownloadQueue
