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

// The integration run of the active month: the link check, the posting by
// kind and year, the completion box "Entegrasyon işlemi tamamlandı." when
// every step succeeded. `employer` null: read from the employer table. The
// payroll module's taxpayer folder and year file are the same afterwards.
[[nodiscard]] bool puEntIslem_bln(const ServiceDb::DbRef &payroll, const ClsVals *employer, EntProgress *progress,
                                  quxor::MessageHistory &history);

}  // namespace MdlPersonel
