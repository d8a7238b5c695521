/*
 * Keeps one month's purchase (BA) and sales (BS) declaration rows in two editable lists, rebuilds
 * them from the vouchers, and produces reports and the XML file from them. The chosen period row
 * and the chosen tab decide what nearly every command works on: month() and tab() are asked again
 * at each use. init() has to run before anything is shown, because reload() does nothing until
 * link_ exists. Open edits are settled before a list is read again, rebuilt or turned into XML,
 * and rows are released before the connection they came over is replaced. Account expressions and
 * the threshold are kept in members, loaded by readSettings() and stored by saveOptions().
 */
#include "muh/FrmMuhRprBAForm.h"
#include "qxrforms/FrmQxrTopluIslem.h"

#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MuhGridColumn.h"
#include "ui/services/ModuleMenu.h"
#include "muh/MuhPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MdlMuhasebe_BaBs.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "qxrforms/core/MdlAcklm.h"
#include "reports/ReportJob.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using namespace MdlMuhasebe;

namespace {

// Parameter section shared by readSettings() and saveOptions(). Changing the text makes values
// already stored under it unreachable.
const QString kBaBsSection = QStringLiteral("FORM_BA_BS");
const QString kBaBsTitle = QStringLiteral("Ba/Bs Bildirimi");

// Gives messages of this window the same source name and title, and returns the pressed button,
// which olustur() compares with ResYes.
int bbMessage(const QString &text, int icon = qx::IconInformation, int buttons = qx::MsgOk, int timeout = 0,
              int defaultButton = 0)
{
    return MuhPencere::mesaj(QStringLiteral("FrmMuhRprBAForm"), kBaBsTitle, text, icon, buttons, timeout, defaultButton);
}

QString bbDate(qint32 day) { return qx::dateOfDayNumber(day).toString(QStringLiteral("dd.MM.yyyy")); }

// A null or blank firm field comes back as an empty string, so report headers can join several
// fields without testing each one.
QString bbFirm(const char *field)
{
    const QVariant v = MdlQuxorGenel::firmValue(QString::fromUtf8(field));
    return qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed();
}

// "0(000) 000 00 00" from an area code and a number; empty when both are zero.
QString bbPhone(const char *code, const char *number)
{
    // Both parts are padded with zeros on the left and cut to their last 3 and 7 digits, so the
    // result has exactly ten digits and the fixed positions below hold. A code typed as "0212" is
    // cut to "212"; with the number "5551234" the digits are "2125551234" and the text becomes
    // "0(212) 555 12 34".
    const QString digits = mdlString::gf_str_digitsOnly(bbFirm(code)).rightJustified(3, QLatin1Char('0')).right(3) +
                           mdlString::gf_str_digitsOnly(bbFirm(number)).rightJustified(7, QLatin1Char('0')).right(7);
    // Just the all-zero case is dropped. A code without a number still prints, for example "0(212)
    // 000 00 00".
    if (digits == QStringLiteral("0000000000"))
        return QString();
    return QStringLiteral("0(") + digits.left(3) + QStringLiteral(") ") + digits.mid(3, 3) + QLatin1Char(' ') +
           digits.mid(6, 2) + QLatin1Char(' ') + digits.mid(8, 2);
}

// Indexed by month number minus one, so the order is fixed. The texts are UTF-8 bytes and have to
// be read with QString::fromUtf8.
const char *const kBaBsMonths[] = {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                               "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};

}  // namespace

// --- the definitions box --------------------------------------------------------------

void FrmMuhBaBsTanimOlay::InputX_ColButtonClick(const QString &key, clsGridEX *grid)
{
    // The two account rows are the ones that open the account picker; a button press on another
    // row is ignored.
    if (!grid || (key != QStringLiteral("Alış") && key != QStringLiteral("Satış")))
        return;
    const QString code = MUH_HesapListe(QString(), false, QString(), QString());
    if (code.isEmpty())
        return;
    // A picked code is appended, not put in place of what is there. "153" and a pick of "157" give
    // "153+157"; "153+" gives the same, since a plus already at the end is not doubled. An empty
    // cell takes the code alone.
    QString text = grid->valueC(key).toString().trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('+')))
        text += QLatin1Char('+');
    grid->setValueC(key, text + code);
}

namespace MdlMuhasebe {

// Returns true when nothing was accepted and false when the values were taken, so callers leave on
// true. alis, satis and tutar are written only on the accepted path, and tutar only in mode 1, the
// one mode that shows the threshold row.
bool MUH_FormBA_HKodTanim(int mode, const qx::DbConnectionPtr &cn, QString &alis, QString &satis, double &tutar)
{
    QX_TRACE("MdlMuhasebe", "MUH_FormBA_HKodTanim");
    if (mode != 1 && mode != 2)
        return true;
    // Passed to the box by address, so it has to stay alive until the box has been run and
    // unloaded.
    FrmMuhBaBsTanimOlay events(cn);
    MdlWQInputBox::InputXInit(false);
    MdlWQInputBox::InputXParentForm(&events);
    MdlWQInputBox::InputXEnterInLastCol(true);
    MdlWQInputBox::InputXCaption(QStringLiteral("Form Ba-Bs Tanımlamaları"));
    MdlWQInputBox::InputXPosition(-1, -1, 1000, -1);
    MdlWQInputBox::InputXElement(QStringLiteral("Alış Hesap Kodları (Matrah)"), QStringLiteral("Alış"), alis, 0, 1,
                                 QString(), 255, false, true, QVariant(), MdlWQInputBox::KindNone, true, true);
    MdlWQInputBox::InputXElement(QStringLiteral("Satış Hesap Kodları (Matrah)"), QStringLiteral("Satış"), satis, 0, 1,
                                 QString(), 255, false, true, QVariant(), MdlWQInputBox::KindNone, true);
    if (mode == 1) {
        // The separator row takes a place in the results too: index 0 is the purchase codes, 1 the
        // sales codes, 2 this separator and 3 the threshold. Adding or moving a row shifts the
        // indexes read below.
        MdlWQInputBox::InputXElement(QStringLiteral("Tüm Mükelleflerde Geçerlidir"), QStringLiteral("Ayraç"), QVariant(), 0, 0,
                                     QString(), 0, false, false);
        MdlWQInputBox::InputXElement(QStringLiteral("Tutar Tabanı ( TL )"), QStringLiteral("Tutar"), tutar, 0, -1,
                                     QStringLiteral("#,##0"));
    }
    QVariantList values;
    const bool ok = MdlWQInputBox::InputXResults(values);
    MdlWQInputBox::InputXUnloadForm();
    if (!ok || values.size() < 2)
        return true;
    alis = values.at(0).toString();
    satis = values.at(1).toString();
    if (mode == 1 && values.size() >= 4)
        tutar = mdlMainLibrary::gf_dbl_toDouble(values.at(3));
    return false;
}

}  // namespace MdlMuhasebe

