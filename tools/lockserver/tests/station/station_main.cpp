// lockstation: one station of the program, driven line by line through its
// standard input, so that tests can run several real stations on one data
// folder (through the lock table or the lock server).
//
//     lockstation --work DIR --user UU [--station N] [--server PORT]
//                 [--max-wait-ms N] [--keepalive-ms N]
//
// Commands (one a line):    Answers:
//     L <mode> <path>           LOCKED Granted | NotNeeded | GaveUp  ("-" = empty mode)
//     U <path>                  UNLOCKED
//     H <path>                  HOLDS <text>
//     C <folder>                CLEARED
//     A                         COMMAND      (a command begins)
//     E                         ENDED        (the command ends)
//     O                         OWED <n>     (makes the owed releases)
//     Q                         (ends, releasing nothing, as a killed station)
//     X                         (ends as the program does: every lock released)
// Every showing of the wait window is written as "WAIT <text>", every message
// as "MSG <text>"; with --max-wait-ms a wait lasts at most N milliseconds,
// so that tests of waiting stations stay short. With --keepalive-ms the
// station sends the client's keep-alive after every N milliseconds without a
// command, as the program's timer does every 10 seconds, so that tests may
// run the server with a short idle limit. The station ends when its standard
// input ends.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/os/clock.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/command.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/common/uClient.h"

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class PrintingWaitWindow : public zido::WaitWindow {
public:
    int max_ms = 0;
    zido::WaitEnd Wait(std::string_view text, int ms) override {
        Say("WAIT " + std::string(text));
        zido::os::CurrentClock().Sleep(max_ms > 0 && ms > max_ms ? max_ms : ms);
        return zido::WaitEnd::TimeUp;
    }
    void Pause(std::string_view, int ms) override { zido::os::CurrentClock().Sleep(ms); }
};

// The next line of standard input; between lines, every keepalive_ms (when
// above 0) the client's keep-alive. False once the input has ended.
bool NextLine(std::string& line, int keepalive_ms) {
    static std::string buffer;
    for (;;) {
        std::size_t nl = buffer.find('\n');
        if (nl != std::string::npos) {
            line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            return true;
        }
        pollfd p{0, POLLIN, 0};
        int n = ::poll(&p, 1, keepalive_ms > 0 ? keepalive_ms : -1);
        if (n == 0) {
            zido::fClient().Timer1Timer();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        char buf[512];
        ssize_t got = n > 0 ? ::read(0, buf, sizeof buf) : 0;
        if (got <= 0) return false;
        buffer.append(buf, static_cast<std::size_t>(got));
    }
}

const char* ResultName(zido::LockResult r) {
    switch (r) {
        case zido::LockResult::Granted: return "Granted";
        case zido::LockResult::NotNeeded: return "NotNeeded";
        default: return "GaveUp";
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string work, user, station, port, max_wait, keepalive;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--work") == 0) work = argv[i + 1];
        else if (std::strcmp(argv[i], "--user") == 0) user = argv[i + 1];
        else if (std::strcmp(argv[i], "--station") == 0) station = argv[i + 1];
        else if (std::strcmp(argv[i], "--server") == 0) port = argv[i + 1];
        else if (std::strcmp(argv[i], "--max-wait-ms") == 0) max_wait = argv[i + 1];
        else if (std::strcmp(argv[i], "--keepalive-ms") == 0) keepalive = argv[i + 1];
    }
    if (work.empty() || user.empty() || ::chdir(work.c_str()) != 0) {
        std::fprintf(stderr, "usage: lockstation --work DIR --user UU [--server PORT]\n");
        return 2;
    }

    zido::StationSettings s;
    s.UserCode = user;
    s.UserNumber = static_cast<std::uint8_t>(std::atoi(user.c_str()));
    s.StationNumber = static_cast<std::int16_t>(std::atoi(station.c_str()));
    // The working folder as the program writes it: '\' separated, upper case.
    std::string folder = work;
    for (char& c : folder)
        if (c == '/') c = '\\';
    if (folder.back() != '\\') folder += '\\';
    s.WorkFolder = zido::UpperCz(folder);
    if (!port.empty()) {
        s.LockServerAddress = "127.0.0.1";
        zido::fClient().SetPort(static_cast<std::uint16_t>(std::atoi(port.c_str())));
    }
    zido::ScopedSettings settings(s);
    PrintingWaitWindow window;
    window.max_ms = std::atoi(max_wait.c_str());
    zido::Modules().Register(zido::handover::kWaitWindow, [&window]() -> zido::WaitWindow& { return window; });
    zido::Modules().Register(zido::handover::kMessageSink,
                             [](std::string_view text) { Say("MSG " + std::string(text)); });
    if (zido::fClient().Connect() != 0) return 1;
    Say("READY");

    std::string line;
    std::optional<zido::CommandScope> command;
    const int keepalive_ms = std::atoi(keepalive.c_str());
    while (NextLine(line, keepalive_ms)) {
        if (line.size() < 1) continue;
        std::string arg = line.size() > 2 ? line.substr(2) : std::string();
        switch (line[0]) {
            case 'L': {
                std::size_t blank = arg.find(' ');
                std::string mode = arg.substr(0, blank);
                if (mode == "-") mode.clear();
                Say(std::string("LOCKED ") + ResultName(zido::LockDataFile(arg.substr(blank + 1), mode)));
                break;
            }
            case 'U':
                zido::UnlockDataFile(arg);
                Say("UNLOCKED");
                break;
            case 'H': Say("HOLDS " + zido::WhoHoldsFile(arg)); break;
            case 'C':
                zido::ClearStaleLocks(arg);
                Say("CLEARED");
                break;
            case 'A':
                command.emplace();
                Say("COMMAND");
                break;
            case 'E':
                command.reset();
                Say("ENDED");
                break;
            case 'O':
                zido::MakeOwedReleases();
                Say("OWED " + std::to_string(zido::OwedReleaseCount()));
                break;
            case 'Q': return 0;
            case 'X':
                command.reset();
                zido::ReleaseAllLocks();
                return 0;
            default: Say("ERR " + line);
        }
    }
    zido::Modules().Register(zido::handover::kWaitWindow, {});
    return 0;
}
