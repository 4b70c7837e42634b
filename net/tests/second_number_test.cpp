// An employee with two personal numbers: the second number's month joined
// into the first's computation, and the second number's own sheet from the
// entry kept for it.
#include <gtest/gtest.h>

#include "net/NetDeductions.h"
#include "net_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

// Both numbers' months: the first pass computes 00001 (naming 00002 as its
// second number); the second pass computes 00002 from its entry, as the run
// does after its last employee.
struct TwoNumbers {
    int year = 2026;
    int month = 3;
    tNetRunContext run = TestRunContext();
    MemoryFiles files;
    tNetWorkArea area;
    std::map<int, double> first, second;  // the sheets

    TwoNumbers() {
        tEmployee main = NetEmployee("00001");
        main.linkText = "OSC2:00002;";
        tEmployee other = NetEmployee("00002", "Novák Jan (dohoda)"_cp);
        other.taxMethod = 2;
        files.employees = {main, other};
    }
    void Lines(const std::string& pn, std::map<int, double> lines) {
        for (auto [key, amount] : lines) {
            tSheetLine l{};
            l.personalNo = pn;
            l.key = static_cast<std::uint16_t>(key);
            l.amount = amount;
            files.work.push_back(l);
        }
    }
    void Run() {
        tNetYearParameters y = tNetYearParameters::For(RepositoryYears(), year, month, 2.1);
        area.ResetEmployee();
        area.previousSheetPresent = !files.yearToDate.empty();
        tNetComputation c{run, y, area, files};
        area.currentPersonalNo = "00001";
        files.ForEachWorkLine("00001", [&](const tSheetLine& l) { area.keys[l.key] += l.amount.value(); });
        ComputeNetWage(c);
        first = Sheet();
        ASSERT_EQ(area.secondNumbers.size(), 1u);
        area.secondPass = true;
        area.ResetEmployee();
        files.ForEachWorkLine("00002", [&](const tSheetLine& l) { area.keys[l.key] += l.amount.value(); });
        area.secondPassEntry = 0;
        PrepareSecondPassEntry(c, area.secondNumbers[0]);
        area.currentPersonalNo = "00002";
        ComputeNetWage(c);
        second = Sheet();
    }
    std::map<int, double> Sheet() {
        std::map<int, double> keys;
        for (const tSheetLine& l : files.sheet) keys[l.key] = static_cast<double>(l.amount.value());
        files.sheet.clear();
        return keys;
    }
};

void ExpectKeys(const std::map<int, double>& sheet, const std::map<int, double>& expected, const char* which) {
    for (auto [key, amount] : expected) EXPECT_DOUBLE_EQ(Key(sheet, key), amount) << which << " key " << key;
}

// 2026, 50 000 on the first number, 10 000 on the second. The first
// number's sheet carries the second's income and bases (a line of key 199
// of its own is replaced); the second's sheet has them back with its own
// insurance: social 7.1 % of 10 000 = 710, employer 24.8 % = 2 480,
// health 13.5 % = 1 350, a third 450 from the employee, 900 employer.
TEST(SecondNumber, JoinedIntoTheFirstAndComputedFromTheEntry) {
    TwoNumbers t;
    t.Lines("00001", {{101, 50000}, {281, 2570}, {199, 777}});
    t.Lines("00002", {{101, 10000}});
    t.Run();
    ExpectKeys(t.first, {{199, 10000}, {201, 10000}, {202, 10000}, {88, 0}, {310, 3550}}, "first");
    ExpectKeys(t.second, {{315, 10000}, {301, 10000}, {302, 10000}, {89, 0}, {90, 0}, {91, 0}, {310, 710},
                          {311, 2480}, {313, 450}, {314, 900}},
               "second");
    for (const std::string& m : t.files.messages) ADD_FAILURE() << m;
}

// The first number's base already at the yearly maximum: the second
// number's social base is 0 and all of it stands above the maximum.
TEST(SecondNumber, FirstNumberAtTheYearlyMaximum) {
    TwoNumbers t;
    t.Lines("00001", {{101, 50000}});
    t.Lines("00002", {{101, 10000}});
    std::array<double, kSheetKeys> ytd{};
    ytd[301] = 2350416;
    t.files.yearToDate["00001"] = ytd;
    t.Run();
    ExpectKeys(t.first, {{201, 0}}, "first");
    ExpectKeys(t.second, {{301, 0}, {90, 10000}, {310, 0}, {302, 10000}}, "second");
}

