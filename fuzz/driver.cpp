// A stand-in for the fuzzing engine where there is none (g++ builds): feeds
// the harness every file named on the command line (folders are walked) and,
// with no files or with --random, a fixed series of pseudo-random inputs, so
// that the harnesses are built and exercised by every build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Feed(const std::vector<std::uint8_t>& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); }

void FeedFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    Feed(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace

int main(int argc, char** argv) {
    int fed = 0;
    bool random = argc == 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--random") {
            random = true;
            continue;
        }
        std::filesystem::path p = argv[i];
        if (!std::filesystem::exists(p)) continue;
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) FeedFile(e.path()), ++fed;
        } else {
            FeedFile(p), ++fed;
        }
    }
    if (random) {
        // Mostly short inputs of printable bytes with separators, some of any byte.
        std::mt19937 gen(20240501);
        const std::string alphabet = "0123456789 .,-:;\"#$<>\r\nabcRWOIAp\\";
        for (int n = 0; n < 400; ++n, ++fed) {
            std::vector<std::uint8_t> bytes(gen() % (n < 300 ? 64 : 3000));
            const bool any = n % 3 == 0;
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(any ? gen() : alphabet[gen() % alphabet.size()]);
            Feed(bytes);
        }
    }
    std::printf("%d inputs run\n", fed);
    return 0;
}
