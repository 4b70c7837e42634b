// The setting of the standard dialogs' tests: a working folder of its own
// (the key files under "par\" are written there), a script front end on a
// manual clock, the initial look of the list windows and no support
// installed from other units.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/tests/rig.h"
#include "services/common/keyfiles.h"
#include "services/common/tests/paths_fixture.h"
#include "ui/base/Look.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/tests/dialog_support.h"

namespace zido::testing {

class DialogTest : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        ResetListLook();
        UseDialogSupport({});
    }
    void TearDown() override {
        UseDialogSupport({});
        ResetListLook();
        WorkFolderTest::TearDown();
    }

    // A background cell of a window of that width standing in the screen's
    // top left corner: the last column of its client area's first row, right
    // of the button there.
    static forms::Cell Background(int width) {
        return {(width + forms::kCellWidth - 1) / forms::kCellWidth - 2, 1};
    }
    // The names of the windows shown, bottom to top.
    std::vector<std::string> Windows() const {
        std::vector<std::string> names;
        for (const forms::Form* f : rig_.app.Forms()) names.push_back(f->Name());
        return names;
    }
    // The key files as the dialogs left them, written to disk.
    std::string Flushed(const std::string& rel) {
        ParFlush();
        return Read(rel);
    }

    forms::Rig rig_;
};

}  // namespace zido::testing
