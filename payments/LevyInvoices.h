// The levies of the month recorded as received invoices: every levy
// account with an amount above 0.001 becomes one invoice of a series of
// the received-invoice book, its supplier the levy's business partner
// (when the partner's account is the levy's), its amount the levy, its
// account the credit account of the levy's payroll-sheet key, and, when
// asked, marked as covered by the payment order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "payments/LevyAccount.h"
#include "registers/Org.h"
#include "services/common/Result.h"
#include "services/records/ReceivedInvoice.h"

namespace zido {

// The payroll-sheet key whose credit account a levy code is posted to,
// "000" for none.
std::string LevyInvoiceKey(std::string_view levyCode);

struct LevyInvoiceSettings {
    std::string today;      // 'DDMMYY'
    std::string stageYear;  // 'YYYY'
    bool reflectOrder = false;
    int invoicesBefore = 0;  // in the series
    // The business partners in record order (partner number n is entry n - 1).
    std::vector<tPartner> partners;
    // The credit account ("Účet Dal") of a payroll-sheet key, nothing when
    // the key is not in the list.
    std::function<std::optional<std::string>(std::string_view key)> creditAccountOf;
};

// The invoices of the accounts, numbered on from the series' count.
std::vector<tReceivedInvoice> LevyInvoices(const std::vector<tLevyAccount>& accounts, const LevyInvoiceSettings& s);

// The series file of a series code: "DFD" + its first four characters + ".dta".
std::string InvoiceSeriesFile(std::string_view seriesCode);

// Appends the invoices of "mzodv.dta" to the series file: the whole file
// is written beside and put in its place, so that a series is never seen
// with half of them. A damaged series file (not of whole records), a series
// that would pass 9999 invoices, or a file that cannot be written is
// refused with a message naming the file, and the series stays as it was.
// The number of invoices appended.
Result<int> PostLevyInvoices(std::string_view seriesCode, bool reflectOrder);

// The offer after the levy payment order: " Zapsat do DF ", the series
// chosen in the suite's list of series (a hand-over of the accounting
// interface), "Promítnout plat.příkaz do faktur", the posting, and the
// series shown at its last invoice. A posting that is refused says why.
void OfferLevyInvoices();

}  // namespace zido
