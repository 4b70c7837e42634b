#include "payments/SplitPayments.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "employees/Employee.h"
#include "employees/EmployeeScramble.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "registers/BankKody.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/filesort.h"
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
#include "ui/base/Handovers.h"

namespace zido {

namespace {

constexpr long double kSplitPaidAbove = 0.001L;

std::string Key3(const tSplitPaymentLine& l) { return FormatNumZero("@@@", Real48(static_cast<long double>(l.key))); }

}  // namespace

std::string SplitPaymentFile() { return "MZCMPP" + Settings().UserCode.substr(0, 8) + ".wrk"; }

std::string SplitOrderReport(bool names) {
    return (names ? "MZPPJM" : "MZPP") + Settings().UserCode.substr(0, 6);
}

int SplitOrderRows() {
    const int rows = StrToIntLoose(ParGet(DataPath("MZ.PAR"), "RADKYPL"));
    if (rows <= 0) return 10;
    return std::min(rows, 100);
}

std::vector<SplitOrderPage> SplitOrderPages(const std::vector<tSplitPaymentLine>& lines, int rows, bool names) {
    const std::size_t perPage = static_cast<std::size_t>(std::max(rows, 0)) + 1;
    std::vector<SplitOrderPage> pages;
    std::vector<PaymentItem> items;
    std::vector<std::string> notes;
    const auto flush = [&] {
        if (items.empty()) return;
        items.resize(perPage, PaymentItem{std::string(20, ' '), "    ", std::string(10, ' '), "    ", std::string(10, ' '), 0});
        pages.push_back({PreparePaymentOrder(std::move(items), ""), notes});
        items.clear();
        notes.clear();
    };
    for (const tSplitPaymentLine& l : lines) {
        if (items.size() == perPage) flush();
        items.push_back({l.account.str(), l.bankCode.str(), l.variableSymbol.str(), l.constantSymbol.str(),
                         l.specificSymbol.str(), l.amount.value()});
        notes.push_back(names ? l.name.str() : l.personalNo.str());
    }
    flush();
    return pages;
}

std::string PayingAccountText(std::string_view account, std::string_view bankCode, std::string_view bankName) {
    return (RemoveBlanks(account) + "/" + std::string(bankCode) + " " + std::string(bankName)).substr(0, 30);
}

std::string SplitTotalsText(long double all, long double marked) {
    return "Celkem:         "_cp + FormatNum("### ### ###.##-", Real48(all)) + "\n" + "Právě označeno: "_cp +
           FormatNum("### ### ###.##-", Real48(marked));
}

TfMzcmpp::TfMzcmpp() {
    forms::MenuItem& order = PopupMenu1.Add("H1", "Platební příkaz"_cp);
    order.OnClick([this] { PrintOrders(false); });
    SetPopupMenu(&PopupMenu1);
    totals_ = &Add<forms::Label>("lCelkem");
    marked_ = &Add<forms::Label>("lOznaceno");
    warning_ = &Add<forms::Label>("lPozor");
    forms::Font red;
    red.colour = 0x0000FF;
    red.bold = true;
    warning_->SetFont(red);
    warning_->SetCaption(
        "ZA SPRÁVNOST PLATEBNÍCH PŘÍKAZŮ ZDE VYTVÁŘENÝCH SI RUČÍTE SAMI ! (nahrazují sestavy MZ73 A MZ78)"_cp);
}

void TfMzcmpp::BeforeSetup(SoubSetup& setup) { setup.file = SplitPaymentFile(); }

void TfMzcmpp::OpenList() {
    // The payer's texts of the orders: the due date, the place and date of
    // issue, confirmed in the company window's dialog when asked for.
    TfMzFma& company = fMzFma();
    company.LoadCompany();
    const std::string par = DataPath("MZ.PAR");
    const bool texts = UpperCz(RemoveBlanks(ParGet(par, "SPLATPP"))) == "A";
    if (texts) company.KeyF6(0);
    company.Finish();
    head_ = PaymentOrderHead{};
    payer_ = {};
    head_.dueDate = std::string(10, ' ');
    if (texts) {
        head_.dueDate = ParGet(par, "SPLAT_PP");
        head_.placeAndDate = CutBlanksRight(ParGet(par, "MISTO_PP")) + " " + ParGet(par, "DATUM_PP");
    }
    ExtraLines = 2;
    TfCodeList::OpenList();
    NewAllowed = false;
    DeleteAllowed = false;
    PlaceOnSearchLine(*totals_, 12, 31);
    ShowTotals();
}

void TfMzcmpp::ShowTotals() {
    long double all = 0, marked = 0;
    for (const ShownRow row : RowsToActOn(RowScope::kAll)) {
        tSplitPaymentLine l{};
        if (ReadBlock(RowToRecord(row.n), {reinterpret_cast<char*>(&l), sizeof l}) != 0) continue;
        all += l.amount.value();
        if (IsShownRowMarked(row)) marked += l.amount.value();
    }
    // The marked total under the total, the warning under both.
    const std::string text = SplitTotalsText(all, marked);
    const std::size_t cut = text.find('\n');
    totals_->SetCaption(text.substr(0, cut));
    marked_->SetCaption(text.substr(cut + 1));
    marked_->SetBounds(totals_->Left(), totals_->Top() + forms::kCellHeight, totals_->Width(), totals_->Height());
    warning_->SetBounds(0, totals_->Top() + 2 * forms::kCellHeight, ClientWidth(), totals_->Height());
}

void TfMzcmpp::AfterRefresh() {
    TfCodeList::AfterRefresh();
    ShowTotals();
}

void TfMzcmpp::RowMarkToggled() {
    TfCodeList::RowMarkToggled();
    ShowTotals();
}

void TfMzcmpp::Sort(bool bankFirst) {
    if (RowCount < 1) return;
    const std::string path = FilePath();
    SortParams params;
    params.recordSize = sizeof(tSplitPaymentLine);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    const auto key = [bankFirst](const char* record) {
        tSplitPaymentLine l;
        std::memcpy(&l, record, sizeof l);
        return bankFirst ? l.bankCode.str() + Key3(l) : Key3(l) + l.bankCode.str();
    };
    std::string bytes;
    const SortResult sorted = SortIntoFile(
        params,
        [&](tSrtRecord& s) {
            if (ReadWholeFile(path, bytes) != 0) return;
            for (std::size_t at = 0; at + sizeof(tSplitPaymentLine) <= bytes.size(); at += sizeof(tSplitPaymentLine))
                s.Add(bytes.data() + at);
        },
        SortLess([key](const char* a, const char* b) { return key(a) < key(b); }), path);
    if (!sorted.ok()) ShowMessage(sorted.message);
    ReopenFile();
    GoToRow(1, static_cast<int>(RowPlacement::kTop));
}

void TfMzcmpp::KeyF5(int) { Sort(true); }
void TfMzcmpp::KeyF6(int) { Sort(false); }

void TfMzcmpp::KeyF9(int) {
    ReopenFile();
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        rec_.payingAccount = std::string(30, ' ');
        WriteRecord(n);
    }
    GoToRow(CurrentRow, static_cast<int>(RowPlacement::kKeepGridRow));
}

