/*
 * Pays the month's deductions to the accounts kept for the employees. MakeDeductionPaymentOrders
 * gathers sheet and court lines, DeductionLines merges and sorts them by key, and PayDeductions
 * sends them through a Payer, which finds the account, spreads the amount and picks the
 * destination. Printed orders go out during that pass, while the content of the files is collected
 * in memory and written at the end. The files shared with the wage payment order keep its part in
 * front, so its stored sizes must be in place before this step runs.
 */
#include "net/NetPaymentOrders.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "net/NetDataFiles.h"
#include "net/NetWorkArea.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

// Tolerance for amounts in long double: a remainder after subtraction up to a tenth of a heller
// counts as nothing.
constexpr long double kPaid = 0.001L;

std::string Upper(std::string_view text) { return UpperCz(text); }

bool IsCourtKey(int key) { return key == 356 || key == 357 || (key >= 361 && key <= 364); }
// For these keys payment stops after the first account, whatever follows it in the list.
bool OneAccountOnly(int key) {
    return key == 57 || key == 64 || key == 66 || key == 356 || key == 357 || key == 364;
}

// The amount as a whole number of hellers, without a decimal point: 1234.50 becomes 123450.
std::string Hellers(long double amount) {
    return FormatMaskZero("############", Real48(static_cast<long double>(Hundredths(amount))));
}

bool IsZeroSymbol(std::string_view symbol) {
    const std::string s = CutBlanks(symbol);
    return s.empty() || StrToIntLoose(s) == 0;
}

// One item of the printed order being collected.
struct OrderItem {
    PaymentItem payment;
    std::string personalNo;
    std::string name;
    int key = 0;
};

// Holds references to the caller's settings, accounts and callbacks, so it must not outlive the
// call that made it. `items` is the printed order still open; everything else gathers in `out`.
struct Payer {
    const tDeductionPaymentSettings& s;
    const std::vector<tDeductionAccount>& accounts;
    const std::function<std::string(std::string_view)>& nameOf;
    const std::function<void(const PaymentOrder&, const std::vector<std::string>&)>& print;
    tDeductionPayments out;
    std::vector<OrderItem> items;

