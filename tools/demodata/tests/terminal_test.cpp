// The demo company in a terminal of 80 x 24: the real program under tmux,
// its windows larger than the terminal shown at their own size in a view
// that follows the focus. The employee window and a gross-wage line are
// walked field by field with Tab; at every field the view must be a true
// part of the window as a wide terminal shows it whole, with the focused
// field's caption and value in sight and the window's key help whole at the
// foot of the view. The employee list scrolls sideways to its last column;
// a notice of employment and a record sheet are walked the same way.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "employees/Employee.h"
#include "gross/GrossMonth.h"
#include "platform/forms/edit.h"
#include "platform/term/tests/tmux_session.h"
#include "reports/pr_urpr.h"
#include "services/common/keyfiles.h"
#include "services/common/text.h"
#include "services/records/AccountingEntry.h"
#include "services/records/CumulativeItem.h"
#include "services/codepage.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using tmux_testing::FindOnScreen;
using tmux_testing::Focus;
using tmux_testing::TmuxSession;
using tmux_testing::WaitFor;

// A screen as rows of characters (UTF-8 decoded), one per cell.
using Picture = std::vector<std::u32string>;

Picture Cells(const std::string& screen) {
    Picture rows(1);
    for (std::size_t i = 0; i < screen.size();) {
        const unsigned char b = static_cast<unsigned char>(screen[i]);
        if (b == '\n') {
            rows.emplace_back();
            ++i;
            continue;
        }
        const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        for (int k = 1; k <= extra && i + k < screen.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(screen[i + k]) & 0x3F);
        rows.back() += c;
        i += 1 + extra;
    }
    return rows;
}

char32_t At(const Picture& p, int col, int row) {
    if (row < 0 || row >= static_cast<int>(p.size()) || col < 0 || col >= static_cast<int>(p[row].size())) return U' ';
    return p[row][col];
}

// The rows at the foot of an 80 x 24 view that the window's key help may
// take instead of the window.
constexpr int kFootRows = 3;

// The first row of a window's client area on an 80 x 24 view: the row after
// its caption, which a caption longer than the view's top row wraps onto
// more rows.
int ClientTop(const Picture& view) {
    int top = 1;
    while (top < 22 && At(view, 0, top) != U'|') ++top;
    return top;
}

// Where a window stands: the cell where its caption row begins (the text
// `caption`, from the frame's corner) with its close box after it on the
// row; or, for a caption that a window as wide as the screen wraps, the
// row that begins with the caption's first words. False where no window
// has that caption.
bool FindWindow(const Picture& p, const std::u32string& caption, int& col, int& row) {
    for (std::size_t r = 0; r < p.size(); ++r)
        if (const std::size_t at = p[r].find(caption);
            at != std::u32string::npos && p[r].find(U"[x]", at) != std::u32string::npos) {
            col = static_cast<int>(at);
            row = static_cast<int>(r);
            return true;
        }
    for (std::size_t r = 0; r < p.size(); ++r) {
        const std::size_t box = p[r].find(U"[x]");
        if (box == std::u32string::npos) continue;
        std::u32string head = p[r].substr(0, box);
        head.erase(head.find_last_not_of(U' ') + 1);
        if (head.size() > 1 && caption.rfind(head, 0) == 0) {
            col = 0;
            row = static_cast<int>(r);
            return true;
        }
    }
    return false;
}

// The row of a window's bottom frame, below the caption row `row` of the
// window whose left frame is in column `col`.
int BottomRow(const Picture& p, int col, int row) {
    int bottom = row + 1;
    while (bottom < static_cast<int>(p.size()) && At(p, col, bottom) != U'+') ++bottom;
    return bottom;
}

// The first row of the client area of the window whose caption row is
// `row`, below the rows its caption wraps onto.
int ClientTop(const Picture& p, int col, int row) {
    int top = row + 1;
    while (top < row + 22 && At(p, col, top) != U'|') ++top;
    return top;
}

// Where the client area of an 80 x 24 view (columns 1..78, rows from the
// end of its caption to 22, without its foot) stands within the wide
// picture, where its first row is at dy: the offset at which the fewest
// cells differ, and no more than a few (the values that leaving a field
// fills in, such as the day of starting after the day of entry).
bool FindView(const Picture& wide, const Picture& view, int& dx, int& dy) {
    constexpr int kChangedCells = 24;
    const int top = ClientTop(view);
    int best = kChangedCells + 1;
    const auto differing = [&](int x, int y) {
        int differ = 0;
        for (int r = top; r <= 22 - kFootRows && differ < best; ++r)
            for (int c = 1; c <= 78 && differ < best; ++c) differ += At(view, c, r) != At(wide, x + c - 1, y + r - top);
        return differ;
    };
    // The offset found last comes first: the others then fail fast.
    const int last_x = dx, last_y = dy;
    best = std::min(best, differing(last_x, last_y) + 1);
    int found_x = last_x, found_y = last_y;
    for (int y = 0; y + 22 - kFootRows - top <= static_cast<int>(wide.size()); ++y)
        for (int x = 0; x + 78 <= 250; ++x)
            if (const int differ = differing(x, y); differ < best) {
                best = differ;
                found_x = x;
                found_y = y;
            }
    dx = found_x;
    dy = found_y;
    return best <= kChangedCells;
}

// The caption and value around a cursor on a row: the run of cells without
// two blanks in a row and without the frame, left of the cursor and from it.
void FieldRun(const Picture& p, int col, int row, int& from, int& to) {
    from = col;
    while (from > 0 && At(p, from - 1, row) != U'|' && !(At(p, from - 1, row) == U' ' && At(p, from - 2, row) == U' '))
        --from;
    to = col;
    while (to + 1 < static_cast<int>(p[row].size()) && At(p, to + 1, row) != U'|' &&
           !(At(p, to + 1, row) == U' ' && At(p, to + 2, row) == U' '))
        ++to;
    while (from < col && At(p, from, row) == U' ') ++from;
    while (to > col && At(p, to, row) == U' ') --to;
}

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else
            out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
    }
    return out;
}

// A window's caption read from the screen, from the cell where it begins
// (its text `start`): its row up to the close box, and the rows it wraps
// onto below (rows without the window's right frame, which stands a cell
// after the close box), joined by one blank. The rows it wraps onto begin a
// cell after the window's left edge, which is one or two cells left of
// `start` (as the caption begins with a blank or not).
std::string CaptionFrom(const std::string& screen, const std::string& start) {
    int col = 0, row = 0;
    if (!FindOnScreen(screen, start, col, row)) return {};
    const Picture p = Cells(screen);
    const std::size_t box = p[row].find(U"[x]", col);
    if (box == std::u32string::npos) return {};
    const int frame = static_cast<int>(box) + 3;
    std::u32string caption;
    for (int r = row; r < static_cast<int>(p.size()) && (r == row || At(p, frame, r) != U'|'); ++r) {
        const int from = r == row ? col : std::max(0, col - 2);
        std::u32string part;
        for (int c = from; c < static_cast<int>(box); ++c) part += At(p, c, r);
        part.erase(part.find_last_not_of(U' ') + 1);
        part.erase(0, std::min(part.find_first_not_of(U' '), part.size()));
        if (part.empty()) break;
        caption += (caption.empty() ? U"" : U" ") + part;
    }
    return Utf8(caption);
}

// Whether a button stands whole inside the window of the caption given:
// left of the window's right frame, in the column after its close box.
bool InsideItsFrame(const std::string& screen, const std::string& caption, const std::string& button) {
    int col = 0, row = 0, bcol = 0, brow = 0;
    if (!FindOnScreen(screen, caption, col, row) || !FindOnScreen(screen, button, bcol, brow)) return false;
    const Picture p = Cells(screen);
    const std::size_t box = p[row].find(U"[x]", col);
    if (box == std::u32string::npos) return false;
    const int frame = static_cast<int>(box) + 3;
    return brow > row && At(p, frame, brow) == U'|' && bcol + static_cast<int>(Cells(button)[0].size()) <= frame;
}

// The first place where two buttons overlap on the screen: a "[" inside
// another button's brackets, close after its opening (buttons side by side
// stand a blank apart; a button's face over two rows leaves its row open
// before wide blanks); or where a button covers a label or a box: a
// character of its text touching the button's face, which a frame, a blank
// or another face stands beside. Empty where none do.
std::string OverlappingButtons(const std::string& screen) {
    // A scroll mark stands on the window's right frame, the last cell of
    // its row or one before a blank.
    const auto text = [](const std::u32string& line, std::size_t at) {
        if (at >= line.size()) return false;
        const char32_t c = line[at];
        if (c == U' ' || c == U'|' || c == U'[' || c == U']') return false;
        return !((c == U'v' || c == U'^') && (at + 1 == line.size() || line[at + 1] == U' '));
    };
    for (const std::u32string& line : Cells(screen)) {
        std::size_t open = std::u32string::npos;
        for (std::size_t at = 0; at < line.size(); ++at) {
            if (line[at] == U']') {
                // The close box and a check box ("[x]", "[ ]") are no faces.
                if (open != std::u32string::npos && at - open > 2 &&
                    ((open > 0 && text(line, open - 1)) || text(line, at + 1)))
                    return Utf8(line.substr(open > 0 ? open - 1 : open, at - open + 3));
                open = std::u32string::npos;
            }
            if (line[at] != U'[') continue;
            if (open != std::u32string::npos && line.substr(open, at - open).find(U"   ") == std::u32string::npos)
                return Utf8(line.substr(open));
            open = at;
        }
    }
    return {};
}

class DemoInTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmux_testing::HaveTmux()) GTEST_SKIP() << "tmux is missing";
        work_ = tmux_.Folder() / "work";
        const std::string make = std::string(ZIDO_DEMODATA_BIN) + " '" + work_.string() + "' '" +
                                 ZIDO_PROGRAM_FOLDER + "' '" + ZIDO_DEMO_DATA_SET + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0);
        std::ofstream(work_ / "prog.adr", std::ios::binary) << ZIDO_PROGRAM_FOLDER << "\r\n";
    }
    void TearDown() override {
        // Esc out of every window ends the program: each Esc is followed by
        // the screen it changes, never by a wait for a screen that does not
        // come.
        for (int i = 0; i < 8; ++i) {
            const std::string before = tmux_.Screen();
            if (before.empty()) break;
            tmux_.Keys("Escape");
            WaitFor([&] {
                const std::string now = tmux_.Screen();
                return now.empty() || now != before;
            });
        }
    }
    bool Shows(const std::string& utf8) {
        return WaitFor([&] { return tmux_.Screen().find(utf8) != std::string::npos; });
    }
    // Clicks the button of the window on top with this label ("[Pracovnici]")
    // once the screen shows it; false when it does not come.
    bool ClickButton(const std::string& label) {
        int col = 0, row = 0;
        if (!WaitFor([&] { return FindOnScreen(tmux_.Screen(), label, col, row); })) return false;
        tmux_.Keys(tmux_testing::ClickKeys(col + 1, row));
        return true;
    }

    // From the menu to the employee list, through the choice of the file.
    void OpenEmployeeList() {
        ASSERT_TRUE(ClickButton("[Pracovnici]")) << tmux_.Screen();
        ASSERT_TRUE(Shows("Aktualizace souboru pracovn\xC3\xADk\xC5\xAF")) << tmux_.Screen();
        tmux_.Keys("F2");
        ASSERT_TRUE(Shows("Hor\xC3\xA1k Petr")) << tmux_.Screen();
    }

    // The caption and value of the field under the cursor as the view shows
    // them, once the field has the focus and takes keys: a box entered
    // moves its cursor to the end of its text when it selects it.
    std::string FieldAtCursor() {
        Focus focus;
        tmux_.AwaitFocus([](const Focus& f) { return f.CursorShown(); }, &focus);
        const Picture p = Cells(focus.screen);
        const int col = focus.col, row = focus.row;
        if (row < 0 || row >= static_cast<int>(p.size())) return std::string();
        int from = 0, to = 0;
        FieldRun(p, col, row, from, to);
        return Utf8(p[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(from),
                                                            static_cast<std::size_t>(to - from + 1)));
    }
    // A key that moves the cursor to another field: back once the cursor or
    // the view under it has moved and the field moved to has the focus and
    // takes keys (TmuxSession::AwaitFocus), so that what is typed next
    // lands in it whole.
    void MoveByKey(const std::string& key) {
        const std::pair<int, int> was = tmux_.CursorCell();
        const std::string before = tmux_.Screen();
        tmux_.Keys(key);
        WaitFor([&] { return tmux_.CursorCell() != was || tmux_.Screen() != before; });
        tmux_.AwaitFocus([](const Focus& f) { return f.CursorShown(); });
    }

    // From the main window to the labour office's confirmation of the first
    // employee, the message of the missing form image confirmed; the
    // page's settled screen.
    std::string OpenLabourOfficePage();

    // From the main window to the list of notices, with the company's data
    // and the date of preparation as offered and the notices filled from
    // the employees (F5).
    void OpenNoticeList() {
        ASSERT_TRUE(ClickButton("[Ozn\xC3\xA1men\xC3\xAD o n\xC3\xA1stupu do zam./skon.]")) << tmux_.Screen();
        ASSERT_TRUE(Shows("\xC3\x9A" "daje o firm\xC4\x9B pro hl\xC3\xA1\xC5\xA1" "en\xC3\xAD na OSSZ")) << tmux_.Screen();
        tmux_.Keys("F2");
        ASSERT_TRUE(Shows("DATUM VYHOTOVEN\xC3\x8D")) << tmux_.Screen();
        tmux_.Keys("F2");
        ASSERT_TRUE(Shows("F5=dopl\xC5\x88 \xC3\xBA" "daje z prac.")) << tmux_.Screen();
        tmux_.Keys("F5");
        ASSERT_TRUE(Shows("Pokorn\xC3\xA1")) << tmux_.Screen();
    }

    // From the main window to the record sheets of the year before, filled
    // from the employees (F5), with the company's data and the date of
    // preparation as offered: the year before closed, with its employees
    // and one cumulative item.
    void OpenRecordSheets() {
        fs::copy_file(work_ / "data" / "pr2000.dta", work_ / "data" / "mzpr2025.dta");
        {
            tCumulativeItem item{};
            item.personalNo = "00010";
            item.key = 301;
            item.month = 1;
            item.costCentre = "00010";
            std::ofstream(work_ / "data" / "mlnr2025.dta", std::ios::binary)
                .write(reinterpret_cast<const char*>(&item), sizeof item);
        }
        tmux_.Start(ZIDO_PROGRAM, work_, 250, 60);
        ASSERT_TRUE(ClickButton("[Eviden\xC4\x8Dn\xC3\xAD listy]")) << tmux_.Screen();
        ASSERT_TRUE(tmux_.AwaitFocusIn("pracovat s rokem :")) << tmux_.Screen();
        tmux_.Keys("End BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace 2025 F2");
        ASSERT_TRUE(Shows("\xC3\x9A" "daje o firm\xC4\x9B pro hl\xC3\xA1\xC5\xA1" "en\xC3\xAD na OSSZ"))
            << tmux_.Screen();
        tmux_.Keys("F2");
        ASSERT_TRUE(Shows("DATUM VYHOTOVEN\xC3\x8D PRO TISKOPIS ELDP")) << tmux_.Screen();
        tmux_.Keys("F2");
        ASSERT_TRUE(Shows("Eviden\xC4\x8Dn\xC3\xAD listy 2009-2012- rok : 2025")) << tmux_.Screen();
        tmux_.Keys("F5");
        ASSERT_TRUE(Shows("Pokorn\xC3\xA1")) << tmux_.Screen();
    }

    // What the walk does with a window that a field opens over the window
    // walked: the key that answers it (none: not known yet); whether the answer fills in values of
    // the window walked (which is then pictured whole again); whether the
    // window ends the walk (the confirmation that Tab from the last field
    // asks for).
    struct Answer {
        std::string key;
        bool fillsIn = false;
        bool ends = false;
    };
    using Answers = std::function<Answer(const std::string& screen)>;

    // The screen once it is settled (TmuxSession::SettledScreen): a window
    // drawn whole, not one the terminal is still taking. Every check of
    // where things stand reads the screen here.
    std::string SteadyScreen() { return tmux_.SettledScreen(); }
    // The settled screen once the window on top takes keys wherever its
    // focus stands (TmuxSession::AwaitFocus): the screen to read before
    // typing into what it shows.
    std::string ScreenTakingKeys() {
        Focus focus;
        tmux_.AwaitFocus([](const Focus&) { return true; }, &focus);
        return focus.screen;
    }

    // Pictures the window on top whole on the wide terminal, then comes back
    // to 80 x 24. The window's caption row begins with `caption` (from the
    // frame's corner), on the top row or, for a window lower than the
    // screen (a chooser), further down.
    Picture WholePicture(const std::u32string& caption, int rows = 60) {
        tmux_.Resize(250, rows);
        Picture wide;
        int col = 0, row = 0;
        EXPECT_TRUE(WaitFor([&] {
            wide = Cells(SteadyScreen());
            // Drawn anew at the wide size: the close box beyond 80 columns.
            return static_cast<int>(wide.size()) >= rows && FindWindow(wide, caption, col, row) &&
                   wide[row].find(U"[x]", col) > 80;
        })) << tmux_.Screen();
        // Drawn anew at 80 columns: the window takes the whole width, its
        // close box ends its caption row.
        tmux_.Resize(80, 24);
        EXPECT_TRUE(WaitFor([&] {
            const Picture narrow = Cells(tmux_.Screen());
            return narrow.size() <= 25 && !narrow.empty() && narrow[0].size() <= 80 &&
                   FindWindow(narrow, caption, col, row) && col == 0 && narrow[row].find(U"[x]") == 76;
        })) << tmux_.Screen();
        return wide;
    }

    // Walks the window on top, open on a wide terminal, with Tab from its
    // first field on a terminal of 80 x 24, round to the first field again
    // or until a window that ends the walk: at every field the view must
    // agree with the window as the wide terminal shows it whole, and the
    // field's caption and value must be in sight. In `readingOrder` each
    // field must stand after the one before it as the window reads, row by
    // row and from the left. Come round to the first field, every text of
    // the window reads whole by keys.
    void WalkWithTab(const std::u32string& caption, int leastFields, const Answers& answer,
                     const std::vector<std::string>& keyHelp = {}, bool readingOrder = false) {
        Picture wide = WholePicture(caption);
        int dx = 0, dy = 0;
        int fields = 0;
        bool ended = false;
        std::pair<int, int> first{-1, -1}, before{-1, -1};
        for (int step = 0; step < 200 && !ended; ++step) {
            Picture view;
            std::string shown;
            int col = -1, row = -1;
            // The screen is read once the window takes keys where its focus
            // stands (a box entered moves its cursor when it selects its
            // text) and a view of the window with the cursor in it.
            const auto settled = [&] {
                Focus focus;
                tmux_.AwaitFocus([](const Focus&) { return true; }, &focus);
                shown = focus.screen;
                std::tie(col, row) = std::make_pair(focus.col, focus.row);
                view = Cells(shown);
                return col >= 1 && col <= 78 && row >= 1 && row <= 22 && FindView(wide, view, dx, dy);
            };
            // A window over the one walked: its caption row is below the top
            // of the screen, or the top row is not the walked window's.
            const auto over = [&] {
                if (view.empty() || view[0].rfind(caption, 0) != 0) return true;
                for (std::size_t r = 1; r < view.size(); ++r)
                    if (view[r].find(U"[x]") != std::u32string::npos) return true;
                return false;
            };
            bool filled = false;
            for (int answered = 0; answered < 12 && WaitFor([&] { return settled() || over(); }) && !settled();
                 ++answered) {
                const std::string screen = SteadyScreen();
                const Answer a = answer(screen);
                // A window not yet drawn whole is read again.
                if (!a.key.empty()) tmux_.Keys(a.key);
                WaitFor([&] { return tmux_.Screen() != screen; });
                if (a.key.empty()) continue;
                if (a.ends) {
                    ended = true;
                    break;
                }
                filled = filled || a.fillsIn;
                if (filled && WaitFor([&] {
                        view = Cells(tmux_.Screen());
                        return !over();
                    })) {
                    wide = WholePicture(caption);
                    filled = false;
                }
            }
            if (ended) break;
            ASSERT_TRUE(settled()) << "the window differs from itself shown whole, or its cursor is out of sight at "
                                   << col << "," << row << ":\n"
                                   << shown;
            // The cursor's cell in the wide picture, and its field there.
            const int wcol = dx + col - 1, wrow = dy + row - ClientTop(view);
            int from = 0, to = 0;
            FieldRun(wide, wcol, wrow, from, to);
            EXPECT_GE(from, dx) << "the caption is cut: " << Utf8(wide[wrow].substr(from, to - from + 1)) << "\n"
                                << shown;
            EXPECT_LE(to, dx + 77) << "the value is cut: " << Utf8(wide[wrow].substr(from, to - from + 1)) << "\n"
                                   << shown;
            // The window's key help is whole in every view.
            for (const std::string& words : keyHelp)
                EXPECT_NE(shown.find(words), std::string::npos) << words << "\n" << shown;
            if (step == 0) first = {wcol, wrow};
            else if (std::make_pair(wcol, wrow) == first) break;  // round to the first field again
            if (readingOrder) {
                EXPECT_LT(std::make_pair(before.second, before.first), std::make_pair(wrow, wcol))
                    << "Tab goes against the reading order to " << Utf8(wide[wrow].substr(from, to - from + 1)) << "\n"
                    << shown;
            }
            before = {wcol, wrow};
            ++fields;
            tmux_.Keys("Tab");
            // The cursor moves, or the view moves under it (the next field
            // may come to the same cell).
            const std::pair<int, int> was{col, row};
            WaitFor([&] { return tmux_.CursorCell() != was || tmux_.Screen() != shown; });
        }
        EXPECT_GE(fields, leastFields);
        if (!ended) EveryTextReadsWholeByKeys(caption);
    }

    // Walks the form page on top with Tab at 80 x 24, from the control that
    // has the focus round to the first box again. At every box the key line
    // names it ("eprijm: ..."), and the box's row of the view reads cell for
    // cell as a row of the page shown whole on the wide terminal, where the
    // box stands without the focus: the focused box shows its value, never
    // the blanks that pad it; where `value` is given, the box's value, or
    // the end of one longer than the box (which then differs from the wide
    // picture), is read on its row. No button stands over another or over a
    // label. Round the page, every text of it reads whole by keys. The names
    // of the boxes in the order met.
    std::vector<std::string> WalkPageBoxes(const std::u32string& caption,
                                           const std::function<std::string(const std::string&)>& value = {}) {
        // A page is taller than the wide terminal's usual 60 rows.
        const Picture wide = WholePicture(caption, 80);
        const auto inWide = [&](const std::u32string& cells) {
            return std::any_of(wide.begin(), wide.end(),
                               [&](const std::u32string& line) { return line.find(cells) != std::u32string::npos; });
        };
        std::vector<std::string> names;
        for (int step = 0; step < 300; ++step) {
            std::string screen;
            std::pair<int, int> cursor;
            EXPECT_TRUE(WaitFor([&] {
                cursor = tmux_.CursorCell();
                screen = SteadyScreen();
                return cursor.first >= 1 && tmux_.CursorCell() == cursor;
            })) << screen;
            const Picture view = Cells(screen);
            EXPECT_EQ(OverlappingButtons(screen), "") << screen;
            // The key line at the foot of the view, "name: meaning"; on a
            // button the foot shows the page.
            const std::string foot = view.size() > 22 ? Utf8(view[22].substr(1, 77)) : "";
            std::smatch key;
            if (std::regex_search(foot, key, std::regex("^([A-Za-z][A-Za-z0-9_]*): "))) {
                const std::string name = key[1];
                if (!names.empty() && name == names.front()) break;
                names.push_back(name);
                const std::u32string row = view[cursor.second].substr(1, 78);
                const std::u32string shown = value ? Cells(value(name))[0] : U"";
                const std::u32string tail = shown.substr(shown.size() - std::min<std::size_t>(shown.size(), 12));
                EXPECT_TRUE(row.find(shown) != std::u32string::npos || row.find(tail) != std::u32string::npos)
                    << name << ": " << Utf8(shown) << "\n" << screen;
                const bool itsEnd = row.find(shown) == std::u32string::npos && row.find(tail) != std::u32string::npos;
                EXPECT_TRUE(inWide(row) || itsEnd) << name << " does not show its value:\n" << Utf8(row) << "\n" << screen;
            }
            tmux_.Keys("Tab");
            WaitFor([&] { return tmux_.CursorCell() != cursor || tmux_.Screen() != screen; });
        }
        EveryTextReadsWholeByKeys(caption, 80);
        return names;
    }

    // Every text of the window on top, as the wide terminal shows it whole
    // with the same focus, reads whole at 80 x 24 by keys, whatever holds
    // the focus: Ctrl with an arrow moves the view while the frame's arrow
    // says that more lies that way, row of views by row of views. A run of
    // text (words a blank apart) no wider than the view stands whole on a
    // row of some view, or wrapped onto the row below; a wider one is read
    // in parts that the views show.
    // No text runs into the window's right frame, which would cut it. The
    // window as the wide terminal showed it.
    Picture EveryTextReadsWholeByKeys(const std::u32string& caption, int rows = 60) {
        const Picture wide = WholePicture(caption, rows);
        int left = 0, captionRow = 0;
        if (!FindWindow(wide, caption, left, captionRow)) {
            ADD_FAILURE() << "no window " << Utf8(caption);
            return wide;
        }
        const int frame = static_cast<int>(wide[captionRow].find(U"[x]", left)) + 3;
        const int bottom = BottomRow(wide, left, captionRow);
        struct Run {
            int row;
            std::u32string text;
        };
        std::vector<Run> runs;
        for (int r = ClientTop(wide, left, captionRow); r < bottom; ++r) {
            EXPECT_EQ(At(wide, frame - 1, r), U' ') << "a text runs into the frame: " << Utf8(wide[r]);
            for (int c = left + 1; c < frame;) {
                if (At(wide, c, r) == U' ') {
                    ++c;
                    continue;
                }
                int end = c;
                while (end + 1 < frame && !(At(wide, end + 1, r) == U' ' && At(wide, end + 2, r) == U' ')) ++end;
                while (At(wide, end, r) == U' ') --end;
                runs.push_back({r, wide[r].substr(c, end - c + 1)});
                c = end + 1;
            }
        }
        // The rows of the client area of every view the keys bring, and each
        // with the row below it, as a text that the view wraps at a blank (a
        // key help at its foot) reads.
        std::vector<std::u32string> seen, wrapped;
        std::string screen;
        Picture view;
        // The window's client rows top..foot on the view, its bottom frame
        // on the row after.
        int top = 1, foot = 22;
        const auto look = [&] {
            screen = SteadyScreen();
            view = Cells(screen);
            if (view.size() < 24) return;
            int col = 0, row = 0;
            if (FindWindow(view, caption, col, row)) {
                top = ClientTop(view, 0, row);
                foot = BottomRow(view, 0, row) - 1;
            }
            for (int r = top; r <= foot; ++r) {
                seen.push_back(view[r].substr(1, 78));
                std::u32string below = view[r + 1].substr(1, 78);
                below.erase(0, std::min(below.find_first_not_of(U' '), below.size()));
                wrapped.push_back(seen.back().substr(0, seen.back().find_last_not_of(U' ') + 1) + U" " + below);
            }
        };
        const auto more = [&](char mark) {
            if (view.size() < 24) return false;
            switch (mark) {
                case '<': return At(view, 1, foot + 1) == U'<';
                case '>': return At(view, 78, foot + 1) == U'>';
                case '^': return At(view, 79, top) == U'^';
                default: return At(view, 79, foot) == U'v';
            }
        };
        // The keys, and the view they move to; false where they move none.
        const auto press = [&](const std::string& key, int times) {
            std::string keys;
            for (int i = 0; i < times; ++i) keys += " " + key;
            const std::string before = screen;
            tmux_.Keys(keys);
            const bool moved = WaitFor([&] { return tmux_.Screen() != before; });
            EXPECT_TRUE(moved) << key << " moves nothing:\n" << before;
            look();
            return moved;
        };
        look();
        // From the top left corner of the window, a row of views at a time,
        // to the right and back.
        bool moving = true;
        for (int i = 0; i < 20 && moving && more('<'); ++i) moving = press("C-Left", 4);
        for (int i = 0; i < 20 && moving && more('^'); ++i) moving = press("C-Up", 10);
        bool rightwards = true;
        for (int rows = 0; rows < 20 && moving; ++rows) {
            for (int i = 0; i < 20 && moving && more(rightwards ? '>' : '<'); ++i)
                moving = press(rightwards ? "C-Right" : "C-Left", 1);
            rightwards = !rightwards;
            if (!moving || !more('v')) break;
            // A view's rows above its foot, where a key help may stand, one
            // of them again.
            moving = press("C-Down", std::max(1, foot - kFootRows - top));
        }
        for (const Run& run : runs) {
            const std::u32string& text = run.text;
            const auto whole = [&](const std::u32string& row) { return row.find(text) != std::u32string::npos; };
            if (text.size() <= 78) {
                EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), whole) ||
                            std::any_of(wrapped.begin(), wrapped.end(), whole))
                    << "no view shows \"" << Utf8(text) << "\" (row " << run.row << ") whole\n" << screen;
                continue;
            }
            // Wider than a view: the parts that views show, between their
            // edges and blanks, cover it.
            std::vector<bool> read(text.size(), false);
            for (const std::u32string& row : seen)
                for (std::size_t c = 0; c < row.size();) {
                    const std::size_t from = row.find_first_not_of(U' ', c);
                    if (from == std::u32string::npos) break;
                    std::size_t to = row.find(U"  ", from);
                    // A part that ends a cell before the view's edge has no
                    // blank after it.
                    if (to == std::u32string::npos) to = row.find_last_not_of(U' ') + 1;
                    const std::u32string part = row.substr(from, to - from);
                    if (const std::size_t at = text.find(part); part.size() > 1 && at != std::u32string::npos)
                        std::fill(read.begin() + at, read.begin() + at + part.size(), true);
                    c = to;
                }
            EXPECT_TRUE(std::all_of(read.begin(), read.end(), [](bool r) { return r; }))
                << "no views read \"" << Utf8(text) << "\" (row " << run.row << ") whole\n" << screen;
        }
        return wide;
    }

    // Esc out of the windows over the main window (a question on the way
    // answered yes) until the main window shows alone, with its button
    // `button` in sight at `col`, `row`.
    bool BackToMainWindow(const std::string& button, int& col, int& row) {
        for (int i = 0; i < 12; ++i) {
            const std::string screen = SteadyScreen();
            const Picture p = Cells(screen);
            int boxes = 0;
            for (const std::u32string& line : p)
                for (std::size_t at = line.find(U"[x]"); at != std::u32string::npos; at = line.find(U"[x]", at + 1))
                    ++boxes;
            if (boxes == 1 && p[0].find(U"[x]") != std::u32string::npos && FindOnScreen(screen, button, col, row))
                return true;
            tmux_.Keys(screen.find("[Ano]") != std::string::npos ? "a" : "Escape");
            WaitFor([&] { return tmux_.Screen() != screen; });
        }
        return false;
    }

    // Tab until the cursor stands in the box after the caption and the box
    // takes keys (TmuxSession::AwaitFocus); false when it does not come.
    bool TabToBox(const std::string& caption) {
        for (int i = 0; i < 60; ++i) {
            Focus focus;
            tmux_.AwaitFocus([](const Focus& f) { return f.CursorShown(); }, &focus);
            if (focus.InBoxAfter(caption)) return true;
            tmux_.Keys("Tab");
            WaitFor([&] { return tmux_.CursorCell() != std::make_pair(focus.col, focus.row); });
        }
        return false;
    }

    // A date typed into the box after the caption (with the blank that
    // follows it), once the box has the focus and takes keys, left with
    // Tab, is refused with "Chybn\xC3\xA9 datum": once the message is
    // confirmed the box has the focus again and takes keys, and the box of
    // `width` characters holds again what it held before the date was
    // typed.
    void ExpectTypedDateRefused(const std::string& typed, const std::string& caption, std::size_t width) {
        const std::string refusal = "Chybn\xC3\xA9 datum";
        Focus focus;
        ASSERT_TRUE(tmux_.AwaitFocusIn(caption, &focus)) << caption << "\n" << focus.screen;
        const std::u32string row = Cells(focus.Row())[0];
        const std::size_t at = row.rfind(Cells(caption)[0]);
        ASSERT_NE(at, std::u32string::npos) << caption << "\n" << focus.screen;
        const std::string held = Utf8(row.substr(at, Cells(caption)[0].size() + width));
        tmux_.Keys("-l " + typed);
        tmux_.Keys("Tab");
        ASSERT_TRUE(Shows(refusal)) << typed << "\n" << tmux_.Screen();
        tmux_.Keys("Enter");
        EXPECT_TRUE(tmux_.AwaitFocus(
            [&](const Focus& f) {
                const std::string left = f.LeftOfCursor();
                // The box holds its old date again and keeps the cursor,
                // wherever in the box it stands.
                const std::size_t from = left.rfind(caption);
                return f.screen.find(refusal) == std::string::npos && f.Row().find(held) != std::string::npos &&
                       from != std::string::npos && left.size() - from <= held.size() &&
                       held.compare(0, left.size() - from, left, from) == 0;
            },
            &focus))
            << typed << " in " << held << ": " << focus.LeftOfCursor() << "\n"
            << focus.screen;
    }

    // The names of the files of the data folder whose bytes hold the text.
    std::vector<std::string> DataFilesHolding(const std::string& text) {
        std::vector<std::string> names;
        for (const fs::directory_entry& file : fs::directory_iterator(work_ / "data")) {
            std::ifstream in(file.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (bytes.find(text) != std::string::npos) names.push_back(file.path().filename().string());
        }
        return names;
    }

    // Out of every window: the program ends.
    void EndProgram() {
        for (int i = 0; i < 12; ++i) {
            // The screen the key is to change: none once the program has
            // ended, which no key changes.
            const std::string before = tmux_.Screen();
            if (before.empty()) break;
            // A question on the way is answered yes.
            tmux_.Keys(before.find("[Ano]") != std::string::npos ? "a" : "Escape");
            WaitFor([&] { return tmux_.Screen() != before; });
        }
        ASSERT_TRUE(WaitFor([&] { return tmux_.Screen().empty(); })) << tmux_.Screen();
    }

    TmuxSession tmux_;
    fs::path work_;
};

