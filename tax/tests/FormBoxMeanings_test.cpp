// The tax forms' pages on blank paper at 80x24: every box that takes the
// focus says on the key line what the form asks there, each page opened as
// its module opens it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "tax/MZOPIS25.h"
#include "tax/MZPROHL.h"
#include "tax/MZROZU.h"
#include "tax/MZZADOSTROZU.h"
#include "tax/Mzvd.h"
#include "tax/tests/tax_fixture.h"

namespace zido::testing {
namespace {

using forms::kVkEscape;

class TaxFormBoxes : public TaxTest {
protected:
    void TearDown() override {
        fmzvd().Finish();
        for (TfFormPage* page : std::initializer_list<TfFormPage*>{&fMZPROHL(), &fmzprohl2(), &fMZZADOSTROZU(),
                                                                  &fmzzadostrozu2(), &fMZOPIS25()}) {
            page->Hide();
            page->ForgetPageImage();
        }
        TaxTest::TearDown();
    }
};

TEST_F(TaxFormBoxes, EveryBoxSaysWhatTheFormAsks) {
    SetChosenYearContext(YearContextOf(2025, YearFiles::Archives));
    ParSet(DataPath("MZ.PAR"), "MZRZROK", "2025");
    const tEmployee e = EmployeeRecord("00012", "Novák Jan"_cp);
    // A page as it comes up: its box shown with its meaning once it has
    // the focus; a page without boxes has no box named.
    struct Look {
        std::function<TfFormPage&()> page;
        const char* box;
        std::string meaning;
    };
    // A module's road to its pages, each left with Esc, which brings up the
    // next one.
    struct Road {
        std::vector<Look> pages;
        std::function<void()> open;
        // What the road takes before its first page and after its last.
        std::function<void()> before = [] {};
        std::function<void()> after = [] {};
    };
    // A page by its accessor, whichever class it is of.
    const auto of = [](auto f) { return [f]() -> TfFormPage& { return f(); }; };
    const std::vector<Road> roads = {
        // The statement's sheets from the hub's monthly rows: F7 and "start".
        {{{of(fmzvd_1), "ebonus", "úhrn doplatků na daňovém bonusu z ročního zúčtování"_cp},
          {of(fmzvd_2), "e123kc", "měsíc 12, sl. 3, částka podle rozhodnutí"_cp},
          {of(fmzvd_3), "ekc7", "měsíc 7, sl. 11, částka odvedená finančnímu úřadu"_cp},
          {of(fmzvd_4), "edps", "osoba oprávněná k podpisu: jméno, příjmení, postavení"_cp}},
         [] {
             fMZROZU().FormActivate();
             fMZROZU().Button4Click();
         },
         [&] {
             rig.script.Key(forms::FunctionKey(7)).Then([] { fmzvd().bstart.SetFocus(); }).Key(forms::kVkReturn);
         },
         [&] { rig.script.Key(kVkEscape).Key(kVkEscape); }},
        {{{of(fMZPROHL), "eztp3", "dítě 3: držitel průkazu ZTP/P"_cp},
          {of(fmzprohl2), "ezamest", "zaměstnavatel druhého z poplatníků: název"_cp}},
         [&] { fMZPROHL().FillFromEmployee(e); }},
        {{{of(fMZZADOSTROZU), "erc", "poplatník: rodné číslo"_cp},
          {of(fmzzadostrozu2), nullptr, ""}},
         [&] { fMZZADOSTROZU().FillFromEmployee(e); }},
        {{{of(fMZOPIS25), "d2m3", "dítě 2: měsíce uplatnění na 3. a další dítě"_cp}},
         [&] { fMZOPIS25().FillFromEmployee(e); }},
    };
    rig.script.Resize({80, 24});
    for (const Road& road : roads) {
        road.before();
        for (const Look& look : road.pages) {
            rig.script.Then([&] {
                TfFormPage& page = look.page();
                ASSERT_EQ(rig.app.ActiveForm(), &page) << page.Name();
                EXPECT_EQ(UnexplainedValueBoxes(page), std::vector<std::string>()) << page.Name();
                if (look.box) {
                    ASSERT_TRUE(page.FindControl(look.box)->SetFocus()) << look.box;
                }
            });
            if (look.box)
                rig.script.Then([&] {
                    EXPECT_TRUE(rig.script.Shows(std::string(look.box) + ": " + look.meaning)) << rig.script.ScreenText();
                });
            rig.script.Key(kVkEscape);
        }
        road.after();
        road.open();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
}

}  // namespace
}  // namespace zido::testing
