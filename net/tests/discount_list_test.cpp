// The selection of the employees for the social-insurance discount and
// its listing.
#include "net/PracSoc.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net_fixture.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "services/common/keyfiles.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

// A person of the selection; the suffix of the birth number tells people
// born on one day apart.
tEmployee Person(const char* pn, const char* born, double hours, const char* kind = "1", const char* suffix = "1234") {
    tEmployee e = NetEmployee(pn);
    e.birthDate = born;
    e.birthNoSuffix = suffix;
    e.dailyHours = hours;
    e.activityKind = kind;
    return e;
}

// The period's own month with its real length, January and December
// included.
TEST(DiscountList, ReferenceDatesOfThePeriod) {
    const struct {
        int year, month;
        const char *start, *end, *file;
    } cases[] = {{2026, 6, "20260601", "20260630", "Slevy2606.dta"}, {2024, 2, "20240201", "20240229", "Slevy2402.dta"},
                 {2026, 2, "20260201", "20260228", "Slevy2602.dta"}, {2026, 1, "20260101", "20260131", "Slevy2601.dta"},
                 {2026, 12, "20261201", "20261231", "Slevy2612.dta"}};
    for (const auto& c : cases) {
        const tDiscountDates d = DiscountReferenceDates(c.year, c.month);
        EXPECT_EQ(d.start, c.start);
        EXPECT_EQ(d.end, c.end);
        EXPECT_EQ(DiscountListName(c.year, c.month), c.file);
    }
}

// Ages on the reference dates: under 21 at the end of the month (G), 55 or
// older at its start (A); February of a leap year ends on the 29th.
TEST(DiscountList, ReasonsByAge) {
    const struct {
        int year, month;
        const char* born;
        const char* reason;  // empty: not listed
    } cases[] = {
        {2026, 6, "01072005", "G"}, {2026, 6, "30062005", ""},  {2026, 6, "01061971", "A"},
        {2026, 6, "02061971", ""},  {2024, 2, "29022003", ""},  {2024, 2, "01032003", "G"},
        {2026, 1, "31012005", ""},  {2026, 12, "01121971", "A"}, {2026, 12, "31121971", ""},
    };
    for (const auto& c : cases) {
        const auto list = SelectDiscountEmployees({Person("00001", c.born, 4)}, c.year, c.month);
        ASSERT_EQ(list.size(), std::string(c.reason).empty() ? 0u : 1u) << c.born;
        if (!list.empty()) {
            EXPECT_EQ(list[0].reason.str(), c.reason) << c.born;
        }
    }
}

// One person under two personal numbers: their hours are summed and the
// second number stands in the row of the first; above 6 hours no row. An
// activity kind "A1" is never listed; the other reasons in their order.
TEST(DiscountList, PersonOverItsNumbersAndTheOtherReasons) {
    const auto one = SelectDiscountEmployees({Person("00001", "01011960", 3), Person("00002", "01011960", 2.5)}, 2026, 6);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(static_cast<double>(one[0].hours.value()), 5.5);
    EXPECT_EQ(one[0].text.str(), FitText("00002", 50));
    EXPECT_TRUE(SelectDiscountEmployees({Person("00001", "01011960", 4), Person("00002", "01011960", 3)}, 2026, 6).empty());
    EXPECT_TRUE(SelectDiscountEmployees({Person("00001", "01011960", 4, "A1")}, 2026, 6).empty());

    tEmployee parent = Person("00003", "01011990", 4, "1", "0003");
    parent.child2BirthNo = "175612/1234";  // born 12.06.2017, not yet 10 at the end of June 2026
    tEmployee carer = Person("00004", "01011990", 4, "1", "0004");
    carer.workPlaceText = "SLEVA:péče o matku;"_cp;
    tEmployee student = Person("00005", "01011990", 4, "1", "0005");
    student.occupation = "studující"_cp;
    tEmployee retraining = Person("00006", "01011990", 4, "1", "0006");
    retraining.workPlaceText = "X:1;SLEVA: rekvalifikace;";
    tEmployee disabled = Person("00007", "01011990", 4, "1", "0007");
    disabled.reducedCapacity = "PI";
    tEmployee grown = Person("00008", "01011990", 4, "1", "0008");
    grown.child1BirthNo = "160630/1234";  // 10 on 30.06.2026
    tEmployee tooShort = Person("00009", "01011990", 1.5, "1", "0009");
    tooShort.reducedCapacity = "ZTP";
    std::string reasons;
    for (const auto& row : SelectDiscountEmployees({parent, carer, student, retraining, disabled, grown, tooShort}, 2026, 6))
        reasons += row.reason.str();
    EXPECT_EQ(reasons, "BCDEF");
}

// The birth number of the list: a woman's month from 51, the assigned
// number for the suffix "X".
TEST(DiscountList, BirthNumber) {
    tEmployee woman = Person("00001", "15111985", 4);
    woman.sex = 1;
    EXPECT_EQ(DiscountBirthNumber(woman), "8561151234");
    tEmployee man = Person("00002", "05031985", 4);
    EXPECT_EQ(DiscountBirthNumber(man), "8503051234");
    man.birthNoSuffix = " x";
    man.assignedBirthNo = "1234567890123";
    EXPECT_EQ(DiscountBirthNumber(man), "1234567890");
}

