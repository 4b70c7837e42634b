// A payroll month from end to end through the main window: the gross-wage
// lines typed into the gross-wage window, the net-wage run started with
// "Čisté mzdy", the payroll sheets with the net pays that the insurance,
// the tax and its credits and a loan instalment leave, and a second run
// that writes the same sheets byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "accounting/InsuranceApportioning.h"
#include "accounting/MonthPostings.h"
#include "accounting/PayrollPostings.h"
#include "app/shell/Prog.h"
#include "closing/HolidayAveragesRun.h"
#include "closing/JmhzTransferItems.h"
#include "closing/MonthClosing.h"
#include "employees/tests/employee_fixture.h"
#include "gross/MzHM.h"
#include "health/HealthOverview.h"
#include "health/InsurerGroup.h"
#include "jmhz/JHxml.h"
#include "payments/InsuranceOverview.h"
#include "payments/LevyAccount.h"
#include "gross/WageLine.h"
#include "net/NetRunWindow.h"
#include "net/SheetLine.h"
#include "platform/forms/keys.h"
#include "registers/CodeListLookup.h"
#include "registers/Lookups.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/jobstore.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/codepage.h"
#include "services/records/WorkingTimeAccount.h"
#include "social/PremiumOverviewItems.h"
#include "social/SocialInsuranceList.h"
#include "services/cp.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoYear.h"
#include "tools/demodata/tests/foreign_card.h"
#include "tools/demodata/tests/small_company.h"
#include "ui/base/StandardDialogs.h"
#include "ui/pozri/Pozri_.h"
#include "worktime/KpdPostings.h"

namespace zido::testing {
namespace {

using namespace forms;

std::string MonthFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}



class PayrollMonth : public SmallCompanyTest {
protected:
    void SetUp() override {
        SmallCompanyTest::SetUp();
        MakeCompany();
        InstallGrossWages();
    }

    // The demo company made anew in the test's folder, its station files
    // and its own drives (as the demo maker gives them) with it.
    bool MakeTheDemoCompany() {
        std::filesystem::remove_all(dir_ / "data");
        for (const char* station : {"master.job", "prog.adr", "data.adr", "drives.map"})
            std::filesystem::remove(dir_ / station);
        return MakeDemoFolder(dir_.string(), ZIDO_PROGRAM_FOLDER, MonthFileText(ZIDO_DEMO_DATA_SET)) &&
               WriteDemoDrives(dir_.string(), dir_.string());
    }
    // Keys each followed by a short wait for the window they open.
    void Keys(std::initializer_list<int> keys) {
        for (int key : keys) rig.script.Key(key).Wait(20);
    }
    // A line of an hourly wage (type 6) typed into the gross-wage window:
    // the personal number, the type, the hours in its dialog, the line
    // stored with the job order offered.
    void TypeHourlyLine(const std::string& personalNo, const std::string& hours) {
        rig.script.Key(FunctionKey(4)).Wait(20).Type(personalNo);
        Keys({kVkDown});
        rig.script.Type("06");
        Keys({kVkDown, kVkDown});
        rig.script.Wait(100).Type(hours);
        Keys({FunctionKey(2), FunctionKey(2), FunctionKey(2)});
    }
    // A holiday line: the personal number, the type, the days of leave in
    // its dialog (the hours follow the days, the rate is the average),
    // the line stored with the job order offered.
    void TypeHolidayLine(const std::string& personalNo, const std::string& type, const std::string& days) {
        rig.script.Key(FunctionKey(4)).Wait(20).Type(personalNo);
        Keys({kVkDown});
        rig.script.Type(type);
        Keys({kVkDown});
        rig.script.Wait(100).Type(days);
        Keys({kVkDown, FunctionKey(2), FunctionKey(2), FunctionKey(2)});
    }
    // "Čisté mzdy" on the main window: the first action, the company data
    // confirmed, the payslips one to a sheet, and No to the two questions
    // of the deductions' bank files; Esc then ends the main window. When
    // employees stay below the minimum health base, the run ends in the
    // viewer of their protocol, which is noted and left with Esc.
    void RunNetWagesOnTheMainWindow(bool lowHealthBases = false) {
        rig.script.Click("BCM").Wait(20);
        Keys({kVkReturn, FunctionKey(2), FunctionKey(2), FunctionKey(2)});
        for (int i = 0; i < 2; ++i)
            rig.script.Then([this] { answered_ += rig.script.Shows("[Ne]") ? 1 : 0; }).Key('N').Wait(20);
        if (lowHealthBases) {
            rig.script.Then([this] { lowBasesShown_ = rig.script.ScreenText(); }).Key(kVkEscape).Wait(20);
        }
        rig.script.Key(kVkEscape);
        TForm1 main;
        main.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
    }
    // "Přenos mezd do nárustu" on the main window: the drive of the backup,
    // then (no backup program here) on without a copy; the company's two
    // windows left as shown; the month confirmed; the two reports looked at.
    void CloseTheMonthOnTheMainWindow(const tProcessingStage& run) {
        rig.script.Click("BNR").Wait(20);
        Keys({kVkReturn});
        rig.script.Key('A').Wait(20);
        Keys({kVkEscape, kVkEscape, kVkReturn});
        // At the end of a quarter the rate of the accident insurance, as offered.
        if (StrToIntLoose(run.month.view()) % 3 == 0) Keys({kVkReturn});
        rig.script.Then([this] { reports_ += rig.script.Shows("DOHODY - N") ? 1 : 0; }).Key(kVkEscape).Wait(20);
        rig.script.Then([this] { reports_ += rig.script.Shows("PROT_PROHL") || rig.script.Shows("prot_prohl") ? 1 : 0; });
        Keys({kVkEscape});
    }
    // The net-wage run and the closing of its month from one main window,
    // the closing complete; the month as the run left it.
    tProcessingStage RunAndCloseTheMonth() {
        RunNetWagesOnTheMainWindow(true);
        const tProcessingStage run = ReadFile<tProcessingStage>("MZRozpr.dta").at(0);
        CloseTheMonthOnTheMainWindow(run);
        rig.script.Key(kVkEscape);
        TForm1 main;
        main.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(ReadFile<tProcessingStage>("MZRozpr.dta").at(0).step, 'P');
        return run;
    }
    // The net pay of every employee in whole crowns: cash (key 400) or to
    // the account (key 385); a net pay of 0 is stored as the zero marker.
    std::map<std::string, double> NetPays() const {
        std::map<std::string, double> pays;
        for (const tSheetLine& l : ReadFile<tSheetLine>(std::string(kSheetFile)))
            if (l.key == 385 || l.key == 400) pays[l.personalNo.str()] += std::round(static_cast<double>(l.amount));
        return pays;
    }

