/*
 * Edits posting templates: a grid of template headers drives a grid of numbered lines, and the
 * form type chooses between journal, VAT and period-end behaviour. load() builds the controls,
 * adapts them to the form type, docks them and reads the first data, so the form type and the
 * connection must be set before it. Control runs downwards: a group change rereads the headers, a
 * header change goes through templateChanged() and rereads the lines, and a line change refreshes
 * what may be edited. Both editable grids save through callbacks held by their record sets; a
 * callback that returns false refuses the row and its error text is shown. A fourth, floating grid
 * picks earlier lines as references for a formula.
 */
#include "muh/FrmMuhSihHazir.h"

#include "ui/forms/MdlCtlForm.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MdlMuhasebe_Sihirbaz.h"
#include "muh/MuhSatirKaydi.h"
#include "muh/frmMuhSihHazirWiz.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "muh/core/MdlMuhasebe_DonemSonuIslem.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_SihHazir.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

using namespace MdlMuhasebe;

namespace {

// The order is a contract: the save callback of the list reads cells by these positions (5 is
// "Evrak Tipi", 8 is the other operation) and listOku() appends values in the same order. A field
// inserted in the middle must be inserted in the type list, the callback and the append as well.
const QStringList kShrListFields = {QStringLiteral("RowID"),       QStringLiteral("Sihirbaz Adı"),
                                    QStringLiteral("Sihirbaz Tipi"), QStringLiteral("Sihirbaz Grup"),
                                    QStringLiteral("Sıralama"),    QStringLiteral("Evrak Tipi"),
                                    QStringLiteral("Evrak Türü"),  QStringLiteral("fld_00_enflasyonTipæ"),
                                    QStringLiteral("fld_00_digeræ")};
// Positions matter here as in the list above: the save callback reads by index and satirOku()
// appends in this order. "Hesap Adı" at 12 is not saved with the line; it is worked out from the
// account codes whenever a line is read or written. The source mark follows it at 13.
const QStringList kShrLineFields = {QStringLiteral("RowID"),        QStringLiteral("SihirbazRowID"),
                                    QStringLiteral("Kayıt"),        QStringLiteral("Hesap Kodu"),
                                    QStringLiteral("Stok"),         QStringLiteral("Tutar Tipi"),
                                    QStringLiteral("fld_00_katsayiTipæ"), QStringLiteral("BA"),
                                    QStringLiteral("Değer"),        QStringLiteral("Özel Kod 1"),
                                    QStringLiteral("Özel Kod 2"),   QStringLiteral("Özel Kod 3"),
                                    QStringLiteral("Hesap Adı"),    QStringLiteral("fld_00_kaynakæ")};

// The key serves as column key and as data field, so a column finds its cell in the record set by
// name and must be spelled as in the field lists above. The column is returned so that callers can
// add a default, a length or a button in the same statement.
GridColumn *shrColumn(GridControl *g, const QString &key, const QString &caption, int width, bool visible = true,
                      int edit = GridCodes::EditTextBox)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setWidth(width);
    c->setVisible(visible);
    c->setEditType(edit);
    return c;
}

// Besides filling the list this turns the column into a drop-down, so a column that must stay
// read-only needs its edit type set back afterwards, as buildLines() does for the source column.
// The old items are cleared first; an empty list therefore just prepares the column for another
// filler.
void shrValues(GridColumn *c, const QList<QPair<int, QString>> &items)
{
    c->setEditType(GridCodes::EditDropDown);
    c->setHasValueList(true);
    c->setReplaceValues(true);
    c->valueList().clear();
    for (const auto &[v, t] : items)
        c->valueList().add(v, t);
    c->valueListChanged();
}

}  // namespace

// No control is created here, because the columns, menus and panes depend on the form type, which
// is set between construction and load(). The object name is also what sihSay() hands to the
// message box.
FrmMuhSihHazir::FrmMuhSihHazir(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmMuhSihHazir"));
    setProperty("quxorModule", 3);
}

// The save callbacks of the record sets capture this window, so open edits are dropped and the
// grids are detached while its members still exist. The null check covers a window whose load()
// returned before the grids were built.
FrmMuhSihHazir::~FrmMuhSihHazir()
{
    settleBeforeDelete();
    for (GridControl *g : {list_, lines_, groups_, refs_})
        if (g) {
            g->cancelRowEdit();
            g->setRecordSet(nullptr);
        }
}

void FrmMuhSihHazir::settleEdits() { settleRows({list_, lines_, groups_, refs_}); }

int FrmMuhSihHazir::say(const QString &text, int icon, int buttons, int defaultButton) const
{
    return MdlMuhasebe::sihSay(this, text, icon, buttons, defaultButton);
}

// Returns false before building anything when there is no connection or the form type is not one
// of the three. The order matters: the FormLoad_ methods change columns and menu items that
// buildUi() creates, and the first read comes after DPaneGet(), because templateChanged() enables
// or disables a pane.
bool FrmMuhSihHazir::load()
{
    QX_TRACE("FrmMuhSihHazir", "Form_Load");
    if (!cn_ || (formType_ != SihMahsup && formType_ != SihKdv && formType_ != SihDonemSonu))
        return false;
    buildUi();
    if (formType_ == SihMahsup)
        FormLoad_Mahsup();
    else if (formType_ == SihKdv)
        FormLoad_Kdv();
    else
        FormLoad_DonemSonu();
    prGridEX2ClmnVlist();
    DPaneGet();
    finishChrome(QString());
    // In period-end mode the headers belong to a group, so a group is made current first and
    // groupChanged() reads its list. The other two modes have no group and read the list directly.
    if (formType_ == SihDonemSonu) {
        groups_->setRow(1);
        groupChanged();
    } else {
        listOku(0);
    }
    // listOku() has already come through here, so the template matches the one shown and the lines
    // are not read again; this call just brings the pane and the menu items up to date.
    templateChanged();
    if (formType_ == SihKdv)
        panes_[1]->raise();
    else if (formType_ == SihDonemSonu)
        panes_[2]->raise();
    else
        panes_[0]->raise();
    (formType_ == SihKdv ? lines_ : list_)->setFocus();
    resize(1120, 580);
    return true;
}

void FrmMuhSihHazir::buildUi()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    const QString path = formType_ == SihMahsup ? QStringLiteral("Muhasebe\\Genel\\Fişler\\Mahsup Sihirbazı\\Sihirbaz")
                         : formType_ == SihKdv  ? QStringLiteral("Muhasebe\\Ay Sonu\\KDV\\Sihirbaz")
                                                : QStringLiteral("Muhasebe\\Dönemsonu\\Otomatik Kapanış\\Sihirbaz");
    makeChrome(path);
    dpane_ = new DockingPane(this);
    dpane_->setObjectName(QStringLiteral("DPane1"));
    dpane_->setClientHidden(true);
    lay->addWidget(dpane_, 1);
    buildMenu();
    buildList();
    buildLines();
    buildGroups();
    buildRefs();
}

void FrmMuhSihHazir::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("İşlemler"));
    addItem(m, QStringLiteral("Sihirbaz_Kopyala"), QStringLiteral("Sihirbaz Kopyala"), QKeySequence(Qt::CTRL | Qt::Key_K));
    addItem(m, QStringLiteral("Sihirbazı_Başka_Mükellefe/Yıla_Kopyala"), QStringLiteral("Sihirbazı Başka Mükellefe/Yıla Kopyala"),
            QKeySequence(Qt::CTRL | Qt::Key_M));
    addItem(m, QStringLiteral("Sihirbaz_Grupları"), QStringLiteral("Sihirbaz Grupları"))->setVisible(false);
    addItem(m, QStringLiteral("Sihirbazı_Yazdır"), QStringLiteral("Sihirbazı Yazdır"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // A separator has no key to look it up by, so it gets an object name by which
    // FormLoad_DonemSonu() finds it and shows it together with the two items below.
    QAction *sep = m->addSeparator();
    sep->setObjectName(QStringLiteral("sepAll"));
    sep->setVisible(false);
    addItem(m, QStringLiteral("SihirbazWizard"), QStringLiteral("Hızlı Sihirbaz Hazırlama"))->setVisible(false);
    addItem(m, QStringLiteral("DigerAllChanged"), QStringLiteral("Diğer İşlemleri diğer sihirbazlara uygula"), {}, true)
        ->setVisible(false);
    m->addSeparator();
    // Most desktops take Shift+Ctrl+Alt+Delete themselves: the menu shows
    // the second binding, and both run the delete.
    QAction *bulk = addItem(m, QStringLiteral("EnflasyonSihirbazlariSil"), QStringLiteral("Tüm Enflasyon Sihirbazlarını Sil"),
                            QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Delete));
    bulk->setShortcuts({QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Delete),
                        QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_Delete)});
    bulk->setToolTip(QStringLiteral("Tüm enflasyon sihirbazları silinecek."));
    QMenu *arac = chrome_->addMenu(QStringLiteral("&Araç"));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));

    // These two entries come back through menuClick() under their keys and move the template with
    // SIH_TasiHallet(), like Ctrl+Up and Ctrl+Down in the list's key handler.
    listPopup_ = new QMenu(this);
    addItem(listPopup_, QStringLiteral("popupUP"), QStringLiteral("Yukarıya Taşı"));
    addItem(listPopup_, QStringLiteral("popupDOWN"), QStringLiteral("Aşağıya Taşı"));
}

