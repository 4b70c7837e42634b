// The month-state gates of the main menu: the rules alone, then the three
// buttons driven through the script with stand-ins for the gross-wage list,
// the net-wage run, the closing window and the backup.
#include "app/shell/Prog_gates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "services/common/Error.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/scope_exit.h"
#include "ui/base/Handovers.h"
#include "app/shell/tests/prog_fixture.h"

namespace zido {
namespace {

namespace fs = std::filesystem;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::ScriptFrontEnd;
using testing::FakeList;
// Inside namespace zido the name testing means zido::testing, not gtest's ::testing. Both
// constants are pointers to the fixture's functions, so the tables below can be written in short
// form.
const auto GatesStage = testing::StageOf;
const auto GatesBytes = testing::BytesOf;

// The indents tell the kinds of protocol lines apart in the expected lists. Twelve blanks stand
// before what the gate says or was answered, ten before the start and end lines of the backup, and
// the command's own START and KONEC lines carry two blanks in their text. The blanks are part of
// the compared text, so one more or fewer fails the case.
const std::string kStep = "            ";  // 12 blanks
const std::string kBackup = "          ";  // 10 blanks

// Calls the rule functions directly, with no menu, files or modules, so a failure here lies in the
// rules and not in the way the buttons use them.
TEST(MonthStateRules, EachStageAndStepAgainstTheThreeGates) {
    // One row gives the stage to both rules but the restore mark to the closing alone. That is why
    // gross_refused follows from the stage only: NR with 'F' refuses the gross wages with the mark
    // "" as well as with "D".
    struct Case {
        tProcessingStage stage;
        const char* restore_mark;
        bool gross_refused;
        ClosingGate closing;
        std::vector<std::string> messages;
    };
    const std::string not_net = "Nemáte provedeny čisté mzdy !"_cp;
    const std::string restore = "Není dokončena obnova mezd z kopie"_cp;
    // Messages are compared in order: the unfinished restore first, then the missing net wages,
    // then the month. HM 04 '0' with "D" therefore gives three lines, the last ending in 04. NR
    // 'F' with "D" gives the restore line alone, since a refused closing does not also announce
    // that it resumes. Among the NR rows 'A', 'F' and 'O' resume, while 'P' is a closing already
    // finished and is refused.
    const Case cases[] = {
        {DefaultStage(), "", false, ClosingGate::kBegin, {}},
        {GatesStage("HM", "03", "2026", '0'),
         "",
         false,
         ClosingGate::kRefused,
         {not_net, " Máte rozpracovány mzdy za měsíc 03"_cp}},
        {GatesStage("CM", "03", "2026", 'D'),
         "",
         false,
         ClosingGate::kRefused,
         {"Čisté mzdy nejsou dokončeny. Nejprve je dokončete."_cp}},
        {GatesStage("CM", "03", "2026", '0'), "", false, ClosingGate::kBegin, {}},
        {GatesStage("NR", "03", "2026", 'A'), "", true, ClosingGate::kResume, {"Přenos mezd do nárustu - pokračování"_cp}},
        {GatesStage("NR", "03", "2026", 'F'), "", true, ClosingGate::kResume, {"Přenos mezd do nárustu - pokračování"_cp}},
        {GatesStage("NR", "03", "2026", 'O'), "", true, ClosingGate::kResume, {"Přenos mezd do nárustu - pokračování"_cp}},
        {GatesStage("NR", "03", "2026", 'P'),
         "",
         false,
         ClosingGate::kRefused,
         {not_net, " Poslední přenos do nárustu byl proveden za měsíc 03"_cp}},
        {GatesStage("NR", "03", "2026", 'F'), "D", true, ClosingGate::kRefused, {restore}},
        {GatesStage("CM", "03", "2026", '0'), "D", false, ClosingGate::kRefused, {restore}},
        {GatesStage("HM", "04", "2026", '0'),
         "D",
         false,
         ClosingGate::kRefused,
         {restore, not_net, " Máte rozpracovány mzdy za měsíc 04"_cp}},
        {GatesStage("NR", "03", "2026", 'P'),
         "D",
         false,
         ClosingGate::kRefused,
         {restore, not_net, " Poslední přenos do nárustu byl proveden za měsíc 03"_cp}},
        // Only "D" marks an unfinished restore; "V" is a backup under way.
        {GatesStage("CM", "03", "2026", '0'), "V", false, ClosingGate::kBegin, {}},
        // A stage nobody writes refuses the closing like a missing net-wage run.
        {GatesStage("XX", "03", "2026", '0'), "", false, ClosingGate::kRefused, {not_net}},
    };
    for (const Case& c : cases) {
        // Stage, step letter and mark name the row in a failure, because the rows have no text of
        // their own.
        std::string what = c.stage.stage.str() + "/" + c.stage.step + " mark " + c.restore_mark;
        EXPECT_EQ(!GrossWagesRefusal(c.stage).empty(), c.gross_refused) << what;
        ClosingCheck check = CheckMonthClosing(c.stage, c.restore_mark);
        EXPECT_EQ(check.gate, c.closing) << what;
        EXPECT_EQ(check.messages, c.messages) << what;
    }
    // The loop above only asks whether the refusal is empty; its wording is pinned once here, and
    // the button's test expects the same text in its message.
    EXPECT_EQ(GrossWagesRefusal(GatesStage("NR", "03", "2026", 'F')), "Nemáte dokončen přenos mezd do nárustu."_cp);
}

// Three small rules on the typed drive answer. Only its first character counts, with its case
// kept, and an empty answer means A: "D:\\ZALOHA" gives "D". Compression goes by the letter in
// either case, on for A and a. The diskette messages need a capital, so "a" is compressed but asks
// for no diskette.
TEST(MonthStateRules, BackupDriveCompressionAndDisketteMessages) {
    struct Case {
        std::string answer;
        std::string drive;
        Compression compression;
        bool diskette;
    };
    const Case cases[] = {
        {"A", "A", Compression::kOn, true},
        {"a", "a", Compression::kOn, false},
        {"B", "B", Compression::kOff, true},
        {"b", "b", Compression::kOff, false},
        {"D:\\ZALOHA", "D", Compression::kOff, false},
        {"", "A", Compression::kOn, true},
    };
    // The second and third rule get the drive expected in the row, not the result of BackupDrive,
    // so an error in the first rule does not spread to the other two checks.
    for (const Case& c : cases) {
        EXPECT_EQ(BackupDrive(c.answer), c.drive) << c.answer;
        EXPECT_EQ(BackupCompression(c.drive), c.compression) << c.answer;
        EXPECT_EQ(DisketteDrive(c.drive), c.diskette) << c.answer;
    }
}

// Adds to the menu fixture the stage file in both directions and the protocol reduced to the lines
// of the commands. A test writes its files first, then calls Start, queues the script and runs the
// menu; the protocol and the stage file are read after that.
class Gates : public testing::ProgTest {
protected:
    // An empty optional writes nothing, which is how a row asks for a station with no stage file
    // at all.
    void WriteStageFile(const std::optional<tProcessingStage>& stage) {
        if (stage) Write("MZRozpr.dta", GatesBytes(*stage));
    }
    // A file shorter than one record counts as no stage, so the copy never reads past the bytes
    // that were read. Callers must check the optional before using it where the file may be
    // absent.
    std::optional<tProcessingStage> StageFile() const {
        std::string bytes = Read("MZRozpr.dta");
        if (bytes.size() < sizeof(tProcessingStage)) return std::nullopt;
        tProcessingStage s;
        std::memcpy(&s, bytes.data(), sizeof s);
        return s;
    }
    // Lines as the protocol keeps them: cut to 79 characters with their prefix.
    static std::vector<std::string> AsLogged(std::vector<std::string> lines) {
        // A protocol record is 80 bytes, one for the length and 79 for text, and the prefix takes
        // its share of those 79. Expected lines are cut the same way, or the long refusals could
        // not match; a line that is short enough stays as it is.
        for (std::string& line : lines) line = line.substr(0, 79 - LogPrefix().size());
        return lines;
    }
    // The menu lines of the protocol after the start line, up to the end line of the program.
    std::vector<std::string> CommandLines() const {
        // Only an outermost line with exactly the expected text is dropped. A protocol that starts
        // or ends in another way keeps that line, and the comparison in the test then shows it.
        std::vector<std::string> lines = Protocol();
        if (!lines.empty() && lines.front() == "* START - Zido") lines.erase(lines.begin());
        if (!lines.empty() && lines.back() == "* KONEC - Zido") lines.pop_back();
        return lines;
    }
};

TEST_F(Gates, MonthClosingGate) {
    // kOtherStation: another station begins the closing during the backup;
    // kFailsMarkCleared: the backup fails, and "COPYOK" reads as if it had
    // not (the mark "A" could not be written before it); kMadeMonthNotNoted:
    // the backup is made and its "COPYOK" stored, then "master.job" takes
    // no more writes, so the month's mark of the made backup is not stored.
    enum class Backup { kNotCalled, kSucceeds, kFails, kFailsMarkCleared, kOtherStation, kMadeMonthNotNoted };
    // Each row holds the state before the click, the behaviour of the backup, the keys pressed and
    // everything that must be true afterwards. An empty closing_ran_with means that the closing
    // must not be run at all, which differs from a run that a step stops (closing_ends false).
    struct Case {
        const char* what;
        std::optional<tProcessingStage> stage;
        const char* restore_mark;
        Backup backup;
        // What the person does after the click, in the windows that come up.
        std::function<void(ScriptFrontEnd&)> person;
        std::vector<std::string> messages;
        std::vector<std::string> protocol;
        std::optional<tProcessingStage> closing_ran_with;
        std::string backed_up_to;  // drive and 'C' for compression
        tProcessingStage file_after;
        std::string mark_after;
        // The month whose closing backup was made, before the click.
        const char* closing_backup = "";
        // The closing window reaches its end (false: a step stops it).
        bool closing_ends = true;
    };
    const std::string start = "  START - Přenos mezd do nárustu"_cp;
    const std::string end = "  KONEC - Přenos mezd do nárustu"_cp;
    const std::string backup_start = kBackup + "START - Zabezpečení mezd"_cp;
    const std::string failure = "Při zabezpečení dat došlo k chybě ERR= 1"_cp;
    const std::string jobFailure = "Uz:  Soub: Master.job err     29";  // the station has no user code
    const tProcessingStage done = GatesStage("CM", "03", "2026", '0');
    const tProcessingStage closing = GatesStage("NR", "03", "2026", 'A');
    const tProcessingStage stoppedAtF = GatesStage("NR", "03", "2026", 'F');
    const auto nothing = [](ScriptFrontEnd&) {};
    // Enter in the drive question, then the question after the failed
    // backup answered with the button given.
    const auto asked = [](const char* button) {
        // The button is captured by value because asked has returned long before the row is
        // played. The script is captured by reference: it belongs to the fixture and is still
        // there when the queued steps run inside RunMenu.
        return [button](ScriptFrontEnd& s) {
            s.Key(kVkReturn).Then(
                [&s] { EXPECT_TRUE(s.Shows("Při zabezpečení dat došlo k chybě ERR= 1.Pokračovat"_cp)); });
            s.Click(button);
        };
    };
    const auto enter_then_diskettes = [](std::string month) {
        // Queues Enter for the drive question, which stands for drive A, and then one Enter for
        // each of the two diskette messages. The month is copied into each closure, as the steps
        // run after this function has ended.
        return [month](ScriptFrontEnd& s) {
            s.Key(kVkReturn).Then([&s] { EXPECT_TRUE(s.Shows("Vyjměte disketu z mechaniky \"A\""_cp)); });
            s.Key(kVkReturn).Then([&s, month] {
                // The date comes from the manual clock of the fixture, which stands at 2 March
                // 2026, hence 02.03.26. The month is that of the stage being closed and can differ
                // from the clock's, as in the row with the missing file, where it is 01.
                EXPECT_TRUE(
                    s.Shows("Na disketu(y) prosím N A P I Š T E : 000 MZDYNR  "_cp + month + "/2026 - 02.03.26"));
            });
            s.Key(kVkReturn);
        };
    };
    // The noted month decides whether a resumed closing asks for a backup. With "032026" and a
    // stage of 03/2026 the question is skipped and the closing goes on at 'F'; with "022026" the
    // note belongs to February, so the drive is asked as if nothing were noted. Rows that end
    // without the closing have no end line in the protocol, whatever stopped them, and a new
    // closing stopped before its start leaves the stage as it was, unless another station changed
    // it.
    const Case cases[] = {
        {"an interrupted closing whose backup was made resumes at its letter without a backup",
         stoppedAtF,
         "",
         Backup::kNotCalled,
         nothing,
         {"Přenos mezd do nárustu - pokračování"_cp},
         {start, kStep + "Přenos mezd do nárustu - pokračování"_cp, end},
         stoppedAtF,
         "",
         stoppedAtF,
         "",
         "032026"},
        {"an interrupted closing whose backup was not made offers it, then resumes",
         stoppedAtF,
         "",
         Backup::kSucceeds,
         [](ScriptFrontEnd& s) { s.Type("D").Key(kVkReturn); },
         {"Přenos mezd do nárustu - pokračování"_cp},
         {start, kStep + "Přenos mezd do nárustu - pokračování"_cp, backup_start,
          kBackup + "KONEC - Zabezpečení dat na D"_cp, end},
         stoppedAtF,
         "D",
         stoppedAtF,
         ""},
        {"a backup of another month's closing is not this one's",
         stoppedAtF,
         "",
         Backup::kFails,
         [](ScriptFrontEnd& s) { s.Type("D").Key(kVkReturn).Click("Button2"); },
         {"Přenos mezd do nárustu - pokračování"_cp},
         {start, kStep + "Přenos mezd do nárustu - pokračování"_cp, backup_start, kStep + failure,
          kStep + "Zastaveno uživatelem"_cp},
         std::nullopt,
         "D",
         stoppedAtF,
         "V",
         "022026"},
        {"a closing that a step stops writes no end line",
         stoppedAtF,
         "",
         Backup::kNotCalled,
         nothing,
         {"Přenos mezd do nárustu - pokračování"_cp},
         {start, kStep + "Přenos mezd do nárustu - pokračování"_cp},
         stoppedAtF,
         "",
         stoppedAtF,
         "",
         "032026",
         false},
        {"an unfinished restore stops everything",
         stoppedAtF,
         "D",
         Backup::kNotCalled,
         nothing,
         {"Není dokončena obnova mezd z kopie"_cp},
         {start, kStep + "Není dokončena obnova mezd z kopie"_cp},
         std::nullopt,
         "",
         stoppedAtF,
         "D"},
        {"gross wages under way",
         GatesStage("HM", "03", "2026", '0'),
         "",
         Backup::kNotCalled,
         nothing,
         {"Nemáte provedeny čisté mzdy !"_cp, " Máte rozpracovány mzdy za měsíc 03"_cp},
         {start, kStep + "Nemáte provedeny čisté mzdy !"_cp, kStep + " Máte rozpracovány mzdy za měsíc 03"_cp},
         std::nullopt,
         "",
         GatesStage("HM", "03", "2026", '0'),
         ""},
        {"net wages not finished",
         GatesStage("CM", "03", "2026", 'D'),
         "",
         Backup::kNotCalled,
         nothing,
         {"Čisté mzdy nejsou dokončeny. Nejprve je dokončete."_cp},
         {start, kStep + "Čisté mzdy nejsou dokončeny. Nejprve je dokončete."_cp},
         std::nullopt,
         "",
         GatesStage("CM", "03", "2026", 'D'),
         ""},
        {"the last closing is finished",
         GatesStage("NR", "02", "2026", 'P'),
         "",
         Backup::kNotCalled,
         nothing,
         {"Nemáte provedeny čisté mzdy !"_cp, " Poslední přenos do nárustu byl proveden za měsíc 02"_cp},
         {start, kStep + "Nemáte provedeny čisté mzdy !"_cp,
          kStep + " Poslední přenos do nárustu byl proveden za měsíc 02"_cp},
         std::nullopt,
         "",
         GatesStage("NR", "02", "2026", 'P'),
         ""},
        {"Enter in the drive question backs up to drive A, compressed",
         done,
         "",
         Backup::kSucceeds,
         enter_then_diskettes("03"),
         {},
         {start, backup_start, kBackup + "KONEC - Zabezpečení dat na A"_cp, end},
         closing,
         "AC",
         closing,
         ""},
        {"Esc in the drive question starts neither the backup nor the closing",
         done,
         "",
         Backup::kNotCalled,
         [](ScriptFrontEnd& s) { s.Key(kVkEscape); },
         {"Zabezpečení dat nebylo provedeno, přenos mezd do nárustu se nespouští."_cp},
         {start, kStep + "Zabezpečení dat nebylo provedeno, přenos mezd do nárustu se nespouští."_cp},
         std::nullopt,
         "",
         done,
         ""},
        {"another station begins the closing during the backup: this one stops",
         done,
         "",
         Backup::kOtherStation,
         enter_then_diskettes("03"),
         {"Stav zpracování mezd mezitím změnila jiná stanice, přenos do nárustu se nespouští."_cp},
         {start, backup_start, kBackup + "KONEC - Zabezpečení dat na A"_cp,
          kStep + "Stav zpracování mezd mezitím změnila jiná stanice, přenos do nárustu se nespouští."_cp},
         std::nullopt,
         "AC",
         GatesStage("NR", "03", "2026", 'B'),
         ""},
        {"drive a in lower case: compressed, no diskette messages",
         done,
         "",
         Backup::kSucceeds,
         [](ScriptFrontEnd& s) { s.Type("a").Key(kVkReturn); },
         {},
         {start, backup_start, kBackup + "KONEC - Zabezpečení dat na a"_cp, end},
         closing,
         "aC",
         closing,
         ""},
        // C: is not mapped in this folder: it would be the machine's root.
        {"a drive the station does not map: said, the data folder's own folder offered; declined, the drive is "
         "asked again, whose Esc starts neither the backup nor the closing",
         done,
         "",
         Backup::kNotCalled,
         [](ScriptFrontEnd& s) {
             // The map written for each row names only A and D, so C leads to the question about
             // an unmapped drive instead of to the backup.
             s.Type("C").Key(kVkReturn);
             // 'N' turns down the offered folder. The row below this one answers the same question
             // with 'A', and there the backup still gets the letter C as its drive.
             s.Then([&s] {
                  EXPECT_TRUE(s.Shows("Mechanika C: není v mapě mechanik této stanice (drives.map)"_cp))
                      << s.ScreenText();
              }).Key('N');
             // Back at the first question, Esc has the same outcome as Esc given there at once:
             // the same message and protocol lines, and the stage untouched.
             s.Then([&s] { EXPECT_TRUE(s.Shows("Vyberte mechaniku pro zabezpečení mezd"_cp)); }).Key(kVkEscape);
         },
         {"Zabezpečení dat nebylo provedeno, přenos mezd do nárustu se nespouští."_cp},
         {start, kStep + "Zabezpečení dat nebylo provedeno, přenos mezd do nárustu se nespouští."_cp},
         std::nullopt,
         "",
         done,
         ""},
        {"a drive the station does not map, the offer taken: the backup is made and the closing begins",
         done,
         "",
         Backup::kSucceeds,
         [](ScriptFrontEnd& s) { s.Type("C").Key(kVkReturn).Key('A'); },
         {},
         {start, backup_start, kBackup + "KONEC - Zabezpečení dat na C"_cp, end},
         closing,
         "C",
         closing,
         ""},
        {"drive D: not compressed, no diskette messages",
         done,
         "",
         Backup::kSucceeds,
         [](ScriptFrontEnd& s) { s.Type("D").Key(kVkReturn); },
         {},
         {start, backup_start, kBackup + "KONEC - Zabezpečení dat na D"_cp, end},
         closing,
         "D",
         closing,
         ""},
        {"a failed backup answered yes: the closing starts at A without a copy",
         done,
         "",
         Backup::kFails,
         asked("Button1"),
         {},
         {start, backup_start, kStep + failure, kStep + "Pokračovat bez vytvořené kopie"_cp, end},
         closing,
         "AC",
         closing,
         ""},
        // The backup's own result decides, not "COPYOK" reading as done.
        {"a failed backup answered no: nothing changes, no end line",
         done,
         "",
         Backup::kFailsMarkCleared,
         asked("Button2"),
         {},
         {start, backup_start, kStep + failure, kStep + "Zastaveno uživatelem"_cp},
         std::nullopt,
         "AC",
         done,
         "V"},
        // The backup counts as made for the closing only with the month's
        // mark stored, which a closing resumed later looks for.
        {"the backup made but the month's mark not stored: asked as a failed backup",
         done,
         "",
         Backup::kMadeMonthNotNoted,
         asked("Button2"),
         {jobFailure},
         {start, backup_start, kStep + failure, kStep + "Zastaveno uživatelem"_cp},
         std::nullopt,
         "AC",
         done,
         "V"},
        {"a missing file is created as finished net wages and the backup is offered at once",
         std::nullopt,
         "",
         Backup::kSucceeds,
         enter_then_diskettes("01"),
         {},
         {start, backup_start, kBackup + "KONEC - Zabezpečení dat na A"_cp, end},
         GatesStage("NR", "01", "2026", 'A'),
         "AC",
         GatesStage("NR", "01", "2026", 'A'),
         ""},
    };
    // The rows share one fixture, so each begins by emptying the folder and the collected
    // messages. Files and marks are written before Start, as the station must find them when it
    // starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        // The station maps its diskette A: and a disk D:.
        for (const char* drive : {"a", "d"}) fs::create_directories(dir_ / drive);
        Write("drives.map", "A: " + (dir_ / "a").string() + "\nD: " + (dir_ / "d").string() + "\n");
        WriteStageFile(c.stage);
        // Tests the first character, not the pointer: with "" the key is not written at all, so
        // the row begins without a mark rather than with an empty one. The closing month below is
        // handled alike.
        if (*c.restore_mark) JobSetIn(DataPath(""), "MZCOPYOK", c.restore_mark);
        if (*c.closing_backup) JobSetIn(DataPath(""), kClosingBackupKey, c.closing_backup);
        Start();

        std::optional<tProcessingStage> ran_with;
        std::string backed_up_to;
        // Registered anew in each round because it refers to that round's own variables. It keeps
        // a copy of the stage it receives, and its result alone tells the gate whether to write
        // the end line.
        Modules().Register(handover::kMonthClosing, [&](const tProcessingStage& s) {
            ran_with = s;
            return c.closing_ends;
        });
        // Means that the backup was made and its month noted. kMadeMonthNotNoted is left out on
        // purpose: there the backup returns true, yet the noted month must stay what it was before
        // the click.
        const bool made = c.backup == Backup::kSucceeds || c.backup == Backup::kOtherStation;
        if (c.backup != Backup::kNotCalled)
            Modules().Register(handover::kBackup, [&](std::string_view set, std::string_view direction,
                                                      std::string_view drive, Compression compression) {
                EXPECT_EQ(set, "ZIDO");
                EXPECT_EQ(direction, "out");
                // The mark must already be "V" when the backup starts, so that a backup cut off
                // midway can be told from one never begun. It is cleared only after the backup was
                // made and noted; after a failure it stays "V".
                EXPECT_EQ(JobGetIn(DataPath(""), "MZCOPYOK"), "V");
                // Packs drive and compression into one text for the row: A with compression reads
                // "AC", D without it reads "D".
                backed_up_to = std::string(drive) + (compression == Compression::kOn ? "C" : "");
                const bool returns = made || c.backup == Backup::kMadeMonthNotNoted;
                // The backup's own key is COPYOK, apart from the MZCOPYOK that the gate keeps. In
                // kFailsMarkCleared this key reads as done while the result is false, and the gate
                // has to go by the result.
                if (returns || c.backup == Backup::kFailsMarkCleared) JobSetIn(DataPath(""), "COPYOK", "");
                // Puts NR 'B' into the file while the backup runs. The gate must read the stage
                // again afterwards and stop; had it trusted the record read before the backup, it
                // would write its 'A' over the other station's letter.
                if (c.backup == Backup::kOtherStation) WriteStageFile(GatesStage("NR", "03", "2026", 'B'));
                // Must come after COPYOK is stored, as that write goes through and only the later
                // ones to master.job are to fail. Other paths get 0 and are written as usual, so
                // the stage file and the protocol are not touched by this.
                if (c.backup == Backup::kMadeMonthNotNoted)
                    os::CheckSyncs([](const std::string& path) {
                        return path.find("master.job") != std::string::npos ? os::kErrWriteFault : 0;
                    });
                return returns;
            });
        // Nothing happens yet: clicks and keys are only queued here and played inside RunMenu. The
        // order is the click, the person's answers, then the Esc that closes the menu.
        rig_.script.Click("BNR");
        // The failing writes end with the case, however it ends.
        ScopeExit writable([] { os::CheckSyncs(nullptr); });
        c.person(rig_.script);
        rig_.script.Key(kVkEscape);
        RunMenu();

        // Holds the plain messages only. The question after a failed backup is answered by a
        // button and is not among them, which is why rows with a failed backup can expect an empty
        // list here and still have the failure in their protocol.
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(CommandLines(), AsLogged(c.protocol));
        // Whether the closing ran is checked apart from what it ran with, so a closing that ran
        // unasked fails the row even though there is no record to compare.
        EXPECT_EQ(ran_with.has_value(), c.closing_ran_with.has_value());
        if (ran_with && c.closing_ran_with) {
            EXPECT_EQ(GatesBytes(*ran_with), GatesBytes(*c.closing_ran_with));
        }
        EXPECT_EQ(backed_up_to, c.backed_up_to);
        // Stops the test before the optional is used below. The file must exist even in the row
        // that began without one, since the gate creates it.
        ASSERT_TRUE(StageFile());
        EXPECT_EQ(GatesBytes(*StageFile()), GatesBytes(c.file_after));
        EXPECT_EQ(JobGetIn(DataPath(""), "MZCOPYOK"), c.mark_after);
        // The month's backup is noted only once it was made.
        EXPECT_EQ(JobGetIn(DataPath(""), kClosingBackupKey),
                  made ? ClosingBackupMonth(c.file_after) : std::string(c.closing_backup));
        // The accompanying note is written before the result of the backup is known, so it is
        // expected after a failed backup too. Its time is exact because the manual clock stays at
        // 08:00:00.
        if (c.backup != Backup::kNotCalled) {
            EXPECT_EQ(Read("pruvodka.abc"),
                      ":000MZDYNR  " + c.file_after.month.str() + "/2026 - 02.03.26 08:00:00\r\n");
        }
        // A step left over would mean that a window did not come up or that the menu closed too
        // early, even if all the results above agree.
        EXPECT_TRUE(rig_.script.Finished());
    }
}

// A file the closing would refuse stops it at the gate: no backup is asked
// for, no letter stored, so the month stays open for its sheets to be mended.
TEST_F(Gates, AClosingWhoseInputsAreDamagedIsNotBegun) {
    // The text comes from the inputs check, and the gate must show it unchanged as its one
    // message.
    const std::string refusal = "Soubor ml.dta je poškozen (neúplná věta)."_cp;
    WriteStageFile(GatesStage("CM", "03", "2026", '0'));
    Start();
    bool ran = false;
    std::string checkedYear;
    Modules().Register(handover::kMonthClosing, [&](const tProcessingStage&) { return ran = true; });
    // An empty text would let the closing go on. The check is a module of its own and may be
    // absent: the table test above registers none, and its closings start. It gets the stage so
    // that it knows which year's files to look at.
    Modules().Register(handover::kMonthClosingInputs, [&](const tProcessingStage& s) {
        checkedYear = s.year.str();
        return refusal;
    });
    // Fails the test if it is called at all: the inputs are to be checked before the person is
    // asked for a drive.
    Modules().Register(handover::kBackup, [](std::string_view, std::string_view, std::string_view, Compression) {
        ADD_FAILURE() << "backed up";
        return false;
    });
    rig_.script.Click("BNR").Key(kVkEscape);
    RunMenu();
    EXPECT_FALSE(ran);
    EXPECT_EQ(checkedYear, "2026");
    EXPECT_EQ(Messages(), std::vector<std::string>{refusal});
    ASSERT_TRUE(StageFile());
    // Still CM '0' byte for byte. Had the gate stored 'A' first, the month would count as an
    // interrupted closing and the gross wages would be refused.
    EXPECT_EQ(GatesBytes(*StageFile()), GatesBytes(GatesStage("CM", "03", "2026", '0')));
    EXPECT_TRUE(rig_.script.Finished());
}

TEST_F(Gates, AfterTheClosingTheFocusIsOnThePrintListAndThenOnTheUnifiedReport) {
    Write("MZRozpr.dta", GatesBytes(GatesStage("NR", "03", "2026", 'F')));
    // With the backup of 03/2026 noted, the interrupted closing resumes without the drive
    // question, so the script needs no keys between the click and the check of the focus.
    JobSetIn(DataPath(""), kClosingBackupKey, "032026");
    Start();
    Modules().Register(handover::kMonthClosing, [](const tProcessingStage&) { return true; });
    // The module hands out a bare pointer to this local list, which therefore has to outlive
    // RunMenu.
    FakeList reports(3);
    Modules().Register(handover::kStoredReports, [&]() -> TfRol* { return &reports; });
    rig_.script.Click("BNR")
        .Then([&] {
            // The hint and the focus move together. After the closing the focus is on bTisky with
            // the hint at 2; leaving the print list uses the hint up, moves the focus to bjmhz and
            // sets the hint to 0.
            EXPECT_TRUE(Main().MenuButton("bTisky").Focused());
            EXPECT_EQ(Main().NextStepHint(), 2);
        })
        .Key(kVkReturn)  // the print list
        .Key(kVkEscape)
        .Then([&] {
            EXPECT_TRUE(Main().MenuButton("bjmhz").Focused());
            EXPECT_EQ(Main().NextStepHint(), 0);
        })
        .Key(kVkEscape);
    RunMenu();
    // The print list opens on its first row of three, whereas the gross-wage list is shown on its
    // last.
    EXPECT_EQ(reports.trail, (std::vector<std::string>{"show 1", "finish"}));
}

// The button of the gross wages refuses only while a closing is unfinished; a finished closing, a
// missing file and work under way on gross or net wages all let the list open.
TEST_F(Gates, GrossWageGate) {
    struct Case {
        const char* what;
        std::optional<tProcessingStage> stage;
        bool opens;
    };
    const Case cases[] = {
        {"an unfinished closing refuses", GatesStage("NR", "03", "2026", 'F'), false},
        {"after a finished closing the next month opens", GatesStage("NR", "03", "2026", 'P'), true},
        {"a missing file opens", std::nullopt, true},
        {"gross wages under way open", GatesStage("HM", "03", "2026", '0'), true},
        {"net wages under way open", GatesStage("CM", "03", "2026", 'D'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        WriteStageFile(c.stage);
        Start();
        FakeList wages(12);
        Modules().Register(handover::kOpenGrossWages, [&]() -> TfRol* { return &wages; });
        rig_.script.Click("BHM");
        if (c.opens) {
            // The list has 12 rows and must stand on the twelfth, so work goes on where it ended.
            // Esc then closes the list, and the focus moves on to bSleva.
            rig_.script.Then([&] { EXPECT_EQ(wages.GetCurrentRow(), 12); }).Key(kVkEscape);
            rig_.script.Then([&] { EXPECT_TRUE(Main().MenuButton("bSleva").Focused()); });
        }
        // Closes the menu in both kinds of rows. Where the list opened, the Esc queued before it
        // was for the list.
        rig_.script.Key(kVkEscape);
        RunMenu();
        if (c.opens) {
            if (c.stage && ClosingUnfinished(*c.stage))
                EXPECT_EQ(Messages(), (std::vector<std::string>{"Nemáte dokončen přenos mezd do nárustu."_cp}));
            else
                EXPECT_TRUE(Messages().empty());
            // Both lines carry 12, which is the number of rows as well as the row the list stands
            // on.
            EXPECT_EQ(CommandLines(), (std::vector<std::string>{"  START - Hrubé mzdy, n=     12"_cp,
                                                                "  KONEC - Hrubé mzdy, n=     12"_cp}));
            EXPECT_EQ(wages.trail, (std::vector<std::string>{"show 12", "finish"}));
        } else {
            EXPECT_EQ(Messages(), (std::vector<std::string>{"Nemáte dokončen přenos mezd do nárustu."_cp}));
            // Unlike a refused closing, which leaves its start line and the reason in the
            // protocol, a refusal here is shown to the person and writes no command line.
            EXPECT_TRUE(CommandLines().empty());
            EXPECT_TRUE(wages.trail.empty());
        }
        // The gate writes nothing into the stage file.
        if (c.stage) {
            EXPECT_EQ(GatesBytes(*StageFile()), GatesBytes(*c.stage));
        }
    }
}

// The gross-wage window fails on its way in after it opened (a line that
// cannot be read): the failure ends the action with its box, and the window
// is finished all the same, so that its locks go.
TEST_F(Gates, AGrossWageWindowThatFailsOnItsWayInIsFinished) {
    Start();
    FakeList wages(12);
    // Takes the place of the handler that FakeList set for itself, so the trail at the end has no
    // "show" entry, only the finish.
    wages.OnShow([] { throw ActionFailed("Chyba  30 při čtení MZHM.DTA"_cp, 30); });
    Modules().Register(handover::kOpenGrossWages, [&]() -> TfRol* { return &wages; });
    std::vector<std::string> told;
    // Collects the text of the failure instead of letting it leave the menu's loop, so the test
    // can check that it was told exactly once.
    app_.OnEventError([&](const std::exception& e) {
        told.emplace_back(e.what());
        return true;
    });
    // One Esc is enough, and it is for the menu: the list failed before it could wait for keys.
    rig_.script.Click("BHM").Key(kVkEscape);
    RunMenu();
    EXPECT_EQ(told, std::vector<std::string>{"Chyba  30 při čtení MZHM.DTA"_cp});
    EXPECT_EQ(wages.trail, std::vector<std::string>{"finish"});
}

// After the net-wage run the focus goes to the print list and stays there
// when the list is left: never on the closing, which one Enter would start.
TEST_F(Gates, NetWageGateLogsTheRunAndPointsAtThePrintListNeverAtTheClosing) {
    // A closing left at 'F' does not hold back the net-wage run: the module is called once, as the
    // count at the end shows.
    Write("MZRozpr.dta", GatesBytes(GatesStage("NR", "03", "2026", 'F')));
    Start();
    int runs = 0;
    Modules().Register(handover::kNetWageRun, [&] {
        ++runs;
        return true;
    });
    FakeList reports(2);
    Modules().Register(handover::kStoredReports, [&]() -> TfRol* { return &reports; });
    // The hint is 0 from the start here, not 2 as after a closing, and that is what keeps the
    // focus on bTisky when the list is left. The later click on bMzOpisy moves the focus away
    // first, so the last check shows that the print list holds the focus by its own click and not
    // by what remained from the run.
    rig_.script.Click("BCM")
        .Then([&] {
            EXPECT_TRUE(Main().MenuButton("bTisky").Focused());
            EXPECT_EQ(Main().NextStepHint(), 0);
        })
        .Key(kVkReturn)
        .Key(kVkEscape)
        .Then([&] { EXPECT_TRUE(Main().MenuButton("bTisky").Focused()); })
        // A second use of the print list leaves the focus where it is.
        .Click("bMzOpisy")  // not there yet: one message, and the focus stays on it
        .Click("bTisky")
        .Key(kVkEscape)
        .Then([&] { EXPECT_TRUE(Main().MenuButton("bTisky").Focused()); })
        .Key(kVkEscape);
    RunMenu();
    // Had the focus stayed on the run's button, the Enter meant for the print list would have
    // started a second run.
    EXPECT_EQ(runs, 1);
    // The two visits to the print list and the click on bMzOpisy add no command lines to those of
    // the run.
    EXPECT_EQ(CommandLines(), (std::vector<std::string>{"  START - Čisté mzdy"_cp, "  KONEC - Čisté mzdy"_cp}));
}

// A run that a failed step (or a refusal) stopped has no end line, as a
// closing has none: the protocol shows it was not finished, and the focus
// stays on the run rather than going to its prints.
TEST_F(Gates, TheNetWageGateWritesItsEndLineOnlyAfterARunThatWasNotStopped) {
    // The two rounds differ only in the module's result. No stage file is written, and the run is
    // called without one.
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        ClearFolder();
        Start();
        Modules().Register(handover::kNetWageRun, [whole] { return whole; });
        rig_.script.Click("BCM")
            .Then([&] { EXPECT_EQ(Main().MenuButton("bTisky").Focused(), whole); })
            .Key(kVkEscape);
        RunMenu();
        // The start line is written before the module runs, so it is there in both rounds, and its
        // missing partner is what marks the stopped run.
        std::vector<std::string> lines = {"  START - Čisté mzdy"_cp};
        if (whole) lines.push_back("  KONEC - Čisté mzdy"_cp);
        EXPECT_EQ(CommandLines(), lines);
    }
}

}  // namespace
}  // namespace zido
