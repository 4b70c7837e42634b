#include "platform/os/tree.h"
#include "ui/backup/GlobKop.h"

#include <filesystem>
#include <random>

#include "platform/forms/keys.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/ProcessingStage.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/DirDialX.h"
#include "ui/dialogs/DrivePlace.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

// How long the message of a completed backup stays up.
constexpr int kDoneMessageMs = 3000;
constexpr int kListLineWidth = 70;
constexpr int kFileNameWidth = 14;

bool IsDriveLetter(char c) { return c >= 'A' && c <= 'Z'; }

char FirstUpper(std::string_view text) {
    if (text.empty()) return ' ';
    return UpperCz(text.substr(0, 1))[0];
}

// The series of one backup: a random number 0 to 9998 as four digits.
std::string NewSeries() {
    static std::mt19937 chance{std::random_device{}()};
    return FormatMask("@@@@", Real48(static_cast<long double>(std::uniform_int_distribution<int>(0, 9998)(chance))));
}

// A name padded with blanks to the width; a longer name is kept whole (the
// names of today's files outgrow the old width), and the size column that
// follows moves after it.
std::string Padded(std::string_view text, std::size_t width) {
    std::string padded(text);
    if (padded.size() < width) padded.resize(width, ' ');
    return padded;
}

// The period of the main window ('MM/YYYY') for the identification line.
std::string ShownPeriod() {
    const std::string& label = PeriodLabel();
    constexpr std::size_t kPeriodAt = 19;
    return label.size() > kPeriodAt ? label.substr(kPeriodAt) : std::string();
}

void StoreOutcome(std::string_view value) { JobSetIn(DataPath(""), "COPYOK", value); }

// A restore that ended before its journal was in place replaced nothing.
RestoreEnd EndOf(RestoreResult result) {
    switch (result) {
        case RestoreResult::Done: return RestoreEnd::kDone;
        case RestoreResult::Unfinished: return RestoreEnd::kFailed;
        default: return RestoreEnd::kLeft;
    }
}

}  // namespace

char BackupDriveOf(std::string_view driveText) {
    if (!driveText.empty()) return FirstUpper(driveText);
    std::string last = JobGet("DISK2GO");
    return last.empty() ? 'C' : FirstUpper(last);
}

bool BackupPlaceMapped(std::string_view driveText, std::string_view set) {
    const char drive = FirstUpper(driveText);
    if (!IsDriveLetter(drive)) return true;
    const std::string letter(1, drive);
    if (IsDisketteDrive(drive)) return DrivePlaceMapped(letter + ":\\");
    return PlaceMapped(SetRoot(drive, RelativeDataFolder(DataPath("")), UpperCz(set)), letter + ":\\or3",
                       kOwnBackupFolder);
}

std::string OfferedBackupDrive() {
    const char kept = FirstUpper(JobGet("DISK2GO"));
    return IsDriveLetter(kept) ? std::string(1, kept) : "A";
}

char RestoreDrive(std::string_view driveText) {
    char c = FirstUpper(driveText);
    if (IsDriveLetter(c)) {
        JobSet("DISK2GO", std::string(1, c));
        return c;
    }
    std::string last = JobGet("DISK2GO");
    return last.empty() || !IsDriveLetter(FirstUpper(last)) ? 'C' : FirstUpper(last);
}

std::vector<std::string> CopyListLines(std::string_view setRoot) {
    std::vector<std::string> lines;
    std::vector<std::string> folders = ListFolders(std::string(setRoot) + "*.*", kSetNameWidth + 1, kSetListMax);
    // A copy being made, or one being replaced, is no copy to restore.
    std::erase_if(folders, [](const std::string& name) { return IsBackupPlace(name); });
    for (std::size_t i = 0; i < folders.size(); ++i) {
        std::string label = ReadFirstLine(std::string(setRoot) + folders[i] + "\\" + std::string(kCopyLabelName));
        std::string line = FormatNum("#### ", Real48(static_cast<long double>(i + 1))) + folders[i] + " " +
                           NoteOfLabel(label);
        if (line.size() > kListLineWidth) line.resize(kListLineWidth);
        lines.push_back(std::move(line));
    }
    return lines;
}

