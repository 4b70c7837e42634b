// The payslips in their four layouts, with the total payslips, the wage-cost
// estimate and the name index, against expected reports; the protocols and
// the index file; the printed PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "net/tests/pay_fixture.h"
#include "services/common/fileops.h"
#include "services/records/WorkingTimeAccount.h"
#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "ui/pozri/Pozri_.h"
#include "ui/tests/dialog_support.h"

namespace zido::testing {
namespace {

class Payslips : public PayTest {
protected:
    void ExpectReport(const std::string& expected) {
        std::vector<std::string> actual = Report("MZ71.TXT");
        while (!actual.empty() && actual.back().empty()) actual.pop_back();
        const std::vector<std::string> want = ExpectedLines(expected);
        EXPECT_EQ(actual, want) << expected;
    }
};

TEST_F(Payslips, EachLayoutLineForLine) {
    struct Case {
        PayslipChoice choice;
        std::string expected;
    };
    const Case cases[] = {
        {{PayslipLayout::kSingle, 1}, "MZ71_single.expected"},
        {{PayslipLayout::kSingle, 2}, "MZ71_single_two.expected"},
        {{PayslipLayout::kDouble, 1}, "MZ71_double.expected"},
        {{PayslipLayout::kFourPerSheet, 2}, "MZ71_four.expected"},
        {{PayslipLayout::kTwoSideBySide, 1}, "MZ71_two.expected"},
    };
    WriteMonth();
    for (const Case& c : cases) {
        ASSERT_TRUE(PrintPayslipsAs(run, c.choice).ok()) << c.expected;
        ExpectReport(c.expected);
    }
}

// The list of health bases below the minimum base of the month: the
// minimum wage for the days of the employment the law counts (592/1992 Sb.
// § 3(9)), none for the holder of a ZTP card (§ 3(8)); the base with its
// top-ups counts. September 2026 has 30 days.
TEST_F(Payslips, HealthBasesBelowTheEmployeesMinimumBase) {
    struct Person {
        const char* no;
        std::string name;
        std::function<void(tEmployee&)> card;
        std::vector<std::pair<std::uint16_t, long double>> keys;
    };
    const Person people[] = {
        // 22 400 x 16 / 30 = 11 946.67.
        {"00011", "Hájková Eva"_cp, [](tEmployee& e) { e.hireDate = "15092026"; }, {{302, 11524}}},
        // 22 400 x 15 / 30 = 11 200.
        {"00012", "Adámek Jiří"_cp, [](tEmployee& e) { e.leaveDate = "15092026"; }, {{302, 11300}}},
        // Ten days of sickness: 22 400 x 20 / 30 = 14 933.33.
        {"00013", "Beran Ota", {}, {{7, 10}, {302, 15000}}},
        {"00014", "Cibulka Jan", {}, {{302, 20000}}},
        {"00015", "Dušková Ida"_cp, [](tEmployee& e) { e.reducedCapacity = "ZTP "; }, {{302, 7000}}},
        {"00016", "Fiala Petr", [](tEmployee& e) { e.hireDate = "15092026"; }, {{302, 11524}, {305, 423}}},
        {"00017", "Gregor Jan", {}, {{101, 3000}}},
    };
    std::vector<tEmployee> employees;
    std::vector<tSheetLine> lines;
    for (const Person& p : people) {
        tEmployee e = EmployeeRecord(p.no, p.name);
        e.hireDate = "01012020";
        if (p.card) p.card(e);
        employees.push_back(e);
        for (const auto& [key, amount] : p.keys) lines.push_back(Sheet(p.no, key, amount));
    }
    WriteEmployees(employees);
    WriteSheets(lines);
    run.currentMonth = "09";
    ASSERT_TRUE(PrintPayslipsAs(run, {PayslipLayout::kSingle, 2}).ok());
    const std::vector<std::string> low = {
        "Zpracováno dne : 02.03.26"_cp,
        "00011 Hájková Eva                    302   11524.00  min.vyměř.zákl. 11947"_cp,
        "00014 Cibulka Jan                    302   20000.00  min.vyměř.zákl. 22400"_cp,
        "Konec protokolu o vyměř. zákl. zdravotního pojištění menších než 22400"_cp,
    };
    EXPECT_EQ(Report("mz71_302.txt"), low);
}

TEST_F(Payslips, ProtocolsAndTheIndexFile) {
    WriteMonth();
    ASSERT_TRUE(PrintPayslipsAs(run, {PayslipLayout::kSingle, 2}).ok());
    // The negative line; the health base of 7 000 of the holder of a ZTP
    // card is not below a minimum, for he has none; the employee hired after
    // the month has none of either.
    const std::vector<std::string> negative = {
        "Zpracováno dne : 02.03.26"_cp,
        "00002 Dvořáková Jana                 120     500.00-"_cp,
        "Konec protokolu o záporných ML"_cp,
    };
    EXPECT_EQ(Report("mz71_zap.txt"), negative);
    const std::vector<std::string> low = {
        "Zpracováno dne : 02.03.26"_cp,
        "Konec protokolu o vyměř. zákl. zdravotního pojištění menších než 22400"_cp,
    };
    EXPECT_EQ(Report("mz71_302.txt"), low);

    // The index file sorted by name and page: 36-byte records.
    const std::string kli = Read("data/mz71.kli");
    ASSERT_EQ(kli.size(), 3u * 36);
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < kli.size(); i += 36) {
        PStr<5> no;
        std::int32_t page = 0;
        std::memcpy(&no, kli.data() + i + 26, sizeof no);
        std::memcpy(&page, kli.data() + i + 32, sizeof page);
        entries.push_back(no.str() + ":" + std::to_string(page));
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"00002:1", "00001:1", "00003:3"}));
}