TEST_F(DemoInTerminal, EveryFieldOfTheEmployeeWindowIsWholeWhenFocused) {
    tmux_.Start(ZIDO_PROGRAM, work_, 250, 60);
    OpenEmployeeList();
    tmux_.Keys("Space");
    ASSERT_TRUE(Shows("Os.\xC4\x8D\xC3\xADslo 000")) << tmux_.Screen();
    // The choosers that fields open are closed with Esc.
    WalkWithTab(U" Pracovn\u00EDci U\u017Eivatel", 60, [](const std::string&) { return Answer{"Escape"}; },
                {"F1,Ctrl+F1,Alt+F1=help", "F12=opakuj", "F2=z\xC3\xA1pis Esc=nic"});
}

// A line of the gross wages corrected: the automat question is answered
// yes and the wage type's dialog confirmed with F2, as an accountant does;
// Tab from the last field confirms the line, which asks for the job order
// (the walk ends there, Esc withdraws the confirmation).
TEST_F(DemoInTerminal, EveryFieldOfTheGrossWageLineIsWholeWhenFocused) {
    tmux_.Start(ZIDO_PROGRAM, work_, 250, 60);
    ASSERT_TRUE(ClickButton("[Hrub\xC3\xA9 mzdy a n\xC3\xA1hrady]")) << tmux_.Screen();
    ASSERT_TRUE(Shows("Zpracov\xC3\xA1van\xC3\xA9 obdob\xC3\xAD")) << tmux_.Screen();
    tmux_.Keys("F2");
    ASSERT_TRUE(Shows("Pokorn\xC3\xA1 Alena         00010")) << tmux_.Screen();
    tmux_.Keys("Space");
    ASSERT_TRUE(Shows("Os.\xC4\x8D\xC3\xADslo 00010")) << tmux_.Screen();
    bool confirmation = false;
    WalkWithTab(U"  Z\u00E1znam", 4, [&](const std::string& screen) {
        if (screen.find("Pokra\xC4\x8Dovat?") != std::string::npos) return Answer{"a", true};
        if (screen.find("F2=\xC3\xBA" "daje plat\xC3\xAD") != std::string::npos) return Answer{"F2", true};
        confirmation = screen.find("\xC4\x8C\xC3\xADslo zak\xC3\xA1zky") != std::string::npos;
        return confirmation ? Answer{"Escape", false, true} : Answer{};
    }, {"F1,Ctrl+F1,Alt+F1=help", "F12=opakuj  F5=v\xC3\xBDpl.l.", "F2=z\xC3\xA1pis   Esc=ven"});
    EXPECT_TRUE(confirmation) << tmux_.Screen();
    // The line is left as it was: Esc asks before it throws the changes
    // away.
    tmux_.Keys("Escape");
    ASSERT_TRUE(Shows("Zru\xC5\xA1it proveden\xC3\xA9 zm\xC4\x9Bny?")) << tmux_.Screen();
    tmux_.Keys("a");
    ASSERT_TRUE(Shows("Hrub\xC3\xA9 mzdy a n\xC3\xA1hrady")) << tmux_.Screen();
}

// The columns of a list under its title row stand apart: every title whole
// in the row begins a column, and no data row runs into it from the left.
void ExpectColumnsApart(const std::string& screen) {
    const Picture p = Cells(screen);
    const int titles = 1;
    for (std::string_view title : kEmployeeColumnTitles) {
        std::string text(title);
        text.erase(text.find_last_not_of(' ') + 1);
        if (text.empty()) continue;
        const std::u32string word = Cells(Cp1250ToUtf8(text))[0];
        for (std::size_t at = p[titles].find(word); at != std::u32string::npos; at = p[titles].find(word, at + 1)) {
            const int col = static_cast<int>(at);
            if (col < 2 || At(p, col - 1, titles) != U' ') continue;
            for (int r = titles + 1; r < static_cast<int>(p.size()) && At(p, 2, r) != U' '; ++r)
                EXPECT_EQ(At(p, col - 1, r), U' ') << "a column runs into \"" << text << "\" on row " << r << ":\n"
                                                   << screen;
        }
    }
}

TEST_F(DemoInTerminal, TheEmployeeListScrollsToItsLastColumnWithItsColumnsApart) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    OpenEmployeeList();
    // Right moves the columns one at a time until the last one stands whole;
    // at every step the columns stand apart.
    std::string before;
    for (int i = 0; i < 120; ++i) {
        before = SteadyScreen();
        ExpectColumnsApart(before);
        tmux_.Keys("Right");
        if (!WaitFor([&] { return tmux_.Screen() != before; })) break;
    }
    const std::string screen = SteadyScreen();
    int col = 0, row = 0;
    ASSERT_TRUE(FindOnScreen(screen, "| rez5 ", col, row)) << screen;
    EXPECT_EQ(row, 1) << screen;
}

// The calendar of a date field at 80 x 24 (Enter in the date calculator's
// first date): the weekday names whole, each with a blank before the next.
TEST_F(DemoInTerminal, TheCalendarsWeekdaysStandApartAt80x24) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    ASSERT_TRUE(ClickButton("[Pl\xC3\xA1novac\xC3\xAD kalend\xC3\xA1\xC5\x99]")) << tmux_.Screen();
    int col = 0, row = 0;
    ASSERT_TRUE(Shows("Enter v datu - kalend\xC3\xA1\xC5\x99")) << tmux_.Screen();
    tmux_.Keys("Enter");
    ASSERT_TRUE(Shows("Kalend\xC3\xA1\xC5\x99 ")) << tmux_.Screen();
    const std::string names[] = {"pond\xC4\x9Bl\xC3\xAD", "\xC3\xBAter\xC3\xBD", "st\xC5\x99" "eda",
                                 "\xC4\x8Dtvrtek", "p\xC3\xA1tek", "sobota", "ned\xC4\x9Ble"};
    std::string screen;
    ASSERT_TRUE(WaitFor([&] { return FindOnScreen(screen = SteadyScreen(), names[0], col, row); })) << screen;
    const Picture p = Cells(screen);
    const std::u32string line = p[static_cast<std::size_t>(row)];
    std::size_t at = static_cast<std::size_t>(col);
    for (const std::string& name : names) {
        const std::u32string word = Cells(name)[0];
        ASSERT_EQ(line.substr(at, word.size()), word) << name << "\n" << screen;
        at += word.size();
        EXPECT_EQ(At(p, static_cast<int>(at), row), U' ') << "the name runs into the next: " << name << "\n" << screen;
        while (at < line.size() && line[at] == U' ') ++at;
    }
}

