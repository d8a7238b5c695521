/*
 * Runs three batch jobs as wizards in one modal window: mode 0 opens new working years, mode 1
 * replaces descriptions and mode 2 changes document types. load() builds the grids of the mode,
 * one per step, and the wizard's hooks and finish() pass control on by mode_. Modes 1 and 2 share
 * the date, filter and description pages; the filter read there is kept in readWith_ and used
 * again by the preview or the edit. While running_ is set, a request to close sets
 * cancelRequested_ and leaves the window open. Mode, main window and extra text must be set before
 * exec().
 */
#include "qxrforms/FrmQxrTopluIslem.h"

#include "ui/forms/WindowKit.h"
#include "qxrforms/core/MdlAcklm.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlPopUp.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/MarkupRenderer.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_GridColumns.h"
#include "ui/services/MdlQuxorGenel_NewYearBinding.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStackedWidget>

namespace {

constexpr int tpGap = 3;  // 45 twips

// One check shared by all windows of this class, made at first use. It stays empty until
// setWriteCheck() is called, and it is handed to the edits of modes 1 and 2.
TopluIslem::YazmaYetkisi &tpWriteCheck()
{
    static TopluIslem::YazmaYetkisi check;
    return check;
}

// Shared in the same way. While no picker is set, accountButton() gets an empty code and changes
// nothing.
FrmQxrTopluIslem::AccountPicker &tpPicker()
{
    static FrmQxrTopluIslem::AccountPicker picker;
    return picker;
}

// The pairs alternate between placeholder and value, for instance "{n}", "3", "{satir}", a line
// break.
QString tpMsg(const char *key, const QStringList &pairs = {})
{
    return MdlQuxorGenel::APP_message(QString::fromLatin1(key), pairs);
}

// The defaults give a plain message with an OK button and no timeout. With markup set, the caller
// must escape inserted text itself, as the overwrite warning does with the year.
int tpTell(const QString &text, const QString &title, int buttons = qx::MsgOk, int icon = qx::IconInformation,
           int timeout = 0, int defaultButton = 0, bool markup = false)
{
    qx::MessageRequest r;
    r.text = text;
    r.title = title;
    r.buttons = buttons;
    r.icon = icon;
    r.timeoutSeconds = timeout;
    r.defaultButton = defaultButton;
    r.isMarkup = markup;
    r.source = QStringLiteral("FrmQxrTopluIslem");
    return qx::showMessage(r);
}

// A refused or failed edit is told; true when it was done.
bool tpOutcome(const TopluIslem::Duzeltme &d, const QString &caption)
{
    // A missing permission returns false without a message from here; an empty selection and a
    // failure are told. Callers stop on false, so a refused edit does not send the wizard back to
    // its first step.
    switch (d.sonuc) {
    case TopluIslem::Sonuc::Yetkisiz:
        return false;
    case TopluIslem::Sonuc::Bos:
        tpTell(tpMsg("topluIslemSecimYok"), caption, qx::MsgOk, qx::IconExclamation, 2);
        return false;
    case TopluIslem::Sonuc::Hata:
        tpTell(tpMsg("topluIslemHata", {QStringLiteral("{hata}"), QStringLiteral("\r\n") + d.hata}), caption, qx::MsgOk,
               qx::IconCritical);
        return false;
    case TopluIslem::Sonuc::Tamam:
        break;
    }
    return true;
}

// Indexed by mode_. The word becomes the last part of the companion's key, so mode 1 gives
// "\Servis\AckDuz" after the module name.
const char *const tpModeWord[] = {"YeniYil", "AckDuz", "EvrDuz"};

// The filter card's check columns of the voucher types, with their types.
const struct {
    const char *key;
    int type;
} tpTypes[] = {{"Açılış Fişi", 1}, {"Mahsup Fişi", 4}, {"Tahsil Fişi", 2}, {"Tediye Fişi", 3}, {"Kapanış Fişi", 5}};

// A column of a bound grid over the field of the same name.
GridColumn *tpBound(GridControl *g, const QString &field, const QString &caption, int width, bool visible = true)
{
    // An existing column of that name is taken again, so a repeated call changes it and adds no
    // second one.
    GridColumn *c = g->columns().item(field);
    if (!c)
        c = g->columns().add(field);
    c->setCaption(caption);
    c->setDataField(field);
    c->setWidth(width);
    c->setVisible(visible);
    return c;
}

// Decides which entries of the filter card are visible. Kinds 2 and 5 share a code, and any other
// kind besides 3 gets an empty one, which hides the whole card.
QString tpModuleCode(int kind)
{
    return kind == 3 ? QStringLiteral("MUH") : kind == 2 ? QStringLiteral("ISL") : kind == 5 ? QStringLiteral("ISL")
                                                                                             : QString();
}

}  // namespace

void FrmQxrTopluIslem::setWriteCheck(TopluIslem::YazmaYetkisi check) { tpWriteCheck() = std::move(check); }
void FrmQxrTopluIslem::setAccountPicker(AccountPicker picker) { tpPicker() = std::move(picker); }

FrmQxrTopluIslem::FrmQxrTopluIslem(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmQxrTopluIslem"));
    setModal(true);
    resize(640, 500);
    chrome_ = new CtlForm(this);
    chrome_->setObjectName(QStringLiteral("CtlForm1"));
    chrome_->ReadProperties({{QStringLiteral("Sizable"), true}, {QStringLiteral("ButtonMin"), false}});
    content_ = new QWidget(this);
    pages_ = new QStackedWidget(content_);
    lblSon_ = new QLabel;
    lblSon_->setObjectName(QStringLiteral("LblSon"));
    lblSon_->setTextFormat(Qt::RichText);
    lblSon_->setAlignment(Qt::AlignCenter);
    lblSon_->setWordWrap(true);
    auto *last = new QWidget;
    last->setObjectName(QStringLiteral("pageLblSon"));
    lblSon_->setParent(last);
    pbar_ = new QProgressBar(last);
    pbar_->setObjectName(QStringLiteral("PBar1"));
    pbar_->setTextVisible(true);
    pbar_->setVisible(false);
    // The closing page is added first and alone; addGrid() later inserts the grids in front of it.
    pages_->addWidget(last);
    Bar bar;
    bar.buttonWidth = 1200;
    bar.stepsCaption = false;
    makeWizard(content_, this, bar);
    popup_ = new CtlPopUp(this);
    popup_->setObjectName(QStringLiteral("CtlPopUp1"));
    popup_->setMaxWidth(480);
    popup_->setMaxHeight(540);
    popup_->setShowDelay(5000);
    popup_->setAnimation(2);
    popup_->setAnimateDelay(500);
    popup_->setTransparency(200);
    popup_->setBorderWidth(0);
    popup_->setAllowMove(false);
    // All wrappers are created whatever the mode, but grids_ is filled only for the pages the mode
    // has. That is why grids_ entries are tested for null where the mode is not certain.
    for (auto *&g : gx_)
        g = new clsGridEX(this);
    connect(chrome_, &CtlForm::CloseClick, this, &FrmQxrTopluIslem::reject);
    connect(chrome_, &CtlForm::Resize, this, &FrmQxrTopluIslem::prResize);
    connect(chrome_, &CtlForm::MenuClick, this, [this](const QString &key, int) { menuClick(key); });
    // Worked out each time the menu is about to open, since step and row count change in between.
    // menuClick() tests the same conditions again.
    connect(chrome_, &CtlForm::BeforeMenuShow, this, [this] {
        if (mode_ == 1 && chrome_->menu())
            chrome_->menu()->setEnabled(chrome_->menu()->IndexForKey(QStringLiteral("AckDuz_Güncelle")),
                                        wiz_->Step() == 3 && grids_[3] && grids_[3]->rowCount() > 0);
    });
}

FrmQxrTopluIslem::~FrmQxrTopluIslem()
{
    // The order matters: the grids let go of their record sets first, then the links go, then the
    // work database is closed, and only then is its file removed. A record set still open would
    // outlive the connection it reads from.
    for (GridControl *g : grids_)
        if (g)
            g->setRecordSet(nullptr);
    partyLink_.reset();
    typeLink_.reset();
    workLink_.reset();
    if (work_) {
        work_->close();
        work_.reset();
        // A work copy left behind is made again at the next run.
        (void)qx::DbConnection::remove(workPath_, mdlDBVersion::engine());
    }
}

