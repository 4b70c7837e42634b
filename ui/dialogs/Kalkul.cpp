// The desk calculator: the window, its keys, the steps written on the tape
// and the printing of the tape.
#include "ui/dialogs/Kalkul.h"

#include <cmath>

#include "platform/forms/keys.h"
#include "platform/forms/message_box.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

using namespace forms;

namespace {

std::string g_calculator_result;

// The report the tape is printed through, and its width.
constexpr std::string_view kTapeReport = "Paragon";
constexpr int kTapeWidth = 20;
constexpr int kTapeNumberWidth = 15;

// A number written with a mask; nothing when it cannot be stored as an
// amount (a step that overflowed).
std::optional<std::string> Formatted(std::string_view mask, long double value) {
    if (!std::isfinite(value)) return std::nullopt;
    try {
        return FormatMask(mask, Real48(value));
    } catch (const Real48RangeError&) {
        return std::nullopt;
    }
}

}  // namespace

const std::string& CalculatorResult() { return g_calculator_result; }

std::string TapeLine(std::string_view shown, char mark) {
    std::string number(shown);
    if (number.size() > kTapeNumberWidth) number.erase(0, number.size() - kTapeNumberWidth);
    return Spaces(kTapeNumberWidth - static_cast<int>(number.size())) + number + " " + mark;
}

std::optional<double> ApplyOperator(double result, char op, double operand) {
    switch (op) {
        case '+': return result + operand;
        case '-': return result - operand;
        case '*': return result * operand;
        case '/':
            if (operand == 0) return std::nullopt;
            return result / operand;
        default: return std::nullopt;
    }
}

TfKalk::TfKalk()
    : Form("fKalk"),
      Label1(Add<Label>("Label1")),
      EdtVy(Add<Edit>("EdtVy")),
      Label2(Add<Label>("Label2")),
      EdtOp(Add<Edit>("EdtOp")),
      Button1(Add<Button>("Button1")),
      Button2(Add<Button>("Button2")),
      Memo1(Add<Memo>("Memo1")) {
    SetCaption("Kalkulačka"_cp);
    SetBounds(54, 106, 253, 549);
    SetKeyPreview(true);
    Font font = GetFont();
    font.name = "Fixedsys";
    SetFont(font);

    Label1.SetCaption("Výsledek"_cp);
    Label1.SetBounds(8, 8, Label1.Width(), Label1.Height());
    EdtVy.SetBounds(96, 8, 136, 18);
    EdtVy.SetEnabled(false);
    Label2.SetCaption("Operand");
    Label2.SetBounds(8, 36, Label2.Width(), Label2.Height());
    EdtOp.SetBounds(96, 36, 136, 18);
    Button1.SetCaption("F2-OK");
    Button1.SetBounds(8, 64, 100, 24);
    Button2.SetCaption("C-nuluj");
    Button2.SetBounds(132, 64, 100, 24);
    Memo1.SetBounds(8, 100, 227, 385);
    Memo1.SetFont(font);

    OnKeyDown([this](int& key, ShiftState shift) { FormKeyDown(key, shift); });
    OnKeyPress([this](char& ch) { FormKeyPress(ch); });
    OnClose([this](CloseAction&) { FormClose(); });
    // F2-OK only marks the result as taken; the window stays open.
    Button1.OnClick([this] { confirmed_ = true; });
    Button2.OnClick([this] {
        EdtVy.SetText("");
        EdtOp.SetText("");
        new_operand_ = true;
    });
    Memo1.OnEnter([this] { EdtOp.SetFocus(); });
    OnShow([this] { EdtOp.SetFocus(); });
}

std::vector<std::string> TfKalk::Tape() const {
    const std::vector<std::string>& lines = Memo1.Lines();
    if (lines.size() == 1 && lines.front().empty()) return {};
    return lines;
}

std::string TfKalk::PlaceKey(std::string_view which) const { return Caption() + std::string(which); }

