#pragma once
// What every window uses to talk to the user and to make them wait, instead
// of a copy of its own: its messages (qx::Messages, named by the window) and
// the wait cursor over a long step. The modal run is ModuleWindow's.

#include "common/helpers/Messages.h"

namespace WindowKit {

using Messages = qx::Messages;

// The wait cursor while it lives (none without an application); nested
// ones keep it until the last goes.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
    // Gives the cursor back before the end of the scope (a message comes).
    void release();

private:
    bool on_ = true;
};

}  // namespace WindowKit
