#include "ui/dialogs/DirDialX.h"

#include <cctype>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/sort.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// Folder names are listed whole: a name cut short would lead to a folder
// that does not exist.
constexpr int kNameWidth = 256;
// The colour the path label takes when the dialog is activated.
constexpr forms::Colour kPathColour = 13158655;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

FolderStart SplitFolderStart(std::string_view start, EmptyStartPath empty) {
    FolderStart s;
    s.path = std::string(start);
    if (start.find(':') != std::string_view::npos) {
        s.drive = std::string(start.substr(0, 1));
        s.path = start.size() > 2 ? std::string(start.substr(2)) : std::string();
    }
    if (s.drive.empty()) s.drive = "c";
    if (s.path.empty() && empty == EmptyStartPath::kRoot) s.path = "\\";
    return s;
}

std::string CompleteFolderPath(std::string_view drive, std::string_view path) {
    std::string full = std::string(drive) + ":" + std::string(path);
    if (path.empty() || path.back() != '\\') full += '\\';
    return full;
}

std::string ParentFolder(std::string_view folder) {
    // A folder of this machine ('/home/mzdy/data/') parts its names with '/'.
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.remove_suffix(1);
    std::size_t cut = folder.find_last_of("\\/");
    if (cut == std::string_view::npos) return "\\";
    return std::string(folder.substr(0, cut + 1));
}

std::string OpenFolderLine(std::string_view path, std::string_view line) {
    if (line == ".") return "\\";
    if (line == "..") return ParentFolder(path);
    std::string next(path);
    if (next.empty() || next.back() != '\\') next += '\\';
    return next + std::string(line) + "\\";
}

std::vector<std::string> FolderLines(std::string_view mask, DotLines dots) {
    std::vector<std::string> lines;
    if (dots == DotLines::kWith) lines = {".", ".."};
    for (const std::string& name : ListFolders(mask, kNameWidth, kMaxListedFolders)) lines.push_back(UpperCz(name));
    SortWithCallbacks(
        static_cast<std::int32_t>(lines.size()),
        [&](std::int32_t i, std::int32_t j) { return lines[static_cast<std::size_t>(i - 1)] < lines[static_cast<std::size_t>(j - 1)]; },
        [&](std::int32_t i, std::int32_t j) { std::swap(lines[static_cast<std::size_t>(i - 1)], lines[static_cast<std::size_t>(j - 1)]); });
    return lines;
}

std::vector<std::string> DriveBoxItems() {
    std::vector<std::string> items;
    for (char letter : DriveLetters()) items.push_back(std::string(1, Lower(letter)) + ":");
    return items;
}

std::string DriveBoxItem(std::string_view drive) {
    return drive.empty() ? std::string() : std::string(1, Lower(drive[0])) + ":";
}

int TestDrive(std::string_view drive) {
    if (drive.empty() || DriveLetters().find(Upper(drive[0])) == std::string::npos) return kErrDriveNotReady;
    std::string host = HostPath(std::string(1, drive[0]) + ":\\a.a");
    os::File test;
    int rc = test.Open(host, os::OpenMode::CreateNew);
    if (rc == os::kErrFileExists) {
        // Somebody's own file of that name: it is not emptied by the test.
        host = os::TempPathBeside(host);
        rc = test.Open(host, os::OpenMode::CreateNew);
    }
    if (rc) return rc;
    rc = test.Close();
    int erased = os::RemoveFile(host);
    return rc ? rc : erased;
}

std::string DriveTestMessage(int code) {
    if (code == kErrDriveNotReady) return "Tato jednotka není připojena"_cp;
    return "V této jednotce došlo k chybě "_cp + std::to_string(code);
}

void OnEnterKey(forms::Control& control, std::function<void()> action) {
    control.OnKeyDown([action = std::move(action)](int& key, forms::ShiftState shift) {
        if (key != forms::kVkReturn || shift.Any()) return;
        key = 0;
        action();
    });
}

// ---- FolderDialog -------------------------------------------------------------

