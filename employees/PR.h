// The employee list "Pracovníci" (TfPr): the list window over an employee
// file (the current "pr2000.dta" or a yearly archive) with the edit window
// of one employee, and the employee picker of every module:
//
//     TfPr& list = fPr();
//     list.OpenList("pr2000.dta");
//     list.ShowModal();
//     const int n = list.PickedRecord();        // -1 after Esc
//     if (n > 0) { list.ReadEmployee(n); use(list.Record()); }
//     if (list.FileChanged()) list.SortEmployees();
//     list.Finish();
//
// The name order (F9) shows the rows by the employees' names; the file
// itself stays in personal-number order. New employees (F4) are added under
// the write lock of the logical name "pr" of the data folder, so that two
// stations never add at once; a deleted employee (F8) keeps his place with
// a name of 30 full stops until the next sort.
//
// While the scrambling switch is on, the personal fields are stored
// scrambled (EmployeeScramble.h); EncryptAll converts a plain file once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "employees/EmployeeSort.h"
#include "employees/PR_listings.h"
#include "registers/Splitters.h"
#include "services/common/ProcessingStage.h"
#include "services/cp.h"
#include "ui/soub/Soub.h"

namespace zido {

// The logical lock of adding employees.
inline constexpr std::string_view kAddEmployeeLock = "pr";

class TfPr : public TfSoub {
public:
    TfPr();

    // Prepares the window over the employee file (not shown): the fields,
    // the columns, the set-up; the name order is off.
    void OpenList(std::string_view file);

    // ---- what the picker's callers use ----
    // The record number of the row chosen (through the name order while it
    // is on); -1 after Esc or without rows.
    int PickedRecord() const;
    // Reads the employee of a record number (not a row) into Record().
    void ReadEmployee(int recordNumber);
    const tEmployee& Record() const { return rec_; }
    // The file has changed or holds records appended since its last sort.
    bool FileChanged() const { return ChangedData() || GetCounterValue() > 0; }
    // The employee sort (job 0) of the file the list has open: not while
    // another station holds the file; "Chyba pri sortu" when it fails.
    // Whether the file was sorted.
    bool SortEmployees(const EmployeeSortOptions& options = {});
    // Converts every record of the open file from plain to scrambled
    // storage, once: a file recorded as converted is refused.
    void EncryptAll();
    const std::string& EmployeeFileName() const { return employee_file_; }
    // Set while a window picks an employee for a flow of its own (the
    // payout accounts, the standing items ...): F7 then does nothing.
    void SetPicking(bool on) { picking_ = on; }
    // The unit of the holiday average the card's field 16 and the list's
    // column show it in (`LeaveAveragePerHour` of the period the list serves).
    void SetLeaveAverageUnit(bool perHour);
    bool Picking() const { return picking_; }

    // ---- the name order ----
    bool NameOrderOn() const { return name_order_on_; }
    // The record shown in a row.
    int RecordOfRow(int row) const;
    // Reads the employee a row shows.
    void ReadShownEmployee(ShownRow row) { ReadEmployee(RecordOfRow(row.n)); }
    // The record a row shows, through the name order when it is on.
    ListRecord RecordOfShownRow(ShownRow row) override;
    // The row that shows a record.
    int RowOfRecord(int record) const;

    // ---- the splitters over the record buffer ----
    SplitNameParts SplitName() const { return zido::SplitName(rec_.name.view()); }
    SplitStreetParts SplitStreet() const { return zido::SplitStreet(rec_.street.view()); }
    static SplitNameParts SplitChildName(std::string_view text) { return zido::SplitChildName(text); }

