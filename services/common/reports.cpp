#include "services/common/reports.h"
#include "services/common/reports_made.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::size_t kBaseCut = 50;
constexpr std::size_t kCsvPathCut = 60;
constexpr int kMaxWidth = 255;
// The runtime's code for a write to a file that is not open.
constexpr int kErrFileNotOpen = 103;
// Lines are collected and written in blocks of about this size, each
// started on its way to the disk once written: a long report is mostly
// there when CloseReport makes it lasting, instead of all of it waiting
// for that.
constexpr std::size_t kFlushBytes = os::File::kOnItsWayPiece;
// The title line's report heading (MONPAR) and its gap before the date.
constexpr std::size_t kHeadingWidth = 24;
constexpr int kTitleGap = 81;
// Bytes LineLengthAndCount looks at, and the last line length it tries.
constexpr std::size_t kProbeBytes = 999;
constexpr int kProbeLast = 490;
constexpr int kDefaultTxtDLine = 132;

std::string Cut(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

std::string WriteFailure(int code, const std::string& file) {
    return FileFailureText(code, " při zápisu "_cp, file);
}

// One file of a report, written under a temporary name beside its place and
// put there only when the report is closed whole.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() { Discard(); }

    // Creates the temporary file for a program path; a Windows error code.
    int Create(std::string_view path) {
        Discard();
        host_ = HostPath(path);
        temp_ = os::TempPathBeside(host_);
        written_ = 0;
        size_ = 0;
        return file_.Open(temp_, os::OpenMode::Create);
    }
    bool IsOpen() const { return file_.IsOpen(); }
    std::int64_t Size() const { return written_ + static_cast<std::int64_t>(size_); }

    // Room for n bytes after what is collected, where a line is put
    // together in place; Put then takes the first of them.
    char* Room(std::size_t n) {
        if (capacity_ == 0 || n > capacity_ - size_) Grow(n);
        return bytes_.get() + size_;
    }
    int Put(std::size_t n) {
        size_ += n;
        return size_ >= kFlushBytes ? Flush() : 0;
    }

    // Writes what is collected and puts the file in its place; an empty file
    // is dropped instead (kept tells which). A failure leaves the place as
    // it was.
    int Commit(bool& kept) {
        kept = false;
        int rc = Flush();
        int closed = file_.Close();
        if (!rc) rc = closed;
        if (!rc && written_ > 0) {
            rc = os::ReplaceFile(temp_, host_);
            kept = rc == 0;
        }
        if (!kept) Discard();
        temp_.clear();
        return rc;
    }

    // Closes and removes the temporary file; the place stays as it was.
    void Discard() {
        if (file_.IsOpen()) file_.Close();
        if (!temp_.empty()) os::RemoveFile(temp_);
        temp_.clear();
        size_ = 0;
    }

private:
    int Flush() {
        if (size_ == 0) return 0;
        int rc = file_.WriteOnItsWay(written_, bytes_.get(), size_);
        if (rc) return rc;
        written_ += static_cast<std::int64_t>(size_);
        size_ = 0;
        return 0;
    }

    // Room for n more bytes: a block a little over the size written at
    // once, or twice what there was for a longer line.
    void Grow(std::size_t n) {
        const std::size_t capacity = std::max(size_ + n, std::max(2 * capacity_, kFlushBytes + kFlushBytes / 8));
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }

    os::File file_;
    std::string host_;
    std::string temp_;
    std::unique_ptr<char[]> bytes_;  // what is collected and not written yet: size_ of capacity_
    std::size_t size_ = 0, capacity_ = 0;
    std::int64_t written_ = 0;
};

// The one open report of the program.
struct Report {
    bool open = false;
    bool csvOn = false;
    std::string base;     // the name without '*', cut to 50
    std::string csvPath;  // "XLS\" + last element + ".CSV", cut to 60
    std::string txtName;  // base + ".TXT", cut to 50
    int width = 0;
    std::string blank;
    std::int32_t pages = 0;
    std::int32_t lines = 0;
    PendingFile txt;
    PendingFile csv;
    int csvError = 0;  // why the copy could not be created
    std::vector<std::string> made;  // the names of the reports put in place with lines
    // Where the line being written in place begins (ReportLineRoom,
    // ReportCsvRoom), and the place of a CSV line while the copy is off.
    char* lineAt = nullptr;
    char* csvAt = nullptr;
    std::vector<char> csvOff;
};

