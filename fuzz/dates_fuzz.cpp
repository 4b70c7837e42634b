// The date and time readers and converters on text as typed or as found in
// records; none of them may fail, and the checked forms keep their widths.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "services/common/dates.h"

namespace {

void Expect(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::Input in(data, size);
    long n = 0;
    for (int i = 0; i < 4; ++i) n = n << 8 | in.Byte();
    n -= 0x7FFFFFFFL;
    const std::string_view t = in.Rest();

    TimeText24(t);
    SwapDate6(t);
    DateWithDots(t);
    RepairDate6(t);
    DateWithoutDots(t);
    Compact8To6(t);
    TimeWithColons(t);
    YyyymmddToDotted(t);
    DdmmyyToDotted(t);
    YymmddToYyyymmdd(t);
    DdmmyyToDdmmyyyy(t);
    DdmmyyyyToDdmmyy(t);
    YymmddToIso(t, "-");
    DdmmyyyyToYyyymmdd(t);
    YyyymmddToDdmmyyyy(t);
    DateToIso(t);
    ParseDate8(t);
    ParseDate8Raw(t);
    RangeDateShown(t);
    TimeInvalid(t);

    const std::string d6 = ParseDate6(t);
    Expect(d6.size() == 6);
    Expect(d6 == "      " || !DateInvalid(d6));
    Expect(ParseTime6(t).size() == 6);
    Expect(RangeDateStored(t).size() == 6);

    const std::string later = AddDays(t, n % 100000);
    Expect(later.size() == 8);
    const long days = DateToDays(t);
    if (!DateInvalid(t) && days >= 367 && days <= 73050) {
        // A valid date of 1901..2099 comes back from its day number.
        Expect(DateToDays(DaysToDate(days)) == days);
    }
    DaysToDate(n);
    return 0;
}
