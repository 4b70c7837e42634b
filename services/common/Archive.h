// Packing and unpacking a backup set with the archiver (Debian's "arj"),
// started hidden; the archiver's exit status decides, never a guess.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zido {

// The archiver program started for the sets.
inline constexpr const char* kArchiverProgram = "arj";

// Packs every file of the folder (a path on this machine) into the archive,
// without folder names. Returns the archiver's exit status (0 = done).
int PackFolder(const std::string& hostArchive, const std::string& hostFolder);
// What the unpacking of an archive gave: the archiver's exit status (0 =
// done) and the files it found damaged (a wrong checksum, a file cut short
// by the archive's end), in the order it met them.
struct UnpackOutcome {
    int status = 0;
    std::vector<std::string> damaged;
};
// Unpacks every file of the archive into the folder, replacing what is
// there.
UnpackOutcome UnpackArchive(const std::string& hostArchive, const std::string& hostFolder);
// The files the archiver's report of an unpacking or a test names as not
// taken whole: each line of a file ("Extracting NAME ...", "Testing NAME
// ...") that does not end in "OK".
std::vector<std::string> DamagedFilesOf(std::string_view report);

}  // namespace zido
