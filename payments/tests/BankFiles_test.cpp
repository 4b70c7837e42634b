// The savings bank's file and the KPC file: byte for byte as kept beside the
// tests, their totals the sums of their item lines, and the refusals that
// leave nothing half made.
#include "payments/BankFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

// The kept files are looked up from a folder that the macro ZIDO_PAYMENTS_TEST_FOLDER must give as
// a string, so nothing here depends on the working directory by itself.
const std::filesystem::path kExpected = std::filesystem::path(ZIDO_PAYMENTS_TEST_FOLDER) / "expected";

// The file kept beside the tests; ZIDO_WRITE_EXPECTED=1 writes what was
// made instead (for a person to check before it is kept).
void ExpectKept(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = kExpected / name;
    // Only the exact value 1 turns writing on. The function then goes on to the comparison, which
    // reads back the file just written, so a writing run proves nothing about the bytes.
    if (const char* write = std::getenv("ZIDO_WRITE_EXPECTED"); write && std::string(write) == "1") {
        std::filesystem::create_directories(kExpected);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before the read below. Binary mode keeps each CR LF as it was made.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::ifstream in(path, std::ios::binary);
    // ASSERT leaves only this function, so the calling test still goes on to its next check. It
    // also requires the function to return void.
    ASSERT_TRUE(in) << path;
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(bytes, kept.str()) << name;
}

// Ends each line, the last one too, with CR LF; no lines give an empty text.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// Splits at CR LF and wants the last line ended as well: "a\r\nb\r\n" gives a and b, while
// "a\r\nb" records a failure and gives only a. The check is an EXPECT because ASSERT cannot be
// used in a function that returns a value.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        // Without this break, npos + 2 would wrap round to 1 and the loop would search the same
        // text again without end.
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// A header the builder accepts. Only the two dates are parameters, as the refusals vary them; the
// account number 0123456789 is what the tests expect back as the file name 01234567.89A.
tCsCompanyData Firm(const char* created = "150126", const char* payDay = "12") {
    tCsCompanyData f{};
    f.accountPrefix = "000000";
    f.accountNumber = "0123456789";
    f.firmNumber = "00042";
    f.firmName = FitText("Kamenictví Šťastný"_cp, 20);
    f.created = created;
    f.fileNumber = "0001";
    f.turnoverCode = "64";
    f.phone = FitText("602 111 222", 15);
    f.payDay = payDay;
    return f;
}

// The variable symbol stays as the empty initialization leaves it; a test that needs one sets it
// afterwards.
tSavingsBankItem CsItem(const char* pn, long double amount, const char* number, const char* prefix = "000000",
                        const char* specific = "0000000123") {
    tSavingsBankItem i{};
    i.personalNo = pn;
    i.key = 385;
    i.amount = amount;
    i.accountPrefix = prefix;
    i.accountNumber = number;
    i.specificSymbol = specific;
    i.constantSymbol = "0138";
    return i;
}

// A header the builder accepts. The expected name 15010007.KPC is made of the day and month of the
// creation date, 1501, and the assigned file, 0007, so changing either default changes the name.
tKpcCompanyData KpcHeader(const char* created = "150126", const char* due = "200126") {
    tKpcCompanyData h{};
    h.created = created;
    h.key = "123456";
    h.due = due;
    h.sequence = "001";
    h.branch = "0300";
    h.payerAccount = FitText("19-2000145399", 17);
    h.client = "0000012345";
    h.firmName = FitText("Kamenictví Šťastný"_cp, 20);
    h.assignedFile = "0007";
    h.intervalFrom = "001";
    h.intervalTo = "999";
    h.fixedKey = "000111";
    return h;
}

// The account is fitted to its 17 characters, and the variable symbol is left unset, so the
// personal number has to serve in its place.
tIpbItem KpcItem(const char* pn, long double amount, const char* account, const char* bank = "0100") {
    tIpbItem i{};
    i.personalNo = pn;
    i.amount = amount;
    i.account = FitText(account, 17);
    i.bankCode = bank;
    i.specificSymbol = "0000000055";
    i.constantSymbol = "0138";
    return i;
}

// The hundredths of the item lines and of the trailer of the savings
// bank's file.
void ExpectCsTotals(const tBankFile& f) {
    const std::vector<std::string> lines = Lines(f.bytes);
    std::int64_t sum = 0, count = 0;
    for (const std::string& l : lines)
        if (l.rfind("BZ:11", 0) == 0) {
            // The amount is the 15 digits after "BZ:11", in hundredths: 000000000349600 is
            // 3496.00.
            sum += std::stoll(l.substr(5, 15));
            ++count;
        }
    // Calling back() on an empty vector is undefined, so the test of the trailer must not be
    // reached without lines.
    ASSERT_FALSE(lines.empty());
    const auto zeros = [](std::int64_t n, std::size_t width) {
        const std::string digits = std::to_string(n);
        // The number must fit its width: the subtraction is unsigned, and a longer number would
        // ask for an impossibly long string.
        return std::string(width - digits.size(), '0') + digits;
    };
    // One item of 12345.50 gives the count 0000001 and the sum 000000001234550, followed by 22
    // zeros.
    EXPECT_EQ(lines.back(), "KZ:" + zeros(count, 7) + zeros(sum, 15) + std::string(22, '0'));
}

// The period is the year and month after the paid month: month 3 gives 2604. December moves to
// January, and the year advances only if the file is also created in December: 151225 gives 2601,
// but so does 150126, already in the new year. From 99 the year goes on to 00.
TEST(SavingsBankFile, Period) {
    const struct {
        const char* created;
        int month;
        const char* period;
    } cases[] = {
        {"150126", 3, "2604"}, {"150126", 12, "2601"}, {"151225", 12, "2601"}, {"151225", 11, "2512"},
        {"1512O5", 4, "0505"}, {"311299", 12, "0001"},
    };
    // In the row 1512O5 the year is written with the letter O, and the expected period 0505 shows
    // it read as 05.
    for (const auto& c : cases) EXPECT_EQ(SavingsBankPeriod(c.created, c.month), c.period) << c.created << " " << c.month;
}

// Within each group only the sixth digit changes. With the fifth it reads 50 or 51 for category 1,
// 62 or 63 for 2, and 64 or 65 for 3; 66 belongs to none and gives 0.
TEST(SavingsBankFile, Category) {
    const struct {
        const char* number;
        int category;
    } cases[] = {{"0051501638", 1}, {"0051511638", 1}, {"0001621828", 2}, {"0001631828", 2},
                 {"0004642638", 3}, {"0004652638", 3}, {"0004662638", 0}};
    for (const auto& c : cases) EXPECT_EQ(SavingsBankCategory(c.number), c.category) << c.number;
}

// The file and its listing, byte for byte.
TEST(SavingsBankFile, FilesAsKept) {
    std::vector<tSavingsBankItem> many;
    // Forty items with two alternating accounts: odd numbers get 0051501638, even ones 0051500638.
    // The amounts run from 1001.29 to 1040.29; .29 has no exact binary form, so cutting instead of
    // rounding could lose a hundredth.
    for (int i = 1; i <= 40; ++i) {
        char pn[6], number[11];
        std::snprintf(pn, sizeof pn, "%05d", i);
        std::snprintf(number, sizeof number, "00515%02d638", i % 2);
        many.push_back(CsItem(pn, 1000 + i + 0.29L, number));
    }
    const struct Case {
        const char* name;
        tCsCompanyData firm;
        std::vector<tSavingsBankItem> items;
        int month;
        bool report;
    } cases[] = {
        {"cs_one", Firm(), {CsItem("00001", 12345.5L, "0051501638")}, 3, true},
        {"cs_categories",
         Firm(),
         {CsItem("00007", 0.29L, "0004642638", "000019"), CsItem("A0003", 1234.57L, "0051501638"),
          CsItem("00002", 100, "0001621828"), CsItem("00004", 200, "0051501628"), CsItem("00005", 300, "0051501638", "000000", "0000000000"),
          CsItem("00006", 4.35L, "0001631828")},
         3,
         true},
        {"cs_december", Firm("101225", "05"), {CsItem("00001", 999.99L, "0051501638")}, 12, false},
        {"cs_pages", Firm(), many, 5, true},
    };
    for (const Case& c : cases) {
        Result<tBankFile> built = BuildSavingsBankFile(c.firm, c.items, c.month, 40);
        // A failed result has no value to read, so the test stops here and the later cases are not
        // run.
        ASSERT_TRUE(built) << c.name << ": " << built.error();
        EXPECT_EQ(built.value().name, "01234567.89A");
        ExpectKept(std::string(c.name) + ".txt", built.value().bytes);
        if (c.report) ExpectKept(std::string(c.name) + "_report.txt", Joined(built.value().report));
        // The totals are added up again from the lines, so a wrong trailer is caught even when the
        // kept file was written with the same mistake.
        ExpectCsTotals(built.value());
    }
}

// Items with equal keys keep the order in which they were written, so the
// same items always give the same file.
TEST(SavingsBankFile, EqualKeysKeepTheirOrder) {
    // The account is the same throughout and the personal numbers run 2, 1, 3, so an order by
    // personal number would show.
    const std::vector<tSavingsBankItem> items = {CsItem("00002", 1, "0051501638"), CsItem("00001", 2, "0051501638"),
                                                 CsItem("00003", 3, "0051501638")};
    const Result<tBankFile> built = BuildSavingsBankFile(Firm(), items, 3, 60);
    ASSERT_TRUE(built);
    const std::vector<std::string> lines = Lines(built.value().bytes);
    // Two opening lines, three lines for each item and the trailer make 2 + 9 + 1 = 12, which puts
    // the TE lines at 3, 6 and 9.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[3], "TE:SPORENI00002");
    EXPECT_EQ(lines[6], "TE:SPORENI00001");
    EXPECT_EQ(lines[9], "TE:SPORENI00003");
}

// Nothing is built from a header that would give blank or impossible dates,
// nor when the sort fails.
TEST(SavingsBankFile, Refusals) {
    SortParams tooSmall;
    // The build below passes two items, one more than this limit, which makes the sort fail.
    tooSmall.recordLimit = 1;
    const struct Case {
        const char* what;
        tCsCompanyData firm;
        SortParams sort;
        std::string says;
    } cases[] = {
        {"blank creation date", Firm("      "), {}, "Datum vytvoření"_cp},
        {"creation date 31 April", Firm("310426"), {}, "Datum vytvoření"_cp},
        {"creation date 30 February of the leap year 28", Firm("300228"), {}, "Datum vytvoření"_cp},
        {"creation date with a letter", Firm("0101x9"), {}, "Datum vytvoření"_cp},
        {"blank pay day", Firm("150126", "  "), {}, "Den výplaty"_cp},
        {"pay day 31 in April", Firm("150126", "31"), {}, "Den výplaty"_cp},
        {"a sort that fails", Firm(), tooSmall, "Třídění"_cp},
    };
    for (const Case& c : cases) {
        // The paid month is 3, so the pay day falls in April: 31 is refused there although other
        // months have it.
        const Result<tBankFile> built =
            BuildSavingsBankFile(c.firm, {CsItem("00001", 1, "0051501638"), CsItem("00002", 1, "0051501638")}, 3, 60, c.sort);
        ASSERT_FALSE(built) << c.what;
        // rfind from position 0 tests only how the message begins; the rest of its wording is free
        // to change.
        EXPECT_EQ(built.error().rfind(c.says, 0), 0u) << c.what << ": " << built.error();
    }
}

TEST(KpcFile, FilesAsKept) {
    const struct Case {
        const char* name;
        std::vector<tIpbItem> items;
    } cases[] = {
        {"kpc_one", {KpcItem("00001", 12345.5L, "123456789")}},
        {"kpc_items",
         {KpcItem("A0001", 0.05L, "19-2000145399", "0800"), KpcItem("00002", 100.5L, "123456789"),
          KpcItem("00003", 0.29L, "      "), KpcItem("00004", 1234.57L, "2000145399", "2700")}},
    };
    for (const Case& c : cases) {
        const Result<tBankFile> built = BuildKpcFile(KpcHeader(), c.items);
        ASSERT_TRUE(built) << c.name << ": " << built.error();
        EXPECT_EQ(built.value().name, "15010007.KPC");
        ExpectKept(std::string(c.name) + ".kpc", built.value().bytes);
        ExpectKept(std::string(c.name) + "_report.txt", Joined(built.value().report));
        // Line 3 holds the sum of the item lines; the cover sheet counts
        // the lines after the first.
        const std::vector<std::string> lines = Lines(built.value().bytes);
        std::int64_t sum = 0;
        // The first three lines and the last two are not items. Writing i + 2 on the left avoids
        // an unsigned size - 2, which would wrap for a very short file.
        for (std::size_t i = 3; i + 2 < lines.size(); ++i) {
            const std::size_t blank = lines[i].find(' ');
            // The amount follows the first blank, and stoll stops at the next one: "123456789
            // 349600 12340026" adds 349600.
            sum += std::stoll(lines[i].substr(blank + 1));
        }
        // For the single item of 12345.50 this line reads "2 19-2000145399 1234550 200126": the
        // payer's account without its padding, the sum in hundredths and the due date.
        EXPECT_EQ(lines[2], "2 19-2000145399 " + std::to_string(sum) + " 200126");
        const std::string count = "Počet zpráv      : "_cp + FormatMaskZero("####", Real48(static_cast<long double>(lines.size() - 1)));
        EXPECT_NE(Joined(built.value().report).find(count), std::string::npos) << c.name;
    }
}

// The item carries no variable symbol, so its personal number is tried instead. A letter alone
// does not refuse it: A0001 passes in the kept kpc_items file, while 0A1B2 does not.
TEST(KpcFile, Refusals) {
    const struct Case {
        const char* what;
        tKpcCompanyData header;
        const char* personalNo;
        std::string says;
    } cases[] = {
        {"blank due date", KpcHeader("150126", "      "), "00001", "Datum splatnosti"_cp},
        {"creation date 30 February", KpcHeader("300226"), "00001", "Datum vytvoření"_cp},
        {"due date 30 February of the leap year 28", KpcHeader("150126", "300228"), "00001", "Datum splatnosti"_cp},
        {"a personal number no symbol can carry", KpcHeader(), "0A1B2", "Osobní číslo"_cp},
        {"no payer account", [] {
             tKpcCompanyData h = KpcHeader();
             h.payerAccount = FitText("", 17);
             return h;
         }(), "00001", "Není vyplněno číslo účtu plátce"_cp},
    };
    for (const Case& c : cases) {
        const Result<tBankFile> built = BuildKpcFile(c.header, {KpcItem(c.personalNo, 10, "123")});
        ASSERT_FALSE(built) << c.what;
        EXPECT_EQ(built.error().rfind(c.says, 0), 0u) << c.what << ": " << built.error();
    }
}

// A deduction paid to an account goes into either bank file with the
// symbols the account holds, as the printed order carries them: the
// executor matches the payment by the variable symbol of his case. An
// account without a variable symbol leaves the personal number in its
// place, as a wage has it.
TEST(BankFiles, ADeductionIsPaidWithItsAccountsSymbols) {
    struct Case {
        const char* what;
        const char* variable;
        const char* inFile;  // the variable symbol the files write
    } const cases[] = {
        {"the case's symbol", "12340026", "12340026"},
        {"a symbol with blanks", " 1234 0026", "12340026"},
        {"\"D\": the month, as on the printed order", "D", "0010"},
        {"no symbol: the personal number", "          ", "00002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The execution of 50 000 whose deduction of the month is 3 496.
        tDeductionAccount kpc{};
        kpc.personalNo = "00002";
        kpc.key = 64;
        kpc.amount = 50000;
        kpc.bankCode = "0100";
        kpc.variableSymbol = c.variable;
        kpc.constantSymbol = "0558";
        kpc.specificSymbol = "2026";
        // Copied before the account number is set, so both accounts share the symbols and differ
        // only in account and bank code.
        tDeductionAccount cs = kpc;
        kpc.bankAccount = "123456789";
        cs.bankAccount = "0051501638";
        cs.bankCode = "0800";
        tSheetLine line{};
        line.personalNo = "00002";
        // The sheet's key 364 is paid through the account whose key is 64, 300 lower; the two must
        // stay paired or no payment comes out.
        line.key = 364;
        line.amount = 3496;
        tDeductionPaymentSettings s;
        // The symbol "D" becomes this month, written 0010, and the savings bank's file below must
        // be built for the same month 10.
        s.month = "10";
        s.year = "2026";
        // Both files are switched on, so the account alone decides where the payment goes: bank
        // 0100 to the KPC items, 0800 to the savings bank's.
        s.ipbFile = true;
        s.savingsBankFile = true;
        const auto pay = [&](const tDeductionAccount& a) {
            return PayDeductions(s, {line}, {a}, [](std::string_view) { return std::string(30, ' '); },
                                 [](const PaymentOrder&, const std::vector<std::string>&) {});
        };

        const tDeductionPayments toKpc = pay(kpc);
        ASSERT_EQ(toKpc.ipb.size(), 1u);
        const Result<tBankFile> kpcFile = BuildKpcFile(KpcHeader(), toKpc.ipb);
        ASSERT_TRUE(kpcFile) << kpcFile.error();
        // The amount is the month's 3496 in hundredths, not the 50000 of the account. After the
        // variable symbol come the bank code and constant symbol joined, 0100 and 0558, then the
        // specific symbol 2026 filled to ten digits.
        EXPECT_EQ(Lines(kpcFile.value().bytes).at(3), "123456789 349600 " + std::string(c.inFile) + " 01000558 0000002026");

        const tDeductionPayments toCs = pay(cs);
        ASSERT_EQ(toCs.savingsBank.size(), 1u);
        const Result<tBankFile> csFile = BuildSavingsBankFile(Firm(), toCs.savingsBank, 10, 60);
        ASSERT_TRUE(csFile) << csFile.error();
        const std::vector<std::string> lines = Lines(csFile.value().bytes);
        // After the amount stands 261112: period 2611, the month after October, and pay day 12.
        // The line ends with the account number, the specific symbol 0000002026 and the constant
        // symbol 0558.
        EXPECT_EQ(lines.at(2), "BZ:11000000000349600261112000080000000000515016380000002026" "0558");
        EXPECT_EQ(lines.at(4), "VK:" + std::string(c.inFile));
        // The listing's column of the first variable symbol.
        const std::string listing = Joined(csFile.value().report);
        EXPECT_NE(listing.find(" 0558 " + FitText(c.inFile, 10) + std::string(23, ' ') + "SPORENI00002"),
                  std::string::npos);
    }
}

// A variable symbol holds digits only: a file with an account's symbol
// that is none is not made, and every such payment is named at once, with
// the personal numbers that cannot stand in a symbol's place.
TEST(BankFiles, ASymbolThatIsNoneRefusesTheFile) {
    tIpbItem slash = KpcItem("00002", 3496, "123456789");
    slash.variableSymbol = "12/34";
    tIpbItem letter = KpcItem("00003", 100, "123456789");
    letter.variableSymbol = "A123";
    // The faulty items surround one with a bad personal number, yet the message lists the personal
    // numbers first and then the symbols in item order, which shows that the check does not stop
    // at the first fault.
    const Result<tBankFile> kpc = BuildKpcFile(KpcHeader(), {slash, KpcItem("0A1B2", 10, "123"), letter});
    ASSERT_FALSE(kpc);
    EXPECT_EQ(kpc.error(), "Osobní číslo nemůže být variabilním symbolem platby: 0A1B2. Variabilní symbol platby smí "_cp
                           "mít jen číslice: 00002 (12/34), 00003 (A123). Disketa pro ČSOB nevznikla."_cp);
    tSavingsBankItem cs = CsItem("00002", 3496, "0051501638");
    cs.variableSymbol = "12/34";
    // The first item is good, but one bad symbol refuses the whole file, and only the bad item is
    // named.
    const Result<tBankFile> savings = BuildSavingsBankFile(Firm(), {CsItem("00001", 1, "0051501638"), cs}, 3, 60);
    ASSERT_FALSE(savings);
    EXPECT_EQ(savings.error(),
              "Variabilní symbol platby smí mít jen číslice: 00002 (12/34). Data pro ČS a.s. nevznikla."_cp);
}

}  // namespace
}  // namespace zido
