// The reckoning of the average headcount and of the holiday still to take,
// against worked cases.
#include <gtest/gtest.h>

#include <sstream>

#include "employee_fixture.h"
#include "employees/PR.h"
#include "employees/PR_listings.h"
#include "platform/forms/keys.h"
#include "services/common/message_capture.h"
#include "services/common/text.h"
#include "services/common/numbers.h"

namespace zido::testing {
namespace {

// Worked cases check the calculations behind the employee listings, then the printed forms driven
// through the list itself. The calculation tests build a record, set just the fields a case
// depends on, and compare the result of one listing function with a value worked out by hand.
// Employee dates are text in the order day, month, year, and either eight zeros or eight blanks
// stand for no date. The tests of the forms write real files in a test folder, queue keystrokes,
// run the list until Escape closes it, and then read the messages and the output files.
tEmployee Hired(const std::string& hired, const std::string& left, const std::string& kind = "1    ") {
    tEmployee e = EmployeeRecord("00001", "Novák Jan"_cp);
    e.hireDate = hired;
    e.leaveDate = left;
    e.activityKind = kind;
    return e;
}

// The share is the days employed within the period divided by the days of the period, with both
// the hiring day and the leaving day counted. From 10 January to 20 May 2026 that is 22 + 28 + 31
// + 30 + 20 = 131 days, and 131 / 181 gives 0.724.
TEST(AverageHeadcount, SharesOfThePeriod) {
    struct Case {
        const char* what;
        HeadcountPeriod period;
        const char* hired;
        const char* left;
        int periodDays, days;
        const char* average;  // "#####.###-", blank for 0
        bool leaver;
    };
    // The period is written as first month, year, last month. The first case counts 17 days of
    // March and 275 from April to December, so 292 / 366 = 0.798. The last two cases have leaving
    // dates beyond the period: they neither shorten the days nor mark a leaver.
    const Case cases[] = {
        {"hired within a leap year", {1, 2024, 12}, "15032024", "00000000", 366, 292, "    0.798 ", false},
        {"hired and left within the period", {1, 2026, 6}, "10012026", "20052026", 181, 131, "    0.724 ", true},
        {"hired and left on one day", {1, 2026, 6}, "03032026", "03032026", 181, 1, "    0.006 ", true},
        {"February of a leap year", {2, 2024, 2}, "01012000", "00000000", 29, 29, "    1.000 ", false},
        {"February of another year", {2, 2023, 2}, "01012000", "00000000", 28, 28, "    1.000 ", false},
        {"left years before", {1, 2026, 12}, "01012010", "31122019", 365, 0, "          ", false},
        {"hired after the period", {1, 2026, 3}, "01042026", "00000000", 90, 0, "          ", false},
        {"leaves after the period's year", {1, 2026, 12}, "        ", "31012027", 365, 365, "    1.000 ", false},
        {"left after the period within its year", {1, 2026, 3}, "01012020", "15062026", 90, 90, "    1.000 ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeadcountPeriodDays(c.period), c.periodDays) << c.what;
        const HeadcountShare s = EmployeeHeadcountShare(Hired(c.hired, c.left), c.period);
        EXPECT_EQ(s.days, c.days) << c.what;
        // Comparing the formatted text checks the rounding to three places as well, so 1 / 181 =
        // 0.0055 must show as 0.006. The last position is kept for a minus sign, hence the blank
        // at the end.
        EXPECT_EQ(FormatNum("#####.###-", s.average), c.average) << c.what;
        EXPECT_EQ(s.leaver, c.leaver) << c.what;
    }
}

// The employee is there for the whole year, so the zero can come from the negative daily time
// alone and not from missing days.
TEST(AverageHeadcount, ANegativeDailyTimeCountsNothing) {
    tEmployee e = Hired("01012020", "00000000");
    e.dailyHours = -1;
    EXPECT_EQ(EmployeeHeadcountShare(e, {1, 2026, 12}).average, 0);
}

TEST(AverageHeadcount, OnlyEmploymentRelationsCount) {
    // The kind is compared beyond its first character: "1" followed by a blank counts, even with
    // an M in third place, while "11" does not. The first pair names its type so that the bare
    // braces after it can take the same one.
    for (const auto& [kind, counts] : {std::pair{"1    ", true}, {"1 M  ", true}, {"6    ", true}, {"A    ", false},
                                       {"11   ", false}, {"7    ", false}, {"     ", false}})
        EXPECT_EQ(CountsInHeadcount(Hired("01012020", "00000000", kind)), counts) << kind;
}

// Every period the dialog can give: months outside 1 to 12 and a missing
// year do not reach the month tables.
TEST(AverageHeadcount, APeriodOutsideTheMonthTablesIsRefused) {
    // Each end of the month range is broken at least once, and so is the year, which must have
    // four digits: 26 is refused like 0.
    const HeadcountPeriod refused[] = {{0, 2026, 5}, {13, 2026, 14}, {1, 2026, 13}, {1, 2026, 99}, {1, 26, 12},
                                       {1, 0, 12},   {-1, 2026, 2},  {5, 2026, 0}};
    for (const HeadcountPeriod& p : refused)
        EXPECT_FALSE(HeadcountPeriodError(p).empty()) << p.fromMonth << " " << p.year << " " << p.toMonth;
    // An empty text means the period is accepted, so callers test the message itself rather than a
    // separate flag.
    EXPECT_EQ(HeadcountPeriodError({1, 2026, 12}), "");
    EXPECT_EQ(HeadcountPeriodError({5, 2026, 3}), "");  // asked again, not refused
    // A date of the record with a month the tables do not have counts at
    // the nearest end of the year instead of reading beyond the table.
    EXPECT_EQ(EmployeeHeadcountShare(Hired("01132026", "00000000"), {1, 2026, 12}).days, 31);
}

// A value is days times average, and per hour it is multiplied by the daily hours too. Old and new
// days are valued apart because the old ones may carry an earlier average of their own.
TEST(HolidayStillToTake, ValuesAtTheAverages) {
    struct Case {
        const char* what;
        double oldDays, newDays, average, dailyHours;
        const char* oldAverage;
        bool perHour;
        double oldAverageUsed, oldValue, newValue;
    };
    // A blank earlier average falls back to the current one. Per hour without a daily time, 8
    // hours are taken: 3 * 150 * 8 = 3600. With an earlier average of 1100, the old days give 2 *
    // 1100 = 2200 and the new day stays at 1200. A negative count is carried through as a negative
    // value, -1.5 * 1000 = -1500.
    const Case cases[] = {
        {"per day, no earlier average", 2.5, 0, 1200, 8, "               ", false, 1200, 3000, 0},
        {"per hour, no daily time", 0, 3, 150, 0, "               ", true, 150, 0, 3600},
        {"the earlier average for the old days", 2, 1, 1200, 8, "1100           ", false, 1100, 2200, 1200},
        {"per hour with a daily time", 1, 1, 100, 6, "               ", true, 100, 600, 600},
        {"a negative count", -1.5, 0, 1000, 8, "               ", false, 1000, -1500, 0},
    };
    for (const Case& c : cases) {
        tEmployee e = EmployeeRecord("00001", "Novák Jan"_cp);
        e.oldLeaveDays = c.oldDays;
        e.newLeaveDays = c.newDays;
        e.leaveAverage = c.average;
        e.dailyHours = c.dailyHours;
        e.oldLeaveAverage = c.oldAverage;
        const HolidayToTake h = EmployeeHolidayToTake(e, c.perHour);
        EXPECT_DOUBLE_EQ(h.oldAverage, c.oldAverageUsed) << c.what;
        EXPECT_DOUBLE_EQ(h.oldValue, c.oldValue) << c.what;
        EXPECT_DOUBLE_EQ(h.newValue, c.newValue) << c.what;
    }
}

// Commas and blanks both separate, and repeated separators add nothing. Zeros and words that are
// not numbers are dropped without an error, so a blank entry and "0 x" both give an empty list.
TEST(ListingNumbers, TheNumbersOfATypedList) {
    EXPECT_EQ(ParseNumberList("12,,13  x 0"), (std::vector<int>{12, 13}));
    EXPECT_EQ(ParseNumberList("3, 5 7"), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(ParseNumberList("0 x"), std::vector<int>{});
    EXPECT_EQ(ParseNumberList(std::string(30, ' ')), std::vector<int>{});
    std::string many;
    // Typing 35 numbers goes past the limit: the list stops at 30 entries.
    for (int i = 1; i <= 35; ++i) many += std::to_string(i) + " ";
    EXPECT_EQ(ParseNumberList(many).size(), 30u);
}

TEST(PrePrint, TheCategoriesLeftOutAndTheEmployeesGoneBeforeTheMonth) {
    struct Case {
        const char* left;
        int category;
        bool kept;
    };
    // The categories to leave out come through the same parser a typed list goes through, giving
    // 3, 5 and 7.
    const std::vector<int> excluded = ParseNumberList("3, 5 7");
    // For May 2026 a leaving date of 30 April drops the employee and 1 May keeps him. The pair
    // 31122025 and 15012027 proves that the year is weighed before the month: December 2025 is too
    // early although 12 is above 5, and January 2027 is late enough although 1 is below it.
    const Case cases[] = {{"00000000", 1, true},  {"        ", 4, true},  {"00000000", 3, false},
                          {"00000000", 5, false}, {"00000000", 7, false}, {"30042026", 1, false},
                          {"01052026", 1, true},  {"31122025", 1, false}, {"15012027", 1, true}};
    for (const Case& c : cases) {
        tEmployee e = EmployeeRecord("00001", "Novák Jan"_cp);
        e.leaveDate = c.left;
        e.category = static_cast<std::uint8_t>(c.category);
        EXPECT_EQ(PrePrintKept(e, excluded, 5, 2026), c.kept) << c.left << " " << c.category;
    }
}

TEST(ListingWithSelection, TheSelectionTestsByKind) {
    struct Case {
        const char* what;
        int field;
        const char* lower;
        const char* upper;
        std::string value;
        bool passes;
    };
    // How a value is compared depends on its field. Category "04" lies between "3" and "5" as a
    // number, though as text it would sort before "3". Post code "11000" fails against "2" because
    // it is compared as text, while as a number it would pass. Date bounds are written year first,
    // and the employee's date is turned round to match. The name passes even with bounds that
    // would shut it out.
    const Case cases[] = {
        {"a category within", 11, "3", "5", "04", true},
        {"a category on the bound", 11, "3", "5", "05", true},
        {"a category above", 11, "3", "5", "06", false},
        {"only a lower bound: the upper is 0", 11, "3", "", "04", false},
        {"a town's beginning", 7, "PRA", "", "Praha", true},
        {"another town with diacritics", 7, "PRA", "", "Pražmo"_cp, true},
        {"a town before", 7, "PRA", "", "Brno", false},
        {"a town by its lower-case bound", 7, "pra", "", "Prachatice", true},
        {"a hiring date within a year", 12, "20260101", "20261231", "15062026", true},
        {"a hiring date of another year", 12, "20260101", "20261231", "31122025", false},
        {"a post code compared as text", 8, "2", "53000", "11000", false},
        {"the name is not tested", 2, "X", "Y", "Novák"_cp, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts(kListingFieldCount, "");
        // Fields are numbered from 1, the texts from 0.
        texts[static_cast<std::size_t>(c.field - 1)] = c.value;
        EXPECT_EQ(PassesSelection(texts, {SelectionBounds(c.field, c.lower, c.upper)}), c.passes) << c.what;
    }
    // A date selected keeps its sortable form for the print.
    std::vector<std::string> texts(kListingFieldCount, "");
    // The test of a selection has a side effect: it rewrites the date in the caller's texts, so
    // code running after it must expect year, month, day there.
    texts[11] = "15062026";
    PassesSelection(texts, {SelectionBounds(12, "20260101", "20261231")});
    EXPECT_EQ(texts[11], "20260615");
}

TEST(ListingWithSelection, PrintFieldsAndTheirWidth) {
    bool skip = false, tooWide = false;
    // A zero in the list is skipped rather than refused, whereas an unknown number such as 112
    // voids the whole list. Number 111 is accepted, stays in the result and also raises the skip
    // flag.
    EXPECT_EQ(ListingPrintFields("1 0 2", skip, tooWide), (std::vector<int>{1, 2}));
    EXPECT_FALSE(skip);
    EXPECT_EQ(ListingPrintFields("1 112", skip, tooWide), std::nullopt);
    EXPECT_EQ(ListingPrintFields("1 2 111", skip, tooWide), (std::vector<int>{1, 2, 111}));
    EXPECT_TRUE(skip);
    skip = false;
    // 6 + 31 + 71 = 108, then 71 more: the fourth is taken and overruns.
    EXPECT_EQ(ListingPrintFields("1 2 74 75 3", skip, tooWide), (std::vector<int>{1, 2, 74, 75}));
    EXPECT_TRUE(tooWide);
}

TEST(ListingWithSelection, KeysAndTheBirthNumber) {
    std::vector<std::string> texts(kListingFieldCount, "");
    texts[1] = "Černá Marie"_cp;
    texts[3] = "18101975";
    // The key joins the chosen fields in the order given, with the name in capitals and the date
    // year first so that plain text order is date order. Like the selection, it leaves the turned
    // date behind in the texts.
    EXPECT_EQ(ListingSortKey(texts, {2, 4}), "ČERNÁ MARIE19751018"_cp);
    EXPECT_EQ(texts[3], "19751018");
    tEmployee e = EmployeeRecord("00008", "Černá Marie"_cp);
    e.birthDate = "18101975";
    e.birthNoSuffix = "1234";
    e.sex = 1;
    // For a woman 50 is added to the month, so 18 October 1975 becomes 75, 60, 18. The man's
    // number below keeps month 03 as it is.
    EXPECT_EQ(ListingBirthNumber(e), "756018/1234");
    e.sex = 0;
    e.birthDate = "05031985";
    EXPECT_EQ(ListingBirthNumber(e), "850305/1234");
    // The name has no kind of its own, which agrees with the selection case where its bounds are
    // ignored.
    EXPECT_EQ(KindOfListingField(2), ListingFieldKind::None);
    EXPECT_EQ(KindOfListingField(63), ListingFieldKind::Text);
    EXPECT_EQ(KindOfListingField(16), ListingFieldKind::Number);
}

TEST(AttendanceDays, TimesOfAShift) {
    struct Case {
        const char* what;
        std::string data;
        double daily;
        double hours;
    };
    // Times are hours and minutes, so 0.30 is half an hour. From 22.00 to 6.00 runs over midnight:
    // 8 hours less the break make 7.5. With two departures the later entry ends the shift: 6.00 to
    // 14.30 is 8.5, less 0.5 is 8. Without an arrival the daily time is used, and if that is 0
    // too, 8 hours.
    const Case cases[] = {
        {"a night shift with a break", "Př1:22.00;Od1:6.00;Přest:0.30"_cp, 8, 7.5},
        {"the second departure wins", "Př1:6.00;Od1:10.00;Od2:14.30;Přest:0.30"_cp, 8, 8},
        {"no arrival: the daily time", "Od1:14.00", 7.5, 7.5},
        {"nothing at all: 8 hours", "", 0, 8},
    };
    for (const Case& c : cases) {
        tEmployee e = EmployeeRecord("00001", "Novák Jan"_cp);
        e.ppvId = c.data;
        e.dailyHours = c.daily;
        EXPECT_DOUBLE_EQ(static_cast<double>(AttendanceDayOf(e).shiftHours), c.hours) << c.what;
    }
    tEmployee e = EmployeeRecord("00001", "Novák Jan"_cp);
    // Overtime type and correction are read from the same labelled text as the times, and are
    // found when no times are present.
    e.ppvId = "T:5;Kor:2";
    const tAttendanceDay day = AttendanceDayOf(e);
    EXPECT_EQ(day.overtimeType.str(), "5");
    EXPECT_EQ(static_cast<double>(day.correction), 2);
    const int dayNo = day.day;
    EXPECT_EQ(dayNo, 1);
}

TEST(AttendanceDays, TheEmployeesOfTheMonth) {
    tEmployee e = EmployeeRecord("00001", "Novák Jan"_cp);
    e.leaveDate = "00000000";
    // A chip field full of blanks counts as no chip. That matters only when the second argument
    // asks for employees with a chip, as the next two checks show.
    e.chip = std::string(30, ' ');
    EXPECT_TRUE(AttendanceMonthKept(e, false, "05", "26"));
    EXPECT_FALSE(AttendanceMonthKept(e, true, "05", "26"));
    e.chip = "0012345";
    EXPECT_TRUE(AttendanceMonthKept(e, true, "05", "26"));
    // The month and the two-digit year are passed as text, yet the boundary is the one of the
    // pre-printed forms: gone on 30 April is out for May, gone on 1 May is still in.
    e.leaveDate = "30042026";
    EXPECT_FALSE(AttendanceMonthKept(e, false, "05", "26"));
    e.leaveDate = "01052026";
    EXPECT_TRUE(AttendanceMonthKept(e, false, "05", "26"));
}

TEST(Birthdays, InTheOrderOfTheYearWithTheirLines) {
    // Two employees share 5 January and are fed with the younger first, so the expected order
    // shows that month and day decide, then the year of birth.
    const std::vector<std::pair<const char*, const char*>> staff = {
        {"00001", "29021980"}, {"00002", "05011990"}, {"00003", "05011970"}, {"00004", "31121985"}};
    const std::vector<tBirthdayItem> items = SortedItems<tBirthdayItem>(EmployeeSortJob::Birthdays, [&](tSrtRecord& s) {
        for (const auto& [number, born] : staff) {
            tEmployee e = EmployeeRecord(number, "Novák Jan"_cp);
            e.birthDate = born;
            const tBirthdayItem item = BirthdayItemOf(e);
            s.Add(&item);
        }
    });
    std::vector<std::string> order;
    for (const tBirthdayItem& i : items) order.push_back(i.personalNo.str());
    EXPECT_EQ(order, (std::vector<std::string>{"00003", "00002", "00001", "00004"}));
    // 29 February does not exist in 2026: no weekday, the line all the same.
    EXPECT_EQ(BirthdayLine(items[2], 2026), "00001 Novák Jan                       29.únor       29.02.1980  46"_cp);
    // 5 January 2026 is a Monday, "po". The weekday belongs to the year of the listing, not to the
    // year of birth.
    EXPECT_EQ(BirthdayLine(items[0], 2026).substr(37, 2), "po");
}

TEST(AttendanceExport, ByTheNameWithoutDiacritics) {
    const std::vector<tAttendanceExportItem> items =
        SortedItems<tAttendanceExportItem>(EmployeeSortJob::AttendanceExport, [&](tSrtRecord& s) {
            // Šimek and Sýkora tell the two orders apart: by the raw letters S comes before Š, but
            // without diacritics SIMEK comes before SYKORA.
            for (const auto& [number, name] : {std::pair{"00001", "Šimek Jan"_cp}, {"00002", "Sýkora Petr"_cp},
                                               {"00003", "Čáp Ivo"_cp}}) {
                tEmployee e = EmployeeRecord(number, name);
                // The 21 characters are longer than the export takes; the first 16 remain.
                e.chip = "123456789012345678901";
                const tAttendanceExportItem item = AttendanceExportItemOf(e);
                s.Add(&item);
            }
        });
    // Stops the test here on a wrong count, since the checks below index the items.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].personalNo.str(), "00003");  // CAP
    EXPECT_EQ(items[1].personalNo.str(), "00001");  // SIMEK
    EXPECT_EQ(items[2].personalNo.str(), "00002");  // SYKORA
    EXPECT_EQ(items[0].chip.str(), "1234567890123456");
}

// The forms through the list: the template of the program folder, its
// limit of 80 lines and a month without employees.
class PrePrintForms : public EmployeeTest {
protected:
    // One employee left on 30 April and the other has not left, so a listing for May holds one of
    // them and a listing for April both.
    void SetUp() override {
        EmployeeTest::SetUp();
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        tEmployee gone = EmployeeRecord("00001", "Novák Jan"_cp);
        gone.leaveDate = "30042026";
        tEmployee staying = EmployeeRecord("00002", "Dvořák Petr"_cp);
        staying.leaveDate = "00000000";
        WriteEmployees({gone, staying});
    }
    // The keys are queued first and consumed while the list is shown, so the whole dialogue has to
    // be known before ShowModal.
    void Run(char shortcut, const std::string& month) {
        TfPr& list = fPr();
        list.OpenList("pr2000.dta");
        rig.script.Key(forms::kCtrlCode + shortcut);
        // Without the template the T form stops at its message and asks for no period. Queuing the
        // period then would send those keys to the list instead of a dialog. The H listing needs
        // no template and asks in either case.
        if (Exists("prog/mz8/tiskopis.txt") || shortcut == 'H')
            rig.script.Key(forms::kVkReturn).Type(month).Key(forms::kVkDown).Type("2026").Key(forms::kVkReturn);
        rig.script.Key(forms::kVkEscape);
        list.ShowModal();
        list.Finish();
    }
    // Line ends and trailing blanks are cut off so that the expected lines can be written without
    // the padding of the print.
    std::vector<std::string> FormLines() const {
        std::vector<std::string> lines;
        std::istringstream in(Read("MZZ84.TXT"));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(CutBlanksRight(line));
        }
        return lines;
    }
    ScopedMessageCapture messages_;
};

TEST_F(PrePrintForms, WithoutTheTemplateNothingIsAsked) {
    Run('T', "5");
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"V adresáři MZ chybí soubor tiskopis.txt"_cp});
    EXPECT_FALSE(Exists("MZZ84.TXT"));
}

TEST_F(PrePrintForms, TheTemplateIsPrintedUpToItsEightiethLine) {
    // Both sides of the limit are run: 80 lines print in full without a message, 81 print the same
    // 80 and add the warning.
    for (const int count : {80, 81}) {
        std::string form;
        for (int i = 1; i <= count; ++i) form += "radek " + std::to_string(i) + "\r\n";
        Write("prog/mz8/tiskopis.txt", form);
        // The capture lasts for the whole test, so messages of the first round would otherwise
        // count in the second.
        messages_.clear();
        Run('T', "5");
        const std::vector<std::string> lines = FormLines();
        // Only the employee who had not left before May: the heading of 7
        // lines (the first page without a form feed), then the template.
        ASSERT_EQ(lines.size(), 7u + 80u) << count;
        EXPECT_EQ(lines[4], "ČÍSLO PRAC.: 00002         JMÉNO : Dvořák Petr           KATEGORIE :"_cp) << count;
        EXPECT_EQ(lines.back(), "radek 80");
        EXPECT_EQ(messages_.messages(), count == 80 ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"Tiskopis má více než 80"_cp});
    }
}

TEST_F(PrePrintForms, AMonthWithoutEmployees) {
    // Replaces the two employees of the set-up with the one who left in April, leaving May without
    // anybody.
    WriteEmployees({[] {
        tEmployee e = EmployeeRecord("00001", "Novák Jan"_cp);
        e.leaveDate = "30042026";
        return e;
    }()});
    Write("prog/mz8/tiskopis.txt", "radek\r\n");
    Run('T', "5");
    // The two listings treat an empty month differently: this one writes a file holding just a
    // notice, the other shows a message and creates no file.
    EXPECT_EQ(FormLines(), std::vector<std::string>{"Tiskopis podkladů pro mzdy - nejsou data"_cp});
    Run('H', "5");
    // Nothing was cleared since the first run, so the single message also proves that the T form
    // gave none.
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Žádný pracovník pro zadané období"_cp});
    EXPECT_FALSE(Exists("PR10.TXT"));
    // Still listed in April.
    Run('H', "4");
    EXPECT_TRUE(Exists("PR10.TXT"));
}

// A month the calendar does not have is asked again, with the message.
TEST_F(PrePrintForms, AMonthOutsideTheYearIsAskedAgain) {
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    // The keys are queued here directly because Run answers the period once, and this test has to
    // answer it twice.
    rig.script.Key(forms::kCtrlCode + 'H').Key(forms::kVkReturn);
    rig.script.Type("13").Key(forms::kVkDown).Type("2026").Key(forms::kVkReturn);
    rig.script.Type("5").Key(forms::kVkDown).Type("2026").Key(forms::kVkReturn).Key(forms::kVkEscape);
    list.ShowModal();
    list.Finish();
    // Exactly one message: the second answer was taken, and the listing below carries its month,
    // not the 13.
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné období: měsíce musí být 01 až 12 a rok čtyřmístný."_cp});
    EXPECT_NE(Read("PR10.TXT").find("Na měsíc/rok :  5/2026"_cp), std::string::npos);
}

}  // namespace
}  // namespace zido::testing
