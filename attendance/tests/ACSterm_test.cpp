// The terminal link against the terminal's stand-in (tools/termsim) started
// as a child process: the chip of the employee card, the counters, the
// uploads and the reading of the attendance, with the stand-in silent,
// short, doubling its records or dropping the connection.
#include "attendance/ACSterm.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "attendance/ACSTermConsole.h"
#include "attendance/OscPin.h"
#include "attendance/do_akt.h"
#include "platform/os/clock.h"
#include "platform/os/end_request.h"
#include "platform/forms/keys.h"
#include "employees/tests/employee_fixture.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "tools/lockserver/tests/child.h"
#include "ui/base/Handovers.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

TEST(TerminalCheck, TheCatalogueCheckValueOf123456789) { EXPECT_EQ(DallasCrc8("123456789"), 0xA1); }

tTerminalPin Pin(const std::string& personalNo, const std::string& pin, const std::string& first, const std::string& last) {
    tTerminalPin p{};
    p.personalNo = personalNo;
    p.chip = FitText(pin, 16);
    p.firstName = FitText(first, 11);
    p.surname = FitText(last, 16);
    return p;
}

std::string Field(const char* field) { return std::string(field + 1, static_cast<unsigned char>(field[0])); }

class TerminalLink : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        const std::optional<std::string> listen = sim_.WaitFor("LISTEN ", 5000);
        ASSERT_TRUE(listen);
        port_ = listen->substr(7);
        ParSet(DataPath("do.par"), "IPC01", "127.0.0.1");
        ParSet(DataPath("do.par"), "PORT01", port_);
        ParSet(DataPath("do.par"), "DOCHAZKA_disk", " T ");
        std::filesystem::create_directories(dir_ / "t" / "DOCHTERM");
        AddPathMapLine("T:", (dir_ / "t").string());
        WritePins({Pin("00123", "AB12", "Jan", "Novák"_cp), Pin("00007", "0A1B2C3D4E5F6071", "Eva", "Malá"_cp)});
    }
    void TearDown() override {
        fOscPin().Finish();
        EmployeeTest::TearDown();
    }
    void WritePins(const std::vector<tTerminalPin>& pins) {
        Write("t/DOCHTERM/osc_pin.dta",
              std::string_view(reinterpret_cast<const char*>(pins.data()), pins.size() * sizeof(tTerminalPin)));
    }
    // A control line of the stand-in, waited for.
    void Tell(const std::string& line) {
        sim_.Send(line);
        ASSERT_TRUE(sim_.WaitFor("OK", 5000)) << line;
    }
    // The commands the stand-in received since the last call, up to the
    // end of the connection.
    std::vector<std::string> Received() {
        std::vector<std::string> got;
        while (const std::optional<std::string> line = sim_.ReadLine(5000)) {
            if (*line == "CLOSED") break;
            if (line->starts_with("GOT ") || line->starts_with("CRC ")) got.push_back(*line);
        }
        return got;
    }
    std::string State() {
        sim_.Send("state");
        const std::optional<std::string> s = sim_.WaitFor("STATE ", 5000);
        sim_.WaitFor("OK", 5000);
        return s.value_or("");
    }
    // Runs `read` while another thread waits for the stand-in to log
    // `line` and then raises SIGTERM, as the program's end is requested
    // from outside; `seen` runs in that thread just before the signal.
    template <class Read>
    auto EndedAfter(const std::string& line, Read read, const std::function<void()>& seen = {}) {
        os::CatchEndSignals();
        os::ForgetEndRequest();
        bool logged = false;
        std::thread raiser([&] {
            logged = sim_.WaitFor(line, 10000).has_value();
            if (seen) seen();
            ::kill(::getpid(), SIGTERM);
        });
        auto result = read();
        raiser.join();
        EXPECT_TRUE(logged) << line;
        EXPECT_TRUE(os::EndRequested());
        os::ForgetEndRequest();
        return result;
    }
    std::vector<std::string> Chips(const std::string& file) {
        std::vector<std::string> chips;
        for (const tTerminalAttendance& a : ReadFile<tTerminalAttendance>("../" + file)) chips.push_back(Field(a.chip));
        return chips;
    }
    Child sim_{{ZIDO_TERMSIM_BIN, "--port", "0"}};
    std::string port_;
    ScopedWaitRecorder waits_;
};

