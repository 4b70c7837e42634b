/*
 * Posts the working-time account's wages of a closed month to the books, together with the
 * insurance that belongs to them. PostWorkingTimeAccount runs the steps in a fixed order: wage
 * lines become sorted items, items become raw entries, these become the month's entries, and
 * insurance entries are appended. The steps hand over their results through files in the data
 * folder, so each needs the one before it. A mark file with the last posted period keeps a
 * repeated closing from booking the month twice, and the books and the mark change in one journal
 * action.
 */
#include "worktime/KpdPostings.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "accounting/InsuranceApportioning.h"
#include "accounting/MonthPostings.h"
#include "accounting/PayrollPostings.h"
#include "closing/ClosingFiles.h"
#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "gross/WageLine.h"
#include "health/InsurerGroup.h"
#include "net/NetRun.h"
#include "net/RunKeyTables.h"
#include "platform/os/files.h"
#include "registers/Cis60.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/filesort.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/WorkingTimeAccount.h"
#include "worktime/MzHM_KPD.h"

namespace zido {

namespace {

// The month is padded to two digits and the year to four, as in the closing's input list at the
// end, so the file checked there is the one read here.
std::string KpdMonthLines(int month, int year) {
    return DataPath(WorkingTimeMonthFile(ZeroPadded(month, 2), ZeroPadded(year, 4)));
}

// A setting of the account's settings cut to an account's six characters;
// empty when it is blank.
std::string KpdSettingAccount(std::string_view key) {
    // The blank check works on a trimmed copy, but the value is returned with its blanks. An empty
    // result tells the callers to keep the account they already have.
    const std::string value = ParGet(DataPath(kKpdSettingsFile), key).substr(0, 6);
    return CutBlanks(value).empty() ? std::string() : value;
}

bool KpdPayable(std::string_view account) { return account.substr(0, 3) == "331"; }

// Every "331" account of the table becomes the settings' own, and a key
// with such an account takes key 112's debit split on both sides.
void ReplacePayableAccounts(tNetRunContext& run, const std::string& replacement) {
    const std::int32_t split = run.keySplitDebit[112];
    for (std::size_t key = 0; key < run.keyAccounts.size(); ++key) {
        bool replaced = false;
        for (tNetRunContext::AccountPair& pair : run.keyAccounts[key]) {
            for (PStr<6>* account : {&pair.debit, &pair.credit}) {
                if (!KpdPayable(account->view())) continue;
                *account = replacement;
                replaced = true;
            }
        }
        // Set once after all the pairs of a key, since one replaced account on either side of a
        // pair is enough to change both splits.
        if (replaced) run.keySplitDebit[key] = run.keySplitCredit[key] = split;
    }
}

}  // namespace

// Turns the month's wage lines into standing items ordered by person and wage key. The lock on the
// wage lines is held until the sorted file is written.
Status PrepareKpdPostingBase(int month, int year) {
    const std::string lines = KpdMonthLines(month, year);
    ScopedDataLock lock(lines, "W");
    std::vector<tWageLine> wage;
    if (Status s = ReadRecords(lines, wage); !s) return s;
    SortParams params;
    params.recordSize = sizeof(tKpdSortRecord);
    const SortResult sorted = SortIntoFile(
        params,
        [&](tSrtRecord& sort) {
            for (const tWageLine& line : wage) {
                // Upper case makes the same personal number sort together however its letters were
                // typed.
                const std::string person = UpperCz(line.personalNo.view());
                auto release = [&](std::uint16_t key, const Real48& amount) {
                    // Key 0 means that this part of the wage line is unused, so it produces no
                    // item.
                    if (key == 0) return;
                    tKpdSortRecord r{};
                    // Five characters of person, three of key and "00" make the ten characters
                    // compared by the sort: person 00123 with key 112 gives "0012311200".
                    r.key = person + ZeroPadded(key, 3) + "00";
                    r.amount = amount;
                    r.centre = line.costCentre.view();
                    sort.Add(&r);
                };
                // Days and hours are released as amounts under their own keys. With the six pairs
                // below, a line gives at most eight records, which are not summed. Pair indexes
                // count from zero, so the omitted 4 and 5 are pairs 5 and 6.
                release(line.daysKey, line.days);
                release(line.hoursKey, line.hours);
                // Holiday pay (pair 5) and social benefits (pair 6) are not
                // the account's wages.
                for (const std::size_t pair : {0u, 1u, 2u, 3u, 6u, 7u})
                    release(line.pairs[pair].key, line.pairs[pair].amount);
            }
        },
        LessByText(offsetof(tKpdSortRecord, key), 10), DataPath(kKpdPostingBase),
        [](const char* record, std::string& out) {
            tKpdSortRecord r;
            // Copied out because a plain character pointer need not be aligned for the record.
            std::memcpy(&r, record, sizeof r);
            const std::string key = r.key.str();
            tStandingItem item{};
            // These cuts undo the key built above and rely on the person filling exactly five
            // characters; a change to one side needs the same change to the other.
            item.personalNo = std::string_view(key).substr(0, 5);
            item.key = static_cast<std::uint16_t>(StrToIntLoose(std::string_view(key).substr(5, 3)));
            item.sequence = 0;
            item.amount = r.amount;
            item.costCentre = r.centre.view();
            out.append(reinterpret_cast<const char*>(&item), sizeof item);
        });
    if (!sorted.ok())
        return Status::Failed(sorted.message.empty() ? "Podklad zaúčtování konta prac.doby nelze setřídit."_cp
                                                     : sorted.message);
    return Status{};
}

// Makes one accounting entry from each item that has a booking, using the key tables and the
// person's category and insurer.
Status BuildKpdPostings(bool books) {
    auto run = std::make_unique<tNetRunContext>();
    // A failed reading of the keys is only shown; the run continues with what the tables hold.
    if (Result<std::vector<std::string>> keys = ReadSheetKeys(*run, books); !keys) ShowMessage(keys.error());
    // The accounts must be replaced before the first KeyEntryOf, which takes them from these
    // tables.
    if (const std::string replacement = KpdSettingAccount("ukpd_pr"); !replacement.empty())
        ReplacePayableAccounts(*run, replacement);

    std::vector<tEmployee> employees;
    {
        const std::string path = DataPath(kCurrentEmployeeFile);
        ScopedDataLock lock(path, "R");
        if (Status s = ReadRecords(path, employees); !s) return s;
    }
    // The last record of a personal number counts.
    PostingPeople people;
    people.reserve(employees.size());
    for (const tEmployee& e : employees)
        people[e.personalNo.str()] = PostingPerson{.category = e.category, .healthInsurer = e.healthInsurer};
    employees = {};

    std::vector<tStandingItem> items;
    if (Status s = ReadRecords(DataPath(kKpdPostingBase), items); !s) return s;
    std::vector<tAccountingEntry> entries;
    // Holds the persons already reported, so one with several items is named in the protocol once.
    std::set<std::string> unknown;
    EntryCounter counter(1, 99);
    for (const tStandingItem& item : items) {
        const std::string person = item.personalNo.str();
        // A person missing from the employee file keeps these default values and is still booked.
        PostingPerson who;
        const auto found = people.find(person);
        if (found != people.end()) who = found->second;
        std::optional<tAccountingEntry> e =
            KeyEntryOf(*run, who, item.key, person, item.costCentre.view(), "",
                       Curr::From(static_cast<long double>(item.amount)).raw, kKpdPostingPrefix);
        if (!e) continue;
        // Split by insurer, an employee missing from the file is booked to
        // insurer "00": the protocol names him for the accountant.
        if (found == people.end() && SplitMarker(*e, kKpdPostingPrefix) == 'Z' && unknown.insert(person).second)
            WriteProtocol("KPD: os.č. "_cp + person + " chybí v "_cp + std::string(kCurrentEmployeeFile) +
                          ", zdr.poj. 00"_cp);
        // Number and line are read before Take moves the counter on. Items without an entry have
        // been skipped already, so they leave no gap in the numbering.
        e->prescriptionNo = ZeroPadded(counter.Document(), 6);
        e->lineNo = counter.LineText();
        counter.Take();
        entries.push_back(*e);
    }
    return ReplaceWhole(DataPath(kKpdRawPostings), BytesOf(entries));
}

Status TransferKpdPostings(int month, int year) {
    std::vector<tAccountingEntry> raw;
    if (Status s = ReadRecords(DataPath(kKpdRawPostings), raw); !s) return s;
    MonthPostings postings;
    // With no raw entries the conversion is skipped, but the file is still replaced, now by an
    // empty one, and the insurance step then has nothing to do.
    if (!raw.empty())
        if (Status s = MonthPostingsOf(raw, month, year, MonthPostingDate(month, year), postings,
                                       {.prefix = kKpdPostingPrefix, .documentOffset = kKpdDocumentOffset});
            !s)
            return s;
    // Anew: what an earlier run left is not the month's.
    return ReplaceWhole(DataPath(kKpdPostings), BytesOf(postings.entries));
}

Status ApportionKpdInsurance(const tClosingContext& c) {
    const int month = c.Month();
    const std::string path = DataPath(kKpdPostings);
    std::vector<tAccountingEntry> entries;
    if (Status s = ReadRecords(path, entries); !s) return s;
    // Besides having nothing to apportion, an empty file would leave entries.back() below without
    // an element.
    if (entries.empty()) return Status{};

    std::vector<std::string> messages;
    std::vector<tSheetKey> keyList;
    if (Status s = ReadRecords(DataPath(std::string(kSheetKeyList.file)), keyList); !s) return s;
    if (keyList.empty()) messages.push_back("Nenašel jsem číselník 60"_cp);
    tApportionSetup setup;
    tApportionAccounts& a = setup.accounts;
    // The key list supplies the accounts first; the settings then override single ones, and a
    // blank setting leaves the list's account.
    a = ApportionAccountsOf(keyList);
    // The account's insurance goes to the internal settlement where the
    // settings name its accounts; it has no statutory insurance.
    if (const std::string social = KpdSettingAccount("ukpd_sp"); !social.empty()) a.socialCredit = social;
    if (const std::string health = KpdSettingAccount("ukpd_zp"); !health.empty()) a.healthCredit = health;
    a.statutoryDebit = a.statutoryCredit = kUnfilledAccount;
    a.statutoryCentre = a.correctionCentre;
    // Checked after the overrides, so the accounts tested are those that will be booked. The
    // messages are shown together and do not stop the posting.
    CheckApportionAccountsInLists(a, month, messages);
    for (const std::string& m : messages) ShowMessage(m);

    // Asked before reading, so that a missing summary stops the closing with a message saying
    // which file is absent and why.
    for (const std::string_view required : {std::string_view("ml90.wrk"), std::string_view("ml91.wrk")})
        if (!FileIsThere(DataPath(required)))
            return Status::Failed("Soubor "_cp + std::string(required) +
                                  " chybí: rekapitulace dle středisek neproběhla."_cp);
    std::vector<tCentreAmount> key90, key91;
    std::vector<tEmployerShare> insurers;
    if (Status s = ReadRecords(DataPath("ml90.wrk"), key90); !s) return s;
    if (Status s = ReadRecords(DataPath("ml91.wrk"), key91); !s) return s;
    // The insurers' shares are read only when the accounts are split by insurer. An empty file is
    // noted in the protocol and the step goes on.
    if (a.splitByInsurer) {
        if (Status s = ReadRecords(DataPath(kEmployerShareFile), insurers); !s) return s;
        if (insurers.empty())
            WriteProtocol("KPD: "_cp + std::string(kEmployerShareFile) + " chybí, zdr.poj. celé v rozdílu"_cp);
    }

    SetApportionRates(setup, c);
    // What the step does not set is as the transfer's entries have it.
    const tAccountingEntry& last = entries.back();
    setup.date = last.date.str();
    setup.entryPrefix = kKpdPostingPrefix;
    setup.groupPrefix = "MzdyKPD-";
    setup.splitPrefix = "MzdyKPD-";
    setup.companyTotals = false;

    // Every entry of the file is this closing's transfer: the block begins
    // with the file empty.
    tApportionFiles files;
    files.monthEntries = entries;
    const std::string_view document = last.prescriptionNo.view();
    // The first two characters of the document number are skipped, so "010007" gives 7. The min
    // keeps substr within a shorter number, where it would otherwise throw.
    files.lastDocument = StrToIntLoose(document.substr(std::min<std::size_t>(2, document.size())));
    files.lastLine = StrToIntLoose(last.lineNo.view());
    files.key90 = key90;
    files.key91 = key91;
    files.insurers = insurers;
    tApportionResult result;
    if (Status s = ApportionInsuranceCosts(setup, files, result); !s) return s;
    // The insurance entries go behind the wage entries of the same file. Repeating this step alone
    // would add them again; the transfer before it writes the file anew each time.
    entries.insert(entries.end(), result.entries.begin(), result.entries.end());
    return ReplaceWhole(path, BytesOf(entries));
}

Status PostWorkingTimeAccount(const tClosingContext& c) {
    const int month = c.Month(), year = c.Year();
    if (month <= 0) return Status{};
    // Year before month with fixed widths, so month 3 of 2026 is "202603".
    const std::string period = ZeroPadded(year, 4) + ZeroPadded(month, 2);
    const std::string mark = DataPath(kKpdPostedPeriodFile);
    // The station's values of the account's insurance go with the month,
    // also when a closing killed after the append comes back.
    auto clearStationValues = [] {
        JobSet("MZZPKPD", "");
        JobSet("MZSPKPD", "");
    };
    std::string posted;
    if (Status s = ReadBytes(mark, posted); !s) return s;
    // This first look at the mark needs no lock and saves all the work when the month is already
    // booked.
    if (posted == period) {
        clearStationValues();
        return Status{};
    }
    // A missing or empty month file means nothing to post; the mark stays as it was.
    if (FileSizeRetry(KpdMonthLines(month, year)) <= 0) return Status{};

    if (Status s = PrepareKpdPostingBase(month, year); !s) return s;
    if (Status s = BuildKpdPostings(ClosingKeepsBooks()); !s) return s;
    if (Status s = TransferKpdPostings(month, year); !s) return s;
    if (Status s = ApportionKpdInsurance(c); !s) return s;

    const std::string books = DataPath(kBookPostingsFile);
    // Held from the reading of the books to the new file in their place.
    ScopedDataLock lock(books, "W");
    // The mark is read again under the lock, because another station may have posted the month
    // while the steps above were running.
    if (Status s = ReadBytes(mark, posted); !s) return s;
    if (posted == period) {
        clearStationValues();
        return Status{};
    }
    std::string content, monthEntries;
    if (Status s = ReadBytes(books, content); !s) return s;
    // A length that is not a whole number of records means a damaged file. Appending to it would
    // shift every following entry.
    if (content.size() % sizeof(tAccountingEntry) != 0) return DamagedRecords(books);
    const std::string own = DataPath(kKpdPostings);
    if (Status s = ReadBytes(own, monthEntries); !s) return s;
    if (monthEntries.size() % sizeof(tAccountingEntry) != 0) return DamagedRecords(own);
    const std::string work = DataPath(kKpdPostingsWork);
    // The books and the new entries are joined in a work file first, so a failure up to here
    // leaves the books untouched and the next closing can start the steps again.
    if (Status s = ReplaceWhole(work, content + monthEntries); !s) return s;
    // The books, the month they received and the erasure of the account's
    // entries change together.
    JournalAction action("mzuckpd");
    action.Put(work, books);
    // Written from offset 0; with a four-digit year the period has six characters, so it covers
    // the previous mark completely.
    action.Write(mark, 0, period);
    action.Remove(own);
    if (Status s = action.Commit(); !s) return s;
    // Cleared only after the commit has succeeded; an earlier error returns with the station's
    // values still in place.
    clearStationValues();
    return Status{};
}

void InstallKpdPostings() {
    Modules().Register(handover::kClosingTimeAccount,
                       [](const tClosingContext& c) { return PostWorkingTimeAccount(c); });
    // What the account's postings and its archive read, checked before the
    // closing writes anything: a settings file cut short would book the
    // account's wages to the payroll's own account and skip the archive.
    Modules().Register(handover::kTimeAccountClosingInputs, [](int month, int year) {
        // Each file is paired with its record size. The settings file has 0, as it is text read by
        // key and has no fixed record.
        return ClosingInputList{
            {std::string(kKpdSettingsFile), 0},
            {std::string(kKpdYearFile), sizeof(tKpdYear)},
            {WorkingTimeMonthFile(ZeroPadded(month, 2), ZeroPadded(year, 4)), sizeof(tWageLine)},
            {std::string(kBookPostingsFile), sizeof(tAccountingEntry)},
        };
    });
}

}  // namespace zido
