// The flash window and the beeping message: the status windows that tell
// the user what the program is doing, without asking anything.
//
// FlashMessage puts up a white window with one bold line and a bar before a
// long step and returns at once; the caller works on, moving the bar with
// FlashProgress, and takes the window down with FlashClose. While the window
// is the active one and the program lets its events run, the bar also runs
// through 1 to 10 every 300 ms by itself. The same window, light green and
// modal, shows the timed message FlashMessageTimed, which closes itself.
//
// The window keeps its place in "par\okna2.par" under its caption prefix
// (the caption is one blank): "  BlikLeft" and "  BlikTop".
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/look.h"
#include "platform/forms/progress_bar.h"
#include "platform/forms/timer.h"

namespace zido {

class TfBlik : public forms::Form {
public:
    TfBlik();

    // FlashMessage, FlashProgress, FlashClose and FlashMessageTimed on this window.
    void Flash(std::string_view text);
    void Progress(int maximum, int position);
    void CloseFlash();
    void ShowTimed(std::string_view text, int ms);

    forms::Label& Label1;
    forms::ProgressBar& ProgressBar1;
    forms::Timer Timer1{*this};  // the closing timer of the timed message
    forms::Timer Timer2{*this};  // the bar animation, every 300 ms

    std::uint16_t AnimationStep() const { return step_; }

private:
    // Text, width and place as FlashMessage gives them.
    void Place(std::string_view text);
    void Animate();
    void TimedOut();
    void SavePlace();

    forms::Colour restore_colour_ = forms::kWhite;
    int remembered_left_ = 0;
    int remembered_top_ = 0;
    std::uint16_t step_ = 0;
};

// The one flash window of the program.
TfBlik& fBlik();

// Shows the flash window with the text and returns at once.
void FlashMessage(std::string_view text);
// Shows the bar with the range 1 to maximum at the position.
void FlashProgress(int maximum, int position);
// Takes the flash window down when it is shown.
void FlashClose();
// Beeps and shows the text in the light green flash window modally until
// the time has passed (or a key is pressed).
void FlashMessageTimed(std::string_view text, int ms);

// A beep, then the text in the program's message box; returns when the
// user has closed it.
void BeepMessage(std::string_view text);

}  // namespace zido
