// The demo company of the run command: the tool run into a temporary folder
// makes files that the program opens and that pass its own checks, and a
// second run changes nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "employees/PR.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/BankKody.h"
#include "registers/Cis60.h"
#include "registers/Kalendar.h"
#include "registers/MzFma.h"
#include "services/codepage.h"
#include "services/common/ProcessingStage.h"
#include "gross/WageLine.h"
#include "services/common/dates.h"
#include "services/common/identifiers.h"
#include "services/common/keyfiles.h"
#include "tools/demodata/DemoData.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int rc = -1;
    std::string out;
};

ToolRun Demodata(const std::string& args) {
    ToolRun run;
    if (FILE* p = ::popen((std::string(ZIDO_DEMODATA_BIN) + " " + args + " 2>&1").c_str(), "r")) {
        char buffer[1024];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) run.out.append(buffer, n);
        run.rc = WEXITSTATUS(::pclose(p));
    }
    return run;
}

std::string Quoted(const fs::path& p) { return Cat("'", p.string(), "'"); }

template <class R>
std::vector<R> RecordsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string s = bytes.str();
    std::vector<R> v(s.size() / sizeof(R));
    if (!v.empty()) std::memcpy(v.data(), s.data(), v.size() * sizeof(R));
    return v;
}

// Each file of a folder and below it with its bytes and time of change.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const fs::path& folder) {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), folder).string()] = {bytes.str(), entry.last_write_time()};
    }
    return files;
}

bool Valid(std::string account) { return CheckBankAccount(account); }

class DemoFolder : public EmployeeTest {
protected:
    fs::path Fresh() const { return dir_ / "demo"; }
};

