// The list of stored reports: the rules of its table, the list loaded from
// the report files and "listw.tab", its keys (show, delete, sort, help) and
// the maintenance commands of its menu, driven through the script front end.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "platform/os/files.h"
#include "services/common/jobstore.h"
#include "services/common/numbers.h"
#include "services/common/keyfiles.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "shell_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "ui/base/Handovers.h"
#include "ui/spool/Spool.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using namespace forms;

// The expected texts are built with the same fixed widths the table uses, so a comparison also
// fails on missing or surplus trailing blanks.
std::string Padded(std::string_view text, std::size_t n) { return FitText(text, n); }

// Builds a table row as loading would leave it: name in 30 characters, title in 45. The date is
// day, month, year in two digits each, so 5 March 2026 is "050326"; date and folder are taken over
// unpadded.
tSpoolEntry Entry(std::string name, std::int32_t size, std::string date, std::string title, std::string folder) {
    tSpoolEntry e{};
    e.name = Padded(std::move(name), 30);
    e.size = size;
    e.date = std::move(date);
    e.title = Padded(std::move(title), 45);
    e.folder = std::move(folder);
    return e;
}

// ---------------------------------------------------------------------------

TEST(SpoolRules, NamesSizesAndTitles) {
    // Each pair is a file name and the name listed for it: the extension goes, letters are raised
    // to capitals (Czech ones too), and the result is fitted to 30 characters. In "ARLARL" the
    // second "ARL" keeps its capital.
    const struct {
        std::string file, name;
    } names[] = {
        {"MZCM70.TXT", "MZCM70"},
        {"mzcm70.txt", "MZCM70"},
        {"mzarl.txt", "MZARl"},                 // the first "ARL" shows its 'l' in lower case
        {"ARLARL.TXT", "ARlARL"},
        {"čísla.txt"_cp, "ČÍSLA"_cp},
        {std::string(35, 'a') + ".txt", std::string(30, 'A')},
    };
    for (const auto& c : names) EXPECT_EQ(SpoolName(c.file), Padded(c.name, 30)) << c.file;

    // The size is whole thousands of bytes plus one, not a rounding up: 12345 gives 12 + 1 = 13,
    // exactly 1000 gives 2, and 0 still gives 1.
    const std::pair<std::int64_t, std::int32_t> sizes[] = {{12345, 13}, {1, 1}, {999, 1}, {1000, 2}, {0, 1}};
    for (const auto& [bytes, size] : sizes) EXPECT_EQ(SpoolSize(bytes), size) << bytes;

    // An asterisk on either side matches any character in its place, while everything else must
    // agree exactly, case included. The lengths must agree too: "MZCM70*" has seven characters
    // against eight and fails.
    const struct {
        std::string pattern, name;
        bool matches;
    } patterns[] = {
        {"MZCM70**", "MZCM70  ", true},  // the asterisks match the blanks of the name
        {"MZCM70  ", "MZCM70  ", true},
        {"MZ******", "MZCM70  ", true},
        {"MZCM71**", "MZCM70  ", false},
        {"mzcm70**", "MZCM70  ", false},
        {"MZCM70*", "MZCM70  ", false},  // a shorter pattern
        {"OFARl001", "OFAR*001", true},   // '*' in the name matches too
    };
    for (const auto& c : patterns) EXPECT_EQ(SpoolPatternMatches(c.pattern, c.name), c.matches) << c.pattern;

    // The title is the last field, whether the line has two fields or three. It is cut or padded
    // to 45 characters, so 60 'x' become 45, and a line without a bar gives a blank title.
    const struct {
        std::string line, title;
    } titles[] = {
        {"MZCM70**|        |Výplatní listina"_cp, "Výplatní listina"_cp},
        {"MZCM70**|Rekapitulace mezd", "Rekapitulace mezd"},
        {"MZCM70**|" + std::string(8, ' ') + "|" + std::string(60, 'x'), std::string(45, 'x')},
        {"MZCM70**", ""},
        {"", ""},
    };
    for (const auto& c : titles) EXPECT_EQ(SpoolTitleOfLine(c.line), Padded(c.title, 45)) << c.line;

    // A later matching line overrides an earlier one; lines after the
    // 2000th are not read.
    std::vector<tSpoolEntry> entries = {Entry("MZCM70", 1, "", "", ""), Entry("MZ38", 1, "", "", "")};
    // MZCM70 matches both lines and ends with the second title; MZ38 matches just the first and
    // keeps "Mzdy".
    std::vector<std::string> lines = {"MZ******|Mzdy", "MZCM70**|        |Výplatní listina"_cp};
    // Filling up to kTitleLines puts the MZ38 line pushed next exactly one place past the limit.
    // If it were read, entry 1 would show its title instead of "Mzdy".
    lines.resize(kTitleLines, "XX******|Jiné"_cp);
    lines.push_back("MZ38****|Příliš pozdě"_cp);
    ApplySpoolTitles(entries, lines);
    EXPECT_EQ(entries[0].title.str(), Padded("Výplatní listina"_cp, 45));
    EXPECT_EQ(entries[1].title.str(), Padded("Mzdy", 45));
}

