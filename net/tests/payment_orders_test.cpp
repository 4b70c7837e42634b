// The payment of the month's deductions through the deduction accounts.
#include "net/NetPaymentOrders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "net/NetWorkArea.h"
#include "platform/forms/tests/rig.h"
#include "platform/os/clock.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

// Exercises the payment of wage deductions on two levels. The first tests build sheet lines and
// accounts in memory and pass them through Pay to PayDeductions, then compare the orders caught by
// its callback with the file contents it returns. The later ones write the same records as raw
// bytes into a data folder, queue the answers to the prompts, run MakeDeductionPaymentOrders and
// read back the files it leaves. The answers must be queued before the step is called, because the
// step takes them while it runs.
tDeductionAccount Account(const char* pn, int key, int sequence, double amount, const char* bank = "0100",
                          const char* account = "123456789", const char* constant = "0558") {
    tDeductionAccount a{};
    a.personalNo = pn;
    a.key = static_cast<std::uint16_t>(key);
    a.sequence = static_cast<std::uint8_t>(sequence);
    a.amount = amount;
    a.bankAccount = account;
    a.bankCode = bank;
    a.specificSymbol = "12-34";
    a.variableSymbol = "777";
    a.constantSymbol = constant;
    return a;
}

// Fields not set here stay zero or empty through the value initialisation. With the default
// sequence 0, a line of key 318 is still served by accounts of sequences 1 and 2.
tSheetLine Line(const char* pn, int key, double amount, int sequence = 0) {
    tSheetLine l{};
    l.personalNo = pn;
    l.key = static_cast<std::uint16_t>(key);
    l.sequence = static_cast<std::uint8_t>(sequence);
    l.amount = amount;
    return l;
}

// One call's result: what PayDeductions returned, and beside it the orders and name lists it
// handed to the callback. orders and notes run in parallel, so notes[i] belongs to orders[i].
struct Paid {
    tDeductionPayments out;
    std::vector<PaymentOrder> orders;
    std::vector<std::vector<std::string>> notes;
};

// The settings come by value, so a test fills in just the switches it is about. Month, year and
// company account are overwritten whatever the caller set, and the expected texts rely on them:
// "03/2026" in the court records, "032026" in the savings lines, "19-2000145399" in the order's
// head line.
Paid Pay(const std::vector<tSheetLine>& lines, const std::vector<tDeductionAccount>& accounts,
         tDeductionPaymentSettings s = {}) {
    s.month = "03";
    s.year = "2026";
    s.companyAccount = "19-2000145399";
    Paid p;
    // The callback fills p.orders and p.notes while PayDeductions is still running; its result is
    // assigned to p.out afterwards. This works because the callback never touches p.out.
    p.out = PayDeductions(
        s, lines, accounts, [](std::string_view pn) { return "Jméno "_cp + std::string(pn); },
        [&](const PaymentOrder& o, const std::vector<std::string>& n) {
            // The order and its names arrive as references, so copies are kept for checks made
            // after the call has ended.
            p.orders.push_back(o);
            p.notes.push_back(n);
        });
    return p;
}

// The amounts paid to the accounts: what the printed orders, the bank
// files and the savings list got, in their order.
std::vector<double> Amounts(const Paid& p) {
    // The sequence is fixed: items of the printed orders first, then the IPB items, then the
    // savings bank items. A payment to bank 9999 ends up in the text out.savings and adds nothing
    // here.
    std::vector<double> amounts;
    for (const PaymentOrder& o : p.orders)
        for (const PaymentItem& i : o.items) amounts.push_back(static_cast<double>(i.amount));
    for (const tIpbItem& i : p.out.ipb) amounts.push_back(static_cast<double>(i.amount.value()));
    for (const tSavingsBankItem& i : p.out.savingsBank) amounts.push_back(static_cast<double>(i.amount.value()));
    return amounts;
}

