// The health insurers' payment-overview pages: their texts from the company
// and the keys the closing left, the VZP form's boxes, the electronic form's
// data of OZP and ČPZP, and the pages as the main window shows them.
#include "health/OverviewPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "employees/tests/employee_fixture.h"
#include "health/InsurerGroup.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "platform/forms/keys.h"
#include "registers/MzFma.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Rozmery.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using namespace forms;

tCompany PageCompany() {
    tCompany c{};
    c.companyName = "Strojírny & syn s.r.o."_cp;
    c.street = "Lipová 15"_cp;
    c.town = "Pardubice";
    c.postCode = "53002";
    c.phone = "466 123 456";
    c.ico = "27483151";
    return c;
}

// As the closing writes them for OZP: 12 employees, bases 456 789, premium
// 61 667 in March 2026.
InsurerOverviewKeys OzpMarch() { return {.month = "03. 2026", .count = "   12", .bases = "  456789", .premium = "   61667"}; }

TEST(OverviewPageTexts, TheBranchAndTheVzpFormsFromTheCompanyAndTheKeys) {
    const auto ozp = InsurerPageTexts(InsurerForm::Branch, PageCompany(), OzpMarch(), "14.12.26");
    const std::map<std::string, std::string> branch = {
        {"er", "X"},         {"eo", " "},          {"efma", "Strojírny & syn s.r.o."_cp},
        {"eulice", "Lipová "_cp}, {"ecp", "15"},  {"eco", "   "},
        {"eico", "27483151"}, {"epsc", "53002"},   {"emisto", "Pardubice"},
        {"etel", "466 123 456"}, {"eme", "03"},    {"erok", "2026"},
        {"epocet", "   12"}, {"ezaklad", "    456789"}, {"eodvod", "     61667"},
        {"ed", "14.12.2026"},
    };
    EXPECT_EQ(ozp, branch);

    // Before any closing the keys are missing: month, count, bases and
    // premium stay empty (the bases and premium their two leading blanks).
    const auto vzp = InsurerPageTexts(InsurerForm::Vzp, PageCompany(), {}, "14.12.26");
    const std::map<std::string, std::string> boxes = {
        {"esp", "  "},   {"epsc", "530"},    {"epsc2", "02"},  {"ed", "14"},      {"em", "12"},
        {"erokod", "2026"}, {"eme", "  "},   {"erok", "    "}, {"epocet", ""},    {"ezaklad", "  "},
    };
    for (const auto& [name, text] : boxes) EXPECT_EQ(vzp.at(name), text) << name;
}

