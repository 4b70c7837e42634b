// Opening, reading and closing a small record file (1,000 records of 21
// bytes) through tRecFile, beside the same file read with open(), read() and
// close(), with 0, 1,000 and 10,000 other files in both the working and the
// data folder: the look-ups of a name (its redirection file, its spelling on
// disk) should not grow with the files around it. DataPath and HostPath of a
// name that exists in another letter case are measured alone as well, so
// is the path of each new file of a series written into one folder, and so
// is one protocol line.
//
// A second baseline issues only the system calls that an open, read and close
// of the record file must make between stations (see BM_SystemCallsAlone):
// what is left between it and tRecFile is the program's own work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/recfile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1000;
constexpr int kSize = 21;

struct Rec {
    char bytes[kSize];
};

// The benchmark folders with `others` empty files in both the working and
// the data folder, and the record file "MLNAR.DTA" in the data folder.
struct Folders : zido::bench::BenchFolders {
    std::string plain;
    explicit Folders(int others) : BenchFolders("bench-paths") {
        for (const char* sub : {"work", "data"})
            for (int i = 0; i < others; ++i) std::ofstream(root / sub / ("OTHER" + std::to_string(i) + ".DTA"));
        plain = (root / "data" / "MLNAR.DTA").string();
        std::vector<char> content(static_cast<std::size_t>(kRecords) * kSize, 'x');
        std::ofstream(plain, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
    }
};

void BM_OpenReadClose(benchmark::State& state) {
    Folders folders(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zido::tRecFile f;
        if (!zido::RecFileOpen(f, "MLNAR.DTA", 'I', kSize)) std::abort();
        Rec r;
        long sum = 0;
        while (!zido::RecFileEof(f)) {
            zido::RecFileRead(f, &r);
            sum += r.bytes[0];
        }
        zido::RecFileClose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_OpenReadClose)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PlainOpenReadClose(benchmark::State& state) {
    Folders folders(static_cast<int>(state.range(0)));
    std::vector<char> buffer(static_cast<std::size_t>(kRecords) * kSize);
    for (auto _ : state) {
        int fd = ::open(folders.plain.c_str(), O_RDONLY);
        if (fd < 0) std::abort();
        long sum = 0;
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        for (ssize_t i = 0; i < got; i += kSize) sum += buffer[static_cast<std::size_t>(i)];
        ::close(fd);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainOpenReadClose)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The system calls of one open, read and close of the record file in mode
// 'I' with the lock table and the protocol kept open, issued directly: the
// look-up of a redirection file in the working folder, the lock (claim of
// the table, check that the path still names it, read, write, release),
// the file's spelling, its open with its sharing claim and size, the
// protocol line (redirection, spelling, claim, check with the size, write,
// release), the read, the count at the close and the close, the unlock and
// the second protocol line.
void BM_SystemCallsAlone(benchmark::State& state) {
    Folders folders(static_cast<int>(state.range(0)));
    const std::string data = (folders.root / "data").string() + "/";
    const std::string table_path = data + "FOT.tab", protocol_path = data + "PROTOKOL.PRT";
    char table[1980] = {};
    int table_fd = ::open(table_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    int protocol_fd = ::open(protocol_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (table_fd < 0 || protocol_fd < 0 || ::pwrite(table_fd, table, sizeof table, 0) != sizeof table) std::abort();
    std::vector<char> buffer(static_cast<std::size_t>(kRecords) * kSize);
    struct stat st{};
    auto lock_step = [&] {
        ::flock(table_fd, LOCK_EX | LOCK_NB);
        ::stat(table_path.c_str(), &st);
        benchmark::DoNotOptimize(::pread(table_fd, table, sizeof table, 0));
        benchmark::DoNotOptimize(::pwrite(table_fd, table, sizeof table, 0));
        ::flock(table_fd, LOCK_UN);
    };
    auto protocol_line = [&] {
        ::stat(".", &st);
        ::lstat(protocol_path.c_str(), &st);
        ::flock(protocol_fd, LOCK_EX | LOCK_NB);
        ::stat(protocol_path.c_str(), &st);
        char line[80] = "line";
        benchmark::DoNotOptimize(::pwrite(protocol_fd, line, sizeof line, st.st_size));
        ::flock(protocol_fd, LOCK_UN);
    };
    for (auto _ : state) {
        ::stat(".", &st);
        lock_step();
        ::lstat(folders.plain.c_str(), &st);
        int fd = ::open(folders.plain.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) std::abort();
        ::fstat(fd, &st);
        ::flock(fd, LOCK_SH | LOCK_NB);
        ::fstat(fd, &st);
        protocol_line();
        long sum = 0;
        ssize_t got = ::pread(fd, buffer.data(), buffer.size(), 0);
        for (ssize_t i = 0; i < got; i += kSize) sum += buffer[static_cast<std::size_t>(i)];
        ::fstat(fd, &st);
        ::close(fd);
        lock_step();
        protocol_line();
        benchmark::DoNotOptimize(sum);
    }
    ::close(table_fd);
    ::close(protocol_fd);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_SystemCallsAlone)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One line of the protocol of the data folder.
void BM_ProtocolLine(benchmark::State& state) {
    Folders folders(0);
    for (auto _ : state) zido::WriteProtocol("OpenI MLNAR.DTA                  1000");
}
BENCHMARK(BM_ProtocolLine)->Unit(benchmark::kMicrosecond);

// The full path of a data file named in another letter case than on disk.
void BM_DataPathOtherCase(benchmark::State& state) {
    Folders folders(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string host = zido::HostPath(zido::DataPath("mlnar.dta"));
        benchmark::DoNotOptimize(host);
    }
}
BENCHMARK(BM_DataPathOtherCase)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The full path of the next new file of a series written one after another
// into the data folder (the payslips of a month): the folder has changed at
// each look-up. Its files are made outside the timing.
void BM_DataPathOfTheNextNewFile(benchmark::State& state) {
    Folders folders(static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        std::string host = zido::HostPath(zido::DataPath("NEXT" + std::to_string(n++) + ".DTA"));
        benchmark::DoNotOptimize(host);
        state.PauseTiming();
        std::ofstream{host};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DataPathOfTheNextNewFile)->Arg(0)->Arg(1000)->Arg(10000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The full path of a data file that does not exist yet (a new file).
void BM_DataPathMissing(benchmark::State& state) {
    Folders folders(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string host = zido::HostPath(zido::DataPath("NEW.DTA"));
        benchmark::DoNotOptimize(host);
    }
}
BENCHMARK(BM_DataPathMissing)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
