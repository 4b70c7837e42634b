// File operations with the program's habits, on program paths (code page
// 1250 texts written the Windows way, mapped with HostPath).
//
// Another station may hold a file for a moment: a sharing violation is waited
// out in the red wait window and tried again, a bounded number of times, and
// then reported. Copies go in blocks of 10,000 bytes and keep the source's
// time stamp. File lists take digit masks ('MZSO####.DTA': each '#' one digit)
// and come back sorted.
#pragma once

#include <array>
#include <limits>
#include <cstdint>
#include <optional>
#include <functional>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/memory.h"
#include "platform/os/readbuffer.h"

namespace zido {

// How often a sharing violation is waited out (100 ms each) before
// FileSizeRetry and EraseFiles give up and report it.
inline constexpr int kSharingRetries = 300;
// RenameReplace tries to erase a held target this many times, 1 second apart.
inline constexpr int kRenameRetries = 10;

// Size in bytes, or minus the Windows error code (-2 missing file, -3 missing
// folder). A sharing violation is waited out; when it outlasts the retries it
// is reported ('Err   32 <path>') and -32 returned.
std::int64_t FileSizeRetry(std::string_view path);

// The size of a file an action reads, 0 for a missing one; nothing when the
// file cannot be reached (its folder gone, access refused, held too long),
// which is told once per action ("Chyba   3 při otevírání <path>"): an
// empty file and one that cannot be read are not the same thing.
std::optional<std::int64_t> FileSizeTold(std::string_view path);

// Names (no folders, no empty files) matching the mask, cut to width - 1
// characters, at most maxCount, sorted by SortFoundNames.
std::vector<std::string> ListFiles(std::string_view mask, int width, int maxCount);
// Folder names (without "." and "..") matching the mask, the same way.
std::vector<std::string> ListFolders(std::string_view mask, int width, int maxCount);
// The sort of the file lists: ascending by the bytes at the first position
// where two names differ; a name that is the beginning of another keeps the
// order in which the two were found.
void SortFoundNames(std::vector<std::string>& names);
// Whether a found name passes the digit test of a mask ('#' places are digits).
bool PassesDigitMask(std::string_view name, std::string_view mask);

// Creates every folder of the path up to its last '\'; a drive ('C:') and the
// root are never created. Failures other than "already exists" are reported
// ("Založ <folder> err: <code>") and the walk goes on; a folder outside the
// station's places (os::kErrOutsidePlaces) ends the walk without a word, as
// the write that follows tells it.
void ForceFolders(std::string_view path);

// Renames, first erasing an existing target (a held target is waited for up
// to kRenameRetries times); the renamed file's bytes are made lasting before
// the target is erased, and the folder's names after the rename, as
// os::ReplaceFile does. Returns the Windows error code, 0 when done; an old
// path with '?' does nothing and gives 0.
int RenameReplace(std::string_view oldPath, std::string_view newPath);
// Erases every file the mask matches (names beginning with '.' and folders
// are left); a held file is waited for up to kSharingRetries times, then
// reported and left.
void EraseFiles(std::string_view mask);

// Appends the source's bytes to the target; the source's attributes are
// cleared afterwards. Returns the error code; a missing or empty source gives
// 0 and changes nothing.
int AppendFileTo(std::string_view source, std::string_view target);
// Copies the source over the target (creating its folders when missing) with
// the source's time stamp. A missing source gives 0 and changes nothing.
int CopyFileOver(std::string_view source, std::string_view target);
// As CopyFileOver when the target is missing or older; -1 when the target was
// already current. The target's folder is not created.
int CopyFileIfNewer(std::string_view source, std::string_view target);
// For each mask line of the list file: CopyFileIfNewer of each matching file
// of the source folder into the target folder (created when missing).
void CopyListedNewer(std::string_view sourceFolder, std::string_view targetFolder, std::string_view listFile);

// The outermost folder of the path that does not exist (the data folder of
// a network drive that is gone, not each of its sub-folders), in the path's
// own spelling; empty when every folder of the path exists.
std::string MissingFolderOf(std::string_view path);
// The words a failure of the file adds to its code, which alone does not
// say what happened: a missing folder (" - neexistuje složka
// /mnt/mzdy/data"), a full disk (" - na disku došlo místo"), a place outside
// the station's folders (its whole path, and the line of "drives.map" that
// would send it elsewhere); else nothing.
std::string FileFailureNote(int code, std::string_view path);
// "Chyba   3 při otevírání <path>" with the failure's note: the
// message of a file that failed (doing: " při otevírání ", " při čtení "...).
std::string FileFailureText(int code, std::string_view doing, std::string_view path);
// "Chyba 5 při zápisu souboru <file>" with the failure's note and what was
// therefore not made (", výkaz nebyl vytvořen."): the message of an output
// file the user named that could not be written.
std::string OutputWriteFailure(int code, std::string_view file, std::string_view notMade);
// "Soubor <path> nelze zapsat, chyba 5" with the failure's note: the
// message of an export written whole that could not be written.
std::string FileNotWrittenText(int code, std::string_view path);
// What a failure of a file comes from, for telling it once per action
// (TellOnce): a missing folder for every file in it, a full disk for every
// file of its folder, else the code and the file.
std::string FileFailureCause(int code, std::string_view path);
// TellOnce of the file failure's text under its cause.
void TellFileFailure(int code, std::string_view path, std::string_view text);

// The letters of the drives present, in alphabetical order ('C' is the root
// of this machine; the others come from the working folder's "drives.map").
std::string DriveLetters();
// Whether the drive of that letter (either case) is present; a drive that
// is not is never written (its letter would lead nowhere on this machine).
bool DrivePresent(char letter);
// Free bytes on the drive that holds the path, or minus the error code.
std::int64_t DriveFreeSpace(std::string_view path);

// Five small numbers from the decimal digits of a control's tag, printed
// with "@@@@@@@@@@-": units, tens, hundreds, places 6-7, places 4-5. With
// TagPrintMode and TagPitch (printhelpers.h) it is what the later modules
// call DecodePrintTag.
std::array<std::int16_t, 5> SplitTagDigits(std::int32_t n);

// Writes the whole content of a file so that it is never seen half-written:
// into a temporary file beside it, then put in its place in one step once
// its bytes are on the disk, the folder's names made lasting after it
// (os::ReplaceFile). A failed sync of the new bytes leaves the old file as
// it was. Returns the Windows error code (kErrPathNotFound when its folder
// is missing).
int WriteWholeFile(std::string_view path, std::string_view content);
// The files of one folder written one after another (a payslip a person),
// each as WriteWholeFile writes it, and the folder's names made lasting once
// after the last of them instead of once for each file. The folder is found
// and listed once for all of them: a name the folder already holds in
// another case is written over, as a single file's mapping would do, but a
// folder growing by one file after another is not listed again for each
// (which takes as long as the square of its files). The folder is the
// writer's alone while it writes. A file that cannot be written keeps what
// its name held before and does not stop the others: every one of them is
// named in `failed`, and the Windows error code of the first is returned;
// else the code of the folder's sync (`failed` empty then).
int WriteFilesOfFolder(std::string_view folder, const std::vector<std::string>& names,
                       const std::function<std::string_view(const std::string& name)>& content,
                       std::vector<std::string>& failed);

// What ReadWholeFile answers for a file larger than its limit.
inline constexpr int kFileTooLarge = -1;
// Reads the whole content of a file of a program path into `content`.
// Returns the Windows error code (0 when read); a file of more than `limit`
// bytes is not read and gives kFileTooLarge. On an error `content` holds
// what could be read, usually nothing.
int ReadWholeFile(std::string_view path, std::string& content,
                  std::int64_t limit = std::numeric_limits<std::int64_t>::max());
// The same into a buffer whose bytes the read writes without clearing them
// first: for the large files of a run.
int ReadWholeFile(std::string_view path, os::ReadBuffer& content,
                  std::int64_t limit = std::numeric_limits<std::int64_t>::max());

// Reads the whole file straight into the caller's memory, which `place`
// gives for the file's size in bytes (read once, at the open); `place` may
// answer nullptr to read nothing. `got` tells the bytes read. Returns the
// Windows error code (0 when read).
int ReadWholeInto(std::string_view path, const std::function<char*(std::size_t bytes)>& place, std::size_t& got);

// Reads a file of records straight into `records`, all of it: `whole`
// tells whether it held whole records only (when not, `records` stay empty,
// as after an error). Returns the Windows error code (0 when read).
template <class Record, class Allocator>
int ReadAllRecords(std::string_view path, std::vector<Record, Allocator>& records, bool& whole) {
    static_assert(std::is_trivially_copyable_v<Record>);
    records.clear();
    whole = true;
    std::size_t got = 0;
    const int rc = ReadWholeInto(
        path,
        [&](std::size_t bytes) -> char* {
            whole = bytes % sizeof(Record) == 0;
            if (!whole || bytes == 0) return nullptr;
            os::ReserveLarge(records, bytes / sizeof(Record));
            records.resize(bytes / sizeof(Record));
            return reinterpret_cast<char*>(records.data());
        },
        got);
    // A file cut meanwhile reads as what it was cut to.
    whole = whole && got % sizeof(Record) == 0;
    records.resize(rc == 0 && whole ? got / sizeof(Record) : 0);
    return rc;
}

// Reads the whole records of `recordSize` bytes of a file (a part of a
// record after the last whole one left out) straight into the caller's
// memory, which `place` gives for that many bytes: one read, no copy
// between. `got` tells the bytes read (fewer when the file was cut
// meanwhile). Returns the Windows error code (0 when read).
int ReadWholeRecords(std::string_view path, std::size_t recordSize, const std::function<char*(std::size_t bytes)>& place,
                     std::size_t& got);

// A std::vector sets every record it grows by to zero before the read
// writes over it; an os::RecordVector leaves them to the read.
template <class Record, class Allocator>
int ReadWholeRecords(std::string_view path, std::vector<Record, Allocator>& records) {
    static_assert(std::is_trivially_copyable_v<Record>);
    records.clear();
    std::size_t got = 0;
    const int rc = ReadWholeRecords(
        path, sizeof(Record),
        [&](std::size_t bytes) {
            os::ReserveLarge(records, bytes / sizeof(Record));
            records.resize(bytes / sizeof(Record));
            return reinterpret_cast<char*>(records.data());
        },
        got);
    records.resize(rc == 0 ? got / sizeof(Record) : 0);
    return rc;
}

}  // namespace zido
