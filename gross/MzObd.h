// The period dialog of the gross-wage month ("Zpracovávané období",
// TfMzObd): the processed month and year and the month's day counts from
// the calendar, which the user may correct. F5 opens the calendar to mark
// or unmark days off and counts the month again.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/pstr.h"
#include "services/record.h"
#include "ui/okno/Okno.h"

namespace zido {

#pragma pack(push, 1)
struct tPeriodChoice {
    PStr<2> month;
    PStr<4> year;
    std::uint16_t workingDays = 0;
    std::uint16_t holidays = 0;  // public holidays on Monday to Friday
    std::uint16_t daysOff = 0;   // Saturdays, Sundays and holidays
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tPeriodChoice, 14);

// The calendar's counts of a month: days off, working days and the public
// holidays that fall on Monday to Friday.
struct tMonthCounts {
    int daysOff = 0, workingDays = 0, weekdayHolidays = 0;
};
tMonthCounts CountMonth(int month, int year);

class TfMzObd : public TfOkno {
public:
    TfMzObd();

    // Fills the dialog with the month and year and the calendar's counts
    // of that month and sets it up; the caller shows it and finishes it.
    void Prepare(std::string_view month, std::string_view year);
    // The record as the dialog left it (after Finish; unchanged after Esc).
    const tPeriodChoice& Choice() const { return rec_; }

    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    // F5: the calendar at the first day of the dialog's month.
    void FieldF5(int field) override;
    // F1: the help of the period (kGrossPeriodHelp).
    void Help(int field) override;

private:
    // Field 1: a month of 1 to 12, else the message, the field emptied and
    // flagged.
    void CheckMonth(std::string& text);
    // The counts of the dialog's month and year into fields 3 and 4 (and 5).
    void ShowCounts(std::string_view yearText, bool withDaysOff);

    tPeriodChoice rec_{};
};

TfMzObd& fMzObd();

}  // namespace zido
