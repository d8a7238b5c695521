/*
 * Edits the notes of one statement and period in a list grid and, for a balance sheet, shows the
 * current note's table in one of four panes below it. load() builds the grids, fills the list
 * through listOku(), and lets xxRChangeProcess() choose the pane from the current note's Tipi. The
 * grids work over MuhSatirKaydi record sets whose callbacks write a row through MdlMuhasebe when
 * it is committed. Table rows take their code, type and order number from the current list row, so
 * the list position is shared state that both reading and saving depend on. After an addition or a
 * deletion the list is read again and the pane chosen anew.
 */
#include "muh/FrmMuhDipNot.h"
#include "muh/MuhSatirKaydi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MdlMuhasebe_DipNot.h"
#include "muh/core/MuhDb.h"
#include "qxrforms/FrmQxrFaaliyet.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QVBoxLayout>

namespace {

// The order is that of the SELECT in listOku() and of the type list in buildUi(), and the list's
// callback reads RowID and Values by positions 0 and 2. Moving a name here means moving it in all
// of them.
const QStringList kDnListFields = {QStringLiteral("RowID"), QStringLiteral("Kodu"), QStringLiteral("Values"),
                                   QStringLiteral("SıraNo"), QStringLiteral("Tipi")};

// The visible columns of each table kind: field, caption, amount format.
struct DnKolon
{
    // An empty format marks a text column; any other makes buildUi() type the column Double, align
    // it right and sort it as a number.
    const char *field, *caption, *format;
};
// Entry k - 2 belongs to table kind k. The columns of an entry are also the order of the cells
// given to dipNotSatirKaydet() and returned by dipNotSatirAc(): for kind 2, Toplam Tutar is cell
// 3, and the save callback reads it back by that number.
const QList<QList<DnKolon>> kDnTables = {
    {{"Döviz Cinsi", "Döviz Cinsi", ""}, {"Miktar", "Miktar", "#,##0.00"}, {"YTL Kuru", "TL Kuru", "#,##0.0000"},
     {"Toplam Tutar", "Toplam Tutar", "#,##0.00"}},
    {{"Türü", "Türü", ""}, {"Tertibi", "Tertibi", ""}, {"Adedi", "Adedi", ""}, {"Üsleri", "Üsleri", ""},
     {"Toplam Tutar", "Toplam Tutar", "#,##0.00"}},
    {{"Adı", "Adı", ""}, {"Pay Oranı", "Pay Oranı", "#,##0.00"}, {"Pay Tutarı", "Pay Tutarı", "#,##0.00"}},
    {{"Adı", "Adı", ""}, {"Pay Oranı", "Pay Oranı", "#,##0.00"}, {"Toplam Sermayesi", "Toplam Sermayesi", "#,##0.00"},
     {"Son Dönem Karı", "Son Dönem Karı", "#,##0.00"}}};

// The answer matters to notSil(), which compares it with qx::ResYes; the other callers drop it.
int dnSay(const QString &text, int icon, int buttons = qx::MsgOk, int defaultButton = 0)
{
    return qx::Messages(QStringLiteral("FrmMuhDipNot")).say(text, icon, buttons, defaultButton);
}

}  // namespace

// Any formTip but 2 becomes 1, so the rest of the class need only test for 2. A formTip of 7 would
// open the income statement's notes.
FrmMuhDipNot::FrmMuhDipNot(int formTip, int donem, QWidget *parent)
    : ModuleWindow(parent, {}), formTip_(formTip == 2 ? 2 : 1), donem_(donem)
{
    setObjectName(QStringLiteral("FrmMuhDipNot"));
    setProperty("quxorModule", 3);
}

FrmMuhDipNot::~FrmMuhDipNot() = default;

// buildUi() has to run first, since listOku() and the captions both use grids it creates. Failed
// reads and writes are reported, but the window still opens.
bool FrmMuhDipNot::load()
{
    QX_TRACE("FrmMuhDipNot", "Form_Load");
    buildUi();
    listOku();
    // xxDBCaptionAdd: the heading rows carry the captions the grids show now.
    QList<QStringList> captions;
    // Collected in kind order, so captions[0] belongs to kind 2 and captions[3] to kind 5. The
    // income statement takes part too, because its four grids are built even though their panes
    // stay hidden.
    for (int k = 2; k <= 5; ++k)
        captions << xxGridHeaderGet(k);
    QString err;
    if (!MdlMuhasebe::dipNotBasliklariYaz(mdlQuxorDB::puCn_ado(1), formTip_, captions, &err))
        dnSay(err, qx::IconCritical);
    // Brings the panes in line with the row listOku() settled on.
    xxRChangeProcess();
    return true;
}

