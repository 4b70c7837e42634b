#include "platform/os/memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace zido::os {

void PreferHugePages(void* data, std::size_t bytes) {
    if (data == nullptr || bytes < kHugePagesFrom) return;
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (begin + bytes) & ~(kHugePage - 1);
    // The answer does not matter: refused, the pages come as before.
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace zido::os
