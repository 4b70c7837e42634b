#include "services/common/keyfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "platform/os/files.h"

#include "services/common/ModuleRegistry.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"
#include "services/tests/cat.h"

using namespace zido;

namespace {

using zido::testing::Cat;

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
    // The comment goes, the long value stays whole, the new key is last.
    EXPECT_EQ(Read("a.par"), "Jedna : I\r\nDlouha : " + std::string(70, 'd') + "\r\nNova : 1\r\n");
    EXPECT_EQ(ParGet("a.par", "Dlouha"), std::string(64, 'd'));
    EXPECT_EQ(ParGetWhole("a.par", "Dlouha"), std::string(70, 'd'));

    ParSet("a.par", "Nova", "");
    ParSet("a.par", "Cela", std::string(100, 'c'));
    ParFlush();
    EXPECT_EQ(Read("a.par"), "Jedna : I\r\nDlouha : " + std::string(70, 'd') + "\r\nCela : " +
                                  std::string(100, 'c') + "\r\n");
}

// A file begun anew holds only what is set after, in the cache as on disk:
// no key of its earlier use reads back, whether it was read from the disk
// or set in this run and not yet written.
TEST_F(KeyFiles, AFileBegunAnewForgetsItsEarlierKeys) {
    Write("w.wrk", "Ucet : 19-123\r\nJmeno : Horak\r\n");
    EXPECT_EQ(ParGet("w.wrk", "Ucet"), "19-123");
    ParSet("w.wrk", "Symbol", "77");
    ASSERT_EQ(ParStartEmpty("w.wrk"), 0);
    EXPECT_FALSE(Exists("w.wrk"));
    for (const char* key : {"Ucet", "Jmeno", "Symbol"}) EXPECT_EQ(ParGet("w.wrk", key), "") << key;
    ParSet("w.wrk", "Jmeno", "Mala");
    ASSERT_TRUE(ParFlush());
    EXPECT_EQ(Read("w.wrk"), "Jmeno : Mala\r\n");
    EXPECT_EQ(ParStartEmpty("never.wrk"), 0);
}

TEST_F(KeyFiles, AFileInAMissingFolderIsWrittenAfterItsFoldersAreMade) {
    ParSet("par\\nove\\okna2.par", "TfPr Left", "10");
    EXPECT_TRUE(ParFlush());
    EXPECT_EQ(Read("par/nove/okna2.par"), "TfPr Left : 10\r\n");
}

TEST_F(KeyFiles, FourThousandKeysAndTheOneAfterThem) {
    std::string text;
    for (int i = 1; i <= 4001; ++i) text += Cat("K", i, " : ", i, "\r\n");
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

TEST_F(KeyFiles, AFileOfAKeyPerEmployeeIsReadAndWrittenWholeBeyondTheCachesKeys) {
    std::vector<KeyFileEntry> entries;
    for (int i = 1; i <= 10000; ++i) entries.push_back({Cat("K", i), std::to_string(i)});
    entries.push_back({"GONE", ""});
    ASSERT_EQ(WriteKeyFileWhole("ids.par", entries), 0);
    entries.pop_back();
    std::vector<KeyFileEntry> back;
    ASSERT_EQ(ReadKeyFileWhole("ids.par", back), 0);
    ASSERT_EQ(back.size(), entries.size());
    EXPECT_EQ(back.back().key, "K10000");
    EXPECT_EQ(back.back().value, "10000");
    // Read the way ParGet reads: the separators around the first colon.
    Write("ids.par", "MZPRD : 12 : 13\r\nKEY :X\r\ncut");
    ASSERT_EQ(ReadKeyFileWhole("ids.par", back), 0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].key + "|" + back[0].value, "MZPRD|12 : 13");
    EXPECT_EQ(back[1].key + "|" + back[1].value, "KEY|");
    EXPECT_EQ(ReadKeyFileWhole("missing.par", back), 0);
    EXPECT_TRUE(back.empty());
}

TEST_F(KeyFiles, AHundredFilesAreCachedAndTheNextFlushesThem) {
    for (int i = 0; i < 100; ++i) ParSet(Cat("f", i, ".par"), "K", std::to_string(i));
    EXPECT_EQ(CachedKeyFiles(), 100);
    EXPECT_FALSE(Exists("f0.par"));
    EXPECT_EQ(ParGet("f99.par", "k"), "99");
    EXPECT_EQ(ParGet("f100.par", "K"), "");
    EXPECT_EQ(CachedKeyFiles(), 1);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Read(Cat("f", i, ".par")), Cat("K : ", i, "\r\n"));
}

