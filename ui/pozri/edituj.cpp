// The one-line editor of the report viewer.
#include "ui/pozri/edituj.h"

#include <algorithm>

#include "platform/forms/keys.h"
#include "platform/forms/look.h"

namespace zido {

using namespace forms;

namespace {

// Pixels of one character in the editor's fixed-pitch font, and its height.
constexpr int kCharWidth = 8;
constexpr int kEditorHeight = 18;
// The colour behind the text (the platform's colour of highlighted text)
// and behind the character under the cursor (its grey text colour).
constexpr Colour kEditorPaper = kWindowColour;
constexpr Colour kCursorPaper = kGray;

// Characters that typing takes: the printable ASCII range up to 'z' and the
// code page's letters and signs from 129 to 254.
bool Typeable(unsigned char c) { return (c >= 32 && c <= 122) || (c >= 129 && c <= 254); }

}  // namespace

TfEdituj::TfEdituj() : Form("fEdituj") {
    SetFramed(false);
    SetCloseBox(false);
    SetColor(kEditorPaper);
    Font font = GetFont();
    font.name = "Fixedsys";
    font.colour = kBlack;
    SetFont(font);
    lText = &Add<Label>("lText");
    lText->SetAutoSize(false);
    lCursor = &Add<Label>("lCursor");
    lCursor->SetAutoSize(false);
    lCursor->SetColor(kCursorPaper);
    OnActivate([this] { FormActivate(); });
    OnKeyDown([this](int& key, ShiftState shift) { FormKeyDown(key, shift); });
    OnKeyPress([this](char& ch) { FormKeyPress(ch); });
}

void TfEdituj::init(int left, int top, int column, int width, int start, std::string text) {
    text_ = std::move(text);
    width_ = std::max(width, 1);
    start_ = std::max(start, 1);
    column_ = std::clamp(column, 1, width_);
    length_ = static_cast<int>(text_.size());
    start_length_ = length_;
    last_key_ = 0;
    insert_ = false;
    SetBounds(left, top, width_ * kCharWidth + 2, kEditorHeight);
    vysvit();
}

void TfEdituj::vysvit() {
    std::string shown;
    if (start_ <= length_) shown = text_.substr(static_cast<std::size_t>(start_ - 1), static_cast<std::size_t>(width_));
    shown.resize(static_cast<std::size_t>(width_), ' ');
    lText->SetBounds(1, 1, width_ * kCharWidth, kEditorHeight - 2);
    lText->SetText(shown);
    lCursor->SetBounds(column_ * kCharWidth - 7, 1, kCharWidth, kEditorHeight - 2);
    lCursor->SetText(std::string(1, shown[static_cast<std::size_t>(column_ - 1)]));
}

void TfEdituj::FormActivate() { vysvit(); }

void TfEdituj::StepRight() {
    if (column_ < width_) ++column_;
    else ++start_;
}

void TfEdituj::FormKeyDown(int& key, ShiftState) {
    last_key_ = key;
    // The text position of the cursor, from 1.
    const int at = start_ + column_ - 1;
    switch (key) {
        case kVkInsert: insert_ = !insert_; break;
        case kVkEscape:
        case kVkReturn:
        case kVkDown:
        case kVkUp:
            key = 0;
            Close();
            return;
        case kVkLeft:
            if (column_ > 1) --column_;
            else if (start_ > 1) --start_;
            break;
        case kVkRight:
            if (column_ < width_) ++column_;
            else if (start_ + column_ - 1 < length_) ++start_;
            break;
        case kVkBack:
            if (column_ > 1) {
                if (insert_ && at - 1 <= length_) text_.erase(static_cast<std::size_t>(at - 2), 1);
                --column_;
            }
            break;
        case kVkDelete:
            if (insert_ && column_ < width_ && at <= length_) text_.erase(static_cast<std::size_t>(at - 1), 1);
            break;
        case FunctionKey(8): text_.assign(static_cast<std::size_t>(length_), ' '); break;
        default: return;
    }
    length_ = static_cast<int>(text_.size());
    key = 0;
    vysvit();
}

void TfEdituj::FormKeyPress(char& ch) {
    const auto c = static_cast<unsigned char>(ch);
    ch = 0;
    if (!Typeable(c)) return;
    const auto at = static_cast<std::size_t>(start_ + column_ - 1);
    if (insert_) {
        // A cursor past the end of a shortened text types after blanks.
        if (text_.size() < at - 1) text_.resize(at - 1, ' ');
        text_.insert(at - 1, 1, static_cast<char>(c));
    } else {
        if (text_.size() < at) text_.resize(at, ' ');
        text_[at - 1] = static_cast<char>(c);
    }
    StepRight();
    if (text_.size() > static_cast<std::size_t>(start_length_)) text_.resize(static_cast<std::size_t>(start_length_));
    length_ = static_cast<int>(text_.size());
    vysvit();
}

TfEdituj& fEdituj() {
    static TfEdituj window;
    return window;
}

}  // namespace zido