// F3 of the employee card: the chip presented; the stand-in received the
// login, the question and the end, nothing else.
TEST_F(TerminalLink, TheEmployeeCardReadsThePresentedChip) {
    ScopedModules modules;
    InstallAttendance();
    Tell("chip 0A1B2C3D4E5F6071");
    const auto* read = Modules().Find(handover::kReadChipCode);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)(), std::optional<std::string>("0A1B2C3D4E5F6071"));
    EXPECT_EQ(Received(), (std::vector<std::string>{"GOT &ML_01", "GOT #INF$2+", "GOT &MLEND"}));
    EXPECT_TRUE(messages_.messages().empty());
}

// A terminal that answers nothing, too little or what is no chip gives no
// chip: the card's field stays.
TEST_F(TerminalLink, NoWholeReplyIsNoChip) {
    const struct {
        const char* setting;
        const char* chip;
    } cases[] = {{"silent 1", "0A1B2C3D4E5F6071"}, {"short 1", "0A1B2C3D4E5F6071"}, {"silent 0", "0A1B2C\x01" "3D4E5F607"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        messages_.clear();
        Tell(c.setting);
        Tell(std::string("chip ") + c.chip);
        EXPECT_EQ(fACSTerm().ReadChipCode(), std::nullopt);
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Terminál nekomunikuje"_cp});
        Tell("short 0");
    }
}

// Nobody listening: told, then the send's error; no chip.
TEST_F(TerminalLink, ATerminalNotRunningIsTold) {
    sim_.Kill();
    EXPECT_EQ(fACSTerm().ReadChipCode(), std::nullopt);
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Terminal 01: neodpovídá, obraťte se na správce sítě."_cp,
                                                              "Err 10061"}));
}

// Terminal 02 takes its own address and port and still logs in as "&ML_01".
TEST_F(TerminalLink, AnotherTerminalsSettings) {
    ParSet(DataPath("do.par"), "ID", "02");
    ParSet(DataPath("do.par"), "PORT01", "1");
    ParSet(DataPath("do.par"), "IPC02", "127.0.0.1");
    ParSet(DataPath("do.par"), "PORT02", port_);
    Tell("chip 1111222233334444");
    EXPECT_EQ(fACSTerm().ReadChipCode(), std::optional<std::string>("1111222233334444"));
    EXPECT_EQ(Received().front(), "GOT &ML_01");
}

// The counters as the terminal gives them, written back with their check.
TEST_F(TerminalLink, CountersReadAndWritten) {
    for (const char* line : {"counter 1 12", "counter 2 3", "counter 4 150", "counter 6 9952"}) Tell(line);
    for (int i = 0; i < 47; ++i) Tell("record 0A1B2C3D4E5F6071 01 063000 150426");
    TfACSTerm link;
    link.PrectiPocitadla();
    const std::vector<std::string> memo(link.Memo().end() - 6, link.Memo().end());
    const std::size_t n = link.Memo().size() - 5;
    EXPECT_EQ(memo, (std::vector<std::string>{std::to_string(n) + " Počet PLAN: 12"_cp, std::to_string(n + 1) + " Počet OPER: 3"_cp,
                                              std::to_string(n + 2) + " Počet ACES: 0"_cp, std::to_string(n + 3) + " Počet PRAC: 150"_cp,
                                              std::to_string(n + 4) + " Počet DOCH: 47"_cp, std::to_string(n + 5) + " Nulovátko:  9952"_cp}));
    Received();
    link.Connect();
    link.Counters() = {12, 0, 0, 150, 47, 9952};
    link.WriteCounters();
    link.Disconnect();
    const std::string data = "+C10012+C20000+C30000+C40150+C50047+C69952";
    const std::vector<std::string> got = Received();
    ASSERT_EQ(got.size(), 4u);
    const char check = static_cast<char>(DallasCrc8(data.substr(1)));
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, check >= 0x20 && check < 0x7F && check != '\\' ? "%c" : "\\x%02X",
                  static_cast<unsigned char>(check));
    EXPECT_EQ(got[1], "GOT #SET$7" + data + "*" + escaped);
    EXPECT_EQ(got[2], "CRC ok");
}

