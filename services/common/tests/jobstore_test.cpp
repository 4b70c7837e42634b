#include "services/common/jobstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/os/files.h"

#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"
#include "services/tests/cat.h"

using namespace zido;

namespace {

using zido::testing::Cat;

class JobStore : public zido::testing::WorkFolderTest {
protected:
    // A master.job image of n entries: KEY<i> = VAL<i>.
    static std::string Image(int entries, int used) {
        std::string bytes(static_cast<std::size_t>(entries) * 18, '\0');
        for (int i = 0; i < used; ++i) {
            tJobEntry e;
            e.key = "KEY" + std::to_string(i);
            e.value = "VAL" + std::to_string(i);
            std::memcpy(&bytes[static_cast<std::size_t>(i) * 18], &e, 18);
        }
        return bytes;
    }
};

TEST_F(JobStore, AnOldFileIsExtendedTo3600Bytes) {
    const std::string old = Image(101, 101);
    Write("master.job", old);
    EXPECT_EQ(JobGet("KEY100"), "VAL100");
    const std::string now = Read("master.job");
    ASSERT_EQ(now.size(), 3600u);
    EXPECT_EQ(now.substr(0, 1818), old);
    EXPECT_EQ(now.substr(1818), std::string(1782, '\0'));

    // The same through JobGetIn of a folder.
    Write("data/master.job", old);
    EXPECT_EQ(JobGetIn("data\\", "KEY7"), "VAL7");
    EXPECT_EQ(Read("data/master.job").size(), 3600u);
}

TEST_F(JobStore, TwoHundredEntriesRoundTripAndTheNextIsRefused) {
    for (int i = 0; i < 200; ++i) JobSet(Cat("K", i), Cat("V", i));
    ResetJobStore();
    for (int i = 0; i < 200; ++i) EXPECT_EQ(JobGet(Cat("K", i)), Cat("V", i));
    const std::string full = Read("master.job");
    ASSERT_EQ(full.size(), 3600u);

    JobSet("NEW", "1");
    EXPECT_EQ(Read("master.job"), full);
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("NEW"), std::string::npos);
    // A freed entry takes the next new key.
    JobSet("K17", "");
    JobSet("NEW", "1");
    ResetJobStore();
    EXPECT_EQ(JobGet("NEW"), "1");
    EXPECT_EQ(JobGet("K17"), "");
}

TEST_F(JobStore, KeysValuesAndDeletion) {
    const struct {
        std::string setKey, setValue, getKey, want;
    } cases[] = {
        {"MENA", "Kc", "MENA", "Kc"},
        {"MENA", "   ", "MENA", ""},         // a blank value deletes
        {"TAB", "5", "tab", ""},             // keys are case-sensitive
        {"tab", "7", "tab", "7"},
        {"ABCDEFGHIJ", "x", "ABCDEFGH", "x"},  // keys are cut to 8
        {"ABCDEFGHIJ", "y", "ABCDEFGHXX", "y"},
        {"LIMRAD", "60   ", "LIMRAD", "60"},   // trailing blanks go
        {"ZAK1", "123456789", "ZAK1", "12345678"},
        {"ZAK1", "  A", "ZAK1", "  A"},
        {"GONE", "", "GONE", ""},
    };
    for (const auto& c : cases) {
        JobSet(c.setKey, c.setValue);
        EXPECT_EQ(JobGet(c.getKey), c.want) << c.setKey << "=" << c.setValue;
        EXPECT_EQ(JobGetIn("", c.getKey), c.want) << c.setKey << "=" << c.setValue;
    }
    EXPECT_EQ(Read("master.job").size(), 3600u);
}

TEST_F(JobStore, ReadModesDecideWhenTheFileIsReadAgain) {
    JobSet("POCITAC", "12");
    ResetJobStore();
    EXPECT_EQ(JobGet("POCITAC"), "12");
    EXPECT_EQ(GetJobReadMode(), JobReadMode::KeepImage);

    // Another program changes the file: the kept image does not see it...
    std::string bytes = Read("master.job");
    bytes[10] = '3';
    Write("master.job", bytes);
    EXPECT_EQ(JobGet("POCITAC"), "12");
    // ...a JobSet reads the file afresh, and so does every JobGet in mode 0.
    SetJobReadMode(JobReadMode::ReadEveryCall);
    EXPECT_EQ(JobGet("POCITAC"), "32");
    bytes[10] = '4';
    Write("master.job", bytes);
    EXPECT_EQ(JobGet("POCITAC"), "42");
}

