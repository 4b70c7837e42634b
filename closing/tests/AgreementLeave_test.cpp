// The holiday of agreement workers and its report "DOVDOH".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "closing/AgreementLeave.h"
#include "closing/MonthClosing.h"
#include "closing/tests/closing_fixture.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "services/codepage.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/dates.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/pozri/Pozri_.h"

namespace zido::testing {
namespace {

tEmployee Worker(const std::string& pn, const std::string& name, const std::string& hire, const std::string& leave,
                 const std::string& until = "", const std::string& weeks = "") {
    tEmployee e = BlankEmployee();
    e.personalNo = pn;
    e.name = FitText(name, 30);
    e.hireDate = hire;
    e.leaveDate = leave;
    e.employedUntil = FitText(until, 15);
    e.leaveWeeksPerYear = FitText(weeks, 15);
    e.newLeaveHours = FitText("       5", 15);
    return e;
}

class AgreementLeave : public ClosingTest {
protected:
    // The worker's hours worked (key 2 of March, key 21 of April) and
    // holiday hours taken (key 43 of May) in the record.
    void Year(const std::vector<std::tuple<std::string, long double, long double>>& workers) {
        std::vector<tCumulativeItem> items;
        for (const auto& [pn, worked, taken] : workers) {
            items.push_back(Item(pn, 2, 3, worked / 2));
            items.push_back(Item(pn, 21, 4, worked - worked / 2));
            if (taken != 0) items.push_back(Item(pn, 43, 5, taken));
        }
        WriteData("mlnar.dta", Bytes(items));
    }
    tAgreementLeaveRun Run(int year) {
        tAgreementLeaveRun run;
        run.year = year;
        run.law = &DeliveredLaw();
        run.record = &fMzNar();
        for (const Status& s : fMzNar().OpenList("mlnar.dta")) EXPECT_TRUE(s.ok());
        return run;
    }
    std::vector<std::string> ReportLines(const std::string& file) { return ReportTextLines(Read(file)); }
};

TEST_F(AgreementLeave, HoursByTheLabourCodeFrom2024) {
    struct Case {
        std::string what;
        int year;
        tEmployee worker;
        long double worked, taken;
        long double hours;
        std::string last;  // the last line written for the worker, trimmed
    } cases[] = {
        {"100 hours: 5 weeks of 20 hours, 7.69, 8 hours", 2026, Worker("00001", "A", "01012026", "31122026"), 100, 0, 8,
         "Hod.dov. po výpočtu - mají být vyčerpány (proplaceny)     8.00  Dosud odprac.hod.=100.00  vyčerpané hod.ŘD =  0"_cp},
        {"99 hours: 4 weeks, 6.15, 7 hours", 2026, Worker("00001", "A", "01012026", "31122026"), 99, 0, 7, ""},
        {"80 hours and 8 taken: 7 less 8", 2026, Worker("00001", "A", "01012026", "31122026"), 80, 8, -1, ""},
        {"260 hours: 13 weeks give 20 hours exactly (1.54 an hour would give 21)", 2026,
         Worker("00001", "A", "01012026", "31122026"), 260, 0, 20, ""},
        {"the employer's 5 weeks: 13 weeks give 25 hours", 2026,
         Worker("00001", "A", "01012026", "31122026", "", "5"), 260, 0, 25, ""},
        {"79.99 hours: too few", 2026, Worker("00001", "A", "01012026", "31122026"), 79.99L, 0, 0,
         "Neodpracováno 80 hodin"_cp},
        {"1st to 27th: too short", 2026, Worker("00001", "A", "01032026", "27032026"), 100, 0, 0,
         "Neodpracováno 28 dnů"_cp},
        {"1st to 28th qualifies", 2026, Worker("00001", "A", "01032026", "28032026"), 100, 0, 8, ""},
        {"the end agreed when no date of leaving", 2026, Worker("00001", "A", "01032026", "00000000", "28032026"), 100,
         0, 8, ""},
        {"no end at all", 2026, Worker("00001", "A", "01032026", "00000000"), 100, 0, 0,
         "Datum ukončení je menší než datum počátku"_cp},
        {"before 2024 no holiday", 2023, Worker("00001", "A", "01012023", "31122023"), 260, 0, 0,
         "Dohody nemají v roce 2023 nárok na dovolenou."_cp},
        {"more than 300 hours: warned and computed (15 weeks, 23.08)", 2026,
         Worker("00001", "A", "01012026", "31122026"), 310, 0, 24, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Year({{"00001", c.worked, c.taken}});
        tAgreementLeaveRun run = Run(c.year);
        OpenReport("DOVDOH", kAgreementLeaveReportWidth);
        EXPECT_EQ(ComputeAgreementLeave(run, c.worker), c.hours);
        CloseReport();
        fMzNar().Finish();
        const std::vector<std::string> lines = ReportLines("DOVDOH.TXT");
        ASSERT_FALSE(lines.empty());
        if (!c.last.empty()) {
            EXPECT_EQ(CutBlanksLeft(CutBlanksRight(lines.back())), c.last);
        }
    }
    EXPECT_EQ(AgreementLeaveText(8), "           8.00");
    EXPECT_EQ(AgreementLeaveText(0), std::string(15, ' '));
}

TEST_F(AgreementLeave, TheReportLineForLineAndPrinted) {
    Year({{"00001", 100, 0}, {"00002", 310, 4}, {"00003", 50, 0}});
    tAgreementLeaveRun run = Run(2026);
    OpenReport("DOVDOH", kAgreementLeaveReportWidth);
    PrintAgreementLeaveHeader(run);
    ComputeAgreementLeave(run, Worker("00001", "Nováková Jana"_cp, "01012026", "31122026"));
    ComputeAgreementLeave(run, Worker("00002", "Dvořák Petr"_cp, "01022026", "00000000", "30112026"));
    ComputeAgreementLeave(run, Worker("00003", "Černý Jan"_cp, "01032026", "31122026"));
    ComputeAgreementLeave(run, Worker("00004", "Malá Eva"_cp, "15032026", "01032026"));
    CloseReport();
    fMzNar().Finish();

    std::string expected;
    ASSERT_EQ(ReadWholeFile(ZIDO_CLOSING_TEST_FOLDER "/DOVDOH.expected", expected), 0);
    std::vector<std::string> expectedLines;
    std::istringstream in(expected);
    for (std::string line; std::getline(in, line);) expectedLines.push_back(Utf8ToCp1250(line));
    EXPECT_EQ(ReportLines("DOVDOH.TXT"), expectedLines);

    ExpectPrintedAsItReads("DOVDOH");
}

TEST_F(AgreementLeave, AWorkerBeyondThePageLengthBeginsANewPage) {
    StationSettings station = Settings();
    station.PageLines = 12;
    ScopedSettings scoped(station);
    Year({{"00001", 100, 0}, {"00002", 310, 4}, {"00003", 100, 0}});
    tAgreementLeaveRun run = Run(2026);
    OpenReport("DOVDOH", kAgreementLeaveReportWidth);
    // The first worker begins the first page; the third finds 13 lines on it.
    for (const char* pn : {"00001", "00002", "00003"})
        ComputeAgreementLeave(run, Worker(pn, "A", "01012026", "31122026"));
    CloseReport();
    fMzNar().Finish();
    const std::vector<std::string> lines = ReportLines("DOVDOH.TXT");
    std::vector<std::size_t> pages;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(" L:   ") != std::string::npos) pages.push_back(i);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(lines[pages[1] - 2].substr(0, 1), "\f");
    EXPECT_EQ(lines[pages[1] + 7].substr(0, 6), "00003 ");
    EXPECT_EQ(run.page, 2);
}

// A record that cannot be read stops the step with its reason, naming the
// file, and no worker's hours are stored from what was not read.
TEST_F(AgreementLeave, ARecordThatCannotBeReadStopsTheStepAndStoresNothing) {
    tEmployee worker = Worker("00001", "A", "01012026", "31122026");
    worker.activityKind = FitText("A", static_cast<int>(worker.activityKind.view().size()));
    const std::string people = Bytes(std::vector<tEmployee>{worker});
    WriteData("pr2000.dta", people);
    std::filesystem::create_directory(HostPath(DataPath("mlnar.dta")));
    tClosingContext context;
    context.period = StageOf("NR", "12", "2026", 'O');
    context.law = &DeliveredLaw();
    const Status done = StoreAgreementLeave(context);
    ASSERT_FALSE(done.ok());
    EXPECT_NE(done.error().find("mlnar.dta"), std::string::npos) << done.error();
    EXPECT_EQ(ReadData("pr2000.dta"), people);
}

}  // namespace
}  // namespace zido::testing
