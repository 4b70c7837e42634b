/*
 * Keeps the standing items and their deduction accounts as record tables, and supplies what the
 * employee lists share: sorting, names, listing pages and field checks. Rows count from 1, and a
 * search returns 0 when nothing fits. Deleted records stay in place under a marker until the file
 * is compacted, so the searches pass over them. New items go in under a lock after a fresh search;
 * the list base class sorts its file when records were changed or appended.
 */
#include "employees/MzPS.h"

#include <algorithm>

#include "employees/EmployeeScramble.h"
#include "employees/EmployeeSort.h"
#include "employees/PR.h"
#include "registers/KodyBank.h"
#include "services/common/customer.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/identifiers.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

template <class R>
bool ReadRow(tRecordTable& table, std::int32_t row, R& r) {
    return table.Read(row, RecordBytes(r)).ok();
}

}  // namespace

tRecordTable::Setup StandingItemsSetup() { return {.recordSize = sizeof(tStandingItem), .counter = true}; }
tRecordTable::Setup DeductionAccountsSetup() { return {.recordSize = sizeof(tDeductionAccount), .counter = true}; }

std::int32_t FindStandingItem(tRecordTable& items, std::string_view personalNo, std::uint16_t key,
                              std::uint8_t sequence) {
    const std::string wanted = ItemSortKey(personalNo, key, sequence);
    tStandingItem item;
    // Reads every row in turn, because appended records stand behind the sorted part and a search
    // by order would miss them.
    for (std::int32_t row = 1; row <= items.Count(); ++row) {
        if (!ReadRow(items, row, item) || item.costCentre.view() == kDeletedItemCentre) continue;
        if (ItemSortKey(item.personalNo.view(), item.key, item.sequence) == wanted) return row;
    }
    return 0;
}

std::int32_t FindDeductionAccount(tRecordTable& accounts, std::string_view personalNo, std::uint16_t key,
                                  std::uint8_t sequence) {
    tDeductionAccount account;
    for (std::int32_t row = 1; row <= accounts.Count(); ++row) {
        if (!ReadRow(accounts, row, account) || account.bankAccount.view() == kDeletedAccount) continue;
        if (account.personalNo.view() == personalNo && account.key == key && account.sequence == sequence)
            return row;
    }
    return 0;
}

Result<std::int32_t> AppendStandingItem(tRecordTable& items, const tStandingItem& item) {
    // The lock must come before the reopening and the search. Otherwise another station could
    // append the same item between the search and the append.
    ScopedDataLock lock(DataPath(kStandingItemsLock), "W");
    for (const Status& s : items.Reopen())
        if (!s.ok()) return s;
    if (FindStandingItem(items, item.personalNo.view(), item.key, item.sequence) > 0)
        return Status::Failed(std::string(kItemExists));
    tStandingItem copy = item;
    return items.Append(RecordBytes(copy));
}

// The item is read first, because its number, key and sequence lead to the account and are wiped
// with the item. The result speaks of the account only: false also comes back when the key has no
// account or the item cannot be read.
bool DeleteStandingItem(tRecordTable& items, std::int32_t row, tRecordTable& accounts) {
    tStandingItem item;
    if (!ReadRow(items, row, item)) return false;
    bool marked = false;
    if (KeyHasDeductionAccount(item.key)) {
        // Reopened so that accounts appended meanwhile are found too.
        accounts.Reopen();
        if (const std::int32_t n = FindDeductionAccount(accounts, item.personalNo.view(), item.key, item.sequence)) {
            tDeductionAccount blank{};
            blank.bankAccount = kDeletedAccount;
            marked = accounts.Write(n, RecordBytes(blank)).ok();
        }
    }
    tStandingItem blank{};
    blank.personalNo = "     ";
    blank.costCentre = kDeletedItemCentre;
    items.Write(row, RecordBytes(blank));
    return marked;
}

