// The demo company's year run month by month through the main window, as
// the payroll accountant presses the buttons: the company begins in January
// of the year before the current one; each month its gross-wage lines are
// made from the employees' contracts and the month's calendar (the automatic
// lines of the gross-wage window), the net-wage run prints the payslips and
// makes the wage payment order with its bank items, and the month closing
// runs every step and moves the processing on to the next month.
//
// A month is a list of presses: each a button of the main window and the
// keys that answer the windows it opens, queued on a script front end. The
// caller runs the main window over them (one main window may take several
// months); a press stopped half-way (the program killed) is queued again on
// a fresh main window.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/script_front_end.h"
#include "services/common/Result.h"

namespace zido {

// The processing-stage record of gross wages of January of `year` open.
std::string DemoYearStageRecord(int year);

// Makes the demo working folder as MakeDemoFolder does, with its processing
// on gross wages of January of `year` and without gross-wage lines (the
// data set's lines stand for the current month, not for January; every
// month of the year gets its lines from the automatic lines), and with its
// own drives (WriteDemoDrives). The folder must not hold a data folder yet.
Result<std::vector<std::string>> MakeDemoYearFolder(const std::string& folder, const std::string& programFolder,
                                                    std::string_view demoText, int year);

// The folder of the demo's drive C: below its working folder, which holds
// the closing's notices and the backups the closings make
// ("c/or3/ZIDO/kopie.001" ...).
inline constexpr std::string_view kDemoDriveC = "c";

// Writes the station's "drives.map" of the demo folder `at`, which maps the
// drive letters the months write to onto folders of the working folder
// `work` ("c" for C:, "a" for A:, the diskettes), and makes the folders in
// `at`: the demo writes nothing outside its folder, and a letter the map
// did not name would stand for the root of this machine. These are the
// drives every new station's first start gives its working folder
// (WriteOwnDrives).
Status WriteDemoDrives(const std::string& at, const std::string& work);

// One press of the accountant's from the main window: the button (its
// component name, e.g. "BHM") and the keys that answer what it opens, all
// queued on the script by `queue`. The press ends back on the main window.
struct DemoPress {
    int month = 0;
    std::string button;
    std::string what;  // said in a test's failure ("gross wages 03")
    std::function<void(forms::ScriptFrontEnd&)> queue;
};

// The presses of month `month` (1 to 12) in their order: gross wages opened
// on the month offered, the automatic lines made, the part-timer's top-up
// of her health-insurance base to the minimum wage entered; the net-wage
// run (in January the company's minimum wage put right for the year; the
// payslips one to a sheet; the wage payment order and the deductions'
// orders printed and in the electronic-banking file, not on the media of
// the savings bank or IPB); then the month closing (its backup onto the
// demo's disk C:, the company's windows as shown, the month confirmed, at the end of a quarter
// the rate of the accident insurance as offered, its reports looked at);
// at the end of a quarter the holiday-pay averages of the quarter written
// into the employees. The events of the demo's history (a hire, a leaver,
// a birth, absences) happen in its first year only (`firstYear`); the
// months after it are plain.
std::vector<DemoPress> DemoMonthPresses(int month, bool firstYear = true);

// Queues the absences of month `month` of the demo's first year on the
// gross-wage window's list (holiday, overtime, the sick leave's slips),
// before its automatic lines are made.
// The first `from` lines are left out: they are stored already (a press
// done again after the program was killed).
void QueueDemoAbsences(forms::ScriptFrontEnd& script, int month, std::size_t from = 0);

// Queues the part-timer's top-up of her health-insurance base on the
// gross-wage window's list, after the automatic lines; the list stays open.
void QueueDemoTopUp(forms::ScriptFrontEnd& script);

// Whether the register of sick-leave slips holds slips in month `month`:
// the demo's sick leave begins in October of its first year, and its slips
// stay in the register after it.
bool DemoSlipsRegistered(int month, bool firstYear);

// Queues every press of month `month` on `script`.
void ScriptDemoMonth(forms::ScriptFrontEnd& script, int month, bool firstYear = true);

}  // namespace zido
