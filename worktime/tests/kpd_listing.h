// A listing of the working-time account compared line for line with the
// expected file kept beside the tests (UTF-8, today's date as "<dnes>");
// a listing that differs is written under the test's temporary folder by
// the expected file's name, for a look.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "services/codepage.h"
#include "services/common/tests/paths_fixture.h"

namespace zido::testing {

// `report` is the report's text as written (code page 1250).
inline void ExpectKpdListing(const std::string& report, const std::string& expected) {
    SCOPED_TRACE(expected);
    const std::vector<std::string> actual = ListingLines(Cp1250ToUtf8(TodayMarked(report)));
    std::ifstream in(std::string(ZIDO_WORKTIME_TEST_FOLDER) + "/" + expected, std::ios::binary);
    const std::vector<std::string> wanted = ListingLines(std::string(std::istreambuf_iterator<char>(in), {}));
    if (actual != wanted) {
        std::ofstream out(::testing::TempDir() + expected, std::ios::binary);
        for (const std::string& l : actual) out << l << "\n";
    }
    EXPECT_EQ(actual, wanted);
}

}  // namespace zido::testing