// --- the window --------------------------------------------------------------------

FrmMuhRprBAForm::FrmMuhRprBAForm(QWidget *parent) : ModuleWindow(parent, MuhPencere::modul())
{
    // Builds the window without reading any declaration rows; init() does that. The menu comes
    // after the chrome because it is added to chrome_, and the grids come after it because they
    // are tied to chrome_->form().
    QX_TRACE("FrmMuhRprBAForm", "Form_Load");
    setObjectName(QStringLiteral("FrmMuhRprBAForm"));
    setProperty("quxorModule", 3);
    setWindowTitle(kBaBsTitle);
    cn_ = mdlQuxorDB::puCn_ado(1);
    resize(1180, 680);
    makeChrome(QStringLiteral("Muhasebe\\Beyanname\\BA-BS"));
    buildMenu();
    buildUi();
    finishChrome(QStringLiteral("Mükellef_Seçimi"));
}

FrmMuhRprBAForm::~FrmMuhRprBAForm()
{
    settleBeforeDelete();
    // The grids let go of their rows before the connection they came over.
    for (GridControl *g : {ba_, bs_})
        if (g) {
            // The open row edit is dropped before the record set goes, so the grid is not left
            // editing a row that no longer exists.
            g->cancelRowEdit();
            g->setRecordSet(nullptr);
        }
    link_.reset();
}

// Both lists are settled, not just the shown one, since the tab in the background can hold an open
// edit as well.
void FrmMuhRprBAForm::settleEdits() { settleRows({ba_, bs_}); }

