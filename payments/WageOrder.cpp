#include "payments/WageOrder.h"

#include <algorithm>
#include <map>

#include "employees/Employee.h"
#include "employees/MzKonta.h"
#include "net/NetDataFiles.h"
#include "net/NetRunWindow.h"
#include "payments/BankFiles.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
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
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

constexpr std::string_view kSavingsBankItems = "mzcspbz.dta";
constexpr std::string_view kIpbItems = "mzipbz.dta";

bool ZeroSymbol(std::string_view symbol) {
    const std::string s = CutBlanks(symbol);
    return s.empty() || StrToIntLoose(s) == 0;
}

// One line of the page being collected.
struct OrderLine {
    PaymentItem payment;
    std::string personalNo, name;
};

struct WagePayer {
    const tWageOrderSettings& s;
    const std::function<void(const PaymentOrder&, const std::vector<std::string>&)>& print;
    tWageOrderResult out;
    std::vector<OrderLine> page;

    void PrintPage() {
        std::vector<PaymentItem> items;
        std::vector<std::string> lastColumn;
        std::vector<KbmzPayee> payees;
        for (const OrderLine& l : page) {
            items.push_back(l.payment);
            lastColumn.push_back(s.names ? l.name : l.personalNo);
            payees.push_back({l.personalNo, s.names ? l.name : std::string()});
        }
        const PaymentOrder order = PreparePaymentOrder(items, s.month);
        print(order, lastColumn);
        out.kbmz += KbmzOrderLines(order, payees, s.companyAccount);
        out.runTotal += order.total;
        page.clear();
    }

    void Pay(const tWagePayment& p, const tPayoutAccount* a) {
        // A full page carries rows + 1 lines.
        if (static_cast<int>(page.size()) > s.rows) PrintPage();
        std::string account, bank, specific, variable, constant;
        if (a) {
            account = a->account.str();
            bank = a->bankCode.str();
            specific = a->specificSymbol.str();
            variable = a->variableSymbol.str();
            constant = a->constantSymbol.str();
            if (ZeroSymbol(constant)) constant = "0138";
        }
        const bool noAccount = CutBlanks(account).empty();
        std::string prefix, number;
        if (s.savingsBankFile && bank == "0800" && !noAccount && SavingsBankAccount(account, prefix, number)) {
            tSavingsBankItem item{};
            item.personalNo = p.personalNo;
            item.key = static_cast<std::uint16_t>(s.key);
            item.amount = p.amount;
            item.accountPrefix = prefix;
            item.accountNumber = number;
            item.specificSymbol = BankSpecificSymbol(specific);
            item.constantSymbol = constant;
            out.savingsBank.push_back(item);
            if (StrToIntLoose(item.specificSymbol.view()) == 0)
                out.messages.push_back("U pracovníka "_cp + p.personalNo + " nemáte doplněn specifický symbol."_cp);
            return;
        }
        // The bank's file would leave a payment without an account out
        // while its total still counted it: such a payment is printed.
        if (s.ipbFile && !noAccount) {
            tIpbItem item{};
            item.personalNo = p.personalNo;
            item.amount = p.amount;
            item.account = FitText(CompactAccount(account), 17);
            item.bankCode = FitText(bank, 4);
            item.specificSymbol = BankSpecificSymbol(specific);
            item.constantSymbol = FitText(constant, 4);
            out.ipb.push_back(item);
            out.ipbTotal += p.amount;
            return;
        }
        if (s.ipbFile) out.messages.push_back(BlankAccountMessage(p.personalNo));
        page.push_back({{account, bank, variable, constant, specific, p.amount}, p.personalNo, p.name});
        tSplitPaymentLine split{};
        split.personalNo = p.personalNo;
        split.name = std::string(30, ' ');
        split.key = static_cast<std::uint16_t>(s.key);
        split.account = account;
        split.bankCode = bank;
        split.amount = p.amount;
        split.variableSymbol = variable;
        split.specificSymbol = specific;
        split.constantSymbol = constant;
        split.date = s.date;
        split.time = s.time;
        split.payingAccount = std::string(30, ' ');
        out.split.push_back(split);
    }
};

template <class Record>
std::string BytesOf(const std::vector<Record>& records) {
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

Status Write(std::string_view name, std::string_view content) {
    if (int rc = WriteWholeFile(DataPath(name), content))
        return Status::Failed(
            "Soubor "_cp + std::string(name) + " nelze zapsat (chyba "_cp + std::to_string(rc) + ")."_cp, rc);
    return Status{};
}

// The payments of the other kind that still wait for their bank file.
Status RefuseOverWaitingItems(int key) {
    for (std::string_view file : {kSavingsBankItems, kIpbItems}) {
        const int waiting = PendingBankItems(file);
        if (waiting == 0 || waiting == key) continue;
        const std::string what = waiting == kAdvanceKey ? "zálohy"_cp : "výplaty a srážky"_cp;
        return Status::Failed("V souboru "_cp + std::string(file) + " čekají "_cp + what +
                              ", ze kterých ještě nebyla vytvořena data pro banku. Nejprve je vytvořte "_cp
                              "(Data pro ČS a.s., Disketa pro ČSOB)."_cp);
    }
    return Status{};
}

}  // namespace

