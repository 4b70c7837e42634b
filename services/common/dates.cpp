#include "services/common/dates.h"

#include <algorithm>
#include <string>

#include "platform/os/clock.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// The last valid day number: 31 December 2099.
constexpr long kLastDay = 73050;
// The first day number of 1901, where the day-number formula starts to hold.
constexpr long kFirstDay1901 = 367;

bool g_dateError = false;

// Up to n characters of s from the 0-based position pos; never reads past
// the end, so every routine below is safe on short or damaged input.
std::string Sub(std::string_view s, std::size_t pos, std::size_t n = std::string_view::npos) {
    if (pos >= s.size()) return {};
    return std::string(s.substr(pos, n));
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

// The value of a text of digits; -1 when it is empty or holds anything else.
long DigitsValue(std::string_view s) {
    if (!AllDigits(s) || s.size() > 9) return -1;
    long v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

bool IsBlank(std::string_view s) { return CutBlanks(s).empty(); }

std::string Mask(std::string_view mask, long v) { return FormatMask(mask, static_cast<long double>(v)); }

// The century of a two-digit year by the window: below 40 is 20YY.
std::string Century(std::string_view yy) {
    long y = DigitsValue(yy);
    return (y >= 40) ? "19" : "20";
}

// February has 29 days when the year's last two digits are divisible by 4,
// so the rule holds for a two-digit and a four-digit year alike.
bool IsLeap(long year) { return year % 4 == 0; }

int MonthLength(long month, bool leap) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && leap) return 29;
    return kMonthLengths[static_cast<std::size_t>(month - 1)];
}

long DaysOf(long day, long month, long year) {
    long before = 0;
    for (long m = 1; m < month && m <= 12; ++m) before += MonthLength(m, IsLeap(year));
    if (year < 1901) return day + before;
    return day + before + year * 365 + (year - 1901) / 4 - 693499;
}

struct Ymd {
    long year, month, day;
};

// The date of a day number from 1 to kLastDay. The year 1900 counts 366
// days, which keeps it the inverse of DaysOf from 1901 on.
Ymd YmdOf(long n) {
    long year = 1900;
    auto yearLength = [](long y) { return (y - 1900) % 4 == 0 ? 366 : 365; };
    while (n > yearLength(year)) {
        n -= yearLength(year);
        ++year;
    }
    long month = 1;
    while (month < 12 && n > MonthLength(month, IsLeap(year))) {
        n -= MonthLength(month, IsLeap(year));
        ++month;
    }
    return {year, month, n};
}

std::string Ddmmyyyy(const Ymd& d) { return Mask("@@", d.day) + Mask("@@", d.month) + Mask("@@@@", d.year); }

// A typed date after its separators became '.': the day and the month each
// take two characters (after a leading '.'), a one-digit part ending in '.'
// gets a '0' in front; what follows the month is left in rest.
struct DayMonth {
    std::string day, month, rest;
};

std::string TakePart(std::string& s) {
    if (!s.empty() && s[0] == '.') s.erase(0, 1);
    std::string part = Sub(s, 0, 2);
    if (part.size() == 2 && part[1] == '.') part = "0" + part.substr(0, 1);
    s = Sub(s, 2);
    return part;
}

DayMonth SplitDayMonth(std::string s) {
    DayMonth r;
    r.day = TakePart(s);
    r.month = TakePart(s);
    if (!s.empty() && s[0] == '.') s.erase(0, 1);
    r.rest = s;
    return r;
}

bool IsDateSeparator(char c) { return c == ',' || c == '-' || c == '.' || c == '/'; }

// The first steps of reading a typed date: blanks out, every separator a
// '.', and the letters typed for digits ('l', 'O') made digits.
DayMonth SplitTypedDate(std::string_view typed) {
    std::string s = RemoveBlanks(typed);
    for (char& c : s) {
        if (IsDateSeparator(c)) c = '.';
        else if (c == 'L' || c == 'l') c = '1';
        else if (c == 'O' || c == 'o') c = '0';
    }
    return SplitDayMonth(s);
}

// The joined parts as one number printed with the mask; a stray character
// makes the whole date zeros.
std::string Normalise(const std::string& digits, std::string_view mask) {
    long v = DigitsValue(digits);
    return Mask(mask, v < 0 ? 0 : v);
}

