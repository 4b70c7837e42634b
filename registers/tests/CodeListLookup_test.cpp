// Codes looked up in and picked from a code list reached by the name of its
// window.
#include <gtest/gtest.h>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Cis62.h"
#include "registers/CodeListLookup.h"
#include "services/common/ModuleRegistry.h"

namespace zido::testing {
namespace {

using namespace forms;

// Reaches the worker categories by the window name fCis62, through LookUpCode and PickCode. SetUp
// writes the codes 01, 03 and 05 and then calls InstallCodeListLookups, before a test asks for a
// code. A look-up wants an exact code and returns it with its name, while a pick shows the list
// and returns the chosen row, or nothing.
class CodeListLookups : public CodeListTest {
protected:
    void SetUp() override {
        CodeListTest::SetUp();
        WriteList("CI62.DTA", std::vector<tCategory>{CategoryRecord("01", "Dělníci"_cp), CategoryRecord("03", "Učni"_cp),
                                                     CategoryRecord("05", "Mistři"_cp)});
        InstallCodeListLookups();
    }
    void TearDown() override {
        fCis62().Finish();
        CodeListTest::TearDown();
    }
    ScopedModules modules_;
};

TEST_F(CodeListLookups, FindsACodeWithItsNameAndNothingElse) {
    const std::optional<CodeListEntry> found = LookUpCode("fCis62", "03");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->key, "03");
    EXPECT_EQ(found->name, "Učni"_cp);
    EXPECT_FALSE(LookUpCode("fCis62", "04"));
    EXPECT_FALSE(LookUpCode("fCis62", ""));
    // A list whose unit is not in the program gives nothing.
    EXPECT_FALSE(CodeListRegistered("fNikde"));
    EXPECT_FALSE(LookUpCode("fNikde", "03"));
    EXPECT_FALSE(PickCode("fNikde", "03"));
}

TEST_F(CodeListLookups, PicksFromTheListPositionedAtTheText) {
    // The list opens on 03, the text handed to PickCode, so one Down reaches 05 and Enter picks
    // it. The later pick ends with Escape and gives nothing, although 01 is in the list.
    rig.script.Wait(20).Key(kVkDown).Key(kVkReturn);
    const std::optional<CodeListEntry> picked = PickCode("fCis62", "03");
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->key, "05");
    EXPECT_EQ(picked->name, "Mistři"_cp);
    rig.script.Wait(20).Key(kVkEscape);
    EXPECT_FALSE(PickCode("fCis62", "01"));
}

}  // namespace
}  // namespace zido::testing
