// The recapitulation by cost centre and what hangs on it: the totals and
// insurance of the groups, the order of the groups, the work files, the
// accident insurance of the quarter, the tax levies and the premium
// overview, each against figures computed by hand.
#include "closing/CentreRecap.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "closing/AccidentInsurance.h"
#include "closing/MonthClosing.h"
#include "closing/PremiumOverview.h"
#include "closing/TaxLevies.h"
#include "closing/tests/closing_fixture.h"
#include "payments/InsuranceOverview.h"
#include "payments/LevyAccount.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

const LegalYears& Law() {
    static const LegalYears table = [] {
        std::string text;
        EXPECT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
        return LegalYears::OfText(text).value();
    }();
    return table;
}

tKeyTotals Totals(std::initializer_list<std::pair<int, long double>> keys) {
    tKeyTotals t{};
    for (auto [k, v] : keys) t[k] = v;
    return t;
}

TEST(CentreRecapTotals, TheHealthInsuranceOfEachLineRoundedUp) {
    struct Case {
        int key;
        long double amount;
        long double k401, k402, k403, own;
    } cases[] = {
        {302, 10000.00L, 1350, 450, 0, 10000},
        {302, 100.01L, 14, 5, 0, 100.01L},  // 13.50135 up to 14, a third of it up to 5
        // 2 700.00945: a fraction below a hundredth still rounds up.
        {302, 20000.07L, 2701, 901, 0, 20000.07L},
        {303, 1000.00L, 0, 0, 135, 1000},
        {101, 5000.00L, 0, 0, 0, 5000},
        {401, 700.00L, 0, 0, 0, 0},  // the computed keys take no line
        {0, 700.00L, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        tKeyTotals t{};
        AddRecapLine(t, c.key, c.amount, 0.135L);
        EXPECT_EQ(t[401], c.k401);
        EXPECT_EQ(t[402], c.k402);
        EXPECT_EQ(t[403], c.k403);
        if (c.key >= 1 && c.key <= 400) {
            EXPECT_EQ(t[c.key], c.own);
        }
    }
}

// The employer's discount on the premium exists from February 2023 only
// (premium act 589/1992 Sb. § 7a as inserted by act 216/2022 Sb.); before
// it key 92 held the base of the second-pillar savers of 2013 to 2015, whose
// employer paid the whole rate (act 426/2011 Sb. changed the employee's rate
// only).
TEST(CentreRecapTotals, TheRatesOfTheYear) {
    struct Case {
        int year, month;
        long double rescuers, risky, discount;
    } cases[] = {
        {2026, 3, 0.298L, 0.278L, 0.05L},
        {2025, 3, 0.298L, 0.268L, 0.05L},
        {2023, 2, 0.298L, 0.248L, 0.05L},
        {2023, 1, 0.298L, 0.248L, 0},
        // Before the bases had rates of their own they paid the usual one.
        {2022, 3, 0.248L, 0.248L, 0},
        {2014, 6, 0.248L, 0.248L, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        const tRecapRates r = RecapRatesOf(Law(), 0.248L, c.year, c.month);
        EXPECT_NEAR(static_cast<double>(r.rescuers), static_cast<double>(c.rescuers), 1e-12);
        EXPECT_NEAR(static_cast<double>(r.risky), static_cast<double>(c.risky), 1e-12);
        EXPECT_NEAR(static_cast<double>(r.discount), static_cast<double>(c.discount), 1e-12);
        EXPECT_NEAR(static_cast<double>(r.health), 0.135, 1e-12);
    }
}

// A second-pillar saver of 2014 with a base of 30 000 (key 92) does not
// lower the company's premium: 25 % of 30 000 and the employee's 1 050
// (3.5 %) are 8 550; the discount of 2023 takes 5 % of key 92 off from
// February.
TEST(CentreRecapTotals, KeyNinetyTwoLowersThePremiumOnlyFromFebruary2023) {
    struct Case {
        int year, month;
        long double employerRate, k310, company;
    } cases[] = {
        {2014, 6, 0.25L, 1050, 1050 + 7500},
        {2023, 1, 0.248L, 1950, 1950 + 7440},
        {2023, 2, 0.248L, 1950, 1950 + 7440 - 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        const tRecapRates r = RecapRatesOf(Law(), c.employerRate, c.year, c.month);
        const tKeyTotals t = Totals({{301, 30000}, {92, 30000}, {310, c.k310}});
        EXPECT_EQ(CompanySocialInsurance(t, r), c.company);
        EXPECT_NEAR(static_cast<double>(GroupSocialInsurance(t, r)), static_cast<double>(c.company), 1e-9);
    }
}

TEST(CentreRecapTotals, TheSocialInsuranceOfAGroupAndOfTheCompany) {
    const tRecapRates r = RecapRatesOf(Law(), 0.248L, 2026, 3);
    struct Case {
        tKeyTotals t;
        long double group, company;
    } cases[] = {
        // 7 100 + 70 000 x 24.8 % + 10 000 x 29.8 % + 20 000 x 27.8 % - 5 000 x 5 %
        {Totals({{301, 100000}, {89, 10000}, {93, 20000}, {92, 5000}, {310, 7100}}), 32750, 32750},
        // 70 000.50 x 24.8 % = 17 360.124, rounded up for the company.
        {Totals({{301, 100000.50L}, {89, 10000}, {93, 20000}, {92, 5000}, {310, 7100}}), 32750.124L, 32751},
        // 10 000.01 x 29.8 % = 2 980.00298 and 1 000.01 x 5 % = 50.0005.
        {Totals({{301, 10000.01L}, {89, 10000.01L}, {92, 1000.01L}}), 2980.00298L - 50.0005L, 2981 - 51},
        {Totals({}), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(GroupSocialInsurance(c.t, r)), static_cast<double>(c.group), 1e-6);
        EXPECT_EQ(CompanySocialInsurance(c.t, r), c.company);
    }
}

TEST(CentreRecapTotals, KeysOfAbolishedBenefitsAreNotPrintedFrom2021) {
    for (int key : {201, 202, 311, 314, 315}) {
        EXPECT_TRUE(RecapKeyPrinted(key, 2020)) << key;
        EXPECT_FALSE(RecapKeyPrinted(key, 2021)) << key;
    }
    EXPECT_TRUE(RecapKeyPrinted(101, 2026));
    EXPECT_TRUE(RecapKeyPrinted(310, 2026));
}

TEST(AccidentInsurance, ThePremiumOfTheQuarter) {
    struct Case {
        long double base;
        double rate;
        long double premium;
    } cases[] = {
        {1000000, 4.2, 4200},
        {10000, 4.2, 100},     // 42, raised to the minimum
        {0, 4.2, 100},
        {1000000, 0, 0},       // no rate: nothing, the account set to 0 all the same
        {1000000.10L, 4.2, 4201},  // 4 200.00042 rounded up
    };
    for (const Case& c : cases) EXPECT_EQ(QuarterPremium(c.base, c.rate), c.premium) << static_cast<double>(c.base);
}

TEST(AccidentInsurance, TheCentresBasesByMonthAndTheirQuarterLine) {
    std::vector<tCentreBases> centres;
    StoreCentreBase(centres, "10100", 1, 1000);
    StoreCentreBase(centres, "10100", 2, 2000);
    // A centre met first in the quarter's last month has only that month.
    const tCentreBases& late = StoreCentreBase(centres, "20000", 3, 50000);
    EXPECT_EQ(CentreQuarterLine(late, 3, 4.2), "Zákonné pojištění za čtvrtletí                : "_cp + "        210.00 ");
    const tCentreBases& first = StoreCentreBase(centres, "10100", 3, 3000);
    EXPECT_EQ(CentreQuarterLine(first, 3, 4.2), "Zákonné pojištění za čtvrtletí                : "_cp + "         25.20 ");
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_EQ(static_cast<long double>(centres[0].month[1]), 2000);
}

TEST(AccidentInsurance, TheProtocolNamesTheFollowingQuarter) {
    tCompanyBases bases{};
    tCompany co{};
    // The account as the company window stores it, padded.
    co.accountNumber = "2704156336         ";
    co.bankCode = "0800";
    struct Case {
        int month;
        std::string title;
    } cases[] = {{3, " 2/2026"}, {9, " 4/2026"}, {12, "01/2027"}};
    for (const Case& c : cases) {
        const std::vector<std::string> lines = AccidentProtocolLines(co, bases, c.month, 2026, 4.2, 100);
        ASSERT_GT(lines.size(), 6u);
        EXPECT_EQ(lines[6], Spaces(5) + "Protokol o výpočtu zákonného pojištění zaměstnanců na čtvrtletí : "_cp + c.title);
        EXPECT_EQ(CutBlanksRight(lines[lines.size() - 5]), "Uhrazeno z účtu : 2704156336/0800"_cp + Spaces(8) + "dne : _______________");
    }
}

TEST(PremiumOverview, TheAmountToPayAndTheBenefitsByYear) {
    struct Case {
        int year;
        double percent;
        long double compensation, benefits, toPay;
    } cases[] = {
        {2012, 2.3, 1001, 0, 10000},        // no deduction from 2011 outside the scheme
        {2010, 2.3, 1001, 0, 10000 - 501},
        {2026, 3.3, 1000, 0, 10000 - 500},  // in the scheme of the premium act
        {2008, 2.3, 0, 700, 9300},  // sickness 500 and care 200
        {2009, 2.3, 0, 0, 10000},           // benefits are no longer paid by the employer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const tKeyTotals t = Totals({{240, c.compensation}, {230, 400}, {250, 100}, {232, 200}, {301, 50000}});
        tPremiumInputs in;
        in.totals = &t;
        in.social = 10000;
        in.month = 3;
        in.year = c.year;
        in.company.sicknessRate = c.percent;
        const tPremiumFigures f = PremiumFiguresOf(in, 7, 12);
        EXPECT_EQ(f.benefits, c.benefits);
        EXPECT_EQ(f.difference, 10000 - c.benefits);
        EXPECT_EQ(f.toPay, c.toPay);
        EXPECT_EQ(f.sickness, 500);
    }
}

TEST(PremiumOverview, NamesAndIdentifiers) {
    EXPECT_EQ(PremiumKeyFileName(3, 2026), "mzsp0326.dta");
    EXPECT_EQ(PremiumKeyFileName(0, 2026), "mzsp1225.dta");
    EXPECT_EQ(PreparedVariableSymbol("00000000"), "..........");
    EXPECT_EQ(PreparedVariableSymbol("        "), "..........");
    EXPECT_EQ(PreparedVariableSymbol(""), "..........");
    EXPECT_EQ(PreparedVariableSymbol("1234567890"), "1234567890");
    EXPECT_EQ(PreparedVariableSymbol("12345"), "12345     ");
    EXPECT_EQ(PreparedIco("00000000"), "........");
    EXPECT_EQ(PreparedIco("25596641"), "25596641");
}

class CentreRecap : public ClosingTest {
protected:
    void SetUp() override {
        ClosingTest::SetUp();
        Modules().Register(kAccidentRateQuestion, [this](std::string_view stored) {
            asked.emplace_back(stored);
            return rateTyped;
        });
    }
    void TearDown() override {
        Modules().Remove(kAccidentRateQuestion.name);
        Modules().Remove(kAdvanceTaxFromRecap.name);
        ClosingTest::TearDown();
    }

    tClosingContext Context(int month, int year = 2026) {
        tClosingContext c;
        c.period = StageOf("NR", FormatNum("@@", month), std::to_string(year), 'E');
        c.law = &Law();
        c.employerSocialRate = 0.248;
        for (std::string& name : c.keyName) name = std::string(24, ' ');
        c.keyName[101] = FitText("Základní mzda"_cp, 24);
        c.keyName[301] = FitText("Vym.základ soc.poj."_cp, 24);
        c.keyName[302] = FitText("Vym.základ zdr.poj."_cp, 24);
        c.company.companyName = "Strojírny Dolní Lhota s.r.o."_cp;
        c.company.street = "Hlavní 12"_cp;
        c.company.town = "Dolní Lhota"_cp;
        c.company.postCode = "73401";
        c.company.ico = "25596641";
        c.company.dic = "CZ25596641";
        c.company.accountNumber = "19-2000145399";
        c.company.bankCode = "0800";
        c.company.payday = "15";
        c.company.sicknessRate = 2.3;
        return c;
    }

    // The lines of a report in the working folder, today's date written as
    // "<dnes>".
    std::vector<std::string> Report(const std::string& file) const {
        std::vector<std::string> lines;
        std::istringstream in(Read(file));
        const std::string today = TodayText();
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            for (std::size_t at; (at = line.find(today)) != std::string::npos;) line.replace(at, today.size(), "<dnes>");
            lines.push_back(CutBlanksRight(line));
        }
        return lines;
    }
    std::vector<std::string> GroupLines() const {
        std::vector<std::string> out;
        for (const std::string& l : Report("MZ99.TXT"))
            if (l.starts_with("STŘEDISKO:"_cp) || l.starts_with("*PROVOZ:") || l.starts_with(" .**** :") ||
                l == "*CELKEM*")
                out.push_back(l);
        return out;
    }
    std::map<std::string, long double> Levies() const {
        std::map<std::string, long double> out;
        for (const tLevyAccount& l : RecordsOfBytes<tLevyAccount>(ReadData("mzodv.dta")))
            out[l.code.str()] = static_cast<long double>(l.amount);
        return out;
    }
    std::size_t ProtocolCount(std::string_view text) const {
        std::size_t n = 0;
        for (const tProtocolRecord& r : Records<tProtocolRecord>("PROTOKOL.PRT"))
            n += r.line.view().find(text) != std::string_view::npos;
        return n;
    }
    template <class R>
    std::vector<R> Records(const std::string& name) const {
        return RecordsOfBytes<R>(ReadData(name));
    }

    std::string rateTyped = "4.2     ";
    std::vector<std::string> asked;
};

TEST_F(CentreRecap, TheGroupsInTheirOrderWithTheirTotalsAndWorkFiles) {
    WriteData("ml.dta", Bytes(std::vector<tSheetLine>{
                            Line("00003", 101, 5000, "11000"),
                            Line("00002", 101, 10000, "10100"),
                            Line("00002", 90, 500, "10100"),
                            // A centre whose amounts add up to nothing.
                            Line("00001", 101, 0, "10102"),
                            // One employee under two centres.
                            Line("00001", 101, 2000, "11000"),
                            Line("00001", 91, 100, "11000"),
                            Line("00001", 301, 7000, "11000"),
                        }));
    JobSet("MZNESRAZ", "1234");
    tClosingContext c = Context(2);
    ASSERT_TRUE(PrintCentreRecap(c));
    EXPECT_TRUE(asked.empty());  // no quarter ends in February
    EXPECT_EQ(GroupLines(), (std::vector<std::string>{"STŘEDISKO:10100"_cp, "STŘEDISKO:10102"_cp, "*PROVOZ:101",
                                                       " .**** :10", "STŘEDISKO:11000"_cp, "*PROVOZ:110",
                                                       " .**** :11", "*CELKEM*"}));
    const std::vector<std::string> report = Report("MZ99.TXT");
    const auto keyLines = [&](const std::string& group) {
        std::vector<std::string> out;
        auto at = std::find(report.begin(), report.end(), group);
        for (++at; at != report.end() && !at->starts_with("Celkov"); ++at)
            if (!at->empty() && std::isdigit(static_cast<unsigned char>(at->back()))) out.push_back(*at);
        return out;
    };
    EXPECT_EQ(keyLines("STŘEDISKO:10100"_cp),
              (std::vector<std::string>{" 90 " + std::string(24, ' ') + "        500.00",
                                        "101 "_cp + FitText("Základní mzda"_cp, 24) + "     10 000.00"}));
    EXPECT_TRUE(keyLines("STŘEDISKO:10102"_cp).empty());
    EXPECT_EQ(keyLines("STŘEDISKO:11000"_cp),
              (std::vector<std::string>{" 91 " + std::string(24, ' ') + "        100.00",
                                        "101 "_cp + FitText("Základní mzda"_cp, 24) + "      7 000.00",
                                        "301 "_cp + FitText("Vym.základ soc.poj."_cp, 24) + "      7 000.00"}));
    EXPECT_EQ(keyLines("*CELKEM*")[2], " 101 "_cp + FitText("Základní mzda"_cp, 24) + "     17 000.00");
    // Every group starts a page with its number.
    EXPECT_EQ(std::count_if(report.begin(), report.end(), [](const std::string& l) { return l == "\f"; }), 8);
    EXPECT_TRUE(report[2].ends_with(" L:   1")) << report[2];

    const auto amounts = [&](const std::string& name) {
        std::vector<std::pair<std::string, long double>> out;
        const std::string bytes = ReadData(name);
        for (std::size_t at = 0; at + 12 <= bytes.size(); at += 12) {
            PStr<5> centre;
            Real48 amount;
            std::memcpy(&centre, bytes.data() + at, 6);
            std::memcpy(&amount, bytes.data() + at + 6, 6);
            out.emplace_back(centre.str(), static_cast<long double>(amount));
        }
        return out;
    };
    EXPECT_TRUE(Has("ml89.wrk") && amounts("ml89.wrk").empty());
    EXPECT_EQ(amounts("ml90.wrk"), (std::vector<std::pair<std::string, long double>>{{"10100", 500}}));
    EXPECT_EQ(amounts("ml91.wrk"), (std::vector<std::pair<std::string, long double>>{{"11000", 100}}));
    // The month's bases: the centres' key 301 with key 90, the company's key 301.
    const std::vector<tCentreBases> centres = Records<tCentreBases>("mzzapos.dta");
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_EQ(centres[0].centre.str(), "10100");
    EXPECT_EQ(static_cast<long double>(centres[0].month[1]), 500);
    EXPECT_EQ(static_cast<long double>(centres[2].month[1]), 7000);
    EXPECT_EQ(static_cast<long double>(Records<tCompanyBases>("mzzapo.dta").at(0).month[1]), 7000);
    // 7 000 x 24.8 % = 1 736 for the company; no health insurance.
    EXPECT_EQ(JobGet("MZSP"), "   1736");
    EXPECT_EQ(JobGet("MZNESRAZ"), "");
}

TEST_F(CentreRecap, AMonthWithoutLinesCompletesWithEmptyTotals) {
    WriteData("ml.dta", "");
    tClosingContext c = Context(2);
    ASSERT_TRUE(PrintCentreRecap(c));
    EXPECT_EQ(GroupLines(), std::vector<std::string>{"*CELKEM*"});
    EXPECT_EQ(ReadData("ml90.wrk"), "");
    EXPECT_EQ(Levies(), (std::map<std::string, long double>{{"SOCP", 0}}));
}

TEST_F(CentreRecap, ADamagedSheetFileStopsTheStepNamingIt) {
    WriteData("ml.dta", std::string(50, 'x'));
    tClosingContext c = Context(2);
    const Status s = PrintCentreRecap(c);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("ml.dta"), std::string::npos) << s.error();
    EXPECT_FALSE(Has("mzodv.dta"));
}

TEST_F(CentreRecap, TheQuarterAsksTheRateAndPostsThePremium) {
    // January and February of the quarter are stored already.
    tCompanyBases company{};
    company.month[0] = 400000;
    company.month[1] = 350000;
    WriteData("mzzapo.dta", std::string(reinterpret_cast<const char*>(&company), sizeof company));
    WriteData("ml.dta", Bytes(std::vector<tSheetLine>{Line("00001", 301, 250000.10L, "10100")}));
    JobSet("MZPROMIL", "4.2");
    struct Case {
        std::string typed;
        long double premium;
    } cases[] = {{"4.2", 4201}, {"", 0}, {"x", 0}};  // 4 200.00042 rounded up
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        rateTyped = k.typed;
        tClosingContext c = Context(3);
        ASSERT_TRUE(PrintCentreRecap(c));
        EXPECT_EQ(asked.back(), FitText(cases[0].typed, 8));
        EXPECT_EQ(Levies().at("ZAPO"), k.premium);
        JobSet("MZPROMIL", "4.2");
    }
    const std::vector<std::string> protocol = Report("MZZAPO.TXT");
    ASSERT_GT(protocol.size(), 16u);
    EXPECT_EQ(protocol[9], "Vyměřovací základ za měsíc  2 :      350000"_cp);
    EXPECT_EQ(protocol[12], "Vyměřovací základ za čtvtletí :     1000000"_cp);
}

