// The standing items through their window (script front end): one employee
// gets an allowance, a deduction with its payee account, an execution with
// its claim type and coefficient, and the generated tax credits; the
// listings by employee and by key line for line.
#include <gtest/gtest.h>

#include <sstream>

#include "employee_fixture.h"
#include "employees/MZPsk.h"
#include "employees/MzOdp.h"
#include "employees/MzKonta.h"
#include "employees/MZsoudyakt.h"
#include "employees/MzPS.h"
#include "registers/KodyBank.h"
#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "registers/Cis60.h"
#include "services/common/dates.h"
#include "services/common/message_capture.h"
#include "services/codepage.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/ProcessingStage.h"
#include "services/common/text.h"

namespace zido::testing {
namespace {

using namespace forms;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(CutBlanksRight(line));
    }
    return lines;
}

class MzPSWindow : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        // The table of legal values (the credits' amounts).
        InstallLegalTable();
        tEmployee e = EmployeeRecord("00001", "Dvořák Petr"_cp);
        e.taxMethod = 0;
        e.reducedCapacity = "CI  ";
        e.child1Name = Padded("*Anna", 20);
        e.child2Name = Padded("*Jan", 20);
        e.leaveDate = "00000000";
        e.costCentre = "00020";
        WriteEmployees({e});
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("064", "Exekuce"), SheetKey("101", "Osobní příplatek"_cp),
                                          SheetKey("180", "Součet"_cp), SheetKey("281", "Sleva na poplatníka"_cp),
                                          SheetKey("284", "Sleva invalidita"), SheetKey("332", "Sleva na děti"_cp),
                                          SheetKey("350", "Spoření"_cp)});
    }
    static std::string Padded(std::string_view s, std::size_t n) { return FitText(s, n); }
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        for (const tStandingItem& i : ReadFile<tStandingItem>("PS.dta"))
            out.push_back(i.personalNo.str() + " " + std::to_string(i.key) + " " + std::to_string(i.sequence) + " " +
                          RealStr(i.amount, 1, 2) + " " + i.costCentre.str());
        return out;
    }
    // F4: personal number, key, sequence and amount typed, each left with
    // the arrow down.
    void NewItem(const std::string& key, const std::string& sequence, const std::string& amount) {
        rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Type(key).Key(kVkDown).Type(sequence).Key(kVkDown)
            .Type(amount).Key(kVkDown);
    }
    ScopedMessageCapture messages_;
};

// The claim type of an execution is asked until one is chosen (Esc asks
// again); the end of the program asked for ends the question, and the
// windows close without storing the item or its account.
TEST_F(MzPSWindow, TheClaimTypeAskedUntilChosenEndsWithTheProgram) {
    StandingItemsFromEmployee() = 0;
    fMzPS().OpenList();
    NewItem("64", "0", "3000");
    rig.script.Key(kVkEscape).Then([] { os::RequestEnd(); });
    fMzPS().ShowModal();
    os::ForgetEndRequest();
    fMzPS().Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_TRUE(Items().empty()) << ::testing::PrintToString(Items());
    EXPECT_TRUE(ReadFile<tDeductionAccount>("PSK.dta").empty());
}

// The fifth field of a new item is captioned as its key asks while the
// item is typed: the claim type once key 64 is left, the cost centre again
// when the key is changed to another.
TEST_F(MzPSWindow, TheFifthFieldsCaptionFollowsTheKeyAsItIsTyped) {
    StandingItemsFromEmployee() = 0;
    fMzPS().OpenList();
    const std::string claim = "Typ pohledávky"_cp;
    const std::string centre = "Středisko"_cp;
    rig.script.Key(FunctionKey(4))
        .Type("00001")
        .Key(kVkDown)
        .Then([&] { EXPECT_TRUE(rig.script.Shows(centre)) << rig.script.ScreenText(); })
        .Type("64")
        .Key(kVkDown)
        .Then([&] {
            EXPECT_TRUE(rig.script.Shows(claim)) << rig.script.ScreenText();
            EXPECT_FALSE(rig.script.Shows(centre)) << rig.script.ScreenText();
        })
        .Key(kVkUp)
        .Type("101")
        .Key(kVkDown)
        .Then([&] {
            EXPECT_TRUE(rig.script.Shows(centre)) << rig.script.ScreenText();
            EXPECT_FALSE(rig.script.Shows(claim)) << rig.script.ScreenText();
        })
        .Key(kVkEscape)
        .Type("a")
        .Key(kVkEscape);
    fMzPS().ShowModal();
    fMzPS().Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_TRUE(Items().empty()) << ::testing::PrintToString(Items());
}

