// The company parameters for the statutory forms: the values of "FIRMA.PAR"
// of the working folder, the dialog, what it stores and what Esc leaves.
#include <gtest/gtest.h>

#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "registers/Firmpar.h"
#include "services/common/keyfiles.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/tests/soub_window.h"

namespace zido::testing {
namespace {

using namespace forms;

class FirmParameters : public SoubTest {};

TEST_F(FirmParameters, AStationWithoutTheFileGetsBlanksAndConfirmingWritesIt) {
    // The script is queued first and played while EditFirmParams runs the dialog. Fields count
    // from 1 and the stored parameters from 0, so Field(2) ends up in FirmParams()[1].
    rig.script
        .Then([] {
            EXPECT_EQ(fDotazy().Caption(), "Parametry firmy pro výkazy"_cp);
            EXPECT_EQ(fDotazy().Field(1)->Text(), std::string(20, ' '));
            EXPECT_EQ(fDotazy().Field(18)->Text(), "P");
            fDotazy().Field(2)->SetText("Novák-Ševčíková-Dlouhopříjmení-Nejdelší"_cp);
            // Typed in lower case, expected back as "F".
            fDotazy().Field(18)->SetText("f");
        })
        .Key(kVkReturn);
    EXPECT_TRUE(EditFirmParams());
    ASSERT_TRUE(ParFlush());
    const std::string file = Read("FIRMA.PAR");
    EXPECT_NE(file.find("typ_ds"), std::string::npos);
    EXPECT_EQ(FirmParams()[kTaxpayerType], "F");
    EXPECT_EQ(FirmParams()[1], "Novák-Ševčíková-Dlouhopříjmení-Nejde"_cp);  // cut to 36
    // The values are reset and loaded again, so the checks below see what the file gives back, not
    // what the dialog left in memory.
    ResetKeyFiles();
    LoadFirmParams();
    EXPECT_EQ(FirmParams()[kTaxpayerType], "F");
    EXPECT_EQ(FirmParams()[1].size(), 36u);
    EXPECT_EQ(FirmParams()[15], "    ");
}

TEST_F(FirmParameters, CancellingLeavesTheFileUnchanged) {
    Write("FIRMA.PAR", "c_ufo : 451\r\n");
    rig.script.Then([] { fDotazy().Field(16)->SetText("999"); }).Key(kVkEscape);
    EXPECT_FALSE(EditFirmParams());
    // Flushed even after Esc: a value wrongly left waiting would now reach the file and fail the
    // comparison.
    ParFlush();
    EXPECT_EQ(Read("FIRMA.PAR"), "c_ufo : 451\r\n");
    // The stored 451 is filled up to the four characters of its field.
    EXPECT_EQ(FirmParams()[15], "451 ");
    // The file has no line for this one, so it takes its default.
    EXPECT_EQ(FirmParams()[kTaxpayerType], "P");
}

}  // namespace
}  // namespace zido::testing
