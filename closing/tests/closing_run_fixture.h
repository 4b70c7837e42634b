// The month closing pressed again from the main window, for the tests that
// run it from the stage its data folder keeps.
#pragma once

#include <gtest/gtest.h>

#include "closing/MonthClosing.h"
#include "net/tests/run_window_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/ProcessingStage.h"

namespace zido::testing {

class ClosingRunTest : public NetTest {
protected:
    // The closing from the stored stage, as the main window starts it. The
    // company's two windows, which a closing that gets that far shows
    // first, are left as shown (`reachesCompany`).
    void Close(bool reachesCompany = true) {
        if (reachesCompany) rig.script.Key(forms::kVkEscape).Key(forms::kVkEscape);
        const tProcessingStage stage = ReadFile<tProcessingStage>("MZRozpr.dta").at(0);
        fMZNR().ClearRunOnce();
        fMZNR().FormActivate(stage);
        EXPECT_TRUE(rig.script.Finished());
    }
};

}  // namespace zido::testing
