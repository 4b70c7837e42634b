#include "tools/demodata/DemoYear.h"

#include <filesystem>
#include <fstream>

#include "gross/WageLine.h"
#include "net/PracSoc.h"
#include "platform/forms/keys.h"
#include "services/common/ProcessingStage.h"
#include "services/common/paths.h"
#include "services/codepage.h"
#include "services/cp.h"
#include "tools/demodata/DemoData.h"
#include "ui/dialogs/Vyber_.h"
#include "tools/demodata/DemoYearStaff.h"

namespace zido {

std::string DemoYearStageRecord(int year) {
    tProcessingStage stage;
    stage.stage = "HM";
    stage.month = "01";
    stage.year = std::to_string(year);
    stage.step = '0';
    return std::string(reinterpret_cast<const char*>(&stage), sizeof stage);
}

Status WriteDemoDrives(const std::string& at, const std::string& work) {
    if (WriteOwnDrives(at, work) != 0)
        return Status::Failed("nelze zapsat drives.map a složky disků v "_cp + Utf8ToCp1250(at));
    return {};
}

Result<std::vector<std::string>> MakeDemoYearFolder(const std::string& folder, const std::string& programFolder,
                                                    std::string_view demoText, int year) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(folder) / kDemoDataFolder;
    std::error_code ec;
    if (fs::exists(data, ec)) return Status::Failed("složka dat již existuje: "_cp + data.string());
    // The stage written first is kept: the maker never changes a file that
    // is there. The lines it makes for the current month are taken away.
    fs::create_directories(data, ec);
    if (ec) return Status::Failed("nelze založit složku "_cp + data.string());
    {
        std::ofstream out(data / std::string(kStageFile), std::ios::binary);
        out << DemoYearStageRecord(year);
        if (!out) return Status::Failed("nelze zapsat "_cp + (data / std::string(kStageFile)).string());
    }
    Result<std::vector<std::string>> made = MakeDemoFolder(folder, programFolder, demoText);
    if (!made) return made;
    if (Status drives = WriteDemoDrives(folder, folder); !drives) return drives;
    ResetFolderCaches();
    // So are the working-time account's lines of that month and its
    // settings: the year's months are paid by the automatic lines alone.
    const std::string accountFile = "MZ" + std::string("01") + std::to_string(year) + ".dta";
    for (const std::string& file : {std::string(kWageLineFile), accountFile, std::string(kDemoWorkingTimeSettings)}) {
        fs::remove(data / file, ec);
        std::erase(made.value(), (fs::path(kDemoDataFolder) / file).string());
    }
    // The accountant keeps the discount list of January for every month of
    // the year: the same part-timers get the employer's discount each month.
    const fs::path january = data / DiscountListName(year, 1);
    for (int month = 2; month <= 12 && fs::exists(january, ec); ++month) {
        const fs::path list = data / DiscountListName(year, month);
        if (fs::exists(list, ec)) continue;
        fs::copy_file(january, list, ec);
        if (ec) return Status::Failed("nelze zapsat "_cp + list.string());
        made.value().push_back((fs::path(kDemoDataFolder) / list.filename()).string());
    }
    return made;
}

void QueueDemoTopUp(forms::ScriptFrontEnd& script) {
    using namespace forms;
    // The part-timer below the minimum wage: the top-up of her
    // health-insurance base (wage type 16) as the dialog offers it after
    // the provisional payslip, paid by her.
    script.Key(FunctionKey(4)).Wait(150).Type("00004").Key(kVkDown).Wait(150);
    script.Type("16").Key(kVkDown).Wait(20);
    for (int key : {kVkEscape, FunctionKey(2), FunctionKey(2), FunctionKey(2)}) script.Key(key).Wait(20);
}

