#pragma once
// Draws pages of a page list on any painter: the preview's widget, a
// printer or a PDF writer. Page coordinates are scaled by the device's
// resolution; fonts keep their point sizes, so text stays text in a PDF.

#include "reports/engine/PageList.h"

class QPainter;

namespace qxr {

class PageRenderer
{
public:
    // `dpi` is the resolution to draw at: the device's own for print and
    // PDF, a multiple of it for a zoomed preview (fonts follow). `origin`
    // (device pixels) shifts the sheet, e.g. for a page's place in a preview.
    static void draw(QPainter &painter, const PageList &list, int page, double dpi, QPointF origin = {});
    // One page on its own, with the pictures its items refer to.
    static void draw(QPainter &painter, const Page &page, const std::vector<QImage> &images, double dpi,
                     QPointF origin = {});
};

}  // namespace qxr
