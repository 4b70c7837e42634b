// "Informace k JMHZ" (TfmzinfoJMHZ): the procedure of the unified monthly
// employer report in the program, printed as the report "JMHZnavod".
#pragma once

#include <string_view>

#include "app/shell/mzinfo2026.h"

namespace zido {

inline constexpr std::string_view kInfoJmhzReport = "JMHZnavod";

class TfmzinfoJMHZ : public InfoTextWindow {
public:
    TfmzinfoJMHZ();

    forms::Button& Button1;  // "Tisk"
};

// The one window of the program.
TfmzinfoJMHZ& fmzinfoJMHZ();

}  // namespace zido
