// Message boxes, yes/no questions and the beep, through the same modal loop
// as every other window. The box shows its text (several lines allowed) and
// its buttons ("OK", "Ano", "Ne", "Storno"); Enter presses the focused
// button (the first one at the start), Esc the cancel button (Storno, else
// Ne, else OK), and the letters A and N answer a question.
#pragma once

#include <string_view>

#include "platform/forms/modal_result.h"

namespace zido::forms {

enum class MessageKind { kInformation, kWarning, kError, kConfirmation };
enum class MessageButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };

// A box with the text and "OK", captioned with the program's title.
void ShowMessage(std::string_view text);
// A box of a kind (its caption: "Informace", "Varování", "Chyba",
// "Potvrzení") with buttons; the answer is kOk, kCancel, kYes or kNo.
ModalResult MessageDlg(std::string_view text, MessageKind kind, MessageButtons buttons);
// The platform's beep.
void Beep();

}  // namespace zido::forms
