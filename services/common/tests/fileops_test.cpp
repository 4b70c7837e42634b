#include "services/common/fileops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/memory.h"
#include "services/action_scope.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/paths.h"
#include "services/common/tests/fake_root.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

using namespace zido;

namespace {

class FileOps : public zido::testing::WorkFolderTest {
protected:
    std::int64_t Stamp(const std::string& rel) {
        std::int64_t ns = 0;
        os::ModTime((dir_ / rel).string(), ns);
        return ns;
    }
    void SetStamp(const std::string& rel, std::int64_t seconds) {
        os::SetModTime((dir_ / rel).string(), seconds * 1000000000);
    }
    os::ManualClock clock_;
    os::ScopedClock scoped_{clock_};
};

TEST_F(FileOps, FileListsKeepDigitMasksSkipEmptyFilesAndSort) {
    Write("data/MZSO0125.DTA", "x");
    Write("data/MZSOXX25.DTA", "x");
    Write("data/mzso0126.dta", "x");
    Write("data/MZSO0127.DTA", "");
    Write("data/MZSO0128.DTA/inner", "x");  // a folder of that name
    Write("data/B.TXT", "x");
    Write("data/A.TXT", "x");
    Write("data/A.TX", "x");
    Write("data/\xC3\x9A\xC4\x8D" "et.txt", "x");  // Účet.txt on disk, in UTF-8
    const struct {
        std::string mask;
        int width, max;
        std::vector<std::string> want;
    } cases[] = {
        {"data\\MZSO####.DTA", 37, 100, {"MZSO0125.DTA", "mzso0126.dta"}},
        {"DATA\\mzso####.*", 37, 100, {"MZSO0125.DTA", "mzso0126.dta"}},
        {"data\\*.TXT", 37, 100, {"A.TXT", "B.TXT", "Účet.txt"_cp}},
        {"data\\A.*", 37, 100, {"A.TX", "A.TXT"}},
        {"data\\?.TX*", 4, 100, {"A.T", "A.T", "B.T"}},
        {"data\\*.*", 37, 2, {"A.TX", "A.TXT"}},
        {"data\\ú*"_cp, 37, 100, {"Účet.txt"_cp}},
        {"nowhere\\*.*", 37, 100, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ListFiles(c.mask, c.width, c.max), c.want) << c.mask;
    EXPECT_EQ(ListFolders("data\\MZSO####.*", 13, 10), std::vector<std::string>{"MZSO0128.DTA"});
    EXPECT_EQ(ListFolders("*", 13, 10), std::vector<std::string>{"data"});
}

TEST(FileOpsRules, NamesSortByTheirFirstDifferingByte) {
    const struct {
        std::vector<std::string> found, want;
    } cases[] = {
        {{"B.TXT", "A.TXT", "A.TX"}, {"A.TXT", "A.TX", "B.TXT"}},
        {{"A.TX", "A.TXT", "B.TXT"}, {"A.TX", "A.TXT", "B.TXT"}},
        {{"b", "a", "C", "\x8A"}, {"C", "a", "b", "\x8A"}},
        {{}, {}},
    };
    for (auto c : cases) {
        SortFoundNames(c.found);
        EXPECT_EQ(c.found, c.want);
    }
}

TEST(FileOpsRules, TheDigitTestOfAMask) {
    const struct {
        std::string name, mask;
        bool pass;
    } cases[] = {
        {"MZSO0125.DTA", "F:\\ZIDO\\MZSO####.DTA", true},
        {"MZSOXX25.DTA", "F:\\ZIDO\\MZSO####.DTA", false},
        {"MZSO 125.DTA", "MZSO####.DTA", false},
        {"MZSO12.DTA", "MZSO####.DTA", false},
        {"ANYTHING", "*.DTA", true},
        {"ABCDEFGHIJ12", "ABCDEFGHIJ##", true},   // places past the 11th do not count
        {"AB", "ABCD##", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PassesDigitMask(c.name, c.mask), c.pass) << c.name << " " << c.mask;
}

TEST_F(FileOps, ForceFoldersMakesEveryFolderButTheLastName) {
    Write("drives.map", "F: " + (dir_ / "f").string() + "\n");
    std::filesystem::create_directory(dir_ / "f");
    ForceFolders("F:\\ZIDO\\XLS\\REPORT.CSV");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "f/ZIDO/XLS"));
    EXPECT_FALSE(Exists("f/ZIDO/XLS/REPORT.CSV"));
    ForceFolders("C:");
    ForceFolders("ab\\cd\\x.par");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "ab/cd"));
    EXPECT_FALSE(Exists("C:"));
    EXPECT_TRUE(messages_.messages().empty());

    Write("file", "x");
    ForceFolders("file\\sub\\x");
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0], "Založ file\\sub err: 3"_cp);
}

