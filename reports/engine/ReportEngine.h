#pragma once
// Lays a report out into a page list: the bands of each report page are
// printed in their order (title, page header, header, group headers, master
// data rows, group footers, footer, summary, page footer) with page breaks,
// group changes and aggregates. Pages are either kept in a page list (the
// preview) or handed to a sink one by one as they are finished (PDF, printer,
// mail), so that a report of any length lays out in the memory of a page.

#include "reports/engine/PageList.h"

#include <QtCore/QString>

namespace qxr {

class Report;

// Takes the finished pages of a streamed layout, in order. `images` are the
// report's pictures so far; a page's items refer to them by index.
class PageSink
{
public:
    virtual ~PageSink() = default;
    // False stops the layout (the sink keeps its own reason).
    [[nodiscard]] virtual bool page(Page &&page, const std::vector<QImage> &images) = 0;
};

class ReportEngine
{
public:
    // Lays the report out page by page into the sink; no page is kept. When a
    // text prints the page count ("Sayfa n / N"), the pages are counted by a
    // first pass over the data that draws nothing. `pages` gets the number of
    // pages made. False with a Turkish reason when a data set could not be
    // read (or the sink stopped it, the reason then empty).
    [[nodiscard]] static bool run(Report &report, PageSink &sink, QString *error = nullptr, int *pages = nullptr);

    // False with a Turkish reason when a data set could not be read; the
    // page list then holds what was laid out before the failure.
    [[nodiscard]] static bool prepare(Report &report, PageList &out, QString *error = nullptr);
    // Prepares into the report's own page list: with `clear` the earlier
    // pages are dropped, else the new pages follow them (a composite report).
    [[nodiscard]] static bool prepare(Report &report, bool clear, QString *error = nullptr);
};

}  // namespace qxr