// A two-character part of a typed time: one character gets a '0' in front,
// none gives "00"; longer parts cannot be a time.
bool TimePart(std::string_view part, std::string& out) {
    if (part.size() > 2) return false;
    out = std::string(2 - part.size(), '0') + std::string(part);
    return true;
}

}  // namespace

int tMonthDays::operator[](int month) const {
    if (month < 1 || month > 12) return 0;
    return days_[static_cast<std::size_t>(month - 1)];
}

void tMonthDays::SetFebruary(int days) { days_[1] = static_cast<std::uint8_t>(std::clamp(days, 28, 29)); }

void tMonthDays::SetFebruaryFor(long year) { SetFebruary(IsLeap(year) ? 29 : 28); }

tMonthDays& MonthDays() {
    static tMonthDays table;
    return table;
}

std::string TimeText24(std::string_view systemTime) {
    std::string s(systemTime);
    bool am = false, pm = false;
    std::size_t pos = s.find("AM");
    if (pos != std::string::npos) am = true;
    else if ((pos = s.find("PM")) != std::string::npos) pm = true;
    if (am || pm) {
        std::size_t from = pos > 0 ? pos - 1 : 0;
        s.erase(from, pos + 2 - from);
    }
    long part[3] = {0, 0, 0};
    std::size_t start = 0;
    for (int i = 0; i < 3 && start <= s.size(); ++i) {
        std::size_t end = s.find(':', start);
        if (end == std::string::npos) end = s.size();
        part[i] = StrToIntLoose(std::string_view(s).substr(start, end - start));
        start = end + 1;
    }
    long& hour = part[0];
    if (am && hour == 12) hour = 0;
    if (pm && hour < 12) hour += 12;
    std::string r = Mask("@@", hour) + ":" + Mask("@@", part[1]) + ":" + Mask("@@", part[2]);
    return r.substr(0, 8);
}

std::string TodayText() { return TodayText(os::CurrentClock().Now()); }

std::string TodayText(const os::DateTime& now) {
    // The system's short date form, day and month without leading zeros.
    std::string shortDate =
        std::to_string(now.day) + "." + std::to_string(now.month) + "." + std::to_string(now.year);
    return DateWithDots(ParseDate6(shortDate));
}

std::string TimeNowText() { return TimeNowText(os::CurrentClock().Now()); }

std::string TimeNowText(const os::DateTime& now) {
    // The system's long time form: the hour without a leading zero.
    return TimeText24(std::to_string(now.hour) + ":" + Mask("@@", now.minute) + ":" + Mask("@@", now.second));
}

std::string SwapDate6(std::string_view date) { return Sub(date, 4, 2) + Sub(date, 2, 2) + Sub(date, 0, 2); }

std::string RepairDate6(std::string_view date) {
    if (date == "000000") return std::string(6, ' ');
    std::string r(date);
    for (std::size_t i : {std::size_t{0}, std::size_t{4}}) {
        if (i >= r.size()) continue;
        if (r[i] == 'l') r[i] = '1';
        else if (r[i] == 'O') r[i] = '0';
    }
    return r;
}

std::string DateWithDots(std::string_view date) {
    std::string r = RepairDate6(date);
    if (IsBlank(r)) return std::string(8, ' ');
    return Sub(r, 0, 2) + "." + Sub(r, 2, 2) + "." + Sub(r, 4, 2);
}

std::string DateWithoutDots(std::string_view date) {
    std::string r = Sub(date, 0, 8);
    std::erase(r, '.');
    return r.substr(0, 6);
}

std::string Compact8To6(std::string_view text) { return Sub(text, 0, 2) + Sub(text, 3, 2) + Sub(text, 6, 2); }

std::string TimeWithColons(std::string_view time) {
    return Sub(time, 0, 2) + ":" + Sub(time, 2, 2) + ":" + Sub(time, 4, 2);
}

std::string YyyymmddToDotted(std::string_view date) {
    return Sub(date, 6, 2) + "." + Sub(date, 4, 2) + "." + Sub(date, 0, 4);
}

std::string DdmmyyToDotted(std::string_view date) {
    if (IsBlank(date) || date == "000000") return std::string(10, ' ');
    std::string yy = Sub(date, 4, 2);
    return Sub(date, 0, 2) + "." + Sub(date, 2, 2) + "." + Century(yy) + yy;
}

