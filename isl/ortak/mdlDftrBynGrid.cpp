#include "isl/ortak/mdlDftrBynGrid.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "isl/ortak/DftrBynGiris.h"
#include "isl/ortak/core/DftrBynGirisKural.h"
#include "common/services/MdlQuxorGenel_CodeLists.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include <QtCore/QLocale>

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>

namespace mdlDftrByn {
namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

// The full lists of the grids' columns, hidden items included; the column's
// own value list holds the shown ones.
QHash<const GridControl *, QHash<QString, QList<ListeOgesi>>> &store()
{
    static QHash<const GridControl *, QHash<QString, QList<ListeOgesi>>> s;
    return s;
}

void track(GridControl *grid)
{
    if (store().contains(grid))
        return;
    store().insert(grid, {});
    QObject::connect(grid, &QObject::destroyed, [grid] { store().remove(grid); });
}

void showItems(GridControl *grid, GridColumn *c, const QList<ListeOgesi> &items)
{
    c->valueList().clear();
    for (const ListeOgesi &i : items)
        if (i.visible)
            c->valueList().add(i.value, i.text);
    c->valueListChanged();
}

bool editable(const GridControl *g)
{
    return g->view() == 1 || g->isNewRowPosition(g->row());
}

Satir currentRow(const GridControl *g)
{
    Satir r;
    for (int i = 1; i <= g->columns().count(); ++i) {
        const GridColumn *c = g->columns().item(i);
        r.insert(c->key(), g->value(g->row(), c));
    }
    return r;
}

QString cell(const GridControl *g, const char *key)
{
    const GridColumn *c = g ? g->columns().item(u8(key)) : nullptr;
    return c ? g->value(g->row(), c).toString().trimmed() : QString();
}

void applyList(clsDftrByn &client, int side, GridControl *header, GridControl *lines, const QString &column)
{
    Kodlar k;
    k.belgeTuru = cell(header, side == Gelir ? "fld_02_gelirBelgeTuruKoduæ" : "fld_02_giderBelgeTuruKoduæ");
    k.tur = cell(lines, side == Gelir ? "fld_02_satisTuruKoduæ" : "fld_02_alisTuruKoduæ");
    k.kayitTuru = cell(lines, side == Gelir ? "fld_02_gelirKayitTuruKoduæ" : "fld_02_giderKayitTuruKoduæ");
    k.altTuru = cell(lines, side == Gelir ? "fld_02_gelirKayitAltTuruKoduæ" : "fld_02_giderKayitAltTuruKoduæ");
    QString codes;
    bool ruled = true;
    if (!kodListesi(client, side, column, k, &codes, &ruled))
        return;  // the client reported what could not be read
    if (!ruled)
        return;  // a first-level list (the withholding code) keeps every item; NACE keeps what the line showed
    GridControl *target = lines && lines->columns().item(column) ? lines : header;
    if (target)
        ps_xxx_clmnSetItemVisible(target, column, codes);
}

}  // namespace

QList<ListeOgesi> listeOgeleri(const GridControl *grid, const QString &column)
{
    return store().value(grid).value(column);
}

void ps_xxx_vListRead(GridControl *grid, const QString &column, const QString &sql, const QVariantList &params,
                      const ServiceDb::Connection &cn)
{
    GridColumn *c = grid ? grid->columns().item(column) : nullptr;
    if (!c)
        return;
    c->setEditType(3);
    c->setHasValueList(true);
    QList<ListeOgesi> items;
    const ServiceDb::Rows rows = ServiceDb::query(cn, sql, params);
    if (!rows.ok) {
        qx::showMessage(QStringLiteral("'") + c->caption() + QStringLiteral("' listesi okunamadı: ") + rows.error, QString(),
                        qx::MsgOk, qx::IconCritical);
    } else {
        for (const QVariantList &r : rows.rows) {
            ListeOgesi i;
            i.value = r.value(0);
            bool dup = false;
            for (const ListeOgesi &o : items)
                dup = dup || GridValueList::sameValue(o.value, i.value);
            if (dup)
                continue;  // a value the list holds already
            i.text = r.value(1).toString().replace(u',', u' ');
            i.number = r.size() > 2 ? mdlMainLibrary::gf_lng_toLong(r.value(2)) : 0;
            items.append(i);
        }
    }
    track(grid);
    store()[grid].insert(column, items);
    showItems(grid, c, items);
}

