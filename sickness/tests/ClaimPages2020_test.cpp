// The two pages of the 2020 claim attachment: what they load from the claim
// pages' key file, the totals of the decisive period, Esc that stores
// nothing, the print with and without the form's image, the explanations,
// and the NEMPRI20 file they write, case by case against expected files.
//
// The published NEMPRI20 schema is not among the schemas kept for the
// tests: the expected files follow the layout of the form's filing element
// by element, and each is checked to be well-formed.
#include "sickness/ClaimPages2020.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "platform/os/process.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "sickness/Nempri20.h"
#include "sickness/Nl2009op.h"
#include "ui/dialogs/InOut.h"
#include "ui/tests/soub_window.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using forms::FunctionKey;
using forms::kVkEscape;
using forms::kVkReturn;

using Values = std::map<std::string, std::string>;

// A sickness benefit claimed by an employee with a two-word surname, paid
// to a Czech account, with unpaid leave; the employer's name needs escaping.
Values Claim() {
    Values v = {
        {"efirma", "Ryba & <Syn>  s.r.o.  "}, {"eico", "274 83 151"}, {"evs", "6041234567"}, {"ekod", "123"},
        {"ekde", "OSSZ Praha 1"}, {"enem", "x"}, {"enemr", "ab 123456"}, {"eprac", "Nová Dvořáková"_cp},
        {"ejm", "Jana Marie"}, {"erc", "925703/1234"}, {"eprijat", "01.02.2015"}, {"edruh", "1 pracovní poměr"_cp},
        {"eod", "01.01.2025"}, {"edo", "31.12.2025"}, {"ene", "X"}, {"ehod", "4"}, {"epracd", "8"},
        {"emalyp", "2 500"}, {"ev", "Praha 10 - Strašnice"_cp}, {"eda", "X"}, {"ezn", "X"}, {"en", "X"},
        {"efma", "X"}, {"evolnood", "05.03.2025"}, {"evolnodo", "07.03.2025"}, {"egn", "X"}, {"ehn", "X"},
        {"eexekn", "X"}, {"einsoln", "X"}, {"epozn", "Mzda doplacena"}, {"evyplnil", "  Jana Malá  "_cp},
        {"etel", "777 123 456"}, {"email", "mzdy@ryba.cz"}, {"eucr", "X"}, {"eupredc", "19"},
        {"eucu", "123456789"}, {"eukodb", "0100"}, {"euspecs", "2025"},
    };
    for (int n = 1; n <= 12; ++n) {
        v[Cat("eo", n)] = Cat(n, ".");
        v[Cat("eor", n)] = Cat("2025");
        v[Cat("ep", n)] = Cat(n % 2 ? "30 000" : "31500,5");
        v[Cat("evd", n)] = Cat(n == 3 ? "2" : "0");
    }
    return v;
}

Values With(Values v, const Values& changes) {
    for (const auto& [k, value] : changes) v[k] = value;
    return v;
}

std::string KeyFile(const Values& v) {
    std::string text;
    for (const auto& [k, value] : v) text += k + " : " + value + "\r\n";
    return text;
}

PageTexts TextsOf(const forms::Form& page) {
    return [&page](std::string_view name) {
        const forms::Control* c = page.FindControl(name);
        return c ? c->Text() : std::string();
    };
}

