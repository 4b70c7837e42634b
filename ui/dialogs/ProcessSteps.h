// The steps of a resumable processing (the net-wage run, the month
// closing): one table of entries, each with its letter, its protocol lines
// and its flash text, run one after another by RunProcessStep. What differs
// between the processings are the table, the shared state `Context` that the
// steps read, and how a finished step is recorded (`record`).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/os/end_request.h"
#include "services/action_scope.h"
#include "services/common/Error.h"
#include "services/common/Result.h"
#include "services/common/message.h"
#include "services/common/protocol.h"
#include "ui/dialogs/Blik.h"

namespace zido {

// One entry of a step table. An entry without work records only its
// letter; a step that fails ends the processing with its message, and the
// processing state keeps the letter it had.
template <class Context>
struct ProcessStep {
    char letter = '\0';      // '\0': none
    std::string start;       // the protocol line after twelve blanks ("START - ...")
    std::string flash;       // the flash window's text while the step works
    std::string end;         // the protocol line after twelve blanks ("KONEC - ...")
    bool accounting = false; // left out when "FJ" begins with "A" (its letter is still recorded)
    bool endBeforeLetter = false;  // the "KONEC" line before the letter is recorded, not after
    char next = '\0';        // the letter recorded when the step is done ('\0': its own letter)
    std::function<Status(Context&)> work;

    char Recorded() const { return next != '\0' ? next : letter; }
};

inline void WriteStepProtocol(std::string_view text) {
    WriteProtocol(std::string(12, ' ') + std::string(text));
}

// Runs one step: its start line, its flash window, its work, then its
// letter recorded through `record` (false: the processing ends) and its end
// line. A failed step shows its message, which also goes to the protocol
// after ten blanks, and records nothing and writes no end line; so does an
// end of the program asked for before or during the step. `books`: false leaves out the
// accounting steps, whose letters are recorded all the same.
template <class Context>
bool RunProcessStep(const ProcessStep<Context>& s, Context& context, bool books,
                    const std::function<bool(char)>& record) {
    // The end of the program asked for (a signal, a closed terminal) stops
    // the processing before the next step as a refused step does.
    if (os::EndRequested()) return false;
    const bool runs = s.work && (books || !s.accounting);
    if (runs) {
        if (!s.start.empty()) WriteStepProtocol(s.start);
        if (!s.flash.empty()) FlashMessage(s.flash);
        Status done;
        // A file that cannot be written ends the step's work with its
        // message; the step then fails as any other failure does. Its cause
        // told already by the processing (the data folder gone) is not told
        // again.
        bool told = false;
        try {
            done = s.work(context);
        } catch (const ActionFailed& failure) {
            done = Status::Failed(failure.what(), failure.code());
            told = !failure.cause().empty() && !FirstInAction(failure.cause());
        }
        if (!s.flash.empty()) FlashClose();
        if (!done.ok()) {
            if (!done.error().empty()) {
                if (!told) ShowMessage(done.error());
                WriteProtocol(std::string(10, ' ') + done.error());
            }
            return false;
        }
        // Answers the end request cut short are no answers: the step's
        // letter is not recorded and the next run does the step again.
        if (os::EndRequested()) return false;
    }
    if (runs && s.endBeforeLetter && !s.end.empty()) WriteStepProtocol(s.end);
    if (s.Recorded() != '\0' && !record(s.Recorded())) return false;
    if (runs && !s.endBeforeLetter && !s.end.empty()) WriteStepProtocol(s.end);
    return true;
}

}  // namespace zido
