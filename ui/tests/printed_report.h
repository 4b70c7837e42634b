// The report of the working folder `folder` printed from the viewer (F10,
// typed through the script of the test's application) in condensed print,
// and the text of its PDF without blanks and line ends (pdftotext lays the
// text out again and breaks lines the page cannot hold), to compare with
// the report's own text put the same way.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "services/common/keyfiles.h"
#include "ui/pozri/Pozri_.h"

namespace zido::testing {

inline std::string WithoutBlanks(std::string_view t) {
    std::string out;
    for (char c : t)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f') out += c;
    return out;
}

// The text of a printed PDF as pdftotext lays it out (or as the options
// given make it: "-bbox" gives every word with its place).
inline std::string PdfTextOf(const std::filesystem::path& pdf, std::string_view options = "-layout") {
    std::string text;
    if (FILE* p = ::popen(("pdftotext " + std::string(options) + " '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
        ::pclose(p);
    }
    // The words' boxes (-bbox) come in a page that names the second the PDF
    // was made: two prints are compared without it.
    if (const std::size_t at = text.find("<meta name=\"CreationDate\""); at != std::string::npos)
        text.erase(at, text.find('\n', at) - at);
    return text;
}

inline std::string PrintedReportText(const std::filesystem::path& folder, const std::string& report,
                                     forms::ScriptFrontEnd& script) {
    ParSet("REGISTRY.DTA", "Hustota", "3");
    TfPozri viewer;
    EXPECT_TRUE(viewer.LoadReport(report + ".TXT"));
    script.Key(forms::FunctionKey(10)).Key(forms::kVkEscape);
    viewer.ShowModal();
    viewer.Finish();
    const std::filesystem::path pdf = folder / (report + ".pdf");
    EXPECT_TRUE(std::filesystem::exists(pdf));
    return WithoutBlanks(PdfTextOf(pdf));
}

}  // namespace zido::testing
