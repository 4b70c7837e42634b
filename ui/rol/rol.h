// The base list window of the program (TfRol) and the small shared routines
// of its module.
//
// A list window shows RowCount rows, numbered from 1, through a string grid
// with one title row and only as many data rows as fit the window. The list
// is never held in the grid: each visible row is produced on demand by the
// descendant's ReadRow / FormatRow (or RowText), and scrolling moves
// TopOffset over the list. The window itself keeps only the row count, the
// top offset and the current row.
//
// One use of a list window: the owner calls Setup (for record-file windows
// through TfSoub's set-up), shows the window modally, reads CurrentRow
// (GetCurrentRow: the picked record number, -1 after Esc) and KeyCode
// (GetKeyCode: 13 after a pick, 27 after Esc), then calls Finish.
//
// Every key is translated into one combined key code (the key plus 1000
// with Ctrl, 2000 with Shift, 3000 with Alt) and dispatched either to the
// window's own scrolling and marking or to one of the virtual operations
// below, which descendants override. The cursor moves themselves are plain
// operations on a ListCursor value (below), so the geometry rules are tested
// with numbers alone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/popup_menu.h"
#include "platform/os/files.h"
#include "services/common/Handover.h"
#include "ui/base/StandardDialogs.h"

namespace zido {

namespace forms {
class Edit;
class Image;
class Label;
class Memo;
class Panel;
class ProgressBar;
class ScrollBar;
class StringGrid;
class Timer;
}  // namespace forms

using forms::Colour;

// Writes a text on a form at a character column and row (row from 1) with
// the given colours; a font name of blanks only leaves the form's font.
void DrawTextAt(forms::Form& form, int column, int row, Colour background, Colour textColour,
                std::string_view fontName, std::string_view text);

// The text without blanks, commas, hyphens and points (the second pass of
// a search: "12 345,-" finds "12345").
std::string CompactText(std::string_view text);
// Characters of the Czech keyboard's number row typed without Shift become
// the digit of their key ("ěšč" -> "234"); other characters stay.
std::string CzechDigits(std::string_view text);

// Forgets when the last digit of a typed row number came, so that the next
// digit counts as typed after a pause (tests begin with it).
void ForgetTypedDigitTime();

// The status line of a list window: '   1234/     56  Vybráno:     3'.
std::string StatusLineText(int rowCount, int currentRow, int markedCount);

// Widths of the grid's columns 0 .. columns - 1 from the text kept as three
// characters per column from column 0 (" Gridy"); a width below 1 or above
// 999, not a number or missing is 200.
std::vector<int> ParseGridWidths(std::string_view saved, int columns);
// The widths as kept: three digits each.
std::string FormatGridWidths(const std::vector<int>& widths);

// What a list window shows under its grid, in pixels of its client area.
// The grid starts at the top: a title row, the data rows and two rows more,
// each `rowHeight` + 1 high; the search line stands 4 pixels under it, with
// `rowsUnderSearch` rows of the window's own under it; the key lines end at
// the help line, `keyLines` rows with the help line's own.
struct ListFoot {
    int rowHeight = 0;
    int searchHeight = 0;
    int rowsUnderSearch = 0;
    int helpTop = 0;
    int helpHeight = 0;
    int keyLines = 1;
};
// The data rows the grid may show, at most `most`, so that the search line,
// the rows under it and every key line keep their rows of the screen
// (a line stands on the row its middle falls in) however long the list is.
int FittingListRows(int most, const ListFoot& foot);

// ---------------------------------------------------------------------------
// The cursor of a list: plain operations over numbers, used by the key table
// and by GoToRow. GridRow is the current data row of the grid (1 ..
// ShownRows, 0 when the grid has none); list row n stands in grid row
// n - TopOffset. An operation that sets Resize asks the window to resize
// its grid to ShownRows + 1 rows.

struct ListCursor {
    int RowCount = 0;
    int VisibleRows = 0;
    int ShownRows = 0;
    int TopOffset = 0;
    int GridRow = 0;
    bool Resize = false;

