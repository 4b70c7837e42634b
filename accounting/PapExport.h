// The export of marked accounting entries for the auxiliary analytic
// statement (PAP) of public-sector organisations: a text file of fixed
// lines for the import of another accounting system, one line per side of
// an entry, in the folder kept under "PAP_Gordic" of "par\dphint.par".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/IssuedInvoices.h"
#include "services/common/Result.h"
#include "services/records/AccountingEntry.h"
#include "services/records/ReceivedInvoice.h"
#include "registers/Org.h"

namespace zido {

// Characters of an entry line: 3 + 2 + 6 + 3 + 3 + 1 + 3 + 2 + 6 + 4 + 3 +
// 8 + 4 + 13 + two amount fields of 19.
inline constexpr std::size_t kPapLineWidth = 99;
inline constexpr std::size_t kPapHeaderWidth = 64;

// The document number of a prescription number (6 characters).
std::string PapDocumentNumber(std::string_view prescription);
// An amount field: the hundredths in 18 digits with leading zeros and the
// sign place; blanks for zero.
std::string PapAmountField(std::int64_t raw);
// The line of the debit or credit side of an entry, `partner` the 13
// characters of the partner.
std::string PapEntryLine(const tAccountingEntry& entry, bool debit, std::string_view partner);
// The two header lines (with CR LF) for the IČO (8 digits), the period (2),
// the kind ("00" movements, "01" opening balances) and the year (4).
std::string PapHeader(std::string_view ico, std::string_view period, std::string_view kind, std::string_view year);
// The period proposed for the accounting month of "UCDAT": the month
// before, December in January.
std::string PapProposedPeriod(std::string_view accountingMonth);

// The partners of entry lines from the pairing data: the received-invoice
// series and the issued-invoice series of the data folder, read as they are
// first needed and kept for the export.
class PapReferences {
public:
    // Received invoices: "00" + series code (4) + invoice number (4).
    std::string Supplier(std::string_view pairing);
    // Issued invoices: the invoice's ten-digit number.
    std::string Customer(std::string_view pairing);

private:
    bool seriesRead_ = false, partnersRead_ = false;
    std::vector<tInvoiceSeriesEntry> series_;
    std::vector<tPartner> partners_;
    std::string supplierCode_, customerFile_;
    std::vector<tReceivedInvoice> received_;
    std::vector<tIssuedInvoice> issued_;
};

// The lines of the entries (no header), as the export writes them: SA
// entries give none, an account "701000" counts as "000000".
std::string PapEntryLines(const std::vector<tAccountingEntry>& entries, PapReferences& references);

// The export of the browse's marked entries (in row order) after its
// questions: true when the file was written (the caller then unmarks the
// rows); false when it was refused or could not be written, with a message.
bool ExportEntriesForPap(const std::vector<tAccountingEntry>& marked);

}  // namespace zido
