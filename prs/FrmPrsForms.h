#pragma once
// The payroll's multi-purpose window: its type chooses what it shows. Type 1
// is the weekly rest days picker (the employer card's "Haftasonu Tatil
// Günleri"): a tick for each day, Sunday first; the value handed in and out
// is the text of the ticked days' digits (1 Sunday .. 7 Saturday). Types 2
// and 3 list the employees whose employment start or end notice is due and
// build the bulk XML of the ticked ones into FormsValue; FormsCodes names the
// employees of that batch, whose flags the caller clears once it has the file.
// Type 0 is the attendance (P.D.K.S.) definition wizard (FrmPrsFormsPdks.cpp).

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class CtlWizard;
class GridControl;
class QPushButton;
class QTabWidget;
class clsGridEX;

namespace MdlPersonel {
struct PdksAlan;
}

class FrmPrsForms : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmPrsForms(QWidget *parent = nullptr);
    ~FrmPrsForms() override;

    int FormsType = 1;
    QVariant FormsValue;
    QStringList FormsCodes;
    bool FormsPressOk() const { return pressOk_; }

    // Builds the type's window; false (and said) for a type not in this version.
    [[nodiscard]] bool load();

    GridControl *grid() const { return grid_; }
    clsGridEX *cGrid11() const { return gx_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }
    void menuClick(const QString &key) override;

    // Type 0: the grid wrappers 11 (the card), 21/22 and 31/32 (source and
    // chosen fields of the separated and fixed-width layouts).
    clsGridEX *pdksGrid(int n) const;
    CtlWizard *pdksWizard() const { return wiz_; }
    QTabWidget *pdksTabs() const { return tabs_; }
    QPushButton *pdksAdd(int page) const { return page == 2 ? add2_ : add3_; }
    bool pdksChanged() const { return changed_; }
    // Where a field of type 0's card shows its value, in window coordinates
    // (empty when hidden): the walks click there as a person does.
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;
    Q_INVOKABLE QString cardValue(const QString &field) const { return gx_ && FormsType == 0 ? Pdks_Card(field.toUtf8().constData()) : QString(); }
    // Type 0's layout on every resize: the step bar 45 twips under the tab
    // control at its left edge and width, the card fitted to the page's width.
    void QuxorForm_ReSize();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void TatilGun_FormLoad();
    void TatilGun_Ok();
    [[nodiscard]] bool XmlBildirge_FormLoad();
    void XmlBildirge_Ok();
    [[nodiscard]] bool Pdks_FormLoad();
    QString Pdks_Card(const char *key) const;
    void Pdks_FileTypeRule();
    void Pdks_Changed();
    void Pdks_StepChange(int step, int prev, bool *cancel);
    void Pdks_StepNext();
    void Pdks_Add(int page);
    QList<MdlPersonel::PdksAlan> Pdks_Entries(bool fixed) const;
    bool Pdks_FinishAllowed() const;
    void Pdks_FinishState();
    void PdksCtlWizard_FinishProcess();
    bool Pdks_CloseAsk();
    void PDKS_TnmKopyala();

    bool pressOk_ = false;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
    // Type 0.
    CtlWizard *wiz_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    GridControl *g21_ = nullptr, *g22_ = nullptr, *g31_ = nullptr, *g32_ = nullptr;
    clsGridEX *gx21_ = nullptr, *gx22_ = nullptr, *gx31_ = nullptr, *gx32_ = nullptr;
    QPushButton *add2_ = nullptr, *add3_ = nullptr;
    QHash<QString, int> pdksState_;
    bool changed_ = false;
};
