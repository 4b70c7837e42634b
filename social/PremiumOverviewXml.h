// The premium overview of a month as the social-security administration's
// PVPOJ file, written from the overview page of its generation (2020, 2021
// and 2023) as the user sees it, corrections included: the place asked,
// the file written whole through the one XML writer, then the send offer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/PracSoc.h"
#include "services/common/xmlwriter.h"
#include "social/PremiumOverview.h"

namespace zido {

// The root namespaces of the published schemas.
inline constexpr std::string_view kPvpoj2020Namespace = "http://schemas.cssz.cz/POJ/PVPOJ2020";
inline constexpr std::string_view kPvpoj2021Namespace = "http://schemas.cssz.cz/POJ/PVPOJ2021";
inline constexpr std::string_view kPvpoj2023Namespace = "http://schemas.cssz.cz/POJ/PVPOJ2023";

// A whole amount typed on the page: the integer part of the number read
// loosely ("12345,60" is 12345), without blanks, "0" for none.
std::string PvpojWhole(std::string_view typed, std::string_view mask = "#########@");

// The discount list of the page's month: "Slevy" + characters 3-4 of the
// year + the month in two digits + ".dta".
std::string PvpojDiscountListName(const Tfmzsp& page);

// The dates the file would carry as none, in the program's words, one a
// line: the filling date of the page (named by its box) and the birth date
// of each employee of the discount list the 2023 file names; empty when
// every date is there.
std::string PvpojDatesMissing(const Tfmzsp& page, const std::vector<tDiscountListEntry>& discountList);

// The file of the page, with the employees of the discount list in the
// 2023 file.
XmlWriter PvpojDocument(const Tfmzsp& page, const std::vector<tDiscountListEntry>& discountList);

// "Vytvoř XML" of the pages of 2020 to 2023.
void WritePvpojXml(const Tfmzsp& page);

}  // namespace zido
