#include "platform/os/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace zido::os;
namespace fs = std::filesystem;

namespace {

// Plain ASCII rules: this layer takes the program's conversions as given.
std::string Same(std::string_view s) { return std::string(s); }
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
const NameRules kRules{&Same, &Same, &Upper};

class OsPaths : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zido-ospaths-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        fs::create_directories(root_ / "Data" / "Sub");
        fs::create_directories(root_ / "Wrk");
        std::ofstream(root_ / "Data" / "MZRozpr.dta") << "x";
    }
    void TearDown() override { fs::remove_all(root_); }

    // The temporary folder written the Windows way, without a drive.
    std::string WinRoot() const {
        std::string s = root_.string();
        std::replace(s.begin(), s.end(), '/', '\\');
        return s;
    }

    fs::path root_;
};

TEST_F(OsPaths, WindowsPathsMapToNamesOnDisk) {
    const std::string r = root_.string();
    PathMap map = ParsePathMap("F: " + r + "\n\\wrk\\ " + r + "/Wrk\nG:\\ZIDO " + r + "/Data\n", kRules);
    const struct {
        std::string path, want;
    } cases[] = {
        // Names are found whatever their case; a missing one keeps its spelling.
        {"F:\\DATA\\mzrozpr.DTA", r + "/Data/MZRozpr.dta"},
        {"f:/data/sub/", r + "/Data/Sub/"},
        {"F:\\DATA\\NEW.DTA", r + "/Data/NEW.DTA"},
        {"F:\\NOPE\\Data\\X", r + "/NOPE/Data/X"},
        {"F:\\\\Data\\\\MZROZPR.DTA", r + "/Data/MZRozpr.dta"},
        {"F:", r},
        {"F:\\", r + "/"},
        // The longest prefix of the map wins; root paths map like drives.
        {"\\WRK\\a.txt", r + "/Wrk/a.txt"},
        {"g:\\zido\\mzrozpr.dta", r + "/Data/MZRozpr.dta"},
        {"G:\\ZIDOX\\a", "/ZIDOX/a"},
        // Without a map entry a drive or a root path starts at '/'.
        {"Q:" + WinRoot() + "\\DATA\\MZROZPR.DTA", r + "/Data/MZRozpr.dta"},
        {WinRoot() + "\\data\\", r + "/Data/"},
        // '..' goes up, but never above the folder a drive stands for.
        {"F:\\Data\\..\\Wrk", r + "/Wrk"},
        {"F:\\Data\\.\\mzrozpr.dta", r + "/Data/MZRozpr.dta"},
        {"F:\\Data\\..\\..\\..\\etc\\passwd", r + "/etc/passwd"},
        {"\\wrk\\..\\..\\x", r + "/Wrk/x"},
        {"\\..\\..\\etc\\passwd", "/etc/passwd"},
    };
    for (const auto& c : cases) EXPECT_EQ(MapPath(c.path, kRules, map), c.want) << c.path;
}

TEST_F(OsPaths, RelativePathsStayRelativeToTheCurrentFolder) {
    fs::path old = fs::current_path();
    fs::current_path(root_);
    EXPECT_EQ(MapPath("data\\mzrozpr.dta", kRules, {}), "Data/MZRozpr.dta");
    EXPECT_EQ(MapPath("par\\okna2.par", kRules, {}), "par/okna2.par");
    EXPECT_EQ(MapPath("sys.par", kRules, {}), "sys.par");
    EXPECT_EQ(MapPath("..\\x.dta", kRules, {}), "../x.dta");
    EXPECT_EQ(MapPath("data\\..\\..\\x.dta", kRules, {}), "../x.dta");
    fs::current_path(old);
}