TEST(OverviewPageTexts, TheVzpBoxesOfThreeDigits) {
    struct Case {
        InsurerOverviewKeys keys;
        std::map<std::string, std::string> boxes;
    } cases[] = {
        {{.month = "03. 2026", .count = "     7", .bases = " 1234567", .premium = "  166667"},
         {{"epocet", "   "}, {"epoc2", "  7"}, {"ezaklad", "  1"}, {"ezakl2", "234"}, {"ezakl3", "567"},
          {"eodvod", "   "}, {"eodv2", "166"}, {"eodv3", "667"}}},
        // No closing yet: zeros in the last boxes.
        {{},
         {{"epocet", "   "}, {"epoc2", "  0"}, {"ezaklad", "   "}, {"ezakl2", "   "}, {"ezakl3", "  0"},
          {"eodvod", "   "}, {"eodv2", "   "}, {"eodv3", "  0"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(VzpPrintBoxes(c.keys), c.boxes);
}

// The payment overview is of a calendar month (592/1992 Sb. § 25): the keys
// keep the last closing that had employees at the insurer, and a page of an
// earlier month than the last closing's says which month it is. The last
// closing's month is the processing month once its closing is past the
// health overview (step D), the month before otherwise.
TEST(OverviewPageTexts, AnEarlierMonthsOverviewNamesItsMonth_592_1992_Section25) {
    const struct {
        const char* what;
        const char* stage;
        int month, year;
        char step;
        const char* keysMonth;
        std::string notice;
        const char* fileMonth;
    } cases[] = {
        {"nobody at the insurer since September 2025", "CM", 12, 2026, '0', "09. 2025",
         "ČPZP nemá od 10/2025 žádného zaměstnance: přehled je za 09/2025"_cp, "092025"},
        {"nobody since the January after a December", "CM", 12, 2026, '0', "12. 2025",
         "ČPZP nemá od 01/2026 žádného zaměstnance: přehled je za 12/2025"_cp, "122025"},
        {"the last closed month", "CM", 12, 2026, '0', "11. 2026", "", ""},
        {"a closing past its overview is the last one", "NR", 12, 2026, 'E', "12. 2026", "", ""},
        {"a closing before its overview is not", "NR", 12, 2026, 'D', "11. 2026", "", ""},
        {"January after December", "HM", 1, 2027, '0', "11. 2026",
         "ČPZP nemá od 12/2026 žádného zaměstnance: přehled je za 11/2026"_cp, "112026"},
        {"no closing had anybody at the insurer", "CM", 12, 2026, '0', "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const InsurerOverviewKeys keys{.month = c.keysMonth, .count = "", .bases = "", .premium = ""};
        const EarlierOverview e =
            EarlierOverviewOf("ČPZP"_cp, keys, LastOverviewMonth(c.stage, c.month, c.year, c.step));
        EXPECT_EQ(e.notice, c.notice);
        EXPECT_EQ(e.month, c.fileMonth);
    }
}

std::string ExpectedDataset(const std::string& name) {
    return FileContent(std::filesystem::path(ZIDO_HEALTH_TEST_FOLDER) / name);
}

TEST(InsurerDataset, TheElectronicFormsDataLineByLine) {
    std::map<std::string, std::string> fields =
        InsurerPageTexts(InsurerForm::Branch, PageCompany(), OzpMarch(), "14.12.26");
    fields["eco"] = "3  ";
    const std::string text = InsurerDatasetText(fields);
    // UTF-8, no declaration, "&" escaped, the house number with its
    // orientation number.
    EXPECT_EQ(text, ExpectedDataset("ozp_dataset.expected.xml"));

    struct Case {
        std::string ecp, eco, er, house, type;
    } cases[] = {
        {"15", "3  ", "X", "<ZamCpCo>15/3</ZamCpCo>", "<Typ>1</Typ>"},
        {" 15 ", "   ", " ", "<ZamCpCo>15</ZamCpCo>", "<Typ>2</Typ>"},
    };
    for (const Case& c : cases) {
        fields["ecp"] = c.ecp;
        fields["eco"] = c.eco;
        fields["er"] = c.er;
        const std::string t = InsurerDatasetText(fields);
        EXPECT_NE(t.find(c.house), std::string::npos) << t;
        EXPECT_NE(t.find(c.type), std::string::npos) << t;
    }
    // Empty fields give empty elements.
    EXPECT_NE(InsurerDatasetText({}).find("<ZamNaz></ZamNaz>"), std::string::npos);
    // The day of filling with its dots, as its box took it; a four-digit
    // year stays that year.
    const struct {
        const char* typed;
        const char* written;
    } days[] = {{"01.04.2026", "<DatVyp>01.04.2026</DatVyp>"},
                {"01042026", "<DatVyp>01.04.2026</DatVyp>"},
                {"15.06.1935", "<DatVyp>15.06.1935</DatVyp>"},
                {"          ", "<DatVyp></DatVyp>"}};
    for (const auto& d : days) {
        fields["ed"] = d.typed;
        EXPECT_NE(InsurerDatasetText(fields).find(d.written), std::string::npos) << d.typed;
    }
}

class OverviewPages : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallLegalTable();
        InstallCompanyFieldLists();
        // Drive C: of the outputs, with a folder the user made.
        std::filesystem::create_directories(dir_ / "c" / "EXPORT");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        InstallOverviewPages();
        WriteFile<tCompany>(TfMzFma::CompanyFile(), {PageCompany()});
        WriteInsurerKeys("OBOR", OzpMarch());
        WriteInsurerKeys("VZP", {.month = "03. 2026", .count = "     7", .bases = " 1234567", .premium = "  166667"});
    }
    // An insurer's keys as the closing leaves them.
    static void WriteInsurerKeys(const std::string& prefix, const InsurerOverviewKeys& k) {
        const std::string keys = DataPath(std::string(kInsurerKeysFile));
        ParSet(keys, prefix + "MES", k.month);
        ParSet(keys, prefix + "POC", k.count);
        ParSet(keys, prefix + "ZAKL", k.bases);
        ParSet(keys, prefix + "ODV", k.premium);
        ParFlush();
        ResetKeyFiles();
    }
    void TearDown() override {
        for (TfFormPage* p : std::initializer_list<TfFormPage*>{&fMZZPVZP(), &fMZZOBOR(), &fMZZPCN(), &fMZPZPMV()})
            p->Hide();
        EmployeeTest::TearDown();
    }
    // The generated picture of a page in the program folder.
    void InstallPicture(const char* name) {
        const std::filesystem::path path = HostPath(ProgPath(name));
        std::filesystem::create_directories(path.parent_path());
        const std::string bmp = image::EncodeBmp(MakePicture(827, 1169, [](int x, int y) {
            return (x % 50 == 0 || y % 50 == 0) ? 0x808080u : 0xFFFFFFu;
        }));
        Write(std::filesystem::relative(path, dir_).string(), bmp);
    }
    // The page of the hand-over as the main window's command shows it.
    static void Show(Handover<void()> page) {
        const auto* show = Modules().Find(page);
        ASSERT_NE(show, nullptr);
        (*show)();
    }
    ScopedModules modules_;
};

// OZP: shown filled; a value typed is gone at the next opening. ZP MV: a
// value typed and saved with Esc is there at the next opening.
TEST_F(OverviewPages, TheBranchPageRefillsAndTheMinistryPageKeepsWhatWasTyped) {
    rig.script.Then([] { EXPECT_EQ(PageText(fMZZOBOR(), "epocet"), "   12"); })
        .Then([] { EXPECT_EQ(PageText(fMZZOBOR(), "ezaklad"), "    456789"); })
        .Then([] { SetPageText(fMZZOBOR(), "eico", "99999999"); })
        .Key(kVkEscape)
        .Then([] { EXPECT_EQ(PageText(fMZZOBOR(), "eico"), "27483151"); })
        .Key(kVkEscape);
    Show(handover::kOborovaOverviewPage);
    Show(handover::kOborovaOverviewPage);

    rig.script.Then([] { SetPageText(fMZPZPMV(), "zam_ico", "12345678"); }).Key(kVkEscape);
    rig.script.Then([] { EXPECT_EQ(PageText(fMZPZPMV(), "zam_ico"), "12345678"); }).Key(kVkEscape);
    Show(handover::kZpmvOverviewPage);
    Show(handover::kZpmvOverviewPage);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    ResetKeyFiles();
    EXPECT_EQ(ParGetWhole(DataPath("pzpmv.dta"), "zam_ico"), "12345678");
}

// The VZP print puts the closing's figures into the boxes, whatever was
// typed, and prints every value over the picture.
TEST_F(OverviewPages, TheVzpPrintFillsItsBoxes) {
    InstallPicture("\\mz8\\vzp.bmp");
    std::string pdf;
    rig.script.Then([] { SetPageText(fMZZPVZP(), "epocet", "999"); })
        .Then([&] { pdf = fMZZPVZP().PrintPage().pdf; })
        .Then([] { EXPECT_EQ(PageText(fMZZPVZP(), "epoc2"), "  7"); })
        .Key(kVkEscape);
    Show(handover::kVzpOverviewPage);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::string printed = WithoutBlanks(PdfTextOf(dir_ / pdf));
    for (const char* text : {"27483151", "Pardubice", "234", "567", "166", "667", "530"})
        EXPECT_NE(printed.find(text), std::string::npos) << text << " in " << printed;
}

// The VZP form's day of filling is one day of its three boxes: one that is
// none keeps the print from being made, naming the three.
TEST_F(OverviewPages, TheVzpDayOfFillingThatIsNoDayKeepsThePrintFromBeingMade) {
    std::string pdf = "-";
    rig.script
        .Then([&] {
            SetPageText(fMZZPVZP(), "ed", "29");
            SetPageText(fMZZPVZP(), "em", "02");
            SetPageText(fMZZPVZP(), "erokod", "2025");
            messages_.clear();
            pdf = fMZZPVZP().PrintPage().pdf;
        })
        .Key(kVkEscape);
    Show(handover::kVzpOverviewPage);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(pdf, "");
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Opravte datum vyplnění (ed, em, erokod): není platné datum (29.02.2025), tisk "_cp
                                       "nebyl proveden."_cp});
}

// "Vytvoř XML" of the ČPZP page with nothing kept in MZ.PAR: c:\CPZP.xml,
// the place kept for the next time.
TEST_F(OverviewPages, TheCpzpDataGoesWhereTheUserSaid) {
    rig.script.Then([] { fMZZPCN().WriteDataset(); }).Key(FunctionKey(2)).Key(kVkEscape);
    // The folder answered " \export\ozp " the second time.
    rig.script.Then([] { fMZZPCN().WriteDataset(); })
        .Key(kVkDown)
        .Type("\\export\\ozp ")
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    Show(handover::kCpzpOverviewPage);
    Show(handover::kCpzpOverviewPage);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    ASSERT_TRUE(Exists("c/CPZP.xml"));
    EXPECT_EQ(std::system(("xmllint --noout " + (dir_ / "c" / "CPZP.xml").string()).c_str()), 0);
    EXPECT_NE(Read("c/CPZP.xml").find(Cp1250ToUtf8("<ZamNaz>Strojírny &amp; syn s.r.o.</ZamNaz>"_cp)), std::string::npos);
    ASSERT_TRUE(Exists("c/EXPORT/OZP/CPZP.xml"));
    EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "CPZP_adres"), "EXPORT\\OZP\\");
    // After the word that the picture is missing.
    const std::vector<std::string>& said = messages_.messages();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[1], "Vytvořen soubor c:\\CPZP.xml"_cp);
    EXPECT_EQ(said[2], "Vytvořen soubor c:\\EXPORT\\OZP\\CPZP.xml"_cp);
}