    // Returns the index of the first match, because Line goes on from there to the following
    // accounts. `pn` has to be upper-cased already; without a sequence any one matches.
    std::optional<std::size_t> Find(const std::string& pn, int key, std::optional<int> sequence) const {
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            const tDeductionAccount& a = accounts[i];
            if (a.key == key && Upper(a.personalNo.view()) == pn && (!sequence || a.sequence == *sequence)) return i;
        }
        return std::nullopt;
    }

    std::optional<std::size_t> AccountOf(const tSheetLine& line) const {
        const std::string pn = Upper(line.personalNo.view());
        const int key = line.key;
        std::optional<std::size_t> found;
        switch (key) {
            // A court line looks for the account of the related lower key first and takes the one
            // under its own key only if there is none. Keys 66 and 57 are searched with sequence
            // 0, key 64 with the line's own sequence.
            case 356: found = Find(pn, 66, 0); if (!found) found = Find(pn, 356, line.sequence); break;
            case 357: found = Find(pn, 57, 0); if (!found) found = Find(pn, 357, line.sequence); break;
            case 364: found = Find(pn, 64, line.sequence); if (!found) found = Find(pn, 364, line.sequence); break;
            default: found = Find(pn, key, std::nullopt); break;
        }
        // Keys 343 and 344 may do without accounts of their own and then use that of key 342 with
        // the same sequence.
        if (!found && (key == 343 || key == 344)) found = Find(pn, 342, line.sequence);
        return found;
    }

    std::string NameField(const OrderItem& item) const {
        return FitText(item.personalNo + " " + (s.names ? item.name : std::string()), 30);
    }

    void PrintOrder() {
        if (items.empty()) return;
        std::vector<PaymentItem> payments;
        for (const OrderItem& item : items) payments.push_back(item.payment);
        const PaymentOrder order = PreparePaymentOrder(payments, s.month);
        std::vector<std::string> notes;
        std::vector<KbmzPayee> payees;
        // Notes and payees are built in the order of `items`, since all three are matched by index
        // later.
        for (const OrderItem& item : items) {
            notes.push_back(s.names ? item.name : item.personalNo);
            payees.push_back({item.personalNo, s.names ? item.name : std::string()});
        }
        print(order, notes);
        // The callback reads the key from `items`, so the list may be emptied only after this
        // call. The second text repeats the same fields with the deduction key in front.
        out.kbmz += KbmzOrderLines(order, payees, s.companyAccount, [&](std::size_t i, const std::string& fields) {
            out.dfmz += FormatMaskZero("###", Real48(items[i].key)) + fields + "\r\n";
        });
        out.grandTotal += order.total;
        items.clear();
    }

    // Pays `amount` through the account to the first destination that applies.
    void Pay(const tSheetLine& line, const tDeductionAccount& a, long double amount) {
        const std::string pn = line.personalNo.str();
        const std::string bank = a.bankCode.str();
        std::string prefix, number;
        // The order of the branches is the priority of the destinations. An account of bank 0800
        // that fails the check falls through to the next file or to the printed order. The check
        // also fills `prefix` and `number`, which are valid only when it succeeds.
        if (s.savingsBankFile && bank == "0800" && !CutBlanks(a.bankAccount.view()).empty() &&
            SavingsBankAccount(a.bankAccount.view(), prefix, number)) {
            tSavingsBankItem item{};
            item.personalNo = pn;
            item.key = line.key;
            item.amount = amount;
            item.accountPrefix = prefix;
            item.accountNumber = number;
            item.specificSymbol = BankSpecificSymbol(a.specificSymbol.view());
            item.constantSymbol = a.constantSymbol.view();
            item.variableSymbol = ItemVariableSymbol(a.variableSymbol.view(), s.month);
            // The symbol is a row of zeros when the account has none, hence the test by value. The
            // item is sent regardless; the user just gets a message.
            if (StrToIntLoose(item.specificSymbol.view()) == 0)
                out.messages.push_back("U pracovníka "_cp + pn + " nemáte doplněn specifický symbol."_cp);
            out.savingsBank.push_back(item);
        } else if (s.ipbFile && bank != "9999" && bank != "0000" && !CutBlanks(a.bankAccount.view()).empty()) {
            // A payment without an account would be left out of the bank's
            // file: it goes to the printed order instead (below).
            // In-company savings and accounts paid nothing never go to a bank.
            tIpbItem item{};
            item.personalNo = pn;
            item.amount = amount;
            item.account = FitText(CompactAccount(a.bankAccount.view()), 17);
            item.bankCode = bank;
            item.specificSymbol = BankSpecificSymbol(a.specificSymbol.view());
            item.constantSymbol = a.constantSymbol.view();
            item.variableSymbol = ItemVariableSymbol(a.variableSymbol.view(), s.month);
            out.ipb.push_back(item);
            out.ipbTotal += amount;
        } else if (bank == "9999") {
            out.savings += FitText(a.bankAccount.view(), 5) +
                           FormatMaskZero("#######.##", Real48(amount)) + s.month + s.year + "\r\n";
        } else if (bank == "0000") {
            // Nothing is paid.
        } else {
            // With the bank file switched on, a blank account is what brings a payment here
            // instead, so the user is told where to find it.
            if (s.ipbFile && CutBlanks(a.bankAccount.view()).empty()) out.messages.push_back(BlankAccountMessage(pn));
            OrderItem item;
            item.personalNo = pn;
            item.key = line.key;
            item.name = FitText(nameOf(pn), 30);
            item.payment = {a.bankAccount.str(), bank, a.variableSymbol.str(), a.constantSymbol.str(),
                            BankSpecificSymbol(a.specificSymbol.view()), amount};
            items.push_back(item);
            // An item of zero still appears on the printed order but gets no split record.
            if (amount > kPaid) {
                tSplitPaymentLine split{};
                split.personalNo = pn;
                split.name = std::string(30, ' ');
                split.key = line.key;
                split.account = a.bankAccount.view();
                split.bankCode = bank;
                split.amount = amount;
                split.variableSymbol = a.variableSymbol.view();
                split.specificSymbol = item.payment.specificSymbol;
                split.constantSymbol = a.constantSymbol.view();
                split.date = s.date;
                split.time = s.time;
                split.payingAccount = std::string(30, ' ');
                out.split.push_back(split);
            }
        }
    }

    void Line(const tSheetLine& line) {
        const std::optional<std::size_t> first = AccountOf(line);
        // A line without an account is passed over: nothing is paid and no message arises.
        if (!first) return;
        const std::string pn = Upper(line.personalNo.view());
        long double remaining = line.amount.value();
        // Accounts of one employee and deduction are expected to stand next to each other, as the
        // walk ends at the first one that differs. An account under the key lowered by 300 belongs
        // too, such as 64 for a line of 364.
        for (std::size_t i = *first; i < accounts.size(); ++i) {
            // A copy, because the constant symbol, key and amount are changed for this payment
            // while the list stays as read.
            tDeductionAccount a = accounts[i];
            if (i != *first && (Upper(a.personalNo.view()) != pn || (a.key != line.key && a.key != line.key - 300)))
                break;
            if (IsZeroSymbol(a.constantSymbol.view())) a.constantSymbol = "0138";
            if (IsCourtKey(line.key)) {
                a.key = line.key;
                // The whole amount of the line replaces the one agreed on the account, so a court
                // line is paid in full to its first account and the walk ends there.
                a.amount = line.amount;
                a.note2 = FitText(s.month + "/" + s.year, 60);
                out.courtPayments.push_back(a);
            }
            // Each account takes up to its own amount: a line of 1 000 over accounts of 600 and
            // 700 pays 600 and then 400.
            const long double payment = std::min(static_cast<long double>(a.amount.value()), remaining);
            Pay(line, a, payment);
            if (static_cast<int>(items.size()) > s.rows) PrintOrder();
            remaining -= payment;
            if (OneAccountOnly(line.key) || remaining <= kPaid) break;
        }
    }
};

