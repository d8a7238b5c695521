#pragma once
// The payroll module's one-grid window. Mode 1 is the manual timesheet card:
// one card of a prepared timesheet row where the user types the month's
// days, overtime hours, allowances, extra payments and deductions, wage,
// insurance branch and incentive law, while the card keeps the day counts
// inside the employment window and shows the paid and the social-security
// days. Nothing is written by the window: the opener copies the confirmed
// values into the row. The other modes come with their own windows' work.

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_PuanHazirla.h"
#include "prs/core/MdlPersonel_PuanKart.h"
#include "ui/forms/ModuleWindow.h"

#include <memory>

class DbGridConnection;
class GridControl;
class QLabel;
class QBoxLayout;
class QPushButton;
class clsGridEX;
class ctrlGridText;

class FrmPrsToolGrid : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmPrsToolGrid(QWidget *parent = nullptr);
    ~FrmPrsToolGrid() override;
    // Where the card shows a field (walks), in the window's coordinates.
    Q_INVOKABLE QRect cardCellRect(const QString &field) const;

    // Set before load().
    int FormTip = 1;
    MdlPersonel::Record defValues;          // default values by column key
    MdlPersonel::Record rsPuan;             // the row being edited
    ServiceDb::Connection CNMuk;            // the employer-year connection
    QVariant params(int slot) const { return kart_.keys.value(slot); }
    void setParams(int slot, const QVariant &v) { kart_.keys.insert(slot, v); }
    // The month's parameter row; fills slots 5 to 8.
    void rsParam(const MdlPersonel::ParamRow &param);

    // Builds the mode's grid; false (and told) for a mode not in this version.
    [[nodiscard]] bool load();
    void setCaption(const QString &caption, const QString &status);
    // The status bar's own text, kept over the main window's text that the
    // chrome puts back on each activation.
    void setStatus(const QString &text);
    // "1" confirmed, "0" cancelled, empty when the window closed by its chrome.
    QString tag() const { return tag_; }
    clsGridEX *cGridGET() const { return gx_; }
    // The same wrapper, as the openers of the settings cards read it back.
    clsGridEX *cGridPBL() const { return gx_; }
    GridControl *grid() const { return grid_; }
    // The settings modes' second grid ("Kilit (İşveren)", "Hedef Kanun").
    clsGridEX *cGridGET2() const { return gx2_; }
    GridControl *grid2() const { return grid2_; }
    QPushButton *button(int index) const { return index == 0 ? kmt0_ : kmt1_; }
    QLabel *dayBox() const { return dayBox_; }
    const MdlPersonel::PuanKart &kart() const { return kart_; }
    // The card's value of a column.
    QVariant value(const QString &key) const;

    void menuClick(const QString &key) override;

    // The manual card of the timesheet preparation (the preparation's seam):
    // the card made from the request, shown modally, its result.
    static MdlPersonel::PuantajKartiSonuc puantajKarti(const MdlPersonel::PuantajKartiIstek &ask);
    [[nodiscard]] static std::unique_ptr<FrmPrsToolGrid> kartAc(const MdlPersonel::PuantajKartiIstek &ask);
    // The confirmed values by field, or cancelled.
    MdlPersonel::PuantajKartiSonuc kartSonuc() const;

protected:
    void reject() override;

private:
    void Puantaj_FormLoad();
    void ps_xxx_setDefaultValues();
    void readValueLists();
    void Puantaj_Start();
    // The card's values into the arithmetic, and back with its limits and locks.
    void take();
    void give();
    void Puantaj_ColChange(const QString &key);
    void holidayRule(const QString &key, const QVariant &value);
    void Puantaj_ColButtonClick(const QString &key);
    void InitCustomEdit(const QString &key);
    // The hours of the input box; 0 when cancelled.
    double prHourInput_dbl();
    void MENU_saat2Gun();
    bool KmtClickHallet();
    void press(int index);
    void say(const QString &text, int icon, int seconds = 0) const;

    // The settings modes (FrmPrsToolGridAyar.cpp): 0 the new employer, 2 the
    // month locks, 3 the department card, 4 the law conversion, 5 and 6 the
    // extra payment and deduction definitions, 7 the e-government options.
    [[nodiscard]] bool ayarLoad();
    void ayarPress(int index);
    void ayarReject();
    void ayarButtons(QBoxLayout *lay, const QString &okCaption);
    void PuantajKilit_FormLoad();
    void kilitDoldur(clsGridEX *gx, const QString &lock);
    void kilitKapat();
    void Ek_FormLoad(bool odeme);
    void ekIzin(bool allow);
    void ekUygulaDegisti(bool ticked);
    void Kanun_FormLoad();
    void Kanun_Grid1Oku();
    void Kanun_Grid2Oku();
    void Kanun_KmtHallet();
    void EDvltPrmtr_FormLoad();
    void EDvltPrmtr_GridOku();
    [[nodiscard]] bool EDvltPrmtr_KmtHallet();
    void YeniFirma_FormLoad();
    void YeniFirma_Change(const QString &key);
    [[nodiscard]] bool YeniFirma_KmtHallet();
    void Entegrasyon_FormLoad();
    void Entegrasyon_HesapButon(const QString &key);
    [[nodiscard]] bool Entegrasyon_HesapKontrol(const QString &key, const QVariant &value);
    void oneCard(const QString &name, const QList<QStringList> &columns);

    MdlPersonel::PuanKart kart_;
    MdlPersonel::ParamRow param_;
    QString tag_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    ctrlGridText *num_ = nullptr;
    QPushButton *kmt0_ = nullptr, *kmt1_ = nullptr;
    QLabel *dayBox_ = nullptr;
    QStringList keys_;
    GridControl *grid2_ = nullptr;
    clsGridEX *gx2_ = nullptr;
    std::unique_ptr<DbGridConnection> link_;
    QString yeniTag_;
    QString status_;
    bool statusKept_ = false;
};
