/*
 * Finds the PDF a print job left in the folder of the CUPS queue, among files other jobs may be
 * writing there at the same time. The constructor notes the files already present, so the object
 * must be made before the print starts. waitForPages() then searches the folder until a new file
 * has the asked page count, as read by pdfinfo. A file it returns is not returned again and is
 * deleted with the object, so it must be read before that.
 */
#include "testing/CupsPdfQueue.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>

namespace quxor::testing {

namespace {

QFileInfoList pdfs() { return QDir(CupsPdfQueue::folder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files); }

// The page count pdfinfo reads from a file, -1 when it cannot read it (yet).
int pagesOf(const QString &file)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    // A missing pdfinfo, a timeout and an unreadable file all give -1, so the caller just tries
    // again on its next round.
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

CupsPdfQueue::CupsPdfQueue()
{
    for (const QFileInfo &fi : pdfs())
        before_.insert(fi.absoluteFilePath());
}

CupsPdfQueue::~CupsPdfQueue()
{
    for (const QString &f : found_)
        QFile::remove(f);
}

QString CupsPdfQueue::missing()
{
    QProcess queue;
    queue.start(QStringLiteral("lpstat"), {QStringLiteral("-p"), QStringLiteral("PDF")});
    if (!queue.waitForStarted(5000))
        return QStringLiteral("no CUPS client (lpstat) on this machine");
    if (!queue.waitForFinished(20000) || queue.exitStatus() != QProcess::NormalExit || queue.exitCode() != 0)
        return QStringLiteral("no CUPS queue named PDF on this machine (scripts/print-queue makes it, see README)");
    return QString();
}

QString CupsPdfQueue::folder() { return QDir::home().filePath(QStringLiteral("PDF")); }

QString CupsPdfQueue::waitForPages(int pages, int ms)
{
    // A file still being written may not read as the whole PDF yet: every
    // new file is read again on each round until the one asked for comes.
    const QDeadlineTimer deadline(ms);
    // The folder is searched once even when ms is 0.
    do {
        for (const QFileInfo &fi : pdfs()) {
            const QString f = fi.absoluteFilePath();
            if (before_.contains(f) || found_.contains(f) || fi.size() == 0)
                continue;
            const int n = pagesOf(f);
            if (n == pages) {
                found_ << f;
                // An earlier round may have read another page count from this file while it was
                // still being written, and listed it as a stranger.
                others_.removeAll(fi.fileName());
                return f;
            }
            if (n >= 0 && !others_.contains(fi.fileName()))
                others_ << fi.fileName();
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return QString();
}

}  // namespace quxor::testing
