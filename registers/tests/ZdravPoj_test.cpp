// The health insurers: the official codes set on opening, the choice of a
// public insurer, new insurers appended and sorted on closing, the checks of
// the edit window, the look-ups over the sorted part and the appended tail,
// and a closing that leaves the file alone while another station holds it.
#include <gtest/gtest.h>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/ZdravPoj.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"

namespace zido::testing {
namespace {

using namespace forms;

tHealthInsurer InsurerRecord(const std::string& no, const std::string& name, const std::string& code) {
    tHealthInsurer r;
    r.insurerNo = no;
    r.insurerName = Padded(name, 20);
    r.insurerCode = Padded(code, 3);
    return r;
}

class HealthInsurers : public CodeListTest {
protected:
    void TearDown() override {
        fZdravPoj().Finish();
        CodeListTest::TearDown();
    }
    void WriteInsurers(const std::vector<tHealthInsurer>& v) { WriteList("zdravpoj.dta", v); }
    // "no|name|code", the name without trailing blanks.
    std::vector<std::string> File() const {
        std::vector<std::string> out;
        for (const tHealthInsurer& r : ReadList<tHealthInsurer>("zdravpoj.dta"))
            out.push_back(r.insurerNo.str() + "|" + CutBlanksRight(r.insurerName.view()) + "|" + r.insurerCode.str());
        return out;
    }
    std::string Counter() const { return CutBlanks(JobGetIn(DataPath(""), "ZDRAVPOJ")); }
};

TEST_F(HealthInsurers, OpeningSetsTheOfficialCodesFromTheNames) {
    WriteInsurers({InsurerRecord("01", "VZP Praha", "123"), InsurerRecord("02", "vzp malými"_cp, "555"),
                   InsurerRecord("03", "Škoda Plzeň"_cp, ""), InsurerRecord("04", "Kdovíjaká"_cp, "777")});
    zido::TfZdravPoj& list = fZdravPoj();
    list.OpenList();
    list.CloseList();
    EXPECT_EQ(File(), (std::vector<std::string>{"01|VZP Praha|111", "02|vzp malými|555"_cp, "03|Škoda Plzeň|209"_cp,
                                                "04|Kdovíjaká|777"_cp}));
}

TEST_F(HealthInsurers, AddEditDeleteAndTheClosingSorts) {
    WriteInsurers({InsurerRecord("01", "VZP", "111"), InsurerRecord("05", "Oborová"_cp, "207"),
                   InsurerRecord("07", "Vojenská"_cp, "201")});
    zido::TfZdravPoj& list = fZdravPoj();
    list.OpenList();
    // F4: insurer 3 with a name from the choice (item 8, Škoda).
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("3")
        .Key(kVkDown)
        .Key(kVkReturn)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Vyberte pojišťovnu"_cp)); })
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(kVkReturn)
        .Key(FunctionKey(2))
        // F4 with the number of an insurer already there: refused.
        .Key(FunctionKey(4))
        .Wait(20)
        .Type("07")
        .Key(kVkDown)
        .Then([&] { EXPECT_EQ(messages_.messages().back(), "Tento kód ZP již existuje."_cp); })
        .Key(kVkEscape)
        // Space on insurer 05: its number stays, the name changes.
        .Then([&] { list.GoToRow(2, static_cast<int>(RowPlacement::kKeepGridRow)); })
        .Key(kVkSpace)
        .Wait(20)
        .Type("Oborová Brno"_cp)
        .Key(FunctionKey(2))
        // F8 on insurer 07, confirmed.
        .Then([&] { list.GoToRow(3, static_cast<int>(RowPlacement::kKeepGridRow)); })
        .Key(FunctionKey(8))
        .Key('A')
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(File(), (std::vector<std::string>{"01|VZP|111", "05|Oborová Brno|207"_cp, "07|....................|   ",
                                                "03|Škoda|209"_cp}));
    EXPECT_EQ(Counter(), "1");
    // The deleted insurer keeps its number, so the sorted part stays in
    // order for look-ups until the closing.
    EXPECT_EQ(list.FindKey("05"), 2);
    EXPECT_EQ(list.FindKey("03"), 4);
    list.CloseList();
    EXPECT_EQ(File(), (std::vector<std::string>{"01|VZP|111", "03|Škoda|209"_cp, "05|Oborová Brno|207"_cp}));
    EXPECT_EQ(Counter(), "");
    EXPECT_TRUE(Locks().empty());
}

// The saved values of another insurer (Ctrl+F12 on its row) come into a
// stored insurer by Shift+F12, in the list or in the edit window, but its
// number stays: no number stands twice in the file.
TEST_F(HealthInsurers, SavedValuesNeverReplaceAStoredInsurersNumber) {
    for (const bool inTheEditWindow : {false, true}) {
        SCOPED_TRACE(inTheEditWindow ? "in the edit window" : "in the list");
        WriteInsurers({InsurerRecord("01", "VZP", "111"), InsurerRecord("05", "Oborová"_cp, "207")});
        zido::TfZdravPoj& list = fZdravPoj();
        list.OpenList();
        rig.script.Key(kVkHome).Key(kCtrlCode + FunctionKey(12)).Key(kVkDown);
        if (inTheEditWindow)
            rig.script.Key(kVkSpace).Key(kShiftCode + FunctionKey(12)).Key(FunctionKey(2));
        else
            rig.script.Key(kShiftCode + FunctionKey(12)).Type("a");
        rig.script.Key(kVkEscape);
        list.ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        list.CloseList();
        EXPECT_EQ(File(), (std::vector<std::string>{"01|VZP|111", "05|VZP|111"}));
    }
}

TEST_F(HealthInsurers, TheCodeFieldsChoiceSetsOstatni) {
    WriteInsurers({InsurerRecord("01", "VZP", "111")});
    zido::TfZdravPoj& list = fZdravPoj();
    list.OpenList();
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("09")
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(kVkReturn)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Ostatní (Cizinci bez pobytu v Č, bez poj.)"_cp)); })
        .Key(kVkUp)
        .Key(kVkReturn)
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(File(), (std::vector<std::string>{"01|VZP|111", "09|Ostatní|999"_cp}));
}

TEST_F(HealthInsurers, LookUpsFindKeysInTheSortedPartAndTheAppendedTail) {
    // Insurers 01, 03, 05 sorted; 02 and 09 appended by another station.
    WriteInsurers({InsurerRecord("01", "VZP", "111"), InsurerRecord("03", "Vojenská"_cp, "201"),
                   InsurerRecord("05", "Oborová"_cp, "207"), InsurerRecord("09", "MEDIA", "228"),
                   InsurerRecord("02", "AGEL", "227")});
    JobSetIn(DataPath(""), "ZDRAVPOJ", "    2");
    zido::TfZdravPoj picker;  // another window over the same list
    picker.OpenList();
    EXPECT_EQ(picker.GetSortedRows(), 3);
    struct Case {
        std::string key;
        int row;
    };
    for (const Case& c : {Case{"01", 1}, Case{"05", 3}, Case{"09", 4}, Case{"02", 5}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(picker.FindKey(c.key), c.row);
        picker.ReadRecord(c.row);
        EXPECT_EQ(picker.Record().insurerNo.str(), c.key);
    }
    EXPECT_LT(picker.FindKey("04"), 0);
    // The closing sorts the appended records in.
    picker.CloseList();
    EXPECT_EQ(File(), (std::vector<std::string>{"01|VZP|111", "02|AGEL|227", "03|Vojenská|201"_cp,
                                                "05|Oborová|207"_cp, "09|MEDIA|228"}));
    EXPECT_EQ(Counter(), "");
}

TEST_F(HealthInsurers, NoSortWhileAnotherStationHoldsTheFile) {
    WriteInsurers({InsurerRecord("05", "Oborová"_cp, "207"), InsurerRecord("01", "VZP", "111")});
    JobSetIn(DataPath(""), "ZDRAVPOJ", "    1");
    OtherStationHolds("zdravpoj.dta", 'R');
    zido::TfZdravPoj& list = fZdravPoj();
    list.OpenList();
    list.CloseList();
    EXPECT_EQ(File(), (std::vector<std::string>{"05|Oborová|207"_cp, "01|VZP|111"}));
    EXPECT_EQ(Counter(), "1");
    OtherStationEnds();
    list.OpenList();
    list.CloseList();
    EXPECT_EQ(File(), (std::vector<std::string>{"01|VZP|111", "05|Oborová|207"_cp}));
}

TEST_F(HealthInsurers, ANewDataFolderGetsTheDeliveredInsurers) {
    Write("prog.adr", std::string(ZIDO_DELIVERED_PROGRAM_FOLDER) + "\r\n");
    WorkFolderTest::Forget();
    ASSERT_TRUE(DeliverCodeList(kHealthInsurerList));
    EXPECT_TRUE(messages_.messages().empty());
    zido::TfZdravPoj& list = fZdravPoj();
    list.OpenList();
    list.CloseList();
    // Every delivered insurer has the code of the table, and the numbers are
    // in order.
    const std::vector<std::string> file = File();
    ASSERT_EQ(file.size(), 7u);
    EXPECT_EQ(file.front(), "01|VZP|111");
    EXPECT_EQ(file[2], "03|Hutnická (Česká prů|205"_cp);
    EXPECT_EQ(file.back(), "07|Revírní bratrská|213"_cp);
    // An existing list is never replaced.
    EXPECT_FALSE(DeliverCodeList(kHealthInsurerList));
}

}  // namespace
}  // namespace zido::testing
