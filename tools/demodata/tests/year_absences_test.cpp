// The absences of the demo's first year (holiday, overtime, a sick leave
// across the end of October) as the accountant types them into the
// gross-wage window: each month an absence changes pays each of its
// employees what the hand-computed rows say, and the leave left at the end
// of the year is the year's entitlement less the leave taken.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/Prog.h"
#include "closing/HolidayEntitlements.h"
#include "gross/WageLine.h"
#include "net/SheetLine.h"
#include "platform/forms/keys.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/records/CumulativeItem.h"
#include "services/records/SickSlips.h"
#include "tools/demodata/DemoYear.h"
#include "tools/demodata/tests/small_company.h"
#include "tools/demodata/tests/year_windows.h"
#include "tools/demodata/tests/year_pays.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

class DemoYearAbsences : public SmallCompanyTest {
protected:
    // The year made from one main window; after each net-wage run the
    // payroll sheets are noted by employee, month and key.
    void MakeYear() {
        RemakeYearFolder(dir_, year_);
        InstallYearWindows();
        for (int month = 1; month <= 12; ++month) {
            ScriptDemoMonth(rig.script, month);
            rig.script.Then([this, month] {
                for (const tSheetLine& l : ReadFile<tSheetLine>(std::string(kSheetFile)))
                    sheets_[{l.personalNo.str(), month}][int{l.key}] += static_cast<double>(l.amount);
            });
        }
        rig.script.Key(forms::kVkEscape);
        TForm1 main;
        main.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
    }
    double Sum(const std::string& personalNo, int month, std::initializer_list<int> keys) {
        double sum = 0;
        for (int key : keys) sum += sheets_[{personalNo, month}][key];
        return sum;
    }

    const int year_ = rig.clock.Now().year - 1;
    ScopedModules modules_;
    std::map<std::pair<std::string, int>, std::map<int, double>> sheets_;
};

