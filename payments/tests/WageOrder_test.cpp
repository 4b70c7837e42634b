// The wage payment order: where each payment goes, the pages of the printed
// order, and the bank item files beside the deduction orders and the
// advances.
#include "payments/WageOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "net/NetRunWindow.h"
#include "payments/BankFiles.h"
#include "platform/forms/tests/rig.h"
#include "platform/os/clock.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

tPayoutAccount Account(const char* pn, const char* account, const char* bank = "0800", const char* specific = "123",
                       const char* constant = "0000") {
    tPayoutAccount a{};
    a.personalNo = pn;
    a.account = FitText(account, 20);
    a.bankCode = bank;
    a.specificSymbol = FitText(specific, 10);
    a.variableSymbol = FitText("", 10);
    a.constantSymbol = constant;
    return a;
}

tWagePayment Payment(const char* pn, long double amount, bool toAccount = true) {
    return {pn, amount, FitText("Jméno "_cp + pn, 30), true, toAccount};
}

struct Paid {
    tWageOrderResult out;
    std::vector<PaymentOrder> pages;
    std::vector<std::vector<std::string>> lastColumns;
};

Paid Pay(const std::vector<tWagePayment>& payments, const std::vector<tPayoutAccount>& accounts,
         tWageOrderSettings s = {}) {
    s.month = "03";
    s.companyAccount = "19-2000145399";
    s.date = "02.04.26";
    s.time = "10:30:00";
    Paid p;
    p.out = PayWages(s, payments, accounts, [&](const PaymentOrder& o, const std::vector<std::string>& last) {
        p.pages.push_back(o);
        p.lastColumns.push_back(last);
    });
    return p;
}

enum class Went { SavingsBank, Ipb, Order };

Went WhereWent(const Paid& p) {
    if (!p.out.savingsBank.empty()) return Went::SavingsBank;
    if (!p.out.ipb.empty()) return Went::Ipb;
    return Went::Order;
}

// Each payment goes to exactly one place: the savings bank takes its own
// accounts of the right form, the KPC file any other account, the printed
// order the rest.
TEST(WageOrder, EachPaymentGoesToOnePlace) {
    const struct Case {
        const char* what;
        const char* account;
        const char* bank;
        bool savingsBank, ipb;
        Went went;
    } cases[] = {
        {"eight digits ending 638, 15 in places 4 and 5, 0 in place 6", "51501638", "0800", true, true, Went::SavingsBank},
        {"the same with a '-' fourth from the end", "51501-638", "0800", true, true, Went::SavingsBank},
        {"the same with the prefix 19", "19-51501638", "0800", true, true, Went::SavingsBank},
        {"17 in places 4 and 5: to the KPC file", "51701638", "0800", true, true, Went::Ipb},
        {"17 in places 4 and 5 without the KPC file: to the order", "51701638", "0800", true, false, Went::Order},
        {"ending 639", "51501639", "0800", true, true, Went::Ipb},
        {"a loan account: 46 with 4 in place 6", "0004642638", "0800", true, true, Went::SavingsBank},
        {"49 with 6 in place 6 is no account of the savings bank", "0004962638", "0800", true, true, Went::Ipb},
        {"another bank", "51501638", "0100", true, true, Went::Ipb},
        {"the savings bank's file not chosen", "51501638", "0800", false, true, Went::Ipb},
        {"both declined", "123456789", "0100", false, false, Went::Order},
        {"no account with the KPC file: to the order", "", "0100", true, true, Went::Order},
    };
    for (const Case& c : cases) {
        tWageOrderSettings s;
        s.savingsBankFile = c.savingsBank;
        s.ipbFile = c.ipb;
        const Paid p = Pay({Payment("00001", 1000)}, {Account("00001", c.account, c.bank)}, s);
        EXPECT_EQ(WhereWent(p), c.went) << c.what;
        const std::size_t lines = p.pages.back().items.size();
        EXPECT_EQ(p.out.savingsBank.size() + p.out.ipb.size() + lines, 1u) << c.what;
        EXPECT_EQ(p.out.split.size(), lines) << c.what;
    }
    tWageOrderSettings s;
    s.savingsBankFile = true;
    const Paid prefixed = Pay({Payment("00001", 1000)}, {Account("00001", "19-51501638")}, s);
    ASSERT_EQ(prefixed.out.savingsBank.size(), 1u);
    EXPECT_EQ(prefixed.out.savingsBank[0].accountPrefix.str(), "000019");
    EXPECT_EQ(prefixed.out.savingsBank[0].accountNumber.str(), "0051501638");
    EXPECT_EQ(prefixed.out.savingsBank[0].specificSymbol.str(), "0000000123");
    EXPECT_EQ(prefixed.out.savingsBank[0].constantSymbol.str(), "0138");
    EXPECT_EQ(static_cast<int>(prefixed.out.savingsBank[0].key), 385);
}

