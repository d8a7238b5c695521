/*
 * Runs a modal wizard window that does one of two jobs, picked by formType_. For type 0 it exports
 * the taxpayer list itself: the settings card of the first grid decides what is read into the
 * second, and finishing writes that grid to a CSV file. For type 1 it is a shell that passes
 * steps, finish, resize and close to an object made by a registered factory. The type has to be
 * set before exec() or the first show, because load() reads it once and builds the rest from it.
 */
#include "qxrforms/frmQxrWizard.h"

#include "ui/forms/WindowKit.h"
#include "qxrforms/core/MukListExport.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/CsvTable.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/FileGlob.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_GridColumns.h"

#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

namespace {

constexpr int wzGap = 3;  // 45 twips

const QString kYear = QStringLiteral("year");
const QString kFile = QStringLiteral("filePath");
const QString kSep = QStringLiteral("sep");

// One factory for the whole process. As a static inside the function it exists from the first call
// on, so it can be registered at any point of the start-up; until then it is empty and tests
// false.
frmQxrWizard::StepsFactory &wzStepsFactory()
{
    static frmQxrWizard::StepsFactory factory;
    return factory;
}

}  // namespace

// Builds what both jobs share. formType_ is set after construction, so everything that depends on
// it waits for load().
frmQxrWizard::frmQxrWizard(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQxrWizard"));
    setModal(true);
    resize(620, 480);
    chrome_ = new CtlForm(this);
    chrome_->ReadProperties({{QStringLiteral("Sizable"), true},
                             {QStringLiteral("ButtonMenu"), false},
                             {QStringLiteral("ButtonMin"), false}});
    content_ = new QWidget(this);
    tabs_ = new QTabWidget(content_);
    tabs_->setObjectName(QStringLiteral("TControlMuklist"));
    // The wizard moves between the pages; their tabs are no way of their own.
    tabs_->tabBar()->hide();
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TPageMuklist1"));
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TPageMuklist2"));
    auto *page3 = new QWidget;
    page3->setObjectName(QStringLiteral("TPageMuklist3"));
    tabs_->addTab(page1, QStringLiteral("Ayarlar"));
    tabs_->addTab(page2, QStringLiteral("Liste"));
    tabs_->addTab(page3, QStringLiteral("Kayıt"));
    // Stays hidden for the other job, whose steps object gets the same area;
    // prMukListQuxorFormLoad() shows the pages for the export.
    tabs_->setVisible(false);
    grid1_ = new GridControl(page1);
    grid1_->setObjectName(QStringLiteral("gridMuklist1"));
    grid2_ = new GridControl(page2);
    grid2_->setObjectName(QStringLiteral("gridMuklist2"));
    label_ = new QLabel(page3);
    label_->setObjectName(QStringLiteral("lblMukList"));
    label_->setTextFormat(Qt::RichText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setText(QStringLiteral("<table align=\"center\" border=\"1\" cellspacing=\"0\" cellpadding=\"14\" "
                                   "style=\"border-color: #808080; background-color: #e6e6e6;\"><tr><td>Liste için "
                                   "<b>[Kaydet]</b> butonuna basın.</td></tr></table>"));
    Bar bar;
    bar.name = QStringLiteral("wiz1");
    bar.cancelVisible = false;
    bar.finishCaption = QStringLiteral("&Kaydet");
    bar.buttonWidth = 1400;
    makeWizard(content_, this, bar);
    gx1_ = new clsGridEX(this);
    gx2_ = new clsGridEX(this);
    connect(chrome_, &CtlForm::CloseClick, this, &frmQxrWizard::reject);
    connect(chrome_, &CtlForm::Resize, this, &frmQxrWizard::prMukListResize);
    // A page that has not been shown yet may not have its final size, so the grids are fitted
    // again on each page change.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) { prMukListResize(); });
    connect(gx1_, &clsGridEX::colButtonClick, this, &frmQxrWizard::fileButton);
    connect(gx2_, &clsGridEX::beforeDelete, this, [this](bool *cancel) {
        if (formType_ == 0)
            *cancel = prMukListDelete_bln();
    });
}

frmQxrWizard::~frmQxrWizard() = default;

bool frmQxrWizard::wizardStepChange(int step, int prev)
{
    if (formType_ == 0)
        return prMukListStepChange_bln(step, prev);
    return steps_ && steps_->stepChange(step, prev);
}

void frmQxrWizard::wizardFinish(int)
{
    if (formType_ == 0)
        finish();
    else if (steps_)
        steps_->finish();
}

void frmQxrWizard::setDocumentServiceSteps(StepsFactory factory) { wzStepsFactory() = std::move(factory); }

// Loads before anything is shown, so a type without registered steps ends in a message and no
// window opens. The result starts as Rejected and changes only through done().
int frmQxrWizard::exec()
{
    load();
    if (formType_ != 0 && !steps_) {
        MdlWQForm::gNotInThisVersion(QStringLiteral("Belge servisi aktarımı"), chrome_->caption());
        return QDialog::Rejected;
    }
    setResult(QDialog::Rejected);
    modal_.run(this);
    return result();
}

void frmQxrWizard::done(int r)
{
    // The result is stored before the modal loop ends, since exec() reads it right after the loop
    // returns.
    QDialog::done(r);
    modal_.end();
}

// The close button of the frame and the Escape key both come here. Steps that are busy keep the
// window open; otherwise they are told of the closing while the window still exists.
void frmQxrWizard::reject()
{
    if (steps_ && steps_->busy())
        return;
    if (steps_)
        steps_->closing();
    done(QDialog::Rejected);
}

void frmQxrWizard::showEvent(QShowEvent *e)
{
    // Covers a window shown without exec(); after exec() this call does nothing. The focus is set
    // here because showPage() skips it while the window is invisible, as it was during load().
    load();
    QDialog::showEvent(e);
    if (formType_ == 0)
        showPage(tabs_->currentIndex(), tabs_->currentIndex() == 1 ? grid2_ : grid1_);
    else if (steps_)
        steps_->shown();
}

void frmQxrWizard::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    prMukListResize();
}