// A sort key is the column's value in a fixed width followed by the row number in five characters.
// The row number makes equal values differ, which is what keeps their order when the keys are
// compared as text.
TEST(SpoolRules, SortKeys) {
    const tSpoolEntry e = Entry("MZCM70", 13, "050326", "Výplatní listina"_cp, std::string(50, 'F'));
    EXPECT_EQ(SpoolSortKey(e, 1, 7), Padded("MZCM70", 30) + "    7");
    // The size is right-aligned in ten characters; without that, 13 would sort before 2 as text.
    EXPECT_EQ(SpoolSortKey(e, 2, 7), "        13    7");
    // The date is turned round to year, month, day, "050326" to "260305", so that comparing text
    // compares dates.
    EXPECT_EQ(SpoolSortKey(e, 3, 7), "260305    7");
    EXPECT_EQ(SpoolSortKey(e, 4, 12), Padded("Výplatní listina"_cp, 45) + "   12");
    EXPECT_EQ(SpoolSortKey(e, 5, 7), std::string(50, 'F'));  // no room for the row number

    // Equal values keep their order; the date sort runs either way.
    std::vector<tSpoolEntry> entries = {Entry("C", 5, "010126", "", ""), Entry("A", 5, "311225", "", ""),
                                        Entry("B", 1, "150126", "", "")};
    // Writes the current order as the first letters of the names, so a whole sort can be checked
    // as one short string.
    auto names = [&] {
        std::string s;
        for (const tSpoolEntry& x : entries) s += x.name.str().substr(0, 1);
        return s;
    };
    // By size B (1) comes first; C and A both have 5 and stay in the order they had, giving BCA.
    ASSERT_TRUE(SortSpoolEntries(entries, 2, SortDirection::kAscending).ok());
    EXPECT_EQ(names(), "BCA");
    // The turned dates are A 251231, C 260101 and B 260115, so ascending gives ACB. Comparing the
    // stored "311225" directly would put A last.
    ASSERT_TRUE(SortSpoolEntries(entries, 3, SortDirection::kAscending).ok());
    EXPECT_EQ(names(), "ACB");
    ASSERT_TRUE(SortSpoolEntries(entries, 3, SortDirection::kDescending).ok());
    EXPECT_EQ(names(), "BCA");
}

TEST(SpoolRules, ArchiveNames) {
    // The partner of an archive name is the same name with the '1' after "AR" replaced by a small
    // 'l', without padding and in the case given. Names that already carry the 'l', are too short
    // or have no "AR1" give an empty string.
    const std::pair<std::string, std::string> partners[] = {
        {"MZAR1", "MZARl"}, {Padded("OFAR1001", 30), "OFARl001"}, {"ofar1", "ofarl"},
        {"MZARl", ""},      {"MZA", ""},                          {"MZCM70", ""},
    };
    for (const auto& [name, partner] : partners) EXPECT_EQ(ArchivePartner(name), partner) << name;

    // Title lines of '1' archives are rewritten to the 'l' partner, and the rest of the line
    // stays. Lines of other reports and the bare "AR1" come back unchanged.
    EXPECT_EQ(MarkJoinedArchives({"OFAR1001|OF      |Faktury", "ofar1002|OF      |x", "MZCM70**|Mzdy", "AR1"}),
              (std::vector<std::string>{"OFARl001|OF      |Faktury", "ofarl002|OF      |x", "MZCM70**|Mzdy", "AR1"}));

    // The first four characters of a source line are the archive's code, the rest its new name.
    // Code 1001 finds its line and replaces the title there; 1002 has no line and is appended with
    // the folder mark. The empty title line is dropped, and source lines that are empty or have a
    // blank code add nothing.
    EXPECT_EQ(TransferArchiveNames({"OFAR1001|OF      |Starý název"_cp, "", "MZCM70**|Mzdy"},
                                   {"1001Faktury vydané 2025"_cp, "1002Nový archiv"_cp, "", "    bez kódu"_cp},
                                   "OFAR", "OF"),
              (std::vector<std::string>{"OFAR1001|OF      |Faktury vydané 2025"_cp, "MZCM70**|Mzdy",
                                        "OFAR1002|OF      |Nový archiv"_cp}));

    // The base for split files loses the extension and the last character of the name, so
    // "MZARl.txt" leaves "MZAR". The dot in the folder "A.B" does not count as an extension: the
    // last path has none in its file name and gives an empty base.
    const std::pair<std::string, std::string> bases[] = {
        {"C:\\X\\MZARl.txt", "C:\\X\\MZAR"}, {"C:\\A.B\\REP.txt", "C:\\A.B\\RE"}, {"REP.txt", "RE"}, {"C:\\A.B\\REP", ""}};
    for (const auto& [path, base] : bases) EXPECT_EQ(SplitBase(path), base) << path;
}

