#include "employees/MinimumHealthBase.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {

std::string MinimumBaseDateText(int day, int month, int year) {
    return PadText(std::to_string(day), 'P', '0', 2) + PadText(std::to_string(month), 'P', '0', 2) +
           std::to_string(year);
}

// The day number of a stored 'DDMMYYYY', 0 for none ("00000000", blanks).
long MinimumBaseDayOf(std::string_view date) {
    if (date.size() < 8 || StrToIntLoose(date) == 0) return 0;
    return DateToDays(date.substr(0, 8));
}

// The first day of the Czech pension the card names (kind "1" old-age,
// "2" full and "8" partial invalidity, "P" early; the start DDMMYYYY
// follows): a pensioner is insured by the state (48/1997 Sb. § 7). 0: no
// such pension; a pension without a readable start counts from always.
long MinimumBasePensionFrom(const tEmployee& e, bool& pensioner) {
    const std::string text(e.pension.view());
    pensioner = !text.empty() && std::string_view("128P").find(text.front()) != std::string_view::npos;
    if (!pensioner) return 0;
    std::size_t at = 1;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at + 8 > text.size()) return 0;
    for (std::size_t i = at; i < at + 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    return DateToDays(std::string_view(text).substr(at, 8));
}

}  // namespace

bool IsMinimumBaseDayKey(int key, int year) {
    return key == 7 || key == 9 || key == 14 || key == 20 || (key == 18 && year < 2015);
}

tMinimumHealthBase MinimumHealthBase(const tEmployee& employee, int year, int month, long double minimumWage,
                                     long double daysOut) {
    tMinimumHealthBase m;
    m.monthDays = DaysOfMonth(month, year);
    if (m.monthDays == 0) return m;
    // § 3(8): a holder of a ZTP or ZTP/P card, or an invalidity pensioner
    // marked by his changed working capacity, has no minimum.
    const std::string capacity = RemoveBlanks(employee.reducedCapacity.view());
    if (capacity.starts_with("ZTP") || capacity == "CI" || capacity == "PI") {
        m.exempt = true;
        return m;
    }
    const long first = DateToDays(MinimumBaseDateText(1, month, year));
    const long last = first + m.monthDays - 1;
    // § 3(9): the days the employment lasted in the month.
    long from = first, to = last;
    if (const long start = MinimumBaseDayOf(EmploymentStart(employee)); start > from) from = start;
    if (HasLeaveDate(employee))
        if (const long leave = MinimumBaseDayOf(employee.leaveDate.view()); leave != 0 && leave < to) to = leave;
    // The days the state insures him as a pensioner are taken out; for
    // the whole month he has none.
    bool pensioner = false;
    const long pensionFrom = MinimumBasePensionFrom(employee, pensioner);
    if (pensioner && pensionFrom <= first) {
        m.exempt = true;
        return m;
    }
    long double days = std::max(0L, to - from + 1);
    if (pensioner && pensionFrom <= to) days -= to - std::max(from, pensionFrom) + 1;
    m.days = std::clamp(days - daysOut, 0.0L, static_cast<long double>(m.monthDays));
    m.amount = minimumWage * m.days / m.monthDays;
    return m;
}

long double AssessedHealthBase(const std::function<long double(int)>& key) { return key(302) + key(303) + key(305); }

tMinimumHealthBase MinimumHealthBaseOfKeys(const tEmployee& employee, int year, int month, long double minimumWage,
                                           const std::function<long double(int)>& key) {
    long double daysOut = 0;
    for (const int k : {7, 9, 14, 18, 20})
        if (IsMinimumBaseDayKey(k, year)) daysOut += key(k);
    return MinimumHealthBase(employee, year, month, minimumWage, daysOut);
}

long double MinimumBaseTopUp(const tMinimumHealthBase& minimum, long double base) {
    if (minimum.exempt || base >= minimum.amount) return 0;
    return CeilCrowns(minimum.amount - base);
}

}  // namespace zido
