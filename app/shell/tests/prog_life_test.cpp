// The program entry through the script front end: the start on an empty
// working folder, the end by Esc and by the close box with the protocol
// lines and the key files written back, and a station whose "master.job"
// names a lock server, once not running and once running.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/os/end_request.h"
#include "platform/os/socket.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/fatal.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/uClient.h"
#include "tools/lockserver/server.h"
#include "app/shell/Prog_entry.h"
#include "ui/base/Handovers.h"
#include "app/shell/tests/prog_fixture.h"

namespace zido {
namespace {

using forms::kVkEscape;
using forms::kVkReturn;

class Program : public testing::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        testing::ClearModules();
    }
    void TearDown() override {
        fClient().Close();
        fClient().SetPort(TfClient::kPort);
        WorkFolderTest::TearDown();
    }
    std::vector<std::string> Protocol(const std::string& rel = "PROTOKOL.PRT") const {
        return testing::ProtocolMessages(Read(rel));
    }
    // A station of its own working folder with a data folder "data" beside
    // its files; the data folder's "master.job" names the lock server.
    void StationWithServer(std::uint16_t port) {
        // The station's own copy first: without it the station would use the data folder's.
        JobSet("UZIVATEL", "01");
        std::filesystem::create_directories(dir_ / "data");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        Forget();
        // A value of "master.job" holds 8 characters: the address goes on in "SERVER2".
        JobSetIn(ProgramFolder("data"), "SERVER1", "127.0.0.");
        JobSetIn(ProgramFolder("data"), "SERVER2", "1");
        // Those settings were written under the lock table; the run must not use it.
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data"))
            if (entry.path().extension() == ".tab") std::filesystem::remove(entry.path());
        Forget();
        fClient().SetPort(port);
    }

    // A station of its own working folder whose data folder, "data", is
    // named by "data.adr".
    void StationOnDataFolder() {
        JobSet("UZIVATEL", "01");
        std::filesystem::create_directories(dir_ / "data");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        Forget();
    }
    // Runs the program over the script in a process of its own, which ends
    // with 0 when the run ended the normal way, the script used up and
    // `held` true. A message that came back at each activation would recurse
    // until the stack overflows: run apart, it fails this test alone.
    // (The script is used up in that process only.)
    static void RunApart(testing::ProgScript& rig, const std::function<bool()>& held = [] { return true; }) {
        EXPECT_EXIT(std::exit(RunProgram(rig.script) == 0 && rig.script.Finished() && held() ? 0 : 1),
                    ::testing::ExitedWithCode(0), "");
    }

    ScopedModules modules_;
    testing::ProgScript rig_;
};

TEST_F(Program, EmptyWorkingFolderStartsShowsTheMenuAndEndsWithEsc) {
    rig_.script
        .Then([&] {
            EXPECT_TRUE(rig_.script.Shows("ORBENA "));
            EXPECT_TRUE(rig_.script.Shows("Nastavené období : 01/2026"_cp));
            EXPECT_TRUE(rig_.script.Shows("[Hrubé mzdy a náhrad"_cp));
            EXPECT_TRUE(rig_.script.Shows("[Pracovnici]"));
        })
        .Key(kVkEscape);
    EXPECT_EQ(RunProgram(rig_.script), 0);
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_EQ(Protocol(), (std::vector<std::string>{"* START - Zido", "* KONEC - Zido"}));
    EXPECT_TRUE(Exists("MZRozpr.dta"));
    EXPECT_EQ(Read("MZRozpr.dta"), "");
}

TEST_F(Program, HealthInsurersWithoutTheFieldListsOfTheirLayoutsStartWithoutAMessage) {
    // The list a new data folder gets: nothing known to convert it from.
    std::string insurer(28, ' ');
    insurer[0] = 2;
    Write("zdravpoj.dta", insurer);
    rig_.script.Then([&] { EXPECT_FALSE(rig_.script.Shows("Chybí popis"_cp)); }).Key(kVkEscape);
    EXPECT_EQ(RunProgram(rig_.script), 0);
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_EQ(Read("zdravpoj.dta"), insurer);
}