TEST_F(FileOps, RenameReplaceErasesTheTargetFirst) {
    Write("ps.srt", "new");
    Write("ps.dta", "old");
    EXPECT_EQ(RenameReplace("ps?.srt", "ps.dta"), 0);
    EXPECT_EQ(Read("ps.dta"), "old");
    // The erased target's name is given anew, in the spelling of the call.
    EXPECT_EQ(RenameReplace("PS.SRT", "Ps.Dta"), 0);
    EXPECT_EQ(Read("Ps.Dta"), "new");
    EXPECT_FALSE(Exists("ps.dta"));
    EXPECT_FALSE(Exists("ps.srt"));
    Write("a.srt", "a");
    EXPECT_EQ(RenameReplace("a.srt", "b.dta"), 0);
    EXPECT_EQ(Read("b.dta"), "a");
    EXPECT_EQ(RenameReplace("missing.srt", "c.dta"), os::kErrFileNotFound);
    EXPECT_EQ(messages_.messages().back(), "Err. 2 při přejmenování na souboru c.dta"_cp);
}

TEST_F(FileOps, AHeldTargetIsWaitedForTenTimesThenReported) {
    Write("ps.srt", "new");
    Write("ps.dta", "old");
    os::File held;
    ASSERT_EQ(held.Open((dir_ / "ps.dta").string(), os::OpenMode::Read), 0);
    ScopedWaitRecorder waits;
    EXPECT_EQ(RenameReplace("ps.srt", "ps.dta"), os::kErrSharingViolation);
    ASSERT_EQ(waits.shown().size(), 10u);
    EXPECT_EQ(waits.shown()[0].text, "Soubor ps.dta není volný - err   32"_cp);
    EXPECT_EQ(waits.shown()[0].ms, 1000);
    EXPECT_EQ(messages_.messages().back(), "Soubor ps.dta nelze zrušit 32"_cp);
    EXPECT_EQ(Read("ps.dta"), "old");
    EXPECT_EQ(Read("ps.srt"), "new");
}

TEST_F(FileOps, EraseFilesErasesWhatTheMaskMatches) {
    Write("w/a.tmp", "1");
    Write("w/B.TMP", "2");
    Write("w/.hidden.tmp", "3");
    Write("w/keep.dta", "4");
    Write("w/sub.tmp/x", "5");
    EraseFiles("w\\*.tmp");
    EXPECT_FALSE(Exists("w/a.tmp"));
    EXPECT_FALSE(Exists("w/B.TMP"));
    EXPECT_TRUE(Exists("w/.hidden.tmp"));
    EXPECT_TRUE(Exists("w/keep.dta"));
    EXPECT_TRUE(Exists("w/sub.tmp/x"));
    Write("x.wrk", "1");
    EraseFiles("*.WRK");
    EXPECT_FALSE(Exists("x.wrk"));
}

TEST_F(FileOps, AFileThatStaysHeldIsNotWaitedForForEver) {
    Write("w/held.tmp", "1");
    Write("w/free.tmp", "2");
    os::File held;
    ASSERT_EQ(held.Open((dir_ / "w/held.tmp").string(), os::OpenMode::Read), 0);
    ScopedWaitRecorder waits;
    EraseFiles("w\\*.tmp");
    EXPECT_EQ(waits.shown().size(), static_cast<std::size_t>(kSharingRetries));
    EXPECT_EQ(waits.shown()[0].text, "Soubor w\\held.tmp není volný při errasse - err   32"_cp);
    EXPECT_EQ(messages_.messages().back(), "Soubor w\\held.tmp nelze zrušit 32"_cp);
    EXPECT_TRUE(Exists("w/held.tmp"));
    EXPECT_FALSE(Exists("w/free.tmp"));
}

