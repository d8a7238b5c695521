/*
 * Shows one of nine code or register lists in a single modal window, the type number deciding
 * columns, query, buttons and checks. The caller sets the type, connection and search values, then
 * exec() runs load() once, which builds the grid and binds the rows. Types 3, 6 and 9 are edited
 * in place, with row checks hooked to the grid's signals. The other types are pick lists: pick()
 * copies the chosen fields into members and marks the tag, and closeList() turns that tag into the
 * dialog result. The caller reads the members after exec() returns, while the window object still
 * exists.
 */
#include "qxrforms/FrmQxrFaaliyet.h"
#include "ui/forms/WindowKit.h"

#include "ui/services/MdlQuxorGenel_GridColumns.h"

#include "qxrforms/core/CodeListCopy.h"
#include "common/helpers/MessageSeam.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_CodeLists.h"
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/ModuleWindow.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/menus/cPopupMenu.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>

namespace {

// Twips of the designed layout in pixels.
constexpr int faGap = 3;     // 45 twips
constexpr int faBottom = 9;  // 135 twips

// One column of a list. The key is used both as the grid key and as the data field, so it must
// match a column name the type's query returns. Changing a key here also means changing the text()
// and valueC() calls that read it.
struct FaCol {
    const char *key;
    const char *caption;
    int widthPx;
    bool visible;
    const char *tag;
    int maxLen;
    bool check = false;  // a Boolean field, ticked in its cell
};

// The columns of each list, in their order.
QList<FaCol> faColumnsOf(int type)
{
    // The type numbers are shared by faGridName(), faSettingsSuffix() and the switch in load(). A
    // new type needs an entry here and a case in load(), or the window opens with no columns or no
    // rows.
    switch (type) {
    // Three lists with one shape: their queries rename the code column to Kodu and return no İli,
    // so that column stays hidden.
    case 1:
    case 4:
    case 7:
        return {{"Kodu", "Kodu", 90, true, "", 0}, {"Adı", "Adı", 380, true, "", 0}, {"İli", "İli", 120, false, "", 0}};
    case 2:
        return {{"Kodu", "Kodu", 80, true, "", 0}, {"Adı", "Adı", 260, true, "", 0}, {"İli", "İli", 130, true, "", 0}};
    case 3:
        return {{"RowId", "Qux Seri No", 160, true, "0000003", 0}};
    // BlTipi is hidden from the user but still has to be in the list, because pick() reads it from
    // the current row for the caller.
    case 5:
        return {{"SıraNo", "Sıra No", 60, true, "", 0},
                {"Kodu", "Kodu", 80, true, "", 0},
                {"Adı", "Adı", 420, true, "", 0},
                {"BlTipi", "BlTipi", 60, false, "", 0}};
    // partnerBeforeUpdate() looks up four of these columns by key, so the spelling, spaces and
    // slash included, must stay the same in both places.
    case 6:
        return {{"RowId", "RowId", 50, false, "", 0},
                {"Soyadı Ünvanı", "Soyadı Ünvanı", 160, true, "", 100},
                {"Adı / Ünvanın Devamı", "Adı / Ünvanın Devamı", 160, true, "", 100},
                {"TC Kimlik No", "TC Kimlik No", 100, true, "000000T", 11},
                {"Vergi Sicil No", "Vergi Sicil No", 100, true, "000000V", 10},
                {"Hisse Oranı", "Hisse Oranı", 70, true, "", 0},
                {"İkametgah Adresi", "İkametgah Adresi", 220, true, "", 255},
                {"İrtibat Telefon No", "İrtibat Telefon No", 110, true, "0000003", 10},
                {"Ortak", "Ortak", 50, true, "", 0, true},
                {"Genel Müdür", "Genel Müdür", 70, true, "", 0, true},
                {"Y Kurulu Üyesi", "Y.Kurulu Üyesi", 80, true, "", 0, true},
                {"Kanuni Temsilci", "Kanuni Temsilci", 85, true, "", 0, true},
                {"mukim", "Mukim (1 Yurt İçi, 2 Yurt Dışı)", 90, true, "", 1}};
    // Kodu and ssk_kod are both here because the caller chooses, through setMeslekRetClmn(), which
    // of the two is searched and given back.
    case 8:
        return {{"Kodu", "Kodu", 90, true, "", 0}, {"ssk_kod", "SSK Kodu", 90, true, "", 0}, {"Adı", "Adı", 360, true, "", 0}};
    case 9:
        return {{"fld_00_refæ", "Ref", 40, false, "", 0},
                {"kimlikTur", "Kimlik Türü", 110, true, "", 2},
                {"tckn", "TC Kimlik No", 100, true, "000000T", 11},
                {"digerKimlik", "Diğer Kimlik No", 110, true, "", 50},
                {"ulke", "Ülke", 110, true, "", 3},
                {"ilIlce", "İl / İlçe", 110, true, "", 10},
                {"verilenUlke", "Kimliği Veren Ülke", 110, true, "", 3},
                {"uyruk", "Uyruk", 100, true, "", 3},
                {"ikinciUyruk", "İkinci Uyruk", 100, true, "", 3},
                {"ortaklikTur", "Ortaklık Türü", 110, true, "", 2},
                {"faydalaniciTur", "Faydalanıcı Türü", 110, true, "", 2},
                {"unvan", "Unvan", 160, true, "", 255}};
    default:
        return {};
    }
}

// The same grid widget gets a different object name by type. Types 1 to 4 and 7 share the default
// name, as does an unknown type.
QString faGridName(int type)
{
    switch (type) {
    case 5: return QStringLiteral("GridEX2");
    case 6: return QStringLiteral("GridEX3");
    case 8: return QStringLiteral("gridMeslek");
    case 9: return QStringLiteral("GridFaydalanici");
    default: return QStringLiteral("GridEX1");
    }
}

// The part of the settings path that is joined to the module name and handed to the companion in
// load(). An unknown type adds nothing, leaving the bare module name.
QString faSettingsSuffix(int type)
{
    switch (type) {
    case 1: return QStringLiteral("\\Servis\\Mükellef\\Faaliyet");
    case 2: return QStringLiteral("\\Servis\\Mükellef\\Daire Kodu");
    case 3: return QStringLiteral("\\Servis\\Mükellef\\Qux Seri No");
    case 4: return QStringLiteral("\\Servis\\Mükellef\\Teşvik İl Kodu");
    case 5: return QStringLiteral("\\Raporlar\\Bilanço\\Dipnot");
    case 6: return QStringLiteral("\\Servis\\Mükellef\\Ortaklar");
    case 7: return QStringLiteral("\\Servis\\Mükellef\\TicaretSicilMudurluk");
    case 8: return QStringLiteral("\\Servis\\meslek");
    case 9: return QStringLiteral("\\Servis\\faydalanici");
    default: return QString();
    }
}

// The one test that splits the window in two: false means editable rows without buttons, true
// means a read-only list with Tamam and Vazgeç. A number outside 1 to 9 counts as a pick list,
// though without columns or rows.
bool faIsPickList(int type) { return type != 3 && type != 6 && type != 9; }

// The second field, ortakCopy, is the key by which loadEditable() enables the entry and
// menuClick() recognises it; the three must agree.
QString faMenuText()
{
    return QStringLiteral("Önceki Yıldan Kopyala,ortakCopy,,0,0,0,-1,0,0,0,");
}

}  // namespace

