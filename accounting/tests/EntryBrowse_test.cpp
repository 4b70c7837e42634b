// The entry browse and the correction of the stack through it: numbering,
// side totals, the keys that add, insert, duplicate and cancel, the
// proposed amount, the date warnings, and the write-back of a balanced
// correction (an unbalanced one leaves the stack as it was).
#include "accounting/EntryBrowse.h"

#include <gtest/gtest.h>

#include "accounting/UnattachedEntries.h"
#include "accounting/tests/entries_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

using namespace forms;

TEST(EntryNumbers, NextNumberRunsThroughTheLinesOfAPrescription) {
    const std::pair<const char*, const char*> cases[] = {
        {"00000101", "00000102"}, {"MZ001298", "MZ001299"}, {"MZ001299", "MZ001301"}, {"MZ009999", "MZ010001"},
    };
    for (const auto& [from, next] : cases) EXPECT_EQ(NextEntryNumber(from), next) << from;
}

TEST(EntrySideTotals, SaldoIncomeAndZeroEntriesNeverCount) {
    tAccountingEntry cents = CrownEntry("MZ0801", "01", "521000", "331000", 0);
    cents.amount = 12345;  // 1.2345 counts as 1.23
    const SideTotals t = SideTotalsOf({CrownEntry("MZ0801", "02", "521000", "331000", 100),
                                       CrownEntry("MZ0801", "03", "701000", "331000", 50),
                                       CrownEntry("MZ0801", "04", "521000", "701000", 70),
                                       CrownEntry("MZ0801", "05", "521000", "000000", 1000, "SA"),
                                       CrownEntry("MZ0801", "06", "521000", "331000", 0), cents});
    EXPECT_EQ(t.debit, 1712300);
    EXPECT_EQ(t.credit, 1512300);
    EXPECT_EQ(t.Difference(), 200000);
}

class Correction : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        std::vector<tAccount> accounts;
        for (const char* a : {"000000", "331000", "336000", "521000", "524000"}) accounts.push_back(ChartAccount(a));
        WriteFile<tAccount>("CI10.DTA", accounts);
        WriteFile<tCostCentre>("CI30.DTA", {WorkshopCentre()});
        stack_ = {CrownEntry("MZ0801", "01", "521000", "331000", 100), CrownEntry("MZ0801", "02", "524000", "336000", 25),
                  CrownEntry("MZ0802", "01", "521000", "000000", 40), CrownEntry("MZ0802", "02", "000000", "331000", 40)};
        WriteFile<tAccountingEntry>("MZuc.dta", stack_);
    }
    void TearDown() override {
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    std::vector<std::string> Rows(const std::vector<tAccountingEntry>& entries) const {
        std::vector<std::string> out;
        for (const tAccountingEntry& e : entries)
            out.push_back(e.prescriptionNo.str() + " " + e.lineNo.str() + " " + e.agenda.str() + " " +
                          e.debitAccount.str() + "/" + e.creditAccount.str() + " " + std::to_string(e.amount / 100));
        return out;
    }
    std::vector<tAccountingEntry> Copy() const {
        const std::string bytes = Read("opr.wrk");
        std::vector<tAccountingEntry> v(bytes.size() / sizeof(tAccountingEntry));
        if (!v.empty()) std::memcpy(v.data(), bytes.data(), bytes.size());
        return v;
    }
    // From the first field of the edit window down to the amount.
    void ToAmount() {
        for (int i = 0; i < 9; ++i) rig.script.Key(kVkDown);
    }
    void Retype(const std::string& text) { RetypeField(rig.script, text); }
    std::vector<tAccountingEntry> stack_;
    ScopedModules modules_;
};

