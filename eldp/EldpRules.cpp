/*
 * Computes and checks the period rows of a record sheet, working on the sheet's text fields and on
 * amounts handed in. FillPeriodsFromCumulative runs one EldpFill, which reads the three rows into
 * working numbers, spreads the year's months over them and writes the rows back as fixed-width
 * text. The typed-field checks leave the sheet alone and return the value to keep, a flag and the
 * messages. Dates pass through ReadPeriodDate into day and month, and one that cannot be used
 * counts as no days instead of stopping the computation. Within a fill the order of steps matters,
 * since later steps take out or move what earlier ones added.
 */
#include "eldp/EldpRules.h"

#include <cmath>
#include <cstdio>

#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "social/AgreementInsurance.h"

namespace zido {

namespace {

// The remainders keep each part within its places, so the text has eight digits for parts that are
// not negative: day 5, month 3 of 2024 gives "05032024".
std::string EldpDdmmyyyy(PeriodDate d, int year) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%04d", d.day % 100, d.month % 100, year % 10000);
    return buf;
}

// Known() comes first, so the 0 and 0 of an unread date never reach the calendar check. The year
// matters for 29 February.
bool EldpDateUsable(PeriodDate d, int year) { return d.Known() && !DateInvalid(EldpDdmmyyyy(d, year)); }

// Meant for differences between days. The callers test both dates with EldpDateUsable before they
// ask for a number.
long EldpDayNumber(PeriodDate d, int year) { return DateToDays(EldpDdmmyyyy(d, year)); }

// The month must be 1 to 12, as it indexes the table unchecked. Division by four alone finds the
// leap years from 1901 to 2099.
int EldpMonthLength(int month, int year) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && year % 4 == 0) return 29;
    return kLengths[month - 1];
}

// A number of a text field: a blank field reads as 0.
long EldpNumber(std::string_view text) { return StrToIntLoose(CutBlanks(text)); }

// A number for a field of `width` places: zero gives blanks.
std::string EldpFieldNumber(long double v, int width) {
    const long long n = std::llround(v);
    // Tested after rounding, so 0.4 gives blanks too, while 0.5 rounds up to 1 and is shown.
    if (n == 0) return std::string(static_cast<std::size_t>(width), ' ');
    return IntToStrWidth(n, width);
}

// Place 13 marks the whole year and so answers for each month; places 1 to 12 are the single
// months. A text too short to hold the month's place counts as unmarked.
bool EldpMonthMarked(std::string_view months, int m) {
    if (months.size() >= 13 && (months[12] == 'X' || months[12] == 'x')) return true;
    return months.size() >= static_cast<std::size_t>(m) && (months[static_cast<std::size_t>(m - 1)] == 'x' ||
                                                           months[static_cast<std::size_t>(m - 1)] == 'X');
}

// A place beyond the end reads as a blank, so a short or empty code can be tested at any position
// without a length check.
char CodeChar(std::string_view code, std::size_t i) { return i < code.size() ? code[i] : ' '; }

}  // namespace

// The whole code must match: "2P+" is not one of these rows, though CodeTakesNoDate holds for it.
bool IsAfterEndCode(std::string_view code) {
    const std::string c = CutBlanks(code);
    return c == "1P+" || c == "1N+" || c == "1R+" || c == "1M+";
}

bool CodeTakesNoDate(std::string_view code) { return CodeChar(CutBlanks(code), 1) == 'P'; }

RowStartLimits RowStartLimitsOf(std::string_view code, std::string_view smallScale) {
    const char first = CodeChar(CutBlanks(code), 0);
    // The small-scale flag does not depend on the code, so it can stand together with one of the
    // other two; the fill then searches for a start month once for each.
    return {.smallScale = CutBlanks(smallScale) == "A",
            .agreement = first == 'T',
            .insurance = first == 'P' || first == 'R' || first == 'S'};
}

bool RowReportsNoInsurance(const tEldpPeriod& row) {
    // A row without a code is unused, which is not the same as a row that reports no insurance.
    if (CutBlanks(row.activityCode.view()).empty()) return false;
    return RowStartLimitsOf(row.activityCode.view(), row.smallScale.view()).Any() &&
           !ReadPeriodDate(row.periodFrom.view()).Known() && EldpNumber(row.insuredDays.view()) == 0;
}

