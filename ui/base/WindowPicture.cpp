#include "ui/base/WindowPicture.h"

#include <algorithm>
#include <string>

#include "platform/forms/form_layout.h"
#include "platform/forms/screen_painter.h"
#include "platform/os/files.h"
#include "platform/print/pdf.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/scramble.h"
#include "services/cp.h"
#include "ui/base/FormHelpers.h"

namespace zido {

namespace {

using forms::Cell;
using forms::CellStyle;
using forms::ScreenBuffer;

// The fixed-pitch face of the cells; the print layer stretches it to the
// cell's width, so that the columns stand as on the screen.
constexpr std::string_view kCellFace = "Courier New";
// Paper left free round a printed window, in dots.
constexpr int kPrintMargin = 100;
// A window unit (1/100 inch) in dots of the station's printer: a window
// narrower than the paper prints at its own size.
constexpr int kDotsPerUnit = print::kPrinterDpi / 100;
// The height of the snapshot above which the view is saved twice (top and
// bottom), and the width of the whole picture then.
constexpr int kTallContent = 600;
constexpr int kSnapshotWidth = 800;

// The cells of `area` of a picture, as a picture of their own.
ScreenBuffer CropCells(const ScreenBuffer& cells, forms::CellRect area) {
    ScreenBuffer out({std::max(0, area.cols), std::max(0, area.rows)});
    for (int r = 0; r < area.rows; ++r) {
        const std::string row = cells.Row(area.row + r);
        for (int c = 0; c < area.cols; ++c) {
            const std::size_t at = static_cast<std::size_t>(area.col + c);
            const char ch = at < row.size() ? row[at] : ' ';
            out.Draw({c, r}, cells.StyleAt({area.col + c, area.row + r}), std::string(1, ch));
        }
    }
    return out;
}

// The client area of a window's picture: without the caption row and frame.
ScreenBuffer ClientCells(const forms::Form& window) {
    ScreenBuffer whole = forms::PaintWindowPicture(window);
    if (!window.Framed()) return whole;
    const forms::ScreenSize size = whole.Size();
    return CropCells(whole, {1, 1, size.cols - 2, size.rows - 2});
}

void WritePicture(std::string_view name, const std::string& bytes) {
    if (bytes.empty())
        throw ActionFailed("Obrázek nelze uložit do souboru "_cp + std::string(name) + ": obrázek je prázdný"_cp,
                           os::kErrInvalidData);
    if (int rc = WriteWholeFile(name, bytes))
        throw ActionFailed("Obrázek nelze uložit do souboru "_cp + std::string(name) + ", chyba "_cp +
                               std::to_string(rc) + FileFailureNote(rc, name),
                           rc);
}

// The rows from `top` of a picture, `height` rows, on a canvas of `width`
// pixels filled white where the picture does not reach.
image::RgbImage Part(const image::RgbImage& from, int top, int width, int height) {
    image::RgbImage out;
    out.width = width;
    out.height = std::max(0, height);
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3, 0xFF);
    const int columns = std::min(width, from.width);
    for (int y = 0; y < out.height; ++y) {
        const int source = top + y;
        if (source < 0 || source >= from.height) continue;
        std::copy_n(from.At(0, source), static_cast<std::size_t>(columns) * 3,
                    out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
    }
    return out;
}

}  // namespace

void DrawCellPicture(print::PrintJob& job, const ScreenBuffer& cells, int left, int top, int cellWidth,
                     int cellHeight) {
    const forms::ScreenSize size = cells.Size();
    for (int r = 0; r < size.rows; ++r) {
        const std::string row = cells.Row(r);
        const int y = top + r * cellHeight;
        int c = 0;
        while (c < size.cols) {
            // One run of cells of one style.
            const CellStyle style = cells.StyleAt({c, r});
            int end = c + 1;
            while (end < size.cols && cells.StyleAt({end, r}) == style) ++end;
            if (style.background != forms::kWhite)
                job.FilledRectangle(left + c * cellWidth, y, left + end * cellWidth, y + cellHeight, style.background);
            std::string text = c < static_cast<int>(row.size()) ? row.substr(static_cast<std::size_t>(c),
                                                                            static_cast<std::size_t>(end - c))
                                                                 : std::string();
            const std::size_t first = text.find_first_not_of(' ');
            if (first != std::string::npos) {
                text.erase(text.find_last_not_of(' ') + 1);
                print::PrintFont font;
                font.face = std::string(kCellFace);
                font.height = cellHeight * 3 / 4;
                font.width = cellWidth;
                font.bold = style.bold;
                font.italic = style.italic;
                font.underline = style.underline;
                font.colour = style.foreground;
                job.Text(left + (c + static_cast<int>(first)) * cellWidth, y + cellHeight / 8, text.substr(first),
                         font);
            }
            c = end;
        }
    }
}

PrintOutcome PrintWindowPicture(const forms::Form& window) {
    const ScreenBuffer cells = forms::PaintWindowPicture(window);
    print::PrintJob job(window.Name());
    const int cols = std::max(1, cells.Size().cols);
    // The window's own size, made smaller only when the paper is narrower.
    const int width = std::min(forms::kCellWidth * kDotsPerUnit, (job.PageWidth() - 2 * kPrintMargin) / cols);
    const int height = width * forms::kCellHeight / forms::kCellWidth;
    DrawCellPicture(job, cells, kPrintMargin, kPrintMargin, width, height);
    return PrintOut(job, window.Name());
}

image::RgbImage CellImage(const ScreenBuffer& cells) {
    print::PrintJob job("picture");
    DrawCellPicture(job, cells, 0, 0, forms::kCellWidth, forms::kCellHeight);
    return print::RenderPicture(job.Pages().front(), cells.Size().cols * forms::kCellWidth,
                                cells.Size().rows * forms::kCellHeight);
}

image::RgbImage ClientImage(const forms::Form& window) { return CellImage(ClientCells(window)); }

void SaveClientBitmap(const forms::Form& window, std::string_view name) {
    WritePicture(name, image::EncodeBmp(ClientImage(window)));
}

void SaveFormSnapshot(forms::Form& window, std::string_view name, int mode) {
    // 1. At the top of the screen, as high as the screen allows.
    window.SetTop(0);
    const WorkArea area = WorkAreaSize();
    if (window.Height() > area.height - 20) window.SetHeight(area.height - 20);
    if (mode == 1 && window.Height() < kTallContent) window.SetHeight(kTallContent);
    // 2. How far the controls reach, and what the window shows of them.
    int content = 0;
    for (const forms::Control* c : window.Children())
        if (c->Visible()) content = std::max(content, c->Top() + c->Height());
    const int visible = window.ClientHeight();
    // 3. The visible part.
    image::RgbImage picture = ClientImage(window);
    WritePicture("a.bmp", image::EncodeBmp(picture));
    if (content > kTallContent) {
        // 4. The whole content: the window drawn as high as its controls
        // reach (what scrolling would show), the bottom view kept as b.bmp.
        ShowMessage("Klikněte prosím a čekejte na zpracování obrázku"_cp);
        const int height = window.Height();
        window.SetHeight(height + std::max(0, content - visible));
        const image::RgbImage whole = ClientImage(window);
        window.SetHeight(height);
        const int shown = std::min(picture.height, whole.height);
        WritePicture("b.bmp", image::EncodeBmp(Part(whole, whole.height - shown, whole.width, shown)));
        picture = Part(whole, 0, kSnapshotWidth, whole.height);
    }
    // 5. Otherwise the visible part is the whole picture.
    WritePicture(name, image::EncodeJpeg(picture));
    if (content <= kTallContent) ShowMessage("Snímek je hotov"_cp);
    // 6. Scrambled like every file of personal data; a picture that could
    // not be scrambled is not left plain.
    if (!ScrambleSwitch()) return;
    if (int rc = ScrambleFile(name)) {
        EraseFiles(name);
        throw ActionFailed("Obrázek "_cp + std::string(name) + " nelze zašifrovat, chyba "_cp + std::to_string(rc) +
                               "; soubor je smazán"_cp,
                           rc);
    }
}

}  // namespace zido
