// The two bank files made from the bank items of the wage payment order and
// the deduction orders: the savings bank's file for crediting its clients'
// savings books, giro savings accounts and loans (from "mzcspbz.dta", with
// the firm's data of "Mzcspuz.dta"), and the KPC file in the banks' ABO
// format (from "mzipbz.dta", with the header of "Mzipuz.dta"). Each is a
// text file of CR LF lines in code page 1250 in the data folder, printed
// with its listing and cover sheet, and copied to a drive of the station's
// drive map.
//
// A file is built only when it can be whole: a header whose dates are not
// valid, a sort that fails, or a personal number that no payment symbol can
// carry refuse the file with a message and write nothing. The total of a
// file is always the sum of its item lines, in hundredths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/NetPaymentOrders.h"
#include "registers/CodeList.h"
#include "services/common/Result.h"
#include "services/common/filesort.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
// The single record of "Mzcspuz.dta": the firm's data for the savings bank.
struct tCsCompanyData {
    PStr<6> accountPrefix;
    PStr<10> accountNumber;
    PStr<5> firmNumber;
    PStr<20> firmName;
    PStr<6> created;       // DDMMRR
    PStr<4> fileNumber;
    PStr<2> turnoverCode;
    PStr<15> phone;
    PStr<2> payDay;
};
// The single record of "Mzipuz.dta": the header of the KPC file.
struct tKpcCompanyData {
    PStr<6> created;       // DDMMRR
    PStr<6> key;
    PStr<6> due;           // DDMMRR
    PStr<3> sequence;
    PStr<4> branch;
    PStr<17> payerAccount;
    PStr<10> client;
    PStr<20> firmName;
    PStr<4> assignedFile;
    PStr<3> intervalFrom;
    PStr<3> intervalTo;
    PStr<6> fixedKey;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCsCompanyData, 79);
ZIDO_RECORD_SIZE(tKpcCompanyData, 100);

// clang-format off
inline constexpr RecordField kCsCompanyDataFields[] = {
    {.offset = offsetof(tCsCompanyData, accountPrefix), .caption = " Předčíslí účtu   "_cpv, .mask = "P", .width = 6, .row = 1},
    {.offset = offsetof(tCsCompanyData, accountNumber), .caption = " Číslo účtu       "_cpv, .mask = "P", .width = 10, .row = 2},
    {.offset = offsetof(tCsCompanyData, firmNumber), .caption = " Číslo firmy      "_cpv, .mask = "P", .width = 5, .row = 3},
    {.offset = offsetof(tCsCompanyData, firmName), .caption = " Název firmy      "_cpv, .mask = "X", .width = 20, .row = 4},
    {.offset = offsetof(tCsCompanyData, created), .caption = " Datum vytv.DDMMRR", .mask = "X", .width = 6, .row = 5, .dateDigits = 6},
    {.offset = offsetof(tCsCompanyData, fileNumber), .caption = " Číslo souboru    "_cpv, .mask = "P", .width = 4, .initial = "0001", .row = 6},
    {.offset = offsetof(tCsCompanyData, turnoverCode), .caption = " Kód obratu dal   "_cpv, .mask = "P", .width = 2, .initial = "64", .row = 7},
    {.offset = offsetof(tCsCompanyData, phone), .caption = " Telefon          ", .mask = "X", .width = 15, .row = 8},
    {.offset = offsetof(tCsCompanyData, payDay), .caption = " Den výplaty      "_cpv, .mask = "P", .width = 2, .row = 9},
};
inline constexpr RecordField kKpcCompanyDataFields[] = {
    {.offset = offsetof(tKpcCompanyData, created), .caption = " DDMMRR vytvoření "_cpv, .mask = "P", .width = 6, .row = 1, .dateDigits = 6},
    {.offset = offsetof(tKpcCompanyData, key), .caption = " Klíč             "_cpv, .mask = "P", .width = 6, .row = 2},
    {.offset = offsetof(tKpcCompanyData, due), .caption = " DDMMRR splatnosti", .mask = "P", .width = 6, .row = 3, .dateDigits = 6},
    {.offset = offsetof(tKpcCompanyData, sequence), .caption = " Poř.č.souboru    "_cpv, .mask = "P", .width = 3, .row = 4},
    {.offset = offsetof(tKpcCompanyData, branch), .caption = " Kód pobočky      "_cpv, .mask = "P", .width = 4, .row = 5},
    {.offset = offsetof(tKpcCompanyData, payerAccount), .caption = " Číslo účtu       "_cpv, .mask = "X", .width = 17, .row = 6},
    {.offset = offsetof(tKpcCompanyData, client), .caption = " Číslo komitenta  "_cpv, .mask = "P", .width = 10, .row = 7},
    {.offset = offsetof(tKpcCompanyData, firmName), .caption = " Název firmy      "_cpv, .mask = "X", .width = 20, .row = 8},
    {.offset = offsetof(tKpcCompanyData, assignedFile), .caption = " Přidělený soubor "_cpv, .mask = "P", .width = 4, .row = 9},
    {.offset = offsetof(tKpcCompanyData, intervalFrom), .caption = " Interval od      ", .mask = "P", .width = 3, .row = 10},
    {.offset = offsetof(tKpcCompanyData, intervalTo), .caption = "          do      ", .mask = "P", .width = 3, .row = 11},
    {.offset = offsetof(tKpcCompanyData, fixedKey), .caption = "Pevná část klíče  "_cpv, .mask = "P", .width = 6, .row = 12},
};
// clang-format on
ZIDO_RECORD_FIELDS(tCsCompanyData, kCsCompanyDataFields);
ZIDO_RECORD_FIELDS(tKpcCompanyData, kKpcCompanyDataFields);