TEST_F(Payslips, WithoutSheetLinesNothingIsWrittenOrReplaced) {
    Write("mz71_zap.txt", "earlier\r\n");
    ASSERT_TRUE(PrintPayslipsAs(run, {}).ok());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "ml.dta"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "MZ71.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mz71.kli"));
    EXPECT_EQ(Read("mz71_zap.txt"), "earlier\r\n");
}

TEST_F(Payslips, ALongPayslipContinuesWithAFullHeaderAndItsOwnIndexEntry) {
    tEmployee e = Person("00001", "Horák Petr"_cp, 0, "12041978", "1237", "Lipová 15"_cp, "Pardubice", "53002",
                         "00100", "01032012");
    WriteEmployees({e});
    std::vector<tSheetLine> lines;
    for (std::uint16_t key = 101; key <= 160; ++key) lines.push_back(Sheet("00001", key, key));
    WriteSheets(lines);
    ASSERT_TRUE(PrintPayslipsAs(run, {}).ok());
    const std::vector<std::string> report = Report("MZ71.TXT");
    const auto headers = std::count(report.begin(), report.end(), "  OSČ.: 00001 Horák Petr"_cp);
    EXPECT_EQ(headers, 2);
    // 14 header lines and 49 key lines fill the first page (62 is exceeded
    // at the 50th), the rest follow the second header.
    const auto second = std::find(report.begin() + 1, report.end(), "\f");
    EXPECT_EQ(*(second - 1), "149 " + std::string(31, ' ') + "149.00");
    EXPECT_EQ(std::count(report.begin(), report.end(), "00001 Horák Petr                   2"_cp), 1);
}

