// The employee edit window through the script front end, as a payroll
// accountant uses it: a new employee entered field by field with the
// look-ups in the code lists, the message of each check on a wrong value,
// saved and found in the list, his working conditions changed with the
// history entry, the further data, and deleted with his items.
#include <gtest/gtest.h>

#include "employee_fixture.h"
#include "employees/Holidays.h"
#include "employees/PR.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "ui/dialogs/Vyber_.h"
#include "registers/Cis60.h"
#include "registers/Cis62.h"
#include "registers/VyplMista.h"
#include "registers/ZdravPoj.h"
#include "registers/CodeListLookup.h"
#include "registers/tests/code_lists_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/numbers.h"

namespace zido::testing {
namespace {

using namespace forms;

tSheetKey SheetKey(const std::string& key, const std::string& name) {
    tSheetKey k{};
    k.key = key;
    k.name = Padded(name, 25);
    return k;
}

tPayPoint PayPoint(const std::string& code, const std::string& name) {
    tPayPoint p;
    p.payPointNo = code;
    p.payPointName = Padded(name, 20);
    return p;
}

tCategory Category(const std::string& code, const std::string& name) {
    tCategory c;
    c.category = code;
    c.name = Padded(name, 30);
    c.changed = "251231";
    return c;
}

// The code lists of the program, and the municipalities of the program
// folder standing in by the test's record-file window, registered under
// the name of their window.
class EmployeeEdit : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallLegalTable();  // the agreement workers' holiday of the year
        WriteRecords({Insurer("11", "VZP"), Insurer("15", "Vojenská"_cp), Insurer("22", "Zaměstnanecká"_cp)});
        WriteFile<tPayPoint>("vm.dta", {PayPoint("01", "Hotovost pokladna"), PayPoint("02", "Sklad")});
        WriteRecords({Insurer("55", "Beroun"), Insurer("66", "Kladno")}, "zuj.dta");
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("057", "Spoření"_cp), SheetKey("220", "Stravenkový paušál"_cp)});
        WriteFile<tCategory>("CI62.DTA", {Category("01", "Dělník"_cp), Category("03", "Technik")});
        WriteFile<tCostCentre>("CI30.DTA", {CentreRecord("00100", "Výroba"_cp), CentreRecord("00200", "Správa"_cp)});
        InstallCodeListLookups();
        Stand("fZuj", municipalities_, "zuj.dta");
    }
    void TearDown() override {
        fPr().Finish();
        fZdravPoj().CloseList();
        fVyplMista().CloseList();
        SetLookupState(30, -1);
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    void Stand(std::string_view name, TfZdravPoj& window, std::string file) {
        RegisterCodeList(name, [&window, file] {
            window.Open(file);
            return static_cast<TfSoub*>(&window);
        });
    }

    ScopedModules modules_;
    TfZdravPoj municipalities_;
};

