// The supplementary texts: a small list of numbered texts of up to ten
// lines each, kept in a record file the caller names ("MZ21TX.DTA" for the
// credit sheet, which takes two of them). Texts are added at the end, from
// a business partner's address (F5) too, corrected in place and cancelled
// with the mark "Zruseno" in their first line; the closing puts the file in
// order of the numbers and drops the cancelled texts, under the file's
// write lock into a new file that replaces it. F6 prints them ("OF31").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tSupplementaryText {
    std::uint16_t number;  // "Číslo textu": the key, shown "###"
    PStr<73> line1;
    PStr<73> line2;
    PStr<73> line3;
    PStr<73> line4;
    PStr<73> line5;
    PStr<73> line6;
    PStr<73> line7;
    PStr<73> line8;
    PStr<73> line9;
    PStr<73> line10;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSupplementaryText, 742);

inline constexpr std::string_view kBlankTextLine =
    "                                                                         ";
static_assert(kBlankTextLine.size() == 73);
inline constexpr std::string_view kCancelledText = "Zruseno";
inline constexpr std::string_view kTextNumberTaken = "Toto číslo už existuje!"_cpv;
inline constexpr std::string_view kTextsSortFailed = "Třízení skončilo chybou "_cpv;
inline constexpr std::string_view kTextsReport = "OF31";

inline constexpr RecordField kSupplementaryTextFields[] = {
    {.offset = offsetof(tSupplementaryText, number), .caption = " Číslo textu : "_cpv, .mask = "###W", .initial = "   ",
     .row = 1},
    {.offset = offsetof(tSupplementaryText, line1), .caption = "", .mask = " ", .width = 73, .initial = kBlankTextLine, .row = 2},
    {.offset = offsetof(tSupplementaryText, line2), .caption = "", .mask = " ", .width = 73, .initial = kBlankTextLine, .row = 3},
    {.offset = offsetof(tSupplementaryText, line3), .caption = "", .mask = " ", .width = 73, .initial = kBlankTextLine, .row = 4},
    {.offset = offsetof(tSupplementaryText, line4), .caption = "", .mask = " ", .width = 73, .initial = kBlankTextLine, .row = 5},
    {.offset = offsetof(tSupplementaryText, line5), .caption = "", .mask = " ", .width = 73, .initial = kBlankTextLine, .row = 6},
    {.offset = offsetof(tSupplementaryText, line6), .caption = "", .mask = " ", .width = 73, .initial = kBlankTextLine, .row = 7},
    {.offset = offsetof(tSupplementaryText, line7), .caption = "", .mask = " ", .width = 73, .initial = kBlankTextLine, .row = 8},
    {.offset = offsetof(tSupplementaryText, line8), .caption = "", .mask = " ", .width = 73, .initial = kBlankTextLine, .row = 9},
    {.offset = offsetof(tSupplementaryText, line9), .caption = "", .mask = " ", .width = 73, .initial = kBlankTextLine, .row = 10},
    {.offset = offsetof(tSupplementaryText, line10), .caption = "", .mask = " ", .width = 73, .initial = kBlankTextLine, .row = 11},
};
ZIDO_RECORD_FIELDS(tSupplementaryText, kSupplementaryTextFields);

inline constexpr CodeListDeclaration kSupplementaryTextList{
    .windowName = "fOFTX",
    .windowCaption = "Doplňkové texty"_cpv,
    .file = "MZ21TX.DTA",
    .fields = kSupplementaryTextFields,
    .listCaption = " Texty  poznámky"_cpv,
    .listKeyLine = " F3=hledej   F4=přidej   F5=dej adresu   Mezera=oprava   F8=zruš   Insert=vybírej   Enter=zvol   Esc=ven "_cpv,
    .editCaption = " T e x t   p o z n á m k y "_cpv,
    .editKeyLine = " Esc=ven    F2=zápis  "_cpv,
    .edit = {2, 3, 80, 16},
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .sortFailure = kTextsSortFailed,
    .sortFailureCode = true,
    .key = CodeListKey::Position,
    .orderFiles = OrderFileMode::Kept,
};

class TfOFTX : public TfCodeListOf<tSupplementaryText, kSupplementaryTextList> {
public:
    // Opens the list over the file of the data folder (not shown).
    void OpenList(std::string_view file);
    // Puts the file in order when a text was added or cancelled in this run
    // (or the data folder asks for it under "OFtx"), unless another station
    // holds it; then closes it.
    void CloseList();
    // The ten lines of the current row (what the caller takes after Enter).
    std::array<std::string, 10> ChosenLines();

    // The number of a record as its key: "###", blanks for 0.
    void RecordKey(int row, std::string& key) override;
    void SearchText(int row, std::string& text) override;
    // A new text's number that another text has is refused.
    void FieldExit(int field, std::string& text) override;
    void NewRecord(int code) override;
    void DeleteRecord(int arg) override;
    void PrepareDelete() override;
    // F5: a new text (number 0) from a business partner's address.
    void KeyF5(int arg) override;
    // F6: all texts but the cancelled ones ("OF31").
    void KeyF6(int arg) override;
    void Help(int arg) override;

protected:
    void BeforeSetup(SoubSetup& setup) override;
    SortLess SortOrder() const override;
    bool LeftOutBySort(std::span<const char> record) const override;

private:
    std::string file_;
    bool cancelling_ = false;
    // Set by an added or cancelled text; asks for the order at every later
    // closing of the run.
    bool changed_ = false;
};

TfOFTX& fOFTX();

// The text list over the file with the caption, shown; the ten lines of
// the text chosen with Enter, blank lines after Esc.
std::array<std::string, 10> ChooseSupplementaryText(std::string_view file, std::string_view caption);

}  // namespace zido