TEST_F(MzPSWindow, AnEmployeesItemsAccountsAndCreditsAreEnteredAndListed) {
    StandingItemsFromEmployee() = 0;
    fMzPS().OpenList();
    // An allowance.
    NewItem("101", "0", "1500");
    rig.script.Key(FunctionKey(2));
    // A deduction: the account window opens on leaving the amount; a wrong
    // account is told and kept as typed, a right one normalised.
    NewItem("350", "1", "800");
    rig.script.Key(kVkDown).Type("19-2000145399").Key(kVkDown).Type("0800").Key(kVkDown).Type("123")
        .Key(kVkDown).Type("456").Key(kVkDown).Type("558").Key(FunctionKey(2));
    // An execution: the claim type chosen, then its account with the case
    // number and the coefficient.
    NewItem("64", "0", "3000");
    rig.script.Key(kVkDown).Key(kVkReturn)  // "Přednostní"
        .Key(kVkDown).Type("2500000006").Key(kVkDown).Type("2010").Key(kVkDown).Key(kVkDown).Type("9988").Key(kVkDown)
        .Key(kVkDown).Type("12 EX 345/25").Key(kVkDown).Type("012026").Key(kVkDown).Type("122026")
        .Key(kVkDown).Type("1").Key(FunctionKey(2));
    // The credits of the year's amounts, confirmed.
    rig.script.Key('G', ShiftState::Ctrl()).Key(FunctionKey(2)).Key(kVkReturn);
    rig.script.Key(kVkEscape);
    fMzPS().ShowModal();
    fMzPS().Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    for (const std::string& m : messages_.messages()) ADD_FAILURE() << m;

    EXPECT_EQ(Items(), (std::vector<std::string>{"00001 64 0 3000.00 PREDN", "00001 101 0 1500.00 00000",
                                                 "00001 281 0 2570.00 00020", "00001 284 0 210.00 00020",
                                                 "00001 332 0 3127.00 00020", "00001 350 1 800.00 00000"}));
    const auto accounts = ReadFile<tDeductionAccount>("PSK.dta");
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(static_cast<int>(accounts[0].key), 64);
    EXPECT_EQ(accounts[0].claimType.str(), "PREDN");
    EXPECT_EQ(accounts[0].caseNumber.str(), Padded("12 EX 345/25", 30));
    EXPECT_EQ(static_cast<double>(accounts[0].coefficient), 1.0);
    EXPECT_EQ(static_cast<double>(accounts[0].amount), 3000.0);
    EXPECT_EQ(static_cast<int>(accounts[1].key), 350);
    EXPECT_EQ(static_cast<int>(accounts[1].sequence), 1);
    EXPECT_EQ(accounts[1].bankAccount.str(), Padded("19-2000145399", 20));
    EXPECT_EQ(accounts[1].bankCode.str(), "0800");

    fMzPS().OpenList();
    fMzPS().PrintItems(1);
    fMzPS().PrintItems(2);
    fMzPS().Finish();
    const std::string title = std::string(94, ' ') + "Datum:" + TodayText() + "  L:   1";
    const std::vector<std::string> heading = {
        "", "", title, "", "                    Příplatky, srážky a konta, odpočit.pol."_cp, "",
        "  Osč Jméno                        Klíč                     Pč     Částka   Účet                 Kód  Var.symbol K.S. Spec.symbol"_cp,
        std::string(130, '=')};
    const std::string execution =
        "00001 Dvořák Petr                  064 Exekuce       PREDN  00      3000.00 2500000006           2010 9988       0000"_cp;
    const std::string caseLine = std::string(35, ' ') + "Č.J.: 12 EX 345/25"_cp;
    const std::string allowance = "00001 Dvořák Petr                  101 Osobní příplatek     00      1500.00"_cp;
    const std::string taxpayer = "00001 Dvořák Petr                  281 Sleva na poplatníka  00      2570.00"_cp;
    const std::string disability = "00001 Dvořák Petr                  284 Sleva invalidita     00       210.00"_cp;
    const std::string children = "00001 Dvořák Petr                  332 Sleva na děti        00      3127.00"_cp;
    const std::string saving =
        "00001 Dvořák Petr                  350 Spoření              01       800.00 19-2000145399        0800 456        0558 123"_cp;
    auto total = [](const std::string& amount) { return std::string(75 - amount.size(), ' ') + amount; };
    std::vector<std::string> byEmployee = heading;
    for (const std::string& line : {execution, caseLine, allowance, taxpayer, disability, children, saving,
                                    total("11207.00"), std::string(), total("11207.00"), std::string()})
        byEmployee.push_back(line);
    EXPECT_EQ(Lines(Read("MZ62.TXT")), byEmployee);
    std::vector<std::string> byKey = heading;
    for (const std::string& line :
         {execution, caseLine, total("3000.00"), std::string(), allowance, total("1500.00"), std::string(), taxpayer,
          total("2570.00"), std::string(), disability, total("210.00"), std::string(), children, total("3127.00"),
          std::string(), saving, total("800.00"), std::string(), total("11207.00"), std::string()})
        byKey.push_back(line);
    EXPECT_EQ(Lines(Read("MZ63.TXT")), byKey);
}