TEST_F(CentreRecap, JanuaryBeginsTheCentresBasesAnew) {
    std::vector<tCentreBases> old(1);
    old[0].centre = "99999";
    WriteData("mzzapos.dta", Bytes(old));
    WriteData("ml.dta", Bytes(std::vector<tSheetLine>{Line("00001", 301, 1000, "10100")}));
    tClosingContext c = Context(1);
    ASSERT_TRUE(PrintCentreRecap(c));
    const std::vector<tCentreBases> centres = Records<tCentreBases>("mzzapos.dta");
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_EQ(centres[0].centre.str(), "10100");
}

TEST_F(CentreRecap, TheTaxLevies) {
    struct Case {
        const char* what;
        tKeyTotals t;
        std::string zaldan;  // "MZ.PAR" ZALDAN
        std::optional<std::string> answer;  // what the administration leaves in ODVOD
        std::map<std::string, long double> levies;
        int messages;
    } cases[] = {
        {"nothing", Totals({}), "", {}, {{"DANS", 7}, {"DANZ", 7}}, 0},
        {"both", Totals({{321, 300}, {325, 50}, {334, 12000}, {330, -100}, {336, 1000}, {337, 200}}), "", {},
         {{"DANS", 350}, {"DANZ", 11100}}, 0},
        {"administration", Totals({{334, 12000}}), "A", std::string("   9000"), {{"DANS", 7}, {"DANZ", 9000}}, 0},
        {"overpayment carried", Totals({{334, 12000}}), "A", std::string("  -500"), {{"DANS", 7}, {"DANZ", 7}}, 0},
        // No answer: the computed advance is paid, and the user is told.
        {"no answer", Totals({{334, 12000}}), "A", std::string(""), {{"DANS", 7}, {"DANZ", 12000}}, 1},
        {"bonus above the advance", Totals({{334, 1200}, {336, 1500}}), "", {}, {{"DANS", 7}, {"DANZ", 7}}, 2},
        {"bonus below the advance", Totals({{334, 1200}, {336, 1000}}), "", {}, {{"DANS", 7}, {"DANZ", 200}}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        tLevyAccount dans{}, danz{};
        dans.code = "DANS";
        danz.code = "DANZ";
        dans.amount = danz.amount = 7;
        WriteData("mzodv.dta", Bytes(std::vector<tLevyAccount>{dans, danz}));
        ParSet(DataPath("MZ.PAR"), "ZALDAN", k.zaldan);
        ParSet("ZALDAN", "PREDANO", "");
        int handed = 0;
        if (k.answer)
            Modules().Register(kAdvanceTaxFromRecap, [&] {
                ++handed;
                EXPECT_EQ(ParGet("ZALDAN", "KL334"), "     12000");
                ParSet("ZALDAN", "ODVOD", *k.answer);
                return Status{};
            });
        else
            Modules().Remove(kAdvanceTaxFromRecap.name);
        messages_.clear();
        bool appended = false;
        ASSERT_TRUE(PostTaxLevies(k.t, Context(3).company, 3, 2026, appended));
        EXPECT_FALSE(appended);
        EXPECT_EQ(Levies(), k.levies);
        EXPECT_EQ(messages_.messages().size(), static_cast<std::size_t>(k.messages));
        if (k.answer) {
            EXPECT_EQ(handed, 1);
            // Done again, a month the administration answered is not handed
            // over twice; one it left without an answer is handed over again.
            ASSERT_TRUE(PostTaxLevies(k.t, Context(3).company, 3, 2026, appended));
            EXPECT_EQ(handed, k.answer->empty() ? 2 : 1);
            EXPECT_EQ(Levies(), k.levies);
        }
    }
}

// The administration did not enter the month (its lock given up): it leaves no
// answer, and last month's answer does not stand in for it. The computed
// advance is posted, and the month is not marked as handed over: the step
// done again in the same run hands it over again and posts the answer, as
// a step done again after a restart does.
TEST_F(CentreRecap, AMonthTheAdministrationCouldNotEnterIsHandedOverAgainInTheSameRun) {
    ParSet(DataPath("MZ.PAR"), "ZALDAN", "A");
    ParSet("ZALDAN", "ODVOD", "     11500");
    ParSet("ZALDAN", "PREDANO", "022026");
    int handed = 0;
    Modules().Register(kAdvanceTaxFromRecap, [&] {
        if (++handed > 1) ParSet("ZALDAN", "ODVOD", "     11999");
        return Status{};
    });
    const tKeyTotals t = Totals({{334, 12000}});
    bool appended = false;
    ASSERT_TRUE(PostTaxLevies(t, Context(3).company, 3, 2026, appended));
    EXPECT_EQ(Levies(), (std::map<std::string, long double>{{"DANZ", 12000}}));
    EXPECT_EQ(ParGet("ZALDAN", "PREDANO"), "022026");
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("vypočtenou zálohu 12000"_cp), std::string::npos)
        << Cp1250ToUtf8(messages_.messages()[0]);
    for (int again = 1; again <= 2; ++again) {
        SCOPED_TRACE(again);
        ASSERT_TRUE(PostTaxLevies(t, Context(3).company, 3, 2026, appended));
        EXPECT_EQ(handed, 2);
        EXPECT_EQ(Levies(), (std::map<std::string, long double>{{"DANZ", 11999}}));
        EXPECT_EQ(ParGet("ZALDAN", "PREDANO"), "032026");
        EXPECT_EQ(messages_.messages().size(), 1u);
    }
}

