// The sheets of the employer's statement of advance tax through the main
// window's road (the hub, the monthly rows, F7, "start", "Předplň"), the
// year file that follows the chosen year, the sheets printed, and the
// files for the tax portal from the navigator and from the hub's window of
// the withholding tax.
#include "tax/Mzvd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "platform/os/files.h"
#include "registers/MzFma.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "tax/MZROZU.h"
#include "tax/MzRVZD10.h"
#include "tax/Mzrvsrd.h"
#include "tax/tests/tax_fixture.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/InOut.h"
#include "ui/dialogs/Rozmery.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using forms::FunctionKey;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::kVkDown;

std::string MzvdPdfText(const std::filesystem::path& pdf) {
    std::string text;
    if (FILE* p = ::popen(("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        ::pclose(p);
    }
    return Utf8ToCp1250(text);
}

class StatementWindows : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        SetChosenYearContext(YearContextOf(2025, YearFiles::Archives));
        // The year's rows: 5000 to withhold and withheld in every month,
        // refunds in January, March, April and November, January's bonus
        // and old underpayment, and a bonus of the settlement in March.
        std::vector<tMonthDataRecord> rows;
        for (int m = 1; m <= 12; ++m) {
            tMonthDataRecord r{};
            r.month = Cat(m < 10 ? "0" : "", m);
            r.column1 = Real48(5000.0L);
            r.column2 = Real48(5000.0L);
            r.paid = Real48(5000.0L);
            r.employees = Real48(3.0L);
            rows.push_back(r);
        }
        rows[0].column4 = Real48(1000.0L);
        rows[0].column5 = Real48(200.0L);
        rows[0].column7 = Real48(50.0L);
        rows[0].paid = Real48(3800.0L);
        rows[0].decision = "FU 12/2025";
        rows[2].column4 = Real48(300.0L);
        rows[2].bonusNote = "-1500";
        rows[3].column4 = Real48(400.0L);
        rows[10].column4 = Real48(1100.0L);
        for (tMonthDataRecord& r : rows) DeriveMonthColumns(r);
        WriteFile("mzrv25.dta", rows);
        const tCompany firm = FixtureCompany();
        WriteFile<tCompany>(TfMzFma::CompanyFile(), {firm});
        Write("FIRMA.PAR",
              "sest_jmeno : Eva\r\nsest_prijmeni : Malá\r\nsest_telef : 222333444\r\nopr_jmeno : Jan\r\n"_cp
              "opr_prijmeni : Ryba\r\nopr_postaveni : jednatel\r\nc_pracufo : 2001\r\nc_ufo : 451\r\n"_cp);
        // The program's list of tax offices.
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/fu_cisla.txt", dir_ / "prog" / "mz8" / "fu_cisla.txt");
        // The station's drive C: in the test folder.
        std::filesystem::create_directories(dir_ / "c");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        ResetFolderCaches();
    }
    static tCompany FixtureCompany() {
        tCompany firm{};
        firm.companyName = "Ryba s.r.o.";
        firm.street = "Dlouhá 5"_cp;
        firm.postCode = "11000";
        firm.town = "Praha 1";
        firm.ico = "12345678";
        firm.dic = "CZ12345678";
        firm.socialOffice = "OSSZ Praha 1";
        firm.workPlaceCode = "500054";
        return firm;
    }
    // The company with the numbers the company window checks, and 2025 as
    // the hub's year.
    void CheckedCompanyIn2025() {
        tCompany firm = FixtureCompany();
        firm.ico = "27483151";
        firm.dic = "CZ27483151";
        WriteFile<tCompany>(TfMzFma::CompanyFile(), {firm});
        ParSet(DataPath("MZ.PAR"), "MZRZROK", "2025");
    }
    // The year's archives: an employee from Slovakia, one from home.
    void ForeignArchives() {
        tEmployee sk = EmployeeRecord("00001", "Kováč Ján"_cp);
        sk.citizenship = "SK";
        sk.birthDate = "01021990";
        sk.hireDate = "01012020";
        sk.leaveDate = "00000000";
        sk.street = "Hlavná 3"_cp;
        sk.town = "Bratislava";
        sk.postCode = "81101";
        tEmployee cz = EmployeeRecord("00002", "Malá Eva"_cp);
        cz.citizenship = "CZ";
        Archives(2025, {sk, cz},
                 {CumulativeItem("00001", 180, 1, 30000), CumulativeItem("00001", 334, 1, 4500),
                  CumulativeItem("00002", 180, 1, 20000), CumulativeItem("00002", 321, 3, 1500),
                  CumulativeItem("00002", 325, 3, 200), CumulativeItem("00002", 321, 4, 1000)});
        // The names of the keys, which the year's cumulative sheets print.
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("321", "Srážková daň"_cp), SheetKey("334", "Záloha daně"_cp)});
    }
    bool ValidFile(const std::string& rel, const char* schema) const {
        const std::string cmd = "xmllint --noout --schema " + std::string(ZIDO_TAX_SCHEMAS) + "/" + schema + " " +
                                (dir_ / rel).string() + " 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    }
    void TearDown() override {
        fmzvd().Finish();
        TaxTest::TearDown();
    }
    // The generated pictures of the sheets in the program folder.
    static void InstallPictures() {
        InstallFormPictures({"\\MZ8\\ZDzavcin1.bmp", "\\MZ8\\mzvd_2.bmp", "\\MZ8\\mzvd_3.bmp", "\\MZ8\\ZDzavcin4.bmp"});
    }
};

