// The claim attachment of 2025: for each of the six benefits a full and a
// minimal claim from a prefilled key file, shown and written as a user
// does it, byte for byte against its expected file and valid against the
// published schema; the attachments; the refusals of what the office
// would refuse; the showing cycle; the totals; the print of every page;
// the explanations.
#include "sickness/ClaimPages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "platform/os/end_request.h"
#include "platform/os/process.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "sickness/ClaimExplanations.h"
#include "sickness/Nempri25.h"
#include "sickness/Nl2009op.h"
#include "ui/base/FormHelpers.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/tests/soub_window.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using forms::FunctionKey;
using forms::kVkEscape;

const std::string kFolder = std::string(ZIDO_SICKNESS_TEST_FOLDER) + "/claims/";
// The published schema, with the base types it imports, as the program
// carries it.
const std::string kSchema = std::string(ZIDO_SICKNESS_SCHEMAS) + "/NEMPRI25.xsd";

std::string PagesPdfText(const fs::path& pdf) {
    std::string text;
    if (FILE* p = ::popen(("pdftotext '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        ::pclose(p);
    }
    return text;
}

class ClaimPages : public SoubTest {
protected:
    void SetUp() override {
        SoubTest::SetUp();
        fs::create_directories(dir_ / "c");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        Write("mz8/PODANI.PAR",
              "DS_CSSZ : 5ffu6xk\r\nDS_prihlaseni : https://ds.example/\r\nePortal_CSSZ : https://ep.example/\r\n");
        ResetFolderCaches();
        InstallClaimPages();
        for (ClaimPageSet* set : ClaimPageSets())
            for (TfClaimPage* page : set->pages) {
                page->ForgetPageImage();
                page->ImagePending = true;
            }
        previous_ = os::SetBrowserOpener([this](std::string_view a) { opened_.emplace_back(a); });
    }
    void TearDown() override {
        os::SetBrowserOpener(previous_);
        fpouceni().Hide();
        SoubTest::TearDown();
    }
    // The prefill's key file from a fixture (kept in UTF-8).
    void Prefill(const std::string& fixture) {
        ResetKeyFiles();
        Write("pril.wrk", Utf8ToCp1250(FileContent(kFolder + fixture)));
        Write("data/MZ.PAR", "");
    }
    // Every page before the last left with Esc, the XML written from the
    // last with the place as offered and no attachment, the offer left.
    void ShowAndWrite(ClaimPageSet& set) {
        for (std::size_t i = 1; i < set.pages.size(); ++i) rig.script.Key(kVkEscape);
        rig.script.Then([this] { ClickXml(); }).Key(FunctionKey(2)).Type("n").Key(kVkEscape);
        ShowClaimPageSet(set.benefit);
        ParFlush();
    }
    void ClickXml() {
        auto* page = dynamic_cast<TfClaimPage*>(rig.app.ActiveForm());
        ASSERT_NE(page, nullptr);
        page->FindControl("bxml")->Click();
    }
    // The pages of a set as the writer reads them.
    static NempriPages PagesOf(const ClaimPageSet& set) {
        NempriPages p;
        for (std::size_t i = 0; i < set.pages.size(); ++i) p.page[i] = set.pages[i];
        p.payment = &set.PaymentPage();
        p.last = &set.Last();
        return p;
    }
    bool Valid(const fs::path& file) const {
        return std::system(("xmllint --noout --schema " + kSchema + " " + file.string() + " 2>/dev/null").c_str()) == 0;
    }
    os::BrowserOpener previous_;
    std::vector<std::string> opened_;
};

TEST_F(ClaimPages, EachBenefitFullAndMinimal) {
    for (const char* benefit : {"nem", "ppm", "opp", "vpm", "dlo", "ose"})
        for (const char* kind : {"full", "min"}) {
            const std::string name = std::string(benefit) + "_" + kind;
            SCOPED_TRACE(name);
            Prefill(name + ".wrk");
            fs::remove(dir_ / "c" / "pril.xml");
            ClaimPageSet& set = *ClaimPageSetOf(UpperCz(benefit));
            ShowAndWrite(set);
            EXPECT_TRUE(rig.script.Finished());
            EXPECT_EQ(ClaimPagesOpen(), 0);
            ASSERT_TRUE(fs::exists(dir_ / "c" / "pril.xml")) << Cp1250ToUtf8(messages_.messages().back());
            EXPECT_EQ(Read("c/pril.xml"), FileContent(kFolder + name + ".expected.xml"));
            EXPECT_TRUE(Valid(dir_ / "c" / "pril.xml"));
        }
}

// The key file compares names without regard to case: within a set no two
// boxes may meet under one key, or one would overwrite the other.
TEST_F(ClaimPages, EveryBoxOfASetHasAKeyOfItsOwn) {
    for (ClaimPageSet* set : ClaimPageSets()) {
        std::map<std::string, std::string> seen;
        for (TfClaimPage* page : set->pages)
            for (const forms::Control* c : page->Children()) {
                if (c->Tag() < 0) continue;
                const auto [it, added] = seen.emplace(UpperCz(c->Name()), page->Name() + "." + c->Name());
                EXPECT_TRUE(added) << it->second << " and " << page->Name() << "." << c->Name();
            }
    }
}

// The slip's case code shows the set of its benefit, through the hand-over
// the prefill calls.
TEST_F(ClaimPages, TheCaseCodeOfTheSlipShowsItsSet) {
    struct Case {
        const char* code;
        const char* window;
    } const cases[] = {{"NEMOC", "fmzsp_n1_25"}, {"MAT.D", "fmzsp_M1_25"}, {"OTCOV", "fmzsp_O1_25"},
                       {"VYR.P", "fmzsp_V1_25"}, {"DLOOS", "fmzsp_D1_25"}, {"OCR", "fmzsp_S1_25"},
                       {"PPM", "fmzsp_M1_25"}};
    for (const Case& c : cases) {
        Prefill("nem_min.wrk");
        std::string shown;
        rig.script.Then([&] { shown = rig.app.ActiveForm()->Name(); });
        const std::size_t pages = ClaimPageSetOf(c.code)->pages.size();
        for (std::size_t i = 0; i < pages; ++i) rig.script.Key(kVkEscape);
        (*Modules().Find(kShowClaimPages))(c.code);
        EXPECT_TRUE(rig.script.Finished()) << c.code;
        EXPECT_EQ(shown, c.window) << c.code;
    }
    messages_.clear();
    ShowClaimPageSet("XYZ");
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("XYZ"), std::string::npos);
}

TEST_F(ClaimPages, ThreeAttachmentsAndNoMoreThanNine) {
    Prefill("nem_min.wrk");
    ClaimPageSet& set = *ClaimPageSetOf("NEM");
    LoadClaimPages(set);
    for (int k = 1; k <= 10; ++k) Write("Priloha" + std::to_string(k), "UHJpbG9oYQ==");
    std::string refusal;
    const auto three = NempriDocument(PagesOf(set), "NEM", {"pdf", "jpg", "ocx"}, refusal);
    ASSERT_TRUE(three) << refusal;
    ASSERT_EQ(three->WriteTo("c:\\three.xml"), 0);
    EXPECT_TRUE(Valid(dir_ / "c" / "three.xml"));
    const std::string& text = three->Text();
    EXPECT_NE(text.find("<prilohy coun=\"3\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<nazev>Priloha3</nazev>\r\n          <typ>ocx</typ>\r\n          "
                        "<base64data>UHJpbG9oYQ==</base64data>"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Priloha4"), std::string::npos);

    EXPECT_FALSE(NempriDocument(PagesOf(set), "NEM", std::vector<std::string>(10, "pdf"), refusal));
    EXPECT_NE(refusal.find("nejvýše 9"_cp), std::string::npos) << refusal;
    // Without attachments there is no element at all.
    const auto none = NempriDocument(PagesOf(set), "NEM", {}, refusal);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Text().find("prilohy"), std::string::npos);
}

// What the office would refuse is not written: a required value left blank,
// or a value the published schema does not allow in its element (too long,
// of the wrong form, out of its range, empty where the schema needs one).
// The message names the box as its page's key line does, with its page:
// what to fill, or what to correct and why.
TEST_F(ClaimPages, AValueTheOfficeWouldRefuseRefusesTheFile) {
    struct Case {
        const char* benefit;
        const char* fixture;
        std::vector<std::pair<const char*, std::string>> changed;  // over the fixture
        std::string_view named;
    } const cases[] = {
        {"NEM", "nem_min.wrk", {{"erc", " "}}, "Vyplňte rodné číslo zaměstnance (erc na 1. straně přílohy)"_cpv},
        {"NEM", "nem_min.wrk", {{"evs", "604123456"}},
         "Opravte variabilní symbol zaměstnavatele (evs na 1. straně přílohy): musí mít právě 10 znaků (má 9)"_cpv},
        {"NEM", "nem_min.wrk", {{"evs", "0604123456"}},
         "Opravte variabilní symbol zaměstnavatele (evs na 1. straně přílohy): nemá tvar"_cpv},
        {"NEM", "nem_min.wrk", {{"ekod", " "}}, "Vyplňte kód OSSZ (ekod na 1. straně přílohy)"_cpv},
        {"NEM", "nem_min.wrk", {{"ekod", "12"}},
         "Opravte kód OSSZ (ekod na 1. straně přílohy): musí být číslo od 100 do 999"_cpv},
        {"NEM", "nem_min.wrk", {{"enemr", "1234567890123456789"}},
         "(enemr na 1. straně přílohy): může mít nejvýše 18 znaků (má 19)"_cpv},
        {"NEM", "nem_min.wrk", {{"emailpoj", "jana.novakova.cz"}},
         "Opravte e-mail zaměstnance (emailpoj na 1. straně přílohy): nemá tvar"_cpv},
        {"NEM", "nem_min.wrk", {{"email", "mzdy@firma"}},
         "Opravte e-mail kontaktní osoby zaměstnavatele (email na 2. straně přílohy): nemá tvar"_cpv},
        {"NEM", "nem_min.wrk", {{"etelpoj", std::string(34, '7')}},
         "Opravte telefon zaměstnance (etelpoj na 1. straně přílohy): může mít nejvýše 33 znaků"_cpv},
        {"NEM", "nem_min.wrk", {{"ejm", "Jana 2"}}, "Opravte jméno zaměstnance (ejm na 1. straně přílohy): nemá tvar"_cpv},
        {"NEM", "nem_min.wrk", {{"edruh", "ABCD"}}, "(edruh na 1. straně přílohy): nemá tvar"_cpv},
        {"NEM", "nem_min.wrk", {{"eDalsi", std::string(201, 'x')}},
         "Opravte další sdělení (eDalsi na 2. straně přílohy): může mít nejvýše 200 znaků"_cpv},
        {"NEM", "nem_min.wrk", {{"eod", "01.01.2025"}, {"edo", "31.12.2025"}, {"eo1", "13"}, {"eor1", "2025"}},
         "Opravte rozhodné období, 1. řádek: měsíc (eo1 na 1. straně přílohy): musí být číslo od 1 do 12"_cpv},
        {"NEM", "nem_min.wrk", {{"eod", "01.01.2025"}, {"edo", "31.12.2025"}, {"eo1", "1"}, {"eor1", "2025"}, {"evd1", "32"}},
         "(evd1 na 1. straně přílohy): musí být číslo od 0 do 31"_cpv},
        {"NEM", "nem_min.wrk", {{"eucr", "X"}, {"eucu", "123"}, {"eukodb", "100"}},
         "Opravte kód banky (eukodb na 2. straně přílohy): musí mít právě 4 znaky"_cpv},
        {"NEM", "nem_min.wrk", {{"eprijat", " "}}, "Vyplňte zaměstnán od (eprijat na 1. straně přílohy)"_cpv},
        {"NEM", "nem_min.wrk", {{"edruh", " "}}, "Vyplňte druh činnosti (kód) (edruh na 1. straně přílohy)"_cpv},
        {"NEM", "nem_min.wrk", {{"eod", "01.01.2025"}}, "Vyplňte rozhodné období do (edo na 1. straně přílohy)"_cpv},
        {"NEM", "nem_min.wrk", {{"eucr", "X"}, {"eukodb", "0100"}},
         "Vyplňte účet v ČR: číslo účtu (eucu na 2. straně přílohy)"_cpv},
        {"NEM", "nem_min.wrk", {{"eod", "01.01.2025"}, {"edo", "31.12.2025"}, {"eo1", "1"}, {"eor1", "2025"}, {"ep1", "-5"}},
         "(ep1 na 1. straně přílohy): musí být číslo od 0 do 9999999999 (je -5)"_cpv},
        // A date is a day: one a month lacks, or letters, is not left out
        // but named.
        {"NEM", "nem_min.wrk", {{"eod", "31.02.2025"}, {"edo", "31.12.2025"}},
         "Opravte rozhodné období od (eod na 1. straně přílohy): není platné datum (31.02.2025)"_cpv},
        {"NEM", "nem_min.wrk", {{"eprop", "0101xx99"}},
         "Opravte zaměstnán do (jen při skončení zaměstnání) (eprop na 1. straně přílohy): není platné datum "_cpv
         "(0101xx99)"_cpv},
        {"DLO", "dlo_min.wrk", {{"eOd3", "01.06.2026"}, {"eDo3", "31.06.2026"}},
         "Opravte pečoval ve dnech, 3. období: do (eDo3 na 2. straně přílohy): není platné datum (31.06.2026)"_cpv},
        {"PPM", "ppm_min.wrk", {{"eNastupPP", " "}}, "(eNastupPP na 2. straně přílohy)"_cpv},
        {"PPM", "ppm_min.wrk", {{"ePrijmD1", "Nová"_cp}}, "Vyplňte 1. dítě: jméno (eJmD1 na 2. straně přílohy)"_cpv},
        {"OPP", "opp_min.wrk", {{"ejmenodite", " "}}, "Vyplňte dítě: jméno (ejmenodite na 2. straně přílohy)"_cpv},
        {"DLO", "dlo_min.wrk", {{"eOd3", "01.06.2026"}},
         "Vyplňte pečoval ve dnech, 3. období: do (eDo3 na 2. straně přílohy)"_cpv},
        {"OSE", "ose_min.wrk", {{"epoukazka", "X"}, {"eobec", "Praha"}, {"ePSC", "11000"}},
         "Vyplňte adresa pro poukázku: číslo popisné (ecd na 2. straně přílohy)"_cpv},
        {"OSE", "ose_min.wrk", {{"epoukazka", "X"}, {"eobec", "Praha"}, {"ecd", "12"}, {"ePSC", "110 000"}},
         "Opravte adresa pro poukázku: PSČ (ePSC na 2. straně přílohy): může mít nejvýše 5 znaků"_cpv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.named));
        Prefill(c.fixture);
        for (const auto& [key, value] : c.changed) ParSet(std::string(kClaimKeyFile), key, value);
        ClaimPageSet& set = *ClaimPageSetOf(c.benefit);
        LoadClaimPages(set);
        std::string refusal;
        EXPECT_FALSE(NempriDocument(PagesOf(set), c.benefit, {}, refusal));
        EXPECT_NE(refusal.find(c.named), std::string::npos) << Cp1250ToUtf8(refusal);
        EXPECT_TRUE(refusal.ends_with(", soubor XML nebyl vytvořen."_cpv)) << Cp1250ToUtf8(refusal);
    }
    // An attachment whose work file is gone.
    Prefill("nem_min.wrk");
    ClaimPageSet& set = *ClaimPageSetOf("NEM");
    LoadClaimPages(set);
    fs::remove(dir_ / "Priloha1");
    std::string refusal;
    EXPECT_FALSE(NempriDocument(PagesOf(set), "NEM", {"pdf"}, refusal));
    EXPECT_NE(refusal.find("Priloha1"), std::string::npos) << refusal;
}

// From the button: the refusal is said, nothing is written (an earlier
// file of the name stays as it was) and the page stays up, with the set
// saved.
TEST_F(ClaimPages, TheButtonSaysTheRefusalAndKeepsThePage) {
    const std::pair<const char*, std::string> cases[] = {{"erc", " "}, {"enemr", "2025/0815-NEM-000123"}};
    for (const auto& [box, value] : cases) {
        SCOPED_TRACE(box);
        Prefill("nem_min.wrk");
        Write("c/pril.xml", "earlier");
        messages_.clear();
        ParSet(std::string(kClaimKeyFile), box, value);
        rig.script.Key(kVkEscape).Then([this] {
            SetControlText(*rig.app.ActiveForm(), "eDalsi", "pozdeji");
            ClickXml();
        });
        // The earlier file may be replaced, no attachments.
        rig.script.Key(FunctionKey(2)).Type("a").Type("n").Then([this] {
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fmzsp_n2_25");
            EXPECT_EQ(ParGet(std::string(kClaimKeyFile), "eDalsi"), "pozdeji");
        });
        rig.script.Key(kVkEscape);
        ShowClaimPageSet("NEM");
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(Read("c/pril.xml"), "earlier");
        ASSERT_FALSE(messages_.messages().empty());
        EXPECT_NE(messages_.messages().back().find("(" + std::string(box) + " na 1. straně přílohy)"_cp), std::string::npos)
            << Cp1250ToUtf8(messages_.messages().back());
    }
}

TEST_F(ClaimPages, TheShowingCycle) {
    Prefill("nem_full.wrk");
    std::vector<std::string> shown;
    const auto see = [&] { shown.push_back(rig.app.ActiveForm()->Name()); };
    // Page 1 is left with Esc after a change: it is saved and page 2 follows.
    rig.script.Then(see).Then([this] { SetControlText(*rig.app.ActiveForm(), "ejm", "Eva"); }).Key(kVkEscape);
    // On page 2 the file changes under the window; the close box shows page 1
    // again, which is not reloaded, nor is page 2.
    rig.script.Then(see).Then([this] {
        ParSet(std::string(kClaimKeyFile), "edruhduch", "Z");
        ParSet(std::string(kClaimKeyFile), "ejm", "Ota");
    });
    rig.script.CloseWindow();
    rig.script.Then(see).Then([&] { EXPECT_EQ(rig.app.ActiveForm()->FindControl("ejm")->Text(), "Eva"); });
    rig.script.Key(kVkEscape).Then(see).Then([&] {
        EXPECT_EQ(rig.app.ActiveForm()->FindControl("edruhduch")->Text(), "I");
    });
    // Esc on the last page ends the showing.
    rig.script.Key(kVkEscape);
    ShowClaimPageSet("NEM");
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(ClaimPagesOpen(), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"fmzsp_n1_25", "fmzsp_n2_25", "fmzsp_n1_25", "fmzsp_n2_25"}));
    // Page 1 saved itself each time it was left; page 2 never did.
    EXPECT_EQ(ParGet(std::string(kClaimKeyFile), "ejm"), "Eva");
    EXPECT_EQ(ParGet(std::string(kClaimKeyFile), "edruhduch"), "Z");

    // The three-page set: Esc goes from page to page; the stored font is on
    // every page of the set from the reload.
    Prefill("dlo_min.wrk");
    Write("par/mzodvsp.par", "FontName : Arial\r\nFontStyle : Bold\r\n");
    shown.clear();
    rig.script.Then(see).Key(kVkEscape).Then(see).Key(kVkEscape).Then(see).Key(kVkEscape);
    ShowClaimPageSet("DLO");
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(shown, (std::vector<std::string>{"fmzsp_D1_25", "fmzsp_D2_25", "fmzsp_D3_25"}));
    const forms::Font font = ClaimPageSetOf("DLO")->Last().FindControl("eza")->GetFont();
    EXPECT_EQ(font.name, "Arial");
    EXPECT_TRUE(font.bold);
}

