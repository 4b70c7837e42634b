// The health insurers ("zdravpoj.dta"): one record per insurer with the
// short number the employee record stores, its name and its official
// three-digit code. New insurers are appended and sorted by their number
// when the list is closed (no other station holding the file); a deleted
// insurer carries a name of twenty points until then. Every opening sets the
// official codes again from the names by the table of the public insurers.
#pragma once

#include <cstddef>
#include <string_view>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tHealthInsurer {
    PStr<2> insurerNo;     // the number the employee record stores
    PStr<20> insurerName;  // twenty points: deleted
    PStr<3> insurerCode;   // the official code
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tHealthInsurer, 28);

inline constexpr RecordField kHealthInsurerFields[] = {
    {.offset = offsetof(tHealthInsurer, insurerNo), .caption = "ZP       ", .mask = "P", .width = 2, .row = 1},
    {.offset = offsetof(tHealthInsurer, insurerName), .caption = ">Název   "_cpv, .mask = "X", .width = 20, .row = 2},
    {.offset = offsetof(tHealthInsurer, insurerCode), .caption = ">Kód     "_cpv, .mask = "X", .width = 3, .row = 3},
};
ZIDO_RECORD_FIELDS(tHealthInsurer, kHealthInsurerFields);

inline constexpr CodeListDeclaration kHealthInsurerList = AppendedTailList({
    .windowName = "fZdravPoj",
    .windowCaption = "Zdravotní pojišťovny"_cpv,
    .file = "zdravpoj.dta",
    .fields = kHealthInsurerFields,
    .listCaption = " Zdravotní pojišťovny "_cpv,
    .editCaption = " Zdravotní pojišťovna "_cpv,
    .editKeyLine = " F1=help  F2=zápis na disk  Esc=ven "_cpv,
    .list = {17, 8, 62, 24},
    .edit = {20, 12, 62, 17},
    .delivery = {"2\\ZDRAVPOJ.TXT"},
    .deletion = CodeListDeletion::MarkedField,
    .deleteField = 2,
    .deleteMark = "....................",
    .keyEdits = CodeListKeyEdits::Fixed,
    .duplicateKey = "Tento kód ZP již existuje."_cpv,
});

// One public insurer of the built-in table: the name the choice sets, its
// official code, and the beginning of a name (compared exactly) that selects
// the code when the list is opened.
struct OfficialInsurer {
    std::string_view name;
    std::string_view code;
    std::string_view prefix;
};
inline constexpr OfficialInsurer kOfficialInsurers[] = {
    {"VZP", "111", "VZP"},
    {"Hutnická (Česká průmyslová)"_cpv, "205", "Hutnic"},
    {"Oborová"_cpv, "207", "Oborov"},
    {"Vojenská"_cpv, "201", "Vojens"},
    {"Metal-Aliance", "217", "Metal"},
    {"Národní"_cpv, "222", "Národ"_cpv},
    {"Revírní bratrská"_cpv, "213", "Revír"_cpv},
    {"Škoda"_cpv, "209", "Škoda"_cpv},
    {"Ministerstva vnitra", "211", "Minist"},
    {"AGEL", "227", "AGEL"},
    {"MEDIA", "228", "MEDIA"},
    {"Samoplátce"_cpv, "300", "Samopl"},
    {"Ostatní"_cpv, "999", "Ostat"},
};

// The official code that the table gives an insurer's name (the first
// prefix that the name begins with); empty when none does.
std::string_view OfficialInsurerCode(std::string_view name);

class TfZdravPoj : public TfCodeListOf<tHealthInsurer, kHealthInsurerList> {
public:
    // Opens the list (not shown) and rewrites every record with the code
    // its name selects.
    void OpenList();
    // Sorts the file when it is due and closes the list.
    void CloseList() { Finish(); }

    // Enter in the name or the code: the choice of a public insurer.
    void FieldAccepted(int field, std::string& text) override;
    void Help(int arg) override;
};

// The one health-insurer window of the program.
TfZdravPoj& fZdravPoj();

}  // namespace zido
