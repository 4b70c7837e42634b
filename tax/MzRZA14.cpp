#include "tax/MzRZA14.h"

#include <algorithm>
#include <cstring>

#include "services/records/ChosenYear.h"

namespace zido {

TfMzRZA14& fMzRZA14() {
    static TfMzRZA14 window;
    return window;
}

void TfMzRZA14::BeforeSetup(SoubSetup& setup) {
    TfOlderSettlementInputList::BeforeSetup(setup);
    // From 2021 the base holds no premiums: the other payers' premiums are
    // hidden and their tax and bonus move left.
    if (Law().year >= 2021) DeclareFields(kSettlementInput14Fields21);
}

tSettlementInput23 TfMzRZA14::Lifted(std::span<const char> record) const {
    tSettlementInput14 r{};
    std::memcpy(static_cast<void*>(&r), record.data(), std::min(record.size(), sizeof r));
    return LiftSettlementInput(r);
}

}  // namespace zido
