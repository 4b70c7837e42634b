// The classification of occupations (CZ-ISCO): the codes and their names
// that the employee card's "Čí.pov.-CZISCO" is picked from and that the
// earnings survey reports. The list lies in the program folder,
// "\2\ISCO.dta", for every data folder; it is edited in place, sorted by
// name ("Setřiď"), searched by name and loaded whole from the CSV file the
// statistical office publishes ("Nacti z CSV": three heading lines, then
// the code and the name of each occupation).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tOccupation {
    PStr<5> code;   // left-aligned, "00000" for a new entry
    PStr<80> name;  // 80 blanks: a deleted entry
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tOccupation, 87);

inline constexpr RecordField kOccupationFields[] = {
    {.offset = offsetof(tOccupation, code), .caption = "ISCO   ", .mask = "L", .initial = "00000", .row = 1},
    {.offset = offsetof(tOccupation, name), .caption = "Název "_cpv, .mask = " ", .width = 80, .row = 2},
};
ZIDO_RECORD_FIELDS(tOccupation, kOccupationFields);

inline constexpr std::string_view kOccupationFile = "\\2\\ISCO.dta";

inline constexpr CodeListDeclaration kOccupationList{
    .windowName = "fISCO",
    .windowCaption = "Seznam textů"_cpv,
    .file = kOccupationFile,
    .folder = CodeListFolder::Program,
    .fields = kOccupationFields,
    .listCaption = "Seznam textů"_cpv,
    .listKeyLine = " F1-Help F4-Nová F10-Opis "_cpv,
    .editCaption = " TEXTY ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .list = {1, 1, 90, 24},
    .edit = {1, 8, 90, 14},
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .listing = {.item = "A1",
                .title = "TEXTY",
                .width = 132,
                .titleGap = 13,
                .report = "TEXTY",
                .pageWord = "L:",
                .dateWord = " D:",
                .formFeed = ListingFormFeed::EveryPage},
    .key = CodeListKey::Position,
};

class TfISCO : public TfCodeListOf<tOccupation, kOccupationList> {
public:
    TfISCO();

    // "Setřiď": the entries by name (Czech order), the deleted ones left out.
    void SortByName();
    // "Nacti z CSV" of a chosen file: its entries replace the whole list.
    // The failure names the file; the list is then as it was.
    Status LoadCsv(const std::string& path);
    // The file chooser, then LoadCsv.
    void LoadCsvChosen();

    int Rows() const { return RowCount; }

    void RowText(int row, std::string& text) override;
    void SearchText(int row, std::string& text) override;
    void RecordKey(int row, std::string& key) override;
    void Find() override;
    int FindNext(const std::string& text) override;
    void NewRecord(int code) override;
    void PrepareDelete() override;

protected:
    SortLess SortOrder() const override;
    std::string OrderKey(std::span<const char> record) const override;
    bool LeftOutBySort(std::span<const char> record) const override;
    std::vector<std::string> ListingHeading() override;
    std::vector<std::string> ListingRecord(int row) override;

private:
    int last_found_ = -1;
};

TfISCO& fISCO();

void InstallOccupationList();

}  // namespace zido
