#pragma once
// The office's papers window in its three modes: 0 the notary records and
// the book-certification forms of the ticked clients, 1 the petition design
// (an RTF letter with client placeholders, kept in the petition folder),
// 2 a petition printed for the ticked clients. The rules and the work
// databases are the core's (oto/core/OtoDilekce.h).

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QString>

class CtrlRichEdit;
class DockingPane;
class FrmOto_Ana;
class GridColumn;
class GridControl;
class clsGridEX;

class FrmOtoDilekce : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmOtoDilekce(QWidget *parent = nullptr);
    ~FrmOtoDilekce() override;

    int FormTip() const { return formTip_; }
    void setFormTip(int tip) { formTip_ = tip; }
    // The petition's name, always kept cleaned.
    QString DilekceAdi() const { return name_; }
    void setDilekceAdi(const QString &name);
    // Print mode of a listed file: the name cleaned, the file itself kept,
    // so a file whose name holds a removed character still prints.
    void setDilekceDosyasi(const QString &fileName);

    void load();
    void menuClick(const QString &key) override;

    // The petition commands (design mode).
    void Dilekce_Yeni();
    void Dilekce_Yukle();
    void Dilekce_Kayit(bool saveAs);
    void Dilekce_Sil();
    // Yes, No or Cancel of the unsaved-changes question (No when unchanged).
    int Dilekce_Kontrol();
    // The placeholder a caret stands in taken whole.
    void SelectionText();
    // Print mode and notary mode.
    void Dilekce_Rapor();
    void NoterForm_Rapor();
    void NoterForm_Islem(bool edit);
    void NoterSil();
    // The enabling of the notary items (before each opening of the menu).
    void noterMenuDurumu();
    // "Dilekçe Hazırla" enabled while a client is ticked.
    void dilekceMenuDurumu();
    // The "Check" header's click: every row ticked, then cleared.
    void tikBasligi();

    CtrlRichEdit *editor() const { return Editor_; }
    GridControl *gridMuk() const { return GridMuk_; }
    GridControl *gridNoter() const { return GridNoter_; }
    GridControl *gridDefter() const { return GridDefter_; }
    clsGridEX *gridMukEX() const { return cGridMuk_; }
    QString durum() const { return status_; }
    // Where a grid's cell shows, in the window's coordinates (an outside
    // reader clicks there as a person does).
    Q_INVOKABLE QRect noterCellRect(const QString &field) const;

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void setStatus(const QString &text);
    [[nodiscard]] bool mayClose();
    void buildMuk(QWidget *parent);
    void fillMuk();
    void buildNoter(QWidget *parent);
    void readNoter();
    void buildDefter(QWidget *parent);
    QStringList tickedCodes();
    qint32 currentNoter() const;

    int formTip_ = 2;
    QString name_;
    QString file_;  // print mode: the petition file
    QString status_;
    bool selecting_ = false;
    bool closingAsked_ = false;
    DockingPane *DPane1 = nullptr;
    CtrlRichEdit *Editor_ = nullptr;
    GridControl *GridMuk_ = nullptr, *GridNoter_ = nullptr, *GridDefter_ = nullptr;
    clsGridEX *cGridMuk_ = nullptr, *cGridNoter_ = nullptr, *cGridDefter_ = nullptr;
    QMenu *noterMenu_ = nullptr;
};

namespace OtoPencere {

// The main window's petition entries rebuilt from the petition folder.
void DilekceOku(FrmOto_Ana &main);
// The design window, modally; then the main window's entries rebuilt.
void OTO_DilekceDizayni(FrmOto_Ana &main);
// A listed petition ("KulRpr_" + its file name) in print mode.
void OTO_Dilekce(const QString &fileName);
// The notary records and forms.
void OTO_NoterForm();
// Page numbers for books bound elsewhere.
void SayfaNumaralama();

}  // namespace OtoPencere
