#include "ui/dialogs/DirDial.h"

namespace zido {

TfDirDialog::TfDirDialog() : FolderDialog("fDirDialog", 120, 147, 297, 283) {
    ListBox1.OnClick([this] { ListBox1Click(); });
    ListBox1.OnDblClick([this] { OpenLine(); });
    OnEnterKey(ListBox1, [this] { OpenLine(); });
    // The marked folder joins the path before the path is completed.
    Button1.OnClick([this] { OkClick(); });
}

bool TfDirDialog::Choose(std::string_view caption, std::string_view start) {
    return Open(caption, start, EmptyStartPath::kRoot);
}

void TfDirDialog::FillFolderList() {
    folders_ = FolderLines(drive_ + ":" + path_ + "*.*", DotLines::kWith);
    ListBox1.SetItems(folders_);
    Label2.SetCaption(drive_ + ":" + path_ + entry_);
}

void TfDirDialog::ListBox1Click() {
    std::string line = ListBox1.Text();
    // "." and ".." are ways to move, not folders to take.
    entry_ = (line == "." || line == "..") ? std::string() : line;
    Label2.SetCaption(drive_ + ":" + path_ + entry_);
}

void TfDirDialog::OpenLine() {
    if (ListBox1.ItemIndex() < 0) return;
    path_ = OpenFolderLine(path_, ListBox1.Text());
    entry_.clear();
    FillFolderList();
}

void TfDirDialog::OkClick() {
    if (!entry_.empty()) path_ = OpenFolderLine(path_, entry_);
    entry_.clear();
    Button1Click();
}

TfDirDialog& fDirDialog() {
    static TfDirDialog dialog;
    return dialog;
}

bool ChooseFolder(std::string_view caption, std::string_view start) { return fDirDialog().Choose(caption, start); }

}  // namespace zido
