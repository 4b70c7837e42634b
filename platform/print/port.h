// The printer ports "LPT1" to "LPT4": raw bytes to a printer, exactly as
// given, for receipt printers, dot-matrix printers with their own control
// codes and the cash drawer.
//
// The station setting "LPT1" ... "LPT4" of "par\okna2.par" in the working
// folder names the device or file that stands for each port (for example
// "/dev/usb/lp0"); a port the station does not name writes to the file
// "LPT<n>.PRN" in the working folder. Output is added at the end of a file,
// as paper comes out of a printer one print after the other.
#pragma once

#include <string>
#include <string_view>

namespace zido::print {

inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 4;

// The device or file of port n (a path of this machine).
std::string PortDevice(int port);

// One open port. Failures end the action (ActionFailed) with a message that
// names the port and its device.
class PrinterPort {
public:
    PrinterPort() = default;
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    // Opens port n (1 to 4) for writing; an open port is closed first.
    void Open(int port);
    bool IsOpen() const { return fd_ >= 0; }
    // "LPT" + n of the port opened last.
    const std::string& Name() const { return name_; }
    void Write(std::string_view bytes);
    void Close();

private:
    [[noreturn]] void Fail(std::string_view doing, int code);

    int fd_ = -1;
    std::string name_;
    std::string device_;
};

}  // namespace zido::print