// ---------------------------------------------------------------------------

class StoredReports : public ShellTest {
protected:
    // A report file with its date (noon, local time).
    void Report(const std::string& rel, std::string_view content, int day = 5, int month = 3, int year = 2026) {
        // The file is written before its time is set, because writing would stamp it with the
        // present time again.
        Write(rel, content);
        std::tm tm{};
        tm.tm_mday = day;
        // std::tm counts months from 0 and years from 1900, hence both subtractions.
        tm.tm_mon = month - 1;
        tm.tm_year = year - 1900;
        tm.tm_hour = 12;
        // A value of -1 lets mktime work out whether summer time applies on that day; a fixed
        // value could shift the hour.
        tm.tm_isdst = -1;
        const std::time_t t = std::mktime(&tm);
        // Seconds are widened to 64 bits before being multiplied into nanoseconds. An ASSERT here
        // leaves just this helper; the test that called it runs on.
        ASSERT_EQ(os::SetModTime((dir_ / rel).string(), static_cast<std::int64_t>(t) * 1'000'000'000), 0);
    }
    // LoadList fails when there are reports but no "listw.tab", so tests that need no titles still
    // call this with an empty list.
    void Titles(const std::vector<std::string>& lines) { Write("prog/listw.tab", Lines(lines)); }
    // The entries as 'name|size|date|title|folder', blanks cut.
    static std::vector<std::string> Rows(const TfSpool& list) {
        // Name and title lose their padding here so the expected rows stay readable; the exact
        // widths are checked by the rules tests above.
        std::vector<std::string> rows;
        for (const tSpoolEntry& e : list.Entries())
            rows.push_back(CutBlanksRight(e.name.view()) + "|" + std::to_string(e.size) + "|" + e.date.str() + "|" +
                           CutBlanksRight(e.title.view()) + "|" + e.folder.str());
        return rows;
    }
    std::string Work() const { return ProgramFolder(); }
    // Runs a command of the menu while the list is shown.
    static void Choose(TfSpool& list, const char* item) {
        // The item is checked for being enabled before the click, so a test cannot pass through a
        // command the user could not choose. As in Report, a failed ASSERT ends just this helper.
        MenuItem* m = list.Menu().Find(item);
        ASSERT_NE(m, nullptr) << item;
        ASSERT_TRUE(m->Enabled()) << item;
        m->Click();
    }
};

TEST_F(StoredReports, TheListShowsTheReportsWithTheirTitles) {
    Report("MZCM70.TXT", std::string(12345, 'x'));
    Report("mzarl.txt", "archiv", 31, 12, 2025);
    Report("B.TXT", "b");
    Write("PRAZDNA.TXT", "");
    Write("JINE.DAT", "d");
    Titles({"MZCM70**|        |Výplatní listina"_cp, "MZAR****|Archivy", "MZARl***|MZ      |Archiv mezd"});

    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"B|1|050326||" + Work(), "MZARl|1|311225|Archiv mezd|" + Work(),
                                                    "MZCM70|13|050326|Výplatní listina|"_cp + Work()}));
    std::string text;
    // Rows are counted from 1, and the text starts with the row number in four characters and a
    // blank before the name.
    list.RowText(3, text);
    EXPECT_EQ(text.substr(0, 12), "   3 MZCM70 ");
    // Script steps are queued here and played while ShowModal runs, so the checks inside see the
    // open list. The Escape queued last is what lets ShowModal return.
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows("Seznam tiskových sestav"_cp));
        EXPECT_TRUE(rig.script.Shows("Výplatní listina"_cp));
        EXPECT_TRUE(rig.script.Shows("05.03.26"));
        EXPECT_TRUE(rig.script.Shows("Enter,Mezera-Rožni  F8-Zruš"_cp));
        // The list opens on its last row.
        EXPECT_EQ(list.GetCurrentRow(), 3);
    });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    // Finish empties the table, so entries have to be checked before it is called.
    list.Finish();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(StoredReports, WhereTheReportsAreLookedFor) {
    // Each case names the files it starts from and the result expected from LoadList, the rows and
    // the messages. Where "_sestavy.kde" lists folders they replace the working folder, so A.TXT
    // is missing from the third case, and the folder "nikde", which was never made, is passed over
    // without a message.
    const struct Case {
        const char* what;
        std::function<void()> files;
        bool loads;
        std::vector<std::string> rows;
        std::vector<std::string> messages;
    } cases[] = {
        {"an empty folder: no rows, listw.tab not read", [] {}, true, {}, {}},
        {"reports without listw.tab", [this] { Report("A.TXT", "a"); }, false, {},
         {"Err    2 " + ProgramFolder("prog") + "listw.tab"}},
        {"the folders of _sestavy.kde",
         [this] {
             Report("A.TXT", "a");
             Report("arch1/R1.TXT", "r");
             Titles({"R1******|Z archivu"});
             Write("_sestavy.kde", Lines({ProgramFolder("arch1"), ProgramFolder("nikde")}));
         },
         true, {"R1|1|050326|Z archivu|" + ProgramFolder("arch1")}, {}},
        {"a _sestavy.kde of 2 bytes counts as missing",
         [this] {
             Report("A.TXT", "a");
             Titles({});
             Write("_sestavy.kde", "x\n");
         },
         true, {"A|1|050326||" + Work()}, {}},
    };
    // The cases share one folder, so what an earlier one may have written is removed first.
    // Removing a file that does not exist is no error for std::filesystem.
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir_ / "arch1");
        for (const char* f : {"A.TXT", "_sestavy.kde", "prog/listw.tab"}) std::filesystem::remove(dir_ / f);
        messages_.clear();
        c.files();
        TfSpool list;
        EXPECT_EQ(list.LoadList(), c.loads) << c.what;
        EXPECT_EQ(Rows(list), c.rows) << c.what;
        EXPECT_EQ(messages_.messages(), c.messages) << c.what;
        list.Finish();
    }
}