// Builds only what is the same for all types. The type is not known until the caller has set it,
// so columns, caption, permissions and data wait for load().
FrmQxrFaaliyet::FrmQxrFaaliyet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmQxrFaaliyet"));
    setModal(true);
    resize(560, 440);
    chrome_ = new CtlForm(this);
    // The menu button starts switched off; loadEditable() turns it on for types 6 and 9, the two
    // that offer the copy.
    chrome_->ReadProperties({{QStringLiteral("MenuText"), faMenuText()},
                             {QStringLiteral("Sizable"), true},
                             {QStringLiteral("SBarVisible"), false},
                             {QStringLiteral("ButtonMenu"), false},
                             {QStringLiteral("ButtonMin"), false}});
    content_ = new QWidget(this);
    grid_ = new GridControl(content_);
    grid_->setDataMode(1);
    cmdTamam_ = new QPushButton(QStringLiteral("Tamam"), content_);
    cmdTamam_->setObjectName(QStringLiteral("CmdTamam"));
    // Buttons in a QDialog are auto-default, so Enter could click one of them. With this off on
    // both buttons, Enter is left to the key handler that load() connects for pick lists.
    cmdTamam_->setAutoDefault(false);
    cmdVazgec_ = new QPushButton(QStringLiteral("Vazgeç"), content_);
    cmdVazgec_->setObjectName(QStringLiteral("CmdVazgec"));
    cmdVazgec_->setAutoDefault(false);
    gx_ = new clsGridEX(this);
    connect(cmdTamam_, &QPushButton::clicked, this, &FrmQxrFaaliyet::pick);
    connect(cmdVazgec_, &QPushButton::clicked, this, &FrmQxrFaaliyet::closeList);
    connect(chrome_, &CtlForm::CloseClick, this, &FrmQxrFaaliyet::closeList);
    connect(chrome_, &CtlForm::MenuClick, this, [this](const QString &key, int) { menuClick(key); });
    connect(chrome_, &CtlForm::Resize, this, &FrmQxrFaaliyet::layoutContent);
}

FrmQxrFaaliyet::~FrmQxrFaaliyet()
{
    // Deleted while still open (its parent or the program went first): the
    // row being typed is settled as the close would settle it, a changed row
    // written through its checks, and what is not written is dropped with
    // the user told, never silently.
    if (!closed_ && editable_ && grid_) {
        (void)grid_->endCellEdit(true);  // a refused cell leaves the row changed: settled below
        // Becomes true in two cases: an unsaved new row, which is not written at all, and a
        // changed saved row whose commit is refused. A changed row that commits well leaves it
        // false and the user sees no message.
        bool dropped = false;
        if (grid_->dataChanged()) {
            if (gx_->allowAddnew() && gx_->isNewRow())
                dropped = true;  // the close drops an unsaved new row
            else
                dropped = !grid_->commitCurrentRow();
        }
        if (dropped)
            tellRowsDropped(this);
    }
    // What the row checks did not let through is not written on the way out;
    // the grid lets go of its rows before the connection they came over.
    grid_->cancelRowEdit();
    grid_->setRecordSet(nullptr);
    link_.reset();
}

