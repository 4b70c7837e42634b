#include "accounting/MonthPostings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "accounting/InsuranceApportioning.h"
#include "accounting/PayrollPostings.h"
#include "closing/ClosingFiles.h"
#include "closing/MonthClosing.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/filesort.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/cp.h"

namespace zido {

namespace {

// Where the parts of an entry lie in the sort key (from 0).
constexpr std::size_t kSortDebitAccount = 0, kSortCreditAccount = 6, kSortDebitCentre = 12, kSortDebitOrder = 17,
                      kSortKeyDigits = 37, kSortMarker = 40, kSortCreditCentre = 41, kSortCreditOrder = 46,
                      kSortPairing = 66, kSortGroupPrefix = 40;

std::string Padded(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// The sort key of an entry written into `key` (76 characters, kept from
// entry to entry so that making it allocates nothing).
void SortKeyInto(const tAccountingEntry& e, std::string_view prefix, std::string& key) {
    key.assign(76, ' ');
    auto put = [&](std::size_t at, std::string_view text, std::size_t width) {
        std::memcpy(key.data() + at, text.data(), std::min(text.size(), width));
    };
    put(kSortDebitAccount, e.debitAccount.view(), 6);
    put(kSortCreditAccount, e.creditAccount.view(), 6);
    put(kSortDebitCentre, e.debitCentre.view(), 5);
    put(kSortDebitOrder, e.debitOrder.view(), 20);
    put(kSortKeyDigits, PostingKeyDigits(e, prefix), 3);
    key[kSortMarker] = SplitMarker(e, prefix);
    put(kSortCreditCentre, e.creditCentre.view(), 5);
    put(kSortCreditOrder, e.creditOrder.view(), 20);
    put(kSortPairing, e.pairingData.view(), 10);
}

std::string AccountInProtocol(std::string_view account) {
    return account == kNoAccount ? std::string("395000") : Padded(account, 6);
}

// The totals and numbering of one transfer.
class MonthWriter {
public:
    MonthWriter(int month, int year, std::string_view date, const tTransferNumbering& numbering, MonthPostings& out)
        : month_(month), year_(year), date_(date), prefix_(numbering.prefix),
          lastDocument_(numbering.documentOffset + month * 100 + kDocumentsPerMonth), out_(out),
          document_(numbering.documentOffset + month * 100 + 1) {
        monthDigits_ = ZeroPadded(month, 2);
        period_ = ZeroPadded(year % 100, 2) + "-M" + monthDigits_;
    }

    void Add(const std::string& key, std::int64_t raw) {
        if (!pending_) {
            Start(key);
        } else if (key != pendingKey_) {
            WritePending();
            const bool groupEnds = key.compare(0, kSortGroupPrefix, pendingKey_, 0, kSortGroupPrefix) != 0 ||
                                   line_ == kEntriesPerDocument;
            if (groupEnds && debitTotal_ + creditTotal_ != 0) WriteTotal(true);
            Advance();
            Start(key);
        }
        entry_.amount += raw;
        switch (key[kSortMarker]) {
            case 'M':
                entry_.debitAccount = kNoAccount;
                debitTotal_ += raw;
                entry_.pairingData = std::string_view(key).substr(kSortPairing, 10);
                break;
            case 'D':
                entry_.creditAccount = kNoAccount;
                creditTotal_ += raw;
                entry_.pairingData = std::string_view(key).substr(kSortPairing, 10);
                break;
            case 'Z':
                entry_.debitAccount = kNoAccount;
                debitTotal_ += raw;
                entry_.pairingData = "000000" + key.substr(kSortPairing + 8, 2) + monthDigits_;
                break;
            default: break;
        }
    }

    void Finish() {
        if (!pending_) return;
        WritePending();
        // Both sides closed: a group of either kind leaves the document
        // balanced.
        if (std::llabs(debitTotal_) > 90 || std::llabs(creditTotal_) > 90) WriteTotal(false);
    }

    // The highest document number written lies in another month's range.
    bool Overflowed() const { return overflow_; }

private:
    void Start(const std::string& key) {
        pending_ = true;
        pendingKey_ = key;
        entry_ = tAccountingEntry{};
        entry_.debitAccount = std::string_view(key).substr(kSortDebitAccount, 6);
        entry_.creditAccount = std::string_view(key).substr(kSortCreditAccount, 6);
        entry_.debitCentre = std::string_view(key).substr(kSortDebitCentre, 5);
        entry_.debitOrder = std::string_view(key).substr(kSortDebitOrder, 20);
        entry_.creditCentre = std::string_view(key).substr(kSortCreditCentre, 5);
        entry_.creditOrder = std::string_view(key).substr(kSortCreditOrder, 20);
        entry_.pairingData = "00000000" + monthDigits_;
        entry_.amount = 0;
    }

    // The next entry's line; a total may have taken line 99, after which
    // the next document begins as after line 98.
    void Advance() {
        if (++line_ > kEntriesPerDocument) {
            line_ = 1;
            ++document_;
        }
    }

    std::string Digits() const { return pendingKey_.substr(kSortKeyDigits, 3); }

    void Emit(tAccountingEntry e, int line) {
        e.agenda = "MZ";
        e.date = date_;
        e.prescriptionNo = "MZ" + ZeroPadded(document_, 4);
        e.lineNo = ZeroPadded(line, 2);
        if (document_ > lastDocument_) overflow_ = true;
        const std::string debitCentre = e.debitCentre.str();
        const bool debitCentred = debitCentre != kNoCentre && debitCentre.find_first_not_of(' ') != std::string::npos;
        if (e.amount != 0)
            out_.exports.push_back(
                MrpEntryOf(e, year_, month_, debitCentred ? e.debitCentre.view() : e.creditCentre.view()));
        std::string line_ = period_ + e.lineNo.str() + Padded(e.text.view(), 30) +
                            AccountInProtocol(e.debitAccount.view()) + Padded(e.debitCentre.view(), 5) +
                            AccountInProtocol(e.creditAccount.view()) + Padded(e.creditCentre.view(), 5) +
                            FormatCurrMask("###########.##-", Curr::FromRaw(e.amount)) +
                            Padded(e.pairingData.view(), 10) + "\r\n";
        out_.protocol += line_;
        out_.entries.push_back(e);
    }

    void WritePending() {
        entry_.text = Padded(prefix_ + Digits(), 30);
        Emit(entry_, line_);
    }

    // The balancing totals of the split groups of the pending key, each on
    // the next line of the same document. `oneSide`: only the debit total
    // when there is one (a group of one kind has only one of them).
    void WriteTotal(bool oneSide) {
        for (int side = 0; side < 2; ++side) {
            std::int64_t& total = side == 0 ? debitTotal_ : creditTotal_;
            if (total == 0) continue;
            tAccountingEntry t{};
            t.text = Padded(prefix_ + Digits() + " SOUČET"_cp, 30);
            t.pairingData = "00000000" + monthDigits_;
            const std::string_view key = pendingKey_;
            if (side == 0) {
                t.debitAccount = key.substr(kSortDebitAccount, 6);
                t.debitCentre = key.substr(kSortDebitCentre, 5);
                t.debitOrder = key.substr(kSortDebitOrder, 20);
                t.creditAccount = kNoAccount;
                t.creditCentre = kNoCentre;
                t.creditOrder = kNoOrder;
            } else {
                t.creditAccount = key.substr(kSortCreditAccount, 6);
                t.creditCentre = key.substr(kSortCreditCentre, 5);
                t.creditOrder = key.substr(kSortCreditOrder, 20);
                t.debitAccount = kNoAccount;
                t.debitCentre = kNoCentre;
                t.debitOrder = kNoOrder;
            }
            t.amount = RoundCurr2(Curr::FromRaw(total)).raw;
            total = 0;
            Emit(t, ++line_);
            if (oneSide) break;
        }
    }

    int month_, year_;
    std::string date_;
    std::string prefix_;
    int lastDocument_;
    MonthPostings& out_;
    int document_;
    int line_ = 1;
    std::string monthDigits_, period_;
    bool pending_ = false;
    std::string pendingKey_;
    tAccountingEntry entry_{};
    std::int64_t debitTotal_ = 0, creditTotal_ = 0;
    bool overflow_ = false;
};

}  // namespace

Status MonthPostingsOf(std::span<const tAccountingEntry> raw, int month, int year, std::string_view date,
                       MonthPostings& out, const tTransferNumbering& numbering) {
    out = MonthPostings{};
    SortParams params;
    params.recordSize = sizeof(tEntrySortRecord);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    MonthWriter writer(month, year, date, numbering, out);
    // Entries of equal keys are summed before the sort, in whole units of
    // 0.0001 as the writer sums them: the sort then orders each key once,
    // however many lines of the run booked to it.
    std::unordered_map<std::string, std::int64_t> sums;
    std::vector<std::string> keys;
    std::string key;
    for (const tAccountingEntry& e : raw) {
        // An entry of less than a hundredth is not handed over.
        if (std::llabs(e.amount) <= 90) continue;
        SortKeyInto(e, numbering.prefix, key);
        auto at = sums.find(key);
        if (at == sums.end()) {
            at = sums.emplace(key, 0).first;
            keys.push_back(key);
        }
        at->second += e.amount;
    }
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            for (const std::string& key : keys) {
                tEntrySortRecord r{};
                r.key = key;
                r.amount = static_cast<long double>(sums[key]) / 10000;
                sort.Add(&r);
            }
        },
        LessByText(offsetof(tEntrySortRecord, key), 76),
        [&](tSrtRecord& sort) {
            tEntrySortRecord r;
            // The exact sum of the key, not its real in the sort record.
            while (sort.Next(&r)) {
                const std::string key = r.key.str();
                writer.Add(key, sums.at(key));
            }
        });
    if (!sorted.ok()) {
        out = MonthPostings{};
        return Status::Failed(sorted.message.empty() ? "Účetní zápisy měsíce nelze setřídit."_cp : sorted.message);
    }
    writer.Finish();
    if (writer.Overflowed()) {
        const std::size_t count = out.entries.size();
        out = MonthPostings{};
        return Status::Failed("Účetních zápisů měsíce je "_cp + std::to_string(count) + "; do dokladů MZ"_cp +
                              ZeroPadded(numbering.documentOffset + month * 100 + 1, 4) + " až MZ"_cp +
                              ZeroPadded(numbering.documentOffset + month * 100 + kDocumentsPerMonth, 4) +
                              " se vejde nejvýše "_cp + std::to_string(kDocumentsPerMonth * kEntriesPerDocument) +
                              " zápisů a jejich součty. Měsíc nebyl předán do účetnictví."_cp);
    }
    return Status{};
}

