#include "ui/dialogs/Cekej.h"

#include "services/common/dates.h"

namespace zido {

namespace {

// The window is only a dot: what matters is the time it lets pass.
constexpr int kDotPixels = 10;

}  // namespace

TfCekej::TfCekej() : forms::Form("fCekej") {
    SetCaption("fCekej");
    SetCloseBox(false);
    SetKeyPreview(true);
    Timer1.OnTimer([this] { End(); });
    OnKeyDown([this](int& key, forms::ShiftState) {
        if (key == forms::kVkEscape) End();
    });
}

void TfCekej::Wait(int ms) {
    // A timer of no interval never fires: nothing would end the wait but Esc.
    if (ms <= 0) return;
    Timer1.SetInterval(ms);
    Timer1.Start();
    SetBounds(Left(), Top(), kDotPixels, kDotPixels);
    SetCaption(TimeNowText());
    ShowModal();
}

void TfCekej::End() {
    Timer1.Stop();
    Close();
}

TfCekej& fCekej() {
    static TfCekej window;
    return window;
}

}  // namespace zido
