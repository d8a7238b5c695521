#pragma once
// The document wizard ("Evrak Sihirbazı"): documents entered one by one
// through journal templates wait in the year file, listed with the lines of
// the chosen one; they can be corrected or deleted, and the chosen groups
// are posted in bulk into journal vouchers under the progress window.

#include "common/data/DbConnection.h"
#include "muh/core/MdlMuhasebe_EvrakSih.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QVariant>

#include <memory>

class DockingPane;
class FrmMuh_Ana;
class GridControl;
class GridMemoryRows;
using MuhKartKaydi = GridMemoryRows;
class QDockWidget;
class clsGridEX;

class FrmMuhEvrakSih : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmMuhEvrakSih(FrmMuh_Ana *main = nullptr);
    ~FrmMuhEvrakSih() override;

    // The window, its work database and the staged documents; false when
    // the year file cannot be read.
    [[nodiscard]] bool load();

    // A document just staged by the template entry: appended and selected.
    void Grid1RowAdd(qint32 evrakId, const QVariant &tarih, const QString &evrakNo, const QString &aciklama, int evrakTipi,
                     int evrakTuru);
    // "Kontrol Et" of the duplicate-line check.
    bool DblRec_Checked() const;
    const MdlMuhasebe::EvrakSihDblRec &dblRec() const { return dblRec_; }

    // The bulk posting: the choices, the question, the run under the progress window.
    void prMnuEvrMuh();
    // The run itself, called by the progress window.
    Q_INVOKABLE void puProgressBarProcess();
    // Whether a staged row (RowID, Hesap Kodu, Evrak No, Açıklama, BA, Tutar)
    // may go into its voucher.
    bool prPbarPrcssOK(const QVariantList &row);

    GridControl *listGrid() const { return list_; }
    GridControl *linesGrid() const { return lines_; }
    clsGridEX *listSource() const { return gx1_; }
    clsGridEX *linesSource() const { return gx2_; }
    QString detailCaption() const;
    // What the last run did.
    const MdlMuhasebe::EvrakMuhSonuc &sonuc() const { return sonuc_; }

    void menuClick(const QString &key) override;

protected:
    void saveOptions() override;
    void closing() override;

private:
    void buildMenu();
    void buildGrids();
    [[nodiscard]] bool readList();
    void detailRefresh();
    void menuState();
    void dblRecRead();
    void evrakGirisi();
    void evrakSil();
    void listEdited(int colIndex);
    void lineEdited(int colIndex);
    void mukSecimi();
    void endEdits();
    void message(const QString &text, int icon, int buttons = 0, int seconds = 0, int defaultButton = 0) const;
    qint32 currentEvrakId() const;

    FrmMuh_Ana *main_ = nullptr;
    qx::DbConnectionPtr year_, work_;
    MdlMuhasebe::EvrakSihDblRec dblRec_;
    QString hesapKod_;
    MdlMuhasebe::EvrakMuhSecim secim_;
    MdlMuhasebe::EvrakMuhSonuc sonuc_;
    DockingPane *dpane_ = nullptr;
    QDockWidget *listPane_ = nullptr, *linesPane_ = nullptr;
    GridControl *list_ = nullptr, *lines_ = nullptr;
    clsGridEX *gx1_ = nullptr, *gx2_ = nullptr;
    std::shared_ptr<MuhKartKaydi> listRs_, linesRs_;
    bool reading_ = false;
    int focusGrid_ = 1;
};

namespace MuhEvrakSihPencere {
// The main window's "Evrak_Sihirbazı": the window modally, then the routing.
void open(FrmMuh_Ana &main);
}  // namespace MuhEvrakSihPencere
