// The tolerant number parsers on typed text, and the mask formatter on a
// 6-byte real as it stands in a record with a mask as read from a field list.
#include <cmath>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "services/common/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::Input in(data, size);
    std::uint8_t raw[6];
    for (auto& b : raw) b = in.Byte();
    const Real48 x = Real48::FromBytes(raw);
    const std::string_view mask = in.Text(100);
    const std::string_view text = in.Rest();

    StrToIntLoose(text);
    const double f = StrToFloatLoose(text);
    if (std::isnan(f)) std::abort();
    StrToCurrLoose(text);

    const std::string cut(mask.substr(0, 80));
    if (FormatMask(mask, x).size() != cut.size()) std::abort();
    if (FormatMaskZero(mask, x).size() != cut.size()) std::abort();
    RealStr(x, in.Byte() % 41, in.Byte() % 20);
    IsNonZero(x);
    return 0;
}