TEST_F(Program, ChangedKeyFilesAreWrittenBackAtTheEnd) {
    // A command changes a key file; the close box ends the program.
    Modules().Register(handover::kPayrollParametersCommand, [] { ParSet("MZ.PAR", "ZALDAN", "A"); });
    rig_.script.Click("bMZPar").CloseWindow();
    EXPECT_EQ(RunProgram(rig_.script), 0);
    // The empty data folder is a new company: its first start wrote the
    // holidays of a monthly wage as worked.
    EXPECT_EQ(Read("MZ.PAR"), "MZHM_DNY : A\r\nZALDAN : A\r\n");
    EXPECT_EQ(Protocol(), (std::vector<std::string>{"* START - Zido", "* KONEC - Zido"}));
}

// A data folder that goes away under the menu (a network drive lost) is
// told by the action that meets it, once. The repaint that follows each
// closed window shows the period unknown and tells nothing, so every key
// reaches the window it was meant for; Esc and Alt+X end the program, whose
// end line, which cannot be written, is told once.
TEST_F(Program, ADataFolderGoneUnderTheMenuIsToldOnlyByTheActionThatMeetsIt) {
    Modules().Register(handover::kPayrollParametersCommand, [] { ShowMessage("Hotovo"); });
    for (const int leave : {kVkEscape, forms::kAltCode + 'X'}) {
        SCOPED_TRACE(leave);
        StationOnDataFolder();
        testing::ProgScript rig;
        bool known = false, unknown = false;
        rig.script
            .Then([&] {
                known = rig.script.Shows("Nastavené období : 01/2026"_cp);
                std::filesystem::remove_all(dir_ / "data");
            })
            .Click("bMZPar")
            .Key(kVkReturn)  // the command's message
            .Then([&] { unknown = rig.script.Shows("Nastavené období : --/----"_cp); })
            .Key(leave)
            .Key(kVkReturn);  // the end line of the protocol
        RunApart(rig, [&] {
            // Six steps, the two checks among them: the key to leave is the
            // menu's, the last Enter closes the end line's failure.
            const std::vector<forms::ScriptFrontEnd::Snapshot>& steps = rig.script.Snapshots();
            bool told = false;
            for (const auto& step : steps) told = told || step.screen.find("MZRozpr.dta") != std::string::npos;
            return known && unknown && !told && steps.size() == 6 && steps[4].window.rfind("Form1 ", 0) == 0 &&
                   steps[5].screen.find("otvira protokol: - err      3") != std::string::npos;
        });
    }
}

// A release the data folder's lock table cannot take while the folder
// stands (the table not to be used) is owed. The menu, its period read,
// looks at the table again while it waits and makes the release once the
// table can be used, so that no other station waits on a station idle at
// its menu, also when the command ended by a failure. Neither the looks
// again nor the end tell more than the command told.
TEST_F(Program, AReleaseOwedToTheTableIsMadeWhileTheMenuWaitsAndToldOnce) {
    namespace fs = std::filesystem;
    const fs::path table = dir_ / "data" / "FOT.tab", kept = dir_ / "data" / "FOT.kept";
    const auto table_back = [&] {
        fs::remove(table);
        fs::rename(kept, table);
    };
    bool fails = false;
    Modules().Register(handover::kPayrollParametersCommand, [&] {
        ASSERT_EQ(LockDataFile(DataPath("MZ.PAR"), "W"), LockResult::Granted);
        fs::rename(table, kept);
        fs::create_directory(table);
        UnlockDataFile(DataPath("MZ.PAR"));
        if (fails) throw ActionFailed("Parametry nelze uložit."_cp, 5);
    });
    struct Case {
        bool back, fails;
        const char* trace;
    };
    for (const Case c : {Case{true, false, "the table back while the menu waits"},
                         Case{false, false, "the table not to be used up to the end"},
                         Case{true, true, "the command ends by a failure, the table back while the menu waits"}}) {
        SCOPED_TRACE(c.trace);
        const bool back = c.back;
        fails = c.fails;
        std::vector<std::string> told_by_command{"err cti FOT     5"};
        if (fails) told_by_command.emplace_back("Parametry nelze uložit."_cp);
        StationOnDataFolder();
        testing::ProgScript rig;
        std::vector<std::string> told, told_at_menu;
        bool period_read = false;
        int owed_at_menu = -1, owed_later = -1;
        rig.script.Click("bMZPar")
            .Wait(3000)
            .Then([&] {
                owed_at_menu = OwedReleaseCount();
                told_at_menu = told;
                period_read = rig.script.Shows("Nastavené období : 01/2026"_cp);
                if (back) table_back();
            })
            .Wait(1000)
            .Then([&] { owed_later = OwedReleaseCount(); })
            .Key(kVkEscape);
        EXPECT_EQ(RunProgram(rig.script, [&](std::string_view text) { told.emplace_back(text); }), 0);
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_TRUE(period_read);
        EXPECT_EQ(owed_at_menu, 1);
        EXPECT_EQ(owed_later, back ? 0 : 1);
        EXPECT_EQ(told_at_menu, told_by_command);
        EXPECT_EQ(told, told_by_command);
        if (!back) {
            table_back();
            MakeOwedReleases();
        }
        EXPECT_EQ(OwedReleaseCount(), 0);
        EXPECT_EQ(Read("data/FOT.tab").find("MZ.PAR"), std::string::npos);
    }
}

