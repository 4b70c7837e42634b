// The bodies of the working-folder fixtures of paths_fixture.h.
#include "services/common/tests/paths_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "services/common/Error.h"
#include "services/common/dates.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"

namespace zido::testing {

std::string FileContent(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes texts comparable on any day. The search starts again from the front after each replacement
// and ends because the marker "<dnes>" does not contain the date.
std::string TodayMarked(std::string text) {
    const std::string today = TodayText();
    for (std::size_t at; (at = text.find(today)) != std::string::npos;) text.replace(at, today.size(), "<dnes>");
    return text;
}

// Empties the registry but keeps the message sink and the wait window, which the tests record
// through. Both are copied before Clear, since the found pointers lead into the registry that is
// being emptied.
void ClearModules() {
    const auto* sink = Modules().Find(handover::kMessageSink);
    const auto* wait = Modules().Find(handover::kWaitWindow);
    std::function<void(std::string_view)> kept_sink = sink ? *sink : nullptr;
    std::function<WaitWindow&()> kept_wait = wait ? *wait : nullptr;
    Modules().Clear();
    Modules().Register(handover::kMessageSink, std::move(kept_sink));
    Modules().Register(handover::kWaitWindow, std::move(kept_wait));
}

// mkdtemp writes the final name into tmpl, so dir_ is taken from it only afterwards. The old
// working folder is remembered before the change, for TearDown to return to.
void WorkFolderTest::SetUp() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zido-folders-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    Forget();
}

// The process leaves the folder before it is removed, so that it doesn't stay in a working folder
// that is gone.
void WorkFolderTest::TearDown() {
    Forget();
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
}

// Drops what the services keep from earlier reads, including the mark that the start has run.
// Tests call it in mid-run to start again on other files.
void WorkFolderTest::Forget() {
    ResetKeyFiles();
    ResetFolderCaches();
    ResetJobStore();
    ResetSharedServices();
}

// Creates missing parent folders and replaces an existing file. Binary mode keeps line ends and
// zero bytes exactly as given.
void WorkFolderTest::Write(const std::filesystem::path& rel, std::string_view content) {
    std::filesystem::path p = dir_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// A missing file reads as an empty text; Exists tells the two apart.
std::string WorkFolderTest::Read(const std::filesystem::path& rel) const {
    std::ifstream in(dir_ / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WorkFolderTest::Exists(const std::filesystem::path& rel) const {
    return std::filesystem::exists(dir_ / rel);
}

// Gives the files by their names relative to rel, for comparing a folder before and after an
// action. Lock files and the protocol directly in rel are left out, as they may change without the
// data changing.
std::map<std::string, std::string> WorkFolderTest::FilesBelow(const std::filesystem::path& rel) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / rel)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = std::filesystem::relative(entry.path(), dir_ / rel).string();
        if (name.starts_with("FOT") || name == "PROTOKOL.PRT") continue;
        files[name] = FileContent(entry.path());
    }
    return files;
}

// With an empty rel the joined path already ends in a separator, so the check keeps a second
// backslash from being added.
std::string WorkFolderTest::ProgramFolder(const std::filesystem::path& rel) const {
    std::string s = (dir_ / rel).string();
    std::replace(s.begin(), s.end(), '/', '\\');
    if (s.back() != '\\') s += '\\';
    return s;
}

DataFolderTest::DataFolderTest() = default;
DataFolderTest::~DataFolderTest() = default;

// The settings are put in place directly, without StartSharedServices, so a test has a known
// station and user without needing a master.job.
void DataFolderTest::SetUp() {
    WorkFolderTest::SetUp();
    std::filesystem::create_directories(dir_ / "data");
    Write("data.adr", ProgramFolder("data") + "\r\n");
    StationSettings s;
    // Assigned as a string: g++ 12 takes the assignment of the literal for
    // a read of the member uninitialized when it optimizes.
    s.UserCode = std::string("01");
    s.StationText = "12";
    s.WorkFolder = UpperCz(ProgramFolder());
    settings_ = std::make_unique<ScopedSettings>(s);
}

// The locks are released first, while the settings and the data folder they belong to still exist.
// The base class removes the folder last.
void DataFolderTest::TearDown() {
    ReleaseAllLocks();
    settings_.reset();
    WorkFolderTest::TearDown();
}

}  // namespace zido::testing
