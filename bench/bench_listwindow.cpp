// A record-file list window over a file of 1,000,000 records of 28 bytes:
// the open (set-up and finish), the End key, and a search with F3 for a text
// in the last rows, which starts after the last row and so reads the whole
// list once before it finds the row; beside it the same text work for every
// row over reads of the file in pieces of about 64 KB, the floor of the
// search.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "bench/bench_folders.h"
#include "services/pstr.h"
#include "services/records/RecordFields.h"
#include "services/records/SoubFields.h"
#include "ui/soub/Soub.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1000000;

#pragma pack(push, 1)
struct tInsurer {
    zido::PStr<2> code;
    zido::PStr<20> name;
    zido::PStr<3> abbr;
};
#pragma pack(pop)
static_assert(sizeof(tInsurer) == 28);

constexpr zido::RecordField kInsurerFields[] = {
    {.offset = offsetof(tInsurer, code), .caption = "Kod", .mask = "P", .width = 2, .row = 2},
    {.offset = offsetof(tInsurer, name), .caption = "Nazev", .mask = "X", .width = 20, .row = 3},
    {.offset = offsetof(tInsurer, abbr), .caption = "Zkratka", .mask = "X", .width = 3, .row = 4},
};
ZIDO_RECORD_FIELDS(tInsurer, kInsurerFields);

// The benchmark folders with the data file "zdravpoj.dta" of numbered records.
struct Folders : zido::bench::BenchFolders {
    Folders() : BenchFolders("bench-listwindow") {
        std::ofstream out(root / "data" / "zdravpoj.dta", std::ios::binary);
        for (int i = 1; i <= kRecords; ++i) {
            tInsurer r;
            char code[3], name[21];
            std::snprintf(code, sizeof code, "%02d", i % 100);
            std::snprintf(name, sizeof name, "Pojistovna %-9d", i);
            r.code = code;
            r.name = name;
            r.abbr = "ABC";
            out.write(reinterpret_cast<const char*>(&r), sizeof r);
        }
    }
};

Folders& Data() {
    static Folders folders;
    return folders;
}

class TfBench : public zido::TfSoub {
public:
    TfBench() : TfSoub("fBench") {}
    void Open() {
        DeclareFields(kInsurerFields);
        UseRecordBuffers(rec_, shown_);
        Setup({.file = "zdravpoj.dta",
               .listCaption = " Pojistovny ",
               .listKeyLine = " Esc=konec",
               .editCaption = " Pojistovna ",
               .editKeyLine = " F2=zapis ",
               .list = {17, 8, 62, 24},
               .edit = {20, 16, 59, 22},
               .listColour = 0xD0FFD0,
               .editColour = 0xD0FFD0});
    }

private:
    tInsurer rec_{}, shown_{};
};

void BM_OpenAndFinish(benchmark::State& state) {
    Data();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    TfBench w;
    for (auto _ : state) {
        w.Open();
        benchmark::DoNotOptimize(w.GetRowCount());
        w.Finish();
        zido::ResetKeyFiles();
    }
}
BENCHMARK(BM_OpenAndFinish)->Unit(benchmark::kMillisecond);

void BM_EndKey(benchmark::State& state) {
    Data();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    TfBench w;
    w.Open();
    for (auto _ : state) {
        script.Key(zido::forms::kVkEnd).Key(zido::forms::kVkHome).Key(zido::forms::kVkEscape);
        w.ShowModal();
    }
    w.Finish();
    zido::ResetKeyFiles();
}
BENCHMARK(BM_EndKey)->Unit(benchmark::kMillisecond);

void BM_SearchInTheLastRows(benchmark::State& state) {
    Data();
    zido::forms::ScriptFrontEnd script;
    zido::forms::Application app(script);
    TfBench w;
    w.Open();
    for (auto _ : state) {
        int found = 0;
        script.Key(zido::forms::kVkEnd)
            .Key(zido::forms::FunctionKey(3))
            .Type("Pojistovna 999990")
            .Key(zido::forms::FunctionKey(3))
            .Then([&] { found = w.GetCurrentRow(); })
            .Key(zido::forms::kVkEscape);
        w.ShowModal();
        if (found != 999990) state.SkipWithError("the search did not find row 999,990");
    }
    w.Finish();
    zido::ResetKeyFiles();
}
BENCHMARK(BM_SearchInTheLastRows)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The search's floor: rows 1 .. 999,990 read in pieces of whole records of
// about 64 KB, each row's text made as the search makes it (the columns as
// the list shows them, each followed by a blank, without diacritics in upper
// case) and searched for the same text.
void BM_SearchOverBlockReads(benchmark::State& state) {
    Folders& folders = Data();
    std::vector<zido::tSoubField> fields;
    for (const zido::RecordField& f : kInsurerFields) fields.push_back(zido::MakeSoubField(f));
    const std::string wanted = zido::UpperCz(zido::StripDiacritics("Pojistovna 999990"));
    const std::string path = (folders.root / "data" / "zdravpoj.dta").string();
    std::vector<char> piece(64 * 1024 / sizeof(tInsurer) * sizeof(tInsurer));
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) std::abort();
        int found = 0, row = 0;
        std::string text;
        off_t at = 0;
        ssize_t got = 0;
        while (found == 0 && (got = ::pread(fd, piece.data(), piece.size(), at)) > 0) {
            at += got;
            for (ssize_t r = 0; r + static_cast<ssize_t>(sizeof(tInsurer)) <= got; r += sizeof(tInsurer)) {
                ++row;
                text.clear();
                for (const std::string& column :
                     zido::FormatRecordColumns(fields, {piece.data() + r, sizeof(tInsurer)})) {
                    text += column;
                    text += ' ';
                }
                text = zido::UpperCz(zido::StripDiacritics(text));
                if (text.find(wanted) != std::string::npos) {
                    found = row;
                    break;
                }
            }
        }
        ::close(fd);
        if (found != 999990) state.SkipWithError("the search did not find row 999,990");
    }
}
BENCHMARK(BM_SearchOverBlockReads)->Unit(benchmark::kMillisecond);

}  // namespace
