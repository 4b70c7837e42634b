// Texts and whole numbers joined into one text, as the tests name their
// many keys, files and rows: Cat("F", i, ".DTA") is "F7.DTA".
//
// The tests use it in place of `"F" + std::to_string(i)`: g++ 12, when it
// optimizes, inlines that operator+ (the literal inserted in front of the
// temporary) and reports a copy of more than the largest object
// (-Wstringop-overflow): a false positive of its own <string>, gone in
// g++ 13. Appending to a new text gives the same text and no warning. For
// the same reason a short literal assigned to a text inside a lambda of a
// table of cases (where g++ 12 reports -Warray-bounds) is assigned as a
// std::string made first.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace zido::testing {

namespace cat_detail {
inline void Append(std::string& to, std::string_view text) { to.append(text); }
inline void Append(std::string& to, char c) { to.push_back(c); }
template <std::integral N>
void Append(std::string& to, N n) {
    to.append(std::to_string(n));
}
}  // namespace cat_detail

template <class... Parts>
std::string Cat(const Parts&... parts) {
    std::string text;
    (cat_detail::Append(text, parts), ...);
    return text;
}

}  // namespace zido::testing
