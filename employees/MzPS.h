// The standing payroll items "PS.dta" (tStandingItem, EmployeeItems.h): the
// amounts an employee receives or pays every month under a payroll-sheet
// key. The file is kept sorted by personal number, key and sequence (the
// employee unit's sort job 3); new items stand appended at the end, counted
// in the data folder's "master.job" under "PS", until the next sort.
//
// The operations here work on the file as a record table in use
// (services/records/RecordTable.h, opened with StandingItemsSetup), so that
// the list window and the other modules share them:
// - an item is added under the logical write lock "PS" of the data folder,
//   with the file counted anew under it: two stations never take the same
//   personal number, key and sequence;
// - a deleted item keeps its record (the blank item with the cost centre
//   "-----") until the sort; deleting an item of a key that has a deduction
//   account (KeyHasDeductionAccount) marks that account deleted too, so that
//   no account outlives its item.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "employees/EmployeeSort.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"
#include "ui/soub/Soub.h"

namespace zido {

inline constexpr std::string_view kStandingItemsFile = "PS.dta";
inline constexpr std::string_view kDeductionAccountsFile = "PSK.dta";
// The logical lock of new standing items.
inline constexpr std::string_view kStandingItemsLock = "PS";

inline constexpr std::string_view kItemExists = "Tato položka už existuje."_cpv;

// How the item files are opened as tables (with their append counters).
tRecordTable::Setup StandingItemsSetup();
tRecordTable::Setup DeductionAccountsSetup();

// The row of the item of the personal number (compared upper-cased), key
// and sequence, or 0.
std::int32_t FindStandingItem(tRecordTable& items, std::string_view personalNo, std::uint16_t key,
                              std::uint8_t sequence);
// The row of the deduction account of the same personal number (as stored),
// key and sequence, or 0.
std::int32_t FindDeductionAccount(tRecordTable& accounts, std::string_view personalNo, std::uint16_t key,
                                  std::uint8_t sequence);

// Appends a new item under the lock "PS": refused ("Tato položka už
// existuje.") when the employee has an item of that key and sequence. The
// new row.
Result<std::int32_t> AppendStandingItem(tRecordTable& items, const tStandingItem& item);

// Marks the item of a row deleted, and its deduction account (in the
// accounts' table) when its key has one. Whether an account was marked.
bool DeleteStandingItem(tRecordTable& items, std::int32_t row, tRecordTable& accounts);

// Sets the employee's item of the key with sequence 00 to the amount: the
// item found is rewritten when its amount differs; otherwise a new item with
// the employee's cost centre is appended (under "PS"). Items of the key
// with other sequences are left alone.
Status UpsertStandingItem(tRecordTable& items, const tEmployee& employee, std::uint16_t key, long double amount);

// Sorts an item file of the data folder at the end of a use (job 3, 4 or 5
// of the employee unit): nothing while another station holds the file;
// otherwise under its write lock, the counter of appended records cleared
// when the sort succeeded; the message on failure (the file stays as it
// was). Whether the file was sorted.
bool SortItemFileAtClose(EmployeeSortJob job, std::string_view failureMessage);

// ---- what the lists of employees' records share ----

// The names of the employees of "pr2000.dta" by upper-cased personal
// number (unscrambled while the scrambling switch is on), read once for a
// use of a list.
class EmployeeNames {
public:
    // The names of the employee file (by default the current one).
    void Load(std::string_view file = kCurrentEmployeeFile);
    // The name, or "" when no employee has the personal number.
    std::string Of(std::string_view personalNo) const;
    bool Has(std::string_view personalNo) const { return names_.count(UpperCz(personalNo)) > 0; }

private:
    static std::string UpperCz(std::string_view text);
    std::map<std::string, std::string> names_;
};


// The pages of the listings of items and payments (width 130): the
// heading (a form feed, two empty lines, the organisation with the date
// and the page, the title, the column line and a line of "="), the CSV
// heading on the first page only, a new page when the lines exceed the page
// length minus 2.
class ItemListingPages {
public:
    // The CSV heading of the listings of items with their payees' accounts
    // (the items by key and the court-ordered payments share it).
    static constexpr std::string_view kPayeeCsvColumns =
        "  Osč;Jméno                       ; Klíč                  ;Pč;     Částka ; Účet               ; Kód;Var.symbol;K.S.;Spec.symbol"_cpv;