TEST_F(Payslips, TheIndexTurnsItsPageAfterFiftyFiveNames) {
    std::vector<tEmployee> people;
    std::vector<tSheetLine> lines;
    for (int i = 1; i <= 56; ++i) {
        const std::string no = PadText(std::to_string(i), 'P', '0', 5);
        people.push_back(Person(no, i == 56 ? "Adam"_cp : "Beran", 0, "01011990", "0000", "Ulice", "Obec", "10000",
                                "00100", "01012020"));
        lines.push_back(Sheet(no, 101, 1000));
    }
    WriteEmployees(people);
    WriteSheets(lines);
    ASSERT_TRUE(PrintPayslipsAs(run, {}).ok());
    const std::vector<std::string> report = Report("MZ71.TXT");
    auto title = std::find(report.begin(), report.end(), "               R E J S T Ř Í K"_cp);
    ASSERT_NE(title, report.end());
    // Adam first; the namesakes by their pages; the 56th entry on a page of its own.
    EXPECT_EQ(*(title + 3), "00056 Adam                        56");
    EXPECT_EQ(*(title + 4), "00001 Beran                        1");
    EXPECT_EQ(*(title + 57), "00054 Beran                       54");
    auto next = std::find(title + 1, report.end(), "               R E J S T Ř Í K"_cp);
    ASSERT_NE(next, report.end());
    EXPECT_EQ(*(next + 3), "00055 Beran                       55");
}

// Esc or the close box on either question, or the end of the program asked
// for while one waits, prints nothing and fails the step without a message:
// the run stops there instead of asking for ever.
TEST_F(Payslips, EscOrAnEndRequestOnTheChoiceListsPrintsNothing) {
    WriteMonth();
    struct Case {
        const char* what;
        std::function<void(forms::ScriptFrontEnd&)> keys;
    };
    const Case cases[] = {
        {"Esc on the layout", [](forms::ScriptFrontEnd& s) { s.Key(forms::kVkEscape); }},
        {"Esc on the payslips per sheet",
         [](forms::ScriptFrontEnd& s) { s.Key(forms::kVkReturn).Key(forms::kVkEscape); }},
        {"the end on the layout", [](forms::ScriptFrontEnd& s) { s.Then([] { os::RequestEnd(); }); }},
        {"the end on the payslips per sheet",
         [](forms::ScriptFrontEnd& s) { s.Key(forms::kVkReturn).Then([] { os::RequestEnd(); }); }},
    };
    for (const Case& c : cases) {
        c.keys(rig.script);
        const Status done = PrintPayslips(run);
        os::ForgetEndRequest();
        EXPECT_FALSE(done.ok()) << c.what;
        EXPECT_EQ(done.error(), "") << c.what;
        EXPECT_TRUE(rig.script.Finished()) << c.what;
        EXPECT_FALSE(Exists("MZ71.TXT")) << c.what;
    }
    rig.script.Key(forms::kVkDown).Key(forms::kVkReturn).Key(forms::kVkReturn);
    ASSERT_TRUE(PrintPayslips(run).ok());
    const std::vector<std::string> report = Report("MZ71.TXT");
    ASSERT_GT(report.size(), 3u);
    EXPECT_EQ(report[2], "MODRA LOUKA S.R.O." + std::string(47, ' ') + "|     MODRA LOUKA S.R.O.");
}

// An amount wider than its picture is never printed cut: its field is
// filled with '*' and the employee is named in the step's messages; so is a
// total too wide.
TEST_F(Payslips, AnAmountTooWideIsFilledWithStarsAndTheEmployeeNamed) {
    WriteEmployees({Person("00001", "Horák Petr"_cp, 0, "12041978", "1237", "Lipová 15"_cp, "Pardubice", "53002",
                           "00100", "01032012")});
    WriteSheets({Sheet("00001", 101, 769549857499.0L), Sheet("00001", 180, 999999999.99L)});
    ASSERT_TRUE(PrintPayslipsAs(run, {}).ok());
    const std::vector<std::string> report = Report("MZ71.TXT");
    const std::string stars(14, '*');
    auto line = [&](const std::string& begins) {
        for (const std::string& l : report)
            if (l.starts_with(begins)) return l;
        return std::string("(none)");
    };
    EXPECT_EQ(line("101 "), "101 " + FitText("Základní mzda"_cp, 24) + stars) << Cp1250ToUtf8(line("101 "));
    EXPECT_EQ(line("180 "), "180 " + FitText("HRUBÁ MZDA"_cp, 24) + "999999 999.99 **");
    for (const std::string& l : report) EXPECT_EQ(l.find("549857 499"), std::string::npos) << Cp1250ToUtf8(l);
    const std::vector<std::string> said = messages.messages();
    const std::string named =
        "Částka pracovníka 00001 Horák Petr 769549857499.00 se do sestavy MZ71 nevejde, místo ní jsou hvězdičky."_cp;
    EXPECT_NE(std::find(said.begin(), said.end(), named), said.end()) << ::testing::PrintToString(said);
    const std::string total = "Součet 769549857499.00 se do sestavy MZ71 nevejde, místo ní jsou hvězdičky."_cp;
    EXPECT_NE(std::find(said.begin(), said.end(), total), said.end());
}

