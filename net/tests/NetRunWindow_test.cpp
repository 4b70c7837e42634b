// The net-wage run window through the script front end: the menu, the
// checks of the processing state and the move to the next month, the
// run-wide tables from code lists 51 and 60, the chart-of-accounts check,
// the company data, the steps in order with their letters, the questions of
// January 2015, the lock of the processing state against other stations,
// and a run killed part way.
#include "net/NetRunWindow.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "net/NetPaymentOrders.h"
#include "net/WorkFile.h"
#include "run_window_fixture.h"
#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "registers/Cis51.h"
#include "services/scope_exit.h"
#include "services/common/ProcessingStage.h"
#include "services/action_scope.h"
#include "services/records/SickSlips.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/common/recfile.h"
#include "services/common/reports.h"
#include "services/common/tests/file_size_limit.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

using forms::kVkEscape;
using forms::kVkReturn;
using Id = NetRunStepId;

// F2 confirms the company data; Esc there ends the run.
const int kConfirmCompany = forms::FunctionKey(2);

constexpr std::string_view kGoingOn = "Zpracování čistých mezd - pokračování."_cpv;

class NetRunWindow : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        JobSet("FJ", "A");
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("101", "Základní mzda"_cp)});
        WriteStage(StageOf("CM", "03", "2026", '0'));
        Reset();
    }
    void TearDown() override {
        fMZCM().steps = DeliveredNetRunSteps();
        CloseLookupsAndFlush();
        NetTest::TearDown();
    }
    // Every step records that it ran and the state file it saw; only the
    // sync and the merge do their work, the computation and the outputs
    // (tested on their own) only record.
    void Reset() {
        ran.clear();
        seen.clear();
        NetRunSteps& s = fMZCM().steps;
        s = DeliveredNetRunSteps();
        for (int i = 0; i < kNetRunStepCount; ++i) {
            const bool works = i == static_cast<int>(Id::CostCentres) || i == static_cast<int>(Id::Merge);
            const auto real = works ? s[static_cast<std::size_t>(i)].work : nullptr;
            s[static_cast<std::size_t>(i)].work = [this, i, real](tNetRunContext& run) {
                ran.push_back(static_cast<Id>(i));
                seen.push_back(StageText());
                return real ? real(run) : Status{};
            };
        }
    }
    NetRunStep& StepOf(Id id) { return fMZCM().steps[static_cast<std::size_t>(id)]; }
    // The menu's first action, the company data confirmed as shown, then
    // the run; `answers` are typed into the questions between. Whether the
    // run ended as it should.
    bool Run(bool reachesCompany = true, const std::vector<std::string>& answers = {}) {
        rig.script.Key(kVkReturn);
        if (reachesCompany) rig.script.Key(kConfirmCompany);
        for (const std::string& a : answers) rig.script.Type(a);
        fMZCM().ClearRunOnce();
        const bool whole = fMZCM().FormActivate();
        EXPECT_TRUE(rig.script.Finished());
        return whole;
    }
    // A run of the month's lines: the menu's first action, `answer` typed
    // into the question before the steps (0: none asked), the company data
    // confirmed when the run reaches them.
    void RunOverTheLines(const std::vector<tWageLine>& lines, int answer, bool reachesCompany) {
        WriteStage(StageOf("CM", "03", "2026", '0'));
        WriteFile<tWageLine>("MzHM.dta", lines);
        Reset();
        messages_.clear();
        rig.script.Key(kVkReturn);
        if (answer != 0) rig.script.Key(answer);
        if (reachesCompany) rig.script.Key(kConfirmCompany);
        fMZCM().ClearRunOnce();
        fMZCM().FormActivate();
        EXPECT_TRUE(rig.script.Finished());
    }
    std::string SeenAt(Id id) const {
        for (std::size_t i = 0; i < ran.size(); ++i)
            if (ran[i] == id) return seen[i];
        return "(not run)";
    }
    const tNetRunContext& Context() { return fMZCM().Context(); }

    std::vector<Id> ran;
    std::vector<std::string> seen;
};

// The steps of a run without the books ("FJ" "A"): no postings.
const std::vector<Id> kAllSteps = {Id::CostCentres,  Id::Merge,        Id::Computation,     Id::Payslips,
                                   Id::PayList,      Id::SignatureList, Id::WageOrder,      Id::PostalOrders,
                                   Id::DeductionOrders, Id::CategoryReport, Id::SickLeave};

TEST_F(NetRunWindow, TheProcessingStateDecidesWhatRuns) {
    struct Case {
        std::optional<tProcessingStage> before;
        std::vector<std::string> messages;
        std::string after;
        std::string atCostCentres, atComputation;  // the state file as the steps saw it
        std::string year;
        long double minimumWage;
    };
    const std::string today = DefaultStage().year.str();
    const std::string refused = "Je rozpracován přenos mezd do nárustu. Dokončete jej."_cp;
    const Case cases[] = {
        // A finished closing of December: the run takes January of the next year.
        {StageOf("NR", "12", "2025", 'P'), {}, "CM/01/2026/0", "NR/01/2026/P", "CM/01/2026/A", "2026", 22400},
        {StageOf("NR", "03", "2026", 'P'), {}, "CM/04/2026/0", "NR/04/2026/P", "CM/04/2026/A", "2026", 22400},
        // An unfinished closing: only the refusal.
        {StageOf("NR", "03", "2026", 'K'), {refused}, "NR/03/2026/K", "(not run)", "(not run)", "", 0},
        {std::nullopt, {std::string(kGoingOn)}, "CM/01/" + today + "/0", "CM/01/" + today + "/P",
         "CM/01/" + today + "/A", today, 22400},
        // An earlier run stopped after the pay lists: everything runs again.
        {StageOf("CM", "03", "2026", 'E'), {std::string(kGoingOn)}, "CM/03/2026/0", "CM/03/2026/E",
         "CM/03/2026/A", "2026", 22400},
        {StageOf("HM", "07", "2013", '0'), {}, "CM/07/2013/0", "HM/07/2013/0", "CM/07/2013/A", "2013", 8000},
        {StageOf("CM", "08", "2013", '0'), {}, "CM/08/2013/0", "CM/08/2013/0", "CM/08/2013/A", "2013", 8500},
        {StageOf("CM", "06", "2018", '0'), {}, "CM/06/2018/0", "CM/06/2018/0", "CM/06/2018/A", "2018", 12200},
        {StageOf("CM", "06", "2019", '0'), {}, "CM/06/2019/0", "CM/06/2019/0", "CM/06/2019/A", "2019", 13350},
        {StageOf("CM", "06", "2020", '0'), {}, "CM/06/2020/0", "CM/06/2020/0", "CM/06/2020/A", "2020", 14600},
        {StageOf("CM", "05", "2007", '0'),
         {"Tento program používejte pro zpracování mezd počínaje rokem 2008. Vy máte nastaveno období : 052007"_cp},
         "CM/05/2007/0", "(not run)", "(not run)", "2007", 0},
    };
    for (const Case& c : cases) {
        const std::string what = c.before ? c.before->stage.str() + "/" + c.before->month.str() + "/" +
                                                c.before->year.str() + "/" + c.before->step
                                          : "missing";
        std::filesystem::remove(dir_ / "data" / "MZRozpr.dta");
        if (c.before) WriteStage(*c.before);
        Reset();
        messages_.clear();
        const bool runs = c.atCostCentres != "(not run)";
        // F2 on the company data offers the period's minimum wage when the
        // company's (22 400) is another: not taken.
        Run(runs, runs && c.minimumWage != 22400 ? std::vector<std::string>{"n"} : std::vector<std::string>{});
        // A run that went through ends saying so (its text is tested below).
        std::vector<std::string> expected = c.messages;
        if (runs) expected.push_back(NetRunDoneText(c.after.substr(3, 2), c.after.substr(6, 4), 0, {}));
        EXPECT_EQ(messages_.messages(), expected) << what;
        EXPECT_EQ(StageText(), c.after) << what;
        EXPECT_EQ(SeenAt(Id::CostCentres), c.atCostCentres) << what;
        EXPECT_EQ(SeenAt(Id::Computation), c.atComputation) << what;
        EXPECT_EQ(ran, runs ? kAllSteps : std::vector<Id>{}) << what;
        if (!c.year.empty()) {
            EXPECT_EQ(Context().currentYear.str(), c.year) << what;
        }
        if (runs) {
            EXPECT_EQ(static_cast<long double>(Context().minimumWage), c.minimumWage) << what;
        }
        EXPECT_TRUE(Locks().empty()) << what;
    }
}

