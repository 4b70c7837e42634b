// Writing a print job as a PDF document: one PDF page per page of the job,
// of A4 paper turned as the job says, drawn with cairo.
#pragma once

#include <string>

#include "platform/print/print_job.h"

namespace zido::print {

// Writes the job to the file (a path of this machine) through a temporary
// file beside it, so that a failure leaves no half-written PDF and an older
// file of that name untouched. Returns the Windows error code, 0 when done.
int WritePdf(const PrintJob& job, const std::string& hostPath);

}  // namespace zido::print
