#pragma once
// Lays a report out into a page list: the bands of each report page are
// printed in their order (title, page header, header, group headers, master
// data rows, group footers, footer, summary, page footer) with page breaks,
// group changes and aggregates. The page list is made once; every output
// draws it.

#include "reports/engine/PageList.h"

#include <QtCore/QString>

namespace qxr {

class Report;

class ReportEngine
{
public:
    // False with a Turkish reason when a data set could not be read; the
    // page list then holds what was laid out before the failure.
    static bool prepare(Report &report, PageList &out, QString *error = nullptr);
    // Prepares into the report's own page list: with `clear` the earlier
    // pages are dropped, else the new pages follow them (a composite report).
    static bool prepare(Report &report, bool clear, QString *error = nullptr);
};

}  // namespace qxr
