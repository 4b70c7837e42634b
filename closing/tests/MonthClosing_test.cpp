// The month closing's step machine through the script front end: the steps
// in their order with their protocol lines and letters, a closing stopped
// by a step resumed there, the list of the payroll-sheet keys that must be
// whole before anything is written, the accounting steps left out, the
// archives, and one closing at a time.
#include "closing/MonthClosing.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "closing/AccidentInsurance.h"
#include "closing/tests/closing_fixture.h"
#include "closing/tests/closing_run_fixture.h"
#include "net/tests/run_window_fixture.h"
#include "payments/LevyAccount.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/journal.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/tests/other_station.h"
#include "services/records/JmhzItem.h"
#include "services/records/SickSlips.h"
#include "services/records/WorkingTimeAccount.h"
#include "services/scope_exit.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

using forms::kVkEscape;

class MonthClosing : public ClosingRunTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        JobSet("FJ", "A");
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("101", "Základní mzda"_cp)});
        tEmployee worker = EmployeeRecord("00001", "Kučera Tomáš"_cp);
        WriteEmployees({worker});
        WriteFile<tSheetLine>("ml.dta", {SheetLine("00001", 101, 1, 30000, "00010", "00010")});
        Write("data/Mzhm.dta", std::string(10, 'h'));
        tLevyAccount levy{};
        levy.code = "SOCP";
        levy.account = "19-123456";
        levy.amount = 1234.5;
        levy.month = 2;
        WriteFile<tLevyAccount>("mzodv.dta", {levy});
        WriteStage(StageOf("NR", "03", "2026", 'A'));
        questions.months.assign(4, std::string("03"));
        questions.answers.assign(4, true);
        fMZNR().Context().questions = &questions;
        // The quarter's rate of the accident insurance, as the station keeps it.
        Modules().Register(kAccidentRateQuestion, [](std::string_view stored) { return std::string(stored); });
        JobSet("MZPROMIL", "4.2");
    }
    void TearDown() override {
        fMZNR().Context().questions = nullptr;
        Modules().Remove(kAccidentRateQuestion.name);
        CloseLookupsAndFlush();
        NetTest::TearDown();
    }
    // The data files by name: all but the station markers, the company
    // window's copy per user code, the protocol and the station settings.
    std::map<std::string, std::string> DataFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data")) {
            const std::string name = e.path().filename().string();
            if (!e.is_regular_file() || name.starts_with("FOT") || name.starts_with("Mzfma") ||
                name == "PROTOKOL.PRT" || name == "master.job")
                continue;
            files[name] = Read("data/" + name);
        }
        return files;
    }
    // The data folder put back as `before` was taken: the journal and the
    // files made since gone.
    void RestoreData(const std::map<std::string, std::string>& before) {
        std::filesystem::remove_all(dir_ / "data" / ".zido-denik");
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data")) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && !name.starts_with("FOT") && name != "master.job" && !before.contains(name))
                std::filesystem::remove(e.path());
        }
        for (const auto& [name, bytes] : before) Write("data/" + name, bytes);
    }
    std::vector<std::string> Starts() const { return ProtocolWith("START - "); }
    // The protocol keeps the beginning of a long line.
    void ExpectStarts(const std::vector<std::string>& expected) const {
        const std::vector<std::string> starts = Starts();
        ASSERT_EQ(starts.size(), expected.size());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            EXPECT_FALSE(starts[i].empty());
            EXPECT_TRUE(expected[i].starts_with(starts[i])) << starts[i] << " / " << expected[i];
        }
    }

    ScriptedQuestions questions;
};

const std::vector<std::string> kStartsFromC = {
    "START - mznr86 (soc.poj.)",
    "START - mznr96 ( zdrav.poj.)",
    "START - mznr99 (rekapitulace dle střed.)"_cp,
    "START - mz88 (vyber penzijní přip. a II.důch.pil.)"_cp,
    "START - mz88zp (vyber životní poj.)"_cp,
    "START - mznr87 (Přehled nepravidelných výpomocí, srážkové daně)"_cp,
    "START - mznr81 (vyčisti P+S)"_cp,
    "START - mz82 (opis nárustových ML)"_cp,
    "START - mzcm76 (výkaz P1,04)"_cp,
};

