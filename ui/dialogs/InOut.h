// The program's file chooser "Vstup - Výstup", through which modules let the
// user name an input or output file: a drive box, a folder field, a file-name
// field and one list of the folder's entries that the user walks through
// with the keyboard. A caller prepares it with a caption and a start path,
// shows it modally and reads its state: Confirmed(), then FullName() (or
// Drive() + Folder() + FileName()).
//
// The list shows a file by its name and a folder by '\' and its name, "\."
// (the root) and "\.." (one level up) included. A double click, or Enter, on
// an entry moves to it (with none chosen, to the entry the list marks, its
// first): into a folder, or the file's name into the name field. The name
// field may hold a mask ("*.txt"): the list then shows only what matches,
// and a mask is never taken as the chosen file; OK with no file named
// takes the file the list marks when the list was the last place used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"

namespace zido {

// A start path taken apart: the drive ("C:", may be empty), the folder on
// the drive (beginning and ending with '\'; the current folder when the
// start has none) and the file name or mask.
struct InOutStart {
    std::string drive;
    std::string folder;
    std::string name;
    bool operator==(const InOutStart&) const = default;
};
// currentFolder is the program's current folder in the program's spelling.
InOutStart SplitInOutStart(std::string_view start, std::string_view currentFolder);
// The program's current folder in the program's spelling: '\' between the
// names and at the end.
std::string ProgramCurrentFolder();

// The logical drives as a mask (bit 0 = A) and the drive box's items for it
// ("A:" to "Z:").
std::uint32_t LogicalDriveMask();
std::vector<std::string> DriveMaskItems(std::uint32_t drives);

// What an entry of the list stands for.
enum class EntryKind { kRoot, kUp, kFolder, kFile };
EntryKind KindOfEntry(std::string_view entry);
// The entries the search of a mask (folder and name or mask) finds, as the
// list shows them: folders first, then files, each in Czech order without
// regard to case.
std::vector<std::string> EntryLines(std::string_view mask);
// Whether a file name is a mask rather than the name of one file.
bool IsFileMask(std::string_view name);

class TfInOut : public forms::Form {
public:
    TfInOut();

    // Sets the dialog up from a start path that may hold a drive, a folder
    // and a file name or mask; the caller then shows it modally.
    void Prepare(std::string_view caption, std::string_view start);
    // Shows the list and the fields anew from the state.
    void Refresh();

    bool Confirmed() const { return confirmed_; }
    std::uint32_t Drives() const { return drives_; }
    const std::string& Drive() const { return drive_; }
    const std::string& Folder() const { return folder_; }
    const std::string& FileName() const { return file_name_; }
    // Drive + folder + file name as the lime label showed it.
    const std::string& FullName() const { return full_name_; }

private:
    // Moving in the list: the entry goes into the name field, then the
    // folder or the file name changes.
    void MoveTo(std::string entry);
    // The entry chosen in the list, or with none chosen the one it marks.
    std::optional<std::string> MarkedEntry() const;
    void ListBox1DblClick();
    void Button1Click();
    void eSoubEnter();
    void eSoubExit();
    void eSoubChange();
    void ePathExit();
    void ComboBox1Change();
    void ComboBox1Exit();
    void FormKeyPress(char& key);
    // A new drive: its root is listed and the list gets the focus.
    void TakeDrive(std::string drive);

    forms::Label& Label3;
    forms::ComboBox& ComboBox1;
    forms::Label& Label2;
    forms::Edit& ePath;
    forms::Label& Label1;
    forms::Edit& eSoub;
    forms::Label& Label6;
    forms::ListBox& ListBox1;
    forms::Button& Button1;
    forms::Label& Label4;
    forms::Label& Label5;

    std::uint32_t drives_ = 0;
    std::string drive_;
    std::string file_name_;
    std::string full_name_;
    std::string folder_;
    bool confirmed_ = false;
    // Whether the list was the last place the user stood in.
    bool list_marked_ = false;
};

// The program's one file chooser.
TfInOut& fInOut();

// The chooser prepared with a caption and a start path and shown: the path
// of the file chosen, or nothing when it was left, no name was given or the
// name is a mask.
std::optional<std::string> ChooseFile(std::string_view caption, std::string_view start);

}  // namespace zido
