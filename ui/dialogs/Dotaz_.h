// The yes/no question (`AskYesNo`, window `TfDotaz`): the question is the
// window's caption, under it the buttons "Ano" and "Ne".
//
// Per question (by its first 15 characters) "par\dotaz.par" remembers
// whether the last answer was yes; the question opens with the focus on that
// answer, so that Enter repeats it. The window's position is kept in
// "par\okna2.par".
#pragma once

#include <string_view>

#include "platform/forms/button.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

// Which answer a question opens with: the one remembered for it, or always
// "Ne" (for a question whose yes stores something doubtful).
enum class YesNoDefault { Remembered, No };

// The width of the question window: the question and six characters, at
// least 188 pixels, scaled once more.
int YesNoWidth(int question_length, const DialogLook& look);

class TfDotaz : public forms::Form {
public:
    TfDotaz();
    ~TfDotaz() override;

    bool AskYesNo(int column, int row, std::string_view question,
                  YesNoDefault offered = YesNoDefault::Remembered);

    bool Answer() const { return answer_; }
    // The last question was left without an answer: Esc or the close box.
    bool Unanswered() const { return unanswered_; }

    forms::Button& Button1;  // "Ano"
    forms::Button& Button2;  // "Ne"

private:
    // The focused button shows in bold at size 10, the other in the normal
    // style at size 8.
    void zmenTvar();
    void Activated();
    void KeyDown(int& key, forms::ShiftState shift);
    void Reply(bool yes);
    void Closed();

    bool answer_ = false;
    bool unanswered_ = false;
    YesNoDefault offered_ = YesNoDefault::Remembered;
    int remembered_left_ = 0;
    int remembered_top_ = 0;
};

// The one yes/no question window of the program.
TfDotaz& fDotaz();

// Asks the question at a character cell (a column or row of 0 leaves the
// window where it stood): true for yes.
bool AskYesNo(int column, int row, std::string_view question, YesNoDefault offered = YesNoDefault::Remembered);

// How a question ended: answered, or left without an answer (Esc, the close
// box), which AskYesNo takes as no.
enum class YesNoAnswer { Yes, No, Left };
// AskYesNo for a question whose way out is not its no.
YesNoAnswer AskYesNoOrLeave(int column, int row, std::string_view question,
                            YesNoDefault offered = YesNoDefault::Remembered);

}  // namespace zido
