// What the reports' tests share: the expected files kept beside them and
// a report's text in their form.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/records/tests/cumulative_fixture.h"

namespace zido::testing {

// An expected file kept beside the tests (UTF-8).
inline std::string ReportExpectedFile(const std::string& name) {
    std::ifstream in(std::string(ZIDO_REPORTS_TEST_FOLDER) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A report as written (code page 1250) as the expected files keep it:
// UTF-8, today's date replaced by "DD.MM.YY".
inline std::string ReportAsExpected(std::string report) {
    const std::string today = TodayText();
    for (std::size_t at = report.find(today); at != std::string::npos; at = report.find(today))
        report.replace(at, today.size(), "DD.MM.YY");
    return Cp1250ToUtf8(report);
}

// A report (or its copy) as written compared with its expected file; one
// that differs is written under the test's temporary folder by the
// expected file's name, for a look.
inline void ExpectReportFile(const std::string& written, const std::string& expected) {
    SCOPED_TRACE(expected);
    const std::string actual = ReportAsExpected(written);
    if (actual != ReportExpectedFile(expected)) {
        std::ofstream out(::testing::TempDir() + expected, std::ios::binary);
        out << actual;
    }
    EXPECT_EQ(actual, ReportExpectedFile(expected));
}

}  // namespace zido::testing