    ItemListingPages(std::string title, std::string columns, std::string_view csvColumns)
        : title_(std::move(title)), columns_(std::move(columns)), csv_(csvColumns) {}
    void Line(const std::string& text);
    void Csv(const std::string& text);
    // A group's total after the prefix ("# ### ######.##"), then an empty line.
    void Total(long double sum, const std::string& prefix);

private:
    void Heading();
    std::string title_, columns_, csv_;
    int page_ = 0;
    int lines_ = 0;
};

// The base of the lists of records that hang on an employee (standing
// items, deduction and payout accounts, court-ordered payments): the file
// sorted by its job of the employee unit at the end of a use and before a
// listing when it was changed or appended to (not while another station
// holds it), new records from the list's template under the list's
// logical lock, the personal number read-only while a record is edited,
// and the bank-account check of its account field.
class TfEmployeeItemList : public TfSoub {
public:
    void MarkChanged() { ChangedFlag = true; }
    void SortFile();
    void Finish() override;

protected:
    TfEmployeeItemList(std::string name, EmployeeSortJob job, std::string_view addLock, std::string_view sortFailure)
        : TfSoub(std::move(name)), job_(job), add_lock_(addLock), sort_failure_(sortFailure) {}
    // Runs the edit with fields read-only (by default the personal number).
    void EditWith(std::initializer_list<int> readOnly);
    // Adds a record: under the list's lock, the file read anew, the record
    // buffer prepared by the caller (from its template), the framework's add.
    void AddUnderLock(int code, const std::function<void()>& prepare);
    // A non-blank account normalised by CheckBankAccount. One that fails is
    // kept as typed and the user asked whether to store it ("Chybný účet",
    // the answer No offered); No leaves the field invalid, so that F2
    // refuses the record.
    void CheckAccountField(int field, std::string& text);
    // A bank code that the list of banks does not hold: the same question.
    void CheckBankCodeField(int field, std::string& text);
    // What the sort skips (the listing by key of the standing items).
    virtual bool SortWaits() const { return false; }

private:
    // Asks the question unless the same text of the field was let through
    // already; true to store it.
    bool StoreDoubtful(int field, const std::string& text, std::string_view question);

    EmployeeSortJob job_;
    // Per field, the doubtful text the user chose to store.
    std::map<int, std::string> accepted_anyway_;
    std::string add_lock_, sort_failure_;
};

// ---- the list window ----

// The employee for whom another window opens the standing items (or the
// payout accounts), and whether it does: set by the opener before OpenList.
struct StandingItemsEmployeeData {
    std::string personalNo;  // string[5] as stored
    std::string name;        // string[30]
};
StandingItemsEmployeeData& StandingItemsEmployee();
// 1 while another module's window has the standing items open for one
// employee, 0 when the main menu opens them.
std::uint16_t& StandingItemsFromEmployee();

// The standing-items list "Pŕíplatky, srážky, částky snižující daň": the
// items of every employee (opened from the main menu) or starting on one
// employee's items (opened for him). The edit window checks the personal
// number against the employee file and the key against code list 60,
// refuses summary and reserved keys and a second item of one key and
// sequence, and opens the deduction account with the amount of a key that
// has one. F5 changes an item's sequence, F7 recomputes the coefficients of
// executions, F8 deletes an item with its account after the question;
// the menu (F10) rewrites one key's amount, generates the tax credits and
// lists the items ("MZ62" by employee, "MZ63" by key).
class TfMzPS : public TfEmployeeItemList {
public:
    TfMzPS();
    void OpenList();
    const tStandingItem& Record() const { return rec_; }
    const tStandingItem& TemplateRecord() const { return template_; }
    // The listing mode: 1 by employee, 2 by key (0: none).
    std::uint16_t ListingMode = 0;

    // Ctrl+P: the amount of one key in every item.
    void AltIClick();
    // Ctrl+G: the tax credits of every employee.
    void AltJClick();
    // Ctrl+O: the listing.
    void K1Click();
    // The listing of a mode (1 or 2) without the choice.
    void PrintItems(int mode);

    void FormatRow() override;
    void SearchText(int row, std::string& text) override;
    void RecordKey(int row, std::string& key) override;
    void EditRecord() override;
    void NewRecord(int code) override;
    void DeleteRecord(int arg) override;
    void KeyF5(int arg) override;
    void KeyF7(int arg) override;
    void Help(int arg) override;
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;
    void PrepareEditWindow() override;
    // Saving a new item refuses a key and sequence the employee has, also
    // when the sequence was not left after the key was changed.
    void KlapkaF2() override;
    void Finish() override;

protected:
    bool SortWaits() const override { return ListingMode == 2; }

private:
    // The name of a personal number ("" when no employee has it).
    std::string EmployeeName(std::string_view personalNo) const { return names_.Of(personalNo); }
    std::string KeyName(std::uint16_t key) const;
    void PersonalNoExit(std::string& text, bool pick);
    void KeyExit(std::string& text, bool pick);
    void SequenceExit(std::string& text);
    void AmountExit(std::string& text);
    void ChangeSequence();

    tStandingItem rec_{}, shown_{}, template_{};
    EmployeeNames names_;
    std::vector<std::string> key_names_;        // KeyNameTable, index = key
    std::string hint_;
    std::string own_personal_no_;
    std::uint16_t page_ = 0;
};

TfMzPS& fMzPS();

// The standing items of one employee (F6 of the employee list): refused
// while another station maintains the items ("GLOB_PS"); otherwise under
// that lock the list opens on his items and is shown.
void ShowStandingItemsOf(const tEmployee& employee);

}  // namespace zido