int CopyNumberOfLine(std::string_view line) {
    return line.size() >= 14 ? StrToIntLoose(line.substr(11, 3)) : 0;
}

int PreselectedLine(std::string_view setRoot, const std::vector<std::string>& lines) {
    int last = StrToIntLoose(ReadFirstLine(std::string(setRoot) + std::string(kCopyNumberFile)));
    return last > 0 && last <= static_cast<int>(lines.size()) ? last - 1 : -1;
}

std::string FileLine(int number, std::string_view name, std::int64_t size) {
    return FormatNum("#### ", Real48(static_cast<long double>(number))) + Padded(name, kFileNameWidth) +
           FormatNum(" ### ### ### ", Real48(static_cast<long double>(size)));
}

std::string DeleteCopy(std::string_view setRoot, int number) {
    std::string text = CopyNumberText(number);
    std::string folder = CopyFolder(setRoot, number);
    if (FileSizeRetry(folder + std::string(kCopyLabelName)) > 0) EraseFiles(folder + "*.*");
    WriteProtocol("Kopie číslo "_cp + text + " zrušena !!!!!!!!!!!!!!!!!"_cp);
    // Only an emptied folder goes: a folder without a label is not taken
    // for a copy and keeps its files.
    std::error_code ec;
    os::RemoveEntry(HostPath(folder), ec);
    StoreOutcome("V");
    if (ec || std::filesystem::exists(HostPath(folder)))
        return "Rušení kopie číslo "_cp + text + " skončilo neúspěšně, ukončete program a opakujte "_cp;
    return "Kopie číslo "_cp + text + " byla zrušena"_cp;
}

TfGlobKop::TfGlobKop()
    : forms::Form("fGlobKop"),
      Label3(Add<forms::Label>("Label3")),
      ListBox1(Add<forms::ListBox>("ListBox1")),
      LabelID(Add<forms::Label>("LabelID")),
      Label2(Add<forms::Label>("Label2")),
      ProgressBar1(Add<forms::ProgressBar>("ProgressBar1")) {
    SetCaption("Kopie dat ORBENA");
    SetBounds(101, 161, 812, 495);
    SetKeyPreview(true);
    forms::Font courier;
    courier.name = "Courier New";
    courier.size = 10;
    Label3.SetBounds(210, 4, 0, 18);
    ListBox1.SetBounds(194, 18, 613, 349);
    ListBox1.SetFont(courier);
    LabelID.SetBounds(2, 394, 0, 18);
    Label2.SetBounds(4, 414, 0, 18);
    Label2.SetFont(courier);
    ProgressBar1.SetBounds(4, 438, 800, 19);
    OnKeyDown([this](int& key, forms::ShiftState shift) { FormKeyDown(key, shift); });
    OnClose([this](forms::CloseAction&) { FormClose(); });
    ListBox1.OnKeyDown([this](int& key, forms::ShiftState shift) { ListBox1KeyDown(key, shift); });
    ListBox1.OnDblClick([this] {
        // A double click chooses like Enter, so an Esc of an earlier use
        // of the window does not lead on to the folder chooser.
        last_key_ = forms::kVkReturn;
        RestoreChosenCopy();
    });
}

void TfGlobKop::FormKeyDown(int& key, forms::ShiftState) {
    last_key_ = key;
    if (key == forms::kVkEscape) {
        key = 0;
        StoreOutcome("S");
        Close();
    }
}

void TfGlobKop::FormClose() { WriteProtocol("KOPIE STOP "); }

std::string TfGlobKop::SetRootNow() const { return SetRoot(drive_, relative_, set_); }

std::string TfGlobKop::Identification(std::string_view copyNumber) const {
    std::string id = "Kopie dat ORBENA "_cp + Settings().StationText + " " + set_;
    if (IsDisketteDrive(drive_))
        id += " Serie: " + series_;
    else
        id += " Číslo kopie:"_cp + std::string(copyNumber);
    return id + "  Období: "_cp + ShownPeriod();
}

