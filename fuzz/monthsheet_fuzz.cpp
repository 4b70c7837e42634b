// The previous month's year-to-date sheets "mzso<MM><YY>.dta" on a fuzzed
// file: the amounts of an employee summed from the records that belong to
// him by his number or by his name and birth date.
#include <array>

#include "fuzz/fuzz_input.h"
#include "gross/PreviousSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::PayrollCase c(data, size);
    tEmployee employee = BlankEmployee();
    employee.personalNo = std::string(c.in.Text(5));
    employee.name = std::string(c.in.Text(30));
    employee.birthDate = std::string(c.in.Text(8));
    MonthSheetNameKey(employee.name.view());
    c.folder.WriteData("mzso1125.dta", c.in.Rest());

    tRecFile file;
    if (!RecFileOpen(file, "mzso1125.dta", 'I', kMonthSheetSize)) return 0;
    fuzz::PayrollCase::Run([&] {
        std::array<long double, kWageSheetKeys> keys{};
        SumMonthSheet(file, employee, keys);
    });
    fuzz::PayrollCase::Run([&] { RecFileClose(file); });
    return 0;
}