TEST_F(OsPaths, AnExactNameWinsOverOneOfAnotherCase) {
    std::ofstream(root_ / "Data" / "a.dta") << "1";
    std::ofstream(root_ / "Data" / "A.DTA") << "2";
    std::ofstream(root_ / "Data" / "B.dta") << "3";
    std::ofstream(root_ / "Data" / "b.DTA") << "4";
    PathMap map = ParsePathMap("F: " + root_.string(), kRules);
    EXPECT_EQ(MapPath("F:\\Data\\a.dta", kRules, map), (root_ / "Data" / "a.dta").string());
    EXPECT_EQ(MapPath("F:\\Data\\A.DTA", kRules, map), (root_ / "Data" / "A.DTA").string());
    // Neither spelling given: the first in byte order, every time.
    EXPECT_EQ(MapPath("F:\\Data\\b.Dta", kRules, map), (root_ / "Data" / "B.dta").string());
}

// Names created or removed by anyone between two look-ups of one process are
// seen at the second: in a folder that has not changed for an hour (whose
// listing is kept) and in one that has just changed (read again).
TEST_F(OsPaths, NamesMadeOrRemovedBetweenTwoLookUpsAreSeen) {
    enum class Folder { Settled, JustChanged };
    const struct {
        Folder folder;
        std::vector<std::string> before;  // names in Data/Sub at the first look-up
        std::string asked;
        std::vector<std::string> make, remove;
        std::string first, second;  // names found (the spelling asked when none)
    } cases[] = {
        {Folder::Settled, {}, "mzhm.dta", {"MZHM.DTA"}, {}, "mzhm.dta", "MZHM.DTA"},
        {Folder::JustChanged, {}, "mzhm.dta", {"MZHM.DTA"}, {}, "mzhm.dta", "MZHM.DTA"},
        {Folder::Settled, {}, "^ML.DTA", {"^ml.dta"}, {}, "^ML.DTA", "^ml.dta"},
        {Folder::Settled, {"b.DTA"}, "B.dta", {"B.DTA"}, {}, "b.DTA", "B.DTA"},
        {Folder::JustChanged, {"b.DTA"}, "B.dta", {"B.DTA"}, {}, "b.DTA", "B.DTA"},
        {Folder::Settled, {"b.DTA"}, "B.dta", {"B.dta"}, {}, "b.DTA", "B.dta"},
        {Folder::Settled, {"b.DTA", "B.DTA"}, "B.dta", {}, {"B.DTA"}, "B.DTA", "b.DTA"},
        {Folder::JustChanged, {"b.DTA", "B.DTA"}, "B.dta", {}, {"B.DTA"}, "B.DTA", "b.DTA"},
        {Folder::JustChanged, {"b.DTA", "B.DTA"}, "B.dta", {"a.dta"}, {"b.DTA"}, "B.DTA", "B.DTA"},
        {Folder::Settled, {"X.DTA"}, "x.dta", {}, {"X.DTA"}, "X.DTA", "x.dta"},
        {Folder::JustChanged, {"X.DTA"}, "x.dta", {}, {"X.DTA"}, "X.DTA", "x.dta"},
    };
    const fs::path sub = root_ / "Data" / "Sub";
    PathMap map = ParsePathMap("F: " + root_.string(), kRules);
    for (const auto& c : cases) {
        fs::remove_all(sub);
        fs::create_directories(sub);
        for (const std::string& n : c.before) std::ofstream(sub / n) << "x";
        if (c.folder == Folder::Settled)
            fs::last_write_time(sub, fs::file_time_type::clock::now() - std::chrono::hours(1));
        const std::string path = "F:\\DATA\\SUB\\" + c.asked;
        EXPECT_EQ(MapPath(path, kRules, map), (sub / c.first).string()) << c.asked;
        for (const std::string& n : c.make) std::ofstream(sub / n) << "x";
        for (const std::string& n : c.remove) fs::remove(sub / n);
        EXPECT_EQ(MapPath(path, kRules, map), (sub / c.second).string()) << c.asked;
        EXPECT_EQ(ExistingPath(path, kRules, map).has_value(), !c.make.empty() || c.before.size() > 1) << c.asked;
    }
}