TEST_F(DemoFolder, AFreshFolderGetsTheStationTheDataAndTheDeliveredLists) {
    const ToolRun run = Demodata(Quoted(Fresh()) + " " + ZIDO_PROGRAM_FOLDER);
    ASSERT_EQ(run.rc, 0) << run.out;
    const fs::path data = Fresh() / "data";
    // The station names itself, so the program asks nothing at its start.
    EXPECT_EQ(JobGetIn((Fresh() / "").string(), "POCITAC"), kDemoStation);
    EXPECT_EQ(JobGetIn((Fresh() / "").string(), "UZIVATEL"), "01");
    // Its backups go to its disk C:, and it keeps the company's rate of the
    // accident insurance for the quarter's closing.
    EXPECT_EQ(JobGetIn((Fresh() / "").string(), "DISK2GO"), "C");
    EXPECT_EQ(JobGetIn((Fresh() / "").string(), "MZPROMIL"), "2.8");
    EXPECT_EQ(Read("demo/data.adr"), (data / "").string() + "\r\n");
    EXPECT_EQ(Read("demo/prog.adr"), std::string(ZIDO_PROGRAM_FOLDER) + "\r\n");
    // The company's parameters for the statutory forms, as the company
    // keeps them: the tax office, and the labour office of its region.
    for (const auto& [key, value] : std::vector<std::pair<const char*, std::string>>{
             {"c_ufo", "459"},
             {"c_pracufo", "2801"},
             {"typ_ds", "P"},
             {"opr_prijmeni", "Horák"_cp},
             {"sest_prijmeni", "Dvořáková"_cp},
             {"urad_prace", "ÚP ČR krajská pobočka v Pardubicích, Boženy Vikové 1570"_cp}})
        EXPECT_EQ(ParGet((Fresh() / "FIRMA.PAR").string(), key), value) << key;

    const std::vector<tEmployee> staff = RecordsOf<tEmployee>(data / "pr2000.dta");
    ASSERT_EQ(staff.size(), 10u);
    for (std::size_t i = 1; i < staff.size(); ++i) EXPECT_LT(staff[i - 1].personalNo.str(), staff[i].personalNo.str());
    for (const tEmployee& e : staff) {
        EXPECT_TRUE(CheckBirthNumber(BirthNumberDigits(e))) << e.personalNo.str();
        for (const auto* n : {&e.spouseBirthNo, &e.child1BirthNo, &e.child2BirthNo})
            if (!CutBlanks(n->view()).empty()) {
                EXPECT_TRUE(CheckBirthNumber(n->view())) << e.personalNo.str();
            }
    }
    const std::vector<tCompany> company = RecordsOf<tCompany>(data / "Mzfma01.dta");
    ASSERT_EQ(company.size(), 1u);
    EXPECT_EQ(CheckIco(company[0].ico.view()), 0);
    EXPECT_TRUE(Valid(company[0].accountNumber.str()));
    for (const tOwnBankAccount& a : RecordsOf<tOwnBankAccount>(data / "bako.dta")) {
        EXPECT_TRUE(Valid(a.account.str()));
        EXPECT_EQ(CutBlanksRight(a.iban.view()), CzechIban(a.account.view(), a.bankCode.view()));
    }
    for (const tPayoutAccount& a : RecordsOf<tPayoutAccount>(data / "Mzkonta.dta"))
        EXPECT_TRUE(Valid(a.account.str())) << a.personalNo.str();
    for (const tDeductionAccount& a : RecordsOf<tDeductionAccount>(data / "PSK.dta"))
        EXPECT_TRUE(Valid(a.bankAccount.str())) << a.personalNo.str();
    // The declarations the employees signed, saved as the declaration
    // window keeps them; who signed none (taxation method 1) has none.
    for (const tEmployee& e : staff) {
        const fs::path declaration = data / ("prohl" + e.personalNo.str() + ".dta");
        EXPECT_EQ(fs::exists(declaration), e.taxMethod != 1) << e.personalNo.str();
    }
    EXPECT_EQ(Read("demo/data/prohl00002.dta"), "eprijm : Dvořáková\r\nejm : Jana\r\nerc : 855612/4522\r\n"_cp +
                                                    "eadr1 : Sladkovského 402\r\neadr2 : 53002 Pardubice\r\n"_cp +
                                                    "eslevapopl : X\r\n");
    // Every standing item belongs to an employee, in the order of the file.
    const std::vector<tStandingItem> items = RecordsOf<tStandingItem>(data / "PS.dta");
    EXPECT_GE(items.size(), 10u);
    for (const tStandingItem& item : items)
        EXPECT_TRUE(std::any_of(staff.begin(), staff.end(),
                                [&](const tEmployee& e) { return e.personalNo.str() == item.personalNo.str(); }));

    // A month of gross-wage lines of the employees, each with its basic wage
    // (the fixed wage, key 112, of the employee on the working-time account).
    const std::vector<tWageLine> lines = RecordsOf<tWageLine>(data / "MzHM.dta");
    EXPECT_GE(lines.size(), 8u);
    for (const tWageLine& line : lines) {
        EXPECT_TRUE(std::any_of(staff.begin(), staff.end(),
                                [&](const tEmployee& e) { return e.personalNo.str() == line.personalNo.str(); }));
        const int basicKey = line.pairs[0].key, hoursKey = line.hoursKey;
        EXPECT_EQ(basicKey, line.wageType == 96 ? 112 : 101) << line.personalNo.str();
        EXPECT_GT(static_cast<double>(line.pairs[0].amount), 0) << line.personalNo.str();
        EXPECT_EQ(hoursKey, 2) << line.personalNo.str();
    }

    // The gross wages of the current month are open.
    const std::time_t now = std::time(nullptr);
    const std::tm* today = std::localtime(&now);
    const std::vector<tProcessingStage> stage = RecordsOf<tProcessingStage>(data / "MZRozpr.dta");
    ASSERT_EQ(stage.size(), 1u);
    EXPECT_EQ(stage[0].stage.str(), "HM");
    EXPECT_EQ(std::stoi(stage[0].month.str()), today->tm_mon + 1);
    EXPECT_EQ(std::stoi(stage[0].year.str()), today->tm_year + 1900);
    EXPECT_EQ(fs::file_size(data / "KALENDAR.DTA"), kCalendarFileBytes);

    // The lines agree with the calendar of their month: its working days,
    // those days' hours of each employee, an hourly wage paid for them; and
    // every employee with days of leave has their hours and an average, so
    // that a holiday line can be entered.
    tHolidayCalendar calendar;
    ASSERT_EQ(calendar.Load((data / "KALENDAR.DTA").string()), 0);
    const int month = today->tm_mon + 1, year = today->tm_year + 1900;
    const int last = month == 2 ? (year % 4 == 0 ? 29 : 28) : kMonthLengths[static_cast<std::size_t>(month - 1)];
    char from[40], to[40];  // room for any int in each field
    std::snprintf(from, sizeof from, "01%02d%04d", month, year);
    std::snprintf(to, sizeof to, "%02d%02d%04d", last, month, year);
    const int workingDays = calendar.Svatky(from, to).working_days;
    ASSERT_GT(workingDays, 15);
    for (const tWageLine& line : lines) {
        const auto e = std::find_if(staff.begin(), staff.end(),
                                    [&](const tEmployee& x) { return x.personalNo.str() == line.personalNo.str(); });
        ASSERT_NE(e, staff.end());
        EXPECT_EQ(static_cast<double>(line.days), workingDays) << line.personalNo.str();
        EXPECT_EQ(static_cast<double>(line.hours), workingDays * static_cast<double>(e->dailyHours))
            << line.personalNo.str();
        if (line.rate != 0) {
            EXPECT_NEAR(static_cast<double>(line.pairs[0].amount),
                        static_cast<double>(line.hours) * static_cast<double>(line.rate), 0.001);
        }
    }
    for (const tEmployee& e : staff) {
        if (e.newLeaveDays == 0) continue;
        EXPECT_GT(std::stod(e.newLeaveHours.str()), 0) << e.personalNo.str();
        EXPECT_GT(static_cast<double>(e.leaveAverage), 0) << e.personalNo.str();
    }
    for (const char* name : {"CI60.DTA", "CI62.DTA", "zdravpoj.dta", "vm.dta", "CI30.DTA"})
        EXPECT_GT(fs::file_size(data / name), 0u) << name;
    // The delivered payroll-sheet keys, with the one the company renamed:
    // the correction of the employer's insurance goes to its centre 00100.
    std::map<std::string, std::string> keyNames;
    for (const tSheetKey& k : RecordsOf<tSheetKey>(data / "CI60.DTA")) keyNames[k.key.str()] = CutBlanks(k.name.view());
    EXPECT_EQ(keyNames["401"], "SOC.POJ.FIRM:00100");
    EXPECT_EQ(keyNames["402"], "ZDRAV.POJ.ZAMĚSTNAVATEL"_cp);
    EXPECT_GT(keyNames.size(), 100u);
}

