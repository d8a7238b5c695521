/*
 * Shows the parties of GNL_Aciklama in one dialog whose shape depends on ackType_: 0 is a list for
 * upkeep, 1 a list from which a title is chosen, 2 a card for one record. Type, search text,
 * defaults and connection must be set before the first exec() or show, because load() builds the
 * grid once. The menu, shortcuts, keys and double clicks all end in menuClick() or kmtClick(). The
 * card only edits values in memory; saving goes through MdlAcklm::AcklmIslem, after which the list
 * is read again. bind() registers with MdlAcklm the handlers that open the card and the list.
 */
#include "qxrforms/FrmQxrAcklm.h"

#include "qxrforms/core/MdlAcklm.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/ServiceDb.h"
#include "ui/services/MdlQuxorGenel_GridColumns.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/grid/GridCardFitter.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/menus/cPopupMenu.h"

#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtWidgets/QPushButton>
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>

namespace {

// In pixels, at 15 twips to the pixel, the ratio used for the sizes below too.
constexpr int akGap = 3;  // 45 twips

// Menu keys, compared as whole text in menuClick() and looked up in the chrome's menu. The last
// two double as captions and are handed on to gAracAl() unchanged.
const QString akNew = QStringLiteral("Açıklama_Kaydı_(Yeni)");
const QString akChange = QStringLiteral("Açıklama_Kaydı_(Güncelle)");
const QString akDelete = QStringLiteral("Açıklama_Kaydı_(Sil)");
const QString akCalc = QStringLiteral("Hesap Makinası");
const QString akFields = QStringLiteral("Alanlar ve Özellikler");

// One menu entry as comma-separated fields, so caption, key and shortcut must not contain a comma.
// The closing comma is needed because akMenuText() joins the entries with nothing between them.
// With caption "A", key "B" and no shortcut the result is "A,B,,0,0,0,-1,-1,0,0,".
QString akItem(const QString &caption, const QString &key, const QString &shortcut)
{
    return QStringLiteral("%1,%2,%3,0,0,0,-1,-1,0,0,").arg(caption, key, shortcut);
}

QString akMenuText()
{
    return akItem(QStringLiteral("Açıklama Kaydı (Yeni)"), akNew, QStringLiteral("Ctrl+Y")) +
           akItem(QStringLiteral("Açıklama Kaydı (Güncelle)"), akChange, QStringLiteral("Ctrl+G")) +
           akItem(QStringLiteral("Açıklama Kaydı (Sil)"), akDelete, QStringLiteral("Shift+Ctrl+F2")) +
           akItem(akCalc, akCalc, QStringLiteral("Ctrl+F9")) + akItem(akFields, akFields, QString());
}

// The list's columns in their order: key (= caption), tag, shown at first.
struct AkCol {
    // UTF-8 text that also becomes the data field, so it has to match the column name in
    // GNL_Aciklama.
    const char *key;
    const char *tag;
    bool visible;
    int maxLen;
    // buildList() multiplies this by 15 for the grid, so 320 becomes 4800 twips.
    int widthPx;
};
const AkCol akListCols[] = {
    {"Ref", "", false, 0, 50},
    {"Ünvanı", "10005", true, 0, 320},
    {"Telefon", "11005", false, 0, 100},
    {"Faks", "11005", false, 0, 100},
    {"E-Posta", "11005", false, 0, 140},
    {"Vergi Dairesi", "11005", false, 0, 120},
    {"Vergi Sicil No", "1000503", true, 10, 110},
    {"TC Kimlik No", "1000503", true, 11, 110},
    {"Adres", "11005", false, 0, 220},
    {"Adres No", "11005", false, 0, 90},
    {"BA BS", "11005", false, 0, 90},
    {"Ülkesi", "11005", false, 0, 120},
    {"Mutabakat", "11005", false, 0, 90},
};

// The card's columns in the order of the defaults text.
const char *const akCardCols[] = {"Ünvanı",       "Telefon", "Faks",     "E-Posta", "Vergi Dairesi", "Vergi Sicil No",
                                  "TC Kimlik No", "Adres",   "Adres No", "Ülkesi",  "BA BS",         "Mutabakat"};

}  // namespace

