// The print form of a record sheet: a screen replica of the official form,
// one text label per box over the scanned image "\Mz8\eldp9.bmp" (787 x 561
// pixels), printed with the image onto plain paper or without it into the
// pre-printed form. Its calibration is "MZELDP9.dta" (taken over once from
// the station's older calibration "ELDP9" of MZpar.dta), its font
// "par\mzel9.par". Without the image installed the sheet prints on blank
// paper.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/print/print_job.h"
#include "services/common/printing.h"
#include "services/records/EldpRecord.h"
#include "ui/base/FormPage.h"

namespace zido {

inline constexpr std::string_view kEldpImage = "\\Mz8\\eldp9.bmp";
inline constexpr std::string_view kEldpCalibrationFile = "MZELDP9.dta";
inline constexpr std::string_view kEldpCalibrationWord = "ELDP9";
inline constexpr std::string_view kEldpFontFile = "par\\mzel9.par";
// The Tag of the month marks: printed one character per box, 19 units apart.
inline constexpr int kMonthMarkTag = 1900110;

class Tfeldp9ti : public TfFormPage {
public:
    Tfeldp9ti();
    // The label of exactly that name gets the text; another name changes nothing.
    void SetLabel(std::string_view name, std::string_view text);
    std::string LabelText(std::string_view name) const;
    // The font of "par\mzel9.par" on every value label.
    void LoadFont();
    // The calibration taken over from MZpar.dta while "MZELDP9.dta" has
    // none, the image loaded once in the run.
    void Prepare();
    // Prints the sheet with the image (Button1, F10, "Tisk") or without it
    // (Button2); the help labels are left out, the image is shown again.
    PrintOutcome PrintSheet(bool withImage);
    // The batch print of many sheets, one page each in one print: with the
    // station's calibration of MZpar.dta ("ELDP9"), with the image or into
    // the pre-printed form. Each page is the form as it stands when added.
    // A page whose date box holds no day is not put on paper: the refusal
    // names the box, the pages added are dropped and nothing is printed
    // (false).
    void StartBatch();
    bool AddBatchPage(bool withImage);
    // Prints the pages added (nothing when none was).
    std::optional<PrintOutcome> FinishBatch();
    // Shows the page modally until Esc.
    void ShowSheet();

    forms::Label& Label1;
    forms::Label& Label2;
    forms::Button& Button2;

private:
    std::optional<print::PrintJob> batch_;
    int batchPages_ = 0;
};

Tfeldp9ti& feldp9ti();

}  // namespace zido
