#include "platform/term/term_front_end.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/os/clock.h"
#include "platform/os/end_request.h"
#include "platform/term/colour_map.h"
#include "platform/term/key_parser.h"
#include "services/codepage.h"

namespace zido::term {

namespace {

// Mouse reports of every button press and release, in the SGR form.
// Every mouse event, movement included (1003), in the SGR form (1006).
constexpr const char* kMouseOn = "\033[?1003h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1003l";

void Emit(const char* s) {
    std::fputs(s, stdout);
    std::fflush(stdout);
}

// The terminal's own control string, when it has one.
void EmitCapability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s && s != reinterpret_cast<char*>(-1)) putp(s);
}

void UseUtf8Locale() {
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::int64_t Now() { return os::CurrentClock().MonotonicMs(); }

}  // namespace

TermFrontEnd::TermFrontEnd() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) throw std::runtime_error("no terminal");
    UseUtf8Locale();
    if (!initscr()) throw std::runtime_error("the terminal cannot be used");
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // the key sequences are parsed here
    intrflush(stdscr, FALSE);
    EmitCapability("smkx");  // the numeric pad and the cursor keys in application mode
    if (has_colors()) {
        start_color();
        palette_ = COLORS;
    }
    Emit(kMouseOn);
    curs_set(0);
    getmaxyx(stdscr, size_.rows, size_.cols);
}

TermFrontEnd::~TermFrontEnd() {
    Emit(kMouseOff);
    EmitCapability("rmkx");
    curs_set(1);
    endwin();
}

forms::ScreenSize TermFrontEnd::Size() const { return size_; }

void TermFrontEnd::Queue(const forms::Input& input) {
    if (const auto* m = std::get_if<forms::MouseInput>(&input); m && m->action == forms::MouseAction::kPress) {
        forms::MouseInput press = *m;
        std::int64_t now = Now();
        press.double_click = last_press_ && last_press_->button == press.button && last_press_->cell == press.cell &&
                             now - last_press_ms_ <= kDoubleClickMs;
        // A third press starts a new click.
        if (press.double_click) last_press_.reset();
        else last_press_ = press;
        last_press_ms_ = now;
        inputs_.push_back(press);
        return;
    }
    inputs_.push_back(input);
}

bool TermFrontEnd::WaitForTerminal(std::int64_t until) {
    // A terminal that reports readable input which never comes is gone.
    constexpr int kEmptyReadsOfAGoneTerminal = 100;
    for (int empty_reads = 0; empty_reads < kEmptyReadsOfAGoneTerminal;) {
        if (os::EndRequested()) return false;
        int left = -1;
        if (until >= 0) {
            left = static_cast<int>(std::clamp<std::int64_t>(until - Now(), 0, 1 << 30));
            if (left == 0) return false;
        }
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {os::EndWakeDescriptor(), POLLIN, 0}};
        const int n = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, left);
        if (n < 0 && errno == EINTR) {
            // A changed window size: ncurses turns it into a key.
            wtimeout(stdscr, 0);
            if (int c = wgetch(stdscr); c != ERR) {
                ungetch(c);
                return true;
            }
            continue;
        }
        if (n < 0) break;
        if (n == 0) return false;
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) break;
        if (!(fds[0].revents & POLLIN)) continue;
        wtimeout(stdscr, 0);
        if (int c = wgetch(stdscr); c != ERR) {
            ungetch(c);
            return true;
        }
        ++empty_reads;
    }
    // The terminal was closed: the program ends as if the user ended it.
    os::RequestEnd();
    return false;
}