TEST_F(EmployeeEdit, ANewEmployeeFieldByFieldWithEveryCheckSavedChangedAndDeleted) {
    WriteEmployees({EmployeeRecord("00001", "Stará Jana"_cp)});
    WriteFile<tStandingItem>("PS.dta", {});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    auto at = [&](int field) { EXPECT_EQ(list.GetCurrentField(), field); };
    auto said = [&](const std::string& text) {
        ASSERT_FALSE(messages_.messages().empty()) << text;
        EXPECT_EQ(messages_.messages().back(), text);
        messages_.clear();
    };
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        // 1: the number of an employee who exists.
        .Type("00001")
        .Key(kVkDown)
        .Then([&] { said(" Os.číslo 00001 již existuje ! "_cp); at(1); })
        .Type("00100")
        .Key(kVkDown)
        .Type("Nová Eva"_cp)
        .Key(kVkDown)
        // 3: sex 0 or 1 only.
        .Type("2")
        .Key(kVkDown)
        .Wait(200)
        .Then([&] { at(3); })
        .Type("1")
        .Key(kVkDown)
        // 4: the birth number's date: the 31st of February, then the 29th
        // of a year that is no leap year though its last two digits are.
        .Type("31021990")
        .Key(kVkDown)
        .Wait(200)
        .Then([&] { said("Chybné datum"_cp); at(4); })
        .Type("29021900")
        .Key(kVkDown)
        .Wait(200)
        .Then([&] {
            said("Chybné datum"_cp);
            at(4);
            // The birth number above the card (a woman's: month + 50) is not
            // made of the date refused.
            EXPECT_FALSE(rig.script.Shows("005229"_cp)) << rig.script.Row(2);
        })
        .Type("15031990")
        .Key(kVkDown)
        // 5: a suffix that fails the birth-number check is warned of, a
        // right one is not.
        .Type("1234")
        .Key(kVkDown)
        .Wait(20)
        .Then([&] { said("Rodné číslo 905315/1234 neodpovídá kontrole rodných čísel."_cp); })
        .Key(kVkUp)
        .Type("0007")
        .Key(kVkDown)
        .Wait(20)
        .Then([&] {
            EXPECT_TRUE(messages_.messages().empty());
            EXPECT_EQ(list.BirthNumberKept(), "905315/0007");
            EXPECT_TRUE(rig.script.Shows(" Nová Eva  r.č.: 905315/0007   OIČ:"_cp)) << rig.script.Row(2);
            // The cursor goes the way the card reads: the field at the
            // end of the row comes before the next row.
            at(100);
        })
        .Key(kVkDown)
        .Type("Krátká 5"_cp)
        .Key(kVkDown)
        // 7: the municipality picked from its list (the second: an empty
        // field's list opens on its first row).
        .Key(kVkReturn)
        .Wait(20)
        .Key(kVkDown)
        .Key(kVkReturn)
        .Wait(20)
        .Then([&] { at(8); })
        .Type("27201")
        .Key(kVkDown)
        // 9: a cost centre the list lacks: chosen from the list.
        .Type("00300")
        .Key(kVkDown)
        .Wait(20)
        .Key(kVkHome)
        .Key(kVkReturn)
        .Wait(20)
        .Then([&] { at(10); })
        // 10: a pay point the list lacks, Esc: the field stays; then Enter
        // shows the list and the first is chosen.
        .Type("07")
        .Key(kVkDown)
        .Wait(20)
        .Key(kVkEscape)
        .Wait(20)
        .Then([&] { at(10); })
        .Key(kVkReturn)
        .Wait(20)
        .Key(kVkHome)
        .Key(kVkReturn)
        .Wait(20)
        // 11: a category of the list.
        .Type("03")
        .Key(kVkDown)
        .Then([&] { at(64); })
        .Key(kVkDown)
        .Key(kVkDown)
        // 12: the date of hiring, followed by the date of starting beside it.
        .Type("01032026")
        .Key(kVkDown)
        .Wait(20)
        .Then([&] { at(81); })
        // 34: an insurer code not in the list shows the list; Esc there
        // leaves the field refused; then the insurer is picked with Enter.
        .Click("Edit34")
        .Type("99")
        .Key(kVkDown)
        .Wait(20)
        .Key(kVkEscape)
        .Wait(20)
        .Then([&] { at(34); })
        .Key(kVkReturn)
        .Wait(20)
        .Key(kVkEnd)
        .Key(kVkReturn)
        .Wait(20)
        .Then([&] { at(35); })
        // F2 leaves the activity kind, a worker, one of its list: the card
        // is saved at once.
        .Key(FunctionKey(2))
        .Wait(20)
        .Then([&] { EXPECT_EQ(rig.app.Forms().size(), 1u); })
        // Found in the list by her name.
        .Key(kVkHome)
        .Key(FunctionKey(3))
        .Type("nova")
        .Key(FunctionKey(3))
        .Key(kVkReturn);
    list.ShowModal();
    EXPECT_EQ(list.PickedRecord(), 2);
    const std::vector<tEmployee> file = Employees();
    ASSERT_EQ(file.size(), 2u);
    const tEmployee& e = file[1];
    EXPECT_EQ(e.personalNo.str(), "00100");
    EXPECT_EQ(CutBlanksRight(e.name.view()), "Nová Eva"_cp);
    EXPECT_EQ(e.sex, 1);
    EXPECT_EQ(e.birthDate.str(), "15031990");
    EXPECT_EQ(CutBlanksRight(e.town.view()), "Kladno");
    EXPECT_EQ(CutBlanksRight(e.homeMunicipality.view()), "66");
    EXPECT_EQ(e.costCentre.str(), "00100");
    EXPECT_EQ(e.payPoint, 1);
    EXPECT_EQ(e.category, 3);
    EXPECT_EQ(e.hireDate.str(), "01032026");
    EXPECT_EQ(e.startDate.str(), "01032026");
    EXPECT_EQ(e.healthInsurer, 22);
}


// Enter on the pay point or the insurer shows the list at once, standing on
// the code the field holds, or on its first row when the list has no such
// code ("00" of a card not given one): the second Enter takes that code.
TEST_F(EmployeeEdit, EnterOnACodeShowsItsListOnTheCodeHeld) {
    const struct Case {
        int field;
        const char* held;
        int taken;
    } cases[] = {
        {10, "01", 1}, {10, "02", 2}, {10, "00", 1}, {34, "15", 15}, {34, "22", 22}, {34, "11", 11}, {34, "00", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " holding " + c.held);
        tEmployee e = EmployeeRecord("00001", "Stará Jana"_cp);
        e.payPoint = 2;
        e.category = 3;
        e.healthInsurer = 15;
        WriteEmployees({e});
        TfPr& list = fPr();
        list.OpenList("pr2000.dta");
        rig.script.Key(kVkSpace).Wait(20).Click("Edit" + std::to_string(c.field)).Wait(200).Key(kVkEnd);
        for (int i = 0; i < 4; ++i) rig.script.Key(kVkBack);
        rig.script.Type(c.held)
            .Key(kVkReturn)
            .Wait(20)
            .Then([&] { EXPECT_EQ(rig.app.Forms().size(), 3u) << rig.script.ScreenText(); })
            .Key(kVkReturn)
            .Wait(20)
            .Then([&] {
                EXPECT_EQ(rig.app.Forms().size(), 2u) << rig.script.ScreenText();
                EXPECT_NE(list.GetCurrentField(), c.field);
            })
            .Key(FunctionKey(2))
            .Wait(20)
            .Key(kVkEscape);
        list.ShowModal();
        list.Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        const tEmployee saved = Employees().at(0);
        EXPECT_EQ(c.field == 10 ? saved.payPoint : saved.healthInsurer, c.taken);
    }
}

