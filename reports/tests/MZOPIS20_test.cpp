// The certificate of taxable income: the yearly values of one employee from
// small fixture years, the settlement values by the record length of the
// year, the rows hand-computed from the payroll sheets, the report against
// expected files by tax year with its index and its print, the preview's
// items, and the January items of the unified report, also from the month
// closing.
#include "reports/MZOPIS20.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "closing/AccidentInsurance.h"
#include "closing/MonthClosing.h"
#include "closing/tests/closing_fixture.h"
#include "closing/tests/closing_run_fixture.h"
#include "employees/EmployeeScramble.h"
#include "net/tests/run_window_fixture.h"
#include "platform/forms/keys.h"
#include "reports/MZOPIS.h"
#include "reports/MZOPIS20_2026.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/tests/other_station.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "services/records/JmhzItem.h"
#include "ui/base/Handovers.h"
#include "ui/pozri/Pozri_print.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using namespace forms;

// One month's amounts of keys, as the cumulative record holds them.
struct CertMonth {
    int month;
    std::vector<std::pair<int, long double>> keys;
};

std::vector<tCumulativeItem> CertItems(const std::string& pno, const std::vector<CertMonth>& months) {
    std::vector<tCumulativeItem> items;
    for (const CertMonth& m : months)
        for (const auto& [key, amount] : m.keys) {
            tCumulativeItem i{};
            i.personalNo = pno;
            i.key = static_cast<std::uint16_t>(key);
            i.month = static_cast<std::uint8_t>(m.month);
            i.amount = Real48(amount);
            i.costCentre = "00010";
            items.push_back(i);
        }
    return items;
}

// The same keys in each of the months.
std::vector<CertMonth> CertEveryMonth(std::vector<std::pair<int, long double>> keys, int from = 1, int to = 12) {
    std::vector<CertMonth> months;
    for (int m = from; m <= to; ++m) months.push_back({m, keys});
    return months;
}

tCertificateMonths CertMonthsOf(const std::vector<CertMonth>& months) {
    tCertificateMonths t;
    for (const tCumulativeItem& i : CertItems("00001", months)) t.Add(i.month, i.key, static_cast<long double>(i.amount));
    return t;
}

// A settlement record of the length of a year with R1 to R8 as given.
std::string CertSettlementRecord(const std::string& pno, int length, const std::array<long double, 9>& r,
                                 long double taxpayerCredit = 2570) {
    std::string record(static_cast<std::size_t>(length), '\0');
    record[0] = static_cast<char>(pno.size());
    std::memcpy(record.data() + 1, pno.data(), pno.size());
    const auto put = [&](int offset, long double value) {
        const Real48 x(value);
        std::memcpy(record.data() + offset, &x, sizeof x);
    };
    if (length == 270) put(6, taxpayerCredit);
    const int o252[] = {228, 234, 240};
    const int o264[] = {198, 204, 210, 216, 222, 228, 240, 246};
    const int o270[] = {216, 222, 228, 234, 240, 246, 252, 264};
    for (int i = 0; i < (length == 252 ? 3 : 8); ++i)
        put(length == 252 ? o252[i] : length == 264 ? o264[i] : o270[i], r[static_cast<std::size_t>(i + 1)]);
    return record;
}

std::string CertExpectedFile(const std::string& name) {
    std::ifstream in(std::string(ZIDO_REPORTS_TEST_FOLDER) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Certificates : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ForgetChosenYear();
        clock_.Set({.year = 2026, .month = 2, .day = 9, .hour = 10});
    }

    tCertificatePrintContext Context(int year, double sicknessRate = 2.1) const {
        tCertificatePrintContext c;
        c.year = year;
        c.company.companyName = "Strojírny Vysočina s.r.o."_cp;
        c.company.street = "Průmyslová 1234"_cp;
        c.company.town = "Jihlava";
        c.company.postCode = "58601";
        c.company.phone = "567 123 456";
        c.company.dic = "cz12345678";
        c.company.accountant = "Marie Dvořáková"_cp;
        c.company.sicknessRate = Real48(sicknessRate);
        c.todayLong = CertificateTodayLong();
        return c;
    }
    // The report as the expected files keep it (UTF-8, the dates replaced).
    std::string ReportText() const {
        std::string report = Read("MZ20.TXT");
        for (const std::string& date : {CertificateTodayLong(), TodayText()})
            for (std::size_t at = report.find(date); at != std::string::npos; at = report.find(date))
                report.replace(at, date.size(), std::string(date.size(), '#'));
        return Cp1250ToUtf8(report);
    }
    std::vector<std::string> Lines() const { return ListingLines(Read("MZ20.TXT")); }
    Result<tCertificateRunOutcome> Run(int year, CertificateAction action = CertificateAction::kCertificates,
                                       double sicknessRate = 2.1) {
        tCertificateRunChoice choice;
        choice.year = year;
        choice.action = action;
        return WriteIncomeCertificates(choice, Context(year, sicknessRate));
    }
    // The reports menu in February 2026 over the year 2025 of two employees.
    void MenuYear2025() {
        InstallReportsMenu();
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("HM", "02", "2026", '0')});
        WriteEmployees({EmployeeRecord("00001", "Adam"), EmployeeRecord("00002", "Bureš"_cp)}, "mzpr2025.dta");
        auto year = CertItems("00001", {{1, {{180, 40000}, {334, 3430}}}});
        const auto second = CertItems("00002", {{1, {{180, 20000}, {334, 1000}}}});
        year.insert(year.end(), second.begin(), second.end());
        WriteFile<tCumulativeItem>("mlnr2025.dta", year);
    }
    std::vector<std::string> ItemsOf(const std::string& file) const {
        std::vector<std::string> out;
        for (const tJmhzItem& r : ReadFile<tJmhzItem>(file))
            out.push_back(r.employee.str() + "|" + r.child.str() + "|" + r.itemId.str() + "|" + CutBlanks(r.value.str()));
        return out;
    }

    os::ManualClock clock_;
    os::ScopedClock scopedClock_{clock_};
    ScopedModules modules_;
};

