// Look-ups of a business partner in the state's public company records and
// VAT-payer records, through the outside HTTP client "curl" (the one in the
// subfolder ARES of the program folder when there is one, else the
// system's). The client runs in that subfolder with its request and answer
// files there; its arguments are passed to it as they are, never through a
// shell, and the program waits for it to end (a few seconds at most) before
// it reads the answer. The addresses of the two services are settings of the
// program folder ("ARES\ARES.PAR": each service's scheme and host).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/cp.h"

namespace zido {

// The key file of the services' addresses and the keys in it.
inline constexpr std::string_view kLookupSettings = "ARES\\ARES.PAR";
inline constexpr std::string_view kCompanyServiceKey = "REJSTRIK";  // "https://<host>" of the company records
inline constexpr std::string_view kVatServiceKey = "DPH";           // "https://<host>" of the VAT-payer records
inline constexpr std::string_view kVatNamespaceKey = "DPHNS";       // the namespace of its interface

inline constexpr std::string_view kNoConnection = "Chyba spojení"_cpv;
inline constexpr std::string_view kWrongIco = "Chybné IČO"_cpv;
inline constexpr std::string_view kUnreliablePayer = "NESPOLEHLIVÝ PLÁTCE DPH"_cpv;

// An identification number the look-ups take: exactly eight digits whose
// last is the check digit of the first seven (weights 8 to 2, modulo 11).
bool ValidIco(std::string_view ico);

// What the company records give (texts in code page 1250).
struct CompanyAnswer {
    std::string name, street, postalCode, dic, town, state, taxOffice;
};
// What the VAT-payer records give.
enum class PayerReliability { Reliable, Unreliable, Unknown };
struct VatPayerAnswer {
    std::string bankCode, account;
    PayerReliability reliability = PayerReliability::Unknown;
};

// The first line of an answer of the company records: the values of its
// keys, or (error set) the raw value of "subKod" when the answer is an error.
struct CompanyParse {
    CompanyAnswer answer;
    std::string error;
};
CompanyParse ParseCompanyAnswer(std::string_view line);
// The first line of an answer of the VAT-payer records. A payer is reliable
// when the attribute "nespolehlivyPlatce" holds "NE" ("NE", "NENALEZEN"),
// unreliable for any other value; an answer without the attribute (a fault)
// leaves it unknown.
VatPayerAnswer ParseVatPayerAnswer(std::string_view line);

// The look-ups. A number that is not a valid IČO is refused with a message
// before anything is started; no answer after three attempts shows "Chyba
// spojení"; an error answer of the company records shows its raw value.
// Each returns nothing then. The working folder is never changed.
std::optional<CompanyAnswer> LookupCompany(std::string_view ico);
std::optional<VatPayerAnswer> LookupVatPayer(std::string_view ico);

// The station's switch of the look-ups (master.job ARES): on unless the
// setting begins with 'N'.
bool LookupsOn();
void SetLookupsOn(bool on);

}  // namespace zido
