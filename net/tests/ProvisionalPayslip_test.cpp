// The provisional payslip of the gross-wage window: the month's lines and
// standing items of an employee through the net computation, compared with
// what the net-wage run computes from the same month, and its report.
#include "net/ProvisionalPayslip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "employees/EmployeeItems.h"
#include "employees/MzPS.h"
#include "employees/tests/employee_fixture.h"
#include "gross/ProvisionalPayslip.h"
#include "gross/WageLine.h"
#include "gross/tests/month_sheet_fixture.h"
#include "net_fixture.h"
#include "registers/Cis51.h"
#include "registers/Cis60.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message_capture.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

// The keys of code list 60 of the month: incomes in both insurance bases
// (101, 102 also in the union dues), 240 outside them; their names.
const std::map<int, std::string>& Keys() {
    static const std::map<int, std::string> keys = {
        {1, "Odpracované dny"_cp},  {2, "Odpracované hodiny"_cp}, {101, "Základní mzda"_cp}, {102, "Prémie"_cp},
        {180, "Hrubá mzda"_cp},     {240, "Náhrada za nemoc"_cp},  {281, "Sleva na poplatníka"_cp},
        {332, "Sleva na děti"_cp}, {334, "Daň po slevách"_cp},      {385, "Na účet"_cp},
    };
    return keys;
}

tSheetKey SheetKey(int key, const std::string& name) {
    tSheetKey k{};
    k.key = FormatNumZero("@@@", Real48(key));
    k.name = FitText(name, 25);
    const bool insured = key == 101 || key == 102;
    k.inHealthBase = insured ? "1" : "0";
    k.inSocialBase = insured ? "1" : "0";
    k.inUnionDues = insured ? "1" : "0";
    k.inHolidayAverage = insured ? "1" : "0";
    return k;
}

// A gross-wage line of wage type 1: days and hours, then (key, amount) pairs.
tWageLine PayslipLine(const std::string& pn, double days, std::vector<std::pair<int, double>> pairs, int type = 1) {
    tWageLine l = EmptyWageLine();
    l.personalNo = pn;
    l.wageType = static_cast<std::uint16_t>(type);
    l.costCentre = "00010";
    l.daysKey = days != 0 ? 1 : 0;
    l.days = days;
    l.hoursKey = days != 0 ? 2 : 0;
    l.hours = days * 8;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        l.pairs[i].key = static_cast<std::uint16_t>(pairs[i].first);
        l.pairs[i].amount = pairs[i].second;
    }
    return l;
}

class ProvisionalPayslipTest : public NetDataFolderTest {
protected:
    void SetUp() override {
        NetDataFolderTest::SetUp();
        std::vector<tSheetKey> keys;
        for (const auto& [key, name] : Keys()) keys.push_back(SheetKey(key, name));
        Write("data/CI60.DTA", Bytes(keys));
        month_ = tGrossMonthValues{};
        month_.month = "03";
        month_.year = "2026";
        month_.keyNames.fill("Neznámý klíč            "_cp);
        for (const auto& [key, name] : Keys()) month_.keyNames[static_cast<std::size_t>(key)] = FitText(name, 24);
    }

    // The run's tables as the run window takes them from the same lists.
    tNetRunContext RunContext() const {
        tNetRunContext run;
        for (int key : {101, 102})
            run.keyInHealthBase[key] = run.keyInSocialBase[key] = run.keyInUnionDues[key] = run.keyInHolidayAverage[key] = 1;
        run.companyCopy.payslipOrder = 1;
        run.companyCopy.unionDuesMethod = 1;
        run.companyCopy.sicknessRate = 2.3L;
        run.currentMonth = month_.month;
        run.currentYear = month_.year;
        return run;
    }

    Result<tProvisionalPayslip> PayslipOf(const tEmployee& e) {
        month_.currentEmployee = e;
        return ComputeProvisionalPayslip(month_);
    }

    std::map<std::string, std::map<int, double>> RunSheets() {
        tNetRunContext run = RunContext();
        EXPECT_TRUE(RunNetWages(run).ok());
        std::map<std::string, std::map<int, double>> sheets;
        for (const tSheetLine& l : SheetLines(Read("data/ml.dta")))
            sheets[l.personalNo.str()][l.key] += static_cast<double>(l.amount.value());
        return sheets;
    }

    // The files of the data folder but the list windows' own settings.
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (const auto& f : std::filesystem::directory_iterator(dir_ / "data"))
            if (f.path().extension() != ".tab") names.push_back(f.path().filename().string());
        std::ranges::sort(names);
        return names;
    }

    tGrossMonthValues month_;
    ScopedMessageCapture messages_;
};