// The panes come last, because xxDPaneGet() docks grids that must already exist. The callbacks set
// up here run later and look up the current note at that time.
void FrmMuhDipNot::buildUi()
{
    setWindowTitle(formTip_ == 2 ? QStringLiteral("Bilanço Dip Not Tanımları") : QStringLiteral("Gelir Tablosu Dip Not Tanımları"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(formTip_ == 2 ? QStringLiteral("Muhasebe\\Raporlar\\Bilanço\\Dipnot")
                             : QStringLiteral("Muhasebe\\Raporlar\\Gelir Tablosu\\Dipnot"));
    QMenu *menu = chrome_->addMenu(QStringLiteral("&İşlem"));
    addItem(menu, QStringLiteral("Ekle"), QStringLiteral("Ekle"), QKeySequence(Qt::CTRL | Qt::Key_E));

    dpane_ = new DockingPane(this);
    dpane_->setObjectName(QStringLiteral("DPane"));
    lay->addWidget(dpane_, 1);

    list_ = new GridControl(dpane_);
    list_->setObjectName(QStringLiteral("GridEX1"));
    // Key and data field are the same name, so a column can be found by either. Values alone gets
    // an editor.
    const auto listCol = [&](const QString &key, const QString &caption, int width, bool visible) {
        GridColumn *c = list_->columns().add(key);
        c->setCaption(caption);
        c->setDataField(key);
        c->setWidth(width);
        c->setVisible(visible);
        c->setEditType(key == QLatin1String("Values") ? GridCodes::EditTextBox : GridCodes::EditNone);
        return c;
    };
    listCol(QStringLiteral("RowID"), QStringLiteral("RowID"), 0, false);
    // The cell holds the note's code while the value list shows its name. xxDipNotProcess() uses
    // the same list to title a pane.
    GridColumn *kodu = listCol(QStringLiteral("Kodu"), QStringLiteral("Dip Not"), 6500, true);
    kodu->setHasValueList(true);
    kodu->setReplaceValues(true);
    qx::DbRows cat;
    qx::DbStatus st;
    // The catalogue comes through connection 2, the period's own notes through connection 1.
    // Filtering on GB keeps the other statement's notes out of the names.
    if (!MuhDb::rows(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT Kodu, [Adı] FROM MUH_XX_DipNot WHERE GB = ? ORDER BY [SıraNo]"),
                     {formTip_}, &cat, &st))
        dnSay(QStringLiteral("Dipnot kataloğu okunamadı: ") + st.message, qx::IconCritical);
    for (const auto &r : cat.rows)
        kodu->valueList().add(r.value(0).toString(), r.value(1).toString());
    kodu->valueListChanged();
    listCol(QStringLiteral("Values"), QStringLiteral("Değer"), 2600, true);
    listCol(QStringLiteral("SıraNo"), QStringLiteral("SıraNo"), 0, false);
    listCol(QStringLiteral("Tipi"), QStringLiteral("Tipi"), 0, false);
    list_->setDataMode(1);
    // Notes enter through xxDipNotAdd(), which takes them from the catalogue, so the grid offers
    // no blank row.
    list_->setAllowAddNew(false);
    list_->setAllowDelete(false);  // a note goes with its table rows (notSil)
    lx_ = new clsGridEX(this);
    lx_->init(list_);
    lx_->setColSelectable(QStringLiteral("Kodu"), false);
    // The types stand in the order of kDnListFields. The callback sends Values alone, found by
    // RowID, as no other column of the list can be edited.
    listRs_ = std::make_shared<MuhSatirKaydi>(
        kDnListFields, QList<int>{GridDataType::Integer, GridDataType::Text, GridDataType::Text, GridDataType::Integer, GridDataType::Text},
        [this](int r, QString *error) {
            return MdlMuhasebe::dipNotDegerYaz(mdlQuxorDB::puCn_ado(1), listRs_->value(r, 0).toLongLong(),
                                               listRs_->value(r, 2).toString(), error);
        });
    // On the income statement formTip_ is 1, so nothing is cancelled and the value of any note can
    // be typed.
    connect(list_, &GridControl::beforeCellEdit, this, [this](int colIndex, bool *cancel) {
        // A table note's value is its rows, never typed.
        if (formTip_ == 2 && list_->columns().item(colIndex)->key() == QLatin1String("Values") &&
            MdlMuhasebe::dipNotTur(current(QStringLiteral("Tipi"))) != 1)
            *cancel = true;
    });
    // A refusal is named by the rowCommitRefused handler below.
    connect(list_, &GridControl::afterCellCommit, this, [this](int) { (void)list_->commitCurrentRow(); });
    // Since a cell commit is followed at once by a row commit, a refused value is reported right
    // after it was typed. An empty reason stays silent.
    connect(list_, &GridControl::rowCommitRefused, this, [](const QString &why) {
        if (!why.isEmpty())
            dnSay(why, qx::IconCritical);
    });
    // A move between columns leaves the row the same and is ignored. Otherwise each step sideways
    // would clear and reread the note's table.
    connect(lx_, &clsGridEX::rowColChange, this, [this](int lastRow, int) {
        if (lastRow != list_->row())
            xxRChangeProcess();
    });
    connect(lx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 46 && *shift == 0) {  // Delete
            *key = 0;
            notSil();
        } else if (*key == 13 && *shift == 0 && formTip_ == 2) {
            // Enter goes from a table note to its grid. For a single-value note the kind is below
            // 2, so the key is left untouched for the list.
            const int k = MdlMuhasebe::dipNotTur(current(QStringLiteral("Tipi")));
            if (k >= 2) {
                *key = 0;
                tableGrid(k)->setFocus();
            }
        }
    });

    // Slot k - 2 of tables_, tx_, tableRs_ and panes_ belongs to kind k throughout the class.
    for (int k = 2; k <= 5; ++k) {
        static const char *const names[] = {"GridEX2", "GridEX3", "GridEX4", "GridEX5"};
        auto *g = new GridControl(dpane_);
        g->setObjectName(QString::fromUtf8(names[k - 2]));
        // fields and types grow together with the columns, starting with RowID at 0. Field f of
        // the record set is therefore cell f - 1 of a saved row.
        QStringList fields = {QStringLiteral("RowID")};
        QList<int> types = {GridDataType::Integer};
        GridColumn *id = g->columns().add(QStringLiteral("RowID"));
        id->setDataField(QStringLiteral("RowID"));
        id->setVisible(false);
        for (const DnKolon &d : kDnTables.at(k - 2)) {
            const QString field = QString::fromUtf8(d.field);
            GridColumn *c = g->columns().add(field);
            c->setCaption(QString::fromUtf8(d.caption));
            c->setDataField(field);
            // The width follows the length of the field name: "YTL Kuru" has 8 characters and gets
            // 1500, "Pay Oranı" has 9 and gets 1900.
            c->setWidth(field.size() > 8 ? 1900 : 1500);
            c->setEditType(GridCodes::EditTextBox);
            fields << field;
            const bool amount = *d.format != 0;
            types << (amount ? GridDataType::Double : GridDataType::Text);
            if (amount) {
                c->setFormat(QString::fromUtf8(d.format));
                c->setTextAlignment(GridCodes::AlignRight);
                c->setSortType(GridCodes::SortNumeric);
            }
        }
        if (k == 2) {
            // The empty format made Döviz Cinsi a text field, but it holds the currency's RowId.
            // Slot 1 becomes Integer to agree with the integer keys put in the value list below.
            types[1] = GridDataType::Integer;
            GridColumn *cur = g->columns().item(QStringLiteral("Döviz Cinsi"));
            cur->setEditType(GridCodes::EditDropDown);
            cur->setHasValueList(true);
            cur->setReplaceValues(true);
            cur->setWidth(3200);
            qx::DbRows rows;
            qx::DbStatus st;
            if (!MuhDb::rows(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT RowId, [Adı] FROM MUH_XX_DovizTip ORDER BY [Adı]"), {},
                             &rows, &st))
                dnSay(QStringLiteral("Döviz cinsleri okunamadı: ") + st.message, qx::IconCritical);
            for (const auto &r : rows.rows)
                cur->valueList().add(r.value(0).toInt(), r.value(1).toString());
            cur->valueListChanged();
        }
        g->setDataMode(1);
        // Table rows can be added but not deleted one by one.
        g->setAllowAddNew(true);
        g->setAllowDelete(false);
        auto *gx = new clsGridEX(this);
        gx->init(g);
        if (k == 2) {
            // This total is not typed: the save callback takes it from the saved cells and puts it
            // in the record set.
            gx->setColSelectable(QStringLiteral("Toplam Tutar"), false);
            // The currency of a saved row stays; only a new row chooses it.
            connect(g, &GridControl::beforeCellEdit, this, [g](int colIndex, bool *cancel) {
                if (g->columns().item(colIndex)->key() == QStringLiteral("Döviz Cinsi") && !g->isNewRowPosition(g->row()))
                    *cancel = true;
            });
        }
        const int kind = k;
        // Saves one table row. The note's code, type and order number are read from the list at
        // this moment, so the list must still stand on the note whose table is shown.
        tableRs_[k - 2] = std::make_shared<MuhSatirKaydi>(fields, types, [this, kind](int r, QString *error) {
            MuhSatirKaydi &rs = *tableRs_[kind - 2];
            MdlMuhasebe::DipNotSatir row;
            row.rowId = rs.value(r, 0).toLongLong();
            row.kodu = current(QStringLiteral("Kodu"));
            row.tipi = current(QStringLiteral("Tipi"));
            row.gb = formTip_;
            row.donem = donem_;
            // The row's order number lies two above its note's: a note with 10 gives 12, and an
            // empty SıraNo counts as 0 and gives 2.
            row.siraNo = current(QStringLiteral("SıraNo")).toInt() + 2;
            // Starts at 1 because RowID travels separately in row.rowId; an empty RowID becomes 0
            // there.
            for (int f = 1; f < rs.fieldCount(); ++f)
                row.cells << rs.value(r, f);
            // Sifir still refuses the row, but with the reason cleared, so the rowCommitRefused
            // handler shows no message.
            const MdlMuhasebe::DipNotSonuc s = MdlMuhasebe::dipNotSatirKaydet(mdlQuxorDB::puCn_ado(1), row, error);
            if (s == MdlMuhasebe::DipNotSonuc::Sifir)
                error->clear();  // nothing to keep, and nothing to say
            if (s != MdlMuhasebe::DipNotSonuc::Tamam)
                return false;
            // Puts the id back in the record set, so that the next commit of this row passes it
            // on.
            rs.setValue(r, QStringLiteral("RowID"), row.rowId);
            if (kind == 2)
                rs.setValue(r, QStringLiteral("Toplam Tutar"), row.cells.value(3));
            return true;
        });
        connect(g, &GridControl::rowCommitRefused, this, [](const QString &why) {
            if (!why.isEmpty())
                dnSay(why, qx::IconExclamation);
        });
        // The callback changes RowID and Toplam Tutar behind the grid's back; rebinding makes the
        // new values appear.
        connect(g, &GridControl::afterRowCommit, g, [g](bool) { g->rebind(true); });
        tables_[k - 2] = g;
        tx_[k - 2] = gx;
    }
    xxDPaneGet();
    finishChrome(QString());
    resize(formTip_ == 2 ? 900 : 760, formTip_ == 2 ? 620 : 460);
}