TEST_F(KeyFiles, AFileThatCannotBeWrittenDoesNotStopTheOthers) {
    Write("sub", "a file where the folder should be");
    ParSet("first.par", "A", "1");
    ParSet("sub\\blocked.par", "B", "2");
    ParSet("last.par", "C", "3");
    EXPECT_FALSE(ParFlush());
    EXPECT_EQ(Read("first.par"), "A : 1\r\n");
    EXPECT_EQ(Read("last.par"), "C : 3\r\n");
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_EQ(messages_.messages().back(),
              "Uz:  Soub: sub\\blocked.par err      3 - neexistuje složka "_cp + ShownPath("sub") +
                  "; změny nastavení zatím nejsou zapsány, program je drží a zapíše je, jakmile to půjde."_cp);
    // The unwritten change stays, and goes to disk once the file can be written.
    EXPECT_EQ(CachedKeyFiles(), 1);
    EXPECT_EQ(ParGet("sub\\blocked.par", "B"), "2");
    std::filesystem::remove(dir_ / "sub");
    EXPECT_TRUE(ParFlush());
    EXPECT_EQ(Read("sub/blocked.par"), "B : 2\r\n");
}

// A key file that exists but cannot be read is said, is never written over,
// and gets the keys set meanwhile once it can be read again.
TEST_F(KeyFiles, AFileThatCannotBeReadIsNeverWrittenOver) {
    const std::string company = "Firma : ACME\r\nIco : 123\r\n";
    std::optional<os::File> held;
    const struct {
        const char* what;
        std::function<void()> block, release;
    } cases[] = {
        {"held by another program",
         [&] {
             held.emplace();
             ASSERT_EQ(os::OpenExclusive(*held, (dir_ / "FIRMA.PAR").string(), os::OpenMode::ReadWrite), 0);
         },
         [&] { held.reset(); }},
        {"a folder in its place",
         [&] {
             std::filesystem::rename(dir_ / "FIRMA.PAR", dir_ / "saved");
             std::filesystem::create_directories(dir_ / "FIRMA.PAR" / "x");
         },
         [&] {
             std::filesystem::remove_all(dir_ / "FIRMA.PAR");
             std::filesystem::rename(dir_ / "saved", dir_ / "FIRMA.PAR");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetKeyFiles();
        messages_.clear();
        Write("FIRMA.PAR", company);
        c.block();
        EXPECT_EQ(ParGet("FIRMA.PAR", "Firma"), "");
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_NE(messages_.messages()[0].find("FIRMA.PAR nelze přečíst"_cp), std::string::npos);
        ParSet("FIRMA.PAR", "Novy", "1");
        ParSet("FIRMA.PAR", "Ico", "456");
        EXPECT_FALSE(ParFlush());
        EXPECT_EQ(messages_.messages().size(), 2u);
        EXPECT_EQ(CachedKeyFiles(), 1);
        c.release();
        EXPECT_EQ(Read("FIRMA.PAR"), company);
        EXPECT_TRUE(ParFlush());
        EXPECT_EQ(Read("FIRMA.PAR"), "Firma : ACME\r\nIco : 456\r\nNovy : 1\r\n");
    }
}

TEST_F(KeyFiles, ARewriteKeepsTheOwnerAndTheMode) {
    Write("MZ.PAR", "A : 1\r\n");
    const std::string path = (dir_ / "MZ.PAR").string();
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    }
    ParSet("MZ.PAR", "B", "2");
    ASSERT_TRUE(ParFlush());
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(Read("MZ.PAR"), "A : 1\r\nB : 2\r\n");
}

TEST_F(KeyFiles, ACutOffLastLineIsSaidAndKeptAtEveryWrite) {
    Write("cut.par", "Jedna : 1\r\nDruha : 2\r\nTret");
    EXPECT_EQ(ParGet("cut.par", "Druha"), "2");
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("cut.par"), std::string::npos);
    EXPECT_NE(messages_.messages()[0].find("Tret"), std::string::npos);
    for (const char* value : {"I", "II", "III"}) {
        ParSet("cut.par", "Jedna", value);
        ParFlush();
        EXPECT_EQ(Read("cut.par"), "Jedna : " + std::string(value) + "\r\nDruha : 2\r\nTret");
    }

    // A whole last line without its line end is an ordinary key.
    messages_.clear();
    Write("end.par", "Jedna : 1");
    EXPECT_EQ(ParGet("end.par", "Jedna"), "1");
    EXPECT_TRUE(messages_.messages().empty());
}