qx::DbConnectionPtr FrmQxrTopluIslem::CNTemp()
{
    // The work database is made at the first request and kept for the life of the window. If none
    // could be made, work_ stays null and the next call tries again. workPath_ is needed by the
    // destructor to remove the file.
    if (!work_) {
        workPath_.clear();
        work_ = mdlDatabaseAdo::DBTempCreate(workPath_);
    }
    return work_;
}

void FrmQxrTopluIslem::ac(QWidget *parent, int mode, QObject *mainWindow, const QString &extra)
{
    FrmQxrTopluIslem w(parent);
    w.setTopluIslem(mode);
    w.setParentWindow(mainWindow);
    w.setExtraProp(extra);
    w.exec();
}

int FrmQxrTopluIslem::exec()
{
    // The grids and steps must be there before the modal run begins; the call from showEvent()
    // then finds loaded_ set.
    load();
    setResult(QDialog::Rejected);
    modal_.run(this);
    return result();
}

void FrmQxrTopluIslem::done(int r)
{
    popup_->hidden();
    // The preview of mode 2 is the grid the user can edit. An open editor and a half-changed row
    // are settled here, and the layout is saved while the grid still exists; load() reads it back
    // under the same key.
    if (mode_ == 2 && grids_[5]) {
        // The window goes: what the grid refuses (and named) goes with it.
        if (grids_[5]->cellEditor() && !grids_[5]->endCellEdit(true))
            (void)grids_[5]->endCellEdit(false);  // a cancel is never refused
        // A row that cannot be committed is given up, so that a refused value does not keep the
        // window open.
        if (!grids_[5]->commitCurrentRow())
            grids_[5]->cancelRowEdit();
        gx_[5]->lytSave();
    }
    QDialog::done(r);
    modal_.end();
}

void FrmQxrTopluIslem::reject()
{
    // Closing in the middle of a run would take away the grids it reads. The request is noted, and
    // the year run asks for it through its callback.
    if (running_) {
        cancelRequested_ = true;
        return;
    }
    done(QDialog::Rejected);
}

void FrmQxrTopluIslem::showEvent(QShowEvent *e)
{
    load();
    QDialog::showEvent(e);
    if (grids_[0] && pages_->currentIndex() == 1)
        grids_[0]->setFocus();
}

void FrmQxrTopluIslem::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    prResize();
}

void FrmQxrTopluIslem::load()
{
    if (loaded_)
        return;
    // Set before the building starts, so a nested show or exec does not add the pages twice.
    loaded_ = true;
    QX_TRACE("FrmQxrTopluIslem", "Form_Load");
    companion_ = new clsQuxorForm(this);
    const QString key = mdldftrbynconst::gf_str_moduleName() + QStringLiteral("\\Servis\\")
                      + QString::fromLatin1(tpModeWord[qBound(0, mode_, 2)]);
    // The first half creates the grids and the step count; the second half, after the companion is
    // set up, gives the grids their columns and data. The second half uses grids_ entries without
    // testing them and so depends on the first.
    if (mode_ == 0)
        YeniYil_FormLoad();
    else if (mode_ == 1)
        AckDuz_FormLoad();
    else
        EvrDuz_FormLoad();
    if (mode_ == 1) {
        // The menu text must be in place before InitMenu() is called below. The other two modes
        // switch the menu button off.
        chrome_->setMenuText(QStringLiteral("Açıklama Kaydı (Yeni),AckDuz_Yeni,Ctrl+Y,0,0,0,-1,-1,0,0,"
                                            "Açıklama Kaydı (Güncelle),AckDuz_Güncelle,,0,0,0,-1,-1,0,0,"));
    } else {
        chrome_->ReadProperties({{QStringLiteral("ButtonMenu"), false}});
    }
    companion_->init(chrome_, key);
    chrome_->InitMenu();
    if (mode_ == 0)
        YeniYil_QuxorFormLoad();
    else if (mode_ == 1)
        AckDuz_QuxorFormLoad();
    else
        EvrDuz_QuxorFormLoad();
    setWindowTitle(chrome_->caption());
    // From here on the order runs from the steps to the page shown, then the closing page and the
    // Next rule, and the sizes last.
    wiz_->refresh();
    showPage(0);
    prLastPageReset();
    prResize();
    chrome_->refresh();
}

// --- pages ----------------------------------------------------------------------------------

GridControl *FrmQxrTopluIslem::addGrid(int p, const QString &name)
{
    // The number is both the place in the stack and the index in grids_. Called with 0, 1, 2 and
    // so on, it pushes the closing page back: after four grids that page has index 4.
    auto *g = new GridControl;
    g->setObjectName(name);
    pages_->insertWidget(p, g);
    grids_[p] = g;
    return g;
}

void FrmQxrTopluIslem::showPage(int p)
{
    // The last page follows the grids of the mode.
    const int last = wiz_->StepCount();
    // With a step count of 4, steps 0 to 3 show their grids and step 4 shows the closing page. A
    // step whose grid was not made changes nothing.
    QWidget *w = p >= last ? lblSon_->parentWidget() : grids_[p];
    if (!w)
        return;
    pages_->setCurrentWidget(w);
    // Focus is given only in a visible window; the closing page has no grid to receive it.
    if (isVisible() && p < last)
        w->setFocus();
}

void FrmQxrTopluIslem::prResize()
{
    // In a frame of 640 by 460 with a wizard bar 30 high, the pages get 634 by 421 from y 3 to 424
    // and the bar begins at y 427, which leaves a gap of 3 between them and below. A frame that is
    // too small gives a size of 0 and not a negative one.
    const int fw = chrome_->FrameWidth(), fh = chrome_->FrameHeight();
    content_->setGeometry(chrome_->FrameLeft(), chrome_->FrameTop(), fw, fh);
    const int wh = wiz_->sizeHint().height();
    pages_->setGeometry(tpGap, tpGap, qMax(0, fw - 2 * tpGap), qMax(0, fh - 3 * tpGap - wh));
    wiz_->setGeometry(tpGap, fh - wh - tpGap, qMax(0, fw - 2 * tpGap), wh);
    if (QWidget *last = lblSon_->parentWidget()) {
        // The text is 60 high and ends 20 below the middle; the progress bar begins 30 below it.
        // At a width of 600 the bar starts at 100 and is 400 wide.
        const int w = last->width(), h = last->height();
        lblSon_->setGeometry(0, h / 2 - 40, w, 60);
        pbar_->setGeometry(w / 6, h / 2 + 30, w * 2 / 3, 22);
    }
}

void FrmQxrTopluIslem::prLastPageReset()
{
    lblSon_->setText(MarkupRenderer::toRichText(tpMsg("topluIslemSon")));
    // Both flags are cleared so that the next run does not begin as already cancelled.
    cancelRequested_ = false;
    running_ = false;
    // Finish only on the last page: a run never starts from a page whose
    // choices were not read yet.
    wiz_->setISButtonEnabled(true);
    wiz_->refresh();
    // finish() switched the buttons off, so the rule for Next is worked out again after the wizard
    // has been refreshed.
    nextRule(wiz_->Step());
    QApplication::processEvents();
}

void FrmQxrTopluIslem::SETBarCaption() { chrome_->setSBarCaption(wiz_->StepDataAll(QStringLiteral(" "))); }

void FrmQxrTopluIslem::ps_xxx_setMarkup(int step)
{
    static const char *const nums[] = {"1: ( Tarih Aralığı Belirleme )", "2: ( Veri Kaynağı Belirleme )",
                                       "3: ( Açıklama Kaynağı Belirleme )", "4: ( Hedef Açıklama Belirleme )"};
    static const char *const infos[] = {
        "Düzenlenmesini istediğiniz açıklamalar tarihlerine göre süzülerek düzeltilecektir. Bu adımda bu tarihler "
        "girilmelidir.",
        "Düzenlenmesini istediğiniz açıklamaların kaynağını belirtmelisiniz.",
        "Düzenlenmesini istediğiniz açıklamalar işaretlenmelidir.Tüm işaretli açıklamalar birleştirilecektir.",
        "Yer(ler)ine konmasını istediğiniz açıklama seçilmelidir."};
    // Texts exist for steps 0 to 3. The last two steps of mode 2 and the closing page have none,
    // and for them the popup is hidden.
    const bool known = step >= 0 && step < 4;
    const QString text = tpMsg("topluIslemMarkup")
                             .replace(QStringLiteral("{Step_Num}"), known ? QString::fromUtf8(nums[step]) : QString())
                             .replace(QStringLiteral("{Step_Info}"), known ? QString::fromUtf8(infos[step]) : QString())
                             .replace(QStringLiteral("{Step_Value}"), QString());
    if (known && isVisible())
        popup_->show(text);
    else
        popup_->hidden();
}

