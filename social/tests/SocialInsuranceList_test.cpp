// The month's social-insurance list: a month of every kind of employee
// computed by hand for three years of different law, then the step as the
// closing runs it: its values, its settings, a run done twice, and the
// months it refuses without writing anything.
#include "social/SocialInsuranceList.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "closing/MonthClosing.h"
#include "closing/tests/closing_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "net/NetForeign.h"
#include "registers/MZStaty.h"
#include "services/codepage.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/records/JmhzItem.h"
#include "services/records/SickSlips.h"
#include "social/tests/items_fixture.h"
#include "social/tests/kill_fixture.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

tEmployee ListPerson(const std::string& pn, const std::string& kind, const std::string& occupation = "",
                 const std::string& pension = "", const std::string& country = "") {
    tEmployee e = EmployeeRecord(pn, "Novak Jan " + pn);
    e.birthNoSuffix = "1234";
    e.activityKind = kind;
    e.occupation = occupation;
    e.pension = pension;
    e.insuranceCountry = country;
    return e;
}

tDiscountListEntry Discounted(const std::string& pn, bool excluded = false) {
    tDiscountListEntry d{};
    d.personalNo = pn;
    d.name = "Novak Jan " + pn;
    d.birthDate = "05031985";
    d.birthNumber = "8503051234";
    d.reason = "A";
    d.hours = 8;
    d.text = FitText(excluded ? PadText("XXX", 'P', ' ', 33) : "", 50);
    return d;
}

// The month: gross, base and employee premium of each employee.
struct tMonthRow {
    const char* pn;
    long double gross, base, premium;
};
constexpr tMonthRow kMonth[] = {
    {"00001", 30000, 30000, 2130},  // ordinary
    {"00002", 40000, 40000, 2840},  // rescuer "Záchranář"
    {"00003", 20000, 20000, 1420},  // fire rescue service
    {"00004", 25000, 25000, 1775},  // risky work
    {"00005", 10000, 10000, 60},    // pensioner with the discount (DS)
    {"00006", 12000, 12000, 852},   // rescuer with the discount (ZS)
    {"00007", 8000, 8000, 48},      // pensioner grower (DO)
    {"00008", 3000, 0, 0},          // small-scale employment
    {"00009", 5000, 0, 0},          // agreement to complete a job
    {"00010", 12000, 12000, 72},    // agreement of a pensioner
    {"00011", 50000, 50000, 3550},  // executive
    {"00012", 1000, 0, 0},          // kind 99
    {"00013", 15000, 15000, 1065},  // missing from the employees
    {"00014", 20000, 0, 0},         // insured abroad
};

std::vector<tEmployee> MonthEmployees() {
    return {
        ListPerson("00001", "1    "),
        ListPerson("00002", "1    ", "Záchranář"_cp),
        ListPerson("00003", "1    ", "HASICHZS"),
        ListPerson("00004", "1    ", "RIZIKPOVO"),
        ListPerson("00005", "1    ", "", "1    012020"),
        ListPerson("00006", "1    ", "ZACHRANAR"),
        ListPerson("00007", "1    ", "OVOCE/ZEL", "1    012020"),
        ListPerson("00008", "1 M  "),
        ListPerson("00009", "11   "),
        ListPerson("00010", "11   ", "", "1    012020"),
        ListPerson("00011", "S    "),
        ListPerson("00012", "99   "),
        ListPerson("00014", "1    ", "", "", "SK"),
    };
}

std::vector<tSheetLine> MonthLines() {
    std::vector<tSheetLine> lines;
    for (const tMonthRow& r : kMonth) {
        lines.push_back(Line(r.pn, 180, r.gross));
        if (r.base != 0) lines.push_back(Line(r.pn, 301, r.base));
        if (r.premium != 0) lines.push_back(Line(r.pn, 310, r.premium));
    }
    return lines;
}

std::vector<tDiscountListEntry> MonthDiscounts() {
    // 00013 is on the list but not an employee; 00001 was excluded by the
    // net-wage run; 00099 has no sheet this month.
    return {Discounted("00005"), Discounted("00006"), Discounted("00001", true), Discounted("00099")};
}

