// The program folder as the repository delivers it: the titles of the
// stored reports and the report viewer's own help.
#include <gtest/gtest.h>

#include "platform/forms/keys.h"
#include "pozri_fixture.h"
#include "ui/dialogs/Help.h"
#include "ui/spool/Spool.h"

namespace zido::testing {
namespace {

class DeliveredProgramFolder : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        Write("prog.adr", std::string(ZIDO_DELIVERED_PROGRAM_FOLDER) + "\r\n");
        ResetFolderCaches();
    }
};

TEST_F(DeliveredProgramFolder, TheStoredReportsListOpensWithTheTitlesOfTheProgramsReports) {
    ShowHelpTopic(kStoredReportsHelp);  // writes "help.TXT" into the working folder
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(CutBlanksRight(list.Entries()[0].title.view()), "Nápověda programu"_cp);
    list.Finish();
}

TEST_F(DeliveredProgramFolder, F1InTheViewerShowsItsHelp) {
    WriteReport("MZ38.txt", {"a"}, 10);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    rig.script.Key(forms::FunctionKey(1)).Then([&] {
        EXPECT_EQ(v.RememberedReport(), "MZ38.txt");
        EXPECT_TRUE(rig.script.Shows("Nápověda k prohlížeči sestav"_cp));
        EXPECT_TRUE(rig.script.Shows("tisk na tiskárnu"_cp));
    });
    rig.script.Key(forms::kVkEscape).Key(forms::kVkEscape);
    v.ShowModal();
    v.Finish();
    EXPECT_TRUE(rig.script.Finished());
}

}  // namespace
}  // namespace zido::testing
