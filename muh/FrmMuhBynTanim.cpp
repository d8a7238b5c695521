/*
 * Edits the stored definition rows of one tax declaration kind in a grid, with a list of tables
 * beside it for the kinds that have one. The static column lists fix the grid's shape; load builds
 * it, and chooseTable binds it to the rows of one table through link_. Rules computed from kind,
 * table and current row then decide which columns show and which may be edited. A typed cell
 * passes beforeCellCommit, which normalises it and refuses unknown accounts, before the bound grid
 * stores the row. The kind, the variant and the connection must be set before load, since the
 * caption, columns, queries and rules all depend on them.
 */
#include "muh/FrmMuhBynTanim.h"

#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MdlMuhasebe_Beyan.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

using namespace MdlMuhasebe;

namespace {

// The key serves as column key and as data field, so it must match a field name of the query that
// bynTanimSql gives for the kind. Both texts are UTF-8.
struct Col {
    const char *key, *caption;
    int width;
};

QList<Col> columnsOf(int kind)
{
    const QList<Col> codes = {{"Özel Kod 1", "Özel Kod 1", 1000}, {"Özel Kod 2", "Özel Kod 2", 1000}, {"Özel Kod 3", "Özel Kod 3", 1000}};
    QList<Col> c;
    switch (kind) {
    case BynKdv1:
        c = {{"Kod", "Kod", 700},          {"Madde No", "Madde No", 1600}, {"Açıklama", "Açıklama", 4200},
             {"HKod Matrah", "Matrah", 2200}, {"BA Matrah", "B/A", 800},     {"Oran Kdv", "Kdv Oranı", 900},
             {"HKod Vergi", "Kdv", 2200},   {"BA Vergi", "B/A", 800}};
        break;
    case BynStopaj:
        c = {{"Kod", "Kod", 700},   {"Açıklama", "Açıklama", 4200}, {"HKod Matrah", "Gayrisafi Tutar", 2200},
             {"BA Matrah", "B/A", 800}, {"HKod Vergi", "Kesilen Vergi", 2200}, {"BA Vergi", "B/A", 800}};
        break;
    case BynGecici:
        c = {{"Faaliyet Kodu", "Faaliyet Kodu", 1300}, {"Açıklama", "Açıklama", 4600}, {"HKod", "Değer", 2600}};
        break;
    case BynYillik: c = {{"Açıklama", "Açıklama", 5000}, {"HKod", "Değer", 2600}}; break;
    case BynKdv2:
        c = {{"İşlemTür", "İşlem Türü", 3600}, {"HKod_Mtrh", "Matrah", 2200}, {"HKod_Vrg", "Kdv", 2200},
             {"KdvOran", "Kdv Oranı", 900}};
        break;
    case BynKdv4:
        // This kind names its special code fields differently, so it returns its full list here
        // and skips the shared codes appended at the end.
        return {{"fld_str_infoæ", "Açıklama", 4200},   {"fld_dbl_oranæ", "Kdv Oranı", 900},
                {"fld_str_hKodæ", "Hesap Kodu", 2600}, {"fld_str_oKod1æ", "Özel Kod 1", 1000},
                {"fld_str_oKod2æ", "Özel Kod 2", 1000}, {"fld_str_oKod3æ", "Özel Kod 3", 1000}};
    // An unlisted kind leaves c empty and gets just the three special code columns.
    default: break;
    }
    return c + codes;
}

}  // namespace

FrmMuhBynTanim::FrmMuhBynTanim(QWidget *parent) : ModuleWindow(parent, {})
{
    setObjectName(QStringLiteral("FrmMuhBynTanim"));
    setProperty("quxorModule", 3);
}

// Edits are settled first, while the grid and its connection still stand. When load stopped early
// there is no grid, hence the null check.
FrmMuhBynTanim::~FrmMuhBynTanim()
{
    settleBeforeDelete();
    // The grid lets go of its rows before the connection they came over.
    if (grid_) {
        grid_->cancelRowEdit();
        grid_->setRecordSet(nullptr);
    }
    link_.reset();
}

