// The export of the in-company savings: the rules of the record as a table,
// then the export run as the main window's button runs it, its file byte
// for byte and its listing against expected files, the folder of
// "sporeni.kde", and the refusal to go on.
#include "payments/SavingsExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "employees/tests/employee_fixture.h"
#include "net/SheetLine.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "registers/MzFma.h"
#include "services/codepage.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotazy_.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using forms::FunctionKey;

TEST(SavingsExport, RecordRules) {
    EXPECT_EQ(SavingsBirthNumber("05031985", "1234", true), "855305/1234");
    EXPECT_EQ(SavingsBirthNumber("05031985", "123", false), "850305/123");
    struct {
        const char* confirmed;
        const char* stored;
    } const dates[] = {{"150306", "1503O6"}, {"150300", "1503O0"}, {"151012", "151012"}, {"150326", "150326"},
                       {"15030", "1503O"}, {"15030612", "1503O6"}};
    for (const auto& d : dates) EXPECT_EQ(SavingsCreditDate(d.confirmed), d.stored) << d.confirmed;
}

tSheetLine SavingsLine(const std::string& pn, long double amount, int key = 373) {
    tSheetLine l{};
    l.personalNo = pn;
    l.key = static_cast<std::uint16_t>(key);
    l.sequence = 1;
    l.amount = amount;
    l.costCentre = "00010";
    return l;
}

class SavingsRun : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        tCompany firm{};
        firm.payday = "12";
        WriteFile<tCompany>(TfMzFma::CompanyFile(), {firm});
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "03", "2006", 'P')});
        tEmployee woman = EmployeeRecord("00001", "Adamová Jana"_cp);
        woman.sex = 1;
        woman.birthDate = "05031985";
        woman.birthNoSuffix = "1234";
        tEmployee man = EmployeeRecord("00002", "Beneš Petr"_cp);
        man.birthDate = "30121970";
        man.birthNoSuffix = "456 ";
        WriteEmployees({woman, man});
        WriteFile<tSheetLine>("ml.dta", {SavingsLine("00001", 500), SavingsLine("00001", 1000, 101),
                                         SavingsLine("00002", 250.5L), SavingsLine("00009", 100)});
    }
    static std::string Expected(const std::string& name) { return FileContent(std::string(ZIDO_PAYMENTS_TEST_FOLDER) + "/" + name); }
    std::string Listing() const { return TodayMarked(Cp1250ToUtf8(Read("mz373.TXT"))); }
    void Run(const std::string& go = "A") {
        rig.script.Key(forms::kVkDown).Wait(150).Type(go).Key(FunctionKey(2));
        RunSavingsExport();
        EXPECT_TRUE(rig.script.Finished());
    }
};

// The proposed date is the pay day and the month; the year 06 is kept with
// the letter O; a line of an unknown employee has no birth number.
TEST_F(SavingsRun, TheMonthsKey373) {
    std::string shown;
    rig.script.Then([&] { shown = rig.script.ScreenText(); });
    Run();
    EXPECT_NE(shown.find("120306"), std::string::npos) << shown;
    EXPECT_EQ(Read("data/SP_MZDY.dta"), Expected("SP_MZDY.expected"));
    EXPECT_EQ(Listing(), Expected("mz373.expected"));
}

// "sporeni.kde" names the savings program's folder; a folder that does not
// exist is refused and nothing is written; "N" writes nothing.
TEST_F(SavingsRun, TheFolderOfSporeniKde) {
    fs::create_directories(dir_ / "spor");
    Write("data/sporeni.kde", ProgramFolder("spor") + "\\\r\nrest\r\n");
    Run();
    EXPECT_EQ(Read("spor/SP_MZDY.dta"), Expected("SP_MZDY.expected"));
    EXPECT_FALSE(Exists("data/SP_MZDY.dta"));

    Write("data/sporeni.kde", ProgramFolder("missing") + "\\\r\n");
    Run();
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("missing"), std::string::npos) << messages_.messages()[0];

    fs::remove(dir_ / "data" / "sporeni.kde");
    fs::remove(dir_ / "mz373.TXT");
    Run("N");
    EXPECT_FALSE(Exists("data/SP_MZDY.dta"));
    EXPECT_FALSE(Exists("mz373.TXT"));
    // Esc writes nothing either.
    rig.script.Key(forms::kVkEscape);
    RunSavingsExport();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_FALSE(Exists("data/SP_MZDY.dta"));

    // A file the savings program has not taken yet is replaced on yes only.
    Write("data/SP_MZDY.dta", "old");
    messages_.clear();
    for (const char* answer : {"n", "a"}) {
        rig.script.Key(forms::kVkDown).Wait(150).Type("A").Key(FunctionKey(2)).Type(answer);
        RunSavingsExport();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(Read("data/SP_MZDY.dta") == "old", *answer == 'n') << answer;
    }
    // (The long path of the test's folder is named in a message before the
    // question.)
    EXPECT_EQ(std::ranges::count_if(messages_.messages(),
                                    [](const std::string& m) { return m.find("zůstal beze změny"_cp) != std::string::npos; }),
              1);
}

// The file goes to the bank with a day: confirmed without one, the date
// is named and nothing is written.
TEST_F(SavingsRun, WithoutADayTheDateIsNamedAndNothingWritten) {
    for (const char* none : {"      ", "000000"}) {
        messages_.clear();
        rig.script.Then([none] { fDotazy().Field(1)->SetText(none); }).Key(FunctionKey(2));
        RunSavingsExport();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_FALSE(Exists("data/SP_MZDY.dta"));
        EXPECT_FALSE(Exists("mz373.TXT"));
        EXPECT_EQ(messages_.messages(),
                  std::vector<std::string>{"Soubor pro spoření se nezapíše: chybí platné datum připsání výplat "_cp
                                           "(Výplaty připsat ke dni "_cp +
                                           std::string(none[0] == ' ' ? "prázdné"_cp : none) + ")."});
    }
}

TEST_F(SavingsRun, WithoutTheKeyAndTheCompany) {
    fs::remove(dir_ / "data" / TfMzFma::CompanyFile());
    WriteFile<tSheetLine>("ml.dta", {SavingsLine("00001", 1000, 101)});
    std::string shown;
    rig.script.Then([&] { shown = rig.script.ScreenText(); });
    Run();
    EXPECT_NE(shown.find("150306"), std::string::npos) << shown;
    EXPECT_EQ(Read("data/SP_MZDY.dta"), "");
    EXPECT_NE(Listing().find("Nejsou data."), std::string::npos);
}

}  // namespace
}  // namespace zido::testing
