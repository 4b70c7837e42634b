// The business-partner window: numbering under the logical lock, blanking
// in place, the scrambled personal fields, the look-ups of a new partner and
// the pick lists of its fields.
#include "registers/Org.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/forms/menu_item.h"
#include "platform/os/process.h"
#include "registers/BankKody.h"
#include "registers/KodyBank.h"
#include "registers/OrgLookups.h"
#include "registers/PSC.h"
#include "registers/obce.h"
#include "registers/PoukazkA.h"
#include "registers/Staty.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/csv.h"
#include "services/common/customer.h"
#include "services/common/fileops.h"
#include "services/common/identifiers.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/scope_exit.h"
#include "ui/base/LookUp.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Help.h"
#include "ui/spool/Spool.h"

namespace zido {

namespace {

template <std::size_t N>
void Transform(PStr<N>& field, bool scramble) {
    const std::string& key = ScrambleKey();
    field = scramble ? ScrambleText(field.view(), key) : UnscrambleText(field.view(), key);
}

void TransformPartner(tPartner& r, bool scramble) {
    Transform(r.adr1, scramble);
    Transform(r.adr2, scramble);
    Transform(r.adr3, scramble);
    Transform(r.adr4, scramble);
    Transform(r.contact, scramble);
    Transform(r.email, scramble);
    Transform(r.dic, scramble);
    Transform(r.ico, scramble);
}

}  // namespace

PartnerNumbering::PartnerNumbering() : path_(DataPath(kPartnerNumbering)) {
    const LockResult locked = LockDataFile(path_, "W");
    granted_ = locked == LockResult::Granted;
    refused_ = locked == LockResult::GaveUp;
    if (refused_) ShowMessage(std::string(kNumberingRefused));
}

PartnerNumbering::~PartnerNumbering() {
    if (granted_) UnlockDataFile(path_);
}

tPartner BlankPartner() {
    tPartner r{};
    r.ico = std::string(8, ' ');
    r.dic = std::string(16, ' ');
    r.adr1 = r.adr2 = r.adr3 = r.adr4 = r.adr5 = std::string(30, ' ');
    r.postalCode = std::string(5, ' ');
    r.ean = r.bankName = std::string(20, ' ');
    r.bankCode = std::string(4, ' ');
    r.account = std::string(19, ' ');
    r.swift = std::string(10, ' ');
    r.contact = r.phone = r.fax = std::string(24, ' ');
    r.email = std::string(40, ' ');
    r.salesCode = std::string(10, ' ');
    r.priceList = std::string(3, ' ');
    r.orderNo = std::string(12, ' ');
    r.taxOffice = std::string(3, ' ');
    r.note1 = r.note2 = r.note3 = std::string(50, ' ');
    return r;
}

void ScramblePartner(tPartner& r) { TransformPartner(r, true); }
void UnscramblePartner(tPartner& r) { TransformPartner(r, false); }

TfOrg::TfOrg() = default;

void TfOrg::OpenList() {
    TfCodeList::OpenList();
    BuildMenu();
    // Station 321 stored its newer partners plain for a while: the records
    // from 15,000 on are repaired when the last one reads so.
    if (Settings().StationNumber == 321 && ScrambleSwitch() && RowCount >= 15000) RepairMixedRecords(15000, RowCount);
}

namespace {
// An IČO as a record read through the scrambling holds it: digits and
// blanks, unless the record was stored plain.
bool ReadsPlain(const tPartner& r) {
    const std::string ico = r.ico.str().substr(0, 8);
    return std::all_of(ico.begin(), ico.end(), [](char c) { return c == ' ' || (c >= '0' && c <= '9'); });
}
}  // namespace

void TfOrg::RepairMixedRecords(int from, int to) {
    if (!ScrambleSwitch()) return;
    for (int row = std::max(from, 1); row <= std::min(to, RowCount); ++row) {
        ReadRecord(row);
        if (ReadsPlain(rec_)) continue;
        // Scrambling the read record gives back the plain bytes stored;
        // the write stores them scrambled.
        ScramblePartner(rec_);
        WriteRecord(row);
    }
    Redraw();
}

void TfOrg::AskLookups() { SetLookupsOn(AskYesNo(10, 10, "Používat ARRES [A,N]"_cp)); }

void TfOrg::PrepareDelete() {
    // The blank record keeps the partner's number.
    const std::uint16_t number = rec_.number;
    rec_ = BlankPartner();
    rec_.number = number;
}

void TfOrg::ReadRow(int n) {
    TfCodeList::ReadRow(n);
    // A name beginning with two blanks shows as a blank record with its number.
    if (shown_.adr1.view().starts_with("  ")) {
        const std::uint16_t number = shown_.number;
        shown_ = BlankPartner();
        shown_.number = number;
    }
}

namespace {
// The list column of a field: columns 5 and 7 exchanged.
int ShownColumn(int i) { return i == 5 ? 7 : i == 7 ? 5 : i; }
}  // namespace

void TfOrg::FormatRow() {
    TfCodeList::FormatRow();
    if (ColumnTexts.size() > 7) std::swap(ColumnTexts[5], ColumnTexts[7]);
}

std::string TfOrg::FieldLabel(int i) const { return TfCodeList::FieldLabel(ShownColumn(i)); }

void TfOrg::SearchText(int row, std::string& text) {
    TfCodeList::SearchText(row, text);
    text += RemoveBlanks(shown_.note1.view()) + RemoveBlanks(shown_.note2.view()) + RemoveBlanks(shown_.note3.view());
}

void TfOrg::ScrambleRecord() { ScramblePartner(Buffer()); }
void TfOrg::UnscrambleRecord() { UnscramblePartner(Buffer()); }

void TfOrg::NewRecord(int code) {
    // The number is the count of records under the lock, re-read: a station
    // that cannot have the lock gives out no number.
    const PartnerNumbering numbering;
    if (numbering.Refused()) {
        return;
    }
    rec_ = BlankPartner();
    ReopenFile();
    rec_.number = static_cast<std::uint16_t>(RowCount + 1);
    rec_.invoiceTo = rec_.number;
    TfSoub::NewRecord(code);
}

void TfOrg::DeleteRecord(int) {
    if (RowCount < 1) return;
    if (!AskYesNo(40, 20, kReallyDelete)) return;
    auto blank = [this](int row) {
        ReadRecord(row);
        PrepareDelete();
        WriteRecord(row);
    };
    if (!AnyMarked()) {
        if (CurrentRow >= 1) blank(CurrentRow);
    } else {
        for (const ShownRow row : MarkedRows()) {
            UnmarkShownRow(row);
            blank(row.n);
        }
    }
    ChangedFlag = true;
    Redraw();
}

void TfOrg::EncryptMarked() { StoreMarked(Storage::Scrambled); }
void TfOrg::DecryptMarked() { StoreMarked(Storage::Plain); }

void TfOrg::StoreMarked(Storage storage) {
    const bool scrambled = storage == Storage::Scrambled;
    const bool kept = ScrambleSwitch();
    ScopeExit restore([kept] { SetScrambleSwitch(kept); });
    for (const ShownRow shown : MarkedRows()) {
        const int row = shown.n;
        UnmarkShownRow(shown);
        // Read as the record is stored now, written as it is to be stored.
        SetScrambleSwitch(!scrambled);
        ReadRecord(row);
        SetScrambleSwitch(scrambled);
        WriteRecord(row);
    }
    SetScrambleSwitch(kept);
    Redraw();
}

void TfOrg::EncryptAll() {
    for (const ShownRow row : RowsToActOn(RowScope::kAll)) MarkShownRow(row);
    EncryptMarked();
}

PartnerImport TfOrg::ImportCsv(const std::string& file) {
    PartnerImport result;
    tFormSoub reader;
    if (const int rc = CsvOpen(reader, file)) {
        result.error = rc;
        return result;
    }
    const PartnerNumbering numbering;
    if (numbering.Refused()) {
        CsvClose(reader);
        return result;
    }
    ReopenFile();
    while (!reader.endOfFile) {
        CsvReadLine(reader);
        // A last line without its line end is not a whole line.
        if (reader.endOfFile || !reader.lineHasData) continue;
        auto field = [&reader](int n) { return Cp852ToCp1250(reader.Field(n)); };
        auto joined = [&field](int a, int b) { return CutBlanksRight(field(a)) + " " + CutBlanksRight(field(b)); };
        tPartner r = BlankPartner();
        r.number = static_cast<std::uint16_t>(RowCount + 1);
        r.invoiceTo = r.number;
        r.ico = FitText(field(1), 8);
        r.dic = FitText(field(2), 16);
        r.note2 = FitText(field(8), 50);
        r.note1 = FitText(field(9), 50);
        r.adr1 = FitText(joined(10, 11), 30);
        r.adr3 = FitText(joined(12, 13), 30);
        r.adr4 = FitText(field(14), 30);
        r.postalCode = FitText(RemoveBlanks(field(15)), 5);
        rec_ = r;
        AppendRecord(0);
        ++result.added;
    }
    CsvClose(reader);
    ReopenFile();
    Redraw();
    return result;
}

void TfOrg::PrintPostalOrders() {
    TfPoukazkA& order = fPoukazkA();
    order.SetupOffsets();
    for (const ShownRow row : MarkedRows()) {
        UnmarkShownRow(row);
        ReadRecordRaw(row.n);
        order.Print(rec_);
    }
    Redraw();
}

void TfOrg::SetPadded(int field, const std::string& value) {
    SetFieldEditText(field, FitText(value, static_cast<std::size_t>(Fields[field].Width)));
}

void TfOrg::FillFromRegisters(const std::string& ico) {
    // Only a valid IČO goes to the client: no other text ever reaches its
    // command line.
    if (!ValidIco(ico)) {
        ShowMessage(std::string(kWrongIco));
        return;
    }
    if (const std::optional<CompanyAnswer> company = LookupCompany(ico)) {
        SetPadded(kPartnerDicField, company->dic);
        SetPadded(kPartnerAdr1Field, company->name);
        SetPadded(kPartnerAdr3Field, company->street);
        SetPadded(kPartnerAdr4Field, company->town);
        SetPadded(kPartnerPscField, company->postalCode);
        SetPadded(kPartnerAdr5Field, company->state);
        SetPadded(kPartnerTaxOfficeField, company->taxOffice);
    }
    if (const std::optional<VatPayerAnswer> payer = LookupVatPayer(ico)) {
        SetPadded(kPartnerBankCodeField, payer->bankCode);
        SetPadded(kPartnerAccountField, payer->account);
        // Without the reliability in the answer the partner's note stays.
        if (payer->reliability == PayerReliability::Unreliable) SetPadded(kPartnerNote3Field, std::string(kUnreliablePayer));
        else if (payer->reliability == PayerReliability::Reliable) SetPadded(kPartnerNote3Field, "");
    }
}

void TfOrg::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    switch (field) {
        case kPartnerIcoField:
            if (LookupsOn() && CutBlanks(FieldEditText(kPartnerAdr1Field)).empty() && !CutBlanks(text).empty())
                FillFromRegisters(CutBlanks(text));
            break;
        case kPartnerDicField:
            text = UpperCz(text);
            if (const std::size_t slash = text.find('/'); slash != std::string::npos) {
                std::string birth = CutBlanks(text);
                std::erase(birth, '/');
                if (!CheckBirthNumber(birth)) ShowMessage(std::string(kWrongBirthNumber));
            }
            break;
        case kPartnerOwnAccountField: ShowDerived(field, text); break;
        case kPartnerAccountField:
            if (!CutBlanks(text).empty()) {
                std::string checked = text;
                if (CheckBankAccount(checked)) text = FitText(checked, 19);
                else ShowMessage(std::string(kPartnerWrongAccount));
            }
            break;
        default: break;
    }
}

