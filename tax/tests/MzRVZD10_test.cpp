// The monthly data of the advance-tax statement: a new year's twelve empty
// months, the fill of every column from the sheets' month totals (a
// hand-made work file), the refunds spread over the months as a table of
// cases, the derived columns of the edit window, the hub's button with the
// fill from the year's cumulative record, and the listing line for line and
// printed.
#include "tax/MzRVZD10.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/tests/file_size_limit.h"
#include "services/common/text.h"
#include "tax/MZROZU.h"
#include "tax/tests/tax_fixture.h"
#include "ui/tests/printed_report.h"
#include "ui/pozri/Pozri_.h"

namespace zido::testing {
namespace {

using namespace forms;

long double M(const Real48& r) { return static_cast<long double>(r); }

TEST(MonthDataSpreading, TheRefundsGoWhereTheTaxCanTakeThem) {
    // Per month: column 1, column 4 and column 5 before; column 4, column 9
    // and paid after (months not given are empty).
    struct Month {
        int m;
        long double c1, c4, c5;
        long double c4After, c9After, paidAfter;
    };
    struct Case {
        const char* what;
        std::vector<Month> months;
        long double left;
    } cases[] = {
        {"a January refund of 5 000 taken by February and March; January's column 9 follows its column 4",
         {{1, 0, 5000, 0, 0, 0, 0}, {2, 3000, 0, 0, 3000, 0, 0}, {3, 3000, 0, 0, 2000, 1000, 1000}},
         0},
        {"a month short of 800 is made up first; what no month takes stays in December",
         {{1, 0, 500, 0, 0, 0, 0}, {2, 0, 0, 800, 0, -800, 0}, {3, 1000, 0, 0, 200, 800, 0}, {12, 0, 0, 0, 300, -300, 0}},
         300},
        {"a month whose tax is left after the refund pays the rest",
         {{4, 2000, 1500, 0, 1500, 500, 500}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<tMonthDataRecord, 12> months{};
        for (const Month& m : c.months) {
            tMonthDataRecord& r = months[static_cast<std::size_t>(m.m - 1)];
            r.column1 = Real48(m.c1);
            r.column4 = Real48(m.c4);
            r.column5 = Real48(m.c5);
            DeriveMonthColumns(r);
        }
        EXPECT_EQ(SpreadRefunds(months), c.left);
        long double refunded = 0;
        for (const tMonthDataRecord& r : months) {
            refunded += M(r.column4);
            EXPECT_EQ(M(r.column8), M(r.column4) + M(r.column5) + M(r.column6) - M(r.column7));
            EXPECT_EQ(M(r.column9), M(r.column1) - M(r.column3) - M(r.column4) - M(r.column5));
        }
        long double given = 0;
        for (const Month& m : c.months) {
            SCOPED_TRACE(m.m);
            given += m.c4;
            const tMonthDataRecord& r = months[static_cast<std::size_t>(m.m - 1)];
            EXPECT_EQ(M(r.column4), m.c4After);
            EXPECT_EQ(M(r.column9), m.c9After);
            EXPECT_EQ(M(r.paid), m.paidAfter);
        }
        // Column 4 adds up to what was refunded.
        EXPECT_EQ(refunded, given);
    }
}

class MonthData : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        SetChosenYearContext(YearContextOf(2025, YearFiles::Archives));
    }
    std::vector<tMonthDataRecord> Records() const { return ReadFile<tMonthDataRecord>("mzrv25.dta"); }
    void RunList() {
        TfMzRVZD10& list = fMzRVZD10();
        ASSERT_TRUE(list.OpenMonthData("mzrv25.dta"));
        list.ShowModal();
        list.Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
};

TEST_F(MonthData, TheFillTakesEveryColumnFromTheMonthTotals) {
    // The work file of the sheets, made by hand: keys by month.
    std::vector<tMonthTotalsRow> rows(kMonthTotalsRecords);
    const auto set = [&](int key, int month, long double v) {
        rows[static_cast<std::size_t>(key - 1)].month[static_cast<std::size_t>(month - 1)] = Real48(v);
    };
    // January: tax 10 000 of which 300 from a refund of the year before
    // (329), a settlement refund of 400 (324, negative) and 250 more (330,
    // negative), a bonus of 1 000 less a 100 top-up, a settlement bonus of
    // 600 (331, negative); 5 employees.
    set(334, 1, 10000);
    set(329, 1, 300);
    set(324, 1, -400);
    set(330, 1, -250);
    set(336, 1, 1000);
    set(337, 1, 100);
    set(331, 1, -600);
    set(401, 1, 5);
    // February: more bonus than tax.
    set(334, 2, 500);
    set(336, 2, 800);
    set(401, 2, 4);
    set(321, 2, 99);  // the withholding tax has no column
    WriteFile<tMonthTotalsRow>("mzrvzd.wrk", rows);
    std::vector<tMonthTotalsRow> totals;
    ASSERT_TRUE(MonthTotalsOf(tSheetsResult{}, totals).ok());

    // A new year's file: twelve empty months. January's note and its
    // decision's amount stay; the question answered no.
    rig.script.Then([&] { fMzRVZD10().FillFromTotals(totals); });
    rig.script.Key('N').Key(kVkEscape);
    RunList();
    ASSERT_EQ(messages_.messages().size(), 0u);
    std::vector<tMonthDataRecord> r = Records();
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(r[0].month.str(), "01");
    EXPECT_EQ(r[11].month.str(), "12");
    EXPECT_EQ(M(r[0].column1), 10000 - 300 + 400);
    EXPECT_EQ(M(r[0].column2), 10400);
    EXPECT_EQ(M(r[0].column4), 400 + 250);
    EXPECT_EQ(M(r[0].column5), 1000 - 100 + 600);
    EXPECT_EQ(M(r[0].column8), 650 + 1500);
    EXPECT_EQ(M(r[0].column9), 10100 - 650 - 1500);
    EXPECT_EQ(M(r[0].paid), 7950);
    EXPECT_EQ(M(r[0].employees), 5);
    EXPECT_EQ(r[0].bonusNote.str(), "      -600" + std::string(60, ' '));
    EXPECT_EQ(M(r[1].column9), -300);
    EXPECT_EQ(M(r[1].paid), 0);
    EXPECT_EQ(M(r[1].employees), 4);
    EXPECT_EQ(M(r[5].column9), 0);
    EXPECT_EQ(fMzRVZD10().Caption(), "Vyúčtování daně z příjmů fyz.os.ze záv.čin a f.p.- rok : 2025"_cp);
}

// A file of fewer months gets the missing ones after its own, filled as
// they are; on a disk that takes no more, the first append that fails is
// told once and ends the fill: the months there are filled, nothing is
// asked.
TEST_F(MonthData, AFileOfFewerMonthsGetsTheRestUnlessTheDiskIsFull) {
    std::vector<tMonthTotalsRow> totals(kMonthTotalsRecords);
    for (int m = 1; m <= 12; ++m) totals[333].month[static_cast<std::size_t>(m - 1)] = Real48(1000.0L * m);
    // February has nothing to pay: the question to spread would follow.
    totals[333].month[1] = Real48(0);
    std::vector<tMonthDataRecord> three(3);
    for (int m = 1; m <= 3; ++m) {
        three[static_cast<std::size_t>(m - 1)].month = FormatNumZero("@@", Real48(static_cast<long double>(m)));
        three[static_cast<std::size_t>(m - 1)].note1 = PadText("Ponechat"_cp, 'L', ' ', 70);
    }
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "room");
        WriteFile<tMonthDataRecord>("mzrv25.dta", three);
        messages_.clear();
        TfMzRVZD10& list = fMzRVZD10();
        ASSERT_TRUE(list.OpenMonthData("mzrv25.dta"));
        if (!full) rig.script.Key('N');
        {
            std::optional<ScopedFileSizeLimit> limit;
            if (full) limit.emplace(3 * sizeof(tMonthDataRecord) + 10);
            EXPECT_EQ(list.FillFromTotals(totals), !full);
        }
        list.Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        const std::vector<tMonthDataRecord> r = Records();
        ASSERT_EQ(r.size(), full ? 3u : 12u);
        for (std::size_t i = 0; i < r.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r[i].month.str(), FormatNumZero("@@", Real48(static_cast<long double>(i + 1))));
            EXPECT_EQ(M(r[i].paid), i == 1 ? 0 : 1000.0L * static_cast<long double>(i + 1));
            EXPECT_EQ(CutBlanks(r[i].note1.view()), i < 3 ? "Ponechat"_cp : "");
        }
        ASSERT_EQ(messages_.messages().size(), full ? 1u : 0u);
        if (full) {
            EXPECT_NE(messages_.messages()[0].find("mzrv25.dta err    112"), std::string::npos)
                << Cp1250ToUtf8(messages_.messages()[0]);
        }
    }
}

