// The request for remittance of the tax bonus: the two computed amounts,
// the page's values kept in "mf5241.dta", and the road from the main
// window after a closing whose bonuses exceeded the advance tax: the page
// filled, printed, the file written (its content is tested with the other
// filings' files).
#include "tax/MZ5241t.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "closing/TaxLevies.h"
#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "tax/tests/tax_fixture.h"
#include "ui/base/Handovers.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using forms::FunctionKey;
using forms::kVkEscape;
using forms::kVkReturn;

TEST(BonusRequestAmounts, TheShortfallAndWhatIsRemitted) {
    struct Case {
        const char *bonuses, *advance, *shortfall;
    } const shortfalls[] = {
        {"1 500", "1 200", "300"},
        {"1500", "1500", ""},  // equal: nothing
        {"  1 500", "", "1500"},
        {"1000", "1200", "-200"},
    };
    for (const Case& c : shortfalls) EXPECT_EQ(BonusShortfall(c.bonuses, c.advance), c.shortfall) << c.bonuses;
    EXPECT_EQ(BonusToRemit("300", "100", "", "", "50"), "150");
    EXPECT_EQ(BonusToRemit("300", "100", "100", "50", "50"), "");
    EXPECT_EQ(BonusToRemit("1 500", "", "", "", ""), "1500");
}

// ---------------------------------------------------------------------------
// The page.

// The office of the firm's parameters (c_ufo 459) as the program's list
// names it.
const std::string kOffice = "Finanční úřad pro Pardubický kraj"_cp;

class BonusPage : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        tCompany firm{};
        firm.companyName = "Ryba & syn s.r.o.";
        firm.street = "Dlouhá 1234/5"_cp;
        firm.postCode = "53002";
        firm.town = "Pardubice";
        firm.ico = "27483151";
        firm.dic = "CZ27483151";
        firm.phone = "466123456";
        firm.bankName = "Komerční banka"_cp;
        firm.accountNumber = "19-123456";
        firm.bankCode = "0100";
        firm.accountant = "Malá"_cp;
        firm.payday = "15";
        company_ = firm;
        WriteFile<tCompany>(TfMzFma::CompanyFile(), {firm});
        Write("FIRMA.PAR",
              "sest_jmeno : Eva\r\nsest_prijmeni : Malá\r\nsest_telef : 466123456\r\nopr_jmeno : Jan\r\n"_cp
              "opr_prijmeni : Ryba\r\nopr_postaveni : jednatel\r\nc_ufo : 459\r\n"_cp);
        // The program's list of tax offices.
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/fu_cisla.txt", dir_ / "prog" / "mz8" / "fu_cisla.txt");
        std::filesystem::create_directories(dir_ / "c");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        ResetFolderCaches();
    }
    void TearDown() override {
        fMF5241().Hide();
        fMF5241().ForgetPageImage();
        TaxTest::TearDown();
    }
    static std::string Box(const char* name) { return PageText(fMF5241(), name); }
    tCompany company_{};
};

