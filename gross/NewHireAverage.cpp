// The benefit average of a new hire.
#include "gross/NewHireAverage.h"

#include <algorithm>

#include "gross/GrossPeriod.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

long double NewHireIncome(std::string_view personalNo, std::span<const tWageLine> lines,
                          std::span<const tWageLine> secondLines, bool withSecond,
                          std::span<const tStandingItem> items, const std::array<bool, kWageSheetKeys>& socialBase) {
    const std::string pno = UpperCz(personalNo);
    long double income = 0;
    auto add = [&](int key, long double x) {
        if (key >= 1 && key <= 280 && socialBase[static_cast<std::size_t>(key)]) income += x;
    };
    auto addLines = [&](std::span<const tWageLine> from) {
        for (const tWageLine& l : from) {
            if (UpperCz(l.personalNo.view()) != pno) continue;
            add(l.daysKey, l.days);
            add(l.hoursKey, l.hours);
            for (const tWagePair& p : l.pairs) add(p.key, p.amount);
        }
    };
    addLines(lines);
    if (withSecond) addLines(secondLines);
    for (const tStandingItem& i : items)
        if (UpperCz(i.personalNo.view()) == pno && i.costCentre.view() != kDeletedItemCentre) add(i.key, i.amount);
    return income;
}

int NewHireCalendarDays(const tEmployee& e, int month, int year) {
    const std::string hired(e.hireDate.view());
    if (hired.size() < 8 || StrToIntLoose(hired.substr(2, 2)) != month || StrToIntLoose(hired.substr(4, 4)) != year)
        return 0;
    int last = DaysOfMonth(month, year);
    const std::string left(e.leaveDate.view());
    if (left.size() >= 8 && StrToIntLoose(left.substr(2, 2)) == month && StrToIntLoose(left.substr(0, 2)) > 0)
        last = std::min(last, StrToIntLoose(left.substr(0, 2)));
    return std::max(0, last - StrToIntLoose(hired.substr(0, 2)) + 1);
}

std::string NewHireQuestion(long double income, int days, long double average) {
    return FormatNum("#####", income) + "/" + FormatNum("##", days) + "=" + FormatNum("####.##", average) +
           "  (příjem/kal.dny=průměr)  Zapsat ?"_cp;
}

}  // namespace zido
