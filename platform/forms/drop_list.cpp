/*
 * Shows items as a frameless modal form and returns the index of the chosen one, or -1. DropDown
 * measures the items, fits the form into the work area and runs it. The form turns keys and clicks
 * into moves of the current row, which its one view keeps and paints. Enter, a click and an
 * accelerator letter all end in Choose, which sets the result. Form and view read the caller's
 * item list in place, so it must stay unchanged while the list is open.
 */
#include "platform/forms/drop_list.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/form.h"

namespace zido::forms {

namespace {

// The items, one per row, the current one highlighted.
class DropView : public Control {
public:
    explicit DropView(std::string name) : Control(std::move(name)) { SetDefaultColour(kWindowColour); }

    void Setup(const std::vector<DropItem>* items, int current) {
        items_ = items;
        current_ = current;
    }
    int Current() const { return current_; }
    int Count() const { return static_cast<int>(items_->size()); }
    bool Usable(int i) const { return i >= 0 && i < Count() && (*items_)[i].enabled && !(*items_)[i].separator; }
    // The next usable item from the current one, round the list.
    void Step(int direction) {
        for (int k = 1; k <= Count(); ++k) {
            // Adding Count before the second remainder keeps the index from going negative: from
            // item 0 of 5, a step of -1 gives 4. The current item is tried last, and if no item is
            // usable it stays.
            int i = ((current_ + direction * k) % Count() + Count()) % Count();
            if (Usable(i)) {
                current_ = i;
                return;
            }
        }
    }

protected:
    bool TakesFocus() const override { return true; }
    void MouseAction(MouseButton, ShiftState, Cell at) override {
        // A disabled item may become current, but Choose will not take it; a separator cannot be
        // pressed into being current.
        if (at.row >= 0 && at.row < Count() && !(*items_)[at.row].separator) current_ = at.row;
    }
    void Paint(Canvas& canvas) const override {
        CellStyle style = TextStyle();
        canvas.Fill(style);
        for (int r = 0; r < Count() && r < canvas.Rows(); ++r) {
            const DropItem& item = (*items_)[r];
            int cols = canvas.Cols();
            if (item.separator) {
                CellStyle line = style;
                line.foreground = kGray;
                canvas.Text(0, r, std::string(static_cast<std::size_t>(std::max(cols, 0)), '-'), line);
                continue;
            }
            CellStyle s = style;
            if (!item.enabled) s.foreground = kGray;
            if (r == current_) {
                s.background = kHighlight;
                if (item.enabled) s.foreground = kWhite;
            }
            std::string line = " " + StripAccelerator(item.text);
            // Padded to the full width so that the highlight covers the whole row.
            line.resize(std::max<std::size_t>(line.size(), cols), ' ');
            // The note stands at the right with one blank after it: in 20 columns a note of 6
            // takes columns 13 to 18. Without room for it, it is left out.
            if (!item.note.empty() && cols > static_cast<int>(item.note.size()) + 1)
                line.replace(cols - item.note.size() - 1, item.note.size(), item.note);
            canvas.Text(0, r, line, s);
        }
    }
    std::optional<Cell> CursorCell(const Canvas&) const override { return Cell{0, std::max(current_, 0)}; }

private:
    const std::vector<DropItem>* items_ = nullptr;
    int current_ = -1;
};

class DropListForm : public Form {
public:
    DropListForm(const std::vector<DropItem>& items, int current) : Form("DropList"), items_(items) {
        SetFramed(false);
        SetKeyPreview(true);
        view_.Setup(&items_, current);
        // A start at -1 or on a disabled item moves on to the next usable one.
        if (!view_.Usable(current)) view_.Step(1);
        OnKeyDown([this](int& key, ShiftState shift) { Key(key, shift); });
        OnKeyPress([this](char& ch) { Letter(ch); });
        view_.OnClick([this] { Choose(); });
    }
    int Chosen() const { return chosen_; }
    DropView& View() { return view_; }

private:
    void Key(int& key, ShiftState shift) {
        if (shift.alt) return;
        switch (key) {
            case kVkUp: view_.Step(-1); break;
            case kVkDown: view_.Step(1); break;
            case kVkHome:
                // From -1 the first step forward tries item 0.
                view_.Setup(&items_, -1);
                view_.Step(1);
                break;
            case kVkEnd:
                // Starts from 0, not -1: one step back from 0 wraps to the last item, while from
                // -1 it would reach the last but one.
                view_.Setup(&items_, 0);
                view_.Step(-1);
                break;
            case kVkReturn: Choose(); break;
            case kVkEscape: SetModalResult(ModalResult::kCancel); break;
            default: return;
        }
        // Consumes the keys handled above; the default case returns earlier and leaves its key
        // alone.
        key = 0;
    }
    void Letter(char& ch) {
        // Raises ASCII letters only, matching what AcceleratorOf does with the caption's letter.
        char up = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        for (int i = 0; i < view_.Count(); ++i) {
            if (view_.Usable(i) && AcceleratorOf(items_[i].text) == up) {
                view_.Setup(&items_, i);
                Choose();
                ch = 0;
                return;
            }
        }
    }
    void Choose() {
        // With no usable current item the list stays open.
        if (!view_.Usable(view_.Current())) return;
        chosen_ = view_.Current();
        SetModalResult(ModalResult::kOk);
    }

    const std::vector<DropItem>& items_;
    DropView& view_ = Add<DropView>("Items");
    // Stays -1 when Escape closes the list.
    int chosen_ = -1;
};

}  // namespace

int DropDown(const std::vector<DropItem>& items, int current, int screen_x, int screen_y, int min_width) {
    if (items.empty()) return -1;
    DropListForm form(items, current);
    std::size_t widest = 0;
    for (const DropItem& item : items)
        if (!item.separator)
            widest =
                std::max(widest, StripAccelerator(item.text).size() + (item.note.empty() ? 0 : item.note.size() + 2));
    // The 2 extra cells are the blank before the text and the one at the right edge. Text of 4 and
    // a note of 6 need 4 + 6 + 2, so 14 cells in all.
    int width = std::max(min_width, static_cast<int>(widest + 2) * kCellWidth);
    int height = static_cast<int>(items.size()) * kCellHeight;
    Application& app = App();
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a list
    // wider than the work area starts at 0.
    int x = std::clamp(screen_x, 0, std::max(0, app.WorkAreaWidth() - width));
    int y = std::clamp(screen_y, 0, std::max(0, app.WorkAreaHeight() - height));
    form.SetBounds(x, y, width, height);
    form.View().SetBounds(0, 0, width, height);
    form.ShowModal();
    return form.Chosen();
}

}  // namespace zido::forms
