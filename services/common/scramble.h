// Reversible scrambling of personal data (names, birth numbers, report
// lines, saved pictures) while the data folder's scrambling switch is on.
//
// The transformation keeps the length of every text, so fixed-width records
// and report lines keep their layout. A scrambled text may hold any byte.
#pragma once

#include <string>
#include <string_view>

namespace zido {

// The program-wide switch, off until start-up reads the data folder's
// setting. Writers scramble and readers unscramble only while it is on.
bool ScrambleSwitch();
void SetScrambleSwitch(bool on);

// The program's key, empty until start-up installs it with
// SetScrambleKey(BuildScrambleKey()).
const std::string& ScrambleKey();
void SetScrambleKey(std::string key);
// The fixed 17-character key every station shares, cut at run time from the
// built-in base text.
std::string BuildScrambleKey();

// Each call starts the key and rotation cycles afresh. An empty key or text
// gives the text unchanged. UnscrambleText(ScrambleText(t, k), k) == t.
std::string ScrambleText(std::string_view text, std::string_view key);
std::string UnscrambleText(std::string_view text, std::string_view key);

// Transform a whole file (a program path, see HostPath) in place with the
// program's key, in independently scrambled blocks of 250 bytes. A missing
// file or one of at most 1 byte is left alone. The new content is written to
// a temporary file beside the original and put in its place in one step, so
// a failure leaves the original untouched. Returns the platform error code,
// 0 on success.
int ScrambleFile(std::string_view name);
int UnscrambleFile(std::string_view name);

// The record of the data files converted to scrambled storage, so that no
// file is converted twice: a key file of the data folder with a key per
// converted file (its name upper-cased).
inline constexpr std::string_view kScrambledFilesKeyFile = "GDPR.PAR";
bool AlreadyScrambled(std::string_view file);
// Written at once, when the file's conversion has finished.
void MarkScrambled(std::string_view file);

}  // namespace zido
