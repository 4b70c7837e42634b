// The layout of a backup set on its drive, shared by the backup and the
// restore of the data.
//
// A set goes into R = drive + ":\or3\" + relative data folder + set + "\":
// "CISLO.TXT" holds the number of the last completed copy, and the 20
// rotating copy folders "kopie.001" to "kopie.020" each hold the copied data
// files (or only the archive "arch.arj"), the label "__ORBENA.001" and the
// list of the files' sizes and sums "__ORBENA.LST". Which
// files a set holds is listed by masks in "2\<set>.bck" of the program
// folder, which files a restore replaces in "2\<set>.del".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zido {

inline constexpr int kCopyFolders = 20;
inline constexpr int kSetListMax = 5000;
// Names of listed files are cut to this many characters.
inline constexpr int kSetNameWidth = 36;
inline constexpr std::string_view kArchiveName = "arch.arj";
inline constexpr std::string_view kCopyLabelName = "__ORBENA.001";
inline constexpr std::string_view kCopyNumberFile = "CISLO.TXT";
inline constexpr std::string_view kBackupNote = "PRUVODKA.ABC";
// The program text of the accompanying note (its characters 5 to 8): the
// notes this program writes carry it, and a restore accepts only a series
// whose note carries it, so writer and checker use this one constant.
inline constexpr std::string_view kNoteProgram = "MZDY";
// The list of a copy folder beside its label: one line for each file of
// the copy with its size and sum, so that a restore finds a file cut or
// changed since the copy was made. Its name begins as the label's does, so
// that no restore takes it for a data file. A copy made without the list
// (by an earlier version) is checked by the records of its files alone.
inline constexpr std::string_view kCopyListName = "__ORBENA.LST";
// Room left over on the target beyond the files themselves.
inline constexpr std::int64_t kSpareBytes = 10000;

// Diskettes: drive A or B takes a series of diskettes instead of copy
// folders. Each diskette holds the label "__ORBENA.<NNN>" in its root and
// the files or parts of files written to it; a diskette with less room than
// this is refused, and this much is left free on each.
inline constexpr std::int64_t kDisketteMinFree = 10000;
inline constexpr std::int64_t kDisketteReserve = 5000;
// The error codes of a diskette operation, reported by DisketteErrorText.
inline constexpr int kDisketteNotThere = 21;
inline constexpr int kDisketteWriteProtected = 19;
inline constexpr int kDisketteRefused = 77;

// Whether the drive takes diskettes (A or B).
bool IsDisketteDrive(char drive);
// The label of diskette n: "__ORBENA." + three digits.
std::string DisketteLabelName(int number);
// "V disketové mechanice došlo k chybě #21".
std::string DisketteErrorText(int code);
// A diskette trouble told to the user with a beep, then the question
// whether to try again (yes) or give up.
bool DisketteAskAgain(std::string_view message, std::string_view question);
// The free bytes of a diskette drive's root (a program path such as 'A:'),
// DriveFreeSpace unless a test puts in its own capacity.
using FreeSpaceFunction = std::function<std::int64_t(std::string_view)>;
FreeSpaceFunction& DisketteFreeSpace();

// Whether the data files are packed by the archiver before they are copied.
enum class Packing { Plain, Archive };

// The data folder with everything up to and including its first '\' removed
// twice: 'C:\or3\mz8\' gives 'mz8\', 'F:\ZIDO\' an empty text.
std::string RelativeDataFolder(std::string_view dataFolder);
// R of the set on the drive, with its trailing '\'.
std::string SetRoot(char drive, std::string_view relativeFolder, std::string_view set);
// 'kopie.007\' below the set root.
std::string CopyFolder(std::string_view setRoot, int number);
// The number as the three digits the layout uses ('007').
std::string CopyNumberText(int number);
// The copy after the last completed one: "CISLO.TXT" plus 1, 1 after 20 or
// when the file is missing or holds no number.
int NextCopyNumber(std::string_view setRoot);

// A new copy is made in a folder beside the copy folder it replaces and
// takes its place only when it is whole with its label: the folder being
// made ('.nova.kopie.007\'; the replaced copy is '.stara.kopie.007\' while
// the two change places). Their names begin with a dot, so that the list
// of copies never shows them.
std::string NewCopyFolder(std::string_view setRoot, int number);
// Puts the whole new copy in the place of copy `number` (0, or the code of
// the failure, which leaves the earlier copy in its place).
int SwapInCopy(std::string_view setRoot, int number);
// Settles what a backup cut off left in the set root: a copy half made goes,
// a replaced copy whose place stayed empty returns to it.
void SettleCopyFolders(std::string_view setRoot);
// Whether a folder of the set root is one of a backup's own places.
bool IsBackupPlace(std::string_view folderName);

// One file of a copy as the list of the copy notes it.
struct NotedFile {
    std::string name;
    std::int64_t size = 0;
    std::uint32_t sum = 0;  // CRC-32 of its bytes
};
// The size and sum of a file: 0, or the code of a failed read.
int NoteFile(std::string_view path, NotedFile& noted);
// The text of the list, and the list read from it (false: a line that is
// not one of the list's).
std::string CopyListText(const std::vector<NotedFile>& files);
bool ParseCopyList(std::string_view text, std::vector<NotedFile>& files);

// The label line: series, a blank, the mark ('P' or a blank), a blank, the
// set padded or cut to 6, and " | " + note when a note is given.
std::string CopyLabelLine(std::string_view series, char mark, std::string_view set, std::string_view note);
// The accompanying note of a label line (from character 17), or empty.
std::string NoteOfLabel(std::string_view labelLine);

// Whether an accompanying note is one of this program's notes.
bool IsOwnNote(std::string_view note);

// Whether a file is a label of a copy or a diskette ("__ORBENA.001",
// "__ORBENA.002", ...) or the list of a copy ("__ORBENA.LST"): the
// copy's own, never one of the set's data files. A restore from a copy
// folder leaves the copy's label "__ORBENA.001" in the data folder, naming
// the copy the data came from; no backup takes it from there.
bool IsLabelFile(std::string_view name);

// The mask lines of a list file ("2\ZIDO.bck"); found tells whether the
// file could be read. Blank lines are dropped.
std::vector<std::string> ReadMaskList(std::string_view listFile, bool& found);
// The data files the masks select, relative to the data folder, each once,
// in the order found (names cut to 36 characters, at most 5,000); a label
// file is never one of them.
std::vector<std::string> ListSetFiles(const std::vector<std::string>& masks);

// A copy is packed when it holds the archive "arch.arj": recognised by the
// archive's name, never by the number of files.
bool IsPackedCopy(const std::vector<std::string>& names);

}  // namespace zido
