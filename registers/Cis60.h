// The payroll-sheet keys from 2008 on (code list 60, "CI60.DTA"): one
// record per key, kept in ascending key order on disk, so that every module
// finds a key by binary search. The record decides how an amount of the key
// counts (standing, holiday average, the insurance and union-dues bases,
// overtime of a budgetary organisation) and where it is posted. A list of
// each use that keeps itself (CodeList.h), with its own two-line listing.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string_view>
#include <vector>

#include "registers/CodeList.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
// The accounts of one worker category (code list 62, 1 .. 9).
struct tSheetKeyAccounts {
    PStr<6> debit;
    PStr<6> credit;
};
struct tSheetKey {
    PStr<3> key;  // three digits with leading zeros; three blanks: deleted
    PStr<25> name;
    PStr<1> permanent;          // "1": yes (each flag)
    PStr<1> inHolidayAverage;
    PStr<1> inHealthBase;
    PStr<1> inSocialBase;
    PStr<1> inUnionDues;
    PStr<1> overtimeBudgetOrg;
    PStr<6> debitAccount;       // right-aligned with leading blanks
    PStr<6> creditAccount;
    tSheetKeyAccounts categories[9];
    PStr<1> splitDebitByPerson;
    PStr<1> splitCreditByPerson;
    PStr<50> ourNote;
    PStr<50> yourNote;
    PStr<30> reserve1;
    PStr<30> reserve2;
    PStr<6> changed;            // 'YYMMDD' of the last change
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSheetKey, 357);

// The fields of a payroll-sheet key record: the head (key, name, the six
// flags, the accounts), the accounts of the worker categories 1 .. 9 and
// the tail, joined; the key lists of 2008 and before differ in the name's
// width and the tail.
inline constexpr std::string_view kCategoryDebitCaptions[9] = {
    "01 Účet MD "_cpv, "02 Účet MD "_cpv, "03 Účet MD "_cpv, "04 Účet MD "_cpv, "05 Účet MD "_cpv,
    "06 Účet MD "_cpv, "07 Účet MD "_cpv, "08 Účet MD "_cpv, "09 Účet MD "_cpv};

template <std::size_t Head, std::size_t Tail>
consteval std::array<RecordField, Head + 18 + Tail> SheetKeyFields(const std::array<RecordField, Head>& head,
                                                                    std::size_t categoriesAt,
                                                                    const std::array<RecordField, Tail>& tail) {
    std::array<RecordField, Head + 18 + Tail> fields{};
    std::size_t n = 0;
    for (const RecordField& f : head) fields[n++] = f;
    for (int c = 0; c < 9; ++c) {
        const std::size_t at = categoriesAt + static_cast<std::size_t>(c) * sizeof(tSheetKeyAccounts);
        fields[n++] = {.offset = at, .caption = kCategoryDebitCaptions[c], .mask = "Y", .width = 6, .column = 2,
                       .row = 6 + c, .helpColumn = c == 0 ? 44 : 0, .helpRow = c == 0 ? 6 : 0,
                       .helpText = c == 0 ? "KT" : ""};
        fields[n++] = {.offset = at + 7, .caption = "Účet Dal "_cpv, .mask = "Y", .width = 6, .column = 24, .row = 6 + c};
    }
    for (const RecordField& f : tail) fields[n++] = f;
    return fields;
}

inline constexpr auto kSheetKeyFields = SheetKeyFields<10, 7>(
    {{
        {.offset = offsetof(tSheetKey, key), .caption = "Klíč ML "_cpv, .mask = "P", .initial = "000", .column = 2, .row = 1},
        {.offset = offsetof(tSheetKey, name), .caption = " ", .mask = " ", .width = 25, .column = 15, .row = 1},
        {.offset = offsetof(tSheetKey, permanent), .caption = "  Stálý (1-ANO)"_cpv, .mask = " ", .width = 1, .column = 2, .row = 2},
        {.offset = offsetof(tSheetKey, inHolidayAverage), .caption = " Do prům.na dovol."_cpv, .mask = " ", .width = 1, .column = 22, .row = 2},
        {.offset = offsetof(tSheetKey, inHealthBase), .caption = " Do v.z.zdrav.poj.", .mask = " ", .width = 1, .column = 44, .row = 2},
        {.offset = offsetof(tSheetKey, inSocialBase), .caption = "Do v.z.soc.poj.", .mask = " ", .width = 1, .column = 2, .row = 3},
        {.offset = offsetof(tSheetKey, inUnionDues), .caption = "      Odbor.přísp."_cpv, .mask = " ", .width = 1, .column = 22, .row = 3},
        {.offset = offsetof(tSheetKey, overtimeBudgetOrg), .caption = " Přesčas rozp.org."_cpv, .mask = " ", .width = 1, .column = 44, .row = 3},
        {.offset = offsetof(tSheetKey, debitAccount), .caption = "Účet MD "_cpv, .mask = "Y", .width = 6, .column = 5, .row = 5},
        {.offset = offsetof(tSheetKey, creditAccount), .caption = "Účet Dal "_cpv, .mask = "Y", .width = 6, .column = 24, .row = 5},
    }},
    offsetof(tSheetKey, categories),
    {{
        {.offset = offsetof(tSheetKey, splitDebitByPerson), .caption = "Rozúčtuj MD  dle OSČ "_cpv, .mask = " ", .width = 1, .column = 2, .row = 15},
        {.offset = offsetof(tSheetKey, splitCreditByPerson), .caption = "Rozúčtuj Dal dle OSČ "_cpv, .mask = " ", .width = 1, .column = 2, .row = 16},
        {.offset = offsetof(tSheetKey, ourNote), .caption = "Naše poznámka        "_cpv, .mask = " ", .width = 50, .column = 2, .row = 17},
        {.offset = offsetof(tSheetKey, yourNote), .caption = "Vaše poznámka        "_cpv, .mask = " ", .width = 50, .column = 2, .row = 18},
        {.offset = offsetof(tSheetKey, reserve1), .caption = "rezerva        ", .mask = "X", .width = 30, .column = 2, .row = 19, .access = FieldAccess::Hidden},
        {.offset = offsetof(tSheetKey, reserve2), .caption = "rezerva        ", .mask = "X", .width = 30, .column = 2, .row = 20, .access = FieldAccess::Hidden},
        {.offset = offsetof(tSheetKey, changed), .caption = "Datum změny "_cpv, .mask = " ", .width = 6, .column = 2, .row = 21, .access = FieldAccess::ReadOnly},
    }});