void FrmMuhSihHazir::buildList()
{
    list_ = new GridControl(dpane_);
    list_->setObjectName(QStringLiteral("GridEX1"));
    shrColumn(list_, QStringLiteral("RowID"), QStringLiteral("RowID"), 0, false, GridCodes::EditNone);
    shrColumn(list_, QStringLiteral("Sihirbaz Adı"), QStringLiteral("Sihirbaz Adı"), 3900)->setMaxLength(100);
    list_->columns().item(QStringLiteral("Sihirbaz Adı"))->setDefaultValue(QStringLiteral("(Boş)"));
    for (const char *k : {"Sihirbaz Tipi", "Sihirbaz Grup", "Sıralama", "fld_00_enflasyonTipæ"})
        shrColumn(list_, QString::fromUtf8(k), QString::fromUtf8(k), 0, false, GridCodes::EditNone);
    // Both columns start hidden and are shown in journal mode alone, but they are saved in every
    // mode. The default of 1 here matches the fallback the save callback uses for a null "Evrak
    // Tipi", so the two must be changed together.
    shrColumn(list_, QStringLiteral("Evrak Tipi"), QStringLiteral("Grup"), 1800, false)->setDefaultValue(1);
    shrColumn(list_, QStringLiteral("Evrak Türü"), QStringLiteral("Türü"), 1800, false)->setDefaultValue(0);
    GridColumn *diger = shrColumn(list_, QStringLiteral("fld_00_digeræ"), QStringLiteral("Diğer İşlem"), 1700, false);
    diger->setDefaultValue(0);
    shrValues(diger, {{0, QStringLiteral("( YOK )")}, {1, QStringLiteral("Düzeltme Kaydı")}, {2, QStringLiteral("Geçici İptal")},
                      {3, QStringLiteral("Fiş Sil")}});
    list_->setDataMode(1);
    // The VAT mode works on one fixed template, which currentTemplate() reports as -1, so no
    // further header may be added there.
    list_->setAllowAddNew(formType_ != SihKdv);
    list_->setAllowDelete(false);  // the lines go first (listSil)
    // Several headers can be marked in journal mode, where copying and deleting work on the
    // selection; the other two modes copy their whole set.
    list_->setMultiSelect(formType_ == SihMahsup);
    lx_ = new clsGridEX(this);
    lx_->init(list_, nullptr, this);
    lx_->setFormChrome(chrome_->form());
    // Runs when a header row is committed. Returning false keeps the row uncommitted, and the text
    // left in error reaches the user through rowCommitRefused.
    listRs_ = std::make_shared<MuhSatirKaydi>(
        kShrListFields,
        QList<int>{GridDataType::Integer, GridDataType::Text, GridDataType::Integer, GridDataType::Integer, GridDataType::Integer,
                   GridDataType::Integer, GridDataType::Integer, GridDataType::Integer, GridDataType::Integer},
        [this](int r, QString *error) {
            MuhSatirKaydi &rs = *listRs_;
            SihBaslik h;
            const bool isNew = !rs.isStored(r);
            h.rowId = rs.value(r, 0).toInt();
            h.adi = rs.value(r, 1).toString().trimmed();
            if (h.adi.isEmpty())
                h.adi = QStringLiteral("(Boş)");
            h.evrakTipi = rs.value(r, 5).isNull() ? 1 : rs.value(r, 5).toInt();
            h.evrakTuru = rs.value(r, 6).toInt();
            h.enflasyonTipi = rs.value(r, 7).toInt();
            h.diger = rs.value(r, 8).toInt();
            h.siralama = rs.value(r, 4).toInt();
            // The other operation before this change, for the templates below.
            int before = h.diger;
            // The stored value has to be read before the save below, since afterwards the table
            // holds the new one and the change could no longer be seen. If the header is not
            // found, as with a new one, before equals the present value and no change is reported.
            for (const SihBaslik &old : sihBasliklar(cn_, formType_, currentGroup()))
                if (old.rowId == h.rowId)
                    before = old.diger;
            if (!sihBaslikKaydet(cn_, formType_, currentGroup(), h, isNew, error))
                return false;
            // The row is refilled from h after the save, so type, group, order and the number of a
            // new header show as the save left them; type and group are not set from the row at
            // all. The cells follow the order of kShrListFields.
            const QVariantList cells = {h.rowId, h.adi, h.tip, h.grup, h.siralama, h.evrakTipi, h.evrakTuru, h.enflasyonTipi, h.diger};
            for (int f = 0; f < cells.size(); ++f)
                rs.setValue(r, kShrListFields.at(f), cells.at(f));
            if (isNew)
                savedNew_ = h.rowId;
            // Queued because digerChanged() rereads the list and clears this very record set,
            // which must not happen while the grid is still committing a row of it. Number and
            // value are captured by copy, as h is gone by then.
            if (!isNew && before != h.diger)
                QMetaObject::invokeMethod(this, [this, id = h.rowId, d = h.diger] { digerChanged(id, d); }, Qt::QueuedConnection);
            return true;
        });
    connect(list_, &GridControl::rowCommitRefused, this, [this](const QString &why) {
        if (!why.isEmpty())
            say(why, qx::IconCritical);
    });
    connect(list_, &GridControl::afterRowCommit, this, [this](bool wasNew) {
        // A template just entered stays current, so that its lines follow.
        const qint32 id = wasNew ? savedNew_ : 0;
        savedNew_ = 0;
        // The move waits until the grid has finished its commit. The grid position is searched
        // through sourceRowAt(), because positions in the grid and rows of the record set are
        // counted separately.
        if (id != 0)
            QMetaObject::invokeMethod(
                this,
                [this, id] {
                    for (int p = 1; p <= list_->rowCount(); ++p) {
                        const int r = list_->sourceRowAt(p);
                        if (r >= 0 && listRs_->value(r, 0).toInt() == id)
                            list_->setRow(p);
                    }
                    templateChanged();
                },
                Qt::QueuedConnection);
        templateChanged();
    });
    connect(list_, &GridControl::beforeCellEdit, this, [this](int colIndex, bool *cancel) {
        GridColumn *c = list_->columns().item(colIndex);
        // Group 300 runs after the opening voucher: nothing to undo there.
        if (c && c->key() == QStringLiteral("fld_00_digeræ") && currentGroup() == 300)
            *cancel = true;
    });
    connect(lx_, &clsGridEX::rowColChange, this, [this](int lastRow, int) {
        if (lastRow != list_->row())
            templateChanged();
    });
    // Moving is offered for a stored period-end template. The first row cannot go up and the last
    // cannot go down: with 4 records, row 1 has just "down" enabled and row 4 just "up".
    connect(lx_, &clsGridEX::popupMenuShow, this, [this](int, int, int) {
        if (formType_ != SihDonemSonu || currentTemplate() <= 0)
            return;
        action(QStringLiteral("popupUP"))->setEnabled(list_->row() > 1);
        action(QStringLiteral("popupDOWN"))->setEnabled(list_->row() < listRs_->recordCount());
        listPopup_->popup(QCursor::pos());
    });
    connect(lx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 39 && *shift == 1 && formType_ != SihKdv) {  // Shift+Right
            *key = 0;
            // A line can be saved only under a stored header, so the cell and then the row are
            // committed before the focus moves to the lines. If either is refused, the focus stays
            // here for the correction.
            if (!list_->endCellEdit(true))
                return;  // the refused value stays in its editor, named by the grid
            if (list_->dataChanged() && !list_->commitCurrentRow())
                return;
            // Lets the queued move to a newly entered header run now, so that its own lines are
            // loaded before the line grid takes the focus.
            QApplication::processEvents();
            panes_[1]->raise();
            lines_->setFocus();
        } else if ((*key == 38 || *key == 40) && *shift == 2 && formType_ == SihDonemSonu) {  // Ctrl+Up/Down
            const int dir = *key == 38 ? 0 : 1;
            *key = 0;
            SIH_TasiHallet(dir);
        } else if (*key == 38 && *shift == 1 && formType_ == SihDonemSonu) {  // Shift+Up
            *key = 0;
            panes_[2]->raise();
            groups_->setFocus();
        } else if (*key == 46 && *shift == 0) {
            *key = 0;
            listSil();
        }
    });
}

