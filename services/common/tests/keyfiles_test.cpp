#include "services/common/keyfiles.h"

#include <gtest/gtest.h>

#include "services/common/ModuleRegistry.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

using namespace zido;

namespace {

using KeyFiles = zido::testing::WorkFolderTest;

TEST_F(KeyFiles, LinesSplitAtTheSeparatorsAroundTheFirstColon) {
    const struct {
        std::string line, key, value;
    } cases[] = {
        {"PVPOJ15_disk : A:\\", "PVPOJ15_disk", "A:\\"},
        {"KEY: X", "KE", "X"},
        {"KEY :X", "KEY", ""},
        {"MZPRD : 12 : 13", "MZPRD", "12 : 13"},
        {"Název : Účtárna"_cp, "Název"_cp, "Účtárna"_cp},
        {"LONG : " + std::string(70, 'v'), "LONG", std::string(64, 'v')},
    };
    for (const auto& c : cases) {
        ResetKeyFiles();
        Write("a.par", "comment without colon\r\n" + c.line + "\r\n");
        EXPECT_EQ(ParGet("a.par", c.key), c.value) << c.line;
    }
}

TEST_F(KeyFiles, FileNamesAndKeysMatchWithoutRegardToCase) {
    Write("MZ.PAR", "MZPRD : 5\r\nČíslo : 7\r\n"_cp);
    EXPECT_EQ(ParGet("MZ.PAR", "MZPRD"), "5");
    EXPECT_EQ(ParGet("mz.par", "mzprd"), "5");
    EXPECT_EQ(ParGet("Mz.Par", "ČÍSLO"_cp), "7");
    EXPECT_EQ(ParGet("mz.par", "chybi"), "");
    EXPECT_EQ(CachedKeyFiles(), 1);
    EXPECT_EQ(ParGet("missing.par", "X"), "");
    Write("par/okna2.par", "TfPr Left : 10\r\n");
    EXPECT_EQ(ParGet("par/okna2.par", "tfpr left"), "10");
    ParSet("PAR\\OKNA2.PAR", "TfPr Left", "12");
    EXPECT_EQ(ParGet("par/okna2.par", "TfPr Left"), "12");
    EXPECT_EQ(CachedKeyFiles(), 3);
}

TEST_F(KeyFiles, ChangesReachTheDiskAtTheFlush) {
    Write("a.par", "; comment\r\nJedna : 1\r\nDlouha : " + std::string(70, 'd') + "\r\n");
    ParSet("a.par", "Nova", "1");
    ParSet("A.PAR", "jedna", "I");
    EXPECT_EQ(ParGet("a.par", "NOVA"), "1");
    EXPECT_EQ(Read("a.par").substr(0, 11), "; comment\r\n");  // nothing written yet
    EXPECT_TRUE(ParFlush());
    EXPECT_EQ(CachedKeyFiles(), 0);
    // The comment goes, the long value comes back cut, the new key is last.
    EXPECT_EQ(Read("a.par"), "Jedna : I\r\nDlouha : " + std::string(64, 'd') + "\r\nNova : 1\r\n");

    ParSet("a.par", "Nova", "");
    ParSet("a.par", "Cela", std::string(100, 'c'));
    ParFlush();
    EXPECT_EQ(Read("a.par"), "Jedna : I\r\nDlouha : " + std::string(64, 'd') + "\r\nCela : " +
                                  std::string(100, 'c') + "\r\n");
}

TEST_F(KeyFiles, AFileInAMissingFolderIsWrittenAfterItsFoldersAreMade) {
    ParSet("par\\nove\\okna2.par", "TfPr Left", "10");
    EXPECT_TRUE(ParFlush());
    EXPECT_EQ(Read("par/nove/okna2.par"), "TfPr Left : 10\r\n");
}

TEST_F(KeyFiles, FourThousandKeysAndTheOneAfterThem) {
    std::string text;
    for (int i = 1; i <= 4001; ++i) text += "K" + std::to_string(i) + " : " + std::to_string(i) + "\r\n";
    Write("big.par", text);
    EXPECT_EQ(ParGet("big.par", "K1"), "1");
    EXPECT_EQ(ParGet("big.par", "K3999"), "3999");
    // Key 4001 of the file took the place of key 4000.
    EXPECT_EQ(ParGet("big.par", "K4000"), "");
    EXPECT_EQ(ParGet("big.par", "K4001"), "4001");
    ParSet("big.par", "NEW", "x");
    EXPECT_EQ(ParGet("big.par", "K4001"), "");
    EXPECT_EQ(ParGet("big.par", "NEW"), "x");
    ParFlush();
    const std::string out = Read("big.par");
    EXPECT_EQ(out.substr(out.size() - 23), "K3999 : 3999\r\nNEW : x\r\n");
}

TEST_F(KeyFiles, AHundredFilesAreCachedAndTheNextFlushesThem) {
    for (int i = 0; i < 100; ++i) ParSet("f" + std::to_string(i) + ".par", "K", std::to_string(i));
    EXPECT_EQ(CachedKeyFiles(), 100);
    EXPECT_FALSE(Exists("f0.par"));
    EXPECT_EQ(ParGet("f99.par", "k"), "99");
    EXPECT_EQ(ParGet("f100.par", "K"), "");
    EXPECT_EQ(CachedKeyFiles(), 1);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Read("f" + std::to_string(i) + ".par"), "K : " + std::to_string(i) + "\r\n");
}