    int Current() const { return GridRow + TopOffset; }
    bool operator==(const ListCursor&) const = default;
};

// GoToRow modes: keep the grid row, row at the top, row at the bottom, page
// of the row.
enum class RowPlacement { kKeepGridRow = 0, kTop = 1, kBottom = 2, kPage = 3 };

// Each returns the cursor after the move.
ListCursor CursorGoTo(ListCursor c, int n, int mode);
ListCursor CursorPageUp(ListCursor c);
ListCursor CursorPageDown(ListCursor c);
ListCursor CursorEnd(ListCursor c);
ListCursor CursorHome(ListCursor c);
ListCursor CursorUp(ListCursor c);
ListCursor CursorDown(ListCursor c);
// The step after Insert: one row down, never past the last row.
ListCursor CursorMoveDown(ListCursor c);

// ---------------------------------------------------------------------------
// Rows and records of a list. A list shows its data in an order (the file's,
// an order file's, a sorted column's, a window's own) and may leave out what
// a filter refuses, so the row that shows a record is not the record: the
// two numbers have types of their own, and neither turns into the other
// without the list that maps them.

// A row as the list shows it now: 1 .. RowCount in the order shown.
struct ShownRow {
    constexpr explicit ShownRow(int row) : n(row) {}
    int n;
    constexpr bool operator==(const ShownRow&) const = default;
};

// A record of the list's data, whatever row shows it (for a record file the
// record's place in the file): a mark belongs to it.
struct ListRecord {
    constexpr explicit ListRecord(int record) : n(record) {}
    int n;
    constexpr auto operator<=>(const ListRecord&) const = default;
};

// ---------------------------------------------------------------------------
// Marks: one bit per record number 0 .. 400,000.

class MarkSet {
public:
    static constexpr int kCapacity = 400000;
    void Allocate();   // 50,001 zero bytes
    void Release();
    bool Allocated() const { return !bits_.empty(); }
    // Numbers outside 0 .. kCapacity (or without a bitmap) are ignored.
    void Set(int n);
    void Clear(int n);
    bool Test(int n) const;

private:
    std::vector<std::uint8_t> bits_;
};

// ---------------------------------------------------------------------------
// An order file: entries of two signed 32-bit numbers, no header. Entry k
// (from 0) belongs to row k + 1: the record number shown at that row, and
// the row at which the record of the same number stands in the order.

struct tOrderEntry {
    std::int32_t record = 0;
    std::int32_t row = 0;
};

class tOrderFile {
public:
    // Opens an existing file for reading and writing (a program path); a
    // Windows error code, 0 on success.
    int Open(std::string_view path);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    std::int32_t Count() const;
    // Entry k from 0; false (entry untouched) when it cannot be read.
    bool Read(std::int32_t k, tOrderEntry& entry) const;
    // Adds one entry at the end; a Windows error code.
    int Append(const tOrderEntry& entry);

private:
    os::File file_;
};

// ---------------------------------------------------------------------------
// The base list window.

class TfRol : public forms::Form {
public:
    explicit TfRol(std::string name);
    ~TfRol() override;

    // Set-up of one use (positions in character cells, 1-based). Called by
    // the descendant's set-up after FieldCount, ColumnTitles / ColumnCount /
    // TitlesGiven (when the descendant gives them) and ExtraLines are set.
    void Setup(int left, int top, int right, int bottom, int rowCount, int currentRow, std::string title,
               std::string helpText, Colour background, Colour textColour);

    // Re-places an open list window in character cells.
    void SetCellBounds(int left, int top, int right, int bottom);
    // The list is picked from over another window (a code for a field): it
    // leaves the screen's top row to the caption of the window under it,
    // which says what the pick is for, and shows its own caption below it
    // (on a screen it would fill, one row shorter). It stays so through the
    // set-ups of the list while it is picked from, until ended.
    void LeaveTopRow(bool on);
    // Makes list row n current and scrolls (mode: RowPlacement); nothing
    // when n is outside 1 .. RowCount.
    void GoToRow(int n, int mode);
    void ResizeGrid();
    void PlaceScrollBar();
    // One row down after Insert.
    void MoveDown();

