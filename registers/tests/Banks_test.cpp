// The bank codes and the firm's own bank accounts through their windows:
// the IBAN an own account gets against an independent calculation, the
// checks of the edit window, the bank code picked from the bank-code list,
// deletion in place, the import of bankkody.txt and the conversion of an
// older file of own accounts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/BankKody.h"
#include "registers/Kl.h"
#include "registers/KodyBank.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using namespace forms;

// ISO 13616 done apart from the program: the check digits of a Czech BBAN
// (bank code, prefix of six, number of ten digits) by long division in
// pieces of seven digits.
std::string IndependentCheckDigits(const std::string& bban) {
    const std::string digits = bban + "123500";  // C = 12, Z = 35, check digits 00
    std::int64_t rest = 0;
    for (std::size_t at = 0; at < digits.size(); at += 7) {
        const std::string piece = digits.substr(at, 7);
        std::int64_t scale = 1;
        for (std::size_t i = 0; i < piece.size(); ++i) scale *= 10;
        rest = (rest * scale + std::stoll(piece)) % 97;
    }
    const std::int64_t check = 98 - rest;
    return Cat(check < 10 ? "0" : "", check);
}

// Whether an IBAN without blanks passes the ISO check: the first four
// characters moved to the end, letters as numbers, the rest modulo 97 is 1.
bool IbanPasses(const std::string& iban) {
    const std::string moved = iban.substr(4) + iban.substr(0, 4);
    int rest = 0;
    for (char c : moved) {
        const std::string part = std::isdigit(static_cast<unsigned char>(c)) ? std::string(1, c)
                                                                               : std::to_string(c - 'A' + 10);
        for (char d : part) rest = (rest * 10 + (d - '0')) % 97;
    }
    return rest == 1;
}

tBankCode Bank(const std::string& name, const std::string& code, const std::string& swift = "") {
    tBankCode b;
    b.name = Padded(name, 50);
    b.code = code;
    b.swift = Padded(swift, 35);
    return b;
}

class Banks : public CodeListTest {
protected:
    void SetUp() override {
        CodeListTest::SetUp();
        std::filesystem::create_directories(dir_ / "2");
    }
    void WriteBanks(const std::vector<tBankCode>& banks) {
        Write("2/KodyBank.dta", std::string_view(reinterpret_cast<const char*>(banks.data()),
                                                 banks.size() * sizeof(tBankCode)));
    }
    std::vector<std::string> BankFile() const {
        const std::string bytes = Read("2/KodyBank.dta");
        std::vector<std::string> out;
        for (std::size_t at = 0; at + sizeof(tBankCode) <= bytes.size(); at += sizeof(tBankCode)) {
            tBankCode b;
            std::memcpy(&b, bytes.data() + at, sizeof b);
            out.push_back(CutBlanksRight(b.name.view()) + "|" + b.code.str() + "|" + CutBlanksRight(b.swift.view()));
        }
        return out;
    }
    std::vector<tOwnBankAccount> Accounts() const { return ReadList<tOwnBankAccount>("bako.dta"); }
    // F4 in the own-account list: designation A, an account, the bank code
    // typed and Enter on it.
    void EnterBankCode(const std::string& code) {
        rig.script.Key(FunctionKey(4)).Wait(20).Type("A").Key(kVkDown).Key(kVkDown).Type("19-2000145399");
        rig.script.Key(kVkDown).Type(code).Key(kVkReturn);
    }
    // The own-account list shown over the keys scripted: the one account
    // it stored.
    tOwnBankAccount TheOneAccountStored() {
        fBankKody().ShowModal();
        fBankKody().Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        const std::vector<tOwnBankAccount> stored = Accounts();
        EXPECT_EQ(stored.size(), 1u);
        return stored.empty() ? tOwnBankAccount{} : stored[0];
    }

    // F4 in the own-account list: designation, bank name, account and bank
    // code typed, F2.
    void AddAccount(const std::string& designation, const std::string& name, const std::string& account,
                    const std::string& code) {
        rig.script.Key(FunctionKey(4))
            .Wait(20)
            .Type(designation)
            .Key(kVkDown)
            .Type(name)
            .Key(kVkDown)
            .Type(account)
            .Key(kVkDown)
            .Type(code)
            .Key(kVkDown)
            .Key(FunctionKey(2));
    }
};

