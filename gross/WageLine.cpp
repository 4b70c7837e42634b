/*
 * Builds the empty line and, from it, the deleted one, so the two differ only in the personal
 * number.
 */
#include "gross/WageLine.h"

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

// Looks at the personal number alone; values in other fields do not matter.
bool IsDeletedLine(const tWageLine& line) { return line.personalNo.view() == kDeletedLineMark; }

}  // namespace zido
