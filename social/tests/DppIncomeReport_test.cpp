// The report of income from agreements to complete a job: the choice of the
// persons and their values as a table, then a month of nine workers run as
// the main window's button runs it, its XML and its list against expected
// files, the year's archive, and a file that cannot be written.
#include "social/DppIncomeReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "closing/MzNar.h"
#include "closing/tests/closing_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "platform/os/process.h"
#include "registers/MzFma.h"
#include "services/codepage.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using forms::FunctionKey;
using forms::kVkEscape;

tEmployee Worker(const std::string& pn, const std::string& name, const std::string& hire, const std::string& start,
                 const std::string& leave, const std::string& kind = "11   ") {
    tEmployee e = EmployeeRecord(pn, name);
    e.hireDate = hire;
    e.startDate = start;
    e.leaveDate = leave;
    e.activityKind = kind;
    e.birthDate = "03091992";
    e.birthNoSuffix = "3383";
    e.healthInsurer = 1;
    return e;
}

std::vector<tHealthInsurer> Insurers() {
    tHealthInsurer vzp{}, oz{};
    vzp.insurerNo = " 1";
    vzp.insurerName = "VZP";
    vzp.insurerCode = "111";
    oz.insurerNo = " 7";
    oz.insurerName = "Oborová"_cp;
    oz.insurerCode = "207";
    return {vzp, oz};
}

