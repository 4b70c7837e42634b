/*
 * Turns the lines of a text report into bytes for a printer port or into text and font calls on a
 * print device. Control characters inside a line switch the pitch: on a port each becomes an
 * escape sequence, on the device a new font. Both printers need Begin, then Line for the lines in
 * order, then End, because a page's copies come out only when the next form feed line or End
 * arrives. The current pitch is the caller's variable, changed in place. The fitting functions
 * work out how far a report must be narrowed to stay within the page.
 */
#include "ui/pozri/Pozri_print.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/UprFontu.h"

namespace zido {

namespace {

// The resolution the font files give their sizes for.
constexpr int kFontFileDpi = 300;
// A face name holds at most this many characters.
constexpr std::size_t kFaceNameCut = 31;
// A weight from this on is bold.
constexpr int kBoldWeight = 600;
// The printer-control file shorter than this counts as missing.
constexpr std::int64_t kControlFileMinBytes = 3;
// The codes of a control line stand in columns 6 to 255.
constexpr std::size_t kCodesColumn = 5;
constexpr std::size_t kCodesLength = 250;

const std::string kCrLf = "\r\n";

bool BeginsWithFormFeed(std::string_view text) { return !text.empty() && text.front() == kReportFormFeed; }

// Appends the pending number as a byte and clears it.
void FlushNumber(std::string& pending, std::string& out) {
    if (pending.empty()) return;
    // The remainder keeps the sign of the number, so a negative one is lifted into 0 to 255 before
    // it becomes a byte; 300 gives 44.
    const int value = StrToIntLoose(pending) % 256;
    out += static_cast<char>(value < 0 ? value + 256 : value);
    pending.clear();
}

std::string PitchFontStem(int pitch) {
    switch (pitch) {
        case kPitchElite: return std::string(kPrintFontStems[1]);
        case kPitchCondensed: return std::string(kPrintFontStems[2]);
        // A pitch that is none of the three falls back to the normal font's file.
        default: return std::string(kPrintFontStems[0]);
    }
}

int FontKey(const std::string& file, std::string_view key) { return StrToIntLoose(ParGet(file, key)); }

// A size of the font file at the printer's resolution, truncated toward zero.
int ScaledFontSize(int size, int dpi) {
    // The long double keeps the product from overflowing an int. A size of 42 at 600 dots per inch
    // gives 84.
    return static_cast<int>(std::trunc(static_cast<long double>(size) * dpi / kFontFileDpi));
}

std::string ReadControlFile(const std::string& path) {
    os::File file;
    std::int64_t size = 0;
    // The first failing step leaves its code in rc and the later steps are skipped, so one check
    // after the read covers opening, sizing and reading.
    int rc = file.Open(HostPath(path), os::OpenMode::Read);
    if (rc == 0) rc = file.Size(size);
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), '\0');
    std::size_t got = 0;
    if (rc == 0) rc = file.ReadAt(0, bytes.data(), bytes.size(), got);
    if (rc != 0) throw ActionFailed("Chyba "_cp + std::to_string(rc) + " při čtení "_cp + path, rc);
    // The read may return fewer bytes than the size promised; the rest of the buffer is cut off so
    // that no zero bytes are parsed as control lines.
    bytes.resize(got);
    return bytes;
}

}  // namespace

bool IsPitchSwitch(char c) { return c == kReportElite || c == kReportCondensed || c == kReportNormalPitch; }

// Works as a small state machine: digits gather in `pending` and a separator, or the end of the
// text, turns them into one byte. A closing separator also ends hexadecimal mode, so every
// hexadecimal number needs its own '$'.
std::string ParsePrinterCodes(std::string_view text) {
    std::string out;
    std::string pending;
    bool hex = false, quote = false, comment = false;
    for (char c : text) {
        // Everything inside braces is a remark, a '$' or a quote too.
        if (comment) {
            if (c == '}') comment = false;
            continue;
        }
        if (c == '{') {
            comment = true;
            continue;
        }
        if (c == '$') hex = true;
        if (c == '"') quote = !quote;
        if (c == '#' || c == '$' || c == '"' || c == ',' || c == ' ') {
            if (!pending.empty()) {
                FlushNumber(pending, out);
                quote = false;
                hex = false;
            }
            continue;
        }
        if (hex) {
            int digit = static_cast<unsigned char>(c) - '0';
            // 'A' stands 17 above '0', so taking 7 away gives 10, and 'F' gives 15. "$1B" runs 1,
            // then 1 * 16 + 11 = 27.
            if (digit > 9) digit -= 7;
            const std::int64_t value = static_cast<std::int64_t>(StrToIntLoose(pending)) * 16 + digit;
            // Reducing at each digit keeps the value small however many digits follow, and the
            // result is the same as reducing once at the end: "$1FF" goes 1, 31, 511 and is kept
            // as 255.
            pending = std::to_string(((value % 256) + 256) % 256);
        } else if (quote) {
            // Each quoted character is a byte of its own.
            FlushNumber(pending, out);
            pending = std::to_string(static_cast<unsigned char>(c));
        } else {
            pending += c;
        }
    }
    // The last number has no separator after it, so it is flushed here or it would be lost.
    FlushNumber(pending, out);
    return out;
}