// A line is paid account by account up to each account's amount; the
// court-ordered keys pay the whole line to the first account and record it
// for the month closing.
TEST(DeductionPayments, AccountsServedInTurn) {
    // Traced amounts: 1500 against limits of 1000 and 800 gives 1000 and the remaining 500. An
    // account at bank 0000 still uses up its limit, so of 1200 the first 1000 go unpaid and 200
    // reach the next account. For key 364 the line of 900 goes whole to the account of key 64,
    // although its limit is 300. Key 344 is paid through key 342 but leaves no court record.
    struct Case {
        const char* what;
        std::vector<tSheetLine> lines;
        std::vector<tDeductionAccount> accounts;
        std::vector<double> paid;
        std::vector<std::pair<int, double>> court;  // key, amount of "mzsoud.wrk"
    } const cases[] = {
        {"two accounts, the second in part", {Line("00001", 318, 1500)},
         {Account("00001", 318, 1, 1000), Account("00001", 318, 2, 800)}, {1000, 500}, {}},
        {"the second gets the rest", {Line("00001", 318, 1200)},
         {Account("00001", 318, 1, 1000), Account("00001", 318, 2, 500)}, {1000, 200}, {}},
        {"no payment on 0000: the rest to the next", {Line("00001", 318, 1200)},
         {Account("00001", 318, 1, 1000, "0000"), Account("00001", 318, 2, 500)}, {200}, {}},
        {"key 364: only the first account", {Line("00001", 364, 900, 2)},
         {Account("00001", 64, 2, 300), Account("00001", 364, 2, 800)}, {900}, {{364, 900}}},
        {"key 362: the whole line to the first account", {Line("00001", 362, 2000)},
         {Account("00001", 362, 0, 500), Account("00001", 362, 1, 500)}, {2000}, {{362, 2000}}},
        {"key 356 through the account of key 66", {Line("00001", 356, 700, 3)},
         {Account("00001", 66, 0, 1, "0100", "66"), Account("00001", 356, 3, 1, "0100", "356")}, {700}, {{356, 700}}},
        {"key 344 through the account of key 342", {Line("00001", 344, 250, 1)},
         {Account("00001", 342, 1, 1000)}, {250}, {}},
        {"no account: skipped", {Line("00002", 318, 100)}, {Account("00001", 318, 1, 1000)}, {}, {}},
    };
    for (const Case& c : cases) {
        const Paid p = Pay(c.lines, c.accounts);
        EXPECT_EQ(Amounts(p), c.paid) << c.what;
        // The size must match before the loop indexes courtPayments by the expected list. A failed
        // ASSERT leaves the whole test, so later cases are not run then.
        ASSERT_EQ(p.out.courtPayments.size(), c.court.size()) << c.what;
        for (std::size_t i = 0; i < c.court.size(); ++i) {
            // The record carries the key of the sheet line, not of the account that was used: 356
            // although the money went through the account of key 66.
            EXPECT_EQ(p.out.courtPayments[i].key, c.court[i].first) << c.what;
            EXPECT_DOUBLE_EQ(static_cast<double>(p.out.courtPayments[i].amount.value()), c.court[i].second) << c.what;
            EXPECT_EQ(p.out.courtPayments[i].note2.str(), FitText("03/2026", 60)) << c.what;
        }
    }
    // The amounts alone can't tell which of the two accounts was paid, as both would give 700. The
    // case is therefore run again with the key written as the account number, and "66" shows the
    // choice.
    const Paid viaKey66 = Pay({Line("00001", 356, 700, 3)},
                              {Account("00001", 66, 0, 1, "0100", "66"), Account("00001", 356, 3, 1, "0100", "356")});
    EXPECT_EQ(viaKey66.orders[0].items[0].account, "66");
}

