// The firm's own bank accounts ("bako.dta" of the data folder), from which
// payment outputs take the paying account. The record number is the
// account's number, by which business partners refer to it: a deleted
// account is blanked in its place, never removed. Leaving a field checks
// it (a designation used twice, the account number, the account or cash-book
// key of the books); Enter on the bank code or the account picks from the
// bank codes, the chart of accounts or the cash-book keys. An older file of
// 89-byte records is converted when the list opens.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tOwnBankAccount {
    PStr<1> designation;    // "Označení banky": unique in the file
    PStr<20> bankName;      // "Název banky"
    PStr<19> account;       // "Číslo konta": prefix-number
    PStr<4> bankCode;       // "Kód banky"
    PStr<15> swift;         // "SWIFT kód"
    Real48 balance;         // "Stav konta"
    PStr<3> currency;       // "Kód měny", upper case
    PStr<6> postingAccount;  // "Bankovní účet" (chart of accounts), or with FJ "Bankovní klíč" 1 to 255
    PStr<30> iban;          // "IBAN" in print form
    PStr<30> reserve1;
    PStr<20> reserve2;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tOwnBankAccount, 164);

inline constexpr int kDesignationField = 1, kBankNameField = 2, kAccountField = 3, kBankCodeField = 4,
                     kCurrencyField = 7, kPostingField = 8, kIbanField = 9;

inline constexpr RecordField kOwnBankAccountFields[] = {
    {.offset = offsetof(tOwnBankAccount, designation), .caption = "Označení banky "_cpv, .mask = "X", .width = 1, .row = 1},
    {.offset = offsetof(tOwnBankAccount, bankName), .caption = "Název banky    "_cpv, .mask = "X", .width = 20, .row = 2},
    {.offset = offsetof(tOwnBankAccount, account), .caption = "Číslo konta    "_cpv, .mask = "X", .width = 19, .row = 3},
    {.offset = offsetof(tOwnBankAccount, bankCode), .caption = "Kód banky      "_cpv, .mask = "P", .width = 4, .row = 4},
    {.offset = offsetof(tOwnBankAccount, swift), .caption = "SWIFT kód      "_cpv, .mask = "X", .width = 15, .row = 5},
    {.offset = offsetof(tOwnBankAccount, balance), .caption = "Stav konta     ", .mask = "###########.##-R", .row = 6},
    {.offset = offsetof(tOwnBankAccount, currency), .caption = "Kód měny       "_cpv, .mask = "X", .width = 3, .row = 7},
    {.offset = offsetof(tOwnBankAccount, postingAccount), .caption = "Bankovní účet  "_cpv, .mask = "L", .width = 6,
     .row = 8, .helpColumn = 25, .helpRow = 8, .helpText = "                              "},
    {.offset = offsetof(tOwnBankAccount, iban), .caption = "IBAN           ", .mask = "X", .width = 30, .row = 9},
    {.offset = offsetof(tOwnBankAccount, reserve1), .caption = "", .mask = "X", .width = 30, .row = 10,
     .access = FieldAccess::Hidden},
    {.offset = offsetof(tOwnBankAccount, reserve2), .caption = "", .mask = "X", .width = 20, .row = 11,
     .access = FieldAccess::Hidden},
};
ZIDO_RECORD_FIELDS(tOwnBankAccount, kOwnBankAccountFields);

inline constexpr CodeListDeclaration kOwnBankAccountList{
    .windowName = "fBankKody",
    .windowCaption = " Bankovní konta "_cpv,
    .file = "bako.dta",
    .fields = kOwnBankAccountFields,
    .listCaption = " Ozn Název banky          Číslo konta            Stav konta  Měna  Účet SWIFT kód       IBAN"_cpv,
    .listKeyLine = " Bankovní konta :   F4=přidej   F8=zruš   MEZERA=oprava   ENTER=volba "_cpv,
    .editCaption = " Bankovní konto "_cpv,
    .editKeyLine = " Esc = ven    F2 = zápis na disk "_cpv,
    .edit = {8, 6, 74, 19},
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
};

inline constexpr std::string_view kSameDesignation = "Pozor, stejné označení bankovního účtu"_cpv;
inline constexpr std::string_view kWrongAccount = "Chybné číslo konta"_cpv;

// Converts an older bako.dta (89-byte records whose first carries 12 at
// offset 76) into 164-byte records, the IBAN in print form from the old
// check part; accounts without a bank name are dropped. The file is written
// whole under a write lock, or left as it was.
void ConvertOldOwnAccounts();

class TfBankKody : public TfCodeListOf<tOwnBankAccount, kOwnBankAccountList> {
public:
    // Converts an older file and opens the list.
    void OpenList();

    void NewRecord(int code) override;
    void EditRecord() override;
    void DeleteRecord(int arg) override;
    void PrepareDelete() override;
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;

protected:
    void BeforeSetup(SoubSetup& setup) override;

private:
    // The station keeps single-entry books (master.job FJ): the posting
    // field is a cash-book key.
    static bool CashBookKeys();
};

// The one own-account window of the program.
TfBankKody& fBankKody();

}  // namespace zido
