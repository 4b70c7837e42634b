// Texts through cairo, shared by the measuring of the print job and the PDF
// writer so that both see the same fonts.
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

#include "platform/print/print_job.h"

namespace zido::print::detail {

// Makes the font the context's font, in user units of dots: the letters'
// height as the size, the width as a horizontal stretch that gives the
// letter 'x' that advance.
void UseFont(cairo_t* cr, const PrintFont& font);

// The text as cairo takes it: UTF-8, with control characters (which the
// platform printed as blank cells) as blanks.
std::string PrintableUtf8(std::string_view cp1250);

}  // namespace zido::print::detail
