// The demo year's folder made afresh, and a file's bytes and records.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "services/tests/cat.h"
#include "tools/demodata/DemoYear.h"

namespace zido::testing {

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The fixed-length records of a file, as many whole ones as it holds (none
// when it cannot be read).
template <class T>
std::vector<T> RecordsOfFile(const std::filesystem::path& path) {
    const std::string bytes = FileText(path);
    std::vector<T> v(bytes.size() / sizeof(T));
    if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(T));
    return v;
}

// The root of the copies that the demo's closings make by their backup on
// the demo's disk C: of the folder `dir`.
inline std::filesystem::path DemoBackups(const std::filesystem::path& dir) {
    return dir / std::string(kDemoDriveC) / "or3" / "ZIDO";
}
// Whether the path of this machine lies in the copies of a demo folder's
// backups.
inline bool InDemoBackups(std::string_view hostPath) {
    return hostPath.find(Cat("/", kDemoDriveC, "/or3/")) != std::string_view::npos;
}
// The label of a copy: its line carries the random series that tells one
// backup's copy from another's, so two makings never write the same label.
inline bool IsCopyLabel(const std::filesystem::path& path) { return path.filename() == "__ORBENA.001"; }

// The demo company made in `dir` (its data folder, its drives with the
// copies of its backups, and the files beside them removed first) on gross
// wages of January of `year`.
inline void RemakeYearFolder(const std::filesystem::path& dir, int year) {
    namespace fs = std::filesystem;
    fs::remove_all(dir / "data");
    fs::remove_all(dir / std::string(kDemoDriveC));
    fs::remove_all(dir / "a");
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) fs::remove(entry.path());
    ASSERT_TRUE(static_cast<bool>(MakeDemoYearFolder(dir.string(), ZIDO_PROGRAM_FOLDER, FileText(ZIDO_DEMO_DATA_SET), year)));
}

}  // namespace zido::testing
