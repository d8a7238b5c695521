// The tool grid's settings modes: the new-employer card (0), the month
// locks (2), the department card (3), the incentive-law conversion (4), the
// extra payment and deduction definitions (5, 6) and the e-government
// options (7).
#include "prs/FrmPrsToolGrid.h"

#include "prs/MdlPersonel_MuhHesap.h"
#include "prs/PrsGridEkKolonlar.h"
#include "prs/core/MdlPersonel_Isveren.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlPopUp.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/ctrlGridText.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/GridTableView.h"
#include "ui/grid/GridFormatStyle.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtGui/QMouseEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kModul = QStringLiteral("Personel");

bool tick(const QVariant &v) { return mdlMainLibrary::gf_bln_toBoolean(v); }

GridColumn *kolon(GridControl *g, const QString &key, const QString &caption)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    return c;
}

GridColumn *tikKolonu(GridControl *g, const QString &key, const QString &caption)
{
    GridColumn *c = kolon(g, key, caption);
    c->setEditType(GridCodes::EditCheckBox);
    c->setColumnType(GridCodes::ColCheckBox);
    return c;
}

void say(const QString &text, int icon, int seconds = 0)
{
    qx::MessageRequest r;
    r.text = text;
    r.title = kModul;
    r.icon = icon;
    r.timeoutSeconds = seconds;
    (void)qx::showMessage(r);
}

// The linked company handed in with its one trailing separator.
QString bagliFirma(QString slot)
{
    if (slot.endsWith(u'\\') || slot.endsWith(u'/'))
        slot.chop(1);
    return slot;
}

// The help table of the extra payments: which charges each kind of payment
// is subject to, shown beside the definitions when they open.
QString ekOdemeYardim()
{
    static const char *const rows[][4] = {
        {"Askerlik Yardımı", "Var", "Var", "Var"},      {"Bayram Harçlığı", "Var", "Var", "Var"},
        {"Bayram Yardımı", "Var", "Var", "Var"},        {"Eğitim Öğretim Yardımı", "Var", "Var", "Var"},
        {"Gece Zammı", "Var", "Var", "Var"},            {"Huzur Hakkı", "-", "Var", "Var"},
        {"İkramiye", "Var", "Var", "Var"},              {"İstirahat Yardımı", "-", "Var", "Var"},
        {"İş Riski Zammı", "Var", "Var", "Var"},        {"Jübile İkramiyesi", "-", "Var", "Var"},
        {"Konut (Nakdi)", "-", "Var", "Var"},           {"Makam Tazminatı", "-", "Var", "Var"},
        {"Ölüm Yardımı", "-", "-", "Var"},              {"Primler", "Var", "Var", "Var"},
        {"Sağlık Yardımı (Ayni)", "-", "-", "-"},       {"Satış Primi", "Var", "Var", "Var"},
        {"Doğal Afet Yardımı", "-", "Var", "Var"},      {"Taşıt (Nakdi) Yol", "Var", "Var", "Var"},
        {"Temettü İkramiyesi", "Var", "Var", "Var"},    {"Temsil Ödeneği", "-", "Var", "Var"},
        {"Yakacak (Ayni)", "-", "Var", "Var"},          {"Yılbaşı İkramiyesi", "Var", "Var", "Var"},
    };
    QString cells;
    const auto cell = [&cells](int r, int c, const QString &text, bool head) {
        cells += QStringLiteral("<TextBlock Grid.Row='%1' Grid.Column='%2'%3>%4</TextBlock>")
                     .arg(r)
                     .arg(c)
                     .arg(head ? QStringLiteral(" FontWeight='Bold' Foreground='Blue'") : QString())
                     .arg(text);
    };
    const char *const head[] = {"ÖDEMENİN TÜRÜ", "SSK", "G.V.", "D.V."};
    for (int c = 0; c < 4; ++c)
        cell(0, c, QString::fromUtf8(head[c]), true);
    for (int r = 0; r < int(std::size(rows)); ++r)
        for (int c = 0; c < 4; ++c)
            cell(r + 1, c, QString::fromUtf8(rows[r][c]), false);
    return QStringLiteral("<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
                          "<Grid TextBlock.FontFamily='Verdana' TextBlock.FontSize='12'><Grid.ColumnDefinitions>"
                          "<ColumnDefinition Width='175'/><ColumnDefinition Width='50'/><ColumnDefinition Width='50'/>"
                          "<ColumnDefinition Width='50'/></Grid.ColumnDefinitions>") +
           cells + QStringLiteral("</Grid></Border>");
}

// A pane of the two-pane modes: a captioned frame holding its grid.
// The chosen employer as the employer list names it (the folder's own list
// name when the list does not hold it yet).
QString isverenListeAdi()
{
    const QString folder = mdlQuxorDB::puMukDir_str().section(u'/', -2, -2);
    for (const MdlQuxorGenel::MklListEntry &e : MdlQuxorGenel::MKLRead(4))
        if (e.folder == folder && !e.listName.isEmpty())
            return e.listName;
    return MdlQuxorGenel::gf_str_listeAdiOku(mdlQuxorDB::puMukDir_str(), 4);
}

GridControl *pane(QSplitter *split, const QString &caption, const QString &name)
{
    auto *box = new QGroupBox(caption, split);
    box->setObjectName(QStringLiteral("DPane_") + name);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(2, 2, 2, 2);
    auto *g = new GridControl(box);
    g->setObjectName(name);
    lay->addWidget(g);
    return g;
}

