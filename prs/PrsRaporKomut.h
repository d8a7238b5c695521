#pragma once
// The payroll main window's commands that do more than open a window: the
// employee and timesheet pickers in front of the statutory reports, the
// bank and short-time work lists from their templates, and the check in
// front of the employment agency's monthly workforce task.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <functional>

class FrmPrs_Ana;
struct ReportJob;
class QWidget;

namespace MdlPersonel {

// The timesheet picker (the selection tool's timesheet mode): the chosen
// codes as the window gives them and, with `withDate`, its date (a day
// number); false when cancelled or the module quits.
[[nodiscard]] bool prPrsSelectPuan_bln(QWidget *owner, const QString &condition, const QVariantList &values,
                                       const QString &statusText, QStringList &codes, bool withDate, double &date,
                                       bool multiSelect);

// A template of `kind` in `folder` ("*kind*.qxr"): 2 none, 0 found (its path
// in `path`), 1 the choice was cancelled. With several, `useDefault` takes
// the kind's stored default (PRS_RprDefFile) when its file is there; else the
// user picks in the template list and the pick becomes the default.
[[nodiscard]] long puRprtFileSelect_lng(QString &path, const QString &folder, const QString &kind, bool useDefault,
                                        QWidget *owner = nullptr);
// The payroll templates' folder of the data root.
QString puPrsRaporKlasoru_str();

// The statutory report behind a picker, by the menu key, given the chosen
// codes; an empty one puts the module's own back (a key without one is not
// in this version).
using PrsRapor = std::function<void(FrmPrs_Ana &w, const QStringList &codes)>;
void setPrsRapor(const QString &key, PrsRapor report);

// The rows of a bank or short-time work list of the month: the salary
// ("bankaOdeme") or pension contribution ("bankaBes") paid to each employee
// with a timesheet of the month, or those employees ("kisaCalismaListesi").
QString prBankaListeSql_str(const QString &kind, int month);

// The list's report run: the template, connection "cn01", its rows and the
// variables of the employer and active period.
ReportJob prBankaListeJob(const QString &kind, const QString &path);

// The main window's commands by key.
void prRaporSecimli(FrmPrs_Ana &w, const QString &key);
void prBankaListe(FrmPrs_Ana &w, const QString &key);
void prEdevletIskurAylikIsgucu(FrmPrs_Ana &w);

}  // namespace MdlPersonel
