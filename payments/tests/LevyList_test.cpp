// The levy-account window through the keys: codes chosen and typed, the
// refusals of a wrong and of a taken code, the warning on an account, an
// account made by the closing kept, and the sort on closing only after a
// change.
#include "payments/LevyList.h"

#include <gtest/gtest.h>

#include "platform/forms/keys.h"
#include "registers/Org.h"
#include "registers/ZdravPoj.h"
#include "registers/tests/code_lists_fixture.h"
#include "payments/InsuranceOverview.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "ui/base/Handovers.h"
#include "services/common/paths.h"

namespace zido::testing {
namespace {

using namespace forms;

// The default account and bank code are complete, so that a test gets the account warning only
// where it types a wrong account itself.
tLevyAccount ListLevy(const std::string& code, const std::string& account = "19-2000145399",
                  const std::string& bank = "0800") {
    tLevyAccount r{};
    r.code = code;
    r.account = Padded(account, 19);
    r.bankCode = bank;
    r.variableSymbol = Padded("", 10);
    r.constantSymbol = "    ";
    r.amount = 0;
    return r;
}

class LevyAccounts : public CodeListTest {
protected:
    // The forms are shared by the tests, so they are closed here. Finish() may still sort the file
    // after a change and therefore has to run before the fixture's own clean-up.
    void TearDown() override {
        fMZOdv().Finish();
        fZdravPoj().Finish();
        CodeListTest::TearDown();
    }
    // Reads the file rather than the window, so it shows what was really stored. A deleted account
    // appears as its code followed by the dots.
    std::vector<std::string> Codes() const {
        std::vector<std::string> out;
        for (const tLevyAccount& r : ReadList<tLevyAccount>("mzodv.dta"))
            out.push_back(CutBlanksRight(r.code.view()) + "|" + CutBlanksRight(r.account.view()));
        return out;
    }
};

// "ZP" is accepted with any ending tried here, even with none, while the other groups need a known
// code: "PFAA" passes, "PFVP" and a bare "PF" do not.
TEST(LevyCodes, TypedCodesTheEditorAccepts) {
    struct Case {
        const char* code;
        bool valid;
    } cases[] = {{"DANZ", true}, {"SOCP", true}, {"ZP11", true}, {"ZPxy", true}, {"PFAA", true},
                 {"PFIP", true}, {"POCP", true}, {"DPII", true}, {"PFVP", false}, {"POAA", false},
                 {"ZP", true},   {"PF", false},  {"", false},    {"XXXX", false}};
    for (const Case& c : cases) EXPECT_EQ(TypedLevyCodeValid(c.code), c.valid) << c.code;
    EXPECT_EQ(LevyKinds().size(), 24u);
    // Indexes count from 0, so PFIP is the ninth entry of the choice list. The window test below
    // counts its key presses by this order.
    EXPECT_EQ(LevyKinds()[8].code, "PFIP");
    EXPECT_EQ(LevyKinds()[14].code, "POCP");
}

// Blanks around the digits are ignored, but one between them is refused. A single "D" may stand
// first, and only in a variable symbol: "D17" passes there and fails as another symbol.
TEST(LevyCodes, PaymentSymbolsAreDigits) {
    struct Case {
        const char* symbol;
        bool variable, valid;
    } cases[] = {{"0000123456", true, true}, {"  17      ", true, true}, {"D", true, true},   {"D17", true, true},
                 {"", true, true},           {"1*", true, false},         {"?", true, false},  {"12 34", true, false},
                 {"DD1", true, false},       {"D17", false, false},       {"0138", false, true}, {"01a8", false, false}};
    for (const Case& c : cases) EXPECT_EQ(PaymentSymbolValid(c.symbol, c.variable), c.valid) << c.symbol;
}

TEST_F(LevyAccounts, CodesChosenTypedRefusedAndTheClosingSorts) {
    // PFVP stands for an account made by the closing: no account, no bank code, and a code the
    // editor would not accept if typed.
    WriteList<tLevyAccount>("mzodv.dta", {ListLevy("DANZ"), ListLevy("SOCP"), ListLevy("PFVP", "", "    ")});
    WriteList<tHealthInsurer>("zdravpoj.dta", {});
    TfMZOdv& list = fMZOdv();
    list.OpenList();
    // The keys are only queued here and are played once ShowModal() runs. The checks in Then() run
    // at their place between the keys, while the window is in that state.
    rig.script
        // F4 offers the choice list first; left with Esc it gives 0000, and
        // a code typed in lower case instead is upper-cased and accepted.
        .Key(FunctionKey(4))
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Kód identifikace"_cp)); })
        .Key(kVkEscape)
        .Wait(20)
        .Type("pfaa")
        .Key(kVkDown)
        .Type("2000145399")
        .Key(FunctionKey(2))
        // A code of no kind: "Chybný kód".
        .Key(FunctionKey(4))
        .Key(kVkEscape)
        .Wait(20)
        .Type("XYZ1")
        .Key(kVkDown)
        .Then([&] { EXPECT_EQ(messages_.messages().back(), "Chybný kód"_cp); })
        .Key(kVkEscape)
        // A code the file has, typed: "Tento kód již existuje".
        .Key(FunctionKey(4))
        .Key(kVkEscape)
        .Wait(20)
        .Type("socp")
        .Key(kVkDown)
        .Then([&] { EXPECT_EQ(messages_.messages().back(), "Tento kód již existuje"_cp); })
        .Key(kVkEscape)
        // Chosen: entry 3 (SOCP) is taken and the choice is offered again,
        // standing on it; entry 9 gives PFIP.
        .Key(FunctionKey(4))
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(kVkReturn)
        .Then([&] {
            // Choosing a taken code gives the same refusal as typing it, but the user returns to
            // the choice list instead of the field.
            EXPECT_EQ(messages_.messages().back(), "Tento kód již existuje"_cp);
            EXPECT_TRUE(rig.script.Shows("Kód identifikace"_cp));
        });
    // Six steps down, from entry 3, where the list still stands, to entry 9.
    for (int i = 3; i < 9; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkReturn)
        .Key(FunctionKey(2))
        // The account made by the closing keeps its code; a wrong account
        // is only a warning.
        .Then([&] { list.GoToRow(3, static_cast<int>(RowPlacement::kKeepGridRow)); })
        .Key(kVkSpace)
        .Wait(20)
        .Type("1234567890")
        .Key(kVkDown)
        .Then([&] { EXPECT_EQ(messages_.messages().back(), "Chybný účet"_cp); })
        .Key(FunctionKey(2))
        // F8 on DANZ, confirmed.
        .Then([&] { list.GoToRow(1, static_cast<int>(RowPlacement::kKeepGridRow)); })
        .Key(FunctionKey(8))
        .Key('A')
        .Key(kVkEscape);
    // Returns when the last Escape closes the window; the file is then changed but not yet sorted.
    list.ShowModal();
    // Without this a script that stopped early would pass, because its remaining checks would
    // never have run.
    EXPECT_TRUE(rig.script.Finished());
    const std::vector<std::string> open = Codes();
    // Three accounts from the start plus PFAA and PFIP; the refused XYZ1 and the second SOCP left
    // nothing behind. New accounts stand at the end, and the deleted DANZ keeps its place with
    // dots for its account.
    ASSERT_EQ(open.size(), 5u);
    EXPECT_EQ(open[0].substr(0, 6), "DANZ|.");
    // Stored in spite of the warning about the account.
    EXPECT_EQ(open[2].substr(0, 15), "PFVP|1234567890");
    EXPECT_EQ(open[3].substr(0, 5), "PFAA|");
    EXPECT_EQ(open[4], "PFIP|");
    // The sort happens here: DANZ is dropped and the other four are put in order of code.
    list.Finish();
    const std::vector<std::string> sorted = Codes();
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0].substr(0, 4), "PFAA");
    EXPECT_EQ(sorted[1].substr(0, 4), "PFIP");
    EXPECT_EQ(sorted[2].substr(0, 4), "PFVP");
    EXPECT_EQ(sorted[3].substr(0, 4), "SOCP");
    // Nothing is left unsorted, so the counter of appended accounts is cleared as well.
    EXPECT_EQ(CutBlanks(JobGetIn(DataPath(""), "MZODV")), "");
}