TEST_F(JobStore, WithoutAStationCopyTheDataFolderCopyServes) {
    std::filesystem::create_directory(dir_ / "data");
    Write("data.adr", "data\r\n");
    JobSet("UZIVATEL", "03");
    EXPECT_FALSE(Exists("master.job"));
    EXPECT_EQ(Read("data/master.job").size(), 3600u);
    EXPECT_EQ(JobGetIn("data\\", "UZIVATEL"), "03");
    EXPECT_EQ(JobGet("UZIVATEL"), "03");
}

TEST_F(JobStore, AMissingCopyReadsEmptyAndIsCreatedByJobSetIn) {
    EXPECT_EQ(JobGetIn("nowhere\\", "X"), "");
    EXPECT_EQ(JobGet("X"), "");
    std::filesystem::create_directory(dir_ / "set");
    JobSetIn("set\\", "COPYOK", "S");
    EXPECT_EQ(Read("set/master.job").size(), 3600u);
    EXPECT_EQ(JobGetIn("set\\", "COPYOK"), "S");
    JobSetIn("set\\", "COPYOK", "");
    EXPECT_EQ(JobGetIn("set\\", "COPYOK"), "");
    EXPECT_TRUE(messages_.messages().empty());

    // A folder that is not there is said, not passed over (the lock of the
    // folder's copy says it too).
    JobSetIn("nowhere\\", "COPYOK", "S");
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_EQ(messages_.messages().back(),
              "Uz:  Soub: Master.job err      3 - neexistuje složka "_cp + ShownPath("nowhere"));
}

// JobSetIn answers whether the folder's file holds the value afterwards:
// 0 only then, else the code of the failure, which it has said. A caller
// that counts on the value (a backup's outcome, the closing's mark) reads
// its failure there.
TEST_F(JobStore, JobSetInAnswersWhetherTheFileHoldsTheValue) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        int code;
    };
    const auto failedSync = [](const std::string& path) {
        return path.find("master.job") != std::string::npos ? os::kErrWriteFault : 0;
    };
    const Case cases[] = {
        {"written", [] {}, 0},
        {"the folder is not there", [this] { std::filesystem::remove_all(dir_ / "set"); }, os::kErrPathNotFound},
        {"a damaged file", [this] { Write("set/master.job", Image(200, 60).substr(0, 1000)); }, os::kErrInvalidData},
        {"a full file and a new key", [this] { Write("set/master.job", Image(200, 200)); }, os::kErrInvalidData},
        {"the disk does not keep the write", [&] { os::CheckSyncs(failedSync); }, os::kErrWriteFault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(dir_ / "set");
        Write("set/master.job", Image(200, 3));
        messages_.clear();
        c.prepare();
        const std::string before = Read("set/master.job");
        const int code = JobSetIn("set\\", "COPYOK", "A");
        os::CheckSyncs(nullptr);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(JobGetIn("set\\", "COPYOK"), c.code == 0 ? "A" : "");
        if (c.code != 0) {
            EXPECT_EQ(Read("set/master.job"), before);
            EXPECT_FALSE(messages_.messages().empty());
        }
    }
}

TEST_F(JobStore, AFileOfAWrongSizeIsReadButNeverRewritten) {
    const std::string damaged = Image(200, 60).substr(0, 1000);  // 55 whole entries and a piece
    Write("master.job", damaged);
    EXPECT_EQ(JobGet("KEY54"), "VAL54");
    EXPECT_EQ(JobGet("KEY55"), "");
    SetJobReadMode(JobReadMode::ReadEveryCall);
    EXPECT_EQ(JobGet("KEY0"), "VAL0");
    JobSet("KEY1", "NEW");
    JobSetIn("", "KEY2", "");
    EXPECT_EQ(Read("master.job"), damaged);
    // Said once, in the program's words, with the file and its size.
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("master.job"), std::string::npos);
    EXPECT_NE(messages_.messages()[0].find("1000"), std::string::npos);
}

TEST_F(JobStore, TheSharedCopyIsRewrittenUnderALock) {
    std::filesystem::create_directory(dir_ / "data");
    StationSettings s;
    s.UserCode = "01";
    s.WorkFolder = ProgramFolder();
    ScopedSettings settings(s);
    JobSetIn(ProgramFolder("data"), "PR2000", "5");
    EXPECT_EQ(JobGetIn(ProgramFolder("data"), "PR2000"), "5");
    // The lock table of the data folder was used, and nothing stays locked.
    EXPECT_TRUE(Exists("data/FOT.tab"));
    EXPECT_EQ(HeldLockCount(), 0);
    EXPECT_TRUE(WhoHoldsFile(ProgramFolder("data") + "master.job").empty());
}

}  // namespace
