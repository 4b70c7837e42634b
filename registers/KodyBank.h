// The code list of Czech banks ("KodyBank.dta" in the folder "2" of the
// program folder, shared by all data folders): the bank's name, its
// four-digit code and its SWIFT code, in the order the file has them. A
// list of each use; new banks are appended, a deleted bank becomes a blank
// record moved to its place in name order, and the two sorts drop the blank
// records. "Načti TXT" appends the banks of "bankkody.txt" of the working
// folder.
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
struct tBankCode {
    PStr<50> name;   // "Banka"; three leading blanks: an empty record
    PStr<4> code;    // "Kód": four digits
    PStr<35> swift;  // "Swift"
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tBankCode, 92);

inline constexpr RecordField kBankCodeFields[] = {
    {.offset = offsetof(tBankCode, name), .caption = "Banka  ", .mask = " ", .width = 50, .row = 1},
    {.offset = offsetof(tBankCode, code), .caption = "Kód    "_cpv, .mask = "L", .width = 4, .row = 2},
    {.offset = offsetof(tBankCode, swift), .caption = "Swift ", .mask = " ", .width = 35, .row = 3},
};
ZIDO_RECORD_FIELDS(tBankCode, kBankCodeFields);

inline constexpr CodeListDeclaration kBankCodeList{
    .windowName = "fKodyBank",
    .windowCaption = " Kody bank ",
    .file = "\\2\\KodyBank.dta",
    .folder = CodeListFolder::Program,
    .fields = kBankCodeFields,
    .listCaption = " Kody bank ",
    .listKeyLine = " F1-Help  F10=Opis  F4-Nová "_cpv,
    .editCaption = " Kody bank ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .edit = {6, 8, 76, 13},
    .sortMessage = "Třídím kódy"_cpv,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .listing = {.item = "A1", .title = "Kódy bank"_cpv, .report = "KodyBank"},
};

// The text file of the import, in the working folder.
inline constexpr std::string_view kBankCodesImport = "bankkody.txt";

class TfKodyBank : public TfCodeListOf<tBankCode, kBankCodeList> {
public:
    TfKodyBank();

    // The first record whose name begins with the text (without its
    // trailing blanks); -1 when none, also for an empty text.
    int FindByName(std::string_view text);
    // The record whose code is the text right-aligned with zeros to four
    // digits ("800" finds "0800"); -1 when none.
    int FindByCode(std::string_view text);
    // The list shown modally for a choice, standing on the record of the
    // code typed or, when the list lacks it, on the nearest code above it;
    // the record chosen, 0 after Esc.
    int ChooseAtCode(std::string_view text);

    // "Setřiď dle bank" (Czech alphabetical order of the names) and
    // "Setřiď dle kódů": the empty records dropped, the file rewritten.
    void SortByName();
    void SortByCode();
    // "Překóduj": every name from the Kamenický code page to 1250.
    void Recode();
    // "Načti TXT": each line of bankkody.txt gives a bank (name in
    // characters 1 to 47, code in 49 to 52, SWIFT in 54 to 88), appended.
    // A file with a damaged line (no four-digit code where it belongs)
    // imports nothing and names the line.
    void ImportText();

    void DeleteRecord(int arg) override;
    void PrepareDelete() override;
    void Finish() override;

protected:
    SortLess SortOrder() const override;
    std::string OrderKey(std::span<const char> record) const override;
    bool LeftOutBySort(std::span<const char> record) const override;

private:
    bool by_code_ = false;
};

// The one bank-code window of the program.
TfKodyBank& fKodyBank();

}  // namespace zido
