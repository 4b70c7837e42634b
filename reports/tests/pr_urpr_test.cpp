// The labour-office confirmation page: filled from the key file the main
// window's command writes for the employee picked, its words and marks
// following what is typed, the station's font, and the print into a PDF
// with and without the picture, twice at the same place, the older
// calibration taken over once.
#include "reports/pr_urpr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/Prog_labour.h"
#include "employees/Install.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "registers/Firmpar.h"
#include "registers/MzFma.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/words.h"
#include "ui/base/Handovers.h"
#include "ui/base/StandardDialogs.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using namespace forms;

class LabourPage : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallCompanyFieldLists();
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        ResetFolderCaches();
        fpr_urpr().ForgetRun();
        InstallLabourOfficePage();
    }
    void TearDown() override {
        Modules().Remove(handover::kFontDialog.name);
        fpr_urpr().ForgetRun();
        EmployeeTest::TearDown();
    }
    // The picture of the form, of the page's size, in the program folder.
    void InstallPicture() {
        Write("prog/Mz8/urad_prace.bmp", image::EncodeBmp(MakePicture(827, 1169, [](int x, int y) {
                  return (x % 100 == 0 || y % 100 == 0) ? 0x000000u : 0xFFFFFFu;
              })));
    }
    std::string Field(std::string_view name) const { return fpr_urpr().FieldText(name); }

    ScopedModules modules_;
};

