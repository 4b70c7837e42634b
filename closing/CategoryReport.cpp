/*
 * Sums payroll items by employee category and prints them with headcounts and full-time
 * equivalents. Mode 1 reads the month's sheet lines, mode 2 the running year's cumulative record,
 * and mode 3 a chosen year with chosen months and centres. Prepare and ChoosePeriod fix the year,
 * files, key names and day counts; Collect then gathers one employee at a time in table_, and
 * ProcessEmployee moves the sums into slots_ and the regime totals. The printing steps work from
 * those totals, and they must run in order, because PrintPages builds the sums that PrintSummary
 * prints. At the end the slots are written to a work file.
 */
#include "closing/CategoryReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "closing/ClosingFiles.h"
#include "employees/Employee.h"
#include "net/SheetLine.h"
#include "registers/Cis30.h"
#include "registers/Cis60.h"
#include "registers/Cis61.h"
#include "registers/Kalendar.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Volby.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// Keys 0 to 400; row 0 also collects the items whose key is above 400.
constexpr int kKeys = 401;
// Amounts under these keys are days and become hours by the employee's daily hours. The order is
// that of dayEquivalent_, and the same keys make up the sum s in ProcessEmployee.
constexpr int kDayKeys[] = {3, 4, 5, 8, 13, 15, 19};
constexpr std::string_view kAmount = "### ### ###.##-";
constexpr std::string_view kFraction = "# ### ###.####-";
constexpr std::string_view kCsvAmount = "###########,##-";

// One weekly working time: hours selects the employees, norm is the daily divisor, and suffix
// prints that same divisor, so the two must agree. The position in kRegimes is the second index of
// hours_.
struct Regime {
    double hours;
    double norm;
    std::string_view label;
    std::string_view suffix;
    std::string_view mask;
};
// The weekly regimes in the order of the summary.
const Regime kRegimes[4] = {
    {40, 8, "Průměrný přepočtený počet zaměstnanců za zvolené období v prac.režimu 40    hod./týden :"_cpv, "*8) =",
     "########.##"},
    {37.5, 7.5, "Průměrný přepočtený počet zaměstnanců za zvolené období v prac.režimu 37.5  hod./týden :"_cpv,
     "*7.5) =", "######.##"},
    {38.75, 7.75, "Průměrný přepočtený počet zaměstnanců za zvolené období v prac.režimu 38.75 hod./týden :"_cpv,
     "*7.75) =", "#####.##"},
    {30, 6, "Průměrný přepočtený počet zaměstnanců za zvolené období v prac.režimu 30    hod./týden :"_cpv, "*6) =",
     "########.##"},
};
// Indexed by the group that ProcessEmployee derives from the reduced capacity.
const std::string_view kGroupTitles[3] = {
    "PRACOVNÍCI BEZ ZDRAVOTNÍHO POSTIŽENÍ"_cpv,
    "PRACOVNÍCI SE ZDRAVOTNÍM POSTIŽENÍM BEZ ZTP/P"_cpv,
    "PRACOVNÍCI SE ZDRAVOTNÍM POSTIŽENÍM SE ZTP/P"_cpv,
};

std::string Two(int n) {
    char t[8];
    std::snprintf(t, sizeof t, "%02d", n % 100);
    return t;
}

// A leaving date counts as missing when it is zeros, eight blanks or empty. Any other text counts
// as a date, whether or not it is a valid one.
bool LeavePresent(std::string_view leave) { return leave != "00000000" && leave != "        " && !leave.empty(); }


// One run of the report.
class CategoryRun {
public:
    CategoryRun(int mode, CategoryReportQuestions& ask) : mode_(mode), ask_(ask) {}
    Status Run();

private:
    bool Prepare();
    void ChoosePeriod();
    Status Collect();
    void ProcessEmployee(const std::string& pn);
    void EmploymentFraction(const tEmployee& e, long double daily, long double& f, long double& c) const;
    void PrintPages();
    void PrintSummary();
    void PrintStamps();
    void PrintSpreadsheet();
    // Division by four alone gives the right February for the years 1901 to 2099.
    int DaysOf(int month) const { return month == 2 ? (year_ % 4 == 0 ? 29 : 28) : kMonthLengths[month - 1]; }
    void CountDays(int from, int to, bool calendar);
    std::string Heading() const { return FitText(Settings().MONPAR, 24); }