// The reports of the working folder are its own, also beside a folder whose
// name differs only in case ("FIRMA" beside "firma"): they are listed with
// their sizes and dates and shown from where they lie.
TEST_F(StoredReports, TheWorkingFolderIsItsOwnBesideOneOfAnotherCase) {
    Report("firma/A.TXT", "aaa");
    // The neighbour in capitals stays empty throughout; a list that followed the spelling in
    // capitals would find no reports there.
    std::filesystem::create_directories(dir_ / "FIRMA");
    Write("firma/prog.adr", ProgramFolder("prog") + "\r\n");
    Titles({});
    std::filesystem::current_path(dir_ / "firma");
    StationSettings station = Settings();
    // The setting holds the path in capitals while the current folder is the one in small letters.
    // The rows below must carry the spelling of the folder where the report really lies.
    station.WorkFolder = UpperCz(ProgramFolder("firma"));
    ScopedSettings scoped(station);
    {
        TfSpool list;
        ASSERT_TRUE(list.LoadList());
        EXPECT_EQ(Rows(list), (std::vector<std::string>{"A|1|050326||" + ProgramFolder("firma")}));
        rig.script.Key(kVkReturn).Key(kVkEscape);
        list.ShowModal();
        ASSERT_EQ(ShownReports().size(), 1u);
        // A report is shown under its folder and name without the extension.
        EXPECT_EQ(ShownReports()[0].name, ProgramFolder("firma") + "A");
        EXPECT_EQ(ShownReports()[0].lines, (std::vector<std::string>{"aaa"}));
        list.Finish();
    }
    // The current folder is put back before the last check, which looks at FIRMA through dir_ and
    // expects nothing to have been written there.
    std::filesystem::current_path(dir_);
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "FIRMA"));
}

TEST_F(StoredReports, MoreThanAThousandReportsShareTheLastEntry) {
    // The numbers are filled to four digits so that order by name is also order by number, which
    // the positions checked below depend on.
    for (int i = 1; i <= kSpoolCapacity + 2; ++i) Write(Cat("R", FormatNum("@@@@", i), ".TXT"), "r");
    Titles({});
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    ASSERT_EQ(list.Entries().size(), static_cast<std::size_t>(kSpoolCapacity));
    // With a capacity of 1000, index 998 holds R0999. R1000, R1001 and R1002 all go into index
    // 999, each replacing the one before, so R1002 remains and the table never grows past its
    // limit.
    EXPECT_EQ(CutBlanksRight(list.Entries()[kSpoolCapacity - 2].name.view()), "R0999");
    EXPECT_EQ(CutBlanksRight(list.Entries()[kSpoolCapacity - 1].name.view()), "R1002");
    list.Finish();
}

