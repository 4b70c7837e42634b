// The geometry and painting of a list window: the grid's rows and columns,
// the visible rows produced on demand, the help and status lines, and the
// positioning of a row.
#include <algorithm>
#include <cmath>

#include "platform/forms/edit.h"
#include "platform/forms/form_layout.h"
#include "platform/forms/label.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/string_grid.h"
#include "services/common/keyfiles.h"
#include "services/common/startup.h"
#include "ui/base/Look.h"
#include "ui/rol/rol.h"
#include "ui/rol/rol_internal.h"

namespace zido {

int TfRol::GridRow() const { return sgRol->Row(); }

void TfRol::SetGridRow(int row) { sgRol->SetRow(row); }

ListCursor TfRol::Cursor() const {
    ListCursor c;
    c.RowCount = RowCount;
    c.VisibleRows = VisibleRows;
    c.ShownRows = ShownRows;
    c.TopOffset = TopOffset;
    c.GridRow = GridRow();
    return c;
}

void TfRol::ApplyCursor(const ListCursor& c) {
    ShownRows = c.ShownRows;
    TopOffset = c.TopOffset;
    if (c.Resize) ResizeGrid();
    sgRol->SetRowCount(ShownRows + 1);
    SetGridRow(c.GridRow);
}

void TfRol::SetCellBounds(int left, int top, int right, int bottom) {
    VisibleRows = bottom - top + 1;
    VisibleColumns = right - left + 1;
    ShownRows = std::min(VisibleRows, RowCount);
    SetBounds((left - 1) * CellWidth(), (top - 1) * WinCellHeight, (right - left + 2) * CellWidth(),
              (VisibleRows + ExtraLines + 7) * WinCellHeight);
    PlaceSearchLine(static_cast<int>(std::trunc((VisibleRows + 2.3) * WinCellHeight)));
}

void TfRol::ResizeGrid() {
    int rows = ShownRows + 1;
    sgRol->SetRowCount(rows);
    sgRol->SetHeight((ScaledCell(WinCellHeight) + 1) * (rows + 2));
    Redraw();
    // The scroll bar stays as long as the grid: a list that grew (lines
    // added to a short list) shows no rows below its end.
    PlaceScrollBar();
}

void TfRol::PlaceScrollBar() {
    int width = ScrollBar1->Width();
    int left = sgRol->Width();
    if (left + width > Width() - 5) left = Width() - width - 10;
    ScrollBar1->SetBounds(left, sgRol->Top() + 2, width, std::max(0, sgRol->Height() - 4));
}

int FittingListRows(int most, const ListFoot& foot) {
    // A line of text stands on the row of cells that its middle falls in.
    const auto row_of = [](int y, int height) { return (y + height / 2) / forms::kCellHeight; };
    const int first_key_row = row_of(foot.helpTop, foot.helpHeight) - (std::max(foot.keyLines, 1) - 1);
    const auto search_row = [&](int rows) { return row_of((foot.rowHeight + 1) * (rows + 3) + 4, foot.searchHeight); };
    int rows = most;
    while (rows > 0 && search_row(rows) + foot.rowsUnderSearch >= first_key_row) --rows;
    return rows;
}

int TfRol::HelpLineTop() const { return Height() - 2 * lHelp->Height() - 15; }

int TfRol::KeyLineRows() const {
    // The key lines as the help line shows them from their first character,
    // broken between keys at the window's width as the screen breaks them.
    const std::string text = forms::KeyHelpText(std::string_view(HelpText).substr(0, 250));
    if (text.empty()) return 1;
    const int cols = (ClientWidth() + forms::kCellWidth - 1) / forms::kCellWidth;
    return std::max<int>(1, static_cast<int>(forms::WrapLines(text, cols).size()));
}

int TfRol::FittingRows() const {
    ListFoot foot;
    foot.rowHeight = ScaledCell(WinCellHeight);
    foot.searchHeight = lhled->Height();
    foot.rowsUnderSearch = ExtraLines + (LabelGoesUnder() ? 1 : 0);
    foot.helpTop = HelpLineTop();
    foot.helpHeight = lHelp->Height();
    foot.keyLines = KeyLineRows();
    return FittingListRows(Height() / (foot.rowHeight + 1) - 7 - ExtraLines, foot);
}

void TfRol::FitRows() {
    const int rows = FittingRows();
    if (rows == VisibleRows) return;
    const int row = GridRow() + TopOffset;
    VisibleRows = rows;
    SetupGrid();
    if (row >= 1 && row <= RowCount) GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow));
}