void FrmMuhBynTanim::settleEdits() { settleRows({grid_}); }

// An unknown kind (empty caption) or a missing connection returns false before any widget is made,
// and without a message. The later steps depend on order: chrome before gx_ takes its form,
// columns before valueLists looks them up, link_ before the first chooseTable.
bool FrmMuhBynTanim::load()
{
    QX_TRACE("FrmMuhBynTanim", "Form_Load");
    const QString caption = bynTanimBaslik(beyanTip_, geciciTip_);
    if (caption.isEmpty() || !cn_)
        return false;
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    makeChrome(bynTanimLayoutKey(beyanTip_));
    chrome_->form()->setSBarVisible(false);

    auto *split = new QSplitter(this);
    tablesPane_ = new QGroupBox(QStringLiteral("Tablolar"), split);
    auto *tl = new QVBoxLayout(tablesPane_);
    tables_ = new QListWidget(tablesPane_);
    tables_->setObjectName(QStringLiteral("GridTablolar"));
    tl->addWidget(tables_);
    auto *defs = new QGroupBox(QStringLiteral("Tanımlamalar"), split);
    auto *dl = new QVBoxLayout(defs);
    grid_ = new GridControl(defs);
    grid_->setObjectName(QStringLiteral("GridTanim"));
    dl->addWidget(grid_);
    split->setStretchFactor(1, 1);
    lay->addWidget(split);
    // Kinds without a table list hide the pane; for them the end of load calls chooseTable(-1),
    // which reads with table number 0.
    tablesPane_->setVisible(bynTanimTabloListesi(beyanTip_));

    buildColumns();
    grid_->setDataMode(1);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    const bool kdv2 = beyanTip_ == BynKdv2;
    grid_->setAllowAddNew(kdv2);
    grid_->setAllowDelete(kdv2);
    link_ = std::make_unique<DbGridConnection>(cn_);
    valueLists();

    connect(gx_, &clsGridEX::rowColChange, this, [this](int, int) { applyRowRule(); });
    // Runs before a changed cell is accepted. The text is first brought into its stored form by
    // bynTanimHucre, and the accounts are checked on that form, so what is checked is also what is
    // stored. Null values, that is emptied cells, pass without a check.
    connect(grid_, &GridControl::beforeCellCommit, this,
            [this](int, int colIndex, const QVariant &, QVariant *value, bool *cancel) {
                GridColumn *c = grid_->columns().item(colIndex);
                if (!c || value->isNull())
                    return;
                const QString text = bynTanimHucre(beyanTip_, c->key(), value->toString());
                const QStringList bad = bynTanimIfadeHatali(beyanTip_, c->key(), text, currentRow(), cn_);
                if (!bad.isEmpty()) {
                    // The warning names the row by its describing column, whose key depends on the
                    // kind: the operation type for KDV2, fld_str_infoæ for KDV4 and Açıklama for
                    // the others.
                    QString name = gx_->valueC(beyanTip_ == BynKdv2 ? QStringLiteral("İşlemTür") : QStringLiteral("Açıklama")).toString();
                    if (beyanTip_ == BynKdv4)
                        name = gx_->valueC(QStringLiteral("fld_str_infoæ")).toString();
                    MdlWQForm::MsgBoxEX(bynTanimIfadeUyari(name, c->caption(), bad), QString(), QString(), windowTitle(), 0, 48);
                    *cancel = true;
                    return;
                }
                // Other types keep their original value, so a number is not turned into text on
                // its way to the database.
                if (value->typeId() == QMetaType::QString)
                    *value = text;
                dirty_ = true;  // the bound grid writes the row as it is left
            });
    // In KDV2 the operation type and the VAT rate together identify a row. A duplicate pair
    // cancels the write, and the row stays in edit. A new row has no Ref yet, so null is passed in
    // its place.
    connect(gx_, &clsGridEX::beforeUpdate, this, [this](bool *cancel) {
        if (beyanTip_ != BynKdv2)
            return;
        bool failed = false;
        const QVariant ref = gx_->isNewRow() ? QVariant() : gx_->valueC(QStringLiteral("Ref"));
        if (kdv2Tekrar(cn_, ref, gx_->valueC(QStringLiteral("İşlemTür")), gx_->valueC(QStringLiteral("KdvOran")).toDouble(),
                       &failed)) {
            MdlWQForm::MsgBoxEX(kdv2TekrarMesaj(), QString(), QString(), windowTitle(), 0, 64, 7, std::nullopt, 2, true);
            *cancel = true;
        }
    });
    connect(gx_, &clsGridEX::afterUpdate, this, [this] { dirty_ = true; });
    connect(gx_, &clsGridEX::afterDelete, this, [this] { dirty_ = true; });
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) {
        if (GridColumn *c = grid_->columns().item(colIndex))
            pickAccount(c->key());
    });
    // Connected before the list is filled: the setCurrentRow(0) further down reaches chooseTable
    // through this signal, which loads the first table.
    connect(tables_, &QListWidget::currentRowChanged, this, [this](int r) { chooseTable(r); });
    chrome_->finish();

    QString error;
    // An empty but readable table list is no failure: the window opens and the grid stays unbound.
    // A list that cannot be read shows the error and makes load return false.
    if (bynTanimTabloListesi(beyanTip_)) {
        if (!bynTanimTablolari(beyanTip_, geciciTip_, mdlQuxorDB::puCn_ado(2), cn_, &list_, &error)) {
            MdlWQForm::MsgBoxEX(QStringLiteral("Beyanname tabloları okunamadı.\n") + error, QString(), QString(), caption, 0, 16);
            return false;
        }
        for (const BynTablo &t : list_)
            tables_->addItem(t.adi);
        if (!list_.isEmpty())
            tables_->setCurrentRow(0);
    } else {
        chooseTable(-1);
    }
    resize(960, 520);
    return true;
}