void TfOrg::FieldAccepted(int field, std::string& text) {
    switch (field) {
        case kPartnerIcoField:
            os::OpenInBrowser("https://ares.gov.cz/ekonomicke-subjekty?ico=" + CutBlanks(text));
            break;
        case kPartnerAdr1Field:
            os::OpenInBrowser("https://ares.gov.cz/ekonomicke-subjekty?obchodniJmeno=" + CutBlanks(Cp1250ToUtf8(text)));
            break;
        case kPartnerBankNameField:
        case kPartnerBankCodeField: {
            TfKodyBank& banks = fKodyBank();
            banks.OpenList();
            // A bank code the list holds is taken as typed; another code
            // shows the list on the nearest one, a name on the first bank
            // whose name begins with it.
            int chosen = 0;
            if (banks.ProgramFileMissing()) {
                // The list has said that the program folder lacks it.
            } else if (field == kPartnerBankCodeField) {
                const int typed = CutBlanks(text).empty() ? -1 : banks.FindByCode(text);
                chosen = EnterLookUp([&] { return std::max(typed, 0); }, [&] { return banks.ChooseAtCode(text); });
            } else {
                if (const int row = banks.FindByName(CutBlanksRight(text)); row > 0)
                    banks.GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow));
                if (banks.ShowModal() == forms::ModalResult::kOk) chosen = std::max(banks.GetCurrentRow(), 0);
            }
            if (chosen >= 1) {
                banks.ReadRecord(chosen);
                const std::string name = FitText(banks.Record().name.str(), 20);
                const std::string code = banks.Record().code.str();
                if (field == kPartnerBankNameField) {
                    text = name;
                    SetPadded(kPartnerBankCodeField, code);
                } else {
                    text = code;
                    SetPadded(kPartnerBankNameField, name);
                }
            }
            banks.Finish();
            break;
        }
        case kPartnerAdr4Field:
            if (Kavur()) PickMunicipality(field, text);
            break;
        case kPartnerOrderField:
            PickMunicipality(field, text);
            break;
        case kPartnerPscField: {
            // The customer "KAVUR" picks the municipality first.
            if (Kavur() && PickMunicipality(field, text)) break;
            // The postal code chosen from the list; none chosen leaves it.
            Tfpsc& codes = fpsc();
            codes.OpenList();
            if (codes.ShowModal() == forms::ModalResult::kOk && codes.GetCurrentRow() >= 1) {
                codes.ReadRecord(codes.GetCurrentRow());
                text = codes.Record().code.str();
            }
            codes.Finish();
            break;
        }
        case kPartnerAdr5Field: {
            TfStaty& states = fStaty();
            states.OpenList();
            if (states.ShowModal() == forms::ModalResult::kOk && states.GetCurrentRow() >= 1) {
                states.ReadRecord(states.GetCurrentRow());
                text = states.Record().name.str();
            }
            states.Finish();
            break;
        }
        case kPartnerOwnAccountField: {
            TfBankKody& accounts = fBankKody();
            accounts.OpenList();
            if (accounts.ShowModal() == forms::ModalResult::kOk && accounts.GetCurrentRow() >= 1) {
                text = FormatNum("##", Real48(static_cast<long double>(accounts.GetCurrentRow())));
                accounts.ReadRecord(accounts.GetCurrentRow());
                SetFieldNote(field, accounts.Record().bankName.str());
            }
            accounts.Finish();
            break;
        }
        default: break;
    }
    FieldExit(field, text);
}