// The keys given here are what menuClick() compares and what action() looks up for captions and
// check states, so a renamed key has to change in those places too. Items with the last argument
// true are check items whose state is read elsewhere in this class.
void FrmMuhRprBAForm::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("&Bildirim"));
    addItem(m, QStringLiteral("Tanımlamalar"), QStringLiteral("Tanımlamalar"), QKeySequence(Qt::CTRL | Qt::Key_T));
    m->addSeparator();
    addItem(m, QStringLiteral("Taslak_Rapor"), QStringLiteral("Taslak Rapor (Form BA)"));
    addItem(m, QStringLiteral("Bildirim_Dökümü"), QStringLiteral("Bildirim Dökümü"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(m, QStringLiteral("Mutabakat"), QStringLiteral("Mutabakat"));
    addItem(m, QStringLiteral("Mutabakat_Liste"), QStringLiteral("Mutabakat Sonuna Liste Ekle"), {}, true);
    m->addSeparator();
    addItem(m, QStringLiteral("Detay_Göster"), QStringLiteral("Detay Göster"), QKeySequence(Qt::Key_F8));
    m->addSeparator();
    addItem(m, QStringLiteral("XML_Gönderen"), QStringLiteral("XML Gönderen"), {}, true);
    addItem(m, QStringLiteral("XML_Hazırla"), QStringLiteral("XML Hazırla"), QKeySequence(Qt::CTRL | Qt::Key_X));
    m->addSeparator();
    addItem(m, QStringLiteral("Güncellemeye_İzin_Ver"), QStringLiteral("Güncellemeye İzin Ver"), {}, true);
    m->addSeparator();
    addItem(m, QStringLiteral("Açıklama_Kayıt_İşlemleri"), QStringLiteral("Açıklama Kayıt İşlemleri"));
    addItem(m, QStringLiteral("Açıklama_Kayıtlarını_Düzenle"), QStringLiteral("Açıklama Kayıtlarını Düzenle"));
    // The captions carry the chosen list as the menu opens.
    connect(m, &QMenu::aboutToShow, this, [this] {
        // Built when the menu opens, because the tabs do not exist yet while the menu is made and
        // the choice changes later. On the first tab the text reads "Mutabakat [Form BA (Alış
        // Faturaları) ]".
        const QString c = QStringLiteral("Mutabakat [") + tabCaption() + QStringLiteral(" ]");
        action(QStringLiteral("Mutabakat"))->setText(c);
        if (QAction *p = action(QStringLiteral("PopUp_Mutabakat")))
            p->setText(c);
    });
    addGoToMenu(QStringLiteral("Mükellef_Seçimi"));
    MuhPencere::aracVeModulMenuleri(chrome_, [this](QMenu *m, const QString &key, const QString &caption, const QKeySequence &sc) {
        addItem(m, key, caption, sc);
    });
    // One context menu serves both lists; setupListGrid() connects each grid to it, and the
    // caption is refreshed on opening to name the list it will act on.
    popup_ = new QMenu(this);
    addItem(popup_, QStringLiteral("PopUp_Mutabakat"), QStringLiteral("Mutabakat"));
    connect(popup_, &QMenu::aboutToShow, this, [this] {
        action(QStringLiteral("PopUp_Mutabakat"))->setText(QStringLiteral("Mutabakat [") + tabCaption() + QStringLiteral(" ]"));
    });
}

void FrmMuhRprBAForm::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    auto *split = new QSplitter(this);
    lay->addWidget(split);

    auto *pane = new QGroupBox(QStringLiteral("Dönem"), split);
    pane->setObjectName(QStringLiteral("Dönem"));
    auto *pl = new QVBoxLayout(pane);
    period_ = new GridControl(pane);
    period_->setObjectName(QStringLiteral("GridDonem"));
    MuhGrid::col(period_, QStringLiteral("Adı"), QStringLiteral("Ay"), 1000);
    MuhGrid::col(period_, QStringLiteral("Önizleme"), QStringLiteral("Dönem"), 2700);
    MuhGrid::col(period_, QStringLiteral("İlk Tarih"), QStringLiteral("İlk Tarih"), 900)->setVisible(false);
    MuhGrid::col(period_, QStringLiteral("Son Tarih"), QStringLiteral("Son Tarih"), 900)->setVisible(false);
    MuhGrid::col(period_, QStringLiteral("Ay"), QStringLiteral("Ay No"), 500)->setVisible(false);
    period_->setDataMode(1);
    period_->setAllowEdit(false);
    gxPeriod_ = new clsGridEX(this);
    gxPeriod_->init(period_);
    pl->addWidget(period_);
    build_ = new QPushButton(QStringLiteral("&Fişlerden Oluştur"), pane);
    build_->setObjectName(QStringLiteral("cmdOlustur"));
    pl->addWidget(build_);
    connect(build_, &QPushButton::clicked, this, [this] { olustur(); });

    // The tab order carries meaning: index 0 is BA and index 1 is BS. tab() returns this index,
    // and the SQL filter, the account expression and the XML type are chosen from it.
    tabs_ = new QTabWidget(split);
    tabs_->setObjectName(QStringLiteral("TabListe"));
    ba_ = new GridControl(tabs_);
    ba_->setObjectName(QStringLiteral("GridFormA"));
    bs_ = new GridControl(tabs_);
    bs_->setObjectName(QStringLiteral("GridFormB"));
    tabs_->addTab(ba_, QStringLiteral("Form BA (Alış Faturaları)"));
    tabs_->addTab(bs_, QStringLiteral("Form BS (Satış Faturaları)"));
    // These must exist before setupListGrid() runs, which picks one of them by tab number and
    // initialises it.
    gxBa_ = new clsGridEX(this);
    gxBs_ = new clsGridEX(this);
    setupListGrid(ba_, 0);
    setupListGrid(bs_, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({330, 850});
    // Connected after both tabs are in, because QTabWidget reports a change of the current tab
    // when the first one is added.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) { tabChanged(); });
    // loading_ is raised while code fills the period grid or moves its row, so that only a move by
    // the user reads the list from here.
    connect(gxPeriod_, &clsGridEX::rowChange, this, [this](int) {
        if (!loading_)
            reload();
    });
}

// Sets up one list: columns, value lists, row style, group captions and mouse handling. Both lists
// get the same columns and differ only in the entries of the "AS" value list.
void FrmMuhRprBAForm::setupListGrid(GridControl *g, int tab)
{
    clsGridEX *gx = tab == 1 ? gxBs_ : gxBa_;
    // The keys are field names of Byn_Frm, which reload() reads with SELECT *, so they have to
    // match the table letter for letter. A numeric sort also brings the "#,##0" format.
    struct Col {
        const char *key, *caption;
        int width;
        int sort;
        bool shown;
    } const cols[] = {
        {"IsMutabakat", "Mutabık", 700, GridCodes::SortText, true},
        {"Soyadı-Adı (Ünvanı)", "Soyadı-Adı (Ünvanı)", 3000, GridCodes::SortText, true},
        {"Vergi Kimlik Numarası", "Vergi Kimlik No", 1300, GridCodes::SortText, true},
        {"TC Kimlik No", "TC Kimlik No", 1400, GridCodes::SortText, true},
        {"Belge Sayısı", "Belge", 700, GridCodes::SortNumeric, true},
        {"Mal ve Hizmetlerin Toplam Bedeli (Kdv Hariç)", "Tutar (Kdv Hariç)", 1500, GridCodes::SortNumeric, true},
        {"Ülkesi", "Ülkesi", 1500, GridCodes::SortNumeric, true},
        {"Mutabakat Notu", "Mutabakat Notu", 2000, GridCodes::SortText, true},
        {"Mutabakat", "Mutabakat Durumu", 1900, GridCodes::SortNumeric, true},
        {"AS", "Liste", 2300, GridCodes::SortText, false},
        {"Dönem", "Dönem", 700, GridCodes::SortNumeric, false},
        {"Telefon", "Telefon", 1400, GridCodes::SortText, true},
        {"Faks", "Faks", 1400, GridCodes::SortText, true},
        {"E-Posta", "E-Posta", 1800, GridCodes::SortText, true},
        {"RowId", "RowId", 700, GridCodes::SortNumeric, false},
    };
    for (const Col &c : cols) {
        GridColumn *col = MuhGrid::col(g, QString::fromUtf8(c.key), QString::fromUtf8(c.caption), c.width, c.sort,
                                       c.sort == GridCodes::SortNumeric ? QStringLiteral("#,##0") : QString());
        col->setVisible(c.shown);
        // A text box is the starting point; the check box and the drop-down columns replace it
        // further down, so those settings must come after this loop.
        col->setEditType(GridCodes::EditTextBox);
    }
    GridColumn *check = g->columns().item(QStringLiteral("IsMutabakat"));
    check->setColumnType(GridCodes::ColCheckBox);
    check->setEditType(GridCodes::EditCheckBox);
    g->columns().item(QStringLiteral("Belge Sayısı"))->setAggregateFunction(2);
    g->columns().item(QStringLiteral("Mal ve Hizmetlerin Toplam Bedeli (Kdv Hariç)"))->setAggregateFunction(2);
    GridColumn *ulke = g->columns().item(QStringLiteral("Ülkesi"));
    ulke->setEditType(GridCodes::EditDropDown);
    ulke->setHasValueList(true);
    ulke->setReplaceValues(true);
    // The row keeps the country code itself and only the shown text is padded: code 52 appears as
    // "052 - " followed by the name. This is why the column sorts as a number although it displays
    // text.
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT Kodu, [Adı] FROM BYN_UlkeKodlari ORDER BY Kodu"),
                                                       mdlQuxorDB::puCn_ado(2)))
        ulke->valueList().add(it.value, QString::number(it.value.toInt()).rightJustified(3, QLatin1Char('0')) +
                                             QStringLiteral(" - ") + it.text);
    GridColumn *mut = g->columns().item(QStringLiteral("Mutabakat"));
    mut->setEditType(GridCodes::EditDropDown);
    mut->setHasValueList(true);
    mut->setReplaceValues(true);
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowId, [Adı] FROM MUH_Byn_BABS_Mutabakat ORDER BY RowId"),
                                                       mdlQuxorDB::puCn_ado(2)))
        mut->valueList().add(it.value, it.text);
    GridColumn *as = g->columns().item(QStringLiteral("AS"));
    as->setEditType(GridCodes::EditDropDown);
    as->setHasValueList(true);
    as->setReplaceValues(true);
    // Odd codes belong to BA and even ones to BS: 1 and 2 are above the threshold, 3 and 4 below
    // it. The same split is repeated in the filter of reload() and in the group captions, and the
    // three have to agree.
    if (tab == 0) {
        as->valueList().add(QStringLiteral("1"), QStringLiteral("Form Ba (Tutar Tabanı Üstü)"));
        as->valueList().add(QStringLiteral("3"), QStringLiteral("Form Ba (Tutar Tabanı Altı)"));
    } else {
        as->valueList().add(QStringLiteral("2"), QStringLiteral("Form Bs (Tutar Tabanı Üstü)"));
        as->valueList().add(QStringLiteral("4"), QStringLiteral("Form Bs (Tutar Tabanı Altı)"));
    }
    g->setDataMode(1);
    // mutabakat() reports on the selected rows, so more than one can be marked.
    g->setMultiSelect(true);
    // Reconciled rows step back.
    g->formatStyles().add(QStringLiteral("Mutabik")).foreColor = 0x808080;
    // The returned name has to be the one registered in formatStyles() just above; an empty string
    // leaves the row with its normal look.
    g->setRowStyleHook([this, g, gx](int pos) {
        // Group header rows have no source row behind them and carry no reconciled flag, so they
        // are left out before the value is read.
        if (!g->recordSet() || g->sourceRowAt(pos) < 0)
            return QString();
        return mdlMainLibrary::gf_bln_toBoolean(gx->valueRC(pos, QStringLiteral("IsMutabakat"))) ? QStringLiteral("Mutabik")
                                                                                                : QString();
    });
    // Turns raw group values into readable headings with a row count. Month 3 with five rows gives
    // "Dönem : 03  (5 Adet)". The column is recognised by its key and not by its level, so
    // changing the group order does not mix up the captions.
    g->setGroupCaptionHook([g](int level, const QString &value, int count) {
        const QList<GridControl::SortKey> groups = g->groups();
        const GridColumn *gc = level < groups.size() ? g->columns().item(groups.at(level).colIndex) : nullptr;
        QString shown = value;
        if (gc && gc->key() == QStringLiteral("Dönem")) {
            shown = QStringLiteral("Dönem : ") + value.rightJustified(2, QLatin1Char('0'));
        } else if (gc && gc->key() == QLatin1String("AS")) {
            static const char *const lists[] = {"Form Ba (Tutar Tabanı Üstü)", "Form Bs (Tutar Tabanı Üstü)",
                                                "Form Ba (Tutar Tabanı Altı)", "Form Bs (Tutar Tabanı Altı)"};
            const int code = value.toInt();
            // Codes run from 1 to 4 and the array from 0, so code 2 takes lists[1], the BS list
            // above the threshold. A value outside the range is shown as it is stored.
            if (code >= 1 && code <= 4)
                shown = QString::fromUtf8(lists[code - 1]);
        }
        return shown + QStringLiteral("  (") + QString::number(count) + QStringLiteral(" Adet)");
    });
    gx->init(g, nullptr, this);
    gx->setFormChrome(chrome_->form());
    // Without this policy Qt does not emit customContextMenuRequested, and the popup would not
    // open.
    g->tableView()->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports the point in viewport coordinates, so it is mapped through the
    // viewport; mapping through the view itself would shift the menu by the headers.
    connect(g->tableView(), &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint &p) { popup_->popup(g->tableView()->viewport()->mapToGlobal(p)); });
    connect(gx, &clsGridEX::dblClickCell, this, [this] { detayGoster(); });
}

