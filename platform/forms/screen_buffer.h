// A screen of character cells in memory: what the script front end shows,
// kept so that a test reads it as a person would see it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/input.h"
#include "platform/forms/look.h"

namespace zido::forms {

class ScreenBuffer {
public:
    explicit ScreenBuffer(ScreenSize size) { Resize(size); }

    ScreenSize Size() const { return size_; }
    void Resize(ScreenSize size);
    // CP1250 text from a cell on, cut at the right edge.
    void Draw(Cell at, const CellStyle& style, std::string_view text);
    // One row, without the blanks at its end.
    std::string Row(int row) const;
    // The rows joined by line feeds, without blanks at their ends and
    // without empty rows at the end.
    std::string Text() const;
    CellStyle StyleAt(Cell at) const;
    // The cell where a text begins on the screen, searched row by row.
    std::optional<Cell> Find(std::string_view text) const;

private:
    struct Glyph {
        char ch = ' ';
        CellStyle style;
    };
    ScreenSize size_;
    std::vector<Glyph> cells_;
};

}  // namespace zido::forms
