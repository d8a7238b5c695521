#pragma once
// Fits the cards of a card-view grid to the room it has: grid or container
// width less the card spacing, and less the vertical scroll bar when the
// cards are taller than the room. One state for all grids of the program.

#include <QtCore/QObject>
#include <functional>

class GridControl;

namespace mdlJanusGridModules {

void gs_xxx_cardFit(GridControl *grid, int visibleColumns);
// Card width for the current grid, in twips.
long gf_lng_cardWidth();
// Estimated height of one card, in twips.
long gf_lng_cardHeight();
bool gf_bln_isFormOrContainer(const QObject *object);
// The desktop's window border and scroll-bar widths as the system stores them
// (negative twips); read once and kept, a 0 is read again.
int gf_int_borderWidth();
int gf_int_scrollWidth();
void gs_xxx_gridSet(GridControl *grid);

// Where the desktop metrics come from (tests replace it): name → stored value.
void setMetricReader(std::function<int(const char *name)> reader);

}  // namespace mdlJanusGridModules