    // The demo company made anew, its cards changed by `change`, its month
    // closed from the main window with every overview, and the month's
    // report built from the items as the closing leaves them, no item typed
    // by hand, and held to the published schema: the report's text (empty
    // when it was not built).
    std::string DemoMonthsReport(const std::function<void(tEmployee&)>& change) {
        if (!MakeTheDemoCompany()) {
            ADD_FAILURE() << "the demo company was not made";
            return {};
        }
        ResetFolderCaches();
        std::vector<tEmployee> staff = ReadFile<tEmployee>("pr2000.dta");
        for (tEmployee& e : staff) change(e);
        WriteFile<tEmployee>("pr2000.dta", staff);
        InstallMonthClosing();
        InstallSocialInsuranceList();
        InstallHealthOverview();
        InstallPremiumOverviewItems();
        Modules().Register(handover::kJmhzIdentifier, [](std::string_view pn) { return RepeatableJmhzId(pn); });
        const tProcessingStage run = RunAndCloseTheMonth();

        const int month = StrToIntLoose(run.month.view()), year = StrToIntLoose(run.year.view());
        const Status built = fJHXML().BuildReport(
            {.items = DataPath(JmhzMonthFileName(year, month)), .output = DataPath("HL_JMHZ.xml"), .chosen = {}});
        if (!built) {
            ADD_FAILURE() << Cp1250ToUtf8(built.error());
            return {};
        }
        const std::filesystem::path xml = dir_ / "data" / "HL_JMHZ.xml";
        EXPECT_EQ(std::system(("xmllint --noout --schema " + std::string(ZIDO_JMHZ_SCHEMAS) + "/jmhzPodani.xsd " +
                               xml.string() + " 2>/dev/null").c_str()),
                  0);
        return MonthFileText(xml);
    }
    // The form of an employee in a report's text; empty when it has none.
    static std::string FormOf(const std::string& text, std::string_view personalNo) {
        const std::size_t at = text.find("<idFormulare>" + RepeatableJmhzId(personalNo));
        if (at == std::string::npos) return {};
        return text.substr(at, text.find("</formularOsoby>", at) - at);
    }

    // The protocol's lines that hold the text.
    int Protocol(std::string_view text) const {
        int n = 0;
        for (const tProtocolRecord& r : ReadFile<tProtocolRecord>("PROTOKOL.PRT"))
            n += r.line.view().find(text) != std::string_view::npos ? 1 : 0;
        return n;
    }

