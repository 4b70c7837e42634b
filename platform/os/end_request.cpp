#include "platform/os/end_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace zido::os {

namespace {

volatile std::sig_atomic_t g_requested = 0;
// The pipe a wait watches: one byte is written into it at a request.
int g_wake[2] = {-1, -1};

void Wake() {
    if (g_wake[1] < 0) return;
    const int saved = errno;  // a handler leaves errno as it found it
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_wake[1], &byte, 1);
    errno = saved;
}

extern "C" void OnEndSignal(int) {
    g_requested = 1;
    Wake();
}

}  // namespace

void CatchEndSignals() {
    if (g_wake[0] >= 0) return;
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted file calls go on; the wait for input watches the pipe.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}

bool EndRequested() { return g_requested != 0; }

void RequestEnd() {
    if (g_requested) return;
    g_requested = 1;
    Wake();
}

int EndWakeDescriptor() { return g_wake[0]; }

void ForgetEndRequest() {
    g_requested = 0;
    if (g_wake[0] < 0) return;
    char buffer[64];
    while (::read(g_wake[0], buffer, sizeof buffer) > 0) {
    }
}

}  // namespace zido::os
