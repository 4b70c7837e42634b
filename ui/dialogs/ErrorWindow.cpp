#include "ui/dialogs/ErrorWindow.h"

#include <string>

#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

constexpr int kDotPixels = 10;

const std::string& WaitCaption() {
    static const std::string caption = "Počkejte na uvolnění !!! "_cp;
    return caption;
}

// The question of the right click.
bool IgnoreProtection() { return AskYesNo(10, 10, "Došlo k poruše, chcete ignorovat ochranu souborů"_cp); }

}  // namespace

TfErr::TfErr() : forms::Form("fErr"), Label1(Add<forms::Label>("Label1")) {
    SetCaption(WaitCaption());
    SetBounds(40, 107, 700, 95);
    SetColor(forms::kRed);
    SetCloseBox(false);
    SetKeyPreview(true);
    forms::Font fixed;
    fixed.name = "Fixedsys";
    fixed.size = 11;
    fixed.colour = forms::kYellow;
    Label1.SetFont(fixed);
    Label1.SetLeft(16);
    Label1.SetTop(16);
    OnActivate([this] { cancelled_ = false; });
    Timer1.OnTimer([this] { Timer1Timer(); });
    auto mouse = [this](forms::MouseButton button, forms::ShiftState, int, int) { FormMouseDown(button); };
    OnMouseDown(mouse);
    // The text covers much of the window; a click on it means the window too.
    Label1.OnMouseDown(mouse);
    // Esc offers what the right click offers: a terminal seldom has a mouse.
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (key != forms::kVkEscape || shift.Any()) return;
        key = 0;
        OfferToGiveUp();
    });
}

WaitEnd TfErr::Wait(std::string_view text, int ms) {
    cancelled_ = false;
    Label1.SetText(std::string(text));
    // A timer of no interval never fires, and nothing else ends the wait.
    if (ms > 0) {
        Timer1.SetInterval(ms);
        Timer1.Start();
        ShowModal();
    }
    return cancelled_ ? WaitEnd::Cancelled : WaitEnd::TimeUp;
}

void TfErr::Pause(std::string_view text, int ms) {
    if (ms <= 0) return;
    int width = Width(), height = Height();
    SetCaption(std::string(text));
    Label1.SetText(std::string(text));
    SetBounds(Left(), Top(), kDotPixels, kDotPixels);
    Timer1.SetInterval(ms);
    Timer1.Start();
    ShowModal();
    SetBounds(Left(), Top(), width, height);
    // The waits that follow show their own caption again.
    SetCaption(WaitCaption());
}

void TfErr::Timer1Timer() {
    Timer1.Stop();
    Close();
}

void TfErr::FormMouseDown(forms::MouseButton button) {
    if (button != forms::MouseButton::kRight) return;
    OfferToGiveUp();
}

void TfErr::OfferToGiveUp() {
    Timer1.Stop();
    if (IgnoreProtection()) cancelled_ = true;
    Close();
}

TfErr& fErr() {
    static TfErr window;
    return window;
}

void InstallWaitWindow() {
    Modules().Register(handover::kWaitWindow, []() -> WaitWindow& { return fErr(); });
}

}  // namespace zido
