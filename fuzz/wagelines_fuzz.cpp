// The gross-wage lines "MzHM.dta" and "mzhm_a.dta" with the standing items
// "PS.dta" and the employees on fuzzed files: the first two steps of the
// net run, which gather them into the work file "vse.wrk", and the work
// file read back as the computation reads it.
#include "fuzz/fuzz_input.h"
#include "net/WorkFile.h"

namespace {

constexpr std::string_view kFiles[] = {"MzHM.dta", "mzhm_a.dta", "PS.dta", "pr2000.dta"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::PayrollCase c(data, size);
    const int year = 2000 + c.in.Byte() % 30;
    fuzz::WriteDataFiles(c.folder, c.in, kFiles);

    fuzz::PayrollCase::Run([&] {
        SyncCostCentres(year);
        MergeWagesToWork();
    });
    return 0;
}
