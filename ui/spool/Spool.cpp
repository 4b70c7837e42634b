// The list of stored reports: the rules of the table, the loading of the
// list, the window and its keys. The maintenance commands of its menu are
// in Spool_commands.cpp.
#include "ui/spool/Spool.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "platform/forms/scroll_bar.h"
#include "platform/forms/string_grid.h"
#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/InOut.h"
#include "ui/okno/Okno.h"
#include "ui/base/Handovers.h"
#include "ui/spool/Spool_internal.h"

namespace zido {

namespace {

constexpr std::string_view kKeyFolders = "_sestavy.kde";
constexpr std::string_view kReportMask = "*.txt";
// Characters of a name a folder listing keeps.
constexpr int kNameWidth = 256;

std::string TwoDigits(int n) { return FormatNum("@@", n); }

// The date of a file (a path on this machine) as 'DDMMYY' in local time;
// blanks when it has none.
std::string FileDate6(const std::string& hostPath) {
    std::int64_t ns = 0;
    if (os::ModTime(hostPath, ns) != os::kErrNone) return Spaces(6);
    const std::time_t seconds = static_cast<std::time_t>(ns / 1'000'000'000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return Spaces(6);
    return TwoDigits(local.tm_mday) + TwoDigits(local.tm_mon + 1) + TwoDigits(local.tm_year % 100);
}

// Where the reports are looked for: a folder listing mask and the folder
// the entries name.
struct ReportFolder {
    std::string mask;
    std::string folder;
};

std::vector<ReportFolder> ReportFolders() {
    if (FileSizeRetry(kKeyFolders) >= 3) {
        if (std::optional<std::vector<std::string>> lines = ReadTextLines(kKeyFolders)) {
            std::vector<ReportFolder> folders;
            for (const std::string& line : *lines) folders.push_back({line + std::string(kReportMask), line});
            return folders;
        }
    }
    // The working folder as it is written: the setting's upper-cased name
    // is a key for comparing, which on this machine may lead into another
    // folder whose name differs only in case.
    return {{std::string(kReportMask), ProgramCurrentFolder()}};
}

}  // namespace

// ---------------------------------------------------------------------------

std::string SpoolName(std::string_view fileName) {
    std::string name(fileName.substr(0, fileName.size() >= 4 ? fileName.size() - 4 : 0));
    name = UpperCz(name);
    name.resize(std::max<std::size_t>(name.size(), 30), ' ');
    name.resize(30);
    if (std::size_t at = name.find("ARL"); at != std::string::npos) name[at + 2] = 'l';
    return name;
}

std::int32_t SpoolSize(std::int64_t bytes) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(bytes / 1000 + 1, INT32_MAX));
}

bool SpoolPatternMatches(std::string_view pattern, std::string_view name) {
    if (pattern.size() != name.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '*' && name[i] != '*' && pattern[i] != name[i]) return false;
    return true;
}

std::string SpoolTitleOfLine(std::string_view line) {
    const std::size_t from = line.size() >= 18 && line[17] == '|' ? 18 : 9;
    std::string title(from < line.size() ? line.substr(from, 45) : std::string_view());
    title.resize(45, ' ');
    return title;
}

void ApplySpoolTitles(std::vector<tSpoolEntry>& entries, const std::vector<std::string>& titleLines) {
    const std::size_t count = std::min<std::size_t>(titleLines.size(), kTitleLines);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view line = titleLines[i];
        const std::string_view pattern = line.substr(0, 8);
        for (tSpoolEntry& e : entries)
            if (SpoolPatternMatches(pattern, e.name.view().substr(0, 8))) e.title = SpoolTitleOfLine(line);
    }
}

std::string SpoolSortKey(const tSpoolEntry& entry, int column, int row) {
    std::string key;
    switch (column) {
        case 1: key = entry.name.str(); break;
        case 2: key = FormatMask("##########", entry.size); break;
        case 3: key = SwapDate6(entry.date.view()); break;
        case 4: key = entry.title.str(); break;
        default: key = entry.folder.str(); break;
    }
    key += FormatNum("#####", row);
    return key.substr(0, 50);
}

