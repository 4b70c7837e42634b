/*
 * Prints the bulk payment order for the month's levies and runs the steps around it.
 * PrintBulkLevyOrder reads the accounts, stops if a payable one lacks its bank connection, and has
 * the payer's own connection confirmed. LevyOrderPages then cuts the payable levies into pages,
 * passing each through a fund step that may change the payment item, and PrintLevyOrderPages
 * writes the pages and the grand total to the open report. After the report has been shown, the
 * levies are offered as received invoices and the marked fund media are copied.
 */
#include "payments/LevyOrder.h"

#include <algorithm>
#include <optional>

#include "payments/FundMedia.h"
#include "payments/LevyInvoices.h"
#include "registers/MzFma.h"
#include "services/common/ProcessingStage.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"

namespace zido {

namespace {

// Has to equal the limit in LevyInvoices.cpp, or the order and the invoices would cover different
// levies.
constexpr long double kPaidAbove = 0.001L;

// The list window marks a deleted account by a point in the account field; the record stays in the
// file until it is tidied.
bool Deleted(const tLevyAccount& r) { return r.account.view().starts_with("."); }

template <class R>
Result<std::vector<R>> ReadRecordsOf(std::string_view name) {
    const std::string path = DataPath(name);
    // A missing or empty file counts as no records, not as an error. The caller holds the lock.
    if (FileSizeRetry(path) <= 0) return std::vector<R>{};
    std::string bytes;
    if (const int rc = ReadWholeFile(path, bytes)) return Status::Failed(RecordFileError(" cte soubor: ", name, rc), rc);
    return RecordsOfBytes<R>(bytes);
}

}  // namespace

std::string LevyInsurerName(std::string_view code, const std::vector<tHealthInsurer>& insurers) {
    // The padding keeps position 2 within the string even for an empty code; std::string::substr
    // throws beyond the end. "ZP21" gives "21".
    const std::string number = (std::string(code) + "00").substr(2, 2);
    std::string name;
    for (const tHealthInsurer& i : insurers)
        if (i.insurerNo.view() == number) name = std::string(i.insurerName.view().substr(0, 10));
    return name;
}

// Looks only at levies that would be paid, so an unused account with amount 0 may stay without a
// bank connection. Either field missing is enough to be listed.
std::vector<std::string> LeviesWithoutAccount(const std::vector<tLevyAccount>& accounts) {
    std::vector<std::string> codes;
    for (const tLevyAccount& a : accounts) {
        if (Deleted(a) || !(static_cast<long double>(a.amount) > kPaidAbove)) continue;
        if (CutBlanks(a.account.view()).empty() || CutBlanks(a.bankCode.view()).empty())
            codes.push_back(CutBlanks(a.code.view()));
    }
    return codes;
}

std::vector<tHealthInsurer> HealthInsurersOnFile() {
    ScopedDataLock lock(DataPath("zdravpoj.dta"), "R");
    Result<std::vector<tHealthInsurer>> read = ReadRecordsOf<tHealthInsurer>("zdravpoj.dta");
    // The error is dropped on purpose of the result type: callers get an empty list and print
    // codes without names.
    return read ? std::move(read.value()) : std::vector<tHealthInsurer>{};
}

std::vector<LevyOrderPage> LevyOrderPages(const std::vector<tLevyAccount>& accounts, int rows,
                                          std::string_view stageMonth, const std::vector<tHealthInsurer>& insurers,
                                          const LevyFundStep& fundStep) {
    // One item more than rows, and at least one: 9 rows give 10 items, a negative count gives 1. A
    // zero here would mean that no page ever counts as full.
    const std::size_t perPage = static_cast<std::size_t>(std::max(rows, 0)) + 1;
    std::vector<LevyOrderPage> pages;
    std::vector<PaymentItem> items;
    std::vector<std::string> names;
    std::string month;
    auto flush = [&] {
        // Keeps the closing flush from adding an empty page when the last levy has just filled
        // one.
        if (items.empty()) return;
        LevyOrderPage page;
        const std::vector<std::string> codes = names;
        // A short page is filled up with blank items of amount 0, so PreparePaymentOrder gets
        // perPage items each time. The notes are not padded.
        items.resize(perPage, PaymentItem{std::string(20, ' '), "    ", std::string(10, ' '), "    ", std::string(10, ' '), 0});
        page.order = PreparePaymentOrder(std::move(items), stageMonth);
        // The variable is overwritten by every levy, so a page carries the month of the last levy
        // put on it.
        page.month = month;
        page.notes = codes;
        pages.push_back(std::move(page));
        items.clear();
        names.clear();
    };
    std::vector<std::string> insurerNames;
    for (const tLevyAccount& a : accounts) {
        const long double amount = static_cast<long double>(a.amount);
        if (Deleted(a) || !(amount > kPaidAbove)) continue;
        month = a.month == 0 ? "  " : FormatNum("##", Real48(static_cast<long double>(a.month)));
        PaymentItem item{a.account.str(), a.bankCode.str(), a.variableSymbol.str(), a.constantSymbol.str(),
                         std::string(10, ' '), amount};
        // Runs before the item is stored, so its changes reach the printed order. It is called
        // once for each payable levy, in file order, and may be left unset.
        if (fundStep) fundStep(a, item);
        items.push_back(std::move(item));
        const std::string code = a.code.str();
        // Whether a page is collective is known only once its order is prepared, so code and name
        // are kept apart by a tab until then. The tab is added for codes without a name as well,
        // so the split below finds one.
        names.push_back(code.starts_with("ZP") ? code + "\t" + LevyInsurerName(code, insurers) : code + "\t");
        if (items.size() == perPage) flush();
    }
    // Closes the last page, which is usually not full.
    flush();
    // The last column: the code alone on a single order, the code and the
    // name on a collective one.
    for (LevyOrderPage& page : pages)
        for (std::string& note : page.notes) {
            const std::size_t tab = note.find('\t');
            // A collective order joins both parts, a single one keeps what stands before the tab.
            note = page.order.collective ? note.substr(0, tab) + note.substr(tab + 1) : note.substr(0, tab);
        }
    return pages;
}

void PrintLevyOrderPages(const PaymentOrderHead& head, const std::vector<LevyOrderPage>& pages) {
    long double total = 0;
    for (const LevyOrderPage& page : pages) {
        // A copy for each page, because the period differs from page to page while the rest of the
        // head is shared.
        PaymentOrderHead h = head;
        h.period = page.month;
        // Rows filled up with blank items have no note: with 4 levies on a page of 10, indexes 4
        // to 9 get an empty text.
        PrintPaymentOrder(h, page.order, [&page](std::size_t i) { return i < page.notes.size() ? page.notes[i] : ""; });
        total += page.order.total;
    }
    // The sum over all pages, written once at the end, and also when there are no pages.
    ReportLine(std::string(75, ' ') + FormatNum("############", Real48(total)));
}

Status PrintBulkLevyOrder() {
    std::vector<tLevyAccount> accounts;
    {
        ScopedDataLock lock(DataPath(kLevyFile), "R");
        Result<std::vector<tLevyAccount>> read = ReadRecordsOf<tLevyAccount>(kLevyFile);
        if (!read) return read.status();
        accounts = std::move(read.value());
    }
    // Nothing to pay is a success without a message.
    if (accounts.empty()) return Status{};
    // A single incomplete levy stops the whole order. The message is shown here and success
    // returned, so the caller does not report it again.
    if (const std::vector<std::string> missing = LeviesWithoutAccount(accounts); !missing.empty()) {
        std::string codes;
        for (const std::string& c : missing) codes += (codes.empty() ? "" : ", ") + c;
        ShowMessage("Platební příkaz nevznikl: "_cp + (missing.size() == 1 ? std::string("odvod ") : std::string("odvody ")) + codes +
                    (missing.size() == 1 ? std::string(" nemá"_cp) : std::string(" nemají"_cp)) +
                    " vyplněn bankovní účet nebo kód banky. Doplňte je v seznamu odvodů (Mezera = oprava)."_cp);
        return Status{};
    }
    // The stage is only read here: a missing one stands for its default
    // and is not written by an order.
    std::optional<tProcessingStage> stored;
    // The empty text keeps PrintBulkOrder silent.
    if (!ReadStageLocked(stored)) return Status::Failed("");
    const tProcessingStage stage = stored ? *stored : DefaultStage();
    const std::string par = DataPath("MZ.PAR");
    const bool orderTexts = UpperCz(RemoveBlanks(ParGet(par, "SPLATPP"))) == "A";
    // The payer's bank connection is shown to be checked before anything is
    // paid; the order pays from the record as the window left it.
    TfMzFma& window = fMzFma();
    window.LoadCompany();
    window.EditRecord();
    const bool cancelled = window.Cancelled();
    if (!cancelled && window.GetRowCount() >= 1) window.ReadRecord(1);
    // Copied while the window still holds the record, as the order is built after Finish.
    const tCompany company = window.Record();
    if (!cancelled && orderTexts) window.KeyF6(0);
    // Called after a cancel too, so the window is closed before the function returns.
    window.Finish();
    if (cancelled) return Status{};
    // An insurer list that cannot be read leaves the names blank.
    const std::vector<tHealthInsurer> insurers = HealthInsurersOnFile();
    PaymentOrderHead head;
    head.bankName = company.bankName.str();
    head.branch = company.bankBranch.str();
    head.account = company.accountNumber.str();
    head.bankCode = company.bankCode.str();
    head.dueDate = std::string(10, ' ');
    if (orderTexts) {
        // Read only after the window's KeyF6 step above has run; without the texts the due date
        // stays ten blanks.
        head.dueDate = ParGet(par, "SPLAT_PP");
        head.placeAndDate = CutBlanksRight(ParGet(par, "MISTO_PP")) + " " + ParGet(par, "DATUM_PP");
    }
    ShowMessage(" Za obsah platebního příkazu, který právě tvoříte, si ručíte sami."_cp);
    // One run serves the whole order: the steps made page by page feed it, and CopyMarked at the
    // end works on the same object.
    FundMediaRun media;
    // Captures by reference, which holds because LevyOrderPages calls it only while running and
    // does not keep it.
    const auto fundStep = [&](const tLevyAccount& a, PaymentItem& item) {
        FundStepInput in;
        in.companyIco = company.ico.str();
        in.companyName = company.companyName.str();
        in.year = stage.year.str();
        in.stageMonth = StrToIntLoose(stage.month.view());
        in.levyMonth = a.month;
        in.count = StrToIntLoose(JobGetIn(DataPath(""), a.code.view()));
        media.Step(a.code.view(), item, in);
    };
    OpenReport(std::string(kLevyOrderReport), 94);
    // The pages are an argument, so every fund step is finished before the first line is printed.
    PrintLevyOrderPages(head, LevyOrderPages(accounts, PaymentOrderRows(), stage.month.view(), insurers, fundStep));
    CloseReport();
    ShowReport(std::string(kLevyOrderReport));
    // Reads the levy file again for itself. Its outcome is not returned, so the copying below
    // follows even when no invoices were posted.
    OfferLevyInvoices();
    media.CopyMarked();
    return Status{};
}

}  // namespace zido
