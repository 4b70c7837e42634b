// The date calculator: the third value computed from two, the field left
// deciding which; the holiday calendar's weekday names and day counts; the
// calendar and the desk calculator opened from the fields.
#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/keys.h"
#include "services/cp.h"
#include "shell_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "ui/dialogs/MzKalk.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

using namespace forms;

// Counts take in both ends, so 1 to 31 March is 31 and one day against itself is 1. A reversed
// pair counts the same way with a minus: 10 back to 1 March is -10. A count n above 0 ends n - 1
// days after the start: 25.12.2039 with 10 adds 9 days and gives 03.01.2040. A count of 0 is a
// case of its own and ends on the next day.
TEST(DateCalculatorRules, TheThirdValue) {
    using Compute = std::optional<std::string> (*)(std::string_view, std::string_view);
    // One signature for the three functions lets a plain pointer in each row choose the function.
    // The result is an optional, so that a refused input (nullopt) stays distinct from an empty
    // text.
    const struct {
        const char* what;
        Compute compute;
        std::string a, b;
        std::optional<std::string> result;
    } cases[] = {
        {"a month, both ends counted", CountFromRange, "01.03.2026", "31.03.2026", "31"},
        {"start after end", CountFromRange, "10.03.2026", "01.03.2026", "-10"},
        {"one day", CountFromRange, "10.03.2026", "10.03.2026", "1"},
        {"an empty end is the start", CountFromRange, "10.03.2026", " ", "1"},
        {"six digits", CountFromRange, "010326", "310326", "31"},
        {"a year of four digits after 2039", CountFromRange, "01.01.2045", "31.12.2045", "365"},
        {"a year of the last century", CountFromRange, "28.02.1996", "1.3.1996", "3"},
        {"no start", CountFromRange, " ", "31.03.2026", std::nullopt},
        {"an unreadable end", CountFromRange, "01.03.2026", "32.03.2026", std::nullopt},
        {"end from 31 days", EndFromStart, "01.03.2026", "31", "31.03.2026"},
        {"a count of 0 ends the day after", EndFromStart, "10.03.2026", "0", "11.03.2026"},
        {"a negative count runs back", EndFromStart, "10.03.2026", "-10", "01.03.2026"},
        {"an empty count is one day", EndFromStart, "10.03.2026", " ", "10.03.2026"},
        {"the calculator's count", EndFromStart, "10.03.2026", "32.00", "10.04.2026"},
        {"into 2040", EndFromStart, "25.12.2039", "10", "03.01.2040"},
        {"no start date", EndFromStart, " ", "5", std::nullopt},
        {"start from 31 days", StartFromEnd, "31.03.2026", "31", "01.03.2026"},
        {"start from a negative count", StartFromEnd, "01.03.2026", "-10", "10.03.2026"},
        {"start with a count of 0", StartFromEnd, "11.03.2026", "0", "10.03.2026"},
        {"no end date", StartFromEnd, "x", "3", std::nullopt},
    };
    // The calculator's "32.00" is read as 32 days: 10 March is the first of them, 31 more are
    // added, and the result is 10.04.2026.
    for (const auto& c : cases) EXPECT_EQ(c.compute(c.a, c.b), c.result) << c.what;
    // The counts go in as weekend days, working days, holidays. They are aligned to the right, and
    // the second check shows that a zero is printed, not left blank.
    EXPECT_EQ(DayCountText({8, 23, 1}), "Soboty a Neděle:   8  Všední:  23 Svatky:   1"_cp);
    EXPECT_EQ(DayCountText({0, 0, 0}), "Soboty a Neděle:   0  Všední:   0 Svatky:   0"_cp);
}

// The fixture answers the calendar's three handovers itself, with fixed texts and counts, and
// notes the arguments it gets. The tests can so check both what the dialog shows and in which form
// it passes the dates on.
class DateCalculator : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Modules().Register(handover::kCalendarPickDate, [this](std::string_view date) {
            asked_.emplace_back(date);
            return picked_;
        });
        // The answer repeats the date it was given, so a label reveals the form in which the
        // dialog handed it over.
        Modules().Register(handover::kCalendarDayName, [](std::string_view date) { return "den " + std::string(date); });
        // The counts are the same for any range; only the note in counted_ tells which dates were
        // asked for.
        Modules().Register(handover::kCalendarCountDays, [this](std::string_view from, std::string_view to) {
            counted_.push_back(std::string(from) + "-" + std::string(to));
            return DayCounts{8, 23, 1};
        });
    }
    // Two of the handlers hold this. Empty functions take their places before the fixture is
    // destroyed, or a later call through the registry would reach a dead object.
    void TearDown() override {
        Modules().Register(handover::kCalendarPickDate, {});
        Modules().Register(handover::kCalendarDayName, {});
        Modules().Register(handover::kCalendarCountDays, {});
        ShellTest::TearDown();
    }
    // All three fields are set each time, because the dialog keeps its texts from one opening to
    // the next. A blank field is given as one space.
    static void Fields(std::string start, std::string count, std::string end) {
        fMzKalk().odedne.SetText(std::move(start));
        fMzKalk().pocetkd.SetText(std::move(count));
        fMzKalk().doDne.SetText(std::move(end));
    }
    static std::vector<std::string> FieldTexts() {
        return {fMzKalk().odedne.Text(), fMzKalk().pocetkd.Text(), fMzKalk().doDne.Text()};
    }

    std::vector<std::string> asked_;
    // One entry for each count asked, as "from-to".
    std::vector<std::string> counted_;
    // What the calendar answers; empty means that it was left without a day.
    std::string picked_;
};