    int mode_;
    CategoryReportQuestions& ask_;
    int year_ = 0, month_ = 0;  // the report year; the processing month
    std::string yearText_;      // the report year as 'YYYY'
    std::string itemFile_, employeeFile_;
    // Printed names by key, at most 18 characters; a key the list does not have keeps the text for
    // an unknown key.
    std::array<std::string, kKeys> names_{};
    // Serves twice: during Collect it holds the sums of the current employee, during printing the
    // totals of each key over the printed columns. It must be zero at each change of role.
    std::array<long double, kKeys> table_{};
    // Set by any item of the chosen months, even one of an employee whom the choice of centres
    // leaves out, so a printed row can be all zero.
    std::array<bool, kKeys> used_{};
    // How many items carried each whole value from 0 to 1000.
    std::array<std::int32_t, 1001> stamps_{};
    // Indexed by month from 1; element 0 stays unused.
    std::array<bool, 13> selected_{};
    // calendar_ grows only in mode 3, where the employment fraction divides by it. A firstMonth_
    // of 0 means that no period is set.
    int working_ = 0, holidays_ = 0, calendar_ = 0, firstMonth_ = 0, lastMonth_ = 0;
    // Hours by health group and weekly regime; counted_ has the employees of each group.
    long double hours_[3][4] = {};
    long double counted_[3] = {};
    long double uncounted_ = 0, uncountedHours_ = 0;
    long double dayEquivalent_[7] = {};
    bool centresOn_ = false;
    std::vector<std::string> centres_;
    std::vector<tEmployee> employees_;
    // Upper-cased personal numbers, index for index with employees_. The binary search in
    // ProcessEmployee relies on their being in ascending order.
    std::vector<std::string> upper_;
    std::vector<tCategorySlot> slots_;
    int page_ = 0;
    long double workers_ = 0;  // active workers and those who left, of every printed column
};

// Adds to the counters instead of setting them, so that separately chosen months can be counted
// one call at a time. Months 4 to 6 of 2024 are asked for as 01042024 to 30062024.
void CategoryRun::CountDays(int from, int to, bool calendar) {
    std::int32_t off = 0, working = 0, holidays = 0;
    const std::string yyyy = std::to_string(year_);
    fKalendar().svatky("01" + Two(from) + yyyy, Two(DaysOf(to)) + Two(to) + yyyy, off, working, holidays);
    working_ += working;
    holidays_ += holidays;
    if (calendar) calendar_ += off + working;
}

// False only when the user gives up choosing a year in mode 3; a missing list of key names just
// brings a message.
bool CategoryRun::Prepare() {
    tProcessingStage stage = ReadStageForDisplay();
    month_ = StrToIntLoose(stage.month.view());
    if (mode_ == 3) {
        // The year is the run's chosen year of the reports: offered, and
        // the answer made the chosen year with its cumulative record and
        // employee file; the processing period stays as it is.
        for (;;) {
            const std::string offered = !ChosenYear().empty() ? ChosenYear() : PeriodYear();
            const int year = StrToIntLoose(ask_.Year(offered));
            // The answer is forced into 0 to 9999: a negative year becomes 0, and 12024 becomes
            // 2024.
            const tYearContext context = YearContextOf(year < 0 ? 0 : year % 10000, YearFiles::Archives);
            SetChosenYearContext(context);
            year_ = context.year;
            itemFile_ = context.cumulativeFile;
            employeeFile_ = context.employeeFile;
            // Both files of the year must hold at least one byte, otherwise the user may choose
            // again.
            if (FileSizeRetry(DataPath(itemFile_)) >= 1 && FileSizeRetry(DataPath(employeeFile_)) >= 1) break;
            if (!ask_.YesNo("Data pro rok "_cp + FormatNumZero("@@@@", static_cast<long double>(year_)) + " nejsou k dispozici. NOVÁ VOLBA ?"_cp)) return false;
        }
    } else {
        year_ = StrToIntLoose(stage.year.view());
        itemFile_ = mode_ == 1 ? std::string(kSheetFile) : "mlnar.dta";
        employeeFile_ = std::string(kCurrentEmployeeFile);
    }
    yearText_ = FormatNumZero("@@@@", static_cast<long double>(year_));
    MonthDays().SetFebruaryFor(year_);
    names_.fill("NEZNÁMÝ KLÍČ !    "_cp);
    names_[0].clear();
    // The two lists differ in form: the older one is searched record by record, the newer one is a
    // table indexed by key with a flag for the keys present.
    if (year_ < 2008) {
        std::vector<tSheetKeyPre2008> keys;
        const Status s = ReadRecords(DataPath(std::string(kSheetKeyPre2008List.file)), keys);
        if (!s || keys.empty()) ShowMessage("Nenašel jsem číselník 61"_cp);
        for (const tSheetKeyPre2008& k : keys) {
            const int key = StrToIntLoose(k.key.view());
            // A blank key is passed over before its number is used, so that it cannot name a key
            // by accident.
            if (!CutBlanks(k.key.view()).empty() && key >= 0 && key <= 400) names_[key] = k.name.str().substr(0, 18);
        }
    } else {
        Result<SheetKeyTable> table = LoadSheetKeyTable();
        bool any = false;
        if (table) {
            for (int key = 0; key <= 400; ++key) {
                if (!table.value().present.test(static_cast<std::size_t>(key))) continue;
                any = true;
                names_[key] = table.value().records[static_cast<std::size_t>(key)].name.str().substr(0, 18);
            }
        }
        if (!any) ShowMessage("Nenašel jsem číselník 60"_cp);
    }
    return true;
}

