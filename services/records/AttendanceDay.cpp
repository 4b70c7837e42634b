// The day record of a month's attendance.
#include "services/records/AttendanceDay.h"

#include "services/common/csv.h"
#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

std::string AttendanceDayKey(std::string_view personalNo, int day) {
    // The days of a month by hand: the key is built for every comparison
    // of a sort.
    if (day >= 0 && day <= 99) {
        std::string key(personalNo.size() + 2, '0');
        personalNo.copy(key.data(), personalNo.size());
        key[personalNo.size()] = static_cast<char>('0' + day / 10);
        key[personalNo.size() + 1] = static_cast<char>('0' + day % 10);
        return key;
    }
    return std::string(personalNo) + FormatNumZero("@@", day);
}

// Every day of a month is asked in every scan: the name is looked at in
// place.
bool IsDeletedAttendanceDay(const tAttendanceDay& d) {
    return d.name.view().find_first_not_of(' ') == std::string_view::npos;
}

std::string AttendanceSetting(std::string_view settings, std::string_view key) {
    const std::string wanted = UpperCz(key);
    while (!settings.empty()) {
        const std::size_t end = settings.find(';');
        const std::string item = CutBlanksLeft(settings.substr(0, end));
        if (UpperCz(item).starts_with(wanted)) {
            const std::string value = ListValue(key, item, ";");
            if (!value.empty()) return value;
        }
        if (end == std::string_view::npos) break;
        settings.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace zido
