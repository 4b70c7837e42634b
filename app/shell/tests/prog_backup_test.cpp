// The backup and restore commands of the main menu, driven through the
// menu's buttons with the real backup window: drive D: and the diskette
// drive A: are folders of the test (drives.map), the working folder is the
// data folder, the program folder holds the set lists.
#include "app/shell/Prog_backup.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/codepage.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "ui/backup/GlobKop.h"
#include "app/shell/Prog_gates.h"
#include "app/shell/SetRecordFiles.h"
#include "ui/base/Handovers.h"
#include "app/shell/tests/prog_fixture.h"

namespace zido {
namespace {

namespace fs = std::filesystem;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::ScriptFrontEnd;
const auto Stage = testing::StageOf;
const auto Bytes = testing::BytesOf;

// The data files of the set and what they hold (files of no record the
// restore knows: it checks the payroll's files of records whole).
using Files = std::map<std::string, std::string>;
const Files kCurrent = {{"ZAM.DTA", "zam now"}, {"HODINY.DTA", "hm now"}, {"MZ.PAR", "par : now\r\n"}};
// How long the backup window's timed messages stay up.
constexpr int kTimedMs = 3000;

// A disk with room for files of `bytes` bytes at most (a file size limit
// stands in for a disk that fills), until Unlimited.
rlimit g_fileSize{};
void DiskFillsAt(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &g_fileSize);
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = g_fileSize;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
}
void Unlimited() {
    if (g_fileSize.rlim_max != 0) setrlimit(RLIMIT_FSIZE, &g_fileSize);
    signal(SIGXFSZ, SIG_DFL);
}

class BackupCommands : public testing::ProgTest {
protected:
    void SetUp() override {
        ProgTest::SetUp();
        Prepare();
    }
    void TearDown() override {
        Unlimited();
        ProgTest::TearDown();
    }
    // The station, the program folder, the drives and the current data.
    void Prepare() {
        Write("prog.adr", "prog\r\n");
        Write("prog/2/ZIDO.bck", "*.DTA\r\nMZ.PAR\r\n");
        Write("prog/2/ZIDO.del", "*.DTA\r\nMZ.PAR\r\n");
        Write("prog/2/MZJH.bck", "ZAM.DTA\r\n");
        fs::create_directories(dir_ / "d");
        fs::create_directories(dir_ / "a");
        Write("drives.map", "D: " + (dir_ / "d").string() + "\nA: " + (dir_ / "a").string() + "\n");
        WriteFiles(kCurrent);
    }
    void WriteFiles(const Files& files) {
        for (const auto& [name, content] : files) Write(name, content);
    }
    Files DataFiles() const {
        Files files;
        for (const auto& [name, content] : kCurrent)
            if (Exists(name)) files[name] = Read(name);
        return files;
    }
    std::string Mark(const char* key) const { return JobGetIn(DataPath(""), key); }
    void SetMark(const char* key, const char* value) { JobSetIn(DataPath(""), key, value); }
    fs::path CopyOnD(int number) const { return fs::path("d/or3/ZIDO") / ("kopie." + CopyNumberText(number)); }
    // The protocol's lines of the commands, without the program's own.
    std::vector<std::string> CommandLines() const {
        std::vector<std::string> lines;
        for (std::string& line : Protocol())
            if (line.rfind("* ", 0) != 0) lines.push_back(std::move(line));
        return lines;
    }
    // Makes copy 001 of the set on D: from the data as they are, with the
    // stage record of March, and then changes the data.
    // "A" makes a diskette series in drive A:, "A:copies" copy folders
    // on A: (a backup to D: carried over by hand).
    void BackUpMarch(std::string drive = "D") {
        Write("MZRozpr.dta", Bytes(Stage("CM", "03", "2026", '0')));
        Write("pruvodka.abc", BackupCommandNote(Stage("CM", "03", "2026", '0')) + "\r\n");
        SetMark("COPYOK", "A");
        const bool copiesOnA = drive == "A:copies";
        fGlobKop().Backup("ZIDO", "out", copiesOnA ? "D" : drive, Packing::Plain);
        ASSERT_EQ(Mark("COPYOK"), "");
        if (copiesOnA) fs::rename(dir_ / "d" / "or3", dir_ / "a" / "or3");
        // The employee data change afterwards (an hour later).
        WriteFiles({{"ZAM.DTA", "zam changed"}});
        fs::last_write_time(dir_ / "ZAM.DTA", fs::last_write_time(dir_ / "ZAM.DTA") + std::chrono::hours(1));
        Write("MZRozpr.dta", Bytes(Stage("CM", "04", "2026", '0')));
        fs::remove(dir_ / "PROTOKOL.PRT");
    }
};

TEST(BackupNotes, OneProgramTextForWriterAndChecker) {
    ScopedSettings settings([] {
        StationSettings s;
        s.StationNumber = 12;
        return s;
    }());
    os::ManualClock clock{{2026, 5, 14, 10, 22, 33, 0}};
    os::ScopedClock use{clock};
    const tProcessingStage may = Stage("CM", "05", "2026", '0');
    EXPECT_EQ(BackupCommandNote(may), ":012MZDYCM 05/2026 - 14.05.26 10:22:33/P");
    EXPECT_EQ(Bytes(BackupCommandStage()), Bytes(Stage("CM", "01", "2026", 'P')));
    const std::pair<std::string, bool> notes[] = {
        {BackupCommandNote(may), true},
        // The month closing's note is accepted by the same check.
        {BackupNoteLine(Stage("CM", "05", "2026", '0')), true},
        {":012ZIDOCM 05/2026 - 14.05.26 10:22:33/P", false},
        {":012", false},
        {"", false},
    };
    for (const auto& [note, own] : notes) EXPECT_EQ(IsOwnNote(note), own) << note;
}

TEST(BackupNotes, TheMarkAfterARestore) {
    struct Case {
        const char* before;
        RestoreEnd end;
        const char* after;
    };
    const Case cases[] = {
        {"", RestoreEnd::kDone, ""},
        {"V", RestoreEnd::kDone, ""},
        {"", RestoreEnd::kLeft, ""},
        {"V", RestoreEnd::kLeft, "V"},
        {"", RestoreEnd::kFailed, "D"},
        {"V", RestoreEnd::kFailed, "D"},
    };
    for (const Case& c : cases) EXPECT_EQ(RestoreMarkAfter(c.end, c.before), c.after) << c.before;
}

TEST_F(BackupCommands, TheBackupCommand) {
    struct Case {
        const char* what;
        std::optional<tProcessingStage> stage;
        const char* mark;
        bool list_file;
        std::function<void(ScriptFrontEnd&)> person;
        std::vector<std::string> messages;
        std::vector<std::string> protocol;
        tProcessingStage stage_after;
        std::string note_in_label;  // empty: no copy made
        const char* mark_after;
        const char* copy_ok_after;
    };
    const std::string start = "  START - Zabezpečení mezd "_cp;
    const std::vector<std::string> copied = {"KOPIE START ZIDO out D", "Celkem zkopírováno      4 souborů"_cp,
                                             "Kopie OK", "Kopie číslo 001 je OK"_cp, "KOPIE STOP "};
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const auto drive_d_plain = [](ScriptFrontEnd& s) { s.Type("D").Key(kVkReturn).Click("Button2").Wait(kTimedMs); };
    // The end of a backup says where the copies are on this machine.
    const std::vector<std::string> where = {"Kopie dat jsou ve složce "_cp +
                                            Utf8ToCp1250((dir_ / "d" / "or3" / "ZIDO").string())};
    const Case cases[] = {
        {"a missing stage file is created as finished with this year, and the note says so",
         std::nullopt, "", true, drive_d_plain, where,
         with(with({start}, copied), {"  KONEC - Zabezpečení mezd na D"_cp}),
         Stage("CM", "01", "2026", 'P'), ":000MZDYCM 01/2026 - 02.03.26 ", "", ""},
        {"the note carries the stage read", Stage("HM", "03", "2026", '0'), "", true, drive_d_plain, where,
         with(with({start}, copied), {"  KONEC - Zabezpečení mezd na D"_cp}),
         Stage("HM", "03", "2026", '0'), ":000MZDYHM 03/2026 - 02.03.26 ", "", ""},
        {"an unfinished restore refuses the backup", Stage("CM", "03", "2026", '0'), "D", true,
         [](ScriptFrontEnd&) {}, {"Není dokončena obnova mezd z kopie"_cp}, {}, Stage("CM", "03", "2026", '0'), "",
         "D", ""},
        {"a failed backup keeps the marks", Stage("CM", "03", "2026", '0'), "", false,
         [](ScriptFrontEnd& s) {
             s.Type("D").Key(kVkReturn).Click("Button2");
             s.Then([&s] { EXPECT_TRUE(s.Shows("Chybí soubor ZIDO.bck"_cp)); }).Key(kVkReturn).Wait(kTimedMs);
         },
         {}, {start, "KOPIE START ZIDO out D", "KOPIE STOP ", "        !!! Chyba při zabezpečení !!!"_cp},
         Stage("CM", "03", "2026", '0'), "", "V", "A"},
        {"drive A: the diskette messages follow", Stage("CM", "03", "2026", '0'), "", true,
         [](ScriptFrontEnd& s) {
             s.Key(kVkReturn).Click("Button2").Wait(kTimedMs);
             s.Then([&s] { EXPECT_TRUE(s.Shows("Vyjměte disketu z mechaniky \"A\""_cp)); }).Key(kVkReturn);
             s.Then([&s] {
                  EXPECT_TRUE(s.Shows(
                      "Na disketu(y) prosím N A P I Š T E : 000 MZDYCM 03/2026 - 02.03.26 "_cp));
              }).Key(kVkReturn);
         },
         {},
         {start, "KOPIE START ZIDO out A", "Celkem zkopírováno      4 souborů"_cp, "Kopie OK",
          "Kopie číslo 001 je OK"_cp, "KOPIE STOP ", "  KONEC - Zabezpečení mezd na A"_cp},
         Stage("CM", "03", "2026", '0'), "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        Prepare();
        if (c.stage) Write("MZRozpr.dta", Bytes(*c.stage));
        if (*c.mark) SetMark("MZCOPYOK", c.mark);
        if (!c.list_file) fs::remove(dir_ / "prog/2/ZIDO.bck");
        Start();
        InstallBackupCommands();
        rig_.script.Click("bZabDat");
        c.person(rig_.script);
        rig_.script.Key(kVkEscape);
        RunMenu();

        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(CommandLines(), c.protocol);
        EXPECT_EQ(Bytes(ReadStageForDisplay()), Bytes(c.stage_after));
        EXPECT_EQ(Mark("MZCOPYOK"), c.mark_after);
        EXPECT_EQ(Mark("COPYOK"), c.copy_ok_after);
        if (!c.note_in_label.empty()) {
            // The time of day in the note moves with the clock of the table.
            std::string label = Read(CopyOnD(1) / "__ORBENA.001");
            EXPECT_EQ(label.substr(4, 12 + c.note_in_label.size()), " P ZIDO   | " + c.note_in_label) << label;
            EXPECT_EQ(label.substr(label.size() - 4), "/P\r\n");
            EXPECT_EQ(Read(CopyOnD(1) / "ZAM.DTA"), "zam now");
            EXPECT_FALSE(Exists("pruvodka.abc"));  // carried into the label
        }
        EXPECT_TRUE(rig_.script.Finished());
    }
}

// A drive letter that the station's drives.map does not name stands for the
// root of this machine: the backup says so and offers the data folder's own
// backup folder. Declined, the drive is asked for again and nothing is
// written; taken, the copies go there (and are looked for there by the
// restore), and the end of the backup says where they are.
TEST_F(BackupCommands, ABackupToTheRootOffersTheDataFoldersOwnFolder) {
    Write("MZRozpr.dta", Bytes(Stage("CM", "03", "2026", '0')));
    Start();
    InstallBackupCommands();
    const std::string said = "Mechanika C: není v mapě mechanik této stanice (drives.map)"_cp;
    rig_.script.Click("bZabDat").Type("C").Key(kVkReturn);
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows(said)) << rig_.script.ScreenText(); })
        .Key('N')
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("Data zkopírovat na mechaniku"_cp)) << rig_.script.ScreenText(); })
        .Key(kVkEscape)
        .Key(kVkEscape);
    RunMenu();
    EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Zabezpečení dat nebylo provedeno."_cp});
    EXPECT_FALSE(fs::exists(dir_ / "ZALOHY"));
    EXPECT_EQ(Read("drives.map").find("C:"), std::string::npos) << Read("drives.map");
    messages_.clear();

    const std::string own = Utf8ToCp1250((dir_ / "ZALOHY").string());
    rig_.script.Click("bZabDat").Type("C").Key(kVkReturn);
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows(said)) << rig_.script.ScreenText(); })
        .Key('A')
        .Click("Button2")
        .Wait(kTimedMs)
        .Key(kVkEscape);
    RunMenu();
    EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
    EXPECT_EQ(Read("ZALOHY/ZIDO/kopie.001/ZAM.DTA"), "zam now");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Kopie dat jsou ve složce "_cp + own + "/ZIDO");
    EXPECT_NE(Read("drives.map").find("C:\\or3 " + (dir_ / "ZALOHY").string() + "\n"), std::string::npos)
        << Read("drives.map");
    // The restore from C: looks for the copies there.
    EXPECT_TRUE(fs::is_directory(HostPath(SetRoot('C', RelativeDataFolder(DataPath("")), "ZIDO") + "kopie.001")));
}