TEST_F(StatementWindows, FromTheHubF7StartAndPrefillFillEverySheet) {
    ParSet(DataPath("MZ.PAR"), "MZRZROK", "2025");
    struct Want {
        TfStatementSheet& (*sheet)();
        const char* name;
        std::string text;
    };
    const std::string today = DdmmyyToDdmmyyyy(DateWithoutDots(TodayText()));
    const std::vector<Want> wants = {
        {fmzvd_1, "eod", "01012025"},
        {fmzvd_1, "edo", "31122025"},
        {fmzvd_1, "eFU", "Finanční úřad pro hlavní město Prahu"_cp},
        {fmzvd_1, "efumisto", "2001"},
        {fmzvd_1, "edic", "12345678"},
        {fmzvd_1, "efirma1", "Ryba s.r.o."},
        {fmzvd_1, "eprij", ""},
        {fmzvd_1, "eadresa", "Dlouhá 5, 11000 Praha 1"_cp},
        {fmzvd_1, "em1", "   3"},
        {fmzvd_1, "em12", "   3"},
        {fmzvd_1, "emv1", "02"},
        {fmzvd_1, "ec1", "      1000 "},
        {fmzvd_1, "emv2", "04"},
        {fmzvd_1, "ec2", "       300 "},
        {fmzvd_1, "emv3", "05"},
        {fmzvd_1, "ec3", "       400 "},
        {fmzvd_1, "eprepl", "      2800 "},
        {fmzvd_1, "ebonus", "      1500 "},
        {fmzvd_1, "er", ""},
        {fmzvd_2, "e11", "      5000 "},
        {fmzvd_2, "e12", "      5000 "},
        {fmzvd_2, "e13", "FU 12/2025"},
        {fmzvd_2, "e13kc", "           "},
        {fmzvd_2, "e14", "      1000 "},
        {fmzvd_2, "e15", "       200 "},
        {fmzvd_2, "e124", "           "},
        {fmzvd_2, "l1", "       60000"},
        {fmzvd_2, "l2", "       60000"},
        {fmzvd_2, "l3", "            "},
        {fmzvd_2, "l4", "        2800"},
        {fmzvd_2, "l5", "         200"},
        {fmzvd_3, "e17", "         50"},
        {fmzvd_3, "l18", "          1150"},
        {fmzvd_3, "l19", "          3800"},
        {fmzvd_3, "l28", "              "},
        {fmzvd_3, "l29", "          5000"},
        {fmzvd_3, "ekc1", "       3800"},
        {fmzvd_3, "ekc12", "       5000"},
        {fmzvd_3, "l7", "          50"},
        {fmzvd_3, "l8", "         2950"},
        {fmzvd_3, "l9", "        57000"},
        {fmzvd_3, "lkc", "       58800"},
        {fmzvd_4, "l1", "       60000"},
        {fmzvd_4, "l4", "        2800"},
        {fmzvd_4, "l5", "         200"},
        {fmzvd_4, "l7", "          50"},
        {fmzvd_4, "lrek", "       57050"},
        {fmzvd_4, "l11", "       58800"},
        {fmzvd_4, "lrozdil", "     1750"},
        {fmzvd_4, "esest", std::string("Eva") + std::string(17, ' ') + "Malá"_cp + std::string(32, ' ')},
        {fmzvd_4, "edps", "Jan Ryba,jednatel"},
        {fmzvd_4, "edat", today},
    };
    // The navigator and the sheets are not modal: the list waits under them
    // and their buttons are pressed where they stand.
    rig.script.Key(FunctionKey(7))
        .Key(kVkReturn)  // "start", the navigator's first button
        .Then([&] {
            EXPECT_EQ(rig.app.ActiveForm(), &fmzvd_1());
            for (TfStatementSheet* s : {&fmzvd_1(), &fmzvd_2(), &fmzvd_3(), &fmzvd_4()})
                EXPECT_TRUE(s->Visible()) << s->Name();
        })
        .Key(kVkEscape)
        .Key(kVkEscape)
        .Key(kVkEscape)
        .Key(kVkEscape)
        .Then([&] { EXPECT_EQ(rig.app.ActiveForm(), &fmzvd()); })
        .Then([] { fmzvd().bpredpln.SetFocus(); })
        .Key(kVkReturn)
        .Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Caption(), "Parametry firmy pro výkazy"_cp); })
        .Key(kVkReturn)
        .Then([&] {
            for (const Want& w : wants) EXPECT_EQ(w.sheet().Value(w.name), w.text) << w.sheet().Name() << " " << w.name;
        })
        // Typed into the recapitulation: the totals follow at once.
        .Then([&] { fmzvd_4().SetTextByName("e5", "50"); })
        .Then([&] { EXPECT_EQ(fmzvd_4().Value("lrozdil"), "     1700"); })
        .Then([] { fmzvd().bkonec.SetFocus(); })
        .Key(kVkReturn)
        .Key(kVkEscape);
    TfMZROZU& hub = fMZROZU();
    hub.FormActivate();
    hub.Button4Click();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_TRUE(fmzvd().SheetsClosed);
    // Closing kept sheets 2 to 4 in the year file.
    EXPECT_EQ(CutBlanks(ParGet("mzvd.025", "l118")), "1100");
    EXPECT_EQ(CutBlanks(ParGet("mzvd.025", "l18")), "1150");
    EXPECT_EQ(CutBlanks(ParGet("mzvd.025", "lrek")), "57100");
}

