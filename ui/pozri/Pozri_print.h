// The rules of printing a text report, apart from the viewer window that
// runs them: the printer-control files and their codes, the print fonts of
// the three pitches, and the two printers of a report.
//
// A report prints in one of three pitches, switched inside a line by the
// control characters DC2 (normal, 80 characters a line), SO (elite, 100) and
// SI (condensed, 130). On the station's printer every pitch is a font of its
// own, described by a small key file ("norm.fnt", "12zn.fnt", "cond.fnt").
// On a printer port the switches become the escape sequences of the
// station's printer type, read from "\2\<printer type>.dst" of the program
// folder, and the Czech letters go to a DOS code page.
//
// Both printers share the page conventions: a form feed at the start of a
// line begins a page, a left margin of blanks and a number of empty lines at
// the top of each page come from the station settings, and every page can
// be printed several times in a row ("copies": the page is collected while
// it prints and printed again before the next page begins).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/print/print_job.h"
#include "services/common/PrintDevice.h"

namespace zido {

// The pitches, named by the control character that switches to them.
inline constexpr int kPitchElite = 14;      // SO
inline constexpr int kPitchCondensed = 15;  // SI
inline constexpr int kPitchNormal = 18;     // DC2

// Whether a character of a report line switches the pitch.
bool IsPitchSwitch(char c);

// The bytes of a text of printer codes: decimal numbers ("27 64"), numbers
// in hexadecimal after '$' ("$1B $40"), numbers after '#' ("#27#64"),
// quoted characters ("27,\"@\"") and comments in braces, separated by
// blanks, commas, '#', '$' and quotes. Every number is sent modulo 256; a
// number with a stray character in it counts as 0.
std::string ParsePrinterCodes(std::string_view text);

// The blanks before a line on a printer port: the station's margin (TAB)
// doubled in condensed pitch, halved (rounded down) in elite pitch.
int PortMargin(int pitch, int tab);

// The escape sequences of a printer port, kept by the viewer between prints
// (a printer-control file may give only some of them).
struct PortSequences {
    std::string normal;
    std::string elite;
    std::string condensed;

    const std::string& Of(int pitch) const;
    bool operator==(const PortSequences&) const = default;
};

// Reads the printer-control file "\2\<printerType>.dst" of the program
// folder into the sequences and returns the bytes of its INIT lines, which
// are sent at once. A line is a code of four characters (INIT, NORM, ELIT or
// COND), one character, and the printer codes; other lines are ignored, and
// a sequence the file does not give keeps its value. A file that is missing
// or shorter than 3 bytes gives the default sequences DC2, ESC 'M' and SI.
std::string LoadPrinterControl(std::string_view printerType, PortSequences& sequences);

// How Czech letters reach a printer port: the first letter of the station
// setting DIAKTISK in upper case: 'K' Kamenický, 'L' Latin 2 (code page
// 852); anything else prints the letters without diacritics.
enum class PortCodeMode { kKamenicky, kLatin2, kPlain };
PortCodeMode PortCodeModeOf(std::string_view diaktisk);

// The print font of a pitch from its font file in the working folder (the
// files are first copied from the program folder when the working folder
// has none): the height and width given for 300 dots per inch, scaled to the
// printer's resolution, and the face, weight and style. A missing file or a
// height of 0 gives the default font of the printer.
print::PrintFont LoadPrintFont(int pitch, int dpiX, int dpiY);

// A report that prints its letters at a height of its own (for 300 dots per
// inch) while it is shown: every pitch takes that height in place of its
// font file's, for the scope alone. No font file changes, so that a program
// ended meanwhile leaves the station's fonts as they were.
class ScopedPrintFontHeight {
public:
    explicit ScopedPrintFontHeight(int height);
    ~ScopedPrintFontHeight();
    ScopedPrintFontHeight(const ScopedPrintFontHeight&) = delete;
    ScopedPrintFontHeight& operator=(const ScopedPrintFontHeight&) = delete;

private:
    int previous_;
};

// How a report is laid on the station's printer so that no line wraps:
// the orientation of the paper, how many pitches narrower than written it
// prints (normal -> elite -> condensed, at most condensed), and the factor
// its letters are narrowed by when even that is too wide.
struct PageFit {
    print::Orientation orientation = print::Orientation::Portrait;
    int narrower = 0;
    double squeeze = 1;
    bool operator==(const PageFit&) const = default;
};
// The pitch a number of steps narrower.
int NarrowerPitch(int pitch, int steps);
// The font with its letters narrowed by the factor (1 leaves it).
print::PrintFont SqueezedFont(print::PrintFont font, double squeeze, const print::PrintJob& job);
// The first fit whose layout takes no more than the width of the page:
// portrait as written, then one and two pitches narrower, then landscape
// the same way; a report wider than landscape in condensed pitch is
// squeezed to the page. `layOut` lays the report out with a fit and gives
// its widest line and the width of the page's printable area, in dots.
PageFit FitToPage(const std::function<std::pair<int, int>(const PageFit&)>& layOut);

// The pitch of the station's density (REGISTRY.DTA "Hustota"): 2 elite,
// 3 condensed; on the printer anything else is normal.
int PrinterPitchOfDensity(int density);

// Printing report lines to a printer port. The bytes go to the sink as they
// are made, so a report of any length prints without being held in memory
// (only the page being collected for copies is).
struct PortPrintSettings {
    int tab = 0;                 // TAB: the margin in blanks
    int topLines = 0;            // TOPLIST: empty lines at the top of each page
    PortCodeMode mode = PortCodeMode::kPlain;
    bool semicolons = false;     // ';' prints as a blank
    int copies = 0;              // OpakovatTisk: extra copies of every page
    bool finalFormFeed = false;  // F10FF: a form feed ends the print
    std::string drawer;          // what a BEL sends (the drawer-opening bytes)
    std::string cut;             // what a DLE sends (the paper-cut bytes)
};

class PortPrinter {
public:
    using Sink = std::function<void(std::string_view bytes)>;

