/*
 * Runs the tax follow-up window: a panel of four stages, a read-only grid of client rows for one
 * tax and month, and an info pane with dates and counts. prIslemYenile reads the tax type and its
 * dates, selectStage switches the stage, and prIslemGridYenile queries, binds the grid and
 * refreshes counts and buttons. The stage, tax code, tax type and period are shared members; the
 * month is read from mdlQuxorDB. A change starts from the current row, re-reads it from the tax
 * file, goes through write() and reloads the grid. load() must succeed first, as it makes the
 * menus, panes and connection.
 */
#include "oto/FrmOtoVrgIslem.h"

#include "oto/FrmOtoToolGrid.h"
#include "oto/MdlOto_Kayit.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/OtoRun.h"
#include "oto/core/MdlOto.h"
#include "oto/core/OtoTakvim.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "reports/MdlGridToFrp.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDateTime>
#include <QtGui/QCursor>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The constants below hold Turkish letters as UTF-8 bytes. A Latin-1 conversion would turn "Ö"
// into two wrong characters, and lookups by column name would then miss.
QString vrg8(const char *s) { return QString::fromUtf8(s); }

// The window's own option section. selectStage moves the options key to a section of the chosen
// stage, so code that needs this one later has to set it again, as closing() does.
const char *const kSettings = "Otomasyon\\VergiTakipIslemleri";
const char *const kDockSection = "_OTO_VrgIslem";
// Position gives the stage number: index 0 is stage 1, index 3 is stage 4. selectStage relies on
// this order.
const char *const kStageKeys[] = {"Islem_Yaz", "Islem_Ver", "Islem_Tah", "Islem_Ode"};

// Builds the panel's item text: ® separates rows and © separates the five fields of a row. The
// first row is the group "İşlem", which buildPanes expands; then comes one row per stage with its
// title, its key, 0, the title again and the stage number, so the row of stage 2 ends in 2.
QString panelText()
{
    const QString f = QStringLiteral("©");
    QStringList rows{QStringLiteral("İşlem") + f + QStringLiteral("İşlem") + f + u'1' + f + QStringLiteral("İşlem") + f +
                     QStringLiteral("0")};
    for (int s = 1; s <= 4; ++s)
        rows << MdlOto::asamaBasligi(s) + f + MdlOto::asamaAnahtari(s) + f + u'0' + f + MdlOto::asamaBasligi(s) + f +
                    QString::number(s);
    return rows.join(QStringLiteral("®"));
}

// The grid's columns: the icon, the client part and the stage fields.
struct GridAlani {
    // Serves as column key, caption and data field at once, so it has to match the field name in
    // the query's result. "Icon" is the exception: it gets no caption and no data field.
    const char *field;
    // Visibility as built, before GridLytLoad applies a stored layout. A hidden column still
    // matters, because currentRow() reads it too.
    bool shown;
};
// The order here is the order in which load() adds the columns. Removing a hidden entry also
// removes its value from currentRow(), and stageDone() looks its flag up among these columns.
const GridAlani kColumns[] = {
    {"Icon", true},
    {"Mükellef Kodu", true},
    {"Ünvanı", true},
    {"Yetkili", false},
    {"Telefonu", true},
    {"Cep Telefonu", false},
    {"Özel Kod 1", false},
    {"Özel Kod 2", false},
    {"Özel Kod 3", false},
    {"TC Kimlik No", false},
    {"Vergi Dairesi", false},
    {"Vergi Sicil No", true},
    {"Bağ-Kur Sicil No", false},
    {"SSK Müdürlüğü", false},
    {"SSK Sicil No", false},
    {"Bağlı Bulunduğu Mesleki Kuruluş", false},
    {"Mesleki Kuruluş Sicil No", false},
    {"ISBeyan", false},
    {"ISTahakkuk", false},
    {"ISTahsilat", false},
    {"ISÖdeme", false},
    {"ISTahsilat_Odeme", false},
    {"Tahsilat Tutar Fark", false},
    {"Beyan Tutar", true},
    {"Beyan Tutar 1047", true},
    {"Beyan Tutar 1048", false},
    {"Toplam Tahakkuk Tutarı", true},
    {"Tahakkuk Tarihi", true},
    {"Tahakkuk No", true},
    {"Tahakkuk Açıklama", false},
    {"Tahsilat Tarihi", true},
    {"Tahsilat No", false},
    {"Tahsilat Açıklama", false},
    {"Tahsilat Tutar", false},
    {"Tahsilat Tutar 1047", false},
    {"Tahsilat Tutar 1048", false},
    {"Yapılan Tahsilat Toplamı", true},
    {"Ödeme Tarihi", true},
    {"Ödeme No", false},
    {"Ödeme Açıklama", false},
    {"Ödeme Tutar", false},
    {"Ödeme Tutar 1047", false},
    {"Ödeme Tutar 1048", false},
    {"Toplam Ödeme Tutarı", true},
    {"Tahsilat Cari Hareket Id", false},
    {"Ödeme Cari Hareket Id", false},
    {"Tahsilat Cari Karşılık Id", false},
    {"Ödeme Cari Karşılık Id", false},
};

bool isFlagColumn(const QString &f) { return f.startsWith(QLatin1String("IS")); }
bool isDateColumn(const QString &f) { return f.endsWith(QStringLiteral("Tarihi")); }
// Both words are needed: "Yapılan Tahsilat Toplamı" has no "Tutar" in it, and "Tahsilat Tutar
// 1047" has no "Toplam".
bool isAmountColumn(const QString &f)
{
    return f.contains(QStringLiteral("Tutar")) || f.contains(QStringLiteral("Toplam"));
}

}  // namespace