// With a margin of 5 the normal pitch gets 5 blanks, condensed 10 and elite 2.
int PortMargin(int pitch, int tab) {
    if (pitch == kPitchCondensed) return 2 * tab;
    if (pitch == kPitchElite) return tab / 2;
    return tab;
}

const std::string& PortSequences::Of(int pitch) const {
    if (pitch == kPitchElite) return elite;
    if (pitch == kPitchCondensed) return condensed;
    return normal;
}

std::string LoadPrinterControl(std::string_view printerType, PortSequences& sequences) {
    const std::string path = ProgPath("\\2\\" + std::string(printerType) + ".dst");
    if (FileSizeRetry(path) < kControlFileMinBytes) {
        sequences.normal = std::string(1, kReportNormalPitch);
        sequences.elite = "\x1B" "M";
        sequences.condensed = std::string(1, kReportCondensed);
        return {};
    }
    const std::string content = ReadControlFile(path);
    std::string init;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        // The last line may lack a line end; it then runs to the end of the file, and the next
        // start lies past the content, which ends the loop.
        if (end == std::string::npos) end = content.size();
        std::string_view line(content.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view code = line.substr(0, 4);
        const std::string_view codes =
            line.size() > kCodesColumn ? line.substr(kCodesColumn, kCodesLength) : std::string_view();
        // INIT lines add up in file order, while a repeated NORM, ELIT or COND replaces the
        // earlier one. A line with nothing after column 5 yields no bytes, so it sets its sequence
        // to empty.
        if (code == "INIT") init += ParsePrinterCodes(codes);
        else if (code == "NORM") sequences.normal = ParsePrinterCodes(codes);
        else if (code == "ELIT") sequences.elite = ParsePrinterCodes(codes);
        else if (code == "COND") sequences.condensed = ParsePrinterCodes(codes);
    }
    return init;
}

PortCodeMode PortCodeModeOf(std::string_view diaktisk) {
    // The setting is upper-cased first, so 'k' and 'K' choose the same mode; the empty check must
    // come before front().
    const std::string mode = UpperCz(diaktisk);
    if (mode.empty()) return PortCodeMode::kPlain;
    if (mode.front() == 'K') return PortCodeMode::kKamenicky;
    if (mode.front() == 'L') return PortCodeMode::kLatin2;
    return PortCodeMode::kPlain;
}

namespace {
// The height of a report's own letters while it is shown; 0: the font files'.
int gReportFontHeight = 0;
}  // namespace

// The height is shared by the whole program. Each scope remembers the value it found, so nested
// scopes work as long as they end in the reverse order of their start.
ScopedPrintFontHeight::ScopedPrintFontHeight(int height) : previous_(gReportFontHeight) { gReportFontHeight = height; }
ScopedPrintFontHeight::~ScopedPrintFontHeight() { gReportFontHeight = previous_; }

print::PrintFont LoadPrintFont(int pitch, int dpiX, int dpiY) {
    EnsurePrintFontFiles();
    const std::string file = PitchFontStem(pitch) + ".fnt";
    print::PrintFont font;
    // The font file gives the letters' height; a height of 0 (a missing
    // file) is the printer's own font size.
    const int height =
        ScaledFontSize(gReportFontHeight != 0 ? gReportFontHeight : FontKey(file, "Height"), dpiY);
    // Only the size of the height counts, not its sign. A height that scales down to 0 takes the
    // 10-point default as well.
    font.height = height != 0 ? std::abs(height) : print::PointsToDots(10, dpiY);
    // A width of 0 means that the file asks for none; SqueezedFont then starts from the font's
    // average letter width.
    font.width = std::max(0, ScaledFontSize(FontKey(file, "Width"), dpiX));
    font.bold = FontKey(file, "Weight") >= kBoldWeight;
    font.italic = FontKey(file, "Italic") != 0;
    font.underline = FontKey(file, "Underline") != 0;
    const std::string face = CutBlanks(ParGet(file, "FaceName")).substr(0, kFaceNameCut);
    if (!face.empty()) font.face = face;
    return font;
}