Status UpsertStandingItem(tRecordTable& items, const tEmployee& employee, std::uint16_t key, long double amount) {
    items.Reopen();
    // Rounded to the stored type before the comparison. An amount such as 0.1 would otherwise
    // differ from its stored form each time and be rewritten without need.
    const Real48 value(amount);
    if (const std::int32_t row = FindStandingItem(items, employee.personalNo.view(), key, 0)) {
        tStandingItem item;
        if (Status s = items.Read(row, RecordBytes(item)); !s.ok()) return s;
        if (static_cast<long double>(item.amount) == static_cast<long double>(value)) return {};
        item.amount = value;
        return items.Write(row, RecordBytes(item));
    }
    tStandingItem item{};
    item.personalNo = employee.personalNo.view();
    item.key = key;
    item.sequence = 0;
    item.amount = value;
    item.costCentre = employee.costCentre.view();
    // The search above ran without the lock, so the append searches again under it. If another
    // station added the item meanwhile, the caller gets the "already exists" status.
    Result<std::int32_t> added = AppendStandingItem(items, item);
    return added ? Status{} : added.status();
}

// Gives up silently while the file is held; a message appears only when the compaction itself
// fails.
bool SortItemFileAtClose(EmployeeSortJob job, std::string_view failureMessage) {
    const std::string path = DataPath(EmployeeItemFile(job));
    if (!WhoHoldsFile(path).empty()) return false;
    ScopedDataLock lock(path, "W");
    if (!CompactItemFile(job).ok()) {
        ShowMessage(failureMessage);
        return false;
    }
    std::string counter = UpperCz(EmployeeItemFile(job));
    // The counter is named after the file without its extension, at most 8 characters: "PS.dta"
    // gives "PS".
    counter = counter.substr(0, std::min<std::size_t>(counter.find('.'), 8));
    // Cleared only after a successful sort, since the count is what makes a later use sort the
    // appended records.
    JobSetIn(DataPath(""), counter, "");
    return true;
}

// The namespace prefix is needed: without it the member would call itself without end.
std::string EmployeeNames::UpperCz(std::string_view text) { return zido::UpperCz(text); }

void EmployeeNames::Load(std::string_view file) {
    names_.clear();
    tRecordTable employees;
    employees.Open(file, {.recordSize = sizeof(tEmployee)});
    for (std::int32_t row = 1; row <= employees.Count(); ++row) {
        tEmployee e;
        if (!employees.Read(row, RecordBytes(e)).ok()) continue;
        if (ScrambleSwitch()) UnscrambleEmployee(e);
        // The key is taken after unscrambling, so that Of can find it by the plain number. If a
        // number occurs twice, the later row wins.
        names_[UpperCz(e.personalNo.view())] = e.name.str();
    }
    employees.Close();
}

std::string EmployeeNames::Of(std::string_view personalNo) const {
    const auto found = names_.find(UpperCz(personalNo));
    return found == names_.end() ? std::string() : found->second;
}

void ItemListingPages::Line(const std::string& text) {
    const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    // The first line of a listing brings its heading, so an empty listing prints none. With 64
    // lines to a page, the heading takes 8 and 55 lines of text follow before the next page.
    if (page_ == 0 || lines_ > pageLines - 2) Heading();
    ReportLine(text.substr(0, 130));
    ++lines_;
}

void ItemListingPages::Csv(const std::string& text) { ReportCsvLine(text); }

void ItemListingPages::Total(long double sum, const std::string& prefix) {
    // Both lines go through Line, so they count towards the page length.
    Line(prefix + FormatNumZero("# ### ######.##", Real48(sum)));
    Line("");
}

void ItemListingPages::Heading() {
    ++page_;
    if (page_ > 1 || Settings().NovyList) ReportLine(std::string(1, kReportFormFeed));
    ReportLine("");
    ReportLine("");
    std::string customer = CustomerName();
    customer.resize(24, ' ');
    ReportLine(customer + std::string(67, ' ') + "   Datum:" + TodayText() + "  L:" + IntToStrWidth(page_, 4));
    ReportLine(std::string(67, ' '));
    ReportLine(std::string(20, ' ') + title_);
    ReportLine("");
    ReportLine(columns_);
    if (page_ == 1) ReportCsvLine(csv_);
    ReportLine(std::string(130, '='));
    // The eight heading lines from the first empty one to the rule; the form feed is not counted.
    lines_ = 8;
}

