// The small printing helpers of the form prints and the printer ports: the
// scale from window units to printer dots, how a control's Tag prints its
// text, letter-spaced texts, pictures, and the printer codes of the port.
//
// The printing of the windows themselves (the official forms filled over
// their scanned images) is ui/base/FormPrint.h; it lays the controls out
// with these helpers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image/image.h"
#include "platform/print/print_job.h"

namespace zido {

// The scale from window units to printer dots, set before each form print.
// Its sx and sy are what the later modules call PrintScaleX and PrintScaleY.
struct PrintScale {
    int dpiX = 0;  // the printer's resolution, at least 72
    int dpiY = 0;
    long double sx = 0;  // dpiX / 100
    long double sy = 0;  // dpiY / 100
    int pitchA = 0;      // box pitch A: trunc(sx x 50) dots
    int pitchB = 0;      // box pitch B: trunc(sx x 20) dots
};

// The scale of a printer of that resolution; a resolution below 72 counts as 72.
PrintScale PrintScaleOf(int dpiX, int dpiY);
// Sets the scale from the station's printer and returns it.
const PrintScale& SetPrintScale();
// The scale set last (the scale of the station's printer before any).
const PrintScale& CurrentPrintScale();

// trunc(v) in dots. A calibration gone wild (a factor of 1e30 from a typed
// paper size) is held far off the page instead of overflowing.
int PrintDots(long double v);
// Window units (100 to the inch) in dots of a printer of dpi at the
// calibration factor f: trunc(f x dpi / 100 x units), the product of the
// two whole numbers first, so that an uncalibrated print (f = 1) is exact.
int ScaledDots(long double f, int dpi, std::int64_t units);

// How a control's Tag prints its text: the tens digit. 0 plain text;
// 1 one letter per box with the control's own pitch; 2 with box pitch A;
// 3 with box pitch B; other digits print plain. A negative Tag gives 0.
inline constexpr int kPrintPlain = 0;
inline constexpr int kPrintOwnPitch = 1;
inline constexpr int kPrintPitchA = 2;
inline constexpr int kPrintPitchB = 3;
int TagPrintMode(std::int32_t tag);
// The pitch of mode 1 in window units: (Tag div 100000) mod 100; 0 means
// the control's font size.
int TagPitch(std::int32_t tag);

// Prints the text one character per box of `pitch` dots from x; the narrow
// letters "iíIÍjltf" are moved a third of the pitch to the right, so that
// they stand in the middle of their box.
void PrintSpaced(print::PrintJob& job, int x, int y, int pitch, std::string_view text, const print::PrintFont& font);

// Draws the picture stretched into the rectangle; false, and nothing drawn,
// when the picture is missing or empty.
bool DrawBitmapStretched(print::PrintJob& job, int left, int top, int right, int bottom,
                         const std::shared_ptr<const image::RgbImage>& picture);
// The picture of a program path ('\2\MZ5459.jpg'); the error names the file.
image::ImageResult LoadPicture(std::string_view path);

// The bytes of a file of printer codes in the working folder ("suple.txt",
// "smik.txt"); empty when the file is missing. A file that is there and
// cannot be read ends the action.
std::string PortCodesFile(std::string_view name);
// What opens the cash drawer: the bytes of "suple.txt", or a single BEL
// when that file is missing or empty.
std::string DrawerOpeningBytes();
// Sends the drawer-opening bytes to the printer port of the station setting
// "OB_PORT"; a port other than 1 to 4 does nothing.
void OpenCashDrawer();

}  // namespace zido
