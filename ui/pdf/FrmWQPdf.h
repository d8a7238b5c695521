#pragma once
// The PDF document browser: in list mode the PDF files of one folder grouped
// by type, year and month on the left and the chosen one in the viewer on
// the right (delete, the taxpayer switch, mailing the shown file); in
// single-file mode only the viewer with one given file. Shown modally.

#include "ui/forms/ModuleWindow.h"
#include "ui/pdf/PdfViewRules.h"

#include <functional>

class QLabel;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class pdfwiever;

class FrmWQPdf : public ModuleWindow
{
    Q_OBJECT
public:
    FrmWQPdf(QWidget *parent, const ModuleWindow::Module &module);
    ~FrmWQPdf() override;

    // Set before load().
    bool gridVisible = false;
    QString path, pattern = QStringLiteral("*.pdf"), FormCaption, previewFile;
    // The module's taxpayer choice (true when chosen) and the chosen one's PDF
    // folder; without them the taxpayer item is not offered.
    std::function<bool()> chooseTaxpayer;
    std::function<QString()> taxpayerPdfFolder;
    // Payroll's build: the shown file is mailed with the employer's mail
    // settings. Without it (the office's) the mail command is hidden.
    bool mailFromEmployer = false;
    // How a listed file is removed (the files' delete; tests put a refusal here).
    std::function<bool(const QString &)> deleteFile;
    // The working year of "Sadece Çalışılan Yıl".
    int workingYear = 0;

    // Builds the window, reads the list and shows the first file.
    void load();

    pdfwiever *viewer() const { return pdf1_; }
    QTreeWidget *list() const { return list_; }
    QString shownFile() const { return shown_; }
    QString paneCaption() const;
    QString listCaption() const;

    void menuClick(const QString &key) override;
    void readList();
    // Deletes the selected rows after the question; the files that could not
    // be removed stay listed and are named.
    void deleteSelected();
    // The value-list text of a type code ("TF" → "Tahakkuk Fişi").
    static QString typeText(const QString &code);

protected:
    void saveOptions() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFile(const QString &file);
    void rowChanged();
    void chooseTaxpayerNow();
    void mailBefore(bool *cancel);
    QList<QTreeWidgetItem *> selectedFiles() const;

    pdfwiever *pdf1_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QLabel *listTitle_ = nullptr, *viewTitle_ = nullptr;
    QSplitter *split_ = nullptr;
    QList<PdfViewRules::ListEntry> entries_;
    QString shown_;
    bool loaded_ = false;
};
