// The chip list ("Seznam čipů", TfOscPin): the terminal's employees in
// "<drive>:\DOCHTERM\osc_pin.dta" (tTerminalPin, employees/AttendanceExport.h),
// each personal number with the PIN of the chip the terminal reads and the
// name it shows. The terminal console opens it with a literal path:
//
//     TfOscPin& pins = fOscPin();
//     pins.OpenList("=D:\\DOCHTERM\\osc_pin.dta");
//     pins.SetOrderMode(TfOscPin::kByPin);
//     pins.SortList();
//     ... pins.FindPin(chip) ...
//     pins.Finish();
#pragma once

#include <string>
#include <string_view>

#include "employees/AttendanceExport.h"
#include "ui/soub/Soub.h"

namespace zido {

class TfOscPin : public TfSoub {
public:
    static constexpr int kByPersonalNo = 1;
    static constexpr int kByPin = 2;

    TfOscPin();
    // Opens the list on its last record, in the order of personal numbers.
    void OpenList(std::string_view fileName);
    // Sorts the file in the order mode (personal numbers or PINs, in upper
    // case); records without a PIN are dropped. False when the sort failed
    // (told; the file as it was).
    bool SortList();
    // The personal number of the PIN's holder, or five blanks; the list
    // must be sorted by PIN.
    std::string FindPin(std::string_view pin);

    int OrderMode() const { return order_mode_; }
    void SetOrderMode(int mode) { order_mode_ = mode; }
    const tTerminalPin& Record() const { return rec_; }

    void RecordKey(int row, std::string& key) override;
    // "Opis": the four columns.
    void PrintList();

private:
    int order_mode_ = kByPersonalNo;
    tTerminalPin rec_{};
    tTerminalPin shown_{};
};

TfOscPin& fOscPin();

}  // namespace zido