// A folder written file after file, as the payslips of a month are, is seen
// as it stands at each look-up: each new name, each name given in another
// case, and a name gone, also while the names before it stay.
TEST_F(OsPaths, AFolderWrittenFileAfterFileIsSeenAsItStandsAtEachLookUp) {
    const fs::path sub = root_ / "Data" / "Sub";
    PathMap map = ParsePathMap("F: " + root_.string(), kRules);
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i);
        const std::string asked = "F:\\DATA\\SUB\\p" + n + ".txt";
        ASSERT_EQ(MapPath(asked, kRules, map), (sub / ("p" + n + ".txt")).string());
        std::ofstream(sub / ("P" + n + ".TXT")) << "x";
        ASSERT_EQ(MapPath(asked, kRules, map), (sub / ("P" + n + ".TXT")).string());
        if (i % 3 == 2) {
            const std::string gone = std::to_string(i - 1);
            fs::remove(sub / ("P" + gone + ".TXT"));
            ASSERT_EQ(MapPath("F:\\DATA\\SUB\\p" + gone + ".txt", kRules, map), (sub / ("p" + gone + ".txt")).string());
        }
    }
    EXPECT_EQ(MapPath("F:\\DATA\\SUB\\p0.txt", kRules, map), (sub / "P0.TXT").string());
}

// The keys of a folder's names are those of the rules asked with: rules
// that tell the case apart find only the exact name in a folder that other
// rules read before.
TEST_F(OsPaths, AFolderReadWithOtherRulesIsReadWithThem) {
    const NameRules exact{&Same, &Same, &Same};
    PathMap map = ParsePathMap("F: " + root_.string(), kRules);
    fs::last_write_time(root_ / "Data", fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(MapPath("F:\\Data\\mzrozpr.dta", kRules, map), root_.string() + "/Data/MZRozpr.dta");
    EXPECT_EQ(MapPath("F:\\Data\\mzrozpr.dta", exact, map), root_.string() + "/Data/mzrozpr.dta");
    EXPECT_EQ(MapPath("F:\\Data\\mzrozpr.dta", kRules, map), root_.string() + "/Data/MZRozpr.dta");
}

// A folder that takes the place of another under the same name is read
// anew, however alike the two folders' times.
TEST_F(OsPaths, AFolderPutInThePlaceOfAnotherIsReadAnew) {
    PathMap map = ParsePathMap("F: " + root_.string(), kRules);
    fs::create_directories(root_ / "Other");
    std::ofstream(root_ / "Other" / "Ml.dta") << "x";
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(root_ / "Data", hourAgo);
    fs::last_write_time(root_ / "Other", hourAgo);
    EXPECT_EQ(MapPath("F:\\DATA\\ml.DTA", kRules, map), root_.string() + "/Data/ml.DTA");
    fs::rename(root_ / "Data", root_ / "Old");
    fs::rename(root_ / "Other", root_ / "Data");
    EXPECT_EQ(MapPath("F:\\DATA\\ml.DTA", kRules, map), root_.string() + "/Data/Ml.dta");
}

TEST_F(OsPaths, ExistingPathsAreThoseFoundOnDisk) {
    PathMap map = ParsePathMap("F: " + root_.string(), kRules);
    const struct {
        std::string path;
        std::optional<std::string> want;
    } cases[] = {
        {"F:\\data\\MZROZPR.DTA", root_.string() + "/Data/MZRozpr.dta"},
        {"F:\\Data\\MZRozpr.dta", root_.string() + "/Data/MZRozpr.dta"},
        {"F:\\DATA\\SUB\\", root_.string() + "/Data/Sub/"},
        {"F:\\DATA\\NEW.DTA", std::nullopt},
        {"F:\\NOPE\\MZROZPR.DTA", std::nullopt},
        {"F:\\Data\\Sub\\..\\mzrozpr.dta", root_.string() + "/Data/MZRozpr.dta"},
        {"F:", root_.string()},
        {"Q:\\NOPE\\", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ExistingPath(c.path, kRules, map), c.want) << c.path;
}

// The spelling of a path of several names is made without the disk; where
// the file exists so, it is what MapPath gives.
TEST_F(OsPaths, SpelledPathsAreThoseOfMapPathWhereTheFileExistsSo) {
    const std::string r = root_.string();
    PathMap map = ParsePathMap("F: " + r + "\n", kRules);
    const struct {
        std::string path;
        std::optional<std::string> want;
    } cases[] = {
        {"F:\\Data\\MZRozpr.dta", r + "/Data/MZRozpr.dta"},
        {"F:\\DATA\\MZROZPR.DTA", r + "/DATA/MZROZPR.DTA"},  // not on disk so: MapPath decides
        {"F:\\Data\\Sub\\", r + "/Data/Sub/"},
        {"F:\\MZROZPR.DTA", std::nullopt},  // one name below the drive's folder
        {"F:\\Data\\Sub\\..\\MZRozpr.dta", std::nullopt},
        {"Data\\MZRozpr.dta", "Data/MZRozpr.dta"},
    };
    for (const auto& c : cases) EXPECT_EQ(SpelledPath(c.path, kRules, map), c.want) << c.path;
    EXPECT_EQ(MapPath("F:\\Data\\MZRozpr.dta", kRules, map), r + "/Data/MZRozpr.dta");
}

// Within one scope a folder is asked for its status once; a name made
// meanwhile is found by the first look-up after the scope.
TEST_F(OsPaths, AFolderLookScopeEndsWithItsOperation) {
    PathMap map = ParsePathMap("F: " + root_.string(), kRules);
    const fs::path data = root_ / "Data";
    fs::last_write_time(data, fs::file_time_type::clock::now() - std::chrono::hours(1));
    {
        FolderLookScope scope;
        EXPECT_EQ(MapPath("F:\\DATA\\x.dta", kRules, map), (data / "x.dta").string());
        std::ofstream(data / "X.DTA") << "x";
        EXPECT_EQ(MapPath("F:\\DATA\\mzrozpr.dta", kRules, map), (data / "MZRozpr.dta").string());
    }
    EXPECT_EQ(MapPath("F:\\DATA\\x.dta", kRules, map), (data / "X.DTA").string());
}

TEST_F(OsPaths, ThePathMapFileIsReadLineByLine) {
    PathMap map = ParsePathMap(
        "# drives of this station\r\n"
        "F:\t/srv/zido\r\n"
        "\n"
        "  ; old drive\n"
        "H:\n"
        "\\wrk\\   /home/mzdy/my wrk  \n",
        kRules);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].prefix, "F:");
    EXPECT_EQ(map[0].host, "/srv/zido");
    EXPECT_EQ(map[1].prefix, "\\wrk\\");
    EXPECT_EQ(map[1].host, "/home/mzdy/my wrk");
    EXPECT_TRUE(LoadPathMap((root_ / "missing.map").string(), kRules).empty());
}

