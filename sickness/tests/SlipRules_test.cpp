#include "sickness/SlipRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

TEST(SlipChecks, SlipNumbers) {
    for (const std::string bad : {"", "       ", "0000000", "00a0012", "12.5"})
        EXPECT_EQ(SlipNumberRefusal(bad), "Evid.číslo musí obsahovat jen číslice !"_cp) << bad;
    EXPECT_EQ(SlipNumberRefusal("0000012"), "");
    EXPECT_EQ(SlipNumberTakenMessage("0000012"), "Evid.číslo 0000012 již existuje ! "_cp);
}

TEST(SlipChecks, DatesAreCompletedByTheCallerMode) {
    struct tCase {
        std::string typed;
        int mode;
        std::string date, error;
    };
    const std::string wrong = "Chybné datum"_cp;
    const std::vector<tCase> cases = {
        {"00003112", 0, "31122008", ""}, {"00000015", 0, "", wrong},       {"00000015", 1, "15032009", ""},
        {"00000103", 1, "01032009", ""}, {"00003002", 0, "", wrong},       {"15032008", 0, "15032008", ""},
        {"31042008", 1, "", wrong},      {"00000000", 0, "00000000", ""}, {"        ", 1, "        ", ""},
        {"00000099", 1, "", wrong},      {"00002902", 0, "29022008", ""},
        // Letters make no day of the digits before them; a 29 February of
        // a year that is no leap year is none.
        {"0101xx99", 0, "", wrong},      {"000015xx", 1, "", wrong},      {"29022100", 0, "", wrong},
    };
    for (const tCase& c : cases) {
        const tCompletedDate d = CompleteSlipDate(c.typed, c.mode, "032009");
        EXPECT_EQ(d.date, c.date) << c.typed << " mode " << c.mode;
        EXPECT_EQ(d.error, c.error) << c.typed << " mode " << c.mode;
    }
}

TEST(SlipChecks, TheLimitsOfTheStartYearComeFromTheTable) {
    std::string text;
    ASSERT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
    const Result<LegalYears> table = LegalYears::OfText(text);
    ASSERT_TRUE(table) << table.status().error();
    using tLimits = std::optional<std::pair<double, double>>;
    EXPECT_EQ(ProposedLimits(*table, "05032008"), tLimits(std::make_pair(550.0, 790.0)));
    EXPECT_EQ(ProposedLimits(*table, "05012009"), tLimits(std::make_pair(610.0, 870.0)));
    EXPECT_EQ(ProposedLimits(*table, "05032007"), std::nullopt);
    EXPECT_EQ(ProposedLimits(*table, "05032010"), std::nullopt);
    EXPECT_EQ(ProposedLimits(*table, "        "), std::nullopt);
}

TEST(SlipChecks, TheRecordedAbsence) {
    struct tCase {
        std::string info, kind, end;
        long double days;
    };
    const std::vector<tCase> cases = {
        {"30 080310 012", "NEMO", "10032008", 12}, {"32 991231 003", "OCR ", "31121999", 3},
        {"33 080310 100", "MAT.", "10032008", 100}, {"NEMO10032008012", "NEMO", "10032008", 12},
        {"", "", "", 0},
    };
    for (const tCase& c : cases) {
        const tRecordedAbsence a = ParseRecordedAbsence(c.info);
        EXPECT_EQ(a.kind, c.kind) << c.info;
        EXPECT_EQ(a.end, c.end) << c.info;
        EXPECT_EQ(a.days, c.days) << c.info;
    }
    const tRecordedAbsence sick = ParseRecordedAbsence("30 080310 012");
    EXPECT_EQ(ContinuedDays(sick, "NEMOC", "11032008"), 12);
    EXPECT_EQ(ContinuedDays(sick, "NEMOC", "12032008"), std::nullopt);  // a day between
    EXPECT_EQ(ContinuedDays(sick, "OCR  ", "11032008"), std::nullopt);
    EXPECT_EQ(ContinuedDays({}, "NEMOC", "11032008"), std::nullopt);
}