// Accepts kodu or ssk_kod in any letter case and keeps the caller's spelling; anything else falls
// back to Kodu. So "ssk_kod" is kept, while "" or "Adı" gives "Kodu". The value is used as a grid
// column key by both standOn() and pick(), so it has to name a real column.
void FrmQxrFaaliyet::setMeslekRetClmn(const QString &column)
{
    const QString lower = column.toLower();
    meslekRetClmn_ = (lower == QLatin1String("kodu") || lower == QLatin1String("ssk_kod")) ? column : QStringLiteral("Kodu");
}

// load() runs before the modal loop, so the list is ready when the window appears. The result is
// reset to Rejected first, so a show that ends without done() reads as no choice.
int FrmQxrFaaliyet::exec()
{
    load();
    setResult(QDialog::Rejected);
    modal_.run(this);
    return result();
}

// The result is stored by the base class before the modal loop is released, so exec() returns the
// value given here.
void FrmQxrFaaliyet::done(int r)
{
    QDialog::done(r);
    modal_.end();
}

// Covers a window that is shown without exec(). After exec() the call returns at once, because
// load() runs a single time.
void FrmQxrFaaliyet::showEvent(QShowEvent *e)
{
    load();
    QDialog::showEvent(e);
}

void FrmQxrFaaliyet::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutContent();
}

// Needs formTip_ and editable_ to be set already. Runs before gx_->init(), so the wrapper receives
// a grid that has its name and columns.
void FrmQxrFaaliyet::buildColumns()
{
    grid_->setObjectName(faGridName(formTip_));
    for (const FaCol &c : faColumnsOf(formTip_)) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(c.key));
        col->setCaption(QString::fromUtf8(c.caption));
        col->setDataField(QString::fromUtf8(c.key));
        // The table holds pixels while the grid takes twips, 15 to the pixel: the 50 px of Ortak
        // become 750. fitToList() converts them back.
        col->setWidth(c.widthPx * 15);
        col->setVisible(c.visible);
        col->setTag(QString::fromUtf8(c.tag));
        col->setMaxLength(c.maxLen);
        col->setEditType(editable_ ? GridCodes::EditTextBox : GridCodes::EditNone);
        // A tick column replaces the text box edit type set just above, so this has to come after
        // it.
        if (c.check) {
            col->setColumnType(GridCodes::ColCheckBox);
            col->setEditType(editable_ ? GridCodes::EditCheckBox : GridCodes::EditNone);
        }
    }
    // Tax and identity numbers in the office's display formats.
    MdlQuxorGenel::GridColFormat({grid_});
}

