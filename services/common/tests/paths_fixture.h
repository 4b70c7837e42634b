// A working folder of its own for each test: a fresh temporary folder made
// the current folder, with every cache of the folder services forgotten
// before and after, and the messages shown meanwhile collected.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"

namespace zido::testing {

// Empties the module registry of every module, but keeps the receiver of
// the messages and the wait window in force: the fixture's capture and a
// test's wait recorder outlive a registry emptied for the next case.
inline void ClearModules() {
    const auto* sink = Modules().Find(handover::kMessageSink);
    const auto* wait = Modules().Find(handover::kWaitWindow);
    std::function<void(std::string_view)> kept_sink = sink ? *sink : nullptr;
    std::function<WaitWindow&()> kept_wait = wait ? *wait : nullptr;
    Modules().Clear();
    Modules().Register(handover::kMessageSink, std::move(kept_sink));
    Modules().Register(handover::kWaitWindow, std::move(kept_wait));
}

class WorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zido-folders-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        Forget();
    }
    void TearDown() override {
        Forget();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }

    static void Forget() {
        ResetKeyFiles();
        ResetFolderCaches();
        ResetJobStore();
        ResetSharedServices();
    }

    // Writes a file below the working folder, creating its folders.
    void Write(const std::filesystem::path& rel, std::string_view content) {
        std::filesystem::path p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    std::string Read(const std::filesystem::path& rel) const {
        std::ifstream in(dir_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::filesystem::path& rel) const { return std::filesystem::exists(dir_ / rel); }

    // A folder below the working folder in the program's spelling, for
    // example 'F:\' mapped to it: the Windows form of its absolute path.
    std::string ProgramFolder(const std::filesystem::path& rel = {}) const {
        std::string s = (dir_ / rel).string();
        std::replace(s.begin(), s.end(), '/', '\\');
        if (s.back() != '\\') s += '\\';
        return s;
    }

    std::filesystem::path dir_;
    std::filesystem::path old_;
    ScopedMessageCapture messages_;
};

// The same with a data folder "data" below the working folder, named by
// "data.adr", and the station 12 of user 01 working there; every lock the
// test took is given back at its end.
class DataFolderTest : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        std::filesystem::create_directories(dir_ / "data");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        StationSettings s;
        s.UserCode = "01";
        s.StationText = "12";
        s.WorkFolder = UpperCz(ProgramFolder());
        settings_.emplace(s);
    }
    void TearDown() override {
        ReleaseAllLocks();
        settings_.reset();
        WorkFolderTest::TearDown();
    }

    std::optional<ScopedSettings> settings_;
};

}  // namespace zido::testing