// A damaged input stops the run before anything is written, with the file
// named: the list of the payroll-sheet keys (which the run must not sort or
// rewrite), the processing state, the legal table. A finished closing
// stands in the state file, so that a run that went on would move the
// period at once.
TEST_F(NetRunWindow, ADamagedInputStopsTheRunBeforeAnythingIsWritten) {
    const auto bytes = [](const std::vector<tSheetKey>& v) {
        return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(tSheetKey));
    };
    const tSheetKey k101 = SheetKey("101", "Základní mzda"_cp);
    tSheetKey k310 = SheetKey("310", "Zdravotní pojištění"_cp), flag = k310;
    flag.inHealthBase = "?";
    const std::string keys = bytes({k101, k310});
    const tProcessingStage closed = StageOf("NR", "02", "2026", 'P');
    const std::string stage(reinterpret_cast<const char*>(&closed), sizeof closed);
    const std::string list = "Soubor "_cp + DataPath("CI60.DTA") + " (číselník 60) je poškozený, věta "_cp;
    const std::string listEnd = ". Číselník nelze použít, obnovte jej ze zálohy."_cp;
    struct Case {
        std::string what, keys, stage, message;
    } const cases[] = {
        {"a byte in front of the keys", "\x01" + keys, stage, list + "1: není celá (pole \"Název\")"_cp + listEnd},
        {"keys out of order", bytes({k310, k101}), stage,
         list + "2: klíč 101 je menší než klíč 310 předchozí věty (seznam není seřazen)"_cp + listEnd},
        {"a flag", bytes({k101, flag}), stage,
         list + "2: klíč 310, pole \"Do v.z.zdrav.poj.\" má hodnotu \"?\""_cp + listEnd},
        {"the state cut to 5 bytes", keys, stage.substr(0, 5),
         "Soubor "_cp + DataPath("MZRozpr.dta") +
             " je poškozen: má 5 B, věta stavu zpracování má 12 B. Období zpracování nelze určit, nic nebylo zapsáno; obnovte soubor ze zálohy."_cp},
    };
    for (const Case& c : cases) {
        Write("data/CI60.DTA", c.keys);
        Write("data/MZRozpr.dta", c.stage);
        Write("data/ml.dta", "previous");
        Reset();
        messages_.clear();
        std::map<std::string, std::string> before;
        const auto data = [this] {
            std::map<std::string, std::string> files;
            for (const auto& e : std::filesystem::directory_iterator(dir_ / "data")) {
                const std::string name = e.path().filename().string();
                if (name != "PROTOKOL.PRT" && name.rfind("FOT", 0) != 0) files[name] = Read("data/" + name);
            }
            return files;
        };
        before = data();
        Run(false);
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_TRUE(ran.empty()) << c.what;
        EXPECT_EQ(data(), before) << c.what;
        EXPECT_TRUE(Locks().empty()) << c.what;
    }
}

// A value of the legal table that no computation can hold stops the run
// before it moves the period, with the line and the value named.
TEST_F(NetRunWindow, AnUnreadableLegalValueStopsTheRunBeforeItStarts) {
    std::string table = Read("prog/mz8/ROKY.TXT");
    const std::string rate = "employerSocialRate        2019/07  0.248";
    const std::size_t at = table.find(rate);
    ASSERT_NE(at, std::string::npos);
    table.replace(at, rate.size(), "employerSocialRate        2019/07  1e300");
    Write("prog/mz8/ROKY.TXT", table);
    const std::size_t line = static_cast<std::size_t>(std::count(table.begin(), table.begin() + static_cast<long>(at), '\n')) + 1;
    WriteStage(StageOf("NR", "02", "2026", 'P'));
    Run(false);
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Chybný řádek "_cp + std::to_string(line) +
                                       " v mz8\\ROKY.TXT: hodnota \"1e300\" u employerSocialRate není sazba od 0 do 1"_cp});
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(StageText(), "NR/02/2026/P");
    EXPECT_TRUE(Locks().empty());
}

std::vector<std::string> g_viewed;
void RecordViewed(std::string_view name) { g_viewed.emplace_back(name); }

// The employees below the minimum health base, which the payslip step
// writes into its protocol, are shown in the viewer at the end of a run that
// went through, so that their top-up (wage type 16) can be entered; a
// protocol naming nobody, or a run that stopped, shows nothing.
TEST_F(NetRunWindow, TheHealthBasesBelowTheMinimumAreShownAtTheEnd) {
    const std::string named =
        "Zpracováno dne : 12.12.26\r\n00004 Procházková Eva 302    11200.00\r\n"_cp + "Konec protokolu\r\n";
    const std::string nobody = "Zpracováno dne : 12.12.26\r\nKonec protokolu\r\n"_cp;
    struct Case {
        const char* what;
        std::string protocol;
        bool computationFails;
        std::vector<std::string> viewed;
    } const cases[] = {
        {"an employee named", named, false, {"mz71_302"}},
        {"nobody named", nobody, false, {}},
        {"the run stopped", named, true, {}},
    };
    Modules().Register(handover::kReportViewer, RecordViewed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        g_viewed.clear();
        messages_.clear();
        WriteStage(StageOf("CM", "03", "2026", '0'));
        StepOf(Id::Payslips).work = [&](tNetRunContext&) {
            Write("mz71_302.txt", c.protocol);
            return Status{};
        };
        if (c.computationFails) {
            Write("mz71_302.txt", c.protocol);
            StepOf(Id::Computation).work = [](tNetRunContext&) { return Status::Failed("stop"); };
        }
        Run();
        EXPECT_EQ(g_viewed, c.viewed);
    }
    Modules().Register(handover::kReportViewer, {});
}

