// The wage types that the user types into a gross-wage line, as one table:
// each type is a small unit with the fields of its entry dialog, its
// prefill (from the employee for a new line, from the line's texts for a
// correction) and its computation, which writes the line's values into the
// line's edit texts. ComputeWageLine dispatches by the line's wage type.
//
// The rules every dialog shares live here once: a dialog is long-lived and
// keeps the values its prefill does not set from its previous use, F1 in
// its fields shows nothing, leaving the days sets the hours, a key field is
// checked against code list 60, and every amount goes through WholeCrowns.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gross/GrossMonth.h"
#include "gross/WageLineExplanation.h"
#include "services/common/Handover.h"

namespace zido {

// The edit texts of the line being entered or corrected, numbered as the
// line's fields (1 personal number, 2 wage type, ... 31 reserve).
class tLineTexts {
public:
    virtual ~tLineTexts() = default;
    virtual std::string Text(int field) const = 0;
    virtual void SetText(int field, const std::string& text) = 0;
    // -1 hidden, 0 shown read-only, 1 editable.
    virtual void SetState(int field, int state) = 0;
    // 0 while a new line is entered, 1 while a stored line is corrected.
    virtual bool EditingExisting() const = 0;
    // The explanation panel and the type's default keys (ends every dispatch).
    virtual void RefreshExplanation() = 0;
};

// The line's texts through the operations of the window that holds them.
class tCallbackLine : public tLineTexts {
public:
    std::function<std::string(int field)> text;
    std::function<void(int field, const std::string& text)> setText;
    std::function<void(int field, int state)> setState;
    std::function<void()> refresh;
    bool existing = false;

