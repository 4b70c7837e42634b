// The levy-account window: the choice of a code, the checks of its fields
// and its menu.
#include "payments/LevyList.h"

#include <algorithm>

#include "payments/InsuranceOverview.h"
#include "payments/LevyOrder.h"
#include "platform/forms/keys.h"
#include "registers/Org.h"
#include "registers/ZdravPoj.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/identifiers.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// Positions in kLevyAccountFields counted from 1. Reordering that table means changing these
// numbers, and the deleteField of the list declaration with them.
constexpr int kCodeField = 1, kAccountField = 2, kBankCodeField = 3, kPartnerField = 8;
constexpr int kVariableSymbolField = 4, kConstantSymbolField = 5;
constexpr int kHealthKind = 4;  // the entry of the health insurers

// A modal pick list: the row chosen with Enter, 0 after Esc.
int ChosenRow(TfRol& list) {
    if (list.ShowModal() != forms::ModalResult::kOk) return 0;
    // A negative row becomes 0, so callers need only test for a row above 0.
    return std::max(list.GetCurrentRow(), 0);
}

// The full name of the health insurer of a "ZP" code (empty for other codes).
std::string InsurerNameOfCode(std::string_view code) {
    if (!code.starts_with("ZP")) return {};
    // The padding always yields two characters: "ZP21" gives "21", a bare "ZP" gives "00".
    const std::string number = (std::string(code) + "00").substr(2, 2);
    std::string name;
    // Reads the insurers' file anew at each call; one that cannot be read gives an empty name. The
    // loop does not stop at a match, so the last of several equal numbers wins.
    for (const tHealthInsurer& i : HealthInsurersOnFile())
        if (i.insurerNo.view() == number) name = CutBlanksRight(i.insurerName.view());
    return name;
}

}  // namespace

const std::vector<LevyKind>& LevyKinds() {
    // The order is part of the logic: ChooseCode turns the chosen position into a code,
    // kHealthKind is the position of "ZP", and two entries are reworded by index. A kind inserted
    // in the middle shifts all of these.
    static const std::vector<LevyKind> kinds = {
        {" Daň zálohová\u00A0"_cpv, "DANZ"},
        {" Daň srážková "_cpv, "DANS"},
        {" Sociální poj."_cpv, "SOCP"},
        {" Zdravotní poj."_cpv, "ZP"},
        {" Zákonné poj. "_cpv, "ZAPO"},
        {" Penz.přip.- PF České poj."_cpv, "PFCP"},
        {" Penz.přip.- PF Komerční banky"_cpv, "PFKB"},
        {" Penz.přip.- PF České spořitelny"_cpv, "PFCS"},
        {" Penz.přip.- ING PF"_cpv, "PFIP"},
        {" Penz.přip.- PF AXA "_cpv, "PFAX"},
        {" Penz.přip.- Generali"_cpv, "PFGE"},
        {" Penz.přip.- PF CREDIT SUISSE"_cpv, "PFCR"},
        {" Penz.přip.- PF Stabilita"_cpv, "PFST"},
        {" Penz.přip.- PF Aegon"_cpv, "PFAE"},
        {" Živ.poj.- PO České poj."_cpv, "POCP"},
        {" Živ.poj.- PO Komerční banky"_cpv, "POKB"},
        {" Živ.poj.- PO České spořitelny"_cpv, "POCS"},
        {" Živ.poj.- ING PO"_cpv, "POIP"},
        {" Živ.poj.- PO AXA "_cpv, "POAX"},
        {" Živ.poj.- PO Generali"_cpv, "POGE"},
        {" Živ.poj.- PO CREDIT SUISSE"_cpv, "POCR"},
        {" Živ.poj.- PO Stabilita"_cpv, "POST"},
        {" Živ.poj.- PO Aegon"_cpv, "POAE"},
        {" II.důchodový pilíř"_cpv, "DPII"},
    };
    return kinds;
}

// Expects upper case without trailing blanks, as FieldExit prepares it. A "ZP" code passes on its
// prefix alone; whether the insurer exists is not looked up.
bool TypedLevyCodeValid(std::string_view code) {
    if (code.starts_with("ZP")) return true;
    // Accepted when typed although the choice list does not offer it.
    if (code == "PFAA") return true;
    const auto& kinds = LevyKinds();
    return std::any_of(kinds.begin(), kinds.end(),
                       [code](const LevyKind& k) { return k.code.size() == 4 && k.code == code; });
}