std::string Tail(const std::string& text, std::size_t n) { return text.size() <= n ? text : text.substr(text.size() - n); }

}  // namespace

std::vector<tSheetLine> DeductionLines(const std::vector<tSheetLine>& sheets, const std::vector<tSheetLine>& court) {
    std::vector<tSheetLine> lines;
    // Key 364 is taken from the court lines instead; accepting it from the sheets as well could
    // pay the same deduction twice.
    for (const tSheetLine& l : sheets)
        if (l.key > 300 && l.key != 364 && l.amount.value() != 0) lines.push_back(l);
    for (const tSheetLine& l : court)
        if (l.amount.value() != 0) lines.push_back(l);
    // PayDeductions closes an order whenever the key changes, so lines of one key have to stand
    // together. Equal lines keep sheets before court.
    std::stable_sort(lines.begin(), lines.end(), [](const tSheetLine& a, const tSheetLine& b) {
        if (a.key != b.key) return a.key < b.key;
        const std::string pa = Upper(a.personalNo.view()), pb = Upper(b.personalNo.view());
        if (pa != pb) return pa < pb;
        return a.sequence < b.sequence;
    });
    return lines;
}

// Recognises an account by its ending and by the digits in the middle. For example "4640638" is
// filled to "0004640638": the ending 638 is listed, the sixth digit is 4 and the two before it
// give 46, which is in the set. "4600638" fails, because a sixth digit of 0 asks for 10 to 15 or
// 18.
bool SavingsBankAccount(std::string_view account, std::string& prefix, std::string& number) {
    const std::string a = CompactAccount(account);
    const std::size_t dash = a.find('-');
    const std::string p = dash == std::string::npos ? std::string() : a.substr(0, dash);
    const std::string n = dash == std::string::npos ? a : a.substr(dash + 1);
    if (p.size() > 6 || n.size() > 10 || n.empty()) return false;
    // Both outputs are set before the remaining checks, so after a false result they may hold a
    // rejected account.
    prefix = std::string(6 - p.size(), '0') + p;
    number = std::string(10 - n.size(), '0') + n;
    static constexpr std::array<std::string_view, 14> kEndings = {"638", "628", "658", "678", "688", "698", "708",
                                                                  "718", "728", "738", "668", "748", "758", "828"};
    if (std::find(kEndings.begin(), kEndings.end(), Tail(number, 3)) == kEndings.end()) return false;
    const char d = number[5];
    const int k = StrToIntLoose(number.substr(3, 2));
    if (d == '0' || d == '1') return (k >= 10 && k <= 15) || k == 18;
    if (d == '2' || d == '3') return k == 16;
    if (d == '4' || d == '5') {
        static constexpr std::array<int, 12> kSet = {46, 50, 51, 52, 53, 61, 63, 68, 73, 74, 75, 78};
        return std::find(kSet.begin(), kSet.end(), k) != kSet.end();
    }
    return false;
}