// A double click on a viewport, by where it landed (a cell that takes no
// current cell still names its row).
class DoubleClickWatch : public QObject
{
public:
    DoubleClickWatch(QWidget *viewport, std::function<void(const QPoint &)> act) : QObject(viewport), act_(std::move(act))
    {
        viewport->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick)
            act_(static_cast<QMouseEvent *>(e)->position().toPoint());
        return false;
    }

private:
    std::function<void(const QPoint &)> act_;
};

}  // namespace

bool FrmPrsToolGrid::ayarLoad()
{
    switch (FormTip) {
    case 0: YeniFirma_FormLoad(); return true;
    case 2: PuantajKilit_FormLoad(); return true;
    case 3: Entegrasyon_FormLoad(); return true;
    case 4: Kanun_FormLoad(); return true;
    case 5: Ek_FormLoad(true); return true;
    case 6: Ek_FormLoad(false); return true;
    case 7: EDvltPrmtr_FormLoad(); return true;
    default:
        MdlWQForm::gNotInThisVersion(QStringLiteral("Araç Tablosu"), kModul);
        return false;
    }
}

void FrmPrsToolGrid::ayarButtons(QBoxLayout *lay, const QString &okCaption)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    kmt1_ = new QPushButton(okCaption, this);
    kmt1_->setObjectName(QStringLiteral("Kmt1"));
    kmt0_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    kmt0_->setObjectName(QStringLiteral("Kmt0"));
    row->addWidget(kmt1_);
    row->addWidget(kmt0_);
    lay->addLayout(row);
    connect(kmt1_, &QPushButton::clicked, this, [this] { press(1); });
    connect(kmt0_, &QPushButton::clicked, this, [this] { press(0); });
}

void FrmPrsToolGrid::ayarPress(int index)
{
    if (index == 0) {
        if (grid_)
            (void)grid_->endCellEdit(false);
        tag_ = QStringLiteral("0");
        FormClosed(0);
        return;
    }
    if (!kmt1_ || !kmt1_->isVisible() || !kmt1_->isEnabled())
        return;
    switch (FormTip) {
    case 0:
        if (!YeniFirma_KmtHallet())
            return;
        break;
    case 4:
        Kanun_KmtHallet();
        return;  // the window stays open for further conversions
    case 7:
        if (!EDvltPrmtr_KmtHallet())
            return;
        break;
    default:
        if (grid_ && (!grid_->endCellEdit(true) || !gx_->rebindBefore()))
            return;
    }
    tag_ = QStringLiteral("1");
    FormClosed(0);
}

void FrmPrsToolGrid::ayarReject()
{
    if (FormTip == 2) {
        kilitKapat();
        return;
    }
    // Esc and the close button drop a pending cell edit.
    if (grid_)
        (void)grid_->endCellEdit(false);
    if (grid2_)
        (void)grid2_->endCellEdit(false);
    if ((FormTip == 5 || FormTip == 6) && gx_)
        (void)gx_->update();  // the row left is written as leaving it would; a refusal was named by the grid
    FormClosed(0);
}

// ---- mode 2: the month locks -------------------------------------------------

void FrmPrsToolGrid::PuantajKilit_FormLoad()
{
    QX_TRACE("FrmPrsToolGrid", "PuantajKilit_FormLoad");
    const QString settings = kModul + QStringLiteral("\\Genel\\Puantaj\\Kilit");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    makeChrome(settings);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("KilitKap"));
    grid_ = pane(split, QStringLiteral("Kilit (Tümü)"), QStringLiteral("GridKilit1"));
    grid2_ = pane(split, QStringLiteral("Kilit (İşveren)"), QStringLiteral("GridKilit2"));
    lay->addWidget(split, 1);
    gx_ = new clsGridEX(this);
    gx2_ = new clsGridEX(this);
    for (auto [g, gx] : {std::pair{grid_, gx_}, std::pair{grid2_, gx2_}}) {
        GridColumn *check = tikKolonu(g, QStringLiteral("Check"), QString());
        check->setHeaderIcon(3);
        check->setWidth(360);
        GridColumn *id = kolon(g, QStringLiteral("Id"), QString());
        id->setSelectable(false);
        id->setWidth(450);
        GridColumn *ay = kolon(g, QStringLiteral("Ay"), QStringLiteral("Ay"));
        ay->setSelectable(false);
        ay->setWidth(1800);
        g->tableView()->horizontalHeader()->setVisible(false);
        GridFormatStyle &locked = g->formatStyles().add(QStringLiteral("Kilitli"));
        locked.foreColor = 0x808080;
        locked.fontStrikeout = 1;
        g->setRowStyleHook([gx = gx](int pos) {
            return tick(gx->ubValues(QStringLiteral("Check"), pos)) ? QStringLiteral("Kilitli") : QString();
        });
        g->setDataMode(99);
        g->setAllowEdit(true);
        gx->init(g, nullptr, this);
        gx->setUbIsData(true);
        gx->setFormChrome(chrome_->form());  // Esc closes (and saves) as the close button does
        // A tick change locks the months up to the current one and opens the rest.
        connect(gx, &clsGridEX::changeCheck, this, [this, gx = gx](QString *, bool *) {
            MdlPersonel::KilitAylari months{};
            MdlPersonel::kilitKademe(months, gx->row());
            const int r = gx->row();
            kilitDoldur(gx, MdlPersonel::kilitMetni(months));
            gx->setRow(r);
        });
    }
    // In "Kilit (Tümü)" a double click toggles the month under it alone
    // (its name and number cells take no current cell); Enter does nothing.
    new DoubleClickWatch(grid_->tableView()->viewport(), [this](const QPoint &at) {
        const QModelIndex ix = grid_->tableView()->indexAt(at);
        const int r = ix.isValid() ? grid_->posOfModelRow(ix.row()) : 0;
        if (r < 1 || r > 12)
            return;
        MdlPersonel::KilitAylari months{};
        for (int i = 1; i <= 12; ++i)
            months[size_t(i - 1)] = tick(gx_->ubValues(QStringLiteral("Check"), i));
        months[size_t(r - 1)] = !months[size_t(r - 1)];
        kilitDoldur(gx_, MdlPersonel::kilitMetni(months));
        gx_->setRow(r);
    });
    connect(gx_, &clsGridEX::keyDownBefore, this, [](int *key, int *) {
        if (*key == 13)
            *key = 0;
    });
    finishChrome(QString());
    chrome_->form()->setSBarVisible(true);
    setStatus(QStringLiteral("Kilit : ") + isverenListeAdi());
    chrome_->form()->setButtonMaxNorm(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowTitle(QStringLiteral("Puantaj Kilit"));
    chrome_->form()->setCaption(QStringLiteral("Puantaj Kilit"));
    resize(460, 400);
    const int year = mdlQuxorDB::puYil_int();
    const MdlPersonel::LockText office = MdlPersonel::puPuanKilit_str(2, year);
    const MdlPersonel::LockText own = MdlPersonel::puPuanKilit_str(1, year, ServiceDb::DbRef(CNMuk));
    for (const MdlPersonel::LockText *l : {&office, &own})
        if (!l->ok)
            say(l->error, qx::IconCritical);
    kilitDoldur(gx_, office.value);
    kilitDoldur(gx2_, own.value);
}

