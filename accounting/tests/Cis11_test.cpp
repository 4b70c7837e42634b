// The pre-postings: records kept in the order of their numbers, a deleted
// one dropped when the list closes, the texts recoded.
#include "accounting/Cis11.h"

#include <gtest/gtest.h>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/cp.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using namespace forms;

tPrePosting PrePosting(std::string_view number, std::string_view text) {
    tPrePosting p{};
    p.number = number;
    p.text = FitText(text, 30);
    for (tPrePostingPair& pair : p.pairs) {
        pair.debitAccount = "000000";
        pair.debitCentre = "00000";
        pair.creditAccount = "000000";
        pair.creditCentre = "00000";
    }
    p.changeDate = "251231";
    return p;
}

class PrePostings : public EmployeeTest {
protected:
    std::vector<std::string> Numbers() const {
        std::vector<std::string> out;
        for (const tPrePosting& p : ReadFile<tPrePosting>("CI11.DTA")) out.push_back(p.number.str() + " " + CutBlanksRight(p.text.view()));
        return out;
    }
};

TEST_F(PrePostings, KeptInTheOrderOfTheirNumbers) {
    WriteFile<tPrePosting>("CI11.DTA", {PrePosting("003", "Mzdy"), PrePosting("010", "Pojisteni")});
    TfCis11& list = fCis11();
    // 005 is placed between 003 and 010; 010 changed to 001 moves to the top;
    // 003 deleted leaves a blank number at the top until the list closes.
    rig.script.Key(FunctionKey(4)).Wait(20).Type("005").Key(kVkDown).Wait(20).Type("Zalohy").Key(FunctionKey(2));
    rig.script.Key(kVkEnd).Key(kVkSpace).Wait(20).Type("001").Key(FunctionKey(2));
    rig.script.Then([this] {
        EXPECT_EQ(Numbers(), (std::vector<std::string>{"001 Pojisteni", "003 Mzdy", "005 Zalohy"}));
    });
    rig.script.Key(kVkDown).Key(FunctionKey(8));
    rig.script.Then([this] {
        EXPECT_EQ(Numbers(), (std::vector<std::string>{"    ", "001 Pojisteni", "005 Zalohy"}));
    });
    rig.script.Key(kVkEscape);
    list.OpenList();
    list.ShowModal();
    list.Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"001 Pojisteni", "005 Zalohy"}));
    // Every record written carries the day of the change.
    for (const tPrePosting& p : ReadFile<tPrePosting>("CI11.DTA")) EXPECT_EQ(p.changeDate.str(), ChangeDateToday());
}

// On a screen of 80 x 24 the edit window of a pre-posting stands whole and
// every pair's four fields stand whole beside their captions.
TEST_F(PrePostings, ThePairsStandWholeOn80x24) {
    WriteFile<tPrePosting>("CI11.DTA", {PrePosting("003", "Mzdy")});
    TfCis11& list = fCis11();
    rig.script.Resize({80, 24}).Key(kVkSpace).Wait(20).Then([&list, this] {
        ASSERT_NE(list.EditForm(), nullptr);
        EXPECT_LE(list.EditForm()->Width(), 80 * kCellWidth);
        for (int n = 1; n <= 10; ++n) {
            const std::string pair = FormatNumOf("##", n);
            for (const std::string& field : {Cat(pair, ".Účet M 000000 "_cp), Cat(pair, ".Stř. M 00000 "_cp),
                                             Cat(pair, ".Účet D 000000 "_cp), Cat(pair, ".Stř. D 00000 "_cp)})
                EXPECT_TRUE(rig.script.Shows(field)) << field << "\n" << rig.script.ScreenText();
        }
        // The list's columns as wide as their fields.
        EXPECT_TRUE(rig.script.Shows("003   Mzdy                           000000"));
    });
    rig.script.Key(kVkEscape).Key(kVkEscape);
    list.OpenList();
    list.ShowModal();
    list.Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

TEST_F(PrePostings, TextsAreRecodedFromTheKamenickyCodePage) {
    // "Čistá" in the Kamenický code page.
    WriteFile<tPrePosting>("CI11.DTA", {PrePosting("001", "\x80istA mzda")});
    TfCis11& list = fCis11();
    list.OpenList();
    list.RecodeTexts();
    list.Finish();
    EXPECT_EQ(ReadFile<tPrePosting>("CI11.DTA").at(0).text.str(), FitText("ČistA mzda"_cp, 30));
}

}  // namespace
}  // namespace zido::testing