TEST_F(DemoYearAbsences, TheAbsencesArePaidAsComputedByHandAndTheLeaveLeftIsTheEntitlementLessTheLeaveTaken) {
    MakeYear();
    // Every hand-computed row of the absences against the month's sheets.
    for (const ExpectedPay* row = kAbsencePays; row->personalNo; ++row) {
        const std::string pn = row->personalNo;
        SCOPED_TRACE(pn + " month " + std::to_string(row->month));
        const double gross = Sum(pn, row->month, {180}), social = Sum(pn, row->month, {310, 338}),
                     health = Sum(pn, row->month, {312, 313, 374}), tax = Sum(pn, row->month, {334, 321}),
                     bonus = Sum(pn, row->month, {336});
        EXPECT_NEAR(gross, row->gross, 0.005);
        EXPECT_NEAR(Sum(pn, row->month, {301}), row->base, 0.005);
        EXPECT_NEAR(social, row->social, 0.005);
        EXPECT_NEAR(health, row->health, 0.005);
        EXPECT_NEAR(tax, row->tax, 0.005);
        EXPECT_NEAR(bonus, row->bonus, 0.005);
        EXPECT_NEAR(gross - social - health - tax + bonus, row->net, 0.005);
        EXPECT_NEAR(Sum(pn, row->month, {385, 390, 400}), row->paid, 0.005);
    }

    // The two slips of the sick leave: the October one left running, the
    // November one continuing its three calendar days; each handed its
    // number to its month's line of wage type 32 (in the month's archive of
    // lines), and its statutory compensation is what the month's sheet paid
    // (key 240).
    const std::vector<tSickSlip2009> slips = ReadFile<tSickSlip2009>(std::string(kSlip2009File));
    ASSERT_EQ(slips.size(), 2u);
    struct Slip {
        const char* from;
        const char* to;
        double continued, compensation;
        int month;
    } const wanted[] = {{"29102025", "31102025", 0, 2238, 10}, {"01112025", "12112025", 3, 5221, 11}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StrToIntLoose(slips[i].slipNo.view()), static_cast<int>(i) + 1);
        EXPECT_EQ(slips[i].personalNo.str(), "00010");
        EXPECT_EQ(slips[i].fromDate.str(), wanted[i].from);
        EXPECT_EQ(slips[i].toDate.str(), wanted[i].to);
        EXPECT_EQ(static_cast<double>(slips[i].continuedDays), wanted[i].continued);
        EXPECT_NEAR(static_cast<double>(slips[i].statutoryCompensation), wanted[i].compensation, 0.005);
        EXPECT_NEAR(Sum("00010", wanted[i].month, {240}), wanted[i].compensation, 0.005);
        int lines = 0;
        for (const tWageLine& line : ReadFile<tWageLine>("Mzhm" + std::to_string(year_) + ".0" +
                                                         std::to_string(wanted[i].month)))
            if (line.wageType == 32) {
                ++lines;
                EXPECT_EQ(line.personalNo.str(), "00010");
                EXPECT_EQ(static_cast<double>(line.sickSlipNo), static_cast<double>(i + 1));
            }
        EXPECT_EQ(lines, 1);
    }

    // The leave left after December: the year's entitlement (5 or 4 weeks
    // of 5 days, Labour Code § 212 and § 213) less the new leave taken, in
    // days (key 3) and hours (key 43) as the cumulative record counts them;
    // the old leave carried over from the year before (00001's 3 days, keys
    // 16 and 44) taken in July, none left.
    std::map<std::string, std::pair<double, double>> taken, takenOld;
    for (const tCumulativeItem& i : ReadFile<tCumulativeItem>(std::string(kCumulativeFile))) {
        if (i.key == 3) taken[i.personalNo.str()].first += static_cast<double>(i.amount);
        if (i.key == 43) taken[i.personalNo.str()].second += static_cast<double>(i.amount);
        if (i.key == 16) takenOld[i.personalNo.str()].first += static_cast<double>(i.amount);
        if (i.key == 44) takenOld[i.personalNo.str()].second += static_cast<double>(i.amount);
    }
    EXPECT_EQ(takenOld, (std::map<std::string, std::pair<double, double>>{{"00001", {3, 24}}}));
    struct Leave {
        const char* personalNo;
        double entitlement, takenDays, leftDays, leftHours;
    } const leave[] = {{"00001", 25, 5, 20, 160}, {"00002", 25, 12, 13, 104}, {"00008", 20, 12, 8, 64},
                       {"00010", 20, 8, 12, 96}};
    std::map<std::string, tEmployee> employees;
    for (const tEmployee& e : ReadFile<tEmployee>("pr2000.dta")) employees[e.personalNo.str()] = e;
    for (const Leave& l : leave) {
        SCOPED_TRACE(l.personalNo);
        ASSERT_TRUE(employees.contains(l.personalNo));
        const tEmployee& e = employees[l.personalNo];
        long double hours = 0, weeks = 0;
        EXPECT_EQ(static_cast<double>(SpoctiNarok(e, year_, hours, weeks)), l.entitlement);
        EXPECT_EQ(taken[l.personalNo].first, l.takenDays);
        EXPECT_EQ(taken[l.personalNo].second, l.takenDays * 8);
        EXPECT_EQ(static_cast<double>(e.newLeaveDays), l.entitlement - taken[l.personalNo].first);
        EXPECT_EQ(static_cast<double>(e.newLeaveDays), l.leftDays);
        EXPECT_EQ(StrToFloatLoose(e.newLeaveHours.view()), static_cast<double>(hours) - taken[l.personalNo].second);
        EXPECT_EQ(StrToFloatLoose(e.newLeaveHours.view()), l.leftHours);
        EXPECT_EQ(static_cast<double>(e.oldLeaveDays), 0);
        EXPECT_EQ(StrToFloatLoose(e.oldLeaveHours.view()), 0);
    }
}

}  // namespace
}  // namespace zido::testing
