// The report viewer: its window and menu, opening a report, the line
// buffers over the report's lines, the viewer's help and the modal showing
// of a report.
#include "ui/pozri/Pozri_.h"

#include <algorithm>
#include <memory>

#include "platform/forms/keys.h"
#include "services/common/Error.h"
#include "services/common/customer.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/InOut.h"
#include "ui/pozri/Pozri_internal.h"
#include "services/records/SoubFields.h"

namespace zido {

using namespace forms;

namespace {

// The longest line the window's field (a length-prefixed text) can hold;
// longer lines are shown and printed whole, and the record edit window
// edits their first 255 characters.
constexpr int kFieldWidthCut = 255;
// TfSoub keeps file names of at most this many characters.
constexpr std::size_t kFileNameCut = 100;
// The report's file shorter than this is an empty report.
constexpr std::int64_t kEmptyReportBytes = 3;

constexpr Colour kReportBackground = 0xF0F0F0;
constexpr Colour kReportText = 0xD04000;
constexpr Colour kHelpBackground = 0xC8C8FF;

// The key of the semicolon switch, which the start-up reads too.
constexpr std::string_view kSystemFile = "sys.par";
constexpr std::string_view kSemicolonKey = "stredniky";

}  // namespace

// ---------------------------------------------------------------------------
// Plain rules of the viewer.

std::string ShownReportLine(std::string_view line) {
    std::string shown(line);
    for (char& c : shown) {
        if (c == kReportFormFeed) c = '@';
        else if (c == kReportElite) c = '#';
        else if (c == kReportCondensed) c = '~';
        else if (c == kReportNormalPitch) c = '^';
    }
    return shown;
}

bool SemicolonSwitch() { return ParGet(kSystemFile, kSemicolonKey) == "Ano"; }

void SetSemicolonSwitch(bool on) { ParSet(kSystemFile, kSemicolonKey, on ? "Ano" : ""); }

int StationPrinterPort() {
    const int port = StrToIntLoose(JobGet("LPT"));
    return port == 0 ? 1 : port;
}

// ---------------------------------------------------------------------------
// The window.

TfPozri::TfPozri() : TfSoub("fPozri") {
    SetCaption("fPozri");
    sgRol->SetColor(kWhite);
    Memo1 = &Add<Memo>("Memo1");
    Font memo_font = Memo1->GetFont();
    memo_font.name = "Fixedsys";
    Memo1->SetFont(memo_font);
    Memo1->SetVisible(false);
    Memo1->OnKeyDown([this](int& key, ShiftState shift) { Memo1KeyDown(key, shift); });
    ProgressBar1 = &Add<ProgressBar>("ProgressBar1");
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(100);
    ProgressBar1->SetVisible(false);
    OnKeyDown([this](int& key, ShiftState shift) { FormKeyDown(key, shift); });
    SetPopupMenu(&PopupMenu1);
    BuildMenu();
}

TfPozri::~TfPozri() = default;

void TfPozri::BuildMenu() {
    auto item = [this](std::string name, std::string caption, std::function<void()> action) {
        MenuItem& m = PopupMenu1.Add(std::move(name), std::move(caption));
        m.OnClick(std::move(action));
        return &m;
    };
    item("Tisk1", "Tisk", [this] { PrintToPrinter(); });
    item("Nastaveni1", "Nastavení tiskárny"_cp, [] {
        const auto* dialog = Modules().Find(handover::kPrinterDialog);
        if (!dialog) {
            ShowNotAvailable("Nastavení tiskárny"_cp);
            return;
        }
        if (std::optional<std::string> device = (*dialog)()) ParSet(kSystemFile, "TiskDefault", *device);
    });
    item("Parametry1", "Parametry systému"_cp, [] {
        if (const auto* dialog = Modules().Find(handover::kSystemParameters)) (*dialog)();
        else ShowNotAvailable("Parametry systému"_cp);
    });
    item("Pridej1", "Přidej text"_cp, [this] { KeyCtrlF7(0); });
    item("Dph1", "§91 - zvláštní způsob výpočtu DPH"_cp, [] { ShowMessage("Chybí modul CALC"_cp); });
    item("Razitko1", "Tisk s razítkem ['F10]"_cp, [this] { PrintWithStamp(); });
    item("Stredniky1", "Viditelnost středníků v tisku"_cp, [] { SetSemicolonSwitch(!SemicolonSwitch()); });
    miScramble = item("Zasifruj1", "Zasifruj", [this] {
        ScrambleAll();
        Redraw();
    });
    miUnscramble = item("Desifruj1", "Dešifruj"_cp, [this] {
        UnscrambleAll();
        Redraw();
    });
    miScramble->SetEnabled(false);
    miUnscramble->SetEnabled(false);
    item("Win1", "Překóduj do Win"_cp, [this] { RunExtra(handover::kRecodeToWin, "Překóduj do Win"_cp); });
    item("Dos1", "Překóduj do Dos"_cp, [this] { RunExtra(handover::kRecodeToDos, "Překóduj do Dos"_cp); });
    MenuItem* customer = item("Zakaznik1", std::string(), [this] { PrintWithStamp(); });
    customer->SetVisible(false);
    item("PP1", "Vyrob znova PP", [this] { RunExtra(handover::kPaymentOrderFile, "Vyrob znova PP"); });
    item("Blok1", "Grafický pokl. doklad"_cp,
         [this] { RunExtra(handover::kCashReceipt, "Grafický pokl. doklad"_cp); });
    item("Rozdel1", "RozdelUpom", [this] { RunExtra(handover::kSplitIntoPages, "RozdelUpom"); });
    item("Kalkulacka1", "Kalkulačka"_cp, [this] { KeyCtrlF9(0); })->SetVisible(false);
    item("Foto1", "Foto", [] {})->SetVisible(false);
}

void TfPozri::RunExtra(const Handover<handover::ViewerAction>& extra, std::string_view caption) {
    if (const auto* action = Modules().Find(extra)) (*action)(*this);
    else ShowNotAvailable(caption);
}

// ---------------------------------------------------------------------------
// Opening a report.

bool TfPozri::LoadReport(std::string_view name) {
    // A report left while the help stood in its place is not gone back to.
    remembered_.clear();
    int count = 0;
    const int length = FirstLineLengthAndCount(name, count);
    if (!OpenReportFile(name, length, count)) return false;
    // The help opens at its topic, which ShowHelpTopic stored as the row.
    int row = 1;
    if (name == "help.txt") row = StrToIntLoose(ParGet(kWindowKeyFile, "fPozri Index"));
    if (row < 1 || row > RowCount) row = 1;
    GoToRow(row, static_cast<int>(RowPlacement::kTop));
    if (MenuItem* customer = PopupMenu1.Find("Zakaznik1")) {
        customer->SetCaption(CutBlanks(CustomerName()));
        customer->SetVisible(!customer->Caption().empty());
    }
    return true;
}

bool TfPozri::OpenOtherReport(std::string_view name) {
    if (FileSizeRetry(name) <= 2) return false;
    int count = 0;
    const int length = LineLengthAndCount(name, count);
    const bool no_wrap = NoWrapSearch;
    if (!OpenReportFile(name, length, count)) return false;
    NoWrapSearch = no_wrap;
    GoToRow(1, static_cast<int>(RowPlacement::kTop));
    return true;
}

bool TfPozri::OpenReportFile(std::string_view name, int length, int count) {
    // The record-file window keeps file names of 100 characters: a longer
    // path would open another file than the one meant.
    if (name.size() + 1 > kFileNameCut) {
        ShowMessage("Příliš dlouhá cesta k sestavě: "_cp + std::string(name));
        return false;
    }
    report_ = std::string(name);
    line_length_ = std::max(length, 1);
    line_.assign(static_cast<std::size_t>(line_length_), ' ');
    shown_ = line_;
    const auto record_size = static_cast<std::size_t>(line_length_) + 2;
    record_bytes_.assign(record_size, '\0');
    shown_bytes_.assign(record_size, '\0');
    SetRecordBuffers(record_bytes_, shown_bytes_);

    // A report of another folder, also one written the way of this machine
    // ('/srv/zido/MZ38.TXT'), is shown with its own path.
    const std::string path =
        report_.find_first_of("\\/") == std::string::npos ? ProgramCurrentFolder() + report_ : report_;
    // A record is a line of the report with its line end: no struct, one
    // field as wide as the line, declared when the report's lines are known.
    // The title holds as much as a field's caption: a path too long for it
    // loses its beginning, so that the report's own name stays in sight.
    std::string caption = " Soubor: " + path;
    if (caption.size() > kFieldLabelCapacity)
        caption = " Soubor: ..." + path.substr(path.size() - (kFieldLabelCapacity - 12));
    const RecordField lineField[] = {
        {.caption = caption, .mask = "X", .width = std::min(line_length_, kFieldWidthCut), .column = 0, .row = 1},
    };
    DeclareFields(lineField);
    Setup({.file = "=" + report_,
           .listKeyLine = std::string(kViewerKeyLine),
           .list = {1, 1, 120, 33},
           .edit = {1, 1, 120, 33},
           .listColour = kReportBackground,
           .listFontColour = kReportText,
           .editColour = kReportBackground,
           .editFontColour = kReportText,
           .startRow = count});
    PackLine();

    // Lines in a fixed pitch, scrolled sideways by characters.
    Font font = sgRol->GetFont();
    font.name = "Fixedsys";
    sgRol->SetFont(font);
    SetupGrid();
    ScrollByChars = true;
    return true;
}

int TfPozri::FieldColumnChars(int i) const { return i == 1 ? line_length_ + 10 : TfSoub::FieldColumnChars(i); }

// ---------------------------------------------------------------------------
// The line buffers.

void TfPozri::SetLine(std::string_view text) {
    line_ = std::string(text.substr(0, static_cast<std::size_t>(line_length_)));
    line_.resize(static_cast<std::size_t>(line_length_), ' ');
    PackLine();
}

void TfPozri::PackLine() {
    const std::size_t width = std::min<std::size_t>(line_.size(), kFieldWidthCut);
    if (record_bytes_.size() < width + 1) return;
    record_bytes_[0] = static_cast<char>(width);
    std::copy_n(line_.begin(), width, record_bytes_.begin() + 1);
}

void TfPozri::TakeFieldIntoLine() {
    if (record_bytes_.empty()) return;
    const std::size_t width = std::min<std::size_t>(line_.size(), kFieldWidthCut);
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(record_bytes_[0]), width);
    line_.replace(0, n, record_bytes_.data() + 1, n);
}

