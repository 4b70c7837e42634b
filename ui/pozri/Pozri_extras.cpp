// The report viewer's extras: the line editor over the current line,
// re-encoding, translation into a file, the payment-order work file and one
// file per page.
#include "ui/pozri/Pozri_extras.h"

#include <algorithm>

#include "platform/forms/keys.h"
#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/base/Look.h"
#include "ui/dialogs/InOut.h"
#include "ui/pozri/Pozri_.h"
#include "ui/pozri/Pozri_internal.h"
#include "ui/pozri/Slov.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/pozri/edituj.h"
#include "ui/rol/rol.h"

namespace zido {

using namespace forms;

namespace {

// Lines written into a chosen file have exactly this many characters.
constexpr std::size_t kFileLineWidth = 250;
// A file shorter than this counts as not there when a file is chosen.
constexpr std::int64_t kExistingFileBytes = 3;
// The list's colour while a line is in the line editor.
constexpr Colour kEditBackground = 0xA0FFFF;
// The payment-order work file and the columns of its report lines.
constexpr std::string_view kPaymentOrderFile = "KB00.wrk";
constexpr std::size_t kPaymentLineWidth = 112;

std::string WriteError(int rc, std::string_view name) {
    return "Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + std::string(name);
}

// Writes a whole small file, replacing what was there only when it is
// complete; a file error ends the command.
void WriteFileOrFail(std::string_view name, std::string_view content) {
    if (int rc = WriteWholeFile(name, content)) throw ActionFailed(WriteError(rc, name), rc);
}

// Columns from .. to (from 1) of a line padded to the width of the layout.
std::string Columns(std::string_view line, std::size_t from, std::size_t to) {
    return std::string(line.substr(from - 1, to - from + 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// A chosen file of lines.

std::string LinesFileName(std::string_view chosen) {
    std::string name = UpperCz(chosen);
    const std::size_t last = name.find_last_of("\\/:");
    const std::size_t own = last == std::string::npos ? 0 : last + 1;
    if (std::size_t dot = name.find('.', own + 1); dot != std::string::npos) name.erase(dot);
    return name + ".TXT";
}

std::optional<LinesFileChoice> ChooseLinesFile(std::string_view caption, const std::function<std::string()>& start,
                                               std::string_view openReport) {
    for (;;) {
        TfInOut& chooser = fInOut();
        chooser.Prepare(caption, start());
        chooser.ShowModal();
        if (!chooser.Confirmed()) return std::nullopt;
        LinesFileChoice file;
        ParSet(kRegistryFile, kChosenFileKey, UpperCz(chooser.FullName()));
        file.name = LinesFileName(chooser.FullName());
        // The open report itself, by its name or as the same file.
        std::string own = UpperCz(openReport);
        if (std::size_t colon = own.find(':'); colon != std::string::npos) own.erase(0, colon + 1);
        if (file.name == own || os::SameFile(HostPath(file.name), HostPath(openReport))) {
            ShowMessage("Určete jiný soubor, nemůžu přepsat sám sebe"_cp);
            continue;
        }
        if (FileSizeRetry(file.name) >= kExistingFileBytes) {
            const int chosen =
                ChooseFromList(10, 10, NoHelp, {"Přepsat"_cp + std::string(32, ' '), "Připojit"_cp, "Nová volba"_cp},
                               "Soubor "_cp + file.name + " již existuje"_cp);
            if (chosen == 2) file.way = LinesFileWay::kAppend;
            else if (chosen != 1) continue;
        }
        return file;
    }
}

void WriteLinesFile(const LinesFileChoice& file, int first, int last, const std::function<std::string(int row)>& line,
                    const std::function<void(int row)>& progress) {
    os::File out;
    std::int64_t at = 0;
    const std::string path = HostPath(file.name);
    int rc = file.way == LinesFileWay::kAppend ? out.Open(path, os::OpenMode::ReadWrite)
                                               : out.Open(path, os::OpenMode::Create);
    if (rc == 0 && file.way == LinesFileWay::kAppend) rc = out.Size(at);
    if (rc) throw ActionFailed(WriteError(rc, file.name), rc);
    for (int row = first; row <= last; ++row) {
        if (progress) progress(row);
        // Padded before it is scrambled, so that the whole line reads back
        // plain through the viewer.
        std::string text = line(row);
        text.resize(kFileLineWidth, ' ');
        if (ScrambleSwitch()) text = ScrambleText(text, ScrambleKey());
        text += "\r\n";
        if ((rc = out.WriteAt(at, text.data(), text.size()))) throw ActionFailed(WriteError(rc, file.name), rc);
        at += static_cast<std::int64_t>(text.size());
    }
    if ((rc = out.Close())) throw ActionFailed(WriteError(rc, file.name), rc);
}

// ---------------------------------------------------------------------------
// The payment-order work file and the page files.

std::optional<std::string> PaymentOrderWorkLine(std::string_view reportLine) {
    std::string line(reportLine);
    if (line.size() < kPaymentLineWidth) line.resize(kPaymentLineWidth, ' ');
    const long double amount = static_cast<long double>(StrToFloatLoose(Columns(line, 30, 44))) * 100;
    const std::string cents = FormatNum("############", Real48(amount));
    if (line[1] == '2')
        return "1|" + Columns(line, 4, 22) + "|" + cents + "|" + Spaces(15) + "|" + Columns(line, 24, 27) + "|";
    if (line[41] == '.')
        return "2|" + Columns(line, 4, 22) + "|" + cents + "|" + Columns(line, 49, 58) + "|" + Columns(line, 24, 27) +
               Columns(line, 66, 69) + "|" + Spaces(10) + "|" + Columns(line, 83, 112);
    return std::nullopt;
}

void PageSplitter::Add(std::string line) {
    if (!line.empty() && line.front() == kReportFormFeed) Flush();
    page_.push_back(std::move(line));
}

void PageSplitter::Flush() {
    if (!page_.empty()) {
        // Three digits, more only past page 999, so that no page file is
        // written over by a later page.
        const std::string digits = std::to_string(number_);
        write_(FormatNum(std::string(std::max<std::size_t>(3, digits.size()), '@'), number_), page_);
    }
    page_.clear();
    ++number_;
}

std::string PageFileName(const std::string& number) { return "XXX" + number + ".txt"; }

// ---------------------------------------------------------------------------
// The commands.

void EditCurrentLine(TfPozri& viewer) {
    const int shown_row = viewer.ShownRowOfCurrent();
    const int row_height = viewer.ListRowHeight();
    // The record edit window (Shift+F4) opens over the line too: its place
    // is kept under the window's name.
    const std::string prefix = viewer.GetWindowName();
    ParSet(kWindowKeyFile, prefix + " AktTop", FormatNum("@@@@@", viewer.Top() + (shown_row + 1) * row_height + 5));
    ParSet(kWindowKeyFile, prefix + " AktLeft", FormatNum("@@@@@", viewer.Left() + 2 * CellWidth() + 1));
    ParSet(kWindowKeyFile, prefix + " AktHeight", FormatNum("@@@@@", row_height + 5));

    const int row = viewer.GetCurrentRow();
    if (row >= 1 && row <= viewer.GetRowCount()) {
        viewer.ReadRecord(row);
        viewer.TintList(kEditBackground);
        TfEdituj& editor = fEdituj();
        editor.init(viewer.Left() + 17, (shown_row + 3) * CellHeight() + viewer.Top() - 6, 1, viewer.Width() / 8 - 3,
                    viewer.HorizontalOffset(), viewer.Line());
        editor.ShowModal();
        const int key = editor.LastKey();
        if (key == kVkReturn || key == kVkUp || key == kVkDown) {
            viewer.SetLine(editor.EditedText());
            viewer.WriteRecord(row);
        }
    }
    viewer.Redraw();
}

namespace {

void RecodeLines(TfPozri& viewer, std::string (*convert)(std::string_view)) {
    for (int row = 1; row <= viewer.GetRowCount(); ++row) {
        viewer.ReadRecord(row);
        viewer.SetLine(convert(viewer.Line()));
        viewer.WriteRecord(row);
    }
    viewer.Redraw();
}

}  // namespace

void RecodeToDos(TfPozri& viewer) { RecodeLines(viewer, &Cp1250ToKamenicky); }

void RecodeToWin(TfPozri& viewer) { RecodeLines(viewer, &KamenickyToCp1250); }

void TranslateLinesToFile(TfPozri& viewer) {
    // The lines as for Ctrl+F6: the marked block, else from the current row
    // to the end.
    const int first = std::max(viewer.GetBlockStart() > 0 ? viewer.GetBlockStart() : viewer.GetCurrentRow(), 1);
    const int last = std::min(viewer.GetBlockEnd() > 0 ? viewer.GetBlockEnd() : viewer.GetRowCount(),
                              viewer.GetRowCount());
    const std::string dictionary = DictionaryFileName();
    // The dictionary window is finished when a command ends, also by a failure.
    TfSlov& words = fSlov();
    {
        // The user may look at the dictionary and mend it first.
        words.OpenDictionary(dictionary);
        ScopeExit finishLook([&words] { words.Finish(); });
        words.ShowModal();
    }
    const std::optional<LinesFileChoice> file =
        ChooseLinesFile("Urči, kam preložený úsek zapsat (.TXT)"_cp, [] { return std::string("aaa"); },
                        viewer.ReportName());
    if (!file) return;

    words.OpenDictionary(dictionary);
    ScopeExit finishUse([&words] { words.Finish(); });
    FlashMessage("Čekejte - překládám "_cp);
    ScopeExit closeFlash([] { FlashClose(); });
    // The viewer's progress bar is shown over the translation.
    ProgressBar& progress = viewer.Progress();
    progress.SetMax(std::max(viewer.GetRowCount(), 1));
    progress.SetPosition(0);
    progress.SetVisible(true);
    ScopeExit hideProgress([&progress] { progress.SetVisible(false); });
    WriteLinesFile(
        *file, first, last,
        [&](int row) {
            viewer.ReadRecord(row);
            return words.TranslateLine(viewer.Line());
        },
        [&](int row) { viewer.Progress().SetPosition(row); });
}

void MakePaymentOrderFile(TfPozri& viewer) {
    std::string content;
    for (const ShownRow row : viewer.MarkedRows()) {
        viewer.ReadRecord(row.n);
        if (std::optional<std::string> line = PaymentOrderWorkLine(viewer.Line())) content += *line + "\r\n";
    }
    WriteFileOrFail(DataPath(kPaymentOrderFile), content);
    ShowMessage("OK");
}

void SplitIntoPages(TfPozri& viewer) {
    PageSplitter pages([](const std::string& number, const std::vector<std::string>& lines) {
        std::string content;
        // The page files are reports of their own: scrambled like the report
        // while the switch is on.
        for (const std::string& line : lines)
            content += (ScrambleSwitch() ? ScrambleText(line, ScrambleKey()) : line) + "\r\n";
        WriteFileOrFail(PageFileName(number), content);
    });
    for (int row = 1; row <= viewer.GetRowCount(); ++row) {
        viewer.ReadRecord(row);
        pages.Add(viewer.Line());
    }
    pages.End();
    ShowMessage("Hotovo");
}

void InstallViewerExtras() {
    Modules().Register(handover::kLineEditor, &EditCurrentLine);
    Modules().Register(handover::kRecodeToDos, &RecodeToDos);
    Modules().Register(handover::kRecodeToWin, &RecodeToWin);
    Modules().Register(handover::kTranslateLines, &TranslateLinesToFile);
    Modules().Register(handover::kPaymentOrderFile, &MakePaymentOrderFile);
    Modules().Register(handover::kSplitIntoPages, &SplitIntoPages);
}

}  // namespace zido
