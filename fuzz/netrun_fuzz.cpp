// The net-wage computation on fuzzed files: the work file "vse.wrk", the
// employees "pr2000.dta", the deduction accounts "PSK.dta", the previous
// month's sheets "mzso<MM><YY>.dta", the month's earlier sheets "ml.dta"
// and the code lists 60 and 51 that the run reads at its start. A file
// that cannot be read ends the run with the program's words; anything
// else is a finding.
#include <string>

#include "fuzz/fuzz_input.h"
#include "net/NetRun.h"
#include "net/RunKeyTables.h"

namespace {

// The run is of December 2025 (the previous month's sheets of November) or
// of January 2026 (no previous month in the year).
constexpr std::string_view kFiles[] = {"vse.wrk", "pr2000.dta", "PSK.dta", "mzso1125.dta",
                                       "ml.dta",  "CI60.DTA",   "CI51.DTA"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::PayrollCase c(data, size, true);
    const bool january = c.in.Byte() & 1;
    fuzz::WriteDataFiles(c.folder, c.in, kFiles);

    tNetRunContext run;
    run.currentMonth = january ? "01" : "12";
    run.currentYear = january ? "2026" : "2025";
    run.companyCopy.payslipOrder = 1;
    run.companyCopy.unionDuesMethod = 1;
    run.companyCopy.sicknessRate = 2.1L;
    fuzz::PayrollCase::Run([&] {
        if (!ReadSheetKeys(run, true)) return;
        FillUnionDues(run);
        RunNetWages(run);
    });
    return 0;
}