TEST(SocialInsuranceList, MonthsComputedByHand) {
    struct Case {
        int year;
        long double ordinaryBase, rescuersBase, riskyBase;
        long double ordinaryPremium, rescuersPremium, riskyPremium;
        int pensioners;
        long double relief, toPay;
    } const cases[] = {
        // 2026: rescuers 29.8 %, risky work 27.8 % (589/1992 Sb. § 7 as of
        // 2026), the pensioners' relief of 6.5 %.
        {2026, 125000, 72000, 25000, 31000, 21456, 6950, 3, 1950, 72118},
        // 2025: risky work 26.8 %.
        {2025, 125000, 72000, 25000, 31000, 21456, 6700, 3, 1950, 71868},
        // 2024: no group of risky work and no relief of working pensioners;
        // the risky base belongs to the ordinary group. The rescuers pay
        // 29.8 % from 2023 on (589/1992 Sb. § 7 odst. 1 as of 1 January
        // 2023: the pension share 26.5 % instead of 21.5 %), not a rate
        // rising by a point a year.
        {2024, 150000, 72000, 0, 37200, 21456, 0, 0, 0, 71368},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const tSocialRates rates = SocialRatesOf(DeliveredLaw(), 0.248, c.year, 3);
        tSocialTotals t;
        const auto list = CollectSocialList(MonthLines(), MonthEmployees(), MonthDiscounts(), 3, c.year, t);
        ASSERT_EQ(list.size(), std::size(kMonth));
        for (const tSocialListEntry& e : list) AddToSocialTotals(e, rates, t);
        FinishSocialTotals(rates, t);
        EXPECT_EQ(t.gross, 251000);
        EXPECT_EQ(t.premium, 13812);
        EXPECT_EQ(t.ordinaryBase, c.ordinaryBase);
        EXPECT_EQ(t.rescuersBase, c.rescuersBase);
        EXPECT_EQ(t.riskyBase, c.riskyBase);
        EXPECT_EQ(t.ordinaryPremium, c.ordinaryPremium);
        EXPECT_EQ(t.rescuersPremium, c.rescuersPremium);
        EXPECT_EQ(t.riskyPremium, c.riskyPremium);
        // The discount: 5 % of the bases of 00005 and 00006 only.
        EXPECT_EQ(t.discountCount, 2);
        EXPECT_EQ(t.discountBase, 22000);
        EXPECT_EQ(t.discount, 1100);
        EXPECT_EQ(t.pensioners, c.pensioners);
        EXPECT_EQ(t.relief, c.relief);
        EXPECT_EQ(t.ToPay(), c.toPay);
    }
}