// The month's windows at 80 x 24 and at 160 x 50, each size in one start of
// the program that walks them: the question of a station number in use,
// the period dialog of the gross wages with its [OK-F2] inside its frame,
// the gross-wage list (its status line with the period whole, as wide as its
// own columns on the wide terminal, on a month of more lines than an 80 x 24
// list shows), the manual key on a window without a manual saying so, the
// record window with its caption whole, the wage-type list with its second
// column whole, a holiday line's results, the company's data for the
// notices with their captions whole, and a form page with its buttons side
// by side.
TEST_F(DemoInTerminal, TheMonthsWindowsAreWholeAtBothSizes) {
    // Twice the demo's lines: more than any terminal of 24 rows shows at once.
    const fs::path lines = work_ / "data" / "MzHM.dta";
    std::string bytes;
    {
        std::ifstream in(lines, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GE(bytes.size(), 6u * 171) << lines;
    std::ofstream(lines, std::ios::binary | std::ios::trunc) << bytes << bytes;
    // Station 1 has worked on the data: a record of its start in the
    // protocol (a length byte and 79 characters).
    {
        const std::string started = "12.12.26 13:46:01 1 01 * START - Zido";
        std::string record(80, ' ');
        record[0] = static_cast<char>(started.size());
        record.replace(1, started.size(), started);
        std::ofstream(work_ / "data" / "PROTOKOL.PRT", std::ios::binary) << record;
    }

    const std::string station = "Stanice \xC4\x8D\xC3\xADslo 1";
    const std::string question = station + " u\xC5\xBE na t\xC4\x9B" "chto datech pracuje. "
                                           "Ka\xC5\xBE" "d\xC3\xA1 stanice mus\xC3\xAD m\xC3\xADt sv\xC3\xA9 "
                                           "\xC4\x8D\xC3\xADslo. P\xC5\x99" "esto ho pou\xC5\xBE\xC3\xADt?";
    const std::string company = "\xC3\x9A" "daje o firm\xC4\x9B pro hl\xC3\xA1\xC5\xA1" "en\xC3\xAD na OSSZ";
    const std::string record = "Z\xC3\xA1znam   (F5=v\xC3\xBDplatn\xC3\xAD l\xC3\xADstek  "
                               "F6=po\xC4\x8D\xC3\xADtej pr\xC5\xAFm.soc.d.prac.p\xC5\x99ijat\xC3\xA9ho ve "
                               "zprac.m\xC4\x9Bs\xC3\xAD" "ci)";
    const std::regex period("Zpracov\xC3\xA1van\xC3\xA9 obdob\xC3\xAD : [0-9]{2}/[0-9]{4}");
    const std::regex amount("Dovolen\xC3\xA1 nov\xC3\xA1-n\xC3\xA1hrada +[0-9]+\\.[0-9]{2} K\xC4\x8D");
    for (const auto& [cols, rows] : {std::pair{80, 24}, std::pair{160, 50}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        // Without its own station file the station is new on the shared
        // data and asks for its number; the number offered is in use.
        fs::remove(work_ / "master.job");
        tmux_.Start(ZIDO_PROGRAM, work_, cols, rows);
        ASSERT_TRUE(Shows("NOV\xC3\x81 STANICE NA SPOLE\xC4\x8CN\xC3\x9D" "CH DATECH")) << tmux_.Screen();
        tmux_.Keys("F2");
        std::string screen;
        EXPECT_TRUE(WaitFor([&] { return CaptionFrom(screen = tmux_.Screen(), station) == question; })) << screen;
        tmux_.Keys("a");

        int col = 0, row = 0;
        ASSERT_TRUE(WaitFor([&] {
            screen = SteadyScreen();
            return screen.find(station) == std::string::npos &&
                   FindOnScreen(screen, "[Hrub\xC3\xA9 mzdy a n\xC3\xA1hrady]", col, row);
        })) << screen;
        tmux_.Keys(tmux_testing::ClickKeys(col + 1, row));
        ASSERT_TRUE(Shows("Zpracov\xC3\xA1van\xC3\xBD m\xC4\x9Bs\xC3\xAD" "c")) << tmux_.Screen();
        EXPECT_TRUE(WaitFor([&] {
            return InsideItsFrame(screen = SteadyScreen(), "Zpracov\xC3\xA1van\xC3\xA9 obdob\xC3\xAD", "[OK-F2]");
        })) << screen;
        tmux_.Keys("F2");
        ASSERT_TRUE(Shows("Najdi [F3]")) << tmux_.Screen();
        EXPECT_TRUE(WaitFor([&] {
            screen = SteadyScreen();
            return std::regex_search(screen, period);
        })) << screen;
        if (cols > 80) {
            // The list takes the width of its columns, not the 80 columns
            // of a smaller terminal.
            ASSERT_TRUE(FindOnScreen(screen, "[x]", col, row)) << screen;
            EXPECT_EQ(row, 0);
            EXPECT_GT(col, 100) << screen;
        }

        // Ctrl+F1 (Alt+1) on the list, which has no manual: the window says so.
        tmux_.Keys("M-1");
        EXPECT_TRUE(Shows("zat\xC3\xADm nen\xC3\xAD n\xC3\xA1vod")) << tmux_.Screen();
        EXPECT_EQ((screen = SteadyScreen()).find('\\'), std::string::npos) << screen;
        tmux_.Keys("Escape");
        ASSERT_TRUE(WaitFor([&] { return tmux_.Screen().find("n\xC3\xA1vod") == std::string::npos; }))
            << tmux_.Screen();

        // A new line: the record window's caption whole, on as many rows as
        // it takes.
        tmux_.Keys("F4");
        ASSERT_TRUE(Shows("Os.\xC4\x8D\xC3\xADslo")) << tmux_.Screen();
        EXPECT_TRUE(WaitFor([&] {
            return CaptionFrom(screen = tmux_.Screen(), "Z\xC3\xA1znam").rfind(record, 0) == 0;
        })) << screen;
        // Each box is typed into once it has the focus and takes keys.
        ASSERT_TRUE(tmux_.AwaitFocusIn("Os.\xC4\x8D\xC3\xADslo")) << tmux_.Screen();
        tmux_.Keys("-l 00001");
        tmux_.Keys("Tab");
        ASSERT_TRUE(Shows("Hor\xC3\xA1k Petr")) << tmux_.Screen();
        // A wage type that does not exist: after the message, Enter in the
        // field opens the list of the types; the last types of its second
        // column (under the first on a narrow terminal) stand whole.
        ASSERT_TRUE(tmux_.AwaitFocusIn("TM")) << tmux_.Screen();
        tmux_.Keys("BSpace BSpace");
        tmux_.Keys("-l 99");
        tmux_.Keys("Tab");
        ASSERT_TRUE(Shows("Chybn\xC3\xBD typ mzdy")) << tmux_.Screen();
        tmux_.Keys("Enter");
        ASSERT_TRUE(tmux_.AwaitFocus([](const Focus& f) {
            return f.screen.find("Chybn\xC3\xBD typ mzdy") == std::string::npos && f.InBoxAfter("TM");
        })) << tmux_.Screen();
        tmux_.Keys("Enter");
        ASSERT_TRUE(Shows("Typy mezd a n\xC3\xA1hrad")) << tmux_.Screen();
        tmux_.Keys("Up");
        std::string missing;
        EXPECT_TRUE(WaitFor([&] {
            screen = tmux_.Screen();
            missing.clear();
            for (int type = 22; type <= 40; ++type) {
                std::string name = Cp1250ToUtf8(WageTypeNames[static_cast<std::size_t>(type)]);
                name.erase(name.find_last_not_of(' ') + 1);
                if (screen.find(name + " ") == std::string::npos) missing += name + "\n";
            }
            return missing.empty();
        })) << missing << screen;
        tmux_.Keys("Escape");
        ASSERT_TRUE(tmux_.AwaitFocus([](const Focus& f) {
            return f.screen.find("Typy mezd a n\xC3\xA1hrad") == std::string::npos && f.InBoxAfter("TM");
        })) << tmux_.Screen();

        // A holiday line of two days: the dialog of its type, then the
        // record window with the line's results.
        tmux_.Keys("BSpace BSpace");
        tmux_.Keys("-l 23");
        tmux_.Keys("Tab");
        ASSERT_TRUE(Shows("NOV\xC3\x81 DOVOLEN\xC3\x81")) << tmux_.Screen();
        EXPECT_TRUE(Shows("[OK-F2]")) << tmux_.Screen();
        ASSERT_TRUE(tmux_.AwaitFocusIn("Dny dovolen\xC3\xA9")) << tmux_.Screen();
        tmux_.Keys("-l 2");
        tmux_.Keys("F2");
        EXPECT_TRUE(WaitFor([&] {
            screen = tmux_.Screen();
            return std::regex_search(screen, amount);
        })) << screen;

        // Back to the main window (the line typed is left, as the question
        // on the way asks), then the notices: the company's data for them,
        // every caption whole.
        ASSERT_TRUE(BackToMainWindow("[Ozn\xC3\xA1men\xC3\xAD o n\xC3\xA1stupu do zam./skon.]", col, row))
            << tmux_.Screen();
        tmux_.Keys(tmux_testing::ClickKeys(col + 1, row));
        ASSERT_TRUE(Shows(company)) << tmux_.Screen();
        for (const std::string caption :
             {"N\xC3\xA1zev org.:", "Ulice :", "\xC4\x8C\xC3\xADslo domu :", "Obec :", "PS\xC4\x8C :", "I\xC4\x8CO :",
              "Var.symbol :", "St\xC3\xA1t(vydal I\xC4\x8CO) :", "N\xC3\xA1zev OSSZ :", "\xC4\x8C\xC3\xADs.okresu OSSZ :"})
            EXPECT_TRUE(Shows(caption)) << caption << "\n" << tmux_.Screen();
        tmux_.Keys("F2");
        ASSERT_TRUE(WaitFor([&] { return tmux_.Screen().find(company) == std::string::npos; })) << tmux_.Screen();

        // The premium overview, a form page: its buttons side by side, each
        // whole, where the terminal is wide enough for the row of them.
        ASSERT_TRUE(BackToMainWindow("[P\xC5\x99" "ehl.o v\xC3\xBD\xC5\xA1i poj.a vypl.d\xC3\xA1vk\xC3\xA1" "ch]", col, row))
            << tmux_.Screen();
        tmux_.Keys(tmux_testing::ClickKeys(col + 1, row));
        ASSERT_TRUE(Shows("P\xC5\x99" "ehled za obdob\xC3\xAD")) << tmux_.Screen();
        tmux_.Keys("F2");
        // A note on the way (the form's picture missing) is confirmed.
        const std::string print = "[Tisk v\xC4\x8D" "etn\xC4\x9B formul\xC3\xA1\xC5\x99" "e]";
        ASSERT_TRUE(WaitFor([&] {
            screen = SteadyScreen();
            if (screen.find("[OK]") == std::string::npos) return screen.find(print) != std::string::npos;
            tmux_.Keys("Enter");
            WaitFor([&] { return tmux_.Screen() != screen; });
            return false;
        })) << screen;
        if (cols > 80) {
            const std::string buttons[] = {print, "[Nastaven\xC3\xAD p\xC3\xADsma]", "[Nastaven\xC3\xAD tisk\xC3\xA1rny]",
                                           "[Nastaven\xC3\xAD parametr\xC5\xAF]"};
            int last = -1, bar = -1;
            for (const std::string& button : buttons) {
                EXPECT_TRUE(FindOnScreen(screen, button, col, row)) << button << "\n" << screen;
                EXPECT_GT(col, last) << button << "\n" << screen;
                if (bar >= 0) {
                    EXPECT_EQ(row, bar) << button << "\n" << screen;
                }
                last = col + static_cast<int>(Cells(button)[0].size());
                bar = row;
            }
        }

        // Out of every window: the program ends.
        EndProgram();
    }
}

// The year end's windows at 80 x 24, opened from the main window as an
// accountant opens them (a button below the view is reached on a wide
// terminal, the window then looked at on the small one): the accounting
// entries with their amounts whole and their keys whole on two rows, an
// entry's amount in its edit window, the settlement hub with its buttons
// inside its frame, the settlement input's caption whole, the statement's
// column titles apart and its graphic statement inside its frame.
TEST_F(DemoInTerminal, TheYearEndsWindowsAreWholeAt80x24) {
    // A month's entries waiting in the stack: amounts of thousands, of
    // hundreds of thousands and of crowns.
    {
        std::vector<tAccountingEntry> entries;
        for (const std::int64_t raw : {std::int64_t{132048000}, std::int64_t{1210000000}, std::int64_t{54000}}) {
            tAccountingEntry e{};
            e.agenda = "MZ";
            e.prescriptionNo = "MZ1201";
            e.lineNo = std::to_string(10 + entries.size());
            e.text = "Zido - klic 101                ";
            e.debitAccount = "521000";
            e.debitCentre = "00100";
            e.debitOrder = kNoOrder;
            e.creditAccount = "331000";
            e.creditCentre = "00100";
            e.creditOrder = kNoOrder;
            e.amount = raw;
            e.date = "311226";
            e.pairingData = kNoPairing;
            entries.push_back(e);
        }
        std::ofstream(work_ / "data" / "mzuc.dta", std::ios::binary)
            .write(reinterpret_cast<const char*>(entries.data()),
                   static_cast<std::streamsize>(entries.size() * sizeof(tAccountingEntry)));
    }
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    int col = 0, row = 0;
    std::string screen;
    const auto click = [&](const std::string& button) {
        EXPECT_TRUE(WaitFor([&] { return FindOnScreen(screen = SteadyScreen(), button, col, row); })) << button << "\n"
                                                                                                       << screen;
        tmux_.Keys(tmux_testing::ClickKeys(col + 1, row));
    };
    // The entries of the postings: the last column's amounts in thousands
    // and units, and the keys of the list whole.
    click("[\xC3\x9A\xC4\x8D" "etnictv\xC3\xAD z mezd]");
    ASSERT_TRUE(Shows("Opravy nep\xC5\x99ipojen\xC3\xBD" "ch z\xC3\xA1pis\xC5\xAF")) << tmux_.Screen();
    tmux_.Keys("Enter");
    ASSERT_TRUE(Shows("\xC3\x9A\xC4\x8D" "etn\xC3\xAD z\xC3\xA1pisy")) << tmux_.Screen();
    EXPECT_TRUE(Shows("^F8=Zru\xC5\xA1_ozna\xC4\x8D" "en\xC3\xA9 Esc=Konec  F10=Menu")) << tmux_.Screen();
    const std::regex thousands(" [0-9]{1,3} [0-9]{3}\\.[0-9]{2}  [0-9]{2}\\.[0-9]{2}\\.[0-9]{2} ");
    for (int i = 0; i < 40 && !std::regex_search(tmux_.Screen(), thousands); ++i) {
        const std::string before = tmux_.Screen();
        tmux_.Keys("Right");
        WaitFor([&] { return tmux_.Screen() != before; });
    }
    EXPECT_TRUE(std::regex_search(screen = SteadyScreen(), thousands)) << screen;
    tmux_.Keys("Space");
    const std::regex amount(">       \xC4\x8C\xC3\xA1stka +[0-9 ]*[0-9]\\.[0-9]{2}");
    EXPECT_TRUE(WaitFor([&] { return std::regex_search(screen = tmux_.Screen(), amount); })) << screen;
    ASSERT_TRUE(BackToMainWindow("[\xC3\x9A\xC4\x8D" "etnictv\xC3\xAD z mezd]", col, row)) << tmux_.Screen();

    // The settlement hub, from the wide terminal.
    tmux_.Resize(160, 50);
    click("[Ro\xC4\x8Dn\xC3\xAD vy\xC3\xBA\xC4\x8Dtov\xC3\xA1n\xC3\xAD dan\xC3\xAD]");
    ASSERT_TRUE(Shows("RO\xC4\x8CN\xC3\x8D VY\xC3\x9A\xC4\x8CTOV\xC3\x81N\xC3\x8D DAN\xC3\x8D")) << tmux_.Screen();
    tmux_.Resize(80, 24);
    const std::string hub = "RO\xC4\x8CN\xC3\x8D VY\xC3\x9A\xC4\x8CTOV\xC3\x81N\xC3\x8D DAN\xC3\x8D";
    for (const std::string button : {"[Dopln\xC4\x9Bn\xC3\xAD \xC3\xBA" "daj\xC5\xAF z ro\xC4\x8Dn\xC3\xADho vy\xC5\xAF\xC4\x8Dtov\xC3\xA1n\xC3\xAD dan\xC3\xAD a vytvo\xC5\x99" "en\xC3\xAD dat pro JMHZ]",
                                     "[ Vy\xC3\xBA\xC4\x8Dtov\xC3\xA1n\xC3\xAD z\xC3\xA1lohov\xC3\xA9 dan\xC4\x9B ze z\xC3\xA1v.\xC4\x8Din.a f.p. v\xC4\x8D" "etn\xC4\x9B formul\xC3\xA1\xC5\x99" "e]",
                                     "na\xC4\x8Dten\xC3\xAD na port\xC3\xA1l \xC4\x8D" "esk\xC3\xA9 da\xC5\x88ov\xC3\xA9 spr\xC3\xA1vy)]"})
        EXPECT_TRUE(WaitFor([&] { return InsideItsFrame(screen = SteadyScreen(), hub, button); })) << button << "\n"
                                                                                                   << screen;
    // The settlement input's caption, on the rows it takes.
    click("[Dopln\xC4\x9Bn\xC3\xAD \xC3\xBA" "daj\xC5\xAF pro v\xC3\xBDpo\xC4\x8D" "et ro\xC4\x8Dn\xC3\xADho vy\xC3\xBA\xC4\x8Dtov\xC3\xA1n\xC3\xAD z\xC3\xA1lohov\xC3\xA9 dan\xC4\x9B]");
    const std::regex input("^Dopln\xC4\x9Bn\xC3\xAD \xC3\xBA" "daj\xC5\xAF pro ro\xC4\x8Dn\xC3\xAD vy\xC3\xBA\xC4\x8Dtov\xC3\xA1n\xC3\xAD dan\xC3\xAD a da\xC5\x88.bonus\xC5\xAF za rok [0-9]{4}- rok : [0-9]{4}$");
    EXPECT_TRUE(WaitFor([&] {
        return std::regex_search(CaptionFrom(screen = tmux_.Screen(), "Dopln\xC4\x9Bn\xC3\xAD \xC3\xBA" "daj\xC5\xAF pro ro\xC4\x8Dn\xC3\xAD"), input);
    })) << CaptionFrom(screen, "Dopln\xC4\x9Bn\xC3\xAD \xC3\xBA" "daj\xC5\xAF pro ro\xC4\x8Dn\xC3\xAD") << "\n" << screen;
    tmux_.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return tmux_.Screen().find("Dopln\xC4\x9Bn\xC3\xAD \xC3\xBA" "daj\xC5\xAF pro ro\xC4\x8Dn\xC3\xAD") == std::string::npos; }))
        << tmux_.Screen();
    // The company's settlement of the taxes, a window a little narrower
    // than the terminal: its caption whole on the rows it wraps onto, its
    // buttons inside its frame, and no piece of a close box left of the
    // windows under it.
    click("[Vy\xC3\xBA\xC4\x8Dtov\xC3\xA1n\xC3\xAD z\xC3\xA1lohov\xC3\xA9 dan\xC4\x9B a sr\xC3\xA1\xC5\xBEkov\xC3\xA9 dan\xC4\x9B  za firmu (p\xC5\x99\xC3\xADprava XML a");
    const std::string settlement = "Ro\xC4\x8Dn\xC3\xAD vy\xC3\xBA\xC4\x8Dtov\xC3\xA1n\xC3\xAD sr\xC3\xA1\xC5\xBEkov\xC3\xA9 dan\xC4\x9B";
    EXPECT_TRUE(WaitFor([&] {
        return CaptionFrom(screen = SteadyScreen(), settlement) ==
               settlement + " - pom\xC5\xAF" "cka pro zpracov\xC3\xA1n\xC3\xAD v\xC3\xBDkazu p\xC5\x99" "es Port\xC3\xA1l \xC4\x8D" "esk\xC3\xA9 da\xC5\x88ov\xC3\xA9 spr\xC3\xA1vy";
    })) << screen;
    EXPECT_TRUE(InsideItsFrame(screen, settlement, "[Vstup na Port\xC3\xA1l \xC4\x8D" "esk\xC3\xA9 da\xC5\x88ov\xC3\xA9 spr\xC3\xA1vy]"))
        << screen;
    for (const std::u32string& line : Cells(screen)) {
        std::size_t ends = 0, boxes = 0;
        for (std::size_t at = line.find(U"x]"); at != std::u32string::npos; at = line.find(U"x]", at + 1)) ++ends;
        for (std::size_t at = line.find(U"[x]"); at != std::u32string::npos; at = line.find(U"[x]", at + 1)) ++boxes;
        EXPECT_EQ(ends, boxes) << "a piece of a close box: " << Utf8(line) << "\n" << screen;
    }
    tmux_.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return tmux_.Screen().find(settlement) == std::string::npos; })) << tmux_.Screen();
    // The statement's monthly data: the titles apart over their columns;
    // its graphic statement inside its frame, with its caption whole.
    click("[ Vy\xC3\xBA\xC4\x8Dtov\xC3\xA1n\xC3\xAD z\xC3\xA1lohov\xC3\xA9 dan\xC4\x9B ze z\xC3\xA1v.\xC4\x8Din.a f.p. v\xC4\x8D" "etn\xC4\x9B formul\xC3\xA1\xC5\x99" "e]");
    EXPECT_TRUE(Shows(" M\xC4\x9B Sl.1 M\xC4\x9Blo  Sl.2 Bylo  Sl.3 Rozhodnut\xC3\xAD-\xC4\x8Dj ")) << tmux_.Screen();
    tmux_.Keys("F7");
    const std::string graphic = "Grafick\xC3\xBD v\xC3\xBDkaz - Vy\xC3\xBA\xC4\x8Dtov\xC3\xA1n\xC3\xAD dan\xC4\x9B z p\xC5\x99\xC3\xADjm\xC5\xAF f.o.ze z\xC3\xA1v.\xC4\x8Din.a funk\xC4\x8D.po\xC5\xBE.";
    EXPECT_TRUE(WaitFor([&] { return CaptionFrom(screen = SteadyScreen(), "Grafick\xC3\xBD v\xC3\xBDkaz") == graphic; }))
        << screen;
    for (const std::string button : {"[Na\xC4\x8Dti ulo\xC5\xBE" "en\xC3\xBD]", "[Konec]"})
        EXPECT_TRUE(InsideItsFrame(screen, "Grafick\xC3\xBD v\xC3\xBDkaz", button)) << button << "\n" << screen;
    EndProgram();
}

