// Fails the build on an include that points upward between the layers of the
// source tree.
//
// The layers and their order are listed in layers.txt beside this program:
// core types <- platform <- services <- framework windows <- business
// folders <- program entry. A file may include its own folder's files and
// those of lower layers; a service that must show something takes a small
// interface that a higher layer installs, instead of including the window.
//
// Usage: check_layers <source root> [<layer table>]. Prints every offending
// include as file:line and exits 1 when there is any.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    std::string folder;
    int rank = 0;
};

// "deny <from> <to>": files below folder <from> may not include files below
// <to>, whatever the ranks say (the services and the window model).
struct Denial {
    std::string from, to;
};

struct Table {
    std::vector<Layer> layers;
    std::vector<Denial> denials;
};

Table ReadTable(const fs::path& file) {
    Table table;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first == "deny") {
            Denial d;
            if (words >> d.from >> d.to) table.denials.push_back(d);
            continue;
        }
        Layer layer{first, 0};
        if (words >> layer.rank) table.layers.push_back(layer);
    }
    return table;
}

bool Below(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The layer of a path relative to the root: the longest folder that holds
// it; nullptr for a path outside every layer.
const Layer* LayerOf(const std::vector<Layer>& layers, const std::string& path) {
    const Layer* best = nullptr;
    for (const Layer& layer : layers) {
        const std::string& f = layer.folder;
        if (Below(path, f) && (!best || f.size() > best->folder.size()))
            best = &layer;
    }
    return best;
}

// The quoted include of a line, or an empty text.
std::string QuotedInclude(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    std::size_t open = line.find('"', i + 7);
    if (open == std::string::npos) return {};
    std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: check_layers <source root> [<layer table>]\n";
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path table = argc > 2 ? fs::path(argv[2]) : root / "tools/check_layers/layers.txt";
    const Table read = ReadTable(table);
    const std::vector<Layer>& layers = read.layers;
    if (layers.empty()) {
        std::cerr << "check_layers: no layers in " << table << "\n";
        return 2;
    }
    int found = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (it->is_directory() && (name == ".git" || name == "build" || name.rfind("build-", 0) == 0)) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        const std::string ext = p.extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string rel = fs::relative(p, root).generic_string();
        const Layer* from = LayerOf(layers, rel);
        if (!from) continue;
        std::ifstream in(p);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string target = QuotedInclude(line);
            if (target.empty() || target.find('/') == std::string::npos) continue;
            bool denied = false;
            for (const Denial& d : read.denials)
                if (Below(rel, d.from) && Below(target, d.to)) {
                    std::cout << rel << ":" << number << ": " << d.from << " may not include " << target << "\n";
                    denied = true;
                }
            if (denied) {
                ++found;
                continue;
            }
            const Layer* to = LayerOf(layers, target);
            if (!to || to == from) continue;
            if (to->rank < from->rank) continue;
            std::cout << rel << ":" << number << ": " << from->folder << " includes " << target << " of "
                      << to->folder << ", which is not below it\n";
            ++found;
        }
    }
    if (found) std::cout << found << " include(s) point upward; see tools/check_layers/layers.txt\n";
    return found ? 1 : 0;
}
