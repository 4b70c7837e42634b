// The employee list for the time-clock terminal.
#include "employees/AttendanceExport.h"

#include "registers/Splitters.h"
#include "services/common/text.h"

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

}  // namespace zido
