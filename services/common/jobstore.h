// The station settings store "master.job".
//
// A binary file of 200 entries of 18 bytes (3,600 bytes, no header), each a
// key and a value of up to 8 characters. One copy lives in the station's
// working folder, one in the shared data folder. JobGet and JobSet work on the
// station copy, JobGetIn and JobSetIn on the copy in a named folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tJobEntry {
    PStr<8> key;    // length 0 = free entry
    PStr<8> value;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tJobEntry, 18);

inline constexpr int kJobEntries = 200;
inline constexpr int kJobFileSize = kJobEntries * 18;   // 3,600
inline constexpr int kJobOldFileSize = 101 * 18;        // 1,818, the older form

// How JobGet treats the file: read it at the next call and keep the image
// afterwards (the mode at program start), keep the image, or read the file at
// every call (set at the end of start-up).
enum class JobReadMode { ReadOnceThenKeep = -1, ReadEveryCall = 0, KeepImage = 1 };
JobReadMode GetJobReadMode();
void SetJobReadMode(JobReadMode mode);

// Value of the key in the station copy ("master.job" of the working folder,
// or the data folder's copy when the working folder has none), trailing
// blanks removed; empty when absent. Keys compare exactly and are cut to 8.
std::string JobGet(std::string_view key);
// Stores the value in the station copy; an empty or blank value deletes the key.
void JobSet(std::string_view key, std::string_view value);
// The same on folder + "master.job"; folder ends in '\' (usually DataPath("")).
// JobSetIn returns 0 when the file holds the value afterwards, else the
// code of the failure (a file that cannot be read or written, a damaged or
// full one), which it has reported already.
std::string JobGetIn(std::string_view folder, std::string_view key);
int JobSetIn(std::string_view folder, std::string_view key, std::string_view value);

// For an action that writes folder + "master.job" through the journal
// together with other files: the whole file's bytes, written at its start,
// with the key set to what `value` makes of its present value (trailing
// blanks removed). The caller holds the file's write lock (ScopedDataLock of
// the path, "W") until the action is done. 0, or the error code of a file
// that cannot be read, is damaged (kErrInvalidData) or has no room for the
// key (kErrInvalidData), each reported as JobSetIn reports it: nothing is to
// be written then.
int JobImageChangedIn(std::string_view folder, std::string_view key,
                      const std::function<std::string(const std::string&)>& value, std::string& bytes);

// Forgets the kept image and returns to the start-of-program read mode (tests).
void ResetJobStore();

}  // namespace zido
