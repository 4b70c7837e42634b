// Swapping two folders in one step.
#pragma once

#include <string>

namespace zido::os {

// Swaps the names of two existing folders (or files) in one step, so that
// neither name is ever missing: whoever looks finds one or the other
// content whole. Returns 0, or the Windows error code; kErrInvalidName when
// the file system cannot swap in one step.
int ExchangePaths(const std::string& a, const std::string& b);

}  // namespace zido::os
