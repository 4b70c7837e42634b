// The dictionary of the translation: the pairs as the length texts cut
// them, the translation of a line (which ends on every dictionary), and the
// dictionary window over "slov<N>.dta".
#include <gtest/gtest.h>

#include <random>

#include "extras_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/jobstore.h"

namespace zido::testing {
namespace {

using namespace forms;

// The order of the records matters: where two pairs have the same source, the earlier one gets the
// text first.
tDictionaryTables TablesOf(const std::vector<tSlovo>& records) {
    tDictionaryTables tables;
    for (const tSlovo& r : records) AddDictionaryPair(tables, r);
    return tables;
}

// The length text sets the size of both sides of a pair. "mzdy" with length 2 searches for "mz"
// only, and "ok" with length 4 is written as "ok" and two blanks, so the line never changes its
// length.
TEST(DictionaryTranslation, PairsReplaceTheirSourcesOnceAndKeepTheLength) {
    struct Case {
        const char* what;
        std::vector<tSlovo> dictionary;
        std::string line, translated;
    };
    // Characters already written by a pair are closed to further matches. In "abb" the first pair
    // writes "xa" and leaves "xab"; the new "ab" at the second position contains a translated "a",
    // so neither pair touches it. The same rule lets "den" and "noc" swap without being turned
    // back.
    const Case cases[] = {
        {"a four-letter pair replaces the letters wherever they stand", {Pair("mzda", "4", "wage")},
         "hrubá mzda, čistá mzda"_cp, "hrubá wage, čistá wage"_cp},
        {"an empty length text does nothing", {Pair("mzda", "", "wage")}, "mzda", "mzda"},
        {"a length text below 1 does nothing", {Pair("mzda", "-1", "wage")}, "mzda", "mzda"},
        {"a shorter translation is padded with blanks", {Pair("plat", "4", "ok")}, "plat: 100", "ok  : 100"},
        {"a longer translation is cut", {Pair("ja", "2", "you")}, "ja", "yo"},
        {"the length text cuts the phrase", {Pair("mzdy", "2", "xy")}, "mzdy", "xydy"},
        {"a length above the phrase's pads it with blanks", {Pair("a", "2", "b")}, "a a", "b a"},
        {"a target equal to its source", {Pair("mzda", "4", "mzda")}, "mzda mzda", "mzda mzda"},
        {"a target holding its source moved by one", {Pair("a ", "2", " a")}, "a a a ", " a a a"},
        {"two pairs that swap", {Pair("den", "3", "noc"), Pair("noc", "3", "den")}, "den a noc", "noc a den"},
        {"a target is not translated again by a later pair", {Pair("ab", "2", "cd"), Pair("cd", "2", "ef")},
         "ab cd", "cd ef"},
        {"overlapping occurrences: the first from the left", {Pair("aa", "2", "bb")}, "aaa", "bba"},
        {"an occurrence over translated text stays", {Pair("ab", "2", "xa"), Pair("ab", "2", "yy")}, "abb", "xab"},
        {"a line of one character stays", {Pair("a", "1", "b")}, "a", "a"},
        {"a line of two characters is translated", {Pair("a", "1", "b")}, "aa", "bb"},
        {"an empty line stays", {Pair("a", "1", "b")}, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateText(TablesOf(c.dictionary), c.line), c.translated) << c.what;
}

TEST(DictionaryTranslation, EndsOnAnyDictionaryAndLine) {
    // Small alphabets make sources that occur in targets and in each other.
    std::mt19937 random(2113);
    const std::string letters = "ab ";
    // Gives a text of 0 to max characters, so empty phrases and empty lines occur as well.
    auto text = [&](std::size_t max) {
        std::string t(random() % (max + 1), ' ');
        for (char& c : t) c = letters[random() % letters.size()];
        return t;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<tSlovo> dictionary;
        // Up to five pairs with lengths "0" to "4" and phrases of 0 to 4 characters, which mixes
        // pairs without effect, cut phrases and padded ones.
        for (int k = random() % 6; k > 0; --k)
            dictionary.push_back(Pair(text(4), std::to_string(random() % 5), text(4)));
        const std::string line = text(40);
        const std::string translated = TranslateText(TablesOf(dictionary), line);
        // Only the length can be foretold for random input. A translation that kept matching its
        // own output would show as a test that does not return.
        EXPECT_EQ(translated.size(), line.size());
    }
}

class Dictionary : public ExtrasTest {};

// Without a setting the number is 1. The second call sees the new value at once, with nothing
// reopened in between.
TEST_F(Dictionary, TheStationsSettingNamesTheFile) {
    EXPECT_EQ(DictionaryFileName(), "slov1.dta");
    JobSetIn(DataPath(""), "SLOVNIK", "3");
    EXPECT_EQ(DictionaryFileName(), "slov3.dta");
}

TEST_F(Dictionary, TheWindowShowsThePairsAndTranslatesThroughThem) {
    WriteDictionary({Pair("mzda", "4", "wage"), Pair("daň"_cp, "3", "tax")}, "slov2.dta");
    TfSlov& w = fSlov();
    w.OpenDictionary("slov2.dta");
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows("mzda"));
        EXPECT_TRUE(rig.script.Shows("tax"));
    });
    rig.script.Key(kVkEscape);
    w.ShowModal();
    // The checks on the screen are steps of the script, so this makes sure that they were really
    // reached before the window closed.
    EXPECT_TRUE(rig.script.Finished());
    // Showing the window builds no tables; the first translated line does.
    EXPECT_FALSE(w.TablesBuilt());
    EXPECT_EQ(w.TranslateLine("mzda a daň"_cp), "wage a tax");
    EXPECT_TRUE(w.TablesBuilt());
    w.Finish();

    // The tables are built anew after every opening.
    WriteDictionary({Pair("mzda", "4", "plat")}, "slov2.dta");
    w.OpenDictionary("slov2.dta");
    EXPECT_FALSE(w.TablesBuilt());
    // The second dictionary has no pair for "daň", so the word must stay. Tables left over from
    // the first opening would still give "wage a tax".
    EXPECT_EQ(w.TranslateLine("mzda a daň"_cp), "plat a daň"_cp);
    w.Finish();
}

// The thousand equal pairs are kept one by one, not merged, which puts "konec" at place 1001.
// "end" is padded to five characters, and with the blank of the line itself three blanks stand
// before the "y".
TEST_F(Dictionary, PairsBeyondTheThousandthTranslateToo) {
    std::vector<tSlovo> records(1000, Pair("x", "1", "y"));
    records.push_back(Pair("konec", "5", "end"));
    WriteDictionary(records);
    TfSlov& w = fSlov();
    w.OpenDictionary(DictionaryFileName());
    EXPECT_EQ(w.TranslateLine("konec x"), "end   y");
    EXPECT_EQ(w.Tables().source.size(), 1001u);
    w.Finish();
}

}  // namespace
}  // namespace zido::testing
