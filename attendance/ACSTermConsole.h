// The window of the terminal link ("ACSTerm"): the technician's console
// over the operations of TfACSTerm. On top the settings of "do.par" (the
// terminal's ID, address and port, written back as an edit is left) and the
// instruction that "Posli" sends; below them a button for each operation,
// the log of the link and its progress bar. "OscPin show" opens the chip
// list. Esc closes the window. No menu shows it.
#pragma once

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/forms/progress_bar.h"

namespace zido {

class TfACSTermConsole : public forms::Form {
public:
    TfACSTermConsole();

    // Shows the console modally: the settings as "do.par" has them, the
    // log as the link keeps it.
    void ShowConsole();

    forms::Edit& eID;
    forms::Edit& eAddress;
    forms::Edit& ePort;
    forms::Edit& eInstruction;  // what "Posli" sends, first "#CAL+"
    forms::Memo& Memo1;
    forms::ProgressBar& ProgressBar1;

private:
    // The settings into the edits.
    void LoadSettings();
    // The three edits into "do.par".
    void StoreSettings();
    // The link's log and progress bar as they stand.
    void ShowLink();
    // "OscPin show": the chip list of the settings, modally.
    void ShowChipList();
};

TfACSTermConsole& fACSTermConsole();

}  // namespace zido
