// 1,000,000 records of 21 bytes written and read through tRecFile, beside a
// plain sequential write and read of the same file with buffered stdio, and
// the sequential read beside read() in pieces of about 64 KB doing the same
// copy of each record.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/common/paths.h"
#include "services/common/recfile.h"
#include "bench/bench_folders.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1000000;
constexpr int kSize = 21;

struct Rec {
    char bytes[kSize];
};

// The benchmark folders and the plain file the stdio runs use.
struct Folders : zido::bench::BenchFolders {
    std::string plain;
    Folders() : BenchFolders("bench-recfile") {
        plain = (root / "data" / "MLNAR.DTA").string();
    }
};

void WriteThroughRecFile(Folders&) {
    zido::tRecFile f;
    if (!zido::RecFileOpen(f, "MLNAR.DTA", 'O', kSize)) std::abort();
    Rec r{};
    for (int i = 0; i < kRecords; ++i) {
        std::memcpy(r.bytes, &i, sizeof i);
        zido::RecFileWrite(f, &r);
    }
    zido::RecFileClose(f);
}

void BM_RecFileWrite(benchmark::State& state) {
    Folders folders;
    for (auto _ : state) WriteThroughRecFile(folders);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_RecFileWrite)->Unit(benchmark::kMillisecond);

// Opens the record file, reads every record and closes it: a sum of the
// records' first bytes, so that the reads are not left out.
long ReadThroughRecFile(const char* name) {
    zido::tRecFile f;
    if (!zido::RecFileOpen(f, name, 'I', kSize)) std::abort();
    Rec r;
    long sum = 0;
    while (!zido::RecFileEof(f)) {
        zido::RecFileRead(f, &r);
        sum += r.bytes[0];
    }
    zido::RecFileClose(f);
    return sum;
}

void BM_RecFileRead(benchmark::State& state) {
    Folders folders;
    WriteThroughRecFile(folders);
    for (auto _ : state) benchmark::DoNotOptimize(ReadThroughRecFile("MLNAR.DTA"));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_RecFileRead)->Unit(benchmark::kMillisecond);