// A failure that ends a command is told unless the command has told its
// cause already: one cause, one message, in a box as by an unattended run.
TEST_F(Program, AFailureWhoseCauseTheCommandToldIsNotToldAgain) {
    StationOnDataFolder();
    const std::string file = DataPath("MZ.PAR");
    const std::string said = FileFailureText(5, " při zápisu "_cp, file), ended = "Parametry nebyly uloženy."_cp;
    std::string cause;
    Modules().Register(handover::kPayrollParametersCommand, [&] {
        TellFileFailure(5, file, said);
        throw ActionFailed(ended, 5, cause);
    });
    const struct {
        const char* what;
        std::string cause;
        std::vector<std::string> told;
    } cases[] = {
        {"its cause told already", FileFailureCause(5, file), {said}},
        {"another cause", FileFailureCause(5, DataPath("PR2000.DTA")), {said, ended}},
        {"no cause of a file", "", {said, ended}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cause = c.cause;
        testing::ProgScript rig;
        rig.script.Click("bMZPar").Key(kVkEscape);
        std::vector<std::string> told;
        EXPECT_EQ(RunProgram(rig.script, [&](std::string_view text) { told.emplace_back(text); }), 0);
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(told, c.told);
    }
    // The boxes: the one of the cause, and the menu takes the next key.
    cause = FileFailureCause(5, file);
    bool box = false, again = true;
    rig_.script.Click("bMZPar")
        .Then([&] { box = rig_.script.Shows(" při zápisu "_cp); })
        .Key(kVkReturn)
        .Then([&] { again = rig_.script.Shows(ended); })
        .Key(kVkEscape);
    EXPECT_EQ(RunProgram(rig_.script), 0);
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_TRUE(box);
    EXPECT_FALSE(again);
}

// An end requested from outside (SIGHUP, SIGTERM) while the data folder is
// gone closes the menu and ends the program: the end line that cannot be
// written is told and its box closed by the same request, and nothing comes
// back when it closes.
TEST_F(Program, AnEndRequestWithTheDataFolderGoneEndsTheProgram) {
    StationOnDataFolder();
    rig_.script.Then([&] {
        std::filesystem::remove_all(dir_ / "data");
        os::RequestEnd();
    });
    RunApart(rig_);
}

// An end requested from outside that a window will not bring about (it
// refuses to close) does not keep the program alive: once overdue the
// program ends the fatal way, its locks released and its key files written
// back. The window gives up far past the grace with a code of its own, so
// that a program that would spin for ever fails here at once.
TEST_F(Program, AWindowThatWillNotCloseDoesNotKeepTheProgramAliveAfterAnEndRequest) {
    StationOnDataFolder();
    const std::string held = DataPath("MZRozpr.dta");
    rig_.script.Then([] { os::RequestEnd(); });
    EXPECT_EXIT(RunProgramWindow(rig_.script,
                                 [&] {
                                     ASSERT_EQ(LockDataFile(held, "W"), LockResult::Granted);
                                     ParSet("MZ.PAR", "ZALDAN", "A");
                                     forms::Form stubborn("fStubborn");
                                     int refused = 0;
                                     stubborn.OnCloseQuery([&](bool& canClose) {
                                         canClose = false;
                                         if (++refused > 10 * (forms::Application::kEndGraceMs / 1000 + 1))
                                             std::_Exit(3);
                                         rig_.clock.Advance(1000);
                                     });
                                     stubborn.ShowModal();
                                 });
                std::_Exit(2), ::testing::ExitedWithCode(kFatalExitCode), "");
    EXPECT_EQ(Read("data/FOT.tab").find("MZROZPR.DTA"), std::string::npos) << "the lock is released";
    EXPECT_EQ(Read("MZ.PAR"), "ZALDAN : A\r\n");
}

TEST_F(Program, LockServerNotRunningEndsTheProgram) {
    // A port nobody listens on.
    std::uint16_t port = 0;
    {
        os::TcpListener listener;
        ASSERT_EQ(listener.Listen("127.0.0.1", 0), 0);
        port = listener.Port();
    }
    StationWithServer(port);
    rig_.script
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("Err 10061")); })  // connection refused
        .Key(kVkReturn)
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("Server ORBENA není spuštěn, obraťte se na správce sítě."_cp)); })
        .Key(kVkReturn);
    EXPECT_EQ(RunProgram(rig_.script), 0);
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_TRUE(rig_.script.Saw("Server ORBENA není spuštěn, obraťte se na správce sítě."_cp));
    EXPECT_EQ(Protocol("data/PROTOKOL.PRT"), (std::vector<std::string>{"* KONEC - Zido"}));
}

