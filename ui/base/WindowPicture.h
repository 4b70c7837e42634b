// The picture of a window as the screen shows it, printed or saved as an
// image file: the F10 print of a dialog or an edit window ("the window
// printed as shown"), and the snapshots of a window (`SaveClientBitmap`,
// `SaveFormSnapshot`).
//
// The picture is the window painted alone onto cells of its own (the
// window model's screen painter); each cell is one character box of the
// window model's 8 x 18 pixels, drawn with its background, its letter and
// its colour. Prints lay the cells out on the page through the print layer
// (texts stay texts in the PDF); pictures are the same drawing rendered
// into pixels.
#pragma once

#include <string_view>

#include "platform/forms/form.h"
#include "platform/forms/screen_buffer.h"
#include "platform/image/image.h"
#include "platform/print/print_job.h"
#include "services/common/printing.h"

namespace zido {

// The cells of a picture drawn on the job's current page from (left, top),
// each cell `cellWidth` x `cellHeight` dots: a filled rectangle for every
// run of cells of one background, the texts in a fixed-pitch font.
void DrawCellPicture(print::PrintJob& job, const forms::ScreenBuffer& cells, int left, int top, int cellWidth,
                     int cellHeight);
// The window printed as shown, as one page (a PDF named after the window,
// handed to the station's printer when it names one). Failures end the
// action (ActionFailed).
PrintOutcome PrintWindowPicture(const forms::Form& window);

// The cells in pixels: 8 x 18 pixels a cell.
image::RgbImage CellImage(const forms::ScreenBuffer& cells);
// The window's client area (without caption and frame) in pixels.
image::RgbImage ClientImage(const forms::Form& window);

// Saves the visible client area of the window as a bitmap file (24-bit BMP).
// A file that cannot be written ends the action (ActionFailed).
void SaveClientBitmap(const forms::Form& window, std::string_view name);
// Saves a JPEG picture of the window's content, also of the part below what
// the window shows: the window is moved to the top of the screen and, when
// taller than the work area less 20 pixels, made that high; with mode 1 it
// is at least 600 pixels high. "a.bmp" (and, for a content taller than 600
// pixels, "b.bmp": the view scrolled to the bottom) stay in the working
// folder. With the scrambling switch on, the saved file is scrambled.
void SaveFormSnapshot(forms::Form& window, std::string_view name, int mode);

}  // namespace zido