std::string MonthPostingDate(int month, int year) {
    if (ParGet(DataPath("MZ.PAR"), "MZZU") == "O") return "28" + ZeroPadded(month, 2) + ZeroPadded(year % 100, 2);
    return DateWithoutDots(TodayText());
}

Status TransferPostingsToAccounting(int month, int year) {
    if (month <= 0) return Status{};
    std::vector<tAccountingEntry> raw;
    if (Status s = ReadRecords(DataPath(kRunPostingsFile), raw); !s) return s;
    if (raw.empty()) return Status{};

    const std::string books = DataPath(kBookPostingsFile);
    // Held from the reading of the old entries to the new file in their
    // place: what another station changes waits for the transfer.
    ScopedDataLock lock(books, "W");
    const std::string period = ZeroPadded(year, 4) + ZeroPadded(month, 2);
    std::string posted;
    if (Status s = ReadBytes(DataPath(kPostedPeriodFile), posted); !s) return s;
    if (posted == period) return Status{};

    const std::string date = MonthPostingDate(month, year);
    MonthPostings postings;
    if (Status s = MonthPostingsOf(raw, month, year, date, postings); !s) return s;

    std::string content;
    if (Status s = ReadBytes(books, content); !s) return s;
    if (content.size() % sizeof(tAccountingEntry) != 0) return DamagedRecords(books);
    content += BytesOf(postings.entries);
    if (Status s = ReplaceWhole(DataPath(kPostingsProtocolFile), postings.protocol); !s) return s;
    if (Status s = ReplaceWhole(DataPath(kPostingsExportFile), BytesOf(postings.exports)); !s) return s;
    const std::string work = DataPath(kBookPostingsWork);
    if (Status s = ReplaceWhole(work, content); !s) return s;
    // The entries and the period they belong to go in place together.
    JournalAction action("mzuc");
    action.Put(work, books);
    action.Write(DataPath(kPostedPeriodFile), 0, period);
    return action.Commit();
}

void InstallMonthPostings() {
    Modules().Register(handover::kClosingPostings, [](int month, int year) {
        return TransferPostingsToAccounting(month, year);
    });
    // What the transfer and the apportioning read, checked before the
    // closing writes anything (the export is made by the transfer).
    Modules().Register(handover::kPostingsClosingInputs, [](int month, int year) {
        if (!ClosingKeepsBooks()) return ClosingInputList{};
        return ClosingInputList{
            {std::string(kRunPostingsFile), sizeof(tAccountingEntry)},
            {std::string(kBookPostingsFile), sizeof(tAccountingEntry)},
            {std::string(kStatutoryBaseFile), sizeof(tStatutoryBase)},
            {std::string(kExtraDiscountFile), sizeof(tCentreAmount)},
            {"mzsl" + ZeroPadded(month, 2) + ZeroPadded(year % 100, 2) + ".dta", sizeof(tCentreAmount)},
        };
    });
}

}  // namespace zido