std::optional<long double> TfKalk::Run(long double start) {
    // Every opening starts afresh: the window is not reset on each of its
    // activations, so a help shown from it leaves the tape as it was.
    confirmed_ = false;
    new_operand_ = true;
    EdtOp.SetText("");
    Memo1.Clear();
    g_calculator_result.clear();
    EdtVy.SetText(Formatted(kCalculatorStartMask, start).value_or(std::string()));
    if (const int left = ReadPositionKey(PlaceKey(" KalkLeft")); left > 0) SetLeft(left);
    if (const int top = ReadPositionKey(PlaceKey(" KalkTop")); top > 0) SetTop(top);
    ShowModal();
    if (!confirmed_) return std::nullopt;
    return static_cast<long double>(StrToFloatLoose(EdtVy.Text()));
}

void TfKalk::FormKeyDown(int& key, ShiftState shift) {
    if (shift.Any()) return;
    switch (key) {
        case FunctionKey(1): ShowHelpTopic(kCalculatorHelp); break;
        case kVkEscape:
            confirmed_ = false;
            SetModalResult(ModalResult::kCancel);
            break;
        case FunctionKey(2): TakeResult(); break;
        case FunctionKey(10): PrintTape(); break;
        default: return;
    }
    key = 0;
}

void TfKalk::FormKeyPress(char& ch) {
    switch (ch) {
        case '+':
        case '-':
        case '*':
        case '/':
            Step(ch);
            ch = 0;
            return;
        case '\r':
            TakeResult();
            ch = 0;
            return;
        case 'C':
        case 'c':
            ClearAll();
            ch = 0;
            return;
        case 'p':
            // The letter is still typed after the help.
            ShowHelpTopic(kCalculatorHelp);
            return;
        default: break;
    }
    if (ch < '0' || ch > '9') return;
    if (new_operand_) {
        EdtOp.SetText("");
        new_operand_ = false;
    }
    // A digit typed while a button has the focus goes into the operand too.
    if (!EdtOp.Focused()) {
        EdtOp.SetFocus();
        EdtOp.SetText(EdtOp.Text() + ch);
        EdtOp.SetSelStart(static_cast<int>(EdtOp.Text().size()));
        ch = 0;
    }
}

void TfKalk::TakeResult() {
    confirmed_ = true;
    g_calculator_result = RemoveBlanks(EdtVy.Text());
    SetModalResult(ModalResult::kOk);
}

void TfKalk::ClearAll() {
    EdtVy.SetText("");
    EdtOp.SetText("");
    new_operand_ = true;
    Memo1.Clear();
}

void TfKalk::Step(char op) {
    if (Tape().empty()) Memo1.AddLine(TapeLine(EdtVy.Text(), '='));
    Memo1.AddLine(TapeLine(EdtOp.Text(), op));
    const double result = StrToFloatLoose(EdtVy.Text());
    const std::optional<double> next = ApplyOperator(result, op, StrToFloatLoose(EdtOp.Text()));
    if (!next) zido::ShowMessage("Dělení nulou"_cp);
    std::optional<std::string> shown = Formatted(kCalculatorResultMask, next.value_or(result));
    // A result too large to be held keeps the one before.
    if (!shown) {
        forms::Beep();
        shown = Formatted(kCalculatorResultMask, result);
    }
    EdtVy.SetText(shown.value_or(std::string()));
    new_operand_ = true;
    Memo1.AddLine(TapeLine(EdtVy.Text(), '='));
    EdtOp.SetFocus();
}

void TfKalk::PrintTape() {
    const std::vector<std::string> tape = Tape();
    if (tape.empty()) return;
    OpenReport(kTapeReport, kTapeWidth);
    for (const std::string& line : tape) ReportLine(line);
    CloseReport();
    ShowReport(kTapeReport);
}

void TfKalk::FormClose() {
    WritePositionKey(PlaceKey(" KalkLeft"), Left());
    WritePositionKey(PlaceKey(" KalkTop"), Top());
}

TfKalk& fKalk() {
    static TfKalk window;
    return window;
}

std::optional<long double> AskCalculator(long double start) { return fKalk().Run(start); }

long double ShowCalculator(long double start) { return AskCalculator(start).value_or(0.0L); }

void InstallCalculator() { Modules().Register(handover::kDialogCalculator, AskCalculator); }

}  // namespace zido