// Only the frame, an empty grid and the buttons are made here. Columns and data wait for load(),
// since the type and the connection arrive through setters after construction.
FrmQxrAcklm::FrmQxrAcklm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmQxrAcklm"));
    setModal(true);
    resize(640, 460);
    chrome_ = new CtlForm(this);
    chrome_->ReadProperties({{QStringLiteral("MenuText"), akMenuText()}, {QStringLiteral("ButtonMin"), false}});
    content_ = new QWidget(this);
    grid_ = new GridControl(content_);
    kmtOk_ = new QPushButton(QStringLiteral("TAMAM (Ctrl+K)"), content_);
    kmtOk_->setObjectName(QStringLiteral("Kmt_1"));
    // Push buttons in a QDialog are auto-default; left that way, Enter in the grid could press one
    // of them.
    kmtOk_->setAutoDefault(false);
    kmtCancel_ = new QPushButton(QStringLiteral("Vazgeç"), content_);
    kmtCancel_->setObjectName(QStringLiteral("Kmt_0"));
    kmtCancel_->setAutoDefault(false);
    gx_ = new clsGridEX(this);
    connect(kmtOk_, &QPushButton::clicked, this, [this] { kmtClick(1); });
    connect(kmtCancel_, &QPushButton::clicked, this, [this] { kmtClick(0); });
    connect(chrome_, &CtlForm::CloseClick, this, &FrmQxrAcklm::reject);
    connect(chrome_, &CtlForm::MenuClick, this, [this](const QString &key, int) { menuClick(key); });
    connect(chrome_, &CtlForm::Resize, this, &FrmQxrAcklm::layoutContent);
    // The menu's shortcuts hold in the whole window, Ctrl+K too.
    const struct { QString key; const char *shortcut; } keys[] = {
        {akNew, "Ctrl+Y"}, {akChange, "Ctrl+G"}, {akDelete, "Shift+Ctrl+F2"}, {akCalc, "Ctrl+F9"}, {QStringLiteral("Kmt1"), "Ctrl+K"}};
    // Each trigger asks for the menu's state at that moment, so a shortcut does nothing while its
    // entry is hidden or disabled. Ctrl+K has no menu entry and follows the OK button instead.
    for (const auto &k : keys) {
        auto *a = new QAction(this);
        a->setShortcut(QKeySequence(QString::fromLatin1(k.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        // A copy for the lambda: the keys array ends with the constructor, but the action lives as
        // long as the dialog.
        const QString key = k.key;
        connect(a, &QAction::triggered, this, [this, key] {
            if (key == QLatin1String("Kmt1")) {
                if (kmtOk_->isEnabled() && kmtOk_->isVisible())
                    kmtClick(1);
            } else if (menuVisible(key) && menuEnabled(key)) {
                menuClick(key);
            }
        });
        actions_.insert(key, a);
    }
}

FrmQxrAcklm::~FrmQxrAcklm()
{
    (void)gx_->rebindBefore();  // the window goes: a refused row was named by the grid
    // The grid is a child widget and is destroyed after this body and the members, so it must let
    // go of its record set before the connection goes. Only the list runs in data mode 1; the card
    // uses 99.
    if (grid_->dataMode() == 1)
        grid_->setRecordSet(nullptr);
    // link_ was built on cn_ and therefore goes first.
    link_.reset();
    cn_.reset();
}

// Loads before the modal loop so that size and caption are settled when the window appears. The
// result starts as Rejected, so a loop that ends without done() counts as a cancel.
int FrmQxrAcklm::exec()
{
    load();
    setResult(QDialog::Rejected);
    modal_.run(this);
    return result();
}

// QDialog::done() stores the result and hides the window before the loop is ended; exec() reads
// that result right afterwards.
void FrmQxrAcklm::done(int r)
{
    QDialog::done(r);
    modal_.end();
}

void FrmQxrAcklm::showEvent(QShowEvent *e)
{
    // Covers a plain show(); after exec() this call returns at once.
    load();
    QDialog::showEvent(e);
    if (ackType_ == 2)
        grid_->setFocus();
}

void FrmQxrAcklm::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutContent();
}

void FrmQxrAcklm::load()
{
    if (loaded_)
        return;
    // Set before the building starts, so that a nested call cannot add the columns twice.
    loaded_ = true;
    QX_TRACE("FrmQxrAcklm", "Form_Load");
    companion_ = new clsQuxorForm(this);
    if (ackType_ == 2) {
        companion_->init(chrome_, QStringLiteral("Muhasebe") + QStringLiteral("Servis\\Açıklama\\Yeni-Güncelle"));
        chrome_->InitMenu();
        buildCard();
    } else {
        companion_->init(chrome_, mdldftrbynconst::gf_str_moduleName() + QStringLiteral("\\Servis\\Açıklama\\Liste"));
        chrome_->InitMenu();
        buildList();
        resize(700, 480);
    }
    // The build functions set the caption, so the title can be taken over only after them.
    setWindowTitle(chrome_->caption());
    layoutContent();
    chrome_->refresh();
}

// Text of the current row in the given column; a null value gives an empty string.
QString FrmQxrAcklm::cell(const QString &key) const
{
    const QVariant v = gx_->valueC(key);
    return v.isNull() ? QString() : v.toString();
}

// --- the lists ------------------------------------------------------------------------

void FrmQxrAcklm::buildList()
{
    // The columns must exist before gx_ takes over the grid and the saved layout is loaded, and
    // link_ must exist before readList() uses it.
    grid_->setObjectName(QStringLiteral("TBLGrid"));
    for (const AkCol &c : akListCols) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(c.key));
        col->setCaption(col->key());
        col->setDataField(col->key());
        col->setTag(QString::fromUtf8(c.tag));
        col->setVisible(c.visible);
        col->setMaxLength(c.maxLen);
        col->setWidth(c.widthPx * 15);
        col->setEditType(GridCodes::EditNone);
    }
    MdlQuxorGenel::GridColFormat({grid_});
    grid_->setDataMode(1);
    grid_->setAllowEdit(false);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(true);
    grid_->setMultiSelect(true);
    grid_->setFrozenColumns(2);
    grid_->setRecordNavigatorString(QStringLiteral("AÇIKLAMA:|-"));
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_);
    gx_->setAutoSort(true);
    gx_->setLayoutVersion(2100002);
    // The chrome's own defaults: sizable, with the maximise button and the status bar.
    gx_->lytLoad(mdldftrbynconst::gf_str_moduleName() + QStringLiteral("\\aciklama"));
    // A connection given through setCN() is kept, so the list then works on the caller's
    // connection.
    if (!cn_)
        cn_ = mdlQuxorDB::puCn_ado(4);
    link_ = std::make_unique<DbGridConnection>(cn_);
    valueLists();
    readList();
    chrome_->setCaption(ackType_ == 0 ? QStringLiteral("Açıklama Kayıt İşlemleri") : QStringLiteral("Açıklama Listesi"));
    gx_->setIsSearchKey(true);
    gx_->setSearchColumn(QStringLiteral("Ünvanı"));
    // Hiding the buttons also switches off Ctrl+K, which tests isVisible(), and lets
    // layoutContent() give their space to the grid.
    if (ackType_ == 0) {
        kmtOk_->hide();
        kmtCancel_->hide();
    }
    // The key comes as a pointer, and setting it to 0 swallows it. Enter (13) chooses in type 1
    // and opens the record in type 0; Delete (46) removes the selection. Both are swallowed even
    // when the action is disabled. With Shift or another modifier the key is left alone.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*shift != 0)
            return;
        if (*key == 13) {
            *key = 0;
            if (ackType_ == 1) {
                if (kmtOk_->isEnabled() && kmtOk_->isVisible())
                    kmtClick(1);
            } else if (menuEnabled(akChange)) {
                menuClick(akChange);
            }
        } else if (*key == 46) {
            *key = 0;
            if (menuEnabled(akDelete))
                menuClick(akDelete);
        }
    });
    // Same choice as for Enter above.
    connect(gx_, &clsGridEX::dblClickCell, this, [this] {
        if (ackType_ == 1) {
            if (kmtOk_->isEnabled() && kmtOk_->isVisible())
                kmtClick(1);
        } else if (menuEnabled(akChange)) {
            menuClick(akChange);
        }
    });
    // The position passed in is ignored; the cursor's own position is mapped into the dialog for
    // the menu.
    connect(gx_, &clsGridEX::popupMenuShow, this, [this](int, int, int) {
        chrome_->showMenu(mapFromGlobal(QCursor::pos()).x(), mapFromGlobal(QCursor::pos()).y());
    });
    // Sorting and searching need the rows, so this follows readList().
    if (ackType_ == 1)
        listInit();
    renewMenu();
}