int NarrowerPitch(int pitch, int steps) {
    static constexpr int kOrder[] = {kPitchNormal, kPitchElite, kPitchCondensed};
    int at = 0;
    for (int i = 0; i < 3; ++i)
        if (kOrder[i] == pitch) at = i;
    // Steps past condensed stop there and negative steps count as none: elite with 2 steps gives
    // index 3, clamped to 2. An unknown pitch is counted from normal.
    return kOrder[std::clamp(at + std::max(steps, 0), 0, 2)];
}

print::PrintFont SqueezedFont(print::PrintFont font, double squeeze, const print::PrintJob& job) {
    if (squeeze >= 1) return font;
    const int width = font.width > 0 ? font.width : job.Metrics(font).averageWidth;
    // Rounding down keeps the letters from growing past their share, and the floor of 1 keeps the
    // width from becoming 0, which would stand for no width given. A width of 20 at 0.77 gives 15.
    font.width = std::max(1, static_cast<int>(std::floor(width * squeeze)));
    return font;
}

// Tries up to six layouts, from the least change to the most, and returns at the first that fits.
// Only the last one, landscape and two pitches narrower, gets a squeeze: a line of 2500 dots on a
// page of 2000 gives 0.8.
PageFit FitToPage(const std::function<std::pair<int, int>(const PageFit&)>& layOut) {
    PageFit fit;
    for (const print::Orientation orientation : {print::Orientation::Portrait, print::Orientation::Landscape}) {
        for (int narrower = 0; narrower <= 2; ++narrower) {
            fit = {orientation, narrower, 1};
            const auto [widest, area] = layOut(fit);
            if (widest <= area) return fit;
            if (orientation == print::Orientation::Landscape && narrower == 2)
                fit.squeeze = static_cast<double>(area) / std::max(widest, 1);
        }
    }
    // The squeezed letters may round wider than their share: narrow them
    // a little more until the widest line fits.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The first round measures the squeeze just worked out. If the line still takes 2040 of
        // 2000 dots, 0.8 becomes about 0.776. After eight rounds the last factor is returned
        // without being measured again.
        const auto [widest, area] = layOut(fit);
        if (widest <= area) break;
        fit.squeeze *= static_cast<double>(area) / std::max(widest, 1) * 0.99;
    }
    return fit;
}

int PrinterPitchOfDensity(int density) {
    if (density == 2) return kPitchElite;
    if (density == 3) return kPitchCondensed;
    return kPitchNormal;
}

// ---------------------------------------------------------------------------
// The printer port.

PortPrinter::PortPrinter(PortPrintSettings settings, const PortSequences& sequences, int& pitch, Sink sink)
    : settings_(std::move(settings)), sequences_(sequences), pitch_(pitch), sink_(std::move(sink)) {
    // The sequences and the pitch are held by reference, so both must outlive this printer.
    margin_ = Spaces(settings_.tab);
}

void PortPrinter::SendTopLines() {
    for (int i = 0; i < settings_.topLines; ++i) Send(kCrLf);
}

void PortPrinter::Begin(std::string_view init, int density) {
    // The INIT bytes go first, so that the density's sequence acts on the printer as they leave
    // it.
    Send(init);
    const int pitches[] = {kPitchNormal, kPitchElite, kPitchCondensed};
    if (density >= 1 && density <= 3) {
        pitch_ = pitches[density - 1];
        Send(sequences_.Of(pitch_));
    }
    SendTopLines();
}

void PortPrinter::SwitchPitch(char c, std::string& gathered) {
    // The gathered text must leave before the new sequence, or it would print in the new pitch.
    // The switch character itself is not sent, and its code becomes the pitch value.
    Send(gathered);
    gathered.clear();
    pitch_ = static_cast<unsigned char>(c);
    Send(sequences_.Of(pitch_));
}

void PortPrinter::Line(std::string_view line) {
    std::string text;
    switch (settings_.mode) {
        case PortCodeMode::kKamenicky: text = Cp1250ToKamenicky(line); break;
        case PortCodeMode::kLatin2: text = Cp1250ToCp852(line); break;
        case PortCodeMode::kPlain: text = StripDiacritics(line); break;
    }
    if (settings_.semicolons) std::replace(text.begin(), text.end(), ';', ' ');
    if (settings_.copies > 0) {
        // The finished page is repeated before this line joins the collection; the other way
        // round, the line would end up in the copies of the page before it. Lines are stored after
        // the letter conversion, so copies need no second one.
        if (BeginsWithFormFeed(text)) ReprintPage();
        page_.push_back(text);
    }

    // The margin goes before the line once: at its first pitch switch, in
    // the pitch in effect until then, or else at its end.
    bool switched = false;
    std::string gathered;
    for (char c : text) {
        if (c == kReportCashDrawer) {
            // The drawer and cut bytes go out at once, ahead of any text still gathered from this
            // line.
            Send(settings_.drawer);
        } else if (c == kReportCutPaper) {
            Send(settings_.cut);
        } else if (IsPitchSwitch(c)) {
            // This must run before SwitchPitch changes pitch_, since the margin is sized for the
            // pitch the first piece prints in.
            if (!switched) gathered.insert(0, Spaces(PortMargin(pitch_, settings_.tab)));
            switched = true;
            SwitchPitch(c, gathered);
        } else {
            gathered += c;
        }
    }
    const std::string margin = switched ? std::string() : Spaces(PortMargin(pitch_, settings_.tab));
    Send(margin + CutBlanksRight(gathered) + kCrLf);
    if (settings_.topLines > 0 && BeginsWithFormFeed(gathered)) SendTopLines();
}

