/*
 * Builds and runs a multi-purpose payroll dialog whose FormsType selects the content, so the
 * caller sets FormsType, and FormsValue where it is an input, before load(). Each type has a
 * loader that fills an unbound grid through the clsGridEX wrapper and an OK handler that commits
 * the open cell, reads the rows back and leaves the result in FormsValue. OK sets pressOk_ before
 * FormClosed, while reject() closes without touching either, so a caller can tell the two apart
 * afterwards. The attendance wizard is also entered from here, and shares the close, resize and
 * menu handlers.
 */
#include "prs/FrmPrsForms.h"

#include "prs/core/MdlPersonel_Isveren.h"
#include "prs/core/MdlPersonel_XmlBildirge.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/Messages.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/forms/WindowKit.h"

#include "common/helpers/mdlMainLibrary.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridFormatStyle.h"
#include "ui/grid/GridTableView.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const ModuleWindow::Module &formsModul()
{
    // The base constructor gets a reference to this object, so it is a function-local static:
    // built on the first call and alive for as long as any window could still refer to it.
    static const ModuleWindow::Module m{nullptr, QString(), {}};
    return m;
}

}  // namespace

FrmPrsForms::FrmPrsForms(QWidget *parent) : ModuleWindow(parent, formsModul())
{
    // The name is set here and not in load(), because the loaders already use objectName() as the
    // source of their messages.
    setObjectName(QStringLiteral("FrmPrsForms"));
    setProperty("quxorModule", 4);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9.75);
    setFont(f);
}

FrmPrsForms::~FrmPrsForms() = default;

// Types are tested one by one and the first match builds the window. The XML and attendance
// loaders can refuse by returning false after telling the user why; the rest days picker needs no
// database and always succeeds.
bool FrmPrsForms::load()
{
    if (FormsType == MdlPersonel::kXmlGiris || FormsType == MdlPersonel::kXmlCikis)
        return XmlBildirge_FormLoad();
    if (FormsType == 0)
        return Pdks_FormLoad();
    if (FormsType != 1) {
        static const char *const names[] = {"P.D.K.S. Bağlantı Tanımları", "", "Toplu İşe Giriş Bildirgesi (XML)",
                                            "Toplu İşten Ayrılış Bildirgesi (XML)"};
        // The range test guards the array index: a type outside 0 to 3, such as 7 or -1, falls
        // back to the general name "Personel".
        MdlWQForm::gNotInThisVersion(QString::fromUtf8(FormsType >= 0 && FormsType <= 3 ? names[FormsType] : "Personel"),
                                     QStringLiteral("Personel"));
        return false;
    }
    TatilGun_FormLoad();
    return true;
}

// Row number and day number are the same thing here: row d is day d, with 1 for Sunday. An
// incoming text of "17" therefore ticks rows 1 and 7 and leaves the others at 0. TatilGun_Ok
// relies on that order when it reads the rows back.
void FrmPrsForms::TatilGun_FormLoad()
{
    const QString settings = QStringLiteral("Personel\\Servis\\Tatilgun");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    makeChrome(settings);
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("TatilGunGrid"));
    lay->addWidget(grid_, 1);
    GridColumn *check = grid_->columns().add(QStringLiteral("Checked"));
    check->setCaption(QString());
    check->setEditType(GridCodes::EditCheckBox);
    check->setColumnType(GridCodes::ColCheckBox);
    check->setWidth(400);
    GridColumn *info = grid_->columns().add(QStringLiteral("Info"));
    info->setCaption(QString());
    info->setSelectable(false);
    info->setWidth(3600);
    GridFormatStyle &bold = grid_->formatStyles().add(QStringLiteral("Secili"));
    bold.fontBold = 1;
    gx_ = new clsGridEX(this);
    // The style is not stored with the row but asked for by position and worked out from the
    // current tick, so a ticked day shows bold without any bookkeeping.
    grid_->setRowStyleHook([this](int pos) {
        return mdlMainLibrary::gf_bln_toBoolean(gx_->ubValues(QStringLiteral("Checked"), pos)) ? QStringLiteral("Secili")
                                                                                              : QString();
    });
    grid_->setDataMode(99);
    grid_->setAllowEdit(true);
    grid_->tableView()->horizontalHeader()->setVisible(false);
    gx_->init(grid_, nullptr, this);
    gx_->setUbIsData(true);
    gx_->setFormChrome(chrome_->form());
    // The array counts from 0 and the days from 1, hence the d - 1. A tick is stored as -1 and an
    // empty box as 0.
    const std::array<bool, 7> ticks = MdlPersonel::tatilGunIsaretleri(FormsValue.toString());
    for (int d = 1; d <= 7; ++d)
        gx_->ubRowAdd({ticks[size_t(d - 1)] ? -1 : 0, MdlPersonel::prWeekDayName_str(d)});
    gx_->setItemCount(7);
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    grid_->setRow(1);
    // Ticking changes the value the style hook reads, so the whole grid is repainted to let the
    // day's name turn bold or normal at once.
    connect(gx_, &clsGridEX::changeCheck, this, [this](QString *, bool *) { grid_->update(); });
    // Enter in the grid presses OK.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        // Only a plain Enter counts; with a modifier held it stays with the grid. The key is
        // zeroed before the handler runs, since that handler closes the window.
        if (*key == 13 && *shift == 0) {
            *key = 0;
            TatilGun_Ok();
        }
    });
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    ok_->setObjectName(QStringLiteral("KmtOk"));
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel_->setObjectName(QStringLiteral("KmtCancel"));
    row->addWidget(ok_);
    row->addWidget(cancel_);
    lay->addLayout(row);
    connect(ok_, &QPushButton::clicked, this, &FrmPrsForms::TatilGun_Ok);
    connect(cancel_, &QPushButton::clicked, this, &FrmPrsForms::reject);
    finishChrome(QString());
    setWindowTitle(QStringLiteral("Haftasonu Tatil Günleri"));
    chrome_->form()->setCaption(QStringLiteral("Haftasonu Tatil Günleri"));
    chrome_->form()->setButtonMaxNorm(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(GridControl::twipsToPx(4995), GridControl::twipsToPx(4800));
    grid_->setFocus();
}