// Gives three number columns the names that belong to their codes. Both the list and the card call
// it; without the common connection the columns simply get no list.
void FrmQxrAcklm::valueLists()
{
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    if (!common)
        return;
    // The lists start with one null entry, so a size above 1 means that at least one row was read.
    // An empty table or a failed query leaves the column as it is.
    auto fill = [this](const QString &key, const QVector<QVariantList> &lists) {
        if (lists[0].size() > 1)
            gx_->colValueListSet(true, key, lists);
    };
    // Returns two parallel lists, codes in the first and texts in the second; the entries at one
    // index belong together.
    auto read = [&common](const QString &sql, bool countryText) {
        QVector<QVariantList> lists(2);
        lists[0] << QVariant();
        lists[1] << QVariant();
        const ServiceDb::Rows rows = ServiceDb::query(common, sql);
        if (!rows.ok)
            return lists;
        for (const QVariantList &r : rows.rows) {
            lists[0] << r.value(0);
            // Country codes are padded to three digits: code 52 with the name "X" gives "052 - X".
            // The name is filled in last, so a percent sign in it is not taken for a placeholder.
            lists[1] << (countryText ? QStringLiteral("%1 - %2").arg(r.value(0).toInt(), 3, 10, QLatin1Char('0')).arg(r.value(1).toString())
                                     : r.value(1).toString());
        }
        return lists;
    };
    // The common tables may be missing in an older common file: the column
    // then shows the stored number.
    if (common->tableExists(QStringLiteral("MUH_XX_FormBABS")))
        fill(QStringLiteral("BA BS"), read(QStringLiteral("SELECT [RowId], [Adı] FROM [MUH_XX_FormBABS]"), false));
    if (common->tableExists(QStringLiteral("BYN_UlkeKodlari")))
        fill(QStringLiteral("Ülkesi"), read(QStringLiteral("SELECT [Kodu], [Adı] FROM [BYN_UlkeKodlari]"), true));
    if (common->tableExists(QStringLiteral("MUH_Byn_BABS_Mutabakat")))
        fill(QStringLiteral("Mutabakat"), read(QStringLiteral("SELECT [RowId], [Adı] FROM [MUH_Byn_BABS_Mutabakat]"), false));
}

