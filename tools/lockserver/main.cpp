// lockserver: the stand-in for the suite's lock server.
//
//     lockserver [--port N] [--idle-limit-ms N] [--max-connections N]
//                [--until-stdin-closes]
//
// Listens on 127.0.0.1, port 5050 unless another is given (0 takes a free
// one), and prints "LISTEN <port>" on standard output once it accepts
// connections. A connection that sends no request for the idle limit
// (60,000 ms unless another is given) is closed and its locks go; at most
// max-connections (1,000) are served at once (see server.h). It ends on SIGTERM or SIGINT, and with --until-stdin-closes
// also when its standard input ends, so that a test that started it through
// a pipe never leaves it behind.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/resource.h>

#include "tools/lockserver/server.h"

namespace {

void OnSignal(int) { zido::lockserver::LockServer::Stop(); }

int Usage() {
    std::fprintf(stderr,
                 "usage: lockserver [--port N] [--idle-limit-ms N] [--max-connections N] "
                 "[--until-stdin-closes]\n");
    return 2;
}

// A number of the command line within [low, high], or -1.
long Number(const char* text, long low, long high) {
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || n < low || n > high) return -1;
    return n;
}

// Room for the descriptors of every connection served, as far as the system
// allows; beyond the cap new connections are closed by the server itself.
void AllowDescriptors(std::size_t connections) {
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return;
    rlim_t want = static_cast<rlim_t>(connections) + 32;
    if (r.rlim_cur >= want) return;
    r.rlim_cur = r.rlim_max == RLIM_INFINITY || r.rlim_max > want ? want : r.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &r);
}

}  // namespace

int main(int argc, char** argv) {
    zido::lockserver::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            long port = Number(argv[++i], 0, 65535);
            if (port < 0) return Usage();
            options.port = static_cast<std::uint16_t>(port);
        } else if (std::strcmp(argv[i], "--idle-limit-ms") == 0 && i + 1 < argc) {
            long ms = Number(argv[++i], 1, 24L * 3600 * 1000);
            if (ms < 0) return Usage();
            options.idle_limit_ms = static_cast<int>(ms);
        } else if (std::strcmp(argv[i], "--max-connections") == 0 && i + 1 < argc) {
            long n = Number(argv[++i], 1, 100000);
            if (n < 0) return Usage();
            options.max_connections = static_cast<std::size_t>(n);
        } else if (std::strcmp(argv[i], "--until-stdin-closes") == 0) {
            options.until_stdin_closes = true;
        } else {
            return Usage();
        }
    }

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    AllowDescriptors(options.max_connections);
    zido::lockserver::LockServer server;
    if (int rc = server.Start(options); rc != 0) {
        std::fprintf(stderr, "lockserver: cannot listen on 127.0.0.1:%u, error %d\n",
                     static_cast<unsigned>(options.port), rc);
        return 1;
    }
    std::printf("LISTEN %u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    server.Run();
    return 0;
}
