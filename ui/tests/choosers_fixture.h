// The setting of the chooser tests: a working folder of its own (made the
// current folder), drives mapped to folders below it by a "drives.map" the
// test writes, and the window model over a script front end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/tests/rig.h"
#include "services/common/paths.h"
#include "services/common/tests/paths_fixture.h"

namespace zido::testing {

class ChooserTest : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        // Drive C is mapped too: no test ever reaches the machine's root.
        MapDrive('C', "c");
    }

    // Maps a drive letter to a folder below the working folder (made when missing).
    void MapDrive(char letter, const std::string& rel) {
        std::filesystem::create_directories(dir_ / rel);
        MapDriveTo(letter, (dir_ / rel).string());
    }
    // Maps a drive letter to any folder of the machine.
    void MapDriveTo(char letter, const std::string& host) {
        map_ += std::string(1, letter) + ":  " + host + "\n";
        Write("drives.map", map_);
        ResetFolderCaches();
    }
    void Folder(const std::string& rel) { std::filesystem::create_directories(dir_ / rel); }

public:

    // The cell of a line of a list box of a window, for clicks on that line.
    forms::Cell LineCell(const forms::Form& form, const forms::ListBox& list, int line) const {
        forms::CellRect cells = rig_.app.PlacementOf(form).CellsOf(list);
        return {cells.col + 1, cells.row + line - list.TopIndex()};
    }

    forms::Rig rig_;
    std::string map_;
};

}  // namespace zido::testing
