// Routines shared by the files of the stored-reports list, not by its users.
#pragma once

#include <string_view>

namespace zido {

// The scrambling of the marked business partners of a partner file, when
// the company-data subsystem has installed it.
void ScramblePartners(std::string_view file);
// The error box of a maintenance command: 'Err     2 C:\ZIDO\listw.tab'.
void ShowFileError(int code, std::string_view path);
// The error code behind a file that could not be read.
int ReadFailure(std::string_view path);

}  // namespace zido
