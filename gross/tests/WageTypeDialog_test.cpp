// The entry dialogs of the wage types through the script front end: the
// prefill shown, the hours that follow the days, F2 writing the results
// into the line, F1 showing nothing, Esc and a refused key leaving the line
// as it was.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "gross/WageTypes.h"
#include "gross/tests/line_texts_fixture.h"
#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "registers/Cis60.h"
#include "registers/CodeListLookup.h"
#include "registers/tests/code_lists_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"

namespace zido::testing {
namespace {

namespace lf = line_field;
using forms::FunctionKey;

tSheetKey SheetKey(const std::string& key, const std::string& name) {
    tSheetKey k{};
    k.key = key;
    k.name = Padded(name, 25);
    return k;
}

class WageTypeDialogs : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("101", "Základní mzda"_cp), SheetKey("150", "Příplatek"_cp),
                                          SheetKey("180", "Hrubá mzda"_cp)});
        InstallCodeListLookups();
        SetTypeDialogRunner({});
        tGrossMonthValues& m = GrossMonth();
        m.periodWorkingDays = 21;
        m.monthDayFund = 21;
        m.currentEmployee = EmployeeRecord("00001", "Adamová Jana"_cp);
        m.currentEmployee.basePay = 30000;
        m.currentEmployee.dailyHours = 8;
        m.currentEmployee.bonusPercent = 10;
        m.currentEmployee.bonus = 3000;
        m.currentEmployee.personalBonus = 0;
    }
    void TearDown() override {
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    void Compute(int type) {
        line.texts[lf::kWageType] = FormatNumZero("@@", type);
        ComputeWageLine(line);
    }
    FakeLine line;
    ScopedModules modules_;
};

TEST_F(WageTypeDialogs, TheDaysSetTheHoursAndF2WritesTheLine) {
    rig.script.Wait(20)
        .Then([&] {
            EXPECT_TRUE(rig.script.Shows(" TYP ZIDO 01 "));
            EXPECT_TRUE(rig.script.Shows(" 21.0"));
            EXPECT_TRUE(rig.script.Shows("168.00"));
        })
        .Wait(150)  // the field's text selected, so that typing replaces it
        .Type("10")
        .Key(forms::kVkDown)
        .Then([&] { EXPECT_TRUE(rig.script.Shows(" 80.00")); })
        .Key(FunctionKey(2));
    line.texts[lf::kSickSlip] = "123";
    Compute(1);
    EXPECT_EQ(line.Number(lf::kDays), 10);
    EXPECT_EQ(line.Number(lf::kHours), 80);
    EXPECT_EQ(line.Number(lf::PairAmount(1)), 14286);
    EXPECT_EQ(line.Number(lf::PairAmount(2)), 1429);
    EXPECT_EQ(line.Text(lf::kSickSlip), "");
    // The bonus shortened by the days ("A", the prefill of a new line).
    rig.script.Wait(20).Then([&] { EXPECT_TRUE(rig.script.Shows(" TYP ZIDO 02 ")); }).Key(FunctionKey(2));
    Compute(2);
    EXPECT_EQ(line.Number(lf::PairAmount(2)), 3000);
    EXPECT_TRUE(messages_.messages().empty());
}

// The fields stand on the rows their types give them, and each dialog is
// as high as its lowest field or note (the notes of type 3 under its
// fields, the leave heading above the fields of types 13, 21 and 23).
// The kind of military service, and who pays the health insurance of unpaid
// leave before 2015, are asked until answered (Esc asks again), but the end
// of the program asked for ends the question: the dispatch ends as after Esc
// on a dialog, the leave's base is left out.
TEST_F(WageTypeDialogs, QuestionsAskedUntilAnsweredEndWithTheProgram) {
    const tWageTypeUnit* unit = WageTypeUnit(26);
    ASSERT_NE(unit, nullptr);
    rig.script.Key(forms::kVkEscape).Key(forms::kVkDown).Key(forms::kVkReturn);
    EXPECT_TRUE(unit->choose());
    EXPECT_TRUE(rig.script.Finished());
    rig.script.Key(forms::kVkEscape).Then([] { os::RequestEnd(); });
    EXPECT_FALSE(unit->choose());
    os::ForgetEndRequest();
    EXPECT_TRUE(rig.script.Finished());

    // Who pays the health insurance of unpaid leave before 2015, likewise.
    GrossMonth().year = "2014";
    const tWageTypeUnit* leave = WageTypeUnit(15);
    ASSERT_NE(leave, nullptr);
    tTypeValues v{};
    v[1] = 2;
    v[2] = 8000;
    rig.script.Key(forms::kVkEscape).Key(forms::kVkReturn);
    leave->compute(v, line);
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(CutBlanks(line.texts[lf::PairKey(8)]), "302");
    line = FakeLine{};
    rig.script.Key(forms::kVkEscape).Then([] { os::RequestEnd(); });
    leave->compute(v, line);
    os::ForgetEndRequest();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(CutBlanks(line.texts[lf::PairKey(8)]), "");
}

