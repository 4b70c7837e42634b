// The payslip report "MZ71.TXT" as the electronic payslips read it again
// on a fuzzed text: cut into one file per payslip of a person.
#include "fuzz/fuzz_input.h"
#include "net/PayOutputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::Folder& folder = fuzz::Folder::Get();
    folder.Fresh();
    fuzz::Input in(data, size);
    folder.Write("MZ71.TXT", in.Rest());
    SplitPayslipsToFiles("MZ71.TXT", "202603");
    return 0;
}
