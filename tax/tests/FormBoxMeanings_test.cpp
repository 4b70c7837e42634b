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
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "tax/MZ5241t.h"
#include "tax/MZOPIS25.h"
#include "tax/MZPROHL.h"
#include "tax/MZROZU.h"
#include "tax/MZZADOSTROZU.h"
#include "tax/Mzvd.h"
#include "tax/tests/tax_fixture.h"
#include "ui/tests/page_dates.h"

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
    // An employee as the demo keeps one: the children and the spouse named
    // surname first, one child marked for the declaration.
    tEmployee e = EmployeeRecord("00012", "Novák Jan"_cp);
    e.child1Name = "*Horák Petr"_cp;
    e.child1BirthNo = "150101/1234";
    e.spouseName = "Horáková Eva"_cp;
    // The second page of the declaration fills the other parent when its
    // question is answered yes.
    SetPageText(fmzprohl2(), "eano", "X");
    // A box of a page: what the page holds in it ("" for a box the program
    // leaves to the user) and what its key line says.
    struct Box {
        const char* name;
        std::string holds, meaning;
    };
    // A page as it comes up: its boxes shown with their meanings once each
    // has the focus; a page without boxes has none.
    struct Look {
        std::function<TfFormPage&()> page;
        std::vector<Box> boxes;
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
        {{{of(fmzvd_1), {{"ebonus", "", "úhrn doplatků na daňovém bonusu z ročního zúčtování"_cp}}},
          {of(fmzvd_2), {{"e123kc", "", "měsíc 12, sl. 3, částka podle rozhodnutí"_cp}}},
          {of(fmzvd_3), {{"ekc7", "", "měsíc 7, sl. 11, částka odvedená finančnímu úřadu"_cp}}},
          {of(fmzvd_4),
           {{"edps", "", "osoba oprávněná k podpisu: jméno, příjmení, postavení"_cp},
            {"epost", "", "řádek pod zástupcem; program jej nevyplňuje"_cp}}}},
         [] {
             fMZROZU().FormActivate();
             fMZROZU().Button4Click();
         },
         [&] {
             rig.script.Key(forms::FunctionKey(7)).Then([] { fmzvd().bstart.SetFocus(); }).Key(forms::kVkReturn);
         },
         [&] { rig.script.Key(kVkEscape).Key(kVkEscape); }},
        {{{of(fMZPROHL),
           {{"edj1", "Horák"_cp, "dítě 1: příjmení (1. slovo jména)"_cp},
            {"edp1", "Petr", "dítě 1: jméno (2. slovo jména)"_cp},
            {"ez1", "", "dítě 1: zletilé dítě (X)"_cp},
            {"edod1", "", "dítě 1: dodatečně za kalendářní měsíce"_cp},
            {"exxx", "", "pole vpravo od zdaňovacího období; program je nevyplňuje"_cp}}},
          {of(fmzprohl2),
           {{"ejm", "Horáková"_cp, "druhý z poplatníků: příjmení (1. slovo jména)"_cp},
            {"eprijm", "Eva", "druhý z poplatníků: jméno (2. slovo jména)"_cp},
            {"eupl", "", "pole pod bydlištěm druhého z poplatníků; program je nevyplňuje"_cp}}}},
         [&] { fMZPROHL().FillFromEmployee(e); }},
        {{{of(fMZZADOSTROZU), {{"erc", "", "poplatník: rodné číslo"_cp}}}, {of(fmzzadostrozu2), {}}},
         [&] { fMZZADOSTROZU().FillFromEmployee(e); }},
        {{{of(fMZOPIS25),
           {{"Ejm1", "Horák"_cp, "dítě 1: příjmení (1. slovo jména)"_cp},
            {"Eprijm1", "Petr", "dítě 1: jméno (2. slovo jména)"_cp},
            {"d2m3", "", "dítě 2: 3. sloupec za rodným číslem; program jej nevyplňuje"_cp}}}},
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
            });
            for (const Box& box : look.boxes)
                rig.script
                    .Then([&] {
                        TfFormPage& page = look.page();
                        if (!box.holds.empty()) {
                            EXPECT_EQ(CutBlanks(PageText(page, box.name)), box.holds) << box.name;
                        }
                        ASSERT_TRUE(page.FindControl(box.name)->SetFocus()) << box.name;
                    })
                    .Then([&] {
                        EXPECT_TRUE(rig.script.Shows(std::string(box.name) + ": " + box.meaning))
                            << rig.script.ScreenText();
                    });
            rig.script.Key(kVkEscape);
        }
        road.after();
        road.open();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
}

// The dates of the advance-tax statement's sheets, of the bonus request,
// of the declaration and of the spouse's certificate, each box the pages'
// tables declare a date: held to the typed-date check where it is typed.
TEST_F(TaxFormBoxes, EveryDateBoxRefusesWhatIsNoDayWhereTyped) {
    rig.script.Resize({80, 24});
    // The declaration's first page is left with its second: Esc brings the
    // second up, Esc there ends the pair.
    const auto pair = [](forms::ScriptFrontEnd& s) { s.Key(kVkEscape).Key(kVkEscape); };
    ExpectDateBoxesOfPages(rig, messages_, {
        {{[]() -> TfFormPage& { return fmzvd_1(); }, [] { fmzvd_1().ShowModal(); }}, 7},
        {{[]() -> TfFormPage& { return fmzvd_4(); }, [] { fmzvd_4().ShowModal(); }}, 1},
        {{[]() -> TfFormPage& { return fMF5241(); }, [] { fMF5241().ShowModal(); }}, 3},
        {{[]() -> TfFormPage& { return fMZPROHL(); }, [] { fMZPROHL().ShowModal(); }, pair}, 1},
        {{[]() -> TfFormPage& { return fMZOPIS25(); }, [] { fMZOPIS25().ShowModal(); }}, 1},
    });
}

}  // namespace
}  // namespace zido::testing
