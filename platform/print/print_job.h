// A print job: pages of texts in fonts at positions, lines, rectangles and
// pictures stretched into rectangles, in printer dots of the job's
// resolution with the origin at the top left corner of the paper (A4).
//
// The job only records what is drawn, in order, page by page; pdf.h turns
// it into a PDF and output.h hands that to the station's printer. What was
// recorded stays readable, so that tests check where each text stands
// without reading the PDF.
//
// Texts are code page 1250, as everywhere in the program; they become UTF-8
// only when the PDF is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/image/image.h"

namespace zido::print {

// Colours as the windows store them: 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

// The resolution of the station's printer, in dots per inch both ways: the
// PDF has no dots of its own, so the program's layouts are given this one.
inline constexpr int kPrinterDpi = 300;

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    int dpiX = kPrinterDpi;
    int dpiY = kPrinterDpi;
    Orientation orientation = Orientation::Portrait;
};

// A printer font as the platform's logical font gives it.
struct PrintFont {
    std::string face = "Courier";  // code page 1250; found among the fonts of this machine by name
    int height = 42;               // the letters' height (em size) in dots: 10 points at 300 dpi
    int width = 0;                 // average character width in dots; 0 keeps the face's own proportions
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Colour colour = 0;

    bool operator==(const PrintFont&) const = default;
};

// The height in dots of a font of that many points at a resolution, rounded
// as the platform rounds it.
int PointsToDots(int points, int dpi);

// What can stand on a page. Positions are dots from the paper's top left
// corner; a text's position is the top left corner of its first letter's cell.
struct TextItem {
    int x = 0, y = 0;
    std::string text;
    PrintFont font;
};
struct LineItem {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 1;  // dots
    Colour colour = 0;
};
enum class RectangleFill { kOutline, kSolid };
struct RectangleItem {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width = 1;  // of the outline
    Colour colour = 0;
    RectangleFill fill = RectangleFill::kOutline;
};
struct ImageItem {
    int left = 0, top = 0, right = 0, bottom = 0;  // the picture is stretched to fill it
    std::shared_ptr<const image::RgbImage> picture;
};
using PageItem = std::variant<TextItem, LineItem, RectangleItem, ImageItem>;

struct Page {
    std::vector<PageItem> items;  // in the order drawn: later ones on top
};

// Measures of a font in dots.
struct FontMetrics {
    int ascent = 0;        // from the top of the cell to the base line
    int descent = 0;       // below the base line
    int lineHeight = 0;    // from one line of text to the next
    int averageWidth = 0;  // of a letter ('x'), the unit of tab stops
};

class PrintJob {
public:
    // The title names the job in the PDF and at the print spooler (code page 1250).
    explicit PrintJob(std::string title, PageSetup setup = {});

    const std::string& Title() const { return title_; }
    int DpiX() const { return setup_.dpiX; }
    int DpiY() const { return setup_.dpiY; }
    Orientation GetOrientation() const { return setup_.orientation; }
    // The size of the paper in dots, turned with the orientation.
    int PageWidth() const;
    int PageHeight() const;

    // A job begins with one empty page; NewPage begins the next one, as a
    // form feed does. Drawing goes on the last page.
    void NewPage();
    int PageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<Page>& Pages() const { return pages_; }

    void Text(int x, int y, std::string_view text, const PrintFont& font);
    void Line(int x1, int y1, int x2, int y2, int width = 1, Colour colour = 0);
    void Rectangle(int left, int top, int right, int bottom, int width = 1, Colour colour = 0);
    // A rectangle filled with the colour (a background behind texts).
    void FilledRectangle(int left, int top, int right, int bottom, Colour colour);
    // A picture stretched into the rectangle; an empty picture is left out.
    void Picture(int left, int top, int right, int bottom, std::shared_ptr<const image::RgbImage> picture);

    // Measures a font and a text of it as the PDF will print them.
    FontMetrics Metrics(const PrintFont& font) const;
    int TextWidth(std::string_view text, const PrintFont& font) const;

    // Every text of a page (from 0), in the order drawn (tests).
    std::vector<TextItem> TextsOf(int page) const;

private:
    std::string title_;
    PageSetup setup_;
    std::vector<Page> pages_;
};

}  // namespace zido::print
