#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/forms/application.h"
#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "services/common/Archive.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/tests/readonly_folder.h"
#include "services/cp.h"
#include "ui/backup/GlobKop.h"
#include "ui/backup/GlobKop_backup.h"
#include "ui/backup/GlobKop_restore.h"
#include "ui/backup/GlobKop_sets.h"

namespace zido {
namespace {

namespace fs = std::filesystem;

// Files of the data folder as name -> content, leaving out the station's
// own bookkeeping (settings, protocol, lock table, markers, the restore's
// guard), which every
// operation writes to.
using Snapshot = std::map<std::string, std::string>;

bool Bookkeeping(const std::string& name) {
    if (name[0] == '.') return true;  // the restore's own places
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return upper == "MASTER.JOB" || upper == "PROTOKOL.PRT" || upper.rfind("FOT", 0) == 0;
}

bool ArchiverPresent() { return os::RunAndWait("sh -c \"command -v arj\"") == 0; }

// The question after the archiver, answered with the button given.
void ConfirmPacking(forms::ScriptFrontEnd& script, const char* button) {
    script.Then([&script] { EXPECT_TRUE(script.Shows("Skon\xe8il ji\x9e kompresni program")); }).Click(button);
}

// An archiver that always fails stands first in the search path while the
// object lives.
class FailingArchiver {
public:
    explicit FailingArchiver(const std::filesystem::path& folder) : saved_(getenv("PATH") ? getenv("PATH") : "") {
        std::filesystem::create_directories(folder);
        const std::filesystem::path program = folder / "arj";
        FILE* f = fopen(program.c_str(), "w");
        fputs("#!/bin/sh\nexit 3\n", f);
        fclose(f);
        chmod(program.c_str(), 0755);
        setenv("PATH", (folder.string() + ":" + saved_).c_str(), 1);
    }
    ~FailingArchiver() { setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

// A station (user 01) in its working folder; the data folder "data", the
// program folder "prog" with the set lists, drive D: mapped to "d" and the
// diskette drive A: to "a".
class GlobKop : public testing::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "d");
        fs::create_directories(dir_ / "a");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        Write("drives.map", "D: " + (dir_ / "d").string() + "\nA: " + (dir_ / "a").string() + "\n");
        Write("prog/2/ZIDO.bck", "*.DTA\r\nMZ.PAR\r\n");
        Write("prog/2/ZIDO.del", "*.DTA\r\nMZ.PAR\r\n");
        StationSettings s;
        s.UserCode = "01";
        s.UserNumber = 1;
        s.WorkFolder = ProgramFolder();
        settings_.emplace(s);
        WriteData({{"ZAM.DTA", std::string("zam\0v1", 6)}, {"MZHM.DTA", "hm v1"}, {"MZ.PAR", "par : 1\r\n"},
                   {"POZN.TXT", "not in the set"}});
    }
    void TearDown() override {
        Modules().Register(handover::kRestoreStep, {});
        Modules().Register(handover::kSetRecordSize, {});
        ReleaseAllLocks();
        settings_.reset();
        WorkFolderTest::TearDown();
    }

    void WriteData(const Snapshot& files) {
        for (const auto& [name, content] : files) Write(fs::path("data") / name, content);
    }
    Snapshot Data() const {
        Snapshot s;
        for (const auto& e : fs::directory_iterator(dir_ / "data"))
            if (e.is_regular_file() && !Bookkeeping(e.path().filename().string()))
                s[e.path().filename().string()] = Read(fs::path("data") / e.path().filename());
        return s;
    }
    std::string SetRootD() const { return SetRoot('D', RelativeDataFolder(ProgramFolder("data")), "ZIDO"); }
    // The last message of the protocol, without its prefix, its lines joined
    // where it goes on over more than one.
    std::string LastProtocolMessage() const {
        const std::string bytes = Read("data/PROTOKOL.PRT");
        const std::size_t prefix = LogPrefix().size();
        std::string last;
        for (std::size_t at = 0; at + 80 <= bytes.size(); at += 80) {
            const std::string line = bytes.substr(at + 1, static_cast<unsigned char>(bytes[at]));
            const std::string message = line.size() > prefix ? line.substr(prefix) : std::string();
            last = message.rfind("...", 0) == 0 ? last + message.substr(3) : message;
        }
        return last;
    }
    fs::path RootOnDisk() const { return HostPath(SetRootD()); }

    BackupOutcome Backup(Packing packing) { return BackupSet({"ZIDO", 'D', packing, "4711", {}}); }
    RestoreOutcome Restore(int number) { return RestoreCopy({"ZIDO", SetRootD(), number}); }

    std::optional<ScopedSettings> settings_;
    os::ManualClock clock_{{2026, 5, 14, 10, 22, 33}};
    os::ScopedClock scoped_clock_{clock_};
    ScopedWaitRecorder waits_;
};

// A backup makes the numbered copy with its label and "CISLO.TXT"; a restore
// of it gives the data folder back byte for byte, plain or packed.
TEST_F(GlobKop, BackupAndRestoreGiveTheDataBack) {
    forms::ScriptFrontEnd script;
    forms::Application app{script};
    for (Packing packing : {Packing::Plain, Packing::Archive}) {
        SCOPED_TRACE(packing == Packing::Plain ? "plain" : "packed");
        if (packing == Packing::Archive && !ArchiverPresent()) GTEST_SKIP() << "arj is not installed";
        Write("data/PRUVODKA.ABC", ":001MZDYCM 05/2026 - 14.05.26 10:22:33/P\r\n");
        JobSetIn(DataPath(""), "COPYOK", "A");
        Snapshot before = Data();
        before.erase("__ORBENA.001");  // left by the restore of the round before

        if (packing == Packing::Archive) ConfirmPacking(script, "Button1");
        BackupOutcome b = Backup(packing);
        ASSERT_EQ(b.result, BackupResult::Done) << b.message;
        EXPECT_TRUE(script.Finished());
        std::string number = CopyNumberText(b.copyNumber);
        EXPECT_EQ(b.message, "Kopie \xe8\xedslo " + number + " je OK");
        fs::path copy = RootOnDisk() / ("kopie." + number);
        EXPECT_EQ(Read(fs::relative(RootOnDisk() / "CISLO.TXT", dir_)), number + "\r\n");
        EXPECT_EQ(Read(fs::relative(copy / "__ORBENA.001", dir_)),
                  "4711 P ZIDO   | :001MZDYCM 05/2026 - 14.05.26 10:22:33/P\r\n");
        EXPECT_FALSE(Exists("data/PRUVODKA.ABC"));  // carried into the label
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "");
        std::vector<std::string> inCopy;
        for (const auto& e : fs::directory_iterator(copy)) inCopy.push_back(e.path().filename().string());
        std::sort(inCopy.begin(), inCopy.end());
        if (packing == Packing::Plain)
            EXPECT_EQ(inCopy,
                      (std::vector<std::string>{"MZ.PAR", "MZHM.DTA", "ZAM.DTA", "__ORBENA.001", "__ORBENA.LST"}));
        else
            EXPECT_EQ(inCopy, (std::vector<std::string>{"__ORBENA.001", "__ORBENA.LST", "arch.arj"}));
        before.erase("PRUVODKA.ABC");

        // The data change after the backup: a file rewritten, one added, one gone.
        WriteData({{"ZAM.DTA", "zam v2, longer"}, {"NOVY.DTA", "new"}});
        fs::remove(dir_ / "data" / "MZHM.DTA");
        JobSetIn(DataPath(""), "COPYOK", "A");
        // A key file changed in memory is not written over the restored one.
        ParSet(DataPath("MZ.PAR"), "par", "2");

        RestoreOutcome r = Restore(b.copyNumber);
        ASSERT_EQ(r.result, RestoreResult::Done) << r.message;
        EXPECT_EQ(r.message, "Obnova dat z \xe8\xedsla kopie " + number + " je OK");
        Snapshot after = Data();
        // The copy's label comes along and names the copy; its list stays.
        EXPECT_EQ(after["__ORBENA.001"], Read(fs::relative(copy / "__ORBENA.001", dir_)));
        after.erase("__ORBENA.001");
        EXPECT_EQ(after, before);
        EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "par"), "1");
        ParFlush();
        EXPECT_EQ(Read("data/MZ.PAR"), "par : 1\r\n");
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "");
        EXPECT_FALSE(fs::exists(dir_ / "data" / ".zido-obnova"));
    }
}

