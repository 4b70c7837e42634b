// The floor of a step that reads files and writes others: its inputs read
// whole into fresh memory, and every file the step writes, found by one run
// of the step, written once whole beside its place and put there (synced,
// as the step's own writes are) out of one warm buffer. The outputs are the
// files of the benchmark's folders that one run made, replaced or changed.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/os/files.h"
#include "services/common/fileops.h"

namespace zido::bench {

class StepFloor {
public:
    // Runs the step once to find what it writes; `inputs` are program paths.
    StepFloor(const std::filesystem::path& root, std::vector<std::string> inputs, const std::function<void()>& step)
        : inputs_(std::move(inputs)) {
        const auto before = Files(root);
        step();
        std::size_t largest = 0;
        for (const auto& [path, now] : Files(root)) {
            const auto was = before.find(path);
            if (was != before.end() && was->second == now) continue;
            const auto size = static_cast<std::size_t>(std::get<0>(now));
            outputs_.push_back({path, size});
            largest = std::max(largest, size);
        }
        buffer_.assign(largest, 'x');
    }

    // One pass of the floor; false when a file could not be read or written.
    bool Run() const {
        bool ok = true;
        for (const std::string& input : inputs_) {
            std::string bytes;
            ok = ReadWholeFile(input, bytes) == 0 && ok;
            benchmark::DoNotOptimize(bytes.data());
        }
        for (const Output& o : outputs_)
            ok = os::WriteFileReplacing(o.path, std::string_view(buffer_.data(), o.size)) == 0 && ok;
        return ok;
    }

    std::size_t OutputCount() const { return outputs_.size(); }

    // Leaves out the outputs whose path ends so: another part of the floor
    // writes them.
    void Leave(std::string_view ending) {
        std::erase_if(outputs_, [ending](const Output& o) { return o.path.ends_with(ending); });
    }

private:
    struct Output {
        std::string path;
        std::size_t size;
    };
    // Size, modification time and file number of every file under the root.
    using Stamp = std::tuple<std::uintmax_t, std::int64_t, std::uintmax_t>;
    static std::map<std::string, Stamp> Files(const std::filesystem::path& root) {
        std::map<std::string, Stamp> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            struct stat st {};
            if (::stat(entry.path().c_str(), &st) != 0) continue;
            files[entry.path().string()] = {static_cast<std::uintmax_t>(st.st_size),
                                            std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec,
                                            static_cast<std::uintmax_t>(st.st_ino)};
        }
        return files;
    }

    std::vector<std::string> inputs_;
    std::vector<Output> outputs_;
    std::string buffer_;
};

}  // namespace zido::bench