std::vector<DemoPress> DemoMonthPresses(int month, bool firstYear) {
    using namespace forms;
    const auto keys = [](ScriptFrontEnd& script, std::initializer_list<int> presses) {
        for (int key : presses) script.Key(key).Wait(20);
    };
    const std::string mm = (month < 10 ? "0" : "") + std::to_string(month);
    std::vector<DemoPress> presses;
    // The payroll's parameters looked at once, before the first month: the
    // advance-tax administration switched on (the closings enter their
    // months into its list), the statutory insurance not apportioned to
    // the cost centres; the rest as offered.
    if (firstYear && month == 1)
        presses.push_back({month, "bMZPar", "payroll parameters", [keys](ScriptFrontEnd& script) {
                               script.Click("bMZPar").Wait(20);
                               for (int i = 0; i < 10; ++i) script.Key(kVkDown).Wait(20);
                               script.Key(kVkEnd);
                               for (int i = 0; i < 8; ++i) script.Key(kVkBack);
                               script.Type("A").Key(kVkDown).Key(kVkEnd);
                               for (int i = 0; i < 8; ++i) script.Key(kVkBack);
                               script.Type("N");
                               keys(script, {FunctionKey(2)});
                           }});
    if (firstYear) AddDemoStaffCardPresses(presses, month);
    // Gross wages: the month offered, the automatic lines (no attendance
    // recap, so the question whether to go on without absences: yes), the
    // part-timer's top-up (below), the list left. The first year's absences
    // are typed before the automatic lines, which leave out the days away.
    presses.push_back({month, "BHM", "gross wages " + mm, [keys, month, firstYear](ScriptFrontEnd& script) {
                           script.Click("BHM").Wait(20);
                           keys(script, {FunctionKey(2)});
                           if (firstYear) QueueDemoAbsences(script, month);
                           keys(script, {FunctionKey(7), 'A'});
                           QueueDemoTopUp(script);
                           keys(script, {kVkEscape});
                       }});
    if (firstYear) AddDemoStaffWagePresses(presses, month);
    // The net-wage run: the first action, the company data confirmed (in
    // January with the minimum wage of the year put right as offered: the
    // data set carries the current year's), the payslips one to a sheet;
    // the company pays by bank: the wages and the deductions paid to
    // accounts go to the savings bank's file (the giro savings account of
    // 00009) and to the KPC file (the other accounts), yes to the four
    // questions, and what has no account to a printed order; the protocol
    // of the employees below their minimum health base looked at where the
    // run shows it (the part-timer is topped up, the pensioner has none; the
    // agreement's worker is below it in her insured months).
    presses.push_back({month, "BCM", "net-wage run " + mm, [keys, month, firstYear](ScriptFrontEnd& script) {
                           script.Click("BCM").Wait(20);
                           keys(script, {kVkReturn, FunctionKey(2)});
                           if (month == 1) keys(script, {'A'});
                           keys(script, {FunctionKey(2), FunctionKey(2), 'A', 'A', 'A', 'A'});
                           // The listing of the sick-leave slips, while the register holds any: the
                           // processed month, in the order of the slips' numbers.
                           if (DemoSlipsRegistered(month, firstYear)) keys(script, {FunctionKey(2), FunctionKey(2)});
                           script.Wait(20).KeyIfShown("mz71_302.txt", kVkEscape);
                       }});
    // The month closing: the backup of the data onto the drive the station
    // offers, its disk C: (the demo's own folder, WriteDemoDrives), and its
    // message of the copy made put away, the company's two windows as
    // shown, the month confirmed, the quarter's accident insurance rate as
    // the station keeps it, the two reports looked at.
    presses.push_back({month, "BNR", "month closing " + mm, [keys, month](ScriptFrontEnd& script) {
                           script.Click("BNR").Wait(20);
                           keys(script, {kVkReturn, kVkEscape, kVkEscape, kVkEscape, kVkReturn});
                           if (month % 3 == 0) keys(script, {kVkReturn});
                           keys(script, {kVkEscape, kVkEscape});
                       }});
    // At the end of a quarter the holiday-pay averages of the quarter
    // written into the employees: the labour code (262/2006 Sb., § 351 and
    // § 354) counts the average earnings of the next quarter from the
    // previous calendar quarter. The list of the periods opens on the
    // choice made last; the accountant moves to the quarter (the list put
    // on it, wherever it stood), then takes the second method, writes, and
    // looks at the report. The hours worked of the average include the
    // overtime worked (§ 356 (1)), while the overtime lines keep their hours
    // apart from the hours worked (key 22, not 2): only the second method
    // divides the wages, the overtime's among them, by all the hours worked.
    if (month % 3 == 0)
        presses.push_back({month, "BMZPru", "holiday averages " + mm, [keys, month](ScriptFrontEnd& script) {
                               script.Then([month] {
                                   PresetChoice(" Volba období v roce "_cp, month / 3);
                                   PresetChoice(" Způsob výpočtu "_cp, 2);
                               });
                               script.Click("BMZPru").Wait(20);
                               keys(script, {kVkReturn, kVkReturn, 'A', kVkEscape});
                           }});
    return presses;
}

void ScriptDemoMonth(forms::ScriptFrontEnd& script, int month, bool firstYear) {
    for (const DemoPress& press : DemoMonthPresses(month, firstYear)) press.queue(script);
}

}  // namespace zido