// Sets the window up for its type, once. Type, connection, filter and search code must be set
// beforehand; a later change does not rebuild the columns or rows.
void FrmQxrFaaliyet::load()
{
    if (loaded_)
        return;
    // Set before any work, so that a show event arriving during the set-up cannot start it a
    // second time.
    loaded_ = true;
    QX_TRACE("FrmQxrFaaliyet", "Form_Load");
    editable_ = !faIsPickList(formTip_);
    companion_ = new clsQuxorForm(this);
    companion_->init(chrome_, mdldftrbynconst::gf_str_moduleName() + faSettingsSuffix(formTip_));
    chrome_->InitMenu();
    buildColumns();
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_);
    grid_->setAllowEdit(editable_);
    grid_->setAllowAddNew(editable_);
    grid_->setAllowDelete(editable_);
    connect(gx_, &clsGridEX::keyDownBefore, this, &FrmQxrFaaliyet::askDelete);
    // In a pick list a double click and key 13 without shift do the same as Tamam. The key is
    // zeroed before pick(), since pick() closes the window and the grid should not act on it
    // afterwards.
    if (faIsPickList(formTip_)) {
        connect(gx_, &clsGridEX::dblClickCell, this, &FrmQxrFaaliyet::pick);
        connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
            if (*key == 13 && *shift == 0) {
                *key = 0;
                pick();
            }
        });
    }
    // The editable types work on the caller's connection and fall back to connection 1 when none
    // was given. cn_ itself is filled, because the row check of type 3 and the copy from the
    // previous year use it too.
    if (!cn_ && (formTip_ == 3 || formTip_ == 6 || formTip_ == 9))
        cn_ = mdlQuxorDB::puCn_ado(1);
    // Pick lists read from connection 2 even if the caller passed a connection of its own.
    const qx::DbConnectionPtr listCn = faIsPickList(formTip_) ? mdlQuxorDB::puCn_ado(2) : cn_;
    link_ = std::make_unique<DbGridConnection>(listCn);

    switch (formTip_) {
    case 1: {
        QString sql = QStringLiteral("SELECT [RowId] AS [Kodu], [Adı] FROM [BYN_FaaliyetListesi] ");
        // The caller gives the bare condition without the word WHERE: "[RowId] > 5" becomes "WHERE
        // ( [RowId] > 5 ) ". An empty filter lists all rows.
        if (!faaliyetWhere_.isEmpty())
            sql += QStringLiteral("WHERE ( ") + faaliyetWhere_ + QStringLiteral(" ) ");
        loadPickList(QStringLiteral("Faaliyet Kod Listesi"), sql, false);
        break;
    }
    case 2:
        loadPickList(QStringLiteral("Vergi Daire Kod Listesi"), QStringLiteral("SELECT * FROM sql_vergiDairesiEXæ"), true);
        break;
    case 4:
        loadPickList(QStringLiteral("Teşvik Kapsamındaki İller"),
                     QStringLiteral("SELECT [Kod5746] AS [Kodu], [Adı] FROM [PRS_XXTesvikIller]"), false);
        break;
    case 7:
        loadPickList(QStringLiteral("Ticaret Sicil Müdürlüğü Listesi"),
                     QStringLiteral("SELECT [RowId] AS [Kodu], [Adı] FROM [BYN_TicSicilMudurlugu]"), false);
        break;
    // Does not go through loadPickList(), so the rows keep the SıraNo order of the query instead
    // of being sorted by name, and no search for a first code takes place.
    case 5:
        chrome_->setCaption(QStringLiteral("Dip Notlar"));
        // The group is a number, bound as a value.
        (void)gx_->rebindEX(link_.get(),
                      QStringLiteral("SELECT * FROM [MUH_XX_DipNot] WHERE ( [GB] = ? ) ORDER BY [SıraNo] "),
                      QVariantList{int(gbTip_)});  // the grid named its failure; the list stays as it was
        gx_->setIsSearchKey(true);
        gx_->setSearchColumn(QStringLiteral("Adı"));
        break;
    // Works like loadPickList(), except that the starting row is looked up in the column the
    // caller chose, which may be ssk_kod.
    case 8:
        chrome_->setCaption(QStringLiteral("Meslek Kodları"));
        gx_->searchAutoOrder(QStringLiteral("Kodu"), QStringLiteral("Adı"));
        gx_->fastQuit_ctlForm(true, false);
        if (!bindRows(QStringLiteral("SELECT * FROM [PRS_XXMeslekKodu]")))
            break;  // it said what failed; the list stays empty
        grid_->setSortKeys({});
        if (!ilkBulunacak_.isEmpty())
            standOn(meslekRetClmn_, ilkBulunacak_);
        else
            sortByName();
        break;
    case 3:
        loadEditable(QStringLiteral("Transfer (QUX Program Seri No)"), QStringLiteral("SELECT * FROM [Qux_Seri_No] "));
        // The signals are connected after the rows are bound, so the first row needs the direct
        // call to serialRowChange() below to get its edit type.
        connect(gx_, &clsGridEX::rowChange, this, [this](int) { serialRowChange(); });
        connect(gx_, &clsGridEX::beforeUpdate, this, &FrmQxrFaaliyet::serialBeforeUpdate);
        serialRowChange();
        break;
    case 6:
        loadEditable(QStringLiteral("Ortak Bilgileri"), QStringLiteral("SELECT * FROM [MUH_Ortaklar] "));
        connect(gx_, &clsGridEX::beforeUpdate, this, &FrmQxrFaaliyet::partnerBeforeUpdate);
        break;
    case 9:
        loadBeneficialOwners();
        break;
    default:
        break;
    }
    // The caption is set inside the branches above, so the window title can be taken from it only
    // now.
    setWindowTitle(chrome_->caption());
    // Sized once the chrome is set up, so that it draws its frame for that size.
    if (editable_)
        fitToList();
    else
        resize(600, 460);
    // Qt holds back the resize event of a window that is not shown yet, and load() can run before
    // the show, so the content is laid out here explicitly.
    layoutContent();
    grid_->setFocus();
}

// Binds a query to the grid and returns false after telling the user when that fails. The message
// names the list by the chrome's caption, so the caption must be set before this call.
bool FrmQxrFaaliyet::bindRows(const QString &sql, bool holdSort)
{
    if (gx_->rebindEX(link_.get(), sql, holdSort))
        return true;
    qx::showMessage(QStringLiteral("'%1' listesi okunamadı.").arg(chrome_->caption()), chrome_->caption(), qx::MsgOk,
                    qx::IconCritical);
    return false;
}

// Common path of types 1, 2, 4 and 7: caption, search set-up, rows, then the starting position.
// showProvince is true for type 2 alone, the one whose İli is shown and handed back.
void FrmQxrFaaliyet::loadPickList(const QString &caption, const QString &sql, bool showProvince)
{
    chrome_->setCaption(caption);
    gx_->setColVisible(QStringLiteral("İli"), showProvince);
    gx_->searchAutoOrder(QStringLiteral("Kodu"), QStringLiteral("Adı"));
    if (!bindRows(sql))
        return;  // it said what failed; the list stays empty
    grid_->setSortKeys({});
    if (!ilkBulunacak_.isEmpty())
        standOn(QStringLiteral("Kodu"), ilkBulunacak_);
    else
        sortByName();
}

// Used when the caller named no code to start from. The list must have an Adı column, as the item
// is used without a test. An empty list is sorted but no row is selected.
void FrmQxrFaaliyet::sortByName()
{
    grid_->sortByColumn(grid_->columns().item(QStringLiteral("Adı"))->index(), true);
    if (gx_->rowCount() > 0)
        gx_->setRow(1);
}

