// The first two steps of the net-wage run: the cost centres of the standing
// items brought into line with the employees, and the work file "vse.wrk"
// merged from the standing items and the month's gross-wage lines.
#include "net/WorkFile.h"

#include <gtest/gtest.h>

#include "run_window_fixture.h"
#include "services/common/message_capture.h"

namespace zido::testing {
namespace {

// Runs both steps on real files in the test's data directory. Each test writes the input records,
// calls SyncCostCentres or MergeWagesToWork, then reads back what is on disk. The first step
// changes PS.dta in place; the second reads PS.dta, MzHM.dta and mzhm_a.dta and replaces vse.wrk.
// Work files are compared as raw bytes, so the order and number of the lines count as much as
// their fields. Several tests also check that no lock remains, after a failure too.
class WorkFile : public NetTest {
protected:
    std::string WorkFileBytes() const { return Read("data/vse.wrk"); }
    // The memory image of the records, back to back with no header or separator, as the work file
    // holds them.
    static std::string Bytes(const std::vector<tSheetLine>& lines) {
        return {reinterpret_cast<const char*>(lines.data()), lines.size() * sizeof(tSheetLine)};
    }
};

TEST_F(WorkFile, StandingItemsTakeTheirEmployeesCostCentre) {
    tEmployee a = EmployeeRecord("00001", "Novák Jan"_cp);
    a.costCentre = "00010";
    tEmployee b = EmployeeRecord("ŘA001"_cp, "Řezníček Ota"_cp);
    b.costCentre = "00020";
    WriteEmployees({a, b});
    // The blank number matches no employee, yet the dashes must survive: an ordinary item without
    // an employee would get 00000.
    tStandingItem deleted{};
    deleted.personalNo = "     ";
    deleted.costCentre = "-----";
    const std::vector<tStandingItem> items = {
        Item("00001", 101, 1, 500, "00099"),  // takes 00010
        Item("00001", 64, 1, 800, "EX001"),   // a deduction's class stays
        Item("00001", 282, 1, 120, "00010"),  // cleared from 2005 on
        Item("00001", 380, 1, 30, "00077"),   // keys from 380 are not touched
        Item("řa001"_cp, 120, 1, 40, "00010"),   // found in upper case: 00020
        Item("00005", 101, 1, 60, "00010"),   // no such employee: 00000
        deleted,
    };
    // One expected centre for each item, in the order of the items above; the checks below go by
    // index, so a new item shifts them.
    struct Case {
        int year;
        std::vector<std::string> centres;
        long double amount282;
    };
    const Case cases[] = {
        {2026, {"00010", "EX001", "00010", "00077", "00020", "00000", "-----"}, 0},
        {2004, {"00010", "EX001", "00010", "00077", "00020", "00000", "-----"}, 120},
    };
    for (const Case& c : cases) {
        // Written afresh for each year because the step changes it in place: the 2026 case leaves
        // 0 in the item of key 282, and 2004 must start from 120.
        WriteFile("PS.dta", items);
        ASSERT_TRUE(SyncCostCentres(c.year).ok());
        const std::vector<tStandingItem> after = ReadFile<tStandingItem>("PS.dta");
        ASSERT_EQ(after.size(), items.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].costCentre.str(), c.centres[i]) << c.year << " item " << i;
            // Index 2 is the item of key 282, the one amount that depends on the year.
            if (i != 2) {
                EXPECT_EQ(static_cast<long double>(after[i].amount), static_cast<long double>(items[i].amount));
            }
        }
        EXPECT_EQ(static_cast<long double>(after[2].amount), c.amount282) << c.year;
        EXPECT_EQ(after[6].personalNo.str(), "     ") << "a deleted item stays deleted";
    }
    EXPECT_TRUE(Locks().empty());
}

