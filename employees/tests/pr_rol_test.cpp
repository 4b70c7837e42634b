// The second employee pick list: picking, the identifier of the monthly
// report, and F8 clearing the attendance chip.
#include <gtest/gtest.h>

#include "employee_fixture.h"
#include "employees/pr_rol.h"
#include "platform/forms/keys.h"

namespace zido::testing {
namespace {

using namespace forms;

// Each test writes a small employee file, opens the list from fpr_rol() on it and checks what the
// list gives back. The list outlives a test body. TearDown therefore calls Finish before the base
// class takes its own part down.
class PickList : public EmployeeTest {
protected:
    void TearDown() override {
        fpr_rol().Finish();
        EmployeeTest::TearDown();
    }
};

TEST_F(PickList, GivesTheIdentifierOfTheFirstEmployeeOfThePersonalNumber) {
    tEmployee woman = EmployeeRecord("00001", "Nováková Eva"_cp);
    woman.sex = 1;
    // Birth date 05031985 with 50 added to the month for sex 1 gives 855305, then 1234.
    woman.birthNoSuffix = "1234";
    tEmployee assigned = EmployeeRecord("00002", "Smith John");
    assigned.sex = 1;
    assigned.birthNoSuffix = "X   ";
    // Replaces the birth number whose suffix is X, cut to ten characters.
    assigned.assignedBirthNo = "9055010001XYZ";
    tEmployee withOic = EmployeeRecord("00003", "Malý Petr"_cp);
    withOic.oic = "   4567890";
    // Row 4, so the expected row 3 shows that the first match wins.
    tEmployee second = EmployeeRecord("00003", "Druhý záznam"_cp);
    WriteEmployees({woman, assigned, withOic, second});
    Tfpr_rol& list = fpr_rol();
    list.OpenList("pr2000.dta");
    struct Case {
        std::string personalNo, id;
        int row;
    } cases[] = {
        {"00001", "8553051234", 1},
        {"00002", "9055010001", 2},
        {"00003", "   4567890", 3},
        {"00009", "          ", -1},
    };
    for (const Case& c : cases) {
        std::string id;
        EXPECT_EQ(list.PersonId(c.personalNo, id), c.row) << c.personalNo;
        EXPECT_EQ(id, c.id) << c.personalNo;
    }
    std::string id;
    // The loop ended on an unknown number, so look up 00003 again.
    list.PersonId("00003", id);
    EXPECT_EQ(CutBlanksRight(list.Record().name.view()), "Malý Petr"_cp);
}

TEST_F(PickList, PicksByPersonalNumberAndF8ClearsTheChip) {
    std::vector<tEmployee> v = {EmployeeRecord("00001", "A"), EmployeeRecord("00002", "B"),
                                EmployeeRecord("00003", "C")};
    v[1].chip = "0123456789ABCDEF";
    WriteEmployees(v);
    Tfpr_rol& list = fpr_rol();
    list.OpenList("pr2000.dta");
    rig.script.Key(FunctionKey(3))
        .Type("00002")
        .Key(FunctionKey(3))
        .Key(FunctionKey(8))
        .Key(FunctionKey(4))
        .Key(kVkReturn);
    list.ShowModal();
    EXPECT_EQ(list.GetCurrentRow(), 2);
    // Read from disk: the clearing is in the file once ShowModal returns.
    EXPECT_EQ(Employees()[1].chip.str(), std::string(30, ' '));
    EXPECT_EQ(Employees().size(), 3u);
    rig.script.Key(kVkEscape);
    // Esc gives -1, not the earlier pick of row 2.
    list.ShowModal();
    EXPECT_EQ(list.GetCurrentRow(), -1);
}

}  // namespace
}  // namespace zido::testing
