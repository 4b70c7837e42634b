// The standard texts and the cash-book posting keys: texts added, deleted in
// place and picked; the key file built from the older key files; a key
// picked from the own-account window of a firm with single-entry books.
#include <gtest/gtest.h>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/BankKody.h"
#include "registers/Kl.h"
#include "registers/TXT1.h"
#include "services/common/dates.h"
#include "services/common/jobstore.h"

namespace zido::testing {
namespace {

using namespace forms;

// Takes the text of each whole record in file order. The loop bound leaves out a shorter remainder
// at the end, and the copy into a record avoids reading one at an unaligned address.
std::vector<std::string> Texts(const std::string& bytes) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at + sizeof(tStandardText) <= bytes.size(); at += sizeof(tStandardText)) {
        tStandardText t;
        std::memcpy(&t, bytes.data() + at, sizeof t);
        out.push_back(t.text.str());
    }
    return out;
}

// The three new texts land in rows 1 to 3 with the cursor on the last. The first Up therefore
// reaches "Sklad" in row 2, which F8 blanks, and the second reaches row 1, which Return picks.
TEST_F(CodeListTest, StandardTextsAreAddedDeletedInPlaceAndPicked) {
    TfTXT1& list = fTXT1();
    list.OpenList("provozy.dta", "Provoz");
    EXPECT_EQ(list.FieldLabel(1), "Provoz ");
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("Dílna"_cp)
        .Key(FunctionKey(2))
        .Key(FunctionKey(4))
        .Wait(20)
        .Type("Sklad")
        .Key(FunctionKey(2))
        .Key(FunctionKey(4))
        .Wait(20)
        .Type("Kancelář"_cp)
        .Key(FunctionKey(2))
        .Key(kVkUp)
        .Key(FunctionKey(8))  // no question: "Sklad" becomes blanks in its place
        .Key(kVkUp)
        .Key(kVkReturn);
    // The keys were queued beforehand and are played while the window is open; Finished then shows
    // that none was left over.
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(CutBlanksRight(list.ChosenText()), "Dílna"_cp);
    std::string row;
    list.RowText(3, row);
    EXPECT_EQ(CutBlanksRight(row), "   3 Kancelář"_cp);
    list.PrintList();
    const std::vector<std::string> listing = ReportLines(Read("TEXTY.TXT"));
    // Seven heading lines and three rows: the blanked record still takes a line of its own.
    ASSERT_EQ(listing.size(), 7u + 3u);
    EXPECT_EQ(listing[2], ReportHeadingText() + std::string(13, ' ') + "Provoz " + std::string(33, ' ') + "L:  1 D:" +
                              TodayText());
    EXPECT_EQ(listing[4], "Provoz");
    EXPECT_EQ(listing[7], "Dílna"_cp);
    list.Finish();
    // Finishing the list does not close the gap. The file keeps three records of 30 characters,
    // the middle one all blanks, so the third text stays in row 3.
    EXPECT_EQ(Texts(Read("data/provozy.dta")),
              (std::vector<std::string>{Padded("Dílna"_cp, 30), std::string(30, ' '), Padded("Kancelář"_cp, 30)}));
    EXPECT_TRUE(Locks().empty());
}

TEST_F(CodeListTest, TheCashBookKeysAreBuiltFromTheOlderFiles) {
    std::vector<tCashBookKey> keys;
    // Reads the key file afresh as whole records, so each check after a build sees what is on disk
    // and not an earlier copy.
    auto load = [&] {
        const std::string bytes = Read("data/klicew.dta");
        keys.assign(bytes.size() / sizeof(tCashBookKey), tCashBookKey{});
        if (!keys.empty()) std::memcpy(keys.data(), bytes.data(), keys.size() * sizeof(tCashBookKey));
    };
    // Neither file: 255 empty keys.
    BuildCashBookKeys();
    load();
    ASSERT_EQ(keys.size(), 255u);
    EXPECT_EQ(keys[254].text.str(), std::string(27, ' '));

    // The empty keys made above have to go first, since a build leaves an existing file alone.
    std::filesystem::remove(dir_ / "data" / "klicew.dta");
    // Key texts in the Kamenický code page ("\x91" is "ž"), targets in 28 to 30.
    Write("data/klice.dta", Padded("Tr\x91" "by", 27) + " 12\r\n" + Padded("Mzdy", 27) + "  3\r\nN\xa0jem\r\n");
    // Columns by key: key 2 twice (the later wins), 0 and 300 ignored.
    auto kl = [](const std::string& key, const std::string& received, const std::string& paid) {
        // A PStr is a length byte followed by its characters, so the three fields take 4, 3 and 3
        // bytes and one column record has 10.
        PStr<3> k(Padded(key, 3));
        PStr<2> r(Padded(received, 2)), p(Padded(paid, 2));
        return std::string(reinterpret_cast<const char*>(&k), 4) + std::string(reinterpret_cast<const char*>(&r), 3) +
               std::string(reinterpret_cast<const char*>(&p), 3);
    };
    Write("data/kl.dta", kl("1", "4", "0") + kl("2", "1", "1") + kl("2", "5", "6") + kl("0", "9", "9") +
                             kl("300", "9", "9"));
    BuildCashBookKeys();
    load();
    // The number of keys follows the lines of klice.dta, three here; the column records add none.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(CutBlanksRight(keys[0].text.view()), "Tržby"_cp);
    EXPECT_EQ(keys[0].target, 12);
    EXPECT_EQ(keys[0].receivedColumn, 4);
    EXPECT_EQ(keys[1].receivedColumn, 5);
    EXPECT_EQ(keys[1].paidColumn, 6);
    EXPECT_EQ(CutBlanksRight(keys[2].text.view()), "Nájem"_cp);
    // The third line ends before position 28, so it has no target and the value stays 0.
    EXPECT_EQ(keys[2].target, 0);
    // An existing file is never rebuilt.
    Write("data/klice.dta", "Jiné\r\n"_cp);
    BuildCashBookKeys();
    load();
    EXPECT_EQ(keys.size(), 3u);
}

// With FJ set to "A", Return in the posting field opens the window of cash-book keys. The cursor
// starts on key 1, two Downs lead to key 3, and Return brings it back into the field.
TEST_F(CodeListTest, AnOwnAccountPicksItsCashBookKeyWithSingleEntryBooks) {
    JobSet("FJ", "A");
    std::vector<tCashBookKey> keys(5, tCashBookKey{});
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i].text = Padded("Klíč "_cp + std::to_string(i + 1), 27);
    WriteList("klicew.dta", keys);
    TfBankKody& list = fBankKody();
    list.OpenList();
    EXPECT_EQ(list.FieldLabel(kPostingField), "Bankovní klíč  "_cp);
    rig.script.Key(FunctionKey(4)).Wait(20).Type("A");
    // Typing starts in field 1, so kPostingField - 1 Downs lead to the posting field.
    for (int i = 1; i < kPostingField; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkReturn)
        .Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "fKl"); })
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(kVkReturn)
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Klíč 3"_cp)); })
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    list.Finish();
    EXPECT_TRUE(rig.script.Finished());
    const std::vector<tOwnBankAccount> stored = ReadList<tOwnBankAccount>("bako.dta");
    ASSERT_EQ(stored.size(), 1u);
    // The account stores the number of the picked key, its row in klicew.dta; the text "Klíč 3" is
    // for show.
    EXPECT_EQ(CutBlanks(stored[0].postingAccount.view()), "3");
    // Undoes the setting made in the first line of the test.
    JobSet("FJ", "");
}

}  // namespace
}  // namespace zido::testing