// The administration could not write its ledger (a full disk): the step
// fails with that cause alone, told once by the closing. No answer is
// claimed, nothing is posted, and the step done again hands the month over.
TEST_F(CentreRecap, ALedgerTheAdministrationCouldNotWriteFailsTheStepWithItsCauseAlone) {
    ParSet(DataPath("MZ.PAR"), "ZALDAN", "A");
    ParSet("ZALDAN", "ODVOD", "     11500");
    ParSet("ZALDAN", "PREDANO", "022026");
    const std::string cause =
        "Správu zálohové daně se nepodařilo setřídit, soubor mzzaldan.dta zůstává, jak byl: Chyba 112"_cp;
    int handed = 0;
    Modules().Register(kAdvanceTaxFromRecap, [&] {
        if (++handed == 1) return Status::Failed(cause, 112);
        ParSet("ZALDAN", "ODVOD", "     11999");
        return Status{};
    });
    const tKeyTotals t = Totals({{321, 300}, {334, 12000}});
    bool appended = false;
    const Status failed = PostTaxLevies(t, Context(3).company, 3, 2026, appended);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), cause);
    EXPECT_TRUE(messages_.messages().empty()) << Cp1250ToUtf8(messages_.messages()[0]);
    EXPECT_EQ(Levies(), (std::map<std::string, long double>{{"DANS", 300}}));
    EXPECT_EQ(ParGet("ZALDAN", "PREDANO"), "022026");

    ASSERT_TRUE(PostTaxLevies(t, Context(3).company, 3, 2026, appended));
    EXPECT_EQ(handed, 2);
    EXPECT_EQ(Levies(), (std::map<std::string, long double>{{"DANS", 300}, {"DANZ", 11999}}));
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(CentreRecap, TheAdvanceTaxWithoutTheAdministrationIsTheComputedOne) {
    ParSet(DataPath("MZ.PAR"), "ZALDAN", "A");
    bool appended = false;
    ASSERT_TRUE(PostTaxLevies(Totals({{334, 5000}}), Context(3).company, 3, 2026, appended));
    EXPECT_TRUE(appended);
    EXPECT_EQ(Levies(), (std::map<std::string, long double>{{"DANZ", 5000}}));
    EXPECT_EQ(ParGet("ZALDAN", "KL334"), "      5000");
    EXPECT_EQ(ProtocolCount("Správa zálohové daně není k dispozici"_cp), 1u);
}

