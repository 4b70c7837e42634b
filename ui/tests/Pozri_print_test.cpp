// The printing rules of text reports without the viewer: printer codes, the
// printer-control file, the port's bytes, the print fonts, and the pages a
// report makes on the station's printer.
#include <gtest/gtest.h>

#include "platform/print/print_job.h"
#include "pozri_fixture.h"
#include "services/common/keyfiles.h"
#include "services/common/PrintDevice.h"
#include "ui/pozri/Pozri_print.h"

namespace zido::testing {
namespace {

TEST(PrinterCodes, TextsBecomeBytes) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"27 64", "\x1B@"},
        {"$1B $40", "\x1B@"},
        {"#27#64", "\x1B@"},
        {"27,\"@\"", "\x1B@"},
        {"{reset} 27 64", "\x1B@"},
        {"$1B,$4D", "\x1BM"},
        {"{comment}27", "\x1B"},
        // The '$' ends the pending 27 and its flag goes with it: 1B is no number.
        {"27$1B", std::string("\x1B\0", 2)},
        {"", ""},
        // A quote right after a digit ends the number: the quoted character is no number.
        {"27\"@\"", std::string("\x1B\0", 2)},
        {"300", std::string(1, static_cast<char>(300 % 256))},
        {"\"AB\"", "AB"},
        {"{$ and \" inside} 27", "\x1B"},
        {"  18  ", "\x12"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsePrinterCodes(c.text), c.bytes) << c.text;
}

TEST(PrinterCodes, PortMarginFollowsThePitch) {
    struct Case {
        int pitch, tab, margin;
    };
    const Case cases[] = {
        {kPitchNormal, 4, 4}, {kPitchCondensed, 4, 8}, {kPitchElite, 4, 2},
        {kPitchElite, 5, 2},  {kPitchNormal, 0, 0},    {kPitchCondensed, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PortMargin(c.pitch, c.tab), c.margin) << c.pitch << " " << c.tab;
}

TEST(PrinterCodes, CodeModeIsTheFirstLetterInUpperCase) {
    struct Case {
        std::string setting;
        PortCodeMode mode;
    };
    const Case cases[] = {
        {"K", PortCodeMode::kKamenicky}, {"k", PortCodeMode::kKamenicky}, {"Latin2", PortCodeMode::kLatin2},
        {"l", PortCodeMode::kLatin2},    {"", PortCodeMode::kPlain},      {" K", PortCodeMode::kPlain},
        {"N", PortCodeMode::kPlain},
    };
    for (const Case& c : cases) EXPECT_EQ(PortCodeModeOf(c.setting), c.mode) << c.setting;
}

class PrinterControlFile : public ViewerTest {};

TEST_F(PrinterControlFile, GivesTheSequencesAndTheInitBytes) {
    struct Case {
        const char* what;
        std::string file;  // of prog/2/EPSON.dst; "-" for none
        PortSequences before;
        std::string init;
        PortSequences after;
    };
    const PortSequences defaults{"\x12", "\x1BM", "\x0F"};
    const PortSequences earlier{"n", "e", "c"};
    const Case cases[] = {
        {"every line", "INIT 27 64\r\nNORM 18\r\nELIT $1B,$4D\r\nXXXX 99\r\nCOND 27 15\r\nINIT 27 \"x\"\r\n", earlier,
         "\x1B@\x1Bx", {"\x12", "\x1BM", "\x1B\x0F"}},
        {"a sequence not given keeps its value", "NORM 27 80\n", earlier, "", {"\x1BP", "e", "c"}},
        {"a code in lower case is no code", "norm 27 80\r\n", earlier, "", earlier},
        {"no file gives the defaults", "-", earlier, "", defaults},
        {"a file of 2 bytes counts as none", "IN", earlier, "", defaults},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "prog" / "2" / "EPSON.dst");
        if (c.file != "-") Write("prog/2/EPSON.dst", c.file);
        PortSequences sequences = c.before;
        EXPECT_EQ(LoadPrinterControl("EPSON", sequences), c.init) << c.what;
        EXPECT_EQ(sequences, c.after) << c.what;
    }
}

