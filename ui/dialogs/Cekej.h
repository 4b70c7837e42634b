// The short wait window: a tiny modal window that only lets a given time
// pass (between two polls of an outside program), showing the time of day
// in its caption. Esc ends the wait at once.
#pragma once

#include "platform/forms/form.h"
#include "platform/forms/timer.h"

namespace zido {

class TfCekej : public forms::Form {
public:
    TfCekej();

    // Shows the window modally for that many milliseconds (none: returns at once).
    void Wait(int ms);

    forms::Timer Timer1{*this};

private:
    void End();
};

// The one wait window of the program.
TfCekej& fCekej();

}  // namespace zido
