#pragma once
// Keeps a card-view grid's card as wide as the grid, whenever it is resized.
// Owned by the grid: `new GridCardFitter(grid)`.

#include "ui/grid/GridControl.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>

class GridCardFitter : public QObject
{
public:
    explicit GridCardFitter(GridControl *grid) : QObject(grid), grid_(grid) { grid->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == grid_ && e->type() == QEvent::Resize && grid_->width() > 60)
            grid_->setCardWidth(GridControl::pxToTwips(grid_->width() - 24));
        return false;
    }

private:
    GridControl *grid_;
};