void CategoryRun::ChoosePeriod() {
    if (mode_ != 3) {
        // Here the file itself sets the period, so no month is filtered out. The working days are
        // those of the single month in mode 1 and from January to the processing month in mode 2.
        for (int m = 1; m <= 12; ++m) selected_[m] = true;
        CountDays(mode_ == 1 ? month_ : 1, month_, false);
        return;
    }
    // An answer outside 1 to 6 selects no month. Employees are still counted then, but no amounts
    // are, and the summary stops before the equivalents because there are no working days.
    const int period = ask_.Period();
    if (period >= 1 && period <= 5) {
        // Period 3 gives (3 - 1) * 3 + 1 = 7, so July to September; period 5 is the whole year.
        firstMonth_ = period == 5 ? 1 : (period - 1) * 3 + 1;
        lastMonth_ = period == 5 ? 12 : firstMonth_ + 2;
        for (int m = firstMonth_; m <= lastMonth_; ++m) selected_[m] = true;
        CountDays(firstMonth_, lastMonth_, true);
    } else if (period == 6) {
        if (std::optional<std::array<bool, 12>> months = ask_.Months()) {
            for (int m = 1; m <= 12; ++m) {
                if (!(*months)[static_cast<std::size_t>(m - 1)]) continue;
                selected_[m] = true;
                if (firstMonth_ == 0) firstMonth_ = m;
                lastMonth_ = m;
                // Counted month by month because the choice may have gaps: February and May must
                // not bring in the days of March and April.
                CountDays(m, m, true);
            }
        }
    }
    if (ask_.YesNo("Vybírat střediska?"_cp)) {
        // The filter is on even if no centre is marked afterwards, and then no employee is
        // included.
        centresOn_ = true;
        centres_ = ask_.MarkedCentres();
    }
}

// Reads the items once and closes an employee when the number changes. Items of one employee must
// therefore stand together, or that employee would be counted more than once. An employee without
// any item never reaches ProcessEmployee and is in none of the counts.
Status CategoryRun::Collect() {
    slots_.assign(kCategorySlots, tCategorySlot{});
    if (Status s = ReadRecords(DataPath(employeeFile_), employees_); !s) return s;
    upper_.clear();
    for (const tEmployee& e : employees_) upper_.push_back(UpperCz(e.personalNo.view()));
    std::string current, lastRaw, pn;
    bool any = false;
    // Items come employee by employee: the number is upper-cased once per
    // employee.
    auto take = [&](std::string_view raw, int rawKey, int month, long double amount) {
        if (!any || raw != lastRaw) {
            lastRaw = raw;
            pn = UpperCz(raw);
        }
        // Keys past the table go to row 0, which keeps the index in range.
        const int key = rawKey > 400 ? 0 : rawKey;
        // The value is cut to a whole number, so 5.7 counts as 5. The item is also added to its
        // key's sum below like any other.
        if (mode_ == 1 && key == 371) {
            // A stamp value outside the counters is left out.
            const long double v = std::trunc(amount);
            if (v >= 0 && v <= 1000) ++stamps_[static_cast<std::size_t>(v)];
        }
        if (!any) current = pn;
        any = true;
        if (pn != current) {
            // The previous employee must be finished before the new one's first amount is added,
            // since both use table_.
            ProcessEmployee(current);
            current = pn;
        }
        // Sheet lines are passed with month 0 and belong to the processed month as a whole, so
        // mode 1 does not test the month.
        if (mode_ == 1 || (month >= 1 && month <= 12 && selected_[static_cast<std::size_t>(month)])) {
            table_[static_cast<std::size_t>(key)] += amount;
            used_[static_cast<std::size_t>(key)] = true;
        }
    };
    if (mode_ == 1) {
        std::vector<tSheetLine> lines;
        if (Status s = ReadRecords(DataPath(itemFile_), lines); !s) return s;
        for (const tSheetLine& l : lines) take(l.personalNo.view(), l.key, 0, static_cast<long double>(l.amount));
    } else {
        std::vector<tCumulativeItem> record;
        if (Status s = ReadRecords(DataPath(itemFile_), record); !s) return s;
        for (const tCumulativeItem& i : record)
            take(i.personalNo.view(), i.key, i.month, static_cast<long double>(i.amount));
    }
    // No change of number follows the last employee, so the sums still waiting are processed here.
    if (any) ProcessEmployee(current);
    return Status{};
}

