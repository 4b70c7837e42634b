// Form pages on blank paper at 80x24: a page opened as the program opens
// it explains every box that holds a value, and the box given takes the
// focus and names what it holds on the key line.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "ui/base/FormPage.h"

namespace zido::testing {

struct PageMeaning {
    std::function<TfFormPage&()> page;
    std::function<void()> open;  // shows the page modally
    std::string box, keyLine;
};

inline void ExpectPageMeanings(forms::Rig& rig, std::initializer_list<PageMeaning> cases) {
    rig.script.Resize({80, 24});
    for (const PageMeaning& c : cases) {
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

}  // namespace zido::testing