TEST_F(FileOps, FileSizeRetry) {
    Write("a.dta", "12345");
    Write("empty.dta", "");
    EXPECT_EQ(FileSizeRetry("A.DTA"), 5);
    EXPECT_EQ(FileSizeRetry("empty.dta"), 0);
    EXPECT_EQ(FileSizeRetry("missing.dta"), -2);
    EXPECT_EQ(FileSizeRetry("nofolder\\missing.dta"), -3);

    os::File held;
    ASSERT_EQ(os::OpenExclusive(held, (dir_ / "a.dta").string(), os::OpenMode::ReadWrite), 0);
    ScopedWaitRecorder waits;
    EXPECT_EQ(FileSizeRetry("a.dta"), -32);
    EXPECT_EQ(waits.shown().size(), static_cast<std::size_t>(kSharingRetries));
    EXPECT_EQ(waits.shown()[0].text, "Err   32 a.dta");
    EXPECT_EQ(waits.shown()[0].ms, 100);
    EXPECT_EQ(messages_.messages().back(), "Err   32 a.dta");
    // Freed during the wait: the size comes back.
    waits.OnWait([&] { held.Close(); });
    EXPECT_EQ(FileSizeRetry("a.dta"), 5);
}

// An empty file and one that cannot be reached are not the same: the size
// of a missing file is 0, and a file whose folder is gone is told, naming
// the outermost folder missing, once in an action for every file of it.
TEST_F(FileOps, FileSizeToldTellsWhatCannotBeReachedOncePerAction) {
    Write("a.dta", "12345");
    EXPECT_EQ(FileSizeTold("a.dta"), 5);
    EXPECT_EQ(FileSizeTold("missing.dta"), 0);
    EXPECT_TRUE(messages_.messages().empty());
    ActionScope action;
    EXPECT_EQ(FileSizeTold("gone\\sub\\x.dta"), std::nullopt);
    EXPECT_EQ(FileSizeTold("gone\\y.dta"), std::nullopt);
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Chyba   3 při otevírání gone\\sub\\x.dta - neexistuje složka "_cp +
                                        ShownPath("gone")}));
}

// What a failure comes from: every file of a missing folder, of its
// sub-folders too, fails for one cause, and so do the files of a folder on
// a full disk; another failure is that of its file.
TEST_F(FileOps, TheCauseOfAFailureOfAFile) {
    std::filesystem::create_directories(dir_ / "data");
    const std::string gone = FileFailureCause(os::kErrPathNotFound, "gone\\a.dta");
    EXPECT_EQ(FileFailureCause(os::kErrPathNotFound, "gone\\sub\\b.dta"), gone);
    EXPECT_EQ(FileFailureCause(os::kErrFileNotFound, "gone\\c.dta"), gone);
    EXPECT_NE(FileFailureCause(os::kErrPathNotFound, "other\\a.dta"), gone);
    const std::string full = FileFailureCause(os::kErrDiskFull, "data\\a.dta");
    EXPECT_EQ(FileFailureCause(os::kErrDiskFull, "data\\PROTOKOL.PRT"), full);
    EXPECT_NE(FileFailureCause(os::kErrAccessDenied, "data\\a.dta"),
              FileFailureCause(os::kErrAccessDenied, "data\\b.dta"));
    EXPECT_EQ(FileFailureNote(os::kErrAccessDenied, "gone\\a.dta"), "");
    EXPECT_EQ(FileFailureNote(os::kErrDiskFull, "data\\a.dta"), " - na disku došlo místo"_cp);
}

// A whole file comes into memory as written, records only as far as they
// are whole (the part of a record at the end is not read, nor written past
// the records' room); a file of several megabytes is read into memory asked
// for in huge pages, wherever its pieces begin.
TEST_F(FileOps, WholeFilesAndTheirWholeRecordsReadAsWritten) {
    struct Record {
        char bytes[7];
    };
    for (const std::size_t size : {std::size_t{3 * 7 + 4}, 2 * os::kHugePagesFrom + 12345}) {
        std::string content(size, '\0');
        for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 4093);
        ASSERT_NE(size % sizeof(Record), 0u);
        Write("part.dta", content);
        std::string text = "left from before";
        EXPECT_EQ(ReadWholeFile("part.dta", text), 0);
        EXPECT_TRUE(text == content) << size;
        std::vector<Record> records(3);
        EXPECT_EQ(ReadWholeRecords("part.dta", records), 0);
        ASSERT_EQ(records.size(), size / sizeof(Record));
        EXPECT_EQ(std::memcmp(records.data(), content.data(), records.size() * sizeof(Record)), 0) << size;
        // ReadAllRecords takes a file of whole records only.
        bool whole = true;
        std::vector<Record> all;
        EXPECT_EQ(ReadAllRecords("part.dta", all, whole), 0);
        EXPECT_FALSE(whole);
        EXPECT_TRUE(all.empty());
        Write("whole.dta", std::string_view(content).substr(0, records.size() * sizeof(Record)));
        EXPECT_EQ(ReadAllRecords("whole.dta", all, whole), 0);
        EXPECT_TRUE(whole);
        ASSERT_EQ(all.size(), records.size());
        EXPECT_EQ(std::memcmp(all.data(), content.data(), all.size() * sizeof(Record)), 0) << size;
    }
}

