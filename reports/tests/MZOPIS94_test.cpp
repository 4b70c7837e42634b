// The income overview for benefit applications: the report and its CSV
// copy against expected files for each of the five orders over the second
// quarter of a fixture year (a month of nothing but a CSV line, one
// person's two employments joined by birth number and apart otherwise, a
// personal number without an employee left out, items outside the month
// table passed over), the empty report, a failed sort, the run from the
// reports menu, and two stations each in its own order at once.
#include "reports/MZOPIS94.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "platform/os/files.h"
#include "reports/MZOPIS.h"
#include "reports/tests/report_fixture.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/tests/other_station.h"
#include "services/records/ChosenYear.h"
#include "ui/base/Handovers.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using namespace forms;

tEmployee OverviewEmployee(const std::string& pno, const std::string& name, const std::string& centre,
                           const std::string& born, const std::string& hired, const std::string& left = "00000000",
                           int sex = 0) {
    tEmployee e = EmployeeRecord(pno, name);
    e.costCentre = centre;
    e.birthDate = born;
    e.birthNoSuffix = sex == 1 ? "5678" : "1234";
    e.hireDate = hired;
    e.leaveDate = left;
    e.sex = static_cast<std::uint8_t>(sex);
    return e;
}

class IncomeOverview : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ForgetChosenYear();
        // Josef Adamec works twice: 00001 and, from May, 00003.
        WriteEmployees({OverviewEmployee("00001", "Adamec Josef", "00200", "05031985", "15032020"),
                        OverviewEmployee("00002", "Bílá Marie"_cp, "00100", "12071990", "01042025", "30062025", 1),
                        OverviewEmployee("00003", "Adamec Josef", "00100", "05031985", "01052025"),
                        OverviewEmployee("00005", "Čermák Petr"_cp, "00100", "01011970", "01012010")},
                       "mzpr2025.dta");
        WriteFile<tCumulativeItem>("mlnr2025.dta",
                                   {CumulativeItem("00001", 180, 1, 99999),    CumulativeItem("00001", 180, 4, 30000),
                                    CumulativeItem("00001", 310, 4, 1350),     CumulativeItem("00001", 312, 4, 2130),
                                    CumulativeItem("00001", 334, 4, 3000),     CumulativeItem("00001", 401, 4, 777),
                                    CumulativeItem("00001", 180, 5, 20000),    CumulativeItem("00001", 230, 5, 4000),
                                    CumulativeItem("00001", 240, 5, 1500),     CumulativeItem("00001", 310, 5, 900),
                                    CumulativeItem("00001", 312, 5, 1420),     CumulativeItem("00001", 334, 5, 1800),
                                    CumulativeItem("00001", 180, 6, 30000),    CumulativeItem("00001", 310, 6, 1350),
                                    CumulativeItem("00001", 312, 6, 2130),     CumulativeItem("00001", 334, 6, 3000),
                                    CumulativeItem("00001", 180, 13, 5000),    CumulativeItem("00002", 180, 4, 20000),
                                    CumulativeItem("00002", 310, 4, 900),      CumulativeItem("00002", 312, 4, 1420),
                                    CumulativeItem("00002", 321, 4, 300),      CumulativeItem("00002", 233, 5, 12000),
                                    CumulativeItem("00002", 180, 6, 5000),     CumulativeItem("00002", 181, 6, 5000),
                                    CumulativeItem("00003", 185, 5, 10000.5L), CumulativeItem("00003", 310, 5, 450),
                                    CumulativeItem("00003", 312, 5, 710),      CumulativeItem("00003", 334, 5, 1000),
                                    CumulativeItem("00003", 250, 6, 2000),     CumulativeItem("00003", 189, 6, 1000),
                                    CumulativeItem("00003", 325, 6, 150),      CumulativeItem("00004", 180, 4, 50000),
                                    CumulativeItem("00005", 180, 7, 25000)});
    }
    void TearDown() override {
        ForgetChosenYear();
        EmployeeTest::TearDown();
    }
    tIncomeOverviewChoice SecondQuarter(IncomeOverviewSort sort) const {
        tIncomeOverviewChoice c;
        c.year = "2025";
        c.cumulativeFile = "mlnr2025.dta";
        c.employeeFile = "mzpr2025.dta";
        for (int m = 4; m <= 6; ++m) c.months[static_cast<std::size_t>(m)] = true;
        c.sort = sort;
        return c;
    }
    std::vector<std::string> Lines() const { return ListingLines(Read("MZ94.TXT")); }

    ScopedModules modules_;
};

