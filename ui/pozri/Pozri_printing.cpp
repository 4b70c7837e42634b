// The viewer's prints: the open report on the station's printer (F10, the
// menu's "Tisk") and to its printer port (F9), the single control bytes for
// the port (Alt+F5, Ctrl+F5) and the cash drawer (F12).
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/printhelpers.h"
#include "services/common/printing.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/pozri/Pozri_.h"
#include "ui/pozri/Pozri_internal.h"

namespace zido {

namespace {

// The name of the report's file without its folder and extension: the name
// of its print.
std::string PrintName(std::string_view report) {
    const std::size_t slash = report.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? report : report.substr(slash + 1);
    if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

int RegistryNumber(std::string_view key) { return StrToIntLoose(ParGet(kRegistryFile, key)); }


}  // namespace

int TfPozri::PrintDensity() const {
    if (const int own = ReportDensity(report_); own != 0) return own;
    return RegistryNumber(kDensityKey);
}

std::vector<int> TfPozri::RowsToPrint() {
    std::vector<int> rows;
    if (MarkedCount > 0) {
        for (const ShownRow row : MarkedRows()) rows.push_back(row.n);
    } else {
        for (int row = std::max(CurrentRow, 1); row <= RowCount; ++row) rows.push_back(row);
    }
    return rows;
}

void TfPozri::PrintToPrinter() {
    if (RowCount < 1) return;
    FlashMessage("Probíhá tisk"_cp);
    ScopeExit closeFlash([] { FlashClose(); });

    PrinterPrintSettings settings;
    settings.tab = Settings().Tab;
    settings.topLines = StrToIntLoose(JobGet("TOPLIST"));
    settings.plainLetters = Settings().PrinterCharMode == 5 || RemoveBlanks(JobGet("DIAKTISK")) == "N";
    settings.semicolons = SemicolonSwitch();
    settings.copies = RegistryNumber(kCopiesKey);
    const int density = PrintDensity();
    std::vector<std::string> lines;
    for (int row : RowsToPrint()) {
        ReadRecord(row);
        lines.push_back(line_);
    }

    // The report lays out on the page as it is; a line wider than the
    // page is never wrapped: the report prints at the next narrower pitch
    // (the print fonts of 100 and 130 characters a line), or landscape,
    // and only a report wider than even that is squeezed.
    auto layOut = [&](print::PrintJob& job, const PageFit& fit, int& pitch, const PrinterPrintSettings& how) {
        SetPrinterResolution(job.DpiX(), job.DpiY());
        TextDevice device(job);
        PagePrinter printer(device, how, pitch, [&job, &fit](int p) {
            return SqueezedFont(LoadPrintFont(NarrowerPitch(p, fit.narrower), job.DpiX(), job.DpiY()), fit.squeeze, job);
        });
        printer.Begin(density);
        for (const std::string& line : lines) printer.Line(line);
        printer.End();
        return std::pair(device.Widest(), device.AreaWidth());
    };
    PrinterPrintSettings trial = settings;
    trial.copies = 0;
    const PageFit fit = FitToPage([&](const PageFit& candidate) {
        print::PrintJob job(PrintName(report_), {.orientation = candidate.orientation});
        int pitch = pitch_;
        return layOut(job, candidate, pitch, trial);
    });
    print::PrintJob job(PrintName(report_), {.orientation = fit.orientation});
    layOut(job, fit, pitch_, settings);
    // The pages are laid out: the flash goes before the print's closing
    // message, which would otherwise cover its text and leave its bare
    // frame on the viewer until the message is answered.
    FlashClose();
    PrintOut(job, job.Title());
}

void TfPozri::PrintToPort() {
    PrinterPort port;
    port.Open(StationPrinterPort());
    const std::string init = LoadPrinterControl(JobGet("TISKARNA"), sequences_);

    PortPrintSettings settings;
    settings.tab = Settings().Tab;
    settings.topLines = StrToIntLoose(JobGet("TOPLIST"));
    settings.mode = PortCodeModeOf(JobGet("DIAKTISK"));
    settings.semicolons = SemicolonSwitch();
    settings.copies = RegistryNumber(kCopiesKey);
    settings.finalFormFeed = !JobGet("F10FF").empty();
    settings.drawer = DrawerOpeningBytes();
    settings.cut = PortCodesFile("smik.txt");

    PortPrinter printer(settings, sequences_, pitch_, [&port](std::string_view bytes) { port.Write(bytes); });
    const int density = PrintDensity();
    printer.Begin(init, density == 0 ? 1 : density);
    for (int row : RowsToPrint()) {
        ReadRecord(row);
        printer.Line(line_);
    }
    ClearMarks();
    printer.End();
    port.Close();
}

void TfPozri::SendToPort(std::string_view bytes) {
    PrinterPort port;
    port.Open(StationPrinterPort());
    port.Write(bytes);
    port.Close();
}

void TfPozri::KeyAltF5(int) { SendToPort("\r\n"); }

void TfPozri::KeyCtrlF5(int) { SendToPort("\f"); }

void TfPozri::KeyF12(int) { OpenCashDrawer(); }

}  // namespace zido
