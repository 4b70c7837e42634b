// A printer port: raw bytes to a printer, exactly as given, for receipt
// printers, dot-matrix printers with their own control codes and the cash
// drawer.
//
// The port is a device or a file of this machine (for example
// "/dev/usb/lp0"); which one stands for the station's ports "LPT1" to "LPT4"
// is the caller's to say (services/common/printing.h). Output is added at the
// end of a file, as paper comes out of a printer one print after the other.
#pragma once

#include <string>
#include <string_view>

namespace zido::print {

// One open port. Each call returns the Windows error code, 0 when done.
class RawPort {
public:
    RawPort() = default;
    ~RawPort();
    RawPort(const RawPort&) = delete;
    RawPort& operator=(const RawPort&) = delete;

    // Opens the device or file (a path of this machine) for writing, created
    // when missing. An open port is closed first; when that fails, its error
    // is returned and nothing is opened.
    int Open(const std::string& device);
    bool IsOpen() const { return fd_ >= 0; }
    // All the bytes; a port that is not open gives kErrInvalidHandle. A
    // failed write leaves the port open.
    int Write(std::string_view bytes);
    // The port is closed afterwards even when closing reports an error;
    // closing a port that is not open does nothing.
    int Close();

private:
    int fd_ = -1;
};

}  // namespace zido::print