void TfRol::FormResize() {
    if (setting_up_) return;
    VisibleRows = FittingRows();
    VisibleColumns = Width() / std::max(1, ScaledCell(WinCellWidth));
    SetupGrid();
    PlaceScrollBar();
}

std::string TfRol::FieldLabel(int) const { return {}; }
int TfRol::FieldColumnChars(int) const { return 0; }

void TfRol::SetupGrid() {
    int row_height = ScaledCell(WinCellHeight);
    sgRol->SetDefaultRowHeight(row_height);
    ShownRows = std::max(0, std::min(VisibleRows, RowCount));
    if (!TitlesGiven) {
        ColumnCount = FieldCount;
        if (static_cast<int>(ColumnTitles.size()) <= ColumnCount) ColumnTitles.resize(ColumnCount + 1);
        for (int i = 1; i <= ColumnCount; ++i) ColumnTitles[i] = FieldLabel(i);
    }
    ColumnCount = std::max(0, ColumnCount);
    sgRol->SetRowCount(ShownRows + 1);
    sgRol->SetColCount(ColumnCount + 1);
    sgRol->SetColWidth(0, 10);

    // Fixed-pitch fonts take 8 pixels and one more per character.
    int pitch = WinCellWidth, extra = 0;
    const std::string& face = sgRol->GetFont().name;
    if (face == "Courier" || face == "Fixedsys") {
        pitch = 8;
        extra = 1;
    }
    int grid_width = 0;
    std::string saved = ColumnCount > 1 ? KeptGridWidths() : std::string();
    if (!saved.empty()) {
        std::vector<int> widths = ParseGridWidths(saved, ColumnCount + 1);
        for (int c = 0; c <= ColumnCount; ++c) {
            sgRol->SetColWidth(c, widths[c]);
            grid_width += widths[c];
        }
    } else {
        grid_width = sgRol->ColWidth(0);
        for (int i = 1; i <= ColumnCount; ++i) {
            int chars = TitlesGiven ? static_cast<int>(ColumnTitles[i].size()) : FieldColumnChars(i);
            int w = static_cast<int>(std::trunc(DisplayScale() * (chars + 1) * (pitch + extra)));
            sgRol->SetColWidth(i, w);
            grid_width += w;
        }
    }
    int grid_height = (row_height + 1) * (ShownRows + 1 + 2);
    if (ColumnCount + 1 > 2) grid_width = Width() - 20;
    sgRol->SetBounds(sgRol->Left(), sgRol->Top(), grid_width, grid_height);

    // The help line: navy, light grey bold letters, under everything.
    lHelp->SetText(HelpText);
    lHelp->SetColor(forms::kNavy);
    forms::Font help_font = lHelp->GetFont();
    help_font.colour = forms::kButtonFace;
    help_font.bold = true;
    lHelp->SetFont(help_font);
    lHelp->SetBounds(0, HelpLineTop(), Width() - 6, lHelp->Height());

    Redraw();
    PlaceScrollBar();
}