// A run that went through ends with its last word: the month, the
// employees it computed (those with a payroll sheet) and the reports it
// made, each once, a report left without lines not among them. A run that
// stopped says only why.
TEST_F(NetRunWindow, ARunThatWentThroughSaysForWhichMonthWhomItComputedAndWhatItMade) {
    auto report = [](const char* name, bool withLines) {
        OpenReport(name, 40);
        if (withLines) ReportLine("x");
        CloseReport();
    };
    const std::string done = "Čisté mzdy za 03/2026 jsou zpracovány. Spočteno pracovníků: 2.\n"_cp +
                             "Vytvořené sestavy (najdete je pod tlačítkem Tisky):\n"_cp +
                             "  MZ71 - výplatní lístky\n"_cp + "  MZ72 - výplatní listina\n"_cp + "  XYZ";
    struct Case {
        const char* what;
        bool computationFails;
        std::vector<std::string> messages;
    } const cases[] = {
        {"went through", false, {done}},
        {"stopped", true, {"stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        messages_.clear();
        WriteStage(StageOf("CM", "03", "2026", '0'));
        // A report made before the run is not the run's.
        report("MZ74", true);
        StepOf(Id::Computation).work = [&](tNetRunContext&) {
            if (c.computationFails) return Status::Failed("stop");
            WriteFile<tSheetLine>("ml.dta", {SheetLine("00001", 101, 1, 100, "00100", ""),
                                             SheetLine("00001", 385, 1, 80, "00100", ""),
                                             SheetLine("00002", 400, 2, 50, "00200", "")});
            return Status{};
        };
        StepOf(Id::Payslips).work = [&](tNetRunContext&) {
            report("MZ71", true);
            return Status{};
        };
        StepOf(Id::PayList).work = [&](tNetRunContext&) {
            report("MZ72", true);
            report("MZ72P", false);
            report("XYZ", true);
            report("MZ71", true);
            return Status{};
        };
        Run();
        EXPECT_EQ(messages_.messages(), c.messages);
    }
}

TEST_F(NetRunWindow, AFailedStepEndsTheRunWithItsLetterKept) {
    // The computation refuses a month without lines (the work file of this
    // data folder is empty).
    StepOf(Id::Computation).work = DeliveredNetRunSteps()[static_cast<std::size_t>(Id::Computation)].work;
    Run();
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Pracovní soubor vse.wrk je prázdný: čisté mzdy nebyly spočteny, výplatní lístky zůstávají z předchozího zpracování."_cp});
    EXPECT_EQ(StageText(), "CM/03/2026/A");
    EXPECT_EQ(ran, (std::vector<Id>{Id::CostCentres, Id::Merge}));
    EXPECT_TRUE(Exists("data/vse.wrk"));
    EXPECT_TRUE(Locks().empty());
}

// Every step that fails, by its result or by a file it cannot write, ends
// the run there with its message: its letter is not recorded (the letter
// of the step before it stays), the locks are given back, and the next run
// does the step again and completes.
TEST_F(NetRunWindow, EveryFailedStepLeavesItsLetterUnrecordedAndTheNextRunDoesItAgain) {
    struct Case {
        Id step;
        bool thrown;  // a write that failed (disk full) instead of a failure returned
        char letterLeft;
    };
    const Case cases[] = {
        {Id::CostCentres, false, '0'}, {Id::Merge, true, '0'},           {Id::Computation, false, 'A'},
        {Id::Payslips, true, 'C'},     {Id::PayList, false, 'D'},        {Id::SignatureList, true, 'D'},
        {Id::PostalOrders, false, 'F'}, {Id::DeductionOrders, true, 'G'}, {Id::SickLeave, false, 'I'},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.step));
        WriteStage(StageOf("CM", "03", "2026", '0'));
        Reset();
        messages_.clear();
        StepOf(c.step).work = [&c](tNetRunContext&) -> Status {
            if (c.thrown) throw ActionFailed("Chyba 112 při zápisu C:\\MZDY\\kbmz.wrk"_cp, 112);
            return Status::Failed("Krok selhal.");
        };
        EXPECT_FALSE(Run()) << what;
        EXPECT_EQ(StageText(), std::string("CM/03/2026/") + c.letterLeft) << what;
        EXPECT_EQ(messages_.messages(),
                  std::vector<std::string>{c.thrown ? "Chyba 112 při zápisu C:\\MZDY\\kbmz.wrk"_cp : "Krok selhal."})
            << what;
        EXPECT_TRUE(Locks().empty()) << what;

        Reset();
        EXPECT_TRUE(Run()) << what;
        EXPECT_EQ(StageText(), "CM/03/2026/0") << what;
        EXPECT_EQ(ran, kAllSteps) << what;
    }
}

// A full disk is one failure however many writes of the run meet it: the
// first (the step's protocol line) tells it with its cause, and the step's
// own write that fails after it ends the run without a second message; the
// failure still goes to the protocol once there is room again.
TEST_F(NetRunWindow, AFullDiskStopsTheRunWithOneMessage) {
    // A protocol longer than the lock table, which the limit then leaves
    // alone.
    for (int i = 0; i < 200; ++i) WriteProtocol("            KONEC - mz01");
    StepOf(Id::Computation).work = [this](tNetRunContext&) -> Status {
        EXPECT_GT(Read("data/PROTOKOL.PRT").size(), Read("data/FOT.tab").size());
        testing::ScopedFileSizeLimit full(static_cast<rlim_t>(Read("data/PROTOKOL.PRT").size()));
        WriteProtocol("            START - mz02");
        tRecFile sheets;
        if (!RecFileOpen(sheets, "ml.dta", 'O', 80)) return Status::Failed("");
        const std::string line(80, 'x');
        for (int i = 0; i < 1000; ++i) RecFileWrite(sheets, line.data());
        RecFileClose(sheets);
        return {};
    };
    ActionScope action;
    EXPECT_FALSE(Run());
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Uz: 01 pis protokol: - err    112 - na disku došlo místo"_cp});
    EXPECT_EQ(StageText(), "CM/03/2026/A");
    EXPECT_EQ(ProtocolWith("Chyba 112 při zápisu"_cp).size(), 1u);
    EXPECT_TRUE(Locks().empty());
}

// Step F hands the net wage's key to the wage payment order; its failure
// stops the run before the letter F.
TEST_F(NetRunWindow, TheWageOrderStepHandsOverTheNetWageKey) {
    StepOf(Id::WageOrder).work = DeliveredNetRunSteps()[static_cast<std::size_t>(Id::WageOrder)].work;
    std::vector<int> keys;
    Modules().Register(handover::kWagePaymentOrder, [&](int key) {
        keys.push_back(key);
        return Status::Failed("Zálohy čekají."_cp);
    });
    Run();
    Modules().Register(handover::kWagePaymentOrder, {});
    EXPECT_EQ(keys, std::vector<int>{385});
    EXPECT_EQ(StageText(), "CM/03/2026/E");
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Zálohy čekají."_cp});
}

// The deduction payment orders with a file they cannot write: the run stops
// with the message naming the file, the month is not counted as finished.
TEST_F(NetRunWindow, ADeductionFileThatCannotBeWrittenStopsTheRunBeforeItsLetter) {
    StepOf(Id::DeductionOrders).work = DeliveredNetRunSteps()[static_cast<std::size_t>(Id::DeductionOrders)].work;
    tSheetLine line{};
    line.personalNo = "00001";
    line.key = 318;
    line.amount = 100;
    WriteFile<tSheetLine>("ml.dta", {line});
    tDeductionAccount account{};
    account.personalNo = "00001";
    account.key = 318;
    account.amount = 1000;
    account.bankAccount = "123456789";
    account.bankCode = "0100";
    WriteFile<tDeductionAccount>("psk.dta", {account});
    std::filesystem::create_directories(dir_ / "data" / "kbmz.wrk");
    Run(true, {"n", "n"});
    EXPECT_EQ(StageText(), "CM/03/2026/G");
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].rfind("Soubor kbmz.wrk nelze zapsat (chyba "_cp, 0), 0u);
    EXPECT_TRUE(ProtocolWith("KONEC - mzcm78").empty());
    EXPECT_TRUE(Locks().empty());
}