    ScopedModules modules_;
    int answered_ = 0;
    std::string lowBasesShown_;
    int reports_ = 0;
};

TEST_F(PayrollMonth, GrossLinesTypedThenTheRunGivesTheNetPaysAndARepeatGivesTheSameSheets) {
    rig.script.Resize({150, 42}).Click("BHM").Wait(20).Key(FunctionKey(2)).Wait(20);
    TypeHourlyLine("00001", "160");
    TypeHourlyLine("00002", "160");
    TypeHourlyLine("00003", "160");
    rig.script.Key(kVkEscape).Wait(20);
    RunNetWagesOnTheMainWindow();
    EXPECT_EQ(answered_, 2);
    // The notes of the run: where the electronic payslips are, and at its
    // end that it is done, whom it computed and what it made.
    ASSERT_EQ(messages_.messages().size(), 2u);
    EXPECT_TRUE(messages_.messages()[0].starts_with("Výplatní lístky pro elektronické rozeslání"_cp));
    EXPECT_NE(messages_.messages()[1].find(" jsou zpracovány. Spočteno pracovníků: 3.\nVytvořené sestavy"_cp),
              std::string::npos)
        << Cp1250ToUtf8(messages_.messages()[1]);
    EXPECT_NE(messages_.messages()[1].find("\n  MZ71 - výplatní lístky\n"_cp), std::string::npos);

    const std::vector<tWageLine> lines = ReadFile<tWageLine>("MzHM.dta");
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<tProcessingStage> stage = ReadFile<tProcessingStage>("MZRozpr.dta");
    ASSERT_EQ(stage.size(), 1u);
    EXPECT_EQ(stage[0].stage.str() + stage[0].step, "CM0");
    // 34 400 + 1 200 less 7.1 % and 4.5 % and 15 % after the credit;
    // 40 000 less the same and the instalment of 2 000; 25 600 of the
    // pensioner, who pays 0.6 % of social insurance.
    EXPECT_EQ(NetPays(), (std::map<std::string, double>{{"00001", 28700}, {"00002", 29930}, {"00003", 23024}}));
    const std::string sheets = Read("data/ml.dta");

    // The same run again: the same sheets, byte for byte.
    RunNetWagesOnTheMainWindow();
    EXPECT_EQ(answered_, 4);
    EXPECT_EQ(messages_.messages().size(), 4u);
    EXPECT_EQ(ReadFile<tWageLine>("MzHM.dta").size(), 3u);
    EXPECT_EQ(Read("data/ml.dta"), sheets);
}

// The demo company of the run command: its month run as it is delivered,
// with the books kept (its chart of accounts holds every account that the
// keys book to, so no account is reported missing), gives each employee a
// net pay that the gross wage, the insurance, the tax and the credits and
// the loan's instalment explain; the agreement worker has no line.
TEST_F(PayrollMonth, TheDemoCompanysMonthGivesEveryEmployeeItsNetPay) {
    ASSERT_TRUE(MakeTheDemoCompany());
    ResetFolderCaches();
    RunNetWagesOnTheMainWindow(true);
    EXPECT_EQ(answered_, 2);
    ASSERT_EQ(messages_.messages().size(), 2u);
    EXPECT_NE(messages_.messages()[1].find("Spočteno pracovníků: 10."_cp), std::string::npos);
    // The part-timer's health base is below the minimum wage: the run ends
    // showing her in the protocol, so that her top-up can be entered.
    EXPECT_NE(lowBasesShown_.find("00004 Procházková Eva"_cp), std::string::npos) << lowBasesShown_;
    EXPECT_NE(lowBasesShown_.find("Konec protokolu o vyměř. zákl. zdravotního pojištění"_cp), std::string::npos);
    // The hourly wages are paid for the working days of the month of the
    // tests' clock, March 2026: 22 days, 176 hours. Of 00003: 176 x 215 +
    // 1 200 = 39 040; less 2 772 (7.1 %), 1 757 (a third of 13.5 % rounded
    // up) and 5 865 - 2 570 of tax (15 % of 39 100) gives 31 216. Of 00008:
    // 176 x 205 + 800 = 36 880 less 2 619, 1 660 and 5 535 - 2 570: 29 636.
    EXPECT_EQ(NetPays(), (std::map<std::string, double>{{"00001", 50471},
                                                        {"00002", 30828},
                                                        {"00003", 31216},
                                                        {"00004", 16516},
                                                        {"00005", 18150},
                                                        {"00006", 0},
                                                        {"00007", 30664},
                                                        {"00008", 29636},
                                                        {"00009", 23488},
                                                        {"00010", 25166}}));
    // The working-time account of 00005: his month as worked (22 days of 6
    // hours, 19 500 + 1 182 + 296 of overtime) beside the fixed wage paid,
    // on the payslip and in the month of the year table.
    const std::string wrk = Read("mzkpd.wrk");
    ASSERT_EQ(wrk.size(), sizeof(tKpdMonthTotals));
    tKpdMonthTotals totals[1];
    std::memcpy(totals, wrk.data(), sizeof totals);
    EXPECT_EQ(CutBlanks(totals[0].personalNo.view()), "00005");
    EXPECT_DOUBLE_EQ(static_cast<double>(totals[0].workedHours), 132);
    EXPECT_DOUBLE_EQ(static_cast<double>(totals[0].earnedWage), 20978);
    const std::vector<tKpdYear> year = ReadFile<tKpdYear>(std::string(kKpdYearFile));
    ASSERT_EQ(year.size(), 1u);
    EXPECT_EQ(year[0].personalNo.str(), "00005");
    const int m = StrToIntLoose(ReadFile<tProcessingStage>("MZRozpr.dta").at(0).month.view()) - 1;
    const double stored[] = {132, 20978, 0, 0, 132, 19500};
    for (int g = 0; g < kKpdGroups; ++g) {
        EXPECT_DOUBLE_EQ(static_cast<double>(year[0].values[g][m]), stored[g]) << "group " << g;
        EXPECT_DOUBLE_EQ(static_cast<double>(year[0].values[g][kKpdSum - 1]), stored[g]) << "group " << g;
    }
}

// The demo company's month with holiday: a line of old leave (type 13) for
// the hourly worker 00003 and a line of new leave (type 23) for 00008,
// typed into the gross-wage window, then the net run and its payslips.
// Every figure computed by hand by the law of 2026 (the month of the tests'
// clock, March: 22 working days, 176 hours):
// 00003: 176 h x 215 = 37 840; 2 days = 16 h of old leave at the current
//   average 224.10, not at the old leave's own 218.70 (any leave is paid
//   at the average of the quarter it is taken in, Labour Code § 222 (1) and
//   § 351) = 3 585.60, paid in whole crowns 3 586; supplement 1 200; gross
//   42 626. Social 7.1 % = 3 026.45, up 3 027; health 13.5 % = 5 754.51, up
//   5 755, a third up 1 919 (act 592/1992 Sb. § 3 and § 9); tax base up to
//   whole hundreds 42 700, 15 % = 6 405 less the credit 2 570 = 3 835 (act
//   586/1992 Sb. § 16 and § 38h); deductions 8 781; cash 33 845.
// 00008: 176 h x 205 = 36 080; 3 days = 24 h of new leave x 213.90 =
//   5 133.60, 5 134; shift 800; gross 42 014. Social 2 982.99, up 2 983;
//   health 5 671.89, up 5 672, a third up 1 891; tax 15 % of 42 100 =
//   6 315 less 2 570 = 3 745; deductions 8 619; to the account 33 395.
TEST_F(PayrollMonth, TheDemoCompanysMonthWithHolidayIsPaidToTheCrown) {
    ASSERT_TRUE(MakeTheDemoCompany());
    ResetFolderCaches();
    rig.script.Resize({150, 42}).Click("BHM").Wait(20).Key(FunctionKey(2)).Wait(20);
    TypeHolidayLine("00003", "13", "2");
    TypeHolidayLine("00008", "23", "3");
    rig.script.Key(kVkEscape).Wait(20);
    RunNetWagesOnTheMainWindow(true);

    struct Figure {
        const char* personalNo;
        int key;
        double amount;
        std::string printed;  // the payslip's line of the key
    } const figures[] = {
        {"00003", 16, 2, " 16 Dovol.stará-dny                  2.00"_cp},
        {"00003", 44, 16, " 44 Dovol.stará-hodiny              16.00"_cp},
        {"00003", 101, 37840, "101 Základní mzda               37 840.00"_cp},
        {"00003", 118, 3586, "118 Dovolená stará-náhrada       3 586.00"_cp},
        {"00003", 120, 1200, "120 Příplatek-ztížené prostř     1 200.00"_cp},
        {"00003", 180, 42626, "180 Hrubá mzda celkem           42 626.00 **"_cp},
        {"00003", 310, 3027, "310 SP zaměstnanec               3 027.00"_cp},
        {"00003", 313, 1919, "313 ZP zaměstnanec               1 919.00"_cp},
        {"00003", 316, 42700, "316 Základ daně zálohy          42 700.00 *"_cp},
        {"00003", 334, 3835, "334 Záloha daně po slevách       3 835.00 *D"_cp},
        {"00003", 380, 8781, "380 Srážky celkem                8 781.00 **"_cp},
        {"00003", 400, 33845, "400 Výplata hotově              33 845.00 ***"_cp},
        {"00008", 3, 3, "  3 Dovol.nová-dny                   3.00"_cp},
        {"00008", 43, 24, " 43 Dovol.nová-hodiny               24.00"_cp},
        {"00008", 101, 36080, "101 Základní mzda               36 080.00"_cp},
        {"00008", 103, 5134, "103 Dovolená nová-náhrada        5 134.00"_cp},
        {"00008", 180, 42014, "180 Hrubá mzda celkem           42 014.00 **"_cp},
        {"00008", 310, 2983, "310 SP zaměstnanec               2 983.00"_cp},
        {"00008", 313, 1891, "313 ZP zaměstnanec               1 891.00"_cp},
        {"00008", 334, 3745, "334 Záloha daně po slevách       3 745.00 *D"_cp},
        {"00008", 380, 8619, "380 Srážky celkem                8 619.00 **"_cp},
        {"00008", 385, 33395, "385 Výplata na účet             33 395.00 ***"_cp},
    };
    std::map<std::pair<std::string, int>, double> sheet;
    for (const tSheetLine& l : ReadFile<tSheetLine>(std::string(kSheetFile)))
        sheet[{l.personalNo.str(), l.key}] += static_cast<double>(l.amount);
    const std::string payslips = MonthFileText(dir_ / "MZ71.TXT");
    auto payslipOf = [&](const std::string& personalNo) {
        const std::size_t at = payslips.find(("OSČ.: "_cp) + personalNo);
        if (at == std::string::npos) return std::string();
        return payslips.substr(at, payslips.find('\f', at) - at);
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(std::string(f.personalNo) + " key " + std::to_string(f.key));
        EXPECT_DOUBLE_EQ(sheet[std::make_pair(std::string(f.personalNo), f.key)], f.amount);
        EXPECT_NE(payslipOf(f.personalNo).find(f.printed), std::string::npos) << Cp1250ToUtf8(payslipOf(f.personalNo));
    }
    // The leave taken is gone from the balances the payslips show.
    EXPECT_NE(payslipOf("00003").find("NÁROK STARÉ DOV.:  0.0      NOVÉ: 20.0"_cp), std::string::npos);
    EXPECT_NE(payslipOf("00008").find("NÁROK STARÉ DOV.:  0.0      NOVÉ: 17.0"_cp), std::string::npos);
}

// The demo company's month as the run command's demo makes it (the wages by
// the automatic lines, F7), walked through the main window: a holiday and a
// sick leave entered after the automatic lines; the net-wage run started
// names the wages they do not reduce and, answered No, runs nothing; F9 and
// F7 make the wages anew, F7 once more adds nothing, and the run pays each
// employee the days of the month less his absences. Every figure by hand,
// by the law of 2026, in the month of the tests' clock (March 2026: 22
// working days, no holiday; the monthly wages are divided by 22):
// 00001 (52 000, personal evaluation 6 000), 2 days of new leave: 20 days,
//   160 hours; 52 000 / 22 x 20 = 47 272.73, 47 273; 6 000 / 22 x 20 =
//   5 454.55, 5 455; the holiday 16 hours x 348.60 = 5 577.60, 5 578; with
//   the management supplement of 3 000 a gross wage of 61 306.
// 00002 (38 500), sick 9 to 13 March, 5 working days of 8 hours paid by the
//   employer: 17 days, 136 hours; 38 500 / 22 x 17 = 29 750; the wage
//   compensation of 40 hours at 60 % of the average 226.40 reduced to 90 %
//   (below the first limit of 285.78): 40 x 203.76 x 0.6 = 4 890.24, up
//   4 891; the gross wage 29 750 (the compensation is not a wage).
// The others work all 22 days: the hourly wages 176 hours x 215 = 37 840
// (00003) and x 205 = 36 080 (00008), the monthly wages in full.
TEST_F(PayrollMonth, TheDemoMonthPaysTheDaysWorkedWhenAbsencesAreEnteredAfterTheAutomaticLines) {
    ASSERT_TRUE(MakeTheDemoCompany());
    // The wages of the month come from the automatic lines, as in the demo.
    std::filesystem::remove(dir_ / "data" / "MzHM.dta");
    InstallYearWindows();
    const int month = StrToIntLoose(ReadFile<tProcessingStage>("MZRozpr.dta").at(0).month.view());

    // Gross wages: the period, the automatic lines (no attendance recap:
    // on without it), then the absences.
    rig.script.Resize({150, 42}).Click("BHM").Wait(20).Key(FunctionKey(2)).Wait(20);
    Keys({FunctionKey(7), 'A'});
    TypeHolidayLine("00001", "23", "2");
    rig.script.Key(FunctionKey(4)).Wait(20).Type("00002");
    Keys({kVkDown});
    rig.script.Type("32");
    Keys({kVkDown});
    rig.script.Wait(100).Key(kVkTab).Wait(20).Type("nemoc").Key(kVkTab).Key(kVkTab).Wait(20).Type("09");
    rig.script.Key(kVkTab).Wait(20).Type("13");
    Keys({FunctionKey(2), 'N', FunctionKey(2), kVkEscape});

    // The net-wage run: the question before anything runs, answered No.
    std::string asked, stageAfterNo;
    rig.script.Click("BCM").Wait(20);
    Keys({kVkReturn});
    rig.script.Then([&] { asked = rig.script.ScreenText(); }).Key('N').Wait(20).Then([&] {
        const tProcessingStage stage = ReadFile<tProcessingStage>("MZRozpr.dta").at(0);
        stageAfterNo = stage.stage.str() + stage.step;
    });

    // Gross wages: F9 answered Yes, F7, F7 once more, the part-timer's
    // top-up as the demo enters it.
    std::size_t linesAfterF7 = 0;
    rig.script.Click("BHM").Wait(20).Key(FunctionKey(2)).Wait(20);
    Keys({FunctionKey(9), 'A', FunctionKey(7)});
    rig.script.Then([&] { linesAfterF7 = ReadFile<tWageLine>("MzHM.dta").size(); });
    Keys({FunctionKey(7)});
    rig.script.Then([&] { EXPECT_EQ(ReadFile<tWageLine>("MzHM.dta").size(), linesAfterF7); });
    QueueDemoTopUp(rig.script);
    Keys({kVkEscape});
    // The demo's net-wage run of the month.
    for (const DemoPress& press : DemoMonthPresses(month, false))
        if (press.button == "BCM") press.queue(rig.script);
    rig.script.Key(kVkEscape);
    TForm1 main;
    main.ShowModal();
    EXPECT_TRUE(rig.script.Finished());

    // The wages named in one message, then the question, which opens on No.
    const std::string named = "Mzdy vzniklé automatem nejsou kráceny o doby vykázané po nich:\n"_cp +
                              "os.č. 00001  TM 91  22.0 dne, po něm TM 23   2.0 dne\n"_cp +
                              "os.č. 00002  TM 91  22.0 dne, po něm TM 32   5.0 dne\n"_cp +
                              "V hrubých mzdách je vytvoří znovu F7."_cp;
    EXPECT_EQ(std::ranges::count(messages_.messages(), named), 1);
    EXPECT_NE(asked.find("Pokračovat ve zpracování čistých mezd?"_cp), std::string::npos) << Cp1250ToUtf8(asked);
    EXPECT_EQ(stageAfterNo, "HM0");
    const tProcessingStage stage = ReadFile<tProcessingStage>("MZRozpr.dta").at(0);
    EXPECT_EQ(stage.stage.str() + stage.step, "CM0");

    // One wage line of the automat for each employee, none deleted twice;
    // the fixed wage of the working-time account (type 96) for 00005.
    std::map<std::string, int> wages;
    for (const tWageLine& l : ReadFile<tWageLine>("MzHM.dta"))
        if (l.wageType == 91 || l.wageType == 92 || l.wageType == 96) ++wages[l.personalNo.str()];
    EXPECT_EQ(wages, (std::map<std::string, int>{{"00001", 1}, {"00002", 1}, {"00003", 1}, {"00004", 1},
                                                 {"00005", 1}, {"00007", 1}, {"00008", 1}, {"00009", 1},
                                                 {"00010", 1}}));
    std::map<std::pair<std::string, int>, double> sheet;
    for (const tSheetLine& l : ReadFile<tSheetLine>(std::string(kSheetFile)))
        sheet[{l.personalNo.str(), l.key}] += static_cast<double>(l.amount);
    const struct {
        const char* personalNo;
        int key;
        double amount;
    } figures[] = {
        {"00001", 1, 20},      {"00001", 2, 160},     {"00001", 3, 2},      {"00001", 101, 47273},
        {"00001", 102, 5455},  {"00001", 103, 5578},  {"00001", 180, 61306},
        {"00002", 1, 17},      {"00002", 2, 136},     {"00002", 101, 29750}, {"00002", 240, 4891},
        {"00002", 180, 29750},
        {"00003", 1, 22},      {"00003", 101, 37840}, {"00004", 1, 22},     {"00004", 101, 19000},
        {"00005", 1, 22},      {"00005", 112, 19500}, {"00007", 1, 22},     {"00007", 101, 41000},
        {"00008", 1, 22},      {"00008", 101, 36080}, {"00009", 1, 22},     {"00009", 101, 32000},
        {"00010", 1, 22},      {"00010", 101, 30500},
    };
    for (const auto& f : figures)
        EXPECT_DOUBLE_EQ(sheet[std::make_pair(std::string(f.personalNo), f.key)], f.amount)
            << f.personalNo << " key " << f.key;
}

// The demo company's month closed from the main window after its net
// wages: every step in its order, the letters to P, the reports of the
// agreement workers' leave and of the missing declarations shown, and the
// next gross-wage opening in the next month.
TEST_F(PayrollMonth, TheDemoCompanysMonthIsClosedAndTheNextMonthOpens) {
    ASSERT_TRUE(MakeTheDemoCompany());
    ResetFolderCaches();
    InstallMonthClosing();
    // Repeatable report identifiers, for the expected item file.
    Modules().Register(handover::kJmhzIdentifier, [](std::string_view pn) { return "id-" + std::string(pn); });
    RunNetWagesOnTheMainWindow(true);
    const tProcessingStage run = ReadFile<tProcessingStage>("MZRozpr.dta").at(0);

    CloseTheMonthOnTheMainWindow(run);
    // The closed month, then the next gross-wage opening in the next month
    // (its period window confirmed with F2, its list left with Esc).
    std::string closed, offered;
    rig.script.Then([&] {
        const tProcessingStage stage = ReadFile<tProcessingStage>("MZRozpr.dta").at(0);
        closed = stage.stage.str() + stage.month.str() + stage.year.str() + stage.step;
    });
    rig.script.Click("BHM").Wait(20).Then([&] {
        const std::optional<forms::Cell> at = rig.script.Find("Zpracovávaný měsíc"_cp);
        if (at) offered = rig.script.Row(at->row) + "|" + rig.script.Row(at->row + 1);
    });
    Keys({forms::FunctionKey(2), kVkEscape});
    rig.script.Key(kVkEscape);
    TForm1 main;
    main.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(reports_, 2);
    // Of the missing declarations only the one of the employee who signed
    // none and has no credit: the others' are saved as the declaration
    // window keeps them.
    EXPECT_EQ(Read("prot_prohl.txt"),
              "SEZNAM CHYBÉJÍCÍCH PROHLÁŠENÍ K DANI\r\n00009 "_cp + FitText("Svoboda Martin", 30) + "\r\n");
    EXPECT_EQ(closed, "NR" + run.month.str() + run.year.str() + "P");
    const int next = StrToIntLoose(run.month.view()) % 12 + 1;
    const int nextYear = StrToIntLoose(run.year.view()) + (next == 1 ? 1 : 0);
    EXPECT_NE(offered.find((next < 10 ? "0" : "") + std::to_string(next)), std::string::npos) << offered;
    EXPECT_NE(offered.find(std::to_string(nextYear)), std::string::npos) << offered;
    EXPECT_EQ(Protocol("START - mznr80"), 1);
    // P1-04 of the month at the net run's step I, of the year at the closing's step L.
    EXPECT_EQ(Protocol("KONEC - mzcm76"), 2);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "mlnar.dta"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / ("Mlnr" + run.year.str() + ".dta")));
    // The month's report items, company items included, as worked out by
    // hand from the demo company's records and payroll sheets.
    std::vector<std::string> items;
    for (const tJmhzItem& r : ReadFile<tJmhzItem>(JmhzMonthFileName(StrToIntLoose(run.year.view()),
                                                                    StrToIntLoose(run.month.view()))))
        items.push_back(Cp1250ToUtf8(r.employee.str() + "|" + r.child.str() + "|" + r.itemId.str() + "|" +
                                     CutBlanksRight(r.value.view())));
    std::vector<std::string> expected;
    std::istringstream in(MonthFileText(std::filesystem::path(ZIDO_LISTINGS_EXPECTED) / "JHVyk.txt"));
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    EXPECT_EQ(items, expected);

    // The holiday-pay averages of the closed month (picked alone), per hour,
    // not written: the report line for line.
    AverageRunChoice choice;
    choice.period = AveragePeriod::Months;
    choice.months[static_cast<std::size_t>(StrToIntLoose(run.month.view()))] = true;
    choice.method = 1;
    choice.write = false;
    choice.rewards = [] { return 1; };
    const std::string employees = Read("data/pr2000.dta");
    ASSERT_TRUE(RunHolidayAverages(choice).ok());
    // Worked out by hand from the month's gross wages (key 101 and the
    // supplements of class 1) over the hours worked (key 2), e.g. 00003:
    // 39 040 / 176 = 221.82 an hour; a day of 8 hours x 5 x 4.348 weeks
    // gives the month 38 578.62, less 11.6 % (7.1 % social, a third of
    // 13.5 % health) = 4 475.12 and the tax of 38 600 at 15 % = 5 790 less
    // the credit 2 570: 30 883.50. The part-timer 00004: 19 000 / 88 hours;
    // 00001 has two children (credits 2 570 + 1 267 + 1 860), 00009 no
    // credit, 00010 the partial-invalidity credit of 210; the agreement
    // worker 00006 has no hours.
    std::vector<std::string> report;
    std::istringstream text(Cp1250ToUtf8(MonthFileText(dir_ / "mz92.TXT")));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (std::size_t at; (at = line.find(TodayText())) != std::string::npos;) line.replace(at, TodayText().size(), "<dnes>");
        report.push_back(line);
    }
    std::vector<std::string> expectedReport;
    std::istringstream wanted(MonthFileText(std::filesystem::path(ZIDO_LISTINGS_EXPECTED) / "mz92.txt"));
    for (std::string line; std::getline(wanted, line);) expectedReport.push_back(line);
    EXPECT_EQ(report, expectedReport);
    // Not written: the employees are as they were.
    EXPECT_EQ(Read("data/pr2000.dta"), employees);
}