TEST_F(Payslips, TheWorkingTimeAccountIsShownAndRecordedForItsMonth) {
    tEmployee e = Person("00001", "Horák Petr"_cp, 0, "12041978", "1237", "Lipová 15"_cp, "Pardubice", "53002",
                         "00100", "01032012");
    e.grossMethod = 6;
    WriteEmployees({e});
    WriteSheets({Sheet("00001", 2, 160), Sheet("00001", 112, 30000), Sheet("00001", 180, 30000),
                 Sheet("00001", 385, 24000)});
    tKpdMonthTotals totals{};
    totals.personalNo = "00001";
    totals.workedHours = Real48(168.0L);
    totals.earnedWage = Real48(31500.0L);
    totals.holidayHours = Real48(8.0L);
    totals.holidayCompensation = Real48(1500.0L);
    const std::string work(reinterpret_cast<const char*>(&totals), sizeof totals);
    Write("mzkpd.wrk", work);
    ASSERT_TRUE(PrintPayslipsAs(run, {}).ok());
    const std::vector<std::string> report = Report("MZ71.TXT");
    const auto block = std::find(report.begin(), report.end(), "KONTO PRACOVNÍ DOBY"_cp);
    ASSERT_NE(block, report.end());
    const std::vector<std::string> expected = {
        "KONTO PRACOVNÍ DOBY"_cp,
        "Skutečně odpracované hodiny         168.00"_cp,
        "Skutečně dosažená mzda           31 500.00"_cp,
        "Náhrada za  8.00 hod.svátků       1 500.00"_cp,
        "ROZDÍL: K.P.D.- 002 Odprac.h.        16.00"_cp,
        "ROZDÍL: K.P.D.- 112 Fixní mz.     3 000.00"_cp,
        "",
        "CELKEM ČISTÁ MZDA               30 000.00"_cp,
    };
    EXPECT_EQ(std::vector<std::string>(block, block + 8), expected);
    // The year record: month 3 of the six arrays and their sums, the same
    // after the payslips are printed again for the month.
    ASSERT_TRUE(PrintPayslipsAs(run, {}).ok());
    const std::string year = Read("data/mzkpdnar.dta");
    ASSERT_EQ(year.size(), 505u);
    const double want[] = {168, 31500, 8, 1500, 160, 30000};
    for (int a = 0; a < 6; ++a) {
        Real48 month, sum;
        std::memcpy(&month, year.data() + 37 + 78 * a + 12, 6);
        std::memcpy(&sum, year.data() + 37 + 78 * a + 72, 6);
        EXPECT_EQ(static_cast<double>(month), want[a]) << a;
        EXPECT_EQ(static_cast<double>(sum), want[a]) << a;
    }
}

