// A value that a filing does not allow, typed on the page the filing is
// written from: the message names the box as the page's key line does and
// says what to fill, or what to correct and why; no file is written. Each
// row opens its page as its command does, over the demo company, and
// spoils one box of a filing that would otherwise be written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/cp.h"
#include "sickness/ClaimPages.h"
#include "sickness/ClaimPrefill.h"
#include "sickness/IncapacityEndNotice.h"
#include "tax/MZ5241t.h"
#include "tools/demodata/tests/demo_filings.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

using namespace forms;

using Values = std::vector<std::pair<const char*, std::string>>;

// A request that is filed: March 2026, 300 remitted to the account.
const Values kRequest = {{"eDIC", "27483151"},    {"eFIRMA", "Modrá louka s.r.o."_cp}, {"eME", "03"},
                         {"eROK", "2026"},        {"eML336", "1500"},                  {"eSTACILO", "1200"},
                         {"eDENVYPLATY", "15.04.2026"}, {"eUCET", "19-123456"},         {"eKOD", "0800"}};
// A sickness claim that is filed: the values the claim requires.
const Values kClaim = {{"ekod", "710"},       {"ejm", "Jana"},        {"eprac", "Nováková"_cp}, {"erc", "905315/1234"},
                       {"evs", "6041234567"}, {"efirma", "Ryba s.r.o."}, {"eprijat", "01.02.2015"}, {"edruh", "1"}};
// A notice at the end of an incapacity that is filed.
const Values kNotice = {{"ekodossz", "710"}, {"eossz", "Pardubice"},  {"ecr", "AB 123456"},     {"eprijm", "Horák"_cp},
                        {"ejm", "Petr"},     {"erc", "7804121237"},   {"efirma", "Modrá louka"_cp}, {"eico", "12345678"},
                        {"evs", "1234567890"}, {"ea", "A"},           {"edne", "25.03.2026"},   {"ehod", "0"},
                        {"epd", "8.00"},     {"ed1", "11.03.2026"},   {"ed2", "12.03.2026"}};

class RefusedOnThePage : public DemoFilings {
protected:
    void SetUp() override {
        DemoFilings::SetUp();
        InstallTaxBonusRequest();
        InstallClaimPages();
        fMF5241().ForgetPageImage();
        fmznem_konec().ForgetPageImage();
        for (ClaimPageSet* set : ClaimPageSets())
            for (TfClaimPage* page : set->pages) {
                page->ForgetPageImage();
                page->ImagePending = true;
            }
    }
    void TearDown() override {
        fMF5241().Hide();
        fmznem_konec().Hide();
        DemoFilings::TearDown();
    }
    ScopedModules modules_;
};

TEST_F(RefusedOnThePage, TheMessageNamesTheBoxAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::function<void()> open;  // the page as its command shows it, one box spoiled
        std::string said;
    };
    // The request: the firm's parameters confirmed, the page filled and the
    // file asked for from it.
    const auto request = [this](Values spoiled) {
        return [this, spoiled] {
            rig.script.Key(kVkReturn).Then([spoiled] {
                for (const auto& [box, value] : kRequest) SetPageText(fMF5241(), box, value);
                for (const auto& [box, value] : spoiled) SetPageText(fMF5241(), box, value);
                fMF5241().bxml.Click();
            });
            rig.script.Key(kVkEscape);
            (*Modules().Find(handover::kTaxBonusRequest))();
        };
    };
    // The claim: its values where the prefill leaves them, the first page
    // left, the file asked for from the last with the place as offered and
    // no attachment.
    const auto claim = [this](Values spoiled) {
        return [this, spoiled] {
            for (const auto& [box, value] : kClaim) ParSet(std::string(kClaimKeyFile), box, value);
            for (const auto& [box, value] : spoiled) ParSet(std::string(kClaimKeyFile), box, value);
            rig.script.Key(kVkEscape).Then([this] { rig.app.ActiveForm()->FindControl("bxml")->Click(); });
            rig.script.Key(FunctionKey(2)).Type("n").Key(kVkEscape);
            ShowClaimPageSet("NEM");
        };
    };
    // The notice: its values where the prefill leaves them, the file asked
    // for from its page.
    const auto notice = [this](Values spoiled) {
        return [this, spoiled] {
            for (const auto& [box, value] : kNotice) ParSet(std::string(kIncapacityEndKeyFile), box, value);
            for (const auto& [box, value] : spoiled) ParSet(std::string(kIncapacityEndKeyFile), box, value);
            rig.script.Then([] { fmznem_konec().bxml.Click(); }).Key(kVkEscape);
            fmznem_konec().Open("12041978");
        };
    };
    const Case cases[] = {
        {"the request without the employer's tax number", request({{"eDIC", ""}}),
         "Vyplňte DIČ zaměstnavatele bez předpony CZ (eDIC), soubor XML nebyl vytvořen."_cp},
        {"the request with the tax number's prefix", request({{"eDIC", "CZ27483151"}}),
         "Opravte DIČ zaměstnavatele bez předpony CZ (eDIC): nemá tvar, který schéma dovoluje (CZ27483151), "_cp
         "soubor XML nebyl vytvořen."_cp},
        {"the request without its month", request({{"eME", ""}}),
         "Vyplňte měsíc, za který se žádá (eME), soubor XML nebyl vytvořen."_cp},
        {"the claim without the office's code", claim({{"ekod", " "}}),
         "Vyplňte kód OSSZ (ekod na 1. straně přílohy), soubor XML nebyl vytvořen."_cp},
        {"the claim with a variable symbol too short", claim({{"evs", "604123456"}}),
         "Opravte variabilní symbol zaměstnavatele (evs na 1. straně přílohy): musí mít právě 10 znaků (má 9), "_cp
         "soubor XML nebyl vytvořen."_cp},
        {"the notice without the office's code", notice({{"ekodossz", " "}}),
         "Vyplňte kód OSSZ (ekodossz), soubor XML se nevytvoří."_cp},
        {"the notice with a return day that is none", notice({{"edne", "32.13.2026"}}),
         "Opravte den nástupu do práce (edne): není platné datum (32.13.2026), soubor XML se nevytvoří."_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        c.open();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(Cp1250ToUtf8(messages_.messages().empty() ? std::string() : messages_.messages().back()),
                  Cp1250ToUtf8(c.said));
        EXPECT_EQ(DriveFiles(true), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace zido::testing