// The field left and the direction decide what is computed. With 01.03.2026 alone, Down out of the
// start makes the count 1 and the end 01.03.2026; the 31 typed next replaces that 1, and Down out
// of the count moves the end to 31.03.2026. Up out of the count works backwards and gives the
// start from the end.
TEST_F(DateCalculator, LeavingAFieldComputesTheThird) {
    const struct Case {
        const char* what;
        std::vector<std::string> before;  // start, count, end
        std::function<void(ScriptFrontEnd&)> steps;
        std::vector<std::string> after;
    } cases[] = {
        {"start left with Down: the count", {"01.03.2026", " ", "31.03.2026"},
         [](ScriptFrontEnd& s) { s.Key(kVkDown); }, {"01.03.2026", "31", "31.03.2026"}},
        {"count left with Up: the start", {" ", "31", "31.03.2026"},
         [](ScriptFrontEnd& s) { s.Key(kVkDown).Key(kVkUp); }, {"01.03.2026", "31", "31.03.2026"}},
        {"start after end", {"10.03.2026", " ", "01.03.2026"}, [](ScriptFrontEnd& s) { s.Key(kVkDown); },
         {"10.03.2026", "-10", "01.03.2026"}},
        {"start left with Up: the end from a count of 0", {"10.03.2026", "0", " "},
         [](ScriptFrontEnd& s) { s.Key(kVkUp); }, {"10.03.2026", "0", "11.03.2026"}},
        {"an empty end takes the start", {"01.03.2026", " ", " "}, [](ScriptFrontEnd& s) { s.Key(kVkDown); },
         {"01.03.2026", "1", "01.03.2026"}},
        {"count left with Down: the end", {"01.03.2026", " ", " "},
         [](ScriptFrontEnd& s) { s.Key(kVkDown).Type("31").Key(kVkDown); }, {"01.03.2026", "31", "31.03.2026"}},
        {"the end typed is rewritten, then the start", {" ", " ", " "},
         [](ScriptFrontEnd& s) { s.Key(kVkUp).Type("31032026").Key(kVkDown); }, {"31.03.2026", "1", "31.03.2026"}},
        {"end left with Up: the count", {"01.03.2026", " ", " "},
         [](ScriptFrontEnd& s) { s.Key(kVkUp).Type("310326").Key(kVkUp); }, {"01.03.2026", "31", "31.03.2026"}},
        {"an unreadable date changes nothing", {"1.13.2026", "5", "31.03.2026"},
         [](ScriptFrontEnd& s) { s.Key(kVkDown); }, {"1.13.2026", "5", "31.03.2026"}},
    };
    for (const Case& c : cases) {
        Fields(c.before[0], c.before[1], c.before[2]);
        c.steps(rig.script);
        // The steps are queued before Run, because Run returns only when the dialog is closed;
        // this Escape closes it.
        rig.script.Key(kVkEscape);
        fMzKalk().Run();
        EXPECT_EQ(FieldTexts(), c.after) << c.what;
        // A key left over would otherwise be played into the dialog of the next case.
        EXPECT_TRUE(rig.script.Finished()) << c.what;
    }
}

// A date typed that is no day is refused when its field is left: the field
// gets back what it held and keeps the cursor, and nothing is computed.
TEST_F(DateCalculator, ADateThatIsNoDayIsRefusedAndTheFieldKeepsWhatItHeld) {
    for (const bool start : {true, false}) {
        // The first text holds letters, the second a day February lacks. The third fails on the
        // leap year rule: 2100 divides by 100 but not by 400, so it has no 29 February.
        for (const char* typed : {"0101xx99", "31.02.2026", "29022100"}) {
            Fields("01.03.2026", " ", "31.03.2026");
            Edit& field = start ? fMzKalk().odedne : fMzKalk().doDne;
            // Into the end by the count, which the start and the end give.
            if (!start) rig.script.Key(kVkDown).Key(kVkDown);
            // This runs when the cursor is already in the field: messages of earlier rounds are
            // dropped, and the selection makes the typed text replace the old date.
            rig.script.Then([this, &field] {
                messages_.clear();
                field.SelectAll();
            });
            rig.script.Type(typed).Key(kVkDown).Then([this, &field, typed, start] {
                EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp}) << typed;
                EXPECT_EQ(field.Text(), start ? "01.03.2026" : "31.03.2026") << typed;
                EXPECT_TRUE(field.Focused()) << typed;
            });
            rig.script.Key(kVkEscape);
            fMzKalk().Run();
            // The refused start leaves the count blank. On the way to the end the start was left
            // properly, so there the count is already 31, and the refusal must not change it.
            EXPECT_EQ(fMzKalk().pocetkd.Text(), start ? " " : "31") << typed;
            EXPECT_TRUE(rig.script.Finished()) << typed;
        }
    }
}

