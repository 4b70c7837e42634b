// The steps the reports open with: the data file, the year with its files,
// the months, the keys and categories marked in their lists, the centre,
// the order and the birth numbers; the employees found for the lines.
#include "reports/ReportSteps.h"

#include <gtest/gtest.h>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Cis61.h"
#include "registers/Cis62.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/numbers.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"

namespace zido::testing {
namespace {

using namespace forms;

class Steps : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        SetChosenYearContext(YearContextOf(2025, YearFiles::Archives));
    }
    void TearDown() override {
        ForgetChosenYear();
        EmployeeTest::TearDown();
    }
    void YearFiles(int year) {
        WriteEmployees({EmployeeRecord("00001", "Malá Eva"_cp)}, YearFileName("mzpr", year));
        tCumulativeItem item{};
        item.personalNo = "00001";
        item.key = 101;
        item.month = 1;
        WriteFile<tCumulativeItem>(YearFileName("mlnr", year), {item});
    }
    ScopedModules modules_;
};

TEST_F(Steps, TheDataFileChoice) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        ReportData data;
    };
    const std::vector<Case> cases = {
        {"the month's sheets", {kVkReturn}, ReportData::kMonth},
        {"the cumulative record", {kVkDown, kVkReturn}, ReportData::kCumulative},
        {"the end item", {kVkDown, kVkDown, kVkReturn}, ReportData::kEnd},
        // Esc takes no data file of its own accord: the report ends.
        {"Esc", {kVkEscape}, ReportData::kEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetChoice(" Pracovat se souborem ", 1);
        for (int k : c.keys) rig.script.Key(k);
        EXPECT_EQ(FileChoice(20, 10), c.data);
        EXPECT_TRUE(rig.script.Finished());
    }
}

TEST_F(Steps, TheYearAndItsFiles) {
    YearFiles(2024);
    struct Case {
        std::string offered;
        std::vector<std::string> answers;  // the year typed ("" confirms the offered one); "A" or "N" to the question
        bool accepted;
        std::string year;
    };
    const std::vector<Case> cases = {
        {"2025", {"2024"}, true, "2024"},
        {"2025", {"26", "N"}, false, "0026"},
        {"2025", {"2019", "A", "2024"}, true, "2024"},
        // An answer that is no year is told as year 0000 and offered so,
        // the field keeping its four places for the next answer.
        {"2025", {"x9", "A", "2024"}, true, "2024"},
        {"2019", {"", "N"}, false, "2019"},
        {"2024", {""}, true, "2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        SetChosenYearContext(YearContextOf(StrToIntLoose(c.offered), YearFiles::Archives));
        for (const std::string& a : c.answers) {
            if (a == "A" || a == "N") {
                rig.script.Key(a[0]);
            } else {
                if (!a.empty()) rig.script.Type(a);
                rig.script.Key(kVkReturn);
            }
        }
        EXPECT_EQ(YearChoice(20, 10), c.accepted);
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(ChosenYear(), c.year);
        EXPECT_EQ(YearCumulativeFile(), "mlnr" + c.year + ".dta");
        EXPECT_EQ(YearEmployeeFile(), "mzpr" + c.year + ".dta");
    }
    EXPECT_TRUE(rig.script.Saw(YearNotAvailableText("0026")));
    EXPECT_TRUE(rig.script.Saw(YearNotAvailableText("0000")));
}

TEST_F(Steps, TheCentre) {
    struct Case {
        const char* what;
        std::string typed;  // "" confirms the offered blanks
        int end;            // the key that leaves the form
        std::string centre;
    };
    const std::vector<Case> cases = {
        {"a centre with blanks", " 12 ", kVkReturn, "00012"},
        {"five digits", "12345", kVkReturn, "12345"},
        {"the offered blanks", "", kVkReturn, "-1"},
        {"blanks typed", "   ", kVkReturn, "-1"},
        {"cancelled", "7", kVkEscape, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.typed.empty()) rig.script.Type(c.typed);
        rig.script.Key(c.end);
        const std::string centre = CentreChoice(20, 10);
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(centre, c.centre);
        EXPECT_TRUE(CentreIncluded(centre, "00012") == (c.centre == "-1" || c.centre == "00012"));
    }
}

TEST_F(Steps, TheMonths) {
    // Months 1 and 3 ticked and confirmed; then the dialog cancelled.
    rig.script.Key(kVkSpace).Key(kVkDown).Key(kVkDown).Key(kVkSpace).Key(FunctionKey(2));
    tMonthMarks marks = MonthMarking(20, 10);
    EXPECT_TRUE(rig.script.Finished());
    tMonthMarks expected{};
    expected[1] = expected[3] = true;
    EXPECT_EQ(marks, expected);
    rig.script.Key(kVkEscape);
    marks = MonthMarking(20, 10);
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(marks, tMonthMarks{});
}

TEST_F(Steps, KeysAndCategoriesMarkedInTheirLists) {
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("001", "Odpracované dny"_cp), SheetKey("101", "Základní mzda"_cp),
                                      SheetKey("180", "Přesčas"_cp)});
    tSheetKeyPre2008 old{};
    old.key = "002";
    old.name = std::string(18, ' ');
    WriteFile<tSheetKeyPre2008>("CI61.DTA", {old});
    auto category = [](const char* code) {
        tCategory c{};
        c.category = code;
        c.name = std::string(30, ' ');
        c.changed = "250101";
        return c;
    };
    WriteFile<tCategory>("CI62.DTA", {category("00"), category("03"), category("11")});

    // The list's help line tells the keys that mark (whole, on the rows it
    // takes) from when the list is shown; Insert marks a row and moves
    // down.
    bool helpShown = false;
    rig.script.Then([&] {
        helpShown = rig.script.Shows("INSERT=Označ/odznač klíč ML   Ctrl+Z-začátek Ctrl+K-konec vybraného úseku"_cp) &&
                    rig.script.Shows("ECS=konec");
    });
    rig.script.Key(kVkInsert).Key(kVkDown).Key(kVkInsert).Key(kVkEscape);
    EXPECT_EQ(KeyMarking(), (std::vector<std::string>{"001", "180"}));
    EXPECT_TRUE(helpShown);
    // The marks do not stay for the next report; none marked, none taken.
    rig.script.Key(kVkEscape);
    EXPECT_EQ(KeyMarking(), std::vector<std::string>{});
    // Before 2008 the keys of that time.
    SetChosenYearContext(YearContextOf(2007, YearFiles::Archives));
    rig.script.Key(kVkInsert).Key(kVkEscape);
    EXPECT_EQ(KeyMarking(), std::vector<std::string>{"002"});
    EXPECT_TRUE(rig.script.Finished());

    rig.script.Key(kVkInsert).Key(kVkInsert).Key(kVkEscape);
    const std::vector<std::string> categories = CategoryMarking();
    EXPECT_EQ(categories, (std::vector<std::string>{"00", "03"}));
    EXPECT_TRUE(rig.script.Saw("INSERT=Označ/odznač kategorii, Ctrl+Z-začátek Ctrl+K-konec"_cp));
    EXPECT_TRUE(CategoryIncluded(categories, 0));
    EXPECT_TRUE(CategoryIncluded(categories, 3));
    EXPECT_FALSE(CategoryIncluded(categories, 11));
    rig.script.Key(kVkEscape);
    EXPECT_FALSE(CategoryIncluded(CategoryMarking(), 0));
    EXPECT_TRUE(rig.script.Finished());
}