// Sorts by the column first and searches afterwards, because sorting changes the row numbers. Rows
// count from 1 and the first match wins. The comparison is on trimmed text, so "12 " finds "12"
// but not "012". Without a match the list stays sorted and this method selects no row.
void FrmQxrFaaliyet::standOn(const QString &column, const QString &value)
{
    GridColumn *c = grid_->columns().item(column);
    if (!c)
        return;
    grid_->sortByColumn(c->index(), true);
    for (int r = 1; r <= gx_->rowCount(); ++r) {
        if (gx_->valueRC(r, c).toString().trimmed() == value.trimmed()) {
            gx_->setRow(r);
            return;
        }
    }
}

// Shared set-up of types 3, 6 and 9. Both buttons are hidden because edits are written row by row,
// so there is nothing to confirm; layoutContent() gives the grid their space.
void FrmQxrFaaliyet::loadEditable(const QString &caption, const QString &sql)
{
    chrome_->setCaption(caption);
    cmdTamam_->hide();
    cmdVazgec_->hide();
    if (formTip_ == 6 || formTip_ == 9) {
        chrome_->setButtonMenu(true);
        // The copy entry is shown for types 6 and 9 in any case, but can be used only with a
        // connection for which a previous year is found.
        const bool previous = cn_ && CodeListCopy::prOncekiYilVar_bln(cn_);
        if (cPopupMenu *m = chrome_->menu()) {
            m->setVisible(QStringLiteral("ortakCopy"), true);
            m->setEnabled(QStringLiteral("ortakCopy"), previous);
        }
    }
    (void)bindRows(sql);  // it says what failed; the list stays empty
}

// The order matters: saved layout, value lists, rows, then the signals. The lists are attached
// before the rows are bound, and ownerRules() is called directly at the end because the row signal
// was not yet connected while the rows loaded.
void FrmQxrFaaliyet::loadBeneficialOwners()
{
    gx_->lytLoad(mdldftrbynconst::gf_str_moduleName() + QStringLiteral("\\Faydalanici"));
    // Value lists from the common database; a list whose source is missing
    // stays a free text column.
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    auto fill = [this, &common](const QString &key, const QString &sql, bool emptyFirst) {
        if (sql.trimmed().isEmpty() || !common)
            return;
        QList<mdlQuxorDB::ValueListItem> items = mdlQuxorDB::puValueListItems(sql, common);
        // The empty entry is the window's own: one the query gives goes, and
        // a list with nothing else stays a free text column.
        if (emptyFirst)
            items.removeIf([](const mdlQuxorDB::ValueListItem &it) {
                return it.value.toString().isEmpty() && it.text.isEmpty();
            });
        if (items.isEmpty())
            return;
        // Two parallel lists, stored values in the first and shown texts in the second. Position 0
        // is a null filler, so real entries start at 1. With emptyFirst and one item of value
        // "34", the first list is null, "", "34". Both must grow together or texts would belong to
        // the wrong values.
        QVector<QVariantList> lists(2);
        lists[0] << QVariant();
        lists[1] << QVariant();
        if (emptyFirst) {
            lists[0] << QString();
            lists[1] << QString();
        }
        for (const auto &it : items) {
            lists[0] << it.value.toString();
            lists[1] << it.text;
        }
        gx_->colValueListSet(true, key, lists);
    };
    // The general lists share one stored query: when the common file lacks
    // it, it is reported once and the rest is not asked for.
    const QString countries = MdlQuxorGenel::gsValueListSql_str(QStringLiteral("bynGecUlke"), false);
    if (!countries.trimmed().isEmpty()) {
        fill(QStringLiteral("ulke"), countries, false);
        fill(QStringLiteral("verilenUlke"), countries, false);
        fill(QStringLiteral("uyruk"), countries, false);
        // The second nationality may be left blank, so its query is asked for separately, with the
        // empty entry requested; fill() then replaces that entry by its own.
        fill(QStringLiteral("ikinciUyruk"), MdlQuxorGenel::gsValueListSql_str(QStringLiteral("bynGecUlke"), true), true);
        fill(QStringLiteral("ortaklikTur"), MdlQuxorGenel::gsValueListSql_str(QStringLiteral("bynGecOrtakTur"), false),
             false);
        fill(QStringLiteral("kimlikTur"), MdlQuxorGenel::gsValueListSql_str(QStringLiteral("bynGecBelgeTur"), false), false);
        fill(QStringLiteral("faydalaniciTur"),
             MdlQuxorGenel::gsValueListSql_str(QStringLiteral("bynGecFaydalaniciTur"), false), false);
    }
    // These two lists have queries of their own, so they are filled even when the shared stored
    // query above is not found.
    fill(QStringLiteral("ilIlce"), QStringLiteral("SELECT [Kod5746], [Adı] FROM [PRS_XXTesvikIller] ORDER BY [Adı]"), true);
    fill(QStringLiteral("unvan"), QStringLiteral("SELECT * FROM tbl_muh_faydaliniciUnvanæ"), false);
    loadEditable(QStringLiteral("Faydalanıcı Bilgileri"), QStringLiteral("SELECT * FROM tbl_bynFaydalaniciæ "));
    connect(gx_, &clsGridEX::afterColUpdate, this, &FrmQxrFaaliyet::ownerAfterColUpdate);
    connect(gx_, &clsGridEX::beforeUpdate, this, &FrmQxrFaaliyet::ownerBeforeUpdate);
    connect(gx_, &clsGridEX::rowChange, this, [this](int) { ownerRules(); });
    ownerRules();
}