void gs_xxx_clmnVListFill(clsDftrByn &client, GridControl *grid, int tableRef)
{
    if (!grid)
        return;
    const ServiceDb::Connection common = client.cnOrtak();
    for (const clsDftrByn::ListeSorgusu &q : client.puValueListQueries(tableRef)) {
        if (!grid->columns().item(q.column))
            continue;
        QString sql = QString(q.sql).remove(QStringLiteral("{db1}."));
        sql = pf_str_setTestRealInQuery(mdlQuxorDB::puDbnameInQueryValueList_str(sql));
        ps_xxx_vListRead(grid, q.column, sql, q.params, common);
    }
}

void ps_xxx_clmnSetItemVisible(GridControl *grid, const QString &column, const QString &codes)
{
    GridColumn *c = grid ? grid->columns().item(column) : nullptr;
    if (!c || !store().value(grid).contains(column))
        return;
    QList<ListeOgesi> &items = store()[grid][column];
    const bool typeColumn = column == u8("fld_02_gelirBelgeTuruKoduæ") || column == u8("fld_02_giderBelgeTuruKoduæ");
    QList<ListeOgesi> kept;
    for (ListeOgesi &i : items) {
        const bool in = listedeVar(codes, i.value.toString());
        if (typeColumn) {
            // The document types shrink for good, until the list is read again.
            if (in)
                kept.append(i);
        } else if (i.visible != in) {
            i.visible = in;
        }
    }
    if (typeColumn)
        items = kept;
    showItems(grid, c, items);
}

long gf_lng_clmnItemsVisible(GridControl *grid, const QString &column, const QString &codes)
{
    GridColumn *c = grid ? grid->columns().item(column) : nullptr;
    if (!c || !store().value(grid).contains(column))
        return 0;
    QList<ListeOgesi> &items = store()[grid][column];
    QStringList values;
    for (const ListeOgesi &i : items)
        values.append(i.value.toString());
    QList<bool> visible;
    const int n = gf_lng_itemsVisible(codes, values, &visible);
    for (int i = 0; i < items.size(); ++i)
        items[i].visible = visible.value(i);
    showItems(grid, c, items);
    return n;
}

void gs_xxx_vListItemsGider(clsDftrByn &client, GridControl *header, GridControl *lines, const QString &column)
{
    applyList(client, Gider, header, lines, column);
}

void gs_xxx_vListItemsGelir(clsDftrByn &client, GridControl *header, GridControl *lines, const QString &column)
{
    applyList(client, Gelir, header, lines, column);
}

void prSelectablesClmn(GridControl *grid, const QString &column, bool selectable, bool templateFlag)
{
    GridColumn *c = grid ? grid->columns().item(column) : nullptr;
    if (!c)
        return;
    const bool on = prSelectable(c->tag(), selectable, templateFlag);
    c->setSelectable(on);
    if (!on && grid->row() != 0 && !qx::isEmptyOrNull(grid->value(grid->row(), c)))
        (void)grid->setValue(grid->row(), c, QVariant());  // a refused write leaves a cell the rule hides
}

void secilebilirUygula(GridControl *grid, const Secilebilir &rules, bool templateFlag)
{
    for (auto it = rules.cbegin(); it != rules.cend(); ++it)
        prSelectablesClmn(grid, it.key(), it.value(), templateFlag);
}

void gs_xxx_clmnClearUnselectable(GridControl *grid)
{
    if (!grid || grid->row() == 0)
        return;
    for (int i = 1; i <= grid->columns().count(); ++i) {
        GridColumn *c = grid->columns().item(i);
        if (!c->key().isEmpty() && !c->selectable() && !qx::isEmptyOrNull(grid->value(grid->row(), c)))
            (void)grid->setValue(grid->row(), c, QVariant());  // a refused write leaves a cell the rule hides
    }
}

void puSetEmptyValue(GridControl *grid, const QString &column)
{
    GridColumn *from = grid ? grid->columns().item(column) : nullptr;
    if (!from || !editable(grid))
        return;
    for (int i = from->index() + 1; i <= grid->columns().count(); ++i) {
        GridColumn *c = grid->columns().item(i);
        if (c->editType() != 3)
            continue;
        QVariant v;
        if (c->key() == u8("fld_02_naceKoduæ") && c->valueList().count() > 0)
            v = c->valueList().item(0).value;
        c->setDefaultValue(v);
        (void)grid->setValue(grid->row(), c, v);  // the default stands even when the cell refuses it
    }
}

