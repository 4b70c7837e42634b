// A program in a detached tmux session of a fixed size, for end-to-end
// tests of the terminal front end: keys and mouse reports are sent to it,
// the screen is read as tmux shows it (UTF-8), and the program's own log
// file is compared line by line. Every wait is bounded; the tmux server of
// the session, on a socket of its own, is killed when the session ends.
#pragma once

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace zido::tmux_testing {

namespace fs = std::filesystem;

inline std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

inline bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

template <class Condition>
inline bool WaitFor(Condition done) {
    for (int i = 0; i < 500; ++i) {  // at most ten seconds, for a loaded machine
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// Where the focus stands as a test sees it: the settled screen and the
// terminal's cursor on it (0-based column and row; -1, -1 while hidden),
// as `TmuxSession::AwaitFocus` reads them.
struct Focus {
    std::string screen;
    int col = -1, row = -1;

    bool CursorShown() const { return col >= 0 && row >= 0; }
    // The cursor's row of the screen (UTF-8); empty while the cursor is hidden.
    std::string Row() const {
        std::istringstream in(screen);
        std::string line;
        for (int r = 0; std::getline(in, line); ++r)
            if (r == row) return line;
        return {};
    }
    // The text of the cursor's row left of the cursor.
    std::string LeftOfCursor() const {
        const std::string line = Row();
        std::size_t at = 0;
        for (int cells = 0; at < line.size() && cells < col; ++cells)
            do ++at;
            while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80);
        return line.substr(0, at);
    }
    // Whether the cursor stands in the box after the caption on its row:
    // the caption left of the cursor, and between its end and the cursor
    // nothing but the box's value, one run of text without a frame or a
    // gap of two blanks (which would begin another field). Blanks may stand
    // between the caption and its box, and pad the value before the cursor.
    bool InBoxAfter(const std::string& caption) const {
        if (!CursorShown() || caption.empty()) return false;
        const std::string left = LeftOfCursor();
        const std::size_t at = left.rfind(caption);
        if (at == std::string::npos) return false;
        std::string value = left.substr(at + caption.size());
        value.erase(value.find_last_not_of(' ') + 1);
        value.erase(0, std::min(value.find_first_not_of(' '), value.size()));
        return value.find("  ") == std::string::npos && value.find('|') == std::string::npos;
    }
};

class TmuxSession {
public:
    // Each session of a test program has a server, socket and folder of its
    // own, so that one test can run two programs side by side.
    TmuxSession() : socket_("zido-term-test-" + std::to_string(getpid()) + "-" + std::to_string(NextNumber())) {
        dir_ = fs::temp_directory_path() / socket_;
        fs::create_directories(dir_);
        log_ = (dir_ / "keys.log").string();
    }
    ~TmuxSession() {
        Run(Tmux("kill-server") + " 2>/dev/null");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Tmux(const std::string& args) const { return "tmux -u -L " + socket_ + " -f /dev/null " + args; }
    // Starts the program with the log file as its argument, in the given
    // working folder (the session's own folder when empty), in a terminal
    // of the given size.
    void Start(const std::string& program, const fs::path& workFolder = {}, int cols = 100, int rows = 30) {
        const fs::path cwd = workFolder.empty() ? dir_ : workFolder;
        // The shell and env give their process to the program: the pane's
        // process is the program's own.
        Run(Tmux("new-session -d -s demo -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -c '" +
                 cwd.string() + "' 'exec env LANG=C.UTF-8 " + program + " " + log_ + "'"));
        pid_ = Pid();
    }
    void Resize(int cols, int rows) {
        Run(Tmux("resize-window -t demo -x " + std::to_string(cols) + " -y " + std::to_string(rows)));
    }
    // The cell of the terminal's cursor (0-based column and row); -1, -1
    // while the cursor is hidden.
    std::pair<int, int> CursorCell() const {
        const std::string at = Run(Tmux("display -p -t demo '#{cursor_flag} #{cursor_x} #{cursor_y}'") + " 2>/dev/null");
        std::istringstream in(at);
        int shown = 0, col = -1, row = -1;
        in >> shown >> col >> row;
        if (!shown) return {-1, -1};
        return {col, row};
    }
    const fs::path& Folder() const { return dir_; }
    // The process of the program (tmux starts it without a shell between).
    int Pid() const { return std::atoi(Run(Tmux("display -p -t demo '#{pane_pid}'") + " 2>/dev/null").c_str()); }
    // Closes the session's terminal, as a user closes a terminal window.
    void CloseTerminal() { Run(Tmux("kill-session -t demo") + " 2>/dev/null"); }
    void Keys(const std::string& keys) { Run(Tmux("send-keys -t demo " + keys)); }
    std::string Screen() const { return Run(Tmux("capture-pane -p -t demo") + " 2>/dev/null"); }
    // The screen once it is settled, for a test that judges where things
    // stand on it. The terminal takes a repaint in pieces, and a capture
    // between them shows half of a window over what was there before; two
    // captures in a row may also agree while the program works between two
    // paints of its own. So the program must wait for input (its front end
    // waits only once what it drew is written whole) before the first
    // capture and after the last, and the captures must agree: two, or
    // three where the system does not tell what the program does. A screen
    // not yet settled is read again; the screen last read is returned when
    // none settles.
    std::string SettledScreen() const {
        const int agreeing = ProgramWaits() == Waiting::kUnknown ? 3 : 2;
        std::string screen;
        WaitFor([&] {
            if (ProgramWaits() == Waiting::kNo) return false;
            screen = Screen();
            for (int n = 1; n < agreeing; ++n)
                if (Screen() != screen) return false;
            return ProgramWaits() != Waiting::kNo;
        });
        return screen;
    }
    // The wait before keys are typed into a window: waits until the window
    // on top has the focus where `here` says and takes keys there, and
    // gives what it shows then; false when that does not come.
    //
    // A window painted is not yet a window that takes what is typed as a
    // user would: a box entered selects its text a moment later (a timer),
    // and keys that come before that moment land in a box that is not
    // selected (five digits typed into a full box of five are refused). So
    // the program must wait for input and for nothing else, no timer due,
    // as the system reports the call it is in, before and after the
    // settled screen and the cursor are read; and the cursor must stand
    // where `here` wants it (`InBoxAfter` for the box after a caption).
    // Every test that types into a window it has just opened, or into a
    // box it has just moved to, waits here first.
    bool AwaitFocus(const std::function<bool(const Focus&)>& here, Focus* seen = nullptr) const {
        Focus focus;
        const bool found = WaitFor([&] {
            if (!TakesKeys()) return false;
            focus.screen = SettledScreen();
            std::tie(focus.col, focus.row) = CursorCell();
            return here(focus) && TakesKeys() && CursorCell() == std::make_pair(focus.col, focus.row) &&
                   Screen() == focus.screen;
        });
        if (!found && focus.screen.empty()) {
            // The program never waited for input alone: what it shows now,
            // for the test's message.
            focus.screen = Screen();
            std::tie(focus.col, focus.row) = CursorCell();
        }
        if (seen) *seen = focus;
        return found;
    }
    // The same, for the box after a caption (`Focus::InBoxAfter`).
    bool AwaitFocusIn(const std::string& caption, Focus* seen = nullptr) const {
        return AwaitFocus([&](const Focus& f) { return f.InBoxAfter(caption); }, seen);
    }

    // The finished lines of the demo's log; a line still being written is left out.
    std::vector<std::string> Log() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!in.eof()) lines.push_back(line);
        return lines;
    }
    // Waits until the log holds as many lines as expected (or the demo has
    // ended), then checks that it reads exactly those lines.
    ::testing::AssertionResult LogReads(const std::vector<std::string>& expected) const {
        std::vector<std::string> log;
        auto ended = [&] { return !log.empty() && (log.back() == "end" || log.back().rfind("failed", 0) == 0); };
        WaitFor([&] {
            log = Log();
            return log.size() >= expected.size() || ended();
        });
        if (log == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the log reads " << Joined(log) << "\n    expected " << Joined(expected);
    }

private:
    // kUntilATime: blocked in the wait for input until a time (a timer
    // due, or the rest of a key sequence); kForInput: blocked until input
    // comes, with nothing else to do.
    enum class Waiting { kNo, kUntilATime, kForInput, kUnknown };
    // Whether the program is blocked in the call its front end waits for
    // input in (poll or select), as the system reports the call a process
    // is in, with its arguments: the call's limit of time tells whether
    // the program waits for input alone. A program that has ended waits
    // for nothing more.
    Waiting ProgramWaits() const {
        if (pid_ <= 0) return Waiting::kUnknown;
        const fs::path proc = "/proc/" + std::to_string(pid_);
        std::ifstream in(proc / "syscall");
        if (!in) return fs::exists(proc) ? Waiting::kUnknown : Waiting::kForInput;
        std::string call;
        if (!(in >> call)) return Waiting::kUnknown;
        if (call == "running") return Waiting::kNo;
        char* end = nullptr;
        const long number = std::strtol(call.c_str(), &end, 10);
        if (end == call.c_str() || *end) return Waiting::kUnknown;
        // The call's arguments, in hexadecimal.
        unsigned long long args[6] = {};
        for (unsigned long long& arg : args) {
            std::string word;
            if (!(in >> word)) return Waiting::kUnknown;
            arg = std::strtoull(word.c_str(), nullptr, 16);
        }
        return WaitCall(number, args);
    }
    static Waiting WaitCall(long number, const unsigned long long (&args)[6]) {
        const auto limited = [](bool forever) { return forever ? Waiting::kForInput : Waiting::kUntilATime; };
#ifdef SYS_poll
        // poll(fds, count, milliseconds): a negative time waits for ever.
        if (number == SYS_poll) return limited(static_cast<std::int32_t>(args[2] & 0xFFFFFFFFu) < 0);
#endif
#ifdef SYS_select
        // select(count, read, write, except, time): no time waits for ever.
        if (number == SYS_select) return limited(args[4] == 0);
#endif
        if (number == SYS_ppoll) return limited(args[2] == 0);
        if (number == SYS_pselect6) return limited(args[4] == 0);
        return Waiting::kNo;
    }
    // Whether the program takes keys where it stands: it waits for input
    // and nothing else; where the system does not tell, the settled screen
    // alone must do.
    bool TakesKeys() const {
        const Waiting w = ProgramWaits();
        return w == Waiting::kForInput || w == Waiting::kUnknown;
    }

    static std::string Joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& line : lines) out += (out.empty() ? "" : "|") + line;
        return out;
    }

    static int NextNumber() {
        static int next = 0;
        return ++next;
    }

    std::string socket_;
    fs::path dir_;
    std::string log_;
    int pid_ = 0;
};