// The entry rules: refused keys, a taken sequence, keys 57 and 66 with
// sequence 00, and deleting an item of key 57 after the question deletes
// its account too.
TEST_F(MzPSWindow, TheEntryRulesRefuseAndDeletionAsksAndTakesTheAccount) {
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("057", "Výživné"_cp), SheetKey("101", "Osobní příplatek"_cp),
                                      SheetKey("180", "Součet"_cp), SheetKey("218", "Penzijní"_cp)});
    WriteFile<tStandingItem>("PS.dta", {Item("00001", 101, 0, 100)});
    StandingItemsFromEmployee() = 0;
    fMzPS().OpenList();
    // Summary and reserved keys: the key is emptied, Esc leaves the item
    // (its typing thrown away after the question, "a").
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Type("180").Key(kVkDown).Key(kVkEscape).Type("a");
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Type("218").Key(kVkDown).Key(kVkEscape).Type("a");
    // A taken key and sequence, on leaving the sequence and on saving after
    // the key was changed back up (the sequence not left again).
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Type("101").Key(kVkDown).Type("00").Key(kVkDown)
        .Key(kVkEscape).Type("a");
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Type("057").Key(kVkDown).Key(kVkUp).Type("101")
        .Key(kVkUp).Key(FunctionKey(2)).Key(kVkEscape).Type("a");
    // Key 57 takes sequence 00 whatever is typed; its account window opens.
    NewItem("57", "7", "1200");
    rig.script.Key(kVkDown).Type("19-2000145399").Key(kVkDown).Type("0800").Key(FunctionKey(2));
    rig.script.Then([] { fMzPS().GoToRow(2, 0); })
        .Key(FunctionKey(8)).Key('N').Key(FunctionKey(8)).Key('A').Key(kVkEscape);
    fMzPS().ShowModal();
    fMzPS().Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Součtový klíč nelze takto vykazovat !"_cp,
                                                              "Klíč je rezervován pro penzijní přip. nebo pro životní poj."_cp,
                                                              std::string(kItemExists), std::string(kItemExists)}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"00001 101 0 100.00 00010"}));
    EXPECT_TRUE(ReadFile<tDeductionAccount>("PSK.dta").empty());
}

