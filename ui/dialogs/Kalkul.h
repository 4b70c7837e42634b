// The desk calculator ("Kalkulačka", window TfKalk): an adding machine with
// a result field, an operand field and a paper tape on which every step is
// written. Lists, entry dialogs and the standard dialogs open it with F9 or
// Ctrl+F9 through ShowCalculator; its result can be taken back into the
// field that opened it, and the tape can be printed (F10).
//
// Typing: digits go into the operand (a new operand empties it first);
// "+", "-", "*", "/" take a step: result := result o operand, written on
// the tape; "C" clears everything; Enter or F2 closes with the result, Esc
// without it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"

namespace zido {

// The mask of the start value put into the result field, and the one of
// every result of a step.
inline constexpr std::string_view kCalculatorStartMask = "############.##-";
inline constexpr std::string_view kCalculatorResultMask = "### ### ###.##-";

// The result field's text without blanks when the calculator was last left
// with its result (F2 or Enter); emptied whenever the calculator opens.
const std::string& CalculatorResult();

// A line of the tape: the number as its field shows it, right-aligned in 15
// characters (the last 15 when longer), then a blank and the mark: '=' for
// a result, the operator for an operand.
std::string TapeLine(std::string_view shown, char mark);

// One step of the machine on the two numbers; nothing for a division by
// zero (or an operator that is none), when the result stays as it was.
std::optional<double> ApplyOperator(double result, char op, double operand);

class TfKalk : public forms::Form {
public:
    TfKalk();

    // Shows the calculator modally with the start value in the result field
    // (at its remembered place); the result field's value when it was left
    // with the result, nothing otherwise.
    std::optional<long double> Run(long double start);

    forms::Label& Label1;
    forms::Edit& EdtVy;  // the result, not editable
    forms::Label& Label2;
    forms::Edit& EdtOp;  // the operand
    forms::Button& Button1;  // "F2-OK"
    forms::Button& Button2;  // "C-nuluj"
    forms::Memo& Memo1;      // the tape

    bool Confirmed() const { return confirmed_; }
    // The lines written on the tape (an empty memo holds none).
    std::vector<std::string> Tape() const;

private:
    void FormKeyDown(int& key, forms::ShiftState shift);
    void FormKeyPress(char& ch);
    void FormClose();
    void Step(char op);
    void TakeResult();
    void ClearAll();
    void PrintTape();
    // The keys of "par\okna2.par" that keep the window's place.
    std::string PlaceKey(std::string_view which) const;

    bool confirmed_ = false;
    bool new_operand_ = true;
};

// The one desk calculator of the program.
TfKalk& fKalk();

// The calculator from a start value: its number when it was left with its
// result, else 0.
long double ShowCalculator(long double start);
// The same for callers that tell a result of 0 from no result.
std::optional<long double> AskCalculator(long double start);

// Offers the calculator to the standard dialogs and the entry dialogs (F9
// and Ctrl+F9), keeping the rest of their support as it is.
void InstallCalculator();

}  // namespace zido
