/*
 * Reads and writes the amounts of a settlement record by field number, taking each offset from the
 * field table, and interprets its deletion mark and its housing loan months.
 */
#include "services/records/SettlementInput.h"

#include <algorithm>
#include <cstring>

namespace zido {

namespace {

std::size_t AmountOffset(int field) {
    return FieldOffset(kSettlementInputFields, static_cast<std::size_t>(field - 1));
}

}  // namespace

Real48& SettlementAmount(tSettlementInput& record, int field) {
    return *reinterpret_cast<Real48*>(reinterpret_cast<char*>(&record) + AmountOffset(field));
}

long double SettlementAmountOf(const tSettlementInput& record, int field) {
    Real48 amount;
    // Copies the bytes out, as a field of the packed record may lie unaligned.
    std::memcpy(&amount, reinterpret_cast<const char*>(&record) + AmountOffset(field), sizeof amount);
    return static_cast<long double>(amount);
}

bool SettlementDeleted(const tSettlementInput& record) {
    return static_cast<long double>(record.taxpayerCredit) == kDeletedSettlementMark;
}

tHousingMonths HousingMonthsOf(const tSettlementInput& record) {
    if (record.housingMonths == 0 && record.housingMonthsOlderLoan == 0) return {};
    // Zero stays zero once the other count is given: 14 and 0 become 12 and 0, not 12 and 12.
    return {.fromLoan2021 = std::min<int>(record.housingMonths, 12),
            .olderLoan = std::min<int>(record.housingMonthsOlderLoan, 12)};
}

}  // namespace zido