void TfRol::Redraw() {
    // What stands under the grid took or gave rows since it was sized (the
    // window's label on the search line got its text): the grid is sized
    // anew first, and that draws it.
    if (!setting_up_ && FittingRows() != VisibleRows) {
        FitRows();
        return;
    }
    // 1. The grid's rows and its fixed title row.
    ShownRows = std::max(0, std::min(ShownRows, RowCount));
    sgRol->SetColor(Background);
    sgRol->SetRowCount(ShownRows + 1);
    sgRol->SetLeftCol(FirstColumn);
    // The title row stays fixed whenever a data row is under it.
    if (ShownRows > 0) sgRol->SetFixedRows(1);

    // 2. The titles.
    for (int i = 1; i <= ColumnCount; ++i)
        sgRol->SetCells(i, 0, i < static_cast<int>(ColumnTitles.size()) ? ColumnTitles[i] : std::string());

    // 3. The visible rows, each produced by the descendant.
    bool semicolons = sgRol->ColCount() == 2 && Settings().Semicolons;
    for (int r = 1; r <= ShownRows; ++r) {
        int n = TopOffset + r;
        if (n <= RowCount) {
            std::string text;
            RowText(n, text);
            sgRol->SetCells(0, r, IsShownRowMarked(ShownRow(n)) ? std::string(1, forms::kRowMarkChar) : std::string(" "));
            for (int i = 1; i <= ColumnCount; ++i) {
                std::string cell = i < static_cast<int>(ColumnTexts.size()) ? ColumnTexts[i] : std::string();
                if (ScrollByChars) {
                    std::size_t from = static_cast<std::size_t>(std::max(CharOffset, 1) - 1);
                    cell = from < cell.size() ? cell.substr(from) : std::string();
                }
                if (semicolons) std::replace(cell.begin(), cell.end(), ';', ' ');
                sgRol->SetCells(i, r, std::move(cell));
            }
        } else {
            for (int i = 1; i <= ColumnCount; ++i) sgRol->SetCells(i, r, std::string());
        }
    }

    // 4. The help line from the character offset on, as the columns: from
    // its first character while nothing is scrolled, never cut at its start.
    ShowHelpLine();

    // 5. The search line under the grid.
    int label_top = sgRol->Height() + 4;
    PlaceSearchLine(label_top);

    // 6. and 7. The current row.
    if ((GridRow() == 0 || GridRow() + TopOffset == 0) && RowCount > 0) SetGridRow(1);
    CurrentRow = GridRow() + TopOffset;

    // 8. The status line.
    ShowStatus();

    // 9. The hooks and the picture of the row.
    AfterGridFill();
    if (PicturesOn && CurrentRow > 0) ShowPicture(0);
    AfterRefresh();
}

void TfRol::ShowHelpLine() {
    const std::size_t from = static_cast<std::size_t>(std::max(CharOffset, 1) - 1);
    lHelp->SetText(from < HelpText.size() ? HelpText.substr(from, 250) : std::string());
}

void TfRol::SetHelpLine(std::string text) {
    HelpText = std::move(text);
    ShowHelpLine();
    // Key lines of more rows or fewer than the list's own.
    FitRows();
}

void TfRol::ShowStatus() {
    const int row = GridRow() + TopOffset;
    lKolik->SetCaption(StatusLineText(RowCount, row, MarkedCount));
    // The thumb stands where the current row stands among all rows (at the
    // bottom on the last one); the rows may have grown since the set-up.
    placing_thumb_ = true;
    ScrollBar1->SetMax(std::max(RowCount, ScrollBar1->Min()));
    ScrollBar1->SetLargeChange(ShownRows);
    ScrollBar1->SetPosition(row);
    placing_thumb_ = false;
}

void TfRol::GoToRow(int n, int mode) {
    if (n < 1 || n > RowCount) return;
    ListCursor c = CursorGoTo(Cursor(), n, mode);
    ApplyCursor(c);
    CurrentRow = n;
    Redraw();
}

void TfRol::RowText(int row, std::string& text) {
    ReadRow(row);
    FormatRow();
    text.clear();
    for (int i = 1; i <= FieldCount && i < static_cast<int>(ColumnTexts.size()); ++i) {
        text += ColumnTexts[i];
        text += ' ';
    }
}

}  // namespace zido
