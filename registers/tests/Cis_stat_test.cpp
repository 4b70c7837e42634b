// The states pick list of the program folder: shown for picking only (F4,
// F8 and Space write nothing), Enter picks a state into the record buffer,
// and the delivered list is whole and well formed.
#include <gtest/gtest.h>

#include <filesystem>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Cis_stat.h"

namespace zido::testing {
namespace {

using namespace forms;

// Checks a list that is picked from but not edited, with its file cis_stat.dta in the program
// folder instead of the data folder. SetUp points prog.adr at a prog folder inside the test's own
// directory, and a test puts the file there before it opens the list: three made-up states in one,
// a copy of the delivered file in the other. After a pick, the state is fetched by reading the
// current row into the record buffer. TearDown finishes the list even when a failed ASSERT ends a
// test early.
class StatesPickList : public CodeListTest {
protected:
    void SetUp() override {
        CodeListTest::SetUp();
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
    }
    void TearDown() override {
        fCis_stat().Finish();
        CodeListTest::TearDown();
    }
    static tStateCode State(const std::string& a2, const std::string& num, const std::string& a3,
                            const std::string& name) {
        tStateCode r;
        r.alpha2Code = a2;
        r.formCode = num;
        r.alpha3Code = a3;
        // The name is filled up to 30 characters here; the three codes are passed in at their full
        // width.
        r.stateName = Padded(name, 30);
        return r;
    }
};

TEST_F(StatesPickList, KeysWriteNothingAndEnterPicks) {
    const std::vector<tStateCode> states = {State("AT", "040", "AUT", "Rakousko"),
                                            State("DE", "276", "DEU", "Německo"_cp),
                                            State("SK", "703", "SVK", "Slovensko")};
    Write("prog/cis_stat.dta",
          std::string_view(reinterpret_cast<const char*>(states.data()), states.size() * sizeof(tStateCode)));
    const std::string before = Read("prog/cis_stat.dta");
    TfCis_stat& list = fCis_stat();
    list.OpenList();
    EXPECT_EQ(list.GetCurrentRow(), 3);  // the last row
    // The list opens on row 3, so Up goes to row 2 and Enter picks DE. Had F4 or F8 added or
    // removed a row, the row number or the bytes compared at the end would differ.
    rig.script.Key(FunctionKey(4)).Key(FunctionKey(8)).Key(kVkSpace).Key(kVkUp).Key(kVkReturn);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(list.GetCurrentRow(), 2);
    list.ReadRecord(list.GetCurrentRow());
    EXPECT_EQ(list.Record().alpha2Code.str(), "DE");
    list.CloseList();
    EXPECT_EQ(Read("prog/cis_stat.dta"), before);
}

TEST_F(StatesPickList, TheDeliveredListIsWellFormed) {
    const std::filesystem::path delivered = std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "cis_stat.dta";
    ASSERT_TRUE(std::filesystem::exists(delivered));
    std::filesystem::create_directories(dir_ / "prog");
    // The list is opened on a copy, so the test does not work on the delivered file itself.
    std::filesystem::copy_file(delivered, dir_ / "prog/cis_stat.dta");
    TfCis_stat& list = fCis_stat();
    list.OpenList();
    ASSERT_GT(list.GetRowCount(), 27);  // the member states of the union and more
    bool czech = false;
    for (int row = 1; row <= list.GetRowCount(); ++row) {
        list.ReadRecord(row);
        const tStateCode& r = list.Record();
        EXPECT_EQ(r.alpha2Code.view().size(), 2u);
        EXPECT_FALSE(HasNonDigit(r.formCode.view())) << r.alpha2Code.str();
        czech = czech || (r.alpha2Code.str() == "CZ" && r.formCode.str() == "203");
    }
    EXPECT_TRUE(czech);
    list.CloseList();
}

}  // namespace
}  // namespace zido::testing
