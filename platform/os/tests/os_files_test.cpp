#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/tree.h"
#include "services/tests/cat.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace zido::os;
namespace fs = std::filesystem;

namespace {

using zido::testing::Cat;

class OsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zido-osfiles-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string P(const std::string& rel) const { return (dir_ / rel).string(); }
    void Put(const std::string& rel, const std::string& content) {
        std::ofstream(P(rel), std::ios::binary) << content;
    }
    std::string Get(const std::string& rel) const {
        std::ifstream in(P(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The code another process gets when it opens the file.
    static int OpenInChild(const std::string& path, OpenMode mode, Sharing sharing) {
        pid_t pid = ::fork();
        if (pid == 0) {
            File f;
            ::_exit(f.Open(path, mode, sharing));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST(OsErrors, ErrnoBecomesTheWindowsCode) {
    const struct {
        int err, want;
    } cases[] = {
        {0, 0},       {ENOENT, 2},   {ENOTDIR, 3},  {EACCES, 5},       {EPERM, 5},       {EMFILE, 4},
        {EWOULDBLOCK, 32}, {EBUSY, 32}, {EEXIST, 183}, {ENOSPC, 112}, {ENOTEMPTY, 145}, {ENAMETOOLONG, 206},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorFromErrno(c.err), c.want) << c.err;
}

TEST_F(OsFiles, OpenFailuresGiveThePlatformCodes) {
    Put("there", "x");
    fs::create_directory(dir_ / "folder");
    const struct {
        std::string path;
        OpenMode mode;
        int want;
    } cases[] = {
        {P("missing.dta"), OpenMode::Read, kErrFileNotFound},
        {P("nofolder/x.dta"), OpenMode::Read, kErrPathNotFound},
        {P("nofolder/x.dta"), OpenMode::Create, kErrPathNotFound},
        {P("there/x.dta"), OpenMode::Read, kErrPathNotFound},
        {P("folder"), OpenMode::Read, kErrAccessDenied},
        {P("there"), OpenMode::CreateNew, kErrFileExists},
        {P("there"), OpenMode::ReadWrite, kErrNone},
    };
    for (const auto& c : cases) {
        File f;
        EXPECT_EQ(f.Open(c.path, c.mode), c.want) << c.path;
        EXPECT_EQ(f.IsOpen(), c.want == kErrNone);
    }
}

TEST_F(OsFiles, AnExclusiveOpenKeepsEveryOtherOpenerOut) {
    Put("FOT.tab", "table");
    File held;
    ASSERT_EQ(OpenExclusive(held, P("FOT.tab"), OpenMode::ReadWrite), kErrNone);
    // Other processes and this one alike, whatever they ask for; a create
    // must not empty the held file.
    EXPECT_EQ(OpenInChild(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive), kErrSharingViolation);
    EXPECT_EQ(OpenInChild(P("FOT.tab"), OpenMode::Read, Sharing::DenyNone), kErrSharingViolation);
    File other;
    EXPECT_EQ(other.Open(P("FOT.tab"), OpenMode::Create), kErrSharingViolation);
    EXPECT_EQ(Get("FOT.tab"), "table");
    std::int64_t size = 0;
    EXPECT_EQ(FileSize(P("FOT.tab"), size), kErrSharingViolation);

    held.Close();
    EXPECT_EQ(OpenInChild(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive), kErrNone);
}

TEST_F(OsFiles, OrdinaryOpensShareButKeepAnExclusiveOpenerOut) {
    Put("a.dta", "x");
    File one, two;
    ASSERT_EQ(one.Open(P("a.dta"), OpenMode::ReadWrite), kErrNone);
    EXPECT_EQ(two.Open(P("a.dta"), OpenMode::Read), kErrNone);
    EXPECT_EQ(OpenInChild(P("a.dta"), OpenMode::ReadWrite, Sharing::DenyNone), kErrNone);
    EXPECT_EQ(OpenInChild(P("a.dta"), OpenMode::ReadWrite, Sharing::Exclusive), kErrSharingViolation);
}

// A kept file claims the file only during a use: between uses every other
// opener, an erase and a rename pass, and the next use finds the file that
// the path names then.
TEST_F(OsFiles, AKeptFileIsExclusiveOnlyDuringAUse) {
    Put("FOT.tab", "one");
    KeptFile kept;
    ASSERT_EQ(kept.Use(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive), kErrNone);
    EXPECT_EQ(OpenInChild(P("FOT.tab"), OpenMode::Read, Sharing::DenyNone), kErrSharingViolation);
    // A second use in this process is a second opener.
    EXPECT_EQ(kept.Use(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive), kErrSharingViolation);
    ASSERT_EQ(kept.EndUse(), kErrNone);
    EXPECT_EQ(OpenInChild(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive), kErrNone);

    // Another opener holding the file keeps the next use out, and the file
    // stays open for the use after.
    {
        File other;
        ASSERT_EQ(other.Open(P("FOT.tab"), OpenMode::Read), kErrNone);
        EXPECT_EQ(kept.Use(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive), kErrSharingViolation);
        EXPECT_FALSE(kept.InUse());
    }
    auto content = [&kept] {
        char buf[16] = {};
        std::size_t got = 0;
        EXPECT_EQ(kept.file().ReadAt(0, buf, sizeof buf, got), kErrNone);
        return std::string(buf, got);
    };
    const struct {
        const char* step;
        std::function<void()> meanwhile;
        int want;
        std::string content;
    } steps[] = {
        {"written in place", [&] { Put("FOT.tab", "two!"); }, kErrNone, "two!"},
        {"replaced", [&] { ASSERT_EQ(WriteFileReplacing(P("FOT.tab"), "three"), kErrNone); }, kErrNone, "three"},
        {"renamed away", [&] { ASSERT_EQ(RenameFile(P("FOT.tab"), P("OLD.tab")), kErrNone); }, kErrFileNotFound, ""},
        {"made again", [&] { Put("FOT.tab", "four"); }, kErrNone, "four"},
        {"erased", [&] { ASSERT_EQ(RemoveFile(P("FOT.tab")), kErrNone); }, kErrFileNotFound, ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.meanwhile();
        ASSERT_EQ(kept.Use(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive), s.want);
        if (s.want != kErrNone) continue;
        EXPECT_EQ(kept.size(), static_cast<std::int64_t>(s.content.size()));
        EXPECT_EQ(content(), s.content);
        ASSERT_EQ(kept.file().WriteAt(0, "W", 1), kErrNone);
        ASSERT_EQ(kept.EndUse(), kErrNone);
        EXPECT_EQ(Get("FOT.tab"), Cat("W", std::string_view(s.content).substr(1)));
    }
    EXPECT_EQ(Get("OLD.tab"), "Whree");  // the file moved away was not written after
    ASSERT_EQ(kept.Use(P("FOT.tab"), OpenMode::CreateNew, Sharing::Exclusive), kErrNone);
    EXPECT_EQ(kept.size(), 0);
    EXPECT_EQ(kept.Close(), kErrNone);
    EXPECT_EQ(OpenInChild(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive), kErrNone);
}

// A process made by fork uses a kept file of its own, so that its parent's
// use still keeps it out; a process killed during its use holds nothing.
TEST_F(OsFiles, AKeptFileIsNeverSharedWithAForkedOrKilledProcess) {
    Put("FOT.tab", "table");
    KeptFile kept;
    ASSERT_EQ(kept.Use(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive), kErrNone);
    ASSERT_EQ(kept.EndUse(), kErrNone);
    auto in_child = [&](auto body) {
        pid_t pid = ::fork();
        if (pid == 0) ::_exit(body());
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    };
    // The parent begins a use after the fork, while the child waits; then
    // the child tries its own.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        char c;
        if (::read(go[0], &c, 1) != 1) ::_exit(100);
        ::_exit(kept.Use(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive));
    }
    ASSERT_EQ(kept.Use(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive), kErrNone);
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(go[0]);
    ::close(go[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kErrSharingViolation) << status;
    // Forked during the use: the child's copy is not in use for it.
    status = in_child([&] { return kept.Use(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive); });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kErrSharingViolation) << status;
    ASSERT_EQ(kept.EndUse(), kErrNone);

    // The child's use ends with the child, however it ends; the parent's
    // claim is never let go by a child.
    status = in_child([&] {
        if (kept.Use(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive) != kErrNone) return 1;
        ::raise(SIGKILL);
        return 2;
    });
    EXPECT_TRUE(WIFSIGNALED(status)) << status;
    ASSERT_EQ(kept.Use(P("FOT.tab"), OpenMode::ReadWrite, Sharing::Exclusive), kErrNone);
    status = in_child([&] {
        return kept.EndUse();  // in the child: lets go of nothing of the parent's
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kErrNone) << status;
    EXPECT_EQ(OpenInChild(P("FOT.tab"), OpenMode::Read, Sharing::DenyNone), kErrSharingViolation);
    ASSERT_EQ(kept.EndUse(), kErrNone);
    EXPECT_EQ(OpenInChild(P("FOT.tab"), OpenMode::Read, Sharing::DenyNone), kErrNone);
}

TEST_F(OsFiles, RecordsReadAndWriteByNumber) {
    File f;
    ASSERT_EQ(f.Open(P("r.dta"), OpenMode::Create), kErrNone);
    const char recs[3][5] = {{'a', 'a', 'a', 'a', 'a'}, {'b', 'b', 'b', 'b', 'b'}, {'c', 'c', 'c', 'c', 'c'}};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(f.WriteRecord(i, recs[i], 5), kErrNone);
    ASSERT_EQ(f.WriteAt(15, "dd", 2), kErrNone);  // half a fourth record
    std::int64_t count = 0;
    ASSERT_EQ(f.RecordCount(5, count), kErrNone);
    EXPECT_EQ(count, 3);
    char buf[5];
    ASSERT_EQ(f.ReadRecord(1, buf, 5), kErrNone);
    EXPECT_EQ(std::string(buf, 5), "bbbbb");
    EXPECT_EQ(f.ReadRecord(3, buf, 5), kErrHandleEof);
    EXPECT_EQ(f.ReadRecord(7, buf, 5), kErrHandleEof);
    ASSERT_EQ(f.Truncate(5), kErrNone);
    ASSERT_EQ(f.RecordCount(5, count), kErrNone);
    EXPECT_EQ(count, 1);
}

TEST_F(OsFiles, EraseAndRenameFollowThePlatform) {
    Put("a", "1");
    Put("b", "2");
    Put("ro", "3");
    ::chmod(P("ro").c_str(), 0444);
    EXPECT_EQ(RenameFile(P("a"), P("b")), kErrAlreadyExists);
    EXPECT_EQ(RemoveFile(P("ro")), kErrAccessDenied);
    EXPECT_EQ(RemoveFile(P("missing")), kErrFileNotFound);
    EXPECT_EQ(RemoveFile(P("nofolder/x")), kErrPathNotFound);
    {
        File held;
        ASSERT_EQ(held.Open(P("b"), OpenMode::Read), kErrNone);
        EXPECT_EQ(RemoveFile(P("b")), kErrSharingViolation);
        EXPECT_EQ(RenameFile(P("b"), P("c")), kErrSharingViolation);
    }
    EXPECT_EQ(RemoveFile(P("b")), kErrNone);
    EXPECT_EQ(RenameFile(P("a"), P("b")), kErrNone);
    EXPECT_EQ(Get("b"), "1");
    EXPECT_EQ(ClearAttributes(P("ro")), kErrNone);
    EXPECT_EQ(RemoveFile(P("ro")), kErrNone);
}

TEST_F(OsFiles, AWholeFileIsReplacedInOneStep) {
    Put("master.job", "old");
    EXPECT_EQ(WriteFileReplacing(P("master.job"), "new content"), kErrNone);
    EXPECT_EQ(Get("master.job"), "new content");
    // A file of several pieces, the last one cut short, comes whole.
    std::string large(2 * File::kOnItsWayPiece + 333, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i % 251);
    EXPECT_EQ(WriteFileReplacing(P("master.job"), large), kErrNone);
    EXPECT_TRUE(Get("master.job") == large);
    EXPECT_EQ(WriteFileReplacing(P("master.job"), "new content"), kErrNone);
    EXPECT_EQ(Get("master.job"), "new content");
    EXPECT_EQ(WriteFileReplacing(P("nofolder/master.job"), "x"), kErrPathNotFound);
    std::vector<FolderEntry> entries;
    ASSERT_EQ(ListFolder(dir_.string(), entries), kErrNone);
    ASSERT_EQ(entries.size(), 1u);  // no temporary file is left behind
    EXPECT_EQ(entries[0].name, "master.job");
}

// The number of a process that has ended (waited for, so it is gone).
pid_t EndedProcess() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// A writer killed before it put its file in place leaves its temporary
// file; only those of this machine's ended processes are removed, in the
// folder and two levels down. The older names, without a machine, go only
// when the caller takes them for this machine's; a file still held open
// by some writer stays.
TEST_F(OsFiles, TheTemporaryFilesOfEndedWritersAreRemoved) {
    const std::string ours = fs::path(TempPathBeside(P("MzHM.dta"))).filename().string();
    const std::string host = ours.substr(ours.find('@') + 1, ours.size() - ours.find('@') - 5);
    ASSERT_EQ(ours, "MzHM.dta.~" + std::to_string(::getpid()) + "@" + host + ".tmp");
    const std::string dead = std::to_string(EndedProcess());
    const std::string live = std::to_string(::getpid());
    fs::create_directories(dir_ / "par");
    fs::create_directories(dir_ / "VYPLATY" / "202603" / "deeper");
    struct Case {
        std::string name;
        bool removed, removedWithOldNames;
    };
    const Case cases[] = {
        {"MzHM.dta.~" + dead + "@" + host + ".tmp", true, true},
        {"par/okna2.par.~" + dead + "@" + host + ".tmp", true, true},
        {"VYPLATY/202603/00001_NOVAK.txt.~" + dead + "@" + host + ".tmp", true, true},
        {"VYPLATY/202603/deeper/x.~" + dead + "@" + host + ".tmp", false, false},  // below the levels looked at
        // A temporary file of a temporary file (a list written beside its
        // place, then renamed into it) is its writer's too.
        {"kod.dta.~" + dead + "@" + host + ".tmp.~" + dead + "@" + host + ".tmp", true, true},
        {ours, false, false},                                          // a running writer
        {"pr2000.dta.~" + dead + "@" + host + "x.tmp", false, false},  // another station's
        {"pr2000.dta.~" + dead + ".tmp", false, true},                 // the older name, no machine named
        {"par/okna2.par.~" + dead + ".tmp", false, true},
        {"mzdy.dta.~" + live + ".tmp", false, false},                  // the older name of a running writer
        {"held.dta.~" + dead + "@" + host + ".tmp", false, false},     // held open below
        {"held.dta.~" + dead + ".tmp", false, false},
        {"ml.dta.~1x2@" + host + ".tmp", false, false},
        {"ml.dta.~@" + host + ".tmp", false, false},
        {"ml.dta.~.tmp", false, false},
        {"vse.wrk.tmp", false, false},
        {"ml.dta", false, false},
    };
    for (const bool oldNames : {false, true}) {
        for (const Case& c : cases) Put(c.name, "x");
        File heldNew, heldOld;
        ASSERT_EQ(heldNew.Open(P("held.dta.~" + dead + "@" + host + ".tmp"), OpenMode::Read), kErrNone);
        ASSERT_EQ(heldOld.Open(P("held.dta.~" + dead + ".tmp"), OpenMode::Read), kErrNone);
        EXPECT_EQ(RemoveDeadWritersTemps(dir_.string(), oldNames), oldNames ? 6 : 4);
        for (const Case& c : cases)
            EXPECT_EQ(fs::exists(dir_ / c.name), !(oldNames ? c.removedWithOldNames : c.removed))
                << c.name << (oldNames ? " with the older names" : "");
    }
    EXPECT_EQ(RemoveDeadWritersTemps(P("missing"), true), 0);
}

TEST_F(OsFiles, FoldersListSortedWithSizesAndKinds) {
    Put("b.txt", "12345");
    Put("A.txt", "");
    fs::create_directory(dir_ / "sub");
    std::vector<FolderEntry> entries;
    ASSERT_EQ(ListFolder(dir_.string(), entries), kErrNone);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "A.txt");
    EXPECT_EQ(entries[1].name, "b.txt");
    EXPECT_EQ(entries[1].size, 5);
    EXPECT_TRUE(entries[2].folder);
    EXPECT_EQ(ListFolder(P("nofolder"), entries), kErrPathNotFound);
    EXPECT_EQ(MakeFolder(P("sub")), kErrAlreadyExists);
    EXPECT_EQ(MakeFolder(P("no/deeper")), kErrPathNotFound);
    EXPECT_TRUE(SameFile(P("sub"), P("sub/../sub")));
    EXPECT_FALSE(SameFile(P("sub"), dir_.string()));
}

TEST_F(OsFiles, TimeStampsAndFreeSpace) {
    Put("t", "x");
    const std::int64_t stamp = 1700000000LL * 1000000000 + 123456789;
    ASSERT_EQ(SetModTime(P("t"), stamp), kErrNone);
    std::int64_t ns = 0;
    ASSERT_EQ(ModTime(P("t"), ns), kErrNone);
    EXPECT_EQ(ns, stamp);
    std::int64_t free = 0;
    ASSERT_EQ(FreeSpace(dir_.string(), free), kErrNone);
    EXPECT_GT(free, 0);
    EXPECT_EQ(FreeSpace(P("nofolder/x"), free), kErrPathNotFound);
}

}  // namespace

namespace {

// The gate of every write: a working folder and a drive folder as the
// places, the unmapped root a folder beside them.
class WriteGateTest : public OsFiles {
protected:
    void SetUp() override {
        OsFiles::SetUp();
        for (const char* folder : {"work", "drive", "root/OLD", "elsewhere"}) fs::create_directories(dir_ / folder);
        Put("root/OLD/kept.txt", "old");
        Put("work/mine.txt", "mine");
        places() = {P("work"), P("drive/"), P("work/../new/place")};
        previous_ = GateWrites(+[]() -> const std::vector<std::string>& { return places(); });
        SetUnmappedRoot(P("root"));
    }
    void TearDown() override {
        GateWrites(previous_);
        SetUnmappedRoot("");
        OsFiles::TearDown();
    }
    static std::vector<std::string>& places() {
        static std::vector<std::string> p;
        return p;
    }
    // Every file and folder below the root, as it stands.
    std::vector<std::string> RootEntries() const {
        std::vector<std::string> entries;
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "root"))
            entries.push_back(fs::relative(e.path(), dir_ / "root").string());
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    // The code of a whole-folder change: kErrOutsidePlaces for the gate's
    // refusal.
    static int Refused(const std::function<void(std::error_code&)>& change) {
        std::error_code ec;
        change(ec);
        return ec == std::errc::permission_denied ? kErrOutsidePlaces : ec ? -1 : kErrNone;
    }
    WritePlaces previous_ = nullptr;
};

TEST_F(WriteGateTest, EveryChangeOutsideThePlacesIsRefusedAndChangesNothing) {
    const struct Case {
        const char* what;
        std::function<int()> change;
        int want;
    } cases[] = {
        {"a create in the root", [&] { File f; return f.Open(P("root/X.DBF"), OpenMode::Create); }, kErrOutsidePlaces},
        {"a new create in the root", [&] { File f; return f.Open(P("root/X.DBF"), OpenMode::CreateNew); },
         kErrOutsidePlaces},
        {"an open for writing in the root",
         [&] { File f; return f.Open(P("root/OLD/kept.txt"), OpenMode::ReadWrite); }, kErrOutsidePlaces},
        {"an open for reading in the root", [&] { File f; return f.Open(P("root/OLD/kept.txt"), OpenMode::Read); },
         kErrNone},
        {"a folder in the root", [&] { return MakeFolder(P("root/ORBENA3W")); }, kErrOutsidePlaces},
        {"a folder that is there already", [&] { return MakeFolder(P("root/OLD")); }, kErrAlreadyExists},
        {"a whole file in the root", [&] { return WriteFileReplacing(P("root/OLD/new.txt"), "x"); }, kErrOutsidePlaces},
        {"an erase in the root", [&] { return RemoveFile(P("root/OLD/kept.txt")); }, kErrOutsidePlaces},
        {"a rename out of the root", [&] { return RenameFile(P("root/OLD/kept.txt"), P("work/taken.txt")); },
         kErrOutsidePlaces},
        {"a rename into the root", [&] { return RenameFile(P("work/mine.txt"), P("root/mine.txt")); },
         kErrOutsidePlaces},
        {"a replace into the root", [&] { return ReplaceFile(P("work/mine.txt"), P("root/OLD/kept.txt")); },
         kErrOutsidePlaces},
        {"a link into the root", [&] { return LinkFile(P("work/mine.txt"), P("root/mine.txt")); }, kErrOutsidePlaces},
        {"a time stamp in the root", [&] { return SetModTime(P("root/OLD/kept.txt"), 0); }, kErrOutsidePlaces},
        {"a create climbing out of a place", [&] { File f; return f.Open(P("work/../root/X"), OpenMode::Create); },
         kErrOutsidePlaces},
        {"a create beside the places", [&] { File f; return f.Open(P("elsewhere/X"), OpenMode::Create); },
         kErrOutsidePlaces},
        {"folders made in the root", [&] { return Refused([&](auto& ec) { MakeFolders(P("root/NEW/SUB"), ec); }); },
         kErrOutsidePlaces},
        {"an entry removed in the root",
         [&] { return Refused([&](auto& ec) { RemoveEntry(P("root/OLD/kept.txt"), ec); }); }, kErrOutsidePlaces},
        {"a folder removed in the root", [&] { return Refused([&](auto& ec) { RemoveTree(P("root/OLD"), ec); }); },
         kErrOutsidePlaces},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.change(), c.want);
        EXPECT_EQ(RootEntries(), (std::vector<std::string>{"OLD", "OLD/kept.txt"}));
        EXPECT_EQ(Get("root/OLD/kept.txt"), "old");
        EXPECT_EQ(Get("work/mine.txt"), "mine");
        EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
    }
}

TEST_F(WriteGateTest, ThePlacesAndTheFoldersOnTheWayToThemAreOpen) {
    File f;
    EXPECT_EQ(f.Open(P("work/a.txt"), OpenMode::Create), kErrNone);
    f.Close();
    EXPECT_EQ(WriteFileReplacing(P("drive/./b.txt"), "b"), kErrNone);
    EXPECT_EQ(Get("drive/b.txt"), "b");
    // The folder of a place that is not there yet, and the one above it.
    EXPECT_EQ(MakeFolder(P("new")), kErrNone);
    EXPECT_EQ(MakeFolder(P("new/place")), kErrNone);
    EXPECT_EQ(MakeFolder(P("new/other")), kErrOutsidePlaces);
    std::error_code ec;
    EXPECT_TRUE(MakeFolders(P("new/place/deep/er"), ec)) << ec.message();
    EXPECT_TRUE(RemoveEntry(P("new/place/deep/er"), ec)) << ec.message();
    EXPECT_EQ(RemoveTree(P("new/place/deep"), ec), 1u) << ec.message();
    EXPECT_EQ(RenameFile(P("work/a.txt"), P("new/place/a.txt")), kErrNone);
    EXPECT_EQ(RemoveFile(P("new/place/a.txt")), kErrNone);
    // A place reached through a link is the folder it leads to.
    fs::create_directory_symlink(dir_ / "work", dir_ / "elsewhere" / "link");
    EXPECT_EQ(WriteFileReplacing(P("elsewhere/link/c.txt"), "c"), kErrNone);
    EXPECT_EQ(Get("work/c.txt"), "c");
}

// A place that holds the whole unmapped root (as a test's temporary folder
// holds its stand-in for the root) opens nothing below the root; the root's
// own folders that are places stay open.
TEST_F(WriteGateTest, APlaceAboveTheRootLeavesTheRootClosed) {
    places().push_back(dir_.string());
    places().push_back(P("root/MAPPED"));
    File f;
    EXPECT_EQ(f.Open(P("root/X.DBF"), OpenMode::Create), kErrOutsidePlaces);
    EXPECT_EQ(f.Open(P("elsewhere/X"), OpenMode::Create), kErrNone);
    f.Close();
    EXPECT_EQ(MakeFolder(P("root/MAPPED")), kErrNone);
    EXPECT_EQ(WriteFileReplacing(P("root/MAPPED/X.DBF"), "x"), kErrNone);
}

}  // namespace
