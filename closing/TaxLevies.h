// The tax levies of the month from the company's totals of the
// recapitulation: the withholding tax into "DANS", the advance tax into
// "DANZ" (through the advance-tax administration when the company keeps
// one), and, when the tax bonus is larger than the advance tax, the values
// of the request for its remittance in "mf5241.dta".
#pragma once

#include <string_view>

#include "closing/CentreRecap.h"
#include "registers/MzFma.h"
#include "services/common/Handover.h"
#include "services/common/Result.h"

namespace zido {

// The advance-tax administration takes the month's figures from the key
// file "ZALDAN" and leaves the amount to remit in its key "ODVOD"; a
// ledger it could not read or write it tells, and returns a failure.
inline constexpr Handover<Status()> kAdvanceTaxFromRecap{"TfMzzaldan.AddFromRecap"};
inline constexpr std::string_view kAdvanceTaxKeys = "ZALDAN";
inline constexpr std::string_view kTaxBonusRequestKeys = "mf5241.dta";

long double WithholdingTax(const tKeyTotals& t);
long double AdvanceTax(const tKeyTotals& t);

// Posts the levies (accounts appended are told through `appended`) and
// shows the messages of a tax bonus above the advance tax.
Status PostTaxLevies(const tKeyTotals& t, const tCompany& company, int month, int year, bool& appended);

}  // namespace zido
