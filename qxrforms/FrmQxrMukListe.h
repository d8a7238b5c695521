#pragma once
// The taxpayer list of a module: the live taxpayers, the years of the current
// one and the hidden ones, the choice of taxpayer and year that the module
// host reads back (Tag, MukDIR, MukDOS, AktifYIL, AktifMUK), and the list's
// maintenance (new, card, delete, hide and restore, rebuild). In picker mode
// other windows let the user point at another taxpayer and year; nothing is
// changed then and the remembered choice stays.
//
// The window is loaded once per module run and hides itself after each
// modal show, so its remembered choice survives between shows.

#include "ui/forms/ChromeModal.h"
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <functional>

class CtlForm;
class CtlTPanel;
class GridControl;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class clsGridEX;
class clsQuxorForm;

class FrmQxrMukListe : public QDialog
{
    Q_OBJECT
public:
    explicit FrmQxrMukListe(int moduleKind, QWidget *parent = nullptr);
    ~FrmQxrMukListe() override;
    // The module folder the list reads, taken when the window was made.
    QString moduleDir() const { return moduleDir_; }

    // --- what the callers read -------------------------------------------------
    QString MukDIR() const;
    QString MukDOS() const;
    qint16 AktifYIL() const;
    qint16 AktifAY() const { return month_; }
    QString AktifMUK(bool withYear) const;
    QString Tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }

    // Reloads the rights, the taxpayer grid, the caption and (normal mode)
    // the hidden list.
    void RefResh_MUK();
    // True enters picker mode with the caption; False leaves it.
    void DataCopyOrMove(bool picker, const QString &caption);
    [[nodiscard]] bool pickerMode() const { return picker_; }

    // Shows the window modally until a choice or a close.
    int exec() override;

    // The list-maintenance right (bit 0); the user's sub-module rights by
    // default.
    static void setRightsProvider(std::function<int(int moduleKind)> provider);
    // The new-taxpayer routine of the general ledger shows the new-taxpayer
    // card; tests and other hosts may answer it instead.
    struct NewTaxpayerValues {
        QString listName, folderName, modelFolder;
        QString taxOffice, taxNumber;  // general ledger: the firm row's
        QString parameterCode;         // payroll: the chosen parameter set ("" the first one)
        int year = 0;
    };
    static void setNewTaxpayerAsker(std::function<bool(QWidget *parent, NewTaxpayerValues &values)> asker);
    // The taxpayer card opened after a new general-ledger taxpayer and by
    // "Mükellef_Güncelle" (year file path, caption); none by default.
    static void setCardOpener(std::function<void(QWidget *parent, const QString &yearFile, const QString &caption)> opener);
    // The payroll's general parameters window, opened by "Genel_Parametreler"
    // of the employer list and by its check for usable parameters (starting
    // with a new set when there is none); none by default.
    static void setParameterOpener(std::function<void(QWidget *parent, bool addParameter)> opener);

    // --- for the window's own handlers and the tests -----------------------------
    void menuClick(const QString &key);
    void choose();       // Kmt
    void closeClick();   // the chrome's close button or Esc
    clsGridEX *gridMuk() const { return cGridMuk_; }
    clsGridEX *gridYil() const { return cGridYil_; }
    clsGridEX *gridGizli() const { return cGridGizli_; }
    GridControl *GridMuk() const { return gMuk_; }
    GridControl *GridYil() const { return gYil_; }
    GridControl *GridGizli() const { return gGizli_; }
    // Payroll: the month grid above the select button ("ID" "01".."12", "Ay").
    clsGridEX *gridAy() const { return cGridAy_; }
    GridControl *GridAy() const { return gAy_; }
    // Payroll: the month the window starts on in a module run (the month the
    // last choice took, else the previous calendar month, January in January).
    static qint16 prsRememberedMonth();
    static void setPrsRememberedMonth(qint16 month);
    QPushButton *Kmt() const { return kmt_; }
    QPushButton *ChkEdit() const { return chkEdit_; }
    QTabWidget *TabControl1() const { return tabs_; }
    CtlForm *chrome() const { return chrome_; }
    CtlTPanel *taskPanel() const { return panel_; }
    QLabel *CtlLabel1() const { return label_; }
    [[nodiscard]] bool commandEnabled(const QString &key) const;
    // The icon of a year row: 3 when its version is the current one, else 1.
    int yearIcon(int row) const;
    // The rows of the taxpayer grid (list names), for a quick look.
    QStringList taxpayerNames() const;
    void positionOnFolder(const QString &folder);
    void positionOnName(const QString &listName);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void buildGrids();
    void fillTaxpayers();
    void fillHidden();
    void fillYears();
    void updateStates();
    void layoutContent();
    void saveLayout();
    void restoreLayout();
    void quickSearch(int ch);
    void editMode(bool on);
    void finishShow();

    void newTaxpayer();
    // The new entry's list name, folder and year from the card (or the asker);
    // false when cancelled.
    [[nodiscard]] bool askNewValues(NewTaxpayerValues &v, const QString &caption = QString());
    // payroll
    void prAyOku();
    [[nodiscard]] bool prPrsParametreKontrol_bln();
    [[nodiscard]] bool prPrsDonemKontrol_bln();
    void prPrsParametreKoduDuzelt();
    void PRS_MukAddNew();
    // office automation
    void OTO_MukAddNew();
    void prOfisKartAc(const QString &folder, const QString &yearFile);
    void showCashDate();
    QString choiceYearFile() const;
    void updateCard();
    void deleteTaxpayer(bool hiddenGrid);
    void deleteYear();
    void moveTaxpayer(int direction);
    void rebuild(bool resetNames);

    QString entityCaption() const;
    QString currentFolder(bool hiddenGrid = false) const;
    QString currentName(bool hiddenGrid = false) const;

    int kind_;
    QString moduleDir_, version_, settingsKey_;
    // the remembered choice
    QString remFolder_, remName_, remFile_;
    qint16 remYear_ = 0;
    qint16 month_ = 0;
    bool picker_ = false;
    QString pickerCaption_;
    int rights_ = 0;
    bool yearGate_ = true;
    bool editing_ = false;
    QString tag_;
    QString typed_;

    CtlForm *chrome_ = nullptr;
    clsQuxorForm *companion_ = nullptr;
    QWidget *content_ = nullptr;
    CtlTPanel *panel_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QPushButton *chkEdit_ = nullptr;
    QPushButton *kmt_ = nullptr;
    QLabel *label_ = nullptr;
    GridControl *gMuk_ = nullptr, *gYil_ = nullptr, *gGizli_ = nullptr, *gAy_ = nullptr;
    clsGridEX *cGridMuk_ = nullptr, *cGridYil_ = nullptr, *cGridGizli_ = nullptr, *cGridAy_ = nullptr;
    QTimer *searchTimer_ = nullptr;
    bool inExec_ = false;
    ChromeModal modal_;
};
