// The items of the unified monthly report for January from the income
// certificates (window "JMHZ z potvrzení o zdanitelných příjmech", never
// shown): in the January month closing, for every employee of the
// cumulative record of a year the certificate's income, the income of the
// previous year paid now and the advance tax on both (items 10313, 10316,
// 10317 and 10318) into the January item file, beside the items the
// closing made there. It prints nothing.
#pragma once

#include <string>
#include <string_view>

#include "reports/IncomeCertificate.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/records/JmhzItem.h"

namespace zido {

// The name that keeps two stations from collecting the items at once.
inline constexpr std::string_view kCertificateItemsLock = "mz20_2026.kli";

// One employee's items, when the certificate yields them (an employee the
// employee file does not hold gets none). The settlement values are read
// from 2024 on.
void CollectCertificateItems(tJmhzItemStore& store, std::string_view personalNo, const tCertificateMonths& months,
                             const tEmployee* employee, const tSettlementValues& settlement, int year);

class TfMZOPIS20_2026 {
public:
    // The items of the certificates of `dataYear` into the January file of
    // `itemYear`. A year whose files are missing is asked about once; without
    // them the closing goes on without these items (the protocol says so). A
    // file that cannot be read or written is the failure.
    Status delej(int itemYear, int dataYear);
};
TfMZOPIS20_2026& fMZOPIS20_2026();

}  // namespace zido
