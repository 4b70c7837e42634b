// The countries ("\2\ZEME.dta" of the program folder), the picker of a
// country. Filled by importing the statistical office's list of countries
// (the two-letter code in column 2, the name in column 5, after up to three
// heading lines; lines without a name are left out).
#pragma once

#include <cstddef>

#include "registers/ZUJ.h"

namespace zido {

#pragma pack(push, 1)
struct tCountry {
    PStr<2> countryCode;
    PStr<30> countryName;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCountry, 34);

inline constexpr RecordField kCountryFields[] = {
    {.offset = offsetof(tCountry, countryCode), .caption = "Kod  ", .mask = " ", .width = 2, .row = 1},
    {.offset = offsetof(tCountry, countryName), .caption = "Země "_cpv, .mask = " ", .width = 30, .row = 2},
};
ZIDO_RECORD_FIELDS(tCountry, kCountryFields);

inline constexpr CodeListDeclaration kCountryList = NameListDeclaration({
    .windowName = "fZeme",
    .windowCaption = "Seznam zemí"_cpv,
    .file = "\\2\\ZEME.dta",
    .fields = kCountryFields,
    .listCaption = " Seznam zemí "_cpv,
    .list = {15, 3, 60, 24},
    .edit = {18, 10, 60, 14},
});

class TfZemeBase : public TfNameList {
protected:
    explicit TfZemeBase(const CodeListDeclaration& d) : TfNameList(d, 2, 3) {}
};

class TfZeme : public TfCodeListOf<tCountry, kCountryList, TfZemeBase> {
protected:
    Result<LineUse> RecordOfLine(const tFormSoub& reader, std::string& record) const override;
};

// The one country window of the program.
TfZeme& fZeme();

}  // namespace zido