tBankFirmData StoredBankFirmData() {
    tBankFirmData firm;
    std::vector<tCsCompanyData> cs;
    std::vector<tKpcCompanyData> kpc;
    {
        ScopedDataLock lock(DataPath(kCsCompanyDataList.file), "R");
        if (ReadWholeDataRecords(kCsCompanyDataList.file, cs).ok() && !cs.empty())
            firm.savingsBankFilled = StrToFloatLoose(CutBlanks(cs.front().accountNumber.view())) != 0;
    }
    {
        ScopedDataLock lock(DataPath(kKpcCompanyDataList.file), "R");
        if (ReadWholeDataRecords(kKpcCompanyDataList.file, kpc).ok() && !kpc.empty())
            firm.kpcFilled = !CutBlanks(kpc.front().payerAccount.view()).empty();
    }
    return firm;
}

std::vector<std::string> BankFileNotes(const tWageOrderSettings& s, const tWageOrderResult& paid,
                                       const tBankFirmData& firm) {
    std::vector<std::string> notes;
    const std::string csData = "údaje o firmě pro ČS a.s. nejsou vyplněny (tlačítko Data pro ČS a.s.)"_cp;
    const std::string kpcData = "údaje o firmě pro ČSOB nejsou vyplněny (tlačítko Disketa pro ČSOB)"_cp;
    if (s.savingsBankFile) {
        if (paid.savingsBank.empty())
            notes.push_back("Do dat pro ČS a.s. (mzcspbz.dta) nepřišla žádná platba: nikdo z placených na účet "_cp +
                            "nemá u ČS a.s. (kód banky 0800) sporožirový účet, vkladní knížku ani úvěr"_cp +
                            (firm.savingsBankFilled ? "." : "; "_cp + csData + "."));
        else if (!firm.savingsBankFilled)
            notes.push_back("Platby čekají v mzcspbz.dta, ale "_cp + csData +
                            ": data pro banku z nich vzniknou, až je doplníte."_cp);
    }
    if (s.ipbFile) {
        if (paid.ipb.empty())
            notes.push_back("Do diskety pro ČSOB (mzipbz.dta) nepřišla žádná platba: "_cp +
                            (paid.savingsBank.empty() ? "nikdo z placených na účet nemá vyplněn účet pro výplatu"_cp
                                                      : "všechny platby na účet šly do dat pro ČS"_cp) +
                            (firm.kpcFilled ? "." : "; "_cp + kpcData + "."));
        else if (!firm.kpcFilled)
            notes.push_back("Platby čekají v mzipbz.dta, ale "_cp + kpcData +
                            ": disketa pro banku z nich vznikne, až je doplníte."_cp);
    }
    return notes;
}

tWageOrderResult PayWages(const tWageOrderSettings& settings, const std::vector<tWagePayment>& payments,
                          const std::vector<tPayoutAccount>& accounts,
                          const std::function<void(const PaymentOrder&, const std::vector<std::string>&)>& print) {
    std::map<std::string, const tPayoutAccount*> byNumber;
    for (const tPayoutAccount& a : accounts) {
        if (a.account.view().find('.') == 0) continue;  // a deleted account
        byNumber.emplace(UpperCz(a.personalNo.view()), &a);
    }
    WagePayer payer{settings, print, {}, {}};
    for (const tWagePayment& p : payments) {
        if (settings.key == kAdvanceKey && (!p.known || !p.toAccount)) continue;
        const auto found = byNumber.find(p.personalNo);
        payer.Pay(p, found == byNumber.end() ? nullptr : found->second);
    }
    // The last page is printed also when it holds no line.
    payer.PrintPage();
    return payer.out;
}

TfMZCM73& fMZCM73() {
    static TfMZCM73 window;
    return window;
}

