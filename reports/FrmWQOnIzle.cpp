/*
 * Shows a laid-out report (type 2) or a grid print (type 1) page by page, and prints it or saves
 * it as PDF. init() or initGrid() comes first and produces the pages; load() then sets up the
 * window, which showModal() runs. pages_ points at the pages in use, held by the spool, the report
 * or the grid's page list, and the view keeps the same pointer, so it must be cleared before those
 * pages are freed. init() can also print or export without showing anything. closeWindow() saves
 * the settings and releases the report; unload() drops the grid pages too.
 */
#include "reports/FrmWQOnIzle.h"

#include "ui/forms/WindowKit.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "reports/MdlGridToFrp.h"
#include "reports/engine/PageRenderer.h"
#include "reports/engine/PageSpool.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportOutput.h"
#include "ui/forms/clsPrinters.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <QtGui/QCloseEvent>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Araclar\\OnIzleme");
const QString kZoomKey = QStringLiteral("frpZoomMode");

// Replacements for the dialogs, the printer and the messages. An empty function means the system's
// own is used. They are shared by all preview windows until resetSeams().
struct Seams
{
    FrmWQOnIzle::PrintDialogFn printDialog;
    FrmWQOnIzle::PrinterFactory printerFactory;
    FrmWQOnIzle::SaveFileFn saveFile;
    FrmWQOnIzle::MessageFn message;
};

Seams &seams()
{
    static Seams s;
    return s;
}

// Returns false when the dialog is cancelled and leaves the choice as it was. On success the
// number of copies is at least 1.
bool systemPrintDialog(QWidget *parent, PrintChoice *choice)
{
    // Printer, pages and copies only: no print to file, collate, print mode
    // or other options. The template's last printer is offered first.
    clsPrinters dialog;
    dialog.setPrinterName(choice->printer);
    dialog.setReportName(MdlFastReport::FRP_GetTemplateName());
    if (!dialog.showPrinter(clsPrinters::NoOutFile | clsPrinters::NoCollate | clsPrinters::NoPrintMode |
                                clsPrinters::NoOther,
                            parent))
        return false;
    choice->printer = dialog.printerName();
    choice->copies = qMax(1, dialog.copies());
    choice->pages = dialog.pages();
    return true;
}

// An empty name stands for the system's default printer. On failure it returns null and puts the
// text to show in *error, so error must not be null.
std::unique_ptr<QPrinter> systemPrinter(const QString &name, QString *error)
{
    QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        *error = name.isEmpty() ? QStringLiteral("Sisteminizde tanımlı yazıcı yok!")
                                : QStringLiteral("'%1' yazıcısı bulunamadı.").arg(name);
        return nullptr;
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

std::unique_ptr<QPrinter> makePrinter(const QString &name, QString *error)
{
    return seams().printerFactory ? seams().printerFactory(name, error) : systemPrinter(name, error);
}

bool runPrintDialog(QWidget *parent, PrintChoice *choice)
{
    return seams().printDialog ? seams().printDialog(parent, choice) : systemPrintDialog(parent, choice);
}

// True when page p (from 1) of the choice is printed; `current` is the shown page.
bool pageChosen(const PrintChoice &c, int p, int current)
{
    if (c.pages.isEmpty())
        return true;
    if (c.pages == QLatin1String("{current}"))
        return p == current;
    // The bars on both sides keep numbers from matching inside longer ones: in "|3|12|" page 12 is
    // found, but page 2 is not, because "|2|" does not occur.
    return c.pages.contains(QLatin1Char('|') + QString::number(p) + QLatin1Char('|'));
}

// The chosen pages of the shown ones, read from them one at a time.
class ChosenPages : public qxr::PageSource
{
public:
    explicit ChosenPages(const qxr::PageSource &all) : all_(all) {}
    std::vector<int> numbers;  // indexes into the shown pages
    int count() const override { return int(numbers.size()); }
    // Translates through numbers: with {0, 4} chosen, index 1 gives the fifth shown page. The
    // source is held by reference and must outlive this object.
    const qxr::Page &page(int index) const override { return all_.page(numbers[size_t(index)]); }
    // The pictures are passed on whole; choosing pages does not renumber them.
    const std::vector<QImage> &pictures() const override { return all_.pictures(); }

private:
    const qxr::PageSource &all_;
};

}  // namespace

