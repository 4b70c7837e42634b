// The tools of the entry browse's pop-up menu that work on the entries of
// the browsed file: sorting, forcing the agenda, checking and exchanging
// dates, the euro conversion, renumbering, rounding, cancelling balanced
// opening groups, the fixed re-postings, padding the texts, a date range
// to a file and the debit/credit check by pairing data. Each works on the
// entries in row order; the browse writes the changed ones back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/real48.h"
#include "services/records/AccountingEntry.h"

namespace zido {

// The twelve sort keys of "Setřídit dle", from 1.
inline constexpr int kEntrySortKeys = 12;
// The key text of an entry (the row number is appended by the sort).
std::string EntrySortKey(const tAccountingEntry& e, int key);
// The entries sorted ascending by key, equal keys in their order, through
// the one file sort with 189-byte sort records (key 50 + entry). False and
// the entries unchanged when the sort failed (message in `failure`).
bool SortEntries(std::vector<tAccountingEntry>& entries, int key, std::string& failure);

// Every entry whose agenda is not one of the accounting's agendas gets
// `agenda`; the number changed.
int ForceAgenda(std::vector<tAccountingEntry>& entries, std::string_view agenda);

// The date mask of an answer 'MMYY' or 'YY': blanks removed, right-aligned
// in six characters behind '*'.
std::string DateMask(std::string_view answer);
// The lines of the date check for the entries (rows from 1 as given) whose
// date does not match the mask; the page heads are the caller's.
std::string DateCheckLine(int row, const tAccountingEntry& e);
// The entry's date with the characters of the new mask other than '*'
// when the date matches the old mask; false when it does not.
bool ExchangeDate(tAccountingEntry& e, std::string_view oldMask, std::string_view newMask);
// The date exchange over entries (`rows` their rows, from 1, in the same
// order): each entry whose date matches the old mask takes the new mask's
// characters. When that would turn the date of any of them into one that
// is no day of the calendar (31.01.25 into 31.02.25), none of them changes
// and each such entry is named by a line (row, prescription, line, its
// date and the date it would get); empty when the exchange was made.
std::vector<std::string> ExchangeDates(std::vector<tAccountingEntry>& entries, const std::vector<int>& rows,
                                       std::string_view oldMask, std::string_view newMask);

void RepairDates(std::vector<tAccountingEntry>& entries);
// Every amount divided by the rate, to whole hundredths.
void ConvertToEuro(std::vector<tAccountingEntry>& entries, long double rate);
// Prescriptions "SK" + month + number, lines 01 to 99, by the month of the date.
void RenumberByMonth(std::vector<tAccountingEntry>& entries);
void RoundAmounts(std::vector<tAccountingEntry>& entries);
// Runs of entries of one key whose signed sum is below 0.001 get zero amounts.
void CancelBalancedOpeningGroups(std::vector<tAccountingEntry>& entries);
// Account 811007 re-posted on entries with pairing data.
void Repost811(std::vector<tAccountingEntry>& entries);
// Account 221200 re-posted as 221700; true when the entry changed.
bool Repost221200(tAccountingEntry& e);
void PadTexts(std::vector<tAccountingEntry>& entries);
// The entries whose date turned to 'YYMMDD' lies in the range.
std::vector<tAccountingEntry> EntriesInRange(const std::vector<tAccountingEntry>& entries, std::string_view from,
                                             std::string_view to);
// The lines of the debit/credit check: one per group of equal pairing data
// whose sides differ.
std::vector<std::string> PairingCheckLines(const std::vector<tAccountingEntry>& entries);

}  // namespace zido
