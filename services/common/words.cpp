/*
 * Spells amounts in joined Czech words, counts document numbers up and measures the time between
 * two clock texts. Both amount functions lay the number out with one fixed mask and read its
 * groups of three digits by position, so the mask and the offsets must change together.
 * GroupInWords turns each group into words, and its empty result for "000" tells the caller to
 * leave out the group's noun as well.
 */
#include "services/common/words.h"

#include <cstdint>

#include "services/common/jobstore.h"
#include "services/common/numbers.h"
#include "services/cp.h"

namespace zido {

namespace {

// The digit itself is the index, and entry 0 is empty so that a zero adds nothing: "305" gives
// "třista" and "pět".
constexpr std::string_view kHundreds[10] = {
    "", "jednosto"_cpv, "dvěstě"_cpv, "třista"_cpv, "čtyřista"_cpv,
    "pětset"_cpv, "šestset"_cpv, "sedmset"_cpv, "osmset"_cpv, "devětset"_cpv,
};
// Indexed by the units digit once the tens digit is 1, so entry 0 is ten itself: "010" gives
// "deset" and "012" gives "dvanáct".
constexpr std::string_view kTeens[10] = {
    "deset"_cpv, "jedenáct"_cpv, "dvanáct"_cpv, "třináct"_cpv, "čtrnáct"_cpv,
    "patnáct"_cpv, "šestnáct"_cpv, "sedmnáct"_cpv, "osmnáct"_cpv, "devatenáct"_cpv,
};
constexpr std::string_view kTens[10] = {
    "", "deset"_cpv, "dvacet"_cpv, "třicet"_cpv, "čtyřicet"_cpv,
    "padesát"_cpv, "šedesát"_cpv, "sedmdesát"_cpv, "osmdesát"_cpv, "devadesát"_cpv,
};
constexpr std::string_view kUnitsFeminine[10] = {
    "", "jedna"_cpv, "dvě"_cpv, "tři"_cpv, "čtyři"_cpv, "pět"_cpv, "šest"_cpv, "sedm"_cpv, "osm"_cpv, "devět"_cpv,
};
constexpr std::string_view kUnitsMasculine[10] = {
    "", "jeden"_cpv, "dva"_cpv, "tři"_cpv, "čtyři"_cpv, "pět"_cpv, "šest"_cpv, "sedm"_cpv, "osm"_cpv, "devět"_cpv,
};

// Characters [pos, pos + len) of s, as far as s reaches.
std::string_view Slice(std::string_view s, std::size_t pos, std::size_t len) {
    // substr throws when pos lies beyond the end, so a text that is too short gives an empty part
    // instead.
    return pos >= s.size() ? std::string_view() : s.substr(pos, len);
}

int DigitAt(std::string_view s, std::size_t i) {
    // The result stays within 0 to 9 for whatever character stands there, which lets callers use
    // it unchecked as an index into the ten-entry tables.
    return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0;
}

// "HH:MM:SS.mmm" in milliseconds.
std::int64_t Milliseconds(std::string_view t) {
    std::int64_t h = StrToIntLoose(Slice(t, 0, 2));
    std::int64_t m = StrToIntLoose(Slice(t, 3, 2));
    std::int64_t s = StrToIntLoose(Slice(t, 6, 2));
    std::int64_t ms = StrToIntLoose(Slice(t, 9, 3));
    // The separators are stepped over unread: "01:02:03.004" gives ((1 * 60 + 2) * 60 + 3) * 1000
    // + 4 = 3723004.
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

}  // namespace

std::string GroupInWords(std::string_view three_digits, WordForm form) {
    const int h = DigitAt(three_digits, 0);
    const int t = DigitAt(three_digits, 1);
    const int u = DigitAt(three_digits, 2);
    std::string out(kHundreds[h]);
    if (t == 1) {
        out += kTeens[u];
    } else {
        out += kTens[t];
        out += form == WordForm::kFeminine ? kUnitsFeminine[u] : kUnitsMasculine[u];
    }
    return out;
}

PostalWords AmountInWordsPostal(Real48 x) {
    const std::string t = FormatMask("@@@ @@@ @@@.@@", x);
    const std::string_view digits(t);
    std::string m = GroupInWords(digits.substr(0, 3), WordForm::kMasculine);
    if (!m.empty()) m += DigitAt(digits, 1) * 10 + DigitAt(digits, 2) == 1 ? "milión"_cpv : "miliónů"_cpv;
    std::string k = GroupInWords(Slice(digits, 4, 3), WordForm::kMasculine);
    if (!k.empty()) {
        const int n = DigitAt(digits, 4) * 100 + DigitAt(digits, 5) * 10 + DigitAt(digits, 6);
        // The whole group is compared, not its last digits: 3 gives "tisíce", while 103 gives
        // "tisíc".
        k += n >= 2 && n <= 4 ? "tisíce"_cpv : "tisíc"_cpv;
    }
    std::string u = GroupInWords(Slice(digits, 8, 3), WordForm::kFeminine);
    if (!u.empty()) {
        const int n = DigitAt(digits, 9) * 10 + DigitAt(digits, 10);
        u += n == 1 ? "koruna" : n >= 2 && n <= 4 ? "koruny" : "korun";
    }
    PostalWords out{m + k + u, ""};
    if (out.line1.size() > 30) out = {m + k, u};
    return out;
}

std::string AmountInWords(Real48 x) { return AmountInWords(x, JobGet("MENA")); }

std::string AmountInWords(Real48 x, std::string_view currency) {
    // Millions in characters 1-3, thousands 5-7, units 9-11, hundredths
    // 13-14. The mask has no sign place and no room for a sign, so a
    // negative amount comes out as its absolute value.
    const std::string t = FormatMask("@@@ @@@ @@@.@@", x);
    const std::string_view digits(t);

    std::string words = GroupInWords(digits.substr(0, 3), WordForm::kMasculine);
    if (!words.empty()) {
        const int last_two = DigitAt(digits, 1) * 10 + DigitAt(digits, 2);
        // The last two digits choose the form, so 102 million takes "milióny" as 2 million does.
        // The thousands below compare all three digits instead.
        words += last_two == 1 ? "milión"_cpv : last_two >= 2 && last_two <= 4 ? "milióny"_cpv : "miliónů"_cpv;
    }

    const std::string_view thousands_group = digits.substr(4, 3);
    const std::string thousands = GroupInWords(thousands_group, WordForm::kMasculine);
    if (!thousands.empty()) {
        const bool few = thousands_group == "002" || thousands_group == "003" || thousands_group == "004";
        words += thousands;
        words += few ? "tisíce"_cpv : "tisíc"_cpv;
    }

    words += GroupInWords(digits.substr(8, 3), WordForm::kFeminine);
    words += ' ';
    words += currency;

    const std::string_view hundredths = digits.substr(12, 2);
    if (hundredths != "00") {
        words += " a ";
        words += FormatMask("##", StrToIntLoose(hundredths));
        words += " hal.";
    }
    return words;
}

std::string NextDocNumber(std::string_view number) {
    // The major number is a and the minor is b. For "20250399" they are 3 and 99, so next becomes
    // 3 * 100 + 101 = 401, written as "0401".
    const std::int64_t a = StrToIntLoose(Slice(number, 4, 2));
    const std::int64_t b = StrToIntLoose(Slice(number, 6, 2));
    // After minor number 99 the major number goes up and the minor restarts
    // at 01; the four-digit mask drops a fifth digit (9999 -> 0001).
    const std::int64_t next = b + 1 > 99 ? a * 100 + 101 : a * 100 + b + 1;
    std::string out(Slice(number, 0, 4));
    out += FormatMask("@@@@", static_cast<long double>(next));
    return out;
}

std::string TimeDiffText(std::string_view t1, std::string_view t2) {
    constexpr std::int64_t kDay = 24 * 3600 * 1000;
    // From 23:59:59.000 to 00:00:01.000 the difference is 1000 - 86399000 = -86398000; adding a
    // day of 86400000 leaves 2000, shown as "00:00:02.000".
    std::int64_t d = Milliseconds(t2) - Milliseconds(t1);
    // A stop time earlier than the start means the run went past midnight.
    if (d < 0) d += kDay;
    const auto part = [](std::string_view mask, std::int64_t v) {
        return FormatMask(mask, static_cast<long double>(v));
    };
    return part("@@", d / 3600000) + ":" + part("@@", d / 60000 % 60) + ":" + part("@@", d / 1000 % 60) + "." +
           part("@@@", d % 1000);
}

}  // namespace zido
