// The report viewer (TfPozri): every listing of the program ends here.
//
// A module writes its report "<name>.TXT" (services/common/reports.h) and
// calls ShowReport, which opens the viewer over that file. The viewer is a
// record-file window whose record file is the report itself: every line of
// the report is one record of the line length plus CR LF. It shows the
// report in a fixed-pitch list, finds text and pages, edits, inserts and
// deletes lines, copies lines into other files, and prints the report on the
// station's printer (a PDF, handed to the system's spooler when the station
// names a printer) or to a printer port.
//
// While the scrambling switch is on, every line is stored scrambled on its
// own and shown plain; the viewer unscrambles what it reads and scrambles
// what it writes.
//
// The viewer's line buffer holds the line read last by ReadRecord; the one
// field of the window lies over it, so the record edit window (Shift+F4)
// edits the current line, read afresh. The line editor, the translation, the stamp print and the
// other extras of the viewer's menu come from a later part of the program
// through the hand-overs below; until one is registered its key or item says
// so, and Space edits the line in the record edit window.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/memo.h"
#include "platform/forms/progress_bar.h"
#include "platform/forms/string_grid.h"
#include "services/common/ModuleRegistry.h"
#include "ui/pozri/Pozri_print.h"
#include "ui/soub/Soub.h"

namespace zido {

class TfPozri;

namespace handover {

// The viewer's extras, each working on the open report through the viewer.
using ViewerAction = void(TfPozri& viewer);
inline constexpr Handover<ViewerAction> kLineEditor{"TfPozri.EditRecord"};
inline constexpr Handover<ViewerAction> kTranslateLines{"TfPozri.KeyAltF6"};
inline constexpr Handover<ViewerAction> kStampPrint{"TfPozri.PrintWithStamp"};
inline constexpr Handover<ViewerAction> kRecodeToWin{"TfPozri.PrekodujDoWin"};
inline constexpr Handover<ViewerAction> kRecodeToDos{"TfPozri.PrekodujDoDos"};
inline constexpr Handover<ViewerAction> kCashReceipt{"TfPozri.GrafickyPoklDoklad"};
inline constexpr Handover<ViewerAction> kPaymentOrderFile{"TfPozri.VyrobZnovaPP"};
inline constexpr Handover<ViewerAction> kSplitIntoPages{"TfPozri.RozdelUpom"};

}  // namespace handover

// A report line as the list shows it: a form feed as '@', SO as '#', SI as
// '~' and DC2 as '^'.
std::string ShownReportLine(std::string_view line);

// The number of the page marker in a line: the four characters after the
// first of "L:", "L :", "List:", "List :" found (tried in this order), read
// as a number; nothing when the line holds none.
std::optional<int> PageMarkerNumber(std::string_view line);

// Finds page `page` of a report of `rowCount` lines: from row `start` on,
// every row once, wrapping from the last row to row 1, reading each line
// with `line`. A line beginning with a form feed opens a window of four
// lines (it and the three after it) in which a page marker counts. The row
// of the marker of that page, or nothing. `progress` is told every row
// walked (the viewer shows a sign of life every 1000 rows).
std::optional<int> FindPageRow(int rowCount, int start, int page, const std::function<std::string(int row)>& line,
                               const std::function<void(int row)>& progress = {});

// The station's printer port: the setting LPT as a number, 0 meaning 1.
int StationPrinterPort();

// The semicolon switch of the printing: the key "stredniky" of "sys.par"
// ("Ano" means on), read when a report is printed, so that the viewer's menu
// switches it at once.
bool SemicolonSwitch();
void SetSemicolonSwitch(bool on);

class TfPozri : public TfSoub {
public:
    TfPozri();
    ~TfPozri() override;

    // Opens the viewer over a report (a name with its extension; relative
    // names are in the working folder); false when it cannot be opened.
    bool LoadReport(std::string_view name);
    // Replaces the open report by another while the viewer stays open; a
    // file of 2 bytes or fewer is ignored (false).
    bool OpenOtherReport(std::string_view name);
    // Adds or removes one layer of scrambling on every line of the report,
    // whatever the switch says.
    void ScrambleAll();
    void UnscrambleAll();
    // Prints the lines to print (the marked rows, else the current row and
    // all after it) on the station's printer or to its printer port.
    void PrintToPrinter();
    void PrintToPort();
    void PrintWithStamp();
    // Shows the viewer modally again and again until it is left with Esc
    // (the current row is then -1) or Enter.
    void ShowUntilLeft();

    // The open report and its lines.
    const std::string& ReportName() const { return report_; }
    int LineLength() const { return line_length_; }
    // The line buffer: the line read last by ReadRecord, which WriteRecord
    // writes back.
    const std::string& Line() const { return line_; }
    // Puts a text into the line buffer, padded with blanks or cut to the
    // line length.
    void SetLine(std::string_view text);
    // The display buffer: the line read last by ReadRow.
    const std::string& ShownLine() const { return shown_; }
    // The report that the viewer's help replaced; empty when none.
    const std::string& RememberedReport() const { return remembered_; }
    int CurrentPitch() const { return pitch_; }
    const PortSequences& Sequences() const { return sequences_; }
    forms::Memo& InsertMemo() const { return *Memo1; }
    forms::PopupMenu& Menu() { return PopupMenu1; }
    forms::Colour ListBackground() const { return Background; }
    int GetBlockStart() const { return BlockStart; }
    int GetBlockEnd() const { return BlockEnd; }
    // The rows a print takes, for the prints of the viewer's extras.
    std::vector<int> LinesToPrint() { return RowsToPrint(); }
    // What the viewer's extras work with: the progress bar, the row of the
    // grid that shows the current line, the height of a list row, the
    // horizontal offset (characters, from 1), and a colour of the list
    // until it is next redrawn.
    forms::ProgressBar& Progress() const { return *ProgressBar1; }
    int ShownRowOfCurrent() const { return GridRow(); }
    int ListRowHeight() const { return sgRol->DefaultRowHeight(); }
    int HorizontalOffset() const { return CharOffset; }
    void TintList(forms::Colour colour) { sgRol->SetColor(colour); }

