// The business partners of the suite ("org.dta" of the data folder):
// customers, suppliers, authorities and other payees. A partner's number is
// its record's place in the file, so a deleted partner is blanked in its
// place and the file never shrinks through the window. A new partner is
// numbered under the logical lock "ORGANIZA.CE", so two stations never give
// out one number. Typing the IČO of a new partner fills its name, address,
// VAT number and bank account from the public registers (OrgLookups.h).
// With the scrambling switch on, the eight personal fields are stored
// scrambled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tPartner {
    std::uint16_t number;      // "Číslo firmy": the record's place (1-based)
    PStr<8> ico;               // "IČO"
    PStr<16> dic;              // "DIČ"
    PStr<30> adr1;             // name
    PStr<30> adr2;             // second name line
    PStr<30> adr3;             // street and house number
    PStr<30> adr4;             // town
    PStr<5> postalCode;        // "PSČ"
    PStr<30> adr5;             // state
    PStr<20> ean;              // "EAN firmy"
    PStr<20> bankName;         // "Název banky"
    PStr<4> bankCode;          // "Kód banky"
    PStr<19> account;          // "Čís.konta": prefix-number
    PStr<10> swift;            // "SWIFT Code"
    PStr<24> contact;          // "Jméno"
    PStr<24> phone;            // "Telefon"
    PStr<24> fax;              // "Fax"
    PStr<40> email;            // "E-Mail"
    std::uint16_t invoiceTo;   // "Místo fakt.": the partner receiving the invoices
    PStr<10> salesCode;        // "Kód prodeje"
    PStr<3> priceList;         // "Ceník"
    Real48 penalty;            // "%penalizace"
    Real48 discount;           // "% slevy[-]"
    std::uint16_t dueDays;     // "P.dnů spl."
    std::uint16_t ownAccount;  // "P.č.konta": record of bako.dta, 0 none
    PStr<12> orderNo;          // "č.objednávky"
    PStr<3> taxOffice;         // "Č.fin. úřadu"
    PStr<50> note1, note2, note3;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tPartner, 586);

inline constexpr int kPartnerNumberField = 1, kPartnerIcoField = 2, kPartnerDicField = 3, kPartnerAdr1Field = 4,
                     kPartnerAdr3Field = 6, kPartnerAdr4Field = 7, kPartnerPscField = 8, kPartnerAdr5Field = 9,
                     kPartnerBankNameField = 11, kPartnerBankCodeField = 12, kPartnerAccountField = 13,
                     kPartnerEanField = 10, kPartnerInvoiceField = 19, kPartnerOwnAccountField = 25,
                     kPartnerOrderField = 26, kPartnerTaxOfficeField = 27,
                     kPartnerNote3Field = 30;

inline constexpr RecordField kPartnerFields[] = {
    {.offset = offsetof(tPartner, number), .caption = "Číslo firmy "_cpv, .mask = "@@@@@W", .initial = "00000", .row = 1},
    {.offset = offsetof(tPartner, ico), .caption = ">IČO"_cpv, .mask = "x", .width = 8, .column = 22, .row = 1},
    {.offset = offsetof(tPartner, dic), .caption = ">DIČ "_cpv, .mask = "x", .width = 16, .column = 37, .row = 1},
    {.offset = offsetof(tPartner, adr1), .caption = ">Adr1-název "_cpv, .mask = "m", .width = 30, .row = 2},
    {.offset = offsetof(tPartner, adr2), .caption = "Adr2-jméno  "_cpv, .mask = "m", .width = 30, .row = 3},
    {.offset = offsetof(tPartner, adr3), .caption = "Adr3-ulice  ", .mask = "m", .width = 30, .row = 4},
    {.offset = offsetof(tPartner, adr4), .caption = ">Adr4-město "_cpv, .mask = "m", .width = 30, .row = 5},
    {.offset = offsetof(tPartner, postalCode), .caption = ">P S Č      "_cpv, .mask = " ", .width = 5, .row = 6},
    {.offset = offsetof(tPartner, adr5), .caption = "> Adr5-stát "_cpv, .mask = " ", .width = 30, .row = 7},
    {.offset = offsetof(tPartner, ean), .caption = "EAN firmy   ", .mask = "X", .width = 20, .row = 8},
    {.offset = offsetof(tPartner, bankName), .caption = ">Název banky"_cpv, .mask = " ", .width = 20, .row = 9},
    {.offset = offsetof(tPartner, bankCode), .caption = ">Kód banky  "_cpv, .mask = "P", .width = 4, .column = 36, .row = 9},
    {.offset = offsetof(tPartner, account), .caption = "Čís.konta   "_cpv, .mask = "X", .width = 19, .row = 10},
    {.offset = offsetof(tPartner, swift), .caption = "SWIFT Code  ", .mask = "X", .width = 10, .column = 36, .row = 10},
    {.offset = offsetof(tPartner, contact), .caption = "Jméno       "_cpv, .mask = "m", .width = 24, .row = 11},
    {.offset = offsetof(tPartner, phone), .caption = "Telefon     ", .mask = " ", .width = 24, .row = 12},
    {.offset = offsetof(tPartner, fax), .caption = "Fax         ", .mask = " ", .width = 24, .row = 13},
    {.offset = offsetof(tPartner, email), .caption = "E-Mail      ", .mask = "m", .width = 40, .row = 14},
    {.offset = offsetof(tPartner, invoiceTo), .caption = "Místo fakt. "_cpv, .mask = "#####W", .row = 16},
    {.offset = offsetof(tPartner, salesCode), .caption = "Kód prodeje "_cpv, .mask = " ", .width = 10, .column = 21,
     .row = 16, .helpColumn = 33, .helpRow = 15, .helpText = "1234567890"},
    {.offset = offsetof(tPartner, priceList), .caption = "     Ceník "_cpv, .mask = "Y", .width = 3, .column = 45, .row = 16,
     .helpColumn = 34, .helpRow = 16, .helpText = " "},
    {.offset = offsetof(tPartner, penalty), .caption = "%penalizace ", .mask = "###.##R", .row = 17},
    {.offset = offsetof(tPartner, discount), .caption = "% slevy[-] ", .mask = "##.#-R", .column = 25, .row = 17},
    {.offset = offsetof(tPartner, dueDays), .caption = "P.dnů spl. "_cpv, .mask = "###W", .column = 45, .row = 17},
    {.offset = offsetof(tPartner, ownAccount), .caption = ">P.č.konta  "_cpv, .mask = "##W", .row = 18,
     .helpColumn = 20, .helpRow = 18, .helpText = "                    "},
    {.offset = offsetof(tPartner, orderNo), .caption = "č.objednávky "_cpv, .mask = " ", .width = 12, .row = 19},
    {.offset = offsetof(tPartner, taxOffice), .caption = "Č.fin. úřadu "_cpv, .mask = "X", .width = 3, .column = 30, .row = 19},
    {.offset = offsetof(tPartner, note1), .caption = "Pozn.1 ", .mask = "X", .width = 50, .row = 20},
    {.offset = offsetof(tPartner, note2), .caption = "Pozn.2 ", .mask = "X", .width = 50, .row = 21},
    {.offset = offsetof(tPartner, note3), .caption = "Pozn.3 ", .mask = "X", .width = 50, .row = 22},
};
ZIDO_RECORD_FIELDS(tPartner, kPartnerFields);

