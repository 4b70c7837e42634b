// The account and the cost centre that stand for none, shared by the code
// lists that hold them and by the writers of accounting entries.
#pragma once

#include <string_view>

namespace zido {

inline constexpr std::string_view kNoAccount = "000000";
inline constexpr std::string_view kNoCentre = "00000";

}  // namespace zido
