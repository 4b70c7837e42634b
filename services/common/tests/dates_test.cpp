#include "services/common/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>

#include "platform/os/clock.h"
#include "services/scope_exit.h"

using namespace zido;

namespace {

const std::string B6(6, ' ');
const std::string B8(8, ' ');
const std::string B10(10, ' ');

using Conversion = std::function<std::string(std::string_view)>;

struct TextCase {
    std::string in, want;
};

struct CheckCase {
    const char* text;
    bool invalid;
};

// One table of a text routine: every input with its expected result.
void ExpectEach(const char* name, const Conversion& fn, std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases) EXPECT_EQ(fn(c.in), c.want) << name << "('" << c.in << "')";
}

TEST(Dates, Conversions) {
    struct Case {
        const char* name;
        Conversion fn;
        std::string in, want;
    };
    const Conversion iso = [](std::string_view s) { return YymmddToIso(s, "-"); };
    const Case cases[] = {
        {"SwapDate6", SwapDate6, "240305", "050324"},
        {"SwapDate6", SwapDate6, "050324", "240305"},
        {"SwapDate6", SwapDate6, "24", "24"},
        {"DateWithDots", DateWithDots, "050324", "05.03.24"},
        {"DateWithDots", DateWithDots, "l503O4", "15.03.04"},
        {"DateWithDots", DateWithDots, "000000", B8},
        {"DateWithDots", DateWithDots, B6, B8},
        {"DateWithDots", DateWithDots, "", B8},
        {"RepairDate6", RepairDate6, "l1O3l4", "11O314"},  // only places 1 and 5
        {"RepairDate6", RepairDate6, "O50324", "050324"},
        {"RepairDate6", RepairDate6, "o5032L", "o5032L"},  // only 'l' and 'O'
        {"RepairDate6", RepairDate6, "000000", B6},
        {"DateWithoutDots", DateWithoutDots, "05.03.24", "050324"},
        {"DateWithoutDots", DateWithoutDots, "05.03.2024", "050320"},
        {"Compact8To6", Compact8To6, "05.03.24", "050324"},
        {"Compact8To6", Compact8To6, "12:30:45", "123045"},
        {"TimeWithColons", TimeWithColons, "123045", "12:30:45"},
        {"YyyymmddToDotted", YyyymmddToDotted, "20240305", "05.03.2024"},
        {"DdmmyyToDotted", DdmmyyToDotted, "150575", "15.05.1975"},
        {"DdmmyyToDotted", DdmmyyToDotted, "150539", "15.05.2039"},
        {"DdmmyyToDotted", DdmmyyToDotted, "150540", "15.05.1940"},
        {"DdmmyyToDotted", DdmmyyToDotted, B6, B10},
        {"DdmmyyToDotted", DdmmyyToDotted, "000000", B10},
        {"DdmmyyToDotted", DdmmyyToDotted, B8, B10},
        {"YymmddToYyyymmdd", YymmddToYyyymmdd, "240305", "20240305"},
        {"YymmddToYyyymmdd", YymmddToYyyymmdd, "750515", "19750515"},
        {"YymmddToYyyymmdd", YymmddToYyyymmdd, "390101", "20390101"},
        {"YymmddToYyyymmdd", YymmddToYyyymmdd, "400101", "19400101"},
        {"YymmddToYyyymmdd", YymmddToYyyymmdd, "2403", "2403"},
        {"YymmddToYyyymmdd", YymmddToYyyymmdd, B6, B8},
        {"YymmddToYyyymmdd", YymmddToYyyymmdd, "000000", "00000000"},
        // The century window, not always 20YY.
        {"DdmmyyToDdmmyyyy", DdmmyyToDdmmyyyy, "150575", "15051975"},
        {"DdmmyyToDdmmyyyy", DdmmyyToDdmmyyyy, "311299", "31121999"},
        {"DdmmyyToDdmmyyyy", DdmmyyToDdmmyyyy, "010339", "01032039"},
        {"DdmmyyToDdmmyyyy", DdmmyyToDdmmyyyy, "010340", "01031940"},
        {"DdmmyyToDdmmyyyy", DdmmyyToDdmmyyyy, "050324", "05032024"},
        {"DdmmyyToDdmmyyyy", DdmmyyToDdmmyyyy, B6, B8},
        {"DdmmyyToDdmmyyyy", DdmmyyToDdmmyyyy, "", B8},
        {"DdmmyyToDdmmyyyy", DdmmyyToDdmmyyyy, "000000", "00000000"},
        {"DdmmyyToDdmmyyyy", DdmmyyToDdmmyyyy, "05032024", "05032024"},
        {"DdmmyyyyToDdmmyy", DdmmyyyyToDdmmyy, "05032024", "050324"},
        {"DdmmyyyyToDdmmyy", DdmmyyyyToDdmmyy, "050324", "050324"},
        {"YymmddToIso", iso, "250201", "2025-02-01"},
        {"YymmddToIso", iso, "750201", "1975-02-01"},
        {"YymmddToIso", iso, B6, ""},
        {"YymmddToIso", iso, "000000", ""},
        {"DdmmyyyyToYyyymmdd", DdmmyyyyToYyyymmdd, "05032024", "20240305"},
        {"YyyymmddToDdmmyyyy", YyyymmddToDdmmyyyy, "20240305", "05032024"},
        {"DateToIso", DateToIso, "1.2.25", "2025-02-01"},
        {"DateToIso", DateToIso, "  1.2.1975 ", "1975-02-01"},
        {"DateToIso", DateToIso, "", ""},
        {"DateToIso", DateToIso, "   ", ""},
        {"DateToIso", DateToIso, "31.2.25", ""},
        // A letter makes a typed date none, whatever digits it holds.
        {"DateToIso", DateToIso, "0101xx99", ""},
        {"DateToIso", DateToIso, "01.01.l999", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fn(c.in), c.want) << c.name << "('" << c.in << "')";
    EXPECT_EQ(YymmddToIso("250201", "/"), "2025/02/01");
}

// A date of the records for a filing: its own four-digit year, and nothing
// for a date that is none (blanks, zeros, no day of the calendar).
TEST(Dates, StoredDateToIsoGivesADateOrNone) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"01092024", "2024-09-01"}, {"15031935", "1935-03-15"}, {"29022024", "2024-02-29"},
        {"01.09.2024", "2024-09-01"}, {"01092024  ", "2024-09-01"},
        {"", ""}, {"        ", ""}, {"00000000", ""}, {"00.00.0000", ""}, {"000000", ""},
        {"29022023", ""}, {"31042025", ""}, {"01132024", ""}, {"00012024", ""}, {"01010000", ""},
        {"1.9.2024", ""}, {"010924", ""}};
    for (const auto& [stored, iso] : cases) EXPECT_EQ(StoredDateToIso(stored), iso) << "'" << stored << "'";
}