// The payout accounts: a wrong account or a bank code the list of banks
// does not know is stored only when the user says so (No offered, and then
// F2 refuses the record), a second account of one personal number is
// refused, the listing "MZ06".
TEST_F(MzPSWindow, PayoutAccountsAreCheckedAndListed) {
    WriteEmployees({EmployeeRecord("00001", "Dvořák Petr"_cp), EmployeeRecord("00002", "Malá Eva"_cp)});
    std::filesystem::create_directories(dir_ / "prog" / "2");
    tBankCode banks[2]{};
    banks[0].name = Padded("Česká spořitelna"_cp, 50);
    banks[0].code = "0800";
    banks[1].name = Padded("Komerční banka"_cp, 50);
    banks[1].code = "0100";
    Write("prog/2/KodyBank.dta", std::string_view(reinterpret_cast<const char*>(banks), sizeof banks));
    OpenedFromEmployee() = false;
    fMzKonta().OpenList();
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Type("19-2000145399").Key(kVkDown).Type("0800")
        .Key(FunctionKey(2));
    // A wrong account: Enter takes the offered No and the cursor stays;
    // asked again, Yes stores it. An unknown bank code: No, then a known one.
    rig.script.Key(FunctionKey(4)).Type("00002").Key(kVkDown).Type("123-45").Key(kVkDown)
        .Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Caption(), "Chybný účet. Přesto uložit?"_cp); })
        .Key(kVkReturn)
        .Then([&] { EXPECT_EQ(fMzKonta().GetCurrentField(), 2); })
        .Key(FunctionKey(2))
        .Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Caption(), "Chybný účet. Přesto uložit?"_cp); })
        .Key('N')
        .Key(kVkDown)
        .Key('A')
        .Wait(20)
        .Type("9999")
        .Key(kVkDown)
        .Then([&] {
            EXPECT_EQ(rig.app.ActiveForm()->Caption(), "Kód banky 9999 není v číselníku bank. Přesto uložit?"_cp);
        })
        .Key('N')
        .Wait(20)
        .Type("0100")
        .Key(FunctionKey(2));
    rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Key(kVkEscape).Key(kVkEscape);
    fMzKonta().ShowModal();
    fMzKonta().PrintAccounts();
    fMzKonta().Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Pro toto os.číslo již bankovní účet existuje."_cp}));
    const std::string title = "                        " + std::string(40, ' ') + "D: " + TodayText() + " L:   1";
    EXPECT_EQ(Lines(Read("MZ06.TXT")),
              (std::vector<std::string>{
                  "", "", CutBlanksRight(title), "", "                    KONTA PRACOVNÍKŮ"_cp, "",
                  "  Osč Jméno                          účet                 Kód   Variabilní s. K.s. Specifický s."_cp,
                  std::string(100, '='),
                  "00001 Dvořák Petr                    19-2000145399        0800               0000"_cp,
                  "00002 Malá Eva                       123-45               0100               0000"_cp}));
}