TEST(SocialInsuranceList, EveryEmployeeStartsAfresh) {
    tSocialTotals t;
    const auto list = CollectSocialList(MonthLines(), MonthEmployees(), MonthDiscounts(), 3, 2026, t);
    struct Case {
        std::size_t at;
        const char* group;
        std::int32_t kind;
        std::string note;
    } const cases[] = {
        {0, "", 0, "           "},
        {1, "Z", 0, "           "},
        {2, "H", 0, "           "},
        {4, "DS", 0, "      PRDU "},
        {5, "ZS", 0, "           "},
        {6, "DO", 0, "      PRDU "},
        {7, "", 0, "      Malý "_cp},
        {8, "", 0, "      DPP  "},
        {9, "D", 0, "      DPP D"},
        {10, "", 88, "      Jedna"},
        {11, "", 12, "           "},
        // Not an employee: no data of the one before, though it was on the
        // discount list and is neither counted nor listed there.
        {12, "", 200, "           "},
        {13, "", 0, "SK         "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(list[c.at].group, c.group);
        EXPECT_EQ(list[c.at].employeeKind, c.kind);
        EXPECT_EQ(list[c.at].note, c.note);
    }
    EXPECT_EQ(list[12].name, std::string(30, ' '));
    EXPECT_FALSE(list[12].found);
}

class SocialInsuranceStep : public ClosingTest {
protected:
    void SetUp() override {
        ClosingTest::SetUp();
        WriteData("pr2000.dta", Bytes(MonthEmployees()));
        WriteData("ml.dta", Bytes(MonthLines()));
        WriteData("Slevy2603.dta", Bytes(MonthDiscounts()));
        tStateRules sk{}, at{};
        sk.stateCode = "SK";
        at.stateCode = "AT";
        at.empSocialAmount = 999;  // last month's
        WriteData("Mzstat.dta", Bytes(std::vector<tStateRules>{sk, at}));
        // Every part 1 to 13 crowns; the second line's doubled; an unknown state.
        tForeignInsuranceLine a{}, b{}, unknown{};
        a.personalNo = b.personalNo = unknown.personalNo = "00014";
        a.stateCode = b.stateCode = "SK";
        unknown.stateCode = "XX";
        for (int i = 0; i < kForeignParts; ++i) {
            a.amounts[static_cast<std::size_t>(i)] = i + 1;
            b.amounts[static_cast<std::size_t>(i)] = 2 * (i + 1);
            unknown.amounts[static_cast<std::size_t>(i)] = 100;
        }
        WriteData("mz_c_szp.dta", Bytes(std::vector<tForeignInsuranceLine>{a, unknown, b}));
    }

    std::vector<tStateRules> States() const {
        const std::string bytes = ReadData("Mzstat.dta");
        std::vector<tStateRules> states(bytes.size() / sizeof(tStateRules));
        std::memcpy(static_cast<void*>(states.data()), bytes.data(), states.size() * sizeof(tStateRules));
        return states;
    }

    void ExpectStateAmounts() const {
        const std::vector<tStateRules> states = States();
        ASSERT_EQ(states.size(), 2u);
        // Employee's social parts 1-4 (10), employer's 5-11 (56), health 12 and 13; tripled.
        EXPECT_EQ(static_cast<long double>(states[0].empSocialAmount), 30);
        EXPECT_EQ(static_cast<long double>(states[0].erSocialAmount), 168);
        EXPECT_EQ(static_cast<long double>(states[0].empHealthAmount), 36);
        EXPECT_EQ(static_cast<long double>(states[0].erHealthAmount), 39);
        EXPECT_EQ(static_cast<long double>(states[1].empSocialAmount), 0);
        EXPECT_EQ(states[1].period.str(), "032026");
    }
};

TEST_F(SocialInsuranceStep, WritesTheReportTheValuesAndTheSettingsTheSameWhenRunAgain) {
    ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
    const std::string report = Read("MZ860326.TXT");
    // Line for line.
    EXPECT_EQ(TodayMarked(Cp1250ToUtf8(report)),
              FileContent(std::string(ZIDO_SOCIAL_TEST_FOLDER) + "/MZ860326.expected"));
    const std::string values = ReadData("mzsp0326.dta");
    const struct {
        const char* key;
        const char* value;
    } keys[] = {
        {"evz", "  125000"},         {"eodv", "   13812"},        {"evz_zachranari", "   72000"},
        {"evz_rizik", "   25000"},   {"epoj_zachranari", "   21456"}, {"epoj_rizik", "    6950"},
        {"eodvfirma", "   31000"},   {"epocet_sleva", "       2"},  {"evz_sleva", "   22000"},
        {"lslevy", "    1100"},      {"epocet_duch", "       3"},   {"evz_duch", "   30000"},
        {"esleva_duch", "    1950"}, {"k_uhrade", "      72118 "},
    };
    for (const auto& k : keys) EXPECT_EQ(ParGetWhole(DataPath("mzsp0326.dta"), k.key), k.value) << k.key;
    EXPECT_EQ(JobGet("MZ_OBD"), "032026");
    EXPECT_EQ(CutBlanks(JobGet("MZ_PP_SP")), "11");
    EXPECT_EQ(CutBlanks(JobGet("MZSP")), "72118");
    EXPECT_NE(report.find(" ******* POJISTNÉ K ÚHRADĚ ********* : ***       72118  ***"_cp), std::string::npos);
    // Only the two counted employees are in the discount list of the report.
    EXPECT_NE(report.find("Novak Jan 00005"), std::string::npos) << Cp1250ToUtf8(report);
    EXPECT_EQ(report.find("Novak Jan 00099"), std::string::npos);

    // The month's base in the discount list for the counted employees only.
    std::vector<tDiscountListEntry> discounts(4);
    const std::string stored = ReadData("Slevy2603.dta");
    ASSERT_EQ(stored.size(), sizeof(tDiscountListEntry) * discounts.size());
    std::memcpy(static_cast<void*>(discounts.data()), stored.data(), stored.size());
    const long double bases[] = {10000, 12000, 0, 0};
    for (std::size_t i = 0; i < discounts.size(); ++i) EXPECT_EQ(static_cast<long double>(discounts[i].base), bases[i]);

    ExpectStateAmounts();

    ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
    ExpectStateAmounts();
    EXPECT_EQ(ReadData("Slevy2603.dta"), stored);
    EXPECT_EQ(ReadData("mzsp0326.dta"), values);
    EXPECT_EQ(CutBlanks(JobGet("MZSP")), "72118");
}

tSickSlip2009 Slip(const std::string& pn, const std::string& from, long double planned, long double days,
                   long double hours) {
    tSickSlip2009 s{};
    s.personalNo = pn;
    s.fromDate = from;
    s.plannedWorkingDays = planned;
    s.compensatedWorkingDays = days;
    s.compensationHours = hours;
    return s;
}

class SocialInsuranceItems : public SocialInsuranceStep {
protected:
    void SetUp() override {
        SocialInsuranceStep::SetUp();
        WriteMonth(2026);
    }
    // The files of March of the year.
    void WriteMonth(int year) {
        const std::string yyyy = std::to_string(year), yy = yyyy.substr(2);
        year_ = year;
        std::vector<tEmployee> employees = MonthEmployees();
        // Hired on the 10th, 8 hours a day; a rescuer since 2020; a risky
        // worker leaving on the 15th; the one insured abroad reported under
        // the first one's number.
        employees[0].hireDate = "1003" + yyyy;
        employees[0].dailyHours = 8;
        employees[1].hireDate = "01012020";
        employees[3].hireDate = "01012020";
        employees[3].leaveDate = "1503" + yyyy;
        employees.back().linkText = FitText("KAM : 00001", 70);
        WriteData("pr2000.dta", Bytes(employees));
        WriteData("Slevy" + yy + "03.dta", Bytes(MonthDiscounts()));
        // Sickness 3 days, care 2, key 90 and the wage compensation of two
        // slips of the month (and one of February).
        std::vector<tSheetLine> lines = MonthLines();
        lines.insert(lines.begin() + 1, {Line("00001", 7, 3), Line("00001", 14, 2), Line("00001", 240, 2500),
                                         Line("00001", 90, 500)});
        WriteData("ml.dta", Bytes(lines));
        WriteData("mznl2009.dta", Bytes(std::vector<tSickSlip2009>{Slip("00001", "0203" + yyyy, 3, 2, 16),
                                                                    Slip("00001", "2002" + yyyy, 5, 5, 40),
                                                                    Slip("00001", "2303" + yyyy, 1, 1, 8)}));
        // The transfer of the month began the gross wage of the first one.
        WriteData("JHVyk" + yy + "03.DTA", Bytes(std::vector<tJmhzItem>{StoredItem("00001", "10286", "1000"),
                                                                         StoredItem("00001", "10001", "id")}));
    }
    // The records of the month's item file as "employee|child|item|value",
    // in order.
    std::vector<std::string> SortedItems() const {
        std::vector<std::string> out;
        for (const tJmhzItem& i : RecordsOfBytes<tJmhzItem>(ReadData("JHVyk2603.DTA")))
            out.push_back(i.employee.str() + "|" + i.child.str() + "|" + i.itemId.str() + "|" + CutBlanks(i.value.view()));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The data files of a snapshot put back as they were.
    void Restore(const std::map<std::string, std::string>& files) {
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data")) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && !files.contains(name) && !name.starts_with("FOT") && name != "PROTOKOL.PRT" &&
                name != "master.job")
                std::filesystem::remove(e.path());
        }
        for (const auto& [name, bytes] : files) WriteData(name, bytes);
        ResetKeyFiles();
    }
    std::string Item(const char* pn, const char* id) const {
        const std::string file = "JHVyk" + std::to_string(year_).substr(2) + "03.DTA";
        for (const tJmhzItem& i : RecordsOfBytes<tJmhzItem>(ReadData(file)))
            if (i.employee.str() == JmhzEmployeeKey(pn) && i.itemId.str() == id) return CutBlanks(i.value.view());
        return "(none)";
    }
    int year_ = 2026;
};

