// The cash-book posting keys ("klicew.dta" of the data folder): keys 1 to
// 255 of a firm that keeps single-entry books, record k describing key k.
// When the file is missing or empty it is built from the suite's older key
// files "klice.dta" (the texts, Kamenický code page) and "kl.dta" (the
// columns). A list of each use whose keys are only edited in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tCashBookKey {
    PStr<27> text;               // "Text"
    std::uint8_t target;         // "Kam"
    std::uint8_t receivedColumn;  // "Přijato"
    std::uint8_t paidColumn;     // "Vydáno"
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCashBookKey, 31);

inline constexpr RecordField kCashBookKeyFields[] = {
    {.offset = offsetof(tCashBookKey, text), .caption = "Text    ", .mask = "X", .width = 27, .row = 1},
    {.offset = offsetof(tCashBookKey, target), .caption = "Kam     ", .mask = "###B", .row = 2},
    {.offset = offsetof(tCashBookKey, receivedColumn), .caption = "Přijato "_cpv, .mask = "###B", .row = 3},
    {.offset = offsetof(tCashBookKey, paidColumn), .caption = "Vydáno  "_cpv, .mask = "###B", .row = 4},
};
ZIDO_RECORD_FIELDS(tCashBookKey, kCashBookKeyFields);

inline constexpr CodeListDeclaration kCashBookKeyList{
    .windowName = "fKl",
    .windowCaption = " Klíče peněžního deníku "_cpv,
    .file = "klicew.dta",
    .fields = kCashBookKeyFields,
    .listCaption = " Klíče peněžního deníku "_cpv,
    .listKeyLine = " F1=Help Mezera=Oprava Enter=Výběr F10=Menu Esc=Konec"_cpv,
    .edit = {10, 8, 70, 14},
    .listColour = 0xD0D0FF,
    .editColour = 0xF0F0FF,
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
};

inline constexpr int kCashBookKeys = 255;

// Builds klicew.dta from klice.dta and kl.dta when it has fewer than 2
// bytes; an existing file is never rebuilt.
void BuildCashBookKeys();

class TfKl : public TfCodeListOf<tCashBookKey, kCashBookKeyList> {
public:
    // Builds the file when needed and opens the list (OpenCashBookKeys).
    void OpenCashBookKeys();
    // The text of key n (1 to 255) as stored; 27 blanks for another number.
    std::string KeyText(int n);
};

// The one cash-book key window of the program.
TfKl& fKl();

}  // namespace zido
