// Printing windows over the scanned images of paper forms.
//
// Official forms are filled in a window that shows the blank form's scanned
// image with edit fields and labels placed over it; PrintFormImage prints
// that window as one page: the picture stretched to its place, every text
// at its control's position scaled from window units (100 to the inch) to
// printer dots and corrected by the station's calibration of the form
// (ui/dialogs/Rozmery.h). A control's Tag chooses how its text is printed:
// plain, or one letter per box for the forms that have a box for each
// character (the print scale and the Tag's print modes are in
// services/common/printhelpers.h).
#pragma once

#include "platform/print/print_job.h"
#include "services/common/printhelpers.h"
#include "services/common/printing.h"
#include "services/real48.h"

namespace zido {

namespace forms {
class Control;
class Form;
}  // namespace forms

// A window that shows some of its controls lower than its paper form has
// them (a form page that makes room above its boxes for its buttons): the
// print asks it where each control stands on paper, so that the screen's
// room never moves a printed text.
class PaperPlaces {
public:
    virtual ~PaperPlaces() = default;
    // The control's top on paper, in window units.
    virtual int PaperTop(const forms::Control& control) const = 0;
};

// The two ways a page prints. Pass A prints every visible picture, edit
// field, label and memo; a Tag's tens digit 1 puts one letter in each box of
// the Tag's own pitch (digits 4-5, hundredths of an inch; 0: the font size),
// 2 in boxes of pitch A and 3 of pitch B, both times the factor. Pass B,
// the older print of two pages, prints only the edit fields and labels of
// Tag 0 or more: mode 1 in boxes of pitch A as the printer gives it, mode 2
// in boxes of pitch B times the factor, and mode 3 (a label) as plain text;
// its picture lies at the page's corner, moved by the offsets alone.
enum class FormPrintPass { A, B };

// The window's controls laid out on the job's current page. The offsets are
// printer dots, fx and fy the calibration factors (0, 0, 1, 1 uncalibrated).
// Only the window's direct children that are visible are printed, in their
// order, each at its place on paper (PaperPlaces): pictures (stretched to
// their scaled rectangle; one that cannot be read is left out and the rest
// is printed), edit fields (at most 250 characters), labels, and memos
// (line k at Top + 20 x k).
void DrawFormImage(print::PrintJob& job, const forms::Form& window, int ox, int oy, Real48 fx, Real48 fy,
                   FormPrintPass pass = FormPrintPass::A);
// Prints the window as one page (a PDF named after the window, handed to the
// station's printer when it names one) with the current print scale set
// anew from the printer. Failures end the action (ActionFailed).
PrintOutcome PrintFormImage(const forms::Form& window, int ox, int oy, Real48 fx, Real48 fy,
                            FormPrintPass pass = FormPrintPass::A);
// The same with offsets that keep their decimals (10.6 dots), for the forms
// whose calibration reads the offsets as decimal numbers.
// The scale is the print scale set last unless one is given (a printer of
// another resolution).
void DrawFormImageAt(print::PrintJob& job, const forms::Form& window, long double ox, long double oy, Real48 fx,
                     Real48 fy, FormPrintPass pass = FormPrintPass::A, const PrintScale* scale = nullptr);
PrintOutcome PrintFormImageAt(const forms::Form& window, long double ox, long double oy, Real48 fx, Real48 fy,
                              FormPrintPass pass = FormPrintPass::A);

}  // namespace zido