// The order matters: reload() needs link_, and setMonth() needs the twelve period rows to stand
// on. tabChanged() is called directly because selecting tab 0 while it is already current emits no
// signal, and the report caption and the focus still have to be set.
void FrmMuhRprBAForm::init()
{
    QX_TRACE("FrmMuhRprBAForm", "Init");
    if (!cn_)
        cn_ = mdlQuxorDB::puCn_ado(1);
    link_ = std::make_unique<DbGridConnection>(cn_);
    readSettings();
    fillPeriods();
    const int m = mdlQuxorDB::puAy_int();
    // A working month outside 1 to 12 falls back to January.
    setMonth(m >= 1 && m <= 12 ? m : 1);
    tabs_->setCurrentIndex(0);
    tabChanged();
}

// Account expressions and the XML sender flag are read from the taxpayer's own database through
// cn_. The threshold and the list option come from the common definitions, so they are the same
// for every taxpayer. Run it again whenever cn_ changes.
void FrmMuhRprBAForm::readSettings()
{
    using namespace MdlQuxorGenel;
    hkodBA_ = PRMValue(PrmRead, kBaBsSection, QStringLiteral("HKOD_BA"), PrmGivenDatabase, QString(), cn_).toString();
    hkodBS_ = PRMValue(PrmRead, kBaBsSection, QStringLiteral("HKOD_BS"), PrmGivenDatabase, QString(), cn_).toString();
    taban_ = mdlMainLibrary::gf_dbl_toDouble(
        PRMValue(PrmRead, kBaBsSection, QStringLiteral("TUTAR_TABAN"), PrmCommonDefinitions, QStringLiteral("0")).toString());
    // Only the stored text "1" sets the check mark; a missing parameter arrives as the default "0"
    // and clears it.
    action(QStringLiteral("Mutabakat_Liste"))
        ->setChecked(PRMValue(PrmRead, kBaBsSection, QStringLiteral("LISTE"), PrmCommonDefinitions, QStringLiteral("0")).toString() ==
                     QLatin1String("1"));
    action(QStringLiteral("XML_Gönderen"))
        ->setChecked(PRMValue(PrmRead, QStringLiteral("BEYAN"), QStringLiteral("XML_GONDEREN"), PrmGivenDatabase,
                              QStringLiteral("0"), cn_)
                         .toString() == QLatin1String("1"));
}