// A record's date of eight digits reads as the same date typed with a blank
// around it does (the general path): the text and the date's error flag.
TEST(Dates, ARecordsDateReadsAsTheSameDateTyped) {
    const char* dates[] = {"01011980", "29022024", "29022023", "29021900", "31042025", "30042025", "00000000",
                           "00001980", "01001980", "01131980", "00011980", "31121939", "01011940", "01010000",
                           "15062099", "32012025", "28022100", "99999999", "01010040", "31011939"};
    for (const char* date : dates) {
        const std::string typed = std::string(" ") + date;
        // The flag from before each call, set otherwise than the call sets it.
        DateInvalid("310299");
        const std::string general = DateToIso(typed);
        const bool generalFlag = DateErrorFlag();
        DateInvalid("310299");
        EXPECT_EQ(DateToIso(date), general) << date;
        EXPECT_EQ(DateErrorFlag(), generalFlag) << date;
        DateInvalid("010199");
        EXPECT_EQ(DateToIso(date), general) << date;
        const bool again = DateErrorFlag();
        DateInvalid("010199");
        (void)DateToIso(typed);
        EXPECT_EQ(again, DateErrorFlag()) << date;
    }
}

// The shared table of month lengths: the modules set its February for
// their year; the date routines count by each date's own year and leave the
// table as the modules set it.
TEST(Dates, TheSharedMonthTable) {
    ScopeExit restore([] { MonthDays().SetFebruary(kMonthLengths[1]); });
    tMonthDays& table = MonthDays();
    for (int month = 1; month <= 12; ++month) EXPECT_EQ(table[month], kMonthLengths[month - 1]) << month;
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[13], 0);
    const struct {
        long year;
        int february;
    } years[] = {{2024, 29}, {2023, 28}, {24, 29}, {2000, 29}, {1901, 28}};
    for (const auto& y : years) {
        table.SetFebruaryFor(y.year);
        EXPECT_EQ(MonthDays()[2], y.february) << y.year;
    }
    table.SetFebruary(29);
    EXPECT_EQ(DateToDays("01032023") - DateToDays("28022023"), 1);
    EXPECT_EQ(AddDays("28022023", 1), "01032023");
    EXPECT_EQ(MonthDays()[2], 29);
    table.SetFebruary(28);
    EXPECT_EQ(DaysToDate(DateToDays("29022024")), "290224");
    EXPECT_EQ(MonthDays()[2], 28);
    table.SetFebruary(31);
    EXPECT_EQ(table[2], 29);
}

