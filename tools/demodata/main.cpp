// demodata: makes the demo company of the run command.
//
//     demodata [--history] FOLDER [PROGRAM-FOLDER [DATA-SET]]
//
// FOLDER is the station's working folder; its data folder is FOLDER/data.
// What is missing of them is made from the data set (by default demo.txt of
// the project) and the program folder's delivered lists (by default the
// project's resources/prog), on the current month; a file that is there is
// never changed.
//
// With --history FOLDER (missing or empty) becomes the company after its
// year, run through the main window (see DemoHistory.h). The run takes
// today's date once and lets its own time pass only as the presses do, so
// nothing waits.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/os/clock.h"
#include "services/codepage.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoHistory.h"
#include "tools/demodata/DemoYear.h"

int main(int argc, char** argv) {
    const bool history = argc > 1 && std::string_view(argv[1]) == "--history";
    if (history) --argc, ++argv;
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: demodata [--history] FOLDER [PROGRAM-FOLDER [DATA-SET]]\n");
        return 2;
    }
    const std::string programFolder = argc > 2 ? argv[2] : ZIDO_PROGRAM_FOLDER;
    const std::string dataSet = argc > 3 ? argv[3] : ZIDO_DEMO_DATA_SET;
    std::ifstream in(dataSet, std::ios::binary);
    std::ostringstream text;
    if (!(in && text << in.rdbuf())) {
        std::fprintf(stderr, "demodata: %s cannot be read\n", dataSet.c_str());
        return 1;
    }
    // The folder as named here: the making may change the current folder.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(argv[1], ec);
    zido::os::ManualClock clock(zido::os::CurrentClock().Now());
    zido::os::ScopedClock useClock(clock);
    const zido::Result<std::vector<std::string>> made =
        history ? zido::MakeDemoHistoryFolder(argv[1], programFolder, text.str())
                : zido::MakeDemoFolder(argv[1], programFolder, text.str());
    if (!made) {
        std::fprintf(stderr, "demodata: %s\n", zido::Cp1250ToUtf8(made.error()).c_str());
        return 1;
    }
    // The demo's station backs up to its disk C: and writes its outputs
    // there: without its own drives that disk is this machine's root.
    // Drives a folder maps already are its own.
    if (!history && !ec && !std::filesystem::exists(folder / "drives.map", ec))
        if (const zido::Status drives = zido::WriteDemoDrives(folder.string(), folder.string()); !drives) {
            std::fprintf(stderr, "demodata: %s\n", zido::Cp1250ToUtf8(drives.error()).c_str());
            return 1;
        }
    // The files made, or with --history the messages the run showed.
    for (const std::string& line : made.value()) {
        if (history)
            std::printf("demodata: %s\n", zido::Cp1250ToUtf8(line).c_str());
        else
            std::printf("demodata: %s/%s\n", argv[1], line.c_str());
    }
    return 0;
}
