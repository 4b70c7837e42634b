// The advance-tax administration: the carry rule as a table; the month
// closing's month entered once however often it is handed over; a damaged
// ledger left alone, a failed sort told; a year
// loaded from the cumulative sheets (the continuation, a month without
// anything, a year loaded twice); a refund and the recalculation; the
// period typed twice; everything deleted; the listing "MZZALDAN" line for
// line and printed.
#include "tax/Mzzaldan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "closing/TaxLevies.h"
#include "platform/forms/keys.h"
#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/tests/other_station.h"
#include "tax/tests/tax_fixture.h"
#include "ui/tests/printed_report.h"
#include "ui/base/Handovers.h"
#include "ui/pozri/Pozri_.h"

namespace zido::testing {
namespace {

using namespace forms;

TEST(AdvanceTaxCarry, TheRuleByCases) {
    struct Case {
        const char* what;
        long double due, carried, refunded, paid, balance;
    } cases[] = {
        {"an overpayment larger than the due is lessened", 600, 1000, 0, 0, 400},
        {"a due larger than the overpayment uses it up", 700, 400, 0, 300, 0},
        {"nothing carried: the due is paid", 5000, 0, 0, 5000, 0},
        {"a due equal to the overpayment", 400, 400, 0, 0, 0},
        {"a refund lessens what is carried on", 0, 400, 200, 0, 200},
        {"a negative due (a settlement's refund) adds to the overpayment", -1500, 100, 0, 0, 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tAdvanceTaxCarry r = CarryAdvanceTax(c.due, c.carried, c.refunded);
        EXPECT_EQ(r.paid, c.paid);
        EXPECT_EQ(r.balance, c.balance);
    }
    EXPECT_EQ(NextAdvanceTaxPeriod("202503"), "202504");
    EXPECT_EQ(NextAdvanceTaxPeriod("202412"), "202501");
    EXPECT_EQ(NextAdvanceTaxPeriod("......"), "");
    EXPECT_EQ(RecalculatedNote("Aut.naplněno z MZNR99 Správa daně A"_cp),
              PadText("Aut.naplněnozMZNR99SprávadaněA PŘEP"_cp, 'L', ' ', 50));
}

tAdvanceTaxRecord Ledger(const std::string& period, long double k334, long double paid, long double balance,
                         long double refunded = 0, const std::string& note = "") {
    tAdvanceTaxRecord r{};
    r.period = period;
    r.key334 = Real48(k334);
    r.due = Real48(k334);
    r.paid = Real48(paid);
    r.refunded = Real48(refunded);
    r.balance = Real48(balance);
    r.note = PadText(note, 'L', ' ', 50);
    r.reserved3 = std::string(50, ' ');
    return r;
}

class AdvanceTax : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        InstallAdvanceTax();
        Stage("NR", "2025", 'E');
        ParSet(DataPath("MZ.PAR"), "ZALDAN", "A");
    }
    void Stage(const char* stage, const char* year, char step, const char* month = "03") {
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf(stage, month, year, step)});
    }
    // The closing's hand-over of a month with its advance tax and the
    // answer it reads back.
    std::string HandOver(long double k334, long double k330 = 0) {
        ParSet(kAdvanceTaxKeys, "KL334", FormatNum("##########", Real48(k334)));
        ParSet(kAdvanceTaxKeys, "KL330", FormatNum("##########", Real48(k330)));
        for (const char* k : {"KL331", "KL336", "KL337"}) ParSet(kAdvanceTaxKeys, k, "         0");
        handed_ = (*Modules().Find(kAdvanceTaxFromRecap))();
        return CutBlanks(ParGet(kAdvanceTaxKeys, "ODVOD"));
    }
    // What the last hand-over returned.
    Status handed_;
    std::vector<tAdvanceTaxRecord> Records() const { return ReadFile<tAdvanceTaxRecord>(std::string(kAdvanceTaxFile)); }
    static long double A(const Real48& r) { return static_cast<long double>(r); }
    // The list opened as the main window opens it, with the keys given
    // meanwhile.
    void RunList() {
        TfRol* list = (*Modules().Find(handover::kAdvanceTax))();
        ASSERT_NE(list, nullptr);
        list->ShowModal();
        list->Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
};