void frmQxrWizard::load()
{
    if (loaded_)
        return;
    // Set before the work, so an event that comes back here while loading cannot build the grids
    // or steps twice.
    loaded_ = true;
    QX_TRACE("frmQxrWizard", "Form_Load");
    companion_ = new clsQuxorForm(this);
    if (formType_ == 0) {
        companion_->init(chrome_, QStringLiteral("muklist"));
        chrome_->setCaption(QStringLiteral("mükellef listesi"));
        gx1_->init(grid1_, nullptr, this);
        gx1_->setFormChrome(chrome_);
        gx1_->setUbIsData(true);
        grid2_->setDataMode(99);
        gx2_->init(grid2_, nullptr, this);
        gx2_->setFormChrome(chrome_);
        gx2_->setUbIsData(true);
    } else if (formType_ == 1 && wzStepsFactory()) {
        steps_ = wzStepsFactory()(*this);
    } else {
        // Without steps there is just the frame with its caption; exec() then turns the call away.
        companion_->init(chrome_, QStringLiteral("wizard"));
    }
    chrome_->InitMenu();
    setWindowTitle(chrome_->caption());
    if (formType_ == 0) {
        prMukListQuxorFormLoad();
        showPage(0, grid1_);
    } else if (steps_) {
        steps_->load();
        // Set a second time, as the steps may have given the frame a caption of their own while
        // loading.
        setWindowTitle(chrome_->caption());
    }
    prMukListResize();
    chrome_->refresh();
}

void frmQxrWizard::showPage(int page, QWidget *focus)
{
    tabs_->setCurrentIndex(page);
    if (focus && isVisible())
        focus->setFocus();
}

// Reads a setting from the one card, row 1. An empty cell gives an empty string, which toInt() in
// the callers turns into year 0.
QString frmQxrWizard::card(const QString &key) const
{
    const QVariant v = gx1_->valueRC(1, key);
    return v.isNull() ? QString() : v.toString();
}

// --- the export page ---------------------------------------------------------------------

void frmQxrWizard::prMukListQuxorFormLoad()
{
    QX_TRACE("frmQxrWizard", "prMukListQuxorFormLoad");
    wiz_->setStepCount(2);
    wiz_->refresh();
    tabs_->setVisible(true);
    prMukListGridRead1();
}

void frmQxrWizard::prMukListGridRead1()
{
    QX_TRACE("frmQxrWizard", "prMukListGridRead1");
    const int today = QDate::currentDate().year();
    // The working year wins; without one the card starts with the current year.
    const int year = mdlQuxorDB::puYil_int() != 0 ? mdlQuxorDB::puYil_int() : today;
    const auto add = [this](const QString &key, const QString &caption, int editType) {
        GridColumn *c = grid1_->columns().add(key);
        c->setCaption(caption);
        c->setDataField(key);
        c->setEditType(editType);
        return c;
    };
    add(kYear, QStringLiteral("Yıl"), GridCodes::EditDropDown);
    add(kFile, QStringLiteral("Dosya (*)"), GridCodes::EditTextBox)->setButtonStyle(1);
    GridColumn *sep = add(kSep, QStringLiteral("Liste Alanları"), GridCodes::EditNone);
    sep->setTag(QStringLiteral("000001"));
    sep->setSelectable(false);
    // The values go in by position, so they must follow the order of the add() calls: year, file,
    // separator, then one per list field. A new column needs its value at the same place.
    QVariantList values{year, QString(), QString()};
    for (const MukListExport::Secim &s : MukListExport::secimler()) {
        add(s.key, s.caption, GridCodes::EditCheckBox)->setColumnType(3);
        // A tick is stored as -1 and no tick as 0; prMukListGridRead2() reads them back through
        // gf_bln_toBoolean().
        values << (s.ticked ? -1 : 0);
    }
    grid1_->setDataMode(99);
    grid1_->setView(1);
    // Sizes go in as twips, 15 to a pixel: 420 pixels make 6300.
    grid1_->setCardWidth(420 * 15);
    grid1_->setCardSpacing(5 * 15);
    new GridCardFitter(grid1_);
    MdlQuxorGenel::vListRead_year(gx1_, kYear, qint16(today - 1), 3);
    gx1_->ubErase();
    gx1_->ubRowAdd(values);
    gx1_->setItemCount(1);
    (void)gx1_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    gx1_->setRow(1);
}

