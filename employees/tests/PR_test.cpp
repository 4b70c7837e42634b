// The employee list over a file of a few hundred employees, through the
// script front end: the picker, the name order, the search, new, edit and
// delete, the lock of adding employees between two station processes, and
// the scrambled storage with its one-off conversion.
#include <gtest/gtest.h>

#include <optional>

#include "employee_fixture.h"
#include "employees/EmployeeScramble.h"
#include "employees/PR.h"
#include "platform/forms/keys.h"
#include "services/common/scramble.h"
#include "services/common/tests/file_size_limit.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

using namespace forms;

// Personal numbers 00001 .. n in file order; the names run the other way,
// so that the name order is the file order reversed.
std::vector<tEmployee> Staff(int n) {
    std::vector<tEmployee> v;
    for (int i = 1; i <= n; ++i) {
        std::string pno = std::to_string(i);
        pno.insert(0, 5 - pno.size(), '0');
        std::string rank = std::to_string(1000 - i);
        v.push_back(EmployeeRecord(pno, "Čermák"_cp + rank + " Jan"));
    }
    return v;
}

class EmployeeList : public EmployeeTest {
protected:
    void TearDown() override {
        fPr().Finish();
        SetScrambleSwitch(false);
        EmployeeTest::TearDown();
    }
    TfPr& Open(int staff = 300) {
        WriteEmployees(Staff(staff));
        fPr().OpenList("pr2000.dta");
        return fPr();
    }
};

TEST_F(EmployeeList, OpensOnTheLastEmployeeAndEscPicksNothing) {
    TfPr& list = Open();
    EXPECT_EQ(list.GetRowCount(), 300);
    EXPECT_EQ(list.GetCurrentRow(), 300);
    EXPECT_EQ(list.RecordSize(), 1812);
    EXPECT_EQ(list.FieldLabel(16), "Prům.dov/den"_cp);
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Os.č."_cp)) << rig.script.ScreenText(); }).Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(list.PickedRecord(), -1);
}

TEST_F(EmployeeList, PicksTheRecordOfTheChosenNameInNameOrder) {
    TfPr& list = Open();
    rig.script.Key(FunctionKey(9)).Key(kVkHome).Key(kVkDown).Key(kVkReturn);
    list.ShowModal();
    // Row 2 in name order is the employee with the second smallest name:
    // record 299.
    ASSERT_EQ(list.PickedRecord(), 299);
    list.ReadEmployee(list.PickedRecord());
    EXPECT_EQ(list.Record().personalNo.str(), "00299");
}

TEST_F(EmployeeList, SwitchingTheNameOrderKeepsTheEmployeeCurrent) {
    TfPr& list = Open();
    int inNameOrder = 0;
    rig.script.Key(kVkHome)
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(FunctionKey(9))
        .Then([&] {
            inNameOrder = list.GetCurrentRow();
            EXPECT_TRUE(list.NameOrderOn());
        })
        .Key(FunctionKey(9))
        .Key(kVkReturn);
    list.ShowModal();
    EXPECT_EQ(inNameOrder, 298);
    EXPECT_FALSE(list.NameOrderOn());
    EXPECT_EQ(list.PickedRecord(), 3);
}

TEST_F(EmployeeList, TheSearchFindsANameWithoutItsAccents) {
    TfPr& list = Open();
    rig.script.Key(kVkHome).Key(FunctionKey(3)).Type("cermak950").Key(FunctionKey(3)).Key(kVkReturn);
    list.ShowModal();
    EXPECT_EQ(list.PickedRecord(), 50);
}

TEST_F(EmployeeList, F4AddsAnEmployeeUnderTheAddLock) {
    TfPr& list = Open(5);
    std::vector<std::string> locksMeanwhile;
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("00777")
        .Key(kVkReturn)
        .Type("Nový Petr"_cp)
        .Then([&] { locksMeanwhile = Locks(); })
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_NE(std::find(locksMeanwhile.begin(), locksMeanwhile.end(), "PR|01  |W"), locksMeanwhile.end());
    const std::vector<tEmployee> file = Employees();
    ASSERT_EQ(file.size(), 6u);
    EXPECT_EQ(file[5].personalNo.str(), "00777");
    EXPECT_EQ(CutBlanksRight(file[5].name.view()), "Nový Petr"_cp);
    EXPECT_EQ(file[5].activityKind.str(), "1    ");
    EXPECT_EQ(Counter("PR2000"), "    1");
    EXPECT_TRUE(list.FileChanged());
    // The sort at the end of the use puts the new employee in place.
    list.SortEmployees();
    EXPECT_EQ(Keys().back(), "00777");
    EXPECT_EQ(Counter("PR2000"), "");
    for (const std::string& l : Locks()) EXPECT_NE(l.substr(0, 3), "PR|") << l;
}