void gs_xxx_clmnRateFromCode(GridControl *grid, const QString &column)
{
    const QString rate = oranSutunu(column);
    GridColumn *c = grid ? grid->columns().item(column) : nullptr;
    GridColumn *r = grid ? grid->columns().item(rate) : nullptr;
    if (!c || !r)
        return;
    const QVariant v = grid->value(grid->row(), c);
    long number = 0;
    for (const ListeOgesi &i : listeOgeleri(grid, column))
        if (GridValueList::sameValue(i.value, v))
            number = i.number;
    (void)grid->setValue(grid->row(), r, qlonglong(number));  // shown in the cell either way
}

void gs_xxx_clmnCalc(clsDftrByn &client, GridControl *grid, const QString &column)
{
    if (!grid || grid->row() == 0)
        return;
    Satir row = currentRow(grid);
    const Satir before = row;
    FormulBaglami editor;
    if (const GridColumn *cur = grid->currentColumn(); cur && grid->cellEditor()) {
        editor.aktifSutun = cur->key();
        editor.editorGorunur = true;
        editor.editorDegeri = grid->cellEditor()->property("text");
    }
    mdlDftrByn::gs_xxx_clmnCalc(client, row, column, editor);
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (!GridValueList::sameValue(before.value(it.key()), it.value()))
            (void)grid->setValue(grid->row(), grid->columns().item(it.key()), it.value());  // computed cells take any number
}

bool ps_xxx_cariAl(clsGridEX *gx)
{
    GridControl *g = gx ? gx->gridObject() : nullptr;
    if (!g)
        return false;
    const std::optional<QHash<QString, QString>> card =
        gf_scr_cariList(g->window(), gx->valueC(QStringLiteral("fld_02_tcknVknæ")).toString().trimmed(), 1);
    if (!card)
        return false;
    for (auto it = card->cbegin(); it != card->cend(); ++it)
        if (it.key() != u8("fld_00_refæ") && g->columns().item(it.key()))
            gx->setValueC(it.key(), it.value());
    return true;
}

void gs_xxx_belgeSiraArttir(bool advance, clsGridEX *gx)
{
    if (advance && gx)
        gx->setValueC(u8("fld_02_belgeSiraNoæ"), pf_str_noArttir(gx->valueC(u8("fld_02_belgeSiraNoæ")).toString()));
}

void belgeSeriSiraYaz(clsGridEX *gx, int type)
{
    SeriSira s;
    if (!gs_xxx_belgeSeriSiraGet(type, &s))
        qx::showMessage(QStringLiteral("Son belge numaraları okunamadı."), QString(), qx::MsgOk, qx::IconExclamation);
    gx->setValueC(u8("fld_02_belgeSeriNoæ"), s.seri);
    gx->setValueC(u8("fld_02_belgeSiraNoæ"), s.sira);
}

void gs_xxx_clmnButtonClick(clsGridEX *gx, const QString &column, const QString &extra)
{
    GridControl *g = gx ? gx->gridObject() : nullptr;
    if (!g)
        return;
    if (column == u8("fld_02_tcknVknæ")) {
        if (ps_xxx_cariAl(gx) && !extra.isEmpty())
            if (const GridColumn *c = g->columns().item(extra))
                g->setCol(c->colPosition());
    } else if (column == u8("fld_02_vergiDairesiKoduæ")) {
        QString code = gx->valueC(column).toString(), name, province;
        if (MdlQuxorGenel::gVrgDaireKod(code, name, province))
            gx->setValueC(column, code);
    } else if (column == u8("fld_02_tutaræ")) {
        // The amount being typed counts; the net goes into the editor and is committed on leaving the cell.
        QVariant gross = gx->valueC(column);
        if (QWidget *ed = g->cellEditor(); ed && g->currentColumn() && g->currentColumn()->key() == column)
            gross = ed->property("text");
        const double net = brutNet(mdlMainLibrary::gf_dbl_toDouble(gross), gx->valueC(u8("fld_02_kdvOraniæ")).toDouble());
        if (QWidget *ed = g->cellEditor()) {
            ed->setProperty("text", QLocale().toString(net, 'f', 2));
            ed->setFocus();
        } else {
            gx->setValueC(column, net);
        }
    } else if (column == u8("fld_02_belgeSiraNoæ")) {
        gs_xxx_belgeSiraArttir(true, gx);
    } else if (column == u8("fld_02_aciklamaæ")) {
        if (const std::optional<QString> text = aciklamaAdSoyad(extra.toInt()))
            gx->setValueC(column, *text);
    }
    g->update();
}

