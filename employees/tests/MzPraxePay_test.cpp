#include "employees/MzPraxePay.h"

#include <gtest/gtest.h>

#include "services/cp.h"

namespace zido {
namespace {

TEST(PraxePay, DaysOnTheYearOf365Days) {
    struct Case { const char* from; const char* to; std::int64_t days; };
    for (const Case& c : {Case{"01012000", "31122000", 365}, Case{"01012000", "31122001", 730},
                          Case{"01022024", "29022024", 29}, Case{"01032024", "31032024", 31}}) {
        EXPECT_EQ(PraxeDayNumber(c.to) - PraxeDayNumber(c.from) + 1, c.days) << c.from << "-" << c.to;
    }
    for (const char* d : {"01011900", "31121900", "28022026", "01032026", "31122030"})
        EXPECT_EQ(PraxeDateOfDayNumber(PraxeDayNumber(d)), d);
}

TEST(PraxePay, KindsOfPeriods) {
    EXPECT_EQ(ClassifyPraxeKind("péče o dítě"_cp), PraxeKind::Care);
    EXPECT_EQ(ClassifyPraxeKind("jiná praxe"_cp), PraxeKind::Other);
    EXPECT_EQ(ClassifyPraxeKind("pra xe"), PraxeKind::Full);
    EXPECT_EQ(ClassifyPraxeKind("studium"), PraxeKind::None);
}

TEST(PraxePay, StepsTariffsAndNextStep) {
    struct Case {
        std::vector<PraxePeriod> periods;
        int payClass;
        const char* education;
        int years;
        int step;
        std::int32_t tariff;
        const char* postup;
    };
    const std::vector<Case> cases = {
        // Care counts at most 2190 days, other two thirds: 2190 + 200.
        {{{"01012000", "26032008", "pece"}, {"01012010", "27102010", "jina"}}, 1, "", 6, 2, 8250,
         "10.04.2016 = 01.04.2016"},
        // Class 12, level SV: 20 years less 7.
        {{{"01011990", "31122009", "praxe"}}, 12, "D1", 13, 3, 22100, "31.12.2015 = 01.12.2015"},
        // Class 5 with level Z: nothing deducted.
        {{{"01012020", "31122024", "praxe"}}, 5, "A", 5, 1, 10350, "31.12.2025 = 01.12.2025"},
        // Steps 5 and 6 have no next step.
        {{{"01011980", "31122009", "praxe"}}, 3, "", 30, 5, 10800, " = 01"},
        {{{"01011950", "31122009", "praxe"}}, 3, "", 60, 6, 11850, " = 01"},
        // The deduction never takes the years below 0.
        {{{"01012020", "31122020", "praxe"}}, 11, "B", 0, 1, 20350, "31.12.2026 = 01.12.2026"},
    };
    for (const Case& c : cases) {
        const PayStepOutcome out = ComputePayStep(c.periods, c.payClass, EducationLevel(c.education));
        EXPECT_EQ(out.years, c.years) << c.postup;
        EXPECT_EQ(out.step, c.step) << c.postup;
        EXPECT_EQ(out.tariff, c.tariff) << c.postup;
        EXPECT_EQ(out.postup, c.postup);
    }
    EXPECT_EQ(EducationLevel("Di"), "SV   ");
    EXPECT_EQ(EducationDeduction(12, "SV   "), 7);
    EXPECT_EQ(EducationDeduction(5, "Z    "), 0);
    EXPECT_EQ(PayClassOf("1 2"), 12);
    EXPECT_EQ(PayClassOf("   "), 1);
    EXPECT_EQ(PayStepOfYears(99), 1);
}

// The salary's coefficient is the workload field; a workload not filled in
// is refused with a message rather than giving a salary of 0.
TEST(PraxePay, CoefficientFromTheWorkload) {
    struct Case { long double workload; bool ok; };
    for (const Case& c : {Case{1.0L, true}, Case{0.5L, true}, Case{0.75L, true}, Case{0, false}, Case{-1, false}}) {
        const Result<long double> r = WorkloadCoefficient(c.workload, "00012");
        ASSERT_EQ(r.ok(), c.ok) << static_cast<double>(c.workload);
        if (c.ok) EXPECT_NEAR(static_cast<double>(r.value()), static_cast<double>(c.workload), 1e-9);
        else EXPECT_NE(r.error().find("00012"), std::string::npos);
    }
    EXPECT_EQ(PraxeSalary(22100, 0.5L), 11050);
    EXPECT_EQ(PraxeSalary(8750, 0.3333L), 2916);
}

}  // namespace
}  // namespace zido