// The list pane can be neither closed nor floated, the table panes only not floated. Kind 2 must
// be created first, since panes_[0] is the pane the other three are tabbed onto.
void FrmMuhDipNot::xxDPaneGet()
{
    // The list on top, the four tables below it, attached to one another.
    listPane_ = dPaneCreate(dpane_, DockingPane::DockTop, list_, DockingPane::NoCloseable | DockingPane::NoFloatable,
                            windowTitle(), nullptr, 1);
    for (int k = 2; k <= 5; ++k) {
        panes_[k - 2] = dPaneCreate(dpane_, DockingPane::DockBottom, tables_[k - 2], DockingPane::NoFloatable,
                                    QStringLiteral("DipNot%1").arg(k), k == 2 ? nullptr : panes_[0], k);
        panes_[k - 2]->setObjectName(QStringLiteral("DipNot%1").arg(k));
        if (k > 2)
            dpane_->tabifyDockWidget(panes_[0], panes_[k - 2]);
    }
}

// Columns count from 1. The hidden RowID is left out, so kind 3 gives Türü, Tertibi, Adedi, Üsleri
// and Toplam Tutar. A kind outside 2 to 5 has no grid and gives an empty list.
QStringList FrmMuhDipNot::xxGridHeaderGet(int kind) const
{
    QStringList caps;
    GridControl *g = tableGrid(kind);
    for (int i = 1; g && i <= g->columns().count(); ++i)
        if (g->columns().item(i)->visible())
            caps << g->columns().item(i)->caption();
    return caps;
}