    // ---- marks ----
    // A mark belongs to a record: it stays with it whatever order is shown
    // and whatever rows are renumbered. Marking keeps MarkedCount.
    // The record a row shows (the base: the row through RowToRecord).
    virtual ListRecord RecordOfShownRow(ShownRow row);
    bool IsMarked(ListRecord record) const;
    void Mark(ListRecord record);
    void Unmark(ListRecord record);
    bool IsShownRowMarked(ShownRow row) { return IsMarked(RecordOfShownRow(row)); }
    void MarkShownRow(ShownRow row) { Mark(RecordOfShownRow(row)); }
    void UnmarkShownRow(ShownRow row) { Unmark(RecordOfShownRow(row)); }
    // The rows that show the marked records now, in the order shown. Every
    // action on marked rows takes its rows from here; a marked record the
    // list no longer shows (a line deleted since) has no row.
    std::vector<ShownRow> MarkedRows();
    // Every row in the order shown, or the rows of the marked records.
    enum class RowScope { kAll, kMarked };
    std::vector<ShownRow> RowsToActOn(RowScope scope);
    // Unmarks every record.
    void ClearMarks();

    // Shows picture k of the current row in the picture pane.
    void ShowPicture(int k);

    // What the owner reads after the window has closed.
    int GetCurrentRow() const { return CurrentRow; }
    int GetKeyCode() const { return KeyCode; }
    int GetRowCount() const { return RowCount; }
    int GetTopOffset() const { return TopOffset; }
    int GetMarkedCount() const { return MarkedCount; }
    int GetActiveOrder() const { return ActiveOrder; }
    const std::string& GetWindowName() const { return WindowName; }
    const std::string& GetDigitBuffer() const { return DigitBuffer; }
    // Owners that show a window in a special way (the report viewer shown
    // by ShowReportModal) set these after the set-up.
    void SetNoWrapSearch(bool on) { NoWrapSearch = on; }
    void SetCurrentRowValue(int row) { CurrentRow = row; }
    // The help line under the grid for this use of an open list (a caller
    // that shows the list for another task than its own, e.g. marking rows
    // for a report); the next set-up gives the list its own line again.
    // The line is shown at once, from the columns' character offset as the
    // grid's redraw shows it.
    void SetHelpLine(std::string text);
    // The list's title its set-up gave.
    const std::string& ListTitle() const { return Title; }

    // ---- virtual operations, in the order of their slots ----
    virtual void sgRolMouseDown(forms::MouseButton button, forms::ShiftState shift, int x, int y);
    virtual void FormClose();
    virtual void Finish();
    virtual void BeforeClose();
    virtual void RowText(int row, std::string& text);
    virtual void Redraw();
    virtual void AfterGridFill();
    virtual void AfterRefresh();
    virtual void PictureKey(int row, std::string& key);
    virtual void PicturePath(int k, std::string& path);
    virtual void SearchEntered();
    virtual int RowToRecord(int row);
    virtual int OrderToRecord(int row);
    virtual void SetupGrid();
    virtual void Find();
    virtual void SearchText(int row, std::string& text);
    virtual int FindNext(const std::string& text);
    virtual void ReadRecord(int n);
    virtual void ReadRow(int n);
    virtual void WriteRecord(int n);
    virtual void FormatRow();
    virtual void KeyDelete();
    virtual void EditRecord();
    virtual void KeyCtrlSpace();
    virtual void KeyAltSpace();
    virtual void SpareE();
    virtual void Help(int arg);
    virtual void KeyF2(int arg);
    virtual void ShowSearch(int arg);
    virtual void NewRecord(int arg);
    virtual void KeyF5(int arg);
    virtual void KeyF6(int arg);
    virtual void KeyF7(int arg);
    virtual void DeleteRecord(int arg);
    virtual void KeyF9(int arg);
    virtual void KeyF10(int arg);
    virtual void Appearance(int arg);
    virtual void KeyF12(int arg);
    virtual void ShowOrder1(int arg);
    virtual void ShowOrder2(int arg);
    virtual void ShowOrder3(int arg);
    virtual void ShowOrder4(int arg);
    virtual void KeyAltF5(int arg);
    virtual void KeyAltF6(int arg);
    virtual void KeyAltF7(int arg);
    virtual void KeyAltF8(int arg);
    virtual void KeyAltF9(int arg);
    virtual void ShowNaturalOrder(int arg);
    virtual void KeyAltF11(int arg);
    virtual void KeyAltF12(int arg);
    virtual void ShowManual(int arg);
    virtual void ShowSpool(int arg);
    virtual void KeyCtrlF3(int arg);
    virtual void KeyCtrlF4(int arg);
    virtual void KeyCtrlF5(int arg);
    virtual void KeyCtrlF6(int arg);
    virtual void KeyCtrlF7(int arg);
    virtual void KeyCtrlF8(int arg);
    virtual void KeyCtrlF9(int arg);
    virtual void KeyCtrlF10(int arg);
    virtual void KeyCtrlF11(int arg);
    virtual void KeyShiftF4(int arg);
    virtual void KeyShiftF10(int arg);
    virtual void ApplySavedValues(int arg);
    virtual void SaveRowValues(int arg);
    virtual void KeyNumPlus(int arg);
    virtual void KeyNumMinus(int arg);
    virtual void KeyNumStar(int arg);
    virtual void ExportToExcel();
    virtual void ExportToDbf();
    virtual void ReaderToField(int field);
    virtual void KeyLetter(int code);
    virtual void GridCtrlRightClick();
    virtual void SortByColumn(int column);
    virtual void NextPicture();
    virtual void SpareA();
    virtual void SpareB();
    virtual void SpareC();
    virtual void SpareD();
    virtual void RowMarkToggled();

