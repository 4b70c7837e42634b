// The tools of the entry browse over its entries.
#include "accounting/EntryTools.h"

#include <cmath>
#include <cstring>

#include "accounting/EntryBrowse.h"
#include "services/common/dates.h"
#include "services/common/filesort.h"
#include "services/common/numbers.h"
#include "services/common/sort.h"
#include "services/common/text.h"

namespace zido {

namespace {

constexpr std::string_view kListAmountMask = "### ### ###.##- ";

#pragma pack(push, 1)
// Packed so that the key lies at offset 0, where LessByText looks for it, with the whole entry
// carried behind it through the sort.
struct tBrowseSortRecord {
    PStr<50> key;
    tAccountingEntry entry;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tBrowseSortRecord, 189);

std::string Date6(const tAccountingEntry& e) { return FitText(e.date.view(), 6); }

}  // namespace

// Keys are compared as text, so values are shaped until text order is the wanted order: the date,
// for one, is turned to year, month, day. A number outside 1 to 12 gives an empty key, and
// SortEntries then orders by the row number alone.
std::string EntrySortKey(const tAccountingEntry& e, int key) {
    switch (key) {
        case 1: return e.agenda.str();
        case 2: return e.prescriptionNo.str() + e.lineNo.str();
        case 3: return CzechSortKey(FitText(e.text.view(), 25));
        case 4: return e.debitAccount.str();
        case 5: return e.debitCentre.str();
        case 6: return e.debitOrder.str();
        case 7: return e.creditAccount.str();
        case 8: return e.creditCentre.str();
        case 9: return e.creditOrder.str();
        case 10: return FormatMask("#########.##-", Real48(Curr::FromRaw(e.amount).ToLongDouble()));
        case 11: return SwapDate6(Date6(e));
        case 12: return e.pairingData.str();
        default: return {};
    }
}

// The sorted rows are gathered in a vector of their own and replace the caller's only after the
// sort reports success.
bool SortEntries(std::vector<tAccountingEntry>& entries, int key, std::string& failure) {
    SortParams params;
    params.recordSize = sizeof(tBrowseSortRecord);
    std::vector<tAccountingEntry> sorted;
    sorted.reserve(entries.size());
    const SortResult r = SortRecords(
        params,
        [&](tSrtRecord& s) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                tBrowseSortRecord rec{};
                // The row number after the key keeps equal keys in order.
                const std::string row = FormatNum("#####", static_cast<long double>(i + 1));
                // Forty-five characters of key and five of row number fill the fifty compared.
                // Fitting the key first puts the row number in the same columns of each record:
                // rows 3 and 12 with equal keys end in "    3" and "   12" and keep that order.
                rec.key = FitText(EntrySortKey(entries[i], key), 45) + row;
                rec.entry = entries[i];
                s.Add(&rec);
            }
        },
        LessByText(0, 50),
        [&](tSrtRecord& s) {
            tBrowseSortRecord rec{};
            while (s.Next(&rec)) sorted.push_back(rec.entry);
        });
    if (!r.ok()) {
        failure = r.message;
        return false;
    }
    entries = std::move(sorted);
    return true;
}

int ForceAgenda(std::vector<tAccountingEntry>& entries, std::string_view agenda) {
    int changed = 0;
    for (tAccountingEntry& e : entries) {
        if (AccountingAgendaIndex(e.agenda.view()) > 0) continue;
        e.agenda = FitText(agenda, 2);
        ++changed;
    }
    return changed;
}

// "05 25" becomes "0525" and then "**0525": month and year are fixed, the day is left open.
std::string DateMask(std::string_view answer) {
    std::string compact;
    for (char c : answer)
        if (c != ' ') compact += c;
    return PadText(compact, 'P', '*', 6);
}

std::string DateCheckLine(int row, const tAccountingEntry& e) {
    return FormatNum("###### ", static_cast<long double>(row)) + e.prescriptionNo.str() + " " + e.lineNo.str() + " " +
           e.text.str() + " " + FormatCurrMask(kListAmountMask, Curr::FromRaw(e.amount)) + DateWithDots(Date6(e));
}

// The new mask is laid over the date place by place: 310125 with the old mask "**0125" and the new
// "**0225" becomes 310225. The calendar is not checked here but in ExchangeDates, and true means
// that the old mask matched, even if the date came out the same.
bool ExchangeDate(tAccountingEntry& e, std::string_view oldMask, std::string_view newMask) {
    std::string date = Date6(e);
    if (!MatchStarMask(date, oldMask)) return false;
    for (std::size_t i = 0; i < 6 && i < newMask.size(); ++i)
        if (newMask[i] != '*') date[i] = newMask[i];
    e.date = date;
    return true;
}

std::vector<std::string> ExchangeDates(std::vector<tAccountingEntry>& entries, const std::vector<int>& rows,
                                       std::string_view oldMask, std::string_view newMask) {
    // The exchange is tried on a copy, so that one impossible date is enough to leave the caller's
    // entries as they were.
    std::vector<tAccountingEntry> exchanged = entries;
    std::vector<std::string> noDays;
    for (std::size_t i = 0; i < exchanged.size(); ++i) {
        tAccountingEntry& e = exchanged[i];
        const std::string before = Date6(e);
        if (!ExchangeDate(e, oldMask, newMask)) continue;
        // A date that stays as it was is not made by the exchange.
        const std::string after = Date6(e);
        if (after == before || !TypedDate6Invalid(after)) continue;
        const int row = i < rows.size() ? rows[i] : static_cast<int>(i) + 1;
        noDays.push_back(FormatNum("######", static_cast<long double>(row)) + " " + e.prescriptionNo.str() + " " +
                         e.lineNo.str() + "  " + DateWithDots(before) + " -> " + DateWithDots(after));
    }
    if (noDays.empty()) entries = std::move(exchanged);
    return noDays;
}

