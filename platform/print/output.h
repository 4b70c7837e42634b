// Where a finished print job goes: a PDF in a folder, handed to the system's
// print spooler (lp) when a printer is named.
//
// Which folder and which printer is the caller's to say: the station's
// settings are read by the shared services (services/common/printing.h),
// and the failures come back from here as error codes, never as exceptions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/print/print_job.h"

namespace zido::print {

// The path on this machine of a file name of the folder the PDFs go to (a
// program path, code page 1250).
using HostPathOf = std::string (*)(std::string_view name);

struct SavedPdf {
    std::string name;      // the PDF's name in the folder (code page 1250)
    std::string hostPath;  // the same as a path of this machine
    int error = 0;         // the Windows error code of the writing; 0 when written
};

// Writes the job as "<name>.pdf"; when a file of that name is there already,
// as "<name>_2.pdf", "<name>_3.pdf", ... so that an earlier print is never
// overwritten. Characters a file name cannot hold become '_'; a name of
// blanks only gives "tisk".
SavedPdf SavePdf(const PrintJob& job, std::string_view name, HostPathOf hostPath);

// SpoolPdf's answer when lp could not be started.
inline constexpr int kSpoolerNotStarted = -1;

// Hands the PDF (a path of this machine) to the printer (a print queue of
// this machine) with the title as the job's name; both code page 1250.
// Waits for lp and returns its exit code (0: the printer took the job), or
// kSpoolerNotStarted.
int SpoolPdf(std::string_view queue, std::string_view title, const std::string& hostPath);

// The printers (print queues) of this machine, as the spooler lists them
// (lpstat -e), in code page 1250; none when there is no spooler.
std::vector<std::string> PrintQueues();

}  // namespace zido::print
