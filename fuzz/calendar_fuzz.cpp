// The holiday calendar "KALENDAR.DTA" on a fuzzed file: the load, the
// counts and working days over fuzzed dates, a day turned over, the save
// and the load of what was saved.
#include "fuzz/fuzz_input.h"
#include "registers/Kalendar.h"
#include "services/common/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::PayrollCase c(data, size);
    const std::string from(c.in.Text(10)), to(c.in.Text(10));
    const int n = static_cast<std::int8_t>(c.in.Byte()) * (c.in.Byte() % 8 + 1);
    const long day = static_cast<long>(c.in.Byte() << 8 | c.in.Byte()) * (c.in.Byte() % 3 + 1);
    c.folder.WriteData("KALENDAR.DTA", c.in.Rest());

    const std::string path = DataPath("KALENDAR.DTA");
    fuzz::PayrollCase::Run([&] {
        tHolidayCalendar calendar;
        calendar.Load(path);
        calendar.Svatky(from, to);
        if (n != 0) calendar.Pracovni(from, n);
        tHolidayCalendar::DejDen(to);
        calendar.IfBit(tHolidayCalendar::Base() + day);
        calendar.Toggle(tHolidayCalendar::Base() + day);
        if (calendar.Save(path) == 0) {
            tHolidayCalendar again;
            again.Load(path);
            again.Svatky(from, to);
        }
    });
    return 0;
}
