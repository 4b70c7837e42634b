// The supplements of the annual tax settlement for the unified monthly
// report: what each employee's record of "MZ_RZD.DTA" takes from the
// settlement's results file of the year and from his taxpayer's
// declaration, and the items of the report the records give in the year's
// item file "JHRZD<yyyy>.DTA".
//
// The item file is shared: the month closing keeps its yearly items there
// too. Making the settlement's items replaces only the items these records
// give (the elements of SettlementItemIds), of every employee, and keeps
// the others; the file is written whole, beside the old one.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "services/common/Result.h"
#include "services/records/JmhzItem.h"
#include "services/records/SettlementSupplement.h"
#include "tax/SettlementSheet.h"

namespace zido {

inline constexpr std::string_view kSettlementSupplementFile = "MZ_RZD.DTA";

// The key file of an employee's taxpayer's declaration in the data folder:
// "prohl" + his personal number + ".dta".
std::string DeclarationFileName(std::string_view personalNo);

// A field of a record (1: the personal number, 2: the name, 3 to 62: the
// values), as stored; and set, cut to its width.
std::string SupplementField(const tSettlementSupplement& r, int field);
void SetSupplementField(tSettlementSupplement& r, int field, std::string_view text);

// The first field of each child (27, 33, ..., 57).
constexpr int ChildFirstField(int child) { return 27 + (child - 1) * 6; }

// No personal number: blanks, or the "00000" of a new record not given one.
bool SupplementWithoutNo(const tSettlementSupplement& r);
// No personal number and every other field blank: the list's blank record,
// as a deleted record becomes.
bool SupplementBlank(const tSettlementSupplement& r);

// The settlement's result into the record: the spouse credit (8), the
// child benefit (20) and the amounts (5 total overpayment, 6 of the tax,
// 7 the bonus), whole crowns.
void TakeSettlementResult(tSettlementSupplement& r, const tSettlementResult& result);
// From the declaration's key file (data folder path): the other person who
// also maintains the children (21 to 25), and the five children of page 1
// (27 to 56). A missing file or key gives empty texts and "NE" in 21.
void TakeOtherPerson(tSettlementSupplement& r, const std::string& declarationFile);
void TakeDeclaredChildren(tSettlementSupplement& r, const std::string& declarationFile);

// F5: a new record for each result whose personal number no record of the
// list holds (`listed`, upper-cased without blanks), in the order of the
// results: the name from the year's employees (blank when he is not
// there), the request and the settlement marked made, the result and the
// declaration. `blank` is the list's blank record.
std::vector<tSettlementSupplement> SupplementsFromResults(std::span<const tSettlementResult> results,
                                                          std::span<const std::string> listed,
                                                          std::span<const tEmployee> employees,
                                                          const tSettlementSupplement& blank);

// The elements of the report these records give.
std::span<const std::string_view> SettlementItemIds();

// The items of one record into the store (the employee's personal number as
// field 1 holds it).
void WriteSupplementItems(tJmhzItemStore& store, const tSettlementSupplement& r);

// The birth dates of a record that the items would carry and that are no
// day, each named with the record and its field: "00002 Novák Jan: 10424  
// Datum narození (31.02.1990)"; blanks and zeros are no date, not refused.
std::vector<std::string> SupplementDatesRefused(const tSettlementSupplement& r);

struct tSupplementItemsOutcome {
    int employees = 0;                  // records written
    std::vector<std::string> withoutNo;  // the records left out for a blank personal number: name, or "věta <n>"
};
// The year's item file made anew from the records: the items of these
// elements of every employee removed, each record's items set, the file
// sorted by employee and written whole. A record without a personal number
// gives no items (it would give them to nobody): its name is told back. A
// birth date that is no day refuses the whole file, naming every one
// (SupplementDatesRefused).
Result<tSupplementItemsOutcome> MakeSettlementItems(std::span<const tSettlementSupplement> records,
                                                    const std::string& itemFile);

}  // namespace zido