// Two stations cache one key file. The other one (a process of its own)
// writes the file while this one has it cached; this one's write-back then
// keeps every value the other changed and adds only its own changes.
TEST_F(KeyFiles, AWriteBackKeepsWhatAnotherStationChangedMeanwhile) {
    Write("MZ.PAR", "Jen : 1\r\nOba : 1\r\nMoje : 1\r\nSmazany : 1\r\n");
    ASSERT_EQ(ParGet("MZ.PAR", "Jen"), "1");  // this station has read the file
    pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ResetKeyFiles();  // a cache of its own
        ParSet("MZ.PAR", "Jen", "2");
        ParSet("MZ.PAR", "Oba", "2");
        ParSet("MZ.PAR", "Smazany", "");
        ParSet("MZ.PAR", "Cizi", "2");
        _exit(ParFlush() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ParSet("MZ.PAR", "Oba", "3");      // changed by the other meanwhile: the other's stays
    ParSet("MZ.PAR", "Moje", "3");     // unchanged on disk: this station's goes in
    ParSet("MZ.PAR", "Smazany", "3");  // deleted by the other meanwhile: stays deleted
    ParSet("MZ.PAR", "Nova", "3");     // new here: added
    EXPECT_TRUE(ParFlush());
    EXPECT_EQ(Read("MZ.PAR"), "Jen : 2\r\nOba : 2\r\nMoje : 3\r\nCizi : 2\r\nNova : 3\r\n");

    // A station that changed nothing the disk does not already hold leaves
    // the file as the other wrote it (a restored key file stays restored).
    EXPECT_EQ(ParGet("MZ.PAR", "Moje"), "3");
    ParSet("MZ.PAR", "Moje", "4");
    Write("MZ.PAR", "Moje : 1\r\n; restored\r\n");
    EXPECT_TRUE(ParFlush());
    EXPECT_EQ(Read("MZ.PAR"), "Moje : 1\r\n; restored\r\n");
}

using KeyFilesOfTheDataFolder = zido::testing::DataFolderTest;

// The data folder moved away: a change of its key file is said as not
// written, naming the file and the folder, no data folder is made in its
// place, and the change waits in the cache. Once the folder is back, a
// change made over a value read before it went is written; one made while
// nothing of the file was seen writes nothing over what the file holds.
TEST_F(KeyFilesOfTheDataFolder, AChangeWhileTheDataFolderIsGoneIsSaidAndKept) {
    namespace fs = std::filesystem;
    const std::string stored = "MZCM72_A : 5000\r\nMZZU : A\r\n";
    const struct {
        const char* what;
        bool readBefore;
        std::string afterReturn;
    } cases[] = {
        {"read before the folder went", true, "MZCM72_A : 2000\r\nMZZU : A\r\n"},
        {"first read while the folder is gone", false, stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetKeyFiles();
        messages_.clear();
        Write("data/MZ.PAR", stored);
        const std::string file = DataPath("MZ.PAR");
        if (c.readBefore) {
            EXPECT_EQ(ParGet(file, "MZCM72_A"), "5000");
        }
        fs::rename(dir_ / "data", dir_ / "moved");
        ParSet(file, "MZCM72_A", "2000");
        EXPECT_FALSE(ParFlush());
        EXPECT_FALSE(fs::exists(dir_ / "data"));
        EXPECT_EQ(Read("moved/MZ.PAR"), stored);
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_EQ(messages_.messages()[0], "Soubor "_cp + ShownPath(file) + " nelze zapsat, neexistuje složka "_cp +
                                               ShownPath(DataPath("")) +
                                               "; změny nastavení zatím nejsou zapsány, program je drží a zapíše je, jakmile to půjde."_cp);
        EXPECT_EQ(ParGet(file, "MZCM72_A"), "2000");
        // Told once: the next write-back (a later command, the program's
        // end) fails the same way and tells nothing until the value changes.
        EXPECT_FALSE(ParFlush());
        ParSet(file, "MZCM72_A", "2000");
        EXPECT_FALSE(ParFlush());
        EXPECT_EQ(messages_.messages().size(), 1u);
        ParSet(file, "MZCM72_A", "3000");
        EXPECT_FALSE(ParFlush());
        EXPECT_EQ(messages_.messages().size(), 2u);
        ParSet(file, "MZCM72_A", "2000");
        messages_.clear();
        fs::rename(dir_ / "moved", dir_ / "data");
        EXPECT_TRUE(ParFlush());
        EXPECT_EQ(Read("data/MZ.PAR"), c.afterReturn);
        EXPECT_TRUE(messages_.messages().empty());
    }
    // A folder of its own below the data folder is made as ever.
    ParSet(DataPath("XLS\\nove.par"), "A", "1");
    EXPECT_TRUE(ParFlush());
    EXPECT_EQ(Read("data/XLS/nove.par"), "A : 1\r\n");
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
