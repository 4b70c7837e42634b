#include "gross/PreviousSheet.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "services/common/text.h"
#include "services/real48.h"

namespace zido {

namespace {

std::string PStrAt(const char* record, std::size_t offset, std::size_t capacity) {
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(record[offset]), capacity);
    return std::string(record + offset + 1, n);
}

}  // namespace

std::string MonthSheetNameKey(std::string_view name) {
    std::string key = UpperCz(StripDiacritics(RemoveBlanks(name).substr(0, 10)));
    key.resize(10, ' ');
    return key;
}

void SumMonthSheet(tRecFile& file, const tEmployee& employee, std::array<long double, kWageSheetKeys>& keys) {
    const std::string personalNo = UpperCz(employee.personalNo.view());
    const std::string nameKey = MonthSheetNameKey(employee.name.view());
    const std::string birthDate = employee.birthDate.str();
    std::vector<char> record(static_cast<std::size_t>(kMonthSheetSize));
    RecFileSeek(file, 1);
    while (!RecFileEof(file)) {
        RecFileRead(file, record.data());
        const char* r = record.data();
        const bool byNumber = UpperCz(PStrAt(r, 0, 5)) == personalNo;
        const bool byName = MonthSheetNameKey(PStrAt(r, 12, 30)) == nameKey && PStrAt(r, 43, 8) == birthDate;
        if (!byNumber && !byName) continue;
        for (std::size_t key = 0; key < keys.size(); ++key) {
            Real48 v;
            std::memcpy(&v, r + kMonthSheetKeyZero + 6 * key, sizeof v);
            keys[key] += static_cast<long double>(v.value());
        }
    }
}

}  // namespace zido
