// The company parameters for the statutory forms: what the annual tax
// statements and the tax-bonus request need beyond the company record (the
// person authorised to sign, the compiler of the form, a representative,
// the tax office, the type of the taxpayer, the data box), and the labour
// office that the employer's confirmations of employment go to, kept in the
// key file "FIRMA.PAR" of the station's working folder and confirmed by the
// user in the dialog "Parametry firmy pro výkazy" before every statement.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "services/cp.h"

namespace zido {

// One value: its key in "FIRMA.PAR", its width and its prompt.
struct FirmParameter {
    std::string_view key;
    int width;
    std::string_view prompt;
};

inline constexpr std::array<FirmParameter, 20> kFirmParameters = {{
    {"opr_jmeno", 20, "Oprávněná osoba - jméno    "_cpv},
    {"opr_prijmeni", 36, "                - příjmení "_cpv},
    {"opr_postaveni", 40, "                - postavení"_cpv},
    {"sest_jmeno", 20, "Sestavil/a :    - jméno    "_cpv},
    {"sest_prijmeni", 36, "                - příjmení "_cpv},
    {"sest_telef", 14, "                - telefon  "},
    {"sest_mail", 40, "                - mail     "},
    {"zast_typ", 1, "Zástupce :      - typ      "_cpv},
    {"zast_kod", 2, "                - kód      "_cpv},
    {"zast_nazev", 36, "   - práv.osoba - název    "_cpv},
    {"zast_ic", 10, "                - IČO      "_cpv},
    {"zast_jmeno", 20, "   - fyz.osoba  - jméno    "_cpv},
    {"zast_prijmeni", 36, "                - příjmení "_cpv},
    {"zast_dat_nar", 10, "                - dat.naroz"},
    {"zast_ev_cislo", 36, "           nebo - ev.číslo "_cpv},
    {"c_ufo", 4, "Číslo finančního úřadu     "_cpv},
    {"c_pracufo", 4, "Číslo pracoviště fin.úřadu "_cpv},
    {"typ_ds", 1, "Typ daňového subjektu P/F  "_cpv},
    {"datschr", 10, "Id datové schránky         "_cpv},
    {"urad_prace", 64, "Úřad práce (potvrzení zam.)"_cpv},
}};

// The place of the representative's birth date (a date, DDMMRRRR).
inline constexpr std::size_t kRepresentativeBirthDate = 13;
// The place of the taxpayer's type ("P" legal, "F" natural person).
inline constexpr std::size_t kTaxpayerType = 17;
// The place of the labour office.
inline constexpr std::size_t kLabourOffice = 19;
inline constexpr std::string_view kFirmParameterFile = "FIRMA.PAR";

// The values of the run, in the order of kFirmParameters, each padded with
// blanks and cut to its width.
using tFirmParams = std::array<std::string, kFirmParameters.size()>;
tFirmParams& FirmParams();

// Reads the values from "FIRMA.PAR"; a blank taxpayer type is "P".
void LoadFirmParams();
// Writes the values back (they reach the disk with the key files).
void SaveFirmParams();
// The labour office the station's confirmations of employment are
// addressed to, without the blanks that pad it; empty where none is set.
std::string LabourOfficeSetting();
// The dialog: the loaded values shown, and when confirmed stored (the
// taxpayer type upper-cased) and saved. True when confirmed.
bool EditFirmParams();

}  // namespace zido
