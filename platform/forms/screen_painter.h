// Draws the shown windows onto a front end: the desktop, then each window
// bottom to top with its caption row, frame, client area and controls, and
// places the text cursor at the focused control of the window on top.
#pragma once

#include <optional>
#include <vector>

#include "platform/forms/form_layout.h"
#include "platform/forms/front_end.h"
#include "platform/forms/screen_buffer.h"

namespace zido::forms {

class Container;
class Form;

class ScreenPainter {
public:
    explicit ScreenPainter(FrontEnd& front) : front_(front) {}
    void Paint(const std::vector<Form*>& forms);
    // One window alone, as the active one, without the text cursor.
    void PaintAlone(const Form& form) { PaintForm(form, true, true); }

private:
    // Paints the screen once; the cursor of the focused control, when it is
    // in sight (cursor_outside_ tells where it stands when it is beyond a
    // scrolled view).
    std::optional<Cell> PaintAll(const std::vector<Form*>& forms);
    // `closeBox`: whether the close box shows (a window above covers none
    // of it).
    void PaintForm(const Form& form, bool active, bool closeBox);
    void PaintScrollMarks(const FormPlacement& place);
    void PaintChildren(const Container& box, const FormPlacement& place, CellRect clip);

    FrontEnd& front_;
    std::optional<Cell> cursor_outside_;
};

}  // namespace zido::forms

namespace zido::forms {

// The picture of one window alone, as a screen of cells of its own size:
// its caption row, frame, client area and controls as the screen shows
// them, wherever the window stands and whatever covers it.
ScreenBuffer PaintWindowPicture(const Form& form);

}  // namespace zido::forms
