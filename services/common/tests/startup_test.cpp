/*
 * Checks what starting the shared services makes of the station's key files, and what the start
 * itself does to the files on disk. Nearly every test lays files into a fresh working folder,
 * calls StartSharedServices and then reads Settings(), the messages or the folder. The start runs
 * once only, so a test that needs a second real start calls Forget first. Values set with JobSet
 * are mostly followed by ResetJobStore, so that the start finds them in master.job and not in
 * memory.
 */
#include "services/codepage.h"
#include "services/common/startup.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "platform/os/files.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/scramble.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

using namespace zido;

namespace {

class Startup : public zido::testing::WorkFolderTest {
protected:
    // The key file test leaves the scramble switch on. It is put off here so that it can't carry
    // over into the next test of the same process.
    void TearDown() override {
        SetScrambleSwitch(false);
        WorkFolderTest::TearDown();
    }
    // A station copy holding the given keys.
    void StationCopy(const std::vector<std::pair<std::string, std::string>>& keys) {
        // The file has to exist first: without a station copy the start leaves the settings at
        // their defaults. The reset before the JobSet calls drops what was known before the file
        // was written, the one after them makes the start read the file again.
        Write("master.job", std::string(3600, '\0'));
        ResetJobStore();
        for (const auto& [k, v] : keys) JobSet(k, v);
        ResetJobStore();
    }
};

TEST_F(Startup, StationSettingsFollowTheirRules) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> keys;
        std::string user, currency;
        int pageLines, charMode;
        bool lookup;
    };
    // The user code becomes two characters: "7" gives "07", "123" is cut to "12", and a missing,
    // "00" or non-numeric one gives "01". The currency is fitted to three characters, so "Kč"
    // gains a blank and "EURO" becomes "EUR". A page length of "0" falls back to 64 while "72" is
    // taken. The blanks around " N " don't matter, and the lookup is on unless the key says no.
    const Case cases[] = {
        {{}, "01", "CZK", 64, 0, true},
        {{{"UZIVATEL", "00"}}, "01", "CZK", 64, 0, true},
        {{{"UZIVATEL", "x"}}, "01", "CZK", 64, 0, true},
        {{{"UZIVATEL", "7"}, {"MENA", "Kč"_cp}}, "07", "Kč "_cp, 64, 0, true},
        {{{"UZIVATEL", "123"}, {"MENA", "EURO"}, {"LIMRAD", "0"}}, "12", "EUR", 64, 0, true},
        {{{"UZIVATEL", "5"}, {"LIMRAD", "72"}, {"DIAKTISK", " N "}, {"ARES", "ne"}}, "05", "CZK", 72, 5, false},
        {{{"UZIVATEL", "99"}, {"DIAKTISK", "K"}, {"ARES", "Ano"}}, "99", "CZK", 64, 0, true},
    };
    for (const Case& c : cases) {
        // Without this the start would do nothing from the second case on, and each later case
        // would be compared with the settings of the first.
        Forget();
        Write("master.job", std::string(3600, '\0'));
        for (const auto& [k, v] : c.keys) JobSet(k, v);
        ResetJobStore();
        StartSharedServices();
        const StationSettings& s = Settings();
        EXPECT_EQ(s.UserCode, c.user);
        EXPECT_EQ(s.UserNumber, std::stoi(c.user));
        EXPECT_EQ(s.CurrencyCode, c.currency);
        EXPECT_EQ(s.PageLines, c.pageLines);
        EXPECT_EQ(s.PrinterCharMode, c.charMode);
        EXPECT_EQ(s.CompanyLookup, c.lookup);
    }
}

TEST_F(Startup, AMissingUserIsStoredAs01) {
    StationCopy({{"UZIVATEL", "00"}});
    StartSharedServices();
    EXPECT_EQ(Settings().UserCode, "01");
    // The reset drops the values held in memory, so JobGet shows what the start wrote to the file:
    // "01" in place of "00".
    ResetJobStore();
    EXPECT_EQ(JobGet("UZIVATEL"), "01");
}

TEST_F(Startup, VatRatesTextsAndCoefficients) {
    // The keys and the indexes run in different orders: DAN3 fills index 0, DAN1 index 1 and DAN2
    // index 2.
    StationCopy({{"DAN3", "10"}, {"DAN1", "21"}, {"DAN2", "0"}});
    StartSharedServices();
    const StationSettings& s = Settings();
    EXPECT_EQ(s.VatRateTexts[0], "10");
    EXPECT_EQ(s.VatRateTexts[1], "21");
    // The coefficient is the share of the tax in a price that includes it: 21 / 121 = 0.17355 and
    // 10 / 110 = 0.09091. A rate of 0 gives 0.
    EXPECT_NEAR(static_cast<double>(s.VatCoefficients[1].value()), 0.173553719008, 1e-12);
    EXPECT_NEAR(static_cast<double>(s.VatCoefficients[0].value()), 0.090909090909, 1e-12);
    EXPECT_TRUE(s.VatCoefficients[2].IsZero());
    EXPECT_EQ(static_cast<double>(s.VatRates[1].value()), 21.0);
}