TEST_F(EmployeeList, ThePersonalNumberOfDeletedRecordsIsRefused) {
    TfPr& list = Open(2);
    const std::string leaving = "Nepoužívejte os.číslo 00000."_cp;
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Key(kVkReturn)
        .Then([&] {
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{leaving});
            EXPECT_EQ(list.GetCurrentField(), 1) << "the cursor stays in the field";
        })
        .Key(FunctionKey(2))
        .Then([&] { EXPECT_EQ(messages_.messages(), (std::vector<std::string>{leaving, leaving})); })
        // The button saves without leaving the field.
        .Type("00000")
        .Click("bOK")
        .Then([&] { EXPECT_EQ(messages_.messages().back(), "Nepoužívejte osobní číslo 00000."_cp); })
        .Key(kVkEscape)
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(Employees().size(), 2u);
}

TEST_F(EmployeeList, AnEmployeeWithoutANameIsRefused) {
    TfPr& list = Open(2);
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("00778")
        .Key(kVkReturn)
        .Key(FunctionKey(2))
        .Then([&] {
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Vyplňte jméno"_cp});
            EXPECT_EQ(list.GetCurrentField(), 2);
        })
        .Wait(20)
        .Type("Nová Eva"_cp)
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    ASSERT_EQ(Employees().size(), 3u);
    EXPECT_EQ(CutBlanksRight(Employees()[2].name.view()), "Nová Eva"_cp);
}

TEST_F(EmployeeList, SpaceEditsTheEmployeeAndF2SavesIt) {
    TfPr& list = Open(5);
    rig.script.Key(kVkHome)
        .Key(kVkDown)
        .Key(kVkSpace)
        .Wait(20)
        .Then([&] { EXPECT_EQ(list.GetCurrentField(), 2) << "the personal number is not edited"; })
        .Type("Svoboda Karel")
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(CutBlanksRight(Employees()[1].name.view()), "Svoboda Karel");
    EXPECT_EQ(Employees()[1].personalNo.str(), "00002");
}

// A save is written and shown as saved, or not written and told with its
// reason. A new card on a full disk is told once ("nic se nezměnilo") and
// leaves the file, the counter and the rows as they were: no read of a row
// that is not there follows, and leaving the list sorts nothing. A card
// saved after the data folder was moved away is refused, and the moved file
// keeps what it had.
TEST_F(EmployeeList, ASaveThatCannotBeWrittenIsToldAndChangesNothing) {
    TfPr& list = Open(5);
    const std::string five = Read("data/pr2000.dta");
    std::optional<ScopedFileSizeLimit> full;
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("00777")
        .Key(kVkReturn)
        .Type("Nový Petr"_cp)
        .Then([&] { full.emplace(five.size() + 100); })
        .Key(FunctionKey(2))
        .Then([&] {
            full.reset();
            ASSERT_EQ(messages_.messages().size(), 1u);
            EXPECT_NE(messages_.messages()[0].find("nelze zapsat (chyba 112), nic se nezměnilo"_cp), std::string::npos)
                << messages_.messages()[0];
            EXPECT_EQ(list.GetRowCount(), 5);
            messages_.clear();
        })
        .Key(kVkHome)
        .Key(kVkSpace)
        .Wait(20)
        .Type("Svoboda Karel")
        .Then([&] { std::filesystem::rename(dir_ / "data", dir_ / "moved"); })
        .Key(FunctionKey(2))
        .Then([&] {
            std::filesystem::rename(dir_ / "moved", dir_ / "data");
            // The lock, whose table was in the folder, says why, once: the
            // save meets the same folder gone and tells nothing more.
            ASSERT_EQ(messages_.messages().size(), 1u);
            EXPECT_EQ(messages_.messages()[0], "ERR 3 - neexistuje složka "_cp + ShownPath(DataPath("")));
        })
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(Read("data/pr2000.dta"), five);
    EXPECT_EQ(Counter("PR2000"), "");
    EXPECT_FALSE(list.FileChanged());
    for (const std::string& m : messages_.messages()) EXPECT_EQ(m.find("err     38"), std::string::npos) << m;
}