Report& State() {
    static Report report;
    return report;
}

// Nothing of the report open replaces the earlier files of its name.
void Drop(Report& r) {
    r.txt.Discard();
    r.csv.Discard();
    r.open = false;
}

// A failed write drops the report.
[[noreturn]] void Fail(Report& r, int code, const std::string& file) {
    Drop(r);
    throw ActionFailed(WriteFailure(code, file), code);
}

// The CSV copy's path is erased when it is empty or missing, whether the
// copy was on or not; an empty report takes its companion file with it.
void EraseEmpty(const Report& r, bool txtOpened, bool txtKept) {
    if (FileSizeRetry(r.csvPath) < 1) EraseFiles(r.csvPath);
    if (!txtOpened || txtKept) return;
    EraseFiles(r.base + ".txt");
    EraseFiles(r.base + ".txz");
}

}  // namespace

void OpenReport(std::string_view name, int width) {
    Report& r = State();
    if (r.open) {
        // A report left open is closed as its writer would have closed it:
        // its lines stay in its file.
        try {
            CloseReport();
        } catch (const ActionFailed& failure) {
            TellActionFailed(failure);
        }
    }
    Drop(r);

    std::string_view given = name;
    r.csvOn = true;
    if (!given.empty() && given.front() == '*') {
        r.csvOn = false;
        given.remove_prefix(1);
        ForceFolders(given);
    }
    r.base = Cut(given, kBaseCut);
    std::size_t slash = given.rfind('\\');
    std::string last = Cut(slash == std::string_view::npos ? given : given.substr(slash + 1), kBaseCut);
    r.csvPath = Cut("XLS\\" + last + ".CSV", kCsvPathCut);
    r.txtName = Cut(r.base + ".TXT", kBaseCut);

    r.csvError = 0;
    if (r.csvOn) {
        int rc = r.csv.Create(r.csvPath);
        if (rc == os::kErrPathNotFound) {
            // The copies' folder is made once; when that fails too, ForceFolders
            // has said why and the copy stays off.
            ForceFolders(r.csvPath);
            rc = r.csv.Create(r.csvPath);
        }
        r.csvError = rc;
    }

    r.width = std::clamp(width, 1, kMaxWidth);
    r.blank = Spaces(r.width);
    r.pages = 0;
    r.lines = 0;
    int rc = r.txt.Create(r.txtName);
    if (rc) {
        ShowMessage("Err" + FormatNum("### ", Real48(rc)) + r.txtName + FileFailureNote(rc, r.txtName));
        r.csv.Discard();
        r.open = false;
        return;
    }
    r.open = true;
}

char* ReportLineRoom(std::size_t size) {
    Report& r = State();
    if (!r.open) throw ActionFailed(WriteFailure(kErrFileNotOpen, r.txtName), kErrFileNotOpen);
    if (!r.txt.IsOpen()) Fail(r, kErrFileNotOpen, r.txtName);
    // The line as written, or the fill of a shorter one, and its end.
    r.lineAt = r.txt.Room(std::max(size, static_cast<std::size_t>(r.width)) + 2);
    return r.lineAt;
}

void ReportLineWritten(const char* end) {
    Report& r = State();
    char* const line = r.lineAt;
    const auto width = static_cast<std::size_t>(r.width);
    const std::size_t shown = std::min(static_cast<std::size_t>(end - line), width);
    ++r.lines;
    if (shown > 0 && line[0] == kReportFormFeed) ++r.pages;
    std::memcpy(line + shown, r.blank.data(), width - shown);
    if (ScrambleSwitch()) {
        const std::string scrambled = ScrambleText(std::string_view(line, width), ScrambleKey());
        std::memcpy(line, scrambled.data(), width);
    }
    line[width] = '\r';
    line[width + 1] = '\n';
    if (int rc = r.txt.Put(width + 2)) Fail(r, rc, r.txtName);
}