std::string CompactAccount(std::string_view account) {
    std::string a = RemoveBlanks(account);
    // A dash before the last three digits is mere grouping and goes, while the one after the
    // prefix stays: "19-123456-638" becomes "19-123456638".
    if (a.size() >= 4 && a[a.size() - 4] == '-') a.erase(a.size() - 4, 1);
    return a;
}

std::string BlankAccountMessage(std::string_view personalNo) {
    return "U pracovníka "_cp + std::string(personalNo) + " nemáte doplněn účet, platba je na příkazu k úhradě."_cp;
}

// Curr counts in ten-thousandths, so dividing the rounded raw value by 100 gives hellers: 12.50 is
// 125000 raw and returns 1250.
std::int64_t Hundredths(long double amount) { return RoundCurr2(Curr::From(amount)).raw / 100; }

std::string RightAlignText(std::string_view text, int width) {
    // Trailing blanks are removed before padding; otherwise a field already filled to its width
    // would stay aligned to the left.
    return PadText(CutBlanksRight(FitText(text, static_cast<std::size_t>(width))), 'P', ' ', width);
}

// Always ten characters: "12-345" gives "0000012345", longer symbols keep their last ten
// characters, and a blank one becomes ten zeros.
std::string BankSpecificSymbol(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != '-') digits += c;
    if (digits.size() > 10) digits = digits.substr(digits.size() - 10);
    return std::string(10 - digits.size(), '0') + digits;
}

// A leading capital letter turns into 9 so that the symbol is numeric: "A1234" becomes "91234".
std::string PersonalNoSymbol(std::string_view personalNo) {
    std::string pn(personalNo);
    if (!pn.empty() && pn[0] >= 'A' && pn[0] <= 'Z') pn[0] = '9';
    return pn;
}

std::string ItemVariableSymbol(std::string_view accountSymbol, std::string_view month) {
    // A blank symbol stays empty rather than being built from the month.
    if (CutBlanks(accountSymbol).empty()) return {};
    return RemoveBlanks(OrderVariableSymbol(accountSymbol, month));
}

std::string PaymentSymbol(std::string_view personalNo, std::string_view variableSymbol) {
    const std::string own = CutBlanks(variableSymbol);
    return own.empty() ? PersonalNoSymbol(personalNo) : own;
}