// Esc or the close box on the company data, Esc on the payslip layout, or
// the end of the program asked for (a signal, a closed terminal) while any
// question of the run waits, ends the run as a refused step does: the step
// asked in is not recorded, nothing after it runs, the locks are given back;
// the next run does the month again. The end ends every question that
// would otherwise be asked again until answered.
TEST_F(NetRunWindow, EscOrAnEndRequestInTheRunsQuestionsEndsTheRun) {
    WriteFile<tSheetLine>("ml.dta", {SheetLine("00001", 101, 0, 1000, "00010", "")});
    const auto payslips = DeliveredNetRunSteps()[static_cast<std::size_t>(Id::Payslips)].work;
    auto end = [] { os::RequestEnd(); };
    struct Case {
        const char* what;
        std::function<void(forms::ScriptFrontEnd&)> keys;
        std::vector<Id> ran;
        char letterLeft;
    };
    const std::vector<Id> toPayslips = {Id::CostCentres, Id::Merge, Id::Computation, Id::Payslips};
    const Case cases[] = {
        {"Esc on the company data", [](forms::ScriptFrontEnd& s) { s.Key(kVkReturn).Key(kVkEscape); }, {}, '0'},
        {"the close box of the company data", [](forms::ScriptFrontEnd& s) { s.Key(kVkReturn).CloseWindow(); }, {},
         '0'},
        {"the end in the company data", [&](forms::ScriptFrontEnd& s) { s.Key(kVkReturn).Then(end); }, {}, '0'},
        {"Esc on the payslip layout",
         [](forms::ScriptFrontEnd& s) { s.Key(kVkReturn).Key(kConfirmCompany).Key(kVkEscape); }, toPayslips, 'C'},
        {"the end on the payslip layout",
         [&](forms::ScriptFrontEnd& s) { s.Key(kVkReturn).Key(kConfirmCompany).Then(end); }, toPayslips, 'C'},
        {"the end on the payslips per sheet",
         [&](forms::ScriptFrontEnd& s) { s.Key(kVkReturn).Key(kConfirmCompany).Key(kVkReturn).Then(end); },
         toPayslips, 'C'},
    };
    for (const Case& c : cases) {
        WriteStage(StageOf("CM", "03", "2026", '0'));
        Reset();
        StepOf(Id::Payslips).work = [this, payslips](tNetRunContext& run) {
            ran.push_back(Id::Payslips);
            return payslips(run);
        };
        c.keys(rig.script);
        fMZCM().ClearRunOnce();
        fMZCM().FormActivate();
        os::ForgetEndRequest();
        EXPECT_TRUE(rig.script.Finished()) << c.what;
        EXPECT_EQ(ran, c.ran) << c.what;
        EXPECT_EQ(StageText(), std::string("CM/03/2026/") + c.letterLeft) << c.what;
        EXPECT_FALSE(Exists("MZ71.TXT")) << c.what;
        EXPECT_TRUE(Locks().empty()) << c.what;
    }
    // The company data confirmed, the run goes on to its end.
    Reset();
    Run(true, {});
    EXPECT_EQ(ran, kAllSteps);
    EXPECT_EQ(StageText(), "CM/03/2026/0");
}

// Before its first step the run names the wages that the automat made
// before time they should leave out was entered, and asks on No: Enter
// runs nothing. A bonus typed after the wage holds no time under its days
// key: the run names nothing and asks nothing. An absence of hours alone
// is named by its hours.
TEST_F(NetRunWindow, TheRunAsksOnlyAboutTimeEnteredAfterTheAutomatsWages) {
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("101", "Základní mzda"_cp), SheetKey("144", "Odměna"_cp)});
    tWageLine wage = WageLine("00001", 91, "00010");
    wage.daysKey = 1;
    wage.days = 21;
    wage.hoursKey = 2;
    wage.hours = 168;
    wage.pairs[0] = {101, 30000};
    tWageLine bonus = WageLine("00001", 17, "00010");
    bonus.daysKey = 1;
    bonus.hoursKey = 2;
    bonus.pairs[3] = {144, 5000};
    tWageLine holiday = WageLine("00001", 23, "00010");
    holiday.daysKey = 3;
    holiday.days = 2;
    holiday.hoursKey = 43;
    holiday.hours = 16;
    tWageLine holidayHours = holiday;
    holidayHours.days = 0;
    holidayHours.hours = 4;
    const std::string named = "Mzdy vzniklé automatem nejsou kráceny o doby vykázané po nich:\n"_cp +
                              "os.č. 00001  TM 91  21.0 dne, po něm TM 23   "_cp;
    const std::string remedy = "\nV hrubých mzdách je vytvoří znovu F7."_cp;
    struct Case {
        const char* what;
        std::vector<tWageLine> lines;
        int answer;         // the key typed into the question, 0 when none is asked
        std::string later;  // the later line's time as named, "" for no message
        std::vector<Id> ran;
    };
    const Case cases[] = {
        {"a bonus after the wage", {wage, bonus}, 0, "", kAllSteps},
        {"a bonus, then a holiday, Enter", {wage, bonus, holiday}, kVkReturn, "2.0 dne", {}},
        {"hours of holiday alone, Yes", {wage, bonus, holidayHours}, 'A', "4.0 hod", kAllSteps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOverTheLines(c.lines, c.answer, !c.ran.empty());
        EXPECT_EQ(ran, c.ran) << c.what;
        std::vector<std::string> warned;
        for (const std::string& m : messages_.messages())
            if (m.starts_with("Mzdy vzniklé"_cp)) warned.push_back(m);
        EXPECT_EQ(warned, c.later.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{named + c.later + remedy})
            << c.what;
        EXPECT_EQ(StageText(), "CM/03/2026/0") << c.what;
    }
    // The protocol tells once why the run stopped.
    EXPECT_EQ(ProtocolWith("Zastaveno uživatelem: mzdy automatu"_cp).size(), 1u);
}

// Employee 00003's sick-leave line of slip 0000004, and that slip
// compensating 80 hours without an average.
tWageLine SickLineOfSlip4() {
    tWageLine sick = WageLine("00003", 32, "00010");
    sick.sickSlipNo = 4;
    return sick;
}
tSickSlip2009 Slip4WithoutAverage() {
    tSickSlip2009 slip{};
    slip.slipNo = "0000004";
    slip.personalNo = "00003";
    slip.kind = "NEMOC";
    slip.compensationHours = 80;
    return slip;
}

