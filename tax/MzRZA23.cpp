/*
 * Keeps the single 2023 window and turns raw record bytes into a typed record, unfilled bytes left
 * zero.
 */
#include "tax/MzRZA23.h"

#include <cstring>

namespace zido {

TfMzRZA23& fMzRZA23() {
    static TfMzRZA23 window;
    return window;
}

tSettlementInput23 TfMzRZA23::Lifted(std::span<const char> record) const {
    tSettlementInput23 r{};
    // Copies no more than the record type holds; bytes beyond that are ignored.
    std::memcpy(static_cast<void*>(&r), record.data(), std::min(record.size(), sizeof r));
    return r;
}

}  // namespace zido
