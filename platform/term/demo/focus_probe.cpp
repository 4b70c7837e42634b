// A terminal program whose focus a test moves by keys, for the tests of the
// terminal tests' wait for the focus (TmuxSession::AwaitFocus). It shows two
// boxes, "Jméno:" and "Příjmení:", and puts the cursor at the end of one of
// them; what the screen shows never changes, only where the cursor stands
// and whether a timer is due:
//   i  the cursor into the box after "Jméno:"
//   o  the cursor into the box after "Příjmení:"
//   t  a timer due from now on: the program waits for input at most a
//      quarter of a second at a time, as a window whose box selects its
//      text a moment after it is entered
//   x  no timer any more: the program waits for input alone
// Each key is logged once its effect is on the terminal ("in", "out",
// "timer", "no timer"), and "ready" once the boxes are shown.
//
// Usage: focus_probe in|out [timer] <log file>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kTimerMs = 250;

bool Put(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The cursor at the end of a box's value (1-based row and column).
std::string CursorInto(bool first) { return first ? "\x1b[2;15H" : "\x1b[3;17H"; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: focus_probe in|out [timer] <log file>\n");
        return 2;
    }
    std::FILE* log = std::fopen(argv[argc - 1], "w");
    if (!log) return 1;
    auto logged = [log](const char* line) {
        std::fprintf(log, "%s\n", line);
        std::fflush(log);
    };
    bool in = std::strcmp(argv[1], "in") == 0;
    bool timer = argc > 3 && std::strcmp(argv[2], "timer") == 0;

    termios saved{};
    const bool tty = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        termios raw = saved;
        ::cfmakeraw(&raw);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    // "Jméno: Šťastný" and "Příjmení: Veselá", in UTF-8.
    Put("\x1b[2J\x1b[2;1HJm\xC3\xA9no: \xC5\xA0\xC5\xA5" "astn\xC3\xBD"
        "\x1b[3;1HP\xC5\x99\xC3\xADjmen\xC3\xAD: Vesel\xC3\xA1\x1b[?25h" +
        CursorInto(in));
    logged("ready");
    for (;;) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        const int n = ::poll(&p, 1, timer ? kTimerMs : -1);
        if (n == 0) continue;  // the timer is due again
        if (n < 0 && errno == EINTR) continue;
        char c = 0;
        if (n < 0 || ::read(STDIN_FILENO, &c, 1) != 1) break;  // the terminal is gone
        if (c == 'i' || c == 'o') {
            in = c == 'i';
            Put(CursorInto(in));
            logged(in ? "in" : "out");
        } else if (c == 't' || c == 'x') {
            timer = c == 't';
            logged(timer ? "timer" : "no timer");
        }
    }
    if (tty) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    logged("end");
    std::fclose(log);
    return 0;
}
