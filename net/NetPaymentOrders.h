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
// An item of the savings bank's file "mzcspbz.dta".
struct tSavingsBankItem {
    PStr<5> personalNo;
    std::uint16_t key;
    Real48 amount;
    PStr<6> accountPrefix;
    PStr<10> accountNumber;
    PStr<10> specificSymbol;
    PStr<4> constantSymbol;
};
// An item of the IPB file "mzipbz.dta"; the file's last record is the total
// (blank personal number).
struct tIpbItem {
    PStr<5> personalNo;
    Real48 amount;
    PStr<17> account;
    PStr<4> bankCode;
    PStr<10> specificSymbol;
    PStr<4> constantSymbol;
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
ZIDO_RECORD_SIZE(tSavingsBankItem, 48);
ZIDO_RECORD_SIZE(tIpbItem, 51);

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
// take.
bool SavingsBankAccount(std::string_view account, std::string& prefix, std::string& number);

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
