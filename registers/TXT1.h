// A standard-text list: a small file of ready-made texts of up to 30
// characters to pick from instead of typing ("txt1.dta" with the title
// "Text", "provozy.dta" with the title "Provoz"). The caller names the file
// and the title, shows the list and takes the text of the chosen row. New
// texts are appended; a deleted text becomes 30 blanks in its place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tStandardText {
    PStr<30> text;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tStandardText, 31);

inline constexpr RecordField kStandardTextFields[] = {
    {.offset = offsetof(tStandardText, text), .caption = "Text ", .mask = " ", .width = 30, .row = 1},
};
ZIDO_RECORD_FIELDS(tStandardText, kStandardTextFields);

inline constexpr CodeListDeclaration kStandardTextList{
    .windowName = "fTXT1",
    .windowCaption = " Seznam textů "_cpv,
    .file = "txt1.dta",
    .fields = kStandardTextFields,
    .listKeyLine = " F1-Help F4-Nová F10-Opis "_cpv,
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .edit = {10, 8, 60, 11},
    .listColour = 0xE0E0E0,
    .editColour = 0xE0E0E0,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .listing = {.item = "A1", .width = 132, .titleGap = 33, .report = "TEXTY", .pageWord = "L:", .dateWord = " D:"},
};

class TfTXT1 : public TfCodeListOf<tStandardText, kStandardTextList> {
public:
    // Opens the list over the file of the data folder with the title.
    void OpenList(std::string_view file, std::string_view title);
    // The text of the current row as stored (30 characters; 30 blanks for a
    // deleted text or no row).
    std::string ChosenText();

    void PrepareDelete() override;
    // The row's number ("#### ") before its text; the search finds in it.
    void RowText(int row, std::string& text) override;

protected:
    void BeforeSetup(SoubSetup& setup) override;
    // The listing "TEXTY": the title, then each text as stored.
    std::string ListingTitle() const override { return title_ + " "; }
    std::vector<std::string> ListingHeading() override;
    std::vector<std::string> ListingRecord(int row) override;

private:
    std::string file_, title_;
};

// The one standard-text window of the program.
TfTXT1& fTXT1();

}  // namespace zido
