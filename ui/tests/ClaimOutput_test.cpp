// The output place of a claim's XML with its attachments, and the send offer;
// the question before an output replaces a file, at the output place that
// every filing asks for and on its own.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/os/process.h"
#include "services/common/keyfiles.h"
#include "services/common/message_capture.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "platform/forms/edit.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/InOut.h"
#include "ui/dialogs/ReplaceQuestion.h"
#include "ui/dialogs/XmlOutput.h"
#include "ui/tests/choosers_fixture.h"

namespace zido {
namespace {

using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::ScriptFrontEnd;
using Lines = std::vector<std::string>;

class ClaimOutput : public testing::ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        for (const char* f : {"rozhodnuti.pdf", "listek.jpg", "x.docx", "ab"}) Write(std::string("c/DATA/CLAIMS/") + f, f);
    }
    // The place with the folder typed, the drive and the name as offered.
    void Place(const std::string& folder) { rig_.script.Key(kVkDown).Type(folder).Key(FunctionKey(2)); }
    // One file typed over the chooser's mask and taken.
    void Choose(const std::string& file) {
        rig_.script.Click("eSoub").Then([] { fInOut().Find<forms::Edit>("eSoub")->SetText(""); });
        rig_.script.Type(file).Key(kVkReturn);
    }
};

TEST_F(ClaimOutput, ThePlaceAndTheAttachmentsUpToTheMaximum) {
    struct Case {
        const char* what;
        std::vector<std::string> chosen;
        int max;
        std::vector<std::string> taken;
    };
    const Case cases[] = {
        {"two files", {"rozhodnuti.pdf", "listek.jpg"}, 9, {"pdf", "jpg"}},
        {"the last three characters, or what there is", {"x.docx", "ab"}, 9, {"ocx", "ab"}},
        {"the maximum ends the choosing", {"rozhodnuti.pdf", "listek.jpg"}, 2, {"pdf", "jpg"}},
    };
    for (const Case& c : cases) {
        ResetKeyFiles();
        Write("data/MZ.PAR", "");
        Place("\\data\\claims");
        rig_.script.Type("a");
        for (const std::string& f : c.chosen) Choose(f);
        if (static_cast<int>(c.chosen.size()) < c.max) rig_.script.Key(kVkEscape);
        const std::optional<XmlOutput> out = ClaimXmlFileDialog(c.max);
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
        ASSERT_TRUE(out) << c.what;
        EXPECT_EQ(out->file, "c:\\DATA\\CLAIMS\\pril.xml") << c.what;
        EXPECT_EQ(out->attachments, c.taken) << c.what;
        EXPECT_EQ(ParGet(DataPath("mz.par"), "pril_adres"), "DATA\\CLAIMS\\") << c.what;
    }
    // The base64 text of the first file of the last choice, in the
    // current folder.
    EXPECT_EQ(Read("Priloha1"), "cm96aG9kbnV0aS5wZGY=");
}

TEST_F(ClaimOutput, NoAttachmentsWhenTheAnswerIsNo) {
    Write("data/MZ.PAR", "");
    rig_.script.Key(FunctionKey(2)).Type("n");
    const std::optional<XmlOutput> out = ClaimXmlFileDialog(kClaimAttachmentsNempri25);
    EXPECT_TRUE(rig_.script.Finished());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->file, "c:\\pril.xml");
    EXPECT_TRUE(out->attachments.empty());
}

class ReplaceQuestion : public testing::ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        Write("data/MZ.PAR", "");
    }
    ScopedMessageCapture messages_;
};