void TfGlobKop::ShowCopyStep(const CopyStep& step) {
    FlashClose();
    LabelID.SetCaption(Identification(CopyNumberText(step.copyNumber)));
    ProgressBar1.SetMax(static_cast<int>(step.total / 1000));
    ProgressBar1.SetPosition(static_cast<int>(step.done / 1000));
    std::string line = FileLine(step.index, step.name, step.size);
    Label2.SetCaption(line);
    ListBox1.AddItem(line);
    ListBox1.SetItemIndex(ListBox1.Count() - 1);
    Repaint();
}

bool TfGlobKop::Backup(std::string_view set, std::string_view direction, std::string_view drive, Packing packing) {
    automatic_ = true;
    packing_ = packing;
    drive_ = BackupDriveOf(drive);
    set_ = UpperCz(set);
    relative_ = RelativeDataFolder(DataPath(""));
    WriteProtocol("KOPIE START " + std::string(set) + " " + std::string(direction) + " " + std::string(drive));

    ListBox1.Clear();
    ListBox1.SetEnabled(true);
    Label3.SetCaption("");
    Label2.SetCaption("");
    ProgressBar1.SetPosition(0);
    Show();
    series_ = NewSeries();
    LabelID.SetCaption(Identification(""));
    if (!IsDisketteDrive(drive_)) FlashMessage("Hledám soubory ke kopírování"_cp);
    BackupRequest request;
    request.set = set_;
    request.drive = drive_;
    request.packing = packing_;
    request.series = series_;
    request.progress = [this](const CopyStep& step) { ShowCopyStep(step); };
    BackupOutcome out = BackupSet(request);
    FlashClose();
    if (out.result == BackupResult::Done)
        FlashMessageTimed(out.message, kDoneMessageMs);
    else if (!out.message.empty())
        BeepMessage(out.message);
    Close();
    return out.result == BackupResult::Done;
}

RestoreEnd TfGlobKop::Restore(std::string_view set, std::string_view drive) {
    restore_end_ = RestoreEnd::kLeft;
    // Refused before any copy is chosen or diskette asked for.
    if (std::string why = WhyNoRestore(); !why.empty()) {
        WriteProtocolWhole(why);
        BeepMessage(why);
        StoreOutcome("S");
        return restore_end_;
    }
    if (!set.empty()) set_ = UpperCz(set);
    drive_ = RestoreDrive(drive);
    relative_ = RelativeDataFolder(DataPath(""));
    // Drive A or B without copy folders of the set holds a diskette series.
    std::error_code ec;
    if (IsDisketteDrive(drive_) && !std::filesystem::is_directory(HostPath(SetRootNow()), ec)) {
        RestoreDiskettes();
        return restore_end_;
    }
    for (;;) {
        // A backup cut off while its copy took the place of another gives
        // the other back first.
        SettleCopyFolders(SetRootNow());
        std::vector<std::string> lines = CopyListLines(SetRootNow());
        if (lines.empty()) {
            if (!AskYesNo(10, 10, "V tomto roce nejsou žádné kopie, chcete obnovit z jiného roku"_cp)) {
                StoreOutcome("S");
                return restore_end_;
            }
        } else {
            ShowCopies(lines);
            if (last_key_ != forms::kVkEscape) return restore_end_;
        }
        if (!ChooseOtherFolder()) {
            StoreOutcome("S");
            return restore_end_;
        }
    }
}

void TfGlobKop::ShowCopies(const std::vector<std::string>& lines) {
    std::string last = ReadFirstLine(SetRootNow() + std::string(kCopyNumberFile));
    Label3.SetCaption(" Poslední platná kopie byla "_cp + last + "   Enter - Obnova dat  F8 - výmaz kopie"_cp);
    LabelID.SetCaption(Identification(""));
    Label2.SetCaption("");
    ProgressBar1.SetPosition(0);
    ListBox1.SetItems(lines);
    ListBox1.SetEnabled(true);
    ListBox1.SetItemIndex(PreselectedLine(SetRootNow(), lines));
    ListBox1.SetFocus();
    ShowModal();
}

void TfGlobKop::ListBox1KeyDown(int& key, forms::ShiftState shift) {
    if (shift.Any()) return;
    if (key == forms::kVkReturn) {
        key = 0;
        RestoreChosenCopy();
    } else if (key == forms::FunctionKey(8)) {
        key = 0;
        DeleteChosenCopy();
    }
}

