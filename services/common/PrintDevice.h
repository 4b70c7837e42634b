// The printer opened as a text device: text written to it goes down the
// page line by line, as on a typewriter, in the font in effect.
//
// A line feed starts a new line, a form feed a new page, a tab advances to
// the next multiple of eight average character widths; text wider than the
// page continues on the next line and a full page continues on the next
// one. A carriage return is the first half of a line end and does nothing.
// A page is begun only when something is printed on it: a form feed on a
// page where nothing has been printed yet only goes back to the top of that
// page, so that a report beginning or ending with a form feed wastes no
// blank sheet.
#pragma once

#include <string_view>

#include "platform/print/print_job.h"

namespace zido {

class TextDevice {
public:
    // Writes onto the job's pages, within the printable area of the paper.
    explicit TextDevice(print::PrintJob& job);

    void SetFont(const print::PrintFont& font);
    const print::PrintFont& Font() const { return font_; }

    void Write(std::string_view text);
    void NewLine();
    void NewPage();

    // Where the next text goes, in dots of the printable area (tests).
    int X() const { return x_; }
    int Y() const { return y_; }
    int AreaLeft() const { return left_; }
    int AreaTop() const { return top_; }
    int AreaWidth() const { return width_; }
    // The widest line written so far as it would stand unwrapped, in dots
    // from the left of the printable area: wider than AreaWidth means some
    // line was wrapped.
    int Widest() const { return widest_; }

private:
    // Text without control characters, wrapped at the right edge.
    void Piece(std::string_view text);

    print::PrintJob& job_;
    print::PrintFont font_;
    print::FontMetrics metrics_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int x_ = 0, y_ = 0;
    int widest_ = 0;
    bool drawn_ = false;         // something visible stands on the current page
    bool page_pending_ = false;  // the next text begins a new page
};

}  // namespace zido