// The list opens on its last row, so Enter shows B; after Up, Space shows A, and the double click
// shows B again. F5 and F4 add nothing to the reports shown.
TEST_F(StoredReports, EnterSpaceAndADoubleClickShowTheReport) {
    Report("A.TXT", "a");
    Report("B.TXT", "b");
    Titles({});
    Write("prog/2/spool.hlp", Lines({"Obsah", "$Seznam sestav", "text"}));
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    // The double click shows the row under the pointer, the second one.
    rig.script.Key(kVkReturn).Key(kVkUp).Key(kVkSpace).DoubleClick("sgRol").Key(FunctionKey(5)).Key(FunctionKey(4));
    rig.script.Key(FunctionKey(1)).Key(kVkEscape);
    list.ShowModal();
    // The list stayed open for every showing, and F1 showed its help.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{Work() + "B", Work() + "A", Work() + "B", "help"}));
    EXPECT_EQ(ParGet("par\\okna2.par", "fPozri Index"), "     2");
    // Confirms that no queued key was left over, which would mean the list had closed too early.
    EXPECT_TRUE(rig.script.Finished());
    list.Finish();
}

TEST_F(StoredReports, F8DeletesTheReport) {
    Report("A.TXT", "a");
    Report("B.TXT", "b");
    Write("B.txz", "z");
    Titles({});
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    rig.script.Key(FunctionKey(8))
        .Then([&] {
            // F8 removes the report and the .txz file of the same name, but the row stays in the
            // table with its name overwritten, so the rows after a deleted one would keep their
            // numbers.
            EXPECT_FALSE(Exists("B.TXT"));
            EXPECT_FALSE(Exists("B.txz"));
            EXPECT_TRUE(Exists("A.TXT"));
            EXPECT_EQ(list.Entries()[1].name.str(), Padded("########", 30));
            EXPECT_TRUE(rig.script.Shows("########"));
            // The file is created again under the old name so that the second F8, on the row
            // already marked, has something it could wrongly erase.
            Write("B.TXT", "again");
        })
        .Key(FunctionKey(8))  // deleting it again erases nothing
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(Read("B.TXT"), "again");
    EXPECT_TRUE(messages_.messages().empty());
    list.Finish();
}

TEST_F(StoredReports, SortingByTheColumns) {
    // The three files are chosen so that name, size, date and title do not all give the same
    // order: the sizes become 6 for OLD, 1 for NEW and 3 for MID.
    Report("OLD.TXT", std::string(5000, 'o'), 1, 1, 2026);
    Report("NEW.TXT", "n", 20, 3, 2026);
    Report("MID.TXT", std::string(2500, 'm'), 10, 2, 2026);
    Titles({"NEW*****|Alfa", "OLD*****|Beta", "MID*****|Gama"});
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    auto order = [&] {
        std::string s;
        for (const tSpoolEntry& e : list.Entries()) s += e.name.str().substr(0, 1);
        return s;
    };
    std::vector<std::string> orders;
    // The menu opens with a right click; its first usable item is the size.
    rig.script.Key(kVkUp).Click("sgRol", MouseButton::kRight).Key(kVkDown).Key(kVkReturn);  // oldest first
    rig.script.Then([&] {
        orders.push_back(order());
        // The row that was current stays current.
        EXPECT_EQ(list.GetCurrentRow(), 3);
    });
    // Choosing the date a second time turns its direction round, from OMN to NMO.
    rig.script.Then([&] { Choose(list, "mDatum"); }).Then([&] { orders.push_back(order()); });  // newest first
    rig.script.Then([&] { Choose(list, "mVelikost"); }).Then([&] { orders.push_back(order()); });
    // mNazev sorts by title: Alfa, Beta, Gama give NOM.
    rig.script.Then([&] { Choose(list, "mNazev"); }).Then([&] { orders.push_back(order()); });
    // The name column is sorted by a direct call rather than through the menu.
    rig.script.Then([&] { list.SortByColumn(1); }).Then([&] { orders.push_back(order()); });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    EXPECT_EQ(orders, (std::vector<std::string>{"OMN", "NMO", "NMO", "NOM", "MNO"}));
    EXPECT_FALSE(list.Menu().Find("mSoubor")->Enabled());
    list.Finish();
}