TEST_F(StatementWindows, TheYearFileFollowsTheYearChosenWhenTheNavigatorOpens) {
    fmzvd().Open();
    EXPECT_EQ(fmzvd_2().ValueFile(), "mzvd.025");
    fmzvd_2().SetTextByName("e11", "777");
    fmzvd().Finish();
    fmzvd().Hide();
    SetChosenYearContext(YearContextOf(2024, YearFiles::Archives));
    fmzvd().Open();
    for (TfStatementSheet* s : {&fmzvd_2(), &fmzvd_3(), &fmzvd_4()}) EXPECT_EQ(s->ValueFile(), "mzvd.024") << s->Name();
    // The other year's values stayed in their own file and are not shown.
    EXPECT_EQ(fmzvd_2().Value("e11"), "");
    EXPECT_EQ(CutBlanks(ParGet("mzvd.025", "e11")), "777");
    EXPECT_EQ(fmzvd_1().ValueFile().find(':'), std::string::npos);
    fmzvd().Hide();
}

TEST_F(StatementWindows, ASetSavedUnderAnyNameIsRzdAndLoadingEmptiesTheBoxesItLacks) {
    fmzvd().Open();
    fmzvd_1().SetTextByName("eprij", "Ryba");
    fmzvd_1().SetTextByName("ekod", "X");
    fmzvd_1().SetTextByName("edatum", "01012025");
    // The file chooser, the name typed into its name field.
    const auto choose = [this](const char* name) {
        rig.script.Click("eSoub").Then([] { fInOut().Find<forms::Edit>("eSoub")->SetText(""); }).Type(name).Key(kVkReturn);
    };
    choose("vyuct.txt");
    fmzvd().SaveSet();
    ASSERT_TRUE(ParFlush());
    EXPECT_TRUE(Exists("vyuct.rzd"));
    EXPECT_TRUE(fmzvd().StatementSetFile.ends_with("vyuct.rzd")) << fmzvd().StatementSetFile;
    fmzvd_1().SetTextByName("eprij", "");
    choose("vyuct.rzd");
    fmzvd().LoadSet();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(fmzvd_1().Value("eprij"), "Ryba");
    EXPECT_EQ(fmzvd_1().Value("ekod"), "");
    EXPECT_EQ(fmzvd_1().Value("edatum"), "");
    EXPECT_EQ(fmzvd_1().Value("efumisto"), "2001");
    fmzvd().Hide();
}