TEST(Dates, DateInvalidAndTheErrorFlag) {
    for (const CheckCase& c : std::initializer_list<CheckCase>{
             {"290224", false},   {"290223", true},   {"29022024", false}, {"29022023", true},
             {"311224", false},   {"0112XX", true},   {"01121999", false}, {"011219AB", false},
             {"", false},         {"      ", false},  {"000000", false},   {"00000000", false},
             {"05 03 24", false},  // blanks are removed first
             {"0503241", true},   {"0503", true},     {"320124", true},    {"001224", true},
             {"010024", true},    {"011324", true},   {"31042024", true},  {"30042024", false},
             {"01AB2024", true},  {"3102AB19", true}, {"290200", false},   {"1a0324", true},
             // A four-digit year is a year of the calendar: 2000 is a leap
             // year, 1900 and 2100 are not; there is no year 0000.
             {"29022000", false}, {"29021900", true}, {"29022100", true},  {"01010000", true},
             {"29020004", false}, {"31120001", false},
         }) {
        EXPECT_EQ(DateInvalid(c.text), c.invalid) << c.text;
        EXPECT_EQ(DateErrorFlag(), c.invalid) << c.text;
    }
}

TEST(Dates, ATypedEightCharacterDateIsAWholeDateOrNone) {
    for (const CheckCase& c : std::initializer_list<CheckCase>{
             {"", false},
             {"        ", false},
             {"00000000", false},
             {"15031990", false},
             {"29022024", false},
             {"29022000", false},
             {"29022100", true},
             {"01010000", true},
             {"150390", true},  // six characters in an eight-character field
             {"1503199", true},
             {"31041990", true},
             // Digits only: the year of letters and digits that a stored date
             // may hold is no typed year.
             {"0101xx99", true},
             {"01012a26", true},
             {"011219AB", true},
             {"0l012026", true},
             {"01.01.26", true},
             {"-1012026", true},
         }) {
        EXPECT_EQ(TypedDate8Invalid(c.text), c.invalid) << c.text;
        EXPECT_EQ(DateErrorFlag(), c.invalid) << c.text;
    }
}

TEST(Dates, ATypedSixCharacterDateIsAWholeDateOrNone) {
    for (const CheckCase& c : std::initializer_list<CheckCase>{
             {"", false},       {"      ", false}, {"000000", false}, {"150326", false}, {"290228", false},
             {"300228", true},  {"290227", true},  {"310426", true},  {"1503", true},   {"15032026", true},
             {"0101x9", true},  {"1512O5", true},
         }) {
        EXPECT_EQ(TypedDate6Invalid(c.text), c.invalid) << c.text;
        EXPECT_EQ(DateErrorFlag(), c.invalid) << c.text;
    }
}

