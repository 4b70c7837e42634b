// The keyboard and the mouse of a list window: every key becomes one
// combined key code and goes either to the window's own scrolling and
// marking or to one of its virtual operations; the pick, the close, the
// jump to a typed row number and digit mode.
#include <algorithm>
#include <optional>

#include "platform/forms/keys.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/string_grid.h"
#include "platform/os/clock.h"
#include "services/common/numbers.h"
#include "services/cp.h"
#include "ui/rol/rol.h"
#include "ui/rol/rol_internal.h"

namespace zido {

using namespace forms;

namespace {

// Digits typed within this many milliseconds of the previous one only
// collect: they come from a reader, not from a person.
constexpr std::int64_t kJumpPauseMs = 50;
constexpr std::size_t kMaxJumpDigits = 16;
constexpr std::size_t kMaxDigitBuffer = 20;

// When the previous digit of a typed row number came, shared by all list
// windows as the time of a key press is.
std::optional<std::int64_t> g_previous_digit_ms;

}  // namespace

void ForgetTypedDigitTime() { g_previous_digit_ms.reset(); }

std::string CzechDigits(std::string_view text) {
    static constexpr char kRow[] = {u'é'_cpc, '+', u'ě'_cpc, u'š'_cpc, u'č'_cpc,
                                    u'ř'_cpc, u'ž'_cpc, u'ý'_cpc, u'á'_cpc, u'í'_cpc};
    static constexpr char kCapitals[] = {u'É'_cpc, 0,        u'Ě'_cpc, u'Š'_cpc, u'Č'_cpc,
                                         u'Ř'_cpc, u'Ž'_cpc, u'Ý'_cpc, u'Á'_cpc, u'Í'_cpc};
    std::string out(text);
    for (char& c : out) {
        for (int d = 0; d < 10; ++d) {
            if (c == kRow[d] || (kCapitals[d] != 0 && c == kCapitals[d])) {
                c = static_cast<char>('0' + d);
                break;
            }
        }
    }
    return out;
}

void TfRol::sgRolKeyDown(int& key, ShiftState shift) {
    CurrentRow = GridRow() + TopOffset;
    // Ctrl+B after Ctrl, and Caps Lock, start digit mode and stay the system's.
    if ((key == 'B' && LastRawKey == kVkControl) || key == kVkCapital) {
        DigitMode = true;
        DigitBuffer.clear();
        LastRawKey = static_cast<std::int16_t>(key);
        return;
    }
    KeyCode = static_cast<std::int16_t>(CombinedKeyCode(key, shift));
    LastRawKey = static_cast<std::int16_t>(key);
    key = 0;  // the grid never moves on its own
    CurrentRow = GridRow() + TopOffset;
    DispatchKey(KeyCode);
}

void TfRol::DispatchKey(int code) {
    const int cur = CurrentRow;
    // A Ctrl chord that the window gave an item of its menu runs the item
    // before the list's own use of the chord, as a menu's shortcut does.
    if (code > kCtrlCode && code < kShiftCode && PopupMenu1.RunShortCut(code)) {
        KeyTail();
        return;
    }
    auto move = [this](ListCursor (*op)(ListCursor)) { ApplyCursor(op(Cursor())); };
    switch (code) {
        case kVkReturn: Pick(); return;
        case kVkEscape: EscapeList(); return;
        case kVkSpace:
            JumpDigits.clear();
            if (CurrentRow > 0) EditRecord();
            break;
        case kVkPrior: JumpDigits.clear(); move(CursorPageUp); break;
        case kVkNext: JumpDigits.clear(); move(CursorPageDown); break;
        case kVkEnd: JumpDigits.clear(); move(CursorEnd); break;
        case kVkHome: JumpDigits.clear(); move(CursorHome); break;
        case kVkUp: JumpDigits.clear(); move(CursorUp); break;
        case kVkDown: JumpDigits.clear(); move(CursorDown); break;
        case kVkLeft:
            if (FirstColumn > 1) --FirstColumn;
            if (CharOffset > 1) --CharOffset;
            break;
        case kVkRight:
            if (FirstColumn < FieldCount - 1) ++FirstColumn;
            if (CharOffset < 999) ++CharOffset;
            break;
        case kVkInsert:
            ToggleMarks();
            RowMarkToggled();
            MoveDown();
            break;
        case kVkDelete: KeyDelete(); break;
        case kVkMultiply: JumpDigits.clear(); KeyNumStar(0); break;
        case kVkAdd: JumpDigits.clear(); KeyNumPlus(0); break;
        case kVkSubtract: JumpDigits.clear(); KeyNumMinus(0); break;
        case kCtrlCode + kVkSpace: KeyCtrlSpace(); return;
        case kAltCode + kVkSpace: KeyAltSpace(); return;
        case kCtrlCode + kVkLeft: CharOffset = std::max(CharOffset - 20, 1); break;
        case kCtrlCode + kVkRight:
            if (CharOffset < 979) CharOffset += 20;
            break;
        case kCtrlCode + 'D':
        case kCtrlCode + kVkNumpad0 + 4: ExportToDbf(); break;
        case kCtrlCode + 'E':
        case kCtrlCode + kVkNumpad0 + 5: ExportToExcel(); break;
        case kCtrlCode + 'K':
        case kCtrlCode + kVkAdd:
            BlockEnd = CurrentRow;
            MarkBlock();
            break;
        case kCtrlCode + 'Y':
        case kCtrlCode + 'Z':
        case kCtrlCode + kVkF1 + 9:
        case kCtrlCode + kVkF1 + 10:
            BlockStart = CurrentRow;
            MarkBlock();
            break;
        case kCtrlCode + kVkF1 + 0: ShowManual(0); break;
        case kCtrlCode + kVkF1 + 1: ShowSpool(0); break;
        case kCtrlCode + kVkF1 + 2: KeyCtrlF3(0); break;
        case kCtrlCode + kVkF1 + 3: KeyCtrlF4(0); break;
        case kCtrlCode + kVkF1 + 4: KeyCtrlF5(0); break;
        case kCtrlCode + kVkF1 + 5: KeyCtrlF6(0); break;
        case kCtrlCode + kVkF1 + 6: KeyCtrlF7(0); break;
        case kCtrlCode + kVkF1 + 7: KeyCtrlF8(0); break;
        case kCtrlCode + kVkF1 + 8: KeyCtrlF9(0); break;
        case kCtrlCode + kVkF12: SaveRowValues(0); break;
        case kShiftCode + kVkF1 + 3: KeyShiftF4(0); break;
        case kShiftCode + kVkF1 + 9: KeyShiftF10(0); break;
        case kShiftCode + kVkF12: ApplySavedValues(0); break;
        case kAltCode + kVkF1 + 0: ShowOrder1(0); break;
        case kAltCode + kVkF1 + 1: ShowOrder2(0); break;
        case kAltCode + kVkF1 + 2: ShowOrder3(0); break;
        case kAltCode + kVkF1 + 3: ShowOrder4(0); break;
        case kAltCode + kVkF1 + 4: KeyAltF5(0); break;
        case kAltCode + kVkF1 + 5: KeyAltF6(0); break;
        case kAltCode + kVkF1 + 6: KeyAltF7(0); break;
        case kAltCode + kVkF1 + 7: KeyAltF8(0); break;
        case kAltCode + kVkF1 + 8: KeyAltF9(0); break;
        case kAltCode + kVkF1 + 9: ShowNaturalOrder(0); break;
        case kAltCode + kVkF1 + 10: KeyAltF11(0); break;
        case kAltCode + kVkF1 + 11: KeyAltF12(0); break;
        default:
            // The shortcut of an item of the list's menu (Ctrl+letter).
            if (code > kCtrlCode && PopupMenu1.RunShortCut(code)) break;
            if (code >= kVk0 && code <= kVk0 + 9) {
                if (DigitMode && DigitBuffer.size() < kMaxDigitBuffer) {
                    DigitBuffer += static_cast<char>(code);
                    DigitBuffer = CzechDigits(DigitBuffer);
                }
            } else if (code >= kVkA && code <= kVkA + 25) {
                KeyLetter(code);
            } else if (code >= kVkF1 && code <= kVkF12) {
                JumpDigits.clear();
                switch (code - kVkF1 + 1) {
                    case 1: Help(0); break;
                    case 2: KeyF2(0); break;
                    case 3: ShowSearch(cur); break;
                    case 4: NewRecord(0); break;
                    case 5: KeyF5(0); break;
                    case 6: KeyF6(cur); break;
                    case 7: KeyF7(cur); break;
                    case 8: DeleteRecord(cur); break;
                    case 9: KeyF9(cur); break;
                    case 10:
                        KeyF10(cur);
                        // The operation may take the key for itself by changing KeyCode.
                        if (KeyCode == kVkF1 + 9) PopupMenu1.Popup(Left() + 15, Top() + 50);
                        break;
                    case 11: Appearance(cur); break;
                    case 12: KeyF12(cur); break;
                }
            }
            break;
    }
    KeyTail();
}

void TfRol::KeyTail() {
    Redraw();
    ShowStatus();
    CurrentRow = GridRow() + TopOffset;
    if (PicturesOn && CurrentRow > 0) ShowPicture(0);
    AfterRefresh();
}

void TfRol::sgRolKeyPress(char& ch) {
    KeyCode = static_cast<unsigned char>(ch);
    if (ch == 2) {
        DigitMode = true;
        DigitBuffer.clear();
    } else if (ch >= '0' && ch <= '9' && !DigitMode) {
        if (JumpDigits.size() < kMaxJumpDigits) JumpDigits += ch;
        std::int64_t now = os::CurrentClock().MonotonicMs();
        // A clock that went back (a new day, another clock) counts as a pause.
        bool paused = !g_previous_digit_ms || now - *g_previous_digit_ms > kJumpPauseMs || now < *g_previous_digit_ms;
        if (paused) {
            int n = StrToIntLoose(JumpDigits);
            if (n >= 1 && n <= RowCount) GoToRow(n, static_cast<int>(RowPlacement::kKeepGridRow));
        }
        g_previous_digit_ms = now;
    }
    KeyCode = 0;
    ch = 0;
}

void TfRol::Pick() {
    if (RowCount < 1) return;
    CurrentRow = GridRow() + TopOffset;
    if (DigitMode || JumpDigits.size() > 5) {
        // Digits typed in digit mode, or faster than a person types (a
        // reader): they go to the window as a search. A reading always
        // brings its own digits, and the collected ones are used up, so that
        // the next reading is not mixed with this one.
        if (DigitBuffer.empty() || !DigitMode) DigitBuffer = JumpDigits;
        DigitMode = false;
        JumpDigits.clear();
        SearchEntered();
        return;
    }
    PickRow();
}

void TfRol::PickRow() {
    JumpDigits.clear();
    if (ActiveOrder > 0) {
        if (int record = OrderRecord(ActiveOrder, CurrentRow); record != 0) CurrentRow = record;
        ActiveOrder = 0;
    }
    CurrentRow = std::min(CurrentRow, RowCount);
    if (EditMode) {
        if (CurrentRow > 0) EditRecord();
        return;
    }
    KeyCode = kVkReturn;
    BeforeClose();
    if (Modal()) SetModalResult(ModalResult::kOk);
    else Close();
}

void TfRol::EscapeList() {
    CurrentRow = -1;
    BeforeClose();
    if (Modal()) SetModalResult(ModalResult::kCancel);
    else Close();
}

void TfRol::MoveDown() { ApplyCursor(CursorMoveDown(Cursor())); }

void TfRol::sgRolMouseDown(MouseButton button, ShiftState shift, int x, int y) {
    if (button == MouseButton::kRight && !shift.Any()) return;
    if (button == MouseButton::kRight && shift.ctrl) {
        GridCtrlRightClick();
        return;
    }
    if (button != MouseButton::kLeft || sgRol->MouseToCell(x, y).row != 0) return;
    // The column under the pointer: the widths from column 0, each column
    // shown with its line.
    int column = 0;
    int edge = sgRol->ColWidth(0);
    for (int c = std::max(FirstColumn, 1); c < sgRol->ColCount(); ++c) {
        edge += sgRol->ColWidth(c) + 1;
        if (edge >= x) {
            column = c;
            break;
        }
    }
    SortByColumn(column);
}

void TfRol::sgRolClick() {
    CurrentRow = std::min(GridRow() + TopOffset, RowCount);
    CurrentRow = RowToRecord(CurrentRow);
    ShowPicture(0);
}

void TfRol::sgRolDblClick() {
    // Unlike Enter, a double click on an empty list closes it too: the
    // owner finds no row picked (the current row is 0).
    CurrentRow = std::min(GridRow() + TopOffset, RowCount);
    if (EditMode) {
        if (CurrentRow > 0) EditRecord();
        return;
    }
    PickRow();
}

void TfRol::ScrollBar1Change() {
    if (setting_up_ || placing_thumb_) return;
    // The bar's position is the current row, as its thumb shows it: moved
    // by the user, it makes its row current, the grid row kept where the
    // rows allow.
    if (RowCount < 1) return;
    GoToRow(std::clamp(ScrollBar1->Position(), 1, RowCount), static_cast<int>(RowPlacement::kKeepGridRow));
}

void TfRol::ScrollBar1KeyDown(int& key, ShiftState shift) {
    KeyCode = static_cast<std::int16_t>(CombinedKeyCode(key, shift));
    if (key == kVkEscape) {
        key = 0;
        EscapeList();
    }
}

void TfRol::lHelpEnter() { sgRol->SetFocus(); }

// ---------------------------------------------------------------------------
// The base versions of the virtual operations that do nothing: a key that a
// window does not give a meaning does nothing but repaint.

void TfRol::BeforeClose() {}
void TfRol::AfterGridFill() {}
void TfRol::AfterRefresh() {}
void TfRol::SearchEntered() {}
int TfRol::RowToRecord(int row) { return row; }
int TfRol::OrderToRecord(int row) { return row; }
void TfRol::ReadRecord(int) {}
void TfRol::ReadRow(int) {}
void TfRol::WriteRecord(int) {}
void TfRol::FormatRow() {}
void TfRol::KeyDelete() {}
void TfRol::EditRecord() {}
void TfRol::KeyCtrlSpace() {}
void TfRol::KeyAltSpace() {}
void TfRol::SpareE() {}
void TfRol::Help(int) {}
void TfRol::KeyF2(int) {}
void TfRol::KeyF5(int) {}
void TfRol::KeyF6(int) {}
void TfRol::KeyF7(int) {}
void TfRol::DeleteRecord(int) {}
void TfRol::KeyF9(int) {}
void TfRol::KeyF10(int) {}
void TfRol::KeyF12(int) {}
void TfRol::KeyAltF5(int) {}
void TfRol::KeyAltF6(int) {}
void TfRol::KeyAltF7(int) {}
void TfRol::KeyAltF8(int) {}
void TfRol::KeyAltF9(int) {}
void TfRol::KeyAltF11(int) {}
void TfRol::KeyAltF12(int) {}
void TfRol::KeyCtrlF3(int) {}
void TfRol::KeyCtrlF4(int) {}
void TfRol::KeyCtrlF5(int) {}
void TfRol::KeyCtrlF6(int) {}
void TfRol::KeyCtrlF7(int) {}
void TfRol::KeyCtrlF8(int) {}
void TfRol::KeyCtrlF9(int) {}
void TfRol::KeyCtrlF10(int) {}
void TfRol::KeyCtrlF11(int) {}
void TfRol::KeyShiftF4(int) {}
void TfRol::KeyShiftF10(int) {}
void TfRol::ApplySavedValues(int) {}
void TfRol::SaveRowValues(int) {}
void TfRol::KeyNumPlus(int) {}
void TfRol::KeyNumMinus(int) {}
void TfRol::KeyNumStar(int) {}
void TfRol::ExportToExcel() {}
void TfRol::ExportToDbf() {}
void TfRol::ReaderToField(int) {}
void TfRol::KeyLetter(int) {}
void TfRol::GridCtrlRightClick() {}
void TfRol::SortByColumn(int) {}
void TfRol::NextPicture() {}
void TfRol::SpareA() {}
void TfRol::SpareB() {}
void TfRol::SpareC() {}
void TfRol::SpareD() {}
void TfRol::RowMarkToggled() {}

}  // namespace zido