TEST_F(WorkFile, MergedLinesByteForByte) {
    WriteFile("PS.dta", std::vector<tStandingItem>{
                            Item("00002", 57, 1, 0, "00020"),   // zero, kept: key 57
                            Item("00002", 58, 1, 0, "00020"),   // zero, left out
                            Item("00002", 66, 2, 0, "00020"),   // zero, kept: key 66
                            Item("00001", 101, 2, 1500.5, "00010"),
                            Item("00002", 64, 120, 300, "EX002"),  // a sequence of three digits stays whole
                            Item("00002", 64, 5, 200, "EX001"),
                            Item("12", 101, 1, 10, "00010"),       // a short personal number
                        });
    // Gives three work lines, all with sequence 0: key 10 with 20 days, key 101 with 12000 and key
    // 120 with 800.
    tWageLine time = WageLine("00001", 1, "00010", "ZAK-7");
    time.daysKey = 10;
    time.days = 20;
    time.pairs[0] = {101, 12000};
    time.pairs[1] = {120, 800};
    // The amounts come from the text: 12345 goes to key 339 and 00500 to key 239 as 500. The
    // number comes out in upper case.
    tWageLine topUp = WageLine("č0003"_cp, 16, "00030");
    topUp.reserve = "    12345     00500 ";  // characters 5 to 9 and 15 to 19
    // A cancelled line: its 999 for key 101 must appear nowhere in the result.
    tWageLine deleted = WageLine("ZRUŠ."_cp, 1, "00010");
    deleted.pairs[0] = {101, 999};
    tWageLine again = WageLine("00001", 2, "00011", "ZAK-8");
    again.pairs[0] = {120, 200};
    WriteFile("MzHM.dta", std::vector<tWageLine>{time, topUp, deleted});
    tWageLine second = WageLine("00001", 16, "00010", "DRUHY");
    // Characters 15 to 19 are blank, so only key 339 gets a line (70) and none is written for key
    // 239.
    second.reserve = "    00070" + std::string(11, ' ');
    WriteFile("mzhm_a.dta", std::vector<tWageLine>{again, second});

    // Sorted by personal number, key and sequence: for 00002 and key 64, sequence 5 comes before
    // 120 although it was written after it. A standing item carries its cost centre in both text
    // fields.
    const std::vector<tSheetLine> expected = {
        SheetLine("00001", 10, 0, 20, "00010", "ZAK-7"),
        SheetLine("00001", 101, 0, 12000, "00010", "ZAK-7"),
        SheetLine("00001", 101, 2, 1500.5, "00010", "00010"),
        SheetLine("00001", 120, 0, 800, "00010", "ZAK-7"),  // equal keys in the order read
        SheetLine("00001", 120, 0, 200, "00011", "ZAK-8"),
        SheetLine("00001", 339, 0, 70, "00010", "DRUHY"),
        SheetLine("00002", 57, 1, 0, "00020", "00020"),
        SheetLine("00002", 64, 5, 200, "EX001", "EX001"),
        SheetLine("00002", 64, 120, 300, "EX002", "EX002"),
        SheetLine("00002", 66, 2, 0, "00020", "00020"),
        SheetLine("12", 101, 1, 10, "00010", "00010"),
        SheetLine("Č0003"_cp, 239, 0, 500, "00030", ""),
        SheetLine("Č0003"_cp, 339, 0, 12345, "00030", ""),
    };
    ASSERT_TRUE(MergeWagesToWork().ok());
    EXPECT_EQ(WorkFileBytes(), Bytes(expected));
    // A second run writes the same file.
    ASSERT_TRUE(MergeWagesToWork().ok());
    EXPECT_EQ(WorkFileBytes(), Bytes(expected));
    EXPECT_TRUE(Locks().empty());
    EXPECT_EQ(WorkFilesLeft(), 0);
}

TEST_F(WorkFile, MissingOrEmptyInputsGiveAnEmptyWorkFile) {
    const std::vector<std::vector<std::string>> present = {{}, {"PS.dta", "MzHM.dta"}, {"PS.dta", "MzHM.dta", "mzhm_a.dta"}};
    for (const auto& files : present) {
        // Removing a file that does not exist is no error, so the first round needs no check.
        for (const char* f : {"PS.dta", "MzHM.dta", "mzhm_a.dta"}) std::filesystem::remove(dir_ / "data" / f);
        for (const std::string& f : files) Write("data/" + f, "");
        // Old content in every round, so that an empty file afterwards proves it was replaced and
        // not just left from the round before.
        Write("data/vse.wrk", std::string(42, 'x'));
        ASSERT_TRUE(MergeWagesToWork().ok());
        EXPECT_TRUE(Exists("data/vse.wrk"));
        EXPECT_EQ(WorkFileBytes(), "") << files.size();
    }
}

TEST_F(WorkFile, AKeyOutsideThePayrollSheetIsLeftOutAndNamed) {
    tWageLine damaged = WageLine("00001", 1, "00010");
    // Only the bad pair is dropped: key 400 of the same line is still written, and the run
    // succeeds with one message naming the key and the employee.
    damaged.pairs[0] = {999, 100};
    damaged.pairs[1] = {400, 50};
    WriteFile("MzHM.dta", std::vector<tWageLine>{damaged});
    ASSERT_TRUE(MergeWagesToWork().ok());
    const std::vector<tSheetLine> lines = ReadFile<tSheetLine>("vse.wrk");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].key, 400);
    EXPECT_EQ(ProtocolWith("Vynechán"_cp), std::vector<std::string>{"Vynechán klíč 999, os.č. 00001"_cp});
}

TEST_F(WorkFile, AFailedSortKeepsThePreviousWorkFile) {
    WriteFile("PS.dta", std::vector<tStandingItem>{Item("00001", 101, 1, 1), Item("00001", 102, 1, 2),
                                                    Item("00001", 103, 1, 3)});
    Write("data/vse.wrk", "previous");
    SortParams tight = MergeSortParams();
    // Three items against a limit of two make the sort fail; the other settings stay as in a
    // normal merge.
    tight.recordLimit = 2;
    const Status s = MergeWagesToWork(tight);
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(s.error().empty());
    // The old bytes must be intact, so the result may replace the file only once the sort has
    // succeeded.
    EXPECT_EQ(WorkFileBytes(), "previous");
    EXPECT_TRUE(Locks().empty());
}

}  // namespace
}  // namespace zido::testing
