/*
 * Leads the user through journal import, journal export or e-ledger output, as a wizard whose
 * pages are hidden tabs found by object name. The job chosen on PAGE_00 gives a key such as WQL_I;
 * step() adds a page number to it and goTo() shows that page, with PAGE_99 as the last one. goTo()
 * ends in prCmdEnabled(), which sets the buttons and on WQL_I_02 and EDF_E_02 also reads the file
 * or builds the month. The results stay in doc_ and previewCsv_ for Wiz1_FinishProcess(). load()
 * runs once and depends on mode_, which must be set before it.
 */
#include "muh/transfer/FrmMuhXMLAlVer.h"
#include "muh/FrmMuhToolFrame_Servis.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/CsvTable.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/FileGlob.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/Separators.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/MdlMuhasebe_Run.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace J = MdlMuhYevmiye_EXP_IMP;

namespace {

constexpr int xavGap = 3;  // 45 twips

// The job list as the window's design keeps it: caption, key, description
// (markup), availability; "©" between fields, "®" between rows.
const QString kXavJobs = QStringLiteral(
    "dışarıdan muhasebe verisi al ( import )©WQL_I©<b>dış veri al [import] (*.wql)</b><br>dışarıdan muhasebe verisi al"
    "<br>çevirmen ile oluşturulmuş muhasebe verisini aktarma seçeneği.©1®"
    "dışarıdan ön muhasebe verisi al ( import )©WQT_I©<b>dış veri al [import] (*.wqt)</b><br>dışarıdan ön muhasebe "
    "verisi al<br>çevirmen ile oluşturulmuş ön muhasebe verisini aktarma seçeneği.©0®"
    "dışarıya muhasebe verisi ver ( export )©WQL_E©<b>dış veri ver [export] (*.wql)</b><br>dışarıya muhasebe verisi "
    "ver<br>mükellefe ait verilerin bir kopyasını oluşturma seçeneği.©1®"
    "e-defter verisi oluştur ( export )©EDF_E©mükellefe ait verileri e-defter verisine dönüştürme seçeneği©1");

// Gives the object names of the tab pages. prPageFind_obj() builds the same names from job key,
// underscore and two digits, so a new page needs a name of that form to be reachable; the order of
// the tabs does not matter.
QStringList xavPageKeys()
{
    QStringList keys{QStringLiteral("PAGE_00"), QStringLiteral("WQL_I_01"), QStringLiteral("WQL_I_02"),
                     QStringLiteral("WQL_E_01"), QStringLiteral("EDF_E_01")};
    for (int i = 1; i <= 9; ++i)
        keys << QStringLiteral("WQT_I_%1").arg(i, 2, 10, QLatin1Char('0'));
    keys << QStringLiteral("PAGE_99") << QStringLiteral("EDF_E_02");
    return keys;
}

// Each <%Name%> mark is replaced by its exact text in prWqlImpCmdEnabled_bln(), so a mark renamed
// here must be renamed there too.
const QString kXavSummary = QStringLiteral(
    "<table cellpadding=\"3\"><tr><td colspan=\"2\"><b>Transfer Dosyası İçeriği</b></td></tr>"
    "<tr><td>Firma Ünvanı :</td><td><font color=\"blue\"><b><%DocFirmaUnvan%></b></font></td></tr>"
    "<tr><td>İlk Tarih :</td><td><b><%DocTarih1%></b></td></tr>"
    "<tr><td>Son Tarih :</td><td><b><%DocTarih2%></b></td></tr>"
    "<tr><td colspan=\"2\"><br><b>Kayıt Yapılabilir Tarih Aralığı</b></td></tr>"
    "<tr><td>İlk Tarih :</td><td><b><%MukTarih1%></b></td></tr>"
    "<tr><td>Son Tarih :</td><td><b><%MukTarih2%></b></td></tr>"
    "<tr><td colspan=\"2\"><br><font color=\"red\"><b><%Hata%></b></font></td></tr></table>");

// These texts serve as column keys, data fields and, where no caption is given, headings. Changing
// one changes what the user reads as well as what cell() looks up. The import and the export card
// both use kXavFile.
const QString kXavFile = QStringLiteral("Veri Dosyası");
const QString kXavAck = QStringLiteral("Açıklama Kayıt");
const QString kXavFirst = QStringLiteral("İlk Tarih");
const QString kXavLast = QStringLiteral("Son Tarih");
const QString kXavMonth = QStringLiteral("Dönem");
const QString kXavOfficial = QStringLiteral("Resmi Döküm Tarihi");
const QString kXavFolder = QStringLiteral("edefterFolder");
// The order carries meaning: exportFilter() sends the position plus one as the voucher type, so
// the fourth entry becomes type 4. The texts are also the keys of the tick columns on the export
// card.
const char *const kXavTypes[5] = {"Açılış Fişi", "Tahsil Fişi", "Tediye Fişi", "Mahsup Fişi", "Kapanış Fişi"};

// The page may be null when the label goes into a layout straight away, because the layout then
// gives it its parent.
QLabel *xavLabel(QWidget *page, const QString &markup)
{
    auto *l = new QLabel(page);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    l->setText(markup);
    return l;
}

// Adds a column whose data field equals its key; an empty caption falls back to the key. The
// column is returned so that the caller can set width, button or visibility.
GridColumn *xavColumn(GridControl *g, const QString &key, const QString &caption, int editType)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption.isEmpty() ? key : caption);
    c->setDataField(key);
    c->setEditType(editType);
    if (editType == GridCodes::EditCheckBox)
        c->setColumnType(3);
    return c;
}

void xavCard(GridControl *g)
{
    g->setDataMode(99);
    g->setView(1);
    // The grid takes these sizes in twips, 15 to the pixel: 420 * 15 = 6300 twips for a card 420
    // pixels wide.
    g->setCardWidth(420 * 15);
    g->setCardSpacing(5 * 15);
    new GridCardFitter(g);
}

