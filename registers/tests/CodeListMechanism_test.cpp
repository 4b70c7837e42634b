// What every maintained code list gets from the declaration: appended
// records kept at the end and found in the tail, the sort at the close
// after appends (not while another station holds the file), the dates of
// every write, the listing "Opis", and the delivered lists a data folder
// gets from the program folder.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Cis62.h"
#include "services/codepage.h"
#include "services/common/jobstore.h"
#include "services/common/startup.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using namespace forms;

// A list that counts its appends, on the records of the worker categories.
inline constexpr CodeListDeclaration kTailList{
    .number = 9901,
    .windowName = "fTail",
    .file = "TAIL.DTA",
    .fields = kCategoryFields,
    .edit = {12, 8, 66, 13},
    .changeDateField = 3,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::Maintained,
    .counter = AppendCounter::Kept,
};
// All behaviour comes from the declaration; the class adds nothing. It shares the record layout of
// the worker categories but has its own file, and it leaves new records at the end until the
// close, where CI62.DTA puts them in order at once.
class TfTail : public TfCodeListOf<tCategory, kTailList> {};


// No TearDown here finishes a list, so a test that opens one has to call Finish itself.
class CodeListMechanism : public CodeListTest {
protected:
    // The date beside the key shows which records were written again: 260302 is today in these
    // tests, 251231 the date the records start with.
    std::vector<std::string> Keys(const std::string& file) const {
        std::vector<std::string> out;
        for (const tCategory& r : ReadList<tCategory>(file)) out.push_back(r.category.str() + "|" + r.changed.str());
        return out;
    }
    // Writes the records in the order given, without sorting. Keys must be passed in ascending
    // order, or the binary search of the list has nothing to rely on.
    void WriteKeys(const std::string& file, const std::vector<std::string>& keys) {
        std::vector<tCategory> v;
        for (const std::string& k : keys) v.push_back(CategoryRecord(k, "Kategorie " + k));
        WriteList(file, v);
    }
    // Queues the keystrokes first, because ShowModal plays them and returns after the Escape.
    // Finish is not called, so the caller still sees the unsorted file. The function has to return
    // void for ASSERT_TRUE to compile, and a failure there leaves Add but not the calling test.
    void Add(TfCodeList& list, const std::vector<std::string>& keys) {
        for (const std::string& k : keys)
            rig.script.Key(FunctionKey(4)).Wait(20).Type(k).Key(kVkDown).Wait(20).Type("Nová"_cp).Key(FunctionKey(2));
        rig.script.Key(kVkEscape);
        list.ShowModal();
        ASSERT_TRUE(rig.script.Finished());
    }
    // The number of records in the unsorted tail, kept as a text under the name TAIL for the data
    // folder: right-aligned in five characters, and empty when there is no tail.
    std::string Counter() const { return JobGetIn(ProgramFolder("data"), "TAIL"); }
};