void FrmQxrAcklm::readList()
{
    (void)gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM GNL_Aciklama"), true);  // the grid named its failure; the list stays as it was
}

// Prepares the chooser: chooserSearch() picks the column and the text to look for. The text
// replaces tbFind_, which ackKayit() later offers as the title of a new record.
void FrmQxrAcklm::listInit()
{
    const auto [column, text] = MdlAcklm::chooserSearch(tbFind_);
    tbFind_ = text;
    GridColumn *c = grid_->columns().item(column);
    // Sorted before the search, so that the row found is not moved afterwards.
    grid_->setSortKeys({{c->index(), 1}});
    grid_->resort();
    if (!tbFind_.isEmpty())
        gx_->findQuick_bln(column, 1, tbFind_);
    selectCurrent();
}

// The search moves the current row but deleteSelected() goes by the selection, so the two are
// brought together here. A row of 0 or less means there is none.
void FrmQxrAcklm::selectCurrent()
{
    if (gx_->row() > 0)
        grid_->selectPositions({gx_->row()});
}

// Has to run after anything that may change the number of rows: change and delete are enabled only
// when the list has some. On the card the four list entries are hidden, which also turns off their
// shortcuts.
void FrmQxrAcklm::renewMenu()
{
    cPopupMenu *m = chrome_->menu();
    if (!m)
        return;
    const bool list = ackType_ != 2;
    const bool rows = list && gx_->rowCount() > 0;
    m->setVisible(akNew, list);
    m->setVisible(akChange, list);
    m->setVisible(akDelete, list);
    m->setVisible(akFields, list);
    m->setEnabled(akChange, rows);
    m->setEnabled(akDelete, rows);
}

bool FrmQxrAcklm::menuVisible(const QString &key) const
{
    const cPopupMenu *m = chrome_->menu();
    // An index of 0 or less means the menu has no such key; it then counts as hidden.
    return m && m->IndexForKey(key) > 0 && m->Visible(key);
}

bool FrmQxrAcklm::menuEnabled(const QString &key) const
{
    const cPopupMenu *m = chrome_->menu();
    // menuVisible() is false without a menu, so m is not used when it is null.
    return menuVisible(key) && m->enabled(key);
}