// A new employee's card at 80 x 24 as a new user fills it: the whole birth
// number typed where its last digits belong gives the card its birth date
// and sex, and the cursor goes the way the card reads (from the date of
// hiring to the date of starting beside it, not to the date of leaving).
// The dates of starting and leaving take digits only: a date with letters
// is refused, and the date of leaving refused sets nothing off.
TEST_F(DemoInTerminal, ANewEmployeesCardTakesAWholeBirthNumberAndGoesTheWayItReads) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    OpenEmployeeList();
    tmux_.Keys("F4");
    ASSERT_TRUE(Shows("Os.\xC4\x8D\xC3\xADslo 00000")) << tmux_.Screen();
    ASSERT_TRUE(tmux_.AwaitFocusIn("Os.\xC4\x8D\xC3\xADslo")) << tmux_.Screen();
    const auto field = [&] { return FieldAtCursor(); };
    const auto next = [&] { MoveByKey("Tab"); };
    tmux_.Keys("-l 00120");
    next();
    tmux_.Keys("-l Novotn\xC3\xA1");
    next();
    tmux_.Keys("0");
    next();
    // The birth date left empty: the number gives it.
    next();
    tmux_.Keys("-l 905315/0007");
    next();
    // On to the date of hiring, then the date beside it.
    std::string at;
    for (int i = 0; i < 20 && (at = field()).rfind("Dat.p\xC5\x99ij.", 0) != 0; ++i) next();
    ASSERT_EQ(at.substr(0, std::string("Dat.p\xC5\x99ij.").size()), "Dat.p\xC5\x99ij.") << tmux_.Screen();
    // The view back at the card's left edge: the birth date and the whole
    // number in the card's header.
    EXPECT_TRUE(Shows("Novotn\xC3\xA1  r.\xC4\x8D.: 905315/0007")) << tmux_.Screen();
    EXPECT_TRUE(Shows("Dat.nar. 15031990")) << tmux_.Screen();
    tmux_.Keys("-l 01032026");
    next();
    // The cursor stands after the value typed, in the field of the date
    // of starting; every caption keeps a blank before its value.
    const auto beforeCursor = [&] {
        const auto [col, row] = tmux_.CursorCell();
        const Picture p = Cells(tmux_.Screen());
        if (row < 0 || row >= static_cast<int>(p.size())) return std::string();
        return Utf8(p[static_cast<std::size_t>(row)].substr(0, static_cast<std::size_t>(std::max(col, 0))));
    };
    const std::string started = "Dat.n\xC3\xA1st. 01032026";
    EXPECT_TRUE(WaitFor([&] {
        const std::string left = beforeCursor();
        return left.size() >= started.size() && left.compare(left.size() - started.size(), started.size(), started) == 0;
    })) << beforeCursor() << "\n"
        << tmux_.Screen();
    EXPECT_TRUE(Shows("Dat.prop. 00000000")) << tmux_.Screen();
    EXPECT_TRUE(Shows("Jm\xC3\xA9no tit Novotn\xC3\xA1")) << tmux_.Screen();
    // A typed date is digits: "0101xx99" in the date of starting is
    // refused.
    ExpectTypedDateRefused("0101xx99", "Dat.n\xC3\xA1st. ", 8);
    tmux_.Keys("-l 01032026");
    next();
    // The date of leaving recomputes the holiday entitlement and says so
    // for a day only: not for the date refused, for the day typed next.
    const std::string recomputed = "uprav\xC3\xADm o ji\xC5\xBE vy\xC4\x8D" "erpanou \xC5\x98" "D";
    ExpectTypedDateRefused("0101xx99", "Dat.prop. ", 8);
    EXPECT_EQ(tmux_.Screen().find(recomputed), std::string::npos) << tmux_.Screen();
    tmux_.Keys("-l 31122026");
    tmux_.Keys("Tab");
    EXPECT_TRUE(Shows(recomputed)) << tmux_.Screen();
    EndProgram();
}

// The card of 00001 at 80 x 24: "0101xx99" typed into the date of starting
// and left with Tab is refused and the box gets its date back; Enter
// (confirming the message) and F2 then store the card with the date it had,
// not an empty one.
TEST_F(DemoInTerminal, ARefusedStartDateKeepsTheStoredDateThroughF2At80x24) {
    const auto startOf = [&](std::string_view personalNo) {
        std::ifstream in(work_ / "data" / "pr2000.dta", std::ios::binary);
        tEmployee e{};
        while (in.read(reinterpret_cast<char*>(&e), sizeof e))
            if (e.personalNo.view() == personalNo) return e.startDate.str();
        return std::string("(none)");
    };
    const std::string stored = startOf("00001");
    ASSERT_EQ(stored, "01032012");
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    OpenEmployeeList();
    tmux_.Keys("Home Space");
    ASSERT_TRUE(Shows("Os.\xC4\x8D\xC3\xADslo 00001")) << tmux_.Screen();
    const std::string caption = "Dat.n\xC3\xA1st. ";
    ASSERT_TRUE(TabToBox(caption)) << tmux_.Screen();
    ExpectTypedDateRefused("0101xx99", caption, 8);
    tmux_.Keys("F2");
    ASSERT_TRUE(WaitFor([&] { return tmux_.Screen().find(caption) == std::string::npos; })) << tmux_.Screen();
    EndProgram();
    EXPECT_EQ(startOf("00001"), stored);
}

