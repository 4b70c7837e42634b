// The month's social-insurance list up to 2022: June 2020 with and without
// the waiver ANTIVIRUS C and March 2022 with the isolation supplements,
// computed by hand, the reports line for line, and the list as the
// closing's step C runs it.
#include "social/SocialInsuranceList2022.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "closing/MonthClosing.h"
#include "closing/PremiumOverview.h"
#include "closing/tests/closing_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "net/NetForeign.h"
#include "platform/os/files.h"
#include "registers/MZStaty.h"
#include "services/codepage.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "social/SocialInsuranceList.h"
#include "social/tests/kill_fixture.h"

namespace zido::testing {
namespace {

tEmployee Person2022(const std::string& pn, const std::string& kind, const std::string& leave = "00000000",
                 const std::string& mark = "") {
    tEmployee e = EmployeeRecord(pn, "Svoboda Petr " + pn);
    e.birthNoSuffix = "1234";
    e.activityKind = kind;
    e.leaveDate = leave;
    e.spare104 = mark;
    return e;
}

struct tRow {
    const char* pn;
    long double gross, base, premium;
};
// The month: gross, base and employee's premium of each employee.
constexpr tRow kRows[] = {
    {"00001", 60000, 60000, 3900},  // above the waiver's limit
    {"00002", 40000, 40000, 2600},  // below it
    {"00003", 40000, 40000, 2600},  // left out of the waiver ("v")
    {"00004", 40000, 40000, 2600},  // leaving on the month's last day
    {"00005", 40000, 40000, 2600},  // leaving on the 15th
    {"00006", 20000, 20000, 1300},  // executive
    {"00007", 3000, 0, 0},          // small-scale employment
    {"00008", 2000, 0, 0},          // agreement on work activity
    {"00009", 5000, 0, 0},          // agreement to complete a job (key 187)
    {"00010", 1000, 0, 0},          // kind 99
    {"00011", 15000, 15000, 975},   // missing from the employees
    {"00012", 10000, 10000, 650},   // sick
};

std::vector<tEmployee> Employees(int month) {
    const std::string m = month < 10 ? "0" + std::to_string(month) : std::to_string(month);
    return {
        Person2022("00001", "1    "),
        Person2022("00002", "1    "),
        Person2022("00003", "1    ", "00000000", "v"),
        Person2022("00004", "1    ", "30" + m + "2020"),
        Person2022("00005", "1    ", "15" + m + "2020"),
        Person2022("00006", "S    "),
        Person2022("00007", "1 M  "),
        Person2022("00008", "A    "),
        Person2022("00009", "1    "),
        Person2022("00010", "99   "),
        Person2022("00012", "1    "),
    };
}

std::vector<tSheetLine> Lines(bool isolation) {
    std::vector<tSheetLine> lines;
    for (const tRow& r : kRows) {
        lines.push_back(Line(r.pn, std::string(r.pn) == "00009" ? 187 : 180, r.gross));
        if (r.base != 0) lines.push_back(Line(r.pn, 301, r.base));
        if (r.premium != 0) lines.push_back(Line(r.pn, 310, r.premium));
        const std::string pn = r.pn;
        if (pn == "00012") lines.push_back(Line(pn, 7, 4));
        if (isolation && pn == "00012") lines.push_back(Line(pn, 241, 1200));
        if (isolation && pn == "00002") lines.push_back(Line(pn, 241, 370));
    }
    return lines;
}

// The change of a file at which the list is killed (0: none) and the
// changes counted so far; the locks, the markers and the temporary files
// that whole files are written into before they are put in place are not
// counted: a kill before their changes leaves the files as a kill before
// the next change counted does.
int g_killAt = 0;
int g_changes = 0;
void CountChange(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.rfind("FOT", 0) == 0 || name.ends_with(".tmp")) return;
    if (++g_changes == g_killAt) ::raise(SIGKILL);
}

tSocialMonth2022 Month(int month, int year, bool claimed) {
    tSocialMonth2022 m;
    m.month = month;
    m.year = year;
    m.employerRate = 0.248;
    m.antivirusClaimed = claimed;
    m.antivirusLimit = DeliveredLaw().Value("antivirusCLimit", year, month);
    return m;
}

TEST(SocialInsuranceList2022, TheWaiverOfJune2020ByEmployee) {
    tSocialTotals2022 t;
    const auto list = CollectSocialList2022(Lines(false), Employees(6), Month(6, 2020, true), t);
    ASSERT_EQ(list.size(), std::size(kRows));
    // The part above 52 253 of the base (act 300/2020 Sb.), the whole base of
    // those the waiver leaves out.
    const long double expected[] = {7747, 0, 40000, 0, 40000, 20000, 0, 0, 0, 0, 0, 0};
    const std::string notes[] = {"           ", "           ", "           ", "           ", "           ",
                                 "      Jedna", "      Malý "_cp, "           ", "      DOHOD", "           ",
                                 "           ", "      NEMOC"};
    const std::int32_t kinds[] = {0, 0, 0, 0, 0, 88, 0, 3, 0, 12, 200, 0};
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].personalNo);
        EXPECT_EQ(list[i].antivirusBase, expected[i]);
        EXPECT_EQ(list[i].note, notes[i]);
        EXPECT_EQ(list[i].employeeKind, kinds[i]);
    }
    EXPECT_EQ(t.keys.key187, 5000);
    // In July the limit is the same; from September there is no waiver.
    EXPECT_EQ(Month(7, 2020, true).antivirusLimit, 52253);
    EXPECT_EQ(Month(9, 2020, true).antivirusLimit, 0);
}