TEST(DppIncomeReport, WhoIsReportedAndWithWhat) {
    const tDppPeriod july{2026, 7};
    struct Case {
        const char* what;
        tEmployee e;
        long double income;
        bool reported;
        int action;
        bool afterEnd;
    } const cases[] = {
        {"started this month", Worker("00001", "A", "01072026", "01072026", "31122026"), 2500, true, 2, false},
        // The card's start date left empty is the hire date.
        {"hired this month, no start date", Worker("00011", "K", "01072026", "00000000", "31122026"), 100, true, 2,
         false},
        {"ends this month, also started in it", Worker("00002", "B", "01072026", "01072026", "20072026"), 1, true, 3,
         false},
        {"ended earlier with income", Worker("00003", "C", "01012026", "01012026", "31052026"), 1500, true, 1, true},
        {"ended earlier without income", Worker("00004", "D", "01012026", "01012026", "31052026"), 0, false, 1, true},
        // An agreement without an end date still runs.
        {"no end date, no income", Worker("00005", "E", "01012026", "01012026", "00000000"), 0, true, 1, false},
        {"blank end date", Worker("00006", "F", "01012026", "01012026", "        "), 300, true, 1, false},
        {"ended in June 2024", Worker("00007", "G", "01012024", "01012024", "30062024"), 5000, false, 1, true},
        {"ended in July 2024", Worker("00008", "H", "01012024", "01012024", "31072024"), 5000, true, 1, true},
        {"hired after the month", Worker("00009", "I", "01082026", "01082026", "31122026"), 0, false, 1, false},
        {"an employee", Worker("00010", "J", "01012026", "01012026", "00000000", "1    "), 9000, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool reportable = DppReportable(c.e, july);
        const tDppPerson p = PrepareDppEmployee(c.e, Insurers(), july, c.income);
        EXPECT_EQ(reportable && !DppLeftOut(p), c.reported);
        EXPECT_EQ(p.action, c.action);
        EXPECT_EQ(p.afterEnd, c.afterEnd);
    }
}

TEST(DppIncomeReport, PersonalValues) {
    const tDppPeriod july{2026, 7};
    tEmployee woman = Worker("00001", "Nováková,Jana Ing."_cp, "01072026", "01072026", "31122026", "11  x");
    woman.sex = 1;
    woman.birthDate = "15031990";
    woman.birthNoSuffix = "1234";
    woman.citizenship = "sk   ";
    woman.healthInsurer = 7;
    const tDppPerson w = PrepareDppEmployee(woman, Insurers(), july, 0);
    EXPECT_EQ(w.surname + "|" + w.firstName, "Nováková|Jana"_cp);
    EXPECT_EQ(w.birthNumber, "9053151234");
    EXPECT_EQ(w.birthDate, "1990-03-15");
    EXPECT_EQ(w.sex, "Z");
    EXPECT_EQ(w.citizenship, "SK");
    EXPECT_EQ(w.insurerCode, "207");
    EXPECT_EQ(w.agreementCode, "x");

    tEmployee assigned = Worker("00002", "Brown  John", "01012026", "01012026", "00000000");
    assigned.birthNoSuffix = "x   ";
    assigned.assignedBirthNo = "900101/1234    ";
    assigned.healthInsurer = 9;
    const tDppPerson a = PrepareDppEmployee(assigned, Insurers(), july, 0);
    EXPECT_EQ(a.surname + "|" + a.firstName, "Brown|");  // two blanks in a row: no first name
    EXPECT_EQ(a.birthNumber, "9001011234");
    EXPECT_EQ(a.citizenship, "CZ");
    EXPECT_EQ(a.insurerCode, "");
    EXPECT_EQ(a.agreementCode, "T");
}

// The start of the employment that the form carries is the start date, or
// the hire date where the card has none; a date the form needs that the
// records leave empty (or hold as no date) is named with its stored value.
TEST(DppIncomeReport, TheDatesOfTheForm) {
    const tDppPeriod july{2026, 7};
    struct Case {
        const char* what;
        tEmployee e;
        std::string_view start;    // zamestnaniOd, when the form is whole
        std::string_view missing;  // what is named, when it is not
    } const cases[] = {
        {"a start date", Worker("00001", "A", "01012026", "15012026", "00000000"), "2026-01-15", ""},
        {"a zero start date", Worker("00002", "B", "01092024", "00000000", "00000000"), "2024-09-01", ""},
        {"a blank start date", Worker("00003", "C", "01092024", "        ", "31122030"), "2024-09-01", ""},
        {"no start, no hire date", Worker("00004", "D", "00000000", "00000000", "00000000"), "",
         "chybí platné datum nástupu (Dat.nást. 00000000, Dat.přij. 00000000)"_cpv},
        {"no birth date", [] {
             tEmployee e = Worker("00005", "E", "01012026", "01012026", "00000000");
             e.birthDate = "        ";
             return e;
         }(), "", "chybí platné datum narození (Dat.nar. prázdné)"_cpv},
        {"an end that is no date", Worker("00006", "F", "01012026", "01012026", "31022026"), "",
         "chybí platné datum ukončení (Dat.prop. 31022026)"_cpv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tDppPerson p = PrepareDppEmployee(c.e, Insurers(), july, 500);
        EXPECT_EQ(p.missingDates, c.missing);
        if (!p.missingDates.empty()) continue;
        XmlWriter x;
        WriteDppForm(x, 1, p, july, "Firma", "12345678", "5341234567");
        EXPECT_NE(x.Text().find("<zamestnaniOd>" + std::string(c.start) + "</zamestnaniOd>"), std::string::npos)
            << x.Text();
        EXPECT_NE(x.Text().find("<kodOssz>534</kodOssz>"), std::string::npos);
    }
}

// The income in whole crowns, written with a leading zero below eleven
// digits; below 0.1 a plain 0. "zmr" only from 2025.
TEST(DppIncomeReport, IncomeAndTheYearsElements) {
    struct Case {
        int year;
        long double income;
        const char* written;
        bool zmr;
    } const cases[] = {{2026, 2500, "<prijmyZuctovane>02500</prijmyZuctovane>", true},
                       {2026, 0.05L, "<prijmyZuctovane>0</prijmyZuctovane>", true},
                       {2025, 9999.6L, "<prijmyZuctovane>010000</prijmyZuctovane>", true},
                       {2024, 100, "<prijmyZuctovane>0100</prijmyZuctovane>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const tDppPeriod period{c.year, 9};
        const tDppPerson p = PrepareDppEmployee(Worker("00001", "A B", "01012024", "01012024", "00000000"), Insurers(),
                                                period, c.income);
        XmlWriter x;
        x.Open(0, "podaniVpdpp");
        WriteDppForm(x, 1, p, period, "Firma", "12345678", "6041234567");
        x.Close(0, "podaniVpdpp");
        EXPECT_NE(x.Text().find(c.written), std::string::npos) << x.Text();
        EXPECT_EQ(x.Text().find("<zmr>0</zmr>") != std::string::npos, c.zmr);
    }
}

class DppRun : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        fs::create_directories(dir_ / "c");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        fs::create_directories(dir_ / "mz8");
        Write("mz8/PODANI.PAR", "DS_CSSZ : 5ffu6xk\r\nDS_prihlaseni : https://ds.example/\r\nePortal_CSSZ : https://ep.example/\r\n");
        ResetFolderCaches();
        tCompany firm{};
        firm.companyName = FitText("Ryba & <Syn> s.r.o.", 30);
        firm.ico = "27483151";
        firm.socialVarSymbol = "6041234567";
        WriteFile<tCompany>(TfMzFma::CompanyFile(), {firm});
        WriteFile<tHealthInsurer>("zdravpoj.dta", Insurers());
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "07", "2026", '0')});
        tEmployee starts = Worker("00011", "Nová Jana"_cp, "01072026", "01072026", "31122026");
        starts.sex = 1;
        starts.citizenship = "sk   ";
        tEmployee ends = Worker("00012", "Konec Petr", "01012026", "01012026", "15072026");
        ends.birthPlace = FitText("Pardubice", 15);
        tEmployee after = Worker("00013", "Dříve Karel"_cp, "01012026", "01022026", "31052026");
        tEmployee idle = Worker("00014", "Běží Eva"_cp, "01032026", "01032026", "00000000");
        idle.sex = 1;
        idle.birthDate = "15031990";
        idle.birthName = FitText("Malá"_cp, 15);
        tEmployee paid = Worker("00015", "Příjem Ota"_cp, "01032026", "01032026", "        ");
        paid.birthNoSuffix = "x   ";
        paid.assignedBirthNo = "900101/1234    ";
        paid.healthInsurer = 7;
        WriteEmployees({starts, ends, after, idle, paid,
                        Worker("00016", "Staré Ivo"_cp, "01012024", "01012024", "30062024"),
                        Worker("00017", "Pozdě Jan"_cp, "01082026", "01082026", "31122026"),
                        Worker("00018", "Zaměstnanec Aleš"_cp, "01012020", "01012020", "00000000", "1    "),
                        Worker("00019", "Odešel Bob"_cp, "01012026", "01012026", "30042026")});
        WriteFile<tCumulativeItem>("mlnar.dta",
                                   {Item("00011", 107, 7, 2500), Item("00012", 187, 7, 3000),
                                    Item("00012", 109, 7, 1000.4L), Item("00013", 107, 6, 800),
                                    Item("00013", 107, 7, 1500), Item("00015", 107, 6, 100),
                                    Item("00015", 107, 7, 9999.6L), Item("00016", 107, 7, 5000)});
        previous_ = os::SetBrowserOpener([this](std::string_view a) { opened_.emplace_back(a); });
    }
    void TearDown() override {
        os::SetBrowserOpener(previous_);
        EmployeeTest::TearDown();
    }
    // The run with the period and the place confirmed as offered, then the
    // offer answered with the key.
    void Run(int offer = kVkEscape) {
        rig.script.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Wait(20).Key(offer);
        RunDppIncomeReport();
        ParFlush();
        EXPECT_TRUE(rig.script.Finished());
    }
    static std::string Expected(const std::string& name) { return FileContent(std::string(ZIDO_SOCIAL_TEST_FOLDER) + "/" + name); }
    // The list with today's date put as "<dnes>", in UTF-8.
    std::string List() const { return TodayMarked(Cp1250ToUtf8(Read("VPDPP.TXT"))); }
    os::BrowserOpener previous_;
    std::vector<std::string> opened_;
};

