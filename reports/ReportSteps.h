// The steps every payroll report opens with, and the frame it prints
// through. A report calls the steps it needs in its order; each asks the
// user through the standard dialogs and gives back the selection it made.
// The year of the reports is the chosen year of the run
// (services/records/ChosenYear.h): the menu sets it to the period's year,
// every year choice moves it, and with it come the year's cumulative
// record and employee file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "employees/Employee.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/real48.h"

namespace zido {

class ScopedDataLock;

// The data a report reads: the month's payroll-sheet lines or the
// cumulative record of a year; kEnd when the user ended the report
// (" K O N E C " or Esc).
enum class ReportData { kEnd = 0, kMonth = 1, kCumulative = 2 };
ReportData FileChoice(int column, int row);

// The data of a report chosen: the file choice and, for the cumulative
// record, the year choice; the item file, the employee file and the year
// (of the cumulative record) with it. False when the user ended the report.
struct tReportDataChoice {
    ReportData data = ReportData::kMonth;
    std::string dataFile = "ml.dta";
    std::string employeeFile = "pr2000.dta";
    std::string year;
};
bool ChooseReportData(int column, int row, tReportDataChoice& choice);

// The items of a report's data file in their stored order, the file read
// whole under a read lock: the cumulative record's items, or the month's
// payroll-sheet lines as month 1 (a month's file counts whole). A file that
// cannot be read is the failure, naming it; a missing file holds none.
using ReportItemSink = std::function<void(std::string_view personalNo, int key, int month, Real48 amount)>;
Status ReadReportItems(ReportData data, const std::string& file, const ReportItemSink& each);

// Asks the report year until its cumulative record and employee file are
// there or the user gives up; the year then is the chosen year of the run
// (also when given up). False: the report ends without output.
bool YearChoice(int column, int row);
// What a report's year choice differs in: the files whose data it needs
// (the employees alone, or with the cumulative record), the processing
// year, whose payroll lies in the current files ("pr2000.dta",
// "mlnar.dta") rather than in its archives (0: the archives of every year),
// a note told of each year as it is chosen, before its files are looked for
// (none: nothing told), and a refusal of a year the report does not serve,
// told before its files are looked for (empty: served).
enum class YearFilesNeeded { kBoth, kEmployees };
struct tYearChoiceRule {
    YearFilesNeeded needed = YearFilesNeeded::kBoth;
    int processingYear = 0;
    std::function<void(int year)> chosen;
    std::function<std::string(int year)> refusal;
};
bool YearChoice(int column, int row, const tYearChoiceRule& rule);
inline std::string YearNotAvailableText(std::string_view year) {
    return "Data pro rok "_cp + std::string(year) + " nejsou k dispozici. NOVÁ VOLBA ?"_cp;
}

// The months ticked, index 1 to 12; none when the dialog was cancelled.
using tMonthMarks = std::array<bool, 13>;
inline constexpr std::string_view kMonthMarkingTitle = "Vyberte měsíce-označ myší nebo kl.Mezera"_cpv;
tMonthMarks MonthMarking(int column, int row, std::string_view title = kMonthMarkingTitle);
// The same with the width of the first item (which sets the dialog's);
// nothing when the dialog was cancelled.
std::optional<tMonthMarks> MonthMarkingAnswer(int column, int row, std::string_view title, std::size_t firstWidth);

// The payroll-sheet keys the user marks in the key list of the report year
// (code list 61 before 2008, else 60), three digits each, in list order.
std::vector<std::string> KeyMarking();
// The worker categories marked in code list 62 (at most 100), two digits
// each, and whether an employee's category passes them.
std::vector<std::string> CategoryMarking(std::size_t limit = 100);
bool CategoryIncluded(const std::vector<std::string>& marked, int category);

// One cost centre (five characters, zeros on the left) or "-1" for all,
// and whether an employee's centre passes it.
inline constexpr std::string_view kAllCentres = "-1";
std::string CentreChoice(int column, int row);
bool CentreIncluded(std::string_view choice, std::string_view centre);

// The order of a report, 1 to the number of items; 0 when the choice is
// left with Esc (or the program is asked to end): the report is not run.
const std::vector<std::string>& StandardSortItems();
int SortChoice(const std::vector<std::string>& items = StandardSortItems());

bool BirthNumberQuestion(int column, int row);

// The employees of a report's employee file, read once under a read lock
// held until the lookup is dropped, found by binary search on the
// upper-cased personal number, the personal fields unscrambled. A number
// looked for again is not searched again: a report sorted by something
// else than the person meets the same people line after line.
class EmployeeLookup {
public:
    EmployeeLookup();
    ~EmployeeLookup();
    EmployeeLookup(const EmployeeLookup&) = delete;
    EmployeeLookup& operator=(const EmployeeLookup&) = delete;

    // A file that cannot be read is the failure, naming it; a missing file
    // holds no employee.
    Status Open(const std::string& file);
    // The employee, or none.
    const tEmployee* Find(std::string_view personalNo);

private:
    std::vector<tEmployee> records_;
    std::vector<std::string> keys_;  // the upper-cased personal numbers
    std::unordered_map<std::string, std::int32_t> searched_;  // number -> what the search gave
    std::unique_ptr<ScopedDataLock> lock_;
    tEmployee found_{};
};

// The birth number as the reports print it, 'YYMMDD/SSSS' (11 characters).
std::string PrintedBirthNumber(const tEmployee& e);

// The order of the reports' sort keys by name: without diacritics and
// upper-cased, byte by byte. Both changes keep one byte for one byte, so a
// table of the 256 bytes does the work of the two text functions at every
// comparison.
const std::array<unsigned char, 256>& ReportCollation();

// The page length of the station's reports (LIMRAD, 64 when unset).
int ReportPageLength();

// A report with the common page header: the report title and the date in
// the header line with the report's gap, its title lines, its column
// header, the CSV header on the first page and a rule of '='.
class ReportFrame {
public:
    ReportFrame(std::string name, int width, int gap) : name_(std::move(name)), width_(width), gap_(gap) {}

    void Open();
    // Whether a page must begin before the next lines: none begun yet, or
    // the lines counted exceed the page length less `reserve`.
    bool PageDue(int reserve = 0) const { return page_ == 0 || lines_ > ReportPageLength() - reserve; }
    void PageHeader(const std::vector<std::string>& titles, std::string_view columns, std::string_view csvColumns);
    void Line(std::string_view text);
    void Csv(std::string_view text);
    // Closes the report and shows it.
    void Finish();

    int Page() const { return page_; }
    int Lines() const { return lines_; }
    void SetLines(int lines) { lines_ = lines; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    int width_, gap_;
    int page_ = 0, lines_ = 0;
};

}  // namespace zido