// Turns the column list of the kind into grid columns. Columns holding account expressions get a
// button, whose click ends in pickAccount.
void FrmMuhBynTanim::buildColumns()
{
    for (const Col &c : columnsOf(beyanTip_)) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(c.key));
        col->setCaption(QString::fromUtf8(c.caption));
        col->setDataField(QString::fromUtf8(c.key));
        col->setWidth(c.width);
        const QString key = col->key();
        if (bynTanimIfadeKolonlari(beyanTip_).contains(key))
            col->setButtonStyle(1);  // the account picker
        if (key == QLatin1String("Kod"))
            col->setFormat(QStringLiteral("000"));
        // The side is stored as a number and shown as text: 0 debit, 1 credit, 2 no account. The
        // drop-down keeps other entries from being typed by chance.
        if (key == QLatin1String("BA Matrah") || key == QLatin1String("BA Vergi")) {
            col->setEditType(GridCodes::EditDropDown);
            col->setHasValueList(true);
            col->valueList().add(0, QStringLiteral("Borç"));
            col->valueList().add(1, QStringLiteral("Alacak"));
            col->valueList().add(2, QStringLiteral("Hesap Yok"));
        }
    }
}

// Fills drop-downs from the common database. The columns are used without a null check, so
// buildColumns must already have added Madde No for KDV1 and İşlemTür for KDV2.
void FrmMuhBynTanim::valueLists()
{
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    // The code lists ship with the declarations; without them the codes show as stored.
    if (beyanTip_ == BynKdv1 && mdlDatabaseAdo::DBTableExists(common, {QStringLiteral("BYN_Tevkifat"), QStringLiteral("BYN_IhrKyt")})) {
        GridColumn *c = grid_->columns().item(QStringLiteral("Madde No"));
        c->setEditType(GridCodes::EditDropDown);
        c->setHasValueList(true);
        const ServiceDb::Rows w = ServiceDb::query(
            common, QStringLiteral("SELECT RowId, Kod, Kesir, [Açıklama] FROM BYN_Tevkifat WHERE ( Tip = 0 OR Tip = 2 ) "
                                   "AND ( Kdv2_Kod <> '250' )"));
        // One list mixes two sources: withholding rows are keyed by RowId and export rows by Kod,
        // both as text. A withholding row with RowId 12, Kod 605 and Kesir 5/10 is stored as 12
        // and shown as 605 (5/10) followed by its description.
        for (const QVariantList &r : w.rows)
            c->valueList().add(r.value(0).toString(), r.value(1).toString() + QStringLiteral(" (") + r.value(2).toString() +
                                                          QStringLiteral(") ") + r.value(3).toString());
        const ServiceDb::Rows e = ServiceDb::query(
            common, QStringLiteral("SELECT Kod, [Madde No], [Açıklama] FROM BYN_IhrKyt WHERE ( Kod <> '' )"));
        for (const QVariantList &r : e.rows)
            c->valueList().add(r.value(0).toString(), QStringLiteral("(") + r.value(0).toString() + QStringLiteral(") ") +
                                                          r.value(1).toString() + QStringLiteral(" - ") + r.value(2).toString());
    }
    if (beyanTip_ == BynKdv2 && mdlDatabaseAdo::DBTableExists(common, {QStringLiteral("BYN_Tevkifat")})) {
        GridColumn *c = grid_->columns().item(QStringLiteral("İşlemTür"));
        c->setEditType(GridCodes::EditDropDown);
        c->setHasValueList(true);
        const ServiceDb::Rows w = ServiceDb::query(
            common, QStringLiteral("SELECT RowId, Kdv2_Kod, Kesir, [Açıklama] FROM BYN_Tevkifat WHERE ( Tip > 0 ) ORDER BY Kdv2_Kod"));
        for (const QVariantList &r : w.rows)
            c->valueList().add(r.value(0), r.value(1).toString() + QStringLiteral(" (") + r.value(2).toString() +
                                               QStringLiteral(") ") + r.value(3).toString());
    }
}

