// The own-account window and the conversion of older files.
#include "registers/BankKody.h"

#include <cstring>
#include <vector>

#include "platform/forms/form.h"
#include "registers/Cis10.h"
#include "registers/Kl.h"
#include "registers/KodyBank.h"
#include "registers/Lookups.h"
#include "services/common/fileops.h"
#include "services/common/identifiers.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/scope_exit.h"
#include "ui/base/LookUp.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

constexpr std::size_t kOldRecordSize = 89;
constexpr std::size_t kOldCheckPart = 76;

template <std::size_t N>
std::string OldText(const std::string& bytes, std::size_t at) {
    PStr<N> s;
    std::memcpy(&s, bytes.data() + at, sizeof s);
    return s.str();
}

tOwnBankAccount BlankAccount() {
    tOwnBankAccount r{};
    r.designation = " ";
    r.bankName = std::string(20, ' ');
    r.account = std::string(19, ' ');
    r.bankCode = "    ";
    r.swift = std::string(15, ' ');
    r.currency = "   ";
    r.postingAccount = std::string(6, ' ');
    r.iban = std::string(30, ' ');
    r.reserve1 = std::string(30, ' ');
    r.reserve2 = std::string(20, ' ');
    return r;
}

}  // namespace

void ConvertOldOwnAccounts() {
    const std::string path = DataPath("bako.dta");
    const std::int64_t size = FileSizeRetry(path);
    if (size <= 0 || size % static_cast<std::int64_t>(sizeof(tOwnBankAccount)) == 0 ||
        size % static_cast<std::int64_t>(kOldRecordSize) != 0)
        return;
    std::string old;
    if (ReadWholeFile(path, old) != 0 || old.size() < kOldRecordSize ||
        static_cast<unsigned char>(old[kOldCheckPart]) != 12)
        return;
    const LockResult lock = LockDataFile(path, "W");
    if (lock == LockResult::GaveUp) return;
    ScopeExit unlock([&path, locked = lock == LockResult::Granted] {
        if (locked) UnlockDataFile(path);
    });
    std::string converted;
    for (std::size_t at = 0; at + kOldRecordSize <= old.size(); at += kOldRecordSize) {
        tOwnBankAccount r = BlankAccount();
        const std::string name = OldText<20>(old, at + 2);
        if (CutBlanks(name).empty()) continue;
        r.designation = OldText<1>(old, at);
        r.bankName = FitText(name, 20);
        r.account = FitText(OldText<19>(old, at + 23), 19);
        r.bankCode = FitText(OldText<4>(old, at + 43), 4);
        r.swift = FitText(OldText<10>(old, at + 48), 15);
        std::memcpy(&r.balance, old.data() + at + 59, sizeof r.balance);
        r.currency = FitText(OldText<3>(old, at + 65), 3);
        r.postingAccount = FitText(OldText<6>(old, at + 69), 6);
        const std::string check = OldText<12>(old, at + kOldCheckPart);
        if (!CutBlanks(check).empty())
            r.iban = FitText(IbanPrintForm(FitText(check, 4).substr(0, 4),
                                          SplitBankAccount(CutBlanks(r.account.view()) + "/" + r.bankCode.str())),
                            30);
        converted.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    if (int rc = WriteWholeFile(path, converted))
        ShowMessage("Soubor bako.dta se nepřevedl, chyba "_cp + std::to_string(rc));
}

bool TfBankKody::CashBookKeys() { return !CutBlanks(JobGet("FJ")).empty(); }

void TfBankKody::OpenList() {
    ConvertOldOwnAccounts();
    TfCodeList::OpenList();
}

void TfBankKody::BeforeSetup(SoubSetup& setup) {
    if (!CashBookKeys()) return;
    Fields[kPostingField].Label = "Bankovní klíč  "_cp;
    Fields[kPostingField].Mask = "X";
    Fields[kPostingField].Type = FieldTypeOfMask("X");
    const std::size_t at = setup.listCaption.find("Účet"_cp);
    if (at != std::string::npos) setup.listCaption.replace(at, "Účet"_cp.size(), "Klíč"_cp);
}

void TfBankKody::PrepareDelete() { rec_ = BlankAccount(); }

void TfBankKody::NewRecord(int code) {
    TfCodeList::NewRecord(code);
    CloseLookupsAndFlush();
}

void TfBankKody::EditRecord() {
    TfCodeList::EditRecord();
    CloseLookupsAndFlush();
}

void TfBankKody::DeleteRecord(int arg) {
    if (RowCount < 1 || CurrentRow < 1) return;
    if (!AskYesNo(4, 25, "Zrušit záznam ?"_cp)) return;
    // The record keeps its place: the accounts after it keep their numbers.
    TfSoub::DeleteRecord(arg);
}

void TfBankKody::FieldExit(int field, std::string& text) {
    FieldInvalid[field] = 0;
    TfSoub::FieldExit(field, text);
    switch (field) {
        case kDesignationField: {
            std::vector<char> other(sizeof(tOwnBankAccount));
            for (int row = 1; row <= RowCount; ++row) {
                if (EditExisting && row == CurrentRow) continue;
                if (ReadBlock(RowToRecord(row), other) != 0) continue;
                tOwnBankAccount r;
                std::memcpy(&r, other.data(), sizeof r);
                if (r.designation.view() == text) {
                    ShowMessage(std::string(kSameDesignation));
                    FieldInvalid[field] = 1;
                    break;
                }
            }
            break;
        }
        case kAccountField:
        case kBankCodeField: {
            if (field == kAccountField && !CutBlanks(text).empty()) {
                std::string checked = text;
                if (CheckBankAccount(checked)) text = checked;
                else ShowMessage(std::string(kWrongAccount));
            }
            // A blank IBAN is filled in from a valid account and bank code.
            const std::string account = field == kAccountField ? text : FieldEditText(kAccountField);
            const std::string code = field == kBankCodeField ? text : FieldEditText(kBankCodeField);
            if (CutBlanks(FieldEditText(kIbanField)).empty())
                if (const std::string iban = CzechIban(account, code); !iban.empty()) SetFieldEditText(kIbanField, iban);
            break;
        }
        case kCurrencyField: text = UpperCz(text); break;
        case kPostingField:
            if (!CashBookKeys() && CutBlanks(text) != kNoAccount && !CutBlanks(text).empty()) {
                std::string account = text;
                if (CheckAccount(account)) FieldInvalid[field] = 1;
                else text = account;
                ShowDerived(field, text);
            }
            break;
        default: break;
    }
    CloseLookupsAndFlush();
}

void TfBankKody::FieldAccepted(int field, std::string& text) {
    if (field == kBankCodeField) {
        TfKodyBank& banks = fKodyBank();
        banks.OpenList();
        // A code the list holds is taken as typed; another shows the list
        // (none when the program folder lacks it: the list has said so).
        const int typed = CutBlanks(text).empty() ? -1 : banks.FindByCode(text);
        const int chosen = banks.ProgramFileMissing()
                               ? 0
                               : EnterLookUp([&] { return std::max(typed, 0); },
                                             [&] { return banks.ChooseAtCode(text); });
        if (chosen >= 1) {
            banks.ReadRecord(chosen);
            text = banks.Record().code.str();
            if (CutBlanks(FieldEditText(kBankNameField)).empty())
                SetFieldEditText(kBankNameField, FitText(banks.Record().name.str(), 20).substr(0, 20));
        }
        banks.Finish();
    } else if (field == kPostingField) {
        if (CashBookKeys()) {
            TfKl& keys = fKl();
            keys.OpenCashBookKeys();
            if (keys.ShowModal() == forms::ModalResult::kOk && keys.GetCurrentRow() >= 1)
                text = FormatNum("###", Real48(static_cast<long double>(keys.GetCurrentRow())));
            keys.Finish();
        } else {
            std::string account = text;
            PickAccount(account);
            text = account;
            FieldInvalid[field] = fCis10().FindAccount(account) < 1 ? 1 : 0;
        }
        ShowDerived(field, text);
    }
}

void TfBankKody::ShowDerived(int field, std::string& text) {
    if (field != kPostingField) return;
    if (CashBookKeys()) {
        const int n = StrToIntLoose(text);
        if (n < 1 || n > kCashBookKeys) {
            text = "   ";
            SetFieldNote(field, std::string(27, ' '));
            return;
        }
        TfKl& keys = fKl();
        keys.OpenCashBookKeys();
        SetFieldNote(field, keys.KeyText(n));
        keys.Finish();
        return;
    }
    TfCis10& chart = fCis10();
    chart.OpenList();
    std::string name = chart.AccountName(FitText(CutBlanks(text), 6).substr(0, 6));
    if (!name.empty() && name.front() == ' ') name = std::string(30, ' ');
    SetFieldNote(field, name);
    chart.Finish();
}

TfBankKody& fBankKody() {
    static TfBankKody window;
    return window;
}

}  // namespace zido