// --- dispatch -----------------------------------------------------------------------------

bool FrmQxrTopluIslem::wizardNext()
{
    // Called while wiz_->Step() is still the page being left: each StepNext tests that number and
    // prepares the page that follows.
    if (mode_ == 0)
        YeniYil_StepNext();
    else if (mode_ == 1)
        AckDuz_StepNext();
    else
        EvrDuz_StepNext();
    SETBarCaption();
    return false;
}

// Returning true refuses the change of page and false lets it happen. Mode 0 has nothing to
// refuse.
bool FrmQxrTopluIslem::wizardStepChange(int step, int prev)
{
    if (mode_ == 0) {
        YeniYil_StepChange(step, prev);
        return false;
    }
    return mode_ == 1 ? AckDuz_StepChange(step, prev) : EvrDuz_StepChange(step, prev);
}

void FrmQxrTopluIslem::wizardBefore(int step)
{
    if (mode_ != 0)
        nextRule(step);
}

void FrmQxrTopluIslem::wizardAfter(int step)
{
    nextRule(step);
    if (mode_ != 0)
        ps_xxx_setMarkup(step);
}

void FrmQxrTopluIslem::nextRule(int step)
{
    if (mode_ == 0)
        YeniYil_WizButtonNext_Enabled(step);
    else if (mode_ == 1)
        AckDuz_WizButtonNext_Enabled(step);
    else
        EvrDuz_WizButtonNext_Enabled(step);
}

void FrmQxrTopluIslem::finish()
{
    // processEvents() below can deliver another Finish click while a run is going on; this test
    // drops it.
    if (running_)
        return;
    wiz_->setButtonFinish_Enabled(false);
    wiz_->setButtonNext_Enabled(false);
    wiz_->setButtonPrevious_Enabled(false);
    lblSon_->setText(MarkupRenderer::toRichText(tpMsg("topluIslemBekleyin")));
    // Lets the waiting text and the disabled buttons be painted before the run takes over the
    // thread.
    QApplication::processEvents();
    running_ = true;
    if (mode_ == 0)
        YeniYil_FinishProcess();
    else if (mode_ == 1)
        AckDuz_FinishProcess();
    else
        EvrDuz_FinishProcess();
    // A year run closes the window through done(), and then there is no page to reset. In the
    // other cases the window stays open and is made ready for another run.
    if (isVisible())
        prLastPageReset();
    // Also covers the path where the window was closed and the reset was skipped.
    running_ = false;
}

void FrmQxrTopluIslem::cancelProcess()
{
    if (running_) {
        cancelRequested_ = true;
        return;
    }
    done(QDialog::Rejected);
}

// Takes over an edit still pending in the grid and then looks for the first ticked row. Rows count
// from 1, and a list without rows gives false, which keeps Next disabled.
bool FrmQxrTopluIslem::anyTicked(clsGridEX *gx, const QString &key) const
{
    (void)gx->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    for (int r = 1; r <= gx->ubItemCount(); ++r)
        if (mdlMainLibrary::gf_bln_toBoolean(gx->ubValues(key, r)))
            return true;
    return false;
}

// A card is a grid with a single row, so its values are read from row 1. A null cell gives an
// empty string.
QString FrmQxrTopluIslem::cardText(clsGridEX *gx, const QString &key) const
{
    const QVariant v = gx->valueRC(1, key);
    return v.isNull() ? QString() : v.toString();
}

bool FrmQxrTopluIslem::cardFlag(clsGridEX *gx, const QString &key) const
{
    return mdlMainLibrary::gf_bln_toBoolean(gx->valueRC(1, key));
}

void FrmQxrTopluIslem::checkAll(clsGridEX *gx, GridColumn *col, const QString &key)
{
    // A click on the header of another column is ignored.
    if (!col || col->key() != key)
        return;
    // The header icon is the memory of the switch: 1 means the next click ticks the list, 2 that
    // it clears it. From icon 1 a click writes -1 into the rows and sets 2; the next one writes 0
    // and sets 1 again.
    const bool tick = col->headerIcon() == 1;
    col->setHeaderIcon(tick ? 2 : 1);
    (void)gx->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    for (int r = 1; r <= gx->ubItemCount(); ++r)
        gx->setUbValues(key, r, tick ? -1 : 0);
    (void)gx->rebindEX();  // unbound rows of its own: a failure was named by the grid
}

// --- mode 0: new working year -----------------------------------------------------------

void FrmQxrTopluIslem::YeniYil_FormLoad()
{
    QX_TRACE("FrmQxrTopluIslem", "YeniYil_FormLoad");
    GridControl *g1 = addGrid(0, QStringLiteral("GridYeniYil1"));
    GridControl *g2 = addGrid(1, QStringLiteral("GridYeniYil2"));
    gx_[0]->init(g1, nullptr, this);
    gx_[1]->init(g2, nullptr, this);
    gx_[1]->setIsCellDisable(false);
    // Must equal the number of grids added above, as showPage() takes this step for the closing
    // page.
    wiz_->setStepCount(2);
    // Warns at the moment overwriting is switched on. Switching it off, or changing the other
    // field, says nothing.
    connect(gx_[0], &clsGridEX::changeCheck, this, [this](QString *key, bool *value) {
        if (*key != QStringLiteral("Üzerine Yazılsın") || !*value)
            return;
        const QString year = cardText(gx_[0], QStringLiteral("Yeni Çalışma Yılı"));
        // The message is shown as markup, so the year is escaped before it goes in.
        tpTell(tpMsg("topluYeniYilUzerineYaz").replace(QStringLiteral("[YEAR]"), MarkupRenderer::escape(year)),
               chrome_->caption(), qx::MsgOk, qx::IconExclamation, 3, 0, true);
    });
    connect(gx_[1], &clsGridEX::changeCheck, this, [this](QString *, bool *) {
        (void)gx_[1]->update();  // a refused row was named by the grid
        // The tick has to be written to the row before the rule counts the ticked rows, hence the
        // update first.
        YeniYil_WizButtonNext_Enabled(1);
    });
    connect(gx_[1], &clsGridEX::columnHeaderClick, this, &FrmQxrTopluIslem::YeniYil_ColumnHeaderClick);
}

void FrmQxrTopluIslem::YeniYil_QuxorFormLoad()
{
    QX_TRACE("FrmQxrTopluIslem", "YeniYil_QuxorFormLoad");
    chrome_->setCaption(QStringLiteral("Toplu Yeni Çalışma Yılı İşlemleri"));
    const int year = mdlQuxorDB::puYil_int();
    GridControl *g1 = grids_[0];
    GridColumn *y = g1->columns().add(QStringLiteral("Yeni Çalışma Yılı"));
    y->setCaption(QStringLiteral("Yeni Çalışma Yılı"));
    y->setEditType(GridCodes::EditDropDown);
    y->setHasValueList(true);
    // Offers ten years around the working year: for 2020 these are 2015 to 2024. The value set
    // below, 2021 in that case, is among them.
    for (int v = year - 5; v <= year + 4; ++v)
        y->valueList().add(v, QString::number(v));
    GridColumn *o = g1->columns().add(QStringLiteral("Üzerine Yazılsın"));
    o->setCaption(QStringLiteral("Üzerine Yazılsın"));
    o->setEditType(GridCodes::EditCheckBox);
    o->setColumnType(GridCodes::ColCheckBox);
    g1->setDataMode(99);
    g1->setView(1);
    new GridCardFitter(g1);
    gx_[0]->setUbIsData(true);
    gx_[0]->ubErase();
    gx_[0]->ubRowAdd({year + 1, 0});
    gx_[0]->setItemCount(1);
    (void)gx_[0]->rebindEX();  // unbound rows of its own: a failure was named by the grid
    gx_[0]->setRow(1);

    GridControl *g2 = grids_[1];
    GridColumn *c = g2->columns().add(QStringLiteral("Check"));
    c->setCaption(QString());
    c->setEditType(GridCodes::EditCheckBox);
    c->setColumnType(GridCodes::ColCheckBox);
    c->setHeaderIcon(1);
    c->setWidth(400);
    GridColumn *n = g2->columns().add(QStringLiteral("Liste Adı"));
    n->setCaption(QStringLiteral("Liste Adı"));
    gx_[1]->setColSelectable(n->key(), false);
    n->setWidth(5000);
    // The hidden column carries the path of each row through to YeniYil_FinishProcess(), which
    // reads it back from there.
    GridColumn *p = g2->columns().add(QStringLiteral("Path"));
    p->setVisible(false);
    g2->setDataMode(99);
    gx_[1]->setUbIsData(true);
    (void)gx_[1]->rebindEX();  // unbound rows of its own: a failure was named by the grid
}

