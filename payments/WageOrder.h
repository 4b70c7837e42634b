// The wage payment order: the payments of one payroll-sheet key (385, the
// net wage, at the net-wage run; 340, the cash advances, from the advances)
// to the employees paid to a bank account. Each payment goes to exactly one
// place: an item of the savings bank's file ("mzcspbz.dta"), an item of the
// KPC file ("mzipbz.dta"), or a line of a printed order (report "MZ73"),
// which is also a line of the split list ("mzcmpp<UU>.wrk") and of the
// electronic-banking file "kbmz.wrk".
//
// The bank item files hold one kind of payments at a time: while the
// month's wages (or deductions) wait in them for their bank file, the
// advances are refused, and the other way round, so that neither run
// erases payments that never reached a bank.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/EmployeeItems.h"
#include "net/NetPaymentOrders.h"
#include "registers/MZStaty.h"
#include "services/common/Result.h"
#include "services/common/text.h"

namespace zido {

inline constexpr int kNetWageKey = 385;
inline constexpr int kAdvanceKey = 340;

// One payment to make: the personal number (upper case), the amount, and
// of the employee the name and whether they are known and paid to an
// account.
struct tWagePayment {
    std::string personalNo;
    long double amount = 0;
    std::string name;  // 30 characters
    bool known = false;
    bool toAccount = false;
};

struct tWageOrderSettings {
    int key = kNetWageKey;
    bool savingsBankFile = false;
    bool ipbFile = false;
    bool names = false;         // MZ.PAR "JMENA"
    int rows = 10;              // an order holds rows + 1 lines
    std::string month;          // 'MM' of the run
    std::string companyAccount;
    std::string date, time;     // of the split-list lines
};

struct tWageOrderResult {
    std::vector<tSavingsBankItem> savingsBank;
    std::vector<tIpbItem> ipb;  // without the total record
    long double ipbTotal = 0;
    std::vector<tSplitPaymentLine> split;
    std::string kbmz;
    std::vector<std::string> messages;
    long double runTotal = 0;   // of the printed orders
};

// The source records that are paid: those of the key (in the advance run
// also 341) with an amount above 0.001, personal numbers in upper case.
template <class Line>
std::vector<tWagePayment> PaymentsOfKey(const std::vector<Line>& lines, int key) {
    std::vector<tWagePayment> payments;
    for (const Line& l : lines) {
        const int k = key == kAdvanceKey && l.key == kAdvanceKey + 1 ? kAdvanceKey : static_cast<int>(l.key);
        if (k != key || !(l.amount.value() > 0.001L)) continue;
        tWagePayment p;
        p.personalNo = UpperCz(l.personalNo.view());
        p.amount = l.amount.value();
        payments.push_back(p);
    }
    return payments;
}

// The payments through the payout accounts (found by personal number).
// `print` prints one page of the order with the last column of each line.
tWageOrderResult PayWages(const tWageOrderSettings& settings, const std::vector<tWagePayment>& payments,
                          const std::vector<tPayoutAccount>& accounts,
                          const std::function<void(const PaymentOrder&, const std::vector<std::string>&)>& print);

// Whether the firm's data of the two bank files are filled in: the firm's
// account of "Mzcspuz.dta" (Data pro ČS a.s.) and the payer's account of
// "Mzipuz.dta" (Disketa pro ČSOB); without them no bank file can be made.
struct tBankFirmData {
    bool savingsBankFilled = false;
    bool kpcFilled = false;
};
tBankFirmData StoredBankFirmData();

// What the accountant is told of the bank files chosen for the run: a file
// that got no payment, naming why, and a file with payments whose firm data
// are not filled in. Nothing for a file not chosen.
std::vector<std::string> BankFileNotes(const tWageOrderSettings& settings, const tWageOrderResult& paid,
                                       const tBankFirmData& firm);

// The window of the wage payment order: it carries the key to pay and shows
// nothing.
class TfMZCM73 {
public:
    int key = kNetWageKey;
};
TfMZCM73& fMZCM73();

// The whole order for the window's key, with the questions of the two bank
// files. A failure (a file that cannot be written, items of the other
// kind still waiting for their bank file) is returned with its message and
// leaves the files as they were.
Status MakeWagePaymentOrder(const TfMZCM73& window);

// Registers the order as the net-wage run's step and the advances' order.
void InstallWagePaymentOrder();

}  // namespace zido
