// The window of the levy accounts ("mzodv.dta"), in which the user keeps
// the payees' bank connections and symbols. New accounts are appended under
// the logical lock "MZODVODY", so that two stations never add one code
// twice, and the file is sorted by code when the list is closed after a
// change (no other station holding it); a deleted account carries an
// account of points until then.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "payments/LevyAccount.h"
#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/record.h"

namespace zido {

// clang-format off
inline constexpr RecordField kLevyAccountFields[] = {
    {.offset = offsetof(tLevyAccount, code), .caption = "  Identifikace : ", .mask = "X", .width = 4, .row = 1, .helpColumn = 26, .helpRow = 1, .helpText = "                    "},
    {.offset = offsetof(tLevyAccount, account), .caption = "Bankovní konto : "_cpv, .mask = "X", .width = 19, .row = 2},
    {.offset = offsetof(tLevyAccount, bankCode), .caption = "     Kód banky : "_cpv, .mask = "X", .width = 4, .row = 3},
    {.offset = offsetof(tLevyAccount, variableSymbol), .caption = "    Var.symbol : ", .mask = "X", .width = 10, .row = 4},
    {.offset = offsetof(tLevyAccount, constantSymbol), .caption = "  Konst.symbol : ", .mask = "X", .width = 4, .row = 5},
    {.offset = offsetof(tLevyAccount, amount), .caption = "        Částka : "_cpv, .mask = "#########.##-R", .width = 13, .row = 6},
    {.offset = offsetof(tLevyAccount, month), .caption = "         Měsíc : "_cpv, .mask = "##I", .width = 2, .row = 7},
    {.offset = offsetof(tLevyAccount, partnerNumber), .caption = "Číslo obch.par.: "_cpv, .mask = "#####I", .width = 5, .row = 8, .helpColumn = 26, .helpRow = 8, .helpText = "                              "},
};
// clang-format on
ZIDO_RECORD_FIELDS(tLevyAccount, kLevyAccountFields);

inline constexpr std::string_view kLevyColumnTitles[] = {
    "Ident.", "Účet             "_cpv, "K.b.", "Var.symbol", "K.s.", "Částka       "_cpv, "Měs"_cpv, "ČObP"_cpv};

inline constexpr CodeListDeclaration kLevyAccountList = AppendedTailList({
    .windowName = "fMZOdv",
    .windowCaption = "Konta pro odvody z mezd",
    .file = kLevyFile,
    .fields = kLevyAccountFields,
    .listCaption = " Konta pro odvody z mezd ",
    .listKeyLine = " Enter=Výběr  F4=přidej  Mezera=oprav  F8=zruš  F10=menu  Esc=konec"_cpv,
    .editCaption = " Vstup Údajů "_cpv,
    .editKeyLine = " Ctrl+F9=kalkulačka  F2=zápis  Esc=ven "_cpv,
    .list = {3, 3, 78, 23},
    .edit = {14, 8, 74, 19},
    .columnTitles = kLevyColumnTitles,
    .deletion = CodeListDeletion::MarkedField,
    .deleteField = 2,
    .deleteMark = ".",
    .keyCase = CodeListKeyCase::Upper,
    .keyEdits = CodeListKeyEdits::Fixed,
    .duplicateKey = "Tento kód již existuje"_cpv,
    .newRecordLock = "MZODVODY",
});

// One entry of the choice list "Kód identifikace": its text and the code it
// gives ("ZP": the health insurer is chosen from the insurers' list).
struct LevyKind {
    std::string_view text;
    std::string_view code;
};
// The 24 kinds in the order of the choice list.
const std::vector<LevyKind>& LevyKinds();

// A code the editor accepts when typed (upper case): the kinds of the list,
// "PFAA" and every code beginning with "ZP".
bool TypedLevyCodeValid(std::string_view code);

// A payment symbol as the banks take it: digits only (blanks around them
// ignored), the variable symbol also a leading "D", which the order replaces
// by the month. Anything else (a "*" or "?" above all, which would make a
// file name of the fund media a mask) is refused.
bool PaymentSymbolValid(std::string_view symbol, bool variable);

class TfMZOdv : public TfCodeListOf<tLevyAccount, kLevyAccountList> {
public:
    TfMZOdv();

    // Opens the list over the file of the data folder (created when missing).
    void OpenList();

    // Enter in the code: the choice list; in the account: its check; in the
    // partner: the partners' list.
    void FieldAccepted(int field, std::string& text) override;
    // Leaving the code: upper case, a known code and one not there yet;
    // leaving the account: its check (a warning only); leaving the partner:
    // its number within the partners' list.
    void FieldExit(int field, std::string& text) override;
    // The insurer's name beside a health-insurance code and the partner's
    // name beside its number.
    void ShowDerived(int field, std::string& text) override;
    void Help(int arg) override;
    // F4: the new account's code is chosen first, again while it is taken.
    void NewRecord(int code) override;
    void EditWindowActivated() override;

    // "Roční přehled soc.poj.a zdrav.poj." (Ctrl+R).
    void PrintAnnualOverview();
    // "Platební příkaz" (Ctrl+P).
    void PrintBulkOrder();

private:
    // The code chosen from the list ("0000" when nothing was chosen); the
    // list of a new record words two entries its own way.
    std::string ChooseCode(bool newRecord = false);
    // The partner of a number taken into the fields; false when there is none.
    bool TakePartner(int number, bool overwriteBank);
    // Whether the code field holds a code of a stored record.
    bool CodeTaken(const std::string& code);

    bool choose_on_open_ = false;
};

// The one levy-account window of the program.
TfMZOdv& fMZOdv();

// Registers the window for the main menu's "Odvody z mezd".
void InstallLevyAccounts();

}  // namespace zido