// A built bank file: its name in the data folder, its bytes, the report
// (listing, recapitulation, cover sheet) and the item count and sum.
struct tBankFile {
    std::string name;
    std::string bytes;
    std::vector<std::string> report;
    std::int64_t items = 0;
    std::int64_t hundredths = 0;
};

// The period RRMM of the savings bank's file: the year of the creation date
// and the month after the processing month; a December processing month
// with a December creation date moves into the next year.
std::string SavingsBankPeriod(std::string_view created, int processingMonth);
// The category of an item by the sixth digit of its account number: 1
// savings books, 2 giro savings accounts, 3 loans, 0 none.
int SavingsBankCategory(std::string_view accountNumber);

// The savings bank's file of the items; `month` is the processing month,
// `pageLines` the lines of a report page. Refused (nothing built) when the
// creation date or the pay day is not valid, or the sort fails.
Result<tBankFile> BuildSavingsBankFile(const tCsCompanyData& firm, const std::vector<tSavingsBankItem>& items,
                                       int month, int pageLines, const SortParams& sort = {});

// The KPC file of the items (the file's total record left out). Refused
// when the creation or due date is not valid or a personal number cannot
// be a variable symbol.
Result<tBankFile> BuildKpcFile(const tKpcCompanyData& header, const std::vector<tIpbItem>& items);

// The windows of the two header records: the firm's single record, created
// from the defaults when the file holds none.
inline constexpr CodeListDeclaration kCsCompanyDataList{
    .windowName = "fMzcspuz",
    .windowCaption = " Údaje o firmě "_cpv,
    .file = "Mzcspuz.dta",
    .fields = kCsCompanyDataFields,
    .listCaption = " Údaje o firmě "_cpv,
    .listKeyLine = " F2=zápis na disk  ESC=ven "_cpv,
    .editCaption = " Údaje o firmě "_cpv,
    .editKeyLine = " F2=zápis na disk  ESC=ven "_cpv,
    .edit = {10, 5, 60, 17},
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
};
inline constexpr CodeListDeclaration kKpcCompanyDataList{
    .windowName = "fMzipuz",
    .windowCaption = " Údaje o firmě "_cpv,
    .file = "Mzipuz.dta",
    .fields = kKpcCompanyDataFields,
    .listCaption = " Údaje o firmě "_cpv,
    .listKeyLine = " F2=zápis na disk  ESC=ven "_cpv,
    .editCaption = " Údaje o firmě "_cpv,
    .editKeyLine = " F2=zápis na disk  ESC=ven "_cpv,
    .edit = {10, 5, 60, 20},
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
};

class TfMzcspuz : public TfCodeListOf<tCsCompanyData, kCsCompanyDataList> {
public:
    // Opens the list over the file; a file without the record leaves the
    // defaults in the record buffer and writes nothing.
    TfSoub* OpenCompanyData();
    // The stored record, or a new one from the defaults, written only when
    // the user saves it.
    void EditRecord() override;
    void FieldExit(int field, std::string& text) override;
};
class TfMzipuz : public TfCodeListOf<tKpcCompanyData, kKpcCompanyDataList> {
public:
    TfSoub* OpenCompanyData();
    void EditRecord() override;
    void FieldExit(int field, std::string& text) override;
};
TfMzcspuz& fMzcspuz();
TfMzipuz& fMzipuz();

// The bank file of the waiting items built and written with its report
// ("mzcsp", "mzip"), the items then marked as sent; nothing asked or shown.
// Refused with the message when there is no item, nothing could be built
// or the file could not be written.
Result<tBankFile> WriteSavingsBankFile(const tCsCompanyData& firm);
Result<tBankFile> WriteKpcFile(const tKpcCompanyData& header);

// The builds of the main window's "Data pro ČS a.s." and "Disketa pro ČSOB"
// from the header the user left: the file, its report, the copy to a drive.
// False when nothing was built (the message said why).
bool MakeSavingsBankFile(const tCsCompanyData& firm);
bool MakeKpcFile(const tKpcCompanyData& header);

// Copies a file of the data folder under the target name to a drive of the
// station's drive map, asking for the drive until the copy is made or given
// up; only the one named file is replaced there, and only when the user
// says so (MayReplaceFiles; kept, the drive is asked for again). A letter
// the map does not cover is said, and the data folder's own folder of the
// letter offered (DrivePlaceMapped; declined, the drive is asked for
// again). The diskette drive A gets its own message.
void CopyToDrive(const std::string& fileName, const std::string& targetName,
                 const std::function<bool(std::string& answer)>& ask, std::string_view disketteDone,
                 std::string_view driveDone);

// The windows of the two builds: the header the user left, and the build.
class TfMZCSP {
public:
    void Header(std::string_view record);
    bool proved() { return MakeSavingsBankFile(header_); }

private:
    tCsCompanyData header_{};
};
class TfMZIPB {
public:
    void Header(std::string_view record);
    bool proved() { return MakeKpcFile(header_); }

private:
    tKpcCompanyData header_{};
};
TfMZCSP& fMZCSP();
TfMZIPB& fMZIPB();

// Registers the two windows and builds as the main window's hand-overs.
void InstallBankFiles();

}  // namespace zido