TEST_F(KeyFiles, AFileThatCannotBeWrittenDoesNotStopTheOthers) {
    std::filesystem::create_directories(dir_ / "blocked.par");  // a folder where the file should be
    ParSet("first.par", "A", "1");
    ParSet("blocked.par", "B", "2");
    ParSet("last.par", "C", "3");
    EXPECT_FALSE(ParFlush());
    EXPECT_EQ(Read("first.par"), "A : 1\r\n");
    EXPECT_EQ(Read("last.par"), "C : 3\r\n");
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0], "Uz:  Soub: blocked.par err      5");
    // The unwritten change stays, and goes to disk once the file can be written.
    EXPECT_EQ(CachedKeyFiles(), 1);
    EXPECT_EQ(ParGet("blocked.par", "B"), "2");
    std::filesystem::remove(dir_ / "blocked.par");
    EXPECT_TRUE(ParFlush());
    EXPECT_EQ(Read("blocked.par"), "B : 2\r\n");
}

TEST_F(KeyFiles, ACutOffLastLineIsSaidAndKept) {
    Write("cut.par", "Jedna : 1\r\nDruha : 2\r\nTret");
    EXPECT_EQ(ParGet("cut.par", "Druha"), "2");
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("cut.par"), std::string::npos);
    EXPECT_NE(messages_.messages()[0].find("Tret"), std::string::npos);
    ParSet("cut.par", "Jedna", "I");
    ParFlush();
    EXPECT_EQ(Read("cut.par"), "Jedna : I\r\nDruha : 2\r\nTret\r\n");

    // A whole last line without its line end is an ordinary key.
    Write("end.par", "Jedna : 1");
    EXPECT_EQ(ParGet("end.par", "Jedna"), "1");
    EXPECT_EQ(messages_.messages().size(), 1u);
}

TEST_F(KeyFiles, ValuesSetAreOnDiskAtShutDown) {
    ParSet("sys.par", "stredniky", "Ano");
    EndSharedServices();
    EXPECT_EQ(Read("sys.par"), "stredniky : Ano\r\n");
}

TEST_F(KeyFiles, ResidentLookupsAreClosedBeforeTheFlush) {
    std::vector<int> finished;
    for (int n : {10, 30, 36}) RegisterLookup(n, [&finished, n] {
        EXPECT_EQ(LookupState(n), -1);
        finished.push_back(n);
    });
    SetLookupState(10, 1);
    SetLookupState(36, 1);
    ParSet("MZ.PAR", "MZPRD", "1");
    CloseLookupsAndFlush();
    EXPECT_EQ(finished, (std::vector<int>{10, 36}));
    EXPECT_EQ(LookupState(10), 0);
    EXPECT_EQ(LookupState(36), 0);
    EXPECT_EQ(Read("MZ.PAR"), "MZPRD : 1\r\n");
    for (int n : {10, 30, 36}) RegisterLookup(n, {});
}

TEST_F(KeyFiles, WhateverLookupIsRegisteredIsClosedInTheOrderOfTheNumbers) {
    ScopedModules keep;  // the registrations go with the test
    std::vector<int> finished;
    for (int n : {62, 5, 30, 99}) RegisterLookup(n, [&finished, n] { finished.push_back(n); });
    EXPECT_TRUE(Modules().Has("Lookup.05"));
    EXPECT_TRUE(Modules().Has("Lookup.62"));
    // A list open without a registered closing is left as it is.
    for (int n : {5, 30, 44, 62, 99}) SetLookupState(n, 1);
    CloseLookupsAndFlush();
    EXPECT_EQ(finished, (std::vector<int>{5, 30, 62, 99}));
    EXPECT_EQ(LookupState(62), 0);
    EXPECT_EQ(LookupState(44), 1);
    SetLookupState(44, 0);
    // A closing removed is not run again; numbers outside 1 .. 99 are not registered.
    RegisterLookup(30, {});
    RegisterLookup(100, [&finished] { finished.push_back(100); });
    SetLookupState(30, 1);
    CloseLookupsAndFlush();
    EXPECT_EQ(finished.size(), 4u);
    EXPECT_EQ(LookupState(30), 1);
    SetLookupState(30, 0);
}

}  // namespace
