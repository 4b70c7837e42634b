// Opening, reading and closing a small record file (1,000 records of 21
// bytes) through tRecFile, beside the same file read with open(), read() and
// close(), with 0, 1,000 and 10,000 other files in both the working and the
// data folder: the look-ups of a name (its redirection file, its spelling on
// disk) should not grow with the files around it. DataPath and HostPath of a
// name that exists in another letter case are measured alone as well.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_folders.h"
#include "services/common/paths.h"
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

// The full path of a data file named in another letter case than on disk.
void BM_DataPathOtherCase(benchmark::State& state) {
    Folders folders(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string host = zido::HostPath(zido::DataPath("mlnar.dta"));
        benchmark::DoNotOptimize(host);
    }
}
BENCHMARK(BM_DataPathOtherCase)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