TEST_F(MonthClosing, RunsEveryStepFromAToPAndArchivesTheMonth) {
    Close();
    EXPECT_EQ(StageText(), "NR/03/2026/P");
    std::vector<std::string> expected = {"START - mznr80 (přidej do nárustu)"_cp, "START - mzodnul (vynuluj odvody)"};
    expected.insert(expected.end(), kStartsFromC.begin(), kStartsFromC.end());
    ExpectStarts(expected);
    EXPECT_EQ(ProtocolWith("KONEC - mznr80").size(), 1u);
    // The accounting steps are left out without books.
    EXPECT_TRUE(ProtocolWith("mz11").empty());
    EXPECT_TRUE(ProtocolWith("mznr13").empty());
    // Step B cleared the amount, the account kept; step E set the month's
    // amounts (no amount to remit in the overview's key file yet) and added
    // the quarter's accident insurance, at its minimum without a base.
    const std::vector<tLevyAccount> levies = ReadFile<tLevyAccount>("mzodv.dta");
    ASSERT_EQ(levies.size(), 2u);
    EXPECT_EQ(levies[0].code.str(), "SOCP");
    EXPECT_EQ(levies[0].account.str(), "19-123456");
    EXPECT_EQ(static_cast<long double>(levies[0].amount), 0);
    EXPECT_EQ(levies[0].month, 3);
    EXPECT_EQ(levies[1].code.str(), "ZAPO");
    EXPECT_EQ(static_cast<long double>(levies[1].amount), 100);
    EXPECT_EQ(levies[1].month, 3);
    // Step O, March 2026.
    EXPECT_FALSE(Exists("data/Mzhm.dta"));
    EXPECT_EQ(Read("data/Mzhm2026.003"), std::string(10, 'h'));
    EXPECT_EQ(Read("data/Mlnr2026.dta"), Read("data/mlnar.dta"));
    EXPECT_EQ(Read("data/Mzpr2026.dta"), Read("data/pr2000.dta"));
    EXPECT_EQ(ProtocolWith(" Přejmenování Mzhm.dta"_cp).size(), 1u);
    // A finished closing is not run again.
    messages_.clear();
    Close(false);
    EXPECT_EQ(ProtocolWith("START - mznr80").size(), 1u);
}

// The working-time account's year table goes to its archive at the close
// of the period's last month (a period from October 2025 to March 2026
// gives "mzkpd102.025"); an earlier month keeps it; the next net-wage run
// then begins a new table.
TEST_F(MonthClosing, TheLastMonthOfTheAccountPeriodArchivesTheYearTable) {
    // As the account's settings write them.
    const std::string parameters = DataPath("MZKPD_PAR.DTA");
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"mesz", "10"}, {"rokz", "2025"},
                                     {"mesk", "03"}, {"rokk", "2026"}})
        ParSet(parameters, key, value);
    ASSERT_TRUE(ParFlush());
    const std::string table(505, 'k');
    Write("data/mzkpdnar.dta", table);
    for (const char* month : {"02", "03"}) {
        SCOPED_TRACE(month);
        WriteStage(StageOf("NR", month, "2026", 'A'));
        questions.months.assign(4, std::string(month));
        Close();
        EXPECT_EQ(StageText(), std::string("NR/") + month + "/2026/P");
        const bool archived = std::string(month) == "03";
        EXPECT_EQ(Exists("data/mzkpdnar.dta"), !archived);
        EXPECT_EQ(Exists("data/mzkpd102.025"), archived);
    }
    EXPECT_EQ(Read("data/mzkpd102.025"), table);
    ASSERT_TRUE(WriteKpdYearMonth(kKpdYearFile, "00001", "Kučera Tomáš"_cp, 4, {160, 30000, 0, 0, 168, 31000}));
    EXPECT_EQ(Read("data/mzkpdnar.dta").size(), sizeof(tKpdYear));
}