void FrmQxrAcklm::menuClick(const QString &key)
{
    if (key == akNew)
        ackKayit(true);
    else if (key == akChange)
        ackKayit(false);
    else if (key == akDelete)
        deleteSelected();
    else if (key == akCalc || key == akFields)
        MdlWQForm::gAracAl(key, gx_);
}

// Opens a record for editing and, if it was saved, reads the list again and returns to it. A new
// record is passed with Ref 0, an existing one with its Ref and the values of the current row.
void FrmQxrAcklm::ackKayit(bool isNew)
{
    QX_TRACE("FrmQxrAcklm", "MNU_AckKayit");
    if (ackType_ == 2 || (!isNew && gx_->rowCount() == 0))
        return;
    bool saved = false;
    QString title;
    if (isNew) {
        // What the user searched for without success becomes the first title of the new record.
        title = tbFind_;
        saved = MdlAcklm::AcklmIslem(0, true, title, QString(), QString(), QString(), QString(), 0, 2, QString(), QString(),
                                     QString(), 0, QString(), ServiceDb::DbRef(cn_));
    } else {
        title = cell(QStringLiteral("Ünvanı"));
        saved = MdlAcklm::AcklmIslem(gx_->valueC(QStringLiteral("Ref")).toInt(), true, title,
                                     cell(QStringLiteral("Vergi Dairesi")), cell(QStringLiteral("Vergi Sicil No")),
                                     cell(QStringLiteral("TC Kimlik No")), cell(QStringLiteral("Adres")),
                                     gx_->valueC(QStringLiteral("Ülkesi")).toInt(), gx_->valueC(QStringLiteral("BA BS")).toInt(),
                                     cell(QStringLiteral("Telefon")), cell(QStringLiteral("Faks")),
                                     cell(QStringLiteral("E-Posta")), gx_->valueC(QStringLiteral("Mutabakat")).toInt(),
                                     cell(QStringLiteral("Adres No")), ServiceDb::DbRef(cn_));
    }
    // Nothing was stored, so the list and its current row stay untouched.
    if (!saved)
        return;
    readList();
    // Reading the list again loses the place; title, as it stands after the call, is used to find
    // the row.
    gx_->findQuick_bln(QStringLiteral("Ünvanı"), 0, title);
    selectCurrent();
    renewMenu();
}

void FrmQxrAcklm::deleteSelected()
{
    if (ackType_ == 2 || gx_->rowCount() == 0)
        return;
    QList<int> rows = grid_->selectedPositions();
    // With no selection the current row is taken.
    if (rows.isEmpty() && gx_->row() > 0)
        rows << gx_->row();
    if (rows.isEmpty())
        return;
    // Any answer other than 6 leaves the records alone.
    if (MdlWQForm::MsgBoxEX(QStringLiteral("Seçili tüm kayıt(lar) silinecek emin misiniz?"), QString(), QString(),
                            chrome_->caption(), 4, 32, 7) != 6)
        return;
    // All selected parties go in one transaction, by their keys.
    QVariantList refs;
    // Positions hold only for the grid's present order, so they are turned into keys before
    // anything is deleted.
    for (int pos : rows)
        refs << gx_->valueRC(pos, QStringLiteral("Ref")).toInt();
    QString error;
    {
        // The block ends the transaction object before readList() uses the same connection.
        ServiceDb::Transaction tx(cn_);
        bool ok = tx.isActive();
        for (const QVariant &ref : refs) {
            if (!ok)
                break;
            // The first failure stops the run: with three keys and an error on the second, the
            // third is not tried and commit() is not reached.
            ok = ServiceDb::exec(cn_, QStringLiteral("DELETE FROM GNL_Aciklama WHERE Ref = ?"), {ref}, &error);
        }
        if (ok)
            ok = tx.commit();
        if (!ok)
            MdlWQForm::MsgBoxEX(QStringLiteral("Kayıtlar silinemedi; hiçbiri silinmedi.") +
                                    (error.isEmpty() ? QString() : QStringLiteral("\n") + error),
                                QString(), QString(), chrome_->caption(), 0, 16);
    }
    // Done after a failure too, so the list shows what the table really holds.
    readList();
    renewMenu();
}

// --- the card ---------------------------------------------------------------------------