// The bytes of a port print of the lines.
std::string PortBytes(const PortPrintSettings& settings, int density, int& pitch, const std::vector<std::string>& lines,
                      std::string_view init = {}) {
    const PortSequences sequences{"\x12", "\x1BM", "\x0F"};
    std::string out;
    PortPrinter printer(settings, sequences, pitch, [&out](std::string_view b) { out += b; });
    printer.Begin(init, density);
    for (const std::string& line : lines) printer.Line(line);
    printer.End();
    return out;
}

TEST(PortPrint, SendsTheLinesWithMarginsSequencesAndCopies) {
    struct Case {
        const char* what;
        PortPrintSettings settings;
        int density;
        int pitch;  // before the print
        std::vector<std::string> lines;
        std::string bytes;
        int pitch_after;
    };
    PortPrintSettings tab4;
    tab4.tab = 4;
    PortPrintSettings copies2;
    copies2.copies = 2;
    PortPrintSettings final_ff;
    final_ff.finalFormFeed = true;
    PortPrintSettings semicolons;
    semicolons.semicolons = true;
    PortPrintSettings drawer;
    drawer.drawer = "\x1Bp";
    drawer.cut = "\x1Di";
    PortPrintSettings top2;
    top2.topLines = 2;
    PortPrintSettings tab2;
    tab2.tab = 2;
    PortPrintSettings reprint_condensed;
    reprint_condensed.tab = 3;
    reprint_condensed.copies = 1;
    const Case cases[] = {
        {"TAB 4: 4 blanks in normal, 8 in condensed, 2 in elite; a switch takes the margin before it", tab4, 1,
         kPitchNormal, {"A", "\x0F" "B", "C", "\x0E" "D", "E"},
         "\x12    A\r\n    \x0F" "B\r\n        C\r\n        \x1BMD\r\n  E\r\n", kPitchElite},
        {"two pages and 2 copies: page 1 three times, then page 2 three times", copies2, 1, kPitchNormal,
         {"\fP1", "a", "\fP2", "b"},
         "\x12\fP1\r\na\r\n\fP1\r\na\r\n\fP1\r\na\r\n\fP2\r\nb\r\n\fP2\r\nb\r\n\fP2\r\nb\r\n", kPitchNormal},
        {"F10FF ends with a form feed even after a form feed", final_ff, 1, kPitchNormal, {"x", "\f"},
         "\x12x\r\n\f\r\n\f", kPitchNormal},
        {"the semicolon switch prints A;B as A B", semicolons, 1, kPitchNormal, {"A;B"}, "\x12" "A B\r\n",
         kPitchNormal},
        {"BEL and DLE send their bytes at once and leave the text", drawer, 1, kPitchNormal, {"A\x07" "B\x10" "C"},
         "\x12\x1Bp\x1Di" "ABC\r\n", kPitchNormal},
        {"TOPLIST empty lines at the start and after a form-feed line", top2, 1, kPitchNormal, {"\f", "X"},
         "\x12\r\n\r\n\f\r\n\r\n\r\nX\r\n", kPitchNormal},
        {"a density of 5 sends nothing and keeps the pitch", tab4, 5, kPitchCondensed, {"A"}, "        A\r\n",
         kPitchCondensed},
        {"density 3 sends the condensed sequence", tab4, 3, kPitchNormal, {"A"}, "\x0F        A\r\n",
         kPitchCondensed},
        {"trailing blanks go, a switch in the middle of a line", tab2, 1, kPitchNormal, {"A   ", "AB\x0F" "CD  "},
         "\x12  A\r\n  AB\x0F" "CD\r\n", kPitchCondensed},
        {"a copy begins with a form feed and doubles the margin in condensed pitch", reprint_condensed, 1,
         kPitchNormal, {"\x0FX"}, "\x12   \x0FX\r\n\f\x0F      X\r\n", kPitchCondensed},
    };
    for (const Case& c : cases) {
        int pitch = c.pitch;
        EXPECT_EQ(PortBytes(c.settings, c.density, pitch, c.lines), c.bytes) << c.what;
        EXPECT_EQ(pitch, c.pitch_after) << c.what;
    }
}

