// Tables that ZIDO_RECORD_FIELDS must refuse: each build test compiles this
// file with one CASE_<fault> defined and expects the compiler to name the
// fault (services/records/CMakeLists.txt). Without a case it compiles.
#include <cstddef>

#include "services/pstr.h"
#include "services/records/RecordFields.h"

namespace zido {

#pragma pack(push, 1)
struct tCheck {
    PStr<2> key;
    PStr<30> name;
    PStr<6> changed;
};
#pragma pack(pop)

inline constexpr RecordField kRight[] = {
    {.offset = offsetof(tCheck, key), .caption = "Kat.", .mask = "P", .initial = "00"},
    {.offset = offsetof(tCheck, name), .caption = "Nazev", .mask = " ", .width = 30},
    {.offset = offsetof(tCheck, changed), .caption = "Datum", .mask = " ", .width = 6},
};
ZIDO_RECORD_FIELDS(tCheck, kRight);

#if defined(CASE_field_does_not_lie_at_its_struct_member)
// The name one character short: the date lies a byte early.
inline constexpr RecordField kWrong[] = {
    {.offset = offsetof(tCheck, key), .caption = "Kat.", .mask = "P", .initial = "00"},
    {.offset = offsetof(tCheck, name), .caption = "Nazev", .mask = " ", .width = 29},
    {.offset = offsetof(tCheck, changed), .caption = "Datum", .mask = " ", .width = 7},
};
ZIDO_RECORD_FIELDS(tCheck, kWrong);
#elif defined(CASE_fields_do_not_fill_the_record)
// The date as a 4-byte number: the record is 3 bytes longer than the fields.
inline constexpr RecordField kWrong[] = {
    {.offset = offsetof(tCheck, key), .caption = "Kat.", .mask = "P", .initial = "00"},
    {.offset = offsetof(tCheck, name), .caption = "Nazev", .mask = " ", .width = 30},
    {.offset = offsetof(tCheck, changed), .caption = "Datum", .mask = "######I"},
};
ZIDO_RECORD_FIELDS(tCheck, kWrong);
#elif defined(CASE_field_has_a_mask_the_packing_rule_does_not_know)
inline constexpr RecordField kWrong[] = {
    {.offset = offsetof(tCheck, key), .caption = "Kat.", .mask = "P", .initial = "00"},
    {.offset = offsetof(tCheck, name), .caption = "Nazev", .mask = "Z", .width = 30},
    {.offset = offsetof(tCheck, changed), .caption = "Datum", .mask = " ", .width = 6},
};
ZIDO_RECORD_FIELDS(tCheck, kWrong);
#elif defined(CASE_field_initial_value_is_not_as_wide_as_the_field)
inline constexpr RecordField kWrong[] = {
    {.offset = offsetof(tCheck, key), .caption = "Kat.", .mask = "P", .width = 2, .initial = "000"},
    {.offset = offsetof(tCheck, name), .caption = "Nazev", .mask = " ", .width = 30},
    {.offset = offsetof(tCheck, changed), .caption = "Datum", .mask = " ", .width = 6},
};
ZIDO_RECORD_FIELDS(tCheck, kWrong);
#endif

}  // namespace zido