// Enter in the health insurer's field of a new card at 80 x 24 opens the
// insurers' list over the card: the card's caption keeps the top row whole
// and the list's caption stands whole on a row of its own below it.
TEST_F(DemoInTerminal, TheInsurersListKeepsTheCardsCaptionAt80x24) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    OpenEmployeeList();
    tmux_.Keys("F4");
    ASSERT_TRUE(Shows("Os.\xC4\x8D\xC3\xADslo 00000")) << tmux_.Screen();
    const std::string card = "Pracovn\xC3\xAD" "ci U\xC5\xBEivatel:01";
    const std::string insurers = "Zdravotn\xC3\xAD poji\xC5\xA1\xC5\xA5ovny U\xC5\xBEivatel:01";
    // Into the insurer's field by a click on its value, once the card takes
    // keys; then Enter.
    int col = 0, row = 0;
    Focus focus;
    ASSERT_TRUE(tmux_.AwaitFocusIn("Os.\xC4\x8D\xC3\xADslo", &focus)) << focus.screen;
    std::string screen = focus.screen;
    ASSERT_TRUE(FindOnScreen(screen, ">Zdr.poj. ", col, row)) << screen;
    tmux_.Keys(tmux_testing::ClickKeys(col + 10, row));
    ASSERT_TRUE(WaitFor([&] { return tmux_.CursorCell().second == row; })) << tmux_.Screen();
    tmux_.Keys("Enter");
    ASSERT_TRUE(WaitFor([&] { return (screen = tmux_.Screen()).find("Enter=V\xC3\xBD" "b\xC4\x9Br") != std::string::npos; }))
        << screen;
    screen = SteadyScreen();
    int card_col = 0, card_row = 0, list_col = 0, list_row = 0;
    ASSERT_TRUE(FindOnScreen(screen, card, card_col, card_row)) << screen;
    ASSERT_TRUE(FindOnScreen(screen, insurers, list_col, list_row)) << screen;
    EXPECT_EQ(card_row, 0) << screen;
    EXPECT_GT(list_row, card_row) << screen;
    EXPECT_EQ(CaptionFrom(screen, card), card) << screen;
    EXPECT_EQ(CaptionFrom(screen, insurers), insurers) << screen;
    EndProgram();
}

// The company's data for the wages at 80 x 24, wider than the view: its
// [OK-F2] whole at the view's edge; then a report in the viewer: its own
// key line broken between keys onto the free row above it, and its print's
// closing message over the viewer with no frame of the print's flash left.
TEST_F(DemoInTerminal, TheCompanyDataAndTheReportViewerAreWholeAt80x24) {
    // A report of the working folder to view: lines of 78 characters.
    {
        std::ofstream report(work_ / "MZ71.txt", std::ios::binary);
        for (std::string line : {"\fZkusebni sestava", "radek 1", "radek 2"}) {
            line.resize(78, ' ');
            report << line << "\r\n";
        }
    }
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    std::string screen;
    ASSERT_TRUE(ClickButton("[\xC4\x8Cist\xC3\xA9 mzdy]")) << tmux_.Screen();
    int col = 0, row = 0;
    ASSERT_TRUE(Shows("Vyberte akci")) << tmux_.Screen();
    tmux_.Keys("F2");
    const std::string company = "\xC3\x9A" "daje pro mzdy o vlastn\xC3\xAD firm\xC4\x9B";
    ASSERT_TRUE(Shows(company)) << tmux_.Screen();
    EXPECT_TRUE(WaitFor([&] { return InsideItsFrame(screen = SteadyScreen(), company, "[OK-F2]"); })) << screen;
    ASSERT_TRUE(BackToMainWindow("[Tisky]", col, row)) << tmux_.Screen();
    tmux_.Keys(tmux_testing::ClickKeys(col + 1, row));
    ASSERT_TRUE(Shows(" MZ71 ")) << tmux_.Screen();
    tmux_.Keys("Enter");
    ASSERT_TRUE(Shows("F1-Help F2-Znaky")) << tmux_.Screen();
    // The keys go on on the next row, from a whole key.
    EXPECT_TRUE(WaitFor([&] {
        const Picture p = Cells(screen = SteadyScreen());
        for (std::size_t r = 0; r + 1 < p.size(); ++r)
            if (p[r].find(U"F1-Help F2-Znaky") != std::u32string::npos) return p[r + 1].rfind(U"|MEZERA-Edit ", 0) == 0;
        return false;
    })) << screen;
    tmux_.Keys("F10");
    ASSERT_TRUE(Shows("Tisk je ulo\xC5\xBE" "en v souboru")) << tmux_.Screen();
    // Two windows: the viewer and the message, each with its close box and
    // one bottom frame row.
    screen = SteadyScreen();
    const Picture p = Cells(screen);
    int boxes = 0, bottoms = 0;
    for (const std::u32string& line : p) {
        for (std::size_t at = line.find(U"[x]"); at != std::u32string::npos; at = line.find(U"[x]", at + 1)) ++boxes;
        for (std::size_t at = line.find(U"+---"); at != std::u32string::npos; at = line.find(U"+---", at + 1)) ++bottoms;
    }
    EXPECT_EQ(boxes, 2) << screen;
    EXPECT_EQ(bottoms, 2) << screen;
    tmux_.Keys("Enter");
    EndProgram();
}

// However long a list or a report grows, its key lines stay whole at
// 80 x 24 while it scrolls, and its scroll bar's thumb stands at the
// current row: a report of 514 lines in the viewer, and the month's gross
// wages with 14 lines (the demo's month with copies of its first line
// added), each at its end and at its start.
TEST_F(DemoInTerminal, ALongReportAndAFullListKeepEveryKeyLineAt80x24) {
    {
        std::ofstream report(work_ / "MZ71.txt", std::ios::binary);
        for (int n = 1; n <= 514; ++n) {
            std::string line = (n % 60 == 1 ? "\f" : "") + std::string("radek ") + std::to_string(n);
            line.resize(78, ' ');
            report << line << "\r\n";
        }
    }
    {
        const fs::path file = work_ / "data" / "MzHM.dta";
        std::ifstream in(file, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        in.close();
        ASSERT_GE(bytes.size(), sizeof(tWageLine));
        int shown = 0;
        for (std::size_t at = 0; at + sizeof(tWageLine) <= bytes.size(); at += sizeof(tWageLine)) {
            tWageLine line{};
            std::memcpy(&line, bytes.data() + at, sizeof line);
            shown += IsDeletedLine(line) ? 0 : 1;
        }
        ASSERT_LE(shown, 14);
        const std::string first = bytes.substr(0, sizeof(tWageLine));
        std::ofstream out(file, std::ios::binary | std::ios::app);
        for (; shown < 14; ++shown) out << first;
    }
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    std::string screen;
    // The screen, once settled, shows every text, and the thumb at the top
    // of its track (the first row current) or at its bottom (the last).
    enum class Thumb { kTop, kBottom };
    const auto showsAll = [&](const std::vector<std::string>& texts, Thumb thumb) {
        return WaitFor([&] {
            screen = SteadyScreen();
            tmux_testing::ScrollThumb bar;
            return std::all_of(texts.begin(), texts.end(),
                               [&](const std::string& t) { return screen.find(t) != std::string::npos; }) &&
                   tmux_testing::FindScrollThumb(screen, bar) && (thumb == Thumb::kTop ? bar.AtTop() : bar.AtBottom());
        });
    };

    const std::vector<std::string> viewerKeys = {
        "F1-Help F2-Znaky ^F2-Nov\xC3\xA1_sestava F3-Najdi F4-Najdi_list F10,F9-Tisk",
        "MEZERA-Edit F5-Po\xC4\x8D" "et_opakov\xC3\xA1n\xC3\xAD ~F9-Tisk_z_velk\xC3\xA9ho_archivu ^F5-Nov\xC3\xBD_list",
        "~F5-\xC5\x98\xC3\xA1" "dek ^F6-Do_souboru ~F6-P\xC5\x99" "eklad F7-Vlo\xC5\xBE_\xC5\x99\xC3\xA1" "dek "
        "F8-Zru\xC5\xA1_radek ^F7-Vlo\xC5\xBE_text"};
    ASSERT_TRUE(ClickButton("[Tisky]")) << tmux_.Screen();
    ASSERT_TRUE(Shows(" MZ71 ")) << tmux_.Screen();
    tmux_.Keys("Enter");
    std::vector<std::string> expected = viewerKeys;
    expected.push_back("514/      1");
    EXPECT_TRUE(showsAll(expected, Thumb::kTop)) << screen;
    tmux_.Keys("End");
    expected.back() = "514/    514";
    expected.push_back("radek 514");
    EXPECT_TRUE(showsAll(expected, Thumb::kBottom)) << screen;

    int col = 0, row = 0;
    ASSERT_TRUE(BackToMainWindow("[Hrub\xC3\xA9 mzdy a n\xC3\xA1hrady]", col, row)) << tmux_.Screen();
    tmux_.Keys(tmux_testing::ClickKeys(col + 1, row));
    ASSERT_TRUE(Shows("Zpracov\xC3\xA1van\xC3\xA9 obdob\xC3\xAD")) << tmux_.Screen();
    tmux_.Keys("F2");
    const std::vector<std::string> listKeys = {
        "F1,Ctrl+F1,Alt+F1=help F3=hledej F4=nov\xC3\xBD Mezera=opr. F5=v\xC3\xBDpl.l. F8=zru\xC5\xA1",
        "F7=automat F9=zru\xC5\xA1 automat F6/^F6=gener.stravenky/zru\xC5\xA1  ^F7=dop.min.mz.",
        "^F9=zru\xC5\xA1 dop.m.m. F10=menu F1=help Esc=konec"};
    // The list opens at its last line; Home goes to its first.
    expected = listKeys;
    expected.push_back("14/     14");
    expected.push_back("Zpracov\xC3\xA1van\xC3\xA9 obdob\xC3\xAD :");
    EXPECT_TRUE(showsAll(expected, Thumb::kBottom)) << screen;
    tmux_.Keys("Home");
    expected[3] = "14/      1";
    EXPECT_TRUE(showsAll(expected, Thumb::kTop)) << screen;
    EndProgram();
}

// The gross wages at 80 x 24 and at 160 x 50: Enter on a line of the list
// opens it for correction as Space does; a new line of type 17 with a
// supplement of key 144 shows its results beside the fields, each line of
// them whole from its first letter.
TEST_F(DemoInTerminal, EnterOpensAGrossWageLineAndItsResultsReadWhole) {
    const std::string record = "Z\xC3\xA1znam   (F5=v\xC3\xBDplatn\xC3\xAD l\xC3\xADstek";
    const std::string list = "Najdi [F3]";
    const std::regex bonus("(.)Odm\xC4\x9Bna mimo\xC5\x99\xC3\xA1" "dn\xC3\xA1 +5000\\.00 K\xC4\x8D");
    for (const auto& [cols, rows] : {std::pair{80, 24}, std::pair{160, 50}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        tmux_.Start(ZIDO_PROGRAM, work_, cols, rows);
        ASSERT_TRUE(ClickButton("[Hrub\xC3\xA9 mzdy a n\xC3\xA1hrady]")) << tmux_.Screen();
        ASSERT_TRUE(Shows("Zpracov\xC3\xA1van\xC3\xBD m\xC4\x9Bs\xC3\xAD" "c")) << tmux_.Screen();
        tmux_.Keys("F2");
        std::string screen;
        ASSERT_TRUE(WaitFor([&] { return (screen = SteadyScreen()).find(list) != std::string::npos; })) << screen;

        // Enter opens the current line; Esc leaves it for the list again.
        tmux_.Keys("Enter");
        ASSERT_TRUE(WaitFor([&] { return (screen = SteadyScreen()).find(record) != std::string::npos; })) << screen;
        tmux_.Keys("Escape");
        ASSERT_TRUE(WaitFor([&] {
            screen = SteadyScreen();
            return screen.find(record) == std::string::npos && screen.find(list) != std::string::npos;
        })) << screen;

        // A new line of type 17: the supplement 5000 under key 144 typed in
        // its dialog (a question of the employee's automat answered yes).
        // Each box is typed into once it has the focus and takes keys.
        tmux_.Keys("F4");
        ASSERT_TRUE(tmux_.AwaitFocusIn("Os.\xC4\x8D\xC3\xADslo")) << tmux_.Screen();
        tmux_.Keys("-l 00001");
        tmux_.Keys("Tab");
        ASSERT_TRUE(Shows("Hor\xC3\xA1k Petr")) << tmux_.Screen();
        ASSERT_TRUE(tmux_.AwaitFocusIn("TM")) << tmux_.Screen();
        tmux_.Keys("BSpace BSpace");
        tmux_.Keys("-l 17");
        tmux_.Keys("Tab");
        const std::string key = "Kl\xC3\xAD\xC4\x8D p\xC5\x99\xC3\xADplatku";
        ASSERT_TRUE(WaitFor([&] {
            screen = SteadyScreen();
            if (screen.find("[Ano]") == std::string::npos) return screen.find(key) != std::string::npos;
            tmux_.Keys("a");
            WaitFor([&] { return tmux_.Screen() != screen; });
            return false;
        })) << screen;
        tmux_.Keys("Tab Tab Tab Tab Tab");
        ASSERT_TRUE(tmux_.AwaitFocusIn("P\xC5\x99\xC3\xADplatek")) << tmux_.Screen();
        tmux_.Keys("End BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace");
        tmux_.Keys("-l 5000");
        tmux_.Keys("Tab");
        ASSERT_TRUE(tmux_.AwaitFocusIn(key)) << tmux_.Screen();
        tmux_.Keys("End BSpace BSpace BSpace");
        tmux_.Keys("-l 144");
        tmux_.Keys("F2");
        // The supplement's line of the results, its name from its first
        // letter after a blank.
        std::smatch found;
        EXPECT_TRUE(WaitFor([&] {
            screen = SteadyScreen();
            return screen.find(key) == std::string::npos && std::regex_search(screen, found, bonus) && found[1] == " ";
        })) << screen;
        EndProgram();
    }
}

// Shift+Tab goes back where Tab goes forward in the employee card at
// 80 x 24: two fields on with Tab, the same two back with Shift+Tab, the
// card still the window on top (no window of the field's opened).
TEST_F(DemoInTerminal, ShiftTabGoesBackInTheEmployeeCardAt80x24) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    OpenEmployeeList();
    tmux_.Keys("Space");
    ASSERT_TRUE(Shows("Os.\xC4\x8D\xC3\xADslo 000")) << tmux_.Screen();
    // The focused field's caption and value, the card on top.
    const auto focused = [&] {
        EXPECT_EQ(Cells(SteadyScreen())[0].rfind(U" Pracovn\u00EDci", 0), 0u) << tmux_.Screen();
        return FieldAtCursor();
    };
    std::vector<std::string> fields{focused()};
    for (int i = 0; i < 2; ++i) {
        MoveByKey("Tab");
        fields.push_back(focused());
        EXPECT_NE(fields.back(), fields[fields.size() - 2]) << tmux_.Screen();
    }
    for (int i = 1; i >= 0; --i) {
        MoveByKey("BTab");
        EXPECT_EQ(focused(), fields[static_cast<std::size_t>(i)]) << tmux_.Screen();
    }
}

// The net-wage run from the menu to its closing message: the message wraps
// inside the terminal and shows the whole folder of the payslips and its
// [OK].
TEST_F(DemoInTerminal, TheNetRunsClosingMessageIsWholeWithItsButton) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    ASSERT_TRUE(ClickButton("[\xC4\x8Cist\xC3\xA9 mzdy]")) << tmux_.Screen();
    int col = 0, row = 0;
    // The choice of the action, the note that the run goes on, the company's
    // data, the layout of the payslips and the number on a sheet.
    const std::string steps[][2] = {
        {"Vyberte akci", "F2"},
        {"Zpracov\xC3\xA1n\xC3\xAD \xC4\x8Dist\xC3\xBD" "ch mezd - pokra\xC4\x8Dov\xC3\xA1n\xC3\xAD", "Enter"},
        {"\xC3\x9A" "daje pro mzdy o vlastn\xC3\xAD firm\xC4\x9B", "F2"},
        {"\xC3\x9Aprava tisku v\xC3\xBDplatn\xC3\xAD" "ch l\xC3\xADstk\xC5\xAF", "F2"},
        {"Po\xC4\x8D" "et pracovn\xC3\xADk\xC5\xAF na list", "F2"},
    };
    // (The note comes only where a run was begun before.)
    const std::string done = "jsou p\xC5\x99ipraveny ve";
    for (int step = 0; step < 8; ++step) {
        std::string screen;
        const std::string* key = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            screen = tmux_.Screen();
            key = nullptr;
            for (const auto& [shown, press] : steps)
                if (screen.find(shown) != std::string::npos) key = &press;
            return key || screen.find(done) != std::string::npos;
        })) << screen;
        if (!key) break;
        tmux_.Keys(*key);
        WaitFor([&] { return tmux_.Screen() != screen; });
    }
    ASSERT_TRUE(Shows(done)) << tmux_.Screen();
    const std::string screen = SteadyScreen();
    // The folder as this machine names it, whole.
    const std::string folder = (work_ / "VYPLATY").string();
    EXPECT_NE(screen.find(folder + "/"), std::string::npos) << screen;
    ASSERT_TRUE(FindOnScreen(screen, "[OK]", col, row)) << screen;
    EXPECT_LT(row, 23) << screen;
    tmux_.Keys("Enter");
    ASSERT_TRUE(WaitFor([&] { return tmux_.Screen().find("[OK]") == std::string::npos; })) << tmux_.Screen();
}

