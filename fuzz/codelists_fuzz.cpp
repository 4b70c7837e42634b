// The code lists on fuzzed files: the loaders of the payroll-sheet keys
// (code list 60) for the net run, the provisional payslip and the personal
// cards, the union-dues bands (code list 51), the old list imported from
// "CI01.DTA", the conversion of older own bank accounts "bako.dta", the
// look-ups other units make in lists 30, 60, 61, 62, the health insurers
// and the pay points, and the delivered text of list 60. A list that
// cannot be read is refused in the program's words; anything else is a
// finding.
#include <string>

#include "employees/PersonalCard.h"
#include "fuzz/fuzz_input.h"
#include "net/RunKeyTables.h"
#include "registers/BankKody.h"
#include "registers/Cis60.h"
#include "registers/CodeListLookup.h"
#include "registers/OldCodeList.h"

namespace {

constexpr std::string_view kFiles[] = {"CI60.DTA", "CI51.DTA",     "CI01.DTA", "bako.dta", "CI30.DTA",
                                       "CI61.DTA", "CI62.DTA",     "vm.dta",   "zdravpoj.dta"};
constexpr std::string_view kWindows[] = {"fCis60", "fCis30", "fCis61", "fCis62", "fVyplMista", "fZdravPoj"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    static const bool installed = [] {
        InstallCodeListLookups();
        return true;
    }();
    (void)installed;
    fuzz::PayrollCase c(data, size);
    const std::string key(c.in.Text(8));
    const std::string_view window = kWindows[c.in.Byte() % std::size(kWindows)];
    const std::string_view delivered = c.in.LongText();
    fuzz::WriteDataFiles(c.folder, c.in, kFiles);

    fuzz::PayrollCase::Run([&] {
        LoadSheetKeyTable();
        tNetRunContext run;
        ReadSheetKeys(run, true);
        FillUnionDues(run);
        LoadCardKeyNames();
        ReadOldCodeList();
        ConvertOldOwnAccounts();
        LookUpCode(window, key);
        RecordsOfText(kSheetKeyFields, delivered, "2\\CI60.TXT");
    });
    return 0;
}