// A sick-leave line whose slip has no average would be paid a compensation
// of 0: the run names it, with the card's field where the probable earnings
// go, before any step, and goes on only on Yes (the question opens on No).
// A slip file cut off stops the run, naming it.
TEST_F(NetRunWindow, TheRunNamesTheSlipsWithoutAnAverageBeforeItPays) {
    const tWageLine sick = SickLineOfSlip4();
    const tSickSlip2009 slip = Slip4WithoutAverage();
    tSickSlip2009 withAverage = slip;
    withAverage.hourlyAverage = 250;
    const std::string named = "Nemocenské lístky bez průměrného výdělku, náhrada mzdy by byla 0 Kč:\n"_cp
                              "os.č. 00003  lístek 0000004\n"_cp
                              "Pravděpodobný výdělek zapište do karty pracovníka do pole \"Prům.dov/hod\" a lístek "_cp
                              "opravte: F5 v lístku převezme průměr z karty a náhradu přepočítá."_cp;
    struct Case {
        const char* what;
        std::string slips;  // the bytes of "mznl2009.dta"
        int answer;         // the key typed into the question, 0 when none is asked
        std::vector<std::string> told;
        std::vector<Id> ran;
    };
    const auto bytes = [](const tSickSlip2009& s) { return std::string(reinterpret_cast<const char*>(&s), sizeof s); };
    const Case cases[] = {
        {"a slip with its average", bytes(withAverage), 0, {}, kAllSteps},
        {"no average, Enter", bytes(slip), kVkReturn, {named}, {}},
        {"no average, Yes", bytes(slip), 'A', {named}, kAllSteps},
        {"the slip file cut off", bytes(slip) + "x", 0, {"Soubor mznl2009.dta je poškozen (neúplná věta)."_cp}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("data/mznl2009.dta", c.slips);
        RunOverTheLines({sick}, c.answer, !c.ran.empty());
        EXPECT_EQ(ran, c.ran);
        std::vector<std::string> told;
        for (const std::string& m : messages_.messages())
            if (m.starts_with("Nemocenské"_cp) || m.starts_with("Soubor"_cp)) told.push_back(m);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(StageText(), "CM/03/2026/0");
    }
    EXPECT_EQ(ProtocolWith("Zastaveno uživatelem: lístky bez průměru"_cp).size(), 1u);
}

// A new hourly worker's holiday of a working day made by F7 from an average
// of 0 is named before the run pays it, with the card's field where his
// probable earnings go (per hour in 2026, whatever MZ.PAR holds); the run
// goes on only on Yes. A slip without an average is named in the same word.
TEST_F(NetRunWindow, TheRunNamesTheLinesPaidFromAnAverageOf0BeforeItPays) {
    ScopeExit period([] { SetPeriodYear(""); });
    SetPeriodYear("2026");
    tWageLine holiday = WageLine("00003", 92, "00010");
    holiday.daysKey = 13;
    holiday.days = 1;
    holiday.pairs[5] = {154, 0};
    tWageLine paid = holiday;
    paid.pairs[5] = {154, 1440};
    const tWageLine sick = SickLineOfSlip4();
    const tSickSlip2009 slip = Slip4WithoutAverage();
    Write("data/mznl2009.dta", std::string(reinterpret_cast<const char*>(&slip), sizeof slip));
    const std::string field = "Pravděpodobný výdělek zapište do karty pracovníka do pole \"Prům.dov/hod\""_cp;
    const std::string lines = "Řádky placené z průměrného výdělku, průměr je 0 Kč:\nos.č. 00003  TM 92 1.0 dne\n"_cp + field +
                              " a řádky vytvořte znovu (F9 a F7 v hrubých mzdách), řádek zadaný ručně opravte."_cp;
    const std::string slips = "Nemocenské lístky bez průměrného výdělku, náhrada mzdy by byla 0 Kč:\n"_cp
                              "os.č. 00003  lístek 0000004\n"_cp + field +
                              " a lístek opravte: F5 v lístku převezme průměr z karty a náhradu přepočítá."_cp;
    struct Case {
        const char* what;
        std::vector<tWageLine> lines;
        int answer;
        std::vector<std::string> told;
        std::vector<Id> ran;
    };
    const Case cases[] = {
        {"the holiday paid", {paid}, 0, {}, kAllSteps},
        {"at 0, Enter", {holiday}, kVkReturn, {lines}, {}},
        {"at 0, Yes", {holiday}, 'A', {lines}, kAllSteps},
        {"with a slip without an average", {sick, holiday}, kVkReturn, {slips + "\n" + lines}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOverTheLines(c.lines, c.answer, !c.ran.empty());
        EXPECT_EQ(ran, c.ran);
        std::vector<std::string> told;
        for (const std::string& m : messages_.messages())
            if (m.starts_with("Nemocenské"_cp) || m.starts_with("Řádky"_cp)) told.push_back(m);
        EXPECT_EQ(told, c.told);
    }
    EXPECT_EQ(ProtocolWith("Zastaveno uživatelem: řádky bez průměru"_cp).size(), 1u);
    EXPECT_EQ(ProtocolWith("Zastaveno uživatelem: lístky bez průměru"_cp).size(), 1u);
}

// The working-time account's listing of the month lies in the working
// folder, where the payslips read it: the payslip step erases that one
// before the payslips (last month's would be shown), and leaves a file of
// that name in the data folder alone.
TEST_F(NetRunWindow, ThePayslipStepErasesTheWorkingTimeListingOfTheWorkingFolder) {
    Write("mzkpd.wrk", "last month");
    Write("data/mzkpd.wrk", "not the listing");
    rig.script.Key(kVkEscape);  // no payslips: the layout left with Esc
    tNetRunContext run;
    EXPECT_FALSE(DeliveredNetRunSteps()[static_cast<std::size_t>(Id::Payslips)].work(run).ok());
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_FALSE(Exists("mzkpd.wrk"));
    EXPECT_EQ(Read("data/mzkpd.wrk"), "not the listing");
}

// The account's listing is asked for the run's month only when the
// account's month file holds lines, before the payslips; its failure ends
// the step before them.
TEST_F(NetRunWindow, ThePayslipStepHasTheAccountsTotalsMadeWhenTheMonthHasLines) {
    ScopedModules keep;
    struct Case {
        const char* what;
        std::optional<std::string> accountFile;
        bool fails;
        bool asked;
    } const cases[] = {
        {"no month file", std::nullopt, false, false},
        {"an empty month file", "", false, false},
        {"lines of the month", std::string(171, ' '), false, true},
        {"the listing fails", std::string(171, ' '), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "data" / "MZ052026.dta");
        if (c.accountFile) Write("data/MZ052026.dta", *c.accountFile);
        Write("mzkpd.wrk", "last month");
        std::string asked;
        Modules().Register(handover::kWorkingTimeMonthTotals, [&](std::string_view month, std::string_view year) {
            asked = std::string(month) + "/" + std::string(year) + (Exists("mzkpd.wrk") ? " old file" : "");
            return c.fails ? Status::Failed("Soubor mzkpd.wrk nelze zapsat.") : Status{};
        });
        if (!c.fails) rig.script.Key(kVkEscape);  // the payslips' layout left with Esc
        tNetRunContext run;
        run.currentMonth = "05";
        run.currentYear = "2026";
        const Status s = DeliveredNetRunSteps()[static_cast<std::size_t>(Id::Payslips)].work(run);
        EXPECT_FALSE(s.ok());
        EXPECT_EQ(s.error(), c.fails ? "Soubor mzkpd.wrk nelze zapsat." : "");
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(asked, c.asked ? "05/2026" : "");
    }
}

TEST_F(NetRunWindow, StepIHandsTheMonthToTheCategoryReportAndTakesItsFailure) {
    tNetRunContext run;
    const auto step = DeliveredNetRunSteps()[static_cast<std::size_t>(Id::CategoryReport)];
    // Until the closing installs the report there is nothing to run.
    EXPECT_TRUE(step.work(run).ok());
    std::vector<int> modes;
    Modules().Register(handover::kCategoryReport, [&modes](int mode) {
        modes.push_back(mode);
        return modes.size() == 1 ? Status{} : Status::Failed("Chyba 5 při zápisu p1.wrk"_cp);
    });
    EXPECT_TRUE(step.work(run).ok());
    EXPECT_FALSE(step.work(run).ok());
    EXPECT_EQ(modes, (std::vector<int>{1, 1}));
}

// The last step lists the slips of the run's month through the sick-leave
// subsystem, and its failure is the step's.
TEST_F(NetRunWindow, TheLastStepListsTheSlipsOfTheRunsMonth) {
    ScopedModules keep;
    std::vector<std::string> calls;
    Modules().Register(handover::kNetRunSlipListings, [&calls](std::string_view month, std::string_view year) {
        calls.push_back(std::string(month) + "/" + std::string(year));
        return calls.size() == 1 ? Status{} : Status::Failed("MZ37_8");
    });
    tNetRunContext run;
    run.currentMonth = "03";
    run.currentYear = "2026";
    const NetRunSteps steps = DeliveredNetRunSteps();
    const auto& step = steps[static_cast<std::size_t>(Id::SickLeave)];
    EXPECT_TRUE(step.work(run).ok());
    EXPECT_EQ(step.work(run).error(), "MZ37_8");
    EXPECT_EQ(calls, (std::vector<std::string>{"03/2026", "03/2026"}));
}

TEST_F(NetRunWindow, StepsWriteTheirProtocolLinesAndLetters) {
    // Steps without work (modules not built yet, and here the outputs) record
    // only their letter.
    fMZCM().steps = DeliveredNetRunSteps();
    StepOf(Id::Computation).work = [](tNetRunContext&) { return Status{}; };
    for (Id output : {Id::Payslips, Id::PayList, Id::SignatureList, Id::WageOrder, Id::PostalOrders,
                      Id::DeductionOrders, Id::CategoryReport})
        StepOf(output).work = nullptr;
    std::vector<std::string> letters;
    StepOf(Id::Merge).work = [&](tNetRunContext&) {
        letters.push_back(StageText());
        return MergeWagesToWork();
    };
    Run();
    EXPECT_EQ(StageText(), "CM/03/2026/0");
    EXPECT_EQ(letters, std::vector<std::string>{"CM/03/2026/0"});
    std::vector<std::string> steps;
    for (const std::string& l : ProtocolWith("            "))
        if (l.find("START - ") != std::string::npos || l.find("KONEC - ") != std::string::npos)
            steps.push_back(CutBlanks(l));
    EXPECT_EQ(steps, (std::vector<std::string>{"START - mz09 (srovnání středisek)"_cp, "KONEC - mz09",
                                               "START - mz01 (mzdy.dta+ps.dta->vse.wrk", "KONEC - mz01",
                                               "START - mzcm70 (čisté mzdy)"_cp, "KONEC - mzcm70",
                                               "START - mzcm37 (nemoc.lístky)"_cp, "KONEC - mzcm37"}));
    // The merge ends its lines before its letter is recorded, the
    // computation after.
    std::vector<std::string> around;
    for (const std::string& l : ProtocolWith("")) {
        for (const char* mark : {"KONEC - mz01", "OpenU MZRozpr", "START - mzcm70", "KONEC - mzcm70"})
            if (l.find(mark) != std::string::npos) around.push_back(mark);
    }
    std::vector<std::string> expected = {"OpenU MZRozpr", "KONEC - mz01",  "OpenU MZRozpr",
                                         "START - mzcm70", "OpenU MZRozpr", "KONEC - mzcm70"};
    expected.insert(expected.end(), 8, "OpenU MZRozpr");  // the letters C to I and 0
    EXPECT_EQ(around, expected);
}

TEST_F(NetRunWindow, TheSecondMenuActionAndEscRunNothing) {
    struct Case {
        std::vector<int> keys;
        bool split;
    };
    const Case cases[] = {{{kVkEscape}, false}, {{forms::kVkDown, kVkReturn}, true}};
    bool split = false;
    for (const Case& c : cases) {
        split = false;
        StepOf(Id::PaymentSplit).work = [&](tNetRunContext&) {
            split = true;
            return Status{};
        };
        for (int k : c.keys) rig.script.Key(k);
        fMZCM().ClearRunOnce();
        fMZCM().FormActivate();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(split, c.split);
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(StageText(), "CM/03/2026/0");
    }
    // Dropouts of the discount found by an earlier run are shown again
    // after the second action (offered now, as chosen last).
    bool listed = false;
    StepOf(Id::DiscountDropouts).work = [&](tNetRunContext&) {
        listed = true;
        return Status{};
    };
    fMZCM().Context().discountDropout = true;
    messages_.clear();
    rig.script.Key(kVkReturn);
    fMZCM().ClearRunOnce();
    fMZCM().FormActivate();
    EXPECT_TRUE(split);
    EXPECT_TRUE(listed);
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Prohlédněte si kdo vypadl ze slevy na sociálním pojištění"_cp});
    fMZCM().Context().discountDropout = false;

    // The menu offers the action chosen last; a second activation while the
    // window is shown does nothing.
    Reset();
    rig.script.Key(forms::kVkUp);
    Run();
    EXPECT_EQ(ran, kAllSteps);
    ran.clear();
    fMZCM().FormActivate();
    EXPECT_TRUE(ran.empty());
}

TEST_F(NetRunWindow, UnionDuesUpToNinetyNineBands) {
    struct Case {
        int records;
        bool taken;
        int last;
    };
    const Case cases[] = {{0, true, -1}, {2, true, 1}, {99, true, 98}, {100, false, 0}};
    for (const Case& c : cases) {
        std::vector<tUnionDues> bands;
        for (int i = 1; i <= c.records; ++i) {
            tUnionDues d{};
            d.amount = Padded(std::to_string(1000 + i * 100), 6);
            d.dues = i;
            d.changed = "251231";
            bands.push_back(d);
        }
        WriteFile("CI51.DTA", bands);
        tNetRunContext run;
        EXPECT_EQ(FillUnionDues(run), c.taken) << c.records;
        if (!c.taken) continue;
        EXPECT_EQ(run.unionDuesLast, c.last) << c.records;
        if (c.records > 0) {
            EXPECT_EQ(static_cast<long double>(run.unionDuesBands[0].limit), 1100) << c.records;
            EXPECT_EQ(run.unionDuesBands[0].dues, 1) << c.records;
        }
    }
}

TEST_F(NetRunWindow, AHundredUnionDuesBandsEndTheProgram) {
    std::vector<tUnionDues> bands(100);
    for (int i = 0; i < 100; ++i) {
        bands[static_cast<std::size_t>(i)].amount = Padded(std::to_string(1000 + i), 6);
        bands[static_cast<std::size_t>(i)].changed = "251231";
    }
    WriteFile("CI51.DTA", bands);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rig.script.Key(kVkReturn);
        fMZCM().ClearRunOnce();
        fMZCM().FormActivate();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 77);
    EXPECT_EQ(StageText(), "CM/03/2026/0");
    EXPECT_TRUE(Locks().empty()) << "the fatal end gave its locks back";
}

class SheetKeys : public NetRunWindow {
protected:
    void SetUp() override {
        NetRunWindow::SetUp();
        tSheetKey k100 = SheetKey("100", "Mzda"_cp);
        k100.inHolidayAverage = "1";
        k100.inHealthBase = "1";
        k100.inSocialBase = "1";
        k100.inUnionDues = "0";
        k100.debitAccount = "521000";
        k100.creditAccount = "331000";
        k100.categories[2].debit = "521300";
        k100.categories[2].credit = "     0";
        k100.splitDebitByPerson = "1";
        tSheetKey k310 = SheetKey("310", "Zálohová daň"_cp);
        k310.debitAccount = "331000";
        k310.creditAccount = "342000";
        k310.categories[0].debit = "331100";
        tSheetKey k400 = SheetKey("400", "Poslední"_cp);
        k400.inUnionDues = "1";
        tSheetKey k401 = SheetKey("401", "Mimo rozsah"_cp);
        k401.inUnionDues = "1";
        k401.debitAccount = "999000";
        keys = {SheetKey("099", "Dny"_cp), k100, k310, k400, k401};
        WriteList(keys);
        WriteFile<tAccount>("CI10.DTA", {AccountRecord("331000", "Zaměstnanci"_cp), AccountRecord("521000", "Mzdy")});
    }
    template <class T = tSheetKey>
    void WriteList(const std::vector<T>& records, const std::string& name = "CI60.DTA") {
        WriteFile(name, records);
    }
    std::optional<tSheetKey> Key(const std::string& key) {
        for (const tSheetKey& k : ReadFile<tSheetKey>("CI60.DTA"))
            if (k.key.view() == key) return k;
        return std::nullopt;
    }
    std::vector<tSheetKey> keys;
};

TEST_F(SheetKeys, FlagsNamesAndAccountsOfTheKeys) {
    tNetRunContext run;
    const std::vector<std::string> accounts = FillSheetKeys(run, true);
    EXPECT_EQ(accounts, (std::vector<std::string>{"521000", "331000", "521300", "342000", "331100"}));
    EXPECT_EQ(run.accountCount, 5);
    EXPECT_EQ(run.accountList[2].str(), "521300");
    EXPECT_EQ((std::array<int, 4>{run.keyInHolidayAverage[100], run.keyInHealthBase[100], run.keyInSocialBase[100],
                                  run.keyInUnionDues[100]}),
              (std::array<int, 4>{1, 1, 1, 0}));
    EXPECT_EQ(run.keyInUnionDues[400], 1);
    EXPECT_EQ(run.keySplitDebit[100], 1);
    EXPECT_EQ(run.keyName[100].str(), Padded("Mzda"_cp, 24));
    EXPECT_EQ(run.keyName[401].str(), "SOCIAL.POJ.ZAMĚSTNAVATEL"_cp);
    EXPECT_EQ(run.keyName[88].str(), "VZjen důch.poj.z dr.pom."_cp);
    EXPECT_EQ(run.keyAccounts[100][9].debit.str(), "521000");
    EXPECT_EQ(run.keyAccounts[100][2].debit.str(), "521300");
    EXPECT_EQ(run.keyAccounts[100][2].credit.str(), "999999");  // a zero account is none
    EXPECT_EQ(run.keyHasAccounts[100], 1);
    EXPECT_EQ(run.keyHasAccounts[99], 0);  // below 100: no accounts
    // Key 241 mirrors key 310: its main pair crossed over, and the pairs
    // of the categories where key 310 has an account.
    const std::optional<tSheetKey> k241 = Key("241");
    ASSERT_TRUE(k241);
    EXPECT_EQ(k241->name.str(), "Přípl.IZOLAČKA-covid     "_cp);
    EXPECT_EQ(k241->ourNote.str(), Padded("Závazný klíč"_cp, 50));
    EXPECT_EQ(k241->debitAccount.str(), "342000");
    EXPECT_EQ(k241->creditAccount.str(), "331000");
    EXPECT_EQ(k241->categories[0].credit.str(), "331100");
    EXPECT_EQ(run.keyAccounts[241][9].debit.str(), "342000");
    EXPECT_EQ(run.keyAccounts[241][0].credit.str(), "331100");
    EXPECT_EQ(run.keyName[241].str(), "Přípl.IZOLAČKA-covid    "_cp);
    EXPECT_EQ(ReadFile<tSheetKey>("CI60.DTA").size(), keys.size() + 1);

    // The next run takes the list anew: a key taken out keeps nothing.
    WriteList(std::vector<tSheetKey>{keys[0], keys[2]});
    FillSheetKeys(run, true);
    EXPECT_EQ(run.keyInSocialBase[100], 0);
    EXPECT_EQ(run.keySplitDebit[100], 0);
    EXPECT_EQ(run.keyHasAccounts[100], 0);
    EXPECT_EQ(run.keyName[100].str(), "");
    EXPECT_EQ(run.keyName[310].str(), Padded("Zálohová daň"_cp, 24));

    messages_.clear();
    CheckAccounts(accounts);
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{" Účet 521300 není v C10"_cp, " Účet 342000 není v C10"_cp,
                                                              " Účet 331100 není v C10"_cp}));
}