TEST_F(MonthData, TheEditWindowKeepsColumns8And9) {
    // January: column 1 typed 5 000, column 4 typed 1 000.
    rig.script.Key(kVkHome).Key(' ').Wait(20).Key(kVkDown).Type("5000").Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkDown);
    rig.script.Type("1000").Key(kVkDown).Wait(20);
    rig.script.Then([] {
        EXPECT_EQ(CutBlanks(fMzRVZD10().FieldEditText(month_data_field::kColumn8)), "1000");
        EXPECT_EQ(CutBlanks(fMzRVZD10().FieldEditText(month_data_field::kColumn9)), "4000");
    });
    rig.script.Key(FunctionKey(2)).Wait(20).Key(kVkEscape);
    RunList();
    const std::vector<tMonthDataRecord> r = Records();
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(M(r[0].column1), 5000);
    EXPECT_EQ(M(r[0].column4), 1000);
    EXPECT_EQ(M(r[0].column8), 1000);
    EXPECT_EQ(M(r[0].column9), 4000);
}

TEST_F(MonthData, TheHubOpensTheYearAndFillsItFromTheCumulativeRecord) {
    // 2025: one employee's tax in January and a settlement refund in
    // March that no later month can take.
    Archives(2025, {EmployeeRecord("00001", "Malá Eva"_cp)},
             {CumulativeItem("00001", 334, 1, 2000), CumulativeItem("00001", 330, 3, -700)});
    Stage("CM", "2026", '0');
    ParSet(DataPath("MZ.PAR"), "MZRZROK", "2025");
    rig.script.Key(FunctionKey(5)).Wait(20).Key('A').Wait(20).Key(kVkEscape);
    TfMZROZU& hub = fMZROZU();
    hub.FormActivate();
    hub.Button4Click();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::vector<tMonthDataRecord> r = Records();
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(M(r[0].paid), 2000);
    EXPECT_EQ(M(r[2].column4), 0);
    EXPECT_EQ(M(r[11].column4), 700);
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_EQ(messages_.messages().back(),
              "Přeplatek z ročního vyúčtování 700 Kč nebylo možné rozpočítat do měsíců, zůstává ve sl.4 za prosinec."_cp);
}