void FrmMuhSihHazir::buildLines()
{
    lines_ = new GridControl(dpane_);
    lines_->setObjectName(QStringLiteral("GridEX2"));
    shrColumn(lines_, QStringLiteral("RowID"), QStringLiteral("Satır"), 600, true, GridCodes::EditNone);
    shrColumn(lines_, QStringLiteral("SihirbazRowID"), QStringLiteral("SihirbazRowID"), 0, false, GridCodes::EditNone);
    shrColumn(lines_, QStringLiteral("Kayıt"), QStringLiteral("Kayıt"), 600, true, GridCodes::EditCheckBox)
        ->setColumnType(GridCodes::ColCheckBox);
    shrColumn(lines_, QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Kodu"), 1500)->setButtonStyle(1);
    shrColumn(lines_, QStringLiteral("Stok"), QStringLiteral("Stok"), 600, true, GridCodes::EditCheckBox)
        ->setColumnType(GridCodes::ColCheckBox);
    shrColumn(lines_, QStringLiteral("Tutar Tipi"), QStringLiteral("Tutar Tipi"), 1500);
    shrColumn(lines_, QStringLiteral("fld_00_katsayiTipæ"), QStringLiteral("Katsayı Tipi"), 2000);
    GridColumn *ba = shrColumn(lines_, QStringLiteral("BA"), QStringLiteral("B/A"), 800);
    // 2 stands for neither side, 0 for debit and 1 for credit. Since 0 is a real side, an unset
    // value must not fall to 0; that is why 2 is the column default and also the fallback in the
    // save callback.
    shrValues(ba, {{2, QStringLiteral("(Yok)")}, {0, QStringLiteral("Borç")}, {1, QStringLiteral("Alacak")}});
    ba->setDefaultValue(2);
    shrColumn(lines_, QStringLiteral("Değer"), QStringLiteral("Değer"), 2800)->setButtonStyle(1);
    for (const char *k : {"Özel Kod 1", "Özel Kod 2", "Özel Kod 3"})
        shrColumn(lines_, QString::fromUtf8(k), QString::fromUtf8(k), 1000)->setMaxLength(25);
    shrColumn(lines_, QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Adı"), 2600, true, GridCodes::EditNone);
    GridColumn *kaynak = shrColumn(lines_, QStringLiteral("fld_00_kaynakæ"), QStringLiteral("Kaynak"), 1000, false, GridCodes::EditNone);
    shrValues(kaynak, {{0, QStringLiteral("Manuel")}, {1, QStringLiteral("Otomatik")}});
    // shrValues() has just made this a drop-down for the sake of the captions. The source of a
    // line is not for the user to choose, so editing is switched off again.
    kaynak->setEditType(GridCodes::EditNone);
    kaynak->setDefaultValue(0);
    lines_->setDataMode(1);
    lines_->setAllowAddNew(true);
    lines_->setAllowDelete(false);  // only the last line goes (satirSil)
    dx_ = new clsGridEX(this);
    dx_->init(lines_, nullptr, this);
    dx_->setFormChrome(chrome_->form());
    // Formulas need "*", "[" and "]"; these never reach a line.
    dx_->setIllegalChars(QStringLiteral("%?~!^'\""));
    dx_->setColSelectable(QStringLiteral("RowID"), false);
    dx_->setColSelectable(QStringLiteral("Hesap Adı"), false);
    dx_->setColSelectable(QStringLiteral("fld_00_kaynakæ"), false);
    // Saves one line when its row is committed, with the same refusal rule as the list: false and
    // a text in error keep the row open. The current header, not the cell of the row, decides
    // where the line belongs, so a new line needs no header number of its own.
    lineRs_ = std::make_shared<MuhSatirKaydi>(
        kShrLineFields,
        QList<int>{GridDataType::Integer, GridDataType::Integer, GridDataType::Boolean, GridDataType::Text, GridDataType::Boolean,
                   GridDataType::Integer, GridDataType::Integer, GridDataType::Integer, GridDataType::Text, GridDataType::Text,
                   GridDataType::Text, GridDataType::Text, GridDataType::Text, GridDataType::Integer},
        [this](int r, QString *error) {
            MuhSatirKaydi &rs = *lineRs_;
            SihSatir s;
            const bool isNew = !rs.isStored(r);
            s.rowId = rs.value(r, 0).toInt();
            s.sihirbazRowId = currentTemplate();
            s.kayit = rs.value(r, 2).toBool();
            s.hesapKodu = rs.value(r, 3).toString();
            s.stok = rs.value(r, 4).toBool();
            // A null cell would turn into 0 with toInt(), which is a different choice from "not
            // chosen". The type therefore falls back to the default of the form type and the side,
            // two lines below, to 2.
            s.tutarTipi = rs.value(r, 5).isNull() ? sihYeniTutarTipi(formType_) : rs.value(r, 5).toInt();
            s.katsayiTipi = rs.value(r, 6).toInt();
            s.ba = rs.value(r, 7).isNull() ? 2 : rs.value(r, 7).toInt();
            s.deger = rs.value(r, 8).toString();
            s.ozelKod1 = rs.value(r, 9).toString();
            s.ozelKod2 = rs.value(r, 10).toString();
            s.ozelKod3 = rs.value(r, 11).toString();
            s.kaynak = rs.value(r, 13).toInt();
            // 0 means that there is no stored header to hang the line on. The VAT template passes,
            // since its number is -1.
            if (s.sihirbazRowId == 0) {
                *error = QStringLiteral("Önce sihirbazı kaydedin.");
                return false;
            }
            if (!sihSatirKaydet(cn_, formType_, s, isNew, MdlCtlForm::puQuit_bln(), error)) {
                // The check is on the beginning of the message text, here and in the
                // rowCommitRefused handler, which picks the icon by it. Rewording that message
                // where it is made would silently change both the raised pane and the icon.
                if (error->startsWith(QStringLiteral("'Tutar Tipi'")))
                    panes_[1]->raise();
                return false;
            }
            // These are the first twelve fields, in the order of kShrLineFields. The account name
            // is then set by field name from the codes as saved, and the source mark keeps the
            // value already in the row.
            const QVariantList cells = {s.rowId, s.sihirbazRowId, s.kayit, s.hesapKodu, s.stok, s.tutarTipi, s.katsayiTipi,
                                        s.ba, s.deger, s.ozelKod1, s.ozelKod2, s.ozelKod3};
            for (int f = 0; f < cells.size(); ++f)
                rs.setValue(r, kShrLineFields.at(f), cells.at(f));
            rs.setValue(r, QStringLiteral("Hesap Adı"), prHesapAdi_str(s.hesapKodu));
            return true;
        });
    connect(lines_, &GridControl::rowCommitRefused, this, [this](const QString &why) {
        if (!why.isEmpty())
            say(why, why.startsWith(QStringLiteral("'Tutar Tipi'")) ? qx::IconCritical : qx::IconExclamation);
    });
    connect(lines_, &GridControl::afterRowCommit, this, [this](bool) { prGridEX2RowChange(); });
    // Two steps for each cell: lineCellCommit() sees the value first and may rewrite or refuse it,
    // then lineCellCommitted() fills the other cells that depend on the accepted value.
    connect(lines_, &GridControl::beforeCellCommit, this,
            [this](int pos, int colIndex, const QVariant &oldValue, QVariant *value, bool *cancel) {
                lineCellCommit(pos, colIndex, oldValue, value, cancel);
            });
    connect(lines_, &GridControl::afterCellCommit, this, [this](int colIndex) { lineCellCommitted(colIndex); });
    connect(lines_, &GridControl::beforeCellEdit, this, [this](int colIndex, bool *cancel) {
        GridColumn *c = lines_->columns().item(colIndex);
        if (!c)
            return;
        const QString key = c->key();
        const bool isNew = lines_->isNewRowPosition(lines_->row());
        // The order counts, as the first match decides: a line marked automatic is closed as a
        // whole, whatever its column. After that, single cells are closed: the posting mark
        // without an account code, the coefficient type when the header's inflation type is 0, and
        // outside journal mode the value unless the amount type is 1. A new line with no type yet
        // is judged by the type it would be given.
        if (!isNew && lineValue(QStringLiteral("fld_00_kaynakæ")).toInt() == 1)
            *cancel = true;  // written by the quick wizard
        else if (key == QStringLiteral("Hesap Kodu") && formType_ == SihMahsup)
            *cancel = true;  // a list of codes, filled through the button
        else if (key == QStringLiteral("Kayıt") && lineValue(QStringLiteral("Hesap Kodu")).toString().trimmed().isEmpty())
            *cancel = true;
        else if (key == QStringLiteral("fld_00_katsayiTipæ") && headerEnflasyonTipi() == 0)
            *cancel = true;
        else if (key == QStringLiteral("Değer") && formType_ != SihMahsup &&
                 !(lineValue(QStringLiteral("Tutar Tipi")).isNull() ? sihYeniTutarTipi(formType_) == 1
                                                                    : lineValue(QStringLiteral("Tutar Tipi")).toInt() == 1))
            *cancel = true;
    });
    connect(dx_, &clsGridEX::rowColChange, this, [this](int lastRow, int) {
        if (lastRow != lines_->row())
            prGridEX2RowChange();
    });
    connect(dx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        GridColumn *c = lines_->columns().item(colIndex);
        if (c && c->key() == QStringLiteral("Hesap Kodu"))
            hesapButon();
        else if (c && c->key() == QStringLiteral("Değer"))
            FormulFormOpen();
    });
    connect(dx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        GridColumn *c = lines_->currentColumn();
        if (*key == 37 && *shift == 1 && formType_ != SihKdv) {  // Shift+Left
            *key = 0;
            panes_[0]->raise();
            list_->setFocus();
        } else if (*key == 46 && *shift == 0) {
            *key = 0;
            // In journal mode the code cell holds a list, so Delete takes the last code off it
            // instead of deleting the line, and does nothing there on an automatic line. In any
            // other cell or mode it asks to delete the line.
            if (formType_ == SihMahsup && c && c->key() == QStringLiteral("Hesap Kodu")) {
                if (lineValue(QStringLiteral("fld_00_kaynakæ")).toInt() != 1)
                    dx_->setValueC(QStringLiteral("Hesap Kodu"), sihHesapSonSil(lineValue(QStringLiteral("Hesap Kodu")).toString()));
            } else {
                satirSil();
            }
        }
    });
}

