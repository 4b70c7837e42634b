#include "ui/base/FormPrint.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/os/files.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/printhelpers.h"
#include "services/cp.h"
#include "ui/base/FormPage.h"

namespace zido {

namespace {

// The longest text of an edit field that is printed.
constexpr std::size_t kFieldTextCut = 250;
// Window units to the inch.
constexpr long double kUnitsPerInch = 100;
// Memo lines stand this many window units apart.
constexpr int kMemoLineStep = 20;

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
    long double ox, oy;
    long double fx, fy;
    FormPrintPass pass;
    const PaperPlaces* paper;

    // Where the control stands on paper.
    int Top(const forms::Control& c) const { return paper ? paper->PaperTop(c) : c.Top(); }

    // An offset with decimals (10.6 dots) is added to the exact position
    // before it is cut to a dot; a whole offset to the position in dots.
    static int Place(long double f, int dpi, std::int64_t units, long double offset) {
        if (offset == std::trunc(offset)) return PrintDots(static_cast<long double>(ScaledDots(f, dpi, units)) + offset);
        return PrintDots(f * static_cast<long double>(dpi * units) / kUnitsPerInch + offset);
    }
    int X(std::int64_t left) const { return Place(fx, scale.dpiX, left, ox); }
    int Y(std::int64_t top) const { return Place(fy, scale.dpiY, top, oy); }

    void Text(print::PrintJob& job, const forms::Control& c, std::string_view text) const {
        const forms::Font font = c.GetFont();
        const print::PrintFont pf = PrintFontOf(font, scale.dpiY);
        const int x = X(c.Left()), y = Y(Top(c));
        if (pass == FormPrintPass::B) {
            switch (TagPrintMode(c.Tag())) {
                case kPrintOwnPitch: PrintSpaced(job, x, y, scale.pitchA, text, pf); break;
                case kPrintPitchA: PrintSpaced(job, x, y, PrintDots(fx * scale.pitchB), text, pf); break;
                default: job.Text(x, y, text, pf); break;
            }
            return;
        }
        switch (TagPrintMode(c.Tag())) {
            case kPrintOwnPitch: {
                const int units = TagPitch(c.Tag()) != 0 ? TagPitch(c.Tag()) : font.size;
                PrintSpaced(job, x, y, ScaledDots(fx, scale.dpiX, units), text, pf);
                break;
            }
            case kPrintPitchA: PrintSpaced(job, x, y, PrintDots(fx * scale.pitchA), text, pf); break;
            case kPrintPitchB: PrintSpaced(job, x, y, PrintDots(fx * scale.pitchB), text, pf); break;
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
        // Pass B puts the picture at the page's corner first.
        const std::int64_t left = pass == FormPrintPass::B ? 0 : image.Left();
        const std::int64_t top = pass == FormPrintPass::B ? 0 : Top(image);
        DrawBitmapStretched(job, X(left), Y(top), X(left + picture->width), Y(top + picture->height), picture);
    }
};

}  // namespace

void DrawFormImage(print::PrintJob& job, const forms::Form& window, int ox, int oy, Real48 fx, Real48 fy,
                   FormPrintPass pass) {
    DrawFormImageAt(job, window, ox, oy, fx, fy, pass);
}

void DrawFormImageAt(print::PrintJob& job, const forms::Form& window, long double ox, long double oy, Real48 fx,
                     Real48 fy, FormPrintPass pass, const PrintScale* scale) {
    const Layout layout{scale ? *scale : CurrentPrintScale(), ox, oy, fx.value(), fy.value(), pass,
                        dynamic_cast<const PaperPlaces*>(&window)};
    for (const forms::Control* c : window.Children()) {
        if (!c->Visible()) continue;
        // Pass B prints its picture and the values; the rest is furniture.
        if (pass == FormPrintPass::B && dynamic_cast<const forms::Image*>(c) == nullptr &&
            (c->Tag() < 0 || (dynamic_cast<const forms::Edit*>(c) == nullptr &&
                              dynamic_cast<const forms::Label*>(c) == nullptr)))
            continue;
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
                         layout.Y(std::int64_t{layout.Top(*memo)} + kMemoLineStep * static_cast<std::int64_t>(k)),
                         lines[k], font);
        }
    }
}

PrintOutcome PrintFormImage(const forms::Form& window, int ox, int oy, Real48 fx, Real48 fy, FormPrintPass pass) {
    return PrintFormImageAt(window, ox, oy, fx, fy, pass);
}

PrintOutcome PrintFormImageAt(const forms::Form& window, long double ox, long double oy, Real48 fx, Real48 fy,
                              FormPrintPass pass) {
    // A page's date that is no day is not put on paper: the page says which.
    if (const auto* page = dynamic_cast<const TfFormPage*>(&window))
        if (const std::string refusal = page->DateBoxesRefusal(); !refusal.empty()) {
            ShowMessage(refusal + ", tisk nebyl proveden."_cp);
            return {};
        }
    // The platform needed its default printer chosen twice over (the station
    // switch "CencTisk") before its settings took; a PDF needs nothing of it.
    const PrintScale& scale = SetPrintScale();
    print::PrintJob job(window.Name(), print::PageSetup{scale.dpiX, scale.dpiY, print::Orientation::Portrait});
    DrawFormImageAt(job, window, ox, oy, fx, fy, pass);
    return PrintOut(job, window.Name());
}

}  // namespace zido