TEST_F(MonthClosing, ADecemberClosingBlanksTheYearsConditionsAndAverageHoursOtherMonthsKeepThem) {
    for (const char* month : {"11", "12"}) {
        SCOPED_TRACE(month);
        tEmployee worker = EmployeeRecord("00001", "Kučera Tomáš"_cp);
        worker.conditionsChange = FitText("zkrácený úvazek od 01062026"_cp, 70);
        worker.avgDailyHours = FitText("6 do 31122026", 70);
        WriteEmployees({worker});
        std::filesystem::remove(dir_ / "data" / "mlnarjrn.dta");
        WriteStage(StageOf("NR", month, "2026", 'A'));
        questions.months.assign(4, std::string(month));
        Close();
        EXPECT_EQ(StageText(), std::string("NR/") + month + "/2026/P");
        const tEmployee after = ReadFile<tEmployee>("pr2000.dta").at(0);
        const bool december = std::string(month) == "12";
        EXPECT_EQ(after.conditionsChange.str(), december ? std::string(70, ' ') : worker.conditionsChange.str());
        EXPECT_EQ(after.avgDailyHours.str(), december ? std::string(70, ' ') : worker.avgDailyHours.str());
        // The year's copy keeps the employees as they were at the closing.
        EXPECT_EQ(ReadFile<tEmployee>("Mzpr2026.dta").at(0).conditionsChange.str(), worker.conditionsChange.str());
    }
}

TEST_F(MonthClosing, AJanuaryClosingLeavesOutTheYearsItemsWhoseIdsDoNotFitAndSaysSo) {
    WriteStage(StageOf("NR", "01", "2026", 'A'));
    questions.months.assign(4, std::string("01"));
    Close();
    EXPECT_EQ(StageText(), "NR/01/2026/P");
    EXPECT_EQ(ProtocolWith("100311 (klíč 317) a 100312 (klíč 321)"_cp).size(), 1u);
    for (const tJmhzItem& r : ReadFile<tJmhzItem>("JHVyk2601.DTA")) {
        EXPECT_NE(r.itemId.str(), "00311");
        EXPECT_NE(r.itemId.str(), "00312");
    }
}

TEST_F(MonthClosing, AStepThatStopsIsResumedThereAndNothingBeforeItRunsAgain) {
    WriteFile<tSheetLine>("ml.dta", {});
    WriteStage(StageOf("NR", "03", "2026", 'C'));
    Close();
    EXPECT_EQ(StageText(), "NR/03/2026/C");
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Nemáte provedeny čisté mzdy"_cp});
    EXPECT_EQ(Starts(), std::vector<std::string>{"START - mznr86 (soc.poj.)"});
    EXPECT_TRUE(ProtocolWith("KONEC - mznr86").empty());

    WriteFile<tSheetLine>("ml.dta", {SheetLine("00001", 101, 1, 30000, "00010", "00010")});
    Close();
    EXPECT_EQ(StageText(), "NR/03/2026/P");
    std::vector<std::string> expected = {"START - mznr86 (soc.poj.)"};
    expected.insert(expected.end(), kStartsFromC.begin(), kStartsFromC.end());
    ExpectStarts(expected);
    EXPECT_TRUE(ProtocolWith("mznr80").empty());
}

// A step that fails writes no end line, not even the transfer, and the
// activation says the closing did not reach its end; pressed again, it
// resumes at the step and says so when it has ended.
TEST_F(MonthClosing, AStepThatFailsWritesNoEndLine) {
    const ClosingSteps delivered = fMZNR().steps;
    ScopeExit deliveredAgain([&] { fMZNR().steps = delivered; });
    fMZNR().steps[static_cast<std::size_t>(ClosingStepId::Transfer)].work = [](tClosingContext&) {
        return Status::Failed("Chyba 112 při zápisu souboru prot_prohl.txt"_cp);
    };
    rig.script.Key(kVkEscape).Key(kVkEscape);
    fMZNR().ClearRunOnce();
    EXPECT_FALSE(fMZNR().FormActivate(ReadFile<tProcessingStage>("MZRozpr.dta").at(0)));
    EXPECT_TRUE(rig.script.Finished());
    fMZNR().steps = delivered;
    EXPECT_EQ(StageText(), "NR/03/2026/A");
    EXPECT_EQ(ProtocolWith("START - mznr80").size(), 1u);
    EXPECT_TRUE(ProtocolWith("KONEC - mznr80").empty());

    rig.script.Key(kVkEscape).Key(kVkEscape);
    fMZNR().ClearRunOnce();
    EXPECT_TRUE(fMZNR().FormActivate(ReadFile<tProcessingStage>("MZRozpr.dta").at(0)));
    EXPECT_EQ(StageText(), "NR/03/2026/P");
    EXPECT_EQ(ProtocolWith("KONEC - mznr80").size(), 1u);
}