void TfMzcmpp::KeyF10(int) {
    // The key is the order's: the list's menu does not follow it.
    KeyCode = 0;
    PrintOrders(false);
}

void TfMzcmpp::Appearance(int) { PrintOrders(true); }

void TfMzcmpp::PrintOrders(bool names) {
    if (RowCount < 1) return;
    TfBankKody& banks = fBankKody();
    banks.OpenList();
    if (banks.ShowModal() == forms::ModalResult::kOk && banks.GetCurrentRow() > 0) {
        banks.ReadRecord(banks.GetCurrentRow());
        payer_ = {banks.Record().bankName.str(), banks.Record().account.str(), banks.Record().bankCode.str()};
    }
    banks.Finish();
    std::map<std::string, std::string> employeeNames;
    if (names) {
        ScopedDataLock lock(DataPath(kCurrentEmployeeFile), "R");
        std::string bytes;
        if (FileSizeRetry(DataPath(kCurrentEmployeeFile)) > 0 && ReadWholeFile(DataPath(kCurrentEmployeeFile), bytes) == 0)
            for (tEmployee e : RecordsOfBytes<tEmployee>(bytes)) {
                if (ScrambleSwitch()) UnscrambleEmployee(e);
                employeeNames.emplace(UpperCz(e.personalNo.view()), e.name.str());
            }
    }
    const int rows = SplitOrderRows();
    const std::string report = SplitOrderReport(names);
    PaymentOrderHead head = head_;
    head.bankName = payer_.bankName;
    head.branch = std::string(20, ' ');
    head.account = payer_.account;
    head.bankCode = payer_.bankCode;
    head.period = "";
    const std::string paying = PayingAccountText(payer_.account, payer_.bankCode, payer_.bankName);
    OpenReport(report, 94);
    ReopenFile();
    std::vector<tSplitPaymentLine> page;
    const auto print = [&] {
        for (const SplitOrderPage& p : SplitOrderPages(page, rows, names))
            PrintPaymentOrder(head, p.order, [&p](std::size_t i) { return i < p.notes.size() ? p.notes[i] : ""; });
        page.clear();
    };
    for (const ShownRow row : MarkedRows()) {
        const int n = row.n;
        if (static_cast<int>(page.size()) > rows) print();
        ReadRecord(n);
        tSplitPaymentLine line = rec_;
        if (names && CutBlanks(rec_.name.view()).empty()) {
            const auto found = employeeNames.find(UpperCz(rec_.personalNo.view()));
            if (found != employeeNames.end()) {
                rec_.name = found->second;
                line.name = found->second;
            } else {
                line.name = rec_.personalNo.view();
            }
        }
        rec_.payingAccount = FitText(paying, 30);
        WriteRecord(n);
        UnmarkShownRow(row);
        page.push_back(line);
    }
    print();
    CloseReport();
    ShowReport(report);
    GoToRow(CurrentRow, static_cast<int>(RowPlacement::kKeepGridRow));
}

TfMzcmpp& fMzcmpp() {
    static TfMzcmpp window;
    return window;
}

void InstallSplitPayments() {
    Modules().Register(handover::kPaymentSplit, [] {
        TfMzcmpp& list = fMzcmpp();
        list.OpenList();
        list.ShowModal();
        list.Finish();
    });
}

}  // namespace zido
