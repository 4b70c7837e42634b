// The unified report's windows from the main window's commands: "Úprava
// dat pro JMHZ" on a month's item file (an edit, a deletion, the sort from
// the menu, the code of item 10240, the listing and the duplicate check
// against their expected reports) and "Doplnění údajů zam.pro JMHZ" (an
// addendum of the employee picked, sorted by personal number for the
// notices); the closing's items written while another station edits them.
#include <gtest/gtest.h>

#include "app/shell/Prog_outputs.h"
#include "jmhz/Install.h"
#include "jmhz/ItemList.h"
#include "jmhz/PrDod.h"
#include "jmhz/tests/jmhz_fixture.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/InOut.h"

namespace zido::testing {
namespace {

using namespace forms;

class FromTheMainWindow : public JmhzTest {
protected:
    void SetUp() override {
        JmhzTest::SetUp();
        InstallUnifiedReportWindows();
    }
    void TearDown() override {
        fJHvyk().Finish();
        fPrDod().Finish();
        JmhzTest::TearDown();
    }
    // The popup menu's item of the list (the visible ones in their order).
    void Menu(int item) {
        rig.script.Key(FunctionKey(10));
        for (int i = 1; i < item; ++i) rig.script.Key(kVkDown);
        rig.script.Key(kVkReturn);
    }
    static std::vector<std::string> WithToday(std::vector<std::string> lines) {
        for (std::string& line : lines)
            if (const auto at = line.find("{DATE}"); at != std::string::npos) line.replace(at, 6, TodayText());
        return lines;
    }
    ScopedModules modules_;
};

TEST_F(FromTheMainWindow, TheMonthsItemsAreEditedSortedListedAndChecked) {
    WriteItems("JHVYK2604.DTA", {ItemRecord("2", "", "10240", "1"), ItemRecord("2", "", "10053", "Novák"_cp),
                                 ItemRecord("1", "", "10053", "Malá"_cp), ItemRecord("1", "", "10053", "Malá"_cp),
                                 ItemRecord("", "", "10015", "4"), ItemRecord("1", "", "10054", "Eva")});
    PickItems("JHVYK2604.DTA");
    // Space: the value of the second row corrected.
    rig.script.Key(kVkDown).Key(kVkSpace).Key(kVkDown).Key(kVkDown).Key(kVkDown);
    rig.script.Key(kVkEnd);
    for (int i = 0; i < 64; ++i) rig.script.Key(kVkBack);
    rig.script.Type("Nováková"_cp).Key(FunctionKey(2));
    // F8 on the company's item, then "Třid".
    rig.script.Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(FunctionKey(8));
    Menu(1);
    rig.script.Then([] { EXPECT_EQ(fJHvyk().Rows(), 5); });
    // Item 10240 (now the last of employee 2): its code from the table.
    rig.script.Key(kVkEnd).Key(kVkSpace).Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkReturn);
    rig.script.Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown);
    rig.script.Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkReturn).Key(FunctionKey(2));
    // "Opis" and "Kontrola duplicit".
    Menu(4);
    Menu(3);
    rig.script.Key(kVkEscape);
    UnifiedItemsCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(ItemTexts("JHVYK2604.DTA"),
              (std::vector<std::string>{"    1| |10053|Malá"_cp, "    1| |10053|Malá"_cp, "    1| |10054|Eva",
                                        "    2| |10053|Nováková"_cp, "    2| |10240|B"}));
    EXPECT_EQ(ReportLines("CI_OPIS"), WithToday(Expected("CI_OPIS.expected")));
    EXPECT_EQ(ReportLines("JHdupl"), Expected("JHdupl.expected"));
}

TEST_F(FromTheMainWindow, AnAddendumOfThePickedEmployeeSortedByPersonalNumber) {
    tEmployee e = EmployeeRecord("00007", "Malá Eva"_cp);
    e.postCode = "53002";
    WriteEmployees({e, EmployeeRecord("00009", "Novák Jan"_cp)});
    tEmployeeAddendum other{};
    other.personalNo = "00009";
    other.name = FitText("Adamec Jiří"_cp, 30);
    for (auto& v : other.values) v = std::string(30, ' ');
    WriteFile<tEmployeeAddendum>("PrDod.DTA", {other});
    rig.script.Key(FunctionKey(4)).Key(kVkReturn).Key(kVkHome).Key(kVkReturn).Key(FunctionKey(2));
    rig.script.Key(FunctionKey(6)).Key(kVkDown).Key(kVkReturn).Key(kVkEscape);
    const auto* open = Modules().Find(handover::kEmployeeAddenda);
    ASSERT_NE(open, nullptr);
    TfRol* list = (*open)();
    ASSERT_NE(list, nullptr);
    list->ShowModal();
    list->Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::vector<tEmployeeAddendum> r = ReadFile<tEmployeeAddendum>("PrDod.DTA");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].personalNo.str() + " " + r[1].personalNo.str(), "00007 00009");
    EXPECT_EQ(CutBlanksRight(r[0].values[11].view()), "53002");
}

// A writer of a run (an overview adding its items) on this station while
// another station's editor holds the month's file: the writer waits for the
// editor to close and then reads what the editor wrote, so both keep
// their work.
TEST_F(FromTheMainWindow, AWriterWaitsForTheEditorOfAnotherStationAndBothKeepTheirWork) {
    WriteItems("JHVyk2604.DTA", {ItemRecord("1", "", "10053", "Malá"_cp)});
    OtherStationHolds("JHVYK2604.DTA", 'R');
    waits_.OnWait([&] {
        // The other station's correction, written before its editor closes.
        WriteItems("JHVyk2604.DTA", {ItemRecord("1", "", "10053", "Malá Eva"_cp)});
        OtherStationEnds();
    });
    tJmhzItemStore store;
    ASSERT_TRUE(store.OpenItems(DataPath("JHVyk2604.DTA")));
    ASSERT_EQ(waits_.shown().size(), 1u);
    EXPECT_NE(waits_.shown()[0].text.find("JHVYK2604"), std::string::npos) << waits_.shown()[0].text;
    store.SetItem({.employee = "1", .itemId = "10054", .value = "Eva"});
    ASSERT_EQ(WriteWholeFile(DataPath("JHVyk2604.DTA"), store.BytesView()), 0);
    store.Release();
    EXPECT_EQ(ItemTexts("JHVyk2604.DTA"), (std::vector<std::string>{"    1| |10053|Malá Eva"_cp, "    1| |10054|Eva"}));
    EXPECT_TRUE(Locks().empty());
}

}  // namespace
}  // namespace zido::testing