ZIDO_RECORD_FIELDS(tSheetKey, kSheetKeyFields);

// The list's columns: a column is as wide as its title and one character.
inline constexpr std::string_view kSheetKeyColumnTitles[] = {
    "KL ",
    "Název                    "_cpv,
    "S",
    "D",
    "Z",
    "S",
    "O",
    "P",
    "úč.MD "_cpv,
    "úč.DAL"_cpv,
    "MD01  ",
    "DAL01 ",
    "MD02  ",
    "DAL02 ",
    "MD03  ",
    "DAL03 ",
    "MD04  ",
    "DAL04 ",
    "MD05  ",
    "DAL05 ",
    "MD06  ",
    "DAL06 ",
    "MD07  ",
    "DAL07 ",
    "MD08  ",
    "DAL08 ",
    "MD09  ",
    "DAL09 ",
    "M",
    "D",
    "Naše poznámka"_cpv,
    "Vaše poznámka"_cpv,
    "Rezerva",
    "Rezerva",
    ""};

inline constexpr CodeListDeclaration kSheetKeyList{
    .number = 60,
    .windowName = "fCis60",
    .windowCaption = " Klíče ML "_cpv,
    .file = "CI60.DTA",
    .fields = kSheetKeyFields,
    .listCaption = " Klíče ML "_cpv,
    .listKeyLine = " F1-Help  F10=Opis  F4-Nová "_cpv,
    .editCaption = " CI60 ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .edit = {4, 1, 76, 30},
    .changeDateField = 35,
    .sortMessage = "Třídím seznam účtů"_cpv,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::Maintained,
    .listing = {.item = "i1", .title = "Klíče ML od roku 2008 (60)"_cpv, .width = 132, .titleGap = 20, .pageMargin = 2},
    .delivery = {.source = "2\\CI60.TXT"},
    .columnTitles = kSheetKeyColumnTitles,
};

class TfCis60 : public TfCodeListOf<tSheetKey, kSheetKeyList> {
public:
    // Other modules sort the open list before they load the keys (the file
    // by key, the deleted records dropped).
    using TfCodeList::SortFile;
    // Writes the record over the open list's record of the same key, or
    // appends it and sorts the file when the key is not there yet.
    void StoreKeyRecord(const tSheetKey& record);

protected:
    std::vector<std::string> ListingHeading() override;
    std::vector<std::string> ListingRecord(int row) override;
};

// The one window of the payroll-sheet keys.
TfCis60& fCis60();

// The name of a key as the windows of other modules show it: the list is
// opened, the key searched, the list finished; an empty text when the key
// is not in the list.
std::string SheetKeyName(std::string_view key);

// The keys as the loaders of per-key tables take them: the slot of a key is
// its numeric value (0 .. 400); keys above 400 are skipped; a flag is set
// when it is exactly "1".
inline constexpr int kSheetKeySlots = 401;
struct SheetKeyTable {
    std::vector<tSheetKey> records = std::vector<tSheetKey>(kSheetKeySlots);
    std::bitset<kSheetKeySlots> present;
    static bool Set(const PStr<1>& flag) { return flag.view() == "1"; }
};
// Checks the list file as it lies on disk, before anything opens it: whole
// records (the file a multiple of the record, every length byte within its
// field), keys of three digits in ascending order (three blanks: a deleted
// record, left where it is until the next sort), the flags "0", "1" or
// blank (the holiday-average class "0" to "4", the two splits by person a
// digit, as the postings read them). The failure names the file
// and the first bad record. A missing or empty file passes: the loaders
// tell it themselves.
Status CheckSheetKeyFile();

// Loads the table from the list (opened, read, finished); an empty list is
// refused with "Nenašel jsem číselník 60". A list that fails the check
// above is refused with the check's message before it is opened, so that
// nothing rewrites or sorts the damaged file.
Result<SheetKeyTable> LoadSheetKeyTable();

}  // namespace zido
