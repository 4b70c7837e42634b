/*
 * Brings a record of 2014 to 2022 into the layout of 2023, and reads or writes amounts of that
 * layout by field number through its field table.
 */
#include "services/records/SettlementInputBefore2024.h"

#include <cstring>

namespace zido {

namespace {

std::size_t OlderAmountOffset(int field) {
    return FieldOffset(kSettlementInput23Fields, static_cast<std::size_t>(field - 1));
}

}  // namespace

tSettlementInput23 LiftSettlementInput(const tSettlementInput14& record) {
    // The fields up to the examination fees lie alike; the rest follows
    // one field later.
    constexpr std::size_t front = offsetof(tSettlementInput14, otherIncome);
    // Both offsets are 90 (15 fields of 6 bytes), so the gap opens just at the stopped execution.
    static_assert(front == offsetof(tSettlementInput23, stoppedExecution));
    // Zeroing matters: neither copy touches bytes 90 to 95, which stay a zero stopped execution.
    tSettlementInput23 out{};
    std::memcpy(static_cast<void*>(&out), &record, front);
    // Moves the remaining 264 - 90 = 174 bytes to offset 96, ending exactly at 270.
    std::memcpy(reinterpret_cast<char*>(static_cast<void*>(&out)) + offsetof(tSettlementInput23, otherIncome),
                reinterpret_cast<const char*>(&record) + front, sizeof record - front);
    return out;
}

long double OlderSettlementAmountOf(const tSettlementInput23& record, int field) {
    Real48 amount;
    std::memcpy(&amount, reinterpret_cast<const char*>(&record) + OlderAmountOffset(field), sizeof amount);
    return static_cast<long double>(amount);
}

Real48& OlderSettlementAmount(tSettlementInput23& record, int field) {
    return *reinterpret_cast<Real48*>(reinterpret_cast<char*>(&record) + OlderAmountOffset(field));
}

bool SettlementDeleted(const tSettlementInput23& record) {
    return static_cast<long double>(record.taxpayerCredit) == kDeletedSettlementMark;
}

}  // namespace zido
