/*
 * Shows one book of the ledger, income or expense, as an editable grid for a chosen month, and
 * keeps tax amounts, row rules and new-row defaults in step with the typing. load() comes first:
 * it builds menu and grid, opens the record set and connects the signals; the first showEvent then
 * picks the month and reads the rows. After that grid events drive the work: a cell edit
 * recalculates, a move reapplies the rules, a save is checked and then renews the defaults. The
 * month lives in a date window shared through MdlQuxorGenel.
 */
#include "smd/FrmSmdDefter.h"

#include "smd/SmdKitapKayitlari.h"

#include "smd/SmdRun.h"
#include "smd/core/SmdDefter.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ctrlGridText.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleMenu.h"

#include <QtCore/QDate>
#include <QtGui/QActionGroup>
#include <QtGui/QShowEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

using namespace MdlSMDefter;

namespace {

// One grid column as buildGrid makes it. The key serves as both column key and data field, and
// cell(), setCell() and the rules look columns up by the same text, so a key changed here must
// change there too. The kind picks editor, format and sorting; button and sum add a cell button
// and a total.
struct Kolon {
    const char *key, *caption, *tip;
    int width;
    enum { Metin, Sayi, Tarih, Bayrak, Liste, Gizli } kind;
    bool button = false, sum = false;
};

// The order here is the order in which the columns are added. Hidden columns are listed as well,
// so that their fields exist in the grid.
const Kolon kGelir[] = {
    {"RowID", "RowID", "", 800, Kolon::Gizli},
    {"Kontrol", "Kayıt", "Geçici iptal için işareti kaldırın. (hiçbir raporda görünmeyecektir.)", 600, Kolon::Bayrak},
    {"Evrak Türü", "Türü", "", 1300, Kolon::Liste},
    {"Tarih", "Tarih", "'*'  bugünün tarihi yazar.", 1200, Kolon::Tarih},
    {"Evrak No", "Evrak No", "[F4] veya [F8] yazılanı bir arttır", 1100, Kolon::Metin, true},
    {"Açıklama", "Açıklama", "", 2800, Kolon::Metin},
    {"Tevkifat", "Tevkifat",
     "[F4] tevfikat oranı seç(aktif olması için evrak tipi kısmından kısmi tevkifat uygulanan işlemler seçilmelidir.)", 1300,
     Kolon::Liste},
    {"FaaliyetKod1", "Faaliyet Kodu", "", 1200, Kolon::Metin},
    {"Brüt Tutar", "Brüt Tutar", "", 1400, Kolon::Sayi, false, true},
    {"Kdv Oran1", "Kdv (%)", "", 800, Kolon::Sayi},
    {"Kdv Tutar1", "Kdv Tutar", "[F4] veya [F8] kdv dahil hesapla", 1200, Kolon::Sayi, true, true},
    {"Stopaj Oran", "Stp (%)", "", 800, Kolon::Sayi},
    {"Stopaj Tutar", "Stopaj Tutar", "", 1200, Kolon::Sayi, false, true},
    {"Kredi Kartı", "Kredi Kartı", "", 1200, Kolon::Sayi, false, true},
    {"Evrak Tipi", "Evrak Tipi", "[F4] evrak tipi seç.", 1800, Kolon::Liste},
    {"Özel Kod 1", "Özel Kod 1", "", 1000, Kolon::Metin},
    {"Özel Kod 2", "Özel Kod 2", "", 1000, Kolon::Metin},
    {"Özel Kod 3", "Özel Kod 3", "", 1000, Kolon::Metin},
    {"Kaynak Modül", "Kaynak Modül", "", 800, Kolon::Gizli},
    {"Aylar", "Ait Olduğu Ay", "", 1200, Kolon::Metin},
};
const Kolon kGider[] = {
    {"RowID", "RowID", "", 800, Kolon::Gizli},
    {"Kontrol", "Kayıt", "Geçici iptal için işareti kaldırın. (hiçbir raporda görünmeyecektir.)", 600, Kolon::Bayrak},
    {"Evrak Türü", "Türü", "", 1300, Kolon::Liste},
    {"Tarih", "Tarih", "'*'  bugünün tarihi yazar.", 1200, Kolon::Tarih},
    {"Evrak No", "Evrak No", "", 1100, Kolon::Metin},
    {"Açıklama", "Açıklama", "", 2800, Kolon::Metin},
    {"Giderler", "Giderler", "", 1400, Kolon::Sayi, false, true},
    {"Kdv Oran1", "Gider Kdv (%)", "Gider Kdv (%)", 900, Kolon::Sayi},
    {"Kdv Tutar1", "Gider Kdv", "[F4] veya [F8] kdv dahil hesapla", 1200, Kolon::Sayi, true, true},
    {"Evrak Tipi", "Evrak Tipi", "[F4] evrak tipi seç.", 1800, Kolon::Liste},
    {"Kdv2", "Tevkifat (KDV2)", "Tevkifatlı KDV2 beyanına girecek evrakta tevkifat türünü seç.", 1800, Kolon::Liste},
    {"Özel Kod 1", "Özel Kod 1", "", 1000, Kolon::Metin},
    {"Özel Kod 2", "Özel Kod 2", "", 1000, Kolon::Metin},
    {"Özel Kod 3", "Özel Kod 3", "", 1000, Kolon::Metin},
    {"Aylar", "Ait Olduğu Ay", "", 1200, Kolon::Metin},
    {"Stopaj", "Stopaj", "[F4]  stopaj vergi türü seç", 2200, Kolon::Liste},
    {"Stopaj (Gelir Vergisi)", "Stopaj (Gelir Vergisi)", "", 1400, Kolon::Sayi, false, true},
    {"Stopaj (Damga Vergisi)", "Stopaj (Damga Vergisi)", "", 1400, Kolon::Sayi, false, true},
    {"Kaynak Modül", "Kaynak Modül", "", 800, Kolon::Gizli},
};

// The index is the month number and 0 stands for the whole year, so "Ay3" is Mart. buildMenu and
// AySecim index it with 0 to 12 and rely on all 13 entries.
const char *const kAylar[] = {"Tüm Aylar", "Ocak",    "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                              "Temmuz",    "Ağustos", "Eylül",   "Ekim",  "Kasım", "Aralık"};

}  // namespace

// Makes no widgets: grid, menu and record set come from load(), which can fail and say so. The
// object name set here also serves as the source of each message and as the name in the trace.
FrmSmdDefter::FrmSmdDefter(int defter, QWidget *parent) : ModuleWindow(parent, SmdRun::modul()), defter_(defter)
{
    setObjectName(defter == Gelir ? QStringLiteral("FrmSmdGelir") : QStringLiteral("FrmSmdGider"));
    setWindowTitle(defter == Gelir ? QStringLiteral("Gelir Kayıtları") : QStringLiteral("Gider Kayıtları"));
    setProperty("quxorModule", 5);
}

FrmSmdGelir::FrmSmdGelir(QWidget *parent) : FrmSmdDefter(Gelir, parent) {}
FrmSmdGider::FrmSmdGider(QWidget *parent) : FrmSmdDefter(Gider, parent) {}

FrmSmdDefter::~FrmSmdDefter()
{
    // The order matters. Pending edits are settled while grid and record set still work together;
    // then the grid lets go of the records before rs_ is dropped. The grid is a child widget, so
    // it is destroyed only in the base destructor, after this class's own members are gone.
    settleBeforeDelete();
    if (grid_) {
        grid_->cancelRowEdit();
        grid_->setRecordSet(nullptr);
    }
    rs_.reset();
}

void FrmSmdDefter::say(const QString &text, int icon)
{
    qx::MessageRequest r;
    r.text = text;
    r.title = windowTitle();
    r.icon = qx::MsgIcon(icon);
    r.source = objectName();
    qx::showMessage(r);
}

void FrmSmdDefter::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(m, QStringLiteral("Kayıt_Sil"), QStringLiteral("Kayıt Sil"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
    const bool gelir = defter_ == Gelir;
    QMenu *chk = m->addMenu(QStringLiteral("Tekrarlanan Kayıt Kontrolü"));
    chk->menuAction()->setObjectName(QStringLiteral("Tekrarlanan_Kayıt_Kontrolü"));
    chk->menuAction()->setVisible(gelir);
    // Keys and captions run in parallel: date, document number, description, amount, rate. load(),
    // kaydetmeKontrol() and saveOptions() count on the same order and on five entries, so a new
    // key needs a change in all four places. The expense book hides the submenu, but its items
    // exist and are still read there.
    const QStringList keys = ciftKayitAnahtarlari();
    const QStringList captions{QStringLiteral("Tarih"), QStringLiteral("Evrak No"), QStringLiteral("Açıklama"),
                               gelir ? QStringLiteral("Brüt Tutar") : QStringLiteral("Giderler"), QStringLiteral("Kdv Oranı")};
    for (int i = 0; i < keys.size(); ++i)
        addItem(chk, keys.at(i), captions.at(i), {}, true);
    QMenu *ay = chrome_->addMenu(QStringLiteral("&Aylar"));
    ay->menuAction()->setObjectName(QStringLiteral("Aylar"));
    ay->menuAction()->setVisible(gelir);
    // A QActionGroup is exclusive by default, so checking one month unchecks the other.
    // AySecimBul() can therefore stop at the first checked item.
    auto *group = new QActionGroup(this);
    for (int i = 0; i <= 12; ++i)
        group->addAction(addItem(ay, QStringLiteral("Ay%1").arg(i), QString::fromUtf8(kAylar[i]), {}, true));
    QMenu *arac = chrome_->addMenu(QStringLiteral("&Araç"));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(arac, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    QMenu *mdl = chrome_->addMenu(QStringLiteral("&Modüller"));
    mdl->menuAction()->setVisible(gelir);
    for (const ModuleMenu::SwitchItem &s : ModuleMenu::moduleSwitch()) {
        const QString key = QString::fromUtf8(s.key);
        if (key == QLatin1String("MDL_SMDefter") || key == QLatin1String("MDL_EBeyan"))
            continue;
        addItem(mdl, key, QString::fromUtf8(s.caption), QKeySequence(QString::fromUtf8(s.shortcut)));
    }
    mdl->addSeparator();
    addItem(mdl, QStringLiteral("MDL_Desktop"), QStringLiteral("Masaüstünü Göster"));
    addItem(mdl, QStringLiteral("MDL_None"), QStringLiteral("Programdan Çıkış"))->setVisible(gelir);
}

void FrmSmdDefter::buildGrid()
{
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    const bool gelir = defter_ == Gelir;
    const Kolon *cols = gelir ? kGelir : kGider;
    const int n = gelir ? int(std::size(kGelir)) : int(std::size(kGider));
    for (int i = 0; i < n; ++i) {
        const Kolon &k = cols[i];
        GridColumn *c = grid_->columns().add(QString::fromUtf8(k.key));
        c->setCaption(QString::fromUtf8(k.caption));
        c->setDataField(QString::fromUtf8(k.key));
        c->setWidth(k.width);
        c->setHeaderToolTip(QString::fromUtf8(k.tip));
        switch (k.kind) {
        case Kolon::Gizli:
            // Hidden but still filled. gs_xxx_gridKontrol() passes over invisible columns, so the
            // row rules never make this one selectable again.
            c->setVisible(false);
            c->setSelectable(false);
            break;
        case Kolon::Sayi:
            c->setEditType(GridCodes::EditCustom);  // typed in the numeric editor
            c->setFormat(QStringLiteral("#,##0.00"));
            c->setSortType(GridCodes::SortNumeric);
            c->setTextAlignment(GridCodes::AlignRight);
            break;
        case Kolon::Tarih:
            c->setEditType(GridCodes::EditCalendar);
            c->setSortType(GridCodes::SortDate);
            c->setFormat(QStringLiteral("dd.mm.yyyy"));
            break;
        case Kolon::Bayrak:
            c->setColumnType(GridCodes::ColCheckBox);
            c->setEditType(GridCodes::EditCheckBox);
            // A new row counts from the start; clearing the tick is what cancels it for the time
            // being.
            c->setDefaultValue(true);
            break;
        case Kolon::Liste:
            c->setEditType(GridCodes::EditDropDown);
            c->setHasValueList(true);
            break;
        case Kolon::Metin:
            break;
        }
        if (k.button)
            c->setButtonStyle(1);
        if (k.sum)
            c->setAggregateFunction(2);
    }
    // Holds only until the first gs_xxx_gridKontrol(), which sets this again for each visible
    // column from the row rules.
    grid_->columns().item(QStringLiteral("Aylar"))->setSelectable(false);
    grid_->setDataMode(1);
    grid_->setAllowAddNew(true);
    grid_->setNewRowPos(1);  // the new row under the book's last row
    grid_->setAllowDelete(true);
    grid_->setMultiSelect(true);
    grid_->setTotalRow(true);
    grid_->setRecordNavigatorString(gelir ? QStringLiteral("Gelir:|-") : QStringLiteral("Gider:|-"));
    grid_->setGroupByBoxPrompt(QStringLiteral("Gruplamak İstediğiniz Alanın Başlığını Buraya Sürükleyin ..."));
    grid_->setCalendarTexts(QStringLiteral("Boş"), QStringLiteral("Bugün"));
    if (!gelir)
        grid_->setFrozenColumns(2);
    grid_->formatStyles().add(QStringLiteral("GeciciIptal")).fontStrikeout = 1;
    // Strikes out a row whose Kontrol is there and false. An empty Kontrol counts as not
    // cancelled, so null and true both stay plain. Positions with no source row behind them leave
    // early, before a value is read, and so does a grid without a record set, as in the
    // destructor.
    grid_->setRowStyleHook([this](int pos) {
        if (!grid_->recordSet() || grid_->sourceRowAt(pos) < 0)
            return QString();
        const QVariant k = gx_->valueRC(pos, QStringLiteral("Kontrol"));
        return !qx::isEmptyOrNull(k) && !mdlMainLibrary::gf_bln_toBoolean(k) ? QStringLiteral("GeciciIptal") : QString();
    });
    // The one numeric editor that the EditCustom columns share. It is a child of the viewport, so
    // its position is in the same coordinates as the cells, and it stays hidden until a cell needs
    // it.
    num_ = new ctrlGridText(grid_->tableView()->viewport());
    num_->setObjectName(QStringLiteral("GridNum"));
    num_->setNegativeValue(true);  // returns and corrections are typed negative
    num_->hide();
    gx_ = new clsGridEX(this);
    gx_->init(grid_, num_, this);
    gx_->setFormChrome(chrome_->form());
    // Every value of the books travels bound: a party's name keeps its apostrophe.
    gx_->setIllegalChars(QStringLiteral("\n"));
}

// Builds the window and returns false, after a message, when the taxpayer's year file does not
// open. In that case rs_ stays empty, which showEvent() takes as the sign to read nothing. No rows
// are read here even on success.
bool FrmSmdDefter::load()
{
    QX_TRACE(objectName().toUtf8().constData(), "Form_Load");
    const bool gelir = defter_ == Gelir;
    auto *lay = new QVBoxLayout(this);
    // Must come before buildMenu() and buildGrid(), since both use chrome_.
    makeChrome(gelir ? QStringLiteral("SMDefter\\Genel\\Gelir") : QStringLiteral("SMDefter\\Genel\\Gider"));
    buildMenu();
    buildGrid();
    lay->addWidget(grid_);
    finishChrome(QString());
    resize(1100, 640);
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());

    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn) {
        say(QStringLiteral("Mükellef yıl dosyası açılamadı."), qx::IconCritical);
        return false;
    }
    rs_ = std::make_shared<SmdKitapKayitlari>(defter_, cn);
    (void)gx_->lytLoad(gelir ? QStringLiteral("SMDefter\\gelir") : QStringLiteral("SMDefter\\gider"));

    // Corrects the value in place before it is stored. A date goes through gdtTrhONAR_MinMax; a
    // blank one is let through, so the cell can be emptied, and kaydetmeKontrol() refuses the row
    // later. Stopaj is turned into the whole number that StpHesapla() looks up.
    connect(grid_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *) {
                GridColumn *c = grid_->columns().item(colIndex);
                if (!c)
                    return;
                if (c->key() == QLatin1String("Tarih") && !qx::isEmptyOrNull(*value) &&
                    !value->toString().trimmed().isEmpty())
                    *value = MdlQuxorGenel::gdtTrhONAR_MinMax(*value, true);
                else if (c->key() == QLatin1String("Stopaj"))
                    *value = mdlMainLibrary::gf_lng_toLong(*value);
            });
    connect(grid_, &GridControl::editorOpened, this, [this](QWidget *ed, int colIndex) {
        GridColumn *c = grid_->columns().item(colIndex);
        if (auto *cb = qobject_cast<QComboBox *>(ed); cb && c && c->key() == QLatin1String("Tevkifat") && defter_ == Gelir)
            tevkifatAcilir(cb);
    });
    // Connected before the gs_xxx_gridKontrol() handler of the same signal further down. Qt calls
    // slots in the order of connection, so the amounts are recalculated first and the rules then
    // judge the finished row.
    connect(gx_, &clsGridEX::afterColUpdate, this, [this](int colIndex) { afterCellEdit(gx_->columnKey(colIndex)); });
    connect(gx_, &clsGridEX::changeList, this, [this](GridColumn *c, int, const QVariant &) {
        if (c)
            afterCellEdit(c->key());
    });
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) { gs_xxx_buttonClick(gx_->columnKey(colIndex)); });
    connect(gx_, &clsGridEX::rowColChange, this, [this](int, int) { gs_xxx_gridKontrol(); });
    // A click on another row in a column the current row closes moves the
    // row alone: the rules follow the row all the same.
    connect(grid_, &GridControl::rowChanged, this, [this](int) { gs_xxx_gridKontrol(); });
    // New-row defaults follow the row the user moves to. On a cancelled row the cursor goes to the
    // first column, unless it is already there.
    connect(gx_, &clsGridEX::rowChange, this, [this](int) {
        DefaultAta(false);
        const QVariant k = cell(QStringLiteral("Kontrol"));
        if (!qx::isEmptyOrNull(k) && !mdlMainLibrary::gf_bln_toBoolean(k) && gx_->colPosToKey(1) != gx_->columnKey(grid_->col()))
            gx_->colMoveFirst();
    });
    connect(gx_, &clsGridEX::beforeUpdate, this, [this](bool *cancel) {
        if (!kaydetmeKontrol())
            *cancel = true;
    });
    // The income book takes its defaults from the row just saved. The expense book passes false
    // and takes them from the current row; if that is the new row, they stay as they were.
    connect(gx_, &clsGridEX::afterUpdate, this, [this] { DefaultAta(defter_ == Gelir); });
    connect(gx_, &clsGridEX::beforeDelete, this, [this](bool *cancel) { silmeKontrol(cancel); });
    connect(gx_, &clsGridEX::afterColUpdate, this, [this](int) { gs_xxx_gridKontrol(); });

    for (const QString &k : ciftKayitAnahtarlari())
        if (QAction *a = action(k))
            a->setChecked(false);
    // The choices are stored once for both books: the read names no book, and neither does the
    // save in saveOptions().
    const CiftKayitSecimi s = SmdDefter::DblRec_RegRead();
    const bool on[] = {s.tarih, s.evrakNo, s.aciklama, s.tutar, s.kdv};
    for (int i = 0; i < 5; ++i)
        if (QAction *a = action(ciftKayitAnahtarlari().at(i)))
            a->setChecked(on[i]);
    lists();
    return true;
}

