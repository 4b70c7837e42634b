// The municipalities with their statistical codes ("\2\ZUJ.dta" of the
// program folder), the picker of a municipality code. Filled by importing
// the statistical office's list (the code in column 4, the name in column
// 6, the second code in column 13, after up to two heading lines) and
// searched by the beginning of a name in the Czech order.
#pragma once

#include <cstddef>

#include "registers/NameList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tMunicipality {
    PStr<6> zujCode;
    PStr<30> municipalityName;
    PStr<6> municipalityCode;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tMunicipality, 45);

inline constexpr RecordField kMunicipalityFields[] = {
    {.offset = offsetof(tMunicipality, zujCode), .caption = "ZUJ   ", .mask = "P", .initial = "000000", .row = 1},
    {.offset = offsetof(tMunicipality, municipalityName), .caption = "Název "_cpv, .mask = " ", .width = 30,
     .row = 2},
    {.offset = offsetof(tMunicipality, municipalityCode), .caption = "Kod   ", .mask = " ", .initial = "000000",
     .row = 3},
};
ZIDO_RECORD_FIELDS(tMunicipality, kMunicipalityFields);

// The common declaration of the two name lists.
constexpr CodeListDeclaration NameListDeclaration(CodeListDeclaration d) {
    d.listKeyLine = " F1-Help F4-Nová F10-Opis "_cpv;
    d.editCaption = " TEXTY ";
    d.editKeyLine = " F2=zápis  Esc=nic "_cpv;
    d.life = CodeListLife::EachUse;
    d.edits = CodeListEdits::InPlace;
    d.folder = CodeListFolder::Program;
    return d;
}

inline constexpr CodeListDeclaration kMunicipalityList = NameListDeclaration({
    .windowName = "fZuj",
    .windowCaption = "Seznam obcí"_cpv,
    .file = "\\2\\ZUJ.dta",
    .fields = kMunicipalityFields,
    .listCaption = " Seznam obci ",
    .list = {15, 3, 75, 24},
    .edit = {18, 10, 72, 15},
});

class TfZujBase : public TfNameList {
protected:
    explicit TfZujBase(const CodeListDeclaration& d) : TfNameList(d, 2, 2) {}
};

class TfZuj : public TfCodeListOf<tMunicipality, kMunicipalityList, TfZujBase> {
public:
    // The key of a row: the Czech sort key of its name.
    void RecordKey(int row, std::string& key) override;
    // The search by the beginning of a name over the list sorted by name.
    int FindNext(const std::string& text) override;

protected:
    Result<LineUse> RecordOfLine(const tFormSoub& reader, std::string& record) const override;
};

// The one municipality window of the program.
TfZuj& fZuj();

}  // namespace zido
