// The employee lists for the attendance side.
#include "employees/AttendanceExport.h"

#include "employees/PR_listings.h"
#include "registers/Kalendar.h"
#include "registers/Splitters.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

std::optional<tTerminalPin> TerminalPinOf(const tEmployee& e) {
    if (RemoveBlanks(e.chip.view()).empty()) return std::nullopt;
    const SplitNameParts parts = SplitName(e.name.view());
    tTerminalPin pin{};
    pin.personalNo = e.personalNo.str();
    pin.chip = e.chip.str().substr(0, 16);
    pin.firstName = FitText(parts.firstName, 11);
    pin.surname = FitText(parts.surname, 16);
    return pin;
}

std::string AttendanceExportContent(const std::vector<tAttendanceExportItem>& items) {
    static_assert(sizeof(tAttendanceExportItem) == 63, "the attendance program reads 63-byte records");
    std::string content;
    content.reserve(items.size() * sizeof(tAttendanceExportItem));
    for (const tAttendanceExportItem& item : items)
        content.append(reinterpret_cast<const char*>(&item), sizeof(tAttendanceExportItem));
    return content;
}

int AttendanceMonthDays(int month, int year) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

std::string AttendanceMonthFileName(std::string_view month, std::string_view year) {
    return "doch" + std::string(month) + std::string(year) + ".dch";
}

namespace {

// The day's shift of the plan: a free day, or the shift's times and the
// hours worked less the plan's break.
void TakeShift(tAttendanceDayItem& d, const tShiftPlan& plan, int day) {
    const std::string code = plan.days[day - 1].str();
    const Real48* times = nullptr;
    if (code == "R") times = &plan.morningFrom;
    else if (code == "O") times = &plan.afternoonFrom;
    else if (code == "N") times = &plan.nightFrom;
    if (!times) {
        d.shift = "VOLNO";
        d.arrival = Real48();
        d.departure = Real48();
        d.correction = Real48();
        d.hoursWorked = Real48();
        d.reals1[4] = Real48();
        return;
    }
    d.shift = code + "    ";
    d.arrival = times[0];
    d.departure = times[1];
    d.correction = static_cast<long double>(plan.correction);
    const double arrival = static_cast<double>(times[0]), departure = static_cast<double>(times[1]);
    d.hoursWorked = MinutesToHours(ShiftMinutes(arrival, departure) - plan.breakMinutes);
}

}  // namespace

AttendanceMonthContent AttendanceMonthRecords(const std::vector<tAttendanceDayItem>& employees,
                                              const AttendanceMonthPeriod& period, const ShiftPlanLookup& plans) {
    AttendanceMonthContent out;
    out.bytes.reserve(employees.size() * static_cast<std::size_t>(period.days) * sizeof(tAttendanceDayItem));
    for (const tAttendanceDayItem& first : employees) {
        const std::string group = RemoveBlanks(first.shiftGroup.view());
        std::optional<tShiftPlan> plan;
        if (!group.empty()) {
            plan = plans ? plans(ShiftPlanKey("20" + period.year, period.month, group[0])) : std::nullopt;
            if (!plan) {
                out.messages.push_back("Chybí vám plán směn pro měsíc "_cp + period.month + "/20" + period.year +
                                       " pro skupinu " + group[0] +
                                       ". Doplňte si ho a akci vytvoření souboru pro docházku opakujte."_cp);
                continue;
            }
        }
        for (int p = 1; p <= period.days; ++p) {
            tAttendanceDayItem d = first;
            d.day = p;
            const std::string weekday =
                tHolidayCalendar::DejDen(FormatNumZero("@@", p) + period.month + period.year);
            d.weekday = weekday.substr(0, 2);
            if (plan) TakeShift(d, *plan, p);
            else d.holiday = period.holiday[static_cast<std::size_t>(p)] ? "SVA" : "   ";
            out.bytes.append(reinterpret_cast<const char*>(&d), sizeof d);
        }
    }
    return out;
}

}  // namespace zido