bool TermFrontEnd::Read(int timeout_ms) {
    // What ncurses holds already comes first; then a wait that also wakes
    // up when the end of the program is requested.
    wtimeout(stdscr, 0);
    int c = wgetch(stdscr);
    if (c == ERR && timeout_ms != 0) {
        if (!WaitForTerminal(timeout_ms < 0 ? -1 : Now() + timeout_ms)) return false;
        c = wgetch(stdscr);
    }
    if (c == ERR) return false;
    auto take = [&](int ch) {
        if (ch == KEY_RESIZE) {
            getmaxyx(stdscr, size_.rows, size_.cols);
            Queue(forms::ResizeInput{size_});
        } else if (ch >= 0 && ch < 256) {
            pending_ += static_cast<char>(ch);
        }
    };
    take(c);
    // The rest of what is waiting, then the rest of a sequence begun.
    for (;;) {
        wtimeout(stdscr, 0);
        while ((c = wgetch(stdscr)) != ERR) take(c);
        ParsedInput parsed = ParseTerminalInput(pending_, InputEnd::kMoreMayFollow);
        for (const auto& in : parsed.inputs) Queue(in);
        pending_.erase(0, parsed.used);
        if (pending_.empty()) break;
        wtimeout(stdscr, kSequenceWaitMs);
        c = wgetch(stdscr);
        if (c == ERR) {
            ParsedInput rest = ParseTerminalInput(pending_, InputEnd::kComplete);
            for (const auto& in : rest.inputs) Queue(in);
            pending_.clear();
            break;
        }
        take(c);
    }
    return true;
}

std::optional<forms::Input> TermFrontEnd::NextEvent(const forms::WaitInfo& wait) {
    for (;;) {
        if (!inputs_.empty()) {
            forms::Input in = inputs_.front();
            inputs_.pop_front();
            return in;
        }
        int timeout = -1;
        if (wait.poll) timeout = 0;
        else if (wait.deadline)
            timeout = static_cast<int>(std::clamp<std::int64_t>(*wait.deadline - Now(), 0, 1 << 30));
        // The end of the program was asked for: the model closes its windows.
        if (os::EndRequested()) return std::nullopt;
        if (!Read(timeout) && inputs_.empty()) {
            if (timeout >= 0 || os::EndRequested()) return std::nullopt;
        }
    }
}

int TermFrontEnd::Pair(const forms::CellStyle& style) {
    if (palette_ <= 0) return 0;
    int fg = NearestTermColour(style.foreground, palette_);
    int bg = NearestTermColour(style.background, palette_);
    auto key = std::make_pair(fg, bg);
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return it->second;
    int n = static_cast<int>(pairs_.size()) + 1;
    if (n >= COLOR_PAIRS) return 0;
    init_pair(static_cast<short>(n), static_cast<short>(fg), static_cast<short>(bg));
    pairs_[key] = n;
    return n;
}

void TermFrontEnd::DrawText(forms::Cell at, const forms::CellStyle& style, std::string_view text) {
    if (at.row < 0 || at.row >= size_.rows || at.col >= size_.cols) return;
    if (at.col < 0) {
        if (static_cast<int>(text.size()) <= -at.col) return;
        text.remove_prefix(-at.col);
        at.col = 0;
    }
    // One byte is one cell: cut at the edge before the text turns into UTF-8.
    std::string cells(text.substr(0, std::min<std::size_t>(text.size(), size_.cols - at.col)));
    for (char& c : cells)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    attr_t attrs = COLOR_PAIR(Pair(style));
    if (style.bold) attrs |= A_BOLD;
    if (style.underline) attrs |= A_UNDERLINE;
    if (palette_ <= 0 && style.background != forms::kWindowColour && style.background != forms::kButtonFace)
        attrs |= A_REVERSE;
    attrset(attrs);
    // The frames and rules of reports show as lines.
    mvaddstr(at.row, at.col, Cp1250ToUtf8Drawn(cells).c_str());
    attrset(A_NORMAL);
}

void TermFrontEnd::Flush() {
    if (cursor_ && cursor_->row < size_.rows && cursor_->col < size_.cols) {
        curs_set(1);
        move(cursor_->row, cursor_->col);
    } else {
        curs_set(0);
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TermFrontEnd::Beep() { beep(); }

void TermFrontEnd::DropInputReadAhead() {
    // What the terminal has sent by now was typed while the screen showed
    // the window before: it is read and dropped with what is queued. A new
    // size of the screen is kept, and a press before does not make the next
    // one a double click.
    Read(0);
    std::erase_if(inputs_, [](const forms::Input& in) {
        return std::holds_alternative<forms::KeyInput>(in) || std::holds_alternative<forms::MouseInput>(in);
    });
    last_press_.reset();
}

}  // namespace zido::term