void ReportLine(std::string_view text) {
    const std::string_view shown = text.substr(0, static_cast<std::size_t>(std::max(State().width, 0)));
    char* const line = ReportLineRoom(shown.size());
    if (!shown.empty()) std::memcpy(line, shown.data(), shown.size());
    ReportLineWritten(line + shown.size());
}

char* ReportCsvRoom(std::size_t size) {
    Report& r = State();
    if (!r.csvOn) {
        // The line is put together all the same, and left where it is.
        if (r.csvOff.size() < size + 2) r.csvOff.resize(size + 2);
        r.csvAt = r.csvOff.data();
        return r.csvAt;
    }
    if (!r.open) throw ActionFailed(WriteFailure(kErrFileNotOpen, r.csvPath), kErrFileNotOpen);
    if (!r.csv.IsOpen()) Fail(r, r.csvError ? r.csvError : kErrFileNotOpen, r.csvPath);
    r.csvAt = r.csv.Room(size + 2);
    return r.csvAt;
}

void ReportCsvWritten(const char* end) {
    Report& r = State();
    if (!r.csvOn) return;
    const auto size = static_cast<std::size_t>(end - r.csvAt);
    r.csvAt[size] = '\r';
    r.csvAt[size + 1] = '\n';
    if (int rc = r.csv.Put(size + 2)) Fail(r, rc, r.csvPath);
}

void ReportCsvLine(std::string_view text) {
    if (!State().csvOn) return;
    char* const line = ReportCsvRoom(text.size());
    if (!text.empty()) std::memcpy(line, text.data(), text.size());
    ReportCsvWritten(line + text.size());
}

void CloseReport() {
    Report& r = State();
    if (r.csvPath.empty()) return;  // no report was ever opened
    bool txtOpened = r.open;
    bool txtKept = false, csvKept = false;
    if (r.open) {
        r.open = false;
        if (r.csv.IsOpen()) {
            if (int rc = r.csv.Commit(csvKept)) Fail(r, rc, r.csvPath);
            // An empty copy stands for an emptied one: the earlier copy goes too.
            if (!csvKept) EraseFiles(r.csvPath);
        }
        if (int rc = r.txt.Commit(txtKept)) Fail(r, rc, r.txtName);
        if (txtKept) r.made.push_back(r.base);
    }
    EraseEmpty(r, txtOpened, txtKept);
}

void DropReport() { Drop(State()); }

std::size_t ReportsMadeCount() { return State().made.size(); }

std::vector<std::string> ReportsMadeSince(std::size_t count) {
    const std::vector<std::string>& made = State().made;
    if (count >= made.size()) return {};
    return {made.begin() + static_cast<std::ptrdiff_t>(count), made.end()};
}

std::int32_t ReportPageCount() { return State().pages; }
std::int32_t ReportLineCount() { return State().lines; }

std::string ReportTitleLine(int page, HeaderDate form) { return ReportTitleLine(page, form, kTitleGap); }

std::string ReportTitleLine(int page, HeaderDate form, int gap) {
    return ReportTitleStart(form, gap) + IntToStrWidth(page, 4);
}

std::string ReportTitleStart(HeaderDate form, int gap) {
    std::string heading = Settings().MONPAR;
    heading.resize(kHeadingWidth, ' ');
    return heading + Spaces(gap) + (form == HeaderDate::kBlank ? "D: " : "D:") + TodayText() + " L:";
}

void ReportPageHeader(int page, HeaderDate form) {
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine("");
    ReportLine(ReportTitleLine(page, form));
}

namespace {
std::map<std::string, int>& ReportDensities() {
    static std::map<std::string, int> densities;
    return densities;
}
// The report's name without its folder and extension, upper-cased.
std::string ReportDensityKey(std::string_view name) {
    std::string key(name);
    if (const auto slash = key.find_last_of("\\/"); slash != std::string::npos) key.erase(0, slash + 1);
    if (const auto dot = key.find('.'); dot != std::string::npos) key.resize(dot);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}
}  // namespace

void SetReportDensity(std::string_view name, int density) { ReportDensities()[ReportDensityKey(name)] = density; }

int ReportDensity(std::string_view name) {
    const auto it = ReportDensities().find(ReportDensityKey(name));
    return it == ReportDensities().end() ? 0 : it->second;
}