// *free is set only when the function returns true, so a caller must test the result before
// looking at it.
bool FrmMuhDipNot::xxIsAdd(const QString &kodu, bool *free, QString *error) const
{
    bool used = true;
    if (!MdlMuhasebe::dipNotKullanilmis(mdlQuxorDB::puCn_ado(1), kodu, formTip_, donem_, &used, error))
        return false;
    *free = !used;
    return true;
}

// The current RowID is taken before the record set is cleared, because current() reads from that
// set.
void FrmMuhDipNot::listOku()
{
    const QString keep = current(QStringLiteral("RowID"));
    listRs_->clear();
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(mdlQuxorDB::puCn_ado(1),
                     QStringLiteral("SELECT RowID, Kodu, [Values], [SıraNo], Tipi FROM MUH_Dipnot WHERE [Dönem] = ? AND "
                                    "Grid = 'Grid01' AND GB = ? ORDER BY [SıraNo], RowID"),
                     {donem_, formTip_}, &r, &st))
        dnSay(QStringLiteral("Dipnotlar okunamadı: %1").arg(st.message), qx::IconCritical);
    // A source index counted from 0. If the former note is gone, as after a deletion, it stays 0
    // and the first note in SıraNo order becomes current.
    int at = 0;
    for (const auto &row : r.rows) {
        const int i = listRs_->append(QVariantList(row.begin(), row.end()));
        if (row.value(0).toString() == keep)
            at = i;
    }
    list_->setRecordSet(listRs_);
    // Grid rows count from 1 and may be sorted differently from the record set, so the wanted
    // source row is searched for among them.
    if (list_->itemCount() > 0) {
        // Back on the same note, or on the first.
        for (int p = 1; p <= list_->itemCount(); ++p)
            if (list_->sourceRowAt(p) == at)
                list_->setRow(p);
    }
}

