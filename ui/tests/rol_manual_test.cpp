// The manual window of a list window (Ctrl+F1): the file of the window's
// name in the program folder's NAVODY folder, its hidden lines, and the
// text the user writes after F2, kept in the data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/memo.h"
#include "rol_list.h"
#include "services/common/paths.h"
#include "services/common/tests/readonly_folder.h"
#include "services/cp.h"
#include "ui/base/Manual.h"

namespace zido::testing {
namespace {

using namespace forms;

TEST(ManualNameTest, NamesAreCleanedForAFileName) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"fPr", "fPr"},
        {"Mzdy a platy", "Mzdyaplaty"},
        {"Účet: 1/2?"_cp, "Ucet_1_2_"},
        {"a\"b.c\\d*e", "a_b_c_d_e"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanManualName(c.in), c.out) << c.in;
}

TEST(ManualNameTest, LinesBeginningWithAnAmpersandAreHidden) {
    EXPECT_EQ(ManualLines("Návod\r\n&F:\\NAVODY\\fPr.nav\r\n\r\nKonec"_cp),
              (std::vector<std::string>{"Návod"_cp, "", "Konec"}));
    EXPECT_TRUE(ManualLines("").empty());
}

class ManualTest : public WorkFolderTest {
protected:
    void TearDown() override {
        ResetKeyFiles();
        WorkFolderTest::TearDown();
    }
    forms::Rig rig;
    TestList list{"fPr"};
};

TEST_F(ManualTest, CtrlF1ShowsTheManualOfTheWindow) {
    Write("NAVODY/fPr.nav", "Mzdy\r\n&skryto\r\nPlaty\r\n");
    list.Open(5, 10);
    rig.script.Key(kCtrlCode + FunctionKey(1));
    rig.script.Then([&] {
        auto* memo = fHint().Find<Memo>("Memo1");
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"Mzdy", "Platy"}));
        EXPECT_TRUE(fHint().Found());
        EXPECT_TRUE(rig.script.Shows("Platy"));
        EXPECT_FALSE(rig.script.Shows("skryto"));
    });
    rig.script.Key(kVkEscape).Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(Read("NAVODY/fPr.nav"), "Mzdy\r\n&skryto\r\nPlaty\r\n") << "a manual read is not written";
    list.Finish();
}

// The program folder is read-only to the program: a manual the user writes
// goes to the data folder, and is shown from there afterwards.
TEST_F(ManualTest, AManualWrittenAfterF2GoesToTheDataFolder) {
    Write("prog/NAVODY/jiny.nav", "Jiný návod\r\n"_cp);
    Write("prog.adr", ProgramFolder("prog") + "\r\n");
    std::filesystem::create_directories(dir_ / "data");
    Write("data.adr", ProgramFolder("data") + "\r\n");
    ResetFolderCaches();
    MakeReadOnly(dir_ / "prog");
    const std::vector<std::string> before = FolderListing(dir_ / "prog");

    list.Open(5, 10);
    rig.script.Key(kCtrlCode + FunctionKey(1));
    rig.script.Then([&] {
        EXPECT_FALSE(fHint().Found());
        EXPECT_FALSE(Exists("prog/NAVODY/fPr.nav"));
        EXPECT_FALSE(Exists("data/NAVODY")) << "nothing is made before something is written";
    });
    rig.script.Key(FunctionKey(2)).Type("Nový text"_cp).Key(kVkEscape).Key(kVkEscape);
    list.ShowModal();
    list.Finish();
    const std::string saved = Read("data/NAVODY/fPr.nav");
    EXPECT_EQ(saved.rfind("Nový text\r\n&"_cp, 0), 0u) << saved;
    EXPECT_NE(saved.find("fPr.nav\r\n"), std::string::npos) << saved;
    EXPECT_NE(ParGet("par\\okna2.par", " HintWidth"), "");

    // The next Ctrl+F1 shows the user's own text.
    list.Open(5, 10);
    rig.script.Key(kCtrlCode + FunctionKey(1)).Then([&] {
        EXPECT_TRUE(fHint().Found());
        EXPECT_TRUE(rig.script.Shows("Nový text"_cp));
    });
    rig.script.Key(kVkEscape).Key(kVkEscape);
    list.ShowModal();
    list.Finish();
    EXPECT_EQ(FolderListing(dir_ / "prog"), before);
    MakeWritable(dir_ / "prog");
}

}  // namespace
}  // namespace zido::testing