// A renamed key that the delivered list does not hold is refused, named.
TEST_F(DemoFolder, ARenamedKeyOutsideTheDeliveredListIsRefused) {
    Write("set.txt", "[sheet keys]\nkey | name\n401 | SOC.POJ.FIRM:00100\n998 | NIKDE\n");
    const ToolRun run = Demodata(Quoted(Fresh()) + " " + ZIDO_PROGRAM_FOLDER + " " + Quoted(dir_ / "set.txt"));
    EXPECT_EQ(run.rc, 1);
    EXPECT_EQ(run.out, "demodata: " + Cp1250ToUtf8("klíč 998 není v dodaném číselníku 60\n"_cp));
}

// A program folder named relative to where the tool runs: the station's
// prog.adr names it whole (the program runs in the station's folder), and
// the delivered lists come from it.
TEST_F(DemoFolder, ARelativeProgramFolderIsNamedWhole) {
    const fs::path relative = fs::relative(ZIDO_PROGRAM_FOLDER, dir_);
    ASSERT_TRUE(relative.is_relative());
    const std::string command =
        "cd " + Quoted(dir_) + " && " + ZIDO_DEMODATA_BIN + " demo " + Quoted(relative) + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Read("demo/prog.adr"), fs::weakly_canonical(ZIDO_PROGRAM_FOLDER).string() + "\r\n");
    EXPECT_GT(fs::file_size(Fresh() / "data" / "CI60.DTA"), 0u);
}

