// The launcher's stand-in: the settings it writes are those the program
// reads, and it reads them back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "services/common/jobstore.h"
#include "services/tests/cat.h"

namespace zido {
namespace {

using zido::testing::Cat;

std::string Jobset(const std::string& args, int& rc) {
    std::string out;
    if (FILE* p = ::popen((std::string(ZIDO_JOBSET_BIN) + " " + args + " 2>&1").c_str(), "r")) {
        char buffer[1024];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        rc = WEXITSTATUS(::pclose(p));
    }
    return out;
}

TEST(Jobset, WritesTheLockServerOfADataFolderAndReadsItBack) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zido-jobset-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    int rc = -1;
    Jobset(Cat("'", data.string(), "' SERVER1 127.0.0. SERVER2 1"), rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(std::filesystem::file_size(data / "master.job"), 3600u);
    EXPECT_EQ(JobGetIn(data.string() + "/", "SERVER1") + JobGetIn(data.string() + "/", "SERVER2"), "127.0.0.1");
    EXPECT_EQ(Jobset(Cat("'", data.string(), "' SERVER1"), rc), "127.0.0.\n");

    // An empty value deletes the key; a wrong call says how it is used.
    Jobset(Cat("'", data.string(), "' SERVER2 ''"), rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(JobGetIn(data.string() + "/", "SERVER2"), "");
    EXPECT_NE(Jobset(Cat("'", data.string(), "' SERVER1 a SERVER2"), rc).find("usage"), std::string::npos);
    EXPECT_EQ(rc, 2);
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace zido
