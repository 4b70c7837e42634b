// A working folder of its own for each test: a fresh temporary folder made
// the current folder, with every cache of the folder services forgotten
// before and after, and the messages shown meanwhile collected. The bodies
// are in support/paths_fixture.cpp, so that a test depends only on the
// services it uses itself.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "services/common/message_capture.h"

namespace zido {
class ScopedSettings;
}

namespace zido::testing {

// Empties the module registry of every module, but keeps the receiver of
// the messages and the wait window in force: the fixture's capture and a
// test's wait recorder outlive a registry emptied for the next case.
void ClearModules();

// The whole content of a file of the machine (an expected file kept beside
// the tests); empty when it cannot be read.
std::string FileContent(const std::filesystem::path& path);
// A report's text with every today's date 'DD.MM.YY' written "<dnes>", so
// that an expected file holds no date.
std::string TodayMarked(std::string text);

class WorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Forget();

    // Writes a file below the working folder, creating its folders.
    void Write(const std::filesystem::path& rel, std::string_view content);
    std::string Read(const std::filesystem::path& rel) const;
    bool Exists(const std::filesystem::path& rel) const;
    // Every file below a folder of the working folder by its name there, with
    // its bytes (the lock table, the stations' files beside it and the
    // protocol left out): what an action that is refused must leave as it
    // found it.
    std::map<std::string, std::string> FilesBelow(const std::filesystem::path& rel) const;

    // A folder below the working folder in the program's spelling, for
    // example 'F:\' mapped to it: the Windows form of its absolute path.
    std::string ProgramFolder(const std::filesystem::path& rel = {}) const;

    std::filesystem::path dir_;
    std::filesystem::path old_;
    ScopedMessageCapture messages_;
};

// The same with a data folder "data" below the working folder, named by
// "data.adr", and the station 12 of user 01 working there; every lock the
// test took is given back at its end.
class DataFolderTest : public WorkFolderTest {
protected:
    DataFolderTest();
    ~DataFolderTest() override;
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ScopedSettings> settings_;
};

}  // namespace zido::testing