TEST_F(EmployeeList, F8DeletesTheEmployeeAndTheSortDropsHim) {
    TfPr& list = Open(5);
    WriteFile<tStandingItem>("PS.dta", {});
    rig.script.Key(FunctionKey(9)).Key(kVkHome).Key(FunctionKey(8)).Key('A').Key('N').Key(kVkEscape);
    list.ShowModal();
    // In name order row 1 is the last employee.
    EXPECT_TRUE(IsDeletedEmployee(Employees()[4]));
    EXPECT_EQ(Employees()[4].personalNo.str(), "00000");
    list.SortEmployees();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"00001", "00002", "00003", "00004"}));
}

TEST_F(EmployeeList, ScrambledEmployeesReadBackAsWrittenAndAreConvertedOnce) {
    SetScrambleKey(BuildScrambleKey());
    const std::vector<tEmployee> plain = Staff(3);
    TfPr& list = Open(3);
    list.EncryptAll();
    const std::vector<tEmployee> stored = Employees();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_NE(stored[0].name.view(), plain[0].name.view());
    EXPECT_NE(stored[0].street.view(), plain[0].street.view());
    EXPECT_EQ(stored[0].personalNo.view(), plain[0].personalNo.view());
    EXPECT_EQ(stored[0].hireDate.view(), plain[0].hireDate.view());
    SetScrambleSwitch(true);
    for (int n = 1; n <= 3; ++n) {
        list.ReadEmployee(n);
        EXPECT_EQ(0, std::memcmp(&list.Record(), &plain[static_cast<std::size_t>(n - 1)], sizeof(tEmployee)));
    }
    // A second conversion would scramble the stored text again.
    list.EncryptAll();
    EXPECT_EQ(0, std::memcmp(Employees().data(), stored.data(), 3 * sizeof(tEmployee)));
    EXPECT_EQ(messages_.messages().size(), 1u);
}

TEST_F(EmployeeList, TheChipComesFromTheStationsReaderOrFromTheTerminal) {
    Write("par/sys.par", "KodCipu : 00A1B2C3D4E5F607\r\n");
    struct Case {
        std::string name;
        int key;
        bool terminal;
        std::string chip;
        int messages;
    } cases[] = {
        {"F9: the code the station's reader left", FunctionKey(9), false, "00A1B2C3D4E5F607", 0},
        {"F3 without an attendance module", FunctionKey(3), false, "", 1},
        {"F3: the terminal's code", FunctionKey(3), true, "1122334455667788", 0},
    };
    for (const Case& c : cases) {
        messages_.clear();
        Modules().Register(handover::kReadChipCode, {});
        if (c.terminal) Modules().Register(handover::kReadChipCode, [] { return std::string("1122334455667788"); });
        TfPr& list = Open(3);
        rig.script.Key(kVkSpace).Wait(20).Key(c.key).Key(FunctionKey(2)).Key(kVkEscape);
        list.ShowModal();
        EXPECT_EQ(CutBlanksRight(Employees()[2].chip.view()), c.chip) << c.name;
        EXPECT_EQ(static_cast<int>(messages_.messages().size()), c.messages) << c.name;
        list.Finish();
    }
    Modules().Register(handover::kReadChipCode, {});
}

// More than a thousand employees are shown in name order too.
TEST_F(EmployeeList, ANameOrderOfMoreThanAThousandEmployees) {
    TfPr& list = Open(1001);
    rig.script.Key(FunctionKey(9)).Key(kVkEnd).Key(kVkReturn);
    list.ShowModal();
    EXPECT_TRUE(list.NameOrderOn());
    EXPECT_EQ(list.PickedRecord(), 1);
}

// Station 02 is a process of its own: while this station adds an employee
// (holding "pr"), its F4 is refused with the name of the station that adds,
// and its sort leaves the file this station holds alone.
TEST_F(EmployeeList, AnotherStationCannotAddWhileOneAdds) {
    TfPr& list = Open(5);
    int childStatus = -1;
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Then([&] {
            childStatus = AsStationTwo([&] {
                TfPr b;
                b.OpenList("pr2000.dta");
                b.NewRecord(0);
                const bool told = messages_.messages().size() == 1 &&
                                  messages_.messages()[0].find(" 02 ") == std::string::npos &&
                                  messages_.messages()[0].find("01") != std::string::npos;
                const int rows = b.GetRowCount();
                // Nor does it sort the file this station holds.
                const bool sorted = b.SortEmployees();
                b.Finish();
                return told && rows == 5 && !sorted;
            });
        })
        .Key(kVkEscape)
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0) << childStatus;
    EXPECT_EQ(Employees().size(), 5u);
}


