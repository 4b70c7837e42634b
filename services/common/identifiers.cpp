#include "services/common/identifiers.h"

#include <algorithm>
#include <cstddef>

#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {

// The characters from the 1-based position `from` on, at most `count` of
// them; positions beyond the end give fewer characters or none, so a short
// number never reads past its end.
std::string Copy(std::string_view s, std::size_t from, std::size_t count) {
    if (from < 1 || from > s.size()) return {};
    return std::string(s.substr(from - 1, count));
}

void EraseFirst(std::string& s, char c) {
    if (std::size_t p = s.find(c); p != std::string::npos) s.erase(p, 1);
}

// Blanks and control characters (everything up to the blank) at both ends.
std::string CutControlsAndBlanks(std::string_view s) {
    auto isCut = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t b = 0, e = s.size();
    while (b < e && isCut(s[b])) ++b;
    while (e > b && isCut(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

int BirthNumberMod11(std::string_view digits) {
    // 10^k is congruent to (-1)^k modulo 11, so the alternating digit sum has
    // the remainder of the number itself (for an even count of digits).
    long long diff = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (!IsDigit(digits[i])) continue;
        int d = digits[i] - '0';
        diff += (i % 2 == 1) ? d : -d;  // i is 0-based: odd i is an even position
    }
    return static_cast<int>(diff % 11);
}

bool CheckBirthNumber(std::string_view text) {
    std::string s = RemoveBlanks(text);
    EraseFirst(s, '/');
    // Only digits make a birth number; letters would otherwise pass the
    // month test of a nine-digit number unnoticed.
    if (s.empty() || HasNonDigit(s)) return false;
    if (s.size() == 9) {
        // Numbers issued before 1954 carry no check digit; only the month
        // (with 50 added for women) is examined.
        int month = StrToIntLoose(s.substr(2, 2));
        return month <= 12 || (month >= 51 && month <= 62);
    }
    if (s.size() == 10) {
        int r = BirthNumberMod11(s);
        if (r == 0) return true;
        // The published rule for the few numbers whose first nine digits
        // leave 10: the check digit is 0. Such a number leaves 1 (or -10).
        return (r == 1 || r == -10) && s[9] == '0';
    }
    return false;
}

BirthNumberParts SplitBirthNumber(std::string& birthNumber) {
    birthNumber = CutControlsAndBlanks(birthNumber);
    BirthNumberParts out;
    if (birthNumber.empty()) return out;
    EraseFirst(birthNumber, '/');
    const std::string& s = birthNumber;

    std::string year = Copy(s, 1, 2);
    std::string month = Copy(s, 3, 2);
    std::string day = Copy(s, 5, 2);
    if (!month.empty()) {
        // Women have 50 added to the month. Since 2004 a further 20 may be
        // added when a day's numbers run out (70 for women).
        if (month[0] == '5') month[0] = '0';
        else if (month[0] == '6') month[0] = '1';
        else if (month.size() == 2 && IsDigit(month[0]) && IsDigit(month[1])) {
            int m = (month[0] - '0') * 10 + (month[1] - '0');
            if (m >= 21 && m <= 32) m -= 20;
            else if (m >= 71 && m <= 82) m -= 70;
            month = {static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
        }
    }
    // Nine-digit numbers were issued only before 1954, so their century is
    // always the 1900s; for ten digits the years above 30 are the 1900s.
    const char* century = (s.size() == 9 || StrToIntLoose(year) > 30) ? "19" : "20";
    out.date = day + '.' + month + '.' + century + year;
    out.suffix = Copy(s, 7, 4);
    return out;
}

int AccountPartMod11(std::string_view part) {
    if (part.empty()) return 0;
    if (StrToFloatLoose(part) == 0) return 1;
    // The weights 1, 2, 4, 8, 5, 10, 9, 7, 3, 6 of the published rule are the
    // powers of 2 modulo 11, counted from the last digit.
    int sum = 0;
    int weight = 1;
    for (auto it = part.rbegin(); it != part.rend(); ++it) {
        char c = *it;
        if (c == '-' || c == ' ') continue;
        if (!IsDigit(c)) return 1;
        sum = (sum + (c - '0') * weight) % 11;
        weight = weight * 2 % 11;
    }
    return sum;
}

bool CheckBankAccount(std::string& account) {
    constexpr std::size_t kMaxChars = 30;
    const std::size_t oldLength = account.size();
    std::string s = RemoveBlanks(account);
    // No real account comes near this length; cutting the text would throw
    // away what the user typed.
    if (s.size() > kMaxChars) return false;
    if (StrToFloatLoose(s) == 0) return false;

    // A '-' with exactly three characters after it is no prefix separator.
    if (std::size_t first = s.find('-'); first != std::string::npos && s.size() - first - 1 == 3)
        s.erase(first, 1);

    std::string prefix, number;
    const std::size_t dash = s.find('-');
    if (dash != std::string::npos) {
        prefix = s.substr(0, dash);
        number = s.substr(dash + 1);
        std::erase(number, '-');
        // A number of more than ten digits behind a typed prefix is no
        // account; moving its leading digits into the prefix would silently
        // drop the prefix the user typed.
        if (number.size() > 10) return false;
    } else {
        number = s;
    }
    if (number.size() > 10) {
        prefix = number.substr(0, number.size() - 10);
        number.erase(0, number.size() - 10);
    }
    if (AccountPartMod11(prefix) + AccountPartMod11(number) != 0) return false;

    // Only a valid account is rewritten, so a mistyped one stays as typed.
    std::string out = prefix.empty() ? number : prefix + '-' + number;
    if (out.size() < oldLength) out.insert(0, oldLength - out.size(), ' ');
    account = std::move(out);
    return true;
}

BankAccountParts SplitBankAccount(std::string_view text) {
    BankAccountParts out{"000000", "0000000000", "0000"};
    std::string s(text);
    if (std::size_t slash = s.find('/'); slash != std::string::npos) {
        out.bankCode = PadText(RemoveBlanks(s.substr(slash + 1, 5)), 'P', '0', 4);
        s.resize(slash);
    }
    if (s.size() >= 4 && s[s.size() - 4] == '-') s.erase(s.size() - 4, 1);
    if (std::size_t dash = s.find('-'); dash != std::string::npos) {
        out.prefix = PadText(RemoveBlanks(s.substr(0, dash)), 'P', '0', 6);
        s = s.substr(dash + 1, 15);
    }
    std::string number = RemoveBlanks(s);
    // A longer number is kept whole: cutting it would hide a wrong account.
    if (number.size() < 10) number.insert(0, 10 - number.size(), '0');
    out.number = std::move(number);
    return out;
}

std::string IbanPrintForm(std::string_view firstGroup, const BankAccountParts& parts) {
    const std::string& p = parts.prefix;
    const std::string& n = parts.number;
    return std::string(firstGroup) + ' ' + parts.bankCode + ' ' + p.substr(0, 4) + ' ' + p.substr(4, 2) +
           n.substr(0, 2) + ' ' + n.substr(2, 4) + ' ' + n.substr(6, 4);
}

std::string CzechIban(std::string_view account, std::string_view bankCode) {
    std::string checked(account);
    if (!CheckBankAccount(checked)) return {};
    std::string code = RemoveBlanks(bankCode);
    if (code.empty() || code.size() > 4 || HasNonDigit(code)) return {};
    const BankAccountParts parts = SplitBankAccount(RemoveBlanks(checked) + "/" + code);
    // ISO 13616: the account part, the country as digits (C = 12, Z = 35)
    // and "00", taken modulo 97; the check digits are 98 minus the rest.
    const std::string digits = parts.bankCode + parts.prefix + parts.number + "123500";
    int rest = 0;
    for (char c : digits) rest = (rest * 10 + (c - '0')) % 97;
    const int check = 98 - rest;
    return IbanPrintForm(std::string("CZ") + static_cast<char>('0' + check / 10) + static_cast<char>('0' + check % 10),
                         parts);
}

StreetAndNumber SplitStreetNumber(std::string_view line) {
    // Positions are 1-based as in the fixed address fields: the walk covers
    // the first 25 characters, the look-ahead reaches position 24.
    constexpr std::size_t kWalked = 25;
    constexpr std::size_t kLookAheadEnd = 24;
    constexpr std::size_t kLastCheckedStart = 23;
    auto startsNumber = [](char c) { return c >= '1' && c <= '9'; };
    auto at = [&](std::size_t pos) { return pos <= line.size() ? line[pos - 1] : ' '; };

    StreetAndNumber out;
    const std::size_t n = std::min(line.size(), kWalked);
    for (std::size_t p = 1; p <= n; ++p) {
        char c = line[p - 1];
        bool starts = startsNumber(c);
        // A digit followed by anything but digits, blanks and '/' is part of
        // the street's name ('28. října').
        for (std::size_t q = p + 1; starts && p <= kLastCheckedStart && q <= kLookAheadEnd; ++q) {
            char d = at(q);
            starts = IsDigit(d) || d == ' ' || d == '/';
        }
        if (!starts) {
            out.street += c;
            continue;
        }
        for (std::size_t q = p; q <= n; ++q) {
            char d = line[q - 1];
            if (!(IsDigit(d) || d == '/' || d == 'I' || d == 'V' || d == 'X')) break;
            out.number += d;
        }
        break;
    }
    return out;
}

}  // namespace zido
