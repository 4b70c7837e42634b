// The standard dialogs open one another from their help keys: modal loops
// nest five deep (a window, a choice list, a value form, an options dialog
// and a yes/no question), and each dialog returns its result to its caller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Volby.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/tests/dialog_fixture.h"

namespace zido {
namespace {

using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using testing::DialogTest;

class Nesting : public DialogTest {};

TEST_F(Nesting, FiveLevelsEachReturnToTheirCaller) {
    std::vector<std::string> trail;
    std::vector<std::string> deepest;

    // Level 4: the options dialog's help asks a yes/no question (level 5).
    DialogHelp ask = [&](int, std::string&) {
        trail.push_back(AskYesNo(10, 10, "Uložit výběr?"_cp) ? "otázka: ano"_cp : "otázka: ne"_cp);
    };
    // Level 3: the value form's help opens the options dialog.
    DialogHelp options = [&](int, std::string&) {
        bool confirmed = ChooseOptions(10, 10, ask, {"Pondělí"_cp, "Úterý"_cp, "Středa"_cp}, "Dny"_cp);
        trail.push_back((confirmed ? std::string("dny:") : "bez dnů:"_cp) + " " + DialogResults(1) + "|" +
                        DialogResults(2) + "|" + DialogResults(3));
    };
    // Level 2: the choice list's help opens the value form.
    DialogHelp values = [&](int item, std::string&) {
        bool confirmed = AskValues(10, 10, options, {"Počet pro položku "_cp + std::to_string(item) + ":", "  "},
                                   "Počet"_cp);
        trail.push_back((confirmed ? "počet: "_cp : "bez počtu: "_cp) + DialogResults(1));
    };
    // Level 1: a window whose Enter opens the choice list.
    forms::Form window("fOkno");
    window.SetKeyPreview(true);
    window.OnKeyDown([&](int& key, forms::ShiftState) {
        if (key == kVkReturn) {
            int chosen = ChooseFromList(5, 5, values, {"01 Leden", "02 Únor"_cp, "03 Březen"_cp}, "Měsíc"_cp);
            trail.push_back("měsíc: "_cp + std::to_string(chosen) + " " + DialogResults(1));
        }
        if (key == kVkEscape) window.Close();
    });

    rig_.script.Key(kVkReturn)      // level 1 opens the choice list
        .Key(FunctionKey(1))       // its help: the value form
        .Key(FunctionKey(1))       // its help: the options dialog
        .Key(FunctionKey(1))       // its help: the question
        .Then([&] { deepest = Windows(); })
        .Type("a")                 // yes
        .Key(kVkDown)
        .Key(kVkReturn)            // ticks Úterý
        .Key(FunctionKey(2))       // confirms the options
        .Type("12")
        .Key(kVkReturn)            // confirms the value form
        .Key(kVkDown)
        .Key(kVkReturn)            // chooses Únor
        .Key(kVkEscape);           // closes the window
    window.ShowModal();

    EXPECT_EQ(deepest, (std::vector<std::string>{"fOkno", "fVyber", "fDotazy", "fVolby", "fDotaz"}));
    EXPECT_EQ(trail, (std::vector<std::string>{"otázka: ano"_cp, "dny: |A|"_cp, "počet: 12"_cp,
                                               "měsíc: 2 2 "_cp}));  // characters 2 and 3 of "02 Únor"
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_TRUE(rig_.app.Forms().empty());
}

}  // namespace
}  // namespace zido
