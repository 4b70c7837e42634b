// Files on this machine with the habits of the platform the program was made
// for: every failure is a Windows error code (the number the program's
// messages print), files are opened with a sharing mode, and a file opened
// exclusively keeps every other opener out until it is closed.
//
// All paths here are paths on this machine (UTF-8, '/'): map a program path
// with HostPath (services/common/paths.h) first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zido::os {

// Windows error codes as the program prints them.
inline constexpr int kErrNone = 0;
inline constexpr int kErrFileNotFound = 2;
inline constexpr int kErrPathNotFound = 3;
inline constexpr int kErrTooManyOpenFiles = 4;
inline constexpr int kErrAccessDenied = 5;
inline constexpr int kErrInvalidHandle = 6;
inline constexpr int kErrNotEnoughMemory = 8;
inline constexpr int kErrNoMoreFiles = 18;
inline constexpr int kErrInvalidData = 13;
inline constexpr int kErrWriteFault = 29;
inline constexpr int kErrReadFault = 30;
inline constexpr int kErrSharingViolation = 32;
inline constexpr int kErrHandleEof = 38;
// A change of a file or folder outside the places the program writes to
// (the platform's "media is write protected": nothing is written there).
inline constexpr int kErrOutsidePlaces = 19;
inline constexpr int kErrFileExists = 80;
inline constexpr int kErrDiskFull = 112;
inline constexpr int kErrInvalidName = 123;
inline constexpr int kErrDirNotEmpty = 145;
inline constexpr int kErrAlreadyExists = 183;
inline constexpr int kErrFilenameTooLong = 206;

// The Windows code of an errno value (kErrAccessDenied for the unknown ones,
// as the platform reports most refusals).
int ErrorFromErrno(int err);

enum class OpenMode {
    Read,        // existing file, reading only
    ReadWrite,   // existing file, reading and writing
    Create,      // created, or emptied when it exists; reading and writing
    CreateNew,   // created; kErrFileExists when it exists
};

// DenyNone: others may read and write meanwhile (the default of every open).
// Exclusive: every other open of the file fails with a sharing violation
// until this one is closed, as the lock table "FOT.tab" is opened. Both are
// carried out with the system's file locks, so they hold between processes.
enum class Sharing { DenyNone, Exclusive };

// An open file. Closed by its destructor; every operation returns a Windows
// error code, 0 on success.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    int Open(const std::string& path, OpenMode mode, Sharing sharing = Sharing::DenyNone);
    bool IsOpen() const { return fd_ >= 0; }
    int Close();
    // Forgets the descriptor without closing it: a process made by fork
    // leaves its parent's files alone (their descriptor may be closed or
    // reused by then) and opens its own.
    void Abandon() { fd_ = -1; }

    int Size(std::int64_t& size) const;
    // Whether the path the file was opened by still names this file (one
    // that was erased, renamed, or had another put in its place meanwhile
    // does not), and then its size now, in one look at the path: for a
    // reader that keeps a shared file open between reads and must see the
    // file as it stands. A path that names nothing now is no failure.
    int StillAtPath(bool& same, std::int64_t& size) const;
    // The size the file had once the open had claimed it (0 after a
    // create): what Size would have told right after the open, without
    // asking the system again (it is asked when the open could not tell).
    int SizeAtOpen(std::int64_t& size) const;
    // Reads up to n bytes at the offset; got tells how many (fewer at the end).
    int ReadAt(std::int64_t offset, void* data, std::size_t n, std::size_t& got) const;
    // Writes all n bytes at the offset in one write, a short write continued
    // until all is written or a failure is reported.
    int WriteAt(std::int64_t offset, const void* data, std::size_t n);
    int Truncate(std::int64_t size);
    // Makes what was written durable before, for example, a rename over the original.
    int Sync();
    // Asks the system to start writing the bytes at the offset to the disk
    // now, without waiting for them: a file written piece by piece and then
    // synced leaves the sync less to wait for. Nothing is promised.
    void StartWriteBack(std::int64_t offset, std::size_t n);
    // Writes as WriteAt does; kOnItsWayPiece bytes and more go a piece of
    // that size at a time, each started on its way to the disk once written
    // (StartWriteBack). A large file put in place by a rename then finds its
    // blocks allocated and its bytes mostly on the disk already, instead of
    // having the rename start the writing of all of them.
    static constexpr std::size_t kOnItsWayPiece = std::size_t{1} << 20;
    int WriteOnItsWay(std::int64_t offset, const void* data, std::size_t n);

    // Records of a fixed size, numbered from 0. A record that is not whole
    // in the file reads as kErrHandleEof.
    int RecordCount(std::size_t recordSize, std::int64_t& count) const;
    int ReadRecord(std::int64_t index, void* record, std::size_t recordSize) const;
    int WriteRecord(std::int64_t index, const void* record, std::size_t recordSize);

    // Modification time in nanoseconds since 1970.
    int ModTime(std::int64_t& ns) const;
    int SetModTime(std::int64_t ns);

