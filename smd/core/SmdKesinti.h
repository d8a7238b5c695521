#pragma once
// The withholding deduction list of the freelance books: the income rows
// of the professional kinds from which the payer withheld tax, each with
// the payer's tax office and numbers from the party register, after a check
// that every such payer is in the register exactly once.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace SmdKesinti {

// The check before the list: the descriptions of the income book trimmed
// (one transaction on `year`), then the messages of the rows without a
// description, the payers the register `kayit` does not hold and the names
// it holds more than once, in that order (headings and separators
// included; a text may come twice, the history keeps one). False with the
// reason when a book or the register could not be read or written.
[[nodiscard]] bool kontrol(const ServiceDb::Connection &year, const ServiceDb::Connection &kayit, QStringList *messages,
                           QString *error);

// The report's work database: a new temporary file with the listed rows
// (`SMD_Gelir`: `Kontrol` set, dated in [ilk, son], kinds 14 and 18,
// withholding above 0), the whole register (`GNL_Aciklama`) and the view
// `Kesinti_Listesi`. Its path, or "" with the reason (nothing left behind).
QString hazirla(const ServiceDb::Connection &year, const ServiceDb::Connection &kayit, qint32 ilk, qint32 son, QString *error);

// The view's statement over the work database's two tables.
QString gorunumSql();

}  // namespace SmdKesinti
