// The proposal of the next personal number of a series.
#include "employees/PersonalNumbers.h"

#include <set>

#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {
constexpr std::size_t kPersonalNoWidth = 5;
constexpr std::size_t kMaxPrefix = 4;
}  // namespace

std::string SeriesPrefix(std::string_view typed) {
    return RemoveBlanks(UpperCz(typed).substr(0, kMaxPrefix));
}

std::optional<std::string> ProposePersonalNumber(std::string_view prefix, const std::vector<std::string>& keys) {
    const std::size_t c = std::min(prefix.size(), kMaxPrefix);
    const std::size_t digits = kPersonalNoWidth - c;
    std::int32_t largest = 1;
    for (std::size_t i = 0; i < digits; ++i) largest *= 10;
    largest -= 1;
    std::set<std::int32_t> taken;
    for (const std::string& key : keys)
        if (key.size() == kPersonalNoWidth && key.compare(0, c, prefix.substr(0, c)) == 0)
            taken.insert(StrToIntLoose(std::string_view(key).substr(c)));
    // A series without a number yet begins at 1: a number of zeros alone
    // ("00000") is no personal number the card takes.
    std::int32_t next = 1;
    if (!taken.empty()) {
        next = *taken.begin() + 1;
        while (taken.count(next) > 0) ++next;
    }
    if (next > largest) return std::nullopt;
    std::string number = std::to_string(next);
    return std::string(prefix.substr(0, c)) + std::string(digits - number.size(), '0') + number;
}

}  // namespace zido