void FrmPrsToolGrid::kilitDoldur(clsGridEX *gx, const QString &lock)
{
    const MdlPersonel::KilitAylari months = MdlPersonel::kilitAylari(lock);
    const int year = mdlQuxorDB::puYil_int() > 0 ? mdlQuxorDB::puYil_int() : QDate::currentDate().year();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    gx->ubErase();
    for (int m = 1; m <= 12; ++m)
        gx->ubRowAdd({months[size_t(m - 1)] ? -1 : 0, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')),
                      tr.toString(QDate(year, m, 1), QStringLiteral("MMMM"))});
    gx->setItemCount(12);
    (void)gx->rebindEX();  // unbound rows of its own: a failure was named by the grid
}

void FrmPrsToolGrid::kilitKapat()
{
    // Both strings are written on every close, changed or not.
    const int year = mdlQuxorDB::puYil_int();
    bool ok = true;
    for (auto [gx, scope] : {std::pair{gx_, 2}, std::pair{gx2_, 1}}) {
        (void)gx->gridObject()->endCellEdit(true);
        MdlPersonel::KilitAylari months{};
        for (int i = 1; i <= 12; ++i)
            months[size_t(i - 1)] = tick(gx->ubValues(QStringLiteral("Check"), i));
        ok = MdlPersonel::puPuanKilit(scope, year, MdlPersonel::kilitMetni(months),
                                      scope == 2 ? ServiceDb::DbRef() : ServiceDb::DbRef(CNMuk)) && ok;
    }
    if (!ok)
        say(QStringLiteral("Puantaj kilitleri kaydedilemedi."), qx::IconCritical);
    FormClosed(0);
}

// ---- modes 5 and 6: the extra payment and deduction definitions -------------