    // The sequences and the current pitch are the viewer's, kept between prints.
    PortPrinter(PortPrintSettings settings, const PortSequences& sequences, int& pitch, Sink sink);

    // The start of a print: the INIT bytes, the sequence of the density
    // (1 normal, 2 elite, 3 condensed; any other sends nothing and keeps the
    // pitch) and the empty lines of the top of the first page.
    void Begin(std::string_view init, int density);
    // One line of the report as read from it.
    void Line(std::string_view line);
    // The copies of the last page and the closing form feed.
    void End();

private:
    void Send(std::string_view bytes) { sink_(bytes); }
    void SendTopLines();
    // Sends the text gathered so far and the sequence of the new pitch.
    void SwitchPitch(char c, std::string& gathered);
    void ReprintPage();

    PortPrintSettings settings_;
    const PortSequences& sequences_;
    int& pitch_;
    Sink sink_;
    std::string margin_;              // TAB blanks
    std::vector<std::string> page_;   // the lines of the page, for its copies
};

// Printing report lines on the station's printer through a text device.
struct PrinterPrintSettings {
    int tab = 0;
    int topLines = 0;
    bool plainLetters = false;  // letters without diacritics
    bool semicolons = false;
    int copies = 0;
};

class PagePrinter {
public:
    // The font of a pitch, read anew at every switch.
    using FontOf = std::function<print::PrintFont(int pitch)>;

    PagePrinter(TextDevice& device, PrinterPrintSettings settings, int& pitch, FontOf fonts);

    // The start of a print: the font of the density and the empty lines of
    // the top of the first page.
    void Begin(int density);
    void Line(std::string_view line);
    // The copies of the last page.
    void End();

private:
    enum class Controls { kDropped, kKept };
    void SwitchTo(int pitch);
    // Writes a line's pieces in their fonts, the margin in the normal font
    // before the last piece, and the line end.
    void Write(std::string_view text, Controls controls);
    void WriteTopLines();
    void ReprintPage();

    TextDevice& device_;
    PrinterPrintSettings settings_;
    int& pitch_;
    FontOf fonts_;
    std::string margin_;
    std::vector<std::string> page_;
};

}  // namespace zido