void TfEmployeeItemList::SortFile() {
    if ((!ChangedFlag && GetCounterValue() <= 0) || SortWaits()) return;
    // Asked before closing, so that the list keeps its file open when the sort would be refused
    // anyway.
    if (!WhoHoldsFile(DataPath(EmployeeItemFile(job_))).empty()) return;
    CloseDataFile();
    const bool sorted = SortItemFileAtClose(job_, sort_failure_);
    OpenDataFile();
    // The flag stays set after a failed sort, so the next call tries again.
    if (sorted) ChangedFlag = false;
}

void TfEmployeeItemList::Finish() {
    // Noted before the base class ends the use of the file. SortWaits is not asked here, so the
    // sort held back during a listing by key can run now.
    const bool changed = ChangedFlag || GetCounterValue() > 0;
    TfSoub::Finish();
    if (changed) SortItemFileAtClose(job_, sort_failure_);
    ChangedFlag = false;
}

void TfEmployeeItemList::EditWith(std::initializer_list<int> readOnly) {
    ReopenFile();
    if (RowCount < 1) return;
    // Consent to a doubtful text holds for one record only.
    accepted_anyway_.clear();
    // The states are saved and put back in the order of the list, so a field may be named only
    // once: a second mention would save the 0 just set and leave it read-only.
    std::vector<int> kept;
    for (int f : readOnly) {
        kept.push_back(FieldState[f]);
        FieldState[f] = 0;
    }
    TfSoub::EditRecord();
    auto state = kept.begin();
    for (int f : readOnly) FieldState[f] = *state++;
}

void TfEmployeeItemList::AddUnderLock(int code, const std::function<void()>& prepare) {
    // Held until the add is finished, so other stations wait while the user fills in the window.
    ScopedDataLock lock(DataPath(add_lock_), "W");
    accepted_anyway_.clear();
    ReopenFile();
    prepare();
    TfSoub::NewRecord(code);
    Redraw();
}

void TfEmployeeItemList::CheckAccountField(int field, std::string& text) {
    if (CutBlanks(text).empty() || text == kDeletedAccount) {
        FieldInvalid[field] = 0;
        return;
    }
    // The check works on a copy, so that a failed account stays exactly as typed.
    std::string account = CutBlanks(text);
    if (CheckBankAccount(account)) {
        text = account;
        SetFieldEditText(field, text);
        FieldInvalid[field] = 0;
        return;
    }
    // A payment to a wrong account goes astray: the account is stored only
    // when the user says so.
    FieldInvalid[field] = StoreDoubtful(field, text, "Chybný účet. Přesto uložit?"_cp) ? 0 : 1;
}

void TfEmployeeItemList::CheckBankCodeField(int field, std::string& text) {
    FieldInvalid[field] = 0;
    if (StrToIntLoose(text) == 0) return;
    // Without a list of banks there is nothing to check against.
    if (FileSizeRetry(ProgPath(kBankCodeList.file)) < static_cast<std::int64_t>(sizeof(tBankCode))) return;
    TfKodyBank& banks = fKodyBank();
    banks.OpenList();
    // An empty list counts as knowing every code. The list is closed again before the question
    // appears.
    const bool known = banks.GetRowCount() < 1 || banks.FindByCode(text) > 0;
    banks.Finish();
    if (known) return;
    const std::string question = "Kód banky "_cp + CutBlanks(text) + " není v číselníku bank. Přesto uložit?"_cp;
    FieldInvalid[field] = StoreDoubtful(field, text, question) ? 0 : 1;
}

bool TfEmployeeItemList::StoreDoubtful(int field, const std::string& text, std::string_view question) {
    std::string& accepted = accepted_anyway_[field];
    // After a Yes to "123", leaving the field again asks nothing, but "124" asks anew. A No is not
    // remembered.
    if (!accepted.empty() && accepted == text) return true;
    if (!AskYesNo(0, 0, question, YesNoDefault::No)) return false;
    accepted = text;
    return true;
}

}  // namespace zido