std::string KbmzOrderLines(const PaymentOrder& order, const std::vector<KbmzPayee>& payees,
                           std::string_view companyAccount,
                           const std::function<void(std::size_t item, const std::string& fields)>& lineOut) {
    std::string lines;
    // The order's common constant symbol stands in for items that have none of their own.
    const std::string orderSymbol = FormatMaskZero("@@@@", Real48(StrToIntLoose(order.constantSymbol)));
    // An order whose total is practically zero gets no head line, though its items are still
    // written.
    if (order.total > kPaid || order.total < -kPaid)
        lines += "1," + RightAlignText(companyAccount, 18) + "," + Hellers(order.total) + ",\r\n";
    // The shorter list sets the end, so a payee without an item, or the reverse, is left out.
    for (std::size_t i = 0; i < payees.size() && i < order.items.size(); ++i) {
        const PaymentItem& p = order.items[i];
        const std::string constant = IsZeroSymbol(p.constantSymbol) ? orderSymbol : p.constantSymbol;
        // Built without the record type "2," because the same fields are handed to `lineOut`,
        // whose caller puts its own prefix there. Bank code and constant symbol share one column
        // of 4 + 4 characters, as in "12340138".
        const std::string fields = RightAlignText(p.account, 19) + "," + Hellers(p.amount) + "," +
                                   RightAlignText(p.variableSymbol, 10) + "," +
                                   RightAlignText(FitText(p.bankCode, 4) + FitText(constant, 4), 8) + "," +
                                   RightAlignText(p.specificSymbol, 10) + "," +
                                   RightAlignText(FitText(payees[i].personalNo + " " + payees[i].name, 30), 30);
        lines += "2," + fields + ",\r\n";
        if (lineOut) lineOut(i, fields);
    }
    return lines;
}

PaymentOrderHead RunOrderHead(const tNetRunContext& run) {
    const std::string par = DataPath("MZ.PAR");
    PaymentOrderHead head;
    head.bankName = run.companyCopy.bankName.str();
    head.branch = run.companyCopy.bankBranch.str();
    head.account = run.companyCopy.accountNumber.str();
    head.bankCode = run.companyCopy.bankCode.str();
    head.period = run.currentMonth.str() + "/" + run.currentYear.str();
    head.dueDate = std::string(10, ' ');
    // SPLATPP is the switch and SPLAT_PP the date itself. Unless the switch is "A", the due date
    // stays at ten blanks and the place and date remain empty.
    if (UpperCz(RemoveBlanks(ParGet(par, "SPLATPP"))) == "A") {
        head.dueDate = ParGet(par, "SPLAT_PP");
        head.placeAndDate = CutBlanksRight(ParGet(par, "MISTO_PP")) + " " + ParGet(par, "DATUM_PP");
    }
    return head;
}

namespace {
// The data folder's "master.job" holds values of up to 8 characters: one
// key per size.
constexpr std::string_view kWageOrderPartKeys[] = {"MZ73CSP", "MZ73IPB", "MZ73KB", "MZ73PP"};
}  // namespace

void StoreWageOrderPart(const tWageOrderPart& part) {
    // The sizes must follow the order of kWageOrderPartKeys, here and in StoredWageOrderPart, or
    // one file would be cut at another's length.
    const std::int64_t sizes[] = {part.savingsBank, part.ipb, part.kbmz, part.split};
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        JobSetIn(DataPath(""), kWageOrderPartKeys[i], sizes[i] > 0 ? std::to_string(sizes[i]) : std::string());
}

tWageOrderPart StoredWageOrderPart() {
    std::int64_t sizes[4] = {};
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        sizes[i] = StrToIntLoose(JobGetIn(DataPath(""), kWageOrderPartKeys[i]));
    return {sizes[0], sizes[1], sizes[2], sizes[3]};
}

namespace {
std::string PendingKey(std::string_view itemFile) {
    // "CK" and the file's name without its extension, in 8 characters.
    std::string name = UpperCz(itemFile);
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    // "mzcspbz.dta" gives "CKMZCSPB" and "mzipbz.dta" gives "CKMZIPBZ". Six characters of the name
    // count, so files that differ only after them would share one mark.
    return ("CK" + name).substr(0, 8);
}
}  // namespace

void MarkBankItems(std::string_view itemFile, int key) {
    // Key 0 clears the mark by storing an empty value.
    JobSetIn(DataPath(""), PendingKey(itemFile), key == 0 ? std::string() : std::to_string(key));
}

int PendingBankItems(std::string_view itemFile) {
    return StrToIntLoose(JobGetIn(DataPath(""), PendingKey(itemFile)));
}