    std::string Text(int field) const override { return text(field); }
    void SetText(int field, const std::string& t) override { setText(field, t); }
    void SetState(int field, int state) override { setState(field, state); }
    bool EditingExisting() const override { return existing; }
    void RefreshExplanation() override { refresh(); }
};

// Line field numbers the wage types name.
namespace line_field {
inline constexpr int kPersonalNo = 1, kWageType = 2, kCostCentre = 3, kFromTo = 4, kDaysKey = 5, kDays = 6,
                     kHoursKey = 7, kHours = 8, kRate = 9, kQuantity = 10, kPercent = 11, kSickSlip = 28,
                     kSpareAmount = 29, kJobOrder = 30, kReserve = 31;
// The key and the amount field of pair n (1 to 8).
constexpr int PairKey(int n) { return 10 + 2 * n; }
constexpr int PairAmount(int n) { return 11 + 2 * n; }
}  // namespace line_field

// An amount as a wage type stores it: to 0.0001 with halves to even, then
// to whole crowns with halves away from zero.
long double WholeCrowns(long double x);

// The text of a number or a key as line field n holds it (the field's mask;
// a key as three digits, blanks for 0).
std::string LineFieldText(int field, long double value);
long double LineNumber(const tLineTexts& line, int field);

// The values a dialog holds, in the order of its fields; an "L" field (a
// letter) holds the letter's code.
inline constexpr int kMaxTypeFields = 9;
using tTypeValues = std::array<long double, kMaxTypeFields + 1>;  // 1-based

struct tTypeField {
    constexpr tTypeField(std::string_view c, std::string_view m, int column = 0, int row = 0)
        : caption(c), mask(m), noteColumn(column), noteRow(row) {}
    // The field on a row of the dialog's own, its caption at a column; a
    // field without one stands on the row of its number, in column 2.
    constexpr tTypeField At(int fieldRow, int captionColumn = kCaptionColumn) const {
        tTypeField f = *this;
        f.row = fieldRow;
        f.column = captionColumn;
        return f;
    }
    static constexpr int kCaptionColumn = 2;
    std::string_view caption;
    std::string_view mask;  // with its type letter: "###.#-R", "@@@W", "#W", "L"
    int noteColumn = 0, noteRow = 0;
    int row = 0, column = kCaptionColumn;
};

// The driver's values of the last confirmed type-11 dialog, which the save
// of a new line turns into the maintenance and the waiting line.
using tPendingDriverValues = DriverValues;
tPendingDriverValues& PendingDriverValues();

// The installation whose piece-work lines carry their hours under keys of
// their own: the master.job key "ZAK1" beginning with "UKOL".
bool PieceworkCustomer();

// A dialog while it is shown: its texts and states (1-based) and the values
// it opened with.
struct tTypeDialogState {
    bool existing = false;
    bool chosen = false;  // the field's value was just chosen from its list
    const tTypeValues& opened;
    std::vector<std::string>& texts;
    std::vector<int>& states;
    // The field the cursor goes to (a value refused and set back); 0: the
    // way the key left the field.
    int goTo = 0;
};

// One wage type with a dialog.
struct tWageTypeUnit {
    int type = 0;
    std::string_view title;  // empty: the dialog has no title
    std::vector<tTypeField> fields;
    // Field 2 := field 1 x dailyHours when field 1 is left.
    bool hoursFromDays = true;
    // Fills the values (those it leaves keep their previous use's value).
    std::function<void(const tLineTexts& line, bool existing, tTypeValues& v)> prefill;
    // Writes the results into the line (whose fields 5 to 28 are empty).
    std::function<void(const tTypeValues& v, tLineTexts& line)> compute;
    // The dialog's own reaction to leaving a field: may change the texts of
    // the dialog's fields (1-based) and their states.
    std::function<void(int field, tTypeDialogState& dialog)> fieldExit;
    // Fields that offer a list of names on Enter (the number chosen becomes
    // the field's text).
    struct tChoice {
        int field;
        std::string_view title;
        std::vector<std::string_view> names;
        // A code the list does not offer (but for the one the dialog opened
        // with) is refused at its field, and the list offered.
        bool onlyListed = false;
    };
    std::vector<tChoice> choices;
    // The text beside a field with a note place; key fields show the key's
    // name without it.
    std::function<std::string(int field, const std::string& text)> note;
    // Asked before the dialog opens (which leave, which kind of service,
    // the provisional payslip): false ends the dispatch as Esc does.
    std::function<bool()> choose;
    // The dialog's heading as the choice before it left it (in place of the
    // title).
    std::function<std::string()> heading;
    // The states the fields open with (every field editable without it).
    std::function<void(std::vector<int>& states)> openStates;
    // Why the values of a confirmed dialog make no line (empty: they do).
    // The dialog is then taken as left with Esc: a new line keeps its wage
    // type invalid, so that no empty line is stored.
    std::function<std::string(const tTypeValues& v)> refusal;
    // The last line field that a confirmed dialog empties before its
    // results are written (up to the reserve).
    int clearTo = line_field::kSickSlip;
};

// The unit of a wage type, or nothing for a type without a dialog here.
const tWageTypeUnit* WageTypeUnit(int type);
// The row of a field (1-based) in the unit's dialog, and the rows its
// fields and notes take down to the lowest: the dialog is as high as that.
int TypeFieldRow(const tWageTypeUnit& unit, int field);
int TypeDialogRows(const tWageTypeUnit& unit);

// Shows the unit's dialog over the values; false when it was left with Esc.
using tTypeDialogRunner = std::function<bool(const tWageTypeUnit& unit, tTypeValues& values, bool existing)>;
// The modal entry dialog of the program (the default) or a stand-in.
void SetTypeDialogRunner(tTypeDialogRunner runner);
// The values a type's dialog holds between its uses.
tTypeValues& KeptTypeValues(int type);

// The sick-leave types 30, 31 and 32 open the slip editors, which hand
// their slip's results into the line; false when the slip was not confirmed.
inline constexpr Handover<bool(int wageType, tLineTexts& line)> kSickSlipEntry{"Gross.SickSlipEntry"};

// Moves the key and the value of pair 8 (line fields 26 and 27) to the line
// fields the key belongs to (the days, the hours or pairs 1 to 5 and 7);
// a key of no such field stays in pair 8. The keys of each field are those
// of the open window's wage types (GrossMonth().wageTable).
void PlaceKeyedValue(tLineTexts& line);

// Leaving the wage-type field: the type's dialog and its results, free
// entry for type 0, the slip editors for 30 to 32, nothing for the others;
// always ending with the explanation panel. True when the line holds what
// its wage type gives: the dialog or the slip was confirmed and its results
// written, or the type computes nothing (free entry); false after Esc, a
// refused result or a missing slip editor, the line's texts unchanged.
bool ComputeWageLine(tLineTexts& line);

}  // namespace zido
