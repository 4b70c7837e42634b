// termsim: the stand-in for the attendance terminal on the local network.
//
//     termsim [--port N]
//
// Listens on 127.0.0.1, port 13000 unless another is given (0 takes a free
// one), prints "LISTEN <port>" once it accepts connections, and serves one
// connection at a time (see terminal.h). Every command received is printed
// as "GOT <bytes>" (others than printable ASCII as \xHH), a checked one
// followed by "CRC ok" or "CRC bad". Lines of its standard input tell it
// what to do; it ends when its standard input ends:
//
//     chip <code>                      the chip presented (for "#INF$2+")
//     record <chip> <op> <HHMMSS> <DDMMYY>   an attendance record waiting
//     counter <k> <value>              a counter (1..6; 5 follows the records)
//     silent 0|1, late <ms>, short 0|1, double 0|1, drop <n>|-1
//     state                            prints "STATE c1 .. c6 queue=..."
//     table <n>                        prints the uploaded lines "LINE <text>"
//
// Every control line is answered "OK" once it has taken effect.
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include "platform/os/socket.h"
#include "tools/termsim/terminal.h"

namespace {

using zido::termsim::Terminal;

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void Control(Terminal& t, const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "chip") {
        std::string chip;
        std::getline(in >> std::ws, chip);
        t.Present(chip);
    } else if (word == "record") {
        std::string chip, op, time, date;
        in >> chip >> op >> time >> date;
        t.Queue(chip, op, time, date);
    } else if (word == "counter") {
        int k = 0, v = 0;
        in >> k >> v;
        t.SetCounter(k, v);
    } else if (word == "silent" || word == "short" || word == "double") {
        int on = 0;
        in >> on;
        (word == "silent" ? t.behaviour.silent : word == "short" ? t.behaviour.shortReplies : t.behaviour.doubleRecords) =
            on != 0;
    } else if (word == "late") {
        in >> t.behaviour.lateMs;
    } else if (word == "drop") {
        in >> t.behaviour.dropAfter;
    } else if (word == "state") {
        Print(t.State());
    } else if (word == "table") {
        int n = 0;
        in >> n;
        for (const std::string& l : t.Table(n)) Print("LINE " + zido::termsim::Escaped(l));
    } else if (!word.empty()) {
        Print("ERR " + line);
        return;
    }
    Print("OK");
}

// Reads what has come on the connection (waiting up to wait_ms) and
// answers it; false when nothing came or the connection ended.
bool Serve(Terminal& terminal, zido::os::TcpStream& client, std::string& pending, int wait_ms) {
    const int rc = client.Receive(pending, wait_ms);
    if (rc != 0 && rc != zido::os::kSockTimedOut) {
        client.Close();
        Print("CLOSED");
        return false;
    }
    const Terminal::Output out = terminal.Receive(pending);
    for (const std::string& l : out.log) Print(l);
    if (!out.replies.empty() && terminal.behaviour.lateMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(terminal.behaviour.lateMs));
    for (const std::string& r : out.replies) client.Send(r);
    if (out.close) {
        client.Close();
        Print("CLOSED");
        return false;
    }
    return rc == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint16_t port = 13000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            const long p = std::strtol(argv[++i], nullptr, 10);
            if (p < 0 || p > 65535) return 2;
            port = static_cast<std::uint16_t>(p);
        } else {
            std::fprintf(stderr, "usage: termsim [--port N]\n");
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    zido::os::TcpListener listener;
    if (const int rc = listener.Listen("127.0.0.1", port); rc != 0) {
        std::fprintf(stderr, "termsim: cannot listen on 127.0.0.1:%u, error %d\n", static_cast<unsigned>(port), rc);
        return 1;
    }
    Print("LISTEN " + std::to_string(listener.Port()));
    Terminal terminal;
    zido::os::TcpStream client;
    std::string pending, control;
    while (true) {
        const std::array<int, 3> handles = {0, listener.Handle(), client.IsOpen() ? client.Handle() : listener.Handle()};
        std::array<bool, 3> ready{};
        if (zido::os::WaitReadable(handles, ready, 1000) < 0) continue;
        if (ready[0]) {
            char buffer[1024];
            const ssize_t n = ::read(0, buffer, sizeof buffer);
            if (n <= 0) break;
            control.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = control.find('\n')) != std::string::npos;) {
                Control(terminal, control.substr(0, end));
                control.erase(0, end + 1);
            }
        }
        if (client.IsOpen() && ready[2]) Serve(terminal, client, pending, 0);
        if (ready[1]) {
            zido::os::TcpStream next;
            if (listener.Accept(next) == 0) {
                // One connection at a time: what the old one sent before
                // it ended is served first, then the new one takes its place.
                while (client.IsOpen() && Serve(terminal, client, pending, 50)) {
                }
                client = std::move(next);
                pending.clear();
                terminal.Connected();
                Print("CONNECTED");
            }
        }
    }
    return 0;
}