// A payment without an account never becomes a KPC item the file would
// leave out: it is printed and named; a missing specific symbol of a
// savings-bank item is named and the item written all the same.
TEST(WageOrder, PaymentsThatNeedAWord) {
    tWageOrderSettings s;
    s.savingsBankFile = true;
    s.ipbFile = true;
    const Paid p = Pay({Payment("00001", 100), Payment("00002", 200), Payment("00003", 300)},
                       {Account("00001", "", "0100"), Account("00003", "51501638", "0800", "")}, s);
    ASSERT_EQ(p.pages.back().items.size(), 2u);
    EXPECT_EQ(p.pages.back().items[0].account, FitText("", 20));
    EXPECT_EQ(p.pages.back().items[1].account, "");
    EXPECT_TRUE(p.out.ipb.empty());
    EXPECT_DOUBLE_EQ(static_cast<double>(p.out.ipbTotal), 0);
    ASSERT_EQ(p.out.savingsBank.size(), 1u);
    EXPECT_EQ(p.out.messages,
              (std::vector<std::string>{BlankAccountMessage("00001"), BlankAccountMessage("00002"),
                                        "U pracovníka 00003 nemáte doplněn specifický symbol."_cp}));
}

// A page carries RADKYPL + 1 lines; the last page is printed also empty,
// so with every payment in a bank file one empty collective order remains.
TEST(WageOrder, PagesOfTheOrder) {
    const struct Case {
        int rows, payments;
        bool ipb;
        std::vector<std::size_t> pages;
    } cases[] = {
        {10, 23, false, {11, 11, 1}}, {10, 11, false, {11}}, {10, 12, false, {11, 1}},
        {50, 60, false, {51, 9}}, {10, 3, true, {0}},
    };
    for (const Case& c : cases) {
        std::vector<tWagePayment> payments;
        std::vector<tPayoutAccount> accounts;
        for (int i = 1; i <= c.payments; ++i) {
            const std::string pn = FitText(std::to_string(10000 + i), 5);
            payments.push_back(Payment(pn.c_str(), i));
            accounts.push_back(Account(pn.c_str(), "123456789", "0100"));
        }
        tWageOrderSettings s;
        s.rows = c.rows;
        s.ipbFile = c.ipb;
        const Paid p = Pay(payments, accounts, s);
        std::vector<std::size_t> pages;
        for (const PaymentOrder& o : p.pages) pages.push_back(o.items.size());
        EXPECT_EQ(pages, c.pages) << c.rows << " " << c.payments;
    }
}

// The advance run pays key 340 (341 counts as 340) only to employees known
// and paid to an account; the net run pays everyone's key 385.
TEST(WageOrder, TheAdvanceRunPaysAccountsOnly) {
    tStandingItem advance{}, other{}, cash{};
    advance.personalNo = "0000a";
    advance.key = 341;
    advance.amount = 500;
    other.personalNo = "00002";
    other.key = 342;
    other.amount = 700;
    cash.personalNo = "00003";
    cash.key = 340;
    cash.amount = 300;
    std::vector<tWagePayment> payments = PaymentsOfKey(std::vector<tStandingItem>{advance, other, cash}, kAdvanceKey);
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_EQ(payments[0].personalNo, "0000A");
    payments[0].known = payments[1].known = true;
    payments[0].toAccount = true;
    tWageOrderSettings s;
    s.key = kAdvanceKey;
    const Paid p = Pay(payments, {Account("0000A", "123", "0100"), Account("00003", "456", "0100")}, s);
    ASSERT_EQ(p.out.split.size(), 1u);
    EXPECT_EQ(p.out.split[0].personalNo.str(), "0000A");
    EXPECT_EQ(static_cast<int>(p.out.split[0].key), 340);
}