// The groups come from a fixed list and are read once; the grid takes no edits and its record set
// has no save callback. The grid is built in every mode so that the other methods can rely on it,
// but its pane is shown in period-end mode alone.
void FrmMuhSihHazir::buildGroups()
{
    groups_ = new GridControl(dpane_);
    groups_->setObjectName(QStringLiteral("GridGrup"));
    shrColumn(groups_, QStringLiteral("groupNum"), QStringLiteral("No"), 600, false, GridCodes::EditNone);
    shrColumn(groups_, QStringLiteral("groupCaption"), QStringLiteral("Grup"), 5000, true, GridCodes::EditNone);
    shrColumn(groups_, QStringLiteral("groupRowStyle"), QStringLiteral("groupRowStyle"), 0, false, GridCodes::EditNone);
    groups_->setDataMode(1);
    groups_->setAllowAddNew(false);
    groups_->setAllowDelete(false);
    groups_->setAllowEdit(false);
    gx_ = new clsGridEX(this);
    gx_->init(groups_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    groupRs_ = std::make_shared<MuhSatirKaydi>(
        QStringList{QStringLiteral("groupNum"), QStringLiteral("groupCaption"), QStringLiteral("groupRowStyle")},
        QList<int>{GridDataType::Integer, GridDataType::Text, GridDataType::Text});
    for (const DsonuGrup &g : puDsonuGrupListe_obj())
        if (g.groupRowStyle == QStringLiteral("AnaGrup"))
            groupRs_->append({g.groupNum, g.groupCaption, g.groupRowStyle});
    groups_->setRecordSet(groupRs_);
    // The signal also comes when just the column changes, so the rows are compared; otherwise each
    // step sideways would reread the headers and lose the current one.
    connect(gx_, &clsGridEX::rowColChange, this, [this](int lastRow, int) {
        if (lastRow != groups_->row())
            groupChanged();
    });
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 39 && *shift == 1) {  // Shift+Right
            *key = 0;
            panes_[1]->raise();
            lines_->setFocus();
        } else if (*key == 40 && *shift == 1) {  // Shift+Down
            *key = 0;
            panes_[0]->raise();
            list_->setFocus();
        }
    });
}

void FrmMuhSihHazir::buildRefs()
{
    refs_ = new GridControl(dpane_);
    refs_->setObjectName(QStringLiteral("GridSihYar"));
    shrColumn(refs_, QStringLiteral("RowID"), QStringLiteral("Satır"), 600, true, GridCodes::EditNone);
    shrColumn(refs_, QStringLiteral("Açıklama"), QStringLiteral("Hesaplanacak Alanı Seçin"), 3000, true, GridCodes::EditNone);
    shrColumn(refs_, QStringLiteral("Hesap Adı"), QStringLiteral("Hesap Adı"), 0, false, GridCodes::EditNone);
    refs_->setDataMode(1);
    refs_->setAllowAddNew(false);
    refs_->setAllowDelete(false);
    refs_->setAllowEdit(false);
    rx_ = new clsGridEX(this);
    rx_->init(refs_, nullptr, this);
    refRs_ = std::make_shared<MuhSatirKaydi>(QStringList{QStringLiteral("RowID"), QStringLiteral("Açıklama"), QStringLiteral("Hesap Adı")},
                                             QList<int>{GridDataType::Integer, GridDataType::Text, GridDataType::Text});
    connect(rx_, &clsGridEX::dblClickCell, this, [this] { FormulFormClose(true); });
    // Enter and Escape have to be caught at the inner table view, which receives the keys;
    // eventFilter() compares with the same object.
    refs_->tableView()->installEventFilter(this);
}

void FrmMuhSihHazir::FormLoad_Mahsup()
{
    setWindowTitle(QStringLiteral("Sihirbaz Hazırlama"));
    lx_->setColVisible(QStringLiteral("Evrak Tipi"), true);
    lx_->setColVisible(QStringLiteral("Evrak Türü"), true);
    // The empty list clears old items and sets the column up as a drop-down that shows texts for
    // numbers; VListRead_ETip() then supplies the entries.
    shrValues(list_->columns().item(QStringLiteral("Evrak Tipi")), {});
    VListRead_ETip(lx_, QStringLiteral("Evrak Tipi"));
    GridColumn *tur = list_->columns().item(QStringLiteral("Evrak Türü"));
    tur->setEditType(GridCodes::EditDropDown);
    tur->setReplaceValues(true);
    mdlQuxorDB::VListRead_ETur(lx_, QStringLiteral("Evrak Türü"), false, 0);
    action(QStringLiteral("Sihirbaz_Grupları"))->setVisible(true);
}

void FrmMuhSihHazir::FormLoad_Kdv()
{
    setWindowTitle(QStringLiteral("KDV Mahsup Sihirbazı Hazırlama"));
    // The VAT run reads only the fixed template: a copy of it under another
    // header would never be used.
    action(QStringLiteral("Sihirbaz_Kopyala"))->setVisible(false);
}

void FrmMuhSihHazir::FormLoad_DonemSonu()
{
    setWindowTitle(QStringLiteral("Kapanış Sihirbazı Hazırlama"));
    lx_->setColVisible(QStringLiteral("fld_00_digeræ"), true);
    action(QStringLiteral("Sihirbaz_Kopyala"))->setVisible(false);
    action(QStringLiteral("SihirbazWizard"))->setVisible(true);
    action(QStringLiteral("DigerAllChanged"))->setVisible(true);
    // Looks through the menu's actions by object name, as the separator has no key that action()
    // could find.
    for (QAction *a : chrome_->findChildren<QAction *>())
        if (a->objectName() == QStringLiteral("sepAll"))
            a->setVisible(true);
}

