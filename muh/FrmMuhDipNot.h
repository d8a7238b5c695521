#pragma once
// The notes of one statement and one period ("Gelir Tablosu Dip Not
// Tanımları", "Bilanço Dip Not Tanımları"): the catalogue notes attached,
// the value of each single-value note, and, on the balance sheet, the rows
// of each table note in its own pane ("DipNot2" to "DipNot5"). Every change
// is written at once, each in its own transaction.

#include "ui/forms/ModuleWindow.h"

#include <memory>

class DockingPane;
class GridControl;
class MuhSatirKaydi;
class QDockWidget;
class clsGridEX;

class FrmMuhDipNot : public ModuleWindow
{
    Q_OBJECT
public:
    FrmMuhDipNot(int formTip, int donem, QWidget *parent = nullptr);
    ~FrmMuhDipNot() override;

    int FormTip() const { return formTip_; }
    int Donem() const { return donem_; }
    // The opening: the list, its value lists, the heading rows, the panes.
    [[nodiscard]] bool load();

    GridControl *GridEX1() const { return list_; }
    // The table grid of a kind 2..5 and its pane.
    GridControl *tableGrid(int kind) const { return kind >= 2 && kind <= 5 ? tables_[kind - 2] : nullptr; }
    QDockWidget *pane(int kind) const { return kind >= 2 && kind <= 5 ? panes_[kind - 2] : nullptr; }

    void menuClick(const QString &key) override;
    // "Ekle": a catalogue note picked and added to the period.
    void xxDipNotAdd();
    // Shows the current note: its table in its pane, or its value editable.
    void xxRChangeProcess();

private:
    void buildUi();
    void listOku();
    void notSil();
    void xxDPaneGet();
    // The captions of a table kind's visible columns.
    QStringList xxGridHeaderGet(int kind) const;
    // True when the period has no note of the code yet.
    // Whether the note may be added; false (with `error`) when the notes could not be read.
    [[nodiscard]] bool xxIsAdd(const QString &kodu, bool *free, QString *error) const;
    void xxDipNotProcess(int kind);
    QString current(const QString &field) const;

    int formTip_ = 1, donem_ = 1;
    DockingPane *dpane_ = nullptr;
    QDockWidget *listPane_ = nullptr;
    GridControl *list_ = nullptr;
    clsGridEX *lx_ = nullptr;
    std::shared_ptr<MuhSatirKaydi> listRs_;
    GridControl *tables_[4] = {};
    clsGridEX *tx_[4] = {};
    std::shared_ptr<MuhSatirKaydi> tableRs_[4];
    QDockWidget *panes_[4] = {};
};

namespace MuhDipNot {
// The notes window of a statement (1 income statement, 2 balance sheet) and
// period, shown modally.
void MUH_Dipnot(QWidget *parent, int formTip, int donem);
}  // namespace MuhDipNot