TEST_F(Banks, TheIbanOfAnOwnAccountIsTheIsoOne) {
    struct Case {
        std::string account;
        std::string code;
        std::string bban;  // bank code, prefix of six, number of ten digits
    };
    const Case cases[] = {
        {"19-2000145399", "0800", "08000000192000145399"},
        {"2500000006", "2010", "20100000002500000006"},
        {"1234567004", "100", "01000000001234567004"},
        {"670100-2100000007", "6210", "62106701002100000007"},
        {"35-9876543000", "0300", "03000000359876543000"},
        {"51000", "0600", "06000000000000051000"},
        {"86-1000007004", "5500", "55000000861000007004"},
    };
    fBankKody().OpenList();
    char designation = 'A';
    for (const Case& c : cases) AddAccount(std::string(1, designation++), "Banka", c.account, c.code);
    rig.script.Key(kVkEscape);
    fBankKody().ShowModal();
    fBankKody().Finish();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_TRUE(messages_.messages().empty());
    const std::vector<tOwnBankAccount> stored = Accounts();
    ASSERT_EQ(stored.size(), std::size(cases));
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.account + "/" + c.code);
        const std::string iban = Cat("CZ", IndependentCheckDigits(c.bban), c.bban);
        EXPECT_TRUE(IbanPasses(iban));
        const std::string printed = CutBlanksRight(stored[i].iban.view());
        EXPECT_EQ(RemoveBlanks(printed), iban);
        // The print form: groups of four.
        EXPECT_EQ(printed.size(), 29u);
        EXPECT_EQ(printed.substr(0, 10), iban.substr(0, 4) + " " + iban.substr(4, 4) + " ");
    }
    // The example of the national bank.
    EXPECT_EQ(CutBlanksRight(stored[0].iban.view()), "CZ65 0800 0000 1920 0014 5399");
    // A typed IBAN is kept; a wrong account gets none and a warning.
    WriteList<tOwnBankAccount>("bako.dta", {});
    fBankKody().OpenList();
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("X")
        .Key(kVkDown)
        .Key(kVkDown)
        .Type("19-2000145398")
        .Key(kVkDown)
        .Type("0800")
        .Key(kVkDown)
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    fBankKody().ShowModal();
    fBankKody().Finish();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{std::string(kWrongAccount)});
    ASSERT_EQ(Accounts().size(), 1u);
    EXPECT_EQ(CutBlanks(Accounts()[0].iban.view()), "");
    EXPECT_EQ(CutBlanks(Accounts()[0].account.view()), "19-2000145398");
}

TEST_F(Banks, OwnAccountsInTheirWindow) {
    WriteBanks({Bank("Komerční banka"_cp, "0100", "KOMBCZPP"), Bank("Česká spořitelna"_cp, "0800", "GIBACZPX"),
                Bank("Fio banka", "2010", "FIOBCZPP")});
    fBankKody().OpenList();
    // Enter on a bank code the list lacks shows the bank codes at the
    // nearest code above it; the bank chosen gives its code and, the name
    // being blank, its name.
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("A")
        .Key(kVkDown)
        .Key(kVkDown)
        .Type("19-2000145399")
        .Key(kVkDown)
        .Type("2000")
        .Key(kVkReturn)
        .Then([&] {
            ASSERT_NE(rig.app.ActiveForm(), nullptr);
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fKodyBank");
            EXPECT_EQ(fKodyBank().GetCurrentRow(), 3);
        })
        .Key(kVkReturn)
        .Key(FunctionKey(2))
        .Then([&] {
            ASSERT_EQ(Accounts().size(), 1u);
            EXPECT_EQ(Accounts()[0].bankCode.str(), "2010");
            EXPECT_EQ(Accounts()[0].bankName.str(), Padded("Fio banka", 20));
        });
    // The same designation again is refused: F2 does nothing until Esc
    // (the typing thrown away after the question).
    rig.script.Key(FunctionKey(4)).Wait(20).Type("A").Key(kVkDown).Key(FunctionKey(2)).Key(kVkEscape).Type("a");
    // The first account deleted keeps its place as a blank record.
    rig.script.Key(kVkHome).Key(FunctionKey(8)).Key('A').Key(kVkEscape);
    fBankKody().ShowModal();
    fBankKody().Finish();
    EXPECT_TRUE(rig.script.Finished());
    // Each attempt to leave the designation is refused with the message.
    EXPECT_EQ(messages_.messages(), std::vector<std::string>(2, std::string(kSameDesignation)));
    const std::vector<tOwnBankAccount> stored = Accounts();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].designation.str(), " ");
    EXPECT_EQ(CutBlanks(stored[0].bankName.view()), "");
    EXPECT_EQ(Read("data/bako.dta").size(), 164u);
}

