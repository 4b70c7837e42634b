// Another station (user 02) in the lock table of a data folder, for tests of
// what one station does while another holds a file: its entry in FOT.tab,
// and its marker file held open while it works, as a running station's is.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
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

// Watches the changes of files in this process (those of the lock table's
// markers left out) and kills it before the change numbered `at`, counted
// from 1 from the call; 0 stops watching.
void KillAtFileChange(int at);

// Runs the body in a process of its own as station 02 (user code "02" and
// number 2 in a copy of this station's settings) and waits for it; the
// result is the process's exit code, the body's result, or -1 when the
// process could not be made or did not end normally.
int RunAsStation02(const std::function<int()>& body);
// The same without waiting: the process of station 02 (-1 when it could
// not be made), whose result WaitForStation waits for and gives. A process
// still running kStationBound after the wait began is ended: the test
// fails (-1) instead of hanging.
int StartAsStation02(const std::function<int()>& body);
inline constexpr std::chrono::seconds kStationBound{120};
int WaitForStation(int process);

}  // namespace zido::testing