// A new user types the whole birth number where its last digits belong: a
// card without a birth date takes the date and the sex from it, a number
// that disagrees with them is refused and kept for correction. The codes a
// new card holds as "00" are passed over; F2 asks for them.
TEST_F(EmployeeEdit, AWholeBirthNumberAndCodesNotChosenYet) {
    WriteEmployees({EmployeeRecord("00001", "Stará Jana"_cp)});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    auto at = [&](int field) { EXPECT_EQ(list.GetCurrentField(), field); };
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("00200")
        .Key(kVkDown)
        .Type("Nová Eva"_cp)
        .Key(kVkDown)
        .Type("0")
        .Key(kVkDown)
        // No birth date yet: the number gives it, and the sex.
        .Key(kVkDown)
        .Type("905315/0007")
        .Key(kVkDown)
        .Wait(20)
        .Then([&] {
            EXPECT_TRUE(messages_.messages().empty()) << messages_.messages().back();
            at(100);
            EXPECT_EQ(list.BirthNumberKept(), "905315/0007");
        })
        // A man's number for the woman: refused, the cursor stays.
        .Key(kVkUp)
        .Type("9003150007")
        .Key(kVkDown)
        .Wait(20)
        .Then([&] {
            ASSERT_FALSE(messages_.messages().empty());
            EXPECT_EQ(messages_.messages().back(),
                      "Rodné číslo 9003150007 neodpovídá datu narození 15.03.1990 a pohlaví 1."_cp);
            messages_.clear();
            at(5);
        })
        .Type("0007")
        .Key(kVkDown)
        .Key(kVkDown)
        .Type("Krátká 5"_cp)
        .Key(kVkDown)
        .Key(kVkDown)
        .Type("27201")
        .Key(kVkDown)
        .Key(kVkDown)
        // The pay point and the category as the new card has them.
        .Key(kVkDown)
        .Wait(20)
        .Then([&] { at(11); })
        .Key(kVkDown)
        .Wait(20)
        .Then([&] {
            at(64);
            EXPECT_EQ(rig.app.Forms().size(), 2u);
        })
        // F2: the pay point's list opens; Esc leaves it unchosen and the
        // card is not saved.
        .Key(FunctionKey(2))
        .Wait(20)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Sklad")); })
        .Key(kVkEscape)
        .Wait(20)
        .Then([&] {
            EXPECT_EQ(Employees().size(), 1u);
            at(10);
            messages_.clear();
        })
        // Thrown away, and out of the list.
        .Key(kVkEscape)
        .Wait(20)
        .Key('A')
        .Wait(20)
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

// A field that offers a list passes the cursor on when it is left empty or
// with a value of the list; a wrong value opens the list, and so does Enter.
// The same holds for the further data's weekly working time (F4, its ninth
// field), whose list is the fund of hours.
TEST_F(EmployeeEdit, AListFieldOpensItsListOnEnterOrOnAWrongValueOnly) {
    const struct Case {
        const char* field;  // nullptr: the weekly fund of the further data
        const char* typed;
        int key;
        bool opens;
    } cases[] = {
        {"Edit43", "", kVkDown, false},  {"Edit43", "X", kVkDown, true}, {"Edit43", "", kVkReturn, true},
        {"Edit35", "", kVkDown, false},  {"Edit35", "1", kVkDown, false}, {"Edit35", "Z", kVkDown, true},
        {"Edit35", "1", kVkReturn, true}, {"Edit9", "", kVkDown, false},  {"Edit23", "", kVkDown, false},
        {"Edit60", "", kVkDown, false},  {nullptr, "", kVkDown, false},   {nullptr, "40", kVkDown, false},
        {nullptr, "41", kVkDown, true},  {nullptr, "", kVkReturn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field ? c.field : "weekly fund") + " \"" + c.typed + "\"");
        WriteEmployees({EmployeeRecord("00001", "Stará Jana"_cp)});
        TfPr& list = fPr();
        list.OpenList("pr2000.dta");
        rig.script.Key(kVkSpace).Wait(20);
        // The windows open before the field is left: the list and the card,
        // and the further data over them.
        std::size_t open = 2;
        if (c.field) {
            rig.script.Click(c.field).Wait(200);
        } else {
            open = 3;
            rig.script.Key(FunctionKey(4)).Wait(50).Then([&] {
                EXPECT_NE(rig.app.ActiveForm()->Caption().find("Další údaje o pracovníkovi"_cp), std::string::npos);
            });
            // Down from the first field to the ninth, the weekly fund.
            for (int i = 1; i < 9; ++i) rig.script.Key(kVkDown).Wait(20);
        }
        rig.script.Key(kVkEnd);
        for (int i = 0; i < 16; ++i) rig.script.Key(kVkBack);
        rig.script.Type(c.typed).Key(c.key).Wait(20).Then([&, open] {
            EXPECT_EQ(rig.app.Forms().size(), c.opens ? open + 1 : open);
        });
        // Out of whatever opened, then out of the card unsaved and the list.
        for (int i = 0; i < 6; ++i) rig.script.Key(kVkEscape).Wait(20);
        list.ShowModal();
        list.Finish();
    }
}