FrmOtoVrgIslem::FrmOtoVrgIslem(QWidget *parent) : ModuleWindow(parent, OtoRun::modul())
{
    setObjectName(QStringLiteral("FrmOtoVrgIslem"));
    setProperty("quxorModule", 6);
    setWindowTitle(QStringLiteral("Vergi Takip İşlemleri"));
    setWhatsThis(QStringLiteral("5000410"));
    // 7000 × 5450 twips
    setMinimumSize(7000 / 15, 5450 / 15);
    // The integer divisions above give a minimum of 466 × 363 pixels; this is the larger size the
    // window starts with.
    resize(1100, 640);
}

FrmOtoVrgIslem::~FrmOtoVrgIslem() = default;

// Builds the window in a fixed order: chrome, menus, panes, connection, columns and hooks, then
// the first data. It returns false when the tax file gives no connection; menus and panes exist by
// then, but the grid has no columns and gx_ has not been made.
bool FrmOtoVrgIslem::load()
{
    QX_TRACE("FrmOtoVrgIslem", "Form_Load");
    const QString settings = vrg8(kSettings);
    // Has to come before buildPanes(), which reads the saved pane layout from whatever section is
    // set at that moment.
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);

    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlem"));
    for (int s = 1; s <= 4; ++s) {
        // The key code is counted up from Key_1: for s = 3 it is Key_1 + 3 - 1, that is Key_3, so
        // the third stage answers Shift+3.
        QAction *a = addItem(islem, MdlOto::asamaAnahtari(s), MdlOto::asamaBasligi(s),
                             QKeySequence(Qt::SHIFT | Qt::Key(Qt::Key_1 + s - 1)), true);
        a->setChecked(false);
    }
    islem->addSeparator();
    addItem(islem, QStringLiteral("Tümü"), QStringLiteral("Tümü"), QKeySequence(Qt::CTRL | Qt::Key_T), true);
    // One menu with two uses: a submenu here and the grid's context menu in the mouseUp handler
    // below. Its action is entered by hand under "Popup" because addItem does not create it.
    popup_ = islem->addMenu(QStringLiteral("Mükellef"));
    popup_->setObjectName(QStringLiteral("Popup"));
    actions_.insert(QStringLiteral("Popup"), popup_->menuAction());
    addItem(popup_, QStringLiteral("İşlem_İptal"), QStringLiteral("İşlem İptal"));
    addItem(popup_, QStringLiteral("Mükellef_Bilgileri"), QStringLiteral("Bilgileri Güncelle"));
    islem->addSeparator();
    addItem(islem, QStringLiteral("Ön_İzleme"), QStringLiteral("Ön İzleme"));
    addItem(islem, QStringLiteral("Vergi_/_Ay_Seçimi"), QStringLiteral("Vergi / Ay Seçimi"),
            QKeySequence(Qt::SHIFT | Qt::Key_F5));
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    addItem(araclar, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(araclar, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    addItem(araclar, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));

    buildPanes();
    lay->addWidget(DPane1, 1);
    // The status bar's click chooses another tax and month.
    finishChrome(QStringLiteral("Vergi_/_Ay_Seçimi"));
    // The status bar names the tax and the month, also after an activation.
    connect(chrome_->form(), &CtlForm::Activate, this, [this] {
        chrome_->form()->setSBarCaption(status_);
        if (GridEX1)
            GridEX1->setFocus();
    });
    // The stages answer Shift+1…4 from the menu, not the panel's Alt keys.
    CtlPanel1->setShortKeys(false);

    cn_ = OtoKayit::vergiDosyasi(windowTitle());
    if (!cn_)
        return false;
    // Kept as a member because prIslemGridYenile passes it to the grid again on each rebind.
    link_ = std::make_unique<DbGridConnection>(cn_);
    GridEX1->setDataMode(1);
    // The grid itself takes no input. Changes go through the card window or a confirmed command
    // and then through write().
    GridEX1->setAllowEdit(false);
    GridEX1->setAllowAddNew(false);
    GridEX1->setAllowDelete(false);
    for (const GridAlani &g : kColumns) {
        const QString f = vrg8(g.field);
        GridColumn *c = GridEX1->columns().add(f);
        c->setCaption(f == QLatin1String("Icon") ? QString() : f);
        if (f != QLatin1String("Icon"))
            c->setDataField(f);
        c->setVisible(g.shown);
        // The first match wins, so a name starting with "IS" becomes a check box before the date
        // and amount tests are tried. "Tahakkuk Tarihi" gets the date format and "Beyan Tutar" the
        // two-decimal one.
        if (isFlagColumn(f))
            c->setColumnType(GridCodes::ColCheckBox);
        else if (isDateColumn(f))
            c->setFormat(QStringLiteral("dd.mm.yyyy"));
        else if (isAmountColumn(f) && !f.endsWith(QStringLiteral("Id")))
            c->setFormat(QStringLiteral("#,##0.00"));
    }
    GridColumn *icon = GridEX1->columns().item(QStringLiteral("Icon"));
    icon->setWidth(400);
    // The list turns the computed number into a picture: 1 is an open row with image 1, 2 a
    // finished row with "✓" and image 2. The hook below has to return these same numbers.
    icon->valueList().add(1, QString()).imageIndex = 1;
    icon->valueList().add(2, QStringLiteral("✓")).imageIndex = 2;
    icon->setHasValueList(true);
    icon->setReplaceValues(true);
    icon->setTextAlignment(GridCodes::AlignCenter);
    // Supplies the icon's value, which no data field holds; the other columns get an invalid
    // QVariant. stageDone() reads stage_ at call time, so the hook need not be installed again
    // when the stage changes.
    GridEX1->setComputedHook([this](int pos, const GridColumn *c) -> QVariant {
        if (c->key() != QLatin1String("Icon"))
            return QVariant();
        return stageDone(pos) ? 2 : 1;
    });
    GridFormatStyle &grey = GridEX1->formatStyles().add(QStringLiteral("Disable"));
    grey.foreColor = 0x808080;
    // Uses the same test as the icon, so a row with a tick is also the row shown in grey. An empty
    // name means no special style.
    GridEX1->setRowStyleHook([this](int pos) { return stageDone(pos) ? QStringLiteral("Disable") : QString(); });

    gx_ = new clsGridEX(this);
    gx_->init(GridEX1, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    gx_->setIsSearchKey(true);
    // Enter without a modifier acts like the TAMAM button. The handler may change the key, and
    // zero keeps the grid from acting on it as well.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 13 && *shift == 0) {
            *key = 0;  // swallowed; only a data row's enabled button completes
            if (Kmt->isVisible() && Kmt->isEnabled())
                Islem_Tamam();
        }
    });
    connect(gx_, &clsGridEX::dblClickCell, this, [this] {
        if (Kmt->isVisible() && Kmt->isEnabled())
            Islem_Tamam();
    });
    connect(gx_, &clsGridEX::mouseUp, this, [this](int button, int, int, int) {
        if (button == 2 && popup_)
            popup_->popup(QCursor::pos());
    });
    connect(GridEX1, &GridControl::rowChanged, this, [this](int) { Enabled_Kontrol(); });

    // The order matters: this call fills the tax type, the dates and the enabled stages, and the
    // query that selectStage starts below depends on the tax type and the tax date label.
    prIslemYenile();
    selectStage(QStringLiteral("Islem_Yaz"));
    return true;
}