// A notice of employment at 80 x 24: the notices filled from the employees
// (F5) and the last one opened; walked with Tab, every field whole with its
// caption when focused.
TEST_F(DemoInTerminal, EveryFieldOfTheNoticeIsWholeWhenFocused) {
    tmux_.Start(ZIDO_PROGRAM, work_, 250, 60);
    OpenNoticeList();
    tmux_.Keys("Space");
    ASSERT_TRUE(Shows("F5=napl\xC5\x88 z evid.prac.")) << tmux_.Screen();
    WalkWithTab(U"  Polo\u017Eka", 45, [](const std::string&) { return Answer{"Escape"}; },
                {"F5=napl\xC5\x88 z evid.prac.", "Esc=ven"}, true);
}

// The date boxes of a notice take digits only, at 80 x 24: "0101xx99" in
// the date from which a change applies is refused with "Chybn\xC3\xA9 datum", the
// box emptied with the cursor in it; the notice left, no record holds it.
TEST_F(DemoInTerminal, ANoticesDateBoxRefusesADateWithLettersAt80x24) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    OpenNoticeList();
    tmux_.Keys("Space");
    ASSERT_TRUE(Shows("F5=napl\xC5\x88 z evid.prac.")) << tmux_.Screen();
    const std::string caption = "Opr./zm\xC4\x9Bna ze DDMMRRRR ";
    ASSERT_TRUE(TabToBox(caption)) << tmux_.Screen();
    ExpectTypedDateRefused("0101xx99", caption, 8);
    EndProgram();
    EXPECT_EQ(DataFilesHolding("0101xx99"), std::vector<std::string>{});
}

// The fixed-term list's period at 80 x 24: a date with letters is refused,
// the field gets back what it offered, and no list is made of it.
TEST_F(DemoInTerminal, TheFixedTermListRefusesADateWithLettersAt80x24) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    OpenEmployeeList();
    tmux_.Keys("C-v");
    ASSERT_TRUE(Shows("Konec prac.pom\xC4\x9Bru v obdob\xC3\xAD")) << tmux_.Screen();
    ASSERT_TRUE(tmux_.AwaitFocusIn("Od DDMMRR :")) << tmux_.Screen();
    MoveByKey("Down");
    Focus focus;
    ASSERT_TRUE(tmux_.AwaitFocusIn("Do DDMMRR :", &focus)) << focus.screen;
    const std::string offered = focus.Row();
    tmux_.Keys("-l 01xx30");
    ASSERT_TRUE(Shows("01xx30")) << tmux_.Screen();
    tmux_.Keys("F2");
    ASSERT_TRUE(Shows("Chybn\xC3\xA9 datum")) << tmux_.Screen();
    tmux_.Keys("Enter");
    EXPECT_TRUE(tmux_.AwaitFocus(
        [&](const Focus& f) { return f.screen.find("Chybn\xC3\xA9 datum") == std::string::npos && f.Row() == offered; },
        &focus))
        << offered << "\n" << focus.screen;
    EXPECT_EQ(focus.screen.find("01xx30"), std::string::npos) << focus.screen;
    tmux_.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return SteadyScreen().find("Konec prac.pom\xC4\x9Bru") == std::string::npos; }))
        << tmux_.Screen();
    EXPECT_FALSE(fs::exists(work_ / "PR55.TXT"));
}

// A record sheet of the year before at 80 x 24: the sheets filled from the
// employees (F5) and the last one opened; walked with Tab in the order the
// sheet reads, every field whole with its caption when focused, the
// assessment bases of the rows too.
TEST_F(DemoInTerminal, EveryFieldOfARecordSheetIsWholeWhenFocusedInReadingOrder) {
    OpenRecordSheets();
    tmux_.Keys("Space");
    ASSERT_TRUE(Shows("F6=napl\xC5\x88 z ML")) << tmux_.Screen();
    // Tab from the last field confirms the sheet as F2 does: whatever shows
    // then ends the walk.
    WalkWithTab(U"  Polo\u017Eka", 45, [](const std::string&) { return Answer{"Escape", false, true}; },
                {"F6=napl\xC5\x88 z ML", "Esc=ven"}, true);
}

// The first record sheet of the year before at 80 x 24: every text of its
// window reads whole by keys (the help of the months, wider than the view,
// in parts), and so does every text of its page (F7), a page of buttons and
// labels whose notes are longer than a row of the page.
TEST_F(DemoInTerminal, EveryTextOfARecordSheetAndItsPageReadsWholeByKeys) {
    OpenRecordSheets();
    tmux_.Keys("Home Space");
    ASSERT_TRUE(Shows("F6=napl\xC5\x88 z ML")) << tmux_.Screen();
    EveryTextReadsWholeByKeys(U"  Polo\u017Eka");
    std::string screen = SteadyScreen();
    tmux_.Keys("F7");
    // The page comes after the note that its picture is missing.
    ASSERT_TRUE(WaitFor([&] {
        screen = SteadyScreen();
        if (screen.find("[OK]") == std::string::npos) return screen.rfind(" Eviden\xC4\x8Dn\xC3\xAD list ", 0) == 0;
        tmux_.Keys("Enter");
        WaitFor([&] { return tmux_.Screen() != screen; });
        return false;
    })) << screen;
    const Picture wide = EveryTextReadsWholeByKeys(U" Eviden\u010Dn\u00ED list", 80);
    // The notes below the boxes, each whole on the page.
    for (const std::u32string note : {U"POZOR! Nesna\u017Ete se um\u00EDstit X do kolonek 1-12",
                                      U"13-ti m\u00EDstn\u00E9ho \u00FAdaje.", U"mezera,mezera,x,mezera,x."})
        EXPECT_TRUE(std::any_of(wide.begin(), wide.end(),
                                [&](const std::u32string& row) { return row.find(note) != std::u32string::npos; }))
            << Utf8(note);
    EndProgram();
}

// The choosers wider than the terminal at 80 x 24 read whole by keys
// although their entries take every key: the reports' chooser, where Right
// on its long entry brings that entry's end into view as well, and the
// choice of what to do with the employees of the insurance discount.
TEST_F(DemoInTerminal, TheChoosersWiderThanTheTerminalReadWholeByKeys) {
    tmux_.Start(ZIDO_PROGRAM, work_, 250, 60);
    ASSERT_TRUE(ClickButton("[P\xC5\x99" "ehledy, opisy]")) << tmux_.Screen();
    ASSERT_TRUE(Shows("V\xC3\xBD" "b\xC4\x9Br p\xC5\x99" "ehledu")) << tmux_.Screen();
    EveryTextReadsWholeByKeys(U"  V\u00FDb\u011Br p\u0159" "ehledu");
    const std::string end = "vyhl.518/2004Sb.";
    tmux_.Keys("Down Down Down");
    ASSERT_TRUE(Shows("(*)  V\xC3\xBDkaz dle kategori\xC3\xAD")) << tmux_.Screen();
    EXPECT_EQ(SteadyScreen().find(end), std::string::npos) << tmux_.Screen();
    tmux_.Keys("Right Right Right Right Right Right Right Right Right Right");
    EXPECT_TRUE(Shows(end)) << tmux_.Screen();
    tmux_.Keys("Escape");
    ASSERT_TRUE(ClickButton("[Pracovn\xC3\xAD" "ci pro slevu soc.poj.]")) << tmux_.Screen();
    ASSERT_TRUE(Shows("Zvolte obdob\xC3\xAD")) << tmux_.Screen();
    tmux_.Keys("F2");
    ASSERT_TRUE(Shows("Zvolte akci")) << tmux_.Screen();
    EveryTextReadsWholeByKeys(U" Zvolte akci");
    EndProgram();
}

// The tax-bonus request as an accountant files it from the main window at
// 80 x 24: the note of the missing picture and the firm's parameters
// confirmed, the employer's tax number, the month, the year and the amounts
// typed box by box with Tab (each box named on the key line as it takes the
// focus), the shortfall computed, Tab on to "Vytvoř XML", the output place
// confirmed; the file written is valid by its schema. No button ever covers
// another on the way.
TEST_F(DemoInTerminal, TheTaxBonusRequestIsFilledWithTabAndFiledAt80x24) {
    // The station's disk C: is a folder of the test's own.
    fs::create_directories(work_ / "c");
    std::ofstream(work_ / "drives.map") << "C:  " << (work_ / "c").string() << "\n";
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    std::string screen;
    ASSERT_TRUE(ClickButton("[\xC5\xBD\xC3\xA1" "dost o pouk\xC3\xA1z\xC3\xA1n\xC3\xAD ...]")) << tmux_.Screen();
    int col = 0, row = 0;
    const std::string caption = "\xC5\xBD\xC3\xA1" "dost o pouk\xC3\xA1z\xC3\xA1n\xC3\xAD da\xC5\x88ov\xC3\xA9ho bonusu";
    const std::string firm = "Parametry firmy pro v\xC3\xBDkazy";
    // The note of the picture, then the firm's parameters.
    ASSERT_TRUE(WaitFor([&] {
        screen = SteadyScreen();
        if (screen.find("[OK]") != std::string::npos) tmux_.Keys("Enter");
        else if (screen.find(firm) != std::string::npos) tmux_.Keys("F2");
        else return CaptionFrom(screen, caption) == caption;
        WaitFor([&] { return tmux_.Screen() != screen; });
        return false;
    })) << screen;
    // Tab, and the cursor or the screen changed (from a button to the next
    // only the cursor moves; between boxes under each other the view moves).
    const auto tabOn = [&] {
        const std::pair<int, int> was = tmux_.CursorCell();
        const std::string before = tmux_.Screen();
        tmux_.Keys("Tab");
        WaitFor([&] { return tmux_.CursorCell() != was || tmux_.Screen() != before; });
    };
    // Tab to the box, each step without buttons over each other, until the
    // key line names it.
    const auto tabTo = [&](const std::string& box) {
        for (int i = 0; i < 60; ++i) {
            screen = ScreenTakingKeys();
            EXPECT_EQ(OverlappingButtons(screen), "") << screen;
            if (screen.find("|" + box + ": ") != std::string::npos) return true;
            tabOn();
        }
        return false;
    };
    const std::pair<std::string, std::string> typed[] = {{"eDIC", "27483151"},  {"eME", "03"},
                                                         {"eROK", "2026"},      {"eML336", "1500"},
                                                         {"eSTACILO", "1200"},  {"eDENVYPLATY", "15.04.2026"}};
    for (const auto& [box, text] : typed) {
        ASSERT_TRUE(tabTo(box)) << box << " has no key line\n" << screen;
        tmux_.Keys("-l " + text);
        ASSERT_TRUE(Shows(text)) << screen;
    }
    EXPECT_TRUE(Shows("300_")) << tmux_.Screen();
    // On round to the button: Tab until the cursor stands on its face.
    const std::string xml = "[Vytvo\xC5\x99 XML]";
    bool onXml = false;
    for (int i = 0; i < 60 && !onXml; ++i) {
        screen = SteadyScreen();
        EXPECT_EQ(OverlappingButtons(screen), "") << screen;
        const auto [ccol, crow] = tmux_.CursorCell();
        onXml = FindOnScreen(screen, xml, col, row) && crow == row && ccol >= col && ccol < col + 12;
        if (!onXml) tabOn();
    }
    ASSERT_TRUE(onXml) << screen;
    EXPECT_TRUE(InsideItsFrame(screen, caption, xml)) << screen;
    tmux_.Keys("Enter");
    ASSERT_TRUE(Shows("V\xC3\x9DSTUPN\xC3\x8DHO SOUBORU")) << tmux_.Screen();
    tmux_.Keys("F2");
    ASSERT_TRUE(Shows("Vytvo\xC5\x99" "en soubor c:\\XML\\dan_bon.xml")) << tmux_.Screen();
    tmux_.Keys("Enter");
    const fs::path file = work_ / "c" / "XML" / "dan_bon.xml";
    ASSERT_TRUE(fs::exists(file));
    const std::string check =
        "xmllint --noout --schema " + std::string(ZIDO_TAX_SCHEMAS) + "/dpzmb1.xsd '" + file.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(check.c_str()), 0);
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(text.find(R"(bonus_mesic="3" bonus_rok="2026")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(kc_bonus_celk="1500" kc_zalohy="1200" kc_bonus_vl="300")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(dic="27483151")"), std::string::npos) << text;
    EndProgram();
}

