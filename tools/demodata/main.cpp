// demodata: makes the demo company of the run command.
//
//     demodata FOLDER [PROGRAM-FOLDER [DATA-SET]]
//
// FOLDER is the station's working folder; its data folder is FOLDER/data.
// What is missing of them is made from the data set (by default demo.txt of
// the project) and the program folder's delivered lists (by default the
// project's resources/prog); a file that is there is never changed.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "services/codepage.h"
#include "tools/demodata/DemoData.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: demodata FOLDER [PROGRAM-FOLDER [DATA-SET]]\n");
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
    const zido::Result<std::vector<std::string>> made = zido::MakeDemoFolder(argv[1], programFolder, text.str());
    if (!made) {
        std::fprintf(stderr, "demodata: %s\n", zido::Cp1250ToUtf8(made.error()).c_str());
        return 1;
    }
    for (const std::string& name : made.value()) std::printf("demodata: %s/%s\n", argv[1], name.c_str());
    return 0;
}
