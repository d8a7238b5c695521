#pragma once
// The general ledger's name for the window-held rows of the grid library.

#include "ui/grid/GridMemoryRows.h"

using MuhKartKaydi = GridMemoryRows;