TEST_F(Startup, SettingsFromKeyFilesAndTheDataFolderCopy) {
    std::filesystem::create_directory(dir_ / "data");
    Write("data.adr", "data\r\n");
    Write("data/master.job", std::string(3600, '\0'));
    JobSetIn("data\\", "SERVER1", "127.0.0.");
    JobSetIn("data\\", "SERVER2", "1");
    JobSetIn("data\\", "GDPR", "ANO");
    JobSetIn("data\\", "FJ", "A");
    // The values are written the way users type them: the year "2 6" is read as "26", the rate has
    // a decimal comma, and "EURO" is cut to three characters.
    Write("UCPARAM.DTA", "UcRok : 2 6\r\nUcObd : 08\r\nKursEU : 24,5\r\nMenaEU : EURO\r\n");
    Write("sys.par", "stredniky : Ano\r\n");
    Write("arj.par", "arj64EXE : A\r\n");
    Write("par/okna2.par", "CencTisk : A\r\n");
    // The name in the header is split over two keys, "Mzdy Brn" and "o". The start joins them,
    // pads the result with blanks and keeps an upper case form in MONPAR.
    StationCopy({{"POCITAC", "12"}, {"TAB", "5"}, {"OB_PORT", "2"}, {"NovyList", "A"}, {"FMA343", "a"},
                 {"ZAK1", "Mzdy Brn"}, {"ZAK2", "o"}});
    StartSharedServices();
    const StationSettings& s = Settings();
    EXPECT_EQ(s.LockServerAddress, "127.0.0.1");
    EXPECT_TRUE(ScrambleSwitch());
    EXPECT_FALSE(ScrambleKey().empty());
    EXPECT_TRUE(s.AccountingSwitch);
    EXPECT_EQ(s.AccountingYear, "26");
    EXPECT_EQ(s.AccountingPeriod, "08");
    EXPECT_NEAR(static_cast<double>(s.EuroRate.value()), 24.5, 1e-9);
    EXPECT_EQ(s.EuroCurrencyCode, "EUR");
    EXPECT_TRUE(s.Semicolons && s.Arj64 && s.PrintWorkaround && s.NovyList && s.VatByCompany);
    EXPECT_EQ(s.Tab, 5);
    EXPECT_EQ(s.CashDrawerPort, 2);
    EXPECT_EQ(s.StationText, "12");
    EXPECT_EQ(s.StationNumber, 12);
    EXPECT_EQ(s.HeaderName, "Mzdy Brno               ");
    EXPECT_EQ(s.MONPAR, "MZDY BRNO               ");
    EXPECT_EQ(s.PrinterDpiX, 300);
    // The data folder lies below the working folder and is not the same one, so locking stays on.
    EXPECT_FALSE(s.NoLocking);
    // Every later JobGet reads the file.
    EXPECT_EQ(GetJobReadMode(), JobReadMode::ReadEveryCall);
}

TEST_F(Startup, WithoutAStationCopyTheSettingsKeepTheirDefaults) {
    // Only data.adr is written, no master.job. The user code then stays empty and is not set to
    // "01", the read mode does not change, and the start must not create the missing file.
    Write("data.adr", "data\r\n");
    StartSharedServices();
    const StationSettings& s = Settings();
    EXPECT_EQ(s.UserCode, "");
    EXPECT_EQ(s.PageLines, 64);
    EXPECT_EQ(s.CurrencyCode, "CZK");
    EXPECT_TRUE(s.CompanyLookup);
    EXPECT_EQ(GetJobReadMode(), JobReadMode::ReadOnceThenKeep);
    EXPECT_FALSE(Exists("master.job"));
}

TEST(StartupRule, LockingIsOffOnlyWhenTheDataFolderIsTheWorkingFolder) {
    // Case is ignored, for Czech letters too. A data folder without a drive letter matches the
    // same path on the drive of the working folder, but a working folder without one does not
    // match a data folder that has it. An empty data folder matches nothing.
    const struct {
        std::string data, work;
        bool same;
    } cases[] = {
        {"F:\\ZIDO\\", "f:\\zido\\", true},
        {"\\ZIDO\\", "F:\\ZIDO\\", true},
        {"G:\\ZIDO\\", "F:\\ZIDO\\", false},
        {"F:\\ZIDO\\", "F:\\MZDY\\", false},
        {"F:\\ZIDO\\", "\\ZIDO\\", false},
        {"", "F:\\ZIDO\\", false},
        {"\\účty\\"_cp, "F:\\ÚČTY\\"_cp, true},
    };
    for (const auto& c : cases) EXPECT_EQ(DataFolderIsWorkFolder(c.data, c.work), c.same) << c.data << " " << c.work;
}

