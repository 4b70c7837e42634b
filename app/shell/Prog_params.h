// The payroll parameters of the main menu (button "Parametry", bMZPar).
//
// Twelve parameters of the whole payroll live in the data folder's key file
// "MZ.PAR", shared by all stations; the modules read them where they need
// them. The command shows them in the value form, insists on a valid posting
// date ("A"/"O") and a valid sort of the health-insurance list ("J"/"O"),
// writes all twelve back, starts the recalculation of the holiday averages
// when their setting was changed, and enables the advance-tax button when
// the advance-tax administration is switched on.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "services/cp.h"

namespace zido {

// How an answer is stored.
enum class ParameterStoring {
    kUpperCase,          // upper-cased
    kNoBlanksUpperCase,  // every blank removed, then upper-cased
};

// One parameter of "MZ.PAR", in the order of the dialog's fields.
struct PayrollParameter {
    std::string_view prompt;
    std::string_view key;
    std::string_view fallback;  // shown when the key is missing or empty
    ParameterStoring storing;
};

inline constexpr std::array<PayrollParameter, 12> kPayrollParameters = {{
    {"Nejvyšší bankovka pro výpl.listinu : "_cpv, "MZCM72_A", "5000", ParameterStoring::kUpperCase},
    {"Datum zaúčtování (A-den zpracování, O-zpracovávané období)"_cpv, "MZZU", "A", ParameterStoring::kUpperCase},
    {"HM-u typu mzdy 1,2 považovat svátky za odpracovaný den (A,N)"_cpv, "MZHM_DNY", "N",
     ParameterStoring::kUpperCase},
    {"Přenos do nárustu-Seznam zdrav.poj.třídit dle os.čísel nebo jmen(O,J)"_cpv, "MZ96_TRI", "J",
     ParameterStoring::kUpperCase},
    {"Průměr dovolené v hodinách (A,N)"_cpv, "MZPRD", "N", ParameterStoring::kUpperCase},
    {"Na plat.příkazech uvádět jména (A)"_cpv, "JMENA", " ", ParameterStoring::kUpperCase},
    {"Počet řádků na plat.příkaz"_cpv, "RADKYPL", "10      ", ParameterStoring::kUpperCase},
    {"Min.počet odprac.dní+dovol.pro přiznání penz.přip.od firmy"_cpv, "SMENY", "0       ",
     ParameterStoring::kUpperCase},
    {"Ptát se na splatnost plat.přík.(A,N)"_cpv, "SPLATPP", "N", ParameterStoring::kUpperCase},
    {"Klíč ML pro soukromé platby životního poj."_cpv, "KLICZP", "   ", ParameterStoring::kUpperCase},
    {"Zapnout správce zálohové daně (A,N)"_cpv, "ZALDAN", "A", ParameterStoring::kNoBlanksUpperCase},
    {"Rozúčtovat zákonné pojištění na střediska (A)"_cpv, "ZAPOS", "A", ParameterStoring::kNoBlanksUpperCase},
}};

// Places in kPayrollParameters of the parameters the command treats apart.
inline constexpr std::size_t kPostingDateParameter = 1;       // "MZZU"
inline constexpr std::size_t kHolidaysWorkedParameter = 2;    // "MZHM_DNY"
inline constexpr std::size_t kHealthListSortParameter = 3;    // "MZ96_TRI"
inline constexpr std::size_t kHolidayAverageParameter = 4;    // "MZPRD"
inline constexpr std::size_t kAdvanceTaxParameter = 10;       // "ZALDAN"

// The warning shown when the holiday-average setting was changed; the
// protocol takes it without its final full stop.
inline constexpr std::string_view kHolidayAverageWarning =
    "P O Z O R !  Změnili jste nastavení pro průměry dovolené, proto si je nechte ihned přepočítat a se zápisem do pracovníků."_cpv;

// The values the dialog shows, in the order of kPayrollParameters: each
// stored value of the data folder's "MZ.PAR" cut to 8 characters, the
// fallback for an empty one; the holiday-average setting shows "A" while
// the processing year is above 2020, whatever is stored.
std::vector<std::string> PayrollParameterValues(std::string_view periodYear);

// Whether the answers (in the order of kPayrollParameters) may be stored:
// the posting date begins with "A" or "O" and the sort of the health
// insurance list with "J" or "O", after upper-casing.
bool PayrollAnswersValid(const std::vector<std::string>& answers);

// The text an answer is stored as.
std::string StoredParameter(const PayrollParameter& parameter, std::string_view answer);

// The command of the button "Parametry" (TForm1.bMZParClick).
void PayrollParametersCommand();
// Registers the command under handover::kPayrollParametersCommand.
void InstallPayrollParametersCommand();

// A new company's payroll parameters. A data folder that holds neither
// "MZ.PAR" nor the employee file nor the processing stage is a company's
// first start: its "MZ.PAR" is written with "MZHM_DNY" "A", so that a
// monthly wage is not cut for a holiday on a working day (labour code
// 262/2006 Sb. § 115(3)). A company that has any of them keeps what it
// stores, and a key it lacks reads as the dialog's fallback.
inline constexpr std::string_view kNewCompanyHolidaysWorked = "A";
void SetUpNewCompanyParameters();

}  // namespace zido
