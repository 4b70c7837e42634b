// The manual window: a text per window in the program folder's "\NAVODY\",
// opened from every list window, entry dialog and standard dialog (Ctrl+F1).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form.h"

namespace zido {

namespace forms {
class Memo;
}

// The manual's name cleaned for a file name: blanks and diacritics removed,
// '"', '.', ':', '\', '/', '?', '*' become '_'.
std::string CleanManualName(std::string_view name);
// The lines of a manual file as shown: lines beginning with "&" removed.
std::vector<std::string> ManualLines(std::string_view content);

class TfHint : public forms::Form {
public:
    TfHint();
    void ShowManual(std::string_view folder, std::string_view name);
    const std::string& ManualFile() const { return file_; }
    bool Found() const { return found_; }

protected:
    void FormKeyDown(int& key, forms::ShiftState shift);
    void Memo1KeyDown(int& key, forms::ShiftState shift);
    void FormClose();

private:
    forms::Memo* Memo1 = nullptr;
    std::string folder_, name_, file_;
    bool found_ = false;
    bool editable_ = false;
};

TfHint& fHint();

}  // namespace zido