TEST_F(AdvanceTax, TheClosingsMonthIsEnteredOnceAndCarriesOn) {
    // An empty ledger and the closing of March 2025: nothing to continue
    // from, so nothing to say it does not follow; the due is paid.
    EXPECT_EQ(HandOver(12000), "12000");
    EXPECT_TRUE(messages_.messages().empty()) << messages_.messages()[0];
    std::vector<tAdvanceTaxRecord> r = Records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].period.str(), "202503");
    EXPECT_EQ(A(r[0].due), 12000);
    EXPECT_EQ(A(r[0].paid), 12000);
    EXPECT_EQ(CutBlanks(r[0].note.view()), "Aut.naplněno z MZNR99 Správa daně A"_cp);

    // The tax office refunded 2 000 in March (typed in), and the month was
    // handed over again (a closing resumed after a kill): the month stays
    // one record with its refund, the carry counted once.
    r[0].refunded = Real48(2000);
    r[0].balance = Real48(-2000);
    WriteFile(std::string(kAdvanceTaxFile), r);
    EXPECT_EQ(HandOver(12000), "12000");
    r = Records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(A(r[0].refunded), 2000);
    EXPECT_EQ(A(r[0].balance), -2000);

    // April follows; a settlement's refund of 15 000 in May leaves an
    // overpayment that June's tax uses up in part.
    messages_.clear();
    r[0].refunded = Real48(0);
    r[0].balance = Real48(0);
    WriteFile(std::string(kAdvanceTaxFile), r);
    Stage("NR", "2025", 'E', "04");
    EXPECT_EQ(HandOver(12000), "12000");
    Stage("NR", "2025", 'E', "05");
    EXPECT_EQ(HandOver(12000, -15000), "");
    Stage("NR", "2025", 'E', "06");
    EXPECT_EQ(HandOver(12000), "9000");
    EXPECT_TRUE(messages_.messages().empty()) << messages_.messages()[0];
    r = Records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[2].period.str(), "202505");
    EXPECT_EQ(A(r[2].due), -3000);
    EXPECT_EQ(A(r[2].paid), 0);
    EXPECT_EQ(A(r[2].balance), 3000);
    EXPECT_EQ(A(r[3].paid), 9000);
    EXPECT_EQ(A(r[3].balance), 0);
}