// Makes a table current and reads its rows again. An index outside the list means table 0, the
// case of kinds without a list.
void FrmMuhBynTanim::chooseTable(int index)
{
    if (index >= 0 && index < list_.size()) {
        for (int i = 0; i < tables_->count(); ++i) {
            QFont f = tables_->item(i)->font();
            f.setBold(i == index);  // the chosen table stands out
            tables_->item(i)->setFont(f);
        }
        table_ = list_.at(index).rowId;
        // When the call came from code, this raises currentRowChanged and so enters chooseTable a
        // second time; there the row is already current, which ends the recursion.
        if (tables_->currentRow() != index)
            tables_->setCurrentRow(index);
    } else {
        table_ = 0;
    }
    (void)grid_->endCellEdit(true);  // a refused value was named; the table chosen is read
    if (!gx_->rebindEX(link_.get(), bynTanimSql(beyanTip_, geciciTip_, table_))) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Beyanname tanımları okunamadı."), QString(), QString(), windowTitle(), 0, 16);
        return;
    }
    // The query brings fields that are not meant for the user, such as Ref or TanimType. Their
    // columns are hidden rather than removed, because the duplicate check and currentRow read
    // them.
    QStringList known;
    for (const Col &c : columnsOf(beyanTip_))
        known << QString::fromUtf8(c.key);
    for (int i = 1; i <= grid_->columns().count(); ++i)
        if (!known.contains(grid_->columns().item(i)->key()))
            grid_->columns().item(i)->setVisible(false);
    // The annual table 4 shows its year placeholders as years.
    if (beyanTip_ == BynYillik && table_ == 4)
        for (int r = 1; r <= gx_->rowCount(); ++r)
            gx_->setDisplayValueRC(r, QStringLiteral("Açıklama"),
                                   bynYilYerTutucu(gx_->valueRC(r, QStringLiteral("Açıklama")).toString(), mdlQuxorDB::puYil_int()));
    // The table rule comes first because applyRowRule starts from tableRule_; the row is set in
    // between because the row rule reads the current row.
    applyTableRule();
    if (gx_->rowCount() > 0)
        gx_->setRow(1);
    applyRowRule();
}

