// The run-wide state of the net-wage run: the tables taken from the code
// lists at the start of every run (union-dues bands of code list 51, the
// flags, names and accounts of the payroll-sheet keys of code list 60), the
// run's period and the copy of the company record that the steps read.
//
// The run sequence (the run window) fills it at every start; the steps read
// it for the whole run and it keeps its values until the next start.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "registers/MzFma.h"
#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/real48.h"

namespace zido {

inline constexpr int kSheetKeys = 401;      // payroll-sheet keys 0 to 400
inline constexpr int kNamedSheetKeys = 404; // keys 401 to 403 exist only as names

struct tUnionDuesBand {
    Real48 limit;       // code list 51 "Částka"
    std::int32_t dues;  // code list 51 "Odvod"
};

struct tNetRunContext {
    Real48 minimumWage;
    std::array<tUnionDuesBand, 99> unionDuesBands{};
    std::int32_t unionDuesLast = -1;  // index of the last band, -1: none
    std::array<std::uint8_t, kSheetKeys> keyInUnionDues{};
    std::array<std::uint8_t, kSheetKeys> keyInHealthBase{};
    std::array<std::uint8_t, kSheetKeys> keyInSocialBase{};
    std::array<std::uint8_t, kSheetKeys> keyInHolidayAverage{};
    std::array<PStr<24>, kNamedSheetKeys> keyName{};
    // Per key, account pairs 1 to 9 (categories "01" to "09") and 10 (the
    // main pair): debit and credit; "999999" where none is given.
    struct AccountPair {
        PStr<6> debit, credit;
    };
    std::array<std::array<AccountPair, 10>, kSheetKeys> keyAccounts{};
    std::array<std::uint8_t, kSheetKeys> keyHasAccounts{};
    std::array<std::int32_t, kSheetKeys> keySplitDebit{};
    std::array<std::int32_t, kSheetKeys> keySplitCredit{};
    std::array<PStr<6>, 101> accountList{};
    int accountCount = 0;
    bool discountDropout = false;

    // The run's period ("MM", "YYYY") and the company record as confirmed
    // at the start of the run.
    PStr<2> currentMonth;
    PStr<4> currentYear;
    tCompany companyCopy{};
};

// The computation of every employee's month: reads "vse.wrk", writes
// "ml.dta" (and the files of the deductions and foreign insurance), reorders
// "ml.dta" for the pay outputs. A failure is returned in the program's own
// words; the month's previous payroll sheets then stay as they were.
Status RunNetWages(tNetRunContext& run);

}  // namespace zido
