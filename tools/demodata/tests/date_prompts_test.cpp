// The dates typed into prompts. Every prompt that takes a date, opened as
// its command opens it over the demo company, is given a date that is no
// day: it says "Chybné datum", the field gets back what it offered and the
// prompt stays; then a day is taken and is what the command works with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "attendance/do_akt.h"
#include "eldp/MzEL9.h"
#include "employees/PR.h"
#include "net/SheetLine.h"
#include "payments/SavingsExport.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "registers/KURSY.h"
#include "registers/MzFma.h"
#include "services/codepage.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/records/SickSlips.h"
#include "services/cp.h"
#include "sickness/Nl2008op.h"
#include "sickness/SlipListing.h"
#include "social/MzSocP09.h"
#include "tools/demodata/tests/demo_filings.h"
#include "ui/dialogs/Dotazy_.h"

namespace zido::testing {
namespace {

using namespace forms;
using Steps = std::function<void(ScriptFrontEnd&)>;

class DatePrompts : public DemoFilings {};

TEST_F(DatePrompts, EveryDatePromptRefusesWhatIsNoDayAndAsksAgain) {
    std::string from, to;
    const auto none = [](ScriptFrontEnd&) {};
    const auto paymentOrder = [] {
        TfMzFma& company = fMzFma();
        company.LoadCompany();
        company.KeyF6(0);
        company.Finish();
    };
    // The record sheets opened: the company's data left as they are, then
    // the date of preparation.
    const auto leaveTheCompany = [](ScriptFrontEnd& s) { s.Key(kVkEscape); };
    const auto recordSheets = [] {
        TfMzEL9& sheets = fMzEL9();
        sheets.Silent = false;
        EXPECT_TRUE(sheets.OpenYear("mzel2025.dta"));
        sheets.Finish();
    };
    const struct Row {
        const char* what;
        std::string prompt;  // a text of the prompt's form
        int pair;            // the field given the dates
        std::string wrong, day;
        Steps before, after;        // what the command asks before and after the prompt
        std::function<void()> run;  // the command
        std::function<void()> taken;
    } rows[] = {
        {"the fixed-term list", "Konec prac.poměru v období"_cp, 2, "01xx30", "311230", none, none,
         [] {
             TfPr& list = fPr();
             list.OpenList("pr2000.dta");
             list.dobaClick();
             list.Finish();
         },
         [this] {
             const std::string report = Cp1250ToUtf8(Read("PR55.TXT"));
             EXPECT_NE(report.find(" - 31.12.30"), std::string::npos) << report;
             EXPECT_NE(report.find("00006 "), std::string::npos) << report;
         }},
        {"the savings file", "Výplaty připsat ke dni"_cp, 1, "310226", "280226", none, none,
         [this] {
             // The month's savings of 00009.
             tSheetLine line{};
             line.personalNo = "00009";
             line.key = 373;
             line.amount = 500;
             WriteFile<tSheetLine>("ml.dta", {line});
             RunSavingsExport();
         },
         [this] {
             const std::vector<tSavingsItem> items = ReadFile<tSavingsItem>(std::string(kSavingsFile));
             ASSERT_FALSE(items.empty());
             for (const tSavingsItem& i : items) EXPECT_EQ(i.creditDate.str(), "280226");
         }},
        {"the payment order's due date", "Údaje pro plat.příkaz"_cp, 1, "0101xx99", "20122026", none, none,
         paymentOrder, [] { EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "SPLAT_PP"), "20.12.2026"); }},
        {"the payment order's date of issue", "Údaje pro plat.příkaz"_cp, 3, "31022026", "15122026", none, none,
         paymentOrder, [] { EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "DATUM_PP"), "15.12.2026"); }},
        {"the accounting period", "Interval", 2, "3102xx", "310126", none, none,
         [&] { EXPECT_TRUE(AskDateRange(DataPath("uc.par"), "Interval", from, to)); },
         [&] { EXPECT_EQ(to, "260131"); }},
        {"the rates' deletion", "Rušení intervalu kurzů"_cp, 1, "320125", "010125", none, none,
         [this] {
             tExchangeRate rate{};
             rate.currency = "EUR";
             rate.rateDate = "150125";
             rate.quantity = 1;
             WriteFile<tExchangeRate>("kursy.dta", {rate, rate});
             TfKursy& rates = fKursy();
             rates.OpenList();
             rates.DeleteRecord(0);
             rates.Finish();
         },
         // Typed only the lower date: nothing goes.
         [this] { EXPECT_EQ(ReadFile<tExchangeRate>("kursy.dta").size(), 2u); }},
        {"the sick slips' deletion", "Zrušení nem.l.ukončených"_cp, 1, "31022026", "01022026", none,
         [](ScriptFrontEnd& s) { s.Key('N'); },
         [&] { EXPECT_FALSE(AskDeletionPeriod(" Zrušení nem.l.ukončených v období "_cp, from, to)); },
         [&] { EXPECT_EQ(RemoveBlanks(from), "01022026"); }},
        {"the sick slips' listing", "Výběr nem.l.ukončených"_cp, 2, "0101xx26", "31122026",
         [](ScriptFrontEnd& s) { s.Wait(20).Click("rbVyber4").Key(kVkReturn); },
         [](ScriptFrontEnd& s) { s.Wait(20).Click("rbVyber1").Key(kVkReturn); },
         [this] {
             tSickSlip2008 slip{};
             slip.slipNo = "0000001";
             slip.personalNo = "00002";
             slip.kind = "NEMOC";
             slip.fromDate = "01022008";
             slip.toDate = "05022008";
             WriteFile<tSickSlip2008>(std::string(kSlip2008File), {slip});
             TfSlipListing& listing = fMZCM37_8();
             listing.mode = 1;
             EXPECT_TRUE(static_cast<bool>(listing.PrintListing()));
             listing.mode = 0;
         },
         [] { EXPECT_EQ(RemoveBlanks(fMZCM37_8().Choice().toDate), "31122026"); }},
        {"the card's pension", "Důchod od"_cp, 1, "29022026", "01032026", none, none,
         [&] {
             TfPr& list = fPr();
             list.OpenList("pr2000.dta");
             from = "A";
             list.FieldExit(48, from);
             list.Finish();
         },
         [&] { EXPECT_EQ(from, "A  01032026"); }},
        {"the record sheets' date of preparation", "DATUM VYHOTOVENÍ PRO TISKOPIS ELDP"_cp, 1, "31.02.2026",
         "16032026", leaveTheCompany, none, recordSheets,
         [] { EXPECT_EQ(fMzEL9().EldpPreparationDate, "16.03.2026"); }},
        {"the record sheets' date of preparation, letters", "DATUM VYHOTOVENÍ PRO TISKOPIS ELDP"_cp, 1, "0101xx99",
         "01012027", leaveTheCompany, none, recordSheets,
         [] { EXPECT_EQ(fMzEL9().EldpPreparationDate, "01.01.2027"); }},
        {"the employment notices' date of preparation", "DATUM VYHOTOVENÍ PRO TISKOPIS "_cp, 1, "01.01.0000",
         "15.03.2026", none, none,
         [] {
             TfMzSocP09& notices = fMzSocP09();
             EXPECT_TRUE(notices.OpenNotices("mzsocp2026.dta"));
             notices.Finish();
         },
         [] { EXPECT_EQ(fMzSocP09().PreparationDate, "15.03.2026"); }},
        {"the attendance's time shift", "Přepiš časy příchodů a odchodů"_cp, 3, "31", "30", none, none,
         [] {
             Tfdo_akt& month = fdo_akt();
             month.OpenMonth("DOCH1126.dch");
             month.ShiftTimes();
             month.CloseMonth();
         },
         [this] { EXPECT_EQ(messages_.messages().back(), "hotovo"); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        messages_.clear();
        std::string offered;
        r.before(rig.script);
        rig.script.Then([&] {
            EXPECT_TRUE(rig.script.Shows(r.prompt)) << rig.script.ScreenText();
            offered = fDotazy().Field(r.pair)->Text();
            fDotazy().Field(r.pair)->SetText(r.wrong);
        });
        rig.script.Key(FunctionKey(2)).Then([&] {
            // Refused: the form stays with what it offered.
            EXPECT_TRUE(rig.script.Shows(r.prompt)) << rig.script.ScreenText();
            EXPECT_EQ(fDotazy().Field(r.pair)->Text(), offered);
            ASSERT_FALSE(messages_.messages().empty());
            EXPECT_EQ(messages_.messages().front().substr(0, 12), "Chybné datum"_cp);
            fDotazy().Field(r.pair)->SetText(r.day);
        });
        rig.script.Key(FunctionKey(2));
        r.after(rig.script);
        r.run();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        r.taken();
    }
}

}  // namespace
}  // namespace zido::testing