// A path on a drive letter is mapped only where a line covers it: a line
// of a folder of the drive leaves the rest of the drive at the root.
TEST_F(OsPaths, APathOnADriveIsMappedWhereALineCoversIt) {
    const PathMap map = ParsePathMap("D: /srv/d\nC:\\or3 /srv/zalohy\n", kRules);
    const std::pair<const char*, bool> cases[] = {
        {"D:\\X.XML", true},          {"d:", true},
        {"C:\\or3\\ZIDO\\", true},   {"c:\\OR3", true},
        {"C:\\or3x\\ZIDO\\", false}, {"C:\\X.XML", false},
        {"C:", false},                {"E:\\", false},
        {"\\wrk\\X", true},          {"XML\\X.XML", true},
    };
    for (const auto& [path, mapped] : cases) EXPECT_EQ(DrivePathMapped(path, kRules, map), mapped) << path;
    EXPECT_FALSE(DrivePathMapped("C:\\X", kRules, {}));
}

TEST_F(OsPaths, DriveLettersAreTheRootAndTheMappedFolders) {
    PathMap map = ParsePathMap("G: " + root_.string() + "/Data\nA: " + root_.string() + "\nH: " + root_.string() +
                                   "/missing\n",
                               kRules);
    EXPECT_EQ(DriveLetters(map), "ACG");
    EXPECT_EQ(DriveLetters({}), "C");
}

}  // namespace