// Creates the three pane contents first, then docks them, and lays the saved layout over the
// result last. load() uses the grid, panel and labels made here, so nothing of theirs may be
// touched earlier.
void FrmOtoVrgIslem::buildPanes()
{
    DPane1 = new DockingPane(this);
    DPane1->setObjectName(QStringLiteral("DPane1"));
    DPane1->setClientHidden(true);

    CtlPanel1 = new CtlTPanel(DPane1);
    CtlPanel1->setObjectName(QStringLiteral("CtlPanel1"));
    CtlPanel1->ReadProperties({{QStringLiteral("ItemText"), panelText()}, {QStringLiteral("fontSize"), 9},
                               {QStringLiteral("ShortKeys"), false}});
    CtlPanel1->setIconSizeX(32);
    CtlPanel1->setIconSizeY(32);
    CtlPanel1->setGroupExpanded(QStringLiteral("İşlem"), true);
    // The panel decides nothing itself: it passes the item's key on, and menuClick checks whether
    // that stage is enabled.
    connect(CtlPanel1, &CtlTPanel::ItemClick, this, [this](CtlTPanelItem *it) { menuClick(it->key()); });

    auto *gridBox = new QWidget(DPane1);
    gridBox->setObjectName(QStringLiteral("CtlContGrid"));
    auto *gl = new QVBoxLayout(gridBox);
    gl->setContentsMargins(0, 0, 0, 0);
    GridEX1 = new GridControl(gridBox);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    gl->addWidget(GridEX1, 1);
    // The button bar: "TAMAM" the whole width, or the right half beside "Borçlandır".
    auto *bar = new QWidget(gridBox);
    bar->setObjectName(QStringLiteral("Islem_BBar"));
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    KmtTahsil = new QPushButton(QStringLiteral("&Borçlandır"), bar);
    KmtTahsil->setObjectName(QStringLiteral("KmtTahsil"));
    Kmt = new QPushButton(QStringLiteral("TAMAM"), bar);
    Kmt->setObjectName(QStringLiteral("Kmt"));
    buttons->addWidget(KmtTahsil, 1);
    buttons->addWidget(Kmt, 1);
    gl->addWidget(bar);
    // Starts hidden so that TAMAM takes the whole bar; selectStage shows it for the stage
    // AsamaTah.
    KmtTahsil->setVisible(false);
    connect(Kmt, &QPushButton::clicked, this, [this] { Islem_Tamam(); });
    connect(KmtTahsil, &QPushButton::clicked, this, [this] { KmtTahsil_Click(); });

    auto *info = new QWidget(DPane1);
    info->setObjectName(QStringLiteral("CtlContBilgi"));
    auto *il = new QVBoxLayout(info);
    il->setContentsMargins(2, 2, 2, 2);
    const auto label = [info](const char *name) {
        auto *l = new QLabel(info);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto group = [&](const QString &title) {
        auto *g = new QGroupBox(title, info);
        auto *f = new QFormLayout(g);
        f->setContentsMargins(3, 3, 3, 3);
        il->addWidget(g);
        return f;
    };
    il->addWidget(new QLabel(QStringLiteral("<b>Genel</b>"), info));
    group(QStringLiteral("Tahakkuk"))->addRow(LblTahTrh = label("LblTahTrh"));
    group(QStringLiteral("Ödeme"))->addRow(LblOdeTrh = label("LblOdeTrh"));
    QFormLayout *kapsam = group(QStringLiteral("Kapsam"));
    kapsam->addRow(LblDnmBasTrh = label("LblDnmBasTrh"));
    kapsam->addRow(LblDnmSonTrh = label("LblDnmSonTrh"));
    il->addWidget(new QLabel(QStringLiteral("<b>İstatistik</b>"), info));
    QFormLayout *ist = group(QString());
    ist->addRow(QStringLiteral("İşlenen"), LblIslenen = label("LblIslenen"));
    ist->addRow(QStringLiteral("İşlenecek"), LblIslenecek = label("LblIslenecek"));
    ist->addRow(QStringLiteral("Toplam"), LblToplam = label("LblToplam"));
    PBar1 = new QProgressBar(info);
    PBar1->setObjectName(QStringLiteral("PBar1"));
    ist->addRow(PBar1);
    CtlContIst = new QWidget(info);
    CtlContIst->setObjectName(QStringLiteral("CtlContIst"));
    auto *fl = new QFormLayout(CtlContIst);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addRow(new QLabel(QStringLiteral("<b>Filtre İstatistik</b>"), CtlContIst));
    fl->addRow(QStringLiteral("İşlenen"), LblIslenenFlt = label("LblIslenenFlt"));
    fl->addRow(QStringLiteral("İşlenecek"), LblIslenecekFlt = label("LblIslenecekFlt"));
    fl->addRow(QStringLiteral("Toplam"), LblToplamFlt = label("LblToplamFlt"));
    PBarFlt = new QProgressBar(CtlContIst);
    PBarFlt->setObjectName(QStringLiteral("PBarFlt"));
    fl->addRow(PBarFlt);
    il->addWidget(CtlContIst);
    // Shown by Islem_Istatistik_FLT once the grid's query carries a filter.
    CtlContIst->setVisible(false);
    il->addStretch(1);

    // The designed panes: the task panel, the grid, "Bilgi"; a pane a saved
    // layout lacks is made again.
    QDockWidget *left = dPaneCreate(DPane1, DockingPane::DockLeft, CtlPanel1, DockingPane::NoCloseable, QStringLiteral("İşlem"),
                                    nullptr, 1, 150, 250);
    // The left pane is an argument here, and this pane is one in the next call, so the three calls
    // cannot be reordered.
    QDockWidget *centre = dPaneCreate(DPane1, DockingPane::DockRight, gridBox, DockingPane::NoCloseable,
                                      QStringLiteral("Vergi Takip"), left, 2);
    (void)dPaneCreate(DPane1, DockingPane::DockRight, info, DockingPane::NoCloseable, QStringLiteral("Bilgi"), centre, 3, 100,
                      130);
    // An empty string means that no layout was stored yet, and the panes stay as designed.
    const QString saved = option(vrg8(kDockSection), QString()).toString();
    if (!saved.isEmpty())
        (void)DPane1->loadStateFromString(saved);  // a layout of another build keeps the designed one
    // A saved layout may have left a pane hidden; all three are made visible again after it is
    // restored.
    for (QDockWidget *pane : DPane1->panes())
        pane->setVisible(true);
}

// Returns null when the panel has not been built or has no item with this key, so the result needs
// a check before use.
QWidget *FrmOtoVrgIslem::panelWidget(const QString &key) const
{
    CtlTPanelItem *it = CtlPanel1 ? CtlPanel1->findItem(key) : nullptr;
    return it ? it->widget() : nullptr;
}

// Stores the pane layout. The options key still points at the last stage's section, and without
// the reset below the layout would land there, where buildPanes never looks.
void FrmOtoVrgIslem::closing()
{
    // The layout belongs to the window, not to the stage shown last.
    setOptionsKey(vrg8(kSettings), UserSettings);
    if (DPane1)
        setOption(vrg8(kDockSection), DPane1->saveStateToString());
}

// Tells whether the row at a grid position has the current stage behind it. Positions without a
// source row answer false, so they get neither the tick nor the grey style.
bool FrmOtoVrgIslem::stageDone(int pos) const
{
    if (!GridEX1 || GridEX1->sourceRowAt(pos) < 0)
        return false;
    const GridColumn *c = GridEX1->columns().item(MdlOto::asamaBayragi(stage_));
    // Compares with zero, not with one, so a flag stored as -1 counts as set just like 1; a null
    // flag reads as 0 and means open.
    return c && GridEX1->value(pos, c).toInt() != 0;
}

// Collects the selected row by field name. An empty map is the sign for "no data row": an empty
// grid, no selection or a position without a source row. The commands test for it before they act.
QVariantMap FrmOtoVrgIslem::currentRow() const
{
    QVariantMap row;
    const int pos = GridEX1 ? GridEX1->row() : 0;
    if (!gx_ || GridEX1->rowCount() < 1 || pos < 1 || GridEX1->sourceRowAt(pos) < 0)
        return row;
    for (const GridAlani &g : kColumns) {
        const QString f = vrg8(g.field);
        // "Icon" is left out because its value is computed for display and is not part of the row.
        if (const GridColumn *c = GridEX1->columns().item(f); c && f != QLatin1String("Icon"))
            row.insert(f, GridEX1->value(pos, c));
    }
    return row;
}

// Reloads what depends on the tax and the month, then the grid. It runs at load and after another
// tax or month is chosen.
void FrmOtoVrgIslem::prIslemYenile()
{
    QX_TRACE("FrmOtoVrgIslem", "prIslemYenile");
    const int month = mdlQuxorDB::puAy_int();
    QString error;
    if (!MdlOto::vergiTuruOku(vergiKod_, &tax_, cn_, &error)) {
        // On failure the old tax type must not linger under the new code, so it is emptied and
        // just the code is kept. The refresh then goes on with it.
        tax_ = MdlOto::VergiTuru();
        tax_.kodu = vergiKod_;
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconExclamation);
    }
    status_ = MdlOto::durumMetni(vergiKod_, tax_.adi, month);
    chrome_->form()->setSBarCaption(status_);
    MdlOto::VergiTarihleri dates;
    QStringList texts{QString(), QString(), QString(), QString()};
    if (MdlOto::CodeToDate(vergiKod_, month, mdlQuxorDB::puYil_int(), &dates, cn_, &error))
        texts = MdlOto::tarihMetinleri(dates);
    // These labels are more than display: the text of LblTahTrh goes into the grid's query and
    // that of LblDnmSonTrh into the counts, so a different text format here would reach both.
    // Without dates they are blank.
    LblTahTrh->setText(texts.value(0));
    LblOdeTrh->setText(texts.value(1));
    LblDnmBasTrh->setText(texts.value(2));
    LblDnmSonTrh->setText(texts.value(3));
    // Start and end of the period as text, handed to the write calculations later; both are blank
    // when no dates were found.
    period_ = {texts.value(2), texts.value(3)};
    // The stage items the tax type's kind has.
    QList<bool> enabled{true};
    // The list begins with a filler at index 0, so enabled[s] belongs to stage s and needs no
    // offset.
    for (int s = 1; s <= 4; ++s)
        enabled << CtlPanel1->itemEnabled(MdlOto::asamaAnahtari(s));
    enabled = MdlOto::asamaEtkin(tax_.tipi, enabled);
    for (int s = 1; s <= 4; ++s) {
        CtlPanel1->setItemEnabled(MdlOto::asamaAnahtari(s), enabled[s]);
        if (QAction *a = action(MdlOto::asamaAnahtari(s)))
            a->setEnabled(enabled[s]);
    }
    // The current stage may not exist for the new tax type. If another one is returned,
    // selectStage switches to it and reloads the grid itself; otherwise the grid is reloaded
    // directly, so it is loaded once either way. Stage 0 means none is chosen yet.
    const int back = MdlOto::asamaGeriDonus(stage_, enabled);
    if (stage_ != 0 && back != stage_)
        selectStage(MdlOto::asamaAnahtari(back));
    else
        prIslemGridYenile();
}

