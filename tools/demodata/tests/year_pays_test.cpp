// The demo year's pays and social-insurance overviews against the figures
// computed by hand from the law of the year (year_pays.h): every month's
// payroll sheets of every employee to the heller, and every month's
// overview values of the social-insurance list (step C of the closing)
// against the premiums that the law makes of those rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "closing/ClosingFiles.h"
#include "closing/PremiumOverview.h"
#include "platform/os/clock.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/JmhzItem.h"
#include "social/PremiumOverviewItems.h"
#include "tools/demodata/tests/year_fixture.h"
#include "tools/demodata/tests/year_pays.h"

namespace zido::testing {
namespace {

// The premium act 589/1992 Sb. as of 2025: the employer's rate (§ 7(1)(b),
// 24.8 %), the employee's (§ 7(1)(a), 7.1 %), the employer's discount on
// the bases of the part-time employees of § 7a (5 %); every premium and
// the discount rounded up to whole crowns (§ 16).
constexpr long double kEmployerRate = 0.248L;
constexpr long double kEmployeeRate = 0.071L;
constexpr long double kDiscountRate = 0.05L;

// The employees of the demo's discount list (demo.txt, "discount list"):
// part-time and 55 or older (§ 7a).
const std::set<std::string> kDiscounted = {"00004", "00005"};

long double Up(long double amount) { return std::ceil(amount - 1e-9L); }

std::string Mm(int month) { return (month < 10 ? "0" : "") + std::to_string(month); }

// The row that the sheets give, in the form of year_pays_plain.inc, for
// the message of a failure.
std::string RowText(const ExpectedPay& p) {
    char text[200];
    std::snprintf(text, sizeof text, "{\"%s\", %d, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f},", p.personalNo,
                  p.month, p.gross, p.base, p.social, p.health, p.tax, p.bonus, p.net, p.paid);
    return text;
}

class DemoYearPays : public DemoYearTest {
protected:
    // The overview values of each month's closing (mzsp<MM><YY>.dta).
    void AfterMonth(int month) override {
        const std::string file = DataPath(PremiumKeyFileName(month, start_.year - 1));
        std::map<std::string, long double>& values = overviews_[month];
        for (const char* key : {"evz", "eodv", "eodvfirma", "epocet_sleva", "evz_sleva", "lslevy", "epocet_duch",
                                "evz_duch", "esleva_duch", "k_uhrade"})
            values[key] = StrToFloatLoose(ParGet(file, key));
        reports_[month] = Read("MZ86" + Mm(month) + std::to_string((start_.year - 1) % 100) + ".TXT");
        ends_[month] = rig.clock.Now();
    }

    long double Sheet(const std::string& pn, int month, std::initializer_list<int> keys) const {
        long double sum = 0;
        for (int key : keys)
            if (const auto at = sheets_.find({pn, month, key}); at != sheets_.end()) sum += at->second;
        return sum;
    }

    // The row of the sheets of an employee and month.
    ExpectedPay SheetRow(const std::string& pn, int month) const {
        ExpectedPay got{pn.c_str(), month, 0, 0, 0, 0, 0, 0, 0, 0};
        got.gross = static_cast<double>(Sheet(pn, month, {180}));
        got.base = static_cast<double>(Sheet(pn, month, {301}));
        got.social = static_cast<double>(Sheet(pn, month, {310, 338}));
        // The employee's premium on the top-up to the minimum health base
        // (wage type 16) is key 339.
        got.health = static_cast<double>(Sheet(pn, month, {312, 313, 374, 339}));
        got.tax = static_cast<double>(Sheet(pn, month, {334, 321}));
        got.bonus = static_cast<double>(Sheet(pn, month, {336}));
        got.net = got.gross - got.social - got.health - got.tax + got.bonus;
        got.paid = static_cast<double>(Sheet(pn, month, {385, 390, 400}));
        return got;
    }

    // The employees with rows in the lists. The rows of an employee are
    // added by whoever computes them: until then his pays are not compared
    // and the overview counts him with what his sheets hold.
    std::set<std::string> Covered() const {
        std::set<std::string> covered;
        for (const auto& [who, row] : expected_) covered.insert(who.first);
        return covered;
    }