TEST_F(BackupCommands, TheRestoreCommand) {
    struct Case {
        const char* what;
        const char* drive;  // where the copy is
        const char* mark;
        // A copy folder whose archive the archiver cannot read.
        bool broken_copy;
        std::function<void(ScriptFrontEnd&)> person;
        bool restored;
        std::vector<std::string> protocol;
        const char* mark_after;
    };
    const auto choose = [](int line, const char* drive = "D") {
        return [line, drive](ScriptFrontEnd& s) {
            s.Type(drive).Key(kVkReturn);
            for (int i = 0; i < line; ++i) s.Key(forms::kVkDown);
            s.Key(kVkReturn).Click("Button1").Key(kVkReturn);
        };
    };
    const auto leave = [](ScriptFrontEnd& s) { s.Type("D").Key(kVkReturn).Key(kVkEscape).Key(kVkEscape); };
    // The refusal of a damaged copy; the archiver's own words follow it.
    const std::string failed = "Obnova dat z čísla kopie 002 se nezdařila, data zůstala beze změny. "_cp;
    const Case cases[] = {
        {"a completed restore clears the mark and shows the restored period", "D", "", false, choose(0), true,
         {"Obnova dat z čísla kopie 001 je OK"_cp, "KOPIE STOP "}, ""},
        {"drive A holding copy folders: no diskette is asked for", "A:copies", "", false, choose(0, "A"), true,
         {"Obnova dat z čísla kopie 001 je OK"_cp, "KOPIE STOP "}, ""},
        {"a diskette series in drive A: the first diskette is checked, then the series read", "A", "", false,
         [](ScriptFrontEnd& s) {
             s.Type("A").Key(kVkReturn);
             s.Then([&s] { EXPECT_TRUE(s.Shows("Do mech. \"A\" vložte první datovou disketu ZIDO..."_cp)); })
                 .Key(kVkReturn);
             s.Then([&s] { EXPECT_TRUE(s.Shows("Disketa obsahuje : :000MZDYCM 03/2026")); }).Click("Button1");
             s.Then([&s] { EXPECT_TRUE(s.Shows("Obnova číslo 001 je OK"_cp)); }).Key(kVkReturn);
         },
         true, {"Obnova číslo 001 je OK"_cp, "KOPIE STOP "}, ""},
        {"the list left with Esc restores nothing and puts the mark back", "D", "", false, leave, false,
         {"KOPIE STOP "}, ""},
        {"left after a failed backup: the backup's mark stays", "D", "V", false, leave, false, {"KOPIE STOP "},
         "V"},
        // Nothing was replaced: no restore waits to be completed, and the
        // backup and the month closing are not refused. The refusal is in
        // the protocol.
        {"a damaged copy puts the mark back", "D", "", true, choose(1), false, {failed, "KOPIE STOP "}, ""},
        {"a damaged copy after a failed backup: the backup's mark stays", "D", "V", true, choose(1), false,
         {failed, "KOPIE STOP "}, "V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        Prepare();
        Start();
        InstallBackupCommands();
        BackUpMarch(c.drive);
        if (c.broken_copy) {
            Write(CopyOnD(2) / "arch.arj", "not an archive");
            Write(CopyOnD(2) / "__ORBENA.001", "4711 P ZIDO  \r\n");
        }
        if (*c.mark) SetMark("MZCOPYOK", c.mark);
        const Files before = DataFiles();
        rig_.script.Click("bObnovaDat");
        c.person(rig_.script);
        rig_.script.Then([&] {
            EXPECT_EQ(PeriodLabel(), c.restored ? "Nastavené období : 03/2026"_cp : "Nastavené období : 04/2026"_cp);
            EXPECT_EQ(Main().StageRecord().month.str(), c.restored ? "03" : "04");
        });
        rig_.script.Key(kVkEscape);
        Modules().Register(handover::kMonthClosing, [](const tProcessingStage&) {
            ADD_FAILURE() << "closing ran";
            return false;
        });
        RunMenu();

        std::vector<std::string> protocol = {"  START - OBNOVA MEZD "_cp + Settings().UserCode};
        protocol.insert(protocol.end(), c.protocol.begin(), c.protocol.end());
        protocol.push_back("  KONEC - OBNOVA MEZD "_cp + Settings().UserCode);
        std::vector<std::string> lines = CommandLines();
        for (std::string& line : lines)
            if (line.rfind(failed, 0) == 0) line.resize(failed.size());
        EXPECT_EQ(lines, protocol);
        Files expected = c.restored ? kCurrent : before;
        EXPECT_EQ(DataFiles(), expected);
        EXPECT_EQ(Mark("MZCOPYOK"), c.mark_after);
        EXPECT_TRUE(rig_.script.Finished());
    }
}

TEST_F(BackupCommands, TheFirstDisketteIsCheckedBeforeAnything) {
    struct Case {
        const char* what;
        const char* label;  // nullptr: no label on the diskette
        std::vector<std::string> shown;
    };
    const std::string insert = "Do mech. \"A\" vložte první datovou disketu ZIDO..."_cp;
    const Case cases[] = {
        {"an empty drive", nullptr, {insert, "Toto není první disketa ZIDO..."_cp}},
        {"a diskette of another program", "4711 P ZIDO   | :000ZIDOCM 03/2026 - 02.03.26 08:00:00/P\r\n",
         {insert, "Toto není disketa ZIDO..."_cp}},
        {"a diskette of this program, not restored", "4711 P ZIDO   | :000MZDYNR  03/2026 - 02.03.26 08:00:00\r\n",
         {insert, "Disketa obsahuje : :000MZDYNR  03/2026 - 02.03.26 08:00:0.  OBNOVIT"_cp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        Prepare();
        if (c.label) Write("a/__ORBENA.001", c.label);
        Start();
        InstallBackupCommands();
        rig_.script.Click("bObnovaDat").Key(kVkReturn);
        for (const std::string& text : c.shown) {
            rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows(text)) << text; });
            if (&text == &c.shown.back() && c.label && std::string(c.label).find("MZDY") != std::string::npos)
                rig_.script.Click("Button2");
            else
                rig_.script.Key(kVkReturn);
        }
        rig_.script.Key(kVkEscape);
        RunMenu();
        EXPECT_TRUE(CommandLines().empty());
        EXPECT_EQ(Mark("MZCOPYOK"), "");
        EXPECT_EQ(DataFiles(), kCurrent);
        EXPECT_TRUE(rig_.script.Finished());
    }
}