FolderDialog::FolderDialog(std::string name, int left, int top, int width, int height)
    : Form(std::move(name)),
      DriveComboBox1(Add<forms::ComboBox>("DriveComboBox1")),
      ListBox1(Add<forms::ListBox>("ListBox1")),
      Label1(Add<forms::Label>("Label1")),
      Button1(Add<forms::Button>("Button1")),
      Label2(Add<forms::Label>("Label2")) {
    SetCaption("Urči složku "_cp);
    SetBounds(left, top, width, height);
    SetKeyPreview(true);
    DriveComboBox1.SetStyle(forms::ComboStyle::kDropDownList);
    DriveComboBox1.SetBounds(8, 8, 265, 19);
    ListBox1.SetBounds(8, 36, 265, 149);
    Label1.SetBounds(8, 196, 0, 0);
    Label1.SetCaption("Vybraná složka:"_cp);
    Button1.SetBounds(232, 196, 43, 21);
    Button1.SetCaption("OK");
    Label2.SetBounds(8, 220, 0, 0);
    forms::Font bold = Label2.GetFont();
    bold.bold = true;
    bold.size = 10;
    Label2.SetFont(bold);
    DriveComboBox1.SetTabOrder(0);
    ListBox1.SetTabOrder(1);
    Button1.SetTabOrder(2);

    // The folders are what the user came for: the list has the keys first.
    OnShow([this] { ListBox1.SetFocus(); });
    DriveComboBox1.OnChange([this] { DriveComboBox1Change(); });
    Button1.OnClick([this] { Button1Click(); });
    OnKeyPress([this](char& key) { FormKeyPress(key); });
}

bool FolderDialog::Open(std::string_view caption, std::string_view start, EmptyStartPath empty) {
    confirmed_ = false;
    setting_up_ = true;
    entry_.clear();
    FolderStart s = SplitFolderStart(start, empty);
    drive_ = s.drive;
    path_ = s.path;
    DriveComboBox1.SetItems(DriveBoxItems());
    SelectDrive(drive_);
    setting_up_ = false;
    FillList();
    SetCaption(std::string(caption));
    ShowModal();
    // The lists read their folders by full paths, so the program's current
    // folder never changed and has nothing to be put back.
    return confirmed_;
}

void FolderDialog::SelectDrive(std::string_view drive) {
    std::string item = DriveBoxItem(drive);
    const std::vector<std::string>& items = DriveComboBox1.Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) {
            DriveComboBox1.SetItemIndex(static_cast<int>(i));
            return;
        }
    DriveComboBox1.SetText(item);
}

void FolderDialog::DriveComboBox1Change() {
    if (setting_up_) return;
    std::string chosen = DriveComboBox1.Text();
    int code = TestDrive(chosen);
    if (code) {
        ShowMessage(DriveTestMessage(code));
        SelectDrive(drive_);
        return;
    }
    drive_ = chosen.substr(0, 1);
    path_ = "\\";
    entry_.clear();
    FillList();
}

void FolderDialog::Button1Click() {
    path_ = CompleteFolderPath(drive_, path_);
    confirmed_ = true;
    SetModalResult(forms::ModalResult::kOk);
}

void FolderDialog::FormKeyPress(char& key) {
    if (key != forms::kVkEscape) return;
    key = 0;
    Close();
}

// ---- TfDirDialogX --------------------------------------------------------------

TfDirDialogX::TfDirDialogX() : FolderDialog("fDirDialogX", 487, 139, 484, 283) {
    OnActivate([this] { FormActivate(); });
    ListBox1.OnClick([this] { ListBox1Click(); });
}

bool TfDirDialogX::ChooseSubfolder(std::string_view caption, std::string_view start) {
    return Open(caption, start, EmptyStartPath::kKeep);
}

void TfDirDialogX::FillList() {
    folders_ = FolderLines(drive_ + ":" + std::string(kSuiteFolder) + "*.*", DotLines::kWithout);
    ListBox1.SetItems(folders_);
    Label2.SetCaption(drive_ + ":" + path_);
}

void TfDirDialogX::FormActivate() { Label2.SetColor(kPathColour); }

void TfDirDialogX::ListBox1Click() {
    if (ListBox1.ItemIndex() < 0) return;
    entry_ = ListBox1.Text();
    path_ = std::string(kSuiteFolder) + entry_ + "\\";
    FillList();
    // The list is the same after the refill: the chosen line stays
    // selected, so that the arrow keys go on from it.
    for (std::size_t i = 0; i < folders_.size(); ++i)
        if (folders_[i] == entry_) ListBox1.SetItemIndex(static_cast<int>(i));
}

TfDirDialogX& fDirDialogX() {
    static TfDirDialogX dialog;
    return dialog;
}

}  // namespace zido