// The activity kind of a new card passed over empty: F2 offers the kinds,
// and without one chosen the card is not saved and the cursor stands in the
// kind's field.
TEST_F(EmployeeEdit, ANewCardWithoutAnActivityKindIsOfferedTheKindsAtSaving) {
    WriteEmployees({EmployeeRecord("00001", "Stará Jana"_cp)});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("00200")
        .Key(kVkDown)
        .Type("Nová Eva"_cp)
        .Key(kVkDown)
        .Wait(20)
        .Click("Edit35")
        .Wait(20)
        .Key(kVkEnd);
    for (int i = 0; i < 8; ++i) rig.script.Key(kVkBack);
    rig.script.Key(kVkDown)
        .Wait(20)
        .Then([&] { EXPECT_EQ(rig.app.Forms().size(), 2u); })
        .Key(FunctionKey(2))
        .Wait(20)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Označ myší nebo kl.Mezera -jeden druh činnosti"_cp)); })
        // No kind chosen, no further marks.
        .Key(kVkEscape)
        .Wait(20)
        .Key(kVkEscape)
        .Wait(20)
        .Then([&] {
            EXPECT_EQ(Employees().size(), 1u);
            EXPECT_EQ(list.GetCurrentField(), 35);
            ASSERT_FALSE(messages_.messages().empty());
            EXPECT_NE(messages_.messages().back().find("Druh čin."_cp), std::string::npos)
                << messages_.messages().back();
            messages_.clear();
        })
        // Thrown away, and out of the list.
        .Key(kVkEscape)
        .Wait(20)
        .Key('A')
        .Wait(20)
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

// The card at 80 x 24 (a view of it): a code's field focused shows its
// caption, its value and the name of the code beside it whole.
TEST_F(EmployeeEdit, AtEightyColumnsAFocusedCodeShowsItsCaptionValueAndNameWhole) {
    const struct Case {
        int field;
        std::string name;
    } cases[] = {{9, "Výroba"_cp}, {10, "Sklad"}, {11, "Technik"}, {34, "Vojenská"_cp}};
    tEmployee e = EmployeeRecord("00001", "Stará Jana"_cp);
    e.costCentre = "00100";
    e.payPoint = 2;
    e.category = 3;
    e.healthInsurer = 15;
    WriteEmployees({e});
    rig.script.Resize({80, 24});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key(kVkSpace).Wait(20);
    for (const Case& c : cases) {
        const std::string n = std::to_string(c.field);
        rig.script.Click("Edit" + n)
            .Wait(200)
            .Then([&rig = rig, n, &c] {
                const Form& card = *rig.app.ActiveForm();
                const FormPlacement place = rig.app.PlacementOf(card);
                for (const std::string part : {"Label", "Edit", "Help"}) {
                    const Control* control = card.FindControl(part + n);
                    ASSERT_NE(control, nullptr) << part << n;
                    CellRect cells = place.CellsOf(*control);
                    // A note is whole where its words are; blanks after them may stand beyond.
                    if (std::string(part) == "Help")
                        cells.cols = std::min(cells.cols, static_cast<int>(CutBlanksRight(control->Text()).size()));
                    EXPECT_EQ(cells.Intersect(place.Client()), cells) << part << n << " is cut:\n"
                                                                      << rig.script.ScreenText();
                }
                const CellRect note = place.CellsOf(*card.FindControl("Help" + n));
                EXPECT_EQ(rig.script.Row(note.row).substr(static_cast<std::size_t>(note.col), c.name.size()), c.name)
                    << rig.script.ScreenText();
            });
    }
    rig.script.Key(kVkEscape).Wait(20).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

// Enter in the insurer's field at 80 x 24: the list of insurers, as tall as
// the screen would give it, leaves the top row to the card's caption and
// shows its own whole on the row below.
TEST_F(EmployeeEdit, AtEightyColumnsTheInsurersListKeepsTheCardsCaptionInSight) {
    WriteEmployees({EmployeeRecord("00001", "Stará Jana"_cp)});
    rig.script.Resize({80, 24});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key(kVkSpace)
        .Wait(20)
        .Click("Edit34")
        .Wait(200)
        .Key(kVkReturn)
        .Wait(20)
        .Then([&] {
            ASSERT_EQ(rig.app.Forms().size(), 3u);
            const FormPlacement picker = rig.app.PlacementOf(*rig.app.ActiveForm());
            EXPECT_EQ(picker.Outer().row, 1);
            EXPECT_EQ(picker.Outer().row + picker.Outer().rows, 24);
            EXPECT_EQ(rig.script.Row(0).rfind(" Pracovníci"_cp, 0), 0u) << rig.script.ScreenText();
            const std::string caption = "Zdravotní pojišťovny"_cp;
            EXPECT_NE(rig.script.Row(1).find(caption), std::string::npos) << rig.script.ScreenText();
            EXPECT_EQ(rig.script.Row(0).find(caption), std::string::npos) << rig.script.ScreenText();
        });
    rig.script.Key(kVkEscape).Wait(20).Key(kVkEscape).Wait(20).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

TEST_F(EmployeeEdit, ChangesRecordedInTheirHistoriesFurtherDataAndDeletionWithItems) {
    tEmployee worker = EmployeeRecord("00001", "Dělná Jana"_cp);
    worker.dailyHours = 8;
    const std::string entry = "14032026:1            ,";
    worker.conditionsChange = entry + entry;
    WriteEmployees({worker, EmployeeRecord("00002", "Druhý Petr"_cp)});
    auto item = [](const std::string& pno, std::uint16_t key) {
        tStandingItem i{};
        i.personalNo = pno;
        i.key = key;
        i.amount = 100;
        i.costCentre = "00100";
        return i;
    };
    WriteFile<tStandingItem>("PS.dta", {item("00001", 57), item("00001", 66), item("00002", 57)});
    tPayoutAccount account{};
    account.personalNo = "00001";
    account.account = "19-2000145399";
    WriteFile<tPayoutAccount>("MZKONTA.dta", {account});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key(kVkHome)
        // The working conditions: the activity kind from 1 to 3, from the 15th.
        .Key(kVkSpace)
        .Wait(20)
        // A click into the field runs no rule of its own; Enter offers the
        // kinds.
        .Click("Edit35")
        .Wait(200)
        .Then([&] { EXPECT_EQ(rig.app.Forms().size(), 2u); })
        .Key(kVkReturn)
        .Wait(20)
        .Key(kVkHome)
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(FunctionKey(2))
        .Wait(20)
        .Key(FunctionKey(2))
        .Wait(20)
        // Saved: is it a change of the working conditions?
        .Key(FunctionKey(2))
        .Wait(20)
        .Key('A')
        .Wait(20)
        // A date with letters is refused, and zeros name no day: asked
        // again.
        .Type("0101xx26")
        .Key(kVkReturn)
        .Wait(20)
        .Type("00000000")
        .Key(kVkReturn)
        .Wait(20)
        .Type("15042026")
        .Key(kVkReturn)
        .Wait(20)
        .Type("3")
        .Key(kVkReturn)
        .Wait(20)
        .Key('A')
        .Wait(20)
        // The daily working time from the 1st of September.
        .Key(kVkSpace)
        .Wait(20)
        .Click("Edit38")
        .Wait(200)
        .Type("7.5")
        .Key(kVkDown)
        .Wait(20)
        .Type("01092026")
        .Key(kVkReturn)
        .Wait(20)
        .Key('A')
        .Wait(20)
        .Key(FunctionKey(2))
        .Wait(20)
        // The further data: the weekly working time typed with a comma.
        .Key(kVkSpace)
        .Wait(20)
        .Key(FunctionKey(4))
        .Wait(20);
    // Down to its ninth field.
    for (int i = 1; i < 9; ++i) rig.script.Key(kVkDown);
    rig.script.Wait(200)
        .Type("38,75")
        .Key(kVkDown)
        .Wait(20)
        .Key(FunctionKey(2))
        .Wait(20)
        .Key(FunctionKey(2))
        .Wait(20)
        .Then([&] {
            const tEmployee saved = Employees()[0];
            EXPECT_EQ(saved.activityKind.str(), "3    ");
            // The third entry fits (69 characters): the day before the
            // change, the kind before it and the excluded days.
            EXPECT_EQ(CutBlanksRight(saved.conditionsChange.view()), entry + entry + "14042026:1     3      ,");
            EXPECT_EQ(CutBlanksRight(saved.avgDailyHours.view()), "31082026  8.000;");
            EXPECT_EQ(saved.dailyHours.value(), 7.5L);
            EXPECT_EQ(CutBlanksRight(saved.weeklyHours.view()), "38.75");
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp});
        })
        // Deleted with his items.
        .Key(kVkHome)
        .Key(FunctionKey(8))
        .Key('A')
        .Key('A')
        .Key(kVkEscape);
    list.ShowModal();
    const std::vector<tEmployee> file = Employees();
    ASSERT_EQ(file.size(), 2u);
    EXPECT_TRUE(IsDeletedEmployee(file[0]));
    EXPECT_EQ(file[1].personalNo.str(), "00002");
    const std::vector<tStandingItem> items = ReadFile<tStandingItem>("PS.dta");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].personalNo.str(), "00002");
    EXPECT_TRUE(ReadFile<tPayoutAccount>("MZKONTA.dta").empty());
}


