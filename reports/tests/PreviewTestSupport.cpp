/*
 * Builds a report from in-memory rows as the driver's current report, then detaches it for the
 * caller.
 */
#include "reports/tests/PreviewTestSupport.h"

namespace previewtest {

MdlFastReport::ReportPtr pagedReport(int pages, const QList<int> &darkPages)
{
    using namespace MdlFastReport;
    FRP_NewReport();
    UserDataPtr ds = FRP_AddUserData(QStringLiteral("U"), QStringLiteral("No|Koyu"));
    QList<QVariantList> rows;
    // Numbering starts at 1, and a listed page gets eight full blocks (U+2588): pagedReport(3,
    // {2}) darkens only the second page.
    for (int p = 1; p <= pages; ++p)
        rows << QVariantList{p, darkPages.contains(p) ? QString(8, QChar(0x2588)) : QString()};
    ds->setRows(rows);
    qxr::ReportPage *pg = FRP_AddPage(QStringLiteral("PG01"));
    // A band taller than half the sheet: one row a page.
    qxr::ReportBand *md = FRP_AddMasterData(QStringLiteral("MD01"), pg, DataSetArg(ds), 0, 600);
    FRP_AddMemo(QStringLiteral("M1"), md, QStringLiteral("Satır [U.\"No\"]"), 0, 0, 0, 0, 400, 40, false);
    qxr::MemoView *dark = FRP_AddMemo(QStringLiteral("M2"), md, QStringLiteral("[U.\"Koyu\"]"), 0, 0, 0, 60, 700, 400,
                                      false);
    FRP_MemoSetFont(dark, QFont(QStringLiteral("DejaVu Sans"), 72));
    // The reference is taken before the driver's own is cleared; otherwise there would be nothing
    // left to return.
    ReportPtr r = FRP_GetReport();
    FRP_SetReport(nullptr);
    return r;
}

}  // namespace previewtest
