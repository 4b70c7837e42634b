#include "services/common/recfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "platform/os/clock.h"
#include "services/common/Error.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/tests/file_size_limit.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

constexpr int kSize = 21;

struct Rec {
    char bytes[kSize];
};

Rec Numbered(int n) {
    Rec r;
    std::string text = "REC" + std::to_string(n);
    text.resize(kSize, '.');
    std::memcpy(r.bytes, text.data(), kSize);
    return r;
}

std::string Text(const Rec& r) { return std::string(r.bytes, kSize); }

class RecFile : public testing::DataFolderTest {
protected:
    // A data file of n numbered records (n < 0: none at all).
    void Records(const std::string& name, int n) {
        std::filesystem::remove(dir_ / "data" / name);
        if (n < 0) return;
        std::string bytes;
        for (int i = 1; i <= n; ++i) bytes += Text(Numbered(i));
        Write("data/" + name, bytes);
    }
    std::vector<std::string> FileRecords(const std::string& name) const {
        std::string bytes = Read("data/" + name);
        std::vector<std::string> out;
        for (std::size_t at = 0; at + kSize <= bytes.size(); at += kSize) out.push_back(bytes.substr(at, kSize));
        return out;
    }
    // The protocol's lines without their prefix.
    std::vector<std::string> Log() const {
        std::string bytes = Read("data/PROTOKOL.PRT");
        std::vector<std::string> out;
        for (std::size_t at = 80; at + 80 <= bytes.size(); at += 80)
            out.push_back(bytes.substr(at + 25, static_cast<unsigned char>(bytes[at]) - 24));
        return out;
    }
    // The lock table's used entries as 'name|mode'.
    std::vector<std::string> Locks() const {
        std::string bytes = Read("data/FOT.tab");
        std::vector<std::string> out;
        // The 99 entries (the stations beside them follow).
        for (std::size_t at = 0; at + 20 <= std::min<std::size_t>(bytes.size(), 1980); at += 20)
            if (bytes[at + 1] != ' ') out.push_back(bytes.substr(at + 1, 12) + "|" + bytes.substr(at + 19, 1));
        return out;
    }

    os::ManualClock clock_{{2026, 8, 27, 14, 5, 33}};
    os::ScopedClock scoped_clock_{clock_};
};

// The modes and their protocol lines, as the edge cases give them.
TEST_F(RecFile, ModesOpenWriteAndLogAsTheyShould) {
    const struct {
        int existing;       // records in the file before; -1: no file
        char mode;
        int writes;         // records written after the open
        int reads;          // records read after the open
        std::string open_line, close_line;
        int first_written;  // number of the first record written
        int records_after;
        bool eof_at_once;
    } cases[] = {
        {-1, 'A', 1, 0, "OpenO MZUC.DTA                      0", "Close MZUC.DTA                      1", 1, 1, true},
        {10, 'A', 1, 0, "OpenA MZUC.DTA                     10", "Close MZUC.DTA                     11", 11, 11, true},
        {-1, 'I', 0, 0, "OpenI MZUC.DTA                      0", "Close MZUC.DTA                      0", 0, 0, true},
        {120, 'i', 0, 3, "OpenI MZUC.DTA                    120", "Close MZUC.DTA                    120", 0, 120, false},
        {3, 'O', 5, 0, "OpenO MZUC.DTA                      0", "Close MZUC.DTA                      5", 1, 5, true},
        {3, 'x', 1, 0, "OpenX MZUC.DTA                      3", "Close MZUC.DTA                      1", 1, 3, false},
        {-1, 'x', 2, 0, "OpenX MZUC.DTA                      0", "Close MZUC.DTA                      2", 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + " on " + std::to_string(c.existing));
        Records("MZUC.DTA", c.existing);
        std::filesystem::remove(dir_ / "data" / "PROTOKOL.PRT");
        tRecFile f;
        ASSERT_TRUE(RecFileOpen(f, "MZUC.DTA", c.mode, kSize));
        EXPECT_EQ(RecFileEof(f), c.eof_at_once);
        for (int i = 0; i < c.reads; ++i) {
            Rec r;
            RecFileRead(f, &r);
            EXPECT_EQ(Text(r), Text(Numbered(i + 1)));
        }
        for (int i = 0; i < c.writes; ++i) {
            Rec r = Numbered(1000 + i);
            RecFileWrite(f, &r);
        }
        RecFileClose(f);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(Log(), (std::vector<std::string>{c.open_line, c.close_line}));
        auto records = FileRecords("MZUC.DTA");
        EXPECT_EQ(records.size(), static_cast<std::size_t>(c.records_after));
        if (c.writes > 0) {
            ASSERT_GE(records.size(), static_cast<std::size_t>(c.first_written));
            EXPECT_EQ(records[c.first_written - 1], Text(Numbered(1000)));
        }
        EXPECT_TRUE(Locks().empty());
    }
}