void FrmPrsToolGrid::Ek_FormLoad(bool odeme)
{
    QX_TRACE("FrmPrsToolGrid", odeme ? "EkOdeme_FormLoad" : "EkKesinti_FormLoad");
    const QString settings =
        kModul + (odeme ? QStringLiteral("\\Servis\\EkOdemeTanimi") : QStringLiteral("\\Servis\\EkKesintiTanimi"));
    setOptionsKey(settings, UserSettings);
    makeChrome(settings);
    grid_ = new GridControl(this);
    grid_->setObjectName(odeme ? QStringLiteral("Grid_EkOdeme") : QStringLiteral("Grid_EkKesinti"));
    GridColumn *id = kolon(grid_, QStringLiteral("RowId"), QString());
    id->setDataField(QStringLiteral("RowId"));
    id->setFormat(QStringLiteral("00"));
    id->setSelectable(false);
    id->setWidth(450);
    GridColumn *apply = tikKolonu(grid_, QStringLiteral("Uygula"), QStringLiteral("Uygula"));
    apply->setDataField(QStringLiteral("Uygula"));
    apply->setWidth(900);
    GridColumn *name = kolon(grid_, QStringLiteral("Adı"), QStringLiteral("Adı"));
    name->setDataField(QStringLiteral("Adı"));
    name->setMaxLength(50);
    name->setWidth(3300);
    for (const auto &[key, caption] : {std::pair{"SSK Matrah", "SSK"}, std::pair{"GV Matrah", "GV"}, std::pair{"DV Matrah", "DV"}}) {
        GridColumn *c = tikKolonu(grid_, QString::fromUtf8(key), QString::fromUtf8(caption));
        c->setDataField(QString::fromUtf8(key));
        c->setWidth(700);
    }
    kolon(grid_, QStringLiteral("Puantaj"), QString())->setVisible(false);
    grid_->setDataMode(1);
    grid_->setAllowEdit(true);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->fastQuit_ctlForm(true, false);
    gx_->setFormChrome(chrome_->form());
    gx_->setFitForm(true);  // the grid fills the chrome's client area
    finishChrome(QString());
    const QString caption = odeme ? QStringLiteral("Diğer Ek Ödeme Tanımları") : QStringLiteral("Diğer Ek Kesinti Tanımları");
    setWindowTitle(caption);
    chrome_->form()->setCaption(caption);
    chrome_->form()->setSizable(false);
    chrome_->form()->setButtonMaxNorm(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(560, GridControl::twipsToPx(5300));
    // The name and the bases are editable only while the definition applies.
    gx_->clmnEnbldAddEX(QStringLiteral("Uygula"), QStringLiteral("CBOOL(value(Uygula))"),
                        {QStringLiteral("Adı"), QStringLiteral("SSK Matrah"), QStringLiteral("GV Matrah"), QStringLiteral("DV Matrah")});
    // The usage of the current row's definition, read when the grid asks.
    grid_->setComputedHook([this, odeme](int pos, const GridColumn *c) -> QVariant {
        if (c->key() != QStringLiteral("Puantaj"))
            return QVariant();
        const MdlPersonel::Amount a = MdlPersonel::puEkKullanim_dbl(CNMuk, odeme, pos);
        return a.ok ? a.value : 0;
    });
    link_ = std::make_unique<DbGridConnection>(CNMuk);
    const QString table = odeme ? QStringLiteral("PRS_EkOdeme") : QStringLiteral("PRS_EkKesinti");
    if (!gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [%1] ORDER BY [RowId] ").arg(table), {})) {
        say(QStringLiteral("'%1' tanımları okunamadı.").arg(caption), qx::IconCritical);
        return;
    }
    connect(gx_, &clsGridEX::rowChange, this, [this](int) {
        ekIzin(MdlPersonel::puEkKullanim_dbl(CNMuk, FormTip == 5, gx_->valueC(QStringLiteral("RowId")).toInt()).value == 0);
    });
    connect(gx_, &clsGridEX::changeCheck, this, [this](QString *key, bool *value) {
        if (*key == QStringLiteral("Uygula"))
            ekUygulaDegisti(*value);
    });
    if (gx_->rowCount() > 0)
        grid_->setRow(1);
    ekIzin(MdlPersonel::puEkKullanim_dbl(CNMuk, odeme, gx_->valueC(QStringLiteral("RowId")).toInt()).value == 0);
    if (odeme) {
        auto *popup = new CtlPopUp(this);
        popup->setObjectName(QStringLiteral("CtlPopUp1"));
        popup->setShowDelay(0);
        popup->setMarkUp(ekOdemeYardim());
        popup->show(ekOdemeYardim());
    }
}

void FrmPrsToolGrid::ekIzin(bool allow)
{
    const MdlPersonel::EkIzin izin =
        MdlPersonel::ekDuzenlemeIzni(FormTip == 5, tick(gx_->valueC(QStringLiteral("Uygula"))), allow);
    gx_->setColSelectable(QStringLiteral("Adı"), izin.adi);
    for (const char *k : {"SSK Matrah", "GV Matrah", "DV Matrah"})
        gx_->setColSelectable(QString::fromUtf8(k), izin.matrah);
}

void FrmPrsToolGrid::ekUygulaDegisti(bool ticked)
{
    if (ticked) {
        ekIzin(true);
        return;
    }
    const MdlPersonel::Amount usage =
        MdlPersonel::puEkKullanim_dbl(CNMuk, FormTip == 5, gx_->valueC(QStringLiteral("RowId")).toInt());
    if (!usage.ok) {
        say(usage.error, qx::IconCritical);
        gx_->setValueC(QStringLiteral("Uygula"), -1);  // an unknown use never switches a definition off
        return;
    }
    MdlPersonel::EkTanim def{false, gx_->valueC(QStringLiteral("Adı")).toString(), tick(gx_->valueC(QStringLiteral("SSK Matrah"))),
                             tick(gx_->valueC(QStringLiteral("GV Matrah"))), tick(gx_->valueC(QStringLiteral("DV Matrah")))};
    if (MdlPersonel::ekUygulaKapat(def, usage.value)) {
        gx_->setValueC(QStringLiteral("Adı"), QVariant());
        for (const char *k : {"SSK Matrah", "GV Matrah", "DV Matrah"})
            gx_->setValueC(QString::fromUtf8(k), 0);
    } else {
        gx_->setValueC(QStringLiteral("Uygula"), -1);
    }
    ekIzin(usage.value == 0);
}

// ---- mode 4: the incentive-law conversion ------------------------------------

void FrmPrsToolGrid::Kanun_FormLoad()
{
    QX_TRACE("FrmPrsToolGrid", "Kanun_FormLoad");
    auto *lay = new QVBoxLayout(this);
    makeChrome(QString());
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("KanunKap"));
    grid_ = pane(split, QStringLiteral("Kullanılmış Kanunlar"), QStringLiteral("Grid_Kanun1"));
    grid2_ = pane(split, QStringLiteral("Hedef Kanun"), QStringLiteral("Grid_Kanun2"));
    lay->addWidget(split, 1);
    kolon(grid_, QStringLiteral("RowId"), QStringLiteral("RowId"))->setVisible(false);
    tikKolonu(grid_, QStringLiteral("Seçildi"), QString());
    kolon(grid_, QStringLiteral("Açıklama"), QStringLiteral("Kanun"))->setSelectable(false);
    kolon(grid2_, QStringLiteral("RowId"), QStringLiteral("RowId"))->setVisible(false);
    kolon(grid2_, QStringLiteral("Açıklama"), QStringLiteral("Kanun"));
    GridColumn *sgk = kolon(grid2_, QStringLiteral("İndirim Oranı (SGK)"), QStringLiteral("İndirim Oranı (SGK)"));
    sgk->setFormat(QStringLiteral("% (000)"));
    sgk->setVisible(false);
    kolon(grid2_, QStringLiteral("İndirim Oranı (GV)"), QStringLiteral("İndirim Oranı (GV)"))->setVisible(false);
    gx_ = new clsGridEX(this);
    gx2_ = new clsGridEX(this);
    for (auto [g, gx] : {std::pair{grid_, gx_}, std::pair{grid2_, gx2_}}) {
        g->setDataMode(99);
        g->setAllowEdit(g == grid_);
        gx->init(g, nullptr, this);
        gx->setUbIsData(true);
        gx->fastQuit_ctlForm(true, false);
        gx->setFormChrome(chrome_->form());
    }
    ayarButtons(lay, QStringLiteral("Uygula [Ctrl+U]"));
    kmt1_->setMinimumWidth(GridControl::twipsToPx(2000));
    kmt1_->setEnabled(false);
    auto *ctrlU = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_U), this);
    connect(ctrlU, &QShortcut::activated, this, [this] { press(1); });
    connect(gx_, &clsGridEX::changeCheck, this, [this](QString *, bool *) {
        (void)gx_->update();  // a refused row was named by the grid
        kmt1_->setEnabled(gx_->selected_bln(QStringLiteral("Seçildi")));
    });
    finishChrome(QString());
    chrome_->form()->setSBarVisible(false);
    setWindowTitle(QStringLiteral("İndirim Kanunu Düzenle"));
    chrome_->form()->setCaption(QStringLiteral("İndirim Kanunu Düzenle"));
    resize(640, 420);
    Kanun_Grid1Oku();
    Kanun_Grid2Oku();
}

