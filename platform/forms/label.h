// A fixed text. A caption may hold several lines (CR LF or LF between
// them); an accelerator mark '&' is not shown. With auto size (the default)
// the label takes the width and height of its text when the text is set.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace zido::forms {

class Label : public Control {
public:
    explicit Label(std::string name);

    std::string Caption() const { return Text(); }
    void SetCaption(std::string caption) { SetText(std::move(caption)); }
    void SetText(std::string text) override;
    bool AutoSize() const { return auto_size_; }
    void SetAutoSize(bool on) { auto_size_ = on; }
    // A label of a fixed size (auto size off) with word wrap breaks its text
    // into lines of its width (WrapLines) and shows those its rows hold.
    bool WordWrap() const { return word_wrap_; }
    void SetWordWrap(bool on) { word_wrap_ = on; }
    // A transparent label shows the colour of what lies under it.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; }
    // The lines of the caption as shown.
    std::vector<std::string> Lines() const;
    // The one-row control (an edit field) that the label captions. A
    // one-row label stands on the row of cells of that control, so that a
    // caption placed a few pixels below its field is never drawn a row
    // below it. Nothing: the label's own place decides.
    void SetCompanion(const Control* control);
    const Control* Companion() const;
    // The control whose note the label is: a text shown beside a field (the
    // name of the code it holds, what its values mean). A view that follows
    // the focus brings the note into sight with its field. Nothing: the
    // label is no field's note.
    void SetNoteOf(const Control* control);
    const Control* NoteOf() const;

protected:
    bool DrawnOnParent() const override { return true; }
    bool OneRow() const override;
    void Paint(Canvas& canvas) const override;

private:
    bool auto_size_ = true;
    bool word_wrap_ = false;
    bool transparent_ = false;
    const Control* companion_ = nullptr;
    std::weak_ptr<void> companion_life_;
    const Control* note_of_ = nullptr;
    std::weak_ptr<void> note_of_life_;
};

// Splits a text at CR LF, LF or CR.
std::vector<std::string> SplitLines(std::string_view text);
// The lines of a text each broken into lines of at most cols characters:
// after the last blank that lets a line fit, else (a long name without
// blanks) after its last backslash or slash that does, else at cols.
std::vector<std::string> WrapLines(std::string_view text, int cols);

}  // namespace zido::forms
