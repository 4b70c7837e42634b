// The first start of a station on a shared data folder: the station's
// number and user code asked for, checked, kept in the working folder's
// "master.job" and shown in every protocol line of the station; and the
// first start of any working folder, which gets its own drives C: and A:.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "services/common/jobstore.h"
#include "services/common/message_capture.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "app/shell/Prog_entry.h"
#include "app/shell/Prog_station.h"
#include "app/shell/tests/prog_fixture.h"

namespace zido {
namespace {

using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;

TEST(StationIdentity, TheAnswersAreChecked) {
    const struct {
        const char* station;
        const char* user;
        std::optional<StationIdentity> identity;
    } cases[] = {
        {"1", "01", StationIdentity{"1", "01"}},
        {" 12 ", "7", StationIdentity{"12", "07"}},
        {"9999", "99", StationIdentity{"9999", "99"}},
        {"0", "01", std::nullopt},
        {"10000", "01", std::nullopt},
        {"A1", "01", std::nullopt},
        {"1", "00", std::nullopt},
        {"1", "100", std::nullopt},
        {"1", "", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<StationIdentity> got = CheckedStationIdentity(c.station, c.user);
        ASSERT_EQ(got.has_value(), c.identity.has_value()) << c.station << "/" << c.user;
        if (got) {
            EXPECT_EQ(got->station, c.identity->station);
            EXPECT_EQ(got->user, c.identity->user);
        }
    }
}

class FirstStart : public testing::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        testing::ClearModules();
        std::filesystem::create_directories(dir_ / "data");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        Forget();
    }
    // The raw lines of the data folder's protocol, without the empty-protocol line.
    std::vector<std::string> ProtocolLines() const {
        const std::string content = Read("data/PROTOKOL.PRT");
        std::vector<std::string> lines;
        for (std::size_t at = 80; at + 80 <= content.size(); at += 80)
            lines.push_back(content.substr(at + 1, static_cast<unsigned char>(content[at])));
        return lines;
    }

    // The drives.map a first start writes for the letters.
    std::string OwnDrives(std::string_view letters) const {
        std::string map = "# The station's own drives: nothing is written outside its folder.\n";
        for (char letter : letters)
            map += std::string(1, letter) + ":  " + (dir_ / std::string(1, static_cast<char>(letter + 'a' - 'A'))).string() +
                   "\n";
        // The root folder of the DBF exports goes with every map made.
        return map + "\\ORBENA3W\\  " + (dir_ / "ORBENA3W").string() + "\n";
    }

    ScopedModules modules_;
    testing::ProgScript rig_;
};

TEST_F(FirstStart, ANewStationGivesItsNumberAndUserCode) {
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows("NOVÁ STANICE NA SPOLEČNÝCH DATECH"_cp)); })
        .Type("2")
        .Key(kVkDown)
        .Type("0")  // no user 00: asked again, with the answers kept
        .Key(kVkReturn)
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("Údaj Kód uživatele je chybný"_cp)); })
        .Key(kVkReturn)
        .Key(kVkDown)
        .Type("02")
        .Key(kVkReturn)
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("ORBENA 02")); })
        .Key(kVkEscape);
    EXPECT_EQ(RunProgram(rig_.script), 0);
    EXPECT_TRUE(rig_.script.Finished());
    // Kept in the station's own copy, not in the data folder's.
    EXPECT_EQ(JobGetIn(ProgramFolder() + "/", "POCITAC"), "2");
    EXPECT_EQ(JobGetIn(ProgramFolder() + "/", "UZIVATEL"), "02");
    EXPECT_FALSE(Exists("data/master.job"));
    const std::vector<std::string> lines = ProtocolLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(" 2 02 * START - Zido")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" 2 02 * KONEC - Zido")) << lines[1];
    // The first start gave the station its own C: and A:.
    EXPECT_EQ(Read("drives.map"), OwnDrives("CA"));
    EXPECT_EQ(HostPath("C:\\or3\\ZIDO\\"), (dir_ / "c" / "or3" / "ZIDO").string() + "/");
    EXPECT_EQ(HostPath("\\ORBENA3W\\MZKONTA.DBF"), (dir_ / "ORBENA3W" / "MZKONTA.DBF").string());

    // The next start asks nothing.
    Forget();
    rig_.script.Key(kVkEscape);
    EXPECT_EQ(RunProgram(rig_.script), 0);
    EXPECT_TRUE(rig_.script.Finished());
}

