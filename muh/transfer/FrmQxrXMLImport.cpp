/*
 * Takes an accounting transfer file into a staging database, lets the user tick its documents,
 * then leads through the account codes and posts the ticked work to the year's books. The window
 * has two views that EkranModu switches: the document list with its detail panes, and the wizard.
 * MENU_XMLDosyaAL fills the staging database and the code lists, MENU_XML_Muhasebelestir checks
 * the date range and opens the wizard, and AsamaGoster moves through the steps until TransferBasla
 * runs. The grids, link_ and stagingCn_ all hang on the staging database, so they are released in
 * that order before it is removed or handed to the run.
 */
#include "muh/transfer/FrmQxrXMLImport.h"

#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhGridColumn.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

using namespace MdlXmlImport;

namespace {

const QString kXiwCaption = QStringLiteral("Ön Muhasebe Transfer");
const QString kXiwDocuments = QStringLiteral("SELECT * FROM XML_Hareket_Ana ORDER BY RowId");

// The firm panel of the file: captions and values at their twip positions.
class XiwFirmaPanel : public QWidget
{
public:
    // Keeps a pointer, not a copy: the FirmaPanel must outlive the widget, and whoever refills it
    // must call update() to have it drawn again.
    XiwFirmaPanel(const FirmaPanel *panel, QWidget *parent) : QWidget(parent), panel_(panel)
    {
        setObjectName(QStringLiteral("PicFirma"));
        setMinimumHeight(65);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFont normal = font();
        QFont bold = normal;
        bold.setBold(true);
        const int line = fontMetrics().height();
        for (const FirmaPanelItem &it : panel_->items) {
            p.setFont(it.bold ? bold : normal);
            // Positions are twips, 15 to a pixel at 96 dpi: x 300 and y 150 give pixel 20 and 10.
            // drawText takes the baseline, so one line height is added to keep the top of the text
            // at y.
            p.drawText(QPoint(it.x / 15, it.y / 15 + line), it.text);
        }
    }

private:
    const FirmaPanel *panel_;
};

GridControl *xiwGrid(QWidget *parent, const QString &name)
{
    auto *g = new GridControl(parent);
    g->setObjectName(name);
    return g;
}

}  // namespace

// Builds the caption of a group row. The count carries the closing bracket itself, so level 1 with
// "Alis" and 3 gives "Alış Faturaları (3) Adet". Level 0 and values not listed here show the value
// as it is.
QString FrmQxrXMLImport::cGridEX1_rowFormat(int level, const QString &value, int count) const
{
    const QString n = QString::number(count) + QStringLiteral(") Adet");
    if (level == 0)
        return value + QStringLiteral(" (") + n;
    if (value == u"Tahsil" || value == u"Tediye")
        return value + QStringLiteral(" Fişleri (") + n;
    if (value == u"Alis")
        return QStringLiteral("Alış Faturaları (") + n;
    if (value == u"Satis")
        return QStringLiteral("Satış Faturaları (") + n;
    if (value == u"AlisIade")
        return QStringLiteral("Alış İade Faturaları (") + n;
    if (value == u"SatisIade")
        return QStringLiteral("Satış İade Faturaları (") + n;
    return value + QStringLiteral(" (") + n;
}

namespace {

// Reads a tick whatever type the database or the editor hands over. Text counts as set only when
// it is exactly "true", "-1" or "1"; a number counts when it is not zero, and an invalid variant
// gives false.
bool xiwBool(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString)
        return v.toString() == u"true" || v.toString() == u"-1" || v.toString() == u"1";
    return v.toInt() != 0;
}

// A read-only grid over a query with bound values.
void xiwBind(GridControl *g, DbGridConnection *link, const QString &sql, const QVariantList &params)
{
    // Without a link the grid loses its record set, and so shows no rows of an earlier document.
    g->setRecordSet(link ? link->openRecordSet(sql, params) : nullptr);
}

int xiwMessage(const QString &text, int buttons, int icon, const QString &title = QString(), int defaultButton = 0)
{
    return qx::Messages(QStringLiteral("FrmQxrXMLImport")).sayTitled(title, text, icon, buttons, defaultButton);
}

}  // namespace

FrmQxrXMLImport::FrmQxrXMLImport(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmQxrXMLImport"));
    setProperty("quxorModule", 3);
}

// The progress hook holds this window's pointer, so it must be emptied here; a later import step
// would otherwise call into a destroyed window. The staging database goes too, if closing() has
// not already dropped it.
FrmQxrXMLImport::~FrmQxrXMLImport()
{
    dropStaging();
    setProgressHook({});
}

// Builds the window; setFormType must have been called before, as the captions depend on it. The
// chrome comes first because both grid builders hand chrome_->form() to their helpers, and
// EkranModu comes after both builders because it shows and focuses what they made.
bool FrmQxrXMLImport::load()
{
    QX_TRACE("FrmQxrXMLImport", "Form_Load");
    // The schemas of both versions are put in place at the first use.
    setWindowTitle(kXiwCaption);
    if (!installSchemas())
        xiwMessage(QStringLiteral("Aktarım dosyalarının şemaları kurulamadı."), qx::MsgOk, qx::IconCritical, windowTitle());
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    const QString key = QStringLiteral("Muhasebe\\transfer\\import");
    makeChrome(key);
    // Must come before buildDocuments, which reads the kept pane layout through option().
    setOptionsKey(key, UserSettings);
    const bool wqt = formType_ == 1;
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlem"));
    addItem(m, QStringLiteral("XML_Dosya_Al"), wqt ? QStringLiteral("WQT Dosya Al") : QStringLiteral("XML Dosya Al"),
            QKeySequence(Qt::CTRL | Qt::Key_D));
    // Stays disabled until a file has been read and its documents bound.
    addItem(m, QStringLiteral("XML_Muhasebeleştir"),
            wqt ? QStringLiteral("WQT Muhasebeleştir") : QStringLiteral("XML Muhasebeleştir"),
            QKeySequence(Qt::CTRL | Qt::Key_M))
        ->setEnabled(false);
    // The code grid's popup: not on the chrome's bar.
    popup_ = new QMenu(QStringLiteral("PopUp1"), this);
    popup_->setObjectName(QStringLiteral("PopUp1"));
    addItem(popup_, QStringLiteral("Kopyala"), QStringLiteral("Kopyala"));
    popup_->addSeparator();
    // Both paste entries wait for MENU_Kopyala, which enables them once a text that is not empty
    // was copied.
    addItem(popup_, QStringLiteral("Boşsa_Yapıştır"), QStringLiteral("Boşsa Yapıştır"))->setEnabled(false);
    addItem(popup_, QStringLiteral("Tümüne_Yapıştır"), QStringLiteral("Tümüne Yapıştır"))->setEnabled(false);
    if (auto *main = qobject_cast<FrmMuh_Ana *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());

    buildDocuments();
    buildWizard();
    // Both views sit in the same layout with equal stretch; EkranModu hides one of them, so the
    // other gets the whole area.
    lay->addWidget(dpane_, 1);
    lay->addWidget(resizer_, 1);
    finishChrome(QString());
    // Routes the import module's progress to the chrome's bar. The maximum is kept at 1 or more,
    // so a step with nothing to count does not set an empty range.
    setProgressHook([this](int maximum, int value, bool visible) {
        CtlForm *f = chrome_->form();
        f->setProgress_MaxVal(qMax(1, maximum));
        f->setProgress_Val(value);
        f->setProgress_Visible(visible);
    });
    EkranModu(0);
    chrome_->form()->setCaption(kXiwCaption);
    resize(1000, 620);
    return true;
}