TEST_F(SheetKeys, AnEmptyKeyListIsReportedAndKeyTwoFortyOneStillMade) {
    WriteList(std::vector<tSheetKey>{});
    messages_.clear();
    tNetRunContext run;
    EXPECT_TRUE(FillSheetKeys(run, true).empty());
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Nenašel jsem číselník 60"_cp});
    EXPECT_TRUE(Key("241").has_value());
    EXPECT_EQ(run.keyName[403].str(), "* MZD.NÁKL.ZAMĚSTNAVATEL"_cp);
}

TEST_F(SheetKeys, KeyTwoFortyOneIsKeptOnlyWithAnAccountOfGroup336) {
    struct Case {
        std::string debit;
        bool books;
        bool rebuilt;
    };
    const Case cases[] = {
        {"336100", true, false},
        {"999999", true, true},
        {"      ", true, true},
        {"336100", false, true},  // without the books no account is known: rebuilt each run
    };
    for (const Case& c : cases) {
        tSheetKey k241 = SheetKey("241", "Vlastní"_cp);
        k241.debitAccount = c.debit;
        std::vector<tSheetKey> list = keys;
        list.insert(list.begin() + 2, k241);
        WriteList(list);
        tNetRunContext run;
        FillSheetKeys(run, c.books);
        const std::optional<tSheetKey> after = Key("241");
        ASSERT_TRUE(after);
        EXPECT_EQ(after->name.str() == Padded("Vlastní"_cp, 25), !c.rebuilt) << c.debit << c.books;
        EXPECT_EQ(ReadFile<tSheetKey>("CI60.DTA").size(), list.size()) << c.debit << c.books;
    }
}