// The demo company's month of the working-time account closed from the main
// window with the books kept: the account's entries of its employee 00005
// (the basic wage of his lines and the overtime's wage and supplement, the
// payable replaced by the internal account of the settings) and the
// employer's insurance on them, in the account's documents of the month,
// reach the books once, after the payroll's; nothing is left beside them.
TEST_F(PayrollMonth, TheWorkingTimeAccountsMonthReachesTheBooksOnce) {
    ASSERT_TRUE(MakeTheDemoCompany());
    ResetFolderCaches();
    InstallMonthClosing();
    InstallPayrollPostings();
    InstallMonthPostings();
    InstallInsuranceApportioning();
    InstallHealthOverview();
    InstallKpdPostings();
    Modules().Register(handover::kJmhzIdentifier, [](std::string_view pn) { return "id-" + std::string(pn); });
    const tProcessingStage run = RunAndCloseTheMonth();

    const std::string month = run.month.str(), year = run.year.str();
    const std::string document = "MZ" + ZeroPadded(kKpdDocumentOffset + StrToIntLoose(month) * 100 + 1, 4);
    std::vector<std::string> account;
    bool payrollFirst = true, seenAccount = false;
    for (const tAccountingEntry& e : ReadFile<tAccountingEntry>("mzuc.dta")) {
        const bool own = e.text.view().starts_with("MzdyKPD");
        if (!own && seenAccount) payrollFirst = false;
        seenAccount = seenAccount || own;
        if (!own) continue;
        std::string text = e.text.str();
        text.erase(text.find_last_not_of(' ') + 1);
        EXPECT_EQ(e.prescriptionNo.str(), document);
        account.push_back(e.lineNo.str() + " " + text + " | " + e.debitAccount.str() + " " + e.debitCentre.str() +
                          " | " + e.creditAccount.str() + " " + e.creditCentre.str() + " | " +
                          std::to_string(e.amount));
    }
    EXPECT_TRUE(payrollFirst);
    // Key 101: the basic wage 19,500 and the overtime's wage 1,182; key
    // 151: the supplement 296; both in the bases: social insurance 24.8 % of
    // 20,978 (5,202.54), health 9 % (1,888.02). Step N has used up the
    // insurers' shares of the split by insurer: the difference carries the
    // whole health insurance, on the centre that key 401 names.
    EXPECT_EQ(account, (std::vector<std::string>{
                           "01 MzdyKPD-klic 101 | 521000 00300 | 379000 00300 | 206820000",
                           "02 MzdyKPD-klic 151 | 521000 00300 | 379000 00300 | 2960000",
                           "03 MzdyKPD-sociální poj.-firma | 524000 00300 | 336100 00300 | 52025400"_cp,
                           "04 MzdyKPD-zdravotní poj.-firma | 524000 00300 | 000000 00000 | 18880200"_cp,
                           "05 MzdyKPD-zdravotní poj.-rozdíl | 000000 00000 | 336200 00100 | 18880200"_cp,
                       }));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mzuckpd.dta"));
    EXPECT_EQ(Read("data/" + std::string(kKpdPostedPeriodFile)), year + month);
}