SortResult SortSpoolEntries(std::vector<tSpoolEntry>& entries, int column, SortDirection direction) {
    SortParams params;
    params.recordSize = sizeof(tSpoolSortRecord);
    const SortLess ascending = LessByText(0, 50);
    const SortLess less = direction == SortDirection::kAscending
                              ? ascending
                              : SortLess([ascending](const char* a, const char* b) { return ascending(b, a); });
    std::vector<tSpoolEntry> sorted;
    sorted.reserve(entries.size());
    const SortResult result = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                tSpoolSortRecord r{};
                r.key = SpoolSortKey(entries[i], column, static_cast<int>(i + 1));
                r.entry = entries[i];
                sort.Add(&r);
            }
        },
        less,
        [&](tSrtRecord& sort) {
            tSpoolSortRecord r{};
            while (sort.Next(&r)) sorted.push_back(r.entry);
        });
    if (result.ok() && sorted.size() == entries.size()) entries = std::move(sorted);
    return result;
}

bool ScramblePartners(std::string_view file) {
    const auto* scramble = Modules().Find(handover::kPartnerScrambling);
    if (!scramble) return false;
    (*scramble)(file);
    return true;
}

void ShowFileError(int code, std::string_view path) {
    ShowMessage("Err" + FormatNum("##### ", code) + std::string(path));
}

int ReadFailure(std::string_view path) {
    const std::int64_t size = FileSizeRetry(path);
    return size < 0 ? static_cast<int>(-size) : os::kErrReadFault;
}

// ---------------------------------------------------------------------------

TfSpool::TfSpool() : TfSoub("fSpool") {
    SetCaption("Seznam tiskových sestav"_cp);
    BuildMenu();
    // The menu opens with a right click on the list as well as with F10.
    sgRol->SetPopupMenu(&PopupMenu1);
}

bool TfSpool::LoadEntries() {
    entries_.clear();
    int count = 0;
    for (const ReportFolder& place : ReportFolders()) {
        // The folder is mapped once; its files are the names listed in it.
        const std::string host_folder = place.folder.empty() ? std::string() : HostPath(place.folder);
        for (const std::string& file : ListFiles(place.mask, kNameWidth, INT_MAX)) {
            const std::string host = host_folder + Cp1250ToUtf8(file);
            std::int64_t bytes = 0;
            if (os::FileSize(host, bytes) != os::kErrNone) bytes = 0;
            tSpoolEntry e{};
            e.name = SpoolName(file);
            e.size = SpoolSize(bytes);
            e.date = FileDate6(host);
            e.title = Spaces(45);
            e.folder = place.folder;
            // The table is full: the further reports take its last entry.
            if (count < kSpoolCapacity) ++count;
            if (static_cast<int>(entries_.size()) < count) entries_.push_back(e);
            else entries_.back() = e;
        }
    }
    if (!entries_.empty()) {
        const std::string titles = DeliveredTitlesPath();
        std::optional<std::vector<std::string>> lines = ReadTextLines(titles);
        if (!lines) {
            ShowFileError(ReadFailure(titles), titles);
            entries_.clear();
            return false;
        }
        // The data folder's titles after the delivered ones: a later line wins.
        if (const std::optional<std::vector<std::string>> own = ReadTextLines(OwnTitlesPath()))
            lines->insert(lines->end(), own->begin(), own->end());
        ApplySpoolTitles(entries_, *lines);
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const tSpoolEntry& a, const tSpoolEntry& b) { return a.name.view() < b.name.view(); });
    return true;
}

bool TfSpool::LoadList() {
    if (!LoadEntries()) return false;
    SetGuardedItems(false);
    SetUpWindow();
    return true;
}

void TfSpool::SetUpWindow() {
    DeclareFields(kSpoolEntryFields);
    UseRecordBuffers(rec_, shown_);
    // The column-title line: each caption padded and cut to its width + 1.
    std::string titles = Spaces(5);
    for (const RecordField& field : kSpoolEntryFields) {
        std::string caption(field.caption);
        caption.resize(static_cast<std::size_t>(field.Width() + 1), ' ');
        titles += caption;
    }
    const int count = static_cast<int>(entries_.size());
    Setup({.listCaption = std::move(titles),
           .listKeyLine = " Enter,Mezera-Rožni  F8-Zruš "_cp,
           .list = {2, 2, 90, 21},
           .edit = {18, 8, 88, 14},
           .listColour = 0xD0FFFF,
           .editColour = 0xA0FFFF,
           .startRow = count});
    // A window without a file counts no rows of its own: the rows are the
    // table's.
    RowCount = count;
    ScrollBar1->SetMax(std::max(RowCount, ScrollBar1->Min()));
    SetupGrid();
    // Enter shows the report instead of picking it; nothing is edited or added.
    EditMode = true;
    EditAllowed = false;
    NewAllowed = false;
    GoToRow(RowCount, static_cast<int>(RowPlacement::kBottom));
    Redraw();
}