// Works out the employee's weekly regime, hours, health group and category, adds them to the run's
// totals, and leaves table_ empty. A number without an employee record goes to category 0 with w =
// 0, among the uncounted.
void CategoryRun::ProcessEmployee(const std::string& pn) {
    auto at = std::lower_bound(upper_.begin(), upper_.end(), pn);
    const bool found = at != upper_.end() && *at == pn;
    tEmployee e{};
    int category = 0;
    long double w = 0, d = 0;
    if (found) {
        e = employees_[static_cast<std::size_t>(at - upper_.begin())];
        category = e.category;
        // Without weekly hours they are derived from the workload, given either as a part of 40
        // hours or as the hours themselves: 0.75 and 30 both mean 30, and 37.5 / 40 = 0.9375 falls
        // within 0.93 to 0.94. The blanks right-align each text to 15 characters.
        if (StrToFloatLoose(e.weeklyHours.view()) == 0) {
            const long double load = e.workload;
            auto near = [&](long double v) { return std::fabs(load - v) < 1e-9L; };
            if (near(1) || near(40)) e.weeklyHours = std::string(13, ' ') + "40";
            else if (near(0.75L) || near(30)) e.weeklyHours = std::string(13, ' ') + "30";
            else if ((load >= 0.93L && load <= 0.94L) || near(37.5L)) e.weeklyHours = std::string(11, ' ') + "37.5";
            else if ((load >= 0.96L && load <= 0.97L) || near(38.75L)) e.weeklyHours = std::string(10, ' ') + "38.75";
        }
        w = RemoveBlanks(e.weeklyHours.view()).empty() ? 40 : StrToFloatLoose(e.weeklyHours.view());
        // Any other week is measured against the 40-hour norm. Someone on 20 hours works 80 hours
        // in 20 days, and 80 / (20 * 8) gives 0.5. The exact comparison works because 37.5 and
        // 38.75 have exact binary values.
        if (w != 37.5L && w != 38.75L && w != 30) w = 40;
        d = e.dailyHours;
        if (d == 0) d = 8;
    } else {
        e.leaveDate = "00000000";
    }
    // Padding to five characters makes the first character and the first two safe to read even
    // when the field is empty.
    const std::string kind = FitText(e.activityKind.view(), 5);
    const int kindNumber = StrToIntLoose(kind.substr(0, 2));
    // The codes of activities outside the equivalents changed with 2009: numbers before, mostly
    // letters A to J since. Setting w to 0 takes the employee out of the regimes but not out of
    // the category sums.
    if (year_ < 2009) {
        if (kindNumber == 3 || kindNumber == 6 || kindNumber == 10 || kindNumber == 11 || kindNumber == 99) w = 0;
    } else if ((kind[0] >= 'A' && kind[0] <= 'J') || kind.substr(0, 2) == "10" || kind.substr(0, 2) == "11" ||
               kind.substr(0, 2) == "99") {
        w = 0;
    }
    bool included = true;
    if (centresOn_)
        included = std::find(centres_.begin(), centres_.end(), e.costCentre.str()) != centres_.end() && found;
    if (included) {
        auto K = [&](int k) { return table_[static_cast<std::size_t>(k)]; };
        const long double s = K(3) + K(4) + K(5) + K(8) + K(13) + K(15) + K(19);
        // When key 2 exceeds the days of key 1 at the daily hours, keys 22, 24, 28 and 29 are left
        // out. With 20 days of 8 hours, 170 is above 160 and leaves them out, while exactly 160
        // still adds them.
        const long double h = K(2) > K(1) * d ? K(2) + K(21) + d * s
                                               : K(2) + K(21) + K(22) + K(24) + K(28) + K(29) + d * s;
        for (int i = 0; i < 7; ++i) dayEquivalent_[i] += K(kDayKeys[i]) * d;
        const std::string capacity = RemoveBlanks(e.reducedCapacity.view());
        // A capacity that matches none of these texts stays without a group, and its hours then
        // enter no regime.
        int group = -1;
        if (capacity.empty()) group = 0;
        else if (capacity == "CI" || capacity == "PI" || capacity == "OZP") group = 1;
        else if (capacity == "ZTP") group = 2;
        if (group >= 0) {
            // A w of 0 matches no regime, so such hours go only to the uncounted sums below.
            for (int r = 0; r < 4; ++r)
                if (w == kRegimes[r].hours) hours_[group][r] += h;
            if (w != 0) counted_[group] += 1;
        }
        if (w == 0) {
            uncountedHours_ += h;
            uncounted_ += 1;
        }
        long double f = 0, c = 0;
        if (mode_ == 3 && found) EmploymentFraction(e, d, f, c);
        // Categories above 99 share slot 0.
        tCategorySlot& slot = slots_[static_cast<std::size_t>(category > 99 ? 0 : category)];
        // Each employee raises exactly one counter, and a leaving date comes before a second
        // employment. Only its presence is tested, not whether it lies in the period.
        if (LeavePresent(e.leaveDate.view())) ++slot.left;
        else if (e.taxMethod == 2) ++slot.second;
        else ++slot.active;
        slot.headcount = static_cast<long double>(slot.headcount) + f;
        slot.converted = static_cast<long double>(slot.converted) + c;
        for (int k = 0; k < kKeys; ++k)
            if (table_[static_cast<std::size_t>(k)] != 0)
                slot.keys[k] = static_cast<long double>(slot.keys[k]) + table_[static_cast<std::size_t>(k)];
    }
    // Done for excluded employees too; otherwise their amounts would pass to the next one.
    table_.fill(0);
}

