#include "services/common/fatal.h"

#include <gtest/gtest.h>

#include <fstream>

#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"

using namespace zido;

namespace {

using Fatal = zido::testing::WorkFolderTest;

TEST_F(Fatal, ShowsTheMessageCleansUpFlushesAndEndsWith77) {
    EXPECT_EXIT(
        {
            Modules().Register(handover::kMessageSink, {});
            // The clean-up sees the key files as they were before the flush.
            Modules().Register(handover::kFatalCleanup, [] {
                std::ofstream("cleanup.txt") << (std::ifstream("sys.par").good() ? "flushed" : "not yet");
            });
            ParSet("sys.par", "stredniky", "Ano");
            FatalExit("Chyba pri trideni");
        },
        ::testing::ExitedWithCode(kFatalExitCode), "Chyba pri trideni");
    EXPECT_EQ(Read("cleanup.txt"), "not yet");
    EXPECT_EQ(Read("sys.par"), "stredniky : Ano\r\n");
}

TEST_F(Fatal, TheStationsLocksAreReleasedBeforeTheEnd) {
    std::filesystem::create_directory(dir_ / "data");
    const std::string file = ProgramFolder("data") + "PR2000.DTA";
    EXPECT_EXIT(
        {
            StationSettings s;
            // Assigned as a string: g++ 12 takes the assignment of the literal for
            // a read of the member uninitialized when it optimizes.
            s.UserCode = std::string("01");
            s.WorkFolder = ProgramFolder();
            ScopedSettings settings(s);
            if (LockDataFile(file, "W") != LockResult::Granted) std::exit(1);
            if (LockDataFile(ProgramFolder("data") + "PS.DTA", "R") != LockResult::Granted) std::exit(2);
            FatalExit();
        },
        ::testing::ExitedWithCode(kFatalExitCode), "");
    // No entry of the lock table names the files any more.
    const std::string table = Read("data/FOT.tab");
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.find("PR2000.DTA"), std::string::npos);
    EXPECT_EQ(table.find("PS.DTA"), std::string::npos);
}

}  // namespace