TEST(PortPrint, CzechLettersFollowTheCodeMode) {
    struct Case {
        PortCodeMode mode;
        std::string bytes;
    };
    // Kamenický: č 0x87, ř 0xA9; code page 852: č 0x9F, ř 0xFD.
    const Case cases[] = {
        {PortCodeMode::kKamenicky, "\x87\xA9"},
        {PortCodeMode::kLatin2, "\x9F\xFD"},
        {PortCodeMode::kPlain, "cr"},
    };
    for (const Case& c : cases) {
        PortPrintSettings settings;
        settings.mode = c.mode;
        int pitch = kPitchNormal;
        EXPECT_EQ(PortBytes(settings, 0, pitch, {"čř"_cp}), c.bytes + "\r\n");
    }
}

TEST(PortPrint, InitBytesComeFirst) {
    int pitch = kPitchNormal;
    EXPECT_EQ(PortBytes({}, 2, pitch, {"A"}, "\x1B@"), "\x1B@\x1BM" "A\r\n");
}

// ---------------------------------------------------------------------------
// The station's printer.

print::PrintFont FontOfPitch(int pitch) {
    print::PrintFont font;
    font.height = pitch == kPitchCondensed ? 30 : pitch == kPitchElite ? 36 : 42;
    return font;
}

struct Printed {
    std::unique_ptr<print::PrintJob> job = std::make_unique<print::PrintJob>("test");
    std::vector<std::vector<std::string>> pages;  // the texts drawn on each page
};

Printed PrintLines(const PrinterPrintSettings& settings, int density, const std::vector<std::string>& lines,
                   int& pitch) {
    Printed p;
    TextDevice device(*p.job);
    PagePrinter printer(device, settings, pitch, FontOfPitch);
    printer.Begin(density);
    for (const std::string& line : lines) printer.Line(line);
    printer.End();
    for (int i = 0; i < p.job->PageCount(); ++i) {
        std::vector<std::string> texts;
        for (const print::TextItem& t : p.job->TextsOf(i)) texts.push_back(t.text);
        p.pages.push_back(texts);
    }
    return p;
}

TEST(PrinterPrint, PagesFollowTheFormFeedsAndTheCopies) {
    struct Case {
        const char* what;
        PrinterPrintSettings settings;
        std::vector<std::string> lines;
        std::vector<std::vector<std::string>> pages;
    };
    PrinterPrintSettings copies2;
    copies2.copies = 2;
    PrinterPrintSettings plain;
    plain.plainLetters = true;
    plain.semicolons = true;
    const Case cases[] = {
        {"a form feed begins a page; the first one wastes no sheet", {}, {"\fJedna", "a", "\fDva", "b"},
         {{"Jedna", "a"}, {"Dva", "b"}}},
        {"two pages and 2 copies: page 1 three times, then page 2 three times", copies2,
         {"\fP1", "a", "\fP2", "b"},
         {{"P1", "a"}, {"P1", "a"}, {"P1", "a"}, {"P2", "b"}, {"P2", "b"}, {"P2", "b"}}},
        {"a page without a form feed is copied on a sheet of its own", copies2, {"x"}, {{"x"}, {"x"}, {"x"}}},
        {"BEL and DLE are dropped", {}, {"A\x07" "B\x10" "C"}, {{"ABC"}}},
        {"letters without diacritics and semicolons as blanks", plain, {"Čáp;Řeka"_cp}, {{"Cap Reka"}}},
        {"trailing blanks are cut", {}, {"A   "}, {{"A"}}},
    };
    for (const Case& c : cases) {
        int pitch = kPitchNormal;
        EXPECT_EQ(PrintLines(c.settings, 1, c.lines, pitch).pages, c.pages) << c.what;
    }
}

