/*
 * Lists the vouchers of a period, shows the lines of the current one beneath, and runs the
 * commands that create, open, copy, print or delete them. Menu, popup and side panel send a key to
 * menuClick, which picks the method. A month change goes through AySec, which has the shared
 * period record checked; prGridMacRead then reads the list and chooses a row, and prGridDacRead
 * fills the lower grid. Both grids stand on FisListeKaydi, which keeps an edited row aside until
 * its writer accepts it. The month must be in the shared record before the window is built.
 */
#include "muh/FrmMuhFisAna.h"

#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhGridColumn.h"
#include "muh/MuhPencere.h"
#include "muh/MuhRapor.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Locks.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisListe.h"
#include "muh/core/MuhDb.h"
#include "reports/MdlGridToFrp.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QLocale>
#include <QtGui/QActionGroup>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <map>

using namespace MdlMuhasebe;

// The rows of a query for a bound grid. The list's rows take in-place edits
// while editing is allowed: the edited row is written by the writer the
// window gives, and stays as it was when the writer refuses.
class FisListeKaydi : public GridRecordSet
{
public:
    using Writer = std::function<bool(const QVector<QVariant> &before, QVector<QVariant> &after, QString *error)>;
    // Replaces the whole content at once. Pending edits go too, because they are kept by row
    // number and would otherwise land on whichever record now has that number.
    void set(QStringList fields, QList<int> types, std::vector<QVector<QVariant>> rows)
    {
        fields_ = std::move(fields);
        types_ = std::move(types);
        rows_ = std::move(rows);
        pending_.clear();
    }
    void setWriter(Writer w) { writer_ = std::move(w); }
    // A set stays read-only until this is on and a writer is given as well; buildGrids gives a
    // writer to the list's rows and none to the content's.
    void setEditable(bool on) { editable_ = on; }
    int fieldCount() const override { return int(fields_.size()); }
    QString fieldName(int f) const override { return fields_.value(f); }
    // The type list may be shorter than the field list: prGridMacRead gives eight types, so field
    // 8 and those after it count as text.
    int fieldType(int f) const override { return types_.value(f, GridDataType::Text); }
    int recordCount() const override { return int(rows_.size()); }
    // A row being edited is read from its pending copy, so the grid shows typed values before they
    // are written. A row outside the set gives an empty QVariant, so a position without a record
    // reads as RowID 0.
    QVariant value(int r, int f) const override
    {
        if (r < 0 || r >= int(rows_.size()))
            return QVariant();
        const auto it = pending_.find(r);
        return it != pending_.end() ? it->second.value(f) : rows_[size_t(r)].value(f);
    }
    // Puts the value into the pending copy of the row, never into rows_; update writes the copy
    // later. False means the cell was not taken: editing is off, there is no writer, the row does
    // not exist or the voucher is cancelled.
    bool setValue(int r, int f, const QVariant &v) override
    {
        if (!editable_ || !writer_ || r < 0 || r >= int(rows_.size()))
            return false;
        auto it = pending_.find(r);
        // A temporarily cancelled voucher takes only its "Kayıt" (Kontrol) cell.
        const QVector<QVariant> &now = it != pending_.end() ? it->second : rows_[size_t(r)];
        // The flag is taken from the pending copy when there is one. With 0 stored, setting field
        // 1 to -1 opens the other cells of the row at once, before anything is written; setting it
        // back to 0 closes them but keeps what was already typed.
        if (f != 1 && now.value(1).toInt() == 0)
            return false;
        // The first change copies the entire record, so the writer later gets a complete row for
        // before and for after.
        if (it == pending_.end())
            it = pending_.emplace(r, rows_[size_t(r)]).first;
        it->second[f] = v;
        return true;
    }
    bool isDirty(int r) const override { return pending_.count(r) > 0; }
    // Hands the stored row and the edited one to the writer. A row without edits counts as
    // written. After a refusal the row is still dirty, so it can be corrected or dropped with
    // cancelUpdate, and error_ holds what the writer said.
    bool update(int r) override
    {
        const auto it = pending_.find(r);
        if (it == pending_.end())
            return true;
        // The writer gets this by reference and may change it, so it works on a separate copy: a
        // refused write leaves the pending values as typed, an accepted one stores what the writer
        // made of them.
        QVector<QVariant> after = it->second;
        error_.clear();
        if (!writer_ || !writer_(rows_[size_t(r)], after, &error_))
            return false;
        rows_[size_t(r)] = after;
        pending_.erase(r);
        return true;
    }
    void cancelUpdate(int r) override { pending_.erase(r); }
    // No row can be added through the grid; new vouchers come from lv_int_oldYear and appear when
    // the list is read again.
    int addNew() override { return -1; }
    // Takes the row out of memory and sends nothing to the database. Later rows move up by one, so
    // the pending copies are dropped: after removing row 2, an edit held for row 5 would belong to
    // row 4.
    bool remove(int r) override
    {
        if (r < 0 || r >= int(rows_.size()))
            return false;
        rows_.erase(rows_.begin() + r);
        pending_.clear();
        return true;
    }
    QString source() const override { return QStringLiteral("MUH_YevmiyeAna"); }
    QString lastError() const override { return error_; }

private:
    QStringList fields_;
    QList<int> types_;
    std::vector<QVector<QVariant>> rows_;
    // Edited rows by their number in rows_; having an entry here is what makes a row dirty.
    std::map<int, QVector<QVariant>> pending_;
    Writer writer_;
    bool editable_ = false;
    QString error_;
};