TEST_F(StatementWindows, EverySheetPrintsItsValuesWithAndWithoutItsPicture) {
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture);
        if (picture) InstallPictures();
        for (TfStatementSheet* s : {&fmzvd_1(), &fmzvd_2(), &fmzvd_3(), &fmzvd_4()}) s->ForgetPageImage();
        fmzvd().Open();
        fmzvd_1().SetTextByName("edic", "12345678");
        fmzvd_1().SetTextByName("eprepl", "2800");
        fmzvd_2().SetTextByName("e11", "5000");
        fmzvd_3().SetTextByName("ekc1", "4321");
        fmzvd_4().SetTextByName("esest", "Eva Malá"_cp);
        const std::vector<std::pair<TfStatementSheet*, std::vector<std::string>>> sheets = {
            {&fmzvd_1(), {"12345678", "2800"}},
            {&fmzvd_2(), {"5000"}},
            {&fmzvd_3(), {"4321", "5000"}},
            {&fmzvd_4(), {"EvaMalá"_cp, "5000"}},
        };
        messages_.clear();
        for (const auto& [sheet, texts] : sheets) {
            sheet->ActivateSheet();
            // The calibration dialog before every print: twice, twice asked.
            int asked = 0;
            std::string pdf;
            for (int print = 0; print < 2; ++print) {
                rig.script.Then([&] { asked += rig.app.ActiveForm() == &fRozmery(); }).Key(kVkEscape);
                pdf = sheet->PrintSheet().pdf;
            }
            EXPECT_EQ(asked, 2) << sheet->Name();
            EXPECT_TRUE(sheet->Button1.Visible());
            // Boxed values stand a letter to a box: compared without blanks.
            const std::string text = RemoveBlanks(MzvdPdfText(dir_ / pdf));
            for (const std::string& want : texts)
                EXPECT_NE(text.find(RemoveBlanks(want)), std::string::npos) << sheet->Name() << want;
        }
        // Without the pictures each is said once.
        std::size_t missing = 0;
        for (const std::string& m : messages_.messages()) missing += m.starts_with("Obrázek formuláře"_cp);
        EXPECT_EQ(missing, picture ? 0u : 4u);
        fmzvd().Hide();
    }
}

// A date box of a sheet that holds no day is not put on paper: the print
// names it and makes no PDF; a day prints.
TEST_F(StatementWindows, ASheetWithADateThatIsNoDayIsNotPrinted) {
    fmzvd().Open();
    fmzvd_4().ActivateSheet();
    fmzvd_4().SetTextByName("edat", "0101xx99");
    messages_.clear();
    rig.script.Key(kVkEscape);  // the calibration as it is
    EXPECT_EQ(fmzvd_4().PrintSheet().pdf, "");
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Opravte datum podpisu (DDMMRRRR) (edat): není platné "_cp
                                                             "datum (0101xx99), tisk nebyl proveden."_cp});
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
    fmzvd_4().SetTextByName("edat", "16122026");
    rig.script.Key(kVkEscape);
    const std::string pdf = fmzvd_4().PrintSheet().pdf;
    ASSERT_FALSE(pdf.empty());
    EXPECT_NE(RemoveBlanks(MzvdPdfText(dir_ / pdf)).find("16122026"), std::string::npos);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    fmzvd().Hide();
}