// Every filing's place: with none of its files there nothing is asked;
// with one there the question names the files that are there, and only yes
// lets the filing go on (it then writes over them); no, Esc and Enter on
// the offered "Ne" keep them, say so, and give no place.
TEST_F(ReplaceQuestion, ThePlaceOfEveryFilingAsksBeforeItsFilesAreReplaced) {
    const XmlOutputPlace report{.keyPrefix = "HLJMHZ", .caption = "JMHZ", .shownName = "prsocp_JMHZ",
                                .blankName = "HL_JMHZ", .written = {".xml", ".ZIP"}};
    const XmlOutputPlace notice{.keyPrefix = "HROZ", .caption = "HROZ", .shownName = "1234567800",
                                .blankName = "hroz", .nameWidth = 10, .written = {".txt"}};
    const XmlOutputPlace statement{.keyPrefix = "ROZU", .caption = "ROZU", .shownName = "rozu2026",
                                   .blankName = "rozu2026"};
    struct Case {
        const char* what;
        const XmlOutputPlace& place;
        Lines there;  // files on drive c before
        std::function<void(ScriptFrontEnd&)> answer;
        std::string question;  // empty: none asked
        bool goesOn;
        Lines messages;
    };
    const auto yes = [](ScriptFrontEnd& s) { s.Type("a"); };
    const auto no = [](ScriptFrontEnd& s) { s.Type("n"); };
    const auto esc = [](ScriptFrontEnd& s) { s.Key(kVkEscape); };
    const auto enter = [](ScriptFrontEnd& s) { s.Key(kVkReturn); };
    const auto none = [](ScriptFrontEnd&) {};
    const std::string kept = " zůstal beze změny, nic nebylo zapsáno."_cp;
    const Case cases[] = {
        {"nothing there: nothing asked", report, {"prihl_JMHZ.xml", "rozu2025.xml"}, none, "", true, {}},
        {"the report's XML and archive, yes", report, {"prsocp_JMHZ.xml", "prsocp_JMHZ.ZIP"}, yes,
         "Soubory c:\\prsocp_JMHZ.xml, c:\\prsocp_JMHZ.ZIP už existují. Přepsat?"_cp, true, {}},
        {"the report's archive alone, no", report, {"prsocp_JMHZ.ZIP"}, no,
         "Soubor c:\\prsocp_JMHZ.ZIP už existuje. Přepsat?"_cp, false, {"Soubor c:\\prsocp_JMHZ.ZIP"_cp + kept}},
        {"the report's XML and archive, Esc", report, {"prsocp_JMHZ.xml", "prsocp_JMHZ.ZIP"}, esc,
         "Soubory c:\\prsocp_JMHZ.xml, c:\\prsocp_JMHZ.ZIP už existují. Přepsat?"_cp, false,
         {"Soubory c:\\prsocp_JMHZ.xml, c:\\prsocp_JMHZ.ZIP zůstaly beze změny, nic nebylo zapsáno."_cp}},
        {"the insurer's text file, Enter keeps it", notice, {"1234567800.txt"}, enter,
         "Soubor c:\\1234567800.txt už existuje. Přepsat?"_cp, false, {"Soubor c:\\1234567800.txt"_cp + kept}},
        {"an XML beside the text file is not its file", notice, {"1234567800.xml"}, none, "", true, {}},
        {"the statement's file, yes", statement, {"rozu2026.xml"}, yes,
         "Soubor c:\\rozu2026.xml už existuje. Přepsat?"_cp, true, {}},
        {"the statement's file, no", statement, {"ROZU2026.XML"}, no,
         "Soubor c:\\rozu2026.xml už existuje. Přepsat?"_cp, false, {"Soubor c:\\rozu2026.xml"_cp + kept}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_ / "c");
        Folder("c");
        for (const std::string& f : c.there) Write("c/" + f, "old " + f);
        messages_.clear();
        rig_.script.Key(FunctionKey(2));
        if (!c.question.empty()) rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows(c.question)); });
        c.answer(rig_.script);
        const std::optional<XmlOutput> out = AskXmlOutput(c.place);
        EXPECT_TRUE(rig_.script.Finished());
        EXPECT_EQ(out.has_value(), c.goesOn);
        EXPECT_EQ(messages_.messages(), c.messages);
        for (const std::string& f : c.there) EXPECT_EQ(Read("c/" + f), "old " + f);
    }
}

// A question too long for the screen names the files in a message first.
TEST_F(ReplaceQuestion, LongPathsAreNamedBeforeAShortQuestion) {
    const std::string folder = "c/" + std::string(40, 'v');
    Folder(folder);
    Write(folder + "/a.xml", "old");
    Write(folder + "/a.ZIP", "old");
    const std::string place = "C:\\" + std::string(40, 'v') + "\\";
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows("Přepsat existující soubory?"_cp)); }).Type("a");
    EXPECT_TRUE(MayReplaceFiles({place + "a.xml", place + "a.ZIP", place + "a_2.xml"}));
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_EQ(messages_.messages(), Lines{"Soubory už existují:\r\n"_cp + place + "a.xml\r\n" + place + "a.ZIP"});
}

}  // namespace
}  // namespace zido