TEST_F(StoredReports, CtrlRightClickEnablesTheMaintenanceCommands) {
    Report("A.TXT", "a");
    Titles({});
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    // Reads the state from the menu at the moment of the call, so the same helper serves before
    // the showing, after it and after loading again.
    auto enabled = [&](const char* item) { return list.Menu().Find(item)->Enabled(); };
    EXPECT_TRUE(enabled("mDelka"));
    EXPECT_FALSE(enabled("mNazvyOF"));
    EXPECT_FALSE(enabled("mDesifrujDoklady"));
    // The menu that the click opens as well is left with Esc.
    rig.script.Click("sgRol", MouseButton::kRight, ShiftState::Ctrl()).Key(kVkEscape).Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(enabled("mNazvyOF"));
    EXPECT_TRUE(enabled("mDesifrujDoklady"));
    list.Finish();
    // A new showing starts with them disabled.
    ASSERT_TRUE(list.LoadList());
    EXPECT_FALSE(enabled("mNazvyOF"));
    list.Finish();
}

TEST_F(StoredReports, FixingTheLineLength) {
    // The first line is 80 characters long, five blanks and 75 letters; the second is a single
    // letter.
    Report("A.TXT", Lines({"     " + std::string(75, 'a'), "b"}));
    Titles({});
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    rig.script.Then([&] { Choose(list, "mDelka"); }).Key(kVkEscape);
    list.ShowModal();
    // The report is put back under the name the list knows it by.
    EXPECT_EQ(Read("A.txt"), Lines({std::string(75, 'a') + std::string(65, ' '), "b" + std::string(139, ' ')}));
    // No intermediate file may be left behind in the working folder.
    EXPECT_FALSE(Exists("xxx.txt"));
    list.Finish();
}

TEST_F(StoredReports, SplittingAnArchive) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 250; ++i) lines.push_back("radek " + std::to_string(i));
    Report("MZARl.TXT", Lines(lines));
    Titles({});
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    // mRozdel is one of the commands disabled after loading, so Choose would fail without this
    // call. It is made directly, which spares the script closing a menu.
    list.GridCtrlRightClick();
    // Esc at the question splits nothing; 100 splits after line 100.
    rig.script.Then([&] { Choose(list, "mRozdel"); }).Key(kVkEscape);
    rig.script.Then([&] { EXPECT_FALSE(Exists("MZAR_A.txt")); });
    rig.script.Then([&] { Choose(list, "mRozdel"); }).Type("100").Key(FunctionKey(2));
    rig.script.Then([&] {
        EXPECT_EQ(Read("MZAR_A.txt"), Lines({lines.begin(), lines.begin() + 100}));
        EXPECT_EQ(Read("MZAR_B.txt"), Lines({lines.begin() + 100, lines.end()}));
        // The list was loaded anew with the halves; the commands stay enabled.
        EXPECT_EQ(list.Entries().size(), 3u);
        EXPECT_TRUE(list.Menu().Find("mRozdel")->Enabled());
    });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
}

// The command decides which of the two files survives and comes first: mSpoj1 leaves MZARl with a1
// before l1, mSpojL leaves MZAR1 with l1 before a1. The other file of the pair is gone afterwards.
TEST_F(StoredReports, JoiningArchives) {
    const struct {
        const char* item;
        std::vector<std::string> files;  // of the data folder afterwards: name = content
        std::string titles;  // of the data folder's "listw.tab"
    } cases[] = {
        {"mSpoj1", {"MZARl.txt=a1\r\nl1\r\n"}, Lines({"MZARl***|MZ      |Archiv", "MZCM70**|Mzdy"})},
        {"mSpojL", {"MZAR1.txt=l1\r\na1\r\n"}, ""},  // the titles are not changed
    };
    for (const auto& c : cases) {
        // A join leaves one file where there were two, so each case builds the data folder anew.
        std::filesystem::remove_all(dir_ / "data");
        Report("data/MZAR1.txt", "a1\r\n");
        Report("data/MZARl.txt", "l1\r\n");
        Report("data/MZCM70.txt", "m\r\n");
        Titles({"MZAR1***|MZ      |Archiv", "MZCM70**|Mzdy"});
        // Points the list at the data folder, so the reports are found there and not in the
        // working folder.
        Write("_sestavy.kde", Lines({ProgramFolder("data")}));
        messages_.clear();
        TfSpool list;
        ASSERT_TRUE(list.LoadList());
        list.GridCtrlRightClick();
        rig.script.Then([&] { Choose(list, c.item); }).Key(kVkEscape);
        list.ShowModal();
        list.Finish();
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data")) {
            const std::string name = e.path().filename().string();
            // Other files of the folder are passed over. One archive is expected per case, so the
            // unspecified order of a directory iterator does not matter.
            if (name.rfind("MZAR", 0) == 0) files.push_back(name + "=" + Read("data/" + name));
        }
        EXPECT_EQ(files, c.files) << c.item;
        // The program folder is only read: the changed titles are the data folder's.
        EXPECT_EQ(Read("data/listw.tab"), c.titles) << c.item;
        EXPECT_EQ(Read("prog/listw.tab"), Lines({"MZAR1***|MZ      |Archiv", "MZCM70**|Mzdy"})) << c.item;
        std::filesystem::remove(dir_ / "data/listw.tab");
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{"OK"}) << c.item;
    }
}