// The values of one employee from his months: the month drop, the first and
// the last month, the declaration, invalidity and child lists.
TEST_F(Certificates, TheValuesOfOneEmployee) {
    tEmployee e = EmployeeRecord("00001", "Nováková Jana"_cp);
    e.hireDate = "15032025";
    e.child1Name = "*Nováková Eva"_cp;
    e.child1BirthNo = "1503205678";
    e.child2Name = "Novák Petr"_cp;
    e.child3Name = "#Novák Jan"_cp;
    e.child3BirthNo = "2001011234";
    const std::vector<CertMonth> months = {
        {3, {{180, 30000}, {281, 2570}, {334, 1930}, {284, 210}}},
        // Withholding tax alone: the month counts for nothing.
        {4, {{180, 5000}, {321, 750}, {320, 0.05L}, {281, 2570}, {284, 210}}},
        // Withholding tax beside an advance: the month counts in full.
        {5, {{180, 30000}, {321, 150}, {320, 0.1L}, {334, 1930}, {285, 420}}},
        {9, {{180, 30000}, {336, 1000}, {281, 2570}}},
        // Keys that end no month of income.
        {11, {{2, 160}, {284, 210}, {400, 1}, {401, 5}}},
    };
    const tCertificateValues v = CertifyEmployee(CertMonthsOf(months), e, {}, 2025);
    EXPECT_EQ(v.firstMonth, 3);
    EXPECT_EQ(v.lastMonth, 9);
    EXPECT_FALSE(v.counted[4]);
    EXPECT_TRUE(v.counted[5]);
    EXPECT_EQ(v.Sum(180), 90000);
    EXPECT_EQ(v.Sum(281), 2 * 2570);
    EXPECT_EQ(v.Sum(321), 150);
    EXPECT_EQ(v.Sum(400), 1);
    EXPECT_EQ(v.declarationMonths, "3,9,");
    EXPECT_EQ(v.invalidity[0], (std::array<bool, 13>{false, false, false, true, false, false, false, false, false,
                                                     false, false, true, false}));
    EXPECT_TRUE(v.invalidity[1][5]);
    EXPECT_EQ(v.childLines, (std::vector<std::string>{"Nováková Eva        1503205678 "_cp,
                                                      "Novák Jan           2001011234 "_cp}));
    // Hired in an earlier year: January.
    e.hireDate = "01092019";
    EXPECT_EQ(CertifyEmployee(CertMonthsOf(months), e, {}, 2025).firstMonth, 1);
    // Before 2008 an employee of tax method 9 declares the months of his
    // advance tax.
    e.taxMethod = 9;
    EXPECT_EQ(CertifyEmployee(CertMonthsOf({{2, {{320, 100}}}, {6, {{320, 50}, {281, 600}}}}), e, {}, 2007)
                  .declarationMonths,
              "2,6,");
    EXPECT_EQ(CertifyEmployee(CertMonthsOf({{2, {{320, 100}}}, {6, {{320, 50}, {281, 600}}}}), e, {}, 2008)
                  .declarationMonths,
              "6,");
    // All twelve months declared are cut at 27 characters.
    EXPECT_EQ(CertifyEmployee(CertMonthsOf(CertEveryMonth({{281, 2570}})), e, {}, 2025).declarationMonths,
              "1,2,3,4,5,6,7,8,9,10,11,12,");
}

// The birth number of the certificate: a woman's month raised by 50, and the
// assigned number of a person without a Czech one.
TEST_F(Certificates, TheBirthNumberOfTheCertificate) {
    struct Case {
        int sex;
        const char *born, *suffix, *assigned, *expected;
    };
    const Case cases[] = {
        {1, "15031985", "1234", "", "855315/1234"},
        {0, "01121970", "5678", "", "701201/5678"},
        {1, "01121970", "5678", "", "706201/5678"},
        {0, "01121970", "x001", "9912319999123", "99123199991"},
        {1, "01121970", "X", "12345", "12345"},
    };
    for (const Case& c : cases) {
        tEmployee e = EmployeeRecord("00001", "A");
        e.sex = static_cast<std::uint8_t>(c.sex);
        e.birthDate = c.born;
        e.birthNoSuffix = c.suffix;
        e.assignedBirthNo = c.assigned;
        EXPECT_EQ(CertificateBirthNumber(e), c.expected) << c.born << " " << c.suffix;
    }
}