    // The overview figures that the law makes of a month's rows.
    struct Figures {
        long double bases = 0, employees = 0, discountBase = 0, pensionersBase = 0, relief = 0;
        int discounted = 0, pensioners = 0;
        long double Employer() const { return Up(kEmployerRate * bases); }
        long double Discount() const { return Up(kDiscountRate * discountBase); }
        long double ToPay() const { return Employer() + employees - Discount(); }
    };
    Figures FiguresOf(int month) const {
        const std::set<std::string> covered = Covered();
        std::set<std::string> people;
        for (const auto& [at, amount] : sheets_)
            if (std::get<1>(at) == month) people.insert(std::get<0>(at));
        for (const auto& [who, row] : expected_)
            if (who.second == month) people.insert(who.first);
        Figures f;
        for (const std::string& pn : people) {
            const auto at = expected_.find({pn, month});
            const ExpectedPay row = covered.contains(pn) ? (at == expected_.end() ? ExpectedPay{} : at->second)
                                                         : SheetRow(pn, month);
            if (row.base <= 0) continue;
            f.bases += row.base;
            f.employees += row.social;
            if (kDiscounted.contains(pn)) {
                ++f.discounted;
                f.discountBase += row.base;
            }
            // A working old-age pensioner's relief (6.5 % of the base,
            // rounded up) is what his premium falls short of the rate.
            if (const long double r = Up(kEmployeeRate * row.base) - row.social; r > 0) {
                ++f.pensioners;
                f.pensionersBase += row.base;
                f.relief += r;
            }
        }
        return f;
    }

