// The output place of a claim's XML with its attachments, and the send offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/os/process.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "platform/forms/edit.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/InOut.h"
#include "ui/tests/choosers_fixture.h"

namespace zido {
namespace {

using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;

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

}  // namespace
}  // namespace zido
