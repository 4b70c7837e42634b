// The dictionary of the report viewer's translation (TfSlov): a record-file
// window over "slov<N>.dta" of the data folder, whose records are pairs of a
// Czech phrase and its translation, each with the number of characters that
// count. The viewer translates lines of a report through it (Alt+F6).
//
// A pair counts with the length its Czech phrase's length text gives: the
// source is that many characters of the Czech phrase and the target as many
// characters of the translation, both padded with blanks, so a translated
// line keeps its length.
//
// How a line is translated: the pairs are taken in record order, and each
// pair scans the line once from left to right and overwrites every
// occurrence of its source with its target. Characters once written by a
// target are never matched again, by that pair or by a later one: a target
// that contains its own source, or pairs whose targets recreate each
// other's sources, cannot make the translation go round for ever, and every
// character of a line is translated at most once (two pairs that swap two
// words do swap them).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "ui/soub/Soub.h"

namespace zido {

#pragma pack(push, 1)
// One record of "slov<N>.dta".
struct tSlovo {
    PStr<50> cesky;         // the Czech phrase
    PStr<2> znaku;          // its length in characters, as a text
    PStr<50> preklad;       // the translation
    PStr<2> znakuPrekladu;  // the length text of the translation
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSlovo, 108);

inline constexpr RecordField kSlovoFields[] = {
    {.offset = offsetof(tSlovo, cesky), .caption = "Česky"_cpv, .mask = "X", .width = 50, .row = 2},
    {.offset = offsetof(tSlovo, znaku), .caption = "znaků"_cpv, .mask = "X", .width = 2, .row = 3},
    {.offset = offsetof(tSlovo, preklad), .caption = "Překlad"_cpv, .mask = "X", .width = 50, .row = 4},
    {.offset = offsetof(tSlovo, znakuPrekladu), .caption = "znaků"_cpv, .mask = "X", .width = 2, .row = 5},
};
ZIDO_RECORD_FIELDS(tSlovo, kSlovoFields);

// The pairs of a dictionary as the translation uses them.
struct tDictionaryTables {
    std::vector<std::string> source;
    std::vector<std::string> target;
};

// The source and target of one record: as many characters of the phrase and
// of the translation as the length text says, padded with blanks (a length
// text that is empty or not above 0 gives two empty texts).
void AddDictionaryPair(tDictionaryTables& tables, const tSlovo& record);
// A line translated through the pairs (see above); a text of one character
// or none is left as it is. The line keeps its length.
std::string TranslateText(const tDictionaryTables& tables, std::string_view text);

// The dictionary file of the station: "slov" + the setting SLOVNIK of the
// data folder's "master.job" ("1" when it is empty) + ".dta".
std::string DictionaryFileName();

class TfSlov : public TfSoub {
public:
    TfSlov();

    // Sets the window up over a dictionary file (a name of the data folder);
    // the tables are built anew at the next translation.
    void OpenDictionary(std::string_view fileName);
    // Reads every pair of the open dictionary into the tables.
    void BuildTables();
    // A line translated through the open dictionary; the tables are built
    // first when they are not.
    std::string TranslateLine(std::string_view text);

    const tDictionaryTables& Tables() const { return tables_; }
    bool TablesBuilt() const { return built_; }
    forms::PopupMenu& Menu() { return PopupMenu1; }

private:
    tSlovo rec_{};
    tSlovo shown_{};
    tDictionaryTables tables_;
    bool built_ = false;
};

// The one dictionary window of the program.
TfSlov& fSlov();

}  // namespace zido