void gs_xxx_gridColumnsVisible(int side, GridControl *header, GridControl *lines)
{
    for (auto [g, isLines] : {std::pair{header, false}, std::pair{lines, true}}) {
        const QString key = okodAnahtari(side, isLines);
        if (!g || key.isEmpty())
            continue;
        const std::array<bool, 3> shown = okodGorunur(
            MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("okodvisible"), key, MdlQuxorGenel::PrmTaxpayerYear).toString());
        for (int i = 0; i < 3; ++i)
            if (GridColumn *c = g->columns().item(QStringLiteral("fld_00_okod%1æ").arg(i + 1)))
                c->setVisible(shown[size_t(i)]);
        if (GridColumn *c = g->columns().item(QStringLiteral("sep_okod")))
            c->setVisible(sepGorunur(shown));
    }
}

void gs_xxx_newDoc(GridControl *header, clsGridEX *lines)
{
    GridControl *g = lines ? lines->gridObject() : nullptr;
    if (!g)
        return;
    g->setUpdatesEnabled(false);
    lines->ubErase();
    (void)lines->rebindEX();  // an empty unbound store
    g->setAllowAddNew(true);
    g->setAllowDelete(true);
    g->setRow(-1);
    g->setCol(1);
    g->setUpdatesEnabled(true);
    if (GridColumn *c = header ? header->columns().item(u8("fld_02_belgeTarihiæ")) : nullptr)
        c->setEditType(GridCodes::EditCalendar);
}

long gf_lng_readUBGridToDb(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params, clsGridEX *gx,
                           bool addEmpty, const QList<QPair<QString, QVariant>> &defaults)
{
    GridControl *g = gx ? gx->gridObject() : nullptr;
    if (!g)
        return 1;
    gx->ubErase();
    gx->setUbIsData(true);
    const ServiceDb::Rows rows = ServiceDb::query(cn, sql, params);
    QList<int> cols;  // the grid column of each field, 0 none
    for (const QString &f : rows.columns) {
        const GridColumn *c = g->columns().item(f);
        cols << (c ? c->index() : 0);
    }
    for (const QVariantList &r : rows.rows) {
        QVariantList values;
        for (int i = 1; i <= g->columns().count(); ++i)
            values << QVariant();
        for (int f = 0; f < cols.size(); ++f) {
            if (cols.at(f) <= 0)
                continue;
            QVariant v = r.value(f);
            // A stored date is its day number; a date column shows and edits a date.
            bool number = false;
            if (g->columns().item(cols.at(f))->sortType() == GridCodes::SortDate && !v.isNull())
                if (const double day = v.toDouble(&number); number && day > 0)
                    v = qx::dateOfDayNumber(day);
            values[cols.at(f) - 1] = v;
        }
        gx->ubRowAdd(values);
    }
    const bool empty = rows.ok && rows.rows.isEmpty() && addEmpty;
    QVariantList blank;
    for (int i = 1; i <= g->columns().count(); ++i)
        blank << QVariant();
    for (const auto &[key, value] : defaults)
        if (GridColumn *c = g->columns().item(key)) {
            c->setDefaultValue(value);
            blank[c->index() - 1] = value;
        }
    if (empty)
        gx->ubRowAdd(blank);
    if (!gx->rebindEX())
        return 1;  // the grid named what failed
    if (!rows.ok) {
        qx::showMessage(QStringLiteral("Belge okunamadı: ") + rows.error, QString(), qx::MsgOk, qx::IconCritical);
        return 1;
    }
    return 0;
}

}  // namespace mdlDftrByn

void clsgridvlist::puListInit(GridControl *grid, int tableRef, clsDftrByn *client)
{
    grid_ = grid;
    ref_ = tableRef;
    client_ = client;
    if (!client_) {
        own_ = std::make_unique<clsDftrByn>();
        client_ = own_.get();
    }
    if (grid && grid->window())
        grid->window()->installEventFilter(this);
}

void clsgridvlist::puListFill()
{
    if (!grid_ || !client_)
        return;
    mdlDftrByn::gs_xxx_clmnVListFill(*client_, grid_, ref_);
    filled_ = true;
}

bool clsgridvlist::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && !filled_)
        puListFill();
    return QObject::eventFilter(o, e);
}

