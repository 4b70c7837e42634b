// Large pieces of memory that the program fills at once: a whole file read
// into memory, the lines a run computes. Taken in the system's small pages,
// each 4 KB of them costs a fault and a cleared page on its first touch,
// which for the month's files of a large company is a fifth of a run; the
// system's huge pages (2 MB) make that one fault per 2 MB.
#pragma once

#include <cstddef>

namespace zido::os {

// The least piece worth asking for: below it the whole huge pages inside
// the piece would be too few to count.
inline constexpr std::size_t kHugePagesFrom = std::size_t{4} << 20;

// Asks the system to take the whole huge pages that fit inside
// [data, data + bytes) as huge pages when they are first touched; nothing
// for a piece smaller than kHugePagesFrom. Only a wish: where the system
// gives none or refuses it, the memory stays as it was, and the pages
// already touched stay as they are. Ask before the piece is first written.
void PreferHugePages(void* data, std::size_t bytes);

// Reserves room for `count` elements in a vector or a string, the room not
// yet used asked for in huge pages (PreferHugePages).
template <class Container>
void ReserveLarge(Container& container, std::size_t count) {
    container.reserve(count);
    PreferHugePages(container.data() + container.size(),
                    (container.capacity() - container.size()) * sizeof(*container.data()));
}

}  // namespace zido::os