// Makes an editable list wide enough for its visible columns, plus 60 px, two gaps and the
// chrome's border. Type 6 at its designed widths needs 1295 + 60 + 6 = 1361 px plus border. The
// width is capped at the screen's free width less 40 and never falls below 360; the height is
// kept.
void FrmQxrFaaliyet::fitToList()
{
    int w = 0;
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        const GridColumn *c = grid_->columns().item(i);
        if (c->visible())
            w += GridControl::twipsToPx(c->width());
    }
    w += 60 + 2 * faGap + (width() - chrome_->FrameWidth());
    if (const QScreen *s = QGuiApplication::primaryScreen())
        w = qMin(w, s->availableGeometry().width() - 40);
    resize(qMax(w, 360), height());
}

// Runs on resize events, on the chrome's own signal and at the end of load(). Sizes are held at 0
// or more, so a very small window gives no negative geometry.
void FrmQxrFaaliyet::layoutContent()
{
    const int fl = chrome_->FrameLeft(), ft = chrome_->FrameTop();
    const int fw = chrome_->FrameWidth(), fh = chrome_->FrameHeight();
    content_->setGeometry(fl, ft, fw, fh);
    if (!editable_) {
        const int bh = cmdVazgec_->sizeHint().height();
        const int bw = qMax(90, cmdVazgec_->sizeHint().width());
        // The buttons line up with the right edge of the grid. With a frame 600 wide and buttons
        // of 90, the grid is 594 wide, Vazgeç starts at 507 and Tamam at 414, which leaves a 3 px
        // gap between them.
        const int gw = qMax(0, fw - 2 * faGap), gh = qMax(0, fh - faGap - bh - faBottom);
        grid_->setGeometry(faGap, faGap, gw, gh);
        cmdVazgec_->setGeometry(faGap + gw - bw, faGap + gh + faGap, bw, bh);
        cmdTamam_->setGeometry(faGap + gw - 2 * bw - faGap, faGap + gh + faGap, bw, bh);
    } else {
        grid_->setGeometry(faGap, faGap, qMax(0, fw - 2 * faGap), qMax(0, fh - 2 * faGap));
    }
}

// Reads a field of the current row, null coming back as an empty string. The text is not trimmed
// here; callers that compare codes trim it themselves.
QString FrmQxrFaaliyet::text(const QString &key) const
{
    const QVariant v = gx_->valueC(key);
    return v.isNull() ? QString() : v.toString();
}

// --- picking and closing ----------------------------------------------------------

void FrmQxrFaaliyet::pick()
{
    // Without a selected row nothing is picked and the window stays open, so Tamam on an empty
    // list has no effect.
    if (!faIsPickList(formTip_) || gx_->rowCount() == 0 || gx_->row() <= 0)
        return;
    QX_TRACE("FrmQxrFaaliyet", "CmdTamam_Click");
    if (formTip_ == 8) {
        kodSecilen_ = text(meslekRetClmn_);
    } else {
        kodSecilen_ = text(QStringLiteral("Kodu"));
    }
    // Besides the code, only types 2 and 5 hand back further fields. For the other pick lists the
    // name and province members are not touched here.
    if (formTip_ == 2) {
        adSecilen_ = text(QStringLiteral("Adı"));
        ilSecilen_ = text(QStringLiteral("İli"));
    } else if (formTip_ == 5) {
        gbSiraNo_ = gx_->valueC(QStringLiteral("SıraNo")).toInt();
        gbKodu_ = text(QStringLiteral("Kodu"));
        gbBlTip_ = text(QStringLiteral("BlTipi"));
    }
    // The tag "-1" is the sign that something was picked. It has to be set before closeList(),
    // which derives Accepted or Rejected from it.
    tag_ = QStringLiteral("-1");
    closeList();
}

void FrmQxrFaaliyet::closeList()
{
    // A new row left unsaved is dropped, not written; a changed row goes
    // through its checks, and one they refuse keeps the window open.
    if (gx_->allowAddnew() && gx_->isNewRow())
        gx_->setAllowAddnew(false);
    else if (editable_ && grid_->dataChanged() && !grid_->commitCurrentRow())
        return;
    // Tells the destructor that the current row is already settled, so it does not commit or
    // report it a second time. Not reached when a row check has refused to let the window close.
    closed_ = true;
    if (isVisible())
        hide();
    // The window is hidden and pending events are run before done() ends the modal loop, so the
    // caller goes on with the window already off the screen.
    QCoreApplication::processEvents();
    done(tag_ == QLatin1String("-1") ? QDialog::Accepted : QDialog::Rejected);
}

// QDialog calls this for Escape. Going through closeList() gives that key the same handling of an
// unfinished row as the close button.
void FrmQxrFaaliyet::reject()
{
    closeList();
}

// --- menu ----------------------------------------------------------------------------