// Loads the column layout of the current stage. The stage number is padded to two digits, so stage
// 3 uses the name "03_VrgIslem".
void FrmOtoVrgIslem::GridLytLoad()
{
    WindowKit::BusyCursor busy;
    // The panel takes no clicks while the layout loads, so another stage cannot be picked halfway
    // through.
    CtlPanel1->setEnabled(false);
    (void)gx_->lytLoad(QStringLiteral("%1_VrgIslem").arg(stage_, 2, 10, QLatin1Char('0')));  // none stored: the columns as built
    CtlPanel1->setEnabled(true);
}

// Builds and binds the query for the current stage. Outside stages 1 to 4 nothing is queried, but
// the counts and buttons are still brought up to date.
void FrmOtoVrgIslem::prIslemGridYenile()
{
    QX_TRACE("FrmOtoVrgIslem", "prIslemGridYenile");
    if (stage_ >= 1 && stage_ <= 4) {
        setWindowTitle(QStringLiteral("Vergi Takip İşlemleri ' ") + MdlOto::asamaBasligi(stage_) + QStringLiteral(" '"));
        const QAction *all = action(QStringLiteral("Tümü"));
        sql_ = MdlOto::VergiTakipSQL(tax_, mdlQuxorDB::puAy_int(), stage_, LblTahTrh->text(), all && all->isChecked(), false);
        // An empty query means there is no tax date to work with. The user is told, and a query
        // whose condition is never true replaces it, so the grid shows an empty list and not the
        // rows of the previous stage.
        if (sql_.isEmpty()) {
            qx::showMessage(QStringLiteral("'%1' vergisinin tahakkuk tarihi bulunamadı; liste boş.").arg(vergiKod_), windowTitle(),
                            qx::MsgOk, qx::IconExclamation);
            sql_ = QStringLiteral("SELECT * FROM [Vergi_Hareketleri] VH INNER JOIN [Mukellef] MK ON VH.[Mükellef Kodu] = "
                                  "MK.[Mükellef Kodu] WHERE ( 1 = 0 ) · ");
        }
        // The order follows the filter marker, so the filter statistics see only the user's condition.
        const QString sorted = sql_ + QStringLiteral("ORDER BY MK.[Mükellef Kodu]");
        // The tag keeps the query as it was before any filter. Islem_Istatistik_FLT compares it
        // with the grid's present query to find the user's condition.
        GridEX1->setTag(sorted);
        WindowKit::BusyCursor busy;
        (void)gx_->rebindEX(link_.get(), sorted);  // the grid names its failure
        if (gx_->rowCount() > 0)
            GridEX1->setRow(1);
    }
    Islem_Istatistik_GNL();
    Enabled_Kontrol();
}