inline constexpr CodeListDeclaration kPartnerList{
    .windowName = "fOrg",
    .windowCaption = " Obchodní partneři "_cpv,
    .file = "org.dta",
    .fields = kPartnerFields,
    .listCaption = " Obchodní partneři "_cpv,
    .listKeyLine = " Enter=Výběr  F1=Help  Mezera=Oprava  F3=Hledej  F4=Přidej F8=Zruš  Klik_na_hlavicku=Třízení F5=kontrola PSČ a IČZUJ  F7=Poznámky"_cpv,
    .editCaption = " Obchodní partneři "_cpv,
    .editKeyLine = " F2=Zápis Esc=Konec    ENTER_na [ IČO=Obce DIČ=Spolehlivý_plátce ADR1=Náhled_do_RES ] "_cpv,
    .list = {1, 2, 100, 30},
    .edit = {10, 3, 100, 28},
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .key = CodeListKey::Position,
    .orderFiles = OrderFileMode::Kept,
};

// The logical lock under which partners are numbered.
inline constexpr std::string_view kPartnerNumbering = "ORGANIZA.CE";
inline constexpr std::string_view kNumberingRefused = "Číslo nové firmy nelze přidělit, číslování drží jiná stanice"_cpv;
inline constexpr std::string_view kReallyDelete = "Skutečně zrušit"_cpv;
inline constexpr std::string_view kWrongBirthNumber = "Chybné rodné číslo"_cpv;
inline constexpr std::string_view kPartnerWrongAccount = "Chybné číslo konta"_cpv;

// The numbering of new partners held for a scope: the logical lock
// "ORGANIZA.CE" of the data folder for writing. Refused (after the message)
// when the station gave up waiting for it: then no number may be given out.
class PartnerNumbering {
public:
    PartnerNumbering();
    ~PartnerNumbering();
    PartnerNumbering(const PartnerNumbering&) = delete;
    PartnerNumbering& operator=(const PartnerNumbering&) = delete;
    bool Refused() const { return refused_; }

private:
    std::string path_;
    bool granted_ = false;
    bool refused_ = false;
};

// The blank partner: numbers 0, texts of blanks, amounts 0.
tPartner BlankPartner();
// The eight personal fields through ScrambleText / UnscrambleText with the
// program's key.
void ScramblePartner(tPartner& r);
void UnscramblePartner(tPartner& r);

// What "Naber CSV" took from an import file.
struct PartnerImport {
    int added = 0;
    int error = 0;  // the platform's file error; 0 when the file was read
};

class TfOrg : public TfCodeListOf<tPartner, kPartnerList> {
public:
    TfOrg();

    // Opens the list over the partner file and keeps the blank record.
    void OpenList();
    // The record buffer (what ReadRecord read last), for the callers that
    // take a chosen partner.
    tPartner& Partner() { return rec_; }