TEST_F(DemoFolder, ASecondRunChangesNothing) {
    ASSERT_EQ(Demodata(Quoted(Fresh())).rc, 0);
    const auto before = Snapshot(Fresh());
    const ToolRun again = Demodata(Quoted(Fresh()));
    EXPECT_EQ(again.rc, 0) << again.out;
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(Snapshot(Fresh()), before);
}

TEST_F(DemoFolder, TheProgramOpensTheDemoCompanyAndItsEmployees) {
    // The fixture's working folder with its data folder "data" becomes the
    // demo station.
    ASSERT_EQ(Demodata(Quoted(dir_)).rc, 0);
    ResetFolderCaches();
    fMzFma().LoadCompany();
    fMzFma().ReadRecord(1);
    EXPECT_EQ(CutBlanksRight(fMzFma().Record().companyName.view()), "Modrá louka s.r.o."_cp);
    fMzFma().Finish();

    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    EXPECT_EQ(list.GetRowCount(), 10);
    rig.script.Key(forms::kVkHome)
        .Then([&] {
            EXPECT_TRUE(rig.script.Shows("Horák Petr Ing."_cp)) << rig.script.ScreenText();
            EXPECT_TRUE(rig.script.Shows("Dvořáková Jana"_cp)) << rig.script.ScreenText();
        })
        .Key(forms::kVkEscape);
    list.ShowModal();
    list.Finish();
}

// The personal cards of the demo company (Ctrl+K in the employee list),
// line for line against the expected listing kept beside this test.
TEST_F(DemoFolder, ThePersonalCardsOfTheDemoCompany) {
    ASSERT_EQ(Demodata(Quoted(dir_)).rc, 0);
    ResetFolderCaches();
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key('K', forms::ShiftState::Ctrl()).Key(forms::kVkEscape);
    list.ShowModal();
    list.Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    for (const std::string& m : messages_.messages()) ADD_FAILURE() << m;
    std::ifstream in(fs::path(ZIDO_DEMO_DATA_SET).parent_path() / "tests" / "PR09.expected", std::ios::binary);
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(ListingLines(Cp1250ToUtf8(Read("PR09.TXT"))), ListingLines(expected.str()));
}