// The last column and the "kbmz.wrk" lines: the name with JMENA, else the
// personal number; a variable symbol "D..." becomes the month of the run.
TEST(WageOrder, LastColumnAndTextFile) {
    tPayoutAccount a = Account("00001", "123456789", "0100", "55", "0308");
    a.variableSymbol = FitText("D1", 10);
    for (const bool names : {false, true}) {
        tWageOrderSettings s;
        s.names = names;
        const Paid p = Pay({Payment("00001", 1234.57L)}, {a}, s);
        ASSERT_EQ(p.pages.size(), 1u);
        EXPECT_EQ(p.lastColumns[0][0], names ? FitText("Jméno 00001"_cp, 30) : "00001");
        EXPECT_EQ(p.pages[0].items[0].variableSymbol, "   0003   ");
        const std::string name = names ? "00001 Jméno 00001"_cp : "00001 ";
        EXPECT_EQ(p.out.kbmz, "1,     19-2000145399,      123457,\r\n"
                              "2,          123456789,      123457,      0003,01000308,        55," +
                                  RightAlignText(name, 30) + ",\r\n")
            << names;
    }
}

// The page of an order: single for exactly one line above 0.001, a common
// constant symbol for lines that agree as numbers (0138 when none has
// one), "D..." variable symbols as the member has them.
TEST(WageOrder, ThePageRules) {
    const auto item = [](const char* variable, const char* constant, long double amount) {
        return PaymentItem{"123", "0100", FitText(variable, 10), constant, "", amount};
    };
    const struct Case {
        const char* what;
        std::vector<PaymentItem> items;
        const char* month;
        bool collective;
        std::string constant;
        std::vector<std::string> variables, constants;
    } cases[] = {
        {"one line above 0.001 beside a zero one: single", {item("", "0308", 10), item("", "0308", 0)}, "03", false, "",
         {"9         ", "9         "}, {"0308", "0308"}},
        {"no line: collective", {}, "03", true, "", {}, {}},
        {"0308 and 308 agree", {item("D1", "0308", 10), item("", "308", 20)}, "03", true, "0308",
         {"   0003   ", "9         "}, {"    ", "    "}},
        {"none has a symbol: 0138", {item("", "", 10), item("", "    ", 20)}, "12", true, "0138",
         {"9         ", "9         "}, {"    ", "    "}},
        {"different symbols stay with their lines", {item("5", "0308", 10), item("", "0558", 20)}, "03", true, "",
         {"5         ", "9         "}, {"0308", "0558"}},
        {"the split list has no month", {item("D", "0308", 10), item("D", "0308", 20)}, "", true, "0308",
         {"   00   ", "   00   "}, {"    ", "    "}},
    };
    for (const Case& c : cases) {
        const PaymentOrder o = PreparePaymentOrder(c.items, c.month);
        EXPECT_EQ(o.collective, c.collective) << c.what;
        EXPECT_EQ(o.constantSymbol, c.constant) << c.what;
        std::vector<std::string> variables, constants;
        for (const PaymentItem& i : o.items) {
            variables.push_back(i.variableSymbol);
            constants.push_back(i.constantSymbol);
        }
        EXPECT_EQ(variables, c.variables) << c.what;
        EXPECT_EQ(constants, c.constants) << c.what;
    }
}