TEST_F(MonthData, TheListingLineForLineAndPrinted) {
    std::vector<tMonthDataRecord> months(12);
    for (int m = 1; m <= 12; ++m) {
        tMonthDataRecord& r = months[static_cast<std::size_t>(m - 1)];
        r.month = FormatNumZero("@@", Real48(static_cast<long double>(m)));
        r.column1 = r.column2 = Real48(1000.0L * m);
        r.paid = Real48(1000.0L * m);
        r.employees = Real48(3);
        DeriveMonthColumns(r);
        r.note1 = std::string(70, ' ');
        r.note2 = std::string(70, ' ');
        r.bonusNote = std::string(70, ' ');
    }
    months[0].note1 = PadText("Leden bez oprav"_cp, 'L', ' ', 70);
    months[1].column4 = Real48(500);
    DeriveMonthColumns(months[1]);
    months[1].note2 = PadText("Vratka z ročního zúčtování"_cp, 'L', ' ', 70);
    months[1].bonusNote = "       600" + std::string(60, ' ');
    WriteFile<tMonthDataRecord>("mzrv25.dta", months);
    rig.script.Key(kCtrlCode + 'O').Key(kVkEscape);
    RunList();
    const std::string report = Read("mzrv25.TXT");
    EXPECT_EQ(ListingLines(Cp1250ToUtf8(report)), ListingLines(ExpectedText("mzrv25.expected")));

    const std::string printed = PrintedReportText(dir_, "mzrv25", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("mzrv25.TXT"))));
}

}  // namespace
}  // namespace zido::testing