// Expects the lines sorted by key, as DeductionLines returns them. Nothing is written here, so the
// caller decides what to do with the result.
tDeductionPayments PayDeductions(const tDeductionPaymentSettings& settings, const std::vector<tSheetLine>& lines,
                                 const std::vector<tDeductionAccount>& accounts,
                                 const std::function<std::string(std::string_view)>& nameOf,
                                 const std::function<void(const PaymentOrder&, const std::vector<std::string>&)>& print) {
    Payer payer{settings, accounts, nameOf, print, {}, {}};
    if (accounts.empty()) return payer.out;
    int previousKey = -1;
    for (const tSheetLine& line : lines) {
        // The open order is printed before the first line of another key is paid, which keeps one
        // deduction key per order. The call after the loop prints the last one.
        if (line.key != previousKey && !payer.items.empty()) payer.PrintOrder();
        previousKey = line.key;
        payer.Line(line);
    }
    payer.PrintOrder();
    return payer.out;
}

namespace {

template <class Record>
std::string BytesOf(const std::vector<Record>& records) {
    // Copies the records byte for byte, so their layout in memory is the layout of the file.
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

// Each file is written whole beside the old one and put in its place, from
// the month's payments alone: a repeated or resumed step writes the same
// bytes again and never pays a lender twice.
Status Write(std::string_view name, std::string_view content) {
    if (int rc = WriteWholeFile(DataPath(name), content))
        return Status::Failed(
            "Soubor "_cp + std::string(name) + " nelze zapsat (chyba "_cp + std::to_string(rc) + ")."_cp, rc);
    return Status{};
}

}  // namespace

Status MakeDeductionPaymentOrders(const tNetRunContext& run) {
    const std::string par = DataPath("MZ.PAR");
    tDeductionPaymentSettings s;
    const PaymentOrderHead head = RunOrderHead(run);
    s.names = UpperCz(RemoveBlanks(ParGet(par, "JMENA"))) == "A";
    s.rows = PaymentOrderRows();
    s.month = run.currentMonth.str();
    s.year = run.currentYear.str();
    s.companyAccount = run.companyCopy.accountNumber.str();
    s.date = TodayText();
    s.time = TimeNowText();

    std::vector<tSheetLine> lines;
    {
        // The lock on the sheets ends with this block, before the questions below, so the file is
        // not held while the user thinks. The lock on the accounts lasts until the function
        // returns.
        ScopedDataLock sheetsLock(DataPath(kSheetFile), "R");
        std::vector<tSheetLine> court;
        for (const tCourtDeductionLine& c : ReadDataRecords<tCourtDeductionLine>("mz364.dta")) {
            // Court records are brought into the form of sheet lines so that both can be sorted
            // and paid by the same code.
            tSheetLine l{};
            l.personalNo = c.personalNo.view();
            l.key = c.key;
            l.sequence = c.sequence;
            l.amount = c.amount;
            l.costCentre = c.classText.view();
            l.text = std::string(20, ' ');
            court.push_back(l);
        }
        lines = DeductionLines(ReadDataRecords<tSheetLine>(kSheetFile), court);
    }
    ScopedDataLock accountsLock(DataPath("psk.dta"), "R");
    const std::vector<tDeductionAccount> accounts = ReadDataRecords<tDeductionAccount>("psk.dta");
    // Without accounts there is nobody to pay: the court file is emptied, and the questions, the
    // report and the other files are skipped.
    if (accounts.empty()) return Write("mzsoud.wrk", "");

    const std::vector<tEmployee> employees = ReadDataRecords<tEmployee>("pr2000.dta");
    s.savingsBankFile = AskYesNo(0, 0, " Výstup srážek na disketu pro ČS a.s."_cp);
    if (s.savingsBankFile) JobSet("MZCSP", "TRUE");
    s.ipbFile = AskYesNo(0, 0, " Výstup srážek na disketu pro IPB a.s."_cp);
    if (s.ipbFile) JobSet("MZIPB", "TRUE");

    OpenReport("MZ78", 94);
    const tDeductionPayments paid = PayDeductions(
        s, lines, accounts,
        [&](std::string_view pn) {
            // The first employee with the number supplies the name, unscrambled if names are
            // stored scrambled. An unknown number gives 30 blanks, which keeps the column width.
            for (const tEmployee& e : employees) {
                if (UpperCz(e.personalNo.view()) != UpperCz(pn)) continue;
                const std::string name = e.name.str();
                return ScrambleSwitch() ? UnscrambleText(name, ScrambleKey()) : name;
            }
            return std::string(30, ' ');
        },
        [&](const PaymentOrder& order, const std::vector<std::string>& notes) {
            PrintPaymentOrder(head, order, [&](std::size_t i) { return i < notes.size() ? notes[i] : std::string(); });
        });
    ReportLine(std::string(83, ' ') + FormatMaskZero("|#########", Real48(paid.grandTotal)));
    CloseReport();
    // Messages are held back during the pass and shown once the report is closed.
    for (const std::string& m : paid.messages) ShowMessage(m);

    // The wage payment order of the run wrote its part of the bank item
    // files, the split file and "kbmz.wrk" first: the deductions follow it.
    const tWageOrderPart wage = StoredWageOrderPart();
    const auto wagePart = [](std::string_view name, std::int64_t size) {
        std::string bytes;
        if (size <= 0 || ReadWholeFile(DataPath(name), bytes) != 0) return std::string();
        // Cutting at the stored size drops deductions appended by an earlier run: if the wage part
        // was 512 bytes and the file now has 800, the first 512 are kept and the new items follow.
        // A file that cannot be read counts as having no wage part.
        return bytes.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(size, bytes.size())));
    };
    if (Status w = Write("mzsoud.wrk", BytesOf(paid.courtPayments)); !w.ok()) return w;
    if (s.savingsBankFile) {
        // Held from reading the wage part until the new content is written, so nobody can change
        // the file in between.
        ScopedDataLock lock(DataPath("mzcspbz.dta"), "W");
        const std::string items = wagePart("mzcspbz.dta", wage.savingsBank) + BytesOf(paid.savingsBank);
        if (Status w = Write("mzcspbz.dta", items); !w.ok()) return w;
        if (!items.empty()) MarkBankItems("mzcspbz.dta", 385);
    }
    if (s.ipbFile) {
        ScopedDataLock lock(DataPath("mzipbz.dta"), "W");
        // The wage items (their part less its total record), then these
        // items, then the total of all of them.
        std::vector<tIpbItem> file = RecordsOfBytes<tIpbItem>(wagePart("mzipbz.dta", wage.ipb));
        // The last record of the wage part is its total; left in, it would be counted as a payment
        // and double the wage sum.
        if (!file.empty()) file.pop_back();
        file.insert(file.end(), paid.ipb.begin(), paid.ipb.end());
        long double total = 0;
        for (const tIpbItem& item : file) total += item.amount.value();
        tIpbItem totalRecord{};
        totalRecord.personalNo = std::string(5, ' ');
        totalRecord.amount = total;
        file.push_back(totalRecord);
        if (Status w = Write("mzipbz.dta", BytesOf(file)); !w.ok()) return w;
        // The total record is always there, so more than one record means there is something to
        // send.
        if (file.size() > 1) MarkBankItems("mzipbz.dta", 385);
    }
    const std::string splitName = "mzcmpp" + Settings().UserCode + ".wrk";
    // The first two files continue the wage part, the last two hold deductions alone. The first
    // failure ends the step, leaving files already written in place; a repeat produces them again
    // from the same wage part.
    for (const auto& [name, content] :
         {std::pair<std::string, std::string>{"kbmz.wrk", wagePart("kbmz.wrk", wage.kbmz) + paid.kbmz},
          {splitName, wagePart(splitName, wage.split) + BytesOf(paid.split)},
          {"dfmz_srazky.wrk", paid.dfmz},
          {"sporeni.wrk", paid.savings}})
        if (Status w = Write(name, content); !w.ok()) return w;
    return Status{};
}

}  // namespace zido