std::string DdmmyyyyToDotted(std::string_view date) {
    if (IsBlank(date) || date == "00000000") return std::string(10, ' ');
    return Sub(date, 0, 2) + "." + Sub(date, 2, 2) + "." + Sub(date, 4, 4);
}

std::string YymmddToYyyymmdd(std::string_view date) {
    if (date.size() != 6) return std::string(date);
    if (IsBlank(date)) return std::string(8, ' ');
    if (date == "000000") return "00000000";
    return Century(Sub(date, 0, 2)) + std::string(date);
}

std::string DdmmyyToDdmmyyyy(std::string_view date) {
    if (IsBlank(date)) return std::string(8, ' ');
    if (date.size() != 6) return std::string(date);
    if (date == "000000") return "00000000";
    std::string yy = Sub(date, 4, 2);
    return Sub(date, 0, 4) + Century(yy) + yy;
}

std::string DdmmyyyyToDdmmyy(std::string_view date) {
    if (date.size() != 8) return std::string(date);
    return Sub(date, 0, 4) + Sub(date, 6, 2);
}

std::string YymmddToIso(std::string_view date, std::string_view sep) {
    if (IsBlank(date) || date == "000000") return {};
    std::string yy = Sub(date, 0, 2);
    return Century(yy) + yy + std::string(sep) + Sub(date, 2, 2) + std::string(sep) + Sub(date, 4, 2);
}

std::string DdmmyyyyToYyyymmdd(std::string_view date) { return Sub(date, 4, 4) + Sub(date, 2, 2) + Sub(date, 0, 2); }

std::string YyyymmddToDdmmyyyy(std::string_view date) { return Sub(date, 6, 2) + Sub(date, 4, 2) + Sub(date, 0, 4); }

std::string DateToIso(std::string_view typed) {
    // The usual date of a record, "DDMMYYYY" in digits, read as the general
    // path reads it (the day, the month and the year's last two digits), the
    // date's error flag set the same, without texts made of its parts.
    if (typed.size() == 8 && AllDigits(typed)) {
        const auto two = [&](std::size_t at) { return (typed[at] - '0') * 10 + (typed[at + 1] - '0'); };
        const int day = two(0), month = two(2), yy = two(6);
        if (day == 0 && month == 0 && yy == 0) return {};
        g_dateError = month < 1 || month > 12 || day < 1 || day > MonthLength(month, IsLeap(yy));
        if (g_dateError) return {};
        std::string iso = yy >= 40 ? "19" : "20";
        iso.append(typed.substr(6, 2)).append(1, '-').append(typed.substr(2, 2)).append(1, '-').append(typed.substr(0, 2));
        return iso;
    }
    std::string t = CutBlanks(typed);
    if (t.empty()) return {};
    // A typed date is digits and the signs between them: a letter makes
    // it no date, whatever digits it holds besides.
    for (char c : t)
        if (!IsDigit(c) && !IsDateSeparator(c) && c != ' ') {
            g_dateError = true;
            return {};
        }
    return YymmddToIso(SwapDate6(ParseDate6(t)), "-");
}

int DaysOfMonth(int month, int year) {
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kMonthLengths[static_cast<std::size_t>(month - 1)];
}

std::string StoredDateToIso(std::string_view date) {
    std::string digits;
    for (char c : date)
        if (IsDigit(c)) digits += c;
    if (digits.size() != 8) return {};
    const long day = DigitsValue(Sub(digits, 0, 2)), month = DigitsValue(Sub(digits, 2, 2)),
               year = DigitsValue(Sub(digits, 4, 4));
    if (year == 0 || day < 1 || day > DaysOfMonth(static_cast<int>(month), static_cast<int>(year))) return {};
    return Sub(digits, 4, 4) + "-" + Sub(digits, 2, 2) + "-" + Sub(digits, 0, 2);
}

std::string MissingDateText(std::string_view what,
                            std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    std::string text = "chybí platné "_cp + std::string(what) + " (";
    bool first = true;
    for (const auto& [field, stored] : fields) {
        const std::string value = CutBlanks(stored);
        text += (first ? "" : ", ") + std::string(field) + " " + (value.empty() ? "prázdné"_cp : value);
        first = false;
    }
    return text + ")";
}