bool TfOrg::Kavur() { return UpperCz(CutBlanks(CustomerName())).starts_with("KAVUR"); }

void TfOrg::BeforeSetup(SoubSetup&) {
    if (!Kavur()) return;
    Fields[kPartnerEanField].Label = "Provoz      ";
    Fields[kPartnerOrderField].Label = ">IČ ZUJ obce "_cp;
}

bool TfOrg::PickMunicipality(int field, std::string& text) {
    TfObce& towns = fObce();
    towns.OpenList();
    bool chosen = false;
    if (towns.ShowModal() == forms::ModalResult::kOk && towns.GetCurrentRow() >= 1) {
        towns.ReadRecord(towns.GetCurrentRow());
        const tMunicipalityDetail& m = towns.Record();
        chosen = true;
        // The field of the Enter takes its value through the text; the
        // others through their edits.
        auto put = [&](int target, const std::string& value) {
            if (target == field) text = FitText(value, static_cast<std::size_t>(Fields[target].Width));
            else SetPadded(target, value);
        };
        if (field == kPartnerOrderField) {
            put(kPartnerOrderField, m.zuj.str());
        } else {
            put(kPartnerAdr4Field, m.name.str());
            put(kPartnerPscField, m.postalCode.str());
            put(kPartnerOrderField, m.zuj.str());
        }
    }
    towns.Finish();
    return chosen;
}

