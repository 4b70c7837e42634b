// Form pages over scanned images: the values stored by component name, the
// calibration words, the fonts, the image of the page, and the dialogs of
// the claim pages.
#include "ui/base/FormPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "platform/os/end_request.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/printhelpers.h"
#include "services/common/text.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"
#include "ui/base/FormPrint.h"
#include "ui/base/StandardDialogs.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/Rozmery.h"
#include "ui/tests/page_dates.h"

namespace zido {
namespace {

using forms::FunctionKey;

std::string PdfText(const std::filesystem::path& pdf) {
    std::string text;
    if (FILE* p = ::popen(("pdftotext '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        ::pclose(p);
    }
    return Utf8ToCp1250(text);
}

class FormPage : public testing::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        page_.AddBox("efirma", 100, 200, 300).SetText("Ryba s.r.o.");
        page_.AddBox("epozn", 100, 260, 300).SetText(std::string(120, 'p'));
        page_.AddValueLabel("lsoucet", 400, 500, 60).SetText("1200");
        page_.AddBox("eprazdne", 100, 300, 100).SetText("navrh");
    }
    void TearDown() override {
        Modules().Remove(handover::kFontDialog.name);
        WorkFolderTest::TearDown();
    }
    // The picture of the page (a BMP of its size) in the program folder.
    void InstallImage() {
        Write("mz8/prilnem.bmp", image::EncodeBmp(testing::MakePicture(86, 90, [](int x, int) {
                  return x % 10 == 0 ? 0x000000u : 0xFFFFFFu;
              })));
    }

    forms::Rig rig_;
    TfFormPage page_{"fPrilNem", "Příloha"_cp, 860, 900};
};

TEST_F(FormPage, ValuesGoByComponentNameAndComeBackWhole) {
    SaveClaimPage(page_, DataPath("pril.wrk"));
    ASSERT_TRUE(ParFlush());
    const std::string stored = Read("pril.wrk");
    EXPECT_NE(stored.find("efirma : Ryba s.r.o.\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("lsoucet : 1200\r\n"), std::string::npos);
    // Furniture (Tag -1) is never stored.
    for (const char* furniture : {"Image1", "Button1", "Button3", "Button4", "bpismo"})
        EXPECT_EQ(stored.find(furniture), std::string::npos) << furniture;

    // A value longer than 64 characters and a key the file lacks.
    Write("pril.wrk", "EFIRMA : Jiná firma\r\nepozn : "_cp + std::string(120, 'q') + "\r\n");
    ResetKeyFiles();
    LoadClaimPage(page_, DataPath("pril.wrk"));
    EXPECT_EQ(page_.FindControl("efirma")->Text(), "Jiná firma"_cp);
    EXPECT_EQ(page_.FindControl("epozn")->Text(), std::string(120, 'q'));
    EXPECT_EQ(page_.FindControl("eprazdne")->Text(), " ");
    EXPECT_EQ(page_.FindControl("lsoucet")->Text(), " ");
    EXPECT_EQ(page_.Button1.Caption(), "Tisk včetně formuláře"_cp);

    // The blank is stored back as one blank, the long value whole.
    SaveClaimPage(page_, DataPath("pril.wrk"));
    ASSERT_TRUE(ParFlush());
    EXPECT_NE(Read("pril.wrk").find("epozn : " + std::string(120, 'q') + "\r\n"), std::string::npos);
    EXPECT_EQ(ParGetWhole(DataPath("pril.wrk"), "eprazdne"), " ");
}

TEST_F(FormPage, TheCalibrationWordMovesAndScalesThePrint) {
    struct Case {
        const char* what;
        std::string keys;  // the lines of MZpar.dta
        int x, y;          // where "Ryba s.r.o." lands at 300 dpi
    };
    const Case cases[] = {
        {"absent", "", 300, 600},
        {"all 0", "Korekce PRILOHA levý okraj : 0\r\nKorekce PRILOHA horní okraj : 0\r\n"_cp +
                  "Koef.PRILOHA šířka : 0\r\nKoef.PRILOHA výška : 0\r\n"_cp,
         300, 600},
        // 1.05 held as a 6-byte real lies just below: 314.99 dots.
        {"a factor with a comma", "Koef.PRILOHA šířka : 1,05\r\nKoef.PRILOHA výška : 2\r\n"_cp, 314, 1200},
        {"20 dots to the left, 7 down", "Korekce PRILOHA levý okraj : -20\r\nKorekce PRILOHA horní okraj : 7\r\n"_cp,
         280, 607},
        {"nonsense", "Koef.PRILOHA šířka : abc\r\nKorekce PRILOHA levý okraj : x\r\n"_cp, 300, 600},
    };
    for (const Case& c : cases) {
        ResetKeyFiles();
        Write("MZpar.dta", c.keys);
        const ClaimCalibration cal = ClaimPrintCalibration("PRILOHA");
        SetPrintScale();
        print::PrintJob job("x");
        DrawFormImage(job, page_, cal.left, cal.top, Real48(cal.fx), Real48(cal.fy));
        const print::TextItem first = job.TextsOf(0).front();
        EXPECT_EQ(first.text, "Ryba s.r.o.") << c.what;
        EXPECT_EQ(first.x, c.x) << c.what;
        EXPECT_EQ(first.y, c.y) << c.what;
    }
}

TEST_F(FormPage, APageWithoutItsImagePrintsOnBlankPaperAndSaysSoOnce) {
    page_.ForgetPageImage();
    page_.LoadPageImage("\\mz8\\prilnem.bmp");
    // Another page of the same form says nothing more.
    TfFormPage second{"fPrilNem2", "Příloha"_cp, 860, 900};
    second.LoadPageImage("\\mz8\\prilnem.bmp");
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("prilnem.bmp"), std::string::npos) << messages_.messages()[0];
    const PrintOutcome blank = PrintClaimPage(page_);
    const std::string text = PdfText(dir_ / blank.pdf);
    for (const std::string& want : {"Ryba s.r.o."_cp, std::string(120, 'p'), "1200"_cp})
        EXPECT_NE(text.find(want.substr(0, 60)), std::string::npos) << want;

    // Installed, the image is loaded once and printed under the texts.
    InstallImage();
    messages_.clear();
    page_.ForgetPageImage();
    page_.LoadPageImage("\\mz8\\prilnem.bmp");
    std::filesystem::remove(dir_ / "mz8/prilnem.bmp");
    page_.LoadPageImage("\\mz8\\prilnem.bmp");  // kept from the first load
    InstallImage();
    print::PrintJob job("x");
    DrawFormImage(job, page_, 0, 0, Real48(1.0L), Real48(1.0L));
    ASSERT_TRUE(std::holds_alternative<print::ImageItem>(job.Pages()[0].items.front()));
    EXPECT_EQ(std::get<print::ImageItem>(job.Pages()[0].items.front()).picture->width, 86);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(FormPage, TheStoredFontOnEveryBoxAndLabel) {
    struct Case {
        const char* style;
        bool bold;
    };
    const Case cases[] = {{"Bold", true}, {"Normal", false}, {"", false}};
    for (const Case& c : cases) {
        ResetKeyFiles();
        Write("par/mzodvsp.par", std::string("FontName : Arial\r\nFontSize :    12\r\nFontStyle : ") + c.style + "\r\n");
        page_.FindControl("lsoucet")->SetFont(forms::Font{.name = "x", .size = 8, .bold = !c.bold});
        ApplyClaimFont(page_);
        for (const char* name : {"efirma", "lsoucet"}) {
            const forms::Font f = page_.FindControl(name)->GetFont();
            EXPECT_EQ(f.name, "Arial") << name;
            EXPECT_EQ(f.size, 12) << name;
            EXPECT_EQ(f.bold, c.bold) << name << " " << c.style;
        }
    }
    // Bold italic is put on the page at once but stored as "Normal".
    Modules().Register(handover::kFontDialog, [](const forms::Font&) -> std::optional<forms::Font> {
        return forms::Font{.name = "Courier New", .size = 10, .bold = true, .italic = true};
    });
    ASSERT_TRUE(ChooseClaimFont(page_));
    EXPECT_TRUE(page_.FindControl("epozn")->GetFont().italic);
    EXPECT_EQ(ParGet("par\\mzodvsp.par", "FontStyle"), "Normal");
    EXPECT_EQ(ParGet("par\\mzodvsp.par", "FontSize"), "   10");
    Modules().Register(handover::kFontDialog, [](const forms::Font&) -> std::optional<forms::Font> {
        return forms::Font{.name = "Arial", .size = 9, .bold = true};
    });
    ASSERT_TRUE(ChooseClaimFont(page_));
    EXPECT_EQ(ParGet("par\\mzodvsp.par", "FontStyle"), "Bold");
}

TEST_F(FormPage, TheCalibrationDialogStoresWhatIsTyped) {
    Write("MZpar.dta", "Koef.PRILOHA šířka : 0\r\nKorekce PRILOHA levý okraj : -20\r\n"_cp);
    std::vector<std::string> shown;
    rig_.script.Then([&] {
        forms::Form* f = rig_.app.ActiveForm();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Caption(), " Údaje pro úpravu velikosti "_cp);
    });
    // Width blanked, height typed with a comma; then F2 keeps them all.
    rig_.script.Type("1,05").Key(forms::kVkDown).Key(forms::kVkDown).Type("15").Key(FunctionKey(2));
    EditClaimPrintCalibration();
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_EQ(CutBlanks(ParGet("MZpar.dta", "Koef.PRILOHA šířka"_cp)), "1,05");
    EXPECT_EQ(CutBlanks(ParGet("MZpar.dta", "Korekce PRILOHA horní okraj"_cp)), "15");
    EXPECT_EQ(CutBlanks(ParGet("MZpar.dta", "Korekce PRILOHA levý okraj"_cp)), "-20");
    const ClaimCalibration cal = ClaimPrintCalibration("PRILOHA");
    EXPECT_EQ(cal.left, -20);
    EXPECT_EQ(cal.top, 15);
    EXPECT_NEAR(static_cast<double>(cal.fx), 1.05, 1e-9);
    EXPECT_EQ(cal.fy, 1.0L);
}

// Esc gives up what was typed: the key file stays byte for byte, in both
// files a word may live in.
TEST_F(FormPage, TheCalibrationDialogLeftWithEscStoresNothing) {
    for (const std::string_view file : {std::string_view("MZpar.dta"), kTaxFormWordFile}) {
        SCOPED_TRACE(file);
        const std::string before = "Koef.PRILOHA šířka : 2\r\nKorekce PRILOHA levý okraj : 30\r\n"_cp;
        Write(std::string(file), before);
        rig_.script.Type("1,05").Key(forms::kVkDown).Type("3").Key(forms::kVkDown).Type("15").Key(forms::kVkEscape);
        EditClaimPrintCalibration("PRILOHA", ShowPrintCalibrationHelp, file);
        EXPECT_TRUE(rig_.script.Finished());
        ASSERT_TRUE(ParFlush());
        EXPECT_EQ(Read(std::string(file)), before);
        EXPECT_EQ(ClaimPrintCalibration("PRILOHA", file).top, 0);
    }
}

TEST_F(FormPage, TheSecondTaxPagesKeepTheirWordInTheirOwnFile) {
    Write("MZprohlkdani.par", "Koef.PRILOHA šířka : 2\r\nKorekce PRILOHA levý okraj : 30\r\n"_cp);
    Write("MZpar.dta", "Koef.PRILOHA šířka : 3\r\n"_cp);
    rig_.script.Then([&] { EXPECT_EQ(rig_.app.ActiveForm()->Caption(), " Údaje pro úpravu velikosti "_cp); })
        .Key(FunctionKey(1))
        .Then([&] { EXPECT_TRUE(rig_.script.Shows("Návod na použití"_cp)); })
        .Key(forms::kVkEscape)
        .Key(forms::kVkDown)
        .Key(forms::kVkDown)
        .Type("15")
        .Key(FunctionKey(2));
    EditClaimPrintCalibration("PRILOHA", ShowPrintCalibrationHelp, kTaxFormWordFile);
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_EQ(CutBlanks(ParGet(kTaxFormWordFile, "Korekce PRILOHA horní okraj"_cp)), "15");
    EXPECT_EQ(CutBlanks(ParGet(kTaxFormWordFile, "Koef.PRILOHA šířka"_cp)), "2.0000");
    EXPECT_EQ(CutBlanks(ParGet("MZpar.dta", "Korekce PRILOHA horní okraj"_cp)), "");
    const ClaimCalibration cal = ClaimPrintCalibration("PRILOHA", kTaxFormWordFile);
    EXPECT_EQ(cal.left, 30);
    EXPECT_EQ(cal.top, 15);
    EXPECT_EQ(cal.fx, 2.0L);
}

TEST_F(FormPage, TheOlderWordIsTakenOverOnceIntoTheCalibrationFile) {
    struct Case {
        const char* what;
        std::string keys;  // of MZpar.dta
        OlderCalibration older;
        const char* odsadX;  // nullptr: no file written; a 0 offset is stored blank
        const char* odsadY;
        const char* sirkaX;
        const char* vyskaY;
        int x, y;  // the calibration of the run
        double fx;
    };
    const Case cases[] = {
        {"left 50 dots", "Korekce ODVSP0809 levý okraj : 50\r\n"_cp, OlderCalibration("ODVSP0809"), "2.0", "", "196.0",
         "112.0", 50, 0, 1.0},
        {"a factor with a comma, height 0", "Korekce ODVSP0809 levý okraj : -30\r\nKoef.ODVSP0809 šířka : 1,05\r\nKoef.ODVSP0809 výška : 0\r\n"_cp,
         OlderCalibration("ODVSP0809"), "1.0-", "", "187.0", "112.0", -30, 0, 1.05},
        {"the request's 1.05 and 60", "Koef.ZADOST šířka : 1.05\r\nKorekce ZADOST levý okraj : 60\r\n"_cp,
         OlderCalibration("ZADOST"), "2.0", "", "187.0", "112.0", 60, 0, 1.05},
        {"the top offset under a word of its own",
         "Korekce MZVD_2 horní okraj : 500\r\nKorekce MZDV_2 horní okraj : 75\r\n"_cp,
         OlderCalibration("MZVD_2", "MZDV_2"), "", "3.0", "196.0", "112.0", 0, 75, 1.0},
        {"read only: no file", "Koef.VZP šířka : 2\r\nKorekce VZP horní okraj : 40\r\n"_cp,
         OlderCalibration("VZP", "", true), nullptr, nullptr, nullptr, nullptr, 0, 40, 2.0},
    };
    for (const Case& c : cases) {
        ResetKeyFiles();
        std::filesystem::remove(dir_ / "mzsp2025.dta");
        Write("MZpar.dta", c.keys);
        const std::optional<PrintCalibration> run = MigrateCalibration("mzsp2025.dta", c.older);
        ASSERT_TRUE(run.has_value()) << c.what;
        EXPECT_EQ(run->x, c.x) << c.what;
        EXPECT_EQ(run->y, c.y) << c.what;
        EXPECT_NEAR(static_cast<double>(run->fx.value()), c.fx, 1e-9) << c.what;
        EXPECT_EQ(run->fy.value(), 1.0L) << c.what;
        if (!c.odsadX) {
            ParFlush();
            EXPECT_FALSE(std::filesystem::exists(dir_ / "mzsp2025.dta")) << c.what;
            continue;
        }
        EXPECT_EQ(CutBlanks(ParGet("mzsp2025.dta", "OdsadX")), c.odsadX) << c.what;
        EXPECT_EQ(CutBlanks(ParGet("mzsp2025.dta", "OdsadY")), c.odsadY) << c.what;
        EXPECT_EQ(CutBlanks(ParGet("mzsp2025.dta", "SirkaXO")), "196.5");
        EXPECT_EQ(CutBlanks(ParGet("mzsp2025.dta", "SirkaX")), c.sirkaX) << c.what;
        EXPECT_EQ(CutBlanks(ParGet("mzsp2025.dta", "VyskaYO")), "112.1");
        EXPECT_EQ(CutBlanks(ParGet("mzsp2025.dta", "VyskaY")), c.vyskaY) << c.what;
        // Once: a file with its own SirkaXO is left alone.
        ParSet("MZpar.dta", CalibrationLeftKey(c.older.word), "500");
        EXPECT_FALSE(MigrateCalibration("mzsp2025.dta", c.older).has_value()) << c.what;
        EXPECT_EQ(CutBlanks(ParGet("mzsp2025.dta", "OdsadX")), c.odsadX) << c.what;
    }
}

TEST_F(FormPage, WhatAPageDoesOnceItDoesAtItsFirstActivationOnly) {
    EXPECT_TRUE(page_.FirstActivationOfRun());
    // The calibration file deleted meanwhile does not make it a first again.
    std::filesystem::remove(dir_ / "mzsp2025.dta");
    EXPECT_FALSE(page_.FirstActivationOfRun());
    page_.ForgetPageImage();  // a new run
    EXPECT_TRUE(page_.FirstActivationOfRun());
}

TEST_F(FormPage, APagePrintsWithItsStoredCalibrationOrWhatTheRunHeld) {
    struct Case {
        const char* what;
        std::string file;
        int x, y;
        long double fx;
    };
    const PrintCalibration held{60, 7, Real48(1.05L), Real48(1.0L)};
    const Case cases[] = {
        {"no file: what the run held", "", 60, 7, 1.05L},
        {"stored yesterday", "OdsadX :    2.0 \r\nSirkaX :   187.0\r\nSirkaXO :   196.5\r\n", 50, 0,
         196.5L / 187.0L},
        {"SirkaX 0", "SirkaX :     0.0\r\nSirkaXO :   196.5\r\n", 0, 0, 1},
        {"SirkaXO 10", "SirkaX :   187.0\r\nSirkaXO :    10.0\r\n", 0, 0, 1},
    };
    for (const Case& c : cases) {
        ResetKeyFiles();
        std::filesystem::remove(dir_ / "MZVD_1.dta");
        if (!c.file.empty()) Write("MZVD_1.dta", c.file);
        const PrintCalibration got = PageCalibration("MZVD_1.dta", false, held);
        EXPECT_EQ(got.x, c.x) << c.what;
        EXPECT_EQ(got.y, c.y) << c.what;
        EXPECT_EQ(got.fx, Real48(c.fx)) << c.what;
    }
}

// The buttons take rows of their own where anything else of the page stands
// on their rows: the page below them moves down by their rows, as many as
// the screen's width makes, anew at each showing; a hidden control covers
// nothing. The print puts every text where the page placed it.
TEST_F(FormPage, TheButtonsTakeRowsOfTheirOwnAndThePagePrintsAsPlaced) {
    const std::string words = "ÚDAJE V TISKOPISE PŘEKONTROLUJTE"_cp;
    forms::Label& heading = page_.Add<forms::Label>("lNadpis");
    heading.SetBounds(22, 2, 300, 16);
    heading.SetCaption(words);
    const auto printed = [&] {
        SetPrintScale();
        print::PrintJob job("x");
        DrawFormImage(job, page_, 0, 0, Real48(1.0L), Real48(1.0L));
        std::vector<std::tuple<std::string, int, int>> texts;
        for (const print::TextItem& t : job.TextsOf(0)) texts.emplace_back(t.text, t.x, t.y);
        return texts;
    };
    const auto asPlaced = printed();
    ASSERT_FALSE(asPlaced.empty());
    struct Case {
        const char* what;
        forms::ScreenSize screen;
        bool shown;  // the heading
        int rows;    // moved down by
    };
    const Case cases[] = {
        {"one row of buttons on a wide screen", {200, 60}, true, 1},
        {"two rows of them on 80 x 24", {80, 24}, true, 2},
        {"the heading hidden: nothing stands on their rows", {80, 24}, false, 0},
        {"the heading shown again", {200, 60}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heading.SetVisible(c.shown);
        // The screen takes its size while the page is shown once; the
        // page's next showing is laid out for it.
        rig_.script.Resize(c.screen).CloseWindow().Then([&] {
            EXPECT_EQ(page_.FindControl("efirma")->Top(), 200 + c.rows * forms::kCellHeight);
            EXPECT_EQ(page_.PaperTop(*page_.FindControl("efirma")), 200);
            EXPECT_EQ(page_.ClientHeight(), 900 + c.rows * forms::kCellHeight);
            EXPECT_EQ(rig_.script.Shows(words), c.shown) << rig_.script.ScreenText();
            EXPECT_TRUE(rig_.script.Shows("[Tisk včetně formuláře]"_cp)) << rig_.script.ScreenText();
        });
        rig_.script.CloseWindow();
        page_.ShowModal();
        page_.ShowModal();
        EXPECT_TRUE(rig_.script.Finished());
        heading.Show();
        EXPECT_EQ(printed(), asPlaced);
    }
}

// What a date box takes: eight digits of a day, DD.MM.RRRR where the page
// shows the dots, D.M.RRRR where it shows the day and the month without
// their zeros; blanks or zeros are no date. Letters, a day a month
// lacks, a dot out of place are refused; a text box takes anything.
TEST(DateBoxes, TheTypedDateCheckByTheKindOfTheBox) {
    struct Case {
        BoxKind kind;
        const char* text;
        bool refused;
        const char* day;  // BoxDateDigits
    } const cases[] = {
        {BoxKind::kDate8, "01012000", false, "01012000"},  {BoxKind::kDate8, " 29022024 ", false, "29022024"},
        {BoxKind::kDate8, "", false, ""},                  {BoxKind::kDate8, "00000000", false, ""},
        {BoxKind::kDate8, "31022025", true, ""},           {BoxKind::kDate8, "0101xx99", true, ""},
        {BoxKind::kDate8, "01.01.2000", true, ""},         {BoxKind::kDate8, "010100", true, ""},
        {BoxKind::kDate8, "29022100", true, ""},           {BoxKind::kDottedDate, "01.01.2000", false, "01012000"},
        {BoxKind::kDottedDate, "01012000", false, "01012000"}, {BoxKind::kDottedDate, "00.00.0000", false, ""},
        {BoxKind::kDottedDate, "31.04.2026", true, ""},    {BoxKind::kDottedDate, "01.xx.1999", true, ""},
        {BoxKind::kDottedDate, "1.1.2025", true, ""},      {BoxKind::kDottedDate, "0101.2000.", true, ""},
        {BoxKind::kShortDottedDate, "5.3.2026", false, "05032026"}, {BoxKind::kShortDottedDate, "15.11.2026", false, "15112026"},
        {BoxKind::kShortDottedDate, "05.03.2026", false, "05032026"}, {BoxKind::kShortDottedDate, "    ", false, ""},
        {BoxKind::kShortDottedDate, "0.0.0000", false, ""}, {BoxKind::kShortDottedDate, "31.2.2025", true, ""},
        {BoxKind::kShortDottedDate, "29.2.2025", true, ""}, {BoxKind::kShortDottedDate, "xx.2.2025", true, ""},
        {BoxKind::kShortDottedDate, "5.3.26", true, ""},    {BoxKind::kShortDottedDate, "105.3.2026", true, ""},
        {BoxKind::kShortDottedDate, "2026", true, ""},
        {BoxKind::kText, "0101xx99", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxDateRefused(c.kind, c.text), c.refused) << c.text;
        EXPECT_EQ(BoxDateDigits(c.kind, c.text), c.day) << c.text;
    }
}

// The page's table makes a box a date: where it is typed it is held to the
// check, what the page prints is refused while one holds no day, naming
// it, and no PDF is made.
TEST_F(FormPage, ADateBoxOfTheTableIsHeldToTheCheckWhereTypedAndPrinted) {
    page_.AddBox("eod", 100, 400, 100).SetText("01012025");
    page_.AddBox("edatvypl", 300, 400, 100).SetText("05.03.2026");
    static constexpr BoxMeaning kDates[] = {{"eod", "období od (DDMMRRRR)"_cpv, BoxKind::kDate8},
                                            {"edatvypl", "datum vyplnění"_cpv, BoxKind::kDottedDate},
                                            {"efirma", "název firmy"_cpv}};
    page_.SetBoxMeanings(kDates);
    EXPECT_EQ(page_.DateBoxes(), (std::vector<std::string>{"edatvypl", "eod"}));
    // What the page does itself on leaving a date box (it stores it) follows
    // a day taken, never a text refused.
    std::vector<std::string> left;
    page_.FindControl("eod")->OnExit([&] { left.push_back(PageText(page_, "eod")); });
    EXPECT_EQ(testing::ExpectDateBoxesGuarded(
                  rig_, messages_, {[this]() -> TfFormPage& { return page_; }, [this] { page_.ShowModal(); },
                                    [](forms::ScriptFrontEnd& s) { s.CloseWindow(); }}),
              2);
    EXPECT_NE(std::find(left.begin(), left.end(), "28022024"), left.end());
    for (const std::string& text : left) EXPECT_FALSE(TypedDate8Invalid(text)) << text;
    // A text box takes what it is given.
    EXPECT_EQ(page_.KindOf("efirma"), BoxKind::kText);

    SetPageText(page_, "eod", "31022025");
    SetPageText(page_, "edatvypl", "0101xx99");
    messages_.clear();
    EXPECT_EQ(PrintFormImage(page_, 0, 0, Real48(1.0L), Real48(1.0L)).pdf, "");
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Opravte datum vyplnění (edatvypl): není platné datum (0101xx99)\n"_cp
                                       "Opravte období od (DDMMRRRR) (eod): není platné datum (31022025), tisk nebyl "_cp
                                       "proveden."_cp});
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
    SetPageText(page_, "eod", "");
    SetPageText(page_, "edatvypl", "06.03.2026");
    EXPECT_NE(PrintFormImage(page_, 0, 0, Real48(1.0L), Real48(1.0L)).pdf, "");
}

// A page closed while its focused date box holds what was typed and is no
// day is closed as the box is left: "Chybné datum", the box back at its
// last value taken (what it held when it took the focus, or was given
// since) and the page open with the focus there, so that what the page
// saves as it closes never holds the refused text; closed again, it saves
// that value. The end of the program closes it at once with the value
// given back. A day typed is saved; a stored value that is no day and was
// not changed keeps no page open.
TEST_F(FormPage, APageClosedWithARefusedDateInItsFocusedBoxSavesTheLastValueTaken) {
    page_.AddBox("eod", 100, 400, 100);
    static constexpr BoxMeaning kDates[] = {{"eod", "období od (DDMMRRRR)"_cpv, BoxKind::kDate8}};
    page_.SetBoxMeanings(kDates);
    std::vector<std::string> saved;
    page_.OnClose([this, &saved](forms::CloseAction&) { saved.push_back(PageText(page_, "eod")); });
    struct Case {
        const char* what;
        const char* held;   // the box's text when it takes the focus
        const char* given;  // what the program gives it then (a prefill), if anything
        const char* typed;  // nothing typed where null
        bool end;           // the program ends instead of the close box
        bool refused;
        const char* saved;
    } const cases[] = {
        {"a day February lacks", "01012025", nullptr, "31022025", false, true, "01012025"},
        {"letters into an empty box", "", nullptr, "0101xx25", false, true, ""},
        {"a prefill while the box has the focus", "", "01012025", "31022025", false, true, "01012025"},
        {"the end of the program", "01012025", nullptr, "31022025", true, true, "01012025"},
        {"a day", "01012025", nullptr, "15022025", false, false, "15022025"},
        {"a stored value that is no day, unchanged", "31022025", nullptr, nullptr, false, false, "31022025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saved.clear();
        messages_.clear();
        // The box given its text, then taking the focus anew, the text
        // selected.
        rig_.script.Then([this, &c] {
            if (page_.FindControl("eod")->Focused()) page_.SelectNext(true);
            SetPageText(page_, "eod", c.held);
            ASSERT_TRUE(page_.FindControl("eod")->SetFocus());
            if (c.given) SetPageText(page_, "eod", c.given);
        });
        if (c.typed) rig_.script.Type(c.typed);
        if (c.end) {
            rig_.script.Then([] { os::RequestEnd(); });
        } else {
            rig_.script.CloseWindow();
        }
        if (c.refused && !c.end)
            rig_.script
                .Then([this, &saved, &c] {
                    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp});
                    EXPECT_EQ(PageText(page_, "eod"), c.saved);
                    EXPECT_TRUE(page_.Visible());
                    EXPECT_TRUE(page_.FindControl("eod")->Focused());
                    EXPECT_TRUE(saved.empty());
                })
                .CloseWindow();
        page_.ShowModal();
        os::ForgetEndRequest();
        EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
        EXPECT_FALSE(page_.Visible());
        EXPECT_EQ(saved, std::vector<std::string>{c.saved});
        EXPECT_EQ(messages_.messages(),
                  c.refused ? std::vector<std::string>{"Chybné datum"_cp} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace zido
