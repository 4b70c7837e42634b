// The table of legal values by year ("mz8\ROKY.TXT") on a fuzzed text: the
// parse, every look-up the modules make of it, and the values of a year of
// the net computation taken from it. A damaged line is refused by the parse
// in the program's words; anything else is a finding.
#include <stdexcept>

#include "fuzz/fuzz_input.h"
#include "net/NetWorkArea.h"
#include "registers/MzFma.h"
#include "services/common/legalyears.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::Input in(data, size);
    const int year = 1990 + in.Byte() % 60;
    const int month = in.Byte() % 14;
    const std::string name(in.Text(40));
    Result<LegalYears> table = LegalYears::OfText(in.Rest());
    if (!table) return 0;
    const LegalYears& t = table.value();
    t.Value(name, year, month);
    t.ValueInForce(name, year, month);
    t.Knows(name);
    t.PastLastYearNote(year);
    t.PastLastYearNote(t.LastYear() + 1);
    MinimumWageOf(t, year, month);
    try {
        tNetYearParameters::For(t, year, month, 2.1);
    } catch (const std::range_error&) {
        // A value beyond what a stored amount holds: the run refuses it
        // with its message before it computes anything.
    }
    return 0;
}
