// jobset: the stand-in for the suite's launcher, which writes the settings
// of "master.job" (a binary file of keys and values of 8 characters each).
//
//     jobset FOLDER KEY             prints the value of KEY
//     jobset FOLDER KEY VALUE ...   sets the keys; an empty VALUE ("") deletes
//
// FOLDER is the folder of the file (a station's working folder, or the data
// folder for the settings that every station of it shares). Keys and values
// are cut to 8 characters, as the file holds them. Examples: the lock server
// on 127.0.0.1 for every station of the data folder /srv/zido:
//
//     jobset /srv/zido SERVER1 127.0.0. SERVER2 1
#include <cstdio>
#include <string>

#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/jobstore.h"

namespace {

constexpr std::size_t kJobTextWidth = 8;

int Usage() {
    std::fprintf(stderr, "usage: jobset FOLDER KEY [VALUE [KEY VALUE]...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (argc > 3 && argc % 2 != 0)) return Usage();
    // The administrator names the folder whole: it is no station's path,
    // and the program's gate of writes (its working, data and program
    // folders) does not stand in its way.
    zido::os::GateWrites(nullptr);
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    const std::string file = folder + "master.job";
    if (argc == 3) {
        std::printf("%s\n", zido::Cp1250ToUtf8(zido::JobGetIn(folder, zido::Utf8ToCp1250(argv[2]))).c_str());
        return 0;
    }
    int rc = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = zido::Utf8ToCp1250(argv[i]), value = zido::Utf8ToCp1250(argv[i + 1]);
        if (key.size() > kJobTextWidth || value.size() > kJobTextWidth)
            std::fprintf(stderr, "jobset: %s is cut to 8 characters\n", key.size() > kJobTextWidth ? argv[i] : argv[i + 1]);
        zido::JobSetIn(folder, key, value);
        const std::string stored = zido::JobGetIn(folder, key.substr(0, kJobTextWidth));
        std::printf("%s: %s = %s\n", file.c_str(), zido::Cp1250ToUtf8(key.substr(0, kJobTextWidth)).c_str(),
                    zido::Cp1250ToUtf8(stored).c_str());
        if (stored != value.substr(0, kJobTextWidth) && !(value.find_first_not_of(' ') == std::string::npos && stored.empty()))
            rc = 1;
    }
    return rc;
}
