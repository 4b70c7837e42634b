// The electronic attachment to a benefit claim in the 2020 layout (NEMPRI20,
// version "2020.0"), written from the two pages of the 2020 form: the
// benefits marked, the employee and the employer, the months of the
// decisive period, the statements of page 2, the way of payment when a
// sickness benefit is claimed, and the enclosed files carried in base64.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/xmlwriter.h"

namespace zido {

namespace forms {
class Form;
}  // namespace forms

// The namespace of the published NEMPRI20 schema.
inline constexpr std::string_view kNempri20Namespace = "http://schemas.cssz.cz/nem/NEMPRI20";

// The text a page shows in its box of the name (empty when it has none).
using PageTexts = std::function<std::string(std::string_view name)>;

// The document of the two pages. `enclosures` holds the type of each
// enclosed file (the last three characters of its name); enclosure i is
// taken from the work file "Priloha<i>" of the current folder, and one that
// is missing or empty gives an empty value.
XmlWriter Nempri20Document(const PageTexts& page1, const PageTexts& page2, const std::vector<std::string>& enclosures);

// The month of a row as typed: blanks removed and the dot after the number
// dropped when there is one ("11." and "11" are both 11).
std::string Nempri20Month(std::string_view typed);

// Every date box of the two pages that holds what is no day, named as its
// page names it ("Opravte ... (eod na 1. straně přílohy): není platné datum
// (31.02.2025)"); empty when each holds a day or none.
std::string Nempri20NoDays(const forms::Form& page1, const forms::Form& page2);

// "Vytvoř XML" of page 2: asks for the output place (MZ.PAR pril_nem_*) and
// the enclosures, writes the file whole or not at all, and offers to send it;
// a date that is no day is said first, and nothing is asked or written.
void WriteNempri20(const forms::Form& page1, const forms::Form& page2);

}  // namespace zido
