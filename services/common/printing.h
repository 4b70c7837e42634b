// The station's printing: print jobs as PDFs in the working folder, handed
// to the station's printer, and the printer ports "LPT1" to "LPT4".
//
// The settings are keys of "par\okna2.par" in the working folder:
// "TiskovaFronta" names a printer (a print queue) of this machine; without
// it a PDF stays in the working folder for the user to open or print, with
// it the PDF is handed to that printer and also stays. "LPT1" ... "LPT4"
// name the device or file that stands for each port (for example
// "/dev/usb/lp0"); a port the station does not name writes to the file
// "LPT<n>.PRN" in the working folder.
//
// The platform (platform/print) does the writing; here its error codes
// become the messages that end the action (ActionFailed).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/print/port.h"
#include "platform/print/print_job.h"
#include "services/cp.h"

namespace zido {

inline constexpr std::string_view kPrintSettingsFile = "par\\okna2.par";
inline constexpr std::string_view kPrintQueueKey = "TiskovaFronta";

// The printer the station prints on; empty when it names none.
std::string StationPrintQueue();

// The printers a station chooses from: first the PDF file alone (the print
// stays in the working folder), then the printers of this machine, then
// the ports "LPT1" .. "LPT4" (a PDF sent to a port goes to its device as
// it is). "TiskovaFronta" holds the chosen printer's name, empty for the
// PDF file.
inline constexpr std::string_view kPdfOnlyPrinter = "Soubor PDF v pracovní složce"_cpv;
std::vector<std::string> StationPrinters();
// The place of the station's printer among the printers (0, the PDF file,
// when it names one that is not there).
int CurrentPrinter(const std::vector<std::string>& printers);
// Makes printer n (from 0) of the list the station's printer: every print
// goes there from now on. False, and nothing changed, for n out of range.
bool SetDefaultPrinter(const std::vector<std::string>& printers, int n);
bool SetDefaultPrinter(int n);

struct PrintOutcome {
    std::string pdf;    // the PDF's name in the working folder (code page 1250)
    std::string queue;  // the printer it was handed to; empty: it was only saved
};

// Writes the job as "<name>.pdf" in the working folder; when a file of that
// name is there already, as "<name>_2.pdf", "<name>_3.pdf", ... so that an
// earlier print is never overwritten. Then hands it to the station's
// printer, when one is named. A PDF that cannot be written, or a printer
// that does not take it, ends the action (ActionFailed) with a message that
// says where the print stayed. A print that went through is told once
// (PrintPlaceText): the whole path of its file and the printer it was
// handed to.
PrintOutcome PrintOut(const print::PrintJob& job, std::string_view name);

// The message that ends a print: where it went. `file` is the path on this
// machine of the file written (its folder is what a user opens), `printer`
// the printer or port it was handed to (empty: none), `device` the device
// or file that stands for the port (empty for a printer).
std::string PrintPlaceText(std::string_view file, std::string_view printer, std::string_view device = {});

inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 4;

// The device or file of port n (a path of this machine).
std::string PortDevice(int port);

// One open port of the station. Failures end the action (ActionFailed) with
// a message that names the port and its device. A port closed after bytes
// were written to it tells where they went (PrintPlaceText), unless its
// caller tells that itself (Quiet).
class PrinterPort {
public:
    // Opens port n (1 to 4) for writing; an open port is closed first.
    void Open(int port);
    bool IsOpen() const { return port_.IsOpen(); }
    // "LPT" + n of the port opened last.
    const std::string& Name() const { return name_; }
    // The device or file of the port opened last (a path of this machine).
    const std::string& Device() const { return device_; }
    void Write(std::string_view bytes);
    void Close();
    void Quiet() { quiet_ = true; }

private:
    [[noreturn]] void Fail(std::string_view doing, int code);

    print::RawPort port_;
    std::string name_;
    std::string device_;
    bool wrote_ = false;
    bool quiet_ = false;
};

}  // namespace zido