TEST_F(SocialInsuranceItems, TheItemsOfAMonthByElementTheAddedOnesOnceWhenDoneAgain) {
    ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
    const struct {
        const char* pn;
        const char* id;
        const char* value;
    } expected[] = {
        // Ordinary, sick and caring, hired on the 10th.
        {"00001", "10240", "1++"}, {"00001", "10357", "5"}, {"00001", "10358", "3"}, {"00001", "10359", "2"},
        {"00001", "10360", ""}, {"00001", "10362", ""}, {"00001", "10366", "5"}, {"00001", "10473", ""},
        // Both slips of March: 2 + 1 days, 16 + 8 hours, (3 x 8 - 16) + (1 x 8 - 8) hours without.
        {"00001", "10474", "3"}, {"00001", "10475", "2"}, {"00001", "10278", "24.0"}, {"00001", "10277", "8.0"},
        // The transfer's 1 000, the own gross and the one reported under this number.
        {"00001", "10286", "51000"}, {"00014", "10286", "(none)"},
        {"00001", "10477", "30500"}, {"00001", "10478", "30500"}, {"00001", "10245", "30000"},
        {"00001", "10370", "2130"}, {"00001", "10490", "false"}, {"00001", "10476", "0"}, {"00001", "10481", "7440"},
        {"00001", "10354", "2026-03-10"}, {"00001", "10241", "2026-03-10"}, {"00001", "10355", "2026-03-31"},
        {"00001", "10242", "2026-03-31"}, {"00001", "10356", "22"}, {"00001", "10001", "id"},
        // A rescuer at 29.8 %.
        {"00002", "10476", "11920"}, {"00002", "10479", "40000"}, {"00002", "10478", "0"}, {"00002", "10372", "false"},
        {"00002", "10354", "2026-03-01"}, {"00002", "10356", "31"},
        // Risky work at 27.8 % in 2026, leaving on the 15th.
        {"00004", "10476", "6950"}, {"00004", "10480", "25000"}, {"00004", "10478", "0"}, {"00004", "10355", "2026-03-15"},
        {"00004", "10356", "15"},
        // A pensioner since 2020 with the discount: his relief, then the discount's items.
        {"00005", "10240", "1D+"}, {"00005", "10481", "2480"}, {"00005", "10490", "true"}, {"00005", "10491", "650"},
        {"00005", "10372", "true"}, {"00005", "10374", "A"}, {"00005", "10373", "40"},
        // A pensioner grower.
        {"00007", "10481", "1984"}, {"00007", "10372", "false"}, {"00007", "10491", "520"}, {"00007", "10546", "true"},
        {"00007", "10547", "568"},
        // An agreement without a base.
        {"00009", "10245", "0"}, {"00009", "10370", "0"}, {"00009", "10476", "5000"}, {"00009", "10481", "0"},
        // Not an employee: no dates of the one before.
        {"00013", "10240", "1++"}, {"00013", "10354", "2026-03-01"}, {"00013", "10355", "2026-03-31"},
        {"00013", "10481", "3720"},
        // On the discount list without a sheet: no items.
        {"00099", "10372", "(none)"},
    };
    for (const auto& e : expected) EXPECT_EQ(Item(e.pn, e.id), e.value) << e.pn << " " << e.id;
    EXPECT_EQ(ParGetWhole(DataPath("h10278.dta"), "00001"), "     24.0");
    EXPECT_EQ(ParGetWhole(DataPath("h10277.dta"), "00001"), "      8.0");

    // Done again: the added items hold the month's hours and gross once.
    const std::string items = ReadData("JHVyk2603.DTA"), hours = ReadData("h10278.dta");
    ResetKeyFiles();
    ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
    EXPECT_EQ(ReadData("JHVyk2603.DTA"), items);
    EXPECT_EQ(ReadData("h10278.dta"), hours);
}

