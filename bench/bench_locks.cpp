// Lock and unlock pairs through the lock table "FOT.tab" and through the lock
// server on loopback.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <thread>

#include "services/common/locks.h"
#include "services/common/startup.h"
#include "services/common/uClient.h"
#include "tools/lockserver/server.h"

namespace {

namespace fs = std::filesystem;

// A data folder of its own in the temporary folder, removed at the end.
struct DataFolder {
    fs::path dir;
    std::string file;
    DataFolder() {
        std::string tmpl = (fs::temp_directory_path() / "bench-locks-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in the string itself, so it needs a writable
        // buffer; it also creates the folder.
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        dir = tmpl;
        file = dir.string() + "/PR2000.DTA";
        // Only the name passed to the lock calls gets backslashes; dir keeps the system's form,
        // which the removal needs.
        for (char& c : file)
            if (c == '/') c = '\\';
    }
    ~DataFolder() {
        std::error_code ec;
        // The error_code form reports a failure in ec rather than throwing out of the destructor.
        fs::remove_all(dir, ec);
    }
};

zido::StationSettings Station(const std::string& server) {
    zido::StationSettings s;
    s.UserCode = "01";
    s.WorkFolder = "\\NOWHERE\\";
    s.LockServerAddress = server;
    return s;
}

void BM_LockTablePairs(benchmark::State& state) {
    DataFolder data;
    zido::ScopedSettings settings(Station(""));
    for (auto _ : state) {
        zido::LockDataFile(data.file, "W");
        zido::UnlockDataFile(data.file);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LockTablePairs)->Iterations(100000)->Unit(benchmark::kMillisecond);

void BM_LockServerPairs(benchmark::State& state) {
    DataFolder data;
    zido::lockserver::LockServer server;
    // Port 0 lets the system pick a free port, which server.Port() then gives to the client. A
    // failure returns here, before there is a thread to join.
    if (server.Start({0, false}) != 0) {
        state.SkipWithError("cannot listen on loopback");
        return;
    }
    std::thread serving([&] { server.Run(50); });
    zido::ScopedSettings settings(Station("127.0.0.1"));
    zido::fClient().SetPort(server.Port());
    // No return here: the loop is skipped, and the server thread still has to be stopped and
    // joined below.
    if (zido::fClient().Connect() != 0) state.SkipWithError("cannot connect");
    for (auto _ : state) {
        zido::LockDataFile(data.file, "W");
        zido::UnlockDataFile(data.file);
    }
    state.SetItemsProcessed(state.iterations());
    zido::fClient().Close();
    // Run must end before join can return, and the join must come before the server and the thread
    // object go out of scope.
    zido::lockserver::LockServer::Stop();
    serving.join();
}
BENCHMARK(BM_LockServerPairs)->Iterations(100000)->Unit(benchmark::kMillisecond);

}  // namespace
