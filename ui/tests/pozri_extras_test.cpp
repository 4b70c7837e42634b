// The report viewer's extras through the script front end: the line editor
// over the current line, re-encoding, translation into a file, the
// payment-order work file and one file per page.
#include <gtest/gtest.h>

#include "extras_fixture.h"
#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "ui/dialogs/InOut.h"
#include "services/common/ModuleRegistry.h"
#include "ui/pozri/Pozri_extras.h"
#include "ui/pozri/edituj.h"
#include "services/common/text.h"

namespace zido::testing {
namespace {

using namespace forms;

// A line of 112 characters with texts placed at columns (from 1).
std::string Placed(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
    // The line starts with its full length and each text replaces as many characters as it has, so
    // the length stays 112. A text must end by column 112, or the line would grow.
    std::string line(112, ' ');
    for (const auto& [column, text] : fields) line.replace(column - 1, text.size(), text);
    return line;
}

class ViewerExtras : public ExtrasTest {
protected:
    void SetUp() override {
        ExtrasTest::SetUp();
        // Has to come before a test opens a viewer and uses a menu item or key of the extras. The
        // registry member below exists by then, since the fixture is constructed before SetUp
        // runs.
        InstallViewerExtras();
    }
    // Opens the report in a viewer of the test, runs the keys, leaves with Esc.
    void Run(const std::string& report, const std::function<void(TfPozri&, ScriptFrontEnd&)>& keys) {
        TfPozri v;
        // A failed ASSERT returns from Run only; the calling test goes on with its own checks.
        ASSERT_TRUE(v.LoadReport(report));
        // The keys are only queued here and are played by ShowModal. The Esc added after them
        // closes the viewer, so a script must come back to the viewer itself before it ends.
        keys(v, rig.script);
        rig.script.Key(kVkEscape);
        v.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_FALSE(v.Progress().Visible());
        v.Finish();
    }
    // Empties the name box so that the name typed next stands alone. Static, so it can be handed
    // to Then as a plain function.
    static void ClearName() { fInOut().Find<Edit>("eSoub")->SetText(""); }
    static std::string Padded(std::string_view text, std::size_t width) { return FitText(text, width); }

