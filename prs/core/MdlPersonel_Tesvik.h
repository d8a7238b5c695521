#pragma once
// The incentive laws of a timesheet row: the lookups of the incentive-law
// types (rates, law numbers, validity, the list query), the law-5510 ceiling
// and the test of a row's law against its insurance branch.

#include "prs/core/MdlPersonel_Hesap.h"
#include "prs/core/MdlPersonel_Puantaj.h"

namespace MdlPersonel {

// The law-5510 incentive ceiling in points for a period "yyyy.mm" (empty:
// the working year and active month, written back): manufacturing (activity
// codes 10 to 33) 5; otherwise 5 before 2025.02, 4 up to 2025.12, 2 after.
double pr5510oran_dbl(QString &period);
// The same for an activity code given.
double pr5510oran_dbl(QString &period, const QString &activityCode);

// `Oran (SGK)` (kind 0) or `Oran (GV)` (kind 1) of the incentive-law type;
// 0 when there is none.
[[nodiscard]] Amount puIndirimOran_dbl(qint64 lawRowId, int kind);
// Its law number (`XML Kanun No`); 0 when there is none.
[[nodiscard]] Count puTesvikRowid2kanunNo_lng(qint64 lawRowId);
// The RowIds of the types with one of the law numbers, joined by ", ";
// empty for no numbers.
[[nodiscard]] Text puTesvikkanunNo2rowids_str(const QList<qint64> &lawNumbers);
// `startDate` and `endDate` of the first type with the law number; both
// stay as they were when there is none.
[[nodiscard]] bool prIndKanunTarih(qint64 lawNumber, QString *start, QString *end, QString *error);
// The incentive-law list query: the stored laws (with `withNone`, the
// "(YOK)" row first) narrowed by `condition` (SQL of the calling code),
// ordered by Sort. A stored query that is missing gives the error.
[[nodiscard]] Text puIndKanunSql_str(bool withNone, const QString &condition);
// Clears the row's law and its two rates when the row's insurance branch
// does not allow the law (`Kanun` of the branch type); a law the list does
// not hold exactly once stays.
[[nodiscard]] bool prIndirimKanunKontrol(Record &row, QString *error);

// --- The incentive step -------------------------------------------------------
// A copy of the row for a rule's recalculation, never saved: overtime,
// allowances, meal, pension, private insurance, severance, notice pay and the
// extra payments 0.
Record prPuanRsTesvikCopy_ado(const Record &row);
// The law-5510 write-off with the premium types tagged {tag}: the employer
// rate of the period's parameter row for the row's branch, at most the
// ceiling, on the premium base, at most the employer's share. The rate used
// is handed back.
[[nodiscard]] bool prRsIsleTesvik_5510(Record &row, const ParamRow &param, qint64 tag, double *rate, QString *error);
// The rules of the laws; `r5510` is the rate the law-5510 amount before them
// used. Those that price a copy recalculate it at the minimum wage in mode 1.
// 2828: the minimum wage's four premiums less r5510, on top (no cap).
[[nodiscard]] bool prRsIsleTesvik02828(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn,
                                       double r5510, QString *error);
// 5746: the employer's share less the write-off at the SGK rate, cut; the
// income tax of at most 40 daily minimum wages at the GV rate.
[[nodiscard]] bool prRsIsleTesvik05746(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn,
                                       QString *error);
// 6111: the employer's share at the SGK rate, cut, on top.
[[nodiscard]] bool prRsIsleTesvik06111(Record &row);
// 16322: the minimum wage's employer premium less r5510 at the SGK rate, at
// most the employer's share.
[[nodiscard]] bool prRsIsleTesvik06322(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn,
                                       double r5510, QString *error);
// 46486, 56486, 66486: the minimum wage's base at the SGK rate.
[[nodiscard]] bool prRsIsleTesvik_6486(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn,
                                       QString *error);
// 7316: the minimum wage's four premiums, in place of the earlier amount.
[[nodiscard]] bool prRsIsleTesvik07316(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn,
                                       QString *error);
// 15921: the minimum wage's employer premium without the work-accident
// points above 1 and r5510, and the employee's premium up to the row's.
[[nodiscard]] bool prRsIsleTesvik15921(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn,
                                       double r5510, QString *error);
// The standard rule: the minimum wage's employer premium less r5510, at most
// the employer's share, at the SGK rate, cut.
[[nodiscard]] bool prRsIsleTesvikStandart(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn,
                                          double r5510, QString *error);
// 17256, 27256: a fixed amount a social-security day in 2020 and 2021.
void prRsIsleTesvik_7256(Record &row, int year);
// The incentive step of the calculation: the row's law turned into premium
// and income-tax write-offs (`SSK Terkin Tutar`, `GV Terkin Tutar`), most of
// them priced on a copy recalculated at the minimum wage; then, but for the
// laws that pay the whole premium, the write-off is taken from the
// employer's share.
[[nodiscard]] bool prRsIsleTesvik(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, QString *error);

}  // namespace MdlPersonel