TEST(SlipChecks, TheMaternityEnd) {
    EXPECT_EQ(CheckMaternityEnd("15 03 2008", "31032008").message,
              "V pracovníkovi máte nastaven konec mateřské dovolené na :15032008"_cp);
    EXPECT_EQ(CheckMaternityEnd("15032008", "31032008").endDate, "15032008");
    EXPECT_EQ(CheckMaternityEnd("15042008", "31032008").message, "");
    EXPECT_EQ(CheckMaternityEnd("15042008", "31032008").endDate, "31032008");
    for (const std::string bad : {"", "3102200", "31022008"}) {
        const tMaternityCheck c = CheckMaternityEnd(bad, "31032008");
        EXPECT_EQ(c.message, "V pracovníkovi máte nastaven špatně konec mateřské dovolené na :"_cp + bad + "." +
                                 " Nelze tedy zkontrolovat konec mat.dov."_cp);
        EXPECT_EQ(c.endDate, "31032008");
    }
}

TEST(SlipChecks, ASlipAcrossTheEndOfAugust2008IsRefused) {
    const std::string refusal = "Tento případ náhrady musíte vykázat pomocí 2 zápisů. Srpen zvlášť a září také zvlášť!"_cp;
    struct tCase {
        std::string kind, from, to;
        bool refused;
    };
    const std::vector<tCase> cases = {
        {"NEMOC", "30082008", "02092008", true},  {"NEMOC", "31082008", "30092008", true},
        {"NEMOC", "29082008", "02092008", false}, {"NEMOC", "31082008", "31082008", false},
        {"KARAN", "30082008", "05092008", false}, {"OCR  ", "31082008", "02092008", false},
        {"MAT.D", "31082008", "02092008", false}, {"PURAZ", "31082009", "02092009", false},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(AugustSeptemberRefusal(c.kind, c.from, c.to), c.refused ? refusal : "") << c.kind << c.from << c.to;
}

TEST(SlipChecks, RulesOfAnExistingSlip) {
    EXPECT_TRUE(SlipOf2007Rules("HM-Pravidlo 2007"));
    EXPECT_FALSE(SlipOf2007Rules("HM-Pravidlo 2008; Poč.plac.d.1-3: 3 za 60% z vym.z."_cp));
    EXPECT_FALSE(SlipOf2007Rules("Zadáno ručně "_cp));
}

tSickSlip2008 SlipRecord(const std::string& number, const std::string& personalNo, const std::string& kind = "NEMOC",
                         const std::string& from = "01032008", const std::string& to = "10032008") {
    tSickSlip2008 s{};
    s.slipNo = number;
    s.personalNo = personalNo;
    s.kind = kind;
    s.fromDate = from;
    s.toDate = to;
    return s;
}

class SlipFile : public DataFolderTest {
protected:
    void WriteSlips(const std::vector<tSickSlip2008>& slips) {
        Write("data/mznl2008.dta", std::string_view(reinterpret_cast<const char*>(slips.data()),
                                                    slips.size() * sizeof(tSickSlip2008)));
    }
    std::vector<std::string> Slips() const {
        std::vector<std::string> out;
        for (const tSickSlip2008& s : RecordsOfBytes<tSickSlip2008>(Read("data/mznl2008.dta")))
            out.push_back(s.slipNo.str() + " " + s.personalNo.str() + " " + s.kind.str() + " " + s.fromDate.str());
        return out;
    }
    long double Next() {
        tRecordTable t;
        t.Open(kSlip2008File, {.recordSize = sizeof(tSickSlip2008)});
        const long double n = NextSlipNumber(t);
        t.Close();
        return n;
    }
};

TEST_F(SlipFile, ANewSlipIsNumberedAboveTheHighest) {
    EXPECT_EQ(Next(), 1);  // an empty file
    const tSickSlip2008 deleted = DeletedSlip(SlipRecord("0000009", "00002"), tSickSlip2008{});
    WriteSlips({SlipRecord("0000003", "00001"), SlipRecord("0000009", "00002"), deleted});
    EXPECT_EQ(Next(), 10);
}

TEST_F(SlipFile, FindsASlipByNumberAndPersonalNumber) {
    WriteSlips({SlipRecord("0000003", "00001"), SlipRecord("0000004", "00002"), SlipRecord("0000004", "00003")});
    tRecordTable t;
    t.Open(kSlip2008File, {.recordSize = sizeof(tSickSlip2008)});
    EXPECT_EQ(FindSlip(t, 4, "00003"), 3);
    EXPECT_EQ(FindSlip(t, 4, "00001"), 0);
    EXPECT_EQ(FindSlipNumber(t, "00004", 0), 2);
    EXPECT_EQ(FindSlipNumber(t, "0000004", 2), 3);
    EXPECT_EQ(FindSlipNumber(t, "0000005", 0), 0);
    t.Close();
}

TEST_F(SlipFile, TheSortLeavesOutDeletedSlipsAndOrdersByNumber) {
    tSickSlip2008 blank = SlipRecord("0000007", "     ");
    WriteSlips({SlipRecord("0000005", "00002", "NEMOC", "01032008"), SlipRecord("0000002", "00001"),
                DeletedSlip(SlipRecord("0000003", "00003"), tSickSlip2008{}), blank,
                SlipRecord("0000005", "00002", "NEMOC", "01022008")});
    JobSetIn(DataPath(""), "MZNL2008", "2");
    const Result<bool> sorted = SortSlipFile();
    ASSERT_TRUE(sorted);
    EXPECT_TRUE(*sorted);
    EXPECT_EQ(Slips(), (std::vector<std::string>{"0000002 00001 NEMOC 01032008", "0000005 00002 NEMOC 01022008",
                                                 "0000005 00002 NEMOC 01032008"}));
    EXPECT_EQ(JobGetIn(DataPath(""), "MZNL2008"), "");
    const std::string protocol = Read("data/PROTOKOL.PRT");
    EXPECT_NE(protocol.find("Start - Třízení mznl2008.DTA, n=         5"_cp), std::string::npos) << protocol;
    EXPECT_NE(protocol.find("KONEC - Třízení mznl2008.DTA, n=         3"_cp), std::string::npos) << protocol;
}

TEST_F(SlipFile, NoSortWhileAnotherStationHoldsTheFile) {
    WriteSlips({SlipRecord("0000005", "00002"), DeletedSlip(SlipRecord("0000003", "00003"), tSickSlip2008{})});
    OtherStation other;
    other.Holds(dir_ / "data", "mznl2008.dta", 'R');
    const Result<bool> sorted = SortSlipFile();
    other.Ends(dir_ / "data");
    ASSERT_TRUE(sorted);
    EXPECT_FALSE(*sorted);
    EXPECT_EQ(Slips().size(), 2u);
}

TEST_F(SlipFile, DeletionAndThePeriodOfEnding) {
    tSickSlip2008 tmpl{};
    tmpl.note2 = "";
    const tSickSlip2008 s = SlipRecord("0000004", "00007", "NEMOC", "01032008", "10032008");
    const tSickSlip2008 d = DeletedSlip(s, tmpl);
    EXPECT_EQ(d.personalNo.str(), "00007");
    EXPECT_EQ(d.kind.str(), ".....");
    EXPECT_EQ(d.slipNo.str(), "");
    EXPECT_EQ(DeletionProtocol(s), "Zrušení nemoc.lístku: 0000004 osč.00007 01032008-10032008"_cp);
    struct tCase {
        std::string to, from, until;
        bool deleted;
    };
    const std::vector<tCase> cases = {
        {"10032008", "01032008", "31032008", true}, {"10032008", "11032008", "31032008", false},
        {"10032008", "01022008", "09032008", false}, {"10032008", "", "10032008", true},
        {"", "", "31032008", true},                 {"", "01032008", "31032008", false},
        {"10032008", "10032008", "", true},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(EndedInPeriod(SlipRecord("1", "00001", "NEMOC", "01032008", c.to), c.from, c.until), c.deleted)
            << c.to << " " << c.from << "-" << c.until;
}

}  // namespace
}  // namespace zido::testing
