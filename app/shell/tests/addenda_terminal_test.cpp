// The employees' addenda of the unified report in the real program under
// tmux: a new addendum (F4) walked with Tab from its first field to its
// last, in terminals of 80 x 24 and of 200 x 60. Every field that takes the
// cursor shows with its caption on the cursor's row inside the window, and
// a value typed into a field low in the window is seen where it is typed
// and stored with F2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/term/tests/tmux_session.h"
#include "services/codepage.h"
#include "services/records/EmploymentNotice.h"

namespace zido {
namespace {

using tmux_testing::FindOnScreen;
using tmux_testing::TmuxSession;
using tmux_testing::WaitFor;

// The line of a captured screen.
std::string Line(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string line;
    for (int r = 0; std::getline(in, line); ++r)
        if (r == row) return line;
    return {};
}

// Whether the cursor stands inside the window that fills the terminal (not
// on its frame), right of the whole caption on its row.
bool ShowsWithCaption(const std::string& screen, std::pair<int, int> cursor, int cols, int rows,
                      const std::string& caption) {
    const auto [col, row] = cursor;
    int at = 0, unused = 0;
    if (col < 1 || col > cols - 2 || row < 1 || row > rows - 2) return false;
    if (!FindOnScreen(Line(screen, row), caption, at, unused)) return false;
    // The caption's characters (UTF-8 lead bytes).
    const auto chars = std::count_if(caption.begin(), caption.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return at + chars <= col;
}

TEST(AddendaInTerminal, EveryFieldShowsWhenItHasTheFocusAndWhatIsTypedIsStored) {
#ifndef ZIDO_PROGRAM
    GTEST_SKIP() << "the program is not built with the tests";
#else
    if (!tmux_testing::HaveTmux()) GTEST_SKIP() << "tmux is missing";
    struct Terminal {
        int cols, rows;
    };
    // A field in the lower part of the window, below every row the window
    // declares.
    constexpr std::size_t kTypedField = 31;
    for (const Terminal size : {Terminal{80, 24}, Terminal{200, 60}}) {
        SCOPED_TRACE(std::to_string(size.cols) + " x " + std::to_string(size.rows));
        TmuxSession tmux;
        const std::filesystem::path work = tmux.Folder() / "work";
        std::filesystem::create_directories(work);
        tmux.Start(ZIDO_PROGRAM, work, size.cols, size.rows);
        int col = 0, row = 0;
        ASSERT_TRUE(WaitFor([&] {
            return FindOnScreen(tmux.Screen(), "[Dopln\xC4\x9Bn\xC3\xAD \xC3\xBA" "daj\xC5\xAF zam.pro JMHZ]", col, row);
        })) << tmux.Screen();
        tmux.Keys(tmux_testing::ClickKeys(col + 1, row));
        ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Mezera=Oprav") != std::string::npos; }))
            << tmux.Screen();
        tmux.Keys("F4");
        ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("F2=z\xC3\xA1pis  Esc=nic") != std::string::npos; }))
            << tmux.Screen();

        for (std::size_t i = 1; i <= std::size(kEmployeeAddendumFields); ++i) {
            const RecordField& f = kEmployeeAddendumFields[i - 1];
            if (f.access != FieldAccess::Editable) continue;
            std::string caption = Cp1250ToUtf8(f.caption);
            caption.erase(caption.find_last_not_of(' ') + 1);
            // The field has the focus and takes keys before anything is
            // typed into it.
            tmux_testing::Focus focus;
            ASSERT_TRUE(tmux.AwaitFocus(
                [&](const tmux_testing::Focus& f) {
                    return ShowsWithCaption(f.screen, {f.col, f.row}, size.cols, size.rows, caption);
                },
                &focus))
                << "field " << i << " \"" << caption << "\" is not shown with the cursor at " << focus.col << ","
                << focus.row << ":\n"
                << focus.screen;
            if (i == kTypedField) {
                tmux.Keys("-l ZZZ");
                ASSERT_TRUE(WaitFor([&] {
                    return Line(tmux.Screen(), focus.row).find(caption + " ZZZ") != std::string::npos;
                })) << tmux.Screen();
            }
            tmux.Keys(i == std::size(kEmployeeAddendumFields) ? "F2" : "Tab");
            // The cursor moves, or the view moves under it.
            const std::pair<int, int> cursor{focus.col, focus.row};
            WaitFor([&] { return tmux.CursorCell() != cursor || tmux.Screen() != focus.screen; });
        }
        ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Mezera=Oprav") != std::string::npos; }))
            << tmux.Screen();
        std::ifstream in(work / "PrDod.DTA", std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(in), {}};
        ASSERT_EQ(file.size(), sizeof(tEmployeeAddendum));
        EXPECT_EQ(file.substr(kEmployeeAddendumFields[kTypedField - 1].offset, 4), "\x1E" "ZZZ");
    }
#endif
}

}  // namespace
}  // namespace zido
