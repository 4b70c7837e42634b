#include "platform/forms/screen_painter.h"

#include <algorithm>
#include <string>

#include "platform/forms/canvas.h"
#include "platform/forms/form.h"

namespace zido::forms {

namespace {

constexpr CellStyle kDesktop{kSilver, kBlack, false, false, false};
constexpr CellStyle kActiveTitle{kWhite, kNavy, true, false, false};
constexpr CellStyle kInactiveTitle{kWhite, kGray, false, false, false};
constexpr CellStyle kFrame{kBlack, kSilver, false, false, false};

// A front end that only draws, into a screen of cells in memory.
class BufferFront : public FrontEnd {
public:
    explicit BufferFront(ScreenSize size) : screen_(size) {}
    std::optional<Input> NextEvent(const WaitInfo&) override { return std::nullopt; }
    ScreenSize Size() const override { return screen_.Size(); }
    void DrawText(Cell at, const CellStyle& style, std::string_view text) override { screen_.Draw(at, style, text); }
    void PlaceCursor(std::optional<Cell>) override {}
    void Flush() override {}
    void Beep() override {}
    ScreenBuffer& Screen() { return screen_; }

private:
    ScreenBuffer screen_;
};

int CellsFor(int pixels, int cell) { return (std::max(pixels, 0) + cell - 1) / cell; }

}  // namespace

ScreenBuffer PaintWindowPicture(const Form& form) {
    // A screen just as large as the window: the window stands in its top
    // left corner, never compressed.
    const int least = form.Framed() ? 3 : 1;
    BufferFront front({std::max(least, CellsFor(form.Width(), kCellWidth)),
                       std::max(least, CellsFor(form.Height(), kCellHeight))});
    ScreenPainter painter(front);
    painter.PaintAlone(form);
    return std::move(front.Screen());
}

void ScreenPainter::Paint(const std::vector<Form*>& forms) {
    ScreenSize size = front_.Size();
    for (const Form* f : forms) KeepFocusInView(*f, size);
    std::optional<Cell> cursor = PaintAll(forms);
    // The focused control's own cursor (a list's current row, an edit's
    // caret) may stand beyond the view although the control is in it: the
    // view follows it.
    if (!forms.empty() && cursor_outside_ && !forms.back()->View().paged) {
        ScrollIntoView(*forms.back(), size, {cursor_outside_->col, cursor_outside_->row, 1, 1});
        cursor = PaintAll(forms);
    }
    front_.PlaceCursor(cursor);
}

std::optional<Cell> ScreenPainter::PaintAll(const std::vector<Form*>& forms) {
    ScreenSize size = front_.Size();
    cursor_outside_.reset();
    std::string blank(std::max(0, size.cols), ' ');
    for (int r = 0; r < size.rows; ++r) front_.DrawText({0, r}, kDesktop, blank);
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // A close box that a window above covers in part would leave its
        // end ("x]") beside that window's own close box or frame, where it
        // reads as a second close box of the window above: a close box
        // shows only where no window above covers any of it.
        const CellRect box = FormPlacement(*forms[i], size).CloseBox();
        bool closeBox = true;
        for (std::size_t above = i + 1; above < forms.size() && closeBox; ++above)
            closeBox = FormPlacement(*forms[above], size).Outer().Intersect(box).Empty();
        PaintForm(*forms[i], i + 1 == forms.size(), closeBox);
    }

    if (forms.empty()) return std::nullopt;
    const Form& top = *forms.back();
    const Control* focused = top.ActiveControl();
    if (!focused || !focused->Showing() || !focused->Usable()) return std::nullopt;
    FormPlacement place(top, size);
    Canvas canvas(front_, place.CellsOf(*focused), place.Client(), place, ClientOrigin(*focused));
    std::optional<Cell> at = focused->CursorCell(canvas);
    if (!at) return std::nullopt;
    Cell abs{canvas.Cells().col + at->col, canvas.Cells().row + at->row};
    if (canvas.Clip().Contains(abs)) return abs;
    if (place.ScrollRange() != Cell{} && !place.Client().Contains(abs)) cursor_outside_ = abs;
    return std::nullopt;
}

void ScreenPainter::PaintForm(const Form& form, bool active, bool closeBox) {
    FormPlacement place(form, front_.Size());
    CellRect outer = place.Outer();
    if (form.Framed()) {
        const CellStyle& title = active ? kActiveTitle : kInactiveTitle;
        const std::vector<std::string>& lines = place.CaptionLines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string bar(outer.cols, ' ');
            std::string caption = " " + lines[i];
            bar.replace(0, std::min(bar.size(), caption.size()), caption.substr(0, bar.size()));
            // The close box ends the caption row: a longer caption is cut before it.
            if (i == 0 && form.HasCloseBox() && outer.cols >= 6) bar.replace(outer.cols - 4, 4, closeBox ? "[x] " : "    ");
            front_.DrawText({outer.col, outer.row + static_cast<int>(i)}, title, bar);
        }
        for (int r = place.Client().row; r < outer.row + outer.rows - 1; ++r) {
            front_.DrawText({outer.col, r}, kFrame, "|");
            front_.DrawText({outer.col + outer.cols - 1, r}, kFrame, "|");
        }
        std::string bottom(outer.cols, '-');
        bottom.front() = bottom.back() = '+';
        front_.DrawText({outer.col, outer.row + outer.rows - 1}, kFrame, bottom);
        PaintScrollMarks(place);
    }
    Canvas client(front_, place.Client(), place.Client(), place, {0, 0});
    static_cast<const Control&>(form).Paint(client);
    PaintChildren(form, place, place.Client());
    // The key help at the foot of the view, in its own colours.
    if (const Control* help = place.KeyHelp()) {
        const CellRect foot = place.Foot();
        const CellStyle style = help->TextStyle();
        for (int r = 0; r < foot.rows; ++r) {
            std::string line = place.FootLines()[static_cast<std::size_t>(r)];
            line.resize(static_cast<std::size_t>(foot.cols), ' ');
            front_.DrawText({foot.col, foot.row + r}, style, line);
        }
    }
}

void ScreenPainter::PaintScrollMarks(const FormPlacement& place) {
    // An arrow on the frame where more of the form lies beyond the view.
    for (const ScrollMark& m : place.ScrollMarks()) front_.DrawText(m.cell, kFrame, std::string(1, m.mark));
}

void ScreenPainter::PaintChildren(const Container& box, const FormPlacement& place, CellRect clip) {
    for (const Control* c : box.PaintOrder()) {
        // The key help stands at the foot of the view instead.
        if (!c->Visible() || c == place.KeyHelp()) continue;
        CellRect cells = place.CellsOf(*c);
        Canvas canvas(front_, cells, clip, place, ClientOrigin(*c));
        c->Paint(canvas);
        if (auto* inner = dynamic_cast<const Container*>(c)) PaintChildren(*inner, place, clip.Intersect(cells));
    }
}

}  // namespace zido::forms