    // ---- operations of the list ----
    void RowText(int row, std::string& text) override;
    // Column i shows field i under a title of its own.
    int ColumnField(int column) override;
    void SearchText(int row, std::string& text) override;
    void RecordKey(int row, std::string& key) override;
    void PicturePath(int k, std::string& path) override;
    void EditRecord() override;
    void NewRecord(int code) override;
    // F5: a new employee with the next free personal number of a series
    // (refused while another station holds the employee file).
    void KeyF5(int code) override;
    void DeleteRecord(int arg) override;
    void KeyF9(int arg) override;
    // F6: the standing items of the employee; F7: his payout account.
    void KeyF6(int arg) override;
    void KeyF7(int arg) override;
    void FieldF6(int field) override;
    void FieldF7(int field) override;
    void Help(int arg) override;
    void ShowOrder1(int arg) override;
    void FieldAltF1(int field) override;
    // The attendance chip into its field: read from the attendance terminal
    // (F3), or the code a chip reader of the station left in "par\sys.par"
    // (F9).
    void FieldF3(int field) override;
    void FieldF9(int field) override;
    // F5 in the personal number of a new employee: the next free number.
    void FieldF5(int field) override;
    // Saving (F2) refuses the personal number "00000", the key of deleted
    // records, and a new employee's number that the file has meanwhile;
    // a changed activity kind asks whether the working conditions changed
    // and records the change in its history.
    void KlapkaF2() override;
    // The rules of the fields (PR_fields.cpp): the check on leaving, the
    // choice or look-up on Enter, the texts beside the fields.
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;
    void PrepareEditWindow() override;
    // F4 in a field: the further data of the employee.
    void FieldF4(int field) override;
    void OpenFurtherData();
    // Alt+F6: the estimate of the holiday entitlement of the processing
    // year, from the stored record.
    void KeyAltF6(int arg) override;
    void FieldAltF6(int field) override;
    // The birth number the header line shows ('YYMMDD/SSSS').
    const std::string& BirthNumberKept() const { return birth_number_; }
    void ScrambleRecord() override;
    void UnscrambleRecord() override;

    // ---- commands of the popup menu (F10), PR_commands.cpp ----
    // Ctrl+Z: removes the employees who left in a year asked for, with
    // their standing items and accounts, all or nothing.
    void H1Click();
    // The gross-wage method of all employees, or of those of method 0.
    void zpusvypoctuClick();
    // The period of the working-time account into the note of its employees.
    void i1Click();
    // Ctrl+X: the employees with a chip for the time-clock terminal.
    void j1Click();
    // Ctrl+C: the employees for the attendance program, by name ("prdoch.dta").
    void exportClick();
    // Ctrl+D: the attendance file of a month asked for ("doch<MM><RR>.dch"),
    // a day record per employee and day, shifts from the shift plans.
    void k1Click();
    // Ctrl+V: the fixed-term employments that end within a period ("PR55").
    void dobaClick();
    // Ctrl+R: the birthdays of the employees through a year ("PR_nar").
    void narozkyClick();
    // Ctrl+K: a personal card of every employee of the file ("PR09").
    void G1Click();

    // Asks for the series' prefix and proposes its next free number from
    // the file as it is now ("Plná řada" and the question again when the
    // series is full). Called under the lock of adding.
    std::string AssignPersonalNumber();

