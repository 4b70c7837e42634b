// The premium overview of a closed month as items of the unified report.
#include "social/PremiumOverviewItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/tests/soub_window.h"

namespace zido {
namespace {

class OverviewItems : public testing::SoubTest {};

TEST_F(OverviewItems, TheCompanyBlockOfAMonth) {
    Write("data/mzsp0226.dta",
          "ekod : 572\r\nemmrrrr : 022026\r\nenazev : Ryba & syn\r\neico : 27483151\r\nevs : 6041234567\r\n"
          "eulice : Dlouhá\r\necdomu : 12\r\neobec : Praha\r\nepsc : 11000\r\nevz : 400000,4\r\neodv : 30000\r\n"_cp
          "evz_zachranari : 20000\r\nepoj_zachranari : 4960\r\nevz_rizik : 10000\r\nepoj_rizik : 2680\r\n"
          "epocet_duch : 2\r\nevz_duch : 30000\r\nesleva_duch : 1200\r\nlslevy : 1000\r\neodvfirma : 99200\r\n"
          "etel : 777 123 456\r\nemail : mzdy @ryba.cz\r\nepocet_sleva : 1\r\nevz_sleva : 20000\r\n"
          "edatvypl : 10.03.26\r\n");
    Tfmzsp carrier(OverviewFormOf(OverviewGeneration::k2025));
    carrier.LoadValuesOf("mzsp0226.dta");
    const std::vector<tOverviewItem> expected = {
        {"", "10004", "572"}, {"", "10010", "2"}, {"", "10011", "2026"}, {"     ", "10001", "id"},
        {"     ", "10007", "R"}, {"", "10221", "6041234567"}, {"", "10121", "27483151"},
        {"", "10120", "Ryba & syn"}, {"", "10130", "Dlouhá"_cp}, {"", "10131", "12"}, {"", "10133", "Praha"},
        {"", "10135", "11000"}, {"", "10124", "CZ"}, {"", "10136", "CZ"}, {"", "10023", "400000"},
        {"", "10024", "99200"}, {"", "10025", "20000"}, {"", "10026", "4960"}, {"", "10483", "10000"},
        {"", "10484", "2680"}, {"", "10027", "106840"},
        // The employees' premium with the working pensioners' discount added back.
        {"", "10028", "31200"}, {"", "10029", "138040"}, {"", "10030", "1"}, {"", "10031", "20000"},
        {"", "10032", "1000"}, {"", "10485", "2"}, {"", "10486", "30000"}, {"", "10487", "1200"},
        {"", "10033", "135840"}, {"", "10038", "777123456"}, {"", "10037", "mzdy@ryba.cz"},
        {"", "10005", "2026-03-10T08:00:00+01:00"},
    };
    EXPECT_EQ(CompanyBlockItems(carrier, "id", "2026-03-10T08:00:00+01:00"), expected);

    // A month without values: texts empty, amounts "0".
    Tfmzsp empty(OverviewFormOf(OverviewGeneration::k2025));
    empty.LoadValuesOf("mzsp0326.dta");
    const std::vector<tOverviewItem> none = CompanyBlockItems(empty, "id", "t");
    EXPECT_EQ(none[1], (tOverviewItem{"", "10010", ""}));
    EXPECT_EQ(none[14], (tOverviewItem{"", "10023", "0"}));
    EXPECT_EQ(none[29], (tOverviewItem{"", "10033", "0"}));
}

TEST_F(OverviewItems, TheCompanyBlockKeepsItsIdentifierForTheMonth) {
    const std::string file = DataPath("JMHZpod202602.par");
    const std::string first = CompanyBlockId(file);
    EXPECT_EQ(first.size(), 36u);
    ParFlush();
    EXPECT_EQ(CompanyBlockId(file), first);
    EXPECT_NE(CompanyBlockId(DataPath("JMHZpod202603.par")), first);
}

TEST_F(OverviewItems, NamesSplitAtABlankOrAComma) {
    struct Case {
        std::string name, surname, firstName;
    };
    const Case cases[] = {
        {"Novák Jan Ing."_cp, "Novák"_cp, "Jan"},
        {"Novák,Jan"_cp, "Novák"_cp, "Jan"},
        {"Novák, Jan"_cp, "Novák"_cp, ""},
        {"Novák"_cp, "Novák"_cp, ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const tNameParts parts = SplitDiscountName(c.name);
        EXPECT_EQ(parts.surname, c.surname) << c.name;
        EXPECT_EQ(parts.firstName, c.firstName) << c.name;
    }
}

TEST_F(OverviewItems, TheBlockOfADiscountedEmployee) {
    const auto entry = [](const char* reason, long double base, const std::string& text) {
        tDiscountListEntry e{};
        e.personalNo = "00012";
        e.name = "Nováková Jana"_cp;
        e.birthNumber = "8551011234";
        e.base = Real48(base);
        e.hours = Real48(8.0L);
        e.reason = reason;
        e.text = text;
        return e;
    };
    const std::vector<tOverviewItem> common = {
        {"00012", "10054", "Jana"},          {"00012", "10053", "Nováková"_cp}, {"00012", "10057", "8551011234"},
        {"00012", "10477", "20000"},         {"00012", "10478", "20000"},
    };
    struct Case {
        const char* what;
        tDiscountListEntry e;
        std::vector<tOverviewItem> extra;  // after the common items; empty with `none`
        bool none;
    };
    const Case cases[] = {
        {"reason A: the working time of the week", entry("a", 20000, ""), {{"00012", "10374", "a"}, {"00012", "10373", "40"}}, false},
        {"reason B", entry("B", 20000, ""), {{"00012", "10374", "B"}}, false},
        {"dropped by the net run", entry("A", 20000, std::string(30, ' ') + "XXX"), {}, true},
        {"a base of 0.1", entry("A", 0.1L, ""), {}, true},
    };
    for (const Case& c : cases) {
        std::vector<tOverviewItem> expected;
        if (!c.none) {
            expected = common;
            expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        }
        EXPECT_EQ(DiscountEmployeeItems(c.e), expected) << c.what;
    }
}

}  // namespace
}  // namespace zido
