// The prints of record sheets: the print form filled from a sheet, the
// listing of sheets ("MZEL_VSE", "MZEL_VYB", and beside the XML file) and
// the list of sheets ("MZEL_SEZ"), paged by the station's page length.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "eldp/Eldp9ti.h"
#include "registers/MzFma.h"
#include "services/records/EldpRecord.h"

namespace zido {

inline constexpr std::string_view kEldpListingAll = "MZEL_VSE";
inline constexpr std::string_view kEldpListingMarked = "MZEL_VYB";
inline constexpr std::string_view kEldpSheetList = "MZEL_SEZ";
inline constexpr int kEldpReportWidth = 132;

// The texts of the print form's labels of a sheet, by label name. The
// activity codes are padded with "+" (a code "1" is "1++"), and so they
// are in `sheet` afterwards.
std::map<std::string, std::string, std::less<>> EldpFormValues(tEldpRecord& sheet, std::string_view year,
                                                                const tFirmReportData& company,
                                                                std::string_view preparationDate);
// The form's labels set from the sheet (EldpFormValues).
void FillPrintForm(Tfeldp9ti& page, tEldpRecord& sheet, std::string_view year, const tFirmReportData& company,
                   std::string_view preparationDate);

// The line counter of a listing run: 100 when a run opens its report, so
// that the first sheet or list line begins a page.
struct EldpListing {
    int lines = 100;
    int count = 0;
};
// Appends the listing of one sheet to the open report (pages by
// `pageLength`).
void WriteSheetListing(EldpListing& listing, tEldpRecord& sheet, std::string_view year, const tFirmReportData& company,
                       int pageLength);
// Appends one sheet's line of the list of sheets to the open report, with
// the head first when the page is full; the closing lines of the list.
void WriteListLine(EldpListing& listing, const tEldpRecord& sheet, const tFirmReportData& company,
                   std::string_view today, int pageLength);
void WriteListEnd(const EldpListing& listing);

}  // namespace zido