// Makes a stage current and brings panel, menu, options, layout and grid in line with it. An
// unknown key changes nothing.
void FrmOtoVrgIslem::selectStage(const QString &key)
{
    // indexOf gives -1 for an unknown key, which becomes 0 and is turned away below; "Islem_Tah"
    // has index 2 and becomes stage 3.
    const int stage = int(QStringList{vrg8(kStageKeys[0]), vrg8(kStageKeys[1]), vrg8(kStageKeys[2]), vrg8(kStageKeys[3])}
                              .indexOf(key)) +
                      1;
    if (stage < 1)
        return;
    selectedKey_ = key;
    stage_ = stage;
    for (int s = 1; s <= 4; ++s) {
        CtlPanel1->setItemSelected(MdlOto::asamaAnahtari(s), s == stage);
        if (QAction *a = action(MdlOto::asamaAnahtari(s)))
            a->setChecked(s == stage);
    }
    // From here on options are read and written per stage, so "Tümü" is remembered separately for
    // each one. This must precede the read of "Tumu" below.
    setOptionsKey(MdlOto::asamaAyarBolumu(stage), UserSettings);
    const bool debit = stage == MdlOto::AsamaTah;
    if (KmtTahsil->isVisible() != debit)
        KmtTahsil->setVisible(debit);
    // The layout is loaded before the data, so the rows are bound to columns that already have
    // their places.
    GridLytLoad();
    QAction *all = action(QStringLiteral("Tümü"));
    // Just the text "1" counts as on, which is what tumuTikla stores; a missing option gives
    // "False" and leaves the item unchecked.
    all->setChecked(option(QStringLiteral("Tumu"), QStringLiteral("False")).toString() == QLatin1String("1"));
    all->setEnabled(true);
    all->setText(QStringLiteral("Tümü ( ") + MdlOto::asamaBasligi(stage) + QStringLiteral(" )"));
    if (QAction *p = action(QStringLiteral("Ön_İzleme")))
        p->setEnabled(true);
    prIslemGridYenile();
    GridEX1->setFocus();
}