namespace {

using MuhGrid::col;

// One voucher type. key is its command in the menu and the panel, popup the name of the same
// command in the popup menu, and kind the number kept in [Fiş Tipi]. buildMenu adds Ctrl to
// shortcut.
struct KindKey {
    const char *key;
    const char *popup;
    int kind;
    const char *caption;
    Qt::Key shortcut;
};
// The order here is the order in the menu and in the panel. prFisYeni looks for an existing
// voucher before it starts kind 1 or 5, and prFisGuncelle assumes 4 when a voucher has no type.
const KindKey kKinds[] = {{"fisAcilis", "popupFisAcilis", 1, "Açılış Fişi", Qt::Key_A},
                          {"fisTahsil", "popupFisTahsil", 2, "Tahsil Fişi", Qt::Key_T},
                          {"fisTediye", "popupFisTediye", 3, "Tediye Fişi", Qt::Key_D},
                          {"fisMahsup", "popupFisMahsup", 4, "Mahsup Fişi", Qt::Key_M},
                          {"fisKapanis", "popupFisKapanis", 5, "Kapanış Fişi", Qt::Key_K}};

// Indexed by the month number, with 0 for the whole year, so the thirteen entries have to match
// the range 0 to 12 that AySec accepts; kMonths[3] is Mart.
const char *const kMonths[] = {"Tüm Aylar", "Ocak", "Şubat", "Mart",  "Nisan", "Mayıs", "Haziran",
                               "Temmuz",    "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};

}  // namespace

// Later steps depend on the order here: the chrome comes before the menu that is put into it, and
// the title, the filter and both grids exist before AySec, whose reading fills them. When
// construction ends the list is already loaded.
FrmMuhFisAna::FrmMuhFisAna(QWidget *parent) : ModuleWindow(parent, MuhPencere::modul())
{
    QX_TRACE("FrmMuhFisAna", "Form_Load");
    setObjectName(QStringLiteral("FrmMuhFisAna"));
    setProperty("quxorModule", 3);
    setWindowTitle(QStringLiteral("Fiş İşlemleri"));
    resize(1100, 650);
    cn_ = mdlQuxorDB::puCn_ado(1);
    auto *lay = new QVBoxLayout(this);
    makeChrome(QStringLiteral("Muhasebe\\genel\\fisler"));
    buildMenu();

    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *left = new QSplitter(Qt::Vertical, split);
    buildGrids();
    auto *listPane = new QWidget(left);
    auto *ll = new QVBoxLayout(listPane);
    ll->setContentsMargins(0, 0, 0, 0);
    auto *listTitle = new QLabel(QStringLiteral("Fiş Listesi"), listPane);
    QFont bold = listTitle->font();
    bold.setBold(true);
    listTitle->setFont(bold);
    ll->addWidget(listTitle);
    list_->setParent(listPane);
    ll->addWidget(list_, 1);

    auto *contentPane = new QWidget(left);
    contentPane->setObjectName(QStringLiteral("CtlContDty"));
    auto *cl = new QVBoxLayout(contentPane);
    cl->setContentsMargins(0, 0, 0, 0);
    contentTitle_ = new QLabel(QStringLiteral("Fiş İçeriği"), contentPane);
    contentTitle_->setFont(bold);
    cl->addWidget(contentTitle_);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Hesap Kodunu Filtrele"), contentPane));
    cmbHesap_ = new QComboBox(contentPane);
    cmbHesap_->setObjectName(QStringLiteral("CmbHesap"));
    cmbHesap_->setEditable(true);
    cmbHesap_->setMinimumWidth(160);
    filterRow->addWidget(cmbHesap_);
    kmtFiltre_ = new QPushButton(QStringLiteral("Uygula"), contentPane);
    kmtFiltre_->setObjectName(QStringLiteral("KmtFiltre"));
    filterRow->addWidget(kmtFiltre_);
    filterRow->addStretch(1);
    cl->addLayout(filterRow);
    content_->setParent(contentPane);
    cl->addWidget(content_, 1);
    left->addWidget(listPane);
    left->addWidget(contentPane);
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 2);

    panel_ = new CtlTPanel(split);
    panel_->setObjectName(QStringLiteral("CtlPanel1"));
    panel_->setMinimumWidth(155);
    panel_->setMaximumWidth(350);
    // The panel takes its items as one text: © divides the fields of an item and ® the items, so
    // neither sign may occur in a caption. The second field is the key, for example fisTahsil, by
    // which setItemEnabled finds the item.
    const QString f = QStringLiteral("©");
    QStringList rows{QStringLiteral("Yeni Fiş") + f + QStringLiteral("Yeni_Fiş") + f + QStringLiteral("1") + f
                     + QStringLiteral("Fiş Tipleri") + f + QStringLiteral("0")};
    for (const KindKey &k : kKinds)
        rows << QString::fromUtf8(k.caption) + f + QString::fromUtf8(k.key) + f + QStringLiteral("0") + f
                    + QString::fromUtf8(k.caption) + f + QStringLiteral("0");
    rows << QStringLiteral("Düzeltme Fişi") + f + QStringLiteral("fisDuzelt") + f + QStringLiteral("0") + f
                + QStringLiteral("Düzeltme Fişi") + f + QStringLiteral("0");
    panel_->ReadProperties({{QStringLiteral("ItemText"), rows.join(QStringLiteral("®"))},
                            {QStringLiteral("ShortKeys"), true},
                            {QStringLiteral("IsShortKeyCaption"), false},
                            {QStringLiteral("fontSize"), 9}});
    panel_->setGroupExpanded(QStringLiteral("Yeni_Fiş"), true);
    // The panel's keys are the menu's, so a click here runs the same branch of menuClick.
    connect(panel_, &CtlTPanel::ItemClick, this, [this](CtlTPanelItem *it) { menuClick(it->key()); });
    split->addWidget(left);
    split->addWidget(panel_);
    split->setStretchFactor(0, 1);
    split->setSizes({900, 180});
    lay->addWidget(split, 1);
    chrome_->finish();

    // Applying the filter does not change the row, so the reading has to be forced; without true,
    // prGridDacRead would return at once for the voucher it already shows.
    connect(kmtFiltre_, &QPushButton::clicked, this, [this] { prGridDacRead(currentRowId(), true); });
    prFormOpenRegIslem();
    // openFisAna has put the month into the shared record; sending it through AySec also ticks the
    // menu entry and reads the list.
    AySec(MdlQuxorGenel::MinMaxDate().month);
    // Comes after AySec, because it compares officialDate with the end of the period that AySec
    // has just had checked.
    prSelectEnabled();
    prGridKontrol();
    prCalisanHesaplar();
    list_->tableView()->setFocus();
}

FrmMuhFisAna::~FrmMuhFisAna() = default;

// Lasts for the run of the program and is handed out by reference, so openFisAna can read it and
// also store the month the next window starts with. It begins at 0, the whole year.
int &FrmMuhFisAna::rememberedMonth()
{
    static int m = 0;
    return m;
}