// The payment overview of the ČPZP after a month closing, from the main
// window's choice of the insurers at 80 x 24: its buttons side by side,
// whole and apart, and PageDown brings its month, number of employees,
// bases and premium into sight without a button over another.
TEST_F(DemoInTerminal, TheCpzpPaymentOverviewShowsTheMonthsValuesAt80x24) {
    // What the month closing left for the insurer.
    std::ofstream(work_ / "data" / "ZDRP.WRK", std::ios::binary)
        << "HUTMES : 03. 2026\r\nHUTPOC :     7\r\nHUTZAKL :    39040\r\nHUTODV :     5271\r\n";
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    std::string screen;
    ASSERT_TRUE(ClickButton("[P\xC5\x99" "ehled pro ZP (grafick\xC3\xBD)]")) << tmux_.Screen();
    int col = 0, row = 0;
    ASSERT_TRUE(Shows("Zvolte poji\xC5\xA1\xC5\xA5ovny")) << tmux_.Screen();
    const std::string cpzp = "[ ] \xC4\x8C" "ESK\xC3\x81 PR\xC5\xAEMYSLOV\xC3\x81";
    ASSERT_TRUE(WaitFor([&] { return FindOnScreen(tmux_.Screen(), cpzp, col, row); })) << tmux_.Screen();
    tmux_.Keys(tmux_testing::ClickKeys(col + 1, row));
    ASSERT_TRUE(Shows("[x] \xC4\x8C" "ESK\xC3\x81 PR\xC5\xAEMYSLOV\xC3\x81")) << tmux_.Screen();
    tmux_.Keys("F2");
    const std::string caption = "P\xC5\x99" "ehled o platb\xC4\x9B poj.na zdrav.poj. \xC4\x8C" "esk\xC3\xA1 pr\xC5\xAFmyslov\xC3\xA1";
    const std::string buttons[] = {"[Tisk]", "[Nastaven\xC3\xAD p\xC3\xADsma]", "[Nastaven\xC3\xAD tisk\xC3\xA1rny]",
                                   "[Nastaven\xC3\xAD parametr\xC5\xAF]", "[Vytvo\xC5\x99 XML]"};
    // The note of the picture confirmed, the page with its buttons.
    ASSERT_TRUE(WaitFor([&] {
        screen = SteadyScreen();
        if (screen.find("[OK]") != std::string::npos) {
            tmux_.Keys("Enter");
            WaitFor([&] { return tmux_.Screen() != screen; });
            return false;
        }
        return CaptionFrom(screen, caption) == caption && screen.find(buttons[0]) != std::string::npos;
    })) << screen;
    int last = -1, bar = -1;
    for (const std::string& button : buttons) {
        EXPECT_TRUE(InsideItsFrame(screen, caption, button)) << button << "\n" << screen;
        ASSERT_TRUE(FindOnScreen(screen, button, col, row)) << button << "\n" << screen;
        // Left to right, or on the next row.
        EXPECT_TRUE(row == bar ? col > last : row > bar) << button << "\n" << screen;
        last = col + static_cast<int>(Cells(button)[0].size());
        bar = row;
    }
    EXPECT_EQ(OverlappingButtons(screen), "") << screen;
    // PageDown until the month's values are seen.
    const std::regex month("03_* +2026");
    const std::string values[] = {"    7_", "39040_", "5271_"};
    const auto allSeen = [&](const std::string& s) {
        if (!std::regex_search(s, month)) return false;
        for (const std::string& v : values)
            if (s.find(v) == std::string::npos) return false;
        return true;
    };
    bool seen = false;
    for (int i = 0; i < 6 && !seen; ++i) {
        screen = SteadyScreen();
        EXPECT_EQ(OverlappingButtons(screen), "") << screen;
        seen = allSeen(screen);
        if (!seen) {
            tmux_.Keys("PageDown");
            WaitFor([&] { return tmux_.Screen() != screen; });
        }
    }
    EXPECT_TRUE(seen) << screen;
    EndProgram();
}

// The notice of starting of 00006 on its two pages of the 2022 form at
// 80 x 24: walked with Tab, every box shows its value when it has the
// focus (her surname, the district office's name, the dates) and the key
// line says what the box asks.
TEST_F(DemoInTerminal, EveryBoxOfTheNoticePagesShowsItsValueWhenFocused) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    OpenNoticeList();
    int col = 0, row = 0;
    // Her row clicked, then opened.
    ASSERT_TRUE(WaitFor([&] { return FindOnScreen(tmux_.Screen(), " 00006 1 ", col, row); })) << tmux_.Screen();
    tmux_.Keys(tmux_testing::ClickKeys(col + 2, row));
    tmux_.Keys("Space");
    ASSERT_TRUE(Shows("Os.\xC4\x8D.         00006")) << tmux_.Screen();
    // Each page comes after the note that its picture is missing.
    std::string screen;
    const auto pageShown = [&] {
        return WaitFor([&] {
            screen = SteadyScreen();
            if (screen.find("[OK]") == std::string::npos) return screen.rfind(" Edit ", 0) == 0;
            tmux_.Keys("Enter");
            WaitFor([&] { return tmux_.Screen() != screen; });
            return false;
        });
    };
    tmux_.Keys("F7");
    ASSERT_TRUE(pageShown()) << screen;
    const std::vector<std::string> first = WalkPageBoxes(U" Edit");
    for (const char* box : {"eossz", "eprijm", "ejm", "enastup", "edatnar", "eulice"})
        EXPECT_NE(std::find(first.begin(), first.end(), box), first.end()) << box;
    // Esc: the second page.
    screen = SteadyScreen();
    tmux_.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return tmux_.Screen() != screen; })) << screen;
    ASSERT_TRUE(pageShown()) << screen;
    const std::vector<std::string> second = WalkPageBoxes(U" Edit");
    EXPECT_GE(second.size(), 10U);
    EndProgram();
}

// "Data pro \xC4\x8CS a.s." from the main window at 80 x 24, its button brought
// into view by Tab: the creation date 300228 (the 30th of February, which
// the leap year 28 has not either) is refused in the firm's data with
// "Chybn\xC3\xA9 datum", the box emptied with the cursor in it; neither the
// firm's record nor a bank file takes it.
TEST_F(DemoInTerminal, TheSavingsBankDataRefuseADayThatDoesNotExistAt80x24) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    const std::string button = "[Data pro \xC4\x8CS a.s.]";
    int col = 0, row = 0;
    ASSERT_TRUE(Shows("[Pracovnici]")) << tmux_.Screen();
    for (int i = 0; i < 80 && !FindOnScreen(SteadyScreen(), button, col, row); ++i) {
        const auto before = tmux_.CursorCell();
        const std::string shown = tmux_.Screen();
        tmux_.Keys("Tab");
        WaitFor([&] { return tmux_.CursorCell() != before || tmux_.Screen() != shown; });
    }
    ASSERT_TRUE(ClickButton(button)) << tmux_.Screen();
    const std::string caption = "Datum vytv.DDMMRR ";
    ASSERT_TRUE(Shows(caption)) << tmux_.Screen();
    ASSERT_TRUE(TabToBox(caption)) << tmux_.Screen();
    ExpectTypedDateRefused("300228", caption, 6);
    EndProgram();
    // Neither as typed nor as the file's header would hold it.
    for (const char* date : {"300228", "280230"}) EXPECT_EQ(DataFilesHolding(date), std::vector<std::string>{}) << date;
}

// The labour office's confirmation from the main window at 80 x 24, as an
// accountant prepares it: the first employee picked from the list (its
// search label whole on its first opening), the note of the
// missing picture confirmed, the page addressed to the labour office the
// demo sets, its red line whole above the boxes; walked with Tab round the
// page, every box named on the key line as it takes the focus and showing
// the value the command prepared for it, and no button over a label, a box
// or another button on the way.
// The caption of the labour office's confirmation page.
const std::string kLabourOfficeCaption = "\xC3\x9A\xC5\x99" "adu pr\xC3\xA1" "ce : Potvrzen\xC3\xAD zam.pro posouzen\xC3\xAD "
                                         "n\xC3\xA1roku na podporu v nezam\xC4\x9Bstnanosti";

std::string DemoInTerminal::OpenLabourOfficePage() {
    std::string screen;
    EXPECT_TRUE(ClickButton("[Potvrzen\xC3\xAD pro \xC3\xBA\xC5\x99" "ad pr\xC3\xA1" "ce]")) << tmux_.Screen();
    EXPECT_TRUE(Shows("Hor\xC3\xA1k Petr")) << tmux_.Screen();
    // The employee list, opened for the first time, shows its search label
    // whole beside the search box.
    EXPECT_TRUE(WaitFor([&] { return (screen = SteadyScreen()).find("Hledej jm\xC3\xA9no ") != std::string::npos; }))
        << screen;
    tmux_.Keys("Enter");
    EXPECT_TRUE(WaitFor([&] {
        screen = SteadyScreen();
        if (screen.find("[OK]") == std::string::npos)
            return CaptionFrom(screen, "\xC3\x9A\xC5\x99" "adu pr") == kLabourOfficeCaption;
        tmux_.Keys("Enter");
        WaitFor([&] { return tmux_.Screen() != screen; });
        return false;
    })) << screen;
    return screen;
}

TEST_F(DemoInTerminal, TheLabourOfficeConfirmationIsWalkedWholeAt80x24) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    const std::string screen = OpenLabourOfficePage();
    if (HasFailure()) return;
    const std::string& caption = kLabourOfficeCaption;
    EXPECT_NE(screen.find("\xC3\x9A" "DAJE V TISKOPISE P\xC5\x98KONTROLUJTE, P\xC5\x98\xC3\x8DPADN\xC4\x9A OPRAVTE A "
                          "DOPL\xC5\x87TE CHYB\xC4\x9AJ\xC3\x8D" "C\xC3\x8D"),
              std::string::npos)
        << screen;
    // What the command prepared, box by box.
    const std::string prepared = (work_ / "data" / "urprace.dta").string();
    const auto value = [&](const std::string& box) { return Cp1250ToUtf8(CutBlanks(ParGet(prepared, box))); };
    EXPECT_EQ(value("eupr"), "\xC3\x9AP \xC4\x8CR krajsk\xC3\xA1 pobo\xC4\x8Dka v Pardubic\xC3\xAD"
                             "ch, Bo\xC5\xBE" "eny Vikov\xC3\xA9 1570");
    std::vector<std::string> named = WalkPageBoxes(Cells(" " + caption)[0], value);
    // Every box of the page, each once.
    std::vector<std::string> boxes;
    for (const forms::Control* c : fpr_urpr().Children())
        if (c->Tag() >= 0 && dynamic_cast<const forms::Edit*>(c) != nullptr) boxes.push_back(c->Name());
    std::sort(boxes.begin(), boxes.end());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, boxes);
    EndProgram();
}

// The labour office set from the page's "Parametry firmy" is in the
// station's FIRMA.PAR once the page is closed: the station killed in the
// employee list, before the program ends, keeps it.
TEST_F(DemoInTerminal, TheLabourOfficeSetOnThePageOutlivesAKill) {
    tmux_.Start(ZIDO_PROGRAM, work_, 80, 24);
    OpenLabourOfficePage();
    if (HasFailure()) return;
    ASSERT_TRUE(ClickButton("[Parametry firmy]")) << tmux_.Screen();
    ASSERT_TRUE(Shows("Parametry firmy pro v\xC3\xBDkazy")) << tmux_.Screen();
    // Tab to the office's box: the row the cursor stands on names it.
    const std::string prompt = "\xC3\x9A\xC5\x99" "ad pr\xC3\xA1" "ce (potvrzen\xC3\xAD zam.)";
    const auto onPrompt = [&] {
        Focus focus;
        tmux_.AwaitFocus([](const Focus& f) { return f.CursorShown(); }, &focus);
        return focus.Row().find(prompt) != std::string::npos;
    };
    for (int i = 0; i < 60 && !onPrompt(); ++i) {
        const auto before = tmux_.CursorCell();
        tmux_.Keys("Tab");
        WaitFor([&] { return tmux_.CursorCell() != before; });
    }
    ASSERT_TRUE(onPrompt()) << tmux_.Screen();
    const std::string office = "\xC3\x9AP Brno-venkov";
    tmux_.Keys("-l '" + office + "'");
    tmux_.Keys("F2");
    ASSERT_TRUE(WaitFor([&] { return CaptionFrom(SteadyScreen(), "\xC3\x9A\xC5\x99" "adu pr") == kLabourOfficeCaption; }))
        << tmux_.Screen();
    ASSERT_TRUE(Shows(office)) << tmux_.Screen();
    // The page closed, the employee list shows again; then the station is
    // killed.
    tmux_.Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return SteadyScreen().find("Hor\xC3\xA1k Petr") != std::string::npos; })) << tmux_.Screen();
    const int pid = tmux_.Pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(WaitFor([&] { return tmux_.Screen().empty() || ::kill(pid, 0) != 0; }));
    std::ifstream in(work_ / "FIRMA.PAR", std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(Cp1250ToUtf8(kept).find("urad_prace : " + office), std::string::npos) << Cp1250ToUtf8(kept);
}

}  // namespace
}  // namespace zido::testing