// A bank code or an account typed that its list holds is taken as typed on
// Enter, as Tab takes it: no list is shown, so a second Enter cannot take
// another row; the bank's name fills the blank name beside it.
TEST_F(Banks, ACodeAndAnAccountThatExistAreTakenAsTyped) {
    WriteBanks({Bank("Komerční banka"_cp, "0100"), Bank("Česká spořitelna"_cp, "0800"), Bank("Fio banka", "2010")});
    WriteChart();
    fBankKody().OpenList();
    // Enter takes the code and goes on to the next field, as Down does.
    EnterBankCode("800");
    rig.script.Then([&] {
        EXPECT_NE(rig.app.ActiveForm()->Name(), "fKodyBank");
        EXPECT_TRUE(rig.script.Shows("Česká spořitelna"_cp));
    });
    for (int i = kBankCodeField + 1; i < kPostingField; ++i) rig.script.Key(kVkDown);
    rig.script.Type("521000").Key(kVkReturn).Then([&] {
        EXPECT_NE(rig.app.ActiveForm()->Name(), "fCis10");
        EXPECT_TRUE(rig.script.Shows("Mzdové náklady"_cp));
    });
    rig.script.Key(FunctionKey(2)).Key(kVkEscape);
    const tOwnBankAccount stored = TheOneAccountStored();
    EXPECT_EQ(stored.bankCode.str(), "0800");
    EXPECT_EQ(stored.bankName.str(), Padded("Česká spořitelna"_cp, 20));
    EXPECT_EQ(stored.postingAccount.str(), "521000");
}

TEST_F(Banks, TheBankAccountCodeFoundThroughTheList) {
    WriteBanks({Bank("Komerční banka"_cp, "0100"), Bank("Česká spořitelna"_cp, "0800"), Bank("Fio banka", "2010")});
    TfKodyBank& banks = fKodyBank();
    banks.OpenList();
    EXPECT_EQ(banks.FindByCode("800"), 2);
    EXPECT_EQ(banks.FindByCode("2010 "), 3);
    EXPECT_EQ(banks.FindByCode("9999"), -1);
    EXPECT_EQ(banks.FindByName("Fio"), 3);
    EXPECT_EQ(banks.FindByName(""), -1);
    // A deleted bank goes to the front; a sort drops it.
    banks.GoToRow(3, 1);
    banks.DeleteRecord(3);
    EXPECT_EQ(BankFile(), (std::vector<std::string>{"|    |", "Komerční banka|0100|"_cp, "Česká spořitelna|0800|"_cp}));
    banks.SortByCode();
    EXPECT_EQ(BankFile(), (std::vector<std::string>{"Komerční banka|0100|"_cp, "Česká spořitelna|0800|"_cp}));
    banks.SortByName();
    EXPECT_EQ(BankFile(), (std::vector<std::string>{"Česká spořitelna|0800|"_cp, "Komerční banka|0100|"_cp}));
    EXPECT_EQ(banks.GetRowCount(), 2);
    // "Překóduj": names written in the Kamenický code page become 1250.
    std::vector<tBankCode> kamenicky = {Bank("\x80" "esk\xa0 spo\xa9itelna", "0800")};
    Write("2/KodyBank.dta", std::string_view(reinterpret_cast<const char*>(kamenicky.data()), sizeof(tBankCode)));
    banks.ReopenFile();
    banks.Recode();
    EXPECT_EQ(BankFile(), std::vector<std::string>{"Česká spořitelna|0800|"_cp});
    banks.PrintList();
    const std::vector<std::string> listing = ReportLines(Read("KodyBank.TXT"));
    ASSERT_EQ(listing.size(), 7u + 1u);
    EXPECT_NE(listing[2].find("Kódy bank"_cp + std::string(10, ' ') + "List:  1 Datum: "), std::string::npos);
    EXPECT_TRUE(listing[7].starts_with("Česká spořitelna"_cp));
    banks.Finish();
}

