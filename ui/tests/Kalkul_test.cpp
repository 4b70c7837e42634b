// The desk calculator: the steps written on the tape, the keys and buttons,
// the result given back, the printed tape, the kept place, and the
// calculator opened from a dialog with F9.
#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/cp.h"
#include "shell_fixture.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Kalkul.h"

namespace zido::testing {
namespace {

using namespace forms;

// A tape line is 17 characters: the value right-aligned in 15, a space and the operator. Longer
// text loses characters from the left, so the 16 character "         100.00 " drops one leading
// space and keeps its trailing one, which is why two spaces stand before the "=".
TEST(CalculatorRules, TapeLinesAndSteps) {
    EXPECT_EQ(TapeLine("         100.00 ", '='), "        100.00  =");  // the last 15 characters
    EXPECT_EQ(TapeLine("25", '+'), "             25 +");
    EXPECT_EQ(TapeLine("", '/'), std::string(15, ' ') + " /");
    const struct {
        double result;
        char op;
        double operand;
        std::optional<double> next;
    } cases[] = {
        {100, '+', 25, 125}, {125, '*', 4, 500}, {10, '-', 12.5, -2.5},
        {9, '/', 2, 4.5},    {9, '/', 0, std::nullopt}, {9, '%', 2, std::nullopt},
    };
    // The values are compared exactly, which works because operands such as 12.5 and results such
    // as 4.5 have exact binary forms. A zero divisor and an unknown operator both give nullopt.
    for (const auto& c : cases) EXPECT_EQ(ApplyOperator(c.result, c.op, c.operand), c.next) << c.result << c.op;
}

class Calculator : public ShellTest {};

TEST_F(Calculator, KeysAndButtons) {
    // The row that presses F1 and p expects two "help" reports; a topic without a help file would
    // give a message and no report.
    Write("prog/2/kalk.hlp", Lines({"$Kalkulačka"_cp}));
    // The tape of 100, "25+", "4*": the opening amount, then an operand line and a running result
    // for each step. The opening amount is written only with the first operator, so rows without
    // one expect an empty tape. Shorter calculations compare with the first lines of this tape.
    const std::vector<std::string> kTape = {"        100.00  =", "             25 +", "        125.00  =",
                                            "              4 *", "        500.00  ="};
    // The returned value and the result text are checked apart because they can differ: Enter and
    // F2 set both, Esc leaves both empty, and the close box after Button1 returns 125 with an
    // empty text.
    const struct Case {
        std::string what;
        std::function<void(ScriptFrontEnd&)> steps;
        std::optional<long double> result;
        std::string result_text;  // CalculatorResult afterwards
        std::vector<std::string> tape;
        std::string shown;  // the result field at the end
        std::vector<std::string> messages;
        std::vector<std::string> reports;
    } cases[] = {
        {"steps, then Enter", [](ScriptFrontEnd& s) { s.Type("25+4*").Key(kVkReturn); }, 500.0L, "500.00", kTape,
         "        500.00 ", {}, {}},
        {"F2 takes the result", [](ScriptFrontEnd& s) { s.Type("25+").Key(FunctionKey(2)); }, 125.0L, "125.00",
         {kTape[0], kTape[1], kTape[2]}, "        125.00 ", {}, {}},
        {"Esc after a calculation gives nothing", [](ScriptFrontEnd& s) { s.Type("25+").Key(kVkEscape); },
         std::nullopt, "", {kTape[0], kTape[1], kTape[2]}, "        125.00 ", {}, {}},
        {"a new operand replaces the last", [](ScriptFrontEnd& s) { s.Type("25+3-").Key(kVkEscape); }, std::nullopt,
         "", {kTape[0], kTape[1], kTape[2], "              3 -", "        122.00  ="}, "        122.00 ", {}, {}},
        {"division by an empty operand", [](ScriptFrontEnd& s) { s.Type("/").Key(kVkEscape); }, std::nullopt, "",
         {kTape[0], std::string(15, ' ') + " /", kTape[0]}, "        100.00 ", {"Dělení nulou"_cp}, {}},
        {"C clears the fields and the tape", [](ScriptFrontEnd& s) { s.Type("25+c").Key(kVkEscape); }, std::nullopt,
         "", {}, "", {}, {}},
        {"C-nuluj clears the fields and keeps the tape",
         [](ScriptFrontEnd& s) { s.Type("25+").Click("Button2").Key(kVkEscape); }, std::nullopt, "",
         {kTape[0], kTape[1], kTape[2]}, "", {}, {}},
        {"digits typed on a button go into the operand",
         [](ScriptFrontEnd& s) { s.Click("Button2").Type("7+").Key(kVkEscape); }, std::nullopt, "",
         {std::string(15, ' ') + " =", "              7 +", "          7.00  ="}, "          7.00 ", {}, {}},
        {"F2-OK marks the result, the close box keeps it",
         [](ScriptFrontEnd& s) { s.Type("25+").Click("Button1").CloseWindow(); }, 125.0L, "",
         {kTape[0], kTape[1], kTape[2]}, "        125.00 ", {}, {}},
        {"F1 and p show the help", [](ScriptFrontEnd& s) { s.Key(FunctionKey(1)).Type("p").Key(kVkEscape); },
         std::nullopt, "", {}, "         100.00 ", {}, {"help", "help"}},
        {"F10 prints the tape", [](ScriptFrontEnd& s) { s.Type("25+").Key(FunctionKey(10)).Key(kVkEscape); },
         std::nullopt, "", {kTape[0], kTape[1], kTape[2]}, "        125.00 ", {}, {"Paragon"}},
        {"F10 without a tape prints nothing", [](ScriptFrontEnd& s) { s.Key(FunctionKey(10)).Key(kVkEscape); },
         std::nullopt, "", {}, "         100.00 ", {}, {}},
    };
    // Reports and messages pile up across openings, so both are emptied before each row. The steps
    // are queued before AskCalculator, which plays them until the form closes; the tape and fields
    // can still be read afterwards.
    for (const Case& c : cases) {
        ShownReports().clear();
        messages_.clear();
        c.steps(rig.script);
        EXPECT_EQ(AskCalculator(100), c.result) << c.what;
        EXPECT_EQ(CalculatorResult(), c.result_text) << c.what;
        EXPECT_EQ(fKalk().Tape(), c.tape) << c.what;
        EXPECT_EQ(fKalk().EdtVy.Text(), c.shown) << c.what;
        EXPECT_EQ(messages_.messages(), c.messages) << c.what;
        EXPECT_EQ(ShownNames(), c.reports) << c.what;
        // Steps left in the queue would run in the next row's calculator, so each row must use up
        // its own.
        EXPECT_TRUE(rig.script.Finished()) << c.what;
    }
    // The tape as printed: the report "Paragon" of 20 characters a line.
    rig.script.Type("25+").Key(FunctionKey(10)).Key(kVkEscape);
    AskCalculator(100);
    // Three spaces fill each 17 character tape line up to the 20 of the report.
    EXPECT_EQ(Read("Paragon.TXT"), Lines({kTape[0] + "   ", kTape[1] + "   ", kTape[2] + "   "}));
}

// Where AskCalculator gives nullopt after Esc, ShowCalculator gives 0: the same 21 * 2 is dropped
// the first time and returned as 42 the second.
TEST_F(Calculator, ShowCalculatorGivesZeroWithoutAResult) {
    rig.script.Type("2*").Key(kVkEscape);
    EXPECT_EQ(ShowCalculator(21), 0.0L);
    rig.script.Type("2*").Key(kVkReturn);
    EXPECT_EQ(ShowCalculator(21), 42.0L);
    // Every opening starts with an empty operand and tape.
    rig.script.Then([] {
        // These checks run while the form is open. The opening before ended with Enter on 42, so a
        // tape, operand or result text carried over would show here.
        EXPECT_TRUE(fKalk().Tape().empty());
        EXPECT_EQ(fKalk().EdtOp.Text(), "");
        EXPECT_EQ(CalculatorResult(), "");
    });
    rig.script.Key(kVkEscape);
    ShowCalculator(1);
}

// The stored place is read on opening and written back on closing as six digits with leading
// zeros, so "   200" returns as "000200". Only the left edge is stored beforehand; closing writes
// the top as well.
TEST_F(Calculator, ThePlaceIsKeptUnderTheCaption) {
    ParSet("par\\okna2.par", "Kalkulačka KalkLeft"_cp, "   200");
    rig.script.Then([] { EXPECT_EQ(fKalk().Left(), 200); }).Key(kVkEscape);
    ShowCalculator(0);
    EXPECT_EQ(ParGet("par\\okna2.par", "Kalkulačka KalkLeft"_cp), "000200");
    EXPECT_EQ(ParGet("par\\okna2.par", "Kalkulačka KalkTop"_cp), "000106");
}

TEST_F(Calculator, F9InADialogOpensTheCalculator) {
    bool printed = false;
    DialogSupport support;
    support.print_window = [&](Form&) { printed = true; };
    UseDialogSupport(support);
    InstallCalculator();
    // InstallCalculator must add to the dialog support already in use; replacing it would lose the
    // print_window set above.
    ASSERT_TRUE(CurrentDialogSupport().print_window);

    // The calculator starts from the field's 12; 12 + 5 comes back with
    // two decimals.
    rig.script.Key(FunctionKey(9)).Type("5+").Key(FunctionKey(2)).Key(FunctionKey(2));
    // The first F2 closes the calculator and puts its result in the field, the second accepts the
    // text dialog itself.
    std::string text = "12";
    EXPECT_TRUE(AskText(10, 10, "Částka"_cp, text));
    EXPECT_EQ(text, "17.00");
    EXPECT_FALSE(printed);
}

}  // namespace
}  // namespace zido::testing