TEST_F(CentreRecap, TheRequestForTheTaxBonus) {
    const std::string file = DataPath("mf5241.dta");
    ParSet(file, "eFIRMA", "Vlastní název"_cp);
    tCompany co = Context(12).company;
    bool appended = false;
    ASSERT_TRUE(PostTaxLevies(Totals({{334, 1200}, {336, 1500}}), co, 12, 2026, appended));
    ASSERT_EQ(messages_.messages().size(), 2u);
    EXPECT_EQ(messages_.messages()[0], "Daňový bonus převyšuje povinnost na zálohové dani o 300"_cp + Settings().CurrencyCode + ".");
    EXPECT_EQ(ParGet(file, "eROZDIL"), "    300");
    EXPECT_EQ(ParGet(file, "eML336"), "  1 500");
    EXPECT_EQ(ParGet(file, "eDENVYPLATY"), "15.01.2027");
    EXPECT_EQ(ParGet(file, "eFIRMA"), "Vlastní název"_cp);  // typed once, kept
    EXPECT_EQ(ParGet(file, "eDIC"), "25596641");
    EXPECT_EQ(ParGet(file, "eADRESA"), "Hlavní 12, Dolní Lhota, 73401"_cp);
    EXPECT_EQ(ParGet(file, "eUCET"), "19-2000145399");
    EXPECT_EQ(ParGet(file, "eADRESAB"), "");  // only without an account
    // A DIČ of eight characters or fewer is no DIČ to take over.
    ParSet(file, "eDIC", "");
    co.dic = "CZ123456";
    ASSERT_TRUE(PostTaxLevies(Totals({{334, 1200}, {336, 1500}}), co, 12, 2026, appended));
    EXPECT_EQ(ParGet(file, "eDIC"), "");
}


