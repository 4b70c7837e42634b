#include "services/common/reports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

namespace zido {
namespace {

namespace fs = std::filesystem;

class Reports : public testing::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        StationSettings s;
        s.UserCode = "01";
        s.HeaderName = "Firma Novák s.r.o.      "_cp;
        s.MONPAR = "FIRMA NOVÁK S.R.O.      "_cp;
        settings_.emplace(s);
    }
    void TearDown() override {
        CloseReport();  // closes a report a failed test left open
        SetScrambleSwitch(false);
        SetScrambleKey("");
        settings_.reset();
        WorkFolderTest::TearDown();
    }

    // Every file below the working folder, as relative paths.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir_).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::optional<ScopedSettings> settings_;
    os::ManualClock clock_{{2026, 8, 27, 14, 5, 33}};
    os::ScopedClock scoped_clock_{clock_};
};

TEST_F(Reports, ReportAndCopyAreWrittenAsLaidOut) {
    OpenReport("MZ38", 12);
    ReportLine("Příjmení"_cp);
    ReportLine("ABCDEFGHIJKLMNOP");
    ReportLine("");
    ReportLine("\f");
    ReportLine("A\fB");
    ReportCsvLine("Novák;12 345,00"_cp);
    ReportCsvLine("");
    ReportCsvLine("x;y");
    CloseReport();

    EXPECT_EQ(Read("MZ38.TXT"),
              "Příjmení    \r\n"_cp
              "ABCDEFGHIJKL\r\n"
              "            \r\n"
              "\f           \r\n"
              "A\fB         \r\n");
    EXPECT_EQ(Read("XLS/MZ38.CSV"),
              "Novák;12 345,00\r\n"_cp
              "\r\n"
              "x;y\r\n");
    EXPECT_EQ(ReportLineCount(), 5);
    EXPECT_EQ(ReportPageCount(), 1);  // only a form feed that begins a line
    EXPECT_EQ(Files(), (std::vector<std::string>{"MZ38.TXT", "XLS/MZ38.CSV"}));
}

