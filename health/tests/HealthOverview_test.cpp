/*
 * Runs the month's health-insurance step on small made-up data files and checks what it leaves
 * behind: the printed report, the items of the unified monthly report, the levy accounts, the
 * insurers' files and the stored keys. Tests on the HealthOverview fixture write their own
 * employees and sheet lines, while those on HealthGroups start from a prepared month spread over
 * several insurers. In both, data goes in as record bytes, Run does the step, and the results are
 * read back from disk or from the job keys. The plain tests call the naming, ordering and record
 * functions directly, without files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "closing/MonthClosing.h"
#include "employees/EmployeeScramble.h"
#include "health/InsurerGroup.h"
#include "health/ZpmvNotice.h"
#include "health/tests/health_fixture.h"
#include "payments/InsuranceOverview.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/journal.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/tests/other_station.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

// One sheet line in short form: the sheet key and its amount; the employee is always 00001.
struct tKeyAmount {
    int key;
    long double amount;
};

class HealthOverview : public HealthTest {
protected:
    // The month's lines of one insured employee, 00001, and an empty item
    // file of the month.
    void WriteLinesOf00001(const std::vector<tKeyAmount>& amounts) {
        // Both files are replaced as a whole, so a loop over several cases starts each one without
        // the lines and items of the case before.
        std::vector<tSheetLine> lines;
        for (const auto& l : amounts) lines.push_back(Line("00001", l.key, l.amount));
        WriteData("ml.dta", Bytes(lines));
        WriteData(JmhzMonthFileName(2026, 3), "");
    }
};

// The deduction check: what was not deducted, how the share is rounded up,
// the marks and the sums not deducted.
TEST_F(HealthOverview, CorrectsTheSharesNotDeductedAndMarksThem) {
    // The whole premium is 13.5 % of the base rounded up to a whole crown, and the employee's
    // share is a third of it, rounded up too. For 10001 that is 1350.135, charged as 1351; the
    // share is 451 and the employer pays the remaining 900. With 300 deducted, 151 is missing. The
    // row is marked N when nothing was deducted and C when the deduction differs from what is due.
    const struct {
        const char* what;
        std::vector<tKeyAmount> lines;
        const char* share;     // item 10371: all the employee pays
        const char* employer;  // item 10482
        std::string marked;    // in the employee's lines
        const char* notDeducted;
    } cases[] = {
        {"deducted", {{302, 10000}, {313, 450}}, "450", "900", "     450 ", ""},
        {"not deducted", {{302, 10000}}, "450", "900", "     450N", "450"},
        {"in part", {{302, 10001}, {313, 300}}, "451", "900", "     451C", "151"},
        // 2 700.00945 is charged 2 701, as the net-wage run charged it.
        {"a fraction below a hundredth", {{302, 20000.07L}, {313, 901}}, "901", "1800", "     901 ", ""},
        {"x.005 rounds up", {{302, 10000.04L}, {313, 450}}, "451", "900", "     451C", "1"},
        {"absence not deducted", {{303, 3000}}, "405", "0", "     405N", "405"},
        {"top-up in part", {{302, 10000}, {313, 450}, {305, 5000}, {339, 600}}, "1125", "900", "       675C", "75"},
    };
    // One employee file serves all the cases; only the sheet lines change.
    WriteData("pr2000.dta", Bytes(std::vector<tEmployee>{Insured("00001", "Novák Jan"_cp, 1)}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLinesOf00001(c.lines);
        ASSERT_TRUE(Run());
        EXPECT_EQ(Item("00001", "10371"), c.share);
        EXPECT_EQ(Item("00001", "10482"), c.employer);
        EXPECT_EQ(Item("00001", "10057"), "8503051234");
        // Holds the sum not deducted, and must be blank when nothing is missing, also right after
        // a case that left 151. In the last case the top-up on 5000 is 675, of which 600 was
        // deducted, so 75 remains; item 10371 still states the full 450 + 675 = 1125.
        EXPECT_EQ(CutBlanks(JobGet("MZNESRAZ")), c.notDeducted);
        const std::vector<std::string> rows = ReportLinesWith("00001 8503051234");
        ASSERT_FALSE(rows.empty());
        // An employee can have more than one row, for instance one for the wage and one for the
        // top-up, so the mark may stand in any of them.
        bool found = false;
        for (const std::string& r : rows) found = found || r.find(c.marked) != std::string::npos;
        EXPECT_TRUE(found) << rows[0];
    }
}

// The employee's health premium of the unified report is all he pays: his
// third of the premium of his base, and the whole premium of the difference
// up to the minimum assessment base and of his absence; the employer's is
// the rest of the premium of the base (592/1992 Sb. § 3).
TEST_F(HealthOverview, EmployeesPremiumWithTheMinimumBaseTopUp_592_1992_Section3) {
    // The two items together make up the whole premium. For 42000 it is 5670, split into 1890 and
    // 3780. In the last case the premium of 2000 of unpaid leave, 270, falls on the employee
    // alone: 855 + 270 = 1125, while the employer stays at 2565 - 855 = 1710.
    const struct {
        const char* what;
        std::vector<tKeyAmount> lines;
        const char* employee;  // item 10371
        const char* employer;  // item 10482
    } cases[] = {
        {"a wage above the minimum base", {{302, 42000}, {313, 1890}}, "1890", "3780"},
        // A part-timer of 19 000 in 2026, the minimum base 22 400: 855 of
        // his third and 459 of the difference's 3 400, all paid by him.
        {"the minimum base's top-up", {{302, 19000}, {313, 855}, {305, 3400}, {339, 459}}, "1314", "1710"},
        // The net-wage run's difference within the base: 3 024 on 22 400,
        // his third 1 008 and 306 of the difference's 459 beyond its third.
        {"the minimum base within the base", {{302, 22400}, {313, 1008}, {374, 306}}, "1314", "1710"},
        {"unpaid leave beside the wage", {{302, 19000}, {313, 855}, {303, 2000}, {312, 270}}, "1125", "1710"},
    };
    WriteData("pr2000.dta", Bytes(std::vector<tEmployee>{Insured("00001", "Novák Jan"_cp, 1)}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLinesOf00001(c.lines);
        ASSERT_TRUE(Run());
        EXPECT_EQ(Item("00001", "10371"), c.employee);
        EXPECT_EQ(Item("00001", "10482"), c.employer);
        // Each case carries the deduction that belongs to its base, so the check must find nothing
        // missing, whichever key the top-up came in.
        EXPECT_EQ(CutBlanks(JobGet("MZNESRAZ")), "");
    }
}

// Who is numbered, who is listed and who is left out.
TEST_F(HealthOverview, NumbersListsAndLeavesOutByTheEmployeesRelation) {
    // Each person's own birth number ends with his personal number; the two
    // relations of 00004 are one person's.
    const auto person = [](const std::string& pn, const std::string& name, const std::string& kind = "1") {
        // The last four digits are "12" and the last two of the personal number, so 00001 gets
        // 1201. 00005 is given the 04 of 00004, which makes the two relations share one birth
        // number.
        return Insured(pn, name, 1, kind, "12" + (pn == "00005" ? std::string("04") : pn.substr(3)));
    };
    tEmployee leaver = person("00008", "Hora H");
    // He left on 31 January, before the month of the run, and his lines carry no base, so he must
    // not be listed.
    leaver.leaveDate = "31012026";
    tEmployee woman = person("00010", "Malá M"_cp);
    // A woman's birth number has 50 added to the month, which is why her row is expected with
    // 8553051210 and not 8503051210.
    woman.sex = 1;
    tEmployee assigned = Insured("00011", "Nový N"_cp, 1, "1", "X   ");
    // The number assigned by the insurer has to appear in the row in place of the birth number,
    // which is not usable here.
    assigned.assignedHealthBirthNo = "9912319999";
    WriteData("pr2000.dta",
              Bytes(std::vector<tEmployee>{person("00001", "Adam A"), person("00002", "Bedna B", "A"),
                                           person("00003", "Cibule C", "A"), person("00004", "Dvořák D"_cp),
                                           person("00005", "Dvořák D"_cp, "2"), person("00006", "Fiala F", "99"),
                                           person("00007", "Eliáš E"_cp, "10"), leaver, woman, assigned,
                                           person("00012", "Opat O", "11")}));
    // Key 302 decides much of the outcome: 00002 and 00007 have pay but no base, and are still
    // listed, while 00006 has a base and a deducted share and is left out because of his kind of
    // activity.
    const std::vector<tSheetLine> lines = {
        Line("00001", 180, 30000), Line("00001", 302, 30000), Line("00001", 313, 1350),
        // An agreement below the small-scale limit of 2026 (4 500) and at it.
        Line("00002", 180, 3000), Line("00003", 180, 4500), Line("00003", 302, 4500), Line("00003", 313, 203),
        // Two relations of one person.
        Line("00004", 180, 20000), Line("00004", 302, 20000), Line("00004", 313, 900),
        Line("00005", 180, 5000), Line("00005", 302, 5000), Line("00005", 313, 225),
        Line("00006", 180, 9000), Line("00006", 302, 9000), Line("00006", 313, 405),
        Line("00007", 180, 1000), Line("00008", 180, 0), Line("00008", 101, 100),
        Line("00010", 180, 10000), Line("00010", 302, 10000), Line("00010", 313, 450),
        Line("00011", 180, 10000), Line("00011", 302, 10000), Line("00011", 313, 450), Line("00011", 7, 3),
        Line("00012", 180, 2000),
        // Not in the employee file, with a deducted share.
        Line("00009", 313, 100),
    };
    WriteData("ml.dta", Bytes(lines));
    ASSERT_TRUE(Run());
    // The number column counts persons within one insurer. 00002 has no base from his agreement
    // and 00005 is a second relation, so both rows have a blank there; 00009 belongs to another
    // insurer, so his count starts again at 1.
    const struct {
        const char* pn;
        const char* lead;  // the number column and the number, the birth number
        std::string ends;  // the line's code and note
    } listed[] = {
        {"00001", "    1 00001 8503051201", ""},
        {"00002", "      00002 8503051202", "doh.opr.čin"_cp},
        {"00003", "    2 00003 8503051203", "doh.opr.čin"_cp},
        {"00004", "    3 00004 8503051204", ""},
        {"00005", "      00005 8503051204", "DRUHÝ2"_cp},
        {"00007", "    4 00007 8503051207", ""},
        {"00010", "    5 00010 8553051210", ""},
        {"00011", "    6 00011 9912319999", "NEMOC-část"_cp},
        {"00009", "    1 00009           ", "doh.opr.pr."},
    };
    for (const auto& l : listed) {
        SCOPED_TRACE(l.pn);
        const std::string lead = l.lead;
        // Cuts off the six characters of the number column, so the row is searched for by personal
        // and birth number alone and the column is compared separately below.
        const std::vector<std::string> rows = ReportLinesWith(lead.substr(6));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].substr(0, lead.size()), lead);
        const std::string line = CutBlanksRight(rows[0]);
        const std::string& end = l.ends;
        EXPECT_EQ(line.substr(line.size() - end.size()), end);
        // An empty end would match any line, so a row without a note has to end in the digit 0
        // instead; a stray code or note would fail here.
        if (end.empty()) {
            EXPECT_EQ(line.back(), '0') << line;
        }
    }
    // Neither a row nor an item may exist for those left out: the excluded kind of activity, the
    // leaver, and the agreement to complete a job.
    for (const char* pn : {"00006", "00008", "00012"}) {
        EXPECT_TRUE(ReportLinesWith(std::string(pn) + " ").empty()) << pn;
        EXPECT_EQ(Item(pn, "10057"), "(none)") << pn;
    }
    // Six of the VZP are counted; the number missing from the employees is
    // listed under insurer 0.
    EXPECT_EQ(Key("ZDRP.WRK", "VZPPOC"), "     6");
    // Without an employee record or a base there is nothing to compute a share from, so the item
    // takes the deducted 100 as it is.
    EXPECT_EQ(Item("00009", "10371"), "100");
    EXPECT_FALSE(ReportLinesWith("ZDRAVOTNÍ POJIŠŤOVNA 00 - "_cp).empty());
}

// Both health items of every form of the month, as the report requires them
// of every form: an agreement to complete a job below its limit has no row
// and a further relation's premium is in its main relation's row, so their
// forms state the nothing they pay; an item of a number without a form of
// the month goes. Done again, the step leaves the same.
TEST_F(HealthOverview, EveryFormOfTheMonthStatesItsHealthInsurance) {
    tEmployee further = Insured("00003", "Adam A", 1);
    // The link names the main relation, 00001, and moves this relation's premium there.
    further.linkText = "KAM:00001";
    WriteData("pr2000.dta", Bytes(std::vector<tEmployee>{Insured("00001", "Adam A", 1),
                                                         Insured("00002", "Svoboda Petr", 1, "11 T"), further}));
    WriteData("ml.dta", Bytes(std::vector<tSheetLine>{Line("00001", 180, 30000), Line("00001", 302, 30000),
                                                      Line("00001", 313, 1350), Line("00002", 180, 9000),
                                                      Line("00003", 180, 5000), Line("00003", 302, 5000),
                                                      Line("00003", 313, 225)}));
    // The items as the transfer leaves them.
    tJmhzItemStore transferred;
    // Item 10012 is what tells that a number has a form in the month. 00077 is left without it, so
    // both its health items must disappear; the amounts 5 and 9 are leftovers that the step has to
    // replace.
    for (const char* pn : {"00001", "00002", "00003", "00077"}) {
        if (std::string(pn) != "00077")
            transferred.SetItem({.employee = pn, .child = "", .itemId = "10012", .value = std::string("id-") + pn});
        transferred.SetItem({.employee = pn, .child = "", .itemId = "10371", .value = "       5"});
        transferred.SetItem({.employee = pn, .child = "", .itemId = "10482", .value = "       9"});
    }
    WriteData(JmhzMonthFileName(2026, 3), transferred.Bytes());
    // 00001 pays 1350 + 225 = 1575. The employer's part is 4050 + 675 = 4725 less that, 3150.
    const struct {
        const char* pn;
        const char* employee;  // item 10371
        const char* employer;  // item 10482
    } cases[] = {
        {"00001", "1575", "3150"},  // both relations' premium
        {"00002", "0", "0"},
        {"00003", "0", "0"},
        {"00077", "(none)", "(none)"},
    };
    // The second run meets the items of the first. Were the amounts added to those already stored,
    // 10371 of 00001 would read 3150.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(Run());
        for (const auto& c : cases) {
            EXPECT_EQ(Item(c.pn, "10371"), c.employee) << c.pn;
            EXPECT_EQ(Item(c.pn, "10482"), c.employer) << c.pn;
        }
    }
}

// The key prefix and the ministry's mark are both looked up by the shown name, not the stored one,
// so the stored name has to go through InsurerShownName first. An empty prefix means that the
// insurer has no keys of its own.
TEST(HealthNames, InsurersAreKnownByTheirNames) {
    const struct {
        std::string stored, shown;
        std::string_view keys;
        bool ministry;
    } cases[] = {
        {"VZP", "VZP", "VZP", false},
        {"Všeobecná zdrav."_cp, "Všeobecná zdrav."_cp, "VZP", false},
        {"Oborová"_cp, "Oborová"_cp, "OBOR", false},
        {"Česká průmyslová"_cp, "Česká průmyslová"_cp, "HUT", false},
        {"Hutnická (Česká prů"_cp, "Česká průmyslová"_cp, "HUT", false},
        {"Vojenská"_cp, "Vojenská"_cp, "", false},
        {"Ministerstva vnitra", "Ministerstva vnitra", "", true},
        {"Zdrav.poj. ministerstva", "Zdrav.poj. ministerstva", "", true},
        {"Zaměstnanecká pojišť.min"_cp, "Zaměstnanecká pojišť.min"_cp, "", false},
    };
    for (const auto& c : cases) {
        // The names are kept in code page 1250, so they are converted to UTF-8 to be readable in a
        // failure message.
        SCOPED_TRACE(Cp1250ToUtf8(c.stored));
        EXPECT_EQ(InsurerShownName(c.stored), c.shown);
        EXPECT_EQ(InsurerKeyPrefix(c.shown), c.keys);
        EXPECT_EQ(IsInteriorMinistryInsurer(c.shown), c.ministry);
    }
}

// The order of the rows: the text of the insurer "###", the name without
// diacritics in capitals, the code "##" and the personal number, compared
// as one text.
TEST(HealthOrder, RowsAreOrderedByInsurerNameCodeAndNumber) {
    const auto row = [](int insurer, const std::string& name, int code, const std::string& pn) {
        tHealthRow r{};
        r.insurer = insurer;
        r.name = name;
        r.code = static_cast<std::uint8_t>(code);
        r.personalNo = pn;
        return r;
    };
    // As one text, insurer 1 with "Nov", code 10 and 00009 begins "  1NOV10" and a "Nova" begins "
    // 1NOVA"; the digit 1 sorts before A, so the shorter name comes first. Right alignment puts
    // insurer 2 before 10 and code 2 before code 10, as a blank sorts before a digit.
    const struct {
        const char* what;
        tHealthRow first, second;
    } cases[] = {
        {"insurer before name", row(2, "Adam", 0, "00001"), row(10, "Adam", 0, "00001")},
        {"no insurer first", row(0, "Zeman", 0, "00009"), row(1, "Adam", 0, "00001")},
        {"without diacritics", row(1, "Čech"_cp, 0, "00009"), row(1, "Dub", 0, "00001")},
        {"in capitals", row(1, "adam", 0, "00009"), row(1, "Bílý"_cp, 0, "00001")},
        {"S with a caron as S", row(1, "Šťastný"_cp, 0, "00009"), row(1, "Tichý"_cp, 0, "00001")},
        {"a shorter name meets the code", row(1, "Nov", 6, "00009"), row(1, "Nova", 0, "00001")},
        {"the code's digits before letters", row(1, "Nov", 10, "00009"), row(1, "Nova", 0, "00001")},
        {"code 2 before code 10", row(1, "Nova", 2, "00009"), row(1, "Nova", 10, "00001")},
        {"the personal number last", row(1, "Nova", 0, "00001"), row(1, "Nova", 0, "00002")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sorting needs a strict order: the reverse comparison must be false, and so must that of
        // a row with itself.
        EXPECT_TRUE(HealthRowLess(c.first, c.second));
        EXPECT_FALSE(HealthRowLess(c.second, c.first));
        EXPECT_FALSE(HealthRowLess(c.first, c.first));
    }
}

TEST(HealthRecord, TheInsurersRecordIsDueOnThePayDayOfTheNextMonth) {
    // The fields have fixed widths: eight characters of the company number, "00" and three of the
    // insurer's code, year and month, five for the count, ten each for the bases and the premium,
    // then the due date and nine blanks. A payday of 15 gives 15042026 for March 2026, and
    // December 2025 has to carry into the next year, 15012026.
    const struct {
        int month, year;
        const char* line;
    } cases[] = {
        {3, 2026, "2748315100111202603    2     30000      4050" "15042026 " "        "},
        {12, 2025, "2748315100111202512    2     30000      4050" "15012026 " "        "},
    };
    for (const auto& c : cases) {
        tInsurerGroup g;
        g.insurer = 1;
        g.count = 2;
        g.bases = 30000;
        g.premium = 4050;
        g.code = "111";
        tInsurerOutputs o;
        o.month = c.month;
        o.year = c.year;
        o.company.ico = "27483151";
        o.company.payday = "15";
        EXPECT_EQ(InsurerRecordLine(g, o), c.line);
    }
}

// A month in which six employees have the same wage at six insurers, so every group has a base of
// 20000, a premium of 2700 and an employee's share of 900. 00007 joins 00004 at insurer 6 and has
// no base.
class HealthGroups : public HealthTest {
protected:
    void SetUp() override {
        HealthTest::SetUp();
        WriteData("pr2000.dta", Bytes(std::vector<tEmployee>{
                                    Insured("00001", "Adam A", 1), Insured("00002", "Bedna B", 3),
                                    Insured("00003", "Cibule C", 4), Insured("00004", "Dub D", 6),
                                    Insured("00005", "Eliáš E"_cp, 2), Insured("00006", "Fiala F", 24),
                                    Insured("00007", "Gábor G"_cp, 6)}));
        std::vector<tSheetLine> lines;
        for (const char* pn : {"00001", "00002", "00003", "00004", "00005", "00006"}) {
            lines.push_back(Line(pn, 180, 20000));
            lines.push_back(Line(pn, 302, 20000));
            lines.push_back(Line(pn, 313, 900));
        }
        // A ministry's employee without a base.
        lines.push_back(Line("00007", 180, 1000));
        WriteData("ml.dta", Bytes(lines));
        // Only two accounts exist beforehand. ZP01 carries February's amount of 99, which must be
        // replaced and not added to; the tax account must come through unchanged.
        tLevyAccount tax{}, vzp{};
        tax.code = "DANZ";
        tax.account = "713-77622561";
        vzp.code = "ZP01";
        vzp.account = "2001";
        vzp.month = 2;
        vzp.amount = 99;
        WriteData("mzodv.dta", Bytes(std::vector<tLevyAccount>{tax, vzp}));
    }
    // Gives each account as code=amount/month, in the order of the file, so one comparison checks
    // order and contents. A zero amount is printed as blanks, hence "DANZ=     /0".
    std::vector<std::string> LevyCodes() const {
        std::vector<std::string> codes;
        for (const tLevyAccount& a : RecordsOfBytes<tLevyAccount>(ReadData("mzodv.dta")))
            codes.push_back(a.code.str() + "=" + FormatNum("#####", a.amount) + "/" + std::to_string(a.month));
        return codes;
    }
};

TEST_F(HealthGroups, EachInsurerGetsItsAccountItsFilesAndItsKeys) {
    ASSERT_TRUE(Run());
    // A new insurer's account is appended and the accounts put in order.
    EXPECT_EQ(LevyCodes(), (std::vector<std::string>{"DANZ=     /0", "ZP01= 2700/3", "ZP02= 2700/3", "ZP03= 2700/3",
                                                     "ZP04= 2700/3", "ZP06= 2700/3", "ZP24= 2700/3"}));
    // The mark of an append in progress must be gone once the accounts are in order.
    EXPECT_EQ(JobGetIn(DataPath(""), "MZODV"), "");
    // The width of a value depends on the key: the count is six characters wide for the VZP and
    // five for the other prefixes.
    const struct {
        const char* key;
        const char* value;
    } keys[] = {
        {"VZPMES", "03. 2026"}, {"VZPPOC", "     1"}, {"VZPZAKL", "   20000"}, {"VZPODV", "    2700"},
        {"HUTMES", "03. 2026"}, {"HUTPOC", "    1"},  {"OBORPOC", "    1"},   {"OBORODV", "    2700"},
    };
    for (const auto& k : keys) EXPECT_EQ(Key("ZDRP.WRK", k.key), k.value) << k.key;
    std::string wrk = ReadData("ZDRP.WRK");
    // An insurer known without a key prefix must leave no keys, not even under the start of its
    // name.
    EXPECT_EQ(wrk.find("VOJ"), std::string::npos);
    // The employer's share of each group in the order of the insurers.
    std::vector<std::string> shares;
    // The premium less the employee's share: 2700 - 900 = 1800 for each group.
    for (const tEmployerShare& s : RecordsOfBytes<tEmployerShare>(ReadData("MZZPZU.wrk")))
        shares.push_back(std::to_string(s.insurer) + ":" + FormatNum("#####", s.employerShare));
    EXPECT_EQ(shares, (std::vector<std::string>{"1: 1800", "2: 1800", "3: 1800", "4: 1800", "6: 1800", "24: 1800"}));
    // The insurer missing from the list: blank name and code.
    const std::string missing = Read("MZ_ZP24.txt");
    // The first line is a form feed and 77 blanks, 78 characters, and with its line end takes 80
    // bytes. The second line, which names the insurer, therefore starts at offset 80; other checks
    // rely on this too.
    EXPECT_EQ(missing.substr(0, 80 + 13), std::string("\x0C") + std::string(77, ' ') + "\r\nPojišťovna : "_cp);
    // Five characters after the company number hold "00" and the insurer's code, which stays blank
    // for an insurer missing from the list.
    EXPECT_EQ(ReadData("ZDRP24/27483151.txt").substr(8, 5), "00   ");
    EXPECT_EQ(Read("MZ_ZP03.txt").substr(80, 29), "Pojišťovna : Česká průmyslová"_cp);
    // 27 lines of 78.
    const std::vector<std::string> overview = ReportTextLines(Read("MZ_ZP01.txt"));
    ASSERT_EQ(overview.size(), 27u);
    for (const std::string& l : overview) EXPECT_EQ(l.size(), 78u);
    EXPECT_EQ(overview[13].substr(57), "     1" + std::string(15, ' '));
    EXPECT_EQ(ReadData("ZDRP01/27483151.txt"),
              "2748315100111202603    1     20000      270015042026         \r\n");
    // The health levy of the month in the year's overview.
    const std::vector<tPremiumMonth> months = RecordsOfBytes<tPremiumMonth>(ReadData("mzszp09.dta"));
    ASSERT_EQ(months.size(), 12u);
    // Index 2 is March. Six groups of 2700 make 16200; 00007 adds nothing, having no base.
    EXPECT_EQ(static_cast<long double>(months[2].healthPremium), 6 * 2700);
}

// Insurer 24 already has an account and the mark MZODV is set, as an interrupted run leaves them.
// The step must reuse that record: a second ZP24 would show in the list, and account 2401 would be
// lost if the record were made anew.
TEST_F(HealthGroups, AnAccountAppendedByAnEarlierRunIsNotAppendedAgain) {
    tLevyAccount tax{}, vzp{}, late{};
    tax.code = "DANZ";
    vzp.code = "ZP01";
    late.code = "ZP24";
    late.account = "2401";
    WriteData("mzodv.dta", Bytes(std::vector<tLevyAccount>{tax, vzp, late}));
    JobSetIn(DataPath(""), "MZODV", "1");
    ASSERT_TRUE(Run());
    EXPECT_EQ(LevyCodes(), (std::vector<std::string>{"DANZ=     /0", "ZP01= 2700/3", "ZP02= 2700/3", "ZP03= 2700/3",
                                                     "ZP04= 2700/3", "ZP06= 2700/3", "ZP24= 2700/3"}));
    EXPECT_EQ(RecordsOfBytes<tLevyAccount>(ReadData("mzodv.dta")).back().account.str(), "2401");
}

TEST_F(HealthGroups, TheMinistrysInsurerGetsItsNoticeAndItsKeys) {
    // Two keys are filled in beforehand to show which one wins: the company number stays as
    // entered, while the telephone is overwritten with the company's.
    ParSet(DataPath("pzpmv.dta"), "zam_ico", "12345678");
    ParSet(DataPath("pzpmv.dta"), "zam_tel", "000");
    ASSERT_TRUE(ParFlush());
    ASSERT_TRUE(Run());
    const std::vector<std::string> notice = ReportTextLines(Read("MZZPMV.TXT"));
    // The name is padded to 26 characters ("Dub D" and 21 blanks, "Gábor G" and 19), and the two
    // amounts take 25, left blank for the employee without a base.
    const std::vector<std::string> employees = {
        " 8503051234   Dub D" + std::string(21, ' ') + "    " + "         20000       2700",
        " 8503051234   Gábor G"_cp + std::string(19, ' ') + "    " + std::string(25, ' '),
    };
    ASSERT_GE(notice.size(), 24u);
    EXPECT_EQ(CutBlanksRight(notice[21]), CutBlanksRight(employees[0]));
    EXPECT_EQ(CutBlanksRight(notice[22]), CutBlanksRight(employees[1]));
    EXPECT_EQ(CutBlanksRight(notice[23]), std::string(40, ' ') + "Celkem       20000       2700");
    // The work file of the notice must be removed once the notice is written.
    EXPECT_FALSE(Has("zpmv.wrk"));
    // The count is 2 because the employee without a base is counted too, though the base and the
    // premium come from the other one alone.
    const struct {
        const char* key;
        std::string value;
    } keys[] = {
        {"prehl_r", "x"},     {"zam_ulice", "28. října "_cp}, {"zam_cp", "15/3"},      {"zam_ico", "12345678"},
        {"zam_tel", "466123456"}, {"mes", "03"},              {"rok", "2026"},         {"pocet", "    2"},
        {"vym_zakl", "   20000"}, {"pojist", "    2700"},     {"zam_psc", "53002"},
    };
    for (const auto& k : keys) EXPECT_EQ(Key("pzpmv.dta", k.key), k.value) << k.key;
}

TEST_F(HealthGroups, TheStreetIsSplitAsTheCompanyWindowSplitsIt) {
    // The last word is split off as the house number when it is made of digits and a slash; "12a"
    // stays in the street and leaves the number empty.
    const struct {
        std::string street, name, number;
    } cases[] = {
        {"28. října 15/3"_cp, "28. října "_cp, "15/3"},
        {"Hlavní 12a"_cp, "Hlavní 12a"_cp, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Cp1250ToUtf8(c.street));
        company.street = c.street;
        ASSERT_TRUE(Run());
        EXPECT_EQ(CutBlanksRight(Key("pzpmv.dta", "zam_ulice")), CutBlanksRight(c.name));
        // The second case runs over the keys of the first, so the stored 15/3 has to be
        // overwritten with an empty value rather than left standing.
        EXPECT_EQ(Key("pzpmv.dta", "zam_cp"), c.number);
    }
}

TEST_F(HealthGroups, AMonthWithoutTheMinistrysEmployeesLeavesItsKeysAlone) {
    WriteData("pr2000.dta", Bytes(std::vector<tEmployee>{Insured("00001", "Adam A", 1)}));
    WriteData("ml.dta", Bytes(std::vector<tSheetLine>{Line("00001", 302, 1000)}));
    // The file is compared byte for byte afterwards, so even rewriting it with further keys would
    // fail.
    WriteData("pzpmv.dta", "mes : 02\r\n");
    ASSERT_TRUE(Run());
    EXPECT_EQ(ReadData("pzpmv.dta"), "mes : 02\r\n");
    EXPECT_FALSE(Exists("MZZPMV.TXT"));
}

// With the switch on, the insurer's overview is written scrambled, while the insurer's record, the
// keys and the items have to stay readable.
TEST_F(HealthGroups, ScrambledDataScrambleTheInsurersOverviewOnly) {
    SetScrambleKey("klic");
    SetScrambleSwitch(true);
    // The employee file as it is stored while the switch is on.
    std::vector<tEmployee> employees = RecordsOfBytes<tEmployee>(ReadData("pr2000.dta"));
    // WriteData stores bytes as they are given, so the records are scrambled here by hand; the
    // step expects them so while the switch is on.
    for (tEmployee& e : employees) ScrambleEmployee(e);
    WriteData("pr2000.dta", Bytes(employees));
    ASSERT_TRUE(Run());
    // Turned off before the results are read, so that the checks and later tests work without it.
    SetScrambleSwitch(false);
    const std::string overview = Read("MZ_ZP01.txt");
    EXPECT_EQ(overview.find("Pojišťovna"_cp), std::string::npos);
    // Each line is scrambled on its own and keeps its length, so the second one still starts at
    // offset 80 and its 78 characters can be unscrambled alone.
    EXPECT_EQ(UnscrambleText(overview.substr(80, 78), "klic").substr(0, 16), "Pojišťovna : VZP"_cp);
    EXPECT_EQ(ReadData("ZDRP01/27483151.txt").substr(0, 13), "2748315100111");
    EXPECT_EQ(Key("ZDRP.WRK", "VZPMES"), "03. 2026");
    EXPECT_EQ(Item("00001", "10057"), "8503051234");
}

// Keys 101 and 385 are not among those that make a health row, so the file of sheets is valid but
// no insurer gets a group. The step succeeds with a single page, counted by its one form feed, and
// an empty file of employer shares.
TEST_F(HealthOverview, AMonthWithoutQualifyingLinesGivesOnlyTheRecapitulation) {
    WriteData("pr2000.dta", Bytes(std::vector<tEmployee>{Insured("00001", "Adam A", 1)}));
    WriteData("ml.dta", Bytes(std::vector<tSheetLine>{Line("00001", 101, 1000), Line("00001", 385, 1000)}));
    // Last year's overview: January begins it anew.
    std::vector<tPremiumMonth> last(12);
    // Every month gets values that differ from an empty record, so any month not cleared by the
    // January run shows up below.
    for (tPremiumMonth& m : last) {
        m.socialPremium = 5;
        m.healthPremium = 7;
        m.text = std::string(30, 'x');
    }
    WriteData("mzszp09.dta", Bytes(last));
    ASSERT_TRUE(Run(1, 2026));
    const std::string report = Read("MZ960126.TXT");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\x0C'), 1);
    EXPECT_NE(report.find("Nejsou data"), std::string::npos);
    EXPECT_NE(report.find("ZDRAVOTNÍ POJIŠTĚNÍ ZA OBDOBÍ : 01/2026"_cp), std::string::npos);
    EXPECT_FALSE(Exists("MZ_ZP01.txt"));
    EXPECT_EQ(ReadData("MZZPZU.wrk"), "");
    const std::vector<tPremiumMonth> months = RecordsOfBytes<tPremiumMonth>(ReadData("mzszp09.dta"));
    ASSERT_EQ(months.size(), 12u);
    for (const tPremiumMonth& m : months) {
        EXPECT_EQ(static_cast<long double>(m.socialPremium), 0);
        EXPECT_EQ(static_cast<long double>(m.healthPremium), 0);
        EXPECT_EQ(m.text.str(), std::string(30, ' '));
    }
}

// Both refusals must come before the first write, so the whole set of files is compared, not only
// the outputs.
TEST_F(HealthOverview, RefusesAMonthWithoutItsFilesAndWritesNothing) {
    const struct {
        const char* missing;
        std::string message;
    } cases[] = {
        {"pr2000.dta", "Neexistuje soubor pracovníků"_cp},
        {"ml.dta", "Nemáte provedeny čisté mzdy"_cp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // Both files are written again in each case, as the case before has emptied one of them;
        // an empty file counts as a missing one.
        WriteData("pr2000.dta", Bytes(std::vector<tEmployee>{Insured("00001", "Adam A", 1)}));
        WriteData("ml.dta", Bytes(std::vector<tSheetLine>{Line("00001", 302, 1000)}));
        WriteData(c.missing, "");
        const auto before = Files();
        const Status s = Run();
        EXPECT_FALSE(s);
        EXPECT_EQ(s.error(), c.message);
        EXPECT_EQ(Files(), before);
    }
}

// The step done again, for example after a kill, leaves the items of one
// step: the two it adds to are added once.
TEST_F(HealthGroups, DoneAgainItLeavesWhatOneStepLeaves) {
    ASSERT_TRUE(Run());
    const auto once = Files();
    ASSERT_TRUE(Run());
    EXPECT_EQ(Files(), once);
    // Added a second time, the share would read 1800.
    EXPECT_EQ(Item("00001", "10371"), "900");
}

TEST_F(HealthGroups, PrintedTheReportReadsAsItsText) {
    ASSERT_TRUE(Run());
    ExpectPrintedAsItReads("MZ960326");
}

// Killed at each change of a file and done again: every file, key and item
// as one uninterrupted step leaves them.
TEST_F(HealthGroups, KilledAtAnyWriteAndDoneAgainLeavesWhatOneStepLeaves) {
    // A new insurer's account, the ministry's notice and the VZP's keys.
    WriteData("pr2000.dta", Bytes(std::vector<tEmployee>{Insured("00001", "Adam A", 1), Insured("00004", "Dub D", 6),
                                                         Insured("00006", "Fiala F", 24)}));
    // There are no deductions here, so each of the three employees has 900 not deducted and
    // MZNESRAZ must end at 2700.
    WriteData("ml.dta", Bytes(std::vector<tSheetLine>{Line("00001", 302, 20000), Line("00004", 302, 20000),
                                                      Line("00006", 302, 20000)}));
    // An item of the month that another step set stays as it is.
    tJmhzItemStore other;
    other.SetItem({.employee = "00001", .child = "", .itemId = "10286", .value = "x"});
    WriteData(JmhzMonthFileName(2026, 3), other.Bytes());
    const auto before = Files();
    ASSERT_TRUE(Run());
    ResetKeyFiles();
    const auto once = Files();
    // Puts everything back to the state before the step: files it added are removed, then the
    // insurers' directories, and the earlier bytes are written back. The two job keys are cleared
    // as well, since a mark or sum left by one round would falsify the next.
    const auto restore = [&] {
        for (const auto& [name, bytes] : Files())
            if (!before.contains(name)) std::filesystem::remove(dir_ / name);
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data"))
            if (e.is_directory() && e.path().filename().string().starts_with("ZDRP")) std::filesystem::remove_all(e.path());
        for (const auto& [name, bytes] : before) Write(name, bytes);
        JobSetIn(DataPath(""), "MZODV", "");
        JobSet("MZNESRAZ", "");
    };
    bool ranThrough = false;
    // Each round kills the child one file change later than the last, until a child gets through
    // the whole step. The limit of 200 only stops the loop if that never happens.
    for (int killAt = 1; killAt < 200 && !ranThrough; ++killAt) {
        SCOPED_TRACE(killAt);
        restore();
        // The step runs in a child process, so that the kill ends the child and the test goes on
        // in the parent with whatever was left on the disk.
        const pid_t pid = ::fork();
        if (pid == 0) {
            KillAtFileChange(killAt);
            (void)Run();
            // Disarms the kill once the step is through; _exit then leaves without the test
            // framework's clean-up, which belongs to the parent.
            KillAtFileChange(0);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // True only if the child left through _exit, not if a signal ended it. That last round is
        // checked like the others, as a step done twice.
        ranThrough = WIFEXITED(status);
        // As the next start does.
        ResetKeyFiles();
        // Writes begun by the killed child are completed from their journals first; the step done
        // again must start from whole files.
        ASSERT_TRUE(FinishJournals());
        ASSERT_TRUE(Run());
        ResetKeyFiles();
        const auto after = Files();
        std::vector<std::string> differ;
        // Compared in both directions: the first loop finds files missing or changed, the second
        // finds extra ones. Collecting the names shows every difference of a round at once.
        for (const auto& [name, bytes] : once)
            if (!after.contains(name) || after.at(name) != bytes) differ.push_back(name);
        for (const auto& [name, bytes] : after)
            if (!once.contains(name)) differ.push_back(name);
        EXPECT_EQ(differ, std::vector<std::string>{});
        EXPECT_EQ(CutBlanks(JobGet("MZNESRAZ")), "2700");
    }
    // Without this, a loop stopped by its limit would pass although later file changes were never
    // tried.
    EXPECT_TRUE(ranThrough);
}

// The closing's step D runs the overview; without it the step only refuses.
TEST_F(HealthGroups, TheClosingRunsItInStepD) {
    ClosingSteps steps = DeliveredClosingSteps();
    tClosingContext c;
    c.law = &DeliveredLaw();
    c.period.month = "03";
    c.period.year = "2026";
    c.company = company;
    // A reference into the table, so the same step is run first without and then with the overview
    // installed.
    auto& step = steps[static_cast<std::size_t>(ClosingStepId::HealthOverview)];
    EXPECT_EQ(step.letter, 'D');
    EXPECT_EQ(step.next, 'E');
    // The step succeeds even when no overview is registered, since the sheets are there; it just
    // writes no report.
    ASSERT_TRUE(step.work(c));
    EXPECT_FALSE(Exists("MZ960326.TXT"));
    InstallHealthOverview();
    ASSERT_TRUE(step.work(c));
    EXPECT_TRUE(Exists("MZ960326.TXT"));
    EXPECT_EQ(Key("ZDRP.WRK", "VZPPOC"), "     1");
    // Taken out again, so later tests of the process do not find the overview offered.
    Modules().Remove(handover::kHealthOverview.name);
}

}  // namespace
}  // namespace zido::testing