QString xavDate(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// Reads the stored folder anew on each call, so a folder that fileButton() has just written is
// seen at once.
QString xavEdfFolderParam()
{
    return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("edefter"), QStringLiteral("folder"),
                                   MdlQuxorGenel::PrmCommonDefinitions, QString())
        .toString();
}

}  // namespace

FrmMuhXMLAlVer::FrmMuhXMLAlVer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMuhXMLAlVer"));
    setModal(true);
    resize(640, 500);
    chrome_ = new CtlForm(this);
    chrome_->ReadProperties({{QStringLiteral("Sizable"), true},
                             {QStringLiteral("ButtonMenu"), false},
                             {QStringLiteral("ButtonMin"), false}});
    content_ = new QWidget(this);
    tabs_ = new QTabWidget(content_);
    tabs_->setObjectName(QStringLiteral("TabControl1"));
    // The wizard moves between the pages; the tabs are no way of their own.
    tabs_->tabBar()->hide();
    // The pages must be in the tab widget before the page() lookup below can find them, as it
    // searches the children of tabs_.
    for (const QString &key : xavPageKeys()) {
        auto *page = new QWidget;
        page->setObjectName(key);
        tabs_->addTab(page, key);
    }
    auto page = [this](const char *key) { return tabs_->findChild<QWidget *>(QString::fromUtf8(key)); };

    // PAGE_00: the job list and the chosen job's description.
    {
        auto *lay = new QVBoxLayout(page("PAGE_00"));
        gridSelect_ = new GridControl;
        gridSelect_->setObjectName(QStringLiteral("cGridSelect"));
        description_ = xavLabel(nullptr, QString());
        description_->setObjectName(QStringLiteral("LabelSelect"));
        lay->addWidget(gridSelect_, 3);
        lay->addWidget(description_, 1);
    }
    // Builds a page with a line of markup above a card grid and stores the new grid through the
    // pointer, so the member is set before the signals and load() use it.
    auto cardPage = [&](const char *key, const QString &markup, GridControl **grid, const char *name) {
        auto *lay = new QVBoxLayout(page(key));
        lay->addWidget(xavLabel(nullptr, markup));
        *grid = new GridControl;
        (*grid)->setObjectName(QString::fromUtf8(name));
        lay->addWidget(*grid, 1);
    };
    cardPage("WQL_I_01",
             QStringLiteral("QUXOR'a transfer dosyası. ( <font color=\"red\"><b>Veri Dosyası</b></font> "
                            "<font color=\"blue\"><b>[F4 veya F8]</b></font> )"),
             &gridImp_, "cGridImprtWQL");
    cardPage("WQL_E_01",
             QStringLiteral("QUXOR'dan transfer dosyasının yerini ve adını belirtin.<br><font color=\"red\"><b>Veri "
                            "Dosyası</b></font> <font color=\"blue\"><b>[F4 veya F8]</b></font>"),
             &gridExp_, "cGridExprtWQL");
    cardPage("EDF_E_01",
             QStringLiteral("e-defter ham veri dosyası ( <font color=\"red\"><b>csv dosyası</b></font> "
                            "<font color=\"blue\"><b>[F4 veya F8]</b></font> )"),
             &gridEdf_, "cGridExprtEDF");
    {
        auto *lay = new QVBoxLayout(page("WQL_I_02"));
        summary_ = xavLabel(nullptr, QString());
        summary_->setObjectName(QStringLiteral("LabelImprtWQL2"));
        summary_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        lay->addWidget(summary_, 1);
    }
    {
        auto *lay = new QVBoxLayout(page("EDF_E_02"));
        gridPreview_ = new GridControl;
        gridPreview_->setObjectName(QStringLiteral("gridPreview"));
        lay->addWidget(gridPreview_, 1);
    }
    {
        auto *lay = new QVBoxLayout(page("PAGE_99"));
        startLabel_ = xavLabel(nullptr, QStringLiteral("<table align=\"center\" border=\"1\" cellspacing=\"0\" "
                                                       "cellpadding=\"14\" style=\"border-color: #808080; "
                                                       "background-color: #e6e6e6;\"><tr><td>Transfer işlemine "
                                                       "başlamak için <b>Başla</b> butonuna basın.</td></tr></table>"));
        startLabel_->setAlignment(Qt::AlignCenter);
        bar_ = new QProgressBar;
        bar_->setObjectName(QStringLiteral("PBarFnsh"));
        bar_->setVisible(false);
        lay->addWidget(startLabel_, 1);
        lay->addWidget(bar_);
    }
    // The job list leaves out the WQT job because its availability field is 0, so its key is never
    // selected and step() does not lead here.
    for (const char *k : {"WQT_I_01"})
        (void)xavLabel(page(k), QStringLiteral("Ön muhasebe verisi bu sihirbazdan alınmaz."));

    Bar bar;
    bar.finishCaption = QStringLiteral("&Başla");
    bar.buttonWidth = 1400;
    // The pages decide the buttons, not the wizard's own step count.
    bar.stepButtons = false;
    makeWizard(content_, this, bar);
    gxSelect_ = new clsGridEX(this);
    gxImp_ = new clsGridEX(this);
    gxExp_ = new clsGridEX(this);
    gxEdf_ = new clsGridEX(this);
    gxPreview_ = new clsGridEX(this);

    connect(chrome_, &CtlForm::CloseClick, this, &FrmMuhXMLAlVer::close_);
    connect(chrome_, &CtlForm::Resize, this, &FrmMuhXMLAlVer::quxorForm_reSize);
    // Connected only after the pages were added and the wizard was made: adding the first tab
    // already emits currentChanged, and the handler's resize needs wiz_.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) {
        // TabControl1_SelectedChanged: the focus goes to the page's grid.
        quxorForm_reSize();
        const QString k = pageKey();
        QWidget *focus = k == QLatin1String("PAGE_00") ? static_cast<QWidget *>(gridSelect_)
            : k.startsWith(QLatin1String("EDF_E_01")) ? gridEdf_
            : k.startsWith(QLatin1String("WQL_I_01")) ? gridImp_
            : k.startsWith(QLatin1String("WQL_E_01")) ? gridExp_
                                                      : nullptr;
        if (focus && isVisible())
            focus->setFocus();
    });
    // The three cards share these handlers. Each change on a card recomputes the buttons, so Next
    // follows the input while the user types or ticks. The button signal carries just a column,
    // hence the captured gx tells fileButton() which card was meant.
    for (clsGridEX *gx : {gxImp_, gxExp_, gxEdf_}) {
        connect(gx, &clsGridEX::colButtonClick, this, [this, gx](int col) { fileButton(gx, col); });
        connect(gx, &clsGridEX::change, this, [this] { prCmdEnabled(); });
        connect(gx, &clsGridEX::afterColUpdate, this, [this](int) { prCmdEnabled(); });
        connect(gx, &clsGridEX::changeCheck, this, [this](QString *, bool *) { prCmdEnabled(); });
        connect(gx, &clsGridEX::listSelected, this, [this](int, int, const QVariant &) { prCmdEnabled(); });
    }
    // Double click and Enter in the last column move on from the import and export cards; the
    // e-ledger card is not connected to this.
    for (clsGridEX *gx : {gxImp_, gxExp_}) {
        connect(gx, &clsGridEX::dblClickCell, this, [this] { wiz_->Press_Next(); });
        connect(gx, &clsGridEX::enterInLastCol, this, [this](bool *) { wiz_->Press_Next(); });
    }
    // A refused row was named by the grid and stays for mending.
    connect(gxImp_, &clsGridEX::lostFocus, this, [this] { (void)gxImp_->rebindBefore(); });
    connect(gxSelect_, &clsGridEX::dblClickCell, this, [this] { wiz_->Press_Next(); });
    // Works on the key through its pointer: after Enter has moved the wizard on, the key is set to
    // 0 so that it does not count as Enter a second time.
    connect(gxSelect_, &clsGridEX::keyDownBefore, this, [this](int *key, int *) {
        if (*key == 13) {  // the grid's virtual key of Enter
            wiz_->Press_Next();
            *key = 0;
        }
    });
    // Hidden columns of the row carry the job key and the description, so a row change alone is
    // enough to update the text and the Next button.
    connect(gxSelect_, &clsGridEX::rowChange, this, [this](int) {
        description_->setText(cell(gxSelect_, QStringLiteral("MarkUp")));
        prCmdEnabled();
    });
}