void FrmSmdDefter::lists()
{
    mdlQuxorDB::VListRead(gx_, QStringLiteral("Evrak Tipi"), SmdDefter::VListSql_ETip(defter_ == Gelir ? 1 : 0),
                          mdlQuxorDB::puCn_ado(2));
    mdlQuxorDB::VListRead_ETur(gx_, QStringLiteral("Evrak Türü"), true, 0);
    // Fills one column's value list from a query. Field 0 is the code the cell stores, and the
    // text is what it shows. For Tevkifat in the income book the description is left out, because
    // the drop-down has a column of its own for it; the expense book's Kdv2 list carries it in the
    // text.
    const auto fill = [this](const QString &key, const QString &sql, int kind, bool stopaj) {
        QList<mdlQuxorDB::ValueListItem> items;
        const ServiceDb::Rows rows = ServiceDb::query(mdlQuxorDB::puCn_ado(kind), sql);
        for (const QVariantList &r : rows.rows) {
            mdlQuxorDB::ValueListItem it;
            it.value = r.value(0).toInt();
            it.text = stopaj ? stopajMetni(r.value(0).toInt(), r.value(1).toString())
                             : tevkifatMetni(r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(),
                                             defter_ == Gider ? r.value(3).toString() : QString());
            items << it;
        }
        mdlQuxorDB::VListSet(gx_, key, items);
    };
    if (defter_ == Gelir) {
        fill(QStringLiteral("Tevkifat"), SmdDefter::tevkifatListeSql(), 2, false);
        // The drop-down grid of the column: the code shown, its description beside it.
        tevkifat_.clear();
        // Kept in tevkifat_ so that tevkifatAcilir() can build its table at each opening of the
        // editor without another query. Each entry is code, shown text, description.
        const ServiceDb::Rows rows = ServiceDb::query(mdlQuxorDB::puCn_ado(2), SmdDefter::tevkifatListeSql());
        for (const QVariantList &r : rows.rows)
            tevkifat_.append({r.value(0).toInt(),
                              tevkifatMetni(r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), QString()),
                              r.value(3).toString()});
    } else {
        fill(QStringLiteral("Stopaj"), SmdDefter::stopajListeSql(), 3, true);
        fill(QStringLiteral("Kdv2"), SmdDefter::kdv2ListeSql(), 2, false);
    }
}