void BM_PlainWrite(benchmark::State& state) {
    Folders folders;
    for (auto _ : state) {
        std::FILE* f = std::fopen(folders.plain.c_str(), "wb");
        Rec r{};
        for (int i = 0; i < kRecords; ++i) {
            std::memcpy(r.bytes, &i, sizeof i);
            std::fwrite(&r, kSize, 1, f);
        }
        std::fclose(f);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
    Folders folders;
    WriteThroughRecFile(folders);
    for (auto _ : state) {
        std::FILE* f = std::fopen(folders.plain.c_str(), "rb");
        Rec r;
        long sum = 0;
        while (std::fread(&r, kSize, 1, f) == 1) sum += r.bytes[0];
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// The floor of a sequential read: read() in pieces of whole records of about
// 64 KB, each record copied out of the piece as RecFileRead copies it.
void BM_ReadInPieces(benchmark::State& state) {
    Folders folders;
    WriteThroughRecFile(folders);
    std::vector<char> piece(64 * 1024 / kSize * kSize);
    for (auto _ : state) {
        const int fd = ::open(folders.plain.c_str(), O_RDONLY);
        if (fd < 0) std::abort();
        Rec r;
        long sum = 0;
        ssize_t got = 0;
        while ((got = ::read(fd, piece.data(), piece.size())) > 0) {
            for (ssize_t at = 0; at + kSize <= got; at += kSize) {
                std::memcpy(&r, piece.data() + at, kSize);
                // The copy is made, as the caller's record is filled.
                benchmark::DoNotOptimize(r);
                sum += r.bytes[0];
            }
        }
        ::close(fd);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadInPieces)->Unit(benchmark::kMillisecond);

// A small file opened, read whole and closed through tRecFile: 1,000
// records, with the lock-table entry and the protocol lines of the open and
// the close.
constexpr int kSmallRecords = 1000;

struct SmallFolders : Folders {
    SmallFolders() {
        zido::tRecFile f;
        if (!zido::RecFileOpen(f, "MLSMALL.DTA", 'O', kSize)) std::abort();
        Rec r{};
        for (int i = 0; i < kSmallRecords; ++i) zido::RecFileWrite(f, &r);
        zido::RecFileClose(f);
    }
};

void BM_SmallOpenReadClose(benchmark::State& state) {
    SmallFolders folders;
    for (auto _ : state) benchmark::DoNotOptimize(ReadThroughRecFile("MLSMALL.DTA"));
    state.SetItemsProcessed(state.iterations() * kSmallRecords);
}
BENCHMARK(BM_SmallOpenReadClose)->Unit(benchmark::kMicrosecond);

// Its floor, the 19 system calls such an open, read and close cannot do
// without, on files kept open as the program keeps the lock table and the
// protocol: the lock-table entry written under the table's lock and taken
// out again (the table read for the other holders each time), a protocol
// line at the open and one at the close (under the protocol's lock, at the
// protocol's end), and the data file opened, locked, measured, read whole
// and closed. With the argument 1 also the six checks the program makes: the
// kept lock table and protocol still the files at their paths before each
// use (another station may have replaced them), and the working folder
// looked at for a redirection file after each release.
void BM_SmallOpenReadCloseFloor(benchmark::State& state) {
    SmallFolders folders;
    const bool checked = state.range(0) != 0;
    const std::string data = (folders.root / "data" / "MLSMALL.DTA").string();
    const std::string tablePath = (folders.root / "data" / "FLOOR.TAB").string();
    const std::string protocolPath = (folders.root / "data" / "FLOOR.PRT").string();
    const int table = ::open(tablePath.c_str(), O_RDWR | O_CREAT, 0644);
    const int protocol = ::open(protocolPath.c_str(), O_RDWR | O_CREAT, 0644);
    struct stat seen{};
    // With the checks: before each use of the kept lock table and protocol,
    // whether they are still the files at their paths, and after each
    // release whether a redirection file appeared in the working folder.
    const auto check = [&](const std::string& path) {
        if (checked) ::stat(path.c_str(), &seen);
    };
    if (table < 0 || protocol < 0) std::abort();
    char entry[64] = {};
    char holders[4096];
    char line[80] = {};
    std::vector<char> content(kSmallRecords * kSize);
    off_t at = 0;
    for (auto _ : state) {
        ::flock(table, LOCK_EX);
        check(tablePath);
        if (::pread(table, holders, sizeof holders, 0) < 0) std::abort();
        if (::pwrite(table, entry, sizeof entry, 0) != sizeof entry) std::abort();
        ::flock(table, LOCK_UN);
        ::flock(protocol, LOCK_EX);
        check(protocolPath);
        if (::pwrite(protocol, line, sizeof line, at) != sizeof line) std::abort();
        at += sizeof line;
        ::flock(protocol, LOCK_UN);
        const int fd = ::open(data.c_str(), O_RDONLY);
        if (fd < 0) std::abort();
        ::flock(fd, LOCK_SH);
        struct stat st{};
        ::fstat(fd, &st);
        if (::read(fd, content.data(), content.size()) != static_cast<ssize_t>(st.st_size)) std::abort();
        Rec r;
        long sum = 0;
        for (int i = 0; i < kSmallRecords; ++i) {
            std::memcpy(&r, content.data() + i * kSize, kSize);
            benchmark::DoNotOptimize(r);
            sum += r.bytes[0];
        }
        ::close(fd);
        ::flock(table, LOCK_EX);
        check(tablePath);
        if (::pread(table, holders, sizeof holders, 0) < 0) std::abort();
        if (::pwrite(table, entry, sizeof entry, 0) != sizeof entry) std::abort();
        ::flock(table, LOCK_UN);
        check(".");
        ::flock(protocol, LOCK_EX);
        check(protocolPath);
        if (::pwrite(protocol, line, sizeof line, at) != sizeof line) std::abort();
        at += sizeof line;
        ::flock(protocol, LOCK_UN);
        check(".");
        benchmark::DoNotOptimize(sum);
    }
    ::close(table);
    ::close(protocol);
    state.SetItemsProcessed(state.iterations() * kSmallRecords);
}
BENCHMARK(BM_SmallOpenReadCloseFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