TEST_F(DppRun, AMonthOfAgreementWorkers) {
    Run();
    ASSERT_TRUE(Exists("c/vpdpp.xml"));
    EXPECT_EQ(Read("c/vpdpp.xml"), Expected("vpdpp.expected.xml"));
    EXPECT_EQ(std::system(("xmllint --noout " + (dir_ / "c" / "vpdpp.xml").string()).c_str()), 0);
    EXPECT_EQ(List(), Expected("VPDPP.expected"));
    const std::string mz = DataPath("MZ.PAR");
    EXPECT_EQ(ParGet(mz, "PRVPDPP_nazev") + "|" + ParGet(mz, "PRVPDPP_disk") + "|" + ParGet(mz, "PRVPDPP_adres"),
              "vpdpp|c|");
    EXPECT_TRUE(opened_.empty());
}

// Another year takes its incomes from the year's archive; without the
// archive nothing is written and the user is told.
TEST_F(DppRun, AnotherYearReadsItsArchive) {
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "01", "2027", '0')});
    rig.script.Wait(150).Type("07").Key(forms::kVkDown).Wait(150).Type("2026").Key(FunctionKey(2));
    RunDppIncomeReport();
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(messages_.messages().size(), 1u) << messages_.messages().front();
    EXPECT_NE(messages_.messages()[0].find("Mlnr2026.dta"), std::string::npos) << messages_.messages()[0];
    EXPECT_FALSE(Exists("c/vpdpp.xml"));

    fs::rename(dir_ / "data" / "mlnar.dta", dir_ / "data" / "Mlnr2026.dta");
    WriteFile<tCumulativeItem>("mlnar.dta", {Item("00011", 107, 7, 77777)});
    rig.script.Wait(150).Type("07").Key(forms::kVkDown).Wait(150).Type("2026").Key(FunctionKey(2)).Wait(20);
    rig.script.Key(FunctionKey(2)).Wait(20).Key(forms::kVkDown).Key(forms::kVkReturn);
    RunDppIncomeReport();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Read("c/vpdpp.xml"), Expected("vpdpp.expected.xml"));
    EXPECT_EQ(opened_, std::vector<std::string>{"https://ep.example/"});
}

