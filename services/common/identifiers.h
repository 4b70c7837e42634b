// Birth numbers, bank accounts and addresses.
//
// Czech payroll data carries two identifiers with check digits: the birth
// number ('YYMMDDSSSS', or 'YYMMDDSSS' for numbers issued before 1954, usually
// written with a '/' after the date part) and the bank account
// ('prefix-number/bank code', prefix and number each protected by a weighted
// modulo-11 check). These routines check and split them, derive the date of
// birth from a birth number, and split an address line into the street and
// house number the statutory XML files want as separate elements.
#pragma once

#include <string>
#include <string_view>

namespace zido {

// True when the text is a valid birth number. Blanks and the first '/' are
// ignored; the rest must be nine digits (before 1954: month 00 to 12 or 51 to
// 62, no check digit) or ten digits divisible by 11 (or whose first nine leave
// 10 and whose tenth is 0).
bool CheckBirthNumber(std::string_view text);

// The digits at even positions (1-based, from the left) minus those at odd
// positions, as the remainder of division by 11 with the sign of that
// difference (-10 to 10). For ten digits it is 0 exactly when the number is
// divisible by 11. A character that is not a digit keeps its position and
// adds nothing.
int BirthNumberMod11(std::string_view digits);

struct BirthNumberParts {
    std::string date;    // date of birth 'DD.MM.YYYY'
    std::string suffix;  // the part after the date
};

// Splits a birth number. The argument is rewritten: leading and trailing
// blanks and control characters cut and the '/' removed ('8556121234').
// An empty number gives an empty date and suffix.
BirthNumberParts SplitBirthNumber(std::string& birthNumber);

// The weighted modulo-11 check of one part (prefix or number) of a bank
// account: 0 when valid. An empty part is valid; a part whose value is zero,
// or that holds a character other than digits, '-' and blanks, gives 1.
int AccountPartMod11(std::string_view part);

// Checks an account 'prefix-number' (without the bank code). When valid, the
// text is rewritten as prefix + '-' + number (or the number alone), blanks
// removed, and padded with blanks on the left to its former length. An
// invalid account is left exactly as typed.
bool CheckBankAccount(std::string& account);

struct BankAccountParts {
    std::string prefix;    // 6 digits, '000000' when none
    std::string number;    // at least 10 characters, filled with '0' on the left
    std::string bankCode;  // 4 characters, '0000' when none
};

// The fixed-width parts of 'prefix-number/bank code' for bank files and tax
// forms.
BankAccountParts SplitBankAccount(std::string_view text);

// The IBAN of a Czech account in print form, "CZkk bbbb pppp ppnn nnnn nnnn"
// (check digits, bank code, prefix of six and number of ten digits), from
// the account 'prefix-number' and the bank code; empty when the account
// fails CheckBankAccount or the bank code is not four digits (fewer are
// filled with zeros on the left).
std::string CzechIban(std::string_view account, std::string_view bankCode);
// The print form of the same parts with the first group given ("CZkk").
std::string IbanPrintForm(std::string_view firstGroup, const BankAccountParts& parts);

struct StreetAndNumber {
    std::string street;
    std::string number;  // empty when the line holds no house number
};

// Splits an address line (its first 25 characters) into the street and the
// house number: 'Dlouhá 12' -> 'Dlouhá ' and '12', '28. října 1520/7' ->
// '28. října ' and '1520/7'. Digits followed by anything but digits, blanks
// and '/' belong to the street.
StreetAndNumber SplitStreetNumber(std::string_view line);

}  // namespace zido