void TfOrg::ShowDerived(int field, std::string& text) {
    if (field != kPartnerOwnAccountField) return;
    const int n = StrToIntLoose(text);
    TfBankKody& accounts = fBankKody();
    accounts.OpenList();
    if (n >= 1 && n <= accounts.GetRowCount()) {
        accounts.ReadRecord(n);
        SetFieldNote(field, accounts.Record().bankName.str());
    }
    accounts.Finish();
}

void TfOrg::Help(int) { ShowHelpTopic("\\CI\\ORG", "Seznam"); }
void TfOrg::EditHelp() { ShowHelpTopic("\\CI\\ORG", "ICO"); }

void TfOrg::KeyF7(int) {
    if (CurrentRow < 1 || CurrentRow > RowCount) return;
    ReadRecord(CurrentRow);
    const std::string folder = DataPath("POZNAMKY");
    ForceFolders(folder + "\\");
    const std::string name = folder + "\\ORG" + FormatNum("@@@@@", Real48(static_cast<long double>(rec_.number)));
    // Written whole rather than as a report: a report's name is cut, and
    // the path of a data folder may be longer than that.
    if (FileSizeRetry(name + ".txt") <= 0) {
        const std::string begun = FormatNum("#####", Real48(static_cast<long double>(rec_.number))) + " " +
                                  rec_.adr1.str() + "\r\n" + std::string(34, '*') + "\r\n\r\n";
        if (const int rc = WriteWholeFile(name + ".txt", begun)) {
            ShowMessage(FileError(" zapisuje soubor: ", name + ".txt", rc));
            return;
        }
    }
    ShowReport(name);
}

TfOrg& fOrg() {
    static TfOrg window;
    return window;
}

void InstallPartners() {
    // The conversion to scrambled storage turns the whole partner file once:
    // the record of converted files (GDPR.PAR) keeps it from a second turn.
    Modules().Register(handover::kPartnerScrambling, [](std::string_view file) {
        if (AlreadyScrambled(file) || FileSizeRetry(DataPath(file)) <= 0) return;
        TfOrg& partners = fOrg();
        partners.OpenList();
        partners.EncryptAll();
        partners.Finish();
        MarkScrambled(file);
    });
}

}  // namespace zido
