// The folder chooser that browses the folders of a drive from a start path
// (the accounting export asks for its folder with it). It is the window of
// the folder choosers (DirDialX.h) with a list of ".", ".." and the
// subfolders of the current path:
// - a click or an arrow key marks a folder, and the path label shows it
//   after the path;
// - a double click or Enter opens the line: "." goes to the root, ".." one
//   level up, a folder one level down;
// - OK takes the path, with the marked folder when there is one;
// - Esc or the close box leave the dialog unconfirmed.
#pragma once

#include <string_view>

#include "ui/dialogs/DirDialX.h"

namespace zido {

class TfDirDialog : public FolderDialog {
public:
    TfDirDialog();

    void FillList() override { FillFolderList(); }
    // Lists ".", ".." and the subfolders of the path and shows the path with
    // the marked folder.
    void FillFolderList();

    // Shows the dialog from a start path; true when OK was pressed.
    bool Choose(std::string_view caption, std::string_view start);

private:
    void ListBox1Click();
    void OpenLine();
    void OkClick();
};

// The program's one folder-browsing chooser.
TfDirDialog& fDirDialog();

// Shows fDirDialog; true when OK was pressed, the full chosen path is then
// fDirDialog().Path().
bool ChooseFolder(std::string_view caption, std::string_view start);

}  // namespace zido