// Turns the plain combo box into a table with code and description side by side. Model and view
// belong to the combo box, so they go when the cell editor does.
void FrmSmdDefter::tevkifatAcilir(QComboBox *cb)
{
    auto *m = new QStandardItemModel(int(tevkifat_.size()), 3, cb);
    m->setHorizontalHeaderLabels({QStringLiteral("RowId"), QStringLiteral("Kod"), QStringLiteral("Açıklama")});
    for (int i = 0; i < tevkifat_.size(); ++i) {
        const QVariantList &r = tevkifat_.at(i);
        m->setItem(i, 0, new QStandardItem(r.value(0).toString()));
        auto *kod = new QStandardItem(r.value(1).toString());
        // QComboBox reads itemData() and currentData() from its model column, which is set to 1
        // below. The code therefore has to sit on this item; on the hidden RowId item it would not
        // be found.
        kod->setData(r.value(0), Qt::UserRole);  // the value the cell takes
        m->setItem(i, 1, kod);
        m->setItem(i, 2, new QStandardItem(r.value(2).toString()));
    }
    // Read before setModel(), because a new model loses the current choice. The loop at the end
    // finds the same value again, so opening the list does not change the cell.
    const QVariant current = cb->currentData();
    cb->setModel(m);
    cb->setModelColumn(1);
    auto *v = new QTableView(cb);
    v->setObjectName(QStringLiteral("GridEX2"));
    cb->setView(v);
    // Works only after setView(), which gives the view its model; before that there is no column
    // to hide.
    v->hideColumn(0);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setStretchLastSection(true);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->resizeColumnToContents(1);
    v->setMinimumWidth(v->columnWidth(1) + 320);
    // eventFilter() knows this view by the object name given above, so the two must stay alike.
    v->installEventFilter(this);
    for (int i = 0; i < cb->count(); ++i)
        if (GridValueList::sameValue(cb->itemData(i), current))
            cb->setCurrentIndex(i);
}