TEST_F(LevyAccounts, AnAccountAnotherStationAddedMeanwhileIsTaken) {
    // The list is opened with DANZ alone. The refusal can therefore only come from looking at the
    // file again when the code is chosen.
    WriteList<tLevyAccount>("mzodv.dta", {ListLevy("DANZ")});
    TfMZOdv& list = fMZOdv();
    list.OpenList();
    rig.script
        .Then([&] {
            // Station 02 adds PFCP after this list was opened.
            WriteList<tLevyAccount>("mzodv.dta", {ListLevy("DANZ"), ListLevy("PFCP")});
        })
        .Key(FunctionKey(4));
    // Five steps down, from the first entry to the sixth, PFCP.
    for (int i = 1; i < 6; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkReturn)
        .Then([&] { EXPECT_EQ(messages_.messages().back(), "Tento kód již existuje"_cp); })
        .Key(kVkEscape)
        .Key(kVkEscape)
        .Type("a")  // the typing thrown away
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    // The other station's account is still there and no second PFCP was added.
    EXPECT_EQ(ReadList<tLevyAccount>("mzodv.dta").size(), 2u);
}

TEST_F(LevyAccounts, ASymbolWithAWildcardIsRefused) {
    WriteList<tLevyAccount>("mzodv.dta", {ListLevy("SOCP")});
    TfMZOdv& list = fMZOdv();
    list.OpenList();
    // Two steps down lead from the first field to the variable symbol. The attempt to store with
    // F2 after the refusal must not let the symbol through.
    rig.script.Key(kVkSpace)
        .Wait(20)
        .Key(kVkDown)
        .Key(kVkDown)
        .Type("1*")
        .Key(kVkDown)
        .Then([&] { EXPECT_EQ(messages_.messages().back(), "Chybný symbol"_cp); })
        .Key(FunctionKey(2))
        .Key(kVkEscape)
        .Type("a")  // the typing thrown away
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(CutBlanks(ReadList<tLevyAccount>("mzodv.dta")[0].variableSymbol.view()), "");
}