TEST_F(AdvanceTax, AMonthThatCannotBeEnteredLeavesNoAnswer) {
    // A ledger that cannot be read or written is left as it is, "ODVOD" is
    // left empty (never the answer of the month before), and the cause is
    // said once: by the list that met it, or by the closing it goes back to.
    const struct {
        const char* what;
        std::function<void()> spoil;
        std::string_view cause;
    } cases[] = {
        {"a ledger that is not whole records", [&] { Write("data/mzzaldan.dta", std::string(100, 'x')); },
         "Soubor mzzaldan.dta je poškozen"_cpv},
        {"a new ledger that cannot be written beside the old one",
         [&] {
             WriteFile<tAdvanceTaxRecord>(std::string(kAdvanceTaxFile), {Ledger("202502", 600, 600, 0)});
             std::filesystem::create_directories(
                 os::TempPathBeside(HostPath(DataPath(std::string(kAdvanceTaxFile)))) + "/x");
         },
         "Správu zálohové daně se nepodařilo setřídit, soubor mzzaldan.dta zůstává, jak byl"_cpv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        ParSet(kAdvanceTaxKeys, "ODVOD", "      7000");
        c.spoil();
        const std::string before = Read("data/mzzaldan.dta");
        EXPECT_EQ(HandOver(12000), "");
        ASSERT_FALSE(handed_.ok());
        std::vector<std::string> said = messages_.messages();
        if (!handed_.error().empty()) said.push_back(handed_.error());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(said[0].starts_with(c.cause)) << said[0];
        EXPECT_EQ(Read("data/mzzaldan.dta"), before);
    }
}

// Another station holds the ledger ("MZZALD", as its manual entry does)
// when the closing hands its month over: the closing waits, then enters its
// month into what the other station left, so both keep their work.
TEST_F(AdvanceTax, TheClosingWaitsForAnotherStationsEntryAndBothKeepTheirWork) {
    WriteFile(std::string(kAdvanceTaxFile), std::vector<tAdvanceTaxRecord>{Ledger("202502", 12000, 12000, 0, 0, "")});
    OtherStation other;
    ScopedWaitRecorder waits;
    other.Holds(dir_ / "data", std::string(kAdvanceTaxLock), 'W');
    waits.OnWait([&] {
        // The other station's refund of February, stored before it lets go.
        WriteFile(std::string(kAdvanceTaxFile),
                  std::vector<tAdvanceTaxRecord>{Ledger("202502", 12000, 12000, -1000, 1000, "Ručně opraveno"_cp)});
        other.Ends(dir_ / "data");
    });
    const std::string answer = HandOver(12000);
    ASSERT_EQ(waits.shown().size(), 1u);
    EXPECT_NE(waits.shown()[0].text.find("MZZALD"), std::string::npos) << waits.shown()[0].text;
    const std::vector<tAdvanceTaxRecord> r = Records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(A(r[0].refunded), 1000);
    EXPECT_EQ(CutBlanks(r[0].note.view()), "Ručně opraveno"_cp);
    EXPECT_EQ(r[1].period.str(), "202503");
    // March carries on from February as the other station left it: the
    // 1 000 refunded is owed again on top of March's 12 000.
    EXPECT_EQ(A(r[1].paid), 13000);
    EXPECT_EQ(answer, CutBlanks(FormatNum("##########", r[1].paid)));
}

TEST_F(AdvanceTax, AFailedSortIsToldAndLeavesTheLedgerAsItWas) {
    WriteFile<tAdvanceTaxRecord>(std::string(kAdvanceTaxFile),
                                 {Ledger("202502", 600, 600, 0), Ledger("202501", 500, 500, 0)});
    const std::string before = Read("data/mzzaldan.dta");
    // The new ledger cannot be written beside the old one.
    std::filesystem::create_directories(os::TempPathBeside(HostPath(DataPath(std::string(kAdvanceTaxFile)))) + "/x");
    rig.script.Key(FunctionKey(7)).Wait(20).Key(kVkEscape);
    RunList();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_TRUE(messages_.messages()[0].starts_with("Správu zálohové daně se nepodařilo setřídit, soubor mzzaldan.dta"_cp))
        << messages_.messages()[0];
    EXPECT_EQ(Read("data/mzzaldan.dta"), before);
}

class AdvanceTaxYear : public AdvanceTax {
protected:
    void SetUp() override {
        AdvanceTax::SetUp();
        Stage("CM", "2026", '0', "02");
        // The year 2025: advance tax in January and March, nothing in
        // February, and in April the settlement's refund of 1 500.
        std::vector<tCumulativeItem> items = {CumulativeItem("00001", 334, 1, 3000),
                                              CumulativeItem("00001", 334, 3, 3500),
                                              CumulativeItem("00001", 334, 4, 1000),
                                              CumulativeItem("00001", 330, 4, -1500)};
        Archives(2025, {EmployeeRecord("00001", "Malá Eva"_cp)}, items);
    }
    void LoadYear(const char* year) {
        rig.script.Key(FunctionKey(5)).Wait(20).Type(year).Key(kVkReturn).Wait(20);
    }
};

TEST_F(AdvanceTaxYear, AYearLoadedContinuesTheLedgerAndLoadedAgainStaysOnce) {
    WriteFile<tAdvanceTaxRecord>(std::string(kAdvanceTaxFile), {Ledger("202412", 2000, 1000, 1000, 0, "Aut.naplněno"_cp)});
    LoadYear("2025");
    rig.script.Key(kVkEscape);
    RunList();
    for (const std::string& m : messages_.messages())
        EXPECT_EQ(m.find("nenavazuje"), std::string::npos) << m;
    const std::vector<tAdvanceTaxRecord> once = Records();
    ASSERT_EQ(once.size(), 4u);
    // The December's overpayment of 1 000 goes into January; February is
    // not entered; April's refund leaves an overpayment.
    const struct {
        const char* period;
        long double due, paid, balance;
    } expected[] = {{"202412", 2000, 1000, 1000}, {"202501", 3000, 2000, 0}, {"202503", 3500, 3500, 0},
                    {"202504", -500, 0, 500}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].period);
        EXPECT_EQ(once[i].period.str(), expected[i].period);
        EXPECT_EQ(A(once[i].due), expected[i].due);
        EXPECT_EQ(A(once[i].paid), expected[i].paid);
        EXPECT_EQ(A(once[i].balance), expected[i].balance);
    }
    EXPECT_EQ(CutBlanks(once[1].note.view()), "Automaticky naplněno"_cp);
    EXPECT_EQ(ChosenYear(), "2025");

    // Loaded again: the same records, none twice.
    LoadYear("2025");
    rig.script.Key(kVkEscape);
    RunList();
    EXPECT_TRUE(Read("data/mzzaldan.dta") == std::string(BytesOf(once)));
}

