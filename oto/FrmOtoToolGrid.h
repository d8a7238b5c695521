#pragma once
// The office's one-grid window: the card of a code list (mode 0), a pick
// list behind a card's column button (mode 2) and the card of a stage entry
// (mode 99). The caller sets the mode and what the mode needs, loads the
// window, gives it its columns and values, shows it and reads isPressedOK
// and the values back. The receipt and invoice card (mode 1), the surcharge
// calculator (3) and the fee update (4) are in FrmOtoToolGrid_Makbuz.cpp.

#include "oto/core/OtoGridSablon.h"
#include "ui/forms/ModuleWindow.h"

#include "common/data/DbConnection.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class DbGridConnection;
class GridControl;
class QBoxLayout;
class QPushButton;
class clsGridEX;
class GridColumn;

class FrmOtoToolGrid : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmOtoToolGrid(QWidget *parent = nullptr);
    ~FrmOtoToolGrid() override;

    // Set before load().
    int ToolGridTip = 0;
    QString RegAdres;
    QString FormTag;
    bool TarihKontrol = false;
    // The caller's own check on OK: a refusal text keeps the window open.
    std::function<QString()> OnayDenetimi;
    QString VadeTarih;
    QString IlkBulunacak;

    // Builds the grid of the mode; false (and told) for a mode that is not in this version.
    [[nodiscard]] bool load();

    // The card's columns from a template (modes 0 and 99), in its order.
    void kolonlar(const QList<OtoGrid::Kolon> &columns);
    // The table searched for a used key on OK: a table name or a select.
    void setRsKontrol(const qx::DbConnectionPtr &cn, const QString &source);
    // Appends a controlled column: they must all hold a value before OK, and
    // the first is the key looked for in RsKontrol.
    void KontrolColumn(const QString &key);
    // The card's values by column position (from 1 as the columns were added).
    void setUBValues(const QVariantList &values);
    QVariantList UBValues() const;
    // A lookup list for a column: its rows are read now from `cn`.
    [[nodiscard]] bool Liste(const QString &key, const qx::DbConnectionPtr &cn, const QString &sql);
    // The pick list's rows (mode 2), sorted by `sortKey`; the start text of
    // IlkBulunacak found and selected.
    [[nodiscard]] bool bindList(const qx::DbConnectionPtr &cn, const QString &sql);
    void setCaption(const QString &caption);
    bool isPressedOK() const { return pressedOK_; }

    QVariant value(const QString &key) const;
    void setValue(const QString &key, const QVariant &v);
    // The pick list's current row: its value of `key`.
    QVariant chosen(const QString &key) const;
    bool okEnabled() const;
    // Where the card shows a field's value, in the window's coordinates (an
    // outside reader clicks there as a person does); empty when not shown.
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;
    // The value the card holds for a field, as text (an outside reader's check).
    Q_INVOKABLE QString cardCellText(const QString &field) const { return value(field).toString(); }
    // OK as its button: the uniqueness check, then closed with isPressedOK.
    void pressOK();

    GridControl *GridUbound = nullptr, *GridAdo = nullptr;
    clsGridEX *cGridUbound = nullptr, *cGridAdo = nullptr;
    QPushButton *Kmt0 = nullptr, *Kmt1 = nullptr;

    void menuClick(const QString &key) override;

    // Mode 1: the office's integration (3 invoices, 5 receipts) the amount
    // rule follows; the card's set-up once its values are in.
    int Entegrasyon = 0;
    void makbuzKartiHazirla();
    // Mode 3: the calculator's rows (row, column) as the store holds them.
    QList<QVariantList> gecikmeDeposu() const { return store_; }

private:
    bool loadGecikme();
    bool loadUcret();
    [[nodiscard]] bool makbuzOnce(const QString &key, const QVariant &value);
    void makbuzSonra(const QString &key);
    void gecikmeSatiri(int row);
    void gecikmeOnIzleme();
    bool gecikmeMenu(const QString &key);
    QList<QVariantList> store_;

    void checkOK();
    void beforeCommit(int colIndex, QVariant *value, bool *cancel);
    void afterCommit(int colIndex);
    void columnButton(int colIndex);
    QVariant pendingValue(const QString &key) const;
    bool isDateColumn(const QString &key) const;

    bool pressedOK_ = false;
    QStringList keys_;        // the card's columns in order
    QStringList controlled_;  // KontrolColumn
    qx::DbConnectionPtr rsCn_, listCn_;
    QString rsSource_;
    struct Lookup {
        QString key, sql;
        qx::DbConnectionPtr cn;
        QStringList columns;
        QList<QVariantList> rows;
    };
    QList<Lookup> lookups_;
    std::unique_ptr<DbGridConnection> link_;
};

namespace OtoToolGrid {
// Where a card grid of `window` shows a field's value, in the window's
// coordinates; empty when not shown.
QRect kartHucresi(const QWidget *window, GridControl *grid, const QString &field);
// A card's column of a template column: its caption, kind, editor and value
// list (a select read now, or fixed items), default; shown unless hidden.
GridColumn *kartKolonu(GridControl *grid, const OtoGrid::Kolon &column);
// The pick list's sort key: with a cell value the list column of that key
// (else the first); without one "Adı" when the list has it (else the first).
QString siralama(const QStringList &listColumns, const QString &clickedKey, const QVariant &cellValue);
// The confirm (`okCaption`) and "Vazgeç" buttons at the bottom right of an
// office window, named Kmt1 and Kmt0.
void dugmeler(QWidget *window, QBoxLayout *layout, const QString &okCaption, QPushButton **kmt1, QPushButton **kmt0);
}  // namespace OtoToolGrid
