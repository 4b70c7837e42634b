#include "services/common/Error.h"

#include <cstdio>

#include "platform/os/clock.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/text.h"

namespace zido {

namespace {

// Until the window model exists: the text goes to the standard error stream,
// where a person running the program sees why it stands still, and the time
// passes on the program's clock. Nobody can right-click it, so it never
// reports a cancel.
class HeadlessWaitWindow : public WaitWindow {
public:
    WaitEnd Wait(std::string_view text, int ms) override {
        std::string utf8 = Cp1250ToUtf8(text);
        std::fprintf(stderr, "%s\n", utf8.c_str());
        os::CurrentClock().Sleep(ms);
        return WaitEnd::TimeUp;
    }
    void Pause(std::string_view, int ms) override { os::CurrentClock().Sleep(ms); }
};

HeadlessWaitWindow g_headless;
bool g_cancelled = false;

WaitWindow& Window() {
    const auto* window = Modules().Find(handover::kWaitWindow);
    return window ? (*window)() : g_headless;
}

}  // namespace

void TellActionFailed(const ActionFailed& failure) {
    if (failure.cause().empty()) ShowMessage(failure.what());
    else TellOnce(failure.cause(), failure.what());
}

void WaitMessage(std::string_view text, int ms) {
    // Showing the window clears the flag; only its answer may set it again.
    g_cancelled = false;
    g_cancelled = Window().Wait(text, ms) == WaitEnd::Cancelled;
}

void ModalPause(std::string_view text, int ms) { Window().Pause(text, ms); }

bool LockWaitCancelled() { return g_cancelled; }

ScopedWaitRecorder::ScopedWaitRecorder() {
    if (const auto* window = Modules().Find(handover::kWaitWindow)) previous_ = *window;
    Modules().Register(handover::kWaitWindow, [this]() -> WaitWindow& { return *this; });
}

ScopedWaitRecorder::~ScopedWaitRecorder() { Modules().Register(handover::kWaitWindow, std::move(previous_)); }

WaitEnd ScopedWaitRecorder::Wait(std::string_view text, int ms) {
    shown_.push_back({std::string(text), ms});
    os::CurrentClock().Sleep(ms);
    if (hook_) hook_();
    bool cancel = !cancel_prefix_.empty() && text.substr(0, cancel_prefix_.size()) == cancel_prefix_;
    return cancel ? WaitEnd::Cancelled : WaitEnd::TimeUp;
}

void ScopedWaitRecorder::Pause(std::string_view text, int ms) {
    shown_.push_back({std::string(text), ms});
    os::CurrentClock().Sleep(ms);
}

}  // namespace zido
