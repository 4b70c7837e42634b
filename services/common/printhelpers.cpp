#include "services/common/printhelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/os/files.h"
#include "platform/print/port.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/cp.h"

namespace zido {

namespace {

// The longest text of an edit field that is printed.
constexpr std::size_t kFieldTextCut = 250;
// Memo lines stand this many window units apart.
constexpr int kMemoLineStep = 20;
// Window units are a hundredth of an inch.
constexpr int kUnitsPerInch = 100;
constexpr int kLowestDpi = 72;
constexpr char kBel = 7;

PrintScale& Scale() {
    static PrintScale scale = PrintScaleOf(print::kPrinterDpi, print::kPrinterDpi);
    return scale;
}

// trunc(v) in dots. A calibration gone wild (a factor of 1e30 from a typed
// paper size) is held far off the page instead of overflowing.
int Dots(long double v) {
    constexpr long double kLimit = 1e9L;
    return static_cast<int>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

// trunc(f x dpi / 100 x units): the product of the two whole numbers first,
// so that an uncalibrated print (f = 1) is exact.
int Scaled(long double f, int dpi, std::int64_t units) {
    return Dots(f * static_cast<long double>(dpi * units) / kUnitsPerInch);
}

print::PrintFont PrintFontOf(const forms::Font& font, int dpiY) {
    print::PrintFont p;
    if (!font.name.empty()) p.face = font.name;
    p.height = print::PointsToDots(std::abs(font.size), dpiY);
    p.bold = font.bold;
    p.italic = font.italic;
    p.underline = font.underline;
    p.colour = font.colour;
    return p;
}

// Where the window's calibration puts window units, and how a Tag prints.
struct Layout {
    const PrintScale& scale;
    int ox, oy;
    long double fx, fy;

    int X(std::int64_t left) const { return Dots(static_cast<long double>(Scaled(fx, scale.dpiX, left)) + ox); }
    int Y(std::int64_t top) const { return Dots(static_cast<long double>(Scaled(fy, scale.dpiY, top)) + oy); }

    void Text(print::PrintJob& job, const forms::Control& c, std::string_view text) const {
        const forms::Font font = c.GetFont();
        const print::PrintFont pf = PrintFontOf(font, scale.dpiY);
        const int x = X(c.Left()), y = Y(c.Top());
        switch (TagPrintMode(c.Tag())) {
            case kPrintOwnPitch: {
                const int units = TagPitch(c.Tag()) != 0 ? TagPitch(c.Tag()) : font.size;
                PrintSpaced(job, x, y, Scaled(fx, scale.dpiX, units), text, pf);
                break;
            }
            case kPrintPitchA: PrintSpaced(job, x, y, Dots(fx * scale.pitchA), text, pf); break;
            case kPrintPitchB: PrintSpaced(job, x, y, Dots(fx * scale.pitchB), text, pf); break;
            default: job.Text(x, y, text, pf); break;
        }
    }

    void Picture(print::PrintJob& job, const forms::Image& image) const {
        if (image.Picture().empty()) return;
        // A form whose scanned image is not installed prints on blank paper.
        std::int64_t size = 0;
        if (os::FileSize(HostPath(image.Picture()), size) == os::kErrFileNotFound) return;
        image::ImageResult loaded = LoadPicture(image.Picture());
        if (!loaded.ok()) {
            ShowMessage(loaded.error);
            return;
        }
        auto picture = std::make_shared<const image::RgbImage>(std::move(loaded.image));
        DrawBitmapStretched(job, X(image.Left()), Y(image.Top()), X(std::int64_t{image.Left()} + picture->width),
                            Y(std::int64_t{image.Top()} + picture->height), picture);
    }
};

}  // namespace

PrintScale PrintScaleOf(int dpiX, int dpiY) {
    PrintScale s;
    s.dpiX = std::max(dpiX, kLowestDpi);
    s.dpiY = std::max(dpiY, kLowestDpi);
    s.sx = static_cast<long double>(s.dpiX) / kUnitsPerInch;
    s.sy = static_cast<long double>(s.dpiY) / kUnitsPerInch;
    // trunc(sx x 50) and trunc(sx x 20) in whole numbers: 72 dpi gives 36 and 14.
    s.pitchA = s.dpiX * 50 / kUnitsPerInch;
    s.pitchB = s.dpiX * 20 / kUnitsPerInch;
    return s;
}

const PrintScale& SetPrintScale() {
    const print::PageSetup printer;
    Scale() = PrintScaleOf(printer.dpiX, printer.dpiY);
    return Scale();
}

const PrintScale& CurrentPrintScale() { return Scale(); }

int TagPrintMode(std::int32_t tag) { return tag < 0 ? kPrintPlain : SplitTagDigits(tag)[1]; }

int TagPitch(std::int32_t tag) { return tag < 0 ? 0 : SplitTagDigits(tag)[4]; }

void PrintSpaced(print::PrintJob& job, int x, int y, int pitch, std::string_view text, const print::PrintFont& font) {
    static constexpr std::string_view kNarrow = "iíIÍjltf"_cpv;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int shift = kNarrow.find(text[i]) != std::string_view::npos ? pitch / 3 : 0;
        job.Text(Dots(static_cast<long double>(x) + static_cast<long double>(i) * pitch + shift), y, text.substr(i, 1),
                 font);
    }
}

void DrawFormImage(print::PrintJob& job, const forms::Form& window, int ox, int oy, Real48 fx, Real48 fy) {
    const Layout layout{CurrentPrintScale(), ox, oy, fx.value(), fy.value()};
    for (const forms::Control* c : window.Children()) {
        if (!c->Visible()) continue;
        if (const auto* image = dynamic_cast<const forms::Image*>(c)) {
            layout.Picture(job, *image);
        } else if (dynamic_cast<const forms::Edit*>(c)) {
            const std::string text = c->Text();
            layout.Text(job, *c, std::string_view(text).substr(0, kFieldTextCut));
        } else if (dynamic_cast<const forms::Label*>(c)) {
            layout.Text(job, *c, c->Text());
        } else if (const auto* memo = dynamic_cast<const forms::Memo*>(c)) {
            const print::PrintFont font = PrintFontOf(memo->GetFont(), layout.scale.dpiY);
            const std::vector<std::string>& lines = memo->Lines();
            for (std::size_t k = 0; k < lines.size(); ++k)
                job.Text(layout.X(memo->Left()),
                         layout.Y(std::int64_t{memo->Top()} + kMemoLineStep * static_cast<std::int64_t>(k)), lines[k],
                         font);
        }
    }
}

print::PrintOutcome PrintFormImage(const forms::Form& window, int ox, int oy, Real48 fx, Real48 fy) {
    // The platform needed its default printer chosen twice over (the station
    // switch "CencTisk") before its settings took; a PDF needs nothing of it.
    const PrintScale& scale = SetPrintScale();
    print::PrintJob job(window.Name(), print::PageSetup{scale.dpiX, scale.dpiY, print::Orientation::Portrait});
    DrawFormImage(job, window, ox, oy, fx, fy);
    return print::PrintOut(job, window.Name());
}

bool DrawBitmapStretched(print::PrintJob& job, int left, int top, int right, int bottom,
                         const std::shared_ptr<const image::RgbImage>& picture) {
    if (!picture || picture->Empty()) return false;
    job.Picture(left, top, right, bottom, picture);
    return true;
}

image::ImageResult LoadPicture(std::string_view path) {
    image::ImageResult result;
    std::string bytes;
    const int rc = ReadWholeFile(path, bytes, image::kMaxFileBytes);
    if (rc == kFileTooLarge) result.error = "obrázek je příliš velký"_cp;
    else if (rc != 0) result.error = "soubor nelze přečíst, chyba "_cp + std::to_string(rc);
    else result = image::DecodeImage(bytes);
    if (!result.ok()) result.error = "Obrázek "_cp + std::string(path) + ": " + result.error;
    return result;
}

std::string PortCodesFile(std::string_view name) {
    std::string bytes;
    const int rc = ReadWholeFile(name, bytes);
    if (rc == os::kErrFileNotFound) return {};
    if (rc != 0) throw ActionFailed("Chyba "_cp + std::to_string(rc) + " při čtení "_cp + std::string(name), rc);
    return bytes;
}

std::string DrawerOpeningBytes() {
    std::string bytes = PortCodesFile("suple.txt");
    return bytes.empty() ? std::string(1, kBel) : bytes;
}

void OpenCashDrawer() {
    const int port = Settings().CashDrawerPort;
    if (port < print::kFirstPort || port > print::kLastPort) return;
    print::PrinterPort lpt;
    lpt.Open(port);
    lpt.Write(DrawerOpeningBytes());
    lpt.Close();
}

}  // namespace zido