// Amounts in hundredths are rounded, never cut: the binary product of
// 0.29 and 100 lies below 29.
TEST(WageOrder, Hundredths) {
    const struct {
        long double amount;
        std::int64_t hundredths;
    } cases[] = {{0.29L, 29}, {1234.57L, 123457}, {0.05L, 5}, {100.5L, 10050}, {0.1L + 0.2L, 30}, {4.35L, 435}};
    for (const auto& c : cases) EXPECT_EQ(Hundredths(static_cast<double>(c.amount)), c.hundredths) << static_cast<double>(c.amount);
}

template <class Record>
std::string Bytes(const std::vector<Record>& records) {
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

template <class Record>
std::vector<Record> Records(const std::string& bytes) {
    std::vector<Record> records(bytes.size() / sizeof(Record));
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
    return records;
}

tSheetLine Line(const char* pn, int key, double amount) {
    tSheetLine l{};
    l.personalNo = pn;
    l.key = static_cast<std::uint16_t>(key);
    l.amount = amount;
    return l;
}

tEmployee Employee(const char* pn, int payMethod) {
    tEmployee e{};
    e.personalNo = pn;
    e.name = FitText("Novák"_cp, 30);
    e.payMethod = static_cast<std::uint8_t>(payMethod);
    return e;
}

tDeductionAccount DeductionAccount(const char* pn, int key, const char* bank, const char* account) {
    tDeductionAccount a{};
    a.personalNo = pn;
    a.key = static_cast<std::uint16_t>(key);
    a.amount = 9000;
    a.bankAccount = account;
    a.bankCode = bank;
    a.specificSymbol = "1";
    a.constantSymbol = "0558";
    return a;
}

// A bank file chosen for the run that gets no payment says so and why; one
// that gets payments while the firm's data of its bank are not filled in
// says that its bank file cannot be made yet. A file not chosen says nothing.
TEST(WageOrder, BankFilesThatNeedAWord) {
    tSavingsBankItem cs{};
    tIpbItem kpc{};
    const std::string csNone = "Do dat pro ČS a.s. (mzcspbz.dta) nepřišla žádná platba: nikdo z placených na účet nemá u "_cp +
                               "ČS a.s. (kód banky 0800) sporožirový účet, vkladní knížku ani úvěr"_cp;
    const std::string csData = "údaje o firmě pro ČS a.s. nejsou vyplněny (tlačítko Data pro ČS a.s.)"_cp;
    const std::string kpcData = "údaje o firmě pro ČSOB nejsou vyplněny (tlačítko Disketa pro ČSOB)"_cp;
    struct Case {
        const char* what;
        bool csChosen, kpcChosen;
        std::vector<tSavingsBankItem> csItems;
        std::vector<tIpbItem> kpcItems;
        tBankFirmData firm;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"both filled, both with items", true, true, {cs}, {kpc}, {true, true}, {}},
        {"not chosen", false, false, {}, {}, {false, false}, {}},
        {"no savings-bank account", true, false, {}, {}, {true, false}, {csNone + "."}},
        {"nor the firm's data", true, false, {}, {}, {false, false}, {csNone + "; " + csData + "."}},
        {"items but no firm's data", true, true, {cs}, {kpc}, {false, false},
         {"Platby čekají v mzcspbz.dta, ale "_cp + csData + ": data pro banku z nich vzniknou, až je doplníte."_cp,
          "Platby čekají v mzipbz.dta, ale "_cp + kpcData + ": disketa pro banku z nich vznikne, až je doplníte."_cp}},
        {"every account paid to the savings bank", true, true, {cs}, {}, {true, true},
         {"Do diskety pro ČSOB (mzipbz.dta) nepřišla žádná platba: všechny platby na účet šly do dat pro ČS."_cp}},
        {"no account at all", false, true, {}, {}, {false, false},
         {"Do diskety pro ČSOB (mzipbz.dta) nepřišla žádná platba: nikdo z placených na účet nemá vyplněn účet pro "_cp +
          "výplatu; "_cp + kpcData + "."}},
    };
    for (const Case& c : cases) {
        tWageOrderSettings s;
        s.savingsBankFile = c.csChosen;
        s.ipbFile = c.kpcChosen;
        tWageOrderResult paid;
        paid.savingsBank = c.csItems;
        paid.ipb = c.kpcItems;
        EXPECT_EQ(BankFileNotes(s, paid, c.firm), c.notes) << c.what;
    }
}