class SocialInsuranceStep2022 : public ClosingTest {
protected:
    static std::string Expected(const std::string& name) {
        return FileContent(std::string(ZIDO_SOCIAL_TEST_FOLDER) + "/" + name);
    }
    std::string Report(const std::string& name) const { return TodayMarked(Cp1250ToUtf8(Read(name))); }
    std::string Value(const std::string& file, const char* key) const {
        return ParGetWhole(DataPath(file), key);
    }
};

TEST_F(SocialInsuranceStep2022, MonthsOfTheOlderRulesLineForLine) {
    struct Case {
        int month, year;
        bool claimed, isolation;
        const char* report;
        const char* expected;
        // evz, eodv, evzfirma, svzantivirus, eano, ene, eizolacka, epocet_izol, eodvfirma
        std::vector<std::string> values;
    } const cases[] = {
        // 0.248 of the 107 747 the waiver leaves to pay, rounded up.
        {6, 2020, true, false, "MZ860620.TXT", "MZ860620.expected",
         {"  265000", "   17225", "", "  107747", "X", " ", "       0", "       0", "   26722"}},
        {6, 2020, false, false, "MZ860620.TXT", "MZ860620N.expected",
         {"  265000", "   17225", "  265000", "        ", " ", "X", "       0", "       0", "   65720"}},
        // The isolation supplements of two employees are taken off.
        {3, 2022, false, true, "MZ860322.TXT", "MZ860322.expected",
         {"  265000", "   17225", "  265000", "        ", " ", "X", "    1570", "       2", "   65720"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ResetKeyFiles();
        WriteData("pr2000.dta", Bytes(Employees(c.month)));
        WriteData("ml.dta", Bytes(Lines(c.isolation)));
        std::filesystem::remove(dir_ / "data" / PremiumKeyFileName(c.month, c.year));
        ASSERT_TRUE(SocialInsuranceOverview(Month(c.month, c.year, c.claimed)));
        EXPECT_EQ(Report(c.report), Expected(c.expected));
        const std::string file = PremiumKeyFileName(c.month, c.year);
        const char* const keys[] = {"evz", "eodv", "evzfirma", "svzantivirus", "eano",
                                    "ene", "eizolacka", "epocet_izol", "eodvfirma"};
        for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(Value(file, keys[i]), c.values[i]) << keys[i];
        EXPECT_EQ(CutBlanks(JobGet("MZ_PP_SP")), "8");
    }
}

// The closing's step C runs the list of its generation for the closed month.
TEST_F(SocialInsuranceStep2022, TheClosingRunsItInStepC) {
    WriteData("pr2000.dta", Bytes(Employees(6)));
    WriteData("ml.dta", Bytes(Lines(false)));
    InstallSocialInsuranceList();
    ClosingSteps steps = DeliveredClosingSteps();
    tClosingContext c;
    c.employerSocialRate = 0.248;
    c.law = &DeliveredLaw();
    c.period.month = "06";
    c.period.year = "2020";
    c.antivirusClaimed = true;
    c.antivirusKnown = true;  // answered at the transfer of this run
    ASSERT_TRUE(steps[static_cast<std::size_t>(ClosingStepId::SocialOverview)].work(c));
    EXPECT_EQ(Value("mzsp0620.dta", "svzantivirus"), "  107747");
    EXPECT_EQ(JobGet("MZ_OBD"), "062020");
}

// Killed at every change of a file the list makes and when done, then done
// again: the report, the values, the settings and the states' amounts of
// an uninterrupted list.
TEST_F(SocialInsuranceStep2022, KilledThenDoneAgainGivesTheFilesOfAnUninterruptedList) {
    WriteData("pr2000.dta", Bytes(Employees(6)));
    WriteData("ml.dta", Bytes(Lines(true)));
    tStateRules sk{};
    sk.stateCode = "SK";
    sk.empSocialAmount = 999;  // last month's
    WriteData("Mzstat.dta", Bytes(std::vector<tStateRules>{sk}));
    tForeignInsuranceLine a{};
    a.personalNo = "00002";
    a.stateCode = "SK";
    for (int i = 0; i < kForeignParts; ++i) a.amounts[static_cast<std::size_t>(i)] = i + 1;
    WriteData("mz_c_szp.dta", Bytes(std::vector<tForeignInsuranceLine>{a}));
    const auto before = Snapshot();
    const auto settings = [] { return JobGet("MZ_OBD") + "|" + JobGet("MZ_PP_SP"); };
    const std::string settingsBefore = settings();
    const auto restore = [&] {
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data"))
            if (e.is_regular_file() && !before.contains(e.path().filename().string()) &&
                e.path().filename().string() != "master.job" && !e.path().filename().string().starts_with("FOT"))
                std::filesystem::remove(e.path());
        std::filesystem::remove(dir_ / "MZ860620.TXT");
        for (const auto& [name, bytes] : before) WriteData(name, bytes);
        JobSet("MZ_OBD", "");
        JobSet("MZ_PP_SP", "");
        ResetKeyFiles();
    };

    g_changes = 0;
    g_killAt = 0;
    os::WatchFileChanges(CountChange);
    ASSERT_TRUE(SocialInsuranceOverview(Month(6, 2020, true)));
    os::WatchFileChanges(nullptr);
    ResetKeyFiles();
    const int changes = g_changes;
    ASSERT_GT(changes, 3);
    const auto uninterrupted = Snapshot();
    const std::string report = Read("MZ860620.TXT"), done = settings();
    ASSERT_NE(done, settingsBefore);

    // 1 to `changes`: before that change; one more: when done.
    for (int kill = 1; kill <= changes + 1; ++kill) {
        SCOPED_TRACE(kill);
        restore();
        RunKilled([kill] {
            g_changes = 0;
            g_killAt = kill;
            os::WatchFileChanges(CountChange);
            SocialInsuranceOverview(Month(6, 2020, true));
        });
        ASSERT_TRUE(SocialInsuranceOverview(Month(6, 2020, true)));
        ResetKeyFiles();
        EXPECT_EQ(DifferingFiles(uninterrupted, Snapshot()), std::vector<std::string>{});
        EXPECT_EQ(Read("MZ860620.TXT"), report);
        EXPECT_EQ(settings(), done);
    }
}

}  // namespace
}  // namespace zido::testing
