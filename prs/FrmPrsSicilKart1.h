#pragma once
// The employee card ("Personel Sicil Kartı"; "Başka İşverene Kopyala" for a
// copy): the general, identity and other-information cards, the family list,
// the monthly defaults of the three timesheets and the photograph. The card
// holds what is typed until OK (Ctrl+K) saves it in one transaction; a failed
// save keeps it open with every value. The editing rules and the saving are
// the core's (prs/core/MdlPersonel_SicilKart).

#include "prs/MdlPersonel_Pencere.h"
#include "prs/core/MdlPersonel_SicilKart.h"

#include "common/services/ServiceDb.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QByteArray>
#include <QtCore/QRect>
#include <QtCore/QString>

#include <array>

class CtlForm;
class GridControl;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class clsGridEX;

class FrmPrsSicilKart1 : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmPrsSicilKart1(QWidget *parent = nullptr);
    ~FrmPrsSicilKart1() override;

    // Mode 0 new, 1 update, 2 duplicate, 3 copy into `target` (required in
    // mode 3; the others write into `source`). True on an error: the card
    // is then not shown.
    [[nodiscard]] bool SetProperties(int mode, int eGirisCikisCheck, const ServiceDb::DbRef &source, const QString &code,
                                     const ServiceDb::DbRef &target, bool carryTotals, CtlForm *caller);
    // Builds and fills the card; false (said) when it cannot be read.
    [[nodiscard]] bool load(double today = 0);

    bool isOK() const { return isOK_; }
    Q_INVOKABLE QString prsKod() const { return kart_.code; }
    // Where a card (the general, identity or other-information one) shows
    // the value of a field, in this window's coordinates (empty when it
    // shows none): what a person finds by looking, asked by the walks.
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;
    int mode() const { return kart_.mode; }

    // The module's opener of the card: the card is shown modally for the
    // current employer (mode 3: into the target year file); true after a save.
    static bool open(QWidget *owner, MdlPersonel::PrsCard &card);

    GridControl *grid(int pane) const;  // 2 general, 3 identity, 4 other, 5 family, 6 the current monthly grid
    GridControl *monthlyGrid(int puanNo) const { return puanDef_[puanNo - 1]; }
    clsGridEX *wrapper(int pane) const;
    QPushButton *okButton() const { return ok_; }
    QTabWidget *panes() const { return panes_; }
    // The photograph from a file: JPEG or BMP, kept as JPEG of quality 90;
    // another file gives "Desteklenmeyen resim formatı!" and keeps the picture.
    bool prPictureLoad(const QString &path);
    void prPictureErase();
    bool hasPicture() const { return !kart_.resim.isEmpty(); }
    // Saves the card as OK does; 0 on success.
    int save();
    // What the card holds now, as it would be saved.
    MdlPersonel::SicilKart current();

    void menuClick(const QString &key) override;

protected:
    void reject() override;
    void saveOptions() override;

private:
    void build();
    void buildMenu();
    void buildGeneral();
    void buildFamily();
    void buildMonthly();
    void prReadIsci01();
    void prReadIsci02();
    void prReadIsci04();
    void prReadIsciAile();
    void prReadPuandef();
    void fillMonthly(int n);
    void showColumnGroups();
    void cikisNedenRule();
    void istisnaListRule();
    void prCheckEnabled();
    // 0: whether anything changed; 1-5 the general, identity, other
    // information, family and monthly parts.
    bool prDataChanged_bln(int part = 0) const;
    void prKeyDownBefore(int pane, int *key, int *shift);
    void prMNUDepartmanHkod();
    void focusGrid(GridControl *g);
    void prPictureRefresh();
    void prPictureRead();
    void prRegOpen();
    void prRegClose();
    void autoCode();
    bool accountCheck(const QString &code);
    QString linkedLedgerFile() const;
    bool closeAsked();
    // Today as a day number (the loaded day when a test gave one).
    double today() const;

    ServiceDb::Connection source_, target_;
    bool ownsTarget_ = false;
    int eCheck_ = 1;
    bool carry_ = false;
    CtlForm *caller_ = nullptr;
    QString code_;
    MdlPersonel::SicilKart kart_;
    MdlPersonel::IsverenPencere pencere_;
    double today_ = 0;
    bool isOK_ = false;
    bool savedOnce_ = false;
    bool closing_ = false;
    bool ownPicture_ = false;
    bool changed04_ = false, changedAile_ = false, changedPuanDef_ = false;

    GridControl *genel_ = nullptr, *kimlik_ = nullptr, *diger_ = nullptr, *aile_ = nullptr;
    clsGridEX *genelGx_ = nullptr, *kimlikGx_ = nullptr, *digerGx_ = nullptr, *aileGx_ = nullptr;
    std::array<GridControl *, 3> puanDef_{};
    std::array<clsGridEX *, 3> puanDefGx_{};
    QTabWidget *panes_ = nullptr, *tabControl1_ = nullptr;
    std::array<QRadioButton *, 3> optClmn_{};
    QLabel *picture_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
};
