// 1,000,000 records of 21 bytes written and read through tRecFile, beside a
// plain sequential write and read of the same file with buffered stdio, and
// the sequential read beside read() in pieces of about 64 KB doing the same
// copy of each record.
#include <benchmark/benchmark.h>
#include <fcntl.h>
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

void BM_RecFileRead(benchmark::State& state) {
    Folders folders;
    WriteThroughRecFile(folders);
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

}  // namespace