// The demo company's month closed from the main window with its
// health-insurance overview (step D): its employees at VZP, OZP, ČPZP, the
// ministry's insurer, the military and the Škoda insurer, one of them at an
// insurer missing from the insurers' list. The report, every insurer's
// files, the notice, the key files, the levy accounts, the year's overview,
// the sum not deducted and the three items as the expected files hold them.
TEST_F(PayrollMonth, TheDemoCompanysHealthOverviewIsHandedToEveryInsurer) {
    ASSERT_TRUE(MakeTheDemoCompany());
    ResetFolderCaches();
    std::vector<tEmployee> staff = ReadFile<tEmployee>("pr2000.dta");
    for (tEmployee& e : staff)
        if (e.personalNo.str() == "00008") e.healthInsurer = 24;
    WriteFile<tEmployee>("pr2000.dta", staff);
    InstallMonthClosing();
    InstallHealthOverview();
    Modules().Register(handover::kJmhzIdentifier, [](std::string_view pn) { return "id-" + std::string(pn); });
    RunNetWagesOnTheMainWindow(true);
    const tProcessingStage run = ReadFile<tProcessingStage>("MZRozpr.dta").at(0);
    const int month = StrToIntLoose(run.month.view()), year = StrToIntLoose(run.year.view());
    // What step D leaves in the station's settings, before the
    // recapitulation (E) clears it.
    std::string notDeducted = "(not run)";
    auto& recap = fMZNR().steps[static_cast<std::size_t>(ClosingStepId::CentreRecap)];
    const auto work = recap.work;
    recap.work = [&](tClosingContext& c) {
        notDeducted = JobGet("MZNESRAZ");
        return work(c);
    };
    CloseTheMonthOnTheMainWindow(run);
    rig.script.Key(kVkEscape);
    TForm1 main;
    main.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    recap.work = work;
    EXPECT_EQ(Protocol("KONEC - mznr96"), 1);
    EXPECT_EQ(ReadFile<tProcessingStage>("MZRozpr.dta").at(0).step, 'P');

    const std::string period = run.month.str() + run.year.str().substr(2);
    const auto marked = [](std::string text) {
        const std::string today = TodayText();
        const std::string longToday = today.substr(0, 6) + "20" + today.substr(6);
        for (const std::string& t : {longToday, today})
            for (std::size_t at; (at = text.find(t)) != std::string::npos;) text.replace(at, t.size(), "<dnes>");
        return Cp1250ToUtf8(text);
    };
    EXPECT_EQ(marked(Read("MZ96" + period + ".TXT")),
              MonthFileText(std::filesystem::path(ZIDO_DEMO_EXPECTED) / "health" / "MZ96.expected"));
    std::string files;
    for (const char* nn : {"01", "02", "03", "04", "06", "24"}) {
        files += "== MZ_ZP" + std::string(nn) + ".txt\n" + marked(Read("MZ_ZP" + std::string(nn) + ".txt"));
        files += "== ZDRP" + std::string(nn) + "\\27483151.txt\n" +
                 marked(Read("data/ZDRP" + std::string(nn) + "/27483151.txt"));
    }
    files += "== MZZPMV.TXT\n" + marked(Read("MZZPMV.TXT"));
    files += "== ZDRP.WRK\n" + marked(Read("data/ZDRP.WRK"));
    files += "== pzpmv.dta\n" + marked(Read("data/pzpmv.dta"));
    files += "== MZZPZU.wrk\n";
    for (const tEmployerShare& s : ReadFile<tEmployerShare>("MZZPZU.wrk"))
        files += FormatNumZero("@@", s.insurer) + FormatNum("#########.##", s.employerShare) + "\n";
    files += "== mzodv.dta\n";
    for (const tLevyAccount& a : ReadFile<tLevyAccount>("mzodv.dta"))
        if (a.code.view().starts_with("ZP"))
            files += a.code.str() + " " + a.account.str() + FormatNum("#########.##", a.amount) + " " +
                     std::to_string(a.month) + "\n";
    files += "== mzszp09.dta\n" + FormatNum("#########.##", ReadFile<tPremiumMonth>("mzszp09.dta").at(month - 1).healthPremium) + "\n";
    files += "== MZNESRAZ\n" + notDeducted + "\n";
    files += "== JHVyk\n";
    for (const tJmhzItem& r : ReadFile<tJmhzItem>(JmhzMonthFileName(year, month)))
        if (r.itemId.view() == "10057" || r.itemId.view() == "10371" || r.itemId.view() == "10482")
            files += r.employee.str() + "|" + r.itemId.str() + "|" + CutBlanksRight(r.value.view()) + "\n";
    EXPECT_EQ(files, MonthFileText(std::filesystem::path(ZIDO_DEMO_EXPECTED) / "health" / "step_d.expected"));
}