void FrmQxrTopluIslem::YeniYil_StepNext()
{
    if (wiz_->Step() != 0)
        return;
    if (!gx_[0]->rebindBefore())
        return;  // the refused row was named and stays: the step does not go on
    // The chosen year is kept as the data of step 1. The list and the final run both read it from
    // there and not from the card.
    wiz_->setStepData(1, cardText(gx_[0], QStringLiteral("Yeni Çalışma Yılı")));
    YeniYil_Grid2Read();
}

void FrmQxrTopluIslem::YeniYil_Grid2Read()
{
    QX_TRACE("FrmQxrTopluIslem", "YeniYil_Grid2Read");
    // A text that is not a number gives the year 0.
    const int year = wiz_->StepData(1).toInt();
    gx_[1]->ubErase();
    // Rows start unticked, so Next stays off until the user has chosen something.
    for (const TopluIslem::YeniYilSatir &r : TopluIslem::yeniYilListesi(mdlQuxorDB::moduleKind(), year))
        gx_[1]->ubRowAdd({0, r.listeAdi, r.path});
    gx_[1]->setItemCount(gx_[1]->ubItemCount());
    (void)gx_[1]->rebindEX();  // unbound rows of its own: a failure was named by the grid
    if (gx_[1]->ubItemCount() > 0)
        gx_[1]->setRow(1);
}

void FrmQxrTopluIslem::YeniYil_StepChange(int step, int) { showPage(step); }

void FrmQxrTopluIslem::YeniYil_WizButtonNext_Enabled(int step)
{
    // Only the list page has a condition; on the year page the button is left as it is.
    if (step == 1)
        wiz_->setButtonNext_Enabled(anyTicked(gx_[1], QStringLiteral("Check")));
}

void FrmQxrTopluIslem::YeniYil_ColumnHeaderClick(GridColumn *col)
{
    checkAll(gx_[1], col, QStringLiteral("Check"));
    YeniYil_WizButtonNext_Enabled(1);
}

void FrmQxrTopluIslem::YeniYil_FinishProcess()
{
    QX_TRACE("FrmQxrTopluIslem", "YeniYil_FinishProcess");
    // Pending edits of both grids are taken over before anything is read. A refused row ends the
    // run here, and finish() then makes the page usable again.
    if (!gx_[0]->rebindBefore())
        return;  // the refused row was named and stays: nothing runs
    if (!gx_[1]->rebindBefore())
        return;  // the refused row was named and stays: nothing runs
    const int year = wiz_->StepData(1).toInt();
    const bool overwrite = cardFlag(gx_[0], QStringLiteral("Üzerine Yazılsın"));
    QList<TopluIslem::YeniYilSatir> rows;
    // All rows go to the run, ticked or not, each with its check flag. The maximum of the progress
    // bar is therefore the whole list and not the number of ticks.
    for (int r = 1; r <= gx_[1]->ubItemCount(); ++r)
        rows.append({gx_[1]->ubValues(QStringLiteral("Liste Adı"), r).toString(),
                     gx_[1]->ubValues(QStringLiteral("Path"), r).toString(),
                     mdlMainLibrary::gf_bln_toBoolean(gx_[1]->ubValues(QStringLiteral("Check"), r))});
    pbar_->setValue(0);
    pbar_->setMaximum(int(rows.size()));
    pbar_->setVisible(true);
    ClsMssgHstry history;
    // Messages that arise during the run are gathered in history through the sink and shown
    // together at the end.
    MdlQuxorGenel::MssgHstrySink sink(history);
    // The first callback moves the progress and lets events in, which is how a click on cancel can
    // arrive during the run. The second hands that wish back to the run.
    const TopluIslem::YeniYilCalisma run = TopluIslem::yeniYilCalistir(
        mdlQuxorDB::puModulDir_str(mdlQuxorDB::moduleKind()), rows, year, overwrite, Parent, &sink,
        [this](int i, const TopluIslem::YeniYilSatir &row) {
            pbar_->setValue(i);
            // The name on the bar changes for ticked rows only, though the bar moves for the
            // others as well.
            if (row.check)
                pbar_->setFormat(row.listeAdi);
            QApplication::processEvents();
        },
        [this] { return cancelRequested_; });
    // A cancelled run closes without a closing message. Otherwise an empty list of processed items
    // is told as a missing selection, and gathered messages follow under a title that depends on
    // overwriting.
    if (!run.iptal) {
        pbar_->setVisible(false);
        if (run.islenen.isEmpty()) {
            tpTell(tpMsg("topluIslemSecimYok"), chrome_->caption(), qx::MsgOk, qx::IconExclamation, 2);
        } else {
            tpTell(QStringLiteral("Toplu ") + chrome_->caption() + QStringLiteral(" tamamlandı."), chrome_->caption(),
                   qx::MsgOk, qx::IconNone, 2);
            if (history.mssgCount() > 0) {
                history.setMssgTitle(tpMsg(overwrite ? "topluYeniYilUzerineYazilanlar" : "topluYeniYilIslemYapilmayanlar"));
                tpTell(history.markupPage(), chrome_->caption(), qx::MsgOk, qx::IconNone, 0, 0, true);
            }
        }
    }
    running_ = false;
    // Closes the window inside finish(), which then finds it hidden and leaves out the reset.
    done(QDialog::Accepted);
}

// --- modes 1 and 2: the shared pages ----------------------------------------------------

void FrmQxrTopluIslem::dateCard(int p)
{
    GridControl *g = grids_[p];
    for (const char *k : {"İlk Tarih", "Son Tarih"}) {
        GridColumn *c = g->columns().add(QString::fromUtf8(k));
        c->setCaption(QString::fromUtf8(k));
        c->setEditType(GridCodes::EditCalendar);
        c->setSortType(GridCodes::SortDate);
    }
    g->setDataMode(99);
    g->setView(1);
    new GridCardFitter(g);
    gx_[p]->setUbIsData(true);
    gx_[p]->setDateYearChecked(true);
    const int year = mdlQuxorDB::puYil_int();
    // The first and the last day of the working year go through gdtTrhONAR_MinMax() with the
    // connection of the data, and its results become the proposed range.
    const QDate first = MdlQuxorGenel::gdtTrhONAR_MinMax(QDate(year, 1, 1), true, ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)));
    const QDate last = MdlQuxorGenel::gdtTrhONAR_MinMax(QDate(year, 12, 31), true, ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)));
    gx_[p]->ubErase();
    gx_[p]->ubRowAdd({first, last});
    gx_[p]->setItemCount(1);
    (void)gx_[p]->rebindEX();  // unbound rows of its own: a failure was named by the grid
    gx_[p]->setRow(1);
}

