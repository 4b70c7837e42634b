// The folder choosers "Urči složku ": a drive box over a list of folders.
//
// TfDirDialogX picks one subfolder of the suite's folder "\or3\" of a drive
// (the restore looks there for the backups of another data folder);
// TfDirDialog (DirDial.h) browses the folders of a drive from a start path.
// Both are the same window over a drive box and a folder list, built once in
// FolderDialog: the caller passes a caption and a start path and reads
// afterwards whether the user confirmed, and the chosen path in Path().
//
// The rules the windows follow are plain functions, so that they are tested
// without a window: where a start path puts the dialog, how a folder line is
// opened, how a drive is tried before it is taken, and what the lists show.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"

namespace zido {

// The suite's folder in the root of a drive.
inline constexpr std::string_view kSuiteFolder = "\\or3\\";
// The folder lists show at most this many folders.
inline constexpr int kMaxListedFolders = 500;
// The error code of a drive that is not ready (not connected).
inline constexpr int kErrDriveNotReady = 21;

// Where a folder dialog starts: the drive letter and the path on the drive.
struct FolderStart {
    std::string drive;
    std::string path;
    bool operator==(const FolderStart&) const = default;
};
// What a start path without a path part gives: nothing, or the root.
enum class EmptyStartPath { kKeep, kRoot };

// A start path taken apart: with ':' its first character is the drive and
// the rest from its third character the path; without a drive, drive "c".
FolderStart SplitFolderStart(std::string_view start, EmptyStartPath empty);
// The full path the caller gets on OK: drive, ':', the path ending in '\'.
std::string CompleteFolderPath(std::string_view drive, std::string_view path);
// The folder without its last name; the root stays the root.
std::string ParentFolder(std::string_view folder);
// The path after a folder line is opened: "." the root, ".." one level up,
// a name one level down.
std::string OpenFolderLine(std::string_view path, std::string_view line);

// Whether a list shows "." and ".." before the folders.
enum class DotLines { kWithout, kWith };
// The folder lines of a list: the folders the mask finds (at most 500),
// upper-cased, with "." and ".." when asked, sorted by plain comparison.
std::vector<std::string> FolderLines(std::string_view mask, DotLines dots);

// The items of a drive box of the folder dialogs ("c:", "d:", ...) and the
// item that shows a drive letter.
std::vector<std::string> DriveBoxItems();
std::string DriveBoxItem(std::string_view drive);

// Tries a drive before a dialog takes it: a drive that is not present gives
// kErrDriveNotReady; otherwise a test file is made in its root and erased,
// and the result is the Windows code of that (0: the drive can be written).
// A file of the same name that is there already is left alone.
int TestDrive(std::string_view drive);
// The message that tells the user why a drive was refused.
std::string DriveTestMessage(int code);

// Enter without a modifier on a control (a list, the name field) runs an
// action in place of the control's own handling of the key.
void OnEnterKey(forms::Control& control, std::function<void()> action);

// The window both folder choosers are made of, with the state of one use.
class FolderDialog : public forms::Form {
public:
    bool Confirmed() const { return confirmed_; }
    const std::string& Drive() const { return drive_; }
    // The path on the drive; after OK the full path (drive, ':', path, '\').
    const std::string& Path() const { return path_; }
    // The list line last chosen.
    const std::string& Entry() const { return entry_; }

    // Fills the folder list from the state and shows the path.
    virtual void FillList() = 0;

protected:
    FolderDialog(std::string name, int left, int top, int width, int height);

    // Resets the state from the start path, fills the list, shows the
    // window modally and returns whether the user confirmed.
    bool Open(std::string_view caption, std::string_view start, EmptyStartPath empty);
    // A drive chosen in the drive box is tried first; a refused drive is
    // reported and the dialog keeps its drive.
    void DriveComboBox1Change();
    // OK: the path becomes the full path and the dialog ends confirmed.
    void Button1Click();
    void FormKeyPress(char& key);

    forms::ComboBox& DriveComboBox1;
    forms::ListBox& ListBox1;
    forms::Label& Label1;
    forms::Button& Button1;
    forms::Label& Label2;

    bool confirmed_ = false;
    bool setting_up_ = false;
    std::string drive_;
    std::string path_;
    std::string entry_;
    std::vector<std::string> folders_;

private:
    void SelectDrive(std::string_view drive);
};

// Picks a subfolder of "\or3\" of a drive.
class TfDirDialogX : public FolderDialog {
public:
    TfDirDialogX();

    // True when OK was pressed; the chosen path is then Path().
    bool ChooseSubfolder(std::string_view caption, std::string_view start);
    // Lists the subfolders of "\or3\" of the drive, whatever folder was clicked.
    void FillList() override;

private:
    void FormActivate();
    void ListBox1Click();
};

// The program's one folder chooser of the suite's folder.
TfDirDialogX& fDirDialogX();

}  // namespace zido
