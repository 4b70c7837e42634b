#include "services/common/printing.h"

#include "platform/os/files.h"
#include "platform/print/output.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

std::string StationPrintQueue() { return CutBlanks(ParGet(kPrintSettingsFile, kPrintQueueKey)); }

PrintOutcome PrintOut(const print::PrintJob& job, std::string_view name) {
    const print::SavedPdf saved = print::SavePdf(job, name, &HostPath);
    if (saved.error)
        throw ActionFailed("Tisk nelze uložit do souboru "_cp + saved.name + ", chyba "_cp + std::to_string(saved.error),
                           saved.error);
    PrintOutcome outcome{saved.name, {}};

    const std::string queue = StationPrintQueue();
    if (queue.empty()) return outcome;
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