// The month closing's backup goes through the backup window.
TEST_F(BackupCommands, TheMonthClosingBacksUpThroughTheWindow) {
    Write("MZRozpr.dta", Bytes(Stage("CM", "03", "2026", '0')));
    Start();
    InstallBackupCommands();
    std::optional<tProcessingStage> ran;
    Modules().Register(handover::kMonthClosing, [&](const tProcessingStage& s) {
        ran = s;
        return true;
    });
    rig_.script.Click("BNR").Type("D").Key(kVkReturn).Wait(kTimedMs).Key(kVkEscape);
    RunMenu();
    ASSERT_TRUE(ran);
    EXPECT_EQ(Bytes(*ran), Bytes(Stage("NR", "03", "2026", 'A')));
    EXPECT_EQ(Read(CopyOnD(1) / "__ORBENA.001").substr(4), " P ZIDO   | :000MZDYNR  03/2026 - 02.03.26 08:00:00\r\n");
    EXPECT_EQ(Mark("COPYOK"), "");
    EXPECT_EQ(Mark("MZCOPYOK"), "");
}

// The restore for the unified monthly report keeps the current employee
// data; without a backup of the current data it restores nothing.
// Esc in the drive question starts nothing, and that is said: the backup
// copies nothing, the restores leave the data folder as it is (a diskette
// series in drive A, the drive offered, is not read).
TEST_F(BackupCommands, EscInTheDriveQuestionStartsNothing) {
    const std::string notRestored = "Obnova dat nebyla provedena, data zůstala beze změny."_cp;
    struct Case {
        const char* button;
        std::function<void(ScriptFrontEnd&)> before;  // the steps before the question
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"bZabDat", [](ScriptFrontEnd&) {}, {"Zabezpečení dat nebylo provedeno."_cp}},
        {"bObnovaDat", [](ScriptFrontEnd&) {}, {notRestored}},
        // The unified report's restore after its backup to D.
        {"bobnovaJMHZ",
         [](ScriptFrontEnd& s) { s.Type("D").Key(kVkReturn).Click("Button2").Wait(kTimedMs); },
         {"Kopie dat jsou ve složce "_cp + Utf8ToCp1250((dir_ / "d" / "or3" / "ZIDO").string()), notRestored}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ClearFolder();
        Prepare();
        Start();
        InstallBackupCommands();
        BackUpMarch("A");
        const Files before = DataFiles();
        const bool copyOnD = fs::exists(dir_ / "d" / "or3");
        messages_.clear();
        rig_.script.Click(c.button);
        c.before(rig_.script);
        rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows(" mechaniku"_cp) || rig_.script.Shows("mechaniky"_cp)); })
            .Key(kVkEscape);
        rig_.script.Key(kVkEscape);
        RunMenu();
        EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
        // The last messages (the unified report's restore begins with its own).
        const std::vector<std::string>& messages = Messages();
        ASSERT_GE(messages.size(), c.messages.size());
        EXPECT_EQ(std::vector<std::string>(messages.end() - static_cast<std::ptrdiff_t>(c.messages.size()), messages.end()),
                  c.messages);
        EXPECT_EQ(DataFiles(), before);
        EXPECT_EQ(Mark("MZCOPYOK"), "");
        for (const std::string& line : CommandLines()) EXPECT_EQ(line.find("OBNOVA"), std::string::npos) << line;
        if (std::string(c.button) == "bZabDat") {
            EXPECT_EQ(fs::exists(dir_ / "d" / "or3"), copyOnD);
        }
    }
}

