// The browse of a file of accounting entries (TfUc): entries added,
// inserted, duplicated, changed and cancelled (a cancelled entry keeps its
// row with a zero amount; its caller drops it), accounts, centres and job
// orders checked against the suite's code lists, the running debit and
// credit totals shown while an entry is edited, new entries numbered on
// from a seed, and the balance of the two sides told to the caller.
//
// With its saldo switch on (nothing in this program turns it on), every
// entry added, changed or cancelled also appends the saldo items of its
// saldo accounts to the file of the saldo corrections (accounting/Saldo.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/Cis11.h"
#include "services/records/AccountingEntry.h"
#include "ui/soub/Soub.h"

namespace zido {

// The fields of an entry window, numbered as in the edit window.
enum EntryField : int {
    kAgendaField = 1,
    kPrescriptionField,
    kLineField,
    kTextField,
    kDebitAccountField,
    kDebitCentreField,
    kDebitOrderField,
    kCreditAccountField,
    kCreditCentreField,
    kCreditOrderField,
    kAmountField,
    kDateField,
    kPairingField,
};

// The room of a name or a sum beside a field.
inline constexpr std::string_view kNoteRoom = "                              ";

// clang-format off
inline constexpr RecordField kEntryWindowFields[] = {
    {.offset = offsetof(tAccountingEntry, agenda), .caption = "Agenda ", .mask = "X", .width = 2, .row = 1, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tAccountingEntry, prescriptionNo), .caption = "Účetní předpis "_cpv, .mask = "P", .width = 6, .row = 2},
    {.offset = offsetof(tAccountingEntry, lineNo), .caption = "Řádek          "_cpv, .mask = "P", .width = 2, .row = 3},
    {.offset = offsetof(tAccountingEntry, text), .caption = ">Text          ", .mask = "X", .width = 30, .row = 4},
    {.offset = offsetof(tAccountingEntry, debitAccount), .caption = ">Účet Má dáti  "_cpv, .mask = "L", .initial = "000000", .row = 5, .helpColumn = 26, .helpRow = 5, .helpText = kNoteRoom},
    {.offset = offsetof(tAccountingEntry, debitCentre), .caption = ">Středisko MD  "_cpv, .mask = "P", .initial = "00000", .row = 6, .helpColumn = 26, .helpRow = 6, .helpText = kNoteRoom},
    {.offset = offsetof(tAccountingEntry, debitOrder), .caption = ">Zakázka MD    "_cpv, .mask = "X", .width = 20, .row = 7},
    {.offset = offsetof(tAccountingEntry, creditAccount), .caption = ">Účet Dal      "_cpv, .mask = "L", .initial = "000000", .row = 8, .helpColumn = 26, .helpRow = 8, .helpText = kNoteRoom},
    {.offset = offsetof(tAccountingEntry, creditCentre), .caption = ">Středisko Dal "_cpv, .mask = "P", .initial = "00000", .row = 9, .helpColumn = 26, .helpRow = 9, .helpText = kNoteRoom},
    {.offset = offsetof(tAccountingEntry, creditOrder), .caption = ">Zakázka DAL   "_cpv, .mask = "X", .width = 20, .row = 10},
    {.offset = offsetof(tAccountingEntry, amount), .caption = ">       Částka "_cpv, .mask = "### ### ###.##-C", .row = 11, .helpColumn = 34, .helpRow = 11, .helpText = kNoteRoom},
    {.offset = offsetof(tAccountingEntry, date), .caption = ">Datum         ", .mask = "d", .width = 8, .row = 12, .helpColumn = 34, .helpRow = 12, .helpText = kNoteRoom},
    {.offset = offsetof(tAccountingEntry, pairingData), .caption = ">Párovací údaj "_cpv, .mask = "P", .width = 10, .row = 13, .helpColumn = 34, .helpRow = 13, .helpText = kNoteRoom},
};
// clang-format on
ZIDO_RECORD_FIELDS(tAccountingEntry, kEntryWindowFields);

// The path of a file a window's set-up names: a name of the data folder,
// or '=' and a path.
std::string SetUpFilePath(std::string_view file);
// Whether that file holds whole records of the size; when not, the
// message naming it is shown (the window is not opened over it).
bool WholeRecordsOrTold(std::string_view file, std::size_t recordSize);

// The agenda codes known to the accounting, in their order: the agenda of
// an entry and the agenda index of a document number of the PAP export.
inline constexpr std::array<std::string_view, 17> kAccountingAgendas = {
    "UC", "OF", "DF", "DZ", "MZ", "SK", "PO", "PZ", "BA", "VP", "IM", "ZA", "ZV", "XX", "KU", "UP", "PD"};