// The meal allowance (key 220) is at most 129.50 a day; amounts are
// compared as numbers, so that 50.00 is offered the maximum too.
TEST_F(EmployeeEdit, TheMealAllowanceAndTheGrossMethodChoice) {
    const std::string above =
        "maximální výše stravenkového paušálu je od 1.1.2026 129.50 Kč/den do 31.12.2025 to bylo 123,90 Kč."_cp;
    struct Case {
        std::string what, key, amount;
        std::vector<std::string> answers;  // to the overwrite question
        long double stored;
        std::vector<std::string> messages;
    } cases[] = {
        {"above the maximum", "220", "150", {}, 129.5L, {above}},
        {"below, overwritten", "220", "50", {"A"}, 129.5L, {}},
        {"below, kept", "220", "100", {"N"}, 100, {}},
        {"another key", "057", "150", {}, 150, {}},
    };
    for (const Case& c : cases) {
        WriteEmployees({EmployeeRecord("00001", "Stravná Jana"_cp)});
        messages_.clear();
        TfPr& list = fPr();
        list.OpenList("pr2000.dta");
        rig.script.Key(kVkSpace).Wait(20).Click("Edit23").Wait(200).Type(c.key).Key(kVkDown).Wait(200).Type(c.amount).Key(
            kVkDown);
        for (const std::string& a : c.answers) rig.script.Wait(20).Key(a[0]);
        rig.script.Wait(20).Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
        list.ShowModal();
        EXPECT_EQ(Employees()[0].supplement1.value(), c.stored) << c.what;
        EXPECT_EQ(messages_.messages(), c.messages) << c.what;
        list.Finish();
    }
    // "11 - fix z docházky" in the gross-method choice stores 11.
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key(kVkSpace).Wait(20).Click("Edit32").Wait(200).Key(kVkDown).Key(kVkReturn).Wait(20);
    for (int i = 0; i < 7; ++i) rig.script.Key(kVkDown);
    // Leaving the insurer without one shows the insurers' list: one is picked.
    rig.script.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20).Key(kVkReturn).Wait(20).Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(Employees()[0].grossMethod, 11);
}