// Mirrors readSettings(): the section, name and storage place of each value must be the same in
// both. The per-taxpayer values go to whatever cn_ points at, so call it before the connection is
// switched.
void FrmMuhRprBAForm::saveOptions()
{
    using namespace MdlQuxorGenel;
    if (!cn_)
        return;
    PRMValue(PrmWrite, QStringLiteral("BEYAN"), QStringLiteral("XML_GONDEREN"), PrmGivenDatabase,
             action(QStringLiteral("XML_Gönderen"))->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), cn_);
    PRMValue(PrmWrite, kBaBsSection, QStringLiteral("HKOD_BA"), PrmGivenDatabase, hkodBA_, cn_);
    PRMValue(PrmWrite, kBaBsSection, QStringLiteral("HKOD_BS"), PrmGivenDatabase, hkodBS_, cn_);
    // Written with two decimals and a point whatever the system locale, so 5000 is stored as
    // "5000.00".
    PRMValue(PrmWrite, kBaBsSection, QStringLiteral("TUTAR_TABAN"), PrmCommonDefinitions, QString::number(taban_, 'f', 2));
    PRMValue(PrmWrite, kBaBsSection, QStringLiteral("LISTE"), PrmCommonDefinitions,
             action(QStringLiteral("Mutabakat_Liste"))->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Tries to save what is open in both lists. The open cell is ended first so that its value is part
// of the row when update() writes it.
void FrmMuhRprBAForm::closing()
{
    for (GridControl *g : {ba_, bs_})
        (void)g->endCellEdit(true);  // the window goes: a refusal was named by the grid
    (void)gxBa_->update();  // the window goes: a refusal was named by the grid
    (void)gxBs_->update();  // the window goes: a refusal was named by the grid
}

// Fills one row per month of the working year, in calendar order. month() takes the month from the
// row's position, so rows must not be added, left out or reordered here.
void FrmMuhRprBAForm::fillPeriods()
{
    const int y = mdlQuxorDB::puYil_int();
    QVector<QVector<QVariant>> rows;
    for (int m = 1; m <= 12; ++m) {
        // The last day is one day before the first of the next month, which takes care of month
        // lengths and leap years: for February 2024, 01.03.2024 minus a day is 29.02.2024.
        const QDate first(y, m, 1), last = first.addMonths(1).addDays(-1);
        rows.push_back({QString::fromUtf8(kBaBsMonths[m - 1]), first.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                                                               last.toString(QStringLiteral("dd.MM.yyyy")),
                        qx::dayNumber(first), qx::dayNumber(last), m});
    }
    // Binding the rows can move the current row, which would otherwise start a reload() halfway
    // through the setup.
    loading_ = true;
    periodRs_ = std::make_shared<GridRowsRecordSet>(
        QStringList{QStringLiteral("Adı"), QStringLiteral("Önizleme"), QStringLiteral("İlk Tarih"), QStringLiteral("Son Tarih"),
                    QStringLiteral("Ay")},
        QVector<int>{GridDataType::Text, GridDataType::Text, GridDataType::Double, GridDataType::Double, GridDataType::Integer},
        std::move(rows), QString());
    period_->setRecordSet(periodRs_);
    loading_ = false;
}

// Gives 0, the BA list, as long as the tabs have not been created.
int FrmMuhRprBAForm::tab() const { return tabs_ ? tabs_->currentIndex() : 0; }

// Source rows count from 0, so row 0 is January and 1 is added. Without a record set or a current
// data row the answer is 1, which keeps the result valid for QDate and for indexing kBaBsMonths.
int FrmMuhRprBAForm::month() const
{
    const int r = period_->recordSet() ? period_->sourceRowAt(period_->row()) : -1;
    return r >= 0 ? r + 1 : 1;
}

// Values outside 1 to 12 are pulled to the nearest end. The row signal is held back and reload()
// is called once by hand, so the list is read even when the row was already on that month.
void FrmMuhRprBAForm::setMonth(int m)
{
    loading_ = true;
    period_->setRow(qBound(1, m, 12));
    loading_ = false;
    reload();
}

// Built from the working year and the chosen month, as a day number, the form in which the voucher
// and XML functions receive the period.
qint32 FrmMuhRprBAForm::firstDay() const { return qint32(qx::dayNumber(QDate(mdlQuxorDB::puYil_int(), month(), 1))); }

// For December, 01.12 plus a month is 01.01 of the next year, and a day less is 31.12, so the year
// end needs no special case.
qint32 FrmMuhRprBAForm::lastDay() const
{
    return qint32(qx::dayNumber(QDate(mdlQuxorDB::puYil_int(), month(), 1).addMonths(1).addDays(-1)));
}

QString FrmMuhRprBAForm::tabCaption() const { return tabs_->tabText(tab()); }

// Reads the shown list for the chosen month. The other list keeps its earlier rows until its tab
// is opened, when tabChanged() calls this again. Pending edits are saved first, since rebinding
// replaces the rows; a refused edit stops the reading and leaves the list as it is.
void FrmMuhRprBAForm::reload()
{
    // Signals can arrive before init() has made the link; they end here.
    if (!link_)
        return;
    GridControl *g = listGrid(tab());
    clsGridEX *gx = listGridEX(tab());
    if (!g->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    if (!gx->update())
        return;  // the refused row was named and stays: nothing runs
    // The codes are quoted because [AS] holds text. Each list takes both its codes, so rows below
    // the threshold are shown as well, in a group of their own.
    const QString codes = tab() == 1 ? QStringLiteral("'2', '4'") : QStringLiteral("'1', '3'");
    // The month is the period row's own number.
    const QString sql = QStringLiteral("SELECT * FROM Byn_Frm WHERE ( [Dönem] = %1 ) AND ( [AS] IN ( %2 ) ) "
                                       "ORDER BY [AS], [Soyadı-Adı (Ünvanı)]")
                            .arg(month())
                            .arg(codes);
    if (!gx->rebindEX(link_.get(), sql)) {
        bbMessage(QStringLiteral("Bildirim kayıtları okunamadı."), qx::IconExclamation);
        return;
    }
    // A row added by hand gets the shown month; with another one it would vanish at the next
    // reading, because the query filters on [Dönem].
    g->columns().item(QStringLiteral("Dönem"))->setDefaultValue(month());
    // Month is the outer group and list code the inner one. The indexes are looked up by key, so
    // the column table can be reordered without touching this.
    g->setGroups({{g->columns().item(QStringLiteral("Dönem"))->index(), 1}, {g->columns().item(QStringLiteral("AS"))->index(), 1}});
    applyEditRights();
}

// With the check item off, rows cannot be added or deleted and only the reconciled mark and its
// note can be entered; with it on, all columns open. Both lists are set in one go, so switching
// tabs does not change the rights.
void FrmMuhRprBAForm::applyEditRights()
{
    const bool all = action(QStringLiteral("Güncellemeye_İzin_Ver"))->isChecked();
    for (int t = 0; t < 2; ++t) {
        GridControl *g = listGrid(t);
        clsGridEX *gx = listGridEX(t);
        g->setAllowAddNew(all);
        g->setAllowDelete(all);
        // Grid columns are numbered from 1, so the loop includes count().
        for (int i = 1; i <= g->columns().count(); ++i) {
            const QString k = g->columns().item(i)->key();
            gx->setColSelectable(k, all || k == QLatin1String("IsMutabakat") || k == QLatin1String("Mutabakat Notu"));
        }
    }
}

// The menu caption follows the tab because taslakRapor() prints whichever list is shown. The list
// is read again here since the month may have changed while this tab was hidden.
void FrmMuhRprBAForm::tabChanged()
{
    action(QStringLiteral("Taslak_Rapor"))
        ->setText(tab() == 1 ? QStringLiteral("Taslak Rapor (Form BS)") : QStringLiteral("Taslak Rapor (Form BA)"));
    reload();
    listGrid(tab())->setFocus();
}

void FrmMuhRprBAForm::olustur()
{
    QX_TRACE("FrmMuhRprBAForm", "cmdOlustur_Click");
    const QString list = tab() == 1 ? QStringLiteral("BS (Satışlar) ") : QStringLiteral("BA (Alımlar) ");
    const QString expr = tab() == 1 ? hkodBS_ : hkodBA_;
    // Checked before the question: without an account expression there is nothing to rebuild the
    // rows from, and the existing ones should not be put at stake.
    if (expr.trimmed().isEmpty()) {
        bbMessage(list + QStringLiteral("Hesap kod(lar) girilmemiş!.."), qx::IconCritical);
        return;
    }
    // The existing rows of this month and form are replaced, including changes made by hand, so
    // any answer but Yes stops here.
    if (bbMessage(QStringLiteral("Bu işlem '") + bbDate(firstDay()) + QStringLiteral(" - ") + bbDate(lastDay()) +
                      QStringLiteral("' dönemine ait tüm ") + list + QStringLiteral(" kayıtlarını silip\r\n"
                                                                                    "fişlerden yeniden oluşturacaktır. Emin misiniz?"),
                  qx::IconQuestion, qx::MsgYesNo, 0, 1) != qx::ResYes)
        return;
    // The list lets go of its rows before they are replaced.
    GridControl *g = listGrid(tab());
    if (!g->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    if (!listGridEX(tab())->update())
        return;  // the refused row was named and stays: nothing runs
    g->setRecordSet(nullptr);
    BaBsCariListesi cariler;
    QString error;
    WindowKit::BusyCursor busy;
    BaBsOkuma r;
    // If the account card list cannot be read, prAutomaticRead() is not called, so the month's
    // rows are not touched; the reason travels in r to the common failure message below.
    if (!cariler.oku(mdlQuxorDB::puCn_ado(4), &error)) {
        r.error = error;
    } else {
        r = prAutomaticRead(tab() == 1 ? BaBsSatis : BaBsAlis, firstDay(), lastDay(), month(), expr, taban_, cn_, cariler);
    }
    // The normal cursor returns before a message box can appear.
    busy.release();
    // Runs after a failure as well, because the grid was emptied above and has to show the rows
    // that are still in the database.
    reload();
    if (!r.ok) {
        bbMessage(QStringLiteral("Kayıtlar oluşturulamadı; dönemin önceki kayıtları olduğu gibi bırakıldı.\n") + r.error,
                  qx::IconCritical);
        return;
    }
    bbMessage(QStringLiteral("Kayıtlar oluşturuldu."), qx::IconInformation, qx::MsgOk, 2);
}

// The box works on copies, so cancelling leaves the members as they were. Accepted expressions are
// cleaned, kept and saved at once. Rows already in the lists stay the same until olustur() is run.
void FrmMuhRprBAForm::tanimlamalar()
{
    QString a = hkodBA_, s = hkodBS_;
    double t = taban_;
    if (MUH_FormBA_HKodTanim(1, cn_, a, s, t))
        return;
    hkodBA_ = babsIfadeTemizle(a);
    hkodBS_ = babsIfadeTemizle(s);
    taban_ = t;
    saveOptions();
}

// Prints the shown list straight from its grid, not from a report template. The headings are set
// on each call because the taxpayer may have changed since the last one.
void FrmMuhRprBAForm::taslakRapor()
{
    clsGridEX *gx = listGridEX(tab());
    // Without printer properties the preview still opens, just without these headings.
    if (GridPrinterProperties *p = gx->printerProperties()) {
        p->headerTexts[0] = QStringLiteral("Form BA/BS");
        p->headerTexts[1] = bbFirm("Adı") + QLatin1Char(' ') + bbFirm("Soyadı");
        p->headerTexts[2] = bbFirm("Vergi Daire") + QLatin1Char(' ') + bbFirm("Vergi Sicil No");
        p->footerTexts[1] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), gx);
}

// Covers both forms of the chosen month whatever tab is open: the query takes all four list codes
// and sorts by them, so each form's rows stay together.
void FrmMuhRprBAForm::bildirimDokumu()
{
    ReportJob job;
    job.templatePath = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_rapor/_muhasebe/_normal/MUH_BaBs.qxr");
    job.connection = QStringLiteral("Cn1");
    job.database = cn_->path();
    job.queries = {{QStringLiteral("RS1"), QStringLiteral("SELECT * FROM Byn_Frm WHERE ( [Dönem] = %1 ) AND ( [AS] IN ( '1', '2', '3', '4' ) ) "
                                                          "ORDER BY [AS], [Soyadı-Adı (Ünvanı)]")
                                               .arg(month())}};
    job.variables = {{QStringLiteral("_Firma1"), bbFirm("Adı")},
                     {QStringLiteral("_Firma2"), bbFirm("Soyadı")},
                     {QStringLiteral("_VrgDaire"), bbFirm("Vergi Daire")},
                     {QStringLiteral("_VrgNo"), bbFirm("Vergi Sicil No")},
                     {QStringLiteral("_TCKNo"), bbFirm("TC Kimlik No")},
                     {QStringLiteral("_Month"), month()},
                     {QStringLiteral("_Year"), int(mdlQuxorDB::puYil_int())}};
    (void)runReport(job, this);  // it tells every failure
}

// Reports on the selected rows of the shown list. The report is given the database path and runs
// its own query, so edits must be written first or it would print the older values.
void FrmMuhRprBAForm::mutabakat()
{
    GridControl *g = listGrid(tab());
    clsGridEX *gx = listGridEX(tab());
    if (!g->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    if (!gx->update())
        return;  // the refused row was named and stays: nothing runs
    QStringList ids;
    for (int pos : g->selectedPositions()) {
        // Selected group headers have no row behind them and are passed over; so is a row without
        // a positive RowId, which the query could not find.
        if (g->sourceRowAt(pos) < 0)
            continue;
        const qint64 id = mdlMainLibrary::gf_lng_toLong(gx->valueRC(pos, QStringLiteral("RowId")));
        if (id > 0)
            ids << QString::number(id);
    }
    // With nothing usable selected the command ends quietly; an empty IN ( ) list would not be
    // valid SQL.
    if (ids.isEmpty())
        return;
    ReportJob job;
    job.templatePath = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_rapor/_muhasebe/_normal/MUH_Mutabakat.qxr");
    job.connection = QStringLiteral("CN1");
    job.database = cn_->path();
    job.outline = 200;
    // The selection is the grid's own numbers, each written as a number.
    job.queries = {{QStringLiteral("RS1"), QStringLiteral("SELECT * FROM Byn_Frm WHERE ( RowId IN ( ") + ids.join(QStringLiteral(", ")) +
                                               QStringLiteral(" ) ) ORDER BY [Soyadı-Adı (Ünvanı)]")}};
    // Here the month is passed as its name, while bildirimDokumu() passes the number under the
    // same variable name, so the two sets are not interchangeable.
    job.variables = {{QStringLiteral("_Year"), int(mdlQuxorDB::puYil_int())},
                     {QStringLiteral("_Month"), QString::fromUtf8(kBaBsMonths[month() - 1])},
                     {QStringLiteral("_Musavir1"), bbPhone("SM Telefon Kod", "SM Telefon No")},
                     {QStringLiteral("_Musavir2"), bbPhone("SM Faks Kod", "SM Faks No")},
                     {QStringLiteral("_Musavir3"), bbFirm("SM E-Posta")},
                     {QStringLiteral("_Mukellef1"), bbPhone("Telefon Kod", "Telefon No")},
                     {QStringLiteral("_Mukellef2"), bbPhone("Faks Kod", "Faks No")},
                     {QStringLiteral("_Mukellef3"), bbFirm("E-Posta")},
                     {QStringLiteral("_Firma1"), bbFirm("Adı")},
                     {QStringLiteral("_Firma2"), bbFirm("Soyadı")},
                     {QStringLiteral("_List"), action(QStringLiteral("Mutabakat_Liste"))->isChecked() ? 1 : 0}};
    (void)runReport(job, this);  // it tells every failure
}

void FrmMuhRprBAForm::detayGoster()
{
    GridControl *g = listGrid(tab());
    clsGridEX *gx = listGridEX(tab());
    // Grid rows count from 1. A group header has no source row and therefore no firm to look up,
    // so the user is asked to pick a record.
    if (g->row() < 1 || g->sourceRowAt(g->row()) < 0) {
        (void)bbMessage(QStringLiteral("Önce listeden bir kayıt seçiniz."));
        return;
    }
    // The firm name does two jobs: babsBelgeler() receives it to find the documents, and it
    // becomes the outer group heading.
    const QString title = gx->valueC(QStringLiteral("Soyadı-Adı (Ünvanı)")).toString();
    // Nothing is shown while the list has no "+" accounts; an unreadable
    // chart is said by babsBelgeler below.
    const std::optional<QString> plus = prBaBsHspQuery_str(tab() == 1 ? hkodBS_ : hkodBA_, 0, cn_);
    // Two cases are kept apart: an optional without a value means the accounts could not be worked
    // out and goes on to the error from babsBelgeler(), while an empty text means no accounts are
    // defined.
    if (plus && plus->isEmpty()) {
        (void)bbMessage(QStringLiteral("Form BA/BS için hesap kodu tanımlı değil: belge dökümü gösterilemez."));
        return;
    }
    qx::DbRows rows;
    QString error;
    if (!babsBelgeler(tab() == 1 ? BaBsSatis : BaBsAlis, firstDay(), lastDay(), tab() == 1 ? hkodBS_ : hkodBA_, title, cn_,
                      &rows, &error)) {
        bbMessage(error, qx::IconExclamation);
        return;
    }
    QVector<QVector<QVariant>> data;
    // The first three fields of a result row are joined into one voucher heading, such as "Ref
    // (12) - (05.03.2024) - " and the third field. Fields 3 to 8 fill the remaining six columns in
    // order, so the query's field order and the column lists below must stay in step.
    for (const auto &r : rows.rows)
        data.push_back({title,
                        QStringLiteral("Ref (") + r.at(0).toString() + QStringLiteral(") - (") +
                            bbDate(qint32(mdlMainLibrary::gf_dbl_toDouble(r.at(1)))) + QStringLiteral(") - ") + r.at(2).toString(),
                        r.at(3), r.at(4), r.at(5), r.at(6), r.at(7), r.at(8)});
    // This grid is not shown as a window of its own; it exists to feed the preview. It is declared
    // before dx and so outlives it, which matters because dx works on it.
    GridControl detail;
    detail.setObjectName(QStringLiteral("GridDetay"));
    MuhGrid::col(&detail, QStringLiteral("Grup"), QStringLiteral("Grup"), 1000)->setVisible(false);
    MuhGrid::col(&detail, QStringLiteral("Fiş"), QStringLiteral("Fiş"), 1000)->setVisible(false);
    MuhGrid::col(&detail, QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), 1800)->setTotalRowPrefix(QStringLiteral("Adet : "));
    MuhGrid::col(&detail, QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Adı"), 2600);
    MuhGrid::col(&detail, QStringLiteral("Evrak Tarihi"), QStringLiteral("Evrak Tarihi"), 1000, GridCodes::SortDate);
    MuhGrid::col(&detail, QStringLiteral("Evrak No"), QStringLiteral("Evrak No"), 2000);
    // The format has three parts: positive, negative in parentheses and zero as a blank. A line
    // posted on one side therefore leaves the other side empty instead of printing 0.00.
    MuhGrid::col(&detail, QStringLiteral("Borç"), QStringLiteral("Borç"), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.00;(#,##0.00);\" \""))
        ->setAggregateFunction(2);
    MuhGrid::col(&detail, QStringLiteral("Alacak"), QStringLiteral("Alacak"), 1300, GridCodes::SortNumeric,
                 QStringLiteral("#,##0.00;(#,##0.00);\" \""))
        ->setAggregateFunction(2);
    detail.setDataMode(1);
    detail.setAllowEdit(false);
    auto rs = std::make_shared<GridRowsRecordSet>(
        QStringList{QStringLiteral("Grup"), QStringLiteral("Fiş"), QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı"),
                    QStringLiteral("Evrak Tarihi"), QStringLiteral("Evrak No"), QStringLiteral("Borç"), QStringLiteral("Alacak")},
        QVector<int>{GridDataType::Text, GridDataType::Text, GridDataType::Text, GridDataType::Text, GridDataType::Date,
                     GridDataType::Text, GridDataType::Double, GridDataType::Double},
        std::move(data), QStringLiteral("TableBA"));
    detail.setRecordSet(rs);
    // All rows carry the same name in "Grup", which makes a single outer group; the inner one
    // gathers the lines of each voucher under its heading.
    detail.setGroups({{detail.columns().item(QStringLiteral("Grup"))->index(), 1},
                      {detail.columns().item(QStringLiteral("Fiş"))->index(), 1}});
    clsGridEX dx;
    dx.init(&detail);
    if (GridPrinterProperties *p = dx.printerProperties()) {
        p->headerTexts[0] = QStringLiteral("Form BA/BS");
        p->headerTexts[1] = bbFirm("Adı") + QStringLiteral("\r\n") + bbFirm("Soyadı");
        p->headerTexts[2] = bbFirm("Vergi Daire") + QStringLiteral("\r\n") + bbFirm("Vergi Sicil No");
        p->footerTexts[1] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), &dx);
    detail.setRecordSet(nullptr);
}

void FrmMuhRprBAForm::xmlHazirla()
{
    QX_TRACE("FrmMuhRprBAForm", "XML_Hazirla");
    // Both lists are saved although the file covers just one form, because babsXmlHazirla() gets
    // the connection and not the grid, so values still in an editor would be missed.
    for (GridControl *g : {ba_, bs_})
        if (!g->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
    if (!gxBa_->update())
        return;  // the refused row was named and stays: nothing runs
    if (!gxBs_->update())
        return;  // the refused row was named and stays: nothing runs
    // The check mark is read at the moment of use, so a change counts at once, even before
    // saveOptions() has stored it.
    const bool sender = action(QStringLiteral("XML_Gönderen"))->isChecked();
    const BaBsXml xml = babsXmlHazirla(tab() == 1 ? BaBsSatis : BaBsAlis, month(), firstDay(), lastDay(), sender, cn_);
    // Warnings are shown and the work goes on; the errors tested next end it before a file is
    // written. When both exist, the user sees the warnings first.
    if (!xml.uyarilar.isEmpty()) {
        ClsMssgHstry h;
        for (const QString &w : xml.uyarilar)
            h.mssgAdd(w);
        h.setMssgTitle(QStringLiteral("BA/BS Bildirimi Hata Listesi"));
        qx::MessageRequest r;
        r.text = h.markupPage();
        r.isMarkup = true;
        r.title = kBaBsTitle;
        r.icon = qx::IconExclamation;
        r.source = QStringLiteral("FrmMuhRprBAForm");
        qx::showMessage(r);
    }
    if (!xml.hatalar.isEmpty()) {
        ClsMssgHstry h;
        for (const QString &e : xml.hatalar)
            h.mssgAdd(e);
        h.mssgShowList(windowTitle());
        return;
    }
    QString error;
    // An empty result means the file was not written, and error then holds the reason.
    if (babsXmlYaz(xml, &error).isEmpty()) {
        bbMessage(error, qx::IconCritical);
        return;
    }
    bbMessage(QStringLiteral("'") + bbDate(firstDay()) + QLatin1Char('-') + bbDate(lastDay()) + QStringLiteral("' dönemine ait '") +
                  (tab() == 1 ? QStringLiteral("BS") : QStringLiteral("BA")) + QStringLiteral("' XML  dosyası oluşturuldu."),
              qx::IconInformation);
}

// Switches the window to another taxpayer without closing it. The steps after a successful choice
// repeat those of init(), except that the month starts at January and the open tab stays.
void FrmMuhRprBAForm::mukellefSecimi()
{
    auto *main = qobject_cast<FrmMuh_Ana *>(parentWidget());
    // Saved while cn_ is still the current taxpayer's connection; after the choice these values
    // would land in the next taxpayer's database.
    saveOptions();
    for (GridControl *g : {ba_, bs_}) {
        if (!g->endCellEdit(true))
            return;  // the refused value stays in its editor, named by the grid
        // The rows go before the choice, since they belong to the connection that may be replaced.
        g->setRecordSet(nullptr);
    }
    // If the choice is cancelled, or the parent is not the main window, cn_ and link_ are
    // unchanged and the emptied list is simply read again.
    if (!main || !MuhMukellef::gMukSecim(main)) {
        reload();
        return;
    }
    cn_ = mdlQuxorDB::puCn_ado(1);
    // The link is bound to one connection, so it has to be made anew for the new cn_; the old one
    // is freed here, after the grids have released its rows.
    link_ = std::make_unique<DbGridConnection>(cn_);
    readSettings();
    fillPeriods();
    setMonth(1);
}

void FrmMuhRprBAForm::notInVersion(const QString &caption)
{
    bbMessage(ModuleMenu::notInThisVersion(caption));
}

// Takes the keys given in buildMenu(), the context menu and the shared tool and module menus. A
// key that matches no branch ends in the not-in-this-version message, so a new menu item needs its
// own branch here.
void FrmMuhRprBAForm::menuClick(const QString &key)
{
    QX_TRACE("FrmMuhRprBAForm", "CtlForm1_MenuClick");
    QAction *a = action(key);
    // The ampersand marks the shortcut letter and would show up in a message, so it is removed. A
    // key without an action stands in as its own caption.
    const QString caption = a ? a->text().remove(QLatin1Char('&')) : key;
    // Keys with Turkish letters are compared through QStringLiteral; QLatin1String would read
    // their UTF-8 bytes as separate characters and would not match.
    if (key == QStringLiteral("Tanımlamalar")) {
        tanimlamalar();
    } else if (key == QLatin1String("Taslak_Rapor")) {
        taslakRapor();
    } else if (key == QStringLiteral("Bildirim_Dökümü")) {
        bildirimDokumu();
    } else if (key == QLatin1String("Mutabakat") || key == QLatin1String("PopUp_Mutabakat")) {
        mutabakat();
    } else if (key == QStringLiteral("Detay_Göster")) {
        detayGoster();
    } else if (key == QStringLiteral("XML_Hazırla")) {
        xmlHazirla();
    } else if (key == QStringLiteral("Güncellemeye_İzin_Ver")) {
        // The check item itself is the state; applyEditRights() reads it and applies it to both
        // lists.
        applyEditRights();
    } else if (key == QLatin1String("Mutabakat_Liste") || key == QStringLiteral("XML_Gönderen")) {
        // check items, read when used and kept at close
    } else if (key == QStringLiteral("Açıklama_Kayıt_İşlemleri")) {
        (void)MdlAcklm::AcklmListe(0, QString());
    } else if (key == QStringLiteral("Açıklama_Kayıtlarını_Düzenle")) {
        // The bulk description editor over the purchase and sales accounts.
        FrmQxrTopluIslem::ac(this, 1, nullptr, hkodBA_.isEmpty() ? hkodBS_ : hkodBA_ + QLatin1Char('+') + hkodBS_);
    } else if (key == QStringLiteral("Mükellef_Seçimi")) {
        mukellefSecimi();
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        if (MdlWQForm::hasTool(key))
            MdlWQForm::gAracAl(key);
        else
            notInVersion(caption);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // Options are saved before the module change is attempted, while cn_ is still this
        // window's connection. The window closes only if the change is accepted; otherwise it
        // stays open and usable.
        saveOptions();
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else {
        notInVersion(caption);
    }
}

namespace MuhBaBsPencere {

// The window lives on the stack, so runModal() must block until it closes. The connection is set
// before init(), which builds the grid link from it. ModulYonlendir() runs once the modal loop has
// ended, with the window object still alive until this function returns.
void open(FrmMuh_Ana &main)
{
    FrmMuhRprBAForm w(&main);
    w.setCN(mdlQuxorDB::puCn_ado(1));
    w.init();
    w.runModal();
    main.ModulYonlendir();
}

}  // namespace MuhBaBsPencere

#include "moc_FrmMuhRprBAForm.cpp"
