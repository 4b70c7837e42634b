// The item files' list window: a deleted item kept until the sort, the
// look-up of an employee's items, the checks and the export of its menu,
// the keys typed as the store keeps them, the code table of item 10240 and
// the listing "CI_OPIS".
#include "jmhz/ItemList.h"

#include <gtest/gtest.h>

#include "jmhz/Relat.h"
#include "jmhz/tests/jmhz_fixture.h"
#include "platform/forms/keys.h"
#include "ui/dialogs/InOut.h"

namespace zido::testing {
namespace {

using namespace forms;

class ItemList : public JmhzTest {
protected:
    void TearDown() override {
        fJHvyk().Finish();
        fJHvykX().Finish();
        JmhzTest::TearDown();
    }
    // The editor shown over the month's file with the keys given meanwhile.
    void Show(TfJmhzItemList& list = fJHvyk()) {
        list.OpenItems("JHVyk2604.DTA");
        list.ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
};

TEST_F(ItemList, ADeletedItemStaysEmptyUntilTheSortDropsItAndOrdersTheRest) {
    WriteItems("JHVyk2604.DTA", {ItemRecord("2", "", "10054", "Jan"), ItemRecord("1", "", "10053", "Malá"_cp),
                                 ItemRecord("", "", "10015", "4"), ItemRecord("2", "", "10053", "Novák"_cp)});
    rig.script.Key(kVkDown).Key(FunctionKey(8)).Key(kVkEscape);
    Show();
    EXPECT_EQ(ItemTexts("JHVyk2604.DTA"), (std::vector<std::string>{"    2| |10054|Jan", "     | |     |",
                                                                    "     | |10015|4", "    2| |10053|Novák"_cp}));
    fJHvyk().OpenItems("JHVyk2604.DTA");
    fJHvyk().SortItems();
    EXPECT_EQ(fJHvyk().Rows(), 3);
    fJHvyk().Finish();
    // Each record keeps its own content; the report's items come first.
    EXPECT_EQ(ItemTexts("JHVyk2604.DTA"),
              (std::vector<std::string>{"     | |10015|4", "    2| |10053|Novák"_cp, "    2| |10054|Jan"}));
    EXPECT_EQ(WorkFilesLeft(), 0);
}

TEST_F(ItemList, TheItemsOfAnEmployeeAreFoundUpToTheLastRecordOfTheFile) {
    WriteItems("JHRZD2025.DTA",
               {ItemRecord("", "", "10015", "4"), ItemRecord("1", "", "10053", "a"), ItemRecord("1", "", "10054", "b"),
                ItemRecord("2", "", "10053", "c"), ItemRecord("3", "", "10053", "d"),
                ItemRecord("3", "1", "10435", "e"), ItemRecord("3", "", "10054", "f")});
    TfJmhzItemList& year = fJHvykX();
    year.OpenItems("JHRZD2025.DTA");
    const struct {
        const char* employee;
        std::int32_t count, first;
    } cases[] = {{"", 1, 1}, {"1", 2, 2}, {"2", 1, 4}, {"3", 3, 5}, {"4", -1, 99}};
    for (const auto& c : cases) {
        std::int32_t first = 99;
        EXPECT_EQ(year.FindEmployeeItems(c.employee, first), c.count) << c.employee;
        EXPECT_EQ(first, c.first) << c.employee;
    }
    EXPECT_EQ(CutBlanksRight(year.FindByEmployee("2")), "c");
    EXPECT_EQ(year.Current(), 4);
    EXPECT_EQ(year.FindByEmployee("4"), std::string(64, ' '));
    EXPECT_LT(year.Current(), 1);
    year.Finish();
}

TEST_F(ItemList, TheDuplicateCheckFindsNeighboursOnlyAndTheExportSeparatesEmployees) {
    WriteItems("JHVyk2604.DTA",
               {ItemRecord("1", "", "10053", "a"), ItemRecord("1", "", "10053", "b"), ItemRecord("2", "", "10053", ""),
                ItemRecord("1", "", "10053", "c"), ItemRecord("3", "", "10054", ""), ItemRecord("3", "", "10053", "")});
    TfJmhzItemList& list = fJHvyk();
    list.OpenItems("JHVyk2604.DTA");
    list.ReportDuplicates();
    EXPECT_EQ(ReportLines("JHdupl"), (std::vector<std::string>{"Seznam duplicit klíčů"_cp, "", "osč.  D Klíč"_cp,
                                                               "=====================", "    1   10053"}));
    list.ExportValues();
    // The values as stored (64 places); a blank value writes nothing but
    // the empty line before a new employee.
    EXPECT_EQ(Read("JHprihl.txt"), "10053;" + FitText("a", 64) + "\r\n10053;" + FitText("b", 64) +
                                       "\r\n\r\n\r\n10053;" + FitText("c", 64) + "\r\n\r\n");
    list.SortItems();
    list.ReportDuplicates();
    EXPECT_EQ(ReportLines("JHdupl").size(), 6u);  // 1 10053 three times in a row: two lines
    list.Finish();
}

TEST_F(ItemList, TypedKeysAreKeptAsTheStoreKeepsThemAndItem10240PicksItsCode) {
    WriteItems("JHVyk2604.DTA", {ItemRecord("1", "", "10240", "1")});
    // A new item: employee 12, item 240 of the report's whole ...
    rig.script.Key(FunctionKey(4)).Type("12").Key(kVkDown).Key(kVkDown).Type("240").Key(kVkDown).Type("x");
    rig.script.Key(FunctionKey(2));
    // ... and the code of item 10240 chosen from the table (its third row).
    rig.script.Key(kVkHome).Key(kVkSpace).Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkReturn);
    rig.script.Then([] { EXPECT_TRUE(fRelat().Caption().starts_with("TABULKA")); });
    rig.script.Key(kVkDown).Key(kVkDown).Key(kVkReturn).Key(FunctionKey(2)).Key(kVkEscape);
    Show();
    EXPECT_EQ(ItemTexts("JHVyk2604.DTA"), (std::vector<std::string>{"    1| |10240|3", "   12| |00240|x"}));
    // The yearly file's window offers no table.
    rig.script.Key(kVkSpace).Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkReturn).Key(kVkEscape);
    Show(fJHvykX());
    EXPECT_EQ(ItemTexts("JHVyk2604.DTA")[0], "    1| |10240|3");
}

// The look-up needs the file in employee order: unsorted, an employee who
// has records can be missed; after "Třid" the menu's "k" tells where
// employee 90000's records begin and how many there are.
TEST_F(ItemList, AnUnsortedFileMissesAnEmployeeUntilItIsSorted) {
    WriteItems("JHRZD2025.DTA", {ItemRecord("", "", "10015", "4"), ItemRecord("90000", "", "10053", "a"),
                                 ItemRecord("90000", "", "10054", "b"), ItemRecord("1", "", "10053", "c")});
    TfJmhzItemList& year = fJHvykX();
    year.OpenItems("JHRZD2025.DTA");
    std::int32_t first = 7;
    EXPECT_EQ(year.FindEmployeeItems("90000", first), -1);
    EXPECT_EQ(first, 7);
    year.SortItems();
    year.ShowEmployee90000();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"    3    2"});
    year.Finish();
}

}  // namespace
}  // namespace zido::testing