// A file whose name is written in another case on disk is the file: read
// and appended to where it is, never made anew beside it.
TEST_F(RecFile, AFileNamedInAnotherCaseIsTheFile) {
    for (const char mode : {'I', 'A'}) {
        SCOPED_TRACE(std::string(1, mode));
        Records("mzuc.dta", 2);
        tRecFile f;
        ASSERT_TRUE(RecFileOpen(f, "MZUC.DTA", mode, kSize));
        EXPECT_EQ(f.count(), 2);
        if (mode == 'A') {
            const Rec r = Numbered(3);
            RecFileWrite(f, &r);
        }
        RecFileClose(f);
        EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "MZUC.DTA"));
        EXPECT_EQ(FileRecords("mzuc.dta").size(), mode == 'A' ? 3u : 2u);
    }
}

// A long name is cut to 25 in the protocol line and the count stays in place.
TEST_F(RecFile, ProtocolLinesPadAndCutTheName) {
    Records("X.DTA", 2);
    tRecFile f;
    ASSERT_TRUE(RecFileOpen(f, "X.DTA", 'I', kSize));
    RecFileClose(f);
    ASSERT_TRUE(RecFileOpen(f, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 'O', kSize));
    EXPECT_EQ(f.name(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    RecFileClose(f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"OpenI X.DTA                         2",
                                               "Close X.DTA                         2",
                                               "OpenO ABCDEFGHIJKLMNOPQRSTUVWXY     0",
                                               "Close ABCDEFGHIJKLMNOPQRSTUVWXY     0"}));
}

TEST_F(RecFile, TheLockLivesExactlyAsLongAsTheOpenFile) {
    Records("PR2000.DTA", 2);
    {
        tRecFile in;
        ASSERT_TRUE(RecFileOpen(in, "pr2000.dta", 'I', kSize));
        EXPECT_EQ(Locks(), (std::vector<std::string>{"PR2000.DTA  |R"}));
        tRecFile out;
        ASSERT_TRUE(RecFileOpen(out, "MZUC.DTA", 'O', kSize));
        EXPECT_EQ(Locks(), (std::vector<std::string>{"PR2000.DTA  |R", "MZUC.DTA    |W"}));
        RecFileClose(out);
        EXPECT_EQ(Locks(), (std::vector<std::string>{"PR2000.DTA  |R"}));
        // `in` ends without a close: its end closes, unlocks and logs.
    }
    EXPECT_TRUE(Locks().empty());
    EXPECT_EQ(Log().back(), "Close pr2000.dta                    2");
    EXPECT_EQ(HeldLockCount(), 0);
}

