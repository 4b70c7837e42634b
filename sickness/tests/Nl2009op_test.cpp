// The register of the slips from 2009: the rows of the list, F8 after its
// question and at once, F9 by a period, the sort at close and its refusal
// while another station holds the file, and the scrambled personal fields.
#include "sickness/Nl2009op.h"

#include <gtest/gtest.h>

#include <cstring>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/scramble.h"
#include "services/cp.h"
#include "services/scope_exit.h"

namespace zido::testing {
namespace {

using namespace forms;

tSickSlip2009 Stored(const std::string& no, const std::string& pno, const std::string& from, const std::string& to,
                     const std::string& kind = "NEMOC") {
    tSickSlip2009 s{};
    s.slipNo = no;
    s.personalNo = pno;
    s.birthNo = "780412/1237";
    s.name = "Horák Petr"_cp;
    s.kind = kind;
    s.costCentre = "00100";
    s.fromDate = from;
    s.toDate = to;
    return s;
}

std::string Bytes(const std::vector<tSickSlip2009>& slips) {
    std::string out(slips.size() * sizeof(tSickSlip2009), '\0');
    if (!slips.empty()) std::memcpy(out.data(), slips.data(), out.size());
    return out;
}

class SlipRegister : public EmployeeTest {
protected:
    void TearDown() override {
        w.Finish();
        SetScrambleSwitch(false);
        EmployeeTest::TearDown();
    }
    std::vector<tSickSlip2009> Slips() const { return ReadFile<tSickSlip2009>("mznl2009.dta"); }
    std::vector<std::string> Numbers() const {
        std::vector<std::string> out;
        for (const tSickSlip2009& s : Slips()) out.push_back(s.slipNo.str() + " " + s.kind.str());
        return out;
    }

    TfNl2009op w;
};

TEST_F(SlipRegister, TheRowOfASlip) {
    tSickSlip2009 s = Stored("00012", "00001", "04032024", "22032024");
    s.decisionNo = "AB123";
    s.continuedDays = 3;
    s.continuedWorkingDays = 2;
    s.officePaysFrom = "18032024";
    s.unpaidWorkingDays = 0;
    s.compensatedWorkingDays = 10;
    s.compensationHours = 80;
    s.reducedHourlyAverage = 342.41;
    s.hourlyAverageUsed = 0;
    s.statutoryCompensation = 16436;
    s.aboveStatutory = 500;
    EXPECT_EQ(Slip2009Row(s),
              (std::vector<std::string>{"00012", "00001", "780412/1237", "Horák Petr"_cp, "AB123", "NEMOC", "00100",
                                        "04032024", "22032024", "  3", "  2", "18032024", "   ", " 10", " 80",
                                        " 342.41", "       ", " 16436.00", "   500.00"}));
}

// Esc sorts by slip number, personal number and start date (across years),
// and drops deleted slips and slips without a personal number.
TEST_F(SlipRegister, TheSortAtCloseGivesTheFileInOrder) {
    const tSickSlip2009 a = Stored("00002", "00001", "10012025", "12012025");
    const tSickSlip2009 b = Stored("00002", "00001", "20122024", "31122024");
    const tSickSlip2009 c = Stored("00001", "00002", "01022024", "02022024");
    const tSickSlip2009 blank = Stored("00003", "     ", "01022024", "02022024");
    const tSickSlip2009 deleted = Stored("00004", "00001", "01022024", "02022024", ".....");
    WriteFile<tSickSlip2009>("mznl2009.dta", {a, blank, b, deleted, c});
    ASSERT_TRUE(w.OpenSlips());
    rig.script.Key(kVkEscape);
    w.ShowModal();
    // Nothing changed: no sort.
    w.Finish();
    EXPECT_EQ(Slips().size(), 5u);
    ASSERT_TRUE(w.OpenSlips());
    w.MakeCurrent(1);
    rig.script.Click("Button1");  // "Zrušit záznam?" yes
    w.DeleteRecord(0);
    EXPECT_EQ(Read("data/mznl2009.dta"), Bytes({c, b}));
    const std::string protocol = Read("data/PROTOKOL.PRT");
    EXPECT_NE(protocol.find("Zrušení noc.lístku: 00002 osč.00001 10012025-"_cp), std::string::npos);
    EXPECT_NE(protocol.find("START - Třízení mznl2009.DTA"_cp), std::string::npos);
}

TEST_F(SlipRegister, F8AsksAndWaitsForAnotherStation) {
    WriteFile<tSickSlip2009>("mznl2009.dta", {Stored("00001", "00001", "01022024", "05022024"),
                                              Stored("00002", "00001", "01032024", "05032024")});
    ASSERT_TRUE(w.OpenSlips());
    w.MakeCurrent(1);
    rig.script.Click("Button2");  // no
    w.DeleteRecord(0);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001 NEMOC", "00002 NEMOC"}));
    OtherStationHolds("mznl2009.dta", 'R');
    rig.script.Click("Button1");
    w.DeleteRecord(0);
    // Marked, not sorted out: another station holds the file.
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001 .....", "00002 NEMOC"}));
    EXPECT_EQ(Slips()[0].personalNo.str(), "00001");
    EXPECT_EQ(Slips()[0].fromDate.str(), "00000000");
    w.Finish();
    EXPECT_EQ(Slips().size(), 2u);
    // The next sort drops it.
    OtherStationEnds();
    ASSERT_TRUE(w.OpenSlips());
    w.MakeCurrent(2);
    rig.script.Click("Button1");
    w.DeleteRecord(0);
    EXPECT_TRUE(Slips().empty());
}

// F9 marks the slips that ended in the period; a running incapacity (no end
// date) has not ended and stays.
TEST_F(SlipRegister, F9DeletesTheSlipsEndedInThePeriod) {
    WriteFile<tSickSlip2009>("mznl2009.dta", {Stored("00001", "00001", "01022024", "05022024"),
                                              Stored("00002", "00001", "01042024", "20042024"),
                                              Stored("00003", "00001", "01032024", "00000000")});
    ASSERT_TRUE(w.OpenSlips());
    rig.script.Key(FunctionKey(9)).Key(kVkDown).Wait(20).Type("31032024").Key(FunctionKey(2));
    rig.script.Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "fDotaz"); }).Click("Button1");
    rig.script.Key(kVkEscape);
    w.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001 .....", "00002 NEMOC", "00003 NEMOC"}));
    w.Finish();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00002 NEMOC", "00003 NEMOC"}));
}

