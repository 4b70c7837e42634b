// The export of the month's in-company savings (payroll-sheet key 373) for
// the firm's savings program: the file "SP_MZDY.dta" of one record a line
// of the key, with the credit date the user confirms, and the listing
// "mz373" ("VÝPIS KLÍČE ML 373 Z MĚSÍCE").
//
// The file lies in the data folder, or in the folder that the first line of
// the data folder's text file "sporeni.kde" names. It is written whole
// beside its place and put there when complete, so the savings program
// never reads half of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tSavingsItem {
    PStr<10> birthNumber;  // YYMMDD (women: month + 50) and the suffix, no slash; blank when not found
    PStr<6> creditDate;    // DDMMRR, a '0' as the fifth character written 'O'
    std::uint8_t code;     // always 11
    Real48 amount;         // key 373 in crowns
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSavingsItem, 25);

inline constexpr std::string_view kSavingsFile = "SP_MZDY.dta";
inline constexpr std::string_view kSavingsPlaceFile = "sporeni.kde";
inline constexpr std::string_view kSavingsReport = "mz373";
inline constexpr int kSavingsReportWidth = 70;

// Where the file goes: the first line of "sporeni.kde" (a folder ending in
// '\') followed by the name, or the data folder's file.
std::string SavingsFilePath();
// The date as the record keeps it: the first six characters, a '0' as the
// fifth (the tens of the year) written as the letter 'O'.
std::string SavingsCreditDate(std::string_view confirmed);
// The birth number of the listing: YYMMDD + "/" + suffix; a woman's month
// raised by 50.
std::string SavingsBirthNumber(std::string_view ddmmyyyy, std::string_view suffix, bool woman);

// The main window's "Výstup pro spoření": asks for the credit date and
// whether to go on, writes the file and shows the listing.
void RunSavingsExport();
void InstallSavingsExport();

}  // namespace zido