// ------------------------------------------------------------------ page view

PreviewPageView::PreviewPageView(QScrollArea *area) : area_(area)
{
    setObjectName(QStringLiteral("Frp"));
    // Tells Qt not to clear the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The pages are laid out for the viewport's size, which the layout sets
    // only after the window has shown (and again with every scroll bar).
    area_->viewport()->installEventFilter(this);
}

bool PreviewPageView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == area_->viewport() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

// Takes the pages without owning them; null empties the view. The page number is kept where it
// still fits, otherwise moved to the nearest one: page 9 of a new set of 4 becomes 4, and an empty
// set gives 1.
void PreviewPageView::setPages(const qxr::PageSource *pages)
{
    pages_ = pages;
    page_ = qBound(1, page_, qMax(1, pages ? pages->count() : 1));
    relayout();
}

// Does not check the number; FrmWQOnIzle::setPage does that before calling.
void PreviewPageView::setPage(int page)
{
    page_ = page;
    update();
}

void PreviewPageView::setViewMode(int mode)
{
    mode_ = mode;
    relayout();
}

// Mode 0 fits the page's width, 1 the whole page, 2 two pages side by side. For a page of 800 x
// 1100 units in a viewport of 1020 x 720, 1000 x 700 are usable: mode 0 gives 1.25, mode 1 gives
// 700 / 1100 = 0.64, mode 2 gives 990 / 1600 = 0.62.
double PreviewPageView::scale() const
{
    if (!pages_ || pages_->isEmpty())
        return 1.0;
    const QSizeF mm = pages_->page(page_ - 1).sizeMm;
    const double w = mm.width() * qxr::kUnitsPerMm, h = mm.height() * qxr::kUnitsPerMm;
    const QSize avail = area_->viewport()->size() - QSize(20, 20);
    const double pagesAcross = mode_ == 2 ? 2.0 : 1.0;
    const double sw = (avail.width() - (pagesAcross - 1) * 10) / (w * pagesAcross);
    if (mode_ == 0)
        return qMax(0.1, sw);
    // The floor of 0.1 keeps the scale positive in a viewport smaller than its margins.
    return qMax(0.1, qMin(sw, avail.height() / h));
}

void PreviewPageView::relayout()
{
    if (!pages_ || pages_->isEmpty()) {
        resize(area_->viewport()->size());
        update();
        return;
    }
    const QSizeF mm = pages_->page(page_ - 1).sizeMm;
    const double s = scale();
    const int w = int(mm.width() * qxr::kUnitsPerMm * s), h = int(mm.height() * qxr::kUnitsPerMm * s);
    const int across = mode_ == 2 ? 2 : 1;
    // The widget is never smaller than the viewport, so the grey ground fills it; anything larger
    // brings scroll bars. The 20 is a margin of 10 on both sides. Mode 2 keeps room for two sheets
    // even when the last page stands alone.
    resize(qMax(area_->viewport()->width(), across * w + (across - 1) * 10 + 20),
           qMax(area_->viewport()->height(), h + 20));
    update();
}

void PreviewPageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    if (!pages_ || pages_->isEmpty())
        return;
    const double s = scale();
    // In the two-page mode the last page has no neighbour and is drawn alone, centred.
    const int across = (mode_ == 2 && page_ < pages_->count()) ? 2 : 1;
    // Starts at -10 because each sheet adds its gap and the last one needs none: two sheets of 400
    // give -10 + 410 + 410 = 810.
    int total = -10;
    for (int i = 0; i < across; ++i)
        total += int(pages_->page(page_ - 1 + i).sizeMm.width() * qxr::kUnitsPerMm * s) + 10;
    int x = qMax(10, (width() - total) / 2);
    for (int i = 0; i < across; ++i) {
        const int pg = page_ + i;
        const qxr::Page &shown = pages_->page(pg - 1);
        const QSizeF mm = shown.sizeMm;
        const QRect sheet(x, 10, int(mm.width() * qxr::kUnitsPerMm * s), int(mm.height() * qxr::kUnitsPerMm * s));
        p.fillRect(sheet.translated(3, 3), QColor(60, 60, 60));
        p.fillRect(sheet, Qt::white);
        p.save();
        // Keeps content that runs past the page's edge off the grey ground and the next sheet.
        p.setClipRect(sheet);
        // The resolution grows with the same factor as the sheet, so text and lines keep their
        // place on it at every zoom.
        qxr::PageRenderer::draw(p, shown, pages_->pictures(), 96.0 * s, QPointF(sheet.topLeft()));
        p.restore();
        x += sheet.width() + 10;
    }
}

