/*
 * Chooses the header and line table of a ledger and side by table code, then builds the text of
 * the query that joins them for the VAT totals; nothing is run here.
 */
#include "isl/ortak/core/DftrBynRapor.h"

#include "common/helpers/mdldftrbynconst.h"

namespace DftrBynRapor {

QString macTablo(int kind, int side)
{
    const bool smd = kind == mdldftrbynconst::KindSMDefter;
    return mdldftrbynconst::gf_str_tableName(smd ? (side == 1 ? 22 : 24) : (side == 1 ? 45 : 47));
}

QString dacTablo(int kind, int side)
{
    // Each code is its header's plus one, 22 → 23 or 47 → 48, so it must change together with
    // macTablo or the join pairs unrelated tables.
    const bool smd = kind == mdldftrbynconst::KindSMDefter;
    return mdldftrbynconst::gf_str_tableName(smd ? (side == 1 ? 23 : 25) : (side == 1 ? 46 : 48));
}

QString kdvDurumSorgu(int kind, int side)
{
    return QStringLiteral("SELECT MONTH(M.[fld_02_belgeTarihiæ]) AS Ay, SUM(D.[fld_02_tutaræ]) AS Matrah, D.[fld_02_kdvOraniæ] AS [%], "
                          "SUM(D.[fld_02_kdvæ]) AS Kdv, SUM(D.[fld_00_kismiTevkifatTutariæ]) AS [Kısmi] FROM [%1] AS M INNER JOIN [%2] AS D "
                          "ON M.[fld_00_refæ] = D.[fld_01_refæ] WHERE D.[fld_02_kdvsizIslemæ] = False "
                          "GROUP BY MONTH(M.[fld_02_belgeTarihiæ]), D.[fld_02_kdvOraniæ] "
                          "ORDER BY MONTH(M.[fld_02_belgeTarihiæ]), D.[fld_02_kdvOraniæ] DESC")
        .arg(macTablo(kind, side), dacTablo(kind, side));
}

}  // namespace DftrBynRapor
