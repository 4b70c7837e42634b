// The employees' addenda: an addendum filled from the employee picked, the
// warnings of a personal number, the deletion after its question, the
// municipality's code beside its name, the sort by personal number that the
// notices' look-up needs, and the captions that lead the notices to the
// report's items.
#include "jmhz/PrDod.h"

#include <gtest/gtest.h>

#include "jmhz/tests/jmhz_fixture.h"
#include "platform/forms/keys.h"
#include "social/EmploymentNoticeRules.h"

namespace zido::testing {
namespace {

using namespace forms;

tEmployeeAddendum Addendum(const std::string& pno, const std::string& name) {
    tEmployeeAddendum d{};
    d.personalNo = pno;
    d.name = FitText(name, 30);
    for (auto& v : d.values) v = std::string(30, ' ');
    return d;
}

class Addenda : public JmhzTest {
protected:
    void SetUp() override {
        JmhzTest::SetUp();
        tEmployee e = EmployeeRecord("00007", "Malá Eva"_cp);
        e.postCode = "53002";
        e.reducedCapacity = "ZP  ";
        e.education = "VŠ    "_cp;
        WriteEmployees({e, EmployeeRecord("00009", "Novák Jan"_cp)});
        std::filesystem::create_directories(dir_ / "prog" / "2");
        std::filesystem::copy_file(std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "2" / "ZUJ.dta",
                                   dir_ / "prog" / "2" / "ZUJ.dta");
    }
    void TearDown() override {
        fPrDod().Finish();
        JmhzTest::TearDown();
    }
    void Show() {
        fPrDod().OpenAddenda();
        fPrDod().ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
    std::vector<tEmployeeAddendum> Records() const { return ReadFile<tEmployeeAddendum>("PrDod.DTA"); }
    static std::string Value(const tEmployeeAddendum& d, int field) {
        return CutBlanksRight(d.values[static_cast<std::size_t>(field - 3)].view());
    }
};

TEST_F(Addenda, AnAddendumOfThePickedEmployeeAndTheMunicipalityOfItsWorkPlace) {
    // F4, Enter in "> Osc": the first employee; then field 39 from the
    // municipalities, its code into field 40.
    rig.script.Key(FunctionKey(4)).Key(kVkReturn).Key(kVkHome).Key(kVkReturn);
    // The pick moved on to field 2; fields 20 and 23 are hidden: 35 moves
    // down to field 39.
    for (int i = 0; i < 35; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkReturn).Key(kVkReturn).Key(FunctionKey(2)).Key(kVkEscape);
    Show();
    const std::vector<tEmployeeAddendum> r = Records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].personalNo.str(), "00007");
    EXPECT_EQ(CutBlanksRight(r[0].name.view()), "Malá Eva"_cp);
    EXPECT_EQ(Value(r[0], 5), "12");
    EXPECT_EQ(Value(r[0], 14), "53002");
    EXPECT_EQ(Value(r[0], 19), "ZP");
    EXPECT_EQ(Value(r[0], 20), "VŠ"_cp);
    EXPECT_FALSE(Value(r[0], 39).empty());
    EXPECT_EQ(Value(r[0], 40).size(), 6u);
}

TEST_F(Addenda, APersonalNumberTwiceOrChangedIsWarnedAndKept) {
    WriteFile<tEmployeeAddendum>("PrDod.DTA", {Addendum("00007", "Malá Eva"_cp), Addendum("00009", "Novák Jan"_cp)});
    // The new record left: Esc and yes to dropping what was typed.
    rig.script.Key(FunctionKey(4)).Type("7").Key(kVkDown).Key(kVkEscape).Key('A');
    rig.script.Key(kVkDown).Key(kVkSpace).Key(kVkEnd).Key(kVkBack).Type("8").Key(kVkDown).Key(FunctionKey(2));
    rig.script.Key(kVkEscape);
    Show();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Pozor, zadáváte stejné osč !"_cp, "Pozor, změna osč !"_cp}));
    EXPECT_EQ(Records().at(1).personalNo.str(), "00008");
}

TEST_F(Addenda, ANewAddendumKeepsPersonalNumber00000UntilOneIsGiven) {
    rig.script.Key(FunctionKey(4)).Key(kVkDown).Type("Bez čísla"_cp).Key(FunctionKey(2)).Key(kVkEscape);
    Show();
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].personalNo.str(), "00000");
    EXPECT_EQ(CutBlanksRight(Records()[0].name.view()), "Bez čísla"_cp);
}

TEST_F(Addenda, F8AsksFirstAndTheSortByPersonalNumberDropsTheBlankRecord) {
    WriteFile<tEmployeeAddendum>("PrDod.DTA", {Addendum("00009", "Novák Jan"_cp), Addendum("00003", "Zelená Ema"_cp),
                                               Addendum("00007", "Malá Eva"_cp)});
    rig.script.Key(kVkHome).Key(FunctionKey(8)).Key('N');
    rig.script.Key(kVkEnd).Key(FunctionKey(8)).Key('A');
    rig.script.Then([this] {
        EXPECT_TRUE(rig.script.Saw("Zrušit záznam?"_cp));
        EXPECT_EQ(Records().at(2).personalNo.str(), "00000");
        EXPECT_EQ(CutBlanksRight(Records().at(2).name.view()), "");
    });
    rig.script.Key(FunctionKey(6)).Key(kVkDown).Key(kVkReturn).Key(kVkEscape);
    Show();
    const std::vector<tEmployeeAddendum> r = Records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].personalNo.str(), "00003");
    EXPECT_EQ(r[1].personalNo.str(), "00009");
}

TEST_F(Addenda, TheCaptionsAreTheWindowsAndLeadTheNoticesToTheItems) {
    // Every value field's caption begins with its element; the notices take
    // all but the relation, the Czech address, the insurer and the start.
    for (std::size_t f = 2; f < std::size(kEmployeeAddendumFields); ++f)
        EXPECT_TRUE(std::all_of(kEmployeeAddendumFields[f].caption.begin(),
                                kEmployeeAddendumFields[f].caption.begin() + 5,
                                [](char c) { return c >= '0' && c <= '9'; }))
            << f + 1;
    int taken = 0;
    for (int k = 0; k < 60; ++k) taken += !AddendumElement(k).empty();
    EXPECT_EQ(taken, 56);
    for (int field : {3, 8, 23, 37}) EXPECT_EQ(AddendumElement(field - 3), "") << field;
    EXPECT_EQ(kEmployeeAddendumFields[40].caption, "10234>Profese                      ");
    EXPECT_EQ(kEmployeeAddendumFields[40].column, 71);
    EXPECT_EQ(kEmployeeAddendumFields[19].access, FieldAccess::Hidden);
    EXPECT_EQ(kEmployeeAddendumFields[22].access, FieldAccess::Hidden);
}

}  // namespace
}  // namespace zido::testing