// The March closing of a company of three cost centres: every amount that
// the step leaves computed by hand.
class MarchRecap : public CentreRecap {
protected:
    void SetUp() override {
        CentreRecap::SetUp();
        WriteData("ml.dta", Bytes(std::vector<tSheetLine>{
                                // 00100: an ordinary month's wage.
                                Line("00001", 101, 40000, "00100"), Line("00001", 301, 40000, "00100"),
                                Line("00001", 302, 40000, "00100"), Line("00001", 310, 2840, "00100"),
                                Line("00001", 313, 1800, "00100"), Line("00001", 334, 5000, "00100"),
                                // 00200: a health base whose insurance has a
                                // fraction below a hundredth, sick leave.
                                Line("00002", 101, 30000.50L, "00200"), Line("00002", 301, 30001, "00200"),
                                Line("00002", 302, 30000.07L, "00200"), Line("00002", 310, 2130.07L, "00200"),
                                Line("00002", 313, 1350, "00200"), Line("00002", 334, 2700, "00200"),
                                Line("00002", 240, 1001, "00200"), Line("00002", 230, 500, "00200"),
                                // A rescue worker with a health base of an absence.
                                Line("00003", 101, 25000, "00200"), Line("00003", 301, 25000, "00200"),
                                Line("00003", 302, 25000, "00200"), Line("00003", 303, 3000, "00200"),
                                Line("00003", 89, 25000, "00200"), Line("00003", 310, 1775, "00200"),
                                Line("00003", 313, 1125, "00200"), Line("00003", 321, 150, "00200"),
                                // 00300: risky work with the discount, a tax bonus.
                                Line("00004", 101, 15000, "00300"), Line("00004", 301, 15000, "00300"),
                                Line("00004", 302, 15000, "00300"), Line("00004", 93, 15000, "00300"),
                                Line("00004", 92, 15000, "00300"), Line("00004", 310, 1065, "00300"),
                                Line("00004", 313, 675, "00300"), Line("00004", 334, 500, "00300"),
                                Line("00004", 336, 1500, "00300"),
                                // The first employee also works for 00300.
                                Line("00001", 101, 1000, "00300"), Line("00001", 301, 1000, "00300"),
                                Line("00001", 302, 1000, "00300"),
                            }));
        tCompanyBases company{};
        for (Real48& m : company.month) m = 0;
        company.month[0] = 100000;
        company.month[1] = 105000;
        company.month[2] = 1;  // last year's March, overwritten
        WriteData("mzzapo.dta", std::string(reinterpret_cast<const char*>(&company), sizeof company));
        std::vector<tCentreBases> centres(1);
        centres[0].centre = "00200";
        for (Real48& m : centres[0].month) m = 0;
        centres[0].month[0] = 50000;
        WriteData("mzzapos.dta", Bytes(centres));
        // The amount to remit as the graphical overview left it.
        WriteData("mzsp0326.dta", "k_uhrade : 27000\r\n");
        tLevyAccount socp{};
        socp.code = "SOCP";
        socp.account = "19-123456";
        socp.bankCode = "0710";
        WriteData("mzodv.dta", Bytes(std::vector<tLevyAccount>{socp}));
        JobSet("MZ_PP_SP", "4");
        ParSet(DataPath("MZNEMOC.PAR"), "PLKDNEM032026", "12");
        ParFlush();
    }
    // The data files the step writes or may leave behind.
    std::map<std::string, std::string> DataFiles() const {
        std::map<std::string, std::string> files = Snapshot();
        files.erase("MZRozpr.dta");
        return files;
    }
};

