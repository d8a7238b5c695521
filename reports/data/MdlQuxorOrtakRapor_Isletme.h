#pragma once
// The business ledger's account summary up to a date: opening stock, net
// purchases and net expenses on the cost side; net sales, other income and
// closing stock on the income side; the profit or loss that balances them.
// The summary window fills its table with it (mode 0), the provisional-tax
// declaration takes the period result (mode 2).

#include "common/data/DbConnection.h"
#include "common/data/mdlDatabaseAdo.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVector>

namespace MdlQuxorOrtakRapor {

// The figures every mode sets: O2 opening stock, NP net purchases, NE net
// expenses, K profit, NS net sales, OI other income, C closing stock, Z
// loss, X the expenses of document type 12, ER the expense returns.
struct IslHesapOzet
{
    double O2 = 0, NP = 0, NE = 0, K = 0, NS = 0, OI = 0, C = 0, Z = 0, X = 0, ER = 0;
    // The parts shown beside them: purchases, purchase returns, gross
    // expenses, sales and sales returns.
    double P = 0, PR = 0, G = 0, S = 0, SR = 0;
};

struct IslHesapOzetSonuc
{
    double tutar = 0;  // mode 2: the period result (negative for a loss); else 0
    IslHesapOzet ozet;
    qx::DbStatus status;
    [[nodiscard]] bool ok() const { return status.ok(); }
};

// The summary table of mode 0, indexed [row][column] as the window shows it
// (rows 1 to 11, column 2 the cost side, 5 the income side); only the
// summary's cells are written, the table grown when it is smaller.
using IslOzetDizi = QVector<QVector<QVariant>>;

// `tarih` is any date text; rows dated after it never count. `cn` is an open
// business-ledger year connection or a path opened for the call. Mode 2
// with `kaydet` also stores the result as the provisional-tax amount of the
// date's quarter (row Ref 31 of Byn_Gec_On_20 in the taxpayer-year file)
// and says so. A bad date, a connection that cannot be opened or a failed
// query gives the reason in the status and nothing is stored.
[[nodiscard]] IslHesapOzetSonuc ISLHesapOzet(int mode, const QString &tarih, const mdlDatabaseAdo::CnArg &cn,
                                             IslOzetDizi *dizi = nullptr, bool kaydet = false);

}  // namespace MdlQuxorOrtakRapor
