#pragma once
// "Kullanıcı Tanımlı Rapor": the user builds a list report without writing a
// query. A report type (a tree of tables) is picked, fields of its tables are
// moved into the report, virtual fields computed from them may be added, and
// "Rapor Alanlarını Uygula" runs the query built from them on a private copy
// of the tables; the report grid then groups, sorts, filters, previews and
// prints like any grid. The report is saved as a file that names its fields
// and layout, and opens again in design or view mode.

#include "reports/FrmQxrPrevAyar.h"
#include "reports/FrmQxrSanalAlan.h"
#include "reports/data/UserReportModel.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QString>

#include <functional>
#include <memory>

class GridControl;
class QGroupBox;
class QPushButton;
class QSplitter;
class clsGridEX;
class UserReportGridConnection;

// The per-user preview kind of user reports: 1 the grid's print preview, 2
// the report engine (default).
int gAyarOku_OnIzlemeTip();

class FrmQxrKulTnmRapor : public ModuleWindow, public VirtualFieldTarget
{
    Q_OBJECT
public:
    // What the library that opens the designer gives it.
    struct Hooks {
        ModuleWindow::Module module;
        QString moduleName = QStringLiteral("Muhasebe");
        FrmQxrPrevAyar::Library library = FrmQxrPrevAyar::GeneralLedger;
        // The tools and module-switch menus ("Araç", "Modüller").
        using AddItem = std::function<void(QMenu *, const QString &, const QString &, const QKeySequence &)>;
        std::function<void(ModuleChrome *, const AddItem &)> toolMenus;
        // True when the module is to be left.
        std::function<bool(QWidget *, const QString &key)> moduleSwitch;
        // True when the taxpayer or year changed.
        std::function<bool(QWidget *)> taxpayerSelect;
        // The main window's status caption and its list of user reports.
        std::function<QString()> mainStatus;
        std::function<void()> refreshMainList;
    };

    // Mode 0 design, 1 view.
    FrmQxrKulTnmRapor(const Hooks &hooks, int mode, QWidget *parent = nullptr);
    ~FrmQxrKulTnmRapor() override;

    int Mode() const { return mode_; }
    QString YuklenecekRaporAdi() const { return yuklenecek_; }
    void setYuklenecekRaporAdi(const QString &name) { yuklenecek_ = name; }
    QString RaporDizin() const { return raporDizin_; }
    void setRaporDizin(const QString &folder) { raporDizin_ = folder; }
    QString currentReportName() const { return name_; }

    // The page texts as written (positions 1 centre, 2 left, 3 right).
    QString PrevHeader(int i) const { return texts_.PrevHeader[i]; }
    void setPrevHeader(int i, const QString &t) { texts_.PrevHeader[i] = t; }
    QString PrevFooter(int i) const { return texts_.PrevFooter[i]; }
    void setPrevFooter(int i, const QString &t) { texts_.PrevFooter[i] = t; }
    QxrPageTexts &pageTexts() { return texts_; }

    // The opening: module, mode, report types, the report to load.
    void DosyaIslem();

    // --- commands -----------------------------------------------------------------------
    void prRaporYeni();
    void prRaporYukle();
    // False when nothing was saved.
    [[nodiscard]] bool prRaporKaydet(bool saveAs);
    void prRaporSil();
    void prRaporOnIzle();
    void prRaporOnIzleAyar();
    // The report grid to a PDF through the report engine; 0 when done.
    long printToPdf(const QString &file);
    // "Rapor Alanlarını Uygula".
    void apply();
    void MoveSelectedItems(int direction);
    void TextIsle_Uygula();
    QString TextIsle(const QString &text) const { return model_.TextIsle(text); }

    // --- virtual fields -------------------------------------------------------------------
    [[nodiscard]] bool SanalAlan_Ekle(const QString &name, const QString &formula) override;
    void SanalAlan_Guncelle(QString &name, QString &formula) override;
    void sanalEkle();
    void sanalGuncelle();
    void sanalSil();

    void menuClick(const QString &key) override;

    UserReportModel &model() { return model_; }
    // The logical kind the catalogue gives a field's column ("DATE", "DBL", …), "" when unknown.
    QString catalogueKind(const ClsItemGenel &f) const;
    GridControl *GridEX1() const { return gridRapor_; }
    GridControl *GridKokTablo() const { return gridKok_; }
    GridControl *GridMevcutAlan() const { return gridMevcut_; }
    GridControl *GridKullanAlan() const { return gridKullan_; }
    clsGridEX *cGridEX1() const { return gx_; }
    QPushButton *CmdUygula() const { return cmdUygula_; }
    // The cells of the last run whose formula failed.
    int failedCells() const { return failed_; }

protected:
    void closing() override;
    void showEvent(QShowEvent *e) override;

private:
    void buildMenu();
    void buildPanes();
    void DPaneGet1();
    void DPaneGet2();
    void ResetAll();
    // The expanded state of each group row, first to last, and back.
    QList<bool> prGrupDurumAl(GridControl *grid) const;
    void prGrupDurumVer(GridControl *grid, const QList<bool> &states);
    void TextIsle_Orijinalleri_Tut();
    void TextIsle_Orijinallere_Don();
    void ModulAyar();
    void GenelAyarlariYap();
    void KokTabloDoldur();
    void kokRowChange();
    void AlanlariYenile();
    void prListeTazele(clsGridEX *wrapper);
    void syncUsedFromGrid();
    void GridColumns_Gizle();
    [[nodiscard]] bool GridYenile(const UserReportFile *layout = nullptr);
    void prGridBagla(const QString &query, bool holdSort);
    void DosyaBilgiYenile();
    void FormClosedBefore();
    void MukSecim();
    void setApplyEnabled(bool on);
    QString userFolder() const;
    void selectReportType(const QString &type);

    Hooks hooks_;
    int mode_ = 0;
    QString yuklenecek_, raporDizin_, name_, storedQuery_;
    QxrPageTexts texts_;
    UserReportModel model_;
    std::unique_ptr<UserReportGridConnection> conn_;
    bool loading_ = false, keepColumns_ = false, opened_ = false, voucherDoc_ = false, filling_ = false;
    int failed_ = 0;

    QSplitter *dPane1_ = nullptr, *dPane2_ = nullptr;
    QWidget *ctlContDesign_ = nullptr;
    QGroupBox *paneKok_ = nullptr;
    GridControl *gridRapor_ = nullptr, *gridKok_ = nullptr, *gridMevcut_ = nullptr, *gridKullan_ = nullptr;
    clsGridEX *gx_ = nullptr, *cGridKokTablo = nullptr, *cGridMevcutAlan = nullptr, *cGridKullanAlan = nullptr;
    QPushButton *cmdAktar_ = nullptr, *cmdGeriAl_ = nullptr, *cmdSanalEkle_ = nullptr, *cmdSanalGuncelle_ = nullptr,
                *cmdSanalSil_ = nullptr, *cmdUygula_ = nullptr;
};
