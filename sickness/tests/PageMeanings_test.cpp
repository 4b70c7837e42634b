// The sickness-insurance form pages on blank paper: every box that takes
// the focus says what the form asks there, on the key line at 80x24.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "services/cp.h"
#include "sickness/IncapacityEndNotice.h"
#include "ui/tests/soub_window.h"

namespace zido::testing {
namespace {

using SicknessPageMeanings = SoubTest;

TEST_F(SicknessPageMeanings, EveryBoxOfEveryPageIsNamedOnTheKeyLine) {
    struct Case {
        std::function<TfFormPage&()> page;
        std::function<void()> open;
        std::string box, keyLine;
    } cases[] = {
        {[]() -> TfFormPage& { return fmznem_konec(); }, [] { fmznem_konec().Open("05031985"); }, "ed8",
         "ed8: pracoval během neschopnosti: 4. do"_cp},
    };
    rig.script.Resize({80, 24});
    for (const Case& c : cases) {
        rig.script
            .Then([&] {
                EXPECT_EQ(UnexplainedValueBoxes(c.page()), std::vector<std::string>{}) << c.page().Name();
                ASSERT_NE(c.page().FindControl(c.box), nullptr) << c.box;
                EXPECT_TRUE(c.page().FindControl(c.box)->SetFocus()) << c.box;
            })
            .Wait(1)
            .Then([&] { EXPECT_TRUE(rig.script.Shows(c.keyLine)) << c.keyLine << "\n" << rig.script.ScreenText(); })
            .Key(forms::kVkEscape);
        c.open();
        c.page().Hide();
    }
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

}  // namespace
}  // namespace zido::testing