// A second station that claims the number of a station already working on
// the data folder is warned and asked again; the company's user code is
// the same for both.
TEST_F(FirstStart, ANumberAnotherStationUsesIsWarnedOf) {
    tProtocolRecord first{};
    first.line = std::string("12.12.26 13:46:01 2 01 * START - Zido");
    tProtocolRecord other{};
    other.line = std::string("12.12.26 13:47:00 12 01 * START - Zido");
    Write("data/PROTOKOL.PRT", std::string(reinterpret_cast<const char*>(&first), sizeof first) +
                                   std::string(reinterpret_cast<const char*>(&other), sizeof other));
    EXPECT_TRUE(StationNumberInUse("2"));
    EXPECT_TRUE(StationNumberInUse("12"));
    EXPECT_FALSE(StationNumberInUse("1"));
    const std::string warning =
        "Stanice číslo 2 už na těchto datech pracuje. Každá stanice musí mít své číslo. Přesto ho použít?"_cp;
    // On a terminal of 80 x 24 the question, longer than a row, takes two.
    rig_.script.Resize({80, 24})
        .Type("2")
        .Key(kVkDown)
        .Type("01")
        .Key(kVkReturn)
        .Then([&] {
            const std::string screen = rig_.script.ScreenText();
            const std::size_t at = screen.find("Stanice číslo 2"_cp);
            ASSERT_NE(at, std::string::npos) << screen;
            // The caption's two rows joined again read the whole question.
            const std::size_t next = screen.find('\n', at);
            ASSERT_NE(next, std::string::npos) << screen;
            std::string first = screen.substr(at, screen.find("[x]", at) - at);
            first.erase(first.find_last_not_of(' ') + 1);
            std::string second = screen.substr(next + 1, screen.find('\n', next + 1) - next - 1);
            second.erase(0, second.find_first_not_of(' '));
            second.erase(second.find_last_not_of(' ') + 1);
            EXPECT_EQ(first + " " + second, warning) << screen;
        })
        .Key('N')
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("NOVÁ STANICE NA SPOLEČNÝCH DATECH"_cp)); })
        .Type("3")
        .Key(kVkReturn)
        .Key(kVkEscape);
    EXPECT_EQ(RunProgram(rig_.script), 0);
    EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
    EXPECT_EQ(JobGetIn(ProgramFolder() + "/", "POCITAC"), "3");
    EXPECT_EQ(JobGetIn(ProgramFolder() + "/", "UZIVATEL"), "01");
}

// The first start of a working folder maps C: and A: to folders of its
// own, so that the backups' and the outputs' default drives lead into it;
// a folder that started before, or maps its drives itself, keeps what it
// has, and a letter the data folder is named on is left as it leads.
TEST_F(FirstStart, AFirstStartMapsCAndAToFoldersOfItsOwn) {
    const struct Case {
        const char* what;
        std::function<void()> before;
        std::string map;  // drives.map afterwards, "-" for none
        std::string message;
    } cases[] = {
        {"a new working folder", [] {}, OwnDrives("CA"), ""},
        {"a working folder that started before", [&] { JobSetIn("", "POCITAC", "1"); }, "-", ""},
        {"a working folder that maps its drives", [&] { Write("drives.map", "D: /srv/d\n"); }, "D: /srv/d\n", ""},
        {"a data folder named on C:", [&] { Write("data.adr", "C:\\ZIDO\\\r\n"); }, OwnDrives("A"), ""},
        {"a file where the folder of C: would be: said, no map written",
         [&] { Write("c", "a file"); },
         "-",
         "Vlastní mechaniky stanice (drives.map a jejich složky) nelze založit, chyba 183. Nezmapované mechaniky vedou "_cp
         "do kořene tohoto počítače, kam se nic nezapíše."_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"drives.map", "master.job", "c", "a", "ORBENA3W"}) std::filesystem::remove_all(dir_ / name);
        Write("data.adr", ProgramFolder("data") + "\r\n");
        c.before();
        Forget();
        ScopedMessageCapture messages;
        MapOwnDrivesOnFirstStart();
        EXPECT_EQ(Exists("drives.map") ? Read("drives.map") : "-", c.map);
        EXPECT_EQ(messages.messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        if (c.map == OwnDrives("CA")) {
            EXPECT_TRUE(std::filesystem::is_directory(dir_ / "c"));
            EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a"));
            EXPECT_TRUE(std::filesystem::is_directory(dir_ / "ORBENA3W"));
        }
    }
}

TEST_F(FirstStart, EscLeavesTheStationUnnamedUntilItsNextStart) {
    rig_.script.Key(kVkEscape).Then([&] { EXPECT_TRUE(rig_.script.Shows("ORBENA ")); }).Key(kVkEscape);
    EXPECT_EQ(RunProgram(rig_.script), 0);
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_FALSE(Exists("master.job"));
    EXPECT_TRUE(IsNewStationOfSharedData());
}

}  // namespace
}  // namespace zido