TEST(Dates, TimeInvalid) {
    for (const CheckCase& c : std::initializer_list<CheckCase>{
             {"246000", false},   {"250000", true},    {"1230XX", true},   {"12:30:61", true},
             {"12:30:60", false}, {"12:30:00", false}, {"      ", false},  {"000000", false},
             {"123", true},       {"12:61:00", true},  {"24:00:00", false}, {"12 300", true},
         })
        EXPECT_EQ(TimeInvalid(c.text), c.invalid) << c.text;
}

TEST(Dates, ParseDate6) {
    ExpectEach("ParseDate6", ParseDate6, {
        {"5.3.24", "050324"},   {"05-03-2024", "050324"}, {"050324", "050324"},  {"O5.O3.24", "050324"},
        {"31.02.24", B6},       {"", B6},                 {" 5 / 3 / 24 ", "050324"},
        {"5,3,24", "050324"},   {"l5.o3.2L", "150321"},   {"29.2.24", "290224"}, {"29.2.23", B6},
        {"1.2.25", "010225"},   {"5.3.2", "050302"},      {"5.3.", "050300"},    {"0.0.0", B6},
        {"32.1.24", B6},        {"ab.cd.ef", B6},         {"5.3.2024x", "050324"}, {".5.3.24", "050324"},
    });
}

TEST(Dates, ParseDate8) {
    ExpectEach("ParseDate8", ParseDate8, {
        {"5.3.2024", "05032024"}, {"5.3.24", "05030024"}, {"05032024", "05032024"}, {"", B8},
        {"0.0.0", B8},            {"31.02.2024", "31022024"}, {"x", B8},          {"5/3/1975", "05031975"},
    });
}

// The date a box shows with dots, as the typed-date check judges it: read
// as the parsers read it, nothing dropped, filled in or made zeros.
TEST(Dates, TypedDateDigitsKeepWhatWasTyped) {
    const struct {
        const char* typed;
        int digits;
        const char* date;
    } cases[] = {
        {"15.3.26", 6, "150326"},     {"15.03.2026", 6, "150326"}, {"1.3.5", 6, "010305"},
        {"0101xx99", 6, "0101xx99"},  {"0101xx", 6, "0101xx"},     {"31.2.2025", 8, "31022025"},
        {"0101xx99", 8, "0101xx99"},  {"1.3.12", 8, "010312"},     {"  ", 8, ""},
        {"01/03/2012", 8, "01032012"}, {"29.02.2100", 6, "29022100"}, {"1.1.1939", 6, "01011939"},
    };
    for (const auto& c : cases) EXPECT_EQ(TypedDateDigits(c.typed, c.digits), c.date) << c.typed;
}

// A date typed as day, month and year boxes is one day: the three read as
// DDMMYYYY and judged by the typed-date check, the day TypedDay8 gives.
TEST(Dates, ADateOfThreePartsIsOneDay) {
    const struct {
        const char *day, *month, *year;
        const char* typed;  // TypedDateOfParts
        const char* taken;  // TypedDay8 of it; "-" where the check refuses it
    } cases[] = {
        {"31", "02", "2025", "31022025", "-"}, {"29", "02", "2024", "29022024", "29022024"},
        {"29", "02", "2025", "29022025", "-"}, {"xx", "02", "2025", "xx.02.2025", "-"},
        {"", "", "", "", ""},                  {" ", "  ", "    ", "", ""},
        {"31", "", "", "31..", "-"},           {"", "02", "2025", ".02.2025", "-"},
        {"5", "3", "2026", "05032026", "05032026"}, {" 5", "03 ", "2026", "05032026", "05032026"},
        {"05", "03", "26", "05.03.26", "-"},   {"105", "3", "2026", "105.3.2026", "-"},
        {"00", "00", "0000", "00000000", ""},  {"29", "2", "2100", "29022100", "-"},
    };
    for (const auto& c : cases) {
        const std::string typed = TypedDateOfParts(c.day, c.month, c.year);
        EXPECT_EQ(typed, c.typed) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(TypedDate8Invalid(typed), std::string_view(c.taken) == "-") << typed;
        EXPECT_EQ(TypedDay8(typed), std::string_view(c.taken) == "-" ? "" : c.taken) << typed;
    }
}

