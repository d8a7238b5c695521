#pragma once
// The inflation coefficients of the period end: the producer-price index of
// the end date over that of a start date, to 5 decimals, for the start
// dates the coefficient types name (the previous quarter, the last
// adjustment, a month the user picks, the stock's simple average and its
// turnover). Each writes its dates, indices and coefficient into the
// current row of the run's process list.

#include "common/data/mdlDatabaseAdo.h"
#include "muh/core/clsEnfProcessList.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// The tag of an adjustment line in [Özel Kod 2].
inline const QString kEnfEtiket = QStringLiteral("{ENF}");

// Every coefficient below takes `eksik`: when an index it needs is missing,
// the message ("MM/yyyy Yİ-ÜFE endeksi tanımlı değil") goes there, so that a
// run stops instead of booking with the fallback value the function returns.

// index(end) / index(start); 0 when the start's index is missing.
double puEnfKatsayi_dbl(const QVariant &start, const QVariant &end, clsEnfProcessList *list = nullptr,
                        QString *eksik = nullptr);
// From the last day of the month three months before the end.
double puEnfKatsayiOncekiDonem_dbl(const QVariant &end, clsEnfProcessList *list = nullptr, QString *eksik = nullptr);
// The last day of the month three months before the date.
QDate puEnfOncekiDonemTarihi_dat(const QDate &end);
// The greatest date of an adjustment line of counted vouchers other than
// opening ones strictly before the date; 31 December of the year before
// when there is none. An invalid date when the ledger cannot be read.
QDate puEnfSonKayitTarihi_dat(const QVariant &date, const mdlDatabaseAdo::CnArg &cn = {});
// From the last adjustment date; 0 when the ledger cannot be read.
double puEnfKatsayiSonKayit_dbl(const QVariant &end, const mdlDatabaseAdo::CnArg &cn = {},
                                clsEnfProcessList *list = nullptr, QString *eksik = nullptr);
// From the first day of the month the user picks in the index window (the
// previous quarter when the window is cancelled or missing).
double puEnfKatsayiManuel_dbl(const QString &aciklama, const QVariant &end, clsEnfProcessList *list = nullptr,
                              QString *eksik = nullptr);
// index(end) over the average of the two indices; 1 when that gives 0.
double puEnfKatsayiStokBasitOrtalama_dbl(const QVariant &end, clsEnfProcessList *list, bool sonKayit,
                                         const mdlDatabaseAdo::CnArg &cn = {}, QString *eksik = nullptr);
// The start moved back by the stock's average holding days: the day of the
// year over the turnover rate c / ((a + b) / 2); 1 when the start's index is
// missing or the coefficient is 0. Stocks adding up to 0 give the end itself.
double puEnfKatsayiStokDevirHizi_dbl(const QVariant &end, double a, double b, double c,
                                     clsEnfProcessList *list = nullptr, QString *eksik = nullptr);

}  // namespace MdlMuhasebe