TEST_F(Startup, TheWorkingFolderAndTheNoLockDecision) {
    StationCopy({});
    Write("data.adr", ProgramFolder() + "\r\n");
    StartSharedServices();
    EXPECT_EQ(Settings().WorkFolder, UpperCz(ProgramFolder()));
    EXPECT_TRUE(Settings().NoLocking);

    // The same folder reached through the drive map of the station.
    Forget();
    Write("drives.map", "F: " + dir_.string() + "\n");
    Write("data.adr", "F:\\\r\n");
    StartSharedServices();
    EXPECT_TRUE(Settings().NoLocking);
}

TEST_F(Startup, AMissingDataFolderIsSaid) {
    StationCopy({});
    // A relative folder is looked for below the working folder. The start reports it once, leaves
    // locking on and does not create it.
    Write("data.adr", "chybi\\data\r\n");
    StartSharedServices();
    ASSERT_EQ(messages_.messages().size(), 1u);
    // The folder as this machine names it, for the user to find.
    EXPECT_EQ(messages_.messages()[0],
              "ERR 3 - neexistuje složka "_cp + Utf8ToCp1250((dir_ / "chybi" / "data").string()) + " (data.adr)");
    EXPECT_FALSE(Settings().NoLocking);
    EXPECT_FALSE(Exists("chybi"));
}

// The start removes what writers of this machine killed while writing left
// in the working and the data folder; a running writer's file and another
// machine's stay.
TEST_F(Startup, TheTemporaryFilesOfKilledWritersGoAtTheStart) {
    Write("data.adr", "data\\\r\n");
    // The child ends at once and is waited for, which gives a process number that no longer runs.
    // Without the wait the ended child would stay in the process table and could still pass for a
    // running writer. _exit keeps the child from running the exit handlers of the test program.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = ".~" + std::to_string(child), live = ".~" + std::to_string(::getpid());
    std::string here = os::TempPathBeside("x");
    here = here.substr(here.find('@'));  // "@<this machine>.tmp"
    // The older names ("<file>.~<process>.tmp") tell no machine: they go
    // only while no other station works in the data folder.
    const struct {
        std::string file;
        // Whether the start removes the file when this station is alone, and when another one
        // works in the data folder.
        bool goesAlone, goesBesideAnother;
    } cases[] = {
        {"data/MzHM.dta" + dead + here, true, true},
        {"par/okna2.par" + dead + here, true, true},
        {"mzkpd.wrk" + dead + here, true, true},
        {"data/pr2000.dta" + live + here, false, false},         // a running writer
        {"data/pr2000.dta" + dead + "@jinde.tmp", false, false},  // another machine's
        {"data/MzHM.dta" + dead + ".tmp", true, false},
        {"mzkpd.wrk" + dead + ".tmp", true, false},
        {"data/ml.dta" + live + ".tmp", false, false},
    };
    // The files are written anew in both rounds because the start of the first round removes some
    // of them.
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another station works in the data folder" : "alone");
        Forget();
        StationCopy({{"POCITAC", "1"}});
        for (const auto& c : cases) Write(c.file, "x");
        os::File marker;
        if (another) {
            // The open marker is what makes another station present. It is held by a variable of
            // the loop body, so it stays open until the files have been checked.
            ASSERT_EQ(marker.Open((dir_ / "data" / "FOT02S003.tab").string(), os::OpenMode::Create), 0);
        }
        StartSharedServices();
        for (const auto& c : cases) EXPECT_EQ(Exists(c.file), !(another ? c.goesBesideAnother : c.goesAlone)) << c.file;
    }
}

TEST_F(Startup, LookupStatesAndTheOnceOnlyGuard) {
    StationCopy({{"POCITAC", "1"}});
    // The state set before the first start must be cleared by it. The state and the station number
    // set after it must survive the second call, which shows that this call changed nothing.
    SetLookupState(30, 1);
    StartSharedServices();
    EXPECT_EQ(LookupState(30), 0);
    SetLookupState(30, 1);
    JobSet("POCITAC", "2");
    StartSharedServices();  // runs once only
    EXPECT_EQ(LookupState(30), 1);
    EXPECT_EQ(Settings().StationText, "1");
    EXPECT_EQ(LookupState(0), 0);
    EXPECT_EQ(LookupState(100), 0);
}

}  // namespace