    // The base SetupGrid takes the titles and widths of the record-file
    // window's field descriptors unless TitlesGiven: the label of field i
    // (1-based) and the characters of its column (its current value's
    // length, one more for dates and times). The record-file window
    // overrides both; the base has no fields.
    virtual std::string FieldLabel(int i) const;
    virtual int FieldColumnChars(int i) const;

    // Container::Find<T> (controls by name) stays usable beside Find().
    using forms::Container::Find;

protected:
    // Event handlers of the form and its controls.
    void sgRolKeyDown(int& key, forms::ShiftState shift);
    void sgRolKeyPress(char& ch);
    void sgRolClick();
    void sgRolDblClick();
    void ScrollBar1Change();
    void ScrollBar1KeyDown(int& key, forms::ShiftState shift);
    void lHelpEnter();
    // The help line into its label.
    void ShowHelpLine();
    void eHledKeyDown(int& key, forms::ShiftState shift);
    void FormResize();
    void ImageMouseDown(forms::MouseButton button, forms::ShiftState shift, int x, int y);
    void ImageMouseMove(forms::ShiftState shift, int x, int y);
    void ImageMouseUp(forms::MouseButton button, forms::ShiftState shift, int x, int y);
    void ImageDblClick();
    void MemoTextMouseDown(forms::MouseButton button, forms::ShiftState shift, int x, int y);
    void MemoTextMouseMove(forms::ShiftState shift, int x, int y);
    void MemoTextMouseUp(forms::MouseButton button, forms::ShiftState shift, int x, int y);

    // Dispatches one combined key code as the grid's key table does (the
    // grid's key handler calls it after the digit-mode check).
    void DispatchKey(int code);
    // The common tail after a key: repaint and status line from the grid row.
    void KeyTail();
    // The pick by Enter; the pick by a double click (steps 4 and 5 only).
    void Pick();
    void PickRow();
    // Ends the list: CurrentRow := -1, BeforeClose, close.
    void EscapeList();
    // Insert: toggles marks; Ctrl+K / Ctrl+Y...: block marking.
    void ToggleMarks();
    void MarkBlock();
    void ToggleRecord(ListRecord record);
    // Shows order N (1..4).
    void ShowOrder(int n);
    // The record number of entry row - 1 of order file N; 0 when missing.
    int OrderRecord(int order, int row) const;
    int OrderRow(int order, int row) const;
    // The cursor from the window's fields and the grid row, and back.
    ListCursor Cursor() const;
    void ApplyCursor(const ListCursor& c);
    int GridRow() const;
    void SetGridRow(int row);
    // The status line and the scroll bar's thumb at the current row.
    void ShowStatus();
    std::string KeyName(std::string_view key) const { return WindowName + std::string(key); }
    // The kept widths of the grid's columns (" Gridy", continued in
    // " Gridy2" past the 21 columns that fit a key's 63 characters).
    static constexpr std::size_t kGridyChars = 63;
    std::string KeptGridWidths() const;
    // A window's own label on the search line (the processed period ...):
    // it starts `cellsAfterStatus` cells after the start of the status text
    // (at least a cell after its end), is `widthCells` wide and moves with
    // the search line from then on.
    void PlaceOnSearchLine(forms::Label& label, int cellsAfterStatus, int widthCells);