// Fills the menu and registers its actions in actions_ by key. That one string is the object name,
// the command menuClick receives and the name by which other methods enable or tick the action.
// Changed here alone, it would match no branch, and lookups such as those in AySec and
// prSelectEnabled would find null and skip the action without a word.
void FrmMuhFisAna::buildMenu()
{
    auto add = [&](QMenu *menu, const QString &caption, const QString &key, const QKeySequence &sc = QKeySequence()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(key);
        if (!sc.isEmpty()) {
            a->setShortcut(sc);
            // The menu is closed while the user works in the grids; adding the action to the
            // window as well lets its shortcut work there.
            addAction(a);
        }
        actions_.insert(key, a);
        // key is captured by value, because the slot runs long after the argument of this call is
        // gone.
        connect(a, &QAction::triggered, this, [this, key] { menuClick(key); });
        return a;
    };
    QMenu *fis = chrome_->addMenu(QStringLiteral("Fiş"));
    QMenu *yeni = fis->addMenu(QStringLiteral("Yeni Fiş"));
    for (const KindKey &k : kKinds)
        add(yeni, QString::fromUtf8(k.caption), QString::fromUtf8(k.key), QKeySequence(Qt::CTRL | k.shortcut));
    yeni->addSeparator();
    add(yeni, QStringLiteral("Düzeltme Fişi"), QStringLiteral("fisDuzelt"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    fis->addSeparator();
    add(fis, QStringLiteral("Fiş Sil"), QStringLiteral("Fiş_Sil"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
    add(fis, QStringLiteral("Fiş Çoğalt"), QStringLiteral("Fiş_Çoğalt"), QKeySequence(Qt::CTRL | Qt::Key_O));
    add(fis, QStringLiteral("Fiş Yazdır"), QStringLiteral("Fiş_Yazdir"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    add(fis, QStringLiteral("Fiş Birleştir"), QStringLiteral("Fiş_Birleştir"), QKeySequence(Qt::CTRL | Qt::Key_B))
        ->setEnabled(false);
    add(fis, QStringLiteral("Evrak Bazlı Ayrıştır"), QStringLiteral("evrakBazliAyristir"));
    fis->addSeparator();
    add(fis, QStringLiteral("Fiş Listesi Ön İzleme"), QStringLiteral("Ön_İzleme"));
    add(fis, QStringLiteral("Alanlar ve Özellikler (Fiş Başlık)"), QStringLiteral("Alanlar ve Özellikler"));
    fis->addSeparator();
    QMenu *aylar = fis->addMenu(QStringLiteral("&Aylar"));
    auto *months = new QActionGroup(this);
    // AySec picks the digits out of the key, so the number in Ay0 to Ay12 is the month itself. The
    // group is exclusive and keeps one month ticked.
    for (int m = 0; m <= 12; ++m) {
        QAction *a = add(aylar, QString::fromUtf8(kMonths[m]), QStringLiteral("Ay%1").arg(m));
        a->setCheckable(true);
        months->addAction(a);
    }
    QMenu *secim = fis->addMenu(QStringLiteral("&Seçim"));
    add(secim, QStringLiteral("Hesap Planı"), QStringLiteral("Hesap_Planı"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    secim->addSeparator();
    add(secim, QStringLiteral("Mükellef Seçimi"), QStringLiteral("Mükellef_Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    fis->addSection(QStringLiteral("Servis"));
    add(fis, QStringLiteral("Fiş İçeriği Sıralama ( Rapor )"), QStringLiteral("Fiş_İçeriği_Sıralama_(_Rapor_)"));
    add(fis, QStringLiteral("Fiş Toplam Değerleri (Yenile)"), QStringLiteral("Fiş_Toplam_Değerleri"));
    add(fis, QStringLiteral("Fiş İçeriği Birleştirme"), QStringLiteral("Fiş_İçeriği_Birleştirme"));
    fis->addSeparator();
    add(fis, QStringLiteral("Güncellemeye İzin Ver"), QStringLiteral("Güncelleme"), QKeySequence(Qt::CTRL | Qt::Key_G))
        ->setCheckable(true);
    QAction *unbalanced = add(fis, QStringLiteral("Bakiyesi Tutmayan Fişleri Göster"),
                              QStringLiteral("Bakiyesi_Tutmayan_Fişleri_Göster"));
    unbalanced->setCheckable(true);
    QAction *log = add(fis, QStringLiteral("Silinen/Değiştirilenleri  Sakla"), QStringLiteral("MUH_LOG_FILE"));
    log->setCheckable(true);
    fis->addSeparator();
    QMenu *arac = fis->addMenu(QStringLiteral("&Araç"));
    arac->addSection(QStringLiteral("Genel"));
    add(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    add(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    arac->addSection(QStringLiteral("Özel"));
    add(arac, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    add(arac, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    QMenu *mdl = fis->addMenu(QStringLiteral("Modüller"));
    add(mdl, QStringLiteral("İşletme"), QStringLiteral("MDL_İşletme"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2));
    add(mdl, QStringLiteral("S. M. Defteri"), QStringLiteral("MDL_SMDefter"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3));
    add(mdl, QStringLiteral("Personel"), QStringLiteral("MDL_Personel"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4));
    add(mdl, QStringLiteral("Otomasyon"), QStringLiteral("MDL_Otomasyon"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_5));
    fis->addSeparator();
    add(fis, QStringLiteral("Masaüstünü Göster"), QStringLiteral("MDL_Desktop"));
    add(fis, QStringLiteral("Programdan Çıkış"), QStringLiteral("MDL_None"));
    buildPopup();
}

// Makes both grids, their records and the signals that tie them together. The column keys repeat
// the field names of the records, for the content those set in prGridDacRead, so the two must be
// changed together. The order of the col calls counts too, as columns are frozen by number.
void FrmMuhFisAna::buildGrids()
{
    list_ = new GridControl(this);
    list_->setObjectName(QStringLiteral("GridEX1"));
    col(list_, QStringLiteral("Kontrol"), QStringLiteral("Kayıt"), 500)
        ->setHeaderToolTip(QStringLiteral("Geçici iptal için işareti kaldırın. (hiçbir raporda görünmeyecektir.)"));
    // The value is -1 for an active voucher and 0 for a temporarily cancelled one. The value list
    // shows them as + and - and gives the drop-down its two choices once editing is on.
    GridColumn *kontrol = list_->columns().item(QStringLiteral("Kontrol"));
    kontrol->setHasValueList(true);
    kontrol->setReplaceValues(true);
    kontrol->valueList().add(-1, QStringLiteral("+"));
    kontrol->valueList().add(0, QStringLiteral("-"));
    col(list_, QStringLiteral("Referans No"), QStringLiteral("Ref.No"), 1150, GridCodes::SortNumeric, QStringLiteral("0000000"))
        ->setHeaderToolTip(QStringLiteral("Otomatik atanan numara"));
    col(list_, QStringLiteral("Yevmiye No"), QStringLiteral("Yev.No"), 1150, GridCodes::SortNumeric, QStringLiteral("0000000"));
    col(list_, QStringLiteral("Tarih"), QStringLiteral("Tarih"), 1350, GridCodes::SortDate)->setHeaderToolTip(QStringLiteral("Fiş tarihi"));
    col(list_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 3200)->setHeaderToolTip(QStringLiteral("fiş açıklaması"));
    col(list_, QStringLiteral("Borç"), QStringLiteral("Borç"), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.00"));
    col(list_, QStringLiteral("Alacak"), QStringLiteral("Alacak"), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.00"));
    for (int i = 1; i <= 3; ++i)
        col(list_, QStringLiteral("Özel Kod %1").arg(i), QStringLiteral("Ö.Kod %1").arg(i), 900);
    GridColumn *tip = col(list_, QStringLiteral("Fiş Tipi"), QStringLiteral("Fiş Tipi"), 1200);
    tip->setHasValueList(true);
    tip->setReplaceValues(true);
    // The names are read once, when the window opens, and from other connections than the
    // vouchers: 3 for the types here, 2 for the sources below.
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowID, [Adı] FROM MUH_FisTipi ORDER BY RowID"),
                                                       mdlQuxorDB::puCn_ado(3)))
        tip->valueList().add(it.value, it.text);
    GridColumn *src = col(list_, QStringLiteral("Kaynak Program"), QStringLiteral("Kaynak"), 1200);
    src->setHasValueList(true);
    src->setReplaceValues(true);
    for (const auto &it : mdlQuxorDB::puValueListItems(QStringLiteral("SELECT RowID, [Adı] FROM MUH_XX_KaynakModul ORDER BY RowID"),
                                                       mdlQuxorDB::puCn_ado(2)))
        src->valueList().add(it.value, it.text);
    col(list_, QStringLiteral("Kayıt Sahibi"), QStringLiteral("Kayıt Sahibi"), 1200);
    // The header cells the list edits in place while "Güncellemeye İzin Ver" allows it.
    for (const char *c : {"Tarih", "Açıklama", "Özel Kod 1", "Özel Kod 2", "Özel Kod 3"})
        list_->columns().item(QString::fromUtf8(c))->setEditType(GridCodes::EditTextBox);
    kontrol->setEditType(GridCodes::EditDropDown);
    list_->setDataMode(1);
    // The columns have their editors, but the list opens read-only. The same switch decides
    // whether a voucher may be deleted, as prMenuEnabledChecked asks for it.
    list_->setAllowEdit(false);
    list_->setMultiSelect(true);
    // Kontrol to Tarih stay in view while the rest scrolls. A column inserted before Tarih would
    // push the date out of the fixed part.
    list_->setFrozenColumns(4);
    list_->setRecordNavigatorString(QStringLiteral("KAYIT:|-"));
    gx1_ = new clsGridEX(this);
    gx1_->init(list_);
    listRs_ = std::make_shared<FisListeKaydi>();

    content_ = new GridControl(this);
    content_->setObjectName(QStringLiteral("GridEX2"));
    GridColumn *stok = col(content_, QStringLiteral("Stok"), QString(), 850);
    stok->setHasValueList(true);
    stok->setReplaceValues(true);
    // A picture column: lines with stock movements show the stock picture,
    // the others nothing; the words are the cells' tips.
    stok->valueList().add(-1, QStringLiteral("(Var)")).imageIndex = 5;
    stok->valueList().add(0, QStringLiteral("(Yok)"));
    stok->setHeaderToolTip(QStringLiteral("Stok"));
    stok->valueList().add(2, QString());
    col(content_, QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), 1500);
    col(content_, QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Adı"), 3000);
    col(content_, QStringLiteral("Evrak Tarihi"), QStringLiteral("Evrak Tarihi"), 1350, GridCodes::SortDate);
    col(content_, QStringLiteral("Evrak No"), QStringLiteral("Evrak No"), 1100);
    col(content_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 2500);
    col(content_, QStringLiteral("Borç"), QStringLiteral("Borç"), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.00"));
    col(content_, QStringLiteral("Alacak"), QStringLiteral("Alacak"), 1300, GridCodes::SortNumeric, QStringLiteral("#,##0.00"));
    // Hidden but needed: the row style hook reads a line's style name from this column, and the
    // name has to be one of those added below, bold or total, to have an effect.
    col(content_, QStringLiteral("rowStyle"), QString(), 100)->setVisible(false);
    col(content_, QStringLiteral("BA"), QStringLiteral("BA"), 100)->setVisible(false);
    content_->setDataMode(1);
    content_->setAllowEdit(false);
    content_->setFrozenColumns(3);
    gx2_ = new clsGridEX(this);
    gx2_->init(content_);
    content_->setValuePictures(MdlQuxorGenel::themeEntries().gridPictures);
    // Main accounts and their groups bold, the voucher's total dark red and bold.
    content_->formatStyles().add(QStringLiteral("bold")).fontBold = 1;
    GridFormatStyle &total = content_->formatStyles().add(QStringLiteral("total"));
    total.fontBold = 1;
    total.foreColor = 0x000080;  // dark red (the grid keeps colours as blue, green, red)
    content_->formatStyles().touch();
    content_->setRowStyleHook([this](int pos) {
        return content_->value(pos, content_->columns().item(QStringLiteral("rowStyle"))).toString();
    });
    contentRs_ = std::make_shared<FisListeKaydi>();

    // Moving through the list reads the lines of the new voucher. The call is not forced, so an
    // event for the voucher already shown costs no query.
    connect(gx1_, &clsGridEX::rowChange, this, [this](int) {
        prGridDacRead(currentRowId());
        prGridKontrol();
    });
    connect(gx1_, &clsGridEX::selectionChange, this, &FrmMuhFisAna::prSecimDurum);
    connect(gx1_, &clsGridEX::mouseUp, this, [this](int, int, int, int) { prSecimDurum(); });
    connect(gx1_, &clsGridEX::keyUp, this, [this](int, int) { prSecimDurum(); });
    connect(gx1_, &clsGridEX::popupMenuShow, this, [this](int, int, int) {
        if (popup_)
            popup_->popup(QCursor::pos());
    });
    // A temporarily cancelled voucher is drawn grey.
    list_->formatStyles().add(QStringLiteral("geciciIptal")).foreColor = 0x808080;
    list_->formatStyles().touch();
    list_->setRowStyleHook([this](int pos) {
        // Asking for a RowID above 0 leaves out positions without a record as well as the
        // unfinished voucher, which has RowID -1.
        const int r = list_->sourceRowAt(pos);
        return r >= 0 && listRs_->value(r, 0).toInt() > 0 && listRs_->value(r, 1).toInt() == 0 ? QStringLiteral("geciciIptal")
                                                                                                 : QString();
    });
    // A typed date outside the period, or on or before the official print
    // date, is refused with the message and the cell offers it repaired.
    connect(list_, &GridControl::beforeCellCommit, this, [this](int, int colIndex, const QVariant &, QVariant *v, bool *) {
        GridColumn *c = list_->columns().item(colIndex);
        if (!c || c->key() != QLatin1String("Tarih") || qx::isEmptyOrNull(*v))
            return;
        // The value may arrive as a date or as a day number; both are brought to a QDate so that
        // it can be compared with the repaired one.
        const QDate d = v->typeId() == QMetaType::QDate ? v->toDate() : qx::dateOfDayNumber(v->toDouble());
        // An unchanged date is taken as valid; a different one means that the typed day did not
        // fit.
        const QDate fixed = MdlQuxorGenel::gdtTrhONAR_MinMax(d, true, ServiceDb::DbRef(cn_));
        if (fixed == d)
            return;
        notice(QStringLiteral("Tarih Aralıklarına Uygun Olmayan Kayıt!"), qx::IconCritical, 0);
        // The repaired date goes back as a day number, the form in which the list's records are
        // read elsewhere. Without a valid one the cell value is left as typed.
        if (!MdlCtlForm::puQuit_bln() && fixed.isValid())
            *v = qx::dayNumber(fixed);
    });
    // FisListeKaydi::update calls this for an edited voucher header. False keeps the edit pending,
    // and the text put into error comes out through lastError.
    listRs_->setWriter([this](const QVector<QVariant> &before, QVector<QVariant> &after, QString *error) {
        return prFisBaslikYaz(before, after, error);
    });
    connect(gx1_, &clsGridEX::dblClickCell, this, &FrmMuhFisAna::prFisGuncelle);
    // The menu's preview and fields tools act on the grid that last had the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // The focus usually sits in a child of the grid, such as its table view or a cell editor,
        // hence isAncestorOf. When it goes elsewhere, to the menu for instance, the tag stays, and
        // so a menu command still knows which grid it was meant for.
        if (now && (now == list_ || list_->isAncestorOf(now)))
            setMenuTag(QStringLiteral("GridEX1"));
        else if (now && (now == content_ || content_->isAncestorOf(now)))
            setMenuTag(QStringLiteral("GridEX2"));
    });
    connect(gx1_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 13 && *shift == 0) {  // Enter opens the voucher
            *key = 0;
            prFisGuncelle();
        }
    });
}

void FrmMuhFisAna::goRow(int pos)
{
    // The list selects several rows: a move made here selects the new row
    // alone, so the highlighted voucher is the one the commands act on.
    list_->setRow(pos);
    // The row is read back from the grid instead of using pos, so the selection follows the row
    // the grid really took.
    list_->selectPositions({list_->row()});
}

// Gives 0 when there is no current record and -1 for the unfinished voucher. Callers that need a
// stored voucher therefore test for more than 0.
qint32 FrmMuhFisAna::currentRowId() const
{
    // Positions in the grid count from 1 and follow what is shown, rows of the record set count
    // from 0. sourceRowAt translates between them, so a position must not be used on listRs_
    // directly.
    const int r = list_->sourceRowAt(list_->row());
    return r >= 0 ? listRs_->value(r, 0).toInt() : 0;
}

QString FrmMuhFisAna::contentCaption() const { return contentTitle_->text(); }

// Finds the command by comparing the key with one branch after another. Popup entries carry their
// own names for the same commands, so several branches accept two keys. A key that no branch knows
// does nothing.
void FrmMuhFisAna::menuClick(const QString &key)
{
    QX_TRACE("FrmMuhFisAna", "CtlForm1_MenuClick");
    for (const KindKey &k : kKinds)
        if (key == QLatin1String(k.key) || key == QLatin1String(k.popup)) {
            // Passes the menu key even when the popup name came in, because prFisYeni looks for
            // the kind by key alone.
            prFisYeni(QString::fromUtf8(k.key));
            return;
        }
    // Keys such as Fiş_Sil hold Turkish letters, which QLatin1String would read byte by byte as
    // other characters. Comparisons with QLatin1String are therefore fit for plain ASCII keys
    // alone.
    const auto is = [&key](const char *a, const char *b = nullptr) {
        return key == QString::fromUtf8(a) || (b && key == QString::fromUtf8(b));
    };
    if (is("Fiş_Sil", "popupFisSil")) {
        prFisSil();
    } else if (is("fisDuzelt", "popupFisDuzeltme")) {
        prFisDuzelt();
    } else if (is("evrakBazliAyristir", "popupEvrakBazliAyristir")) {
        prEvrakBazliAyristir();
    } else if (is("popupKapanis2Mahsup")) {
        prFisCastKapa2Mahsup();
    } else if (is("Fiş_Çoğalt", "popupFisCogalt")) {
        prFisCogalt();
    } else if (is("Fiş_Yazdir", "popupFisYazdir")) {
        prFisYazdir();
    } else if (is("Fiş_Birleştir", "popupFisBirlestir")) {
        prFisBirlestir();
    } else if (is("Güncelleme")) {
        prGuncellemeIzin();
    } else if (is("Fiş_Toplam_Değerleri")) {
        prFisToplamDegerOnar();
    } else if (is("Fiş_İçeriği_Birleştirme")) {
        prServisIcerikBirlestir();
    } else if (is("Fiş_İçeriği_Sıralama_(_Rapor_)")) {
        prServisIcerikSirala();
    } else if (is("Mükellef_Seçimi")) {
        prMukSecim();
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        prModulIslem(key);
    } else if (is("Not Sayfası") || is("Hesap Makinası") || is("Filtre") || is("Arama")) {
        // These tools work on the voucher list whichever grid had the focus, unlike the fields
        // command below, which goes by menuTag_.
        MdlWQForm::gAracAl(key, gx1_, false, true, true, true, true, true, false);
    } else if (key.startsWith(QLatin1String("Ay")) || key.startsWith(QLatin1String("popupAy"))) {
        AySec(key);
    } else if (key == QStringLiteral("Ön_İzleme")) {
        prFisOnIzle();
    } else if (key == QStringLiteral("Alanlar ve Özellikler")) {
        MdlWQForm::gAracAl(key, menuTag_ == QLatin1String("GridEX2") ? gx2_ : gx1_, false, true, true, true, true, true,
                           false);
    } else if (key == QStringLiteral("Hesap_Planı")) {
        // Nothing is opened here: the window passes 1 to FormClosed, where Escape passes 0.
        prFormClosed(1);
    } else if (key == QLatin1String("MUH_LOG_FILE")) {
        prLogYaz();
    } else if (key == QStringLiteral("Bakiyesi_Tutmayan_Fişleri_Göster")) {
        prBakiyeFiltre();
    }
}

// Moves the list to another month. The argument may be a number or a menu key, since nothing but
// its digits is used: 3, Ay3 and popupAy3 all mean March, and 0 the whole year. Without digits, or
// with a number above 12, nothing happens.
void FrmMuhFisAna::AySec(const QVariant &monthArg)
{
    QX_TRACE("FrmMuhFisAna", "AySec");
    QString digits;
    for (const QChar c : monthArg.toString())
        if (c.isDigit())
            digits += c;
    bool ok = false;
    const int m = digits.toInt(&ok);
    if (!ok || m < 0 || m > 12)
        return;
    // The wish goes into the shared record first, because MinMaxDateCheck gets no month as an
    // argument and the list is read by the dates in that record.
    MdlQuxorGenel::MinMaxDate().month = qint16(m);
    if (!MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(cn_), true))
        return;  // it said what failed
    // The check may settle on another month than the one asked for, so the result is read back.
    // Asked for 5 and left with 3, the message names Mart, month_ becomes 3 and the tick goes to
    // Ay3. A request for the whole year gives no such message.
    const int kept = MdlQuxorGenel::MinMaxDate().month;
    if (m != 0 && kept != m) {
        qx::MessageRequest req;
        req.text = QStringLiteral("Seçili ay '%1' olarak değiştirildi.!").arg(QString::fromUtf8(kMonths[kept]));
        req.icon = qx::IconNone;
        req.timeoutSeconds = 1;
        qx::showMessage(req);
    }
    month_ = kept;
    // setChecked does not send triggered, so moving the tick does not come back into menuClick.
    for (int i = 0; i <= 12; ++i)
        if (QAction *a = actions_.value(QStringLiteral("Ay%1").arg(i)))
            a->setChecked(i == month_);
    // The whole list is read again below, so a tick for the unbalanced vouchers would no longer be
    // true.
    if (QAction *u = actions_.value(QStringLiteral("Bakiyesi_Tutmayan_Fişleri_Göster")))
        u->setChecked(false);
    prGridMacRead();
}

// Reads the vouchers of the current period, chooses a row and fills the content for it. It runs
// after a month change and after a voucher has been entered, opened or deleted, so the list comes
// from the database each time instead of being patched in memory.
void FrmMuhFisAna::prGridMacRead()
{
    QX_TRACE("FrmMuhFisAna", "prGridMacRead");
    // prFisYeni and prFisGuncelle switch this check off around lv_int_oldYear, so that a list read
    // meanwhile does not offer the voucher still being entered as one left behind.
    leftover_ = leftoverCheck_ ? prTmpFileChecked_str() : QString();
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    qx::DbRows rows;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!fisListeOku(cn_, w.minDate, w.maxDate, leftover_, &rows)) {
        // An empty list would read as a month without vouchers.
        QApplication::restoreOverrideCursor();
        qx::MessageRequest req;
        req.text = QStringLiteral("Fiş listesi okunamadı") +
                   (!cn_ || cn_->lost() ? QStringLiteral(": ") + qx::dbErrorCause(qx::DbConnectionLost) : QString()) +
                   u'.';
        req.buttons = qx::MsgOk;
        req.icon = qx::IconCritical;
        req.source = QStringLiteral("FrmMuhFisAna.prGridMacRead");
        qx::showMessage(req);
        // Override cursors form a stack. The wait cursor was taken off for the message and is put
        // back here, so that the restore after the list is filled finds its pair.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Types of the first eight fields. Other methods address the fields by number: 0 is the RowID,
    // 1 Kontrol, 4 the date, 5 the description and 11 [Fiş Tipi]. A column moved in the query has
    // to be followed in all those places.
    const QList<int> types{GridDataType::Integer, GridDataType::Integer, GridDataType::Integer, GridDataType::Integer,
                           GridDataType::Date,    GridDataType::Text,    GridDataType::Double,  GridDataType::Double};
    listRs_->set(rows.columns, types, std::move(rows.rows));
    list_->setRecordSet(listRs_, true);
    QApplication::restoreOverrideCursor();
    // The half voucher first; otherwise the last voucher.
    goRow(leftover_.isEmpty() ? list_->itemCount() : 1);
    // Forced, because the same voucher may be current again with changed lines, and an unforced
    // call would take the old content for the right one.
    prGridDacRead(currentRowId(), true);
    // Comes last, as it judges the row that goRow has just chosen.
    prMenuEnabledChecked();
}

// Fills the lower grid with the lines of a voucher. The filter text is read anew for each voucher,
// so it stays in force when the user moves to another one. rowId has to be that of the current
// row, because the date and description in the title are taken from there.
void FrmMuhFisAna::prGridDacRead(qint32 rowId, bool force)
{
    if (!force && rowId == shownContent_)
        return;
    shownContent_ = rowId;
    const int r = list_->sourceRowAt(list_->row());
    std::vector<QVector<QVariant>> rows;
    QString caption = QStringLiteral("Fiş İçeriği");
    // The unfinished voucher, with RowID -1, is treated like an empty list: plain title, no lines
    // and a disabled filter.
    const bool record = r >= 0 && rowId > 0;
    kmtFiltre_->setEnabled(record);
    cmbHesap_->setEnabled(record);
    if (record) {
        const QDate d = qx::dateOfDayNumber(listRs_->value(r, 4).toDouble());
        const QString ack = listRs_->value(r, 5).toString();
        caption = d.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") + ack;
        WindowKit::BusyCursor busy;
        QList<FisIcerikSatir> lines;
        QString why;
        if (!fisIcerikOku(cn_, rowId, cmbHesap_->currentText(), ack, &lines, &why))
            caption = why;  // the pane says what it could not show
        for (const FisIcerikSatir &s : std::as_const(lines)) {
            // Credit lines stand indented under the debit ones.
            const QString pad = s.ba == 1 ? QStringLiteral("        ") : QString();
            // The indent becomes part of the cell text: code 320 on a credit line is kept as eight
            // blanks and 320. Code that takes an account from this grid has to trim it first.
            rows.push_back({s.stok, pad + s.hesapKodu, pad + s.hesapAdi, s.evrakTarihi, s.evrakNo, s.aciklama, s.borc,
                            s.alacak, s.rowStyle, s.ba});
        }
        busy.release();
    }
    contentTitle_->setText(caption);
    // The names stand in the same order as the values pushed above, and the types follow that
    // order too; a new field has to go into all three.
    contentRs_->set({QStringLiteral("Stok"), QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı"),
                     QStringLiteral("Evrak Tarihi"), QStringLiteral("Evrak No"), QStringLiteral("Açıklama"),
                     QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("rowStyle"), QStringLiteral("BA")},
                    {GridDataType::Integer, GridDataType::Text, GridDataType::Text, GridDataType::Date, GridDataType::Text,
                     GridDataType::Text, GridDataType::Double, GridDataType::Double, GridDataType::Text,
                     GridDataType::Integer},
                    std::move(rows));
    content_->setRecordSet(contentRs_);
}

// Fills the filter's list once. A box that already has items is left alone, so an account first
// used after that is missing from the list until the window is opened again; it can still be
// typed, as the box is editable.
void FrmMuhFisAna::prCalisanHesaplar()
{
    if (cmbHesap_->count() > 0)
        return;
    cmbHesap_->addItem(QString());
    // The namespace has to be written out, because inside the class the plain name finds this
    // method and hides the function.
    cmbHesap_->addItems(MdlMuhasebe::prCalisanHesaplar(cn_));
    cmbHesap_->setCurrentIndex(0);
}

// A new voucher needs at least one day of the period after the official print date. With
// officialDate 31 March, a period ending on 31 March switches the commands off, while one ending
// on 30 April leaves them on. The correction voucher is not in kKinds and is not touched.
void FrmMuhFisAna::prSelectEnabled()
{
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    const bool on = w.officialDate < w.maxDate;
    for (const KindKey &k : kKinds) {
        if (QAction *a = actions_.value(QString::fromUtf8(k.key)))
            a->setEnabled(on);
        panel_->setItemEnabled(QString::fromUtf8(k.key), on);
    }
}

// Notes the grid that the preview and fields commands will act on and renames both, so the menu
// says beforehand what they will take. Their keys stay the same, so menuClick needs no second pair
// of branches.
void FrmMuhFisAna::setMenuTag(const QString &grid)
{
    menuTag_ = grid;
    const bool content = grid == QLatin1String("GridEX2");
    if (QAction *a = actions_.value(QStringLiteral("Ön_İzleme")))
        a->setText(content ? QStringLiteral("Fiş Detay Ön İzleme") : QStringLiteral("Fiş Listesi Ön İzleme"));
    if (QAction *a = actions_.value(QStringLiteral("Alanlar ve Özellikler")))
        a->setText(content ? QStringLiteral("Alanlar ve Özellikler (Fiş Detay)")
                           : QStringLiteral("Alanlar ve Özellikler (Fiş Başlık)"));
}

// Prints the grid named by menuTag_. The content has no heading data of its own, so its page takes
// type, number and date from the current row of the voucher list; the list's page carries the
// window title and today's date instead.
void FrmMuhFisAna::prFisOnIzle()
{
    QX_TRACE("FrmMuhFisAna", "prFisOnIzle");
    const auto firm = [](const char *f) { return MdlQuxorGenel::firmValue(QString::fromUtf8(f)).toString(); };
    const bool content = menuTag_ == QLatin1String("GridEX2");
    MdlGridToFrp::GridPrintSource src = MdlGridToFrp::puGridSource(content ? content_ : list_, content ? gx2_ : gx1_);
    // Takes the text the grid displays and not the stored value, so the voucher type prints as its
    // name and not as its number. An empty list gives empty text.
    const auto shown = [this](const char *key) {
        GridColumn *c = list_->columns().item(QString::fromUtf8(key));
        return c && list_->itemCount() > 0 ? list_->displayText(list_->row(), c) : QString();
    };
    if (content) {
        src.headerTexts[0] = shown("Fiş Tipi");
        src.headerTexts[1] = QStringLiteral("Firma : ") + firm("Adı") + QLatin1Char(' ') + firm("Soyadı") +
                             QStringLiteral("\nVergi Daire : ") + firm("Vergi Daire") + QStringLiteral("\nVergi Sicil No : ") +
                             firm("Vergi Sicil No");
        src.headerTexts[2] = QStringLiteral("Referans No : ") + shown("Referans No") + QStringLiteral("\nTarih : ") + shown("Tarih");
        src.footerTexts[0].clear();
        src.footerTexts[1] = QStringLiteral("Tanzim Edenin\nAdı Soyadı : \nİmza : ");
        src.footerTexts[2].clear();
    } else {
        // The list joins the name and surname without a blank, as it always has.
        src.headerTexts[0] = windowTitle();
        src.headerTexts[1] = QStringLiteral("Firma : ") + firm("Adı") + firm("Soyadı") + QStringLiteral("\nTarih :") +
                             QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        src.headerTexts[2] = QStringLiteral("Vergi Daire : ") + firm("Vergi Daire") + QStringLiteral("\nVergi Sicil No : ") +
                             firm("Vergi Sicil No");
    }
    // The content prints what its cells show (the indented credit lines, the total's words).
    if (MdlGridToFrp::puGridFastReport_lng(src, 1, content ? std::optional<bool>(true) : std::nullopt) != 0)
        MuhRapor::mesaj(this, QStringLiteral("Ön İzleme Hatası"));
}

// Sets the menu entry and its popup twin together, each looked up by its own key. Copying and
// printing need a stored voucher, so the unfinished one gets neither.
void FrmMuhFisAna::prMenuEnabledChecked()
{
    const int r = list_->sourceRowAt(list_->row());
    const bool record = r >= 0 && list_->itemCount() > 0 && currentRowId() > 0;
    // Deleting follows the in-place edit permission of the row (an active voucher dated after the official print date).
    const bool del = record && list_->allowEdit() && listRs_->value(r, 1).toInt() != 0;
    for (const char *k : {"Fiş_Sil", "popupFisSil"})
        if (QAction *a = actions_.value(QString::fromUtf8(k)))
            a->setEnabled(del);
    for (const char *k : {"Fiş_Çoğalt", "popupFisCogalt", "Fiş_Yazdir", "popupFisYazdir"})
        if (QAction *a = actions_.value(QString::fromUtf8(k)))
            a->setEnabled(record);
}

// Opens the entry window for the kind behind the key, then reads the list again and moves to the
// new voucher. The write permission is asked for before any query or window.
void FrmMuhFisAna::prFisYeni(const QString &key)
{
    QX_TRACE("FrmMuhFisAna", "prFisYeni");
    if (!MuhRun::puYazmaYetkisi_bln())
        return;
    int kind = 0;
    for (const KindKey &k : kKinds)
        if (key == QLatin1String(k.key))
            kind = k.kind;
    // An opening (1) or closing (5) voucher may stand once in the year's table; the other kinds go
    // straight on to the entry window.
    if (kind == 1 || kind == 5) {
        QVariant existing;
        qx::DbStatus st;
        // MIN over no rows gives NULL, which toInt reads as 0, so the first such voucher of the
        // year passes. A failed query is told apart by the return value.
        if (!MuhDb::scalar(cn_, QStringLiteral("SELECT MIN(RowID) FROM MUH_YevmiyeAna WHERE ( [Fiş Tipi] = ? )"), {kind}, &existing,
                           &st)) {
            // A second opening or closing voucher must not come of a failed read.
            qx::MessageRequest req;
            req.text = QStringLiteral("Yılın fişleri okunamadı: ") + st.message;
            req.icon = qx::IconCritical;
            qx::showMessage(req);
            return;
        }
        if (existing.toInt() > 0) {
            qx::MessageRequest req;
            req.text = kind == 1 ? QStringLiteral("İlgili 'Açılış Fişi' bulunuyor...")
                                 : QStringLiteral("İlgili 'Kapanış Fişi' bulunuyor...");
            req.icon = qx::IconExclamation;
            req.timeoutSeconds = 2;
            qx::showMessage(req);
            // The existing voucher may have been entered elsewhere since the last reading, so the
            // list is brought up to date.
            prGridMacRead();
            return;
        }
    }
    leftoverCheck_ = false;
    qint32 id = 0;
    lv_int_oldYear(kind, id);
    leftoverCheck_ = true;
    if (MdlCtlForm::puQuit_bln())
        return;
    prSelectEnabled();
    prGridMacRead();
    // Without id > 0, a position that has no record would read as RowID 0 and match an id left at
    // 0. A voucher dated outside the period is not in the list, and then the row chosen by
    // prGridMacRead stays.
    for (int p = 1; p <= list_->itemCount(); ++p)
        if (listRs_->value(list_->sourceRowAt(p), 0).toInt() == id && id > 0)
            goRow(p);
    prGridDacRead(currentRowId(), true);
}

// Opens the current voucher, on Enter as on a double click. Cancelled vouchers and those on or
// before officialDate are left alone without a message: with officialDate 31 March, one of 31
// March does not open and one of 1 April does.
void FrmMuhFisAna::prFisGuncelle()
{
    QX_TRACE("FrmMuhFisAna", "prFisGuncelle");
    const int r = list_->sourceRowAt(list_->row());
    if (r < 0 || list_->itemCount() == 0)
        return;
    qint32 id = listRs_->value(r, 0).toInt();
    const bool active = listRs_->value(r, 1).toInt() != 0;
    const double day = listRs_->value(r, 4).toDouble();
    // The unfinished voucher is let through whatever its date, so the print date cannot keep it
    // from being completed.
    const bool editable = id == -1 || day > MdlQuxorGenel::MinMaxDate().officialDate;
    if (!active || !editable)
        return;
    const int kind = listRs_->value(r, 11).isNull() ? 4 : listRs_->value(r, 11).toInt();
    // The text from prTmpFileChecked_str goes along for the unfinished voucher alone; a stored one
    // is found by its RowID.
    const QString leftover = id == -1 ? leftover_ : QString();
    leftoverCheck_ = false;
    lv_int_oldYear(kind, id, leftover);
    leftoverCheck_ = true;
    if (MdlCtlForm::puQuit_bln())
        return;
    prGridMacRead();
    // Reading the list has moved the current row to the end, or to the top when a voucher was left
    // unfinished, so the one just worked on is looked up by its RowID.
    for (int p = 1; p <= list_->itemCount(); ++p)
        if (listRs_->value(list_->sourceRowAt(p), 0).toInt() == id)
            goRow(p);
    prGridDacRead(currentRowId(), true);
}

// Deletes the current voucher. Its RowID and the write permission come first, then the lock, and
// the question last, so the user does not confirm something that is then turned down by a lock.
void FrmMuhFisAna::prFisSil()
{
    QX_TRACE("FrmMuhFisAna", "prFisSil");
    const qint32 id = currentRowId();
    if (id <= 0 || !MuhRun::puYazmaYetkisi_bln())
        return;
    const MdlQuxorGenel::LockAnswer lock = MdlQuxorGenel::LockLookup(id);
    // A lock state that could not be read counts as in use, since the voucher might be open
    // somewhere. The message then carries the failure text in place of the holder's name.
    if (lock.state == MdlQuxorGenel::LockAnswer::Held || lock.state == MdlQuxorGenel::LockAnswer::Failed) {
        qx::MessageRequest req;
        req.text = QStringLiteral("İlgili fiş '%1' tarafından kullanımda!")
                       .arg(lock.state == MdlQuxorGenel::LockAnswer::Held ? lock.holder : MdlQuxorGenel::lockFailureText());
        req.icon = qx::IconCritical;
        req.timeoutSeconds = 2;
        qx::showMessage(req);
        return;
    }
    qx::MessageRequest ask;
    ask.text = QStringLiteral("Seçilen fiş silinecek. Emin misiniz?");
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconExclamation;
    ask.defaultButton = 1;
    if (qx::showMessage(ask) != qx::ResYes)
        return;
    // The tick at the log entry is read at the moment of deleting and passed on to fisSil. The
    // action is used without a null test, so buildMenu has to go on adding MUH_LOG_FILE.
    if (!fisSil(cn_, id, actions_.value(QStringLiteral("MUH_LOG_FILE"))->isChecked()))
        qx::showMessage(QStringLiteral("'%1' numaralı fiş silinemedi.").arg(id), windowTitle(), qx::MsgOk, qx::IconCritical);
    // Done after a failed deletion as well, so the list shows what the table really holds.
    prSelectEnabled();
    prGridMacRead();
    prGridKontrol();
}

void FrmMuhFisAna::prFormClosed(int code) { FormClosed(code); }

// Takes Escape and plain Return before QDialog does, which would reject the dialog or press its
// default button. A QPushButton in a dialog can become that button by itself, so Return could
// otherwise apply the filter instead of opening the voucher.
void FrmMuhFisAna::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        prFormClosed(0);
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        prFisGuncelle();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace MuhFisPencere {

// Runs the list modally and returns when it has closed. The month is set and checked before w
// exists, because the constructor reads it from the shared record and loads the list at once.
void openFisAna(FrmMuh_Ana &main)
{
    // The list starts in the month it showed last; the period is whole again afterwards.
    MdlQuxorGenel::MinMaxDate().month = qint16(FrmMuhFisAna::rememberedMonth());
    if (!MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef::broker(1), true)) {
        // rememberedMonth is left as it was, so the next opening tries the same month again.
        MdlQuxorGenel::MinMaxDate().month = 0;
        return;  // it said what failed: no list on a period it could not read
    }
    FrmMuhFisAna w(&main);
    w.runModal();
    // Has to be taken from the window while it still exists, and kept apart from the shared
    // record, which goes back to the whole year on the next line.
    FrmMuhFisAna::rememberedMonth() = w.selectedMonth();
    MdlQuxorGenel::MinMaxDate().month = 0;
    // The list has closed; the check says what failed and clears the period.
    (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef::broker(1), true);
}

}  // namespace MuhFisPencere

#include "moc_FrmMuhFisAna.cpp"