// A part of a record at the end is refused in every mode, naming the file,
// and the file is left as it is with no lock kept; so is a file that cannot
// be opened.
TEST_F(RecFile, AFileEndingInPartOfARecordIsRefusedAndLeftAsItIs) {
    const std::string odd = Text(Numbered(1)) + Text(Numbered(2)) + std::string(8, 'z');
    for (char mode : {'I', 'A', 'X'}) {
        SCOPED_TRACE(mode);
        Write("data/ODD.DTA", odd);
        messages_.clear();
        tRecFile f;
        EXPECT_FALSE(RecFileOpen(f, "ODD.DTA", mode, kSize));
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Soubor ODD.DTA je poškozen (neúplná věta)."_cp}));
        EXPECT_EQ(Read("data/ODD.DTA"), odd);
        EXPECT_TRUE(Locks().empty());
        EXPECT_EQ(HeldLockCount(), 0);
    }

    std::filesystem::create_directories(dir_ / "data" / "SLOZKA.DTA");
    messages_.clear();
    tRecFile folder;
    EXPECT_FALSE(RecFileOpen(folder, "SLOZKA.DTA", 'I', kSize));
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Chyba   5 při otevírání "_cp + ProgramFolder("data") + "SLOZKA.DTA"}));
    EXPECT_TRUE(Locks().empty());
    EXPECT_EQ(HeldLockCount(), 0);
}

