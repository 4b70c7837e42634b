// The demo company's year made through the main window in a test's folder:
// the fixture that makes the months and notes what each month left.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/shell/Prog.h"
#include "gross/MzHM.h"
#include "net/SheetLine.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "tools/demodata/DemoYear.h"
#include "tools/demodata/tests/small_company.h"
#include "tools/demodata/tests/year_windows.h"

namespace zido::testing {

namespace fs = std::filesystem;

// An amount by personal number, month and key.
using Amounts = std::map<std::tuple<std::string, int, int>, long double>;

class DemoYearTest : public SmallCompanyTest {
protected:
    // The demo company made afresh in the test's folder and its first
    // `months` months run from one main window, on the clock of the test's
    // start; after each net-wage run its payroll sheets are noted.
    void MakeMonths(int months) {
        rig.clock.Set(start_);
        RemakeYearFolder(dir_, start_.year - 1);
        InstallYearWindows();
        sheets_.clear();
        for (int month = 1; month <= months; ++month) {
            ScriptDemoMonth(rig.script, month);
            // The month's payroll sheets stay in ml.dta after its closing.
            rig.script.Then([this, month] {
                for (const tSheetLine& l : ReadFile<tSheetLine>(std::string(kSheetFile)))
                    sheets_[{l.personalNo.str(), month, int{l.key}}] += static_cast<long double>(l.amount);
                stages_.push_back(ReadFile<tProcessingStage>(std::string(kStageFile)).at(0));
                bankFiles_.push_back(Read("data/kbmz.wrk"));
                savingsItems_.push_back(Read("data/mzcspbz.dta"));
                kpcItems_.push_back(Read("data/mzipbz.dta"));
                AfterMonth(month);
            });
        }
        rig.script.Key(forms::kVkEscape);
        TForm1 main;
        main.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
    }
    // Every file below the test's folder by its path. Left out are the
    // station's empty markers of the lock table ("FOT01.tab"): a station
    // announces itself in a folder once in its run, and both makings run in
    // this one process, so the second folder never gets its marker. Left
    // out too are the labels of the backups' copies (their random series).
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if ((name.starts_with("FOT") && name != "FOT.tab") || IsCopyLabel(entry.path())) continue;
            if (entry.is_regular_file()) files[fs::relative(entry.path(), dir_).string()] = FileText(entry.path());
        }
        return files;
    }

    // What a test notes of a month after its closing, besides the sheets.
    virtual void AfterMonth(int /*month*/) {}

    const os::DateTime start_ = rig.clock.Now();
    ScopedModules modules_;
    Amounts sheets_;
    std::vector<tProcessingStage> stages_;
    std::vector<std::string> bankFiles_;  // "kbmz.wrk" of each month
    // The bank items of each month: of the savings bank's file
    // ("mzcspbz.dta") and of the KPC file ("mzipbz.dta", its total last).
    std::vector<std::string> savingsItems_, kpcItems_;
};

}  // namespace zido::testing