TEST_F(BackupCommands, TheRestoreForTheUnifiedReport) {
    Start();
    InstallBackupCommands();
    BackUpMarch();
    // Copy 002: the current data, then copy 001 restored with ZAM.DTA kept.
    rig_.script.Click("bobnovaJMHZ")
        .Type("D").Key(kVkReturn).Click("Button2").Wait(kTimedMs)
        .Type("D").Key(kVkReturn)
        .Key(forms::kVkUp).Key(kVkReturn).Click("Button1").Key(kVkReturn)
        .Key(kVkEscape);
    RunMenu();
    EXPECT_EQ(Read(CopyOnD(2) / "ZAM.DTA"), "zam changed");
    EXPECT_EQ(DataFiles(), (Files{{"ZAM.DTA", "zam changed"}, {"HODINY.DTA", "hm now"}, {"MZ.PAR", "par : now\r\n"}}));
    EXPECT_EQ(Read("KOPIE/ZAM.DTA"), "zam changed");
    // Where the copy of the current data is, then the two notes of the restore.
    ASSERT_EQ(Messages().size(), 4u);
    EXPECT_EQ(Messages()[1], "Kopie dat jsou ve složce "_cp + Utf8ToCp1250((dir_ / "d" / "or3" / "ZIDO").string()));
    EXPECT_EQ(Mark("MZCOPYOK"), "");
}