// A day of filling that is no day keeps the data from being written: the
// page names the box before it asks where the file goes.
TEST_F(OverviewPages, ADayOfFillingThatIsNoDayKeepsTheDataFromBeingWritten) {
    rig.script.Then([] {
                  SetPageText(fMZZPCN(), "ed", "31.02.2026");
                  fMZZPCN().WriteDataset();
              })
        .Key(kVkEscape);
    Show(handover::kCpzpOverviewPage);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_FALSE(Exists("c/CPZP.xml"));
    EXPECT_EQ(messages_.messages().back(),
              "Opravte datum vyplnění (ed): není platné datum (31.02.2026), soubor XML nebyl vytvořen."_cp);
}

// In December 2026 the ČPZP page of its last employees in September 2025
// says so on opening and offers the file named after that month, which the
// next time is offered again rather than kept (592/1992 Sb. § 25); no
// overview of November is made for an insurer without anybody.
TEST_F(OverviewPages, TheCpzpPageOfAnEarlierMonthSaysSoAndNamesItsFile_592_1992_Section25) {
    WriteInsurerKeys("HUT", {.month = "09. 2025", .count = "    1", .bases = "   34000", .premium = "    4590"});
    WriteFile<tProcessingStage>(std::string(kStageFile), {StageOf("CM", "12", "2026", '0')});
    // The second time the file of that month is there: it is replaced on yes.
    for (int time = 0; time < 2; ++time) {
        rig.script.Then([] {
                EXPECT_EQ(PageText(fMZZPCN(), "eme"), "09");
                EXPECT_EQ(PageText(fMZZPCN(), "erok"), "2025");
                fMZZPCN().WriteDataset();
            })
            .Key(FunctionKey(2));
        if (time == 1) rig.script.Type("a");
        rig.script.Key(kVkEscape);
    }
    Show(handover::kCpzpOverviewPage);
    Show(handover::kCpzpOverviewPage);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    ASSERT_TRUE(Exists("c/CPZP_092025.xml"));
    EXPECT_NE(Read("c/CPZP_092025.xml").find("<ObdHla>09/2025</ObdHla>"), std::string::npos);
    EXPECT_FALSE(Exists("c/CPZP.xml"));
    EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "CPZP_nazev"), "");
    const std::vector<std::string>& said = messages_.messages();
    const std::string notice = "ČPZP nemá od 10/2025 žádného zaměstnance: přehled je za 09/2025"_cp;
    EXPECT_EQ(std::count(said.begin(), said.end(), notice), 2);
    EXPECT_EQ(std::count(said.begin(), said.end(), "Vytvořen soubor c:\\CPZP_092025.xml"_cp), 2);
}