void FrmQxrAcklm::buildCard()
{
    // Builds an unbound card filled from defaults_. Nothing is written to the database here; the
    // handler in bind() reads the values back from the grid after the dialog has closed.
    grid_->setObjectName(QStringLiteral("CRDGrid"));
    for (const char *k : akCardCols) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(k));
        col->setCaption(col->key());
        col->setDataField(col->key());
        col->setEditType(GridCodes::EditTextBox);
    }
    auto *vkn = grid_->columns().item(QStringLiteral("Vergi Sicil No"));
    vkn->setMaxLength(10);
    vkn->setTag(QStringLiteral("000000V"));
    auto *tckn = grid_->columns().item(QStringLiteral("TC Kimlik No"));
    tckn->setMaxLength(11);
    tckn->setTag(QStringLiteral("000000T"));
    auto *adresNo = grid_->columns().item(QStringLiteral("Adres No"));
    adresNo->setMaxLength(10);
    adresNo->setButtonStyle(1);
    // Only the caption changes; the key stays "BA BS" for cell() and for bind().
    grid_->columns().item(QStringLiteral("BA BS"))->setCaption(QStringLiteral("Bildirim"));
    MdlQuxorGenel::GridColFormat({grid_});
    grid_->setDataMode(99);
    grid_->setView(1);
    grid_->setCardWidth(400 * 15);
    grid_->setCardSpacing(5 * 15);
    new GridCardFitter(grid_);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_);
    gx_->setUbIsData(true);
    valueLists();
    // Records are separated by a middle dot and fields by a bar, in the order of akCardCols.
    // "Ada|123" fills Ünvanı and Telefon and leaves the other ten columns null; fields beyond the
    // twelfth are dropped.
    for (const QString &record : defaults_.split(QChar(0x00B7))) {
        const QStringList fields = record.split(QLatin1Char('|'));
        QVariantList values;
        for (int i = 0; i < grid_->columns().count(); ++i)
            values << (i < fields.size() ? QVariant(fields.at(i)) : QVariant());
        gx_->ubRowAdd(values);
    }
    (void)gx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // cell() reads the current row, so cardChange() below depends on this.
    grid_->setRow(1);
    chrome_->setCaption(QStringLiteral("Açıklama Kayıt İşlemleri"));
    // 7500 × 4830 twips, taller when the card's lines need it.
    const int lines = grid_->columns().count() + 2;
    // Everything outside the frame's content. With 14 lines of 24 pixels, 40 for the chrome and a
    // button of 25, the height is 336 + 40 + 25 + 12 = 413, above the minimum of 322.
    const int chromeHeight = height() - chrome_->FrameHeight();
    resize(7500 / 15, qMax(4830 / 15, lines * grid_->cardView()->lineHeight() + chromeHeight +
                                          kmtOk_->sizeHint().height() + 4 * akGap));
    connect(gx_, &clsGridEX::change, this, &FrmQxrAcklm::cardChange);
    connect(gx_, &clsGridEX::afterColUpdate, this, [this](int) { cardChange(); });
    // Enter in the last field works like OK, but only while the card's values are accepted.
    connect(gx_, &clsGridEX::enterInLastCol, this, [this](bool *) {
        if (kmtOk_->isEnabled() && kmtOk_->isVisible())
            kmtClick(1);
    });
    renewMenu();
    // Sets the OK button for the starting values; without a title it begins disabled.
    cardChange();
}

// Decides whether OK is enabled. The title must hold more than blanks, the check of the two
// numbers must return 0 or 4, and the address number must be empty or exactly 10 characters long:
// nine keep the button off.
void FrmQxrAcklm::cardChange()
{
    QString vkn = cell(QStringLiteral("Vergi Sicil No")), tckn = cell(QStringLiteral("TC Kimlik No"));
    const qint8 numbers = MdlQuxorGenel::Checked_VrgNo_TCKNo(vkn, tckn);
    const QString adresNo = cell(QStringLiteral("Adres No"));
    kmtOk_->setEnabled(!cell(QStringLiteral("Ünvanı")).trimmed().isEmpty() && (numbers == 0 || numbers == 4) &&
                       (adresNo.isEmpty() || adresNo.size() == 10));
}

// --- buttons and layout --------------------------------------------------------------------