TEST_F(StoredReports, TakingOverTheNamesOfInvoiceArchives) {
    Report("A.TXT", "a");
    Titles({"OFAR1001|OF      |Starý název"_cp, "", "ZFAR2001|ZF      |Došlé"_cp});
    Write("data/OFCRP.DTA", Lines({"1001Faktury vydané 2025"_cp, "1002Nový archiv"_cp}));
    Write("data/ZFCRP.DTA", Lines({"2001Faktury došlé"_cp}));
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    list.GridCtrlRightClick();
    // The two commands follow each other in one showing, and the second has to build on the titles
    // the first has written; starting from the delivered file again would lose the OF names.
    rig.script.Then([&] { Choose(list, "mNazvyOF"); });
    rig.script.Then([&] { Choose(list, "mNazvyZF"); });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
    // The existing lines are changed in place and the new OFAR1002 comes last, so the ZF line
    // stands between the two OF lines. The empty line is not carried over.
    EXPECT_EQ(Read("data/listw.tab"),
              Lines({"OFAR1001|OF      |Faktury vydané 2025"_cp, "ZFAR2001|ZF      |Faktury došlé"_cp,
                     "OFAR1002|OF      |Nový archiv"_cp}));
    EXPECT_EQ(Read("prog/listw.tab"), Lines({"OFAR1001|OF      |Starý název"_cp, "", "ZFAR2001|ZF      |Došlé"_cp}));
    EXPECT_TRUE(messages_.messages().empty());

    // The data folder's titles win over the delivered ones.
    Report("OFAR1001.TXT", "f");
    TfSpool again;
    ASSERT_TRUE(again.LoadList());
    ASSERT_EQ(again.Entries().size(), 2u);
    EXPECT_EQ(CutBlanksRight(again.Entries()[1].title.view()), "Faktury vydané 2025"_cp);
    again.Finish();
}

TEST_F(StoredReports, ScramblingTheReports) {
    // The blanks at the line ends are part of the test: unscrambling must return the files byte
    // for byte.
    const std::string a = Lines({"Jan Novák   "_cp, "Eva Malá    "_cp});
    const std::string b = Lines({"\x0C" "Strana 1   ", "Plat 12 345 "});
    Report("A.TXT", a);
    Report("B.TXT", b);
    Titles({});
    // Builds the expected file independently of the command: each line is scrambled by itself and
    // the line breaks stay plain. Empty pieces from the splitting add nothing.
    auto scrambled = [](const std::string& text) {
        std::string out;
        for (const std::string& line : forms::SplitLines(text))
            if (!line.empty()) out += ScrambleText(line, ScrambleKey()) + "\r\n";
        return out;
    };
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    list.GridCtrlRightClick();
    rig.script.Then([&] { Choose(list, "mSifruj"); });
    rig.script.Then([&] {
        EXPECT_EQ(Read("A.TXT"), scrambled(a));
        EXPECT_EQ(Read("B.TXT"), scrambled(b));
        // Scrambling is also recorded among the job's data and in the switch, and unscrambling the
        // files afterwards does not take the switch back.
        EXPECT_EQ(JobGetIn(DataPath(""), "GDPR"), "ANO");
        EXPECT_TRUE(ScrambleSwitch());
    });
    rig.script.Then([&] { Choose(list, "mDesifruj"); });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
    EXPECT_EQ(Read("A.TXT"), a);
    EXPECT_EQ(Read("B.TXT"), b);
    EXPECT_TRUE(ScrambleSwitch());  // the switch stays
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"OK", "OK"}));
}