// A writer that failed drops its report: the earlier files of the name stay
// as they were, nothing of the new one is left beside them, and a report
// opened next writes as usual.
TEST_F(Reports, ADroppedReportLeavesTheEarlierFiles) {
    OpenReport("MZ99", 4);
    ReportLine("old");
    ReportCsvLine("old");
    CloseReport();
    OpenReport("MZ99", 4);
    ReportLine("new");
    ReportCsvLine("new");
    DropReport();
    CloseReport();  // nothing open any more: nothing to put in place
    EXPECT_EQ(Read("MZ99.TXT"), "old \r\n");
    EXPECT_EQ(Read("XLS/MZ99.CSV"), "old\r\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"MZ99.TXT", "XLS/MZ99.CSV"}));
    OpenReport("MZ99", 4);
    ReportLine("next");
    CloseReport();
    EXPECT_EQ(Read("MZ99.TXT"), "next\r\n");
}

TEST_F(Reports, WidthPadsOrCutsEveryLine) {
    struct Case {
        int width;
        std::string text;
        std::string line;
    };
    const Case cases[] = {
        {80, std::string(100, 'x'), std::string(80, 'x')},
        {80, "ABC", "ABC" + std::string(77, ' ')},
        {80, "", std::string(80, ' ')},
        {1, "AB", "A"},
        {0, "AB", "A"},  // held to one character
        {300, std::string(300, 'y'), std::string(255, 'y')},
    };
    for (const Case& c : cases) {
        OpenReport("SIRKA", c.width);
        ReportLine(c.text);
        CloseReport();
        EXPECT_EQ(Read("SIRKA.TXT"), c.line + "\r\n") << c.width << " " << c.text;
    }
}

TEST_F(Reports, NameFormsGiveTheirFilesAndCopies) {
    fs::create_directories(dir_ / "ABC");
    struct Case {
        std::string name;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"MZ38", {"MZ38.TXT", "XLS/MZ38.CSV"}},
        {"*REP", {"REP.TXT"}},
        {"ABC\\DEF", {"ABC/DEF.TXT", "XLS/DEF.CSV"}},
        {"*" + ProgramFolder("out\\x") + "LIST", {"out/x/LIST.TXT"}},
        // The base name is cut to 50 characters and the report's file name
        // (with its extension) to 50 as well.
        {std::string(49, 'N'), {std::string(49, 'N') + ".", "XLS/" + std::string(49, 'N') + ".CSV"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenReport(c.name, 4);
        ReportLine("r");
        ReportCsvLine("c");
        CloseReport();
        std::vector<std::string> files = Files();
        EXPECT_EQ(files, c.files);
        for (const std::string& f : files) fs::remove(dir_ / f);
    }
}

TEST_F(Reports, WhatStaysEmptyIsErased) {
    struct Case {
        const char* what;
        std::function<void()> write;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"no line at all", [] {}, {}},
        // The report takes the earlier one's place, and its list entry stays.
        {"lines without a copy", [] { ReportLine("a"); }, {"mz38.txt", "mz38.txz"}},
        {"a copy without lines", [] { ReportCsvLine("a;b"); }, {"XLS/MZ38.CSV"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier report of the name, its list entry and its copy.
        Write("mz38.txt", "stara\r\n");
        Write("mz38.txz", "x");
        Write("XLS/MZ38.CSV", "stara;kopie\r\n");
        OpenReport("MZ38", 4);
        c.write();
        CloseReport();
        EXPECT_EQ(Files(), c.files);
        for (const std::string& f : Files()) fs::remove(dir_ / f);
    }
    // A report without a copy leaves an earlier copy alone unless it is empty.
    Write("XLS/REP.CSV", "a\r\n");
    Write("XLS/PRAZDNA.CSV", "");
    for (const char* name : {"*REP", "*PRAZDNA"}) {
        OpenReport(name, 4);
        ReportLine("r");
        CloseReport();
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"PRAZDNA.TXT", "REP.TXT", "XLS/REP.CSV"}));
}

TEST_F(Reports, PageHeaderIsAFormFeedAnEmptyLineAndTheTitle) {
    OpenReport("MZ13", 132);
    ReportPageHeader(1);
    ReportLine("obsah");
    ReportPageHeader(12, HeaderDate::kBlank);
    CloseReport();
    // The station's report heading, not the customer name in mixed case.
    const std::string title1 = "FIRMA NOVÁK S.R.O.      "_cp + std::string(81, ' ') + "D:27.08.26 L:   1";
    const std::string title12 = "FIRMA NOVÁK S.R.O.      "_cp + std::string(81, ' ') + "D: 27.08.26 L:  12";
    EXPECT_EQ(ReportTitleLine(1), title1);
    EXPECT_EQ(ReportTitleLine(12, HeaderDate::kBlank), title12);
    auto line = [](std::string text) { return text + std::string(132 - text.size(), ' ') + "\r\n"; };
    EXPECT_EQ(Read("MZ13.TXT"), line("\f") + line("") + line(title1) + line("obsah") + line("\f") + line("") +
                                    line(title12));
    EXPECT_EQ(ReportPageCount(), 2);
    EXPECT_EQ(ReportLineCount(), 7);
}

TEST_F(Reports, ScrambledLinesArePaddedFirstAndKeepTheWidth) {
    SetScrambleKey(BuildScrambleKey());
    SetScrambleSwitch(true);
    OpenReport("GDPR", 20);
    ReportLine("Novák Jan 760101/1234"_cp);
    ReportLine("Dvořák"_cp);
    ReportCsvLine("Dvořák;1"_cp);
    CloseReport();
    std::string bytes = Read("GDPR.TXT");
    ASSERT_EQ(bytes.size(), 2u * 22u);
    EXPECT_EQ(bytes.substr(20, 2), "\r\n");
    EXPECT_EQ(bytes.substr(42, 2), "\r\n");
    EXPECT_EQ(UnscrambleText(bytes.substr(0, 20), ScrambleKey()), "Novák Jan 760101/123"_cp);
    EXPECT_EQ(UnscrambleText(bytes.substr(22, 20), ScrambleKey()), "Dvořák              "_cp);
    EXPECT_EQ(Read("XLS/GDPR.CSV"), "Dvořák;1\r\n"_cp);  // the copy is never scrambled
}

// A line put together where the report collects it is the line given
// whole: cut or filled to the width, counted, scrambled while the switch is
// on, its copy left where it is while the copy is off; also across the
// blocks the report is written in.
TEST_F(Reports, ALinePutTogetherInPlaceIsTheLineGivenWhole) {
    struct Case {
        const char* what;
        std::string name;
        int width;
        bool scrambled;
        int repeat;
    };
    const Case cases[] = {
        {"plain", "MZ38", 12, false, 1},
        {"scrambled", "MZ38", 12, true, 1},
        {"copy off", "*MZ38", 12, false, 1},
        {"many blocks", "MZ38", 132, false, 8000},
    };
    const std::vector<std::string> texts = {"Příjmení"_cp, "ABCDEFGHIJKLMNOP", "", "\f", "A\fB",
                                            std::string(130, 'x') + ";1"};
    SetScrambleKey(BuildScrambleKey());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : Files()) fs::remove(dir_ / f);
        SetScrambleSwitch(c.scrambled);
        const auto write = [&](bool inPlace) {
            OpenReport(c.name, c.width);
            for (int i = 0; i < c.repeat; ++i)
                for (const std::string& t : texts) {
                    if (!inPlace) {
                        ReportLine(t);
                        ReportCsvLine(t);
                        continue;
                    }
                    char* line = ReportLineRoom(t.size());
                    std::memcpy(line, t.data(), t.size());
                    ReportLineWritten(line + t.size());
                    char* csv = ReportCsvRoom(t.size());
                    std::memcpy(csv, t.data(), t.size());
                    ReportCsvWritten(csv + t.size());
                }
            CloseReport();
            return std::vector<std::string>{Read("MZ38.TXT"), c.name[0] == '*' ? "" : Read("XLS/MZ38.CSV"),
                                            std::to_string(ReportLineCount()), std::to_string(ReportPageCount())};
        };
        const std::vector<std::string> given = write(false);
        const std::vector<std::string> inPlace = write(true);
        EXPECT_EQ(given[0].size(), texts.size() * static_cast<std::size_t>(c.repeat * (c.width + 2)));
        EXPECT_TRUE(given == inPlace);
        std::vector<std::string> files = {"MZ38.TXT", "XLS/MZ38.CSV"};
        if (c.name[0] == '*') files.pop_back();
        EXPECT_EQ(Files(), files);
    }
}