bool TfPozri::ReadStored(int n, std::string& stored, std::span<char> buffer) {
    if (n < 1 || n > RowCount || line_length_ < 1) return false;
    const int r = RowToRecord(n);
    LastRecordRead = r;
    if (int rc = ReadBlock(r, buffer)) {
        ShowMessage(FileError(" cte soubor: ", FileName, rc));
        return false;
    }
    stored.assign(buffer.data(), static_cast<std::size_t>(line_length_));
    return true;
}

void TfPozri::ReadRecord(int n) {
    std::vector<char> raw(static_cast<std::size_t>(line_length_) + 2);
    std::string stored;
    if (!ReadStored(n, stored, raw)) return;
    line_ = ScrambleSwitch() ? UnscrambleText(stored, ScrambleKey()) : stored;
    PackLine();
}

void TfPozri::ReadRow(int n) {
    if (n < 1 || n > RowCount) return;
    std::vector<char> raw(static_cast<std::size_t>(line_length_) + 2);
    const int r = RowToRecord(n);
    LastRecordRead = r;
    if (int rc = ReadBlock(r, raw)) throw ActionFailed(FileError(" cte soubor: ", FileName, rc), rc);
    const std::string stored(raw.data(), static_cast<std::size_t>(line_length_));
    shown_ = ScrambleSwitch() ? UnscrambleText(stored, ScrambleKey()) : stored;
}