bool FrmSmdDefter::eventFilter(QObject *o, QEvent *e)
{
    auto *v = qobject_cast<QTableView *>(o);
    if (v && v->objectName() == QLatin1String("GridEX2") && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        auto *cb = qobject_cast<QComboBox *>(v->parentWidget());
        // The combo box puts its view into a popup container, so the direct parent is usually not
        // the combo box itself; the search goes up until it meets one.
        for (QWidget *p = v->parentWidget(); !cb && p; p = p->parentWidget())
            cb = qobject_cast<QComboBox *>(p);
        if (cb && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter takes the row under the cursor into the cell, ends the
            // edit and goes on to the next column.
            if (v->currentIndex().isValid())
                cb->setCurrentIndex(v->currentIndex().row());
            cb->hidePopup();
            // Moves on only if the grid accepts the value; otherwise the cursor stays in the cell.
            // Returning true keeps the key from the list's own handling, which would otherwise act
            // on it a second time.
            if (grid_->endCellEdit(true))
                (void)gx_->ColMoveNext();  // the last column stays
            return true;
        }
    }
    return ModuleWindow::eventFilter(o, e);
}

void FrmSmdDefter::showEvent(QShowEvent *e)
{
    ModuleWindow::showEvent(e);
    // Only the first showing reads the book. A window shown again keeps its month and rows, and
    // one whose load() failed has no record set to read into.
    if (shown_ || !rs_)
        return;
    shown_ = true;
    AySecim(MdlQuxorGenel::MinMaxDate().month);
    gs_xxx_gridKontrol();
}