// Gives an empty string when there is no grid, record set, current row or source row behind it.
// notSil() relies on this to do nothing on an empty list.
QString FrmMuhDipNot::current(const QString &field) const
{
    if (!list_ || !listRs_ || list_->itemCount() == 0 || list_->row() <= 0)
        return QString();
    const int r = list_->sourceRowAt(list_->row());
    return r < 0 ? QString() : listRs_->value(r, field).toString().trimmed();
}

void FrmMuhDipNot::xxRChangeProcess()
{
    if (formTip_ != 2) {
        for (QDockWidget *p : panes_)
            p->hide();
        return;
    }
    const int k = MdlMuhasebe::dipNotTur(current(QStringLiteral("Tipi")));
    // The other panes are hidden before the wanted one is filled and shown. A single-value note
    // has no pane, so all four disappear.
    for (int i = 2; i <= 5; ++i)
        if (i != k)
            pane(i)->hide();
    if (k >= 2)
        xxDipNotProcess(k);
    listPane_->raise();
    // Focus returns to the list, so the arrow keys go on moving through the notes after a pane has
    // opened.
    list_->setFocus();
}

// Replaces the rows of one table with those of the current note. The Grid column tells the tables
// apart: kind 3 reads 'Grid03', while 'Grid01' is the list itself.
void FrmMuhDipNot::xxDipNotProcess(int kind)
{
    MuhSatirKaydi &rs = *tableRs_[kind - 2];
    rs.clear();
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(mdlQuxorDB::puCn_ado(1),
                     QStringLiteral("SELECT RowID, [Values] FROM MUH_Dipnot WHERE Kodu = ? AND [Dönem] = ? AND GB = ? AND Grid = ? "
                                    "ORDER BY RowID"),
                     {current(QStringLiteral("Kodu")), donem_, formTip_, QStringLiteral("Grid0%1").arg(kind)}, &r, &st)) {
        // An empty table in its place would take typing that overwrites the note's rows.
        pane(kind)->hide();
        dnSay(QStringLiteral("Dipnotun tablosu okunamadı: ") + st.message, qx::IconCritical);
        return;
    }
    for (const auto &row : r.rows) {
        // A stored text with another number of cells shows an empty row.
        QVariantList cells = MdlMuhasebe::dipNotSatirAc(kind, row.value(1).toString());
        // The currency comes out of a stored text and is made an integer to match the value list
        // keys.
        if (kind == 2 && !cells.isEmpty())
            cells[0] = cells.at(0).toInt();
        // With RowID in front, the cells fall into the field order set up in buildUi().
        cells.prepend(row.value(0));
        rs.append(cells);
    }
    tableGrid(kind)->setRecordSet(tableRs_[kind - 2]);
    GridColumn *kodu = list_->columns().item(QStringLiteral("Kodu"));
    const QString code = current(QStringLiteral("Kodu"));
    // The code serves as the title if the catalogue has no name for it. Value list items count
    // from 0, unlike columns.
    QString name = code;
    for (int i = 0; i < kodu->valueList().count(); ++i)
        if (kodu->valueList().item(i).value.toString() == code)
            name = kodu->valueList().item(i).text;
    pane(kind)->setWindowTitle(name);
    pane(kind)->show();
}