TEST_F(StoredReports, ScramblingTheScannedDocuments) {
    const std::string text = Lines({"Faktura 2025/17 ", "Odběratel Novák "_cp});
    const std::string image = "\xFF\xD8\xFF\xE0" + std::string(600, 'j');
    // The two letters before the year decide what is converted: in OF folders texts and images, in
    // PO folders texts alone, in XX folders nothing.
    Write("data/doklady/OF2025/F17.txt", text);
    Write("data/doklady/OF2025/F17.jpg", image);
    Write("data/doklady/PO2025/P1.txt", text);
    Write("data/doklady/PO2025/P1.jpg", image);  // no images in this kind of folder
    Write("data/doklady/XX2025/X1.txt", text);
    Report("A.TXT", "a");
    Titles({});
    std::vector<std::string> partners;
    // The handler notes the file names it is given in a local vector, so it is replaced by an
    // empty one before the test ends; otherwise it would outlive the vector it refers to.
    Modules().Register(handover::kPartnerScrambling, [&](std::string_view file) { partners.emplace_back(file); });
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    list.GridCtrlRightClick();
    rig.script.Then([&] { Choose(list, "mSifrujDoklady"); });
    rig.script.Then([&] {
        // Inequality shows just that the contents changed; that they can be recovered is proved by
        // the comparisons after mDesifrujDoklady.
        EXPECT_NE(Read("data/doklady/OF2025/F17.txt"), text);
        EXPECT_NE(Read("data/doklady/OF2025/F17.jpg"), image);
        EXPECT_NE(Read("data/doklady/PO2025/P1.txt"), text);
        EXPECT_EQ(Read("data/doklady/PO2025/P1.jpg"), image);
        EXPECT_EQ(Read("data/doklady/XX2025/X1.txt"), text);
        EXPECT_EQ(Read("A.TXT"), "a");
        EXPECT_EQ(JobGetIn(DataPath(""), "GDPR"), "ANO");
    });
    rig.script.Then([&] { Choose(list, "mDesifrujDoklady"); });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
    Modules().Register(handover::kPartnerScrambling, {});
    EXPECT_EQ(Read("data/doklady/OF2025/F17.txt"), text);
    EXPECT_EQ(Read("data/doklady/OF2025/F17.jpg"), image);
    EXPECT_EQ(Read("data/doklady/PO2025/P1.txt"), text);
    // Both commands have run by now, yet the partner list was handed over once.
    EXPECT_EQ(partners, std::vector<std::string>{"org.dta"});
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Hotovo", "Hotovo"}));
}

// Without the partner list nothing is converted and nothing recorded.
TEST_F(StoredReports, ScramblingWithoutThePartnerListConvertsNothing) {
    const std::string text = Lines({"Faktura 2025/17 "});
    Write("data/doklady/OF2025/F17.txt", text);
    Report("A.TXT", "a");
    Titles({});
    // An empty handler stands for a partner list that is not there. The command must notice this
    // before touching the first document, as the text and the GDPR entry below show.
    Modules().Register(handover::kPartnerScrambling, {});
    TfSpool list;
    ASSERT_TRUE(list.LoadList());
    list.GridCtrlRightClick();
    rig.script.Then([&] { Choose(list, "mSifrujDoklady"); }).Key(kVkEscape);
    list.ShowModal();
    list.Finish();
    EXPECT_EQ(Read("data/doklady/OF2025/F17.txt"), text);
    EXPECT_EQ(JobGetIn(DataPath(""), "GDPR"), "");
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{std::string(kNoPartnerList)});
}

TEST_F(StoredReports, TheWindowsAndTheMainMenuOpenTheList) {
    ScopedModules modules;
    InstallStoredReports();
    Report("A.TXT", "a");
    Titles({});
    // The lookup gives a pointer to the registered function, null if there is none. Calling the
    // function loads the list and returns it without showing it.
    const auto* load = Modules().Find(handover::kStoredReports);
    ASSERT_NE(load, nullptr);
    TfRol* list = (*load)();
    ASSERT_EQ(list, &fSpool());
    EXPECT_EQ(fSpool().Entries().size(), 1u);
    // The registered function and the window below both use the one object of fSpool(), so the
    // first use is finished before the second begins.
    list->Finish();

    rig.script.Then([] { EXPECT_EQ(App().ActiveForm(), &fSpool()); }).Key(kVkEscape);
    ShowStoredReportsWindow();
    // ShowStoredReportsWindow does the whole round itself: it loads, shows and finishes, so the
    // table is empty once it returns.
    EXPECT_TRUE(fSpool().Entries().empty());
    EXPECT_TRUE(rig.script.Finished());
}

}  // namespace
}  // namespace zido::testing