TEST_F(DemoFolder, ADataSetWithAWrongCheckDigitIsRefusedAndNothingIsWritten) {
    std::ifstream in(ZIDO_DEMO_DATA_SET, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string wrong = text.str();
    const std::size_t at = wrong.find("birthNoSuffix  = 1237");
    ASSERT_NE(at, std::string::npos);
    wrong.replace(at, 21, "birthNoSuffix  = 1238");
    Write("wrong.txt", wrong);
    const ToolRun run = Demodata(Quoted(Fresh()) + " " + ZIDO_PROGRAM_FOLDER + " " + Quoted(dir_ / "wrong.txt"));
    EXPECT_EQ(run.rc, 1);
    EXPECT_NE(run.out.find(Cp1250ToUtf8("00001: rodné číslo 7804121238"_cp)), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(Fresh()));
}

TEST_F(DemoFolder, AFolderWhoseDataAddressNamesAnotherFolderIsRefused) {
    fs::create_directories(Fresh());
    Write("demo/data.adr", ProgramFolder("data") + "\r\n");
    const ToolRun run = Demodata(Quoted(Fresh()));
    EXPECT_EQ(run.rc, 1);
    EXPECT_NE(run.out.find("data.adr"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(dir_ / "data" / "pr2000.dta"));
}

// The company after its year is made only into a new or empty folder: a
// folder that holds files is refused and left as it was.
TEST_F(DemoFolder, TheHistoryIsNotMadeIntoAFolderThatHoldsFiles) {
    Write("demo/mine.txt", "kept");
    const ToolRun run = Demodata("--history " + Quoted(Fresh()));
    EXPECT_EQ(run.rc, 1);
    EXPECT_EQ(run.out, "demodata: " + Cp1250ToUtf8("složka "_cp + Fresh().string() + " není prázdná\n"_cp));
    EXPECT_EQ(Read("demo/mine.txt"), "kept");
    EXPECT_FALSE(fs::exists(dir_ / "demo.making"));
}

TEST(DemoSet, BadLinesAreNamed) {
    for (const auto& [text, fault] : std::vector<std::pair<std::string, std::string>>{
             {"name = x\n", "řádek 1: chybí [druh záznamů]"_cp},
             {"[workers]\n", "řádek 1: neznámý druh záznamů [workers]"_cp},
             {"[employees]\n\nsalary = 5\n", "řádek 3: neznámý údaj salary = 5"_cp},
             {"[pay points]\npayPointNo | colour\n", "řádek 2: neznámý údaj colour"_cp},
             {"[pay points]\npayPointNo | payPointName\n01 | a | b\n", "řádek 3: jiný počet sloupců"_cp},
             {"[employees]\npersonalNo = 00001\npostCode = 530020\n", "řádek 2: chybný údaj PSČ \"530020\""_cp},
             {"[firm parameters]\nc_urad = 459\n", "řádek 2: neznámý parametr firmy c_urad"_cp},
             {"[firm parameters]\nc_ufo = 45901\n", "řádek 2: údaj c_ufo se nevejde do 4 znaků"_cp},
         }) {
        const Result<DemoFiles> set = ReadDemoSet(text);
        ASSERT_FALSE(set) << text;
        EXPECT_EQ(set.error().rfind(fault, 0), 0u) << Cp1250ToUtf8(set.error());
    }
}

// The taxpayer's credit needs a signed declaration: a data set is refused
// when an employee's taxation method and his saved declaration disagree,
// when he has the credit without one, or a declaration is of nobody.
TEST(DemoSet, DeclarationsAgreeWithTheEmployeesAndTheirCredits) {
    const std::string employee = "[employees]\npersonalNo | name | birthDate | birthNoSuffix | taxMethod\n"
                                 "00001 | Horák Petr | 12041978 | 1237 | "_cp;
    const std::string declaration = "[tax declarations]\npersonalNo = 00001\neprijm = Horák\neslevapopl = X\n\n"_cp;
    const std::string declarationOf2 = "[tax declarations]\npersonalNo = 00002\neprijm = Horák\n\n"_cp;
    const std::string credit = "[standing items]\npersonalNo | key | amount\n00001 | 281 | 2570\n";
    struct Case {
        std::string text;
        std::vector<std::string> faults;
    } const cases[] = {
        {employee + "0\n\n" + declaration + credit, {}},
        {employee + "1\n\n", {}},
        {employee + "0\n\n" + credit, {"00001: chybí prohlášení k dani"_cp}},
        {employee + "1\n\n" + declaration, {"00001: prohlášení k dani u Zp.zdan. 1"_cp}},
        {employee + "1\n\n" + credit, {"00001: sleva na poplatníka bez prohlášení k dani"_cp}},
        {employee + "1\n\n" + declarationOf2, {"00002: prohlášení k dani neznámého pracovníka"_cp}},
    };
    for (const Case& c : cases) {
        const Result<DemoFiles> set = ReadDemoSet(Cp1250ToUtf8(c.text));
        ASSERT_TRUE(set) << Cp1250ToUtf8(set.error());
        const Status checked = CheckDemoSet(set.value());
        std::string want;
        if (!c.faults.empty()) {
            want = "neplatné údaje:"_cp;
            for (const std::string& f : c.faults) want += "\n  " + f;
        }
        EXPECT_EQ(checked ? std::string() : checked.error(), want) << Cp1250ToUtf8(c.text);
    }
}

}  // namespace
}  // namespace zido::testing
