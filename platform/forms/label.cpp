/*
 * Lays out a caption as rows of character cells. Lines splits the text, strips the accelerator
 * marks and wraps where that is asked for; SetText, OneRow and Paint all work from its result, so
 * the size and the drawing agree. The companion and the noted control are kept as a plain pointer
 * beside a weak life token, and the pointer is handed out only while the token has not expired.
 */
#include "platform/forms/label.h"

#include <algorithm>

#include "platform/forms/canvas.h"
#include "platform/forms/container.h"
#include "platform/forms/form_layout.h"

namespace zido::forms {

Label::Label(std::string name) : Control(std::move(name)) {
    SetTabStop(false);
    SetBounds(0, 0, 0, kCellHeight);
}

std::vector<std::string> SplitLines(std::string_view text) {
    // Starting with one empty line means that an empty text gives one line, and "a\r\n" gives "a"
    // and "".
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

std::vector<std::string> WrapLines(std::string_view text, int cols) {
    const std::size_t width = static_cast<std::size_t>(std::max(1, cols));
    std::vector<std::string> out;
    for (std::string line : SplitLines(text)) {
        while (line.size() > width) {
            // The search includes the position just past the last column: with width 2, "ab cd"
            // breaks at the blank at 2 into "ab" and "cd".
            std::size_t cut = line.find_last_of(' ', width);
            std::size_t next = cut;
            // A break at a leading blank would give an empty line, so it counts as no blank. The
            // slash stays on the upper line: "C:\data" at width 4 gives "C:\" and "data".
            if (cut == std::string::npos || cut == 0) {
                cut = line.find_last_of("\\/", width - 1);
                cut = cut == std::string::npos ? width : cut + 1;
                next = cut;
            } else {
                ++next;  // the blank at the break is not shown
            }
            std::string head = line.substr(0, cut);
            head.erase(head.find_last_not_of(' ') + 1);
            out.push_back(std::move(head));
            line.erase(0, next);
        }
        out.push_back(std::move(line));
    }
    return out;
}

void Label::SetText(std::string text) {
    Control::SetText(std::move(text));
    if (!auto_size_) return;
    // The text must be stored first, as Lines reads it back. With auto size on, Lines does not
    // wrap, so it does not depend on the width being worked out here.
    std::vector<std::string> lines = Lines();
    std::size_t widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.size());
    SetBounds(Left(), Top(), static_cast<int>(widest) * kCellWidth, static_cast<int>(lines.size()) * kCellHeight);
}

std::vector<std::string> Label::Lines() const {
    std::vector<std::string> lines = SplitLines(Text());
    // Marks go before wrapping, so that they take up no column.
    for (auto& l : lines) l = StripAccelerator(l);
    if (word_wrap_ && !auto_size_) {
        std::vector<std::string> wrapped;
        for (const std::string& l : lines)
            for (std::string& part : WrapLines(l, Width() / kCellWidth)) wrapped.push_back(std::move(part));
        return wrapped;
    }
    return lines;
}

bool Label::OneRow() const { return Lines().size() <= 1; }

void Label::SetCompanion(const Control* control) {
    companion_ = control;
    companion_life_ = control ? control->Life() : std::weak_ptr<void>();
}

const Control* Label::Companion() const { return companion_life_.expired() ? nullptr : companion_; }

void Label::SetNoteOf(const Control* control) {
    note_of_ = control;
    note_of_life_ = control ? control->Life() : std::weak_ptr<void>();
}

const Control* Label::NoteOf() const { return note_of_life_.expired() ? nullptr : note_of_; }

void Label::Paint(Canvas& canvas) const {
    CellStyle style = TextStyle();
    if (transparent_ && Parent()) style.background = Parent()->Color();
    std::vector<std::string> lines = Lines();
    for (int r = 0; r < static_cast<int>(lines.size()) && r < canvas.Rows(); ++r) canvas.Text(0, r, lines[r], style);
}

}  // namespace zido::forms
