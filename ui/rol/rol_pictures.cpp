// The picture pane that follows the current row of a list window, and the
// text pane: where their files are, and how the mouse moves and sizes them.
#include <algorithm>

#include "platform/forms/image.h"
#include "platform/forms/memo.h"
#include "platform/forms/panel.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "ui/rol/rol.h"
#include "ui/rol/rol_internal.h"

namespace zido {

using namespace forms;

namespace {

// The picture shown while the scrambling switch is on: an unscrambled copy
// in the working folder.
constexpr std::string_view kUnscrambledPicture = "a.jpg";
// The size of the pane when the picture is not sized automatically.
constexpr int kPaneWidth = 326, kPaneHeight = 576;
// Within this many pixels of the picture's right and bottom edges a button
// sizes the pane instead of moving it.
constexpr int kResizeCorner = 20;
// The picture stands this many pixels inside the pane.
constexpr int kPaneBorder = 3;

}  // namespace

void TfRol::PictureKey(int row, std::string& key) { key = FormatNum("@@@@@@", row); }

void TfRol::PicturePath(int k, std::string& path) {
    path.clear();
    if (!PicturesOn) return;
    std::string key;
    PictureKey(CurrentRow, key);
    path = DataPath(key + "-" + FormatNum("@@", k) + ".jpg");
}

void TfRol::ShowPicture(int k) {
    Panel->SetVisible(false);
    if (!PicturesOn) return;
    std::string path;
    PicturePath(k, path);
    if (path.find(".jpg") == std::string::npos || FileSizeRetry(path) <= 2) return;
    if (ScrambleSwitch()) {
        // The stored picture stays scrambled; a copy is shown.
        if (CopyFileOver(path, kUnscrambledPicture) != 0) return;
        if (UnscrambleFile(kUnscrambledPicture) != 0) return;
        path = std::string(kUnscrambledPicture);
    }
    Image->SetPicture(path);
    Image->SetBounds(kPaneBorder, kPaneBorder, std::max(0, Panel->Width() - 2 * kPaneBorder),
                     std::max(0, Panel->Height() - 2 * kPaneBorder));
    Image->SetStretch(true);
    Panel->SetVisible(true);
}

void TfRol::ImageMouseDown(MouseButton button, ShiftState shift, int x, int y) {
    if (button == MouseButton::kRight && !shift.Any()) {
        image_auto_size_ = !image_auto_size_;
        if (image_auto_size_) {
            Panel->SetBounds(Panel->Left(), Panel->Top(), Image->Width() + 2 * kPaneBorder,
                             Image->Height() + 2 * kPaneBorder);
        } else {
            Panel->SetBounds(Panel->Left(), Panel->Top(), kPaneWidth, kPaneHeight);
            Image->SetBounds(Image->Left(), Image->Top(), kPaneWidth - 2 * kPaneBorder, kPaneHeight - 2 * kPaneBorder);
        }
        Image->SetStretch(true);
        return;
    }
    bool corner = x >= Image->Width() - kResizeCorner && y >= Image->Height() - kResizeCorner;
    image_drag_ = corner ? Drag::kResize : Drag::kMove;
    drag_x_ = x;
    drag_y_ = y;
}

void TfRol::ImageMouseMove(ShiftState, int x, int y) {
    if (image_drag_ == Drag::kMove) {
        Panel->SetBounds(Panel->Left() + x - drag_x_, Panel->Top() + y - drag_y_, Panel->Width(), Panel->Height());
    } else if (image_drag_ == Drag::kResize) {
        Panel->SetBounds(Panel->Left(), Panel->Top(), std::max(0, x), std::max(0, y));
        Image->SetBounds(Image->Left(), Image->Top(), std::max(0, x - 2 * kPaneBorder),
                         std::max(0, y - 2 * kPaneBorder));
    }
}

void TfRol::ImageMouseUp(MouseButton, ShiftState, int, int) {
    image_drag_ = Drag::kNone;
    ParSet(kWindowKeyFile, KeyName(" ImgTop"), FormatNum("@@@@@@", Panel->Top()));
    ParSet(kWindowKeyFile, KeyName(" ImgLeft"), FormatNum("@@@@@@", Panel->Left()));
    ParSet(kWindowKeyFile, KeyName(" ImgWidth"), FormatNum("@@@@@@", Panel->Width()));
    ParSet(kWindowKeyFile, KeyName(" ImgHeight"), FormatNum("@@@@@@", Panel->Height()));
}

void TfRol::ImageDblClick() { NextPicture(); }

void TfRol::MemoTextMouseDown(MouseButton, ShiftState, int x, int y) {
    text_drag_ = Drag::kMove;
    drag_x_ = x;
    drag_y_ = y;
}

void TfRol::MemoTextMouseMove(ShiftState, int x, int y) {
    if (text_drag_ != Drag::kMove) return;
    MemoText->SetBounds(MemoText->Left() + x - drag_x_, MemoText->Top() + y - drag_y_, MemoText->Width(),
                        MemoText->Height());
}

void TfRol::MemoTextMouseUp(MouseButton, ShiftState, int, int) {
    text_drag_ = Drag::kNone;
    ParSet(kWindowKeyFile, KeyName(" TextTop"), FormatNum("@@@@@@", MemoText->Top()));
    ParSet(kWindowKeyFile, KeyName(" TextLeft"), FormatNum("@@@@@@", MemoText->Left()));
}

}  // namespace zido