// F5 renumbers an item and its account, refusing a sequence taken; Ctrl+P
// rewrites one key's amount in every item after the question.
TEST_F(MzPSWindow, TheSequenceChangeTakesTheAccountAlongAndAKeyIsRewritten) {
    WriteFile<tStandingItem>("PS.dta", {Item("00001", 101, 0, 100), Item("00001", 101, 1, 200),
                                        Item("00001", 350, 1, 800), Item("00002", 101, 0, 300)});
    WriteFile<tDeductionAccount>("PSK.dta", {[] {
        tDeductionAccount a{};
        a.personalNo = "00001";
        a.key = 350;
        a.sequence = 1;
        a.bankAccount = Padded("19-2000145399", 20);
        return a;
    }()});
    StandingItemsFromEmployee() = 0;
    fMzPS().OpenList();
    rig.script.Then([] { fMzPS().GoToRow(3, 0); }).Key(FunctionKey(5)).Type("3").Key(kVkReturn);
    rig.script.Then([] { fMzPS().GoToRow(1, 0); }).Key(FunctionKey(5)).Type("1").Key(kVkReturn);
    // A new value that is no number is refused; Esc then rewrites nothing.
    rig.script.Key('P', ShiftState::Ctrl()).Type("101").Key(kVkDown).Type("25x").Key(kVkReturn);
    rig.script.Key(kVkEscape).Type("a");
    rig.script.Key('P', ShiftState::Ctrl()).Type("101").Key(kVkDown).Type("250,5").Key(kVkReturn).Key(kVkReturn);
    rig.script.Key(kVkEscape);
    fMzPS().ShowModal();
    fMzPS().Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Items(), (std::vector<std::string>{"00001 101 0 250.50 00010", "00001 101 1 250.50 00010",
                                                 "00001 350 3 800.00 00010", "00002 101 0 250.50 00010"}));
    const auto accounts = ReadFile<tDeductionAccount>("PSK.dta");
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(static_cast<int>(accounts[0].sequence), 3);
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Tato položka už existuje. Nejdříve ji musíte zrušit nebo změnit její PC."_cp,
                                        "Údaj Nová hodnota je chybný"_cp}));
}

// Opened for one employee (F6 of the employee list): his rows are marked,
// the generation and the listing are refused there.
TEST_F(MzPSWindow, OpenedForOneEmployeeMarksHisRowsAndRefusesTheWholeFileActions) {
    WriteEmployees({EmployeeRecord("00001", "Dvořák Petr"_cp), EmployeeRecord("00002", "Malá Eva"_cp)});
    WriteFile<tStandingItem>("PS.dta", {Item("00001", 101, 0, 100), Item("00002", 101, 0, 300)});
    rig.script.Then([&] {
            EXPECT_EQ(fMzPS().GetCurrentRow(), 2);
            EXPECT_TRUE(rig.script.Shows("AKTIVNÍ OSČ"_cp));
        })
        .Key('G', ShiftState::Ctrl())
        .Key('O', ShiftState::Ctrl())
        .Key(kVkEscape);
    ShowStandingItemsOf(Employees()[1]);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::string refused = "NEPOVOLENÁ AKCE. Přistup z aktualizace pracovníků není povolen."_cp;
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{refused, refused}));
    EXPECT_EQ(StandingItemsFromEmployee(), 0);
}

// The credits take the amounts as the user confirmed them; answering "Ne"
// writes no item, and the confirmed amounts are kept in MZOdp.dta either way.
TEST_F(MzPSWindow, TheCreditsUseTheConfirmedAmounts) {
    StandingItemsFromEmployee() = 0;
    fMzPS().OpenList();
    rig.script.Key('G', ShiftState::Ctrl()).Type("2600").Key(FunctionKey(2)).Key(kVkDown).Key(kVkReturn);
    // The choice starts on the answer given last.
    rig.script.Key('G', ShiftState::Ctrl()).Type("2700").Key(FunctionKey(2)).Key(kVkUp).Key(kVkReturn);
    rig.script.Key(kVkEscape);
    fMzPS().ShowModal();
    fMzPS().Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Items(), (std::vector<std::string>{"00001 281 0 2700.00 00020", "00001 284 0 210.00 00020",
                                                 "00001 332 0 3127.00 00020"}));
    const auto kept = ReadFile<tTaxReliefAmounts>("MZOdp.dta");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(static_cast<int>(kept[0].taxpayerCredit), 2600);
    EXPECT_EQ(static_cast<int>(kept[1].taxpayerCredit), 2700);
    EXPECT_EQ(static_cast<int>(kept[1].secondChildCredit), 1860);
}

