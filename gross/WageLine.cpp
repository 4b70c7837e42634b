#include "gross/WageLine.h"

#include <string>

#include "services/common/numbers.h"

namespace zido {

tWageLine EmptyWageLine() {
    tWageLine line{};
    line.personalNo = "     ";
    line.costCentre = "     ";
    line.fromToDays = "    ";
    line.jobOrder = std::string(20, ' ');
    line.reserve = std::string(20, ' ');
    return line;
}

tWageLine DeletedWageLine() {
    tWageLine line = EmptyWageLine();
    line.personalNo = kDeletedLineMark;
    return line;
}

bool IsDeletedLine(const tWageLine& line) { return line.personalNo.view() == kDeletedLineMark; }

void ForEachSheetAmount(const tWageLine& line, const std::function<void(int key, Real48 amount)>& each) {
    if (line.daysKey != 0) each(line.daysKey, line.days);
    if (line.hoursKey != 0) each(line.hoursKey, line.hours);
    for (const tWagePair& pair : line.pairs)
        if (pair.key != 0) each(pair.key, pair.amount);
    if (line.wageType != 16) return;
    std::string reserve = line.reserve.str();
    reserve.resize(20, ' ');
    const double topUp = StrToFloatLoose(reserve.substr(4, 5));
    const double healthBase = StrToFloatLoose(reserve.substr(14, 5));
    if (topUp != 0) each(339, Real48(topUp));
    if (healthBase != 0) each(239, Real48(healthBase));
}

}  // namespace zido
