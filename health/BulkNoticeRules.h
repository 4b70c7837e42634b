// The lines of the employer's bulk notice to a health insurer, as plain
// rules over an employee record and the notice's month: who is registered
// (hired, an income mark of small-scale work or of activity kind 11, the
// start of an absence), who is deregistered (left, the same income mark,
// the end of an absence), and what one line of the form holds.
//
// The marks in the employee's "rez3" field: the net-wage run's income mark
// "PRIJEM MMYYYY"; the absence marks 'MMYYYY' with "N" and a two-digit day
// at characters 10-12 (start) and "K" and a day at 13-15 (end).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"

namespace zido {

// The notice's month.
struct BulkNoticePeriod {
    int month = 0;  // 1 to 12
    int year = 0;   // four digits
    // 'MMYYYY', as the marks and the dates of the records compare it.
    std::string Text() const;
    int Days() const;
};
// The month typed in the period dialog; nothing for a month outside 1 to 12
// or a year that is not four digits.
std::optional<BulkNoticePeriod> ParseBulkNoticePeriod(std::string_view month, std::string_view year);

// Small-scale employment (the third character of "Druh čin." is "M") and
// activity kind 11 (the whole text read as a number).
bool SmallScaleWork(const tEmployee& e);
bool ActivityKind11(const tEmployee& e);
// The net-wage run's income mark of the month.
bool IncomeMarked(const tEmployee& e, const BulkNoticePeriod& p);
// The day of the month's absence mark "N" (start) or "K" (end); 0 when the
// employee has none.
int AbsenceMarkDay(const tEmployee& e, const BulkNoticePeriod& p, char mark);
bool HiredIn(const tEmployee& e, const BulkNoticePeriod& p);
bool LeftIn(const tEmployee& e, const BulkNoticePeriod& p);

// Whether the employee gives a registration line, a deregistration line.
bool RegistrationDue(const tEmployee& e, const BulkNoticePeriod& p);
bool DeregistrationDue(const tEmployee& e, const BulkNoticePeriod& p);

// The page the notice goes on: the general one (and the interior
// ministry's insurer's, which shares its codes), or the branch insurer's,
// whose form knows only "P" and "O".
enum class BulkNoticeForm { General, Branch };

// One line (slot) of the form, by the names of its boxes without the slot
// number.
struct BulkNoticeLine {
    std::string k, rc, rczl, prijm, jm, adr, cp, cor, psz, psz2, obec, dat, me, ro;
};
// A registration line: "P" ("PD" for an agreement marked "S" in the fifth
// place of "Druh čin."), "N" at the start of an absence; dated by the hire
// in the month, the absence's start, or else the first of the month.
BulkNoticeLine RegistrationLine(const tEmployee& e, const BulkNoticePeriod& p, BulkNoticeForm form);
// A deregistration line: `code` ("O", or " " for one picked by hand whose
// leave is not in the month) with "D" as above, "K" at the end of an
// absence; dated by the leave in the month, the absence's end, or else the
// last day of the month.
BulkNoticeLine DeregistrationLine(const tEmployee& e, const BulkNoticePeriod& p, BulkNoticeForm form,
                                  std::string_view code = "O");

// The key of a slot's box: the slot number in place of "@" ("psz@2" of
// slot 1 is "psz12"), else after the name ("prijm" of slot 2 is "prijm2").
std::string BulkNoticeSlotKey(std::string_view name, int slot);

// The insurer's text file of a sheet: for each slot 1 to 4 whose first name
// ("jm"n) is not blank one line of the boxes' texts (`box` gives the text of
// a box by name, empty for none): the code as typed, the birth number's
// digits in 10 places, the surname in 30, the first name in 24, the line's
// date DDMMRRRR (its day, month and year boxes read by the typed-date check
// as one day), the street in 30, the town in 30 and the post code without
// blanks in 5; each line ends in CR LF. A line whose date is none or no day
// is no line of the file: its slot is in `undated`, and there is no text.
struct BulkNoticeFile {
    std::string text;
    std::vector<int> undated;
};
BulkNoticeFile BulkNoticeFileText(const std::function<std::string(const std::string&)>& box);

}  // namespace zido