// Builds the first view: the document list, the source firm's panel and the details. The details
// pane stacks the totals, the cash document and the invoice frame, of which cGridEX1_RowChange
// shows one at a time.
void FrmQxrXMLImport::buildDocuments()
{
    dpane_ = new DockingPane(this);
    dpane_->setObjectName(QStringLiteral("DPane1"));

    grid1_ = xiwGrid(dpane_, QStringLiteral("GridEX1"));
    GridColumn *check = grid1_->columns().add(QStringLiteral("Checked"));
    check->setCaption(QStringLiteral("Seç"));
    check->setDataField(QStringLiteral("Checked"));
    check->setWidth(500);
    check->setColumnType(GridCodes::ColCheckBox);
    check->setEditType(GridCodes::EditCheckBox);
    MuhGrid::col(grid1_, QStringLiteral("RowId"), QStringLiteral("RowId"), 600)->setVisible(false);
    MuhGrid::col(grid1_, QStringLiteral("Nakit_Fatura"), QStringLiteral("Tür"), 900)->setVisible(false);
    MuhGrid::col(grid1_, QStringLiteral("TahTed_AlsSts"), QStringLiteral("Kayıt"), 900)->setVisible(false);
    MuhGrid::col(grid1_, QStringLiteral("Tarih"), QStringLiteral("Tarih"), 1350, GridCodes::SortDate,
                 QStringLiteral("dd.mm.yyyy"));
    MuhGrid::col(grid1_, QStringLiteral("Evrak No"), QStringLiteral("Evrak No"), 1100);
    MuhGrid::col(grid1_, QStringLiteral("Cari Unvan"), QStringLiteral("Cari Unvan"), 2400);
    grid1_->setDataMode(1);
    // Groups by Nakit_Fatura, then by TahTed_AlsSts. Both columns stay hidden because their values
    // already stand in the group captions built by the hook below.
    grid1_->setGroups({{grid1_->columns().item(QStringLiteral("Nakit_Fatura"))->index(), 1},
                       {grid1_->columns().item(QStringLiteral("TahTed_AlsSts"))->index(), 1}});
    grid1_->setGroupCaptionHook(
        [this](int level, const QString &value, int count) { return cGridEX1_rowFormat(level, value, count); });
    GridFormatStyle &gecersiz = grid1_->formatStyles().add(QStringLiteral("Geçersiz"));
    // Grey text for the documents that are not ticked; GridEX1_RowFormat names this style by the
    // same key.
    gecersiz.foreColor = 0x808080;
    grid1_->formatStyles().touch();
    grid1_->setRowStyleHook([this](int pos) { return GridEX1_RowFormat(pos); });
    gx1_ = new clsGridEX(this);
    gx1_->init(grid1_, nullptr, this);
    gx1_->setFormChrome(chrome_->form());
    gx1_->setIsHoldRowColPosition(true);
    gx1_->setAllowDelete(false);
    connect(gx1_, &clsGridEX::rowColChange, this, [this](int, int) { cGridEX1_RowChange(); });
    // A click on the tick column's header ticks or clears the whole list in turn, the other
    // headers being left to the grid.
    connect(gx1_, &clsGridEX::columnHeaderClick, this, [this](GridColumn *c) {
        if (c && c->key() == u"Checked") {
            selectAll_ = !selectAll_;
            CheckedAll(selectAll_);
        }
    });

    auto *picture1 = new QWidget(dpane_);
    picture1->setObjectName(QStringLiteral("Picture1"));
    auto *pl = new QVBoxLayout(picture1);
    pl->setContentsMargins(0, 0, 0, 0);
    // The panel draws straight from firma_, so a new file only needs update() on it.
    picFirma_ = new XiwFirmaPanel(&firma_, picture1);
    pl->addWidget(picFirma_);

    auto *picture2 = new QWidget(dpane_);
    picture2->setObjectName(QStringLiteral("Picture2"));
    auto *dl = new QVBoxLayout(picture2);
    dl->setContentsMargins(0, 0, 0, 0);
    genel_ = xiwGrid(picture2, QStringLiteral("GridGenel"));
    MuhGrid::col(genel_, QStringLiteral("Caption"), QString(), 2600);
    MuhGrid::col(genel_, QStringLiteral("Total"), QStringLiteral("Total"), 1200, GridCodes::SortNumeric);
    genel_->setDataMode(99);
    genel_->setAllowEdit(false);
    GridGenelUBound();
    dl->addWidget(genel_);

    nakit_ = xiwGrid(picture2, QStringLiteral("GridNakit"));
    // The keys double as captions and field names. Comparing with a string_view compares the
    // characters, not the addresses of the literals, so only "Tutar" gets the numeric sort and the
    // two decimals.
    for (const char *k : {"Tarih", "Evrak No", "Kasa Kodu", "Cari Kod", "Cari Unvan", "Açıklama", "Tutar",
                          "Özel Kod 1", "Özel Kod 2", "Özel Kod 3"})
        MuhGrid::col(nakit_, QString::fromUtf8(k), QString::fromUtf8(k), 2000,
                     k == std::string_view("Tutar") ? GridCodes::SortNumeric : GridCodes::SortText,
                     k == std::string_view("Tutar") ? QStringLiteral("#,##0.00") : QString());
    nakit_->columns().item(QStringLiteral("Tarih"))->setFormat(QStringLiteral("dd.mm.yyyy"));
    nakit_->setDataMode(1);
    nakit_->setView(1);
    nakit_->setAllowEdit(false);
    dl->addWidget(nakit_);

    faturaFrame_ = new QFrame(picture2);
    faturaFrame_->setObjectName(QStringLiteral("FaturaFrame"));
    faturaFrame_->setFrameShape(QFrame::StyledPanel);
    auto *fl = new QVBoxLayout(faturaFrame_);
    fl->setContentsMargins(2, 2, 2, 2);
    auto *ft = new QLabel(QStringLiteral("Fatura"), faturaFrame_);
    fl->addWidget(ft);
    fatura1_ = xiwGrid(faturaFrame_, QStringLiteral("GridFatura1"));
    for (const char *k : {"Tarih", "Evrak No", "Cari Kod", "Cari Unvan", "Cari Vergi Dairesi", "Cari Vergi Kimlik No",
                          "Açıklama"})
        MuhGrid::col(fatura1_, QString::fromUtf8(k), QString::fromUtf8(k), 2000);
    fatura1_->columns().item(QStringLiteral("Tarih"))->setFormat(QStringLiteral("dd.mm.yyyy"));
    fatura1_->setDataMode(1);
    fatura1_->setView(1);
    fatura1_->setAllowEdit(false);
    fl->addWidget(fatura1_, 3);
    fatura2_ = xiwGrid(faturaFrame_, QStringLiteral("GridFatura2"));
    MuhGrid::col(fatura2_, QStringLiteral("Stok Kodu"), QStringLiteral("Stok Kodu"), 1200);
    MuhGrid::col(fatura2_, QStringLiteral("Stok Adı"), QStringLiteral("Stok Adı"), 2200);
    MuhGrid::col(fatura2_, QStringLiteral("Miktar"), QStringLiteral("Miktar"), 900, GridCodes::SortNumeric,
                 QStringLiteral("#,##0.####"));
    MuhGrid::col(fatura2_, QStringLiteral("Birim Fiyat"), QStringLiteral("Birim Fiyat"), 1100, GridCodes::SortNumeric,
                 QStringLiteral("#,##0.00##"));
    MuhGrid::col(fatura2_, QStringLiteral("İskonto"), QStringLiteral("İskonto"), 900, GridCodes::SortNumeric,
                 QStringLiteral("#,##0.00"));
    MuhGrid::col(fatura2_, QStringLiteral("Tutar"), QStringLiteral("Tutar"), 1100, GridCodes::SortNumeric,
                 QStringLiteral("#,##0.00"));
    MuhGrid::col(fatura2_, QStringLiteral("Kdv Oran"), QStringLiteral("Kdv %"), 700, GridCodes::SortNumeric);
    fatura2_->setDataMode(1);
    fatura2_->setAllowEdit(false);
    fl->addWidget(fatura2_, 2);
    fatura3_ = xiwGrid(faturaFrame_, QStringLiteral("GridFatura3"));
    MuhGrid::col(fatura3_, QStringLiteral("Matrah"), QStringLiteral("Matrah"), 1500, GridCodes::SortNumeric,
                 QStringLiteral("#,##0.00"));
    MuhGrid::col(fatura3_, QStringLiteral("Kdv"), QStringLiteral("Kdv"), 1500, GridCodes::SortNumeric,
                 QStringLiteral("#,##0.00"));
    fatura3_->setDataMode(1);
    fatura3_->setView(1);
    fatura3_->setAllowEdit(false);
    fl->addWidget(fatura3_, 1);
    dl->addWidget(faturaFrame_, 1);
    // No document is current yet, so the totals are what the details pane starts with.
    nakit_->hide();
    faturaFrame_->hide();

    const QString layout = option(QStringLiteral("dpane"), QString()).toString();
    // The default arrangement is built only when no layout was kept or the kept one cannot be
    // loaded. The panes are created one against the other, so list must exist before firm, and
    // firm before details.
    if (layout.isEmpty() || !dpane_->loadStateFromString(layout)) {
        QDockWidget *list = dPaneCreate(dpane_, DockingPane::DockLeft, grid1_, 39, QStringLiteral("Veri Listesi"),
                                        nullptr, 1, 150, 400);
        QDockWidget *firm = dPaneCreate(dpane_, DockingPane::DockRight, picture1, 39,
                                        QStringLiteral("Kaynak Firma Bilgileri"), list, 2, 0, 0, 65, 100);
        QDockWidget *details = dPaneCreate(dpane_, DockingPane::DockBottom, picture2, 39,
                                           QStringLiteral("Veri Açıklamaları"), firm, 3, 0, 0, 100);
        // Sizes are set after the three panes exist: 380 to 600 across for list and firm, 90 to
        // 500 down for firm and details.
        dpane_->resizeDocks({list, firm}, {380, 600}, Qt::Horizontal);
        dpane_->resizeDocks({firm, details}, {90, 500}, Qt::Vertical);
    }
    // The panes share the whole frame: no free client area beside them.
    if (QWidget *client = dpane_->centralWidget())
        client->hide();
}