TEST_F(Banks, TheImportOfBankCodes) {
    auto line = [](const std::string& name, const std::string& code, const std::string& swift) {
        return Padded(name, 48) + Padded(code, 5) + swift;
    };
    const std::string good = line("Komerční banka, a.s."_cp, "0100", "KOMBCZPP") + "\r\n" +
                             line("Česká spořitelna, a.s."_cp, "0800", "GIBACZPX") + "\r\n\r\n" +
                             line("Fio banka, a.s.", "2010", "FIOBCZPP");
    struct Case {
        std::string name;
        std::string file;  // bankkody.txt; "-" when there is none
        std::vector<std::string> after;
        std::string message;  // the beginning of the one message; "" for none
    };
    const std::vector<std::string> existing = {"Stara banka|0300|"};
    const Case cases[] = {
        {"a good file appends its banks", good,
         {"Stara banka|0300|", "Komerční banka, a.s.|0100|KOMBCZPP"_cp, "Česká spořitelna, a.s.|0800|GIBACZPX"_cp,
          "Fio banka, a.s.|2010|FIOBCZPP"},
         ""},
        {"an empty file", "", existing, "Soubor bankkody.txt neobsahuje"},
        {"a file of blank lines", "\r\n  \r\n", existing, "Soubor bankkody.txt neobsahuje"},
        {"a damaged line imports nothing", good + "\r\n" + line("Poškozená"_cp, "08x0", "") + "\r\n", existing,
         "Chybný řádek 5 souboru bankkody.txt"_cp},
        {"a line cut short", good + "\nBanka bez kódu\n"_cp, existing, "Chybný řádek 5 souboru bankkody.txt"_cp},
        {"no file", "-", existing, "Soubor bankkody.txt v pracovní složce není"_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        WriteBanks({Bank("Stara banka", "0300")});
        std::filesystem::remove(dir_ / "bankkody.txt");
        if (c.file != "-") Write("bankkody.txt", c.file);
        fKodyBank().OpenList();
        fKodyBank().ImportText();
        EXPECT_EQ(fKodyBank().GetRowCount(), static_cast<int>(c.after.size()));
        fKodyBank().Finish();
        EXPECT_EQ(BankFile(), c.after);
        if (c.message.empty()) {
            EXPECT_TRUE(messages_.messages().empty());
        } else {
            ASSERT_EQ(messages_.messages().size(), 1u);
            EXPECT_NE(messages_.messages()[0].find(c.message), std::string::npos) << messages_.messages()[0];
        }
    }
}

TEST_F(Banks, AnOlderFileOfOwnAccountsIsConverted) {
    std::string old;
    auto text = [&](std::string s, std::size_t width) {
        s.resize(width, ' ');
        old += static_cast<char>(width);
        old += s;
    };
    auto record = [&](const std::string& designation, const std::string& name, const std::string& account,
                      const std::string& code, const std::string& check) {
        text(designation, 1);
        text(name, 20);
        text(account, 19);
        text(code, 4);
        text("GIBACZPX", 10);
        old += std::string("\x88\x00\x00\x00\x00\x48", 6);  // 1000.00 as a 6-byte real
        text("CZK", 3);
        text("221000", 6);
        text(check, 12);
    };
    record("A", "Spořitelna"_cp, "19-2000145399", "0800", "CZ65");
    record(" ", "", "", "", "");
    record("B", "Fio", "2500000006", "2010", "");
    WriteList<char>("bako.dta", std::vector<char>(old.begin(), old.end()));
    fBankKody().OpenList();
    EXPECT_EQ(fBankKody().GetRowCount(), 2);
    fBankKody().Finish();
    const std::vector<tOwnBankAccount> stored = Accounts();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(CutBlanksRight(stored[0].bankName.view()), "Spořitelna"_cp);
    EXPECT_EQ(CutBlanksRight(stored[0].iban.view()), "CZ65 0800 0000 1920 0014 5399");
    EXPECT_EQ(stored[0].currency.str(), "CZK");
    EXPECT_EQ(stored[0].postingAccount.str(), "221000");
    EXPECT_EQ(std::memcmp(&stored[0].balance, "\x88\x00\x00\x00\x00\x48", 6), 0);
    EXPECT_EQ(CutBlanks(stored[1].iban.view()), "");
    EXPECT_TRUE(Locks().empty());
    // A file of the new records is never converted.
    const std::string now = Read("data/bako.dta");
    fBankKody().OpenList();
    fBankKody().Finish();
    EXPECT_EQ(Read("data/bako.dta"), now);
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// Without single-entry books Enter on an account the chart lacks picks from
// the chart of accounts; the account's name stands beside the field.
TEST_F(Banks, AnOwnAccountPicksItsAccountFromTheChart) {
    WriteChart();
    TfBankKody& list = fBankKody();
    list.OpenList();
    rig.script.Key(FunctionKey(4)).Wait(20).Type("A");
    for (int i = 1; i < kPostingField; ++i) rig.script.Key(kVkDown);
    rig.script.Type("519")
        .Key(kVkReturn)
        .Then([&] {
            ASSERT_NE(rig.app.ActiveForm(), nullptr);
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fCis10");
            EXPECT_EQ(fCis10().GetCurrentRow(), 4);  // where the account typed would stand
        })
        .Key(kVkReturn)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Mzdové náklady"_cp)); })
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    list.Finish();
    EXPECT_TRUE(rig.script.Finished());
    const std::vector<tOwnBankAccount> stored = Accounts();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].postingAccount.str(), "521000");
    // The field exits closed the look-ups: no lock stays.
    EXPECT_TRUE(Locks().empty());
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

TEST_F(Banks, BankCodesThroughTheKeysOfTheList) {
    WriteBanks({Bank("Komerční banka"_cp, "0100"), Bank("Fio banka", "2010")});
    TfKodyBank& banks = fKodyBank();
    banks.OpenList();
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("Air Bank")
        .Key(kVkDown)
        .Type("3030")
        .Key(kVkDown)
        .Type("AIRACZPP")
        .Key(FunctionKey(2))
        .Key(kVkHome)
        .Key(kVkSpace)
        .Wait(20)
        .Key(kVkDown)
        .Key(kVkDown)
        .Type("KOMBCZPP")
        .Key(FunctionKey(2))
        .Key(kVkDown)
        .Key(FunctionKey(8))  // no question: the bank is blanked and goes to the front
        .Key(kVkEscape);
    banks.ShowModal();
    banks.Finish();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(BankFile(), (std::vector<std::string>{"|    |", "Komerční banka|0100|KOMBCZPP"_cp, "Air Bank|3030|AIRACZPP"}));
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(Banks, ACashBookKeyEditedInItsPlace) {
    std::vector<tCashBookKey> keys(3, tCashBookKey{});
    for (tCashBookKey& k : keys) k.text = std::string(27, ' ');
    WriteList("klicew.dta", keys);
    TfKl& list = fKl();
    list.OpenCashBookKeys();
    rig.script.Key(kVkDown)
        .Key(kVkSpace)
        .Wait(20)
        .Type("Tržby"_cp)
        .Key(kVkDown)
        .Type("12")
        .Key(FunctionKey(2))
        .Key(FunctionKey(4))  // nothing: no key is added or removed
        .Key(FunctionKey(8))
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(CutBlanksRight(list.KeyText(2)), "Tržby"_cp);
    list.Finish();
    const std::vector<tCashBookKey> stored = ReadList<tCashBookKey>("klicew.dta");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].target, 12);
    EXPECT_EQ(stored[0].text.str(), std::string(27, ' '));
}