bool FrmSmdDefter::rowInEdit() const
{
    // An open cell editor counts as well, even when nothing has been changed in the row yet.
    return grid_ && (grid_->dataChanged() || grid_->cellEditor());
}

// Makes a month the current one: agrees it with the date window, marks it in the menu, then
// reloads. The month that counts is the one MinMaxDateDefMonth returns, which need not be the one
// asked for. Choosing the current month again does nothing, so it costs no reload.
void FrmSmdDefter::AySecim(int month)
{
    if (ay_ >= 0 && ay_ == month)
        return;
    // The clamp keeps the argument in 0 to 12: 14 becomes 12, -1 becomes 0.
    ay_ = MdlQuxorGenel::MinMaxDateDefMonth(qint16(std::clamp(month, 0, 12)), true);
    const int marked = AySecimBul();
    // Say the user ticks 5 and the window gives back 3: marked is 5 and ay_ is 3, so a message
    // tells of the change and Ay3 is checked instead. At the first showing nothing is checked,
    // marked is -1, and the month is ticked without a message.
    if (marked != ay_) {
        if (marked >= 0 && month != ay_)
            say(QStringLiteral("Seçili ay '") + QString::fromUtf8(kAylar[ay_]) + QStringLiteral("' olarak değiştirildi.!"),
                qx::IconInformation);
        if (QAction *a = action(QStringLiteral("Ay%1").arg(ay_)))
            a->setChecked(true);
    }
    // The month is written before the check, and GridYenile() comes last because it reads minDate
    // and maxDate from that same window.
    MdlQuxorGenel::MinMaxDate().month = qint16(ay_);
    (void)MdlQuxorGenel::MinMaxDateCheck(mdlQuxorDB::puCn_ado(1), true);
    GridYenile();
}