// Builds the second view: a status line, the code grid, the last steps' container and the wizard's
// buttons. The grids hold no data of their own; they read and write the window's members through
// virtual sources.
void FrmQxrXMLImport::buildWizard()
{
    resizer_ = new QWidget(this);
    resizer_->setObjectName(QStringLiteral("Resizer1"));
    auto *rl = new QVBoxLayout(resizer_);
    rl->setContentsMargins(1, 1, 1, 1);
    cbarStatus_ = new QLabel(resizer_);
    cbarStatus_->setObjectName(QStringLiteral("CBar1"));
    QFont bold = cbarStatus_->font();
    bold.setBold(true);
    cbarStatus_->setFont(bold);
    rl->addWidget(cbarStatus_);

    grid2_ = xiwGrid(resizer_, QStringLiteral("GridEX2"));
    MuhGrid::col(grid2_, QStringLiteral("Kod"), QStringLiteral("Kod"), 1600)->setEditType(GridCodes::EditNone);
    MuhGrid::col(grid2_, QStringLiteral("Adı"), QStringLiteral("Adı"), 3600)->setEditType(GridCodes::EditNone);
    // Only these two columns get the button, and pickAccount recognises an account column by that
    // button style.
    for (const QString k : {QStringLiteral("Borç Hesap Kodu"), QStringLiteral("Alacak Hesap Kodu")}) {
        GridColumn *c = MuhGrid::col(grid2_, k, k, 2200);
        c->setEditType(GridCodes::EditTextBox);
        c->setButtonStyle(1);
    }
    MuhGrid::col(grid2_, QStringLiteral("Kayit"), QStringLiteral("Kayit"), 600)->setVisible(false);
    MuhGrid::col(grid2_, QStringLiteral("RowStyle"), QStringLiteral("RowStyle"), 600)->setVisible(false);
    grid2_->setDataMode(99);
    GridFormatStyle &bad = grid2_->formatStyles().add(QStringLiteral("Gecersiz"));
    // Colours are BGR: 0xD0D0FF has red FF with green and blue D0, a light red, and 0x0000C0 is a
    // dark red text.
    bad.backColor = 0xD0D0FF;
    bad.foreColor = 0x0000C0;
    // Codes the chart could not be read for are not invalid: amber, not red.
    GridFormatStyle &unread = grid2_->formatStyles().add(kHesapPlaniOkunamadiStil);
    unread.backColor = 0xB0E8FF;  // BGR
    unread.foreColor = 0x004080;
    grid2_->formatStyles().touch();
    gx2_ = new clsGridEX(this);
    gx2_->init(grid2_, nullptr, this);
    gx2_->setFormChrome(chrome_->form());
    // The codes and names are the source's: Enter goes from account to account.
    gx2_->setColSelectable(QStringLiteral("Kod"), false);
    gx2_->setColSelectable(QStringLiteral("Adı"), false);
    // The grid reads and writes the current step's KodDizi directly, so changing asamaNo_ changes
    // what the same rows show. AsamaGoster must then set the new row count.
    grid2_->setVirtualSource({[this](int row, const GridColumn &col) { return cGridEX2_UnboundReadData(row, col); },
                              [this](int row, const GridColumn &col, const QVariant &v) {
                                  return cGridEX2_UnboundUpdate(row, col, v);
                              },
                              {}, {}});
    // The style name is kept in each KodSatiri by the account check; the hook only hands it over.
    grid2_->setRowStyleHook([this](int pos) { return GridEX2_RowFormat(pos); });
    // Typing in a cell holds Next back until the row is written.
    connect(grid2_, &GridControl::editorOpened, this, [this](QWidget *editor, int) {
        if (auto *le = qobject_cast<QLineEdit *>(editor))
            connect(le, &QLineEdit::textEdited, this, [this] { wiz_->setButtonNext_Enabled(false); });
    });
    // Either signal may end an edit, and both lead to the same work: repaint the rows and decide
    // on Next afresh.
    connect(grid2_, &GridControl::cellChanged, this, [this](int) { codeRowWritten(); });
    connect(grid2_, &GridControl::afterCellEdit, this, [this](int) { codeRowWritten(); });
    connect(gx2_, &clsGridEX::colButtonClick, this, [this](int colIndex) { pickAccount(colIndex); });
    connect(gx2_, &clsGridEX::popupMenuShow, this, [this](int, int, int) { popup_->popup(QCursor::pos()); });
    // Gives the wizard its keys while the code grid has the focus: Ctrl with the right or left
    // arrow steps on or back, and a plain Escape cancels. Each works only while its button is
    // enabled. The key code is zeroed before the press, so the caller sees no key left to act on.
    connect(gx2_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        const bool ctrl = (*shift & 2) != 0;
        if (ctrl && *key == 39 && wiz_->ButtonNext_Enabled()) {
            *key = 0;
            wiz_->Press_Next();
        } else if (ctrl && *key == 37 && wiz_->ButtonPrevious_Enabled()) {
            *key = 0;
            wiz_->Press_Previous();
        } else if (*key == 27 && *shift == 0 && wiz_->ButtonCancel_Enabled()) {
            *key = 0;
            wiz_->Press_Cancel();
        }
    });
    rl->addWidget(grid2_, 1);

    ctlCont1_ = new QWidget(resizer_);
    ctlCont1_->setObjectName(QStringLiteral("CtlCont1"));
    auto *cl = new QVBoxLayout(ctlCont1_);
    cl->setContentsMargins(6, 6, 6, 12);
    pbar_ = new QProgressBar(ctlCont1_);
    pbar_->setObjectName(QStringLiteral("PBar1"));
    pbar_->setTextVisible(true);
    cl->addStretch(1);
    cl->addWidget(pbar_);
    cl->addStretch(1);
    son_ = xiwGrid(ctlCont1_, QStringLiteral("GridSon"));
    // The value is a whole number, so it is sorted as a number and shown with format "0", without
    // separators or decimals.
    GridColumn *tarih = MuhGrid::col(son_, QStringLiteral("Tarih"), QStringLiteral("Tarih"), 2400, GridCodes::SortNumeric);
    tarih->setEditType(GridCodes::EditTextBox);
    tarih->setFormat(QStringLiteral("0"));
    GridColumn *ack = son_->columns().add(QStringLiteral("Açıklama"));
    ack->setCaption(QStringLiteral("Açıklama"));
    ack->setWidth(2400);
    ack->setColumnType(GridCodes::ColCheckBox);
    ack->setEditType(GridCodes::EditCheckBox);
    son_->setDataMode(99);
    // The virtual source is set after the columns, as its functions answer by column key.
    GridSonUBound();
    son_->setMaximumHeight(90);
    cl->addWidget(son_);
    rl->addWidget(ctlCont1_, 1);

    Bar bar;
    bar.stepsCaption = false;
    bar.stepButtons = false;
    // Creates wiz_. The handlers joined above use it, but they run only on user action, after it
    // is in place.
    makeWizard(resizer_, this, bar);
    rl->addWidget(wiz_);
}

