// The settlement hub: the year it finds when it opens, its refusal while a
// month's transfer is unfinished, the year choice, and what each button does
// with the year in force (the statement's button opens the monthly data
// of the year).
#include "tax/MZROZU.h"

#include <gtest/gtest.h>

#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "tax/MonthData.h"
#include "tax/Mzrvsrd.h"
#include "tax/tests/tax_fixture.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

using namespace forms;

class Hub : public TaxTest {
protected:
    TfMZROZU& hub = fMZROZU();
};

// The year of the run and its files when the hub opens, and what the input,
// computation and statement buttons do then.
TEST_F(Hub, TheYearWhenTheHubOpensAndWhatTheButtonsDo) {
    enum Button { kInput, kComputation, kStatement };
    struct Case {
        const char* what;
        std::string stored;
        const char *stage, *year;
        char step;
        bool archives2024;
        tYearContext context;
        std::vector<std::string> opening;
        std::vector<std::string> input, computation, statement;  // the messages of the buttons
    };
    const tYearContext current2026 = YearContextOf(2026, YearFiles::Current);
    TfMZROZU& h = hub;
    const std::vector<std::string> tooEarly{std::string(kYearTooEarly)}, refused{std::string(kTransferUnfinished)};
    const std::vector<Case> cases = {
        {"2024 with its archives", "2024", "CM", "2024", '0', true, YearContextOf(2024, YearFiles::Archives), {},
         {}, {}, {}},
        {"2024 without them, the processing year", "2024", "CM", "2024", '0', false,
         YearContextOf(2024, YearFiles::Current), {}, {}, {}, {}},
        {"2024 without them, another processing year", "2024", "CM", "2026", '0', false,
         YearContextOf(2024, YearFiles::Archives), {}, {}, {}, {}},
        {"nothing stored", "", "CM", "2026", '0', false, current2026, {}, {}, {},
         {}},
        {"two digits", "24", "CM", "2026", '0', false, current2026, {}, {}, {},
         {}},
        {"four letters", "abcd", "CM", "2026", '0', false, current2026, {}, {}, {},
         {}},
        {"2023", "2023", "CM", "2026", '0', false, YearContextOf(2023, YearFiles::Archives), {},
         {}, {}, {}},
        {"2010 of an older version", "2010", "CM", "2026", '0', false, YearContextOf(2010, YearFiles::Archives), {},
         tooEarly, {}, {}},
        {"a transfer unfinished", "2024", "NR", "2026", 'K', true, {}, refused, tooEarly, refused, refused},
        {"the transfer done", "2024", "NR", "2026", 'P', true, YearContextOf(2024, YearFiles::Archives), {}, {},
         {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetChosenYear();
        std::filesystem::remove(dir_ / "data" / "mlnr2024.dta");
        std::filesystem::remove(dir_ / "data" / "mzpr2024.dta");
        if (c.archives2024) {
            Archives(2024, {EmployeeRecord("00001", "Malá Eva"_cp)}, {CumulativeItem("00001", 101, 1, 100)});
        }
        StoredYear(c.stored);
        Stage(c.stage, c.year, c.step);
        messages_.clear();
        hub.FormActivate();
        EXPECT_EQ(ChosenYearContext(), c.context);
        EXPECT_EQ(hub.Label1.Caption(), ChosenYear());
        EXPECT_EQ(messages_.messages(), c.opening);
        ScopedMessageCapture& shown = messages_;
        const auto clicked = [&h, &shown](void (TfMZROZU::*click)()) {
            shown.clear();
            (h.*click)();
            return shown.messages();
        };
        // The input of every generation from 2014 has a window of its own
        // (tried elsewhere): left with Esc.
        if (c.context.year < 2024) {
            if (c.context.year >= 2014) rig.script.Key(kVkEscape);
            EXPECT_EQ(clicked(&TfMZROZU::Button1Click), c.input);
            EXPECT_TRUE(rig.script.Finished());
        }
        // The computation of every generation (from 2008) begins with the
        // company data: left with Esc, nothing is computed.
        if (c.context.year >= 2008) rig.script.Key(kVkEscape);
        EXPECT_EQ(clicked(&TfMZROZU::Button2Click), c.computation);
        EXPECT_TRUE(rig.script.Finished());
        // The statement's monthly data of the year open in their list.
        if (c.context.year >= 2010) rig.script.Key(kVkEscape);
        EXPECT_EQ(clicked(&TfMZROZU::Button4Click), c.statement);
        if (c.context.year >= 2010) {
            EXPECT_TRUE(rig.script.Finished());
            EXPECT_TRUE(Exists("data/" + MonthDataFileOf(c.context.year)));
        }
        // The window of the employer's files for the tax portal opens
        // without waiting.
        EXPECT_EQ(clicked(&TfMZROZU::bsrdClick), c.context.year == 0 ? refused : std::vector<std::string>{});
        EXPECT_EQ(fmzrvsrd().Visible(), c.context.year != 0);
        fmzrvsrd().Hide();
        // The supplements' list (tried with the supplements) opens only
        // with a year in force.
        if (c.context.year == 0) {
            EXPECT_EQ(clicked(&TfMZROZU::bdoplnJMHZClick), refused);
        }
    }
}

// The year asked until it is one the programs serve; a year without its
// archives asked again (yes) or taken as it is (no): in force, shown and
// stored, so that the next opening finds the same year.
TEST_F(Hub, TheYearChoice) {
    Stage("CM", "2026", '0');
    hub.FormActivate();
    rig.script.Type("2013").Key(kVkReturn);
    rig.script.Type("2025").Key(kVkReturn).Key('A');
    rig.script.Type("2025").Key(kVkReturn).Key('N');
    hub.Button3Click();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{std::string(kYearTooEarly)});
    EXPECT_TRUE(rig.script.Saw("Data pro rok 2025 nejsou k dispozici. NOVÁ VOLBA ?"_cp));
    EXPECT_EQ(ChosenYearContext(), YearContextOf(2025, YearFiles::Archives));
    EXPECT_EQ(hub.Label1.Caption(), "2025");
    EXPECT_EQ(Stored(), "2025");
    ForgetChosenYear();
    hub.FormActivate();
    EXPECT_EQ(ChosenYearContext(), YearContextOf(2025, YearFiles::Archives));

    // The processing year with its archives works on the current files;
    // the opening takes the archives.
    Stage("CM", "2024", '0');
    Archives(2024, {EmployeeRecord("00001", "Malá Eva"_cp)}, {CumulativeItem("00001", 101, 1, 100)});
    hub.FormActivate();
    rig.script.Type("2024").Key(kVkReturn);
    hub.Button3Click();
    EXPECT_EQ(ChosenYearContext(), YearContextOf(2024, YearFiles::Current));
    EXPECT_EQ(Stored(), "2024");
    hub.FormActivate();
    EXPECT_EQ(ChosenYearContext(), YearContextOf(2024, YearFiles::Archives));
}

// The main window's hand-over shows the hub; Esc closes it.
TEST_F(Hub, TheMainWindowsHandOverShowsIt) {
    InstallTaxSettlement();
    StoredYear("2025");
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows("ROČNÍ VYÚČTOVÁNÍ DANÍ"_cp));
        EXPECT_EQ(hub.Label1.Caption(), "2025");
    });
    rig.script.Key(kVkEscape);
    Modules().Find(handover::kTaxSettlement)->operator()();
    EXPECT_TRUE(rig.script.Finished());
}

}  // namespace
}  // namespace zido::testing