TEST_F(CodeListMechanism, AppendedRecordsAreFoundInTheTailAndSortedAtTheClose) {
    WriteKeys("TAIL.DTA", {"01", "05", "10"});
    TfTail list;
    list.OpenList();
    // The two keys are out of order against the file and against each other, so neither can be
    // found by a binary search over all five records.
    Add(list, {"07", "03"});
    // Appended at the end, counted.
    EXPECT_EQ(Keys("TAIL.DTA"), (std::vector<std::string>{"01|251231", "05|251231", "10|251231", "07|260302", "03|260302"}));
    EXPECT_EQ(Counter(), "    2");
    struct Case {
        std::string key;
        int found;
    };
    // The sorted part by binary search, then the tail one by one.
    for (const Case& c : {Case{"01", 1}, Case{"10", 3}, Case{"07", 4}, Case{"03", 5}, Case{"04", -6}}) {
        SCOPED_TRACE(c.key);
        // With a count of 2, records 1 to 3 are the sorted part and 4 and 5 the tail. The missing
        // 04 gives -6, minus the row after the last one.
        EXPECT_EQ(list.FindKey(c.key), c.found);
    }
    list.Finish();
    // This sort keeps the dates: 10 moves from row 3 to row 5 and still shows 251231. The records
    // 03 and 07 carry today's date from being added.
    EXPECT_EQ(Keys("TAIL.DTA"), (std::vector<std::string>{"01|251231", "03|260302", "05|251231", "07|260302", "10|251231"}));
    EXPECT_EQ(Counter(), "");
    EXPECT_TRUE(Locks().empty());
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(CodeListMechanism, NoSortAtTheCloseWhileAnotherStationHoldsTheFile) {
    WriteKeys("TAIL.DTA", {"01", "05"});
    OtherStationHolds("TAIL.DTA", 'R');
    TfTail list;
    list.OpenList();
    Add(list, {"02"});
    // Row 2 is 05, as the new 02 was appended at row 3. Deleting it puts a blank key in front and
    // shifts 01 to row 2, while the tail stays where it is.
    list.GoToRow(2, static_cast<int>(RowPlacement::kKeepGridRow));
    list.DeleteRecord(2);
    list.Finish();
    EXPECT_EQ(Keys("TAIL.DTA"), (std::vector<std::string>{"  |260302", "01|251231", "02|260302"}));
    // The count outlives the skipped sort. The next opening needs it to know that the last of the
    // three records lies outside the sorted part.
    EXPECT_EQ(Counter(), "    1");
    OtherStationEnds();
    list.OpenList();
    // The tail is searched also in a later use.
    EXPECT_EQ(list.FindKey("02"), 3);
    list.Finish();
    EXPECT_EQ(Keys("TAIL.DTA"), (std::vector<std::string>{"01|251231", "02|260302"}));
    EXPECT_EQ(Counter(), "");
}

TEST_F(CodeListMechanism, EveryWriteDatesTheRecordWhenTheListSaysSo) {
    // Worker categories date every write: the records moved by a delete and
    // rewritten by the sort carry today's date.
    WriteKeys("CI62.DTA", {"01", "02", "03"});
    TfCis62& list = fCis62();
    list.OpenList();
    list.GoToRow(3, static_cast<int>(RowPlacement::kKeepGridRow));
    list.DeleteRecord(3);
    // The blank key travels from row 3 to the front, so 01 and 02 both shift by one row and get
    // today's date. TAIL.DTA keeps the old date on such a move.
    EXPECT_EQ(Keys("CI62.DTA"), (std::vector<std::string>{"  |260302", "01|260302", "02|260302"}));
    list.Finish();
    EXPECT_EQ(Keys("CI62.DTA"), (std::vector<std::string>{"01|260302", "02|260302"}));
}

TEST_F(CodeListMechanism, TheListingOfTheFields) {
    JobSet("MONPAR", "Firma");
    StationSettings s = Settings();
    s.PageLines = 8;
    settings_.reset();
    // Changing the copy s has no effect by itself; the settings must be put in place again before
    // the list prints.
    settings_.emplace(s);
    WriteList<tCategory>("CI62.DTA", {CategoryRecord("01", "Dělníci"_cp), CategoryRecord("02", "THP"), CategoryRecord("03", "Učni"_cp)});
    TfCis62& list = fCis62();
    list.OpenList();
    list.PrintList();
    list.Finish();
    const auto title = [](const std::string& page) {
        return Cat("FIRMA", std::string(13, ' '), "Kategorie pracovníků (62)"_cpv, std::string(10, ' '), "List:",
                   page, " Datum: 02.03.26");
    };
    const std::string heading = "Ka Název                          Datum"_cp;
    const std::vector<std::string> expected = {
        "", "", title("  1"), "", heading, std::string(heading.size() + 2, '='), "",
        "01 Dělníci                        251231"_cp, "02 THP                            251231",
        // The line count exceeds the page length: a new page.
        "\f", "", "", title("  2"), "", heading,
        std::string(heading.size() + 2, '='), "", "03 Učni                           251231"_cp};
    EXPECT_EQ(ReportLines(Read("CI_OPIS.TXT")), expected);
}

// Delivery fills a missing or empty CI62.DTA from the text in the program folder and leaves a list
// with records alone. A bad line stops it before anything is written, so good lines ahead of it
// are not delivered either.
TEST_F(CodeListMechanism, ADataFolderGetsTheDeliveredListOnce) {
    struct Case {
        std::string name;
        std::optional<std::string> source;  // the program folder's 2\CI62.TXT
        std::optional<std::string> before;  // the data folder's CI62.DTA
        std::vector<std::string> after;     // its records ("" : no file)
        std::string message;
    };
    // The cast gives the temporary record an address to take. It lives until the end of the full
    // expression, by which time the string has copied its bytes.
    const std::string existing = std::string(reinterpret_cast<const char*>(&static_cast<const tCategory&>(
                                                 CategoryRecord("09", "Naše"_cp))),
                                             sizeof(tCategory));
    // In the first case the carriage return is dropped, the empty line is skipped, 5 becomes 05,
    // and the missing date is stored as six blanks.
    const Case cases[] = {
        {"a new data folder gets the records", "01\tDělníci\t250101\r\n\n5\tTHP\n"_cp, std::nullopt,
         {"01|Dělníci|250101"_cp, "05|THP|      "}, ""},
        {"an existing list stays", "01\tDělníci\n"_cp, existing, {"09|Naše|251231"_cp}, ""},
        {"an empty existing list gets the records", "01\tDělníci\n"_cp, "", {"01|Dělníci|      "_cp}, ""},
        {"a line with a text too long for its field: nothing written", "01\tDělníci\n123\tPříliš\n"_cp, std::nullopt,
         {""}, "Vadný řádek 2 souboru "_cp},
        {"a line with more fields than the record: nothing written", "01\tA\t250101\tnavíc\n"_cp, std::nullopt, {""},
         "Vadný řádek 1 souboru "_cp},
        {"an empty text gives an empty list", "", std::nullopt, {}, ""},
        {"no text in the program folder: nothing delivered", std::nullopt, std::nullopt, {""}, ""},
    };
    Write("prog.adr", ProgramFolder("prog") + "\r\n");
    WorkFolderTest::Forget();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir_ / "prog/2/CI62.TXT");
        std::filesystem::remove(dir_ / "data/CI62.DTA");
        // The cases are written in code page 1250, but the text in the program folder is UTF-8, so
        // it is converted on the way out.
        if (c.source) Write("prog/2/CI62.TXT", Cp1250ToUtf8(*c.source));
        if (c.before) Write("data/CI62.DTA", *c.before);
        messages_.clear();
        // Collects the other names in the data folder. They are taken before and after the
        // delivery, and a difference means a file was left behind.
        const auto names = [&] {
            std::set<std::string> n;
            for (const auto& e : std::filesystem::directory_iterator(dir_ / "data")) n.insert(e.path().filename().string());
            n.erase("CI62.DTA");
            return n;
        };
        const std::set<std::string> others = names();
        DeliverCodeList(kCategoryList);
        std::vector<std::string> after;
        // A single empty string stands for a missing file, which keeps it apart from an existing
        // list without records, an empty vector.
        if (!Exists("data/CI62.DTA")) after.push_back("");
        else
            for (const tCategory& r : ReadList<tCategory>("CI62.DTA"))
                after.push_back(r.category.str() + "|" + CutBlanksRight(r.name.view()) + "|" + r.changed.str());
        EXPECT_EQ(after.size(), c.after.size());
        // Stops at the shorter of the two, so a wrong number of records is reported by the size
        // check without reading past the end.
        for (std::size_t i = 0; i < std::min(after.size(), c.after.size()); ++i) {
            EXPECT_EQ(after[i], c.after[i]);
        }
        if (c.message.empty()) EXPECT_TRUE(messages_.messages().empty());
        else {
            ASSERT_EQ(messages_.messages().size(), 1u);
            // Compares just the beginning, up to the word before the file, as the rest of the
            // message is not fixed by the case.
            EXPECT_TRUE(messages_.messages()[0].starts_with(c.message)) << messages_.messages()[0];
        }
        // No temporary file is left beside the list.
        EXPECT_EQ(names(), others);
    }
}

}  // namespace
}  // namespace zido::testing