void RepairDates(std::vector<tAccountingEntry>& entries) {
    for (tAccountingEntry& e : entries) e.date = RepairDate6(e.date.view());
}

void ConvertToEuro(std::vector<tAccountingEntry>& entries, long double rate) {
    // A zero rate leaves the amounts alone instead of dividing by it. Amounts are raw
    // ten-thousandths: 100.00 at a rate of 30 gives 33333, rounded to 33300, which is 3.33.
    if (entries.empty() || !IsNonZero(rate)) return;
    for (tAccountingEntry& e : entries)
        e.amount = RoundCurr2(Curr::From(Curr::FromRaw(e.amount).ToLongDouble() / rate)).raw;
}

void RenumberByMonth(std::vector<tAccountingEntry>& entries) {
    std::string month = "  ";
    std::string running = "SK000001";
    for (tAccountingEntry& e : entries) {
        const std::string m = Date6(e).substr(2, 2);
        if (m != month) {
            running = running.substr(0, 2) + m + "01" + "00";
            month = m;
        }
        running = NextEntryNumber(running);
        e.prescriptionNo = running.substr(0, 6);
        e.lineNo = running.substr(6, 2);
    }
}

void RoundAmounts(std::vector<tAccountingEntry>& entries) {
    for (tAccountingEntry& e : entries) e.amount = RoundCurr2(Curr::FromRaw(e.amount)).raw;
}

// The group key is the account standing against the one of class 7. With class 7 on the debit side
// the credit account is the key and the amount is added; otherwise the debit account is the key
// and the amount is subtracted. So 1500 credited to 321000 and 1500 debited to it sum to 0, and
// both entries are zeroed. Only neighbours form a group, so equal keys must lie together.
void CancelBalancedOpeningGroups(std::vector<tAccountingEntry>& entries) {
    std::size_t start = 0;
    std::int64_t sum = 0;
    std::string key;
    const auto close = [&](std::size_t end) {
        if (end > start && std::llabs(sum) < 10)  // below 0.001
            for (std::size_t i = start; i < end; ++i) entries[i].amount = 0;
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const tAccountingEntry& e = entries[i];
        const bool byCredit = e.debitAccount.view().starts_with('7');
        const std::string k = byCredit ? e.creditAccount.str() : e.debitAccount.str();
        if (i == 0 || k != key) {
            close(i);
            start = i;
            sum = 0;
            key = k;
        }
        sum += byCredit ? e.amount : -e.amount;
    }
    close(entries.size());
}

void Repost811(std::vector<tAccountingEntry>& entries) {
    for (tAccountingEntry& e : entries) {
        if (e.pairingData.view() == "0000000000") continue;
        if (e.debitAccount.view() == "811007") e.debitAccount = "821000";
        if (e.creditAccount.view() == "811007") e.creditAccount = "831000";
    }
}

bool Repost221200(tAccountingEntry& e) {
    bool changed = false;
    if (e.debitAccount.view() == "221200") {
        e.debitAccount = "221700";
        changed = true;
    }
    if (e.creditAccount.view() == "221200") {
        e.creditAccount = "221700";
        changed = true;
    }
    return changed;
}

void PadTexts(std::vector<tAccountingEntry>& entries) {
    for (tAccountingEntry& e : entries) e.text = FitText(e.text.view(), 30);
}

std::vector<tAccountingEntry> EntriesInRange(const std::vector<tAccountingEntry>& entries, std::string_view from,
                                             std::string_view to) {
    std::vector<tAccountingEntry> out;
    for (const tAccountingEntry& e : entries) {
        // As YYMMDD the dates compare as text; from and to need the same form, and both ends
        // belong to the range.
        const std::string d = SwapDate6(Date6(e));
        if (d >= from && d <= to) out.push_back(e);
    }
    return out;
}

// Groups are runs of neighbours with equal pairing data. kNoAccount keeps an amount out of that
// side's sum: a debit-only 100 and a credit-only 100 balance, while an entry with both accounts
// cannot tip the group.
std::vector<std::string> PairingCheckLines(const std::vector<tAccountingEntry>& entries) {
    std::vector<std::string> lines;
    std::int64_t debit = 0, credit = 0;
    std::string pairing, last;
    const auto close = [&] {
        if (!pairing.empty() && debit != credit) lines.push_back(pairing + " " + last);
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const tAccountingEntry& e = entries[i];
        const std::string p = FitText(e.pairingData.view(), 10);
        if (i == 0 || p != pairing) {
            close();
            pairing = p;
            debit = credit = 0;
        }
        if (e.debitAccount.view() != kNoAccount) debit += e.amount;
        if (e.creditAccount.view() != kNoAccount) credit += e.amount;
        // Rewritten at each entry with the running sums, so that at the close it names the group's
        // last entry beside the group's full sums.
        last = e.prescriptionNo.str() + " " + e.lineNo.str() + " " +
               FormatCurrMask(kListAmountMask, Curr::FromRaw(debit)) + " " +
               FormatCurrMask(kListAmountMask, Curr::FromRaw(credit)) + " " + e.text.str();
    }
    close();
    return lines;
}

}  // namespace zido