TEST_F(SheetKeys, WithoutTheBooksNoAccountsAndNoPostingStep) {
    struct Case {
        std::string fj;
        bool books;
    };
    const Case cases[] = {{"a", false}, {"A123", false}, {"", true}, {"N", true}};
    for (const Case& c : cases) {
        JobSet("FJ", c.fj);
        WriteList(keys);
        Reset();
        messages_.clear();
        Run();
        EXPECT_EQ(Context().accountCount, c.books ? 5 : 0) << c.fj;
        EXPECT_EQ(Context().keyHasAccounts[100], c.books ? 1 : 0) << c.fj;
        // The accounts missing from the chart, and the run's closing message.
        EXPECT_EQ(messages_.messages().size(), c.books ? 4u : 1u) << c.fj;
        const bool posted = std::find(ran.begin(), ran.end(), Id::Postings) != ran.end();
        EXPECT_EQ(posted, c.books) << c.fj;
        EXPECT_EQ(StageText(), "CM/03/2026/0") << c.fj;
    }
}

TEST_F(NetRunWindow, TheQuestionsOfJanuary2015) {
    struct Case {
        std::vector<std::string> answers;
        bool runs;
    };
    // The first "n" declines the minimum wage of 2015 that F2 on the company
    // data offers.
    const Case cases[] = {{{"n", "a"}, true}, {{"n", "n", "a"}, true}, {{"n", "n", "n"}, false}};
    for (const Case& c : cases) {
        WriteStage(StageOf("CM", "01", "2015", '0'));
        Reset();
        Run(true, c.answers);
        EXPECT_EQ(ran.size(), c.runs ? kAllSteps.size() : 1u) << c.answers.size();
        EXPECT_EQ(StageText(), "CM/01/2015/0");
    }
    // Other months ask nothing.
    WriteStage(StageOf("CM", "02", "2015", '0'));
    Reset();
    Run(true, {"n"});
    EXPECT_EQ(ran, kAllSteps);
}