void FrmMuhSihHazir::prGridEX2ClmnVlist()
{
    GridColumn *tutar = lines_->columns().item(QStringLiteral("Tutar Tipi"));
    GridColumn *katsayi = lines_->columns().item(QStringLiteral("fld_00_katsayiTipæ"));
    shrValues(tutar, sihTutarTipleri(formType_));
    // The same function supplies the fallback in the save callback, so a new line shows the type
    // it will be saved with even if the cell is never touched.
    tutar->setDefaultValue(sihYeniTutarTipi(formType_));
    shrValues(katsayi, sihKatsayiTipleri());
    katsayi->setDefaultValue(0);
    // The three modes use different columns: the stock mark is for journal templates, the amount
    // type for the other two, and coefficient and source for period-end templates. Hidden columns
    // still hold their values and are saved with the line.
    lines_->columns().item(QStringLiteral("Stok"))->setVisible(formType_ == SihMahsup);
    tutar->setVisible(formType_ != SihMahsup);
    katsayi->setVisible(formType_ == SihDonemSonu);
    lines_->columns().item(QStringLiteral("fld_00_kaynakæ"))->setVisible(formType_ == SihDonemSonu);
    if (!sihYeniDeger(formType_).isEmpty())
        lines_->columns().item(QStringLiteral("Değer"))->setDefaultValue(sihYeniDeger(formType_));
}

// Panes are numbered from 1 and stored from 0, so "DPane2" is panes_[1], the lines. All four exist
// in every mode and are just hidden where unused, which lets the rest of the class raise or enable
// them without a check.
void FrmMuhSihHazir::DPaneGet()
{
    const bool list = formType_ != SihKdv;
    panes_[0] = dPaneCreate(dpane_, DockingPane::DockLeft, list_, DockingPane::NoCloseable | DockingPane::NoFloatable,
                            QStringLiteral("Sihirbaz Listesi"), nullptr, 1);
    panes_[1] = dPaneCreate(dpane_, DockingPane::DockRight, lines_, DockingPane::NoCloseable | DockingPane::NoFloatable,
                            QStringLiteral("Sihirbaz İçeriği"), nullptr, 2);
    panes_[2] = dPaneCreate(dpane_, DockingPane::DockLeft, groups_, DockingPane::NoCloseable | DockingPane::NoFloatable,
                            QStringLiteral("Kapanış Grupları"), nullptr, 3);
    panes_[3] = dPaneCreate(dpane_, DockingPane::DockRight, refs_, 0, QStringLiteral("Formül"), nullptr, 4);
    for (int i = 0; i < 4; ++i)
        panes_[i]->setObjectName(QStringLiteral("DPane%1").arg(i + 1));
    // Puts the groups above the template list; the Shift+Up and Shift+Down keys between the two
    // grids follow this layout.
    if (formType_ == SihDonemSonu)
        dpane_->splitDockWidget(panes_[2], panes_[0], Qt::Vertical);
    panes_[0]->setVisible(list);
    panes_[2]->setVisible(formType_ == SihDonemSonu);
    // The reference pane floats and stays hidden until FormulFormOpen() places it under the value
    // cell.
    panes_[3]->setFloating(true);
    panes_[3]->hide();
    if (list)
        dpane_->resizeDocks({panes_[0], panes_[1]}, {formType_ == SihDonemSonu ? 400 : 360, 600}, Qt::Horizontal);
}

QDockWidget *FrmMuhSihHazir::pane(int number) const { return number >= 1 && number <= 4 ? panes_[number - 1] : nullptr; }

// Gives an empty text when no row or the new row is current, which toInt() turns into 0. A caller
// asking for the inflation type of a header not yet saved thus gets 0 and needs no check of its
// own.
QString FrmMuhSihHazir::listValue(const QString &field) const
{
    if (!list_ || list_->row() <= 0 || list_->isNewRowPosition(list_->row()))
        return QString();
    const int r = list_->sourceRowAt(list_->row());
    return r < 0 ? QString() : listRs_->value(r, field).toString();
}

// Unlike listValue() this also answers for the new line, whose position is negative, so the edit
// rules can judge a line before it is saved. An invalid QVariant comes back when no row is current
// or the field is not a column.
QVariant FrmMuhSihHazir::lineValue(const QString &field) const
{
    if (!lines_ || lines_->row() == 0)  // the new line's position is negative
        return QVariant();
    GridColumn *c = lines_->columns().item(field);
    return c ? lines_->value(lines_->row(), c) : QVariant();
}

// The result has three meanings: -1 is the fixed VAT template, 0 is no stored template, and a
// positive number is the RowID of a listed one. Callers therefore test for != 0 when any template
// will do and for > 0 when it must be one from the list.
qint32 FrmMuhSihHazir::currentTemplate() const
{
    if (formType_ == SihKdv)
        return -1;
    const int r = list_ && list_->row() > 0 && !list_->isNewRowPosition(list_->row()) ? list_->sourceRowAt(list_->row()) : -1;
    return r < 0 || !listRs_->isStored(r) ? 0 : listRs_->value(r, 0).toInt();
}

// 0 outside period-end mode, where the headers are read and saved without a group.
int FrmMuhSihHazir::currentGroup() const
{
    if (formType_ != SihDonemSonu || !groups_ || groups_->row() <= 0)
        return 0;
    const int r = groups_->sourceRowAt(groups_->row());
    return r < 0 ? 0 : groupRs_->value(r, 0).toInt();
}

QString FrmMuhSihHazir::currentGroupCaption() const
{
    const int r = groups_ && groups_->row() > 0 ? groups_->sourceRowAt(groups_->row()) : -1;
    return r < 0 ? QString() : groupRs_->value(r, 1).toString();
}

int FrmMuhSihHazir::headerEnflasyonTipi() const { return listValue(QStringLiteral("fld_00_enflasyonTipæ")).toInt(); }

// Counts stored lines, leaving out one still being entered. satirSil() and the "Formül" check use
// it together with the line numbers, which relies on the numbers running from 1 without gaps: with
// five stored lines, the last one has RowID 5.
int FrmMuhSihHazir::lineCount() const
{
    int n = 0;
    for (int r = 0; r < lineRs_->recordCount(); ++r)
        if (lineRs_->isStored(r))
            ++n;
    return n;
}

// Rereads the headers of the current group and makes the one numbered keep current, or the first
// when keep is 0 or no longer there. An open edit is cancelled first, because the record set it
// belongs to is cleared on the next line.
void FrmMuhSihHazir::listOku(qint32 keep)
{
    list_->cancelRowEdit();
    listRs_->clear();
    bool ok = true;
    const QList<SihBaslik> rows = sihBasliklar(cn_, formType_, currentGroup(), &ok);
    if (!ok)
        say(QStringLiteral("Sihirbazlar okunamadı."), qx::IconCritical);
    int at = -1;
    for (const SihBaslik &h : rows) {
        const int i = listRs_->append({h.rowId, h.adi, h.tip, h.grup, h.siralama, h.evrakTipi, h.evrakTuru, h.enflasyonTipi, h.diger});
        if (h.rowId == keep)
            at = i;
    }
    // The scroll position is taken before the record set is bound again and restored afterwards,
    // so the list does not jump under the user after a move or a save.
    const int first = list_->firstRow();
    list_->setRecordSet(listRs_);
    if (list_->rowCount() > 0) {
        int pos = 1;
        for (int p = 1; p <= list_->rowCount(); ++p)
            if (list_->sourceRowAt(p) == at)
                pos = p;
        list_->setRow(pos);
        if (first > 0)
            list_->setFirstRow(first);
    }
    // A template is numbered -1 for VAT or by its RowID, and 0 means none; -2 matches none of the
    // values currentTemplate() gives here, so templateChanged() must read the lines again even if
    // the same template is still current.
    shown_ = -2;
    templateChanged();
}

// listOku(0) stops on the first header, so the last row is then made current and its lines are
// loaded.
void FrmMuhSihHazir::puWizardListRefresh()
{
    listOku(0);
    if (list_->rowCount() > 0)
        list_->setRow(listRs_->recordCount());
    templateChanged();
}

// The one place that keeps lines and header together. It may be called freely: the lines are read
// when the number differs from the one shown, and otherwise just the pane and the commands are
// refreshed. Without a stored template the line pane is disabled, so nothing can be typed that
// would have no header.
void FrmMuhSihHazir::templateChanged()
{
    const qint32 id = currentTemplate();
    if (id != shown_) {
        shown_ = id;
        satirOku();
    }
    panes_[1]->setEnabled(id != 0);
    updateCommands();
}