// The position (from 1) of an agenda code among them; 0 for another code.
int AccountingAgendaIndex(std::string_view code);

// The number after a prescription (6) and line (2): the next line, after
// line 99 line 01 of the next prescription; the first two characters stay.
std::string NextEntryNumber(std::string_view number);

// The side totals of entries in units of 0.0001: entries with a zero amount
// or the agenda "SA" and sides on "000000" or "701000" left out, each
// addition rounded to 0.01.
struct SideTotals {
    std::int64_t debit = 0, credit = 0;
    std::int64_t Difference() const { return debit - credit; }
};
SideTotals SideTotalsOf(const std::vector<tAccountingEntry>& entries);

class TfUc : public TfSoub {
public:
    TfUc();
    // The saldo switch: on with the file of the saldo items (a name of the
    // data folder, or '=' and a path), off with an empty name. Off when the
    // window is opened.
    void SetSaldoSwitch(std::string_view saldoFile) { saldoFile_ = std::string(saldoFile); }
    // Declares the fields and opens the file (a leading '=': a literal
    // path); the caller shows the window and closes it with Finish.
    void OpenEntries(std::string_view seed, std::string_view file);
    // True when the sides balance (or there are no rows); otherwise the
    // difference is shown first.
    bool CheckBalance();
    void ComputeSideTotals(int first, int last);
    const SideTotals& Totals() const { return totals_; }
    const std::string& Seed() const { return seed_; }
    // Every row's entry, in row order.
    std::vector<tAccountingEntry> Entries();
    const tAccountingEntry& Record() const { return rec_; }

    void FormatRow() override;
    void RowText(int row, std::string& text) override;
    void NewRecord(int code) override;
    void KeyCtrlF4(int arg) override;
    void EditRecord() override;
    void DeleteRecord(int arg) override;
    void KeyCtrlF8(int arg) override;
    void ShowOrder4(int arg) override;
    void KeyF5(int arg) override;
    void Help(int arg) override;
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;
    void PrepareEditWindow() override;

    // The pop-up item "Export pro PAP": the marked entries exported, the
    // marks taken away once the file is written.
    void ExportproPAP1Click();

    // The tools of the pop-up menu (the service ones enabled by Ctrl + right
    // click on the grid). Each changes entries at their rows only.
    void GridCtrlRightClick() override;
    void ListingClick();
    void SortClick();
    void ForceAgendaClick();
    void TextModeClick();
    void DateCheckClick();
    void DateExchangeClick();
    void DateRepairClick();
    void EuroClick();
    void RenumberClick();
    void RoundClick();
    void OpeningGroupsClick();
    void Repost811Click();
    void Repost221200Click();
    void PadTextsClick();
    void DateRangeClick();
    void PairingCheckClick();
    void ColumnWidthsClick();
    void SpreadsheetClick();
    std::vector<forms::MenuItem*> PopupMenuItems() const { return PopupMenu1.Items(); }
    forms::MenuItem* PopupMenuItem(std::string_view name) const { return PopupMenu1.Find(name); }
    // The literal path of the browsed file.
    std::string BrowsedPath() const;

protected:
    // A window over entries without the browse's tool menu.
    explicit TfUc(std::string name);
    // Enter in the text with the pre-postings as the text-entry mode: the
    // text is the chosen pre-posting's name; its first pair fills the sides.
    virtual void PrePostingChosen(const tPrePosting& posting, std::string& text);
    // The saldo items of an entry with the amount taken as it is or negated,
    // appended while the saldo switch is on.
    void PostSaldo(const tAccountingEntry& entry, bool negated);

    void SetUpToolMenu();
    // Writes the entries back at rows 1, 2, ... and redraws.
    void WriteBack(const std::vector<tAccountingEntry>& entries);
    // The rows a date tool tests: the marked ones (unmarked unless told
    // otherwise), else all.
    std::vector<int> ToolRows(bool unmark = true);
    void Propose();
    void ShiftDownFrom(int at);
    std::string Money(std::int64_t raw) const;

    tAccountingEntry rec_{}, shown_{}, template_{};
    SideTotals totals_;
    std::string seed_ = "00000101";
    std::string windowAgenda_ = "  ", lastAgenda_ = "  ";
    std::string file_;
    int textMode_ = 1;
    std::string year_, period_;
    std::string saldoFile_;
};
TfUc& fUc();

}  // namespace zido