// Killed after its transfer and pressed again, the closing has not got the
// transfer's answer on the waiver of June to August 2020: it asks again
// before the premium overview, which would otherwise charge the waived
// premium; other months are not asked.
TEST_F(MonthClosing, AClosingResumedAfterItsTransferAsksTheWaiverAgainForThePremiumOverview) {
    ScopedModules keep;
    std::vector<bool> claimed;
    Modules().Register(handover::kSocialOverviewTo2022,
                       [&claimed](int, int, double, const LegalYears&, bool waived, double) {
                           claimed.push_back(waived);
                           return Status::Failed("");  // the closing stops here
                       });
    struct Case {
        const char* month;
        std::vector<bool> answers;
        std::vector<std::string> asked;
        bool claimed;
    } cases[] = {
        {"06", {true}, {"Využijete za 06/2020 ANTIVIRUS C ?"_cp}, true},
        {"08", {false}, {"Využijete za 08/2020 ANTIVIRUS C ?"_cp}, false},
        {"09", {}, {}, false},
    };
    for (const Case& c : cases) {
        WriteStage(StageOf("NR", c.month, "2020", 'C'));
        questions.answers.assign(c.answers.begin(), c.answers.end());
        questions.asked.clear();
        claimed.clear();
        Close();
        EXPECT_EQ(questions.asked, c.asked) << c.month;
        EXPECT_EQ(claimed, std::vector<bool>{c.claimed}) << c.month;
        EXPECT_EQ(StageText(), std::string("NR/") + c.month + "/2020/C");
    }
}

TEST_F(MonthClosing, WithBooksTheAccountingStepsAreLogged) {
    JobSet("FJ", "N");
    Close();
    EXPECT_EQ(StageText(), "NR/03/2026/P");
    EXPECT_EQ(ProtocolWith("START - mz11 (zúčtování)"_cp).size(), 1u);
    EXPECT_EQ(ProtocolWith("KONEC - mznr13").size(), 1u);
}