// The bank files: the savings bank takes its own accounts of the right
// form; with the IPB file chosen every other account goes there, but
// in-company savings (9999) go to the savings list and 0000 pays nothing.
TEST(DeductionPayments, BankFilesAndSavings) {
    tDeductionPaymentSettings s;
    s.savingsBankFile = true;
    s.ipbFile = true;
    // The limits of 9000 exceed each line, so each employee stands for one whole payment and one
    // route. 00001 goes to the savings bank file. 00002 has the same bank code 0800 but a number
    // SavingsBankAccount refuses, so it falls to IPB. 00003 goes to the savings list, 00004
    // nowhere, and 00005, at another bank, to IPB.
    const Paid p = Pay({Line("00001", 318, 100), Line("00002", 318, 200), Line("00003", 318, 300),
                        Line("00004", 318, 400), Line("00005", 318, 500)},
                       {Account("00001", 318, 0, 9000, "0800", "19-0004642638"),
                        Account("00002", 318, 0, 9000, "0800", "0004162638"), Account("00003", 318, 0, 9000, "9999", "12345"),
                        Account("00004", 318, 0, 9000, "0000"), Account("00005", 318, 0, 9000, "2700", "1234-567")},
                       s);
    ASSERT_EQ(p.out.savingsBank.size(), 1u);
    // The account "19-0004642638" is split at the dash, and the prefix is filled with zeros to six
    // digits.
    EXPECT_EQ(p.out.savingsBank[0].accountPrefix.str(), "000019");
    EXPECT_EQ(p.out.savingsBank[0].accountNumber.str(), "0004642638");
    // "12-34" loses its dash and is filled with zeros to ten digits.
    EXPECT_EQ(p.out.savingsBank[0].specificSymbol.str(), "0000001234");
    // The account's variable symbol goes with the payment.
    EXPECT_EQ(p.out.savingsBank[0].variableSymbol.str(), "777");
    ASSERT_EQ(p.out.ipb.size(), 2u);
    EXPECT_EQ(p.out.ipb[0].personalNo.str(), "00002");
    EXPECT_EQ(p.out.ipb[1].personalNo.str(), "00005");
    // The IPB record has one account field, so prefix and number are joined without the dash:
    // "1234-567" becomes "1234567".
    EXPECT_EQ(p.out.ipb[1].account.str(), FitText("1234567", 17));
    EXPECT_EQ(p.out.ipb[1].variableSymbol.str(), "777");
    // 200 of employee 00002 and 500 of 00005; the payments that took other routes don't count.
    EXPECT_DOUBLE_EQ(static_cast<double>(p.out.ipbTotal), 700);
    // The amount has two decimals and runs straight into the month and year: "300.00", "03",
    // "2026".
    EXPECT_EQ(p.out.savings, "12345    300.00032026\r\n");
    // With both files chosen each payment here has a route other than paper, so the callback is
    // never called.
    EXPECT_TRUE(p.orders.empty());
}

// With the IPB file chosen a payment without an account is printed and
// named, never an item the bank's file would leave out.
TEST(DeductionPayments, NoAccountIsPrintedNotFiled) {
    tDeductionPaymentSettings s;
    s.ipbFile = true;
    // The bank code 0100 is valid for payment, so the empty account number alone keeps this item
    // out of the IPB file.
    const Paid p = Pay({Line("00001", 318, 100)}, {Account("00001", 318, 0, 9000, "0100", "")}, s);
    EXPECT_TRUE(p.out.ipb.empty());
    ASSERT_EQ(p.orders.size(), 1u);
    EXPECT_DOUBLE_EQ(static_cast<double>(p.orders[0].items[0].amount), 100);
    EXPECT_EQ(p.out.messages, std::vector<std::string>{BlankAccountMessage("00001")});
}

TEST(DeductionPayments, SavingsBankAccountForms) {
    // The digits themselves decide, not just the length: "0004642638" is taken, and changing its
    // last digit to 9 has it refused. A prefix before a dash is allowed, while eleven digits in
    // one piece are refused.
    const struct {
        const char* account;
        bool taken;
    } cases[] = {{"0004642638", true},  {"0004962638", false}, {"0004942638", false}, {"0007852638", true},
                 {"0004162638", false}, {"0001011638", true},  {"0001611638", false}, {"0001621828", true},
                 {"0004642639", false}, {"1-0004642638", true}, {"12345678901", false}};
    for (const auto& c : cases) {
        // Fresh strings for each case, so a refused account can't show parts left from the one
        // before. This test looks at the verdict alone; the split parts are checked in
        // BankFilesAndSavings.
        std::string prefix, number;
        EXPECT_EQ(SavingsBankAccount(c.account, prefix, number), c.taken) << c.account;
    }
}