// Gives f, the part of the chosen days for which the employee was employed, and c, the same part
// scaled by the working time. Both stay 0 for activity kinds outside 1 to 6, without a period, or
// when the employment does not touch it.
void CategoryRun::EmploymentFraction(const tEmployee& e, long double d, long double& f, long double& c) const {
    f = c = 0;
    const int kind = StrToIntLoose(FitText(e.activityKind.view(), 2));
    const long hire = StrToIntLoose(DdmmyyyyToYyyymmdd(e.hireDate.view()));
    const bool leaves = LeavePresent(e.leaveDate.view());
    const long leave = leaves ? StrToIntLoose(DdmmyyyyToYyyymmdd(e.leaveDate.view())) : 0;
    if (firstMonth_ == 0 || kind < 1 || kind > 6) return;
    // Dates are held as yyyymmdd numbers, so plain comparison follows the calendar, but
    // differences in days need the conversion below.
    const long periodFirst = year_ * 10000L + firstMonth_ * 100L + 1;
    const long periodLast = year_ * 10000L + lastMonth_ * 100L + DaysOf(lastMonth_);
    if (hire > periodLast || (leaves && leave < periodFirst)) return;
    if ((leaves && year_ > leave / 10000) || year_ < hire / 10000) return;
    // Turns 20240331 into the text 31032024 and then into a day number.
    auto days = [](long ymd) {
        // Room for any long in each field, so that no value is ever cut.
        char t[64];
        std::snprintf(t, sizeof t, "%02ld%02ld%04ld", ymd % 100, ymd / 100 % 100, ymd / 10000);
        return DateToDays(t);
    };
    const long from = days(std::max(hire, periodFirst)), to = days(leaves ? std::min(leave, periodLast) : periodLast);
    // The employed days are counted in the chosen months only, as the
    // calendar days are: months that are not adjacent leave out the days
    // between them, and the fraction stays within 1.
    long employed = 0;
    for (int m = firstMonth_; m <= lastMonth_; ++m) {
        if (!selected_[static_cast<std::size_t>(m)]) continue;
        const long first = days(year_ * 10000L + m * 100L + 1), last = days(year_ * 10000L + m * 100L + DaysOf(m));
        // Both ends count, and a month wholly outside the employment adds 0 instead of a negative
        // number. With February and May 2024 chosen and a start on 15 February, this gives 15 + 31
        // = 46 days.
        employed += std::max(0L, std::min(to, last) - std::max(from, first) + 1);
    }
    // Leaves both results at 0 rather than dividing by an empty period.
    if (calendar_ <= 0 || static_cast<long double>(e.dailyHours) < 0) return;
    f = static_cast<long double>(employed) / calendar_;
    // Five days at the daily hours against a week of 40: 46 of 60 days give f = 0.77, and at 4
    // hours a day c is half of that.
    c = f * d * 5 / 40;
}

