// A picture pane. It holds the name of the picture it shows; a front end
// that cannot draw pictures shows the pane with that name in it, and under
// the name a short note about the picture when one is set (its size).
#pragma once

#include <string>

#include "platform/forms/control.h"

namespace zido::forms {

class Image : public Control {
public:
    explicit Image(std::string name);

    const std::string& Picture() const { return picture_; }
    void SetPicture(std::string path) { picture_ = std::move(path); }
    void ClearPicture() { picture_.clear(); }
    const std::string& Note() const { return note_; }
    void SetNote(std::string note) { note_ = std::move(note); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on) { stretch_ = on; }

protected:
    bool DrawnOnParent() const override { return true; }
    void Paint(Canvas& canvas) const override;

private:
    std::string picture_;
    std::string note_;
    bool stretch_ = false;
};

}  // namespace zido::forms