// Without the drive of the chip list ("DOCHAZKA_disk" of "do.par" empty)
// the buttons that need the list say so, naming the setting, and do
// nothing: no connection, no "doch.dta", no chip list made.
TEST_F(TerminalLink, AnEmptyDriveSettingIsToldAndNothingDone) {
    ParSet(DataPath("do.par"), "DOCHAZKA_disk", "  ");
    Tell("record 0A1B2C3D4E5F6071 01 063000 150426");
    const std::string told = "Nastavení DOCHAZKA_disk (disk seznamu čipů) v souboru "_cp + DataPath("do.par") +
                             " je prázdné, seznam čipů nelze otevřít."_cp;
    for (const char* button : {"bOscPinShow", "bOscPin", "bAces", "bDochazka", "bDochazkaNuluj"}) {
        SCOPED_TRACE(button);
        messages_.clear();
        rig.script.Click(button).Key(forms::kVkEscape);
        fACSTermConsole().ShowConsole();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{told});
    }
    sim_.Send("state");
    while (const std::optional<std::string> line = sim_.ReadLine(5000)) {
        if (line->starts_with("STATE ")) break;
        EXPECT_FALSE(line->starts_with("GOT ")) << *line;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "doch.dta"));
    // The one chip list is the terminal folder's, as it was.
    int lists = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_))
        lists += entry.path().filename() == "osc_pin.dta";
    EXPECT_EQ(lists, 1);
}

// Counters that come cut off (a terminal that answers only the start, or
// one byte at a time past the wait) are told with their source, and the
// upload ends there: no counter is written back, no line sent.
TEST_F(TerminalLink, CountersCutOffEndTheActionBeforeAnythingIsWritten) {
    for (const char* setting : {"short 1", "trickle 60"}) {
        SCOPED_TRACE(setting);
        messages_.clear();
        Tell(setting);
        TfACSTerm link;
        link.ZapisOperaci();
        EXPECT_EQ(Received(), (std::vector<std::string>{"GOT &ML_01", "GOT #INF$7+"}));
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_TRUE(messages_.messages()[0].starts_with("Terminal 01: neúplná odpověď na #INF$7+ (počitadla), "_cp))
            << messages_.messages()[0];
        EXPECT_TRUE(messages_.messages()[0].ends_with(" z 42 znaků, akce se neprovedla."_cp)) << messages_.messages()[0];
        Tell("short 0");
        Tell("trickle 0");
    }
}

// The employees, operations and access rights uploaded with their checks;
// PIN and personal number filled with zeros.
TEST_F(TerminalLink, TheThreeUploads) {
    TfACSTerm link;
    link.ZapisOscPin();
    link.ZapisOperaci();
    link.ZapisAces();
    std::vector<std::string> got = Received();
    for (int i = 0; i < 2; ++i) {
        const std::vector<std::string> more = Received();
        got.insert(got.end(), more.begin(), more.end());
    }
    int ok = 0;
    for (const std::string& l : got) ok += l == "CRC ok" ? 1 : 0;
    EXPECT_EQ(ok, 6);  // three counter writes, three tables
    sim_.Send("table 0");
    EXPECT_EQ(sim_.WaitFor("LINE ", 5000), "LINE AB12000000000000001230000Nov\\xE1k           Jan        ");
    EXPECT_EQ(State(), "STATE 0 9 2 2 0 0 queue=0 prac=2 oper=9 aces=2");
    sim_.Send("table 1");
    EXPECT_EQ(sim_.WaitFor("LINE ", 5000), "LINE 01P\\xF8\\xEDchod         00000000");
}

