// The demo company's data folder with two drives, C: and D:, for the tests
// of the filings made from it: what each filing leaves on the drives.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "tools/demodata/DemoData.h"

namespace zido::testing {

class DemoFilings : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ASSERT_TRUE(static_cast<bool>(MakeDemoFolder(dir_.string(), ZIDO_PROGRAM_FOLDER, FileText(ZIDO_DEMO_DATA_SET))));
        for (const char* drive : {"c", "d"}) std::filesystem::create_directories(dir_ / drive);
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\nD:  " + (dir_ / "d").string() + "\n");
        ResetFolderCaches();
        ResetKeyFiles();
    }
    static std::string FileText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // What is on the two drives: every entry, or the files alone.
    std::vector<std::string> DriveFiles(bool filesOnly = false) const {
        std::vector<std::string> files;
        for (const char* drive : {"c", "d"})
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / drive))
                if (!filesOnly || entry.is_regular_file())
                    files.push_back(std::filesystem::relative(entry.path(), dir_).string());
        return files;
    }
};

}  // namespace zido::testing