TEST_F(Payslips, AFourthSlotFilledExactlyLeavesTheFirstSlotOfTheNextSheetEmpty) {
    std::vector<tEmployee> people;
    std::vector<tSheetLine> lines;
    for (int i = 1; i <= 5; ++i) {
        const std::string no = PadText(std::to_string(i), 'P', '0', 5);
        people.push_back(Person(no, "Beran", 0, "01011990", "0000", "Ulice", "Obec", "10000", "00100", "01012020"));
        // The fourth payslip: 13 head lines and 17 key lines, the slot's 30.
        for (std::uint16_t key = 101; key < (i == 4 ? 118 : 102); ++key) lines.push_back(Sheet(no, key, 100));
    }
    WriteEmployees(people);
    WriteSheets(lines);
    ASSERT_TRUE(PrintPayslipsAs(run, {PayslipLayout::kFourPerSheet, 2}).ok());
    const std::vector<std::string> report = Report("MZ71.TXT");
    const auto first = std::find(report.begin(), report.end(), "\f");
    const auto second = std::find(first + 1, report.end(), "\f");
    ASSERT_NE(second, report.end());
    EXPECT_EQ(*(first + 2), "MODRA LOUKA S.R.O." + std::string(47, ' ') + "|     MODRA LOUKA S.R.O.");
    EXPECT_EQ(*(second + 2), std::string(65, ' ') + "|     MODRA LOUKA S.R.O.");
    EXPECT_EQ(*(second + 4), std::string(65, ' ') + "|       OSČ.: 00005 Beran"_cp);
}

TEST_F(Payslips, TwoPerSheetAnOverlongFirstPayslipContinuesAndTheNextStartsANewSheet) {
    WriteEmployees({Person("00001", "Beran", 0, "01011990", "0000", "Ulice", "Obec", "10000", "00100", "01012020"),
                    Person("00002", "Cibulka", 0, "01011990", "0000", "Ulice", "Obec", "10000", "00100", "01012020")});
    std::vector<tSheetLine> lines;
    for (std::uint16_t key = 101; key <= 120; ++key) lines.push_back(Sheet("00001", key, 100));
    lines.push_back(Sheet("00002", 101, 100));
    WriteSheets(lines);
    ASSERT_TRUE(PrintPayslipsAs(run, {PayslipLayout::kSingle, 2}).ok());
    const std::vector<std::string> report = Report("MZ71.TXT");
    // Sheet 1: the payslip to its 31st line, one blank line, the dashes and
    // the continuation; sheet 2: the next employee.
    std::vector<std::string> marks;
    for (const std::string& l : report)
        if (l == "\f" || l == std::string(65, '-') || l.starts_with("  OSČ.:"_cp)) marks.push_back(l.substr(0, 13));
    EXPECT_EQ(marks, (std::vector<std::string>{"\f", "  OSČ.: 00001"_cp, std::string(13, '-'), "  OSČ.: 00001"_cp, "\f",
                                               "  OSČ.: 00002"_cp, "\f", "\f", "\f", "\f"}));
    const auto dashes = std::find(report.begin(), report.end(), std::string(65, '-'));
    EXPECT_EQ(*(dashes - 1), "");
    EXPECT_TRUE((dashes - 2)->starts_with("118 ")) << *(dashes - 2);
}

TEST_F(Payslips, AnEmployeeMissingFromTheFileIsPrintedWithBlanksAndAnUnknownKeyLeftOut) {
    // With a line of a key no payroll sheet has (a damaged file): left out
    // and named.
    WriteSheets({Sheet("00099", 101, 1000), Sheet("00099", 999, 5)});
    const Status s = PrintPayslipsAs(run, {});
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().ends_with("(os.č./klíč): 00099/999"_cp)) << Cp1250ToUtf8(s.error());
    const std::vector<std::string> report = Report("MZ71.TXT");
    const std::vector<std::string> head(report.begin() + 4, report.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::string>{"  OSČ.: 00099"_cp, " R.JM.:                          R.Č.:"_cp,
                                              "  ADR.:", "STŘED.:              PŘIJAT:   .  ."_cp,
                                              "DEKRET ZÁKLAD   :         OS.OH.:"_cp}));
}

