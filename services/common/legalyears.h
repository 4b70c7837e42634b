// Legal values that change by year: insurance rates and maximum bases,
// income limits, the minimum wage, the protected amount of court-ordered
// deductions, tax credits and caps. They live in one table of the program
// folder, "mz8\ROKY.TXT": one line a value and the period from which it
// applies ("name year[/month] value"). Every module that needs such a value
// asks this table, so that a new year's law is one edit of one file.
//
// A value applies from its line until the next line of the same name; a
// period before a name's first line has no value (0). A year after the
// table's last year keeps the last known values: `PastLastYearNote` gives
// the sentence the caller shows, and `TellPastLastYear` shows it once per
// run and year. A line enacted ahead for a later year ends in the word
// "ahead" ("name year value ahead"): its value applies from its year, and
// the table's last year stays that of its other lines.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"

namespace zido {

inline constexpr std::string_view kLegalYearTable = "mz8\\ROKY.TXT";
// The mark of a line enacted ahead.
inline constexpr std::string_view kEnactedAhead = "ahead";
// The largest amount of the table: the table's own "no maximum".
inline constexpr double kLargestLegalAmount = 9999999999;

class LegalYears {
public:
    // The table from its text; a damaged line is named in the failure. Each
    // value is checked as it is read: a finite number from 0, a rate (a name
    // with "Rate", or ending in "Discount", "Relief" or "Cut") at most 1,
    // the employer's sickness rate (per cent) at most 100, any other value
    // at most kLargestLegalAmount; the failure names the line and the value.
    static Result<LegalYears> OfText(std::string_view text);

    // The value of `name` in force in the month; 0 when the name has no
    // line up to then (or is not in the table at all).
    double Value(std::string_view name, int year, int month = 1) const;
    // The value of `name` in force in the month with the month its line
    // applies from; nothing when the name has no line up to then.
    struct InForce {
        double value = 0;
        int fromYear = 0, fromMonth = 1;
    };
    std::optional<InForce> ValueInForce(std::string_view name, int year, int month = 1) const;
    // Whether the table has a line of the name.
    bool Knows(std::string_view name) const;
    // The last year that a line of the table begins in, lines enacted ahead
    // not counted.
    int LastYear() const { return lastYear_; }
    // "Parametry roku RRRR nejsou v programu, použity hodnoty roku ..." for a
    // year after the table's last year; empty for a year the table covers.
    std::string PastLastYearNote(int year) const;

private:
    struct Step {
        int from = 0;  // year * 12 + month - 1
        double value = 0;
    };
    std::map<std::string, std::vector<Step>, std::less<>> steps_;
    int lastYear_ = 0;
};

// The table of the program folder, read on the first use; a missing or
// damaged table is a failure in the program's own words (and is read again
// on the next call).
Result<const LegalYears*> DeliveredLegalYears();

// Shows the note of a year after the table's last year, once per run and
// year (through ShowMessage); nothing for a covered year.
void TellPastLastYear(const LegalYears& table, int year);

}  // namespace zido