// A sheet closed while the box that has the focus holds a date typed that
// is no day keeps it out of its file, whichever way it is closed: "Chybné
// datum", the box back at its last value taken and the sheet open with the
// focus there (the navigator's "Konec" brings it to the top and stays open
// itself). Closed again, the sheet saves that value, which the next opening
// shows. A day typed is saved at the first close. The navigator's "Ulož "
// saves nothing while such a date stands in a box.
TEST_F(StatementWindows, ASheetClosedWithADateItsBoxRefusesKeepsTheLastValueTaken) {
    ParSet(DataPath("MZ.PAR"), "MZRZROK", "2025");
    struct Way {
        const char* what;
        std::function<void(forms::ScriptFrontEnd&)> close;
    } const ways[] = {
        {"its close box", [](forms::ScriptFrontEnd& s) { s.CloseWindow(); }},
        {"Esc", [](forms::ScriptFrontEnd& s) { s.Key(kVkEscape); }},
        {"the navigator's Konec", [](forms::ScriptFrontEnd& s) { s.Then([] { fmzvd().bkonec.Click(); }); }},
    };
    struct Box {
        TfStatementSheet& (*sheet)();
        const char* name;
        const char* taken;  // the box's value before the date is typed
        const char* typed;
        bool refused;
    } const boxes[] = {
        {fmzvd_1, "eod", "01012025", "31022025", true},
        {fmzvd_1, "edduvod", "", "0101xx25", true},
        {fmzvd_4, "edat", "16122025", "0101xx99", true},
        {fmzvd_1, "eod", "01012025", "15022025", false},
    };
    TfMZROZU& hub = fMZROZU();
    hub.FormActivate();
    for (const Box& b : boxes)
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(b.name) + " " + b.typed + ", " + w.what);
            TfStatementSheet& sheet = b.sheet();
            const std::string saved = b.refused ? b.taken : b.typed;
            std::string before;
            // The navigator over the monthly rows, "start", the sheet on top
            // and the box given its value before it takes the focus.
            rig.script.Key(FunctionKey(7)).Then([&] {
                fmzvd().Start();
                sheet.Show();
                forms::Control& box = *sheet.FindControl(b.name);
                if (box.Focused()) sheet.SelectNext(true);
                sheet.SetTextByName(b.name, b.taken);
                ASSERT_TRUE(box.SetFocus());
                before = ParGet(sheet.ValueFile(), b.name);
                messages_.clear();
            });
            rig.script.Type(b.typed);
            w.close(rig.script);
            if (b.refused) {
                rig.script.Then([&] {
                    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp});
                    EXPECT_EQ(sheet.Value(b.name), b.taken);
                    EXPECT_EQ(rig.app.ActiveForm(), &sheet);
                    EXPECT_TRUE(sheet.FindControl(b.name)->Focused());
                    EXPECT_EQ(ParGet(sheet.ValueFile(), b.name), before);
                    EXPECT_TRUE(fmzvd().Visible());
                    messages_.clear();
                });
                w.close(rig.script);
            }
            // The rest of the sheets and the navigator put away, then the
            // monthly rows.
            rig.script
                .Then([&] {
                    EXPECT_FALSE(sheet.Visible());
                    EXPECT_TRUE(messages_.messages().empty());
                    fmzvd().bkonec.Click();
                })
                .Key(kVkEscape);
            hub.Button4Click();
            EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
            EXPECT_TRUE(fmzvd().SheetsClosed);
            ASSERT_TRUE(ParFlush());
            EXPECT_EQ(ParGet(sheet.ValueFile(), b.name), saved);
            // The next run: the sheets load their files when the navigator
            // first opens.
            for (TfStatementSheet* s : {&fmzvd_1(), &fmzvd_2(), &fmzvd_3(), &fmzvd_4()}) s->SetValueFile("");
            sheet.SetTextByName(b.name, "x");
            fmzvd().AttachValueFiles();
            EXPECT_EQ(sheet.Value(b.name), saved);
        }
    // "Ulož " saves nothing then and asks for no name: the sheet comes up
    // with its box as it was.
    messages_.clear();
    rig.script.Key(FunctionKey(7)).Then([] {
        fmzvd().Start();
        forms::Control& box = *fmzvd_1().FindControl("eod");
        if (box.Focused()) fmzvd_1().SelectNext(true);
        fmzvd_1().SetTextByName("eod", "01012025");
        ASSERT_TRUE(box.SetFocus());
    });
    rig.script.Type("31022025")
        .Then([&] {
            fmzvd().Show();
            fmzvd().buloz.Click();
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp});
            EXPECT_EQ(fmzvd_1().Value("eod"), "01012025");
            EXPECT_EQ(rig.app.ActiveForm(), &fmzvd_1());
            fmzvd().bkonec.Click();
        })
        .Key(kVkEscape);
    hub.Button4Click();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

