// The terminal front end end to end: the demo program runs in a detached
// tmux session of a fixed size; keys, chords and a mouse click are sent to
// it, and both the screen (as tmux shows it, in UTF-8) and the program's log
// of received key codes are checked. After each step the log must read
// exactly the lines expected so far, so a line too many (an early "end")
// fails at once instead of standing in for a later step. Every wait is
// bounded; the tmux server of the test, on its own socket, is killed at the
// end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

template <class Condition>
bool WaitFor(Condition done) {
    for (int i = 0; i < 500; ++i) {  // at most ten seconds, for a loaded machine
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

class TmuxSession {
public:
    TmuxSession() : socket_("zido-term-test-" + std::to_string(getpid())) {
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
    void Start(const std::string& program) {
        Run(Tmux("new-session -d -s demo -x 100 -y 30 'env LANG=C.UTF-8 " + program + " " + log_ + "'"));
    }
    void Keys(const std::string& keys) { Run(Tmux("send-keys -t demo " + keys)); }
    std::string Screen() const { return Run(Tmux("capture-pane -p -t demo") + " 2>/dev/null"); }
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
    testing::AssertionResult LogReads(const std::vector<std::string>& expected) const {
        std::vector<std::string> log;
        auto ended = [&] { return !log.empty() && (log.back() == "end" || log.back().rfind("failed", 0) == 0); };
        WaitFor([&] {
            log = Log();
            return log.size() >= expected.size() || ended();
        });
        if (log == expected) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the log reads " << Joined(log) << "\n    expected " << Joined(expected);
    }

private:
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& line : lines) out += (out.empty() ? "" : "|") + line;
        return out;
    }

    std::string socket_;
    fs::path dir_;
    std::string log_;
};

// The cell (0-based column and row) where a text stands on a captured screen.
bool FindOnScreen(const std::string& screen, const std::string& utf8, int& col, int& row) {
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

TEST(TerminalEndToEnd, CzechTextKeysChordsAndMouseReachTheWindow) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    tmux.Start(ZIDO_TERM_DEMO);
    std::vector<std::string> expected{"ready"};
    ASSERT_TRUE(tmux.LogReads(expected)) << "the demo did not start";
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Březen") != std::string::npos; })) << tmux.Screen();
    std::string screen = tmux.Screen();
    EXPECT_NE(screen.find("Zkouška obrazovky"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Příliš žluťoučký kůň úpěl ďábelské ódy"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Šťastný"), std::string::npos) << screen;

    struct Step {
        std::string keys;
        std::vector<std::string> logged;
    };
    const Step steps[] = {
        {"Down", {"key 40", "click lbMonths 1"}},  // a list moved by a key raises its click
        {"Up", {"key 38", "click lbMonths 0"}},
        {"Enter", {"key 13"}},
        {"F5", {"key 116"}},
        {"C-e", {"key 1069"}},
        {"M-x", {"key 3088"}},
        {"C-F5", {"key 1116"}},
        {"S-F4", {"key 2115"}},
        {"M-1", {"key 1112"}},  // the stand-in for Ctrl+F1
        {"Escape", {"key 27"}},  // a lone ESC, told from a sequence once nothing follows it
    };
    for (const Step& s : steps) {
        tmux.Keys(s.keys);
        expected.insert(expected.end(), s.logged.begin(), s.logged.end());
        ASSERT_TRUE(tmux.LogReads(expected)) << "after " << s.keys;
    }

    // A click on "Březen" through the terminal's mouse report (SGR, 1-based).
    int col = 0, row = 0;
    ASSERT_TRUE(WaitFor([&] { return FindOnScreen(tmux.Screen(), "Březen", col, row); })) << tmux.Screen();
    std::string at = std::to_string(col + 2) + ";" + std::to_string(row + 1);
    std::string hex;
    for (char c : "\x1b[<0;" + at + "M\x1b[<0;" + at + "m") {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02x ", static_cast<unsigned char>(c));
        hex += buf;
    }
    tmux.Keys("-H " + hex);
    expected.push_back("click lbMonths 2");
    ASSERT_TRUE(tmux.LogReads(expected)) << "after the click";

    // F2 asks a question; the message box shows its Czech text; N answers.
    tmux.Keys("F2");
    expected.push_back("key 113");
    ASSERT_TRUE(tmux.LogReads(expected)) << "after F2";
    ASSERT_TRUE(WaitFor([&] { return tmux.Screen().find("Uložit změny?") != std::string::npos; })) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("[Ano]"), std::string::npos);
    tmux.Keys("n");
    expected.push_back("answer no");
    ASSERT_TRUE(tmux.LogReads(expected)) << "after n";

    // Alt+F4, through its stand-in Alt+Shift+F4, closes the window as any
    // window of the program: the demo's log ends with it.
    tmux.Keys("M-S-F4");
    expected.push_back("key 3115");
    expected.push_back("end");
    ASSERT_TRUE(tmux.LogReads(expected)) << "after M-S-F4";
}

}  // namespace
