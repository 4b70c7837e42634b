// What the reports' tests share: the expected files kept beside them and
// a report's text in their form.
#pragma once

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

}  // namespace zido::testing