// The close box of the last page starts the cycle again; when the program
// is asked to end meanwhile, the cycle ends instead of showing page 1.
TEST_F(ClaimPages, TheCycleEndsWhenTheProgramIsAskedToEnd) {
    Prefill("nem_min.wrk");
    rig.script.Key(kVkEscape).Then([] { os::RequestEnd(); });
    ShowClaimPageSet("NEM");
    os::ForgetEndRequest();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_FALSE(ClaimPageSetOf("NEM")->Last().Visible());
}

// "Ulož" saves page 2 and page 1; "Obnov" brings back what the file holds.
TEST_F(ClaimPages, SaveAndRestoreOfTheSicknessPage) {
    Prefill("nem_min.wrk");
    rig.script.Key(kVkEscape).Then([this] {
        auto& page = *dynamic_cast<TfClaimPage*>(rig.app.ActiveForm());
        SetControlText(page, "evyplnil", "Petr");
        page.bUlozClick();
        EXPECT_EQ(ParGet(std::string(kClaimKeyFile), "evyplnil"), "Petr");
        SetControlText(page, "evyplnil", "Jan");
        SetControlText(page.Set().First(), "ejm", "Ota");
        page.bNactiClick();
        EXPECT_EQ(page.Value("evyplnil"), "Petr");
        EXPECT_EQ(page.Set().First().Value("ejm"), "Jana");
    });
    rig.script.Key(kVkEscape);
    ShowClaimPageSet("NEM");
    EXPECT_TRUE(rig.script.Finished());
}

