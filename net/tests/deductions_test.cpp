#include "net/NetDeductions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "net/tests/net_fixture.h"
#include "services/common/legalyears.h"
#include "services/cp.h"

namespace zido {
namespace {

tSeizureRules Rules(int year, int month) {
    return tSeizureRules::For(tNetYearParameters::For(testing::RepositoryYears(), year, month, 2.1));
}

// The run's files of one employee in memory: the court lines and the
// protocol lines written.
class Files : public testing::MemoryFiles {
public:
    Files() : protocol_([this](std::string_view l) { protocolLines.emplace_back(l); }, "FIRMA", "12.12.26", "11", "2025") {
        protocol = &protocol_;
    }
    std::vector<std::string> protocolLines;

private:
    DeductionProtocol protocol_;
};

// One employee's deductions in the month.
struct Deductions {
    tNetRunContext run{};
    tNetYearParameters year{};
    tNetWorkArea area{};
    Files files;
    tNetEmployee employee{};

    Deductions(int y, int m, int dependants = 0) {
        year = tNetYearParameters::For(testing::RepositoryYears(), y, m, 2.1);
        area.seqClass.fill("     ");
        area.seqCoefficient.fill(1);
        area.currentPersonalNo = "00001";
        area.currentName = "Novák Jan"_cp;
        employee.found = true;
        employee.record = BlankEmployee();
        employee.record.dependants = std::to_string(dependants);
        employee.secondNo = "     ";
    }
    // A court-ordered claim of a class in a sequence.
    void Claim(int sequence, double amount, const char* cls, double coefficient = 1) {
        area.SeqItem(sequence, 64) = amount;
        area.seqClass[sequence] = cls;
        area.seqCoefficient[sequence] = coefficient;
        area.keys[64] += amount;
        ++area.deductionLineCount;
    }
    void Run() {
        tNetComputation c{run, year, area, files};
        MakeDeductions(c, employee, tSeizureRules::For(year));
    }
    double Taken(int sequence) { return area.SeqItem(sequence, 364); }
};

// Hand computation from the seizure rules (the debtor's protected amount is
// rounded up to whole crowns; the remainder of the net above it is split
// into thirds up to the threshold and seized without limit above it):
//
// period    base      debtor keeps                dependant             threshold of the remainder
// 2010      7 723     2/3 = 5 148.67 -> 5 149     1/4 of 5 148.67       1 x 7 723 = 7 723
// 2019/05   9 643     6 428.67 -> 6 429                                 1 x 9 643
// 2019/06   9 643     6 429                                             2 x 9 643 = 19 286
// 2020/04   10 362    2/3 = 6 908                 1 727                 2 x 10 362 = 20 724
// 2020/07   10 362    3/4 = 7 771.50 -> 7 772     1/3 of it: 2 590.50   20 724
// 2022/07   12 555    3/4 = 9 416.25 -> 9 417     3 138.75              25 110
// 2023      20 457    2/3 = 13 638                3 409.50              1.5 x 20 457 = 30 685.50
// 2024      19 057    12 704.67 -> 12 705                               28 585.50
// 2025/11   19 540    13 026.67 -> 13 027         3 256.67              29 310 (a third 9 770)
// 2025/12   14 101.50 (85 % of 16 590) -> 14 102  3 525.375            1.9 x 16 590 = 31 521 (a third 10 507)
// 2026      as 2025/12
// Sums: 2010 with 2 dependants 5 148.67 + 2 574.33 = 7 723; 2020/07 with 1:
// 10 362; 2022/07 with 3: 18 832.50 -> 18 833; 2023 with 1: 17 047.50 ->
// 17 048; 2025/11 with 2: 19 540; 2026 with 1: 17 626.875 -> 17 627, with 4:
// 28 203 exactly (the quarter is not rounded to 3 525.38, which would give
// 28 203.02 -> 28 204: only the sum is rounded up).
TEST(Seizure, ProtectedAmountAndThresholdOfEveryPeriod) {
    struct Case {
        int year, month, dependants;
        double kept, threshold;
    } const cases[] = {
        {2010, 1, 0, 5149, 7723},        {2010, 1, 2, 7723, 7723},        {2019, 5, 0, 6429, 9643},
        {2019, 6, 0, 6429, 19286},       {2020, 4, 1, 8635, 20724},       {2020, 7, 0, 7772, 20724},
        {2020, 7, 1, 10362, 20724},      {2022, 7, 3, 18833, 25110},      {2023, 6, 0, 13638, 30685.5},
        {2023, 6, 1, 17048, 30685.5},    {2024, 3, 0, 12705, 28585.5},    {2025, 11, 0, 13027, 29310},
        {2025, 11, 2, 19540, 29310},     {2025, 12, 0, 14102, 31521},     {2026, 6, 1, 17627, 31521},
        {2026, 6, 4, 28203, 31521},      {2009, 6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const tSeizureRules r = Rules(c.year, c.month);
        EXPECT_DOUBLE_EQ(r.ProtectedAmount(c.dependants), c.kept) << c.year << "/" << c.month << " " << c.dependants;
        EXPECT_DOUBLE_EQ(r.Threshold(), c.threshold) << c.year << "/" << c.month;
    }
}

// The remainder split into what is seized without limit and the two thirds.
//   2025/11, net 30 000: 30 000 - 13 027 = 16 973, below 29 310: thirds 5 657
//   2025/11, net 50 000: 36 973; 7 663 above 29 310; thirds 9 770
//   2026, net 40 000, 1 dependant: 22 373; thirds 7 457
//   2026, net 60 000: 45 898; 14 377 above 31 521; thirds 10 507
TEST(Seizure, RemainderSplitAboveTheThresholdAndInThirds) {
    struct Case {
        int year, month, dependants;
        double net, above, third;
    } const cases[] = {
        {2025, 11, 0, 30000, 0, 5657},     {2025, 11, 0, 50000, 7663, 9770}, {2026, 1, 1, 40000, 0, 7457},
        {2026, 1, 0, 60000, 14377, 10507}, {2026, 1, 0, 14000, 0, 0},
    };
    for (const Case& c : cases) {
        const tSeizureRules r = Rules(c.year, c.month);
        std::array<double, kSheetKeys> keys{};
        keys[180] = c.net;
        const double remainder = SeizableNet(r, keys, c.dependants);
        const tSeizableParts p = SplitSeizable(r, std::max(0.0, remainder));
        EXPECT_DOUBLE_EQ(p.above, c.above) << c.year << " " << c.net;
        EXPECT_DOUBLE_EQ(p.first, c.third) << c.year << " " << c.net;
        EXPECT_DOUBLE_EQ(p.second, c.third) << c.year << " " << c.net;
    }
}

// The net for seizure takes the insurance and tax off and key 60 lowers
// the protected amount: 2026, 30 000 - 2 130 - 1 350 - 3 000 = 23 520;
// kept 14 102 - 500 = 13 602; remainder 9 918.
TEST(Seizure, NetForSeizureAfterInsuranceTaxAndCorrections) {
    std::array<double, kSheetKeys> keys{};
    keys[180] = 30000;
    keys[310] = 2130;
    keys[313] = 1350;
    keys[334] = 3000;
    keys[60] = 500;
    EXPECT_DOUBLE_EQ(SeizableNet(Rules(2026, 1), keys, 0), 9918);
    keys[60] = 20000;  // never below nothing kept
    EXPECT_DOUBLE_EQ(SeizableNet(Rules(2026, 1), keys, 0), 23520);
}

// Claims served in their order of priority, amounts by hand:
//   2025/11 net 50 000: above 7 663, thirds 9 770. The priority claim takes
//     what is above the threshold and the first third (17 433), the
//     non-priority one the second third (9 770).
//   2026 net 60 000, one non-priority claim: 14 377 + 10 507 = 24 884.
//   2025/11 net 30 000 (thirds 5 657): maintenance of 5 000 from the first
//     third; the non-priority claim gets the second third 5 657.
//   2026 net 40 000 with one dependant (thirds 7 457): maintenance takes
//     both thirds, 14 914.
TEST(Seizure, ClaimsServedByPriority) {
    struct Claim {
        double amount;
        const char* cls;
        double taken;
    };
    struct Case {
        int year, month, dependants;
        double net;
        std::vector<Claim> claims;
    } const cases[] = {
        {2025, 11, 0, 50000, {{100000, "NEPRE", 9770}, {100000, "PREDN", 17433}}},
        {2026, 1, 0, 60000, {{100000, "NEPRE", 24884}}},
        {2025, 11, 0, 30000, {{5000, "VYZIV", 5000}, {100000, "NEPRE", 5657}}},
        {2026, 1, 1, 40000, {{100000, "VYZIV", 14914}}},
        {2026, 1, 0, 14000, {{100000, "VYZIV", 0}}},
    };
    for (const Case& c : cases) {
        Deductions d(c.year, c.month, c.dependants);
        d.area.keys[180] = c.net;
        for (std::size_t s = 0; s < c.claims.size(); ++s) d.Claim(static_cast<int>(s), c.claims[s].amount, c.claims[s].cls);
        d.Run();
        double total = 0;
        for (std::size_t s = 0; s < c.claims.size(); ++s) {
            EXPECT_DOUBLE_EQ(d.Taken(static_cast<int>(s)), c.claims[s].taken) << c.year << " " << c.net << " " << s;
            EXPECT_DOUBLE_EQ(d.area.SeqItem(static_cast<int>(s), 64), c.claims[s].amount - c.claims[s].taken);
            total += c.claims[s].taken;
        }
        EXPECT_DOUBLE_EQ(d.area.keys[364], total);
    }
}

// Two executions of one priority share the second third (5 657 in 2025/11
// with a net of 30 000) by their coefficients: 1 414.25 and 4 242.75.
TEST(Seizure, ConcurrentExecutionsShareByCoefficient) {
    Deductions d(2025, 11);
    d.area.keys[180] = 30000;
    d.Claim(0, 10000, "NEPRE", 0.25);
    d.Claim(1, 30000, "NEPRE", 0.75);
    d.Run();
    EXPECT_DOUBLE_EQ(d.Taken(0), 1414.25);
    EXPECT_DOUBLE_EQ(d.Taken(1), 4242.75);
    ASSERT_EQ(d.files.court.size(), 4u);
    EXPECT_EQ(d.files.court[0].key, 64);
    EXPECT_DOUBLE_EQ(d.files.court[0].amount, 8585.75);
    EXPECT_EQ(d.files.court[1].key, 364);
    EXPECT_DOUBLE_EQ(d.files.court[1].amount, 1414.25);
    EXPECT_EQ(d.files.court[1].classText, "NEPRE");
}

// From 2025 an employee with more than three non-priority claims has the
// first served as a priority one (written with its own class); with three
// nothing changes. Thirds 5 657 (2025/11, net 30 000): the first claim
// takes 5 657 + 4 343, the second the rest 1 314.
TEST(Seizure, FirstOfMoreThanThreeNonPriorityClaimsServedAsPriority) {
    for (int claims : {3, 4}) {
        Deductions d(2025, 11);
        d.area.keys[180] = 30000;
        for (int s = 0; s < claims; ++s) d.Claim(s, 10000, "NEPRE");
        d.Run();
        EXPECT_DOUBLE_EQ(d.Taken(0), claims == 4 ? 10000 : 5657) << claims;
        EXPECT_DOUBLE_EQ(d.Taken(1), claims == 4 ? 1314 : 0) << claims;
        EXPECT_EQ(d.files.court[1].classText, "NEPRE");
    }
    Deductions before(2024, 11);  // the year before: never
    before.area.keys[180] = 30000;
    for (int s = 0; s < 4; ++s) before.Claim(s, 10000, "NEPRE");
    before.Run();
    EXPECT_DOUBLE_EQ(before.Taken(1), 0);
}

// Key 355 lowers only what the last pass offers; a negative remainder
// serves nothing and carries every claim over unchanged.
TEST(Seizure, LastPassLoweredAndNegativeRemainderCarried) {
    Deductions d(2025, 11);
    d.area.keys[180] = 30000;
    d.area.keys[355] = 50;
    d.Claim(0, 100000, "PREDN");
    d.Run();
    EXPECT_DOUBLE_EQ(d.Taken(0), 5657 + 5657 - 50);

    Deductions poor(2025, 11, 1);
    poor.area.keys[180] = 15000;
    poor.Claim(3, 20000, "VYZIV");
    poor.area.SeqItem(3, 364) = 100;
    poor.Run();
    EXPECT_DOUBLE_EQ(poor.area.keys[364], 0);
    ASSERT_EQ(poor.files.court.size(), 2u);
    EXPECT_EQ(poor.files.court[0].sequence, 3);
    EXPECT_DOUBLE_EQ(poor.files.court[0].amount, 19900);
    EXPECT_DOUBLE_EQ(poor.files.court[1].amount, 100);
}

// A key-57 sheet computes only the seizable amount (2025/11: threshold
// 29 310, remainder 36 973: 19 540 + 7 663; 2026: remainder 45 898:
// 2 x 10 507 + 14 377).
TEST(Seizure, SeizableAmountOnly) {
    struct Case {
        int year, month;
        double net, seizable;
    } const cases[] = {{2025, 11, 50000, 27203}, {2026, 2, 60000, 35391}, {2025, 11, 30000, 11314}, {2025, 11, 10000, 0}};
    for (const Case& c : cases) {
        Deductions d(c.year, c.month);
        d.area.seizableMarker = true;
        d.area.keys[180] = c.net;
        d.Run();
        EXPECT_DOUBLE_EQ(d.area.keys[357], c.seizable) << c.year << " " << c.net;
        EXPECT_TRUE(d.files.court.empty());
    }
}

// Every deduction against what is left: 600 of a net of 600 for a
// deduction of 1 000, the next positive one not made, a refund adding to
// what is available.
TEST(Deductions, CheckAgainstTheNet) {
    struct Case {
        std::map<int, double> keys;
        std::map<int, double> after;
        std::vector<std::string> statuses;
    } const cases[] = {
        {{{340, 1000}, {350, 200}}, {{340, 600}, {350, 0}}, {"CASTECNE", "NEPROVEDENO"}},
        {{{340, 1000}, {345, -300}, {350, 200}}, {{340, 900}, {345, -300}, {350, 200}}, {"CASTECNE", "OK", "OK"}},
        {{{340, 500}, {350, 100}}, {{340, 500}, {350, 100}}, {"OK", "OK"}},
    };
    for (const Case& c : cases) {
        Deductions d(2026, 1);
        d.area.keys[180] = 600;
        for (auto [key, amount] : c.keys) d.area.keys[key] = amount;
        d.Run();
        for (auto [key, amount] : c.after) EXPECT_DOUBLE_EQ(d.area.keys[key], amount) << key;
        ASSERT_EQ(d.files.protocolLines.size(), 9 + c.statuses.size());
        for (std::size_t i = 0; i < c.statuses.size(); ++i)
            EXPECT_EQ(d.files.protocolLines[9 + i].substr(89), c.statuses[i]);
    }
}

// Additions and deductions outside tax when the net would go below 0: with
// nothing left (1 000 + 200 - 1 500 < 0) the deduction of key 204 waits;
// the addition of key 203 stays in key 280. With 700 left of a net of 2 000
// the deduction of 900 is cut to 700.
TEST(Deductions, OutsideTaxWithinWhatIsLeft) {
    struct Case {
        double income, tax, addition, deduction, cut, sum;
        const char* status;
    } const cases[] = {{1000, 1500, 200, -300, 0, 200, "NEPROVEDENO"}, {2000, 1500, 200, -900, -700, -500, "CASTECNE"}};
    for (const Case& c : cases) {
        Deductions d(2026, 1);
        d.area.keys[180] = c.income;
        d.area.keys[334] = c.tax;
        d.area.keys[203] = c.addition;
        d.area.keys[204] = c.deduction;
        d.area.keys[280] = c.addition + c.deduction;
        d.Run();
        EXPECT_DOUBLE_EQ(d.area.keys[204], c.cut) << c.income;
        EXPECT_DOUBLE_EQ(d.area.keys[280], c.sum) << c.income;
        EXPECT_EQ(d.files.protocolLines[9].substr(36, 4), " 204");
        EXPECT_EQ(d.files.protocolLines[9].substr(89), c.status);
    }
}

// An unpaid part of the tax advance moves to the second personal number.
TEST(Deductions, UnpaidTaxAdvanceMovesToTheSecondNumber) {
    for (double net : {800.0, 0.0}) {
        Deductions d(2026, 1);
        d.employee.secondNo = "00002";
        tSecondNumberEntry second;
        second.personalNo = "00002";
        d.area.secondNumbers.push_back(second);
        d.area.keys[180] = net;
        d.area.keys[334] = 1200;
        d.Run();
        EXPECT_DOUBLE_EQ(d.area.keys[334], net);
        EXPECT_DOUBLE_EQ(d.area.secondNumbers[0].movedTaxAdvance, 1200 - net);
        EXPECT_EQ(d.files.protocolLines.back().substr(89),
                  (net > 0 ? "PŘESUN NA OSČ 00002"_cp : "PŘSESUN NA OSČ 00002"_cp));
    }
}

// The protocol of one employee, line for line: a percentage deduction of
// 10 % of 30 000, a deduction cut to what is left after it and one not
// made. What the percentage deduction took is not offered again, so the
// net pay does not go below 0.
TEST(Deductions, ProtocolOfAnEmployee) {
    Deductions d(2025, 11);
    d.area.keys[180] = 30000;
    d.area.keys[63] = 1;
    d.area.SeqItem(2, 63) = 10;
    d.area.keys[340] = 40000;
    d.area.keys[350] = 100;
    d.Run();
    const std::string expected = R"(


FIRMA                                           D:12.12.26 L:   1
                                                                                    
                          PROTOKOL O PROVEDENÍ SRÁŽEK DLE OS. ČÍSEL za měsíc : 11/2025

Osč   Jméno                          Klíč        Srážka       Provedeno        Zbytek    Poznámka
====================================================================================================================================
00001 Novák Jan                      363/02     3000.00       3 000.00            0.00 10.0% z HM
00001 Novák Jan                      340      40 000.00       27 000.00       13 000.00  CASTECNE
00001 Novák Jan                      350         100.00            0.00          100.00  NEPROVEDENO
)"_cp;
    std::string written;
    for (const std::string& line : d.files.protocolLines) written += line + "\n";
    EXPECT_EQ(written, expected);
    EXPECT_DOUBLE_EQ(d.area.keys[363], 3000);
    EXPECT_DOUBLE_EQ(d.area.keys[180] - d.area.keys[363] - d.area.keys[340] - d.area.keys[350], 0);
}

// A name longer than its column and a long note are cut: the name at 30
// characters, the line at 132.
TEST(Deductions, ProtocolLineCutsTheNameAndTheLine) {
    const std::string line =
        DeductionProtocol::DeductionText("00001", std::string(35, 'N'), 340, 1234.5, 1000, std::string(60, 'S'));
    EXPECT_EQ(line, "00001 " + std::string(30, 'N') + " 340" + "       1 234.50 " + "       1 000.00 " +
                        "         234.50 " + " " + std::string(43, 'S'));
    EXPECT_EQ(DeductionProtocol::DeductionText("00002", "Nov\xe1k", 7, 100, 150, "OK"),
              "00002 Nov\xe1k" + std::string(25, ' ') + "   7" + "         100.00 " + "         150.00 " +
                  "          50.00-" + " OK");
}

// A page holds 58 lines under its header; a run without deductions says so.
TEST(Deductions, ProtocolPages) {
    std::vector<std::string> lines;
    DeductionProtocol p([&](std::string_view l) { lines.emplace_back(l); }, "F", "01.01.26", "01", "2026");
    for (int i = 0; i < 59; ++i) p.Line("x");
    EXPECT_EQ(p.Pages(), 2);
    EXPECT_EQ(lines.size(), 2 * 9 + 59u);
    EXPECT_EQ(lines[9 + 58 + 3], "F"_cp + std::string(43, ' ') + "D:01.01.26 L:   2");
    p.Finish();
    EXPECT_EQ(lines.size(), 2 * 9 + 59u);

    lines.clear();
    DeductionProtocol empty([&](std::string_view l) { lines.emplace_back(l); }, "F", "01.01.26", "01", "2026");
    empty.Finish();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[9], "Nejsou žádné srážky"_cp);
}

}  // namespace
}  // namespace zido
