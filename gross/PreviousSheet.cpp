#include "gross/PreviousSheet.h"

#include "services/common/text.h"
#include "services/real48.h"

namespace zido {

std::string MonthSheetNameKey(std::string_view name) {
    std::string key = UpperCz(StripDiacritics(RemoveBlanks(name).substr(0, 10)));
    key.resize(10, ' ');
    return key;
}

void SumMonthSheet(tRecFile& file, const tEmployee& employee, std::array<long double, kWageSheetKeys>& keys) {
    const std::string personalNo = UpperCz(employee.personalNo.view());
    const std::string nameKey = MonthSheetNameKey(employee.name.view());
    const std::string birthDate = employee.birthDate.str();
    tMonthSheet r{};
    RecFileSeek(file, 1);
    while (!RecFileEof(file)) {
        RecFileRead(file, &r);
        const bool byNumber = UpperCz(r.personalNo.view()) == personalNo;
        const bool byName = MonthSheetNameKey(r.name.view()) == nameKey && r.birthDate.view() == birthDate;
        if (!byNumber && !byName) continue;
        for (int key = 1; key < static_cast<int>(keys.size()) && key <= kMonthSheetKeys; ++key)
            keys[static_cast<std::size_t>(key)] += r.Amount(key);
    }
}

}  // namespace zido
