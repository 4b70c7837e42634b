#include "platform/os/exchange.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/os/files.h"

namespace zido::os {
namespace {

TEST(ExchangePaths, SwapsTwoFoldersAndReportsAMissingOne) {
    char tmpl[] = "/tmp/zido-exchange-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::filesystem::path dir = tmpl;
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    std::ofstream(dir / "a" / "from-a") << "a";
    std::ofstream(dir / "b" / "from-b") << "b";

    EXPECT_EQ(ExchangePaths((dir / "a").string(), (dir / "b").string()), kErrNone);
    EXPECT_TRUE(std::filesystem::exists(dir / "a" / "from-b"));
    EXPECT_TRUE(std::filesystem::exists(dir / "b" / "from-a"));
    EXPECT_EQ(ExchangePaths((dir / "a").string(), (dir / "missing").string()), kErrFileNotFound);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zido::os
