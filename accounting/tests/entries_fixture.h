// An accounting entry of the tests: the fields a test cares about, the
// others as the payroll's writers fill them (blank orders, no pairing, the
// date 28.08.26, centre 00100 on a side with an account).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "services/common/text.h"
#include "services/records/AccountingEntry.h"

namespace zido::testing {

inline tAccountingEntry EntryOf(std::string_view prescription, std::string_view line, std::string_view debit,
                                std::string_view credit, std::int64_t raw, std::string_view agenda = "MZ",
                                std::string_view text = "Zido - klic 101") {
    tAccountingEntry e{};
    e.agenda = agenda;
    e.prescriptionNo = prescription;
    e.lineNo = line;
    e.text = FitText(text, 30);
    e.debitAccount = debit;
    e.debitCentre = debit == kNoAccount ? kNoCentre : std::string_view("00100");
    e.debitOrder = kNoOrder;
    e.creditAccount = credit;
    e.creditCentre = credit == kNoAccount ? kNoCentre : std::string_view("00100");
    e.creditOrder = kNoOrder;
    e.amount = raw;
    e.date = "280826";
    e.pairingData = kNoPairing;
    return e;
}

// The same with the amount in whole crowns.
inline tAccountingEntry CrownEntry(std::string_view prescription, std::string_view line, std::string_view debit,
                                   std::string_view credit, std::int64_t crowns, std::string_view agenda = "MZ") {
    return EntryOf(prescription, line, debit, credit, crowns * 10000, agenda);
}

// The keys that replace a field's text in the edit window of an entry.
inline void RetypeField(forms::ScriptFrontEnd& script, const std::string& text) {
    script.Key(forms::kVkEnd);
    for (int i = 0; i < 16; ++i) script.Key(forms::kVkBack);
    script.Type(text);
}

// The keys of an entry's sides in its edit window, from the document
// number on: both accounts with centre 00100 on a side with an account,
// then the amount (none: Enter proposes it), written with F2.
inline void TypeEntrySides(forms::ScriptFrontEnd& script, const std::string& debit, const std::string& credit,
                           const std::string& amount) {
    for (int i = 0; i < 3; ++i) script.Key(forms::kVkDown);
    RetypeField(script, debit);
    script.Key(forms::kVkDown);
    if (debit != kNoAccount) RetypeField(script, "00100");
    script.Key(forms::kVkDown).Key(forms::kVkDown);
    RetypeField(script, credit);
    script.Key(forms::kVkDown);
    if (credit != kNoAccount) RetypeField(script, "00100");
    script.Key(forms::kVkDown).Key(forms::kVkDown);
    if (amount.empty())
        script.Key(forms::kVkReturn);
    else
        RetypeField(script, amount);
    script.Key(forms::FunctionKey(2));
}

// An account of the test chart, named after its number; an open-items mark
// only where one is given.
inline tAccount ChartAccount(std::string_view account, std::string_view openItemsMark = {}) {
    tAccount r{};
    r.account = std::string(account);
    r.name = FitText("Ucet " + std::string(account), 30);
    if (!openItemsMark.empty()) r.openItemsMark = std::string(openItemsMark);
    return r;
}

// The one cost centre of the tests' books.
inline tCostCentre WorkshopCentre() {
    tCostCentre c{};
    c.centre = "00100";
    c.name = FitText("Dilna", 30);
    c.headingOnly = " ";
    return c;
}

}  // namespace zido::testing
