#include "services/common/identifiers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "services/cp.h"

using namespace zido;

namespace {

TEST(BirthNumber, Mod11IsTheSignedAlternatingDigitSum) {
    struct Case {
        const char* digits;
        int want;
    };
    const Case cases[] = {
        {"8001010050", 0},    // divisible by 11
        {"8001010040", -10},  // first nine digits leave 10
        {"8001010700", 1},    // first nine digits leave 10, the other sign
        {"5312011234", 2},
        {"8556121234", 1},
        {"9090909090", -1},  // only odd positions count: -45
        {"01", 1},
        {"1", -1},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BirthNumberMod11(c.digits), c.want) << c.digits;
}

TEST(BirthNumber, CheckTable) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        // ten digits: divisible by 11, or remainder 10 of the first nine and a 0
        {"8001010050", true},
        {"800101/0050", true},
        {" 800101 / 0050 ", true},
        {"80010100/50", true},  // the first '/' is removed wherever it stands
        {"8001010040", true},
        {"8001010700", true},
        {"855612/1234", false},  // tested as 8556121234, which leaves 1 and ends in 4
        {"8556121234", false},
        {"5312011234", false},  // bad check digit
        {"8013010005", true},   // the month of a ten-digit number is not examined
        // nine digits (before 1954): only the month
        {"531201123", true},
        {"531301123", false},
        {"530001123", true},  // month 00 passes
        {"535001123", false},
        {"535101123", true},  // women: month + 50
        {"536201123", true},
        {"536301123", false},
        {"539901123", false},
        // anything else
        {"", false},
        {" / ", false},
        {"12345", false},
        {"80010100501", false},
        {"800101//0050", false},
        {"53120112a", false},  // only digits make a birth number
        {"ab0000000", false},
        {"800101-0050", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckBirthNumber(c.text), c.valid) << c.text;
}

TEST(BirthNumber, SplitTable) {
    struct Case {
        std::string in, rewritten, date, suffix;
    };
    const Case cases[] = {
        {"855612/1234", "8556121234", "12.06.1985", "1234"},
        {"055101/1234", "0551011234", "01.01.2005", "1234"},
        {"  800101/0050\r\n", "8001010050", "01.01.1980", "0050"},
        {"8001010050", "8001010050", "01.01.1980", "0050"},
        {"306101/1234", "3061011234", "01.11.2030", "1234"},  // 30 is not above 30
        {"316101/1234", "3161011234", "01.11.1931", "1234"},
        {"250101/123", "250101123", "01.01.1925", "123"},   // nine digits: always the 1900s
        {"042101/1234", "0421011234", "01.01.2004", "1234"},  // month + 20 since 2004
        {"043215/1234", "0432151234", "15.12.2004", "1234"},
        {"047201/1234", "0472011234", "01.02.2004", "1234"},  // women: month + 70
        {"048231/1234", "0482311234", "31.12.2004", "1234"},
        {"8556", "8556", ".06.1985", ""},  // too short: no reading beyond the end
        {"", "", "", ""},
        {" \t ", "", "", ""},
    };
    for (const Case& c : cases) {
        std::string number = c.in;
        BirthNumberParts parts = SplitBirthNumber(number);
        EXPECT_EQ(number, c.rewritten) << c.in;
        EXPECT_EQ(parts.date, c.date) << c.in;
        EXPECT_EQ(parts.suffix, c.suffix) << c.in;
    }
}

