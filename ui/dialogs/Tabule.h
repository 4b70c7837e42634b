// The information board (`ShowBoard`, window `TfTabule`): a caption and up
// to 20 lines in a fixed-pitch font, for instructions and key summaries.
// Esc closes it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form.h"

namespace zido {

namespace forms {
class Label;
}

inline constexpr int kBoardLines = 20;

// Where the lines of a board stand: the non-empty lines one under another
// in the order of their numbers (an empty line has no label), the board's
// client area 5 pixels and 20 more for each of them.
struct BoardLine {
    int line = 0;
    int top = 0;
};
struct BoardLayout {
    int client_width = 0;
    int client_height = 0;
    std::vector<BoardLine> lines;
};
BoardLayout LayOutBoard(const std::array<std::string, kBoardLines>& lines);

class TfTabule : public forms::Form {
public:
    TfTabule();
    ~TfTabule() override;

    void ShowBoard(int column, int row, std::string_view caption, const std::array<std::string, kBoardLines>& lines);

    int LineCount() const { return count_; }
    // The label of a line while the board is shown; nothing for an empty line.
    forms::Label* LineLabel(int line) const;

private:
    void FreeLines();

    int count_ = 0;
    std::array<forms::Label*, kBoardLines> labels_{};
};

// The one board window of the program.
TfTabule& fTabule();

// Shows the board at a character cell until Esc; empty lines are left out.
void ShowBoard(int column, int row, std::string_view caption, const std::array<std::string, kBoardLines>& lines);

}  // namespace zido
