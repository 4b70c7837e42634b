// Routines shared by the files of the stored-reports list, not by its users.
#pragma once

#include <string>
#include <string_view>

namespace zido {

// The scrambling of a partner file, when the company-data subsystem has
// installed it; false when it has not.
bool ScramblePartners(std::string_view file);
// The error box of a maintenance command: 'Err     2 C:\ZIDO\listw.tab'.
void ShowFileError(int code, std::string_view path);
// The error code behind a file that could not be read.
int ReadFailure(std::string_view path);

// The titles of the reports: "listw.tab" of the program folder, as
// delivered, and the data folder's "listw.tab", which the list's own
// commands (the names of invoice archives, the joined archives) write,
// since the program folder is only read. A title of the data folder's file
// wins over the program folder's.
inline constexpr std::string_view kTitleFile = "listw.tab";
std::string DeliveredTitlesPath();
std::string OwnTitlesPath();

}  // namespace zido