int FrmSmdDefter::AySecimBul() const
{
    for (int i = 0; i <= 12; ++i)
        if (QAction *a = action(QStringLiteral("Ay%1").arg(i)); a && a->isChecked())
            return i;
    return -1;
}

// Reads the rows between the window's two dates. If that fails, the grid is given no new record
// set and the defaults are not touched.
void FrmSmdDefter::GridYenile()
{
    const auto &w = MdlQuxorGenel::MinMaxDate();
    QString error;
    if (!rs_->load(w.minDate, w.maxDate, &error)) {
        say(QStringLiteral("Defter kayıtları okunamadı:\r\n") + error, qx::IconCritical);
        return;
    }
    grid_->setRecordSet(rs_, true);
    DefaultAta(false);
    // After DefaultAta(), which may just have copied the current row's description. A freshly read
    // book starts with an empty one.
    rs_->defaults.insert(SmdDefter::sutunlar(defter_).indexOf(QStringLiteral("Açıklama")), QString());
    gs_xxx_gridKontrol();
}

// Sets what the next new row starts with. The defaults are stored under the column's index in
// SmdDefter::sutunlar(), the same index cell() uses to find them.
void FrmSmdDefter::DefaultAta(bool xv_bln_AftrUpdt)
{
    const bool afterUpdate = xv_bln_AftrUpdt;
    if (!rs_)
        return;
    // After a save the row just written gives them; else the current data
    // row (the new row gives none of its own).
    const bool onNew = grid_->row() <= 0 || grid_->isNewRowPosition(grid_->row());
    if (!afterUpdate && onNew)
        return;
    const Satir from = afterUpdate ? rs_->lastSaved() : currentRow();
    const QStringList &cols = SmdDefter::sutunlar(defter_);
    const auto put = [&](const char *key, const QVariant &v) { rs_->defaults.insert(cols.indexOf(QString::fromUtf8(key)), v); };
    const auto at = [&](const char *key) { return from.value(QString::fromUtf8(key)); };
    put("Kontrol", true);
    const QVariant tarih = at("Tarih");
    if (!qx::isEmptyOrNull(tarih))
        put("Tarih", MdlQuxorGenel::gdtTrhONAR_MinMax(tarih, true));
    const QVariant no = at("Evrak No");
    // The income book numbers on; the expense book keeps the number.
    put("Evrak No", afterUpdate && defter_ == Gelir ? QVariant(evrakNoArtir(no)) : no);
    for (const char *k : {"Evrak Türü", "Açıklama", "Kdv Oran1"})
        put(k, at(k));
    if (defter_ == Gelir) {
        put("Stopaj Oran", at("Stopaj Oran"));
        put("Evrak Tipi", at("Evrak Tipi"));
        // The firm may have several codes parted by commas and the first is taken: "111,222" gives
        // "111".
        put("FaaliyetKod1", MdlQuxorGenel::firmValue(QStringLiteral("Faaliyet Kodu")).toString().section(QLatin1Char(','), 0, 0));
    }
}

// Reads a cell as the user will have it saved. If the new row has a default rate of 20 and only
// the amount is typed, this returns 20 for the rate, so the tax is worked out without the rate
// being typed. On a stored row an empty cell stays empty.
QVariant FrmSmdDefter::cell(const QString &key) const
{
    if (!gx_)
        return QVariant();
    const QVariant v = gx_->valueC(key);
    // The new row shows only what was typed; the rest of it is its defaults.
    if (qx::isEmptyOrNull(v) && rs_ && (grid_->row() <= 0 || grid_->isNewRowPosition(grid_->row()))) {
        const int f = int(SmdDefter::sutunlar(defter_).indexOf(key));
        if (f >= 0 && rs_->defaults.contains(f))
            return rs_->defaults.value(f);
    }
    return v;
}
void FrmSmdDefter::setCell(const QString &key, const QVariant &v) { gx_->setValueC(key, v); }

Satir FrmSmdDefter::currentRow() const
{
    Satir s;
    // Goes through cell(), so a new row comes with its defaults; the rules and the save check see
    // those as if typed.
    for (const QString &c : SmdDefter::sutunlar(defter_))
        s.insert(c, cell(c));
    return s;
}