// "Vytvoř XML" writes what the sheets show, with the year's non-residents,
// where the user puts it, offered under the name of the year it states
// (2025, whatever the year of processing); the place is kept under the
// statement's keys.
TEST_F(StatementWindows, TheNavigatorWritesTheStatementForThePortal) {
    ForeignArchives();
    struct Case {
        const char* what;
        const char* keptName;  // ROZU_nazev before
        std::function<void(forms::ScriptFrontEnd&)> place;
        const char* file;
        std::string message, folder, name;
    } const cases[] = {
        {"as offered", "", [](forms::ScriptFrontEnd& s) { s.Key(FunctionKey(2)); }, "c/rozu2025.xml",
         "Vytvořen soubor c:\\rozu2025.xml"_cp, "", "rozu2025"},
        {"the name of another year's statement kept", "rozu2024",
         [](forms::ScriptFrontEnd& s) { s.Key(FunctionKey(2)); }, "c/rozu2025.xml",
         "Vytvořen soubor c:\\rozu2025.xml"_cp, "", "rozu2025"},
        {"a folder and a name typed with blanks", "rozu2025",
         [](forms::ScriptFrontEnd& s) {
             s.Key(kVkDown).Type(" \\vystup ").Key(kVkDown).Type("moje data").Key(kVkReturn);
         },
         "c/VYSTUP/mojedata.xml", "Vytvořen soubor c:\\VYSTUP\\mojedata.xml"_cp, "VYSTUP\\", "moje data"},
        {"a name of the user's own kept", "moje data", [](forms::ScriptFrontEnd& s) { s.Key(FunctionKey(2)); },
         "c/VYSTUP/mojedata.xml", "Vytvořen soubor c:\\VYSTUP\\mojedata.xml"_cp, "VYSTUP\\", "moje data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        ParSet(DataPath("MZ.PAR"), "ROZU_nazev", c.keptName);
        std::filesystem::remove(dir_ / c.file);
        rig.script.Key(kVkReturn);  // the firm's parameters as they are
        c.place(rig.script);
        fmzvd().AttachValueFiles();
        fmzvd().Prefill();
        fmzvd().bxml.Click();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{c.message});
        ASSERT_TRUE(Exists(c.file));
        EXPECT_TRUE(ValidFile(c.file, "dpzvd6.xsd"));
        const std::string text = Read(c.file);
        EXPECT_NE(text.find("<VetaH h_psc=\"81101\" h_naz_obce=\"Bratislava\""), std::string::npos);
        EXPECT_EQ(text.find("h_prijmeni=\"Malá\""_cp), std::string::npos);
        EXPECT_NE(text.find("<VetaB poc_zam=\"3\" c_obce_zuj=\"500054\" />"), std::string::npos);
        EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "ROZU_adres"), c.folder);
        EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "ROZU_nazev"), c.name);
        // On disk when the step ends: a program killed after it loses none.
        EXPECT_NE(Read("data/MZ.PAR").find("ROZU_nazev : " + c.name), std::string::npos);
    }
    // A file that cannot be put in its place is said; nothing is left.
    std::filesystem::create_directories(dir_ / "c" / "VYSTUP" / "jiny.xml");
    messages_.clear();
    rig.script.Key(kVkDown).Key(kVkDown).Type("jiny").Key(kVkReturn);
    fmzvd().bxml.Click();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_TRUE(messages_.messages()[0].ends_with(" při zápisu souboru c:\\VYSTUP\\jiny.xml, výkaz nebyl vytvořen."_cp))
        << messages_.messages()[0];
    // A disk that cannot keep the file: said with its cause, nothing left.
    std::filesystem::remove(dir_ / "c" / "VYSTUP" / "jiny.xml");
    messages_.clear();
    os::CheckSyncs([](const std::string& path) {
        return path.find("plny.xml") != std::string::npos ? os::kErrDiskFull : 0;
    });
    rig.script.Key(kVkDown).Key(kVkDown).Type("plny").Key(kVkReturn);
    fmzvd().bxml.Click();
    os::CheckSyncs(nullptr);
    const std::string said = "Chyba 112 při zápisu souboru c:\\VYSTUP\\plny.xml - na disku došlo místo"_cp;
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{said + ", výkaz nebyl vytvořen."_cp});
    EXPECT_FALSE(Exists("c/VYSTUP/plny.xml"));
    // A value the schema refuses is said before the place is asked, naming
    // the box as its sheet's key line does.
    messages_.clear();
    fmzvd_1().SetTextByName("edic", "");
    fmzvd().bxml.Click();
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{
                  "Vyplňte DIČ plátce bez předpony CZ (edic na 1. listu), soubor XML nebyl vytvořen."_cp});
    // A period on a day February lacks is no day: named, and no file.
    std::filesystem::remove(dir_ / "c/rozu2025.xml");
    messages_.clear();
    fmzvd_1().SetTextByName("edic", "12345678");
    fmzvd_1().SetTextByName("eod", "31022025");
    fmzvd().bxml.Click();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Opravte zdaňovací období od (DDMMRRRR) (eod na 1. "_cp
                                                             "listu): není platné datum (31022025), soubor XML "_cp
                                                             "nebyl vytvořen."_cp});
    EXPECT_FALSE(Exists("c/rozu2025.xml"));
    // The representative's birth date typed as every date is taken by the
    // firm's parameters and written as the statement wants it.
    messages_.clear();
    for (int field = 1; field < 14; ++field) rig.script.Key(kVkDown);
    rig.script.Type("01012000").Key(kVkReturn).Key(kVkDown).Key(kVkDown).Type("datnar").Key(kVkReturn);
    fmzvd().Prefill();
    fmzvd().bxml.Click();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Vytvořen soubor c:\\VYSTUP\\datnar.xml"_cp});
    EXPECT_EQ(CutBlanks(ParGet("FIRMA.PAR", "zast_dat_nar")), "01012000");
    ASSERT_TRUE(Exists("c/VYSTUP/datnar.xml"));
    EXPECT_NE(Read("c/VYSTUP/datnar.xml").find(" zast_dat_nar=\"01.01.2000\""), std::string::npos);
    EXPECT_TRUE(ValidFile("c/VYSTUP/datnar.xml", "dpzvd6.xsd"));
}

