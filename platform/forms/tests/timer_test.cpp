// Timers on the virtual clock: they fire without anyone sleeping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/timer.h"
#include "rig.h"

namespace zido::forms {
namespace {

std::int64_t Now() { return os::CurrentClock().MonotonicMs(); }

// A window that waits a given time and closes by its timer; Esc ends it early.
struct PauseWindow {
    Form form{"fCekej"};
    Timer timer{form};
    explicit PauseWindow(int ms) {
        form.SetKeyPreview(true);
        timer.SetInterval(ms);
        timer.OnTimer([this] {
            timer.Stop();
            form.Close();
        });
        form.OnKeyDown([this](int& key, ShiftState) {
            if (key == kVkEscape) {
                timer.Stop();
                form.Close();
            }
        });
        form.OnShow([this] { timer.Start(); });
    }
};

TEST(Timers, FireEveryIntervalWhileTheScriptWaits) {
    Rig rig;
    Form form("fBlik");
    Timer bar(form);
    bar.SetInterval(300);
    std::vector<std::int64_t> fired;
    bar.OnTimer([&] { fired.push_back(Now()); });
    bar.Start();
    rig.script.Wait(900).Wait(250).CloseWindow();
    form.ShowModal();
    EXPECT_EQ(fired, (std::vector<std::int64_t>{300, 600, 900}));
    EXPECT_EQ(Now(), 1150);
}

TEST(Timers, AStepAfterAWaitSeesTheTimerThatFellDueAsItEnded) {
    Rig rig;
    Form form("fBlik");
    Timer bar(form);
    bar.SetInterval(300);
    int fired = 0;
    bar.OnTimer([&] { ++fired; });
    bar.Start();
    std::vector<int> seen;
    rig.script.Wait(300).Then([&] { seen.push_back(fired); }).Wait(600).Then([&] { seen.push_back(fired); }).CloseWindow();
    form.ShowModal();
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

TEST(Timers, WindowWithItsOwnTimerEndsWithoutInput) {
    Rig rig;
    PauseWindow pause(300);
    pause.form.ShowModal();  // the script holds nothing
    EXPECT_EQ(Now(), 300);
    rig.script.Key(kVkEscape);
    pause.form.ShowModal();
    EXPECT_EQ(Now(), 300);  // Esc returned at once
}

TEST(Timers, NestedPausesOneAfterTheOther) {
    Rig rig;
    Form outer("fOuter");
    Timer retry(outer);
    retry.SetInterval(1000);
    int tries = 0;
    // A wait that shows a pause window every second, as a lock wait does.
    // The timer stops while its pause runs, or the pause's loop would raise
    // it again.
    retry.OnTimer([&] {
        retry.Stop();
        PauseWindow pause(1000);
        pause.form.ShowModal();
        if (++tries == 3) outer.Close();
        else retry.Start();
    });
    outer.OnShow([&] { retry.Start(); });
    outer.ShowModal();
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(Now(), 6000);
}

TEST(Timers, AWindowThatOnlyWaitsOnItsTimersFailsWithinTheBound) {
    Rig rig;
    Form form("fBlik");
    Timer bar(form);
    bar.SetInterval(1000);
    int steps = 0;
    bar.OnTimer([&] { ++steps; });
    bar.Start();
    EXPECT_THROW(form.ShowModal(), ScriptError);
    EXPECT_EQ(steps, ScriptFrontEnd::kIdleLimitMs / 1000);
}

TEST(Timers, OtherWindowsTimersDoNotKeepAWaitingWindowAlive) {
    Rig rig;
    Form main("fMain"), dialog("fDialog");
    Timer keep_alive(main);
    keep_alive.SetInterval(10000);
    keep_alive.Start();
    try {
        dialog.ShowModal();
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("fDialog"), std::string::npos);
    }
    EXPECT_EQ(Now(), 0);
}

TEST(Timers, ProcessEventsFiresDueTimersAndTakesNoScriptInput) {
    Rig rig;
    Form flash("fBlik");
    Timer bar(flash);
    bar.SetInterval(300);
    int step = 0;
    bar.OnTimer([&] { step = step % 10 + 1; });
    bar.Start();
    rig.script.Key(kVkEscape);
    flash.Show();
    for (int i = 0; i < 12; ++i) {
        rig.clock.Advance(300);
        rig.app.ProcessEvents();
    }
    EXPECT_EQ(step, 2);  // 1..10, then 1, 2
    EXPECT_EQ(rig.script.ItemsLeft(), 1u);
    flash.Hide();
}

TEST(Timers, HandlersMayStopOrDestroyOtherTimers) {
    Rig rig;
    Form form("fOkno");
    Timer first(form);
    auto doomed = std::make_unique<Timer>(form);
    first.SetInterval(100);
    doomed->SetInterval(100);
    int doomed_fired = 0, first_fired = 0;
    doomed->OnTimer([&] { ++doomed_fired; });
    first.OnTimer([&] {
        ++first_fired;
        first.Stop();
        doomed.reset();
    });
    first.Start();
    doomed->Start();
    rig.script.Wait(500).CloseWindow();
    form.ShowModal();
    EXPECT_EQ(first_fired, 1);
    EXPECT_EQ(doomed_fired, 0);
}

// Keys that are already waiting go before a timer that fell due while the
// keys before them were handled: a field that selects its text a moment after
// it gets the focus keeps what is typed (or pasted) faster than that moment.
TEST(Timers, WaitingKeysGoBeforeATimerThatFellDue) {
    Rig rig;
    Form form("fHost");
    form.SetBounds(0, 0, 600, 400);
    Edit& edit = form.Add<Edit>("eField");
    Timer select(form);
    select.SetInterval(10);
    select.OnTimer([&] {
        select.Stop();
        edit.SelectAll();
    });
    form.OnShow([&] { select.Start(); });
    // Each key takes longer to handle than the timer's moment.
    edit.OnKeyPress([&](char&) { rig.clock.Advance(25); });
    form.SetKeyPreview(true);
    form.OnKeyDown([&](int& key, ShiftState) {
        if (key == kVkEscape) form.Close();
    });
    rig.script.Type("Novak Jan").Key(kVkEscape);
    form.ShowModal();
    EXPECT_EQ(edit.Text(), "Novak Jan");
    // With nothing waiting the timer fires: the text is selected.
    select.Start();
    rig.script.Wait(20).Type("X").Key(kVkEscape);
    form.ShowModal();
    EXPECT_EQ(edit.Text(), "X");
}

}  // namespace
}  // namespace zido::forms
