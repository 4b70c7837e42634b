// The test setting of the window model: a manual clock, a script front end
// and the application over it.
#pragma once

#include "platform/forms/application.h"
#include "platform/forms/script_front_end.h"
#include "platform/os/clock.h"

namespace zido::forms {

struct Rig {
    // A station on Prague's winter time.
    os::ManualClock clock{{2026, 3, 2, 8, 0, 0, 0, 60}};
    os::ScopedClock use_clock{clock};
    ScriptFrontEnd script;
    Application app{script};
};

}  // namespace zido::forms