std::string PdfText(const fs::path& pdf) {
    std::string text;
    if (FILE* p = ::popen(("pdftotext '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        ::pclose(p);
    }
    return Utf8ToCp1250(text);
}

// The number of pictures in a PDF.
int PdfImages(const fs::path& pdf) {
    int lines = 0;
    if (FILE* p = ::popen(("pdfimages -list '" + pdf.string() + "' 2>/dev/null").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) ++lines;
        ::pclose(p);
    }
    return lines > 2 ? lines - 2 : 0;  // below the two lines of the head
}

class ClaimPages2020 : public SoubTest {
protected:
    void SetUp() override {
        SoubTest::SetUp();
        fs::create_directories(dir_ / "c");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        Write("mz8/PODANI.PAR",
              "DS_CSSZ : 5ffu6xk\r\nDS_prihlaseni : https://ds.example/\r\nePortal_CSSZ : https://ep.example/\r\n");
        ResetFolderCaches();
        fmzsp_n1().ForgetPageImage();
        fmzsp_n2().ForgetPageImage();
        previous_ = os::SetBrowserOpener([this](std::string_view a) { opened_.emplace_back(a); });
    }
    void TearDown() override {
        os::SetBrowserOpener(previous_);
        SoubTest::TearDown();
    }
    void Keys(const Values& v) {
        Write("pril.wrk", KeyFile(v));
        ResetKeyFiles();
    }
    // Shows the page; `inside` runs while it is up, then Esc leaves it.
    void Show(TfOlderFormPage& page, const std::function<void()>& inside) {
        rig.script.Then(inside).Key(kVkEscape);
        page.Open();
        EXPECT_TRUE(rig.script.Finished());
    }
    // The document of both pages loaded from the key file.
    std::string Document(const Values& v, const std::vector<std::string>& enclosures = {}) {
        Keys(v);
        fmzsp_n1().LoadPage();
        fmzsp_n2().LoadPage();
        return Nempri20Document(TextsOf(fmzsp_n1()), TextsOf(fmzsp_n2()), enclosures).Text();
    }
    static std::string Expected(const std::string& name) {
        return FileContent(std::string(ZIDO_SICKNESS_TEST_FOLDER) + "/" + name);
    }
    bool WellFormed(const std::string& text) {
        Write("wellformed.xml", text);
        return std::system(("xmllint --noout " + (dir_ / "wellformed.xml").string()).c_str()) == 0;
    }
    static std::string Shown(const TfOlderFormPage& page, const char* name) { return page.Value(name); }

    os::BrowserOpener previous_;
    std::vector<std::string> opened_;
};

TEST_F(ClaimPages2020, PageOneLoadsItsKeysAndTotalsThePeriod) {
    Keys(With(Claim(), {{"ep12", ""}, {"eor5", ""}}));
    const std::string stored = Read("pril.wrk");
    Show(fmzsp_n1(), [&] {
        Tfmzsp_n1& p = fmzsp_n1();
        EXPECT_EQ(rig.app.ActiveForm(), &p);
        EXPECT_EQ(Shown(p, "efirma"), "Ryba & <Syn>  s.r.o.  ");
        EXPECT_EQ(Shown(p, "eprac"), "Nová Dvořáková"_cp);
        EXPECT_EQ(Shown(p, "eo12"), "12.");
        // A key the file lacks, or holds empty, empties its box.
        EXPECT_EQ(Shown(p, "eocr"), "");
        EXPECT_EQ(Shown(p, "eor5"), "");
        // Six months of 30 000 and five of 31 500,5: the loose reading.
        EXPECT_EQ(Shown(p, "lp"), "  337503");
        EXPECT_EQ(Shown(p, "lvd"), "       2");
        // Typing updates the totals at once; a blank inside an amount is read over.
        struct Typed {
            const char* box;
            const char* text;
            const char* lp;
            const char* lvd;
        };
        const Typed typed[] = {
            {"ep3", "12 500", "  320003", "       2"},
            {"evd3", "", "  320003", ""},
            {"evd12", "1,5", "  320003", "       2"},
        };
        for (const Typed& t : typed) {
            p.FindControl(t.box)->SetText(t.text);
            EXPECT_EQ(CutBlanks(Shown(p, "lp")), CutBlanks(t.lp)) << t.box;
            EXPECT_EQ(CutBlanks(Shown(p, "lvd")), CutBlanks(t.lvd)) << t.box;
        }
        for (int n = 1; n <= 12; ++n) p.FindControl("ep" + std::to_string(n))->SetText("");
        EXPECT_EQ(Shown(p, "lp"), "        ");  // a zero total shows blanks
    });
    // Esc stores nothing.
    ASSERT_TRUE(ParFlush());
    EXPECT_EQ(Read("pril.wrk"), stored);
    // Shown again, the page loads the file again.
    Show(fmzsp_n1(), [&] { EXPECT_EQ(Shown(fmzsp_n1(), "ep3"), "30 000"); });
}

TEST_F(ClaimPages2020, PageTwoLoadsItsKeys) {
    Keys(With(Claim(), {{"easi", "999"}, {"Epocpril", "3"}, {"eh", "X"}}));
    const std::string stored = Read("pril.wrk");
    Show(fmzsp_n2(), [&] {
        Tfmzsp_n2& p = fmzsp_n2();
        EXPECT_EQ(Shown(p, "ev"), "Praha 10 - Strašnice"_cp);
        EXPECT_EQ(Shown(p, "eddmm"), TodayText());
        EXPECT_EQ(Shown(p, "err"), " ");
        EXPECT_EQ(Shown(p, "eda"), "X");
        // The word a mark box shows in the design is replaced by the load.
        EXPECT_EQ(Shown(p, "edn"), "");
        EXPECT_EQ(Shown(p, "eh"), "X");
        // Keys that name nothing of the page change nothing; the number of
        // enclosures is never loaded.
        EXPECT_EQ(p.FindControl("easi"), nullptr);
        EXPECT_EQ(Shown(p, "Epocpril"), " ");
        EXPECT_FALSE(p.FindControl("err")->Visible());
        EXPECT_FALSE(p.bpismo.Visible());
    });
    ASSERT_TRUE(ParFlush());
    EXPECT_EQ(Read("pril.wrk"), stored);
}

TEST_F(ClaimPages2020, ThePrintWithAndWithoutTheImage) {
    Keys(Claim());
    Write("MZpar.dta", "Korekce PRILOHA levý okraj : 20\r\n"_cp);
    Write("mz8/prilnem1_2020.bmp", image::EncodeBmp(MakePicture(86, 112, [](int x, int) {
              return x % 10 == 0 ? 0x000000u : 0xFFFFFFu;
          })));
    ResetFolderCaches();
    // "Tisk do formuláře", then "Tisk včetně formuláře": each print is a
    // file of its own.
    Show(fmzsp_n1(), [&] {
        Tfmzsp_n1& p = fmzsp_n1();
        p.FindControl("Button2")->Click();
        EXPECT_TRUE(p.Image1.Visible()) << "shown again after the print into the form";
        p.Button1.Click();
    });
    const fs::path without = dir_ / "fmzsp_n1.pdf", with = dir_ / "fmzsp_n1_2.pdf";
    EXPECT_EQ(PdfImages(without), 0);
    EXPECT_EQ(PdfImages(with), 1);
    for (const fs::path& pdf : {without, with}) {
    const std::string text = PdfText(pdf);
    for (const char* shown : {"274 83 151", "6041234567", "925703/1234", "30 000", "31500,5", "369003", "Jana Marie"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    EXPECT_NE(text.find("Nová Dvořáková"_cp), std::string::npos);
    }
}

TEST_F(ClaimPages2020, TheExplanationsThroughTheirHandOver) {
    ScopedModules modules;
    Modules().Remove(kClaimExplanations.name);
    Keys(Claim());
    int shown = 0;
    Show(fmzsp_n2(), [&] {
        fmzsp_n2().FindControl("Button5")->Click();
        Modules().Register(kClaimExplanations, [&] { ++shown; });
        fmzsp_n2().FindControl("Button5")->Click();
    });
    const std::vector<std::string>& said = messages_.messages();
    EXPECT_EQ(std::count(said.begin(), said.end(), "Tato část programu zatím není k dispozici: Vysvětlivky"_cp), 1);
    EXPECT_EQ(shown, 1);
}

TEST_F(ClaimPages2020, Nempri20CaseByCase) {
    struct Case {
        const char* expected;
        Values changes;
    };
    const Case cases[] = {
        // Names keep their inner blanks only in the employer, the contact
        // and the payment addresses.
        {"nempri20_sick.expected.xml", {}},
        // No benefit marked: no number, no note, an empty kind; with the
        // sickness mark blank there is no payment block, account or not.
        {"nempri20_nomark.expected.xml", {{"enem", ""}}},
        // Sickness and care: two notes, care's number written even empty,
        // the kind of the last; all three ways of payment.
        {"nempri20_twomarks.expected.xml",
         {{"eocr", "X"},
          {"epoukazka", "X"},
          {"eulice", "Dlouhá 5"_cp},
          {"ecd", "12 a"},
          {"eobec", "Nové Město"_cp},
          {"ePSC", "110 00"},
          {"eucizi", "X"},
          {"eiban", "SK31 1200 0000 1987 4263 7541"},
          {"eunazev", "Jana Marie Nová"_cp},
          {"eubanka", "Slovenská sporiteľňa"_cp},
          {"euID", "BIC"},
          {"euIDkod", "GIBASKBX"},
          {"euobec", "Bratislava"},
          {"eustat", "SK"}}},
        // Maternity: its note without a number; the birth of the child and
        // a transfer to other work as dates.
        {"nempri20_maternity.expected.xml",
         {{"enem", ""}, {"emat", "X"}, {"ega", "X"}, {"egdatnar", "03.04.2025"}, {"eha", "X"}, {"ehd", "01042025"}}},
        // Months typed without the dot are kept whole; the empty seventh row
        // is left out, the other rows stay in their order.
        {"nempri20_months.expected.xml", {{"eo1", "11"}, {"eo2", "5"}, {"eo3", " 12 ."}, {"eo7", ""}, {"ep7", "99"}}},
        // Unpaid leave not marked: its dates are not written.
        {"nempri20_noleave.expected.xml", {{"efma", ""}, {"efnema", "X"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string text = Document(With(Claim(), c.changes));
        EXPECT_EQ(text, Expected(c.expected));
        EXPECT_TRUE(WellFormed(text));
    }
}

TEST_F(ClaimPages2020, Nempri20EnclosuresAsTheirWorkFilesHoldThem) {
    Write("Priloha1", "cm96aG9kbnV0aS5wZGY=");
    Write("Priloha2", "");  // empty: an empty value
    fs::remove(dir_ / "Priloha3");
    const std::string text = Document(Claim(), {"pdf", "jpg", "peg"});
    EXPECT_EQ(text, Expected("nempri20_enclosures.expected.xml"));
    EXPECT_TRUE(WellFormed(text));
}

// "Vytvoř XML" on page 2: the place asked, ten files taken (an eleventh
// is not offered), the file written from both pages, the offer made.
TEST_F(ClaimPages2020, TheButtonWritesTheFileOfBothPages) {
    Keys(Claim());
    Show(fmzsp_n1(), [] {});
    for (int n = 1; n <= 11; ++n) Write("c/PRILOHY/f" + std::to_string(n) + ".pdf", "soubor " + std::to_string(n));
    rig.script.Then([] { fmzsp_n2().FindControl("bxml")->Click(); });
    // The place: the folder typed, the name as offered; then ten files.
    rig.script.Key(forms::kVkDown).Type("prilohy").Key(FunctionKey(2)).Type("a");
    for (int n = 1; n <= 10; ++n) {
        rig.script.Click("eSoub").Then([] { fInOut().Find<forms::Edit>("eSoub")->SetText(""); });
        rig.script.Type(Cat("f", n, ".pdf")).Key(kVkReturn);
    }
    rig.script.Key(kVkEscape).Key(kVkEscape);
    fmzsp_n2().Open();
    EXPECT_TRUE(rig.script.Finished());
    const std::string file = Read("c/PRILOHY/prilnem.xml");
    ASSERT_FALSE(file.empty());
    EXPECT_NE(file.find("<prilohy coun=\"10\">"), std::string::npos);
    EXPECT_NE(file.find("nazev=\"Priloha10\""), std::string::npos);
    EXPECT_EQ(file.find("Priloha11"), std::string::npos);
    EXPECT_NE(file.find("<kodOSSZ>123</kodOSSZ>"), std::string::npos);
    EXPECT_NE(file.find("<kontaktniPracovnik>Jana Malá</kontaktniPracovnik>"_cp), std::string::npos);
    EXPECT_TRUE(WellFormed(file));
    ParFlush();
    EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "pril_nem_nazev") + "|" + ParGet(DataPath("MZ.PAR"), "pril_nem_adres"),
              "prilnem|PRILOHY\\");
    EXPECT_TRUE(opened_.empty());
}

// A file that cannot be put in its place: the user is told, nothing is
// offered, and no part of the file is left.
TEST_F(ClaimPages2020, AFailedWriteLeavesNoFileAndOffersNothing) {
    Keys(Claim());
    fs::create_directories(dir_ / "c" / "prilnem.xml");  // a folder holds the name
    rig.script.Then([] { fmzsp_n2().FindControl("bxml")->Click(); });
    rig.script.Key(FunctionKey(2)).Type("n");
    rig.script.Key(kVkEscape);
    fmzsp_n2().Open();
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_NE(messages_.messages().back().find("prilnem.xml"), std::string::npos) << messages_.messages().back();
    EXPECT_TRUE(fs::is_directory(dir_ / "c" / "prilnem.xml"));
    for (const auto& e : fs::directory_iterator(dir_ / "c"))
        EXPECT_EQ(e.path().filename(), "prilnem.xml") << "left behind: " << e.path();
    EXPECT_TRUE(opened_.empty());
}

TEST(Nempri20Month, ADotIsDroppedOnlyWhenThereIsOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"11.", "11"}, {"11", "11"}, {"5", "5"}, {" 5 . ", "5"}, {"", ""}, {".", ""}, {"1..", "1."}};
    for (const auto& [typed, month] : cases) EXPECT_EQ(Nempri20Month(typed), month) << typed;
}

}  // namespace
}  // namespace zido::testing