// The hub's window of the withholding tax: its file from keys 321 and 325
// of the year's cumulative sheets, and the advance-tax file in one go.
TEST_F(StatementWindows, TheWithholdingTaxWindowWritesBothFiles) {
    ForeignArchives();
    CheckedCompanyIn2025();
    TfMZROZU& hub = fMZROZU();
    hub.FormActivate();
    hub.bsrdClick();
    Tfmzrvsrd& w = fmzrvsrd();
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Caption(),
              "Roční vyúčtování srážkové daně - pomůcka pro zpracování výkazu přes Portál české daňové správy"_cp);
    // The company kept (F2, its minimum wage left as it is), the firm's
    // parameters as they are, the place as offered.
    rig.script.Key(FunctionKey(2)).Key('N').Key(kVkReturn).Key(FunctionKey(2));
    w.Button1.Click();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Vytvořen soubor za rok 2025: c:\\rozuSRD2025.xml"_cp});
    ASSERT_TRUE(Exists("c/rozuSRD2025.xml"));
    EXPECT_TRUE(ValidFile("c/rozuSRD2025.xml", "dpsvd2.xsd"));
    const std::string srd = Read("c/rozuSRD2025.xml");
    EXPECT_NE(srd.find("<VetaO kc_dpsi10=\"1300.00\" kc_dpsi09=\"200.00\" mesic=\"3\" kc_dpsi08a=\"1500.00\""),
              std::string::npos);
    EXPECT_NE(srd.find("<VetaO kc_dpsi10=\"1000.00\" mesic=\"4\""), std::string::npos);
    EXPECT_NE(srd.find(" kc_dpsii01=\"2500.00\" kc_dpsii04=\"2300.00\""), std::string::npos);

    // The refunds not spread (the months have nothing to pay), the firm's
    // parameters as they are, the place as offered.
    messages_.clear();
    rig.script.Key('N').Key(kVkReturn).Key(FunctionKey(2));
    w.Button3.Click();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Vytvořen soubor c:\\rozu2025.xml"_cp});
    EXPECT_TRUE(ValidFile("c/rozu2025.xml", "dpzvd6.xsd"));
    for (TfStatementSheet* s : {&fmzvd_1(), &fmzvd_2(), &fmzvd_3(), &fmzvd_4()}) EXPECT_FALSE(s->Visible());
    // The monthly rows were filled from the year: January's tax withheld.
    EXPECT_NE(Read("c/rozu2025.xml").find("<VetaO mesic=\"1\" kc_dpzi01=\"4500\""), std::string::npos);
    w.Close();
}

