// A station of a shared data folder for the tests that run the real program
// under tmux: "work" holds "data.adr", which names "data", and the station's
// settings (user 01 on station 1), so that the files of the data folder are
// locked in its "FOT.tab".
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "services/common/jobstore.h"

namespace zido::testing {

struct SharedStation {
    std::filesystem::path data, work;
};

// The station in a folder (a tmux session's).
inline SharedStation MakeSharedStation(const std::filesystem::path& folder) {
    const SharedStation s{folder / "data", folder / "work"};
    std::filesystem::create_directories(s.data);
    std::filesystem::create_directories(s.work);
    std::ofstream(s.work / "data.adr", std::ios::binary) << s.data.string() << "/\r\n";
    JobSetIn(s.work.string() + "/", "UZIVATEL", "01");
    JobSetIn(s.work.string() + "/", "POCITAC", "1");
    return s;
}

// The whole content of a file; empty when it is missing.
inline std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace zido::testing