EldpYearLaw EldpYearLawOf(const LegalYears& table, int year) {
    EldpYearLaw law;
    law.year = year;
    for (int m = 1; m <= 12; ++m) {
        law.monthDays[static_cast<std::size_t>(m - 1)] = EldpMonthLength(m, year);
        // Kept for each month, because the limit is asked by month and can differ within one year.
        law.agreementLimit[static_cast<std::size_t>(m - 1)] =
            static_cast<double>(AgreementIncomeNotInsured(table, year, m));
    }
    law.smallScaleBase = table.Value("smallScaleLimit", year);
    law.previousSmallScaleBase = table.Value("smallScaleLimit", year - 1);
    law.insuranceLimit = table.Value("agreementInsuranceLimit", year);
    return law;
}

PeriodDate ReadPeriodDate(std::string_view text) {
    PeriodDate d;
    const std::string t = CutBlanks(text);
    if (t.empty()) return d;
    // The dot is sought in the text as it stands, not in the trimmed copy, because the places
    // below count a leading blank: " 5. 3." has its dot at index 2 and gives 5 and 3.
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) {
        // Digits only: 'DDMM' or 'DDMMYY'.
        std::string digits;
        for (char c : t)
            if (c >= '0' && c <= '9') digits += c;
        // With six digits the last two, the year, are passed over: "050324" gives day 5, month 3.
        // Another count of digits leaves the date unknown.
        if (digits.size() != 4 && digits.size() != 6) return d;
        d.day = (digits[0] - '0') * 10 + (digits[1] - '0');
        d.month = (digits[2] - '0') * 10 + (digits[3] - '0');
        return d;
    }
    // The day: the digits among the first two characters; the month: the
    // digits after the first dot (at the second or third place) up to the
    // fifth character.
    for (std::size_t i = 0; i < 2 && i < text.size(); ++i)
        if (text[i] >= '0' && text[i] <= '9') d.day = d.day * 10 + (text[i] - '0');
    // A dot at another place leaves the month at 0, so the date is not Known(). For "1.12." the
    // dot is at index 1 and indexes 2 and 3 give 12.
    if (dot == 1 || dot == 2)
        for (std::size_t i = dot + 1; i < 5 && i < text.size(); ++i)
            if (text[i] >= '0' && text[i] <= '9') d.month = d.month * 10 + (text[i] - '0');
    if (d.month > 12) d.month = 0;
    return d;
}

std::string PeriodDateText(PeriodDate d) {
    // An unknown date becomes an empty text, so writing it to a field clears the field instead of
    // showing "0.0.".
    if (!d.Known()) return {};
    return std::to_string(d.day) + "." + std::to_string(d.month) + ".";
}

int PeriodCalendarDays(PeriodDate from, PeriodDate to, int year) {
    if (!EldpDateUsable(from, year) || !EldpDateUsable(to, year)) return 0;
    // Both ends count, hence the 1: 10.3. to 31.3. gives 22 days.
    const long n = EldpDayNumber(to, year) - EldpDayNumber(from, year) + 1;
    return n > 0 ? static_cast<int>(n) : 0;
}

int PeriodDaysInMonth(PeriodDate from, PeriodDate to, int month, int year) {
    if (!EldpDateUsable(from, year) || !EldpDateUsable(to, year) || month < 1 || month > 12) return 0;
    const PeriodDate first{1, month}, last{EldpMonthLength(month, year), month};
    // The period is cut to the month by taking the later start and the earlier end. For 10.3. to
    // 5.5., March gives 22 days, April 30 and May 5; in June the end lies before the start and the
    // result is 0.
    const long a = std::max(EldpDayNumber(from, year), EldpDayNumber(first, year));
    const long b = std::min(EldpDayNumber(to, year), EldpDayNumber(last, year));
    return b >= a ? static_cast<int>(b - a + 1) : 0;
}

std::optional<int> RowInsuredDays(const tEldpPeriod& row, int year) {
    const PeriodDate from = ReadPeriodDate(row.periodFrom.view()), to = ReadPeriodDate(row.periodTo.view());
    // For 1.1. to 31.12.2023 with 10 deductible days and February marked: 365 - 10 - 28 = 327.
    long days = PeriodCalendarDays(from, to, year) - EldpNumber(row.deductibleDays.view()) -
                EldpNumber(row.unpaidLeaveDays.view());
    // With "D" second the marked days are already within the deductible days taken off above, so
    // taking them off here would count them twice.
    if (CodeChar(row.activityCode.view(), 1) != 'D')
        for (int m = 1; m <= 12; ++m)
            if (EldpMonthMarked(row.excludedMonths.view(), m)) days -= PeriodDaysInMonth(from, to, m, year);
    if (days < 0) return std::nullopt;
    return static_cast<int>(days);
}

