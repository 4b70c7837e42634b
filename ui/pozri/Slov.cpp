// The dictionary window of the report viewer's translation and the
// translation of a line through it.
#include "ui/pozri/Slov.h"

#include <algorithm>

#include "services/common/jobstore.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/common/ModuleRegistry.h"

namespace zido {

namespace {

constexpr forms::Colour kDictionaryColour = 0x80CCE8;
constexpr forms::Colour kDictionaryText = forms::kBlack;

// The first n characters of a phrase, padded with blanks to n.
std::string PhrasePart(std::string_view phrase, std::size_t n) {
    std::string part(phrase.substr(0, n));
    part.resize(n, ' ');
    return part;
}

}  // namespace

// ---------------------------------------------------------------------------
// The translation.

void AddDictionaryPair(tDictionaryTables& tables, const tSlovo& record) {
    // A negative length is raised to 0, since the cast to size_t would turn it into a huge one.
    const int n = std::max(0, StrToIntLoose(record.znaku.view()));
    // Both tables grow by one entry even for a length of 0, so that an index names the same pair
    // in each. The one length serves both sides: with "3", a translation "house" becomes "hou".
    tables.source.push_back(PhrasePart(record.cesky.view(), static_cast<std::size_t>(n)));
    tables.target.push_back(PhrasePart(record.preklad.view(), static_cast<std::size_t>(n)));
}

std::string TranslateText(const tDictionaryTables& tables, std::string_view text) {
    std::string line(text);
    if (line.size() <= 1) return line;
    // Characters written by a target: no source matches over them again.
    std::vector<bool> written(line.size(), false);
    const std::size_t pairs = std::min(tables.source.size(), tables.target.size());
    for (std::size_t k = 0; k < pairs; ++k) {
        const std::string& source = tables.source[k];
        const std::string& target = tables.target[k];
        // An empty source would be found at every position without moving the search on, and the
        // loop would never end.
        if (source.empty()) continue;
        std::size_t from = 0;
        for (std::size_t at; (at = line.find(source, from)) != std::string::npos;) {
            const auto end = written.begin() + static_cast<std::ptrdiff_t>(at + source.size());
            if (std::find(written.begin() + static_cast<std::ptrdiff_t>(at), end, true) != end) {
                // The search moves on by one character, not by the whole source, because a free
                // match may begin inside the blocked one. With the pairs "x" to "a" and "aa" to
                // "bc", "xaa" becomes "aaa"; the match at 0 touches a written character, the one
                // at 1 is free, and the result is "abc".
                from = at + 1;
                continue;
            }
            // Source and target of a pair have equal lengths, so the replacement shifts nothing
            // and the positions in written stay true for the line.
            line.replace(at, source.size(), target, 0, source.size());
            std::fill(written.begin() + static_cast<std::ptrdiff_t>(at), end, true);
            from = at + source.size();
        }
    }
    return line;
}

std::string DictionaryFileName() {
    std::string number = CutBlanks(JobGetIn(DataPath(""), "SLOVNIK"));
    if (number.empty()) number = "1";
    return "slov" + number + ".dta";
}

// ---------------------------------------------------------------------------
// The window.

TfSlov::TfSlov() : TfSoub("fSlov") {
    SetCaption("Slovník"_cp);
    // The window's own commands, named by their captions.
    for (auto [name, caption] : {std::pair{"Setrid1", "Setřiď"_cp}, std::pair{"Vymena1", "Výměna slovníku"_cp}}) {
        forms::MenuItem& item = PopupMenu1.Add(name, caption);
        // The handler keeps its own copy of the caption, as the loop's variable is gone by the
        // time the item is clicked.
        item.OnClick([caption = caption] { ShowNotAvailable(caption); });
    }
    SetPopupMenu(&PopupMenu1);
}

void TfSlov::OpenDictionary(std::string_view fileName) {
    DeclareFields(kSlovoFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = std::string(fileName),
           .listCaption = "     česky                            překlad"_cp,
           .listKeyLine = " Enter,F1,F4,Mezera ",
           .editCaption = " Slovník "_cp,
           .editKeyLine = " F2=zápis Esc=ven "_cp,
           .list = {1, 1, 105, 25},
           .edit = {1, 1, 105, 8},
           .listColour = kDictionaryColour,
           .listFontColour = kDictionaryText,
           .editColour = kDictionaryColour,
           .editFontColour = kDictionaryText});
    PackFields();
    tables_ = {};
    // Without this reset TranslateLine would go on using the pairs of the dictionary opened
    // before.
    built_ = false;
}

void TfSlov::BuildTables() {
    tables_ = {};
    for (int i = 1; i <= RowCount; ++i) {
        ReadRecord(i);
        // ReadRecord has just filled rec_, the buffer given to UseRecordBuffers in OpenDictionary.
        // Record order matters: where two sources overlap in a line, the earlier record wins.
        AddDictionaryPair(tables_, rec_);
    }
    // Set even when the file has no records, so an empty dictionary is not read again for each
    // line and leaves the text unchanged.
    built_ = true;
}

std::string TfSlov::TranslateLine(std::string_view text) {
    if (!built_) BuildTables();
    return TranslateText(tables_, text);
}

TfSlov& fSlov() {
    static TfSlov window;
    return window;
}

}  // namespace zido
