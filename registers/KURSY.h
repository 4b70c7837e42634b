// The exchange rates ("kursy.dta"): one record per currency and date, in
// the order the user last sorted or entered them. The states' insurance
// rules pick a currency from it. Besides adding and editing, F8 deletes the
// current rate or every rate of a date interval, and F10 sorts the file by
// currency or by date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tExchangeRate {
    PStr<3> currency;    // three blanks: dropped by the sort
    Real48 rate;         // for `quantity` units
    PStr<6> rateDate;    // 'DDMMYY'
    std::uint16_t quantity;
    PStr<3> analytics;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tExchangeRate, 23);

inline constexpr RecordField kExchangeRateFields[] = {
    {.offset = offsetof(tExchangeRate, currency), .caption = "Kód měny : "_cpv, .mask = "X", .width = 3, .row = 1},
    {.offset = offsetof(tExchangeRate, rate), .caption = "Kurz     : ", .mask = "###.##########R", .width = 14,
     .row = 2},
    {.offset = offsetof(tExchangeRate, rateDate), .caption = "Datum :    ", .mask = "d", .width = 8, .row = 3},
    {.offset = offsetof(tExchangeRate, quantity), .caption = "Množství : "_cpv, .mask = "#####W", .width = 5,
     .initial = "    1", .row = 4},
    {.offset = offsetof(tExchangeRate, analytics), .caption = "Analytika: ", .mask = "L", .initial = "000", .row = 5},
};
ZIDO_RECORD_FIELDS(tExchangeRate, kExchangeRateFields);

inline constexpr CodeListDeclaration kExchangeRateList{
    .windowName = "fKursy",
    .windowCaption = "Kurzy",
    .file = "kursy.dta",
    .fields = kExchangeRateFields,
    .listCaption = "  Kód      Kurz      DD.MM.RR  Množst. Anal.  "_cpv,
    .listKeyLine = "    Enter,F4-Nový, Mezera-Oprava F8-Ruš F10-Seřaď"_cpv,
    .editCaption = " Kurzy ",
    .editKeyLine = " F2=zápis Esc=ven "_cpv,
    .list = {20, 4, 70, 24},
    .edit = {22, 10, 68, 17},
    .listColour = 0x60ACC8,  // RGB 200, 172, 96
    .editColour = 0x80CCE8,  // RGB 232, 204, 128
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .olderFieldList = "dlib\\kursyold.pol",
    .fieldList = "dlib\\kursy.pol",
};

class TfKursy : public TfCodeListOf<tExchangeRate, kExchangeRateList> {
public:
    TfKursy();

    // The record number of the last record of the currency (compared in
    // upper case), left in the record buffer; -1 when there is none.
    int FindCurrency(std::string_view code);
    // The rate of one unit of the record in the buffer (a quantity of 0
    // counts as 1).
    long double UnitRate() const;

    void FieldExit(int field, std::string& text) override;
    // F4: a new rate from the template, appended.
    void NewRecord(int code) override;
    // F8: the current rate, or every rate of a date interval.
    void DeleteRecord(int arg) override;
    // F10: the sort, by currency or by date.
    void KeyF10(int arg) override;
    void Help(int arg) override;
    // "Oprav datum - 21 století": mistyped dates of every record repaired.
    void RepairDates();

protected:
    SortLess SortOrder() const override;
    bool LeftOutBySort(std::span<const char> record) const override;

private:
    int sort_mode_ = 1;  // 1 by currency, 2 by date
};

// The one exchange-rate window of the program.
TfKursy& fKursy();

}  // namespace zido
