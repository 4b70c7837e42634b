/*
 * Turns one employee card and a year into a record sheet: fixed-width pieces of the card are cut
 * out, fitted to the sheet's fields, and up to three period rows are derived from the dates. The
 * order matters. Row 1 is built from the card's activity, then a pension beginning in the year may
 * split it, and last the changes of activity rewrite the rows, starting from the end date row 1
 * has by then. Dates that shape the rows pass through CardDate, so an unreadable one becomes a
 * missing value and the insured days are counted after the dates are set.
 */
#include "eldp/EldpFill.h"

#include <array>
#include <chrono>
#include <optional>

#include "eldp/EldpRules.h"
#include "registers/Splitters.h"
#include "services/common/csv.h"
#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {

// A date 'DDMMYYYY' of the employee card; nothing for zeros, blanks or an
// impossible date.
std::optional<std::chrono::year_month_day> CardDate(std::string_view text) {
    // Fitting to eight characters first keeps the substr calls in range for a short text.
    // "31022013" passes the digit test and is turned down only by ok().
    const std::string t = FitText(text, 8);
    for (char c : t)
        if (c < '0' || c > '9') return std::nullopt;
    const std::chrono::year_month_day d{std::chrono::year{StrToIntLoose(t.substr(4, 4))},
                                        std::chrono::month{static_cast<unsigned>(StrToIntLoose(t.substr(2, 2)))},
                                        std::chrono::day{static_cast<unsigned>(StrToIntLoose(t.substr(0, 2)))}};
    if (!d.ok()) return std::nullopt;
    return d;
}

std::chrono::year_month_day ShiftDays(std::chrono::year_month_day d, int days) {
    // The step goes through a day count, so it crosses month and year ends: one day before
    // 1.3.2013 is 28.2.2013, where lowering the day field alone would give day 0.
    return std::chrono::year_month_day{std::chrono::sys_days{d} + std::chrono::days{days}};
}

int YearOf(const std::chrono::year_month_day& d) { return static_cast<int>(d.year()); }

// 'D.M.' of a day of the chosen year, or nothing for a day of another year.
PeriodDate DayMonth(const std::chrono::year_month_day& d) {
    // The result carries no year, so 5.3.2012 and 5.3.2013 give the same pair. For the start, the
    // leave and the pension date the year is compared before this is called.
    return {static_cast<int>(static_cast<unsigned>(d.day())), static_cast<int>(static_cast<unsigned>(d.month()))};
}

// A row's date as the sheet keeps it: 'D.M.' and two blanks.
std::string RowDate(PeriodDate d) { return d.Known() ? FitText(PeriodDateText(d), 6) : std::string(6, ' '); }

void SetRowDays(tEldpPeriod& row, int year) {
    // The row's dates hold only day and month, so the year has to be handed in. A count of zero or
    // less leaves the field blank instead of printing a 0.
    const int days = PeriodCalendarDays(ReadPeriodDate(row.periodFrom.view()), ReadPeriodDate(row.periodTo.view()), year);
    row.insuredDays = days > 0 ? IntToStrWidth(days, 3) : std::string(3, ' ');
}

}  // namespace

void BlankPeriodRow(tEldpPeriod& row) {
    // Taken out before the reset, which would clear this field with the others.
    const std::string unpaid = FitText(row.unpaidLeaveDays.view(), 3);
    row = tEldpPeriod{};
    row.activityCode = "   ";
    row.smallScale = " ";
    row.periodFrom = std::string(6, ' ');
    row.periodTo = std::string(6, ' ');
    row.insuredDays = "   ";
    row.excludedMonths = std::string(13, ' ');
    row.excludedDays = "   ";
    row.assessmentBase = std::string(10, ' ');
    row.deductibleDays = "   ";
    row.unpaidLeaveDays = unpaid;
}

namespace {

// One change of activity of the conditions-change text (22 characters).
struct ActivityChange {
    // Must be the full 22 characters, since the methods index it directly. Positions 0 to 7 hold
    // the last day, 9 the activity letter, 11 the small-scale marker and 12 an optional "S".
    // "30062013 P MS", padded with blanks, gives 30.6.2013, the code "P+S" and the small scale
    // "A".
    std::string text;
    bool Blank() const { return CutBlanks(text).empty(); }
    std::optional<std::chrono::year_month_day> Until() const { return CardDate(text.substr(0, 8)); }
    char Marker() const { return text[11]; }
    std::string Code() const { return std::string(1, text[9]) + (text[12] == 'S' ? "+S" : "++"); }
    std::string SmallScale() const { return text[11] == 'M' ? "A" : "N"; }
};

std::string StateOf(std::string_view citizenship) {
    // Blanks, accents and case are removed first, so " sk" and "SK" compare alike. An empty
    // citizenship counts as "CZ", and anything longer is cut to two characters.
    const std::string compact = UpperCz(StripDiacritics(RemoveBlanks(citizenship)));
    if (compact == "703") return "SK";
    if (compact.empty()) return "CZ";
    return compact.substr(0, 2);
}

}  // namespace