TEST_F(Correction, ABalancedCorrectionIsWrittenBackWithoutTheCancelledEntries) {
    // The first entry cancelled, the second changed on both sides.
    rig.script.Key(kVkHome).Key(FunctionKey(8)).Key(kVkDown).Key(kVkSpace);
    ToAmount();
    Retype("30");
    rig.script.Key(FunctionKey(2)).Key(kVkEscape);
    EditUnattachedEntries("MZuc.dta");
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Rows(ReadFile<tAccountingEntry>("MZuc.dta")),
              (std::vector<std::string>{"MZ0801 02 MZ 524000/336000 3000", "MZ0802 01 MZ 521000/000000 4000",
                                        "MZ0802 02 MZ 000000/331000 4000"}));
    EXPECT_EQ(ParGet(DataPath("par\\dphint.par"), "Agenda"), "MZuc.dta");
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(Correction, AnUnbalancedCorrectionAsksAndLeavesTheStackOrIsCorrectedAgain) {
    const std::string before = Read("data/MZuc.dta");
    // One half of MZ0802 cancelled: the difference is shown, "no" leaves.
    rig.script.Key(kVkHome).Key(kVkDown).Key(kVkDown).Key(FunctionKey(8)).Key(kVkEscape);
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("40.00-")); }).Key(kVkEscape);
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Nesouhlasí strany, chcete je opravit"_cp)); }).Key('N');
    EditUnattachedEntries("MZuc.dta");
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Read("data/MZuc.dta"), before);
    const std::int64_t cancelled = Copy()[2].amount;
    EXPECT_EQ(cancelled, 0);
    // Again: "yes" shows the browse, where the other half is cancelled too.
    rig.script.Key(kVkHome).Key(kVkDown).Key(kVkDown).Key(FunctionKey(8)).Key(kVkEscape);
    rig.script.Key(kVkEscape).Key('A');
    rig.script.Key(kVkEnd).Key(FunctionKey(8)).Key(kVkEscape);
    EditUnattachedEntries("MZuc.dta");
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Rows(ReadFile<tAccountingEntry>("MZuc.dta")),
              (std::vector<std::string>{"MZ0801 01 MZ 521000/331000 10000", "MZ0801 02 MZ 524000/336000 2500"}));
}

TEST_F(Correction, RefusedOnAReadOnlyStationAndForAnEmptyStack) {
    const struct {
        std::string readOnly;
        bool empty;
        std::string message;
    } cases[] = {{"A", false, "Nemáte práva na opravy dat"_cp}, {"", true, "Dávka je prázdná -> není co opravovat"_cp}};
    for (const auto& c : cases) {
        JobSet("CTENI", c.readOnly);
        if (c.empty) WriteFile<tAccountingEntry>("MZuc.dta", {});
        rig.script.Then([this, m = c.message] { EXPECT_TRUE(rig.script.Shows(m)) << m; }).Key(kVkReturn);
        EditUnattachedEntries("MZuc.dta");
        EXPECT_TRUE(rig.script.Finished()) << c.message;
        EXPECT_FALSE(Exists("opr.wrk"));
    }
}

// The browse by itself over a work copy: F4 proposes from the seed with the
// window's agenda (also after a cancel the seed moves on), Ctrl+F4 inserts
// before the current row, Alt+F4 duplicates it, Ctrl+F8 cancels the marked
// rows, Enter in the amount proposes the difference of the sides.
TEST_F(Correction, TheKeysOfTheBrowse) {
    Write("opr.wrk", "");
    TfUc& uc = fUc();
    uc.OpenEntries("00000101", "=opr.wrk");
    const auto sides = [this](const std::string& debit, const std::string& credit, const std::string& amount) {
        TypeEntrySides(rig.script, debit, credit, amount);
    };
    // F4 cancelled, then F4 with 100.00 on the debit side and 250.00 on
    // the credit side.
    rig.script.Key(FunctionKey(4)).Key(kVkEscape).Type("a");
    rig.script.Key(FunctionKey(4));
    sides("521000", "000000", "100");
    rig.script.Key(FunctionKey(4));
    sides("000000", "331000", "250");
    // Alt+F4 on the second row, then Ctrl+F4 before it: Enter in the amount
    // proposes 100.00 - 500.00 on a row without a credit account: 400.00.
    rig.script.Key(kAltCode + FunctionKey(4)).Key(kCtrlCode + FunctionKey(4));
    sides("521000", "000000", "");
    // The two copies of the credit entry marked and cancelled.
    rig.script.Key(kVkEnd).Key(kVkInsert).Key(kVkUp).Key(kVkInsert).Key(kCtrlCode + FunctionKey(8)).Key(kVkEscape);
    uc.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(uc.Seed(), "00000105");
    EXPECT_EQ(uc.GetMarkedCount(), 0);
    uc.Finish();
    EXPECT_EQ(Rows(Copy()), (std::vector<std::string>{"000001 02 OP 521000/000000 10000", "000001 04 OP 521000/000000 40000",
                                                      "000001 03 OP 000000/331000 0", "000001 03 OP 000000/331000 0"}));
}