bool FrmQxrFaaliyet::menuVisible(const QString &key) const
{
    // The key is looked up first, with valid positions starting at 1, so a menu that lacks the
    // entry simply answers false.
    const cPopupMenu *m = chrome_->menu();
    return m && m->IndexForKey(key) > 0 && m->Visible(key);
}

bool FrmQxrFaaliyet::menuEnabled(const QString &key) const
{
    const cPopupMenu *m = chrome_->menu();
    return m && m->IndexForKey(key) > 0 && m->enabled(key);
}

void FrmQxrFaaliyet::menuClick(const QString &key)
{
    // Visibility and enabled state are tested again here, so a call by key obeys the same rule as
    // a click in the menu.
    if (key == QLatin1String("ortakCopy") && menuVisible(key) && menuEnabled(key))
        copyFromPreviousYear();
}

void FrmQxrFaaliyet::copyFromPreviousYear()
{
    QX_TRACE("FrmQxrFaaliyet", "prOncekiYildanKopyala");
    // Any type other than 6 is taken as 9. That holds because loadEditable() enables the entry for
    // these two types only.
    const QString table = formTip_ == 6 ? QStringLiteral("MUH_Ortaklar") : QStringLiteral("tbl_bynFaydalaniciæ");
    // The rows are replaced: an edit in progress is dropped, not written past its checks.
    grid_->cancelRowEdit();
    QString message;
    WindowKit::BusyCursor busy;
    // The grid's rows are let go so that nothing of the table stays read
    // while its rows are replaced.
    grid_->setRecordSet(nullptr);
    const CodeListCopy::Result r = CodeListCopy::prOncekiYildanKopyala(cn_, table, &message);
    // The rows are bound again whatever the result, a failed copy included, because the grid gave
    // them up before the copy. The busy cursor ends first, so no message box appears under it.
    busy.release();
    (void)bindRows(gx_->recordSource());  // it says what failed; the list stays empty
    // The current row is a new one after rebinding, so the open and closed cells have to be worked
    // out again.
    if (formTip_ == 9)
        ownerRules();
    switch (r) {
    case CodeListCopy::Result::Copied:
        MdlWQForm::MsgBoxEX(message, QString(), QString(), chrome_->caption(), 0, 64);
        break;
    case CodeListCopy::Result::NothingToCopy:
        MdlWQForm::MsgBoxEX(message, QString(), QString(), chrome_->caption(), 0, 0);
        break;
    case CodeListCopy::Result::Failed:
        MdlWQForm::MsgBoxEX(message, QString(), QString(), chrome_->caption(), 0, 16);
        break;
    }
}

// --- rows ------------------------------------------------------------------------------

void FrmQxrFaaliyet::askDelete(int *key, int *shift)
{
    // Connected for all types, but the allowDelete test ends it for read-only lists. Other keys
    // pass through unchanged, and an unsaved new row is left alone since there is nothing stored
    // to delete.
    if (*key != 46 || *shift != 0 || !gx_->allowDelete() || gx_->rowCount() == 0 || gx_->isNewRow())
        return;
    *key = 0;
    // Only the answer 6 goes on to delete; any other answer leaves the row as it is.
    if (MdlWQForm::MsgBoxEX(QStringLiteral("Seçili satır silinecek emin misiniz?"), QString(), QString(),
                            chrome_->caption(), 4, 32, 7) != 6)
        return;
    if (!gx_->Delete()) {
        const QString why = link_ ? link_->lastError() : QString();
        MdlWQForm::MsgBoxEX(QStringLiteral("Satır silinemedi.") + (why.isEmpty() ? QString() : QStringLiteral("\n") + why),
                            QString(), QString(), chrome_->caption(), 0, 16);
    }
    // After a deletion another row is current, and its kind and country may open different cells.
    if (formTip_ == 9)
        ownerRules();
}

// The edit type belongs to the whole column and not to a single row, so it must be set again on
// each row change.
void FrmQxrFaaliyet::serialRowChange()
{
    // The number of a saved row is its key: typed only on the new row.
    gx_->setClmnEditType(QStringLiteral("RowId"), gx_->isNewRow() ? GridCodes::EditTextBox : GridCodes::EditNone);
}

void FrmQxrFaaliyet::serialBeforeUpdate(bool *cancel)
{
    // A saved row passes without a check because its number cannot be edited. On a new row an
    // empty or blank number cancels the save.
    if (!gx_->isNewRow())
        return;
    const QString no = text(QStringLiteral("RowId")).trimmed();
    if (no.isEmpty()) {
        *cancel = true;
        return;
    }
    bool ok = false;
    const QVariant n = ServiceDb::value(cn_, QStringLiteral("SELECT COUNT(*) FROM [Qux_Seri_No] WHERE [RowId] = ?"),
                                        {no.toLongLong()}, 0, 0, &ok);
    if (ok && n.toLongLong() > 0)
        MdlWQForm::MsgBoxEX(QStringLiteral("Bu Seri No daha önce kullanılmış!..."), QString(), QString(),
                            chrome_->caption(), 0, 48, 7, std::nullopt, 2, true);
}

