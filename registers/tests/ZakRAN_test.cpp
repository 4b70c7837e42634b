// The job-order limits: the list's columns, new job orders appended and
// sorted in by byte order on closing with the protocol lines, F8 marking a
// job order with '#' so that the closing drops it, and a missing file made
// empty without a conversion.
#include <gtest/gtest.h>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/ZakRAN.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"

namespace zido::testing {
namespace {

using namespace forms;

class JobLimits : public CodeListTest {
protected:
    // The list is finished before the base class closes the look-ups and takes down its own
    // fixture.
    void TearDown() override {
        fZakRAN().Finish();
        CodeListTest::TearDown();
    }
    // The record starts from zeros and its text fields are filled to 20 places, so records written
    // by the test have no stray bytes.
    static tJobLimit Limit(const std::string& no, long double material, long double wage) {
        tJobLimit r{};
        r.jobOrderNo = PadText(no, 'P', ' ', 20);
        r.reserveText1 = Padded("", 20);
        r.reserveText2 = Padded("", 20);
        r.materialLimit = Real48(material);
        r.wageLimit = Real48(wage);
        return r;
    }
    // Gives "number|wage limit" in file order, the limit cut to whole crowns; the material limit
    // is not compared.
    std::vector<std::string> File() const {
        std::vector<std::string> out;
        for (const tJobLimit& r : ReadList<tJobLimit>("zakran.dta"))
            out.push_back(CutBlanks(r.jobOrderNo.view()) + "|" +
                          std::to_string(static_cast<long long>(static_cast<long double>(r.wageLimit))));
        return out;
    }
};

TEST_F(JobLimits, AddDeleteAndTheClosingSortsByByteOrder) {
    // The records already stand in byte order, 'A' being 65, 'B' 66 and 'a' 97.
    WriteList<tJobLimit>("zakran.dta", {Limit("A100", 10, 1000), Limit("B200", 20, 2000), Limit("a100", 30, 3000)});
    TfZakRAN& list = fZakRAN();
    ASSERT_EQ(OpenJobLimits("zakran.dta"), &list);
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Materiál-limit v Kč"_cp)); })
        .Key(FunctionKey(4))
        .Wait(20)
        .Type("A150")
        .Key(kVkDown)
        .Wait(20)
        .Type("5")
        .Key(kVkDown)
        .Wait(20)
        .Type("1500")
        .Key(FunctionKey(2))
        .Then([&] { list.GoToRow(2, static_cast<int>(RowPlacement::kKeepGridRow)); })
        .Key(FunctionKey(8))
        .Key('A')
        .Key(kVkEscape);
    // Plays the queued keys: A150 is added with the limits 5 and 1500, then row 2, B200, is
    // deleted and confirmed.
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    // Before the closing the deleted row keeps its place, its number turned into 20 '#' and its
    // limit into 0, and A150 waits at the end.
    EXPECT_EQ(File(), (std::vector<std::string>{"A100|1000", "####################|0", "a100|3000", "A150|1500"}));
    // The ZAKRAN entry counts the one appended record; the closing empties it.
    EXPECT_EQ(CutBlanks(JobGetIn(DataPath(""), "ZAKRAN")), "1");
    CloseJobLimits(list);
    // Upper-case letters sort before lower-case ones.
    EXPECT_EQ(File(), (std::vector<std::string>{"A100|1000", "A150|1500", "a100|3000"}));
    EXPECT_EQ(CutBlanks(JobGetIn(DataPath(""), "ZAKRAN")), "");
    const std::string protocol = Read("data/PROTOKOL.PRT");
    // The sort takes in four records, the marked one among them, and gives out three.
    EXPECT_NE(protocol.find("          START - Třízení ZAKRAN, n=    4"_cp), std::string::npos);
    EXPECT_NE(protocol.find("          KONEC - Třízení ZAKRAN, n=    3"_cp), std::string::npos);
}

// No file is written first, so the opening itself meets a folder without one; the list then has no
// rows and no message appears.
TEST_F(JobLimits, AMissingFileIsMadeEmpty) {
    TfZakRAN& list = fZakRAN();
    OpenJobLimits("zakran.dta");
    EXPECT_EQ(list.GetRowCount(), 0);
    CloseJobLimits(list);
    EXPECT_TRUE(Exists("data/zakran.dta"));
    EXPECT_TRUE(messages_.messages().empty());
}

}  // namespace
}  // namespace zido::testing
