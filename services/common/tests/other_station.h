// Another station (user 02) in the lock table of a data folder, for tests of
// what one station does while another holds a file: its entry in FOT.tab,
// and its marker file held open while it works, as a running station's is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/os/files.h"

namespace zido::testing {

class OtherStation {
public:
    // Enters a lock of the name ('R' or 'W') in the first free entry of the
    // table and opens the station's marker.
    void Holds(const std::filesystem::path& dataFolder, const std::string& name, char mode);
    // Lets go of every entry of the station.
    void Ends(const std::filesystem::path& dataFolder);

private:
    std::optional<os::File> marker_;
};

}  // namespace zido::testing