long DateToDays(std::string_view date) {
    std::string d = date.size() == 6 ? DdmmyyToDdmmyyyy(date) : std::string(date);
    if (d.size() != 8) return 0;
    long day = std::max(0L, DigitsValue(Sub(d, 0, 2)));
    long month = std::max(0L, DigitsValue(Sub(d, 2, 2)));
    long year = std::max(0L, DigitsValue(Sub(d, 4, 4)));
    return DaysOf(day, month, year);
}

std::string DaysToDate(long days) {
    if (days < 1 || days > kLastDay) return std::string(8, ' ');
    Ymd d = YmdOf(days);
    // Six characters only where the century window reads the year back the
    // same; every other year keeps all four digits.
    if (d.year >= 2000 && d.year < 2040) return Mask("@@", d.day) + Mask("@@", d.month) + Mask("@@", d.year % 100);
    return Ddmmyyyy(d);
}

std::string AddDays(std::string_view date, long n) {
    const std::string blank(8, ' ');
    std::string d = date.size() == 6 ? DdmmyyToDdmmyyyy(date) : std::string(date);
    if (d.size() != 8 || !AllDigits(d)) return blank;
    long day = DigitsValue(Sub(d, 0, 2)), month = DigitsValue(Sub(d, 2, 2)), year = DigitsValue(Sub(d, 4, 4));
    if (year < 1901 || year > 2099 || month < 1 || month > 12 || day < 1 || day > MonthLength(month, IsLeap(year)))
        return blank;
    // The result keeps its four-digit year: going through the six-character
    // form would lose the century.
    long start = DaysOf(day, month, year);
    if (n > kLastDay || n < -kLastDay) return blank;
    long result = start + n;
    if (result < kFirstDay1901 || result > kLastDay) return blank;
    return Ddmmyyyy(YmdOf(result));
}

bool DateInvalid(std::string_view date) {
    g_dateError = false;
    std::string d = RemoveBlanks(date);
    if (d.empty() || d == "000000" || d == "00000000") return false;
    auto fail = [] {
        g_dateError = true;
        return true;
    };
    if (d.size() != 6 && d.size() != 8) return fail();
    long yy = DigitsValue(Sub(d, d.size() - 2, 2));
    // A four-digit year is a year of its own: the day must exist in that
    // month of that year (no 29 February 2100), and there is no year 0000.
    const long year = d.size() == 8 ? DigitsValue(Sub(d, 4, 4)) : -1;
    if (year == 0) return fail();
    // A year that is not two digits is taken as no leap year.
    bool leap = yy >= 0 && IsLeap(yy);
    long month = DigitsValue(Sub(d, 2, 2));
    if (month < 1 || month > 12) return fail();
    long day = DigitsValue(Sub(d, 0, 2));
    const long length = year > 0 ? DaysOfMonth(static_cast<int>(month), static_cast<int>(year)) : MonthLength(month, leap);
    if (day < 1 || day > length) return fail();
    if (d.size() == 6) return yy < 0 ? fail() : false;
    std::string century = Sub(d, 4, 2);
    if (yy >= 0 || century == "19" || century == "20") return false;
    return fail();
}

namespace {

// The one check of a typed date, for a box of `width` characters.
bool TypedDateInvalid(std::string_view text, std::size_t width) {
    g_dateError = false;
    const std::string d = RemoveBlanks(text);
    if (d.empty() || d == std::string(width, '0')) return false;
    if (d.size() != width || !AllDigits(d)) {
        g_dateError = true;
        return true;
    }
    return DateInvalid(d);
}

}  // namespace

bool TypedDate8Invalid(std::string_view text) { return TypedDateInvalid(text, 8); }
bool TypedDate6Invalid(std::string_view text) { return TypedDateInvalid(text, 6); }

std::string TypedDay8(std::string_view text) {
    const std::string d = RemoveBlanks(text);
    if (TypedDate8Invalid(d) || d.empty() || d == "00000000") return {};
    return d;
}

bool DateErrorFlag() { return g_dateError; }

