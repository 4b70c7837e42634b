// The pay points: a new pay point appended and sorted in on closing, the
// refusal of a number already there, a delete dropped by the closing.
#include <gtest/gtest.h>

#include "appended_tail_script.h"
#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/VyplMista.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"

namespace zido::testing {
namespace {

using namespace forms;

class PayPoints : public CodeListTest {
protected:
    // The list is finished before the base class closes the look-ups and takes down its own
    // fixture.
    void TearDown() override {
        fVyplMista().Finish();
        CodeListTest::TearDown();
    }
    std::vector<std::string> File() const {
        std::vector<std::string> out;
        for (const tPayPoint& r : ReadList<tPayPoint>("vm.dta"))
            out.push_back(r.payPointNo.str() + "|" + CutBlanksRight(r.payPointName.view()));
        return out;
    }
    // The name is filled to its 20 places, while the number is taken as given and so has to be
    // written with both digits.
    static tPayPoint Point(const std::string& no, const std::string& name) {
        tPayPoint r;
        r.payPointNo = no;
        r.payPointName = Padded(name, 20);
        return r;
    }
};

// The typed "3" is stored as "03", which is what the look-up and the sort work with.
TEST_F(PayPoints, AddRefuseDeleteAndSortOnClosing) {
    WriteList<tPayPoint>("vm.dta", {Point("02", "Sklad"), Point("04", "Dílna"_cp), Point("06", "Kancelář"_cp)});
    TfVyplMista& list = fVyplMista();
    list.OpenList();
    AddRefuseDelete(rig.script, list, {"3", "Pokladna"}, "04", "Toto výplatní místo již existuje."_cp, messages_, 1);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    // Until the closing, the deleted pay point keeps its number and place with dots for a name,
    // and the new one stands behind the sorted rows.
    EXPECT_EQ(File(), (std::vector<std::string>{"02|....................", "04|Dílna"_cp, "06|Kancelář"_cp,
                                                "03|Pokladna"}));
    EXPECT_EQ(list.FindKey("03"), 4);
    list.CloseList();
    // The closing drops 02, moves 03 in front of 04 and leaves the VM entry empty.
    EXPECT_EQ(File(), (std::vector<std::string>{"03|Pokladna", "04|Dílna"_cp, "06|Kancelář"_cp}));
    EXPECT_EQ(CutBlanks(JobGetIn(DataPath(""), "VM")), "");
}

}  // namespace
}  // namespace zido::testing