void ShowReport(std::string_view name) {
    if (const auto* viewer = Modules().Find(handover::kReportViewer)) {
        // A copy: a report shown from inside the viewer changes the registry.
        auto show = *viewer;
        show(name);
    }
}

// ---------------------------------------------------------------------------
// Fixed-line text files.

namespace {

std::string ErrCode5(int code) { return FormatNum("##### ", Real48(code)); }

bool CrLfAt(const std::array<char, kProbeBytes>& b, std::size_t at) {
    return at + 1 < b.size() && b[at] == '\r' && b[at + 1] == '\n';
}

enum class Probe { kFirstLine, kTwoLines };

int ProbeLineLength(std::string_view name, int& count, Probe probe) {
    count = 0;
    os::File file;
    if (file.Open(HostPath(name), os::OpenMode::Read)) return 0;
    // A shorter file yields the bytes it has; the rest reads as nothing.
    std::array<char, kProbeBytes> bytes{};
    std::size_t got = 0;
    file.ReadAt(0, bytes.data(), bytes.size(), got);
    int length = kProbeLast + 1;
    for (int l = 1; l <= kProbeLast; ++l) {
        std::size_t at = static_cast<std::size_t>(l);
        if (!CrLfAt(bytes, at)) continue;
        if (probe == Probe::kTwoLines && !CrLfAt(bytes, 2 * at + 2)) continue;
        length = l;
        break;
    }
    std::int64_t size = 0;
    if (file.Size(size) == 0) count = static_cast<int>(size / (length + 2));
    return length;
}

}  // namespace

int LineLengthAndCount(std::string_view name, int& count) { return ProbeLineLength(name, count, Probe::kTwoLines); }

int FirstLineLengthAndCount(std::string_view name, int& count) {
    return ProbeLineLength(name, count, Probe::kFirstLine);
}

void TxtDOpen(tTxtD& f, std::string_view name) {
    if (f.file.IsOpen()) f.file.Close();
    f.name = std::string(name);
    int count = 0;
    int length = LineLengthAndCount(name, count);
    if (length == kProbeLast + 1) {
        // No second line of the same length: a file of one line keeps that
        // line and its length instead of being made anew.
        int firstCount = 0;
        int first = FirstLineLengthAndCount(name, firstCount);
        if (first <= kProbeLast) {
            length = first;
            count = firstCount;
        }
    }
    if (length < 1) length = kDefaultTxtDLine;
    f.lineLength = std::min(length, kTxtDMaxLine);
    f.lineCount = count;
    std::string host = HostPath(name);
    int rc = count < 1 ? f.file.Open(host, os::OpenMode::Create) : f.file.Open(host, os::OpenMode::ReadWrite);
    if (rc == os::kErrFileNotFound) rc = f.file.Open(host, os::OpenMode::Create);
    if (rc == os::kErrPathNotFound) ShowMessage("Neexistuje složka "_cp + f.name);
    else if (rc) ShowMessage("Err " + ErrCode5(rc) + f.name);
}

void TxtDWriteLine(tTxtD& f, int n, std::string_view text) {
    if (n < 1 || n > f.lineCount + 1) return;
    std::string line = PadText(text, 'L', ' ', f.lineLength);
    if (ScrambleSwitch()) line = ScrambleText(line, ScrambleKey());
    line += "\r\n";
    std::int64_t at = static_cast<std::int64_t>(n - 1) * (f.lineLength + 2);
    // A file that could not be opened was told by its opening: its lines
    // are not told again, one by one.
    if (!f.file.IsOpen()) return;
    if (int rc = f.file.WriteAt(at, line.data(), line.size())) {
        // A line that was not written leaves the count as it was, so that the
        // next append does not leave a hole in the file.
        ShowMessage("Err " + ErrCode5(rc) + f.name);
        return;
    }
    f.lineCount = std::max(f.lineCount, n);
}

void TxtDClose(tTxtD& f) {
    if (!f.file.IsOpen()) return;
    if (int rc = f.file.Close()) ShowMessage("Err " + ErrCode5(rc) + f.name);
}

}  // namespace zido
