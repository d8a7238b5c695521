#include "ui/forms/WindowKit.h"

#include <QtGui/QGuiApplication>

namespace WindowKit {

BusyCursor::BusyCursor() : on_(qApp != nullptr)
{
    if (on_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() { release(); }

void BusyCursor::release()
{
    if (on_)
        QGuiApplication::restoreOverrideCursor();
    on_ = false;
}

}  // namespace WindowKit