// Five records read with the reset, the terminal dropping the connection
// after three: the three are in "doch.dta" and only they are erased on the
// terminal. A chip not in the list has a blank personal number.
TEST_F(TerminalLink, ReadingStopsEarlyAndErasesOnlyWhatWasWritten) {
    for (const char* record : {"0A1B2C3D4E5F6071 01 063000", "AB12000000000000 01 063000", "FFFF000000000000 01 063000",
                               "0A1B2C3D4E5F6071 03 143000", "AB12000000000000 03 143000"})
        Tell(std::string("record ") + record + " 150426");
    Tell("drop 3");
    TfACSTerm link;
    link.PrectiDochazku(true);
    const std::vector<tTerminalAttendance> read = ReadFile<tTerminalAttendance>("../doch.dta");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(Field(read[0].personalNo), "00007");
    EXPECT_EQ(Field(read[1].personalNo), "00123");
    EXPECT_EQ(Field(read[2].personalNo), "     ");
    EXPECT_EQ(Field(read[2].chip), "FFFF000000000000");
    EXPECT_EQ(Field(read[0].operation) + Field(read[0].time) + Field(read[0].date), "01063000150426");
    EXPECT_EQ(link.Memo().back(), std::to_string(link.Memo().size()) + " Přečteno 3 z 5"_cp);
    EXPECT_EQ(link.Memo()[link.Memo().size() - 2], std::to_string(link.Memo().size() - 1) + " Terminál ukončil spojení"_cp);
    EXPECT_EQ(link.Memo()[link.Memo().size() - 3], "  4 >  3 FFFF00000000000001063000150426");
    // The connection broke before the reset: nothing erased.
    Received();
    EXPECT_NE(State().find("queue=5"), std::string::npos);
    // Read again, with the records coming two at a time: the earlier
    // three stay and are not stored twice, the two new ones follow, and the
    // terminal is empty afterwards.
    Tell("drop -1");
    Tell("double 1");
    const TfACSTerm::AttendanceReading again = link.PrectiDochazku(true);
    EXPECT_EQ(again.stored, 2);
    EXPECT_EQ(again.skipped, 3);
    const std::vector<tTerminalAttendance> after = ReadFile<tTerminalAttendance>("../doch.dta");
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(Field(after[3].chip) + Field(after[3].operation) + Field(after[3].time), "0A1B2C3D4E5F607103143000");
    EXPECT_EQ(link.Memo().back(), std::to_string(link.Memo().size()) + " Vynecháno již uložených záznamů: 3"_cp);
    Received();
    EXPECT_NE(State().find("queue=0"), std::string::npos);
}

// Without the reset the records stay on the terminal.
TEST_F(TerminalLink, ReadingWithoutResetLeavesTheRecords) {
    for (int i = 0; i < 5; ++i) Tell(Cat("record 0A1B2C3D4E5F6071 03 1400", 10 + i, " 150426"));
    TfACSTerm().PrectiDochazku(false);
    const std::vector<tTerminalAttendance> read = ReadFile<tTerminalAttendance>("../doch.dta");
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(Field(read[4].time), "140014");
    Received();
    EXPECT_NE(State().find("queue=5"), std::string::npos);
}

