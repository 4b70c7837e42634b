// lockserver: the stand-in for the suite's lock server.
//
//     lockserver [--port N] [--until-stdin-closes]
//
// Listens on 127.0.0.1, port 5050 unless another is given (0 takes a free
// one), and prints "LISTEN <port>" on standard output once it accepts
// connections. It ends on SIGTERM or SIGINT, and with --until-stdin-closes
// also when its standard input ends, so that a test that started it through
// a pipe never leaves it behind.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/lockserver/server.h"

namespace {

void OnSignal(int) { zido::lockserver::LockServer::Stop(); }

int Usage() {
    std::fprintf(stderr, "usage: lockserver [--port N] [--until-stdin-closes]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    zido::lockserver::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) return Usage();
            options.port = static_cast<std::uint16_t>(port);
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