SheetFieldCheck CheckSheetDate(std::string_view text) {
    SheetFieldCheck c;
    c.text = std::string(text);
    if (CutBlanks(text).empty()) {
        // A blank field is valid: it may be left out, and its text is kept as typed.
        c.invalid = 0;
        return c;
    }
    std::string value;
    for (char ch : text)
        if (ch >= '0' && ch <= '9') value += ch;
    c.text = value;
    // Only digits were kept, so leading zeros must be typed: "1.3.2024" leaves the six digits
    // "132024" and is refused, "01.03.2024" passes on to the calendar check.
    if (value.size() < 8) {
        c.messages.push_back("Datum není ve tvaru DDMMRRRR."_cp);
        c.text.clear();
        c.invalid = 1;
        return c;
    }
    if (TypedDate8Invalid(value)) {
        c.messages.push_back("Chybné datum"_cp);
        c.text.clear();
        c.invalid = 1;
        return c;
    }
    c.invalid = 0;
    return c;
}

SheetFieldCheck CheckActivityCode(std::string_view text) {
    SheetFieldCheck c;
    c.text = UpperCz(text);
    std::string code;
    for (char ch : c.text)
        if (ch != ' ') code += ch;
    // Blanks are dropped for the check but stay in the returned text. A code of fewer than two
    // characters gets no message, and the flag stays at -1 here as in the whole check.
    if (code.size() < 2) return c;
    // The first character is the kind of activity of the administration's
    // table, 1 to 9 and A to Z (T an agreement to complete a job): every
    // code the fill writes from the card.
    const bool known = (code[0] >= '1' && code[0] <= '9') || (code[0] >= 'A' && code[0] <= 'Z');
    if (!known) c.messages.push_back("Špatně uveden první znak kódu.(povolené kódy:1-9,A-Z)"_cp);
    if (std::string_view("NRMPDV+").find(code[1]) == std::string_view::npos)
        c.messages.push_back("Špatně uveden druhý znak kódu.(povolené kódy:N,R,M,P,D,V,+)"_cp);
    // The third place may be left out, so "1+" passes. The tests do not stop at the first error:
    // "KXS" gives one message for its second place and one for the pair K and S.
    if (code.size() >= 3) {
        if (code[2] != 'S' && code[2] != '+')
            c.messages.push_back("Špatně uveden třetí znak kódu.(povolené kódy:S,+)"_cp);
        if (code[2] == 'S' && (code[0] == 'K' || code[0] == 'M' || code[0] == 'O'))
            c.messages.push_back("Kombinace K,M,O v prvním znaku a S ve třetím znaku není povoleno."_cp);
    }
    return c;
}

SheetFieldCheck CheckSmallScale(std::string_view text, std::string_view code) {
    SheetFieldCheck c;
    c.text = std::string(text);
    // Without a code the row is not in use, so the value stays as typed and the flag untouched.
    // This also guarantees that the code has a first character further down.
    if (CutBlanks(code).empty()) return c;
    const std::string v = CutBlanks(UpperCz(text));
    if (v != "A" && v != "N") {
        c.messages.push_back("Chybně vyplněný údaj MR. Povolené jsou hodnoty A,N."_cp);
        c.invalid = 1;
        return c;
    }
    // From here the field counts as valid. The message about the kinds L, M, P, R and S only
    // informs and does not set the flag.
    c.invalid = 0;
    c.text = v;
    const char first = CutBlanks(code)[0];
    if (v == "A" && std::string_view("LMPRS").find(first) != std::string_view::npos)
        c.messages.push_back(
            "Pro druhy činnosti L,M,P,R,S není možné mít prac.poměr malého rozsahu. Opravte si to!"_cp);
    return c;
}

SheetFieldCheck CheckPeriodDate(std::string_view text, std::string_view code, int year) {
    SheetFieldCheck c;
    c.text = std::string(text);
    if (CutBlanks(text).empty()) {
        c.invalid = 0;
        c.text.clear();
        return c;
    }
    // Tested before the date is read: for such a code even a correct date is cleared, and the
    // empty field is then valid.
    if (CodeTakesNoDate(code)) {
        c.messages.push_back("Pro kód s P ve druhém znaku se datum neuvádí."_cp);
        c.text.clear();
        c.invalid = 0;
        return c;
    }
    const PeriodDate d = ReadPeriodDate(text);
    if (!EldpDateUsable(d, year)) {
        c.messages.push_back("Chybné datum"_cp);
        c.text.clear();
        c.invalid = 1;
        return c;
    }
    // The kept text is brought to one form, so " 5. 3." and "0503" both become "5.3.".
    c.text = PeriodDateText(d);
    c.invalid = 0;
    return c;
}

