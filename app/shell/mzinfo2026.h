// The information windows of the main menu: a scrollable text kept with the
// window and a button that prints it. "Informace pro rok 2026"
// (Tfmzinfo2026) tells what the payroll year brings and how the program
// goes into it; the window of the unified monthly report (mzinfoJMHZ.h) is
// built the same way.
//
// Printing writes every line of the text, padded or cut to 132 characters,
// as a text report and shows it in the report viewer.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/memo.h"

namespace zido {

// The width of the printed text.
inline constexpr int kInfoReportWidth = 132;
inline constexpr std::string_view kInfo2026Report = "MZ2026INFO";

// Writes the lines as the text report of the name (132 characters a line)
// and shows it in the viewer.
void PrintInfoText(std::string_view report, const std::vector<std::string>& lines);

// A window of information: the memo Memo2 with the text and a print button.
class InfoTextWindow : public forms::Form {
public:
    // The name and caption of the window, the name of its print button and
    // the report the text is printed as, and the lines of the text.
    InfoTextWindow(std::string name, std::string caption, std::string print_button, std::string report,
                   std::span<const std::string_view> text);

    forms::Memo& Memo2;

    const std::string& ReportName() const { return report_; }
    // Prints the memo's lines as they stand now.
    void Print();

protected:
    forms::Button& PrintButton() { return print_; }

private:
    forms::Button& print_;
    std::string report_;
};

class Tfmzinfo2026 : public InfoTextWindow {
public:
    Tfmzinfo2026();

    forms::Button& btisk;  // "Tisk"
};

// The one window of the program.
Tfmzinfo2026& fmzinfo2026();

}  // namespace zido