Status MakeWagePaymentOrder(const TfMZCM73& window) {
    const int key = window.key;
    if (Status refused = RefuseOverWaitingItems(key); !refused) return refused;
    const std::string par = DataPath("MZ.PAR");
    const tNetRunContext& run = fMZCM().Context();
    PaymentOrderHead head = RunOrderHead(run);
    // The wage order is for the month alone.
    head.period = run.currentMonth.str();
    tWageOrderSettings s;
    s.key = key;
    s.names = UpperCz(RemoveBlanks(ParGet(par, "JMENA"))) == "A";
    s.rows = PaymentOrderRows();
    s.month = run.currentMonth.str();
    s.companyAccount = head.account;
    s.date = TodayText();
    s.time = TimeNowText();
    const std::string splitName = "mzcmpp" + Settings().UserCode + ".wrk";

    std::vector<tPayoutAccount> accounts;
    {
        ScopedDataLock lock(DataPath(kPayoutAccountsFile), "R");
        accounts = ReadDataRecords<tPayoutAccount>(kPayoutAccountsFile);
    }
    tWageOrderResult paid;
    if (!accounts.empty()) {
        std::vector<tWagePayment> payments;
        std::vector<tEmployee> employees;
        {
            ScopedDataLock lock(DataPath("pr2000.dta"), "R");
            employees = ReadDataRecords<tEmployee>("pr2000.dta");
        }
        if (key == kNetWageKey) {
            ScopedDataLock lock(DataPath("ml.dta"), "R");
            payments = PaymentsOfKey(ReadDataRecords<tSheetLine>("ml.dta"), key);
        } else {
            ScopedDataLock lock(DataPath("ps.dta"), "R");
            payments = PaymentsOfKey(ReadDataRecords<tStandingItem>("ps.dta"), key);
        }
        std::map<std::string, const tEmployee*> byNumber;
        for (const tEmployee& e : employees) byNumber.emplace(UpperCz(e.personalNo.view()), &e);
        for (tWagePayment& p : payments) {
            p.name = std::string(30, ' ');
            const auto found = byNumber.find(p.personalNo);
            if (found == byNumber.end()) continue;
            p.known = true;
            p.toAccount = found->second->payMethod == 1;
            const std::string name = found->second->name.str();
            p.name = ScrambleSwitch() ? UnscrambleText(name, ScrambleKey()) : name;
        }
        s.savingsBankFile = AskYesNo(0, 0, " Výstup výplat na disketu pro ČS a.s."_cp);
        s.ipbFile = AskYesNo(0, 0, " Výstup výplat na disketu pro IPB a.s."_cp);
        OpenReport("MZ73", 94);
        paid = PayWages(s, payments, accounts, [&](const PaymentOrder& order, const std::vector<std::string>& last) {
            PrintPaymentOrder(head, order, [&](std::size_t i) { return i < last.size() ? last[i] : std::string(); });
        });
        ReportLine("");
        ReportLine("");
        ReportLine(std::string(83, ' ') + FormatMaskZero("|#########", Real48(paid.runTotal)));
        CloseReport();
        for (const std::string& m : paid.messages) ShowMessage(m);
        for (const std::string& m : BankFileNotes(s, paid, StoredBankFirmData())) ShowMessage(m);
    }

    // Each file is written whole beside the old one: a repeated step writes
    // the same payments again.
    std::string ipb;
    if (s.ipbFile) {
        std::vector<tIpbItem> file = paid.ipb;
        tIpbItem total{};
        total.personalNo = std::string(5, ' ');
        total.account = std::string(17, ' ');
        total.bankCode = std::string(4, ' ');
        total.specificSymbol = std::string(10, ' ');
        total.constantSymbol = std::string(4, ' ');
        total.amount = paid.ipbTotal;
        file.push_back(total);
        ipb = BytesOf(file);
    }
    const std::string savings = BytesOf(paid.savingsBank), split = BytesOf(paid.split);
    {
        ScopedDataLock lock(DataPath(kSavingsBankItems), "W");
        if (Status w = Write(kSavingsBankItems, savings); !w) return w;
        MarkBankItems(kSavingsBankItems, paid.savingsBank.empty() ? 0 : key);
    }
    {
        ScopedDataLock lock(DataPath(kIpbItems), "W");
        if (Status w = Write(kIpbItems, ipb); !w) return w;
        MarkBankItems(kIpbItems, paid.ipb.empty() ? 0 : key);
    }
    if (Status w = Write(splitName, split); !w) return w;
    {
        ScopedDataLock lock(DataPath("kbmz.wrk"), "W");
        if (Status w = Write("kbmz.wrk", paid.kbmz); !w) return w;
    }
    if (key == kNetWageKey)
        StoreWageOrderPart({static_cast<std::int64_t>(savings.size()), static_cast<std::int64_t>(ipb.size()),
                            static_cast<std::int64_t>(paid.kbmz.size()), static_cast<std::int64_t>(split.size())});
    if (key == kAdvanceKey && !accounts.empty()) ShowReport("mz73");
    return Status{};
}

void InstallWagePaymentOrder() {
    Modules().Register(handover::kWagePaymentOrder, [](int key) {
        fMZCM73().key = key;
        return MakeWagePaymentOrder(fMZCM73());
    });
}

}  // namespace zido
