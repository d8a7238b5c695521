/*
 * Shows the chart of accounts with a details pane, either as the full window (formType_ 0) or as a
 * picker whose answer is read back through Tag() and currentCode(). The helpers at the end set
 * type and connection, call init() to load the list, then run the window. menuClick() sends
 * command keys to methods, which change accounts over cn_ and reload. Balances come from the
 * cached sums_, movements are reread when movesLoaded_ or movesCode_ demand it, so changed
 * postings or a new connection must clear these. Fields are read by number, in the order set by
 * prGridRefresh().
 */
#include "muh/FrmMuhHesap.h"

#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Muavin.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhGridColumn.h"
#include "muh/MuhPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/helpers/mdlTool.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_HesapOnarim.h"
#include "muh/core/MdlMuhasebe_SihHazir.h"
#include "common/data/mdlDatabaseAdo.h"
#include "muh/core/MuhDb.h"
#include "muh/core/clsMihsap.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using namespace MdlMuhasebe;

namespace {

const QString hsModule = QStringLiteral("Hesap Planı");

void hsSay(const QString &text, int icon, int seconds = 0)
{
    qx::Messages(QStringLiteral("FrmMuhHesap")).say(text, icon, qx::MsgOk, 0, seconds);
}

// True only for Yes. The default button is No, so a stray Enter does not start a bulk change.
bool hsAsk(const QString &text, int icon)
{
    return qx::Messages(QStringLiteral("FrmMuhHesap")).say(text, icon, qx::MsgYesNo, 1) == qx::ResYes;
}

const QString hsStandard = QStringLiteral("#,##0.00");

}  // namespace

// The order of the steps counts: the chrome must exist before buildMenu() adds menus to it, and
// the grids must exist before they are moved into the splitter panes. No accounts are read here;
// that waits for init(), once the caller has set type and connection.
FrmMuhHesap::FrmMuhHesap(QWidget *parent) : ModuleWindow(parent, MuhPencere::modul())
{
    QX_TRACE("FrmMuhHesap", "Form_Load");
    setObjectName(QStringLiteral("FrmMuhHesap"));
    setProperty("quxorModule", 3);
    setWindowTitle(QStringLiteral("Hesap Planı İşlemleri"));
    resize(1000, 620);
    cn_ = mdlQuxorDB::puCn_ado(1);
    setOptionsKey(QStringLiteral("Muhasebe\\genel\\hesap"), UserSettings);
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("Muhasebe\\genel\\hesap"));
    buildMenu();
    buildGrids();

    split_ = new QSplitter(Qt::Horizontal, this);
    split_->setObjectName(QStringLiteral("dpane"));
    auto *listPane = new QWidget(split_);
    listPane->setObjectName(QStringLiteral("Liste"));
    auto *ll = new QVBoxLayout(listPane);
    ll->setContentsMargins(0, 0, 0, 0);
    list_->setParent(listPane);
    ll->addWidget(list_, 1);
    detailPane_ = new QWidget(split_);
    detailPane_->setObjectName(QStringLiteral("Detaylar"));
    auto *dl = new QVBoxLayout(detailPane_);
    dl->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(detailPane_);
    title->setObjectName(QStringLiteral("DetayBaslik"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    dl->addWidget(title);
    tabs_ = new QTabWidget(detailPane_);
    tabs_->setObjectName(QStringLiteral("TabDetay"));
    bakiye_->setParent(tabs_);
    hareket_->setParent(tabs_);
    tabs_->addTab(bakiye_, QStringLiteral("&Bakiyeler"));
    tabs_->addTab(hareket_, QStringLiteral("&Hareketler"));
    dl->addWidget(tabs_, 1);
    split_->addWidget(listPane);
    split_->addWidget(detailPane_);
    split_->setStretchFactor(0, 3);
    split_->setStretchFactor(1, 2);
    lay->addWidget(split_, 1);
    finishChrome(QStringLiteral("mukSecim"));

    // Settings: the level indentation and the details page.
    action(QStringLiteral("Seviyelendir"))->setChecked(option(QStringLiteral("Seviyelendir"), 0).toInt() == 1);
    action(QStringLiteral("Detaylar"))->setChecked(option(QStringLiteral("DetayAcik"), 1).toInt() != 0);
    // The stored tab number is held to the two tabs that exist: a stored 7 opens tab 1, a negative
    // one tab 0.
    tabs_->setCurrentIndex(qBound(0, option(QStringLiteral("Detay"), 0).toInt(), 1));
    // Connected after the stored tab was restored, so that restoring it can't start a details read
    // before init() has loaded the list.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) {
        prDetayRefresh();
        (tabs_->currentIndex() == 0 ? bakiye_ : hareket_)->tableView()->setFocus();
    });
}

FrmMuhHesap::~FrmMuhHesap() = default;

// The cached sums and the loaded movements belong to the earlier database and are dropped with it.
// The list keeps showing the old rows until init() runs, as in mukSecim().
void FrmMuhHesap::setCNMuk(const qx::DbConnectionPtr &cn)
{
    cn_ = cn;
    sums_.reset();
    movesLoaded_ = false;
}