class WageOrderFiles : public testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        Write("data/ml.dta", Bytes(std::vector<tSheetLine>{Line("00001", 385, 1000.5), Line("00002", 385, 2000),
                                                           Line("00003", 385, 3000), Line("00001", 318, 100)}));
        Write("data/pr2000.dta", Bytes(std::vector<tEmployee>{Employee("00001", 1), Employee("00002", 1),
                                                              Employee("00003", 1)}));
        Write("data/Mzkonta.dta",
              Bytes(std::vector<tPayoutAccount>{Account("00001", "51501638"), Account("00002", "123456789", "0100"),
                                                Account("00003", "987", "0300")}));
        fMZCM().Context().currentMonth = "03";
        fMZCM().Context().currentYear = "2026";
    }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> out;
        for (const std::string& name :
             {std::string("mzcspbz.dta"), std::string("mzipbz.dta"), std::string("kbmz.wrk"), SplitName()})
            out[name] = Exists("data/" + name) ? Read("data/" + name) : "(none)";
        return out;
    }
    static std::string SplitName() { return "mzcmpp" + Settings().UserCode + ".wrk"; }
    Status Run(int key, const char* cs, const char* ipb) {
        rig_.script.Type(cs).Type(ipb);
        fMZCM73().key = key;
        return MakeWagePaymentOrder(fMZCM73());
    }
    forms::Rig rig_;
    os::ManualClock clock_{os::DateTime{2026, 4, 2, 10, 30, 0, 0}};
    os::ScopedClock scopedClock_{clock_};
};

// The net run's order writes the month's items; a repeat writes the same
// bytes. The deduction orders after it add theirs to exactly what it left,
// however often they are repeated.
TEST_F(WageOrderFiles, TheDeductionOrdersFollowTheWages) {
    ASSERT_TRUE(Run(kNetWageKey, "a", "a").ok());
    EXPECT_TRUE(rig_.script.Finished());
    const std::map<std::string, std::string> wages = Files();
    ASSERT_TRUE(Run(kNetWageKey, "a", "a").ok());
    EXPECT_EQ(Files(), wages);
    EXPECT_EQ(Records<tSavingsBankItem>(wages.at("mzcspbz.dta")).size(), 1u);
    const std::vector<tIpbItem> ipb = Records<tIpbItem>(wages.at("mzipbz.dta"));
    ASSERT_EQ(ipb.size(), 3u);
    EXPECT_DOUBLE_EQ(static_cast<double>(ipb[2].amount.value()), 5000);
    EXPECT_TRUE(Exists("MZ73.TXT"));

    Write("data/psk.dta", Bytes(std::vector<tDeductionAccount>{DeductionAccount("00001", 318, "0600", "555")}));
    tNetRunContext run = fMZCM().Context();
    std::map<std::string, std::string> first;
    for (int pass = 1; pass <= 2; ++pass) {
        rig_.script.Type("a").Type("a");
        ASSERT_TRUE(MakeDeductionPaymentOrders(run).ok());
        if (pass == 1) first = Files();
        EXPECT_EQ(Files(), first) << pass;
    }
    EXPECT_EQ(first.at("mzcspbz.dta"), wages.at("mzcspbz.dta"));
    const std::vector<tIpbItem> both = Records<tIpbItem>(first.at("mzipbz.dta"));
    ASSERT_EQ(both.size(), 4u);
    EXPECT_EQ(both[0].personalNo.str(), "00002");
    EXPECT_EQ(both[1].personalNo.str(), "00003");
    EXPECT_EQ(both[2].personalNo.str(), "00001");
    EXPECT_DOUBLE_EQ(static_cast<double>(both[3].amount.value()), 5100);
}

