// The red wait window of the locks ("Počkejte na uvolnění !!! ").
//
// A station that cannot get a lock, or finds a file held for a moment by
// another station, shows a text in this window for a while and then tries
// again. The user may end a wait with a right click and a yes to "Došlo k
// poruše, chcete ignorovat ochranu souborů"; the waits that allow it then
// give up (LockWaitCancelled).
//
// Also here: ActionFailed, the failure that ends the current action as the
// platform's error box did.
//
// The window itself belongs to the window model. Until it exists the wait is
// headless: the text goes to the standard error stream and the time passes
// on the program's clock. The window model registers its own under
// handover::kWaitWindow.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/common/Handover.h"

namespace zido {

// A failure that ends the current action (a socket or record-file I/O
// error): the window model catches it at the event that started the action,
// shows its text in an error box and goes on. The text is code page 1250.
class ActionFailed : public std::runtime_error {
public:
    ActionFailed(const std::string& text, int code) : std::runtime_error(text), code_(code) {}
    // A failure of a file: its box is left out when the action has told the
    // cause already (FileFailureCause, TellOnce).
    ActionFailed(const std::string& text, int code, std::string cause)
        : std::runtime_error(text), code_(code), cause_(std::move(cause)) {}
    // The Windows error code behind it.
    int code() const { return code_; }
    // What it comes from; empty when it is told whatever was told before.
    const std::string& cause() const { return cause_; }

private:
    int code_;
    std::string cause_;
};

// Shows the failure that ended an action, unless the action told its cause
// already.
void TellActionFailed(const ActionFailed& failure);

// How one showing of the wait window ended.
enum class WaitEnd { TimeUp, Cancelled };

// What shows the wait texts.
class WaitWindow {
public:
    virtual ~WaitWindow() = default;
    // Shows the text for ms milliseconds, modally; Cancelled when the user
    // chose to ignore the protection of the files.
    virtual WaitEnd Wait(std::string_view text, int ms) = 0;
    // A modal pause: the text as caption and label, the window shrunk to a
    // dot for the time.
    virtual void Pause(std::string_view text, int ms) = 0;
};

// The wait window in force; while none is registered the waits are headless.
// The registrant keeps ownership of the window.
namespace handover {
inline constexpr Handover<WaitWindow&()> kWaitWindow{"WaitMessage.Window"};
}

// Shows the text in the wait window for ms milliseconds (code page 1250).
void WaitMessage(std::string_view text, int ms);
// A modal pause of ms milliseconds with the text as caption and label.
void ModalPause(std::string_view text, int ms);
// Whether the user ended the last wait by choosing to ignore the protection
// of the files; cleared each time the window is shown.
bool LockWaitCancelled();

// For tests: records every wait and lets the time pass on the program's
// clock, ending the waits of a chosen text with Cancelled. The window in
// force before comes back when it ends.
class ScopedWaitRecorder : public WaitWindow {
public:
    ScopedWaitRecorder();
    ~ScopedWaitRecorder() override;
    ScopedWaitRecorder(const ScopedWaitRecorder&) = delete;
    ScopedWaitRecorder& operator=(const ScopedWaitRecorder&) = delete;

    WaitEnd Wait(std::string_view text, int ms) override;
    void Pause(std::string_view text, int ms) override;

    // Waits whose text begins with this are answered with Cancelled.
    void CancelWaitsBeginningWith(std::string_view prefix) { cancel_prefix_ = prefix; }
    // Calls back at each wait (after recording it), for example to release a
    // lock in the middle of a wait.
    void OnWait(std::function<void()> hook) { hook_ = std::move(hook); }

    struct Shown {
        std::string text;
        int ms = 0;
    };
    const std::vector<Shown>& shown() const { return shown_; }

private:
    std::vector<Shown> shown_;
    std::string cancel_prefix_;
    std::function<void()> hook_;
    std::function<WaitWindow&()> previous_;
};

}  // namespace zido
