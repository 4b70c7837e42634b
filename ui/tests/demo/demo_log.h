// The log of an end-to-end demo: the demo's one argument names a file that
// gets one line per event, flushed at once so that the test reads it while
// the demo runs; an exception ends the log with "failed: " and its text.
#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include "services/codepage.h"

namespace zido::demo {

using LogLine = std::function<void(const std::string& utf8)>;

// Runs the demo with its log; the demo's exit code (2 for a wrong call).
inline int RunLogged(int argc, char** argv, const char* name, const std::function<int(const LogLine&)>& run) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <log file>\n", name);
        return 2;
    }
    std::FILE* log = std::fopen(argv[1], "w");
    if (!log) return 1;
    const LogLine line = [log](const std::string& text) {
        std::fprintf(log, "%s\n", text.c_str());
        std::fflush(log);
    };
    int rc = 1;
    try {
        rc = run(line);
    } catch (const std::exception& e) {
        line("failed: " + Cp1250ToUtf8(e.what()));
    }
    std::fclose(log);
    return rc;
}

}  // namespace zido::demo