// The progress callback set in Wiz1_FinishProcess() captures this window, so it is cleared here
// and cannot be called after the window is gone.
FrmMuhXMLAlVer::~FrmMuhXMLAlVer()
{
    J::XML_ProgressFormSet({});
}

// Loads before the window appears, then stays in the modal run until done() ends it. In the wizard
// modes close_() finishes with Rejected even after a completed transfer, so the result does not
// tell whether a job ran.
int FrmMuhXMLAlVer::exec()
{
    load();
    setResult(QDialog::Rejected);
    modal_.run(this);
    return result();
}

// The base class stores the result first; only then is the modal run ended, so exec() reads the
// final value.
void FrmMuhXMLAlVer::done(int r)
{
    QDialog::done(r);
    modal_.end();
}

// Escape reaches QDialog::reject(), so it is sent through the same closing steps as the close
// button.
void FrmMuhXMLAlVer::reject() { close_(); }

void FrmMuhXMLAlVer::close_()
{
    if (mode_ == 2)
        durumClose();
    // CtlForm1_CloseClick: hidden first, then the main window routes on.
    hide();
    // Lets the hiding take effect on screen before done() returns control to the caller.
    QCoreApplication::processEvents();
    done(QDialog::Rejected);
}

void FrmMuhXMLAlVer::showEvent(QShowEvent *e)
{
    // Covers a window shown without exec(). After exec() this call returns at once because loaded_
    // is already set.
    load();
    QDialog::showEvent(e);
    if (mode_ == 2) {
        if (gridDurum_)
            gridDurum_->setFocus();
        return;
    }
    // CtlForm1_Init: the keyboard starts on the job list, in mode 1 on the e-ledger card.
    QWidget *focus = pageKey() == QLatin1String("PAGE_00") ? static_cast<QWidget *>(gridSelect_)
        : pageKey() == QLatin1String("EDF_E_01")            ? gridEdf_
                                                            : nullptr;
    if (focus)
        focus->setFocus();
}

void FrmMuhXMLAlVer::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    quxorForm_reSize();
}

// Prepares the window once, according to mode_. The order matters: the markup is read before
// resetSummary() shows it, and the grids are filled before goTo(), whose button check reads the
// selected job from the list. A mode changed after this call no longer affects which rows and
// pages were set up.
void FrmMuhXMLAlVer::load()
{
    if (loaded_)
        return;
    // Set before the work starts, so a nested call, for instance from showEvent() while a message
    // is open, does not build the columns twice.
    loaded_ = true;
    QX_TRACE("FrmMuhXMLAlVer", "Form_Load");
    if (mode_ == 2) {
        durumLoad();
        return;
    }
    companion_ = new clsQuxorForm(this);
    companion_->init(chrome_, QStringLiteral("Muhasebe\\Transfer\\Dış Veri AlVer(Muhasebe)"));
    chrome_->setCaption(mode_ == 1 ? QStringLiteral("E-Defter Verisi oluşturma") : QStringLiteral("Alma / Verme Sihirbazı"));
    chrome_->InitMenu();
    setWindowTitle(chrome_->caption());
    QString err;
    // A failure is shown with its reason, and the window still goes on loading.
    if (!J::puSemaKur(&err))
        qx::showMessage(QStringLiteral("Yevmiye şemaları kurulamadı.\n") + err, windowTitle(), qx::MsgOk, qx::IconCritical);
    prCollecMarkUpRead();
    buildGrids();
    resetSummary();
    goTo(QStringLiteral("PAGE_00"));
    if (mode_ == 1) {
        // CtlForm1_Init: the e-ledger job starts on its first page.
        wiz_->setStepActive(0, false);
        // prGridSelectRead() has already put the list on the EDF_E row in mode 1, so one step from
        // PAGE_00 gives EDF_E_01.
        step(1);
    }
    quxorForm_reSize();
    chrome_->refresh();
}