// The pure rules of the set layout.
TEST_F(GlobKop, LayoutRules) {
    const std::pair<const char*, const char*> relative[] = {
        {"C:\\or3\\mz8\\", "mz8\\"}, {"F:\\ZIDO\\", ""}, {"F:\\", ""}, {"", ""}};
    for (auto [data, rel] : relative) EXPECT_EQ(RelativeDataFolder(data), rel) << data;
    EXPECT_EQ(SetRoot('D', "mz8\\", "ZIDO"), "D:\\or3\\mz8\\ZIDO\\");

    // The next copy number after "CISLO.TXT": 1 when missing or not a number, 1 after 20.
    const std::pair<const char*, int> next[] = {{nullptr, 1}, {"007", 8}, {"019", 20}, {"020", 1}, {"abc", 1}, {"", 1}};
    for (auto [cislo, n] : next) {
        fs::remove_all(dir_ / "set");
        fs::create_directories(dir_ / "set");
        if (cislo) Write("set/CISLO.TXT", std::string(cislo) + "\r\n");
        EXPECT_EQ(NextCopyNumber(ProgramFolder("set")), n) << (cislo ? cislo : "(missing)");
    }

    EXPECT_EQ(CopyLabelLine("4711", 'P', "ZIDO", ""), "4711 P ZIDO  ");
    EXPECT_EQ(CopyLabelLine("0042", ' ', "DLOUHYSET", "note"), "0042   DLOUHY | note");
    EXPECT_EQ(NoteOfLabel("4711 P ZIDO   | :001ZIDOCM"), ":001ZIDOCM");
    EXPECT_EQ(NoteOfLabel("4711 P ZIDO  "), "");

    // A packed copy is known by its archive, not by holding two files.
    const std::pair<std::vector<std::string>, bool> packed[] = {
        {{"__ORBENA.001", "arch.arj"}, true},
        {{"ARCH.ARJ"}, true},
        {{"ZAM.DTA", "__ORBENA.001"}, false},
        {{}, false},
    };
    for (const auto& [names, isPacked] : packed) EXPECT_EQ(IsPackedCopy(names), isPacked) << names.size();
}

// What fails leaves the data folder and the outcome flag as they were.
TEST_F(GlobKop, FailuresChangeNothing) {
    JobSetIn(DataPath(""), "COPYOK", "A");
    fs::remove(dir_ / "prog" / "2" / "ZIDO.bck");
    BackupOutcome missing = Backup(Packing::Plain);
    EXPECT_EQ(missing.result, BackupResult::NoListFile);
    EXPECT_EQ(missing.message, "Chyb\xed soubor ZIDO.bck");
    EXPECT_FALSE(fs::exists(RootOnDisk()));
    EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "A");
    Write("prog/2/ZIDO.bck", "*.DTA\r\n");

    // Files listed twice are copied once; a copy folder without files restores nothing.
    Write("prog/2/ZIDO.bck", "*.DTA\r\nZAM.DTA\r\n");
    BackupOutcome b = Backup(Packing::Plain);
    ASSERT_EQ(b.result, BackupResult::Done);
    EXPECT_EQ(b.files, (std::vector<std::string>{"MZHM.DTA", "ZAM.DTA"}));
    fs::create_directories(RootOnDisk() / "kopie.002");
    JobSetIn(DataPath(""), "COPYOK", "A");
    Snapshot before = Data();
    EXPECT_EQ(Restore(2).result, RestoreResult::Empty);
    // Nothing replaced: the user got no restore.
    EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "S");

    // An archive the archiver cannot read: its exit status decides, and the
    // data stay untouched.
    if (ArchiverPresent()) {
        Write(fs::relative(RootOnDisk() / "kopie.003" / "arch.arj", dir_), "not an archive");
        Write(fs::relative(RootOnDisk() / "kopie.003" / "__ORBENA.001", dir_), "4711 P ZIDO  \r\n");
        JobSetIn(DataPath(""), "COPYOK", "A");
        RestoreOutcome r = Restore(3);
        EXPECT_EQ(r.result, RestoreResult::ArchiverFailed);
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "S");
    }
    EXPECT_EQ(Data(), before);
    EXPECT_FALSE(fs::exists(dir_ / "data" / ".zido-obnova"));

    // An empty answer to the drive question gives a blank drive: no room.
    JobSetIn(DataPath(""), "COPYOK", "A");
    BackupOutcome blank = BackupSet({"ZIDO", ' ', Packing::Plain, "4711", {}});
    EXPECT_EQ(blank.result, BackupResult::NoSpace);
    EXPECT_EQ(blank.message.rfind("Na disku   chyb\xed ", 0), 0u) << blank.message;
    EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "A");
}

// The archiver's report of an unpacking or a test, as it writes it (the
// progress drawn over with backspaces): the files not taken whole.
TEST(ArchiverReport, NamesTheFilesNotTakenWhole) {
    const std::string progress = "\b\b\b\b\b   0%\b\b\b\b\b  65%\b\b\b\b\b 100%\b\b\b\b\b";
    struct Case {
        std::string report;
        std::vector<std::string> damaged;
    };
    const Case cases[] = {
        {"Processing archive: arch.arj\r\nExtracting MZRozpr.dta                to d/MZRozpr.dta   " + progress +
             "CRC error!\r\nExtracting JHVyk2504.DTA              to d/JHVyk2504.DTA " + progress +
             "OK        \r\n     2 file(s)\r\n\r\nFound     1 error(s)!\r\n",
         {"MZRozpr.dta"}},
        {"Testing MZRozpr.dta   " + progress + "OK        \nTesting JHVyk2504.DTA " + progress +
             "CRC error!\n\nError (2): No such file or directory\n\nCan't read file or unexpected end of file\n",
         {"JHVyk2504.DTA"}},
        {"Testing A.DTA " + progress + "CRC error!\nTesting B.DTA " + progress, {"A.DTA", "B.DTA"}},
        {"Processing archive: arch.arj\n\nBad header\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DamagedFilesOf(c.report), c.damaged) << c.report;
}

// A packed copy damaged (a byte changed, the archive cut short, a series on
// drive A damaged) is refused before anything is replaced: the message
// names the copy's archive and the file the archiver found damaged, the
// data stay as they were, no work folder stays, and the outcome says no
// restore was made, so that none waits to be completed.
TEST_F(GlobKop, ADamagedArchiveIsNamedAndReplacesNothing) {
    if (!ArchiverPresent()) GTEST_SKIP() << "arj is not installed";
    forms::ScriptFrontEnd script;
    forms::Application app{script};
    // A month's report file that no archiver makes smaller.
    std::mt19937 bytes(7);
    std::string report(8000, '\0');
    for (char& c : report) c = static_cast<char>(bytes() & 0xFF);
    WriteData({{"JHVyk2504.DTA", report}});
    ConfirmPacking(script, "Button1");
    const BackupOutcome b = Backup(Packing::Archive);
    ASSERT_EQ(b.result, BackupResult::Done) << b.message;
    const std::string copy = CopyFolder(SetRootD(), b.copyNumber);
    const fs::path archive = fs::relative(HostPath(copy + "arch.arj"), dir_);
    const std::string whole = Read(archive);
    // The file's data lie after its header, which holds its name.
    const std::size_t inData = whole.find("JHVyk2504.DTA") + 400;
    ASSERT_LT(inData, whole.size());
    std::string changed = whole;
    changed[inData] = static_cast<char>(changed[inData] ^ 0x55);
    struct Case {
        const char* what;
        std::string archive;
        bool diskettes;
        int status;  // the archiver's
    };
    // The copy or the series, the archive and the damaged file named.
    const auto message = [&](const Case& c) {
        const std::string head = c.diskettes ? "Obnova číslo 001"_cp
                                             : "Obnova dat z čísla kopie "_cp + CopyNumberText(b.copyNumber);
        const std::string name = c.diskettes ? "arch.arj z disket v mechanice A:"_cp : ShownPath(copy + "arch.arj");
        return head + " se nezdařila, data zůstala beze změny. Kompresní program skončil s chybou "_cp +
               std::to_string(c.status) + " u archivu "_cp + name + ", poškozený soubor: JHVyk2504.DTA"_cp;
    };
    const Case cases[] = {
        {"one byte changed", changed, false, 3},
        {"cut short", whole.substr(0, inData), false, 2},
        {"a series on drive A with one byte changed", changed, true, 3},
    };
    const Snapshot before = Data();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobSetIn(DataPath(""), "COPYOK", "A");
        RestoreOutcome r;
        if (c.diskettes) {
            fs::remove_all(dir_ / "a");
            Write("a/__ORBENA.001", "4711 P ZIDO  \r\n");
            Write("a/arch.arj", c.archive);
            r = RestoreFromDiskettes({"ZIDO", 'A', true, {}, {}});
        } else {
            Write(archive, c.archive);
            r = Restore(b.copyNumber);
        }
        EXPECT_EQ(r.result, RestoreResult::ArchiverFailed);
        EXPECT_EQ(r.message, message(c));
        EXPECT_EQ(LastProtocolMessage(), message(c));
        EXPECT_EQ(Data(), before);
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "S");
        EXPECT_FALSE(fs::exists(dir_ / "data" / ".zido-obnova"));
    }
    // The copy made whole again restores, with its label.
    Write(archive, whole);
    WriteData({{"JHVyk2504.DTA", "changed since"}});
    ASSERT_EQ(Restore(b.copyNumber).result, RestoreResult::Done);
    Snapshot after = Data();
    EXPECT_EQ(after["__ORBENA.001"], Read(fs::relative(HostPath(copy + "__ORBENA.001"), dir_)));
    after.erase("__ORBENA.001");
    EXPECT_EQ(after, before);
}