// An agreement to complete a job is insured in a month whose counted income
// (the base of key 301 with the part above the maximum, key 90) exceeds the
// highest income that founds no insurance, 11 999 in 2026 (act 187/2006 Sb.
// § 7a; the pension insurance follows it, act 155/1995 Sb. § 5): a month
// below it has no insured days, no base and no period of the pension record,
// its income is income of an uninsured activity. The form's own period
// stays, as the schema requires it of every form.
TEST_F(SocialInsuranceItems, AnAgreementIsInsuredOnlyAboveTheLimit_187_2006_Section7a) {
    const struct {
        const char* pn;
        const char* what;
        long double gross, base, key90;
        const char *days, *base245, *base477, *uninsured, *code, *from241;
    } cases[] = {
        {"00021", "no income in the month", 0, 0, 0, "0", "0", "0", "0", "(none)", "(none)"},
        {"00022", "income in the month below the limit", 5000, 0, 0, "0", "0", "0", "5000", "(none)", "(none)"},
        {"00023", "a base at the limit", 11999, 11999, 0, "0", "0", "0", "11999", "(none)", "(none)"},
        {"00024", "a base above the limit", 12000, 12000, 0, "31", "12000", "12000", "0", "T++", "2026-03-01"},
        {"00025", "above the limit with the part above the maximum", 12000, 11500, 500, "31", "11500", "12000",
         "500", "T++", "2026-03-01"},
    };
    std::vector<tEmployee> employees;
    std::vector<tSheetLine> lines;
    for (const auto& c : cases) {
        employees.push_back(ListPerson(c.pn, "11 T "));
        employees.back().hireDate = "01012025";
        if (c.gross != 0) lines.push_back(Line(c.pn, 180, c.gross));
        if (c.base != 0) lines.push_back(Line(c.pn, 301, c.base));
        if (c.key90 != 0) lines.push_back(Line(c.pn, 90, c.key90));
        // An agreement without a line of the month is not in the list.
        if (c.gross == 0) lines.push_back(Line(c.pn, 1, 0));
    }
    WriteData("pr2000.dta", Bytes(employees));
    WriteData("ml.dta", Bytes(lines));
    WriteData("Slevy2603.dta", "");
    ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Item(c.pn, "10356"), c.days);
        EXPECT_EQ(Item(c.pn, "10245"), c.base245);
        EXPECT_EQ(Item(c.pn, "10477"), c.base477);
        EXPECT_EQ(Item(c.pn, "10476"), c.uninsured);
        EXPECT_EQ(Item(c.pn, "10240"), c.code);
        EXPECT_EQ(Item(c.pn, "10241"), c.from241);
        EXPECT_EQ(Item(c.pn, "10242"), std::string(c.from241) == "(none)" ? "(none)" : "2026-03-31");
        EXPECT_EQ(Item(c.pn, "10354"), "2026-03-01");
        EXPECT_EQ(Item(c.pn, "10355"), "2026-03-31");
    }
}

