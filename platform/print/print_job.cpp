#include "platform/print/print_job.h"

#include <cmath>
#include <utility>

namespace zido::print {

namespace {

// A4: 210 x 297 mm.
constexpr double kPaperWidthInches = 210 / 25.4;
constexpr double kPaperHeightInches = 297 / 25.4;

}  // namespace

int PointsToDots(int points, int dpi) {
    return static_cast<int>(std::lround(static_cast<double>(points) * dpi / 72));
}

PrintJob::PrintJob(std::string title, PageSetup setup) : title_(std::move(title)), setup_(setup), pages_(1) {}

int PrintJob::PageWidth() const {
    double inches = setup_.orientation == Orientation::Portrait ? kPaperWidthInches : kPaperHeightInches;
    return static_cast<int>(std::lround(inches * setup_.dpiX));
}

int PrintJob::PageHeight() const {
    double inches = setup_.orientation == Orientation::Portrait ? kPaperHeightInches : kPaperWidthInches;
    return static_cast<int>(std::lround(inches * setup_.dpiY));
}

void PrintJob::NewPage() { pages_.emplace_back(); }

void PrintJob::Text(int x, int y, std::string_view text, const PrintFont& font) {
    pages_.back().items.emplace_back(TextItem{x, y, std::string(text), font});
}

void PrintJob::Line(int x1, int y1, int x2, int y2, int width, Colour colour) {
    pages_.back().items.emplace_back(LineItem{x1, y1, x2, y2, width, colour});
}

void PrintJob::Rectangle(int left, int top, int right, int bottom, int width, Colour colour) {
    pages_.back().items.emplace_back(RectangleItem{left, top, right, bottom, width, colour});
}

void PrintJob::FilledRectangle(int left, int top, int right, int bottom, Colour colour) {
    pages_.back().items.emplace_back(RectangleItem{left, top, right, bottom, 1, colour, RectangleFill::kSolid});
}

void PrintJob::Picture(int left, int top, int right, int bottom, std::shared_ptr<const image::RgbImage> picture) {
    if (!picture || picture->Empty()) return;
    pages_.back().items.emplace_back(ImageItem{left, top, right, bottom, std::move(picture)});
}

std::vector<TextItem> PrintJob::TextsOf(int page) const {
    std::vector<TextItem> texts;
    if (page < 0 || page >= PageCount()) return texts;
    for (const PageItem& item : pages_[static_cast<std::size_t>(page)].items)
        if (const auto* t = std::get_if<TextItem>(&item)) texts.push_back(*t);
    return texts;
}

}  // namespace zido::print