// The files take their place when the report is closed: until then the
// earlier report of the name stays whole. A report left open is closed by
// the next OpenReport and keeps what it wrote.
TEST_F(Reports, AReportLeftOpenIsClosedByTheNextOneAndKept) {
    Write("MZ38.TXT", "stara\r\n");
    Write("XLS/MZ38.CSV", "stara\r\n");
    OpenReport("MZ38", 6);
    ReportLine("nova");
    ReportCsvLine("nova");
    EXPECT_EQ(Read("MZ38.TXT"), "stara\r\n");
    OpenReport("*JINA", 6);
    EXPECT_EQ(Read("MZ38.TXT"), "nova  \r\n");
    EXPECT_EQ(Read("XLS/MZ38.CSV"), "nova\r\n");
    ReportLine("jina");
    CloseReport();
    EXPECT_EQ(ReportLineCount(), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"JINA.TXT", "MZ38.TXT", "XLS/MZ38.CSV"}));
    // The same name again: the first report is closed, the second replaces it.
    OpenReport("MZ38", 6);
    ReportLine("prvni");
    OpenReport("MZ38", 6);
    EXPECT_EQ(Read("MZ38.TXT"), "prvni \r\n");
    ReportLine("druha");
    CloseReport();
    EXPECT_EQ(Read("MZ38.TXT"), "druha \r\n");
    EXPECT_TRUE(messages_.messages().empty());
}