// A year with nothing withheld is said before either statement's file is
// written, and the file follows only when it is wanted: "Ne" and Esc
// write nothing.
TEST_F(StatementWindows, AYearWithNothingWithheldIsSaidBeforeItsFile) {
    // Wages paid, no tax withheld of either kind.
    Archives(2025, {EmployeeRecord("00002", "Malá Eva"_cp)}, {CumulativeItem("00002", 180, 1, 20000)});
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("321", "Srážková daň"_cp), SheetKey("334", "Záloha daně"_cp)});
    std::vector<tMonthDataRecord> rows;
    for (int m = 1; m <= 12; ++m) {
        tMonthDataRecord r{};
        r.month = Cat(m < 10 ? "0" : "", m);
        r.employees = Real48(1.0L);
        rows.push_back(r);
    }
    WriteFile("mzrv25.dta", rows);
    CheckedCompanyIn2025();
    fMZROZU().FormActivate();
    struct Statement {
        const char* file;
        const char* schema;
        std::string question;
        std::function<void()> ready;  // the script up to the question
        std::function<void()> write;
    } const statements[] = {
        {"c/rozuSRD2025.xml", "dpsvd2.xsd", "Za rok 2025 nebyla sražena žádná srážková daň, přesto vytvořit soubor?"_cp,
         [this] { rig.script.Key(FunctionKey(2)).Key('N').Key(kVkReturn); }, [] { fmzrvsrd().Button1.Click(); }},
        {"c/rozu2025.xml", "dpzvd6.xsd", "Za rok 2025 nebyla sražena žádná záloha na daň, přesto vytvořit soubor?"_cp,
         [this] {
             rig.script.Key(kVkReturn);
             fmzvd().AttachValueFiles();
             fmzvd().Prefill();
         },
         [] { fmzvd().bxml.Click(); }},
    };
    struct Answer {
        const char* what;
        int key;
        bool written;
    } const answers[] = {{"Ne", 'N', false}, {"Esc", kVkEscape, false}, {"Ano", 'A', true}};
    for (const Statement& st : statements)
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(st.file) + " " + a.what);
            messages_.clear();
            st.ready();
            rig.script.Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Caption(), st.question); }).Key(a.key);
            if (a.written) rig.script.Key(FunctionKey(2));
            st.write();
            EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
            EXPECT_EQ(Exists(st.file), a.written);
            EXPECT_EQ(messages_.messages().size(), a.written ? 1u : 0u);
            if (a.written) {
                EXPECT_TRUE(ValidFile(st.file, st.schema));
            }
        }
}

// A full disk: no file can be written beside its old one and put in its
// place (the sync of every new file fails), while the records of the lock
// table are written over in place, as on a full disk.
int FullDisk(const std::string& path) {
    return std::filesystem::path(path).filename().string().starts_with("FOT") ? 0 : os::kErrDiskFull;
}

// A full disk under the advance-tax statement of the hub, and under the
// hub's monthly data: the first write that fails is said once and ends the
// action, whether the year's months are to be made or refilled from the
// cumulative sheets; no window follows, no file is written. (A failure
// that came back would recurse until the stack overflows: each case runs
// in a process of its own, and fails this test alone.)
TEST_F(StatementWindows, AFullDiskEndsTheAdvanceTaxStatementWithOneMessage) {
    ForeignArchives();
    CheckedCompanyIn2025();
    const std::string months = Read("data/mzrv25.dta");
    ASSERT_EQ(months.size(), 12 * sizeof(tMonthDataRecord));
    struct Case {
        const char* what;
        bool monthsThere;
        std::function<void()> press;
        const char* told;  // the message names this file
    } const cases[] = {
        {"the statement, the year's months to be made", false, [] { fmzrvsrd().Button3.Click(); }, "mzrv25.dta"},
        // The sheets' report of the year cannot be written.
        {"the statement, the year's months refilled", true, [] { fmzrvsrd().Button3.Click(); }, "MZ82RV.TXT"},
        {"the monthly data, the year's months to be made", false, [] { fMZROZU().Button4Click(); }, "mzrv25.dta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.monthsThere) Write("data/mzrv25.dta", months);
        else std::filesystem::remove(dir_ / "data" / "mzrv25.dta");
        EXPECT_EXIT(
            {
                fMZROZU().FormActivate();
                fMZROZU().bsrdClick();
                bool ended = true;
                os::CheckSyncs(FullDisk);
                try {
                    c.press();
                } catch (const forms::ScriptError&) {
                    ended = false;  // a window came up
                }
                os::CheckSyncs(nullptr);
                const std::vector<std::string>& shown = messages_.messages();
                const bool one = shown.size() == 1 && shown[0].find("112") != std::string::npos &&
                                 shown[0].find(c.told) != std::string::npos;
                if (!one)
                    for (const std::string& m : shown) std::fprintf(stderr, "%s\n", Cp1250ToUtf8(m).c_str());
                // A new year's file holds no month: none of the twelve.
                const bool untouched = Read("data/mzrv25.dta") == (c.monthsThere ? months : std::string());
                std::exit(ended && one && untouched && !Exists("c/rozu2025.xml") ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace zido::testing
