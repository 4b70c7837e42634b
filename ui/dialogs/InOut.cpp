#include "ui/dialogs/InOut.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/fileops.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/DirDialX.h"

namespace zido {

namespace {

// Names are listed whole and without a limit of count, as the platform's
// search delivers them.
constexpr int kNameWidth = 256;
constexpr int kAllEntries = std::numeric_limits<int>::max();
constexpr forms::Colour kLime = 0x00FF00;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A folder as the chooser keeps it: ending in one separator. A folder of
// this machine ('/home/mzdy/data/') keeps its '/', and the '\' a folder
// name put after it ('/home/mzdy/data/\') is not shown twice.
std::string ChooserFolder(std::string folder) {
    for (std::size_t at; (at = folder.find("/\\")) != std::string::npos;) folder.erase(at + 1, 1);
    if (folder.empty() || !IsSeparator(folder.back())) folder += '\\';
    return folder;
}

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// Sorts lines without regard to case in the Czech order; equal lines keep
// their order.
void SortLines(std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, std::string>> keyed;
    for (std::string& line : lines) keyed.emplace_back(CzechSortKey(UpperCz(line)), std::move(line));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    lines.clear();
    for (auto& k : keyed) lines.push_back(std::move(k.second));
}

}  // namespace

InOutStart SplitInOutStart(std::string_view start, std::string_view currentFolder) {
    InOutStart s;
    if (HasDrive(start)) s.drive = std::string(start.substr(0, 2));
    std::size_t cut = start.find_last_of("\\/:");
    std::string folder = cut == std::string_view::npos ? std::string() : std::string(start.substr(0, cut + 1));
    s.name = cut == std::string_view::npos ? std::string(start) : std::string(start.substr(cut + 1));
    if (folder.empty()) folder = std::string(currentFolder);
    folder = ChooserFolder(std::move(folder));
    if (HasDrive(folder)) {
        if (s.drive.empty()) s.drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    s.folder = folder;
    return s;
}

std::string ProgramCurrentFolder() {
    std::string folder = Utf8ToCp1250(os::CurrentFolder());
    std::replace(folder.begin(), folder.end(), '/', '\\');
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

std::uint32_t LogicalDriveMask() {
    std::uint32_t mask = 0;
    for (char letter : DriveLetters())
        if (letter >= 'A' && letter <= 'Z') mask |= 1u << (letter - 'A');
    return mask;
}

std::vector<std::string> DriveMaskItems(std::uint32_t drives) {
    std::vector<std::string> items;
    for (int bit = 0; bit < 26; ++bit)
        if (drives & (1u << bit)) items.push_back(std::string(1, static_cast<char>('A' + bit)) + ":");
    return items;
}

EntryKind KindOfEntry(std::string_view entry) {
    if (entry == "\\.") return EntryKind::kRoot;
    if (entry == "\\..") return EntryKind::kUp;
    if (!entry.empty() && entry.front() == '\\') return EntryKind::kFolder;
    return EntryKind::kFile;
}

bool IsFileMask(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

std::vector<std::string> EntryLines(std::string_view mask) {
    std::size_t cut = mask.find_last_of("\\:");
    std::string_view name = cut == std::string_view::npos ? mask : mask.substr(cut + 1);
    std::vector<std::string> folders;
    // The folder itself and its parent answer only a mask that every name
    // matches, as the platform's search finds them.
    if (name == "*" || name == "*.*") folders = {"\\.", "\\.."};
    for (const std::string& f : ListFolders(mask, kNameWidth, kAllEntries)) folders.push_back("\\" + f);
    std::vector<std::string> files = ListFiles(mask, kNameWidth, kAllEntries);
    SortLines(folders);
    SortLines(files);
    folders.insert(folders.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    return folders;
}

TfInOut::TfInOut()
    : Form("fInOut"),
      Label3(Add<forms::Label>("Label3")),
      ComboBox1(Add<forms::ComboBox>("ComboBox1")),
      Label2(Add<forms::Label>("Label2")),
      ePath(Add<forms::Edit>("ePath")),
      Label1(Add<forms::Label>("Label1")),
      eSoub(Add<forms::Edit>("eSoub")),
      Label6(Add<forms::Label>("Label6")),
      ListBox1(Add<forms::ListBox>("ListBox1")),
      Button1(Add<forms::Button>("Button1")),
      Label4(Add<forms::Label>("Label4")),
      Label5(Add<forms::Label>("Label5")) {
    SetCaption("Vstup - Výstup"_cp);
    SetBounds(200, 120, 369, 353);
    SetKeyPreview(true);

    Label3.SetBounds(8, 8, 0, 0);
    Label3.SetCaption("Disk");
    // The drive box offers the drives of its list only: a drive cannot be
    // typed that is not there.
    ComboBox1.SetStyle(forms::ComboStyle::kDropDownList);
    ComboBox1.SetBounds(64, 6, 64, 21);
    Label2.SetBounds(8, 34, 0, 0);
    Label2.SetCaption("Složka"_cp);
    ePath.SetBounds(64, 32, 289, 21);
    Label1.SetBounds(8, 60, 0, 0);
    Label1.SetCaption("Název soubor"_cp);
    eSoub.SetBounds(112, 58, 160, 21);
    Label6.SetBounds(280, 60, 0, 0);
    Label6.SetCaption("*.*");
    ListBox1.SetBounds(8, 86, 345, 162);
    Button1.SetBounds(8, 256, 75, 25);
    Button1.SetCaption("OK");
    Label4.SetBounds(8, 290, 0, 0);
    forms::Font bold = Label4.GetFont();
    bold.bold = true;
    Label4.SetFont(bold);
    Label4.SetCaption("Soubor");
    // The whole name breaks into two rows down to the foot of the window
    // rather than running out of its frame.
    Label5.SetAutoSize(false);
    Label5.SetWordWrap(true);
    Label5.SetBounds(64, 290, ClientWidth() - 64 - 8, 2 * forms::kCellHeight);
    Label5.SetColor(kLime);

    ComboBox1.SetTabOrder(0);
    ePath.SetTabOrder(1);
    eSoub.SetTabOrder(2);
    ListBox1.SetTabOrder(3);
    Button1.SetTabOrder(4);

    OnShow([this] {
        list_marked_ = true;
        ListBox1.SetFocus();
    });
    // The list's marked entry is what OK takes while the list was the last
    // place the user stood in; a field entered since has the word.
    ListBox1.OnEnter([this] { list_marked_ = true; });
    for (forms::Control* field : {static_cast<forms::Control*>(&eSoub), static_cast<forms::Control*>(&ePath),
                                  static_cast<forms::Control*>(&ComboBox1)})
        field->OnEnter([this] { list_marked_ = false; });
    OnKeyPress([this](char& key) { FormKeyPress(key); });
    // A double click or Enter moves to any entry of the list, the first one too.
    ListBox1.OnDblClick([this] { ListBox1DblClick(); });
    OnEnterKey(ListBox1, [this] {
        if (std::optional<std::string> entry = MarkedEntry()) MoveTo(std::move(*entry));
    });
    Button1.OnClick([this] { Button1Click(); });
    OnEnterKey(eSoub, [this] { eSoubEnter(); });
    eSoub.OnExit([this] { eSoubExit(); });
    eSoub.OnChange([this] { eSoubChange(); });
    ePath.OnExit([this] { ePathExit(); });
    ComboBox1.OnChange([this] { ComboBox1Change(); });
    ComboBox1.OnDblClick([this] { ComboBox1Change(); });
    ComboBox1.OnExit([this] { ComboBox1Exit(); });
}

void TfInOut::Prepare(std::string_view caption, std::string_view start) {
    SetCaption(std::string(caption));
    confirmed_ = false;
    InOutStart s = SplitInOutStart(start, ProgramCurrentFolder());
    drive_ = s.drive;
    folder_ = s.folder;
    file_name_ = s.name;
    drives_ = LogicalDriveMask();
    ComboBox1.SetItems(DriveMaskItems(drives_));
    ComboBox1.SetText(drive_);
    Refresh();
}

void TfInOut::Refresh() {
    // The folder and the drive first: the name field's change shows all three.
    ePath.SetText(folder_);
    ComboBox1.SetText(drive_);
    eSoub.SetText(file_name_);
    full_name_ = drive_ + folder_ + file_name_;
    Label5.SetCaption(full_name_);
    ListBox1.SetItems(EntryLines(drive_ + folder_ + (file_name_.empty() ? std::string("*.*") : file_name_)));
}

void TfInOut::MoveTo(std::string entry) {
    eSoub.SetText(entry);
    switch (KindOfEntry(entry)) {
        case EntryKind::kRoot:
            folder_ = "\\";
            Refresh();
            break;
        case EntryKind::kUp:
            folder_ = ParentFolder(folder_);
            Refresh();
            break;
        case EntryKind::kFolder:
            // A name below a folder of this machine is parted as it is.
            folder_ += entry.substr(1) + std::string(1, !folder_.empty() && folder_.back() == '/' ? '/' : '\\');
            Refresh();
            break;
        case EntryKind::kFile:
            file_name_ = std::move(entry);
            break;
    }
}

std::optional<std::string> TfInOut::MarkedEntry() const {
    if (ListBox1.ItemIndex() >= 0) return ListBox1.Text();
    // Nothing chosen yet: the list marks the entry its first arrow key
    // goes to, a lone file too.
    if (ListBox1.Count() > 0) return ListBox1.Items().front();
    return std::nullopt;
}

void TfInOut::ListBox1DblClick() {
    if (ListBox1.ItemIndex() >= 0) MoveTo(ListBox1.Text());
}

void TfInOut::Button1Click() {
    // No name of a file typed: the file the list marks is taken.
    if (list_marked_ && (file_name_.empty() || IsFileMask(file_name_)))
        if (std::optional<std::string> entry = MarkedEntry(); entry && KindOfEntry(*entry) == EntryKind::kFile)
            MoveTo(std::move(*entry));
    if (file_name_.empty()) {
        Close();
        return;
    }
    Refresh();
    // A mask has narrowed the list; it is not a file to take.
    if (IsFileMask(file_name_)) return;
    confirmed_ = true;
    SetModalResult(forms::ModalResult::kOk);
}

void TfInOut::eSoubEnter() {
    file_name_ = eSoub.Text();
    full_name_ = Label5.Caption();
    if (IsFileMask(file_name_)) {
        Refresh();
        return;
    }
    confirmed_ = !file_name_.empty();
    SetModalResult(confirmed_ ? forms::ModalResult::kOk : forms::ModalResult::kCancel);
}

void TfInOut::eSoubExit() {
    file_name_ = eSoub.Text();
    Refresh();
}

void TfInOut::eSoubChange() { Label5.SetCaption(ComboBox1.Text() + ePath.Text() + eSoub.Text()); }

void TfInOut::ePathExit() {
    // The folder is joined with the name: it always ends in a separator.
    folder_ = ChooserFolder(ePath.Text());
    Refresh();
}

void TfInOut::ComboBox1Change() { TakeDrive(ComboBox1.Text()); }

void TfInOut::ComboBox1Exit() {
    int index = ComboBox1.ItemIndex();
    std::string chosen = index >= 0 ? ComboBox1.Items()[static_cast<std::size_t>(index)] : std::string();
    // Passing through the box keeps the folder; only another drive resets it.
    if (chosen.empty() || UpperCz(chosen) == UpperCz(drive_)) return;
    TakeDrive(chosen);
}

void TfInOut::TakeDrive(std::string drive) {
    drive_ = std::move(drive);
    folder_ = "\\";
    Refresh();
    ListBox1.SetFocus();
}

void TfInOut::FormKeyPress(char& key) {
    if (key != forms::kVkEscape) return;
    key = 0;
    Close();
}

TfInOut& fInOut() {
    static TfInOut dialog;
    return dialog;
}

std::optional<std::string> ChooseFile(std::string_view caption, std::string_view start) {
    TfInOut& chooser = fInOut();
    chooser.Prepare(caption, start);
    chooser.ShowModal();
    if (!chooser.Confirmed() || chooser.FileName().empty() || IsFileMask(chooser.FileName())) return std::nullopt;
    return chooser.Drive() + chooser.Folder() + chooser.FileName();
}

}  // namespace zido