bool SheetTypeValid(std::string_view text) {
    // Only the first two characters are looked at; text after them does not matter.
    return text.size() >= 2 && (text[0] == '0' || text[0] == '5') && (text[1] >= '1' && text[1] <= '3');
}

SicknessAfterEndTotals SicknessAfterEnd(std::span<const tSickSlip2008> slips, std::string_view personalNo,
                                        std::string_view leaveDate) {
    SicknessAfterEndTotals t;
    const std::string leave = CutBlanks(leaveDate);
    // Without a usable leave date nothing can lie after the end, so the totals stay at zero and
    // their dates blank.
    if (leave.size() != 8 || leave == "00000000" || DateInvalid(leave)) return t;
    const std::string after = DdmmyyyyToYyyymmdd(leave);
    const std::string wanted = UpperCz(CutBlanks(personalNo));
    for (const tSickSlip2008& s : slips) {
        if (UpperCz(CutBlanks(s.personalNo.view())) != wanted) continue;
        const std::string from = s.fromDate.str();
        // Year-first texts compare in calendar order. The comparison is strict: a slip that starts
        // on the leave date itself is not counted.
        if (CutBlanks(from).size() != 8 || DdmmyyyyToYyyymmdd(from) <= after) continue;
        // Compared untrimmed, which is why "OCR  " is spelled with its two closing blanks below.
        const std::string kind = s.kind.str();
        const int days = static_cast<int>(std::lround(static_cast<double>(s.calendarDays.value())));
        if (kind == "NEMOC" || kind == "OURAZ" || kind == "PURAZ" || kind == "NEMHO" || kind == "KARAN") {
            t.sickDays += days;
            // The first counted slip sets the start and each further one replaces the end, so the
            // dates follow the order in which the slips are given. Care slips leave both alone.
            if (CutBlanks(t.first).empty()) t.first = from;
            t.last = s.toDate.str();
        } else if (kind == "OCR  ") {
            t.careDays += days;
        }
    }
    return t;
}

int MaternityDaysInMonth(std::span<const tSickSlip2009> slips, std::string_view personalNo, int month, int year) {
    const std::string wanted = UpperCz(CutBlanks(personalNo));
    for (const tSickSlip2009& s : slips) {
        if (UpperCz(CutBlanks(s.personalNo.view())) != wanted || s.kind.str() != "MAT.D") continue;
        // The birth date is the first eight characters of the note, as DDMMYYYY. A note that does
        // not begin with a valid date passes the slip over.
        const std::string date = s.note1.str().substr(0, 8);
        if (date.size() < 8 || date == "00000000" || CutBlanks(date).empty() || DateInvalid(date)) continue;
        if (StrToIntLoose(date.substr(2, 2)) != month || StrToIntLoose(date.substr(4, 4)) != year) continue;
        const long n = DateToDays(s.toDate.str()) - DateToDays(date) + 1;
        // The first slip that fits decides; later ones are not added to it. From 20.3. to 31.3.
        // the result is 12.
        return n > 0 ? static_cast<int>(n) : 0;
    }
    return 0;
}

bool SheetOwesPremiums(const tEldpRecord& sheet) {
    for (const tEldpPeriod& r : sheet.rows)
        if (CodeChar(CutBlanks(r.activityCode.view()), 2) == 'S') return true;
    return false;
}

namespace {

// A period row while it is computed: its numbers, 0 for a blank field.
struct EldpRowWork {
    std::string code, smallScale, from, to;
    // Kept unrounded while months are added and taken off; Write() rounds once at the end.
    long double insured = 0, excluded = 0, base = 0, deductible = 0, unpaid = 0;
    // Twelve places for the months and a thirteenth for the whole year, the layout EldpMonthMarked
    // reads.
    std::string months = std::string(13, ' ');

    char Code(std::size_t i) const { return CodeChar(code, i); }
    bool Blank() const { return CutBlanks(code).empty(); }
    PeriodDate From() const { return ReadPeriodDate(from); }
    PeriodDate To() const { return ReadPeriodDate(to); }
    void Mark(int m) { months[static_cast<std::size_t>(m - 1)] = 'X'; }
    // Twelve single marks are replaced by the one in place 13. It has to run after the last
    // Mark(), or a later mark would stand beside the year's mark.
    void YearMarkWhenAll() {
        if (months.substr(0, 12) == std::string(12, 'X')) months = std::string(12, ' ') + "X";
    }
};

class EldpFill {
public:
    // The sheet, the law and the sources are held by reference and must outlive the object.
    EldpFill(tEldpRecord& sheet, const EldpYearLaw& law, const PeriodSources& src)
        : sheet_(sheet), law_(law), src_(src) {}

