// The data folder of the net-wage run's tests: the employee fixture's data
// and working folders, the program folder with the delivered table of legal
// values, and the builders of gross-wage lines and payroll-sheet keys.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "gross/WageLine.h"
#include "net/SheetLine.h"
#include "registers/Cis60.h"
#include "registers/tests/code_lists_fixture.h"
#include "services/common/ProcessingStage.h"
#include "services/common/protocol.h"

namespace zido::testing {

inline tWageLine WageLine(const std::string& pno, std::uint16_t type, const std::string& centre,
                          const std::string& job = "") {
    tWageLine w{};
    w.personalNo = pno;
    w.wageType = type;
    w.costCentre = centre;
    w.jobOrder = Padded(job, 20);
    w.reserve = std::string(20, ' ');
    return w;
}

inline tSheetLine SheetLine(const std::string& pno, std::uint16_t key, std::uint8_t seq, long double amount,
                            const std::string& centre, const std::string& text) {
    tSheetLine l{};
    l.personalNo = pno;
    l.key = key;
    l.sequence = seq;
    l.amount = amount;
    l.costCentre = centre;
    l.text = Padded(text, 20);
    return l;
}

class NetTest : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", dir_ / "prog" / "mz8" / "ROKY.TXT");
        // The field lists of the company record, which its window checks.
        std::filesystem::create_directories(dir_ / "prog" / "dlib");
        for (const char* list : {"Mzfma.pol", "mzfma17.pol"})
            std::filesystem::copy_file(std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "dlib" / list,
                                       dir_ / "prog" / "dlib" / list);
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
    }
    void WriteStage(const tProcessingStage& s) { WriteFile<tProcessingStage>("MZRozpr.dta", {s}); }
    // The messages of the protocol "PROTOKOL.PRT" that contain the text.
    std::vector<std::string> ProtocolWith(std::string_view text) const {
        std::vector<std::string> out;
        for (const tProtocolRecord& r : ReadFile<tProtocolRecord>("PROTOKOL.PRT"))
            if (const auto at = r.line.view().find(text); at != std::string_view::npos)
                out.push_back(std::string(r.line.view().substr(at)));
        return out;
    }
    std::string StageText() const {
        const std::vector<tProcessingStage> v = ReadFile<tProcessingStage>("MZRozpr.dta");
        if (v.size() != 1) return "(" + std::to_string(v.size()) + " records)";
        return v[0].stage.str() + "/" + v[0].month.str() + "/" + v[0].year.str() + "/" + v[0].step;
    }
};

}  // namespace zido::testing