std::string TfPozri::StoredLine(std::string_view plain) const {
    std::string line(plain.substr(0, static_cast<std::size_t>(line_length_)));
    line.resize(static_cast<std::size_t>(line_length_), ' ');
    return ScrambleSwitch() ? ScrambleText(line, ScrambleKey()) : line;
}

void TfPozri::WriteRecord(int n) {
    if (n < 1 || n > RowCount) return;
    TakeFieldIntoLine();
    WriteStored(n, StoredLine(line_));
}

void TfPozri::WriteStored(int n, std::string_view stored) {
    if (n < 1 || n > RowCount) return;
    const int r = RowToRecord(n);
    LastRecordRead = r;
    std::string bytes(stored.substr(0, static_cast<std::size_t>(line_length_)));
    bytes.resize(static_cast<std::size_t>(line_length_), ' ');
    bytes += "\r\n";
    if (const Status s = Table().Write(r, bytes); !s) ShowMessage(s.error());
}

void TfPozri::ScrambleRecord() {
    std::string& line = DisplayBufferFlag ? shown_ : line_;
    line = ScrambleText(line, ScrambleKey());
    if (!DisplayBufferFlag) PackLine();
}

void TfPozri::UnscrambleRecord() {
    std::string& line = DisplayBufferFlag ? shown_ : line_;
    line = UnscrambleText(line, ScrambleKey());
    if (!DisplayBufferFlag) PackLine();
}