// Applies the row rules to the grid: which columns can be entered, and whether rows may be deleted
// or added. It runs after each move, edit and reload, since the answer depends on the row's
// contents and on the date window.
void FrmSmdDefter::gs_xxx_gridKontrol()
{
    if (!gx_ || inRules_)
        return;
    // Moving the cursor below can raise rowColChange, which calls this method again; the flag ends
    // that inner call. Nothing between here and the reset may return early, or the rules would
    // stop for good.
    inRules_ = true;
    const int pos = grid_->row();
    // No current row (an empty book, or between a save and the next row):
    // the next cell a user clicks is the new row's, which must stay open.
    int type = kYeniSatir;
    if (pos > 0 && !grid_->isNewRowPosition(pos) && grid_->rowTypeAt(pos) != GridCodes::RowNewRecord)
        type = grid_->rowTypeAt(pos) == GridCodes::RowRecord ? kVeriSatiri : 1;
    const auto &w = MdlQuxorGenel::MinMaxDate();
    const GridKurallari k = MdlSMDefter::gridKontrol(type, currentRow(), w.officialDate, w.maxDate);
    gx_->setAllowDelete(k.silinebilir);
    gx_->setAllowAddnew(k.eklenebilir);
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        if (!c->visible())
            continue;
        gx_->setColSelectable(c->key(), k.secilebilir(c->key()));
    }
    // On a row that may not be edited the cursor must not stay in a closed cell, so it goes to the
    // first column.
    if (!k.duzenlenebilir && grid_->col() != 1)
        gx_->colMoveFirst();
    if (QAction *a = action(QStringLiteral("Kayıt_Sil")))
        a->setEnabled(k.silinebilir);
    inRules_ = false;
}

// Recalculates the amounts that depend on the edited column. The cells it writes are not among the
// keys that start a calculation, so its own results cannot set off another round.
void FrmSmdDefter::afterCellEdit(const QString &key)
{
    const double g = mdlMainLibrary::gf_dbl_toDouble(cell(tutarSutunu(defter_)));
    if (defter_ == Gelir) {
        if (key == QLatin1String("Evrak Tipi"))
            gs_xxx_gridKontrol();
        if (key != QStringLiteral("Brüt Tutar") && key != QLatin1String("Kdv Oran1") && key != QLatin1String("Stopaj Oran") &&
            key != QLatin1String("Tevkifat"))
            return;
        // Stays 0 when no withholding applies. If the share cannot be read, the method stops with
        // a message, and the amounts in the row stay as they were instead of being worked out with
        // a wrong share.
        double pay = 0;
        if (tevkifatUygulanir(cell(QStringLiteral("Evrak Tipi")), cell(QStringLiteral("Tevkifat")))) {
            QString error;
            if (!SmdDefter::tevkifatPayi(mdlMainLibrary::gf_lng_toLong(cell(QStringLiteral("Tevkifat"))), &pay, &error)) {
                say(error, qx::IconCritical);
                return;
            }
        }
        const auto t = gelirHesapla(g, mdlMainLibrary::gf_dbl_toDouble(cell(QStringLiteral("Kdv Oran1"))),
                                    mdlMainLibrary::gf_dbl_toDouble(cell(QStringLiteral("Stopaj Oran"))), pay);
        if (t) {
            setCell(QStringLiteral("Kdv Tutar1"), t->kdv);
            setCell(QStringLiteral("Stopaj Tutar"), t->stopaj);
        }
        return;
    }
    // A new expense amount passes through both blocks, VAT and Stopaj. A new rate touches only the
    // first, a new Stopaj code only the second.
    if (key == QLatin1String("Giderler") || key == QLatin1String("Kdv Oran1"))
        setCell(QStringLiteral("Kdv Tutar1"), giderKdv(g, mdlMainLibrary::gf_dbl_toDouble(cell(QStringLiteral("Kdv Oran1")))));
    if (key == QLatin1String("Giderler") || key == QLatin1String("Stopaj")) {
        StpHesapla();
        gs_xxx_gridKontrol();
    }
}

void FrmSmdDefter::StpHesapla()
{
    const qint32 s = mdlMainLibrary::gf_lng_toLong(cell(QStringLiteral("Stopaj")));
    // Empty in two cases: no code chosen, or a code without rates. stopajHesapla() also gets the
    // code itself, so it can tell them apart. A failed query is neither, and leaves before
    // anything is written.
    std::optional<StopajOranlari> oranlar;
    if (s != 0) {
        bool found = false;
        StopajOranlari o;
        QString error;
        if (!SmdDefter::stopajOranlari(s, &found, &o, &error)) {
            say(error, qx::IconCritical);
            return;
        }
        if (found)
            oranlar = o;
    }
    const auto t = stopajHesapla(mdlMainLibrary::gf_dbl_toDouble(cell(QStringLiteral("Giderler"))), s, oranlar);
    // No result means both cells keep their values; they are written together or not at all.
    if (!t)
        return;
    setCell(QStringLiteral("Stopaj (Gelir Vergisi)"), t->gelirVergisi);
    setCell(QStringLiteral("Stopaj (Damga Vergisi)"), t->damgaVergisi);
}

void FrmSmdDefter::gs_xxx_buttonClick(const QString &key)
{
    // Takes the amount in the cell as VAT included and replaces it with the net amount. All parts
    // are worked out before the first cell is written, since the amount is both input and output.
    // A second press would take the net amount as VAT included again.
    if (key == QLatin1String("Kdv Tutar1")) {
        const QString amount = tutarSutunu(defter_);
        const KdvDahil k = kdvDahilAyir(defter_, mdlMainLibrary::gf_dbl_toDouble(cell(amount)),
                                        mdlMainLibrary::gf_dbl_toDouble(cell(QStringLiteral("Kdv Oran1"))),
                                        mdlMainLibrary::gf_dbl_toDouble(cell(QStringLiteral("Stopaj Oran"))));
        if (defter_ == Gelir)
            setCell(QStringLiteral("Stopaj Tutar"), k.stopaj);
        setCell(amount, k.net);
        setCell(QStringLiteral("Kdv Tutar1"), k.kdv);
    } else if (key == QLatin1String("Evrak No") && defter_ == Gelir) {
        setCell(QStringLiteral("Evrak No"), evrakNoArtir(cell(QStringLiteral("Evrak No"))));
    }
}

