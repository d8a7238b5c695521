/*
 * Packs one file or one folder into a zip, verifies the result and shows the source name in a
 * small window meanwhile. `puZipProcess_lng` handles the display and hides the window at the end,
 * while `prZipFileOrFolders_lng` does the work on the same thread. Both return 1 for success and 0
 * for failure, and `why` is written only on failure. A `kind` of 1 means a folder and 0 a single
 * file.
 */
#include "downloader/frmZip.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/ZipArchive.h"
#include "common/services/MdlQuxorGenel_Backups.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

frmZip::frmZip(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZip"));
    setWindowTitle(QStringLiteral("quxOR sıkıştırma"));
    // No close button is listed, so the title bar offers none while the zip is written.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto *lay = new QVBoxLayout(this);
    lblFile_ = new QLabel(this);
    lblFile_->setObjectName(QStringLiteral("lblFile"));
    lblFile_->setWordWrap(true);
    QFont f(QStringLiteral("Consolas"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(12);
    lblFile_->setFont(f);
    lblFile_->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #767676; padding: 0px 0px 2px 2px; }"));
    pbar_ = new QProgressBar(this);
    pbar_->setObjectName(QStringLiteral("pbar"));
    lay->addWidget(lblFile_);
    lay->addWidget(pbar_);
    setFixedSize(460, 110);
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.right() - frameGeometry().width() + 1, a.bottom() - frameGeometry().height() + 1);
    }
}

int frmZip::puZipProcess_lng(int kind, const QString &zipName, const QString &source, QString *why)
{
    QX_TRACE("frmZip", "puZipProcess_lng");
    lblFile_->setText(source);
    pbar_->setValue(0);
    // Painted now, because the zip call below blocks this thread. The bar knows two states only, 0
    // and 100.
    repaint();
    QApplication::processEvents();
    const int r = prZipFileOrFolders_lng(kind, zipName, source, why);
    pbar_->setValue(r == 1 ? 100 : 0);
    pbar_->setFormat(QStringLiteral("% ") + QString::number(pbar_->value()));
    hide();
    return r;
}

int frmZip::prZipFileOrFolders_lng(int kind, const QString &zipName, const QString &source, QString *why)
{
    const QString zip = QDir::fromNativeSeparators(zipName.trimmed());
    QString src = QDir::fromNativeSeparators(source.trimmed());
    // Trailing slashes go, but a lone "/" stays: "/data/" becomes "/data".
    while (src.size() > 1 && src.endsWith(QLatin1Char('/')))
        src.chop(1);
    if (zip.isEmpty()) {
        if (why)
            *why = QStringLiteral("Sıkıştırılmış dosya adı verilmedi.");
        return 0;
    }
    // A zip written inside what it zips would take itself in.
    const QString zipAbs = QDir::cleanPath(QFileInfo(zip).absoluteFilePath());
    const QString srcAbs = QDir::cleanPath(QFileInfo(src).absoluteFilePath());
    // The added slashes make whole folder names compare: "/data/b.zip" lies inside "/data", while
    // "/data2/b.zip" does not.
    if (kind == 1 && !src.isEmpty() && (zipAbs + QLatin1Char('/')).startsWith(srcAbs + QLatin1Char('/'))) {
        if (why)
            *why = QStringLiteral("Yedek dosyası yedeklenen klasörün içinde olamaz.");
        return 0;
    }
    // Comes after the refusals above, so a rejected call creates no folder.
    QDir().mkpath(QFileInfo(zip).absolutePath());
    QString err;
    bool ok = false;
    int entries = 0;
    const QString root = QDir::fromNativeSeparators(mdlQuxorDB::puDataRoot_str());
    // The root must not be empty: it would turn into "/" and match every path that begins with a
    // slash. The root folder itself also takes this branch.
    if (kind == 1 && QFileInfo(src).isDir() && !root.isEmpty()
        && (srcAbs + QLatin1Char('/')).startsWith(QDir::cleanPath(root) + QLatin1Char('/'))) {
        // Under the data root: every database as a consistent copy, also
        // while the main program writes to it.
        ok = MdlQuxorGenel::backupFolderToZip(src, zip, QString(), &err);
        // The number of files in the folder is not known here, so -1 goes to `verify` in place of
        // a count.
        entries = -1;
    } else if (kind == 1 && QFileInfo(src).isDir()) {
        ok = qx::ZipArchive::zipFolder(zip, src, QString(), &err);
        entries = -1;
    } else if (kind == 0 && QFileInfo(src).isFile()) {
        // Stored under its bare file name, so the source's folders do not appear in the zip.
        ok = qx::ZipArchive::zipFiles(zip, {{src, QFileInfo(src).fileName()}}, QString(), &err);
        entries = 1;
    } else {
        // A missing source still gives its (empty) zip.
        ok = qx::ZipArchive::zipFiles(zip, {}, QString(), &err);
        entries = 0;
    }
    // Writing without an error is not enough for success; the finished zip must also pass
    // `verify`, the empty one included.
    if (ok)
        ok = qx::ZipArchive::verify(zip, QString(), entries, &err);
    if (!ok && why)
        *why = err;
    return ok ? 1 : 0;
}

#include "moc_frmZip.cpp"
