// The jobs of the employee sort that feed the attendance exports and the
// birthday list: what each takes of an employee, the time arithmetic of
// the attendance days, and the birthday lines.
#include <cmath>

#include "employees/AttendanceExport.h"
#include "employees/PR.h"
#include "employees/PR_listings.h"
#include "registers/Kalendar.h"
#include "services/common/csv.h"
#include "services/common/customer.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/records/AttendanceTime.h"
#include "services/cp.h"

namespace zido {

namespace {

// Indexed by month minus one, so June, month 6, is entry 5; BirthdayLine checks the range 1 to 12
// before it subtracts.
const std::string_view kMonthNames[12] = {"leden",  "únor"_cpv,  "březen"_cpv, "duben",     "květen"_cpv, "červen"_cpv,
                                          "červenec"_cpv, "srpen", "září"_cpv,   "říjen"_cpv, "listopad",   "prosinec"};

}  // namespace

namespace {
// The personal number, name and date of birth that both items begin with.
template <class Item>
Item PersonItem(const tEmployee& e) {
    // Value-initialised, so the fields that only one of the two items has start out at their
    // defaults.
    Item item{};
    item.personalNo = e.personalNo.view();
    item.name = e.name.view();
    item.birthDate = e.birthDate.view();
    return item;
}
}  // namespace

tAttendanceExportItem AttendanceExportItemOf(const tEmployee& e) {
    auto item = PersonItem<tAttendanceExportItem>(e);
    // At most 16 characters of the chip are kept: one of 20 characters loses its last four.
    item.chip = e.chip.view().substr(0, std::min<std::size_t>(e.chip.view().size(), 16));
    return item;
}

// Without a leave date the employee stays in every month; otherwise the month of leaving is the
// last one kept. The comparison is of text in the form YYMM, so month and year must both come as
// two digits. A leave date of 15032024 gives "2403", which passes for month "03" of year "24" and
// fails for "04".
bool AttendanceMonthKept(const tEmployee& e, bool chipOnly, std::string_view month, std::string_view year) {
    if (chipOnly && RemoveBlanks(e.chip.view()).empty()) return false;
    if (StrToIntLoose(e.leaveDate.view()) == 0) return true;
    // The date is brought to eight characters first, because substr(6, 2) throws on a string
    // shorter than six.
    const std::string left = FitText(e.leaveDate.str(), 8);
    return left.substr(6, 2) + left.substr(2, 2) >= std::string(year) + std::string(month);
}

// Builds a first-of-the-month day for the employee: the blank fields get their fixed widths here,
// and the shift is then filled in from the employee's attendance data.
tAttendanceDay AttendanceDayOf(const tEmployee& e) {
    tAttendanceDay d{};
    d.personalNo = e.personalNo.view();
    d.name = e.name.view();
    d.day = 1;
    d.weekday = "  ";
    d.absence = "   ";
    for (auto& t : d.interruptions) t = std::string(17, ' ');
    d.note1 = std::string(50, ' ');
    d.note2 = std::string(50, ' ');
    ShiftFromSettings(d, AttendanceDataOf(e), 8);
    // Comes after ShiftFromSettings, so a type already present stands and only an empty one
    // becomes "0".
    if (d.overtimeType.view().empty()) d.overtimeType = "0";
    return d;
}

tBirthdayItem BirthdayItemOf(const tEmployee& e) { return PersonItem<tBirthdayItem>(e); }

// The year is that of the list, not of birth. For 05061980 and 2024 the weekday is that of
// 05062024 and the age is 2024 - 1980 = 44, the age reached during that year.
std::string BirthdayLine(const tBirthdayItem& item, int year) {
    const std::string born = FitText(item.birthDate.str(), 8);
    const int month = StrToIntLoose(born.substr(2, 2));
    // A month outside 1 to 12 gives an empty name, which keeps the array index valid; FitText
    // still holds the column at ten.
    const std::string monthName = month >= 1 && month <= 12 ? std::string(kMonthNames[month - 1]) : std::string();
    const std::string weekday = tHolidayCalendar::DejDen(born.substr(0, 4) + FormatNumZero("@@@@", year)).substr(0, 2);
    return item.personalNo.str() + " " + item.name.str() + " " + weekday + " " + born.substr(0, 2) + "." +
           FitText(monthName, 10) + " " + born.substr(0, 2) + "." + born.substr(2, 2) + "." + born.substr(4, 4) + " " +
           FormatNum("###", year - StrToIntLoose(born.substr(4, 4)));
}

// ---- the jobs over the list's file ----

std::vector<tAttendanceExportItem> TfPr::AttendanceExportItems() {
    return SortedItems<tAttendanceExportItem>(EmployeeSortJob::AttendanceExport, [&](tSrtRecord& sort) {
        for (int n = 1; n <= RowCount; ++n) {
            // Record numbers start at 1. ReadRecord loads the employee into rec_, which the test
            // and the item below then read.
            ReadRecord(n);
            if (IsDeletedEmployee(rec_)) continue;
            const tAttendanceExportItem item = AttendanceExportItemOf(rec_);
            sort.Add(&item);
        }
    });
}

std::vector<tAttendanceDay> TfPr::AttendanceMonthItems(bool chipOnly, std::string_view month, std::string_view year) {
    return SortedItems<tAttendanceDay>(EmployeeSortJob::AttendanceMonth, [&](tSrtRecord& sort) {
        for (int n = 1; n <= RowCount; ++n) {
            ReadRecord(n);
            // The deleted mark is tested first, then the chip and the leave date against the month
            // asked for.
            if (IsDeletedEmployee(rec_) || !AttendanceMonthKept(rec_, chipOnly, month, year)) continue;
            const tAttendanceDay item = AttendanceDayOf(rec_);
            sort.Add(&item);
        }
    });
}

void TfPr::PrintBirthdays(int year) {
    const std::vector<tBirthdayItem> items =
        SortedItems<tBirthdayItem>(EmployeeSortJob::Birthdays, [&](tSrtRecord& sort) {
            for (int n = 1; n <= RowCount; ++n) {
                ReadRecord(n);
                // Stricter than the attendance month: any leave date drops the employee, whatever
                // the year of the list.
                if (IsDeletedEmployee(rec_) || StrToIntLoose(rec_.leaveDate.view()) != 0) continue;
                const tBirthdayItem item = BirthdayItemOf(rec_);
                sort.Add(&item);
            }
        });
    const int pageLength = Settings().PageLines > 0 ? Settings().PageLines : 64;
    // Starting above the usual page length makes the first item print the heading; with no items
    // nothing is printed at all.
    int lines = 1000, page = 0;
    for (const tBirthdayItem& item : items) {
        if (lines > pageLength) {
            ++page;
            // From the second page on a form feed always comes first; before page 1 it depends on
            // the NovyList setting.
            if (page > 1 || Settings().NovyList) ReportLine(std::string(1, kReportFormFeed));
            ReportLine(CustomerName() + std::string(35, ' ') + TodayText());
            ReportLine(std::string(25, ' ') + "Narozeniny v roce " + FormatNumZero("@@@@", year) + std::string(15, ' ') +
                       "L:" + FormatNum("###", page));
            ReportLine("");
            ReportLine("Os.č. Jméno                         Den Datum         Narozen(a) Věk"_cp);
            ReportLine(std::string(70, '-'));
            // Counts the five heading lines just printed, without the form feed. With a page
            // length of 64 the items print at counts 5 to 64, which is 60 names to a page.
            lines = 5;
        }
        ReportLine(BirthdayLine(item, year));
        ++lines;
    }
}

}  // namespace zido