// --------------------------------------------------------------- documents

void FrmQxrXMLImport::dropStaging()
{
    for (GridControl *g : {grid1_, nakit_, fatura1_, fatura2_, fatura3_})
        if (g)
            g->setRecordSet(nullptr);
    link_.reset();
    if (stagingCn_) {
        stagingCn_->close();
        stagingCn_.reset();
    }
    if (!staging_.isEmpty())
        // a staging database left behind is replaced by the next read
        (void)qx::DbConnection::remove(staging_, mdlDBVersion::engine());
    staging_.clear();
}

// Asks for a file, reads it into a new staging database and prepares the code lists. On failure
// the window returns to the state without a file: no staging database, empty lists, and the
// posting entry left disabled.
void FrmQxrXMLImport::MENU_XMLDosyaAL()
{
    QX_TRACE("FrmQxrXMLImport", "XmlImport");
    QAction *item = action(QStringLiteral("XML_Dosya_Al"));
    // Disabled for the whole read, as processEvents below could otherwise start a second one
    // inside it. The way out after a cancelled file dialog must enable it again.
    item->setEnabled(false);
    qx::FileRequest req;
    req.owner = this;
    req.mode = 0;
    req.filter = formType_ == 0 ? QStringLiteral("Transfer Dosyası (*.XML)|*.xml")
                                : QStringLiteral("Transfer Dosyası (*.WQT)|*.wqt");
    if (!qx::askFile(req) || req.fileName.isEmpty()) {
        item->setEnabled(true);
        return;
    }
    // The window must not be closed while the read works on its members; the button comes back at
    // the end, after success and failure alike.
    chrome_->form()->setButtonClose(false);
    // The staging database of the file read before goes first.
    dropStaging();
    action(QStringLiteral("XML_Muhasebeleştir"))->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    file_ = req.fileName;
    // The summary starts from zero for the new file, so totals of the file before are not carried
    // over.
    genelBilgi_ = GenelBilgiOzet();
    QString error;
    // An empty result means the file could not be read, with the reason in error. The same call
    // fills the totals and the firm panel, so both views are refreshed right after it.
    staging_ = XML_Quxor_Other(formType_, file_, &genelBilgi_, &firma_, error, mdlQuxorDB::puCn_ado(1));
    GridGenelUBound();
    picFirma_->update();
    showCaption(QStringLiteral("Evraklar Kontrol Ediliyor. Lütfen Bekleyiniz..."));
    if (!staging_.isEmpty() && bindDocuments()) {
        QApplication::processEvents();
        // The serial number must be known before readyList, which looks up the codes with it.
        serial_ = XmlProgramSeriNo();
        readyList();
        action(QStringLiteral("XML_Muhasebeleştir"))->setEnabled(true);
    } else {
        // The reader leaves error empty when the file itself was read but the staging database
        // could not be bound; this text covers that case.
        if (error.isEmpty())
            error = QStringLiteral("Aktarım veritabanı açılamadı.");
        dropStaging();
        serial_.clear();
        diziler_ = TransferDizileri();
        // The reader's text in the window itself: a desktop text editor may
        // not be there to open a log file with.
        QApplication::restoreOverrideCursor();
        xiwMessage(error, qx::MsgOk, qx::IconCritical, windowTitle());
    }
    QApplication::restoreOverrideCursor();
    showCaption(QString());
    chrome_->form()->setButtonClose(true);
    item->setEnabled(true);
    // When the window is already leaving, its caption is left alone.
    if (!leaving_)
        chrome_->form()->setCaption(QStringLiteral("Transfer [ Oluşturulma Tarihi : ") + XmlOlusturulmaTarihi()
                                    + QStringLiteral(" ]"));
}

