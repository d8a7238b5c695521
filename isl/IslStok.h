#pragma once
// The stock lines of a book row as the books reach them: the line window
// over the taxpayer-year connection, then the count and total of the row's
// lines of its side.

#include <QtCore/QtGlobal>

#include <functional>

class QWidget;

namespace IslStok {

// The line window of one book row: kind 1 entries (purchase lines of an
// expense row), 2 exits (sale lines of an income row), 0 the opening lines;
// `rowId` the row's number, -1 for a row not stored yet. Shown modally; it
// writes each line on the taxpayer-year connection, inside any transaction
// the caller holds there.
using HareketPenceresi = std::function<void(int kind, qint32 rowId, QWidget *parent)>;
void setHareketPenceresi(HareketPenceresi window);
bool hareketPenceresiVar();

// Shows the line window, then counts the row's lines of its side: 1 with
// lines (*total their amount), 0 without (*total 0), -1 when they could not
// be read (said).
int ISL_StokHareket(double *total, int kind, qint32 rowId, QWidget *parent);

}  // namespace IslStok
