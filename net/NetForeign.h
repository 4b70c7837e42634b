// The insurance of employees insured in another state: every part of the
// social and health insurance by that state's percentage and cap (the cap
// in the state's currency), from the code list of states ("Mzstat.dta").
// The amounts replace the employee's domestic insurance keys, go into one
// record of "mz_c_szp.dta" per employee and into the listing
// "mz_c_szp.txt".
//
// Key 99 holds an amount in the state's currency (insurance already paid
// there); it lowers every social base but the accident part's, converted to
// crowns by the state's rate whether the part has a cap or not.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "net/NetWorkArea.h"
#include "registers/MZStaty.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

inline constexpr std::string_view kForeignInsuranceFile = "mz_c_szp.dta";
inline constexpr std::string_view kForeignInsuranceListing = "mz_c_szp.txt";

// The parts of the insurance in the order of the record.
enum ForeignPart {
    kEmpSickness, kEmpPension, kEmpDisability, kEmpUnemployment,
    kErSickness, kErPension, kErDisability, kErUnemployment, kErGuarantee, kErAccident, kErSolidarity,
    kEmpHealth, kErHealth,
    kForeignParts
};

#pragma pack(push, 1)
struct tForeignInsuranceLine {
    PStr<5> personalNo;
    PStr<5> stateCode;
    std::array<Real48, kForeignParts> amounts;  // crowns
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tForeignInsuranceLine, 90);

// The code of the employee's field "Země odvodu SZP" with blanks removed,
// without diacritics, upper-cased, cut to 5 characters; and whether it
// names another state than this one.
std::string CleanStateCode(std::string_view field);
bool InsuredAbroad(std::string_view cleanedCode);

// The foreign insurance of the run: the employees' records and the listing,
// with the listing's totals over both passes.
class ForeignInsuranceRun {
public:
    struct Output {
        // The state of the key (the field's first five characters,
        // upper-cased, without trailing blanks), or nothing.
        std::function<std::optional<tStateRules>(std::string_view key)> findState;
        std::function<void(const tForeignInsuranceLine&)> append;
        std::function<void(std::string_view)> listingLine;  // the listing's lines, 100 characters
        std::string companyName;
        std::string today;  // 'DD.MM.YY'
    };
    explicit ForeignInsuranceRun(Output out) : out_(std::move(out)) {}

    // Step 17 for the employee: nothing when the employee is insured here.
    void Compute(tNetComputation& c, const tNetEmployee& employee);
    // The two total lines after the last employee (nothing when the run had
    // no employee insured abroad).
    void Finish();

private:
    void Header();
    void Block(const tNetWorkArea& area, const tStateRules& state, double inv,
               const std::array<double, kForeignParts>& base, const std::array<double, kForeignParts>& amount);
    void Line(const std::string& text);

    Output out_;
    int pages_ = 0;
    int onPage_ = 0;
    int employees_ = 0;
    std::array<double, kForeignParts> crowns_{};
    std::array<double, kForeignParts> currency_{};
    double key308_ = 0;
};

}  // namespace zido
