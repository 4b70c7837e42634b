// The program folder as the repository delivers it, read-only to the
// program: the titles of the stored reports and the report viewer's own help.
#include <gtest/gtest.h>

#include "platform/forms/keys.h"
#include "pozri_fixture.h"
#include "services/common/tests/readonly_folder.h"
#include "ui/base/Manual.h"
#include "ui/dialogs/Help.h"
#include "ui/pozri/Pozri_print.h"
#include "ui/spool/Spool.h"

namespace zido::testing {
namespace {

// Runs the report list, the viewer's help, the month guide and the printer control files against a
// copy of the delivered program folder. SetUp makes the copy read-only, notes its listing and
// points prog.adr at it; the folder caches are reset last so that the new path is used. TearDown
// compares the listing again to show that a test has changed nothing there.
class DeliveredProgramFolder : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        CopyReadOnly(ZIDO_DELIVERED_PROGRAM_FOLDER, dir_ / "delivered");
        before_ = FolderListing(dir_ / "delivered");
        Write("prog.adr", ProgramFolder("delivered") + "\r\n");
        ResetFolderCaches();
    }
    void TearDown() override {
        EXPECT_EQ(FolderListing(dir_ / "delivered"), before_) << "the program folder is only read";
        // Must precede the base class's teardown, since files in a folder without write permission
        // cannot be removed.
        MakeWritable(dir_ / "delivered");
        ViewerTest::TearDown();
    }
    std::vector<std::string> before_;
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
    // The first Escape leaves the help, the second closes the viewer.
    rig.script.Key(forms::kVkEscape).Key(forms::kVkEscape);
    v.ShowModal();
    v.Finish();
    EXPECT_TRUE(rig.script.Finished());
}

TEST_F(DeliveredProgramFolder, TheGuideOfTheMainWindowHasAText) {
    rig.script.Then([&] {
        EXPECT_TRUE(fHint().Found());
        EXPECT_TRUE(rig.script.Shows("Průvodce měsícem mezd"_cp));
    });
    rig.script.Key(forms::kVkEscape);
    fHint().ShowManual(ProgPath("\\NAVODY\\"), "MZ");
    EXPECT_TRUE(rig.script.Finished());
}

// The printer types offered in the system parameters send what their
// printers understand.
TEST_F(DeliveredProgramFolder, ThePrinterControlFilesGiveTheirSequences) {
    // The PCL start is split into two literals because a hex escape swallows all hex digits after
    // it, and E is one. The pitches go from wide to narrow: for PCL 10, 12 and 16.67 characters an
    // inch.
    const struct {
        const char* type;
        std::string init;
        PortSequences sequences;
    } cases[] = {
        {"EPSON", "\x1B@", {"\x1BP\x12", "\x1BM", "\x1BP\x0F"}},
        {"PCL", "\x1B" "E", {"\x1B(s10H", "\x1B(s12H", "\x1B(s16.67H"}},
    };
    for (const auto& c : cases) {
        PortSequences sequences;
        EXPECT_EQ(LoadPrinterControl(c.type, sequences), c.init) << c.type;
        EXPECT_EQ(sequences, c.sequences) << c.type;
    }
}

}  // namespace
}  // namespace zido::testing