// Records delivered again (a reset the terminal did not take, a record it
// holds twice) are not stored again: the same chip, operation, time and
// date is the same record whoever the chip list names as its holder; one
// that differs in any of them is stored. The skipped are counted in the
// log and erased on the terminal with the others, being on the disk.
TEST_F(TerminalLink, RecordsTheFileHoldsAreSkippedAndCounted) {
    const auto held = [](const char* personalNo, const char* chip, const char* operation, const char* time) {
        tTerminalAttendance a{};
        const auto put = [](char* field, std::string_view text) {
            field[0] = static_cast<char>(text.size());
            std::memcpy(field + 1, text.data(), text.size());
        };
        put(a.personalNo, personalNo);
        put(a.chip, chip);
        put(a.operation, operation);
        put(a.time, time);
        put(a.date, "150426");
        return a;
    };
    const std::vector<tTerminalAttendance> before = {held("00099", "0A1B2C3D4E5F6071", "01", "063000"),
                                                     held("     ", "FFFF000000000000", "03", "141500")};
    Write("doch.dta", std::string_view(reinterpret_cast<const char*>(before.data()), before.size() * sizeof(tTerminalAttendance)));
    for (const char* record : {"0A1B2C3D4E5F6071 01 063000 150426", "FFFF000000000000 03 141500 150426",
                               "0A1B2C3D4E5F6071 03 063000 150426", "0A1B2C3D4E5F6071 01 063001 150426",
                               "0A1B2C3D4E5F6071 01 063000 160426", "0A1B2C3D4E5F6071 01 063000 160426"})
        Tell(std::string("record ") + record);
    TfACSTerm link;
    const TfACSTerm::AttendanceReading read = link.PrectiDochazku(true);
    EXPECT_EQ(read.stored, 3);
    EXPECT_EQ(read.skipped, 3);
    EXPECT_EQ(read.refused, 0);
    const std::vector<tTerminalAttendance> after = ReadFile<tTerminalAttendance>("../doch.dta");
    std::vector<std::string> records;
    for (const tTerminalAttendance& a : after)
        records.push_back(Field(a.personalNo) + Field(a.operation) + Field(a.time) + Field(a.date));
    EXPECT_EQ(records, (std::vector<std::string>{"0009901063000150426", "     03141500150426", "0000703063000150426",
                                                 "0000701063001150426", "0000701063000160426"}));
    const std::vector<std::string> tail(link.Memo().end() - 2, link.Memo().end());
    const std::size_t n = link.Memo().size() - 1;
    EXPECT_EQ(tail, (std::vector<std::string>{std::to_string(n) + " Přečteno 3 z 6"_cp,
                                              std::to_string(n + 1) + " Vynecháno již uložených záznamů: 3"_cp}));
    Received();
    EXPECT_NE(State().find("queue=0"), std::string::npos);
}

// A terminal that answers the chip one byte at a time and goes on sending
// without end: the one reply is read and the connection ended, not the
// terminal's bytes for as long as they come.
TEST_F(TerminalLink, AChipFollowedByAFloodIsReadOnce) {
    for (const char* line : {"chip 0A1B2C3D4E5F6071", "trickle 20", "flood 65"}) Tell(line);
    EXPECT_EQ(fACSTerm().ReadChipCode(), std::optional<std::string>("0A1B2C3D4E5F6071"));
    const std::optional<std::string> sent = sim_.WaitFor("SENT ", 10000);
    ASSERT_TRUE(sent);
    EXPECT_LT(std::stoi(sent->substr(5)), 1000);
    EXPECT_TRUE(messages_.messages().empty());
}

// A chip answered too slowly to be whole within the pause: the end request
// ends the wait at once and quietly (the deadline would have told
// "Terminál nekomunikuje").
TEST_F(TerminalLink, TheChipReadEndsOnTheEndRequest) {
    for (const char* line : {"chip 0A1B2C3D4E5F6071", "trickle 400"}) Tell(line);
    const std::optional<std::string> chip = EndedAfter("GOT #INF$2+", [] { return fACSTerm().ReadChipCode(); });
    EXPECT_EQ(chip, std::nullopt);
    EXPECT_TRUE(messages_.messages().empty());
}