// The buffers that reads fill without clearing: one used again for a file
// grown, shrunk and emptied between reads holds each time exactly the file,
// and records read into an uncleared vector are those of the file.
TEST_F(FileOps, ReadBuffersHoldExactlyTheFileEachTime) {
    os::ReadBuffer bytes;
    Write("empty.dta", "");
    EXPECT_EQ(ReadWholeFile("empty.dta", bytes), 0);
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(ReadWholeFile("missing.dta", bytes), 0);
    EXPECT_TRUE(bytes.empty());
    for (const std::size_t size : {std::size_t{10}, 2 * os::kHugePagesFrom + 3, std::size_t{5}, std::size_t{0}, std::size_t{70000}}) {
        std::string content(size, '\0');
        for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + (i * 31 + size) % 26);
        Write("grows.dta", content);
        ASSERT_EQ(ReadWholeFile("grows.dta", bytes), 0);
        EXPECT_TRUE(bytes.view() == content) << size;
        if (size > 0) {
            EXPECT_EQ(ReadWholeFile("grows.dta", bytes, static_cast<std::int64_t>(size) - 1), kFileTooLarge);
        }
    }
    // Growing keeps what the buffer held.
    bytes.resize(3);
    std::memcpy(bytes.data(), "abc", 3);
    bytes.resize(100000);
    EXPECT_EQ(bytes.view().substr(0, 3), "abc");

    struct Record {
        char bytes[3];
    };
    os::RecordVector<Record> records;
    Write("records.dta", "abcdefgh");
    ASSERT_EQ(ReadWholeRecords("records.dta", records), 0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(std::string_view(records[1].bytes, 3), "def");
    Write("records.dta", "xyz");
    ASSERT_EQ(ReadWholeRecords("records.dta", records), 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(std::string_view(records[0].bytes, 3), "xyz");
}

TEST_F(FileOps, CopiesKeepTheSourceTimeStamp) {
    std::string big(25001, 'x');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    Write("src/big.dta", big);
    SetStamp("src/big.dta", 1700000000);
    EXPECT_EQ(CopyFileOver("src\\big.dta", "dst\\deeper\\big.dta"), 0);
    EXPECT_EQ(Read("dst/deeper/big.dta"), big);
    EXPECT_EQ(Stamp("dst/deeper/big.dta"), Stamp("src/big.dta"));
    Write("dst/deeper/big.dta", "longer old content that is cut");
    EXPECT_EQ(CopyFileOver("src\\big.dta", "DST\\DEEPER\\BIG.DTA"), 0);
    EXPECT_EQ(Read("dst/deeper/big.dta"), big);

    EXPECT_EQ(CopyFileOver("src\\missing.dta", "dst\\m.dta"), 0);
    EXPECT_FALSE(Exists("dst/m.dta"));
}

TEST_F(FileOps, CopyFileIfNewerComparesTimeStamps) {
    Write("src/a.dta", "new");
    SetStamp("src/a.dta", 1700000000);
    Write("dst/a.dta", "old");
    SetStamp("dst/a.dta", 1700000000);
    EXPECT_EQ(CopyFileIfNewer("src\\a.dta", "dst\\a.dta"), -1);
    EXPECT_EQ(Read("dst/a.dta"), "old");
    SetStamp("dst/a.dta", 1600000000);
    EXPECT_EQ(CopyFileIfNewer("src\\a.dta", "dst\\a.dta"), 0);
    EXPECT_EQ(Read("dst/a.dta"), "new");
    EXPECT_EQ(CopyFileIfNewer("src\\a.dta", "dst\\b.dta"), 0);
    EXPECT_EQ(CopyFileIfNewer("src\\a.dta", "nofolder\\a.dta"), os::kErrPathNotFound);
    EXPECT_FALSE(Exists("nofolder"));
    EXPECT_EQ(CopyFileIfNewer("src\\missing.dta", "dst\\c.dta"), 0);
}

// What the syncs of a writer that replaces "ps.dta" saw: for each sync, a
// file's or a folder's, what "ps.dta" held at that moment. The sync of the
// kind named in g_failing fails as from a disk that cannot keep the bytes.
std::string g_target;
std::string g_failing;
std::vector<std::string> g_syncs;
int SeeSync(const std::string& path) {
    std::ifstream in(g_target, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string kind = std::filesystem::is_directory(path) ? "folder" : "file";
    g_syncs.push_back(kind + ":" + now);
    return kind == g_failing ? os::kErrWriteFault : 0;
}

// A file put in an old one's place (a whole file written, a copy, a
// rename over it) has its bytes on the disk before the rename and the
// folder's names after it; when the first sync fails, the old file stays,
// nothing is left beside it, and the failure is returned.
TEST_F(FileOps, AFileReplacesAnotherOnlyOnceItsBytesLast) {
    const struct {
        const char* writer;
        std::function<int()> write;
    } writers[] = {
        {"whole file", [] { return WriteWholeFile("ps.dta", "new"); }},
        {"copy", [] { return CopyFileOver("ps.new", "ps.dta"); }},
        {"rename", [] { return RenameReplace("ps.new", "ps.dta"); }},
    };
    const struct {
        std::string failing;
        int rc;
        std::string after;
        std::vector<std::string> syncs;
    } cases[] = {
        {"", 0, "new", {"file:old", "folder:new"}},
        {"file", os::kErrWriteFault, "old", {"file:old"}},
        // The rename was made: the new file stands, maybe not for good,
        // and the caller is told.
        {"folder", os::kErrWriteFault, "new", {"file:old", "folder:new"}},
    };
    g_target = (dir_ / "ps.dta").string();
    os::CheckSyncs(SeeSync);
    for (const auto& w : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.writer) + ", failing " + c.failing);
            Write("ps.dta", "old");
            Write("ps.new", "new");
            g_failing = c.failing;
            g_syncs.clear();
            EXPECT_EQ(w.write(), c.rc);
            EXPECT_EQ(Read("ps.dta"), c.after);
            EXPECT_EQ(g_syncs, c.syncs);
            std::vector<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(dir_))
                if (e.path().filename().string().starts_with("ps.")) names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            // The rename keeps its source when the source's sync failed.
            const bool sourceGone = std::string(w.writer) == "rename" && c.failing != "file";
            const std::vector<std::string> left =
                sourceGone ? std::vector<std::string>{"ps.dta"} : std::vector<std::string>{"ps.dta", "ps.new"};
            EXPECT_EQ(names, left);
        }
    }
    os::CheckSyncs(nullptr);
}