void FrmQxrTopluIslem::filterCard(int p)
{
    GridControl *g = grids_[p];
    const QString code = tpModuleCode(mdlQuxorDB::moduleKind());
    struct Col {
        const char *key, *caption, *shownIn;
        int kind;  // 0 check, 1 text, 2 heading, 3 text with a button
    };
    // The third text lists the module codes an entry is meant for. An entry is shown if that text
    // contains the code of the running module, so "MUH-ISL-SMD" serves several modules with one
    // line.
    const Col cols[] = {{"Gider", "Gider", "ISL-SMD", 0},          {"Gelir", "Gelir", "ISL-SMD", 0},
                        {"Hesap Kodu", "Hesap Kodu", "MUH", 3},    {"Borç", "Borç", "MUH", 0},
                        {"Alacak", "Alacak", "MUH", 0},            {"Sep1", "Fiş Tipleri", "MUH", 2},
                        {"Açılış Fişi", "Açılış Fişi", "MUH", 0},  {"Mahsup Fişi", "Mahsup Fişi", "MUH", 0},
                        {"Tahsil Fişi", "Tahsil Fişi", "MUH", 0},  {"Tediye Fişi", "Tediye Fişi", "MUH", 0},
                        {"Kapanış Fişi", "Kapanış Fişi", "MUH", 0}, {"Sep2", "Özel Kodlar", "MUH-ISL-SMD", 2},
                        {"Özel Kod 1", "Özel Kod 1", "MUH-ISL-SMD", 1}, {"Özel Kod 2", "Özel Kod 2", "MUH-ISL-SMD", 1},
                        {"Özel Kod 3", "Özel Kod 3", "MUH-ISL-SMD", 1}};
    // One value is appended for each column, with null for headings and free texts, because the
    // row is given to the grid by position.
    QVariantList values;
    for (const Col &c : cols) {
        GridColumn *col = g->columns().add(QString::fromUtf8(c.key));
        col->setCaption(QString::fromUtf8(c.caption));
        col->setDataField(QString::fromLatin1(c.shownIn));
        // Entries of other modules are hidden and not left out, so suzgec() can ask for every key
        // in any module.
        const bool shown = !code.isEmpty() && QString::fromLatin1(c.shownIn).contains(code);
        col->setVisible(shown);
        if (c.kind == 0) {
            col->setEditType(GridCodes::EditCheckBox);
            col->setColumnType(GridCodes::ColCheckBox);
            // Visible checks begin ticked and hidden ones at 0. With code MUH, "Borç" starts as -1
            // and "Gider" as 0, so an unfiltered reading is the starting point.
            values << (shown ? -1 : 0);
        } else if (c.kind == 2) {
            col->setTag(QStringLiteral("000001"));
            col->setSelectable(false);
            values << QVariant();
        } else {
            col->setMaxLength(c.kind == 1 ? 25 : 255);
            if (c.kind == 3) {
                col->setButtonStyle(1);
                // The account code can be given by the opener through the extra text; it fills the
                // field only where that field is visible.
                values << (shown ? QVariant(extraProp_) : QVariant());
            } else {
                values << QVariant();
            }
        }
    }
    g->setDataMode(99);
    g->setView(1);
    new GridCardFitter(g);
    gx_[p]->setUbIsData(true);
    gx_[p]->ubErase();
    gx_[p]->ubRowAdd(values);
    gx_[p]->setItemCount(1);
    (void)gx_[p]->rebindEX();  // unbound rows of its own: a failure was named by the grid
    gx_[p]->setRow(1);
    // Every change of a check may leave no side or no type selected, so the rule for Next is asked
    // again after the row is updated.
    connect(gx_[p], &clsGridEX::changeCheck, this, [this, p](QString *, bool *) {
        (void)gx_[p]->update();  // a refused row was named by the grid
        nextRule(1);
    });
    connect(gx_[p], &clsGridEX::colButtonClick, this, &FrmQxrTopluIslem::accountButton);
}

void FrmQxrTopluIslem::descriptionList(int p)
{
    GridControl *g = grids_[p];
    GridColumn *c = g->columns().add(QStringLiteral("Check"));
    c->setCaption(QString());
    c->setEditType(GridCodes::EditCheckBox);
    c->setColumnType(GridCodes::ColCheckBox);
    c->setWidth(400);
    // Ticking the whole list from the header is offered in mode 2 only; its signal is connected at
    // the end of this method.
    if (mode_ == 2)
        c->setHeaderIcon(1);
    GridColumn *a = g->columns().add(QStringLiteral("Açıklama"));
    a->setCaption(QStringLiteral("Açıklama"));
    gx_[p]->setColSelectable(a->key(), false);
    a->setWidth(6000);
    g->setDataMode(99);
    gx_[p]->setUbIsData(true);
    (void)gx_[p]->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // Shared by the click on the check and the double click on the row. The update must come
    // before the rule, which reads the ticks.
    const auto toggled = [this, p] {
        (void)gx_[p]->update();  // a refused row was named by the grid
        nextRule(2);
    };
    connect(gx_[p], &clsGridEX::changeCheck, this, [toggled](QString *, bool *) { toggled(); });
    connect(gx_[p], &clsGridEX::dblClickCell, this, [this, p, toggled] {
        const int r = gx_[p]->row();
        // A double click outside the data rows is ignored.
        if (r < 1 || r > gx_[p]->ubItemCount())
            return;
        const bool on = mdlMainLibrary::gf_bln_toBoolean(gx_[p]->ubValues(QStringLiteral("Check"), r));
        // The double click turns the tick over: 0 becomes -1, and any ticked value becomes 0. The
        // grid is then filled again, so the row is selected anew below.
        gx_[p]->setUbValues(QStringLiteral("Check"), r, on ? 0 : -1);
        (void)gx_[p]->rebindEX(nullptr, QString(), true);  // unbound rows of its own: a failure was named by the grid
        gx_[p]->setRow(r);
        toggled();
    });
    if (mode_ == 2)
        connect(gx_[p], &clsGridEX::columnHeaderClick, this, &FrmQxrTopluIslem::EvrDuz_ColumnHeaderClick);
}

// Builds the filter from the two cards. Checks of other modules are hidden with 0 and come out as
// false.
TopluIslem::Suzgec FrmQxrTopluIslem::suzgec() const
{
    TopluIslem::Suzgec s;
    (void)gx_[0]->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    (void)gx_[1]->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    // The cell can hold a real date or a day number, so both are brought to a date first and then
    // to the whole day number the filter uses.
    const auto day = [this](const QString &key) {
        const QVariant v = gx_[0]->valueRC(1, key);
        const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : qx::dateOfDayNumber(v.toDouble());
        return int(qx::dayNumber(d));
    };
    s.ilkTarih = day(QStringLiteral("İlk Tarih"));
    s.sonTarih = day(QStringLiteral("Son Tarih"));
    clsGridEX *f = gx_[1];
    // Blanks around the account code are dropped; the three special codes below are taken as
    // typed.
    s.hesapKodu = cardText(f, QStringLiteral("Hesap Kodu")).trimmed();
    s.borc = cardFlag(f, QStringLiteral("Borç"));
    s.alacak = cardFlag(f, QStringLiteral("Alacak"));
    s.acilis = cardFlag(f, QStringLiteral("Açılış Fişi"));
    s.mahsup = cardFlag(f, QStringLiteral("Mahsup Fişi"));
    s.tahsil = cardFlag(f, QStringLiteral("Tahsil Fişi"));
    s.tediye = cardFlag(f, QStringLiteral("Tediye Fişi"));
    s.kapanis = cardFlag(f, QStringLiteral("Kapanış Fişi"));
    s.gider = cardFlag(f, QStringLiteral("Gider"));
    s.gelir = cardFlag(f, QStringLiteral("Gelir"));
    // The columns are numbered from 1 and the array from 0: index 0 reads "Özel Kod 1".
    for (int i = 0; i < 3; ++i)
        s.ozelKod[i] = cardText(f, QStringLiteral("Özel Kod %1").arg(i + 1));
    return s;
}

// Asked when the user goes from the dates to the filter. On false the step change is refused, with
// a message that closes after two seconds.
bool FrmQxrTopluIslem::datesInPeriod()
{
    (void)gx_[0]->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    const auto date = [this](const QString &key) {
        const QVariant v = gx_[0]->valueRC(1, key);
        return v.typeId() == QMetaType::QDate ? v.toDate() : qx::dateOfDayNumber(v.toDouble());
    };
    if (TopluIslem::tarihlerDonemde(date(QStringLiteral("İlk Tarih")), date(QStringLiteral("Son Tarih")), mdlQuxorDB::puCn_ado(1)))
        return true;
    tpTell(tpMsg("topluIslemTarihCakisma"), chrome_->caption(), qx::MsgOk, qx::IconExclamation, 2);
    return false;
}

