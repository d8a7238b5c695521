#pragma once
// The updater's zip window: the source path in a thin frame and a progress
// bar while one folder (or file) is written into a new zip. The zip counts as
// made only when it exists and reads back whole.

#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;

class frmZip : public QDialog
{
    Q_OBJECT
public:
    explicit frmZip(QWidget *parent = nullptr);

    // 1 when the zip was written and verified, else 0 (with *why).
    int puZipProcess_lng(int kind, const QString &zipName, const QString &source, QString *why = nullptr);
    static int prZipFileOrFolders_lng(int kind, const QString &zipName, const QString &source, QString *why = nullptr);

    QLabel *lblFile() const { return lblFile_; }
    QProgressBar *pbar() const { return pbar_; }

private:
    QLabel *lblFile_ = nullptr;
    QProgressBar *pbar_ = nullptr;
};