// Every way a date comes into a card runs the check of typed dates: typed
// and left with Tab or Up, F2 in the field, the saved values of Shift+F12
// in the edit window and on a row of the list (saved from another card
// with Ctrl+F12, the date typed there unchecked). The refused date is
// named, the file keeps its cards byte for byte, and no card is saved with
// it. The saved values never bring another card's personal number.
TEST_F(EmployeeEdit, EveryPathIntoACardRunsItsChecks) {
    const std::string noDay = "Chybné datum"_cp;
    enum class Path { kTab, kUpThenF2, kF2, kShiftF12ThenF2, kShiftF12InTheList };
    struct Value {
        int field;
        std::string caption, typed;
    };
    const Value values[] = {{81, "Dat.nást."_cp, "31022025"}, {12, "Dat.přij."_cp, "0101xx99"}};
    const struct {
        const char* name;
        Path path;
    } paths[] = {{"typed, Tab", Path::kTab},
                 {"typed, Up, F2", Path::kUpThenF2},
                 {"typed, F2", Path::kF2},
                 {"Shift+F12 in the edit window, F2", Path::kShiftF12ThenF2},
                 {"Shift+F12 in the list", Path::kShiftF12InTheList}};
    tEmployee first = EmployeeRecord("00001", "První Jana"_cp);
    tEmployee second = EmployeeRecord("00002", "Druhá Eva"_cp);
    first.hireDate = second.hireDate = "01012020";
    first.startDate = second.startDate = "01012020";
    for (const Value& v : values) {
        for (const auto& p : paths) {
            SCOPED_TRACE(std::string(p.name) + ", " + v.typed);
            WriteEmployees({first, second});
            const std::string before = Read("data/pr2000.dta");
            messages_.clear();
            TfPr& list = fPr();
            list.OpenList("pr2000.dta");
            const std::string box = "Edit" + std::to_string(v.field);
            std::vector<std::string> expected = {noDay};
            switch (p.path) {
                case Path::kTab:
                case Path::kUpThenF2:
                case Path::kF2:
                    // The box gets its date back and keeps the cursor; F2
                    // then saves the card with the date it had.
                    rig.script.Key(kVkHome).Key(kVkSpace).Wait(20).Click(box).Wait(200).Type(v.typed);
                    rig.script.Key(p.path == Path::kTab ? kVkTab : p.path == Path::kUpThenF2 ? kVkUp : FunctionKey(2));
                    rig.script.Wait(20).Then([&] { EXPECT_EQ(list.GetCurrentField(), v.field); });
                    rig.script.Key(FunctionKey(2)).Wait(20);
                    break;
                case Path::kShiftF12ThenF2:
                case Path::kShiftF12InTheList:
                    // The values of the first card, the date typed there.
                    rig.script.Key(kVkHome).Key(kVkSpace).Wait(20).Click(box).Wait(200).Type(v.typed);
                    rig.script.Key(kCtrlCode + FunctionKey(12)).Key(kVkEscape).Wait(20).Type("a").Wait(20).Key(kVkDown);
                    if (p.path == Path::kShiftF12InTheList) {
                        rig.script.Key(kShiftCode + FunctionKey(12)).Wait(20).Type("a").Wait(20);
                    } else {
                        rig.script.Key(kVkSpace).Wait(20).Key(kShiftCode + FunctionKey(12)).Wait(20);
                        rig.script.Then([&] { EXPECT_NE(CutBlanks(list.EditForm()->Find<Edit>("Edit1")->Text()), "00001"); });
                        rig.script.Key(FunctionKey(2)).Wait(20).Then([&] { EXPECT_EQ(list.GetCurrentField(), v.field); });
                        // Left: what the saved values brought is thrown away.
                        rig.script.Key(kVkEscape).Wait(20).Type("a").Wait(20);
                    }
                    expected.push_back("Údaj "_cp + v.caption + " je chybný"_cp);
                    break;
            }
            rig.script.Key(kVkEscape);
            list.ShowModal();
            EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
            list.Finish();
            EXPECT_EQ(messages_.messages(), expected);
            const std::vector<tEmployee> cards = Employees();
            ASSERT_EQ(cards.size(), 2u);
            EXPECT_EQ(Keys(), (std::vector<std::string>{"00001", "00002"}));
            if (p.path == Path::kShiftF12ThenF2 || p.path == Path::kShiftF12InTheList) {
                EXPECT_EQ(Read("data/pr2000.dta"), before);
            } else {
                EXPECT_EQ(cards[0].hireDate.str(), "01012020");
                EXPECT_EQ(cards[0].startDate.str(), "01012020");
            }
        }
    }
    // Saved values that the checks take come into the row, but not the
    // personal number of the card they were saved from.
    WriteEmployees({first, second});
    messages_.clear();
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key(kVkHome).Key(kCtrlCode + FunctionKey(12)).Key(kVkDown).Key(kShiftCode + FunctionKey(12)).Wait(20).Type("a").Wait(20).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    list.Finish();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{});
    EXPECT_EQ(Keys(), (std::vector<std::string>{"00001", "00002"}));
    EXPECT_EQ(CutBlanksRight(Employees()[1].name.view()), "První Jana"_cp);
}

