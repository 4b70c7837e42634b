// The door of every command that takes a drive letter: a place on a letter
// the station does not map is said, and the data folder's own folder
// offered; taken, a line of drives.map sends the letter (or the part of it)
// there, declined nothing is mapped or made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "services/common/message_capture.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/dialogs/DrivePlace.h"
#include "ui/tests/choosers_fixture.h"

namespace zido {
namespace {

namespace fs = std::filesystem;

class DrivePlaceDoor : public testing::ChooserTest {};

TEST_F(DrivePlaceDoor, ALetterTheStationDoesNotMapIsSaidAndTheDataFoldersOwnFolderOffered) {
    struct Case {
        const char* what;
        std::string dataFolder;  // data.adr, empty: the working folder
        std::string progFolder;  // prog.adr, empty: the working folder
        std::string extraMap;    // lines of drives.map besides C:
        std::string place, prefix, own;
        char answer;             // to the offer; 0: none is shown
        bool taken;
        std::string line;        // the line drives.map gets, empty: none
        std::string mapped;      // HostPath of the place afterwards below the test's folder, empty: not asked
        std::vector<std::string> messages;
    };
    const std::string under = (dir_ / "zal").string();
    const Case cases[] = {
        {"a place a line covers: nothing asked", "", "", "", "c:\\XML\\x.xml", "C:", "DISKY\\C\\", 0, true, "",
         "c/XML/x.xml", {}},
        {"a path without a drive letter: nothing asked", "", "", "", "XML\\x.xml", "", "", 0, true, "", "", {}},
        {"a letter the map does not name, taken: the whole letter goes to DISKY\\Q", "", "", "", "q:\\XML\\x.xml", "Q:",
         "DISKY\\Q\\", 'A', true, "Q: " + (dir_ / "DISKY" / "Q").string() + "\n", "DISKY/Q/XML/x.xml", {}},
        {"declined: nothing mapped or made", "", "", "", "q:\\XML\\x.xml", "Q:", "DISKY\\Q\\", 'N', false, "", "", {}},
        {"a line of another part of the drive does not cover the place", "", "", "Q:\\or3 " + under + "\n",
         "q:\\x.xml", "Q:", "DISKY\\Q\\", 'N', false, "", "", {}},
        {"the copy folders of a backup go to ZALOHY", "", "", "", "r:\\or3\\ZIDO\\", "R:\\or3", "ZALOHY\\", 'A', true,
         "R:\\or3 " + (dir_ / "ZALOHY").string() + "\n", "ZALOHY/ZIDO/", {}},
        {"the data folder on that letter: a line would move it, so it is refused and said", "S:\\DATA\\", "", "",
         "s:\\x.xml", "S:", "DISKY\\S\\", 0, false, "", "",
         {"Mechanika S: není v mapě mechanik této stanice (drives.map) a vede do kořene tohoto počítače, kde je i "_cp
          "datová nebo programová složka. Doplňte ji do drives.map, nic se nezapíše."_cp}},
        {"the program folder on that letter: a line would move it, so it is refused and said", "", "T:\\PROG\\", "",
         "t:\\XML\\x.xml", "T:", "DISKY\\T\\", 0, false, "", "",
         {"Mechanika T: není v mapě mechanik této stanice (drives.map) a vede do kořene tohoto počítače, kde je i "_cp
          "datová nebo programová složka. Doplňte ji do drives.map, nic se nezapíše."_cp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "DISKY");
        fs::remove_all(dir_ / "ZALOHY");
        fs::remove(dir_ / "data.adr");
        fs::remove(dir_ / "prog.adr");
        if (!c.dataFolder.empty()) Write("data.adr", c.dataFolder + "\r\n");
        if (!c.progFolder.empty()) Write("prog.adr", c.progFolder + "\r\n");
        const std::string map = map_ + c.extraMap;
        Write("drives.map", map);
        ResetFolderCaches();
        ScopedMessageCapture messages;
        if (c.answer)
            rig_.script
                .Then([&] {
                    EXPECT_TRUE(rig_.script.Shows("Mechanika " + c.prefix.substr(0, 2) +
                                                  " není v mapě mechanik této stanice (drives.map)"_cp))
                        << rig_.script.ScreenText();
                })
                .Key(c.answer);
        const bool taken = c.prefix.size() == 2 ? DrivePlaceMapped(c.place) : PlaceMapped(c.place, c.prefix, c.own);
        EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(Read("drives.map"), map + c.line);
        EXPECT_EQ(messages.messages(), c.messages);
        if (!c.mapped.empty()) {
            EXPECT_EQ(HostPath(c.place), (dir_ / c.mapped).string());
        }
        if (!c.line.empty()) {
            EXPECT_TRUE(fs::is_directory(HostPath(c.own)));
        }
        if (!c.taken) {
            EXPECT_FALSE(fs::exists(dir_ / "DISKY"));
        }
    }
}

}  // namespace
}  // namespace zido
