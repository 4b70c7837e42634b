// The provisional payslip of the gross-wage window on fuzzed files: it
// reads what the net run reads for one employee without writing a file:
// the company record "Mzfma<UU>.dta", the code lists 60 and 51, the
// employees, the gross-wage lines "MzHM.dta"/"mzhm_a.dta", the standing
// items, the deduction accounts and the previous month's sheets.
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "gross/GrossMonth.h"
#include "net/ProvisionalPayslip.h"

namespace {

constexpr std::string_view kFiles[] = {"Mzfma01.dta", "CI60.DTA", "CI51.DTA", "pr2000.dta", "MzHM.dta",
                                       "mzhm_a.dta",  "PS.dta",   "PSK.dta",  "mzso1125.dta"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::PayrollCase c(data, size, true);
    const std::string_view employee = c.in.LongText();
    fuzz::WriteDataFiles(c.folder, c.in, kFiles);

    tGrossMonthValues month;
    month.month = "12";
    month.year = "2025";
    month.currentEmployee = BlankEmployee();
    if (!employee.empty())
        std::memcpy(static_cast<void*>(&month.currentEmployee), employee.data(),
                    std::min(employee.size(), sizeof(tEmployee)));
    fuzz::PayrollCase::Run([&] { ComputeProvisionalPayslip(month); });
    return 0;
}