TEST_F(AdvanceTaxYear, AYearThatDoesNotContinueStartsFromNothing) {
    WriteFile<tAdvanceTaxRecord>(std::string(kAdvanceTaxFile), {Ledger("202410", 2000, 1000, 1000)});
    LoadYear("2025");
    rig.script.Key(kVkEscape);
    RunList();
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_EQ(messages_.messages().back(), kPeriodDoesNotFollow);
    const std::vector<tAdvanceTaxRecord> r = Records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(A(r[1].paid), 3000);
    EXPECT_EQ(CutBlanks(r[1].note.view()), "Automaticky naplněno Období nenavazuje"_cp);
}

TEST_F(AdvanceTax, ARefundTypedInAndTheRecalculation) {
    // January's settlement refunded 1 000 to the employees: an overpayment
    // of 1 000, of which February's due of 600 leaves 400.
    tAdvanceTaxRecord january = Ledger("202501", 0, 0, 1000);
    january.key330 = Real48(-1000);
    january.due = Real48(-1000);
    WriteFile<tAdvanceTaxRecord>(std::string(kAdvanceTaxFile),
                                 {Ledger("202502", 600, 0, 400, 0, "a"), january, Ledger("202503", 700, 300, 0)});
    // The tax office refunds 200 in February (the first row, the file is
    // not sorted yet): typed in, then F7.
    rig.script.Key(kVkHome).Key(' ').Wait(20);
    for (int i = 0; i < 6; ++i) rig.script.Key(kVkDown);
    rig.script.Type("200").Key(FunctionKey(2)).Wait(20);
    rig.script.Key(FunctionKey(7)).Wait(20).Key(kVkEscape);
    RunList();
    const std::vector<tAdvanceTaxRecord> r = Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].period.str(), "202501");
    EXPECT_EQ(r[1].period.str(), "202502");
    EXPECT_EQ(A(r[0].balance), 1000);
    EXPECT_EQ(A(r[1].refunded), 200);
    EXPECT_EQ(A(r[1].paid), 0);
    EXPECT_EQ(A(r[1].balance), 200);
    EXPECT_EQ(A(r[2].paid), 500);
    EXPECT_EQ(A(r[2].balance), 0);
    EXPECT_EQ(CutBlanks(r[1].note.view()), "Ručněopraveno PŘEP"_cp);
}

TEST_F(AdvanceTax, APeriodTypedTwiceIsRefusedAndEverythingDeletedEmptiesTheFile) {
    WriteFile<tAdvanceTaxRecord>(std::string(kAdvanceTaxFile), {Ledger("202501", 1000, 1000, 0)});
    rig.script.Key(FunctionKey(4)).Wait(20).Type("202501").Key(kVkDown).Wait(20);
    rig.script.Then([] { EXPECT_EQ(CutBlanks(fMzzaldan().FieldEditText(1)), ""); });
    rig.script.Type("202502").Key(kVkDown).Type("800").Key(kVkDown).Wait(20);
    rig.script.Then([] {
        EXPECT_EQ(CutBlanks(fMzzaldan().FieldEditText(advance_tax_field::kDue)), "800");
        EXPECT_EQ(CutBlanks(fMzzaldan().FieldEditText(advance_tax_field::kNote)), "Založeno ručně"_cp);
    });
    rig.script.Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
    RunList();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0], " Období 202501 již je již v evidenci ! "_cp);
    std::vector<tAdvanceTaxRecord> r = Records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].period.str(), "202502");
    EXPECT_EQ(A(r[1].key334), 800);
    EXPECT_EQ(A(r[1].due), 800);

    rig.script.Key(FunctionKey(9)).Key('A').Wait(20).Key(kVkEscape);
    RunList();
    EXPECT_EQ(Read("data/mzzaldan.dta"), "");
}

TEST_F(AdvanceTax, TheListingLineForLineAndPrinted) {
    WriteFile<tAdvanceTaxRecord>(std::string(kAdvanceTaxFile),
              {Ledger("202501", 3000, 2000, 0, 0, "Automaticky naplněno"_cp),
               Ledger("202502", 12345, 12345, -250, 250, "Ručně opraveno"_cp)});
    rig.script.Key(kCtrlCode + 'O').Key(kVkEscape);
    RunList();
    std::string report = Read("MZZALDAN.TXT");
    const std::size_t at = report.find(TodayText());
    ASSERT_NE(at, std::string::npos);
    report.replace(at, 8, "DD.MM.YY");
    EXPECT_EQ(ListingLines(Cp1250ToUtf8(report)), ListingLines(ExpectedText("MZZALDAN.expected")));

    const std::string printed = PrintedReportText(dir_, "MZZALDAN", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZZALDAN.TXT"))));
}

}  // namespace
}  // namespace zido::testing