TEST_F(FileOps, AppendFileToAddsTheSourceAndClearsItsAttributes) {
    Write("part.txt", "second");
    ::chmod((dir_ / "part.txt").c_str(), 0444);
    Write("whole.txt", "first ");
    EXPECT_EQ(AppendFileTo("part.txt", "whole.txt"), 0);
    EXPECT_EQ(Read("whole.txt"), "first second");
    EXPECT_EQ(AppendFileTo("part.txt", "new.txt"), 0);
    EXPECT_EQ(Read("new.txt"), "second");
    struct stat st{};
    ::stat((dir_ / "part.txt").c_str(), &st);
    EXPECT_TRUE(st.st_mode & S_IWUSR);

    Write("empty.txt", "");
    EXPECT_EQ(AppendFileTo("empty.txt", "whole.txt"), 0);
    EXPECT_EQ(AppendFileTo("missing.txt", "whole.txt"), 0);
    EXPECT_EQ(AppendFileTo("missing.txt", "none.txt"), 0);
    EXPECT_EQ(Read("whole.txt"), "first second");
    EXPECT_FALSE(Exists("none.txt"));
}

TEST_F(FileOps, CopyListedNewerCopiesWhatTheListNames) {
    Write("data/PR2000.DTA", "pr");
    Write("data/MZSO0125.DTA", "so");
    Write("data/MZSOXX25.DTA", "xx");
    Write("data/par/okna2.par", "ok");
    Write("MZJH.bck", "PR2000.DTA\r\nMZSO####.DTA\r\n\r\npar\\*.par\r\n");
    CopyListedNewer("data", "kopie", "MZJH.bck");
    EXPECT_EQ(Read("kopie/PR2000.DTA"), "pr");
    EXPECT_EQ(Read("kopie/MZSO0125.DTA"), "so");
    EXPECT_FALSE(Exists("kopie/MZSOXX25.DTA"));
    EXPECT_EQ(Read("kopie/par/okna2.par"), "ok");
    Write("empty.bck", "");
    CopyListedNewer("data", "nikam", "empty.bck");
    EXPECT_FALSE(Exists("nikam"));
}