// A list made by an earlier version kept only the values the added items
// had before it, and marked the item file it wrote with the byte-wise
// 64-bit FNV-1a of its content: a list made again over that file still
// knows it and adds the hours and the gross once.
TEST_F(SocialInsuranceItems, KnowsTheItemFileMarkedByAnEarlierVersion) {
    ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
    const std::string items = ReadData("JHVyk2603.DTA");
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : items) h = (h ^ c) * 1099511628211ULL;
    char mark[17];
    std::snprintf(mark, sizeof mark, "%016llx", static_cast<unsigned long long>(h));
    std::vector<KeyFileEntry> work, earlier;
    ASSERT_EQ(ReadKeyFileWhole(DataPath("hpuvod.dta"), work), 0);
    for (KeyFileEntry& e : work) {
        if (e.key == "ZAPSANO") e.value = mark;
        if (e.key == "OBDOBI" || e.key == "ZAPSANO" || e.key.find('/') != std::string::npos) earlier.push_back(e);
    }
    ASSERT_LT(earlier.size(), work.size());
    ASSERT_EQ(WriteKeyFileWhole(DataPath("hpuvod.dta"), earlier), 0);
    ResetKeyFiles();
    ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
    EXPECT_EQ(Item("00001", "10286"), "51000");
    EXPECT_TRUE(ReadData("JHVyk2603.DTA") == items);
}

// Made again after a later step ordered the item file anew and set an item
// of its own (as step L of the closing does): the gross and the hours are
// added once, and the file is the one that step left.
TEST_F(SocialInsuranceItems, MadeAgainAfterALaterStepOrderedTheItemFileAddsOnce) {
    ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
    tJmhzItemStore store;
    ASSERT_TRUE(store.OpenItems(DataPath("JHVyk2603.DTA")));
    store.SetItem({.employee = "", .child = "", .itemId = "10005", .value = "2026-04-02T08:00:00+02:00"});
    ASSERT_TRUE(store.SortItems());
    WriteData("JHVyk2603.DTA", store.Bytes());
    ResetKeyFiles();
    ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
    EXPECT_EQ(Item("00001", "10286"), "51000");
    EXPECT_EQ(Item("00001", "10278"), "24.0");
    EXPECT_EQ(Item("00001", "10277"), "8.0");
    EXPECT_TRUE(ReadData("JHVyk2603.DTA") == store.Bytes());
}

