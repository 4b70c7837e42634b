// The premium overview pages: the month's values file over the form of its
// generation, the totals, what Esc keeps, the print with and without the
// form's image, and the information window on XML filing.
#include "social/PremiumOverview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "platform/os/process.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "social/CsszInfo.h"
#include "ui/base/Handovers.h"
#include "ui/tests/soub_window.h"

namespace zido {
namespace {

namespace fs = std::filesystem;

// The month's values as the closing leaves them, and what the user types.
const std::vector<std::pair<std::string, std::string>> kValues = {
    {"ekod", "123"},           {"emmrrrr", "022025"},      {"eossz", "OSSZ Praha 1"},
    {"enazev", "Ryba s.r.o."}, {"eico", "27483151"},       {"evs", "6041234567"},
    {"eulice", "Dlouhá"_cp},      {"ecdomu", "12"},           {"eobec", "Praha"},
    {"epsc", "11000"},         {"evz", "100000"},          {"eodv", "7100"},
    {"eodvfirma", "24800"},    {"ebanka", "123/0100"},     {"eprijm", "Nováková"_cp},
    {"ejm", "Jana"},           {"etel", "777 123 456"},    {"email", "mzdy@ryba.cz"},
    {"edatvypl", "10.03.25"},  {"es", " cr "},             {"evz_zachranari", "20000"},
    {"epoj_zachranari", "4960"}, {"evz_rizik", "10000"},   {"epoj_rizik", "2680"},
    {"epocet_duch", "2"},      {"evz_duch", "30000"},      {"esleva_duch", "1200"},
    {"lslevy", "1000"},        {"epocet_sleva", "1"},      {"evz_sleva", "20001"},
    {"epocet_izol", "3"},      {"eizolacka", "1500"},      {"eano", "X"},
    {"svzantivirus", "5000"},
};

// Each pair becomes one line in the order given: {"evz", "100000"} gives "evz : 100000" with CR
// LF. The value goes in as it stands, so " cr " keeps its own blanks beside the separator's.
std::string ValuesFile(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text;
    for (const auto& [k, v] : values) text += k + " : " + v + "\r\n";
    return text;
}

// Runs pdftotext with "-" so that the text comes back through the pipe. Its error output is
// dropped: if the tool cannot run or read the file, the result is an empty string, and the
// caller's searches for box texts fail.
std::string OverviewPdfText(const fs::path& pdf) {
    std::string text;
    if (FILE* p = ::popen(("pdftotext '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        ::pclose(p);
    }
    // The boxes' texts are CP1250 strings, so the extracted UTF-8 is converted before the two are
    // compared.
    return Utf8ToCp1250(text);
}

class PremiumOverview : public testing::SoubTest {
protected:
    void SetUp() override {
        testing::SoubTest::SetUp();
        InstallPremiumOverviews();
        // The tests reach the pages through these functions and share the objects within a run, so
        // what a page remembers of its image, found or missing, must not pass from one test to the
        // next.
        for (Tfmzsp* page : {&fmzsp2020(), &fmzsp2021(), &fmzsp2023(), &fmzsp2025()}) page->ForgetPageImage();
    }
    // Shows the page of the hand-over for the period; `inside` runs while it
    // is shown, then Esc closes it.
    void Show(Handover<handover::Action> page, const char* period, const std::function<void()>& inside) {
        // The period is set and the script queued before the page is called, because the call
        // returns only after the page is closed. Queued later, `inside` and Esc would come too
        // late.
        SetOverviewPeriod(period);
        rig.script.Then(inside).Key(forms::kVkEscape);
        (*Modules().Find(page))();
        // The expectations in `inside` count for nothing if the page did not open; an unfinished
        // script shows that.
        EXPECT_TRUE(rig.script.Finished());
    }
    static std::string Shown(const Tfmzsp& page, const char* name) { return CutBlanks(page.Value(name)); }

};

TEST_F(PremiumOverview, EachGenerationShowsItsBoxesAndTotals) {
    struct Case {
        Handover<handover::Action> page;
        const char* period;
        std::map<std::string, std::string> shown;
    };
    // The sums from kValues: 2020 has 7100 + 24800 = 31900, and 2021 takes off the isolation
    // supplement, 31900 - 1500 = 30400. In 2023 the employer's part is 24800 + 4960 = 29760, with
    // 7100 it is 36860, less 1001 it is 35859. In 2025 risky work joins in, 24800 + 4960 + 2680 =
    // 32440; the employees' 7100 + 1200 = 8300 makes 40740, and 40740 - 1000 - 1200 = 38540. The
    // month shown in 2020 comes from emmrrrr (022025), not from the period 0720.
    const Case cases[] = {
        {handover::kPremiumOverview2020, "0720",
         {{"emm", "02"}, {"erok", "2025"}, {"es", "CZ"}, {"eodv", "7100"}, {"eano", "X"}, {"svzantivirus", "5000"},
          {"lodvcelkem", "31900"}, {"edatvypl", "10.03.2025"}}},
        {handover::kPremiumOverview2021, "0321",
         {{"eizolacka", "1500"}, {"epocet_izol", "3"}, {"lodvcelkem", "31900"}, {"lodvod", "30400"}}},
        // The employer's discount: 5 % of 20001 rounded up.
        {handover::kPremiumOverview2023, "0223",
         {{"lr2r4", "29760"}, {"lodvcelkem", "36860"}, {"lslevy", "1001"}, {"lodvod", "35859"}}},
        // The working pensioners' discount added to the employees' premium
        // and taken off the amount to pay.
        {handover::kPremiumOverview2025, "0225",
         {{"eodv", "8300"}, {"eStat", "cr"}, {"lr2r4", "32440"}, {"lodvcelkem", "40740"}, {"lslevy", "1000"},
          {"lodvod", "38540"}, {"enazev", "Ryba s.r.o."}, {"eprijm", "Nováková"_cp}, {"edatvypl", "10.03.2025"}}},
    };
    for (const Case& c : cases) {
        Write("data/mzsp" + std::string(c.period) + ".dta", ValuesFile(kValues));
        // The values file was written directly, so whatever is held of the key files is dropped
        // before the page reads it.
        ResetKeyFiles();
        Tfmzsp* page = nullptr;
        Show(c.page, c.period, [&] {
            page = dynamic_cast<Tfmzsp*>(rig.app.ActiveForm());
            // A fatal failure leaves just this lambda; the Esc queued behind it still closes the
            // page.
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->Name(), c.page.name);
            for (const auto& [box, value] : c.shown) EXPECT_EQ(Shown(*page, box.c_str()), value) << c.page.name << " " << box;
        });
    }
    // Four pages are opened once each with no image file present, so one message apiece is
    // expected; a message of another kind would also upset the count.
    EXPECT_TRUE(messages_.messages().size() == 4u) << "each missing image said once";
}

// Every value box gets a text of its own, "Z" and its name, before Esc. Finding that text in the
// file afterwards proves that the box was stored, and not finding it proves that it was left
// alone.
TEST_F(PremiumOverview, EscKeepsExactlyTheListOfTheGeneration) {
    const std::map<std::string, std::vector<std::string>> lists = {
        {"fmzsp2020", {"eossz", "enazev", "eico", "evs", "eulice", "ecdomu", "eobec", "epsc", "evz", "eodv",
                       "eodvfirma", "ebanka", "eprijm", "ejm", "etel", "email", "es"}},
        {"fmzsp2021", {"eossz", "enazev", "eico", "evs", "eulice", "ecdomu", "eobec", "epsc", "evz", "eodv",
                       "eodvfirma", "ebanka", "eprijm", "ejm", "etel", "email", "epocet_izol", "eizolacka"}},
        {"fmzsp2023", {"eossz", "enazev", "eico", "evs", "eulice", "ecdomu", "eobec", "epsc", "evz", "eodv",
                       "evz_zachranari", "epoj_zachranari", "eodvfirma", "ebanka", "eprijm", "ejm", "etel", "email",
                       "epocet_sleva", "evz_sleva"}},
        // Only the contact person, stored as it is typed.
        {"fmzsp2025", {"eprijm", "ejm", "email"}},
    };
    // The hand-over chooses the page and the period names the values file: 0122 stands for
    // data/mzsp0122.dta.
    const std::pair<Handover<handover::Action>, const char*> pages[] = {
        {handover::kPremiumOverview2020, "0620"}, {handover::kPremiumOverview2021, "0122"},
        {handover::kPremiumOverview2023, "0124"}, {handover::kPremiumOverview2025, "0126"}};
    for (const auto& [handover, period] : pages) {
        const std::string file = "data/mzsp" + std::string(period) + ".dta";
        Write(file, ValuesFile(kValues));
        ResetKeyFiles();
        std::vector<std::string> boxes;
        Show(handover, period, [&] {
            auto* page = dynamic_cast<Tfmzsp*>(rig.app.ActiveForm());
            ASSERT_NE(page, nullptr);
            // Controls with a negative tag are passed over; the rest are taken as the boxes of
            // values.
            for (forms::Control* c : page->Children())
                if (c->Tag() >= 0) {
                    boxes.push_back(c->Name());
                    c->SetText("Z" + c->Name());
                }
        });
        ASSERT_TRUE(ParFlush());
        const std::vector<std::string>& kept = lists.at(std::string(handover.name));
        for (const std::string& box : boxes) {
            const bool listed = std::find(kept.begin(), kept.end(), box) != kept.end();
            // Checked in both directions: "Zeodvfirma" must be in the file of 2020 and must not be
            // in that of 2025, where eodvfirma is not listed.
            EXPECT_EQ(ParGetWhole(DataPath("mzsp" + std::string(period) + ".dta"), box) == "Z" + box, listed)
                << handover.name << " " << box;
        }
    }
}

// The same page object is shown three times, so a box that the new month has no value for must be
// emptied. March has no enazev and no employer's premium, which leaves its total at the 3850 of
// eodv.
TEST_F(PremiumOverview, AnotherMonthInTheSameRunShowsItsOwnValues) {
    Write("data/mzsp0225.dta", ValuesFile(kValues));
    Write("data/mzsp0325.dta", "evz : 55000\r\neodv : 3850\r\n");
    Show(handover::kPremiumOverview2025, "0225", [&] { EXPECT_EQ(Shown(fmzsp2025(), "evz"), "100000"); });
    Show(handover::kPremiumOverview2025, "0325", [&] {
        EXPECT_EQ(Shown(fmzsp2025(), "evz"), "55000");
        EXPECT_EQ(Shown(fmzsp2025(), "enazev"), "");
        EXPECT_EQ(Shown(fmzsp2025(), "lodvcelkem"), "3850");
    });
    // A month without values: empty boxes and blank totals.
    Show(handover::kPremiumOverview2025, "0425", [&] {
        EXPECT_EQ(Shown(fmzsp2025(), "evz"), "");
        // Without values the total is blank, not 0.
        EXPECT_EQ(Shown(fmzsp2025(), "lodvod"), "");
        EXPECT_EQ(Shown(fmzsp2025(), "edatvypl"), "");
    });
}

TEST_F(PremiumOverview, ThePrintShowsEveryBoxWithAndWithoutTheImage) {
    Write("data/mzsp0225.dta", ValuesFile(kValues));
    // Must be in place before the page first opens in this test, as the OdsadX and SirkaX checked
    // below are derived then.
    Write("MZpar.dta", "Korekce ODVSP0809 levý okraj : 50\r\n"_cp);
    std::vector<std::string> texts;
    for (bool image : {false, true}) {
        if (image) {
            // The bytes are a BMP although the name ends in .jpg. The picture is white with a
            // black column at every tenth pixel, starting at 0.
            Write("mz8/pvpoj2025.jpg", image::EncodeBmp(testing::MakePicture(86, 90, [](int x, int) {
                      return x % 10 == 0 ? 0x000000u : 0xFFFFFFu;
                  })));
            // The first round found no image and the page remembers that; without this the second
            // print would be made without the image again.
            fmzsp2025().ForgetPageImage();
        }
        PrintOutcome out;
        Show(handover::kPremiumOverview2025, "0225", [&] {
            out = fmzsp2025().PrintPage();
            // Blank boxes are left out because an empty text is found in any string. The list
            // grows over both rounds, so the second print is also searched for the texts of the
            // first.
            for (forms::Control* c : fmzsp2025().Children())
                if (c->Tag() >= 0 && !CutBlanks(c->Text()).empty()) texts.push_back(CutBlanks(c->Text()));
        });
        const std::string text = OverviewPdfText(dir_ / out.pdf);
        for (const std::string& t : texts) EXPECT_NE(text.find(t), std::string::npos) << t << " image " << image;
    }
    // The older calibration was taken over at the first opening.
    EXPECT_EQ(CutBlanks(ParGet("mzsp2025.dta", "OdsadX")), "2.0");
    EXPECT_EQ(CutBlanks(ParGet("mzsp2025.dta", "SirkaX")), "196.0");
    // Each print says where it went; the missing image is told once.
    std::vector<std::string> others;
    int printed = 0;
    for (const std::string& m : messages_.messages()) {
        if (m.starts_with("Tisk je uložen v souboru "_cp)) ++printed;
        else others.push_back(m);
    }
    EXPECT_EQ(printed, 2);
    // Fatal, since the next line reads others[0].
    ASSERT_EQ(others.size(), 1u);
    EXPECT_NE(others[0].find("pvpoj2025.jpg"), std::string::npos);
}

TEST_F(PremiumOverview, TheInformationWindowOpensItsTwoPages) {
    Write("mz8/PODANI.PAR", "Info_CSSZ : https://info.example/\r\nFormulare_CSSZ : https://forms.example/\r\n");
    ResetFolderCaches();
    std::vector<std::string> opened;
    // Addresses are collected instead of starting a browser. The lambda refers to `opened`, so the
    // previous opener has to be put back before this test returns.
    const os::BrowserOpener previous = os::SetBrowserOpener([&](std::string_view a) { opened.emplace_back(a); });
    Write("data/mzsp0223.dta", ValuesFile(kValues));
    SetOverviewPeriod("0223");
    // The information window over the page, Esc from its text, Esc from the page.
    rig.script.Then([&] { fmzsp2023().FindControl("Button5")->Click(); });
    // Runs while the information window lies over the page. Show is not used here because it
    // queues a single Esc, and two windows have to be closed.
    rig.script.Then([&] {
        Tfmz_cssz_info& info = fmz_cssz_info();
        ASSERT_EQ(rig.app.ActiveForm(), &info);
        EXPECT_EQ(info.Caption(), "Informace k využití XML ve vztahu k ČSSZ "_cp);
        EXPECT_EQ(info.Memo1.Lines()[28], " https://info.example/");
        info.Button1.Click();
        info.Button2.Click();
    });
    // The first Esc closes the information window alone and the page is active again; the second
    // closes the page and lets the call below return.
    rig.script.Key(forms::kVkEscape).Then([&] { EXPECT_EQ(rig.app.ActiveForm(), &fmzsp2023()); });
    rig.script.Key(forms::kVkEscape);
    (*Modules().Find(handover::kPremiumOverview2023))();
    EXPECT_TRUE(rig.script.Finished());
    os::SetBrowserOpener(previous);
    // The order matters: Button1 opens the address of Info_CSSZ, Button2 that of Formulare_CSSZ,
    // both without the blank that the memo's line shows in front.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://info.example/", "https://forms.example/"}));
}

}  // namespace
}  // namespace zido
