// The holiday calendar: the bitmap, its seeding and saving, the working-day
// arithmetic and the calendar window.
#include "registers/Kalendar.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/forms/form_layout.h"
#include "platform/forms/keys.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"

namespace zido {

using namespace forms;

namespace {

// The order matters: DejDen and the headings of the grid take 0 as Monday.
constexpr std::string_view kWeekdays[7] = {"pondělí"_cpv, "úterý"_cpv, "středa"_cpv, "čtvrtek"_cpv,
                                           "pátek"_cpv,   "sobota",     "neděle"_cpv};
constexpr std::string_view kMonths[12] = {"leden",   "únor"_cpv,  "březen"_cpv, "duben",  "květen"_cpv, "červen"_cpv,
                                          "červenec"_cpv, "srpen", "září"_cpv,   "říjen"_cpv, "listopad", "prosinec"};

// The fixed public holidays (day, month).
constexpr int kFixedHolidays[][2] = {{1, 1},   {1, 5},   {8, 5},   {5, 7},   {6, 7},   {28, 9},
                                     {28, 10}, {17, 11}, {24, 12}, {25, 12}, {26, 12}};

// Whether a fixed holiday is one in the year by the law then in force:
// 28 September and 17 November only from law 245/2000 Sb.
bool FixedHolidayInYear(int day, int month, int year) {
    const bool since2000 = (day == 28 && month == 9) || (day == 17 && month == 11);
    return !since2000 || year >= kHolidayLaw2000Year;
}

constexpr Colour kDayOffColour = MakeColour(0xFF, 0xB0, 0xC0);
constexpr Colour kCurrentColour = MakeColour(0x80, 0xFF, 0x80);

constexpr int kFirstYear = 1900;  // moving back stops at December 1899
constexpr int kLastYear = 2038;   // moving forward stops at January 2038

std::string Two(int n) { return FormatMask("@@", n); }

// The day number of a date, through the text DDMMYYYY; the month and day must each fill two
// places. Day numbers and bitmap indexes differ by Base().
long DaysOf(int day, int month, int year) { return DateToDays(Two(day) + Two(month) + FormatMask("@@@@", year)); }

// The days of a month in the program's month table, its February set for
// the year shown.
int DaysIn(int month, int year) {
    // The month table is shared by the program, so February is set anew before each reading;
    // otherwise the length could belong to the year asked for last.
    MonthDays().SetFebruaryFor(year);
    return MonthDays()[month];
}

// The weekday of an index (0 Monday .. 6 Sunday), also before the base.
int WeekdayOfIndex(long i) { return static_cast<int>(((i % 7) + 7) % 7); }

// Bit j set where index i + j (j below 64) falls on a weekday.
std::uint64_t WeekdayBitsFrom(long i) {
    // One 64-bit pattern for each weekday the first day can fall on, built at compile time. For a
    // Saturday (w = 5) bits 0 and 1 are clear, bits 2 to 6 set, and so on by sevens.
    static constexpr std::array<std::uint64_t, 7> kBits = [] {
        std::array<std::uint64_t, 7> bits{};
        for (int w = 0; w < 7; ++w)
            for (int j = 0; j < 64; ++j)
                if ((w + j) % 7 < 5) bits[static_cast<std::size_t>(w)] |= std::uint64_t{1} << j;
        return bits;
    }();
    return kBits[static_cast<std::size_t>(WeekdayOfIndex(i))];
}

// The year the bitmap's last day falls in.
int LastCalendarYear() {
    // The last date may come back with a two-digit year; it is widened first so that the text from
    // the fifth place on is the full year.
    std::string last = DaysToDate(tHolidayCalendar::Base() + kCalendarDays - 1);
    if (last.size() == 6) last = DdmmyyToDdmmyyyy(last);
    return StrToIntLoose(last.substr(4));
}

}  // namespace

// Returns a day number, so callers reach the Monday with + 1. For 2026: a = 12, b = 2, c = 3, m =
// 24, n = 5, then d = 12 and e = 2; 22 + 14 = 36 is past March, so the day is 12 + 2 - 9 = 5
// April.
long EasterSundayDays(int year) {
    // Gauss's Easter rule for the Gregorian calendar.
    const int a = year % 19, b = year % 4, c = year % 7;
    const int k = year / 100, p = (13 + 8 * k) / 25, q = k / 4;
    const int m = (15 - p + k - q) % 30, n = (4 + k - q) % 7;
    const int d = (19 * a + m) % 30, e = (2 * b + 4 * c + 6 * d + n) % 7;
    int day = 22 + d + e, month = 3;
    if (day > 31) day = d + e - 9, month = 4;
    // The two exceptions of the rule, each moving Easter a week earlier: 1981 computes as 26 April
    // and becomes the 19th, 1954 computes as 25 April and becomes the 18th.
    if (month == 4 && day == 26) day = 19;
    if (month == 4 && day == 25 && d == 28 && e == 6 && (11 * m + 11) % 30 < 19) day = 18;
    return DaysOf(day, month, year);
}

// The result is DDMMYYYY also where the conversion gives a two-digit year.
std::string EasterMonday(int year) {
    const std::string date = DaysToDate(EasterSundayDays(year) + 1);
    return date.size() == 6 ? DdmmyyToDdmmyyyy(date) : date;
}

// ---------------------------------------------------------------------------
// The bitmap.

long tHolidayCalendar::Base() {
    // 2 January 1995 was a Monday, which is why an index modulo 7 is the weekday with no further
    // shift. Moving the base would shift the meaning of every stored bit and of the weekday
    // patterns.
    static const long base = DateToDays("02011995");
    return base;
}

// Each byte holds eight days, the earliest in its lowest bit: index 10 is bit 2 of byte 1. An
// index outside the range reads as a working day, which lets callers step past either end.
bool tHolidayCalendar::IndexBit(long i) const {
    if (i < 0 || i > kCalendarDays) return false;
    return (bits_[static_cast<std::size_t>(i / 8)] >> (i % 8)) & 1;
}

void tHolidayCalendar::SetIndex(long i, bool on) {
    if (i < 0 || i > kCalendarDays) return;
    std::uint8_t& byte = bits_[static_cast<std::size_t>(i / 8)];
    const auto bit = static_cast<std::uint8_t>(1u << (i % 8));
    byte = on ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

// Only sets bits and clears none, so running it over days already marked does no harm to them.
void tHolidayCalendar::SeedWeekends(long from) {
    for (long i = from; i <= kLastSeededWeekend; ++i)
        if (WeekdayOfIndex(i) >= 5) SetIndex(i, true);
}

// The length alone decides the format. With any other length the bitmap is left untouched and
// false is returned, which Save relies on to keep its own bitmap as the fallback.
bool tHolidayCalendar::TakeFileBytes(std::string_view bytes) {
    if (bytes.size() == kCalendarFileBytes) {
        std::copy(bytes.begin(), bytes.end(), bits_.begin());
        return true;
    }
    if (bytes.size() == kOldCalendarFileBytes) {
        std::copy(bytes.begin(), bytes.end(), bits_.begin());
        // The older, shorter file covers only the front of the bitmap. The weekends are marked
        // from the first day of its last byte onwards, so that byte is completed as well.
        SeedWeekends(static_cast<long>(kOldCalendarFileBytes) * 8 - 8);
        return true;
    }
    return false;
}

void tHolidayCalendar::SeedHolidays() {
    const int last = LastCalendarYear();
    for (int year = kFirstHolidayYear; year <= last; ++year) {
        // Easter is marked at every call, unlike the fixed holidays below. Good Friday is three
        // days before the Monday, and counts only from its first year.
        const long monday = EasterSundayDays(year) + 1;
        SetBit(monday);
        if (year >= kFirstGoodFridayYear) SetBit(monday - 3);
    }
    // The fixed holidays are seeded once, so that a day a user has changed
    // stays as he left it: a file whose 1 January 2016 is marked has them
    // from 2000, one whose 1 January 1996 is marked also the years before
    // (files of older versions have only the years from 2000).
    const bool seededFrom2000 = IfBit(DaysOf(1, 1, 2016));
    // Both marks are read before the loop, because the loop sets these very days and a test inside
    // it would end the seeding halfway. Both dates are weekdays (a Friday and a Monday), so the
    // weekend seeding cannot have marked them.
    const bool seededBefore2000 = IfBit(DaysOf(1, 1, 1996));
    for (int year = kFirstHolidayYear; year <= last; ++year) {
        if (year < kHolidayLaw2000Year ? seededBefore2000 : seededFrom2000) continue;
        for (const auto& [day, month] : kFixedHolidays)
            if (FixedHolidayInYear(day, month, year)) SetBit(DaysOf(day, month, year));
    }
}

// Reads the bitmap afresh and drops the toggles not yet saved. The result is 0 or the error of the
// read; holidays are seeded in either case.
int tHolidayCalendar::Load(std::string_view path) {
    bits_.fill(0);
    changes_.clear();
    int rc = 0;
    const std::int64_t size = FileSizeRetry(path);
    if (size < 2) {
        // A missing or practically empty file starts from a calendar with weekends only.
        SeedWeekends(0);
    } else if (size == static_cast<std::int64_t>(kCalendarFileBytes) ||
               size == static_cast<std::int64_t>(kOldCalendarFileBytes)) {
        std::string bytes;
        rc = ReadWholeFile(path, bytes, static_cast<std::int64_t>(kCalendarFileBytes));
        if (rc == 0) TakeFileBytes(bytes);
    }
    // Must come after the bytes are taken, since it looks at them to tell whether the fixed
    // holidays were seeded before.
    SeedHolidays();
    return rc;
}

std::string tHolidayCalendar::FileBytes() const {
    return std::string(reinterpret_cast<const char*>(bits_.data()), kCalendarFileBytes);
}

// Merges rather than overwrites: the file is read again and only the days toggled here are put on
// top. If another station has meanwhile marked index 200 and this one toggled index 100, the file
// ends with both. Without a toggle the file is not touched.
int tHolidayCalendar::Save(std::string_view path) {
    if (changes_.empty()) return 0;
    // Held from the second reading to the end of the writing; released between them, another
    // station's change could be lost.
    ScopedDataLock lock(path, "W");
    // The file as the other stations left it; a file that is missing or not
    // a calendar gets this station's bitmap.
    tHolidayCalendar onDisk = *this;
    std::string bytes;
    if (FileSizeRetry(path) >= 2) {
        const int rc = ReadWholeFile(path, bytes, static_cast<std::int64_t>(kCalendarFileBytes));
        // A file that is too large is no calendar, so it is replaced and not reported; other read
        // errors end the save with the file unwritten.
        if (rc != 0 && rc != kFileTooLarge) return rc;
        if (rc == 0) onDisk.TakeFileBytes(bytes);
    }
    for (const auto& [index, on] : changes_) onDisk.SetIndex(index, on);
    if (const int rc = WriteWholeFile(path, onDisk.FileBytes())) return rc;
    // This station takes over what the others changed. The list of toggles is emptied only after a
    // successful write, so a failed save can be repeated.
    std::copy_n(onDisk.bits_.begin(), kCalendarFileBytes, bits_.begin());
    changes_.clear();
    return 0;
}

void tHolidayCalendar::Toggle(long days) {
    const long i = days - Base();
    if (i < 0 || i > kCalendarDays) return;
    const bool on = !IndexBit(i);
    SetIndex(i, on);
    // The resulting state is kept, not the fact of a flip, so that Save gives the day the state
    // the user saw whatever another station has done to it. A second toggle of the same day
    // replaces the first.
    changes_[i] = on;
}

// Both end days are counted. A date that is not valid, or a range in reverse order, gives the
// default counts. With the usual holidays, 1 to 4 May 2026 (Friday to Monday) gives three days
// off, one of them a holiday on a weekday, and one working day.
DayCounts tHolidayCalendar::Svatky(std::string_view from, std::string_view to) const {
    DayCounts counts;
    const long first = DateToDays(from), last = DateToDays(to);
    if (first < 1 || last < 1 || first > last) return counts;
    const long lo = first - Base(), hi = last - Base();
    // The days off are the bits set inside the bitmap, counted eight bytes
    // at a time (a count of years is thousands of days a person); every day
    // outside the bitmap is a working day.
    const long a = std::max(lo, 0L), b = std::min(hi, static_cast<long>(kCalendarDays));
    // Each pass starts at the byte that holds day i and takes what is left of 64 bits. From index
    // 10 it reads bytes 1 to 8, skips 2 bits and counts 62 days; the next pass starts at index 72,
    // on a byte boundary, and takes a full 64.
    for (long i = a; i <= b;) {
        const auto at = static_cast<std::size_t>(i / 8);
        std::uint64_t word = 0;
        if (at + 8 <= bits_.size()) {
            std::memcpy(&word, bits_.data() + at, sizeof word);
            static_assert(std::endian::native == std::endian::little, "the first day is the word's lowest bit");
        } else {
            // Fewer than eight bytes are left, so the word is put together bytewise; a copy of
            // eight would read past the end of the array. The missing high bytes stay zero.
            for (std::size_t k = 0; at + k < bits_.size(); ++k) word |= std::uint64_t{bits_[at + k]} << (8 * k);
        }
        const int bit = static_cast<int>(i % 8);
        const int n = static_cast<int>(std::min<long>(64 - bit, b - i + 1));
        // The full word has its own case because shifting a 64-bit value by 64 is undefined in
        // C++.
        const std::uint64_t off = (word >> bit) & (n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1);
        counts.days_off += std::popcount(off);
        // The pattern removes Saturdays and Sundays, so what is left are days off that fall on
        // Monday to Friday.
        counts.holidays_on_weekdays += std::popcount(off & WeekdayBitsFrom(i));
        i += n;
    }
    // The length is taken from the unclamped range, which is how days outside the bitmap come to
    // count as working days.
    counts.working_days = static_cast<int>(hi - lo + 1) - counts.days_off;
    return counts;
}

// Moves n working days from the date, forward for a positive n and otherwise backward. The result
// has as many digits as the date given, and is blanks of that width when the date is not valid.
std::string tHolidayCalendar::Pracovni(std::string_view date, int n) const {
    long d = DateToDays(date);
    if (d < 1) return std::string(date.size() > 6 ? 8 : 6, ' ');
    // From a day off the start first moves against the direction of counting: Saturday 2 May 2026
    // with n = 1 goes back to Thursday 30 April, and the count then ends on Monday 4 May. With n =
    // 0 a day off moves on to the next working day.
    const int s = n > 0 ? 1 : -1;
    // The bits are read only inside the bitmap: outside it every day is a
    // working day, so the loops end.
    while (IfBit(d)) d -= s;
    // The working days are counted after the start day: Thursday 30 April
    // 2026 and one working day is Monday 4 May (1 May a holiday).
    int counted = 0;
    // The limit is on calendar days examined, so a large n ends after 1001 of them even if the
    // count is not reached.
    for (int examined = 0; examined < 1001 && counted < std::abs(n); ++examined) {
        d += s;
        if (!IfBit(d)) ++counted;
    }
    while (IfBit(d)) d += s;
    std::string result = DaysToDate(d);
    if (date.size() > 6 && result.size() == 6) result = DdmmyyToDdmmyyyy(result);
    return result;
}

// A text that is no date gives an empty name.
std::string tHolidayCalendar::DejDen(std::string_view date) {
    const std::string parsed = ParseDate6(date);
    if (CutBlanks(parsed).empty()) return {};
    const long days = DateToDays(parsed);
    if (days < 1) return {};
    // The + 5 turns a day number into a weekday with Monday as 0, without going through the base;
    // Vykresli places the first of the month by the same sum.
    return std::string(kWeekdays[(days + 5) % 7]);
}

// ---------------------------------------------------------------------------
// The window.

TfKalendar::TfKalendar()
    : Form("fKalendar"),
      Label1(Add<Label>("Label1")),
      Label2(Add<Label>("Label2")),
      Label3(Add<Label>("Label3")),
      lMes(Add<Label>("lMes")),
      CB1(Add<ComboBox>("CB1")),
      CB2(Add<ComboBox>("CB2")),
      CB3(Add<ComboBox>("CB3")),
      BitBtn1(Add<Button>("BitBtn1")),
      Memo1(Add<Memo>("Memo1")) {
    SetCaption("Kalendář"_cp);
    // A column as wide as the longest weekday name and a blank in characters
    // ("čtvrtek "), so that the names stand apart on a character screen too.
    constexpr int kCellWidthPx = 8 * forms::kCellWidth;
    SetBounds(200, 120, kColumns * kCellWidthPx + 14, 278);

    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row) {
            // The tag carries the position: 203 is column 2 (Wednesday), week row 3. Row 0 holds
            // the headings, which get no handlers. The handlers take the tag apart again with /
            // 100 and % 100.
            const int tag = row + 100 * column;
            Edit& cell = Add<Edit>("E" + std::to_string(tag));
            cells_[static_cast<std::size_t>(column * kRows + row)] = &cell;
            cell.SetTag(tag);
            cell.SetBounds(column * kCellWidthPx, row * 20, kCellWidthPx, 20);
            cell.SetReadOnly(true);
            if (row == 0) {
                cell.SetText(std::string(kWeekdays[column]));
                cell.SetColor(kButtonFace);
                cell.SetTabStop(false);
                continue;
            }
            cell.OnKeyDown([this, tag](int& key, ShiftState shift) { CellKeyDown(tag, key, shift); });
            cell.OnKeyPress([](char&) {});
            cell.OnClick([this, tag] { DatClick(tag); });
            cell.OnDblClick([this] { ok(); });
            cell.OnEnter([this, tag] { CellEnter(tag); });
            cell.OnExit([this, tag] { CellExit(tag); });
        }

    Label1.SetCaption("Den:");
    Label1.SetBounds(8, 150, Label1.Width(), Label1.Height());
    CB1.SetBounds(48, 148, 48, 20);
    Label2.SetCaption("Měsíc:"_cp);
    Label2.SetBounds(104, 150, Label2.Width(), Label2.Height());
    CB2.SetBounds(152, 148, 48, 20);
    lMes.SetBounds(208, 150, 80, 18);
    Label3.SetCaption("Rok:");
    Label3.SetBounds(8, 178, Label3.Width(), Label3.Height());
    CB3.SetBounds(48, 176, 64, 20);
    BitBtn1.SetCaption("OK");
    BitBtn1.SetBounds(280, 176, 64, 24);
    Memo1.SetBounds(8, 206, 340, 60);
    Memo1.SetReadOnly(true);
    Memo1.SetTabStop(false);
    Memo1.Hide();
    Memo1.SetLines({"Esc, Zavři - nic"_cp, "OK,  na buňce DblClick nebo Enter - vrací se datum"_cp,
                    "F5 na buňce - mění svátek"_cp});

    std::vector<std::string> months;
    for (int m = 1; m <= 12; ++m) months.push_back(std::to_string(m));
    CB2.SetItems(std::move(months));
    std::vector<std::string> years;
    for (int y = kFirstYear; y <= kLastYear; ++y) years.push_back(std::to_string(y));
    CB3.SetItems(std::move(years));
    CB1.OnChange([this] { CB1Change(); });
    CB2.OnChange([this] { CB2Change(); });
    CB3.OnChange([this] { CB3Change(); });
    // The three boxes and the button share one handler, so Enter and Esc work the same from each
    // of them.
    for (Control* c : std::initializer_list<Control*>{&CB1, &CB2, &CB3, &BitBtn1})
        c->OnKeyDown([this](int& key, ShiftState shift) { ComboKeyDown(key, shift); });
    BitBtn1.OnClick([this] { ok(); });
    Memo1.OnClick([this] { Memo1.Hide(); });
    Memo1.OnKeyDown([this](int& key, ShiftState) {
        Memo1.Hide();
        // The key is used up, so the one that hides the help does nothing else.
        key = 0;
    });

    currentDate = ParseDate6(TodayText());
    // The last choice is cleared at each showing; a window left without OK therefore hands back an
    // empty date.
    OnShow([this] {
        chosenDate.clear();
        chosenDateLong.clear();
        Vykresli();
    });
    // Days toggled with F5 are written when the window closes, and not at each key.
    OnClose([this](CloseAction&) {
        if (changed_) done();
    });
}

tHolidayCalendar& TfKalendar::Calendar() {
    // A data folder is read once; the folder of another test or a changed
    // data folder is read anew.
    const std::string path = DataPath(kCalendarFile);
    if (!loaded_ || path != loaded_from_) {
        // Set before the reading, so that a file that cannot be read is reported once and not at
        // every call.
        loaded_ = true;
        loaded_from_ = path;
        changed_ = false;
        if (const int rc = calendar_.Load(path)) ShowMessage(RecordFileError(" čte soubor: "_cp, path, rc));
    }
    return calendar_;
}

void TfKalendar::svatky(std::string_view from, std::string_view to, std::int32_t& daysOff, std::int32_t& workingDays,
                        std::int32_t& weekdayHolidays) {
    const DayCounts counts = Calendar().Svatky(from, to);
    daysOff = counts.days_off;
    workingDays = counts.working_days;
    weekdayHolidays = counts.holidays_on_weekdays;
}

void TfKalendar::pracovni(std::string_view date, int n, std::string& result) { result = Calendar().Pracovni(date, n); }

void TfKalendar::DejDen(std::string_view date, std::string& name) { name = tHolidayCalendar::DejDen(date); }

// Shows the window on the given date, or on today for a blank one, and waits for it to close. The
// calendar is loaded first, so a read error is reported before the window opens.
void TfKalendar::DejDatum(std::string_view date, std::string& result) {
    Calendar();
    currentDate = CutBlanks(date).empty() ? ParseDate6(TodayText()) : std::string(date);
    changed_ = false;
    ShowModal();
    result = chosenDate;
}

void TfKalendar::done() {
    const std::string path = DataPath(kCalendarFile);
    // After a failed write the flag stays set and the toggles stay in the calendar's list.
    if (const int rc = Calendar().Save(path)) ShowMessage(RecordFileError(" zápis do souboru: "_cp, path, rc));
    else changed_ = false;
}

void TfKalendar::set_bit(long days) { Calendar().SetBit(days); }
void TfKalendar::del_bit(long days) { Calendar().DelBit(days); }
bool TfKalendar::if_bit(long days) { return Calendar().IfBit(days); }

int TfKalendar::ShownDay() const { return StrToIntLoose(CB1.Text()); }
int TfKalendar::ShownMonth() const { return StrToIntLoose(CB2.Text()); }
int TfKalendar::ShownYear() const { return StrToIntLoose(CB3.Text()); }

// Redraws everything from currentDate, which callers set beforehand: the boxes, the month name and
// the grid. A text that is no date leaves the window as it was, as happens while a date is half
// typed.
void TfKalendar::Vykresli() {
    std::string typed = currentDate;
    // A letter O or l typed for a digit in the fifth place.
    if (typed.size() >= 5 && typed[4] == 'O') typed[4] = '0';
    if (typed.size() >= 5 && typed[4] == 'l') typed[4] = '1';
    const std::string date = ParseDate6(typed);
    if (CutBlanks(date).empty()) return;
    const std::string date8 = DdmmyyToDdmmyyyy(date);
    const int day = StrToIntLoose(date8.substr(0, 2));
    const int month = StrToIntLoose(date8.substr(2, 2));
    const int year = StrToIntLoose(date8.substr(4, 4));
    CB1.SetText(Two(day));
    CB2.SetText(Two(month));
    CB3.SetText(std::to_string(year));
    lMes.SetCaption(std::string(kMonths[month - 1]));
    // Comes after the day was put in CB1, because refilling the list puts back the text found
    // there.
    FillDayItems(month, year);

    for (int column = 0; column < kColumns; ++column)
        for (int row = 1; row < kRows; ++row) {
            Edit& cell = Cell(column, row);
            cell.SetText("");
            cell.SetColor(kWindowColour);
            cell.SetFont(Font{});
        }
    tHolidayCalendar& calendar = Calendar();
    const long first = DaysOf(1, month, year);
    // The column of the first of the month, 0 for Monday.
    const int f = static_cast<int>((first + 5) % 7);
    const int length = DaysIn(month, year);
    Edit* current = nullptr;
    for (int k = 1; k <= length; ++k) {
        // Days run on from column f and wrap every seven. May 2026 begins on a Friday, f = 4, so
        // the 4th gives 3 + 4 = 7: column 0, row 2.
        Edit& cell = Cell((k - 1 + f) % 7, (k - 1 + f) / 7 + 1);
        cell.SetText((k < 10 ? " " : "") + std::to_string(k));
        if (calendar.IfBit(first + k - 1)) {
            cell.SetColor(kDayOffColour);
            // Bold does more than show: CellExit reads it to learn that the day is off. It stays
            // when the colour of the chosen day covers the day-off colour.
            Font bold;
            bold.bold = true;
            cell.SetFont(bold);
        }
        if (k == day) {
            cell.SetColor(kCurrentColour);
            current = &cell;
        }
    }
    if (current && Showing()) current->SetFocus();
}

void TfKalendar::FillDayItems(int month, int year) {
    std::vector<std::string> days;
    for (int d = 1; d <= DaysIn(month, year); ++d) days.push_back(Two(d));
    // The text is saved and put back around the change of the list, so the day shown survives it.
    const std::string shown = CB1.Text();
    CB1.SetItems(std::move(days));
    CB1.SetText(shown);
}

// Reads the day from the text drawn in the cell. Headings, empty cells and places outside the grid
// give 0, which callers take as no day.
int TfKalendar::DayOfCell(int tag) {
    const int column = tag / 100, row = tag % 100;
    if (column < 0 || column >= kColumns || row < 1 || row >= kRows) return 0;
    const std::string text = CutBlanks(Cell(column, row).Text());
    return text.empty() ? 0 : StrToIntLoose(text);
}

void TfKalendar::CellKeyDown(int tag, int& key, ShiftState shift) {
    const int code = CombinedKeyCode(key, shift);
    const int column = tag / 100, row = tag % 100;
    switch (code) {
        case kVkF1 + 4: {  // F5
            const int day = DayOfCell(tag);
            if (day < 1 || day > DaysIn(ShownMonth(), ShownYear())) break;
            // The toggled day becomes the current one, so the redraw keeps the selection on it.
            currentDate = Two(day) + Two(ShownMonth()) + std::to_string(ShownYear());
            Calendar().Toggle(DaysOf(day, ShownMonth(), ShownYear()));
            changed_ = true;
            Vykresli();
            break;
        }
        case kVkReturn: ok(); break;
        case kVkF1: Memo1.Show(); break;
        case kVkEscape: SetModalResult(ModalResult::kCancel); break;
        case kVkUp:
        case kVkLeft:
        case kVkDown:
        case kVkRight: {
            const bool forward = code == kVkDown || code == kVkRight;
            int c = column, r = row;
            if (code == kVkUp) --r;
            if (code == kVkDown) ++r;
            if (code == kVkLeft) --c;
            if (code == kVkRight) ++c;
            const int target = r + 100 * c;
            // A step that lands on no day turns the month: Down in the last week, but also Left
            // from any Monday or Right from any Sunday, since the column then leaves the grid.
            if (r < 1 || r >= kRows || c < 0 || c >= kColumns || DayOfCell(target) == 0) {
                ChangeMonth(forward);
            } else {
                Cell(c, r).SetFocus();
                // ok() takes the day from the boxes and not from the focused cell, so CB1 has to
                // follow the focus.
                CB1.SetText(Two(DayOfCell(target)));
            }
            break;
        }
        default: return;
    }
    // Keys handled above are used up; others return earlier and go on to the control unchanged.
    key = 0;
}

// Forward goes to the first of the next month, backward keeps the day. From 31 March back would be
// 31 February, so the window stays on March.
void TfKalendar::ChangeMonth(bool forward) {
    int day = ShownDay(), month = ShownMonth(), year = ShownYear();
    if (forward) {
        if (year > kLastYear || (year == kLastYear && month >= 1)) return;
        day = 1;
        if (++month > 12) month = 1, ++year;
    } else {
        // January 1900 still passes this test and steps to December 1899; from there the year is
        // below the limit and nothing moves.
        if (year < kFirstYear) return;
        if (--month < 1) month = 12, --year;
        // A day the shorter month does not have: nothing is drawn.
        if (day > DaysIn(month, year)) return;
    }
    currentDate = Two(day) + Two(month) + FormatMask("@@@@", year);
    Vykresli();
}

void TfKalendar::DatClick(int tag) {
    const int day = DayOfCell(tag);
    if (day == 0) return;
    currentDate = Two(day) + Two(ShownMonth()) + std::to_string(ShownYear());
    Vykresli();
}

void TfKalendar::CellEnter(int tag) { Cell(tag / 100, tag % 100).SetColor(kCurrentColour); }

void TfKalendar::CellExit(int tag) {
    Edit& cell = Cell(tag / 100, tag % 100);
    // The colour before the focus came is not stored; it is worked out from the bold font that
    // Vykresli set.
    cell.SetColor(cell.GetFont().bold ? kDayOffColour : kWindowColour);
}

void TfKalendar::ComboKeyDown(int& key, ShiftState shift) {
    // Combinations with Shift and the like are left to the control, as are all keys but Enter and
    // Esc.
    if (shift.Any()) return;
    if (key == kVkEscape) {
        SetModalResult(ModalResult::kCancel);
        key = 0;
    } else if (key == kVkReturn) {
        ok();
        key = 0;
    }
}

// The other two boxes end here as well, after they have made the day fit.
void TfKalendar::CB1Change() {
    currentDate = CB1.Text() + "." + CB2.Text() + "." + CB3.Text();
    Vykresli();
}

void TfKalendar::CB2Change() {
    int month = ShownMonth();
    if (month < 1 || month > 12) {
        month = 1;
        CB2.SetText("01");
    }
    // Corrected before the date is put together: going from May to April with day 31 shown selects
    // 1 April, where 31.04. would be no date.
    if (DaysIn(month, ShownYear()) < ShownDay()) CB1.SetText("01");
    FillDayItems(month, ShownYear());
    CB1Change();
}

void TfKalendar::CB3Change() {
    // Only 29 February can be lost by a change of year; from 2024 to 2023 it becomes the 28th.
    if (ShownMonth() == 2 && ShownDay() == 29 && DaysIn(2, ShownYear()) == 28) CB1.SetText("28");
    FillDayItems(ShownMonth(), ShownYear());
    CB1Change();
}

// Leaves the choice in two forms: chosenDate from a two-digit year, and chosenDateLong with the
// year as it stands in the box, such as 05.04.2026. Both are set before the modal result that ends
// the window.
void TfKalendar::ok() {
    const std::string year = CB3.Text();
    const std::string yy = year.size() >= 2 ? year.substr(year.size() - 2) : year;
    chosenDate = DateWithDots(ParseDate6(CB1.Text() + "." + CB2.Text() + "." + yy));
    chosenDateLong = CB1.Text() + "." + CB2.Text() + "." + year;
    SetModalResult(ModalResult::kOk);
}

TfKalendar& fKalendar() {
    static TfKalendar window;
    return window;
}

// Lets other modules use the calendar through the registry. Each handler fetches the window when
// called, so registering neither creates it nor reads the file.
void InstallCalendar() {
    Modules().Register(handover::kCalendarPickDate, [](std::string_view ddmmyy) {
        TfKalendar& calendar = fKalendar();
        if (!CutBlanks(ddmmyy).empty()) {
            std::string ignored;
            calendar.DejDatum(ddmmyy, ignored);
        } else {
            // Without a date the window opens on the date it showed last, where DejDatum would go
            // to today.
            calendar.Calendar();
            calendar.ShowModal();
        }
        // The long form is returned on both paths, and is empty when the window was left without
        // OK.
        return calendar.chosenDateLong;
    });
    Modules().Register(handover::kCalendarDayName, [](std::string_view date) { return tHolidayCalendar::DejDen(date); });
    Modules().Register(handover::kCalendarCountDays, [](std::string_view from, std::string_view to) {
        return fKalendar().Calendar().Svatky(from, to);
    });
}

}  // namespace zido