// A month of a small company: a full-time employee with a child and two
// lines and a standing item of the same key, an agreement worker taxed by
// withholding, a part-timer whose credit is above his tax, a manager above
// the yearly maximum of the social base (insured in February's sheet) and
// an employee with a second personal number. The payslip of each equals
// the payroll sheet the run computes from the same month.
TEST_F(ProvisionalPayslipTest, EveryEmployeeGetsTheSheetOfTheNetWageRun) {
    tEmployee agreement = NetEmployee("00002", "Dvořák Ivo"_cp);
    agreement.activityKind = "11";
    agreement.taxMethod = 1;
    // A second employment under a second personal number: the run computes
    // the two together.
    tEmployee first = NetEmployee("00005", "Erben Karel");
    first.linkText = "OSC2: 00006";
    tEmployee second = NetEmployee("00006", "Erben Karel");
    second.taxMethod = 2;
    const std::vector<tEmployee> employees = {NetEmployee("00001", "Adamec Jan"), agreement,
                                              NetEmployee("00003", "Cibulka Ota"), NetEmployee("00004", "Hora Pavel"),
                                              first, second};
    Write("data/pr2000.dta", Bytes(employees));
    const std::vector<tWageLine> lines = {
        PayslipLine("00001", 20, {{101, 42000}, {102, 3000}}), PayslipLine("00002", 0, {{101, 9000}}, 40),
        PayslipLine("00001", 0, {{102, 1000}}, 2),           PayslipLine("00003", 10, {{101, 14000}}),
        PayslipLine("00004", 20, {{101, 160000}}),           PayslipLine("00003", 0, {{240, 1500}}, 31),
        PayslipLine("00005", 20, {{101, 30000}}),            PayslipLine("00006", 5, {{101, 6000}})};
    std::vector<tWageLine> file = lines;
    file.insert(file.begin() + 2, DeletedWageLine());
    Write("data/MzHM.dta", Bytes(file));
    const std::vector<tStandingItem> items = {Item("00001", 102, 0, 1000), Item("00001", 281, 0, 2570),
                                              Item("00001", 332, 0, 1267), Item("00003", 281, 0, 2570),
                                              Item("00004", 281, 0, 2570), Item("00005", 281, 0, 2570)};
    Write("data/PS.dta", Bytes(items));
    Write("data/mzso0226.dta", MonthSheetRecord("00004", "Hora Pavel", "05031985", 301, 2300000));

    std::map<std::string, tProvisionalPayslip> payslips;
    for (const tEmployee& e : employees) {
        Result<tProvisionalPayslip> p = PayslipOf(e);
        ASSERT_TRUE(p.ok()) << p.error();
        payslips[e.personalNo.str()] = p.value();
    }
    // The payslip wrote nothing: no work file, no payroll sheets.
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"CI60.DTA", "MzHM.dta", "PS.dta", "mzso0226.dta", "pr2000.dta"}));

    // The same month as the run's merge gives it to the computation.
    std::vector<tSheetLine> work;
    for (const tWageLine& w : lines)
        ForEachSheetAmount(w, [&](int key, Real48 amount) { work.push_back(Line(w.personalNo.str(), key, amount)); });
    for (const tStandingItem& i : items) work.push_back(Line(i.personalNo.str(), i.key, i.amount));
    std::ranges::stable_sort(work, [](const tSheetLine& a, const tSheetLine& b) {
        return std::pair(a.personalNo.view(), a.key) < std::pair(b.personalNo.view(), b.key);
    });
    Write("data/vse.wrk", Bytes(work));
    const auto sheets = RunSheets();
    for (const auto& [pn, p] : payslips) {
        SCOPED_TRACE(pn);
        const std::map<int, double> sheet = sheets.count(pn) ? sheets.at(pn) : std::map<int, double>{};
        EXPECT_EQ(p.keys, sheet);
        EXPECT_EQ(p.netPay, sheet.count(385) ? sheet.at(385) : 0);
    }
    // By hand, 2026: 47 000 gross, social 7.1 % 3 337, health 4.5 % 2 115,
    // tax 15 % 7 050 less the credits 2 570 and 1 267: 3 213.
    EXPECT_EQ(payslips["00001"].keys.at(102), 5000);
    EXPECT_EQ(payslips["00001"].netPay, 47000 - 3337 - 2115 - 3213);
    EXPECT_EQ(payslips["00001"].deductions, 3337 + 2115 + 3213);
    // The agreement within the limit: 15 % withheld, no insurance.
    EXPECT_EQ(payslips["00002"].netPay, 9000 - 1350);
    // The manager's social insurance only on what was left of the maximum.
    EXPECT_EQ(payslips["00004"].keys.at(301), 2350416 - 2300000);
}