TEST(BankAccount, PartMod11Table) {
    struct Case {
        const char* part;
        int want;
    };
    const Case cases[] = {
        {"", 0},
        {"0", 1},
        {"000000", 1},
        {"19", 0},
        {"000019", 0},
        {"2000145399", 0},
        {"20-0014 5399", 0},  // '-' and blanks are skipped
        {"1234567890", 2},
        {"2000145390", 2},
        {"19a", 1},  // a stray character makes the part invalid
        // the weights 1, 2, 4, 8, 5, 10, 9, 7, 3, 6 and on again from 1
        {"1", 1},
        {"10", 2},
        {"100", 4},
        {"1000", 8},
        {"10000", 5},
        {"100000", 10},
        {"1000000", 9},
        {"10000000", 7},
        {"100000000", 3},
        {"1000000000", 6},
        {"10000000000", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(AccountPartMod11(c.part), c.want) << c.part;
}

TEST(BankAccount, CheckRewritesOnlyValidAccounts) {
    struct Case {
        std::string in;
        bool valid;
        std::string out;
    };
    const Case cases[] = {
        {"19-2000145399", true, "19-2000145399"},
        {"  2000145399", true, "  2000145399"},
        {"19 - 2000145399", true, "  19-2000145399"},  // padded to the former length
        {"192000145399", true, "19-2000145399"},       // leading digits beyond ten are the prefix
        {"19-2000-145399", true, " 19-2000145399"},    // a further '-' in the number goes
        {"2000145-399", true, " 2000145399"},          // a '-' before the last three goes
        {"1234567890", false, "1234567890"},
        {"0-2000145399", false, "0-2000145399"},  // a zero prefix is invalid
        {"19-2000145390", false, "19-2000145390"},
        {"1-192000145399", false, "1-192000145399"},  // the typed prefix is never dropped
        {"", false, ""},
        {"0", false, "0"},
        {" 000-000 ", false, " 000-000 "},
        {"ABC", false, "ABC"},
        {"0000000000000000000002000145399", false, "0000000000000000000002000145399"},
    };
    for (const Case& c : cases) {
        std::string account = c.in;
        EXPECT_EQ(CheckBankAccount(account), c.valid) << c.in;
        EXPECT_EQ(account, c.out) << c.in;
    }
}

TEST(BankAccount, SplitTable) {
    struct Case {
        const char* in;
        const char* prefix;
        const char* number;
        const char* bank;
    };
    const Case cases[] = {
        {"19-2000145399/0800", "000019", "2000145399", "0800"},
        {"145399/0100", "000000", "0000145399", "0100"},
        {"", "000000", "0000000000", "0000"},
        {"123456789", "000000", "0123456789", "0000"},
        {" 19 - 2000145399 / 0800", "000019", "2000145399", "0800"},
        {"/800", "000000", "0000000000", "0800"},
        {"1/08001", "000000", "0000000001", "8001"},     // five characters, the last four kept
        {"1234567-2000145399", "234567", "2000145399", "0000"},  // the last six of the prefix
        {"123-456", "000000", "0000123456", "0000"},     // a '-' before the last three goes
        {"12345678901", "000000", "12345678901", "0000"},  // a longer number is not cut
        {"1-12345678901234567", "000001", "123456789012345", "0000"},  // 15 after the '-'
    };
    for (const Case& c : cases) {
        BankAccountParts p = SplitBankAccount(c.in);
        EXPECT_EQ(p.prefix, c.prefix) << c.in;
        EXPECT_EQ(p.number, c.number) << c.in;
        EXPECT_EQ(p.bankCode, c.bank) << c.in;
    }
}

TEST(Address, SplitStreetNumberTable) {
    struct Case {
        std::string line, street, number;
    };
    const std::string a20(20, 'A'), a22(22, 'A');
    const Case cases[] = {
        {"Dlouhá 12"_cp, "Dlouhá "_cp, "12"},
        {"28. října 1520/7"_cp, "28. října "_cp, "1520/7"},
        {"28. října 5"_cp, "28. října "_cp, "5"},
        {"Ulice 05", "Ulice 0", "5"},
        {"Ulice 0", "Ulice 0", ""},
        {"Nádražní 15a"_cp, "Nádražní 15a"_cp, ""},
        {"Ulice 12/IV", "Ulice 12/IV", ""},  // Roman numerals within the look-ahead
        {"Ulice 12 3", "Ulice ", "12"},       // nothing after the number is used
        {"", "", ""},
        {"Dlouhá ulice v Horní Lhotě 12"_cp, "Dlouhá ulice v Horní Lhot"_cp, ""},  // 25 walked
        {a20 + " 12x", a20 + " 12x", ""},   // 'x' at 24 is in the look-ahead
        {a20 + " 123x", a20 + " ", "123"},  // 'x' at 25 is not
        {a22 + " 7VI", a22 + " ", "7V"},    // a digit at 24 always starts; 25 is the last walked
    };
    for (const Case& c : cases) {
        StreetAndNumber s = SplitStreetNumber(c.line);
        EXPECT_EQ(s.street, c.street) << c.line;
        EXPECT_EQ(s.number, c.number) << c.line;
    }
}

// Random byte strings, biased towards the characters the parsers look for.
TEST(IdentifiersRobustness, RandomTextsNeverBreakTheParsers) {
    std::mt19937 rng(20240601);
    const std::string alphabet = "0123456789//--  IVX\r\n\t.,:;a";
    for (int round = 0; round < 3000; ++round) {
        std::string s(rng() % 40, '\0');
        for (char& ch : s)
            ch = rng() % 2 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256);

        CheckBirthNumber(s);
        EXPECT_LE(BirthNumberMod11(s), 10);
        EXPECT_GE(BirthNumberMod11(s), -10);
        std::string bn = s;
        BirthNumberParts bp = SplitBirthNumber(bn);
        EXPECT_LE(bp.suffix.size(), 4u);
        EXPECT_LE(bn.size(), s.size());

        int mod = AccountPartMod11(s);
        EXPECT_TRUE(mod >= 0 && mod <= 10);
        std::string account = s;
        if (!CheckBankAccount(account)) {
            EXPECT_EQ(account, s);
        }

        BankAccountParts ap = SplitBankAccount(s);
        EXPECT_EQ(ap.prefix.size(), 6u);
        EXPECT_GE(ap.number.size(), 10u);
        EXPECT_EQ(ap.bankCode.size(), 4u);

        StreetAndNumber sn = SplitStreetNumber(s);
        EXPECT_LE(sn.street.size() + sn.number.size(), 25u);
    }
}

}  // namespace