// Stores the check mark in the section of the current stage and reloads, because the grid's query
// takes the same mark as an argument.
void FrmOtoVrgIslem::tumuTikla()
{
    const QAction *all = action(QStringLiteral("Tümü"));
    setOption(QStringLiteral("Tumu"), all && all->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    prIslemGridYenile();
}

// Sets buttons and menu items for the current row. The rules are in the MdlOto function of the
// same name, which gets an empty map when no data row is selected. It runs on a row change, after
// a reload and after a write.
void FrmOtoVrgIslem::Enabled_Kontrol()
{
    const MdlOto::IslemDurumu s = MdlOto::Enabled_Kontrol(stage_, currentRow());
    popup_->setTitle(s.popupBaslik);
    Kmt->setEnabled(s.tamam);
    KmtTahsil->setEnabled(s.borclandir);
    action(QStringLiteral("Mükellef_Bilgileri"))->setEnabled(s.guncelle);
    action(QStringLiteral("İşlem_İptal"))->setEnabled(s.iptal);
    popup_->menuAction()->setEnabled(s.popup);
}

// Counts the finished and open rows of the stage without the user's filter, then passes on to the
// filtered counts, so one call refreshes both blocks.
void FrmOtoVrgIslem::Islem_Istatistik_GNL()
{
    MdlOto::Istatistik s;
    QString error;
    if (stage_ >= 1 && cn_ &&
        !MdlOto::Islem_Istatistik_GNL(tax_, mdlQuxorDB::puAy_int(), stage_, LblDnmSonTrh->text(), QString(), &s, cn_, &error))
        s = MdlOto::Istatistik();  // no period: nothing counted
    // An empty percentage marks a result that was not counted; istatistik(0, 0) supplies one with
    // its text filled in.
    if (s.yuzde.isEmpty())
        s = MdlOto::istatistik(0, 0);
    LblToplam->setText(MdlOto::sayiMetni(s.toplam));
    LblIslenen->setText(MdlOto::sayiMetni(s.islenen));
    LblIslenecek->setText(MdlOto::sayiMetni(s.islenecek));
    // A QProgressBar whose minimum and maximum are both 0 shows a moving busy bar. With a total of
    // 0 the maximum becomes 1 and the value 0, which draws a plain empty bar.
    PBar1->setMaximum(int(std::max<qint64>(s.toplam, 1)));
    PBar1->setValue(int(s.islenen));
    PBar1->setFormat(s.yuzde);
    Islem_Istatistik_FLT();
}

// Repeats the counts for the filtered rows. The filter is what the grid's present query has beyond
// the tag; with none, the box is hidden and no counting is done.
void FrmOtoVrgIslem::Islem_Istatistik_FLT()
{
    const QString filter = MdlOto::Islem_Istatistik_FLT(gx_ ? gx_->recordSource() : QString(), GridEX1->tag());
    CtlContIst->setVisible(!filter.isEmpty());
    if (filter.isEmpty())
        return;
    MdlOto::Istatistik s;
    QString error;
    // The same counting function as for the whole stage, with the filter added as an extra
    // condition. The space in front keeps it apart from the SQL before it.
    if (!MdlOto::Islem_Istatistik_GNL(tax_, mdlQuxorDB::puAy_int(), stage_, LblDnmSonTrh->text(), QLatin1Char(' ') + filter, &s,
                                      cn_, &error))
        s = MdlOto::istatistik(0, 0);
    LblToplamFlt->setText(MdlOto::sayiMetni(s.toplam));
    LblIslenenFlt->setText(MdlOto::sayiMetni(s.islenen));
    LblIslenecekFlt->setText(MdlOto::sayiMetni(s.islenecek));
    PBarFlt->setMaximum(int(std::max<qint64>(s.toplam, 1)));
    PBarFlt->setValue(int(s.islenen));
    PBarFlt->setFormat(s.yuzde);
}

// Prepares the input card of a stage but does not show it. It works from its arguments alone and
// reads no member of this window. Null means that the card's data or its window could not be made,
// and the caller has to stop.
std::unique_ptr<FrmOtoToolGrid> FrmOtoVrgIslem::OTO_IslemFormHazirla(int stage, const QString &clientCode, const QString &taxCode,
                                                                     int month, const QString &caption, QWidget *parent)
{
    MdlOto::IslemKarti card;
    QString error;
    if (!MdlOto::Islem_FormGridAyarla(stage, clientCode, month, taxCode, QDate::currentDate(), &card, {}, &error)) {
        qx::showMessage(error, caption, qx::MsgOk, qx::IconExclamation);
        return nullptr;
    }
    auto w = std::make_unique<FrmOtoToolGrid>(parent);
    w->ToolGridTip = 99;
    w->RegAdres = MdlOto::asamaAyarBolumu(stage);
    // A typed date is repaired into the working year; a late one raises the amounts.
    w->TarihKontrol = stage >= MdlOto::AsamaVer && stage <= MdlOto::AsamaOde;
    // The due date is passed on for these two stages alone, and just when the card asks for the
    // late surcharge.
    if ((stage == MdlOto::AsamaTah || stage == MdlOto::AsamaOde) && card.gecikmeZammi)
        w->VadeTarih = card.vadeTarih;
    if (!w->load())
        return nullptr;
    w->kolonlar(card.sablon());
    for (const MdlOto::KartKolonu &k : card.kolonlar) {
        GridColumn *c = w->GridUbound->columns().item(k.kolon.alan);
        // Separators have nothing to edit or format, and a column the grid does not know is passed
        // over.
        if (!c || k.kolon.ayirac)
            continue;
        // A field that may not be edited is also made unselectable, so the user cannot land on it.
        if (!k.duzenlenir) {
            c->setEditType(GridCodes::EditNone);
            c->setSelectable(false);
        }
        if (k.kolon.tur == OtoGrid::Tur::Sayi)
            c->setFormat(QStringLiteral("#,##0.00"));
    }
    w->setUBValues(card.degerler());
    // "Toplam" follows the amounts typed.
    FrmOtoToolGrid *raw = w.get();
    // The handler gets the raw pointer because the unique_ptr is handed to the caller. With the
    // card as context object, the connection ends when the card is destroyed. It is made after the
    // first values are set, so filling the card does not trigger it.
    QObject::connect(raw->cGridUbound, &clsGridEX::afterColUpdate, raw, [raw, stage](int) {
        QHash<QString, QVariant> values;
        for (const char *k : {"Tutar", "1047 - Damga Vergisi", "1048 - Damga Vergisi", "Tahsilat Farkı"})
            values.insert(QString::fromUtf8(k), raw->value(QString::fromUtf8(k)));
        raw->setValue(QStringLiteral("Toplam"), MdlOto::islemToplam(stage, values));
    });
    w->setCaption(caption);
    return w;
}

// Saves prepared work for one client under the current tax and month. On failure it shows the
// error and returns false, and the callers then leave the grid as it is.
bool FrmOtoVrgIslem::write(const MdlOto::IslemYazimi &work, const QString &clientCode)
{
    QString error;
    if (!MdlOto::islemYaz(vergiKod_, clientCode, mdlQuxorDB::puAy_int(), work, &error)) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    return true;
}

// Reloads the list and puts the selection back near the client just changed.
void FrmOtoVrgIslem::refreshAfterWrite(const QString &clientCode)
{
    // The position must be taken before the reload, which moves to row 1. If the client has left
    // the list, row 2 of 5 stays row 2 and holds the next client, while row 5 of 5 becomes row 4,
    // the new last one.
    const int pos = GridEX1->row();
    prIslemGridYenile();
    // With Tümü the row stays; without it the next one is current.
    if (!gx_->findQuick_bln(QStringLiteral("Mükellef Kodu"), 0, clientCode) && gx_->rowCount() > 0)
        GridEX1->setRow(std::min(pos, gx_->rowCount()));
    // The check during the reload looked at row 1; the buttons have to match the row selected now.
    Enabled_Kontrol();
}

// Completes the current stage for the selected client through the input card. Enter, a double
// click and the button lead here, so row and button are tested again.
void FrmOtoVrgIslem::Islem_Tamam()
{
    QX_TRACE("FrmOtoVrgIslem", "Islem_Tamam");
    const QVariantMap row = currentRow();
    if (row.isEmpty() || !Kmt->isEnabled())
        return;
    const QString client = row.value(QStringLiteral("Mükellef Kodu")).toString();
    // Declared outside the block so that the busy cursor ends with the block, before the card
    // waits for input.
    std::unique_ptr<FrmOtoToolGrid> card;
    {
        WindowKit::BusyCursor busy;
        card = OTO_IslemFormHazirla(stage_, client, vergiKod_, mdlQuxorDB::puAy_int(),
                                    MdlOto::asamaBasligi(stage_) + QStringLiteral(" - ") + row.value(QStringLiteral("Ünvanı")).toString(),
                                    this);
    }
    if (!card)
        return;
    (void)card->runModal();
    // The application may have been told to quit while the card was open; nothing is written then,
    // even after OK.
    if (!card->isPressedOK() || MdlCtlForm::puQuit_bln())
        return;
    QHash<QString, QVariant> values;
    for (const char *k : {"Tutar", "1047 - Damga Vergisi", "1048 - Damga Vergisi", "Tahsilat Farkı", "Tarih", "No", "Açıklama",
                          "Tahakkuk Tutar", "Özel Kod 1", "Özel Kod 2", "Özel Kod 3"})
        values.insert(QString::fromUtf8(k), card->value(QString::fromUtf8(k)));
    // The values are copied out above because the card is destroyed here, before any error message
    // or write.
    card.reset();
    // The row as the tax file holds it now.
    QString error;
    // The grid row may have grown old while the card was open, so the write is worked out from a
    // fresh read. An empty result stops the command with a message.
    const QVariantMap stored = MdlOto::yukumlulukOku(vergiKod_, client, mdlQuxorDB::puAy_int(), cn_, &error);
    if (stored.isEmpty()) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    WindowKit::BusyCursor busy;
    if (write(MdlOto::Islem_Tamam(stage_, stored, values, tax_, period_, QDate::currentDate()), client))
        refreshAfterWrite(client);
}

// Debits the selected client after a question. It repeats the stage and button tests, so a call at
// another stage does nothing.
void FrmOtoVrgIslem::KmtTahsil_Click()
{
    const QVariantMap row = currentRow();
    if (row.isEmpty() || stage_ != MdlOto::AsamaTah || !KmtTahsil->isEnabled())
        return;
    // Any answer other than 6 ends here, before the row is read or written.
    if (MdlWQForm::MsgBoxEX(QStringLiteral("<TextBlock FontSize='15'>İlgili mükellef <Run FontWeight='Bold'>borçlandırılacak. "
                                           "</Run> Emin misiniz?</TextBlock>"),
                            windowTitle(), row.value(QStringLiteral("Ünvanı")).toString(), windowTitle(), 4, 32, 7) != 6 ||
        MdlCtlForm::puQuit_bln())
        return;
    const QString client = row.value(QStringLiteral("Mükellef Kodu")).toString();
    QString error;
    const QVariantMap stored = MdlOto::yukumlulukOku(vergiKod_, client, mdlQuxorDB::puAy_int(), cn_, &error);
    if (stored.isEmpty()) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    WindowKit::BusyCursor busy;
    if (write(MdlOto::TahsilBorclandir(stored, tax_, period_, QDate::currentDate()), client))
        refreshAfterWrite(client);
}

// Cancels the current stage for the selected client. As the question tells the user, linked
// operations are cancelled too.
void FrmOtoVrgIslem::Islem_Iptal()
{
    const QVariantMap row = currentRow();
    QAction *a = action(QStringLiteral("İşlem_İptal"));
    if (row.isEmpty() || !a || !a->isEnabled())
        return;
    qx::MessageRequest req;
    req.text = QStringLiteral("İlgili İşlem ve Bağlantılı Tüm İşlemler İptal Edilecek Eminmisiniz");
    req.title = QStringLiteral("İşlem İptal");
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconQuestion;
    req.defaultButton = 1;
    req.source = objectName();
    if (qx::showMessage(req) != qx::ResYes || MdlCtlForm::puQuit_bln())
        return;
    const QString client = row.value(QStringLiteral("Mükellef Kodu")).toString();
    QString error;
    // Read after the answer, so the cancellation is worked out from the row as it stands now and
    // not from the grid's copy.
    const QVariantMap stored = MdlOto::yukumlulukOku(vergiKod_, client, mdlQuxorDB::puAy_int(), cn_, &error);
    if (stored.isEmpty()) {
        qx::showMessage(error, windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    WindowKit::BusyCursor busy;
    if (write(MdlOto::Islem_Iptal(stage_, stored), client))
        refreshAfterWrite(client);
}

// Prints the grid as it is shown, with the stage, the tax and month line and the present time as
// header texts.
void FrmOtoVrgIslem::Islem_OnIzle()
{
    GridPrinterProperties &p = GridEX1->printerProperties();
    p.headerTexts[0] = QString();
    p.headerTexts[1] = MdlOto::Islem_OnIzle(MdlOto::asamaBasligi(stage_), status_);
    p.headerTexts[2] = QStringLiteral("Tarih :") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    GridColumn *icon = GridEX1->columns().item(QStringLiteral("Icon"));
    // The icon column is kept out of the print. The preview's result is ignored, so the column
    // comes back after a failed preview too.
    icon->setVisible(false);
    (void)MdlGridToFrp::puGridPrintPreview(this, GridEX1, gx_);  // a failed preview was named
    icon->setVisible(true);
}

void FrmOtoVrgIslem::VergiDonemSec()
{
    int month = mdlQuxorDB::puAy_int();
    const QString code = OtoPencere::OTO_Listeler(2, true, 5000410, vergiKod_, month);
    // An empty code means that nothing was chosen; tax and month then stay as they were.
    if (code.isEmpty() || MdlCtlForm::puQuit_bln())
        return;
    vergiKod_ = code;
    // The month is not kept in the window. It has to be set before the refresh, which reads it
    // back through puAy_int().
    mdlQuxorDB::puAySet(month);
    prIslemYenile();
}

// Sends a key from the panel or a menu to its command; an unknown key is ignored. The stage test
// looks for a plain "Islem_", so "İşlem_İptal", with its Turkish letters, does not match it and
// reaches its own branch.
void FrmOtoVrgIslem::menuClick(const QString &key)
{
    if (key.startsWith(QLatin1String("Islem_"))) {
        // Stops a stage that the tax type does not have; selectStage itself makes no such test.
        if (QAction *a = action(key); a && !a->isEnabled())
            return;
        selectStage(key);
    } else if (key == QStringLiteral("Tümü")) {
        tumuTikla();
    } else if (key == QStringLiteral("İşlem_İptal")) {
        Islem_Iptal();
    } else if (key == QStringLiteral("Mükellef_Bilgileri")) {
        QString code = currentRow().value(QStringLiteral("Mükellef Kodu")).toString();
        // Without a selected row the code is empty and the client card is not opened. The list is
        // reloaded just when the card reports success, since its client columns may have changed.
        if (!code.isEmpty() && OtoPencere::KayitIslem_Mukellef(code, QStringLiteral("Mükellef Kartı (Kayıt Güncelleme)")))
            refreshAfterWrite(code);
    } else if (key == QStringLiteral("Ön_İzleme")) {
        Islem_OnIzle();
    } else if (key == QStringLiteral("Vergi_/_Ay_Seçimi")) {
        VergiDonemSec();
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    } else if (key == QStringLiteral("Alanlar ve Özellikler") || key == QStringLiteral("Arama") ||
               key == QStringLiteral("Filtre")) {
        MdlWQForm::gAracAl(key, gx_);
        // The filter changes the grid's query, so the counts are taken again; this also shows or
        // hides the filter block.
        if (key == QStringLiteral("Filtre"))
            Islem_Istatistik_GNL();
    }
}

#include "moc_FrmOtoVrgIslem.cpp"
