#include "services/common/paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/os/files.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fatal.h"
#include "services/common/message.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

using namespace zido;

namespace {

using Paths = zido::testing::WorkFolderTest;

TEST_F(Paths, DataPathFollowsTheAddressAndRedirectionFiles) {
    const struct {
        std::string dataAdr;  // first line of data.adr; "-" = no file
        std::string name, want;
    } cases[] = {
        {"F:\\ZIDO", "MZ.PAR", "F:\\ZIDO\\MZ.PAR"},
        {"F:\\ZIDO", "", "F:\\ZIDO\\"},
        {"F:\\ZIDO\\", "MZ.PAR", "F:\\ZIDO\\MZ.PAR"},
        {"F:\\ZIDO", "\\MZ.PAR", "F:\\ZIDO\\MZ.PAR"},
        {"F:\\ZIDO", "=C:\\TEMP\\X.DTA", "C:\\TEMP\\X.DTA"},
        {"F:\\ZIDO", "\\=C:\\TEMP\\X.DTA", "C:\\TEMP\\X.DTA"},
        {"F:\\ZIDO", "MZHM.DTA", "G:\\OLD\\MZHM.DTA"},     // ^MZHM.DTA holds 'G:\OLD\'
        {"F:\\ZIDO", "PR2000.DTA", "F:\\ZIDO\\PR2000.DTA"},
        {"F:\\ZIDO", "ML.DTA", "G:\\OLDML.DTA"},           // ^ML.DTA holds 'G:\OLD'
        {"-", "MZ.PAR", "MZ.PAR"},
        {"-", "", ""},
        {"", "MZ.PAR", "MZ.PAR"},
        {"D:\\ZIDO\\DATA\\MZ", "PROTOKOL.PRT", "D:\\ZIDO\\DATA\\MZ\\PROTOKOL.PRT"},
    };
    Write("^MZHM.DTA", "G:\\OLD\\\r\nignored\r\n");
    Write("^ML.DTA", "G:\\OLD");
    for (const auto& c : cases) {
        ResetFolderCaches();
        std::filesystem::remove(dir_ / "data.adr");
        if (c.dataAdr != "-") Write("data.adr", c.dataAdr + "\r\n");
        EXPECT_EQ(DataPath(c.name), c.want) << c.dataAdr << " + " << c.name;
    }
}

// Another station or the user may make or remove a redirection file at any
// time, in any case: the next look-up of this process follows it, whether
// the working folder had been still for an hour or had just changed.
TEST_F(Paths, ARedirectionFileMadeDuringTheRunIsFollowedAtOnce) {
    enum class Folder { Settled, JustChanged };
    const struct {
        Folder folder;
        std::string file;  // the redirection file as made
    } cases[] = {
        {Folder::Settled, "^MZHM.DTA"},
        {Folder::Settled, "^mzhm.dta"},
        {Folder::JustChanged, "^MzHm.Dta"},
    };
    Write("data.adr", "F:\\ZIDO\r\n");
    for (const auto& c : cases) {
        if (c.folder == Folder::Settled)
            std::filesystem::last_write_time(dir_, std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::hours(1));
        EXPECT_EQ(DataPath("MZHM.DTA"), "F:\\ZIDO\\MZHM.DTA") << c.file;
        Write(c.file, "G:\\OLD\\\r\n");
        EXPECT_EQ(DataPath("MZHM.DTA"), "G:\\OLD\\MZHM.DTA") << c.file;
        std::filesystem::remove(dir_ / c.file);
        EXPECT_EQ(DataPath("MZHM.DTA"), "F:\\ZIDO\\MZHM.DTA") << c.file;
    }
}

TEST_F(Paths, TheDataFolderIsReadOncePerRunAndBookFoldersEveryTime) {
    EXPECT_EQ(DataPath("MZ.PAR"), "MZ.PAR");
    // Created later in the run: the empty folder read first stays in force.
    Write("data.adr", "F:\\ZIDO\r\n");
    EXPECT_EQ(DataPath("MZ.PAR"), "MZ.PAR");

    ResetFolderCaches();
    EXPECT_EQ(DataPath("MZ.PAR"), "F:\\ZIDO\\MZ.PAR");
    Write("data.adr", "H:\\NEW\r\n");
    EXPECT_EQ(DataPath("MZ.PAR"), "F:\\ZIDO\\MZ.PAR");

    Write("data2.adr", "F:\\KNIHA2\r\n");
    EXPECT_EQ(DataPathN("2", "MZ.PAR"), "F:\\KNIHA2\\MZ.PAR");
    Write("data2.adr", "F:\\JINAM\\\r\n");
    EXPECT_EQ(DataPathN("2", "\\MZ.PAR"), "F:\\JINAM\\MZ.PAR");
    EXPECT_EQ(DataPathN("3", "MZ.PAR"), "MZ.PAR");
    EXPECT_EQ(DataPathN("2", "=C:\\X.DTA"), "C:\\X.DTA");
}

TEST_F(Paths, ProgramFilesComeFromProgAdr) {
    Write("prog.adr", "C:\\ZIDO\\PROG\r\n");
    EXPECT_EQ(ProgPath("\\JMENA.tab"), "C:\\ZIDO\\PROG\\JMENA.tab");
    EXPECT_EQ(ProgPath("JMENA.tab"), "C:\\ZIDO\\PROG\\JMENA.tab");
    // No literal rule for program files.
    EXPECT_EQ(ProgPath("=X"), "C:\\ZIDO\\PROG\\=X");
    Write("prog.adr", "C:\\JINDE\r\n");
    EXPECT_EQ(ProgPath(""), "C:\\ZIDO\\PROG\\");
}

// A folder cut short would name another folder, or turn two file names
// into one ('MZUC0126.DTA' and 'MZUC0226.DTA' both 'MZUC').
TEST_F(Paths, AFolderIsUsedWholeHoweverLong) {
    const std::string folder76 = "F:\\" + std::string(72, 'A') + "\\";
    const std::string line90 = "F:\\" + std::string(87, 'B');
    Write("data.adr", folder76 + "\r\n");
    Write("prog.adr", line90 + "\r\n");
    Write("data2.adr", line90 + "\r\n");
    Write("^MZHM.DTA", line90 + "\\\r\n");
    EXPECT_EQ(DataPath("MZUC0126.DTA"), folder76 + "MZUC0126.DTA");
    EXPECT_EQ(DataPath("MZUC0226.DTA"), folder76 + "MZUC0226.DTA");
    EXPECT_EQ(DataPath(""), folder76);
    EXPECT_EQ(DataPathN("2", "X"), line90 + "\\X");
    EXPECT_EQ(DataPath("MZHM.DTA"), line90 + "\\MZHM.DTA");
    EXPECT_EQ(ProgPath("Y"), line90 + "\\Y");
    EXPECT_EQ(ProgPath("Y"), line90 + "\\Y");
}

// Only a missing address file means the working folder; one that cannot be
// read, or holds no folder, ends the program before anything is created or
// locked in the wrong folder: "data.adr", a book's "data2.adr" and
// "prog.adr" alike.
TEST_F(Paths, AnUnusableAddressFileEndsTheProgram) {
    const struct {
        const char* file;
        std::string (*resolve)();
    } files[] = {
        {"data.adr", [] { return DataPath("MZ.PAR"); }},
        {"data2.adr", [] { return DataPathN("2", "MZ.PAR"); }},
        {"prog.adr", [] { return ProgPath("JMENA.tab"); }},
    };
    std::optional<os::File> held;
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* says;
    } cases[] = {
        {"held by another program",
         [&](const std::string& file) {
             Write(file, "F:\\ZIDO\r\n");
             held.emplace();
             ASSERT_EQ(os::OpenExclusive(*held, (dir_ / file).string(), os::OpenMode::Read), 0);
         },
         " nelze"},
        {"a folder in its place", [&](const std::string& file) { std::filesystem::create_directories(dir_ / file / "x"); },
         " nelze"},
        {"a damaged line", [&](const std::string& file) { Write(file, std::string("F:\\ZI\0\x01DO\r\n", 11)); },
         " neobsahuje"},
    };
    for (const auto& f : files) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.file) + ": " + c.what);
            std::filesystem::remove_all(dir_ / f.file);
            ResetFolderCaches();
            c.make(f.file);
            EXPECT_EXIT(
                {
                    Modules().Register(handover::kMessageSink,
                                       [](std::string_view text) { fprintf(stderr, "%s\n", std::string(text).c_str()); });
                    f.resolve();
                    std::exit(0);
                },
                ::testing::ExitedWithCode(kFatalExitCode), std::string(f.file) + c.says);
            held.reset();
            std::filesystem::remove_all(dir_ / f.file);
        }
    }
}