// F5 proposes the next free number from the file as it is under the lock
// of adding: a deleted record not yet sorted away (key 00000 in the middle
// of the file) and an employee another station appended do not lead to a
// number that exists.
TEST_F(EmployeeList, F5ProposesAFreeNumberWhateverTheFileHoldsUnsorted) {
    std::vector<tEmployee> staff = Staff(5);
    staff[2] = DeletedEmployee();
    WriteEmployees(staff);
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    // Another station appended 00007 after the list was opened.
    staff.push_back(EmployeeRecord("00007", "Přidaný Jan"_cp));
    WriteEmployees(staff);
    SetCounter("PR2000", "    1");
    std::vector<std::string> locksMeanwhile;
    rig.script.Key(FunctionKey(5))
        .Wait(20)
        .Key(FunctionKey(2))  // no prefix
        .Wait(20)
        .Then([&] {
            EXPECT_EQ(list.GetCurrentField(), 1);
            locksMeanwhile = Locks();
        })
        .Key(kVkReturn)
        .Type("Třetí Jan"_cp)
        .Key(FunctionKey(2))
        // F5 in the personal number of the next one, with a series.
        .Key(FunctionKey(4))
        .Wait(20)
        .Key(FunctionKey(5))
        .Wait(20)
        .Type("a b")
        .Key(FunctionKey(2))
        .Wait(20)
        .Then([&] { EXPECT_EQ(list.GetCurrentField(), 2) << "the cursor moves to the name"; })
        .Type("Áčko Jan"_cp)
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_NE(std::find(locksMeanwhile.begin(), locksMeanwhile.end(), "PR|01  |W"), locksMeanwhile.end());
    const std::vector<std::string> keys = Keys();
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys[6], "00003");
    EXPECT_EQ(keys[7], "AB001");
    EXPECT_TRUE(messages_.messages().empty());
}

// The first employee of a new company: F5 in the empty list proposes
// 00001, which the card saves as it stands (00000 it would refuse).
TEST_F(EmployeeList, F5OnAnEmptyFileProposesANumberTheCardTakes) {
    WriteEmployees({});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key(FunctionKey(5))
        .Wait(20)
        .Key(FunctionKey(2))  // no prefix
        .Wait(20)
        .Key(kVkReturn)
        .Type("První Jan"_cp)
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Keys(), std::vector<std::string>{"00001"});
    EXPECT_TRUE(messages_.messages().empty()) << messages_.messages().front();
}

TEST_F(EmployeeList, AFullSeriesIsToldAndAnotherPrefixAsked) {
    WriteEmployees({EmployeeRecord("ABCD9", "Plný Jan"_cp)});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key(FunctionKey(5))
        .Wait(20)
        .Type("abcd")
        .Key(FunctionKey(2))
        .Wait(20)
        .Then([&] { EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Plná řada"_cp}); })
        .Type("Z")
        .Key(FunctionKey(2))
        .Wait(20)
        .Key(kVkReturn)
        .Type("Zet Jan")
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"ABCD9", "Z0001"}));
}

// Two station processes add at once: while station 01 enters a new
// employee under the lock of adding (with the list open), station 02's F5
// is refused because the employee file is held, and its F4 tells who adds;
// afterwards each proposal is a number no record has.
TEST_F(EmployeeList, TwoStationsAddingAtOnceNeverGetOneNumber) {
    TfPr& list = Open(5);
    int childStatus = -1;
    rig.script.Key(FunctionKey(5))
        .Wait(20)
        .Key(FunctionKey(2))
        .Wait(20)
        .Then([&] {
            childStatus = AsStationTwo([&] {
                TfPr b;
                b.OpenList("pr2000.dta");
                messages_.clear();
                b.KeyF5(0);
                const bool f5Refused = messages_.messages() ==
                                       std::vector<std::string>{"Soubor užívá jiný uživatel, proto F5 nelze provést."_cp};
                messages_.clear();
                b.NewRecord(0);
                const bool f4Told = messages_.messages().size() == 1 &&
                                    messages_.messages()[0].find("01") != std::string::npos;
                const int rows = b.GetRowCount();
                b.Finish();
                return f5Refused && f4Told && rows == 5;
            });
        })
        .Key(kVkReturn)
        .Type("Šestý Jan"_cp)
        .Key(FunctionKey(2))
        .Key(FunctionKey(5))
        .Wait(20)
        .Key(FunctionKey(2))
        .Wait(20)
        .Key(kVkReturn)
        .Type("Sedmý Jan"_cp)
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0) << childStatus;
    EXPECT_EQ(Keys(), (std::vector<std::string>{"00001", "00002", "00003", "00004", "00005", "00006", "00007"}));
}

}  // namespace
}  // namespace zido::testing