TEST_F(IncomeOverview, EachOrderAgainstTheExpectedFiles) {
    for (int sort = 1; sort <= 5; ++sort) {
        SCOPED_TRACE(sort);
        ASSERT_TRUE(WriteIncomeOverview(SecondQuarter(static_cast<IncomeOverviewSort>(sort))));
        const std::string name = "MZ94_" + std::to_string(sort);
        EXPECT_EQ(ReportAsExpected(Read("MZ94.TXT")), ReportExpectedFile(name + ".expected"));
        EXPECT_EQ(Cp1250ToUtf8(Read("XLS/MZ94.CSV")), ReportExpectedFile(name + ".csv.expected"));
    }
    EXPECT_EQ(WorkFilesLeft(), 0);
    // No sorted copy is left in the data folder, nor made there.
    EXPECT_FALSE(Exists("data/mlnar.srt"));
    const std::string printed = PrintedReportText(dir_, "MZ94", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ94.TXT"))));
}

// The month table's values by the key formulas, the CSV's columns apart.
TEST_F(IncomeOverview, TheMonthValues) {
    std::array<long double, 401> k{};
    const std::pair<int, long double> amounts[] = {
        {180, 1000}, {185, 200}, {181, 50},  {195, 30},  {187, 7},   {188, 8},   {189, 9},  {190, 10},
        {310, 11},   {313, 12},  {312, 13},  {338, 14},  {339, 15},  {334, 16},  {321, 17}, {325, 18},
        {330, 19},   {230, 100}, {232, 200}, {233, 300}, {250, 400}, {251, 500}, {240, 600}};
    for (const auto& [key, amount] : amounts) k[static_cast<std::size_t>(key)] = amount;
    const tIncomeOverviewMonth v = IncomeOverviewMonth([&k](int key) { return k[static_cast<std::size_t>(key)]; });
    EXPECT_EQ(v.income, 1000 + 200 - 50 + 30 + 7 + 8 + 9 + 10 - 11 - 12 - 13 - 14 - 15 - 16 - 17 - 18 - 19);
    EXPECT_EQ(v.sick, 100 + 200 + 300 + 400 + 500 + 600);
    EXPECT_EQ(v.sickness, 100 + 400 + 200);
    EXPECT_EQ(v.maternity, 300);
    EXPECT_EQ(v.compensation, 600);
    EXPECT_EQ(v.insurance, 11 + 12 + 13 + 14 + 15);
}

// A failed sort is told and leaves the earlier report as it was; nobody of
// the items in the employee file gives the two lines of an empty report.
TEST_F(IncomeOverview, AFailedSortAndTheEmptyReport) {
    ASSERT_TRUE(WriteIncomeOverview(SecondQuarter(IncomeOverviewSort::kName)));
    const std::string before = Read("MZ94.TXT");
    SortParams tight;
    tight.recordLimit = 3;
    const Status failed = WriteIncomeOverview(SecondQuarter(IncomeOverviewSort::kCentreName), tight);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().empty());
    EXPECT_EQ(Read("MZ94.TXT"), before);
    EXPECT_EQ(WorkFilesLeft(), 0);

    WriteEmployees({OverviewEmployee("00009", "Nikdo", "00100", "01011970", "01012010")}, "mzpr2025.dta");
    for (const IncomeOverviewSort sort : {IncomeOverviewSort::kPersonalNo, IncomeOverviewSort::kPerson}) {
        ASSERT_TRUE(WriteIncomeOverview(SecondQuarter(sort)));
        EXPECT_EQ(Lines(), (std::vector<std::string>{"Přehled příjmů za zvolené období - den: "_cp + TodayText(),
                                                     "Nejsou data"}));
    }
}

