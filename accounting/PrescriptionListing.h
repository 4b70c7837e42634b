// The listing of accounting prescriptions "ÚČETNÍ PŘEDPISY" (report
// "<agenda>22"): the entries of a file grouped by prescription, each group
// closed by its debit, credit and overall sums and a line for the
// signatures, the selection closed by its totals; or, in the short form, one
// line per prescription.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "services/records/AccountingEntry.h"

namespace zido {

// What the dialog " Zadejte parametry pro tisk" leaves, as typed.
struct ListingChoice {
    std::string first = "000000", last = "000000";
    std::string agenda = {};
    std::string shortForm = "N";
    std::string year = {}, period = {};
    std::string paging = "N";
};

// The agenda the dialog proposes for a file: its prefix (the first two
// characters of the name, characters 2 and 3 after a leading '='), "UC"
// for "UP", blanks for "XX", "op" and a prefix that reads as a number
// above zero.
std::string ProposedListingAgenda(std::string_view file);
// A typed prescription number as the selection compares it: upper-cased,
// cut to 6 and filled with zeros in front ("123" is "000123").
std::string NormalisedPrescription(std::string_view typed);

// Writes the report of the entries (read in file order) as the answers
// select; the name of the report ("MZ22", "UC22" for all agendas).
std::string WritePrescriptionListing(std::span<const tAccountingEntry> entries, const ListingChoice& choice);

// The whole listing of a file (a leading '=': a literal path, else the data
// folder): the message of an empty file, the dialog, the report shown.
void PrintUnattachedEntries(std::string_view file);

}  // namespace zido