// Prints the categories in use, seven to a page, and adds up table_ and workers_ for PrintSummary.
void CategoryRun::PrintPages() {
    int next = 0;
    for (;;) {
        std::vector<int> columns;
        // next carries on from page to page, so each category is looked at once; the printing ends
        // when no used one is left.
        while (next <= 99 && columns.size() < 7) {
            const tCategorySlot& s = slots_[static_cast<std::size_t>(next)];
            if (s.active != 0 || s.second != 0 || s.left != 0) columns.push_back(next);
            ++next;
        }
        if (columns.empty()) return;
        auto slotOf = [&](std::size_t col) -> tCategorySlot {
            // Columns past the last category read as an empty slot, which keeps seven columns on
            // the last page.
            return col < columns.size() ? slots_[static_cast<std::size_t>(columns[col])] : tCategorySlot{};
        };
        ++page_;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine("");
        ReportLine(Heading() + std::string(78, ' ') + "D:" + TodayText() + " L:" + IntToStrWidth(page_, 4));
        ReportLine(std::string(113, ' '));
        if (mode_ == 3 && centresOn_ && !centres_.empty()) {
            std::string line = "Vybraná střediska : "_cp;
            for (const std::string& c : centres_) line += c + " ";
            ReportLine(line);
        }
        std::string title = "            VÝKAZ P1-04  - "_cp;
        if (mode_ == 1) title += " MĚSÍC "_cp + Two(month_) + "/" + yearText_;
        if (mode_ == 2) title += " NÁRUST "_cp + Two(month_) + "/" + yearText_;
        if (mode_ == 3) {
            title += " Měsíce : "_cp;
            for (int m = 1; m <= 12; ++m)
                if (selected_[static_cast<std::size_t>(m)]) title += FormatNum("###", static_cast<long double>(m));
            title += "/" + yearText_;
        }
        ReportLine(title);
        ReportLine("");
        std::string header = "KLÍČ                 "_cp;
        for (std::size_t col = 0; col < 7; ++col)
            header += "          KT " + (col < columns.size() ? FormatNum("##", static_cast<long double>(columns[col]))
                                                               : std::string("  "));
        ReportLine(header);
        ReportLine(std::string(126, '='));
        for (int k = 0; k < kKeys; ++k) {
            if (!used_[static_cast<std::size_t>(k)]) continue;
            std::string line = IntToStrWidth(k, 3) + " " + FitText(names_[static_cast<std::size_t>(k)], 18);
            for (std::size_t col = 0; col < 7; ++col) {
                const long double v = slotOf(col).keys[k];
                line += FormatNum(kAmount, v);
                // The totals are built while printing, so this runs before the test that hides
                // rows 60 to 69.
                table_[static_cast<std::size_t>(k)] += v;
            }
            if (k < 60 || k > 69) ReportLine(line);
        }
        auto counts = [&](std::string_view label, auto value, std::string_view mask) {
            std::string line(label);
            for (std::size_t col = 0; col < 7; ++col) line += FormatNum(mask, value(slotOf(col)));
            ReportLine(line);
        };
        counts("POČET PRAC.ČINNÝCH  : "_cp, [](const tCategorySlot& s) { return static_cast<long double>(s.active); },
               kAmount);
        counts("POČET DRUHÝCH PRAC.P. "_cp, [](const tCategorySlot& s) { return static_cast<long double>(s.second); },
               kAmount);
        counts("POČET PRAC.PROP.    : "_cp, [](const tCategorySlot& s) { return static_cast<long double>(s.left); },
               kAmount);
        // The fractions are computed in mode 3 only.
        if (mode_ == 3) {
            counts("POČET FYZ.PŘEP.(ŘPP): "_cp,
                   [](const tCategorySlot& s) { return static_cast<long double>(s.headcount); }, kFraction);
            counts("POČET PRŮM.PŘEP.    : "_cp,
                   [](const tCategorySlot& s) { return static_cast<long double>(s.converted); }, kFraction);
        }
        for (std::size_t col = 0; col < columns.size(); ++col) workers_ += slotOf(col).active + slotOf(col).left;
    }
}

