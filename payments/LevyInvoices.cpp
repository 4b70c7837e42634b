/*
 * Turns paid levies into received-invoice records and appends them to a series file, behind a
 * short dialogue. OfferLevyInvoices asks for consent and a series, then hands the code to
 * PostLevyInvoices, which collects date, stage, partners, credit accounts and levies under short
 * read locks. Only then does it take the write lock on the series, count the invoices there and
 * let LevyInvoices build the new ones. LevyInvoices touches no file itself: whatever it needs
 * comes in the settings. An invoice's number is its position in the series file, so count, build
 * and write have to stay under the one lock.
 */
#include "payments/LevyInvoices.h"

#include <cstring>

#include "net/NetDataFiles.h"
#include "registers/Cis60.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

// The test is strictly "above": zero, negative amounts and rounding remainders up to 0.001 make no
// invoice, while 0.01 does.
constexpr long double kPaidAbove = 0.001L;

std::string Fit(std::string_view text, std::size_t n) { return FitText(text, n); }

}  // namespace

// Matching is exact and case-sensitive except for the insurers, where the prefix decides, so
// "ZP11" gives "313". The pension and life-insurance codes such as "PFCP" fall through to "000",
// which LevyInvoices takes as "do not look for an account".
std::string LevyInvoiceKey(std::string_view levyCode) {
    if (levyCode == "ZAPO") return "403";
    if (levyCode == "DANZ") return "334";
    if (levyCode == "DANS") return "321";
    if (levyCode == "SOCP") return "310";
    if (levyCode.starts_with("ZP")) return "313";
    return "000";
}

// A code shorter than four characters is taken whole, so "AB" gives "DFDAB.dta"; "ABCDE" is cut
// and gives "DFDABCD.dta".
std::string InvoiceSeriesFile(std::string_view seriesCode) {
    return "DFD" + std::string(seriesCode.substr(0, 4)) + ".dta";
}

std::vector<tReceivedInvoice> LevyInvoices(const std::vector<tLevyAccount>& accounts, const LevyInvoiceSettings& s) {
    std::vector<tReceivedInvoice> out;
    int number = s.invoicesBefore;
    for (const tLevyAccount& a : accounts) {
        // Skipped before the number is raised, so the invoices run on without gaps. An account
        // beginning with a point marks a deleted levy.
        if (a.account.view().starts_with(".") || !(a.amount.value() > kPaidAbove)) continue;
        tReceivedInvoice r{};
        // Raised before use: with 12 invoices already in the series the first new one is 13.
        r.number = FormatNumZero("@@@@", Real48(++number));
        r.variableSymbol = a.variableSymbol.view();
        r.partnerNumber = static_cast<std::uint16_t>(a.partnerNumber);
        r.constantSymbol = a.constantSymbol.view();
        // The levy is due, issued, supplied and received on the day it is
        // recorded; it carries no tax.
        for (PStr<6>* d : {&r.issued, &r.taxableSupply, &r.performed, &r.due, &r.received}) *d = s.today;
        r.paidOn = "      ";
        // The month is the levy's own, the year that of the processing stage.
        r.subject = Fit(a.code.str() + " za " + FormatNumZero("@@", Real48(a.month)) + "/" + s.stageYear, 40);
        r.base1 = r.tax1 = r.base2 = r.tax2 = r.base3 = r.tax3 = Real48(0);
        // The taxed bases and the taxes are all zero, so the whole levy stands as the untaxed part
        // and the total still equals the sum of its parts.
        r.withoutTax = a.amount;
        r.total = a.amount;
        // An order only marks the amount as ordered; the paid amount below stays zero either way.
        r.ordered = s.reflectOrder ? a.amount : Real48(0);
        r.paid = Real48(0);
        r.blocked = " ";
        // Position 1 tells whether the order is reflected, position 0 is set further down to 'Z'
        // once a credit account is found. With both the text is "ZP   ".
        std::string ind = s.reflectOrder ? " P   " : "     ";
        std::string account321 = "000000";
        tPartner partner{};
        // Partner n is entry n - 1, so 3 reads partners[2]. The lower bound matters: 0 would pass
        // the size test and index before the first entry. A number out of range leaves the partner
        // empty.
        const bool inFile = a.partnerNumber >= 1 && static_cast<std::size_t>(a.partnerNumber) <= s.partners.size();
        if (inFile) partner = s.partners[static_cast<std::size_t>(a.partnerNumber) - 1];
        // The supplier is the partner only when the money goes to the
        // partner's account.
        if (RemoveBlanks(a.account.view()) == RemoveBlanks(partner.account.view())) {
            r.firm = Fit(partner.adr1.view(), 30);
            r.adr2 = Fit(partner.adr2.view(), 30);
            r.adr3 = Fit(partner.adr3.view(), 30);
            r.adr4 = Fit(partner.adr4.view(), 30);
            r.ico = Fit(partner.ico.view(), 8);
            r.dic = Fit(partner.dic.view(), 16);
            r.postCode = Fit(partner.postalCode.view(), 5);
        } else {
            // Money going to another account names the levy code as supplier and leaves address
            // and tax numbers blank. The partner number set above and the tax office set below
            // still come from the partner.
            r.firm = Fit(a.code.view(), 30);
            r.adr2 = r.adr3 = r.adr4 = std::string(30, ' ');
            r.ico = std::string(8, ' ');
            r.dic = std::string(16, ' ');
            r.postCode = std::string(5, ' ');
        }
        r.account = a.account.view();
        r.bankCode = a.bankCode.view();
        r.specificSymbol = std::string(10, ' ');
        r.taxOffice = partner.taxOffice.view();
        r.note1 = r.note2 = std::string(50, ' ');
        // The function may be unset, and calling an empty std::function throws, hence the test
        // before the call. A key not found keeps account "000000" and the blank first mark.
        const std::string key = LevyInvoiceKey(a.code.view());
        if (s.creditAccountOf && key != "000")
            if (const std::optional<std::string> credit = s.creditAccountOf(key)) {
                ind[0] = 'Z';
                account321 = Fit(*credit, 6);
            }
        // Stored only now, because the lookup above may have changed both the mark and the
        // account.
        r.ind = ind;
        r.account321 = account321;
        r.centre = "00000";
        out.push_back(r);
    }
    return out;
}