// An order holds RADKYPL + 1 items (0 counts as 10); each key has its own
// orders.
TEST(DeductionPayments, OrderSize) {
    std::vector<tSheetLine> lines;
    std::vector<tDeductionAccount> accounts;
    for (int i = 1; i <= 12; ++i) {
        // Five digits and the closing zero; the numbers 1 to 12 printed with "%05d" fit exactly.
        char pn[6];
        std::snprintf(pn, sizeof pn, "%05d", i);
        lines.push_back(Line(pn, 318, 10));
        accounts.push_back(Account(pn, 318, 0, 1000));
    }
    lines.push_back(Line("00001", 319, 10));
    // Inserted right behind the first account of 00001, which keeps the accounts ordered by
    // personal number and then key. The lines are ordered the other way, by key and then number,
    // so the line of key 319 stands last.
    accounts.insert(accounts.begin() + 1, Account("00001", 319, 0, 1000));
    tDeductionPaymentSettings s;
    // Ten rows give eleven items an order. The twelve lines of key 318 therefore make orders of 11
    // and 1, and the single line of key 319 opens a third instead of filling the second.
    s.rows = 10;
    const Paid p = Pay(lines, accounts, s);
    ASSERT_EQ(p.orders.size(), 3u);
    EXPECT_EQ(p.orders[0].items.size(), 11u);
    EXPECT_EQ(p.orders[1].items.size(), 1u);
    EXPECT_EQ(p.orders[2].items.size(), 1u);
    // Thirteen lines of 10 each, summed across the orders of both keys.
    EXPECT_DOUBLE_EQ(static_cast<double>(p.out.grandTotal), 130);
}

// The text files of the printed orders, line for line: symbols equal as
// numbers make the order's constant symbol (the items' are blanked and the
// lines carry the order's); names by JMENA.
TEST(DeductionPayments, TextFilesOfTheOrders) {
    tDeductionPaymentSettings s;
    s.names = true;
    // The constant symbols "0558", "558" and "0558" differ as text but are the same number, which
    // is what makes this one collective order.
    const Paid p = Pay({Line("00001", 318, 1000), Line("00002", 318, 500.5), Line("00003", 318, 20)},
                       {Account("00001", 318, 0, 9000, "0100", "123456789", "0558"),
                        Account("00002", 318, 0, 9000, "0300", "987654321", "558"),
                        Account("00003", 318, 0, 9000, "0600", "5", "0558")},
                       s);
    ASSERT_EQ(p.orders.size(), 1u);
    EXPECT_TRUE(p.orders[0].collective);
    EXPECT_EQ(p.notes[0], (std::vector<std::string>{FitText("Jméno 00001"_cp, 30), FitText("Jméno 00002"_cp, 30),
                                                     FitText("Jméno 00003"_cp, 30)}));
    // A pattern for the name column: 13 blanks, the personal number, a blank and the name. The
    // digit that varies stands at 13 + 4 = 17 and again at 29. These positions hold only while "é"
    // takes one byte, as it does in the code page text.
    const std::string name = std::string(13, ' ') + "0000n Jméno 0000n"_cp;
    auto named = [&](char n) {
        std::string text = name;
        text[17] = text[29] = n;
        return text;
    };
    // Amounts are in hundredths without a decimal point: 500.5 is written as 50050, and the head
    // line "1," carries the sum 100000 + 50050 + 2000 = 152050. The bank code and the order's
    // constant symbol are joined, so 0300 and 0558 give "03000558".
    EXPECT_EQ(p.out.kbmz, "1,     19-2000145399,      152050,\r\n"
                          "2,          123456789,      100000,       777,01000558,0000001234," + named('1') + ",\r\n"
                          "2,          987654321,       50050,       777,03000558,0000001234," + named('2') + ",\r\n"
                          "2,                  5,        2000,       777,06000558,0000001234," + named('3') + ",\r\n");
    // The same items as above, but each line starts with the deduction key, there is no head line
    // and no comma closes the line.
    EXPECT_EQ(p.out.dfmz, "318          123456789,      100000,       777,01000558,0000001234," + named('1') + "\r\n"
                          "318          987654321,       50050,       777,03000558,0000001234," + named('2') + "\r\n"
                          "318                  5,        2000,       777,06000558,0000001234," + named('3') + "\r\n");
    EXPECT_EQ(p.orders[0].constantSymbol, "0558");
    ASSERT_EQ(p.out.split.size(), 3u);
    EXPECT_EQ(p.out.split[1].personalNo.str(), "00002");
    EXPECT_EQ(p.out.split[1].key, 318);
    EXPECT_EQ(p.out.split[1].specificSymbol.str(), "0000001234");
    // The split records keep the amount in crowns, unlike the hundredths of the text files.
    EXPECT_DOUBLE_EQ(static_cast<double>(p.out.split[1].amount.value()), 500.5);
    // Blanked to four spaces, not emptied, because the symbol has moved to the order.
    EXPECT_EQ(p.orders[0].items[1].constantSymbol, "    ");
}