// Needs PrintPages to have run: the key totals and the number of workers come from there.
void CategoryRun::PrintSummary() {
    if (workers_ == 0) return;
    ++page_;
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine("");
    ReportLine("");
    ReportLine(Heading() + std::string(80, ' ') + "L:" + IntToStrWidth(page_, 2) + " D:" + TodayText());
    ReportLine("");
    ReportLine("            VÝKAZ P1-04  - SOUČET      "_cp);
    ReportLine("");
    ReportLine("KLÍČ                "_cp);
    for (int k = 0; k < kKeys; ++k) {
        if (!used_[static_cast<std::size_t>(k)] || (k >= 60 && k <= 69)) continue;
        std::string line = IntToStrWidth(k, 3) + " " + FitText(names_[static_cast<std::size_t>(k)], 18) +
                           FormatNum(kAmount, table_[static_cast<std::size_t>(k)]);
        // A row in days also shows its hours, added up with each employee's own daily hours.
        for (int i = 0; i < 7; ++i)
            if (kDayKeys[i] == k) line += " tj." + FormatNum(kAmount, dayEquivalent_[i]) + " hod.";
        ReportLine(line);
    }
    ReportLine("POČET PRACOVNÍKŮ :    "_cp + FormatNum(kAmount, workers_));
    // Without working days there is nothing to divide by, so the equivalents are left out.
    if (working_ == 0) return;
    ReportLine("Ve zvoleném období bylo napočítáno pracovních dní : "_cp +
               FormatNum("###", static_cast<long double>(working_)) + " + " +
               RemoveBlanks(FormatNumZero("###", static_cast<long double>(holidays_))) + " dní dvátků"_cp);
    const long double n = working_ + holidays_;
    long double all = 0;
    for (int g = 0; g < 3; ++g) {
        ReportLine(std::string(kGroupTitles[g]));
        long double group = 0;
        for (int r = 0; r < 4; ++r) {
            // The quotient goes through its printed form so that the totals add up the figures
            // shown. With 21 days and 1000 hours, 1000 / (21 * 8) = 5.9524 counts as 5.95.
            const long double a = StrToFloatLoose(FormatNum("#####.##", hours_[g][r] / (n * kRegimes[r].norm)));
            group += a;
            ReportLine(std::string(kRegimes[r].label) + FormatNumZero("######.##", hours_[g][r]) + "/(" +
                       FormatNum("####", n) + std::string(kRegimes[r].suffix) + FormatNum(kRegimes[r].mask, a));
        }
        ReportLine("Počet započítaných pracovníků = "_cp + FormatNum("#######", counted_[g]) +
                   "                                                CELKEM PŘEPOČTENÝ STAV :"_cp +
                   FormatNum("#####.##", group));
        ReportLine(g < 2 ? std::string() : std::string(106, '-'));
        all += group;
    }
    ReportLine("Průměrný přepočtený počet zaměstnanců CELKEM : "_cp + FormatNum("#####.##", all));
    ReportLine("");
    ReportLine("Počet nezapočítaných pracovníků (druh činnosti A..J,10,11,99)= "_cp +
               FormatNumZero("#####", uncounted_) + " (" + FormatNumZero("#######.##", uncountedHours_) + " hodin)");
}

// Lists how often each value occurred, leaving out those that did not; three items of value 5 add
// 15 to the total.
void CategoryRun::PrintStamps() {
    ++page_;
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine("");
    ReportLine("");
    ReportLine(Heading() + std::string(80, ' ') + "L:" + IntToStrWidth(page_, 2) + " D:" + TodayText());
    ReportLine("");
    ReportLine("REKAPITULACE ROH ZNÁMEK"_cp);
    ReportLine("");
    long double total = 0;
    for (int v = 0; v <= 1000; ++v) {
        const std::int32_t n = stamps_[static_cast<std::size_t>(v)];
        if (n <= 0) continue;
        ReportLine(IntToStrWidth(v, 4) + ":" + IntToStrWidth(n, 8));
        total += static_cast<long double>(v) * n;
    }
    ReportLine("CELKEM: " + FormatNum("### ###.##-", total));
}

void CategoryRun::PrintSpreadsheet() {
    if (!ask_.YesNo("Výstup pro Excel ?"_cp)) return;
    std::vector<int> categories;
    // Category 0 is left out, and so is a category with only second employments. All the others
    // stand side by side, without the limit of seven.
    for (int c = 1; c <= 99; ++c)
        if (slots_[static_cast<std::size_t>(c)].active + slots_[static_cast<std::size_t>(c)].left > 0)
            categories.push_back(c);
    std::string header = "KLÍČ                  ;"_cp;
    for (int c : categories) header += "          KT " + FormatNum("##", static_cast<long double>(c)) + ";";
    ReportCsvLine(header);
    // The rows follow the names, not used_: keys without any amount and keys 60 to 69 are written
    // here, though the printed pages leave them out.
    for (int k = 1; k < kKeys; ++k) {
        if (names_[static_cast<std::size_t>(k)].empty()) continue;
        std::string line = FormatNum("### ", static_cast<long double>(k)) + names_[static_cast<std::size_t>(k)] + ";";
        for (int c : categories) line += FormatNum(kCsvAmount, slots_[static_cast<std::size_t>(c)].keys[k]) + ";";
        ReportCsvLine(line);
    }
    std::string active = "Počet činných         ;"_cp, left = "Počet propuštěných    ;"_cp;
    for (int c : categories) {
        active += FormatNum(kCsvAmount, static_cast<long double>(slots_[static_cast<std::size_t>(c)].active)) + ";";
        left += FormatNum(kCsvAmount, static_cast<long double>(slots_[static_cast<std::size_t>(c)].left)) + ";";
    }
    ReportCsvLine(active);
    ReportCsvLine(left);
}