// The program folder as delivered holds the Czech payment system's bank
// codes: the record file is the import of the text beside it, and Enter on
// "Kód banky" of an own account finds a bank by its code.
TEST_F(Banks, TheDeliveredBankCodes) {
    const std::filesystem::path delivered = std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "2";
    ASSERT_TRUE(std::filesystem::exists(delivered / "bankkody_zdroj.txt"));
    WriteBanks({});
    std::filesystem::copy_file(delivered / "bankkody.txt", dir_ / "bankkody.txt");
    fKodyBank().OpenList();
    fKodyBank().ImportText();
    fKodyBank().Finish();
    std::ifstream in(delivered / "KodyBank.dta", std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Read("2/KodyBank.dta"), expected);

    TfKodyBank& banks = fKodyBank();
    banks.OpenList();
    const struct {
        const char* typed;
        std::string bank;  // name|code|SWIFT; empty: not in the list
    } cases[] = {
        {"100", "Komerční banka, a.s.|0100|KOMBCZPP"_cp},
        {"0300", "Československá obchodní banka, a. s.|0300|CEKOCZPP"_cp},
        {"0600", "MONETA Money Bank, a.s.|0600|AGBACZPP"},
        {"710", "ČESKÁ NÁRODNÍ BANKA|0710|CNBACZPP"_cp},
        {"800", "Česká spořitelna, a.s.|0800|GIBACZPX"_cp},
        {"2010", "Fio banka, a.s.|2010|FIOBCZPP"},
        {"2700", "UniCredit Bank Czech Republic and Slovakia, a.s|2700|BACXCZPP"},  // the name cut to 47
        {"3030", "Air Bank a.s.|3030|AIRACZPP"},
        {"5500", "Raiffeisenbank a.s.|5500|RZBCCZPP"},
        {"5800", "J&T BANKA, a.s.|5800|JTBPCZPP"},
        {"6210", "mBank S.A., organizační složka|6210|BREXCZPP"_cp},
        {"7990", "Modrá pyramida stavební spořitelna, a.s.|7990|"_cp},  // a code without SWIFT
        {"6100", ""},  // Equa bank, merged into Raiffeisenbank in 2023
        {"4000", ""},  // Max banka, merged into Banka CREDITAS in 2025
    };
    std::set<std::string> codes;
    for (int row = 1; row <= banks.GetRowCount(); ++row) {
        banks.ReadRecord(row);
        const std::string code = banks.Record().code.str();
        EXPECT_EQ(DigitsOnly(code).size(), 4u) << row;
        EXPECT_TRUE(codes.insert(code).second) << code;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int row = banks.FindByCode(c.typed);
        if (c.bank.empty()) {
            EXPECT_EQ(row, -1);
            continue;
        }
        ASSERT_GT(row, 0);
        banks.ReadRecord(row);
        const tBankCode& b = banks.Record();
        EXPECT_EQ(CutBlanksRight(b.name.view()) + "|" + b.code.str() + "|" + CutBlanksRight(b.swift.view()), c.bank);
    }
    banks.Finish();

    // Enter on a code the list lacks shows the list on the nearest code
    // above it; Enter there takes the bank.
    fBankKody().OpenList();
    EnterBankCode("0790");
    rig.script.Wait(20).Then([&] {
        EXPECT_EQ(rig.app.ActiveForm()->Name(), "fKodyBank");
        EXPECT_TRUE(rig.script.Shows("Česká spořitelna, a.s."_cp));
    });
    rig.script.Key(kVkReturn).Key(FunctionKey(2)).Key(kVkEscape);
    const tOwnBankAccount stored = TheOneAccountStored();
    EXPECT_EQ(stored.bankCode.str(), "0800");
    EXPECT_EQ(stored.bankName.str(), Padded("Česká spořitelna, a.s."_cp, 20));
    EXPECT_TRUE(messages_.messages().empty());
}