// A drive letter the station does not have is never written: it would
// lead to this machine's root.
TEST_F(GlobKop, ABackupToAnAbsentDriveWritesNothing) {
    JobSetIn(DataPath(""), "COPYOK", "A");
    BackupOutcome b = BackupSet({"ZIDO", 'Q', Packing::Plain, "4711", {}});
    EXPECT_EQ(b.result, BackupResult::NoSpace);
    EXPECT_EQ(b.message, "Disk Q: nen\xed k dispozici, nic se nezap\xed\x9a" "e");
    EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "A");
    // Nor is C:, always present, while no line of the map covers its copy
    // folders: they would be at this machine's root.
    b = BackupSet({"ZIDO", 'C', Packing::Plain, "4711", {}});
    EXPECT_EQ(b.result, BackupResult::NoSpace);
    EXPECT_EQ(b.message, "Mechanika C: není v mapě mechanik této stanice (drives.map), nic se nezapíše"_cp);
    EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "A");
}

// While another program is in the middle of a restore (it holds the guard
// in the data folder), its work folder is left alone and a second restore
// is refused; once it has ended, what it built without a journal goes.
TEST_F(GlobKop, ARunningRestoreIsLeftAlone) {
    ASSERT_EQ(Backup(Packing::Plain).result, BackupResult::Done);
    Write("data/.zido-obnova/ZAM.DTA", "half");
    Snapshot before = Data();
    {
        os::File other;
        ASSERT_EQ(os::OpenExclusive(other, (dir_ / "data" / ".zido-obnova-zamek").string(), os::OpenMode::Create), 0);
        FinishInterruptedRestore();
        EXPECT_TRUE(fs::exists(dir_ / "data" / ".zido-obnova" / "ZAM.DTA"));
        JobSetIn(DataPath(""), "COPYOK", "A");
        RestoreOutcome r = Restore(1);
        EXPECT_EQ(r.result, RestoreResult::Refused);
        EXPECT_EQ(r.message, "Obnova dat právě probíhá z jiného programu, zkuste ji později"_cp);
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "S");
        EXPECT_EQ(Data(), before);
        EXPECT_TRUE(fs::exists(dir_ / "data" / ".zido-obnova" / "ZAM.DTA"));
    }
    FinishInterruptedRestore();
    EXPECT_FALSE(fs::exists(dir_ / "data" / ".zido-obnova"));
    EXPECT_EQ(Data(), before);
}

// Each refusal of a restore or a backup names its true reason, and the
// data folder stays as it was.
TEST_F(GlobKop, RefusalsSayTheirTrueReason) {
    ASSERT_EQ(Backup(Packing::Plain).result, BackupResult::Done);
    JobSetIn(DataPath(""), "COPYOK", "A");
    Snapshot before = Data();

    // The data folder cannot be written: here the guard's place is taken by
    // a folder.
    fs::remove(dir_ / "data" / ".zido-obnova-zamek");
    fs::create_directories(dir_ / "data" / ".zido-obnova-zamek" / "x");
    RestoreOutcome refused = Restore(1);
    EXPECT_EQ(refused.result, RestoreResult::Refused);
    EXPECT_EQ(refused.message.rfind("Do datové složky "_cp + ProgramFolder("data") + " nelze zapisovat"_cp, 0), 0u)
        << refused.message;
    EXPECT_EQ(LastProtocolMessage(), refused.message);
    fs::remove_all(dir_ / "data" / ".zido-obnova-zamek");

    // A copy folder holding a name that leads elsewhere: that file is left
    // out and said, the rest restored, and the restore is not "OK".
    Write(fs::relative(RootOnDisk() / "kopie.001" / "..\\..\\..\\UNIK.DTA", dir_), "escape");
    WriteData({{"ZAM.DTA", "changed"}});
    RestoreOutcome partial = Restore(1);
    EXPECT_EQ(partial.result, RestoreResult::Done);
    EXPECT_EQ(partial.message.find("je OK"), std::string::npos) << partial.message;
    EXPECT_NE(partial.message.find("nepřípustným názvem nebyly obnoveny: ..\\..\\..\\UNIK.DTA"_cp),
              std::string::npos)
        << partial.message;
    EXPECT_EQ(LastProtocolMessage(), partial.message);
    Snapshot restored = Data();
    restored.erase("__ORBENA.001");  // the copy's label comes along
    EXPECT_EQ(restored, before);
    for (const fs::path& place : {dir_, dir_.parent_path(), dir_.parent_path().parent_path(), dir_ / "data"})
        EXPECT_FALSE(fs::exists(place / "UNIK.DTA")) << place;
    fs::remove(RootOnDisk() / "kopie.001" / "..\\..\\..\\UNIK.DTA");

    // The disk of the copy fills up while a file is copied (a file size
    // limit stands in for the full disk here).
    WriteData({{"MZHM.DTA", std::string(10000, 'h')}});
    JobSetIn(DataPath(""), "COPYOK", "A");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    auto* oldSignal = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    BackupOutcome full = Backup(Packing::Plain);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(full.result, BackupResult::NoSpace);
    EXPECT_EQ(full.message, "Na disku D došlo místo při kopírování souboru MZHM.DTA, kopie se nezdařila"_cp);
    EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "A");

}

// The files of a folder by name and content.
Snapshot FolderFiles(const fs::path& folder) {
    Snapshot files;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The names of the set root on the drive: its copy folders and files.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// A sync of the platform that fails for the files whose name holds the text.
std::string g_failedSync;
int FailSyncOf(const std::string& path) {
    return path.find(g_failedSync) != std::string::npos ? os::kErrWriteFault : 0;
}

// A backup that fails leaves the copy it was to replace as it was, its label
// and all, and restorable: the new copy is made beside it and takes its
// place only when it is whole with its list and label. "Kopie OK" goes to
// the protocol only of such a copy.
TEST_F(GlobKop, AFailedBackupLeavesTheCopyItWasToReplace) {
    Write("data/PRUVODKA.ABC", ":001MZDYCM 05/2025 - 14.05.25 10:22:33/P\r\n");
    ASSERT_EQ(Backup(Packing::Plain).result, BackupResult::Done);
    const fs::path copy = RootOnDisk() / "kopie.001";
    const Snapshot earlier = FolderFiles(copy);
    const std::vector<std::string> listed = CopyListLines(SetRootD());
    ASSERT_EQ(listed, std::vector<std::string>{"   1 kopie.001 :001MZDYCM 05/2025 - 14.05.25 10:22:33/P"});
    // The next copy takes the place of the oldest, copy 001.
    Write(fs::relative(RootOnDisk() / "CISLO.TXT", dir_), "020\r\n");
    WriteData({{"MZHM.DTA", std::string(10000, 'h')}});
    const auto withFileSizeLimit = [](std::function<BackupOutcome()> run) {
        return [run] {
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit small = old;
            small.rlim_cur = 4096;
            auto* oldSignal = signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &small);
            BackupOutcome out = run();
            setrlimit(RLIMIT_FSIZE, &old);
            signal(SIGXFSZ, oldSignal);
            return out;
        };
    };
    const auto withFailedSync = [](const char* name, std::function<BackupOutcome()> run) {
        return [name, run] {
            g_failedSync = name;
            os::CheckSyncs(FailSyncOf);
            BackupOutcome out = run();
            os::CheckSyncs(nullptr);
            return out;
        };
    };
    // Another program holds the earlier copy's folder (a station restoring
    // from it): the system refuses to move it out of its place.
    const auto withEarlierCopyHeld = [&copy](std::function<BackupOutcome()> run) {
        return [&copy, run] {
            const int held = open(copy.c_str(), O_RDONLY | O_DIRECTORY);
            EXPECT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
            BackupOutcome out = run();
            close(held);
            return out;
        };
    };
    // The set root's names do not last: the new copy's place is not made.
    const auto withSetRootNotLasting = [](std::function<BackupOutcome()> run) {
        return [run] {
            os::CheckSyncs([](const std::string& path) { return path.ends_with("/ZIDO") ? os::kErrWriteFault : 0; });
            BackupOutcome out = run();
            os::CheckSyncs(nullptr);
            return out;
        };
    };
    const auto plain = [this] { return Backup(Packing::Plain); };
    struct Case {
        const char* what;
        std::function<BackupOutcome()> run;
        BackupResult result;
    };
    const Case cases[] = {
        {"the disk fills while a file is copied", withFileSizeLimit(plain), BackupResult::NoSpace},
        {"the list of the copy cannot be written", withFailedSync("__ORBENA.LST", plain), BackupResult::CopyFailed},
        {"the label cannot be written", withFailedSync("__ORBENA.001", plain), BackupResult::CopyFailed},
        {"the new copy cannot take the earlier one's place", withEarlierCopyHeld(plain), BackupResult::CopyFailed},
        {"the new copy's place does not last", withSetRootNotLasting(plain), BackupResult::CopyFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "data" / "PROTOKOL.PRT");
        JobSetIn(DataPath(""), "COPYOK", "A");
        const BackupOutcome out = c.run();
        EXPECT_EQ(out.result, c.result) << out.message;
        EXPECT_EQ(FolderFiles(copy), earlier);
        EXPECT_EQ(NamesIn(RootOnDisk()), (std::set<std::string>{"CISLO.TXT", "kopie.001"}));
        EXPECT_EQ(CopyListLines(SetRootD()), listed);
        EXPECT_EQ(Read(fs::relative(RootOnDisk() / "CISLO.TXT", dir_)), "020\r\n");
        EXPECT_EQ(Read("data/PROTOKOL.PRT").find("Kopie OK"), std::string::npos);
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "A");
    }
    // The earlier copy still restores whole.
    const RestoreOutcome r = Restore(1);
    ASSERT_EQ(r.result, RestoreResult::Done) << r.message;
    EXPECT_EQ(Read("data/MZHM.DTA"), "hm v1");

    // A backup that completes takes the copy's place.
    WriteData({{"MZHM.DTA", std::string(10000, 'h')}});
    const BackupOutcome done = Backup(Packing::Plain);
    ASSERT_EQ(done.result, BackupResult::Done) << done.message;
    EXPECT_EQ(done.copyNumber, 1);
    EXPECT_EQ(Read(fs::relative(copy / "MZHM.DTA", dir_)), std::string(10000, 'h'));
    EXPECT_EQ(NamesIn(RootOnDisk()), (std::set<std::string>{"CISLO.TXT", "kopie.001"}));
    EXPECT_NE(Read("data/PROTOKOL.PRT").find("Kopie OK"), std::string::npos);
}