void FrmMuhDipNot::xxDipNotAdd()
{
    QX_TRACE("FrmMuhDipNot", "xxDipNotAdd");
    FrmQxrFaaliyet pick(this);
    pick.setFormTip(5);
    pick.setGBTip(qint16(formTip_));
    pick.exec();
    if (pick.Tag() != QLatin1String("-1") || pick.GBKodu().isEmpty())
        return;
    bool free = false;
    QString why;
    if (!xxIsAdd(pick.GBKodu(), &free, &why)) {
        dnSay(why, qx::IconCritical);
        return;
    }
    if (!free) {
        dnSay(QStringLiteral("Bu dipnot daha önce kullanılmış!"), qx::IconExclamation);
        return;
    }
    MdlMuhasebe::DipNotKatalog k;
    k.kodu = pick.GBKodu();
    k.tipi = pick.GBBLtip();
    k.siraNo = pick.GBSiraNo();
    QString err;
    // The code was checked above, yet the insert can still answer Kullanilmis; that is shown as a
    // warning, other failures as errors.
    switch (MdlMuhasebe::dipNotEkle(mdlQuxorDB::puCn_ado(1), formTip_, donem_, k, &err)) {
    case MdlMuhasebe::DipNotSonuc::Tamam:
        listOku();
        // listOku() went back to the note that was current before, so the new one is looked up by
        // its code.
        for (int p = 1; p <= list_->itemCount(); ++p)
            if (list_->sourceRowAt(p) >= 0 && listRs_->value(list_->sourceRowAt(p), QStringLiteral("Kodu")).toString() == k.kodu)
                list_->setRow(p);
        xxRChangeProcess();
        break;
    case MdlMuhasebe::DipNotSonuc::Kullanilmis:
        dnSay(err, qx::IconExclamation);
        break;
    default:
        dnSay(err, qx::IconCritical);
        break;
    }
}

void FrmMuhDipNot::notSil()
{
    const QString id = current(QStringLiteral("RowID"));
    if (id.isEmpty())
        return;
    if (dnSay(QStringLiteral("Bu kayıt(lar) silinecek, emin misiniz?"), qx::IconQuestion, qx::MsgYesNo, 1) != qx::ResYes)
        return;
    QString err;
    if (!MdlMuhasebe::dipNotSil(mdlQuxorDB::puCn_ado(1), id.toLongLong(), &err))
        dnSay(err, qx::IconCritical);
    // Read again even after a failed deletion, so that the list shows what the table holds.
    listOku();
    xxRChangeProcess();
}

void FrmMuhDipNot::menuClick(const QString &key)
{
    if (key == QLatin1String("Ekle"))
        xxDipNotAdd();
}

namespace MuhDipNot {

void MUH_Dipnot(QWidget *parent, int formTip, int donem)
{
    // The window lives on the stack, so the call returns after it has been closed and destroyed
    // with it.
    FrmMuhDipNot w(formTip, donem, parent);
    if (!w.load())
        return;
    w.runModal();
}

}  // namespace MuhDipNot

#include "moc_FrmMuhDipNot.cpp"
