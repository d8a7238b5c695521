#pragma once
// The one print preview window of a library. Type 2 shows a prepared report
// of the engine (page list); type 1 shows a grid as pages, built through the
// grid-to-template builder. Both page through the same view with the page
// status, zoom modes, print (through the engine or as page pictures) and PDF.
// Outputs 2 (print to the remembered printer) and 3 (PDF) show nothing.

#include "reports/MdlFastReport.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class GridControl;
class QAction;
class QLabel;
class QPrinter;
class QProgressBar;
class QScrollArea;
class QStatusBar;
class QToolButton;
class QWidget;

namespace qxr {
class PageList;
class PageSource;
class PageSpool;
}

// The chosen printer, copies and pages ("" all, "{current}", or page numbers
// each between two "|": "|2|5|").
struct PrintChoice
{
    QString printer;
    int copies = 1;
    QString pages;
};

// Draws pages of a page list scaled to the view mode: 0 page width, 1 whole
// page, 2 two pages side by side.
class PreviewPageView : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewPageView(QScrollArea *area);
    void setPages(const qxr::PageSource *pages);
    void setPage(int page);  // from 1
    int page() const { return page_; }
    void setViewMode(int mode);
    int viewMode() const { return mode_; }
    void relayout();

protected:
    void paintEvent(QPaintEvent *) override;
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double scale() const;
    QScrollArea *area_;
    const qxr::PageSource *pages_ = nullptr;
    int page_ = 1;
    int mode_ = 1;
};

class FrmWQOnIzle : public QDialog, public MdlFastReport::PreviewForm
{
    Q_OBJECT
public:
    explicit FrmWQOnIzle(QWidget *parent = nullptr);
    ~FrmWQOnIzle() override;

    // --- set before init ------------------------------------------------------
    int FRP_outLine = 0;
    int FRP_printPic = 0;
    QString FRP_exportFile;
    QString ColorText;
    // --- read after the window returns ------------------------------------------
    bool IsPrinted = false;

    // Type 2 (report): report and user data set; outputs 1 preview, 2 print to
    // the remembered printer, 3 PDF into FRP_exportFile.
    void init(int type, MdlFastReport::ReportPtr &report, const MdlFastReport::UserDataPtr &userData,
              bool allDisplayValues, int output) override;
    // Type 1 (grid): the grid shown as pages through the grid builder.
    void initGrid(GridControl *grid);
    void setOutline(int size) override { FRP_outLine = size; }
    void setPrintPic(int flag) override { FRP_printPic = flag; }
    void showModal() override;
    [[nodiscard]] bool isPrinted() const override { return IsPrinted; }
    void unload() override;

    int type() const { return type_; }
    int pageCount() const;
    int currentPage() const;
    int viewMode() const;
    QString statusText() const;
    void setPage(int page);
    void setViewMode(int mode);
    [[nodiscard]] bool closeAfterPrint() const;
    // The shown pages: a report's are laid out into a spool on disk and read
    // back as they are shown, a grid's are kept in memory.
    const qxr::PageSource *pages() const { return pages_; }

    // The menu command "Yazdır": the grid print (type 1) or the report print.
    void printCommand();
    // Exports the shown pages to a PDF file; false with a message on failure.
    [[nodiscard]] bool exportPdfTo(const QString &path);
    // Prints the pages as pictures (page files through JPEG, scaled over the
    // sheet, one sheet a copy); false when cancelled or failed.
    [[nodiscard]] bool printAsPictures();
    // Closes as the close button does (stores the settings).
    void closeWindow();

    // --- seams (tests) ---------------------------------------------------------------
    // The print dialog; `flags` are the offered options. Default: QPrintDialog.
    using PrintDialogFn = std::function<bool(QWidget *parent, PrintChoice *choice)>;
    // The printer of a name ("" the default one); nullptr with a reason when
    // there is no such printer. Default: the system's printer of that name.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>(const QString &name, QString *error)>;
    // The save dialog of the PDF button. Default: QFileDialog.
    using SaveFileFn = std::function<QString(QWidget *parent)>;
    // Messages to the user. Default: a message box.
    using MessageFn = std::function<void(QWidget *parent, const QString &text)>;
    static void setPrintDialog(PrintDialogFn fn);
    static void setPrinterFactory(PrinterFactory fn);
    static void setSaveFileDialog(SaveFileFn fn);
    static void setMessage(MessageFn fn);
    static void resetSeams();
    // A message to the user through the message seam.
    static void message(QWidget *parent, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void buildUi();
    void load();
    void updateStatus();
    [[nodiscard]] bool prepare(bool clear);
    // Lays the report out into a new spool and shows it.
    [[nodiscard]] bool layOut();
    [[nodiscard]] bool printThroughEngine(const PrintChoice *fixed);
    void gridPrint();
    void gridPageSetup();
    [[nodiscard]] bool repaginateGrid();
    void afterPrint();
    void showMessage(const QString &text);
    void releaseReport();

    int type_ = 0;
    int output_ = 0;
    bool allDisplayValues_ = false;
    bool loaded_ = false;
    MdlFastReport::ReportPtr report_;
    MdlFastReport::UserDataPtr userData_;
    QPointer<GridControl> grid_;
    std::unique_ptr<qxr::PageList> gridPages_;
    std::unique_ptr<qxr::PageSpool> spool_;
    const qxr::PageSource *pages_ = nullptr;

    QScrollArea *area_ = nullptr;
    PreviewPageView *view_ = nullptr;
    QWidget *toolBar_ = nullptr;
    QToolButton *cmdPrint_ = nullptr, *cmdZoom_[3] = {}, *cmdPageSetup_ = nullptr, *cmdPdf_ = nullptr;
    QToolButton *cmdHome_ = nullptr, *cmdPre_ = nullptr, *cmdNext_ = nullptr, *cmdEnd_ = nullptr,
                *cmdClose_ = nullptr;
    QLabel *lblPage_ = nullptr, *lblStatus_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QAction *actPrint_ = nullptr, *actCloseAfter_ = nullptr;
};