TEST_F(MarchRecap, TheLeviesFilesAndSettingsComputedByHand) {
    tClosingContext c = Context(3);
    ASSERT_TRUE(PrintCentreRecap(c));
    // DANS 150; DANZ 5 000 + 2 700 + 500 - 1 500; ZAPO (100 000 + 105 000 +
    // 111 001) x 4.2 per mille = 1 327.2042 up to 1 328; SOCP as the form left it.
    EXPECT_EQ(Levies(), (std::map<std::string, long double>{{"DANS", 150}, {"DANZ", 6700}, {"SOCP", 27000}, {"ZAPO", 1328}}));
    const std::vector<tLevyAccount> levies = Records<tLevyAccount>("mzodv.dta");
    ASSERT_EQ(levies.size(), 4u);  // sorted after the appends
    EXPECT_EQ(levies[2].code.str(), "SOCP");
    EXPECT_EQ(levies[2].account.str(), "19-123456");
    for (const tLevyAccount& l : levies) EXPECT_EQ(l.month, 3) << l.code.str();
    // S = 7 810.07 + 25 000 x 29.8 % + 15 000 x 27.8 % + up(71 001 x 24.8 % =
    // 17 608.248) - 15 000 x 5 % = 36 289.07; health 5 400 + 4 051 + 3 375 +
    // 2 025 + 135 = 14 986, of it deducted 4 950.
    EXPECT_EQ(JobGet("MZSP"), "  28479");
    EXPECT_EQ(JobGet("MZZP"), "  10036");
    EXPECT_EQ(static_cast<long double>(Records<tCompanyBases>("mzzapo.dta").at(0).month[2]), 111001);
    const std::vector<tCentreBases> centres = Records<tCentreBases>("mzzapos.dta");
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_EQ(centres[0].centre.str(), "00200");
    EXPECT_EQ(static_cast<long double>(centres[0].month[0]), 50000);
    EXPECT_EQ(static_cast<long double>(centres[0].month[2]), 55001);
    EXPECT_EQ(centres[1].centre.str(), "00100");
    EXPECT_EQ(centres[2].centre.str(), "00300");
    EXPECT_EQ(static_cast<long double>(centres[2].month[2]), 16000);
    const std::vector<tPremiumMonth> months = Records<tPremiumMonth>("mzszp09.dta");
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(static_cast<long double>(months[2].socialPremium), static_cast<long double>(Real48(36289.07L)));
    EXPECT_EQ(static_cast<long double>(months[2].benefits), 0);
    EXPECT_EQ(static_cast<long double>(months[2].compensation), 1001);
    EXPECT_EQ(months[2].text.str(), std::string(30, ' '));
    const std::string keys = DataPath("mzsp0326.dta");
    EXPECT_EQ(ParGet(keys, "emmrrrr"), "032026");
    EXPECT_EQ(ParGet(keys, "epoczam"), "    4");
    EXPECT_EQ(ParGet(keys, "eico"), "25596641");
    EXPECT_EQ(ParGet(keys, "evs"), "..........");
    EXPECT_EQ(ParGet(keys, "evz"), "");  // the old form's figures end with 2012
    EXPECT_TRUE(messages_.messages().empty());

    for (const char* report : {"MZ99", "MZZAPO", "MZSP"}) {
        SCOPED_TRACE(report);
        std::string expected;
        ASSERT_EQ(ReadWholeFile(std::string(ZIDO_CLOSING_TEST_FOLDER "/") + report + ".expected", expected), 0);
        std::vector<std::string> lines;
        std::istringstream in(expected);
        for (std::string line; std::getline(in, line);) lines.push_back(Utf8ToCp1250(line));
        EXPECT_EQ(Report(std::string(report) + ".TXT"), lines);
    }
    ExpectPrintedAsItReads("MZ99");
}