std::string CardPostOffice(const tEmployee& e) {
    // The item is trimmed before the test, so one holding only blanks also falls back to the town.
    const std::string office = CutBlanks(ListValue("Pošta"_cp, e.linkText.view(), ""));
    return office.empty() ? CutBlanksRight(e.town.view()) : office;
}

std::vector<std::string> FillFromEmployee(tEldpRecord& sheet, const tEmployee& e, int year,
                                          std::span<const tStateCode> states) {
    std::vector<std::string> messages;
    sheet.personalNo = FitText(e.personalNo.view(), 5);
    const SplitNameParts name = SplitName(e.name.view());
    sheet.surname = FitText(name.surname, 20);
    sheet.firstName = FitText(name.firstName, 15);
    sheet.title = FitText(name.rest, 10);
    sheet.leaveDate = FitText(e.leaveDate.view(), 10);
    sheet.hireDate = FitText(e.hireDate.view(), 10);

    // The birth number: YYMMDD of the birth date and the suffix, a woman's
    // month raised by 50; an "X" suffix takes the number the office assigned.
    const std::string birth = FitText(e.birthDate.view(), 8);
    sheet.birthDate = birth;
    std::string birthNo = birth.substr(6, 2) + birth.substr(2, 2) + birth.substr(0, 2) + e.birthNoSuffix.str();
    // Adding 5 to the tens digit of the month adds 50: a woman born "07031985" gets 855307 in
    // place of 850307. The range test keeps the digit from running past '9' and leaves a blank
    // alone.
    if (e.sex == 1 && birthNo[2] >= '0' && birthNo[2] <= '4') birthNo[2] = static_cast<char>(birthNo[2] + 5);
    if (UpperCz(e.birthNoSuffix.view().substr(0, 1)) == "X") {
        birthNo = e.assignedBirthNo.str();
        // The slash has to go before the fit to ten characters: "855307/1234" would otherwise lose
        // its last digit.
        if (const auto slash = birthNo.find('/'); slash != std::string::npos) birthNo.erase(slash, 1);
    }
    sheet.birthNo = FitText(birthNo, 10);

    // Only positions 1 to 24 of the street are read; a letter ending the
    // house number ("12/3a") is left out, so that the number is not taken
    // for a part of the street's name.
    std::string line = CutBlanksRight(FitText(e.street.view(), 24));
    // The letter is dropped only when it directly follows a digit, so "12/3a" becomes "12/3" while
    // "12 a" stays as it is.
    if (line.size() >= 2 && line.back() != ' ' && (line.back() < '0' || line.back() > '9') &&
        line[line.size() - 2] >= '0' && line[line.size() - 2] <= '9')
        line.pop_back();
    const SplitStreetParts street = SplitStreet(FitText(line, 24), HouseNumberStart::kLastNumber, 24);
    sheet.street = FitText(street.streetName, 30);
    sheet.houseNo = FitText(street.houseNo, 10);
    sheet.birthSurname = FitText(e.birthName.view(), 20);
    sheet.town = FitText(e.town.view(), 30);
    sheet.postCode = FitText(e.postCode.view(), 5);
    sheet.birthPlace = FitText(e.birthPlace.view(), 30);
    sheet.correctedSheetDate = std::string(8, ' ');

    const std::string state = StateOf(e.citizenship.view());
    sheet.state = FitText(state, 2);
    if (state != "CZ")
        for (const tStateCode& s : states)
            if (CutBlanks(s.alpha2Code.view()) == state) {
                // Replaces the post code copied from the card above. A state that is not in the
                // list keeps the card's code.
                sheet.postCode = FitText(s.formCode.view(), 3) + "  ";
                break;
            }

    const std::string office = CardPostOffice(e);
    sheet.postOffice = FitText(office.substr(0, std::min<std::size_t>(office.size(), 5)), 5);

    // Row 1: the activity of the card.
    for (tEldpPeriod& row : sheet.rows) BlankPeriodRow(row);
    tEldpPeriod& first = sheet.rows[0];
    const std::string kind = FitText(e.activityKind.view(), 5);
    // An activity kind beginning with "11" becomes "T", any other gives its first character.
    // "11MS" yields "T+S" and the small scale "A" for 2013, but "T++" and "A" for 2014, because
    // the "S" is carried over only before 2014.
    std::string code = (kind.starts_with("11") ? std::string("T") : kind.substr(0, 1)) + "++";
    if (kind[3] == 'S' && year < 2014) code[2] = 'S';
    const std::string pension = FitText(e.pension.view(), 15);
    const std::optional<std::chrono::year_month_day> pensionFrom = CardDate(pension.substr(3, 8));
    // "D" covers the whole row only from the year after the pension began. In the year it begins,
    // the code stays as it is and the row is split further down.
    if (pension[0] == '1' && pensionFrom && year > YearOf(*pensionFrom)) code[1] = 'D';
    first.activityCode = code;
    first.smallScale = kind[2] == 'M' ? "A" : "N";

    // A start before the year is written as 1.1., a start within it as its own day. A later or
    // unreadable start leaves the field blank.
    const std::optional<std::chrono::year_month_day> start = CardDate(EmploymentStart(e));
    if (start && YearOf(*start) < year) first.periodFrom = RowDate({1, 1});
    if (start && YearOf(*start) == year) first.periodFrom = RowDate(DayMonth(*start));
    // An end in a later year is no end of this year: the activity lasts.
    const std::optional<std::chrono::year_month_day> leave = CardDate(e.leaveDate.view());
    // A leave date in an earlier year also gives the type "02", but no end date is written for it.
    if (leave && YearOf(*leave) <= year) {
        sheet.sheetType = "02";
        if (YearOf(*leave) == year) first.periodTo = RowDate(DayMonth(*leave));
    } else {
        sheet.sheetType = "01";
        first.periodTo = RowDate({31, 12});
    }

    // An old-age pension from a day of the year: the activity goes on in
    // row 2 with "D" second.
    if (pension[0] == '1' && pensionFrom && YearOf(*pensionFrom) == year) {
        const PeriodDate from = DayMonth(*pensionFrom);
        tEldpPeriod& second = sheet.rows[1];
        second.activityCode = code.substr(0, 1) + "D" + code.substr(2, 1);
        second.smallScale = first.smallScale;
        second.periodFrom = FitText(FormatNumZero("@@", from.day) + "." + FormatNumZero("@@", from.month) + ".", 6);
        second.periodTo = leave && YearOf(*leave) == year ? RowDate(DayMonth(*leave)) : RowDate({31, 12});
        SetRowDays(second, year);
        const PeriodDate rowStart = ReadPeriodDate(first.periodFrom.view());
        // True when the row begins on or after the pension's first day, month compared before day.
        // With a pension from 1.3. and a start on 1.6., row 1 becomes the "D" row running from
        // 1.6. A pension from 1.1. also comes here when the row starts on 1.1., so no end in the
        // previous year is written.
        if (rowStart.Known() && (rowStart.month > from.month || (rowStart.month == from.month && rowStart.day >= from.day))) {
            // The pension starts with the activity: the whole period is row 2's.
            const std::string unpaid = first.unpaidLeaveDays.str();
            // The copy brings row 2's unpaid leave and start date with it, so row 1's own values
            // are put back afterwards.
            first = second;
            first.periodFrom = rowStart.Known() ? RowDate(rowStart) : first.periodFrom.str();
            first.unpaidLeaveDays = unpaid;
            BlankPeriodRow(second);
        } else {
            // A pension from 1.3.2013 ends row 1 on 28.2., and row 2 takes over the next day.
            first.periodTo = RowDate(DayMonth(ShiftDays(*pensionFrom, -1)));
        }
    }
    // Counted only now, because the split above may have moved either date of row 1.
    SetRowDays(first, year);

    const std::string changes = FitText(e.conditionsChange.view(), 70);
    // The three changes stand at 0, 23 and 46, each 22 characters long with one character between
    // them.
    sheet.activityChange1 = FitText(changes.substr(0, 22), 30);
    sheet.activityChange2 = FitText(changes.substr(23, 22), 30);
    sheet.activityChange3 = FitText(changes.substr(46, 22), 30);
    sheet.reserve1 = std::string(30, ' ');
    sheet.reserve2 = std::string(30, ' ');
    sheet.reserve3 = std::string(30, ' ');
    if (CutBlanks(changes).empty()) return messages;

    // The changes of activity: the small-scale marker of every change and
    // of the present activity; where the marker changes, both sides count.
    std::array<ActivityChange, 3> change{ActivityChange{changes.substr(0, 22)}, ActivityChange{changes.substr(23, 22)},
                                         ActivityChange{changes.substr(46, 22)}};
    // Pairs of a position and its marker. Blank changes are left out, and position 3 stands for
    // the present activity, which is thus compared last.
    std::vector<std::pair<int, char>> entries;
    for (int i = 0; i < 3; ++i)
        if (!change[static_cast<std::size_t>(i)].Blank()) entries.emplace_back(i, change[static_cast<std::size_t>(i)].Marker());
    entries.emplace_back(3, kind[2]);
    std::array<bool, 4> flag{};
    // Each entry is compared with the one where the marker last changed. Markers "M", "N" and a
    // present "M" flag positions 0, 1 and 3, giving "1101". The first difference sets two flags at
    // once, so the count is 0, 2, 3 or 4 and never 1.
    for (std::size_t at = 0, next = 1; next < entries.size(); ++next)
        if (entries[next].second != entries[at].second) {
            flag[static_cast<std::size_t>(entries[at].first)] = true;
            flag[static_cast<std::size_t>(entries[next].first)] = true;
            at = next;
        }
    std::string flags;
    int n = 0;
    for (bool f : flag) {
        flags += f ? '1' : '0';
        n += f ? 1 : 0;
    }
    sheet.reserve1 = FitText(flags, 30);
    // With one marker throughout, the rows built above stay as they are, even if the activity
    // letter changed.
    if (n == 0) return messages;

    // The day following the last day of change i. An unreadable date gives an unknown one, which
    // RowDate writes as blanks.
    const auto after = [&](int i) -> PeriodDate {
        const auto d = change[static_cast<std::size_t>(i)].Until();
        return d ? DayMonth(ShiftDays(*d, 1)) : PeriodDate{};
    };
    const auto until = [&](int i) -> PeriodDate {
        const auto d = change[static_cast<std::size_t>(i)].Until();
        return d ? DayMonth(*d) : PeriodDate{};
    };
    // Sets only the code and the small scale; the dates are left to the branches below.
    const auto fromChange = [&](tEldpPeriod& row, int i) {
        row.activityCode = change[static_cast<std::size_t>(i)].Code();
        row.smallScale = change[static_cast<std::size_t>(i)].SmallScale();
    };
    // Copied before row 1 is shortened, because the last row of the split needs this end.
    const std::string rowEnd = first.periodTo.str();
    if (n == 2) {
        // The present activity from the day after the change to where row 1
        // ended.
        tEldpPeriod& second = sheet.rows[1];
        // The present activity has to move to row 2 before fromChange overwrites row 1. A change
        // ending 30.6. in a full year gives 1.1. to 30.6. and 1.7. to 31.12.
        second.activityCode = first.activityCode.str();
        second.smallScale = first.smallScale.str();
        second.periodFrom = RowDate(after(0));
        second.periodTo = rowEnd;
        fromChange(first, 0);
        first.periodTo = RowDate(until(0));
        SetRowDays(first, year);
        SetRowDays(second, year);
    } else if (n == 3) {
        tEldpPeriod& second = sheet.rows[1];
        tEldpPeriod& third = sheet.rows[2];
        // Filled from the last row back to the first, so that row 1 is still intact when its
        // activity is copied. Changes ending 31.3. and 30.9. give rows from 1.1., 1.4. and 1.10.
        third.activityCode = first.activityCode.str();
        third.smallScale = first.smallScale.str();
        third.periodFrom = RowDate(after(1));
        third.periodTo = rowEnd;
        fromChange(second, 1);
        second.periodFrom = RowDate(after(0));
        second.periodTo = RowDate(until(1));
        fromChange(first, 0);
        first.periodTo = RowDate(until(0));
        for (tEldpPeriod& row : sheet.rows) SetRowDays(row, year);
    } else {
        // Four flags would need four rows. This sheet then keeps only the present activity, from
        // the day after the third change, and the message asks for another sheet.
        messages.emplace_back(kEldpTooManyChanges);
        first.periodFrom = RowDate(after(2));
        SetRowDays(first, year);
    }
    return messages;
}

}  // namespace zido