// What must exist before copying to another ledger depends on how much is copied: a current or
// selected template in journal mode, at least one stored line for VAT, at least one listed header
// in period-end mode. Printing accepts the VAT template with its -1, while copying in place needs
// a listed journal template.
void FrmMuhSihHazir::updateCommands()
{
    const qint32 id = currentTemplate();
    bool copyTo = false;
    if (formType_ == SihMahsup)
        copyTo = mukSelect_ && (id != 0 || !list_->selectedPositions().isEmpty());
    else if (formType_ == SihKdv)
        copyTo = mukSelect_ && lineCount() > 0;
    else
        copyTo = mukSelect_ && listRs_->recordCount() > 0;
    action(QStringLiteral("Sihirbazı_Başka_Mükellefe/Yıla_Kopyala"))->setEnabled(copyTo);
    action(QStringLiteral("Sihirbaz_Kopyala"))->setEnabled(formType_ == SihMahsup && id > 0);
    action(QStringLiteral("Sihirbazı_Yazdır"))->setEnabled(id != 0);
}

// Loads the lines of the current template, or leaves the grid empty without one. The open edit is
// cancelled before the record set is cleared, and the account names are looked up anew for each
// line, so a renamed account shows its present name.
void FrmMuhSihHazir::satirOku()
{
    lines_->cancelRowEdit();
    lineRs_->clear();
    const qint32 id = currentTemplate();
    if (id != 0) {
        bool ok = true;
        for (const SihSatir &s : sihSatirlar(cn_, id, &ok))
            lineRs_->append({s.rowId, s.sihirbazRowId, s.kayit, s.hesapKodu, s.stok, s.tutarTipi, s.katsayiTipi, s.ba, s.deger,
                             s.ozelKod1, s.ozelKod2, s.ozelKod3, prHesapAdi_str(s.hesapKodu), s.kaynak});
        if (!ok)
            say(QStringLiteral("Sihirbaz satırları okunamadı."), qx::IconCritical);
    }
    lines_->setRecordSet(lineRs_);
    if (lines_->rowCount() > 0)
        lines_->setRow(1);
    prGridEX2RowChange();
}

void FrmMuhSihHazir::groupChanged()
{
    if (formType_ != SihDonemSonu)
        return;
    // The menu text carries the group it will work for, so it has to be set again with each change
    // of group, before the headers of that group are read.
    action(QStringLiteral("SihirbazWizard"))
        ->setText(QStringLiteral("Hızlı Sihirbaz Hazırlama (") + currentGroupCaption() + QLatin1Char(')'));
    chrome_->finish();
    listOku(0);
}

void FrmMuhSihHazir::prGridEX2RowChange()
{
    // A template the quick wizard wrote from documents takes no lines of hand.
    lines_->setAllowAddNew(currentTemplate() != 0 && headerEnflasyonTipi() != 4);
    prGridEX2ClmnSelectable();
}

// The coefficient column can be entered when the header has an inflation type and the line was not
// written automatically. The new line counts as manual, since it has no source yet.
void FrmMuhSihHazir::prGridEX2ClmnSelectable()
{
    const bool automatic =
        lines_->row() > 0 && !lines_->isNewRowPosition(lines_->row()) && lineValue(QStringLiteral("fld_00_kaynakæ")).toInt() == 1;
    dx_->setColSelectable(QStringLiteral("fld_00_katsayiTipæ"), !automatic && headerEnflasyonTipi() != 0);
}

QString FrmMuhSihHazir::prHesapAdi_str(const QString &codes) const
{
    if (codes.trimmed().isEmpty())
        return QString();
    QString names, why;
    // The name cell says what could not be read instead of a name.
    return sihHesapAdlari(cn_, codes, &names, &why) ? names : why;
}

// Runs before a typed value reaches the cell. Writing to *value replaces what was typed, and
// setting *cancel refuses it; leaving both alone accepts the value as it is.
void FrmMuhSihHazir::lineCellCommit(int pos, int colIndex, const QVariant &oldValue, QVariant *value, bool *cancel)
{
    GridColumn *c = lines_->columns().item(colIndex);
    if (!c)
        return;
    const QString key = c->key();
    if (key == QStringLiteral("Değer")) {
        *value = sihDegerYazildi(value->toString());
    } else if (key.startsWith(QStringLiteral("Özel Kod"))) {
        *value = sihHucreTemizle(value->toString());
    } else if (key == QStringLiteral("Hesap Kodu") && formType_ != SihMahsup) {
        const QString code = sihHucreTemizle(value->toString()).trimmed();
        *value = code;
        // An empty cell has nothing to look up, and a text with "|" holds several codes, which the
        // check for a single account could not answer.
        if (code.isEmpty() || code.contains(QLatin1Char('|')))
            return;
        QString why;
        const qint8 kind = MdlQuxorGenel::MUH_HesapKontrol(code, cn_, &why);
        // A chart that could not be read is not the same as a missing account: the value is
        // refused with the reason, and no new account is offered.
        if (kind == MdlQuxorGenel::kHesapOkunamadi) {
            say(why, qx::IconCritical);
            *cancel = true;
            return;
        }
        // Any other kind than 0 means the code was found. With 0 the user is asked whether to
        // define it; refusing, or failing to save the account, also refuses the cell, so an
        // unknown code does not stay by this route.
        if (kind != 0)
            return;
        if (MdlCtlForm::puQuit_bln())
            return;
        if (say(QStringLiteral("Bu kodda bir hesap bulunamadı.\nTanımlamak ister misiniz?"), qx::IconExclamation, qx::MsgYesNo) !=
            qx::ResYes) {
            *cancel = true;
            return;
        }
        QString made = code;
        // The cell takes the code from made after the call, not the typed one, so a code settled
        // while the account was being defined is the one that is kept.
        if (!MUH_HesapKAYIT(made, QString(), QString(), QString(), QString(), false, true, cn_, true)) {
            *cancel = true;
            return;
        }
        *value = made;
    } else if (key == QStringLiteral("Tutar Tipi")) {
        const int kind = value->toInt();
        // "Formül" needs a line before it to refer to.
        const bool first = lines_->isNewRowPosition(pos) ? lineCount() == 0 : lineValue(QStringLiteral("RowID")).toInt() <= 1;
        if (!sihTutarTipiSecilir(formType_, kind) || (kind == 1 && first))
            *cancel = true;
    }
    Q_UNUSED(oldValue);
}

void FrmMuhSihHazir::lineCellCommitted(int colIndex)
{
    GridColumn *c = lines_->columns().item(colIndex);
    if (!c)
        return;
    const QString key = c->key();
    if (key == QStringLiteral("Hesap Kodu")) {
        const QString code = lineValue(key).toString().trimmed();
        // Without an account there is nothing to post to, so the posting mark and the name go with
        // the code. The edit rules then keep the mark from being set again until a code is
        // entered.
        if (code.isEmpty()) {
            dx_->setValueC(QStringLiteral("Kayıt"), false);
            dx_->setValueC(QStringLiteral("Hesap Adı"), QString());
            return;
        }
        // The stock mark is taken over from the chart for a single code. With several codes joined
        // by "|" it is left as it stands.
        if (!code.contains(QLatin1Char('|'))) {
            bool stock = false;
            const QString name = MUH_HesapADI(code, &stock, cn_);
            dx_->setValueC(QStringLiteral("Stok"), stock);
        }
        dx_->setValueC(QStringLiteral("Hesap Adı"), prHesapAdi_str(code));
        dx_->setValueC(QStringLiteral("Kayıt"), true);
    } else if (key == QStringLiteral("Tutar Tipi") && formType_ != SihMahsup) {
        // A change of type replaces the value, including a formula typed earlier, because the old
        // text belonged to the old type. A changed coefficient type below does the same with its
        // own text.
        dx_->setValueC(QStringLiteral("Değer"), prListSetValue_str(formType_, lineValue(key).toInt()));
    } else if (key == QStringLiteral("fld_00_katsayiTipæ")) {
        dx_->setValueC(QStringLiteral("Değer"), sihKatsayiDeger(lineValue(key).toInt()));
    }
}

void FrmMuhSihHazir::hesapButon()
{
    if (lines_->row() > 0 && !lines_->isNewRowPosition(lines_->row()) && lineValue(QStringLiteral("fld_00_kaynakæ")).toInt() == 1)
        return;
    const QString cell = lineValue(QStringLiteral("Hesap Kodu")).toString();
    const QStringList parts = cell.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // In journal mode the cell may hold several codes, and the list opens at the last one:
    // "100|120" searches for 120. The chosen code is then joined to the cell there, while in the
    // other modes it takes the place of the old code.
    const QString find = formType_ == SihMahsup ? (parts.isEmpty() ? QString() : parts.last().trimmed()) : cell.trimmed();
    const QString code = MUH_HesapListe(find, false, QString(), QString(), cn_);
    if (code.isEmpty())
        return;
    const QString now = formType_ == SihMahsup ? sihHesapEkle(cell, code) : code;
    dx_->setValueC(QStringLiteral("Hesap Kodu"), now);
    // The follow-up for a changed code is called directly, so that name, stock mark and posting
    // mark match the code chosen from the list just as they do for a typed one.
    lineCellCommitted(lines_->columns().item(QStringLiteral("Hesap Kodu"))->index());
    lines_->setFocus();
}

