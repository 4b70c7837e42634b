// The payroll-sheet keys valid up to 2007 (code list 61, "CI61.DTA"), kept
// for the archive years before 2008: the record of the 2008 list with a name
// of 18 characters and without the notes and reserves. The list keeps
// itself as the 2008 list does, dates every write and lists its records one
// line each.
#pragma once

#include <cstddef>

#include "registers/Cis60.h"

namespace zido {

#pragma pack(push, 1)
struct tSheetKeyPre2008 {
    PStr<3> key;  // three digits with leading zeros; three blanks: deleted
    PStr<18> name;
    PStr<1> permanent;  // "1": yes (each flag)
    PStr<1> inHolidayAverage;
    PStr<1> inHealthBase;
    PStr<1> inSocialBase;
    PStr<1> inUnionDues;
    PStr<1> overtimeBudgetOrg;
    PStr<6> debitAccount;
    PStr<6> creditAccount;
    tSheetKeyAccounts categories[9];
    PStr<1> splitDebitByPerson;
    PStr<1> splitCreditByPerson;
    PStr<6> changed;  // 'YYMMDD' of the last write
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSheetKeyPre2008, 186);

inline constexpr auto kSheetKeyPre2008Fields = SheetKeyFields<10, 3>(
    {{
        {.offset = offsetof(tSheetKeyPre2008, key), .caption = "Klíč ML "_cpv, .mask = "P", .initial = "000", .column = 2, .row = 1},
        {.offset = offsetof(tSheetKeyPre2008, name), .caption = " ", .mask = " ", .width = 18, .column = 15, .row = 1},
        {.offset = offsetof(tSheetKeyPre2008, permanent), .caption = "Stálý (1-ANO) "_cpv, .mask = " ", .width = 1, .column = 2, .row = 2},
        {.offset = offsetof(tSheetKeyPre2008, inHolidayAverage), .caption = "Dovolená do prům "_cpv, .mask = " ", .width = 1, .column = 22, .row = 2},
        {.offset = offsetof(tSheetKeyPre2008, inHealthBase), .caption = "Zdravotní do prům "_cpv, .mask = " ", .width = 1, .column = 44, .row = 2},
        {.offset = offsetof(tSheetKeyPre2008, inSocialBase), .caption = "Soc. do prům  "_cpv, .mask = " ", .width = 1, .column = 2, .row = 3},
        {.offset = offsetof(tSheetKeyPre2008, inUnionDues), .caption = "Odb.přísp        "_cpv, .mask = " ", .width = 1, .column = 22, .row = 3},
        {.offset = offsetof(tSheetKeyPre2008, overtimeBudgetOrg), .caption = "Přesčas rozp.org. "_cpv, .mask = " ", .width = 1, .column = 44, .row = 3},
        {.offset = offsetof(tSheetKeyPre2008, debitAccount), .caption = "Účet MD "_cpv, .mask = "Y", .width = 6, .column = 5, .row = 5},
        {.offset = offsetof(tSheetKeyPre2008, creditAccount), .caption = "Účet Dal "_cpv, .mask = "Y", .width = 6, .column = 24, .row = 5},
    }},
    offsetof(tSheetKeyPre2008, categories),
    {{
        {.offset = offsetof(tSheetKeyPre2008, splitDebitByPerson), .caption = "Rozúčtuj MD  dle OSČ "_cpv, .mask = " ", .width = 1, .column = 2, .row = 15},
        {.offset = offsetof(tSheetKeyPre2008, splitCreditByPerson), .caption = "Rozúčtuj Dal dle OSČ "_cpv, .mask = " ", .width = 1, .column = 2, .row = 16},
        {.offset = offsetof(tSheetKeyPre2008, changed), .caption = "Datum změny "_cpv, .mask = " ", .width = 6, .column = 2, .row = 17, .access = FieldAccess::ReadOnly},
    }});
ZIDO_RECORD_FIELDS(tSheetKeyPre2008, kSheetKeyPre2008Fields);

// The declaration of the 2008 list with this list's file, record and
// listing.
inline constexpr CodeListDeclaration kSheetKeyPre2008List = [] {
    CodeListDeclaration d = kSheetKeyList;
    d.number = 61;
    d.windowName = "fCis61";
    d.file = "CI61.DTA";
    d.fields = kSheetKeyPre2008Fields;
    d.editCaption = " CI61 ";
    d.edit = {4, 1, 76, 26};
    d.changeDateField = 31;
    d.stamp = ChangeDateStamp::EveryWrite;
    d.listing = {.item = "i1", .title = "Klíče ML (61)"_cpv};
    d.delivery = {};
    d.columnTitles = {};
    return d;
}();

class TfCis61 : public TfCodeListOf<tSheetKeyPre2008, kSheetKeyPre2008List> {};

// The one window of the payroll-sheet keys before 2008.
TfCis61& fCis61();

}  // namespace zido