// The month closing on a disk that fills while its backup copies (even the
// marks of master.job cannot be written, so "COPYOK" keeps the empty value
// of the last good backup): the backup's failure is named and the question
// asked. No leaves the stage, the data files and the earlier copy as they
// were. Yes goes on without the copy; a step that stops the closing then
// leaves no end line, and the closing resumed once there is room offers
// the backup before it goes on.
TEST_F(BackupCommands, TheMonthClosingOnAFullDisk) {
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn ? "Ano" : "Ne");
        ClearFolder();
        Prepare();
        WriteFiles({{"BIG.DTA", std::string(10000, 'b')}});
        Write("MZRozpr.dta", Bytes(Stage("CM", "03", "2026", '0')));
        Start();
        InstallBackupCommands();
        // The copy of the month before, which the closing's copy replaces.
        ASSERT_TRUE(fGlobKop().Backup("ZIDO", "out", "D", Packing::Plain));
        Write("d/or3/ZIDO/CISLO.TXT", "020\r\n");
        const std::map<std::string, std::string> earlier = {{"ZAM.DTA", Read(CopyOnD(1) / "ZAM.DTA")},
                                                            {"BIG.DTA", Read(CopyOnD(1) / "BIG.DTA")},
                                                            {"__ORBENA.001", Read(CopyOnD(1) / "__ORBENA.001")}};
        fs::remove(dir_ / "PROTOKOL.PRT");
        const Files before = DataFiles();
        std::vector<std::string> ran;
        Modules().Register(handover::kMonthClosing, [&](const tProcessingStage& stage) {
            ran.push_back(stage.stage.str() + "/" + stage.step);
            // The first closing stops at a step (a disk still full).
            return ran.size() > 1;
        });

        rig_.script.Then([] { DiskFillsAt(3000); }).Click("BNR").Type("D").Key(kVkReturn);
        rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows("došlo místo při kopírování souboru BIG.DTA"_cp)); })
            .Key(kVkReturn);
        rig_.script.Then([&] {
            EXPECT_TRUE(rig_.script.Shows("Při zabezpečení dat došlo k chybě ERR= 1.Pokračovat ve zpracování?"_cp));
        });
        rig_.script.Click(goOn ? "Button1" : "Button2").Then([] { Unlimited(); });
        if (goOn) {
            // Pressed again with room on the disk: the backup first.
            rig_.script.Click("BNR")
                .Then([&] { EXPECT_TRUE(rig_.script.Shows("Vyberte mechaniku"_cp)); })
                .Type("D")
                .Key(kVkReturn)
                .Wait(kTimedMs);
        }
        rig_.script.Key(kVkEscape);
        RunMenu();
        EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();

        const std::vector<std::string> lines = CommandLines();
        const auto logged = [&](const std::string& line) {
            return std::count(lines.begin(), lines.end(), line);
        };
        const std::string step = "            ";
        EXPECT_EQ(logged(step + "Při zabezpečení dat došlo k chybě ERR= 1"_cp), 1);
        if (!goOn) {
            EXPECT_EQ(logged(step + "Zastaveno uživatelem"_cp), 1);
            EXPECT_TRUE(ran.empty());
            EXPECT_EQ(Bytes(ReadStageForDisplay()), Bytes(Stage("CM", "03", "2026", '0')));
            Files now = DataFiles();
            EXPECT_EQ(now, before);
            EXPECT_EQ(Read("BIG.DTA"), std::string(10000, 'b'));
            for (const auto& [name, content] : earlier) EXPECT_EQ(Read(CopyOnD(1) / name), content) << name;
            EXPECT_EQ(logged("  KONEC - Přenos mezd do nárustu"_cp), 0);
            EXPECT_EQ(Mark(std::string(kClosingBackupKey).c_str()), "");
            continue;
        }
        EXPECT_EQ(logged(step + "Pokračovat bez vytvořené kopie"_cp), 1);
        EXPECT_EQ(ran, (std::vector<std::string>{"NR/A", "NR/A"}));
        EXPECT_EQ(logged(step + "Přenos mezd do nárustu - pokračování"_cp), 1);
        // One end line: of the resumed closing, after its backup.
        EXPECT_EQ(logged("          KONEC - Zabezpečení dat na D"_cp), 1);
        EXPECT_EQ(logged("  KONEC - Přenos mezd do nárustu"_cp), 1);
        EXPECT_EQ(lines.back(), "  KONEC - Přenos mezd do nárustu"_cp);
        EXPECT_EQ(Mark(std::string(kClosingBackupKey).c_str()), "032026");
        // The time of day in the note moves with the clock of the table.
        EXPECT_NE(Read(CopyOnD(1) / "__ORBENA.001").find(" P ZIDO   | :000MZDYNR  03/2026 - 02.03.26 08:"),
                  std::string::npos);
    }
}