// ------------------------------------------------------------------ window

FrmWQOnIzle::FrmWQOnIzle(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmWQOnIzle"));
    setWindowTitle(QStringLiteral("Ön İzleme"));
    setSizeGripEnabled(true);
    setMinimumWidth(400);  // 6000 twips
    buildUi();
}

FrmWQOnIzle::~FrmWQOnIzle() = default;

void FrmWQOnIzle::setPrintDialog(PrintDialogFn fn) { seams().printDialog = std::move(fn); }
void FrmWQOnIzle::setPrinterFactory(PrinterFactory fn) { seams().printerFactory = std::move(fn); }
void FrmWQOnIzle::setSaveFileDialog(SaveFileFn fn) { seams().saveFile = std::move(fn); }
void FrmWQOnIzle::setMessage(MessageFn fn) { seams().message = std::move(fn); }
// Puts the system's dialogs, printer and messages back in one step.
void FrmWQOnIzle::resetSeams() { seams() = Seams(); }

void FrmWQOnIzle::buildUi()
{
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(3, 3, 3, 3);
    top->setSpacing(2);

    auto *menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("CtlForm1Menu"));
    actPrint_ = menu->addAction(QStringLiteral("Yazdır"));
    actPrint_->setObjectName(QStringLiteral("Yazdır"));
    actPrint_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    actPrint_->setShortcutContext(Qt::WindowShortcut);
    // The action also belongs to the window itself, so its shortcut does not depend on the menu
    // bar.
    addAction(actPrint_);
    connect(actPrint_, &QAction::triggered, this, &FrmWQOnIzle::printCommand);
    actCloseAfter_ = menu->addAction(QStringLiteral("Yazdır Sonrası Kapat"));
    actCloseAfter_->setObjectName(QStringLiteral("Yazdır_Sonrası_Kapat"));
    actCloseAfter_->setCheckable(true);
    top->setMenuBar(menu);

    toolBar_ = new QWidget(this);
    toolBar_->setObjectName(QStringLiteral("ContPreTool"));
    auto *tb = new QHBoxLayout(toolBar_);
    tb->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const char *name, const QString &text, const QString &tip) {
        auto *b = new QToolButton(toolBar_);
        b->setObjectName(QString::fromUtf8(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        // Clicking a tool button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        tb->addWidget(b);
        return b;
    };
    cmdPrint_ = button("Pre_CmdPrint", QStringLiteral("Yazdır"), QStringLiteral("Yazdır"));
    connect(cmdPrint_, &QToolButton::clicked, this, &FrmWQOnIzle::printCommand);
    cmdPdf_ = button("Cmd_Pdf", QStringLiteral("PDF"), QStringLiteral("PDF Olarak Kaydet"));
    connect(cmdPdf_, &QToolButton::clicked, this, [this] {
        const QString file = seams().saveFile ? seams().saveFile(this)
                                              : QFileDialog::getSaveFileName(this, QStringLiteral("PDF Olarak Kaydet"),
                                                                             QString(), QStringLiteral("PDF (*.pdf)"));
        // An empty name means that the save dialog was cancelled.
        if (!file.isEmpty())
            (void)exportPdfTo(file);  // it says what failed
    });
    // Order on the toolbar only; the index stays the view mode, so the first button shown is mode
    // 1.
    const int zoomOrder[3] = {1, 0, 2};
    const QString zoomText[3] = {QStringLiteral("Tam Ekran"), QStringLiteral("Tek Sayfa"), QStringLiteral("Çift Sayfa")};
    for (int i : zoomOrder) {
        cmdZoom_[i] = button(QStringLiteral("Pre_CmdZoom%1").arg(i).toUtf8().constData(), zoomText[i], zoomText[i]);
        cmdZoom_[i]->setCheckable(true);
        connect(cmdZoom_[i], &QToolButton::clicked, this, [this, i] { setViewMode(i); });
    }
    cmdPageSetup_ = button("Pre_CmdPageSetup", QStringLiteral("Sayfa Ayarları"), QStringLiteral("Sayfa Ayarları"));
    connect(cmdPageSetup_, &QToolButton::clicked, this, &FrmWQOnIzle::gridPageSetup);
    cmdHome_ = button("Pre_CmdHome", QStringLiteral("|<"), QStringLiteral("İlk Sayfa"));
    cmdPre_ = button("Pre_CmdPre", QStringLiteral("<"), QStringLiteral("Önceki Sayfa"));
    lblPage_ = new QLabel(toolBar_);
    lblPage_->setObjectName(QStringLiteral("Pre_LblPage"));
    lblPage_->setMinimumWidth(30);
    lblPage_->setAlignment(Qt::AlignCenter);
    tb->addWidget(lblPage_);
    cmdNext_ = button("Pre_CmdNext", QStringLiteral(">"), QStringLiteral("Sonraki Sayfa"));
    cmdEnd_ = button("Pre_CmdEnd", QStringLiteral(">|"), QStringLiteral("Son Sayfa"));
    tb->addStretch(1);
    cmdClose_ = button("Pre_CmdClose", QStringLiteral("Kapat"), QStringLiteral("Kapat"));
    connect(cmdHome_, &QToolButton::clicked, this, [this] { if (pageCount() > 0) setPage(1); });
    // No range check is needed here: setPage ignores a number outside the pages.
    connect(cmdPre_, &QToolButton::clicked, this, [this] { setPage(currentPage() - 1); });
    connect(cmdNext_, &QToolButton::clicked, this, [this] { setPage(currentPage() + 1); });
    connect(cmdEnd_, &QToolButton::clicked, this, [this] { setPage(pageCount()); });
    connect(cmdClose_, &QToolButton::clicked, this, &FrmWQOnIzle::closeWindow);
    top->addWidget(toolBar_);

    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("Resizer1"));
    // The view sets its own size in relayout(); the scroll area must not stretch it.
    area_->setWidgetResizable(false);
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view_ = new PreviewPageView(area_);
    area_->setWidget(view_);
    top->addWidget(area_, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    lblStatus_ = new QLabel(statusBar_);
    lblStatus_->setObjectName(QStringLiteral("LblStatus"));
    statusBar_->addWidget(lblStatus_, 1);
    progress_ = new QProgressBar(statusBar_);
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setMaximumWidth(200);
    progress_->hide();
    statusBar_->addPermanentWidget(progress_);
    top->addWidget(statusBar_);
    resize(900, 700);
}

// Takes over the report and its data, then follows output: 1 lays it out for the preview, 2 prints
// it, 3 exports it to FRP_exportFile, which has to be set before. Nothing is shown here. After 2
// and 3 the report is released and the caller's pointer is reset too; after 1 it stays with the
// caller, and the window keeps its own hold until it closes.
void FrmWQOnIzle::init(int type, MdlFastReport::ReportPtr &report, const MdlFastReport::UserDataPtr &userData,
                       bool allDisplayValues, int output)
{
    type_ = type;
    output_ = output;
    IsPrinted = false;
    if (userData)
        userData_ = userData;
    if (report) {
        report_ = report;
        // The data set has to be attached before layout, as the engine runs on the report alone.
        if (userData_)
            report_->attachDataSet(userData_->name, userData_);
    }
    if (type != 2 || !report_)
        return;
    allDisplayValues_ = allDisplayValues;
    switch (output) {
    case 1:
        if (layOut())  // it says what failed
            load();
        return;
    case 2: {
        // The remembered printer: "·" asks nothing and prints on the default
        // one, an empty name offers the dialog once.
        const QString remembered = MdlFastReport::FRP_GetPrinter();
        report_->printDialog = false;
        // Pages the report already holds are used again; it is laid out only when it has none.
        if (prepare(false)) {
            pages_ = &report_->prepared;
            PrintChoice choice;
            // For "·" the name stays empty, which makePrinter's system version takes as the
            // default printer.
            if (remembered != QString(QChar(0x00B7)))
                choice.printer = remembered;
            bool go = true;
            if (remembered.isEmpty())
                go = runPrintDialog(this, &choice);
            // The chosen printer is remembered only after a finished print, so a cancelled or
            // failed one leads to the dialog again next time.
            if (go && printThroughEngine(&choice) && remembered.isEmpty())
                MdlFastReport::FRP_SetPrinter(choice.printer);
        }
        break;
    }
    case 3:
        // A non-zero result means failure; the text then comes from FRP_LastError.
        if (MdlFastReport::FRP_ExportPDF(FRP_exportFile, report_))
            showMessage(MdlFastReport::FRP_LastError());
        break;
    default:
        return;
    }
    releaseReport();
    report.reset();
}

// The grid is not owned. The window uses it for page setup and for laying out again until
// closeWindow() lets go of it.
void FrmWQOnIzle::initGrid(GridControl *grid)
{
    type_ = 1;
    output_ = 1;
    IsPrinted = false;
    grid_ = grid;
    if (repaginateGrid())  // it says what failed
        load();
}

// Lays the grid out again into the same page list. The view is given the list afresh each time,
// since the page count may have changed and the current page must be brought back into range.
bool FrmWQOnIzle::repaginateGrid()
{
    WindowKit::BusyCursor busy;
    if (!gridPages_)
        gridPages_ = std::make_unique<qxr::PageList>();
    QString err;
    const bool ok = grid_ && MdlGridToFrp::puGridPages_bln(grid_, *gridPages_, &err);
    if (!ok && !err.isEmpty())
        showMessage(err);
    pages_ = gridPages_.get();
    view_->setPages(pages_);
    updateStatus();
    return ok;
}

// Prepares the window for pages that already exist; the setters before it only chose them. From
// here on closeWindow() saves the settings.
void FrmWQOnIzle::load()
{
    loaded_ = true;
    cmdPageSetup_->setVisible(type_ == 1);
    cmdPdf_->setVisible(type_ == 2);
    actCloseAfter_->setChecked(MdlQuxorGenel::gAyarOku_OnIzlemeAfterPrintClose());
    // A grid print opens with the whole page. A report takes the stored zoom, and a missing,
    // unreadable or out-of-range value becomes 0, the page's width.
    int mode = 1;
    if (type_ == 2) {
        bool ok = false;
        mode = MdlReg::RegValue(MdlReg::RegRead, kSection, kZoomKey, 0, 0).toInt(&ok);
        if (!ok || mode < 0 || mode > 2)
            mode = 0;
    }
    // The pages go in before the page number and mode, because the view computes its size from the
    // current page.
    view_->setPages(pages_);
    view_->setPage(1);
    view_->setViewMode(mode);
    updateStatus();
}

// Runs the report into a new spool. The view still has no pages afterwards; the caller hands them
// over, through load() or, after a picture print, directly.
bool FrmWQOnIzle::layOut()
{
    WindowKit::BusyCursor busy;
    // The view lets go of the old pages before they go.
    view_->setPages(nullptr);
    pages_ = nullptr;
    spool_ = std::make_unique<qxr::PageSpool>();
    QString err;
    const bool ok = qxr::ReportEngine::run(*report_, *spool_, &err);
    // The engine's own text comes first; when it gives none, the spool's error is shown.
    if (!ok)
        showMessage(err.isEmpty() ? spool_->error() : err);
    pages_ = spool_.get();
    return ok;
}

// Fills the report's own page list instead of a spool. With clear false, pages already there are
// kept.
bool FrmWQOnIzle::prepare(bool clear)
{
    WindowKit::BusyCursor busy;
    QString err;
    const bool ok = qxr::ReportEngine::prepare(*report_, clear || report_->prepared.isEmpty(), &err);
    if (!ok)
        showMessage(err);
    return ok;
}

int FrmWQOnIzle::pageCount() const
{
    return pages_ ? pages_->count() : 0;
}

// Counts from 1; 0 means that there are no pages, although the view itself then still stands at 1.
int FrmWQOnIzle::currentPage() const
{
    return pageCount() > 0 ? view_->page() : 0;
}

int FrmWQOnIzle::viewMode() const
{
    return view_->viewMode();
}

// A number outside the pages is ignored, so buttons and keys may ask for the page before the first
// or after the last.
void FrmWQOnIzle::setPage(int page)
{
    if (pageCount() == 0 || page < 1 || page > pageCount())
        return;
    view_->setPage(page);
    updateStatus();
}

void FrmWQOnIzle::setViewMode(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    view_->setViewMode(mode);
    updateStatus();
}

bool FrmWQOnIzle::closeAfterPrint() const
{
    return actCloseAfter_->isChecked();
}

// Two pages in view read "Sayfa 3 / 4 - 10"; a single one, or the last alone, "Sayfa 10 - 10"; no
// pages "Sayfa 0 - 0".
QString FrmWQOnIzle::statusText() const
{
    const int page = currentPage(), count = pageCount();
    if (view_->viewMode() == 2 && page < count)
        return QStringLiteral("Sayfa %1 / %2 - %3").arg(page).arg(page + 1).arg(count);
    return QStringLiteral("Sayfa %1 - %2").arg(page).arg(count);
}

void FrmWQOnIzle::updateStatus()
{
    const int page = currentPage(), count = pageCount();
    // The zoom buttons are checkable one by one and form no group, so a click on the active one
    // would switch it off. Setting all three here keeps just the current mode pressed.
    for (int i = 0; i < 3; ++i)
        cmdZoom_[i]->setChecked(i == view_->viewMode());
    lblStatus_->setText(statusText());
    cmdHome_->setEnabled(page > 1);
    cmdPre_->setEnabled(page > 1);
    cmdNext_->setEnabled(page < count);
    cmdEnd_->setEnabled(page < count);
    lblPage_->setText(QString::number(page));
}

void FrmWQOnIzle::showModal()
{
    exec();
}

// An empty text shows nothing, so callers may pass on an error without testing it.
void FrmWQOnIzle::message(QWidget *parent, const QString &text)
{
    if (text.isEmpty())
        return;
    if (seams().message)
        seams().message(parent, text);
    else
        QMessageBox::warning(parent, QStringLiteral("Ön İzleme"), text);
}

void FrmWQOnIzle::showMessage(const QString &text)
{
    message(this, text);
}

// Three ways to print: the grid's, as pictures when FRP_printPic is 1, or through the engine. The
// window closes afterwards only if the print succeeded and the user asked for that.
void FrmWQOnIzle::printCommand()
{
    if (type_ == 1) {
        gridPrint();
        return;
    }
    if (!report_)
        return;
    if (FRP_printPic == 1) {
        if (printAsPictures()) {
            // The report is laid out again; the earlier pages are dropped.
            (void)layOut();  // it says what failed
            // layOut() took the pages away from the view and built new ones, so they are handed
            // over again here.
            view_->setPages(pages_);
            updateStatus();
            afterPrint();
        }
        return;
    }
    // The report's print settings: with its dialog switched off it prints
    // on the remembered printer ("·" or nothing remembered: the default one).
    PrintChoice choice;
    if (report_->printDialog) {
        if (!runPrintDialog(this, &choice))
            return;
    } else if (MdlFastReport::FRP_GetPrinter() != QString(QChar(0x00B7))) {
        choice.printer = MdlFastReport::FRP_GetPrinter();
    }
    if (printThroughEngine(&choice))
        afterPrint();
}

// Prints the chosen pages of pages_, which must be set. The printer is made first, so a missing
// one is reported before anything starts. True only when the engine reported the last chosen page
// and finished without error; IsPrinted is set then.
bool FrmWQOnIzle::printThroughEngine(const PrintChoice *choice)
{
    QString err;
    std::unique_ptr<QPrinter> printer = makePrinter(choice->printer, &err);
    if (!printer) {
        showMessage(err);
        return false;
    }
    // The chosen pages, read from the shown ones as they print.
    ChosenPages chosen(*pages_);
    for (int p = 1; p <= pages_->count(); ++p)
        if (pageChosen(*choice, p, currentPage()))
            chosen.numbers.push_back(p - 1);
    printer->setCopyCount(qMax(1, choice->copies));
    const int total = chosen.count();
    // At least 1, because a progress bar whose range is 0 to 0 shows a busy animation instead of a
    // value.
    progress_->setMaximum(qMax(1, total));
    progress_->setValue(0);
    progress_->show();
    bool reachedEnd = false;
    bool ok = false;
    {
        WindowKit::BusyCursor busy;
        ok = qxr::ReportOutput::print(chosen, *printer, windowTitle(), &err, [&](int page, int count) {
            // The engine reports each page here; reachedEnd therefore holds what the last report
            // said, and stays false if none came.
            progress_->setValue(page);
            reachedEnd = page == count;
        });
    }
    progress_->hide();
    // Only a print that reached its last page and finished counts as printed.
    if (ok && reachedEnd)
        IsPrinted = true;
    else
        showMessage(err.isEmpty() ? QStringLiteral("Yazdırma tamamlanamadı.") : err);
    return ok && reachedEnd;
}

// Draws every page into a JPEG file, then sends the files of the chosen pages to the printer. The
// files are removed on each path after they are written. Without pages, or when the dialog is
// cancelled, it returns false with no message.
bool FrmWQOnIzle::printAsPictures()
{
    if (!pages_ || pages_->isEmpty())
        return false;
    PrintChoice choice;
    if (!runPrintDialog(this, &choice))
        return false;
    // One JPEG file a page: <temp>/wqXXXXXX.<page>.jpg.
    QTemporaryFile unique(QDir::tempPath() + QStringLiteral("/wqXXXXXX.jpg"));
    if (!unique.open()) {
        showMessage(QStringLiteral("Geçici dosya oluşturulamadı."));
        return false;
    }
    // Cuts off ".jpg": from "wqAbCdEf.jpg" the pages become "wqAbCdEf.1.jpg", "wqAbCdEf.2.jpg" and
    // so on.
    const QString base = unique.fileName().chopped(4);
    unique.close();
    QStringList files;
    {
        WindowKit::BusyCursor busy;
        const double dpi = 150.0;
        for (int p = 0; p < pages_->count(); ++p) {
            const QSizeF mm = pages_->page(p).sizeMm;
            // Millimetres to inches to pixels: an A4 page of 210 x 297 mm becomes 1240 x 1753 at
            // 150 dpi.
            QImage img(QSize(int(mm.width() / 25.4 * dpi), int(mm.height() / 25.4 * dpi)), QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                // The inner block ends the painter before the image is saved.
                QPainter painter(&img);
                qxr::PageRenderer::draw(painter, pages_->page(p), pages_->pictures(), dpi);
            }
            const QString file = base + QStringLiteral(".%1.jpg").arg(p + 1);
            // Only files that were written are listed for removal; a page that failed to save is
            // passed over when printing.
            if (img.save(file, "JPG", 100))
                files << file;
        }
    }
    auto removeFiles = [&] {
        for (const QString &f : files)
            QFile::remove(f);
    };
    QString err;
    std::unique_ptr<QPrinter> printer = makePrinter(choice.printer, &err);
    if (!printer) {
        removeFiles();
        showMessage(err);
        return false;
    }
    // Puts the origin at the paper's edge, since each picture already holds the page with its
    // margins.
    printer->setFullPage(true);
    QPainter painter;
    bool started = false, ok = true;
    const int copies = qMax(1, choice.copies);
    const int current = currentPage();
    for (int p = 1; p <= pages_->count() && ok; ++p) {
        if (!pageChosen(choice, p, current))
            continue;
        QImage img(base + QStringLiteral(".%1.jpg").arg(p));
        if (img.isNull())
            continue;  // a page that cannot be read is skipped
        // Copies are made here, page by page: two copies of two pages come out as 1, 1, 2, 2. The
        // printer's own copy count is not set, or they would multiply.
        for (int c = 0; c < copies; ++c) {
            // The job begins with the first picture that can be read, so nothing is sent when
            // there is none. begin() already opens the first sheet; newPage() is needed only for
            // those that follow.
            if (!started) {
                if (!painter.begin(printer.get())) {
                    ok = false;
                    err = QStringLiteral("Yazıcı başlatılamadı.");
                    break;
                }
                started = true;
            } else if (!printer->newPage()) {
                ok = false;
                err = QStringLiteral("Yazıcıya sayfa gönderilemedi.");
                break;
            }
            // The picture is stretched over the whole sheet, whatever the printer's resolution is.
            const QRect area = printer->pageLayout().fullRectPixels(printer->resolution());
            painter.drawImage(QRect(QPoint(0, 0), area.size()), img);
        }
    }
    // end() stands first so that it runs after an error too; its own failure also makes the print
    // fail.
    if (started)
        ok = painter.end() && ok;
    removeFiles();
    if (!ok)
        showMessage(err);
    // A picture print that sent every chosen page is a print like the
    // engine's: the official journal asks for its date on it.
    if (ok && started)
        IsPrinted = true;
    // False as well when no page was sent, for example when none of the chosen ones could be read;
    // no message appears in that case.
    return ok && started;
}

// Exports all shown pages, without asking for a choice.
bool FrmWQOnIzle::exportPdfTo(const QString &path)
{
    if (!pages_)
        return false;
    QString err;
    const bool ok = qxr::ReportOutput::exportPdf(*pages_, path, windowTitle(), &err);
    if (!ok)
        showMessage(err);
    return ok;
}

void FrmWQOnIzle::gridPrint()
{
    PrintChoice choice;
    if (!runPrintDialog(this, &choice))
        return;
    if (!printThroughEngine(&choice))
        return;
    // Closing drops the grid, so it is laid out again only when the window stays open.
    if (isVisible() && closeAfterPrint())
        closeWindow();
    else
        (void)repaginateGrid();  // it says what failed
}

void FrmWQOnIzle::gridPageSetup()
{
    if (!grid_)
        return;
    GridPrinterProperties &pp = grid_->printerProperties();
    // This printer only carries the orientation into the dialog and back. The grid's value is 2
    // for landscape and otherwise portrait, written back as 1.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(pp.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageSetupDialog dlg(&printer, this);
    if (dlg.exec() == QDialog::Accepted)
        pp.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    (void)repaginateGrid();  // it says what failed
}

// A window that is not on screen is left as it is, whatever the setting says.
void FrmWQOnIzle::afterPrint()
{
    if (isVisible() && closeAfterPrint())
        closeWindow();
}

// Lets go of the report, its data and its pages. The view is not touched, so a caller whose view
// shows these pages must clear it first.
void FrmWQOnIzle::releaseReport()
{
    if (report_) {
        // Detached by name while userData_ still exists; the report may live on with the caller
        // and must not keep this data set.
        if (userData_)
            report_->detachDataSet(userData_->name);
        report_->prepared.clear();
    }
    // Compared before the spool and report are reset, as both addresses are needed. Pages of a
    // grid print are left in place.
    if (pages_ == (report_ ? &report_->prepared : nullptr) || (spool_ && pages_ == spool_.get()))
        pages_ = nullptr;
    spool_.reset();
    report_.reset();
    userData_.reset();
}

// Saves the settings before the report goes, then ends the dialog. It is the common way out for
// the button, Escape, the window's close box and closing after a print.
void FrmWQOnIzle::closeWindow()
{
    // Without load() the controls hold no settings of the user, so nothing is written.
    if (loaded_) {
        MdlQuxorGenel::gAyarYaz_OnIzlemeAfterPrintClose(closeAfterPrint());
        if (type_ == 2)
            MdlReg::RegValue(MdlReg::RegWrite, kSection, kZoomKey, QString::number(view_->viewMode()), 0);
    }
    if (type_ == 2) {
        view_->setPages(nullptr);
        releaseReport();
        // The picture print applies to one preview; the next has to ask for it again.
        FRP_printPic = 0;
    }
    grid_ = nullptr;
    // done() ends the loop started by showModal(); a window not on screen has none to end.
    if (isVisible())
        done(QDialog::Rejected);
    else
        hide();
}

// Drops everything, including the grid's pages, which closeWindow() keeps. The view goes first
// because it points into them. With loaded_ false, a later close writes no settings until load()
// has run again.
void FrmWQOnIzle::unload()
{
    view_->setPages(nullptr);
    releaseReport();
    gridPages_.reset();
    pages_ = nullptr;
    loaded_ = false;
}

void FrmWQOnIzle::keyPressEvent(QKeyEvent *e)
{
    // Handled here rather than in QDialog, whose reject() would close the window without saving
    // the settings or releasing the report.
    if (e->key() == Qt::Key_Escape) {
        closeWindow();
        return;
    }
    // The page keys work for reports only, and only without a modifier; other keys go on to the
    // dialog.
    if (type_ == 2 && e->modifiers() == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_Home: setPage(1); return;
        case Qt::Key_End: setPage(pageCount()); return;
        case Qt::Key_PageUp: setPage(currentPage() - 1); return;
        case Qt::Key_PageDown: setPage(currentPage() + 1); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}

void FrmWQOnIzle::closeEvent(QCloseEvent *e)
{
    // After closeWindow() the window is hidden, so a second close event does not run it again.
    if (isVisible())
        closeWindow();
    e->accept();
}

void FrmWQOnIzle::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    view_->relayout();
}

#include "moc_FrmWQOnIzle.cpp"