// A copy made whole whose outcome cannot be stored in "master.job" is no
// success: every station would read "COPYOK" as a backup that did not
// complete, and the closing would count a copy that its mark denies. The
// copy stays in its place, but the backup does not say "je OK".
TEST_F(GlobKop, ABackupWhoseOutcomeCannotBeStoredIsNoSuccess) {
    JobSetIn(DataPath(""), "COPYOK", "A");
    g_failedSync = "master.job";
    os::CheckSyncs(FailSyncOf);
    const BackupOutcome out = Backup(Packing::Plain);
    os::CheckSyncs(nullptr);
    EXPECT_EQ(out.result, BackupResult::MarkNotStored);
    EXPECT_EQ(out.message, "Kopie číslo 001 je zapsána, ale výsledek zabezpečení nelze uložit do master.job (chyba 29)"_cp);
    EXPECT_EQ(Read("data/PROTOKOL.PRT").find(" je OK"), std::string::npos);
    EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "A");
}

// What a backup cut off left in the set root is settled by the next backup
// or restore: the copy half made goes, a replaced copy whose place stayed
// empty comes back to it.
TEST_F(GlobKop, ABackupCutOffBetweenItsTwoCopiesIsSettled) {
    ASSERT_EQ(Backup(Packing::Plain).result, BackupResult::Done);
    ASSERT_EQ(Backup(Packing::Plain).result, BackupResult::Done);
    const Snapshot second = FolderFiles(RootOnDisk() / "kopie.002");
    // Cut off when copy 002 had left its place and the new one had not yet
    // taken it, with a copy 003 half made as well.
    fs::rename(RootOnDisk() / "kopie.002", RootOnDisk() / ".stara.kopie.002");
    fs::create_directories(RootOnDisk() / ".nova.kopie.002");
    fs::create_directories(RootOnDisk() / ".nova.kopie.003");
    Write(fs::relative(RootOnDisk() / ".nova.kopie.003" / "ZAM.DTA", dir_), "half");
    EXPECT_EQ(CopyListLines(SetRootD()).size(), 1u);  // a backup's own places are no copies
    SettleCopyFolders(SetRootD());
    EXPECT_EQ(NamesIn(RootOnDisk()), (std::set<std::string>{"CISLO.TXT", "kopie.001", "kopie.002"}));
    EXPECT_EQ(FolderFiles(RootOnDisk() / "kopie.002"), second);
}