    std::vector<std::string> Run();

private:
    // Needs src_.months. Run() leaves before the first call when there is no record of the year.
    long double Amount(int m, int key) const { return src_.months->At(m, key).value(); }
    long double Income(int m) const { return Amount(m, 301) + Amount(m, 90); }
    // Differs from AbsenceSum: item 18 counts here, items 8, 10 and 15 only there. FullSum joins
    // the two, so it is the one that tells whether a month holds any of these items.
    long double ExcludedSum(int m) const {
        return Amount(m, 6) + Amount(m, 7) + Amount(m, 9) + Amount(m, 14) + Amount(m, 18);
    }
    long double AbsenceSum(int m) const {
        return Amount(m, 6) + Amount(m, 7) + Amount(m, 8) + Amount(m, 9) + Amount(m, 10) + Amount(m, 14) +
               Amount(m, 15);
    }
    long double FullSum(int m) const { return AbsenceSum(m) + Amount(m, 18); }
    int Length(int m) const { return law_.monthDays[static_cast<std::size_t>(m - 1)]; }
    int Year() const { return law_.year; }
    int Cal(const EldpRowWork& r) const { return PeriodCalendarDays(r.From(), r.To(), Year()); }
    int InPeriod(const EldpRowWork& r, int m) const { return PeriodDaysInMonth(r.From(), r.To(), m, Year()); }

    void Search(EldpRowWork& r, int& startMonth, const std::function<bool(int m)>& counts);
    // Rules 1 to 4 of the months that do not count.
    bool MarkedByRules(const EldpRowWork& r, int m) const;
    // The row of an item after the end of employment: row 2 (or also one
    // whose code has "D" second, for income), else row 3; nullptr: none.
    EldpRowWork* AfterEndRow(const std::string& code, bool takePension, bool onlyRow3);
    void AfterEnd(int m, bool onlyRow3, std::vector<std::string>& messages);
    void Write();

