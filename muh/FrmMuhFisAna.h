#pragma once
// The voucher list "Fiş İşlemleri": the vouchers of the chosen month of the
// working year (with the half voucher a work file left behind), the lines
// of the current voucher grouped by main account below, the task panel of
// new vouchers. New and open go through the work-copy opener; the list
// follows what the editor stored.

#include "common/data/DbConnection.h"
#include "ui/forms/ModuleWindow.h"

#include <memory>

class QComboBox;
class QMenu;
class QLabel;
class QPushButton;
class CtlTPanel;
class GridControl;
class clsGridEX;
class FisListeKaydi;

class FrmMuhFisAna : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhFisAna(QWidget *parent = nullptr);
    ~FrmMuhFisAna() override;

    // The command table of the menu, the popup and the task panel.
    void menuClick(const QString &key) override;
    // Month 0 (the whole period) to 12, or a key "Ay3", "popupAy3".
    void AySec(const QVariant &month);
    int selectedMonth() const { return month_; }
    void prGridMacRead();
    void prGridDacRead(qint32 rowId, bool force = false);
    // The month the list showed when it was last closed (the go-to loop keeps it).
    static int &rememberedMonth();

    GridControl *listGrid() const { return list_; }
    GridControl *contentGrid() const { return content_; }
    clsGridEX *cGridEX1() const { return gx1_; }
    clsGridEX *cGridEX2() const { return gx2_; }
    CtlTPanel *taskPanel() const { return panel_; }
    QComboBox *CmbHesap() const { return cmbHesap_; }
    QPushButton *KmtFiltre() const { return kmtFiltre_; }
    QString contentCaption() const;
    qint32 currentRowId() const;
    QString menuTag() const { return menuTag_; }
    // The RowIDs of the selected voucher rows (no half voucher, no group row).
    QList<qint32> selectedRowIds() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void buildMenu();
    void buildGrids();
    void goRow(int pos);
    void prFisYeni(const QString &key);
    void prFisGuncelle();
    void prFisSil();
    void prSelectEnabled();
    void prMenuEnabledChecked();
    void prFormClosed(int code);
    void prCalisanHesaplar();
    // The preview of the grid that last had the focus, with its page texts.
    void prFisOnIzle();
    // The list or the content became the grid the menu's tools act on.
    void setMenuTag(const QString &grid);

    // The commands that write vouchers without the editor, and their states.
    void buildPopup();
    void prSecimDurum();
    void prFisCogalt();
    void prFisBirlestir();
    void prFisDuzelt();
    void prEvrakBazliAyristir();
    void prFisCastKapa2Mahsup();
    void prFisToplamDegerOnar();
    void prServisIcerikSirala();
    void prServisIcerikBirlestir();
    void prFisYazdir();
    void prLogYaz();
    void prBakiyeFiltre();
    void prGuncellemeIzin();
    void prGridKontrol();
    void prFormOpenRegIslem();
    void prFormCloseRegIslem();
    void prModulIslem(const QString &key);
    // Another taxpayer or year: the list follows it.
    void prMukSecim();
    void saveOptions() override;
    // The list again, on the voucher given (0: where it was).
    void prGridRefresh(qint32 rowId);
    // A value of the current list row by column name (Null without a record).
    QVariant currentValue(const QString &column) const;
    void notice(const QString &text, int icon = 0, int seconds = 2, const QString &title = QString());

    // Writes a header edited in the list (lock, date and log checks); false keeps the old values.
    [[nodiscard]] bool prFisBaslikYaz(const QVector<QVariant> &before, QVector<QVariant> &after, QString *error);

    QMenu *popup_ = nullptr;

    qx::DbConnectionPtr cn_;
    int month_ = 0;
    bool leftoverCheck_ = true;
    QString leftover_;
    qint32 shownContent_ = 0;
    CtlTPanel *panel_ = nullptr;
    GridControl *list_ = nullptr, *content_ = nullptr;
    clsGridEX *gx1_ = nullptr, *gx2_ = nullptr;
    std::shared_ptr<FisListeKaydi> listRs_, contentRs_;
    QLabel *contentTitle_ = nullptr;
    QComboBox *cmbHesap_ = nullptr;
    QPushButton *kmtFiltre_ = nullptr;
    QString menuTag_ = QStringLiteral("GridEX1");
};

class FrmMuh_Ana;
namespace MuhFisPencere {
// Opens the voucher list from the go-to loop of the main window.
void openFisAna(FrmMuh_Ana &main);
}  // namespace MuhFisPencere