TEST_F(LevyAccounts, ClosingWithoutAChangeLeavesTheOrder) {
    // Out of order on purpose: a needless sort would put DANZ first and show up in the comparison
    // below.
    WriteList<tLevyAccount>("mzodv.dta", {ListLevy("SOCP"), ListLevy("DANZ")});
    TfMZOdv& list = fMZOdv();
    list.OpenList();
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"SOCP|19-2000145399", "DANZ|19-2000145399"}));
}

TEST_F(LevyAccounts, TheMainMenuOpensTheListAndCtrlRPrintsTheAnnualOverview) {
    WriteList<tLevyAccount>("mzodv.dta", {ListLevy("DANZ")});
    ScopedModules modules;
    // Puts the opening of the list into the registry, where the main menu finds it by its key.
    InstallLevyAccounts();
    int overviews = 0;
    // A counter stands in for the printing, so the test sees that the key reached the overview
    // without making a report.
    Modules().Register(kAnnualInsuranceOverview, [&overviews] { ++overviews; });
    const auto* open = Modules().Find(handover::kLevyAccounts);
    ASSERT_NE(open, nullptr);
    TfRol* list = (*open)();
    // Opening through the registry gives the same shared form as fMZOdv(), already prepared for
    // ShowModal().
    ASSERT_EQ(list, &fMZOdv());
    rig.script.Key(kCtrlCode + 'R').Then([&] { EXPECT_EQ(overviews, 1); }).Key(kVkEscape);
    list->ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(overviews, 1);
}

TEST_F(LevyAccounts, APartnerChosenGivesItsNumberAndBankData) {
    WriteList<tLevyAccount>("mzodv.dta", {ListLevy("SOCP", "", "    ")});
    // The first partner has no account, so picking the wrong one would leave the levy's account
    // blank and fail the test.
    tPartner office = BlankPartner();
    office.number = 1;
    office.adr1 = Padded("Finanční úřad"_cp, 30);
    tPartner social = BlankPartner();
    social.number = 2;
    social.adr1 = Padded("OSSZ Brno", 30);
    social.account = Padded("19-2000145399", 19);
    social.bankCode = "0710";
    WriteList<tPartner>("org.dta", {office, social});
    TfMZOdv& list = fMZOdv();
    list.OpenList();
    rig.script.Key(kVkSpace).Wait(20);
    // Six steps down, from the first field to the seventh, the partner.
    for (int field = 2; field < 8; ++field) rig.script.Key(kVkDown);
    // Return opens the partners, End goes to the last one and Return takes it; F2 then stores the
    // levy.
    rig.script.Key(kVkReturn).Key(kVkEnd).Key(kVkReturn).Key(FunctionKey(2)).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    const std::vector<tLevyAccount> stored = ReadList<tLevyAccount>("mzodv.dta");
    ASSERT_EQ(stored.size(), 1u);
    // The levy began without an account and a bank code, so all three values were filled in from
    // the chosen partner.
    EXPECT_EQ(stored[0].partnerNumber, 2);
    EXPECT_EQ(CutBlanks(stored[0].account.view()), "19-2000145399");
    EXPECT_EQ(stored[0].bankCode.view(), "0710");
}

}  // namespace
}  // namespace zido::testing
