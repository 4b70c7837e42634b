// The demo year's folder made afresh, and a file's bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/demodata/DemoYear.h"

namespace zido::testing {

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The demo company made in `dir` (its data folder and the files beside it
// removed first) on gross wages of January of `year`.
inline void RemakeYearFolder(const std::filesystem::path& dir, int year) {
    namespace fs = std::filesystem;
    fs::remove_all(dir / "data");
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) fs::remove(entry.path());
    ASSERT_TRUE(static_cast<bool>(MakeDemoYearFolder(dir.string(), ZIDO_PROGRAM_FOLDER, FileText(ZIDO_DEMO_DATA_SET), year)));
}

}  // namespace zido::testing
