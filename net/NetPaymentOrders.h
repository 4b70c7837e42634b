// The payment of the month's deductions to their payees: every deduction
// line of the payroll sheets is paid through the payee's deduction account
// into the savings bank's item file, the IPB item file, a printed payment
// order (report "MZ78") or the in-company savings list; the court-ordered
// payments are recorded for the month closing ("mzsoud.wrk"), and the text
// files of the printed orders are left for the bank modules ("kbmz.wrk",
// "dfmz_srazky.wrk") and the savings ("sporeni.wrk").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/EmployeeItems.h"
#include "net/NetRun.h"
#include "net/SheetLine.h"
#include "registers/MZStaty.h"
#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
// An item of the savings bank's file "mzcspbz.dta". The variable symbol is
// that of a deduction's account (as its payee matches the payment); an
// item without one (a wage, an advance, an account without a symbol) is
// paid under the personal number.
struct tSavingsBankItem {
    PStr<5> personalNo;
    std::uint16_t key;
    Real48 amount;
    PStr<6> accountPrefix;
    PStr<10> accountNumber;
    PStr<10> specificSymbol;
    PStr<4> constantSymbol;
    PStr<10> variableSymbol;
};
// An item of the IPB file "mzipbz.dta"; the file's last record is the total
// (blank personal number). The variable symbol as in the savings bank's
// item.
struct tIpbItem {
    PStr<5> personalNo;
    Real48 amount;
    PStr<17> account;
    PStr<4> bankCode;
    PStr<10> specificSymbol;
    PStr<4> constantSymbol;
    PStr<10> variableSymbol;
};
// An item of the split list of payment orders, "mzcmpp<UU>.wrk".
struct tSplitPaymentLine {
    PStr<5> personalNo;
    PStr<30> name;           // blanks
    std::uint16_t key;
    PStr<20> account;
    PStr<4> bankCode;
    Real48 amount;
    PStr<10> variableSymbol;
    PStr<10> specificSymbol;
    PStr<4> constantSymbol;
    PStr<8> date;            // DD.MM.YY
    PStr<8> time;            // HH:MM:SS
    PStr<30> payingAccount;  // blanks
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSplitPaymentLine, 147);
ZIDO_RECORD_SIZE(tSavingsBankItem, 59);
ZIDO_RECORD_SIZE(tIpbItem, 62);

// What the payment needs besides the lines and the accounts.
struct tDeductionPaymentSettings {
    bool savingsBankFile = false;  // the savings bank's item file chosen
    bool ipbFile = false;          // the IPB item file chosen
    bool names = false;            // MZ.PAR "JMENA" = "A": names on the printed items
    int rows = 10;                 // an order holds rows + 1 items
    std::string month, year;       // the run's "MM" and "YYYY"
    std::string companyAccount;
    std::string date, time;        // of the split-list items: 'DD.MM.YY', 'HH:MM:SS'
};

// What the payment made.
struct tDeductionPayments {
    std::vector<tDeductionAccount> courtPayments;  // "mzsoud.wrk"
    std::vector<tSavingsBankItem> savingsBank;
    std::vector<tIpbItem> ipb;
    std::vector<tSplitPaymentLine> split;          // "mzcmpp<UU>.wrk"
    long double ipbTotal = 0;                      // the items' amounts, the total record of "mzipbz.dta"
    std::string kbmz, dfmz, savings;               // the text files' lines, CR LF ended
    std::vector<std::string> messages;
    long double grandTotal = 0;                    // of the printed orders
};

// The deduction lines of the month: of "ml.dta" every key above 300 but 364
// with an amount, and the lines of "mz364.dta" with an amount (their class
// as the cost centre), in the order of key, personal number and sequence.
std::vector<tSheetLine> DeductionLines(const std::vector<tSheetLine>& sheets, const std::vector<tSheetLine>& court);

// The account number as the savings bank's file takes it: prefix (6
// digits) and number (10 digits); false for an account the file does not
// take. The sixth digit of the number tells the kind of account the bank
// files by it: 0 or 1 savings books, 2 or 3 giro savings accounts, 4 or 5
// loans; the bank's file knows no other.
bool SavingsBankAccount(std::string_view account, std::string& prefix, std::string& number);