TEST(SlipRegisterRules, TheSlipsEndedInAPeriod) {
    struct tCase {
        std::string to, from, until;
        bool ended;
    };
    const tCase cases[] = {
        {"05022024", "        ", "31032024", true},  {"31032024", "        ", "31032024", true},
        {"01042024", "        ", "31032024", false}, {"00000000", "        ", "31032024", false},
        {"        ", "        ", "31032024", false}, {"05022024", "01032024", "        ", false},
        {"05032024", "01032024", "        ", true},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(Slip2009EndedInPeriod(Stored("1", "1", "01012024", c.to), c.from, c.until), c.ended) << c.to;
}

// With the switch on, converting, F5, edits and the sort leave one layer.
TEST_F(SlipRegister, ThePersonalFieldsStayScrambledOnce) {
    SetScrambleKey(BuildScrambleKey());
    const tSickSlip2009 plain = Stored("00001", "00001", "01022024", "05022024");
    WriteFile<tSickSlip2009>("mznl2009.dta", {plain, Stored("00002", "00002", "01032024", "05032024")});
    const auto once = [&] {
        const tSickSlip2009 s = Slips()[0];
        EXPECT_EQ(s.name.str(), ScrambleText(plain.name.view(), ScrambleKey()));
        EXPECT_EQ(s.birthNo.str(), ScrambleText(plain.birthNo.view(), ScrambleKey()));
    };
    ASSERT_TRUE(w.OpenSlips());
    SetScrambleSwitch(true);
    w.ScrambleAllRecords();
    once();
    MarkScrambled("mznl2009.dta");
    w.ScrambleAllRecords();
    once();
    rig.script.Key(FunctionKey(5)).Click("Button1").Key(kVkEscape);
    w.ShowModal();
    once();
    std::string row;
    w.RowText(1, row);
    EXPECT_NE(row.find("780412/1237 Horák Petr"_cp), std::string::npos) << row;
    w.MakeCurrent(2);
    rig.script.Click("Button1");
    w.DeleteRecord(0);  // sorted
    EXPECT_EQ(Slips().size(), 1u);
    once();
}

}  // namespace
}  // namespace zido::testing
