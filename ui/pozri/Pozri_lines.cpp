// The viewer's edits of the report's lines: editing a line, inserting a
// blank line or typed text, deleting lines, turning a line into a page
// start, and scrambling lines or the whole report.
//
// Inserting and deleting rewrite the whole report: the new text goes into a
// work file beside the report, which replaces the report only when it is
// whole, so a failure half-way leaves the report as it was.
#include <algorithm>

#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "platform/os/files.h"
#include "services/common/Error.h"
#include "services/common/dates.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "ui/pozri/Pozri_.h"

namespace zido {

using namespace forms;

namespace {

constexpr Colour kLineEditBackground = 0xA0FFFF;
// The text inserted with Ctrl+F7 begins with a line of the date, the time
// and these asterisks.
constexpr int kStampAsterisks = 22;
// The memo for typed text shows this many lines.
constexpr int kMemoRows = 6;

}  // namespace

// ---------------------------------------------------------------------------
// Rewriting the report.

void TfPozri::RewriteReport(const std::function<void(const std::function<void(std::string_view stored)>& put)>& fill) {
    if (!Table().IsOpen() || line_length_ < 1) return;
    const std::string host = HostPath(FilePath());
    const std::string temp = os::TempPathBeside(host);
    auto fail = [&](int rc) -> ActionFailed { return ActionFailed(FileError(" pise soubor: ", FileName, rc), rc); };

    os::File out;
    if (int rc = out.Open(temp, os::OpenMode::Create)) throw fail(rc);
    std::int64_t at = 0;
    auto put = [&](std::string_view stored) {
        std::string bytes(stored.substr(0, static_cast<std::size_t>(line_length_)));
        bytes.resize(static_cast<std::size_t>(line_length_), ' ');
        bytes += "\r\n";
        if (int rc = out.WriteAt(at, bytes.data(), bytes.size())) throw fail(rc);
        at += static_cast<std::int64_t>(bytes.size());
    };
    ProgressBar1->SetMax(std::max(RowCount, 1));
    ProgressBar1->SetVisible(true);
    try {
        fill(put);
        if (int rc = out.Close()) throw fail(rc);
    } catch (...) {
        out.Close();
        os::RemoveFile(temp);
        ProgressBar1->SetVisible(false);
        throw;
    }
    ProgressBar1->SetVisible(false);
    Table().Detach();
    const int rc = os::ReplaceFile(temp, host);
    if (rc) os::RemoveFile(temp);
    // The report is open again whatever became of it, with its lines counted anew.
    ReopenFile();
    SetupGrid();
    if (rc) throw fail(rc);
}

std::string TfPozri::StoredLineAt(int n) {
    std::vector<char> raw(static_cast<std::size_t>(line_length_) + 2);
    if (int rc = ReadBlock(RowToRecord(n), raw)) throw ActionFailed(FileError(" cte soubor: ", FileName, rc), rc);
    return std::string(raw.data(), static_cast<std::size_t>(line_length_));
}

void TfPozri::KeyF7(int) {
    const int current = CurrentRow;
    if (current < 1 || current > RowCount) return;
    const int rows = RowCount;
    RewriteReport(
        [&](const auto& put) {
            for (int i = 1; i <= rows; ++i) {
                ProgressBar1->SetPosition(i);
                if (i == current) put(StoredLine(std::string()));
                put(StoredLineAt(i));
            }
        });
    GoToRow(current, static_cast<int>(RowPlacement::kKeepGridRow));
}

void TfPozri::KeyCtrlF7(int) {
    Memo1->SetLines({TodayText() + " " + TimeNowText() + " " + std::string(kStampAsterisks, '*')});
    const int row_height = sgRol->DefaultRowHeight();
    Memo1->SetBounds(sgRol->Left() + 12, sgRol->Top() + GridRow() * row_height, sgRol->Width() - 30,
                     kMemoRows * row_height);
    Memo1->SetCaret(0, static_cast<int>(Memo1->Lines().front().size()));
    Memo1->SetVisible(true);
    Memo1->SetFocus();
}

void TfPozri::Memo1KeyDown(int& key, ShiftState shift) {
    if (key != kVkEscape || shift.Any()) return;
    key = 0;
    Memo1->SetVisible(false);
    if (!Memo1->Lines().empty()) InsertMemoLines();
    sgRol->SetFocus();
}

void TfPozri::InsertMemoLines() {
    const std::vector<std::string> typed = Memo1->Lines();
    const int rows = RowCount;
    // Typed text goes before the current line, or at the end of a report
    // that has no line to stand before.
    const int before = CurrentRow >= 1 && CurrentRow <= rows ? CurrentRow : rows + 1;
    auto put_typed = [&](const auto& put) {
        for (const std::string& line : typed) put(StoredLine(PadText(line, 'L', ' ', line_length_)));
    };
    RewriteReport(
        [&](const auto& put) {
            for (int i = 1; i <= rows; ++i) {
                ProgressBar1->SetPosition(i);
                if (i == before) put_typed(put);
                put(StoredLineAt(i));
            }
            if (before > rows) put_typed(put);
        });
    GoToRow(std::min(before, RowCount), static_cast<int>(RowPlacement::kKeepGridRow));
}

void TfPozri::DeleteRecord(int) {
    if (RowCount < 2) return;
    if (CurrentRow >= 1 && CurrentRow <= RowCount) MarkShownRow(ShownRow(CurrentRow));
    const int rows = RowCount;
    const int current = CurrentRow;
    RewriteReport(
        [&](const auto& put) {
            for (int i = 1; i <= rows; ++i) {
                ProgressBar1->SetPosition(i);
                if (!IsShownRowMarked(ShownRow(i))) put(StoredLineAt(i));
            }
        });
    // The marks go with the lines they marked.
    ClearMarks();
    BlockStart = 0;
    BlockEnd = 0;
    GoToRow(std::clamp(current, 1, std::max(RowCount, 1)), static_cast<int>(RowPlacement::kKeepGridRow));
}

// ---------------------------------------------------------------------------
// One line.

void TfPozri::KeyLetter(int code) {
    if (code == 'P' && CurrentRow >= 1 && CurrentRow <= RowCount) {
        ReadRecord(CurrentRow);
        line_[0] = kReportFormFeed;
        PackLine();
        WriteRecord(CurrentRow);
    }
    Redraw();
}

void TfPozri::TransformCurrentLine(LineTransform transform) {
    if (CurrentRow < 1 || CurrentRow > RowCount) return;
    ReadRecord(CurrentRow);
    SetLine(transform(line_, ScrambleKey()));
    WriteRecord(CurrentRow);
    Redraw();
}

void TfPozri::KeyCtrlSpace() { TransformCurrentLine(&ScrambleText); }

void TfPozri::KeyAltSpace() { TransformCurrentLine(&UnscrambleText); }

void TfPozri::TransformAllLines(LineTransform transform) {
    std::vector<char> raw(static_cast<std::size_t>(line_length_) + 2);
    std::string stored;
    for (int i = 1; i <= RowCount; ++i)
        if (ReadStored(i, stored, raw)) WriteStored(i, transform(stored, ScrambleKey()));
    Redraw();
}

void TfPozri::ScrambleAll() { TransformAllLines(&ScrambleText); }

void TfPozri::UnscrambleAll() { TransformAllLines(&UnscrambleText); }

void TfPozri::GridCtrlRightClick() {
    miScramble->SetEnabled(true);
    miUnscramble->SetEnabled(true);
}

// ---------------------------------------------------------------------------
// Editing a line.

void TfPozri::EditRecord() {
    if (const auto* editor = Modules().Find(handover::kLineEditor)) {
        (*editor)(*this);
        return;
    }
    // Until the line editor is there, the record edit window edits the line.
    TfSoub::EditRecord();
}

void TfPozri::KeyShiftF4(int) {
    // The record edit window over the current line, also where Space opens
    // the line editor: the line is read afresh and written back only when
    // nobody changed it meanwhile.
    TfSoub::EditRecord();
}

void TfPozri::PrepareEditWindow() {
    Form* form = EditForm();
    if (!form) return;
    form->SetFramed(false);
    if (auto* label = form->Find<Label>("Label1")) label->SetVisible(false);
    if (auto* edit = form->Find<Edit>("Edit1")) {
        Font font = edit->GetFont();
        font.name = "Fixedsys";
        edit->SetFont(font);
        edit->SetBounds(0, 1, std::max(0, Width() - 40), 18);
    }
    if (auto* ok = form->Find<Control>("bOK")) ok->SetVisible(false);
    sgRol->SetColor(kLineEditBackground);
}

}  // namespace zido