// From the main window: the employee picked, the page filled from
// "urprace.dta" as the command wrote it.
TEST_F(LabourPage, FromTheMainWindowThePageOfThePickedEmployee) {
    InstallEmployees();
    InstallCompany();
    InstallLabourOfficeCommand();
    tCompany firm{};
    firm.companyName = "Ryba s.r.o.";
    firm.ico = "12345679";
    firm.street = "Dlouhá 5"_cp;
    firm.postCode = "60200";
    firm.town = "Brno";
    firm.accountant = "Eva Malá"_cp;
    firm.phone = "222333444";
    WriteFile<tCompany>("Mzfma01.dta", {firm});
    Write("FIRMA.PAR", "urad_prace : ÚP ČR krajská pobočka v Brně, Polní 1011/37"_cp);
    struct Case {
        const char* activity;
        const char* marks;  // epp, edpc, edpp
    };
    const Case cases[] = {{"11   ", "  X"}, {"12   ", "X  "}, {"9A   ", "X  "}, {"A1   ", " X "}, {"0    ", " X "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        tEmployee e = EmployeeRecord("00001", "Novák Jan"_cp);
        e.activityKind = c.activity;
        e.hireDate = "01032020";
        e.leaveDate = "28022026";
        e.grossNet = "   31000  25430";
        WriteEmployees({e});
        std::vector<std::string> seen;
        rig.script.Key(kVkReturn).Then([&] {
            ASSERT_EQ(rig.app.ActiveForm(), &fpr_urpr());
            for (const char* name : {"efirma", "eICO", "eadr", "ezprac", "ejm", "enar", "enast", "eprop", "eod1",
                                     "edo1", "ecmzda", "eslovy", "eo3", "en", "eb"})
                seen.push_back(Field(name));
            seen.push_back(Field("epp") + Field("edpc") + Field("edpp"));
        });
        rig.script.Key(kVkEscape).Key(kVkEscape);
        LabourOfficeCommand();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(seen, (std::vector<std::string>{
                            "Ryba s.r.o.", "12345679", "Dlouhá 5, 60200 Brno"_cp, "Eva Malá"_cp, FitText("Novák Jan"_cp, 30),
                            "05.03.1985", "01.03.2020", "28.02.2026", "01.03.2020", "28.02.2026", "   25430",
                            AmountInWords(Real48(25430.0L)), "X", "X", " ", c.marks}));
    }
    // Addressed to the office the station sets.
    EXPECT_EQ(Field("eupr"), "ÚP ČR krajská pobočka v Brně, Polní 1011/37"_cp);
}

// The page's "Parametry firmy" opens the company's parameters for the
// statutory forms: the labour office confirmed there addresses the page at
// once and the next confirmation; left with Esc, nothing changes.
TEST_F(LabourPage, TheOfficeSetFromThePageAddressesTheNextConfirmations) {
    InstallEmployees();
    InstallCompany();
    InstallLabourOfficeCommand();
    WriteEmployees({EmployeeRecord("00001", "Novák Jan"_cp), EmployeeRecord("00002", "Malá Eva"_cp)});
    const std::string before = "ÚP ČR krajská pobočka v Brně"_cp;
    const std::string after = "ÚP ČR krajská pobočka v Pardubicích, Boženy Vikové 1570"_cp;
    Write("FIRMA.PAR", "urad_prace : " + before + "\r\n");
    Tfpr_urpr& page = fpr_urpr();
    std::vector<std::string> offices;
    const auto look = [&] { offices.push_back(Field("eupr")); };
    // The office typed into the dialog, which is confirmed with F2 or left
    // with Esc.
    const auto setOffice = [&](std::string office, int key) {
        rig.script.Then([&page] { page.bfirma.Click(); })
            .Then([office] {
                EXPECT_EQ(fDotazy().Caption(), "Parametry firmy pro výkazy"_cp);
                EXPECT_EQ(fDotazy().Prompt(kLabourOffice + 1)->Caption(), kFirmParameters[kLabourOffice].prompt);
                fDotazy().Field(kLabourOffice + 1)->SetText(office);
            })
            .Key(key);
    };
    rig.script.Key(kVkReturn).Then(look);
    setOffice("ÚP Kolín"_cp, kVkEscape);
    rig.script.Then(look);
    setOffice(after, FunctionKey(2));
    rig.script.Then(look).Key(kVkEscape).Key(kVkDown).Key(kVkReturn).Then(look).Key(kVkEscape).Key(kVkEscape);
    LabourOfficeCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(offices, (std::vector<std::string>{before, before, after, after}));
    EXPECT_EQ(LabourOfficeSetting(), after);
}

// The amount in words follows the amount as it is typed, a decimal comma
// too; the two marks follow the reasons, "ev6" among them.
TEST_F(LabourPage, TheWordsAndTheMarksFollowWhatIsTyped) {
    Write("data/urprace.dta", "ecmzda :    25430\r\neslovy : slovy\r\n");
    Tfpr_urpr& page = fpr_urpr();
    const auto type = [&](const char* field, const std::string& text) {
        rig.script.Then([&page, field] { ASSERT_TRUE(page.FindControl(field)->SetFocus()); }).Type(text);
    };
    std::vector<std::string> seen;
    const auto look = [&] { rig.script.Then([&] { seen.push_back(Field("eslovy") + "|" + Field("eb") + Field("en")); }); };
    look();
    type("ecmzda", "1234,50");
    look();
    type("ev3", "X");
    look();
    rig.script.Key(kVkBack);
    look();
    type("ev6", "X");
    look();
    rig.script.Key(FunctionKey(9)).Key(kVkEscape);
    page.LoadValues();
    page.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    const std::string words = AmountInWords(Real48(1234.5L));
    EXPECT_EQ(seen, (std::vector<std::string>{"slovy| X", words + "| X", words + "|X ", words + "| X", words + "|X "}));
    // F9 keeps nothing: the page stores nothing, and its keys say so.
    EXPECT_EQ(Read("data/urprace.dta"), "ecmzda :    25430\r\neslovy : slovy\r\n");
    EXPECT_EQ(page.lKeys.Caption().find("F9"), std::string::npos);
}

TEST_F(LabourPage, TheFontOfTheStation) {
    Tfpr_urpr& page = fpr_urpr();
    struct Case {
        Font font;
        const char* style;
    };
    const Case cases[] = {{Font{.name = "Arial", .size = 12, .bold = true}, "Bold"},
                          {Font{.name = "Arial", .size = 12, .bold = true, .italic = true}, "Normal"}};
    for (const Case& c : cases) {
        Modules().Register(handover::kFontDialog, [&c](const Font&) -> std::optional<Font> { return c.font; });
        page.bpismo.Click();
        EXPECT_EQ(ParGet("par\\mzurpr.par", "FontSize"), "   12");
        EXPECT_EQ(ParGet("par\\mzurpr.par", "FontStyle"), c.style);
        EXPECT_EQ(page.FindControl("ejm")->GetFont(), c.font);
    }
    // A cancelled dialog changes nothing.
    Modules().Register(handover::kFontDialog, [](const Font&) -> std::optional<Font> { return std::nullopt; });
    page.bpismo.Click();
    EXPECT_EQ(ParGet("par\\mzurpr.par", "FontStyle"), "Normal");
    // The next run starts with the station's font.
    page.FindControl("ejm")->SetFont(Font{});
    page.ForgetRun();
    rig.script.Key(kVkEscape);
    page.ShowModal();
    EXPECT_EQ(page.FindControl("ejm")->GetFont().name, "Arial");
    EXPECT_EQ(page.FindControl("ejm")->GetFont().size, 12);
}

// Printed into a PDF: every box with and without the picture, the red line
// never; two prints in a row at the same place, the older corrections of
// the calibration file taken over once.
TEST_F(LabourPage, PrintedWithAndWithoutThePicture) {
    InstallPicture();
    Write("MZurpr.dta", "Korekce ÚrPráce levý okraj : 5\r\nKorekce ÚrPráce horní okraj : 3\r\n"_cp);
    ResetKeyFiles();
    // Every box its own text, a day in each date box.
    std::string keys;
    for (const char* name : {"eupr", "efirma", "eICO", "eadr", "ejm", "ebydl", "enas1", "enas2", "ecmzda", "eslovy",
                             "ezprac", "etel", "eopravnen"})
        keys += std::string(name) + " : V" + name + "\r\n";
    for (const char* name : {"enar", "enast", "eprop", "eod1", "edo1", "eod2", "edo2", "eod3", "edo3", "eod4", "edo4",
                             "edne"})
        keys += std::string(name) + " : 15.03.2025\r\n";
    Write("data/urprace.dta", keys);
    Tfpr_urpr& page = fpr_urpr();
    std::vector<PrintOutcome> prints;
    rig.script.Then([&] { prints.push_back(page.PrintPage(false)); })
        .Then([&] { page.Button2.Click(); })
        .Key(FunctionKey(10))
        .Key(kVkEscape);
    page.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(prints.size(), 1u);
    const std::string blank = Utf8ToCp1250(PdfTextOf(dir_ / prints[0].pdf));
    for (const char* name : {"eupr", "efirma", "eadr", "ebydl", "enas2", "eslovy", "eopravnen"})
        EXPECT_NE(blank.find(std::string("V") + name), std::string::npos) << name;
    EXPECT_NE(blank.find("15.03.2025"), std::string::npos);
    EXPECT_EQ(blank.find("ÚDAJE"_cp), std::string::npos);
    EXPECT_EQ(blank.find(kLabourOfficeHint.substr(0, 10)), std::string::npos);
    // The three prints, the first two without the picture and the third
    // with it, put the texts at the same places.
    const std::string first = PdfTextOf(dir_ / "fpr_urpr.pdf", "-bbox");
    const std::string second = PdfTextOf(dir_ / "fpr_urpr_2.pdf", "-bbox");
    const std::string third = PdfTextOf(dir_ / "fpr_urpr_3.pdf", "-bbox");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
    EXPECT_NE(PdfTextOf(dir_ / "fpr_urpr_3.pdf", "-layout").find("Vejm"), std::string::npos);
    // The older corrections, in millimetres, went into the file once.
    EXPECT_EQ(CutBlanks(ParGet("MZurpr.dta", "OdsadX")), "5.0");
    EXPECT_EQ(CutBlanks(ParGet("MZurpr.dta", "OdsadY")), "3.0");
    EXPECT_EQ(CutBlanks(ParGet("MZurpr.dta", "SirkaXO")), "196.5");
}

}  // namespace
}  // namespace zido::testing
