// The standing items through their window (script front end): one employee
// gets an allowance, a deduction with its payee account, an execution with
// its claim type and coefficient, and the generated tax credits; the
// listings by employee and by key line for line.
#include <gtest/gtest.h>

#include <sstream>

#include "employee_fixture.h"
#include "employees/MZPsk.h"
#include "employees/MzKonta.h"
#include "employees/MzPS.h"
#include "platform/forms/keys.h"
#include "registers/Cis60.h"
#include "services/common/dates.h"
#include "services/common/message_capture.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"

namespace zido::testing {
namespace {

using namespace forms;

tSheetKey SheetKey(const std::string& key, std::string name) {
    tSheetKey k{};
    k.key = key;
    name.resize(25, ' ');
    k.name = name;
    k.permanent = "1";
    k.changed = "251231";
    std::string blank;
    for (auto* f : {&k.inHolidayAverage, &k.inHealthBase, &k.inSocialBase, &k.inUnionDues, &k.overtimeBudgetOrg,
                    &k.splitDebitByPerson, &k.splitCreditByPerson})
        *f = " ";
    k.debitAccount = "      ";
    k.creditAccount = "      ";
    for (auto& c : k.categories) {
        c.debit = "      ";
        c.credit = "      ";
    }
    k.ourNote = std::string(50, ' ');
    k.yourNote = std::string(50, ' ');
    k.reserve1 = std::string(30, ' ');
    k.reserve2 = std::string(30, ' ');
    return k;
}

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
        // The program folder with the table of the credits' amounts.
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/SLEVY.TXT", dir_ / "prog" / "mz8" / "SLEVY.TXT");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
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
    static std::string Padded(std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    }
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

}  // namespace
}  // namespace zido::testing