TEST_F(MonthClosing, AListOfKeysThatCannotBeUsedStopsBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::string bytes;  // of CI60.DTA; "missing": no file
    };
    const Case cases[] = {
        {"missing", "missing"},
        {"empty", ""},
        {"cut short", std::string(100, '1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "data" / "CI60.DTA");
        if (c.bytes != "missing") Write("data/CI60.DTA", c.bytes);
        messages_.clear();
        const std::string levies = Read("data/mzodv.dta");
        Close(false);
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_NE(messages_.messages()[0].find("60"), std::string::npos) << messages_.messages()[0];
        EXPECT_EQ(StageText(), "NR/03/2026/A");
        EXPECT_TRUE(Starts().empty());
        EXPECT_FALSE(Exists("data/mlnar.dta"));
        EXPECT_EQ(Read("data/mzodv.dta"), levies);
    }
}

// Every file the closing reads is checked before step A writes anything,
// and again before the step a resumed closing runs: a file ending in part of
// a record, or a key of the standing items, deduction accounts or sheets
// that code list 60 does not hold (a list cut short, a file garbled), stops
// the closing with the file named and every data file as it was.
TEST_F(MonthClosing, ADamagedInputStopsTheClosingBeforeItsStepWithTheFileNamedAndNothingWritten) {
    const auto key = [](const char* k) { return SheetKey(k, "Klíč "_cp + k); };
    const std::vector<tSheetKey> keys = {key("057"), key("064"), key("101"), key("120"), key("357")};
    WriteFile<tSheetKey>("CI60.DTA", keys);
    WriteFile<tStandingItem>("ps.dta", {Item("00001", std::uint16_t{57}, std::uint8_t{0}, 5000),
                                        Item("00001", std::uint16_t{120}, std::uint8_t{0}, 300)});
    tDeductionAccount execution{};
    execution.personalNo = "00001";
    execution.key = 64;
    execution.sequence = 1;
    execution.bankAccount = "19-2000145399";
    WriteFile<tDeductionAccount>("psk.dta", {execution});
    WriteFile<tSheetLine>("ml.dta", {SheetLine("00001", 101, 1, 30000, "00010", "00010"),
                                     SheetLine("00001", 357, 1, 1200, "00010", "00010")});
    WriteFile<tCumulativeItem>("mlnar.dta", {Item("00001", 101, 1, 30000), Item("00001", 101, 2, 30000)});
    // The files that later modules' steps read: records of 10 bytes and a
    // settings file of key lines.
    Write("data/later.dta", std::string(20, 'r'));
    Write("data/later.par", "mesz : 01\r\nukpd_pr : 379000\r\n");
    Modules().Register(handover::kPostingsClosingInputs,
                       [](int, int) { return ClosingInputList{{"later.dta", 10}}; });
    Modules().Register(handover::kTimeAccountClosingInputs,
                       [](int, int) { return ClosingInputList{{"later.par", 0}}; });
    const auto base = DataFiles();
    // The folder as it is closes whole.
    Close();
    ASSERT_EQ(StageText(), "NR/03/2026/P");
    ASSERT_TRUE(messages_.messages().empty()) << messages_.messages()[0];

    const auto append = [this](const std::string& name, std::size_t bytes) {
        Write("data/" + name, Read("data/" + name) + std::string(bytes, '\x7f'));
    };
    const auto cut = [this](const std::string& name, std::size_t bytes) {
        const std::string was = Read("data/" + name);
        Write("data/" + name, was.substr(0, was.size() - bytes));
    };
    const auto listWithout = [&](const char* missing) {
        std::vector<tSheetKey> fewer;
        for (const tSheetKey& k : keys)
            if (k.key.view() != missing) fewer.push_back(k);
        WriteFile<tSheetKey>("CI60.DTA", fewer);
    };
    struct Case {
        const char* what;
        char letter;  // the step the closing runs next
        std::function<void()> damage;
        std::string message;  // the one message shown, or the part of it that names the file
    };
    const std::string damaged = " je poškozen (neúplná věta)."_cp;
    const std::vector<Case> cases = {
        {"7 bytes appended to the sheets", 'A', [&] { append("ml.dta", 7); }, "Soubor ml.dta" + damaged},
        {"7 bytes appended to the record", 'A', [&] { append("mlnar.dta", 7); }, "Soubor mlnar.dta" + damaged},
        {"the record cut in a record", 'A', [&] { cut("mlnar.dta", 10); }, "Soubor mlnar.dta" + damaged},
        {"the employees cut in a record", 'A', [&] { cut("pr2000.dta", 1); }, "Soubor pr2000.dta" + damaged},
        {"a slip and a part of one", 'A', [&] { append("mznl2009.dta", sizeof(tSickSlip2009) + 7); },
         "Soubor mznl2009.dta" + damaged},
        {"the levy accounts cut in a record", 'A', [&] { cut("mzodv.dta", 6); }, "Soubor mzodv.dta" + damaged},
        {"the standing items with a part of one", 'A', [&] { append("ps.dta", 7); }, "Soubor ps.dta" + damaged},
        {"the deduction accounts cut in a record", 'A', [&] { cut("psk.dta", 100); }, "Soubor psk.dta" + damaged},
        {"the execution balances with a part of one", 'A', [&] { append("mz64.dta", 26); },
         "Soubor mz64.dta" + damaged},
        {"the last year's report items with a part of one", 'A',
         [&] { append(JmhzYearFileName(2025), sizeof(tJmhzItem) + 3); }, "Soubor " + JmhzYearFileName(2025) + damaged},
        {"a later module's records with a part of one", 'A', [&] { append("later.dta", 7); },
         "Soubor later.dta" + damaged},
        {"a later module's settings cut to 5 bytes", 'A', [&] { cut("later.par", Read("data/later.par").size() - 5); },
         "Soubor later.par je poškozen (neúplný poslední řádek)."_cp},
        {"resumed at the postings with a later module's records damaged", 'M', [&] { append("later.dta", 3); },
         "Soubor later.dta" + damaged},
        {"the code list with a part of a record", 'A', [&] { append("CI60.DTA", 7); },
         "CI60.DTA (číselník 60) je poškozený"_cp},
        {"the code list cut on a record boundary: a standing item's key gone", 'A', [&] { listWithout("120"); },
         "Klíč 120 (osč 00001) souboru ps.dta není v číselníku 60 (CI60.DTA)."_cp},
        {"a deduction account's key gone", 'A', [&] { listWithout("064"); },
         "Klíč 64 (osč 00001) souboru psk.dta není v číselníku 60 (CI60.DTA)."_cp},
        {"a key of the sheets gone", 'A', [&] { listWithout("357"); },
         "Klíč 357 (osč 00001) souboru ml.dta není v číselníku 60 (CI60.DTA)."_cp},
        {"the sheets garbled", 'A', [&] { Write("data/ml.dta", std::string(2 * sizeof(tSheetLine), 'x')); },
         "Klíč 30840 (osč xxxxx) souboru ml.dta není klíčem ML 1 až 400."_cp},
        {"the code list garbled", 'A', [&] { Write("data/CI60.DTA", std::string(3 * sizeof(tSheetKey), 'x')); },
         "CI60.DTA (číselník 60) je poškozený"_cp},
        // A closing resumed at the clean-up, whose list lost a key since:
        // the items of that key stay.
        {"resumed at the clean-up with a standing item's key gone", 'I', [&] { listWithout("120"); },
         "Klíč 120 (osč 00001) souboru ps.dta není v číselníku 60 (CI60.DTA)."_cp},
        {"resumed at the overviews with the sheets damaged", 'C', [&] { append("ml.dta", 7); },
         "Soubor ml.dta" + damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreData(base);
        Write("data/PROTOKOL.PRT", "");
        WriteStage(StageOf("NR", "03", "2026", c.letter));
        c.damage();
        const auto before = DataFiles();
        messages_.clear();
        Close(false);
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_NE(messages_.messages()[0].find(c.message), std::string::npos) << messages_.messages()[0];
        EXPECT_EQ(StageText(), std::string("NR/03/2026/") + c.letter);
        EXPECT_TRUE(Starts().empty());
        EXPECT_TRUE(DataFiles() == before);
    }
}

// A line of a personal number the employee file does not hold goes to the
// record with the others, as the transfer's rule has it, and the closing
// says whose lines they were: in a message and in the protocol.
TEST_F(MonthClosing, TheLinesOfAnUnknownEmployeeAreTransferredAndNamed) {
    WriteFile<tSheetLine>("ml.dta", {SheetLine("00001", 101, 1, 30000, "00010", "00010"),
                                     SheetLine("00099", 101, 1, 12000, "00010", "00010"),
                                     SheetLine("00099", 101, 2, 500, "00010", "00010")});
    Close();
    EXPECT_EQ(StageText(), "NR/03/2026/P");
    const std::string named =
        "Nenalezeno osč : 00099 - řádků ML přenesených do nárustu: 2, v JMHZ bez údajů pracovníka."_cp;
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{named});
    EXPECT_EQ(ProtocolWith("Nenalezeno osč : "_cp),
              std::vector<std::string>{"Nenalezeno osč : 00099, řádků ML: 2"_cp});
    std::vector<std::string> record;
    for (const tCumulativeItem& i : ReadFile<tCumulativeItem>("mlnar.dta"))
        record.push_back(i.personalNo.str() + ";" + std::to_string(i.key) + ";" +
                         std::to_string(std::llround(static_cast<long double>(i.amount))));
    EXPECT_EQ(record, (std::vector<std::string>{"00001;101;30000", "00099;101;12500"}));
}

TEST_F(MonthClosing, TheKeyTablesAndTheYearlyValues) {
    tSheetKey k332 = SheetKey("332", "Stálá"_cp);
    k332.permanent = "0";
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("101", "Základní mzda"_cp), k332});
    Result<const LegalYears*> law = DeliveredLegalYears();
    ASSERT_TRUE(static_cast<bool>(law));
    struct Case {
        std::string month, year;
        double sickness;
        double rate, limit;
        bool permanent332;
    };
    const Case cases[] = {
        {"06", "2019", 3.3, 0.26, 3000, true},
        {"06", "2019", 2.3, 0.25, 3000, true},
        // Premium act 589/1992 Sb. § 7: one per cent more in the scheme of
        // the higher sickness insurance, 25.8 % from July 2019.
        {"07", "2019", 3.3, 0.258, 3000, true},
        {"07", "2019", 2.1, 0.248, 3000, true},
        {"03", "2014", 2.3, 0.25, 2500, false},
        {"03", "2026", 2.1, 0.248, 4500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month + "/" + c.year);
        tClosingContext ctx;
        ctx.period = StageOf("NR", c.month, c.year, 'A');
        ctx.law = law.value();
        ctx.company.sicknessRate = c.sickness;
        ASSERT_TRUE(FillClosingKeys(ctx).ok());
        SetClosingYearValues(ctx);
        EXPECT_DOUBLE_EQ(ctx.employerSocialRate, c.rate);
        EXPECT_DOUBLE_EQ(ctx.smallScaleLimit, c.limit);
        EXPECT_EQ(ctx.permanentKey[332], c.permanent332 ? 1 : 0);
        EXPECT_EQ(ctx.keyName[101].size(), 24u);
        EXPECT_EQ(ctx.keyName[90], "Vym.zakl.soc.p.nad limit");
    }
}