bool frmQxrWizard::prMukListStepChange_bln(int yeni, int onceki)
{
    QX_TRACE_ARGS("frmQxrWizard", "prMukListStepChange_bln", gf_str_traceParam("yeni", yeni),
                  gf_str_traceParam("onceki", onceki));
    if (yeni == 0) {
        showPage(0, grid1_);
        return false;
    }
    if (yeni == 1) {
        // The list is read anew each time this page is entered, also on the way back from the last
        // one, so rows edited or deleted in it before are replaced.
        prMukListGridRead2();
        showPage(1, grid2_);
        return false;
    }
    // A cell still being edited is taken into the row first; otherwise the check below would see
    // the old file name.
    if (!gx1_->rebindBefore())
        return false;  // the refused row was named and stays: the step does not go on
    if (card(kFile).trimmed().isEmpty()) {
        MdlWQForm::MsgBoxEX(QStringLiteral("kayıt edilecek dosya belirtilmeli!.."), QString(), QString(),
                            chrome_->caption(), 0, 0, 7, std::nullopt, 2, true);
        const int col = grid1_->columns().item(kFile) ? grid1_->columns().item(kFile)->index() : 0;
        gx1_->setCol(col);
        showPage(0, grid1_);
        return true;
    }
    showPage(2, nullptr);
    return false;
}

void frmQxrWizard::prMukListGridRead2()
{
    QX_TRACE("frmQxrWizard", "prMukListGridRead2");
    // Holds the wait cursor until the function is left, by the early return too.
    WindowKit::BusyCursor busy;
    if (!gx1_->rebindBefore())
        return;  // the refused row was named and stays: nothing is read over it
    const int year = card(kYear).toInt();
    // Field keys are gathered in the order of secimler(), not in the order they were ticked.
    QStringList keys;
    for (const MukListExport::Secim &s : MukListExport::secimler())
        if (mdlMainLibrary::gf_bln_toBoolean(gx1_->valueRC(1, s.key)))
            keys << s.key;
    const int kind = mdlQuxorDB::moduleKind();
    // The first call, with value 0, brings the maximum and shows the bar; later calls just move
    // it. It is hidden after the read in any case, so a read that never reports leaves no bar
    // behind.
    table_ = MukListExport::prMukListTablo(kind, year, keys, [this](int value, int maximum) {
        if (value == 0) {
            chrome_->setProgress_MaxVal(maximum);
            chrome_->setProgress_Visible(true);
        }
        chrome_->setProgress_Val(value);
    });
    chrome_->setProgress_Visible(false);
    // The ticked fields may differ from the last read, so the old columns must not stay.
    grid2_->columns().clear();
    (void)gx2_->rebindEX(table_, QString(), false);  // unbound rows of its own: a failure was named by the grid
    gx2_->setAllowDelete(true);
    gx2_->setAllowEdit(true);
    gx2_->setAllowAddnew(true);
    grid2_->setMultiSelect(true);
    grid2_->setFrozenColumns(1);
}

// True cancels the delete. Answer 6 is Yes, and anything else keeps the rows. An invisible window
// has nobody to ask and lets the delete through.
bool frmQxrWizard::prMukListDelete_bln()
{
    QX_TRACE("frmQxrWizard", "prMukListDelete_bln");
    if (!isVisible())
        return false;
    const QString text = gx2_->selected_lng() == 1 ? QStringLiteral("seçili kayıt silinecek. Eminmisiniz?")
                                                   : QStringLiteral("seçili kayıtlar silinecek. Eminmisiniz?");
    return MdlWQForm::MsgBoxEX(text, QString(), QString(), chrome_->caption(), 4, 0, 7) != 6;
}