// A copy whose files are not whole is refused before anything is written,
// with the file named, as a damaged archive is: a file cut or changed since
// the backup noted its size and sum, one the list names and the copy lacks,
// a list cut short. A copy made without the list (by an earlier version)
// is checked by the records of its files alone, and restores when they are
// whole.
TEST_F(GlobKop, ACopyThatIsNotWholeIsRefusedBeforeAnythingIsWritten) {
    // ZAM.DTA holds records of 3 bytes here.
    Modules().Register(handover::kSetRecordSize,
                       [](std::string_view name) { return std::size_t{name == "ZAM.DTA" ? 3u : 0u}; });
    ASSERT_EQ(Backup(Packing::Plain).result, BackupResult::Done);
    const fs::path copy = RootOnDisk() / "kopie.001";
    const Snapshot made = FolderFiles(copy);
    ASSERT_EQ(made.count("__ORBENA.LST"), 1u);
    const std::string list = made.at("__ORBENA.LST");
    WriteData({{"ZAM.DTA", "zam v2"}, {"MZHM.DTA", "hm v2"}});
    const Snapshot current = Data();
    const auto inCopy = [&](const char* name) { return fs::relative(copy / name, dir_); };
    const std::string failed = "Obnova dat z čísla kopie 001 se nezdařila, data zůstala beze změny. "_cp;
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string refusal;  // empty: the copy restores
    };
    const Case cases[] = {
        {"a file cut", [&] { Write(inCopy("ZAM.DTA"), std::string("zam", 3)); },
         "Soubor ZAM.DTA v kopii má 3 byte, zabezpečeno bylo 6 byte"_cp},
        {"a file changed, its size kept", [&] { Write(inCopy("MZHM.DTA"), "hm v9"); },
         "Soubor MZHM.DTA v kopii se liší od zabezpečeného (kontrolní součet)"_cp},
        {"a file missing", [&] { fs::remove(copy / "MZ.PAR"); }, "Soubor MZ.PAR v kopii chybí"_cp},
        {"the list cut short", [&] { Write(inCopy("__ORBENA.LST"), list.substr(0, list.size() - 5)); },
         "Seznam souborů kopie __ORBENA.LST je poškozen"_cp},
        {"without the list, a file of records cut",
         [&] {
             fs::remove(copy / "__ORBENA.LST");
             Write(inCopy("ZAM.DTA"), std::string("zam\0", 4));
         },
         "Soubor ZAM.DTA je poškozen (neúplná věta)."_cp},
        {"without the list, whole", [&] { fs::remove(copy / "__ORBENA.LST"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(copy);
        fs::create_directories(copy);
        for (const auto& [name, content] : made) Write(inCopy(name.c_str()), content);
        c.damage();
        JobSetIn(DataPath(""), "COPYOK", "A");
        const RestoreOutcome r = Restore(1);
        if (c.refusal.empty()) {
            EXPECT_EQ(r.result, RestoreResult::Done) << r.message;
            EXPECT_EQ(Read("data/ZAM.DTA"), std::string("zam\0v1", 6));
            WriteData(current);
            continue;
        }
        EXPECT_EQ(r.result, RestoreResult::Damaged);
        EXPECT_EQ(r.message, failed + c.refusal);
        EXPECT_EQ(LastProtocolMessage(), r.message);
        EXPECT_EQ(Data(), current);
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "S");
        EXPECT_FALSE(fs::exists(dir_ / "data" / ".zido-obnova"));
    }
}

// The data folder stays the same directory: a shell or a station working in
// it sees the restored files, nothing is written beside it, and a data folder
// whose parent cannot be written is restored all the same.
TEST_F(GlobKop, TheDataFolderStaysItselfAndItsParentIsNotWritten) {
    ASSERT_EQ(Backup(Packing::Plain).result, BackupResult::Done);
    WriteData({{"ZAM.DTA", "zam v2"}, {"NOVY.DTA", "new"}});
    struct stat before{};
    ASSERT_EQ(stat((dir_ / "data").c_str(), &before), 0);
    const int inside = open((dir_ / "data").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(inside, 0);
    auto beside = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> parent = beside();
    int steps = 0;
    Modules().Register(handover::kRestoreStep, [&](int) {
        ++steps;
        EXPECT_EQ(beside(), parent);
    });
    RestoreOutcome r;
    {
        testing::UnwritableFolder unwritable(dir_);
        if (!unwritable.Holds()) std::cerr << "the parent could not be made unwritable; only watched\n";
        r = Restore(1);
    }
    ASSERT_EQ(r.result, RestoreResult::Done) << r.message;
    EXPECT_GT(steps, 5);
    EXPECT_EQ(beside(), parent);
    struct stat after{};
    ASSERT_EQ(stat((dir_ / "data").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Read through the folder as it was opened before the restore.
    const int file = openat(inside, "ZAM.DTA", O_RDONLY);
    ASSERT_GE(file, 0);
    char bytes[16] = {};
    EXPECT_EQ(read(file, bytes, sizeof bytes), 6);
    EXPECT_EQ(std::string(bytes, 6), std::string("zam\0v1", 6));
    close(file);
    close(inside);
    EXPECT_FALSE(fs::exists(dir_ / "data" / "NOVY.DTA"));
}

// Another station working in the data folder (a process of its own that has
// announced itself there) keeps a restore out; the refusal names it. A
// second run of this very station counts as another station too.
TEST_F(GlobKop, ARestoreWaitsUntilTheOtherStationsHaveEnded) {
    ASSERT_EQ(Backup(Packing::Plain).result, BackupResult::Done);
    WriteData({{"ZAM.DTA", "zam v2"}});
    const Snapshot changed = Data();
    const std::pair<const char*, int> others[] = {{"01", 0}, {"02", 7}};
    for (auto [code, station] : others) {
        SCOPED_TRACE(code);
        int ready[2], done[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(done), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A station of its own: nothing this process holds open is held
            // by it.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != ready[1] && fd != done[0]) close(fd);
            StationSettings s = Settings();
            s.UserCode = code;
            s.StationNumber = static_cast<std::int16_t>(station);
            ScopedSettings other(s);
            AnnounceStation(DataPath(""));
            char c = 'r';
            if (write(ready[1], &c, 1) != 1) _exit(1);
            close(done[1]);
            while (read(done[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(done[0]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        AnnounceStation(DataPath(""));  // this station, user 01, station 000
        JobSetIn(DataPath(""), "COPYOK", "A");
        RestoreOutcome r = Restore(1);
        EXPECT_EQ(r.result, RestoreResult::Refused);
        char number[4];
        snprintf(number, sizeof number, "%03d", station);
        EXPECT_EQ(r.message, "Obnovu dat nelze provést, v datové složce pracuje stanice "_cp + number +
                                 " uživatel "_cp + code + ". Ukončete program na ostatních stanicích a opakujte"_cp);
        EXPECT_EQ(WhyNoRestore(), r.message);
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "S");
        EXPECT_EQ(Data(), changed);
        // The window refuses before any copy is chosen, in the protocol too.
        fs::remove(dir_ / "data" / "PROTOKOL.PRT");
        {
            forms::ScriptFrontEnd script;
            forms::Application app{script};
            script.Then([&] { EXPECT_TRUE(script.Shows("Obnovu dat nelze provést, v datové"_cp)); })
                .Key(forms::kVkReturn);
            fGlobKop().Restore("ZIDO", "D");
            EXPECT_TRUE(script.Finished());
        }
        EXPECT_EQ(LastProtocolMessage(), r.message);
        EXPECT_EQ(Data(), changed);
        close(done[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(ready[0]);
    }
    // Alone again (this station's own announcement does not count).
    EXPECT_EQ(WhyNoRestore(), "");
    RestoreOutcome r = Restore(1);
    EXPECT_EQ(r.result, RestoreResult::Done) << r.message;
    EXPECT_EQ(Read("data/ZAM.DTA"), std::string("zam\0v1", 6));
}

// Another station (user 02, working now) holds a write lock on a file of the
// set: the backup waits until it lets go, and copies the file afterwards.
TEST_F(GlobKop, BackupWaitsForAFileAnotherStationWrites) {
    os::File marker;
    ASSERT_EQ(marker.Open((dir_ / "data" / "FOT02.tab").string(), os::OpenMode::Create), 0);
    auto seed = [&](bool held) {
        std::vector<tLockEntry> table(kLockEntries);
        for (tLockEntry& e : table) {
            e.name = std::string(12, ' ');
            e.owner = "    ";
            e.mode = " ";
        }
        if (held) {
            table[0].name = "ZAM.DTA     ";
            table[0].owner = "02  ";
            table[0].mode = "W";
        }
        Write("data/FOT.tab", std::string_view(reinterpret_cast<const char*>(table.data()),
                                               table.size() * sizeof(tLockEntry)));
    };
    seed(true);
    JobSetIn(DataPath(""), "COPYOK", "A");
    ScopedWaitRecorder waits;
    bool copiedEarly = false;
    waits.OnWait([&] {
        // A wait that goes on after the other station let go is given up:
        // the test fails instead of hanging.
        if (waits.shown().size() >= 20) waits.CancelWaitsBeginningWith(waits.shown().back().text);
        // While the other station writes, nothing of the copy is finished.
        copiedEarly = copiedEarly || fs::exists(RootOnDisk() / "kopie.001" / "ZAM.DTA") ||
                      fs::exists(RootOnDisk() / "CISLO.TXT");
        Write("data/ZAM.DTA", "written by station 02");
        seed(false);
    });
    BackupOutcome b = Backup(Packing::Plain);
    ASSERT_EQ(b.result, BackupResult::Done) << b.message;
    ASSERT_EQ(waits.shown().size(), 1u);
    EXPECT_EQ(waits.shown()[0].text.rfind("Soubor ZAM.DTA      W u", 0), 0u) << waits.shown()[0].text;
    EXPECT_FALSE(copiedEarly);
    EXPECT_EQ(Read(fs::relative(RootOnDisk() / "kopie.001" / "ZAM.DTA", dir_)), "written by station 02");
    EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "");
}

// The window as the main window's commands use it: protocol lines, the
// files it shows, the list of copies, the deletion of a copy and the restore.
TEST_F(GlobKop, TheWindowOfTheCommands) {
    forms::ScriptFrontEnd script;
    forms::Application app{script};
    TfGlobKop& window = fGlobKop();
    JobSetIn(DataPath(""), "COPYOK", "A");
    Write("data/PRUVODKA.ABC", ":001MZDYCM 05/2026 - 14.05.26 10:22:33/P\r\n");
    // A completed backup shows its timed message, which closes itself.
    window.Backup("zido", "out", "d", Packing::Plain);
    EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "");
    EXPECT_EQ(window.ListBox1.Items(),
              (std::vector<std::string>{"   1 MZHM.DTA                 5 ", "   2 ZAM.DTA                  6 ",
                                        "   3 MZ.PAR                   9 "}));
    EXPECT_TRUE(window.AutomaticMode());
    window.Backup("ZIDO", "out", "D", Packing::Plain);
    std::string protocol = Read("data/PROTOKOL.PRT");
    for (const char* line : {"KOPIE START zido out d", "Kopie OK", "Kopie \xe8\xedslo 002 je OK", "KOPIE STOP "})
        EXPECT_NE(protocol.find(line), std::string::npos) << line;
    // "Kopie OK" is logged after the files were copied, not before.
    EXPECT_LT(protocol.find("Celkem zkop"), protocol.find("Kopie OK"));

    std::vector<std::string> lines = CopyListLines(SetRootD());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "   1 kopie.001 :001MZDYCM 05/2026 - 14.05.26 10:22:33/P");
    EXPECT_EQ(lines[1], "   2 kopie.002 ");
    EXPECT_EQ(CopyNumberOfLine(lines[1]), 2);
    EXPECT_EQ(PreselectedLine(SetRootD(), lines), 1);

    // In the list of copies: F8 deletes the last copy (yes, then the
    // message), Enter restores the first one (yes, then the message).
    WriteData({{"ZAM.DTA", "zam v2"}});
    script.Then([&] { EXPECT_EQ(window.ListBox1.ItemIndex(), 1); })
        .Key(forms::FunctionKey(8))
        .Click("Button1")
        .Then([&] { EXPECT_TRUE(script.Shows("Kopie \xe8\xedslo 002 byla zru\x9a" "ena")); })
        .Key(forms::kVkReturn)
        .Then([&] { EXPECT_EQ(window.ListBox1.Items(), std::vector<std::string>{lines[0]}); })
        .Key(forms::kVkReturn)
        .Click("Button1")
        .Then([&] { EXPECT_TRUE(script.Shows("Obnova dat z \xe8\xedsla kopie 001 je OK")); })
        .Key(forms::kVkReturn);
    JobSetIn(DataPath(""), "COPYOK", "A");
    window.Restore("ZIDO", "d");
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "");
    EXPECT_EQ(Read("data/ZAM.DTA"), std::string("zam\0v1", 6));
    // Deleting the last copy left "CISLO.TXT": the next backup takes 003.
    EXPECT_EQ(NextCopyNumber(SetRootD()), 3);

    // Esc leaves the list ("S") and leads to the copies of another folder;
    // Esc there ends the restore.
    script.Key(forms::kVkEscape).Then([&] { EXPECT_TRUE(script.Shows("Klikn\xecte na jednu slo\x9eku")); })
        .Key(forms::kVkEscape);
    JobSetIn(DataPath(""), "COPYOK", "A");
    window.Restore("ZIDO", "D");
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "S");

    // The drive of a restore: a letter is taken and remembered, else the last one.
    const std::pair<const char*, char> drives[] = {{"e", 'E'}, {"", 'E'}, {"1", 'E'}, {"D:\\", 'D'}};
    for (auto [text, drive] : drives) EXPECT_EQ(RestoreDrive(text), drive) << text;
}

// The backup and restore questions offer the station's drive, the
// diskette when the station keeps no letter.
TEST_F(GlobKop, TheDriveQuestionsOfferTheStationsDrive) {
    const std::pair<const char*, const char*> kept[] = {{"", "A"}, {"c", "C"}, {"D", "D"}, {"1", "A"}};
    for (auto [value, offered] : kept) {
        JobSet("DISK2GO", value);
        EXPECT_EQ(OfferedBackupDrive(), offered) << value;
    }
    // A restore from a disk keeps its letter for the next question.
    EXPECT_EQ(RestoreDrive("e"), 'E');
    EXPECT_EQ(OfferedBackupDrive(), "E");
}

// The list of the files copied shows every name whole, the long names of
// the monthly reports too, each apart from its size.
TEST_F(GlobKop, TheFileListKeepsLongNamesWhole) {
    forms::ScriptFrontEnd script({80, 24});
    forms::Application app{script};
    WriteData({{"JMHZpod202507.DTA", "1234567"}});
    fGlobKop().Backup("ZIDO", "out", "D", Packing::Plain);
    EXPECT_EQ(fGlobKop().ListBox1.Items(),
              (std::vector<std::string>{"   1 JMHZpod202507.DTA           7 ", "   2 MZHM.DTA                 5 ",
                                        "   3 ZAM.DTA                  6 ", "   4 MZ.PAR                   9 "}));
}

// A restore process killed at any step: after the station starts again the
// data folder is either as it was (killed before the journal was in place)
// or exactly as the copy had it (the next start completes the journal), and
// never a mixture; the data folder stays the same directory throughout.
TEST_F(GlobKop, ARestoreKilledAtAnyStepIsSettledAtTheNextStart) {
    // A set of two files keeps the number of steps (and child processes) small.
    Write("prog/2/ZIDO.bck", "ZAM.DTA\r\nMZ.PAR\r\n");
    Write("prog/2/ZIDO.del", "ZAM.DTA\r\nMZ.PAR\r\nNOVY.DTA\r\n");
    BackupOutcome b = Backup(Packing::Plain);
    ASSERT_EQ(b.result, BackupResult::Done);
    const Snapshot changed = {{"ZAM.DTA", "zam v2"}, {"NOVY.DTA", "new"}, {"MZ.PAR", "par : 2\r\n"}};
    WriteData(changed);
    const Snapshot current = Data();
    Snapshot restored = current;
    restored["ZAM.DTA"] = std::string("zam\0v1", 6);
    restored["MZ.PAR"] = "par : 1\r\n";
    restored.erase("NOVY.DTA");
    restored["__ORBENA.001"] = Read(fs::relative(RootOnDisk() / "kopie.001" / "__ORBENA.001", dir_));
    struct stat folder{};
    ASSERT_EQ(stat((dir_ / "data").c_str(), &folder), 0);

    int killedBefore = 0, completedLater = 0;
    bool ranThrough = false;
    for (int killAt = 1; killAt < 30 && !ranThrough; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt));
        JobSetIn(DataPath(""), "MZCOPYOK", "D");
        JobSetIn(DataPath(""), "COPYOK", "A");
        // The station is the child from here; this process starts it again
        // after the kill.
        EndStation();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Modules().Register(handover::kRestoreStep, [killAt](int step) {
                if (step == killAt) raise(SIGKILL);
            });
            RestoreOutcome r = Restore(b.copyNumber);
            _exit(r.result == RestoreResult::Done ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ranThrough = WIFEXITED(status);
        if (ranThrough) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        // The next start of the station settles what was left.
        FinishInterruptedRestore();
        Snapshot now = Data();
        if (now == current) {
            ++killedBefore;
            EXPECT_FALSE(ranThrough);
            EXPECT_EQ(completedLater, 0) << "a kill after the journal left the old data";
            EXPECT_EQ(JobGetIn(DataPath(""), "MZCOPYOK"), "D");
        } else {
            EXPECT_EQ(now, restored);
            if (!ranThrough) ++completedLater;
            // A restore completed at the start counts as completed.
            EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "");
            if (!ranThrough) {
                EXPECT_EQ(JobGetIn(DataPath(""), "MZCOPYOK"), "");
            }
            WriteData(changed);
            fs::remove(dir_ / "data" / "__ORBENA.001");
        }
        EXPECT_FALSE(fs::exists(dir_ / "data" / ".zido-obnova"));
        struct stat after{};
        ASSERT_EQ(stat((dir_ / "data").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, folder.st_ino);
        EXPECT_EQ(Data().at("POZN.TXT"), "not in the set");
    }
    EXPECT_TRUE(ranThrough);
    EXPECT_GT(killedBefore, 0);
    EXPECT_GT(completedLater, 0);
    EXPECT_NE(Read("data/PROTOKOL.PRT").find("Přerušená obnova dat byla dokončena"_cp), std::string::npos);
}

// Diskettes: the folder "a" is the diskette in drive A:, with room for
// 12,000 bytes. A person changes diskettes in the answers to the messages:
// the full one is put away into "disk<N>", the next one put into "a".
class GlobKopDiskettes : public GlobKop {
protected:
    static constexpr std::int64_t kCapacity = 12000;
    void SetUp() override {
        GlobKop::SetUp();
        saved_free_ = DisketteFreeSpace();
        DisketteFreeSpace() = [this](std::string_view) {
            std::int64_t used = 0;
            for (const auto& e : fs::directory_iterator(dir_ / "a")) used += static_cast<std::int64_t>(e.file_size());
            return capacity_ - used;
        };
    }
    void TearDown() override {
        DisketteFreeSpace() = saved_free_;
        GlobKop::TearDown();
    }
    // The diskette in the drive is taken out and kept as "disk<n>".
    void TakeOut(int n) {
        fs::rename(dir_ / "a", dir_ / ("disk" + std::to_string(n)));
        fs::create_directories(dir_ / "a");
    }
    // Kept diskette n goes into the drive.
    void PutIn(int n) {
        fs::remove_all(dir_ / "a");
        fs::copy(dir_ / ("disk" + std::to_string(n)), dir_ / "a");
    }
    std::string OnDiskette(int n, const std::string& name) const {
        return Read(fs::path("disk" + std::to_string(n)) / name);
    }
    // Bytes that no archiver makes smaller.
    static std::string Big(std::size_t size) {
        std::mt19937 bytes(42);
        std::string big(size, '\0');
        for (char& c : big) c = static_cast<char>(bytes() & 0xFF);
        return big;
    }

    forms::ScriptFrontEnd script_;
    forms::Application app_{script_};
    FreeSpaceFunction saved_free_;
    std::int64_t capacity_ = kCapacity;
};

// A backup onto diskettes: a file larger than one diskette continues on the
// next ones, the labels carry a blank at character 6 except 'P' on the last,
// the note stays on the first; the restore reads the whole series before
// the data folder changes and gives it back byte for byte.
TEST_F(GlobKopDiskettes, ASeriesIsWrittenAndRestored) {
    const std::string note = ":001MZDYCM 05/2026 - 14.05.26 10:22:33/P";
    struct Case {
        const char* what;
        std::size_t big;                  // size of BIG.DTA, 0: none
        Packing packing;
        std::vector<std::string> labels;  // of diskettes 001, 002, ...
    };
    const std::vector<std::string> three = {"4711   ZIDO   | " + note, "4711   ZIDO  ", "4711 P ZIDO  "};
    const Case cases[] = {
        {"one diskette: marked 'P', with the note", 0, Packing::Plain, {"4711 P ZIDO   | " + note}},
        {"three diskettes", 15000, Packing::Plain, three},
        {"packed: the archive goes over three diskettes", 15000, Packing::Archive, three},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.packing == Packing::Archive && !ArchiverPresent()) continue;
        for (int n = 1; n <= 3; ++n) fs::remove_all(dir_ / ("disk" + std::to_string(n)));
        fs::remove(dir_ / "data" / "BIG.DTA");
        if (c.big) WriteData({{"BIG.DTA", Big(c.big)}});
        Write("a/OLD.TXT", "left on the diskette");
        Write("data/PRUVODKA.ABC", note + "\r\n");
        JobSetIn(DataPath(""), "COPYOK", "A");
        Snapshot before = Data();
        before.erase("PRUVODKA.ABC");
        const int count = static_cast<int>(c.labels.size());
        if (c.packing == Packing::Archive) ConfirmPacking(script_, "Button1");
        for (int n = 1; n < count; ++n) {
            const std::string number = CopyNumberText(n), next = CopyNumberText(n + 1);
            script_.Then([&, n, number] {
                      EXPECT_TRUE(script_.Shows("Vyjm\xec" "te z mechaniky A: disketu serie 4711 " + number));
                      TakeOut(n);
                  })
                .Key(forms::kVkReturn)
                .Then([&, next] { EXPECT_TRUE(script_.Shows("Vlo\x9e" "te do mechaniky A: disketu " + next)); })
                .Key(forms::kVkReturn);
        }
        BackupOutcome b = BackupSet({"ZIDO", 'A', c.packing, "4711", {}});
        ASSERT_EQ(b.result, BackupResult::Done) << b.message;
        EXPECT_TRUE(script_.Finished());
        EXPECT_EQ(b.message, "Kopie \xe8\xedslo " + CopyNumberText(count) + " je OK");
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "");
        TakeOut(count);
        EXPECT_FALSE(fs::exists(dir_ / ("disk" + std::to_string(count)) / "OLD.TXT"));
        const std::string split = c.packing == Packing::Plain ? "BIG.DTA" : "arch.arj";
        std::string joined;
        for (int n = 1; n <= count; ++n) {
            EXPECT_EQ(OnDiskette(n, DisketteLabelName(n)), c.labels[n - 1] + "\r\n") << n;
            if (fs::exists(dir_ / ("disk" + std::to_string(n)) / split)) joined += OnDiskette(n, split);
            // A packed series holds only the archive.
            if (c.packing == Packing::Archive) {
                EXPECT_FALSE(fs::exists(dir_ / ("disk" + std::to_string(n)) / "ZAM.DTA")) << n;
            }
        }
        if (c.big) {
            EXPECT_LT(OnDiskette(1, split).size(), joined.size());
        }
        if (c.big && c.packing == Packing::Plain) {
            EXPECT_EQ(joined, Big(c.big));
        }

        // The data change; the restore asks for every diskette (no backup of
        // this run in the window), and nothing changes before the last one.
        WriteData({{"ZAM.DTA", "zam v2, longer"}, {"NOVY.DTA", "new"}});
        fs::remove(dir_ / "data" / "MZHM.DTA");
        const Snapshot changed = Data();
        JobSetIn(DataPath(""), "COPYOK", "A");
        for (int n = 1; n <= count; ++n)
            script_.Then([&, n] {
                       EXPECT_TRUE(script_.Shows("Vlo\x9e" "te do mechaniky A: disketu \xe8\xedslo " + CopyNumberText(n)));
                       EXPECT_EQ(Data(), changed);
                       PutIn(n);
                   })
                .Key(forms::kVkReturn);
        RestoreOutcome r = RestoreFromDiskettes({"ZIDO", 'A', false, {}, {}});
        ASSERT_EQ(r.result, RestoreResult::Done) << r.message;
        EXPECT_TRUE(script_.Finished());
        EXPECT_EQ(r.message, "Obnova \xe8\xedslo " + CopyNumberText(count) + " je OK");
        EXPECT_EQ(Data(), before);
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "");
        for (const char* left : {".zido-obnova-disk", ".zido-obnova"})
            EXPECT_FALSE(fs::exists(dir_ / "data" / left)) << left;
    }
}

// A restore from a copy folder leaves the copy's label in the data folder,
// where it names the copy the data came from. No backup takes it, even
// through a mask that names it: a new copy keeps its own label and list
// (and so restores whole), a diskette its own series label. A restore from
// diskettes brings no label and drops the one an earlier restore left,
// which would name a copy the data no longer come from.
TEST_F(GlobKopDiskettes, TheRestoredLabelNamesItsCopyAndNoBackupTakesIt) {
    Write("prog/2/ZIDO.bck", "*.DTA\r\nMZ.PAR\r\n__ORBENA.*\r\n");
    const auto labelOf = [&](int copy) {
        return Read(fs::relative(RootOnDisk() / ("kopie." + CopyNumberText(copy)) / "__ORBENA.001", dir_));
    };
    const std::string first = ":001MZDYCM 04/2026 - 14.04.26 10:22:33/P";
    Write("data/PRUVODKA.ABC", first + "\r\n");
    ASSERT_EQ(Backup(Packing::Plain).result, BackupResult::Done);
    const Snapshot data = Data();
    ASSERT_EQ(Restore(1).result, RestoreResult::Done);
    EXPECT_EQ(labelOf(1), "4711 P ZIDO   | " + first + "\r\n");
    EXPECT_EQ(Read("data/__ORBENA.001"), labelOf(1));

    // A copy folder.
    const std::string second = ":001MZDYCM 05/2026 - 14.05.26 10:22:33/P";
    Write("data/PRUVODKA.ABC", second + "\r\n");
    const BackupOutcome copied = Backup(Packing::Plain);
    ASSERT_EQ(copied.result, BackupResult::Done) << copied.message;
    EXPECT_EQ(copied.files, (std::vector<std::string>{"MZHM.DTA", "ZAM.DTA", "MZ.PAR"}));
    EXPECT_EQ(labelOf(2), "4711 P ZIDO   | " + second + "\r\n");
    const RestoreOutcome fromCopy = Restore(2);
    ASSERT_EQ(fromCopy.result, RestoreResult::Done) << fromCopy.message;
    EXPECT_EQ(Read("data/__ORBENA.001"), labelOf(2));

    // A diskette.
    const BackupOutcome onDiskette = BackupSet({"ZIDO", 'A', Packing::Plain, "4712", {}});
    ASSERT_EQ(onDiskette.result, BackupResult::Done) << onDiskette.message;
    EXPECT_EQ(Read("a/__ORBENA.001"), "4712 P ZIDO  \r\n");
    const RestoreOutcome fromDiskette = RestoreFromDiskettes({"ZIDO", 'A', true, {}, {}});
    ASSERT_EQ(fromDiskette.result, RestoreResult::Done) << fromDiskette.message;
    EXPECT_FALSE(Exists("data/__ORBENA.001"));
    EXPECT_EQ(Data(), data);
}

// Each file keeps its own time through a backup and the restore of it, in a
// copy folder as on a diskette, plain or packed: the copy holds the times of
// the data files, and the restore gives them back to the files it puts in.
TEST_F(GlobKopDiskettes, EachFileKeepsItsTimeThroughABackupAndItsRestore) {
    // Whole even seconds, as a packed copy keeps them.
    const std::map<std::string, std::int64_t> times = {
        {"ZAM.DTA", 1772438400}, {"MZHM.DTA", 1772442002}, {"MZ.PAR", 1772524804}};
    auto timeOf = [](const fs::path& file) {
        std::int64_t ns = 0;
        EXPECT_EQ(os::ModTime(file.string(), ns), 0) << file;
        return ns / 1000000000;
    };
    const struct {
        const char* what;
        char drive;
        Packing packing;
    } cases[] = {
        {"a copy folder", 'D', Packing::Plain},
        {"a diskette", 'A', Packing::Plain},
        {"a copy folder, packed", 'D', Packing::Archive},
        {"a diskette, packed", 'A', Packing::Archive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.packing == Packing::Archive && !ArchiverPresent()) continue;
        WriteData({{"ZAM.DTA", std::string("zam\0v1", 6)}, {"MZHM.DTA", "hm v1"}, {"MZ.PAR", "par : 1\r\n"}});
        for (const auto& [name, seconds] : times)
            ASSERT_EQ(os::SetModTime((dir_ / "data" / name).string(), seconds * 1000000000), 0);
        // The label a restore from a copy folder brings is not one of the files.
        const auto files = [this] {
            Snapshot now = Data();
            now.erase("__ORBENA.001");
            return now;
        };
        const Snapshot before = files();
        if (c.packing == Packing::Archive) ConfirmPacking(script_, "Button1");
        BackupOutcome b = BackupSet({"ZIDO", c.drive, c.packing, "4711", {}});
        ASSERT_EQ(b.result, BackupResult::Done) << b.message;
        const fs::path copy = c.drive == 'A' ? dir_ / "a" : RootOnDisk() / ("kopie." + CopyNumberText(b.copyNumber));
        if (c.packing == Packing::Plain) {
            for (const auto& [name, seconds] : times) EXPECT_EQ(timeOf(copy / name), seconds) << name;
        }

        // The data change; the restore puts back the copy's files with their times.
        WriteData({{"ZAM.DTA", "zam v2"}, {"MZHM.DTA", "hm v2"}, {"MZ.PAR", "par : 2\r\n"}});
        const RestoreOutcome r =
            c.drive == 'A' ? RestoreFromDiskettes({"ZIDO", 'A', true, {}, {}}) : Restore(b.copyNumber);
        ASSERT_EQ(r.result, RestoreResult::Done) << r.message;
        EXPECT_TRUE(script_.Finished());
        EXPECT_EQ(files(), before);
        for (const auto& [name, seconds] : times) EXPECT_EQ(timeOf(dir_ / "data" / name), seconds) << name;
    }
}

// A packing that fails, or whose end the person does not confirm, leaves
// the files copied unpacked, into the copy folder and onto diskettes alike;
// the archive is not kept.
TEST_F(GlobKopDiskettes, WithoutAConfirmedArchiveTheFilesAreCopiedUnpacked) {
    FailingArchiver failing(dir_ / "bin");
    struct Case {
        const char* what;
        char drive;
        const char* answer;
        bool toldFailure;
    };
    const Case cases[] = {
        {"failed, confirmed", 'D', "Button1", true},
        {"failed, not confirmed", 'D', "Button2", false},
        {"failed, onto a diskette", 'A', "Button1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobSetIn(DataPath(""), "COPYOK", "A");
        ConfirmPacking(script_, c.answer);
        if (c.toldFailure)
            script_.Then([&] {
                       EXPECT_TRUE(script_.Shows("Kompresn\xed program skon\xe8il s chybou 3, soubory se zkop\xedruj\xed nezhu\x9at\xecn\xe9"));
                   })
                .Key(forms::kVkReturn);
        BackupOutcome b = BackupSet({"ZIDO", c.drive, Packing::Archive, "4711", {}});
        ASSERT_EQ(b.result, BackupResult::Done) << b.message;
        EXPECT_TRUE(script_.Finished());
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "");
        const fs::path copy = c.drive == 'A' ? dir_ / "a" : RootOnDisk() / ("kopie." + CopyNumberText(b.copyNumber));
        std::vector<std::string> inCopy;
        for (const auto& e : fs::directory_iterator(copy)) inCopy.push_back(e.path().filename().string());
        std::sort(inCopy.begin(), inCopy.end());
        // A copy folder notes its files in its list; a diskette holds none.
        std::vector<std::string> expected = {"MZ.PAR", "MZHM.DTA", "ZAM.DTA", "__ORBENA.001"};
        if (c.drive != 'A') expected.push_back("__ORBENA.LST");
        EXPECT_EQ(inCopy, expected);
        EXPECT_EQ(Read(fs::relative(copy / "ZAM.DTA", dir_)), std::string("zam\0v1", 6));
    }
}

// A diskette the person gives up on: no diskette in the drive (code 21) or
// one too small (77). The message names the code, "COPYOK" keeps the
// caller's value after a backup and says that the user got no restore after
// a restore, and the data folder stays as it was.
TEST_F(GlobKopDiskettes, AGivenUpDisketteChangesNothing) {
    JobSetIn(DataPath(""), "COPYOK", "A");
    const Snapshot before = Data();
    auto backup = [] { return BackupSet({"ZIDO", 'A', Packing::Plain, "4711", {}}).message; };
    struct Case {
        const char* what;
        bool drive_empty;
        std::int64_t capacity;
        std::vector<std::string> shown;  // each closed with Enter, the last question answered no
        std::function<std::string()> run;  // the message of the outcome
        int code;
        const char* copyOk;
    };
    const Case cases[] = {
        {"backup, no diskette", true, kCapacity, {"V mechanice nen\xed disketa", "Chcete ji vlo\x9eit"}, backup, 21,
         "A"},
        {"restore, no diskette", true, kCapacity, {"V mechanice nen\xed disketa", "Chcete ji vlo\x9eit"},
         [] { return RestoreFromDiskettes({"ZIDO", 'A', true, {}, {}}).message; }, 21, "S"},
        {"backup, a diskette too small", false, 9999, {"Tato disketa m\xe1 malou kapacitu, vlo\x9eit novou"}, backup,
         77, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "a");
        if (!c.drive_empty) fs::create_directories(dir_ / "a");
        capacity_ = c.capacity;
        for (const std::string& text : c.shown) {
            script_.Then([&] { EXPECT_TRUE(script_.Shows(text)) << text; });
            if (&text == &c.shown.back())
                script_.Click("Button2");
            else
                script_.Key(forms::kVkReturn);
        }
        EXPECT_EQ(c.run(), "V disketov\xe9 mechanice do\x9alo k chyb\xec #" + std::to_string(c.code));
        EXPECT_TRUE(script_.Finished());
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), c.copyOk);
        EXPECT_EQ(Data(), before);
        EXPECT_FALSE(fs::exists(dir_ / "data" / ".zido-obnova-disk"));
        JobSetIn(DataPath(""), "COPYOK", "A");
    }
}