// A terminal that misbehaves: whatever comes, only whole records that pass
// their checks reach "doch.dta", the others are named in the log, and the
// reading ends (the records announced taken, the deadline of a stall, the
// close).
TEST_F(TerminalLink, AMisbehavingTerminalGivesOnlyWholeValidRecords) {
    using WaitEnd = TfACSTerm::WaitEnd;
    const std::string a = "0A1B2C3D4E5F6071", b = "AB12000000000000";
    const std::string good = "record " + a + " 01 063000 150426", other = "record " + b + " 03 141500 150426";
    const struct {
        const char* what;
        std::vector<std::string> setting;
        int stored, refused;
        WaitEnd end;
        std::vector<std::string> refusals;  // named in the log, in order
    } cases[] = {
        {"garbage among records",
         {good, "raw " + a + "99063000150426\\x0D", "raw " + a + "01256199150426\\x0D", "raw " + a + "01063000999999\\x0D",
          "raw 0A1B\\x01\\xFF2C3D4E5F6001063000150426\\x0D", "raw " + std::string(31, 'A'), other},
         2, 5, WaitEnd::Whole,
         {"chybná operace"_cp, "chybný čas"_cp, "chybné datum"_cp, "chybný čip"_cp, "chybná operace"_cp}},
        {"one byte at a time", {good, other, "trickle 20"}, 2, 0, WaitEnd::Whole, {}},
        {"a flood after the first record", {good, other, good, "flood 65"}, 1, 2, WaitEnd::Whole,
         {"chybná operace"_cp, "chybná operace"_cp}},
        {"more announced than sent", {good, other, "announce 9999"}, 2, 0, WaitEnd::TimedOut, {}},
        {"a stall in the second record", {good, other, good, "stall 41"}, 1, 0, WaitEnd::TimedOut, {}},
        {"a close in the second record", {good, other, good, "cut 41"}, 1, 0, WaitEnd::Closed, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "doch.dta");
        Tell("clear");
        for (const std::string& line : c.setting) Tell(line);
        TfACSTerm link;
        const TfACSTerm::AttendanceReading read = link.PrectiDochazku(false);
        EXPECT_EQ(read.stored, c.stored);
        EXPECT_EQ(read.refused, c.refused);
        EXPECT_EQ(read.end, c.end);
        for (const std::string& chip : Chips("doch.dta")) EXPECT_TRUE(chip == a || chip == b) << chip;
        EXPECT_EQ(Chips("doch.dta").size(), static_cast<std::size_t>(c.stored));
        std::vector<std::string> refusals;
        for (const std::string& line : link.Memo())
            if (const std::size_t at = line.find("odmítnut, "_cp); at != std::string::npos)
                refusals.push_back(line.substr(at + "odmítnut, "_cp.size(), line.find(':', at) - at - "odmítnut, "_cp.size()));
        EXPECT_EQ(refusals, c.refusals);
        Received();
    }
}

// The end requested while the terminal stalls after the first record of a
// long reading: that record was on the disk as soon as it arrived, the
// reading ends, and the reset erases on the terminal only the record taken.
TEST_F(TerminalLink, TheReadingEndsOnTheEndRequestKeepingWhatArrived) {
    for (int i = 0; i < 3; ++i) Tell(Cat("record 0A1B2C3D4E5F607", i, " 01 06300", i, " 150426"));
    Tell("stall 31");
    std::size_t onDiskAtFirstRecord = 0;
    TfACSTerm link;
    const TfACSTerm::AttendanceReading read = EndedAfter(
        "GOT +", [&] { return link.PrectiDochazku(true); },
        [&] { onDiskAtFirstRecord = Chips("doch.dta").size(); });
    EXPECT_EQ(onDiskAtFirstRecord, 1u);
    EXPECT_EQ(read.end, TfACSTerm::WaitEnd::Ended);
    EXPECT_EQ(read.stored, 1);
    EXPECT_EQ(Chips("doch.dta"), std::vector<std::string>{"0A1B2C3D4E5F6070"});
    Received();
    EXPECT_NE(State().find("queue=2"), std::string::npos);
}

// "doch.dta" holding a cut-off record is not read past nor written: the
// terminal is not asked.
TEST_F(TerminalLink, ADamagedAttendanceFileStopsTheReading) {
    Tell("record 0A1B2C3D4E5F6071 01 063000 150426");
    const std::string damaged(47, 'x');
    Write("doch.dta", damaged);
    EXPECT_EQ(TfACSTerm().PrectiDochazku(true).end, TfACSTerm::WaitEnd::Failed);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Soubor doch.dta je poškozen (neúplná věta)."_cp});
    EXPECT_EQ(Read("doch.dta"), damaged);
    EXPECT_NE(State().find("queue=1"), std::string::npos);
}