    // ---- the listings of the popup menu (PR_listings.cpp) ----
    // The menu items of the listings.
    void AddListingMenu();
    // Ctrl+O: every employee of the file ("PR02").
    void A1Click();
    // Ctrl+N: the holiday still to take ("PR12").
    void E1Click();
    // Ctrl+S: the average headcount of a period asked for ("PR15"); a
    // period outside the month tables gets a message and is asked again.
    void S1Click();
    void PrintHeadcount(const HeadcountPeriod& period);
    // Ctrl+H: the attendance sheet of a month to fill in by hand ("PR10");
    // Ctrl+T: the pay-data form, a page per employee ("MZZ84").
    void D1Click();
    void T1Click();
    // Ctrl+P: the employees chosen by field values, in the order and with
    // the columns chosen ("PR03").
    void B1Click();
    // Ctrl+A: address labels of the employees chosen the same way ("PR04").
    void C1Click();
    // The employees of the open file for the attendance program, by name.
    std::vector<tAttendanceExportItem> AttendanceExportItems();
    // The first day of every employee the attendance month ('MM', 'YY')
    // takes, by name.
    std::vector<tAttendanceDay> AttendanceMonthItems(bool chipOnly, std::string_view month, std::string_view year);
    // The birthdays of the employees still employed, through the year, as
    // pages of the report the caller opened.
    void PrintBirthdays(int year);

private:
    // The file sorted first when it changed since its last sort.
    void SortBeforeListing();
    // Job 2: the categories to leave out and the month asked, the items of
    // the employees who had not left before the month, by cost centre and
    // personal number; nothing after Esc.
    std::optional<std::vector<tPrePrintItem>> PrePrintItems();
    std::string pre_month_, pre_year_;  // the month (" 5") and year of the forms, kept between uses
    // One run of the listing with selection.
    struct ListingRun {
        std::vector<int> sortFields, printFields;
        std::vector<ListingSelection> selection;
        bool perCentre = false, skipLines = false;
        int breakWidth = 0;
        std::string title;
    };
    // The dialogs of the listing; false when one was left with Esc.
    bool AskListingSelection(ListingRun& run);
    // Its sort key (false after Esc) and its selection, which the labels
    // ask as well.
    bool AskSortKey(ListingRun& run);
    void AskSelection(ListingRun& run, SelectionRule rule);
    // Job 1: the items of every employee in the order of the sort fields.
    std::vector<tListingItem> ListingItems(const std::vector<int>& sortFields);
    // Whether a page was written.
    bool PrintSelection(const ListingRun& run);
    std::string sort_key_answer_, print_answer_;  // kept between runs
    enum class Proposal : std::uint8_t { Typed, Assigned };
    enum class CodeRule : std::uint8_t { Leaving, Enter };
    // A question of the card left (Esc, its window closed) while the saved
    // values of Shift+F12 in the list are applied ends the apply, as Esc
    // ends the edit: nothing is written. True when it ended.
    bool EndsApply(bool left);
    bool ApplyEnded() const;
    // A choice list at cell 10, 10: the item chosen, 0 when left.
    int Choose(const std::vector<std::string>& items, std::string_view caption);
    enum class KindStep : std::uint8_t { Stored, Ended };
    enum class Reduction : std::uint8_t { None, ByHolidayTaken };
    // A code checked against (Leaving) or chosen from (Enter: the list shown
    // at once on the code held) a code list registered under its window's
    // name.
    void CheckCode(int field, std::string_view list, std::string& text, CodeRule rule);
    // The code list of the payroll-sheet keys of the open file's year.
    std::string PayrollKeyList() const;
    void PayMethodChoice(int field, std::string& text);
    void GrossMethodChoice(int field, std::string& text, bool onEnter);
    void TaxMethodChoice(std::string& text, int current);
    void UnionDuesChoice(std::string& text, int current);
    void EducationChoice(std::string& text, int current);
    bool ReducedCapacityChoice(std::string& text, int current);
    void MaritalChoice(std::string& text, int current);
    void PrimaryRelationQuestion(std::string& text);
    bool FundChoice(int field, std::string& text, bool onEnter);
    void PensionRule(std::string& text);
    void MealAllowanceRule(int field, std::string& text);
    enum class KindOffer : std::uint8_t { Always, WhenWrong };
    KindStep ActivityKindDialog(std::string& text, KindOffer offer);
    void AgreementWorkerRule();
    // A changed daily working time of a stored card asks the day the change
    // holds from; left without one, text gets the stored hours back.
    void DailyHoursRule(std::string& text, bool up);
    void RecomputeEntitlement(Reduction reduction);
    void HolidayEstimate();
    static tProcessingStage ProcessingPeriod();
    // False when a question was left while saved values are applied: the
    // apply ended.
    bool ConditionsChange(const std::string& kind);
    void WarnOfWrongBirthNumber(const std::string& suffix);
    // A whole birth number typed into the field of its last digits becomes
    // those digits when it agrees with the card's birth date and sex (it
    // gives them to a card without a birth date); false, after a message,
    // when it does not.
    bool TakeWholeBirthNumber(std::string& text);
    void ShowHeader(const std::string& oic);
    void AddEmployee(int code, Proposal proposal);
    // The items of the commands above on the popup menu, added once.
    void AddRecordCommands();
    // The personal numbers of the records of the file that are not deleted,
    // read afresh.
    std::vector<std::string> FileKeys();
    bool PersonalNoExists(std::string_view personalNo);
    struct NameEntry {
        std::string key;  // CzechSortKey of the name, cut to 30
        int record = 0;
    };
    void BuildNameOrder();
    // Runs an operation of the framework on the current row's record.
    template <class F>
    void OnCurrentRecord(F f);

    tEmployee rec_{};
    tEmployee shown_{};
    tEmployee template_{};
    std::string employee_file_;
    bool leave_average_per_hour_ = false;
    bool name_order_on_ = false;
    bool picking_ = false;
    std::vector<NameEntry> name_order_;
    std::string saved_activity_kind_;
    // Enter in the activity kind: its leaving step offers the kinds.
    bool kind_on_enter_ = false;
    long double saved_daily_hours_ = 0;
    std::string birth_number_;
};

// The one employee list of the program.
TfPr& fPr();

// The employees of a file one by one, as the form pages take them: the
// list shown with the help line again and again until it is left with Esc
// (or the program is asked to end); each employee picked with Enter is
// read and handed over, and the list comes back when he is done with.
void PickEmployeesOneByOne(std::string_view file, std::string_view helpLine,
                           const std::function<void(const tEmployee&)>& picked);
// The help line of the pages that take the employees one by one.
inline constexpr std::string_view kOneByOneHelpLine =
    " Mezera=oprav pracovníka   Enter=potvrzení pro pracovníka   Esc=jdi pryč"_cpv;

}  // namespace zido