// The amount is read whole in the list's rows and in the edit window,
// whatever its size: thousands, units and hundredths.
TEST_F(Correction, AmountsAreShownWholeInTheRowsAndInTheEditWindow) {
    const struct {
        std::int64_t raw;
        std::string shown;
    } cases[] = {{132048000, "13 204.80"}, {1210000000, "121 000.00"}, {54000, "5.40"}, {12345678900, "1 234 567.89"}};
    std::vector<tAccountingEntry> entries;
    for (const auto& c : cases) entries.push_back(EntryOf("MZ0801", "01", "521000", "331000", c.raw));
    Write("opr.wrk", std::string_view(reinterpret_cast<const char*>(entries.data()), entries.size() * sizeof(entries[0])));
    TfUc& uc = fUc();
    uc.OpenEntries("00000101", "=opr.wrk");
    for (int row = 1; row <= static_cast<int>(std::size(cases)); ++row) {
        std::string text;
        uc.RowText(row, text);
        const std::string& shown = cases[row - 1].shown;
        const std::string padded = std::string(14 - shown.size(), ' ') + shown + " ";
        EXPECT_NE(text.find(" " + padded + " "), std::string::npos) << "[" << text << "]";
        // Space on the row: the amount's field holds the amount.
        rig.script.Key(kVkHome);
        for (int r = 1; r < row; ++r) rig.script.Key(kVkDown);
        rig.script.Key(kVkSpace);
        rig.script.Then([this, shown] { EXPECT_TRUE(rig.script.Shows(shown)) << shown << "\n" << rig.script.ScreenText(); });
        rig.script.Key(kVkEscape);
    }
    rig.script.Key(kVkEscape);
    uc.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    uc.Finish();
}

// An amount that is no number is refused however the field is left: the
// box gets back the amount it held (Enter proposes nothing in its place)
// and keeps the cursor. An edit left with Esc is not shown again when the
// entry is opened next: the entry shows what the file holds.
TEST_F(Correction, ARefusedAmountKeepsTheAmountAndAnEditLeftWithEscIsGone) {
    const std::string refused = "Údaj >       Částka  je chybný"_cp;
    const struct {
        const char* name;
        std::string typed;
        int key;
        std::vector<std::string> messages;
        bool asked;  // Esc asks before it throws away what was typed
    } cases[] = {
        {"letters, Enter", "0101xx99", kVkReturn, {refused}, false},
        {"letters, Tab", "0101xx99", kVkTab, {refused}, false},
        {"letters, Down", "0101xx99", kVkDown, {refused}, false},
        {"letters, F2", "0101xx99", FunctionKey(2), {refused}, false},
        {"an amount, Esc", "55", kVkDown, {}, true},
    };
    const std::string before = Read("data/MZuc.dta");
    const auto amount = [] { return CutBlanks(fUc().EditForm()->Find<Edit>("Edit11")->Text()); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        rig.script.Key(kVkEnd).Key(kVkSpace);
        ToAmount();
        rig.script.Wait(20).Type(c.typed).Key(c.key).Wait(20).Then([&] {
            if (c.messages.empty()) return;
            EXPECT_EQ(amount(), "40.00");
            EXPECT_EQ(fUc().GetCurrentField(), kAmountField);
        });
        rig.script.Key(kVkEscape);
        if (c.asked) rig.script.Type("a");
        rig.script.Key(kVkSpace).Wait(20).Then([&] { EXPECT_EQ(amount(), "40.00"); });
        rig.script.Key(kVkEscape).Key(kVkEscape);
        EditUnattachedEntries("MZuc.dta");
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(messages_.messages(), c.messages);
        EXPECT_EQ(Read("data/MZuc.dta"), before);
    }
}

TEST_F(Correction, ADateOutsideTheAccountingPeriodIsOnlyWarnedOf) {
    StationSettings s = Settings();
    s.AccountingYear = "26";
    s.AccountingPeriod = "08";
    ScopedSettings period(s);
    rig.script.Key(kVkEnd).Key(kVkSpace);
    for (int i = 0; i < 10; ++i) rig.script.Key(kVkDown);
    Retype("150725");
    rig.script.Key(kVkDown).Key(FunctionKey(2)).Key(kVkEscape);
    EditUnattachedEntries("MZuc.dta");
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Neodpovídá účetní rok :26:25:"_cp, "Neodpovídá účetní období :08:07:"_cp}));
    EXPECT_EQ(ReadFile<tAccountingEntry>("MZuc.dta").back().date.str(), "150725");
}

}  // namespace
}  // namespace zido::testing