// Ctrl+G writes the credits of the month the next run processes: the
// employee who leaves on 15 October keeps his credits for October, and
// once October is closed (the next run processes November) they become 0.
TEST_F(MzPSWindow, TheCreditsOfALeaverGoAfterTheMonthHeLeavesIn) {
    tEmployee e = ReadFile<tEmployee>("pr2000.dta").at(0);
    e.leaveDate = "15102026";
    WriteEmployees({e});
    StandingItemsFromEmployee() = 0;
    struct Case {
        tProcessingStage stage;
        std::vector<std::string> items;
    } const cases[] = {
        {StageOf("HM", "10", "2026", '0'),
         {"00001 281 0 2570.00 00020", "00001 284 0 210.00 00020", "00001 332 0 3127.00 00020"}},
        {StageOf("NR", "10", "2026", 'P'),
         {"00001 281 0 0.00 00020", "00001 284 0 0.00 00020", "00001 332 0 0.00 00020"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage.stage.str());
        ASSERT_TRUE(WriteStage(c.stage));
        fMzPS().OpenList();
        rig.script.Key('G', ShiftState::Ctrl()).Key(FunctionKey(2)).Key(kVkReturn).Key(kVkEscape);
        fMzPS().ShowModal();
        fMzPS().Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(Items(), c.items);
    }
}

// The hint beside the amount of a credit key gives the monthly amounts of
// the processed year by the income tax act 586/1992 Sb. § 35ba and § 35c.
TEST_F(MzPSWindow, TheCreditHintsAreTheAmountsOfTheProcessedYear) {
    struct Case {
        const char* year;
        const char* key;
        std::string hint;
    } const cases[] = {
        {"2026", "281", "2570 Kč"_cp},
        {"2026", "332", "Dítě-1. 1267 Kč, 2. 1860 Kč, 3.a další 2320 Kč"_cp},
        {"2019", "281", "2070 Kč"_cp},
        {"2019", "332", "Dítě-1. 1267 Kč, 2. 1617 Kč, 3.a další 2017 Kč"_cp},
        {"2016", "332", "Dítě-1. 1117 Kč, 2. 1417 Kč, 3.a další 1717 Kč"_cp},
        {"2016", "284", "210 Kč"_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.key);
        ASSERT_TRUE(WriteStage(StageOf("HM", "03", c.year, '0')));
        StandingItemsFromEmployee() = 0;
        fMzPS().OpenList();
        rig.script.Key(FunctionKey(4)).Type("00001").Key(kVkDown).Type(c.key).Key(kVkDown).Then([&] {
            EXPECT_TRUE(rig.script.Shows(c.hint)) << Cp1250ToUtf8(rig.script.ScreenText());
        });
        rig.script.Key(kVkEscape).Type("a").Key(kVkEscape);
        fMzPS().ShowModal();
        fMzPS().Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
}

// F7 of the employee list: a new account with his personal number, then
// the edit window of the account he has.
TEST_F(MzPSWindow, ThePayoutAccountOfOneEmployeeIsAddedThenEdited) {
    rig.script.Type("19-2000145399").Key(kVkDown).Type("0800").Key(FunctionKey(2));
    ShowPayoutAccountOf(Employees()[0]);
    rig.script.Key(kVkDown).Type("0300").Key(FunctionKey(2));
    ShowPayoutAccountOf(Employees()[0]);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const auto accounts = ReadFile<tPayoutAccount>("Mzkonta.dta");
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].personalNo.str(), "00001");
    EXPECT_EQ(accounts[0].account.str(), Padded("19-2000145399", 20));
    EXPECT_EQ(accounts[0].bankCode.str(), "0300");
    EXPECT_FALSE(OpenedFromEmployee());
}

