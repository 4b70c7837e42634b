#include "services/common/printhelpers.h"

#include <algorithm>
#include <cmath>

#include "platform/os/files.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/printing.h"
#include "services/common/startup.h"
#include "services/cp.h"

namespace zido {

namespace {

// Window units are a hundredth of an inch.
constexpr int kUnitsPerInch = 100;
constexpr int kLowestDpi = 72;
constexpr char kBel = 7;

PrintScale& Scale() {
    static PrintScale scale = PrintScaleOf(print::kPrinterDpi, print::kPrinterDpi);
    return scale;
}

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

int PrintDots(long double v) {
    constexpr long double kLimit = 1e9L;
    return static_cast<int>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

int ScaledDots(long double f, int dpi, std::int64_t units) {
    return PrintDots(f * static_cast<long double>(dpi * units) / kUnitsPerInch);
}

int TagPrintMode(std::int32_t tag) { return tag < 0 ? kPrintPlain : SplitTagDigits(tag)[1]; }

int TagPitch(std::int32_t tag) { return tag < 0 ? 0 : SplitTagDigits(tag)[4]; }

void PrintSpaced(print::PrintJob& job, int x, int y, int pitch, std::string_view text, const print::PrintFont& font) {
    static constexpr std::string_view kNarrow = "iíIÍjltf"_cpv;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int shift = kNarrow.find(text[i]) != std::string_view::npos ? pitch / 3 : 0;
        job.Text(PrintDots(static_cast<long double>(x) + static_cast<long double>(i) * pitch + shift), y,
                 text.substr(i, 1), font);
    }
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
    if (port < kFirstPort || port > kLastPort) return;
    PrinterPort lpt;
    lpt.Open(port);
    lpt.Write(DrawerOpeningBytes());
    lpt.Close();
}

}  // namespace zido
