// The code tables of the unified report in the program folder's "\mz8\jmhz\"
// (relations "relat.dta", occupations "prof.dta", tax offices "FinUr.dta",
// the codes of the pension record sheet "ELDP.dta"): a code and its text a
// record, shown for a choice only. The callers open a table, show it
// modally and take the code of the row chosen (PickTableCode does all of
// it).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tReportCode {
    PStr<5> code;
    PStr<100> codeText;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tReportCode, 107);

inline constexpr RecordField kReportCodeFields[] = {
    {.offset = offsetof(tReportCode, code), .caption = "Klíč  "_cpv, .mask = "X", .width = 5, .row = 1},
    {.offset = offsetof(tReportCode, codeText), .caption = "Obsah ", .mask = "X", .width = 100, .row = 2},
};
ZIDO_RECORD_FIELDS(tReportCode, kReportCodeFields);

inline constexpr CodeListDeclaration kReportCodeList{
    .windowName = "fRelat",
    .windowCaption = "TABULKA",
    .folder = CodeListFolder::Program,
    .fields = kReportCodeFields,
    .listCaption = " ",
    .listKeyLine = "   Esc=nic ",
    .editCaption = " ",
    .editKeyLine = "   Esc=nic ",
    .list = {2, 2, 79, 23},
    .edit = {2, 8, 79, 12},
    .listColour = 0xE0E0E0,
    .editColour = 0xE0E0E0,
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::LookUpOnly,
};

// The program-folder names of the four tables.
inline constexpr std::string_view kEldpCodesTable = "\\mz8\\jmhz\\ELDP.dta";
inline constexpr std::string_view kRelationsTable = "\\mz8\\jmhz\\relat.dta";
inline constexpr std::string_view kOccupationsTable = "\\mz8\\jmhz\\prof.dta";
inline constexpr std::string_view kTaxOfficesTable = "\\mz8\\jmhz\\FinUr.dta";

class TfRelat : public TfCodeListOf<tReportCode, kReportCodeList> {
public:
    TfRelat();
    // Opens the table: '=' and a full path (the callers give the program
    // folder's path so). A missing table is made from the text the program
    // delivers beside it; without the text it stays empty.
    void OpenTable(std::string_view fileName);

    void RowText(int row, std::string& text) override;
    void RecordKey(int row, std::string& key) override;
    void SearchText(int row, std::string& text) override;

    int Rows() const { return RowCount; }

protected:
    void BeforeSetup(SoubSetup& setup) override;

private:
    std::string file_;
};

TfRelat& fRelat();

// The table of the program folder (a name of kEldpCodesTable ...) shown for
// a choice: the code of the row chosen, without the blanks around it;
// nothing when the table was left with Esc or is empty.
std::optional<std::string> PickTableCode(std::string_view programName);

}  // namespace zido