void FrmPrsToolGrid::Kanun_Grid1Oku()
{
    const MdlPersonel::KanunListesi l = MdlPersonel::puKullanilanKanunlar(CNMuk);
    if (!l.ok)
        say(l.error, qx::IconCritical);
    gx_->ubErase();
    for (const MdlPersonel::KanunSatiri &k : l.rows)
        gx_->ubRowAdd({k.rowId, 0, k.aciklama});
    gx_->setItemCount(int(l.rows.size()));
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    kmt1_->setEnabled(false);
}

void FrmPrsToolGrid::Kanun_Grid2Oku()
{
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    const QString period = QStringLiteral("%1.%2").arg(mdlQuxorDB::puYil_int(), 4, 10, QLatin1Char('0')).arg(w.month, 2, 10, QLatin1Char('0'));
    const MdlPersonel::KanunListesi l = MdlPersonel::puHedefKanunlar(period);
    if (!l.ok)
        say(l.error, qx::IconCritical);
    gx2_->ubErase();
    for (const MdlPersonel::KanunSatiri &k : l.rows)
        gx2_->ubRowAdd({k.rowId, k.aciklama, k.oranSgk, k.oranGv});
    gx2_->setItemCount(int(l.rows.size()));
    (void)gx2_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    if (gx2_->rowCount() > 0)
        grid2_->setRow(1);
}

void FrmPrsToolGrid::Kanun_KmtHallet()
{
    QX_TRACE("FrmPrsToolGrid", "Kanun_KmtHallet");
    if (gx2_->rowCount() == 0 || grid2_->row() < 1)
        return;
    const qint64 target = gx2_->valueC(QStringLiteral("RowId")).toLongLong();
    const QString name = gx2_->valueC(QStringLiteral("Açıklama")).toString();
    if (MdlWQForm::MsgBoxEX(QStringLiteral("Seçili tüm kanunlar '") + name + QStringLiteral("' kanuna dönüştürülecek\r\nEmin misiniz?"),
                            QString(), QString(), windowTitle(), 4, 32, 7) != 6 ||
        MdlCtlForm::puQuit_bln())
        return;
    (void)gx_->update();  // a refused row was named by the grid
    QList<qint64> from;
    for (int r = 1; r <= gx_->ubItemCount(); ++r)
        if (tick(gx_->ubValues(QStringLiteral("Seçildi"), r)))
            from << gx_->ubValues(QStringLiteral("RowId"), r).toLongLong();
    if (from.isEmpty())
        return;
    QString why;
    if (!MdlPersonel::puKanunDonustur(CNMuk, from, target, &why)) {
        say(why, qx::IconCritical);
        return;
    }
    Kanun_Grid1Oku();
}

// ---- the one-card modes --------------------------------------------------------

// The card of one unbound row: columns key, caption, kind ("text", "tick",
// "list", "sep", "hkod", "hidden").
void FrmPrsToolGrid::oneCard(const QString &name, const QList<QStringList> &columns)
{
    auto *lay = new QVBoxLayout(this);
    grid_ = new GridControl(this);
    grid_->setObjectName(name);
    lay->addWidget(grid_, 1);
    for (const QStringList &c : columns) {
        GridColumn *col = kolon(grid_, c.at(0), c.at(1));
        const QString kind = c.value(2);
        if (kind == QStringLiteral("tick")) {
            col->setEditType(GridCodes::EditCheckBox);
            col->setColumnType(GridCodes::ColCheckBox);
        } else if (kind == QStringLiteral("list")) {
            col->setEditType(GridCodes::EditDropDown);
            col->setHasValueList(true);
            col->setReplaceValues(true);
        } else if (kind == QStringLiteral("sep")) {
            col->setTag(QStringLiteral("000001"));
            col->setSelectable(false);
        } else if (kind == QStringLiteral("hkod")) {
            col->setButtonStyle(1);
            col->setMaxLength(50);
            col->setDataField(col->key());
        } else if (kind == QStringLiteral("hidden")) {
            col->setVisible(false);
            col->setDataField(col->key());
        } else {
            col->setMaxLength(255);
            if (kind == QStringLiteral("folder"))
                col->setTag(QStringLiteral("0000002"));  // the grid's folder-name input
            col->setDataField(col->key());
        }
        keys_ << col->key();
        if (defValues.contains(col->key()))
            col->setDefaultValue(defValues.value(col->key()));
    }
    grid_->setDataMode(99);
    grid_->setView(1);
    grid_->setAllowEdit(true);
    new GridCardFitter(grid_);
    num_ = new ctrlGridText(grid_);
    num_->setObjectName(QStringLiteral("GridNum"));
    num_->hide();
    gx_ = new clsGridEX(this);
    gx_->init(grid_, num_, this);
    gx_->setUbIsData(true);
    gx_->fastQuit_ctlForm(true, false);
    gx_->setFormChrome(chrome_->form());
    (void)gx_->SetUBValuesInDefault();  // unbound rows of its own: a failure was named by the grid
    ayarButtons(lay, QStringLiteral("Tamam"));
}