void TfSpool::Finish() {
    entries_.clear();
    TfSoub::Finish();
}

void TfSpool::RowText(int row, std::string& text) {
    TfSoub::RowText(row, text);
    text = FormatMask(" ### ", row) + text;
}

void TfSpool::ReadRecord(int n) {
    if (n < 1 || n > static_cast<int>(entries_.size())) return;
    rec_ = entries_[static_cast<std::size_t>(n - 1)];
    LastRecordRead = n;
}

void TfSpool::ReadRow(int n) {
    if (n < 1 || n > static_cast<int>(entries_.size())) return;
    shown_ = entries_[static_cast<std::size_t>(n - 1)];
    LastRecordRead = n;
}

void TfSpool::WriteRecord(int n) {
    if (n < 1 || n > static_cast<int>(entries_.size())) return;
    entries_[static_cast<std::size_t>(n - 1)] = rec_;
    LastRecordRead = n;
}

std::string TfSpool::CurrentReport() {
    if (CurrentRow < 1 || CurrentRow > RowCount) return {};
    ReadRecord(CurrentRow);
    return rec_.folder.str() + CutBlanksRight(rec_.name.view());
}

void TfSpool::EditRecord() {
    const std::string report = CurrentReport();
    if (report.empty()) return;
    ShowReport(report);
    // The list stays open.
    KeyCode = 10;
}

void TfSpool::Help(int) { ShowHelpTopic(kStoredReportsHelp); }

void TfSpool::KeyF5(int) {}

void TfSpool::DeleteRecord(int) {
    const std::string report = CurrentReport();
    if (report.empty()) return;
    const std::string_view name = rec_.name.view();
    if (!name.empty() && name.front() != '#') {
        {
            ScopedDataLock lock(report + ".txt", "W");
            EraseFiles(report + ".txt");
            EraseFiles(report + ".txz");
        }
        rec_.name = std::string(kDeletedName) + Spaces(30 - static_cast<int>(kDeletedName.size()));
        WriteRecord(CurrentRow);
    }
    Redraw();
}

void TfSpool::GridCtrlRightClick() { SetGuardedItems(true); }

void TfSpool::SortByColumn(int column) {
    if (RowCount <= 1 || column < 1 || column > 5) return;
    const int current = std::clamp(CurrentRow, 1, RowCount);
    ReadRecord(current);
    const std::string remembered = rec_.name.str();
    SortDirection direction = SortDirection::kAscending;
    if (column == 3) {
        date_direction_ = date_direction_ == SortDirection::kAscending ? SortDirection::kDescending
                                                                       : SortDirection::kAscending;
        direction = date_direction_;
    }
    const SortResult result = SortSpoolEntries(entries_, column, direction);
    if (!result.ok()) {
        ShowMessage(result.message);
        return;
    }
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const tSpoolEntry& e) { return e.name.view() == remembered; });
    const int row = found == entries_.end() ? current : static_cast<int>(found - entries_.begin()) + 1;
    GoToRow(row, static_cast<int>(RowPlacement::kTop));
    Redraw();
}

TfSpool& fSpool() {
    static TfSpool window;
    return window;
}

void ShowStoredReports() {
    TfSpool& list = fSpool();
    // Ctrl+F2 inside the list itself opens nothing more.
    if (list.Modal()) return;
    if (!list.LoadList()) return;
    list.ShowModal();
    list.Finish();
}

void InstallStoredReports() {
    Modules().Register(handover::kShowStoredReports, ShowStoredReports);
    Modules().Register(handover::kStoredReports, []() -> TfRol* {
        TfSpool& list = fSpool();
        if (list.Modal() || !list.LoadList()) return nullptr;
        return &list;
    });
}

}  // namespace zido