TEST_F(DppRun, AMonthOutsideTheYearIsRefusedBeforeAnythingIsRead) {
    rig.script.Wait(150).Type("13").Key(FunctionKey(2));
    RunDppIncomeReport();
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("01 až 12"_cp), std::string::npos);
    EXPECT_FALSE(Exists("VPDPP.TXT"));
}

// A worker whose card has neither a start nor a hire date is named with the
// date missing, and no file is written: the administration would refuse
// the whole filing.
TEST_F(DppRun, AWorkerWithoutAStartIsNamedAndNothingIsFiled) {
    WriteEmployees({Worker("00011", "Nová Jana"_cp, "01072026", "01072026", "31122026"),
                    Worker("00020", "Bezdat Ema"_cp, "00000000", "        ", "31122026")});
    Write("c/vpdpp.xml", "old");
    // The period, the place, and yes to replacing the earlier file.
    rig.script.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2)).Key('A');
    RunDppIncomeReport();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Read("c/vpdpp.xml"), "old");
    ASSERT_EQ(messages_.messages().size(), 1u);
    const std::string& m = messages_.messages()[0];
    EXPECT_NE(m.find("Os.č. 00020 Bezdat Ema: chybí platné datum nástupu"_cp), std::string::npos) << m;
    EXPECT_NE(m.find("se nevytváří"_cp), std::string::npos) << m;
    EXPECT_EQ(m.find("00011"), std::string::npos) << m;
    EXPECT_TRUE(opened_.empty());
}

// A month without anyone to report writes no file: a filing without a form
// is refused.
TEST_F(DppRun, NoOneToReportWritesNoFile) {
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "08", "2020", '0')});
    rig.script.Key(FunctionKey(2)).Wait(20).Key(FunctionKey(2));
    RunDppIncomeReport();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_FALSE(Exists("c/vpdpp.xml"));
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("08/2020"), std::string::npos) << messages_.messages()[0];
    EXPECT_TRUE(opened_.empty());
}

// A file that cannot be written leaves the earlier one as it was, is told,
// and nothing is offered for sending.
TEST_F(DppRun, AFailedWriteKeepsTheEarlierFile) {
    Write("MZ.PAR", "");
    WriteFile<tEmployee>("pr2000.dta", Employees());
    ParSet(DataPath("MZ.PAR"), "PRVPDPP_adres", "NOFOLDER\\DEEP\\");
    ParFlush();
    Write("c/vpdpp.xml", "old");
    rig.script.Key(FunctionKey(2)).Wait(20).Key(forms::kVkDown).Key(forms::kVkDown).Wait(150).Type("vpdpp").Key(FunctionKey(2));
    RunDppIncomeReport();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Read("c/vpdpp.xml"), "old");
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_NE(messages_.messages().back().find("NOFOLDER"), std::string::npos) << messages_.messages().back();
    EXPECT_TRUE(opened_.empty());
}

}  // namespace
}  // namespace zido::testing