    // ---- components of the form ----
    forms::StringGrid* sgRol = nullptr;
    forms::Edit* eHled = nullptr;
    forms::Label* lhled = nullptr;
    forms::Label* lKolik = nullptr;
    forms::Edit* lHelp = nullptr;
    forms::ScrollBar* ScrollBar1 = nullptr;
    forms::PopupMenu PopupMenu1{"PopupMenu1"};
    std::array<forms::MenuItem*, 11> PopupItems{};  // A1, b1, c1 ... k1
    forms::Panel* Panel = nullptr;
    forms::Image* Image = nullptr;
    forms::Memo* MemoText = nullptr;
    forms::Panel* Panel1 = nullptr;
    forms::Label* LabSrt = nullptr;
    forms::ProgressBar* BarSrt = nullptr;
    std::unique_ptr<forms::Timer> TimerError;
    std::unique_ptr<forms::Timer> TimerSerPera;

    // ---- state of a list window ----
    std::string WindowName;
    std::string Title;
    int RowCount = 0;
    int CurrentRow = 0;
    int TopOffset = 0;
    int VisibleRows = 0;
    int ShownRows = 0;
    int VisibleColumns = 0;
    int CellLeft = 0, CellTop = 0, CellRight = 0, CellBottom = 0;
    int ExtraLines = 0;
    int FieldCount = 0;
    int ColumnCount = 0;
    // Indexed from 1 (index 0 unused); room for 280 titles and 527 texts,
    // grown on demand.
    std::vector<std::string> ColumnTitles;
    std::vector<std::string> ColumnTexts;
    bool TitlesGiven = false;
    int LastRecordRead = 0;
    int FirstColumn = 1;
    int CharOffset = 1;
    bool ScrollByChars = false;
    std::string HelpText;
    Colour Background = 0xFFFFFF;
    Colour TextColour = 0x000000;
    // The window's own cell size, copied from the shared look at set-up.
    int WinCellWidth = 8;
    int WinCellHeight = 18;
    std::int16_t KeyCode = 0;
    std::int16_t LastRawKey = 0;

    MarkSet MarkBitmap;
    int MarkedCount = 0;
    int BlockStart = 0;
    int BlockEnd = 0;

    int ActiveOrder = 0;
    std::array<std::int32_t, 5> OrderCount{};  // 1..4
    std::array<tOrderFile, 5> OrderFiles;       // 1..4, opened by the record-file window
    Colour NaturalBackground = 0xFFFFFF;

    std::string JumpDigits;   // at most 16 digits
    std::string DigitBuffer;  // at most 20 characters
    bool DigitMode = false;
    bool EditMode = false;
    bool PicturesOn = false;
    bool NoWrapSearch = false;
    bool CompactSearch = false;

private:
    void PlaceSearchLine(int top);
    forms::Label* line_label_ = nullptr;  // PlaceOnSearchLine's label
    int line_label_offset_ = 0, line_label_width_ = 0;
    // Set while Setup places the window: the resize event waits for it.
    bool setting_up_ = false;
    // Set while the thumb is put at the current row: that is no move of
    // the bar's by the user.
    bool placing_thumb_ = false;
    // The size the window asks for (its cells or the kept size) and the
    // size it took on the screen: a screen smaller than the window makes it
    // smaller, and it takes its own size again on a larger one. A window
    // still at the size the screen gave it keeps the size it asks for, not
    // the smaller one, so that its next use on a larger screen is whole.
    int wanted_width_ = 0, wanted_height_ = 0;
    int fitted_width_ = 0, fitted_height_ = 0;
    // Where the search line stands for the rows shown.
    int SearchLineTop() const;
    // The help line's top, at the foot of the window.
    int HelpLineTop() const;
    // Whether the window's own label on the search line takes the row
    // under it (a window too narrow for the line).
    bool LabelGoesUnder() const;
    // The rows the key lines take at the window's width.
    int KeyLineRows() const;
    // The data rows that fit the window with everything under the grid.
    int FittingRows() const;
    // Sizes the grid anew when what stands under it took or gave rows,
    // keeping the current row.
    void FitRows();
    // Places the window at the size it asks for, within the screen.
    void FitToScreen();
    void ScreenResized();
    // Picture pane dragging.
    enum class Drag { kNone, kMove, kResize };
    Drag image_drag_ = Drag::kNone;
    Drag text_drag_ = Drag::kNone;
    int drag_x_ = 0, drag_y_ = 0;
    bool image_auto_size_ = false;
};


}  // namespace zido
