// The older paper forms of the social-security reporting: the discount
// attachment of 8/2009, the older premium overview and the enrolment form.
// Each on a fixture: its boxes loaded, its totals, what Esc keeps, and the
// print with and without the form's image.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/printhelpers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "social/DiscountAttachment.h"
#include "social/EnrolmentForm.h"
#include "social/PremiumOverview.h"
#include "social/PremiumOverviewOld.h"
#include "ui/base/FormPrint.h"
#include "ui/base/StandardDialogs.h"
#include "ui/tests/soub_window.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using forms::kVkEscape;

std::string OlderPdfText(const fs::path& pdf) {
    std::string text;
    if (FILE* p = ::popen(("pdftotext '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        ::pclose(p);
    }
    return Utf8ToCp1250(text);
}

// The number of pictures in a PDF.
int OlderPdfImages(const fs::path& pdf) {
    int lines = 0;
    if (FILE* p = ::popen(("pdfimages -list '" + pdf.string() + "' 2>/dev/null").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) ++lines;
        ::pclose(p);
    }
    return lines > 2 ? lines - 2 : 0;  // below the two lines of the head
}

class OlderForms : public SoubTest {
protected:
    void SetUp() override {
        SoubTest::SetUp();
        for (TfFormPage* page : std::initializer_list<TfFormPage*>{&fmzspmsl(), &fmzsocpoj(), &fPrihlNem()})
            page->ForgetPageImage();
    }
    // Shows the page; `inside` runs while it is up, then Esc leaves it.
    void Show(TfOlderFormPage& page, const std::function<void()>& inside) {
        rig.script.Then(inside).Key(kVkEscape);
        page.Open();
        EXPECT_TRUE(rig.script.Finished());
    }
    void Image(const std::string& rel) {
        Write(rel, image::EncodeBmp(MakePicture(80, 110, [](int x, int) { return x % 10 ? 0xFFFFFFu : 0u; })));
        ResetFolderCaches();
    }
    // Button2 (without the image), then Button1 (with it): the texts in both
    // prints, the image only in the second.
    void ExpectPrints(TfFormPage& page, const std::vector<std::string>& texts) {
        page.FindControl("Button2")->Click();
        EXPECT_TRUE(page.Image1.Visible()) << page.Name();
        page.Button1.Click();
        const fs::path without = dir_ / (page.Name() + ".pdf"), with = dir_ / (page.Name() + "_2.pdf");
        EXPECT_EQ(OlderPdfImages(without), 0) << page.Name();
        EXPECT_EQ(OlderPdfImages(with), 1) << page.Name();
        for (const fs::path& pdf : {without, with}) {
            const std::string text = OlderPdfText(pdf);
            for (const std::string& t : texts) EXPECT_NE(text.find(t), std::string::npos) << pdf << " " << t;
        }
    }
};

TEST_F(OlderForms, TheDiscountAttachmentLoadsItsRowsAndTotals) {
    struct Case {
        const char* what;
        std::string rows;  // MZMMSL.008
        const char* lpz;
        const char* lsl;
    };
    const Case cases[] = {
        {"12 and 3,4 employees", "Pocet1 : 12\r\nPocet2 : 3,4\r\nSleva1 : 1 500\r\nSleva7 : 250,5\r\n", "      15",
         "    1751"},
        {"all rows empty", "", "        ", "        "},
    };
    Write("data/mzsp0809.dta", "evs : 6041234567\r\neobec : Praha\r\n");
    SetOverviewPeriod("0809");
    for (const Case& c : cases) {
        Write("data/MZMMSL.008", c.rows);
        ResetKeyFiles();
        Show(fmzspmsl(), [&] {
            Tfmzspmsl& p = fmzspmsl();
            EXPECT_EQ(rig.app.ActiveForm(), &p);
            EXPECT_EQ(p.Value("lpz"), c.lpz) << c.what;
            EXPECT_EQ(p.Value("lsl"), c.lsl) << c.what;
            EXPECT_EQ(p.Value("evs"), "6041234567");
            EXPECT_EQ(p.Value("emisto"), "Praha");
            EXPECT_EQ(p.Value("eddmm"), TodayText().substr(0, 6));
            // Typing does not recompute: the totals are those of the opening.
            p.FindControl("epz3")->SetText("100");
            EXPECT_EQ(p.Value("lpz"), c.lpz);
        });
    }
    EXPECT_EQ(fmzspmsl().Value("epz2"), "");
    // Without a period chosen the values file has none in its name.
    SetOverviewPeriod("");
    Show(fmzspmsl(), [&] { EXPECT_EQ(fmzspmsl().Value("evs"), ""); });
}

TEST_F(OlderForms, EscStoresExactlyTheRowsOfTheDiscountAttachment) {
    Write("data/mzsp0809.dta", "evs : 6041234567\r\neobec : Praha\r\n");
    const std::string values = Read("data/mzsp0809.dta");
    SetOverviewPeriod("0809");
    Show(fmzspmsl(), [&] {
        for (forms::Control* c : fmzspmsl().Children())
            if (c->Tag() >= 0) c->SetText("Z" + c->Name());
    });
    ASSERT_TRUE(ParFlush());
    std::string want;
    for (int i = 1; i <= 7; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(ParGetWhole(DataPath("MZMMSL.008"), "Sleva" + n), "Zesl" + n);
        EXPECT_EQ(ParGetWhole(DataPath("MZMMSL.008"), "Pocet" + n), "Zepz" + n);
    }
    // Fourteen keys and nothing else; the overview's values untouched.
    int lines = 0;
    for (char ch : Read("data/MZMMSL.008")) lines += ch == '\n';
    EXPECT_EQ(lines, 14);
    EXPECT_EQ(Read("data/mzsp0809.dta"), values);
    // The next opening shows what was typed.
    Show(fmzspmsl(), [&] { EXPECT_EQ(fmzspmsl().Value("esl4"), "Zesl4"); });
}

// Back from the calibration dialog (its F1 board looked at, then confirmed
// with F2) the page keeps what was typed, and the four values of its word
// are stored as they stood.
TEST_F(OlderForms, TheCalibrationKeepsWhatIsTyped) {
    SetOverviewPeriod("0809");
    rig.script.Then([] {
        fmzspmsl().FindControl("esl1")->SetText("777");
        fmzspmsl().Button4.Click();
    });
    rig.script.Type("1,02").Key(forms::FunctionKey(1)).Then([this] {
        EXPECT_EQ(rig.app.ActiveForm()->Caption(), " Návod na použití "_cp);
    });
    rig.script.Key(kVkEscape).Key(forms::FunctionKey(2)).Then([] { EXPECT_EQ(fmzspmsl().Value("esl1"), "777"); });
    rig.script.Key(kVkEscape);
    fmzspmsl().Open();
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_TRUE(ParFlush());
    EXPECT_EQ(CutBlanks(ParGet("MZpar.dta", "Koef.ODVSPMSL šířka"_cp)), "1,02");
    const std::string stored = Read("MZpar.dta");
    for (const std::string& key :
         {"Koef.ODVSPMSL výška"_cp, "Korekce ODVSPMSL horní okraj"_cp, "Korekce ODVSPMSL levý okraj"_cp})
        EXPECT_NE(stored.find(key + " : "), std::string::npos) << stored;
    EXPECT_EQ(ParGetWhole(DataPath("MZMMSL.008"), "Sleva1"), "777");
}

// The font chosen: the discount attachment keeps its size apart and gives
// its totals the colour as well; the enrolment form keeps all three in the
// notice pages' file.
TEST_F(OlderForms, TheFontChoiceGoesToEachFormsFiles) {
    ScopedModules modules;
    Modules().Register(handover::kFontDialog, [](const forms::Font&) -> std::optional<forms::Font> {
        return forms::Font{.name = "Arial", .size = 11, .bold = true, .colour = forms::kBlue};
    });
    fmzspmsl().bpismo.Click();
    fPrihlNem().FindControl("Button5")->Click();
    struct Case {
        const char* file;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"par\\mzodvsp.par", "FontName", "Arial"}, {"par\\mzodvsp.par", "FontStyle", "Bold"},
        {"par\\mzpodvsp.par", "FontSize", "   11"}, {"par\\mzpn.par", "FontName", "Arial"},
        {"par\\mzpn.par", "FontSize", "   11"},     {"par\\mzpn.par", "FontStyle", "Bold"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParGet(c.file, c.key), c.value) << c.file << " " << c.key;
    EXPECT_EQ(ParGet("par\\mzodvsp.par", "FontSize"), "");
    EXPECT_EQ(fmzspmsl().FindControl("lsl")->GetFont().colour, forms::kBlue);
    EXPECT_EQ(fmzspmsl().FindControl("esl1")->GetFont().name, "Arial");
    EXPECT_EQ(fPrihlNem().FindControl("Jmeno")->GetFont().size, 11);
}

TEST_F(OlderForms, TheDiscountAttachmentPrintsWithAndWithoutItsImage) {
    Write("data/MZMMSL.008", "Pocet1 : 12\r\nSleva1 : 1500\r\n");
    Write("data/mzsp0809.dta", "evs : 6041234567\r\neobec : Praha\r\n");
    Image("mz8/mimsleva.bmp");
    SetOverviewPeriod("0809");
    Show(fmzspmsl(), [&] { ExpectPrints(fmzspmsl(), {"12", "1500", "6041234567", "Praha"}); });
}

TEST_F(OlderForms, TheOlderOverviewTotalsTheShownWholeNumbers) {
    struct Case {
        std::map<std::string, std::string> typed;
        std::map<std::string, std::string> shown;
    };
    const Case cases[] = {
        // Half of the compensation rounded up from a half crown on.
        {{{"enahr", "1001"}}, {{"lnahrpul", "501"}, {"lrozdil", "-501"}}},
        {{{"enahr", "1000"}}, {{"lnahrpul", "500"}}},
        {{{"eodv", "5000"}, {"eodvd", "0"}, {"enahr", "1000"}, {"e230", "200"}},
         {{"lnahrpul", "500"}, {"lrozdil", "4500"}, {"lcelkem", "200"}, {"lodvod", "4300"}}},
        // Later totals take the rounded whole number shown above them.
        {{{"eodv", "1000,4"}, {"e230", "0,4"}, {"e232", "0,4"}},
         {{"lrozdil", "1000"}, {"lcelkem", "1"}, {"lodvod", "999"}}},
        {{}, {{"lnahrpul", ""}, {"lrozdil", ""}, {"lcelkem", ""}, {"lodvod", ""}}},
    };
    SetOverviewPeriod("0108");
    for (const Case& c : cases) {
        std::string file;
        for (const auto& [k, v] : c.typed) file += k + " : " + v + "\r\n";
        Write("data/mzsp0108.dta", file);
        ResetKeyFiles();
        Show(fmzsocpoj(), [&] {
            for (const auto& [label, value] : c.shown)
                EXPECT_EQ(CutBlanks(fmzsocpoj().Value(label.c_str())), value) << label << " of " << file;
        });
    }
}

TEST_F(OlderForms, TheOlderOverviewRecomputesOnItsAmountsOnly) {
    Write("data/mzsp0108.dta", "eodv : 5000\r\nenazev : Ryba s.r.o.\r\nekod : 123\r\nedatvypl : 05.02.08\r\n");
    SetOverviewPeriod("0108");
    Show(fmzsocpoj(), [&] {
        Tfmzsocpoj& p = fmzsocpoj();
        EXPECT_EQ(p.Value("enazev"), "Ryba s.r.o.");
        // The closing's DD.MM.YY with its century, as the date box takes it.
        EXPECT_EQ(p.Value("edatvypl"), "05.02.2008");
        EXPECT_EQ(p.Value("lodvod"), "    5000");
        // Typing into the bank account leaves a stale total as it stands.
        p.FindControl("lodvod")->SetText("x");
        p.FindControl("ebanka")->SetText("123/0100");
        EXPECT_EQ(p.Value("lodvod"), "x");
        p.FindControl("exx")->SetText("300");
        EXPECT_EQ(p.Value("lcelkem"), "     300");
        EXPECT_EQ(p.Value("lodvod"), "    4700");
    });
}

TEST_F(OlderForms, EscStoresExactlyTheThirtyBoxesOfTheOlderOverview) {
    Write("data/mzsp0108.dta", "lodvod : keep\r\n");
    SetOverviewPeriod("0108");
    std::vector<std::string> boxes, labels;
    Show(fmzsocpoj(), [&] {
        for (forms::Control* c : fmzsocpoj().Children()) {
            if (c->Tag() < 0) continue;
            (dynamic_cast<forms::Label*>(c) ? labels : boxes).push_back(c->Name());
            c->SetText("Z" + c->Name());
        }
    });
    ASSERT_TRUE(ParFlush());
    EXPECT_EQ(boxes.size(), 30u);
    EXPECT_EQ(labels.size(), 4u);
    for (const std::string& box : boxes) EXPECT_EQ(ParGetWhole(DataPath("mzsp0108.dta"), box), "Z" + box);
    for (const std::string& label : labels)
        EXPECT_EQ(ParGetWhole(DataPath("mzsp0108.dta"), label), label == "lodvod" ? "keep" : "") << label;
}

TEST_F(OlderForms, TheOlderOverviewPrintsWithAndWithoutItsImage) {
    Write("data/mzsp0108.dta", "eodv : 5000\r\nenazev : Ryba s.r.o.\r\ne230 : 200\r\n");
    Image("mz8/fsocpoj.bmp");
    SetOverviewPeriod("0108");
    Show(fmzsocpoj(), [&] { ExpectPrints(fmzsocpoj(), {"Ryba s.r.o.", "5000", "4800", "200"}); });
}

TEST_F(OlderForms, TheEnrolmentFormPrintsWhatIsTyped) {
    Image("mz8/PrihlNem.bmp");
    TfPrihlNem& p = fPrihlNem();
    rig.script.Then([&] {
        EXPECT_EQ(p.Caption(), "Edit");
        EXPECT_EQ(p.FindControl("Prijmeni")->Text(), "");
        p.FindControl("Prijmeni")->SetText("Nováková"_cp);
        p.FindControl("RodCislo")->SetText("925703/1234");
    });
    // F10 prints as chosen last: at first without the image.
    rig.script.Key(forms::FunctionKey(10)).Then([&] {
        p.FindControl("Button2")->Click();
        p.Button1.Click();
        EXPECT_TRUE(p.Button1.Visible());
    });
    rig.script.Key(forms::FunctionKey(10)).Key(kVkEscape);
    p.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    const char* prints[] = {"fPrihlNem.pdf", "fPrihlNem_2.pdf", "fPrihlNem_3.pdf", "fPrihlNem_4.pdf"};
    const int images[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(OlderPdfImages(dir_ / prints[i]), images[i]) << prints[i];
        const std::string text = OlderPdfText(dir_ / prints[i]);
        EXPECT_NE(text.find("Nováková"_cp), std::string::npos) << prints[i];
        EXPECT_NE(text.find("925703/1234"), std::string::npos) << prints[i];
    }
}

// The enrolment form adds a calibration offset with its decimals before a
// position is cut to a dot; the older overview reads the same text whole.
TEST_F(OlderForms, TheEnrolmentFormKeepsTheDecimalsOfItsOffsets) {
    Write("MZpar.dta", "Korekce PRIHLNEM levý okraj : 10.6\r\nKoef.PRIHLNEM šířka : 1.05\r\n"_cp
                       "Korekce ODVSP levý okraj : 10.6\r\nKoef.ODVSP šířka : 1.05\r\n"_cp);
    const TfPrihlNem::Calibration read = fPrihlNem().PrintCalibration();
    EXPECT_EQ(read.left, StrToFloatLoose("10.6"));
    EXPECT_EQ(read.fx, StrToFloatLoose("1.05"));
    fPrihlNem().FindControl("A1")->SetText("A");
    fmzsocpoj().FindControl("esazba")->SetText("B");
    SetPrintScale();
    // A1 stands at 279, esazba at 438 window units; at 300 dots an inch and
    // the factor 1.05 (as a 6-byte real, a hair below): 878.85 and 1379.7.
    print::PrintJob enrolment("x"), overview("y");
    DrawFormImageAt(enrolment, fPrihlNem(), read.left, read.top, Real48(read.fx), Real48(read.fy));
    const ClaimCalibration c = ClaimPrintCalibration("ODVSP");
    DrawFormImage(overview, fmzsocpoj(), c.left, c.top, Real48(c.fx), Real48(c.fy));
    const auto x = [](const print::PrintJob& job, const std::string& text) {
        for (const print::TextItem& t : job.TextsOf(0))
            if (t.text == text) return t.x;
        return -1;
    };
    EXPECT_EQ(x(enrolment, "A"), 889);   // trunc(878.85 + 10.6)
    EXPECT_EQ(x(overview, "B"), 1389);   // trunc(1379.7) + 10
}

}  // namespace
}  // namespace zido::testing