    ScopedModules modules_;
};

TEST_F(ViewerExtras, TheLineEditorWritesTheLineBackOnlyWhenLeftWithEnterUpOrDown) {
    struct Case {
        const char* what;
        std::string line;
        std::function<void(ScriptFrontEnd&)> keys;  // in the editor, after Space
        std::string after;
    };
    // Exactly as long as the report's lines of 20, so one character more has to push the last one
    // out.
    const std::string full = "abcdefghijklmnopqrst";
    // The editor starts in overwriting mode and Insert switches it to inserting: "AB" typed over
    // "prvni radek" gives "ABvni radek", whereas an inserted X moves the full line right and drops
    // its t.
    const Case cases[] = {
        {"typed text overwrites", "prvni radek", [](ScriptFrontEnd& s) { s.Type("AB").Key(kVkReturn); },
         "ABvni radek"},
        {"inserting into a line of full length drops its last character", full,
         [](ScriptFrontEnd& s) { s.Key(kVkInsert).Type("X").Key(kVkDown); }, "X" + full.substr(0, 19)},
        {"F8 blanks the line", "prvni radek", [](ScriptFrontEnd& s) { s.Key(FunctionKey(8)).Key(kVkUp); }, ""},
        {"a shortened line is padded again", "prvni radek",
         [](ScriptFrontEnd& s) { s.Key(kVkInsert).Key(kVkDelete).Key(kVkReturn); }, "rvni radek"},
        {"Esc leaves the line unchanged", "prvni radek", [](ScriptFrontEnd& s) { s.Type("AB").Key(kVkEscape); },
         "prvni radek"},
    };
    for (const Case& c : cases) {
        WriteReport("MZ38.txt", {c.line, "druhy"}, 20);
        Run("MZ38.txt", [&](TfPozri& v, ScriptFrontEnd& s) {
            s.Key(kVkSpace).Then([&] {
                TfEdituj& e = fEdituj();
                EXPECT_EQ(rig.app.ActiveForm(), &e) << c.what;
                EXPECT_EQ(e.Left(), v.Left() + 17) << c.what;
                EXPECT_EQ(e.Top(), 4 * 18 + v.Top() - 6) << c.what;
                EXPECT_EQ(e.VisibleWidth(), v.Width() / 8 - 3) << c.what;
                // The editor holds the line at its full width of 20, trailing blanks included, not
                // just the text of the case.
                EXPECT_EQ(e.EditedText(), Padded(c.line, 20)) << c.what;
            });
            c.keys(s);
            // Up and Down leave the editor and are used up by that: the viewer stays on row 1.
            s.Then([&] { EXPECT_EQ(v.GetCurrentRow(), 1) << c.what; });
        });
        EXPECT_EQ(ReportLines("MZ38.txt"), (std::vector<std::string>{c.after, "druhy"})) << c.what;
        // Two lines of 20 characters with two bytes of line end each. Whatever was typed, the line
        // written back must keep its length, or the following lines would shift.
        EXPECT_EQ(Read("MZ38.txt").size(), 2u * 22) << c.what;
    }
    // The record edit window is placed over the line too.
    EXPECT_EQ(ParGet("par\\okna2.par", "fPozri AktHeight"), "00023");
}

TEST_F(ViewerExtras, RecodingTurnsEveryLineIntoTheOtherCodePageAndBack) {
    const std::vector<std::string> lines = {"Řeč šťastný kůň"_cp, "plain"};
    WriteReport("MZ38.txt", lines, 20);
    const std::string plain = Read("MZ38.txt");
    Run("MZ38.txt", [&](TfPozri& v, ScriptFrontEnd& s) {
        s.Then([&] { v.Menu().Find("Dos1")->Click(); });
        s.Then([&] {
            // Read while the viewer is still open, so the file is rewritten at the click and not
            // on leaving. The recoding maps one byte to one byte, which keeps the lines at 20.
            EXPECT_EQ(Read("MZ38.txt"), Padded(Cp1250ToKamenicky(lines[0]), 20) + "\r\n" + Padded("plain", 20) + "\r\n");
            // Kamenický č is 0x87.
            EXPECT_EQ(Read("MZ38.txt")[2], '\x87');
            v.Menu().Find("Win1")->Click();
        });
    });
    // Back in the first code page the file must equal the original byte for byte, padding and line
    // ends included.
    EXPECT_EQ(Read("MZ38.txt"), plain);
}

// The file of a chosen name is written in the folder chosen, also where a
// folder's name has a '.' (the name's first '.' once cut the path there).
TEST(LinesFile, TheNamesOwnExtensionBecomesTxt) {
    // The name is cut at its first dot, counted after the last folder separator, and ".TXT" is
    // added: "preklad.a.b" gives "PREKLAD.TXT", while the dots of "mzdy.2026" and ".." stay. The
    // whole path comes out in upper case.
    const std::pair<const char*, const char*> cases[] = {
        {"c:\\mzdy\\preklad.csv", "C:\\MZDY\\PREKLAD.TXT"},
        {"c:\\mzdy.2026\\preklad.csv", "C:\\MZDY.2026\\PREKLAD.TXT"},
        {"c:\\mzdy.2026\\preklad", "C:\\MZDY.2026\\PREKLAD.TXT"},
        {"/srv/jan.novak/preklad.a.b", "/SRV/JAN.NOVAK/PREKLAD.TXT"},
        {"..\\preklad.csv", "..\\PREKLAD.TXT"},
        {"a:preklad.csv", "A:PREKLAD.TXT"},
        {"preklad", "PREKLAD.TXT"},
    };
    for (const auto& [chosen, file] : cases) EXPECT_EQ(LinesFileName(chosen), file) << chosen;
}

TEST_F(ViewerExtras, AltF6TranslatesTheLinesIntoAChosenFile) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> rows;  // keys that choose the lines
        std::vector<std::string> written;           // "-": no file
    };
    // Without a block the translation starts at the current row, so one Down leaves out "mzda 1".
    // With Ctrl+Y and Ctrl+K both end rows belong to the block. "dan 3" has no entry in the
    // dictionary and is written unchanged.
    const Case cases[] = {
        {"from the current row to the end", [](ScriptFrontEnd& s) { s.Key(kVkDown); }, {"wage 2", "dan 3"}},
        {"the marked block", [](ScriptFrontEnd& s) { s.Key(kCtrlCode + 'Y').Key(kVkDown).Key(kCtrlCode + 'K'); },
         {"wage 1", "wage 2"}},
    };
    WriteDictionary({Pair("mzda", "4", "wage")});
    WriteReport("MZ38.txt", {"mzda 1", "mzda 2", "dan 3"}, 10);
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "PREKLAD.TXT");
        Run("MZ38.txt", [&](TfPozri&, ScriptFrontEnd& s) {
            c.rows(s);
            // Alt+F6 first opens the dictionary window. Leaving that with Esc does not cancel the
            // translation but leads on to the window that asks for the file name.
            s.Key(kAltCode + FunctionKey(6)).Then([&] {
                EXPECT_EQ(rig.app.ActiveForm(), &fSlov()) << c.what;
                EXPECT_TRUE(rig.script.Shows("wage")) << c.what;
            });
            s.Key(kVkEscape).Then([&] { EXPECT_EQ(rig.app.ActiveForm(), &fInOut()) << c.what; });
            s.Click("eSoub").Then(ClearName).Type("preklad.csv").Key(kVkReturn);
        });
        std::string expected;
        // Translated lines are padded to 250 characters whatever the width of the report, because
        // a translation may be longer than its source.
        for (const std::string& line : c.written) expected += Padded(line, 250) + "\r\n";
        EXPECT_EQ(Read("PREKLAD.TXT"), expected) << c.what;
    }

    // Leaving the chooser writes nothing.
    std::filesystem::remove(dir_ / "PREKLAD.TXT");
    Run("MZ38.txt", [&](TfPozri&, ScriptFrontEnd& s) {
        // The first Esc leaves the dictionary, the second the name window; the one Run adds closes
        // the viewer.
        s.Key(kAltCode + FunctionKey(6)).Key(kVkEscape).Key(kVkEscape);
    });
    EXPECT_FALSE(Exists("PREKLAD.TXT"));
}

