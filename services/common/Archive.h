// Packing and unpacking a backup set with the archiver (Debian's "arj"),
// started hidden; the archiver's exit status decides, never a guess.
#pragma once

#include <string>

namespace zido {

// The archiver program started for the sets.
inline constexpr const char* kArchiverProgram = "arj";

// Packs every file of the folder (a path on this machine) into the archive,
// without folder names. Returns the archiver's exit status (0 = done).
int PackFolder(const std::string& hostArchive, const std::string& hostFolder);
// Unpacks every file of the archive into the folder, replacing what is
// there. Returns the archiver's exit status (0 = done).
int UnpackArchive(const std::string& hostArchive, const std::string& hostFolder);

}  // namespace zido
