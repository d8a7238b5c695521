#pragma once
// The payroll module's general parameters window "Genel Parametreler": the
// parameter sets, their date ranges, the values card of a range for each
// timesheet number, the premium rates, the income-tax brackets and the
// minimum-wage exemption table, with the set and range commands, the
// gross-wage update of the employee cards and the parameter file download.
// Every edit is written to the payroll common database as it is left; a
// card whose dates overlap another range of its set is held until the user
// gives it up.

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

class GridControl;
class QGroupBox;
class clsGridEX;

class FrmPrsParametre : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmPrsParametre(QWidget *parent = nullptr);
    ~FrmPrsParametre() override;

    // Set by the opener before load: start with the add-set command.
    bool ISParamEkle = false;
    // Set on closing: a set exists and every set has a range.
    bool ISCheck = false;

    [[nodiscard]] bool load();
    // Opens the window modally over `owner`; its ISCheck (1 or 0).
    static int ac(QWidget *owner, bool addParameter);

    void menuClick(const QString &key) override;

    clsGridEX *clsGrdDetay = nullptr;
    clsGridEX *clsGrdIsv = nullptr;
    clsGridEX *clsGrdOran = nullptr;
    clsGridEX *clsGrdVrgDlm = nullptr;
    clsGridEX *clsGrdGvIst = nullptr;

    // For the tests and walks: the current set, range id and timesheet number.
    QString currentSet() const;
    qint64 currentRange() const;
    int puanNo() const { return puanNo_; }
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;
    Q_INVOKABLE int rangeCount() const;
    Q_INVOKABLE int exemptionRows() const;
    // The gross-wage update's options (minimum wage, floor, ceiling; in:
    // the figures that moved); false when cancelled. Tests replace it.
    using OptionChooser = std::function<bool(QWidget *owner, bool &asgari, bool &taban, bool &tavan)>;
    static OptionChooser &optionChooser();
    // The window's closing steps; false when the user stays.
    [[nodiscard]] bool prFormClosed();

protected:
    void reject() override;

private:
    void buildMenu();
    void buildGrids();
    void prSetChange();
    void prRangeChange();
    void prMenuEnabled();
    void prGridleriYenile();
    void prIsvYenile();
    void prSgkOranYenile();
    void prVergiDilimYenile();
    void prGvIstisnaYenile();
    void prVergiDilimEkleDurum();
    void prGvIstisnaHesapla();
    void prDpaneCaptionChange();
    void loadSets(const QString &select = QString());
    void loadRanges(bool toLast, qint64 select = 0);
    // Writes the card; false (the overlap flag set) when its dates overlap
    // another range of the set.
    bool prCardSave();
    // The overlap question `kind` (0 set, 1 range, 2 closing); true: go on.
    bool overlapGoOn(int kind);
    bool prGvIstisnaKaydet();
    void MENU_ParametreEkle();
    void MENU_DetayEkle();
    void MENU_ParametreSil();
    void MENU_DetaySil();
    void prIsciKartGuncelle();
    [[nodiscard]] bool prIsciKartGuncelleTipi_bln(bool &asgari, bool &taban, bool &tavan);
    void prVergiDilimDefault();
    void prInitGrid(int mode);
    void prMenuModuleChange(const QString &key);
    void MENU_Download();
    void say(const QString &text, int icon) const;
    QVariant cardValue(const QString &field) const;

    GridControl *prmAna_ = nullptr, *prmDty_ = nullptr, *puanNoGrid_ = nullptr, *isv_ = nullptr, *oran_ = nullptr,
                *vrgDlm_ = nullptr, *gvIst_ = nullptr;
    clsGridEX *anaGx_ = nullptr, *puanGx_ = nullptr;
    QGroupBox *pane1_ = nullptr;
    int puanNo_ = 1;
    bool overlap_ = false;
    bool cardChanged_ = false;
    bool gvChanged_ = false;
    bool loading_ = false;
    qint64 shownRange_ = 0;
    QString shownSet_;
    QString gvText_;
};