// An account as the bank files take it: without blanks, without a '-' that
// stands three places from its end.
std::string CompactAccount(std::string_view account);
// The message of a payment that the bank's file cannot take for want of
// an account: it is paid by the printed order.
std::string BlankAccountMessage(std::string_view personalNo);
// An amount in hundredths of a crown, rounded to the nearest hundredth
// (0.29 gives 29, never the 28 of the binary product cut off).
std::int64_t Hundredths(long double amount);
// A text right-aligned within its width: the trailing blanks moved to the
// front (an all-blank text stays as it is).
std::string RightAlignText(std::string_view text, int width);
// The specific symbol of a bank item: blanks and dashes removed, zeros in
// front to ten places.
std::string BankSpecificSymbol(std::string_view text);
// A personal number in the place of a payment symbol, which holds digits
// only: a first letter A to Z is written as 9.
std::string PersonalNoSymbol(std::string_view personalNo);
// The variable symbol of a bank item paid through an account whose symbol
// is `accountSymbol`: the symbol the printed order would carry (a "D" the
// run's month 'MM'), without blanks; empty when the account has none.
std::string ItemVariableSymbol(std::string_view accountSymbol, std::string_view month);
// The variable symbol a bank file writes for an item: its own, else the
// personal number (PersonalNoSymbol).
std::string PaymentSymbol(std::string_view personalNo, std::string_view variableSymbol);

// One payee line of a printed order in "kbmz.wrk": its name field is the
// personal number, a blank and (with the names switch) the name.
struct KbmzPayee {
    std::string personalNo, name;
};
// The lines of one printed order in "kbmz.wrk" (CR LF ended): the order's
// line when its total is not 0, then a line per payee (the order's items in
// their order); `lineOut`, when given, also receives the fields of each
// payee line after its "2,".
std::string KbmzOrderLines(const PaymentOrder& order, const std::vector<KbmzPayee>& payees,
                           std::string_view companyAccount,
                           const std::function<void(std::size_t item, const std::string& fields)>& lineOut = {});

// The payer's side of the orders of a net-wage run: the company's bank as
// confirmed at the run's start, the month of the run, and the texts of
// MZ.PAR when "SPLATPP" is "A" (else no due date).
PaymentOrderHead RunOrderHead(const tNetRunContext& run);

// What the wage payment order left in the bank item files, the split file
// and "kbmz.wrk" (their sizes in bytes, in the data folder's "master.job"),
// so that the deduction orders after it add their own payments to exactly
// that, however often they are repeated.
struct tWageOrderPart {
    std::int64_t savingsBank = 0, ipb = 0, kbmz = 0, split = 0;
};
void StoreWageOrderPart(const tWageOrderPart& part);

// Which payments wait in a bank item file ("mzcspbz.dta", "mzipbz.dta") for
// their bank file: 385 the month's wages and deductions, 340 advances, 0
// none (kept in the data folder's "master.job"). The writers mark what they
// wrote; the bank files mark their items exported (0).
void MarkBankItems(std::string_view itemFile, int key);
int PendingBankItems(std::string_view itemFile);
tWageOrderPart StoredWageOrderPart();

// Pays the lines through the accounts (sorted as "psk.dta"). `nameOf` gives
// an employee's name (30 blanks when unknown); `print` prints a collected
// order with the note of each item (the name or the personal number).
tDeductionPayments PayDeductions(const tDeductionPaymentSettings& settings, const std::vector<tSheetLine>& lines,
                                 const std::vector<tDeductionAccount>& accounts,
                                 const std::function<std::string(std::string_view)>& nameOf,
                                 const std::function<void(const PaymentOrder&, const std::vector<std::string>&)>& print);

// The step of the net-wage run: asks for the two bank files, pays the
// month's deductions and writes the files and the report "MZ78". Every
// file holds the month's payments alone (a repeat writes the same bytes);
// a file that cannot be written fails the step with its message.
Status MakeDeductionPaymentOrders(const tNetRunContext& run);

}  // namespace zido