// Without "mf5241.dta" the page shows the firm's parameters alone; typed
// amounts are computed at once, and what was typed is there again after
// closing (Esc) and reopening.
TEST_F(BonusPage, TypedValuesAreComputedAndKept) {
    InstallTaxBonusRequest();
    rig.script.Key(kVkReturn)  // the firm's parameters as they are
        .Then([&] {
            EXPECT_EQ(rig.app.ActiveForm(), &fMF5241());
            EXPECT_EQ(Box("eJMENO"), "Eva");
            EXPECT_EQ(Box("ePRIJMENI"), "Malá"_cp);
            EXPECT_EQ(Box("eTELEFON"), "466123456");
            EXPECT_EQ(Box("eVztah"), "Jan Ryba, jednatel");
            EXPECT_EQ(Box("ebezna"), " x");
            EXPECT_EQ(Box("eFU"), kOffice);
            for (const char* n : {"eML336", "eROZDIL", "eROZDILB", "eME"}) EXPECT_EQ(Box(n), "") << n;
            SetPageText(fMF5241(), "eML336", "1 500");
            SetPageText(fMF5241(), "eSTACILO", "1 200");
            EXPECT_EQ(Box("eROZDIL"), "300");
            SetPageText(fMF5241(), "eKC1", "100");
            SetPageText(fMF5241(), "eKC_NECHAT", "50");
            EXPECT_EQ(Box("eROZDILB"), "150");
            // A value typed into the computed box is replaced at once.
            SetPageText(fMF5241(), "eROZDILB", "999");
            EXPECT_EQ(Box("eROZDILB"), "150");
            SetPageText(fMF5241(), "eDATUM", "16042026");
            SetPageText(fMF5241(), "eSTACILO", "1 500");
            EXPECT_EQ(Box("eROZDIL"), "");
            SetPageText(fMF5241(), "eSTACILO", "1 200");
        })
        .Key(kVkEscape);
    Modules().Find(handover::kTaxBonusRequest)->operator()();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_FALSE(fMF5241().Visible());
    EXPECT_EQ(ParGet(DataPath("mf5241.dta"), "eKC_NECHAT"), "50");
    EXPECT_EQ(ParGet(DataPath("mf5241.dta"), "eDATUM"), "16.04.2026");
    EXPECT_NE(Read("data/mf5241.dta").find("eKC_NECHAT : 50"), std::string::npos);

    for (const char* n : {"eKC_NECHAT", "eML336", "eDATUM", "eFU"}) SetPageText(fMF5241(), n, "");
    // Without the office in the firm's parameters the page keeps the one
    // it named last.
    ParSet("FIRMA.PAR", "c_ufo", "");
    rig.script.Key(kVkReturn)
        .Then([&] {
            EXPECT_EQ(Box("eFU"), kOffice);
            EXPECT_EQ(Box("eKC_NECHAT"), "50");
            EXPECT_EQ(Box("eDATUM"), "16042026");
            EXPECT_EQ(Box("eROZDILB"), "150");
        })
        .Then([] { fMF5241().Close(); });
    Modules().Find(handover::kTaxBonusRequest)->operator()();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

// On blank paper at 80x24: the buttons stand whole side by side, Tab goes
// through the boxes as the page is read, each box shows where it stands and
// the key line names the focused one; PageDown pages the view although a
// button holds the focus.
TEST_F(BonusPage, OnBlankPaperAt80x24EveryBoxIsFoundAndNamed) {
    InstallTaxBonusRequest();
    rig.script.Resize({80, 24});
    std::vector<std::string> order;
    rig.script.Key(kVkReturn).Then([&] {
        for (const std::string& face : {"[Tisk]"_cp, "[Nastavení tiskárny]"_cp, "[Nastavení parametrů]"_cp,
                                        "[Vytvoř XML]"_cp, "[Vstup na Portál české daňové správy]"_cp})
            EXPECT_TRUE(rig.script.Shows(face)) << face << "\n" << rig.script.ScreenText();
    });
    for (int i = 0; i < 14; ++i)
        rig.script.Key(forms::kVkTab).Then([&] {
            if (const forms::Control* c = fMF5241().ActiveControl(); c && c->Tag() >= 0) order.push_back(c->Name());
            if (order.empty() || order.back() != "eME") return;
            EXPECT_TRUE(rig.script.Shows("eME: měsíc, za který se žádá"_cp)) << rig.script.ScreenText();
            // The empty box of the month shows its place; the year beside it.
            EXPECT_TRUE(rig.script.Shows("____"_cp)) << rig.script.ScreenText();
        });
    rig.script
        .Then([&] { fMF5241().Button1.SetFocus(); })
        .Wait(1)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("[Tisk]")) << rig.script.ScreenText(); })
        .Key(forms::kVkNext)
        .Then([&] {
            EXPECT_EQ(fMF5241().ActiveControl(), &fMF5241().Button1);
            EXPECT_FALSE(rig.script.Shows("[Tisk]")) << rig.script.ScreenText();
        })
        .Key(kVkEscape);
    Modules().Find(handover::kTaxBonusRequest)->operator()();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::vector<std::string> reading = {"eFU", "eFUprac", "eDIC", "eFIRMA", "eADRESA",
                                              "eME", "eROK",    "ebezna", "edodat", "eML336"};
    ASSERT_GE(order.size(), reading.size());
    order.resize(reading.size());
    EXPECT_EQ(order, reading);
}

