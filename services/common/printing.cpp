#include "services/common/printing.h"

#include "platform/os/files.h"
#include "platform/print/output.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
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

PrintOutcome PrintOut(const print::PrintJob& job, std::string_view name) {
    const print::SavedPdf saved = print::SavePdf(job, name, &HostPath);
    if (saved.error)
        throw ActionFailed("Tisk nelze uložit do souboru "_cp + saved.name + ", chyba "_cp + std::to_string(saved.error),
                           saved.error);
    PrintOutcome outcome{saved.name, {}};

    const std::string queue = StationPrintQueue();
    if (queue.empty()) return outcome;
    if (const int port = PortOfPrinter(queue)) {
        // A printer on a port takes the PDF as it is.
        std::string bytes;
        if (int rc = ReadWholeFile(outcome.pdf, bytes))
            throw ActionFailed("Tisk nelze přečíst ze souboru "_cp + outcome.pdf + ", chyba "_cp + std::to_string(rc), rc);
        PrinterPort printer;
        printer.Open(port);
        printer.Write(bytes);
        printer.Close();
        outcome.queue = printer.Name();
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
    if (int rc = port_.Open(device_)) Fail(" při otevření tiskárny "_cpv, rc);
}

void PrinterPort::Write(std::string_view bytes) {
    if (int rc = port_.Write(bytes)) Fail(" při zápisu na tiskárnu "_cpv, rc);
}

void PrinterPort::Close() {
    if (int rc = port_.Close()) Fail(" při zavření tiskárny "_cpv, rc);
}

}  // namespace zido
