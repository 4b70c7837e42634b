// The manual window: a text per window in the program folder's "\NAVODY\",
// opened from every list window, entry dialog and standard dialog (Ctrl+F1).
// The program folder is only read: a manual the user writes (F2) is kept in
// the data folder's "NAVODY\", shared by the stations of that data folder,
// and shown from there in place of the delivered one.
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
// What the manual window shows of a window that has no manual yet: that
// there is none, how one is written and the file it will be kept in.
std::vector<std::string> NoManualNote(std::string_view name, std::string_view file);
// The lines of a manual file as shown: lines beginning with "&" removed.
std::vector<std::string> ManualLines(std::string_view content);

class TfHint : public forms::Form {
public:
    TfHint();
    void ShowManual(std::string_view folder, std::string_view name);
    // The file shown (the user's own manual when there is one), and the
    // file the user's text is saved to.
    const std::string& ManualFile() const { return file_; }
    const std::string& OwnManualFile() const { return own_file_; }
    bool Found() const { return found_; }

protected:
    void FormKeyDown(int& key, forms::ShiftState shift);
    void Memo1KeyDown(int& key, forms::ShiftState shift);
    void FormClose();

private:
    forms::Memo* Memo1 = nullptr;
    std::string folder_, name_, file_, own_file_;
    bool found_ = false;
    bool editable_ = false;
};

TfHint& fHint();

}  // namespace zido
