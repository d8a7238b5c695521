#pragma once
// The payroll month posted into the employer's linked ledger company: the
// link check, the keys under which each posting remembers what it wrote (so
// that a second run of the month replaces its records), and the journal
// voucher of a linked general-ledger company.

#include "common/services/MessageHistory.h"
#include "common/services/ServiceDb.h"
#include "prs/core/MdlPersonel_Donem.h"

#include <QtCore/QString>

#include <functional>

class ClsVals;
namespace qx::formats {
class CsvTable;
}

namespace MdlPersonel {

// What the caller shows of a run's progress; every member may stay empty.
struct EntProgress {
    std::function<void(int maximum)> start;
    std::function<void(const QString &text)> step;
    std::function<void()> finish;
};

// "AY{03}{ABCLTD}", "AY{03}_GD1{ABCLTD}" …: month, optional "_" prefix and
// number (above 0), and the linked company's folder name cleaned of
// separators, blanks, wildcards, quotes, "$" and braces, upper-cased.
QString prEntDftbynRowKey_str(int month, const ClsVals &employer, const QString &prefix, int number);

// The link-problem line: "Entegrasyon" to 20, the employer's name to 25, 25
// blanks, then the message.
QString prEntMesaj_str(const ClsVals &employer, const QString &message);

// Checks the employer's link of module kind 2, 3 or 5: the linked company's
// folder and the working year's file exist and the company has valid activity
// codes; then the year file is repaired against the master schema. False with
// its message in `history`. `folder` ends in "/", `file` is the year file's
// name, `moduleDir` the kind's data folder and `suffix` its year-file suffix.
[[nodiscard]] bool prEntChecked_bln(int kind, const ClsVals &employer, quxor::MessageHistory &history, QString &folder,
                                    QString &file, QString &moduleDir, QString &suffix);

// The active month's calculated timesheets as one journal voucher of the
// linked general-ledger company (source 400, dated the period's last day),
// summarised by the employer's integration type, rewritten in place on a
// second run. Nothing reaches the company unless every account is a detail
// account of its chart and the voucher balances.
[[nodiscard]] bool prEntMuhasebe_bln(const ServiceDb::DbRef &payroll, const ClsVals &employer, const ParamRow &param,
                                     const QString &folder, const QString &file, quxor::MessageHistory &history,
                                     EntProgress *progress = nullptr);

// The active month's timesheets as at most six expense rows (minimum and
// other wages, employer premiums, severance and notice pay, attendance fees)
// and two incentive income rows of the linked business-ledger company of a
// year up to 2018, each under its own key: a second run rewrites its rows, a
// row fallen to zero is deleted with its key. Only kind 2 writes.
[[nodiscard]] bool prEntIsletme_bln(const ServiceDb::DbRef &payroll, const ClsVals &employer, const ParamRow &param, int kind,
                                    const QString &folder, const QString &file, quxor::MessageHistory &history,
                                    EntProgress *progress = nullptr);

// Shows the rows of a refusing check in a list titled `title`; unset, each
// row goes into the history as one line.
using EntCsvShow = std::function<void(const QString &title, const qx::formats::CsvTable &rows)>;

// The month's employee notification rows of the withholding declaration
// copied into the linked company (the employer's earlier rows of the month
// replaced in the same unit of work). 1 written; 0 the check query found
// problems (shown, nothing written); -1 a database failure (in `history`).
[[nodiscard]] int prEntMuhsgkBildirim_int(const ServiceDb::DbRef &payroll, const QString &folder, const QString &file,
                                          quxor::MessageHistory &history, const EntCsvShow &show = {});
// The month's research-and-development rows of law 5746 for the employer's
// workplace replaced in the linked company in one unit of work; false (with
// the message) on a failure.
[[nodiscard]] bool prEntStopajArge5746(const ServiceDb::DbRef &payroll, const ClsVals &employer, const QString &folder,
                                       const QString &file, quxor::MessageHistory &history);

// The integration run of the active month: the link check, the posting by
// kind and year, the two withholding lists, the completion box "Entegrasyon işlemi tamamlandı." when
// every step succeeded. `employer` null: read from the employer table. The
// payroll module's taxpayer folder and year file are the same afterwards.
[[nodiscard]] bool puEntIslem_bln(const ServiceDb::DbRef &payroll, const ClsVals *employer, EntProgress *progress,
                                  quxor::MessageHistory &history, const EntCsvShow &show = {});

}  // namespace MdlPersonel