void FrmQxrTopluIslem::accountButton(int colIndex)
{
    GridColumn *c = grids_[1]->columns().item(colIndex);
    // The button works for the account code in module kind 3 alone.
    if (!c || c->key() != QStringLiteral("Hesap Kodu") || mdlQuxorDB::moduleKind() != 3)
        return;
    const QString old = cardText(gx_[1], c->key());
    const QString code = tpPicker() ? tpPicker()(old, this) : QString();
    // An empty answer means nothing was picked, and the field stays as it was.
    if (code.isEmpty())
        return;
    // Picked codes are joined with a plus sign: "100" and "120" give "100+120", and so does "100+"
    // with "120", since no second plus is added. An empty field takes the code alone.
    QString text = old;
    if (text.isEmpty())
        text = code;
    else
        text += (text.endsWith(QLatin1Char('+')) ? QString() : QStringLiteral("+")) + code;
    gx_[1]->setValueC(c->key(), text);
    (void)gx_[1]->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    grids_[1]->setFocus();
}

// Returns the ticked descriptions themselves, in list order, and not a condition. Both the edit of
// mode 1 and the preview of mode 2 receive this list.
QStringList FrmQxrTopluIslem::AckDuz_SetWhere() const
{
    QStringList out;
    clsGridEX *gx = gx_[2];
    (void)gx->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    for (int r = 1; r <= gx->ubItemCount(); ++r)
        if (mdlMainLibrary::gf_bln_toBoolean(gx->ubValues(QStringLiteral("Check"), r)))
            out << gx->ubValues(QStringLiteral("Açıklama"), r).toString();
    return out;
}

int FrmQxrTopluIslem::AckDuz_SelectCount() const { return int(AckDuz_SetWhere().size()); }

void FrmQxrTopluIslem::readByKind()
{
    // Kinds 2 and 5 have readers of their own; any other kind takes the MUH reader. In each case
    // mode 2 has its separate variant.
    const int kind = mdlQuxorDB::moduleKind();
    if (kind == 2)
        mode_ == 2 ? EvrDuz_AckOkuISL() : AckDuz_AckOkuISL();
    else if (kind == 5)
        mode_ == 2 ? EvrDuz_AckOkuSMD() : AckDuz_AckOkuSMD();
    else
        mode_ == 2 ? EvrDuz_AckOkuMUH() : AckDuz_AckOkuMUH();
}

void FrmQxrTopluIslem::readDescriptions(int moduleKind)
{
    QX_TRACE("FrmQxrTopluIslem", "AckDuz_AckOku");
    WindowKit::BusyCursor busy;
    // The filter is kept as it was at this reading. The later edit and the preview use this copy,
    // so they work on the same selection the descriptions were listed from.
    readWith_ = suzgec();
    filtre_ = TopluIslem::filtre(moduleKind, readWith_);
    QStringList found;
    QString why;
    // After a failure the list is still rebuilt from what was found, so that descriptions of an
    // older filter are not left to be ticked.
    if (!TopluIslem::aciklamalar(mdlQuxorDB::puCn_ado(1), moduleKind, readWith_, &found, &why))
        tpTell(why, chrome_->caption(), qx::MsgOk, qx::IconCritical);
    gx_[2]->ubErase();
    for (const QString &a : std::as_const(found))
        gx_[2]->ubRowAdd({0, a});
    gx_[2]->setItemCount(gx_[2]->ubItemCount());
    (void)gx_[2]->rebindEX();  // unbound rows of its own: a failure was named by the grid
    if (gx_[2]->ubItemCount() > 0)
        gx_[2]->setRow(1);
    // The new rows are unticked, so the header switch goes back to the state in which the next
    // click ticks them.
    if (GridColumn *c = grids_[2]->columns().item(QStringLiteral("Check")); c && mode_ == 2)
        c->setHeaderIcon(1);
}

// --- mode 1: description edit -----------------------------------------------------------

void FrmQxrTopluIslem::AckDuz_FormLoad()
{
    QX_TRACE("FrmQxrTopluIslem", "AckDuz_FormLoad");
    const char *const names[] = {"GridAckDuz1", "GridAckDuz2", "GridAckDuz3", "GridAckDuz4"};
    // The four grids are added in page order, and the step count below must match them.
    for (int p = 0; p < 4; ++p)
        gx_[p]->init(addGrid(p, QString::fromLatin1(names[p])), nullptr, this);
    wiz_->setStepCount(4);
}

void FrmQxrTopluIslem::bindParties()
{
    GridControl *g = grids_[3];
    // Called at loading and again after each saved party. The columns are made the first time
    // only, while the query runs every time so that the change becomes visible.
    if (g->columns().count() == 0) {
        tpBound(g, QStringLiteral("Ünvanı"), QStringLiteral("Ünvanı"), 4500)->setMaxLength(255);
        tpBound(g, QStringLiteral("Ref"), QStringLiteral("Ref"), 600, false)->setSortType(GridCodes::SortNumeric);
        tpBound(g, QStringLiteral("Vergi Sicil No"), QStringLiteral("Ver.Kimlik No"), 1500)->setMaxLength(10);
        tpBound(g, QStringLiteral("TC Kimlik No"), QStringLiteral("TC Kimlik No"), 1500)->setMaxLength(11);
        MdlQuxorGenel::GridColFormat({g});
        g->setDataMode(1);
    }
    // The link is created once and kept, because the grid goes on using it after this method
    // returns.
    if (!partyLink_)
        partyLink_ = std::make_unique<DbGridConnection>(mdlQuxorDB::puCn_ado(4));
    (void)gx_[3]->rebindEX(partyLink_.get(), MdlAcklm::titledListSql());  // the grid named its failure; the list stays as it was
    g->setAllowEdit(false);
    g->setAllowAddNew(false);
    g->setAllowDelete(false);
    g->setMultiSelect(true);
    if (g->rowCount() > 0)
        g->setRow(1);
}

void FrmQxrTopluIslem::AckDuz_QuxorFormLoad()
{
    QX_TRACE("FrmQxrTopluIslem", "AckDuz_QuxorFormLoad");
    chrome_->setCaption(QStringLiteral("Açıklama Düzenleme İşlemleri"));
    dateCard(0);
    filterCard(1);
    descriptionList(2);
    gx_[3]->setIsSearchKey(true);
    bindParties();
    // A double click opens the selected party for changing, as the menu command does.
    connect(gx_[3], &clsGridEX::dblClickCell, this, [this] { MNU_AckDuz_AckIslem(false); });
}

bool FrmQxrTopluIslem::AckDuz_StepChange(int step, int prev)
{
    // The dates are checked only on the way forward from page 0 to page 1; going back is not held
    // up.
    if (prev == 0 && step == 1 && !datesInPeriod())
        return true;
    showPage(step);
    popup_->hidden();
    return false;
}

void FrmQxrTopluIslem::AckDuz_StepNext()
{
    // The descriptions are read when the filter page is left, so a changed filter gives a new list
    // and the old ticks are gone.
    if (wiz_->Step() == 1)
        readByKind();
}

void FrmQxrTopluIslem::AckDuz_WizButtonNext_Enabled(int step)
{
    if (step == 1) {
        const TopluIslem::Suzgec s = suzgec();
        // In kind 3 at least one side and one voucher type are needed: with "Borç" ticked and all
        // five types cleared, Next stays off. The other kinds need "Gider" or "Gelir".
        const bool ok = mdlQuxorDB::moduleKind() == 3 ? (s.borc || s.alacak) && !TopluIslem::fisTipleri(s).isEmpty()
                                                      : (s.gider || s.gelir);
        wiz_->setButtonNext_Enabled(ok);
    } else if (step == 2) {
        wiz_->setButtonNext_Enabled(anyTicked(gx_[2], QStringLiteral("Check")));
    } else if (step == 3) {
        // With no party in the list there is no text to put in place of the old ones.
        wiz_->setButtonNext_Enabled(grids_[3]->rowCount() > 0);
    }
}