TEST(WageTypeDialogRows, FieldsOnTheirRowsAndTheDialogDownToTheLowest) {
    const struct {
        int type;
        std::vector<int> rows;
        int dialogRows;
    } cases[] = {
        {1, {1, 2, 3, 4}, 4},     {3, {1, 2, 3, 4, 5}, 9}, {13, {3, 4, 5}, 5}, {21, {3, 4, 5}, 5},
        {22, {3, 4}, 4},          {20, {2, 3, 4, 5}, 5},   {26, {2, 3}, 3},     {34, {2}, 2},
        {40, {2, 3, 4, 5}, 5},
    };
    for (const auto& c : cases) {
        const tWageTypeUnit* unit = WageTypeUnit(c.type);
        ASSERT_NE(unit, nullptr) << c.type;
        std::vector<int> rows;
        for (int i = 1; i <= static_cast<int>(unit->fields.size()); ++i) rows.push_back(TypeFieldRow(*unit, i));
        EXPECT_EQ(rows, c.rows) << c.type;
        EXPECT_EQ(TypeDialogRows(*unit), c.dialogRows) << c.type;
    }
    // The amount of an agreement has no caption of its own: its note before
    // it names it.
    EXPECT_EQ(WageTypeUnit(40)->fields[3].column, 14);
}

// An agreement's dialog on the screen: days, hours, the method and the
// amount named by its note each on a row of their own, inside the dialog.
TEST_F(WageTypeDialogs, AnAgreementsFieldsStandOnTheirOwnRows) {
    std::vector<int> rows;
    rig.script.Wait(20)
        .Then([&] {
            for (const std::string_view text : std::initializer_list<std::string_view>{
                     " Dny        ", " Hodiny     ", ">Způsob výp."_cpv, " Celková č"_cpv, "+---"})
                rows.push_back(rig.script.Find(text) ? rig.script.Find(text)->row : -1);
        })
        .Key(forms::kVkEscape);
    Compute(40);
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) EXPECT_LT(rows[i], rows[i + 1]) << i;
    EXPECT_GE(rows[0], 0);
}

TEST_F(WageTypeDialogs, F1ShowsNothingAndEscLeavesTheLine) {
    line.texts[lf::PairAmount(1)] = "  12345.00";
    // F1 opens no help: the Esc after it closes the dialog itself.
    rig.script.Wait(20).Key(FunctionKey(1)).Wait(20).Key(forms::kVkEscape);
    Compute(5);
    EXPECT_EQ(line.Text(lf::PairAmount(1)), "  12345.00");
    EXPECT_EQ(line.refreshed, 1);
}

TEST_F(WageTypeDialogs, ARefusedKeyKeepsTheDialogFromConfirming) {
    line.texts[lf::PairAmount(1)] = "  12345.00";
    // Type 7: to the key field, a summary key, F2 refused, then Esc.
    rig.script.Wait(20)
        .Key(forms::kVkDown)
        .Key(forms::kVkDown)
        .Key(forms::kVkDown)
        .Key(forms::kVkDown)
        .Wait(150)
        .Type("180")
        .Key(FunctionKey(2))
        .Wait(20)
        .Key(forms::kVkEscape)
        .Type("a");  // the typing thrown away
    Compute(7);
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_EQ(messages_.messages()[0], "Součtový klíč nelze takto vykazovat !"_cp);
    EXPECT_EQ(line.Text(lf::PairAmount(1)), "  12345.00");
}

TEST_F(WageTypeDialogs, OvertimeComponentsAndMethodsFromTheirLists) {
    GrossMonth().holidayPerHourSwitch = 'N';
    GrossMonth().currentEmployee.leaveAverage = 200;
    GrossMonth().currentEmployee.supplement1Key = 152;
    GrossMonth().currentEmployee.supplement1 = 30;
    // Enter on the component offers the list: the night component takes
    // 100 %, the given average and the standing night supplement.
    rig.script.Wait(20)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Všední den - kl.151,22"_cp)); })
        .Key(forms::kVkReturn)
        .Wait(20)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("(*)  Všední den"_cp)); })
        .Key(forms::kVkDown)
        .Key(forms::kVkDown)
        .Key(forms::kVkReturn)
        .Wait(20)
        .Then([&] {
            EXPECT_TRUE(rig.script.Shows("Noční      - kl.152,25"_cp));
            EXPECT_TRUE(rig.script.Shows("Ze zadaného prům."_cp));
        })
        .Wait(150)
        .Type("8")
        .Key(FunctionKey(2));
    Compute(3);
    EXPECT_EQ(line.Key(lf::kHoursKey), 25);
    EXPECT_EQ(line.Key(lf::PairKey(4)), 152);
    EXPECT_EQ(line.Number(lf::kRate), 30);
    EXPECT_EQ(line.Number(lf::PairAmount(4)), 240);
}

TEST_F(WageTypeDialogs, TheAllowanceKeyShowsItsNameAndHourBasedDaysMoveTheSupplement) {
    // Type 7 opens with the standing supplement's key and its name.
    GrossMonth().currentEmployee.supplement2Key = 150;
    GrossMonth().currentEmployee.supplement2 = 12;
    GrossMonth().currentEmployee.supplement2Affects = 2;
    rig.script.Wait(20).Then([&] { EXPECT_TRUE(rig.script.Shows("Příplatek"_cp)) << rig.script.ScreenText(); }).Key(forms::kVkEscape);
    Compute(7);
    // Type 12: 11 of 21 days give 88 hours and 11/21 of the personal
    // evaluation.
    GrossMonth().currentEmployee.personalBonus = 2100;
    GrossMonth().monthDayFund = 22;
    rig.script.Wait(150)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("2200.00")); })
        .Type("11")
        .Key(forms::kVkDown)
        .Then([&] {
            EXPECT_TRUE(rig.script.Shows(" 88.00"));
            EXPECT_TRUE(rig.script.Shows("1100.00"));
        })
        .Key(FunctionKey(2));
    Compute(12);
    EXPECT_EQ(line.Number(lf::kHours), 88);
    EXPECT_EQ(line.Key(lf::PairKey(4)), 102);
    EXPECT_EQ(line.Number(lf::PairAmount(4)), 1100);
}

}  // namespace
}  // namespace zido::testing