// ---- mode 7: the e-government options ----------------------------------------

void FrmPrsToolGrid::EDvltPrmtr_FormLoad()
{
    QX_TRACE("FrmPrsToolGrid", "EDvltPrmtr_FormLoad");
    makeChrome(QString());
    oneCard(QStringLiteral("GridEDvltPrm"),
            {{QStringLiteral("Sep-SGK"), QStringLiteral("SGK Parametreleri"), QStringLiteral("sep")},
             {QStringLiteral("SGK01"), QStringLiteral("Güvenlik Resmini Çözümle"), QStringLiteral("tick")},
             {QStringLiteral("SGK02"), QStringLiteral("İşlem Hızı"), QStringLiteral("list")},
             {QStringLiteral("Sep-ISKUR"), QStringLiteral("İŞKUR Parametreleri"), QStringLiteral("sep")},
             {QStringLiteral("ISKUR01"), QStringLiteral("İşlem Sonunda Kapat"), QStringLiteral("tick")},
             {QStringLiteral("ISKUR02"), QStringLiteral("İşlem Hızı"), QStringLiteral("list")},
             {QStringLiteral("ISKUR03"), QStringLiteral("Sigorta kolu olmayan çalışanı bildir"), QStringLiteral("tick")}});
    for (const char *k : {"SGK02", "ISKUR02"}) {
        GridColumn *c = grid_->columns().item(QString::fromLatin1(k));
        c->valueList().clear();
        c->valueList().add(0, QStringLiteral("Yavaş"));
        c->valueList().add(1, QStringLiteral("Normal"));
        c->valueList().add(2, QStringLiteral("Hızlı"));
    }
    finishChrome(QString());
    setWindowTitle(QStringLiteral("E-Devlet Seçenekleri"));
    chrome_->form()->setCaption(QStringLiteral("E-Devlet Seçenekleri"));
    resize(GridControl::twipsToPx(5000), GridControl::twipsToPx(3400));
    EDvltPrmtr_GridOku();
}

void FrmPrsToolGrid::EDvltPrmtr_GridOku()
{
    MdlPersonel::EDevletSecenekleri s;
    QString why;
    if (!MdlPersonel::puEDevletOku(s, ServiceDb::DbRef(CNMuk), &why))
        say(why, qx::IconCritical);
    gx_->setValueC(QStringLiteral("SGK01"), s.sgk01 ? -1 : 0);
    gx_->setValueC(QStringLiteral("SGK02"), s.sgk02);
    gx_->setValueC(QStringLiteral("ISKUR01"), s.iskur01 ? -1 : 0);
    gx_->setValueC(QStringLiteral("ISKUR02"), s.iskur02);
    gx_->setValueC(QStringLiteral("ISKUR03"), s.iskur03 ? -1 : 0);
}

bool FrmPrsToolGrid::EDvltPrmtr_KmtHallet()
{
    if (!grid_->endCellEdit(true) || !gx_->rebindBefore())
        return false;
    MdlPersonel::EDevletSecenekleri s;
    s.sgk01 = MdlPersonel::eDevletDegeri(gx_->valueC(QStringLiteral("SGK01")), true);
    s.sgk02 = MdlPersonel::eDevletDegeri(gx_->valueC(QStringLiteral("SGK02")), false);
    s.iskur01 = MdlPersonel::eDevletDegeri(gx_->valueC(QStringLiteral("ISKUR01")), true);
    s.iskur02 = MdlPersonel::eDevletDegeri(gx_->valueC(QStringLiteral("ISKUR02")), false);
    s.iskur03 = MdlPersonel::eDevletDegeri(gx_->valueC(QStringLiteral("ISKUR03")), true);
    QString why;
    if (!MdlPersonel::puEDevletYaz(s, ServiceDb::DbRef(CNMuk), &why)) {
        say(why, qx::IconCritical);
        return false;
    }
    return true;
}

// ---- mode 0: the new employer ---------------------------------------------------

