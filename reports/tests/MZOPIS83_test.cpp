// The payroll-sheet key extract: the report and its CSV copy in each
// order, with and without birth numbers, against the expected files; its
// columns, ratio, sums and subtotals at their limits; the refusals; and
// the whole run from the reports menu.
#include "reports/MZOPIS83.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <sstream>

#include "employees/tests/employee_fixture.h"
#include "net/SheetLine.h"
#include "platform/forms/keys.h"
#include "registers/Cis62.h"
#include "reports/MZOPIS.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/Error.h"
#include "services/common/startup.h"
#include "services/common/tests/other_station.h"
#include "services/common/text.h"
#include "services/common/tests/paths_fixture.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "ui/base/Handovers.h"
#include "ui/tests/printed_report.h"
#include "reports/tests/report_fixture.h"

namespace zido::testing {
namespace {

using namespace forms;

tEmployee ExtractPerson(const std::string& pno, const std::string& name, const std::string& centre, int category,
                        const std::string& born, const std::string& suffix, int sex = 0) {
    tEmployee e = EmployeeRecord(pno, name);
    e.costCentre = centre;
    e.category = static_cast<std::uint8_t>(category);
    e.birthDate = born;
    e.birthNoSuffix = suffix;
    e.sex = static_cast<std::uint8_t>(sex);
    return e;
}

class KeyExtract : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ForgetChosenYear();
        // The year 2025: five employees in three centres (two of the same
        // name), one more with items and no record.
        WriteEmployees({ExtractPerson("00001", "Nováková Jana"_cp, "00020", 1, "15031985", "1234", 1),
                        ExtractPerson("00002", "Černý Petr"_cp, "00010", 1, "01121970", "5678"),
                        ExtractPerson("00003", "Dvořák Karel"_cp, "00010", 3, "02021990", "0001"),
                        ExtractPerson("00004", "Dvořák Karel"_cp, "00020", 1, "03031991", "0002"),
                        ExtractPerson("00005", "Adam Ota", "00030", 2, "04041980", "0003")},
                       "mzpr2025.dta");
        WriteFile<tCumulativeItem>(
            "mlnr2025.dta",
            {CumulativeItem("00001", 2, 1, 20), CumulativeItem("00001", 180, 1, 3000.5), CumulativeItem("00001", 101, 1, 25000),
             CumulativeItem("00001", 2, 2, 19), CumulativeItem("00001", 180, 2, 2800), CumulativeItem("00001", 101, 2, 25000),
             CumulativeItem("00001", 10, 3, 7.5), CumulativeItem("00001", 101, 3, 99999),
             CumulativeItem("00002", 101, 1, 18000), CumulativeItem("00002", 101, 1, 1000), CumulativeItem("00002", 10, 2, 4),
             CumulativeItem("00002", 300, 1, 5),
             CumulativeItem("00003", 2, 1, 21), CumulativeItem("00003", 180, 1, 4000), CumulativeItem("00003", 101, 1, 30000),
             CumulativeItem("00004", 101, 2, 15000), CumulativeItem("00004", 180, 2, 500),
             CumulativeItem("00005", 101, 1, 12000),
             CumulativeItem("00009", 101, 1, 5000), CumulativeItem("00009", 2, 1, 10)});
    }
    void TearDown() override {
        ForgetChosenYear();
        EmployeeTest::TearDown();
    }
    tKeyExtractChoice Year2025(int sort, bool birthNumbers) const {
        tKeyExtractChoice c;
        c.data = ReportData::kCumulative;
        c.dataFile = "mlnr2025.dta";
        c.employeeFile = "mzpr2025.dta";
        c.year = "2025";
        c.keys = {"002", "180", "010", "101"};
        c.months.fill(true);
        c.months[0] = false;
        c.months[3] = false;  // March left out
        c.categories = {"00", "01", "03"};
        c.sort = sort;
        c.birthNumbers = birthNumbers;
        return c;
    }
    // The report and its copy as the expected files keep them (UTF-8, the
    // date replaced).
    std::string ReportText() const {
        return ReportAsExpected(Read("MZ83.TXT"));
    }
    std::string CsvText() const { return Cp1250ToUtf8(Read("XLS/MZ83.CSV")); }
    // The report's lines as written (code page 1250).
    std::vector<std::string> Lines() const { return ListingLines(Read("MZ83.TXT")); }

    ScopedModules modules_;
};