// The cell (0-based column and row) where a text stands on a captured screen.
inline bool FindOnScreen(const std::string& screen, const std::string& utf8, int& col, int& row) {
    std::istringstream in(screen);
    std::string line;
    for (row = 0; std::getline(in, line); ++row) {
        std::size_t at = line.find(utf8);
        if (at == std::string::npos) continue;
        col = 0;  // count characters, not bytes, before the text
        for (std::size_t i = 0; i < at; ++i)
            if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
        return true;
    }
    return false;
}

// Where the thumb of a vertical scroll bar stands on a captured screen: a
// column of cells that reads "^", a track of ":" with one "#", and "v"
// (the bar of a list beside its rows). `at` is the thumb's cell on the
// track from 0, `track` the track's length; false where no bar shows.
struct ScrollThumb {
    int at = -1, track = 0;
    bool AtTop() const { return track > 0 && at == 0; }
    bool AtBottom() const { return track > 0 && at == track - 1; }
};
inline bool FindScrollThumb(const std::string& screen, ScrollThumb& thumb) {
    // One character a cell: anything outside ASCII becomes a blank.
    std::vector<std::string> rows(1);
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(screen[i]);
        if (b == '\n') rows.emplace_back();
        else if (b < 0x80) rows.back() += static_cast<char>(b);
        else if ((b & 0xC0) != 0x80) rows.back() += ' ';
    }
    const auto at = [&](std::size_t row, std::size_t col) { return col < rows[row].size() ? rows[row][col] : ' '; };
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] != '^') continue;
            int thumbs = 0, cell = -1, track = 0;
            std::size_t below = r + 1;
            for (; below < rows.size() && (at(below, c) == ':' || at(below, c) == '#'); ++below, ++track)
                if (at(below, c) == '#') {
                    ++thumbs;
                    cell = track;
                }
            if (below < rows.size() && at(below, c) == 'v' && track >= 2 && thumbs == 1) {
                thumb = {cell, track};
                return true;
            }
        }
    return false;
}

// The keys that send a left click at a cell (0-based column and row) as the
// terminal's SGR mouse report, for `Keys`.
inline std::string ClickKeys(int col, int row) {
    const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
    std::string hex = "-H ";
    for (char c : "\x1b[<0;" + at + "M\x1b[<0;" + at + "m") {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02x ", static_cast<unsigned char>(c));
        hex += buf;
    }
    return hex;
}

}  // namespace zido::tmux_testing
