// The own-firm data of the suite ("fmw<UU>.dta" of the data folder, UU the
// station's user code): one record of the user's firm. The payroll only
// reads it: the postal orders take the firm's bank account and bank code.
// Older files are converted to the current layout when it is opened.
#pragma once

#include <cstddef>
#include <string>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tOwnFirm {
    PStr<8> ico;
    PStr<16> dic;
    PStr<30> adr1, adr2, adr3, adr4;
    PStr<5> postalCode;
    PStr<30> adr5;
    PStr<20> phone, fax;
    PStr<40> email;
    PStr<20> bankName;
    PStr<19> account;   // prefix-number
    PStr<4> bankCode;
    PStr<15> swift;
    PStr<6> vatStandard, vatReduced, vatReduced2, bankBooks;  // accounts, or with FJ cash-book keys
    PStr<18> invoicer;
    PStr<18> paymentMethod;
    PStr<50> registration;
    PStr<30> iban;
    PStr<50> note1, note2;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tOwnFirm, 582);

inline constexpr RecordField kOwnFirmFields[] = {
    {.offset = offsetof(tOwnFirm, ico), .caption = " I Č O  firmy  "_cpv, .mask = "X", .width = 8, .row = 1},
    {.offset = offsetof(tOwnFirm, dic), .caption = " D I Č         "_cpv, .mask = "X", .width = 16, .row = 2},
    {.offset = offsetof(tOwnFirm, adr1), .caption = " Adr1 - název  "_cpv, .mask = "X", .width = 30, .row = 3},
    {.offset = offsetof(tOwnFirm, adr2), .caption = ">Adr2 - jméno  "_cpv, .mask = "X", .width = 30, .row = 4},
    {.offset = offsetof(tOwnFirm, adr3), .caption = " Adr3 - ulice  ", .mask = "X", .width = 30, .row = 5},
    {.offset = offsetof(tOwnFirm, adr4), .caption = " Adr4 - město  "_cpv, .mask = "X", .width = 30, .row = 6},
    {.offset = offsetof(tOwnFirm, postalCode), .caption = " P S Č         "_cpv, .mask = "X", .width = 5, .row = 7},
    {.offset = offsetof(tOwnFirm, adr5), .caption = " Adr5 - stát   "_cpv, .mask = "X", .width = 30, .row = 8},
    {.offset = offsetof(tOwnFirm, phone), .caption = " Telefon       ", .mask = "X", .width = 20, .row = 9},
    {.offset = offsetof(tOwnFirm, fax), .caption = " F a x         ", .mask = "X", .width = 20, .row = 10},
    {.offset = offsetof(tOwnFirm, email), .caption = " E-mail        ", .mask = "X", .width = 40, .row = 11},
    {.offset = offsetof(tOwnFirm, bankName), .caption = ">Název banky   "_cpv, .mask = "X", .width = 20, .row = 12,
     .helpColumn = 40, .helpRow = 12, .helpText = "CZK"},
    {.offset = offsetof(tOwnFirm, account), .caption = " Číslo konta   "_cpv, .mask = "X", .width = 19, .row = 13},
    {.offset = offsetof(tOwnFirm, bankCode), .caption = " Kód banky     "_cpv, .mask = "P", .width = 4, .row = 14},
    {.offset = offsetof(tOwnFirm, swift), .caption = " SWIFT kód     "_cpv, .mask = "X", .width = 15, .row = 15},
    {.offset = offsetof(tOwnFirm, vatStandard), .caption = ">Daň. účet "_cpv, .mask = "L", .width = 6, .row = 16,
     .helpColumn = 25, .helpRow = 16, .helpText = " "},
    {.offset = offsetof(tOwnFirm, vatReduced), .caption = ">Daň. účet "_cpv, .mask = "L", .width = 6, .row = 17,
     .helpColumn = 25, .helpRow = 17, .helpText = " "},
    {.offset = offsetof(tOwnFirm, vatReduced2), .caption = ">Daň. účet "_cpv, .mask = "L", .width = 6, .row = 18,
     .helpColumn = 25, .helpRow = 18, .helpText = " "},
    {.offset = offsetof(tOwnFirm, bankBooks), .caption = ">Bankovní účet "_cpv, .mask = "L", .width = 6, .row = 19,
     .helpColumn = 25, .helpRow = 19, .helpText = " "},
    {.offset = offsetof(tOwnFirm, invoicer), .caption = " Fakturant     ", .mask = "X", .width = 18, .row = 20},
    {.offset = offsetof(tOwnFirm, paymentMethod), .caption = ">Zp.úhrady fak."_cpv, .mask = "X", .width = 18, .row = 21},
    {.offset = offsetof(tOwnFirm, registration), .caption = " Registrace    ", .mask = "X", .width = 50, .row = 22,
     .helpColumn = 36, .helpRow = 20, .helpText = " "},
    {.offset = offsetof(tOwnFirm, iban), .caption = " IBAN          ", .mask = "X", .width = 30, .row = 23},
    {.offset = offsetof(tOwnFirm, note1), .caption = " Pozn.1        ", .mask = "X", .width = 50, .row = 24,
     .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tOwnFirm, note2), .caption = " Pozn.2        ", .mask = "X", .width = 50, .row = 25},
};
ZIDO_RECORD_FIELDS(tOwnFirm, kOwnFirmFields);

inline constexpr CodeListDeclaration kOwnFirmList{
    .windowName = "fFMA",
    .windowCaption = "Údaje o firmě"_cpv,
    .file = "fmw01.dta",
    .fields = kOwnFirmFields,
    .editCaption = " Údaje o vlastní firmě "_cpv,
    .editKeyLine = " F2=zápis na disk  >Enter  ESC=ven "_cpv,
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::LookUpOnly,
    .key = CodeListKey::Position,
};

// "fmw" and at most the first two characters of the user code + ".dta".
std::string OwnFirmFile(std::string_view userCode);

class TfFMA : public TfCodeListOf<tOwnFirm, kOwnFirmList> {
public:
    // Converts an older file of the station's user and opens it; the caller
    // reads record 1 and finishes the window.
    void OpenCompany();
    tOwnFirm& Firm() { return rec_; }
    // Enter in the payment method picks it from the invoicing's list.
    void FieldAccepted(int field, std::string& text) override;

protected:
    void BeforeSetup(SoubSetup& setup) override;
};

TfFMA& fFMA();

}  // namespace zido
