#include "ui/dialogs/Tabule.h"

#include <algorithm>

#include "platform/forms/label.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// The lines stand 17 pixels apart in the platform's "Fixedsys"; a text row
// of the window model is a character cell high, so each line keeps a row
// of its own.
constexpr int kLinePitch = forms::kCellHeight;
constexpr int kLineHeight = 15;
constexpr int kLineLeft = 10;
constexpr int kCharWidth = 9;

}  // namespace

BoardLayout LayOutBoard(const std::array<std::string, kBoardLines>& lines) {
    BoardLayout layout;
    // Each shown line adds 20 pixels to the board and takes the next place
    // under the lines before it, so that every line lies within the board.
    int height = 5, longest = 0, count = 0;
    for (int i = 1; i <= kBoardLines; ++i) {
        const std::string& text = lines[static_cast<std::size_t>(i - 1)];
        if (text.empty()) continue;
        layout.lines.push_back({i, count * kLinePitch + 5});
        ++count;
        height += 20;
        longest = std::max(longest, static_cast<int>(text.size()));
    }
    layout.client_width = kCharWidth * longest;
    layout.client_height = height;
    return layout;
}

TfTabule::TfTabule() : Form("fTabule") {
    SetCaption("Tabule");
    SetClientSize(544, 375);
    SetKeyPreview(true);
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        SetModalResult(forms::ModalResult::kCancel);
        key = 0;
    });
    OnClose([this](forms::CloseAction&) { FreeLines(); });
}

TfTabule::~TfTabule() = default;

forms::Label* TfTabule::LineLabel(int line) const { return ControlAt(labels_, line); }

void TfTabule::FreeLines() { FreeControls(*this, labels_); }

void TfTabule::ShowBoard(int column, int row, std::string_view caption,
                         const std::array<std::string, kBoardLines>& lines) {
    FreeLines();
    DialogLook look = CurrentDialogLook();
    SetCaption(std::string(caption));
    BoardLayout layout = LayOutBoard(lines);
    count_ = 0;
    for (const BoardLine& line : layout.lines) {
        ++count_;
        auto& label = Add<forms::Label>("lRadek" + std::to_string(line.line));
        label.SetCaption(lines[static_cast<std::size_t>(line.line - 1)]);
        label.SetBounds(kLineLeft, line.top, label.Width(), kLineHeight);
        forms::Font font = label.GetFont();
        font.name = "Fixedsys";
        label.SetFont(font);
        labels_[static_cast<std::size_t>(line.line - 1)] = &label;
    }
    SetBounds(column * look.cell_width, row * look.cell_height, Width(), Height());
    SetClientSize(layout.client_width, layout.client_height);
    ShowModal();
    FreeLines();
}

TfTabule& fTabule() {
    static TfTabule window;
    return window;
}

void ShowBoard(int column, int row, std::string_view caption, const std::array<std::string, kBoardLines>& lines) {
    fTabule().ShowBoard(column, row, caption, lines);
}

}  // namespace zido