// The question of the day from which a change of the daily working time
// holds has a way out. 00002 works 8 hours; 7.5 comes into his card typed,
// or as the saved values of 00001's card applied to his row (Shift+F12 in
// the list). Esc in the question, its window closed, a day that is none
// and then Esc, "Ne" and then Esc, Esc in the confirmation: the box gets
// his 8 hours back and nothing is recorded, the card file stays byte for
// byte as it was (the apply of the saved values ends with the question).
// A day and "Ano" record the change.
TEST_F(EmployeeEdit, TheQuestionOfTheDailyHoursChangeHasAWayOut) {
    enum class Path { kTyped, kSavedValuesInTheList };
    // A text typed into the window that asks, then a key.
    struct Step {
        std::string typed;
        int key;
    };
    struct Way {
        std::string what;
        std::vector<Step> steps;
        std::vector<std::string> messages;
        bool recorded;
    };
    const Way ways[] = {
        {"Esc", {{"", kVkEscape}}, {}, false},
        {"its window closed", {{"", kAltCode + FunctionKey(4)}}, {}, false},
        {"a day that is none, then Esc", {{"31022026", kVkReturn}, {"", kVkEscape}}, {"Chybné datum"_cp}, false},
        {"a day, Ne, then Esc",
         {{"01092026", kVkReturn}, {"", 'N'}, {"", kVkEscape}},
         {"Vyplňte je prosím správně."_cp},
         false},
        {"a day, Esc in the confirmation", {{"01092026", kVkReturn}, {"", kVkEscape}}, {}, false},
        {"a day and Ano", {{"01092026", kVkReturn}, {"", 'A'}}, {}, true},
    };
    tEmployee first = EmployeeRecord("00001", "První Jana"_cp);
    tEmployee second = EmployeeRecord("00002", "Druhý Petr"_cp);
    first.dailyHours = 7.5L;
    second.dailyHours = 8;
    for (const Path path : {Path::kTyped, Path::kSavedValuesInTheList}) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(path == Path::kTyped ? "typed, " : "Shift+F12 in the list, ") + w.what);
            WriteEmployees({first, second});
            const std::string before = Read("data/pr2000.dta");
            messages_.clear();
            TfPr& list = fPr();
            list.OpenList("pr2000.dta");
            if (path == Path::kTyped) {
                rig.script.Key(kVkHome).Key(kVkDown).Key(kVkSpace).Wait(20).Click("Edit38").Wait(200).Type("7.5");
                rig.script.Key(kVkDown);
            } else {
                rig.script.Key(kVkHome).Key(kCtrlCode + FunctionKey(12)).Key(kVkDown);
                rig.script.Key(kShiftCode + FunctionKey(12)).Wait(20).Type("a");
            }
            for (const Step& step : w.steps) rig.script.Wait(20).Type(step.typed).Key(step.key);
            rig.script.Wait(20);
            if (path == Path::kTyped) {
                if (!w.recorded) {
                    // The box holds his hours again and the cursor goes on.
                    rig.script.Then([&] {
                        ASSERT_NE(list.EditForm(), nullptr);
                        EXPECT_EQ(CutBlanks(list.EditForm()->Find<Edit>("Edit38")->Text()), "8.000");
                    });
                }
                rig.script.Key(w.recorded ? FunctionKey(2) : kVkEscape).Wait(20);
            }
            rig.script.Then([&] { EXPECT_EQ(list.EditForm(), nullptr); }).Key(kVkEscape);
            list.ShowModal();
            EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
            list.Finish();
            EXPECT_EQ(messages_.messages(), w.messages);
            if (!w.recorded) {
                EXPECT_EQ(Read("data/pr2000.dta"), before);
                continue;
            }
            const std::vector<tEmployee> cards = Employees();
            ASSERT_EQ(cards.size(), 2u);
            EXPECT_EQ(cards[1].personalNo.str(), "00002");
            EXPECT_EQ(cards[1].dailyHours.value(), 7.5L);
            EXPECT_EQ(CutBlanksRight(cards[1].avgDailyHours.view()), "31082026  8.000;");
        }
    }
}