// Made again over a smaller list than its last run: the month's items are
// those that one run of the smaller list leaves. The items of the last run
// that the list no longer sets are gone, the gross reported under another
// number is taken back, and the items of other steps stay.
TEST_F(SocialInsuranceItems, MadeAgainOverASmallerListLeavesTheItemsOfTheSmallerListAlone) {
    // The transfer's identifiers of two employees who leave the list, and a
    // company item.
    std::vector<tJmhzItem> items = RecordsOfBytes<tJmhzItem>(ReadData("JHVyk2603.DTA"));
    items.push_back(StoredItem("00006", "10001", "id6"));
    items.push_back(StoredItem("00002", "10001", "id2"));
    items.push_back(StoredItem("", "10015", "15"));
    WriteData("JHVyk2603.DTA", Bytes(items));
    const auto start = Snapshot();
    const auto withoutLinesOf = [this](const char* pn) {
        std::vector<tSheetLine> lines;
        for (const tSheetLine& l : RecordsOfBytes<tSheetLine>(ReadData("ml.dta")))
            if (l.personalNo.str() != pn) lines.push_back(l);
        WriteData("ml.dta", Bytes(lines));
    };
    const struct {
        const char* what;
        std::function<void()> shrink;
        std::vector<std::array<const char*, 3>> expected;  // personal number, item, value
    } cases[] = {
        {"off the discount list",
         [this] { WriteData("Slevy2603.dta", Bytes(std::vector{Discounted("00005"), Discounted("00099")})); },
         {{"00006", "10374", "(none)"}, {"00006", "10373", "(none)"}, {"00006", "10372", "false"},
          {"00006", "10001", "id6"}, {"00005", "10374", "A"}, {"00005", "10372", "true"}}},
        {"off the sheets", [&] { withoutLinesOf("00002"); },
         {{"00002", "10057", "(none)"}, {"00002", "10476", "(none)"}, {"00002", "10001", "id2"},
          {"", "10015", "15"}}},
        {"reported under another number, off the sheets", [&] { withoutLinesOf("00014"); },
         {{"00001", "10286", "31000"}, {"00014", "10057", "(none)"}, {"00001", "10278", "24.0"}}},
        {"with the hours of compensation, off the sheets", [&] { withoutLinesOf("00001"); },
         // The transfer's 1 000 and the gross reported under the number.
         {{"00001", "10286", "21000"}, {"00001", "10278", "(none)"}, {"00001", "10057", "(none)"},
          {"00001", "10001", "id"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restore(start);
        ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
        ResetKeyFiles();
        c.shrink();
        ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
        const std::vector<std::string> again = SortedItems();
        for (const auto& [pn, id, value] : c.expected) EXPECT_EQ(Item(pn, id), value) << pn << " " << id;
        // One run of the smaller list.
        Restore(start);
        c.shrink();
        ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
        EXPECT_EQ(again, SortedItems());
    }
}

// March of 2024 and of 2025 by hand, the items that the law of the year
// changes; the rest are those of March 2026 above. Act 589/1992 Sb. § 7 as
// of each year: the employee 7.1 % (6.5 % pension, 0.6 % sickness), the
// employer 24.8 %, the rescuers' group 29.8 %; a group of risky work only
// from 2025, at 26.8 % (the pension part raised by 1 point), and the relief
// of working pensioners, 6.5 % of the base, only from 2025.
TEST_F(SocialInsuranceItems, TheItemsOfMarch2024And2025ByTheLawOfTheYear) {
    const struct {
        const char* pn;
        const char* id;
        const char* value2024;
        const char* value2025;
    } expected[] = {
        // Hired on the 10th: 22 days of the month; 7.1 % of 30 000; 24.8 %.
        {"00001", "10354", "2024-03-10", "2025-03-10"}, {"00001", "10355", "2024-03-31", "2025-03-31"},
        {"00001", "10356", "22", "22"}, {"00001", "10370", "2130", "2130"}, {"00001", "10481", "7440", "7440"},
        {"00001", "10477", "30500", "30500"}, {"00001", "10278", "24.0", "24.0"}, {"00001", "10277", "8.0", "8.0"},
        {"00001", "10474", "3", "3"}, {"00001", "10475", "2", "2"}, {"00001", "10286", "51000", "51000"},
        // A rescuer: 29.8 % of 40 000 in both years.
        {"00002", "10476", "11920", "11920"}, {"00002", "10479", "40000", "40000"}, {"00002", "10478", "0", "0"},
        // Risky work: in 2024 an ordinary base (24.8 % of 25 000 = 6 200
        // by the employer), in 2025 26.8 % of it in a group of its own.
        {"00004", "10476", "0", "6700"}, {"00004", "10480", "(none)", "25000"}, {"00004", "10478", "25000", "0"},
        {"00004", "10481", "6200", "6200"}, {"00004", "10372", "(none)", "false"},
        {"00004", "10355", "2024-03-15", "2025-03-15"}, {"00004", "10356", "15", "15"},
        // A pensioner with the discount: the relief 6.5 % of 10 000 in 2025 only.
        {"00005", "10240", "1D+", "1D+"}, {"00005", "10481", "2480", "2480"}, {"00005", "10490", "true", "true"},
        {"00005", "10491", "(none)", "650"}, {"00005", "10372", "true", "true"}, {"00005", "10373", "40", "40"},
        // A pensioner grower: 7.1 % of 8 000 = 568; the relief of 8 000 in 2025.
        {"00007", "10481", "1984", "1984"}, {"00007", "10491", "(none)", "520"}, {"00007", "10547", "568", "568"},
        // An agreement without a base; one missing from the employees.
        {"00009", "10476", "5000", "5000"}, {"00009", "10481", "0", "0"},
        {"00013", "10354", "2024-03-01", "2025-03-01"}, {"00013", "10481", "3720", "3720"},
    };
    for (int year : {2024, 2025}) {
        SCOPED_TRACE(year);
        WriteMonth(year);
        ResetKeyFiles();
        ASSERT_TRUE(SocialInsuranceOverview2023(3, year, 0.248, DeliveredLaw()));
        for (const auto& e : expected)
            EXPECT_EQ(Item(e.pn, e.id), year == 2024 ? e.value2024 : e.value2025) << e.pn << " " << e.id;
    }
}

// Killed before the list, at each change of its journal and after it, then
// done again: the items, the hours and the values of an uninterrupted list.
TEST_F(SocialInsuranceItems, KilledThenDoneAgainGivesTheFilesOfAnUninterruptedList) {
    const auto data = [this] {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data"))
            if (e.is_regular_file() && !e.path().filename().string().starts_with("FOT"))
                files[e.path().filename().string()] = ReadData(e.path().filename().string());
        return files;
    };
    const auto before = data();
    ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
    ResetKeyFiles();
    const auto uninterrupted = data();
    const std::string report = Read("MZ860326.TXT");
    for (int step = 0; step <= 6; ++step) {
        SCOPED_TRACE(step);
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data"))
            if (e.is_regular_file() && !before.contains(e.path().filename().string()))
                std::filesystem::remove(e.path());
        for (const auto& [name, bytes] : before) WriteData(name, bytes);
        RunKilled([step] {
            // 0: at the start; 1 to 5: at a change of the journal; 6: when done.
            if (step == 0) ::raise(SIGKILL);
            Modules().Register(handover::kJournalStep, [step](int at) {
                if (at == step) ::raise(SIGKILL);
            });
            SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw());
        });
        ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
        ResetKeyFiles();
        const auto after = data();
        EXPECT_EQ(DifferingFiles(uninterrupted, after), std::vector<std::string>{});
        EXPECT_EQ(after.size(), uninterrupted.size());
        EXPECT_EQ(Read("MZ860326.TXT"), report);
    }
}

// The closing's step C runs the list of the closed month's generation.
TEST_F(SocialInsuranceStep, TheClosingRunsItInStepC) {
    InstallSocialInsuranceList();
    ClosingSteps steps = DeliveredClosingSteps();
    tClosingContext c;
    c.employerSocialRate = 0.248;
    c.law = &DeliveredLaw();
    c.period.month = "03";
    c.period.year = "2022";
    ASSERT_TRUE(steps[static_cast<std::size_t>(ClosingStepId::SocialOverview)].work(c));
    // The older list: no rate groups, no discount.
    EXPECT_EQ(ParGetWhole(DataPath("mzsp0322.dta"), "evzfirma"), "  222000");
    EXPECT_EQ(ParGetWhole(DataPath("mzsp0322.dta"), "k_uhrade"), "");
    c.period.year = "2026";
    ASSERT_TRUE(steps[static_cast<std::size_t>(ClosingStepId::SocialOverview)].work(c));
    EXPECT_EQ(ParGetWhole(DataPath("mzsp0326.dta"), "k_uhrade"), "      72118 ");
}

TEST_F(SocialInsuranceStep, RefusesAMonthWithoutItsFilesAndWritesNothing) {
    const struct {
        const char* missing;
        std::string message;
    } cases[] = {
        {"pr2000.dta", "Neexistuje soubor pracovníků"_cp},
        {"ml.dta", "Nemáte provedeny čisté mzdy"_cp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        WriteData("pr2000.dta", Bytes(MonthEmployees()));
        WriteData("ml.dta", Bytes(MonthLines()));
        WriteData(c.missing, "");
        const Status s = SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw());
        EXPECT_FALSE(s);
        EXPECT_EQ(s.error(), c.message);
        EXPECT_FALSE(Has("mzsp0326.dta"));
        EXPECT_FALSE(Exists("MZ860326.TXT"));
    }
}

}  // namespace
}  // namespace zido::testing
