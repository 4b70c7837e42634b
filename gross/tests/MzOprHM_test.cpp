// The correction of job orders in a month archive: the job order completed
// by the archive's period, checked against the job-order list, and taken
// or given back by the answer to "Zapsat ?".
#include "gross/MzOprHM.h"

#include <gtest/gtest.h>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"

namespace zido::testing {
namespace {

using namespace forms;

class JobOrderCorrection : public EmployeeTest {
protected:
    void TearDown() override {
        fMzOprHM().Finish();
        EmployeeTest::TearDown();
    }
    static tWageLine Line(const std::string& jobOrder) {
        tWageLine l = EmptyWageLine();
        l.personalNo = "00001";
        l.wageType = 1;
        l.jobOrder = PadText(jobOrder, 'L', ' ', 20);
        return l;
    }
};

TEST_F(JobOrderCorrection, TheTypedJobOrderCompletedCheckedAndTakenOrGivenBack) {
    std::string listed(87, ' ');
    listed[0] = 5;
    listed.replace(1, 5, "12345");
    struct Case {
        bool list;  // "zakran.dta" lists 12345
        std::string typed;
        char answer;
        std::string stored;
        bool warned;
    } const cases[] = {
        {false, "12", 'A', "120324", true},
        {true, "1 2 3 4 5", 'A', "12345", false},
        {true, "12345", 'N', "Z-OLD", false},
        {true, "777", 'A', "7770324", true},
    };
    for (const Case& c : cases) {
        messages_.clear();
        WriteFile<tWageLine>("mzhm2024.003", {Line("Z-OLD")});
        if (c.list) Write("data/zakran.dta", listed);
        TfMzOprHM& w = fMzOprHM();
        w.OpenList("mzhm2024.003");
        EXPECT_EQ(w.Year(), "2024");
        EXPECT_EQ(w.Month(), "03");
        rig.script.Key(' ').Wait(100).Type(c.typed).Key(kVkReturn).Wait(20).Key(c.answer).Wait(20)
            .Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
        w.ShowModal();
        w.Finish();
        const std::vector<tWageLine> lines = ReadFile<tWageLine>("mzhm2024.003");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(CutBlanks(lines[0].jobOrder.view()), c.stored) << c.typed;
        EXPECT_EQ(messages_.messages().size(), c.warned ? 1u : 0u) << c.typed;
    }
}

}  // namespace
}  // namespace zido::testing