// Many records through the buffer: written, read back, rewritten in place.
TEST_F(RecFile, RecordsSurviveTheBufferInEveryOrder) {
    const int n = 10000;
    tRecFile f;
    ASSERT_TRUE(RecFileOpen(f, "BIG.DTA", 'O', kSize));
    for (int i = 1; i <= n; ++i) {
        Rec r = Numbered(i);
        RecFileWrite(f, &r);
    }
    RecFileClose(f);
    auto records = FileRecords("BIG.DTA");
    ASSERT_EQ(records.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(records[n - 1], Text(Numbered(n)));

    ASSERT_TRUE(RecFileOpen(f, "BIG.DTA", 'X', kSize));
    const int order[] = {5000, 1, 9999, 2, 10000, 4000};
    for (int k : order) {
        RecFileSeek(f, k);
        Rec r;
        RecFileRead(f, &r);
        EXPECT_EQ(Text(r), Text(Numbered(k)));
        Rec changed = Numbered(-k);
        RecFileSeek(f, k);
        RecFileWrite(f, &changed);
        RecFileSeek(f, k);
        RecFileRead(f, &r);
        EXPECT_EQ(Text(r), Text(changed));
    }
    RecFileSeek(f, n + 1);
    Rec extra = Numbered(n + 1);
    RecFileWrite(f, &extra);
    RecFileClose(f);
    records = FileRecords("BIG.DTA");
    ASSERT_EQ(records.size(), static_cast<std::size_t>(n + 1));
    for (int k : order) EXPECT_EQ(records[k - 1], Text(Numbered(-k)));
    EXPECT_EQ(records[2], Text(Numbered(3)));
    EXPECT_EQ(records[n], Text(extra));
}

TEST_F(RecFile, ReadingPastTheEndEndsTheAction) {
    Records("MZUC.DTA", 2);
    tRecFile f;
    ASSERT_TRUE(RecFileOpen(f, "MZUC.DTA", 'I', kSize));
    Rec r;
    RecFileRead(f, &r);
    RecFileRead(f, &r);
    EXPECT_TRUE(RecFileEof(f));
    try {
        RecFileRead(f, &r);
        FAIL() << "a read past the end must end the action";
    } catch (const ActionFailed& e) {
        EXPECT_EQ(e.code(), os::kErrHandleEof);
    }
    EXPECT_THROW(RecFileSeek(f, 0), ActionFailed);
    RecFileClose(f);
    EXPECT_TRUE(Locks().empty());
}

// The shared use: the lock and the protocol lines as asked, the file as the
// open rule leaves it, and reads, writes and appends straight at the file,
// where another holder of the same file sees them at once.
TEST_F(RecFile, TheSharedUseLocksLogsAndMakesTheFileAsAsked) {
    const std::string two = Text(Numbered(1)) + Text(Numbered(2));
    struct Case {
        const char* what;
        std::string content;  // "-": no file
        RecFileShare share;
        int code;
        std::int32_t count;
        bool created;
        std::string content_after;  // "-": no file
        std::vector<std::string> locks_meanwhile;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"a list's use", two, {.protocol = false}, 0, 2, false, two, {"SDILENY.DTA |R"}, {}},
        {"with protocol lines", two, {}, 0, 2, false, two, {"SDILENY.DTA |R"},
         {"OpenS SDILENY.DTA                   2", "Close SDILENY.DTA                   2"}},
        {"a missing file is made", "-", {.protocol = false}, 0, 0, true, "", {"SDILENY.DTA |R"}, {}},
        {"a 1-byte file is made empty", "z", {.protocol = false}, 0, 0, true, "", {"SDILENY.DTA |R"}, {}},
        {"a glance takes no lock and never empties", "z",
         {.lock = RecFileShare::Lock::None, .create = RecFileShare::Create::WhenMissing, .write = false,
          .protocol = false},
         0, 0, false, "z", {}, {}},
        {"a glance makes a missing file", "-",
         {.lock = RecFileShare::Lock::None, .create = RecFileShare::Create::WhenMissing, .protocol = false}, 0, 0,
         true, "", {}, {}},
        {"never made: a missing file fails and the lock stays for the use", "-",
         {.create = RecFileShare::Create::Never, .protocol = false}, os::kErrFileNotFound, 0, false, "-",
         {"SDILENY.DTA |R"}, {}},
        {"a last record that is not whole is not counted", two + "abc", {.protocol = false}, 0, 2, false,
         two + "abc", {"SDILENY.DTA |R"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "data" / "PROTOKOL.PRT");
        std::filesystem::remove(dir_ / "data" / "SDILENY.DTA");
        if (c.content != "-") Write("data/SDILENY.DTA", c.content);
        tRecFile f;
        EXPECT_EQ(RecFileOpenShared(f, ProgramFolder("data") + "SDILENY.DTA", kSize, c.share), c.code);
        EXPECT_TRUE(f.shared());
        EXPECT_EQ(f.count(), c.count);
        EXPECT_EQ(f.created(), c.created);
        EXPECT_EQ(Locks(), c.locks_meanwhile);
        if (c.content_after == "-") {
            EXPECT_FALSE(Exists("data/SDILENY.DTA"));
        } else {
            EXPECT_EQ(Read("data/SDILENY.DTA"), c.content_after);
        }
        EXPECT_EQ(RecFileClose(f), 0);
        EXPECT_FALSE(f.shared());
        EXPECT_TRUE(Locks().empty());
        EXPECT_EQ(HeldLockCount(), 0);
        EXPECT_EQ(Log(), c.log);
    }
    EXPECT_TRUE(messages_.messages().empty());
}

// A write past the end that a full disk stops leaves only whole records:
// the part of a record it let through is taken back, so that no list
// refuses the file afterwards as ending in part of a record; the records
// before it, and those of a run that went in whole, stay. One record and
// a run of records alike.
TEST_F(RecFile, AWritePastTheEndThatTheDiskStopsLeavesWholeRecords) {
    struct Case {
        const char* what;
        rlim_t room;  // the bytes the disk takes in the file
        std::function<int(tRecFile&)> write;
        int records;  // whole records in the file afterwards
    };
    const Case cases[] = {
        {"one record", 4 * kSize + 10,
         [](tRecFile& f) {
             const Rec r = Numbered(5);
             return RecFileWriteAt(f, 5, &r);
         },
         4},
        {"a run of three records", 5 * kSize + 10,
         [](tRecFile& f) {
             std::string run;
             for (int n = 5; n <= 7; ++n) run += Text(Numbered(n));
             return RecFileWriteRun(f, 5, {run.data(), run.size()});
         },
         5},
    };
    const std::string path = ProgramFolder("data") + "SDILENY.DTA";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Records("SDILENY.DTA", 4);
        tRecFile f;
        ASSERT_EQ(RecFileOpenShared(f, path, kSize, {.protocol = false}), 0);
        int rc = 0;
        {
            testing::ScopedFileSizeLimit full(c.room);
            rc = c.write(f);
        }
        EXPECT_EQ(rc, os::kErrDiskFull);
        const std::vector<std::string> records = FileRecords("SDILENY.DTA");
        EXPECT_EQ(Read("data/SDILENY.DTA").size(), records.size() * kSize);
        ASSERT_EQ(records.size(), static_cast<std::size_t>(c.records));
        for (int n = 1; n <= c.records; ++n) EXPECT_EQ(records[n - 1], Text(Numbered(n))) << n;
        EXPECT_EQ(RecFileClose(f), 0);
        tRecFile list;
        EXPECT_EQ(RecFileOpenShared(list, path, kSize, {.protocol = false}), 0);
        EXPECT_EQ(list.count(), c.records);
        RecFileClose(list);
    }
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(RecFile, TwoSharedUsesOfOneFileSeeEachOthersRecords) {
    Records("SDILENY.DTA", 2);
    const std::string path = ProgramFolder("data") + "SDILENY.DTA";
    tRecFile a, b;
    ASSERT_EQ(RecFileOpenShared(a, path, kSize, {.protocol = false}), 0);
    ASSERT_EQ(RecFileOpenShared(b, path, kSize, {.protocol = false}), 0);
    EXPECT_EQ(Locks(), (std::vector<std::string>{"SDILENY.DTA |R", "SDILENY.DTA |R"}));

    Rec r = Numbered(-2);
    ASSERT_EQ(RecFileWriteAt(b, 2, &r), 0);
    Rec seen = Numbered(0);
    ASSERT_EQ(RecFileReadAt(a, 2, &seen), 0);
    EXPECT_EQ(Text(seen), Text(Numbered(-2)));

    // Appends land after the records there now, whoever counted what.
    std::int32_t n = 0;
    r = Numbered(3);
    ASSERT_EQ(RecFileAppend(b, &r, n), 0);
    EXPECT_EQ(n, 3);
    r = Numbered(4);
    ASSERT_EQ(RecFileAppend(a, &r, n), 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(a.count(), 4);
    EXPECT_EQ(b.count(), 3);
    ASSERT_EQ(RecFileRecount(b), 0);
    EXPECT_EQ(b.count(), 4);

    // Past the end: the buffer stays as it was.
    seen = Numbered(0);
    EXPECT_EQ(RecFileReadAt(a, 5, &seen), os::kErrHandleEof);
    EXPECT_EQ(RecFileReadAt(a, 0, &seen), os::kErrHandleEof);
    EXPECT_EQ(Text(seen), Text(Numbered(0)));

    // A file replaced meanwhile is the new one after a reopen; the lock stays.
    ASSERT_EQ(RecFileCloseHandle(a), 0);
    EXPECT_FALSE(a.IsOpen());
    Records("SDILENY.DTA", 1);
    const RecFileReopened reopened = RecFileReopen(a);
    EXPECT_EQ(reopened.closed, 0);
    EXPECT_EQ(reopened.opened, 0);
    EXPECT_EQ(a.count(), 1);
    EXPECT_EQ(Locks(), (std::vector<std::string>{"SDILENY.DTA |R", "SDILENY.DTA |R"}));

    // The buffered calls are not for the shared use.
    EXPECT_THROW(RecFileRead(a, &seen), ActionFailed);
    RecFileClose(a);
    RecFileClose(b);
    EXPECT_TRUE(Locks().empty());
    // Nor the straight calls for the modes.
    tRecFile in;
    ASSERT_TRUE(RecFileOpen(in, "SDILENY.DTA", 'I', kSize));
    EXPECT_EQ(RecFileReadAt(in, 1, &seen), os::kErrInvalidHandle);
    RecFileClose(in);
}

// However long the data folder's name, every name opens its own file: the
// months of one year never meet in one file.
TEST_F(RecFile, ALongDataFolderKeepsEveryFileApart) {
    const std::string folder = "data/" + std::string(90 - ProgramFolder().size(), 'd');
    std::filesystem::create_directories(dir_ / folder);
    Write("data.adr", ProgramFolder(folder) + "\r\n");
    ResetFolderCaches();
    ASSERT_GT(DataPath("MZUC0126.DTA").size(), 80u);
    for (int month : {1, 2}) {
        tRecFile f;
        ASSERT_TRUE(RecFileOpen(f, "MZUC0" + std::to_string(month) + "26.DTA", 'O', kSize));
        Rec r = Numbered(month);
        RecFileWrite(f, &r);
        RecFileClose(f);
    }
    EXPECT_EQ(Read(folder + "/MZUC0126.DTA"), Text(Numbered(1)));
    EXPECT_EQ(Read(folder + "/MZUC0226.DTA"), Text(Numbered(2)));
}

// A station killed while it rewrites records in place and appends new ones
// never leaves a file that other stations refuse, nor a record half new and
// half old. Each record holds its number and one generation letter in every
// other byte; the rewritten records lie in the file's first block of the
// disk, the appended ones cross block after block.
TEST_F(RecFile, AKilledWriterLeavesOnlyWholeRecords) {
    constexpr int kRewritten = 60;
    constexpr int kAppended = 10;
    auto Make = [](std::int32_t n, char generation) {
        Rec r;
        std::memset(r.bytes, generation, kSize);
        std::memcpy(r.bytes, &n, sizeof n);
        return r;
    };
    {
        tRecFile f;
        ASSERT_TRUE(RecFileOpen(f, "KILL.DTA", 'O', kSize));
        for (int i = 1; i <= kRewritten; ++i) {
            Rec r = Make(i, 'a');
            RecFileWrite(f, &r);
        }
        RecFileClose(f);
    }
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                for (int g = 0;; ++g) {
                    const char generation = static_cast<char>('a' + (round * 7 + g) % 26);
                    tRecFile f;
                    if (!RecFileOpen(f, "KILL.DTA", 'X', kSize)) ::_exit(2);
                    for (int i = 1; i <= kRewritten; ++i) {
                        Rec r = Make(i, generation);
                        RecFileWrite(f, &r);
                    }
                    RecFileClose(f);
                    if (!RecFileOpen(f, "KILL.DTA", 'A', kSize)) ::_exit(2);
                    for (int i = 0; i < kAppended; ++i) {
                        Rec r = Make(f.current(), generation);
                        RecFileWrite(f, &r);
                    }
                    RecFileClose(f);
                }
            } catch (...) {
            }
            ::_exit(3);
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 1700));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << WEXITSTATUS(status);

        messages_.clear();
        tRecFile in;
        ASSERT_TRUE(RecFileOpen(in, "KILL.DTA", 'I', kSize)) << ::testing::PrintToString(messages_.messages());
        ASSERT_GE(in.count(), kRewritten);
        for (std::int32_t n = 1; !RecFileEof(in); ++n) {
            Rec r;
            RecFileRead(in, &r);
            std::int32_t number = 0;
            std::memcpy(&number, r.bytes, sizeof number);
            ASSERT_EQ(number, n);
            const char generation = r.bytes[sizeof number];
            ASSERT_EQ(std::string(r.bytes + sizeof number, kSize - sizeof number),
                      std::string(kSize - sizeof number, generation))
                << "record " << n;
        }
        RecFileClose(in);
        tRecFile list;
        ASSERT_EQ(RecFileOpenShared(list, ProgramFolder("data") + "KILL.DTA", kSize), 0);
        EXPECT_EQ(list.count(), in.count());
        RecFileClose(list);
        EXPECT_EQ(std::filesystem::file_size(dir_ / "data" / "KILL.DTA") % kSize, 0u);
    }
}

}  // namespace
}  // namespace zido