TEST_F(KeyExtract, TheReportInEachOrderAgainstTheExpectedFiles) {
    for (int sort = 1; sort <= 4; ++sort) {
        for (bool birth : {false, true}) {
            const std::string name = "MZ83_" + std::to_string(sort) + (birth ? "b" : "");
            SCOPED_TRACE(name);
            ASSERT_TRUE(WriteKeyExtract(Year2025(sort, birth)));
            EXPECT_EQ(ReportText(), ReportExpectedFile(name + ".expected"));
            EXPECT_EQ(CsvText(), ReportExpectedFile(name + ".csv.expected"));
        }
    }
    // Printed from the viewer, the PDF of the widest (centres and birth
    // numbers) gives back the report's text.
    const std::string printed = PrintedReportText(dir_, "MZ83", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ83.TXT"))));
}

// The items of an employee need not lie together: with the first item
// moved to the end, the file gives the same report.
TEST_F(KeyExtract, AnEmployeesItemsApartInTheFileGiveOneLine) {
    std::vector<tCumulativeItem> items = ReadFile<tCumulativeItem>("mlnr2025.dta");
    std::rotate(items.begin(), items.begin() + 1, items.end());
    WriteFile<tCumulativeItem>("mlnr2025.dta", items);
    ASSERT_TRUE(WriteKeyExtract(Year2025(1, false)));
    EXPECT_EQ(ReportText(), ReportExpectedFile("MZ83_1.expected"));
}

// The columns of the keys: up to 13 fit without birth numbers and 11 with
// them, the rest is cut off; the sum column comes with up to 12 (10).
TEST_F(KeyExtract, ColumnsAndTheSumColumnAtTheirLimits) {
    struct Case {
        int keys;
        bool birth;
        bool sum;
        std::size_t headerLength;  // the column header without its padding
    };
    const std::vector<Case> cases = {
        // The header's last key column ends in a blank.
        {12, false, true, 25 + 12 * 8 + 10}, {13, false, false, 25 + 13 * 8 - 1}, {14, false, false, 25 + 13 * 8 - 1},
        {10, true, true, 37 + 10 * 8 + 10},  {11, true, false, 37 + 11 * 8 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keys) + (c.birth ? " with birth numbers" : ""));
        tKeyExtractChoice choice = Year2025(1, c.birth);
        choice.keys.clear();
        for (int k = 101; k < 101 + c.keys; ++k) choice.keys.push_back(std::to_string(k));
        ASSERT_TRUE(WriteKeyExtract(choice));
        const std::vector<std::string> lines = Lines();
        const std::string header = CutBlanksRight(lines.at(7));
        EXPECT_EQ(header.size(), c.headerLength) << header;
        EXPECT_EQ(header.find("součet"_cp) != std::string::npos, c.sum);
        // The employee 00001: 50,000 of key 101 in the first column and,
        // with the sum column, the sum at its end.
        EXPECT_EQ(lines.at(9).substr(c.birth ? 38 : 25, 7), "  50000");
        const std::string first = CutBlanksRight(lines.at(9));
        EXPECT_EQ(first.ends_with("50000.00"), c.sum) << first;
    }
}

// A subtotal or total too large for its columns is listed key by key; the
// next centre goes on in columns.
TEST_F(KeyExtract, SumsTooLargeForTheColumnsAreListed) {
    WriteFile<tCumulativeItem>("mlnr2025.dta",
                               {CumulativeItem("00002", 101, 1, 6'000'000), CumulativeItem("00003", 101, 1, 4'000'000.25),
                                CumulativeItem("00004", 101, 1, 9'999'999), CumulativeItem("00004", 2, 1, 3)});
    tKeyExtractChoice c = Year2025(3, false);
    c.keys = {"002", "101"};
    ASSERT_TRUE(WriteKeyExtract(c));
    std::vector<std::string> body;
    for (const std::string& line : Lines())
        if (line.find("Součet"_cp) != std::string::npos || line.find("SOUČET"_cp) != std::string::npos ||
            line.find("Počet pracovníků"_cp) != std::string::npos || line.find(" : ") == 3)
            body.push_back(CutBlanksRight(line));
    EXPECT_EQ(body, (std::vector<std::string>{
                        "Součet za středisko : 00010"_cp,
                        "101 :   10 000 000.25",
                        "    Počet pracovníků :     2"_cp,
                        "    SOUČET za stř.:00020     3.0 9999999"_cp,
                        "    Počet pracovníků :     1"_cp,
                        " ** SOUČET CELKEM"_cp,
                        "002 :            3.00",
                        "101 :   19 999 999.25",
                    }));
}

// The refusals: nothing selected, and an employee without a record whose
// category 0 is not marked.
TEST_F(KeyExtract, NothingSelectedWritesNoReport) {
    tKeyExtractChoice c = Year2025(1, false);
    c.categories = {"01", "03"};
    c.keys = {"002"};
    c.centre = "00020";
    // Key 2 of the centre 00020: only 00001, in category 1.
    ASSERT_TRUE(WriteKeyExtract(c));
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines.at(7), std::string(45, ' ') + "VYBRANÉ STŘEDISKO : 00020"_cp);
    EXPECT_EQ(lines.at(10).substr(0, 5), "00001");
    EXPECT_EQ(lines.at(11).substr(0, 5), " ** S");
    std::filesystem::remove(dir_ / "MZ83.TXT");
    c.centre = "00030";
    const Status none = WriteKeyExtract(c);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.error(), kNothingSelected);
    c.centre = std::string(kAllCentres);
    c.keys.clear();
    EXPECT_EQ(WriteKeyExtract(c).error(), kNothingSelected);
    c.keys = {"002"};
    c.months = {};
    EXPECT_EQ(WriteKeyExtract(c).error(), kNothingSelected);
    c.months.fill(true);
    c.categories.clear();
    EXPECT_EQ(WriteKeyExtract(c).error(), kNothingSelected);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "MZ83.TXT"));
}

