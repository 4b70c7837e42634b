// A text of several lines with a caret; Enter starts a new line unless
// the memo is read-only. The text is the lines joined by CR LF.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace zido::forms {

class Memo : public Control {
public:
    explicit Memo(std::string name);

    std::string Text() const override;
    // Sets the lines from a text (split at CR LF, LF or CR); the caret goes to the start.
    void SetText(std::string text) override;
    const std::vector<std::string>& Lines() const { return lines_; }
    void SetLines(std::vector<std::string> lines);
    void AddLine(std::string line);
    void Clear() { SetLines({}); }
    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool on) { read_only_ = on; }

    int CaretLine() const { return line_; }
    int CaretColumn() const { return col_; }
    void SetCaret(int line, int column);
    // The first line shown.
    int TopLine() const { return top_; }

protected:
    bool TakesFocus() const override { return true; }
    bool TakesText() const override { return true; }
    bool KeyAction(int vk, ShiftState shift) override;
    bool CharAction(char ch) override;
    void MouseAction(MouseButton button, ShiftState shift, Cell at) override;
    void Paint(Canvas& canvas) const override;
    std::optional<Cell> CursorCell(const Canvas& canvas) const override;

private:
    int LineCount() const { return static_cast<int>(lines_.size()); }
    int LineLength(int line) const { return static_cast<int>(lines_[line].size()); }
    int PageRows() const;
    void KeepCaretShown(int rows) const;

    std::vector<std::string> lines_;
    bool read_only_ = false;
    int line_ = 0, col_ = 0;
    mutable int top_ = 0;
};

}  // namespace zido::forms