TEST(PrinterPrint, PitchSwitchesChangeTheFontAndTheMarginStandsBeforeTheLastPiece) {
    PrinterPrintSettings settings;
    settings.tab = 3;
    int pitch = kPitchNormal;
    Printed p = PrintLines(settings, 3, {"\x0F" "AB\x12" "CD", "EF"}, pitch);
    const std::vector<print::TextItem> texts = p.job->TextsOf(0);
    ASSERT_EQ(texts.size(), 3u);
    // "AB" in the condensed font from the left edge; the margin in the
    // normal font after it, then "CD" in the normal font.
    TextDevice probe(*p.job);
    EXPECT_EQ(texts[0].text, "AB");
    EXPECT_EQ(texts[0].font.height, 30);
    EXPECT_EQ(texts[0].x, probe.AreaLeft());
    EXPECT_EQ(texts[1].text, "CD");
    EXPECT_EQ(texts[1].font.height, 42);
    EXPECT_EQ(texts[1].x, probe.AreaLeft() + p.job->TextWidth("AB", FontOfPitch(kPitchCondensed)) +
                              p.job->TextWidth("   ", FontOfPitch(kPitchNormal)));
    // The next line keeps the normal pitch and begins after the margin.
    EXPECT_EQ(texts[2].text, "EF");
    EXPECT_EQ(texts[2].x, probe.AreaLeft() + p.job->TextWidth("   ", FontOfPitch(kPitchNormal)));
    EXPECT_EQ(pitch, kPitchNormal);
}

TEST(PrinterPrint, TopLinesComeFirstAndAfterAFormFeedLine) {
    PrinterPrintSettings settings;
    settings.topLines = 2;
    int pitch = kPitchNormal;
    Printed p = PrintLines(settings, 1, {"A", "\f", "B"}, pitch);
    ASSERT_EQ(p.job->PageCount(), 2);
    const int line = p.job->Metrics(FontOfPitch(kPitchNormal)).lineHeight;
    TextDevice probe(*p.job);
    EXPECT_EQ(p.job->TextsOf(0).at(0).y, probe.AreaTop() + 2 * line);
    // The form-feed line itself, then the two top lines.
    EXPECT_EQ(p.job->TextsOf(1).at(0).y, probe.AreaTop() + 3 * line);
}

// ---------------------------------------------------------------------------
// The print fonts.

class ReportPrintFonts : public ViewerTest {};

TEST_F(ReportPrintFonts, ComeFromTheFontFilesScaledToThePrinter) {
    const std::string norm = "Height : 50\r\nWidth : 25\r\nWeight : 700\r\nItalic : 1\r\nFaceName : Courier New\r\n" +
                             std::string(200, ' ') + "\r\n";
    Write("prog/2/norm.fnt", norm);
    Write("prog/2/12zn.fnt", "Height : -40\r\nWidth : 20\r\nFaceName : Arial\r\n");
    struct Case {
        int pitch, dpi;
        print::PrintFont font;
    };
    print::PrintFont normal{"Courier New", 100, 50, true, true, false, 0};
    print::PrintFont normal300{"Courier New", 50, 25, true, true, false, 0};
    print::PrintFont elite{"Arial", 40, 20, false, false, false, 0};
    print::PrintFont condensed;  // no file: the printer's own font
    condensed.height = print::PointsToDots(10, 300);
    const Case cases[] = {
        {kPitchNormal, 600, normal},
        {kPitchNormal, 300, normal300},
        {kPitchElite, 300, elite},
        {kPitchCondensed, 300, condensed},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadPrintFont(c.pitch, c.dpi, c.dpi), c.font) << c.pitch << " " << c.dpi;
    // The files were copied into the working folder first.
    EXPECT_TRUE(Exists("norm.fnt"));
    EXPECT_TRUE(Exists("12zn.fnt"));
}

TEST(PrinterPrint, DensityChoosesThePitch) {
    EXPECT_EQ(PrinterPitchOfDensity(1), kPitchNormal);
    EXPECT_EQ(PrinterPitchOfDensity(2), kPitchElite);
    EXPECT_EQ(PrinterPitchOfDensity(3), kPitchCondensed);
    EXPECT_EQ(PrinterPitchOfDensity(0), kPitchNormal);
    EXPECT_EQ(PrinterPitchOfDensity(7), kPitchNormal);
}

}  // namespace
}  // namespace zido::testing