// A page begins when the lines of a page exceed the station's page length.
TEST_F(KeyExtract, PagesBreakAtThePageLength) {
    std::vector<tEmployee> people;
    std::vector<tCumulativeItem> items;
    for (int i = 1; i <= 30; ++i) {
        char pno[6];
        std::snprintf(pno, sizeof pno, "%05d", i);
        people.push_back(ExtractPerson(pno, "Osoba " + std::to_string(i), "00010", 1, "01011980", "0000"));
        items.push_back(CumulativeItem(pno, 101, 1, 1000 + i));
    }
    WriteEmployees(people, "mzpr2025.dta");
    WriteFile<tCumulativeItem>("mlnr2025.dta", items);
    StationSettings station = Settings();
    station.PageLines = 20;
    ScopedSettings scoped(station);
    ASSERT_TRUE(WriteKeyExtract(Year2025(1, false)));
    // 8 lines of the header, then 13 employees before the count exceeds 20.
    std::vector<std::size_t> pageStarts;
    const std::vector<std::string> lines = Lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i][0] == '\f') pageStarts.push_back(i);
    ASSERT_EQ(pageStarts.size(), 3u);
    EXPECT_EQ(lines.at(pageStarts[1] - 1).substr(0, 5), "00013");
    EXPECT_EQ(lines.at(pageStarts[1] + 9).substr(0, 5), "00014");
    EXPECT_EQ(lines.at(pageStarts[2] + 9).substr(0, 5), "00027");
}

// Another station running the same extract holds its read locks: this one
// reads beside it without waiting, and its report is whole.
TEST_F(KeyExtract, TwoStationsAtOnce) {
    OtherStation other;
    other.Holds(dir_ / "data", "mlnr2025.dta", 'R');
    other.Holds(dir_ / "data", "mzpr2025.dta", 'R');
    ScopedWaitRecorder waits;
    // Any wait would be a fault: it is cancelled at once and recorded.
    waits.CancelWaitsBeginningWith("");
    ASSERT_TRUE(WriteKeyExtract(Year2025(1, false)));
    EXPECT_TRUE(waits.shown().empty());
    EXPECT_EQ(ReportText(), ReportExpectedFile("MZ83_1.expected"));
    other.Ends(dir_ / "data");
}

// From the main window's button: item 1 on the month's sheet lines and on
// a year, every dialog answered through the script.
TEST_F(KeyExtract, FromTheReportsMenu) {
    InstallReportsMenu();
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("HM", "05", "2025", '0')});
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("002", "Dny"), SheetKey("101", "Mzda"), SheetKey("180", "Hodiny")});
    tCategory one{};
    one.category = "01";
    one.name = std::string(30, ' ');
    WriteFile<tCategory>("CI62.DTA", {one});
    WriteEmployees({ExtractPerson("00001", "Nováková Jana"_cp, "00020", 1, "15031985", "1234", 1)});
    tSheetLine line{};
    line.personalNo = "00001";
    line.key = 101;
    line.sequence = 0;
    line.amount = Real48(31000);
    line.costCentre = "00020";
    WriteFile<tSheetLine>("ml.dta", {line, line});
    auto& s = rig.script;
    s.Key(kVkReturn);                                             // the menu: item 1
    s.Key(kVkReturn);                                             // the month's sheets
    s.Key(kVkDown).Key(kVkInsert).Key(kVkEscape);                 // key 101
    s.Key(kVkInsert).Key(kVkEscape);                              // category 01
    s.Key(kVkReturn);                                             // all centres
    s.Key(kVkReturn);                                             // by personal number
    s.Key('N');                                                   // no birth numbers
    // Item 1 again, now on the year 2025 with months 1 and 2.
    s.Key(kVkReturn).Key(kVkDown).Key(kVkReturn).Type("2025").Key(kVkReturn);
    s.Key(kVkEscape);                                             // no key marked: nothing selected
    s.Key(kVkSpace).Key(kVkDown).Key(kVkSpace).Key(FunctionKey(2));
    s.Key(kVkInsert).Key(kVkEscape).Key(kVkReturn).Key(kVkReturn).Key('N');
    s.Key(kVkEscape);                                             // the menu ends
    const auto* menu = Modules().Find(handover::kReportsMenu);
    ASSERT_NE(menu, nullptr);
    (*menu)();
    EXPECT_TRUE(s.Finished());
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(CutBlanksRight(lines.at(4)), std::string(45, ' ') + "VYBRANÉ KATEGORIE : 01"_cp);
    EXPECT_EQ(CutBlanksRight(lines.at(7)), "00001 Nováková Jana        62000    62000.00"_cp);
    EXPECT_EQ(messages_.messages().back(), kNothingSelected);
}

}  // namespace
}  // namespace zido::testing
