// Where a finished print job goes: a PDF in the working folder, handed to
// the system's print spooler (lp) when the station names a printer.
//
// The station setting is the key "TiskovaFronta" of "par\okna2.par" in the
// working folder: the name of a printer (a print queue) of this machine.
// Without it the PDF stays in the working folder for the user to open or
// print; with it the PDF is handed to that printer and also stays.
#pragma once

#include <string>
#include <string_view>

#include "platform/print/print_job.h"

namespace zido::print {

inline constexpr std::string_view kPrintSettingsFile = "par\\okna2.par";
inline constexpr std::string_view kPrintQueueKey = "TiskovaFronta";

// The printer the station prints on; empty when it names none.
std::string StationPrintQueue();

struct PrintOutcome {
    std::string pdf;    // the PDF's name in the working folder (code page 1250)
    std::string queue;  // the printer it was handed to; empty: it was only saved
};

// Writes the job as "<name>.pdf" in the working folder; when a file of that
// name is there already, as "<name>_2.pdf", "<name>_3.pdf", ... so that an
// earlier print is never overwritten. Then hands it to the station's
// printer, when one is named. A PDF that cannot be written, or a printer
// that does not take it, ends the action (ActionFailed) with a message that
// says where the print stayed.
PrintOutcome PrintOut(const PrintJob& job, std::string_view name);

}  // namespace zido::print