TEST_F(ClaimPages, TheTotalsFollowEveryIncomeAndExcludedDay) {
    Prefill("nem_full.wrk");
    ClaimPageSet& set = *ClaimPageSetOf("NEM");
    TfClaimPage& first = set.First();
    rig.script.Then([&] {
        // 10 x 32000 + 12345,60 from the fixture; days 3 + 10.
        EXPECT_EQ(first.Value("lp"), "  332346");
        EXPECT_EQ(first.Value("lvd"), "      13");
    });
    rig.script.Click("ep5").Type("1000").Click("evd12").Type("2x");
    rig.script.Then([&] {
        EXPECT_EQ(first.Value("lp"), "  333346");
        EXPECT_EQ(first.Value("lvd"), "      15");
        for (int m = 1; m <= 12; ++m) {
            SetControlText(first, "ep" + std::to_string(m), " ");
            SetControlText(first, "evd" + std::to_string(m), " ");
        }
        EXPECT_EQ(CutBlanks(first.Value("lp")), "");
        EXPECT_EQ(CutBlanks(first.Value("lvd")), "");
        // Digits no number holds show no total, and break nothing.
        SetControlText(first, "ep1", std::string(60, '9'));
        EXPECT_EQ(CutBlanks(first.Value("lp")), "");
    });
    rig.script.Key(kVkEscape).Key(kVkEscape);
    ShowClaimPageSet("NEM");
    EXPECT_TRUE(rig.script.Finished());
}

