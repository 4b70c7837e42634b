// A data folder with employees, the month's gross-wage lines and the
// payroll-sheet keys, over which the gross-wage window opens May 2026
// (the period dialog confirmed as offered).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "gross/MzHM.h"
#include "platform/forms/keys.h"
#include "registers/Cis60.h"
#include "registers/CodeListLookup.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/keyfiles.h"
#include "services/common/text.h"

namespace zido::testing {

// An employee of the automatic lines: method and pay, 8 hours a day, in
// employment since 2020.
inline tEmployee MethodEmployee(const std::string& pno, const std::string& name, int method, long double pay) {
    tEmployee e = EmployeeRecord(pno, name);
    e.grossMethod = static_cast<std::uint8_t>(method);
    e.basePay = pay;
    e.dailyHours = 8;
    e.leaveDate = "00000000";
    e.hireDate = "01012020";
    return e;
}

// A line as typed: days under a days key, hours under key 2 and a basic
// wage under key 101 (keys left out where the value is 0).
inline tWageLine TypedLine(const std::string& pno, int type, int daysKey, long double days, long double hours,
                           long double wage) {
    tWageLine l = EmptyWageLine();
    l.personalNo = pno;
    l.wageType = static_cast<std::uint16_t>(type);
    l.daysKey = static_cast<std::uint16_t>(daysKey);
    l.days = days;
    l.hoursKey = hours != 0 ? 2 : 0;
    l.hours = hours;
    l.pairs[0] = {static_cast<std::uint16_t>(wage != 0 ? 101 : 0), wage};
    return l;
}

class OpenedMonthTest : public EmployeeTest {
protected:
    // Writes the files and opens the month; `keys` are payroll-sheet keys
    // with their names.
    void Open(const std::vector<tEmployee>& employees, const std::vector<tWageLine>& lines,
              const std::vector<std::pair<std::string, std::string>>& keys) {
        WriteEmployees(employees);
        WriteFile<tWageLine>("MzHM.dta", lines);
        WriteFile<tProcessingStage>("MZRozpr.dta", {tProcessingStage{std::string_view("HM"), std::string_view("05"),
                                                                     std::string_view("2026"), '0'}});
        std::vector<tSheetKey> sheetKeys;
        for (const auto& [key, name] : keys) {
            tSheetKey k{};
            k.key = key;
            k.name = PadText(name, 'L', ' ', 25);
            sheetKeys.push_back(k);
        }
        WriteFile<tSheetKey>("CI60.DTA", sheetKeys);
        InstallCodeListLookups();
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", dir_ / "prog" / "mz8" / "ROKY.TXT");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        rig.script.Wait(20).Key(forms::FunctionKey(2));
        ASSERT_TRUE(window_.OpenMonth());
    }
    void TearDown() override {
        window_.Finish();
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    std::vector<tWageLine> Lines() { return ReadFile<tWageLine>("MzHM.dta"); }

    ScopedModules modules_;
    TfMzHM window_;
};

}  // namespace zido::testing