TEST_F(MonthClosing, OneClosingAtATimeTheSecondStationIsToldWhoCloses) {
    OtherStation other;
    other.Holds(dir_ / "data", std::string(kClosingLock), 'W');
    Close(false);
    other.Ends(dir_ / "data");
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_TRUE(messages_.messages()[0].starts_with("Přenos mezd do nárustu právě provádí jiný uživatel: W 02"_cp))
        << messages_.messages()[0];
    EXPECT_EQ(StageText(), "NR/03/2026/A");
    EXPECT_TRUE(Starts().empty());
}

// Killed at each write of the steps that write (the transfer's own steps,
// each change of a journal, a step's work done and its letter not yet
// stored), then pressed again: every data file is byte for byte that of a
// closing never interrupted.
TEST_F(MonthClosing, KilledAnywhereThenPressedAgainGivesTheFilesOfAnUninterruptedClosing) {
    WriteFile<tStandingItem>("ps.dta", {Item("00001", std::uint16_t{57}, std::uint8_t{0}, 5000),
                                        Item("00001", std::uint16_t{120}, std::uint8_t{0}, 300)});
    // A contribution to a pension fund, which step G exports.
    WriteFile<tSheetLine>("ml.dta", {SheetLine("00001", 101, 1, 30000, "00010", "00010"),
                                     SheetLine("00001", 357, 1, 1200, "00010", "00010"),
                                     SheetLine("00001", 319, 1, 500, "00010", "00010")});
    Write("data/mzsoud.wrk", std::string(247, 'm'));
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("057", "Srážka"_cp), SheetKey("101", "Základní mzda"_cp),
                                      SheetKey("120", "Prémie"_cp), SheetKey("319", "Penzijní připojištění"_cp),
                                      SheetKey("357", "Splátka srážky"_cp)});
    // An agreement worker whose hours the closing stores anew.
    tEmployee agreement = EmployeeRecord("00002", "Dvořák Petr"_cp);
    agreement.activityKind = "A    ";
    agreement.hireDate = "01012026";
    agreement.leaveDate = "31122026";
    agreement.newLeaveHours = FitText("       5", 15);
    WriteEmployees({EmployeeRecord("00001", "Kučera Tomáš"_cp), agreement});
    const auto data = [this] { return DataFiles(); };
    const auto before = data();
    const auto restore = [&] { RestoreData(before); };
    // The report identifiers are new at every transfer that makes them:
    // the files compare with each identifier of the key file put as "ID",
    // so that an item file carrying another identifier than its key file
    // differs.
    const auto normalized = [](std::map<std::string, std::string> files) {
        const std::string keys = files.count("JMHZpod202603.par") ? files.at("JMHZpod202603.par") : "";
        std::vector<std::string> ids;
        for (std::size_t at = keys.find(" : "); at != std::string::npos; at = keys.find(" : ", at + 1)) {
            const std::size_t end = keys.find_first_of("\r\n", at);
            ids.push_back(keys.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3));
        }
        for (auto& [name, bytes] : files)
            for (const std::string& id : ids)
                for (std::size_t at = bytes.find(id); !id.empty() && at != std::string::npos; at = bytes.find(id, at))
                    bytes.replace(at, id.size(), "ID");
        return files;
    };
    Close();
    ASSERT_EQ(StageText(), "NR/03/2026/P");
    const auto uninterrupted = normalized(data());
    ASSERT_TRUE(uninterrupted.count("JHVyk2603.DTA"));
    // Step G exported the contribution.
    ASSERT_TRUE(uninterrupted.count("cp.csv"));
    EXPECT_NE(uninterrupted.at("cp.csv").find(";500.00;;\r\n"), std::string::npos);
    ASSERT_NE(uninterrupted.at("JHVyk2603.DTA").find("ID"), std::string::npos);
    const std::string sheetsReport = Read("MZ82.TXT"), irregularReport = Read("MZ87.TXT");
    ASSERT_FALSE(sheetsReport.empty());

    // The marker a station of user 02 keeps open while it works: nobody
    // holds it once the station is killed.
    Write("data/FOT02.tab", "");
    struct Kill {
        ClosingStepId step;
        int journalStep;  // 0: none; else the journal's step at which to die
        int transferStep; // -1: none; else the TransferStep at which to die
        bool afterWork;   // after the step's work, before its letter
    };
    std::vector<Kill> kills;
    for (ClosingStepId id : {ClosingStepId::Transfer, ClosingStepId::ClearLevies, ClosingStepId::CleanUp,
                             ClosingStepId::CategoryReport, ClosingStepId::Archives, ClosingStepId::AgreementLeave}) {
        kills.push_back({id, 0, -1, false});
        kills.push_back({id, 0, -1, true});
    }
    // The recapitulation, the irregular-income overview, the cumulative
    // sheets and the two exports of step G.
    for (ClosingStepId id : {ClosingStepId::CentreRecap, ClosingStepId::IrregularIncome, ClosingStepId::Sheets,
                             ClosingStepId::PensionFunds, ClosingStepId::LifeInsurance}) {
        kills.push_back({id, 0, -1, false});
        kills.push_back({id, 0, -1, true});
    }
    for (int j = 1; j <= 6; ++j) {
        kills.push_back({ClosingStepId::CleanUp, j, -1, false});
        kills.push_back({ClosingStepId::AgreementLeave, j, -1, false});
    }
    for (int t = 0; t <= static_cast<int>(TransferStep::Done); ++t) kills.push_back({ClosingStepId::Transfer, 0, t, false});
    for (const Kill& k : kills) {
        const std::string what = std::to_string(static_cast<int>(k.step)) + "/" + std::to_string(k.journalStep) + "/" +
                                 std::to_string(k.transferStep) + "/" + std::to_string(k.afterWork);
        SCOPED_TRACE(what);
        restore();
        const int status = AsStationTwo([&] {
            ClosingStep& s = fMZNR().steps[static_cast<std::size_t>(k.step)];
            const auto work = s.work;
            s.work = [&k, work](tClosingContext& c) {
                if (k.journalStep > 0)
                    Modules().Register(handover::kJournalStep, [&k](int step) {
                        if (step == k.journalStep) ::raise(SIGKILL);
                    });
                if (k.transferStep >= 0)
                    Modules().Register(handover::kTransferStep, [&k](TransferStep step) {
                        if (static_cast<int>(step) == k.transferStep) ::raise(SIGKILL);
                    });
                const bool kill = !k.afterWork && k.journalStep == 0 && k.transferStep < 0;
                if (kill) ::raise(SIGKILL);
                Status done = work(c);
                ::raise(SIGKILL);
                return done;
            };
            Close();
            return true;
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        questions.months.assign(4, std::string("03"));
        questions.answers.assign(4, true);
        Close();
        EXPECT_EQ(StageText(), "NR/03/2026/P");
        const auto after = normalized(data());
        std::vector<std::string> differ;
        for (const auto& [name, bytes] : uninterrupted)
            if (!after.contains(name) || after.at(name) != bytes) differ.push_back(name);
        for (const auto& [name, bytes] : after)
            if (!uninterrupted.contains(name)) differ.push_back(name + " (more)");
        EXPECT_EQ(differ, std::vector<std::string>{});
        EXPECT_EQ(Read("MZ82.TXT"), sheetsReport);
        EXPECT_EQ(Read("MZ87.TXT"), irregularReport);
    }
}

}  // namespace
}  // namespace zido::testing
