#include "services/common/PrintDevice.h"

#include <algorithm>

namespace zido {

namespace {

// The printer cannot print to the edge of the paper: the printable area
// keeps a quarter of an inch from every edge.
constexpr int kUnprintableQuarters = 4;
// Tab stops stand this many average character widths apart.
constexpr int kTabCharacters = 8;

bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

TextDevice::TextDevice(print::PrintJob& job) : job_(job) {
    left_ = job.DpiX() / kUnprintableQuarters;
    top_ = job.DpiY() / kUnprintableQuarters;
    width_ = std::max(1, job.PageWidth() - 2 * left_);
    height_ = std::max(1, job.PageHeight() - 2 * top_);
    SetFont(font_);
}

void TextDevice::SetFont(const print::PrintFont& font) {
    font_ = font;
    metrics_ = job_.Metrics(font_);
    metrics_.lineHeight = std::max(1, metrics_.lineHeight);
    metrics_.averageWidth = std::max(1, metrics_.averageWidth);
}

void TextDevice::Write(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\0';
        if (i < text.size() && c != '\n' && c != '\f' && c != '\t' && c != '\r') continue;
        Piece(text.substr(start, i - start));
        start = i + 1;
        if (i == text.size()) break;
        if (c == '\n') {
            NewLine();
        } else if (c == '\f') {
            NewPage();
        } else if (c == '\t') {
            const int step = kTabCharacters * metrics_.averageWidth;
            x_ = (x_ / step + 1) * step;
            if (x_ > width_) NewLine();
        }
    }
}

void TextDevice::Piece(std::string_view text) {
    while (!text.empty()) {
        const int whole = job_.TextWidth(text, font_);
        widest_ = std::max(widest_, x_ + whole);
        std::size_t n = text.size();
        int width = whole;
        if (x_ + whole > width_) {
            // The longest beginning that still fits the line.
            std::size_t low = 0, high = text.size();
            while (low < high) {
                const std::size_t mid = (low + high + 1) / 2;
                if (x_ + job_.TextWidth(text.substr(0, mid), font_) <= width_) low = mid;
                else high = mid - 1;
            }
            n = low;
            // A line that holds not even one letter still takes one, so
            // that the text always goes on.
            if (n == 0 && x_ == 0) n = 1;
            if (n == 0) {
                NewLine();
                continue;
            }
            width = job_.TextWidth(text.substr(0, n), font_);
        }
        const std::string_view part = text.substr(0, n);
        if (!Blank(part)) {
            if (page_pending_) job_.NewPage();
            page_pending_ = false;
            job_.Text(left_ + x_, top_ + y_, part, font_);
            drawn_ = true;
        }
        x_ += width;
        text.remove_prefix(n);
        if (!text.empty()) NewLine();
    }
}

void TextDevice::NewLine() {
    x_ = 0;
    y_ += metrics_.lineHeight;
    if (y_ + metrics_.lineHeight > height_) NewPage();
}

void TextDevice::NewPage() {
    // The new sheet begins with the first text on it.
    if (drawn_) page_pending_ = true;
    drawn_ = false;
    x_ = 0;
    y_ = 0;
}

}  // namespace zido