// Killed before each of the step's writes, then done again: every data
// file is byte for byte that of a step never interrupted.
TEST_F(MarchRecap, KilledAtEachWriteThenDoneAgainGivesTheFilesOfOneRun) {
    const auto before = DataFiles();
    const auto restore = [&] {
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data")) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && !name.starts_with("FOT") && name != "master.job" && name != "PROTOKOL.PRT")
                std::filesystem::remove(e.path());
        }
        for (const auto& [name, bytes] : before) WriteData(name, bytes);
        JobSetIn(DataPath(""), "MZODV", "");
        ResetKeyFiles();
    };
    {
        tClosingContext c = Context(3);
        ASSERT_TRUE(PrintCentreRecap(c));
        ParFlush();
    }
    const auto uninterrupted = DataFiles();
    for (int write = 1;; ++write) {
        SCOPED_TRACE(write);
        restore();
        const pid_t pid = ::fork();
        if (pid == 0) {
            Modules().Register(kCentreRecapWrite, [write](int n) {
                if (n == write) ::raise(SIGKILL);
            });
            tClosingContext c = Context(3);
            const bool done = PrintCentreRecap(c).ok();
            ParFlush();
            ::_exit(done ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_GT(write, 8);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status));
        ResetKeyFiles();
        tClosingContext c = Context(3);
        ASSERT_TRUE(PrintCentreRecap(c));
        ParFlush();
        const auto again = DataFiles();
        ASSERT_EQ(again.size(), uninterrupted.size());
        for (const auto& [name, bytes] : uninterrupted) EXPECT_EQ(again.at(name), bytes) << name;
    }
}

}  // namespace
}  // namespace zido::testing