void FrmQxrTopluIslem::MNU_AckDuz_AckIslem(bool isNew)
{
    MdlAcklm::Party party;
    party.country = 52;
    party.babs = 2;
    if (!isNew && grids_[3]->rowCount() > 0) {
        const qint32 ref = gx_[3]->valueC(QStringLiteral("Ref")).toInt();
        // If the record cannot be read, party is set back to a blank one with the same starting
        // values, so nothing half-read reaches the dialog and it opens as for a new entry.
        if (ref > 0 && !MdlAcklm::read(ref, &party)) {
            party = MdlAcklm::Party();
            party.country = 52;
            party.babs = 2;
        }
    }
    // The title is held in a variable of its own, as it is needed once more to find the party
    // after saving.
    QString title = party.title;
    if (!MdlAcklm::AcklmIslem(party.ref, true, title, party.taxOffice, party.taxNo, party.idNo, party.address,
                              party.country, party.babs, party.phone, party.fax, party.email, party.mutabakat,
                              party.addressNo))
        return;
    // The list must be read again before the search, or a new party would not be in it. An entry
    // that was not saved has already returned above, and the list keeps its place.
    bindParties();
    gx_[3]->search(title);
    AckDuz_WizButtonNext_Enabled(3);
}

void FrmQxrTopluIslem::menuClick(const QString &key)
{
    // The two commands belong to mode 1. The test of step and row count guards the change command
    // when it does not come through the opened menu.
    if (mode_ != 1)
        return;
    if (key == QStringLiteral("AckDuz_Yeni"))
        MNU_AckDuz_AckIslem(true);
    else if (key == QStringLiteral("AckDuz_Güncelle") && wiz_->Step() == 3 && grids_[3]->rowCount() > 0)
        MNU_AckDuz_AckIslem(false);
}

void FrmQxrTopluIslem::AckDuz_FinishProcess()
{
    const int n = AckDuz_SelectCount();
    // Without a ticked description or a target nothing is asked and nothing runs.
    if (n == 0 || grids_[3]->rowCount() == 0) {
        tpTell(tpMsg("topluIslemSecimYok"), chrome_->caption(), qx::MsgOk, qx::IconExclamation, 2);
        return;
    }
    const QString ask = tpMsg("topluAckDuzOnay", {QStringLiteral("{n}"), QString::number(n), QStringLiteral("{satir}"),
                                                  QStringLiteral("\r\n")});
    // Every answer other than Yes ends here. finish() then resets the closing page, and the
    // choices stay in the grids.
    if (tpTell(ask, chrome_->caption(), qx::MsgYesNo, qx::IconQuestion, 0, 1) != qx::ResYes)
        return;
    const int kind = mdlQuxorDB::moduleKind();
    if (kind == 2)
        AckDuz_FinishProcessISL();
    else if (kind == 5)
        AckDuz_FinishProcessSMD();
    else
        AckDuz_FinishProcessMUH();
}

void FrmQxrTopluIslem::applyDescriptions(int moduleKind)
{
    QX_TRACE("FrmQxrTopluIslem", "AckDuz_FinishProcess");
    // The target is the title of the selected party, without blanks at its ends; all ticked
    // descriptions are replaced by this one text.
    const QString target = gx_[3]->valueC(QStringLiteral("Ünvanı")).toString().trimmed();
    // The selection is described by the kept filter together with the ticked texts, and the write
    // check goes along with the edit.
    const TopluIslem::Duzeltme d = TopluIslem::aciklamaDegistir(mdlQuxorDB::puCn_ado(1), moduleKind, readWith_,
                                                                AckDuz_SetWhere(), target, tpWriteCheck());
    if (!tpOutcome(d, chrome_->caption()))
        return;
    tpTell(tpMsg("topluIslemSayi") + QString::number(d.sayi), chrome_->caption(), qx::MsgOk, qx::IconInformation, 2);
    // The data no longer match the list on the third page. Starting from the first step makes the
    // user pass the filter page, where the descriptions are read again.
    wiz_->SetFirstStep();
}

// --- mode 2: document-type edit ---------------------------------------------------------

void FrmQxrTopluIslem::EvrDuz_FormLoad()
{
    QX_TRACE("FrmQxrTopluIslem", "EvrDuz_FormLoad");
    const char *const names[] = {"GridEvrDuz1", "GridEvrDuz2", "GridEvrDuz3", "GridEvrDuz4", "GridEvrDuz5", "GridEvrDuz6"};
    // Six pages are added in order here, and the closing page becomes the seventh at index 6.
    for (int p = 0; p < 6; ++p)
        gx_[p]->init(addGrid(p, QString::fromLatin1(names[p])), nullptr, this);
    for (int p : {2, 4, 5})
        gx_[p]->setIsCellDisable(false);
    gx_[4]->setUbIsData(true);
    wiz_->setStepCount(6);
}