// The restore for the unified report whose restore is refused (a copy cut
// since the backup) or stopped by a disk that fills: it says so and copies
// nothing over; the period stays the current one and no end line is written.
TEST_F(BackupCommands, TheRestoreForTheUnifiedReportThatFailsCopiesNothing) {
    const std::string notRestored =
        "Obnova dat pro JMHZ nebyla provedena, data zůstala beze změny a aktuální údaje o pracovnících nebyly kopírovány."_cp;
    struct Case {
        const char* what;
        bool diskFills;
        std::string refusal;  // the beginning of what the restore says
    };
    const Case cases[] = {
        {"a copy cut since the backup", false, "Obnova dat z čísla kopie 001 se nezdařila, data zůstala beze změny. Soubor HODINY.DTA"_cp},
        {"a disk that fills", true, "Na disku datové složky došlo místo, Obnova dat z čísla kopie 001 se nezdařila"_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        Prepare();
        WriteFiles({{"BIG.DTA", std::string(10000, 'b')}});
        Start();
        InstallBackupCommands();
        BackUpMarch();
        if (!c.diskFills) Write(CopyOnD(1) / "HODINY.DTA", "h");
        WriteFiles({{"BIG.DTA", "now"}});
        const Files before = DataFiles();
        rig_.script.Click("bobnovaJMHZ").Type("D").Key(kVkReturn).Click("Button2").Wait(kTimedMs);
        if (c.diskFills) rig_.script.Then([] { DiskFillsAt(4096); });
        rig_.script.Type("D").Key(kVkReturn).Key(forms::kVkUp).Key(kVkReturn).Click("Button1");
        rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows(c.refusal)) << rig_.script.ScreenText(); })
            .Key(kVkReturn)
            .Then([&] {
                Unlimited();
                EXPECT_EQ(PeriodLabel(), "Nastavené období : 04/2026"_cp);
            })
            .Key(kVkEscape);
        RunMenu();
        EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
        EXPECT_EQ(DataFiles(), before);
        EXPECT_EQ(Read("BIG.DTA"), "now");
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back(), notRestored);
        for (const std::string& message : Messages()) EXPECT_EQ(message.find("DO VRÁCENÝCH DAT"_cp), std::string::npos);
        const std::vector<std::string> lines = CommandLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "  " + notRestored);
        for (const std::string& line : lines) EXPECT_EQ(line.find("KONEC - OBNOVA"), std::string::npos) << line;
        EXPECT_EQ(Mark("MZCOPYOK"), "");
    }
}