void FrmPrsToolGrid::YeniFirma_FormLoad()
{
    QX_TRACE("FrmPrsToolGrid", "YeniFirma_FormLoad");
    setWhatsThis(QStringLiteral("400200"));
    const QString settings = kModul + QStringLiteral("\\Servis\\İşveren\\Yeni");
    setOptionsKey(settings, UserSettings);
    makeChrome(settings);
    const int year = QDate::currentDate().year();
    if (!defValues.contains(QStringLiteral("Yıl")))
        defValues.insert(QStringLiteral("Yıl"), year);
    oneCard(QStringLiteral("GridFirma"), {{QStringLiteral("Liste Adı"), QStringLiteral("Liste Adı"), QStringLiteral("folder")},
                                          {QStringLiteral("Kayıt Bölümü"), QStringLiteral("Kayıt Bölümü"), QStringLiteral("folder")},
                                          {QStringLiteral("Parametre Kodu"), QStringLiteral("Parametre Kodu"), QStringLiteral("list")},
                                          {QStringLiteral("Yıl"), QStringLiteral("İlk İşlem Yılı"), QStringLiteral("list")}});
    GridColumn *y = grid_->columns().item(QStringLiteral("Yıl"));
    y->valueList().clear();
    for (int v : MdlPersonel::yeniIsverenYillari(year))
        y->valueList().add(v, QString::number(v));
    GridColumn *p = grid_->columns().item(QStringLiteral("Parametre Kodu"));
    p->valueList().clear();
    if (const qx::DbConnectionPtr prm = mdlQuxorDB::puCn_ado(9))
        for (const mdlQuxorDB::ValueListItem &v :
             mdlQuxorDB::puValueListItems(QStringLiteral("SELECT Kodu, Kodu FROM PRS_ParametreAna ORDER BY Kodu"), prm))
            p->valueList().add(v.value, v.text);
    // A folder name is refused at the cell when it would leave the module folder.
    connect(grid_, &GridControl::beforeCellCommit, this, [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
        const QString key = gx_->columnKey(colIndex);
        if (key != QStringLiteral("Kayıt Bölümü") && key != QStringLiteral("Liste Adı"))
            return;
        const QString v = value->toString().trimmed();
        if (key == QStringLiteral("Kayıt Bölümü") && !v.isEmpty() && MdlPersonel::puIsverenKlasor_str(v).isEmpty()) {
            say(QStringLiteral("'") + v + QStringLiteral("' klasör adı olamaz: \"/\", \"\\\", \"..\" ve klasör adında "
                                                         "kullanılamayan karakterler yazılamaz."),
                qx::IconCritical);
            *cancel = true;
        }
    });
    connect(grid_, &GridControl::cellChanged, this, [this](int colIndex) { YeniFirma_Change(gx_->columnKey(colIndex)); });
    connect(gx_, &clsGridEX::enterInLastCol, this, [this](bool *cancel) {
        *cancel = true;
        press(1);
    });
    finishChrome(QString());
    chrome_->form()->setSBarVisible(false);
    chrome_->form()->setSizable(false);
    setWindowTitle(QStringLiteral("Yeni İşveren"));
    chrome_->form()->setCaption(QStringLiteral("Yeni İşveren"));
    resize(GridControl::twipsToPx(5045 + 270), GridControl::twipsToPx(1645 + 1200));
    YeniFirma_Change(QString());
}

void FrmPrsToolGrid::YeniFirma_Change(const QString &key)
{
    MdlPersonel::YeniIsveren card;
    card.listeAdi = gx_->valueC(QStringLiteral("Liste Adı")).toString();
    card.kayitBolumu = gx_->valueC(QStringLiteral("Kayıt Bölümü")).toString();
    card.parametreKodu = gx_->valueC(QStringLiteral("Parametre Kodu")).toString();
    card.yil = gx_->valueC(QStringLiteral("Yıl")).toInt();
    card.tag = yeniTag_;
    const QString before = card.kayitBolumu;
    const bool ready = MdlPersonel::yeniFirmaDegisti(card, key);
    yeniTag_ = card.tag;
    if (card.kayitBolumu != before)
        gx_->setValueC(QStringLiteral("Kayıt Bölümü"), card.kayitBolumu);
    kmt1_->setEnabled(ready);
}

bool FrmPrsToolGrid::YeniFirma_KmtHallet()
{
    if (!grid_->endCellEdit(true) || !gx_->rebindBefore())
        return false;
    const QString folder = gx_->valueC(QStringLiteral("Kayıt Bölümü")).toString().trimmed();
    if (MdlPersonel::puIsverenKlasorKullanilmis(folder)) {
        say(QStringLiteral("Bu Kayıt Bölümü Daha Önce Kullanılmış!"), qx::IconCritical);
        return false;
    }
    return true;
}

// ---- mode 3: the department card -----------------------------------------------