// Whatever fails before the final write leaves the series untouched. With no levy to post the
// result is 0 and the series is written back with the bytes it had.
Result<int> PostLevyInvoices(std::string_view seriesCode, bool reflectOrder) {
    LevyInvoiceSettings s;
    const std::string today = TodayText();  // 'DD.MM.YY'
    // Picks the digits from around the points: "05.03.24" becomes "050324".
    s.today = today.substr(0, 2) + today.substr(3, 2) + today.substr(6, 2);
    std::optional<tProcessingStage> stage;
    // The empty text makes OfferLevyInvoices end without a message of its own.
    if (!ReadStageLocked(stage)) return Status::Failed("");
    s.stageYear = (stage ? *stage : DefaultStage()).year.str();
    s.reflectOrder = reflectOrder;
    {
        ScopedDataLock lock(DataPath("org.dta"), "R");
        // Unlike the key list below, a partner list that cannot be read stops the posting. The
        // records must keep their file order, as the position is the partner number.
        if (Status st = ReadWholeDataRecords("org.dta", s.partners); !st) return st;
    }
    // A key list that cannot be read leaves every invoice on "000000".
    std::vector<tSheetKey> keys;
    {
        ScopedDataLock lock(DataPath("CI60.DTA"), "R");
        if (Status st = ReadWholeDataRecords("CI60.DTA", keys); !st) keys.clear();
    }
    // Holds keys by reference, so keys has to outlive the use of s; both are locals of this
    // function. Of duplicate keys the first one counts.
    s.creditAccountOf = [&keys](std::string_view key) -> std::optional<std::string> {
        for (const tSheetKey& k : keys)
            if (k.key.view() == key) return k.creditAccount.str();
        return std::nullopt;
    };
    std::vector<tLevyAccount> accounts;
    {
        ScopedDataLock lock(DataPath(kLevyFile), "R");
        if (Status st = ReadWholeDataRecords(kLevyFile, accounts); !st) return st;
    }
    const std::string name = InvoiceSeriesFile(seriesCode);
    const std::string path = DataPath(name);
    // Held until the function returns. Were it released between counting and writing, two stations
    // could both find 12 invoices, both number from 13, and the later write would drop the other's
    // invoices.
    ScopedDataLock lock(path, "W");
    if (!lock.Granted()) return Status::Failed("Soubor "_cp + name + " právě používá jiný uživatel, faktury nejsou zapsány."_cp);
    std::string bytes;
    // A size not above zero leaves bytes empty, and the series starts with invoice 1.
    if (FileSizeRetry(path) > 0)
        if (const int rc = ReadWholeFile(path, bytes))
            return Status::Failed("Chyba "_cp + std::to_string(rc) + " při čtení souboru "_cp + name, rc);
    // The count comes from the size, so a partial record would give wrong numbers and shift every
    // record appended behind it.
    if (bytes.size() % sizeof(tReceivedInvoice) != 0)
        return Status::Failed("Soubor "_cp + name + " je poškozen (neúplná věta), faktury nejsou zapsány."_cp);
    s.invoicesBefore = static_cast<int>(bytes.size() / sizeof(tReceivedInvoice));
    const std::vector<tReceivedInvoice> invoices = LevyInvoices(accounts, s);
    // Checked before anything is written, and for the batch as a whole: 9995 stored and 5 new
    // invoices are refused together, 4 new ones just fit.
    if (s.invoicesBefore + static_cast<int>(invoices.size()) > kInvoicesPerSeries)
        return Status::Failed("Řada "_cp + name + " by měla víc než 9999 faktur, faktury nejsou zapsány."_cp);
    // The record's memory layout is the file format; a member added or resized would make existing
    // series unreadable.
    for (const tReceivedInvoice& r : invoices) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    if (const int rc = WriteWholeFile(path, bytes))
        return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu souboru "_cp + name, rc);
    return static_cast<int>(invoices.size());
}

void OfferLevyInvoices() {
    if (!AskYesNo(10, 10, " Zapsat do DF ")) return;
    const auto* choose = Modules().Find(handover::kChooseInvoiceSeries);
    // Covers both cases: nothing registered under the name, and an empty function registered.
    if (!choose || !*choose) {
        ShowNotAvailable("Zapsat do DF");
        return;
    }
    const auto chooseSeries = *choose;  // a copy: the list may change the registry
    const std::optional<std::string> code = chooseSeries();
    // No series chosen ends the offer with nothing written.
    if (!code) return;
    const bool reflectOrder = AskYesNo(10, 10, "Promítnout plat.příkaz do faktur"_cp);
    if (Result<int> posted = PostLevyInvoices(*code, reflectOrder); !posted) {
        if (!posted.error().empty()) ShowMessage(posted.error());
        return;
    }
    // The invoices are already stored here, so a missing viewer passes without a message.
    if (const auto* show = Modules().Find(handover::kShowInvoiceSeries); show && *show) {
        const auto showSeries = *show;
        showSeries(*code);
    }
}

}  // namespace zido