    tEldpRecord& sheet_;
    const EldpYearLaw& law_;
    const PeriodSources& src_;
    std::array<EldpRowWork, 3> rows_;
    // Stays at zero unless Run() asks for it; it has to be set before AfterEnd() makes a sickness
    // row.
    SicknessAfterEndTotals sick_;
};

void EldpFill::Search(EldpRowWork& r, int& startMonth, const std::function<bool(int m)>& counts) {
    // Read before the field is cleared. If no month counts, the start stays blank, the days 0 and
    // startMonth 0, the state RowReportsNoInsurance recognises.
    const PeriodDate start = r.From();
    r.from.clear();
    r.insured = 0;
    startMonth = 0;
    for (int m = 1; m <= 12; ++m) {
        if (!counts(m)) continue;
        PeriodDate d = start;
        // Only a month after the row's own start moves it to the first of the month. With a start
        // of 10.3., a first counting month of March keeps "10.3.", while May gives "1.5.".
        if (m > start.month) d = PeriodDate{1, m};
        startMonth = m;
        r.from = PeriodDateText(d);
        r.insured = Cal(r) - r.unpaid;
        return;
    }
}

// Only answers; the caller sets the mark and corrects the days. One rule is enough, and an income
// exactly at a limit is not marked.
bool EldpFill::MarkedByRules(const EldpRowWork& r, int m) const {
    const long double income = Income(m);
    if (FullSum(m) == 0 && income == 0) return true;
    if (r.Code(2) == 'S' && src_.debtMonths[static_cast<std::size_t>(m - 1)]) return true;
    if ((r.Code(0) == 'P' || r.Code(0) == 'R' || r.Code(0) == 'S') && income < law_.insuranceLimit) return true;
    if (r.smallScale == "A" && income < law_.smallScaleBase) return true;
    return false;
}

EldpRowWork* EldpFill::AfterEndRow(const std::string& code, bool takePension, bool onlyRow3) {
    EldpRowWork& r2 = rows_[1];
    EldpRowWork& r3 = rows_[2];
    // A blank row taken here gets the code, so the following months find the same row and add to
    // it. If row 2 holds "1P+", sickness goes to row 3; a further kind then finds no row.
    if (!onlyRow3 && (r2.Blank() || CutBlanks(r2.code) == code || (takePension && r2.Code(1) == 'D'))) {
        if (r2.Blank()) r2.code = code;
        return &r2;
    }
    if (r3.Blank() || CutBlanks(r3.code) == code) {
        if (r3.Blank()) r3.code = code;
        return &r3;
    }
    return nullptr;
}

// Handles one month, each kind of payment on its own, so one month can fill two rows. onlyRow3 is
// set when row 2 is a period of its own; row 2 is then not tried, and no message is made if row 3
// is taken.
void EldpFill::AfterEnd(int m, bool onlyRow3, std::vector<std::string>& messages) {
    const std::string nowhere = "Budete muset vytvořit ještě jeden ev.list pro "_cp + CutBlanksRight(sheet_.surname.view()) +
                                " , protože není kam zapsat "_cp;
    if (Income(m) > 0) {
        if (EldpRowWork* r = AfterEndRow("1P+", true, onlyRow3))
            r->base += Amount(m, 301);
        else if (!onlyRow3)
            messages.push_back(nowhere + "příjem po skončení prac.poměru."_cp);
    }
    if (Amount(m, 7) != 0 && Amount(m, 230) != 0) {
        if (EldpRowWork* r = AfterEndRow("1N+", false, onlyRow3)) {
            // Set, not added: the slip totals already cover the whole time after the end, and this
            // can run for several months. Care and maternity below add each month's own amount.
            r->excluded = sick_.sickDays;
            r->insured = sick_.sickDays;
            // Day and month with their leading zeros blanked: " 5. 3.".
            const auto shown = [](const std::string& ddmmyyyy) {
                // The totals' dates are blank until a sickness slip is counted; the row's dates
                // then stay empty.
                if (CutBlanks(ddmmyyyy).size() < 4) return std::string();
                std::string t = ddmmyyyy.substr(0, 2) + "." + ddmmyyyy.substr(2, 2) + ".";
                if (t[0] == '0') t[0] = ' ';
                if (t[3] == '0') t[3] = ' ';
                return t;
            };
            r->from = shown(sick_.first);
            r->to = shown(sick_.last);
        } else if (!onlyRow3) {
            messages.push_back(nowhere + "poskytování nemocenského po skončení prac.poměru."_cp);
        }
    }
    if (Amount(m, 14) != 0 && Amount(m, 232) != 0) {
        if (EldpRowWork* r = AfterEndRow("1R+", false, onlyRow3))
            r->excluded += Amount(m, 14);
        else if (!onlyRow3)
            messages.push_back(nowhere + "poskytování podpory při OČR po skončení prac.poměru."_cp);
    }
    if (Amount(m, 9) != 0 && Amount(m, 233) != 0) {
        if (EldpRowWork* r = AfterEndRow("1M+", false, onlyRow3))
            r->excluded += Amount(m, 9);
        else if (!onlyRow3)
            messages.push_back(nowhere + "poskytování peněž.podpory v mateřství po skončení prac.poměru."_cp);
    }
}

std::vector<std::string> EldpFill::Run() {
    std::vector<std::string> messages;
    // Step 0: the derived fields start blank; days of insurance and of
    // unpaid leave stay.
    int coded = 0;
    // Only these fields are taken over. Excluded days, base, deductible days and month marks start
    // empty, so a repeated fill does not add to its own earlier result.
    for (std::size_t k = 0; k < 3; ++k) {
        const tEldpPeriod& p = sheet_.rows[k];
        EldpRowWork& r = rows_[k];
        r.code = p.activityCode.str();
        r.smallScale = CutBlanks(p.smallScale.view());
        r.from = p.periodFrom.str();
        r.to = p.periodTo.str();
        r.insured = EldpNumber(p.insuredDays.view());
        r.unpaid = EldpNumber(p.unpaidLeaveDays.view());
        // A row that an earlier fill made for the months after the end is
        // made anew from the record, not taken for a period of its own.
        if (k > 0 && IsAfterEndCode(r.code)) r = EldpRowWork{};
        // Counted after the rows made by an earlier fill are dropped: a sheet with one period and
        // a made "1P+" row counts as one coded row.
        if (!r.Blank()) ++coded;
    }
    EldpRowWork& r1 = rows_[0];
    EldpRowWork& r2 = rows_[1];
    EldpRowWork& r3 = rows_[2];
    // Step 1.
    r1.insured = Cal(r1) - r1.unpaid;
    // Without a record only row 1's days can be told; the fields that come from the amounts are
    // written blank.
    if (!src_.months) {
        Write();
        return messages;
    }
    // Step 2.
    const std::string leave = CutBlanks(sheet_.leaveDate.view());
    if (!leave.empty() && leave != "00000000" && src_.sicknessAfterEnd) sick_ = src_.sicknessAfterEnd();
    // Step 4: the first month that counts.
    int startMonth = r1.From().month;
    const RowStartLimits limits = RowStartLimitsOf(r1.code, r1.smallScale);
    // A row that starts on 1.1. keeps its start when some month of the year before reached that
    // year's base. Otherwise, or when no earlier year can be asked, the first counting month of
    // this year is sought.
    if (limits.smallScale && CutBlanks(r1.from) == "1.1.") {
        bool before = false;
        if (src_.previousYear) {
            const tYearTable& prev = src_.previousYear();
            for (int m = 1; m <= 12 && !before; ++m)
                before = prev.At(m, 301).value() + prev.At(m, 90).value() >= law_.previousSmallScaleBase;
        }
        if (!before) Search(r1, startMonth, [this](int m) { return Income(m) >= law_.smallScaleBase; });
    }
    if (limits.agreement)
        Search(r1, startMonth, [this](int m) {
            return AgreementMonthInsured(Income(m), law_.agreementLimit[static_cast<std::size_t>(m - 1)]);
        });
    if (limits.insurance)
        Search(r1, startMonth, [this](int m) { return Income(m) >= law_.insuranceLimit; });
    // Row 1 needs a readable end date: an unknown one gives month 0, and step 6 would take all
    // twelve months as lying after the end.
    const int endMonth1 = r1.To().month;
    // A search without a result leaves 0, which is no month; the loops then begin in January.
    const int first1 = std::max(startMonth, 1);
    // Step 5.
    for (int m = first1; m <= endMonth1; ++m) {
        // A month with income whose excluded days fill it adds none of them: in May with income 30
        // days are added, 31 are not.
        if (!(Income(m) > 0 && ExcludedSum(m) == Length(m))) r1.excluded += ExcludedSum(m);
        r1.base += Income(m);
        if (Amount(m, 9) != 0 && src_.maternityDays) r1.excluded -= src_.maternityDays(m);
    }
    // Step 6: the months after row 1's end go into the rows of after the
    // end -- unless a period row of its own follows, which takes them.
    const bool ownRow2 = coded > 1 && r2.Code(1) != 'D';
    if (!ownRow2)
        for (int m = endMonth1 + 1; m <= 12; ++m) AfterEnd(m, false, messages);
    // Step 7.
    for (int m = first1; m <= endMonth1; ++m) {
        // A month with income is looked at only when the row has "S" third, a limit on income or
        // small scale; in other rows income alone makes it count.
        const bool examined = Income(m) == 0 || r1.Code(2) == 'S' || r1.Code(0) == 'P' || r1.Code(0) == 'R' ||
                              r1.Code(0) == 'S' || r1.smallScale == "A";
        if (!examined) continue;
        bool marked = MarkedByRules(r1, m);
        if (!marked && Amount(m, 18) > 0 && Amount(m, 18) < Length(m) && AbsenceSum(m) == 0) marked = true;
        if (!marked) continue;
        r1.Mark(m);
        // Step 5 added this month's income, so it is taken out again here; step 5 has to come
        // first.
        r1.base -= Income(m);
        r1.excluded -= ExcludedSum(m);
        // Only the days within the row's period are taken off: with an end of 15.3., a marked
        // March costs 15 days, not 31. For a "D" code they move to the deductible days.
        const int days = InPeriod(r1, m);
        r1.insured -= days;
        if (r1.Code(1) == 'D') r1.deductible += days;
    }
    // Step 8.
    r1.YearMarkWhenAll();
    if (r1.Code(1) == 'D') {
        r1.deductible += r1.excluded;
        r1.insured -= r1.excluded;
    }
    // A pension continuation carries the base of both rows. Row 1's base becomes zero, which is
    // written as blanks.
    if (r2.Code(1) == 'D') {
        r2.base += r1.base;
        r1.base = 0;
    }
    // With one period the rows that step 6 made are complete, and the steps for rows 2 and 3 must
    // not recompute their days.
    if (coded <= 1) {
        Write();
        return messages;
    }
    const int start2 = std::max(r2.From().month, 1), end2 = r2.To().month;
    if (r2.Code(1) == 'D') {
        // Step 9: a pension continuation. Its days start from the calendar
        // days of its period, as row 1's do, so that a repeated fill does
        // not take the marked days off twice; a row without dates keeps
        // the days it has.
        if (Cal(r2) > 0) r2.insured = Cal(r2) - r2.unpaid;
        for (int m = start2; m <= end2; ++m) {
            if (!(r2.smallScale == "A" && Income(m) < law_.smallScaleBase)) r2.excluded += ExcludedSum(m);
            if (MarkedByRules(r2, m)) {
                r2.Mark(m);
                const int days = InPeriod(r2, m);
                r2.insured -= days;
                r2.deductible += days;
            }
        }
        // Marked and excluded days both move from insured to deductible. For 1.7. to 31.12., 184
        // days, with a marked July of 31 days and 10 excluded days: deductible 41, insured 143.
        r2.insured -= r2.excluded;
        r2.deductible += r2.excluded;
        r2.YearMarkWhenAll();
        Write();
        return messages;
    }
    // Step 10.
    r2.deductible = r2.excluded;
    r2.insured = Cal(r2) - r2.deductible - r2.unpaid;
    // Narrower than MarkedByRules: only months without income are looked at, so no base has to be
    // taken back. It lowers the insured days, which must therefore be set before the call.
    const auto markIdle = [this](EldpRowWork& r, int from, int to) {
        for (int m = std::max(from, 1); m <= to; ++m) {
            if (Income(m) != 0) continue;
            if (FullSum(m) == 0 || (Amount(m, 18) > 0 && Amount(m, 18) < Length(m) && AbsenceSum(m) == 0)) {
                r.Mark(m);
                r.insured -= InPeriod(r, m);
            }
        }
    };
    const auto sums = [this](EldpRowWork& r, int from, int to) {
        for (int m = std::max(from, 1); m <= to; ++m) {
            if (!(Income(m) > 0 && ExcludedSum(m) == Length(m))) r.excluded += ExcludedSum(m);
            r.base += Income(m);
        }
    };
    if (coded == 2) {
        markIdle(r2, start2, end2);
        // If row 2 begins in the month in which row 1 ends, step 5 has already given that month's
        // amounts to row 1. With 15.3. and 16.3. row 2 adds from April on. Marking still begins in
        // March, as it takes off only days of row 2's own period.
        sums(r2, r2.From().month == endMonth1 ? start2 + 1 : start2, end2);
        // Row 2 is a period of its own here, so payments after its end can go only into row 3.
        for (int m = end2 + 1; m <= 12; ++m) AfterEnd(m, true, messages);
        r2.YearMarkWhenAll();
    } else {
        // Row 2's months count as with two rows: its base is the person's
        // pension record as much as the other rows'.
        markIdle(r2, start2, end2);
        sums(r2, r2.From().month == endMonth1 ? start2 + 1 : start2, end2);
        r2.YearMarkWhenAll();
        const int start3 = r3.From().month, end3 = r3.To().month;
        r3.insured = Cal(r3) - r3.unpaid;
        markIdle(r3, start3, end3);
        sums(r3, start3 == end2 ? start3 + 1 : start3, end3);
        // All three rows are in use, so payments after the end have no place. Each kind found in a
        // month adds its own message, and the same text can come several times.
        for (int m = end3 + 1; m <= 12; ++m) {
            const std::string missing = "Pro osč:"_cp + sheet_.personalNo.str() + " " +
                                        CutBlanksRight(sheet_.surname.view()) +
                                        " chybí řádek. Musíte vyplnit ještě jeden ELDP."_cp;
            if (Income(m) > 0) messages.push_back(missing);
            if (Amount(m, 7) != 0 && Amount(m, 230) != 0) messages.push_back(missing);
            if (Amount(m, 14) != 0 && Amount(m, 232) != 0) messages.push_back(missing);
            if (Amount(m, 9) != 0 && Amount(m, 233) != 0) messages.push_back(missing);
        }
    }
    r3.YearMarkWhenAll();
    Write();
    return messages;
}

// Each way out of Run() passes through here, so the sheet changes only once the rows are computed.
// Codes and dates are written too, since the fill may have made a row or moved a start; the
// small-scale field is left as it was.
void EldpFill::Write() {
    for (std::size_t k = 0; k < 3; ++k) {
        tEldpPeriod& p = sheet_.rows[k];
        const EldpRowWork& r = rows_[k];
        p.activityCode = r.code;
        p.periodFrom = r.from;
        p.periodTo = r.to;
        p.insuredDays = EldpFieldNumber(r.insured, 3);
        p.excludedMonths = r.months;
        p.excludedDays = EldpFieldNumber(r.excluded, 3);
        p.assessmentBase = EldpFieldNumber(r.base, 10);
        p.deductibleDays = EldpFieldNumber(r.deductible, 3);
        p.unpaidLeaveDays = EldpFieldNumber(r.unpaid, 3);
    }
}

}  // namespace

std::vector<std::string> FillPeriodsFromCumulative(tEldpRecord& sheet, const EldpYearLaw& law,
                                                   const PeriodSources& sources) {
    // One object for each fill: its rows gather sums as Run() goes on, so a second Run() on it
    // would add to the first.
    EldpFill fill(sheet, law, sources);
    return fill.Run();
}

}  // namespace zido