// A report whose writing failed is dropped at once: the next report has
// nothing to close and the earlier file of the name stays whole.
TEST_F(Reports, AFailedReportNeverReplacesTheEarlierOne) {
    Write("MZ38.TXT", "stara\r\n");
    Write("XLS", "soubor");  // the copy cannot be made
    OpenReport("MZ38", 6);
    ReportLine("nova");
    EXPECT_THROW(ReportCsvLine("nova"), ActionFailed);
    OpenReport("*JINA", 6);
    ReportLine("jina");
    CloseReport();
    EXPECT_EQ(Read("MZ38.TXT"), "stara\r\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"JINA.TXT", "MZ38.TXT", "XLS"}));
}

TEST_F(Reports, AReportThatCannotBeCreatedIsReportedAndWritesFail) {
    OpenReport("CHYBI\\MZ38", 10);
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Err  3 CHYBI\\MZ38.TXT - neexistuje složka "_cp + (dir_ / "CHYBI").string()}));
    EXPECT_THROW(ReportLine("a"), ActionFailed);
    EXPECT_THROW(ReportCsvLine("a"), ActionFailed);
    CloseReport();
    EXPECT_TRUE(Files().empty());
}

// The copies' folder is made when it is missing, once: when it cannot be
// made (a file stands in its place), the report is written without its
// copy and the first line for the copy ends the action.
TEST_F(Reports, ACopyThatCannotBeCreatedIsTriedOnce) {
    Write("XLS", "soubor");
    OpenReport("MZ38", 4);
    ReportLine("a");
    try {
        ReportCsvLine("a;b");
        FAIL();
    } catch (const ActionFailed& e) {
        EXPECT_EQ(std::string(e.what()), "Chyba   3 při zápisu XLS\\MZ38.CSV - neexistuje složka "_cp + (dir_ / "XLS").string());
    }
    // The failed action dropped the report.
    EXPECT_THROW(ReportLine("b"), ActionFailed);
    CloseReport();
    EXPECT_EQ(Files(), (std::vector<std::string>{"XLS"}));
}

void RecordViewed(std::string_view name);
std::vector<std::string> g_viewed;
void RecordViewed(std::string_view name) { g_viewed.emplace_back(name); }

TEST_F(Reports, ShowReportGoesToTheInstalledViewer) {
    g_viewed.clear();
    ShowReport("MZ38");  // no viewer yet: nothing happens
    Modules().Register(handover::kReportViewer, RecordViewed);
    ShowReport("MZ38");
    Modules().Register(handover::kReportViewer, {});
    ShowReport("MZ39");
    EXPECT_EQ(g_viewed, (std::vector<std::string>{"MZ38"}));
}

// ---------------------------------------------------------------------------
// Fixed-line text files.

TEST_F(Reports, LineLengthOfFixedLineFiles) {
    struct Case {
        const char* what;
        std::optional<std::string> content;
        int length, count;
        int first_length, first_count;
    };
    const std::string line132 = std::string(132, 'a') + "\r\n";
    const Case cases[] = {
        {"two lines of 132", line132 + line132, 132, 2, 132, 2},
        {"three lines and a half", line132 + line132 + line132 + "xx", 132, 3, 132, 3},
        {"a single line", std::string(80, 'b') + "\r\n", 491, 0, 80, 1},
        {"lines of two lengths", std::string(5, 'c') + "\r\n" + std::string(7, 'c') + "\r\n", 491, 0, 5, 2},
        {"an empty first line", "\r\nabc\r\n", 491, 0, 5, 1},  // positions count from the file's start
        {"no line end", std::string(600, 'd'), 491, 1, 491, 1},
        {"an empty file", "", 491, 0, 491, 0},
        {"no file", std::nullopt, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "pevne.txt");
        if (c.content) Write("pevne.txt", *c.content);
        int count = -1;
        EXPECT_EQ(LineLengthAndCount("PEVNE.TXT", count), c.length);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(FirstLineLengthAndCount("pevne.txt", count), c.first_length);
        EXPECT_EQ(count, c.first_count);
    }
}

TEST_F(Reports, FixedLineFileRewritesAndAppendsLinesInPlace) {
    Write("doklad.txt", "11111\r\n22222\r\n");
    tTxtD f;
    TxtDOpen(f, "DOKLAD.TXT");
    EXPECT_EQ(f.lineLength, 5);
    EXPECT_EQ(f.lineCount, 2);
    TxtDWriteLine(f, 1, "   ab");      // leading blanks go, the rest is padded
    TxtDWriteLine(f, 3, "1234567");    // count + 1: appended, cut to the length
    TxtDWriteLine(f, 5, "x");          // count + 2: ignored
    TxtDWriteLine(f, 0, "x");          // ignored
    TxtDWriteLine(f, 4, "Žluť"_cp);
    EXPECT_EQ(f.lineCount, 4);
    TxtDClose(f);
    EXPECT_EQ(Read("doklad.txt"), "ab   \r\n22222\r\n12345\r\nŽluť \r\n"_cp);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(Reports, FixedLineFileIsCreatedWithLinesOf132) {
    tTxtD f;
    TxtDOpen(f, "NOVY.TXT");
    EXPECT_EQ(f.lineLength, 132);
    EXPECT_EQ(f.lineCount, 0);
    TxtDWriteLine(f, 1, "a");
    TxtDClose(f);
    EXPECT_EQ(Read("NOVY.TXT"), "a" + std::string(131, ' ') + "\r\n");

    SetScrambleKey(BuildScrambleKey());
    SetScrambleSwitch(true);
    TxtDOpen(f, "NOVY.TXT");
    TxtDWriteLine(f, 2, "Tajné"_cp);
    TxtDClose(f);
    std::string bytes = Read("NOVY.TXT");
    ASSERT_EQ(bytes.size(), 2u * 134u);
    EXPECT_EQ(UnscrambleText(bytes.substr(134, 132), ScrambleKey()), "Tajné"_cp + std::string(127, ' '));
}

TEST_F(Reports, FixedLineFileInAMissingFolderIsReported) {
    tTxtD f;
    TxtDOpen(f, "CHYBI\\DOKLAD.TXT");
    TxtDWriteLine(f, 1, "a");
    TxtDClose(f);
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Neexistuje složka CHYBI\\DOKLAD.TXT"_cp}));
    EXPECT_EQ(f.lineCount, 0);
}

}  // namespace
}  // namespace zido
