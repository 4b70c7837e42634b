/*
 * Maps a letter key to its absence code and replaces text that matches no known code with one
 * chosen from a list. One table serves both the check of typed text and the list shown, so its
 * order is also the order of the choices. The codes keep their padding blanks when written, while
 * comparisons drop them.
 */
#include "attendance/AbsenceCodes.h"

#include <vector>

#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

struct AbsenceCodeText {
    std::string_view code, text;
};
// The empty text of "NEV" marks the entry whose wording the caller supplies.
constexpr AbsenceCodeText kAbsenceCodes[] = {
    {"D  ", "D  - dovolená"_cpv},         {"N  ", "N  -nemoc"},
    {"OCR", "OCR-ošetř.člena rod."_cpv},  {"MD ", "MD -mat.dovolená"_cpv},
    {"RP ", "RP -rodič.přísp."_cpv},      {"PAR", "PAR- paragraf"},
    {"NV ", "NV - háhr.volno"_cpv},       {"PU ", "PU - pracúraz"_cpv},
    {"OU ", "OU - ostatní úraz"_cpv},     {"SVA", "SVA - svátek"_cpv},
    {"ABS", "ABS - absence"},             {"NEV", {}},
};

}  // namespace

std::string_view AbsenceOfLetter(int letter) {
    switch (letter) {
        case 'A': return "ABS";
        case 'D': return "D  ";
        case 'E': return "NEV";
        case 'M': return "MD ";
        case 'N': return "N  ";
        case 'O': return "OČR"_cpv;
        case 'P': return "PAR";
        case 'R': return "RP ";
        case 'S': return "SVA";
        case 'V': return "NV ";
        // Three blanks are a value to write and wipe the code, unlike the empty view below, which
        // means the key writes nothing.
        case 'X': return "   ";
        default: return {};
    }
}

void ChooseAbsenceCode(std::string& text, bool offerAlways, std::string_view unpaidText) {
    const std::string typed = RemoveBlanks(text);
    if (!offerAlways) {
        if (typed.empty()) return;
        for (const AbsenceCodeText& c : kAbsenceCodes)
            if (RemoveBlanks(c.code) == typed) return;
    }
    std::vector<std::string> items;
    for (const AbsenceCodeText& c : kAbsenceCodes) items.emplace_back(c.text.empty() ? unpaidText : c.text);
    // Items count from 1, so item 2 takes kAbsenceCodes[1], "N  "; a result outside the table
    // leaves the text as it was.
    const int item = ChooseFromList(10, 10, NoHelp, items, "Zvolte kód"_cp);
    if (item >= 1 && item <= static_cast<int>(std::size(kAbsenceCodes)))
        text = std::string(kAbsenceCodes[item - 1].code);
}

}  // namespace zido
