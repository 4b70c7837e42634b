// The bulk levy payment order: every levy account that carries an amount
// of the month paid in one run, a page of the order for every L + 1
// accounts in the order of the file (report "MZODV"), printed by the one
// page printer of the payment orders.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "payments/LevyAccount.h"
#include "registers/MZStaty.h"
#include "registers/ZdravPoj.h"
#include "services/common/Result.h"

namespace zido {

inline constexpr std::string_view kLevyOrderReport = "MZODV";

// One page of the order: its lines, the last column of each paid line (the
// levy code on a single order, the code and the insurer's name on a
// collective one) and the month of the last line taken, as "za mes." shows it.
struct LevyOrderPage {
    PaymentOrder order;
    std::vector<std::string> notes;
    std::string month;
};

// The pages of the order of the accounts: only amounts above 0.001 are
// paid, deleted accounts never; a page holds up to rows + 1 lines; a
// variable symbol beginning with "D" becomes the processing stage's month.
// `fundStep`, when given, sees every paid line before it is taken (the
// funds' symbols and media).
using LevyFundStep = std::function<void(const tLevyAccount&, PaymentItem&)>;
std::vector<LevyOrderPage> LevyOrderPages(const std::vector<tLevyAccount>& accounts, int rows,
                                          std::string_view stageMonth, const std::vector<tHealthInsurer>& insurers,
                                          const LevyFundStep& fundStep = {});

// The codes of the levies that would be paid (an amount above 0.001, not
// deleted) but have no account or no bank code: an order of them could not
// be paid, so none is printed while there is any.
std::vector<std::string> LeviesWithoutAccount(const std::vector<tLevyAccount>& accounts);

// The health insurers of "zdravpoj.dta" (none when it cannot be read).
std::vector<tHealthInsurer> HealthInsurersOnFile();
// The first ten characters of the name of the insurer of a "ZP" code (the
// last insurer of that number wins; blank when there is none).
std::string LevyInsurerName(std::string_view code, const std::vector<tHealthInsurer>& insurers);

// Prints the pages into the open report with the payer's head and ends
// with the line of the run total.
void PrintLevyOrderPages(const PaymentOrderHead& head, const std::vector<LevyOrderPage>& pages);

// The levy list's "Platební příkaz": the payer's data checked in the company
// window, the order of "mzodv.dta" in the report "MZODV", shown, with the
// header files of the funds paid, then the copies of those to the drives
// named. Nothing is printed while the file holds no account, while a levy
// to be paid has no account or bank code (the message names them), nor when
// the company window is left with Esc.
Status PrintBulkLevyOrder();

}  // namespace zido