// From Shift+F12 in the list, Esc in any question the card asks ends the
// apply of the saved values: here the question whether the other activity
// kind the saved values bring is a change of the working conditions, and
// each question after it.
TEST_F(EmployeeEdit, EscInAnyQuestionOfTheCardEndsTheApplyOfSavedValues) {
    tEmployee first = EmployeeRecord("00001", "První Jana"_cp);
    tEmployee second = EmployeeRecord("00002", "Druhý Petr"_cp);
    first.activityKind = "3    ";
    second.activityKind = "1    ";
    const std::vector<std::vector<int>> ways = {
        {kVkEscape},
        {'A', kVkEscape},
        {'N', kVkEscape},
    };
    for (const std::vector<int>& keys : ways) {
        SCOPED_TRACE(keys.size());
        WriteEmployees({first, second});
        const std::string before = Read("data/pr2000.dta");
        messages_.clear();
        TfPr& list = fPr();
        list.OpenList("pr2000.dta");
        rig.script.Key(kVkHome).Key(kCtrlCode + FunctionKey(12)).Key(kVkDown);
        rig.script.Key(kShiftCode + FunctionKey(12)).Wait(20).Type("a");
        for (int k : keys) rig.script.Wait(20).Key(k);
        rig.script.Wait(20).Then([&] { EXPECT_EQ(list.EditForm(), nullptr); }).Key(kVkEscape);
        list.ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        list.Finish();
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{});
        EXPECT_EQ(Read("data/pr2000.dta"), before);
    }
}

// The date from which a pension is drawn, typed after its kind or asked
// for, is a day: one that is none is refused and asked again.
TEST_F(EmployeeEdit, APensionDateThatIsNoDayIsRefusedAndAskedAgain) {
    const std::string wrong = "Chybné datum"_cp;
    struct Case {
        std::string what, typed;
        std::vector<std::string> asked;  // the answers to "Důchod od DDMMRRRR"
        std::vector<std::string> messages;
    } cases[] = {
        {"the kind alone, then no such day", "1", {"31022025", "01022025"}, {wrong}},
        {"the kind alone, then letters", "1", {"0101xx25", "01022025"}, {wrong}},
        {"a date with the kind that is no day", "131022025", {"01022025"}, {wrong}},
        {"a date with the kind that is a day", "101022025", {}, {}},
    };
    for (const Case& c : cases) {
        WriteEmployees({EmployeeRecord("00001", "Starobní Jana"_cp)});
        messages_.clear();
        TfPr& list = fPr();
        list.OpenList("pr2000.dta");
        rig.script.Key(kVkSpace).Wait(20).Click("Edit48").Wait(200).Type(c.typed).Key(kVkDown);
        for (const std::string& a : c.asked) rig.script.Wait(20).Type(a).Key(kVkReturn);
        rig.script.Wait(20).Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
        list.ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << c.what;
        EXPECT_EQ(CutBlanksRight(Employees()[0].pension.view()), "1  01022025") << c.what;
        EXPECT_EQ(messages_.messages(), c.messages) << c.what;
        list.Finish();
    }
}

// The holiday entitlement through the holiday module and the cumulative
// record of the year (stand-ins here): recomputed when the date of leaving
// is left, less the holiday taken; in hours worked for an agreement worker;
// and the estimate of Alt+F6 for the processing period.
TEST_F(EmployeeEdit, TheHolidayEntitlementWhenItsFieldsAreLeftAndTheEstimate) {
    Modules().Register(kHolidayEntitlementOf, [](const tEmployee& e) -> HolidayEntitlement {
        // 20 days for a whole year, nothing for a leaver before July.
        return StrToIntLoose(e.leaveDate.view().substr(2, 2)) >= 7 ? HolidayEntitlement{20, 160}
                                                                    : HolidayEntitlement{0, 0};
    });
    Modules().Register(kYearSumOf, [](std::string_view, int key) -> long double {
        switch (key) {
            case 2: return 60;   // hours worked ...
            case 21: return 40;  // ... 100 in all
            case 3: return 2;    // holiday days taken
            default: return 0;
        }
    });
    tEmployee worker = EmployeeRecord("00001", "Stálá Jana"_cp);
    worker.hireDate = "01012026";
    tEmployee agreement = EmployeeRecord("00002", "Dohodová Eva"_cp);
    agreement.activityKind = "A    ";
    agreement.hireDate = "01032026";
    agreement.leaveDate = "31032026";
    WriteEmployees({worker, agreement});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key(kVkHome)
        .Key(kVkSpace)
        .Wait(20)
        .Click("Edit13")
        .Wait(200)
        .Type("31122026")
        .Key(kVkDown)
        .Wait(20)
        .Key(FunctionKey(2))
        .Wait(20)
        // The agreement worker: F2 leaves his kind, one of the list, without
        // offering the list; its holiday rule runs and the card is saved.
        .Key(kVkEnd)
        .Key(kVkSpace)
        .Wait(20)
        .Click("Edit35")
        .Wait(200)
        .Key(FunctionKey(2))
        .Wait(20)
        // The estimate, without a processing period: January 2026.
        .Key(kVkHome)
        .Key(FunctionKey(6), ShiftState::Alt())
        .Key(kVkEscape);
    list.ShowModal();
    const std::vector<tEmployee> file = Employees();
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].leaveDate.str(), "31122026");
    EXPECT_EQ(file[0].newLeaveDays.value(), 18);
    EXPECT_EQ(CutBlanks(file[0].newLeaveHours.view()), "160");
    EXPECT_EQ(CutBlanks(file[1].newLeaveHours.view()), "8");
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"upravím o již vyčerpanou ŘD: dny  2.0 , hodiny       "_cp,
                                        "Nárok na dovolenou by měl být ** 1.5 dní **  pokud zaměstnanec splnil podmínky "_cp +
                                            "stanovené ZP a pokud bude mít ukončen prac.poměr od 15. do konce 1. měsíce 2026."_cp}));
}

}  // namespace
}  // namespace zido::testing