void TfGlobKop::RestoreChosenCopy() {
    ListBox1.SetEnabled(false);
    if (ListBox1.ItemIndex() < 0) {
        Close();
        return;
    }
    const int number = CopyNumberOfLine(ListBox1.Text());
    const std::string root = SetRootNow();
    LabelID.SetCaption(Identification(CopyNumberText(number)));
    const std::string folder = CopyFolder(root, number);
    std::vector<std::string> files = ListFiles(folder + "*.*", kSetNameWidth + 1, kSetListMax);
    if (files.empty() || !AskYesNo(50, 20, "Opravdu obnovit")) {
        StoreOutcome("S");
        Close();
        return;
    }
    FlashMessage("Načítám soubory"_cp);
    ListBox1.Clear();
    std::int64_t total = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::int64_t size = std::max<std::int64_t>(FileSizeRetry(folder + files[i]), 0);
        total += size;
        ListBox1.AddItem(FileLine(static_cast<int>(i + 1), files[i], size));
        ListBox1.SetItemIndex(ListBox1.Count() - 1);
    }
    ProgressBar1.SetMax(static_cast<int>(total / 1000));
    FlashClose();
    FlashMessage("Obnovuji do "_cp + ShownPath(DataPath("")));
    RestoreOutcome out = RestoreCopy({set_, root, number});
    restore_end_ = EndOf(out.result);
    FlashClose();
    ProgressBar1.SetPosition(ProgressBar1.Max());
    if (!out.message.empty()) BeepMessage(out.message);
    Close();
}

void TfGlobKop::RestoreDiskettes() {
    ListBox1.Clear();
    ListBox1.SetEnabled(true);
    Label2.SetCaption("");
    ProgressBar1.SetPosition(0);
    LabelID.SetCaption(Identification(""));
    Show();
    DisketteRestoreRequest request;
    request.set = set_;
    request.drive = drive_;
    request.automatic = automatic_;
    request.diskette = [this](int number) {
        Label3.SetCaption("Kopie z diskety "_cp + CopyNumberText(number));
        ListBox1.Clear();
    };
    request.file = [this](int number, const std::string& name, std::int64_t size) {
        std::string line = FileLine(number, name, size);
        Label2.SetCaption(line);
        ListBox1.AddItem(line);
        ListBox1.SetItemIndex(ListBox1.Count() - 1);
        Repaint();
    };
    RestoreOutcome out = RestoreFromDiskettes(request);
    restore_end_ = EndOf(out.result);
    if (out.result == RestoreResult::Done) Label3.SetCaption("Kopie z disket je OK");
    if (!out.message.empty()) BeepMessage(out.message);
    Close();
}

void TfGlobKop::DeleteChosenCopy() {
    if (ListBox1.Count() == 0 || ListBox1.ItemIndex() < 0) return;
    if (!AskYesNo(10, 10, "Opravdu kopii zrušit"_cp)) return;
    const int index = ListBox1.ItemIndex();
    const int number = CopyNumberOfLine(ListBox1.Text());
    std::vector<std::string> items = ListBox1.Items();
    items.erase(items.begin() + index);
    ListBox1.SetItems(std::move(items));
    ListBox1.SetItemIndex(std::min(index, ListBox1.Count() - 1));
    BeepMessage(DeleteCopy(SetRootNow(), number));
}

bool TfGlobKop::ChooseOtherFolder() {
    ListBox1.Clear();
    std::string start = std::string(1, drive_) + ":" + std::string(kSuiteFolder);
    if (!fDirDialogX().ChooseSubfolder("Klikněte na jednu složku dejte OK"_cp, start)) return false;
    std::string path;
    for (char c : fDirDialogX().Path())
        if (c != ' ') path += c;
    if (path.empty()) return false;
    drive_ = FirstUpper(path);
    relative_ = RelativeDataFolder(path);
    return true;
}

TfGlobKop& fGlobKop() {
    static TfGlobKop window;
    return window;
}

}  // namespace zido
