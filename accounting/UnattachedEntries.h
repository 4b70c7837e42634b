// The payroll-accounting menu: the stack of unattached entries "MZuc.dta"
// corrected through a work copy, and its entries attached to the suite's
// accounting journal "uc01.dta", all of them or the prescriptions (documents)
// the user marks in the pick list.
//
// The journal is the suite's books: every entry must reach it exactly once.
// The attaching therefore holds the write locks of the journal and of the
// stack from the reading of the stack to the end of its commit, so that the
// entries another station's closing appends meanwhile wait rather than
// vanish, and commits through the one journal of actions: the entries
// appended to the journal and the stack's new content (or its removal) go
// together, and a station killed between them finishes the attaching at
// its next start instead of attaching the same entries again.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "services/records/AccountingEntry.h"
#include "ui/rol/rol.h"

namespace zido {

inline constexpr std::string_view kUnattachedEntriesFile = "MZuc.dta";
inline constexpr std::string_view kDefaultJournal = "uc01.dta";
// The work copy of the correction (in the working folder).
inline constexpr std::string_view kCorrectionCopy = "opr.wrk";
// The pick list has rows for this many prescription groups.
inline constexpr int kMaxPrescriptionGroups = 9999;

// The five rules by which the correction copies the stack's entries: a text
// of 28 characters padded to 30 with the agenda "PO", the agenda of the
// previous entry taken over by a payment entry of its own agenda, by an
// empty agenda and by "DL", empty orders blank-filled.
void NormaliseForCorrection(std::vector<tAccountingEntry>& entries);

// One row of the pick list: consecutive entries of one prescription number
// and one date. The numbers begin anew each year (a month's transfer numbers
// its documents by the month), so the date tells the years apart.
struct PrescriptionGroup {
    std::string number;  // 6 characters
    std::string date;    // DDMMYY, as the entries hold it
    std::uint16_t lines = 0;
    // What the attaching is given for a chosen row: the number and the date.
    std::string Chosen() const { return number + " " + date; }
};
// The groups in file order; a number that comes back after another one
// opens a further group. No entries give one group without a number.
std::vector<PrescriptionGroup> PrescriptionGroupsOf(std::span<const tAccountingEntry> entries);

// The debit and credit sums of entries to be attached (agenda "SA" left
// out; an entry with both accounts counts on both sides), in units of
// 0.0001.
struct SideSums {
    std::int64_t debit = 0, credit = 0;
};
SideSums AttachedSideSums(std::span<const tAccountingEntry> entries);

// How the stack's entries go to the journal.
enum class AttachMode : std::uint8_t {
    Move,  // the default journal: attached entries leave the stack
    Copy,  // a journal named by the caller: the stack keeps them
};

// The attaching of the entries whose prescription number, or number and
// date (PrescriptionGroup::Chosen), is among `chosen` (every entry when `all`), from the stack `source` to the journal
// `journal` (names of the data folder), under the write locks of both. An
// unbalanced selection (not `all`) is refused with the three messages and
// changes nothing.
Status AttachChosenEntries(std::string_view source, std::string_view journal, AttachMode mode, bool all,
                           const std::vector<std::string>& chosen);

// The menu's operations (see the top of the file).
void EditUnattachedEntries(std::string_view file);
void AttachEntriesToJournal(std::string_view source, std::string_view journal);

// The pick list of prescriptions "Seznam UP z ..." over a file of entries:
// rows are marked with Insert.
class TfSeznamUp : public TfRol {
public:
    TfSeznamUp();
    // False, after its message, when the file has more groups than rows.
    bool OpenList(std::string_view file);
    const std::vector<PrescriptionGroup>& Groups() const { return groups_; }
    // The numbers and dates of the marked rows (PrescriptionGroup::Chosen).
    std::vector<std::string> MarkedNumbers() const;

    void RowText(int row, std::string& text) override;
    void ReadRow(int n) override;
    void FormatRow() override;

private:
    std::vector<PrescriptionGroup> groups_;
};
TfSeznamUp& fSeznamUp();

void InstallUnattachedEntries();

}  // namespace zido