// The listing line for line; the drop-outs alone; an empty list.
TEST(DiscountList, Listing) {
    auto rows = SelectDiscountEmployees({Person("00001", "01072005", 4)}, 2026, 6);
    std::vector<std::string> lines;
    auto sink = [&](std::string_view l) { lines.emplace_back(l); };
    DiscountListing(rows, "0626", 0, 64, "FIRMA", "12.12.26", sink);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[3], "FIRMA" + std::string(47, ' ') + "L:  1 D:12.12.26");
    EXPECT_EQ(lines[4], "           Zaměstnanci vybraní pro slevu sociálního pojištění na období MMRR 0626"_cp);
    EXPECT_EQ(lines[8], "00001 Novák Jan                      0507011234         0.00    4.00         G     "_cp +
                            std::string(50, ' '));
    lines.clear();
    DiscountListing(rows, "0626", 1, 64, "FIRMA", "12.12.26", sink);
    EXPECT_EQ(lines.back(), "Nic se nevybralo");
    rows[0].text = FitText(std::string(30, ' ') + "XXX hodiny: 7"_cp, 50);
    lines.clear();
    DiscountListing(rows, "0626", 1, 64, "FIRMA", "12.12.26", sink);
    EXPECT_EQ(lines.back(), FitText("00001 "_cp + FitText("Novák Jan"_cp, 30) + " " + rows[0].text.str(), 87));
}

// A new selection replaces the month's list in the data folder and prints it.
class DiscountSelection : public DataFolderTest {
protected:
    forms::Rig rig_;
};

TEST_F(DiscountSelection, ReplacesTheListOfTheMonth) {
    const std::vector<tEmployee> employees = {Person("00001", "01072005", 4), Person("00002", "01011990", 8)};
    Write("data/pr2000.dta", std::string(reinterpret_cast<const char*>(employees.data()), sizeof(tEmployee) * 2));
    Write("data/Slevy2606.dta", std::string(3 * sizeof(tDiscountListEntry), 'x'));
    ASSERT_TRUE(MakeDiscountSelection(2026, 6).ok());
    const std::string list = Read("data/Slevy2606.dta");
    ASSERT_EQ(list.size(), sizeof(tDiscountListEntry));
    tDiscountListEntry row;
    std::memcpy(&row, list.data(), sizeof row);
    EXPECT_EQ(row.personalNo.str(), "00001");
    EXPECT_NE(Read("PracSoc.TXT").find("0507011234"), std::string::npos);
}

// The main window's command: a period with a month 13 is asked again; the
// accepted period is kept and the new selection made.
TEST_F(DiscountSelection, CommandAsksThePeriodAndTheAction) {
    const std::vector<tEmployee> employees = {Person("00001", "01072005", 4)};
    Write("data/pr2000.dta", std::string(reinterpret_cast<const char*>(employees.data()), sizeof(tEmployee)));
    rig_.script.Type("1326")
        .Key(forms::kVkReturn)
        .Type("0626")
        .Key(forms::kVkReturn)
        .Key(forms::kVkReturn);
    DiscountEmployeesCommand();
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_EQ(ParGet("par\\mzdy.par", "MMRR"), "0626");
    EXPECT_EQ(Read("data/Slevy2606.dta").size(), sizeof(tDiscountListEntry));
    EXPECT_NE(Read("PracSoc.TXT").find("na období MMRR 0626"_cp), std::string::npos);
}

// The second action opens the month's list in its window; F10 lists it.
TEST_F(DiscountSelection, CommandOpensTheListWindow) {
    const auto rows = SelectDiscountEmployees({Person("00001", "01072005", 4)}, 2026, 6);
    Write("data/Slevy2606.dta", std::string(reinterpret_cast<const char*>(rows.data()), sizeof(tDiscountListEntry)));
    rig_.script.Type("0626")
        .Key(forms::kVkReturn)
        .Key(forms::kVkDown)
        .Key(forms::kVkReturn)
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("00001")); })
        .Key(forms::FunctionKey(10))
        .Key(forms::kVkEscape);
    DiscountEmployeesCommand();
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_NE(Read("PracSoc.TXT").find("0507011234"), std::string::npos);
    EXPECT_EQ(Read("data/Slevy2606.dta").size(), sizeof(tDiscountListEntry));
}

// Sorting the list: by personal number, a deleted (empty) row gone and the
// file shorter by its 122 bytes.
TEST_F(DiscountSelection, SortDropsTheDeletedRows) {
    auto rows = SelectDiscountEmployees({Person("00003", "01072005", 4), Person("00001", "02072005", 4, "1", "0001")},
                                        2026, 6);
    rows.insert(rows.begin() + 1, tDiscountListEntry{});
    rows[1].name = std::string(30, ' ');
    Write("data/Slevy2606.dta", std::string(reinterpret_cast<const char*>(rows.data()), 3 * sizeof(tDiscountListEntry)));
    TfPracSoc list;
    list.OpenList("Slevy2606.dta", "0626");
    list.SortList();
    list.Finish();
    const std::string file = Read("data/Slevy2606.dta");
    ASSERT_EQ(file.size(), 2 * sizeof(tDiscountListEntry));
    tDiscountListEntry first;
    std::memcpy(&first, file.data(), sizeof first);
    EXPECT_EQ(first.personalNo.str(), "00001");
}

}  // namespace
}  // namespace zido::testing
