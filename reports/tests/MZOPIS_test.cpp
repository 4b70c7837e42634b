// The reports menu: its refusal while a month's transfer is unfinished, the
// report context it prepares for the reports, the list it offers until it
// is ended, and the reports of the closing it runs.
#include "reports/MZOPIS.h"

#include <gtest/gtest.h>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/records/ChosenYear.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

using namespace forms;

tSheetKey KeyWithFlags(const std::string& key, const std::string& name, const char* unionDues, const char* social,
                       const char* health) {
    tSheetKey k = SheetKey(key, name);
    k.inUnionDues = unionDues;
    k.inSocialBase = social;
    k.inHealthBase = health;
    return k;
}

class ReportsMenu : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ForgetChosenYear();
        InstallReportsMenu();
    }
    void TearDown() override {
        ForgetChosenYear();
        EmployeeTest::TearDown();
    }
    // The menu as the main window's button runs it.
    void Press() {
        const auto* menu = Modules().Find(handover::kReportsMenu);
        ASSERT_NE(menu, nullptr);
        (*menu)();
    }

    ScopedModules modules_;
};

// When the menu runs, what the context holds, and the refusals.
TEST_F(ReportsMenu, TheStageTheKeysAndTheContext) {
    struct Case {
        const char* what;
        std::optional<tProcessingStage> stage;  // none: no MZRozpr.dta
        std::vector<tSheetKey> keys;
        bool menuShown;
        std::vector<std::string> messages;
        std::string year;
    };
    const std::string thisYear = "20" + ParseDate6(TodayText()).substr(4, 2);
    const std::vector<tSheetKey> keys = {
        KeyWithFlags("001", "Odpracované dny"_cp, "0", "0", "0"),
        KeyWithFlags("088", "Jiný název klíče 88"_cp, "0", "1", "0"),
        KeyWithFlags("101", "Základní mzda"_cp, "1", "1", "1"),
        KeyWithFlags("401", "Mimo rozsah", "1", "1", "1"),
    };
    const std::vector<Case> cases = {
        {"a month being processed", StageOf("HM", "05", "2025", '0'), keys, true, {}, "2025"},
        {"the closing finished", StageOf("NR", "05", "2025", 'P'), keys, true, {}, "2025"},
        {"the transfer unfinished", StageOf("NR", "05", "2025", 'K'), keys, false,
         {std::string(kReportsTransferUnfinished)}, "2025"},
        {"no stage file", std::nullopt, keys, true, {}, thisYear},
        {"no code list 60", StageOf("CM", "03", "2024", '0'), {}, true, {"Nenašel jsem číselník 60"_cp}, "2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "data" / "MZRozpr.dta");
        if (c.stage) WriteFile<tProcessingStage>("MZRozpr.dta", {*c.stage});
        WriteFile<tSheetKey>("CI60.DTA", c.keys);
        messages_.clear();
        if (c.menuShown) rig.script.Key(kVkEscape);
        Press();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(messages_.messages(), c.messages);
        EXPECT_EQ(ChosenYear(), c.year);
        EXPECT_EQ(YearCumulativeFile(), "mlnr" + c.year + ".dta");
        if (!c.menuShown) continue;
        const tReportContext& x = fMZOPIS().Context();
        // The fixed names replace the list's, whatever it holds.
        EXPECT_EQ(x.keyNames[88], "VZjen důch.poj.z dr.pom."_cp);
        EXPECT_EQ(x.keyNames[92], "Vym.zakl.inf.-sleva SP5%"_cp);
        if (c.keys.empty()) {
            EXPECT_EQ(x.keyNames[101], "");
            EXPECT_FALSE(x.keyInSocialBase.any());
            continue;
        }
        EXPECT_EQ(x.keyNames[1], "Odpracované dny         "_cp);
        EXPECT_EQ(x.keyNames[101], "Základní mzda           "_cp);
        EXPECT_TRUE(x.keyInUnionDues[101] && x.keyInSocialBase[101] && x.keyInHealthBase[101]);
        EXPECT_TRUE(x.keyInSocialBase[88]);
        EXPECT_FALSE(x.keyInUnionDues[88] || x.keyInHealthBase[88] || x.keyInUnionDues[1]);
        // Keys above 400 have no slot; nothing of key 401 lands anywhere.
        EXPECT_EQ(x.keyInUnionDues.count(), 1u);
    }
}

// Every item without its report says so and comes back to the list; the
// end item and Esc end the menu.
TEST_F(ReportsMenu, ItemsComeBackToTheListUntilTheEnd) {
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "05", "2025", '0')});
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("101", "Základní mzda"_cp)});
    auto& s = rig.script;
    // The list opens on the item chosen last.
    s.Key(kVkReturn).Key(kVkEscape);                               // 1: its first question left
    for (int i = 0; i < 13; ++i) s.Key(kVkDown);
    s.Key(kVkReturn);                                              // 14, which has no report
    s.Key(kVkReturn);                                              // 14 again
    s.Key(kVkDown).Key(kVkReturn);                                 // 15: the end
    Press();
    EXPECT_TRUE(s.Finished());
    EXPECT_TRUE(s.Saw(kReportsMenuTitle));
    const auto& items = ReportsMenuItems();
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{NotAvailableText(CutBlanks(items[13])),
                                                              NotAvailableText(CutBlanks(items[13]))}));
    // Each press reads the stage again; Esc ends the list.
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "05", "2023", '0')});
    messages_.clear();
    s.Key(kVkEscape);
    Press();
    EXPECT_TRUE(s.Finished());
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_EQ(ChosenYear(), "2023");
}

// Items 2 to 4 run the cumulative sheets and the category report of the
// closing: each asks its year and, for a year without data, offers a new
// choice; "no" comes back to the list.
TEST_F(ReportsMenu, TheClosingsReportsRunFromTheList) {
    InstallLegalTable();
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "05", "2025", '0')});
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("101", "Základní mzda"_cp)});
    auto& s = rig.script;
    s.Key(kVkDown).Key(kVkReturn);                  // 2
    s.Type("2019").Key(kVkReturn).Key('N');
    s.Key(kVkDown).Key(kVkReturn);                  // 3
    s.Type("2019").Key(kVkReturn).Key('N');
    s.Key(kVkDown).Key(kVkReturn);                  // 4
    s.Type("2019").Key(kVkReturn).Key('N');
    s.Key(kVkEscape);
    Press();
    EXPECT_TRUE(s.Finished());
    EXPECT_TRUE(s.Saw("Data pro rok 2019 nejsou k dispozici. NOVÁ VOLBA ?"_cp));
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zido::testing