// The key given to each entry is its identity: menuClick() compares the same text, and action()
// finds the entry by it. A key changed here, even by one Turkish letter, has to change in
// menuClick() and prMenuState() too.
void FrmMuhHesap::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("Hesap"));
    addItem(m, QStringLiteral("KmtTamam"), QStringLiteral("&Tamam"), QKeySequence(Qt::CTRL | Qt::Key_T));
    addItem(m, QStringLiteral("KmtVazgec"), QStringLiteral("&Vazgeç"));
    // Separators and submenus don't come from addItem(), so they are entered in actions_ by hand.
    // Without that, prMenuState() could not hide this separator or disable the Servis and Modüller
    // menus by key.
    actions_.insert(QStringLiteral("sepPicker"), m->addSeparator());
    addItem(m, QStringLiteral("Hesap_Yeni"), QStringLiteral("Hesap (Yeni)"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(m, QStringLiteral("Hesap_Guncelle"), QStringLiteral("Hesap (Güncelle)"), QKeySequence(Qt::CTRL | Qt::Key_G));
    addItem(m, QStringLiteral("Hesap_Sil"), QStringLiteral("Hesap (Sil)"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
    addItem(m, QStringLiteral("Hesap_Taşı"), QStringLiteral("Hesap (Taşı)"));
    m->addSeparator();
    // This entry and Seviyelendir carry a state instead of just starting a command:
    // prDetayRefresh() and prFormat() read isChecked() on each run, and saveOptions() stores it.
    addItem(m, QStringLiteral("Detaylar"), QStringLiteral("Detaylar"), QKeySequence(Qt::CTRL | Qt::Key_D), true);
    addItem(m, QStringLiteral("Seviyelendir"), QStringLiteral("Seviyelendir"), QKeySequence(), true);
    m->addSeparator();
    addItem(m, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"));
    addItem(m, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));

    QMenu *secim = chrome_->addMenu(QStringLiteral("&Seçim"));
    addItem(secim, QStringLiteral("Fişler"), QStringLiteral("Fiş İşlemleri"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    addItem(secim, QStringLiteral("mukSecim"), QStringLiteral("Mükellef Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));

    QMenu *rapor = chrome_->addMenu(QStringLiteral("&Raporlar"));
    addItem(rapor, QStringLiteral("kebirMuavin"), QStringLiteral("Kebir Muavin Dökümü"), QKeySequence(Qt::Key_F6));
    addItem(rapor, QStringLiteral("aylikDetay"), QStringLiteral("Hesap Aylık Detay Değerleri"), QKeySequence(Qt::Key_F7));

    QMenu *servis = chrome_->addMenu(QStringLiteral("&Servis"));
    servis->setObjectName(QStringLiteral("Servis"));
    addItem(servis, QStringLiteral("Hesap_Planı_Bakımı"), QStringLiteral("Hesap planı bakımı"));
    addItem(servis, QStringLiteral("Hesap_Planı_Temizleme"), QStringLiteral("Hesap planı (çalışmayan hesap) temizleme"));
    addItem(servis, QStringLiteral("HesapKod_ReOrganize"), QStringLiteral("Hesap Kodlarını biçimlendir"));
    servis->addSeparator();
    addItem(servis, QStringLiteral("hesapTransfer"), QStringLiteral("Hesap planını başka mükellefe transfer et..."));
    QMenu *ad = servis->addMenu(QStringLiteral("Hesap adlarını biçimlendir"));
    addItem(ad, QStringLiteral("HesapAd_Buyuk"), QStringLiteral("BÜYÜK"));
    addItem(ad, QStringLiteral("HesapAd_Kucuk"), QStringLiteral("küçük"));
    addItem(ad, QStringLiteral("HesapAd_BuyukKucuk"), QStringLiteral("Büyük Küçük"));
    servis->addSeparator();
    addItem(servis, QStringLiteral("Hesap_mihsap"), QStringLiteral("Hesap planı gönder (Upload) [Mihsap]"));
    actions_.insert(QStringLiteral("Servis"), servis->menuAction());

    QMenu *arac = chrome_->addMenu(QStringLiteral("&Araç"));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(arac, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    addItem(arac, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));

    QMenu *mdl = chrome_->addMenu(QStringLiteral("Modüller"));
    addItem(mdl, QStringLiteral("MDL_İşletme"), QStringLiteral("İşletme"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2));
    addItem(mdl, QStringLiteral("MDL_SMDefter"), QStringLiteral("S. M. Defteri"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3));
    addItem(mdl, QStringLiteral("MDL_Personel"), QStringLiteral("Personel"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4));
    addItem(mdl, QStringLiteral("MDL_Otomasyon"), QStringLiteral("Otomasyon"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_5));
    mdl->addSeparator();
    addItem(mdl, QStringLiteral("MDL_Desktop"), QStringLiteral("Masaüstünü Göster"));
    addItem(mdl, QStringLiteral("MDL_None"), QStringLiteral("Programdan Çıkış"), QKeySequence(Qt::ALT | Qt::Key_F4));
    actions_.insert(QStringLiteral("Modüller"), mdl->menuAction());
}

void FrmMuhHesap::buildGrids()
{
    list_ = new GridControl(this);
    list_->setObjectName(QStringLiteral("GridEX1"));
    MuhGrid::col(list_, QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), 2000);
    MuhGrid::col(list_, QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Adı"), 4800);
    for (int i = 1; i <= 3; ++i)
        MuhGrid::col(list_, QStringLiteral("Özel Kod %1").arg(i), QStringLiteral("Özel Kod %1").arg(i), 1100)->setVisible(false);
    // The field holds -1 or 0 and the value list swaps in a word, so -1 reads "Muavin" and 0 reads
    // "Kebir". "Stok Girişi" below works the same way.
    GridColumn *muavin = MuhGrid::col(list_, QStringLiteral("Muavin Hesap"), QStringLiteral("Muavin Hesap"), 900);
    muavin->setHasValueList(true);
    muavin->setReplaceValues(true);
    muavin->valueList().add(-1, QStringLiteral("Muavin"));
    muavin->valueList().add(0, QStringLiteral("Kebir"));
    muavin->setVisible(false);
    GridColumn *stok = MuhGrid::col(list_, QStringLiteral("Stok Girişi"), QStringLiteral("Stok"), 800);
    stok->setHasValueList(true);
    stok->setReplaceValues(true);
    stok->valueList().add(-1, QStringLiteral("(Var)"));
    stok->valueList().add(0, QStringLiteral("(Yok)"));
    stok->setVisible(false);
    MuhGrid::col(list_, QStringLiteral("AnaKod"), QStringLiteral("Ana Hesap"), 900)->setVisible(false);
    list_->setDataMode(1);
    list_->setAllowEdit(false);
    list_->setMultiSelect(true);
    list_->setRecordNavigatorString(QStringLiteral("HESAP PLANI:|-"));
    // Main codes stand out; group accounts are coloured.
    list_->formatStyles().add(QStringLiteral("AnaMuavin")).fontBold = 1;
    GridFormatStyle &anaKebir = list_->formatStyles().add(QStringLiteral("AnaKebir"));
    anaKebir.fontBold = 1;
    anaKebir.foreColor = 0x800000;  // dark blue (BBGGRR)
    list_->formatStyles().add(QStringLiteral("DetayKebir")).foreColor = 0x808000;  // teal
    // Puts the style name together from two facts. A code without a dot is "Ana", one with a dot
    // "Detay"; the flag in field 5 adds "Muavin" or "Kebir". So 100 with flag 0 becomes
    // "AnaKebir", and 100.01 with flag -1 becomes "DetayMuavin", for which no style is added
    // above. A position without a source row gets no style.
    list_->setRowStyleHook([this](int pos) {
        const int r = list_->sourceRowAt(pos);
        if (r < 0)
            return QString();
        const QString code = listRs_->value(r, 0).toString();
        const bool detail = mdlMainLibrary::gf_bln_toBoolean(listRs_->value(r, 5));
        return (code.contains(QLatin1Char('.')) ? QStringLiteral("Detay") : QStringLiteral("Ana")) +
               (detail ? QStringLiteral("Muavin") : QStringLiteral("Kebir"));
    });
    // Only groups on AnaKod get the account name behind the code; other groupings show the bare
    // value and the count. The name is looked up over cn_ when the caption is built, so it follows
    // a change of taxpayer.
    list_->setGroupCaptionHook([this](int level, const QString &value, int count) {
        QString shown = value;
        const QList<GridControl::SortKey> groups = list_->groups();
        if (level < groups.size()) {
            const GridColumn *gc = list_->columns().item(groups.at(level).colIndex);
            if (gc && gc->key() == QStringLiteral("AnaKod"))
                shown = value + QStringLiteral(" - ") + MUH_HesapADI(value, nullptr, cn_);
        }
        return shown + QStringLiteral("  (") + QString::number(count) + QStringLiteral(" Adet Hesap)");
    });
    gx1_ = new clsGridEX(this);
    gx1_->init(list_);

    bakiye_ = new GridControl(this);
    bakiye_->setObjectName(QStringLiteral("gridBakiye"));
    MuhGrid::col(bakiye_, QStringLiteral("xxBorc"), QStringLiteral("Borç"), 1500, GridCodes::SortNumeric, hsStandard);
    MuhGrid::col(bakiye_, QStringLiteral("xxAlacak"), QStringLiteral("Alacak"), 1500, GridCodes::SortNumeric, hsStandard);
    MuhGrid::col(bakiye_, QStringLiteral("xxBakiye"), QStringLiteral("Bakiye"), 1500, GridCodes::SortNumeric, hsStandard);
    bakiye_->setDataMode(1);
    bakiye_->setAllowEdit(false);
    gx2_ = new clsGridEX(this);
    gx2_->init(bakiye_);

    hareket_ = new GridControl(this);
    hareket_->setObjectName(QStringLiteral("gridHareket"));
    MuhGrid::col(hareket_, QStringLiteral("xxTarih"), QStringLiteral("Tarih"), 1200, GridCodes::SortDate);
    MuhGrid::col(hareket_, QStringLiteral("xxEno"), QStringLiteral("Evrak No"), 1100);
    MuhGrid::col(hareket_, QStringLiteral("xxAck"), QStringLiteral("Açıklama"), 2600);
    MuhGrid::col(hareket_, QStringLiteral("xxBorc"), QStringLiteral("Borç"), 1300, GridCodes::SortNumeric, hsStandard)->setAggregateFunction(2);
    MuhGrid::col(hareket_, QStringLiteral("xxAlacak"), QStringLiteral("Alacak"), 1300, GridCodes::SortNumeric, hsStandard)
        ->setAggregateFunction(2);
    // Hidden but needed: xxHkod and xxAy are the two grouping levels set in prDetayRefresh(), and
    // the remaining fields identify the voucher behind a movement.
    for (const char *k : {"xxAy", "xxYArowId", "xxYDrowId", "xxHkod", "xxFisTip"})
        MuhGrid::col(hareket_, QString::fromUtf8(k), QString::fromUtf8(k), 500)->setVisible(false);
    hareket_->columns().item(QStringLiteral("xxAy"))->setCaption(QStringLiteral("Ay"));
    hareket_->columns().item(QStringLiteral("xxHkod"))->setCaption(QStringLiteral("Hesap"));
    hareket_->setDataMode(1);
    hareket_->setAllowEdit(false);
    gx3_ = new clsGridEX(this);
    gx3_->init(hareket_);
    hareket_->setGroupCaptionHook([](int, const QString &value, int count) {
        return value + QStringLiteral("  (") + QString::number(count) + QStringLiteral(" Adet)");
    });

    // Details follow the row only after init() has finished and while no more than one row is
    // selected. Extending a selection over many accounts thus does not load the details of each
    // one passed.
    connect(gx1_, &clsGridEX::rowChange, this, [this](int) {
        if (initialised_ && list_->selectedPositions().size() <= 1)
            prDetayRefresh();
        prSelectionChanged();
    });
    connect(gx1_, &clsGridEX::selectionChange, this, [this] { prSelectionChanged(); });
    connect(gx1_, &clsGridEX::dblClickCell, this, [this] {
        if (formType_ == 0)
            hesapGuncelle();
        else
            pickerOk();
    });
    // Acts on plain keys only; anything with a modifier passes through untouched. A key handled
    // here is set to zero so that it is not acted on twice.
    connect(gx1_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*shift != 0)
            return;
        if (*key == 13) {
            *key = 0;
            if (inKey_)
                return;
            // hesapGuncelle() opens a dialog from inside this handler. While it is running, inKey_
            // stops another key 13 from starting the command a second time.
            inKey_ = true;
            if (formType_ == 0)
                hesapGuncelle();
            else
                pickerOk();
            inKey_ = false;
        } else if (*key == 27) {
            *key = 0;
            reject();
        }
    });
    // The menu is built anew for each opening and deletes itself on closing. Its entries copy the
    // enabled state of the matching main menu command at that moment, so the rules of
    // prMenuState() and prSelectionChanged() hold here as well.
    connect(gx1_, &clsGridEX::popupMenuShow, this, [this](int x, int y, int) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("popupHesap"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const auto &[key, caption, source] :
             {std::tuple{"popupYeni", "Hesap (Yeni)", "Hesap_Yeni"}, std::tuple{"popupGuncelle", "Hesap (Güncelle)", "Hesap_Guncelle"},
              std::tuple{"popupSil", "Hesap (Sil)", "Hesap_Sil"}}) {
            QAction *a = menu->addAction(QString::fromUtf8(caption));
            a->setObjectName(QString::fromUtf8(key));
            a->setEnabled(action(QString::fromUtf8(source))->isEnabled());
            // A copy of its own for the lambda, which runs after the loop variables are gone.
            const QString k = QString::fromUtf8(source);
            connect(a, &QAction::triggered, this, [this, k] { menuClick(k); });
        }
        menu->popup(list_->mapToGlobal(QPoint(x, y)));
    });
    connect(gx3_, &clsGridEX::popupMenuShow, this, [this](int x, int y, int) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("popupHareket"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction *a = menu->addAction(QStringLiteral("Kaydı Güncelle"));
        a->setObjectName(QStringLiteral("popupHareketGuncel"));
        const int r = hareket_->sourceRowAt(hareket_->row());
        // Without a movement under the cursor the day stays 0 and r alone disables the entry.
        // Otherwise a movement can be opened only when its date lies in the working period, both
        // end days included.
        const double day = r >= 0 ? hareketRs_->value(r, 0).toDouble() : 0;
        const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
        a->setEnabled(r >= 0 && day >= w.minDate && day <= w.maxDate);
        connect(a, &QAction::triggered, this, [this] { hareketGuncelle(); });
        menu->popup(hareket_->mapToGlobal(QPoint(x, y)));
    });
}

// Derives three states from two fields: the model chart (firmaSablon_ 2), the picker and the full
// window. The model state wins, so formType_ 1 together with firmaSablon_ 2 is not treated as a
// picker here.
void FrmMuhHesap::prMenuState()
{
    const bool model = firmaSablon_ == 2;
    const bool picker = formType_ != 0 && !model;
    // Leaves the visibility alone when no value is passed, and skips a key that has no action.
    auto set = [this](const QString &key, bool enabled, std::optional<bool> visible = std::nullopt) {
        if (QAction *a = action(key)) {
            a->setEnabled(enabled);
            if (visible)
                a->setVisible(*visible);
        }
    };
    if (model) {
        setWindowTitle(QStringLiteral("Model Firma İşlemleri"));
        chrome_->form()->setSBarCaption(sbarCaption_);
    } else if (picker) {
        setWindowTitle(formType_ == 1 ? QStringLiteral("Hesap Planı Listesi")
                                      : (description_.isEmpty() ? QStringLiteral("Hesap Planı Listesi (Sihirbaz)") : description_));
    } else {
        setWindowTitle(QStringLiteral("Hesap Planı İşlemleri"));
    }
    chrome_->form()->setCaption(windowTitle());
    list_->setAllowDelete(!picker);
    list_->setGroupByBoxVisible(!picker);
    set(QStringLiteral("KmtTamam"), picker, picker);
    set(QStringLiteral("KmtVazgec"), picker, picker);
    set(QStringLiteral("sepPicker"), true, picker);
    set(QStringLiteral("Fişler"), !picker && !model);
    set(QStringLiteral("Hesap_Yeni"), true);
    // The full window enables the whole group and a picker disables it. With the model chart only
    // Hesap_Guncelle stays enabled, which is what the inner comparison singles out.
    for (const char *k : {"Hesap_Guncelle", "Hesap_Taşı", "mukSecim", "Servis", "Modüller", "MDL_None", "hesapTransfer",
                          "Hesap_Planı_Bakımı", "Hesap_Planı_Temizleme", "HesapKod_ReOrganize", "HesapAd_Buyuk",
                          "HesapAd_Kucuk", "HesapAd_BuyukKucuk"})
        set(QString::fromUtf8(k), !picker && !(model && QByteArray(k) != "Hesap_Guncelle"));
    set(QStringLiteral("Seviyelendir"), formType_ != 2 || model);
    for (const char *k : {"Not Sayfası", "kebirMuavin", "aylikDetay"})
        set(QString::fromUtf8(k), !model);
    // The upload needs the office's service account for this taxpayer.
    const bool mihsap = !model && !picker;
    // The service object may be null and is tested before its authority is read. In the full
    // window the entry stays visible but disabled when there is no authority; in the other states
    // it is hidden.
    const auto service = MdlMuhasebe::puMihsap_obj();
    set(QStringLiteral("Hesap_mihsap"), mihsap && service && service->pupAuthority_int() != 0, mihsap);
    // Comes last because Hesap_Sil depends on the current row as well as on the window's state.
    prSelectionChanged();
}

// Loads the list, finds the starting account, then opens the details. Type, connection and search
// texts have to be set before the call. It can be called again, as mukSecim() does after a change
// of taxpayer.
void FrmMuhHesap::init()
{
    QX_TRACE("FrmMuhHesap", "prGridRefresh");
    prMenuState();
    QString find = bulunacakKod_;
    // The search text is used up here, so a later init() does not jump to the same account again.
    bulunacakKod_.clear();
    bool byName = false;
    // A leading asterisk asks for a search by name: "*kasa" looks for the first name containing
    // "kasa". Without a code to look for, the name hint in hesapAdiSih_ is searched in the same
    // way.
    if (find.startsWith(QLatin1Char('*'))) {
        byName = true;
        find = find.mid(1);
    } else if (find.trimmed().isEmpty() && !hesapAdiSih_.trimmed().isEmpty()) {
        byName = true;
        find = hesapAdiSih_;
    }
    prGridRefresh();
    // Sorted by the column that is searched, so the first hit found from the top is also the first
    // in that order. The fallback for codes further down relies on this sorting.
    list_->sortByColumn(list_->columns().item(byName ? QStringLiteral("Hesap Adı") : QStringLiteral("Hesap Kodu"))->index());
    bool found = false;
    if (!find.trimmed().isEmpty()) {
        if (byName) {
            // Both sides are brought to Turkish capitals before the comparison, as plain
            // upper-casing would treat the dotted and dotless i as other languages do.
            const QString key = qx::upperTr(find.trimmed());
            for (int p = 1; p <= list_->itemCount() && !found; ++p)
                if (qx::upperTr(listRs_->value(list_->sourceRowAt(p), 1).toString()).contains(key)) {
                    list_->setRow(p);
                    found = true;
                }
        } else {
            // An exact match is tried first. If 100.05 is missing and the list holds 100.01 and
            // 100.10, the loop below stops at 100.10. It compares text, not numbers, character by
            // character from the left.
            found = goToCode(mdlTool::gsHesapKodOnar(find));
            if (!found) {
                // The first account at or after the typed code.
                const QString code = mdlTool::gsHesapKodOnar(find);
                for (int p = 1; p <= list_->itemCount() && !found; ++p)
                    if (listRs_->value(list_->sourceRowAt(p), 0).toString() >= code) {
                        list_->setRow(p);
                        found = true;
                    }
            }
        }
    }
    // Nothing searched or nothing found: the list starts on its first row, unless it is empty.
    if (!found && list_->itemCount() > 0)
        list_->setRow(1);
    list_->selectPositions({list_->row()});
    // Set only now, so the row changes caused by loading and positioning above did not load
    // details. The forced refresh that follows does it once, for the final row.
    initialised_ = true;
    prDetayRefresh(true);
    list_->tableView()->setFocus();
}

// Reloads the accounts and puts the cursor on positionOn when it is given and found. Otherwise,
// once init() has run, it keeps the old row number. Callers pass the code of the account they have
// just worked on.
void FrmMuhHesap::prGridRefresh(const QString &positionOn)
{
    // The caller's own query counts only for a picker. The full window and the model chart read
    // the whole plan, even when a query was set.
    const QString sql = formType_ != 0 && firmaSablon_ != 2 && !hesapSql().isEmpty()
                            ? hesapSql()
                            : QStringLiteral("SELECT * FROM MUH_HesapPlani ORDER BY [Hesap Kodu]");
    list_->setTag(sql);
    qx::DbRows rows;
    qx::DbStatus st;
    WindowKit::BusyCursor busy;
    const bool ok = MuhDb::rows(cn_, sql, {}, &rows, &st);
    busy.release();
    if (!ok)
        hsSay(QStringLiteral("Hesap planı okunamadı.\n") + st.message, qx::IconCritical);
    const QStringList fields = {QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı"),  QStringLiteral("Özel Kod 1"),
                                QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3"), QStringLiteral("Muavin Hesap"),
                                QStringLiteral("Stok Girişi"), QStringLiteral("AnaKod")};
    // The fields are located by name and not by position, because a caller's query may return them
    // in another order. One it leaves out gives -1 and then an empty value instead of a wrong
    // column.
    QList<int> at;
    for (int i = 0; i < 7; ++i)
        at << rows.column(fields.at(i));
    QVector<QVector<QVariant>> out;
    out.reserve(qsizetype(rows.rows.size()));
    for (const auto &r : rows.rows) {
        QVector<QVariant> v(8);
        for (int i = 0; i < 7; ++i)
            v[i] = at.at(i) >= 0 ? r.value(at.at(i)) : QVariant();
        const QString code = v[0].toString();
        // The eighth field is computed, not read: the part of the code before the first dot.
        // 120.01.003 gives 120, and 120, having no dot, gives itself. The list can then be grouped
        // by main account.
        const qsizetype dot = code.indexOf(QLatin1Char('.'));
        v[7] = dot < 0 ? code : code.left(dot);
        out.push_back(std::move(v));
    }
    // Taken before the new record set goes in, since the grid's own row may change with it.
    const int keepRow = list_->row();
    // listRs_ is replaced before the grid receives it, because the row style hook reads listRs_
    // directly and has to see the rows the grid is about to draw.
    listRs_ = std::make_shared<GridRowsRecordSet>(
        fields,
        QVector<int>{GridDataType::Text, GridDataType::Text, GridDataType::Text, GridDataType::Text, GridDataType::Text,
                     GridDataType::Integer, GridDataType::Integer, GridDataType::Text},
        std::move(out), QStringLiteral("MUH_HesapPlani"));
    list_->setRecordSet(listRs_, true);
    prFormat();
    if (!positionOn.isEmpty() && goToCode(positionOn))
        list_->selectPositions({list_->row()});
    else if (initialised_ && list_->itemCount() > 0) {
        // Held to the new length: a cursor on row 40 with 35 accounts left lands on 35. A
        // positionOn that was not found ends here too.
        list_->setRow(qBound(1, keepRow, list_->itemCount()));
        list_->selectPositions({list_->row()});
    }
    prSelectionChanged();
}

// Only the displayed text is indented; the record set keeps the bare code, so searching and
// currentCode() are not affected. It has to run after each reload, as prGridRefresh() does,
// because the texts are set for the positions of the moment.
void FrmMuhHesap::prFormat()
{
    // Three blanks a level before code and name, outside wizard mode.
    const bool levels = formType_ != 2 && action(QStringLiteral("Seviyelendir"))->isChecked();
    GridColumn *code = list_->columns().item(QStringLiteral("Hesap Kodu"));
    GridColumn *name = list_->columns().item(QStringLiteral("Hesap Adı"));
    for (int p = 1; p <= list_->itemCount(); ++p) {
        const int r = list_->sourceRowAt(p);
        const QString c = listRs_->value(r, 0).toString();
        // The level is the number of dots: 100.01.002 has two and is moved in by six blanks, 100
        // by none.
        const QString pad = levels ? QString(3 * int(c.count(QLatin1Char('.'))), QLatin1Char(' ')) : QString();
        list_->setDisplayText(p, code, pad + c);
        list_->setDisplayText(p, name, pad + listRs_->value(r, 1).toString());
    }
    list_->tableView()->viewport()->update();
}

// Searches the displayed positions, which count from 1, and ignores case and blanks around the
// given code. When nothing matches it returns false and leaves row and selection untouched, so
// callers can choose a fallback.
bool FrmMuhHesap::goToCode(const QString &code)
{
    for (int p = 1; p <= list_->itemCount(); ++p)
        if (listRs_->value(list_->sourceRowAt(p), 0).toString().compare(code.trimmed(), Qt::CaseInsensitive) == 0) {
            // A move made here selects the row alone: the commands act on it.
            list_->setRow(p);
            list_->selectPositions({p});
            prSelectionChanged();
            return true;
        }
    return false;
}

// Empty when the cursor is not on an account row, for instance in an empty list. Commands test for
// that instead of checking the row themselves.
QString FrmMuhHesap::currentCode() const
{
    const int r = list_->sourceRowAt(list_->row());
    return r >= 0 ? listRs_->value(r, 0).toString().trimmed() : QString();
}

QString FrmMuhHesap::currentName() const
{
    const int r = list_->sourceRowAt(list_->row());
    return r >= 0 ? listRs_->value(r, 1).toString() : QString();
}

QString FrmMuhHesap::detailCaption() const { return detailCaption_; }

void FrmMuhHesap::prSelectionChanged()
{
    // Deleting: the full window, one row, a detail account.
    const int r = list_->sourceRowAt(list_->row());
    const bool one = list_->selectedPositions().size() <= 1;
    // Field 5 is the "Muavin Hesap" flag. The result goes to the grid and to the menu entry alike,
    // and hesapSil() reads the entry's state again before it deletes, so this line decides for
    // both ways in.
    const bool can = formType_ == 0 && one && r >= 0 && mdlMainLibrary::gf_bln_toBoolean(listRs_->value(r, 5));
    list_->setAllowDelete(can);
    if (QAction *a = action(QStringLiteral("Hesap_Sil")))
        a->setEnabled(can);
}

// Refreshes only the tab in front; the other one is refreshed when it is opened. With the pane
// closed it returns early and reads nothing. force concerns the movements tab, while the balance
// is worked out from sums_ on each call.
void FrmMuhHesap::prDetayRefresh(bool force)
{
    const bool open = action(QStringLiteral("Detaylar"))->isChecked();
    detailPane_->setVisible(open);
    if (!open)
        return;
    const QString code = currentCode();
    detailCaption_ = QStringLiteral("[") + code + QStringLiteral("] - ") + currentName();
    if (auto *t = detailPane_->findChild<QLabel *>(QStringLiteral("DetayBaslik")))
        t->setText(detailCaption_);
    if (tabs_->currentIndex() == 0 && !inBalance_) {
        inBalance_ = true;
        // One read brings the sums for the accounts together; moving through the list afterwards
        // only adds up the current code and those below it from the cache. After a failed read the
        // cache is emptied again, so the next call retries, and the pane shows default totals
        // meanwhile.
        if (!sums_) {
            sums_.emplace();
            if (!HesapToplamlari(cn_, *sums_))
                sums_.reset();
        }
        const HesapToplam t = sums_ && !code.isEmpty() ? HesapToplamAltlar(*sums_, code) : HesapToplam();
        bakiyeRs_ = std::make_shared<GridRowsRecordSet>(
            QStringList{QStringLiteral("xxBorc"), QStringLiteral("xxAlacak"), QStringLiteral("xxBakiye")},
            QVector<int>{GridDataType::Double, GridDataType::Double, GridDataType::Double},
            QVector<QVector<QVariant>>{{t.borc, t.alacak, t.bakiye}}, QString());
        bakiye_->setRecordSet(bakiyeRs_);
        inBalance_ = false;
    } else if (tabs_->currentIndex() == 1 && !inMoves_ && (force || !movesLoaded_ || code != movesCode_)) {
        inMoves_ = true;
        // Remembered so that coming back to this tab on the same account needs no new read.
        // Another code, force or a cleared movesLoaded_ brings one about.
        movesCode_ = code;
        movesLoaded_ = true;
        std::vector<HesapHareket> moves;
        if (!HesapHareketleri(cn_, code, moves)) {
            movesLoaded_ = false;
            qx::showMessage(QStringLiteral("'%1' hesabının hareketleri okunamadı.").arg(code), windowTitle(), qx::MsgOk, qx::IconCritical);
            return;
        }
        QVector<QVector<QVariant>> rows;
        rows.reserve(qsizetype(moves.size()));
        // The order has to match the field names below and the numbers used elsewhere: the popup
        // reads the date from field 0, and hareketGuncelle() reads fields 6 and 9.
        for (const HesapHareket &h : moves)
            rows.push_back({h.tarih, h.evrakNo, h.aciklama, h.borc, h.alacak, h.ay, h.fisRowId, h.satirRowId, h.hesapKodu,
                            h.fisTipi});
        hareketRs_ = std::make_shared<GridRowsRecordSet>(
            QStringList{QStringLiteral("xxTarih"), QStringLiteral("xxEno"), QStringLiteral("xxAck"), QStringLiteral("xxBorc"),
                         QStringLiteral("xxAlacak"), QStringLiteral("xxAy"), QStringLiteral("xxYArowId"),
                         QStringLiteral("xxYDrowId"), QStringLiteral("xxHkod"), QStringLiteral("xxFisTip")},
            QVector<int>{GridDataType::Date, GridDataType::Text, GridDataType::Text, GridDataType::Double,
                         GridDataType::Double, GridDataType::Text, GridDataType::Integer, GridDataType::Integer,
                         GridDataType::Text, GridDataType::Integer},
            std::move(rows), QStringLiteral("MUH_YevmiyeDetay"));
        hareket_->setRecordSet(hareketRs_);
        // The account is the outer level and the month the inner one, so a group account shows
        // each subaccount with its own months.
        hareket_->setGroups({{hareket_->columns().item(QStringLiteral("xxHkod"))->index(), 1},
                             {hareket_->columns().item(QStringLiteral("xxAy"))->index(), 1}});
        // Accounts open, months closed.
        for (int h = int(hareket_->groupHeaders().size()) - 1; h >= 0; --h)
            if (hareket_->groupHeaders().at(h).level == 1)
                hareket_->setGroupExpanded(h, false);
        inMoves_ = false;
    }
    // Gives the keyboard back to the list. When a tab was clicked, the handler in the constructor
    // sets the focus to that tab's grid after this call, so its choice stands.
    list_->tableView()->setFocus();
}

// Clearing the flag forces a new read even for the same account. The balance cache is not touched,
// so a caller that changed postings has to reset sums_ first, as hareketGuncelle() does.
void FrmMuhHesap::puDetayHareketRefresh()
{
    movesLoaded_ = false;
    prDetayRefresh(true);
}

// Single entry point for commands from the main menu and the popup. Permission and state checks
// are left to the methods called, because several of them can also be reached by Enter or a double
// click.
void FrmMuhHesap::menuClick(const QString &key)
{
    QX_TRACE("FrmMuhHesap", "CtlForm1_MenuClick");
    if (key == QStringLiteral("KmtTamam")) {
        pickerOk();
    } else if (key == QStringLiteral("KmtVazgec")) {
        tag_ = QStringLiteral("0");
        prFormClosed(0);
    } else if (key == QStringLiteral("Hesap_Yeni") || key == QStringLiteral("popupYeni")) {
        hesapYeni();
    } else if (key == QStringLiteral("Hesap_Guncelle") || key == QStringLiteral("popupGuncelle")) {
        hesapGuncelle();
    } else if (key == QStringLiteral("Hesap_Sil") || key == QStringLiteral("popupSil")) {
        hesapSil();
    } else if (key == QStringLiteral("Hesap_Taşı")) {
        hesapTasi();
    } else if (key == QStringLiteral("Detaylar")) {
        prDetayRefresh(true);
    } else if (key == QStringLiteral("Seviyelendir")) {
        if (initialised_)
            prFormat();
    } else if (key == QStringLiteral("Ön İzleme")) {
        onIzleme();
    } else if (key == QStringLiteral("Alanlar ve Özellikler") || key == QStringLiteral("Not Sayfası") ||
               key == QStringLiteral("Hesap Makinası") || key == QStringLiteral("Arama") || key == QStringLiteral("Filtre")) {
        // These tools are shared and act on the account list through gx1_, also when the cursor
        // stands in one of the detail grids.
        MdlWQForm::gAracAl(key, gx1_, formType_ == 0);
    } else if (key == QStringLiteral("Fişler")) {
        // Closes with code 2 in place of 0. prFormClosed() then leaves tag_ as it is and hands the
        // code on.
        prFormClosed(2);
    } else if (key == QStringLiteral("mukSecim")) {
        mukSecim();
    } else if (key == QStringLiteral("kebirMuavin")) {
        if (!currentCode().isEmpty())
            MUH_RprMuavin(currentCode(), QString(), QString(), cn_, 7, {}, this);
    } else if (key == QStringLiteral("aylikDetay")) {
        if (!currentCode().isEmpty())
            MUH_DetayDeger(currentCode(), cn_);
    } else if (key == QStringLiteral("Hesap_Planı_Bakımı")) {
        hesapBakim();
    } else if (key == QStringLiteral("Hesap_Planı_Temizleme")) {
        hesapTemizle();
    } else if (key == QStringLiteral("HesapKod_ReOrganize")) {
        hesapKodBicim();
    } else if (key == QStringLiteral("hesapTransfer")) {
        hesapTransfer();
    } else if (key == QStringLiteral("HesapAd_Buyuk")) {
        hesapAdBicim(0);
    } else if (key == QStringLiteral("HesapAd_Kucuk")) {
        hesapAdBicim(1);
    } else if (key == QStringLiteral("HesapAd_BuyukKucuk")) {
        hesapAdBicim(2);
    } else if (key == QStringLiteral("Hesap_mihsap")) {
        mihsapGonder();
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // Stored before the change of module, because a successful change closes this window
        // straight away.
        saveOptions();
        if (MdlQuxorGenel::gModulDegistir(key))
            prFormClosed(0);
    }
}

// Accepts the current account in a picker. It returns false in the full window, when the command
// is disabled, or when no account is under the cursor, and the window then stays open.
bool FrmMuhHesap::pickerOk()
{
    if (formType_ == 0 || !action(QStringLiteral("KmtTamam"))->isEnabled() || currentCode().isEmpty())
        return false;
    // Has to be set before closing: prFormClosed() turns any other value into "0", and
    // pickAccount() takes only "1" as a choice.
    tag_ = QStringLiteral("1");
    prFormClosed(0);
    return true;
}

// Uses the current account as a pattern: its code, name, three special codes and stock flag are
// offered for the new one. In an empty list these start out blank, and a name hint takes the place
// of the name.
void FrmMuhHesap::hesapYeni()
{
    QX_TRACE("FrmMuhHesap", "Hesap_Yeni");
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    const int r = list_->sourceRowAt(list_->row());
    QString code = currentCode();
    QString name = hesapAdiSih_.isEmpty() ? currentName() : hesapAdiSih_;
    // In type 2 the next code after the current one is worked out, and the name comes from the
    // hint alone, even if that is empty, so the neighbour's name is not carried over.
    if (formType_ == 2) {
        code = HesapSonrakiKod(cn_, code);
        name = hesapAdiSih_;
    }
    const QString ok1 = r >= 0 ? listRs_->value(r, 2).toString() : QString();
    const QString ok2 = r >= 0 ? listRs_->value(r, 3).toString() : QString();
    const QString ok3 = r >= 0 ? listRs_->value(r, 4).toString() : QString();
    const bool stock = r >= 0 && mdlMainLibrary::gf_bln_toBoolean(listRs_->value(r, 6));
    if (!MUH_HesapKAYIT(code, name, ok1, ok2, ok3, stock, true, cn_, true))
        return;
    // The cache was read before this account existed, so it is read again for the new row.
    sums_.reset();
    prGridRefresh(code);
    prDetayRefresh(true);
}

void FrmMuhHesap::hesapGuncelle()
{
    QX_TRACE("FrmMuhHesap", "Hesap_Guncelle");
    const int r = list_->sourceRowAt(list_->row());
    // Checked here as well as in the menu, because Enter and double click call this method
    // directly.
    if (r < 0 || formType_ != 0 || !action(QStringLiteral("Hesap_Guncelle"))->isEnabled())
        return;
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    QString code = currentCode(), name = currentName();
    QString ok1 = listRs_->value(r, 2).toString(), ok2 = listRs_->value(r, 3).toString(), ok3 = listRs_->value(r, 4).toString();
    bool stock = mdlMainLibrary::gf_bln_toBoolean(listRs_->value(r, 6));
    // The update is keyed on the code as it was before the dialog. Whatever the dialog leaves in
    // code is not used, so this command can change name, special codes and stock flag but not the
    // code.
    const QString kept = code;
    if (!MUH_HesapYeniAL(code, name, ok1, ok2, ok3, stock, false, true, true, true, true,
                         QStringLiteral("Hesap Kaydı Güncelle")))
        return;
    if (!HesapGuncelle(cn_, kept, name, ok1, ok2, ok3, stock))
        hsSay(QStringLiteral("Hesap kaydı güncellenemedi."), qx::IconCritical);
    // Reloaded after a failure too, so the list shows what is stored and not what was typed.
    prGridRefresh(kept);
    prDetayRefresh(true);
}

void FrmMuhHesap::hesapSil()
{
    QX_TRACE("FrmMuhHesap", "Hesap_Sil");
    if (!action(QStringLiteral("Hesap_Sil"))->isEnabled() || !MuhRun::puYazmaYetkisi_bln())
        return;
    const QString code = currentCode();
    // The check gets the code before any transaction is opened; when it says no, nothing has been
    // touched.
    if (code.isEmpty() || !gf_bln_isHesapSil(code, true, cn_))
        return;
    ServiceDb::Transaction tx(cn_);
    qx::DbStatus st;
    // The order of the tests is the order of the work: no delete without an active transaction,
    // and no commit after a failed delete. Each of the three failures ends in the message.
    if (!tx.isActive() || !MuhDb::exec(cn_, QStringLiteral("DELETE FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"), {code}, &st) ||
        !tx.commit())
        hsSay(QStringLiteral("Hesap silinemedi.\n") + st.message, qx::IconCritical);
    // No code is passed because the account is gone. The row number is kept, so after deleting row
    // 12 the cursor stands on the account that moved up to 12, or on the new last row.
    prGridRefresh();
    prDetayRefresh(true);
}

void FrmMuhHesap::hesapTasi()
{
    QX_TRACE("FrmMuhHesap", "Hesap_Taşı");
    if (formType_ != 0 || firmaSablon_ == 2 || !MuhRun::puYazmaYetkisi_bln())
        return;
    // From 1 January of the year (brought into the period) to the period's end.
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    const QDate first = MdlQuxorGenel::gdtTrhONAR_MinMax(QDate(mdlQuxorDB::puYil_int(), 1, 1), true, ServiceDb::DbRef(cn_));
    const QDate last = qx::dateOfDayNumber(w.maxDate);
    QString source, target;
    QDate d1, d2;
    // When the period's end does not convert to a valid date, the dialog is offered 31 December of
    // the open year.
    if (!MuhToolGrid::hesapTasi(this, first, last.isValid() ? last : QDate(mdlQuxorDB::puYil_int(), 12, 31), source,
                                target, d1, d2))
        return;
    qx::MessageRequest q;
    q.text = QStringLiteral("Hesap taşıma işlemi yapılacak eminmisiniz?");
    q.buttons = qx::MsgYesNo;
    q.icon = qx::IconQuestion;
    q.defaultButton = 1;
    q.source = QStringLiteral("FrmMuhHesap");
    if (qx::showMessage(q) != qx::ResYes)
        return;
    int n = 0;
    // The chosen dates go in as day numbers, and n comes back with the number of changed records
    // for the closing message.
    const TasimaSonuc r = HesapTasi(cn_, source, target, qx::dayNumber(d1), qx::dayNumber(d2), &n);
    // Dropped before the outcome is looked at, so each path below finds the cache empty.
    sums_.reset();
    if (r == TasimaSonuc::Hata) {
        hsSay(QStringLiteral("Hesap taşıma yapılamadı; hiçbir kayıt değişmedi."), qx::IconCritical);
        return;
    }
    // Of the remaining outcomes only Tamam means the move took place. Any other is reported as
    // stock flags that do not fit between the two accounts.
    if (r != TasimaSonuc::Tamam) {
        hsSay(QStringLiteral("Hesapların 'Stok Giriş' durumları taşınmasına uygun değil!..."), qx::IconExclamation);
        return;
    }
    hsSay(QStringLiteral("Hesap taşıma tamamlandı.\nTaşıma işleminde ") + QString::number(n) +
              QStringLiteral(" adet kayıt değiştirildi."),
          qx::IconExclamation, 5);
    prDetayRefresh(true);
}

// The menu passes 0 for capitals, 1 for small letters and 2 for capitalised words.
void FrmMuhHesap::hesapAdBicim(int mode)
{
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    if (!hsAsk(QStringLiteral("Hesap adları biçimlendirilecek emin misiniz?"), qx::IconNone))
        return;
    // A negative result means failure; zero or more is the number of names changed.
    const int n = HesapAdBicimlendir(cn_, mode);
    prGridRefresh(currentCode());
    if (n < 0)
        hsSay(QStringLiteral("Hesap adları biçimlendirilemedi."), qx::IconCritical);
    else
        hsSay(QStringLiteral("Düzenlenen kayıt sayısı : ") + QString::number(n), qx::IconNone, 2);
}

// The list and both details are read again whatever the outcome, since the return value is not
// looked at here.
void FrmMuhHesap::hesapBakim()
{
    MuhHesapPencere::hesapBakimi(cn_, this);
    sums_.reset();
    prGridRefresh(currentCode());
    prDetayRefresh(true);
}

// The chart copied whole to a taxpayer year that holds no voucher yet, in one
// transaction of the target: its old chart stays when anything fails.
void FrmMuhHesap::hesapTransfer()
{
    QX_TRACE("FrmMuhHesap", "hesapTransfer");
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    QString folder, file;
    const QString name = MuhMukellef::gf_str_mukCopySelect(folder, file, QStringLiteral("Transfer edilecek mükellef"));
    if (name.isEmpty())
        return;
    // The open year itself was chosen. Copying it onto itself would first delete the chart that is
    // to be read, so the method leaves without a message.
    if (folder == mdlQuxorDB::puMukDir_str() && file.compare(mdlQuxorDB::puMukDos_str(), Qt::CaseInsensitive) == 0)
        return;
    const auto say = [this](const QString &text, int icon, int buttons = qx::MsgOk) {
        // A question defaults to No.
        return MuhPencere::mesaj(QStringLiteral("FrmMuhHesap"), windowTitle(), text, icon, buttons, 0,
                                 buttons == qx::MsgYesNo ? 1 : 0);
    };
    QString err;
    const qx::DbConnectionPtr target = MdlMuhasebe::sihHedefAc(folder + file, false, &err);
    if (!target) {
        say(err, qx::IconCritical);
        return;
    }
    QVariant vouchers;
    qx::DbStatus st;
    if (!MuhDb::scalar(target, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna"), {}, &vouchers, &st)) {
        say(st.message, qx::IconCritical);
        return;
    }
    // A single voucher in the target is enough to refuse, since its lines refer to the chart that
    // would be replaced.
    if (vouchers.toLongLong() > 0) {
        say(QStringLiteral("Seçilen mükellefte yevmiye kaydına rastlandı.\r\nTransfer yapılamaz!"), qx::IconCritical);
        return;
    }
    // The file name begins with the year, so its first four characters are shown: a name starting
    // with 2024 is announced as the year 2024.
    if (say(QStringLiteral("Tüm hesaplar '") + name + QStringLiteral("' adlı mükellefin '") + file.left(4) +
                QStringLiteral("' yılına\r\ntransfer edilecek. Emin misiniz?"),
            qx::IconExclamation, qx::MsgYesNo) != qx::ResYes)
        return;
    // Each step runs only if the one before succeeded, and the old chart is deleted inside the
    // transaction. Until the commit the target can go back to what it held.
    bool ok = target->begin(&st) && MuhDb::exec(target, QStringLiteral("DELETE FROM MUH_HesapPlani"), {}, &st);
    if (ok)
        ok = mdlDatabaseAdo::DBQueryToTable(cn_, target, QStringLiteral("MUH_HesapPlani"),
                                            QStringLiteral("SELECT * FROM MUH_HesapPlani"), 1, QString(), false);
    if (ok)
        ok = target->commit(&st);
    if (!ok) {
        // The depth tells whether a transaction is still open. If begin() itself failed there is
        // none to roll back.
        if (target->depth() > 0)
            target->rollback();
        // The copy does not take st, so after a failed copy st is still empty and the reason is
        // fetched from mdlDatabaseAdo instead.
        const QString why = st.message.isEmpty() ? mdlDatabaseAdo::DBLastError() : st.message;
        say(QStringLiteral("Hesap planı transfer edilemedi.\r\n") + why, qx::IconCritical);
        return;
    }
    say(QStringLiteral("Hesap transfer işlemi tamamlandı."), qx::IconInformation);
}

void FrmMuhHesap::hesapTemizle()
{
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    MuhToolGrid::hesapTemizle(this);
    // The program may have been told to quit while the dialog was open; the reload is then
    // skipped.
    if (MdlCtlForm::puQuit_bln())
        return;
    activateWindow();
    sums_.reset();
    prGridRefresh(currentCode());
    prDetayRefresh(true);
}

void FrmMuhHesap::hesapKodBicim()
{
    QX_TRACE("FrmMuhHesap", "HesapKod_ReOrganize");
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    using namespace MdlWQInputBox;
    // The order of the elements is the order of the results: v[0] is the main account code, v[1]
    // the length of the last part and v[2] the tick for new numbering.
    InputXInit();
    InputXCaption(QStringLiteral("Hesap Kodu(ları) Biçimlendir"));
    InputXEnterInLastCol(true);
    InputXParentForm(this);
    InputXElement(QStringLiteral("Hesap kodu (kebir düzeyinde)"), QStringLiteral("kod"), QString(), 0, 1, QString(), 25, true);
    InputXElement(QStringLiteral("Son kırılım karakter sayısı"), QStringLiteral("uzunluk"), 6, 0, 1, QStringLiteral("0"), 2, true,
                  true, QVariant(), KindNumber);
    InputXElement(QStringLiteral("Kodu(ları) oto. (yeniden) oluşacak"), QStringLiteral("yeniden"), false, GridCodes::ColCheckBox,
                  GridCodes::EditCheckBox);
    QVariantList v;
    // Fewer than three values is treated like a cancelled box, so the indexes used below are
    // always present.
    if (!InputXResults(v) || v.size() < 3)
        return;
    const QString code = v.at(0).toString().trimmed();
    CtlForm *f = chrome_->form();
    const BicimRapor rep = HesapKod_ReOrganize(
        cn_, code, v.at(1).toInt(), mdlMainLibrary::gf_bln_toBoolean(v.at(2)),
        [f](int max) {
            // Cursor and progress bar are switched on together, and only if the routine really
            // starts its work. Further down the visible bar is the sign that an override cursor
            // has to be taken off again, which keeps Qt's cursor stack even.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            f->setProgress_MaxVal(max);
            f->setProgress_Visible(true);
        },
        [f](int val) { f->setProgress_Val(val); });
    if (f->Progress_Visible()) {
        f->setProgress_Visible(false);
        QApplication::restoreOverrideCursor();
    }
    // Refused before any work was done, so neither the cache nor the list needs a refresh.
    if (rep.sonuc == BicimSonuc::KebirDegil) {
        hsSay(QStringLiteral("Seçili hesap Kebir düzeyinde olmalı!..."), qx::IconExclamation, 2);
        return;
    }
    sums_.reset();
    // If the current account itself got a new code, the old one is not found and the list keeps
    // its row number instead.
    prGridRefresh(currentCode());
    prDetayRefresh(true);
    if (rep.sonuc == BicimSonuc::Hata) {
        hsSay(QStringLiteral("Hesap kodları biçimlendirilemedi; hiçbir kod değişmedi.\n") + rep.hata, qx::IconCritical);
        return;
    }
    // Messages about single accounts do not stop the run: they are listed first, and the closing
    // message follows all the same.
    if (!rep.mesajlar.isEmpty()) {
        ClsMssgHstry h;
        for (const QString &m : rep.mesajlar)
            h.mssgAdd(m);
        h.mssgShowMarkup(QStringLiteral("HATA"));
    }
    hsSay(QStringLiteral("Hesap kodu(ları) biçimlendir işlemi tamamlandı.\nDemirbaş Kart(lar)ı Hesap Kod(lar)ını kontrol edin!."),
        qx::IconExclamation);
}

void FrmMuhHesap::mihsapGonder()
{
    QString text;
    {
        WindowKit::BusyCursor busy;
        text = MdlMuhasebe::puMihsapHesapPlanGonder_str(cn_);
        // Released before the answer is shown, so the message box does not open under a wait
        // cursor.
        busy.release();
    }
    if (!text.isEmpty())
        qx::showMessage(text, hsModule, qx::MsgOk, qx::IconNone);
}

void FrmMuhHesap::onIzleme()
{
    GridPrinterProperties &pp = list_->printerProperties();
    const auto firm = MdlQuxorGenel::firmValues();
    // Gives blanks when there are no firm values, so the preview still opens with the labels
    // alone.
    auto fv = [&](const char *k) { return firm ? firm->value(QString::fromUtf8(k)).toString() : QString(); };
    pp.headerTexts[0] = windowTitle();
    pp.headerTexts[1] = QStringLiteral("Adı : ") + fv("Adı") + QStringLiteral("\nSoyadı : ") + fv("Soyadı");
    pp.headerTexts[2] = QStringLiteral("Vergi Daire : ") + fv("Vergi Daire") + QStringLiteral("\nSicil No : ") + fv("Vergi Sicil No");
    pp.footerTexts[1] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), gx1_);
}

void FrmMuhHesap::hareketGuncelle()
{
    const int r = hareket_->sourceRowAt(hareket_->row());
    if (r < 0)
        return;
    // Field 6 is the voucher's row id and field 9 its type, in the order prDetayRefresh() stores
    // them.
    qint32 id = hareketRs_->value(r, 6).toInt();
    MdlMuhasebe::lv_int_oldYear(hareketRs_->value(r, 9).toInt(), id);
    // Editing a voucher changes balances as well as movements, so both are thrown away. The
    // balance is added up anew when its tab is next shown.
    sums_.reset();
    puDetayHareketRefresh();
}

void FrmMuhHesap::mukSecim()
{
    auto *main = qobject_cast<FrmMuh_Ana *>(parentWidget());
    // Works only with FrmMuh_Ana as parent and the command enabled. The selection window is the
    // last condition, so it does not open when one of the others fails.
    if (!main || !action(QStringLiteral("mukSecim"))->isEnabled() || !MuhMukellef::gMukSecim(main))
        return;
    // The order is fixed: the new connection first, which also clears the caches, then init() to
    // read the new taxpayer's chart.
    setCNMuk(mdlQuxorDB::puCn_ado(1));
    init();
}

void FrmMuhHesap::prFormClosed(int code)
{
    // An ordinary close without an accepted choice counts as cancelled. The "1" set by pickerOk()
    // survives, and so does whatever tag_ holds for other close codes.
    if (code == 0 && tag_ != QStringLiteral("1"))
        tag_ = QStringLiteral("0");
    FormClosed(code);
}

// The three keys are the ones the constructor reads back, with the same number values.
void FrmMuhHesap::saveOptions()
{
    setOption(QStringLiteral("Seviyelendir"), action(QStringLiteral("Seviyelendir"))->isChecked() ? 1 : 0);
    setOption(QStringLiteral("Detay"), tabs_->currentIndex());
    setOption(QStringLiteral("DetayAcik"), action(QStringLiteral("Detaylar"))->isChecked() ? 1 : 0);
}

void FrmMuhHesap::reject()
{
    // Leaving by Escape also cancels a pending jump to another window. pickAccount() puts the
    // earlier value back, so closing a picker does not disturb its caller.
    MuhRun::setGoTo(0);
    prFormClosed(0);
}

void FrmMuhHesap::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Catches the Enter that the list's own handler did not take, for example from a detail grid.
    // Left to QDialog it would press the default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        if (formType_ == 0)
            hesapGuncelle();
        else
            pickerOk();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace MuhHesapPencere {

void openHesap(FrmMuh_Ana &main)
{
    FrmMuhHesap w(&main);
    w.setFormType(0);
    w.setCNMuk(mdlQuxorDB::puCn_ado(1));
    w.init();
    w.runModal();
}

// Carries a request over to the window. Any type other than 2 becomes 1, so a request can't open
// the full window, and without a connection of its own the open taxpayer's is used.
void pickerFor(const AccountPickRequest &r, FrmMuhHesap &w)
{
    w.setFormType(r.formType == 2 ? 2 : 1);
    w.setCNMuk(r.cn ? r.cn : mdlQuxorDB::puCn_ado(1));
    w.setHesapSql(r.listSql);
    w.setBulunacakKod(r.findCode);
    w.setHesapAdiSih(r.nameHint);
    w.setDescription(r.description);
}

QString pickAccount(const AccountPickRequest &r)
{
    FrmMuhHesap w(QApplication::activeWindow());
    pickerFor(r, w);
    w.init();
    // Kept because reject() sets the jump target to 0 when the picker is closed with Escape.
    const int keep = MuhRun::goTo();
    execDialog(&w);
    MuhRun::setGoTo(keep);
    // An empty result means that nothing was chosen or that the program is quitting. Only after
    // the "1" from pickerOk() is the code of the current row returned.
    if (MdlCtlForm::puQuit_bln() || w.Tag() != QStringLiteral("1"))
        return QString();
    return w.currentCode();
}

bool hesapBakimi(const qx::DbConnectionPtr &cn, QWidget *parent)
{
    QX_TRACE("MuhHesapPencere", "hesapBakimi");
    if (!MuhRun::puYazmaYetkisi_bln())
        return false;
    // Stays null when the parent is not a ModuleWindow with a chrome. The maintenance then runs
    // without a progress bar, which is why the callbacks below test f.
    CtlForm *f = nullptr;
    if (auto *mw = qobject_cast<ModuleWindow *>(parent); mw && mw->chrome())
        f = mw->chrome()->form();
    HesapOnarimGorunum view;
    view.progressStart = [f](int max) {
        if (!f)
            return;
        // The start can come more than once in a run. Qt stacks override cursors and progressEnd
        // takes off just one, so the cursor is set only while the bar is not yet visible.
        if (!f->Progress_Visible())
            QApplication::setOverrideCursor(Qt::WaitCursor);
        // A maximum of 0 would give the bar no range, so it is raised to 1.
        f->setProgress_MaxVal(qMax(1, max));
        f->setProgress_Visible(true);
    };
    view.progressStep = [f](int v) {
        if (f)
            f->setProgress_Val(v);
        // Lets the window repaint during a long run while keys and clicks wait, so no command can
        // reach the chart in the middle of the maintenance.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    view.progressEnd = [f] {
        if (f && f->Progress_Visible()) {
            f->setProgress_Visible(false);
            QApplication::restoreOverrideCursor();
        }
    };
    view.show = [](const QStringList &messages) {
        ClsMssgHstry h;
        for (const QString &m : messages)
            h.mssgAdd(m);
        h.mssgShowList(QStringLiteral("HESAP PLANI KONTROL"));
    };
    QString error;
    const bool shown = puHesapOnarim_bln(cn, &view, nullptr, &error);
    // The error text is tested first: after a failure the value of shown says nothing about the
    // state of the chart.
    if (!error.isEmpty()) {
        hsSay(QStringLiteral("Hesap planı bakımı yapılamadı; değişiklikler geri alındı.\n") + error, qx::IconCritical);
        return false;
    }
    // shown is false when there was nothing to list. The function still returns true then: its
    // result tells that the maintenance ran, not that it found something.
    if (!shown)
        hsSay(QStringLiteral("Hesap planınızda bir hataya rastlanmadı."), qx::IconNone, 2);
    return true;
}

}  // namespace MuhHesapPencere

#include "moc_FrmMuhHesap.cpp"