bool TimeInvalid(std::string_view time) {
    std::string t = time.size() == 8 ? Compact8To6(time) : std::string(time);
    if (IsBlank(t) || t == "000000") return false;
    if (t.size() != 6) return true;
    long hh = DigitsValue(Sub(t, 0, 2)), mm = DigitsValue(Sub(t, 2, 2)), ss = DigitsValue(Sub(t, 4, 2));
    return mm < 0 || mm > 60 || hh < 0 || hh > 24 || ss < 0 || ss > 60;
}

std::string ParseDate6(std::string_view typed) {
    DayMonth p = SplitTypedDate(typed);
    std::string year = Sub(p.rest, 0, 4);
    if (year.size() < 2) year.insert(0, 2 - year.size(), '0');
    else if (year.size() > 2) year = Sub(year, 2, 2);
    std::string r = Normalise(p.day + p.month + year, "@@@@@@");
    if (r == "000000" || DateInvalid(r)) return std::string(6, ' ');
    return r;
}

std::string TypedDateDigits(std::string_view typed, int digits) {
    DayMonth p = SplitTypedDate(typed);
    std::string year = p.rest;
    if (digits == 6 && year.size() == 1) year.insert(0, 1, '0');
    // A four-digit year in a box of two digits only where the century
    // window reads it back the same: 2100 is no 00.
    else if (digits == 6 && year.size() == 4 && AllDigits(year) && Century(Sub(year, 2, 2)) == Sub(year, 0, 2))
        year = Sub(year, 2, 2);
    return p.day + p.month + year;
}

std::string TypedDateOfParts(std::string_view day, std::string_view month, std::string_view year) {
    const std::string d = RemoveBlanks(day), m = RemoveBlanks(month), y = RemoveBlanks(year);
    if (d.empty() && m.empty() && y.empty()) return {};
    const auto dayOrMonth = [](const std::string& part) { return part.size() <= 2 && AllDigits(part); };
    if (!dayOrMonth(d) || !dayOrMonth(m) || y.size() != 4 || !AllDigits(y)) return d + "." + m + "." + y;
    const auto two = [](const std::string& part) { return part.size() == 1 ? "0" + part : part; };
    return two(d) + two(m) + y;
}

std::string ParseDate8(std::string_view typed) {
    DayMonth p = SplitTypedDate(typed);
    std::string year = Sub(p.rest, 0, 4);
    year.insert(0, 4 - year.size(), '0');
    std::string r = Normalise(p.day + p.month + year, "@@@@@@@@");
    if (r == "00000000") return std::string(8, ' ');
    return r;
}

std::string ParseDate8Raw(std::string_view typed) {
    std::string s(typed);
    for (char& c : s) {
        if (c == ' ') c = '0';
        else if (IsDateSeparator(c)) c = '.';
    }
    DayMonth p = SplitDayMonth(s);
    std::string year = Sub(p.rest, 0, 4);
    if (year.size() == 1) year += '0';
    return p.day + p.month + year;
}

std::string ParseTime6(std::string_view typed) {
    const std::string blank(6, ' ');
    std::string s(typed);
    int colons = 0;
    for (char& c : s) {
        if (c == ' ') c = '0';
        else if (IsDateSeparator(c)) c = ':';
        if (c == ':' && ++colons > 2) c = '0';
    }
    std::string r = "000000";
    std::size_t first = s.find(':');
    if (first == std::string::npos) {
        std::string head = Sub(s, 0, 6);
        r = head + std::string(6 - head.size(), '0');
    } else {
        std::string hh, mm, ss;
        if (!TimePart(Sub(s, 0, first), hh)) return blank;
        std::size_t second = s.find(':', first + 1);
        if (second == std::string::npos) {
            std::string minSec = Sub(s, first + 1, 4);
            r = hh + minSec + std::string(4 - minSec.size(), '0');
        } else {
            if (!TimePart(Sub(s, first + 1, second - first - 1), mm)) return blank;
            TimePart(Sub(s, second + 1, 2), ss);
            r = hh + mm + ss;
        }
    }
    return TimeInvalid(r) ? blank : r;
}

std::string RangeDateShown(std::string_view stored) {
    std::string padded(stored);
    if (padded.size() < 6) padded.append(6 - padded.size(), ' ');
    return RepairDate6(SwapDate6(padded));
}

std::string RangeDateStored(std::string_view typed) { return SwapDate6(ParseDate6(typed)); }

}  // namespace zido
