#include "services/common/printing.h"

#include <filesystem>

#include "platform/os/files.h"
#include "platform/print/output.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

std::string StationPrintQueue() { return CutBlanks(ParGet(kPrintSettingsFile, kPrintQueueKey)); }

namespace {

// The port a printer name stands for ("LPT1" .. "LPT4"), 0 for none.
int PortOfPrinter(std::string_view name) {
    if (name.size() != 4 || UpperCz(name.substr(0, 3)) != "LPT") return 0;
    const int port = name[3] - '0';
    return port >= kFirstPort && port <= kLastPort ? port : 0;
}

}  // namespace

std::vector<std::string> StationPrinters() {
    std::vector<std::string> printers = {std::string(kPdfOnlyPrinter)};
    for (std::string& queue : print::PrintQueues())
        if (PortOfPrinter(queue) == 0) printers.push_back(std::move(queue));
    for (int port = kFirstPort; port <= kLastPort; ++port) printers.push_back("LPT" + std::to_string(port));
    return printers;
}

int CurrentPrinter(const std::vector<std::string>& printers) {
    const std::string queue = StationPrintQueue();
    if (queue.empty()) return 0;
    for (std::size_t i = 1; i < printers.size(); ++i)
        if (printers[i] == queue || (PortOfPrinter(queue) != 0 && PortOfPrinter(queue) == PortOfPrinter(printers[i])))
            return static_cast<int>(i);
    return 0;
}

bool SetDefaultPrinter(const std::vector<std::string>& printers, int n) {
    if (n < 0 || n >= static_cast<int>(printers.size())) return false;
    ParSet(kPrintSettingsFile, kPrintQueueKey, n == 0 ? std::string() : printers[static_cast<std::size_t>(n)]);
    return true;
}

bool SetDefaultPrinter(int n) { return SetDefaultPrinter(StationPrinters(), n); }

namespace {

// A path of this machine as the user finds it: whole, in the program's
// code page.
std::string WholePath(std::string_view hostPath) {
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(std::filesystem::path(std::string(hostPath)), ec);
    return Utf8ToCp1250(ec ? std::string(hostPath) : whole.lexically_normal().string());
}

// A port's device is a file unless it is a device of the system.
bool DeviceIsFile(std::string_view device) { return !device.starts_with("/dev/"); }

}  // namespace

std::string PrintPlaceText(std::string_view file, std::string_view printer, std::string_view device) {
    if (printer.empty()) return "Tisk je uložen v souboru "_cp + WholePath(file);
    if (!device.empty() && file.empty())
        return DeviceIsFile(device) ? "Tisk pro "_cp + std::string(printer) + " je uložen v souboru "_cp + WholePath(device)
                                    : "Tisk byl odeslán na "_cp + std::string(printer) + " (" + Utf8ToCp1250(device) + ")";
    std::string text = "Tisk byl předán na "_cp + std::string(printer);
    if (!device.empty()) text += " (" + (DeviceIsFile(device) ? WholePath(device) : Utf8ToCp1250(device)) + ")";
    return text + ", uložen je také v souboru "_cp + WholePath(file);
}

PrintOutcome PrintOut(const print::PrintJob& job, std::string_view name) {
    const print::SavedPdf saved = print::SavePdf(job, name, &HostPath);
    if (saved.error)
        throw ActionFailed("Tisk nelze uložit do souboru "_cp + saved.name + ", chyba "_cp + std::to_string(saved.error) +
                               FileFailureNote(saved.error, saved.name),
                           saved.error);
    PrintOutcome outcome{saved.name, {}};

    const std::string queue = StationPrintQueue();
    if (queue.empty()) {
        ShowMessage(PrintPlaceText(saved.hostPath, {}));
        return outcome;
    }
    if (const int port = PortOfPrinter(queue)) {
        // A printer on a port takes the PDF as it is.
        std::string bytes;
        if (int rc = ReadWholeFile(outcome.pdf, bytes))
            throw ActionFailed("Tisk nelze přečíst ze souboru "_cp + outcome.pdf + ", chyba "_cp + std::to_string(rc), rc);
        PrinterPort printer;
        printer.Quiet();
        printer.Open(port);
        printer.Write(bytes);
        printer.Close();
        outcome.queue = printer.Name();
        ShowMessage(PrintPlaceText(saved.hostPath, printer.Name(), printer.Device()));
        return outcome;
    }
    const int exit = print::SpoolPdf(queue, job.Title(), saved.hostPath);
    if (exit == print::kSpoolerNotStarted)
        throw ActionFailed(
            "Tiskárnu "_cp + queue + " nelze použít, program lp nelze spustit. Tisk zůstal v souboru "_cp + outcome.pdf,
            os::kErrFileNotFound);
    if (exit != 0)
        throw ActionFailed("Tiskárna "_cp + queue + " tisk nepřijala (lp: "_cp + std::to_string(exit) +
                               "). Tisk zůstal v souboru "_cp + outcome.pdf,
                           os::kErrWriteFault);
    outcome.queue = queue;
    ShowMessage(PrintPlaceText(saved.hostPath, queue));
    return outcome;
}

std::string PortDevice(int port) {
    const std::string name = "LPT" + std::to_string(port);
    std::string device = CutBlanks(ParGet(kPrintSettingsFile, name));
    return HostPath(device.empty() ? name + ".PRN" : device);
}

void PrinterPort::Fail(std::string_view doing, int code) {
    port_.Close();  // what is left of the port; its own error is not the one to report
    throw ActionFailed(
        "Chyba "_cp + std::to_string(code) + std::string(doing) + name_ + " (" + Utf8ToCp1250(device_) + ")", code);
}

void PrinterPort::Open(int port) {
    Close();
    name_ = "LPT" + std::to_string(port);
    device_.clear();
    if (port < kFirstPort || port > kLastPort) Fail(" při otevření tiskárny "_cpv, os::kErrFileNotFound);
    device_ = PortDevice(port);
    wrote_ = false;
    if (int rc = port_.Open(device_)) Fail(" při otevření tiskárny "_cpv, rc);
}

void PrinterPort::Write(std::string_view bytes) {
    if (int rc = port_.Write(bytes)) Fail(" při zápisu na tiskárnu "_cpv, rc);
    if (!bytes.empty()) wrote_ = true;
}

void PrinterPort::Close() {
    const bool open = port_.IsOpen();
    if (int rc = port_.Close()) Fail(" při zavření tiskárny "_cpv, rc);
    if (open && wrote_ && !quiet_) ShowMessage(PrintPlaceText({}, name_, device_));
    wrote_ = false;
}

}  // namespace zido
