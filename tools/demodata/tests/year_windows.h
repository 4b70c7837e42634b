// The demo year's folder made afresh.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/demodata/DemoYear.h"

namespace zido::testing {

// The demo company made in `dir` (its data folder and the files beside it
// removed first) on gross wages of January of `year`.
inline void RemakeYearFolder(const std::filesystem::path& dir, int year) {
    namespace fs = std::filesystem;
    fs::remove_all(dir / "data");
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) fs::remove(entry.path());
    std::ifstream in(ZIDO_DEMO_DATA_SET, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(static_cast<bool>(MakeDemoYearFolder(dir.string(), ZIDO_PROGRAM_FOLDER, text.str(), year)));
}

}  // namespace zido::testing