// The chip list sorted by PIN drops the records without one and keeps two
// of one PIN; a short PIN is found under the code the terminal knows it
// by (filled with zeros); sorted by personal number it is in their order.
TEST_F(TerminalLink, TheChipListSortsAndFindsPins) {
    WritePins({Pin("00123", "AB12", "Jan", "Novák"_cp), Pin("00009", "", "Ota", "Zelený"_cp),
               Pin("00007", "0A1B2C3D4E5F6071", "Eva", "Malá"_cp), Pin("00005", "ab12", "Petr", "Adam")});
    TfOscPin& pins = fOscPin();
    pins.OpenList("=T:\\DOCHTERM\\osc_pin.dta");
    EXPECT_EQ(pins.OrderMode(), TfOscPin::kByPersonalNo);
    pins.SetOrderMode(TfOscPin::kByPin);
    EXPECT_TRUE(pins.SortList());
    EXPECT_EQ(pins.GetRowCount(), 3);
    EXPECT_EQ(pins.FindPin("0A1B2C3D4E5F6071"), "00007");
    const std::string twice = pins.FindPin("AB12000000000000");
    EXPECT_TRUE(twice == "00123" || twice == "00005") << twice;
    EXPECT_EQ(pins.FindPin("FFFF000000000000"), "     ");
    pins.SetOrderMode(TfOscPin::kByPersonalNo);
    EXPECT_TRUE(pins.SortList());
    pins.Finish();
    std::vector<std::string> order;
    const std::string bytes = Read("t/DOCHTERM/osc_pin.dta");
    for (std::size_t at = 0; at + sizeof(tTerminalPin) <= bytes.size(); at += sizeof(tTerminalPin))
        order.push_back(bytes.substr(at + 1, 5));
    EXPECT_EQ(order, (std::vector<std::string>{"00005", "00007", "00123"}));
}

// The clock set with the date, the time and the weekday (Wednesday 3).
TEST_F(TerminalLink, TheClockIsSetWithItsCheck) {
    os::ManualClock clock({2026, 4, 15, 10, 20, 30});
    os::ScopedClock useClock(clock);
    TfACSTerm().ZapisCas();
    const std::vector<std::string> got = Received();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(got[1].starts_with("GOT #CFG$5+D15.04.26+T10:20:30+W3*")) << got[1];
    EXPECT_EQ(got[2], "CRC ok");
}

// The terminal's exported file turned into the 40-byte records, the chip's
// holder from the chip list of the working folder.
TEST_F(TerminalLink, TheExportedFileIsConverted) {
    const std::vector<tTerminalPin> pins = {Pin("00007", "0A1B2C3D4E5F6071", "Eva", "Malá"_cp)};
    Write("osc_pin.dta", std::string_view(reinterpret_cast<const char*>(pins.data()), sizeof(tTerminalPin)));
    Write("20150630.ter", "1;0A1B2C3D4E5F6071;20150630;3;14:05:09\r\n2;FFFF000000000000;20150701;1;06:00:00\r\n");
    TfACSTerm().PrectiDochZeSouboru();
    const std::vector<tTerminalAttendance> read = ReadFile<tTerminalAttendance>("../20150630doch.ter");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(Field(read[0].personalNo) + Field(read[0].chip) + Field(read[0].operation) + Field(read[0].time) +
                  Field(read[0].date),
              "000070A1B2C3D4E5F607103140509300615");
    EXPECT_EQ(Field(read[1].personalNo) + Field(read[1].date), "     010715");
}

// Without the exported file the conversion says so and makes nothing: no
// chip list, no converted file.
TEST_F(TerminalLink, AMissingExportedFileIsToldAndNothingMade) {
    TfACSTerm().PrectiDochZeSouboru();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_TRUE(messages_.messages()[0].starts_with("Soubor 20150630.ter nelze číst"_cp)) << messages_.messages()[0];
    EXPECT_FALSE(std::filesystem::exists(dir_ / "osc_pin.dta"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "20150630doch.ter"));
}

using forms::kVkBack;
using forms::kVkEnd;
using forms::kVkEscape;