void TfPozri::FormatRow() {
    if (ColumnTexts.size() < 2) ColumnTexts.resize(2);
    ColumnTexts[1] = ShownReportLine(shown_);
}

void TfPozri::RowText(int row, std::string& text) { TfRol::RowText(row, text); }

void TfPozri::SearchText(int row, std::string& text) {
    ReadRow(row);
    text = UpperCz(StripDiacritics(shown_));
}

// ---------------------------------------------------------------------------
// The viewer's own help and Esc.

void TfPozri::Help(int) {
    const std::string current = report_;
    if (!OpenOtherReport(ProgPath(kViewerHelpFile))) {
        ShowMessage(NoHelpText(""));
        return;
    }
    // Help over help keeps the way back to the report.
    if (remembered_.empty()) remembered_ = current;
    Background = kHelpBackground;
    Redraw();
}

void TfPozri::FormKeyDown(int& key, ShiftState shift) {
    if (key != kVkEscape || shift.Any() || remembered_.empty() || Memo1->Visible()) return;
    const std::string report = remembered_;
    remembered_.clear();
    OpenOtherReport(report);
    Background = kReportBackground;
    Redraw();
    key = 0;
}

// ---------------------------------------------------------------------------
// Showing a report.

void TfPozri::ShowUntilLeft() {
    do {
        KeyCode = kVkEscape;
        ShowModal();
        if (KeyCode == kVkEscape) CurrentRow = -1;
    } while (KeyCode != kVkEscape && KeyCode != kVkReturn);
}

TfPozri& fPozri() {
    static TfPozri window;
    return window;
}

void ShowReportInViewer(std::string_view name) {
    const std::string file = std::string(name) + ".txt";
    if (FileSizeRetry(file) < kEmptyReportBytes) {
        ShowMessage("Prázdná tisková sestava"_cp);
        return;
    }
    // A report shown from inside the viewer (the calculator's tape) gets a
    // viewer of its own over the one that is open.
    std::unique_ptr<TfPozri> nested;
    TfPozri* viewer = &fPozri();
    if (viewer->Modal()) {
        nested = std::make_unique<TfPozri>();
        viewer = nested.get();
    }
    if (!viewer->LoadReport(file)) return;
    viewer->SetNoWrapSearch(true);
    viewer->ShowUntilLeft();
    viewer->Finish();
}

void ShowReportModal(std::string_view name) { ShowReportInViewer(name); }

void InstallReportViewer() { Modules().Register(handover::kReportViewer, ShowReportInViewer); }

}  // namespace zido