// Names that come from records, copy folders or typed text stay below the
// data folder; the program's own '=' paths keep working through DataPath.
TEST_F(Paths, CheckedNamesNeverLeaveTheDataFolder) {
    Write("data.adr", "F:\\ZIDO\r\n");
    const struct {
        std::string name;
        bool passes;
    } cases[] = {
        {"MZ.PAR", true},
        {"\\MZ.PAR", true},
        {"XLS\\MZ.CSV", true},
        {"..\\..\\..\\etc\\passwd", false},
        {"XLS\\..\\..\\MZ.PAR", false},
        {"../MZ.PAR", false},
        {"XLS\\.\\MZ.CSV", false},
        {"=C:\\TEMP\\X.DTA", false},
        {"\\=C:\\TEMP\\X.DTA", false},
        {"C:\\X.DTA", false},
        {"\\\\etc\\passwd", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases) {
        Result<std::string> r = CheckedDataPath(c.name);
        EXPECT_EQ(r.ok(), c.passes) << c.name;
        if (r.ok()) EXPECT_EQ(*r, DataPath(c.name)) << c.name;
        else EXPECT_NE(r.error().find("mimo datovou složku"_cp), std::string::npos) << c.name;
    }
    EXPECT_EQ(DataPath("=C:\\TEMP\\X.DTA"), "C:\\TEMP\\X.DTA");
    EXPECT_TRUE(IsPlainFileName("MZ.PAR"));
    EXPECT_TRUE(IsPlainFileName("Účet.dta"_cp));
    for (std::string_view name : {"", ".", "..", "a\\b", "a/b", "C:X", "=X", "..\\x"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
}

TEST_F(Paths, ReadFirstLineGivesTheFirstLineOrNothing) {
    const struct {
        std::string content, want;
    } cases[] = {
        {"F:\\ZIDO\r\nsecond\r\n", "F:\\ZIDO"},
        {"F:\\ZIDO\nsecond", "F:\\ZIDO"},
        {"no line end", "no line end"},
        {"", ""},
        {"\r\nsecond", ""},
        {std::string(3000, 'x') + "\r\n", std::string(3000, 'x')},
    };
    for (const auto& c : cases) {
        Write("a.txt", c.content);
        EXPECT_EQ(ReadFirstLine("a.txt"), c.want);
    }
    EXPECT_EQ(ReadFirstLine("missing.txt"), "");
    EXPECT_EQ(ReadFirstLine("nofolder\\missing.txt"), "");
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(Paths, ASharingViolationOfAnAddressFileIsReported) {
    Write("data.adr", "F:\\ZIDO\r\n");
    os::File held;
    ASSERT_EQ(os::OpenExclusive(held, (dir_ / "data.adr").string(), os::OpenMode::ReadWrite), 0);
    EXPECT_EQ(ReadFirstLine("data.adr"), "");
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0], "Err   32 data.adr");
}

TEST_F(Paths, HostPathFindsNamesWhateverTheirCase) {
    // On disk in UTF-8: Mzdy/MZRozpr.dta and Účty/Přehled.txt.
    Write("Mzdy/MZRozpr.dta", "x");
    Write("\xC3\x9A\xC4\x8Dty/P\xC5\x99" "ehled.txt", "y");
    const struct {
        std::string path, want;
    } cases[] = {
        {"mzdy\\mzrozpr.dta", "Mzdy/MZRozpr.dta"},
        {"MZDY\\MZROZPR.DTA", "Mzdy/MZRozpr.dta"},
        {"Mzdy\\nový.dta"_cp, "Mzdy/nov\xC3\xBD.dta"},
        {"ÚČTY\\PŘEHLED.TXT"_cp, "\xC3\x9A\xC4\x8Dty/P\xC5\x99" "ehled.txt"},
        {"účty\\přehled.txt"_cp, "\xC3\x9A\xC4\x8Dty/P\xC5\x99" "ehled.txt"},
        {"nic\\Soubor.DTA", "nic/Soubor.DTA"},
        {ProgramFolder("mzdy") + "mzrozpr.DTA", (dir_ / "Mzdy/MZRozpr.dta").string()},
    };
    for (const auto& c : cases) EXPECT_EQ(HostPath(c.path), c.want) << c.path;
    EXPECT_EQ(ReadFirstLine("MZDY\\mzrozpr.DTA"), "x");
}

// Each name of a path is the one written when it exists so; only where it
// does not is a name of another case taken; where neither exists, the name
// stays as written. Beside the data folder "firma/demo/data" stands an
// empty "FIRMA": the data folder's files, its lock table among them, are
// its own.
TEST_F(Paths, AnExactNameIsUsedAsWrittenAnotherCaseOnlyWhereNoneIs) {
    Write("firma/demo/data/CI10.DTA", "x");
    Write("firma/demo/data/MZRozpr.dta", "x");
    Write("firma/demo/data/Sub/x.dta", "x");
    std::filesystem::create_directories(dir_ / "FIRMA");
    Write("data.adr", ProgramFolder("firma/demo/data") + "\r\n");
    const std::string data = (dir_ / "firma/demo/data").string();
    const struct {
        const char* what;
        std::string path, want;
    } cases[] = {
        {"exact beside a folder of another case", DataPath("CI10.DTA"), data + "/CI10.DTA"},
        {"the lock table of the data folder", DataPath("FOT.tab"), data + "/FOT.tab"},
        {"only another case", DataPath("mzrozpr.DTA"), data + "/MZRozpr.dta"},
        {"neither", DataPath("Novy.dta"), data + "/Novy.dta"},
        {"nested names of another case", ProgramFolder("firma") + "DEMO\\Data\\sub\\X.DTA", data + "/Sub/x.dta"},
        {"below a missing folder", ProgramFolder("firma") + "Demo\\nic\\X.DTA", (dir_ / "firma/demo/nic/X.DTA").string()},
        // Capitals lead into the folder that is spelled so: a path is never
        // made of a key upper-cased for comparing.
        {"an exact name wins over the rest of the path", ProgramFolder("FIRMA") + "DEMO\\DATA\\CI10.DTA",
         (dir_ / "FIRMA/DEMO/DATA/CI10.DTA").string()},
    };
    for (const auto& c : cases) EXPECT_EQ(HostPath(c.path), c.want) << c.what;
    Write("firma/demo/data/fot.TAB", "");
    EXPECT_EQ(HostPath(DataPath("FOT.tab")), data + "/fot.TAB");
}

TEST_F(Paths, DrivesMapOfTheWorkingFolderPlacesDriveLetters) {
    Write("srv/ZIDO/MZ.PAR", "MZPRD : 1\r\n");
    Write("drives.map", "# this station\nF: " + (dir_ / "srv").string() + "\n");
    Write("data.adr", "F:\\zido\r\n");
    EXPECT_EQ(DataPath("mz.par"), "F:\\zido\\mz.par");
    EXPECT_EQ(HostPath(DataPath("mz.par")), (dir_ / "srv/ZIDO/MZ.PAR").string());
    EXPECT_EQ(ReadFirstLine(DataPath("mz.par")), "MZPRD : 1");
}

}  // namespace

namespace zido {
namespace {

// A message names a file of this machine with '/' alone, however the
// program put the path together; texts that are not such paths stay.
TEST(ShownSeparatorsTest, PathsOfThisMachineReadWithSlashesAlone) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Soubor /home/mzdy/data\\MZHM.DTA nelze otevřít"_cp, "Soubor /home/mzdy/data/MZHM.DTA nelze otevřít"_cp},
        {"/opt/prog/\\NAVODY\\fPr.nav", "/opt/prog/NAVODY/fPr.nav"},
        {"Obrázek /a b/prog\\mz8\\x.jpg chybí"_cp, "Obrázek /a b/prog/mz8/x.jpg chybí"_cp},
        {"Období 12\\2026, C:\\TMP\\X.TXT"_cp, "Období 12\\2026, C:\\TMP\\X.TXT"_cp},
        {"https://www.example.cz/a", "https://www.example.cz/a"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownSeparators(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace zido