void FrmPrsToolGrid::Entegrasyon_FormLoad()
{
    QX_TRACE("FrmPrsToolGrid", "Entegrasyon_FormLoad");
    setWhatsThis(QStringLiteral("400100"));
    const QString settings = kModul + QStringLiteral("\\Muhasebe Entegrasyon Tanımları");
    setOptionsKey(settings, UserSettings);
    makeChrome(settings);
    const auto hk = [](const char *key, const char *caption) {
        return QStringList{QStringLiteral("HKod ") + QString::fromUtf8(key), QString::fromUtf8(caption), QStringLiteral("hkod")};
    };
    QList<QStringList> cols{{QStringLiteral("RowId"), QStringLiteral("RowId"), QStringLiteral("hidden")},
                            {QStringLiteral("Adı"), QStringLiteral("Adı"), QStringLiteral("text")},
                            {QStringLiteral("borc-Tag"), QStringLiteral("Borç Hesap Kodları"), QStringLiteral("sep")},
                            hk("Brüt Ücret (B)", "Brüt Ücret"),
                            hk("SSK İşv Payı (B)", "SGK İşveren Payı"),
                            hk("İşsz İşv Payı (B)", "İşsizlik İşveren Payı"),
                            hk("Yemek Bedeli (B)", "Yemek Bedeli"),
                            hk("Aile (Eş) Yardımı (B)", "Aile (Eş) Yardımı"),
                            hk("Çocuk Yardımı (B)", "Çocuk Yardımı"),
                            hk("Kasa Tazminatı (B)", "Kasa Tazminatı"),
                            hk("Eğitim Öğretim Tazminatı (B)", "Eğitim Öğretim Tazminatı"),
                            hk("Kıdem Tazminatı (B)", "Kıdem Tazminatı"),
                            hk("İhbar Tazminatı (B)", "İhbar Tazminatı"),
                            hk("AGİ (B)", "Asgari Geçim İndirimi"),
                            hk("Terkin Edilecek SSK (B)", "SGK [Teşvik]"),
                            hk("Terkin Edilecek GV (B)", "G.V. [Teşvik]"),
                            {QStringLiteral("EkOdeme-Tag1"), QStringLiteral("DİĞER EK ÖDEMELER"), QStringLiteral("sep")}};
    for (int i = 1; i <= 15; ++i) {
        const QString k = QStringLiteral("EkOdeme_%1 (B)").arg(i, 2, 10, QLatin1Char('0'));
        cols << QStringList{QStringLiteral("HKod ") + k, k, QStringLiteral("hkod")};
    }
    cols << QStringList{QStringLiteral("alacak-Tag"), QStringLiteral("Alacak Hesap Kodları"), QStringLiteral("sep")}
         << hk("Öd SSK Primi (A)", "Ödenecek SGK Primi") << hk("Öd İşsz Primi (A)", "Ödenecek İşsizlik Primi")
         << hk("BES (A)", "Ödenecek Zorunlu B.E.S.") << hk("Öd Glr Vergisi (A)", "Ödenecek Gelir Vergisi")
         << hk("İhbar Tazminatı GV (A)", "Ödenecek İhbar Tazminatı G.V.") << hk("Öd Damga Vergisi (A)", "Ödenecek Damga Vergisi")
         << hk("Net Ücret (A)", "Net Ücret") << hk("AGİ (A)", "Asgari Geçim İndirimi")
         << hk("Teşvik Geliri SSK (A)", "SGK [Teşvik]") << hk("Teşvik Geliri GV (A)", "G.V. [Teşvik]")
         << QStringList{QStringLiteral("EkKesinti-Tag1"), QStringLiteral("DİĞER EK KESİNTİLER"), QStringLiteral("sep")};
    for (int i = 1; i <= 15; ++i) {
        const QString k = QStringLiteral("EkKesinti_%1 (A)").arg(i, 2, 10, QLatin1Char('0'));
        cols << QStringList{QStringLiteral("HKod ") + k, k, QStringLiteral("hkod")};
    }
    oneCard(QStringLiteral("Grid_EntgrMuh"), cols);
    grid_->setCardWidth(GridControl::twipsToPx(7000) * 15);
    // The first department keeps its name.
    gx_->setColSelectable(QStringLiteral("Adı"), gx_->valueC(QStringLiteral("RowId")).toInt() != 1);
    MdlPersonel::GridEkKolonlar kolonlar(grid_);
    for (const char *kind : {"ODEME", "KESINTI"}) {
        QString why;
        if (!MdlPersonel::puEklerOkProcess(kolonlar, CNMuk, QString::fromLatin1(kind), &why) && !why.isEmpty())
            say(why, qx::IconExclamation);
    }
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) { Entegrasyon_HesapButon(gx_->columnKey(colIndex)); });
    connect(grid_, &GridControl::beforeCellCommit, this, [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
        if (!Entegrasyon_HesapKontrol(gx_->columnKey(colIndex), *value))
            *cancel = true;
    });
    finishChrome(QString());
    setWindowTitle(QStringLiteral("Departman İşlemleri"));
    chrome_->form()->setCaption(QStringLiteral("Departman İşlemleri"));
    chrome_->form()->setSBarVisible(true);
    setStatus(params(1).toString());
    resize(520, 640);
}

void FrmPrsToolGrid::Entegrasyon_HesapButon(const QString &key)
{
    const QString folder = MdlPersonel::puMuhBagliKlasor_str(bagliFirma(params(2).toString()));
    const QString chosen = MdlPersonel::puMuhHesapKod_str(gx_->valueC(key).toString(), folder,
                                                          MdlPersonel::puMuhYilDosya_str(mdlQuxorDB::puYil_int()),
                                                          chrome_ ? chrome_->form() : nullptr);
    if (!chosen.isEmpty())
        gx_->setValueC(key, chosen);
}

bool FrmPrsToolGrid::Entegrasyon_HesapKontrol(const QString &key, const QVariant &value)
{
    if (!key.startsWith(QStringLiteral("HKod")))
        return true;
    const QString code = value.toString().trimmed();
    if (code.isEmpty())
        return true;
    const QString folder = MdlPersonel::puMuhBagliKlasor_str(bagliFirma(params(2).toString()));
    const QString file = folder.isEmpty() ? QString() : folder + MdlPersonel::puMuhYilDosya_str(mdlQuxorDB::puYil_int());
    QString why;
    const qint8 kind = file.isEmpty() ? qint8(MdlQuxorGenel::kHesapOkunamadi)
                                      : MdlQuxorGenel::MUH_HesapKontrol(code, ServiceDb::DbRef(file), &why);
    QString text;
    if (kind == MdlQuxorGenel::kHesapOkunamadi)
        text = why.isEmpty() ? QStringLiteral("Bağlantılı muhasebe firmasının hesap planı okunamadı.") : why;
    else if (kind == 0)
        text = QStringLiteral("'") + code + QStringLiteral("' kodu bulunamadı!...");
    else if (kind == 1)
        text = QStringLiteral("'") + code + QStringLiteral("' koda ait alt hesap var!...");
    if (text.isEmpty())
        return true;
    say(text, qx::IconCritical, 1);
    return false;
}