// The advances never erase the month's wages before their bank files are
// made, nor the wages the advances: the later run is refused and the files
// stay as they are until the bank file has been made.
TEST_F(WageOrderFiles, AdvancesAndWagesNeverEraseEachOther) {
    tStandingItem advance{};
    advance.personalNo = "00002";
    advance.key = 340;
    advance.amount = 400;
    Write("data/ps.dta", Bytes(std::vector<tStandingItem>{advance}));
    for (const auto& [first, then] : {std::pair{kNetWageKey, kAdvanceKey}, std::pair{kAdvanceKey, kNetWageKey}}) {
        SCOPED_TRACE(first);
        MarkBankItems("mzcspbz.dta", 0);
        MarkBankItems("mzipbz.dta", 0);
        ASSERT_TRUE(Run(first, "n", "a").ok());
        const std::map<std::string, std::string> kept = Files();
        ASSERT_GT(Records<tIpbItem>(kept.at("mzipbz.dta")).size(), 1u);
        fMZCM73().key = then;
        const Status refused = MakeWagePaymentOrder(fMZCM73());
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.error().find("mzipbz.dta"), std::string::npos) << refused.error();
        EXPECT_EQ(Files(), kept);
        // Once the bank file is made the other run may go.
        MarkBankItems("mzipbz.dta", 0);
        ASSERT_TRUE(Run(then, "n", "n").ok());
    }
}

// RADKYPL gives the lines of an order less one: 0 or no number 10, at most 50.
TEST_F(WageOrderFiles, LinesPerOrder) {
    const struct {
        const char* value;
        int rows;
    } cases[] = {{"0", 10}, {"", 10}, {"x", 10}, {"7", 7}, {"80", 50}};
    for (const auto& c : cases) {
        ParSet(DataPath("MZ.PAR"), "RADKYPL", c.value);
        EXPECT_EQ(PaymentOrderRows(), c.rows) << c.value;
    }
}

// The firm's data are read from the two bank files' header records: the
// firm's account (Data pro ČS a.s.) and the payer's account (Disketa pro
// ČSOB). The run with both files chosen and neither filled says so once
// for each.
TEST_F(WageOrderFiles, TheFirmsDataOfTheBankFiles) {
    EXPECT_FALSE(StoredBankFirmData().savingsBankFilled);
    EXPECT_FALSE(StoredBankFirmData().kpcFilled);
    ASSERT_TRUE(Run(kNetWageKey, "a", "a").ok());
    ASSERT_EQ(messages_.messages().size(), 2u);
    EXPECT_NE(messages_.messages()[0].find("mzcspbz.dta"), std::string::npos) << messages_.messages()[0];
    EXPECT_NE(messages_.messages()[1].find("mzipbz.dta"), std::string::npos) << messages_.messages()[1];
    tCsCompanyData cs{};
    cs.accountNumber = "2704156336";
    tKpcCompanyData kpc{};
    kpc.payerAccount = FitText("2704156336", 17);
    Write("data/Mzcspuz.dta", std::string(reinterpret_cast<const char*>(&cs), sizeof cs));
    Write("data/Mzipuz.dta", std::string(reinterpret_cast<const char*>(&kpc), sizeof kpc));
    EXPECT_TRUE(StoredBankFirmData().savingsBankFilled);
    EXPECT_TRUE(StoredBankFirmData().kpcFilled);
    messages_.clear();
    ASSERT_TRUE(Run(kNetWageKey, "a", "a").ok());
    EXPECT_TRUE(messages_.messages().empty());
}

// Without payout accounts the run ends at once with empty files and asks
// nothing.
TEST_F(WageOrderFiles, NoPayoutAccounts) {
    Write("data/Mzkonta.dta", "");
    Write("data/kbmz.wrk", "old");
    fMZCM73().key = kNetWageKey;
    ASSERT_TRUE(MakeWagePaymentOrder(fMZCM73()).ok());
    for (const auto& [name, bytes] : Files()) EXPECT_EQ(bytes, "") << name;
    EXPECT_FALSE(Exists("MZ73.TXT"));
}

}  // namespace
}  // namespace zido