void FrmPrsForms::TatilGun_Ok()
{
    // The Enter handler is connected before ok_ is created, and it also bypasses the button, so
    // both the pointer and its enabled state are checked here.
    if (!ok_ || !ok_->isEnabled())
        return;
    (void)grid_->endCellEdit(true);
    (void)gx_->update();  // unbound rows of its own: a refusal was named by the grid
    std::array<bool, 7> ticks{};
    // The open cell was committed just above; read earlier, a tick still in the editor would be
    // missed.
    for (int d = 1; d <= 7; ++d)
        ticks[size_t(d - 1)] = mdlMainLibrary::gf_bln_toBoolean(gx_->ubValues(QStringLiteral("Checked"), d));
    FormsValue = MdlPersonel::tatilGunMetni(ticks);
    pressOk_ = true;
    FormClosed(0);
}

// All data is read before any widget is made, so a failure returns with nothing half built. An
// empty list is no failure: the window then opens with an empty grid.
bool FrmPrsForms::XmlBildirge_FormLoad()
{
    const bool end = FormsType == MdlPersonel::kXmlCikis;
    const QString caption = end ? QStringLiteral("Toplu çıkış XML işlemleri") : QStringLiteral("Toplu giriş XML işlemleri");
    // The caption is passed explicitly because the window title is not set until the end of this
    // method.
    const qx::Messages say(objectName(), caption);
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    QList<MdlPersonel::XmlBildirgeSatir> rows;
    QString why;
    // Today is handed over as a day count from 30 December 1899, the date serial in which 1
    // January 1900 is 2.
    if (!cn)
        why = QStringLiteral("İşveren yıl dosyası açılamadı.");
    else
        (void)MdlPersonel::puXmlBildirgeSatirlari(cn, FormsType, MdlQuxorGenel::firmValues().get(),
                                                  double(QDate(1899, 12, 30).daysTo(QDate::currentDate())), &rows, &why);
    // The reason text is the only failure signal used; the return value of the read is dropped, so
    // every failure has to fill it.
    if (!why.isEmpty()) {
        (void)say.say(why, qx::IconCritical);
        return false;
    }
    const QString settings = end ? QStringLiteral("Personel\\XmlCikis") : QStringLiteral("Personel\\XmlGiris");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    makeChrome(settings);
    grid_ = new GridControl(this);
    grid_->setObjectName(end ? QStringLiteral("XmlCksGrid") : QStringLiteral("XmlGrsGrid"));
    lay->addWidget(grid_, 1);
    const QList<MdlPersonel::XmlBildirgeKolon> &cols = MdlPersonel::puXmlBildirgeKolonlari(FormsType);
    for (const MdlPersonel::XmlBildirgeKolon &k : cols) {
        GridColumn *c = grid_->columns().add(k.key);
        c->setCaption(k.caption);
        // Hidden columns are still created, because XmlBildirge_Ok rebuilds each employee's record
        // from the grid by column key.
        c->setVisible(k.shown);
        if (k.key == QStringLiteral("Checked")) {
            c->setEditType(GridCodes::EditCheckBox);
            c->setColumnType(GridCodes::ColCheckBox);
            c->setWidth(400);
        } else {
            c->setSelectable(false);
            c->setWidth(k.key == QStringLiteral("TCKNO") || k.date ? 1500 : 2200);
            c->setMaxLength(k.maxLength);
            c->setDefaultValue(k.required ? k.maxLength : 0);
        }
    }
    gx_ = new clsGridEX(this);
    grid_->setDataMode(99);
    grid_->setAllowEdit(true);
    gx_->init(grid_, nullptr, this);
    gx_->setUbIsData(true);
    gx_->setFormChrome(chrome_->form());
    // ubRowAdd takes values by position, so they are gathered in the same column order in which
    // the grid was built. Each row starts ticked (-1), and the user removes those who should stay
    // out.
    for (const MdlPersonel::XmlBildirgeSatir &r : rows) {
        QVariantList values;
        for (const MdlPersonel::XmlBildirgeKolon &k : cols)
            values << (k.key == QStringLiteral("Checked") ? QVariant(-1) : r.value(k.key));
        gx_->ubRowAdd(values);
    }
    gx_->setItemCount(int(rows.size()));
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    grid_->setFrozenColumns(1);
    if (!rows.isEmpty())
        grid_->setRow(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    ok_->setObjectName(QStringLiteral("KmtOk"));
    cancel_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel_->setObjectName(QStringLiteral("KmtCancel"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    lay->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &FrmPrsForms::XmlBildirge_Ok);
    connect(cancel_, &QPushButton::clicked, this, &FrmPrsForms::reject);
    finishChrome(QString());
    setWindowTitle(caption);
    chrome_->form()->setCaption(caption);
    resize(GridControl::twipsToPx(9000), GridControl::twipsToPx(5400));
    grid_->setFocus();
    return true;
}

// The results are cleared first and refilled only when the XML was built without messages.
// pressOk_ is true even when nothing was ticked or the build failed, so a caller has to look at
// FormsValue as well before using it.
void FrmPrsForms::XmlBildirge_Ok()
{
    (void)grid_->endCellEdit(true);
    (void)gx_->update();  // unbound rows of its own: a refusal was named by the grid
    pressOk_ = true;
    FormsValue = QString();
    FormsCodes.clear();
    const QList<MdlPersonel::XmlBildirgeKolon> &cols = MdlPersonel::puXmlBildirgeKolonlari(FormsType);
    QList<MdlPersonel::XmlBildirgeSatir> ticked;
    for (int r = 1; r <= gx_->itemCount(); ++r) {
        if (!mdlMainLibrary::gf_bln_toBoolean(gx_->ubValues(QStringLiteral("Checked"), r)))
            continue;
        MdlPersonel::XmlBildirgeSatir row;
        for (const MdlPersonel::XmlBildirgeKolon &k : cols)
            row.insert(k.key, gx_->ubValues(k.key, r));
        ticked << row;
    }
    if (ticked.isEmpty()) {
        FormClosed(0);
        return;
    }
    const bool end = FormsType == MdlPersonel::kXmlCikis;
    const qx::Messages say(objectName(), windowTitle());
    // Only the exit notice asks whether missing timesheets of the active month should be made; for
    // the entry notice the flag stays false.
    bool build = false;
    if (end)
        build = say.say(QStringLiteral("Personel(lerin) (eğer yok ise) aktif ay puantajları yapılsın mı?"), qx::IconQuestion,
                        qx::MsgYesNo)
                == qx::ResYes;
    MdlPersonel::XmlBildirgeSonuc out;
    QString why;
    bool built = false;
    {
        // The block ends the busy cursor before any of the messages below is shown.
        WindowKit::BusyCursor busy;
        built = MdlPersonel::puXmlBildirgeOlustur(FormsType, MdlQuxorGenel::firmValues().get(), ticked, mdlQuxorDB::puCn_ado(1),
                                                  mdlQuxorDB::puYil_int(), mdlQuxorDB::puMukDir_str(), build, &out, &why);
    }
    if (!built)
        (void)say.say(QStringLiteral("XML oluşturulamadı.\r\n") + why, qx::IconCritical);
    else if (!out.messages.isEmpty()) {
        // Any message withholds the result, even though the build itself reported success: the
        // lines are shown and FormsValue and FormsCodes stay empty.
        ClsMssgHstry shown;
        for (const QString &line : out.messages)
            shown.mssgAdd(line);
        shown.mssgShowMarkup(windowTitle());
    } else {
        FormsValue = out.xml;
        FormsCodes = out.codes;
    }
    FormClosed(0);
}

void FrmPrsForms::closeEvent(QCloseEvent *e)
{
    // The wizard's close button stays when its question is answered No.
    if (FormsType == 0 && isVisible()) {
        // reject() either closes the window or returns with it still visible, so the second
        // visibility test reveals the user's answer. A window already hidden skips the question.
        reject();
        if (isVisible()) {
            e->ignore();
            return;
        }
    }
    ModuleWindow::closeEvent(e);
}

void FrmPrsForms::resizeEvent(QResizeEvent *e)
{
    ModuleWindow::resizeEvent(e);
    // Resizes can arrive before load() has built anything; the called method checks for that
    // itself.
    QuxorForm_ReSize();
}

void FrmPrsForms::menuClick(const QString &key)
{
    // Only the attendance wizard adds this menu item, so the other types have no key to handle.
    if (key == QStringLiteral("PDKS_TnmKopyala"))
        PDKS_TnmKopyala();
}

void FrmPrsForms::reject()
{
    // The wizard asks before its edits are dropped.
    if (FormsType == 0 && !Pdks_CloseAsk())
        return;
    // Cancel, Esc and the close button keep the caller's text.
    if (grid_)
        (void)grid_->endCellEdit(false);
    // FormsValue, FormsCodes and pressOk_ are left as they were, which is how the caller sees a
    // cancel.
    FormClosed(0);
}

#include "moc_FrmPrsForms.cpp"