// Decides whether the row may be saved; false cancels the update. It reads the row through
// currentRow(), so a default date satisfies the date test.
bool FrmSmdDefter::kaydetmeKontrol()
{
    const Satir row = currentRow();
    if (qx::isEmptyOrNull(row.value(QStringLiteral("Tarih"))) || row.value(QStringLiteral("Tarih")).toString().isEmpty())
        return false;
    const auto amount = [&](const char *k) { return mdlMainLibrary::gf_dbl_toDouble(row.value(QString::fromUtf8(k))); };
    // Income is refused only when all three amounts are 0, so a row with nothing but VAT passes.
    // Expense goes by the sum of amount and VAT.
    if (defter_ == Gelir ? amount("Brüt Tutar") == 0 && amount("Kdv Tutar1") == 0 && amount("Stopaj Tutar") == 0
                         : amount("Giderler") + amount("Kdv Tutar1") == 0)
        return false;  // refused silently: the user completes an amount
    CiftKayitSecimi s;
    // Pointers to the five choices in the order of ciftKayitAnahtarlari(), so that one loop can
    // fill the struct from the menu.
    bool *fields[] = {&s.tarih, &s.evrakNo, &s.aciklama, &s.tutar, &s.kdv};
    for (int i = 0; i < 5; ++i) {
        QAction *a = action(ciftKayitAnahtarlari().at(i));
        *fields[i] = a && a->isChecked();
    }
    qint64 n = 0;
    QString error;
    // A check that could not run refuses the save, whereas a match found only asks; the user may
    // keep a repeated record on purpose.
    if (!SmdDefter::DblRec_Check(mdlQuxorDB::puCn_ado(1), defter_, s, row, &n, &error)) {
        say(error, qx::IconCritical);
        return false;
    }
    if (n > 0) {
        qx::MessageRequest r;
        r.text = QStringLiteral("İlgili Kayıta Rastlandı. Devam Etmek İstiyor musunuz?");
        r.title = windowTitle();
        r.buttons = qx::MsgYesNo;
        r.icon = qx::IconCritical;
        r.source = objectName();
        if (qx::showMessage(r) != qx::ResYes)
            return false;
    }
    return true;
}

// Lets exactly one row be deleted, though the grid allows a wider selection: none or several are
// cancelled without a message.
void FrmSmdDefter::silmeKontrol(bool *cancel)
{
    const QList<int> sel = grid_->selectedPositions();
    if (sel.size() != 1) {
        *cancel = true;
        return;
    }
    // The new row is not stored yet, so there is nothing to confirm, and cancel keeps the value it
    // came with.
    if (grid_->isNewRowPosition(grid_->row()))
        return;
    qx::MessageRequest r;
    r.text = QStringLiteral("Seçili Kayıt Silinecek Emin misiniz?");
    r.title = windowTitle();
    r.buttons = qx::MsgYesNo;
    r.icon = qx::IconExclamation;
    r.source = objectName();
    if (qx::showMessage(r) != qx::ResYes)
        *cancel = true;
}

void FrmSmdDefter::menuClick(const QString &key)
{
    if (key == QStringLiteral("Kayıt_Sil")) {
        (void)gx_->Delete();  // refused deletes stay quiet or were answered No
        // Another row may now be under the cursor, or none, so the rules are applied afresh.
        gs_xxx_gridKontrol();
    } else if (key.startsWith(QLatin1String("Ay")) && key.size() <= 4 && key.mid(2).toInt() >= 0 && key != QLatin1String("Aylar")) {
        // "Ay12" gives 12 and "Ay0" gives 0, the whole year.
        AySecim(key.mid(2).toInt());
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    } else if (key == QStringLiteral("Alanlar ve Özellikler")) {
        MdlWQForm::gAracAl(key, gx_);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes only if the switch to the other module went through; otherwise the
        // user stays in the book.
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    }
}

void FrmSmdDefter::settleEdits() { settleRows({grid_}); }

// Stores the grid layout and the five duplicate-check choices. A failure to store the choices is
// only reported and does not hold up the closing.
void FrmSmdDefter::saveOptions()
{
    if (gx_)
        gx_->lytSave();
    CiftKayitSecimi s;
    bool *fields[] = {&s.tarih, &s.evrakNo, &s.aciklama, &s.tutar, &s.kdv};
    for (int i = 0; i < 5; ++i) {
        QAction *a = action(ciftKayitAnahtarlari().at(i));
        *fields[i] = a && a->isChecked();
    }
    if (!SmdDefter::DblRec_RegSave(s))
        say(QStringLiteral("Tekrarlanan kayıt kontrolü seçimleri kaydedilemedi."), qx::IconExclamation);
}

void FrmSmdDefter::FormHide()
{
    // A pending row is written as leaving it would; one the rules refuse is dropped.
    settleEdits();
    FormClosed(0);
}

// Takes the same way out as FormHide(), so a pending row is settled here too before the form
// closes.
void FrmSmdDefter::reject() { FormHide(); }

#include "moc_FrmSmdDefter.cpp"