TEST_F(DateCalculator, TheLabelsShowTheWeekdaysAndTheDayCounts) {
    Fields("01.03.2026", " ", "31.03.2026");
    rig.script.Key(kVkDown).Key(kVkEscape);
    fMzKalk().Run();
    EXPECT_EQ(fMzKalk().lOd.Caption(), "den 01032026");
    EXPECT_EQ(fMzKalk().lDo.Caption(), "den 31032026");
    EXPECT_EQ(fMzKalk().lPocKD.Caption(), "Soboty a Neděle:   8  Všední:  23 Svatky:   1"_cp);
    // The calendar gets eight digits without dots, and the whole run asks for one count only.
    EXPECT_EQ(counted_, std::vector<std::string>{"01032026-31032026"});

    // Without two dates there is nothing to count; the fields stay for the
    // next opening.
    Fields(" ", "5", "31.03.2026");
    // Leaving a blank start computes nothing, although the count and the end would give it. The
    // labels still hold the texts of the first run, so the empty captions prove that they are
    // cleared.
    rig.script.Key(kVkDown).Key(kVkEscape);
    fMzKalk().Run();
    EXPECT_EQ(fMzKalk().lOd.Caption(), "");
    EXPECT_EQ(fMzKalk().lPocKD.Caption(), "");
    rig.script.Key(kVkEscape);
    fMzKalk().Run();
    EXPECT_EQ(FieldTexts(), (std::vector<std::string>{" ", "5", "31.03.2026"}));
}

// The calendar gets six digits, ddmmyy, even when the field holds a shorter form: "1.3.26" becomes
// "010326". The day picked goes into the field just as the calendar returned it.
TEST_F(DateCalculator, EnterInADateOpensTheCalendar) {
    const struct {
        std::string start, picked;
        std::string asked, after;
    } cases[] = {
        {"01.03.2026", "5.3.2026", "010326", "5.3.2026"},
        {"1.3.26", "", "010326", "1.3.26"},         // left without a day: the field stays
        {" ", "9.3.2026", "", "9.3.2026"},           // no date: the calendar opens without one
    };
    for (const auto& c : cases) {
        asked_.clear();
        picked_ = c.picked;
        Fields(c.start, " ", " ");
        rig.script.Key(kVkReturn).Key(kVkEscape);
        fMzKalk().Run();
        // A blank field must give one entry with an empty text, which differs from no entry at
        // all: the calendar was opened, but without a date.
        EXPECT_EQ(asked_, std::vector<std::string>{c.asked}) << c.start;
        EXPECT_EQ(fMzKalk().odedne.Text(), c.after) << c.start;
    }
    // The count has no calendar.
    asked_.clear();
    Fields(" ", "5", " ");
    rig.script.Key(kVkDown).Key(kVkReturn).Key(kVkEscape);
    fMzKalk().Run();
    EXPECT_TRUE(asked_.empty());
}

TEST_F(DateCalculator, CtrlF9InTheCountOpensTheCalculator) {
    // The start is blank when it is left, so nothing is computed yet. The script fills it in once
    // the cursor is in the count. The end then appears without a Down or Up out of the count,
    // after the calculator has returned its result.
    Fields(" ", "31", " ");
    // The calculator starts from 31; 31 + 1 comes back and the end follows.
    rig.script.Key(kVkDown).Then([] { fMzKalk().odedne.SetText("10.03.2026"); }).Key(kCtrlCode + FunctionKey(9)).Type("1+").Key(FunctionKey(2)).Key(kVkEscape);
    fMzKalk().Run();
    EXPECT_EQ(FieldTexts(), (std::vector<std::string>{"10.03.2026", "32.00", "10.04.2026"}));
}

TEST_F(DateCalculator, TheMainMenuOpensIt) {
    ScopedModules modules;
    InstallDateCalculator();
    // The handler is looked up under the menu's handover; the assertion stops the test before a
    // null pointer could be called.
    const auto* open = Modules().Find(handover::kPayrollCalculator);
    ASSERT_NE(open, nullptr);
    // The step is queued first, because the call below returns only after the dialog has been
    // closed.
    rig.script.Then([] { EXPECT_EQ(App().ActiveForm(), &fMzKalk()); }).Key(kVkEscape);
    (*open)();
    EXPECT_TRUE(rig.script.Finished());
}

}  // namespace
}  // namespace zido::testing