    // ---- the viewer's operations of the list ----
    void RowText(int row, std::string& text) override;
    void SearchText(int row, std::string& text) override;
    void ReadRecord(int n) override;
    void ReadRow(int n) override;
    void WriteRecord(int n) override;
    void FormatRow() override;
    void EditRecord() override;
    void KeyCtrlSpace() override;
    void KeyAltSpace() override;
    void Help(int arg) override;
    void KeyF2(int arg) override;
    void NewRecord(int arg) override;
    void KeyF5(int arg) override;
    void KeyF6(int arg) override;
    void KeyF7(int arg) override;
    void DeleteRecord(int arg) override;
    void KeyF9(int arg) override;
    void KeyF10(int arg) override;
    void KeyF12(int arg) override;
    void KeyAltF5(int arg) override;
    void KeyAltF6(int arg) override;
    void KeyAltF9(int arg) override;
    void ShowNaturalOrder(int arg) override;
    void ShowSpool(int arg) override;
    void KeyCtrlF5(int arg) override;
    void KeyCtrlF6(int arg) override;
    void KeyCtrlF7(int arg) override;
    void KeyCtrlF9(int arg) override;
    void KeyShiftF4(int arg) override;
    void KeyShiftF10(int arg) override;
    void KeyLetter(int code) override;
    void GridCtrlRightClick() override;
    int FieldColumnChars(int i) const override;
    void PrepareEditWindow() override;
    void ScrambleRecord() override;
    void UnscrambleRecord() override;

private:
    void BuildMenu();
    void FormKeyDown(int& key, forms::ShiftState shift);
    void Memo1KeyDown(int& key, forms::ShiftState shift);

    // Sets the window up over a report file with its line length and count.
    bool OpenReportFile(std::string_view name, int length, int count);
    // The packed form of the line buffer in the record buffer, for the field.
    void PackLine();
    // The field's text (after the record edit window) back into the line.
    void TakeFieldIntoLine();
    // A line as stored (scrambled or not): false, and nothing read, when the
    // row is outside the report or the file cannot be read.
    bool ReadStored(int n, std::string& stored, std::span<char> buffer);
    // Writes a stored line (already scrambled when it should be) as record n.
    void WriteStored(int n, std::string_view stored);

    // Rewrites the report through a work file beside it: `fill` writes the
    // new lines with `put`; the report is replaced only when the work file
    // is whole, then reopened and its lines counted anew.
    void RewriteReport(const std::function<void(const std::function<void(std::string_view stored)>& put)>& fill);
    // The stored line of row n for a rewrite: a line that cannot be read
    // ends the rewrite (ActionFailed), so that no line is lost.
    std::string StoredLineAt(int n);
    // A plain line as stored: padded or cut to the line length, scrambled
    // while the switch is on.
    std::string StoredLine(std::string_view plain) const;
    void InsertMemoLines();
    // A line through the scrambling (ScrambleText or UnscrambleText): the
    // current line as shown, or every line of the report as stored.
    using LineTransform = std::string (*)(std::string_view text, std::string_view key);
    void TransformCurrentLine(LineTransform transform);
    void TransformAllLines(LineTransform transform);

    // The rows a print takes: the marked rows, else the current row and all after it.
    std::vector<int> RowsToPrint();
    // The density of the print: the report's own when it has one
    // (SetReportDensity), else the station's.
    int PrintDensity() const;
    // Sends bytes to the station's printer port, opened and closed for them.
    void SendToPort(std::string_view bytes);
    // Writes lines into a file chosen by the user (Ctrl+F6).
    void CopyLinesToFile(int first, int last);
    void RunExtra(const Handover<handover::ViewerAction>& extra, std::string_view caption);

    forms::Memo* Memo1 = nullptr;
    forms::ProgressBar* ProgressBar1 = nullptr;
    forms::MenuItem* miScramble = nullptr;
    forms::MenuItem* miUnscramble = nullptr;

    std::string report_;       // the open report as passed, with its extension
    int line_length_ = 0;      // L
    std::string line_;         // the line buffer
    std::string shown_;        // the display buffer
    std::string remembered_;   // the report the help replaced
    std::vector<char> record_bytes_, shown_bytes_;
    int pitch_ = kPitchNormal;
    PortSequences sequences_;
};

// The one report viewer of the program.
TfPozri& fPozri();

// Shows "<name>.txt" (a name without extension) in the viewer modally until
// it is left with Esc or Enter; a report of fewer than 3 bytes gives the
// message "Prázdná tisková sestava" and no window. This is what ShowReport
// reaches once the viewer is installed.
void ShowReportInViewer(std::string_view name);
// The same, for the windows that show a report of their own.
void ShowReportModal(std::string_view name);
// Makes ShowReport (services/common/reports.h) open the viewer.
void InstallReportViewer();

}  // namespace zido