private:
    friend class KeptFile;
    int fd_ = -1;
    std::string path_;  // as opened, for WatchFileChanges
    std::int64_t size_at_open_ = -1;  // unknown
    // The file's identity, when the open could tell it.
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    bool identified_ = false;
};

// A file kept open from one use to the next, for a shared file that is used
// very often (the lock table, the protocol) and would otherwise be opened and
// closed each time. A use takes the file with a sharing as an open does (an
// exclusive use keeps every other opener out until it ends); between uses the
// file is open without any claim, as if it were closed, so other openers, an
// erase and a rename meet nothing. Each use checks that the path still names
// the kept file (device and inode): a file erased, renamed or put in its place
// meanwhile is let go and the path opened anew. A process made by fork never
// uses the descriptor it inherited (it would share its parent's claim): it
// opens the file anew.
class KeptFile {
public:
    // Begins a use, with the codes of File::Open. Create and CreateNew always
    // open anew; so does a path or a mode other than the kept file's. A second
    // use before EndUse is refused as a second opener (kErrSharingViolation).
    int Use(const std::string& path, OpenMode mode, Sharing sharing);
    // Ends the use; the file stays open. The code of giving up the claim.
    int EndUse();
    // Closes the file, ending a use under way.
    int Close();

    bool InUse() const { return in_use_; }
    // The file of the use under way.
    File& file() { return file_; }
    // The size of the file when the use began.
    std::int64_t size() const { return size_; }

private:
    int OpenAnew(const std::string& path, OpenMode mode, Sharing sharing);

    File file_;
    std::string path_;
    bool writable_ = false;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    unsigned forks_ = 0;  // the count of forks when the file was opened
    bool in_use_ = false;
    std::int64_t size_ = 0;
};

// How many times this process's line was forked: a file opened at another
// count was inherited from a parent.
unsigned ForkCount();

// The exclusive open of the lock table: kErrSharingViolation while another
// opener (this process or another) has the file open.
inline int OpenExclusive(File& file, const std::string& path, OpenMode mode) {
    return file.Open(path, mode, Sharing::Exclusive);
}

// Size of a file as an open for reading sees it (a file held exclusively by
// another opener gives kErrSharingViolation).
int FileSize(const std::string& path, std::int64_t& size);
// Free bytes on the file system that holds the path.
int FreeSpace(const std::string& path, std::int64_t& bytes);

