#include "employees/MZsoudyakt.h"

#include <algorithm>

#include "employees/EmployeeSort.h"
#include "platform/forms/keys.h"
#include "services/common/identifiers.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kExecPersonalNoField = 1, kExecBankAccountField = 5, kExecBankCodeField = 6, kExecPeriodField = 16;

// The fields of the deduction accounts, the last one the month paid.
const std::vector<RecordField>& PaymentFields() {
    static const std::vector<RecordField> fields = [] {
        std::vector<RecordField> f(std::begin(kDeductionAccountFields), std::end(kDeductionAccountFields));
        f[kExecPeriodField - 1].caption = "Platba za MM/RRRR";
        return f;
    }();
    return fields;
}

std::string Key3(std::uint16_t key) { return FormatNumZero("@@@", Real48(key)); }
std::string Seq2(std::uint8_t sequence) { return FormatNumZero("@@", Real48(sequence)); }
std::string YearMonth(const tDeductionAccount& p) {
    const std::string period = p.note2.str();
    return period.substr(3, 4) + period.substr(0, 2);
}

std::string ModeKey(const tDeductionAccount& p, int mode) {
    const std::string pno = p.personalNo.str(), key = Key3(p.key), seq = Seq2(p.sequence);
    switch (mode) {
        case 2: return key + pno + seq + YearMonth(p);
        case 3: return YearMonth(p) + pno + key + seq;
        case 4: return YearMonth(p) + key + pno + seq;
        default: return CourtPaymentSortKey(p);
    }
}

}  // namespace

void SortCourtPayments(std::vector<tDeductionAccount>& payments, int mode) {
    std::stable_sort(payments.begin(), payments.end(), [mode](const tDeductionAccount& a, const tDeductionAccount& b) {
        return ModeKey(a, mode) < ModeKey(b, mode);
    });
}

TfMZsoudyakt::TfMZsoudyakt()
    : TfEmployeeItemList("fMZsoudyakt", EmployeeSortJob::CourtPayments, kCourtPaymentsLock, "Chyba pri sortu") {}

TfMZsoudyakt& fMZsoudyakt() {
    static TfMZsoudyakt window;
    return window;
}

void TfMZsoudyakt::OpenList() {
    DeclareFields(PaymentFields());
    UseRecordBuffers(rec_, shown_);
    names_.Load();
    Setup({.file = std::string(kCourtPaymentsFile),
           .listCaption = " Konta pro srážky "_cp,
           .listKeyLine = " Enter=Výběr  F4=přidej  Mezera=oprav  F10=opis  Esc=konec"_cp,
           .editCaption = " Přehled plateb "_cp,
           .editKeyLine = " F2=zápis na disk  Esc=ven "_cp,
           .list = {27, 6, 87, 30},
           .edit = {10, 2, 100, 22},
           .startRow = 99999,
           .counter = AppendCounter::Kept});
    SetCaption("Údržba seznamu plateb"_cp);
    PackFields();
    template_ = rec_;
}

void TfMZsoudyakt::RecordKey(int row, std::string& key) {
    ReadRecord(row);
    key = rec_.personalNo.str();
}

void TfMZsoudyakt::Help(int) { ShowHelpTopic("\\mz8\\mz", "Platby - soudy"); }

void TfMZsoudyakt::EditRecord() { EditWith({kExecPersonalNoField}); }

void TfMZsoudyakt::NewRecord(int code) {
    AddUnderLock(code, [this] { rec_ = template_; });
}

void TfMZsoudyakt::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    SetFieldEditText(field, text);
    if (field == kExecBankAccountField) CheckAccountField(field, text);
    if (field == kExecBankCodeField) CheckBankCodeField(field, text);
}

void TfMZsoudyakt::KeyF10(int) {
    // The key is taken: no menu of the list after the listing.
    KeyCode = 0;
    if (StandingItemsFromEmployee() == 1) {
        ShowMessage("NEPOVOLENÁ AKCE. Přistup z aktualizace pracovníků není povolen."_cp);
        return;
    }
    const int mode = ChooseFromList(
        30, 10, NoHelp, {"*osobních čísel"_cp, "klíčů ML"_cp, "období a os.čísel"_cp, "období a klíčů ML"_cp},
        " OPIS PODLE "_cp);
    if (mode >= 1) PrintPayments(mode);
}

void TfMZsoudyakt::PrintPayments(int mode) {
    if (mode == 1) SortFile();
    ReopenFile();
    std::vector<tDeductionAccount> payments;
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (mode == 1 || rec_.bankAccount.view() != kDeletedAccount) payments.push_back(rec_);
    }
    if (mode >= 2) SortCourtPayments(payments, mode);
    const std::string report = mode == 1 ? "MZSOUDY1" : "MZSOUDY2";
    OpenReport(report, 130);
    ItemListingPages pages(
        "Přehled placení srážek přikázaných soudem - klíče ML 357,361.362,363,364"_cp,
        "  Osč Jméno                        Kl  Pč MM/RRRR       Částka   Účet                  Kód  Var.symbol K.S. Spec.symbol"_cp,
        ItemListingPages::kPayeeCsvColumns);
    if (RowCount < 1) {
        ReportLine("Nejsou data");
    } else {
        const std::string totalPrefix = std::string(45, ' ') + "** ";
        const bool byKey = mode == 2 || mode == 4;
        long double subtotal = 0, total = 0;
        std::string group;
        bool first = true;
        for (const tDeductionAccount& p : payments) {
            const std::string value = byKey ? Key3(p.key) : p.personalNo.str();
            if (!first && value != group) {
                pages.Total(subtotal, totalPrefix);
                total += subtotal;
                subtotal = 0;
            }
            group = value;
            first = false;
            std::string name = names_.Of(p.personalNo.view());
            name.resize(28, ' ');
            pages.Line(p.personalNo.str() + " " + name + " " + Key3(p.key) + " " + Seq2(p.sequence) + " " +
                       p.note2.str().substr(0, 7) + " " + FormatNumZero("##########.##", p.amount) + "   " +
                       p.bankAccount.str() + " " + p.bankCode.str() + " " + p.variableSymbol.str() + " " +
                       p.constantSymbol.str() + " " + p.specificSymbol.str());
            subtotal += static_cast<long double>(p.amount);
            if (!CutBlanks(p.caseNumber.str() + p.note1.str()).empty())
                pages.Line(std::string(5, ' ') + " " + std::string(28, ' ') + " " + "Č.J.: "_cp + p.caseNumber.str() +
                           " " + p.note1.str());
        }
        pages.Total(subtotal, totalPrefix);
        total += subtotal;
        pages.Total(total, totalPrefix);
    }
    CloseReport();
    ShowReport(report);
}

}  // namespace zido