// Every one of the fourteen pages prints its boxes, on blank paper while
// its image is missing and over the image once it is there.
TEST_F(ClaimPages, EveryPagePrintsWithAndWithoutItsImage) {
    Write("MZpar.dta", "Korekce PRILOHA levý okraj : 0\r\n"_cp);
    for (bool withImage : {false, true}) {
        int count = 0;
        for (ClaimPageSet* set : ClaimPageSets())
            for (std::size_t i = 0; i < set->pages.size(); ++i) {
                TfClaimPage& page = *set->pages[i];
                const std::string image = "pril" + std::string(set->benefit) + std::to_string(i + 1) + ".bmp";
                SCOPED_TRACE(page.Name());
                page.ForgetPageImage();
                if (withImage)
                    Write("mz8/" + image, image::EncodeBmp(MakePicture(40, 50, [](int x, int) {
                              return x % 10 == 0 ? 0x000000u : 0xFFFFFFu;
                          })));
                page.LoadPageImage("\\mz8\\" + image);
                // A text box: a date box takes only a day.
                for (forms::Control* c : page.Children())
                    if (c->Tag() == 0 && dynamic_cast<forms::Edit*>(c) && page.KindOf(c->Name()) == BoxKind::kText) {
                        c->SetText("Vytiskl " + page.Name());
                        break;
                    }
                const PrintOutcome out = PrintClaimPage(page);
                EXPECT_NE(PagesPdfText(dir_ / out.pdf).find("Vytiskl " + page.Name()), std::string::npos);
                EXPECT_EQ(!page.Image1.Picture().empty(), withImage);
                ++count;
            }
        EXPECT_EQ(count, 14);
    }
}

TEST_F(ClaimPages, TheExplanationsBesideEveryPage) {
    const auto& lines = ClaimExplanationLines();
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines[0], "Vysvětlivky"_cp);
    EXPECT_EQ(lines[2].substr(0, 4), "1) \t");
    int notes = 0;
    for (std::string_view l : lines)
        if (l.size() > 2 && l[0] >= '1' && l[0] <= '6' && l[1] == ')') ++notes;
    EXPECT_EQ(notes, 6);
    Prefill("nem_min.wrk");
    rig.script.Then([this] { rig.app.ActiveForm()->FindControl("Button5")->Click(); });
    rig.script.Then([] { EXPECT_TRUE(fpouceni().Visible()); }).Key(kVkEscape);
    rig.script.Then([] { EXPECT_FALSE(fpouceni().Visible()); }).Key(kVkEscape).Key(kVkEscape);
    ShowClaimPageSet("NEM");
    EXPECT_TRUE(rig.script.Finished());
    (*Modules().Find(kClaimExplanations))();
    EXPECT_TRUE(fpouceni().Visible());
    EXPECT_EQ(fpouceni().Memo1.Lines().size(), 49u);
}

}  // namespace
}  // namespace zido::testing
