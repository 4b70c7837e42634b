// The gross-wage listings of the window's menu, each line for line against
// a small expected listing kept beside the tests: the lines in the order
// of entry (MZ52), the sorted listings (MZ53) of the orders and styles, the
// health insurance of unpaid leave (MZ58), and Esc in the choice lists.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "gross/WageListings.h"
#include "gross/tests/opened_month_fixture.h"
#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/locks.h"
#include "services/common/paths.h"

namespace zido::testing {
namespace {

using namespace forms;

// Fields not passed here keep what EmptyWageLine gives; the keys, hours, rate and amounts are
// added by the caller.
tWageLine ListedLine(const std::string& pno, int type, const std::string& centre, const std::string& days) {
    tWageLine l = EmptyWageLine();
    l.personalNo = pno;
    l.wageType = static_cast<std::uint16_t>(type);
    l.costCentre = centre;
    l.fromToDays = days;
    return l;
}
// The pair number counts from 1 while the array counts from 0, so pair must be at least 1. It
// returns the line it was given, so calls nest, the innermost filling its pair first; a second
// call for the same pair overwrites it.
tWageLine& Pair(tWageLine& l, int pair, int key, long double amount) {
    l.pairs[pair - 1] = {static_cast<std::uint16_t>(key), amount};
    return l;
}

// Opened in binary so that the bytes come as they stand in the file. A missing file gives an empty
// string, which shows up as a difference in ExpectListing, not as an error here.
std::string Expected(const std::string& name) {
    std::ifstream in(std::string(ZIDO_GROSS_TEST_FOLDER) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WageListings : public OpenedMonthTest {
protected:
    // The base fixture must be set up before Open. The amounts can be checked by hand: 152 hours
    // at 150 give 22800, and 16 hours at 95.5 give 1528. Employee 00002 has two unpaid lines under
    // key 302, 10000 and 2000; job order Z-17 is shared by 00002 and 00003.
    void SetUp() override {
        OpenedMonthTest::SetUp();
        tWageLine wage = ListedLine("00001", 1, "00100", "0131");
        wage.daysKey = 1;
        wage.days = 19;
        wage.hoursKey = 2;
        wage.hours = 152;
        wage.rate = 150;
        Pair(Pair(Pair(wage, 1, 101, 22800), 2, 131, 2280), 8, 320, 1000);  // 320 is not in the total
        tWageLine holiday = ListedLine("00001", 13, "00100", "    ");
        holiday.daysKey = 3;
        holiday.days = 2;
        holiday.hoursKey = 2;
        holiday.hours = 16;
        holiday.rate = 95.5L;
        Pair(holiday, 5, 103, 1528);
        tWageLine overtime = ListedLine("00002", 3, "00200", "0304");
        overtime.hoursKey = 2;
        overtime.hours = 10;  // counted under key 22
        overtime.rate = 80;
        overtime.jobOrder = "Z-17";
        Pair(Pair(overtime, 4, 151, 200), 8, 110, 500);  // 110 counts in the total
        tWageLine unpaid1 = ListedLine("00002", 22, "00200", "0506");
        unpaid1.daysKey = 11;
        unpaid1.days = 2;
        Pair(unpaid1, 8, 302, 10000);
        tWageLine unpaid2 = ListedLine("00002", 22, "00200", "0710");
        unpaid2.daysKey = 11;
        unpaid2.days = 1;
        Pair(unpaid2, 8, 302, 2000);
        tWageLine piece = ListedLine("00003", 8, "00100", "0102");
        piece.hoursKey = 2;
        piece.hours = 160;
        piece.rate = 1500;
        piece.jobOrder = "Z-17";
        Pair(Pair(piece, 1, 101, 18000), 4, 304, 700);  // 304 goes to 302 in the month's recapitulation
        // 00009 is not among the employees handed to Open, so the listings meet a wage line
        // without an employee.
        tWageLine unknown = ListedLine("00009", 1, "00200", "0101");
        unknown.daysKey = 1;
        unknown.days = 1;
        unknown.jobOrder = "A-1";
        Pair(unknown, 1, 101, 100);
        Open({MethodEmployee("00001", "Adamová Jana"_cp, 1, 30000), MethodEmployee("00002", "Beneš Petr"_cp, 2, 150),
              MethodEmployee("00003", "Černý Jan"_cp, 0, 0)},
             {wage, holiday, overtime, DeletedWageLine(), unpaid1, unpaid2, piece, unknown},
             {{"001", "Odpracované dny"_cp}, {"002", "Odpracované hodiny"_cp}, {"003", "Dovolená dny"_cp},
              {"011", "Neplacené volno dny"_cp}, {"022", "Hodiny přesčasu"_cp}, {"101", "Základní mzda"_cp},
              {"103", "Náhrada za dovolenou"_cp}, {"110", "Odměna"_cp}, {"131", "Prémie"_cp},
              {"151", "Příplatek přesčas"_cp}, {"302", "Zvýšení základu ZP"_cp}, {"304", "Vyměř.základ ZP"_cp},
              {"320", "Srážka"_cp}});
    }
    // A message shown while listing fails the test too, so a run must be silent as well as right.
    void ExpectListing(const std::string& report, const std::string& expected) {
        for (const std::string& m : messages_.messages()) ADD_FAILURE() << m;
        // Only the report is converted, so the expected files are kept in UTF-8.
        const std::vector<std::string> actual = ListingLines(Cp1250ToUtf8(Read(report)));
        const std::vector<std::string> wanted = ListingLines(Expected(expected));
        if (actual != wanted) {
            // On a difference the actual lines go to the temporary folder under the expected
            // file's name, ready to be compared with it.
            std::ofstream out(::testing::TempDir() + expected, std::ios::binary);
            for (const std::string& l : actual) out << l << "\n";
        }
        EXPECT_EQ(actual, wanted) << expected;
        EXPECT_TRUE(Locks().size() == 3) << "only the window's own locks stay";
    }
};

// One click writes both the text report and the CSV, so both are read after it.
TEST_F(WageListings, LinesInTheOrderOfEntry) {
    window_.H1Click();
    ExpectListing("MZ52.TXT", "MZ52.expected");
    ExpectListing("XLS/MZ52.CSV", "MZ52.csv.expected");
}

TEST_F(WageListings, SortedListingsOfEachOrderAndStyle) {
    // The lists offer the item chosen last; the keys move from there (the
    // item "-" is passed over).
    struct Case {
        // Keys for both choice lists in one run. The last row has a single Return, the other two
        // confirm twice.
        std::vector<int> keys;
        std::string report, expected;
    } const cases[] = {
        {{kVkReturn, kVkDown, kVkReturn}, "MZ532.TXT", "MZ532_numbers.expected"},
        {{kVkDown, kVkReturn, kVkUp, kVkReturn}, "MZ531.TXT", "MZ531_centres.expected"},
        {{kVkDown, kVkDown, kVkDown, kVkReturn}, "MZ531.TXT", "MZ531_job_orders.expected"},
    };
    // The rows share one window, and each starts from the choices the row before left, so they
    // can't be reordered or run alone.
    for (const Case& c : cases) {
        // The keys are queued before the click, because the lists take them while I1Click is
        // running.
        rig.script.Wait(20);
        for (int key : c.keys) rig.script.Key(key);
        window_.I1Click();
        EXPECT_TRUE(rig.script.Finished()) << c.expected;
        ExpectListing(c.report, c.expected);
    }
}

TEST_F(WageListings, HealthInsuranceOfUnpaidLeave) {
    window_.K1Click();
    ExpectListing("MZ58.TXT", "MZ58.expected");
}

// The first click is cancelled in the first list; the second accepts that list and is cancelled in
// the next one. Neither may leave a report or the file Mzhm.srt.
TEST_F(WageListings, EscInEitherChoiceListEndsTheSortedListing) {
    rig.script.Wait(20).Key(kVkEscape);
    window_.I1Click();
    rig.script.Wait(20).Key(kVkReturn).Wait(20).Key(kVkEscape);
    window_.I1Click();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "MZ531.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "MZ532.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "Mzhm.srt"));
}

class EmptyMonthListings : public WageListings {
protected:
    // Calls the base fixture directly, passing over WageListings::SetUp, which would open the
    // month with its full set of lines. The single line is a deleted one, so the month has a
    // record but no wage.
    void SetUp() override {
        OpenedMonthTest::SetUp();
        Open({MethodEmployee("00001", "Adamová Jana"_cp, 1, 30000)}, {DeletedWageLine()}, {{"101", "Základní mzda"_cp}});
    }
};

TEST_F(EmptyMonthListings, SayThatNoWagesAreEntered) {
    window_.H1Click();
    ExpectListing("MZ52.TXT", "MZ52_empty.expected");
    // Two Returns take the items the lists offer at first, which lead to MZ531.TXT.
    rig.script.Wait(20).Key(kVkReturn).Wait(20).Key(kVkReturn);
    window_.I1Click();
    ExpectListing("MZ531.TXT", "MZ531_empty.expected");
}

}  // namespace
}  // namespace zido::testing
