// The employee and item files on fuzzed files: "pr2000.dta" read by the pay
// outputs and the cost-centre step of the net run, the standing items
// "PS.dta", the deduction accounts "PSK.dta" (their coefficients
// recomputed) and the payout accounts "Mzkonta.dta", each rewritten without
// its deleted records and without an employee's records.
#include <string>

#include "employees/EmployeeSort.h"
#include "employees/MZPsk.h"
#include "fuzz/fuzz_input.h"
#include "net/PaySheets.h"
#include "net/WorkFile.h"

namespace {

constexpr std::string_view kFiles[] = {"pr2000.dta", "PS.dta", "PSK.dta", "Mzkonta.dta"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::PayrollCase c(data, size);
    const int year = 2000 + c.in.Byte() % 30;
    const std::string personalNo(c.in.Text(5));
    fuzz::WriteDataFiles(c.folder, c.in, kFiles);

    fuzz::PayrollCase::Run([&] {
        pay::EmployeeTable employees;
        if (employees.Open(false)) employees.Find(personalNo);
        SyncCostCentres(year);
        RecomputeCoefficientsOfFile(false);
        for (EmployeeSortJob job :
             {EmployeeSortJob::StandingItems, EmployeeSortJob::DeductionAccounts, EmployeeSortJob::PayoutAccounts}) {
            DropEmployeeItems(job, personalNo);
            CompactItemFile(job);
        }
    });
    return 0;
}