// The markup collection of the window's design: "Key©Value", one entry a control.
void FrmMuhXMLAlVer::prCollecMarkUpRead()
{
    markup_.clear();
    markup_.insert(QStringLiteral("LabelImprtWQL2"), kXavSummary);
    summaryTemplate_ = markup_.value(QStringLiteral("LabelImprtWQL2"));
}

void FrmMuhXMLAlVer::buildGrids()
{
    prGridSelectRead();
    prGridImpWQLread();
    prWqlExpGridRead();
    prEdfExpGridRead();
    // The preview gets no columns here; prEdfCmdEnabled_bln() fills it from the CSV text each time
    // a month is built.
    gridPreview_->setDataMode(99);
    gxPreview_->init(gridPreview_, nullptr, this);
    gxPreview_->setFormChrome(chrome_);
    gxPreview_->setUbIsData(true);
}

// Unpacks kXavJobs into the list and keeps the rows whose fourth field is 1. Of the four jobs
// three remain, in the order WQL_I, WQL_E, EDF_E, so edfRow ends as 3. The values of a row are
// added in the order of the columns: Description, Selected, MarkUp.
void FrmMuhXMLAlVer::prGridSelectRead()
{
    // The job list.
    xavColumn(gridSelect_, QStringLiteral("Description"), QStringLiteral("İşlem"), GridCodes::EditNone)->setWidth(8000);
    xavColumn(gridSelect_, QStringLiteral("Selected"), QString(), GridCodes::EditNone)->setVisible(false);
    xavColumn(gridSelect_, QStringLiteral("MarkUp"), QString(), GridCodes::EditNone)->setVisible(false);
    gridSelect_->setDataMode(99);
    gxSelect_->init(gridSelect_, nullptr, this);
    gxSelect_->setFormChrome(chrome_);
    gxSelect_->setUbIsData(true);
    gxSelect_->ubErase();
    int rows = 0, edfRow = 1;
    for (const QString &row : kXavJobs.split(qx::kPackRecordSep)) {
        const QStringList f = row.split(qx::kPackFieldSep);
        if (f.value(3) != QLatin1String("1"))
            continue;
        gxSelect_->ubRowAdd({f.value(0), f.value(1), f.value(2)});
        ++rows;
        if (f.value(1) == QLatin1String("EDF_E"))
            edfRow = rows;
    }
    gxSelect_->setItemCount(rows);
    (void)gxSelect_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // Mode 1 starts on the e-ledger row because prSelected_str() takes the job from the current
    // row, even though the user does not pick it there.
    gxSelect_->setRow(mode_ == 1 ? edfRow : 1);
    // Written directly so that the first description does not depend on a row change being
    // signalled.
    description_->setText(cell(gxSelect_, QStringLiteral("MarkUp")));

}

void FrmMuhXMLAlVer::prGridImpWQLread()
{
    // The journal import card.
    xavColumn(gridImp_, kXavFile, QStringLiteral("Veri Dosyası (*)"), GridCodes::EditTextBox)->setButtonStyle(1);
    xavColumn(gridImp_, kXavAck, QString(), GridCodes::EditCheckBox);
    xavCard(gridImp_);
    gxImp_->init(gridImp_, nullptr, this);
    gxImp_->setFormChrome(chrome_);
    gxImp_->setUbIsData(true);
    gxImp_->ubErase();
    // One row makes up the whole card: an empty file name and an unticked box, in column order.
    // cell() and flag() therefore read row 1.
    gxImp_->ubRowAdd({QString(), 0});
    gxImp_->setItemCount(1);
    (void)gxImp_->rebindEX();  // unbound rows of its own: a failure was named by the grid

}

// Builds the card from the open period. If the period check fails, the method stops before any
// column is added.
void FrmMuhXMLAlVer::prWqlExpGridRead()
{
    // The journal export card: the period window, every type ticked.
    if (!MdlQuxorGenel::MinMaxDateCheck(mdlQuxorDB::puCn_ado(1), true))
        return;  // it said what failed
    const auto &w = MdlQuxorGenel::MinMaxDate();
    xavColumn(gridExp_, kXavFirst, QString(), GridCodes::EditTextBox);
    xavColumn(gridExp_, kXavLast, QString(), GridCodes::EditTextBox);
    // The values are collected in step with the columns: two dates, five types, three codes and
    // the file make 11 of each. A column added without its value would shift every value after it.
    QVariantList values{xavDate(qx::dateOfDayNumber(w.minDate)), xavDate(qx::dateOfDayNumber(w.maxDate))};
    for (const char *t : kXavTypes) {
        xavColumn(gridExp_, QString::fromUtf8(t), QString(), GridCodes::EditCheckBox);
        values << -1;
    }
    for (int i = 1; i <= 3; ++i) {
        xavColumn(gridExp_, QStringLiteral("Özel Kod %1").arg(i), QString(), GridCodes::EditTextBox);
        values << QString();
    }
    xavColumn(gridExp_, kXavFile, QStringLiteral("Veri Dosyası (*)"), GridCodes::EditTextBox)->setButtonStyle(1);
    values << QString();
    xavCard(gridExp_);
    gxExp_->init(gridExp_, nullptr, this);
    gxExp_->setFormChrome(chrome_);
    gxExp_->setUbIsData(true);
    gxExp_->ubErase();
    gxExp_->ubRowAdd(values);
    gxExp_->setItemCount(1);
    (void)gxExp_->rebindEX();  // unbound rows of its own: a failure was named by the grid

}