void PortPrinter::ReprintPage() {
    for (int copy = 0; copy < settings_.copies; ++copy) {
        for (std::size_t i = 0; i < page_.size(); ++i) {
            const std::string& line = page_[i];
            // The report's first page may begin without a form feed; each copy then gets one, or
            // it would run on below the page just printed.
            if (i == 0 && !BeginsWithFormFeed(line)) {
                Send(std::string(1, kReportFormFeed));
                SendTopLines();
            }
            std::string gathered;
            for (char c : line) {
                if (IsPitchSwitch(c)) SwitchPitch(c, gathered);
                else gathered += c;
            }
            const std::string margin = pitch_ == kPitchCondensed ? margin_ + margin_ : margin_;
            Send(margin + CutBlanksRight(gathered) + kCrLf);
        }
    }
    page_.clear();
}

void PortPrinter::End() {
    // No form feed line follows the last page, so its copies are made here, before the closing
    // form feed.
    if (settings_.copies > 0) ReprintPage();
    if (settings_.finalFormFeed) Send(std::string(1, kReportFormFeed));
}

// ---------------------------------------------------------------------------
// The station's printer.

PagePrinter::PagePrinter(TextDevice& device, PrinterPrintSettings settings, int& pitch, FontOf fonts)
    : device_(device), settings_(settings), pitch_(pitch), fonts_(std::move(fonts)) {
    margin_ = Spaces(settings_.tab);
}

void PagePrinter::SwitchTo(int pitch) {
    pitch_ = pitch;
    device_.SetFont(fonts_(pitch_));
}

void PagePrinter::WriteTopLines() {
    for (int i = 0; i < settings_.topLines; ++i) device_.NewLine();
}

void PagePrinter::Begin(int density) {
    // The device gets its first font here, so Begin must come before any Line. Unlike the port, a
    // density other than 2 or 3 sets the pitch back to normal.
    SwitchTo(PrinterPitchOfDensity(density));
    WriteTopLines();
}

void PagePrinter::Write(std::string_view text, Controls controls) {
    std::string gathered;
    for (char c : text) {
        if ((c == kReportCashDrawer || c == kReportCutPaper) && controls == Controls::kDropped) continue;
        if (IsPitchSwitch(c)) {
            // The text so far prints in the font it was written in.
            device_.Write(gathered);
            gathered.clear();
            SwitchTo(static_cast<unsigned char>(c));
        } else {
            gathered += c;
        }
    }
    if (!margin_.empty()) {
        // Blanks in the normal font give the margin one width whatever the pitch. The current font
        // must be set again afterwards, or the text would print in the normal one.
        device_.SetFont(fonts_(kPitchNormal));
        device_.Write(margin_);
        device_.SetFont(fonts_(pitch_));
    }
    device_.Write(gathered);
    device_.NewLine();
    if (controls == Controls::kDropped && settings_.topLines > 0 && BeginsWithFormFeed(gathered)) WriteTopLines();
}

void PagePrinter::Line(std::string_view line) {
    std::string text = CutBlanksRight(line);
    if (settings_.plainLetters) text = StripDiacritics(text);
    if (settings_.semicolons) std::replace(text.begin(), text.end(), ';', ' ');
    if (settings_.copies > 0) {
        if (BeginsWithFormFeed(text)) ReprintPage();
        page_.push_back(text);
    }
    Write(text, Controls::kDropped);
}

void PagePrinter::ReprintPage() {
    for (int copy = 0; copy < settings_.copies; ++copy) {
        for (std::size_t i = 0; i < page_.size(); ++i) {
            if (i == 0 && !BeginsWithFormFeed(page_[i])) {
                device_.Write(std::string(1, kReportFormFeed));
                device_.NewLine();
                WriteTopLines();
            }
            Write(CutBlanksRight(page_[i]), Controls::kKept);
        }
    }
    // Emptying the page lets the next one collect from its own first line.
    page_.clear();
}

void PagePrinter::End() {
    if (settings_.copies > 0) ReprintPage();
}

}  // namespace zido