// The court-ordered payments in the orders of the listings: months of two
// years in order of year and month.
TEST(CourtPayments, StandInTheOrderOfTheListingMode) {
    auto payment = [](const std::string& pno, std::uint16_t key, const std::string& period) {
        tDeductionAccount p{};
        p.personalNo = pno;
        p.key = key;
        p.note2 = period;
        return p;
    };
    const std::vector<tDeductionAccount> file = {payment("00002", 361, "01/2026"), payment("00001", 364, "12/2025"),
                                                 payment("00001", 361, "01/2026"), payment("00001", 361, "12/2025")};
    auto order = [&](int mode) {
        std::vector<tDeductionAccount> v = file;
        SortCourtPayments(v, mode);
        std::vector<std::string> out;
        for (const tDeductionAccount& p : v)
            out.push_back(p.personalNo.str() + " " + std::to_string(p.key) + " " + p.note2.str().substr(0, 7));
        return out;
    };
    EXPECT_EQ(order(1), (std::vector<std::string>{"00001 361 12/2025", "00001 361 01/2026", "00001 364 12/2025",
                                                  "00002 361 01/2026"}));
    EXPECT_EQ(order(2), (std::vector<std::string>{"00001 361 12/2025", "00001 361 01/2026", "00002 361 01/2026",
                                                  "00001 364 12/2025"}));
    EXPECT_EQ(order(3), (std::vector<std::string>{"00001 361 12/2025", "00001 364 12/2025", "00001 361 01/2026",
                                                  "00002 361 01/2026"}));
    EXPECT_EQ(order(4), (std::vector<std::string>{"00001 361 12/2025", "00001 364 12/2025", "00001 361 01/2026",
                                                  "00002 361 01/2026"}));
}

TEST_F(MzPSWindow, CourtPaymentsAreListedByEmployeeAndByMonth) {
    auto payment = [](const std::string& pno, std::uint16_t key, long double amount, const std::string& period,
                      const std::string& bank) {
        tDeductionAccount p{};
        p.personalNo = pno;
        p.key = key;
        p.amount = Real48(amount);
        p.bankAccount = Padded(bank, 20);
        p.bankCode = "0800";
        p.note2 = period;
        return p;
    };
    WriteFile<tDeductionAccount>("mzsoudyn.dta", {payment("00001", 361, 500, "01/2026", "19-2000145399"),
                                                  payment("00001", 361, 400, "12/2025", "19-2000145399"),
                                                  payment("00001", 362, 99, "12/2025", std::string(kDeletedAccount))});
    SetCounter("MZSOUDYN", "    3");  // appended by hand: the listing by employee sorts first
    fMZsoudyakt().OpenList();
    fMZsoudyakt().PrintPayments(1);
    fMZsoudyakt().PrintPayments(3);
    fMZsoudyakt().Finish();
    const std::string title = std::string(94, ' ') + "Datum:" + TodayText() + "  L:   1";
    const std::vector<std::string> heading = {
        "", "", title, "",
        "                    Přehled placení srážek přikázaných soudem - klíče ML 357,361.362,363,364"_cp, "",
        "  Osč Jméno                        Kl  Pč MM/RRRR       Částka   Účet                  Kód  Var.symbol K.S. Spec.symbol"_cp,
        std::string(130, '=')};
    const std::string december =
        "00001 Dvořák Petr                  361 00 12/2025        400.00   19-2000145399        0800"_cp;
    const std::string january =
        "00001 Dvořák Petr                  361 00 01/2026        500.00   19-2000145399        0800"_cp;
    const std::string total = std::string(45, ' ') + "**          900.00";
    std::vector<std::string> expected = heading;
    for (const std::string& line : {december, january, total, std::string(), total, std::string()})
        expected.push_back(CutBlanksRight(line));
    for (const char* report : {"MZSOUDY1.TXT", "MZSOUDY2.TXT"}) {
        SCOPED_TRACE(report);
        std::vector<std::string> lines = Lines(Read(report));
        for (std::string& l : lines) l = CutBlanksRight(l);
        EXPECT_EQ(lines, expected);
    }
    EXPECT_EQ(ReadFile<tDeductionAccount>("mzsoudyn.dta").size(), 2u) << "the sort drops the deleted payment";
}

}  // namespace
}  // namespace zido::testing