// The month column stores a number and shows a text: 0 is the prompt, and 3 shows as "03.mart".
// prEdfCmdEnabled_bln() treats 0 as not chosen yet.
void FrmMuhXMLAlVer::prEdfExpGridRead()
{
    // The e-ledger card; the folder only for a taxpayer without an integrator.
    GridColumn *month = xavColumn(gridEdf_, kXavMonth, QString(), GridCodes::EditDropDown);
    month->setHasValueList(true);
    month->valueList().add(0, QStringLiteral("(dönem seçiniz)"));
    const char *const names[12] = {"ocak", "şubat", "mart", "nisan", "mayıs", "haziran",
                                   "temmuz", "ağustos", "eylül", "ekim", "kasım", "aralık"};
    for (int m = 1; m <= 12; ++m)
        month->valueList().add(m, QStringLiteral("%1.%2").arg(m, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(names[m - 1])));
    month->valueListChanged();
    xavColumn(gridEdf_, kXavOfficial, QString(), GridCodes::EditCheckBox);
    GridColumn *folder = xavColumn(gridEdf_, kXavFolder, QStringLiteral("Veri Klasörü"), GridCodes::EditTextBox);
    folder->setButtonStyle(1);
    // With an integrator entered for the firm, the folder column is hidden and cannot be selected.
    // The trim makes an entry of blanks count as none.
    const QString integrator =
        MdlQuxorGenel::firmValue(QStringLiteral("fld_00_edefterEntegratoræ")).toString().trimmed();
    // prEdfFolderColumn
    folder->setSelectable(integrator.isEmpty());
    folder->setVisible(integrator.isEmpty());
    xavCard(gridEdf_);
    gxEdf_->init(gridEdf_, nullptr, this);
    gxEdf_->setFormChrome(chrome_);
    gxEdf_->setUbIsData(true);
    gxEdf_->ubErase();
    // The row starts with no month, an unticked box and the folder stored in the parameters.
    gxEdf_->ubRowAdd({0, 0, xavEdfFolderParam()});
    gxEdf_->setItemCount(1);
    (void)gxEdf_->rebindEX();  // unbound rows of its own: a failure was named by the grid

}

// Reads a cell as text: from the current row of the job list, or from the single row of a card.
// While the list has no current row, row 1 is taken. Dates come out as dd.MM.yyyy, and empty or
// null values as an empty string, so callers can test with isEmpty().
QString FrmMuhXMLAlVer::cell(clsGridEX *gx, const QString &key) const
{
    const QVariant v = gx->valueRC(gx == gxSelect_ ? qMax(1, gridSelect_->row()) : 1, key);
    if (v.typeId() == QMetaType::QDate)
        return xavDate(v.toDate());
    return qx::isEmptyOrNull(v) ? QString() : v.toString();
}

// Reads row 1 and so suits the cards, not the job list.
bool FrmMuhXMLAlVer::flag(clsGridEX *gx, const QString &key) const
{
    return mdlMainLibrary::gf_bln_toBoolean(gx->valueRC(1, key));
}

// --- page logic ----------------------------------------------------------------------

QString FrmMuhXMLAlVer::prSelected_str() const { return cell(gxSelect_, QStringLiteral("Selected")); }

// The first three letters of the job key give the kind: WQL is 0, WQT is 1 and EDF is 2. With no
// job selected the result is -1, and prCmdEnabled() then leaves Next disabled.
int FrmMuhXMLAlVer::prIslemTip_int() const
{
    const QString k = prSelected_str().left(3);
    return k == QLatin1String("WQL") ? 0 : k == QLatin1String("WQT") ? 1 : k == QLatin1String("EDF") ? 2 : -1;
}

// The last letter gives the direction: WQL_E and EDF_E yield 1, WQL_I yields 0, and so does an
// empty key.
int FrmMuhXMLAlVer::prAlVerYon_int() const { return prSelected_str().endsWith(QLatin1Char('E')) ? 1 : 0; }

QString FrmMuhXMLAlVer::pageKey() const
{
    return tabs_->currentWidget() ? tabs_->currentWidget()->objectName() : QString();
}

// Takes the last two characters of the page name, so WQL_I_02 gives 2, PAGE_00 gives 0 and PAGE_99
// gives 99.
int FrmMuhXMLAlVer::prPageNo_int() const { return pageKey().right(2).toInt(); }

// Forms the neighbouring page's name and falls back to the end pages when it does not exist. With
// job EDF_E, PAGE_00 leads to EDF_E_01, then EDF_E_02, then PAGE_99, as there is no EDF_E_03.
// Going back from PAGE_99 looks for EDF_E_98, which does not exist, so the user lands on the job
// list rather than on the page before.
QString FrmMuhXMLAlVer::prPageFind_obj(int direction) const
{
    const QString target = prSelected_str() + u'_' + QStringLiteral("%1").arg(prPageNo_int() + direction, 2, 10, QLatin1Char('0'));
    if (tabs_->findChild<QWidget *>(target))
        return target;
    return direction > 0 ? QStringLiteral("PAGE_99") : QStringLiteral("PAGE_00");
}

// Selecting the page runs the currentChanged handler first, which lays out the window and moves
// the focus; the buttons follow. An unknown key keeps the current page but still refreshes the
// buttons.
void FrmMuhXMLAlVer::goTo(const QString &key)
{
    // TabControl1_BeforeItemClick: select the page, then its buttons.
    if (QWidget *p = tabs_->findChild<QWidget *>(key))
        tabs_->setCurrentWidget(p);
    prCmdEnabled();
}

void FrmMuhXMLAlVer::step(int direction)
{
    // A page change during a running job would alter what the job reads, so steps are ignored
    // until it has ended.
    if (running_)
        return;
    // Commits the pending edits of all three cards, not just the visible one, before the next page
    // reads their cells.
    for (clsGridEX *gx : {gxImp_, gxExp_, gxEdf_})
        if (!gx->rebindBefore())
            return;  // the refused row was named and stays: nothing runs
    goTo(prPageFind_obj(direction));
}

