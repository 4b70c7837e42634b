#include "services/common/numbertext.h"

namespace zido {

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsNumberText(std::string_view text) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return true;
    std::size_t e = text.find_last_not_of(' ');
    std::string_view t = text.substr(b, e - b + 1);
    if (t.front() == '-' || t.front() == '+') t.remove_prefix(1);
    else if (t.back() == '-' || t.back() == '+') t.remove_suffix(1);
    // Blanks may stand between digits only (thousands: "1 234,5").
    int digits = 0, separators = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (IsDecimalDigit(c)) {
            ++digits;
        } else if (c == '.' || c == ',') {
            if (++separators > 1) return false;
        } else if (c == ' ') {
            if (i == 0 || i + 1 == t.size() || !IsDecimalDigit(t[i - 1])) return false;
            std::size_t next = t.find_first_not_of(' ', i);
            if (next == std::string_view::npos || !IsDecimalDigit(t[next])) return false;
        } else {
            return false;
        }
    }
    return digits > 0;
}

}  // namespace zido
