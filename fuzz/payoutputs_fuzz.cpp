// The pay outputs on fuzzed files: the month's sheets "ml.dta" with the
// employees "pr2000.dta", the deduction accounts "PSK.dta" and the court
// payments, printed as the payslips (which the electronic payslips then
// cut into files), the pay list, the signature list, the postal orders and
// the deduction payment orders.
#include "fuzz/fuzz_input.h"
#include "net/NetPaymentOrders.h"
#include "net/PayOutputs.h"

namespace {

constexpr std::string_view kFiles[] = {"ml.dta", "pr2000.dta", "PSK.dta", "mzsoudyn.dta"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::PayrollCase c(data, size, true);
    const std::uint8_t how = c.in.Byte();
    fuzz::WriteDataFiles(c.folder, c.in, kFiles);

    tNetRunContext run;
    run.currentMonth = "03";
    run.currentYear = "2026";
    run.companyCopy.payslipOrder = 1 + how % 3;
    run.companyCopy.minimumWage = 22400;
    for (int key = 0; key < kNamedSheetKeys; key += 7) run.keyName[static_cast<std::size_t>(key)] = "Klic";
    PayslipChoice choice;
    choice.layout = static_cast<PayslipLayout>(1 + (how >> 2) % 4);
    choice.perSheet = 1 + (how >> 4) % 2;
    fuzz::PayrollCase::Run([&] {
        PrintPayslipsAs(run, choice);
        PrintPayList(run);
        PrintSignatureList(run);
        PrintPostalOrders(run);
        MakeDeductionPaymentOrders(run);
    });
    return 0;
}
