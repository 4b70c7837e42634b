// Folders of the program and the full paths of its files.
//
// The program works in three folders: the station's working folder (the
// current folder at start), the shared data folder and the program folder.
// The data and program folders are named by the first line of the address
// files "data.adr" and "prog.adr" in the working folder; one data file can be
// sent elsewhere by a redirection file named by a caret before its name
// ("^MZHM.DTA"). Every module asks here for the path of the file it opens.
//
// Paths are texts in code page 1250 written the Windows way ('F:\ZIDO\MZ.PAR');
// HostPath turns such a text into the path of the file on this machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/paths.h"
#include "services/common/Result.h"

namespace zido {

// Full path of a data file. A leading '\' is dropped; '=' before a path makes
// it literal; a redirection file '^' + name sends the file elsewhere;
// otherwise the data folder (read once per run) is put in front. DataPath("")
// is the data folder itself with its trailing '\', or an empty text when
// there is no "data.adr" (the working folder). A "data.adr" that exists but
// cannot be read, or holds no usable folder, ends the program (FatalExit).
// For names that do not come from the program itself use CheckedDataPath.
std::string DataPath(std::string_view name);
// DataPath of a name that comes from outside the program's own code (a
// record, a copy folder, typed text): refused, with the text of the refusal,
// when it could lead out of the data folder ('=' before a full path, a drive,
// a root path, a '.' or '..' among its names) or is empty. Names of
// sub-folders of the data folder pass ('XLS\X.CSV').
Result<std::string> CheckedDataPath(std::string_view name);
// Whether the name is one plain file name: no folder, no drive, not '.' or
// '..', no '=' before it (a name found in a folder listing).
bool IsPlainFileName(std::string_view name);
// Full path of a data file of book n, from "data" + n + ".adr" (read on every
// call); the address file is treated as "data.adr" is by DataPath.
std::string DataPathN(std::string_view book, std::string_view name);
// Full path of a program file (folder from "prog.adr", read once per run).
// Only a missing "prog.adr" means the working folder; one that exists but
// cannot be read, or holds no usable folder, ends the program (FatalExit).
std::string ProgPath(std::string_view name);
// The first line of a text file, or an empty text when the file cannot be
// read. Only a sharing violation is reported ('Err   32 data.adr').
std::string ReadFirstLine(std::string_view file);

// The path on this machine of a program path (see platform/os/paths.h):
// backslashes become '/', names are matched case-insensitively against what
// exists, drive letters and root paths go through the working folder's
// "drives.map", and the text becomes UTF-8.
std::string HostPath(std::string_view path);
// HostPath of a path that exists as spelled, made without asking the disk
// (see os::SpelledPath): an open of an existing file tries it first and goes
// through HostPath only when it finds nothing there.
std::optional<std::string> SpelledHostPath(std::string_view path);
// A program path as a message shows it to the user: the whole path of the
// file or folder on this machine (what a file manager opens), in code page
// 1250, never the program's own form ('\TMP\...').
std::string ShownPath(std::string_view path);
// The station's path map: "drives.map" in the working folder, read at the
// first use (see README: drive letters and root paths).
const os::PathMap& StationPathMap();
// Whether a path on a drive letter falls under a line of the station's path
// map ('C:\X.XML' under a line of "C:", not under one of "C:\or3"); one
// that no line covers stands at the root of this machine. A path without a
// drive letter gives true.
bool DrivePathMapped(std::string_view path);
// Adds a line to the station's "drives.map" (the prefix in program spelling,
// the folder of this machine) and uses the map from now on; 0 or the code
// of the failed write.
int AddPathMapLine(std::string_view prefix, std::string_view hostFolder);
// Writes "drives.map" into the folder `at` (a folder of this machine),
// mapping each drive letter given to the folder of its name in lower case
// of the working folder `work` (as this machine names it: where the station
// runs), and makes those folders in `at`: by default C: ("c", the disk the
// backups and the outputs go to unless told otherwise) and A: ("a", the
// diskettes). The root folder the program writes to by itself, '\ORBENA3W\'
// (the DBF exports), is always mapped the same way, to "ORBENA3W". The map
// is used from now on. 0, or the code of the failed write.
int WriteOwnDrives(const std::string& at, const std::string& work, std::string_view letters = "CA");
// The line of "drives.map" (prefix, two blanks, folder) that would send a
// path of a drive letter or a root path to a folder of the working folder
// named after it ('\ORBENA3W\  <working folder>/ORBENA3W', 'C:  <working
// folder>/c'); empty for any other path. Writes outside the station's
// places are refused by the gate of platform/os (kErrOutsidePlaces), which
// holds the working, data and program folders, the folders of
// "drives.map" and the system's folder for temporary files.
std::string UnmappedPlaceLine(std::string_view path);
// The name rules of the program: code page 1250 in the program, UTF-8 on
// disk, names compared after UpperCz.
const os::NameRules& ProgramNameRules();

// Forgets the folders read so far, so that the next call reads the address
// files again. The program never does this during a run; tests do.
void ResetFolderCaches();

}  // namespace zido
