// The cumulative payroll sheets ("Nárustové mzdové listy", window TfMZ82):
// for every employee of a year one sheet with a row per payroll-sheet key
// that carried an amount, the twelve monthly amounts and their total, under
// a header with the employee's personal data; after the last sheet the
// company total sheet and the index of the pages.
//
// One run serves five callers, told apart by the window's mode:
//   1  the reports menu and the corrections window: year, order and months
//      asked, the yearly copies read, report "MZ82O" shown, index mz82o.kli;
//   2  step K of the month closing: the current record of the closing's
//      year, report "MZ82", index mz82.kli, and the year-to-date month
//      sheets "mzso<MM><YY>.dta" of the closed month;
//   4  the reports menu with the sick-leave details under every sheet:
//      report "MZ82N", index mz82n.kli;
//  22  the tax statements: the company's monthly totals of every key, kept
//      for the caller (MonthTotals) and in "mzrvzd.wrk"; report "MZ82RV",
//      index mz82RV.kli;
//  33  the advance-tax administration: the year asked, then as mode 22.
//
// Every output is written beside its file and put in place when complete,
// so a run killed anywhere leaves the earlier files whole, and a run done
// again writes the same files.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "services/common/Handover.h"
#include "services/common/Result.h"
#include "services/common/legalyears.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

inline constexpr int kSheetsMenuMode = 1, kSheetsClosingMode = 2, kSheetsSickLeaveMode = 4, kSheetsTotalsMode = 22,
                     kSheetsAdvanceTaxMode = 33;
// Keys 1 to 400 and the derived lines 401 to 404.
inline constexpr int kSheetRows = 404;

// One employee's (or the company's) amounts: [month 1..12][key 0..404].
using tSheetTable = std::array<std::array<long double, kSheetRows + 1>, 13>;

#pragma pack(push, 1)
// One page of the index of the sheets ("mz82*.kli").
struct tSheetIndexEntry {
    PStr<25> name;
    PStr<5> personalNo;
    std::int32_t page;
    Real48 sum330;  // the employee's key 330 over the year, as it stood when the page began
    Real48 sum331;
};
// One record of the month totals "mzrvzd.wrk": a key's twelve monthly
// company totals (records 1 to 400) or the employees counted by month
// (record 401).
struct tMonthTotalsRow {
    std::array<Real48, 12> month;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSheetIndexEntry, 48);
ZIDO_RECORD_SIZE(tMonthTotalsRow, 72);

inline constexpr std::string_view kMonthTotalsFile = "mzrvzd.wrk";
inline constexpr int kMonthTotalsRecords = 401;

// What a run asks the user; the dialogs of the program by default, a script
// in the tests.
class SheetsQuestions {
public:
    virtual ~SheetsQuestions() = default;
    // The year to work with, the field prefilled; nothing when left with Esc
    // (the typed text is still taken, as the value form keeps it).
    virtual std::string Year(std::string_view prefill) = 0;
    virtual bool YesNo(std::string_view question) = 0;
    // The order 1 to 4; 0 when the list was left without a choice.
    virtual int SortOrder() = 0;
    // The months added up (mode 1); all false for a cancelled choice.
    // `allMonths` tells that the fifth item (every month) was chosen.
    virtual std::array<bool, 13> Months(bool& allMonths) = 0;
    virtual void Message(std::string_view text) = 0;
};
SheetsQuestions& DialogSheetsQuestions();

// The page of the sheet being printed, as the sick-leave details under it
// use it: the lines counted on the page, a new page with the employee's
// header, and a line printed and counted.
class SheetPage {
public:
    virtual ~SheetPage() = default;
    virtual int LinesOnPage() const = 0;
    virtual void NewPage() = 0;
    virtual void Line(std::string_view text) = 0;
};

// The sick-leave details that mode 4 prints under every employee's sheet,
// registered by the sick-leave listings: prepared once with the year (a
// failure ends the run before anything is printed), called for each
// employee after the rows, and finished at the end of the run.
namespace handover {
inline constexpr Handover<Status(int year)> kSheetSickLeavePrepare{"TfMZ82.SickLeavePrepare"};
inline constexpr Handover<void(std::string_view personalNo, int year, SheetPage& page)> kSheetSickLeaveDetails{
    "TfMZ82.SickLeaveDetails"};
inline constexpr Handover<void()> kSheetSickLeaveFinish{"TfMZ82.SickLeaveFinish"};
}

// Called after each output of a run is in place: 1 the report, 2 the
// index, 3 the month sheets or the month totals (the tests stop the
// program there).
namespace handover {
inline constexpr Handover<void(int output)> kSheetsOutputWritten{"TfMZ82.OutputWritten"};
}

// The run's input beside the mode.
struct tSheetsRequest {
    int mode = kSheetsMenuMode;
    SheetsQuestions* questions = nullptr;  // the dialogs when none
    const LegalYears* law = nullptr;       // the program's table when none
    // Mode 2: the closed month and its year; other modes read the stage.
    int closingMonth = 0, closingYear = 0;
    // Mode 22: the year of the statements; 0 takes the chosen year of the
    // run (services/records/ChosenYear.h). Mode 33 asks the year and makes
    // the answer the chosen year.
    int year = 0;
};

struct tSheetsResult {
    Status status;            // a failure names the file; nothing of the run is in place then
    bool ended = false;       // the user ended the run before it wrote anything
    int year = 0;
    std::string report;       // the report's name
    int pages = 0;            // pages of employee sheets printed
    // Mode 22: the company's totals of keys 1 to 400 and the counts
    // (index 401), by month; all zeros for a year without items.
    std::vector<tMonthTotalsRow> totals;
};

// The run.
tSheetsResult RunCumulativeSheets(const tSheetsRequest& request);

// Pieces of the sheets, exposed for their tables of cases.
// The text of the employment type in the sheet header.
std::string EmploymentTypeText(std::string_view activityKind, int year);
// Whether the insurance country stands for insurance at home.
bool InsuredAtHome(std::string_view insuranceCountry);
// The rates of the derived lines in a month, from the legal table.
struct tSheetRates {
    long double social = 0, rescuers = 0, risky = 0, discount = 0, health = 0;
};
tSheetRates SheetRatesOf(const LegalYears& law, int year, int month);
// Fills keys 401 to 404 of month m of the table.
void DerivedLines(tSheetTable& t, int month, int year, const LegalYears& law, bool insuredAtHome = true);
void DerivedLines(tSheetTable& t, int month, int year, const tSheetRates& rates, bool insuredAtHome);
// The row of key k (1 to 404) of a table with its marks.
using tSheetMarks = std::array<std::array<bool, kSheetRows + 1>, 13>;
std::string SheetRow(int key, std::string_view label, const tSheetTable& t, const tSheetMarks& marks);

class TfMZ82 {
public:
    int mode = kSheetsMenuMode;
    SheetsQuestions* questions = nullptr;
    // Runs the sheets of the mode; modes 1 and 4 show the report.
    void PrintCumulativeSheets();
    const tSheetsResult& LastRun() const { return last_; }
    // The company's monthly totals of the last mode-22 run.
    const std::vector<tMonthTotalsRow>& MonthTotals() const { return last_.totals; }

private:
    tSheetsResult last_;
};

TfMZ82& fMZ82();

}  // namespace zido
