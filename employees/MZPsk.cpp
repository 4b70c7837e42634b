#include "employees/MZPsk.h"

#include "employees/MzPS.h"
#include "employees/EmployeeSort.h"
#include "services/common/identifiers.h"
#include "services/common/text.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/recfile.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

bool InGroup(const tDeductionAccount& a) { return IsNonZero(a.coefficient); }
bool StartsGroup(const tDeductionAccount& a) { return a.key == 64 && InGroup(a); }

}  // namespace

bool HasConcurrentExecutions(std::span<const tDeductionAccount> accounts) {
    for (const tDeductionAccount& a : accounts)
        if (StartsGroup(a)) return true;
    return false;
}

std::string ZeroSumMessage(std::string_view personalNo) {
    return "Součet částek souběžných exekucí u osč "_cp + std::string(personalNo) +
           " je nulový, koeficienty jsou 0"_cp;
}

CoefficientOutcome RecomputeCoefficients(std::span<tDeductionAccount> accounts) {
    CoefficientOutcome out;
    const std::size_t n = accounts.size();
    for (std::size_t first = 0; first < n;) {
        if (!StartsGroup(accounts[first])) {
            ++first;
            continue;
        }
        std::size_t end = first + 1;
        while (end < n && accounts[end].personalNo.view() == accounts[first].personalNo.view() &&
               InGroup(accounts[end]))
            ++end;
        long double sum = 0;
        for (std::size_t i = first; i < end; ++i) sum += static_cast<long double>(accounts[i].amount);
        if (sum == 0) out.zeroSumEmployees.push_back(accounts[first].personalNo.str());
        for (std::size_t i = first; i < end; ++i) {
            const long double share = sum == 0 ? 0.0L : static_cast<long double>(accounts[i].amount) / sum;
            accounts[i].coefficient = Real48(share);
            out.written.push_back(static_cast<int>(i + 1));
        }
        first = end;
    }
    return out;
}

bool RecomputeCoefficientsOfFile(bool ask) {
    std::vector<tDeductionAccount> accounts;
    {
        tRecFile f;
        if (!RecFileOpen(f, "PSK.dta", 'I', sizeof(tDeductionAccount))) return false;
        while (!RecFileEof(f)) {
            accounts.emplace_back();
            RecFileRead(f, &accounts.back());
        }
        RecFileClose(f);
    }
    if (!HasConcurrentExecutions(accounts)) return false;
    if (ask && !AskYesNo(20, 10, "Přepočítat koeficienty u souběžných exekucí?"_cp)) return false;

    ScopedDataLock lock(DataPath(kDeductionAccountsLock), "W");
    // Read again under the lock: another station may have added meanwhile.
    accounts.clear();
    tRecFile f;
    if (!RecFileOpen(f, "PSK.dta", 'U', sizeof(tDeductionAccount))) return false;
    while (!RecFileEof(f)) {
        accounts.emplace_back();
        RecFileRead(f, &accounts.back());
    }
    const CoefficientOutcome outcome = RecomputeCoefficients(accounts);
    for (int n : outcome.written) {
        RecFileSeek(f, n);
        RecFileWrite(f, &accounts[static_cast<std::size_t>(n - 1)]);
    }
    RecFileClose(f);
    for (const std::string& pno : outcome.zeroSumEmployees) ShowMessage(ZeroSumMessage(pno));
    return true;
}

// ---- the window ----

namespace {

constexpr int kPersonalNoField = 1, kKeyField = 2, kSequenceField = 3, kAmountField = 4, kBankAccountField = 5, kBankCodeField = 6,
              kCaseNumberField = 10, kClaimTypeField = 11, kCoefficientField = 14;

bool PensionKey(std::uint16_t key) { return key == 318 || key == 319; }

}  // namespace

TfMZPsk::TfMZPsk()
    : TfEmployeeItemList("fMZPsk", EmployeeSortJob::DeductionAccounts, kDeductionAccountsLock, "Chyba pri sortu") {}

TfMZPsk& fMZPsk() {
    static TfMZPsk window;
    return window;
}

void TfMZPsk::OpenList() {
    DeclareFields(kDeductionAccountFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = std::string(kDeductionAccountsFile),
           .listCaption = " Konta pro srážky "_cp,
           .listKeyLine = " Enter=Výběr  F4=přidej  F5=přepočet koeficientů  Mezera=oprav  F10=menu  Esc=konec"_cp,
           .editCaption = " Bankovní konto "_cp,
           .editKeyLine = " F2=zápis na disk  Esc=ven "_cp,
           .list = {27, 6, 87, 30},
           .edit = {24, 8, 90, 7 + 24},
           .startRow = 99999,
           .counter = AppendCounter::Kept});
    SetCaption("Konta pro srážky"_cp);
    for (int f : {kPersonalNoField, kKeyField, kSequenceField, kClaimTypeField}) FieldState[f] = 0;
    Fields[kCoefficientField].Label = std::string(kCoefficientCaption);
    PackFields();
    template_ = rec_;
}

int TfMZPsk::FindAccount(std::string_view personalNo, std::uint16_t key, std::uint8_t sequence) {
    ReopenFile();
    return FindDeductionAccount(Table(), personalNo, key, sequence);
}

void TfMZPsk::RecordKey(int row, std::string& key) {
    ReadRecord(row);
    key = rec_.personalNo.str();
}

void TfMZPsk::EditRecord() { EditWith({kPersonalNoField}); }

void TfMZPsk::NewRecord(int code) {
    AddUnderLock(code, [this] { rec_ = template_; });
}

void TfMZPsk::ShowLegalFields() {
    const bool pension = PensionKey(rec_.key);
    SetFieldNote(9, pension ? "ÚDAJE KE SMLOUVÁM O DŮCHODOVÉM nebo ŽIVOTNÍM PŘIPOJIŠĚNÍ A SPOŘENÍ"_cp
                            : std::string(kDeductionAccountFields[8].helpText));
    Fields[kCaseNumberField].Label = pension ? "Číslo smlouvy  "_cp : "Číslo jednací  "_cp;
    Fields[kClaimTypeField].Label = pension ? std::string() : "Typ pohledávky "_cp;
    Fields[kCoefficientField].Label = pension ? std::string() : std::string(kCoefficientCaption);
    FieldState[kClaimTypeField] = pension ? -1 : 0;
    FieldState[kCoefficientField] = pension ? -1 : 1;
}

void TfMZPsk::EditWindowActivated() { ShowLegalFields(); }

void TfMZPsk::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    SetFieldEditText(field, text);
    if (field == kAmountField) {
        const bool legal = rec_.key == 57 || rec_.key == 64 || rec_.key == 66 || PensionKey(rec_.key);
        for (int f = kCaseNumberField; f <= kCoefficientField; ++f) FieldState[f] = legal ? 1 : 0;
        FieldState[kClaimTypeField] = 0;  // the claim type comes from the standing item
        if (PensionKey(rec_.key)) FieldState[kCoefficientField] = 0;
    }
    if (field == kBankAccountField) CheckAccountField(field, text);
    if (field == kBankCodeField) CheckBankCodeField(field, text);
}

void TfMZPsk::RecomputeCoefficients() {
    if (RecomputeCoefficientsOfFile(true)) {
        ReopenFile();
        Redraw();
    }
}

}  // namespace zido
