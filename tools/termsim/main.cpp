// termsim: the stand-in for the attendance terminal on the local network.
//
//     termsim [--port N]
//
// Listens on 127.0.0.1, port 13000 unless another is given (0 takes a free
// one), prints "LISTEN <port>" once it accepts connections, and serves one
// connection at a time (see terminal.h). Every command received is printed
// as "GOT <bytes>" (others than printable ASCII as \xHH), a checked one
// followed by "CRC ok" or "CRC bad"; the end of a connection as "SENT <n>"
// (the bytes sent on it) and "CLOSED". Lines of its standard input tell it
// what to do (\xHH in a chip or a raw record is that byte); it ends when
// its standard input ends:
//
//     chip <code>                      the chip presented (for "#INF$2+")
//     record <chip> <op> <HHMMSS> <DDMMYY>   an attendance record waiting
//     raw <bytes>                      a record of any bytes, sent as they are
//     counter <k> <value>              a counter (1..6; 5 follows the records)
//     silent 0|1, late <ms>, short 0|1, double 0|1, drop <n>|-1
//     announce <n>|-1                  the DOCH counter, whatever is waiting
//     stall <bytes>|-1, cut <bytes>|-1 silent, or closing, after so many
//                                      bytes of records
//     flood <byte>|-1                  that byte (a number) without end after
//                                      the chip and the records
//     trickle <ms>                     one byte at a time, this far apart
//     clear                            no records waiting, no misbehaviour
//     state                            prints "STATE c1 .. c6 queue=..."
//     table <n>                        prints the uploaded lines "LINE <text>"
//
// Every control line is answered "OK" once it has taken effect.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/os/socket.h"
#include "tools/termsim/terminal.h"

namespace {

using zido::termsim::Terminal;

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The misbehaviours set by a number, by their control word.
int zido::termsim::Behaviour::*NumberSetting(const std::string& word) {
    using zido::termsim::Behaviour;
    static const std::pair<const char*, int Behaviour::*> settings[] = {
        {"late", &Behaviour::lateMs},          {"drop", &Behaviour::dropAfter}, {"announce", &Behaviour::announce},
        {"stall", &Behaviour::stallAfter},     {"cut", &Behaviour::cutAfter},   {"flood", &Behaviour::flood},
        {"trickle", &Behaviour::trickleMs}};
    for (const auto& [name, member] : settings)
        if (word == name) return member;
    return nullptr;
}

void Control(Terminal& t, const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "chip") {
        std::string chip;
        std::getline(in >> std::ws, chip);
        t.Present(zido::termsim::Unescaped(chip));
    } else if (word == "raw") {
        std::string bytes;
        std::getline(in >> std::ws, bytes);
        t.QueueRaw(zido::termsim::Unescaped(bytes));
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
    } else if (const auto number = NumberSetting(word)) {
        in >> t.behaviour.*number;
    } else if (word == "clear") {
        t.Clear();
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

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One connection and what is still to be sent on it.
struct Link {
    zido::os::TcpStream client;
    std::string pending;        // received, not yet a whole command
    std::string outbox;         // to send
    std::int64_t sendAt = 0;    // when the next byte may go
    bool closeAfter = false;    // closed once the outbox is sent
    bool flooding = false;
    std::size_t sent = 0;

    void Close() {
        if (!client.IsOpen()) return;
        client.Close();
        Print("SENT " + std::to_string(sent));
        Print("CLOSED");
    }
    bool Writable() const {
        pollfd p{client.Handle(), POLLOUT, 0};
        return ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0;
    }
    // Sends what may go now: everything, or one byte when trickling; a
    // flood is topped up while the other side takes it.
    void Flush(const Terminal& terminal) {
        while (client.IsOpen()) {
            if (outbox.empty() && closeAfter) {
                Close();
                return;
            }
            if ((outbox.empty() && !flooding) || NowMs() < sendAt || !Writable()) return;
            // The replies first; the flood fills the pauses between them.
            const std::string flood = outbox.empty() ? std::string(1024, static_cast<char>(terminal.behaviour.flood)) : "";
            const std::string_view from = outbox.empty() ? std::string_view(flood) : std::string_view(outbox);
            const std::size_t n = terminal.behaviour.trickleMs > 0 ? 1 : std::min<std::size_t>(from.size(), 4096);
            if (client.Send(from.substr(0, n)) != 0) {
                Close();
                return;
            }
            if (!outbox.empty()) outbox.erase(0, n);
            sent += n;
            if (terminal.behaviour.trickleMs > 0) sendAt = NowMs() + terminal.behaviour.trickleMs;
        }
    }
    // How long the main loop may wait before the next send.
    int Wait() const {
        if (!client.IsOpen() || (outbox.empty() && !flooding && !closeAfter)) return 1000;
        const std::int64_t left = sendAt - NowMs();
        return left <= 0 ? 5 : static_cast<int>(std::min<std::int64_t>(left, 1000));
    }
};

// Reads what has come on the connection (waiting up to wait_ms) and
// answers it; false when nothing came or the connection ended.
bool Serve(Terminal& terminal, Link& link, int wait_ms) {
    const int rc = link.client.Receive(link.pending, wait_ms);
    if (rc != 0 && rc != zido::os::kSockTimedOut) {
        link.Close();
        return false;
    }
    const Terminal::Output out = terminal.Receive(link.pending);
    for (const std::string& l : out.log) Print(l);
    if (!out.replies.empty() && link.outbox.empty())
        link.sendAt = NowMs() + terminal.behaviour.lateMs;
    for (const std::string& r : out.replies) link.outbox += r;
    // A connection told to end floods no more.
    link.flooding = (link.flooding || out.flood) && !out.close;
    link.closeAfter = link.closeAfter || out.close;
    link.Flush(terminal);
    return rc == 0 && link.client.IsOpen();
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
    Link link;
    std::string control;
    while (true) {
        const std::array<int, 3> handles = {0, listener.Handle(),
                                            link.client.IsOpen() ? link.client.Handle() : listener.Handle()};
        std::array<bool, 3> ready{};
        if (zido::os::WaitReadable(handles, ready, link.Wait()) < 0) continue;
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
        if (link.client.IsOpen() && ready[2]) Serve(terminal, link, 0);
        link.Flush(terminal);
        if (ready[1]) {
            zido::os::TcpStream next;
            if (listener.Accept(next) == 0) {
                // One connection at a time: what the old one sent before
                // it ended is served first, then the new one takes its place.
                while (link.client.IsOpen() && Serve(terminal, link, 50)) {
                }
                link.Close();
                link = Link{};
                link.client = std::move(next);
                terminal.Connected();
                Print("CONNECTED");
            }
        }
    }
    return 0;
}