TEST_F(FileOps, DriveLettersAndFreeSpace) {
    std::filesystem::create_directory(dir_ / "f");
    Write("drives.map", "F: " + (dir_ / "f").string() + "\nA: " + (dir_ / "a").string() + "\n");
    EXPECT_EQ(DriveLetters(), "CF");
    EXPECT_GT(DriveFreeSpace("F:\\"), 0);
}

TEST(FileOpsRules, SplitTagDigits) {
    const struct {
        std::int32_t n;
        std::array<std::int16_t, 5> want;
    } cases[] = {
        {1234567890, {0, 9, 8, 67, 45}},
        {0, {0, 0, 0, 0, 0}},
        {1205030, {0, 3, 0, 5, 12}},
        {-987, {7, 8, 9, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitTagDigits(c.n), c.want) << c.n;
}

}  // namespace

namespace {

// The station's places (the working folder, its data folder, the folders of
// its drives.map, the folder for temporary files) take every write; a drive
// letter or a root path without a line, which stands for the root of this
// machine, takes none: its write fails with the path and the line of
// drives.map that would send it elsewhere, and ForceFolders says nothing
// before it.
TEST_F(FileOps, OnlyTheStationsPlacesAreWritten) {
    zido::testing::ScopedFakeRoot root(dir_ / "root", {dir_});
    for (const char* folder : {"c", "a", "shared"}) std::filesystem::create_directories(dir_ / folder);
    Write("drives.map", "C:  " + (dir_ / "c").string() + "\nA:  " + (dir_ / "a").string() + "\n");
    Write("data.adr", ProgramFolder("shared") + "\r\n");
    ResetFolderCaches();
    const std::string shownRoot = Utf8ToCp1250(root.path().string());
    const std::string work = Utf8ToCp1250(dir_.string());
    const struct Case {
        std::string path;
        int rc;
        std::string note;  // FileFailureNote of the failure
    } cases[] = {
        {"\\ORBENA3W\\MZKONTA.DBF", os::kErrOutsidePlaces,
         " - "_cp + shownRoot + "/ORBENA3W/MZKONTA.DBF leží mimo složky stanice, nic se nezapíše; jinam ho pošle "_cp
             "řádek drives.map '\\ORBENA3W\\  "_cp + work + "/ORBENA3W'"},
        {"D:\\VYSTUP\\X.TXT", os::kErrOutsidePlaces,
         " - "_cp + shownRoot + "/VYSTUP/X.TXT leží mimo složky stanice, nic se nezapíše; jinam ho pošle řádek "_cp
             "drives.map 'D:  "_cp + work + "/d'"},
        {"C:\\VYSTUP\\X.TXT", 0, ""},
        {DataPath("XLS\\ZDRAVPOJ.CSV"), 0, ""},
        {"XLS\\ZDRAVPOJ.CSV", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ForceFolders(c.path);
        const int rc = WriteWholeFile(c.path, "x");
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(rc ? FileFailureNote(rc, c.path) : std::string(), c.note);
        std::string written;
        if (!rc) {
            EXPECT_EQ(ReadWholeFile(c.path, written), 0);
            EXPECT_EQ(written, "x");
        }
    }
    EXPECT_TRUE(Exists("c/VYSTUP/X.TXT"));
    EXPECT_TRUE(Exists("shared/XLS/ZDRAVPOJ.CSV"));
    EXPECT_TRUE(Exists("XLS/ZDRAVPOJ.CSV"));
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_EQ(root.Written(), std::vector<std::string>{});
    // The system's folder for temporary files is the program's too.
    const std::string temp = (std::filesystem::temp_directory_path() / ("zido-gate-" + std::to_string(::getpid()))).string();
    EXPECT_EQ(os::WriteFileReplacing(temp, "x"), 0);
    EXPECT_EQ(os::RemoveFile(temp), 0);
}

}  // namespace