// Shown again, the page keeps its buttons where its first showing put them:
// the one wrapped onto the second row does not come back first.
TEST_F(BonusPage, ShownAgainTheButtonsKeepTheirPlaces) {
    InstallTaxBonusRequest();
    rig.script.Resize({80, 24});
    std::vector<std::vector<forms::Cell>> shown;
    const auto faces = [&] {
        std::vector<forms::Cell> at;
        for (const std::string& face : {"[Tisk]"_cp, "[Nastavení tiskárny]"_cp, "[Nastavení parametrů]"_cp,
                                        "[Vytvoř XML]"_cp, "[Vstup na Portál české daňové správy]"_cp})
            at.push_back(rig.script.Find(face).value_or(forms::Cell{-1, -1}));
        shown.push_back(at);
    };
    for (int time = 0; time < 2; ++time) {
        rig.script.Key(kVkReturn).Then(faces).Key(kVkEscape);
        Modules().Find(handover::kTaxBonusRequest)->operator()();
    }
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(std::count(shown[0].begin(), shown[0].end(), forms::Cell{-1, -1}), 0);
}

// After a closing whose bonuses exceeded the advance tax: the request from
// the main window with the closing's values, printed (the calibration
// asked before every print) and written for the portal into the folder XML.
TEST_F(BonusPage, AfterAClosingTheRequestIsPrintedAndFiled) {
    InstallTaxBonusRequest();
    tKeyTotals totals{};
    totals[334] = 1200;
    totals[336] = 1500;
    bool appended = false;
    ASSERT_TRUE(PostTaxLevies(totals, company_, 3, 2026, appended));
    ParFlush();
    messages_.clear();
    // The office addressed is not the company's town: the page names the
    // office of the firm's parameters, the one the file goes to.
    EXPECT_EQ(ParGet(DataPath("mf5241.dta"), "eFU"), "");

    std::vector<std::string> pdfs;
    int calibrations = 0;
    const auto calibration = [&] {
        EXPECT_EQ(rig.app.ActiveForm()->Caption(), "Rozměry tisku grafiky"_cp);
        ++calibrations;
    };
    rig.script.Key(kVkReturn)  // the firm's parameters
        .Then([&] {
            EXPECT_EQ(Box("eFU"), kOffice);
            EXPECT_EQ(Box("eME"), "03");
            EXPECT_EQ(Box("eROZDIL"), "300");
            EXPECT_EQ(Box("eROZDILB"), "300");
            EXPECT_EQ(Box("eUCET"), "19-123456");
            EXPECT_EQ(Box("eDATUM"), "15042026");
            EXPECT_EQ(Box("eDENVYPLATY"), "15.04.2026");
            SetPageText(fMF5241(), "eKOD", "0100");
        })
        .Then([&] { fMF5241().Button1.Click(); });
    rig.script.Then(calibration).Key(kVkEscape);
    rig.script.Then([&] {
        EXPECT_TRUE(fMF5241().Button1.Visible());
        EXPECT_TRUE(fMF5241().Image1.Visible());
        fMF5241().PopupMenu1.Items()[0]->Click();
    });
    rig.script.Then(calibration).Key(kVkEscape);
    rig.script.Then([&] { fMF5241().bxml.Click(); }).Key(FunctionKey(2));
    rig.script.Key(kVkEscape);
    Modules().Find(handover::kTaxBonusRequest)->operator()();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(calibrations, 2);
    EXPECT_EQ(messages_.messages().back(), "Vytvořen soubor c:\\XML\\dan_bon.xml"_cp);
    EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "DANBON_adres"), "XML\\");
    ASSERT_TRUE(Exists("c/XML/dan_bon.xml"));
    const std::string cmd = "xmllint --noout --schema " + std::string(ZIDO_TAX_SCHEMAS) + "/dpzmb1.xsd " +
                            (dir_ / "c/XML/dan_bon.xml").string() + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    const std::string xml = Read("c/XML/dan_bon.xml");
    EXPECT_NE(xml.find(R"(bonus_mesic="3" bonus_rok="2026")"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(c_ufo_cil="459")"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(kc_bonus_celk="1500" kc_zalohy="1200" kc_bonus_vl="300")"), std::string::npos);
    EXPECT_NE(xml.find(R"(vr_k_bank="0100" vr_zpusob="U" vr_naz_bank="Komerční banka" kc_vraceni="300")"_cp),
              std::string::npos);
    // The prints: the values in the PDF.
    std::size_t printed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        if (entry.path().extension() == ".pdf") {
            ++printed;
            const std::string text = WithoutBlanks(PdfTextOf(entry.path()));
            EXPECT_NE(text.find("15.04.2026"), std::string::npos);
            EXPECT_NE(text.find("1500"), std::string::npos);
        }
    EXPECT_EQ(printed, 2u);
}

}  // namespace
}  // namespace zido::testing
