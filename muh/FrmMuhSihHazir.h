#pragma once
// The template preparation window: the templates of one kind (journal, the
// VAT offset, period end by group) and the lines of the current one, with
// the copies, the order, the print and the removal of generated inflation
// templates. Every change is written at once through the connection given.

#include "ui/forms/ModuleWindow.h"

#include "common/data/DbConnection.h"

#include <memory>

class DockingPane;
class GridControl;
class MuhSatirKaydi;
class QDockWidget;
class clsGridEX;

class FrmMuhSihHazir : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhSihHazir(QWidget *parent = nullptr);
    ~FrmMuhSihHazir() override;

    // Set before load().
    int formType() const { return formType_; }
    void setFormType(int kind) { formType_ = kind; }
    qx::DbConnectionPtr CNMuk() const { return cn_; }
    void setCNMuk(const qx::DbConnectionPtr &cn) { cn_ = cn; }
    bool mukSelect() const { return mukSelect_; }
    void setMukSelect(bool v) { mukSelect_ = v; }
    int firmaSablon() const { return firmaSablon_; }
    void setFirmaSablon(int v) { firmaSablon_ = v; }

    [[nodiscard]] bool load();

    GridControl *GridEX1() const { return list_; }
    GridControl *GridEX2() const { return lines_; }
    GridControl *GridGrup() const { return groups_; }
    GridControl *GridSihYar() const { return refs_; }
    QDockWidget *pane(int number) const;
    // The current template's RowID (0 none or a new row); the current group.
    qint32 currentTemplate() const;
    int currentGroup() const;
    QString currentGroupCaption() const;

    // Reads the list again and moves to its last row.
    void puWizardListRefresh();

    void menuClick(const QString &key) override;
    // Copies the selected templates into the target (a connection, or the
    // file of another taxpayer or year).
    void prWizardCopy(const qx::DbConnectionPtr &target, bool message);
    void SIH_KopyalaMuk();
    [[nodiscard]] bool SIH_Kopyala_Kdv(const QString &targetPath);
    [[nodiscard]] bool SIH_Kopyala_DSonu(const QString &targetPath);
    // 0 up, 1 down.
    void SIH_TasiHallet(int direction);
    void SIH_Yazdir();
    void enflasyonSihirbazlariSil();
    void FormulFormOpen();
    void FormulFormClose(bool accept);

protected:
    void settleEdits() override;
    void closing() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildUi();
    void buildMenu();
    void buildList();
    void buildLines();
    void buildGroups();
    void buildRefs();
    void FormLoad_Mahsup();
    void FormLoad_Kdv();
    void FormLoad_DonemSonu();
    void prGridEX2ClmnVlist();
    void DPaneGet();
    void listOku(qint32 keep);
    void satirOku();
    void templateChanged();
    void groupChanged();
    void prGridEX2RowChange();
    void prGridEX2ClmnSelectable();
    void updateCommands();
    void listSil();
    void satirSil();
    void hesapButon();
    void lineCellCommit(int pos, int colIndex, const QVariant &oldValue, QVariant *value, bool *cancel);
    void lineCellCommitted(int colIndex);
    void digerChanged(qint32 from, int diger);
    QString prHesapAdi_str(const QString &codes) const;
    int headerEnflasyonTipi() const;
    int lineCount() const;
    int say(const QString &text, int icon, int buttons = 0, int defaultButton = 0) const;
    QString listValue(const QString &field) const;
    QVariant lineValue(const QString &field) const;

    int formType_ = 1;
    qx::DbConnectionPtr cn_;
    bool mukSelect_ = true;
    int firmaSablon_ = 1;
    bool digerYaziyor_ = false;

    DockingPane *dpane_ = nullptr;
    QDockWidget *panes_[4] = {};
    GridControl *list_ = nullptr, *lines_ = nullptr, *groups_ = nullptr, *refs_ = nullptr;
    clsGridEX *lx_ = nullptr, *dx_ = nullptr, *gx_ = nullptr, *rx_ = nullptr;
    std::shared_ptr<MuhSatirKaydi> listRs_, lineRs_, groupRs_, refRs_;
    QMenu *listPopup_ = nullptr;
    qint32 shown_ = -2;
    qint32 savedNew_ = 0;
};

namespace MdlMuhasebe {
// A message of the preparation windows, titled with the window's caption.
int sihSay(const QWidget *window, const QString &text, int icon, int buttons = 0, int defaultButton = 0);
// The preparation window of a kind (1, 3, 4) on the taxpayer-year file, modal.
void puSihirbazHazirForm(int kind, QWidget *parent = nullptr);
// The same window on another file (a model firm's), with its firm kind.
void sihirbazHazirAc(QWidget *parent, int kind, const qx::DbConnectionPtr &cn, int firmaSablon, bool mukSelect);
}  // namespace MdlMuhasebe
