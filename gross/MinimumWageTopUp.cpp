// The minimum-wage top-up of the month.
#include "gross/MinimumWageTopUp.h"

#include <cmath>
#include <map>
#include <string>

#include "gross/MzHM.h"
#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {

// The wage keys that count in pairs 4 and 8 (pairs 1 to 3 always count).
bool CountedWageKey(int key) {
    switch (key) {
        case 101: case 102: case 111: case 116: case 117: case 119: case 122: case 126:
        case 127: case 128: case 129: case 131: case 132: case 142: case 145: case 182: return true;
        default: return false;
    }
}

}  // namespace

bool TakesMinimumWageTopUp(const tEmployee& e) {
    const std::string kind(e.activityKind.view());
    return kind.size() >= 2 && kind[0] >= '1' && kind[0] <= '6' && kind[1] == ' ';
}

long double EmployeeHourlyMinimum(long double h, long double dailyHours) {
    const long double daily = dailyHours == 0 ? 8 : dailyHours;
    if (daily == 8) return h;
    // The factor as the form of three decimals shows it.
    const long double q = StrToCurrLoose(FormatNum("###.###", 40 / (5 * daily))).ToLongDouble();
    return h * q;
}

long double ComputeMinimumWageTopUp(const tEmployee& e, std::span<const tWageLine> employeeLines, long double h) {
    long double wages = 0, hours = 0;
    for (const tWageLine& line : employeeLines) {
        wages += static_cast<long double>(line.pairs[0].amount) + line.pairs[1].amount + line.pairs[2].amount;
        if (CountedWageKey(line.pairs[3].key)) wages += line.pairs[3].amount;
        if (CountedWageKey(line.pairs[7].key)) wages += line.pairs[7].amount;
        hours += line.hours;
        if (line.pairs[7].key == 2) hours += line.pairs[7].amount;
    }
    const long double r = EmployeeHourlyMinimum(h, e.dailyHours);
    if (hours <= 0 || wages / hours >= r) return 0;
    // In hellers: the amounts stored as 6-byte reals lose the last digits
    // of a difference, and a second run over its own top-up line must not
    // find a fraction of a heller missing.
    return RoundCurr2(Curr::From(r * hours - wages)).ToLongDouble();
}

long double OfferedHourlyMinimum(std::string_view stored, long double legal) {
    const long double h = StrToCurrLoose(stored).ToLongDouble();
    return h < legal ? RoundCurr2(Curr::From(legal)).ToLongDouble() : h;
}

int AppendMinimumWageTopUps(std::vector<tWageLine>& lines, const std::vector<tEmployee>& employees,
                            std::span<const tWageLine> work, long double h, const tWageLine& lineTemplate) {
    std::map<std::string, std::vector<tWageLine>> byEmployee;
    for (const tWageLine& line : work)
        if (TopUpCountsType(line.wageType)) byEmployee[UpperCz(line.personalNo.view())].push_back(line);
    int appended = 0;
    for (const tEmployee& e : employees) {
        if (!TakesMinimumWageTopUp(e)) continue;
        const auto found = byEmployee.find(UpperCz(e.personalNo.view()));
        if (found == byEmployee.end()) continue;
        const long double topUp = ComputeMinimumWageTopUp(e, found->second, h);
        if (topUp <= 0) continue;
        tWageLine line = lineTemplate;
        line.personalNo = e.personalNo.view();
        line.wageType = kTopUpWageType;
        line.costCentre = e.costCentre.view();
        line.pairs[7] = {kTopUpKey, topUp};
        lines.push_back(line);
        ++appended;
    }
    return appended;
}

int CancelMinimumWageTopUps(std::vector<tWageLine>& lines) {
    int cancelled = 0;
    for (tWageLine& line : lines) {
        if (IsDeletedLine(line) || line.wageType != kTopUpWageType) continue;
        line = DeletedWageLine();
        ++cancelled;
    }
    return cancelled;
}

}  // namespace zido