// The journal file's pages: the import's file and summary, the export's card.
bool FrmMuhXMLAlVer::prWqlCmdEnabled_bln()
{
    // The first import page needs no more than a file name. The file itself is read on WQL_I_02,
    // so entering that page may take time and may report errors.
    const QString k = pageKey();
    if (k == QLatin1String("WQL_I_01"))
        return !cell(gxImp_, kXavFile).trimmed().isEmpty();
    if (k == QLatin1String("WQL_I_02"))
        return prWqlImpCmdEnabled_bln();
    if (k == QLatin1String("WQL_E_01"))
        return prWqlExpCmdEnabled_bln();
    return false;
}

// The staging job is not offered; its first page would need its file.
bool FrmMuhXMLAlVer::prWqtCmdEnabled_bln() { return false; }

bool FrmMuhXMLAlVer::prWqlExpCmdEnabled_bln()
{
    // Next needs both dates, a file name and at least one ticked voucher type. The dates are
    // checked here just for being filled in, not for being valid.
    if (cell(gxExp_, kXavFirst).trimmed().isEmpty() || cell(gxExp_, kXavLast).trimmed().isEmpty()
        || cell(gxExp_, kXavFile).trimmed().isEmpty())
        return false;
    for (const char *t : kXavTypes)
        if (flag(gxExp_, QString::fromUtf8(t)))
            return true;
    return false;
}

// Puts the unfilled template back, so the summary of a file chosen earlier does not stay behind
// when another is picked.
void FrmMuhXMLAlVer::resetSummary()
{
    summary_->setVisible(false);
    summary_->setText(summaryTemplate_);
    summary_->setVisible(true);
}

// Validates the chosen file, fills the summary from it and allows Next if the summary is ok. It
// runs on each button check while WQL_I_02 is open, so the file is read again every time. The
// document stays in doc_ because prWqlImport() hands it to the import.
bool FrmMuhXMLAlVer::prWqlImpCmdEnabled_bln()
{
    WindowKit::BusyCursor busy;
    QString error;
    doc_ = J::SET_DOMDoc_Validate(cell(gxImp_, kXavFile).trimmed(), error);
    const J::ImportSummary s = J::importSummary(doc_, error);
    if (!doc_ && !error.isEmpty()) {
        // The error text opens in the system's text editor.
        QTemporaryFile log(QDir::tempPath() + QStringLiteral("/XXXXXX.log"));
        // The log must outlive this function because the viewer opens it later, so it is not
        // removed automatically. It is closed first so that the whole text is on disk.
        log.setAutoRemove(false);
        if (log.open()) {
            log.write(error.toUtf8());
            log.close();
            (void)qx::openWithDesktop(log.fileName());  // best effort: the log stays in place when no viewer opens
        }
    }
    QString t = summaryTemplate_;
    // The firm name and the error are escaped because the label shows rich text: a name like "A &
    // B" would otherwise be read as markup. Escaping also turns "<%" inside a name into "&lt;%",
    // so the replacements below do not match within it.
    t.replace(QStringLiteral("<%DocFirmaUnvan%>"), s.firma.toHtmlEscaped());
    t.replace(QStringLiteral("<%DocTarih1%>"), s.docTarih1);
    t.replace(QStringLiteral("<%DocTarih2%>"), s.docTarih2);
    t.replace(QStringLiteral("<%MukTarih1%>"), s.mukTarih1);
    t.replace(QStringLiteral("<%MukTarih2%>"), s.mukTarih2);
    t.replace(QStringLiteral("<%Hata%>"), s.hata.toHtmlEscaped());
    summary_->setText(t);
    // A document that the summary refused is dropped, so it is not kept for the import.
    if (!s.ok)
        doc_.reset();
    return s.ok;
}

// Decides Next for the two e-ledger pages. Page 1 asks for a month; page 2 builds that month's
// data and fills the preview, so this check is the actual preparation and may take a while.
bool FrmMuhXMLAlVer::prEdfCmdEnabled_bln(int page)
{
    if (page != 1 && page != 2)
        return false;
    if (page == 1) {
        // An emptied folder cell gets the stored folder back, but only while the column is
        // visible, that is, without an integrator.
        if (gridEdf_->columns().item(kXavFolder)->visible() && cell(gxEdf_, kXavFolder).isEmpty()) {
            const QString stored = xavEdfFolderParam();
            if (!stored.isEmpty())
                gxEdf_->setValueC(kXavFolder, stored);
        }
        return cell(gxEdf_, kXavMonth).toInt() != 0;
    }
    // EDF_E_02: the month is built afresh each time the page opens.
    WindowKit::BusyCursor busy;
    // The wizard is disabled during the build so that its buttons cannot change the page in the
    // middle of it.
    wiz_->setEnabled(false);
    J::EDefterBuild b;
    // The callback passes the build's progress to the window frame; a maximum of 0 hides the bar.
    const int rc = J::pf_int_eDefterVeriHazirla(cell(gxEdf_, kXavMonth).toInt(), b, [this](int v, int max, const QString &t) {
        chrome_->setProgress_Type(0);
        chrome_->setProgress_MaxVal(max);
        chrome_->setProgress_Val(v);
        chrome_->setProgress_Text(t);
        chrome_->setProgress_Visible(max > 0);
    });
    chrome_->setProgress_Visible(false);
    wiz_->setEnabled(true);
    // Any result other than 1 leaves the wizard, after noting where the user should go next if the
    // build asked for it.
    if (rc != 1) {
        if (b.openVoucherList)
            MuhRun::setGoTo(2);
        if (b.openFieldDefinitions)
            MdlMuhasebe::puEDefterAlanForm(this);  // the user answered Yes: the fields are defined first
        // Queued because this runs inside goTo() and prCmdEnabled(); closing directly would end
        // the window while they are still using it.
        QMetaObject::invokeMethod(this, &FrmMuhXMLAlVer::close_, Qt::QueuedConnection);
        return false;
    }
    // The text is kept beside the table because prEdfExport() sends exactly what was previewed,
    // without building the month again.
    previewCsv_ = b.csvText;
    preview_ = std::make_shared<qx::formats::CsvTable>();
    preview_->setDelimiter(QLatin1Char(';'));
    preview_->setHasColumnNames(true);
    preview_->loadText(b.csvText);
    // Columns of an earlier build are removed first, so they do not mix with those of the new
    // table.
    gridPreview_->columns().clear();
    (void)gxPreview_->rebindEX(preview_, QString(), false);  // the grid named its failure; the list stays as it was
    // A month without rows still shows its page, but Next stays disabled.
    return !b.rows.isEmpty();
}

