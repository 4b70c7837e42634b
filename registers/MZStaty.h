// The states whose insurance some employees pay, with their rules
// ("Mzstat.dta"): per state its currency and rate, the employee's and the
// employer's percentage and cap of every branch of social insurance and of
// health insurance, the accounts of the foreign insurers, and the premiums
// of the last closed month, from which one payment order per state is
// printed. The rates and caps are the records' data, kept per state by the
// user (and the month closing), never constants of the program.
//
// New states are appended and sorted by their code (in upper case) when the
// list is closed and no other station holds the file; a deleted state
// carries the code "....." until then. The net-wage run and the month
// closing reach the records through OpenList, ReadRecord, WriteRecord,
// FindKey and Finish.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

class TfRol;

#pragma pack(push, 1)
struct tStateRules {
    PStr<5> stateCode;
    PStr<3> currency;
    Real48 rate;
    Real48 empSicknessPct;
    Real48 empSicknessCap;
    Real48 empOldAgePct;
    Real48 empOldAgeCap;
    Real48 empDisabilityPct;
    Real48 empDisabilityCap;
    Real48 empUnemploymentPct;
    Real48 empUnemploymentCap;
    Real48 erSicknessPct;
    Real48 erSicknessCap;
    Real48 erOldAgePct;
    Real48 erOldAgeCap;
    Real48 erDisabilityPct;
    Real48 erDisabilityCap;
    Real48 erUnemploymentPct;
    Real48 erUnemploymentCap;
    Real48 erGuaranteePct;
    Real48 erGuaranteeCap;
    Real48 erAccidentPct;
    Real48 erAccidentCap;
    Real48 erSolidarityPct;
    Real48 erSolidarityCap;
    Real48 empHealthPct;
    Real48 empHealthCap;
    Real48 erHealthPct;
    Real48 erHealthCap;
    PStr<6> socialPostingAccount;
    PStr<6> healthPostingAccount;
    PStr<20> payerBankName;
    PStr<19> payerAccount;
    PStr<4> payerBankCode;
    PStr<15> payerSwift;
    PStr<30> payerIban;
    PStr<19> socAccount;
    PStr<4> socBankCode;
    PStr<15> socSwift;
    PStr<30> socIban;
    PStr<10> socVariableSymbol;
    PStr<4> socConstantSymbol;
    PStr<19> healthAccount;
    PStr<4> healthBankCode;
    PStr<15> healthSwift;
    PStr<30> healthIban;
    PStr<10> healthVariableSymbol;
    PStr<4> healthConstantSymbol;
    PStr<6> period;
    Real48 empSocialAmount;
    Real48 erSocialAmount;
    Real48 empHealthAmount;
    Real48 erHealthAmount;
    Real48 socialBase;
    Real48 healthBase;
    PStr<30> reserve1;
    PStr<30> reserve2;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tStateRules, 560);