// Columns the rule names but this kind lacks are skipped, and an empty caption keeps the one from
// columnsOf.
void FrmMuhBynTanim::applyTableRule()
{
    tableRule_ = bynTanimTabloKurali(beyanTip_, table_);
    for (auto it = tableRule_.cbegin(); it != tableRule_.cend(); ++it) {
        if (!grid_->columns().item(it.key()))
            continue;
        gx_->setColVisible(it.key(), it->visible);
        gx_->setColSelectable(it.key(), it->editable);
        if (!it->caption.isEmpty())
            gx_->setColCaption(it.key(), it->caption);
    }
}

// Collects the fields the rules look at. A field this kind does not have is left out of the hash
// instead of being entered as null.
QHash<QString, QVariant> FrmMuhBynTanim::currentRow() const
{
    QHash<QString, QVariant> row;
    for (const char *k : {"Kod", "BA Matrah", "BA Vergi", "TanimType", "Selectable_Tanim"})
        if (grid_->columns().item(QString::fromUtf8(k)) || gx_->dataField2clmn(QString::fromUtf8(k)))
            row.insert(QString::fromUtf8(k), gx_->valueC(QString::fromUtf8(k)));
    return row;
}

// Runs on each move in the grid, since the cells that may be edited can differ from row to row
// within one table.
void FrmMuhBynTanim::applyRowRule()
{
    const BynKolonlar k = bynTanimSatirKurali(beyanTip_, table_, tableRule_, currentRow());
    for (auto it = k.cbegin(); it != k.cend(); ++it)
        if (grid_->columns().item(it.key()))
            gx_->setColSelectable(it.key(), it->editable);
}

// Does nothing for a column without expressions, for a cell the rules have locked, or when no
// picker is registered.
void FrmMuhBynTanim::pickAccount(const QString &column)
{
    if (!bynTanimIfadeKolonlari(beyanTip_).contains(column) || !gx_->colSelectable(column))
        return;
    const auto pick = MdlMuhasebe::accountPickHandler();
    if (!pick)
        return;
    const QString cell = gx_->valueC(column).toString();
    MdlMuhasebe::AccountPickRequest r;
    r.listSql = QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]");
    r.cn = cn_;
    // The last account of the expression is the one to find.
    const QList<HesapIfadeKalemi> items = puHesapIfadeKalemleri(cell);
    r.findCode = items.isEmpty() ? QString() : items.last().code.trimmed();
    const QString code = pick(r);
    // The picked code is worked into the existing expression by bynTanimHesapEkle. An empty code
    // means nothing was picked, and the cell keeps its text.
    if (!code.isEmpty())
        gx_->setValueC(column, bynTanimHesapEkle(cell, code));
    grid_->setFocus();
}

// The open cell is ended before the row is written, otherwise the value still in the editor would
// miss the update.
void FrmMuhBynTanim::closing()
{
    // A row left in edit is written as leaving it would.
    (void)grid_->endCellEdit(true);  // the window goes: a refusal was named by the grid
    (void)gx_->update();  // the window goes: a refusal was named by the grid
}

namespace MuhBynTanim {

// The window lives on the stack for the length of the dialog. False means either that nothing was
// changed or that load failed.
bool ac(QWidget *parent, int beyanTip, int geciciTip, const qx::DbConnectionPtr &cn)
{
    FrmMuhBynTanim w(parent);
    w.setBeyanTip(beyanTip);
    w.setGeciciTip(geciciTip);
    w.setCNTnm(cn);
    if (!w.load())
        return false;
    execDialog(&w);
    return w.IsDirty();
}

}  // namespace MuhBynTanim

#include "moc_FrmMuhBynTanim.cpp"
