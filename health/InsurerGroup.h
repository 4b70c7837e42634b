// What the health-insurance overview hands on for each insurer with rows in
// the month: the levy account "ZP" + the insurer's number, the employer's
// share for the apportioning of insurance costs ("MZZPZU.wrk"), the
// insurer's printable payment overview "MZ_ZP<nn>.txt" (working folder), its
// fixed-width record "ZDRP<nn>\<IČO>.txt" and, for the three largest
// insurers, the keys of "ZDRP.WRK" that their payment-overview pages read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "registers/MzFma.h"
#include "services/common/Result.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

inline constexpr std::string_view kEmployerShareFile = "MZZPZU.wrk";
inline constexpr std::string_view kInsurerKeysFile = "ZDRP.WRK";

#pragma pack(push, 1)
// One insurer group of "MZZPZU.wrk".
struct tEmployerShare {
    std::uint8_t insurer = 0;
    Real48 employerShare;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tEmployerShare, 7);

// The values of one insurer group.
struct tInsurerGroup {
    int insurer = 0;
    std::int32_t count = 0;  // employees numbered in the overview
    long double bases = 0, premium = 0, absence = 0, topUp = 0, employeeShare = 0;
    std::string name;  // as the overview shows it; blank when the insurer is not in the list
    std::string code;  // the official code; blank likewise
    long double Levy() const { return premium + absence + topUp; }
};

// What the groups of one overview share.
struct tInsurerOutputs {
    int month = 0, year = 0;
    tCompany company{};
    std::string today;  // 'DD.MM.YYYY'
    std::vector<tEmployerShare> shares;  // written whole at the end of the overview
    bool appended = false;               // a levy account was added
};

// Which keys of "ZDRP.WRK" an insurer fills: "VZP", "OBOR", "HUT", or
// none (empty) for the other insurers.
std::string_view InsurerKeyPrefix(std::string_view shownName);
// The 27 lines of the printable payment overview, each of 78 characters
// (before any scrambling).
std::vector<std::string> PaymentOverviewLines(const tInsurerGroup& g, const tInsurerOutputs& o);
// The one line of the insurer's record (without its line end).
std::string InsurerRecordLine(const tInsurerGroup& g, const tInsurerOutputs& o);

// The group's levy account, its share, its two files and its keys (the
// keys set in the key-file cache, written back by the overview).
Status CloseInsurerGroup(const tInsurerGroup& g, tInsurerOutputs& o);

}  // namespace zido
