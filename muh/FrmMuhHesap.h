#pragma once
// The chart-of-accounts window "Hesap Planı İşlemleri": the accounts with
// their levels and styles, the balance and movements of the current account,
// and the commands on accounts (new, update, delete, moving postings, name
// case, the chart check, cleaning and code reformatting, two reports). The
// same window is the module's account picker (list and wizard mode) and
// the chart editor of a model firm.

#include "common/data/DbConnection.h"
#include "muh/core/MdlMuhasebe_HesapIslem.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>

#include <memory>
#include <optional>

class QTabWidget;
class QSplitter;
class GridControl;
class clsGridEX;
class GridRowsRecordSet;
class FrmMuh_Ana;

class FrmMuhHesap : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhHesap(QWidget *parent = nullptr);
    ~FrmMuhHesap() override;

    // Set before init(): 0 full window, 1 picker (list), 2 picker (wizard).
    void setFormType(int t) { formType_ = t; }
    int formType() const { return formType_; }
    // 1 a taxpayer's chart, 2 a model firm's chart.
    void setFirmaSablon(int k) { firmaSablon_ = k; }
    void setCNMuk(const qx::DbConnectionPtr &cn);
    qx::DbConnectionPtr CNMuk() const { return cn_; }
    void setBulunacakKod(const QString &code) { bulunacakKod_ = code; }
    void setHesapSql(const QString &sql) { hesapSql_ = sql; }
    // The picker's list query (the whole chart when empty).
    QString hesapSql() const { return hesapSql_; }
    void setHesapAdiSih(const QString &hint) { hesapAdiSih_ = hint; }
    void setDescription(const QString &d) { description_ = d; }
    void setSBarCaption(const QString &c) { sbarCaption_ = c; }

    // Menus of the mode, the list bound and positioned (the chrome's Init).
    void init();
    // "1" a picker closed with OK, "0" otherwise.
    QString Tag() const { return tag_; }
    // The current record row's code ("" on a group row or an empty list).
    QString currentCode() const;
    QString currentName() const;

    void menuClick(const QString &key) override;
    // Reloads the movements page even for the account shown last.
    void puDetayHareketRefresh();

    GridControl *listGrid() const { return list_; }
    clsGridEX *cGridEX1() const { return gx1_; }
    GridControl *balanceGrid() const { return bakiye_; }
    GridControl *movementGrid() const { return hareket_; }
    QTabWidget *detailTabs() const { return tabs_; }
    QWidget *detailPane() const { return detailPane_; }
    QString detailCaption() const;
    // Moves to the row of a code (true when found).
    bool goToCode(const QString &code);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void saveOptions() override;
    void reject() override;

private:
    void buildMenu();
    void buildGrids();
    void prMenuState();
    void prGridRefresh(const QString &positionOn = QString());
    void prDetayRefresh(bool force = false);
    void prSelectionChanged();
    void prFormClosed(int code);
    void prFormat();
    void hesapYeni();
    void hesapGuncelle();
    void hesapSil();
    void hesapTasi();
    void hesapAdBicim(int mode);
    void hesapBakim();
    void hesapTemizle();
    void hesapTransfer();
    void hesapKodBicim();
    void mihsapGonder();
    void onIzleme();
    void hareketGuncelle();
    void mukSecim();
    bool pickerOk();

    int formType_ = 0, firmaSablon_ = 1;
    qx::DbConnectionPtr cn_;
    QString bulunacakKod_, hesapSql_, hesapAdiSih_, description_, sbarCaption_, tag_ = QStringLiteral("0");
    bool initialised_ = false, inKey_ = false, inBalance_ = false, inMoves_ = false;
    std::optional<QHash<QString, MdlMuhasebe::HesapToplam>> sums_;
    QString movesCode_;
    bool movesLoaded_ = false;
    GridControl *list_ = nullptr, *bakiye_ = nullptr, *hareket_ = nullptr;
    clsGridEX *gx1_ = nullptr, *gx2_ = nullptr, *gx3_ = nullptr;
    std::shared_ptr<GridRowsRecordSet> listRs_, bakiyeRs_, hareketRs_;
    QTabWidget *tabs_ = nullptr;
    QWidget *detailPane_ = nullptr;
    QSplitter *split_ = nullptr;
    QString detailCaption_;
};

namespace MuhHesapPencere {
// The chart window from the main window's go-to loop.
void openHesap(FrmMuh_Ana &main);
// Sets a window up as the picker of a request (before init()).
void pickerFor(const MdlMuhasebe::AccountPickRequest &request, FrmMuhHesap &w);
// The picker the ledger's core asks for; "" when cancelled.
QString pickAccount(const MdlMuhasebe::AccountPickRequest &request);
// The chart check of a connection with its progress and list, after the
// write-right check; true when it ran.
bool hesapBakimi(const qx::DbConnectionPtr &cn, QWidget *parent);
}  // namespace MuhHesapPencere
