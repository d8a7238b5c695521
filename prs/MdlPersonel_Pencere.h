#pragma once
// The payroll module's window openers. Each is a seam the module binds at
// start; a window that is not in this version yet answers with the
// not-in-this-version box, and its payroll issue binds the real one.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <functional>

class CtlForm;
class QWidget;

namespace MdlPersonel {

struct PrsSelection {
    QString where;       // SQL condition on the employees
    QVariantList params; // its bound values, one a "?"
    QString statusText;
    bool withDate = false;
    bool multiSelect = false;
    QStringList codes;   // out
    double date = 0;     // out, with withDate
};

// The employee card: mode, the source connection is the current employer's,
// the employee code, the target year file of a copy, copy the totals.
struct PrsCard {
    int mode = 0;
    int eGirisCikisCheck = 1;
    QString code;        // in and out
    QString targetYearFile;
    bool copyTotals = false;
    CtlForm *caller = nullptr;
};

struct PrsOpeners {
    std::function<void(QWidget *owner)> sicilKart;                  // the employee list (go-to code 1)
    std::function<void(QWidget *owner)> puantaj;                    // the timesheets (go-to code 2)
    std::function<bool(QWidget *owner, PrsSelection &)> prsSelect;  // the selection tool's list mode
    std::function<bool(QWidget *owner, PrsCard &)> prsCard;         // the employee card
    std::function<void(QWidget *owner)> departman;                  // the department list
    std::function<void(QWidget *owner)> pdksTanim;                  // the attendance definition wizard
    std::function<int(QWidget *owner, bool addParameter)> parametre;  // the parameters window; its ISCheck
    std::function<void(QWidget *owner)> ekOdeme;    // the extra-payment definitions
    std::function<void(QWidget *owner)> ekKesinti;  // the extra-deduction definitions
};

// The module's openers (bound ones, else the not-in-this-version answers).
PrsOpeners &puOpeners();
// Puts every opener back to the not-in-this-version answer (module start).
void puOpenersReset();

// The openers' calls as the module's services name them.
[[nodiscard]] bool puPrsSelect_bln(QWidget *owner, PrsSelection &selection);
// Card mode 3 copies the employee to another employer picked first.
[[nodiscard]] bool puPrsRecord_bln(int mode, CtlForm *caller, QString &code, QWidget *owner = nullptr);
void puDepartmanIslem(QWidget *owner);
void puPdksTanim(QWidget *owner);
void puEkOdemeTanim(QWidget *owner);
void puEkKesintiTanim(QWidget *owner);
[[nodiscard]] int puParametreGoster_int(QWidget *owner, bool addParameter);

// The go-to loop: while YonlendirKodu is 1 or 2 its window opens, its task
// panel item selected (`select` gets the item key, "" to unselect).
void ModulYonlendir(QWidget *owner, const std::function<void(const QString &key, bool selected)> &select);

}  // namespace MdlPersonel