// Recomputes the three buttons from the current page and job; it follows each page change and each
// edit on a card. Everything starts as disabled, so a page or job it does not know offers no way
// on. The checks it calls can read a file or build a month, so an extra call is not free.
void FrmMuhXMLAlVer::prCmdEnabled()
{
    const QString k = pageKey();
    bool next = false, previous = false, finish = false;
    if (k == QLatin1String("PAGE_00")) {
        next = !prSelected_str().isEmpty();
    } else if (k == QLatin1String("PAGE_99")) {
        // The last page can go back or start the job, and there is nothing after it.
        previous = finish = true;
    } else {
        // In mode 1 the job pages offer no way back, since the job was fixed at loading and the
        // list is not meant to be used.
        previous = mode_ != 1;
        switch (prIslemTip_int()) {
        case 0: next = prWqlCmdEnabled_bln(); break;
        case 1: next = prWqtCmdEnabled_bln(); break;
        case 2: next = prEdfCmdEnabled_bln(prPageNo_int()); break;
        default: break;
        }
    }
    wiz_->setButtonNext_Enabled(next);
    wiz_->setButtonPrevious_Enabled(previous);
    wiz_->setButtonFinish_Enabled(finish);
}

// --- files and folders -----------------------------------------------------------------

void FrmMuhXMLAlVer::fileButton(clsGridEX *gx, int colIndex)
{
    // Any card other than import and export counts as the e-ledger card, so a fourth card would
    // need its own case here.
    GridControl *g = gx == gxImp_ ? gridImp_ : gx == gxExp_ ? gridExp_ : gridEdf_;
    GridColumn *c = g->columns().item(colIndex);
    if (!c)
        return;
    if (gx == gxEdf_ && c->key() == kXavFolder) {
        qx::FolderRequest r;
        r.owner = this;
        r.initialFolder = cell(gxEdf_, kXavFolder);
        const QString chosen = qx::askFolder(r);
        // An empty answer means that no folder was chosen, and the old one stays.
        if (chosen.isEmpty())
            return;
        gxEdf_->setValueC(kXavFolder, chosen);
        // Stored at once, not at the end of the wizard, so the folder is remembered even if the
        // user then cancels.
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("edefter"), QStringLiteral("folder"),
                                MdlQuxorGenel::PrmCommonDefinitions, chosen);
        prCmdEnabled();
        return;
    }
    if (c->key() != kXavFile)
        return;
    // prAskFile_bln
    qx::FileRequest r;
    r.owner = this;
    r.mode = 0;
    r.filter = QStringLiteral("Quxor Transfer Dosyaları (*.WQL)|*.WQL");
    r.fileName = cell(gx, kXavFile);
    r.initialFolder = QFileInfo(r.fileName).absolutePath();
    if (!qx::askFile(r) || r.fileName.trimmed().isEmpty())
        return;
    QString path = r.fileName.trimmed();
    if (gx == gxExp_) {
        // The ending is added before the existence check, so the overwrite question concerns the
        // file that will really be written: "defter" becomes "defter.WQL", while "defter.wql"
        // stays as it is.
        if (!path.endsWith(QStringLiteral(".WQL"), Qt::CaseInsensitive))
            path += QStringLiteral(".WQL");
        if (QFileInfo::exists(path)
            && qx::showMessage(QStringLiteral("Seçtiğiniz dosya var. Üzerine yazılsın mı?"), chrome_->caption(),
                               qx::MsgYesNo, qx::IconExclamation)
                != qx::ResYes)
            return;
        gxExp_->setValueC(kXavFile, path);
    } else {
        // An import file must exist already. Otherwise a message with a timeout of 2 seconds
        // appears and the card keeps its former value.
        if (!QFileInfo::exists(path)) {
            qx::MessageRequest m;
            m.text = QStringLiteral("Dosya bulunamıyor!...");
            m.title = chrome_->caption();
            m.icon = qx::IconCritical;
            m.timeoutSeconds = 2;
            qx::showMessage(m);
            return;
        }
        gxImp_->setValueC(kXavFile, path);
        // The summary belongs to the former file, so it is cleared; it is filled again when
        // WQL_I_02 opens.
        resetSummary();
    }
    (void)gx->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    prCmdEnabled();
}

// --- finishing --------------------------------------------------------------------------

MdlMuhYevmiye_EXP_IMP::ExportFilter FrmMuhXMLAlVer::exportFilter() const
{
    J::ExportFilter f;
    f.first = mdlMainLibrary::gf_dat_toDate(cell(gxExp_, kXavFirst));
    f.last = mdlMainLibrary::gf_dat_toDate(cell(gxExp_, kXavLast));
    // Type numbers start at 1: ticks on the first and fourth boxes give the types 1 and 4.
    for (int i = 0; i < 5; ++i)
        if (flag(gxExp_, QString::fromUtf8(kXavTypes[i])))
            f.types << i + 1;
    // The columns are numbered from 1 and the array from 0, so "Özel Kod 1" goes into ozelKod[0].
    // An empty code is passed on as empty.
    for (int i = 0; i < 3; ++i)
        f.ozelKod[i] = cell(gxExp_, QStringLiteral("Özel Kod %1").arg(i + 1)).trimmed();
    return f;
}