// The restore knows the payroll's files of records: a copy without the list
// of its files' sizes (made by an earlier version) whose code list 60 was
// cut to 1 000 bytes since is refused by its records, the data kept.
TEST_F(BackupCommands, ACopyWhoseFileOfRecordsWasCutIsRefused) {
    const std::pair<const char*, std::size_t> sizes[] = {
        {"CI60.DTA", 357}, {"ci60.dta", 357}, {"Mzpr2025.dta", 1812}, {"JHVyk2504.DTA", 79},
        {"MZRozpr.dta", 12}, {"Mzpr20x5.dta", 0}, {"POZN.TXT", 0}};
    for (const auto& [name, size] : sizes) EXPECT_EQ(SetRecordSizeOf(name), size) << name;

    WriteFiles({{"CI60.DTA", std::string(357 * 214, 'k')}});
    Start();
    InstallBackupCommands();
    BackUpMarch();
    fs::remove(CopyOnD(1) / "__ORBENA.LST");
    Write(CopyOnD(1) / "CI60.DTA", std::string(1000, 'k'));
    const Files before = DataFiles();
    const std::string refusal =
        "Obnova dat z čísla kopie 001 se nezdařila, data zůstala beze změny. Soubor CI60.DTA je poškozen (neúplná věta)."_cp;
    rig_.script.Click("bObnovaDat").Type("D").Key(kVkReturn).Key(kVkReturn).Click("Button1");
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows("Soubor CI60.DTA je poškozen"_cp)); })
        .Key(kVkReturn)
        .Key(kVkEscape);
    RunMenu();
    EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
    EXPECT_EQ(DataFiles(), before);
    EXPECT_EQ(Read("CI60.DTA").size(), 357u * 214);
    const std::vector<std::string> lines = CommandLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), refusal), lines.end());
}

}  // namespace
}  // namespace zido
