#pragma once
// The payroll module's small picker: one window whose form type decides its
// list. It picks employees (0 all of the view, 5 those with timesheets), a
// report template (1), a relative of an employee (2) or the kinds of wage to
// update (4) and hands the choice back to its opener; in form type 3 it is
// the employer's department list with the commands to add, change,
// duplicate, delete a department and copy it into another employer.

#include "prs/core/MdlPersonel_Puantaj.h"
#include "ui/forms/ModuleWindow.h"

#include <functional>
#include <memory>

class CtlTxtDate;
class DbGridConnection;
class GridControl;
class QGroupBox;
class QLabel;
class QPushButton;
class clsGridEX;

namespace MdlPersonel {
struct PrsSelection;
}

class FrmPrsRaporTool : public ModuleWindow
{
    Q_OBJECT
public:
    explicit FrmPrsRaporTool(QWidget *parent = nullptr);
    ~FrmPrsRaporTool() override;

    // What openers set before load() and read after the modal run.
    int formType = 0;
    bool MultiSelect = false;
    QString WhereKosul;   // an SQL condition on the listed employees (trimmed)
    QVariantList WhereDegerler;  // the condition's bound values, one a "?"
    bool TarihVar = false;
    QString SBarCaption;
    QString PrsKodu;      // the chosen code(s); form type 2: whose relatives
    int Yakin_SecimTip = 0;
    int PrsYakin = 0;
    qint64 PrsYakin_RowID = 0;
    QStringList Rpr_List;       // form type 1: the template file names
    QString Rpr_Secilen_Dosya;  // form type 1: the preselected and the chosen name
    bool Tamama_Basildi = false;
    void setWhereKosul(const QString &condition) { WhereKosul = condition.trimmed(); }

    // Builds the form type's list; false (and told) when it cannot be read.
    [[nodiscard]] bool load();

    clsGridEX *cGrid() const { return gx_; }
    GridControl *grid() const { return grid_; }
    CtlTxtDate *CtlTxtDate1() const { return date_; }
    QPushButton *CmdOk() const { return ok_; }
    QPushButton *CmdCancel() const { return cancel_; }

    void menuClick(const QString &key) override;
    void CmdOk_Click();
    void CmdCancel_Click();

    // The department commands (form type 3).
    void prDepKayitIslem(qint64 code, const QString &action);
    void prDepDelete(qint64 code, const QString &name);
    void prDepIsvCopy(qint64 code);

    // The module's openers: the employee pickers (form type 0, or 5 for
    // those with timesheets) and the department list.
    [[nodiscard]] static bool personelSec(QWidget *owner, MdlPersonel::PrsSelection &ask, int type = 0);
    static void departmanIslem(QWidget *owner);

    // The department card the commands open (the tool grid's department
    // mode): the status text, the department's fields as defaults and the
    // linked company in; the confirmed values by field out.
    struct DepKartIstek {
        QString status;
        MdlPersonel::Record defaults;
        QString linkedCompany;
    };
    struct DepKartSonuc {
        bool confirmed = false;
        MdlPersonel::Record values;
    };
    using DepKarti = std::function<DepKartSonuc(QWidget *owner, const DepKartIstek &ask)>;
    // Replaces the card (tests); returns the one before. Empty restores the tool grid's.
    static DepKarti setDepKarti(DepKarti card);

protected:
    void reject() override { CmdCancel_Click(); }

private:
    void buildButtons();
    void buildDepMenu();
    [[nodiscard]] bool fill();
    void Form_Ayarla();
    void prDepMenuEnabled();
    qint64 currentDep() const;
    QVariant cell(const QString &key) const;
    void say(const QString &text, int icon) const;

    qx::DbConnectionPtr cn_;
    std::unique_ptr<DbGridConnection> link_;
    GridControl *grid_ = nullptr;
    clsGridEX *gx_ = nullptr;
    QGroupBox *frame_ = nullptr;
    QWidget *dateFrame_ = nullptr;
    CtlTxtDate *date_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr;
    QMenu *depMenu_ = nullptr;
};
