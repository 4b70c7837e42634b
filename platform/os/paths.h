// Windows paths of the program mapped to paths on this machine.
//
// The program writes its paths the Windows way: code page 1250 text,
// backslashes, drive letters ('F:\ZIDO\MZ.PAR') and root paths ('\wrk\').
// The file system it was made for ignores the case of names, so 'MZRozpr.dta'
// and 'mzrozpr.dta' are one file. MapPath makes a path on this machine of
// such a text:
// - '\' and '/' both separate names; the result uses '/';
// - a drive letter or a root path is replaced by the folder the path map
//   gives for its longest matching prefix; without one, by the root '/' of
//   this machine ('C:\TEMP\X.DTA' becomes '/TEMP/X.DTA', then '/tmp/X.DTA'
//   when /tmp exists); a relative path stays relative to the current folder;
// - each name is the name written when its folder holds it so; only where
//   it does not is it matched against what exists in its folder with the
//   comparison key of the name rules (the program's upper case); a name that
//   does not exist yet, and everything below it, keeps the spelling given;
// - names are converted to the spelling on disk (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zido::os {

// How the program's names meet the names on disk. The program supplies its
// text conversions, so that this layer holds no code-page tables of its own.
// ASCII characters must come through the conversions unchanged, and fold must
// upper-case the ASCII letters as toupper does (names are passed over by
// their first character before they are converted).
struct NameRules {
    std::string (*to_disk)(std::string_view name);    // program spelling -> disk spelling
    std::string (*from_disk)(std::string_view name);  // disk spelling -> program spelling
    std::string (*fold)(std::string_view name);       // comparison key of a program spelling
};

// The path map of a station: lines of a prefix (a drive 'F:', or a Windows
// folder such as '\wrk\' or 'F:\ZIDO\') and the folder on this machine it
// stands for, separated by blanks or a tab:
//     F:      /srv/zido
//     \wrk\   /home/mzdy/wrk
// Empty lines and lines beginning with '#' or ';' are ignored, as are lines
// without a folder. The text is UTF-8.
struct PathMapEntry {
    std::string prefix;  // program spelling
    std::string host;    // folder on this machine
};
using PathMap = std::vector<PathMapEntry>;

PathMap ParsePathMap(std::string_view text, const NameRules& rules);
// Reads a path-map file; a missing file gives an empty map.
PathMap LoadPathMap(const std::string& hostFile, const NameRules& rules);

// Each folder's names are read once and kept while the folder's status
// (device, inode, modification and change times, size) stays the same, so
// that a look-up costs one status of each folder asked whatever the number of
// its files; a name created meanwhile by any process, in any case, is found.
std::string MapPath(std::string_view path, const NameRules& rules, const PathMap& map);

// While one lives, the look-ups of this thread take each folder's status
// once: the paths of one short operation (a record file's open and its
// protocol line) are mapped as the folders stood at its start, as if it had
// taken no time.
class FolderLookScope {
public:
    FolderLookScope();
    ~FolderLookScope();
    FolderLookScope(const FolderLookScope&) = delete;
    FolderLookScope& operator=(const FolderLookScope&) = delete;
};
// What MapPath gives for a path of several names that exists as spelled,
// made without asking the disk; nothing for a path of one name or with '.'
// or '..'. A caller that opens the result and finds the file there has what
// MapPath would have given; where the open finds nothing, MapPath decides.
std::optional<std::string> SpelledPath(std::string_view path, const NameRules& rules, const PathMap& map);
// MapPath of a path that exists on this machine; nothing when it does not.
std::optional<std::string> ExistingPath(std::string_view path, const NameRules& rules, const PathMap& map);

// Whether a path on a drive letter ('C:\or3\X') falls under a line of the
// map; a letter no line covers stands for the root of this machine. A path
// without a drive letter (relative, or a root path) is not asked about:
// true.
bool DrivePathMapped(std::string_view path, const NameRules& rules, const PathMap& map);

// The folder of this machine a drive letter or root path without a line of
// the map stands for: "/" unless a test gives another (an empty text gives
// "/" back).
const std::string& UnmappedRoot();
void SetUnmappedRoot(std::string folder);

// The drive letters present: 'C' (the root of this machine) and every letter
// the map names whose folder exists, in alphabetical order.
std::string DriveLetters(const PathMap& map);

}  // namespace zido::os