// Works on the stored rows among the selected ones and falls back to the current template when
// there are none; a row still being entered is passed over. The list is read again even after a
// failure, so it shows what is really stored.
void FrmMuhSihHazir::listSil()
{
    if (formType_ == SihKdv)
        return;
    QList<qint32> ids;
    for (int p : list_->selectedPositions()) {
        const int r = list_->sourceRowAt(p);
        if (r >= 0 && listRs_->isStored(r))
            ids << listRs_->value(r, 0).toInt();
    }
    if (ids.isEmpty() && currentTemplate() > 0)
        ids << currentTemplate();
    if (ids.isEmpty())
        return;
    if (say(QStringLiteral("Bu sihirbaz(lar) silinecek. Eminmisiniz?"), qx::IconExclamation, qx::MsgYesNo) != qx::ResYes)
        return;
    QString err;
    if (!sihBaslikSil(cn_, ids, &err))
        say(err, qx::IconCritical);
    listOku(0);
}

void FrmMuhSihHazir::satirSil()
{
    if (lines_->row() <= 0 || lines_->isNewRowPosition(lines_->row()))
        return;
    const qint32 id = lineValue(QStringLiteral("RowID")).toInt();
    // Only the last line goes, so that the numbers formulas name stay.
    if (id != lineCount())
        return;
    if (say(QStringLiteral("Seçili Kayıt Silinecek. Emin misiniz?"), qx::IconExclamation, qx::MsgYesNo) == qx::ResYes) {
        QString err;
        if (!sihSatirSil(cn_, currentTemplate(), id, &err))
            say(err, qx::IconCritical);
        satirOku();
        // Stays at the end, so several lines can be deleted one after another from the last
        // upwards.
        if (lines_->rowCount() > 0)
            lines_->setRow(lines_->rowCount());
    }
    lines_->setFocus();
}

// Carries a changed other operation on to the templates below, when the menu item is ticked. With
// four templates and a change on the second, the third and fourth are written; the first keeps its
// value.
void FrmMuhSihHazir::digerChanged(qint32 from, int diger)
{
    if (digerYaziyor_ || formType_ != SihDonemSonu || !action(QStringLiteral("DigerAllChanged"))->isChecked())
        return;
    QList<qint32> below;
    bool after = false;
    for (int p = 1; p <= list_->rowCount(); ++p) {
        const int r = list_->sourceRowAt(p);
        if (r < 0 || !listRs_->isStored(r))
            continue;
        const qint32 id = listRs_->value(r, 0).toInt();
        if (after)
            below << id;
        if (id == from)
            after = true;
    }
    if (below.isEmpty())
        return;
    // Blocks a second run while the values are written and the list is reread, which may itself
    // raise row events. The repaint stays off for the same stretch, and from keeps the changed
    // template current.
    digerYaziyor_ = true;
    list_->setRedraw(false);
    QString err;
    if (!sihDigerYaz(cn_, below, diger, &err))
        say(err, qx::IconCritical);
    listOku(from);
    list_->setRedraw(true);
    digerYaziyor_ = false;
}

// The keys must match those given to addItem() letter by letter, Turkish letters and "/" included;
// a key without a branch here does nothing.
void FrmMuhSihHazir::menuClick(const QString &key)
{
    QX_TRACE("FrmMuhSihHazir", "CtlForm1_MenuClick");
    if (key == QStringLiteral("Sihirbaz_Kopyala")) {
        prWizardCopy(cn_, true);
    } else if (key == QStringLiteral("Sihirbazı_Başka_Mükellefe/Yıla_Kopyala")) {
        SIH_KopyalaMuk();
    } else if (key == QStringLiteral("Sihirbaz_Grupları")) {
        puSihirbazGrupForm(this);
        // The groups may have been changed in the window just closed, so the drop-down that shows
        // them is filled again.
        VListRead_ETip(lx_, QStringLiteral("Evrak Tipi"));
    } else if (key == QStringLiteral("Sihirbazı_Yazdır")) {
        SIH_Yazdir();
    } else if (key == QStringLiteral("SihirbazWizard")) {
        frmMuhSihHazirWiz w(this);
        w.setParentGroup(currentGroup());
        w.setParentForm(this);
        w.setCNMuk(cn_);
        if (w.load())
            execDialog(&w);
    } else if (key == QStringLiteral("EnflasyonSihirbazlariSil")) {
        enflasyonSihirbazlariSil();
    } else if (key == QStringLiteral("popupUP")) {
        SIH_TasiHallet(0);
    } else if (key == QStringLiteral("popupDOWN")) {
        SIH_TasiHallet(1);
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    }
}

// Copies the selected stored headers, or the current one when none is selected, into target. A
// copy into the same database makes the last new header current; for another database the present
// one is kept, its number being taken before listOku() clears the list.
void FrmMuhSihHazir::prWizardCopy(const qx::DbConnectionPtr &target, bool message)
{
    QList<qint32> ids;
    QList<int> positions = list_->selectedPositions();
    if (positions.isEmpty() && list_->row() > 0)
        positions << list_->row();
    for (int p : positions) {
        const int r = list_->sourceRowAt(p);
        if (r >= 0 && listRs_->isStored(r))
            ids << listRs_->value(r, 0).toInt();
    }
    if (ids.isEmpty() || !target)
        return;
    WindowKit::BusyCursor busy;
    QList<qint32> made;
    QString err;
    const bool ok = sihKopyala(cn_, ids, target, &made, &err);
    listOku(target == cn_ && !made.isEmpty() ? made.last() : currentTemplate());
    // The wait cursor is given back before a message opens, as the user has to answer it.
    busy.release();
    if (!ok)
        say(err, qx::IconCritical);
    else if (message)
        say(QStringLiteral("Kopyalama işlemi tamamlandı."), qx::IconInformation);
}

void FrmMuhSihHazir::SIH_KopyalaMuk()
{
    QX_TRACE("FrmMuhSihHazir", "SIH_KopyalaMuk");
    if (!mukSelect_)
        return;
    QString folder, file;
    const QString name = MuhMukellef::gf_str_mukCopySelect(folder, file, QStringLiteral("Kopyalanacak Mükellef"));
    if (name.isEmpty())
        return;
    // The ledger already open cannot be its own target. The folder is compared exactly, the file
    // name without regard to case.
    if (folder == mdlQuxorDB::puMukDir_str() && file.compare(mdlQuxorDB::puMukDos_str(), Qt::CaseInsensitive) == 0)
        return;
    const QString path = folder + file;
    QString ask;
    // Journal mode copies the selected templates; the other two modes copy the whole set, and
    // their question warns that what the target already has is cancelled.
    if (formType_ == SihMahsup)
        ask = QStringLiteral("Seçili sihirbaz(lar) '") + name + QStringLiteral("' adlı mükellefe kopyalanacak. Emin misiniz?");
    else if (formType_ == SihKdv)
        ask = QStringLiteral("Tüm K.D.V. sihirbazları '") + name + QStringLiteral("' adlı mükellefe ") +
              QStringLiteral("(eğer varsa) öncekiler iptal edilerek kopyalanacak. Emin misiniz?");
    else
        ask = QStringLiteral("Tüm dönemsonu sihirbazları '") + name + QStringLiteral("' adlı mükellefe ") +
              QStringLiteral("(eğer varsa) öncekiler iptal edilerek kopyalanacak. Emin misiniz?");
    if (say(ask, qx::IconExclamation, qx::MsgYesNo) != qx::ResYes)
        return;
    bool ok = false;
    if (formType_ == SihMahsup) {
        QString err;
        const qx::DbConnectionPtr target = sihHedefAc(path, false, &err);
        if (!target) {
            say(err, qx::IconCritical);
            return;
        }
        // The numbers are gathered after the target has opened, from the selection or else from
        // the current row. The numbers of the copies are not asked for (nullptr), since this
        // window does not show the other ledger.
        QList<qint32> ids;
        for (int p : list_->selectedPositions().isEmpty() ? QList<int>{list_->row()} : list_->selectedPositions()) {
            const int r = list_->sourceRowAt(p);
            if (r >= 0 && listRs_->isStored(r))
                ids << listRs_->value(r, 0).toInt();
        }
        ok = sihKopyala(cn_, ids, target, nullptr, &err);
        target->close();
        if (!ok)
            say(err, qx::IconCritical);
    } else if (formType_ == SihKdv) {
        ok = SIH_Kopyala_Kdv(path);
    } else {
        ok = SIH_Kopyala_DSonu(path);
    }
    if (ok)
        say(QStringLiteral("Sihirbaz Kopyalama İşlemi Tamamlandı.\nLütfen Kopyalanan Mükellef/Yılda Sihirbazdaki Hesap Kodlarını "
                           "Kontrol Ediniz.\nİyi çalışmalar..."),
            qx::IconInformation);
}