int MakeFolder(const std::string& path);            // kErrAlreadyExists when it is there
// Erases a file; a read-only file gives kErrAccessDenied and a file that
// another opener holds a sharing violation, as on the platform.
int RemoveFile(const std::string& path);
// Renames as the platform does: kErrAlreadyExists when `to` exists and a
// sharing violation while another opener holds `from`.
int RenameFile(const std::string& from, const std::string& to);
// Puts `from` in the place of `to` in one step, replacing it: the way a
// whole file is rewritten without ever leaving it half-written. It is done
// for good: the new file's bytes are made lasting before the rename and the
// folder's names after it, since a file system that does not keep the two
// in order could otherwise show, after a failure of the machine, the old
// file gone and the new one empty. A failure of the first sync leaves `to`
// as it was; one of the folder's sync comes after the rename and is
// reported all the same (the new file may not last).
//
// A writer of many files into one folder (a payslip a person) may leave the
// folder's sync to one MakeLasting of the folder after the last of them
// (FolderSync::Later): each file's bytes are still lasting before its
// rename, and the writer reports its work done only after that one sync.
enum class FolderSync { Now, Later };
int ReplaceFile(const std::string& from, const std::string& to, FolderSync folder = FolderSync::Now);
// Makes a file's bytes, or a folder's names (the files made, renamed and
// removed in it), lasting: on the disk, where a failure of the machine
// cannot take them back.
int MakeLasting(const std::string& path);
// Gives the file `from` a second name `to` in the same file system (a hard
// link): both names then show the same content until one of them is
// replaced. kErrAlreadyExists when `to` exists.
int LinkFile(const std::string& from, const std::string& to);
// A name for a temporary file in the same folder as the path, unique to this
// process, so that it can be put in the path's place by ReplaceFile:
// "<path>.~<process>@<machine>.tmp". The machine's name tells which
// station's process wrote it, since a folder may be shared by several.
std::string TempPathBeside(const std::string& path);
// Whether a file name is a temporary name of TempPathBeside made on this
// machine by a process that no longer runs: a writer killed before it could
// put the file in place or remove it (a temporary file of a temporary file
// is judged by its last name). Names of another machine and of a running
// process are not. The older names without a machine ("<path>.~<process>.tmp")
// tell no machine: they count only when `oldNames` takes them for this
// machine's, as where no other station works in the folder.
bool LeftByDeadWriter(std::string_view name, bool oldNames);
// Removes such left-overs in the folder and in its folders down to `depth`
// levels (the working folder's "VYPLATY\<YYYYMM>" is two); a file that an
// opener holds is in use and stays. Gives how many were removed.
int RemoveDeadWritersTemps(const std::string& folder, bool oldNames, int depth = 2);
// Writes the whole content through a temporary file and ReplaceFile: the file
// is never seen half-written, nor left empty by a failure of the machine,
// and a failure before the rename leaves the old one untouched.
int WriteFileReplacing(const std::string& path, std::string_view content, FolderSync folder = FolderSync::Now);
int ModTime(const std::string& path, std::int64_t& ns);
int SetModTime(const std::string& path, std::int64_t ns);
// Clears the platform's read-only, hidden, system and archive attributes: here
// the file becomes writable for its owner.
int ClearAttributes(const std::string& path);
bool Exists(const std::string& path);
bool IsFolder(const std::string& path);
// Whether two paths name the same existing folder (or file).
bool SameFile(const std::string& a, const std::string& b);

struct FolderEntry {
    std::string name;          // as on disk (UTF-8)
    bool folder = false;
    std::int64_t size = 0;     // 0 for folders
};
// The entries of a folder without "." and "..", in the order of their names.
int ListFolder(const std::string& path, std::vector<FolderEntry>& entries);

// The current folder of the process.
std::string CurrentFolder();

// The one gate of every change of a file or a folder through this layer:
// a create, an open for writing, a new folder, an erase, a rename or
// replace (both names), a link, a new time stamp or attributes. While a
// list of places is given, a change is made only inside one of them (the
// place itself or below it, compared as absolute paths without '.' and
// '..'), and a new folder also on the way to one; anything else gives
// kErrOutsidePlaces and changes nothing. A place that holds the whole
// unmapped root (UnmappedRoot, paths.h) opens nothing below that root, so
// that the root stays closed whatever place lies above it. Reads are never
// asked about. The list is asked for at every change (the places may move
// with the current folder), but not again from within its own making.
using WritePlaces = const std::vector<std::string>& (*)();
// nullptr (the default) leaves every place open. Gives the one before.
WritePlaces GateWrites(WritePlaces places);
// kErrNone when the path may be changed, else kErrOutsidePlaces;
// `newFolder` for the making of a folder.
int WriteGate(const std::string& path, bool newFolder = false);

// Called with the file's path before every change of a file through this
// layer (a create, a write, a truncation, an erase, a rename, a new folder),
// so that a test can end the process before any one of them and check what
// a kill at that moment leaves; nullptr (the default) calls nothing.
using BeforeFileChange = void (*)(const std::string& path);
void WatchFileChanges(BeforeFileChange watch);

// Called with the path before every sync of a file or a folder (File::Sync,
// MakeLasting and the syncs of ReplaceFile): a code other than 0 that it
// gives is that sync's failure, as from a disk that cannot keep the bytes,
// so that a test can see what a writer does then; nullptr (the default)
// leaves every sync to the system.
using SyncCheck = int (*)(const std::string& path);
void CheckSyncs(SyncCheck check);

}  // namespace zido::os
