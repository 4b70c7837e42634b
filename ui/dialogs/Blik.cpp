#include "ui/dialogs/Blik.h"

#include <string>

#include "platform/forms/message_box.h"
#include "ui/base/FormHelpers.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kAnimationMs = 300;
constexpr int kAnimationSteps = 10;
// The window is laid out around this column of pixels.
constexpr int kMiddle = 400;
// Characters of room the window leaves beside its text, and the pixels a
// character takes beyond the cell width.
constexpr int kTextRoom = 5;
constexpr int kCharExtra = 4;
constexpr forms::Colour kTimedColour = 0xD0FFD0;
// What the timed message leaves the window coloured afterwards.
constexpr forms::Colour kAfterTimed = 0xF0F0F0;

}  // namespace

TfBlik::TfBlik()
    : forms::Form("fBlik"),
      Label1(Add<forms::Label>("Label1")),
      ProgressBar1(Add<forms::ProgressBar>("ProgressBar1")) {
    SetCaption(" ");
    SetBounds(415, 203, 378, 122);
    SetColor(forms::kWhite);
    SetKeyPreview(true);
    forms::Font bold;
    bold.size = 12;
    bold.bold = true;
    Label1.SetFont(bold);
    Label1.SetBounds(8, 24, 0, 18);
    Label1.SetTransparent(true);
    ProgressBar1.SetBounds(10, 62, 337, 17);
    ProgressBar1.SetMin(0);
    ProgressBar1.SetMax(100);
    // The animation runs only from FlashMessage on, so that the bar stays
    // hidden on the timed message.
    Timer2.SetInterval(kAnimationMs);
    Timer2.OnTimer([this] { Animate(); });
    Timer1.OnTimer([this] { TimedOut(); });
    OnKeyDown([this](int&, forms::ShiftState) { Close(); });
    OnClose([this](forms::CloseAction&) {
        SavePlace();
        Timer1.Stop();
    });
}

void TfBlik::Place(std::string_view text) {
    Label1.SetText(std::string(text));
    int len = static_cast<int>(text.size());
    int pitch = CurrentDialogLook().cell_width + kCharExtra;
    int left = kMiddle - ((len + kTextRoom) / 2) * pitch;
    int top = Top();
    std::string prefix = CaptionPrefix(Caption());
    remembered_left_ = ReadPositionKey(prefix + " BlikLeft");
    remembered_top_ = ReadPositionKey(prefix + " BlikTop");
    if (remembered_left_ > 0) left = remembered_left_;
    if (remembered_top_ > 0) top = remembered_top_;
    SetBounds(left, top, (len + kTextRoom) * pitch, Height());
}

void TfBlik::Flash(std::string_view text) {
    if (Active()) Close();
    Place(text);
    Timer2.Start();
    Repaint();
    Show();
    Repaint();
}

void TfBlik::Progress(int maximum, int position) {
    ProgressBar1.Show();
    ProgressBar1.SetMin(1);
    ProgressBar1.SetMax(maximum);
    ProgressBar1.SetPosition(position);
    Repaint();
}

void TfBlik::CloseFlash() {
    if (!Visible()) return;
    ProgressBar1.Hide();
    Timer2.Stop();
    Close();
    // The caller usually goes on working without letting the screen be
    // drawn: the window must not stay on it.
    Repaint();
}

void TfBlik::ShowTimed(std::string_view text, int ms) {
    InfoBeep();
    if (Visible()) {
        Timer2.Stop();
        Close();
    }
    Place(text);
    restore_colour_ = kAfterTimed;
    SetColor(kTimedColour);
    Timer1.SetInterval(ms);
    Timer1.Start();
    ProgressBar1.Hide();
    ShowModal();
}

void TfBlik::Animate() {
    // A caller's own bar position is overwritten whenever the program lets
    // the timer run while the window is on top.
    if (!Active()) return;
    step_ = static_cast<std::uint16_t>(step_ % kAnimationSteps + 1);
    Progress(kAnimationSteps, step_);
}

void TfBlik::TimedOut() {
    SetColor(restore_colour_);
    Timer1.Stop();
    Close();
}

void TfBlik::SavePlace() {
    std::string prefix = CaptionPrefix(Caption());
    WritePositionKey(prefix + " BlikLeft", Left());
    WritePositionKey(prefix + " BlikTop", Top());
}

TfBlik& fBlik() {
    static TfBlik window;
    return window;
}

void FlashMessage(std::string_view text) { fBlik().Flash(text); }

void FlashProgress(int maximum, int position) { fBlik().Progress(maximum, position); }

void FlashClose() { fBlik().CloseFlash(); }

void FlashMessageTimed(std::string_view text, int ms) { fBlik().ShowTimed(text, ms); }

void BeepMessage(std::string_view text) {
    forms::Beep();
    forms::ShowMessage(text);
}

}  // namespace zido
