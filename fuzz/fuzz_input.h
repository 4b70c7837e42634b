// Helpers shared by the fuzz harnesses: a reader over the fuzzer's bytes, and
// a working folder with a data folder made once per process in a temporary
// directory, where the harnesses write the file under test.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"

namespace zido::fuzz {

// Takes the fuzzer's bytes piece by piece; past the end it gives zeros and
// empty texts.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t Byte() {
        if (rest_.empty()) return 0;
        auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    // A text of up to max bytes, its length taken from the next byte.
    std::string_view Text(std::size_t max = 255) {
        std::size_t n = std::min<std::size_t>({Byte(), max, rest_.size()});
        std::string_view t = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return t;
    }
    // A text of up to 65535 bytes, its length taken from the next two bytes.
    std::string_view LongText() {
        std::size_t n = std::min<std::size_t>(std::size_t{Byte()} << 8 | Byte(), rest_.size());
        std::string_view t = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return t;
    }
    // Everything not taken yet.
    std::string_view Rest() {
        std::string_view t = rest_;
        rest_ = {};
        return t;
    }
    bool Empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// A temporary working folder with the data folder "data" named by
// "data.adr", station 12 of user 01 working there. Made at the first use and
// kept for the whole run (the fuzzer calls the harness many times); each
// Fresh() forgets every cache of the folder services and the files left by
// the previous input.
class Folder {
public:
    static Folder& Get() {
        static Folder folder;
        return folder;
    }

    void Fresh() {
        ReleaseAllLocks();
        ResetKeyFiles();
        ResetFolderCaches();
        ResetJobStore();
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().filename() != "data.adr" && entry.path().filename() != "data")
                std::filesystem::remove_all(entry.path());
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data"))
            std::filesystem::remove_all(entry.path());
    }

    // Writes a file below the working folder.
    void Write(const std::filesystem::path& rel, std::string_view content) const {
        std::filesystem::path p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    // The data folder in the program's spelling, with its trailing '\'.
    const std::string& Data() const { return data_; }

private:
    Folder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zido-fuzz-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) ::abort();
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
        std::filesystem::create_directories(dir_ / "data");
        data_ = Windows(dir_ / "data");
        Write("data.adr", data_ + "\r\n");
        Modules().Register(handover::kMessageSink, [](std::string_view) {});
        StationSettings s;
        s.UserCode = "01";
        s.UserNumber = 1;
        s.StationText = "12";
        s.WorkFolder = UpperCz(Windows(dir_));
        settings_.emplace(s);
        // The folder goes when the run ends; an input that crashes leaves it.
        std::atexit([] { Get().Remove(); });
    }

    void Remove() {
        ReleaseAllLocks();
        settings_.reset();
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(dir_, ec);
    }

    static std::string Windows(const std::filesystem::path& p) {
        std::string s = p.string();
        std::replace(s.begin(), s.end(), '/', '\\');
        if (s.back() != '\\') s += '\\';
        return s;
    }

    std::filesystem::path dir_;
    std::string data_;
    std::optional<ScopedSettings> settings_;
};

}  // namespace zido::fuzz