TEST(PaymentOrderWork, MarkedLinesBecomeWorkLinesOfTheirType) {
    struct Case {
        const char* what;
        std::string line;
        std::optional<std::string> work;
    };
    // The name field is 19 characters wide: 9 of text and 10 blanks.
    const std::string name = std::string("VZP Praha") + std::string(10, ' ');
    // The amount loses its decimal point and is right-aligned in 12 places, so 1234.56 becomes "
    // 123456". In type 2 the texts from columns 24 and 66 are joined, 0800 and 5555 giving
    // 08005555. Missing fields come out as blanks of their full width, and a line of neither type
    // gives no value at all.
    const Case cases[] = {
        {"column 2 holding '2' gives type 1",
         Placed({{2, "2"}, {4, "VZP Praha"}, {24, "1111"}, {30, "1234.56"}}),
         "1|" + name + "|      123456|" + std::string(15, ' ') + "|1111|"},
        {"a point in column 42 gives type 2",
         Placed({{4, "VZP Praha"}, {24, "0800"}, {38, "1500.00"}, {49, "123456789/"}, {66, "5555"},
                 {83, "Platba za leden"}}),
         "2|" + name + "|      150000|123456789/|08005555|" + std::string(10, ' ') + "|Platba za leden" +
             std::string(15, ' ')},
        {"other lines are skipped", Placed({{4, "Celkem"}, {30, "100"}}), std::nullopt},
        {"a short line is read as if padded with blanks", " 2",
         "1|" + std::string(19, ' ') + "|" + std::string(12, ' ') + "|" + std::string(15, ' ') + "|    |"},
    };
    for (const Case& c : cases) EXPECT_EQ(PaymentOrderWorkLine(c.line), c.work) << c.what;
}

TEST_F(ViewerExtras, VyrobZnovaPPWritesTheMarkedLinesIntoTheWorkFile) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> marks;
        std::string content;
    };
    const std::string type1 = Placed({{2, "2"}, {4, "VZP"}, {30, "10"}});
    const std::string other = Placed({{4, "Celkem"}});
    // The amount starts in column 41 so that its point falls into column 42, which makes the line
    // type 2.
    const std::string type2 = Placed({{4, "CSSZ"}, {41, "1.00"}});
    const Case cases[] = {
        {"the marked lines of a type",
         [](ScriptFrontEnd& s) { s.Key(kVkInsert).Key(kVkInsert).Key(kVkInsert); },
         *PaymentOrderWorkLine(type1) + "\r\n" + *PaymentOrderWorkLine(type2) + "\r\n"},
        {"no marked row gives an empty file", [](ScriptFrontEnd&) {}, ""},
    };
    WriteReport("MZ38.txt", {type1, other, type2}, 112);
    for (const Case& c : cases) {
        messages_.clear();
        // Old content must be replaced and not added to, even when nothing is marked and the new
        // file is empty.
        Write("data/KB00.wrk", "stary obsah");
        Run("MZ38.txt", [&](TfPozri& v, ScriptFrontEnd& s) {
            c.marks(s);
            s.Then([&] { v.Menu().Find("PP1")->Click(); });
        });
        EXPECT_EQ(Read("data/KB00.wrk"), c.content) << c.what;
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{"OK"}) << c.what;
    }
}