TEST(EmployerInsuranceEstimate, TakesEachBaseAtItsRateUpToWholeCrowns) {
    Result<LegalYears> years = LegalYears::OfText(
        "employerSocialRate 2019/07 0.248\nemployerSocialRateRescuers 2008 0.298\n"
        "employerSocialRateRisky 2008 0.278\nemployerSocialDiscount 2008 0.05\n");
    ASSERT_TRUE(years.ok());
    struct Case {
        double k301, k89, k92, k93, expected;
    };
    const Case cases[] = {
        {40000, 0, 0, 0, 9920},       // exactly 9 920: not a crown more
        {40001, 0, 0, 0, 9921},       // 9 920.248 up to 9 921
        {30000, 10000, 0, 0, 7940},   // 20 000 x 0.248 + 10 000 x 0.298
        {30000, 0, 10000, 0, 6940},   // 20 000 x 0.248 + 10 000 x 0.198
        {30000, 0, 0, 10000, 7740},   // 20 000 x 0.248 + 10 000 x 0.278
    };
    for (const Case& c : cases) {
        std::array<double, 404> k{};
        k[301] = c.k301;
        k[89] = c.k89;
        k[92] = c.k92;
        k[93] = c.k93;
        EXPECT_EQ(EstimatedEmployerSocial(k, years.value(), 2026, 3), c.expected) << c.k301;
    }
}

// The estimate with the delivered table of legal values: the risky work's
// rate exists from 2025 and rises by year, the rescuers' from 2023, the
// company of the higher sickness scheme pays 25.8 % (premium act 589/1992
// Sb. § 7), and key 89 of 2009 to 2011 holds the agreements at the special
// rate.
TEST(EmployerInsuranceEstimate, FollowsThePremiumActOfTheYear) {
    std::string text;
    ASSERT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
    Result<LegalYears> years = LegalYears::OfText(text);
    ASSERT_TRUE(years.ok());
    struct Case {
        int year;
        double sickness, k89, k93, expected;
    } const cases[] = {
        {2025, 2.1, 0, 10000, 7640},   // 20 000 x 0.248 + 10 000 x 0.268
        {2026, 2.1, 0, 10000, 7740},   // 20 000 x 0.248 + 10 000 x 0.278
        {2023, 2.1, 10000, 0, 7940},   // 20 000 x 0.248 + 10 000 x 0.298
        {2026, 2.1, 10000, 0, 7940},   // 20 000 x 0.248 + 10 000 x 0.298
        {2026, 3.1, 0, 0, 7740},       // 30 000 x 0.258
        {2010, 2.1, 10000, 0, 7150},   // 20 000 x 0.25 + 10 000 x 0.215
    };
    for (const Case& c : cases) {
        std::array<double, 404> k{};
        k[301] = 30000;
        k[89] = c.k89;
        k[93] = c.k93;
        EXPECT_EQ(EstimatedEmployerSocial(k, years.value(), c.year, 3, c.sickness), c.expected) << c.year;
    }
}

// The employer's discount of the estimate exists from February 2023 (premium
// act 589/1992 Sb. § 7a as inserted by act 216/2022 Sb.): the base of a
// second-pillar saver of 2014 in key 92 is taken at the whole rate.
TEST(EmployerInsuranceEstimate, TheDiscountOnlyFromFebruary2023) {
    std::string text;
    ASSERT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
    Result<LegalYears> years = LegalYears::OfText(text);
    ASSERT_TRUE(years.ok());
    struct Case {
        int year, month;
        double expected;
    } const cases[] = {
        {2014, 6, 7500},         // 30 000 x 0.25
        {2023, 1, 7440},         // 30 000 x 0.248
        {2023, 2, 7440 - 1500},  // 30 000 x 0.198
    };
    for (const Case& c : cases) {
        std::array<double, 404> k{};
        k[301] = 30000;
        k[92] = 30000;
        EXPECT_EQ(EstimatedEmployerSocial(k, years.value(), c.year, c.month, 2.1), c.expected) << c.year << "/" << c.month;
    }
}

}  // namespace
}  // namespace zido::testing