// The lock server of tools/lockserver, serving on a free loopback port
// while it lives.
class RunningServer {
public:
    RunningServer() {
        lockserver::ServerOptions options;
        options.port = 0;
        started_ = server_.Start(options) == 0;
        if (started_) serving_ = std::thread([this] { server_.Run(20); });
    }
    ~RunningServer() {
        lockserver::LockServer::Stop();
        if (serving_.joinable()) serving_.join();
    }
    bool Started() const { return started_; }
    std::uint16_t Port() const { return server_.Port(); }
    // Read only once the server has stopped.
    std::size_t LocksAfterStop() {
        lockserver::LockServer::Stop();
        if (serving_.joinable()) serving_.join();
        return server_.book().Count();
    }

private:
    lockserver::LockServer server_;
    std::thread serving_;
    bool started_ = false;
};

TEST_F(Program, WorksThroughTheLockServer) {
    RunningServer server;
    ASSERT_TRUE(server.Started());
    StationWithServer(server.Port());

    // Another station holds the stage file for writing.
    os::TcpStream other;
    ASSERT_EQ(other.Connect("127.0.0.1", server.Port(), 2000), 0);
    const std::string folder = UpperCz(ProgramFolder("data"));
    auto ask = [&](const std::string& request) {
        std::string reply;
        EXPECT_EQ(other.Send(request), 0);
        EXPECT_EQ(other.Receive(reply, 2000), 0);
        return reply;
    };
    Write("data/MZRozpr.dta", testing::BytesOf(testing::StageOf("NR", "03", "2026", 'F')));
    ASSERT_EQ(ask("Zamkni<" + folder + ">MZROZPR.DTA #W$02  ").substr(0, 2), "OK");

    Modules().Register(handover::kOpenGrossWages, []() -> TfRol* { return nullptr; });
    rig_.script.Click("BHM")
        .Then([&] {
            // The gate waits in the red window for the other station.
            EXPECT_TRUE(rig_.script.Shows("Soubor je stále obsazený W 02"_cp));
            EXPECT_EQ(ask("Odemkni<" + folder + ">MZROZPR.DTA #p$02  ").substr(0, 2), "OK");
        })
        .Wait(3000)
        .Key(kVkReturn)  // the gate's refusal: the closing of March is not finished
        .Key(kVkEscape);
    EXPECT_EQ(RunProgram(rig_.script), 0);
    EXPECT_TRUE(rig_.script.Saw("Nemáte dokončen přenos mezd do nárustu."_cp));
    EXPECT_TRUE(rig_.script.Finished());
    // Nothing went through the lock table of the data folder.
    EXPECT_FALSE(Exists("data/FOT.tab"));
    EXPECT_EQ(Protocol("data/PROTOKOL.PRT").front(), "* START - Zido");
    EXPECT_EQ(Protocol("data/PROTOKOL.PRT").back(), "* KONEC - Zido");

    other.Close();
    EXPECT_EQ(server.LocksAfterStop(), 0u);
}

}  // namespace
}  // namespace zido
