// Key files: text files of lines "key : value" (code page 1250, CR LF) that
// hold most of the program's settings ("MZ.PAR", "sys.par", "par\okna2.par",
// ...). Every file touched is kept in memory; ParSet changes the copy and the
// changed files are written back together by ParFlush, when a module ends
// and when the program ends.
//
// File names are the callers' paths (a bare name means the working folder;
// data-folder files come through DataPath). File names and keys match without
// regard to case (both compared after UpperCz).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zido {

// The station's key file of window places, looks and print settings, in the
// working folder.
inline constexpr std::string_view kWindowKeyFile = "par\\okna2.par";

inline constexpr int kMaxKeysPerFile = 4000;
inline constexpr int kMaxCachedFiles = 100;
// Characters of a value as read from a file.
inline constexpr std::size_t kKeyValueWidth = 64;

// The value of the key; empty when the file or the key is absent. A value
// read from the file comes back cut to its first 64 characters (a value set
// in this run comes back whole); the file itself keeps it whole.
std::string ParGet(std::string_view file, std::string_view key);
// The value of the key whole, however long: for the stores whose values
// are notes, names and addresses typed by the user.
std::string ParGetWhole(std::string_view file, std::string_view key);
// Sets or adds the key in the cached copy and marks the file changed; an
// empty value deletes the key at the next write-back. The value is kept whole.
void ParSet(std::string_view file, std::string_view key, std::string_view value);
// Loads the file into the cache (nothing when it is cached already). A
// missing file counts as empty. A file that exists but cannot be read (held
// by another program, no right to it) is reported and never written over:
// the keys set for it are put on top of its content at a flush that finds it
// readable again, and wait in the cache until then.
void ParLoad(std::string_view file);
// Begins the file anew, in the cache as on disk: the file is erased and its
// cached copy emptied, so that a key the new content does not set reads
// empty and not as the file's earlier use left it. 0, or the error code of
// an erase that failed; the file and its copy then stay as they were.
int ParStartEmpty(std::string_view file);
// Writes every changed file back and empties the cache. Each file is read
// again first, and another writer's changes made since this process read it
// are kept: a key this process did not set keeps the disk's value, and a
// key it set keeps the disk's value too when that is no longer the value
// read at load (the other writer changed it meanwhile); only the keys this
// process changed over an unchanged disk value are written. A file whose
// merged content is what the disk holds is not rewritten. A file that cannot be
// written does not stop the others: each failure is reported ('Uz: 01 Soub:
// <file> err <code>') and the file stays cached and changed, so that nothing
// set is lost and a later flush tries it again. So does a file of the data
// folder while that folder is gone (moved away, its drive not connected):
// the folder is never made anew, the failure is said naming the file and
// the folder. Returns true when every changed file was written.
bool ParFlush();

// The resident look-up windows that are registered and open (look-up state
// 1, startup.h) are closed in the order of their code-list numbers, each
// under state -1 and left with state 0, and the key files written back.
void CloseLookupsAndFlush();
// The same without writing the key files back: the end of an action closes
// the look-ups it opened.
void CloseLookups();
// Registers the closing of the resident look-up window of a code list (1 to
// 99) in the module registry (ModuleRegistry.h), under the hand-over
// LookupHandoverName(codeList); an empty operation removes it.
void RegisterLookup(int codeList, std::function<void()> close);
// "Lookup.<nn>", the code-list number in two digits.
std::string LookupHandoverName(int codeList);

// A key file of one key per employee (or more keys than a cached file
// holds): read whole straight from the disk, the keys in file order as
// ParGet reads them, and written whole beside the file and put in its place
// in one step (a key with an empty value is left out). Neither goes through
// the cache: a module keeps to one way for a file. 0 or the error code; a
// missing file gives no keys.
struct KeyFileEntry {
    std::string key, value;
};
int ReadKeyFileWhole(std::string_view file, std::vector<KeyFileEntry>& entries);
int WriteKeyFileWhole(std::string_view file, const std::vector<KeyFileEntry>& entries);

// The content the write-back would give the file as the disk holds it now
// with the key set to the value (an empty value leaves the key out): for an
// action that writes the file through the journal together with other
// files. 0, or the read error of the file (a missing file reads as empty).
int KeyFileContentWith(std::string_view file, std::string_view key, std::string_view value, std::string& content);

// Number of files in the cache (tests).
int CachedKeyFiles();
// Drops the cache without writing anything (tests).
void ResetKeyFiles();

}  // namespace zido