    const std::map<std::pair<std::string, int>, ExpectedPay> expected_ = ExpectedPays();
    std::map<int, std::map<std::string, long double>> overviews_;
    std::map<int, std::string> reports_;
    std::map<int, os::DateTime> ends_;  // the program's clock after each month's closing
};

// A time of the program's clock as the stamps of the premium overview
// write it, without the zone: "2026-03-02T08:00:00".
std::string IsoTime(const os::DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

TEST_F(DemoYearPays, EveryMonthsPaysAndPremiumsAreThoseOfTheLaw) {
    MakeMonths(12);

    // The payroll sheets of every employee and month against the rows; an
    // employee-month without a row has no sheet lines.
    const std::set<std::string> covered = Covered();
    std::set<std::pair<std::string, int>> paid;
    for (const auto& [at, amount] : sheets_) paid.insert({std::get<0>(at), std::get<1>(at)});
    for (const auto& [who, row] : expected_)
        if (row.month <= 12) paid.insert(who);
    for (const auto& [pn, month] : paid) {
        if (!covered.contains(pn)) continue;
        SCOPED_TRACE(pn + " " + Mm(month));
        const ExpectedPay got = SheetRow(pn, month);
        const auto row = expected_.find({pn, month});
        if (row == expected_.end()) {
            ADD_FAILURE() << "sheet lines without a row: " << RowText(got);
            continue;
        }
        const ExpectedPay& want = row->second;
        const auto same = [](double a, double b) { return std::llround(a * 100) == std::llround(b * 100); };
        EXPECT_TRUE(same(got.gross, want.gross) && same(got.base, want.base) && same(got.social, want.social) &&
                    same(got.health, want.health) && same(got.tax, want.tax) && same(got.bonus, want.bonus) &&
                    same(got.net, want.net) && same(got.paid, want.paid))
            << "expected " << RowText(want) << "\n     got " << RowText(got);
        EXPECT_TRUE(same(want.net, want.gross - want.social - want.health - want.tax + want.bonus)) << RowText(want);
    }

    // The social-insurance list of each month (step C): its overview
    // values and the amount to pay of its report.
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE("mzsp" + Mm(month));
        const Figures f = FiguresOf(month);
        const std::map<std::string, long double> want = {
            {"evz", std::round(f.bases)},
            {"eodv", f.employees},
            {"eodvfirma", f.Employer()},
            {"epocet_sleva", f.discounted},
            {"evz_sleva", std::round(f.discountBase)},
            {"lslevy", f.Discount()},
            {"epocet_duch", f.pensioners},
            {"evz_duch", std::round(f.pensionersBase)},
            {"esleva_duch", f.relief},
            {"k_uhrade", f.ToPay()},
        };
        EXPECT_EQ(overviews_[month], want);
        const std::string& report = reports_[month];
        const std::size_t total = report.find(" ******* POJISTNÉ K ÚHRADĚ ********* : *** "_cp);
        ASSERT_NE(total, std::string::npos) << report;
        EXPECT_EQ(StrToFloatLoose(report.substr(total + 43, 12)), f.ToPay()) << report.substr(total, 60);
    }
}

// Step L after step C on the demo's January: the company block of the
// premium overview and the blocks of the two employees with the employer's
// discount, element by element; a second closing of the month keeps the
// block identifier and writes the rest again.
TEST_F(DemoYearPays, StepLWritesTheCompanyAndTheTwoDiscountedEmployeesBlocks) {
    MakeMonths(1);
    const int year = start_.year - 1;
    const std::string itemFile = DataPath(JmhzMonthFileName(year, 1));
    using Items = std::map<std::pair<std::string, std::string>, std::string>;
    const auto items = [&] {
        tJmhzItemStore store;
        EXPECT_TRUE(store.OpenItems(itemFile));
        Items found;
        for (const tJmhzItem& i : store.Items())
            found[{CutBlanks(i.employee.view()), i.itemId.str()}] = CutBlanksRight(i.value.view());
        return found;
    };
    // The amounts as the law makes them of the month's rows (see above);
    // the employees' premium (10028) with the working pensioners' relief
    // added back, which the amount to pay (10033) takes off again.
    const Figures f = FiguresOf(1);
    const auto whole = [](long double v) { return std::to_string(std::llround(v)); };
    Items want = {
        {{"", "10001"}, RepeatableJmhzId("ZZZZZ")},
        {{"", "10004"}, ""},
        {{"", "10007"}, "R"},
        {{"", "10010"}, "1"},
        {{"", "10011"}, std::to_string(year)},
        {{"", "10023"}, whole(f.bases)},
        {{"", "10024"}, whole(f.Employer())},
        {{"", "10025"}, "0"},
        {{"", "10026"}, "0"},
        {{"", "10027"}, whole(f.Employer())},
        {{"", "10028"}, whole(f.employees + f.relief)},
        {{"", "10029"}, whole(f.employees + f.relief + f.Employer())},
        {{"", "10030"}, "2"},
        {{"", "10031"}, whole(f.discountBase)},
        {{"", "10032"}, whole(f.Discount())},
        {{"", "10033"}, whole(f.ToPay())},
        // No annual settlement in January: its totals are not written (the
        // contact's e-mail and telephone have no item of the report).
        {{"", "10037"}, ""},
        {{"", "10120"}, "Modrá louka s.r.o."_cp},
        {{"", "10121"}, "27483151"},
        {{"", "10124"}, "CZ"},
        {{"", "10130"}, "Lipová"_cp},
        {{"", "10131"}, "1234/5"},
        {{"", "10133"}, "Pardubice"},
        {{"", "10135"}, "53002"},
        {{"", "10136"}, "CZ"},
        {{"", "10221"}, "5343482901"},
        {{"", "10483"}, "0"},
        {{"", "10484"}, "0"},
        {{"", "10485"}, std::to_string(f.pensioners)},
        {{"", "10486"}, whole(f.pensionersBase)},
        {{"", "10487"}, whole(f.relief)},
        {{"00004", "10053"}, "Procházková"_cp},
        {{"00004", "10054"}, "Eva"},
        {{"00004", "10057"}, "6961253420"},
        {{"00004", "10373"}, "20"},
        {{"00004", "10374"}, "A"},
        {{"00004", "10477"}, "19000"},
        {{"00004", "10478"}, "19000"},
        {{"00005", "10053"}, "Němec"_cp},
        {{"00005", "10054"}, "Josef"},
        {{"00005", "10057"}, "6009141182"},
        {{"00005", "10373"}, "30"},
        {{"00005", "10374"}, "A"},
        {{"00005", "10477"}, "19500"},
        {{"00005", "10478"}, "19500"},
    };
    // The demo's January as the law makes it: both part-timers discounted,
    // the pensioner's relief counted.
    ASSERT_EQ(f.discounted, 2);
    ASSERT_EQ(f.pensioners, 1);
    const auto blocks = [&want](const Items& all) {
        Items shown;
        for (const auto& [at, value] : want)
            if (const auto it = all.find(at); it != all.end()) shown[at] = it->second;
        return shown;
    };
    const Items first = items();
    // The block's stamp is the time of the closing on the program's clock,
    // which the script's pauses move on as the month's presses go (as a
    // user's month takes its time): a time between the month's start and
    // the end of its closing, in the zone of the test's winter day.
    const auto stamped = first.find({"", "10005"});
    ASSERT_NE(stamped, first.end());
    const std::string stamp = stamped->second;
    ASSERT_EQ(stamp.size(), 25u) << stamp;
    EXPECT_TRUE(stamp.ends_with("+01:00")) << stamp;
    EXPECT_LE(IsoTime(start_), stamp.substr(0, 19));
    EXPECT_LE(stamp.substr(0, 19), IsoTime(ends_.at(1)));
    want[{"", "10005"}] = stamp;
    EXPECT_EQ(blocks(first), want);

    // A second closing an hour later, with an item spoilt in between and a
    // maker of identifiers that would give another one: the identifier is
    // kept, the rest written again with the new stamp.
    {
        tJmhzItemStore store;
        ASSERT_TRUE(store.OpenItems(itemFile));
        store.SetItem({.employee = "", .child = "", .itemId = "10028", .value = "0"});
        ASSERT_TRUE(ReplaceWhole(itemFile, store.Bytes()));
    }
    Modules().Register(handover::kJmhzIdentifier, [](std::string_view) { return std::string("another"); });
    os::DateTime later = start_;
    later.hour += 1;
    rig.clock.Set(later);
    ASSERT_TRUE(FillForMonthClose(1, year));
    Items again = want;
    again[{"", "10005"}] = "2026-03-02T09:00:00+01:00";
    const Items second = items();
    EXPECT_EQ(blocks(second), again);
    // Nothing else of the month's items changed.
    Items rest = second;
    rest[{"", "10005"}] = first.at({"", "10005"});
    EXPECT_EQ(rest, first);
}

}  // namespace
}  // namespace zido::testing
