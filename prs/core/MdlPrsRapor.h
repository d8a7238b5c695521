#pragma once
// What every printed payroll document shares: the template of a kind chosen
// and the choice remembered, the run's contract (interactive or bulk, output
// mode, result code, the bulk message line) and the frame that prepares a
// member's data, tests it, hands it to the report engine and cleans up. The
// engine, the chooser and the error box are the caller's, so the rules run
// without a window.

#include "common/data/DbConnection.h"
#include "common/services/MessageHistory.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>

class ClsVals;

namespace MdlPersonel {

// The template list's pick: true with the chosen file name (no folder).
using RprChooser = std::function<bool(const QStringList &files, const QString &stored, QString &chosen)>;

// A template of `kind` in `folder` (files of the folder only, "*kind*.qxr"
// without regard to case): 2 none, 0 found (its full path in `path`), 1 the
// choice was cancelled. One file is taken whatever `useDefault` says; with
// several, `useDefault` takes the kind's remembered default (PRS_RprDefFile)
// when its file is there, else `chooser` picks and the pick replaces the
// kind's row (one transaction). A pick that could not be remembered is
// still used; the reason is in `error`.
[[nodiscard]] long prRprtFileSelect_lng(QString &path, const QString &folder, const QString &kind, bool useDefault,
                                        const RprChooser &chooser, QString *error = nullptr);

}  // namespace MdlPersonel

namespace MdlPrsRapor {

// The employee codes as the SQL IN list takes them: each in single quotes
// (its own quotes doubled), joined by ", ".
QString prsKodlar_str(const QStringList &codes);

// The bulk run's message line: the 20-character label, a blank, the
// employer's title cut or padded to 25, a blank, 25 blanks and the text.
QString prsTopluSatir_str(const QString &label, const ClsVals *firm, const QString &text);

// A report run's arguments. An empty template path is interactive use.
struct RaporIstek {
    qx::DbConnectionPtr cn;            // the employer's year file
    const ClsVals *firm = nullptr;     // the employer's values
    int mode = 1;                      // 1 print, 2 PDF for a folder, 3 PDF for mailing
    QString templatePath;
    QString codes;                     // prsKodlar_str's list; empty: everyone
    quxor::MessageHistory *history = nullptr;
    QString pdfPath;
    int year = 0, month = 0;           // the working year and active month
    double minDate = 0, maxDate = 0;   // the active period's day numbers
};

// What the engine gets: the template, its database component pointed at a
// file, queries replaced, variables set.
struct RaporIsi {
    QString templatePath;
    QString component = QStringLiteral("CN1");
    QString database;
    QList<QPair<QString, QString>> queries;
    QList<QPair<QString, QVariant>> variables;
    int outline = 200;
    QString tempPath;                  // the run's own database, deleted at the end
};

// One member of the family: its kind word, bulk label, message wording and
// data preparation (0 ready, 3 nothing to report, -1 failed with `error`).
struct RaporUye {
    QString kind, label;
    QString noTemplate = QStringLiteral("Rapor dosyası bulunamadı!");
    QString noData = QStringLiteral("Raporlanacak veri bulunamadı!");
    QString loadMissing = QStringLiteral("Rapor dosyası bulunamadı!");
    std::function<int(const RaporIstek &, RaporIsi &, QString *error)> prepare;
};

// The engine's answer: `load` 0 loaded, -1 the file is missing, another
// value a load error described in `loadError`; `result` the output's (0 done,
// -1 the engine reported no success).
struct MotorSonuc {
    int load = 0;
    QString loadError;
    int result = 0;
};

// The caller's side of a run: the template choice of interactive use (the
// codes of prRprtFileSelect_lng), the error box, the engine (mode 0 preview,
// 1 print, 2/3 PDF to the path).
struct RaporOrtam {
    std::function<long(QString &path, const QString &kind)> chooseTemplate;
    std::function<void(const QString &text)> errorBox;
    std::function<MotorSonuc(const RaporIsi &, int mode, const QString &pdfPath)> engine;
};

// The common frame: 0 done, 1 choice cancelled, 2 no template, 3 nothing to
// report, -1 a failure (said), or the print or export result in bulk mode.
// In bulk mode nothing is shown: each problem is one line in the history.
int prsRaporCalistir(const RaporUye &member, const RaporIstek &request, const RaporOrtam &env);

// The payslip's data: the employer's timesheets, employees, extra payments,
// deductions and departments copied into a new database with the views
// rpr_pusula_isci, rpr_pusula_puan and rpr_pusula; the employer's variables
// and the daily working hours of the period's parameter row.
int FRP_Pusula_hazirla(const RaporIstek &request, RaporIsi &job, QString *error);
RaporUye FRP_PusulaUye();

// The statutory forms, each with its kind, label, wording and data: the
// employment-end notice (exits of the period, the history of the working
// year and the three before it), the employment-start notice (entries with
// their nationality), the work certificate and the release deed (exits of
// the period on the employer's file), the resignation letter (exits of the
// whole month with reasons 2 and 3), the missing-day notification and the
// premium document (the month's timesheets; the parameter row read only
// when there is one).
int FRP_IAB_hazirla(const RaporIstek &request, RaporIsi &job, QString *error);
int FRP_IGB_hazirla(const RaporIstek &request, RaporIsi &job, QString *error);
int FRP_ClsmBelge_hazirla(const RaporIstek &request, RaporIsi &job, QString *error);
int FRP_Ibraname_hazirla(const RaporIstek &request, RaporIsi &job, QString *error);
int FRP_Istifa_hazirla(const RaporIstek &request, RaporIsi &job, QString *error);
int FRP_EGBF_hazirla(const RaporIstek &request, RaporIsi &job, QString *error);
int FRP_APHB_hazirla(const RaporIstek &request, RaporIsi &job, QString *error);
// The sick-leave paper (403 the picked employees, 404 and 405 one
// employee's relative by its row id) dated `documentDate`, valid six
// months; the history of the working year and the five before it (404 and
// 405: only that employee's rows).
int FRP_Vizite_hazirla(const RaporIstek &request, int kind, qint64 relativeRowId, const QDate &documentDate, RaporIsi &job,
                       QString *error);
RaporUye FRP_IABUye();
RaporUye FRP_IGBUye();
RaporUye FRP_ClsmBelgeUye();
RaporUye FRP_IbranameUye();
RaporUye FRP_IstifaUye();
RaporUye FRP_EGBFUye();
RaporUye FRP_APHBUye();

}  // namespace MdlPrsRapor