// Cancels the save unless surname, name and address have at least two characters and the phone
// exactly 10. A one-letter name or an 11-character phone is refused, while a two-letter name
// passes.
void FrmQxrFaaliyet::partnerBeforeUpdate(bool *cancel)
{
    if (text(QStringLiteral("Soyadı Ünvanı")).size() <= 1 || text(QStringLiteral("Adı / Ünvanın Devamı")).size() <= 1 ||
        text(QStringLiteral("İkametgah Adresi")).size() <= 1 || text(QStringLiteral("İrtibat Telefon No")).size() != 10)
        *cancel = true;
}

// Opens and closes cells by the current row's values. Kind "1" opens tckn and closes digerKimlik;
// any other kind, a blank one included, does the reverse. ilIlce is open only for country "229".
// The setting is per column, so it is repeated on row changes, after edits and after the rows are
// reloaded.
void FrmQxrFaaliyet::ownerRules()
{
    const QString kind = text(QStringLiteral("kimlikTur")).trimmed();
    gx_->setColSelectable(QStringLiteral("tckn"), kind == QLatin1String("1"));
    gx_->setColSelectable(QStringLiteral("digerKimlik"), kind != QLatin1String("1"));
    gx_->setColSelectable(QStringLiteral("ilIlce"), text(QStringLiteral("ulke")).trimmed() == QLatin1String("229"));
}

// Empties the field that the new value rules out before ownerRules() closes it: kind "1" clears
// digerKimlik, another kind clears tckn, a country other than "229" clears ilIlce. Otherwise the
// row would keep a value the user can no longer reach.
void FrmQxrFaaliyet::ownerAfterColUpdate(int colIndex)
{
    const QString key = gx_->columnKey(colIndex);
    if (key == QLatin1String("kimlikTur")) {
        gx_->setValueC(text(key).trimmed() == QLatin1String("1") ? QStringLiteral("digerKimlik") : QStringLiteral("tckn"),
                       QString());
    } else if (key == QLatin1String("ulke")) {
        if (text(key).trimmed() != QLatin1String("229"))
            gx_->setValueC(QStringLiteral("ilIlce"), QString());
    }
    ownerRules();
}

void FrmQxrFaaliyet::ownerBeforeUpdate(bool *cancel)
{
    gx_->setKeyDownMovefirstCancel(true);
    // Collects the fields this row must have, following the same conditions as ownerRules(). Kind
    // "2" with country "229" requires digerKimlik and ilIlce; a blank kind requires neither
    // identity field.
    const QString kind = text(QStringLiteral("kimlikTur")).trimmed();
    QStringList required;
    if (kind == QLatin1String("1"))
        required << QStringLiteral("tckn");
    else if (!kind.isEmpty())
        required << QStringLiteral("digerKimlik");
    if (text(QStringLiteral("ulke")).trimmed() == QLatin1String("229"))
        required << QStringLiteral("ilIlce");
    // The loop does not stop at the first empty field, so each missing one is passed to
    // showRequiredField() before the save is cancelled.
    for (const QString &key : required) {
        if (text(key).trimmed().isEmpty()) {
            gx_->showRequiredField(key);
            *cancel = true;
        }
    }
}

// --- callers -----------------------------------------------------------------------------

namespace {

// Runs an editable type and returns nothing, as its rows are written while the window is open.
// Without a parent the main form is used. A null connection is allowed, since load() then takes
// connection 1.
void faShowOn(int type, const qx::DbConnectionPtr &cn, QWidget *parent)
{
    if (!parent)
        parent = qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj());
    FrmQxrFaaliyet w(parent);
    w.setFormTip(qint16(type));
    w.setCN(cn);
    w.exec();
}

}  // namespace

void FrmQxrFaaliyet::gQux_SeriNo_Al(const qx::DbConnectionPtr &cn, QWidget *parent) { faShowOn(3, cn, parent); }
void FrmQxrFaaliyet::puOrtaklarProcess(const qx::DbConnectionPtr &cn, QWidget *parent) { faShowOn(6, cn, parent); }
void FrmQxrFaaliyet::puFaydalaniciProcess(const qx::DbConnectionPtr &cn, QWidget *parent) { faShowOn(9, cn, parent); }

// Registers the handler through which common code asks for a code list without knowing this
// window. It must run before the first such request is made.
void FrmQxrFaaliyet::bind()
{
    MdlQuxorGenel::setCodeListHandler([](const MdlQuxorGenel::CodeListRequest &r) {
        // Each request gets a fresh window, so no choice carries over from an earlier one. The
        // four setters have to come before exec(), because load() reads them once.
        FrmQxrFaaliyet w(qobject_cast<QWidget *>(MdlQuxorGenel::puAnaForm_obj()));
        w.setFormTip(qint16(r.formType));
        w.setIlkBulunacak(r.firstCode);
        w.setFaaliyetWhere(r.where);
        w.setMeslekRetClmn(r.returnColumn);
        w.exec();
        // The answer is copied out while the window still exists. A caller tells a pick from a
        // cancel by the tag, which pick() sets to "-1".
        MdlQuxorGenel::CodeListAnswer a;
        a.tag = w.Tag();
        a.quitting = MdlCtlForm::puQuit_bln();
        a.code = w.KodSecilen();
        a.name = w.AdSecilen();
        a.province = w.IlSecilen();
        return a;
    });
}

#include "moc_FrmQxrFaaliyet.cpp"