// The console at 80 x 24: every button and the settings of "do.par" in
// sight; "Přečti docházku" reads the terminal's two records into
// "doch.dta" with the chip's holder, the log showing them; "Zápis OscPin"
// uploads the chip list; "OscPin show" opens it; an ID typed and left goes
// into "do.par"; Esc closes the window.
TEST_F(TerminalLink, TheConsoleReadsTheAttendanceAndUploadsTheChipList) {
    Tell("record 0A1B2C3D4E5F6071 01 063000 150426");
    Tell("record FFFF000000000000 03 141500 150426");
    TfACSTermConsole& console = fACSTermConsole();
    rig.script.Resize({80, 24})
        .Then([&] {
            for (const std::string& caption : std::vector<std::string>{"Posli", "Dej čip"_cp, "Precti počitadla"_cp, "Nulování počitadla C6"_cp, "ZapisCas", "Zápis operací"_cp,
                  "Zápis OscPin"_cp, "Zápis přístupů ACES"_cp, "Přečti docházku"_cp, "Přečti docházku a nuluj"_cp,
                  "PrectiDochZeSouboru", "OscPin show", "#CAL+", "127.0.0.1", port_})
                EXPECT_TRUE(rig.script.Shows(caption)) << caption << "\n" << rig.script.ScreenText();
        })
        .Click("bDochazka")
        .Then([&] {
            EXPECT_TRUE(rig.script.Shows(" Počet záznamů: 2"_cp)) << rig.script.ScreenText();
            EXPECT_TRUE(rig.script.Shows(" >  2 FFFF00000000000003141500150426")) << rig.script.ScreenText();
            EXPECT_TRUE(rig.script.Shows(" Přečteno 2 z 2"_cp)) << rig.script.ScreenText();
        })
        .Click("bOscPin")
        .Click("bOscPinShow")
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Novák"_cp)) << rig.script.ScreenText(); })
        .Key(kVkEscape)
        .Click("eID")
        .Key(kVkEnd)
        .Key(kVkBack)
        .Key(kVkBack)
        .Key(kVkBack)
        .Type("03")
        .Click("eAddress")
        .Key(kVkEscape);
    console.ShowConsole();
    EXPECT_TRUE(rig.script.Finished());
    const std::vector<tTerminalAttendance> read = ReadFile<tTerminalAttendance>("../doch.dta");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(Field(read[0].personalNo), "00007");
    EXPECT_EQ(Field(read[1].personalNo), "     ");
    EXPECT_EQ(Field(read[1].operation) + Field(read[1].time) + Field(read[1].date), "03141500150426");
    // The chip list went up as the reading left it, in the order of PINs.
    for (int connection = 0; connection < 2; ++connection) Received();
    EXPECT_NE(State().find("prac=2"), std::string::npos);
    sim_.Send("table 0");
    EXPECT_EQ(sim_.WaitFor("LINE ", 5000), "LINE 0A1B2C3D4E5F6071000070000Mal\\xE1            Eva        ");
    EXPECT_EQ(CutBlanks(ParGet(DataPath("do.par"), "ID")), "03");
    EXPECT_TRUE(messages_.messages() == std::vector<std::string>{"OK"}) << messages_.messages().size();
}

// A terminal that is not running or does not answer: the console reads
// nothing, says so, and "doch.dta" is not written.
TEST_F(TerminalLink, TheConsoleRefusesATerminalThatDoesNotAnswer) {
    const struct {
        const char* what;
        std::vector<std::string> messages;
    } cases[] = {
        {"silent", {"Terminál nekomunikuje"_cp}},
        {"not running", {"Terminal 01: neodpovídá, obraťte se na správce sítě."_cp, "Err 10061"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        if (std::string(c.what) == "silent") {
            Tell("record 0A1B2C3D4E5F6071 01 063000 150426");
            Tell("silent 1");
        } else {
            sim_.Kill();
        }
        rig.script.Click("bDochazkaNuluj")
            .Then([&] { EXPECT_TRUE(rig.script.Shows(" Počet záznamů: 0"_cp)) << rig.script.ScreenText(); })
            .Key(kVkEscape);
        fACSTermConsole().ShowConsole();
        EXPECT_EQ(messages_.messages(), c.messages);
        EXPECT_FALSE(std::filesystem::exists(dir_ / "doch.dta"));
    }
}

}  // namespace
}  // namespace zido::testing