// From the reports menu: the second quarter by name and birth number,
// shown; Esc in the order runs nothing and is back in the report list; then
// the period list left with Esc, which gives the page header without lines;
// a year without data ends at the question.
TEST_F(IncomeOverview, FromTheReportsMenu) {
    InstallReportsMenu();
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("HM", "02", "2026", '0')});
    std::vector<std::string> shown;
    Modules().Register(handover::kReportViewer, [&shown](std::string_view name) { shown.emplace_back(name); });
    auto& s = rig.script;
    for (int i = 0; i < 7; ++i) s.Key(kVkDown);
    s.Key(kVkReturn).Type("2025").Key(kVkReturn);
    s.Key(kVkDown).Key(kVkReturn);               // "  II.čtvrtletí"
    s.Key(kVkDown).Key(kVkDown).Key(kVkReturn);  // by name and birth number
    s.Then([&] { EXPECT_EQ(ReportAsExpected(Read("MZ94.TXT")), ReportExpectedFile("MZ94_3.expected")); });
    s.Key(kVkReturn).Type("2025").Key(kVkReturn).Key(kVkDown).Key(kVkReturn).Key(kVkEscape);  // no order
    s.Then([&] {
        EXPECT_EQ(ReportAsExpected(Read("MZ94.TXT")), ReportExpectedFile("MZ94_3.expected"));
        EXPECT_EQ(shown, std::vector<std::string>{"MZ94"});
    });
    s.Key(kVkReturn).Type("2025").Key(kVkReturn).Key(kVkEscape);  // no period
    s.Key(kVkReturn);                                             // by name and birth number
    s.Then([&] {
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[7], std::string(15, ' ') + "POČÍTÁNO Z MĚSÍCŮ :"_cp);
        EXPECT_EQ(lines[9], std::string(128, '='));
        EXPECT_EQ(Read("XLS/MZ94.CSV").find('\n'), Read("XLS/MZ94.CSV").size() - 1);
    });
    s.Key(kVkReturn).Type("2019").Key(kVkReturn).Type("n");  // no data for 2019
    s.Key(kVkEscape);
    (*Modules().Find(handover::kReportsMenu))();
    EXPECT_TRUE(s.Finished()) << s.ItemsLeft();
    EXPECT_EQ(shown, (std::vector<std::string>{"MZ94", "MZ94"}));
}

// The station 02 runs the overview by name and birth number in its own
// working folder while this station is between its sort and its report by
// name: each report is that of its own order.
const char* g_secondStationFolder = nullptr;
bool g_secondStationRan = false;
int g_secondStationResult = -1;

void RunSecondStationInside(const std::string& path) {
    if (g_secondStationRan || path.find("MZ94") == std::string::npos) return;
    g_secondStationRan = true;
    g_secondStationResult = RunAsStation02([] {
        os::WatchFileChanges(nullptr);
        std::filesystem::current_path(g_secondStationFolder);
        ResetKeyFiles();
        ResetFolderCaches();
        tIncomeOverviewChoice c;
        c.year = "2025";
        c.cumulativeFile = "mlnr2025.dta";
        c.employeeFile = "mzpr2025.dta";
        for (int m = 4; m <= 6; ++m) c.months[static_cast<std::size_t>(m)] = true;
        c.sort = IncomeOverviewSort::kPerson;
        return WriteIncomeOverview(c) ? 0 : 1;
    });
}

TEST_F(IncomeOverview, TwoStationsAtOnceEachInItsOrder) {
    const std::filesystem::path station = dir_ / "st2";
    std::filesystem::create_directories(station);
    for (const char* name : {"data.adr", "drives.map"})
        if (std::filesystem::exists(dir_ / name)) std::filesystem::copy_file(dir_ / name, station / name);
    const std::string folder = station.string();
    g_secondStationFolder = folder.c_str();
    g_secondStationRan = false;
    os::WatchFileChanges(RunSecondStationInside);
    const Status mine = WriteIncomeOverview(SecondQuarter(IncomeOverviewSort::kName));
    os::WatchFileChanges(nullptr);
    ASSERT_TRUE(mine) << mine.error();
    ASSERT_TRUE(g_secondStationRan);
    EXPECT_EQ(g_secondStationResult, 0);
    EXPECT_EQ(ReportAsExpected(Read("MZ94.TXT")), ReportExpectedFile("MZ94_2.expected"));
    EXPECT_EQ(ReportAsExpected(Read("st2/MZ94.TXT")), ReportExpectedFile("MZ94_3.expected"));
    EXPECT_EQ(Cp1250ToUtf8(Read("st2/XLS/MZ94.CSV")), ReportExpectedFile("MZ94_3.csv.expected"));
}

}  // namespace
}  // namespace zido::testing