void FrmQxrAcklm::kmtClick(int index)
{
    // Index 1 is OK, 0 is cancel. Taking over the edited cell below can raise grid events that
    // lead back here; such a nested click is dropped.
    if (clicking_)
        return;
    clicking_ = true;
    // A value being typed into the card counts.
    if (ackType_ == 2)
        (void)gx_->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    if (index == 1 && ackType_ == 2) {
        // The value just taken over may have changed the outcome, so the card is checked again
        // before it may close.
        cardChange();
        if (!kmtOk_->isEnabled()) {
            // Without this reset every later click would be ignored.
            clicking_ = false;
            return;
        }
    }
    isOK_ = index == 1;
    // The chosen title is kept for RetVal(), which the caller reads after the dialog has closed.
    if (isOK_ && ackType_ == 1)
        retVal_ = cell(QStringLiteral("Ünvanı"));
    clicking_ = false;
    done(isOK_ ? QDialog::Accepted : QDialog::Rejected);
}

// Escape and the frame's close button arrive here without kmtClick(), so isOK_ has to be cleared
// for the handlers in bind().
void FrmQxrAcklm::reject()
{
    isOK_ = false;
    done(QDialog::Rejected);
}

void FrmQxrAcklm::layoutContent()
{
    const int fw = chrome_->FrameWidth(), fh = chrome_->FrameHeight();
    content_->setGeometry(chrome_->FrameLeft(), chrome_->FrameTop(), fw, fh);
    // isHidden() reports only an explicit hide(). isVisible() would be false for both buttons
    // until the dialog is shown, and the first layout would leave no room for them.
    const bool buttons = !kmtOk_->isHidden();
    const int bh = buttons ? kmtOk_->sizeHint().height() : 0;
    const int bw = qMax(110, kmtOk_->sizeHint().width());
    // With a frame height of 400 and buttons of 25 the grid gets 400 - 6 - 28 = 366, and the
    // buttons run from 372 to 397, one gap above the edge. Without buttons it gets 394.
    const int gh = qMax(0, fh - 2 * akGap - (buttons ? bh + akGap : 0));
    grid_->setGeometry(akGap, akGap, qMax(0, fw - 2 * akGap), gh);
    if (buttons) {
        kmtCancel_->setGeometry(fw - akGap - bw, akGap + gh + akGap, bw, bh);
        // OK stands left of cancel, one gap apart: at a width of 600 and buttons of 110 it runs
        // from 374 to 484, and cancel starts at 487.
        kmtOk_->setGeometry(fw - 2 * (akGap + bw), akGap + gh + akGap, bw, bh);
    }
}

// --- the register's seams ------------------------------------------------------------------

void FrmQxrAcklm::bind()
{
    // The card handler fills p only after OK, so a cancelled card leaves the caller's party
    // unchanged. If the main form is not a widget, the cast gives null and the dialog has no
    // parent.
    MdlAcklm::setCardHandler([](MdlAcklm::Party &p) {
        FrmQxrAcklm w(qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj()));
        w.setAckType(2);
        w.setDefaults(MdlAcklm::cardDefaults(p));
        w.exec();
        if (!w.isOK())
            return false;
        // The grid can still be read here, since w lives until the handler returns. The record is
        // row 1.
        const clsGridEX *c = w.CRDClsGrid();
        auto text = [c](const char *key) {
            const QVariant v = c->valueRC(1, QString::fromUtf8(key));
            return v.isNull() ? QString() : v.toString();
        };
        p.title = text("Ünvanı");
        p.phone = text("Telefon");
        p.fax = text("Faks");
        p.email = text("E-Posta");
        p.taxOffice = text("Vergi Dairesi");
        p.taxNo = text("Vergi Sicil No");
        p.idNo = text("TC Kimlik No");
        p.address = text("Adres");
        // These three hold codes; an empty cell becomes 0.
        p.country = text("Ülkesi").toInt();
        p.babs = text("BA BS").toInt();
        p.mutabakat = text("Mutabakat").toInt();
        p.addressNo = text("Adres No");
        return true;
    });
    // Returns the chosen title, or an empty string on cancel. Type 0 shows no OK button, so it
    // also returns an empty string.
    MdlAcklm::setListHandler([](int listType, const QString &search, const ServiceDb::Connection &cn) {
        FrmQxrAcklm w(qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj()));
        w.setTBFind(search);
        w.setAckType(listType);
        w.setCN(cn);
        w.exec();
        return w.isOK() ? w.RetVal() : QString();
    });
}

#include "moc_FrmQxrAcklm.cpp"