// The copy runs only if the target opened, so err holds the reason of whichever step failed. An
// opened target is closed on success and on failure alike; the caller adds the closing message
// when true comes back.
bool FrmMuhSihHazir::SIH_Kopyala_Kdv(const QString &targetPath)
{
    QString err;
    const qx::DbConnectionPtr target = sihHedefAc(targetPath, true, &err);
    const bool ok = target && sihKdvKopyala(cn_, target, &err);
    if (target)
        target->close();
    if (!ok)
        say(err, qx::IconCritical);
    return ok;
}

// Same course as the VAT copy, with all period-end templates of the open ledger as the source.
bool FrmMuhSihHazir::SIH_Kopyala_DSonu(const QString &targetPath)
{
    QString err;
    const qx::DbConnectionPtr target = sihHedefAc(targetPath, true, &err);
    const bool ok = target && sihDonemSonuKopyala(cn_, target, &err);
    if (target)
        target->close();
    if (!ok)
        say(err, qx::IconCritical);
    return ok;
}

// Moves the current template one place, 0 upwards and 1 downwards, by exchanging its order with
// its neighbour: at position 3 with direction 0 it changes places with position 2. The first row
// upwards, the last downwards and the new row are ignored. listOku(a) keeps the moved template
// current, so the key can be pressed again.
void FrmMuhSihHazir::SIH_TasiHallet(int direction)
{
    if (formType_ != SihDonemSonu)
        return;
    const int pos = list_->row();
    const int count = listRs_->recordCount();
    if (pos <= 0 || list_->isNewRowPosition(pos) || (direction == 0 && pos <= 1) || (direction == 1 && pos >= count))
        return;
    const int other = direction == 0 ? pos - 1 : pos + 1;
    const qint32 a = listRs_->value(list_->sourceRowAt(pos), 0).toInt();
    const qint32 b = listRs_->value(list_->sourceRowAt(other), 0).toInt();
    QString err;
    if (!sihSiraDegistir(cn_, a, b, &err))
        say(err, qx::IconCritical);
    listOku(a);
}

void FrmMuhSihHazir::SIH_Yazdir()
{
    if (currentTemplate() == 0)
        return;
    GridPrinterProperties &pp = lines_->printerProperties();
    pp.headerTexts[0] = windowTitle();
    // The VAT template is not taken from the list, so its name is written out here instead of
    // being read from the current header.
    pp.headerTexts[1] = QStringLiteral("Sihirbaz Adı : ") + (formType_ == SihKdv ? QStringLiteral("KDV Mahsup")
                                                                                  : listValue(QStringLiteral("Sihirbaz Adı")));
    pp.footerTexts[1] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), dx_);
}

void FrmMuhSihHazir::enflasyonSihirbazlariSil()
{
    if (say(QStringLiteral("Tüm enflasyon sihirbazları silinecek.\nEmin misiniz?"), qx::IconCritical, qx::MsgYesNo) != qx::ResYes)
        return;
    QString err;
    if (!sihEnflasyonSil(cn_, &err))
        say(err, qx::IconCritical);
    listOku(0);
}

void FrmMuhSihHazir::FormulFormOpen()
{
    const qint32 header = currentTemplate();
    if (header == 0)
        return;
    const bool saved = lines_->row() > 0 && !lines_->isNewRowPosition(lines_->row());
    const qint32 current = saved ? lineValue(QStringLiteral("RowID")).toInt() : 0;
    refRs_->clear();
    for (const SihSatir &s : sihSatirlar(cn_, header)) {
        if (saved && s.rowId >= current)
            continue;
        // A line without an account code is shown by its value instead, so a formula line can
        // still be told apart in the list.
        const bool account = !s.hesapKodu.trimmed().isEmpty();
        refRs_->append({s.rowId, account ? s.hesapKodu : s.deger,
                        account ? prHesapAdi_str(s.hesapKodu) : QStringLiteral("Formul Satırı")});
    }
    refs_->setRecordSet(refRs_);
    if (refs_->rowCount() > 0)
        refs_->setRow(refs_->rowCount());
    QDockWidget *p = panes_[3];
    p->setFloating(true);
    // The pane opens at the lower left corner of the current cell, converted from the viewport to
    // screen coordinates because it floats as a window of its own.
    const QRect cell = lines_->tableView()->visualRect(lines_->tableView()->currentIndex());
    p->move(lines_->tableView()->viewport()->mapToGlobal(cell.bottomLeft()));
    p->resize(360, 240);
    p->show();
    p->raise();
    refs_->setFocus();
}

void FrmMuhSihHazir::FormulFormClose(bool accept)
{
    QDockWidget *p = panes_[3];
    if (!p->isVisible())
        return;
    const int r = refs_->row() > 0 ? refs_->sourceRowAt(refs_->row()) : -1;
    p->hide();
    lines_->setFocus();
    if (!accept || r < 0)
        return;
    QString v = lineValue(QStringLiteral("Değer")).toString() + QLatin1Char('{') + refRs_->value(r, 0).toString() + QLatin1Char('}');
    if (!v.trimmed().startsWith(QLatin1Char('=')))
        v.prepend(QLatin1Char('='));
    dx_->setValueC(QStringLiteral("Değer"), v);
    lines_->setViewCol(lines_->viewIndexOf(lines_->columns().item(QStringLiteral("Değer"))) + 1);
}

// Enter accepts the chosen line and Escape closes without it. Returning true ends the event here,
// so the table does not act on the key too; other keys and objects go on to the base class.
bool FrmMuhSihHazir::eventFilter(QObject *o, QEvent *e)
{
    if (refs_ && o == refs_->tableView() && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            FormulFormClose(true);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            FormulFormClose(false);
            return true;
        }
    }
    return ModuleWindow::eventFilter(o, e);
}

// Edits still open are dropped, not saved, and this comes before sihBosBaslikSil() works on the
// stored headers. An error there is reported, but it does not hold the window open.
void FrmMuhSihHazir::closing()
{
    QX_TRACE("FrmMuhSihHazir", "Form_Unload");
    lines_->cancelRowEdit();
    list_->cancelRowEdit();
    QString err;
    if (!sihBosBaslikSil(cn_, &err))
        say(err, qx::IconCritical);
}

namespace MdlMuhasebe {

// The window's object name and title go into the message, so both should be set before anything is
// said. The title changes with the form type, and the message box follows it.
int sihSay(const QWidget *window, const QString &text, int icon, int buttons, int defaultButton)
{
    return qx::Messages(window->objectName()).sayTitled(window->windowTitle(), text, icon, buttons, defaultButton);
}

// Opens the preparation window for one kind and returns when it is closed. All setters come before
// load(), which reads them; if load() returns false, no window appears.
void sihirbazHazirAc(QWidget *parent, int kind, const qx::DbConnectionPtr &cn, int firmaSablon, bool mukSelect)
{
    FrmMuhSihHazir w(parent);
    w.setFormType(kind);
    w.setFirmaSablon(firmaSablon);
    w.setMukSelect(mukSelect);
    w.setCNMuk(cn);
    if (!w.load())
        return;
    // The target kept in MuhRun is shared beyond this window, so it is remembered before the
    // dialog runs and put back afterwards; what is done inside does not change it for the caller.
    const int keep = MuhRun::goTo();
    execDialog(&w);
    MuhRun::setGoTo(keep);
}

// Uses the connection that mdlQuxorDB holds under 1 and passes true for mukSelect, without which
// updateCommands() keeps copying to another ledger disabled.
void puSihirbazHazirForm(int kind, QWidget *parent) { sihirbazHazirAc(parent, kind, mdlQuxorDB::puCn_ado(1), 1, true); }

}  // namespace MdlMuhasebe

#include "moc_FrmMuhSihHazir.cpp"