TEST_F(ViewerExtras, RozdelUpomWritesOneFilePerPage) {
    struct Case {
        const char* what;
        std::vector<std::string> report;
        std::vector<std::pair<std::string, std::vector<std::string>>> pages;  // file, its lines
    };
    std::vector<std::string> long_page = {"\fdlouha"};
    // With the form feed line before them, these 149 lines make a page of 150.
    for (int i = 1; i < 150; ++i) long_page.push_back("radek " + std::to_string(i));
    const Case cases[] = {
        {"a report beginning with a form feed starts at page 001",
         {"\fStrana 1", "a", "\fStrana 2", "b"},
         {{"XXX001.txt", {"\fStrana 1", "a"}}, {"XXX002.txt", {"\fStrana 2", "b"}}}},
        {"lines before the first form feed are page 000",
         {"uvod", "\fStrana 1", "x"},
         {{"XXX000.txt", {"uvod"}}, {"XXX001.txt", {"\fStrana 1", "x"}}}},
        {"a page of 150 lines keeps every line", long_page, {{"XXX001.txt", long_page}}},
    };
    for (const Case& c : cases) {
        messages_.clear();
        for (const char* name : {"XXX000.txt", "XXX001.txt", "XXX002.txt"}) std::filesystem::remove(dir_ / name);
        // A file left from an earlier run: each case has a page 001, which must overwrite it
        // completely.
        Write("XXX001.txt", "stary obsah");
        WriteReport("MZ38.txt", c.report, 12);
        Run("MZ38.txt", [&](TfPozri& v, ScriptFrontEnd& s) { s.Then([&] { v.Menu().Find("Rozdel1")->Click(); }); });
        int files = 0;
        // Counts the files so that a page too many is noticed, such as an empty page 000 for a
        // report that begins with a form feed.
        for (const char* name : {"XXX000.txt", "XXX001.txt", "XXX002.txt"}) files += Exists(name) ? 1 : 0;
        EXPECT_EQ(files, static_cast<int>(c.pages.size())) << c.what;
        for (const auto& [name, lines] : c.pages) {
            EXPECT_EQ(ReportLines(name), lines) << c.what << " " << name;
            // Each page line keeps the report's width of 12 and gets two bytes of line end, 14 in
            // all; the form feed counts as one of the 12.
            EXPECT_EQ(Read(name).size(), lines.size() * 14) << c.what << " " << name;
        }
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Hotovo"}) << c.what;
    }
}

TEST_F(ViewerExtras, WithTheScramblingSwitchOnTheWrittenFilesReadBackPlainLineByLine) {
    SetScrambleKey(BuildScrambleKey());
    SetScrambleSwitch(true);
    const std::vector<std::string> plain = {"\fmzda 1", "mzda 2"};
    std::vector<std::string> stored;
    // Each line is padded first and scrambled afterwards on its own, so the blanks at its end are
    // scrambled too and a line can be read without the ones before it.
    for (const std::string& line : plain) stored.push_back(ScrambleText(Padded(line, 10), ScrambleKey()));
    WriteReport("MZ38.txt", stored, 10);
    WriteDictionary({Pair("mzda", "4", "wage")});
    Run("MZ38.txt", [&](TfPozri& v, ScriptFrontEnd& s) {
        s.Key(kAltCode + FunctionKey(6)).Key(kVkEscape);
        s.Click("eSoub").Then(ClearName).Type("preklad").Key(kVkReturn);
        // Splitting runs in the same viewer after the translation, so both ways of writing are
        // tested on one loaded report.
        s.Then([&] { v.Menu().Find("Rozdel1")->Click(); });
    });
    const std::string translated = Read("PREKLAD.TXT");
    ASSERT_EQ(translated.size(), 2u * 252);
    EXPECT_EQ(UnscrambleText(translated.substr(0, 250), ScrambleKey()), Padded("\fwage 1", 250));
    // The second line starts at 252, behind 250 characters and two bytes of line end. It is
    // unscrambled separately, which works only if the scrambling starts anew with every line.
    EXPECT_EQ(UnscrambleText(translated.substr(252, 250), ScrambleKey()), Padded("wage 2", 250));
    const std::string page = Read("XXX001.txt");
    ASSERT_EQ(page.size(), 2u * 12);
    EXPECT_EQ(UnscrambleText(page.substr(0, 10), ScrambleKey()), Padded(plain[0], 10));
    EXPECT_EQ(UnscrambleText(page.substr(12, 10), ScrambleKey()), Padded(plain[1], 10));
}

TEST(PageSplitting, PageNumbersGoPast999WithoutWritingOverAPage) {
    std::vector<std::string> numbers;
    PageSplitter pages([&](const std::string& number, const std::vector<std::string>&) { numbers.push_back(number); });
    // Each form feed opens a page and hands over the one before it. The very first line is a form
    // feed, so no page 000 arises and numbering starts at 001.
    for (int page = 1; page <= 1001; ++page) pages.Add("\f");
    // The last page has no form feed after it, so End has to hand it over; without this call 1000
    // numbers would arrive instead of 1001.
    pages.End();
    ASSERT_EQ(numbers.size(), 1001u);
    EXPECT_EQ(numbers.front(), "001");
    EXPECT_EQ(numbers[998], "999");
    // Three digits are a minimum width. Past 999 the number grows to four digits instead of
    // starting again, so page 1001 gets a file name of its own and does not replace page 001.
    EXPECT_EQ(numbers.back(), "1001");
    EXPECT_EQ(PageFileName("007"), "XXX007.txt");
}

}  // namespace
}  // namespace zido::testing