TEST_F(NetRunWindow, TheCompanyDataConfirmedAndItsSicknessRate) {
    struct Case {
        std::string month, year;
        long double stored, rate;
    };
    // A company in the scheme of the higher sickness insurance keeps its
    // own percentage (3.3 % until June 2019, 3.1 % from July 2019, premium
    // act 589/1992 Sb. § 7): it is what marks the company as one.
    const Case cases[] = {{"06", "2019", 1.0L, 2.3L}, {"07", "2019", 1.0L, 2.1L}, {"12", "2014", 1.0L, 1.0L},
                          {"07", "2019", 3.1L, 3.1L}, {"03", "2026", 3.1L, 3.1L}, {"06", "2019", 3.3L, 3.3L}};
    for (const Case& c : cases) {
        tCompany company{};
        company.sicknessRate = c.stored;
        company.payslipOrder = 7;
        company.companyName = Padded("Pila Horní Ves"_cp, 30);
        WriteFile<tCompany>("Mzfma01.dta", {company});
        WriteStage(StageOf("CM", c.month, c.year, '0'));
        Reset();
        Run(true, {"n"});  // the period's minimum wage offered by F2 not taken
        EXPECT_NEAR(static_cast<double>(static_cast<long double>(Context().companyCopy.sicknessRate)),
                    static_cast<double>(c.rate), 1e-9)
            << c.year << c.month;
        EXPECT_EQ(Context().companyCopy.payslipOrder, 1);
        EXPECT_EQ(Context().companyCopy.companyName.str(), Padded("Pila Horní Ves"_cp, 30));
        const std::vector<tCompany> stored = ReadFile<tCompany>("Mzfma01.dta");
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_NEAR(static_cast<double>(static_cast<long double>(stored[0].sicknessRate)),
                    static_cast<double>(c.rate), 1e-9);
    }
    // With "SPLATPP" the payment-order data follow the company data.
    ParSet(DataPath("MZ.PAR"), "SPLATPP", "A");
    Reset();
    rig.script.Key(kVkReturn).Key(kConfirmCompany).Type("n").Key(forms::FunctionKey(2));
    fMZCM().ClearRunOnce();
    fMZCM().FormActivate();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_FALSE(ParGet(DataPath("MZ.PAR"), "SPLAT_PP").empty());
    EXPECT_EQ(ran, kAllSteps);
    ParSet(DataPath("MZ.PAR"), "SPLATPP", "");

    // An empty company file gets the defaults first.
    std::filesystem::remove(dir_ / "data" / "Mzfma01.dta");
    Reset();
    Run(true, {"n"});
    EXPECT_EQ(ReadFile<tCompany>("Mzfma01.dta").size(), 1u);
}

TEST_F(NetRunWindow, AnotherStationInTheGrossWagesMakesTheRunWait) {
    // The other station has the month's gross wages open.
    OtherStationHolds("MZROZPR.DTA", 'W');
    waits_.OnWait([&] { OtherStationEnds(); });
    Run();
    ASSERT_FALSE(waits_.shown().empty());
    EXPECT_NE(waits_.shown()[0].text.find("MZROZPR.DTA"), std::string::npos) << waits_.shown()[0].text;
    EXPECT_EQ(ran, kAllSteps);
    EXPECT_EQ(StageText(), "CM/03/2026/0");
}

TEST_F(NetRunWindow, GrossWagesOnAnotherStationWaitWhileTheRunWorks) {
    int other = -2;
    StepOf(Id::Payslips).work = [&](tNetRunContext&) {
        // Station 02 opens the gross wages meanwhile: its read of the
        // processing state must wait for the run.
        other = AsStationTwo([] {
            // It waits for as long as the lock is held: the first wait is
            // all the test needs to see.
            ScopedWaitRecorder waits;
            waits.OnWait([&waits] {
                ::_exit(waits.shown().back().text.rfind("Soubor MZROZPR.DTA  W užívá 01"_cp, 0) == 0 ? 0 : 2);
            });
            std::optional<tProcessingStage> stage;
            ReadStageLocked(stage);
            return false;
        });
        return Status{};
    };
    Run();
    ASSERT_TRUE(WIFEXITED(other));
    EXPECT_EQ(WEXITSTATUS(other), 0) << "station 02 was not made to wait";
    EXPECT_EQ(StageText(), "CM/03/2026/0");
}

TEST_F(NetRunWindow, ARunKilledPartWayLeavesTheStateAndSheetsAndTheNextRunCompletes) {
    const std::string previousSheets(84, 's');
    struct Case {
        Id killedIn;
        bool afterWork;  // killed when the step's work had finished, before its letter
        std::string stateLeft;
    };
    const Case cases[] = {
        {Id::CostCentres, false, "CM/03/2026/0"},
        {Id::Merge, true, "CM/03/2026/0"},
        {Id::Computation, false, "CM/03/2026/A"},
        {Id::SickLeave, false, "CM/03/2026/I"},
    };
    WriteFile("PS.dta", std::vector<tStandingItem>{Item("00001", 101, 1, 1500)});
    // The marker a station of user 02 keeps open while it works (a process
    // forked from this one inherits this station's marker instead of
    // making its own): nobody holds it once the station is killed.
    Write("data/FOT02.tab", "");
    for (const Case& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.killedIn));
        WriteStage(StageOf("CM", "03", "2026", '0'));
        Write("data/ml.dta", previousSheets);
        const int status = AsStationTwo([&] {
            Reset();
            NetRunStep& s = StepOf(c.killedIn);
            const auto work = s.work;
            s.work = [&c, work](tNetRunContext& run) {
                if (!c.afterWork) ::raise(SIGKILL);
                work(run);
                ::raise(SIGKILL);
                return Status{};
            };
            rig.script.Key(kVkReturn).Key(kConfirmCompany);
            fMZCM().ClearRunOnce();
            fMZCM().FormActivate();
            return true;
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << what;
        EXPECT_EQ(StageText(), c.stateLeft) << what;
        EXPECT_EQ(Read("data/ml.dta"), previousSheets) << what;

        // The next run on this station is not held up by what the killed
        // one left in the lock table, and completes.
        Reset();
        StepOf(Id::Computation).work = [this](tNetRunContext&) {
            Write("data/ml.dta", "new sheets");
            return Status{};
        };
        Run();
        EXPECT_TRUE(waits_.shown().empty()) << what;
        EXPECT_EQ(StageText(), "CM/03/2026/0") << what;
        EXPECT_EQ(Read("data/ml.dta"), "new sheets") << what;
        EXPECT_EQ(ReadFile<tSheetLine>("vse.wrk").size(), 1u) << what;
    }
}

TEST_F(NetRunWindow, TheMainWindowsCommandRunsTheWindow) {
    InstallNetWageRun();
    const auto* command = Modules().Find(handover::kNetWageRun);
    ASSERT_NE(command, nullptr);
    for (int i = 0; i < 2; ++i) {
        WriteStage(StageOf("CM", "03", "2026", 'E'));
        rig.script.Key(kVkReturn).Key(kConfirmCompany);
        (*command)();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(StageText(), "CM/03/2026/0");
    }
}

// The menu's second action is the payments' split list of the orders.
TEST(NetRunSteps, TheSplitOfTheOrdersOpensThePaymentsList) {
    ScopedModules scoped;
    int opened = 0;
    Modules().Register(handover::kPaymentSplit, [&opened] { ++opened; });
    NetRunSteps steps = DeliveredNetRunSteps();
    tNetRunContext run;
    EXPECT_TRUE(steps[static_cast<std::size_t>(NetRunStepId::PaymentSplit)].work(run).ok());
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace zido::testing
