// The holiday rules of the employee edit window and its history entries.
#include <gtest/gtest.h>

#include "employees/Holidays.h"
#include "services/cp.h"

namespace zido {
namespace {

using Outcome = AgreementHoliday::Outcome;

TEST(Holidays, EntitlementOfAgreementWorkersAndThePartYearEstimate) {
    // The Labour Code from 2024 (262/2006 Sb. § 213 and § 77 as amended by
    // 281/2023 Sb.): for every full fictitious week of 20 hours worked,
    // 20 x weeks of holiday / 52 hours, the total rounded up.
    const AgreementLeaveLaw law2026{20, 80, 28, 300};
    struct Agreement {
        std::string what, hire, leave;
        long double worked, taken, weeks;
        Outcome outcome;
        long double hours;
        bool over300, over24;
    } agreements[] = {
        {"27 days: none", "01032026", "27032026", 100, 0, 0, Outcome::TooShort, 0, false, false},
        {"28 days, 100 hours: 5 weeks of 20 hours", "01032026", "28032026", 100, 0, 0, Outcome::Hours, 8, false, false},
        {"79 hours: none", "01032026", "30062026", 79, 0, 0, Outcome::TooFewHours, 0, false, false},
        {"80 hours: 4 weeks", "01032026", "30062026", 80, 0, 0, Outcome::Hours, 7, false, false},
        {"holiday hours taken are deducted", "01012026", "31122026", 200, 5, 0, Outcome::Hours, 11, false, false},
        {"no date of leaving", "01032026", "00000000", 100, 0, 0, Outcome::NoLeaveDate, 0, false, false},
        {"leaving before hiring", "01032026", "01022026", 100, 0, 0, Outcome::NoLeaveDate, 0, false, false},
        {"over 300 hours: warned", "01012026", "31122026", 310, 0, 0, Outcome::Hours, 24, true, false},
        {"over 24 hours earned: warned", "01012026", "31122026", 320, 0, 0, Outcome::Hours, 25, true, true},
        // 13 weeks of 20 hours are 20 hours exactly: a true ceiling adds
        // nothing (1.54 an hour gave 21).
        {"260 hours give 20", "01012026", "31122026", 260, 0, 0, Outcome::Hours, 20, false, false},
        {"five weeks of holiday", "01012026", "31122026", 260, 0, 5, Outcome::Hours, 25, false, true},
        {"19.99 hours of a week do not count", "01012026", "31122026", 99.99L, 0, 0, Outcome::Hours, 7, false, false},
    };
    for (const Agreement& c : agreements) {
        const AgreementHoliday r = AgreementHolidayOf(c.hire, c.leave, c.worked, c.taken, c.weeks, law2026);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.hours, c.hours) << c.what;
        EXPECT_EQ(r.over300Worked, c.over300) << c.what;
        EXPECT_EQ(r.over24Earned, c.over24) << c.what;
    }
    // Before 2024 agreement workers had no holiday.
    EXPECT_EQ(AgreementHolidayOf("01012023", "31122023", 300, 0, 0, AgreementLeaveLaw{}).outcome,
              Outcome::NotThisYear);

    struct Estimate {
        std::string what, hire;
        int month, year, months;
        long double days;
    } estimates[] = {
        {"hired on the 16th of the processing year", "16032026", 6, 2026, 3, 5},
        {"hired on the 15th counts the month", "15032026", 6, 2026, 4, 6.5},
        {"hired in an earlier year", "01051998", 6, 2026, 6, 10},
        {"hired in a later year", "01012027", 6, 2026, 0, 0},
        {"a whole year", "01012026", 12, 2026, 12, 20},
        {"one month: 1.67 days", "01062026", 6, 2026, 1, 1.5},
        {"hired after the processing month", "16082026", 6, 2026, 0, 0},
    };
    for (const Estimate& c : estimates) {
        EXPECT_EQ(EstimateMonths(c.hire, c.month, c.year), c.months) << c.what;
        EXPECT_EQ(EstimateDays(c.months), c.days) << c.what;
    }
    EXPECT_EQ(EstimateMessage(5, 6, 2026),
              "Nárok na dovolenou by měl být ** 5.0 dní **  pokud zaměstnanec splnil podmínky stanovené ZP a pokud "_cp +
                  "bude mít ukončen prac.poměr od 15. do konce 6. měsíce 2026."_cp);
}

TEST(Holidays, AgreementWorkersByTheirActivityKind) {
    for (std::string_view kind : {"11   ", "A    ", "J M  ", " 11", "C"}) EXPECT_TRUE(IsAgreementWorker(kind)) << kind;
    for (std::string_view kind : {"1    ", "K    ", "10   ", "", "99"}) EXPECT_FALSE(IsAgreementWorker(kind)) << kind;
}

TEST(Holidays, HistoryEntriesAreAppendedAndCutToSeventyCharacters) {
    // The change of working conditions on the 15th: the day before, the
    // kind before and the two values; on the 1st the values stay blank.
    EXPECT_EQ(ConditionsEntry("15042026", "1", "3", "12500"), "14042026:1     3 12500,");
    EXPECT_EQ(ConditionsEntry("01042026", "1    ", "          ", "          "), "31032026:1            ,");
    const std::string entry = ConditionsEntry("15042026", "1", "3", "12500");
    ASSERT_EQ(entry.size(), 23u);
    std::string history;
    history = AppendHistory(history, entry);
    history = AppendHistory(history + "   ", entry);
    history = AppendHistory(history, entry);
    EXPECT_EQ(history.size(), 69u);
    history = AppendHistory(history, ConditionsEntry("01052026", "3", "", ""));
    EXPECT_EQ(history, entry + entry + entry + "3");
    // The change of the daily working time.
    EXPECT_EQ(DailyHoursEntry("01092026", 8), "31082026  8.000;");
    EXPECT_EQ(AppendHistory("31082026  8.000;", DailyHoursEntry("01102026", 7.5L)), "31082026  8.000;30092026  7.500;");
}

}  // namespace
}  // namespace zido
