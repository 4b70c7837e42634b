// The stamp print of the report viewer (window TfRazitko): the report's
// lines laid out as labels of a window, 70 to a page, with the picture of
// the signature ("podpis.bmp") placed where a line carries the stamp marker,
// each page printed as a picture of the window.
//
// FormPages, the print of a window's pages, is shared with the cash receipt
// (ui/pozri/PoklBlok.h): both print a window once for each page (a page of the
// stamp print, a copy of the receipt) through the printing of forms, and
// hand all the pages of one command to the printer as one print.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form.h"
#include "platform/print/print_job.h"
#include "services/common/printing.h"
#include "services/cp.h"

namespace zido {

namespace forms {
class Image;
class Label;
}  // namespace forms

// The pages of one print of windows: each page is a window drawn as
// PrintFormImage draws it (the print scale set from the printer when the
// print begins). The pages go to the printer together at the end.
class FormPages {
public:
    explicit FormPages(std::string title);

    // Draws the window on a new page at the offsets (printer dots),
    // uncalibrated; the job is returned so that the caller may draw on that
    // page what the printing of forms does not print.
    print::PrintJob& AddPage(const forms::Form& window, int ox, int oy);
    int Count() const { return count_; }
    const print::PrintJob& Job() const { return job_; }
    // Hands the pages to the station's printer; nothing when there is none.
    std::optional<PrintOutcome> Print() const;

private:
    print::PrintJob job_;
    int count_ = 0;
};

// The pitch of the stamp print: the station's density 3 prints condensed.
enum class StampPitch { kNorm, kCond };

// The marker of the place of the stamp and signature in a report line.
inline constexpr std::string_view kStampMarker = "..... razítko ....."_cpv;
// The signature picture in the working folder.
inline constexpr std::string_view kSignatureFile = "podpis.bmp";
// Lines on one page of the stamp print.
inline constexpr int kStampPageLines = 70;

class TfRazitko : public forms::Form {
public:
    TfRazitko();
    ~TfRazitko() override;

    // Begins a stamp print: no lines on the page, the pitch of the station's
    // density ("Hustota" of "REGISTRY.DTA"), line step 16, top 0.
    void StampBegin();
    // Puts one report line on the page (form feed: the page is printed and
    // the line dropped; SI and DC2 at the start switch the pitch).
    void StampLine(std::string_view text);
    // Prints the page when it holds lines and begins an empty one.
    void StampPage();
    // Hands the pages printed since StampBegin to the printer; nothing when
    // no page was printed.
    std::optional<PrintOutcome> StampEnd();

    // The pages printed since StampBegin.
    const print::PrintJob& Printed() const;
    int PagesPrinted() const { return pages_.Count(); }
    StampPitch Pitch() const { return pitch_; }
    int RunningTop() const { return top_; }
    int LineStep() const { return step_; }
    // The lines of the page being built, in order.
    const std::vector<forms::Label*>& PageLines() const { return labels_; }
    forms::Label& Template() const { return *L; }
    forms::Image& Signature() const { return *imPodpis; }

private:
    void FreeLines();
    // Places the signature picture at the marker's column, one step below
    // the running top; false (and nothing placed) when there is no picture.
    bool PlaceSignature(int column);

    forms::Label* L = nullptr;
    forms::Image* imPodpis = nullptr;
    std::vector<forms::Label*> labels_;
    int top_ = 0;
    int step_ = 16;
    StampPitch pitch_ = StampPitch::kNorm;
    FormPages pages_;
};

// The one stamp window of the program.
TfRazitko& fRazitko();

}  // namespace zido