// Reading comes before the report is opened, so a failed read leaves no report begun. Giving up
// the choice of year ends with success and prints nothing.
Status CategoryRun::Run() {
    if (!Prepare()) return Status{};
    ChoosePeriod();
    if (Status s = Collect(); !s) return s;
    OpenReport(kCategoryReport, kCategoryReportWidth);
    // From here table_ holds the totals of the printed columns, which PrintPages adds to without
    // clearing.
    table_.fill(0);
    PrintPages();
    PrintSummary();
    if (mode_ == 1) PrintStamps();
    if (mode_ == 3) PrintSpreadsheet();
    CloseReport();
    // The category sums stay for whoever reads them after the report.
    std::string bytes(reinterpret_cast<const char*>(slots_.data()), slots_.size() * sizeof(tCategorySlot));
    // The slots are written as they lie in memory, so a reader must use the same tCategorySlot
    // layout.
    if (Status s = ReplaceWhole(DataPath("=" + std::string(kCategoryWorkFile)), bytes); !s) return s;
    if (mode_ == 3) ShowReport("mz76");
    return Status{};
}

// Asks the report's questions with the program's dialogs; another implementation of the interface
// can answer them without a screen.
class DialogQuestions : public CategoryReportQuestions {
public:
    std::string Year(std::string_view offered) override {
        AskValues(20, 8, NoHelp, {"pracovat s rokem : ", std::string(offered)}, "VOLBA ROKU");
        return DialogResults(1);
    }
    bool YesNo(std::string_view question) override { return AskYesNo(0, 0, question); }
    int Period() override {
        const int chosen = ChooseFromList(0, 0, NoHelp,
                                          {"   I.čtvrtletí"_cp, "  II.čtvrtletí"_cp, " III.čtvrtletí"_cp,
                                           "  IV.čtvrtletí"_cp, " Všechny měsíce"_cp, " Výběr měsíců"_cp},
                                          " Volba období "_cp);
        // Whatever is not one of the six choices becomes 0, which ChoosePeriod takes as no period.
        return chosen >= 1 && chosen <= 6 ? chosen : 0;
    }
    std::optional<std::array<bool, 12>> Months() override {
        std::vector<std::string> items = {" 1" + std::string(30, ' ')};
        for (int m = 2; m <= 12; ++m) items.push_back(m < 10 ? " " + std::to_string(m) : std::to_string(m));
        TfVolby options;
        // A closed dialog gives no value, which leaves the period unset, unlike a confirmed one
        // with each month tested for its mark.
        if (!options.ChooseOptions(0, 0, NoHelp, items, "Vyberte měsíce-označ myší nebo kl.Mezera"_cp))
            return std::nullopt;
        std::array<bool, 12> months{};
        for (int m = 1; m <= 12; ++m) months[static_cast<std::size_t>(m - 1)] = DialogResults(m) == "A";
        return months;
    }
    std::vector<std::string> MarkedCentres() override {
        TfCis30& list = fCis30();
        std::vector<std::string> marked;
        list.OpenList();
        list.ShowModal();
        // The marked rows must be read before ClearMarks. The list is shared, so the marks are
        // removed for its next use.
        for (const ShownRow row : list.MarkedRows()) {
            list.ReadRecord(row.n);
            marked.push_back(list.Record().centre.str());
        }
        list.ClearMarks();
        list.Redraw();
        list.Finish();
        return marked;
    }
};

}  // namespace

CategoryReportQuestions& DialogCategoryQuestions() {
    static DialogQuestions questions;
    return questions;
}

// Each report gets a fresh CategoryRun, so no sums carry over from an earlier one. Without
// questions set on the window, the dialogs ask.
Status TfMZCM76::PrintCategoryReport() {
    CategoryRun run(Mode, questions ? *questions : DialogCategoryQuestions());
    return run.Run();
}

TfMZCM76& fMZCM76() {
    static TfMZCM76 window;
    return window;
}

// Lets other modules start the report through the registry. The mode is set on the one shared
// window just before the run.
void InstallCategoryReport() {
    Modules().Register(handover::kCategoryReport, [](int mode) {
        TfMZCM76& w = fMZCM76();
        w.Mode = mode;
        return w.PrintCategoryReport();
    });
}

}  // namespace zido