// Returns 1 when the file is written and 0 when not, with the text for the user in mesaj. Pending
// edits of both grids are taken over first, so the file holds what the user sees.
int frmQxrWizard::prMukListFinish_int(QString &mesaj)
{
    QX_TRACE("frmQxrWizard", "prMukListFinish_int");
    if (!gx1_->rebindBefore() || !gx2_->rebindBefore()) {
        mesaj = QStringLiteral("listedeki değişiklik kaydedilemedi.");  // the grid named the row
        return 0;
    }
    const QString path = card(kFile).trimmed();
    const int year = card(kYear).toInt();
    if (QFileInfo::exists(path)) {
        mesaj = QStringLiteral("bu isimde bir dosya var.\nÜzerine yazılsın mı?");
        // An existing file is replaced only after a Yes; with the window invisible it is left
        // alone.
        if (!isVisible() || MdlWQForm::MsgBoxEX(mesaj, QString(), QString(), chrome_->caption(), 4, 0, 7) != 6)
            return 0;
    }
    // table_ is empty when the list page was never read. An empty table is written then, and the
    // grid's table is not touched.
    const qx::formats::CsvTable empty;
    const QByteArray bytes = MukListExport::prMukListDosya(table_ ? *gx2_->csvObject() : empty,
                                                           MdlQuxorGenel::APP_UserName(), mdlQuxorDB::moduleKind(), year);
    QString error;
    if (!MukListExport::dosyaYaz(path, bytes, &error)) {
        mesaj = error;
        return 0;
    }
    mesaj = QStringLiteral("liste hazırlandı.");
    return 1;
}

void frmQxrWizard::finish()
{
    if (formType_ != 0)
        return;
    QString mesaj;
    const int rc = prMukListFinish_int(mesaj);
    if (rc == 1)
        showPage(0, grid1_);
    if (isVisible() && !mesaj.isEmpty())
        MdlWQForm::MsgBoxEX(mesaj, QString(), QString(), chrome_->caption(), 0, 0, 7, std::nullopt, 2, true);
    // The window closes on success and on failure alike; the result tells the caller which it was.
    done(rc == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void frmQxrWizard::fileButton(int colIndex)
{
    // The click can come from another column, so the key is checked. A cancelled or blank choice
    // leaves the card as it is.
    GridColumn *c = grid1_->columns().item(colIndex);
    if (!c || c->key() != kFile)
        return;
    qx::FileRequest r;
    r.owner = this;
    r.mode = 1;
    r.filter = QStringLiteral("Text dosyası (*.csv)|*.csv");
    r.fileName = card(kFile);
    if (!qx::askFile(r) || r.fileName.trimmed().isEmpty())
        return;
    QString path = r.fileName.trimmed();
    // Adds the extension unless the name already ends in it: "liste" becomes "liste.csv" and
    // "liste.txt" becomes "liste.txt.csv".
    if (!qx::fileNameMatches(QFileInfo(path).fileName(), QStringLiteral("*.csv")))
        path += QStringLiteral(".csv");
    gx1_->setValueC(kFile, path);
    (void)gx1_->rebindBefore();  // a refused value was named by the grid and stays
}

// Stacks the page area above the button bar with a gap of 3. For a frame of 600 by 440 and a bar
// of 40, the area is 594 wide and 391 high (440 - 9 - 40), ends at 394, and the bar starts at 397.
// qMax keeps a very small frame from giving negative sizes.
void frmQxrWizard::prMukListResize()
{
    const int fw = chrome_->FrameWidth(), fh = chrome_->FrameHeight();
    content_->setGeometry(chrome_->FrameLeft(), chrome_->FrameTop(), fw, fh);
    const int wh = wiz_->sizeHint().height();
    const QRect area(wzGap, wzGap, qMax(0, fw - 2 * wzGap), qMax(0, fh - 3 * wzGap - wh));
    tabs_->setGeometry(area);
    wiz_->setGeometry(0, fh - wh - wzGap, fw, wh);
    if (steps_)
        steps_->resize(area);
    // Runs after the tab widget has its new size, as each child takes the size of its own page.
    for (QWidget *w : {static_cast<QWidget *>(grid1_), static_cast<QWidget *>(grid2_), static_cast<QWidget *>(label_)})
        if (QWidget *page = w->parentWidget())
            w->setGeometry(0, 0, page->width(), page->height());
}

void frmQxrWizard::bind()
{
    // Registers how the rest of the program opens the export. The window lives on the stack until
    // exec() returns, and the type is set before that call. If the main form is no widget, the
    // cast gives null and the window has no parent.
    MdlQuxorGenel::setMukListSihirbazHandler([] {
        frmQxrWizard w(qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj()));
        w.setFormType(0);
        w.exec();
    });
}

#include "moc_frmQxrWizard.cpp"
