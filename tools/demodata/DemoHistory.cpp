#include "tools/demodata/DemoHistory.h"

#include <filesystem>
#include <fstream>

#include "app/Modules.h"
#include "app/shell/Prog_entry.h"
#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "platform/os/clock.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "tools/demodata/DemoData.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

namespace fs = std::filesystem;

// The station's files of the folder `at` that name the working folder
// `work` itself: its data folder, and its own drives (DemoYear.h).
Status NameWorkingFolder(const fs::path& at, const fs::path& work) {
    {
        std::ofstream out(at / "data.adr", std::ios::binary | std::ios::trunc);
        out << DemoDataAddress(work.string());
        if (!(out << std::flush)) return Status::Failed("nelze zapsat "_cp + Utf8ToCp1250((at / "data.adr").string()));
    }
    return WriteDemoDrives(at.string(), work.string());
}

// The employees who asked their employer for the annual settlement of the
// year before: 00001 (his two children), 00002, and 00010 (her sick-pay
// compensation). 00009 did not sign the taxpayer's declaration and cannot
// ask. Entered in "Roční vyúčtování daní" with the year before chosen: a
// new record of the settlement input for each, its credits taken from the
// year's cumulative record, saved; the file sorted when the list closes.
DemoPress SettlementRequests() {
    return {1, "bMZROZU", "settlement requests", [](forms::ScriptFrontEnd& script) {
                using namespace forms;
                const std::string year = std::to_string(os::CurrentClock().Now().year - 1);
                script.Click("bMZROZU").Wait(20);
                script.Click("Button3").Wait(20).Type(year).Key(kVkReturn).Wait(20);
                script.Click("Button1").Wait(20);
                for (const char* pno : {"00001", "00002", "00010"})
                    script.Key(FunctionKey(4)).Wait(20).Type(pno).Key(kVkDown).Wait(20).Key(FunctionKey(2)).Wait(20);
                script.Key(kVkEscape).Wait(20).Key(kVkEscape).Wait(20);
            }};
}

}  // namespace

std::vector<DemoPress> DemoHistoryPresses(int month) {
    std::vector<DemoPress> presses;
    for (int m = 1; m <= 12; ++m)
        for (DemoPress& press : DemoMonthPresses(m, true)) presses.push_back(std::move(press));
    // The closed year's record sheets: the year typed, the company's data
    // for the administration confirmed with its district office (name and
    // code typed once, kept for later), the date of preparation as offered,
    // every employee's sheet filled from the card (F5) and its periods from
    // the cumulative record (F6, for every sheet).
    presses.push_back({12, "bmzel", "record sheets", [](forms::ScriptFrontEnd& script) {
                           using namespace forms;
                           const std::string year = std::to_string(os::CurrentClock().Now().year - 1);
                           script.Click("bmzel").Wait(20).Type(year).Key(kVkReturn).Wait(20);
                           for (int i = 0; i < 8; ++i) script.Key(kVkDown);
                           script.Type("OSSZ Pardubice").Key(kVkDown).Type("534");
                           script.Key(FunctionKey(2)).Wait(20).Key(kVkReturn).Wait(20);
                           script.Key(FunctionKey(5)).Wait(20).Key(FunctionKey(6)).Wait(20).Key(kVkReturn).Wait(20);
                           script.Key(kVkEscape).Wait(20);
                       }});
    // The current month up to its closing: the closing and what follows it
    // (a quarter's averages, counted from the closed months) are still to do.
    // The requests for the annual settlement of the year before come in
    // January and are entered once January is closed (by 15 February), or
    // in January itself when it is the current month.
    for (int m = 1; m <= month; ++m) {
        for (DemoPress& press : DemoMonthPresses(m, false)) {
            if (m == month && press.button == "BNR") break;
            presses.push_back(std::move(press));
        }
        if (m == 1) presses.push_back(SettlementRequests());
    }
    return presses;
}

Result<std::vector<std::string>> MakeDemoHistoryFolder(const std::string& folder, const std::string& programFolder,
                                                       std::string_view demoText) {
    std::error_code ec;
    fs::path work = fs::absolute(folder, ec).lexically_normal();
    // A folder named with a separator at its end ("build/demo/") is the same.
    if (!work.has_filename()) work = work.parent_path();
    if (fs::exists(work, ec) && !fs::is_empty(work, ec))
        return Status::Failed("složka "_cp + Utf8ToCp1250(work.string()) + " není prázdná"_cp);
    // The year is made beside the folder and moved into its place when it
    // is complete: a making that was cut off leaves no half company where
    // the run command looks, and the next making starts it afresh.
    const fs::path making = work.parent_path() / (work.filename().string() + ".making");
    fs::remove_all(making, ec);
    if (ec) return Status::Failed("nelze odstranit "_cp + Utf8ToCp1250(making.string()));
    const os::DateTime today = os::CurrentClock().Now();
    Result<std::vector<std::string>> made =
        MakeDemoYearFolder(making.string(), programFolder, demoText, today.year - 1);
    if (!made) return made.status();
    if (Status named = NameWorkingFolder(making, making); !named) return named;
    ResetFolderCaches();
    // The current month is the working-time account's: its lines typed, its
    // period the current year.
    if (Status account = PlaceDemoWorkingTimeMonth(demoText, today.month, today.year); !account) return account;

    RegisterBuiltModules();
    forms::ScriptFrontEnd script;
    for (const DemoPress& press : DemoHistoryPresses(today.month)) press.queue(script);
    script.Key(forms::kVkEscape);
    std::vector<std::string> messages;
    const auto* sink = Modules().Find(handover::kMessageSink);
    ScopeExit restoreSink([previous = sink ? *sink : MessageSink{}] {
        Modules().Register(handover::kMessageSink, previous);
    });
    try {
        RunProgram(script, [&messages](std::string_view text) { messages.emplace_back(text); });
    } catch (const forms::ScriptError& e) {
        return Status::Failed("demo se nepodařilo projít: "_cp + e.what() + "\n" + script.ScreenText());
    }
    if (!script.Finished())
        return Status::Failed("demo skončilo dříve, než prošlo všechna tlačítka:\n"_cp + script.ScreenText());
    const tProcessingStage stage = ReadStageForDisplay();
    const std::string month = std::string(today.month < 10 ? "0" : "") + std::to_string(today.month);
    if (stage.stage.str() != "CM" || stage.month.str() != month || stage.year.str() != std::to_string(today.year))
        return Status::Failed("demo skončilo ve fázi "_cp + stage.stage.str() + " " + stage.month.str() + "/" +
                              stage.year.str() + " místo čistých mezd "_cp + month + "/" +
                              std::to_string(today.year));

    // The company moves into its place, its station files naming it there.
    if (Status named = NameWorkingFolder(making, work); !named) return named;
    fs::rename(making, work, ec);
    if (ec) return Status::Failed("nelze přejmenovat "_cp + Utf8ToCp1250(making.string()) + " na "_cp +
                                  Utf8ToCp1250(work.string()));
    fs::current_path(work, ec);
    ResetFolderCaches();
    return messages;
}

}  // namespace zido