void FrmMuhXMLAlVer::prWqlImport()
{
    // The option is set beforehand because the import call itself does not take it. The document
    // read on the summary page goes along with the file name.
    J::XML_Al_AciklamaKayitSet(flag(gxImp_, kXavAck));
    const J::ImportResult r = J::XML_Al_Quxor(cell(gxImp_, kXavFile), doc_);
    lastMessage_ = J::importResultText(r);
    qx::showMessage(lastMessage_, chrome_->caption(), qx::MsgOk, r.ok ? qx::IconInformation : qx::IconCritical);
}

void FrmMuhXMLAlVer::prWqlExport()
{
    const auto firm = MdlQuxorGenel::firmValues();
    // Joins the two name fields with a blank; the trim removes it again when one of them is empty.
    // Without firm values the title is empty.
    const QString unvan = firm ? (firm->value(QStringLiteral("Adı")).toString() + u' '
                                  + firm->value(QStringLiteral("Soyadı")).toString())
                                     .trimmed()
                               : QString();
    QString error;
    const J::ExportResult r = J::XML_Ver_Quxor(J::prWqlExpSql_str(exportFilter()), unvan, cell(gxExp_, kXavFirst),
                                               cell(gxExp_, kXavLast), cell(gxExp_, kXavFile).trimmed(), &error);
    // An empty range is a normal outcome and is shown as information; only Failed shows the error
    // text with the critical icon.
    if (r == J::ExportResult::Written)
        lastMessage_ = QStringLiteral("Transfer dosyası oluşturuldu.");
    else if (r == J::ExportResult::Empty)
        lastMessage_ = QStringLiteral("Seçilen aralıkta aktarılacak fiş yok.");
    else
        lastMessage_ = error;
    qx::showMessage(lastMessage_, chrome_->caption(), qx::MsgOk,
                    r == J::ExportResult::Failed ? qx::IconCritical : qx::IconInformation);
}

void FrmMuhXMLAlVer::prEdfExport()
{
    // The folder cell is passed even when its column is hidden, in which case it still holds the
    // value from loading.
    const J::EDefterSendResult r = J::prEdfExport(cell(gxEdf_, kXavMonth).toInt(), flag(gxEdf_, kXavOfficial), previewCsv_,
                                                  cell(gxEdf_, kXavFolder).trimmed());
    lastMessage_ = r.message;
    qx::MessageRequest m;
    m.text = r.message;
    m.title = chrome_->caption();
    m.icon = r.ok ? qx::IconInformation : qx::IconCritical;
    m.timeoutSeconds = r.ok ? 0 : 2;
    qx::showMessage(m);
}

// Runs the chosen job with the window locked and then closes the window, whether the job succeeded
// or not. running_ blocks a second start and, in step(), any page change. The inner block ends
// before close_(), so the busy cursor is gone by then.
void FrmMuhXMLAlVer::Wiz1_FinishProcess()
{
    if (running_)
        return;
    running_ = true;
    {
        WindowKit::BusyCursor busy;
        bar_->setValue(0);
        // The maximum is kept at 1 or more because a QProgressBar with the range 0 to 0 shows an
        // endless animation. The value is capped to it: maximum 0 with value 5 shows 1 of 1. Once
        // visible, the bar stays so until the job is over, even if a report says otherwise.
        J::XML_ProgressFormSet([this](int maximum, int value, const QString &, bool visible) {
            bar_->setMaximum(qMax(1, maximum));
            bar_->setValue(qMin(value, qMax(1, maximum)));
            bar_->setVisible(visible || bar_->isVisible());
        });
        chrome_->setDisabled(true);
        tabs_->setEnabled(false);
        wiz_->setEnabled(false);
        startLabel_->setVisible(false);
        bar_->setVisible(true);
        const QString job = prSelected_str();
        if (job == QLatin1String("WQL_I"))
            prWqlImport();
        else if (job == QLatin1String("WQL_E"))
            prWqlExport();
        else if (job == QLatin1String("EDF_E"))
            prEdfExport();
        // The callback is taken away before the window is unlocked, so later reports do not bring
        // the bar back.
        J::XML_ProgressFormSet({});
        chrome_->setDisabled(false);
        tabs_->setEnabled(true);
        wiz_->setEnabled(true);
        bar_->setVisible(false);
        startLabel_->setVisible(true);
    }
    running_ = false;
    close_();
}

// Places the pages above the wizard bar inside the window frame. With a frame of 640 by 500 and a
// bar 40 high, the content is 634 by 494, the tabs are 494 - 40 - 3 = 451 high and the bar starts
// at 454. The lower limit of 0 keeps a very small frame from giving negative sizes.
void FrmMuhXMLAlVer::quxorForm_reSize()
{
    if (mode_ == 2) {
        durumResize();
        return;
    }
    const int fw = chrome_->FrameWidth() - 2 * xavGap, fh = chrome_->FrameHeight() - 2 * xavGap;
    content_->setGeometry(chrome_->FrameLeft() + xavGap, chrome_->FrameTop() + xavGap, qMax(0, fw), qMax(0, fh));
    const int wh = wiz_->sizeHint().height();
    tabs_->setGeometry(0, 0, qMax(0, fw), qMax(0, fh - wh - xavGap));
    wiz_->setGeometry(0, qMax(0, fh - wh), qMax(0, fw), wh);
}

// Opens the window modally and returns when it has closed. The mode is set before exec() because
// load() reads it there.
void FrmMuhXMLAlVer::ac(QWidget *parent, int mode)
{
    FrmMuhXMLAlVer w(parent);
    w.setPupAlVerType_enm(mode);
    w.exec();
}

#include "moc_FrmMuhXMLAlVer.cpp"
