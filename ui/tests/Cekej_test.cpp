// The short wait window lets its time pass on the program's clock.
#include "ui/dialogs/Cekej.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/forms/tests/rig.h"

namespace zido {
namespace {

TEST(Cekej, WaitsItsTimeOrUntilEsc) {
    struct Case {
        const char* what;
        int ms;
        std::function<void(forms::ScriptFrontEnd&)> script;
        std::int64_t took;
    };
    using S = forms::ScriptFrontEnd;
    const Case cases[] = {
        {"the timer ends it", 300, [](S&) {}, 300},
        {"Esc ends it at once", 300, [](S& s) { s.Key(forms::kVkEscape); }, 0},
        {"Esc after a while", 5000, [](S& s) { s.Wait(1200).Key(forms::kVkEscape); }, 1200},
        {"other keys do not", 300, [](S& s) { s.Key(forms::kVkReturn).Type("a"); }, 300},
        {"no time: no window", 0, [](S&) {}, 0},
    };
    for (const Case& c : cases) {
        forms::Rig rig;
        rig.clock.Advance(3723000);  // 09:02:03
        c.script(rig.script);
        std::int64_t start = rig.clock.MonotonicMs();
        fCekej().Wait(c.ms);
        EXPECT_EQ(rig.clock.MonotonicMs() - start, c.took) << c.what;
        EXPECT_TRUE(rig.script.Finished()) << c.what;
        EXPECT_FALSE(fCekej().Timer1.Enabled()) << c.what;
        EXPECT_TRUE(rig.app.Forms().empty()) << c.what;
        if (c.ms > 0) {
            // The caption holds the time of day the wait began.
            EXPECT_EQ(fCekej().Caption(), "09:02:03") << c.what;
            EXPECT_EQ(fCekej().Width(), 10);
            EXPECT_EQ(fCekej().Height(), 10);
        }
    }
}

}  // namespace
}  // namespace zido