TEST(Dates, ParseDate8Raw) {
    ExpectEach("ParseDate8Raw", ParseDate8Raw, {
        {"5.3.2024", "05032024"}, {"5.3.24", "050324"},   {"5 .3.2024", "50032024"},
        {"1.2.5", "010250"},      {"ab.cd.efgh", "abcdefgh"}, {"5-3-2024", "05032024"},
        {"", ""},
    });
}

TEST(Dates, ParseTime6) {
    ExpectEach("ParseTime6", ParseTime6, {
        {"12:30:45", "123045"}, {"8:05:3", "080503"}, {"8.5.3", "080503"},  {"12:30", "123000"},
        {"12:3045", "123045"},  {"9:5", "095000"},    {"1230", "123000"},   {"123045", "123045"},
        {" 8:05", "080500"},    {"", "000000"},       {"25:00", B6},        {"12:61", B6},
        {"123:45", B6},         {"12:345:00", B6},    {"12:30:45:", "123045"}, {"1a:00", B6},
        {"24:60:60", "246060"},
    });
}

TEST(Dates, DayNumbers) {
    struct Case {
        const char* date;
        long days;
    };
    const Case cases[] = {
        {"01011901", 367}, {"010324", 45352},    {"01032024", 45352}, {"31121999", 36525},
        {"311299", 36525}, {"01012000", 36526},  {"31122099", 73050}, {"01011900", 1},
        {"15031900", 75},  {"", 0},              {"abc", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DateToDays(c.date), c.days) << c.date;

    struct Back {
        long days;
        std::string date;
    };
    const Back backs[] = {
        {367, "01011901"},   {45352, "010324"},   {36525, "31121999"}, {36526, "010100"},
        {51135, "311239"},   {51136, "01012040"}, {73050, "31122099"}, {0, B8},
        {73051, B8},         {-5, B8},
    };
    for (const Back& b : backs) EXPECT_EQ(DaysToDate(b.days), b.date) << b.days;
}

// Every third day of the valid range: the number is the civil date's distance from
// 30 December 1899, and the text reads back to the same number.
TEST(Dates, DayNumbersMatchTheCalendarAndReadBack) {
    using namespace std::chrono;
    const sys_days epoch = sys_days{1899y / December / 30};
    for (long n = 367; n <= 73050; n += 3) {
        year_month_day civil{epoch + days{n}};
        std::string text = DaysToDate(n);
        std::string want8 = std::to_string(100 + static_cast<unsigned>(civil.day())).substr(1) +
                            std::to_string(100 + static_cast<unsigned>(civil.month())).substr(1) +
                            std::to_string(static_cast<int>(civil.year()));
        ASSERT_EQ(DdmmyyToDdmmyyyy(text), want8) << n;
        ASSERT_EQ(DateToDays(text), n) << n;
    }
}

TEST(Dates, AddDays) {
    struct Case {
        const char* date;
        long n;
        std::string want;
    };
    const Case cases[] = {
        {"28022024", 1, "29022024"},  {"28022024", 2, "01032024"},   {"01032024", -1, "29022024"},
        {"31121999", 1, "01012000"},  {"311299", 1, "01012000"},     {"31122045", 1, "01012046"},
        {"15051975", 0, "15051975"},  {"01011901", 36158, "31121999"}, {"01022023", 28, "01032023"},
        {"        ", 1, B8},          {"", 1, B8},                   {"31022024", 0, B8},
        {"31122099", 1, B8},          {"01011901", -1, B8},          {"0103202X", 1, B8},
        {"01011900", 1, B8},          {"01032024", 1000000000L, B8}, {"01032024", -1000000000L, B8},
    };
    for (const Case& c : cases) EXPECT_EQ(AddDays(c.date, c.n), c.want) << c.date << " + " << c.n;
}

TEST(Dates, TimeText24TurnsTheSystemTimeIntoTheDayClock) {
    struct Case {
        const char* system;
        const char* want;
    };
    const Case cases[] = {
        {"12:05:00 AM", "00:05:00"}, {"12:05:00 PM", "12:05:00"}, {"1:05:07 PM", "13:05:07"},
        {"11:59:59 PM", "23:59:59"}, {"9:05:03 AM", "09:05:03"},  {"9:05:03", "09:05:03"},
        {"23:15:09", "23:15:09"},    {"0:00:00", "00:00:00"},     {"AM 7:08:09", "07:08:09"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeText24(c.system), c.want) << c.system;
}

TEST(Dates, TodayAndNowComeFromTheClock) {
    struct Case {
        os::DateTime now;
        const char* today;
        const char* time;
    };
    const Case cases[] = {
        {{2026, 7, 14, 9, 5, 0}, "14.07.26", "09:05:00"},
        {{2024, 12, 31, 23, 59, 59}, "31.12.24", "23:59:59"},
        {{2000, 1, 1, 0, 0, 0}, "01.01.00", "00:00:00"},
    };
    for (const Case& c : cases) {
        os::ManualClock clock(c.now);
        os::ScopedClock scoped(clock);
        EXPECT_EQ(TodayText(), c.today);
        EXPECT_EQ(TimeNowText(), c.time);
    }
}

TEST(Dates, DateRangePromptConversions) {
    struct Case {
        const char* stored;
        std::string shown;
    };
    const Case shown[] = {
        {"240301", "010324"}, {"991231", "311299"}, {"", B6}, {"      ", B6}, {"000000", B6},
    };
    for (const Case& c : shown) EXPECT_EQ(RangeDateShown(c.stored), c.shown) << c.stored;

    struct Answer {
        const char* typed;
        std::string stored;
    };
    const Answer typed[] = {
        {"1.3.24", "240301"}, {"01.03.2024", "240301"}, {"31.12.99", "991231"}, {"", B6}, {"31.02.24", B6},
    };
    for (const Answer& c : typed) EXPECT_EQ(RangeDateStored(c.typed), c.stored) << c.typed;
    EXPECT_EQ(RangeDateStored(RangeDateShown("240301")), "240301");
}

// Random bytes, biased towards digits and separators so that the parsers'
// deeper paths are reached, never crash nor read out of bounds (the suite
// runs under the address sanitizer) and keep their result forms.
TEST(Dates, RandomInputKeepsTheResultForms) {
    std::mt19937 rng(20240305);
    const std::string favoured = "0123456789.,-/: lLoOAMP";
    std::uniform_int_distribution<int> length(0, 20), byte(0, 255), pick(0, 3);
    std::uniform_int_distribution<std::size_t> fav(0, favoured.size() - 1);
    std::uniform_int_distribution<long> shift(-80000, 80000);
    for (int i = 0; i < 4000; ++i) {
        std::string s(length(rng), '\0');
        for (char& c : s) c = pick(rng) == 0 ? static_cast<char>(byte(rng)) : favoured[fav(rng)];

        std::string d6 = ParseDate6(s);
        ASSERT_EQ(d6.size(), 6u) << s;
        ASSERT_TRUE(d6 == B6 || !DateInvalid(d6)) << s;
        std::string t6 = ParseTime6(s);
        ASSERT_EQ(t6.size(), 6u) << s;
        ASSERT_TRUE(t6 == B6 || !TimeInvalid(t6)) << s;
        ASSERT_EQ(ParseDate8(s).size(), 8u) << s;
        ASSERT_LE(ParseDate8Raw(s).size(), 8u) << s;
        std::string iso = DateToIso(s);
        ASSERT_TRUE(iso.empty() || iso.size() == 10) << s;
        ASSERT_EQ(AddDays(s, shift(rng)).size(), 8u) << s;
        ASSERT_EQ(TimeText24(s).size(), 8u) << s;
        DateInvalid(s);
        TimeInvalid(s);
        DaysToDate(DateToDays(s));
        for (auto fn : {SwapDate6, DateWithDots, RepairDate6, DateWithoutDots, Compact8To6, TimeWithColons,
                        YyyymmddToDotted, DdmmyyToDotted, YymmddToYyyymmdd, DdmmyyToDdmmyyyy, DdmmyyyyToDdmmyy,
                        DdmmyyyyToYyyymmdd, YyyymmddToDdmmyyyy, RangeDateShown, RangeDateStored})
            fn(s);
    }
}

}  // namespace
