// The setting of the report viewer's tests: a working folder of its own with
// a program folder "prog" (named by "prog.adr") beside it, station 01, the
// initial look of the list windows, and a script front end on a manual
// clock. Reports are written as the report writer writes them: lines of one
// length ended by CR LF.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/tests/rig.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Look.h"
#include "ui/pozri/Pozri_.h"
#include "ui/tests/dialog_support.h"
#include "ui/rol/rol.h"

namespace zido::testing {

class ViewerTest : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        std::filesystem::create_directories(dir_ / "prog" / "2");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        StationSettings s;
        s.UserCode = "01";
        s.UserNumber = 1;
        s.WorkFolder = UpperCz(ProgramFolder());
        UseSettings(s);
        ResetListLook();
        ForgetTypedDigitTime();
        UseDialogSupport({});
        // Drive C is a folder of the test: nothing reaches the machine's root.
        std::filesystem::create_directories(dir_ / "c");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        ResetFolderCaches();
    }
    void TearDown() override {
        SetScrambleSwitch(false);
        SetScrambleKey("");
        ReleaseAllLocks();
        ResetKeyFiles();
        settings_.reset();
        ResetListLook();
        WorkFolderTest::TearDown();
    }

    void UseSettings(const StationSettings& s) {
        settings_.reset();
        settings_.emplace(s);
    }
    StationSettings Station() const { return Settings(); }

    // A report of lines padded with blanks to the width, each ended by CR LF.
    void WriteReport(const std::string& name, const std::vector<std::string>& lines, int width) {
        std::string bytes;
        for (const std::string& line : lines) {
            std::string l = line.substr(0, static_cast<std::size_t>(width));
            l.resize(static_cast<std::size_t>(width), ' ');
            bytes += l + "\r\n";
        }
        Write(name, bytes);
    }
    // The lines of a report file, without their blanks at the end.
    std::vector<std::string> ReportLines(const std::string& name) const {
        std::vector<std::string> lines;
        const std::string bytes = Read(name);
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) end = bytes.size();
            lines.push_back(CutBlanksRight(bytes.substr(start, end - start)));
            start = end + 2;
        }
        return lines;
    }
    // The key files as the viewer left them, written to disk.
    std::string Flushed(const std::string& rel) {
        ParFlush();
        return Read(rel);
    }

    std::optional<ScopedSettings> settings_;
    forms::Rig rig;
};

}  // namespace zido::testing