// R1 to R8 by the record length of the year; none from 2014 to 2023, even
// where the file is there; a deleted record of 2024 holds none.
TEST_F(Certificates, TheSettlementValuesByTheRecordOfTheYear) {
    const std::array<long double, 9> r = {0, 11, 12, 13, 14, 15, 16, 17, 18};
    struct Case {
        int year, length;
        std::array<long double, 9> expected;
    };
    const Case cases[] = {
        {2005, 252, {0, 11, 12, 13, 0, 0, 0, 0, 0}},
        {2010, 264, r},
        {2013, 264, r},
        {2014, 264, {}},
        {2020, 270, {}},
        {2023, 270, {}},
        {2024, 270, r},
        {2026, 270, r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const std::string file = "mzrz" + std::to_string(c.year) + ".dta";
        Write("data/" + file, CertSettlementRecord("00001", c.length, r) + CertSettlementRecord("00007", c.length, {}));
        SettlementLookup lookup;
        ASSERT_TRUE(lookup.Open(DataPath(file), c.year));
        EXPECT_EQ(lookup.Find("00001"), c.expected);
        EXPECT_EQ(lookup.Find("00002"), tSettlementValues{});
    }
    // The January items read them from 2024 only.
    SettlementLookup lookup;
    ASSERT_TRUE(lookup.Open(DataPath("mzrz2010.dta"), 2010, 2024));
    EXPECT_EQ(lookup.Find("00001"), tSettlementValues{});
    Write("data/mzrz2025.dta", CertSettlementRecord("00001", 270, r, 99999));
    ASSERT_TRUE(lookup.Open(DataPath("mzrz2025.dta"), 2025));
    EXPECT_EQ(lookup.Find("00001"), tSettlementValues{});
    // A file of broken records is named.
    Write("data/mzrz2025.dta", std::string(300, 'x'));
    const Status damaged = lookup.Open(DataPath("mzrz2025.dta"), 2025);
    EXPECT_FALSE(damaged);
    EXPECT_NE(damaged.error().find("mzrz2025.dta"), std::string::npos) << damaged.error();
}

// The rows hand-computed from the payroll sheets of three employees for
// 2021, 2025 and 2026: advance tax alone; advance tax with withholding tax
// of an agreement in March; withholding tax alone. From 2021 key 315 holds
// the withholding base alone (the net-wage run's tax step): the income is
// the income paid, never key 315 less the employer's insurance.
TEST_F(Certificates, TheRowsMatchThePayrollSheetsFrom2021) {
    for (const int year : {2021, 2025, 2026}) {
        SCOPED_TRACE(year);
        // 40,000 a month; advance 6,000 less the credit 2,570; employer's
        // insurance 24.8 % and 9 %.
        const tCertificateValues advance = CertifyEmployee(
            CertMonthsOf(CertEveryMonth(
                {{180, 40000}, {301, 40000}, {311, 9920}, {314, 3600}, {316, 40000}, {320, 6000}, {281, 2570}, {334, 3430}})),
            EmployeeRecord("00001", "A"), {}, year);
        // 30,000 a month by advance; in March an agreement of 8,000 taxed by
        // withholding: its base in 317 and 315, the tax in 321.
        std::vector<CertMonth> mixed = CertEveryMonth(
            {{180, 30000}, {301, 30000}, {311, 7440}, {314, 2700}, {316, 30000}, {320, 4500}, {334, 4500}});
        mixed[2].keys.insert(mixed[2].keys.end(), {{187, 8000}, {317, 8000}, {315, 8000}, {321, 1200}});
        const tCertificateValues both = CertifyEmployee(CertMonthsOf(mixed), EmployeeRecord("00002", "B"), {}, year);
        // 5,000 a month by an agreement taxed by withholding alone.
        const tCertificateValues withheld = CertifyEmployee(
            CertMonthsOf(CertEveryMonth({{187, 5000}, {317, 5000}, {315, 5000}, {321, 750}})),
            EmployeeRecord("00003", "C"), {}, year);
        const tCertificatePrintContext c = Context(year, 3.3);
        const tCertificateRows a = CertificateRowsOf(advance, c), b = CertificateRowsOf(both, c),
                               w = CertificateRowsOf(withheld, c);
        EXPECT_EQ(a.row[1], 480000);
        EXPECT_EQ(a.row[2], 480000);
        EXPECT_EQ(a.row[5], 480000);
        EXPECT_EQ(a.row[6], 12 * 3430);
        EXPECT_EQ(a.row[8], 12 * 3430);
        EXPECT_EQ(b.row[1], 360000);
        EXPECT_EQ(b.row[5], 360000);
        EXPECT_EQ(b.row[6], 54000);
        EXPECT_EQ(both.lastMonth, 12);
        EXPECT_EQ(w.row[1], 0);
        EXPECT_EQ(w.row[6], 0);
        EXPECT_EQ(withheld.lastMonth, 0);
        EXPECT_TRUE(CertificateItems(withheld).empty());
        // The items agree with the rows.
        EXPECT_EQ(CertificateItems(both).at(0).value, "  360000");
        EXPECT_EQ(CertificateItems(both).at(2).value, "   54000");
    }
    // Up to 2020 key 315 held the super-gross wage: with a withholding base
    // of 1 or more the income is taken back out of it, the employer's social
    // insurance at the year's rate of the super-gross wage for a company
    // with the higher sickness rate.
    const tCertificateValues old = CertifyEmployee(
        CertMonthsOf(CertEveryMonth(
            {{180, 30000}, {301, 30000}, {311, 7400}, {314, 2700}, {315, 40200}, {316, 40200}, {317, 1}})),
        EmployeeRecord("00001", "A"), {}, 2020);
    EXPECT_EQ(CertificateRowsOf(old, Context(2020, 2.1)).row[1], 12 * 40200 - 12 - 12 * 7400 - 12 * 2700);
    EXPECT_EQ(CertificateRowsOf(old, Context(2020, 3.3)).row[1], 12 * 40200 - 12 - 90000 - 12 * 2700);
}

// The statutory sick-pay compensation (key 240, from 2009) is income from
// employment (income tax act § 6(1)(a)): rows 1, 2 and 5 and the item of
// row 2 hold it as the months' advances counted it, not where a month was
// taxed by withholding alone. 30 000 a month, 7 459 of compensation in
// March.
TEST_F(Certificates, TheSickPayCompensationIsIncomeOfRowsOneTwoAndFiveSection6Paragraph1a) {
    struct Case {
        std::string what;
        int year;
        std::vector<std::pair<int, long double>> august;  // keys of August besides the month's wage
        long double income;
    } const cases[] = {
        {"2025", 2025, {{180, 30000}, {316, 30000}, {320, 4500}}, 367459},
        {"2025, August with an agreement withheld beside the advance", 2025,
         {{180, 30000}, {316, 30000}, {320, 4500}, {187, 5000}, {240, 1000}, {317, 5000}, {321, 750}}, 368459},
        {"2025, August taxed by withholding alone", 2025, {{190, 30000}, {240, 1000}, {317, 31000}, {321, 4650}},
         337459},
        {"2021", 2021, {{180, 30000}, {316, 30000}, {320, 4500}}, 367459},
        {"2019 without a withholding base", 2019, {{180, 30000}, {316, 30000}, {320, 4500}}, 367459},
        {"2008: key 240 is no compensation yet", 2008, {{180, 30000}, {316, 30000}, {320, 4500}}, 360000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CertMonth> months;
        for (int m = 1; m <= 12; ++m) {
            if (m == 8) months.push_back({m, c.august});
            else if (m == 3) months.push_back({m, {{180, 30000}, {240, 7459}, {316, 37500}, {320, 5625}}});
            else months.push_back({m, {{180, 30000}, {316, 30000}, {320, 4500}}});
            months.back().keys.push_back({334, 3000});
        }
        const tCertificateValues v = CertifyEmployee(CertMonthsOf(months), EmployeeRecord("00001", "A"), {}, c.year);
        const tCertificateRows r = CertificateRowsOf(v, Context(c.year));
        EXPECT_EQ(r.row[1], c.income);
        EXPECT_EQ(r.row[2], c.income);
        EXPECT_EQ(r.row[5], c.income);
        EXPECT_EQ(CertificateItems(v).at(0).value, FormatNumOf("########", c.income));
    }
}

// Row 5 is the base of rows 2 and 4, without the employer's insurance;
// rows 6 to 8 take the settlement's tax off and on.
TEST_F(Certificates, RowFiveIsTheIncomeOfRowsTwoAndFour) {
    tCertificateValues v = CertifyEmployee(
        CertMonthsOf(CertEveryMonth({{180, 40000}, {311, 9920}, {314, 3600}, {334, 3430}, {324, 30}})),
        EmployeeRecord("00001", "A"), {0, 20000, 6200, 3000, 5000, 1240, 750, 0, 0}, 2025);
    const tCertificateRows r = CertificateRowsOf(v, Context(2025));
    EXPECT_EQ(r.row[2], 480000 - 20000);
    EXPECT_EQ(r.row[4], 5000);
    EXPECT_EQ(r.row[5], 480000 - 20000 + 5000);
    EXPECT_EQ(r.row[6], 12 * 3400 - 3000);
    EXPECT_EQ(r.row[7], 750);
    EXPECT_EQ(r.row[8], 12 * 3400 - 3000 + 750);
}

// One employee's certificate line for line in each tax year whose rows
// differ, with a company sickness rate below and above 3.
class CertificateYears : public Certificates {
protected:
    void WriteYear(int year) {
        tEmployee e = EmployeeRecord("00001", "Nováková Jana"_cp);
        e.sex = 1;
        e.birthDate = "15031985";
        e.birthNoSuffix = "1234";
        e.street = "Dlouhá 12"_cp;
        e.town = "Jihlava";
        e.postCode = "58601";
        e.hireDate = "01052000";
        e.child1Name = "*Nováková Eva"_cp;
        e.child1BirthNo = "1503205678";
        const std::string y = std::to_string(year);
        WriteEmployees({e}, "mzpr" + y + ".dta");
        std::vector<CertMonth> months = CertEveryMonth({{180, 40000.5L},
                                                        {301, 40000},
                                                        {311, 9920},
                                                        {314, 3600},
                                                        {281, 2570},
                                                        {332, 1267},
                                                        {334, 2163},
                                                        {318, 500},
                                                        {319, 300}});
        months[0].keys.push_back({336, 400});
        months[1].keys.push_back({284, 210});
        months[2].keys.push_back({308, 120});
        months[3].keys.push_back({285, 420});
        months[10].keys.push_back({286, 1345});
        // Up to 2020 the super-gross wage in 315 with a small withholding
        // base in June.
        if (year <= 2020)
            for (CertMonth& m : months) m.keys.push_back({315, 53600});
        months[5].keys.insert(months[5].keys.end(), {{317, 2000}, {315, 2000}});
        WriteFile<tCumulativeItem>("mlnr" + y + ".dta", CertItems("00001", months));
        const int length = SettlementLookup::RecordLengthOf(year);
        if (length > 0)
            Write("data/mzrz" + y + ".dta",
                  CertSettlementRecord("00001", length, {0, 20000, 4000, 3000, 5000, 1000, 750, 700, 105}));
    }
};

TEST_F(CertificateYears, TheReportOfEachTaxYearAgainstTheExpectedFiles) {
    struct Case {
        int year;
        double sicknessRate;
    };
    for (const Case c : {Case{2004, 2.1}, Case{2012, 2.1}, Case{2013, 3.3}, Case{2020, 2.1}, Case{2020, 3.3},
                         Case{2021, 2.1}, Case{2023, 3.3}, Case{2024, 2.1}, Case{2025, 3.3}}) {
        const std::string name = "MZ20_" + std::to_string(c.year) + (c.sicknessRate > 3 ? "s" : "");
        SCOPED_TRACE(name);
        WriteYear(c.year);
        const Result<tCertificateRunOutcome> run = Run(c.year, CertificateAction::kCertificates, c.sicknessRate);
        ASSERT_TRUE(run) << run.error();
        EXPECT_EQ(run.value().printed, 1);
        EXPECT_EQ(ReportText(), CertExpectedFile(name + ".expected"));
    }
    // The notes of the children and of the retirement products, once a run.
    std::vector<std::string> notes;
    for (int run = 0; run < 7; ++run) notes.insert(notes.end(), {std::string(kChildrenNote), std::string(kProductsNote)});
    EXPECT_EQ(messages_.messages(), notes);
    // Printed from the viewer at the report's own font height, the PDF
    // gives back the report's text.
    ScopedPrintFontHeight height(kCertificateFontHeight);
    const std::string printed = PrintedReportText(dir_, "MZ20", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ20.TXT"))));
}

// 150 certificates give two index pages, 100 entries and 50; two employees
// of one name stand in the order of their pages.
TEST_F(Certificates, TheIndexOfTheCertificatesByName) {
    std::vector<tEmployee> people;
    std::vector<tCumulativeItem> items;
    for (int i = 1; i <= 150; ++i) {
        char pno[6];
        std::snprintf(pno, sizeof pno, "%05d", i);
        char name[32];
        std::snprintf(name, sizeof name, "Osoba %03d", 151 - i);
        people.push_back(EmployeeRecord(pno, i >= 149 ? "Černá Eva"_cp : std::string(name)));
        const std::vector<tCumulativeItem> mine = CertItems(pno, {{1, {{180, 1000.0L * i}, {334, 150}}}});
        items.insert(items.end(), mine.begin(), mine.end());
    }
    WriteEmployees(people, "mzpr2025.dta");
    WriteFile<tCumulativeItem>("mlnr2025.dta", items);
    const Result<tCertificateRunOutcome> run = Run(2025);
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run.value().printed, 150);
    const std::vector<std::string> lines = Lines();
    std::vector<std::size_t> index;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (CutBlanks(lines[i]) == "R E J S T Ř Í K"_cp) index.push_back(i);
    ASSERT_EQ(index.size(), 2u);
    const auto row = [&](std::size_t page, std::size_t i) { return lines.at(index[page] + 3 + i); };
    EXPECT_EQ(CutBlanksRight(lines.at(index[0] - 4)), "\f");
    EXPECT_TRUE(CutBlanksRight(lines.at(index[0] - 2)).ends_with(" L: 151")) << lines.at(index[0] - 2);
    EXPECT_TRUE(CutBlanksRight(lines.at(index[1] - 2)).ends_with(" L: 152")) << lines.at(index[1] - 2);
    EXPECT_EQ(CutBlanksRight(lines.at(index[0] + 2)), "Os.č. Jméno                     List   Os.č. Jméno                     List"_cp);
    EXPECT_EQ(CutBlanksRight(row(0, 0)), "00149 Černá Eva                  149   00100 Osoba 051                  100"_cp);
    EXPECT_EQ(CutBlanksRight(row(0, 1)), "00150 Černá Eva                  150   00099 Osoba 052                   99"_cp);
    EXPECT_EQ(CutBlanksRight(row(0, 2)), "00148 Osoba 003                  148   00098 Osoba 053                   98");
    EXPECT_EQ(CutBlanksRight(row(0, 49)), "00101 Osoba 050                  101   00051 Osoba 100                   51");
    EXPECT_EQ(CutBlanksRight(row(1, 0)), "00050 Osoba 101                   50");
    EXPECT_EQ(CutBlanksRight(row(1, 49)), "00001 Osoba 150                    1");
    EXPECT_EQ(index[1] + 3 + 50, lines.size());
    // The work file holds the entries in the order of the index.
    const std::vector<tCertificateIndexEntry> sorted = ReadFile<tCertificateIndexEntry>("mz20.kli");
    ASSERT_EQ(sorted.size(), 150u);
    EXPECT_EQ(sorted.front().personalNo.str(), "00149");
    EXPECT_EQ(sorted.back().page, 1);
}

// A sort of the index that fails prints no index, leaves the work file in
// the order of printing and is told.
TEST_F(Certificates, AFailedSortOfTheIndexPrintsNoIndex) {
    tCertificateIndexEntry b{}, a{};
    b.name = "Bureš"_cp;
    b.personalNo = "00002";
    b.page = 1;
    a.name = "Adam";
    a.personalNo = "00001";
    a.page = 2;
    WriteFile<tCertificateIndexEntry>("mz20.kli", {b, a});
    const std::string before = Read("data/mz20.kli");
    OpenReport(kCertificateReport, 80);
    int page = 2;
    const Status failed = PrintCertificateIndex(DataPath("mz20.kli"), page, 1);
    CloseReport();
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.error().empty());
    EXPECT_EQ(page, 2);
    EXPECT_FALSE(Exists("MZ20.TXT"));
    EXPECT_EQ(Read("data/mz20.kli"), before);
    // Sorted, Adam comes first.
    OpenReport(kCertificateReport, 80);
    ASSERT_TRUE(PrintCertificateIndex(DataPath("mz20.kli"), page));
    CloseReport();
    EXPECT_EQ(page, 3);
    EXPECT_EQ(ReadFile<tCertificateIndexEntry>("mz20.kli").at(0).personalNo.str(), "00001");
}

// With the personal data stored scrambled the certificate and its index
// take the names in clear text (the report itself is scrambled as it is
// written).
TEST_F(Certificates, ScrambledEmployeesAreCertifiedByTheirClearNames) {
    SetScrambleKey("klic");
    SetScrambleSwitch(true);
    tEmployee e = EmployeeRecord("00001", "Nováková Jana"_cp);
    ScrambleEmployee(e);
    WriteEmployees({e}, "mzpr2025.dta");
    WriteFile<tCumulativeItem>("mlnr2025.dta", CertItems("00001", {{1, {{180, 1000}, {334, 150}}}}));
    const Result<tCertificateRunOutcome> run = Run(2025);
    SetScrambleSwitch(false);
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(ReadFile<tCertificateIndexEntry>("mz20.kli").at(0).name.str(), "Nováková Jana            "_cp);
    const std::string report = Read("MZ20.TXT");
    EXPECT_EQ(report.find("Nováková"_cp), std::string::npos);
    bool named = false;
    for (const std::string& line : Lines()) named = named || UnscrambleText(line, "klic").find("Nováková Jana"_cp) == 25;
    EXPECT_TRUE(named);
}

// The preview: the four items of each employee whose certificate has an
// advance tax; none for an advance equal to the settlement's tax on the
// income not paid by January; a second run leaves its own items alone.
TEST_F(Certificates, ThePreviewItems) {
    WriteEmployees({EmployeeRecord("00001", "Adam"), EmployeeRecord("00002", "Bureš"_cp), EmployeeRecord("00003", "Cyril")},
                   "mzpr2025.dta");
    auto year = CertItems("00001", CertEveryMonth({{180, 40000}, {185, 500}, {334, 3430}, {324, 30}}));
    const auto second = CertItems("00002", CertEveryMonth({{180, 20000}, {334, 250}}));
    year.insert(year.end(), second.begin(), second.end());
    WriteFile<tCumulativeItem>("mlnr2025.dta", year);
    Write("data/mzrz2025.dta", CertSettlementRecord("00001", 270, {0, 20000, 4000, 3000, 5000, 1000, 750, 0, 0}) +
                                   CertSettlementRecord("00002", 270, {0, 0, 0, 3000, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(Run(2025, CertificateAction::kPreview));
    EXPECT_EQ(ItemsOf("JHZALD2025.DTA"), (std::vector<std::string>{"00001| |10313|466000", "00001| |10316|5000",
                                                                   "00001| |10317|37800", "00001| |10318|750"}));
    // Both certificates are printed all the same.
    EXPECT_EQ(ReadFile<tCertificateIndexEntry>("mz20.kli").size(), 2u);
    // The second run: only the third employee has an advance.
    WriteFile<tCumulativeItem>("mlnr2025.dta", CertItems("00003", {{2, {{180, 1000}, {334, 150}}}}));
    ASSERT_TRUE(Run(2025, CertificateAction::kPreview));
    EXPECT_EQ(ItemsOf("JHZALD2025.DTA"),
              (std::vector<std::string>{"00003| |10313|1000", "00003| |10316|", "00003| |10317|150", "00003| |10318|"}));
}

// A cumulative record that ends in part of a record is refused, naming it;
// the preview's earlier items stay as they were.
TEST_F(Certificates, ADamagedCumulativeRecordIsRefused) {
    WriteEmployees({EmployeeRecord("00001", "Adam")}, "mzpr2025.dta");
    WriteFile<tCumulativeItem>("mlnr2025.dta", CertItems("00001", {{1, {{180, 1000}, {334, 150}}}}));
    Write("data/mlnr2025.dta", Read("data/mlnr2025.dta") + "xyz");
    Write("data/JHZALD2025.DTA", std::string(sizeof(tJmhzItem), 'e'));
    const Result<tCertificateRunOutcome> run = Run(2025, CertificateAction::kPreview);
    ASSERT_FALSE(run);
    EXPECT_NE(run.error().find("mlnr2025.dta"), std::string::npos) << run.error();
    EXPECT_EQ(Read("data/JHZALD2025.DTA"), std::string(sizeof(tJmhzItem), 'e'));
    EXPECT_FALSE(Exists("MZ20.TXT"));
}

// From the reports menu: "vybrané" certifies the employees marked with
// Insert; none marked gives "Nejsou data". The preview shows its items in
// the item window, or says that the window is not there.
TEST_F(Certificates, FromTheReportsMenu) {
    MenuYear2025();
    auto& s = rig.script;
    const auto certificateItem = [&s] {
        for (int i = 0; i < 5; ++i) s.Key(kVkDown);
        s.Key(kVkReturn);
    };
    certificateItem();
    s.Type("2025").Key(kVkReturn);                               // the year
    s.Key(kVkReturn);                                            // certificates
    s.Key(kVkDown).Key(kVkReturn);                               // "vybrané"
    s.Key(kVkHome).Key(kVkDown).Key(kVkInsert).Key(kVkEscape);   // 00002 marked
    // The lists open on the items chosen last: the certificates again, the
    // year, the certificates, "vybrané"; in the employee list Return marks
    // nothing and Esc leaves it.
    s.Key(kVkReturn).Key(kVkReturn).Key(kVkReturn).Key(kVkReturn);
    s.Key(kVkReturn).Key(kVkEscape);
    s.Key(kVkEscape);                                            // the menu ends
    const auto* menu = Modules().Find(handover::kReportsMenu);
    ASSERT_NE(menu, nullptr);
    (*menu)();
    EXPECT_TRUE(s.Finished()) << s.ItemsLeft();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(CutBlanksRight(lines.at(1)), "Nejsou data");
    const std::vector<std::string>& shown = messages_.messages();
    EXPECT_NE(std::find(shown.begin(), shown.end(), CertificateYearNote(2025)), shown.end());

    // The preview without the item window says so; with it, the window
    // shows the run's file.
    // The lists open on the item chosen last; the menu's year is the
    // period's again.
    s.Key(kVkReturn).Type("2025").Key(kVkReturn);                // the item and the year
    s.Key(kVkDown).Key(kVkReturn);                               // the preview
    s.Key(kVkEscape);
    messages_.clear();
    (*menu)();
    EXPECT_TRUE(s.Finished()) << s.ItemsLeft();
    EXPECT_EQ(messages_.messages().back(), NotAvailableText(kCertificateItemWindow));
    EXPECT_EQ(ItemsOf("JHZALD2025.DTA").size(), 8u);
    std::string opened;
    Modules().Register(handover::kUnifiedItems, [&opened](std::string_view file) -> TfRol* {
        opened = std::string(file);
        return nullptr;
    });
    s.Key(kVkReturn).Type("2025").Key(kVkReturn).Key(kVkReturn).Key(kVkEscape);
    (*menu)();
    EXPECT_TRUE(s.Finished()) << s.ItemsLeft();
    EXPECT_EQ(opened, "=" + DataPath("JHZALD2025.DTA"));
}

TEST_F(Certificates, TheMarkedEmployeeAloneIsCertified) {
    MenuYear2025();
    auto& s = rig.script;
    for (int i = 0; i < 5; ++i) s.Key(kVkDown);
    s.Key(kVkReturn).Type("2025").Key(kVkReturn).Key(kVkReturn);
    s.Key(kVkDown).Key(kVkReturn);
    s.Key(kVkHome).Key(kVkDown).Key(kVkInsert).Key(kVkEscape);
    s.Key(kVkEscape);
    (*Modules().Find(handover::kReportsMenu))();
    EXPECT_TRUE(s.Finished()) << s.ItemsLeft();
    const std::vector<tCertificateIndexEntry> index = ReadFile<tCertificateIndexEntry>("mz20.kli");
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].personalNo.str(), "00002");
}

// The report's font height holds while it is shown alone: every pitch
// prints at it, no font file changes, and afterwards each pitch has its
// file's height again.
TEST_F(Certificates, TheFontHeightOfTheReportLeavesTheFontFilesAlone) {
    Write("norm.fnt", "Height : 50\r\nFaceName : Courier New\r\n");
    Write("cond.fnt", "Height : 30\r\n");
    Write("12zn.fnt", "Height : 40\r\n");
    const std::string before = Read("norm.fnt") + Read("cond.fnt") + Read("12zn.fnt");
    {
        ScopedPrintFontHeight height(kCertificateFontHeight);
        for (const int pitch : {kPitchNormal, kPitchElite, kPitchCondensed})
            EXPECT_EQ(LoadPrintFont(pitch, 300, 300).height, 36) << pitch;
        ASSERT_TRUE(ParFlush());
        EXPECT_EQ(Read("norm.fnt") + Read("cond.fnt") + Read("12zn.fnt"), before);
    }
    EXPECT_EQ(LoadPrintFont(kPitchNormal, 300, 300).height, 50);
    EXPECT_EQ(LoadPrintFont(kPitchCondensed, 300, 300).height, 30);
}

// The January items of the unified report: an item already there is
// replaced, the employee's other items stay, a second run gives the same
// file; an employee the employee file does not hold gets none; the year of
// the data is the closed January's or the tax year before it.
TEST_F(Certificates, TheJanuaryItems) {
    for (const int dataYear : {2026, 2025}) {
        SCOPED_TRACE(dataYear);
        const std::string y = std::to_string(dataYear);
        WriteEmployees({EmployeeRecord("00001", "Adam")}, "mzpr" + y + ".dta");
        auto year = CertItems("00001", {{1, {{180, 40000}, {334, 3430}}}});
        const auto unknown = CertItems("00009", {{1, {{180, 20000}, {334, 1000}}}});
        year.insert(year.end(), unknown.begin(), unknown.end());
        WriteFile<tCumulativeItem>("mlnr" + y + ".dta", year);
        Write("data/mzrz" + y + ".dta", CertSettlementRecord("00001", 270, {0, 0, 0, 430, 0, 0, 0, 0, 0}));
        tJmhzItem old{};
        old.employee = "00001";
        old.child = " ";
        old.itemId = "10317";
        old.value = "99";
        tJmhzItem other = old;
        other.itemId = "10001";
        other.value = "ABC";
        WriteFile<tJmhzItem>("JHVyk2601.DTA", {other, old});
        ASSERT_TRUE(fMZOPIS20_2026().delej(2026, dataYear));
        EXPECT_EQ(ItemsOf("JHVyk2601.DTA"), (std::vector<std::string>{"00001| |10001|ABC", "00001| |10313|40000",
                                                                      "00001| |10316|", "00001| |10317|3000",
                                                                      "00001| |10318|"}));
        const std::string first = Read("data/JHVyk2601.DTA");
        ASSERT_TRUE(fMZOPIS20_2026().delej(2026, dataYear));
        EXPECT_EQ(Read("data/JHVyk2601.DTA"), first);
    }
}

// A second station collecting the January items waits until the first is
// done, then collects them itself.
TEST_F(Certificates, TheJanuaryItemsOfTwoStationsOneAfterTheOther) {
    WriteEmployees({EmployeeRecord("00001", "Adam")}, "mzpr2026.dta");
    WriteFile<tCumulativeItem>("mlnr2026.dta", CertItems("00001", {{1, {{180, 40000}, {334, 3430}}}}));
    OtherStation other;
    other.Holds(dir_ / "data", std::string(kCertificateItemsLock), 'W');
    ScopedWaitRecorder waits;
    waits.OnWait([&] { other.Ends(dir_ / "data"); });
    ASSERT_TRUE(fMZOPIS20_2026().delej(2026, 2026));
    ASSERT_FALSE(waits.shown().empty());
    EXPECT_EQ(ItemsOf("JHVyk2601.DTA").size(), 4u);
}

// A year without its files is asked about once: "no", and also "yes" when
// the files are still missing, goes on without items and says so.
TEST_F(Certificates, TheJanuaryItemsOfAYearWithoutFiles) {
    for (const char answer : {'N', 'A'}) {
        messages_.clear();
        rig.script.Key(answer);
        ASSERT_TRUE(fMZOPIS20_2026().delej(2026, 2024));
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_FALSE(Exists("data/JHVyk2601.DTA"));
    }
    EXPECT_EQ(ProtocolWith(" Chybí data roku 2024: položky 10313-10318 nezapsány"_cp).size(), 2u);
}

// The January closing from the main window's stage: the items of the
// closed January's certificates stand in its item file.
class CertificateClosing : public ClosingRunTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        JobSet("FJ", "A");
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("180", "Hrubá mzda"_cp), SheetKey("334", "Záloha daně"_cp)});
        WriteEmployees({EmployeeRecord("00001", "Kučera Tomáš"_cp)});
        WriteFile<tSheetLine>("ml.dta", {SheetLine("00001", 180, 1, 30000, "00010", "00010"),
                                         SheetLine("00001", 334, 1, 1930, "00010", "00010")});
        WriteStage(StageOf("NR", "01", "2026", 'A'));
        questions.months.assign(4, std::string("01"));
        questions.answers.assign(4, true);
        fMZNR().Context().questions = &questions;
        Modules().Register(kAccidentRateQuestion, [](std::string_view stored) { return std::string(stored); });
        JobSet("MZPROMIL", "4.2");
    }
    void TearDown() override {
        fMZNR().Context().questions = nullptr;
        CloseLookupsAndFlush();
        NetTest::TearDown();
    }
    ScriptedQuestions questions;
    ScopedModules modules_;
};

TEST_F(CertificateClosing, AJanuaryClosingStoresTheCertificatesItems) {
    InstallReportsMenu();
    Close();
    EXPECT_EQ(StageText(), "NR/01/2026/P");
    std::vector<std::string> items;
    for (const tJmhzItem& r : ReadFile<tJmhzItem>("JHVyk2601.DTA"))
        if (r.itemId.str() >= "10313" && r.itemId.str() <= "10318")
            items.push_back(r.employee.str() + "|" + r.itemId.str() + "|" + CutBlanks(r.value.str()));
    EXPECT_EQ(items, (std::vector<std::string>{"00001|10313|30000", "00001|10316|", "00001|10317|1930",
                                               "00001|10318|"}));
    EXPECT_EQ(ProtocolWith(" Položky 10313-10318 za rok 2026 do JHVyk2601.DTA"_cp).size(), 1u);
}

}  // namespace
}  // namespace zido::testing