TEST_F(Steps, TheOrderOrNoneOnEscAndTheBirthNumbers) {
    rig.script.Key(kVkDown).Key(kVkReturn);
    EXPECT_EQ(SortChoice(), 2);
    rig.script.Key(kVkEscape);
    EXPECT_EQ(SortChoice(), 0);
    rig.script.Key('A');
    EXPECT_TRUE(BirthNumberQuestion(10, 10));
    rig.script.Key('N');
    EXPECT_FALSE(BirthNumberQuestion(10, 10));
    EXPECT_TRUE(rig.script.Finished());
}

TEST_F(Steps, EmployeesFoundWithTheirBirthNumbers) {
    tEmployee eva = EmployeeRecord("0000A", "Malá Eva"_cp);
    eva.sex = 1;
    eva.birthDate = "15031985";
    eva.birthNoSuffix = "1234";
    tEmployee jan = EmployeeRecord("00002", "Novák Jan"_cp);
    jan.birthDate = "01121970";
    jan.birthNoSuffix = "567";
    WriteEmployees({EmployeeRecord("00001", "Adam Petr"_cp), jan, EmployeeRecord("00007", "Zelený Jiří"_cp), eva});
    EmployeeLookup lookup;
    ASSERT_TRUE(lookup.Open("pr2000.dta"));
    const tEmployee* found = lookup.Find("0000a");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name.str().substr(0, 8), "Malá Eva"_cp);
    EXPECT_EQ(PrintedBirthNumber(*found), "855315/1234");
    found = lookup.Find("00002");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(PrintedBirthNumber(*found), "701201/567 ");
    EXPECT_EQ(lookup.Find("00003"), nullptr);
    EmployeeLookup none;
    ASSERT_TRUE(none.Open("mzpr1999.dta"));
    EXPECT_EQ(none.Find("00001"), nullptr);
}

}  // namespace
}  // namespace zido::testing
