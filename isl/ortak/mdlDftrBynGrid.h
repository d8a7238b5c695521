#pragma once
// The grid-facing half of the e-ledger column rules: value lists filled from
// the mapping's queries (with each item's number and visibility), the item
// filters, selectability written onto the columns, rate from code, the
// calculations on the current row, and the two helpers of the entry windows:
// clsDftrbynGrid (required columns, the document save) and clsgridvlist
// (lists filled once per activation).

#include "isl/ortak/core/DftrBynBelge.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "isl/ortak/core/mdlDftrByn.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

class GridColumn;
class GridControl;
class clsGridEX;
class QKeyEvent;

namespace mdlDftrByn {

// One value-list item as the e-ledger rules see it.
struct ListeOgesi {
    QVariant value;
    QString text;
    long number = 0;  // the rate of a code, the parent record type of a sub-type
    bool visible = true;
};
// The whole list of a column (hidden items included); empty without one.
QList<ListeOgesi> listeOgeleri(const GridControl *grid, const QString &column);

void gs_xxx_clmnVListFill(clsDftrByn &client, GridControl *grid, int tableRef);
// Loads a column's list from a query on `cn` (value, text, item number);
// a duplicate value is skipped.
void ps_xxx_vListRead(GridControl *grid, const QString &column, const QString &sql, const QVariantList &params,
                      const ServiceDb::Connection &cn);
// Applies a code list: the document-type columns lose the items outside it,
// the others hide them.
void ps_xxx_clmnSetItemVisible(GridControl *grid, const QString &column, const QString &codes);
long gf_lng_clmnItemsVisible(GridControl *grid, const QString &column, const QString &codes);
// The code list of a column for the current document (header grid's type,
// line grid's kinds) applied to the line grid, or to the header grid when
// the lines lack the column.
void gs_xxx_vListItemsGider(clsDftrByn &client, GridControl *header, GridControl *lines, const QString &column);
void gs_xxx_vListItemsGelir(clsDftrByn &client, GridControl *header, GridControl *lines, const QString &column);

// Selectability written onto a grid's columns ("{sel}" columns take the
// template flag); a column left unselectable loses its cell's value.
void prSelectablesClmn(GridControl *grid, const QString &column, bool selectable, bool templateFlag);
void secilebilirUygula(GridControl *grid, const Secilebilir &rules, bool templateFlag);
void gs_xxx_clmnClearUnselectable(GridControl *grid);
// The drop-downs after `column` back to empty (naceKodu to its first item),
// only in card view or on the new row.
void puSetEmptyValue(GridControl *grid, const QString &column);
// The rate column of a code column takes the chosen item's number.
void gs_xxx_clmnRateFromCode(GridControl *grid, const QString &column);
// The amounts of the current row after an edit of `column`; a value being
// typed in the grid's editor counts.
void gs_xxx_clmnCalc(clsDftrByn &client, GridControl *grid, const QString &column);

// ---- the entry grids' helpers ----
// A column's button: the counterparty choice (then the column `extra` names
// becomes current), the tax-office list, gross to net into the cell's editor,
// the next document number, the description from the remembered name
// (`extra` the automatic-title setting); nothing for another column.
void gs_xxx_clmnButtonClick(clsGridEX *gx, const QString &column, const QString &extra);
// The pick list for the header's number; the chosen card's fields into the
// columns of the same name. False when nothing was chosen.
bool ps_xxx_cariAl(clsGridEX *gx);
// The next document number into fld_02_belgeSiraNoæ when `advance` is set.
void gs_xxx_belgeSiraArttir(bool advance, clsGridEX *gx);
// The series and sequence last stored for `type` into the header's cells.
void belgeSeriSiraYaz(clsGridEX *gx, int type);
// The special-code columns of a side's two grids from their "okodvisible" rows.
void gs_xxx_gridColumnsVisible(int side, GridControl *header, GridControl *lines);
// An emptied line grid ready for new lines.
void gs_xxx_newDoc(GridControl *header, clsGridEX *lines);
// The rows of `sql` into an unbound grid by field name (one row of the
// defaults when none comes back and `addEmpty` is set); the defaults also
// become the columns' defaults. 0 when the rows were read.
long gf_lng_readUBGridToDb(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params, clsGridEX *gx,
                           bool addEmpty, const QList<QPair<QString, QVariant>> &defaults);

}  // namespace mdlDftrByn

// Fills a grid's value lists once, when its window first becomes active.
class clsgridvlist : public QObject
{
    Q_OBJECT
public:
    explicit clsgridvlist(QObject *parent = nullptr) : QObject(parent) {}
    void puListInit(GridControl *grid, int tableRef, clsDftrByn *client);
    void puListFill();
    bool filled() const { return filled_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QPointer<GridControl> grid_;
    int ref_ = 0;
    clsDftrByn *client_ = nullptr;
    std::unique_ptr<clsDftrByn> own_;
    bool filled_ = false;
};

// A document card over its line grid: required columns and the save.
class clsDftrbynGrid : public QObject
{
    Q_OBJECT
public:
    explicit clsDftrbynGrid(QObject *parent = nullptr) : QObject(parent) {}
    void puGridInit(GridControl *card, int macRef, GridControl *lines, int dacRef);
    void puShowMessages(bool on) { messages_ = on; }
    QList<QPair<QString, QVariant>> puDefaults(int ref) const { return client_.puFieldDefaults(ref); }
    void puVListRefresh();
    // The saved document's key; `saved` false when nothing was written (the
    // reason shown). Lines removed from the grid are named by `removed`.
    qint64 puGridSave_lng(bool *saved, int mode, const QList<qint64> &removed = {});
    // Before a line is stored: the first empty required column cancels it.
    void beforeUpdate(bool *cancel);
    // A space in a drop-down cell empties it (true: the key is taken).
    bool keyPressBefore(QKeyEvent *e);
    clsDftrByn &client() { return client_; }

private:
    QPointer<GridControl> card_, lines_;
    int macRef_ = 0, dacRef_ = 0;
    clsDftrByn client_;
    clsgridvlist cardList_, lineList_;
    bool messages_ = false;
};