// A blank symbol is valid, since all_of holds for an empty text. Only one "D" is taken off: "D123"
// passes as a variable symbol, "DD123" does not, and as a constant symbol neither does. A blank
// between digits is refused too.
bool PaymentSymbolValid(std::string_view symbol, bool variable) {
    std::string text = CutBlanks(symbol);
    if (variable && text.starts_with("D")) text.erase(0, 1);
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The menu actions hold this, so the window must stay at its address; the single static instance
// of fMZOdv() sees to that.
TfMZOdv::TfMZOdv() {
    forms::MenuItem& order = PopupMenu1.Add("H1", "&Platební příkaz"_cp);
    order.SetShortCut(forms::kCtrlCode + 'P');
    order.OnClick([this] { PrintBulkOrder(); });
    forms::MenuItem& overview = PopupMenu1.Add("I1", "&Roční přehled soc.poj.a zdrav.poj."_cp);
    overview.SetShortCut(forms::kCtrlCode + 'R');
    overview.OnClick([this] { PrintAnnualOverview(); });
    SetPopupMenu(&PopupMenu1);
}

void TfMZOdv::OpenList() { TfCodeList::OpenList(); }

// "0000" stands for every way of choosing nothing: leaving the kinds, leaving the insurers, or a
// position out of range.
std::string TfMZOdv::ChooseCode(bool newRecord) {
    std::vector<std::string> items;
    for (const LevyKind& kind : LevyKinds()) items.emplace_back(kind.text);
    if (newRecord) {
        // Only the shown wording changes. The code is still taken from LevyKinds() by position, so
        // index 10 remains "PFGE" and index 18 "POAX".
        items[10] = " Penz.přip.- PF Generali"_cp;
        items[18] = " Živ.pok.- PO AXA "_cp;
    }
    const int chosen = ChooseFromList(10, 5, NoHelp, items, "Kód identifikace"_cp);
    if (chosen < 1 || chosen > static_cast<int>(items.size())) return "0000";
    // The choice counts from 1, the vector from 0: choice 5 is entry 4, "ZAPO".
    if (chosen != kHealthKind) return std::string(LevyKinds()[static_cast<std::size_t>(chosen - 1)].code);
    TfZdravPoj& insurers = fZdravPoj();
    insurers.OpenList();
    std::string code = "0000";
    if (const int row = ChosenRow(insurers); row > 0) {
        // The row has to be read before Record() is used, and the number copied into code before
        // the list is closed.
        insurers.ReadRecord(row);
        code = "ZP" + insurers.Record().insurerNo.str();
    }
    insurers.CloseList();
    return code;
}

// With overwriteBank the partner's account and bank code replace what is there; without it they
// fill blank fields only. The partner's name is shown in both cases, and a number outside the list
// changes nothing.
bool TfMZOdv::TakePartner(int number, bool overwriteBank) {
    TfOrg& partners = fOrg();
    partners.OpenList();
    bool taken = false;
    if (number >= 1 && number <= partners.GetRowCount()) {
        partners.ReadRecord(number);
        const tPartner& p = partners.Partner();
        if (overwriteBank || CutBlanks(FieldEditText(kAccountField)).empty())
            SetFieldEditText(kAccountField, p.account.str());
        if (overwriteBank || CutBlanks(FieldEditText(kBankCodeField)).empty())
            SetFieldEditText(kBankCodeField, p.bankCode.str());
        SetFieldNote(kPartnerField, CutBlanksRight(p.adr1.view()));
        taken = true;
    }
    // Reached for a number out of range too, so the partners' list is never left open.
    partners.Finish();
    return taken;
}

void TfMZOdv::FieldAccepted(int field, std::string& text) {
    if (field == kCodeField) {
        text = ChooseCode();
        // A chosen code goes through the same checks as a typed one. For a new record "0000" is
        // therefore refused and the field emptied, which also clears the note set next.
        FieldExit(field, text);
        SetFieldNote(kCodeField, InsurerNameOfCode(text));
    } else if (field == kAccountField) {
        if (!CheckBankAccount(text)) ShowMessage("Chybný účet"_cp);
    } else if (field == kPartnerField) {
        TfOrg& partners = fOrg();
        partners.OpenList();
        const int row = ChosenRow(partners);
        // Finished before TakePartner, which opens and finishes the partners' list itself.
        partners.Finish();
        if (row > 0) {
            text = PadText(std::to_string(row), 'P', '0', 5);
            // A partner picked from the list is a deliberate choice, so its bank connection
            // replaces the one entered.
            TakePartner(row, true);
        }
    }
}

void TfMZOdv::FieldExit(int field, std::string& text) {
    // The code of an existing record skips this check. An unknown code returns before the base
    // class sees it, so it gets one message and no test for duplicates.
    if (field == kCodeField && !EditExisting) {
        text = UpperCz(text);
        if (!TypedLevyCodeValid(CutBlanksRight(text))) {
            ShowMessage("Chybný kód"_cp);
            text.clear();
            FieldInvalid[kCodeField] = 1;
            return;
        }
    }
    // The base class tests for a code already stored; CodeTaken relies on the same call.
    TfCodeList::FieldExit(field, text);
    if (field == kVariableSymbolField || field == kConstantSymbolField) {
        FieldInvalid[field] = PaymentSymbolValid(text, field == kVariableSymbolField) ? 0 : 1;
        if (FieldInvalid[field] != 0) ShowMessage("Chybný symbol"_cp);
    } else if (field == kAccountField) {
        if (!CheckBankAccount(text)) ShowMessage("Chybný účet"_cp);
    } else if (field == kPartnerField) {
        int number = StrToIntLoose(text);
        TfOrg& partners = fOrg();
        partners.OpenList();
        const int count = partners.GetRowCount();
        // A number outside the list, say 120 among 80 partners, opens the list, and the row it
        // stands on afterwards is used instead.
        if (number < 1 || number > count) {
            ChosenRow(partners);
            number = partners.GetCurrentRow();
        }
        partners.Finish();
        if (number >= 1) {
            text = PadText(std::to_string(number), 'P', '0', 5);
            // Merely passing through the field must not undo an account typed by hand, so only
            // blank bank fields are filled.
            TakePartner(number, false);
        }
    }
}

// The flag is up only while the base class makes the record, so that EditWindowActivated can tell
// a new record from other activations. It is lowered again here in case the window was never
// activated.
void TfMZOdv::NewRecord(int code) {
    choose_on_open_ = true;
    TfCodeList::NewRecord(code);
    choose_on_open_ = false;
}

// Calls the base class directly, past this class's own check and message for unknown codes, and on
// a copy, as the call may alter its text. The invalid mark it sets stays behind for the caller to
// clear.
bool TfMZOdv::CodeTaken(const std::string& code) {
    std::string text = code;
    TfCodeList::FieldExit(kCodeField, text);
    return FieldInvalid[kCodeField] != 0;
}

void TfMZOdv::EditWindowActivated() {
    // Once per new record, under the lock the new record is made under: the
    // code first, offered again while another record has it.
    if (!choose_on_open_ || EditExisting) return;
    // Lowered before the choice list opens, so that a further activation of the window does not
    // ask again.
    choose_on_open_ = false;
    std::string code = ChooseCode(true);
    while (code != "0000" && CodeTaken(code)) code = ChooseCode(true);
    // Clears the mark left by a taken code when the user then gave up the choice; otherwise the
    // field would start out invalid.
    FieldInvalid[kCodeField] = 0;
    SetFieldEditText(kCodeField, code);
    SetFieldNote(kCodeField, InsurerNameOfCode(code));
}

void TfMZOdv::ShowDerived(int field, std::string& text) {
    if (field == kCodeField) SetFieldNote(kCodeField, InsurerNameOfCode(CutBlanksRight(text)));
}

void TfMZOdv::Help(int) { ShowHelpTopic("\\mz8\\mz", "Odvody"); }

void TfMZOdv::PrintAnnualOverview() {
    // Without a registered overview the menu entry does nothing.
    if (const auto* overview = Modules().Find(kAnnualInsuranceOverview)) (*overview)();
}

void TfMZOdv::PrintBulkOrder() {
    // A failure with an empty text stays silent here.
    if (Status s = PrintBulkLevyOrder(); !s && !s.error().empty()) ShowMessage(s.error());
}

TfMZOdv& fMZOdv() {
    static TfMZOdv window;
    return window;
}

void InstallLevyAccounts() {
    // The file is opened only when the registered function is called. The pointer it returns
    // belongs to the static window and must not be deleted.
    Modules().Register(handover::kLevyAccounts, []() -> TfRol* {
        fMZOdv().OpenList();
        return &fMZOdv();
    });
}

}  // namespace zido
