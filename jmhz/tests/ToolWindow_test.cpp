// The report builder's tool window "Tvorba JH XML" driven by its buttons at
// 80 x 24: the report and the registration built into the data folder's
// "JH" folder and valid against their schemas, the windows only it shows
// (the concept list, the extended items, the yearly items), the sample of
// the registration, the switches and the removal of a template's tabs.
#include <gtest/gtest.h>

#include <filesystem>

#include "employees/pr_rol.h"
#include "jmhz/ItemList.h"
#include "jmhz/JHcis.h"
#include "jmhz/JHvyk2.h"
#include "jmhz/JHxml.h"
#include "jmhz/PrDod.h"
#include "jmhz/Relat.h"
#include "jmhz/tests/jmhz_fixture.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "ui/dialogs/Vyber_.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using namespace forms;

class ToolWindow : public JmhzTest {
protected:
    void SetUp() override {
        JmhzTest::SetUp();
        const fs::path tables = dir_ / "prog" / "mz8" / "JMHZ";
        for (const auto& entry : fs::directory_iterator(fs::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "mz8" / "JMHZ")) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".MAT" || ext == ".mat" || entry.path().filename() == "JHPrVzor.TXT")
                fs::copy_file(entry.path(), tables / entry.path().filename());
        }
        fJHXML().keepComments = false;
        fJHXML().keepPlaceholders = false;
        tEmployee e = EmployeeRecord("00001", "Malá Eva"_cp);
        e.oic = "1234567890";
        WriteEmployees({e});
        std::vector<tJmhzItem> items = ReportItems();
        for (const tJmhzItem& i : PersonItems("00001", "Malá"_cp, "Eva", true)) items.push_back(i);
        WriteItems("JHVYK0326.DTA", items);
        month_items_ = items.size();
        rig.script.Resize({80, 24});
    }
    void TearDown() override {
        for (TfJmhzItemList* list : {&fJHvyk(), &fJHvykX()}) list->Finish();
        fJHvyk2().Finish();
        fJHcis().Finish();
        JmhzTest::TearDown();
    }
    // The tool window shown until the script closes it with Esc.
    void RunToolWindow() {
        rig.script.Key(kVkEscape);
        fJHXML().ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
    // A list window on top with its rows, then left with Esc.
    void ExpectListShown(const std::function<int()>& rows, int want, const char* what) {
        rig.script.Then([rows, want, what] { EXPECT_EQ(rows(), want) << what; }).Key(kVkEscape);
    }
    fs::path InData(const std::string& name) const { return dir_ / "data" / name; }
    std::size_t month_items_ = 0;
    ScopedModules modules_;
};

TEST_F(ToolWindow, EveryButtonShowsAtEightyColumns) {
    rig.script.Then([this] {
        for (const std::string& caption :
             {"JHvyk"_cp, "Prihl rozni"_cp, "Vzor Prihl (MZ8)"_cp, "JHCIS"_cp, "Žebříky NE"_cp, "Poznámky NE"_cp,
              "Odstraň Tabelátory"_cp, "JHvyk -> JHvyk2"_cp, "JHvyk2 -> Xml"_cp, "Vykaz do XML"_cp, "Prih do XML"_cp,
              "Prac"_cp, "PRdod"_cp, "Relat"_cp, "Profese"_cp, "FinUrady"_cp, "ELDP"_cp, "MasterMatrice"_cp,
              "Tvorba JH XML"_cp})
            EXPECT_TRUE(rig.script.Shows(caption)) << Cp1250ToUtf8(caption) << "\n" << rig.script.ScreenText();
    });
    RunToolWindow();
}

