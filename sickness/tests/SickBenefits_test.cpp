/*
 * Runs slips through two benefit calculations, vypocty and vypocty2007, and compares the fields,
 * notes, kinds and warnings they return with fixed expectations. Most checks are table-driven: a
 * case builds its slip with Slip, the loop supplies a context, and ExpectFields compares the named
 * fields. The calculations get everything through the slip and the context, so a test changes one
 * of these to reach a rule. Only the pensioner's limit depends on an order of calls, because the
 * flag returned by one call is handed to the next.
 */
#include "sickness/SickBenefits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/cp.h"
#include "sickness/tests/slip_calendar.h"

namespace zido {
namespace {

namespace sf = slip_field;

// The leave date and the pension start empty, so warnings that depend on them stay out of the
// tables of amounts. A test that needs them sets them on its own copy; the calendar is shared by
// pointer.
tBenefitContext Context() { return {.calendar = &Calendar(), .hireDate = {}, .leaveDate = {}, .pension = {}}; }

// Dates are written as day, month, year without separators. The default average and limits suit
// the 2008 cases, while the 2007 cases pass 480 and 690 as limits. Continued days and a bare day
// count are not parameters: a case that needs them changes the slip in a lambda called on the
// spot.
tSlipValues Slip(std::string kind, std::string from, std::string to, long double average = 800,
                 long double limit1 = 550, long double limit2 = 790) {
    return {.kind = std::move(kind), .fromDate = std::move(from), .toDate = std::move(to), .average = average,
            .limit1 = limit1, .limit2 = limit2};
}

// The fields a case checks; nullopt: the field is made blank.
using tExpected = std::vector<std::pair<int, std::optional<long double>>>;

// Compares only the fields a case lists, so a further field the calculation writes goes unnoticed
// here. Amounts are compared exactly, without tolerance, because the expected values are whole
// numbers.
void ExpectFields(const tBenefitResult& r, const tExpected& expected, const std::string& name) {
    for (const auto& [field, value] : expected) {
        // A missing field ends this helper, not the test: the case's later fields are skipped, but
        // the caller still checks its note, kind and warnings.
        ASSERT_TRUE(r.fields.contains(field)) << name << ": field " << field << " not written";
        // This asks whether a value is given, not whether it is nonzero. An expected 0 is
        // therefore compared as a number, and only nullopt demands a blank.
        if (value)
            EXPECT_EQ(r.Value(field), *value) << name << ": field " << field;
        else
            EXPECT_TRUE(r.Blank(field)) << name << ": field " << field << " = " << static_cast<double>(r.Value(field));
    }
}

// One row of a table. The name goes into every failure message, since all rows run inside a single
// test.
struct tCase {
    std::string name;
    tSlipValues slip;
    tExpected expected;
    // Left empty, it means that vypocty must return no note, not that the note goes unchecked.
    std::string note = {};
    // Set only where it matters that the kind changes or stays; left empty, the result must keep
    // the slip's own kind.
    std::string kind = {};
};

// The first case shows the arithmetic: 90 % of 550 plus 60 % of the 240 between the limits is 495
// + 144 = 639, and the 10 above the second limit add nothing. The bands take 60, 66 and 72 % of
// 639, rounded up: 384, 422 and 461. Ten days less three waiting days leave 7 x 384 = 2688.
TEST(Benefits2008, Cases) {
    // Continued days move the slip along the bands: after 40 days, a slip of 25 fills days 41 to
    // 60 with 20 and leaves 5 for the last band. They also use up waiting days, so one continued
    // day leaves two of the three. A negative day count is split the same way: -5 gives -3 waiting
    // and -2 paid.
    const std::vector<tCase> cases = {
        {"sickness of ten days in March",
         Slip("NEMOC", "05032008", "14032008"),
         {{sf::kCalendarDays, 10}, {sf::kWorkingDays, 8}, {sf::kReducedAverage, 639}, {sf::kBand1Rate, 384},
          {sf::kBand2Rate, 422}, {sf::kBand3Rate, 461}, {sf::kUnpaidWaiting, 3}, {sf::kBand1Days, 7},
          {sf::kBand2Days, 0}, {sf::kBand3Days, 0}, {sf::kBand1Amount, 2688}, {sf::kPaidWaiting, 0},
          {sf::kPaidWaitingRate, std::nullopt}, {sf::kCareRate, std::nullopt}, {sf::kTotal, 2688}}},
        {"waiting days from 1 September at 25 %",
         Slip("NEMOC", "01092008", "05092008"),
         {{sf::kUnpaidWaiting, 0}, {sf::kPaidWaiting, 3}, {sf::kPaidWaitingRate, 160}, {sf::kBand1Days, 2},
          {sf::kBand1Amount, 768}, {sf::kTotal, 768 + 3 * 160}},
         "; Poč.plac.d.1-3: 3 za 25% z vym.z."_cp},
        {"continuing one day of August: two waiting days at 60 %",
         [] { auto s = Slip("NEMOC", "01092008", "05092008"); s.continuedDays = 1; return s; }(),
         {{sf::kUnpaidWaiting, 0}, {sf::kPaidWaiting, 2}, {sf::kPaidWaitingRate, 384}, {sf::kBand1Days, 3},
          {sf::kTotal, 3 * 384 + 2 * 384}},
         "; Poč.plac.d.1-3: 2 za 60% z vym.z."_cp},
        {"waiting days in July at 60 %",
         Slip("NEMOC", "07072008", "16072008"),
         {{sf::kUnpaidWaiting, 0}, {sf::kPaidWaiting, 3}, {sf::kPaidWaitingRate, 384}, {sf::kTotal, 7 * 384 + 3 * 384}},
         "; Poč.plac.d.1-3: 3 za 60% z vym.z."_cp},
        {"waiting days before the transition stay unpaid",
         Slip("NEMOC", "16062008", "20062008"),
         {{sf::kUnpaidWaiting, 3}, {sf::kPaidWaiting, 0}, {sf::kPaidWaitingRate, std::nullopt}}},
        // A waiting day of 1 or 2 September lies in both windows; it counts once.
        {"quarantine from 30 August into September",
         Slip("KARAN", "30082008", "05092008"),
         {{sf::kUnpaidWaiting, 0}, {sf::kPaidWaiting, 3}, {sf::kPaidWaitingRate, 384}, {sf::kBand1Days, 4}},
         "; Poč.plac.d.1-3: 3 za 60% z vym.z."_cp, "KARAN"},
        {"quarantine from 31 August into September",
         Slip("KARAN", "31082008", "06092008"),
         {{sf::kUnpaidWaiting, 0}, {sf::kPaidWaiting, 3}, {sf::kBand1Days, 4}},
         "; Poč.plac.d.1-3: 3 za 60% z vym.z."_cp},
        {"quarantine from 2 September becomes sickness",
         Slip("KARAN", "02092008", "03092008"),
         {{sf::kUnpaidWaiting, 0}, {sf::kPaidWaiting, 2}, {sf::kPaidWaitingRate, 160}},
         "; Poč.plac.d.1-3: 2 za 25% z vym.z."_cp, "NEMOC"},
        {"quarantine of three days in July keeps its waiting days unpaid",
         Slip("KARAN", "07072008", "09072008"),
         {{sf::kUnpaidWaiting, 3}, {sf::kPaidWaiting, 0}, {sf::kTotal, 0}}, "", "KARAN"},
        {"care of a family member: one rate, no bands",
         Slip("OCR  ", "03032008", "07032008"),
         {{sf::kCareRate, 384}, {sf::kTotal, 5 * 384}, {sf::kUnpaidWaiting, std::nullopt},
          {sf::kBand1Days, std::nullopt}, {sf::kBand2Days, std::nullopt}, {sf::kBand3Days, std::nullopt},
          {sf::kPaidWaiting, std::nullopt}}},
        {"maternity: 100 % up to the first limit, 69 %",
         Slip("MAT.D", "01032008", "31032008"),
         {{sf::kReducedAverage, 694}, {sf::kCareRate, 479}, {sf::kTotal, 31 * 479}, {sf::kBand1Days, std::nullopt}}},
        {"continuing 65 days: all in the band from day 61",
         [] { auto s = Slip("NEMOC", "05032008", "14032008"); s.continuedDays = 65; return s; }(),
         {{sf::kUnpaidWaiting, 0}, {sf::kBand1Days, 0}, {sf::kBand2Days, 0}, {sf::kBand3Days, 10},
          {sf::kBand3Amount, 4610}, {sf::kTotal, 4610}}},
        {"continuing 40 days: the rest of days 31-60 first",
         [] { auto s = Slip("NEMOC", "05032008", "29032008"); s.continuedDays = 40; return s; }(),
         {{sf::kBand2Days, 20}, {sf::kBand3Days, 5}, {sf::kTotal, 20 * 422 + 5 * 461}}},
        {"a reversing slip without dates",
         [] { auto s = Slip("NEMOC", "", ""); s.calendarDays = -5; return s; }(),
         {{sf::kUnpaidWaiting, -3}, {sf::kBand1Days, -2}, {sf::kBand1Amount, -768}, {sf::kTotal, -768}}},
        {"an average below the first limit",
         Slip("NEMOC", "05032008", "14032008", 500),
         {{sf::kReducedAverage, 450}, {sf::kBand1Rate, 270}}},
        // 0.9 x 100.01 = 90.009: rounding up lifts every fraction.
        {"a fraction below one haler is rounded up",
         Slip("NEMOC", "05032008", "14032008", 100.01L),
         {{sf::kReducedAverage, 91}}},
        {"no average and no limits give zero rates",
         Slip("NEMOC", "05032008", "14032008", 0, 0, 0),
         {{sf::kReducedAverage, 0}, {sf::kBand1Rate, 0}, {sf::kTotal, 0}}},
    };
    for (const tCase& c : cases) {
        const tBenefitResult r = vypocty(c.slip, Context());
        ExpectFields(r, c.expected, c.name);
        EXPECT_EQ(r.note, c.note) << c.name;
        // Quarantine starting on 2 September must come back as NEMOC, while quarantine starting on
        // 30 August keeps KARAN.
        EXPECT_EQ(r.kind, c.kind.empty() ? c.slip.kind : c.kind) << c.name;
        // Taking the first warning is sound although the list is normally empty: the message is
        // evaluated only when the assertion fails, and then there is one.
        EXPECT_TRUE(r.warnings.empty()) << c.name << ": " << r.warnings.front();
    }
}

// With limits 480 and 690, the average of 800 reduces to 480 + 126 = 606, or to 432 + 126 = 558
// with 90 % below the first limit. Days 1-3 pay 25 % of 558 and days 4-14 69 % of it, rounded up
// to 140 and 386; from day 15 it is 69 % of 606, 419. Twenty days give 420 + 4246 + 2514 = 7180.
TEST(Benefits2007, Cases) {
    const std::vector<tCase> cases = {
        {"sickness of twenty days",
         Slip("NEMOC", "01032007", "20032007", 800, 480, 690),
         {{sf::kCalendarDays, 20}, {sf::kReducedAverage, 606}, {sf::kCareRate, 558}, {sf::kBand1Days, 3},
          {sf::kBand1Rate, 140}, {sf::kBand1Amount, 420}, {sf::kBand2Days, 11}, {sf::kBand2Rate, 386},
          {sf::kBand2Amount, 4246}, {sf::kBand3Days, 6}, {sf::kBand3Rate, 419}, {sf::kBand3Amount, 2514},
          {sf::kTotal, 7180}}},
        {"an average below the first limit",
         Slip("NEMOC", "01032007", "05032007", 450, 480, 690),
         {{sf::kReducedAverage, 450}, {sf::kCareRate, 405}}},
        {"continuing 10 days: days 11 to 14 at 69 % of the 90 % average",
         [] { auto s = Slip("NEMOC", "01032007", "20032007", 800, 480, 690); s.continuedDays = 10; return s; }(),
         {{sf::kBand1Days, 0}, {sf::kBand2Days, 4}, {sf::kBand3Days, 16}}},
        {"care of a family member: days 1-14, then from 15",
         Slip("OCR  ", "01032007", "05032007", 800, 480, 690),
         {{sf::kUnpaidWaiting, std::nullopt}, {sf::kBand1Days, std::nullopt}, {sf::kBand2Days, 5},
          {sf::kTotal, 5 * 386}}},
        {"maternity",
         Slip("MAT.D", "01032007", "31032007", 800, 480, 690),
         {{sf::kBand1Days, std::nullopt}, {sf::kBand3Rate, 419}, {sf::kTotal, 31 * 419}}},
        {"a reversing slip without dates",
         [] { auto s = Slip("NEMOC", "", "", 800, 480, 690); s.calendarDays = -5; return s; }(),
         {{sf::kBand1Days, -3}, {sf::kBand2Days, -2}, {sf::kTotal, -3 * 140 - 2 * 386}}},
    };
    for (const tCase& c : cases) {
        const tBenefitResult r = vypocty2007(c.slip, Context());
        ExpectFields(r, c.expected, c.name);
        EXPECT_EQ(r.note, "") << c.name;
        // The field must be absent here, not merely blank: vypocty writes it even when it has no
        // value, vypocty2007 does not.
        EXPECT_FALSE(r.fields.contains(sf::kPaidWaiting)) << c.name;
        EXPECT_TRUE(r.warnings.empty()) << c.name;
    }
}

// The two calculations differ on such a slip: vypocty2007 writes nothing at all, while vypocty
// still writes the two paid-waiting fields as blanks.
TEST(Benefits, ACorrectionSlipIsNotComputed) {
    const tSlipValues slip = Slip("OPRAV", "05032008", "14032008");
    EXPECT_EQ(vypocty2007(slip, Context()).fields.size(), 0u);
    const tBenefitResult r = vypocty(slip, Context());
    EXPECT_TRUE(r.Blank(sf::kPaidWaiting));
    EXPECT_TRUE(r.Blank(sf::kPaidWaitingRate));
    // The count rules out any amount written beside the blanks.
    EXPECT_EQ(r.fields.size(), 2u);
}

// The expected texts must match to the byte, in the encoding that _cp produces.
TEST(Benefits, Warnings) {
    const std::string care9 =
        "POZOR! Chystáte se proplatit víc než 9 dní OČR.TO LZE JEN PŘI SPLNĚNÍ PODMÍNEK, KTERÉ UKLÁDÁ ZÁKON"_cp;
    const std::string care16 = "POZOR! Chystáte se proplatit víc než 16 dní OČR. TO NEMŮŽETE"_cp;
    const std::string careAfterLeave =
        "POZOR! Chystáte se proplatit OČR po propuštění zaměstnance. Ta z ochranné lhůty nenáleží-dle §42 odst.1"_cp;
    const std::string carePensioner =
        "POZOR! Patrně se chystáte proplatit OČR po poživateli důchodu po skončení jeho prac.poměru. To u starobních a plně invalidních důchodců nelze-dle §25 odst.7"_cp;
    // Though worded for sickness benefits, this one is expected for a pensioner's care slip too,
    // after the two care warnings.
    const std::string pensioner =
        "POZOR! Patrně se chystáte proplatit nemocenské dávky poživateli důchodu po skončení jeho prac.poměru. To u starobních a plně invalidních důchodců nelze-dle §21."_cp;
    // With a leave on 29 February the seven days run to 7 March, so a slip starting on the 7th
    // passes and one starting on the 8th warns.
    const std::string protective =
        "POZOR! Patrně se chystáte proplatit nemocenské dávky po skončení ochranné lhůty, která je 7 dní -dle §42 odst 2 a 3."_cp;
    struct tWarningCase {
        std::string name;
        tSlipValues slip;
        std::string leave, pension;
        // Two lists, because in these cases vypocty2007 warns only about the length of care,
        // whereas vypocty also weighs the leave date and the pension.
        std::vector<std::string> warnings2008, warnings2007;
    };
    // Care of 10 days exceeds 9, and care of 17 exceeds both 9 and 16, so the second warning joins
    // the first instead of replacing it.
    const std::vector<tWarningCase> cases = {
        {"care of ten days", Slip("OCR  ", "03032008", "12032008"), "", "", {care9}, {care9}},
        {"care of seventeen days", Slip("OCR  ", "03032008", "19032008"), "", "", {care9, care16}, {care9, care16}},
        {"care after the leave", Slip("OCR  ", "03032008", "05032008"), "29022008", "", {careAfterLeave}, {}},
        {"care of a pensioner after the leave", Slip("OCR  ", "03032008", "05032008"), "29022008", "S",
         {careAfterLeave, carePensioner, pensioner}, {}},
        {"sickness within the protective period", Slip("NEMOC", "07032008", "10032008"), "29022008", "", {}, {}},
        {"sickness after the protective period", Slip("NEMOC", "08032008", "10032008"), "29022008", "",
         {protective}, {}},
        {"a pensioner's sickness ending after the leave", Slip("NEMOC", "25022008", "03032008"), "29022008", "S",
         {pensioner}, {}},
        {"a leave date after the slip", Slip("NEMOC", "03032008", "05032008"), "31122008", "S", {}, {}},
    };
    for (const tWarningCase& c : cases) {
        tBenefitContext context = Context();
        context.leaveDate = c.leave;
        context.pension = c.pension;
        // Whole lists are compared, so a changed order or a repeated warning fails as well.
        EXPECT_EQ(vypocty(c.slip, context).warnings, c.warnings2008) << c.name;
        EXPECT_EQ(vypocty2007(c.slip, context).warnings, c.warnings2007) << c.name;
    }
}

// No leave date is set, which keeps the warnings about benefits after the employment out of these
// results.
TEST(Benefits, ThePensionersLimitIsToldOncePerOpening) {
    const std::string limit =
        "POZOR! na limit 81 dní u starobních a plně invalidních důchodců! Prověřte si tento případ."_cp;
    tBenefitContext context = Context();
    context.pension = "S";
    context.forGrossWages = true;
    context.yearSickDays = 75;
    const tSlipValues slip = Slip("NEMOC", "03032008", "09032008");  // 7 days: 82 in the year
    tBenefitResult r = vypocty(slip, context);
    EXPECT_EQ(r.warnings, std::vector<std::string>{limit});
    EXPECT_TRUE(r.pensionerWarned);
    // The calculation remembers nothing between calls: the caller must carry the flag back into
    // the context, or the same warning would come again.
    context.pensionerWarned = r.pensionerWarned;
    EXPECT_TRUE(vypocty(slip, context).warnings.empty());
    // 81 days are within the limit; from the main window the limit is not asked.
    context.pensionerWarned = false;
    // 74 + 7 = 81 lies exactly on the limit. The flag has been cleared first, so the silence comes
    // from the day count.
    context.yearSickDays = 74;
    EXPECT_TRUE(vypocty(slip, context).warnings.empty());
    // Back to 82 days, which warned above, so that only the switch for gross wages can explain the
    // silence.
    context.yearSickDays = 75;
    context.forGrossWages = false;
    EXPECT_TRUE(vypocty(slip, context).warnings.empty());
}

TEST(Benefits, HolidaysOnWeekdaysCountAsWorkingDays) {
    // 24 to 28 March 2008: Easter Monday the 24th.
    const tBenefitResult r = vypocty(Slip("NEMOC", "22032008", "28032008"), Context());
    EXPECT_EQ(r.Value(sf::kCalendarDays), 7);
    // The slip starts on a Saturday, so seven days less one weekend leave five. The holiday stays
    // among them and is also reported separately; taking it out of the working days would give 4.
    EXPECT_EQ(r.Value(sf::kWorkingDays), 5);
    EXPECT_EQ(r.weekdayHolidays, 1);
}

}  // namespace
}  // namespace zido