// A second number without taxation method 2 is named; one missing from the
// employee file still gets its entry.
TEST(SecondNumber, WrongOrMissingSecondRecord) {
    TwoNumbers wrong;
    wrong.files.employees[1].taxMethod = 0;
    wrong.Lines("00001", {{101, 50000}});
    wrong.Lines("00002", {{101, 10000}});
    wrong.Run();
    ASSERT_EQ(wrong.files.messages.size(), 1u);
    EXPECT_EQ(wrong.files.messages[0],
              "POZOR! Osobní číslo 00001-Novák Jan má druhé osč 00002 ,ale u něj není způsob zdanění 2. "_cp +
                  "Opravte si to a znovu zpracujte čisté mzdy."_cp);

    TwoNumbers missing;
    missing.files.employees.pop_back();
    missing.Lines("00001", {{101, 50000}});
    missing.Lines("00002", {{101, 10000}});
    missing.Run();
    EXPECT_DOUBLE_EQ(Key(missing.second, 301), 10000);
}

// The tax advance the first number could not pay: 1 200 of which 800 are
// deducted; the rest, 400, is the second number's keys 328 and 334, and the
// first number's protocol line says where it went.
TEST(SecondNumber, UnpaidTaxAdvanceOnTheSecondSheet) {
    tNetRunContext run = TestRunContext();
    MemoryFiles files;
    std::vector<std::string> lines;
    DeductionProtocol protocol([&](std::string_view l) { lines.emplace_back(l); }, "F", "01.04.26", "03", "2026");
    files.protocol = &protocol;
    tNetYearParameters y = tNetYearParameters::For(RepositoryYears(), 2026, 3, 2.1);
    tNetWorkArea area;
    area.ResetEmployee();
    tNetComputation c{run, y, area, files};
    tNetEmployee main;
    main.found = true;
    main.record = NetEmployee("00001");
    main.secondNo = "00002";
    tSecondNumberEntry entry;
    entry.personalNo = "00002";
    area.secondNumbers.push_back(entry);
    area.currentPersonalNo = "00001";
    area.currentName = "Novák Jan"_cp;
    area.keys[180] = 800;
    area.keys[334] = 1200;
    CourtDeductions(c, main);
    EXPECT_DOUBLE_EQ(area.keys[334], 800);
    EXPECT_EQ(lines.back().substr(89), "PŘESUN NA OSČ 00002"_cp);

    area.ResetEmployee();
    area.secondPass = true;
    area.keys[101] = 10000;
    PrepareSecondPassEntry(c, area.secondNumbers[0]);
    EXPECT_DOUBLE_EQ(area.keys[328], 400);
    EXPECT_DOUBLE_EQ(area.keys[334], 400);
    EXPECT_DOUBLE_EQ(area.keys[180], 10000);
}

// The second number's insurance by the rules of its year: a working
// pensioner of 2026 pays 7.1 % - 6.5 % (710 - 650 = 60); a second-pillar
// saver of 2014 pays 3.5 % (350) and saves 5 % (500); a company paying the
// higher sickness insurance (above 3 %) pays 26 % in 2012 as for the first
// number.
TEST(SecondNumber, InsuranceOfTheSecondPass) {
    struct Case {
        int year;
        bool pensioner;
        const char* pillar;
        double employee, employer, saved;
        double sickness = 2.1;
    } const cases[] = {{2026, false, "", 710, 2480, 0},
                       {2026, true, "", 60, 2480, 0},
                       {2014, false, "X", 350, 2500, 500},
                       {2012, false, "", 650, 2600, 0, 3.3}};
    for (const Case& t : cases) {
        tNetRunContext run = TestRunContext();
        MemoryFiles files;
        files.accounts["00002|342"] = 0;
        tNetYearParameters y = tNetYearParameters::For(RepositoryYears(), t.year, 3, t.sickness);
        tNetWorkArea area;
        area.ResetEmployee();
        tNetComputation c{run, y, area, files};
        tSecondNumberEntry entry;
        entry.personalNo = "00002";
        entry.socialBase = entry.healthBase = entry.taxIncome = 10000;
        entry.pensioner = t.pensioner;
        entry.secondPillarMarker = FitText(t.pillar, 15);
        PrepareSecondPassEntry(c, entry);
        EXPECT_DOUBLE_EQ(area.keys[310], t.employee) << t.year;
        EXPECT_DOUBLE_EQ(area.keys[311], t.employer) << t.year;
        EXPECT_DOUBLE_EQ(area.keys[342], t.saved) << t.year;
        EXPECT_DOUBLE_EQ(files.accounts["00002|342"], t.saved) << t.year;
        EXPECT_DOUBLE_EQ(area.keys[313], 450);
        EXPECT_DOUBLE_EQ(area.keys[314], 900);
    }
}

}  // namespace
}  // namespace zido::testing