// Opens the staging database named by staging_ and binds the document list to it. It is used after
// a read and again after a run, since TransferBasla closes the connection.
bool FrmQxrXMLImport::bindDocuments()
{
    qx::DbStatus st;
    stagingCn_ = qx::DbConnection::open(staging_, mdlDBVersion::engine(), &st);
    if (!stagingCn_) {
        qx::showMessage(QStringLiteral("Aktarım belgeleri okunamadı.\n") + st.message, QString(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    link_ = std::make_unique<DbGridConnection>(stagingCn_);
    if (!gx1_->rebindEX(link_.get(), kXiwDocuments))
        return false;
    if (grid1_->itemCount() > 0)
        grid1_->setRow(1);
    // Called outright, so an empty list, where no row is set, still brings up the totals.
    cGridEX1_RowChange();
    return true;
}

// Fills the code lists for the steps. The version found in the file chooses the reader, not the
// menu entry the user came by.
void FrmQxrXMLImport::readyList()
{
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    const bool read = XmlVersiyon() == QLatin1String(kVersion1) ? DiziDoldur_XML(diziler_, stagingCn_, year, serial_)
                                                                 : DiziDoldur_WQT(diziler_, stagingCn_, year, serial_);
    if (!read)
        xiwMessage(QStringLiteral("Aktarım dosyasının kodları okunamadı."), qx::MsgOk, qx::IconCritical, windowTitle());
    // The new lists may have other steps than the old ones, so an earlier position means nothing
    // now.
    asamaNo_ = 0;
}

// Chooses what the details pane shows. Everything is hidden first, so just one of the three views
// is up at the end: the totals, the cash document or the invoice.
void FrmQxrXMLImport::cGridEX1_RowChange()
{
    nakit_->hide();
    faturaFrame_->hide();
    genel_->hide();
    const int pos = grid1_->row();
    const int source = grid1_->sourceRowAt(pos);
    // An empty list, a position without a source row and a group heading have no document behind
    // them; the totals are shown for these.
    if (grid1_->itemCount() == 0 || source < 0 || grid1_->rowTypeAt(pos) != 0) {
        genel_->show();
        return;
    }
    // RowId comes from the hidden column of the current row and is the key that the detail queries
    // are bound to.
    const qint64 id = gx1_->valueC(QStringLiteral("RowId")).toLongLong();
    if (gx1_->valueC(QStringLiteral("Nakit_Fatura")).toString() == u"Nakit")
        GridNakit_Yenile(id);
    else
        GridFatura_Yenile(id);
}

// Shows the one document row across its columns. The id is bound as a parameter and not written
// into the query text.
void FrmQxrXMLImport::GridNakit_Yenile(qint64 rowId)
{
    xiwBind(nakit_, link_.get(), QStringLiteral("SELECT * FROM XML_Hareket_Ana WHERE RowId = ?"),
                          {rowId});
    if (nakit_->itemCount() > 0)
        nakit_->setRow(1);
    nakit_->show();
}

// Shows an invoice in three grids: its header, its lines joined by HareketAnaRowId, and the totals
// worked out from those lines.
void FrmQxrXMLImport::GridFatura_Yenile(qint64 rowId)
{
    xiwBind(fatura1_, link_.get(), QStringLiteral("SELECT * FROM XML_Hareket_Ana WHERE RowId = ?"),
                          {rowId});
    xiwBind(fatura2_, link_.get(),
                          QStringLiteral("SELECT * FROM XML_Hareket_Detay WHERE HareketAnaRowId = ?"), {rowId});
    // Base and tax are summed first and rounded to two decimals once, so fractions of single lines
    // are not lost. A line with Tutar 100, İskonto 10 and Kdv Oran 20 adds 90 to the base and 18
    // to the tax.
    xiwBind(fatura3_, link_.get(),
                          QStringLiteral("SELECT ROUND(SUM(Tutar - [İskonto]), 2) AS Matrah, "
                                         "ROUND(SUM((Tutar - [İskonto]) * [Kdv Oran] / 100), 2) AS Kdv FROM "
                                         "XML_Hareket_Detay WHERE HareketAnaRowId = ?"),
                          {rowId});
    for (GridControl *g : {fatura1_, fatura2_, fatura3_})
        if (g->itemCount() > 0)
            g->setRow(1);
    faturaFrame_->show();
}

// Sets or clears the tick of the whole list with one statement on the staging table, then reads
// the list again. The pending row is committed first, so its own late write cannot undo the new
// value.
void FrmQxrXMLImport::CheckedAll(bool on)
{
    if (!stagingCn_ || !stagingCn_->isOpen())
        return;
    if (!grid1_->commitCurrentRow())
        return;  // the refused row was named and stays: nothing runs
    qx::DbStatus st;
    if (!stagingCn_->exec(QStringLiteral("UPDATE XML_Hareket_Ana SET Checked = ?"), {on}, &st)) {
        xiwMessage(QStringLiteral("Seçimler aktarım veritabanına yazılamadı.\r\n") + st.message, qx::MsgOk,
                   qx::IconCritical, windowTitle());
        return;
    }
    // The list reads its rows again: the ticks are the staging rows'.
    const int keep = grid1_->row();
    (void)gx1_->rebindEX(link_.get(), kXiwDocuments, true);  // the grid named its failure; the list stays as it was
    // The row is put back only if it still exists after the read.
    if (keep > 0 && keep <= grid1_->itemCount())
        grid1_->setRow(keep);
}

// Runs the checks that must pass before the wizard opens: a staging database, no refused row, a
// readable date range, documents inside that range, and the user's consent if the file was posted
// before.
void FrmQxrXMLImport::MENU_XML_Muhasebelestir()
{
    QX_TRACE("FrmQxrXMLImport", "MENU_XML_Muhasebelestir");
    if (staging_.isEmpty() || !stagingCn_)
        return;
    if (!grid1_->commitCurrentRow())
        return;  // the refused row was named and stays: nothing runs
    // Empty when the file has no earlier posting. The question about it waits until the date range
    // has passed, so nobody is asked about a file that is refused anyway.
    const QString stamp = XML_Transfer_Kontrol(file_);
    // The whole working year, no month.
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    if (!MdlQuxorGenel::MinMaxDateCheck(year, true))
        return;  // it said what failed
    MdlQuxorGenel::MinMaxDate().month = 0;
    // The bounds are day numbers and are read after the month was cleared. Both ends belong to the
    // range: with bounds 100 and 200, dates 100 and 200 pass, while 99 or 201 stops the transfer.
    const qint32 first = MdlQuxorGenel::MinMaxDate().minDate, last = MdlQuxorGenel::MinMaxDate().maxDate;
    if (CheckedMinTarih(stagingCn_) < first || CheckedMaxTarih(stagingCn_) > last) {
        xiwMessage(QStringLiteral("Transfer dosyasında kayıt aralıkları dışında kalan hareket var.\r\nİşlem "
                                  "gerçekleştirilemez!"),
                   qx::MsgOk, qx::IconCritical, windowTitle());
        return;
    }
    // Anything but Yes leaves the document list as it is.
    if (!stamp.isEmpty()
        && xiwMessage(u'\'' + stamp
                          + QStringLiteral("' tarihinde muhasebeleştirilmiş.\r\nİşleme devam etmek istediğinize "
                                           "eminmisiniz?"),
                      qx::MsgYesNo, qx::IconExclamation, chrome_->form()->caption(), 1)
               != qx::ResYes)
        return;
    asamaNo_ = 0;
    EkranModu(1);
}

// Switches between the document list (0) and the wizard (1). The window's close button and menu
// are available only in the list, so the wizard is left through its own buttons.
void FrmQxrXMLImport::EkranModu(int mode)
{
    mode_ = mode;
    CtlForm *f = chrome_->form();
    f->setButtonClose(mode == 0);
    f->setButtonMenu(mode == 0);
    // The block is a property of its own and not setEnabled, so the posting entry keeps its
    // enabled state while the wizard is open. menuClick reads the property and refuses the key,
    // which also covers the shortcuts.
    for (const char *k : {"XML_Dosya_Al", "XML_Muhasebeleştir"})
        if (QAction *a = action(QString::fromUtf8(k)))
            a->setProperty("xiwBlocked", mode != 0);
    dpane_->setVisible(mode == 0);
    resizer_->setVisible(mode == 1);
    if (mode == 1) {
        // Draws the step asamaNo_ already stands on, without moving. The view is made visible
        // before, so that the focus can be set in it.
        AsamaGoster(0);
        grid2_->setFocus();
    } else {
        // The keyboard starts in the document list.
        grid1_->setFocus();
    }
}

// --------------------------------------------------------------- wizard

int FrmQxrXMLImport::currentStep() const
{
    return asamaNo_ >= 0 && asamaNo_ < diziler_.AsamaDizi.size() ? diziler_.AsamaDizi.at(asamaNo_) : 0;
}

// The code list of the current step, or null for a step without one. The pointer leads into
// diziler_, so edits through it change the stored codes. It must be asked for again after a move
// or a new read and not be kept.
KodDizi *FrmQxrXMLImport::stepList()
{
    const int s = currentStep();
    return s >= AsamaCari && s <= AsamaKasa ? &diziler_.of(s) : nullptr;
}

const KodDizi *FrmQxrXMLImport::stepList() const
{
    const int s = currentStep();
    return s >= AsamaCari && s <= AsamaKasa ? &diziler_.of(s) : nullptr;
}

// The rule for going on lives in MdlXmlImport; a step without a code list is judged with an empty
// one.
bool FrmQxrXMLImport::IsCmdIleriEnabled() const
{
    const KodDizi *l = stepList();
    return MdlXmlImport::IsCmdIleriEnabled(currentStep(), l ? *l : KodDizi());
}

// Writes the same text to the chrome's status bar and to the wizard's label, so it can be read in
// either view. The label may not exist yet.
void FrmQxrXMLImport::showCaption(const QString &text)
{
    chrome_->form()->setSBarCaption(text);
    if (cbarStatus_)
        cbarStatus_->setText(text);
}

// Moves by delta and sets up the page, 0 meaning a redraw. For the step that does the work it also
// runs the transfer and returns to the document list, so a caller may find the wizard already
// closed.
void FrmQxrXMLImport::AsamaGoster(int delta)
{
    QX_TRACE("FrmQxrXMLImport", "AsamaGoster");
    // Held within the list: with 5 steps, position 4 plus 1 stays 4 and 0 minus 1 stays 0. An
    // empty list gives 0.
    asamaNo_ = qBound(0, asamaNo_ + delta, qMax(0, int(diziler_.AsamaDizi.size()) - 1));
    wiz_->setButtonPrevious_Enabled(asamaNo_ != 0);
    wiz_->setButtonNext_Enabled(IsCmdIleriEnabled());
    wiz_->setButtonFinish_Enabled(false);
    const int step = currentStep();
    showCaption(AsamaCaption(step));
    // The old row count belongs to the step just left. It is cleared before the columns change,
    // and the new count is set once they are ready.
    grid2_->setItemCount(0);
    GridColumn *borc = grid2_->columns().item(QStringLiteral("Borç Hesap Kodu"));
    GridColumn *alacak = grid2_->columns().item(QStringLiteral("Alacak Hesap Kodu"));
    GridColumn *adi = grid2_->columns().item(QStringLiteral("Adı"));
    // One grid serves several steps, so whatever the previous step hid or renamed is put back
    // before the current step makes its own changes.
    alacak->setVisible(true);
    adi->setVisible(true);
    borc->setCaption(QStringLiteral("Hesap Kodu (Borç)"));
    alacak->setCaption(QStringLiteral("Hesap Kodu (Alacak)"));
    if (step >= AsamaCari && step <= AsamaKasa) {
        ctlCont1_->hide();
        son_->hide();
        pbar_->hide();
        grid2_->show();
        // Discounts have one account per code: the credit column is hidden, and the reading,
        // writing and checking functions leave it out by the same test.
        if (step == AsamaIskonto) {
            alacak->setVisible(false);
            borc->setCaption(QStringLiteral("SATIŞ İSKONTOLARI (-)"));
        } else if (step == AsamaKasa) {
            adi->setVisible(false);
        }
        grid2_->setItemCount(int(stepList()->size()));
        if (grid2_->itemCount() > 0) {
            // The cursor starts in the first account cell, as Kod and Adı cannot be selected.
            grid2_->setRow(1);
            grid2_->setCol(borc->colPosition());
        }
        // One row marked as unread is enough: the message is about the chart as a whole and so is
        // shown once per visit to the step.
        for (const KodSatiri &k : *stepList())
            if (k.RowStyle == kHesapPlaniOkunamadiStil) {
                chartUnread();
                break;
            }
    } else if (step == AsamaSecenek) {
        ctlCont1_->show();
        son_->show();
        pbar_->hide();
        grid2_->hide();
        // A single row holds the options. Finish becomes available only here, and
        // Wiz1_FinishProcess tests for the same step.
        son_->setItemCount(1);
        son_->setFocus();
        wiz_->setButtonFinish_Enabled(true);
    } else if (step == AsamaIslem) {
        ctlCont1_->show();
        grid2_->hide();
        son_->hide();
        // Runs to its end before returning, whether it succeeds or not; then the wizard closes and
        // the list is shown.
        TransferBasla();
        ReturnMain();
    }
}

void FrmQxrXMLImport::Wiz1_CancelProcess() { ReturnMain(); }

// Goes back to the document list. The codes typed so far remain in diziler_, so opening the wizard
// again starts at the first step with those values.
void FrmQxrXMLImport::ReturnMain()
{
    asamaNo_ = 0;
    pbar_->hide();
    EkranModu(0);
    showCaption(QString());
}

// A new code can change the row's style and whether the step is complete, so the rows are
// repainted and Next is decided anew. This also lifts the hold set while typing.
void FrmQxrXMLImport::codeRowWritten()
{
    grid2_->model()->refreshAll();
    wiz_->setButtonNext_Enabled(IsCmdIleriEnabled());
}

// Finishes the open cell, then the row, and only then asks whether the step is complete, because
// the last typed code reaches the list through those two commits. The step's codes are saved
// before the move.
void FrmQxrXMLImport::Wiz1_StepNext()
{
    QX_TRACE("FrmQxrXMLImport", "Wiz1_StepNext");
    if (!grid2_->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    if (!grid2_->commitCurrentRow())
        return;  // the refused row was named and stays: nothing runs
    if (!IsCmdIleriEnabled())
        return;
    const int step = currentStep();
    if (step >= AsamaCari && step <= AsamaKasa) {
        WindowKit::BusyCursor busy;
        QString error;
        CtlForm *f = chrome_->form();
        const bool ok = AsamaKaydet(step, {*stepList(), stagingCn_, mdlQuxorDB::puCn_ado(1), serial_, &error,
                                           [f](int maximum, int value) {
                                               f->setProgress_MaxVal(qMax(1, maximum));
                                               f->setProgress_Val(value);
                                               // The bar disappears by itself when value reaches
                                               // maximum. The line after the call hides it too, for
                                               // a save that stops earlier.
                                               f->setProgress_Visible(value < maximum);
                                           }});
        f->setProgress_Visible(false);
        // The wait cursor is released before a message may open, so the box is not shown under it.
        busy.release();
        if (!ok)
            xiwMessage(error, qx::MsgOk, qx::IconCritical, windowTitle());
    }
    grid2_->setFocus();
    AsamaGoster(1);
}

// Drops the text in the open editor and goes back. Codes already written to the list stay there.
void FrmQxrXMLImport::Wiz1_StepPrevious()
{
    (void)grid2_->endCellEdit(false);  // a cancel is never refused
    AsamaGoster(-1);
}

// Commits the option row first, since the run reads secenek_ and not the grid. Moving one step on
// from here is what starts the transfer.
void FrmQxrXMLImport::Wiz1_FinishProcess()
{
    if (currentStep() != AsamaSecenek)
        return;
    if (!son_->endCellEdit(true))
        return;  // the refused value stays in its editor, named by the grid
    if (!son_->commitCurrentRow())
        return;  // the refused row was named and stays: nothing runs
    AsamaGoster(1);
}

// Target 0 is the wizard's own bar, any other value the chrome's. The maximum is at least 1: a Qt
// bar with both ends at 0 would show a busy animation in place of a percentage.
void FrmQxrXMLImport::SetPBarStart(int target, const QString &text, int maximum)
{
    if (target == 0) {
        pbar_->setFormat(text + QStringLiteral(" %p%"));
        pbar_->setValue(0);
        pbar_->setMaximum(qMax(1, maximum));
        pbar_->show();
    } else {
        chrome_->form()->setProgress_MaxVal(qMax(1, maximum));
        chrome_->form()->setProgress_Visible(true);
    }
}

// Moves the chosen bar on by one. For the wizard's bar the value is held at the maximum, so 40 of
// 40 stays 40 if more calls come than were announced.
void FrmQxrXMLImport::SetPBarValue(int target)
{
    if (target == 0)
        pbar_->setValue(qMin(pbar_->maximum(), pbar_->value() + 1));
    else
        chrome_->form()->setProgress_Val(chrome_->form()->Progress_Val() + 1);
    // Lets the window repaint during long work but keeps clicks and keys waiting, so the user
    // cannot start anything inside it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmQxrXMLImport::SetPBarFinish(int target)
{
    if (target == 0)
        pbar_->setValue(0);
    else
        chrome_->form()->setProgress_Visible(false);
}

// Posts the staged file. It needs an open staging connection and the year bounds left by
// MENU_XML_Muhasebelestir. The connection is closed for the run and bound again afterwards, so the
// list shows what the run left in the staging database.
void FrmQxrXMLImport::TransferBasla()
{
    QX_TRACE("FrmQxrXMLImport", "TransferBasla");
    pbar_->setValue(0);
    pbar_->show();
    // With all four buttons off, neither the wizard's keys nor reject() can leave the view during
    // the run.
    wiz_->setButtonPrevious_Enabled(false);
    wiz_->setButtonCancel_Enabled(false);
    wiz_->setButtonNext_Enabled(false);
    wiz_->setButtonFinish_Enabled(false);
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    const QDate first = qx::dateOfDayNumber(MdlQuxorGenel::MinMaxDate().minDate);
    const QDate last = qx::dateOfDayNumber(MdlQuxorGenel::MinMaxDate().maxDate);
    // The staging file is read by the run on a connection of its own.
    for (GridControl *g : {grid1_, nakit_, fatura1_, fatura2_, fatura3_})
        g->setRecordSet(nullptr);
    link_.reset();
    stagingCn_->close();
    stagingCn_.reset();
    WindowKit::BusyCursor busy;
    const TransferSonuc r = MdlXmlImport::TransferBasla(
        formType_, file_, staging_, secenek_, first, last, year,
        [this](const QString &caption, int maximum, int value) {
            // One callback carries three signals: a negative maximum resets the bar, value 0
            // starts a new one, and anything else moves it on by one. A call with 40 and 0 starts
            // a bar of 40, and each later value adds 1 whatever its size.
            if (maximum < 0)
                SetPBarFinish(0);
            else if (value == 0)
                SetPBarStart(0, caption, maximum);
            else
                SetPBarValue(0);
        },
        &firma_);
    busy.release();
    (void)bindDocuments();  // a list that cannot be read was named; the run's own result follows
    // The run was given firma_ and may have changed it, so the panel is drawn again.
    picFirma_->update();
    wiz_->setButtonPrevious_Enabled(true);
    wiz_->setButtonCancel_Enabled(true);
    if (!r.ok)
        xiwMessage(r.error, qx::MsgOk, qx::IconCritical, windowTitle());
    else
        xiwMessage(QString::number(r.muhasebe) + QStringLiteral(" kayıt muhasebeleştirildi, ") + QString::number(r.sair)
                       + QStringLiteral(" sair hareket envantere işlendi."),
                   qx::MsgOk, qx::IconInformation, windowTitle());
}

// Opens the account list for the cell whose button was pressed, starting from its present code and
// the row's name. Any other column, a step without codes or a row outside the list is ignored.
void FrmQxrXMLImport::pickAccount(int colIndex)
{
    GridColumn *c = grid2_->columns().item(colIndex);
    KodDizi *l = stepList();
    const int r = grid2_->sourceRowAt(grid2_->row());
    if (!c || c->buttonStyle() != 1 || !l || r < 0 || r >= l->size())
        return;
    const QString code = MdlMuhasebe::MUH_HesapListe(gx2_->valueC(c->key()).toString().trimmed(), false, l->at(r).Adi,
                                                     QString(), mdlQuxorDB::puCn_ado(1));
    // An empty answer leaves the cell as it was; it does not clear the code.
    if (!code.isEmpty()) {
        if (!grid2_->setValue(grid2_->row(), c, code))
            return;  // the row refused the code: it stays as it was
        codeRowWritten();
    }
    grid2_->setFocus();
}

// Copies the current cell's text into the window's own store, not the system clipboard. Copying an
// empty cell disables both paste entries again.
void FrmQxrXMLImport::MENU_Kopyala()
{
    GridColumn *c = grid2_->currentColumn();
    if (!c || grid2_->row() <= 0)
        return;
    kopya_ = grid2_->value(grid2_->row(), c).toString();
    const bool any = !kopya_.isEmpty();
    action(QStringLiteral("Boşsa_Yapıştır"))->setEnabled(any);
    action(QStringLiteral("Tümüne_Yapıştır"))->setEnabled(any);
}

// Writes the copied text down the current column, into every row or only into those whose cell is
// blank after trimming. Columns the user cannot edit are refused, so Kod and Adı stay the
// source's.
void FrmQxrXMLImport::MENU_Yapistir(bool allRows)
{
    GridColumn *c = grid2_->currentColumn();
    if (!c || c->editType() != GridCodes::EditTextBox)
        return;
    WindowKit::BusyCursor busy;
    // Repainting is held back during the loop and must be turned on again after it; the row is
    // restored before that.
    grid2_->setRedraw(false);
    const int keep = grid2_->row();
    for (int pos = 1; pos <= grid2_->itemCount(); ++pos) {
        if (allRows || grid2_->value(pos, c).toString().trimmed().isEmpty())
            (void)grid2_->setValue(pos, c, kopya_);  // a row that refuses the pasted text keeps its own
        // User input is held out, so the row count and the current step cannot change under the
        // loop.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    grid2_->setRow(keep);
    grid2_->setRedraw(true);
    busy.release();
    codeRowWritten();
}

// All menu entries and their shortcuts arrive here by key. The block set by EkranModu is tested
// first, so a shortcut cannot read or post a file while the wizard is open.
void FrmQxrXMLImport::menuClick(const QString &key)
{
    if (QAction *a = action(key); a && a->property("xiwBlocked").toBool())
        return;
    if (key == QLatin1String("XML_Dosya_Al"))
        MENU_XMLDosyaAL();
    else if (key == QStringLiteral("XML_Muhasebeleştir"))
        MENU_XML_Muhasebelestir();
    else if (key == QLatin1String("Kopyala"))
        MENU_Kopyala();
    else if (key == QStringLiteral("Tümüne_Yapıştır"))
        MENU_Yapistir(true);
    else if (key == QStringLiteral("Boşsa_Yapıştır"))
        MENU_Yapistir(false);
}

void FrmQxrXMLImport::closing() { CtlForm1_CloseClick(); }

// The layout is saved while the panes still stand, and leaving_ is set first so that a read still
// in progress leaves the caption alone.
void FrmQxrXMLImport::CtlForm1_CloseClick()
{
    leaving_ = true;
    setOption(QStringLiteral("dpane"), dpane_ ? dpane_->saveStateToString() : QString());
    dropStaging();
}

// In the wizard, Escape or a close request acts as Cancel and returns to the list. While a run has
// Cancel disabled, the request is dropped.
void FrmQxrXMLImport::reject()
{
    // The wizard view is left with its Cancel, never by closing the window.
    if (mode_ == 1) {
        if (wiz_->ButtonCancel_Enabled())
            ReturnMain();
        return;
    }
    ModuleWindow::reject();
}

// Offers the window's own actions in the list view. They are the same objects as in the menu, so
// their enabled state is the same too.
void FrmQxrXMLImport::contextMenuEvent(QContextMenuEvent *e)
{
    if (mode_ == 0 && chrome_->form()->ButtonMenu()) {
        QMenu all(this);
        for (const char *k : {"XML_Dosya_Al", "XML_Muhasebeleştir"})
            all.addAction(action(QString::fromUtf8(k)));
        all.exec(e->globalPos());
    }
}

// --------------------------------------------------------------- unbound grids

void FrmQxrXMLImport::GridGenelUBound()
{
    genel_->setVirtualSource({[this](int row, const GridColumn &col) -> QVariant {
                                  static const char *const captions[] = {
                                      "Tahsilat", "Ödeme", "Alış Faturaları", "Satış Faturaları",
                                      "Alış İade Faturaları", "Satış İade Faturaları", "Toplam"};
                                  if (row < 0 || row > 6)
                                      return QVariant();
                                  if (col.key() == u"Caption")
                                      return QString::fromUtf8(captions[row]);
                                  return genelBilgi_.total[size_t(row)];
                              },
                              {}, {}, {}});
    genel_->setItemCount(7);
}

// Binds the single option row to secenek_, which the run later receives. Both functions refuse any
// row but 0.
void FrmQxrXMLImport::GridSonUBound()
{
    son_->setVirtualSource({[this](int row, const GridColumn &col) -> QVariant {
                                if (row != 0)
                                    return QVariant();
                                return col.key() == u"Tarih" ? QVariant(secenek_.Tarih) : QVariant(secenek_.Aciklama);
                            },
                            [this](int row, const GridColumn &col, const QVariant &v) {
                                if (row != 0)
                                    return false;
                                // Text that is no number becomes 0 and a negative number is raised
                                // to 0, so -5 is stored as 0.
                                if (col.key() == u"Tarih")
                                    secenek_.Tarih = qMax(0, v.toInt());
                                else
                                    secenek_.Aciklama = xiwBool(v);
                                return true;
                            },
                            {}, {}});
    son_->setItemCount(1);
}

// Greys a document whose tick is off. A row without a valid Checked value gets no style.
QString FrmQxrXMLImport::GridEX1_RowFormat(int pos) const
{
    const QVariant v = gx1_->valueRC(pos, QStringLiteral("Checked"));
    return v.isValid() && !xiwBool(v) ? QStringLiteral("Geçersiz") : QString();
}

// Answers a cell from the current step's list by column key. A row outside the list gives an empty
// variant, which can happen when the step changes before the row count does.
QVariant FrmQxrXMLImport::cGridEX2_UnboundReadData(int row, const GridColumn &col) const
{
    const KodDizi *l = stepList();
    if (!l || row < 0 || row >= l->size())
        return QVariant();
    const KodSatiri &s = l->at(row);
    const QString k = col.key();
    if (k == u"Kod") return s.Kod;
    if (k == u"Adı") return s.Adi;
    if (k == u"Borç Hesap Kodu") return s.BorcHesapKodu;
    // A credit code that a discount row may carry is shown as empty, since that step does not use
    // it.
    if (k == u"Alacak Hesap Kodu") return currentStep() == AsamaIskonto ? QString() : s.AlacakHesapKodu;
    if (k == u"Kayit") return s.Kayit;
    if (k == u"RowStyle") return s.RowStyle;
    return QVariant();
}

// Writes a typed, picked or pasted code into the list. Only the two account columns accept a
// value, and the credit one not in the discount step; false tells the grid that the value was
// refused.
bool FrmQxrXMLImport::cGridEX2_UnboundUpdate(int row, const GridColumn &col, const QVariant &v)
{
    KodDizi *l = stepList();
    if (!l || row < 0 || row >= l->size())
        return false;
    KodSatiri &s = (*l)[row];
    const QString k = col.key();
    // Blanks around the code are cut off before it is stored and checked.
    const QString t = v.toString().trimmed();
    if (k == u"Borç Hesap Kodu")
        s.BorcHesapKodu = t;
    else if (k == u"Alacak Hesap Kodu" && currentStep() != AsamaIskonto)
        s.AlacakHesapKodu = t;
    else
        return false;
    cGridEX2_BeforeUpdate(s);
    return true;
}

// Marks the row as changed by the user and checks its codes against the year's chart at once, so
// the colour follows the edit and not the move to the next step.
void FrmQxrXMLImport::cGridEX2_BeforeUpdate(KodSatiri &s) const
{
    // What is typed is the user's: written into the map when the page is left.
    s.Kayit = true;
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    // The discount step checks the debit code alone; an unused credit code would otherwise colour
    // a row that shows nothing wrong.
    s.RowStyle = currentStep() == AsamaIskonto ? HesapKodlariKontrol({s.BorcHesapKodu}, year)
                                              : HesapKodlariKontrol({s.BorcHesapKodu, s.AlacakHesapKodu}, year);
    if (s.RowStyle == kHesapPlaniOkunamadiStil)
        chartUnread();
}

// Said both when a step opens with unread rows and after an edit that could not be checked, in the
// same words.
void FrmQxrXMLImport::chartUnread() const
{
    qx::MessageRequest m;
    m.text = kHesapPlaniOkunamadiMetni;
    m.icon = qx::IconCritical;
    m.source = QStringLiteral("FrmQxrXMLImport");
    qx::showMessage(m);
}

// Grid positions are translated to source rows first, because the list is indexed by the source
// row. A position without one gets no style.
QString FrmQxrXMLImport::GridEX2_RowFormat(int pos) const
{
    const KodDizi *l = stepList();
    const int r = grid2_->sourceRowAt(pos);
    return l && r >= 0 && r < l->size() ? l->at(r).RowStyle : QString();
}

namespace MuhTransfer {
namespace {
// Needs the write permission before anything is built. The type is set ahead of load(), and the
// window lives on the stack, so its staging database is dropped when the dialog returns.
void xiwOpen(FrmMuh_Ana &main, int formType)
{
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    FrmQxrXMLImport w(&main);
    w.setFormType(formType);
    if (w.load())
        execDialog(&w);
}
}  // namespace

// Type 0 reads *.XML files and type 1 *.WQT files; the rest of the window is shared.
void onMuhasebeXml(FrmMuh_Ana &main) { xiwOpen(main, 0); }
void onMuhasebeWqt(FrmMuh_Ana &main) { xiwOpen(main, 1); }
}  // namespace MuhTransfer

#include "moc_FrmQxrXMLImport.cpp"
