// Starting outside programs (archiver, packer, HTTP client) hidden: without a
// window or terminal, without waiting for them to end.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zido::os {

// Splits a command line written the Windows way into its arguments: blanks
// and tabs separate them, double quotes group blanks into one argument and
// are themselves dropped ("a b"c gives one argument a bc). Backslashes are
// ordinary characters, since the command lines hold Windows-style paths.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Starts the command line with no window and standard input and output on
// the null device, and then pauses 500 ms on the program's clock so that the
// program can get going. It never waits for the program to end and reports no
// failure: a program that cannot be started is simply not started. No ended
// program is left behind as a zombie of the caller.
void RunHidden(std::string_view commandLine);

// What RunAndWait reports when the program could not be started at all
// (missing program, no process left).
inline constexpr int kNotStarted = -1;

// Starts the command line hidden as RunHidden does, waits for the program to
// end and returns its exit status (0 to 255). A program ended by a signal
// gives 128 plus the signal's number, as a shell reports it, so that a
// killed archiver is never taken for a successful one.
int RunAndWait(std::string_view commandLine);
// The same with what the program writes to its standard output and error
// gathered into `output`.
int RunAndWait(std::string_view commandLine, std::string& output);

// What RunArgumentsAndWait reports when the program had not ended within its
// time: it was ended (with its process group) and reaped.
inline constexpr int kTimedOut = -2;

// Starts the program hidden with exactly these arguments (the first names
// the program; nothing passes through a shell, so no argument is ever read
// as a command), in the given working folder (a host path; empty: the
// caller's), and waits for it to end, at most timeoutMs of real time.
// Returns its exit status as RunAndWait does, kNotStarted, or kTimedOut.
int RunArgumentsAndWait(const std::vector<std::string>& args, std::string_view workFolder, int timeoutMs);

// Opens a web address (or a document) in the station's default browser, the
// way a desktop shell opens it: "xdg-open" is started detached with the
// address as its one argument. Nothing waits for the browser and nothing is
// reported when there is none; the browser's own messages are its own.
void OpenInBrowser(std::string_view address);
// Puts another opener in place (tests record the addresses) and returns the
// one before; an empty opener restores the desktop's.
using BrowserOpener = std::function<void(std::string_view address)>;
BrowserOpener SetBrowserOpener(BrowserOpener opener);

}  // namespace zido::os
