// The folders of a benchmark: a temporary working folder made current, with
// "data.adr" naming a data folder beside it, station 1 of user 01; the
// previous current folder comes back and everything is removed at the end,
// unless kept (a run that failed, left for a look).
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/startup.h"

namespace zido::bench {

// A record file's bytes: the records as they lie in memory.
template <class T>
std::string BytesOf(const std::vector<T>& records) {
    return {reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T)};
}

// A number printed by a printf format (personal numbers, centres, codes),
// at most fifteen characters.
inline std::string Text(const char* format, int n) {
    char text[16];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

struct BenchFolders {
    std::filesystem::path root, old;
    bool keep = false;
    ScopedSettings settings{Station()};

    explicit BenchFolders(const char* name) {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        root = tmpl;
        // ZIDO_BENCH_KEEP keeps the folders, to compare what two builds wrote.
        if (std::getenv("ZIDO_BENCH_KEEP") != nullptr) {
            keep = true;
            std::fprintf(stderr, "kept: %s\n", tmpl.c_str());
        }
        fs::create_directories(root / "work");
        fs::create_directories(root / "data");
        std::string data = (root / "data").string() + "/";
        for (char& c : data)
            if (c == '/') c = '\\';
        std::ofstream(root / "work" / "data.adr") << data << "\r\n";
        old = fs::current_path();
        fs::current_path(root / "work");
        ResetFolderCaches();
    }
    ~BenchFolders() {
        std::filesystem::current_path(old);
        ResetKeyFiles();
        ResetFolderCaches();
        std::error_code ec;
        if (!keep) std::filesystem::remove_all(root, ec);
    }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

    static StationSettings Station() {
        StationSettings s;
        s.UserCode = "01";
        s.StationText = "1";
        return s;
    }
};

}  // namespace zido::bench