// The report: the heading, every key of the sheet with its name and mark,
// the tax after credits of 0 still listed, the employer's insurance and
// the other keys of 0 left out, and the two totals.
TEST_F(ProvisionalPayslipTest, TheReportListsTheKeysWithTheirMarksAndTheTotals) {
    Write("data/pr2000.dta", Bytes(std::vector<tEmployee>{NetEmployee("00003", "Cibulka Ota")}));
    Write("data/MzHM.dta", Bytes(std::vector<tWageLine>{PayslipLine("00003", 10, {{101, 14000}})}));
    Write("data/PS.dta", Bytes(std::vector<tStandingItem>{Item("00003", 281, 0, 2570)}));
    Result<tProvisionalPayslip> p = PayslipOf(NetEmployee("00003", "Cibulka Ota"));
    ASSERT_TRUE(p.ok()) << p.error();
    const std::vector<std::string>& r = p->lines;
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ(r[0], ".Předběžné stanovení částky k přijetí pro osč.:00003 - Cibulka Ota                   "_cp);
    EXPECT_EQ(r[1], "Není zohledněn případný příjem v měsíci z druhého prac.poměru a přesné srážky exekucí"_cp);
    EXPECT_EQ(r[2], std::string(80, '-'));
    auto line = [&](int key) -> std::string {
        const std::string head = FormatNum("###", Real48(key)) + " ";
        auto it = std::ranges::find_if(r, [&](const std::string& l) { return l.rfind(head, 0) == 0; });
        return it == r.end() ? "" : *it;
    };
    EXPECT_EQ(line(101), "101 Základní mzda            :   14000.00 "_cp);
    EXPECT_EQ(line(281), "281 Sleva na poplatníka      :    2570.00 !"_cp);
    EXPECT_EQ(line(180), "180 Hrubá mzda               :   14000.00 **"_cp);
    // 2 100 of tax, all of it taken by the credit.
    EXPECT_EQ(line(334), "334 Daň po slevách           :       0.00 *D"_cp);
    // Nor the keys of 0 the sheet keeps for its printouts.
    EXPECT_EQ(line(315), "");
    EXPECT_EQ(line(311), "");
    EXPECT_EQ(line(314), "");
    EXPECT_EQ(r[r.size() - 2], "*** Součet srážek z příjmů   : "_cp + FormatNumZero("#######.##-", Real48(p->deductions)));
    EXPECT_EQ(r.back(), "*** Částka k přijetí  ***    : "_cp + FormatNumZero("#######.##-", Real48(p->netPay)) + "***");
    EXPECT_GT(p->netPay, 10000);
    EXPECT_EQ(p->healthBase, p->keys.at(302));
}

// The union dues of the payslip come from the bands of code list 51 as the
// run reads them: 5 000 in the dues' base falls in the band up to 6 000.
TEST_F(ProvisionalPayslipTest, TheUnionDuesTakeTheBandsOfTheirList) {
    std::vector<tUnionDues> bands;
    for (const auto& [limit, dues] : {std::pair{"4000", 40}, std::pair{"6000", 55}}) {
        tUnionDues d{};
        d.amount = FitText(limit, 6);
        d.dues = dues;
        d.changed = "251231";
        bands.push_back(d);
    }
    Write("data/CI51.DTA", Bytes(bands));
    tEmployee member = NetEmployee("00003", "Cibulka Ota");
    member.unionDues = 2;
    Write("data/pr2000.dta", Bytes(std::vector<tEmployee>{member}));
    Write("data/MzHM.dta", Bytes(std::vector<tWageLine>{PayslipLine("00003", 10, {{101, 5000}})}));
    Result<tProvisionalPayslip> p = PayslipOf(member);
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_EQ(p->keys.at(371), 55);
}

// Only an employee insured in another state is refused (the run computes
// his foreign insurance); a blank country and one beginning with "CZ" pass.
TEST_F(ProvisionalPayslipTest, AnEmployeeInsuredAbroadGetsTheMessageInsteadOfThePayslip) {
    Write("data/MzHM.dta", Bytes(std::vector<tWageLine>{PayslipLine("00001", 20, {{101, 30000}})}));
    const struct {
        const char* country;
        bool refused;
    } cases[] = {{"", false}, {"CZ", false}, {" cz 203", false}, {"SK", true}, {"D", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        tEmployee e = NetEmployee("00001");
        e.insuranceCountry = c.country;
        Write("data/pr2000.dta", Bytes(std::vector<tEmployee>{e}));
        Result<tProvisionalPayslip> p = PayslipOf(e);
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(p->foreign, c.refused);
        EXPECT_EQ(p->lines.empty(), c.refused);
        if (c.refused) {
            EXPECT_EQ(p->messages, (std::vector<std::string>{"Cizí státní příslušník-pro výplatní lístek proveďte čisté mzdy"_cp}));
        }
    }
}

// The window's F5 reaches the payslip through the module registry; shown,
// it leaves the health-insurance base for the severance dialog.
TEST_F(ProvisionalPayslipTest, TheRegisteredPayslipLeavesTheHealthBaseInTheMonth) {
    ScopedModules modules;
    InstallProvisionalPayslip();
    Write("data/pr2000.dta", Bytes(std::vector<tEmployee>{NetEmployee("00001")}));
    Write("data/MzHM.dta", Bytes(std::vector<tWageLine>{PayslipLine("00001", 20, {{101, 30000}})}));
    GrossMonth() = month_;
    GrossMonth().currentEmployee = NetEmployee("00001");
    const auto* preview = Modules().Find(handover::kProvisionalPayslip);
    ASSERT_NE(preview, nullptr);
    (*preview)();
    EXPECT_EQ(GrossMonth().previewHealthBase, 30000);
    EXPECT_TRUE(messages_.messages().empty());
}

}  // namespace
}  // namespace zido::testing