// The ministry's page prints the older way: its calibration asked before
// every print; the pop-up's print goes without the picture until "Tisk" was
// pressed in the run, then with it.
TEST_F(OverviewPages, TheMinistryPageAsksItsCalibrationAndTakesThePictureAfterTisk) {
    InstallPicture("\\mz8\\pzpmv.bmp");
    ParSet(DataPath("pzpmv.dta"), "zam_nazev", "Modrá louka"_cp);
    ParSet(DataPath("pzpmv.dta"), "pojist", "4320");
    ParFlush();
    TfMZPZPMV& page = fMZPZPMV();
    page.ForgetPageImage();
    page.LoadPageImage("\\mz8\\pzpmv.bmp");
    page.LoadSavedValues();
    int asked = 0;
    std::vector<std::string> pdfs;
    const auto print = [&](bool tisk) {
        rig.script.Then([&] { asked += rig.app.ActiveForm() == &fRozmery(); }).Key(kVkEscape);
        pdfs.push_back(page.PrintPage(tisk).pdf);
    };
    print(false);
    print(true);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(pdfs.size(), 2u);
    for (const std::string& pdf : pdfs) {
        const std::string text = WithoutBlanks(PdfTextOf(dir_ / pdf));
        EXPECT_NE(text.find("4320"), std::string::npos) << text;
    }
    // The older print's font, the station having chosen none.
    for (const forms::Control* c : page.Children())
        if (c->Name() == "pojist") {
            EXPECT_EQ(c->GetFont().name, "MS Sherif");
            EXPECT_EQ(c->GetFont().size, 10);
            EXPECT_TRUE(c->GetFont().bold);
        }
    // The picture makes the second print the larger file.
    EXPECT_LT(Read(pdfs[0]).size() + 3000, Read(pdfs[1]).size());
    EXPECT_TRUE(page.Image1.Visible());
}

}  // namespace
}  // namespace zido::testing
