// Esc on the output place of a filing, for the filings of the demo company:
// no file appears on the drive, no kept answer of the place changes, and
// the user is told once that nothing was made. Each row reaches the place
// through the filing's own command.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "health/BulkNoticePages.h"
#include "health/OverviewPages.h"
#include "platform/forms/keys.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "sickness/ClaimPages.h"
#include "sickness/Nempri20.h"
#include "social/DppIncomeReport.h"
#include "social/MzSocP09.h"
#include "social/PremiumOverview.h"
#include "social/PremiumOverviewXml.h"
#include "tax/EpoFiles.h"
#include "app/shell/Prog_outputs.h"
#include "tools/demodata/tests/demo_filings.h"
#include "ui/base/FormPage.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/InOut.h"

namespace zido::testing {
namespace {

using namespace forms;

// The kept answers of every place, none of them what the form offers when
// nothing is kept.
constexpr std::string_view kKeptPlaces =
    "HLJMHZ_disk : d\r\nHLJMHZ_adres : JMHZ\\\r\nHLJMHZ_nazev : vykaz\r\n"
    "PRSOCPJMHZ_disk : d\r\nPRSOCPJMHZ_nazev : prihl\r\n"
    "PRVPDPP_disk : d\r\nPRVPDPP_nazev : dpp\r\n"
    "pril_disk : d\r\npril_nazev : priloha\r\n"
    "pril_nem_disk : d\r\npril_nem_nazev : nem\r\n"
    "PVPOJ15_disk : d\r\n_nazev : pvpoj\r\n"
    "PCN_disk : d\r\nPCN_nazev : pcn\r\n"
    "HROZ_disk : d\r\nHROZ_nazev : hroz\r\n"
    "DANBON_disk : d\r\nDANBON_nazev : bonus\r\n"
    "ROZUSRD_disk : d\r\nROZUSRD_nazev : srd\r\n"
    "RELDP_disk : d\r\nRELDP_nazev : eldp\r\n";

// The fixture puts the kept places and the monthly report's item file into the demo company's
// folder, and registers builders that make no file but note the output they were asked for. A
// filing that went on after Esc thus leaves a trace even where the real work is handed to a
// builder.
class EscOnThePlace : public DemoFilings {
protected:
    void SetUp() override {
        DemoFilings::SetUp();
        // This same text is compared with the file after each row, so it has to be written exactly
        // as the constant holds it.
        Write("data/MZ.PAR", std::string(kKeptPlaces));
        Write("data/JHVYK0326.dta", "items");
        for (const auto& builder : {handover::kBuildMonthlyReport, handover::kBuildRegistration})
            Modules().Register(builder, [this](std::string_view, std::string_view output) {
                built_.emplace_back(output);
                return Status{};
            });
        Modules().Register(handover::kReportBuilderNotes, [](int) {});
    }
    void TearDown() override {
        // TearDown runs even when an ASSERT ends the test early, which is why the notices opened
        // by the registrations row are finished here and not in the row itself.
        fMzSocP09().Finish();
        // The registered builders hold a pointer to this fixture, so they must be gone before it
        // is destroyed; a later call would otherwise write to a dead built_.
        for (const auto& builder : {handover::kBuildMonthlyReport, handover::kBuildRegistration})
            Modules().Remove(builder.name);
        Modules().Remove(handover::kReportBuilderNotes.name);
        DemoFilings::TearDown();
    }
    // Outputs handed to either builder since the row began; empty means that neither was called.
    std::vector<std::string> built_;
};

TEST_F(EscOnThePlace, EveryFilingWritesNothingAndKeepsItsPlace) {
    struct Case {
        const char* what;
        // Only queues steps; they are played once run() opens the forms, so they must stand in the
        // order of the questions.
        std::function<void(ScriptFrontEnd&)> before;  // the questions before the place
        std::function<void()> run;
    };
    const auto none = [](ScriptFrontEnd&) {};
    const Case cases[] = {
        {"the unified monthly report",
         [](ScriptFrontEnd& s) {
             // The edit box is looked up when the step is played, not when the row is set up,
             // because the lookup needs the form to hold it by then. The name typed is the file
             // that SetUp wrote.
             s.Then([] {
                  forms::Edit* name = fInOut().Find<forms::Edit>("eSoub");
                  name->SetText("JHVYK0326.dta");
                  name->SetFocus();
              }).Key(kVkReturn);
         },
         [] { UnifiedReportCommand(); }},
        {"the registrations",
         [](ScriptFrontEnd& s) { s.Key(FunctionKey(2)); },  // the date of preparation
         [] {
             // If the notices do not open, nothing is run, the queued steps stay unplayed and the
             // row fails on Finished().
             if (fMzSocP09().OpenNotices("mzsocp2026.dta")) fMzSocP09().RegistrationRun(1);
         }},
        {"the agreements' incomes (VPDPP)", [](ScriptFrontEnd& s) { s.Key(FunctionKey(2)); },  // the period
         [] { RunDppIncomeReport(); }},
        {"the claim of 2025 (NEMPRI25)", none, [] { ClaimPageSets().front()->pages.front()->bxmlClick(); }},
        {"the claim of 2020",
         none,
         [] {
             // Calls the writer directly with the same first page whose button the row above
             // clicks; the one page serves as both arguments.
             const TfClaimPage& page = *ClaimPageSets().front()->pages.front();
             WriteNempri20(page, page);
         }},
        {"the premium overview (PVPOJ)", none, [] { WritePvpojXml(fmzsp2025()); }},
        {"an insurer's overview", none, [] { fMZZPCN().WriteDataset(); }},
        // A line to send, so that the place is asked.
        {"the insurers' bulk notice",
         none,
         [] {
             // Only the first element spells out std::pair: it fixes the list's type, and the
             // braced pairs after it convert to that.
             for (const auto& [box, text] : {std::pair{"jm1", "Petr"}, {"dat1", "10"}, {"me1", "03"}, {"ro1", "2026"}})
                 SetPageText(fMZHrO(), box, text);
             fMZHrO().ExportForInsurer();
         }},
        {"the tax bonus request",
         none,
         [] {
             // The amounts fit together: 1 500 less 1 200 is the 300 of eROZDIL.
             WriteDpzmb1File({{"eDIC", "27483151"},
                              {"eME", "03"},
                              {"eROK", "2026"},
                              {"eML336", "1 500"},
                              {"eSTACILO", "1 200"},
                              {"eROZDIL", "300"},
                              {"eDENVYPLATY", "15.04.2026"},
                              {"eKC1", "100"},
                              {"eKC_NECHAT", "50"},
                              {"eROZDILB", "150"},
                              {"eUCET", "19-123456/0100"},
                              {"eKOD", "0800"}},
                             LoadCompanyRecord());
         }},
        {"the withholding-tax statement (DPSVD)",
         none,
         [] {
             // The chosen year outlasts the call, so it is set before the writer runs and
             // forgotten afterwards, leaving nothing for later code to pick up.
             SetChosenYearContext(YearContextOf(2025, YearFiles::Archives));
             EpoWithholdingMonths months;
             months.withheld[2] = 1500;
             WriteDpsvd2File(months, LoadCompanyRecord());
             ForgetChosenYear();
         }},
    };
    // The rows share one folder and MZ.PAR is not rewritten between them, so an answer changed by
    // one row also fails the rows after it. Messages and built outputs are cleared, so those are
    // judged row by row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        built_.clear();
        c.before(rig.script);
        // The title is checked from inside the script because the place is on the screen only
        // while run() is under way.
        rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU"_cp)); })
            .Key(kVkEscape);
        c.run();
        // Flushed before MZ.PAR is read below, so that a changed answer not yet written out is not
        // missed.
        ASSERT_TRUE(ParFlush());
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        // Comparing the whole list catches silence, a second message and a repeated one alike.
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Soubor nebyl vytvořen."_cp});
        EXPECT_EQ(DriveFiles(), std::vector<std::string>{});
        EXPECT_EQ(Read("data/MZ.PAR"), kKeptPlaces);
        // Needed beside the check of the drive: the builders registered here create no file, so a
        // call to one would not show there.
        EXPECT_TRUE(built_.empty());
    }
}

}  // namespace
}  // namespace zido::testing
