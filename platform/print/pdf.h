// Writing a print job as a PDF document: one PDF page per page of the job,
// of A4 paper turned as the job says, drawn with cairo; and a page drawn
// the same way into a picture.
#pragma once

#include <string>

#include "platform/print/print_job.h"

namespace zido::print {

// Writes the job to the file (a path of this machine) through a temporary
// file beside it, so that a failure leaves no half-written PDF and an older
// file of that name untouched. Returns the Windows error code, 0 when done.
int WritePdf(const PrintJob& job, const std::string& hostPath);

// One page drawn as a picture of width x height pixels, one dot a pixel
// from the paper's top left corner, on white: what a window's picture is
// made of. An empty picture when the size is none or too large.
image::RgbImage RenderPicture(const Page& page, int width, int height);

}  // namespace zido::print