// The number that "MasterMatrice" takes stands in its field from the start,
// and what is typed there is what the caption takes.
TEST_F(ToolWindow, TheMasterNumbersFieldShowsItsValue) {
    // The text after the button beside the field, on the button's row.
    const auto field = [this] {
        const std::string screen = rig.script.ScreenText();
        const std::size_t at = screen.find("[Prih do XML]");
        if (at == std::string::npos) return std::string("?");
        const std::size_t end = screen.find('\n', at);
        std::string rest = screen.substr(at + 13, end - at - 13);
        if (!rest.empty() && rest.back() == '|') rest.pop_back();
        return CutBlanks(rest);
    };
    rig.script.Then([&] { EXPECT_EQ(field(), "0") << rig.script.ScreenText(); })
        .Click("Edit1")
        .Key(kVkEnd)
        .Key(kVkBack)
        .Type("7")
        .Click("bMasterMatrice")
        .Then([&] {
            EXPECT_EQ(field(), "7") << rig.script.ScreenText();
            EXPECT_EQ(fJHXML().Caption(), "        7");
            fJHXML().SetCaption("Tvorba JH XML");
        });
    RunToolWindow();
}

// "JHvyk2 -> Xml" builds the month's regular report and "Prih do XML" the
// registrations of "JHprihl.dta"; both are valid against their published
// schemas. Esc in the chooser of "Prih do XML" builds nothing. "JHvyk2"
// then shows the report's extended items; a second build asks before it
// replaces the report.
TEST_F(ToolWindow, TheButtonsBuildTheReportAndTheRegistration) {
    WriteItems("JHprihl.dta", SampleItems());
    rig.script.Click("bJHvyk2Xml");
    PickItems("JHVYK0326.DTA");
    PresetChoice("Zvolte typ hlášení"_cp, 1);
    rig.script.Key(kVkReturn);  // "Řádné"
    rig.script.Click("bPrihXml").Key(kVkEscape);
    rig.script.Then([this] { EXPECT_FALSE(fs::exists(InData("JH/PRIHLASKA.XML"))); });
    rig.script.Click("bPrihXml");
    PickItems("JHprihl.dta");
    rig.script.Click("bJHvyk2");
    ExpectListShown([] { return fJHvyk2().Rows(); }, static_cast<int>(month_items_), "the report's extended items");
    // A second build asks before it replaces the report; Esc keeps it.
    std::string report;
    rig.script.Then([&] { report = ReadHost(InData("JH/VYKAZ.xml")); }).Click("bJHvyk2Xml");
    PickItems("JHVYK0326.DTA");
    rig.script.Key(kVkEscape);
    RunToolWindow();
    ASSERT_TRUE(fs::exists(InData("JH/VYKAZ.xml"))) << (messages_.messages().empty() ? "" : messages_.messages().back());
    EXPECT_EQ(ReadHost(InData("JH/VYKAZ.xml")), report);
    EXPECT_NE(messages_.messages().back().find("nic nebylo zapsáno."_cp), std::string::npos) << messages_.messages().back();
    EXPECT_TRUE(ValidAgainst(InData("JH/VYKAZ.xml"), "jmhzPodani.xsd"));
    ASSERT_TRUE(fs::exists(InData("JH/PRIHLASKA.XML")));
    EXPECT_TRUE(ValidAgainst(InData("JH/PRIHLASKA.XML"), "regzec/REGZEC25.xsd"));
}