// The file image of the records, taken straight from memory. It holds only for record types
// without pointers or owned memory, whose layout in memory is that of the file.
template <class Record>
std::string Bytes(const std::vector<Record>& records) {
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

// The reverse of Bytes. A remainder shorter than one record is dropped by the division, so checks
// of the record count can't see it.
template <class Record>
std::vector<Record> Records(const std::string& bytes) {
    std::vector<Record> records(bytes.size() / sizeof(Record));
    // The bytes are copied, since a string's buffer needn't be aligned for Record. The test for
    // empty avoids handing memcpy the null pointer an empty vector may return.
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
    return records;
}

// The step over a data folder. The files of the step hold the month's
// payments alone: a second run (or a run resumed after a kill) writes them
// again byte for byte, never adding the same payments to the lenders' files.
class PaymentOrdersStep : public testing::DataFolderTest {
protected:
    // Takes a snapshot of the step's files by name, so two runs can be compared in one go. A
    // missing file is noted as "(none)", which keeps it apart from one that exists but is empty.
    std::map<std::string, std::string> Outputs() const {
        std::map<std::string, std::string> out;
        for (const std::string& name : std::vector<std::string>{"mzipbz.dta", "mzcspbz.dta", "kbmz.wrk",
                                                                "dfmz_srazky.wrk", "sporeni.wrk", "mzsoud.wrk",
                                                                "mzcmpp" + Settings().UserCode + ".wrk"})
            out[name] = Exists("data/" + name) ? Read("data/" + name) : "(none)";
        return out;
    }
    forms::Rig rig_;
    // The time stands still, so two runs can't differ by a date or time in their output. clock_
    // must stay declared before scopedClock_, which is constructed from it and destroyed first.
    os::ManualClock clock_{os::DateTime{2026, 4, 2, 10, 30, 0, 0}};
    os::ScopedClock scopedClock_{clock_};
};

TEST_F(PaymentOrdersStep, ARepeatedStepWritesTheSameFiles) {
    // The line of key 385 with its 9000 has no account in psk.dta, so it must not turn up in any
    // payment.
    Write("data/ml.dta", Bytes(std::vector<tSheetLine>{Line("00001", 318, 100), Line("00002", 318, 200),
                                                       Line("00003", 318, 300), Line("00001", 385, 9000)}));
    // The court deduction comes from its own file, not from ml.dta. It is paid through the account
    // of key 64, whose limit of 5000 covers the 450.
    tCourtDeductionLine court{};
    court.personalNo = "00001";
    court.key = 364;
    court.amount = 450;
    court.classText = "NEPRE";
    Write("data/mz364.dta", Bytes(std::vector<tCourtDeductionLine>{court}));
    // One account for each route: 64 and the first 318 are paid through the bank, 9999 goes to the
    // savings list and 0000 pays nothing.
    Write("data/psk.dta", Bytes(std::vector<tDeductionAccount>{
                              Account("00001", 64, 0, 5000, "0300", "1111"), Account("00001", 318, 0, 1000, "0100"),
                              Account("00002", 318, 0, 1000, "9999", "55555"), Account("00003", 318, 0, 1000, "0000")}));
    tNetRunContext run;
    run.currentMonth = "03";
    run.currentYear = "2026";
    // The IPB file chosen, then printed orders: what the files held before
    // the month's run is not the month's.
    for (const char* ipbChosen : {"a", "n"}) {
        for (const std::string& name :
             std::vector<std::string>{"mzipbz.dta", "kbmz.wrk", "mzcmpp" + Settings().UserCode + ".wrk"})
            Write("data/" + name, std::string(sizeof(tSplitPaymentLine) * sizeof(tIpbItem), 'x'));
        std::map<std::string, std::string> first;
        for (int pass = 1; pass <= 2; ++pass) {
            // The second answer is the choice of the IPB file; Finished() below confirms that the
            // step asked for both answers and no fewer.
            rig_.script.Type("n").Type(ipbChosen);
            ASSERT_TRUE(MakeDeductionPaymentOrders(run).ok());
            EXPECT_TRUE(rig_.script.Finished());
            // The first pass is compared with itself; the check has its force in the second pass.
            if (pass == 1) first = Outputs();
            EXPECT_EQ(Outputs(), first) << ipbChosen << " " << pass;
        }
        EXPECT_EQ(Read("data/sporeni.wrk"), "55555    200.00032026\r\n");
        const std::vector<tDeductionAccount> soud = Records<tDeductionAccount>(Read("data/mzsoud.wrk"));
        // Still one record after each repeated run; adding to the file would give two or more.
        ASSERT_EQ(soud.size(), 1u);
        EXPECT_EQ(soud[0].key, 364);
        EXPECT_FALSE(Exists("data/mzcspbz.dta"));
        EXPECT_TRUE(Exists("MZ78.TXT"));
    }
    // Printed orders: one order of each key (318: 100, 364: 450), each a
    // line of the order and one of its item in the bank's text file.
    EXPECT_EQ(Records<tSplitPaymentLine>(Read("data/mzcmpp" + Settings().UserCode + ".wrk")).size(), 2u);
    const std::string kbmz = Read("data/kbmz.wrk");
    // Two orders, each with a head line and one item line: 2 × 2 = 4.
    EXPECT_EQ(std::count(kbmz.begin(), kbmz.end(), '\n'), 4);
}

// The IPB file holds the month's items and one total record of them.
TEST_F(PaymentOrdersStep, TheIpbFileHoldsTheMonthsItemsAndTheirTotal) {
    Write("data/ml.dta", Bytes(std::vector<tSheetLine>{Line("00001", 318, 100), Line("00002", 318, 200)}));
    Write("data/psk.dta", Bytes(std::vector<tDeductionAccount>{Account("00001", 318, 0, 1000, "0100"),
                                                               Account("00002", 318, 0, 1000, "0300")}));
    tNetRunContext run;
    run.currentMonth = "03";
    run.currentYear = "2026";
    for (int pass = 1; pass <= 2; ++pass) {
        rig_.script.Type("n").Type("a");
        ASSERT_TRUE(MakeDeductionPaymentOrders(run).ok());
        const std::vector<tIpbItem> ipb = Records<tIpbItem>(Read("data/mzipbz.dta"));
        // Two items and the total. Had the second pass added to the file, there would be six
        // records.
        ASSERT_EQ(ipb.size(), 3u) << pass;
        EXPECT_EQ(ipb[0].personalNo.str(), "00001");
        EXPECT_DOUBLE_EQ(static_cast<double>(ipb[1].amount.value()), 200);
        // The total record is last and is told from the items by its blank personal number; its
        // amount is 100 + 200.
        EXPECT_EQ(CutBlanks(ipb.back().personalNo.view()), "");
        EXPECT_DOUBLE_EQ(static_cast<double>(ipb.back().amount.value()), 300) << pass;
    }
}

// A file that cannot be written fails the step with the message naming it.
TEST_F(PaymentOrdersStep, AFileThatCannotBeWrittenFailsTheStep) {
    Write("data/ml.dta", Bytes(std::vector<tSheetLine>{Line("00001", 318, 100)}));
    Write("data/psk.dta", Bytes(std::vector<tDeductionAccount>{Account("00001", 318, 0, 1000, "0100")}));
    // A folder under that name makes opening the file for writing fail without relying on access
    // rights.
    std::filesystem::create_directories(dir_ / "data" / "kbmz.wrk");  // a folder in the file's place
    tNetRunContext run;
    run.currentMonth = "03";
    run.currentYear = "2026";
    // With the IPB file declined the payment goes to a printed order, so kbmz.wrk has to be
    // written.
    rig_.script.Type("n").Type("n");
    const Status done = MakeDeductionPaymentOrders(run);
    ASSERT_FALSE(done.ok());
    // rfind with position 0 matches at the very start only. The text after "(chyba " is left open,
    // as the error code may differ between systems.
    EXPECT_EQ(done.error().rfind("Soubor kbmz.wrk nelze zapsat (chyba "_cp, 0), 0u) << done.error();
}

}  // namespace
}  // namespace zido