// A program folder without the bank codes says so and makes no empty file:
// the list shows nothing and takes nothing, and an own account keeps the
// code typed.
TEST_F(Banks, ABankListTheProgramFolderLacksIsToldNotMade) {
    const std::string missing = "ve složce programu není"_cp;
    TfKodyBank& banks = fKodyBank();
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"opened", [&] { banks.OpenList(); }},
        {"imported", [&] {
             Write("bankkody.txt", Padded("Fio banka, a.s.", 48) + "2010 FIOBCZPP\r\n");
             banks.OpenList();
             messages_.clear();
             banks.ImportText();
         }},
        {"sorted", [&] {
             banks.OpenList();
             messages_.clear();
             banks.SortByCode();
         }},
        {"F4 in the list", [&] {
             banks.OpenList();
             rig.script.Key(FunctionKey(4)).Wait(20).Type("Nova banka").Key(FunctionKey(2)).Key(kVkEscape);
             banks.ShowModal();
             EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        c.run();
        EXPECT_EQ(banks.GetRowCount(), 0);
        banks.Finish();
        EXPECT_FALSE(std::filesystem::exists(dir_ / "2" / "KodyBank.dta"));
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_NE(messages_.messages()[0].find("KodyBank.dta"), std::string::npos) << messages_.messages()[0];
        EXPECT_NE(messages_.messages()[0].find(missing), std::string::npos) << messages_.messages()[0];
    }

    messages_.clear();
    fBankKody().OpenList();
    EnterBankCode("0800");
    rig.script.Wait(20).Then([&] { EXPECT_NE(rig.app.ActiveForm()->Name(), "fKodyBank"); });
    rig.script.Key(FunctionKey(2)).Key(kVkEscape);
    EXPECT_EQ(TheOneAccountStored().bankCode.str(), "0800");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "2" / "KodyBank.dta"));
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_NE(messages_.messages()[0].find("KodyBank.dta"), std::string::npos);
}

}  // namespace
}  // namespace zido::testing
