// A window: a container with a caption, a position on the screen in pixels,
// key preview, the focus of its controls, and the events of a window (show,
// activate, close query, close, resize). A form is shown without waiting
// (Show: it stays up while the caller works) or modally (ShowModal: the
// application's modal loop runs until the form ends, and the end code comes
// back to the caller).
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/container.h"
#include "platform/forms/form_layout.h"
#include "platform/forms/modal_result.h"

namespace zido::forms {

// What closing does with a form: hide it, or keep it open (kNone).
enum class CloseAction { kNone, kHide };
// How a control came to the focus.
enum class FocusCause { kCode, kKeyboard, kMouse };

class Form : public Container {
public:
    using CloseHandler = std::function<void(CloseAction& action)>;
    using CloseQueryHandler = std::function<void(bool& can_close)>;

    explicit Form(std::string name);
    ~Form() override;

    std::string Caption() const { return Text(); }
    void SetCaption(std::string caption) { SetText(std::move(caption)); }
    int ClientWidth() const { return std::max(0, Width() - (framed_ ? kFrameWidth : 0)); }
    int ClientHeight() const { return std::max(0, Height() - (framed_ ? kFrameHeight : 0)); }
    void SetClientSize(int width, int height) {
        SetBounds(Left(), Top(), width + (framed_ ? kFrameWidth : 0), height + (framed_ ? kFrameHeight : 0));
    }
    // A form without a frame has no caption row (drop-down lists, menus).
    bool Framed() const { return framed_; }
    void SetFramed(bool framed) { framed_ = framed; }

    // With key preview the form sees every key before the focused control.
    bool KeyPreview() const { return key_preview_; }
    void SetKeyPreview(bool on) { key_preview_ = on; }
    // The close box of the caption row (the windows without border icons have none).
    bool HasCloseBox() const { return close_box_; }
    void SetCloseBox(bool on) { close_box_ = on; }
    // A form shown over another that leaves the screen's top row to the
    // caption of the one under it: never placed on that row, at most the
    // rest of the screen tall (a caption that wraps included).
    bool LeavesTopRow() const { return leaves_top_row_; }
    void SetLeavesTopRow(bool on) { leaves_top_row_ = on; }

    // Showing: true shows the form on top without waiting; false hides it.
    void SetVisible(bool visible) override;
    // Shows the form and runs the modal loop until it ends.
    ModalResult ShowModal();
    bool Modal() const { return modal_; }
    ModalResult GetModalResult() const { return modal_result_; }
    // Ends a modal form with a code (the loop closes it after the current
    // event, when the form agrees); on a form that is not modal it does nothing else.
    void SetModalResult(ModalResult result) { modal_result_ = result; }
    // A modal form ends with kCancel; another form asks its close query and
    // close handlers and hides.
    void Close();
    // The form on top, which gets the keys.
    bool Active() const;

    Control* ActiveControl() const { return focused_; }
    // While the focused control's exit handler runs: the control the focus
    // goes to, so that a check of several controls can tell leaving one of
    // them for another from leaving them all; nothing when the focus leaves
    // every control, and nothing at any other time.
    Control* FocusGoingTo() const { return changing_focus_ ? pending_focus_ : nullptr; }
    // The next control in tab order from a control (or from the start) that
    // can take the focus and has a tab stop; nothing when there is none.
    Control* NextControl(const Control* from, bool forward) const;
    void SelectNext(bool forward);
    // Draws the screen now, for windows that change while the caller works.
    void Repaint();
    // Where the view of the form stands on a screen smaller than the form:
    // a matter of the screen alone, which painting moves.
    FormView& View() const { return view_; }

    void OnShow(Notify h) { on_show_ = std::move(h); }
    void OnActivate(Notify h) { on_activate_ = std::move(h); }
    void OnClose(CloseHandler h) { on_close_ = std::move(h); }
    void OnCloseQuery(CloseQueryHandler h) { on_close_query_ = std::move(h); }
    // The screen changed its size while the form is shown (a window that
    // lays itself out to the screen does it again here).
    void OnScreenResize(Notify h) { on_screen_resize_ = std::move(h); }

protected:
    void Paint(Canvas& canvas) const override;
    // Just before the form shows (before its show event): a form that lays
    // out controls its descendants placed does it here.
    virtual void BeforeShow() {}

private:
    friend class Control;
    friend class Container;
    friend class Application;
    friend class EventRouter;

    void FocusControl(Control* target, FocusCause cause);
    void ControlGone(Control& control);
    // Asks the close query and close handlers; false keeps the form open.
    bool AgreesToClose();
    // The application's steps of showing and activating.
    void Shown();
    void Activated();
    void MarkShown(bool shown);
    void MarkModal(bool modal) { modal_ = modal; }

    Control* focused_ = nullptr;
    bool changing_focus_ = false;
    Control* pending_focus_ = nullptr;
    FocusCause pending_cause_ = FocusCause::kCode;
    bool key_preview_ = false;
    bool close_box_ = true;
    bool framed_ = true;
    bool leaves_top_row_ = false;
    bool modal_ = false;
    ModalResult modal_result_ = ModalResult::kNone;
    mutable FormView view_;
    Notify on_show_, on_activate_, on_screen_resize_;
    CloseHandler on_close_;
    CloseQueryHandler on_close_query_;
};

}  // namespace zido::forms