// clang-format off
inline constexpr RecordField kStateRulesFields[] = {
    {.offset = offsetof(tStateRules, stateCode), .caption = ">Kód státu : "_cpv, .mask = "X", .width = 5, .column = 1, .row = 1},
    {.offset = offsetof(tStateRules, currency), .caption = ">Měna : "_cpv, .mask = "X", .width = 3, .column = 35, .row = 1},
    {.offset = offsetof(tStateRules, rate), .caption = ">Kurz : ", .mask = "#####.########R", .width = 14, .column = 50, .row = 1},
    {.offset = offsetof(tStateRules, empSicknessPct), .caption = "SOC.POJ. :  % nem.poj.zam. : ", .mask = "##.##R", .width = 5, .column = 1, .row = 2},
    {.offset = offsetof(tStateRules, empSicknessCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 2, .helpColumn = 70, .helpRow = 2, .helpText = "   "},
    {.offset = offsetof(tStateRules, empOldAgePct), .caption = "            % star.poj.zam.: ", .mask = "##.##R", .width = 5, .column = 1, .row = 3},
    {.offset = offsetof(tStateRules, empOldAgeCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 3, .helpColumn = 70, .helpRow = 3, .helpText = "   "},
    {.offset = offsetof(tStateRules, empDisabilityPct), .caption = "             % inv.poj.zam.: ", .mask = "##.##R", .width = 5, .column = 1, .row = 4},
    {.offset = offsetof(tStateRules, empDisabilityCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 4, .helpColumn = 70, .helpRow = 4, .helpText = "   "},
    {.offset = offsetof(tStateRules, empUnemploymentPct), .caption = "            % na nezam.zam.: ", .mask = "##.##R", .width = 5, .column = 1, .row = 5},
    {.offset = offsetof(tStateRules, empUnemploymentCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 5, .helpColumn = 70, .helpRow = 5, .helpText = "   "},
    {.offset = offsetof(tStateRules, erSicknessPct), .caption = "               % nem.p.fir.: ", .mask = "##.##R", .width = 5, .column = 1, .row = 6},
    {.offset = offsetof(tStateRules, erSicknessCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 6, .helpColumn = 70, .helpRow = 6, .helpText = "   "},
    {.offset = offsetof(tStateRules, erOldAgePct), .caption = "            % star.poj.fir.: ", .mask = "##.##R", .width = 5, .column = 1, .row = 7},
    {.offset = offsetof(tStateRules, erOldAgeCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 7, .helpColumn = 70, .helpRow = 7, .helpText = "   "},
    {.offset = offsetof(tStateRules, erDisabilityPct), .caption = "             % inv.poj.fir.: ", .mask = "##.##R", .width = 5, .column = 1, .row = 8},
    {.offset = offsetof(tStateRules, erDisabilityCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 8, .helpColumn = 70, .helpRow = 8, .helpText = "   "},
    {.offset = offsetof(tStateRules, erUnemploymentPct), .caption = "            % na nezam.fir.: ", .mask = "##.##R", .width = 5, .column = 1, .row = 9},
    {.offset = offsetof(tStateRules, erUnemploymentCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 9, .helpColumn = 70, .helpRow = 9, .helpText = "   "},
    {.offset = offsetof(tStateRules, erGuaranteePct), .caption = "             % gar.poj.fir.: ", .mask = "##.##R", .width = 5, .column = 1, .row = 10},
    {.offset = offsetof(tStateRules, erGuaranteeCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 10, .helpColumn = 70, .helpRow = 10, .helpText = "   "},
    {.offset = offsetof(tStateRules, erAccidentPct), .caption = "            % úraz.poj.fir.: "_cpv, .mask = "##.##R", .width = 5, .column = 1, .row = 11},
    {.offset = offsetof(tStateRules, erAccidentCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 11, .helpColumn = 70, .helpRow = 11, .helpText = "   "},
    {.offset = offsetof(tStateRules, erSolidarityPct), .caption = "            % fond sol.fir.: ", .mask = "##.##R", .width = 5, .column = 1, .row = 12},
    {.offset = offsetof(tStateRules, erSolidarityCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 12, .helpColumn = 70, .helpRow = 12, .helpText = "   "},
    {.offset = offsetof(tStateRules, empHealthPct), .caption = "ZDRAV.POJ.:    % zdr.p.zam.: ", .mask = "##.##R", .width = 5, .column = 1, .row = 13},
    {.offset = offsetof(tStateRules, empHealthCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 13, .helpColumn = 70, .helpRow = 13, .helpText = "   "},
    {.offset = offsetof(tStateRules, erHealthPct), .caption = "               % zdr.p.fir.: ", .mask = "##.##R", .width = 5, .column = 1, .row = 14},
    {.offset = offsetof(tStateRules, erHealthCap), .caption = "- strop : ", .mask = "######.##R", .width = 9, .column = 50, .row = 14, .helpColumn = 70, .helpRow = 14, .helpText = "   "},
    {.offset = offsetof(tStateRules, socialPostingAccount), .caption = ">Soc.p.-účet: "_cpv, .mask = "P", .width = 6, .column = 1, .row = 15},
    {.offset = offsetof(tStateRules, healthPostingAccount), .caption = ">Zdr.p.-účet: "_cpv, .mask = "P", .width = 6, .column = 25, .row = 15},
    {.offset = offsetof(tStateRules, payerBankName), .caption = ">Banka-název: "_cpv, .mask = "X", .width = 20, .column = 1, .row = 17},
    {.offset = offsetof(tStateRules, payerAccount), .caption = ">Bank.konto : ", .mask = "X", .width = 19, .column = 1, .row = 18},
    {.offset = offsetof(tStateRules, payerBankCode), .caption = "Kód b.: "_cpv, .mask = "P", .width = 4, .column = 35, .row = 18},
    {.offset = offsetof(tStateRules, payerSwift), .caption = "Swift k.: ", .mask = "X", .width = 15, .column = 50, .row = 18},
    {.offset = offsetof(tStateRules, payerIban), .caption = "IBAN :", .mask = "X", .width = 30, .column = 77, .row = 18},
    {.offset = offsetof(tStateRules, socAccount), .caption = "Bank.konto : ", .mask = "X", .width = 19, .column = 1, .row = 20, .helpColumn = 10, .helpRow = 19, .helpText = "***ÚDAJE PRO ODVOD SOC.POJ.***"_cpv},
    {.offset = offsetof(tStateRules, socBankCode), .caption = "Kód b.: "_cpv, .mask = "P", .width = 4, .column = 35, .row = 20},
    {.offset = offsetof(tStateRules, socSwift), .caption = "Swift k.: ", .mask = "X", .width = 15, .column = 50, .row = 20},
    {.offset = offsetof(tStateRules, socIban), .caption = "IBAN : ", .mask = "X", .width = 30, .column = 77, .row = 20},
    {.offset = offsetof(tStateRules, socVariableSymbol), .caption = "Variab.sym. : ", .mask = "X", .width = 10, .column = 1, .row = 21},
    {.offset = offsetof(tStateRules, socConstantSymbol), .caption = "Konst.s.: ", .mask = "P", .width = 4, .column = 35, .row = 21},
    {.offset = offsetof(tStateRules, healthAccount), .caption = "Bank.konto : ", .mask = "X", .width = 19, .column = 1, .row = 23, .helpColumn = 10, .helpRow = 22, .helpText = "***ÚDAJE PRO ODVOD ZDRAV.POJ.***"_cpv},
    {.offset = offsetof(tStateRules, healthBankCode), .caption = "Kód b.: "_cpv, .mask = "P", .width = 4, .column = 35, .row = 23},
    {.offset = offsetof(tStateRules, healthSwift), .caption = "Swift k.: ", .mask = "X", .width = 15, .column = 50, .row = 23},
    {.offset = offsetof(tStateRules, healthIban), .caption = "IBAN : ", .mask = "X", .width = 30, .column = 77, .row = 23},
    {.offset = offsetof(tStateRules, healthVariableSymbol), .caption = "Variab.sym. : ", .mask = "X", .width = 10, .column = 1, .row = 24},
    {.offset = offsetof(tStateRules, healthConstantSymbol), .caption = "Konst.s.: ", .mask = "P", .width = 4, .column = 35, .row = 24},
    {.offset = offsetof(tStateRules, period), .caption = "Za období : "_cpv, .mask = "P", .width = 6, .column = 1, .row = 26},
    {.offset = offsetof(tStateRules, empSocialAmount), .caption = "Soc.poj.zam.v Kč : "_cpv, .mask = "##########.##R", .width = 13, .column = 1, .row = 27},
    {.offset = offsetof(tStateRules, erSocialAmount), .caption = "Soc.poj.fir.v Kč : "_cpv, .mask = "##########.##R", .width = 13, .column = 1, .row = 28},
    {.offset = offsetof(tStateRules, empHealthAmount), .caption = "Zdr.poj.zam.v Kč : "_cpv, .mask = "##########.##R", .width = 13, .column = 35, .row = 27},
    {.offset = offsetof(tStateRules, erHealthAmount), .caption = "Zdr.poj.fir.v Kč : "_cpv, .mask = "##########.##R", .width = 13, .column = 35, .row = 28},
    {.offset = offsetof(tStateRules, socialBase), .caption = "Soc.poj.-vym.zákl: "_cpv, .mask = "##########.##R", .width = 13, .column = 1, .row = 29},
    {.offset = offsetof(tStateRules, healthBase), .caption = "Zdr.poj.-vym.zákl: "_cpv, .mask = "##########.##R", .width = 13, .column = 35, .row = 29},
    {.offset = offsetof(tStateRules, reserve1), .caption = "Rez1: ", .mask = "X", .width = 30, .column = 1, .row = 30, .access = FieldAccess::Hidden},
    {.offset = offsetof(tStateRules, reserve2), .caption = "Rez2: ", .mask = "X", .width = 30, .column = 50, .row = 30, .access = FieldAccess::Hidden},
};
// clang-format on
ZIDO_RECORD_FIELDS(tStateRules, kStateRulesFields);

inline constexpr std::string_view kStateRulesColumnTitles[] = {
    "Kód "_cpv, "Měna"_cpv, "Kurz    ", "Období"_cpv, "SP zam.Kč "_cpv, "SP fir.Kč "_cpv, "ZP zam.Kč "_cpv, "ZP fir.Kč "_cpv};
inline constexpr int kStateRulesColumnFields[] = {1, 2, 3, 49, 50, 51, 52, 53};

inline constexpr CodeListDeclaration kStateRulesList = AppendedTailList({
    .windowName = "fMZStaty",
    .windowCaption = "Státy a jejich pravidla pro SZP"_cpv,
    .file = "Mzstat.dta",
    .fields = kStateRulesFields,
    .listCaption = " Státy "_cpv,
    .editCaption = " Vstup Údajů "_cpv,
    .editKeyLine = " Ctrl+F9=kalkulačka  F2=zápis  Esc=ven "_cpv,
    .list = {2, 3, 100, 24},
    .edit = {1, 1, 118, 33},
    .startRow = 1,
    .columnTitles = kStateRulesColumnTitles,
    .deletion = CodeListDeletion::MarkedField,
    .deleteField = 1,
    .deleteMark = ".",
    .keyCase = CodeListKeyCase::Upper,
    .keyEdits = CodeListKeyEdits::Fixed,
    .duplicateKey = "Kód státu již existuje"_cpv,
    .newRecordLock = "MZSTATY",
    .columnFields = kStateRulesColumnFields,
});

// One item of a payment order (the amount in the state's currency).
struct PaymentItem {
    std::string account, bankCode, variableSymbol, constantSymbol, specificSymbol;
    long double amount = 0;
};

// The items of a state's order in slots 0 .. rows: the social insurer's when
// its premiums are above 0, then the health insurer's, each amount divided
// by the rate (a rate of 0 counts as 1); the other slots empty.
std::vector<PaymentItem> StatePaymentItems(const tStateRules& state, int rows);

// An order prepared for printing: blank variable symbols become "9", those
// beginning with "D" the month of the period; a collective order (more than
// one item) whose items agree on their constant symbol carries it once.
struct PaymentOrder {
    std::vector<PaymentItem> items;
    int paid = 0;  // items of an amount above 0.001
    bool collective = false;
    std::string constantSymbol;
    long double total = 0;
};
PaymentOrder PreparePaymentOrder(std::vector<PaymentItem> items, std::string_view period);
// The variable symbol a payment carries for the symbol of its account: a
// blank one "9", one beginning with "D" the month of the period
// ("   00MM   "), any other as it is.
std::string OrderVariableSymbol(std::string_view symbol, std::string_view period);

// The payer's side of a printed order: the bank and branch, the account and
// bank code, the due date (blank: none), the month the order is for, and
// the place and date of issue (blank: a line to fill in by hand).
struct PaymentOrderHead {
    std::string bankName, branch, account, bankCode;
    std::string dueDate;
    std::string period;
    std::string placeAndDate;
};
// Prints one order into the open report (94 characters wide): a single
// order for one paid item, else a bulk order with its total. `note` gives a
// text printed after the frame of a paid item (the payee's name).
void PrintPaymentOrder(const PaymentOrderHead& head, const PaymentOrder& order,
                       const std::function<std::string(std::size_t)>& note = {});

// The item rows of an order: "RADKYPL" of the data folder's MZ.PAR (10 when
// missing or 0, at most 50).
int PaymentOrderRows();

class TfMZStaty : public TfCodeListOf<tStateRules, kStateRulesList> {
public:
    TfMZStaty();

    // Sorts the file when it is due and closes the list.
    void CloseList() { Finish(); }

    // Enter in a field: the pickers of the state, the currency and the
    // posting accounts; the check of the bank accounts.
    void FieldAccepted(int field, std::string& text) override;
    void FieldExit(int field, std::string& text) override;
    // Beside every cap its currency, the text of the currency field.
    void ShowDerived(int field, std::string& text) override;
    // Opens the list; the caps show the currency of the record in the buffer.
    void OpenList();
    // The key of a row: the upper-cased state code without the blanks that
    // pad it, as callers look it up.
    void RecordKey(int row, std::string& key) override;
    // F1 does nothing here.
    void Help(int arg) override;
    // "Platební příkaz" (Ctrl+P): the orders of every state in "MZ_CM".
    void PrintPaymentOrders();
};

// The one window of the states' rules.
TfMZStaty& fMZStaty();

}  // namespace zido