// The windows only the tool window shows: the concept list, the extended
// items built into the data folder's "JHvyk.dta" (after the employee pick
// list), the yearly items in their own window, the registration sample and
// a code table; the switches change their captions.
TEST_F(ToolWindow, TheButtonsShowTheirWindows) {
    WriteItems("JHRZD2025.DTA", {ItemRecord("1", "", "10451", "1"), ItemRecord("1", "", "10452", "2")});
    const int sample = static_cast<int>(SampleItems().size());
    rig.script.Click("bJHcis");
    ExpectListShown([] { return fJHcis().Active() && fJHcis().Rows() > 300 ? 1 : 0; }, 1, "the concept list");
    rig.script.Click("bJHvykJHvyk2");
    PickItems("JHVYK0326.DTA");
    ExpectListShown([] { return fpr_rol().Active() ? fpr_rol().GetRowCount() : -1; }, 1, "the employee pick list");
    ExpectListShown([] { return fJHvyk2().Active() ? fJHvyk2().Rows() : -1; }, static_cast<int>(month_items_),
                    "the extended items");
    rig.script.Click("bJHvyk");
    PickItems("JHRZD2025.DTA");
    ExpectListShown([] { return fJHvykX().Active() ? fJHvykX().Rows() : -1; }, 2, "the yearly items");
    rig.script.Click("bVzorPrihl");
    ExpectListShown([] { return fJHvyk().Active() ? fJHvyk().Rows() : -1; }, sample, "the registration sample");
    rig.script.Click("bRelat");
    ExpectListShown([] { return fRelat().Active() ? 1 : 0; }, 1, "the relations");
    rig.script.Click("bPrac");
    ExpectListShown([] { return fpr_rol().Active() ? fpr_rol().GetRowCount() : -1; }, 1, "the employees");
    rig.script.Click("bPRdod");
    ExpectListShown([] { return fPrDod().Active() ? 1 : 0; }, 1, "the addenda");
    // "MasterMatrice": the window's caption the number, the button's the
    // number rounded up.
    rig.script.Then([] { fJHXML().Find<Edit>("Edit1")->SetText("12.3"); }).Click("bMasterMatrice").Then([] {
        EXPECT_EQ(fJHXML().Caption(), "       12");
        EXPECT_EQ(fJHXML().Find<Button>("bMasterMatrice")->Text(), "    13.00");
        fJHXML().SetCaption("Tvorba JH XML");
    });
    rig.script.Click("bZebriky").Click("bPoznamky").Then([this] {
        EXPECT_TRUE(fJHXML().keepPlaceholders && fJHXML().keepComments);
        EXPECT_TRUE(rig.script.Shows("Žebříky ANO"_cp) && rig.script.Shows("Poznámky ANO"_cp));
    });
    rig.script.Click("bZebriky").Then([] { EXPECT_FALSE(fJHXML().keepPlaceholders); });
    RunToolWindow();
    const std::vector<tJmhzItemEx> extended = ReadFile<tJmhzItemEx>("JHvyk.dta");
    ASSERT_EQ(extended.size(), month_items_);
    EXPECT_EQ(extended.back().oic.str(), "1234567890");
    EXPECT_EQ(extended.front().oic.str(), std::string(10, ' '));
}

// A month's file ending in part of an item is refused by "JHvyk -> JHvyk2",
// naming it, and no extended items are written.
TEST_F(ToolWindow, ADamagedItemFileGivesNoExtendedItems) {
    { std::ofstream(InData("JHVYK0326.DTA"), std::ios::binary | std::ios::app) << "abc"; }
    rig.script.Click("bJHvykJHvyk2");
    PickItems("JHVYK0326.DTA");
    rig.script.Key(kVkEscape);  // the employee pick list
    RunToolWindow();
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_NE(messages_.messages().back().find("je poškozen"_cp), std::string::npos) << messages_.messages().back();
    EXPECT_NE(messages_.messages().back().find("JHVYK0326.DTA"), std::string::npos);
    EXPECT_FALSE(fs::exists(InData("JHvyk.dta")));
}

// "Odstraň Tabelátory": every tab of the template chosen becomes eight
// blanks; Esc in the chooser changes nothing.
TEST_F(ToolWindow, TheTabsOfATemplateBecomeBlanks) {
    const fs::path tmpl = dir_ / "prog" / "mz8" / "JMHZ" / "X.MAT";
    { std::ofstream(tmpl, std::ios::binary) << "<a>\t<b>\t\t1</b>\r\n</a>\r\n"; }
    rig.script.Click("bTabelatory").Key(kVkEscape);
    rig.script.Then([&] { EXPECT_EQ(ReadHost(tmpl), "<a>\t<b>\t\t1</b>\r\n</a>\r\n"); });
    rig.script.Click("bTabelatory");
    PickItems("X.MAT");
    RunToolWindow();
    EXPECT_EQ(ReadHost(tmpl), "<a>        <b>                1</b>\r\n</a>\r\n");
}

}  // namespace
}  // namespace zido::testing
