// The red wait window of the locks (TfErr, "Počkejte na uvolnění !!! ").
//
// A station that cannot get a lock, or finds a file held for a moment by
// another station, shows why in this window for a second and then tries
// again. The window has no close box and ends by its timer; a right click
// or Esc stops the wait and asks "Došlo k poruše, chcete ignorovat ochranu
// souborů": a yes tells the waiting operation to give up (where it may).
//
// The shared services show their waits through the WaitWindow interface
// (services/common/Error.h); InstallWaitWindow puts this window behind it.
#pragma once

#include <string_view>

#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/timer.h"
#include "services/common/Error.h"

namespace zido {

class TfErr : public forms::Form, public WaitWindow {
public:
    TfErr();

    // WaitMessage: the text in the window, modally, for the time; Cancelled
    // when the user chose to ignore the protection of the files.
    WaitEnd Wait(std::string_view text, int ms) override;
    // ModalPause: the text as caption and label, the window shrunk to a dot
    // for the time; caption and size come back afterwards.
    void Pause(std::string_view text, int ms) override;

    forms::Label& Label1;
    forms::Timer Timer1{*this};

private:
    void FormMouseDown(forms::MouseButton button);
    // The right click or Esc: the wait stops, and a yes to "Došlo k
    // poruše, chcete ignorovat ochranu souborů" tells the waiting operation
    // to give up.
    void OfferToGiveUp();
    void Timer1Timer();

    bool cancelled_ = false;
};

// The one wait window of the program.
TfErr& fErr();

// Shows the waits of the shared services in the red window from now on.
// The program entry calls it once, when its application exists.
void InstallWaitWindow();

}  // namespace zido
