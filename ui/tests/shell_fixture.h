// The setting of the tests of the stored-reports list, the help and the
// calculators: the record-file window's setting (a working folder of its
// own with a data folder "data", station 01, a script front end on a manual
// clock) with a program folder "prog" (named by "prog.adr"), the program's
// scrambling key, and a stand-in report viewer that writes down the reports
// it was asked to show.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/ModuleRegistry.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "soub_window.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/tests/dialog_support.h"

namespace zido::testing {

// The reports the stand-in viewer was asked to show, and the lines each
// held at that moment (read from the working folder).
struct ShownReport {
    std::string name;
    std::vector<std::string> lines;
};
inline std::vector<ShownReport>& ShownReports() {
    static std::vector<ShownReport> shown;
    return shown;
}
std::vector<std::string> ReportFileLines(std::string_view name);
inline void StandInViewer(std::string_view name) { ShownReports().push_back({std::string(name), ReportFileLines(name)}); }

class ShellTest : public SoubTest {
protected:
    void SetUp() override {
        SoubTest::SetUp();
        std::filesystem::create_directories(dir_ / "prog");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        UseDialogSupport({});
        SetScrambleKey(BuildScrambleKey());
        SetScrambleSwitch(false);
        ShownReports().clear();
        Modules().Register(handover::kReportViewer, StandInViewer);
    }
    void TearDown() override {
        Modules().Register(handover::kReportViewer, {});
        ShownReports().clear();
        SetScrambleSwitch(false);
        UseDialogSupport({});
        SoubTest::TearDown();
    }

    // Lines joined with CR LF, each ended by one.
    static std::string Lines(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        return text;
    }
    // The names of the reports shown, in order.
    static std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        for (const ShownReport& r : ShownReports()) names.push_back(r.name);
        return names;
    }
};

// A report's lines as the viewer would read them: "<name>.txt", relative
// names in the working folder, trailing blanks cut.
inline std::vector<std::string> ReportFileLines(std::string_view name) {
    std::vector<std::string> lines;
    std::ifstream in(HostPath(std::string(name) + ".txt"), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(CutBlanksRight(line));
    }
    return lines;
}

}  // namespace zido::testing