void FrmQxrTopluIslem::EvrDuz_QuxorFormLoad()
{
    QX_TRACE("FrmQxrTopluIslem", "EvrDuz_QuxorFormLoad");
    chrome_->setCaption(QStringLiteral("Evrak Türü Düzenleme İşlemleri"));
    dateCard(0);
    filterCard(1);
    descriptionList(2);
    // The document types of the common definitions.
    tpBound(grids_[3], QStringLiteral("Ref"), QStringLiteral("Ref"), 600, false)->setSortType(GridCodes::SortNumeric);
    tpBound(grids_[3], QStringLiteral("Adı"), QStringLiteral("Evrak Türleri"), 4000);
    grids_[3]->setDataMode(1);
    // The link is a member because the grid keeps reading through it; the destructor frees it
    // after the grid has let go.
    typeLink_ = std::make_unique<DbGridConnection>(mdlQuxorDB::puCn_ado(3));
    (void)gx_[3]->rebindEX(typeLink_.get(), QStringLiteral("SELECT Ref, [Adı] FROM GNL_EvrakTur ORDER BY Ref"));  // the grid named its failure; the list stays as it was
    grids_[3]->setAllowEdit(false);
    grids_[3]->setAllowAddNew(false);
    grids_[3]->setAllowDelete(false);
    if (grids_[3]->rowCount() > 0)
        grids_[3]->setRow(1);
    // The source modules, each with a tick.
    GridControl *g5 = grids_[4];
    for (const char *k : {"RowId", "check", "Adı"}) {
        GridColumn *c = g5->columns().add(QString::fromUtf8(k));
        c->setCaption(QString::fromUtf8(k));
    }
    // The number of the module is hidden, but EvrDuz_Grid6Read() collects it from the ticked rows.
    g5->columns().item(QStringLiteral("RowId"))->setVisible(false);
    g5->columns().item(QStringLiteral("RowId"))->setSortType(GridCodes::SortNumeric);
    GridColumn *chk = g5->columns().item(QStringLiteral("check"));
    chk->setCaption(QString());
    chk->setEditType(GridCodes::EditCheckBox);
    chk->setColumnType(GridCodes::ColCheckBox);
    chk->setWidth(400);
    GridColumn *name = g5->columns().item(QStringLiteral("Adı"));
    name->setCaption(QStringLiteral("Kaynak Modül"));
    gx_[4]->setColSelectable(name->key(), false);
    name->setWidth(4000);
    g5->setDataMode(99);
    const ServiceDb::Rows mods =
        ServiceDb::query(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT RowId, 0 AS [check], [Adı] FROM MUH_XX_KaynakModul ORDER BY RowId"));
    gx_[4]->ubErase();
    // The query gives number, check and name in this order. The tick is set to 0 here, so the user
    // begins without any module chosen.
    for (const QVariantList &r : mods.rows)
        gx_[4]->ubRowAdd({r.value(0), 0, r.value(2)});
    gx_[4]->setItemCount(gx_[4]->ubItemCount());
    (void)gx_[4]->rebindEX();  // unbound rows of its own: a failure was named by the grid
    connect(gx_[4], &clsGridEX::changeCheck, this, [this](QString *, bool *) {
        (void)gx_[4]->update();  // a refused row was named by the grid
        // As with the other check lists, the row is updated first and Next is worked out from it
        // afterwards.
        EvrDuz_WizButtonNext_Enabled(4);
    });
    // The preview keeps its layout under the ledger's own key.
    previewColumns();
    // Needs the columns made just before. done() saves the layout again when the window closes.
    gx_[5]->lytLoad(mdldftrbynconst::gf_str_moduleName() + QStringLiteral("\\EvrDuzelt"));
}

bool FrmQxrTopluIslem::EvrDuz_StepChange(int step, int prev)
{
    QApplication::restoreOverrideCursor();
    // As in mode 1, a date range outside the period keeps the wizard on the first page.
    if (prev == 0 && step == 1 && !datesInPeriod())
        return true;
    showPage(step);
    popup_->hidden();
    return false;
}

void FrmQxrTopluIslem::EvrDuz_StepNext()
{
    // The descriptions are read on leaving the filter. The preview is built on leaving the module
    // list, once type, descriptions and modules are all known.
    if (wiz_->Step() == 1)
        readByKind();
    else if (wiz_->Step() == 4)
        EvrDuz_Grid6Read();
}

void FrmQxrTopluIslem::EvrDuz_WizButtonNext_Enabled(int step)
{
    // The filter and the description list are the same pages as in mode 1, so its rule is used for
    // both. The pages after them need a row to select, a ticked module and a filled preview.
    if (step == 1 || step == 2) {
        AckDuz_WizButtonNext_Enabled(step);
    } else if (step == 3) {
        wiz_->setButtonNext_Enabled(grids_[3]->rowCount() > 0);
    } else if (step == 4) {
        wiz_->setButtonNext_Enabled(anyTicked(gx_[4], QStringLiteral("check")));
    } else if (step == 5) {
        wiz_->setButtonNext_Enabled(grids_[5]->rowCount() > 0);
    }
}

void FrmQxrTopluIslem::EvrDuz_ColumnHeaderClick(GridColumn *col)
{
    checkAll(gx_[2], col, QStringLiteral("Check"));
    EvrDuz_WizButtonNext_Enabled(2);
}

void FrmQxrTopluIslem::previewColumns()
{
    GridControl *g = grids_[5];
    // The columns are made once; a later preview changes the rows under them.
    if (g->columns().count() == 0) {
        const struct {
            const char *key, *caption;
            int width;
        } cols[] = {{"RowID", "RowID", 600},          {"Tarih", "Tarih", 1400},           {"YA_Ack", "Fiş Açıklaması", 2000},
                    {"Hesap Kodu", "Hesap Kodu", 1300}, {"Hesap Adı", "Hesap Adı", 2000},  {"Kaynak Program", "Kaynak Modül", 1400},
                    {"Evrak Türü", "Evrak Türü", 1500}, {"Evrak Tarihi", "Evrak Tarihi", 1400}, {"Evrak No", "Evrak No", 1200},
                    {"YD_Ack", "Satır Açıklaması", 2500}, {"xTutarB", "Borç", 1300}, {"xTutarA", "Alacak", 1300},
                    {"Özel Kod 1", "Özel Kod 1", 1000}, {"Özel Kod 2", "Özel Kod 2", 1000}, {"Özel Kod 3", "Özel Kod 3", 1000}};
        for (const auto &c : cols) {
            GridColumn *col = tpBound(g, QString::fromUtf8(c.key), QString::fromUtf8(c.caption), c.width,
                                      QByteArray(c.key) != "RowID");
            // The source module and the document type are the two columns the user may correct in
            // the preview. The others cannot be entered, and RowID is hidden.
            const bool edit = QByteArray(c.key) == "Kaynak Program" || QByteArray(c.key) == "Evrak Türü";
            gx_[5]->setColSelectable(col->key(), edit);
            if (edit)
                col->setEditType(GridCodes::EditDropDown);
            // Format and sorting follow from the key: "xTutarB" and "xTutarA" are amounts, and a
            // key containing "Tarih", such as "Evrak Tarihi", is sorted as a date.
            if (QByteArray(c.key).startsWith("xTutar")) {
                col->setFormat(QStringLiteral("#,##0.00"));
                col->setSortType(GridCodes::SortNumeric);
            }
            if (QByteArray(c.key).contains("Tarih"))
                col->setSortType(GridCodes::SortDate);
        }
        g->setDataMode(1);
    }
}

void FrmQxrTopluIslem::EvrDuz_Grid6Read()
{
    QX_TRACE("FrmQxrTopluIslem", "EvrDuz_Grid6Read");
    WindowKit::BusyCursor busy;
    const qx::DbConnectionPtr work = CNTemp();
    // The new type is the number of the row selected on the fourth page, not its name.
    const int newType = gx_[3]->valueC(QStringLiteral("Ref")).toInt();
    QList<int> modules;
    if (!gx_[4]->rebindBefore())
        return;  // the refused row was named and stays: nothing is read over it
    for (int r = 1; r <= gx_[4]->ubItemCount(); ++r)
        if (mdlMainLibrary::gf_bln_toBoolean(gx_[4]->ubValues(QStringLiteral("check"), r)))
            modules << gx_[4]->ubValues(QStringLiteral("RowId"), r).toInt();
    GridControl *g = grids_[5];
    // The grid may still show the previous preview. An unfinished change is dropped and the record
    // set released before the work table is filled again, so the grid does not hold on to the
    // table meanwhile.
    g->cancelRowEdit();
    g->setRecordSet(nullptr);
    int rows = 0;
    QString why;
    // Fills the work database from the kept filter, the ticked descriptions and modules and the
    // new type. Nothing is written back here; that waits for the confirmation at the end.
    if (!TopluIslem::evrakOnizleme(mdlQuxorDB::puCn_ado(1), work, readWith_, AckDuz_SetWhere(), modules, newType, &rows,
                                   &why))
        tpTell(why, chrome_->caption(), qx::MsgOk, qx::IconCritical);
    // Without a work database there is no table to show, and the grid stays without rows.
    if (!work)
        return;
    if (!workLink_)
        workLink_ = std::make_unique<DbGridConnection>(work);
    if (!gx_[5]->rebindEX(workLink_.get(), QStringLiteral("SELECT * FROM [%1]").arg(TopluIslem::kEvrakTablo), true))
        return;  // the grid named its failure
    // Both columns get their value lists, since they are edited by choosing from a drop-down.
    mdlQuxorDB::VListRead_ETur(gx_[5], QStringLiteral("Evrak Türü"), true, 0);
    mdlQuxorDB::VListRead(gx_[5], QStringLiteral("Kaynak Program"), QStringLiteral("SELECT RowId, [Adı] FROM MUH_XX_KaynakModul"),
                          mdlQuxorDB::puCn_ado(2));
    // Existing rows may be changed, but none can be added or removed, so the set chosen by the
    // filter stays as it is.
    g->setAllowEdit(true);
    g->setAllowAddNew(false);
    g->setAllowDelete(false);
    g->setMultiSelect(true);
    g->setFrozenColumns(4);
    if (g->rowCount() > 0) {
        g->setRow(g->rowCount());
        g->setRow(1);
    }
}

void FrmQxrTopluIslem::EvrDuz_FinishProcess()
{
    // An empty preview has nothing to change, so the question is not asked.
    if (grids_[5]->rowCount() == 0) {
        tpTell(tpMsg("topluIslemSecimYok"), chrome_->caption(), qx::MsgOk, qx::IconExclamation, 2);
        return;
    }
    if (tpTell(tpMsg("topluEvrDuzOnay"), chrome_->caption(), qx::MsgYesNo, qx::IconQuestion, 0, 1) != qx::ResYes)
        return;
    EvrDuz_FinishProcessMUH();
}

void FrmQxrTopluIslem::EvrDuz_FinishProcessMUH()
{
    QX_TRACE("FrmQxrTopluIslem", "EvrDuz_FinishProcessMUH");
    GridControl *g = grids_[5];
    // The last correction may still be in an open editor or an uncommitted row. Both must reach
    // the work table first, because the edit below reads from there; a refused value stops the run
    // with nothing changed.
    if (g->cellEditor())
        if (!g->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
    if (!g->commitCurrentRow())
        return;  // the refused row was named and stays: nothing runs
    // CNTemp() returns the same work database the preview was built in, so the user's corrections
    // are part of what is applied.
    const TopluIslem::Duzeltme d = TopluIslem::evrakTuruDegistir(mdlQuxorDB::puCn_ado(1), CNTemp(), tpWriteCheck());
    if (!tpOutcome(d, chrome_->caption()))
        return;
    tpTell(tpMsg("topluIslemSayi") + QString::number(d.sayi), chrome_->caption(), qx::MsgOk, qx::IconInformation, 2);
    // The preview is used up, and another run has to go through the filter and a new preview.
    wiz_->SetFirstStep();
}

#include "moc_FrmQxrTopluIslem.cpp"
