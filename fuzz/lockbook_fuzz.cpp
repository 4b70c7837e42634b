// The lock server's request parsing and lock book on a fuzzed series of
// requests from a few connections. Each line of the input is one request;
// its first byte picks the connection, or ends it.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "tools/lockserver/lockbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido::lockserver;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    LockBook book;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.empty()) continue;
        const auto pick = static_cast<unsigned char>(line[0]);
        const ConnectionId connection = pick % 4;
        if (pick >= 0xF0) {
            book.Drop(connection);
            continue;
        }
        ParseRequest(line.substr(1));
        if (book.Handle(connection, line.substr(1)).empty()) std::abort();
    }
    for (ConnectionId c = 0; c < 4; ++c) book.Drop(c);
    if (book.Count() != 0) std::abort();
    return 0;
}