    // Every marked row: stored scrambled (read with the switch off, written
    // with it on), or stored plain (the inverse); the switch is restored.
    void EncryptMarked();
    void DecryptMarked();
    // Every record of the file stored scrambled, as EncryptMarked does for
    // marked rows.
    void EncryptAll();

    // "Naber CSV": appends a partner for every line of the file that ends
    // with a line end, numbered under the numbering lock.
    PartnerImport ImportCsv(const std::string& file);
    // The import of the customer file "odber.mps" of an older DOS program
    // (309-byte records, Kamenický code page): input record i becomes
    // partner i, written over it or appended. The platform's error code
    // when the file cannot be read (records written before stay).
    int ImportDosCustomers();
    // The repair of a file holding plain records among scrambled ones: with
    // the scrambling switch on, every record of rows from .. to whose IČO
    // reads other than digits and blanks was stored plain and is stored
    // scrambled.
    void RepairMixedRecords(int from, int to);
    // "Tisk Poukazek": a postal order for every marked partner.
    void PrintPostalOrders();
    // "Používat ARRES".
    void AskLookups();

    // The service actions of the menu (all but "Používat ARRES" enabled by
    // Ctrl + right click on the list). Each works on the open file, record
    // by record; "marked" actions unmark each row they handle.
    void RecodeNames();          // "Překóduj": names from the Kamenický code page
    void RecodeVatNumbers();     // "Překóduj Dič na CZ"
    void RemoveDicSlash();       // "Oprava IČA (/)"
    void KeepMarkedOnly();       // "Sraz označené, ostatní zruš"
    void ReportShortPostalCodes();  // "Přidej SK"
    void RenumberAll();          // "Oprav CEO"
    void ClearOwnAccounts();     // "Zruš konto"
    void TurnDiscounts();        // "Otoč proc slevy"
    void MovePriceLists();       // "Oprav LV"
    void Enlarge();              // "Zvětši Organizace"
    void BlankBeforeNames();     // "Mezera do ozn."
    void BlankMarked();          // "Mezeruj označené"
    void ListMembers();          // "Opis LV": the report "SEZNAM"
    void WriteMailAddresses();   // "Mail adresy": Maily0.txt, Maily1.txt ...
    void ExportSalesCodes();     // the DBF export of sales codes E, I, EI
    void GridCtrlRightClick() override;
    // The window's menu (F10).
    const forms::PopupMenu& Menu() const { return PopupMenu1; }

    // The list shows the town in column 5 and the second name line in
    // column 7 (titles, cells and the sort by a column alike).
    void FormatRow() override;
    std::string FieldLabel(int i) const override;
    void ReadRow(int n) override;
    void NewRecord(int code) override;
    void DeleteRecord(int arg) override;
    void PrepareDelete() override;
    void ScrambleRecord() override;
    void UnscrambleRecord() override;
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    // Beside P.č.konta the bank name of that own account.
    void ShowDerived(int field, std::string& text) override;
    // F7: the partner's note file "POZNAMKY\ORG<nnnnn>.txt" of the data
    // folder, begun with the partner's number and name when it is empty,
    // shown in the report viewer.
    void KeyF7(int arg) override;
    // F5 of the customer "KAVUR": the postal codes and ZUJ numbers of the
    // Czech partners rewritten from the municipalities (org.dta kept as
    // org.old first); partners not found are listed in "PSC-ZUJ".
    void KeyF5(int arg) override;
    // F1: the help file "\CI\ORG", topic "Seznam" in the list, "ICO" in
    // the edit window.
    void Help(int arg) override;
    void EditHelp() override;
    void SearchText(int row, std::string& text) override;

protected:
    // The customer configuration "KAVUR" captions two fields otherwise.
    void BeforeSetup(SoubSetup& setup) override;

private:
    // Whether the station works for the customer "KAVUR" (the first five
    // letters of its customer name).
    static bool Kavur();
    // Shows the municipalities; a chosen one fills the town, the postal
    // code and the ZUJ number (each edit when asked). False when none was
    // chosen.
    bool PickMunicipality(int textField, std::string& text);
    // Fills the edits of a new partner from the public registers.
    void FillFromRegisters(const std::string& ico);
    void SetPadded(int field, const std::string& value);
    tPartner& Buffer() { return DisplayBufferFlag ? shown_ : rec_; }
    void BuildMenu();
    bool AnyMarked();
    // Runs the change over every record (raw read and write), or over every
    // marked row (unmarked), then redraws.
    void EachRecord(const std::function<void(tPartner&)>& change);
    void EachMarked(const std::function<void(tPartner&, int row)>& change);
    enum class Storage { Plain, Scrambled };
    void StoreMarked(Storage storage);
    bool menu_built_ = false;
};

// The one partner window of the program.
TfOrg& fOrg();

// Registers the partner list's scrambling for the conversion of the data
// folder to scrambled storage (the spool window's "Zašifruj ORG a DOKLADY").
void InstallPartners();

}  // namespace zido
