// The employer's confirmation for the labour office (burprace): for each
// employee the user picks in the employee list, the firm's data, the
// employee's personal data and dates of employment, the kind of the
// employment relationship and the last net wage are written into the key
// file "urprace.dta", and the confirmation page, which fills itself from
// that file, is shown.
//
// The confirmation is addressed to the labour office that the station sets
// among the company's parameters for the statutory forms; where none is
// set, the key file keeps the office it names. The page stores nothing of
// what the user types on it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>


namespace zido {

// The key file of the confirmation, in the data folder.
inline constexpr std::string_view kLabourOfficeFile = "urprace.dta";

// The firm's data as the confirmation takes them from the company record.
struct LabourOfficeFirm {
    std::string name;      // "Adr1 - název"
    std::string id;        // "I Č O  firmy"
    std::string street;    // "Adr3 - ulice"
    std::string postcode;  // "P S Č"
    std::string town;      // "Adr4 - město"
    std::string person;    // "Ekonom-účetní"
    std::string phone;     // "Telefon"
};

// The keys of the confirmation that the firm's data give, in the order
// they are written.
std::vector<std::pair<std::string, std::string>> FirmKeys(const LabourOfficeFirm& firm);
// The keys that the employee record gives (a record shorter than the
// fields read gives empty texts), with the date of today 'DD.MM.YYYY'.
std::vector<std::pair<std::string, std::string>> EmployeeKeys(std::span<const char> employee, std::string_view today);

// A 'DDMMYYYY' date as the confirmation shows it: characters 1 and 2, '.',
// 3 and 4, '.', 5 to 8; nothing else is checked. A date that is empty,
// blank or zeros (no leaving date) gives an empty text.
std::string ConfirmationDate(std::string_view date);

// The command of the button "Potvrzení pro úřad práce".
void LabourOfficeCommand();

// Registers the command under its hand-over.
void InstallLabourOfficeCommand();

}  // namespace zido