void clsDftrbynGrid::puGridInit(GridControl *card, int macRef, GridControl *lines, int dacRef)
{
    card_ = card;
    lines_ = lines;
    macRef_ = macRef;
    dacRef_ = dacRef;
    // The per-taxpayer file holds the taxpayer's own sub-types that some lists read.
    client_.puSetConnections(mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(4), mdlQuxorDB::puCn_ado(3));
    cardList_.puListInit(card, macRef, &client_);
    lineList_.puListInit(lines, dacRef, &client_);
}

void clsDftrbynGrid::puVListRefresh()
{
    cardList_.puListFill();
    lineList_.puListFill();
}

void clsDftrbynGrid::beforeUpdate(bool *cancel)
{
    if (!lines_)
        return;
    const QString required = client_.puRequiredFields_str(dacRef_);
    for (int i = 1; i <= lines_->columns().count(); ++i) {
        const GridColumn *c = lines_->columns().item(i);
        if (!required.contains(u'<' + c->key() + u'>'))
            continue;
        const QVariant v = lines_->value(lines_->row(), c);
        if (!qx::isEmptyOrNull(v) && !(v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            continue;
        if (messages_)
            MdlWQForm::MsgBoxEX(u'\'' + c->caption() + QStringLiteral("' alanı boş bırakılamaz."), QString(), QString(), QString(), 0, 48,
                                1, std::nullopt, 1, true);
        lines_->setCol(c->colPosition());
        *cancel = true;
        return;
    }
}

bool clsDftrbynGrid::keyPressBefore(QKeyEvent *e)
{
    if (!lines_ || e->key() != Qt::Key_Space)
        return false;
    GridColumn *c = lines_->currentColumn();
    if (!c || c->editType() != 3)
        return false;
    (void)lines_->setValue(lines_->row(), c, QVariant());  // an empty cell is always taken
    return true;
}

qint64 clsDftrbynGrid::puGridSave_lng(bool *saved, int mode, const QList<qint64> &removed)
{
    *saved = false;
    if (!card_ || !lines_)
        return 0;
    if (!lines_->endCellEdit(true))
        return 0;  // the refused value stays in its editor, named by the grid
    if (lines_->dataChanged() && !lines_->commitCurrentRow())
        return 0;  // the grid said why
    if (!card_->endCellEdit(true))
        return 0;  // the refused value stays in its editor, named by the grid
    DftrBynBelge::Belge b;
    b.macRef = macRef_;
    b.dacRef = dacRef_;
    b.degisim = mode;
    b.silinenler = removed;
    const QString tag = mdldftrbynconst::gf_int_moduleKind() == mdldftrbynconst::KindSMDefter ? QStringLiteral("{s}")
                                                                                                   : QStringLiteral("{i}");
    for (int i = 1; i <= card_->columns().count(); ++i) {
        const GridColumn *c = card_->columns().item(i);
        if (!c->dataField().isEmpty()) {
            b.baslik.insert(c->dataField(), card_->value(card_->row() > 0 ? card_->row() : 1, c));
            b.basliklar.insert(c->dataField(), c->caption());
        }
    }
    for (int pos = 1; pos <= lines_->rowCount(); ++pos) {
        if (lines_->isNewRowPosition(pos))
            continue;
        DftrBynBelge::Satir line;
        for (int i = 1; i <= lines_->columns().count(); ++i) {
            const GridColumn *c = lines_->columns().item(i);
            if (c->dataField().isEmpty() || !c->tag().contains(tag))
                continue;
            line.insert(c->dataField(), lines_->value(pos, c));
            b.basliklar.insert(c->dataField(), c->caption());
        }
        b.satirlar.append(line);
    }
    const DftrBynBelge::Sonuc r = DftrBynBelge::belgeKaydet(client_, b);
    if (!r.kaydedildi) {
        MdlWQForm::MsgBoxEX(r.mesaj, QString(), QString(), QString(), 0, r.sutun.isEmpty() && !r.mesaj.startsWith(u'\'') ? 16 : 48, 1,
                            std::nullopt, r.mesaj == QStringLiteral("detay satırsız kayıt yapılamaz.") ? 2 : 1, true);
        if (!r.sutun.isEmpty())
            if (const GridColumn *c = card_->columns().item(r.sutun))
                card_->setCol(c->colPosition());
        return 0;
    }
    *saved = true;
    return r.ref;
}

#include "moc_mdlDftrBynGrid.cpp"