// Each diskette of a series is checked before its files are taken; a wrong
// one is asked for again or given up, and until the whole series is read
// (or when the archiver refuses it) the data folder stays as it was.
TEST_F(GlobKopDiskettes, TheRestoreTakesOnlyTheWholeSeries) {
    // Diskette 001 is in the drive; the file ZAM.DTA continues on 002.
    auto series = [&](const char* label2) {
        for (const char* d : {"a", "disk2", "wrong"}) fs::remove_all(dir_ / d);
        Write("a/__ORBENA.001", "4711   ZIDO   | :001MZDYCM 05/2026\r\n");
        Write("a/ZAM.DTA", std::string("zam\0", 4));
        Write("disk2/ZAM.DTA", "v2");
        Write("disk2/MZHM.DTA", "hm v2");
        if (label2) Write("disk2/__ORBENA.002", label2);
    };
    auto asked = [&](const std::string& text) {
        script_.Then([&, text] { EXPECT_TRUE(script_.Shows(text)) << text; });
    };
    const std::string insert2 = "Vlo\x9e" "te do mechaniky A: disketu \xe8\xedslo 002";
    struct Case {
        const char* what;
        const char* label2;  // nullptr: diskette 002 has no label
        std::vector<std::string> refusal;  // the message and the question about diskette 002
        bool retry;  // answer yes, then put in the right diskette
        RestoreResult result;
        std::string message;
    };
    const Case cases[] = {
        {"no label", nullptr, {"Toto nen\xed disketa 002", "Spletli jste se"}, false, RestoreResult::DisketteFailed,
         "V disketov\xe9 mechanice do\x9alo k chyb\xec #2"},
        {"another series", "4712 P ZIDO  \r\n", {"Toto je disketa serie 4712", "Spletli jste se"}, false,
         RestoreResult::DisketteFailed, "V disketov\xe9 mechanice do\x9alo k chyb\xec #77"},
        {"another set", "4711 P MZDY  \r\n", {"Toto je disketa z d\xe1vky MZDY", "Spletli jste se"}, false,
         RestoreResult::DisketteFailed, "V disketov\xe9 mechanice do\x9alo k chyb\xec #77"},
        {"another series, then the right diskette", "4712 P ZIDO  \r\n",
         {"Toto je disketa serie 4712", "Spletli jste se"}, true, RestoreResult::Done, "Obnova \xe8\xedslo 002 je OK"},
    };
    JobSetIn(DataPath(""), "COPYOK", "A");
    const Snapshot before = Data();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        series(c.label2);
        asked(insert2);
        script_.Then([&] { PutIn(2); }).Key(forms::kVkReturn);
        asked(c.refusal[0]);
        script_.Key(forms::kVkReturn);
        asked(c.refusal[1]);
        if (c.retry) {
            script_.Click("Button1");
            asked(insert2);
            script_.Then([&] { Write("a/__ORBENA.002", "4711 P ZIDO  \r\n"); }).Key(forms::kVkReturn);
        } else {
            script_.Click("Button2");
        }
        RestoreOutcome r = RestoreFromDiskettes({"ZIDO", 'A', true, {}, {}});
        EXPECT_TRUE(script_.Finished());
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(LastProtocolMessage(), c.message);
        Snapshot expected = before;
        if (c.result == RestoreResult::Done) {
            expected["ZAM.DTA"] = std::string("zam\0v2", 6);
            expected["MZHM.DTA"] = "hm v2";
            expected.erase("MZ.PAR");  // named by the delete list, not in the series
        }
        EXPECT_EQ(Data(), expected);
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), c.result == RestoreResult::Done ? "" : "S");
        EXPECT_FALSE(fs::exists(dir_ / "data" / ".zido-obnova-disk"));
        WriteData(before);
        JobSetIn(DataPath(""), "COPYOK", "A");
    }

    // A packed series that the archiver cannot read: its exit status decides.
    if (ArchiverPresent()) {
        fs::remove_all(dir_ / "a");
        Write("a/__ORBENA.001", "4711 P ZIDO  \r\n");
        Write("a/arch.arj", "not an archive");
        RestoreOutcome r = RestoreFromDiskettes({"ZIDO", 'A', true, {}, {}});
        EXPECT_EQ(r.result, RestoreResult::ArchiverFailed);
        EXPECT_EQ(Data(), before);
        EXPECT_EQ(JobGetIn(DataPath(""), "COPYOK"), "S");
    }
}

}  // namespace
}  // namespace zido
