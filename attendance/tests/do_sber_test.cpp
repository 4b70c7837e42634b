// The gatehouse's collection window: its closing sort, the letter keys,
// F7 and Ctrl+F7.
#include "attendance/do_sber.h"

#include <gtest/gtest.h>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/records/AttendanceTime.h"

namespace zido::testing {
namespace {

using namespace forms;

tCollectionDay GateDay(const std::string& name, int day, long double arrival = 0, std::string_view code = "   ") {
    tCollectionDay c{};
    c.personalNo = "00001";
    c.name = FitText(name, 30);
    c.day = FormatNumOf("@@", day);
    c.arrival1 = arrival;
    c.departure1 = arrival != 0 ? 14.00L : 0;
    c.absence = code;
    for (auto& i : c.interruptions) i = std::string(17, ' ');
    c.note = std::string(50, ' ');
    c.password = "     ";
    return c;
}

std::vector<std::string> GateKeys(const std::vector<tCollectionDay>& days) {
    std::vector<std::string> keys;
    for (const tCollectionDay& d : days) keys.push_back(CutBlanks(d.name.view()) + "/" + d.day.str());
    return keys;
}

class CollectionWindow : public EmployeeTest {
protected:
    void TearDown() override {
        fdo_sber().Finish();
        EmployeeTest::TearDown();
    }
    // The collection opened, the script run in its list, the collection closed.
    bool Run(const std::string& name = "DO010426.dpo") {
        rig.script.Key(kVkEscape);
        fdo_sber().OpenCollection(name);
        fdo_sber().ShowModal();
        const bool sorted = fdo_sber().CloseCollection();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        return sorted;
    }
    std::vector<tCollectionDay> Gate() const { return ReadFile<tCollectionDay>("DO010426.dpo"); }
};

// The closing sorts by name and day; two employees of one name come
// together, their days interleaved; a record without a name goes. A file
// of nothing but blank names stays as it is.
TEST_F(CollectionWindow, TheClosingSortsByNameAndDay) {
    WriteFile("DO010426.dpo", std::vector<tCollectionDay>{GateDay("Nová Eva"_cp, 2), GateDay("Adam Petr", 3),
                                                         GateDay("   ", 1), GateDay("nová eva"_cp, 1),
                                                         GateDay("Nová Eva"_cp, 3)});
    EXPECT_TRUE(Run());
    EXPECT_EQ(GateKeys(Gate()), (std::vector<std::string>{"Adam Petr/03", "nová eva/01"_cp, "Nová Eva/02"_cp,
                                                          "Nová Eva/03"_cp}));
    WriteFile("DO010426.dpo", std::vector<tCollectionDay>{GateDay("", 2), GateDay("", 1)});
    const std::string before = Read("data/DO010426.dpo");
    EXPECT_TRUE(Run());
    EXPECT_EQ(Read("data/DO010426.dpo"), before);
}

// Each letter writes its code; any code but blanks and "SVA" clears the
// times, also when the letter itself writes nothing ("B").
TEST_F(CollectionWindow, LettersWriteTheCodeAndClearTheTimes) {
    const struct {
        char letter;
        std::string_view code;  // before
        std::string_view after;
        bool timesKept;
    } cases[] = {{'B', "D  ", "D  ", false}, {'D', "   ", "D  ", false}, {'O', "   ", "OČR"_cpv, false},
                 {'S', "   ", "SVA", true},  {'X', "N  ", "   ", true},   {'Q', "   ", "   ", true}};
    std::vector<tCollectionDay> days;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        days.push_back(GateDay("Adam Petr", static_cast<int>(i) + 1, 6.00L, cases[i].code));
    WriteFile("DO010426.dpo", days);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (i > 0) rig.script.Key(kVkDown);
        rig.script.Key(cases[i].letter);
    }
    Run();
    days = Gate();
    ASSERT_EQ(days.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(days[i].absence.view(), cases[i].after) << cases[i].letter;
        EXPECT_EQ(TimeToMinutes(days[i].arrival1), cases[i].timesKept ? 360 : 0) << cases[i].letter;
    }
}

// F7 fills a day with no code and no times only (not one coded "SVA");
// Ctrl+F7 "Jen zápisy z automatu" clears only what F7 wrote.
TEST_F(CollectionWindow, F7FillsEmptyDaysAndCtrlF7ClearsOnlyThose) {
    WriteFile("DO010426.dpo", std::vector<tCollectionDay>{GateDay("Adam Petr", 1), GateDay("Adam Petr", 2, 0, "SVA"),
                                                         GateDay("Adam Petr", 3, 7.00L)});
    rig.script.Key(FunctionKey(7)).Key(kVkReturn).Type("6.00").Key(kVkDown).Type("14.30").Key(kVkReturn);
    rig.script.Then([this] {
        const std::vector<tCollectionDay> days = Gate();
        EXPECT_EQ(TimeToMinutes(days[0].arrival1), 360);
        EXPECT_EQ(CutBlanks(days[0].note.view()), "AUTOMAT");
        EXPECT_EQ(TimeToMinutes(days[1].arrival1), 0);
        EXPECT_EQ(TimeToMinutes(days[2].arrival1), 420);
    });
    rig.script.Key(kCtrlCode + FunctionKey(7)).Key(kVkDown).Key(kVkDown).Key(kVkReturn);
    Run();
    const std::vector<tCollectionDay> days = Gate();
    EXPECT_EQ(TimeToMinutes(days[0].arrival1), 0);
    EXPECT_EQ(CutBlanks(days[0].note.view()), "");
    EXPECT_EQ(TimeToMinutes(days[2].arrival1), 420);
}

}  // namespace
}  // namespace zido::testing
