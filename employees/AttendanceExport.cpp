// The employee lists for the attendance side.
#include "employees/AttendanceExport.h"

#include "employees/PR_listings.h"
#include "registers/Kalendar.h"
#include "registers/Splitters.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/AttendanceTime.h"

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

std::array<bool, 32> WeekdayHolidays(std::string_view month, std::string_view year, int days) {
    std::array<bool, 32> flags{};
    const std::string my = std::string(month) + std::string(year);
    tHolidayCalendar& calendar = fKalendar().Calendar();
    if (calendar.Svatky("01" + my, FormatNumZero("@@", days) + my).holidays_on_weekdays < 1) return flags;
    for (int d = 1; d <= days && d <= 31; ++d) {
        const std::string day = FormatNumZero("@@", d) + my;
        flags[static_cast<std::size_t>(d)] = calendar.Svatky(day, day).holidays_on_weekdays == 1;
    }
    return flags;
}

GroupShiftPlan ShiftPlanOfGroup(std::string_view shiftGroup, const AttendanceMonthPeriod& period,
                                const ShiftPlanLookup& plans, std::string_view retry) {
    GroupShiftPlan out;
    const std::string group = RemoveBlanks(shiftGroup);
    if (group.empty()) return out;
    out.grouped = true;
    out.plan = plans ? plans(ShiftPlanKey("20" + period.year, period.month, group[0])) : std::nullopt;
    if (!out.plan)
        out.missing = "Chybí vám plán směn pro měsíc "_cp + period.month + "/20" + period.year + " pro skupinu " +
                      group[0] + std::string(retry);
    return out;
}

void PlanAttendanceDay(tAttendanceDay& d, int day, const GroupShiftPlan& group, const AttendanceMonthPeriod& period) {
    d.day = day;
    d.weekday = tHolidayCalendar::DejDen(FormatNumZero("@@", day) + period.month + "20" + period.year).substr(0, 2);
    if (!group.grouped) {
        d.absence = day >= 1 && day <= 31 && period.holiday[static_cast<std::size_t>(day)] ? "SVA" : "   ";
        return;
    }
    if (!group.plan) return;
    const tShiftPlan& plan = *group.plan;
    const std::string code = day >= 1 && day <= 31 ? plan.days[day - 1].str() : std::string();
    const Real48* times = nullptr;
    if (code == "R") times = &plan.morningFrom;
    else if (code == "O") times = &plan.afternoonFrom;
    else if (code == "N") times = &plan.nightFrom;
    if (RemoveBlanks(code).empty()) {
        d.shift = "VOLNO";
        d.shiftFrom = Real48();
        d.shiftTo = Real48();
        d.correction = Real48();
        d.shiftHours = Real48();
        d.breakTime = Real48();
        return;
    }
    // Another letter in the plan leaves the day's shift as it stands.
    if (!times) return;
    d.shift = code + "    ";
    d.shiftFrom = times[0];
    d.shiftTo = times[1];
    d.correction = static_cast<long double>(plan.correction);
    d.shiftHours = MinutesToHours(SpanMinutes(times[0], times[1]) - plan.breakMinutes);
}

AttendanceMonthContent AttendanceMonthRecords(const std::vector<tAttendanceDay>& employees,
                                              const AttendanceMonthPeriod& period, const ShiftPlanLookup& plans) {
    AttendanceMonthContent out;
    out.bytes.reserve(employees.size() * static_cast<std::size_t>(period.days) * sizeof(tAttendanceDay));
    for (const tAttendanceDay& first : employees) {
        const GroupShiftPlan group = ShiftPlanOfGroup(first.group.view(), period, plans,
                                                      ". Doplňte si ho a akci vytvoření souboru pro docházku opakujte."_cp);
        if (!group.missing.empty()) {
            out.messages.push_back(group.missing);
            continue;
        }
        for (int p = 1; p <= period.days; ++p) {
            tAttendanceDay d = first;
            PlanAttendanceDay(d, p, group, period);
            out.bytes.append(reinterpret_cast<const char*>(&d), sizeof d);
        }
    }
    return out;
}

bool AttendanceEmployeeData::Grouped() const { return !RemoveBlanks(group).empty(); }
bool AttendanceEmployeeData::HasSettings() const { return !RemoveBlanks(settings).empty(); }

AttendanceEmployeeData AttendanceDataOf(const tEmployee& e) {
    return {.found = true,
            .settings = e.ppvId.str(),
            .foreman = e.oic.str(),
            .group = e.homeMunicipality.str(),
            .dailyHours = static_cast<long double>(e.dailyHours)};
}

void ShiftFromSettings(tAttendanceDay& d, const AttendanceEmployeeData& e, long double hoursWhenNone) {
    const auto setting = [&e](std::string_view key) { return AttendanceSetting(e.settings, key); };
    const long double from = StrToFloatLoose(setting("Př1"_cp));
    std::string leaving = setting("Od2");
    if (RemoveBlanks(leaving).empty()) leaving = setting("Od1");
    const long double to = StrToFloatLoose(leaving);
    d.shiftFrom = from;
    d.shiftTo = to;
    if (from != 0 && to != 0)
        d.shiftHours = MinutesToHours(SpanMinutes(from, to) - TimeToMinutes(StrToFloatLoose(setting("Přest"_cp))));
    else
        d.shiftHours = e.dailyHours != 0 ? e.dailyHours : hoursWhenNone;
    d.correction = StrToIntLoose(setting("Kor"));
    d.foreman = e.foreman;
    d.group = e.group;
    d.overtimeType = setting("T").substr(0, 1);
}

}  // namespace zido
