#include "common/formats/clsHttpEvents.h"

#include <QtCore/QPointer>

namespace {
QPointer<clsHttpEvents> &heRegistered()
{
    static QPointer<clsHttpEvents> p;
    return p;
}
}  // namespace

clsHttpEvents::clsHttpEvents(QObject *parent) : QObject(parent)
{
    http_.setEvents(this);
}

clsHttpEvents::~clsHttpEvents()
{
    if (heRegistered() == this)
        heRegistered() = nullptr;
}

void clsHttpEvents::setRegistered(clsHttpEvents *events)
{
    heRegistered() = events;
}

clsHttpEvents *clsHttpEvents::registered()
{
    return heRegistered().data();
}

#include "moc_clsHttpEvents.cpp"