// The demo company's month with its agreement worker 00006 in her primary
// relation (an agreement to complete a job below its limit, no insurance),
// closed from the main window with every overview: the month's report is
// built from the items as the closing leaves them, no item typed by hand,
// and is valid against the published schema. Her form states the health
// insurance of nothing she and her employer pay; the earnings of a person
// with a disability are those of 00010 alone, whose card marks her partial
// invalidity (she is paid in cash and nothing is deducted for the
// employer).
TEST_F(PayrollMonth, AnAgreementBelowTheLimitIsFiledWithNoItemTypedByHand) {
    const std::string text = DemoMonthsReport([](tEmployee& e) {
        if (e.personalNo.str() == "00006") e.primaryRelation = "ANO";
    });
    const std::string form = FormOf(text, "00006");
    ASSERT_FALSE(form.empty());
    EXPECT_NE(form.find("<primarniPpv>true</primarniPpv>"), std::string::npos);
    for (const char* element : {"zdravPojZamestnavatel", "zdravPojZamestnanec"})
        EXPECT_NE(form.find("<form:" + std::string(element) + ">\r\n            <form:zdravotniPojisteni>0</form:"),
                  std::string::npos)
            << element << "\n" << form;
    std::size_t blocks = 0;
    for (std::size_t from = 0; (from = text.find("<form:vydelekOZP>", from)) != std::string::npos; ++from) ++blocks;
    EXPECT_EQ(blocks, 1u);
    const std::string hers = FormOf(text, "00010");
    ASSERT_FALSE(hers.empty());
    EXPECT_NE(hers.find("<form:mzdaOzpHotovost>true</form:mzdaOzpHotovost>"), std::string::npos) << hers;
    EXPECT_NE(hers.find("<form:mzdaOzpSrazka>false</form:mzdaOzpSrazka>"), std::string::npos) << hers;
}

// The demo company's month with Dvořáková (00002) a citizen of Slovakia
// without a Czech birth number, born in Bratislava, living there and
// staying in Brno, closed from the main window with every overview: the
// month's report built from the items as the closing leaves them is valid
// against the published schema, her form among its forms.
TEST_F(PayrollMonth, ACitizenOfAnotherStateWithoutACzechBirthNumberIsFiledInTheMonthsReport) {
    const std::string text = DemoMonthsReport([](tEmployee& e) {
        if (e.personalNo.str() != "00002") return;
        MakeSlovakStayingInBrno(e);
        e.birthNoSuffix = "    ";
    });
    const std::string form = FormOf(text, "00002");
    ASSERT_FALSE(form.empty());
    EXPECT_NE(form.find(Cp1250ToUtf8("<form:prijmeni>Dvořáková</form:prijmeni>"_cp)), std::string::npos) << form;
    EXPECT_NE(form.find("<form:datumNarozeni>1985-06-12</form:datumNarozeni>"), std::string::npos) << form;
}

}  // namespace
}  // namespace zido::testing
