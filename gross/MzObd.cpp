/*
 * Lets the user choose the month to process and shows its working days, weekday holidays and days
 * off. Prepare declares the fields, fills the record with the period and its counts and unpacks it
 * for editing. From then on, leaving or accepting the year field, or pressing F5, goes through
 * ShowCounts to CountMonth, which asks the calendar. The month field only checks its own text, so
 * a new month reaches the counts by one of those ways. The one dialog object is shared, so Prepare
 * has to run again to load another period.
 */
#include "gross/MzObd.h"

#include "gross/GrossPeriod.h"
#include "gross/MzHM.h"
#include "registers/Kalendar.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr int kMonthField = 1;
constexpr int kYearField = 2;
constexpr int kWorkingDaysField = 3;
constexpr int kHolidaysField = 4;
constexpr int kDaysOffField = 5;
// Light grey.
constexpr forms::Colour kDialogColour = 0xF0F0F0;

std::string TwoDigits(int n) { return FormatNumZero("@@", n % 100); }

std::string CountText(int n) { return FormatNum("##", n); }

}  // namespace

// Asks the calendar for the span from the first to the last day, written as day, month and
// two-digit year: March 2024 goes out as 010324 to 310324. A month for which DaysOfMonth gives 0
// returns zero counts without reaching the calendar.
tMonthCounts CountMonth(int month, int year) {
    tMonthCounts c;
    const int last = DaysOfMonth(month, year);
    if (last == 0) return c;
    const std::string tail = TwoDigits(month) + TwoDigits(year);
    std::int32_t off = 0, working = 0, holidays = 0;
    fKalendar().svatky("01" + tail, TwoDigits(last) + tail, off, working, holidays);
    c.daysOff = off;
    c.workingDays = working;
    c.weekdayHolidays = holidays;
    return c;
}

TfMzObd::TfMzObd() : TfOkno("fMzObd") {}

TfMzObd& fMzObd() {
    static TfMzObd dialog;
    return dialog;
}

void TfMzObd::Prepare(std::string_view month, std::string_view year) {
    AllocateFields(5);
    DefineEntryField(Fields[kMonthField], " Zpracovávaný měsíc "_cp, 2, 1, "P", "  ", 0, 0, "");
    DefineEntryField(Fields[kYearField], "              rok   ", 2, 2, "L", "    ", 0, 0, "");
    DefineEntryField(Fields[kWorkingDaysField], " Počet prac.dní     "_cp, 2, 3, "##W", "  ", 0, 0, "");
    DefineEntryField(Fields[kHolidaysField], " Počet svátků       "_cp, 2, 4, "##W", "  ", 0, 0, "");
    DefineEntryField(Fields[kDaysOffField], " Počet volných dní  "_cp, 2, 5, "##W", "  ", 0, 0, "");
    for (int i = 1; i <= 5; ++i) FieldState[static_cast<std::size_t>(i)] = 1;
    rec_.month = month;
    rec_.year = year;
    const tMonthCounts c = CountMonth(StrToIntLoose(month), StrToIntLoose(year));
    rec_.workingDays = static_cast<std::uint16_t>(c.workingDays);
    rec_.holidays = static_cast<std::uint16_t>(c.weekdayHolidays);
    rec_.daysOff = static_cast<std::uint16_t>(c.daysOff);
    // The record has to be filled before this point, as UnpackRecord works from the buffer named
    // here.
    UseRecordBuffer(rec_);
    UnpackRecord();
    Setup(" Zpracovávané období "_cp, " F2=údaje platí  F5=akt.plán.kal.  ESC=údaje neplatí "_cp, 30, 8, 92, 17,
          kDialogColour, 0x000000);
}

void TfMzObd::CheckMonth(std::string& text) {
    const int month = StrToIntLoose(text);
    if (month < 1 || month > 12) {
        ShowMessage("Nesmyslný měsíc."_cp);
        text.clear();
        FieldInvalid[kMonthField] = 1;
    } else {
        // A valid month also clears the flag left by an earlier wrong one.
        FieldInvalid[kMonthField] = 0;
    }
}

// The year comes as a parameter because the field handlers hold the text being edited, while the
// month is read from its field. Counts the user has typed are overwritten, except the days off
// when withDaysOff is false.
void TfMzObd::ShowCounts(std::string_view yearText, bool withDaysOff) {
    const tMonthCounts c = CountMonth(StrToIntLoose(EditText(kMonthField)), StrToIntLoose(yearText));
    SetEditText(kWorkingDaysField, CountText(c.workingDays));
    SetEditText(kHolidaysField, CountText(c.weekdayHolidays));
    if (withDaysOff) SetEditText(kDaysOffField, CountText(c.daysOff));
}

void TfMzObd::FieldExit(int field, std::string& text) {
    TfOkno::FieldExit(field, text);
    if (field == kMonthField) CheckMonth(text);
    if (field == kYearField) ShowCounts(text, true);
}

void TfMzObd::FieldAccepted(int field, std::string& text) {
    if (field == kMonthField) CheckMonth(text);
    if (field == kYearField) ShowCounts(text, true);
    // The base class runs last here, so it receives the month as CheckMonth left it, emptied if it
    // was wrong.
    TfOkno::FieldAccepted(field, text);
}

void TfMzObd::Help(int) { ShowHelpTopic(kGrossPeriodHelp); }

void TfMzObd::FieldF5(int) {
    const int year = StrToIntLoose(EditText(kYearField));
    std::string chosen;
    // The date picked is not used; the calendar is opened for the marking of days.
    fKalendar().DejDatum("01" + TwoDigits(StrToIntLoose(EditText(kMonthField))) + TwoDigits(year), chosen);
    // The days off marked meanwhile count at once; the typed days off stay.
    ShowCounts(EditText(kYearField), false);
}

}  // namespace zido
